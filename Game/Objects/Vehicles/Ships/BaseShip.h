// A ship of a mission: a vehicle that floats at its draft, sways with the waves, follows paths,
// rams, sinks when destroyed and shows burning damage points on its hull where it was hit. It
// publishes its state (SSeaVehicleState) through its state event; its control manager
// (CShipControlManager) follows it. States: 0 at rest, 1 following a path, 2 following a
// smooth vehicle path, 3 sinking (final), 4 ramming, 5 not started.
//
// Its hull collides through a collision model (the "_COL.MODEL" mesh beside its visual model
// when there is one): the hull body (group 16, mask 64; none for ship type 23) and a second
// convex body that meets explosions (group 32, mask 0x40000). Bullets and collisions leave
// damage fires where they struck the hull; other damage leaves them at random points found by
// ray tests against it. A ship may carry an airport (an aircraft carrier), which moves with it.
// Network clients apply no bullet damage. Main thread only.
#pragma once

#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/VehicleStates.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CAirport;
class CPhysXInteractiveCollisionalObject;
class CShipControlManager;
class CShipModel;
struct SBaseShipConfig;

class CBaseShip : public CBaseVehicle
{
public:
    static constexpr int HULL_GROUP = 16;
    static constexpr int HULL_MASK = 64;
    static constexpr int SECOND_GROUP = 32;
    static constexpr int SECOND_MASK = 0x40000;
    // The one ship type without a hull body: it vanishes 0.2 s after its death.
    static constexpr int HULL_LESS_TYPE = 23;
    static constexpr float VANISH_TIME = 0.2f; // s
    // The one ship type that does not ride the waves' height.
    static constexpr int FIXED_HEIGHT_TYPE = 5;
    // The player number whose ships get the body flag.
    static constexpr int FLAGGED_PLAYER = 5;
    // Ship-record kinds whose contacts leave a damage point.
    static constexpr int DAMAGE_CONTACT_GROUPS = 16 | 64 | 128 | 256;
    // Rays toward the hull from a hit are this long.
    static constexpr float HIT_RAY_LENGTH = 100.0f;
    // One machine-gun hit in this many leaves a damage point.
    static constexpr int MACHINEGUN_HITS_PER_POINT = 10;
    // The top speed and turning limits of every ship.
    static constexpr float MAX_SPEED = 30.0f;
    static constexpr float MAX_TURN_RATE = 5.0f;
    static constexpr const char* COLLISION_SUFFIX = "_COL.MODEL";

    // Where the pending damage point came from.
    enum EHitSource : int32_t
    {
        HIT_NONE = 0,
        HIT_BULLET = 1,
        HIT_COLLISION = 2,
        HIT_RANDOM = 3,
    };

    // Reads the sway and the gun-damage multiplier from the type's record at once.
    explicit CBaseShip(int iShipType);
    ~CBaseShip() override;

    int GetShipType() const { return m_iShipType; }
    const SBaseShipConfig* GetRecord() const;
    // Changes only outside state 3 and when the state differs (or is 1); then previous =
    // current, current = state and the state event fires.
    void SetShipState(int iState);
    const SSeaVehicleState& GetShipState() const { return m_State; }
    TVehicleStateEvent<SSeaVehicleState>& GetStateEvent() { return m_StateEvent; }
    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&>& GetBulletHitEvent() { return m_BulletHitEvent; }
    CShipControlManager* GetShipControlManager() const { return m_pManager; }
    CShipModel* GetShipModel() const;
    CPhysXInteractiveCollisionalObject* GetHullBody() const { return m_pHull; }
    CPhysXInteractiveCollisionalObject* GetSecondBody() const { return m_pSecond; }
    float GetDraft() const { return m_fDraft; }
    // x the sway angle (rad), y its depth, z its speed, w 1.
    const OrvexVector3f& GetSway() const { return m_vSway; }
    // A script's sway: angle (rad), depth, speed and the fourth value as w.
    void SetSway(const OrvexVector3f& vSway) { m_vSway = vSway; }
    float GetGunDamageMultiplier() const { return m_fGunDamageMultiplier; }
    int GetMachinegunHitCount() const { return m_iMachinegunHits; }
    int GetHitSource() const { return m_iHitSource; }
    bool HasPendingHitPoint() const { return m_bHitPointValid; }
    const OrvexVector3f& GetPendingHitPoint() const { return m_vHitPoint; }
    float GetLastHealthRatio() const { return m_fLastHealthRatio; }
    bool HasVanished() const { return m_bVanished; }

    // The ship's local height becomes the heave below the water less the draft (ship type 5
    // keeps its height).
    void SetWaterLevel(float fHeave);
    // The airport becomes the ship's child, its airfield collision following the ship's enabled
    // flag; an airport held before leaves with its airfield collision off.
    void SetAirport(CAirport* pAirport);
    CAirport* GetAirport() const { return m_pAirport; }
    // Stores the world point as the pending damage point, in the ship's frame.
    void SetLocalHitPoint(const OrvexVector3f& vWorldPoint);

    // Random damage points tried when the health ratio falls from the last placement's to this
    // one: the drop times the fires the record allows, at least 1, at most the fires the model
    // still takes (at least 1).
    static int RandomDamageTries(float fLastRatio, float fRatio, int iMaxFires, int iFires);
    // The collision model's name: the model name without its last 6 characters, then
    // "_COL.MODEL", when such a file exists; the model name itself otherwise.
    static OrvexString CollisionModelName(const char* szModelFile);
    // The sway of a record's values: (angle x 0.01, depth, speed x 0.01, 1), or (0, 0, 1, 1)
    // when the angle's square is above 1.
    static OrvexVector3f SwayOf(float fMaxAngle, float fMaxDepth, float fSpeed);

    void SetPosition(const OrvexVector3f& vPosition) override;
    void OnEnable() override;
    void OnDisable() override;
    // The explosion's damage measured at the contact.
    void OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact) override;
    // Stores the group, then gives the turrets the outermost group.
    void SetGroup(IInteractiveObjectsGroup* pGroup) override;
    // True adds the hull and the second body to the entity's set; false empties it.
    void OnEnabledChanged(bool bEnabled) override;
    // Contacts of the hull groups leave a damage point where they met the hull; then the damage.
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // Nothing unless both bodies are in the set and the ship is mortal; bombs, rockets and every
    // tenth machine-gun round leave a damage point; the damage; then the bullet-hit event.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    float GetBulletDamageFactor() const override { return m_fGunDamageMultiplier; }
    void OnWeaponFired(IWeapon* pWeapon) override { CBaseVehicle::OnWeaponFired(pWeapon); }
    // The vehicle's reaction; the bodies stop colliding, the ship sinks, its airfield closes.
    void OnDestroyed(CInteractiveObject* pObject) override;
    void CreateComponents() override;

private:
    void OnOwnStateChanged(const SSeaVehicleState& /*state*/) {}
    // Damage fires where the pending point lies, or at random points on the hull.
    void OnHealthRatioChanged(float fRatio);
    // The hull point along the ray (or against it when that misses); false when both miss.
    bool FindHullPoint(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength,
                       OrvexVector3f& vPoint) const;
    // One random damage point on the hull, handed to the model as a fire.
    void PlaceRandomDamagePoint();
    CPhysXInteractiveCollisionalObject* MakeBody(const char* szModel, bool bTriangleMesh, int iGroup, int iMask);

    int m_iShipType;
    float m_fDraft = 0.0f;
    OrvexVector3f m_vSway;
    SSeaVehicleState m_State;
    TVehicleStateEvent<SSeaVehicleState> m_StateEvent{5};
    CPhysXInteractiveCollisionalObject* m_pHull = nullptr;   // owned
    CPhysXInteractiveCollisionalObject* m_pSecond = nullptr; // owned
    float m_fGunDamageMultiplier = 0.0f;
    int m_iMachinegunHits = 0;
    int32_t m_iHitSource = HIT_NONE;
    OrvexVector3f m_vHitPoint;   // ship-local
    bool m_bHitPointValid = false;
    float m_fVanishTimer = 0.0f; // s
    bool m_bVanished = false;
    float m_fLastHealthRatio = 1.0f;
    CAirport* m_pAirport = nullptr; // not owned
    TFunctorSingleOneArg<const CInteractiveObject::SIOHitInfo&> m_BulletHitEvent;
    CShipControlManager* m_pManager = nullptr; // owned (also the control extension's)
    bool m_bFollowsHealth = false;
};
