/*
 * Tests one plane, object or paratrooper against the condition its goal waits for. Each Check
 * first fetches the target: a null one finishes the goal with its state unset, so it goes without
 * a call-back; otherwise the present values are read and the state is set when they match. No
 * result is carried from one check to the next, so a condition that already holds when the goal is
 * made fires at the first check.
 */
#include "Game/GoalManager/StateGoals.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Weapons/BaseTurret.h"

template <int32_t N>
CBasePlane* CPlaneStateGoal<N>::LivePlane()
{
    CBasePlane* pPlane = m_Plane.Get();
    if (!pPlane)
        SetFinished(true);
    return pPlane;
}

template <int32_t N>
void CPlaneStateGoal<N>::Check(float)
{
    if (CBasePlane* pPlane = LivePlane())
        if (pPlane->GetPlaneState().m_iState == m_iStateWanted)
            SetState(true);
}

template <>
const char* CPlaneStateGoal<EPS_LANDED>::GetClassName() const
{
    return "CPlaneStateGoal<1>";
}

template <>
const char* CPlaneStateGoal<EPS_CRASHED>::GetClassName() const
{
    return "CPlaneStateGoal<6>";
}

// The template's bodies are here and not in the header, so watching a further state needs its own
// GetClassName specialisation and an instantiation here, or the program does not link.
template class CPlaneStateGoal<EPS_LANDED>;
template class CPlaneStateGoal<EPS_CRASHED>;

void CLandedAndStopGoal::Check(float)
{
    // The speed must be strictly below the limit: a landed plane rolling at exactly 1.0 does not
    // fire yet.
    if (CBasePlane* pPlane = LivePlane())
        if (pPlane->GetPlaneState().m_iState == EPS_LANDED && pPlane->GetPlaneSpeed() < STOPPED_SPEED)
            SetState(true);
}

void CTakeOffGoal::Check(float)
{
    CBasePlane* pPlane = m_Plane.Get();
    if (!pPlane)
    {
        SetFinished(true);
        return;
    }
    const int32_t iState = pPlane->GetPlaneState().m_iState;
    if (iState == EPS_LANDED || iState == EPS_TAKINGOFF)
        return;
    const CPlaneControllerManager* pControllers = pPlane->GetControllerManager();
    // Without a controller manager or an AI pilot the plane's state alone decides.
    const CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
    if (pPilot && pPilot->IsTakingOff())
        return;
    SetState(true);
}

bool CHPGoal::GetHealthRatio(const CInteractiveObject& object, float& fRatio)
{
    const CInteractiveObject::SPhysicalState& parts = object.GetConstPhysicalState();
    const int iCount = parts.GetCount();
    if (iCount == 0)
        return false;
    if (object.GetDesc().m_eObjectType == EOT_PLANE)
    {
        // The weakest part is picked by health left, not by its share: critical parts at 30 of 60
        // and 40 of 200 give 30 / 60 = 0.5. Part 0 is the starting candidate whether it is
        // critical or not.
        const CPhysicalPartInfo* pWeakest = &parts[0];
        for (int i = 1; i < iCount; ++i)
            if (parts[i].m_bCritical && parts[i].m_fHealth < pWeakest->m_fHealth)
                pWeakest = &parts[i];
        if (!(pWeakest->m_fMaxHealth > 0.0f))
            return false;
        fRatio = pWeakest->m_fHealth / pWeakest->m_fMaxHealth;
        return true;
    }
    float fSum = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        // One dead critical part outweighs the sum. Without one, parts at 30 and 50 on a maximum
        // of 160 give 80 / 160 = 0.5.
        if (parts[i].m_bCritical && parts[i].m_fHealth <= 0.0f)
        {
            fRatio = 0.0f;
            return true;
        }
        fSum += parts[i].m_fHealth;
    }
    const float fMaximum = object.GetDesc().m_fMaxHitPoints;
    if (!(fMaximum > 0.0f))
        return false;
    fRatio = fSum / fMaximum;
    return true;
}

void CHPGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject)
    {
        SetFinished(true);
        return;
    }
    // Needed because a destroyed object can still have health left in its parts, which would keep
    // its ratio above 0.
    if (m_fThreshold == 0.0f && pObject->IsDestroyed())
    {
        SetState(true);
        return;
    }
    float fRatio = 0.0f;
    if (!GetHealthRatio(*pObject, fRatio))
    {
        // Without a ratio only a dead object has one of 0.
        if (!pObject->IsDestroyed())
            return;
        fRatio = 0.0f;
    }
    if (fRatio <= m_fThreshold)
        SetState(true);
}

CDestroyTurretsGoal::CDestroyTurretsGoal(CInteractiveObject* pObject) : m_Object(pObject)
{
    if (!pObject)
        return;
    const int32_t eType = pObject->GetDesc().m_eObjectType;
    CTurretsSetup* pSet = nullptr;
    if (eType == EOT_PLANE)
    {
        if (CBasePlane* pPlane = dynamic_cast<CBasePlane*>(pObject))
            pSet = pPlane->GetTurrets();
    }
    else if (eType == EOT_SHIP || eType == EOT_VEHICLE)
    {
        if (CBaseVehicle* pVehicle = dynamic_cast<CBaseVehicle*>(pObject))
            pSet = pVehicle->GetTurrets();
    }
    // This is the address of the object's own list, not a copy, so Check must make sure the object
    // still lives before it reads through it.
    m_pTurrets = pSet ? &pSet->GetTurrets() : nullptr;
}

void CDestroyTurretsGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject || pObject->IsDestroyed())
    {
        SetFinished(true);
        return;
    }
    if (!m_pTurrets)
        return; // an object with no turret set never has its turrets destroyed
    // Null entries count as destroyed, and an empty list falls through to the firing below.
    for (const CBaseTurret* pTurret : *m_pTurrets)
        if (pTurret && !pTurret->IsDestroyed())
            return;
    SetState(true);
}

bool CParatrooperLandedSuccessfullyGoal::Landed(bool& bOnTarget)
{
    const CParatrooper* pParatrooper = m_Paratrooper.Get();
    if (!pParatrooper)
    {
        SetFinished(true);
        return false;
    }
    // bOnTarget is written only when the answer is true, so callers must test the answer first.
    if (pParatrooper->GetState() != CParatrooper::STATE_LANDED)
        return false;
    bOnTarget = pParatrooper->IsLandedOnTarget();
    return true;
}

void CParatrooperLandedSuccessfullyGoal::Check(float)
{
    bool bOnTarget = false;
    if (Landed(bOnTarget) && bOnTarget)
        SetState(true);
}

void CParatrooperLandedFailedGoal::Check(float)
{
    bool bOnTarget = false;
    // Testing bOnTarget alone would fire in mid-air, since it is also false before the landing.
    if (Landed(bOnTarget) && !bOnTarget)
        SetState(true);
}
