// An axis-aligned box: the minimum corner, then the maximum corner. The default box is
// empty: its minimum is +FLT_MAX and its maximum -FLT_MAX on every axis, so growing it by
// the first point gives a box around that point.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cfloat>

class OrvexAabb3d
{
public:
    OrvexAabb3d() { SetEmpty(); }
    OrvexAabb3d(const OrvexVector3f& vMin, const OrvexVector3f& vMax) : m_vMin(vMin), m_vMax(vMax) {}

    // Minimum (+FLT_MAX, +FLT_MAX, +FLT_MAX, 1), maximum (-FLT_MAX, -FLT_MAX, -FLT_MAX, 1).
    void SetEmpty()
    {
        m_vMin = OrvexVector3f(FLT_MAX, FLT_MAX, FLT_MAX);
        m_vMax = OrvexVector3f(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    }

    // (min + max) / 2 with w = 1.
    OrvexVector3f GetCenter() const { return (m_vMin + m_vMax) * 0.5f; }

    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
};
