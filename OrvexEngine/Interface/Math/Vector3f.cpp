/*
 * Multiplies a matrix by a column vector, reading its nine floats as three consecutive rows.
 */
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

OrvexVector3f OrvexVector3f::Transform(const OrvexMatrix3x3& m) const
{
    const float* f = m.m_f;
    return OrvexVector3f(f[0] * x + f[1] * y + f[2] * z, f[3] * x + f[4] * y + f[5] * z, f[6] * x + f[7] * y + f[8] * z);
}
