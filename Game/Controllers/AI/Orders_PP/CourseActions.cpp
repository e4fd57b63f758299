/*
 * These actions each compute a stick and rudder position from the plane's present attitude and
 * write it to the cockpit, once per Execute call. A setter (Start, SetAltitude, SetAngle or
 * SetTarget) first fixes the goal, and Execute then measures the attitude against it afresh,
 * returning RESULT_RUNNING until the goal is met. The course and altitude actions share one path:
 * build a direction, measure it, add the levelling roll, shape and write. The bank action instead
 * closes an angle error with a damped gain, and the ground actions use only the rudder. The fake
 * steer action has no goal and copies the plane's turn rates into the controls.
 */
#include "Game/Controllers/AI/Orders_PP/CourseActions.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

namespace
{
constexpr float COURSE_PI = 3.14159265f;
constexpr float COURSE_TWO_PI = 2.0f * COURSE_PI;
constexpr float COURSE_THRESHOLD = 0.05f;
const OrvexVector3f WORLD_UP(0.0f, 0.0f, 1.0f);

void WriteShaped(ICockpit& cockpit, float fRoll, float fPitch, float fYaw)
{
    cockpit.SetSteering(OrvexVector2f(SteerShape(fRoll), SteerShape(fPitch)), SteerShape(fYaw));
}
} // namespace

float GetAISteeringFactor(int32_t iPlaneType)
{
    return CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iPlaneType)->m_AngularVelocity.m_fInertia;
}

// --- Keep direction ------------------------------------------------------------------------

CSteerAction_KeepDirection_PP::CSteerAction_KeepDirection_PP(ICockpit* pCockpit)
    : CSteerAction_KeepDirection(pCockpit, "KeepDirection_PP"), m_vDirection(0.0f, 0.0f, 0.0f)
{
}

void CSteerAction_KeepDirection_PP::Start(float fDuration)
{
    m_fTimeLeft = fDuration;
    m_fThreshold = COURSE_THRESHOLD;
    // Until this is set the direction is the zero vector, and Execute finishes on its first call
    // without steering.
    m_vDirection = GetAttitude(GetPlane()).m_vForward;
}

int32_t CSteerAction_KeepDirection_PP::Execute(float fDeltaTime)
{
    m_fTimeLeft -= fDeltaTime;
    if (m_vDirection.LengthSquared() == 0.0f)
        return RESULT_FINISHED;
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    const SDirectionMeasures m = MeasureDirection(attitude, m_vDirection);
    // The wanted roll is 0, so what reaches the stick comes from the levelling term alone.
    const float fRoll = ApplyLevelling(attitude, 0.0f, GetLevellingTerm(attitude));
    WriteShaped(*GetCockpit(), fRoll, -m.m_fUp, -m.m_fSide);
    return m.m_fSine < m_fThreshold ? RESULT_FINISHED : RESULT_RUNNING;
}

// --- Altitude ------------------------------------------------------------------------------

CSteerAction_SetAltitude_PP::CSteerAction_SetAltitude_PP(ICockpit* pCockpit)
    : CSteerAction_SetAltitude(pCockpit, "SetAltitude_PP"), m_vHeading(0.0f, 0.0f, 0.0f)
{
}

void CSteerAction_SetAltitude_PP::SetAltitude(float fAltitude)
{
    m_fLevelTolerance = 0.05f;
    m_fAltitudeTolerance = 0.1f;
    m_fAltitude = fAltitude;
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    // A vertical nose has x and y of 0 and so gives no course over the ground. The up axis is
    // horizontal then, and its negation supplies one.
    const bool bVertical = attitude.m_vForward.z == 1.0f || attitude.m_vForward.z == -1.0f;
    m_vHeading = bVertical ? -attitude.m_vUp : attitude.m_vForward;
}

int32_t CSteerAction_SetAltitude_PP::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    // The height error sets the slope, so the path flattens by itself near the goal. With a
    // heading of (1, 0), 100 units too low gives (10, 0, 10), a 45 degree climb, while 10 units
    // gives (10, 0, 1), under 6 degrees.
    const OrvexVector3f v(10.0f * m_vHeading.x, 10.0f * m_vHeading.y, 0.1f * (m_fAltitude - attitude.m_vPosition.z));
    if (v.LengthSquared() == 0.0f)
        return RESULT_FINISHED;
    const SDirectionMeasures m = MeasureDirection(attitude, v);
    const float fRoll = ApplyLevelling(attitude, -m.m_fUpZ * m.m_fSide, GetLevellingTerm(attitude));
    WriteShaped(*GetCockpit(), fRoll, -m.m_fUp, -m.m_fSide);
    // Both tests are needed: a plane climbing through the altitude passes the height test with its
    // nose still up.
    const bool bLevel = std::fabs(attitude.m_vForward.z) < m_fLevelTolerance;
    const bool bAtHeight = std::fabs(attitude.m_vPosition.z - m_fAltitude) < m_fAltitudeTolerance;
    return bLevel && bAtHeight ? RESULT_FINISHED : RESULT_RUNNING;
}

// --- Bank angle ----------------------------------------------------------------------------

CSteerAction_SetRotation_PP::CSteerAction_SetRotation_PP(ICockpit* pCockpit)
    : CSteerAction_SetRotation(pCockpit, "SetRotation_PP"), m_vSide(0.0f, 0.0f, 0.0f),
      m_fRateFactor(GetAISteeringFactor(GetPlane().GetPlaneType()))
{
}

// The angle is measured from the side vector towards world up. With a level nose, 90 degrees is
// wings level and -90 degrees is wings level but inverted. The negative half is stored against the
// opposite side, so -60 degrees becomes 120 with sign -1, and the stored angle stays within [0,
// pi].
void CSteerAction_SetRotation_PP::SetAngle(float fAngle)
{
    m_fAngleTolerance = COURSE_TWO_PI / 7200.0f;
    while (fAngle > COURSE_PI)
        fAngle -= COURSE_TWO_PI;
    while (fAngle < -COURSE_PI)
        fAngle += COURSE_TWO_PI;
    const OrvexVector3f vForward = GetAttitude(GetPlane()).m_vForward;
    if (fAngle < 0.0f)
    {
        m_fBankAngle = fAngle + COURSE_PI;
        m_vSide = WORLD_UP.Cross(vForward);
        m_iSideSign = -1;
    }
    else
    {
        m_fBankAngle = fAngle;
        m_vSide = vForward.Cross(WORLD_UP);
        m_iSideSign = 1;
    }
}

int32_t CSteerAction_SetRotation_PP::Execute(float /*fDeltaTime*/)
{
    CBasePlane& plane = GetPlane();
    const SPlaneAttitude attitude = GetAttitude(plane);
    const float a = std::acos(DirectionCosine(m_vSide, attitude.m_vUp));
    // acos cannot tell above from below, so the sign of up.z, turned by the side sign, says which
    // half of the circle the up axis is in.
    const float fSide = static_cast<float>(m_iSideSign) * attitude.m_vUp.z;
    float fError;
    if (fSide >= 0.0f)
        fError = a - m_fBankAngle;
    else
    {
        // In the wrong half the present angle counts as -a, and the error takes the shorter way
        // round. For a bank of 60 degrees, a = 30 gives -90, while a = 150 gives t = 210 and so
        // +150 instead of -210.
        const float t = m_fBankAngle + a;
        fError = t >= COURSE_PI ? COURSE_TWO_PI - t : -a - m_fBankAngle;
    }
    if (std::fabs(fError) < m_fAngleTolerance && fSide > 0.0f)
        return RESULT_FINISHED;
    // A record without a steering factor (reported at load) gets no damping.
    const float fDamping = m_fRateFactor > 0.0f ? 0.4f / m_fRateFactor : 0.0f;
    // The qualified name calls this class's own version, without virtual dispatch.
    const float fRollRate = plane.CBasePlane::CControlExtension::GetAngularVelocity().z;
    // Without damping the stick is at full deflection from an error of 0.2 radians. With a rate
    // factor of 2 the damping is 0.2, so an error of 0.1 at a rate of -0.3 gives 5 * (0.1 - 0.06)
    // = 0.2 instead of 0.5.
    const float fRoll = Clamp(5.0f * (fError + fDamping * fRollRate), -1.0f, 1.0f);
    GetCockpit()->SetSteering(OrvexVector2f(fRoll, 0.0f), 0.0f);
    return RESULT_RUNNING;
}

// --- On the ground -------------------------------------------------------------------------

CSteerAction_SetDirectionOnGround_PP::CSteerAction_SetDirectionOnGround_PP(ICockpit* pCockpit)
    : CSteerAction_SetDirection(pCockpit, "SetDirectionOnGround_PP"), m_vTarget(0.0f, 0.0f, 0.0f)
{
}

void CSteerAction_SetDirectionOnGround_PP::SetTarget(float x, float y, float /*z*/, float w, bool /*bLevel*/)
{
    m_fThreshold = COURSE_THRESHOLD;
    m_vTarget = OrvexVector3f(x, y, 0.0f);
    m_vTarget.w = w;
}

int32_t CSteerAction_SetDirectionOnGround_PP::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    // The target's z is 0, so d.z is minus the plane's height. It counts in the distance and
    // lowers ch: 3 units up with the target 4 ahead gives ch = 4 / 5 = 0.8.
    const OrvexVector3f d = m_vTarget - attitude.m_vPosition;
    const float fDistanceSquared = d.LengthSquared();
    if (fDistanceSquared == 0.0f)
        return RESULT_FINISHED;
    // The nose's horizontal part against d's horizontal part (d's z takes no part in the product).
    const OrvexVector3f vFlatForward(attitude.m_vForward.x, attitude.m_vForward.y, 0.0f);
    const float fLengths = d.Length() * vFlatForward.Length();
    const float ch = fLengths > 0.0f
                         ? Clamp((d.x * vFlatForward.x + d.y * vFlatForward.y) / fLengths, -1.0f, 1.0f)
                         : 0.0f;
    const float cs = DirectionCosine(d, attitude.m_vLateral);
    float w;
    // Almost straight behind, the sign of cs can flip from step to step, so a fixed side keeps the
    // turn going one way. Elsewhere behind, the rudder goes fully to the target's side; ahead, it
    // follows the sideways cosine.
    if (ch < -0.95f)
        w = 1.0f;
    else if (ch > 0.0f)
        w = -cs;
    else
        w = cs > 0.0f ? -1.0f : 1.0f;
    const float b = Clamp(40.0f * w, -1.0f, 1.0f);
    const float r = 1.0f - std::fabs(b);
    // Both curves lift small deflections, the far one more. With cs = 0.0125 ahead, b is -0.5 and
    // r is 0.5, giving -0.75 within 200 units and -0.9375 beyond. At b = 0 the bracket is 0, so
    // the sign does not matter.
    const float fRudder = fDistanceSquared < 40000.0f ? SignOf(b) * (1.0f - r * r) : SignOf(b) * (1.0f - r * r * r * r);
    GetCockpit()->SetSteering(OrvexVector2f(0.0f, 0.0f), fRudder);
    return RESULT_RUNNING;
}

CSteerAction_SetLandedDirection_PP::CSteerAction_SetLandedDirection_PP(ICockpit* pCockpit)
    : CSteerAction_SetDirection(pCockpit, "SetLandedDirection_PP"), m_vTarget(0.0f, 0.0f, 0.0f)
{
}

void CSteerAction_SetLandedDirection_PP::SetTarget(float x, float y, float z, float w, bool /*bLevel*/)
{
    m_vTarget = OrvexVector3f(x, y, z);
    m_vTarget.w = w;
}

int32_t CSteerAction_SetLandedDirection_PP::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    const OrvexVector3f d = m_vTarget - attitude.m_vPosition;
    if (d.LengthSquared() == 0.0f)
        return RESULT_FINISHED;
    // Only the cosine to the lateral axis counts here; the distance and the nose direction do not
    // change the rudder.
    GetCockpit()->SetSteering(OrvexVector2f(0.0f, 0.0f), SteerShape(-DirectionCosine(d, attitude.m_vLateral)));
    return RESULT_RUNNING;
}

int32_t CSteerAction_FakeSteer_PP::Execute(float /*fDeltaTime*/)
{
    const OrvexVector3f vShares = GetPlane().CBasePlane::CControlExtension::GetRelativeAngularVelocity();
    // The components run yaw, pitch, roll, while the stick takes roll first. A share of 0.004
    // gives 0.4, and from 0.01 up the input is full.
    const float fYaw = Clamp(100.0f * vShares.x, -1.0f, 1.0f);
    const float fPitch = Clamp(100.0f * vShares.y, -1.0f, 1.0f);
    const float fRoll = Clamp(100.0f * vShares.z, -1.0f, 1.0f);
    GetCockpit()->SetSteering(OrvexVector2f(fRoll, fPitch), fYaw);
    return RESULT_RUNNING;
}
