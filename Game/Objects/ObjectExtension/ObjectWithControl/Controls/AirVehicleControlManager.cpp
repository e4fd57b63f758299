/*
 * Moves an air vehicle through the control that belongs to its current state and works out the
 * fall of a destroyed one. A state change activates the new control, and the per-frame calls then
 * go to it, or do nothing when the state has none. The falling control fixes its rates once, on
 * activation, from the height above ground. Its SetPosition and SetOrientation share one
 * countdown, which only SetOrientation runs down, so both have to be called each frame.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/AirVehicleControlManager.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehicleControls.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

CVehicleFallingControl::SFallSetup CVehicleFallingControl::ComputeFall(float fHeight, float fRandom)
{
    SFallSetup setup;
    // Not a number (no ground found) counts as no height.
    setup.m_fHeight = fHeight > MIN_HEIGHT ? fHeight : MIN_HEIGHT;
    const float fHalf = 0.5f * setup.m_fHeight;
    // In this time the sink alone covers a quarter of the height. For 76.8 the half is 38.4, times
    // 0.41666666 is 16, so the time is 4 s, and 0.5 * 2.4 * 16 = 19.2.
    setup.m_fTime = std::max(MIN_TIME, std::sqrt(fHalf * 0.41666666f));
    const float e = 1.0f / setup.m_fTime;
    // Dividing by the time makes the whole pitch turn depend on height and random factor only: 3
    // to 5 times the arctangent, in radians. For height 76.8 and factor 0.5 the rate is 4 * 0.806
    // / 4, about 0.81 rad/s.
    setup.m_fPitchRate = (fRandom * 2.0f + 3.0f) * std::atan(40.0f / fHalf) * e;
    // Divided by the time twice, so a longer fall builds up speed more gently: at 4 s the drift
    // gains about 23.6 per second and the yaw rate about 0.59 rad/s per second.
    setup.m_fDriftAcceleration = e * 376.99112f * e;
    setup.m_fYawAcceleration = e * 9.424778f * e;
    return setup;
}

void CVehicleFallingControl::Activate()
{
    // All speeds go back to 0, so a control that is activated again starts its fall from rest.
    m_fVerticalSpeed = 0.0f;
    const SFallSetup setup =
        ComputeFall(GetHeightAboveGroundValue(m_pOwner->GetGlobalPosition()), RandomUnitByFactor());
    m_fHeight = setup.m_fHeight;
    m_fTimeLeft = setup.m_fTime;
    m_fPitchRate = setup.m_fPitchRate;
    m_fDriftAcceleration = setup.m_fDriftAcceleration;
    m_fDriftSpeed = 0.0f;
    m_fYawAcceleration = setup.m_fYawAcceleration;
    m_fYawRate = 0.0f;
}

float CVehicleFallingControl::SetPosition(float fDeltaTime)
{
    // Once the time is up the drift speed stays constant, while the sinking below goes on
    // accelerating.
    if (m_fTimeLeft > 0.0f)
        m_fDriftSpeed += m_fDriftAcceleration * fDeltaTime;
    m_fVerticalSpeed -= SINK_ACCELERATION * fDeltaTime;
    m_pOwner->IncPosition(-m_pOwner->GetGlobalDirection() * (m_fDriftSpeed * fDeltaTime) +
                          OrvexVector3f(0.0f, 0.0f, m_fVerticalSpeed * fDeltaTime));
    return 0.0f;
}

const OrvexVector3f* CVehicleFallingControl::SetOrientation(float fDeltaTime)
{
    // The yaw rate is in radians per second and 57.29578 turns it into degrees. The spin continues
    // at its last rate after the time has run out.
    RotateVehicleAboutVertical(m_pOwner, m_fYawRate * fDeltaTime * 57.29578f);
    if (m_fTimeLeft > 0.0f)
    {
        m_fTimeLeft -= fDeltaTime;
        // Read after the yaw turn, so the pitch goes about the side axis the vehicle has now. The
        // quaternion takes half the angle.
        const OrvexVector3f vAxis = m_pOwner->GetGlobalSideDirection();
        const float fHalfAngle = 0.5f * m_fPitchRate * fDeltaTime;
        const float fSin = std::sin(fHalfAngle);
        m_pOwner->Rotate(OrvexQuaternion(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fHalfAngle)));
        m_fYawRate += m_fYawAcceleration * fDeltaTime;
    }
    return &m_vAngularVelocity;
}

CAirVehicleControlManager::CAirVehicleControlManager(CBaseVehicle* pOwner) : m_pOwner(pOwner)
{
    // The remaining slots stay null: in those states the vehicle is neither moved nor turned from
    // here.
    m_apControls[SAirVehicleState::INTACT] = new CVehicleStandControl(pOwner, pOwner->GetGlobalPosition());
    m_apControls[SAirVehicleState::FALLING] = new CVehicleFallingControl(pOwner);
}

CAirVehicleControlManager::~CAirVehicleControlManager()
{
    for (IObjectControl*& pControl : m_apControls)
    {
        delete pControl;
        pControl = nullptr;
    }
}

IObjectControl* CAirVehicleControlManager::GetControl(int iState) const
{
    return iState >= 0 && iState < CONTROL_SLOTS ? m_apControls[iState] : nullptr;
}

CVehicleFallingControl* CAirVehicleControlManager::GetFallingControl() const
{
    return static_cast<CVehicleFallingControl*>(m_apControls[SAirVehicleState::FALLING]);
}

void CAirVehicleControlManager::OnStateChanged(const SAirVehicleState& state)
{
    m_iCurrentState = state.m_iCurrentState;
    m_iPreviousState = state.m_iPreviousState;
    // Activation does not depend on the previous state, so a repeated report of FALLING begins the
    // fall anew from the present height.
    if (IObjectControl* pControl = GetControl(m_iCurrentState))
        pControl->Activate();
}

void CAirVehicleControlManager::Update(float fDeltaTime)
{
    if (IObjectControl* pControl = GetControl(m_iCurrentState))
        pControl->Update(fDeltaTime);
}

float CAirVehicleControlManager::SetPosition(float fDeltaTime)
{
    IObjectControl* pControl = GetControl(m_iCurrentState);
    return pControl ? pControl->SetPosition(fDeltaTime) : 0.0f;
}

const OrvexVector3f* CAirVehicleControlManager::SetOrientation(float fDeltaTime)
{
    IObjectControl* pControl = GetControl(m_iCurrentState);
    return pControl ? pControl->SetOrientation(fDeltaTime) : &m_vAngularVelocity;
}
