// The throttle actions besides the plain set-throttle: hold the present speed for a time, reach a
// speed, and show the throttle that matches the speed of a plane moved along an enforced path.
// The speed actions move the throttle by the ratio of wanted to present speed once per step
// (whatever the frame time) and clamp it to [-1, 1] unless the pilot's action set allows speed
// violation.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"

class CActionSet;

// The ratio law: with v below the target t the throttle rises by t / v - 1, above it falls by
// v / t - 1; clamped to [-1, 1] unless bViolationAllowed. A target of 0 or less (the throttle law
// asks for it at full danger) cuts the throttle to -1 instead of dividing by it; a result that
// is not finite becomes -1 or +1 by its sign. v must be above 0.
float UpdateThrottleByRatio(float fThrottle, float fSpeed, float fTarget, bool bViolationAllowed);

class CThrottleAction_KeepSpeed_PP : public CThrottleAction_KeepSpeed
{
public:
    CThrottleAction_KeepSpeed_PP(ICockpit* pCockpit, CActionSet* pSet);
    // For the duration, then until the speed is back within 0.01 of the present speed; the
    // throttle starts from the cockpit's.
    void Start(float fDuration) override;
    int32_t Execute(float fDeltaTime) override;
    float GetTimeLeft() const { return m_fTimeLeft; }

private:
    CActionSet* m_pSet; // not owned
    float m_fTimeLeft = 0.0f;
    float m_fTolerance = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fThrottle = 0.0f;
};

class CThrottleAction_ReachSpeed_PP : public CThrottleAction_ReachSpeed
{
public:
    CThrottleAction_ReachSpeed_PP(ICockpit* pCockpit, CActionSet* pSet);
    // Tolerance 0.01; the throttle starts from the cockpit's.
    void SetSpeed(float fSpeed) override;
    int32_t Execute(float fDeltaTime) override;
    float GetTargetSpeed() const { return m_fTargetSpeed; }

private:
    CActionSet* m_pSet; // not owned
    float m_fTolerance = 0.0f;
    float m_fTargetSpeed = 0.0f;
    float m_fThrottle = 0.0f;
};

// -1 at the plane type's minimum speed, +1 at its maximum, unclamped; never finishes.
class CThrottleAction_FakeThrottle_PP : public CThrottleAction_ReachSpeed
{
public:
    CThrottleAction_FakeThrottle_PP(ICockpit* pCockpit, CActionSet* pSet);
    void SetSpeed(float /*fSpeed*/) override {}
    int32_t Execute(float fDeltaTime) override;
    CActionSet* GetActionSet() const { return m_pSet; }

private:
    CActionSet* m_pSet; // not owned
    float m_fMinSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
};
