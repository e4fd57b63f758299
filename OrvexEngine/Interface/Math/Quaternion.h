// An orientation as a quaternion x, y, z, w, w being the scalar part; the default is the
// identity (0, 0, 0, 1). Products are Hamilton products; conversions to and from
// OrvexMatrix3x3 follow that matrix's row-major, column-per-axis layout.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class OrvexQuaternion
{
public:
    OrvexQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    OrvexQuaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    void SetIdentity()
    {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        w = 1.0f;
    }

    // The Hamilton product this . q.
    OrvexQuaternion operator*(const OrvexQuaternion& q) const;

    // Negates x, y and z in place.
    void Conjugate()
    {
        x = -x;
        y = -y;
        z = -z;
    }

    // Scales all four components to unit length; a zero quaternion is left as it is.
    void Normalize();

    // The rotation matrix of this (unit) quaternion.
    OrvexMatrix3x3 GetRotationMatrix() const;
    // The quaternion of a rotation matrix, normalised; the exact inverse of
    // GetRotationMatrix up to the sign of the result.
    void SetFromMatrix(const OrvexMatrix3x3& m);

    // Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc, into
    // this; t is clamped to [0, 1] and the result is not normalised. q1 or q2 may be this.
    void Slerp(const OrvexQuaternion& q1, const OrvexQuaternion& q2, float t);

    // The rotation angle in [0, 2 pi], radians.
    float GetAngle() const;

    float x;
    float y;
    float z;
    float w;
};
