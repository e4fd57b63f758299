/*
 * Fills the plane array in order and tests boxes against its used part, with one corner per plane
 * instead of all eight.
 */
#include "OrvexEngine/Interface/Math/Frustum.h"

#include "OrvexEngine/Interface/Math/Aabb3d.h"

bool OrvexFrustum::IntersectsAabb(const OrvexAabb3d& box) const
{
    const uint32_t uCount = m_uPlaneCount < MAX_PLANES ? m_uPlaneCount : MAX_PLANES;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const SPlane& plane = m_Planes[i];
        // The corner that makes a x + b y + c z smallest: the one deepest inside this plane.
        const float x = plane.a > 0.0f ? box.m_vMin.x : box.m_vMax.x;
        const float y = plane.b > 0.0f ? box.m_vMin.y : box.m_vMax.y;
        const float z = plane.c > 0.0f ? box.m_vMin.z : box.m_vMax.z;
        // For plane (1, 0, 0, -1), a box with x from 2 to 4 gives 2 - 1 = 1 and is rejected; from
        // 1 to 4 gives 0 and passes.
        if (plane.c * z + plane.b * y + plane.a * x + plane.d > 0.0f)
            return false;
    }
    return true;
}

bool OrvexFrustum::AddPlane(float a, float b, float c, float d)
{
    if (m_uPlaneCount >= MAX_PLANES)
        return false;
    m_Planes[m_uPlaneCount] = SPlane{a, b, c, d};
    ++m_uPlaneCount;
    return true;
}
