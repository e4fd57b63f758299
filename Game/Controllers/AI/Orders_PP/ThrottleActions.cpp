#include "Game/Controllers/AI/Orders_PP/ThrottleActions.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

namespace
{
constexpr float SPEED_TOLERANCE = 0.01f;

// One step of a speed action: when it may finish and the speed is within the tolerance of the
// target, the throttle is written back and the action is done; a standing plane gets full
// throttle (the throttle kept as it was); otherwise the ratio law moves the throttle.
int32_t StepTowardsSpeed(ICockpit& cockpit, const CActionSet& set, float fSpeed, float fTarget, float fTolerance,
                         bool bMayFinish, float& fThrottle)
{
    if (bMayFinish && std::fabs(fSpeed - fTarget) < fTolerance)
    {
        cockpit.SetThrottle(fThrottle);
        return CAction::RESULT_FINISHED;
    }
    if (fSpeed <= 0.0f)
    {
        cockpit.SetThrottle(1.0f);
        return CAction::RESULT_RUNNING;
    }
    fThrottle = UpdateThrottleByRatio(fThrottle, fSpeed, fTarget, set.IsSpeedViolationAllowed());
    cockpit.SetThrottle(fThrottle);
    return CAction::RESULT_RUNNING;
}
} // namespace

float UpdateThrottleByRatio(float fThrottle, float fSpeed, float fTarget, bool bViolationAllowed)
{
    if (fTarget > fSpeed)
        fThrottle += fTarget / fSpeed - 1.0f;
    else if (fSpeed > fTarget)
        fThrottle = fTarget > 0.0f ? fThrottle - (fSpeed / fTarget - 1.0f) : -1.0f;
    if (!std::isfinite(fThrottle))
        fThrottle = fThrottle > 0.0f ? 1.0f : -1.0f;
    if (!bViolationAllowed)
        fThrottle = fThrottle < -1.0f ? -1.0f : (fThrottle > 1.0f ? 1.0f : fThrottle);
    return fThrottle;
}

CThrottleAction_KeepSpeed_PP::CThrottleAction_KeepSpeed_PP(ICockpit* pCockpit, CActionSet* pSet)
    : CThrottleAction_KeepSpeed(pCockpit, "KeepSpeed_PP"), m_pSet(pSet)
{
}

void CThrottleAction_KeepSpeed_PP::Start(float fDuration)
{
    m_fTimeLeft = fDuration;
    m_fTolerance = SPEED_TOLERANCE;
    m_fTargetSpeed = GetPlane().GetPlaneSpeed();
    m_fThrottle = GetCockpit()->GetThrottle();
}

int32_t CThrottleAction_KeepSpeed_PP::Execute(float fDeltaTime)
{
    m_fTimeLeft -= fDeltaTime;
    return StepTowardsSpeed(*GetCockpit(), *m_pSet, GetPlane().GetPlaneSpeed(), m_fTargetSpeed, m_fTolerance,
                            m_fTimeLeft <= 0.0f, m_fThrottle);
}

CThrottleAction_ReachSpeed_PP::CThrottleAction_ReachSpeed_PP(ICockpit* pCockpit, CActionSet* pSet)
    : CThrottleAction_ReachSpeed(pCockpit, "ReachSpeed_PP"), m_pSet(pSet)
{
}

void CThrottleAction_ReachSpeed_PP::SetSpeed(float fSpeed)
{
    m_fTolerance = SPEED_TOLERANCE;
    m_fTargetSpeed = fSpeed;
    m_fThrottle = GetCockpit()->GetThrottle();
}

int32_t CThrottleAction_ReachSpeed_PP::Execute(float /*fDeltaTime*/)
{
    return StepTowardsSpeed(*GetCockpit(), *m_pSet, GetPlane().GetPlaneSpeed(), m_fTargetSpeed, m_fTolerance, true,
                            m_fThrottle);
}

CThrottleAction_FakeThrottle_PP::CThrottleAction_FakeThrottle_PP(ICockpit* pCockpit, CActionSet* pSet)
    : CThrottleAction_ReachSpeed(pCockpit, "FakeThrottle_PP"), m_pSet(pSet)
{
    const SBasePlaneConfig* pRecord =
        CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(GetPlane().GetPlaneType());
    m_fMinSpeed = pRecord->m_AIMotion.m_fEngineMinSpeed;
    m_fMaxSpeed = pRecord->m_AIMotion.m_fEngineMaxSpeed;
}

int32_t CThrottleAction_FakeThrottle_PP::Execute(float /*fDeltaTime*/)
{
    const float fSpan = m_fMaxSpeed - m_fMinSpeed;
    const float fSpeed = GetPlane().GetPlaneSpeed();
    // A record whose speeds give no span (reported when the game data is loaded) shows the
    // throttle by the side of the minimum the speed is on.
    const float fThrottle =
        fSpan > 0.0f ? (fSpeed - m_fMinSpeed) / fSpan * 2.0f - 1.0f : (fSpeed > m_fMinSpeed ? 1.0f : -1.0f);
    GetCockpit()->SetThrottle(fThrottle);
    return RESULT_RUNNING;
}
