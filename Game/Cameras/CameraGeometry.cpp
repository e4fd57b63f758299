/*
 * Stateless vector and quaternion helpers with which cameras build, blend and jitter orientations.
 * Normalise and AxisAngle are the building blocks: Turn feeds a normalised axis through both, and
 * LookAt normalises a direction and its lateral before handing the entity a forward and an up. The
 * random helpers advance the generator by one draw per call.
 */
#include "Game/Cameras/CameraGeometry.h"

#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Win32/Rand.h"

#include <cmath>

namespace CameraGeometry
{
OrvexVector3f Normalise(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength > 0.0f ? OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength) : OrvexVector3f(v.x, v.y, v.z);
}

OrvexQuaternion EulerDegrees(float fYaw, float fPitch, float fRoll)
{
    // Quaternions take half angles, so the factor is pi / 360: a yaw of 90 degrees becomes pi / 4.
    const double dHalf = 3.14159265358979323846 / 360.0;
    const double cy = std::cos(fYaw * dHalf), sy = std::sin(fYaw * dHalf);
    const double cp = std::cos(fPitch * dHalf), sp = std::sin(fPitch * dHalf);
    const double cr = std::cos(fRoll * dHalf), sr = std::sin(fRoll * dHalf);
    OrvexQuaternion q;
    q.w = static_cast<float>(cy * cp * cr + sy * sp * sr);
    // The vector part is negated, which gives the conjugate of the usual yaw-pitch-roll product: a
    // yaw of 90 alone yields w 0.707 and z -0.707.
    q.x = -static_cast<float>(cy * cp * sr - sy * sp * cr);
    q.y = -static_cast<float>(cy * sp * cr + sy * cp * sr);
    q.z = -static_cast<float>(sy * cp * cr - cy * sp * sr);
    return q;
}

OrvexQuaternion AxisAngle(const OrvexVector3f& vAxis, float fAngle)
{
    const float fS = std::sin(fAngle * 0.5f);
    return OrvexQuaternion(vAxis.x * fS, vAxis.y * fS, vAxis.z * fS, std::cos(fAngle * 0.5f));
}

OrvexVector3f Turn(const OrvexVector3f& v, const OrvexVector3f& vAxis, float fAngle)
{
    return v.Transform(AxisAngle(Normalise(vAxis), fAngle).GetRotationMatrix());
}

OrvexQuaternion Slerp(const OrvexQuaternion& q1, const OrvexQuaternion& q2, float fT)
{
    float fCos = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    float fSign = 1.0f;
    // q and -q are the same orientation, so a negative dot product flips the second weight to take
    // the shorter arc.
    if (fCos < 0.0f)
    {
        fCos = -fCos;
        fSign = -1.0f;
    }
    float fA = 1.0f - fT;
    float fB = fT;
    // Nearly equal orientations keep the linear weights, because dividing by a sine close to 0
    // would blow up; the result is not normalised again.
    if (1.0f - fCos > 0.0001f)
    {
        const float fTheta = std::acos(fCos);
        const float fSin = std::sin(fTheta);
        fA = std::sin((1.0f - fT) * fTheta) / fSin;
        fB = std::sin(fT * fTheta) / fSin;
    }
    fB *= fSign;
    return OrvexQuaternion(q1.x * fA + q2.x * fB, q1.y * fA + q2.y * fB, q1.z * fA + q2.z * fB, q1.w * fA + q2.w * fB);
}

void LookAt(CEntity3D& entity, const OrvexVector3f& vDirection)
{
    const OrvexVector3f d = Normalise(vDirection);
    // A lateral without z keeps the horizon level: for d = (1, 0, 0) it is (0, 1, 0), and the up
    // becomes (0, 0, 1).
    const OrvexVector3f vLateral = Normalise(OrvexVector3f(-d.y, d.x, 0.0f));
    entity.SetGlobalOrientation(d, d.Cross(vLateral));
}

float RandomSpread(float fA)
{
    return RandomUnit() * 2.0f * fA - fA;
}

float RandomSign()
{
    return (MsvcRand() % 2) == 0 ? 1.0f : -1.0f;
}
} // namespace CameraGeometry
