/*
 * Builds rotations from Euler angles and multiplies matrices, writing out the row-major elements
 * directly.
 */
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <cmath>

OrvexMatrix3x3 OrvexMatrix3x3::FromEulerDegrees(float fX, float fY, float fZ)
{
    const float fDegToRad = 3.14159265358979f / 180.0f;
    const float cx = std::cos(fX * fDegToRad), sx = std::sin(fX * fDegToRad);
    const float cy = std::cos(fY * fDegToRad), sy = std::sin(fY * fDegToRad);
    const float cz = std::cos(fZ * fDegToRad), sz = std::sin(fZ * fDegToRad);
    // With fZ = 90 and the others 0, cz is about 0 and sz 1, so column 0 is about (0, 1, 0):
    // forward turns from x to y.
    return OrvexMatrix3x3(cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx,
                          sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx,
                          -sy, cy * sx, cy * cx);
}

OrvexMatrix3x3 OrvexMatrix3x3::operator*(const OrvexMatrix3x3& m) const
{
    // The sums go into a separate matrix, so m may be this same object.
    OrvexMatrix3x3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m_f[3 * r + c] =
                m_f[3 * r] * m.m_f[c] + m_f[3 * r + 1] * m.m_f[3 + c] + m_f[3 * r + 2] * m.m_f[6 + c];
    return result;
}
