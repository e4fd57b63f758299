// The base of every scene object the game can hit, target, group, enable, destroy or address
// from a script: planes, ships, vehicles, trains, buildings, flak zones, paratroopers, turrets
// and way points. It is an engine-layer entity with a description (name, hit points, flags,
// side, kind), a physical state of damageable parts kept by the subclass, seven events, a
// damage multiplier and the explosion it starts when destroyed.
//
// Events fire in a fixed order on every damage path (InteractiveObjectDamage.cpp): the
// physical state first (its first handler is the object's own CheckDestruction, which may fire
// the destroyed event inside it), then the hit-point ratio, then the shooter's hit-something
// and the victim's hit-by, and on a kill the shooter's killed-something and the victim's
// killed-by. The destroyed event fires once, whatever destroys the object.
//
// The object registers with the mission's registry when enabled and leaves it when disabled;
// it does not leave it in its destructor (the mission clears its registry when it unloads).
// Main thread only; each event has its own lock.
#pragma once

#include "Game/Objects/InteractiveObjectDesc.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Game/Useful/LifeMark.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CBoundigVolume;
class CEntity3DExplosion;
class IBullet;
class IHitTestShape;
class IInteractiveObjectsGroup;

// The kind's name ("EOT_PLANE" ...); "UNKNOWN" for any other value.
const char* GetObjectTypeName(int32_t eObjectType);

class CInteractiveObject : public CEntity3D
{
public:
    // What a hit was: the object hit and the bullet that hit it (or whose explosion did).
    struct SIOHitInfo
    {
        CInteractiveObject* pTarget;
        IBullet* pBullet;
    };

    // The object's parts, by value.
    struct SPhysicalState : public CPhysicalPartList
    {
        using CPhysicalPartInfo = ::CPhysicalPartInfo;
        SPhysicalState() : CPhysicalPartList(5, 1.5f) {}
    };

    // Collision groups the damage paths look at.
    static constexpr int EXPLOSION_GROUP = 0x40000;       // an explosion's body
    static constexpr int AIRFIELD_GROUP = 0x400000;       // an airfield's box

    // The description's defaults, no name (outside the scene editor); subscribes its own
    // CheckDestruction first to the physical-state event.
    CInteractiveObject();
    // The same, then the description copied as SetDescription copies it.
    explicit CInteractiveObject(const SInteractiveObjectDesc& desc);
    // Removes its CheckDestruction handler; the events go with their handlers. Stays in the
    // mission's registry (the mission clears it) and leaves its explosion to its manager.
    ~CInteractiveObject() override;

    // Registers with the mission's registry, restores the saved flags, OnEnabledChanged(true).
    virtual void OnEnable();
    // Leaves the registry, OnEnabledChanged(false), keeps the flags and hides the marker.
    virtual void OnDisable();
    // Draws each part's box in the world, coloured by its health.
    virtual void DebugDrawPhysicalParts();
    // Destroys the object when a critical part or the total reached 0 (or it has no parts).
    virtual void CheckDestruction(const SPhysicalState& state);
    // Every part whose world box the volume meets takes the damage; true when any did.
    virtual bool DamagePartsInVolume(const CBoundigVolume* pVolume, float fDamage);
    virtual SPhysicalState& GetPhysicalState() = 0;
    // The explosion that touched the object damages it at the object's position.
    virtual void OnExplosionCollision(CCollisionalObject3d* pCollision, CCollisionalObject3d* pContact);
    // Copies the record: the name is created when missing and takes the record's name when it
    // has one; every other field is copied. Subclasses set themselves up after it.
    virtual void SetDescription(const SInteractiveObjectDesc& desc);
    // Only while the object is not destroyed.
    virtual void SetImmortal(bool bImmortal);
    virtual bool IsImmortal() const { return m_Desc.m_bImmortal; }
    // Two flags for the object's effects (index 0 or 1); this class never reads them.
    virtual void SetEffectFlag(int iIndex, uint8_t uValue) { m_abEffectFlags[iIndex] = uValue; }
    virtual uint8_t GetEffectFlag(int iIndex) const { return m_abEffectFlags[iIndex]; }
    virtual void SetCheckTurretBulletsWithStaticMeshes(bool bCheck) { m_bCheckTurretBulletsWithStaticMeshes = bCheck; }
    virtual bool GetCheckTurretBulletsWithStaticMeshes() const { return m_bCheckTurretBulletsWithStaticMeshes; }
    virtual void EnforceKillCam(bool bEnforce);
    // Nothing when unchanged; otherwise stores it and runs OnEnable or OnDisable.
    virtual void SetEnabled(bool bEnabled);
    virtual bool IsArmed() const { return m_Desc.m_bArmed; }
    virtual void SetArmed(bool bArmed) { m_Desc.m_bArmed = bArmed; }
    // The innermost group (set by the group tree).
    virtual void SetGroup(IInteractiveObjectsGroup* pGroup) { m_Desc.m_pGroup = pGroup; }
    // Multiplies the damage this object's bullets and explosions deal.
    virtual float GetDamageMultiplier() const { return m_fDamageMultiplier; }
    virtual void SetDamageMultiplier(float fMultiplier) { m_fDamageMultiplier = fMultiplier; }
    virtual const SPhysicalState& GetConstPhysicalState() const = 0;
    // The part takes fraction x its maximum health of damage; false for an index outside the
    // parts. No event.
    virtual bool DamagePart(int iPartIndex, float fFraction);
    // Subclasses add or remove their collision bodies.
    virtual void OnEnabledChanged(bool /*bEnabled*/) {}
    // Explosions touching the object damage it; a destroyed object's own explosion deals its
    // full damage to what the wreck lands on.
    virtual void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision);
    // The bullet hit the part: damage by the rules of sides, players and multipliers, then the
    // events.
    virtual void OnBulletHit(IBullet* pBullet, int iPartIndex);
    virtual CInteractiveObject* GetInteractiveObject() { return this; }
    // Forgets the explosion once it has finished; subclasses call it first.
    virtual void Update(float fDeltaTime);
    // Multiplies a bullet's ballistic damage on this object.
    virtual float GetBulletDamageFactor() const { return 1.0f; }

    // The description, which scripts and other subsystems read and write directly.
    SInteractiveObjectDesc& GetDesc() { return m_Desc; }
    const SInteractiveObjectDesc& GetDesc() const { return m_Desc; }
    // The name, or null while the object has none.
    const OrvexString* GetName() const { return m_Desc.m_pName.get(); }
    // The run log's line of a kill: "kill: <killer> destroyed <victim> with <weapon kind>" (the
    // kinds of EWeaponType; any other value names no known weapon).
    static void LogKill(const CInteractiveObject* pKiller, const CInteractiveObject* pVictim, int iWeaponType);
    // A kill already given to its killer before the object was destroyed (the kill effect brings
    // its victim down and credits it): the destruction that follows, a later hit on the falling
    // plane, is neither logged nor credited again. Cleared when the object is whole again.
    void MarkKillCredited() { m_bKillCredited = true; }
    bool IsKillCredited() const { return m_bKillCredited; }
    float GetHitPoints() const { return m_Desc.m_fHitPoints; }
    float GetExplosionRange() const { return m_Desc.m_fExplosionRange; }
    void SetExplosionRange(float fRange) { m_Desc.m_fExplosionRange = fRange; }
    bool IsDestroyed() const { return m_Desc.m_bDestroyed; }
    bool IsEnabled() const { return m_Desc.m_bEnabled; }
    // Whether the object takes being the target of the local player iPlayer (0 or 1): it is
    // enabled, its marker is shown (flag bit 0) and shown to that player.
    bool IsTargetForPlayer(int iPlayer) const;
    // m_uFlags &= mask.
    void ClearFlags(uint32_t uMask) { m_Desc.m_uFlags &= uMask; }
    // Nothing when unchanged; becoming destroyed hides the marker and fires the destroyed event.
    void SetDestroyed(bool bDestroyed);

    // Starts the object's explosion with its description's range, damage and kind through the
    // mission's damage-explosion manager (none when either is not above 0).
    void CreateExplosion();
    void CreateExplosionWith(float fRange, float fDamage, uint8_t uKind);
    CEntity3DExplosion* GetExplosion() const { return m_pExplosion; }

    // Hit points: the parts' health added in order; 0 as soon as a critical part is at 0.
    float GetTotalHitPoints() const;
    // The damage of an explosion that touched the object (none on a network client).
    void ApplyExplosionDamage(CCollisionalObject3d* pCollision, CEntity3DExplosion* pExplosion, bool bByContact);
    void ChangeHitPoints(float fDelta);
    void SetHitPoints(float fValue);
    void SetMaxHitPoints(float fValue);
    void ScaleHitPoints(float fFactor) { SetMaxHitPoints(GetTotalHitPoints() * fFactor); }
    // A friendly player's machine-gun bullet heals by the co-op amount.
    void ApplyCoopHeal(IBullet* pBullet);
    // The physical-state event, then the hit-point ratio.
    void NotifyHitPointsChanged();
    // What the HUD shows: the first part's ratio, or for a plane a blend of its parts.
    float GetDisplayHealthRatio();

    TFunctorArrayOneArg<float>& GetHealthRatioEvent() { return m_HealthRatioEvent; }
    TFunctorArrayOneArg<CInteractiveObject*>& GetDestroyedEvent() { return m_DestroyedEvent; }
    TFunctorSingleOneArg<const SIOHitInfo*>& GetHitSomethingEvent() { return m_HitSomethingEvent; }
    TFunctorArrayOneArg<const SIOHitInfo*>& GetKilledSomethingEvent() { return m_KilledSomethingEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetKilledByEvent() { return m_KilledByEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetHitByEvent() { return m_HitByEvent; }
    TFunctorArrayOneArg<const SPhysicalState&>& GetPhysicalStateEvent() { return m_PhysicalStateEvent; }
    // The last hit (its address stays valid while the object lives).
    const SIOHitInfo& GetHitInfo() const { return m_HitInfo; }

    // The object as the body the ray hit tests meet (IHitTestShape), or null when its class has
    // none. Its class decides it once and for all: it is looked for on the first call, which
    // must come after the object is made, and kept.
    const IHitTestShape* GetHitTestShape() const
    {
        if (!m_bHitTestShapeFound)
            FindHitTestShape();
        return m_pHitTestShape;
    }

    // The object's place in its kind's list of a mission scene's game objects, which that layer
    // keeps here: the list's owner (the layer's own number, 0 in no list) and the neighbours.
    struct SSceneListLinks
    {
        uint64_t m_uOwner = 0;
        CInteractiveObject* m_pNext = nullptr;
        CInteractiveObject* m_pPrevious = nullptr;
    };
    SSceneListLinks& GetSceneListLinks() const { return m_SceneListLinks; }

    // The object's entry in the hit-test manager's copy of the lists it tests (set by that
    // manager: the copy's number, 0 in none, and the entry's place in it).
    struct SHitTestEntryPlace
    {
        uint64_t m_uCopy = 0;
        int32_t m_iEntry = -1;
    };
    SHitTestEntryPlace& GetHitTestEntryPlace() const { return m_HitTestEntryPlace; }
    // Moved (or moved with a parent): the hit tests read its place again. A subclass that
    // overrides it calls it.
    void OnTransformChanged() override;
    // Its hit-test shape's bounds, or whether it has any, changed: the hit tests read them
    // again. The shape's class calls it.
    void OnHitTestShapeChanged();

    // Gone with the object: what keeps a plain pointer to it (the mission's goals) watches it.
    const CLifeMark& GetLifeMark() const { return m_LifeMark; }

    // Inside the scene editor every new object is named "InteractiveObject_<n>" from one
    // counter; the game's engine plug-in says whether the engine runs there.
    static void SetNamingForEditor(bool bInEditor);
    // Objects constructed so far (the editor names' counter).
    static int GetConstructedCount();

protected:
    SInteractiveObjectDesc m_Desc;

private:
    void Construct();
    // Clears the marker, sets destroyed and fires the destroyed event, when not yet destroyed.
    void BecomeDestroyed();
    // The shooter's and the victim's hit events, then on a kill their kill events.
    void FireHitEvents(IBullet* pBullet, CInteractiveObject* pShooter, bool bWasDestroyed);
    void FindHitTestShape() const;

    SIOHitInfo m_HitInfo{nullptr, nullptr};
    TFunctorArrayOneArg<float> m_HealthRatioEvent{5};
    TFunctorArrayOneArg<CInteractiveObject*> m_DestroyedEvent{5};
    TFunctorSingleOneArg<const SIOHitInfo*> m_HitSomethingEvent;
    TFunctorArrayOneArg<const SIOHitInfo*> m_KilledSomethingEvent{5};
    TFunctorSingleOneArg<CInteractiveObject*> m_KilledByEvent;
    TFunctorSingleOneArg<CInteractiveObject*> m_HitByEvent;
    TFunctorArrayOneArg<const SPhysicalState&> m_PhysicalStateEvent{13};
    CEntity3DExplosion* m_pExplosion = nullptr; // not owned: the damage-explosion manager's
    float m_fDamageMultiplier = 1.0f;
    uint8_t m_abEffectFlags[2] = {0, 0};
    bool m_bCheckTurretBulletsWithStaticMeshes = false;
    bool m_bKillCredited = false;
    mutable SSceneListLinks m_SceneListLinks;
    mutable SHitTestEntryPlace m_HitTestEntryPlace;
    mutable bool m_bHitTestShapeFound = false;
    mutable const IHitTestShape* m_pHitTestShape = nullptr; // this object itself, or null
    CLifeMark m_LifeMark;
};

// The first letter of the game-data record of the object's kind, for the vehicles, ships and
// buildings ('T' tanks, 'K' flagged ships, 'P' planes standing as buildings); 0 without an object
// or a record.
char RecordInitialOf(const CInteractiveObject* pObject);

// The object's name for logs and reports: "" for no object or an object without a name.
inline const char* NameOf(const CInteractiveObject* pObject)
{
    const OrvexString* pName = pObject ? pObject->GetName() : nullptr;
    return pName ? pName->GetBuffer() : "";
}
