/*
 * Steers an unbanked orientation with the stick and shows the plane as a banked copy of it.
 * SetOrientation lags the rates, turns a local quaternion by them, levels it, applies the ceiling
 * turn and stores it in the steered entity; only then is the bank added for the plane. SetPosition
 * relies on the velocity and speed that the base's Update has left for the frame.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerVirtualPlaneControl.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float VIRTUAL_CONTROL_PI = 3.1415927f;
constexpr float VIRTUAL_CONTROL_HALF_PI = 1.5707964f;

// Keeps a quotient that rounding pushed just past 1 inside the domain of acos, which would return
// NaN.
float VirtualControlClampUnit(float f) { return std::max(-1.0f, std::min(1.0f, f)); }
} // namespace

CPlayerVirtualPlaneControl::CPlayerVirtualPlaneControl(CBasePlane* pPlane) : CPlayerSimulationPlaneControl(pPlane) {}

void CPlayerVirtualPlaneControl::Activate()
{
    CPlayerSimulationPlaneControl::Activate();
    if (CVirtualPlane* pVirtual = m_pPlane->GetVirtualPlane())
        pVirtual->ResetToPlane();
}

float CPlayerVirtualPlaneControl::SetPosition(float fDeltaTime)
{
    MoveAlongVelocity(fDeltaTime);
    return m_fPlayerSpeed;
}

const OrvexVector3f* CPlayerVirtualPlaneControl::SetOrientation(float fDeltaTime)
{
    CEntity3D* pVirtual = GetSteeredEntity();
    UpdateRates(fDeltaTime);

    OrvexQuaternion q = pVirtual->GetGlobalOrientation();
    const OrvexVector3f vVirtualUp = pVirtual->GetGlobalUpDirection();
    const OrvexVector3f vVirtualLeft = pVirtual->GetGlobalSideDirection();
    const OrvexVector3f vPlaneUp = m_pPlane->GetGlobalUpDirection();
    q = q * AxisTurn(vVirtualUp, -m_vRates.z * fDeltaTime); // roll input turns the heading
    q = q * AxisTurn(vVirtualLeft, m_vRates.y * fDeltaTime);
    q = q * AxisTurn(vPlaneUp, m_vRates.x * fDeltaTime); // the rudder: about the plane's up axis
    AutoLevel(q, fDeltaTime);
    // Still the nose from before this frame's turns, as the entity is not written until the next
    // step but one.
    const OrvexVector3f vVirtualForward = pVirtual->GetGlobalDirection();
    q = CeilingTurn(q, vVirtualForward, fDeltaTime);
    pVirtual->SetGlobalOrientation(q);

    // The plane is banked by its own roll rate of the last frame.
    SAngularVelocityParams params;
    GetAngularVelocityParams(params);
    const float fBank = params.m_fMaxRollAngle * m_pPlane->GetRelativeAngularVelocity().z * VIRTUAL_CONTROL_HALF_PI;
    const OrvexVector3f vBankAxis = pVirtual->GetGlobalDirection();
    // Added after the virtual plane was stored, so that the bank does not pile up in it frame by
    // frame. The axis is the new nose, which a turn about itself leaves in place.
    q = q * AxisTurn(vBankAxis, fBank);
    m_pPlane->SetGlobalOrientation(q);
    return &m_vRates;
}

void CPlayerVirtualPlaneControl::ResetVirtual()
{
    ResetRates();
    if (CVirtualPlane* pVirtual = m_pPlane->GetVirtualPlane())
        pVirtual->ResetToPlane();
}

void CPlayerVirtualPlaneControl::AutoLevel(OrvexQuaternion& q, float fDeltaTime)
{
    const CEntity3D* pVirtual = GetSteeredEntity();
    const OrvexVector3f vLeft = pVirtual->GetGlobalSideDirection();
    const float c = VirtualControlClampUnit(vLeft.z / vLeft.Length());
    // A left axis with z 0.5 gives acos = pi/3, so f = -pi/6. Upside down the same z gives 7 pi/6,
    // wrapped below to -5 pi/6, the shorter way back to level.
    float f = std::acos(c) - VIRTUAL_CONTROL_HALF_PI; // the bank, 0 with level wings
    const OrvexVector3f vUp = pVirtual->GetGlobalUpDirection();
    if (vUp.z < 0.0f)
        f = VIRTUAL_CONTROL_PI - f;
    // Within -pi .. pi: f was in -pi/2 .. pi/2, and upside down in pi/2 .. 3 pi/2.
    if (f > VIRTUAL_CONTROL_PI)
        f -= 2.0f * VIRTUAL_CONTROL_PI;

    if (std::fabs(f) > NO_LEVEL_BANK && std::fabs(m_pPlane->GetSteering().y) > NO_LEVEL_STICK)
    {
        m_fLevellingTimer = 0.0f;
        return;
    }

    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    // A nose with z 0.5 gives o = 0.55 and leaves 45% of the levelling; from about 0.91 up nothing
    // is left.
    const float o = std::min(1.0f, std::fabs(VirtualControlClampUnit(vForward.z / vForward.Length())) * STEEP_NOSE_FACTOR);
    m_fLevellingTimer = m_fLevellingTimer < 1.0f ? m_fLevellingTimer + fDeltaTime : 1.0f;
    // The last step can overshoot: 0.99 + 0.03 is cut back to 1.
    m_fLevellingTimer = std::max(0.0f, std::min(1.0f, m_fLevellingTimer));

    const OrvexVector3f vVirtualForward = pVirtual->GetGlobalDirection();
    q = q * AxisTurn(vVirtualForward, -((1.0f - o) * m_fLevellingTimer * f * fDeltaTime));
}

CEntity3D* CPlayerVirtualPlaneControl::GetSteeredEntity() const
{
    if (CVirtualPlane* pVirtual = m_pPlane->GetVirtualPlane())
        return pVirtual;
    return m_pPlane;
}
