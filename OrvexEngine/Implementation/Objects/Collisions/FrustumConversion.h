// The engine layer's frustum record from the 3D engine's: the planes, the count and the words
// after them, field by field.
#pragma once

#include "OrvexEngine/Interface/Math/Frustum.h"
#include "Platform/Vision/Scene/VisFrustum.h"

inline OrvexFrustum OrvexFrustumFromEngine(const VisFrustum_cl& engineFrustum)
{
    static_assert(OrvexFrustum::MAX_PLANES == VisFrustum_cl::MAX_PLANES, "both records hold the same planes");
    OrvexFrustum frustum;
    const uint32_t uCount = engineFrustum.m_iPlaneCount < VisFrustum_cl::MAX_PLANES ? engineFrustum.m_iPlaneCount : VisFrustum_cl::MAX_PLANES;
    for (uint32_t i = 0; i < VisFrustum_cl::MAX_PLANES; ++i)
    {
        const VisFrustum_cl::Plane& plane = engineFrustum.m_Planes[i];
        frustum.m_Planes[i] = OrvexFrustum::SPlane{plane.a, plane.b, plane.c, plane.d};
    }
    frustum.m_uPlaneCount = uCount;
    for (int i = 0; i < 5; ++i)
        frustum.m_uExtraWords[i] = engineFrustum.m_iExtraWords[i];
    frustum.m_byFlags[0] = engineFrustum.m_byFlags[0];
    frustum.m_byFlags[1] = engineFrustum.m_byFlags[1];
    return frustum;
}
