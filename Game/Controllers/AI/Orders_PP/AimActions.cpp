/*
 * Turns an aim point into roll, pitch and rudder inputs for a plane's cockpit. Each Execute
 * measures the direction to the point in the plane's own axes, shapes the errors into inputs,
 * keeps them in m_vLastSteering and m_fLastRudder, and sends them with SetSteering. The ordinary
 * action blends new inputs into the kept ones, while the ace action replaces them and may first
 * swap the direction for a pull-out or a climb. SetTarget has to supply the point first: without
 * one, both return finished and leave the cockpit's inputs untouched.
 */
#include "Game/Controllers/AI/Orders_PP/AimActions.h"

#include "Game/Controllers/AI/Orders_PP/CourseActions.h"
#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"

#include <algorithm>
#include <cmath>

namespace
{
// With the aim point straight below along the up axis (|cu| = 1) the sideways measure is 0 / 0:
// the roll becomes a full +1 in that step.
bool IsStraightBelow(float fPitch)
{
    // The negated test also catches NaN. Both +1 and -1 pass, so callers check the sign of the
    // pitch first.
    return !(1.0f - std::fabs(fPitch) > 0.0f);
}
} // namespace

CAimSteerAction::CAimSteerAction(ICockpit* pCockpit, const char* szKind)
    : CAction(pCockpit, szKind), m_vLastSteering(0.0f, 0.0f),
      m_fSteeringFactor(GetAISteeringFactor(GetPlane().GetPlaneType()))
{
}

float CAimSteerAction::GetAimLevellingTerm(const SPlaneAttitude& attitude)
{
    if (attitude.m_vUp.z < 0.0f)
    {
        // The fourth power keeps the term near 1 until the nose is steep: forward.z = 0.5 gives 1
        // - 0.0625 = 0.9375, and a vertical nose gives 0.
        const float fForwardZ2 = attitude.m_vForward.z * attitude.m_vForward.z;
        return 1.0f - fForwardZ2 * fForwardZ2;
    }
    return GetLevellingTerm(attitude);
}

int32_t CSteerAction_Aim_PP::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    if (!m_pAimPoint)
        return RESULT_FINISHED;
    const OrvexVector3f d = *m_pAimPoint - attitude.m_vPosition;
    // A zero vector has no direction to measure, so the step ends with the old inputs still in
    // place.
    if (d.LengthSquared() == 0.0f)
        return RESULT_FINISHED;
    // The cap keeps 1 - h from going negative in the blend below.
    const float h = std::min(m_fSteeringFactor, 1.0f);
    const SDirectionMeasures m = MeasureDirection(attitude, d);
    const float fYaw = -m.m_fSide;
    float fPitch = -m.m_fUp;
    float fRoll;
    if (fPitch > 0.0f && IsStraightBelow(m.m_fUp))
    {
        // A point below gets a fifth of the downward pitch, so the roll does most of the work of
        // bringing it round.
        fPitch *= 0.2f;
        fRoll = 1.0f;
    }
    else
    {
        float r = -m.m_fUpZ * m.m_fSide;
        if (fPitch > 0.0f)
        {
            fPitch *= 0.2f;
            // The divisor shrinks as the point nears straight below, which strengthens the bank:
            // |m_fUp| = 0.9 multiplies the yaw error by about 10. The branch above has already
            // taken the zero divisor.
            r += fYaw / (1.0f - std::fabs(m.m_fUp));
        }
        fRoll = QuadraticShape((r + fYaw) * m_fSteeringFactor);
    }
    if (m_bLevel)
        fRoll = ApplyLevelling(attitude, fRoll, GetAimLevellingTerm(attitude));
    fRoll = EaseShape(fRoll);
    const float fPitchInput = QuadraticShape(m_fSteeringFactor * fPitch);
    const float fYawInput = QuadraticShape(m_fSteeringFactor * fYaw);
    // With h = 0.3 and a steady roll of 1, the input goes 0, 0.3, 0.51 and so on. The blend runs
    // once per call and does not use the frame time.
    m_vLastSteering.x = m_vLastSteering.x * (1.0f - h) + fRoll * h;
    m_vLastSteering.y = m_vLastSteering.y * (1.0f - h) + fPitchInput * h;
    m_fLastRudder = m_fLastRudder * (1.0f - h) + fYawInput * h;
    GetCockpit()->SetSteering(m_vLastSteering, m_fLastRudder);
    return RESULT_RUNNING;
}

void CSteerAction_AceAim_PP::SetTargetObject(CInteractiveObject* pTarget)
{
    // A null target leaves the ground flag as the previous target set it.
    m_pTargetObject = pTarget;
    if (pTarget)
    {
        const int32_t iType = pTarget->GetDesc().m_eObjectType;
        m_bGroundTarget = iType != EOT_PLANE && iType != EOT_AIRVEHICLE;
    }
}

int32_t CSteerAction_AceAim_PP::ExecuteVirtual(const SPlaneAttitude& attitude, const OrvexVector3f& vAim)
{
    OrvexVector3f d = vAim - attitude.m_vPosition;
    const float fLength = d.Length();
    if (!(fLength > 0.0f))
        return RESULT_FINISHED;
    d *= 1.0f / fLength;
    CBasePlane& plane = GetPlane();
    // The axes the player's plane follows: its virtual plane's, or its own without one.
    SPlaneAttitude reference = attitude;
    if (const CVirtualPlane* pVirtual = plane.GetVirtualPlane())
        reference = GetAttitude(*pVirtual);
    // The factor 2 reaches full input at half deflection: a dot product of 0.25 gives -0.5, and
    // 0.5 gives -1.
    const float fSide = -2.0f * d.Dot(reference.m_vLateral);
    const int32_t iState = plane.GetPlaneState().m_iState;
    // While landing, landed or taking off, the sideways error goes to the rudder and the roll
    // stays 0; in the air it is the other way round.
    const bool bOnGround = iState == EPS_LANDING || iState == EPS_LANDED || iState == EPS_TAKINGOFF;
    const float fRoll = Clamp(bOnGround ? 0.0f : fSide, -1.0f, 1.0f);
    const float fYaw = bOnGround ? fSide : 0.0f;
    const float fPitch = Clamp(-2.0f * d.Dot(reference.m_vUp), -1.0f, 1.0f);
    m_vLastSteering = OrvexVector2f(fRoll, fPitch);
    m_fLastRudder = fYaw;
    GetCockpit()->SetSteering(m_vLastSteering, m_fLastRudder);
    return RESULT_FINISHED;
}

int32_t CSteerAction_AceAim_PP::Execute(float fDeltaTime)
{
    CBasePlane& plane = GetPlane();
    const SPlaneAttitude attitude = GetAttitude(plane);
    if (!m_pAimPoint)
        return RESULT_FINISHED;
    const CPlaneControllerManager* pManager = plane.GetControllerManager();
    const int32_t iMode = pManager ? pManager->GetManualControllerMode() : CControllerManager::EMCM_NONE;
    if (iMode == CControllerManager::EMCM_ARCADE || iMode == CControllerManager::EMCM_POINTER)
        return ExecuteVirtual(attitude, *m_pAimPoint);

    const float fSpeed = plane.GetPlaneSpeed();
    OrvexVector3f d = *m_pAimPoint - attitude.m_vPosition;
    const float fLength = d.Length();
    // At zero distance d stays zero. The pull-out or the climb may still replace it; otherwise the
    // length check further down ends the step.
    if (fLength > 0.0f)
        d *= 1.0f / fLength;
    if (fSpeed > fLength && m_bGroundTarget)
    {
        // Less than one second from a ground target: pull out towards a point ahead and above.
        OrvexVector3f vFlat(attitude.m_vForward.x, attitude.m_vForward.y, 0.0f);
        // With a vertical nose the flat part is zero and the pull-out points straight up.
        // Otherwise it climbs 10 for every 200 ahead, about 3 degrees.
        const float fFlat = vFlat.Length();
        if (fFlat > 0.0f)
            vFlat *= 1.0f / fFlat;
        const OrvexVector3f vOut = vFlat * 200.0f + OrvexVector3f(0.0f, 0.0f, 10.0f);
        d = vOut * (1.0f / vOut.Length());
    }
    if (fLength > 0.0f && DirectionCosine(d, attitude.m_vForward) < 0.0f)
        d = MidwayDirection(d, attitude.m_vForward);
    // Looks just under 1.4 seconds ahead: at speed 100 and a 0.05 s step, the tested point lies
    // 135 units in front.
    const OrvexVector3f vAhead = attitude.m_vPosition + attitude.m_vForward * (fSpeed * (1.4f - fDeltaTime));
    float fHeight = 0.0f;
    GetHeightAboveGround(vAhead, fHeight);
    if (fHeight < 0.0f)
    {
        d = OrvexVector3f(0.0f, 0.0f, 1.0f);
        // Rearmed at every step that still finds ground ahead, so the climb lasts half a second
        // beyond the last such step.
        m_fPullUpTime = PULL_UP_TIME;
    }
    if (m_fPullUpTime > 0.0f)
    {
        m_fPullUpTime -= fDeltaTime;
        d = OrvexVector3f(0.0f, 0.0f, 1.0f);
    }
    if (d.LengthSquared() == 0.0f)
        return RESULT_FINISHED;

    const SDirectionMeasures m = MeasureDirection(attitude, d);
    const float fCorrection = GetAimLevellingTerm(attitude);
    const float fAngle = std::acos(m.m_fForward);
    // fNear is 3 up to 0.06 rad of error and falls beyond it, so k rises with the error. With a
    // steering factor of 0.5, 0.06 rad gives k = 0.5 and 0.36 rad gives k = 3. A NaN angle also
    // takes the 3, the lowest gain.
    const float fNear = fAngle > 0.0f ? Clamp(0.18f / fAngle, 0.0f, 3.0f) : 3.0f;
    const float k = 3.0f - fNear + m_fSteeringFactor;
    float fYaw = -m.m_fSide;
    const float fPitch = -m.m_fUp;
    float r = -m.m_fUpZ * m.m_fSide;
    bool bFullRoll = false;
    // For a point well above, the yaw error is dropped from both the bank and the rudder; r keeps
    // its own sideways part, computed before this.
    if (fPitch > 0.0f)
    {
        if (IsStraightBelow(fPitch))
            bFullRoll = true;
        else
            r += fYaw / (1.0f - std::fabs(fPitch));
    }
    else if (fPitch < -0.5f)
        fYaw = 0.0f;
    float fRoll = bFullRoll ? 1.0f : Clamp((r + fYaw) * k, -1.0f, 1.0f);
    // This weakens small terms and strengthens large ones: 0.2 becomes 0.14, 0.5 stays 0.5 and 1
    // becomes 1.5.
    if (m_bLevel)
        fRoll = ApplyLevelling(attitude, fRoll, (fCorrection + 0.5f) * fCorrection);
    m_vLastSteering = OrvexVector2f(EaseShape(fRoll), QuadraticShape(k * fPitch));
    m_fLastRudder = 1.2f * QuadraticShape(k * fYaw);
    GetCockpit()->SetSteering(m_vLastSteering, m_fLastRudder);
    return RESULT_RUNNING;
}
