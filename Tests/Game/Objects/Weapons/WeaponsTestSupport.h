// Fixtures of the weapons' tests: planes and ground objects with parts and a shape box, a
// mission's lists of objects by kind, a world that answers traces and the first player's view
// as the test says, the machine-gun tuning, and the weapons' sounds in the order they played.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace WeaponsTest
{
// A plane (or any other kind) with a shape box, parts, a speed and the machine gun's view of
// its controls.
class CTestTarget : public CInteractiveObject, public IHitTestShape, public IMachinegunOwner
{
public:
    explicit CTestTarget(int32_t eType = EOT_PLANE, int32_t iPlayer = 0)
    {
        m_Desc.m_eObjectType = eType;
        m_Desc.m_iPlayer = iPlayer;
    }

    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

    bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const override
    {
        vMin = m_vShapeMin;
        vMax = m_vShapeMax;
        return m_bHasMesh;
    }
    float GetHitTestSpeed() const override { return m_fSpeed; }
    int GetControlOwnerKind() const override { return m_iControl; }
    bool IsInNoseView() const override { return m_bNoseView; }

    // A part whose box is centred on vCentre (object space), half extent fHalf.
    int AddPart(const OrvexVector3f& vCentre, float fHalf, float fHealth = 1000.0f)
    {
        CPhysicalPartInfo part;
        part.m_pOwner = this;
        part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = fHealth;
        part.m_pState = &m_State;
        part.m_vBoxMin = vCentre - OrvexVector3f(fHalf, fHalf, fHalf);
        part.m_vBoxMax = vCentre + OrvexVector3f(fHalf, fHalf, fHalf);
        m_State.PushBack(part);
        m_Desc.m_fHitPoints = m_Desc.m_fMaxHitPoints = GetTotalHitPoints();
        return m_State.GetCount() - 1;
    }
    // Faces along vForward (level), placed at vPosition.
    void Place(const OrvexVector3f& vPosition, const OrvexVector3f& vForward = OrvexVector3f(1.0f, 0.0f, 0.0f))
    {
        SetGlobalPosition(vPosition);
        const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
        const OrvexVector3f vSide = vUp.Cross(vForward);
        SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vSide, vUp));
    }

    // The shape's bounds changed: the object is told, as a shape's class tells it.
    void SetShape(const OrvexVector3f& vMin, const OrvexVector3f& vMax, bool bHasMesh = true)
    {
        m_vShapeMin = vMin;
        m_vShapeMax = vMax;
        m_bHasMesh = bHasMesh;
        OnHitTestShapeChanged();
    }

    OrvexVector3f m_vShapeMin{-10.0f, -10.0f, -3.0f};
    OrvexVector3f m_vShapeMax{10.0f, 10.0f, 3.0f};
    bool m_bHasMesh = true;
    float m_fSpeed = 0.0f;
    int m_iControl = ECOK_AI;
    bool m_bNoseView = false;

private:
    SPhysicalState m_State;
};

// The mission's lists of enabled objects by kind, in the order added.
class CTestObjectAccess : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject* pObject) override { Add(pObject); }
    void UnlinkObject(CInteractiveObject* pObject) override
    {
        const int iKind = pObject->GetDesc().m_eObjectType;
        CInteractiveObject* pPrevious = nullptr;
        for (CInteractiveObject* p = m_apHeads[iKind]; p; pPrevious = p, p = GetNextObject(p))
        {
            if (p != pObject)
                continue;
            CInteractiveObject* pNext = GetNextObject(p);
            if (pPrevious)
                m_Next[pPrevious] = pNext;
            else
                m_apHeads[iKind] = pNext;
            if (m_apTails[iKind] == pObject)
                m_apTails[iKind] = pPrevious;
            m_Next.erase(pObject);
            ++m_uChanges;
            return;
        }
    }
    void Add(CInteractiveObject* pObject)
    {
        const int iKind = pObject->GetDesc().m_eObjectType;
        if (m_apTails[iKind])
            m_Next[m_apTails[iKind]] = pObject;
        else
            m_apHeads[iKind] = pObject;
        m_apTails[iKind] = pObject;
        ++m_uChanges;
    }
    // Counted unless the test walks the lists every time.
    uint64_t GetListChanges() const override { return m_bCounted ? m_uChanges : 0; }
    bool m_bCounted = true;
    CInteractiveObject* GetFirstObject(int32_t iKind) override { return iKind >= 0 && iKind < 12 ? m_apHeads[iKind] : nullptr; }
    CInteractiveObject* GetNextObject(const CInteractiveObject* pObject) const override
    {
        const auto it = m_Next.find(pObject);
        return it != m_Next.end() ? it->second : nullptr;
    }

private:
    CInteractiveObject* m_apHeads[12] = {};
    CInteractiveObject* m_apTails[12] = {};
    std::unordered_map<const CInteractiveObject*, CInteractiveObject*> m_Next;
    uint64_t m_uChanges = 1;
};

// Traces hit what the test says; the first player's view is there when the test gives one.
class CTestWorld : public IHitTestWorld
{
public:
    bool TraceRay(const OrvexVector3f&, const OrvexVector3f&, float fLength, bool bTerrain, bool bStaticMeshes, bool bWater,
                  SHitTestWorldHit& result) override
    {
        ++m_iTraces;
        m_bLastTerrain = bTerrain;
        m_bLastStatic = bStaticMeshes;
        m_bLastWater = bWater;
        m_fLastLength = fLength;
        if (!m_bHit || m_fDistance > fLength)
            return false;
        result.m_bWater = m_bWater;
        result.m_fDistance = m_fDistance;
        result.m_vPoint = m_vPoint;
        return true;
    }
    bool TraceObjects(const OrvexVector3f&, const OrvexVector3f&, float, uint32_t, float&) override { return false; }
    bool GetFirstPlayerView(OrvexVector3f& vPosition, OrvexMatrix3x3& mRotation, float& fFovX, float& fFovY) override
    {
        if (!m_bView)
            return false;
        vPosition = m_vViewPosition;
        mRotation = m_mViewRotation;
        fFovX = fFovY = 1.5707964f;
        return true;
    }

    bool m_bHit = false;
    bool m_bWater = false;
    float m_fDistance = 0.0f;
    OrvexVector3f m_vPoint;
    bool m_bView = false;
    OrvexVector3f m_vViewPosition;
    OrvexMatrix3x3 m_mViewRotation;
    int m_iTraces = 0;
    bool m_bLastTerrain = false;
    bool m_bLastStatic = false;
    bool m_bLastWater = false;
    float m_fLastLength = 0.0f;
};

// The sounds the weapons played, in order.
class CSoundRecord
{
public:
    CSoundRecord()
    {
        s_pCurrent = this;
        SetWeaponSoundListener(&CSoundRecord::Listen);
    }
    ~CSoundRecord()
    {
        SetWeaponSoundListener(nullptr);
        s_pCurrent = nullptr;
    }
    int CountOf(const std::string& sEvent) const
    {
        int iCount = 0;
        for (const std::string& each : m_vEvents)
            iCount += each == sEvent ? 1 : 0;
        return iCount;
    }
    std::vector<std::string> m_vEvents;

private:
    static void Listen(const char* szEvent, const OrvexVector3f*) { s_pCurrent->m_vEvents.push_back(szEvent); }
    static inline CSoundRecord* s_pCurrent = nullptr;
};

// The machine gun's tuning in every difficulty (restored to the defaults afterwards).
class CGunTuning
{
public:
    CGunTuning(float fSpeed = 1000.0f, float fLifeTime = 2.0f, float fDamage = 10.0f, float fFocus = 400.0f)
    {
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        {
            float* pValues = physics.m_afWeapons[0][d];
            pValues[CPhysicsData::WV_BULLET_SPEED] = fSpeed;
            pValues[CPhysicsData::WV_BULLET_TTL] = fLifeTime;
            pValues[CPhysicsData::WV_BALISTIC_DAMAGE] = fDamage;
            pValues[CPhysicsData::WV_FOCUS_DISTANCE] = fFocus;
            physics.m_aFireReduction[d].m_fFriendlyFire = 1.0f;
            physics.m_aFireReduction[d].m_fAIvsAI = 1.0f;
            physics.m_aPlayer[d].m_fMGDamageMultiplier = 1.0f;
        }
        physics.m_fMGTimeToLock = 3.0f;
        physics.m_fMGLockTime = 1.0f;
        physics.m_SphereCollision = {1.0f, 1.0f, 1.0f};
    }
    ~CGunTuning() { CGlobalData::GetInstance()->m_physicsData.SetDefaults(); }
};
} // namespace WeaponsTest
