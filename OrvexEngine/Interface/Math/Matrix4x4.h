// A 4x4 transform as sixteen floats in the 3D engine's element order: row-major, element
// (r, c) is m_f[4r + c], the rotation in the upper-left 3x3 block and the translation in
// elements (0, 3), (1, 3) and (2, 3). Values go to and from the engine's matrix element by
// element without reordering. The default is the identity.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class OrvexMatrix4x4
{
public:
    OrvexMatrix4x4() { SetIdentity(); }
    // A rotation and a translation; the last row is (0, 0, 0, 1).
    OrvexMatrix4x4(const OrvexMatrix3x3& mRotation, const OrvexVector3f& vTranslation)
    {
        SetIdentity();
        SetRotation(mRotation);
        SetTranslation(vTranslation);
    }

    void SetIdentity()
    {
        for (int i = 0; i < 16; ++i)
            m_f[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    float& operator()(int iRow, int iColumn) { return m_f[4 * iRow + iColumn]; }
    float operator()(int iRow, int iColumn) const { return m_f[4 * iRow + iColumn]; }

    // The upper-left 3x3 block.
    OrvexMatrix3x3 GetRotation() const
    {
        return OrvexMatrix3x3(m_f[0], m_f[1], m_f[2], m_f[4], m_f[5], m_f[6], m_f[8], m_f[9], m_f[10]);
    }
    void SetRotation(const OrvexMatrix3x3& m)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_f[4 * r + c] = m(r, c);
    }

    // Elements (0, 3), (1, 3), (2, 3), with w = 1.
    OrvexVector3f GetTranslation() const { return OrvexVector3f(m_f[3], m_f[7], m_f[11]); }
    void SetTranslation(const OrvexVector3f& v)
    {
        m_f[3] = v.x;
        m_f[7] = v.y;
        m_f[11] = v.z;
    }

    // Element by element.
    bool operator==(const OrvexMatrix4x4& m) const
    {
        for (int i = 0; i < 16; ++i)
            if (m_f[i] != m.m_f[i])
                return false;
        return true;
    }
    bool operator!=(const OrvexMatrix4x4& m) const { return !(*this == m); }

    float m_f[16];
};
