// The 3D engine's 4x4 matrix: sixteen floats in row-major order, element (r, c) at index
// 4r + c, the rotation (with any scale) in the upper-left 3x3 block and the translation in
// elements (0, 3), (1, 3) and (2, 3). Placed static meshes and drawn meshes use it.
#pragma once

#include "Platform/Vision/VisMath.h"

class VisMatrix4x4_cl
{
public:
    VisMatrix4x4_cl() { SetIdentity(); }

    void SetIdentity()
    {
        for (int i = 0; i < 16; ++i)
            m_f[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    bool IsIdentity() const { return *this == VisMatrix4x4_cl(); }

    float& operator()(int iRow, int iColumn) { return m_f[4 * iRow + iColumn]; }
    float operator()(int iRow, int iColumn) const { return m_f[4 * iRow + iColumn]; }

    VisVector_cl GetTranslation() const { return VisVector_cl(m_f[3], m_f[7], m_f[11]); }
    void SetTranslation(const VisVector_cl& v)
    {
        m_f[3] = v.x;
        m_f[7] = v.y;
        m_f[11] = v.z;
    }
    // The matrix times the point (x, y, z, 1).
    VisVector_cl TransformPoint(const VisVector_cl& v) const
    {
        return VisVector_cl(m_f[0] * v.x + m_f[1] * v.y + m_f[2] * v.z + m_f[3],
                            m_f[4] * v.x + m_f[5] * v.y + m_f[6] * v.z + m_f[7],
                            m_f[8] * v.x + m_f[9] * v.y + m_f[10] * v.z + m_f[11]);
    }

    bool operator==(const VisMatrix4x4_cl& other) const
    {
        for (int i = 0; i < 16; ++i)
            if (m_f[i] != other.m_f[i])
                return false;
        return true;
    }
    bool operator!=(const VisMatrix4x4_cl& other) const { return !(*this == other); }

    float m_f[16];
};
