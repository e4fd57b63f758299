// The one class of every aircraft of a mission, flown by a player or by the AI. It is an
// interactive object (hit points, parts, side) that carries a cockpit (the plane is flown
// through it), a visual model, a sound model, a control manager (one motion control per plane
// state), a turret set, an engine, up to seven weapons, a physics body for contacts and a
// controller manager that decides who steers. Its plane state (EPlaneState) is what the whole
// game follows: every change goes through SetPlaneState, which fires the state event once.
//
// Set-up: the scene's plane object constructs it with its type, sets the pilot's skill, queues
// the weapon mounts and calls SetDescription, which builds everything in a fixed order (see
// there). The first enabling puts it in the air (landing places come later). Each frame the
// mission calls Update, which runs the plane's steps in their order: the controllers write the
// cockpit, the engine takes the throttle, the control manager moves and turns the plane, the
// cockpit, visual model, sound, turrets and weapons update, then firing, landing gear, weapon
// choice and the cockpit state the player and cameras follow.
//
// The plane owns its sound model, control manager, controller manager, visual model, physics
// body, turret set, engine, weapons and virtual plane; not its landing place nor its player.
// Events: the payloads below, each list with its own re-entrant lock; a handler may add,
// remove or fire events (its own list's included) while one fires. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/ObjectWithControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ObjectWithShape.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithTurrets/ObjectWithTurrets.h"
#include "Game/Objects/Planes/PlaneControlManager.h"
#include "Game/Objects/Weapons/HeavyWeaponOwner.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <cstdint>
#include <string>
#include <vector>

class CAirport;
class CBasePlane;
class CBasePlaneEngine;
class CCamera;
class CPhysXInteractiveCollisionalObject;
class CPlaneControllerManager;
class CPlaneShapeModel_XPW;
class CPlayer;
class CPlayerPlaneEngine;
class CTreeCollisionMap;
class CVirtualPlane;
class IPlaneEngine;

// The plane states. EPS_COUNT is also the state of a plane whose state was never set.
enum EPlaneState : int32_t
{
    EPS_LANDING = 0,
    EPS_LANDED = 1,
    EPS_TAKINGOFF = 2,
    EPS_FLYING = 3,
    EPS_FALLING = 4,
    EPS_CRASHING = 5,
    EPS_CRASHED = 6,
    EPS_COUNT = 7,
};

// The state's name as the game spells it ("Landing" .. "Count"); "?" for any other value.
const char* GetPlaneStateName(int32_t iState);

// The payload of the state event: the plane, its new state and the one before.
struct SPlaneState
{
    CBasePlane* m_pPlane = nullptr;
    int32_t m_iState = EPS_COUNT;
    int32_t m_iPreviousState = EPS_COUNT;
};

// Something that happened to the plane; the value is the part hit for kinds 6 and 7, else 0.
struct SPlaneEventInfo
{
    static constexpr int32_t KIND_BROKE_UP_ON_WATER = 0;
    static constexpr int32_t KIND_CRASH_AT_NOSE = 1;     // or a single-part plane on terrain
    static constexpr int32_t KIND_SHOT_DOWN = 2;         // the fuselage gave out, or the fall ended
    static constexpr int32_t KIND_GROUND_CRASH = 3;      // on a runway, or on water without motion
    static constexpr int32_t KIND_CRASH = 4;             // on an obstacle or static mesh
    static constexpr int32_t KIND_TOUCHDOWN = 5;         // on a landing place (a flying boat: water)
    static constexpr int32_t KIND_MACHINEGUN_HIT = 6;
    static constexpr int32_t KIND_HEALED = 7;            // a friendly player's machine gun
    static constexpr int32_t KIND_TREE_CONTACT_BEGINS = 8;
    static constexpr int32_t KIND_TREE_CONTACT_ENDS = 9;

    int32_t m_iKind = -1;
    int32_t m_iValue = 0;
};

// The plane touched the ground (kind 0: the side it touched, 0 left wing, 1 right wing, 2
// nose, the impact (speed x angle x 0.01) and the angle in degrees between its up axis and the
// ground's normal) or another plane flying the same way (kind 1: side 3 when this plane is the
// higher one, else 4; impact 1, angle 0).
struct SPlaneCollisionInfo
{
    static constexpr int32_t KIND_GROUND = 0;
    static constexpr int32_t KIND_PLANE = 1;
    static constexpr int32_t SIDE_LEFT_WING = 0;
    static constexpr int32_t SIDE_RIGHT_WING = 1;
    static constexpr int32_t SIDE_NOSE = 2;
    static constexpr int32_t SIDE_HIGHER = 3;
    static constexpr int32_t SIDE_LOWER = 4;

    CInteractiveObject* m_pOther = nullptr;
    int32_t m_iKind = KIND_GROUND;
    int32_t m_iSide = SIDE_LEFT_WING;
    float m_fImpact = 0.0f;
    float m_fAngle = 0.0f; // degrees
};

// A hit of the world traces the contacts make.
struct STraceHit
{
    float m_fDistance = 0.0f;
    OrvexVector3f m_vPoint;
    OrvexVector3f m_vNormal;
};

class CBasePlane : public CInteractiveObject,
                   public CObjectWithCockpit,
                   public TObjectWithShape<CBasePlane, CPlaneShapeModel>,
                   public TObjectWithSound<CBasePlane, CPlaneSoundModel>,
                   public TObjectWithControl<CBasePlane, CPlaneControlManager>,
                   public TObjectWithTurrets<CBasePlane, CPlaneTurretsSetup>,
                   public IPlaneSoundOwner,
                   public IHitTestShape,
                   public IMachinegunOwner,
                   public IHeavyWeaponOwner
{
public:
    using CShapeExtension = TObjectWithShape<CBasePlane, CPlaneShapeModel>;
    using CSoundExtension = TObjectWithSound<CBasePlane, CPlaneSoundModel>;
    using CControlExtension = TObjectWithControl<CBasePlane, CPlaneControlManager>;
    using CTurretsExtension = TObjectWithTurrets<CBasePlane, CPlaneTurretsSetup>;

    // A weapon waiting for CreateWeapons: the record's mount and the weapon kind.
    struct SQueuedMount
    {
        int32_t m_iMount;
        int32_t m_iWeaponKind;
    };

    // The airframe family of the flying boats: no ground watch, no mask change on the ground.
    static constexpr int32_t FLYING_BOAT_FAMILY = 27;
    // The family of a value that names no plane type.
    static constexpr int32_t UNKNOWN_PLANE_FAMILY = 48;
    // A description whose scene value is this asks for the quieter sound.
    static constexpr int32_t QUIET_SOUND_SCENE_VALUE = 1;
    static constexpr float QUIET_SOUND_VOLUME = 0.8f;
    // The physics body: its own category (planes and air vehicles) and the contact kinds it
    // reports: terrain 2, water 4, static meshes 8, obstacles 16, 128 and 256, planes 64,
    // explosions 0x40000 and landing places 0x400000. An immortal plane hears landing places
    // only.
    static constexpr int32_t BODY_CATEGORY = 64;
    static constexpr uint32_t COLLISION_MASK = 0x4401DE;
    static constexpr uint32_t IMMORTAL_MASK = 0x400000;
    // On the ground the water and obstacle contacts (0x12) are off; they come back (0x1E with
    // terrain and static meshes) when the plane leaves it. A mortal plane made so on the ground
    // also drops the water and terrain kinds there (0x16).
    static constexpr uint32_t GROUND_OFF_MASK = 0x12;
    static constexpr uint32_t AIRBORNE_ON_MASK = 0x1E;
    static constexpr uint32_t MORTAL_GROUND_OFF_MASK = 0x16;
    // A player's plane below this world height is crashing, immortal or not (sea bed).
    static constexpr float MIN_PLAYER_HEIGHT = -7.5f;
    // A player's viewport further than this on some axis hears the plane as out of range.
    static constexpr float SOUND_RANGE = 2000.0f;
    // UpdateFlight's longest step, s.
    static constexpr float MAX_FLIGHT_STEP = 0.5f;
    // Seconds for a full gear stroke when the record's gear animation gives none.
    static constexpr float DEFAULT_GEAR_TRAVEL_TIME = 2.0f;
    // Secondary-weapon switch delay, s.
    static constexpr float SECOND_WEAPON_SWITCH_DELAY = 0.4f;
    // Tree contact: damage = (canopy - height) x contact time x dt x this.
    static constexpr float TREE_DAMAGE_FACTOR = 1.25f;
    // Bombs and torpedoes aim through the sight only within this forward-axis steepness.
    static constexpr float BOMB_SIGHT_MAX_STEEPNESS = 0.66f;
    // Held this long (s) the aim button turns the bomb sight on.
    static constexpr float BOMB_SIGHT_HOLD_TIME = 0.25f;
    // The camouflage key of the ace planes, which always show the first decals.
    static constexpr const char* ACE_CAMOUFLAGE_KEY = "STR_PLANE_CAMO_Ace";

    // Health 50, the cockpit, the four extensions without models and every member at its
    // start value; nothing else is made.
    explicit CBasePlane(int32_t iPlaneType);
    // Leaves every event it joined, then deletes what it owns (see the header's list).
    ~CBasePlane() override;

    // The airframe family of a plane type (one code for every variant of an aircraft; 27 the
    // flying boats, 12 and 47 the jets); UNKNOWN_PLANE_FAMILY outside the plane types.
    static int32_t GetPlaneFamily(int32_t iPlaneType);

    int32_t GetPlaneType() const override { return m_iPlaneType; }
    void SetPilotSkill(int32_t iSkill) { m_iPilotSkill = iSkill; }
    int32_t GetPilotSkill() const { return m_iPilotSkill; }

    // --- Set-up ---------------------------------------------------------------------------
    // In this order: the description copied; SetupControlLimits; the type and record; the
    // landing gear and its travel time; the state EPS_COUNT (no event); the weapon slots and
    // mount flags; CreateWeapons; the sound model; CreateEngine; the control manager; the
    // controller manager (an AI pilot gets the pilot skill); the visual model; the parts; the
    // quieter sound when asked; the physics body (category 64, mask 0x4401DE, its contacts to
    // OnObjectCollision); OnPlaneStateChanged and OnDestroyed subscribed; the turret set; the
    // gear block of the cockpit; a player's sound hears the engine's chokes. A plane type
    // without a record keeps what it had before (the scene does not make such planes).
    void SetDescription(const SInteractiveObjectDesc& desc) override;
    // The cockpit leaves and rejoins the state event around it; the record's motion block
    // (player or AI) gives the maximum speed, its turn rates (the AI block, or for a player
    // the block of the steering scheme of the flying player's profile) the maximum rates; a
    // player's plane gets its virtual plane. Called again when a plane becomes the second
    // player's.
    void SetupControlLimits();
    // Replaces the engine: a player's from the player block (speeds and boost values, the
    // sound model's boost handlers bound to it), else an AI's from the AI block.
    void CreateEngine();

    // --- Per frame ------------------------------------------------------------------------
    // The plane's 24 steps (see the class comment); dt is not limited.
    void Update(float fDeltaTime) override;
    // The flight alone with dt limited to 0.5 s: last placement, engine, control manager, speed
    // effects.
    virtual void UpdateFlight(float fDeltaTime);
    // The visual model's level of detail for a viewport's camera.
    virtual void UpdateModelForView(CCamera* pCamera);
    // The physics step lowers the ground-frame counter (not below 0).
    void OnPhysicsStep(int iStep);

    // --- State ----------------------------------------------------------------------------
    // The one way a state changes: a new state becomes current (the current one previous) and
    // the state event fires once, with a run-log line "plane <name>: <old> -> <new>"; the
    // state the plane has already changes nothing.
    void SetPlaneState(int32_t iState);
    const SPlaneState& GetPlaneState() const { return m_State; }
    // The plane's own handler, among the others in subscription order: the gear on the first
    // state, the turrets' activation, the collision mask by state, and the crash steps.
    void OnPlaneStateChanged(const SPlaneState& state);
    // The plane's handler of its destruction: turrets immortal; on the ground it crashes, in
    // the air it falls.
    void OnDestroyed(CInteractiveObject* pObject);
    // Crash on the runway or water (unless immortal or already crashed): gear up, state
    // EPS_CRASHING, plane event 3.
    void CrashOnGround();
    // Frames spent landed or landing without a physics step.
    int32_t GetGroundFrameCounter() const { return m_iGroundFrameCounter; }
    bool IsGroundCrashed() const { return m_bGroundCrashed; }
    bool IsBrokenUp() const { return m_bBrokenUp; }

    // --- Enabling, immortality, parts -----------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void SetEnabled(bool bEnabled) override;
    // OnEnable when the enabled flag is set, else OnDisable.
    virtual void ReapplyEnabled();
    // The body joins the entity's collisional set while enabled and not crashing or crashed;
    // disabled, the set is emptied.
    void OnEnabledChanged(bool bEnabled) override;
    // Only while the plane is not dead: immortal, the body hears landing places only; mortal,
    // its normal mask (on the ground without 0x16).
    void SetImmortal(bool bImmortal) override;
    // Stores the flag and arms or disarms the turrets.
    void SetArmed(bool bArmed) override;
    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }
    // A disabled plane ignores it, an AI plane scripted flak. A friendly player's machine-gun
    // bullet on a player's plane never damages: it heals a plane below full health by the
    // co-op amount. A rocket destroys the plane (unless immortal). Then the interactive
    // object's damage, the machine-gun event, the bullet-hit event while alive, and unless a
    // turret gun, flak or scripted flak fired it, the hit event and the sound model's hit sound.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    // Releases the landing place it holds; without collision objects nothing more. The first
    // airport of the mission whose field the plane's body overlaps becomes its landing place and
    // the plane is landed there with its gear down (the run log names the airport and its
    // nearest parking point); without one the plane flies with its gear up.
    virtual void DetectLandingPlace();

    // --- Damage, contacts, crashes and respawn (BasePlaneDamage.cpp) ----------------------
    // The plane's classes: 1 bombers and transports, 2 the flying bomb, 3 the night fighter
    // and any value from 130 on, 0 the fighters.
    static int32_t GetPlaneClass(int32_t iPlaneType);
    // Whether the type is the flying bomb (GER_V1).
    static bool IsV1Type(int32_t iPlaneType);
    bool IsV1() const { return IsV1Type(m_iPlaneType); }
    // How the parts were built: 'A' from the record's elements and visual parts, 'B' the six
    // fixed parts, 'C' one part.
    char GetPartsCase() const { return m_cPartsCase; }
    // Probe 0 the nose, 1 the left wing tip, 4 the right wing tip (plane space).
    const OrvexVector3f& GetProbePoint(int32_t iProbe) const { return m_avProbePoints[iProbe]; }
    // Death when the fuselage is at 1.1 or less (a V1: its weakest critical part below 1.1, it
    // then explodes in the air), and the start of the fall when a critical part is gone.
    void CheckDestruction(const SPhysicalState& state) override;
    // Fraction x the part's maximum health; false for an index the plane does not have. A V1
    // moves fuselage damage to a random other part; on any other plane of several parts the
    // fuselage keeps one hit point and the plane falls instead.
    bool DamagePart(int iPartIndex, float fFraction) override;
    using CInteractiveObject::DamagePartsInVolume;
    // Every part whose world box the contact element meets takes DamagePart (fraction); the
    // physical-state event when any did and the fraction is above 0.
    bool DamagePartsInVolume(CCollisionalObject3d* pElement, float fFraction);
    // The body's contacts: landing places first, then the rest from the last to the first by
    // their kind (terrain, water, static meshes, obstacles, planes, explosions); nothing while
    // the state is EPS_COUNT or EPS_CRASHED. An unknown kind is reported.
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // A destroyed player's plane: 400 behind and 500 above where it died, raised to 150 above
    // the ground and up in steps of 50 (ten tries) until the way ahead is clear.
    void ComputeRespawnPoint();
    // Whole, immortal, muted and flying at the respawn point until FinishRespawn.
    void Respawn();
    // The pilot's input fades back in, mortal and targetable again, effects on.
    void FinishRespawn();
    float GetFallingTimer() const { return m_fFallingTimer; }
    // s from the start of a fall until it brings the plane down, in place of the random ones
    // (the kill camera's death delay); -1 none.
    void SetDestructionTimer(float fSeconds) { m_fDestructionTimer = fSeconds; }
    float GetDestructionTimer() const { return m_fDestructionTimer; }
    bool IsCrashEventSent() const { return m_bCrashEventSent; }
    bool IsTouchedMark() const { return m_bTouched; }
    // What happened to the plane in the mission, for the mission's end line.
    struct SDamageTally
    {
        int32_t m_iHits = 0;           // bullets that hit it
        int32_t m_iPartsDestroyed = 0; // parts that reached 0
        int32_t m_iFell = 0;
        int32_t m_iCrashed = 0;
        int32_t m_iRespawned = 0;
    };
    const SDamageTally& GetDamageTally() const { return m_Tally; }
    // "plane <name> (<type>): 6 parts, weapons: machine gun 1, bomb 2, rocket 0, torpedo 0"
    // (the mounts of each weapon).
    std::string DescribeLoadout() const;
    // The point's height above the terrain under it; false without terrain there (the world's
    // tracers; the crash controls ask it too).
    virtual bool GetTerrainHeightAt(const OrvexVector3f& vPoint, float& fHeight);

    // --- Weapons --------------------------------------------------------------------------
    // Queues the weapon of that kind for the record's mount; no check.
    void QueueWeaponMount(int32_t iMount, int32_t iWeaponKind);
    const std::vector<SQueuedMount>& GetQueuedMounts() const { return m_vMountQueue; }
    // Queues every free mount of the record that takes the kind (any free mount for a kind
    // above 3); true when one was queued.
    bool AddSecondaryWeapon(int32_t iKind);
    // Each queued entry in order: the weapon of its kind is made when the mount takes it (a
    // machine gun, bomb, torpedo or rocket; a secondary one becomes the current one), the
    // mount is added to it and marked used. An entry whose kind or mount the plane cannot use
    // is reported and left out. The queue is emptied.
    void CreateWeapons();
    // Forward +1 (7 wraps to 1) or backward -1 (below 1 wraps to 6) to the next kind the plane
    // has; it becomes current and the secondary-weapon event is called. Nothing without a
    // current secondary weapon. At most one round of the secondary kinds: it always ends.
    void CycleSecondWeapon(bool bForward);
    // When the plane has a weapon of that secondary kind (1 .. 6) it becomes current and the
    // event is called. The machine gun (0) is never a secondary weapon: nothing for it.
    void ChangeSecondWeapon(int32_t iKind);
    int32_t GetSecondWeapon() const { return m_iSecondWeapon; }
    bool HasWeapon(int32_t iKind) const { return GetWeapon(iKind) != nullptr; }
    // The weapon of that kind, or null (also for kinds outside 0 .. 6).
    IWeapon* GetWeapon(int32_t iKind) const;
    // 0 for a missing weapon.
    int32_t GetWeaponAmmo(int32_t iKind) const;
    float GetSecondWeaponSwitchDelay() const { return m_fSecondSwitchDelay; }
    // Whether the record's mount carries a weapon.
    bool IsMountUsed(int32_t iMount) const;
    // The weapons' events passed on as the plane's own.
    virtual void RelayWeaponFired(IWeapon* pWeapon) { m_WeaponFiredEvent.Fire(pWeapon); }
    void RelayBulletCreated(IBullet* pBullet) { m_BulletCreatedEvent.Fire(pBullet); }
    // Only changes of the current secondary weapon's ammunition.
    void RelayAmmoChanged(IWeapon::SWeaponAmmoChangeDesc* pChange);
    // With a player: its number, its profile's decals (nose, wing, cockpit art) and the
    // player's reload times of the bombs, torpedoes and rockets; with null: number -1, decals
    // 0, 0, 0 and the AI's reload times.
    void SetPlayer(CPlayer* pPlayer);
    // The visual model's decals, except for a plane type whose camouflage is the ace's
    // ("STR_PLANE_CAMO_Ace"): it always shows 0, 0, 0.
    void SetCamouflage(int32_t iNose, int32_t iWing, int32_t iCockpit);
    // The controller manager's device type and steering scheme, then the control manager's
    // choice of flight model, then every weapon's.
    void SetControllerSettings(int32_t iControllerType, int32_t iSteeringMode);

    // --- Events ---------------------------------------------------------------------------
    TFunctorArrayOneArg<const SPlaneEventInfo&>& GetPlaneEvent() override { return m_PlaneEvent; }
    TFunctorArrayOneArg<const SPlaneState&>& GetPlaneStateEvent() override { return m_StateEvent; }
    TFunctorArrayOneArg<IWeapon*>& GetWeaponFiredEvent() { return m_WeaponFiredEvent; }
    TFunctorArrayOneArg<IBullet*>& GetPlaneBulletCreatedEvent() override { return m_BulletCreatedEvent; }
    TFunctorArrayOneArg<CBasePlane*>& GetNextTargetRequest() { return m_NextTargetRequest; }
    TFunctorArrayOneArg<CBasePlane*>& GetAttackerTargetRequest() { return m_AttackerTargetRequest; }
    // The first fires on every change of the cockpit state; the second only when an order is
    // given (its listener hands the state's order on, so another change would repeat it).
    TFunctorArrayOneArg<const SCockpitState&>& GetCockpitStateEvent() { return m_CockpitStateEvent; }
    TFunctorArrayOneArg<const SCockpitState&>& GetSecondCockpitStateEvent() { return m_SecondCockpitStateEvent; }
    // The mission's sound listens to it.
    TFunctorSingleOneArg<const SIOHitInfo&>& GetHitEvent() { return m_HitEvent; }
    TFunctorSingleOneArg<EWeaponType>& GetSecondaryWeaponEvent() { return m_SecondaryWeaponEvent; }
    TFunctorArrayOneArg<IWeapon::SWeaponAmmoChangeDesc*>& GetAmmoEvent() { return m_AmmoEvent; }
    // Bullets that hit the living plane.
    TFunctorArrayOneArg<IBullet*>& GetBulletHitEvent() { return m_BulletHitEvent; }
    // The cockpit's face answers with the bullets that hit the plane.
    TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_BulletHitEvent; }
    TFunctorArrayOneArg<float>& GetTreeDamageEvent() { return m_TreeDamageEvent; }
    TFunctorArrayOneArg<const SPlaneCollisionInfo&>& GetPlaneCollisionEvent() override { return m_CollisionEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetCollisionKillEvent() { return m_CollisionKillEvent; }
    // Fired with the payload by whoever makes it happen (the flight model and its contacts).
    void FirePlaneEvent(const SPlaneEventInfo& info) { m_PlaneEvent.Fire(info); }
    void FirePlaneCollision(const SPlaneCollisionInfo& info) { m_CollisionEvent.Fire(info); }
    void FireBulletCreated(IBullet* pBullet) { m_BulletCreatedEvent.Fire(pBullet); }

    // --- Parts the plane owns -------------------------------------------------------------
    CPlaneSoundModel* GetSoundModel() { return CSoundExtension::GetModel(); }
    float GetSoundVolume() const { return m_fVolume; }
    CPlaneShapeModel* GetShapeModel() { return CShapeExtension::GetModel(); }
    CPlaneShapeModel_XPW* GetShapeModelImpl() const;
    // The visual model's root entity (turrets hang on it, the slow-down shake turns it); the
    // plane itself before the model is made.
    virtual CEntity3D* GetModelEntity();
    // The gunner turrets (an empty set for a plane whose record lists none; null before the
    // description is set).
    CPlaneTurretsSetup* GetTurrets() { return CTurretsExtension::GetModel(); }
    // The controller manager (with the plane's AI pilot); null before the description.
    CPlaneControllerManager* GetControllerManager() const { return m_pControllerManager; }
    // The plane's motion: its control manager; null before the description.
    CPlaneControlManager* GetControlManager() { return CControlExtension::GetModel(); }
    IPlaneEngine* GetEngine() const { return m_pEngine; }
    CPhysXInteractiveCollisionalObject* GetBody() const { return m_pBody; }
    uint32_t GetCollisionMask() const { return m_uCollisionMask; }
    // The invisible target a player's plane chases in the arcade and pointer steering schemes;
    // null for an AI plane.
    CVirtualPlane* GetVirtualPlane() const { return m_pVirtualPlane; }

    // --- What the sound model reads (IPlaneSoundOwner) -------------------------------------
    CInteractiveObject* GetPlaneObject() override { return this; }
    float GetPlaneSpeed() const override { return m_fSpeed; }
    float GetReferenceSpeed() const override { return m_fMaxSpeed; }
    float GetLandingGear() const override { return m_fGearExtension; }
    float GetEngineDamage() const override { return 0.0f; }
    IPlaneEngine* GetPlayerEngine() const override;
    bool GetPlayerCameraPosition(OrvexVector3f& /*vPosition*/) const override { return false; }

    // The plane's debug view, drawn for the frame (lifetime 0): its parts' boxes, the sphere
    // of its hit tests (half the larger of its box's length and span round its position) and a
    // line along the way it flies in one second.
    void DebugDraw();
    static constexpr uint32_t DEBUG_SPHERE_COLOUR = 0xFFFFFF00u;
    static constexpr uint32_t DEBUG_FLIGHT_COLOUR = 0xFF00FF00u;

    // --- What the bullets' hit tests meet (IHitTestShape) -----------------------------------
    // The visual model's box, plane space; false without a visual model.
    bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const override;
    float GetHitTestSpeed() const override { return m_fSpeed; }
    bool IsShapeActive() const override;

    // --- What its machine gun reads (IMachinegunOwner) ---------------------------------------
    // Who holds the controls: the controller manager's owner kind (the AI before there is one).
    int GetControlOwnerKind() const override;
    // The plane's player looks at it through the nose view.
    bool IsInNoseView() const override;
    // The cockpit's look value: where the crosshair sits in the player's view.
    void GetLookValue(float& fX, float& fY) const override;
    // The player index of the manual controller (-1: none).
    int GetManualPlayerIndex() const override;

    // --- What its bomb racks, torpedo racks and rocket rails read (IHeavyWeaponOwner) ------
    // The visual model's root entity: the mounts sit in its frame.
    CEntity3D* GetReleaseEntity() override { return GetModelEntity(); }
    // units/s: the control's present speed and the maximum speed of the record's motion block.
    float GetPresentSpeed() const override { return CControlExtension::GetSpeed(); }
    float GetSpeedLimit() const override { return CControlExtension::GetMaxSpeed(); }
    // The manual controller holds every control bit (not while the AI turns the plane back).
    bool IsFullyManual() const override;
    // Toward the crosshair of the manual player's screen; false without that screen's camera.
    bool GetAimDirection(OrvexVector3f& vDirection) const override;

    // --- Flags and values others read or set ----------------------------------------------
    // The speed and slow-down shakes; the control manager switches them on only for flying.
    void SetSpeedEffectsEnabled(bool bEnabled) { m_bSpeedEffectsEnabled = bEnabled; }
    bool AreSpeedEffectsEnabled() const { return m_bSpeedEffectsEnabled; }
    // Closeness to the top of the mission area, 0 .. 1, set each update for a player's plane:
    // the engine, the flight model and the sound read it.
    float GetAltitudeInfluence() const { return m_fAltitudeInfluence; }
    void SetAltitudeInfluence(float fInfluence) { m_fAltitudeInfluence = fInfluence; }
    void SetKamikaze(bool bOn) { m_bKamikaze = bOn; }
    bool IsKamikaze() const { return m_bKamikaze; }
    // Parts regenerate in the plane's update while it is on.
    void SetAutoRepair(bool bOn) { m_bAutoRepair = bOn; }
    // A new speed given from outside: the speed until now becomes the last frame's.
    void ChangeSpeed(float fSpeed)
    {
        m_fPreviousSpeed = m_fSpeed;
        m_fSpeed = fSpeed;
    }
    bool IsAutoRepair() const { return m_bAutoRepair; }
    void SetTakeOffPermission(bool bAllowed) { m_bTakeOffPermission = bAllowed; }
    bool HasTakeOffPermission() const { return m_bTakeOffPermission; }
    // Trying to land: the landing assist found a runway ahead, or the plane is landed, or it is
    // landing with its nose below z 0.5.
    bool IsTryingToLand() const;
    void SetRespawnPosition(const OrvexVector3f& vPosition) { m_vRespawnPosition = vPosition; }
    const OrvexVector3f& GetRespawnPosition() const { return m_vRespawnPosition; }
    void SetRespawnDirection(const OrvexVector3f& vDirection) { m_vRespawnDirection = vDirection; }
    const OrvexVector3f& GetRespawnDirection() const { return m_vRespawnDirection; }
    // The button CB_ACE_MODE released; a set ace-mode flag clears and the first cockpit-state
    // event fires (the AI's call).
    void ReleaseAction6();
    // Drops the cockpit's ace and target-camera requests (a fly-back takes the plane from its
    // pilot); the first cockpit-state event tells its listeners when either was set.
    void ClearViewRequests();
    // The player flying the plane (set by the plane's update from its description) and its
    // number (0 or 1; -1 for an AI plane).
    CPlayer* GetPlayer() const { return m_pPlayer; }
    int32_t GetPlayerNumber() const { return m_iPlayerNumber; }
    CAirport* GetLandingPlace() const { return m_pLandingPlace; }
    // The plane leaves the landing place it holds (keeping its place in the world) and, given
    // one, becomes its child entity there: it moves with it from now on.
    void SetLandingPlace(CAirport* pLandingPlace);
    // Gives the plane its ground attitude on its wheels: levelled, then turned by the angle
    // (degrees; a positive angle lowers the nose of a plane with level wings) about the left axis
    // it had, around the record's suspension point, which keeps its place. Returns the height of
    // the plane's origin above that point.
    float TiltOnSuspension(float fAngle);
    void SetSpeedEffectsAllowed(bool bAllowed) { SetSpeedEffectsEnabled(bAllowed); }
    // The landing gear: present (retractable) when the record says so; 0 retracted .. 1 down.
    // A request to lower it clears one to raise it and the other way round.
    bool HasRetractableGear() const { return m_bLandingGearPresent; }
    void SetRetractableGear(bool bPresent) { m_bLandingGearPresent = bPresent; }
    void SetLandingGearPosition(float fPosition) { m_fGearExtension = fPosition; }
    void RequestLandingGear(bool bOpen)
    {
        m_bGearLowering = bOpen;
        m_bGearRaising = !bOpen;
    }
    bool IsLandingGearOpenRequested() const { return m_bGearLowering; }
    bool IsLandingGearCloseRequested() const { return m_bGearRaising; }
    float GetGearTravelTime() const { return m_fGearTravelTime; }
    // Metres the plane covered in its updates (from its second one on) and where it was last.
    float GetTravel() const { return m_fTravel; }
    const OrvexVector3f& GetLastPosition() const { return m_vLastPosition; }
    float GetTreeContactTime() const { return m_fTreeContactTime; }
    // The mission's end line of the plane: "plane <name> (<type>): <state>, flew <m> m, speed
    // <speed>, height <world z>" (whole numbers).
    std::string DescribeFlight() const;
    // A player's engine: "plane Player engine: throttle 1.00, 2 boosts, 0 breakdowns, top speed
    // 151"; empty for an AI plane's.
    std::string DescribeEngine() const;

    // The three camouflage values of the player's profile (nose, wing, cockpit art), also given
    // to the visual model; a plane of the Ace camouflage takes 0, 0, 0 whatever the profile holds.
    void ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird);
    // Whether the plane type's record names the Ace camouflage.
    bool HasAceCamouflage() const;
    bool HasProfileCamouflage() const { return m_bHasCamouflage; }
    const int32_t* GetCamouflage() const { return m_aiCamouflage; }
    // What scripts ask of the visual model: the floating effect, the secondary weapons shown.
    void StartFloatingEffect();
    bool IsFloating() const { return m_bFloating; }
    void ShowSecondaryWeapon(int32_t iKind);
    const std::vector<int32_t>& GetShownSecondaryWeapons() const { return m_vShownWeapons; }

protected:
    // Every weapon's events cleared, then the weapon deleted.
    void DeleteWeapons();
    // Update's steps, in the order it runs them.
    void UpdatePlayer();
    void UpdateFallingTimer(float fDeltaTime);
    void UpdateGroundWatch();
    void UpdateDepthCheck(float fDeltaTime);
    void UpdateTreeContact(float fDeltaTime);
    // The mission world's tree collision map; null without a world.
    virtual const CTreeCollisionMap* GetTreeCollisionMap() const;
    void UpdateLandingGear(float fDeltaTime);
    void UpdateLandingAssist(float fDeltaTime);
    void UpdateRepair(float fDeltaTime);
    void UpdateAltitudeInfluence();
    void UpdateEngine(float fDeltaTime, bool bBoost);
    void UpdateSoundRange(float fDeltaTime);
    void UpdateFiring();
    void UpdateGearButton();
    void UpdateWeaponChoice(float fDeltaTime);
    void UpdateCockpitState(float fDeltaTime);
    void UpdateBombSight(float fDeltaTime);
    void UpdateSpeedEffects();
    // The first cockpit-state event, and the second when asked.
    void FireCockpitState(bool bSecond);
    // Whether the part exists: fixed part numbers of the damage rules never reach past the list.
    bool HasPart(int32_t iPart) const { return iPart >= 0 && iPart < m_PhysicalState.GetCount(); }
    // The parts from the record: its elements with the boxes of the very high level's visual
    // parts (case A), else six fixed parts when it has parts data (B), else one critical part
    // of the visual model's box (C). A record with fewer than five elements, or fewer visual
    // parts than elements, is reported and gets B.
    void BuildParts();
    // The box of a visual part's model in its own space; false when the model has none.
    virtual bool GetVisualPartBox(const char* szModelFile, OrvexVector3f& vMin, OrvexVector3f& vMax);
    // The world as the contacts and the respawn see it (the world's tracers).
    // The first hit of the selected kinds from a to b, with its normal.
    virtual bool TraceWorldSegment(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, bool bTerrain, bool bStaticMeshes,
                                   bool bWater, STraceHit& hit);
    // The height above the terrain or water below, whichever is nearer; true when the terrain.
    virtual bool GetHeightAboveGroundAt(const OrvexVector3f& vPoint, float& fHeight);
    // Whether terrain, static meshes, water or static objects (group 256) lie within the length
    // along the direction.
    virtual bool IsWayBlocked(const OrvexVector3f& vFrom, const OrvexVector3f& vDirection, float fLength);
    // The airports the landing-place search goes through; the mission's.
    virtual int32_t GetAirportCount();
    virtual CAirport* GetAirportAt(int32_t iIndex);

    // The contact handlers and crash steps.
    void OnTerrainContact(CCollisionalObject3d* pElement);
    void OnWaterContact(CCollisionalObject3d* pElement);
    void OnStaticMeshContact(CCollisionalObject3d* pElement);
    void OnObstacleContact(CCollisionalObject3d* pElement);
    void OnPlaneContact(CCollisionalObject3d* pElement);
    void OnLandingPlaceContact(CCollisionalObject3d* pElement);
    void CrashAll(bool bAtNose);
    void HitLeftSide();
    void HitRightSide();
    void BreakUp();
    // The player's controller shakes as the wheels touch the ground.
    void RumbleOnTouchdown();
    static constexpr float TOUCHDOWN_RUMBLE_STRENGTH = 0.5f;
    static constexpr float TOUCHDOWN_RUMBLE_DURATION = 0.25f; // s
    void CreatePhysicsBody();
    // The body's mask, when the body is in the entity's collisional set.
    CCollisionalObject3d* GetFirstCollisionalObject();

private:
    void SetMask(uint32_t uMask);

    int32_t m_iGroundFrameCounter = 0;
    bool m_bKamikaze = false;
    TFunctorArrayOneArg<const SPlaneEventInfo&> m_PlaneEvent{5};
    bool m_bLandingGearPresent = false;
    bool m_bGearLowering = false;
    bool m_bGearRaising = false;
    float m_fGearTravelTime = DEFAULT_GEAR_TRAVEL_TIME; // s
    float m_fGearExtension = 0.0f;                       // 0 retracted .. 1 down
    SPhysicalState m_PhysicalState;
    int32_t m_iPilotSkill = 0;
    int32_t m_iPlaneType;
    SPlaneState m_State;
    CVirtualPlane* m_pVirtualPlane = nullptr; // owned
    TFunctorArrayOneArg<const SPlaneState&> m_StateEvent{13};
    TFunctorArrayOneArg<IWeapon*> m_WeaponFiredEvent{5};
    TFunctorArrayOneArg<IBullet*> m_BulletCreatedEvent{5};
    TFunctorArrayOneArg<CBasePlane*> m_NextTargetRequest{5};
    TFunctorArrayOneArg<CBasePlane*> m_AttackerTargetRequest{5};
    TFunctorArrayOneArg<const SCockpitState&> m_CockpitStateEvent{5};
    TFunctorArrayOneArg<const SCockpitState&> m_SecondCockpitStateEvent{5};
    TFunctorSingleOneArg<const SIOHitInfo&> m_HitEvent;
    IPlaneEngine* m_pEngine = nullptr; // owned
    IWeapon* m_apWeapons[EWT_NONE] = {};     // owned, one per kind
    int32_t m_iSecondWeapon = EWT_NONE;
    TFunctorSingleOneArg<EWeaponType> m_SecondaryWeaponEvent;
    TFunctorArrayOneArg<IWeapon::SWeaponAmmoChangeDesc*> m_AmmoEvent{5};
    TFunctorArrayOneArg<IBullet*> m_BulletHitEvent{5};
    TFunctorArrayOneArg<float> m_TreeDamageEvent{5};
    TFunctorArrayOneArg<const SPlaneCollisionInfo&> m_CollisionEvent{5};
    std::vector<uint8_t> m_vMountUsed; // one per record mount
    CPlaneControllerManager* m_pControllerManager = nullptr; // owned
    bool m_bAutoRepair = false;
    bool m_bGroundCrashed = false;
    bool m_bBrokenUp = false;
    CPhysXInteractiveCollisionalObject* m_pBody = nullptr; // owned
    bool m_bTakeOffPermission = true;
    float m_fBombSightHoldTime = 0.0f; // s
    bool m_bBombSightArming = false;
    bool m_bBombSightResetDone = false;
    float m_fSecondSwitchDelay = SECOND_WEAPON_SWITCH_DELAY; // s
    float m_fSecondSwitchTimer = 0.0f;                      // s
    bool m_bSecondSwitchPending = false;
    float m_fFallingTimer = -1.0f; // s
    bool m_bCrashEventSent = false;
    float m_fApproachCheckTimer = 1.0f; // s
    bool m_bApproaching = false;
    bool m_bTryingToLand = false;
    float m_fTimeSinceApproach = 0.0f; // s
    float m_fTreeContactTime = 0.0f;   // s
    float m_fDestructionTimer = -1.0f; // s
    CAirport* m_pLandingPlace = nullptr; // not owned
    OrvexVector3f m_vLastPosition;
    OrvexQuaternion m_qLastOrientation{0.0f, 0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vRespawnPosition;
    OrvexVector3f m_vRespawnDirection;
    OrvexVector3f m_avProbePoints[6];
    std::vector<SQueuedMount> m_vMountQueue;
    uint32_t m_uCollisionMask = 0;
    bool m_bSpeedEffectsEnabled = true;
    float m_fTimeSinceCollisionDamage = 100.0f; // s
    CInteractiveObject* m_pLastCollisionPartner = nullptr; // not owned
    float m_fAltitudeInfluence = 0.0f;                     // 0 .. 1
    int32_t m_iPlayerNumber = -1;
    CPlayer* m_pPlayer = nullptr; // not owned
    TFunctorSingleOneArg<CInteractiveObject*> m_CollisionKillEvent;

    // Kept for the run log and the scripts.
    float m_fTravel = 0.0f; // m
    int32_t m_iUpdates = 0;
    int32_t m_aiCamouflage[3] = {0, 0, 0};
    bool m_bHasCamouflage = false;
    bool m_bFloating = false;
    std::vector<int32_t> m_vShownWeapons;
    char m_cPartsCase = 'C';
    bool m_bTouched = false; // a nose or left probe touched the ground in the last terrain contact
    SDamageTally m_Tally;
    bool m_bSubscribed = false;         // to its own state and destroyed events
    bool m_bStepSubscribed = false;     // to the physics manager's step event
};
