// The 3D engine's 3x3 matrix: nine floats in row-major order, element (r, c) at index 3r + c.
// Used for object rotations (which may carry a scale) and in scene archives.
#pragma once

#include "Platform/Vision/VisMath.h"

class VisMatrix3x3_cl
{
public:
    VisMatrix3x3_cl() : m_f{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    // The nine elements row by row.
    VisMatrix3x3_cl(float f00, float f01, float f02, float f10, float f11, float f12, float f20, float f21, float f22)
        : m_f{f00, f01, f02, f10, f11, f12, f20, f21, f22}
    {
    }

    void SetIdentity() { *this = VisMatrix3x3_cl(); }

    float& operator()(int iRow, int iColumn) { return m_f[3 * iRow + iColumn]; }
    float operator()(int iRow, int iColumn) const { return m_f[3 * iRow + iColumn]; }

    // Column 0, 1 or 2 as a vector.
    VisVector_cl GetColumn(int iColumn) const { return VisVector_cl(m_f[iColumn], m_f[3 + iColumn], m_f[6 + iColumn]); }

    bool operator==(const VisMatrix3x3_cl& other) const
    {
        for (int i = 0; i < 9; ++i)
            if (m_f[i] != other.m_f[i])
                return false;
        return true;
    }
    bool operator!=(const VisMatrix3x3_cl& other) const { return !(*this == other); }

    float m_f[9];
};
