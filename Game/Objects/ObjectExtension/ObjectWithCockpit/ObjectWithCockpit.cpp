/*
 * Turns the inputs given to a plane's cockpit into the stored steering, rudder, throttle and
 * button values that the getters return. Steering takes one of several routes, chosen on each call
 * by who flies the plane and which control bits the AI pilot holds. The control factor scales most
 * input and locks the buttons when low, so UpdateControlFactor has to run each frame for a blend
 * to progress. Between Attach and Detach the plane's state event also releases the action buttons.
 */
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

namespace
{
float CockpitFrameTime()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data the time is 0, which leaves rate-limited and smoothed inputs where they
    // are.
    return pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f;
}

// value moved towards target by at most step (the step scaled by the factor); when the
// target is nearer than the step, the factor-scaled target.
float CockpitApproach(float fValue, float fTarget, float fStep, float fFactor)
{
    // With factor 1 and a frame of 0.02 s, INPUT_RATE gives a step of 0.2: from 0 towards 1 the
    // result is 0.2, while from 0.9 the target 1 is returned itself, so the value does not
    // overshoot.
    const float fDifference = fTarget - fValue;
    if (fStep > std::fabs(fDifference))
        return fFactor * fTarget;
    return fValue + (fDifference < 0.0f ? -1.0f : 1.0f) * fStep * fFactor;
}
} // namespace

CObjectWithCockpit::CObjectWithCockpit(CBasePlane* pPlane) : m_pPlane(pPlane)
{
    m_ControlFactor.SetCurve(PlaneBlendEaseInOut);
    // Duration 0 puts the factor at 1 at once, so inputs and buttons work before any blend is
    // started.
    m_ControlFactor.SetTarget(1.0f, 0.0f);
    if (const CGlobalData* pGlobalData = CGlobalData::GetInstance())
        m_fAceModeInertia = pGlobalData->m_physicsData.GetAceModeInertia();
}

CObjectWithCockpit::~CObjectWithCockpit() = default;

void CObjectWithCockpit::SetSteering(const OrvexVector2f& vSteering, float fRudder)
{
    const float fDeltaTime = CockpitFrameTime();
    const float fFactor = GetControlFactor();
    if (m_pPlane->GetDesc().m_iPlayer == 0)
    {
        m_fRudder = fFactor * fRudder;
        m_fSteeringX = fFactor * vSteering.x;
        m_fSteeringY = CockpitApproach(m_fSteeringY, vSteering.y, INPUT_RATE * fDeltaTime, fFactor);
        return;
    }
    const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
    // No manager counts as no AI bits. The branches further down that need bits set can therefore
    // use pControllers without a null test.
    const int32_t iAIBits = pControllers ? pControllers->GetAIControlBits() : 0;
    if (iAIBits != m_iLastAIControlBits)
    {
        // The arguments of this call are dropped, in both directions of the hand-over. Pitch and
        // roll change sign between turn rate and input, the rudder does not.
        const OrvexVector3f vShares = m_pPlane->GetRelativeAngularVelocity();
        m_fRudder = vShares.x;
        m_fSteeringY = -vShares.y;
        m_fSteeringX = -vShares.z;
        m_iLastAIControlBits = iAIBits;
    }
    else if (iAIBits == 0)
    {
        m_fSteeringX = fFactor * vSteering.x;
        m_fSteeringY = fFactor * vSteering.y;
        m_fRudder = fFactor * fRudder;
    }
    else if (pControllers->GetManualControllerMode() == CControllerManager::EMCM_SIMULATION)
    {
        m_fSteeringX = vSteering.x;
        m_fSteeringY = vSteering.y;
        m_fRudder = fRudder;
    }
    else
    {
        const float fInertia = iAIBits == 1 ? m_fAceModeInertia : SHARED_CONTROL_INERTIA;
        // The exponential makes the smoothing independent of the frame rate: at inertia 3 one
        // frame of 0.1 s closes about 26% of the gap, and two frames of 0.05 s close the same 26%
        // together.
        const float k = 1.0f - std::exp(-fDeltaTime * fInertia);
        m_fSteeringX += (vSteering.x - m_fSteeringX) * k;
        m_fSteeringY += (vSteering.y - m_fSteeringY) * k;
        m_fRudder += (fRudder - m_fRudder) * k;
    }
}

void CObjectWithCockpit::SetThrottle(float fThrottle)
{
    m_fThrottle = CockpitApproach(m_fThrottle, fThrottle, INPUT_RATE * CockpitFrameTime(), GetControlFactor());
}

void CObjectWithCockpit::SetButton(int32_t iButton, bool bPressed)
{
    // Releases are refused like presses, so a button held when the factor drops below the limit
    // stays as it was.
    if (GetControlFactor() < BUTTONS_MIN_CONTROL_FACTOR)
        return;
    if (iButton == CB_LANDING_GEAR && m_bLandingGearBlocked)
        return;
    m_abButtons[iButton] = bPressed;
}

bool CObjectWithCockpit::IsBoostRequested() const
{
    return m_bBoostAllowed && m_abButtons[CB_BOOST] && m_fThrottle >= -0.1f;
}

void CObjectWithCockpit::ReleaseActionButtons()
{
    for (int32_t iButton : {CB_PRIMARY_FIRE, CB_SECONDARY_FIRE, CB_PREVIOUS_WEAPON, CB_NEXT_WEAPON, CB_SECONDARY_AIM, CB_BOOST})
        SetButton(iButton, false);
}

void CObjectWithCockpit::ResetControls()
{
    m_fSteeringX = 0.0f;
    m_fSteeringY = 0.0f;
    m_fRudder = 0.0f;
    m_fThrottle = 0.0f;
    ReleaseActionButtons();
}

void CObjectWithCockpit::SetControlFactor(float fValue, float fDuration)
{
    m_ControlFactor.SetTarget(fValue, fDuration);
}

void CObjectWithCockpit::UpdateControlFactor(float fDeltaTime)
{
    m_ControlFactor.Update(fDeltaTime);
}

void CObjectWithCockpit::Attach()
{
    // Before this call, and again after Detach, the plane's state changes release nothing here.
    m_pPlane->GetPlaneStateEvent().Add(this, &CObjectWithCockpit::OnCockpitPlaneState);
}

void CObjectWithCockpit::Detach()
{
    m_pPlane->GetPlaneStateEvent().Remove(this, &CObjectWithCockpit::OnCockpitPlaneState);
}

void CObjectWithCockpit::OnCockpitPlaneState(const SPlaneState& state)
{
    // Steering, rudder and throttle keep their values; ResetControls is the call that clears those
    // as well.
    if (state.m_iState == EPS_FALLING || state.m_iState == EPS_CRASHING || state.m_iState == EPS_CRASHED)
        ReleaseActionButtons();
}
