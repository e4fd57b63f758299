// A 3x3 rotation (or rotation and scale) as nine floats in row-major order: element
// (r, c) is m_f[3r + c]. A matrix describes a frame: its columns are the frame's axes in
// the parent frame, so a local vector v is carried into the parent frame as M v.
// Column 0 is forward (local x), column 1 the local y axis (the right direction is its
// negation), column 2 up (local z); forward x column 1 = up. The default is the identity.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class OrvexMatrix3x3
{
public:
    OrvexMatrix3x3() : m_f{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    // The nine elements row by row.
    OrvexMatrix3x3(float f00, float f01, float f02, float f10, float f11, float f12, float f20, float f21, float f22)
        : m_f{f00, f01, f02, f10, f11, f12, f20, f21, f22}
    {
    }
    // A matrix whose columns are the three vectors (their w is not used).
    static OrvexMatrix3x3 FromColumns(const OrvexVector3f& c0, const OrvexVector3f& c1, const OrvexVector3f& c2)
    {
        return OrvexMatrix3x3(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
    }

    // The engine's rotation of Euler angles in degrees about x, then y, then z (R = Rz Ry Rx).
    static OrvexMatrix3x3 FromEulerDegrees(float fX, float fY, float fZ);

    void SetIdentity() { *this = OrvexMatrix3x3(); }

    float& operator()(int iRow, int iColumn) { return m_f[3 * iRow + iColumn]; }
    float operator()(int iRow, int iColumn) const { return m_f[3 * iRow + iColumn]; }

    // The product this . m: element (r, c) = sum over k of this(r, k) m(k, c).
    OrvexMatrix3x3 operator*(const OrvexMatrix3x3& m) const;
    OrvexMatrix3x3 Multiply(const OrvexMatrix3x3& m) const { return *this * m; }

    // M v (w = 1); the same as v.Transform(M).
    OrvexVector3f operator*(const OrvexVector3f& v) const { return v.Transform(*this); }

    OrvexMatrix3x3 GetTransposed() const
    {
        return OrvexMatrix3x3(m_f[0], m_f[3], m_f[6], m_f[1], m_f[4], m_f[7], m_f[2], m_f[5], m_f[8]);
    }

    // Column 0, 1 or 2 as a vector with w = 1, signs unchanged.
    OrvexVector3f GetColumn(int iColumn) const { return OrvexVector3f(m_f[iColumn], m_f[3 + iColumn], m_f[6 + iColumn]); }
    // Sets column 0, 1 or 2 from x, y and z of the vector.
    void SetColumn(int iColumn, const OrvexVector3f& v)
    {
        m_f[iColumn] = v.x;
        m_f[3 + iColumn] = v.y;
        m_f[6 + iColumn] = v.z;
    }

    // Forward: column 0.
    OrvexVector3f GetDirection() const { return GetColumn(0); }
    // Right: column 1 negated.
    OrvexVector3f GetRightDirection() const { return OrvexVector3f(-m_f[1], -m_f[4], -m_f[7]); }
    // Up: column 2.
    OrvexVector3f GetUpDirection() const { return GetColumn(2); }

    float m_f[9];
};
