// Fixtures of the game objects' tests: an object with parts, bullets and weapons that name
// their shooter, a mission registry and global access that record what happens, the tuning
// of the current difficulty, and a record of events in the order they fire.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BaseWeapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameObjectsTest
{
// An interactive object whose parts the test builds.
class CPartsObject : public CInteractiveObject
{
public:
    explicit CPartsObject(int32_t eType = EOT_SHIP) { m_Desc.m_eObjectType = eType; }

    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

    // A part of that health (its maximum), armour and share, owned by this object; the
    // object's hit points and maximum become the parts' total.
    CPhysicalPartInfo& AddPart(float fHealth, float fArmour = 0.0f, bool bCritical = false, float fShare = 0.0f,
                               int iParent = -1)
    {
        CPhysicalPartInfo part;
        part.m_pOwner = this;
        part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = fHealth;
        part.m_fArmour = part.m_fMaxArmour = fArmour;
        part.m_bCritical = bCritical;
        part.m_fShare = fShare;
        part.m_iParentIndex = iParent;
        part.m_pState = &m_State;
        part.m_vBoxMin = OrvexVector3f(-1.0f, -1.0f, -1.0f);
        part.m_vBoxMax = OrvexVector3f(1.0f, 1.0f, 1.0f);
        m_State.PushBack(part);
        float fTotal = 0.0f;
        for (const CPhysicalPartInfo& each : m_State)
            fTotal += each.m_fMaxHealth;
        m_Desc.m_fHitPoints = m_Desc.m_fMaxHitPoints = fTotal;
        return m_State[m_State.GetCount() - 1];
    }

    int m_iEnabledChanges = 0;
    void OnEnabledChanged(bool) override { ++m_iEnabledChanges; }

private:
    SPhysicalState m_State;
};

class CFakeWeapon : public CBaseWeapon
{
public:
    explicit CFakeWeapon(CInteractiveObject* pOwner, int iWeaponType = EWT_MACHINEGUN)
        : CBaseWeapon(pOwner), m_iFakeWeaponType(iWeaponType)
    {
    }
    void Fire() override {}
    void Update(float) override {}
    int GetWeaponType() override { return m_iFakeWeaponType; }
    int m_iFakeWeaponType;
    int GetBulletType() override { return EBT_MACHINEGUN; }
};

class CFakeBullet : public IBullet
{
public:
    CFakeBullet(IWeapon* pWeapon, int iType, float fDamage, float fExplosionDamage)
        : m_pWeapon(pWeapon), m_iType(iType), m_fDamage(fDamage), m_fExplosionDamage(fExplosionDamage)
    {
    }
    void Update(float) override {}
    void Launch(IWeapon* pWeapon) override { m_pWeapon = pWeapon; }
    bool IsFlying() override { return false; }
    void Deactivate() override {}
    void OnLaunched() override {}
    void SetWeapon(IWeapon* pWeapon) override { m_pWeapon = pWeapon; }
    IWeapon* GetWeapon() override { return m_pWeapon; }
    float GetLifeTime() override { return 0.0f; }
    int GetBulletType() override { return m_iType; }
    float GetDamage() override { return m_fDamage; }
    float GetExplosionDamage() override { return m_fExplosionDamage; }
    void SetLifeTime(float) override {}
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo*) override {}
    bool IsVisualOnly() override { return false; }
    bool IsExploded() override { return false; }
    void SetExploded(bool) override {}
    CInteractiveObject* GetHitObject() override { return m_pHitObject; }

    CInteractiveObject* m_pHitObject = nullptr;

private:
    IWeapon* m_pWeapon;
    int m_iType;
    float m_fDamage;
    float m_fExplosionDamage;
};

// The mission's registry: what was linked and unlinked, in order.
class CRecordingObjectAccess : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject* pObject) override { m_vEvents.push_back({true, pObject}); }
    void UnlinkObject(CInteractiveObject* pObject) override { m_vEvents.push_back({false, pObject}); }
    CInteractiveObject* GetPlayerTarget(int32_t /*iPlayer*/) override { return m_pPlayerTarget; }

    struct SEvent
    {
        bool m_bLinked;
        CInteractiveObject* m_pObject;
    };
    std::vector<SEvent> m_vEvents;
    CInteractiveObject* m_pPlayerTarget = nullptr; // every player's
};

// A mission in progress while it lives: its registry and its damage-explosion manager.
class CTestMission : public IGlobalAccess
{
public:
    CTestMission() { SetGlobalAccess(this); }
    ~CTestMission() override { SetGlobalAccess(nullptr); }
    IObjectAccess* GetObjectAccess() override { return &m_Objects; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return &m_Explosions; }

    CRecordingObjectAccess m_Objects;
    CDamageExplosionManager m_Explosions;
};

// The tuning of every difficulty set to these values; the defaults again afterwards.
class CTuning
{
public:
    CTuning(float fFriendlyFire, float fAIvsAI, float fPlayerMG)
    {
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        for (auto& reduction : physics.m_aFireReduction)
        {
            reduction.m_fFriendlyFire = fFriendlyFire;
            reduction.m_fAIvsAI = fAIvsAI;
        }
        for (auto& player : physics.m_aPlayer)
            player.m_fMGDamageMultiplier = fPlayerMG;
    }
    ~CTuning()
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        pGlobalData->m_physicsData.SetDefaults();
        pGlobalData->m_bIsHost = true;
        pGlobalData->m_bNetworked = false;
    }
};

// The events of objects, in the order they fired, as "object:event".
class CEventRecord
{
public:
    void Watch(CInteractiveObject& object, const std::string& sName)
    {
        m_vWatched.push_back({&object, sName});
        object.GetPhysicalStateEvent().Add(this, &CEventRecord::OnPhysicalState);
        object.GetHealthRatioEvent().Add(this, &CEventRecord::OnHealthRatio);
        object.GetDestroyedEvent().Add(this, &CEventRecord::OnDestroyed);
        object.GetHitSomethingEvent().Bind(this, &CEventRecord::OnHitSomething);
        object.GetKilledSomethingEvent().Add(this, &CEventRecord::OnKilledSomething);
        object.GetHitByEvent().Bind(this, &CEventRecord::OnHitBy);
        object.GetKilledByEvent().Bind(this, &CEventRecord::OnKilledBy);
    }
    ~CEventRecord()
    {
        for (const SWatched& watched : m_vWatched)
        {
            watched.m_pObject->GetPhysicalStateEvent().Remove(this, &CEventRecord::OnPhysicalState);
            watched.m_pObject->GetHealthRatioEvent().Remove(this, &CEventRecord::OnHealthRatio);
            watched.m_pObject->GetDestroyedEvent().Remove(this, &CEventRecord::OnDestroyed);
            watched.m_pObject->GetKilledSomethingEvent().Remove(this, &CEventRecord::OnKilledSomething);
        }
    }

    std::vector<std::string> m_vEvents;
    float m_fLastRatio = -1.0f;

private:
    struct SWatched
    {
        CInteractiveObject* m_pObject;
        std::string m_sName;
    };

    // The name of the object an event is about (the holder's owner is not known to the
    // handler, so events that carry no object are named after the only watched one fired).
    std::string NameOf(const CInteractiveObject* pObject) const
    {
        for (const SWatched& watched : m_vWatched)
            if (watched.m_pObject == pObject)
                return watched.m_sName;
        return "?";
    }

    void OnPhysicalState(const CInteractiveObject::SPhysicalState&) { m_vEvents.push_back("physical-state"); }
    void OnHealthRatio(float fRatio)
    {
        m_fLastRatio = fRatio;
        m_vEvents.push_back("health-ratio");
    }
    void OnDestroyed(CInteractiveObject* pObject) { m_vEvents.push_back(NameOf(pObject) + ":destroyed"); }
    void OnHitSomething(const CInteractiveObject::SIOHitInfo* pInfo)
    {
        m_vEvents.push_back("hit-something:" + NameOf(pInfo ? pInfo->pTarget : nullptr));
    }
    void OnKilledSomething(const CInteractiveObject::SIOHitInfo* pInfo)
    {
        m_vEvents.push_back("killed-something:" + NameOf(pInfo ? pInfo->pTarget : nullptr));
    }
    void OnHitBy(CInteractiveObject* pShooter) { m_vEvents.push_back("hit-by:" + NameOf(pShooter)); }
    void OnKilledBy(CInteractiveObject* pShooter) { m_vEvents.push_back("killed-by:" + NameOf(pShooter)); }

    std::vector<SWatched> m_vWatched;
};
} // namespace GameObjectsTest
