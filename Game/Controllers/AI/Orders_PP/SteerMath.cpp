/*
 * Turns a plane's axes and a wanted direction into the bounded numbers that steering laws are
 * built from. An attitude taken from an entity feeds the direction measures and the levelling
 * term, while the shape functions bend such a value into a deflection. Nothing is kept between
 * calls, so each result depends on its arguments alone.
 */
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"

#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cmath>

namespace
{
constexpr float STEER_PI = 3.14159265f;
} // namespace

SPlaneAttitude GetAttitude(const CEntity3D& entity)
{
    const OrvexMatrix3x3& m = entity.GetGlobalOrientationMatrix();
    SPlaneAttitude attitude;
    attitude.m_vPosition = entity.GetGlobalPosition();
    attitude.m_vForward = m.GetColumn(0);
    attitude.m_vLateral = m.GetColumn(1);
    attitude.m_vUp = m.GetColumn(2);
    return attitude;
}

float Clamp(float v, float fMin, float fMax)
{
    return v < fMin ? fMin : (v > fMax ? fMax : v);
}

float SignOf(float v)
{
    return v >= 0.0f ? 1.0f : -1.0f;
}

float DirectionCosine(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fLengths = a.Length() * b.Length();
    // Written as a negated test so that a NaN length gives 0 as well.
    if (!(fLengths > 0.0f))
        return 0.0f;
    return Clamp(a.Dot(b) / fLengths, -1.0f, 1.0f);
}

float DirectionSine(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fLengths = a.Length() * b.Length();
    if (!(fLengths > 0.0f))
        return 0.0f;
    return Clamp(a.Cross(b).Length() / fLengths, 0.0f, 1.0f);
}

float SteerShape(float v)
{
    const float c = Clamp(v, -1.0f, 1.0f);
    const float r = 1.0f - std::fabs(c);
    // For v = -0.5, r is 0.5 and the result -(1 - 0.0625) = -0.9375, so half the input already
    // gives almost full output.
    return SignOf(c) * (1.0f - r * r * r * r);
}

float EaseShape(float v)
{
    const float c = Clamp(v, -1.0f, 1.0f);
    const float a = std::fabs(c);
    // Both halves give 0.5 at 0.5 with slope 2, so the curve joins smoothly.
    if (a < 0.5f)
        return SignOf(c) * 2.0f * a * a;
    const float r = 1.0f - a;
    return SignOf(c) * (1.0f - 2.0f * r * r);
}

float QuadraticShape(float v)
{
    const float c = Clamp(v, -1.0f, 1.0f);
    const float r = 1.0f - std::fabs(c);
    return SignOf(c) * (1.0f - r * r);
}

float FastSine(float x, bool bRefine)
{
    // One turn at most is taken off, so x must lie within 3 pi of 0; beyond that the parabola
    // leaves [-1, 1].
    if (x < -STEER_PI)
        x += 2.0f * STEER_PI;
    else if (x > STEER_PI)
        x -= 2.0f * STEER_PI;
    float y = 1.2732395f * x - 0.40528473f * x * std::fabs(x);
    // For x = pi / 6 the parabola gives 0.5556 and this step brings it to 0.5; 0 and 1 stay put.
    if (bRefine)
        y += 0.225f * (y * std::fabs(y) - y);
    return y;
}

SDirectionMeasures MeasureDirection(const SPlaneAttitude& attitude, const OrvexVector3f& vDirection)
{
    SDirectionMeasures measures;
    measures.m_fUp = DirectionCosine(vDirection, attitude.m_vUp);
    measures.m_fSide = DirectionCosine(vDirection, attitude.m_vLateral);
    measures.m_fForward = DirectionCosine(vDirection, attitude.m_vForward);
    measures.m_fSine = DirectionSine(vDirection, attitude.m_vForward);
    const float fUpLength = attitude.m_vUp.Length();
    measures.m_fUpZ = fUpLength > 0.0f ? attitude.m_vUp.z / fUpLength : 0.0f;
    return measures;
}

float GetTilt(const SPlaneAttitude& attitude)
{
    return DirectionSine(OrvexVector3f(0.0f, 0.0f, 1.0f), attitude.m_vUp);
}

float GetLevellingTerm(const SPlaneAttitude& attitude)
{
    const float fLateralZ = attitude.m_vLateral.z;
    const float fForwardZ = attitude.m_vForward.z;
    if (fLateralZ == 0.0f && attitude.m_vUp.z >= 0.0f)
        return 0.0f;
    // Inverted flight with level wings misses the exit above and lands here, so the plane still
    // gets a roll.
    if (attitude.m_vUp.z < 0.0f)
        return 1.0f - fForwardZ * fForwardZ;
    if (std::fabs(fLateralZ) < 0.1f)
        return 2.0f * std::fabs(fLateralZ);
    return (1.0f - fForwardZ * fForwardZ) * GetTilt(attitude);
}

float ApplyLevelling(const SPlaneAttitude& attitude, float fRoll, float fCorrection)
{
    return attitude.m_vLateral.z < 0.0f ? fRoll + fCorrection : fRoll - fCorrection;
}
