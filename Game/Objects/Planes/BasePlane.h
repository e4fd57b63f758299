// A plane of the mission: for now the shell the scene's plane object makes, with its sound. It
// knows its plane type, its pilot's skill, the weapons queued for its mounts and the camouflage
// its player's profile gives it. It has its controllers (the AI pilot among them, made with its
// first description), its cockpit (a base: the plane is flown through it), its control
// manager (the control extension's model, made with the first description), its kamikaze
// flag, take-off permission, landing-gear requests and its weapons by kind; flight, engines,
// weapon objects and visual model come with the planes' own work.
//
// The plane owns its sound model (CPlaneSoundModel, made when its description is set and
// deleted with it) and answers the model's questions (IPlaneSoundOwner) from what it knows: its
// type, its state and state event, the landing gear of its record. What the flight model will
// give is neutral until then: the speed is 0, the engine intact, there is no player engine and
// no player camera. Setting the description enables or disables the plane at once (until the
// mission re-applies it once the landing places are known); enabling resumes (unmutes) the
// sound, disabling mutes it, and SetEnabled hands the flag to the model, which keeps an AI
// plane's loops only near the cameras. Each frame the plane's update runs the interactive
// object's, then its sound extension's (far from every player's view beyond 2000, then the
// model's update). Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/ObjectWithControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithTurrets/ObjectWithTurrets.h"
#include "Game/Objects/Planes/PlaneControlManager.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Objects/Weapons/Weapon.h"

#include <cstdint>
#include <vector>

class CPlaneControllerManager;
class CVirtualPlane;

class CBasePlane : public CInteractiveObject,
                   public CObjectWithCockpit,
                   public TObjectWithSound<CBasePlane, CPlaneSoundModel>,
                   public TObjectWithControl<CBasePlane, CPlaneControlManager>,
                   public TObjectWithTurrets<CBasePlane, CPlaneTurretsSetup>,
                   public IPlaneSoundOwner
{
public:
    using CSoundExtension = TObjectWithSound<CBasePlane, CPlaneSoundModel>;
    using CControlExtension = TObjectWithControl<CBasePlane, CPlaneControlManager>;
    using CTurretsExtension = TObjectWithTurrets<CBasePlane, CPlaneTurretsSetup>;

    // A weapon queued for a mount: its mount index and its weapon kind (0 machine gun, 1 bomb,
    // 2 torpedo, 3 rocket).
    struct SQueuedMount
    {
        int32_t m_iMount;
        int32_t m_iWeaponKind;
    };

    // A description whose scene value is this asks for the quieter sound.
    static constexpr int32_t QUIET_SOUND_SCENE_VALUE = 1;
    static constexpr float QUIET_SOUND_VOLUME = 0.8f;

    // No sound model yet; the state is EPS_COUNT until one is set.
    explicit CBasePlane(int32_t iPlaneType);
    // Deletes the turret set and the sound model (which leaves the plane's events first).
    ~CBasePlane() override;

    int32_t GetPlaneType() const override { return m_iPlaneType; }
    void SetPilotSkill(int32_t iSkill) { m_iPilotSkill = iSkill; }
    int32_t GetPilotSkill() const { return m_iPilotSkill; }

    // The weapon of that kind is mounted at that mount when the plane is built.
    void QueueMountWeapon(int32_t iMount, int32_t iWeaponKind);
    const std::vector<SQueuedMount>& GetQueuedMounts() const { return m_vQueuedMounts; }

    // The three camouflage values of the player's profile.
    void ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird);
    bool HasProfileCamouflage() const { return m_bHasCamouflage; }
    const int32_t* GetCamouflage() const { return m_aiCamouflage; }

    // The second player's set-up of the flight and the engine.
    void InitFlightForPlayer() { m_bPlayerFlight = true; }
    void InitEngineForPlayer() { m_bPlayerEngine = true; }
    bool IsSetUpForPlayer() const { return m_bPlayerFlight && m_bPlayerEngine; }

    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }

    // Copies the description (its type index becomes the plane type), reads the record's
    // engine speeds and landing gear, makes the sound model once (quieter for a description
    // that asks), makes the gunner turrets of its record once, then enables or disables the
    // plane.
    void SetDescription(const SInteractiveObjectDesc& desc) override;
    // The interactive object's enabling, then the sound model unmuted and the turrets enabled.
    void OnEnable() override;
    // The interactive object's disabling, then the sound model muted and the turrets disabled.
    void OnDisable() override;
    // Stores the flag and arms or disarms the turrets (which keep updating).
    void SetArmed(bool bArmed) override;
    // When the flag changes: stored, OnEnable or OnDisable; the sound model gets it either way.
    void SetEnabled(bool bEnabled) override;
    // OnEnable when the enabled flag is set, else OnDisable.
    virtual void ReapplyEnabled();
    // The interactive object's damage, then (not for turret guns, flak or scripted flak) the
    // hit event with the plane and the bullet and the sound model's hit sound.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    // The mission's sound listens to it.
    TFunctorSingleOneArg<const SIOHitInfo&>& GetHitEvent() { return m_HitEvent; }
    // The interactive object's update, the cockpit's control factor, the control extension's
    // (the control manager moves and turns the plane), then the sound extension's, then the
    // turrets'.
    void Update(float fDeltaTime) override;

    // The plane's state: a new one becomes current (the current one previous) and the state
    // event fires; the state it has already changes nothing. The turrets may shoot only while
    // the plane flies.
    void SetPlaneState(int32_t iState);
    // A shot of one of the plane's weapons or turrets: fires the weapon-fired event.
    virtual void OnWeaponFired(IWeapon* pWeapon) { m_WeaponFiredEvent.Fire(pWeapon); }
    TFunctorArrayOneArg<IWeapon*>& GetWeaponFiredEvent() { return m_WeaponFiredEvent; }
    // The gunner turrets (an empty set for a plane whose record lists none; null before the
    // description is set).
    CPlaneTurretsSetup* GetTurrets() { return CTurretsExtension::GetModel(); }
    const SPlaneState& GetPlaneState() const { return m_State; }
    // Fired with the payload by whoever makes it happen (the flight model and its contacts).
    void FirePlaneEvent(const SPlaneEventInfo& info) { m_PlaneEvent.Fire(info); }
    void FirePlaneCollision(const SPlaneCollisionInfo& info) { m_CollisionEvent.Fire(info); }
    void FireBulletCreated(IBullet* pBullet) { m_BulletCreatedEvent.Fire(pBullet); }

    CPlaneSoundModel* GetSoundModel() { return CSoundExtension::GetModel(); }
    float GetSoundVolume() const { return m_fVolume; }

    // What the sound model reads (IPlaneSoundOwner).
    CInteractiveObject* GetPlaneObject() override { return this; }
    float GetPlaneSpeed() const override { return m_fSpeed; }
    float GetReferenceSpeed() const override { return m_fMaxSpeed; }
    float GetLandingGear() const override { return m_fGearExtension; }
    float GetEngineDamage() const override { return 0.0f; }
    IPlaneEngine* GetPlayerEngine() const override { return nullptr; }
    bool GetPlayerCameraPosition(OrvexVector3f& /*vPosition*/) const override { return false; }
    TFunctorArrayOneArg<const SPlaneState&>& GetPlaneStateEvent() override { return m_StateEvent; }
    TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() override { return m_BulletCreatedEvent; }
    TFunctorArrayOneArg<const SPlaneCollisionInfo&>& GetPlaneCollisionEvent() override { return m_CollisionEvent; }
    TFunctorArrayOneArg<const SPlaneEventInfo&>& GetPlaneEvent() override { return m_PlaneEvent; }

    // Flight set-up and controls. The controller manager (with the plane's AI pilot) is made
    // with the first description and deleted with the plane; null before.
    CPlaneControllerManager* GetControllerManager() const { return m_pControllerManager; }
    // The plane's motion: its control manager, made with the first description (null before)
    // and deleted with the plane.
    CPlaneControlManager* GetControlManager() { return CControlExtension::GetModel(); }
    // The speed and slow-down shakes; the control manager switches them on only for flying.
    void SetSpeedEffectsEnabled(bool bEnabled) { m_bSpeedEffectsEnabled = bEnabled; }
    bool AreSpeedEffectsEnabled() const { return m_bSpeedEffectsEnabled; }
    // Looks for a landing place under the plane (after a scripted path ends); none yet.
    virtual void DetectLandingPlace() {}
    // The invisible target a player's plane chases in the arcade and pointer steering schemes:
    // made with the first description that gives the plane a player, deleted with the plane;
    // null for an AI plane.
    CVirtualPlane* GetVirtualPlane() const { return m_pVirtualPlane; }
    // Closeness to the top of the mission area, 0 .. 1: the stick loses its effect and the nose
    // is pulled down as it grows.
    float GetAltitudeInfluence() const { return m_fAltitudeInfluence; }
    void SetAltitudeInfluence(float fInfluence) { m_fAltitudeInfluence = fInfluence; }
    void SetKamikaze(bool bOn) { m_bKamikaze = bOn; }
    bool IsKamikaze() const { return m_bKamikaze; }
    // Parts regenerate in the plane's update while it is on.
    void SetAutoRepair(bool bOn) { m_bAutoRepair = bOn; }
    bool IsAutoRepair() const { return m_bAutoRepair; }
    void SetTakeOffPermission(bool bAllowed) { m_bTakeOffPermission = bAllowed; }
    bool HasTakeOffPermission() const { return m_bTakeOffPermission; }
    // The landing gear: 0 retracted .. 1 down; retractable when the record says so. A request
    // to open clears one to close and the other way round.
    void SetLandingGearPosition(float fPosition) { m_fGearExtension = fPosition; }
    void SetRetractableGear(bool bRetractable) { m_bRetractableGear = bRetractable; }
    bool HasRetractableGear() const { return m_bRetractableGear; }
    void RequestLandingGear(bool bOpen)
    {
        m_bGearOpenRequested = bOpen;
        m_bGearCloseRequested = !bOpen;
    }
    bool IsLandingGearOpenRequested() const { return m_bGearOpenRequested; }
    bool IsLandingGearCloseRequested() const { return m_bGearCloseRequested; }
    // Weapons by kind (EWeaponType, the machine gun to the rocket: the kinds below the turret
    // gun). The current secondary weapon is none until one is chosen; a kind outside 0 .. 3 is
    // ignored.
    static constexpr int32_t WEAPON_SLOTS = EWT_GUN;
    static constexpr int32_t NO_SECOND_WEAPON = EWT_NONE;
    void ChangeSecondWeapon(int32_t iKind);
    int32_t GetSecondWeapon() const { return m_iSecondWeapon; }
    // Queues a bomb, torpedo or rocket the plane has no weapon of yet; true when accepted.
    bool AddSecondaryWeapon(int32_t iKind);
    // Every queued weapon becomes the plane's.
    void CreateWeapons();
    bool HasWeapon(int32_t iKind) const { return iKind >= 0 && iKind < WEAPON_SLOTS && m_abWeapons[iKind]; }
    // What the visual model shows: the floating effect, the secondary weapons it was told of.
    void StartFloatingEffect() { m_bFloating = true; }
    bool IsFloating() const { return m_bFloating; }
    void ShowSecondaryWeapon(int32_t iKind) { m_vShownWeapons.push_back(iKind); }
    const std::vector<int32_t>& GetShownSecondaryWeapons() const { return m_vShownWeapons; }

private:
    // The plane's destruction marks its turrets destroyed.
    void OnPlaneDestroyed(CInteractiveObject* pObject);

    int32_t m_iPlaneType;
    int32_t m_iPilotSkill = 0;
    std::vector<SQueuedMount> m_vQueuedMounts;
    int32_t m_aiCamouflage[3] = {0, 0, 0};
    bool m_bHasCamouflage = false;
    bool m_bPlayerFlight = false;
    bool m_bPlayerEngine = false;
    SPhysicalState m_PhysicalState;
    SPlaneState m_State{EPS_COUNT, EPS_COUNT};
    float m_fSpeed = 0.0f;         // m/s, kept by the flight model
    float m_fMaxSpeed = 0.0f;      // m/s, the record's engine maximum for a player or the AI
    float m_fGearExtension = 0.0f; // 0 retracted .. 1 down, from the record
    TFunctorArrayOneArg<const SPlaneEventInfo&> m_PlaneEvent{5};
    TFunctorArrayOneArg<const SPlaneState&> m_StateEvent{13};
    TFunctorArrayOneArg<IBullet*> m_BulletCreatedEvent{5};
    TFunctorArrayOneArg<const SPlaneCollisionInfo&> m_CollisionEvent{5};
    TFunctorArrayOneArg<IWeapon*> m_WeaponFiredEvent{5};
    TFunctorSingleOneArg<const SIOHitInfo&> m_HitEvent;
    // Flight set-up and controls.
    CPlaneControllerManager* m_pControllerManager = nullptr; // owned
    bool m_bSpeedEffectsEnabled = false;
    CVirtualPlane* m_pVirtualPlane = nullptr; // owned
    float m_fAltitudeInfluence = 0.0f;        // 0 .. 1
    bool m_bKamikaze = false;
    bool m_bAutoRepair = false;
    bool m_bTakeOffPermission = false;
    bool m_bRetractableGear = false;
    bool m_bGearOpenRequested = false;
    bool m_bGearCloseRequested = false;
    bool m_abWeapons[WEAPON_SLOTS] = {true, false, false, false}; // the machine gun from the start
    std::vector<int32_t> m_vPendingWeapons;
    int32_t m_iSecondWeapon = NO_SECOND_WEAPON;
    bool m_bFloating = false;
    std::vector<int32_t> m_vShownWeapons;
};
