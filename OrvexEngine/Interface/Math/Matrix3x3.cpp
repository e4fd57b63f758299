#include "OrvexEngine/Interface/Math/Matrix3x3.h"

OrvexMatrix3x3 OrvexMatrix3x3::operator*(const OrvexMatrix3x3& m) const
{
    OrvexMatrix3x3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m_f[3 * r + c] =
                m_f[3 * r] * m.m_f[c] + m_f[3 * r + 1] * m.m_f[3 + c] + m_f[3 * r + 2] * m.m_f[6 + c];
    return result;
}
