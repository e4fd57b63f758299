/*
 * Turns a player's two input axes into the world point that the AI pilot's attack aims at. Axis
 * callbacks only store their values; the next update moves an aim offset kept in the
 * CAceModeHelper and writes the resulting point back there. The helper runs this update first and
 * then hands the point to the pilot. Updates reach the manual controller only after a type has
 * been set, which creates it, and control owner 1 has selected it.
 */
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"

#include <algorithm>
#include <cmath>

namespace
{
// The value limited in magnitude to the limit, keeping its sign (0 counts as positive).
float AceAimLimit(float fValue, float fLimit)
{
    return std::fabs(fValue) > fLimit ? (fValue < 0.0f ? -fLimit : fLimit) : fValue;
}
} // namespace

CAceModeManualController::CAceModeManualController(CAceModeHelper* pAceMode, int32_t iPlayer)
    : CAceModeController(pAceMode), CManualController(iPlayer)
{
    Bind(iPlayer);
}

CAceModeManualController::~CAceModeManualController() { Unbind(); }

void CAceModeManualController::Bind(int32_t iPlayer)
{
    CInputAdapter* pAdapter = CInputAdapter::IsCreated() ? CInputAdapter::GetInstance() : nullptr;
    // An early return leaves the bound player at -1, so a later SetPlayer with a valid index tries
    // again.
    if (!pAdapter || iPlayer < 0 || iPlayer >= CInputAdapter::PLAYERS)
        return;
    for (auto& signal : pAdapter->GetPlayer(iPlayer).m_aAxisSignals)
        signal.Bind(this, &CAceModeManualController::OnAxis);
    m_iBoundPlayer = iPlayer;
}

void CAceModeManualController::Unbind()
{
    CInputAdapter* pAdapter = CInputAdapter::IsCreated() ? CInputAdapter::GetInstance() : nullptr;
    if (pAdapter && m_iBoundPlayer >= 0)
        for (int32_t i = 0; i < CInputAdapter::AXIS_SIGNALS; ++i)
            pAdapter->RemoveAxisAnalogSignalListener(i, m_iBoundPlayer, this);
    m_iBoundPlayer = -1;
}

void CAceModeManualController::SetPlayer(int32_t iPlayer)
{
    m_iPlayerIndex = iPlayer;
    // The manager calls this straight after constructing a controller for the same player; the
    // check avoids a needless rebind.
    if (iPlayer == m_iBoundPlayer)
        return;
    Unbind();
    Bind(iPlayer);
}

// The value holds until the next signal, so a stick held still keeps moving the offset.
void CAceModeManualController::OnAxisSignal(int32_t iAxis, float fValue)
{
    if (iAxis == 0)
        m_fAxis0 = fValue;
    else if (iAxis == 1)
        m_fAxis1 = fValue;
}

void CAceModeManualController::Update(float fDeltaTime)
{
    CBasePlane* pPlane = m_pAceMode ? m_pAceMode->GetPlane() : nullptr;
    CInteractiveObject* pTarget = m_pAceMode ? m_pAceMode->GetTarget() : nullptr;
    if (!pPlane || !pTarget)
        return;
    const bool bPlaneTarget = pTarget->GetDesc().m_eObjectType == EOT_PLANE;
    // A plane is aimed at where the machine guns' bullets meet it, led a little further.
    OrvexVector3f vBase = pTarget->GetGlobalPosition();
    if (bPlaneTarget)
    {
        CBasePlane* pTargetPlane = static_cast<CBasePlane*>(pTarget);
        vBase = ComputeAimPointForWeapon(*pPlane, *pTargetPlane) +
                pTarget->GetGlobalDirection() * (pTargetPlane->GetPlaneSpeed() * LEAD_TIME);
    }
    const OrvexVector3f vForward = pPlane->GetGlobalDirection();
    const OrvexVector3f vUp = pPlane->GetGlobalUpDirection();
    // Up cross forward: up (0,0,1) and forward (1,0,0) give (0,1,0).
    const OrvexVector3f vSide(vUp.y * vForward.z - vUp.z * vForward.y, vUp.z * vForward.x - vUp.x * vForward.z,
                              vUp.x * vForward.y - vUp.y * vForward.x);
    // The player's position projected onto the plane through the base point across the line
    // of flight: how far the base point lies off that line.
    const OrvexVector3f vToBase = vBase - pPlane->GetGlobalPosition();
    const float fForward2 = vForward.LengthSquared();
    // Dividing by the squared length keeps the projection right for a forward vector that isn't
    // unit length.
    const float fAlong = fForward2 > 0.0f ? vToBase.Dot(vForward) / fForward2 : 0.0f;
    const float fLateral = std::sqrt((vToBase - vForward * fAlong).LengthSquared());
    // A ground target 100 away gives a reach of 10; one 200 away gives 20, cut to 15.
    float fReach = bPlaneTarget ? fLateral : GROUND_REACH_SHARE * std::sqrt(vToBase.LengthSquared());
    fReach = std::min(std::max(fReach, 0.0f), MAX_REACH);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fLimit = fReach * (pGlobalData ? pGlobalData->m_physicsData.GetAceModeAimingRangeMultiplier() : 1.0f);
    const float fSpeed = std::min(std::max(fLateral + SPEED_BASE, 0.0f), MAX_SPEED);
    OrvexVector3f& vAim = m_pAceMode->GetAimOffset();
    // The limit applies even with the stick centred, so a shrinking reach pulls the offset in.
    // With limit 10, offset 9.5, axis -1, speed 15 and 0.1 s, 11 becomes 10.
    vAim.x = AceAimLimit(vAim.x - m_fAxis0 * fSpeed * fDeltaTime, fLimit);
    vAim.y = AceAimLimit(vAim.y - m_fAxis1 * fSpeed * fDeltaTime, fLimit);
    OrvexVector3f vPoint = vBase + vSide * vAim.x + vUp * vAim.y;
    vPoint.w = vBase.w;
    m_pAceMode->GetKillOrderOffset() = vPoint;
}

void CAceModeControllerManager::Update(float fDeltaTime)
{
    if (m_pActive)
        m_pActive->Update(fDeltaTime);
}

void CAceModeControllerManager::SetControlOwner(int32_t iOwner)
{
    m_iControlOwner = iOwner;
    if (iOwner == 0 || iOwner == 3)
        m_pActive = nullptr;
    else if (iOwner == 1)
        m_pActive = m_pManual.get();
}

void CAceModeControllerManager::SetManualControllerType(int32_t iType)
{
    // The type starts as EMCT_NONE, so setting that first creates no controller.
    if (iType == m_iType)
        return;
    m_iType = iType;
    // Cleared first because it may point at the controller the reset destroys.
    m_pActive = nullptr;
    m_pManual.reset(new CAceModeManualController(m_pAceMode, m_iPlayer));
    // Selects the new controller again if the owner is 1; owner 2 leaves none active.
    SetControlOwner(m_iControlOwner);
    SetPlayer(m_iPlayer);
}

void CAceModeControllerManager::SetPlayer(int32_t iPlayer)
{
    m_iPlayer = iPlayer;
    if (m_pManual)
        m_pManual->SetPlayer(iPlayer);
}
