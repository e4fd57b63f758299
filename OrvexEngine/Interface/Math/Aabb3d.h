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

    // The boxes overlap unless one lies wholly beyond the other on some axis; boxes that only
    // touch (equal coordinates) overlap. An empty box overlaps nothing.
    bool Overlaps(const OrvexAabb3d& other) const
    {
        return !(m_vMin.x > other.m_vMax.x || m_vMin.y > other.m_vMax.y || m_vMin.z > other.m_vMax.z ||
                 other.m_vMin.x > m_vMax.x || other.m_vMin.y > m_vMax.y || other.m_vMin.z > m_vMax.z);
    }

    // Grows the box to hold the point: the minimum becomes the component-wise minimum, the
    // maximum the component-wise maximum (x, y, z; w kept).
    void AddPoint(const OrvexVector3f& v)
    {
        m_vMin = ComponentMin(m_vMin, v);
        m_vMax = ComponentMax(m_vMax, v);
    }

    // True when the ray vOrigin + t vDirection, t >= 0, meets the box (w of both is ignored).
    // A ray that only touches the boundary hits; a ray that starts inside hits in every
    // direction. A zero direction component counts as positive.
    bool IntersectsRay(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection) const;

    // Component-wise minimum and maximum of x, y and z; w is a's.
    static OrvexVector3f ComponentMin(const OrvexVector3f& a, const OrvexVector3f& b)
    {
        OrvexVector3f r = a;
        r.Set(b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z);
        return r;
    }
    static OrvexVector3f ComponentMax(const OrvexVector3f& a, const OrvexVector3f& b)
    {
        OrvexVector3f r = a;
        r.Set(b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z);
        return r;
    }

    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
};
