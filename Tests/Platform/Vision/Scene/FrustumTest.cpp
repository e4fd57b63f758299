#include "Platform/Vision/Scene/VisFrustum.h"

#include <gtest/gtest.h>

namespace
{
// The largest signed distance of the point outside the frustum's planes (<= 0 inside).
float FrustumOutside(const VisFrustum_cl& frustum, float x, float y, float z)
{
    float fMost = -1e30f;
    for (uint32_t i = 0; i < frustum.m_iPlaneCount; ++i)
    {
        const VisFrustum_cl::Plane& p = frustum.m_Planes[i];
        const float f = p.a * x + p.b * y + p.c * z + p.d;
        fMost = f > fMost ? f : fMost;
    }
    return fMost;
}
} // namespace

TEST(CVisFrustumTest, ANearDistanceAddsANearPlaneAndTheFlagIsKept)
{
    // Looking along +x from (10, 0, 0), 90 degrees wide and high, far at 100.
    const VisVector_cl vPosition(10.0f, 0.0f, 0.0f);
    const VisMatrix3x3_cl mRotation;
    struct SCase
    {
        float m_fNear;
        bool m_bFlag;
        uint32_t m_uPlanes;
        float m_fAhead;
        bool m_bInside;
    };
    const SCase aCases[] = {
        {0.0f, false, 5u, 2.0f, true},    // no near plane: just ahead is inside
        {5.0f, true, 6u, 2.0f, false},    // nearer than the near plane
        {5.0f, true, 6u, 6.0f, true},
        {5.0f, false, 6u, 99.0f, true},
        {5.0f, false, 6u, 101.0f, false}, // beyond the far plane
    };
    for (const SCase& c : aCases)
    {
        VisFrustum_cl frustum;
        frustum.Set(vPosition, mRotation, 90.0f, 90.0f, c.m_fNear, 100.0f, c.m_bFlag);
        EXPECT_EQ(frustum.m_iPlaneCount, c.m_uPlanes) << "near " << c.m_fNear;
        EXPECT_EQ(frustum.m_byFlags[0], c.m_bFlag ? 1 : 0);
        EXPECT_EQ(FrustumOutside(frustum, 10.0f + c.m_fAhead, 0.0f, 0.0f) <= 0.0f, c.m_bInside)
            << "near " << c.m_fNear << ", point " << c.m_fAhead << " ahead";
    }
    VisFrustum_cl none;
    none.Set(vPosition, mRotation, 0.0f, 90.0f, 5.0f, 100.0f, false);
    EXPECT_EQ(none.m_iPlaneCount, 0u) << "a bad angle gives no planes, near plane neither";
}
