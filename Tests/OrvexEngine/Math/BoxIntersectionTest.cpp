// The box tests the whole engine layer relies on: box overlap, ray against box and frustum
// against box.
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Frustum.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The box is closed: the cases below count a ray or box that only touches a face as meeting it.
const OrvexAabb3d kUnitBox(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 1, 1));

struct SRayCase
{
    const char* m_szName;
    OrvexVector3f m_vOrigin;
    OrvexVector3f m_vDirection;
    bool m_bHits;
};

class RayAgainstUnitBoxTest : public ::testing::TestWithParam<SRayCase>
{
};

TEST_P(RayAgainstUnitBoxTest, HitsOrMisses)
{
    const SRayCase& c = GetParam();
    EXPECT_EQ(kUnitBox.IntersectsRay(c.m_vOrigin, c.m_vDirection), c.m_bHits);
}

// Directions are not normalised, and many have zero components, where a slab test cannot simply
// divide. The edge pair shows the limit: from (0, -1) along (1, 1) the ray reaches x = 1 and y = 0
// together at t = 1, which is a hit. Starting at y = -1.01, it is still at y = -0.01 when it
// leaves the x range, which is a miss.
const SRayCase kRayCases[] = {
    {"TowardsTheBox", {-1, 0.5f, 0.5f}, {1, 0, 0}, true},
    {"AwayFromTheBox", {-1, 0.5f, 0.5f}, {-1, 0, 0}, false},
    {"StartingBeyondAndPointingAway", {2, 0.5f, 0.5f}, {1, 0, 0}, false},
    {"StartingBeyondAndPointingBack", {2, 0.5f, 0.5f}, {-1, 0, 0}, true},
    {"AlongTheFaceYEquals1", {-1, 1, 0.5f}, {1, 0, 0}, true},
    {"JustOutsideTheFaceYEquals1", {-1, 1.001f, 0.5f}, {1, 0, 0}, false},
    {"GrazingTheEdgeAtX1Y0", {0, -1, 0.5f}, {1, 1, 0}, true},
    {"PastTheEdgeAtX1Y0", {0, -1.01f, 0.5f}, {1, 1, 0}, false},
    {"DiagonalThroughTheCentre", {-1, -1, -1}, {1, 1, 1}, true},
    {"DiagonalMissingInYZ", {-1, -1, 3}, {1, 1, 0.1f}, false},
    {"NegativeDiagonalBack", {2, 2, 2}, {-1, -1, -1}, true},
    {"OnTheFaceX0PointingOut", {0, 0.5f, 0.5f}, {-1, 0, 0}, true},
    {"JustBeyondTheFaceX0PointingOut", {-0.001f, 0.5f, 0.5f}, {-1, 0, 0}, false},
    {"StraightDownOntoTheTop", {0.5f, 0.5f, 5}, {0, 0, -1}, true},
    {"StraightDownBesideTheBox", {1.5f, 0.5f, 5}, {0, 0, -1}, false},
    {"InsideAlongX", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true},
    {"InsideAgainstX", {0.5f, 0.5f, 0.5f}, {-1, 0, 0}, true},
    {"InsideAlongY", {0.5f, 0.5f, 0.5f}, {0, 1, 0}, true},
    {"InsideAgainstY", {0.5f, 0.5f, 0.5f}, {0, -1, 0}, true},
    {"InsideAlongZ", {0.5f, 0.5f, 0.5f}, {0, 0, 1}, true},
    {"InsideAgainstZ", {0.5f, 0.5f, 0.5f}, {0, 0, -1}, true},
    {"InsideSkew", {0.5f, 0.5f, 0.5f}, {-0.3f, 0.7f, -0.2f}, true},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(OrvexAabb3dTest, RayAgainstUnitBoxTest, ::testing::ValuesIn(kRayCases),
                         [](const ::testing::TestParamInfo<SRayCase>& info) { return std::string(info.param.m_szName); });

// Every sign class of the direction: a ray aimed at the box's centre from a point outside
// hits, the same ray aimed the other way misses.
TEST(OrvexAabb3dTest, RayTestHoldsForEverySignOfTheDirection)
{
    const OrvexVector3f vCentre(0.5f, 0.5f, 0.5f);
    for (int iSigns = 0; iSigns < 8; ++iSigns)
    {
        // Bits 0, 1 and 2 choose the signs of x, y and z, so iSigns = 5 gives (-1, 0.5, -0.25).
        // The three sizes differ so that the ray crosses each pair of faces over a different span.
        const OrvexVector3f vDirection((iSigns & 1) ? -1.0f : 1.0f, (iSigns & 2) ? -0.5f : 0.5f, (iSigns & 4) ? -0.25f : 0.25f);
        // Three steps back from the centre lies outside the box on all three axes: for iSigns = 0
        // the origin is (-2.5, -1, -0.25). The ray therefore reaches the centre at t = 3, and the
        // reversed ray moves away from the start.
        const OrvexVector3f vOrigin = vCentre - vDirection * 3.0f;
        EXPECT_TRUE(kUnitBox.IntersectsRay(vOrigin, vDirection)) << iSigns;
        EXPECT_FALSE(kUnitBox.IntersectsRay(vOrigin, -vDirection)) << iSigns;
        // Shifted sideways past the box, the ray misses it.
        const OrvexVector3f vAside = vOrigin + vDirection.Cross(OrvexVector3f(0, 0, 1)) * 3.0f;
        // The cross product with the z axis is perpendicular to the direction, so the shifted ray
        // runs parallel to the first. For iSigns = 0 it starts at (-1, -4, -0.25), and while x is
        // within 0 to 1, y only runs from -3.5 to -3.
        EXPECT_FALSE(kUnitBox.IntersectsRay(vAside, vDirection)) << iSigns;
    }
}

TEST(OrvexAabb3dTest, BoxesThatTouchOverlapAndEmptyBoxesOverlapNothing)
{
    const OrvexAabb3d face(OrvexVector3f(1, 0, 0), OrvexVector3f(2, 1, 1));
    const OrvexAabb3d apart(OrvexVector3f(1.001f, 0, 0), OrvexVector3f(2, 1, 1));
    const OrvexAabb3d inside(OrvexVector3f(0.2f, 0.2f, 0.2f), OrvexVector3f(0.4f, 0.4f, 0.4f));
    // Overlap includes shared faces: both boxes contain x = 1. Each pair is tested in both orders
    // because the result must not depend on which box is asked.
    EXPECT_TRUE(kUnitBox.Overlaps(face));
    EXPECT_TRUE(face.Overlaps(kUnitBox));
    EXPECT_FALSE(kUnitBox.Overlaps(apart));
    EXPECT_FALSE(apart.Overlaps(kUnitBox));
    EXPECT_TRUE(kUnitBox.Overlaps(inside));
    EXPECT_TRUE(inside.Overlaps(kUnitBox));
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        OrvexVector3f vShift(0, 0, 0);
        (&vShift.x)[iAxis] = 1.5f;
        // The moved box spans 1.5 to 2.5 on one axis and matches the unit box on the other two.
        // Only that axis can separate them, so a test that skipped it would report an overlap.
        const OrvexAabb3d shifted(kUnitBox.m_vMin + vShift, kUnitBox.m_vMax + vShift);
        EXPECT_FALSE(kUnitBox.Overlaps(shifted)) << iAxis;
        EXPECT_FALSE(shifted.Overlaps(kUnitBox)) << iAxis;
    }
    // An empty box has its minimum above its maximum, which is why it fails the overlap test even
    // against a box around the origin.
    EXPECT_FALSE(OrvexAabb3d().Overlaps(kUnitBox));
    EXPECT_FALSE(kUnitBox.Overlaps(OrvexAabb3d()));
}

TEST(OrvexAabb3dTest, AddingPointsGrowsTheEmptyBox)
{
    OrvexAabb3d box;
    // Since the empty box starts inverted, the first point sets both corners. The second then
    // lowers x and z of the minimum and raises y of the maximum, so the final corners mix
    // coordinates from both points.
    box.AddPoint(OrvexVector3f(1, -2, 3));
    box.AddPoint(OrvexVector3f(-1, 4, 2));
    EXPECT_EQ(box.m_vMin.x, -1.0f);
    EXPECT_EQ(box.m_vMin.y, -2.0f);
    EXPECT_EQ(box.m_vMin.z, 2.0f);
    EXPECT_EQ(box.m_vMax.x, 1.0f);
    EXPECT_EQ(box.m_vMax.y, 4.0f);
    EXPECT_EQ(box.m_vMax.z, 3.0f);
    // Growing the box must leave w at 1; it is not a fourth coordinate to minimise.
    EXPECT_EQ(box.m_vMin.w, 1.0f);
}

// The frustum of the planes x <= 1, -x <= 1 (|x| <= 1) and z <= 0.
OrvexFrustum SlabFrustum()
{
    OrvexFrustum frustum;
    // A point is inside a plane when a*x + b*y + c*z + d <= 0, so (1, 0, 0, -1) means x - 1 <= 0.
    // Flipping the signs would turn the slab inside out.
    frustum.AddPlane(1, 0, 0, -1);
    frustum.AddPlane(-1, 0, 0, -1);
    frustum.AddPlane(0, 0, 1, 0);
    return frustum;
}

TEST(OrvexFrustumTest, WithoutPlanesItHoldsEveryBox)
{
    // With no plane to reject it, a box passes however far away it is.
    EXPECT_TRUE(OrvexFrustum().IntersectsAabb(kUnitBox));
    EXPECT_TRUE(OrvexFrustum().IntersectsAabb(OrvexAabb3d(OrvexVector3f(1e30f, 1e30f, 1e30f), OrvexVector3f(2e30f, 2e30f, 2e30f))));
}

TEST(OrvexFrustumTest, ABoxOutsideOnePlaneIsOutside)
{
    const OrvexFrustum frustum = SlabFrustum();
    // No plane limits y, so a box at y = 5 to 6 is still inside.
    EXPECT_TRUE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(-0.5f, 5, -3), OrvexVector3f(0.5f, 6, -2))));
    // Crossing a plane still counts as inside.
    EXPECT_TRUE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(0.5f, 0, -1), OrvexVector3f(3, 1, 1))));
    // Touching the plane x = 1 from outside counts as inside.
    EXPECT_TRUE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(1, 0, -1), OrvexVector3f(3, 1, -0.5f))));
    // Each of these three boxes lies 0.01 beyond a different plane, in the order the planes were
    // added, and is within the other two. One failing plane is enough to reject a box.
    EXPECT_FALSE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(1.01f, 0, -1), OrvexVector3f(3, 1, -0.5f))));
    EXPECT_FALSE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(-3, 0, -1), OrvexVector3f(-1.01f, 1, -0.5f))));
    EXPECT_FALSE(frustum.IntersectsAabb(OrvexAabb3d(OrvexVector3f(0, 0, 0.01f), OrvexVector3f(0.5f, 1, 2))));
}

TEST(OrvexFrustumTest, ThePlaneCountLimitsWhatIsRead)
{
    OrvexFrustum frustum = SlabFrustum();
    const OrvexAabb3d above(OrvexVector3f(0, 0, 1), OrvexVector3f(0.5f, 1, 2));
    EXPECT_FALSE(frustum.IntersectsAabb(above));
    // The box above z = 0 breaks only the third plane. Lowering the count to 2 hides that plane
    // without erasing it, so the box passes.
    frustum.m_uPlaneCount = 2;
    EXPECT_TRUE(frustum.IntersectsAabb(above));
    // A count beyond the record reads the 32 planes only.
    frustum.m_uPlaneCount = 1000;
    // The third plane is in reach again and rejects the box.
    EXPECT_FALSE(frustum.IntersectsAabb(above));
}

TEST(OrvexFrustumTest, AddPlaneStopsAtThirtyTwo)
{
    OrvexFrustum frustum;
    for (uint32_t i = 0; i < OrvexFrustum::MAX_PLANES; ++i)
        EXPECT_TRUE(frustum.AddPlane(0, 0, 1, static_cast<float>(i)));
    // A full frustum refuses the plane by returning false, and the count stays at the maximum.
    EXPECT_FALSE(frustum.AddPlane(1, 0, 0, 0));
    EXPECT_EQ(frustum.m_uPlaneCount, OrvexFrustum::MAX_PLANES);
}
} // namespace
