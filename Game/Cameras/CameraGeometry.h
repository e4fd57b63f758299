// Small pieces of geometry the game's cameras share: normalising that leaves a zero vector as
// it is, the quaternion of Euler angles in degrees as the 3D engine builds it (yaw about z,
// then pitch about y, then roll about x, in the object's own axes), turning a vector about an
// axis, the spherical blend of two orientations with linear weights near the ends, looking
// along a direction with a level horizon, and random spreads and signs from the game's
// generator. Main thread only (the generator's state is per thread).
#pragma once

#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CEntity3D;

namespace CameraGeometry
{
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = ORVEX_TWO_PI_SIX_FIGURES;
constexpr float RADIANS_TO_DEGREES = 360.0f / TWO_PI;

// v over its length; a vector without length stays as it is (w 1).
OrvexVector3f Normalise(const OrvexVector3f& v);
// Yaw about z, pitch about y, roll about x, degrees.
OrvexQuaternion EulerDegrees(float fYaw, float fPitch, float fRoll);
// The rotation by fAngle (radians) about the unit axis, as the cameras write it:
// (axis sin(a/2), cos(a/2)).
OrvexQuaternion AxisAngle(const OrvexVector3f& vAxis, float fAngle);
// v rotated about the axis through the origin by fAngle radians.
OrvexVector3f Turn(const OrvexVector3f& v, const OrvexVector3f& vAxis, float fAngle);
// From q1 (0) to q2 (1) the shorter way round; linear weights when 1 - |cos| <= 0.0001.
OrvexQuaternion Slerp(const OrvexQuaternion& q1, const OrvexQuaternion& q2, float fT);
// The entity looks along the direction: lateral (-y, x, 0) normalised, up direction x lateral.
void LookAt(CEntity3D& entity, const OrvexVector3f& vDirection);
// Uniform in -a .. a from one draw.
float RandomSpread(float fA);
// +1 for an even draw, -1 for an odd one.
float RandomSign();
} // namespace CameraGeometry
