/*
 * Each action turns a target into roll, pitch and rudder inputs that swing the nose towards it.
 * The base Execute fixes the order: GetDirection gives the vector to steer along, ComputeInputs
 * applies the steering law to its measures, ShapeInputs shapes the result, and the cockpit gets
 * it. Most variants override one or two of these steps and inherit the zero-direction check and
 * the finish test, but the soft turn replaces Execute as a whole. SetTarget must come first, as it
 * supplies the target, the level flag and, except in the aerobatic variant, the threshold.
 */
#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float DIRECTION_PI = 3.14159265f;
constexpr float DIRECTION_TWO_PI = 2.0f * DIRECTION_PI;
// The nose cosine below which the target counts as behind.
constexpr float BEHIND_COSINE = -0.9f;

// The midpoint of two angles, the short way round.
float MidwayAngle(float a, float b)
{
    const float fDifference = std::fabs(a - b);
    // From half a turn apart, the short way runs through the wrap, so half the remaining gap is
    // added to the larger angle. For -3.0 and 3.0 the gap is 0.283 and the result about 3.14,
    // where a plain average would give 0, the opposite direction. The result can exceed pi.
    if (DIRECTION_TWO_PI - fDifference <= fDifference)
    {
        float fMid = std::max(a, b) + (DIRECTION_TWO_PI - fDifference) * 0.5f;
        if (fMid > DIRECTION_TWO_PI)
            fMid -= DIRECTION_TWO_PI;
        return fMid;
    }
    return (a + b) * 0.5f;
}
} // namespace

CDirectionSteerAction::CDirectionSteerAction(ICockpit* pCockpit, const char* szKind)
    : CSteerAction_SetDirection(pCockpit, szKind), m_vTarget(0.0f, 0.0f, 0.0f)
{
}

void CDirectionSteerAction::SetTarget(float x, float y, float z, float w, bool bLevel)
{
    m_fThreshold = TARGET_THRESHOLD;
    m_vTarget = OrvexVector3f(x, y, z);
    m_vTarget.w = w;
    m_bLevel = bLevel;
}

OrvexVector3f CDirectionSteerAction::GetDirection(const SPlaneAttitude& attitude) const
{
    return m_vTarget - attitude.m_vPosition;
}

int32_t CDirectionSteerAction::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    const OrvexVector3f vDirection = GetDirection(attitude);
    // A derived class can also end the action from GetDirection by returning the zero vector.
    if (vDirection.LengthSquared() == 0.0f)
        return RESULT_FINISHED;
    const SDirectionMeasures m = MeasureDirection(attitude, vDirection);
    const SSteerInputs inputs = ShapeInputs(ComputeInputs(attitude, m));
    GetCockpit()->SetSteering(OrvexVector2f(inputs.m_fRoll, inputs.m_fPitch), inputs.m_fYaw);
    // The step that finishes has already written its inputs. The sine is taken to whatever
    // GetDirection returned, which need not be the line to the target itself.
    return m.m_fSine < m_fThreshold ? RESULT_FINISHED : RESULT_RUNNING;
}

CDirectionSteerAction::SSteerInputs CDirectionSteerAction::ComputeInputs(const SPlaneAttitude& attitude,
                                                                         const SDirectionMeasures& m)
{
    SSteerInputs inputs;
    inputs.m_fYaw = -m.m_fSide;
    inputs.m_fPitch = -m.m_fUp;
    // Small errors are left to rudder and pitch, so the plane does not rock its wings close to the
    // aim. The up-z factor turns the bank round when it is negative and fades it out near 0.
    inputs.m_fRoll = m.m_fSine > BANK_SINE ? -m.m_fUpZ * m.m_fSide : 0.0f;
    if (m_bLevel)
        inputs.m_fRoll = ApplyLevelling(attitude, inputs.m_fRoll, GetLevellingTerm(attitude));
    return inputs;
}

CDirectionSteerAction::SSteerInputs CDirectionSteerAction::ShapeInputs(const SSteerInputs& raw) const
{
    SSteerInputs inputs;
    inputs.m_fRoll = SteerShape(raw.m_fRoll);
    inputs.m_fPitch = SteerShape(raw.m_fPitch);
    inputs.m_fYaw = SteerShape(raw.m_fYaw);
    return inputs;
}

// --- Members ------------------------------------------------------------------------------

CDirectionSteerAction::SSteerInputs CSteerAction_BomberSetDirection_PP::ComputeInputs(const SPlaneAttitude& attitude,
                                                                                      const SDirectionMeasures& m)
{
    SSteerInputs inputs;
    inputs.m_fYaw = -m.m_fSide;
    // Straight behind, the side and up cosines both approach 0 and the plain law would hardly
    // steer. Beyond about 154 degrees off the nose a full pitch input starts the turn instead.
    inputs.m_fPitch = m.m_fForward < BEHIND_COSINE ? -1.0f : -m.m_fUp;
    // The lateral factor eases the roll off as the bank builds up: at 30 degrees of bank with a
    // level nose, |lateral.z| is 0.5 and the roll is halved.
    inputs.m_fRoll =
        m.m_fSine > 0.5f ? -(1.0f - std::fabs(attitude.m_vLateral.z)) * m.m_fUpZ * m.m_fSide : 0.0f;
    if (m_bLevel)
        inputs.m_fRoll = ApplyLevelling(attitude, inputs.m_fRoll, 2.0f * GetLevellingTerm(attitude));
    return inputs;
}

CDirectionSteerAction::SSteerInputs CSteerAction_CircleTurn_PP::ComputeInputs(const SPlaneAttitude& attitude,
                                                                              const SDirectionMeasures& m)
{
    SSteerInputs inputs;
    inputs.m_fYaw = -m.m_fSide;
    inputs.m_fPitch = m.m_fForward < BEHIND_COSINE ? -1.0f : -m.m_fUp;
    inputs.m_fRoll = m.m_fSine > 0.0f ? -m.m_fUpZ * m.m_fSide : 0.0f;
    // Levelling at full strength would work against the bank that the turn needs, so only a small
    // part of it is kept.
    if (m_bLevel)
        inputs.m_fRoll = ApplyLevelling(attitude, inputs.m_fRoll, 0.09f * GetLevellingTerm(attitude));
    return inputs;
}

CDirectionSteerAction::SSteerInputs CSteerAction_SetSoftDirection_PP::ComputeInputs(const SPlaneAttitude& attitude,
                                                                                    const SDirectionMeasures& m)
{
    // This overrides the flag given to SetTarget and stays set, so IsLevelling returns true after
    // the first step.
    m_bLevel = true;
    SSteerInputs inputs;
    inputs.m_fYaw = Clamp(-0.3f * m.m_fSide, -0.1f, 0.1f);
    const float fPitch = m.m_fForward < BEHIND_COSINE ? -1.0f : -0.5f * m.m_fUp;
    // The -1 for a target behind ends up as -0.3 here. This limit, like those on yaw and roll,
    // applies before ShapeInputs, so the cockpit gets the shaped value of it.
    inputs.m_fPitch = Clamp(fPitch, -0.3f, 0.3f);
    const float fBank = -SignOf(m.m_fSide) * SteerShape(std::fabs(m.m_fSide)) * m.m_fUpZ * DIRECTION_PI * 0.5f;
    inputs.m_fRoll = Clamp(FastSine(fBank, false), -0.5f, 0.5f);
    // Levelling waits until the target is within about 37 degrees of the nose, and then gives way
    // to the bank: a roll of 0.5 halves it.
    if (m.m_fForward > 0.8f)
        inputs.m_fRoll = ApplyLevelling(attitude, inputs.m_fRoll,
                                        GetLevellingTerm(attitude) * (1.0f - std::fabs(inputs.m_fRoll)));
    return inputs;
}

CDirectionSteerAction::SSteerInputs CSteerAction_AceSetDirection_PP::ComputeInputs(const SPlaneAttitude& attitude,
                                                                                   const SDirectionMeasures& m)
{
    SSteerInputs inputs;
    inputs.m_fYaw = -m.m_fSide;
    inputs.m_fPitch = m.m_fForward < BEHIND_COSINE ? -1.0f : -m.m_fUp;
    bool bFullRoll = false;
    if (m.m_fSine > BANK_SINE)
    {
        // The factor runs from 2 when upright to 0 when inverted.
        inputs.m_fRoll = -m.m_fSide * (1.0f + m.m_fUpZ);
        // A positive pitch means a target below the wing plane. The plane then rolls harder to
        // bring it above and pushes less. Upright with a side of 0.2 and a pitch of 0.6, the roll
        // is -0.4 - 0.2 / 0.4 = -0.9 and the pitch drops to 0.3.
        if (inputs.m_fPitch > 0.0f)
        {
            // The target straight below along the up axis leaves no sideways measure: full roll.
            const float fOffAxis = 1.0f - std::fabs(inputs.m_fPitch);
            if (fOffAxis > 0.0f)
                inputs.m_fRoll -= m.m_fSide / fOffAxis;
            else
                bFullRoll = true;
            inputs.m_fPitch *= 0.5f;
        }
    }
    if (bFullRoll)
        inputs.m_fRoll = 1.0f;
    // The larger the sideways error, the weaker the levelling: a side cosine of 0.75 leaves a
    // quarter of it.
    if (m_bLevel)
        inputs.m_fRoll = ApplyLevelling(attitude, inputs.m_fRoll,
                                        GetLevellingTerm(attitude) * (1.0f - std::fabs(m.m_fSide)));
    return inputs;
}

CDirectionSteerAction::SSteerInputs CSteerAction_AceSetDirection_PP::ShapeInputs(const SSteerInputs& raw) const
{
    SSteerInputs inputs = CDirectionSteerAction::ShapeInputs(raw);
    // The raw roll is used again, so the easing replaces the base shaping instead of being applied
    // on top of it.
    inputs.m_fRoll = EaseShape(raw.m_fRoll);
    return inputs;
}

OrvexVector3f MidwayDirection(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fAzimuth = MidwayAngle(std::atan2(a.y, a.x), std::atan2(b.y, b.x));
    // The polar angle is read from z alone, which holds only for unit vectors. The clamp keeps a z
    // rounded slightly past 1 from making acos return NaN.
    const float fPolar = MidwayAngle(std::acos(Clamp(a.z, -1.0f, 1.0f)), std::acos(Clamp(b.z, -1.0f, 1.0f)));
    return SphericalToCartesian(fAzimuth, fPolar);
}

OrvexVector3f CSteerAction_SetDirection2_PP::GetDirection(const SPlaneAttitude& attitude) const
{
    OrvexVector3f vDirection = m_vTarget - attitude.m_vPosition;
    const float fLength = vDirection.Length();
    // Written as a negated test so that a NaN length is caught as well as 0. The zero vector makes
    // Execute finish.
    if (!(fLength > 0.0f))
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    vDirection *= 1.0f / fLength;
    // The midway direction is worked out afresh each step, so it moves ahead of the nose as the
    // plane turns. For a level target 120 degrees to the side of a level nose, the first aim is 60
    // degrees off.
    if (std::acos(DirectionCosine(vDirection, attitude.m_vForward)) > MAX_DIRECT_ANGLE)
        vDirection = MidwayDirection(vDirection, attitude.m_vForward);
    return vDirection;
}

int32_t CSteerAction_SoftTurn_PP::Execute(float /*fDeltaTime*/)
{
    const SPlaneAttitude attitude = GetAttitude(GetPlane());
    // Unlike the base Execute, this reports running when the target is at the plane's position.
    if ((m_vTarget - attitude.m_vPosition).LengthSquared() == 0.0f)
        return RESULT_RUNNING;
    const float fLateralZ = attitude.m_vLateral.z;
    const float fSide = SignOf(fLateralZ);
    const float fUpright = SignOf(attitude.m_vUp.z);
    // The turn goes to the side the plane already leans to, and passes from roll to pitch as the
    // bank steepens. With lateral.z = 0.5 and up.z = 0.866 the inputs are roll 0.75, pitch -0.25
    // and yaw 0.866; at 90 degrees of bank only pitch -1 is left.
    float fRoll = (1.0f - fLateralZ * fLateralZ) * fUpright * fSide;
    const float fPitch = -fLateralZ * fLateralZ;
    const float fYaw = attitude.m_vUp.z * fSide;
    if (m_bLevel)
    {
        const float fForwardZ = attitude.m_vForward.z;
        float fLevel = 1.0f - fForwardZ * fForwardZ;
        if (attitude.m_vUp.z >= 0.0f)
            fLevel *= GetTilt(attitude);
        // The fourth power makes levelling fade quickly as the nose leaves the horizon: a forward
        // z of 0.6 gives 0.64, which drops to about 0.17 even before any tilt factor.
        const float fLevel4 = fLevel * fLevel * fLevel * fLevel;
        fRoll = ApplyLevelling(attitude, fRoll, fLevel4);
    }
    GetCockpit()->SetSteering(OrvexVector2f(fRoll, fPitch), fYaw);
    return RESULT_RUNNING;
}

CSteerAction_SetDirection_AL::CSteerAction_SetDirection_AL(ICockpit* pCockpit, bool bNoRoll, bool bNoPitch,
                                                           bool bNoYaw, bool bRelative, float fThreshold)
    : CDirectionSteerAction(pCockpit, "SetDirection_AL"), m_bNoRoll(bNoRoll), m_bNoPitch(bNoPitch), m_bNoYaw(bNoYaw),
      m_bRelative(bRelative)
{
    m_fThreshold = fThreshold;
}

void CSteerAction_SetDirection_AL::SetTarget(float x, float y, float z, float w, bool bLevel)
{
    // The base SetTarget resets the threshold to TARGET_THRESHOLD, so the constructor's value is
    // saved and put back.
    const float fThreshold = m_fThreshold;
    CDirectionSteerAction::SetTarget(x, y, z, w, bLevel);
    m_fThreshold = fThreshold;
}

OrvexVector3f CSteerAction_SetDirection_AL::GetDirection(const SPlaneAttitude& attitude) const
{
    if (m_bRelative)
        return m_vTarget - attitude.m_vPosition;
    // The plane's position plays no part here, so the aim stays the same wherever it flies. A
    // target of (0, 0, 0) finishes the action.
    return OrvexVector3f(m_vTarget.x, m_vTarget.y, m_vTarget.z);
}

CDirectionSteerAction::SSteerInputs CSteerAction_SetDirection_AL::ShapeInputs(const SSteerInputs& raw) const
{
    SSteerInputs inputs = CDirectionSteerAction::ShapeInputs(raw);
    // Suppressing an input does not change the finish test, which still uses the full sine to the
    // direction.
    if (m_bNoRoll)
        inputs.m_fRoll = 0.0f;
    if (m_bNoPitch)
        inputs.m_fPitch = 0.0f;
    if (m_bNoYaw)
        inputs.m_fYaw = 0.0f;
    return inputs;
}
