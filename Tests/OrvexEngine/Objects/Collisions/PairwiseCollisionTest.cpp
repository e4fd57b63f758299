// The pairwise test of two bounding volumes for every pair of kinds: touching, apart and
// contained pairs, the degenerate ones (zero sizes, flat and line triangles, parallel edges,
// triangles in one plane), and the pairs that are not supported.
#include "OrvexEngine/Interface/Objects/Collisions/ConvexSat.h"
#include "OrvexEngine/Interface/Objects/Collisions/OrvexCollision.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace CollisionTest;

namespace
{
// A table drives most of the checks: each row makes two volumes, and one parameterized test asks
// the dispatcher about them and compares both the answer and whether anything was reported. Two
// helpers place shapes that just the product of two edges can separate, the axis most easily lost
// from a separating axis test. The tests after the table compare the direct functions with the
// dispatcher in swapped order, check the report texts, and check the axes and projections of the
// shape adapters with worked numbers. Touching boxes and triangles collide, while touching spheres
// do not.
const float kPairwisePi = 3.14159265f;

// A unit cube [-0.5, 0.5]^3 turned so that one of its edges runs along (1, -1, 1) and points
// at the edge x = y = 1 of the box [-1, 1]^3, at distance fGap along (1, 1, 0): apart only
// along the product of the two edges when fGap > 0.
OrvexObb3d EdgeFacingCube(float fGap)
{
    // The cube is built around its edge: first the edge direction e and the gap direction w, then
    // two face axes at 45 degrees to w, and last the centre that puts the edge where it is wanted.
    const float fRoot2 = std::sqrt(2.0f);
    const OrvexVector3f e = V(1, -1, 1) * (1.0f / std::sqrt(3.0f));
    // This is the direction of (0, 0, 1) x (1, -1, 1) = (1, 1, 0), the product of the box's
    // upright edge and the cube's edge, and so the one axis that shows the gap.
    const OrvexVector3f w = V(1, 1, 0) * (1.0f / fRoot2);
    const OrvexVector3f p = -w;
    // p points from the cube back to the box, and q completes a frame with e and p.
    OrvexVector3f q = e.Cross(p);
    q /= q.Length();
    // Turning the face axes 45 degrees away from p makes an edge of the cube point at the box.
    // With p itself as a face axis, a face normal would already separate the pair.
    const OrvexVector3f y = (p + q) * (1.0f / fRoot2);
    const OrvexVector3f z = (p - q) * (1.0f / fRoot2);
    // The edge at local (t, +0.5, +0.5) in y and z sits at the centre + 0.5 (y + z).
    const OrvexVector3f vEdgeMiddle = V(1, 1, 0) + w * fGap;
    // Since y + z = p times the root of 2, half of it reaches 0.7071 towards the box, and the
    // centre is set back by that much. For a gap of 0.1 the centre lies 0.8071 from the box's edge
    // along w.
    const OrvexVector3f vCentre = vEdgeMiddle + w * (0.5f * fRoot2);
    // Columns forward, y axis, up: forward x y axis = up for a right-handed frame.
    OrvexMatrix3x3 m = OrvexMatrix3x3::FromColumns(e, y, z);
    // With q = e x p the product y x z is -e, so the triple product is -1 and the swap is taken.
    // It changes nothing but the handedness: the cube has equal sides, and the facing edge depends
    // on y + z alone.
    if (e.Cross(y).Dot(z) < 0.0f)
        m = OrvexMatrix3x3::FromColumns(e, z, y);
    return ObbBox(V(0.5f, 0.5f, 0.5f), vCentre, m);
}

// A triangle with a long edge along (1, -1, 1) at distance fGap from the edge x = y = 1 of the
// box [-1, 1]^3 along (1, 1, 0), its plane leaning away from that direction: apart only along
// the product of the box's up edge and that long edge when fGap > 0.
CollisionTest::TVolume EdgeFacingTriangle(float fGap)
{
    // e and w are perpendicular, so q is a unit vector without being normalized.
    const OrvexVector3f e = V(1, -1, 1) * (1.0f / std::sqrt(3.0f));
    const OrvexVector3f w = V(1, 1, 0) * (1.0f / std::sqrt(2.0f));
    const OrvexVector3f q = e.Cross(w);
    // f is a unit vector 60 degrees from w. Without its part along w the triangle's own normal
    // would be w, and the normal would separate the pair before any edge product was needed.
    const OrvexVector3f f = w * 0.5f + q * 0.8660254f;
    const OrvexVector3f vMiddle = V(1, 1, 0) + w * fGap;
    // The third vertex lies 1 further along w than the long edge, so that edge is the nearest
    // part. On w the box ends at 1.4142 and, for a gap of 0.1, the triangle starts at 1.5142. The
    // long edge runs 3 each way from its middle, past the cube's top and bottom.
    return Triangle(vMiddle - e * 3.0f, vMiddle + e * 3.0f, vMiddle + f * 2.0f);
}

// Its half size of 1 gives the table its round numbers: faces at 1, and edges at 1.4142 from the
// centre along a diagonal such as (1, 1, 0).
const OrvexAabb3d kCube = Box(-1, -1, -1, 1, 1, 1);

// A row keeps functions that make the volumes, not the volumes, because the table's rows are
// copied into the test generator and a unique_ptr cannot be copied. Each run of the test then owns
// a fresh pair.
struct SPairCase
{
    const char* m_szName;
    std::function<TVolume()> m_MakeA;
    std::function<TVolume()> m_MakeB;
    bool m_bCollide;
    bool m_bReported;  // the pair is not supported (or a kind is unknown) and is reported
};

// The row's name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
std::string CaseName(const ::testing::TestParamInfo<SPairCase>& info) { return info.param.m_szName; }

class PairwiseCollisionTest : public ::testing::TestWithParam<SPairCase>
{
};

// The volumes are passed in the row's order. A pair that should also hold the other way round
// needs a second row, since the dispatcher chooses its test by the first volume's kind.
TEST_P(PairwiseCollisionTest, DecidesThePair)
{
    const SPairCase& c = GetParam();
    // The capture starts before the makers run, so a report made while building a volume would
    // count against the row as well.
    CReportCapture reports;
    const TVolume a = c.m_MakeA();
    const TVolume b = c.m_MakeB();
    EXPECT_EQ(OrvexCollision::IsInCollision(a.get(), b.get()), c.m_bCollide);
    // The number of reports is left open here; just their presence is compared. A supported pair
    // must stay silent even when the answer is false.
    EXPECT_EQ(reports.Count() > 0, c.m_bReported);
}

// Makers, short enough for a table.
auto MakeSphere(OrvexVector3f c, float r) { return [=] { return Sphere(c, r); }; }
// The box is captured by value because the parameter is gone by the time the test calls the maker.
auto MakeAabb(OrvexAabb3d box) { return [=] { return Aabb(box); }; }
auto MakeObb(OrvexObb3d box) { return [=] { return Obb(box); }; }
auto MakeFrustum(OrvexFrustum frustum) { return [=] { return Frustum(frustum); }; }
auto MakeTriangle(OrvexVector3f a, OrvexVector3f b, OrvexVector3f c) { return [=] { return Triangle(a, b, c); }; }
// The default kind of 9 is used, which the dispatcher handles in neither position.
auto MakeUnknown() { return [] { return TVolume(new CUnknownVolume()); }; }

const OrvexMatrix3x3 kTurned45 = Rotation(V(0, 0, 1), kPairwisePi / 4.0f);
// Boxes turned inside out: on x alone, on every axis, an oriented one, and one not a number.
const OrvexAabb3d kInvertedX = Box(0.5f, -1, -1, -0.5f, 1, 1);
// The two corners lie at 0.5 and -0.5, inside kCube. A test that just compared corners with the
// other box could take them for a real box, so emptiness has to be checked first.
const OrvexAabb3d kInvertedAll = Box(0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f);
// The negative half size gives a local minimum of 1 and maximum of -1 on the first axis. The
// emptiness shows in the box's own bounds and does not depend on the rotation.
const OrvexObb3d kInvertedObb = ObbBox(V(-1, 1, 1), V(0.5f, 0, 0), kTurned45);
// Comparisons with a NaN are false, so a check written as minimum > maximum would let this box
// through; asking for minimum <= maximum and refusing otherwise catches it.
const OrvexAabb3d kNotANumber = Box(-1, -1, std::nanf(""), 1, 1, 1);
// A frustum looking along +x from the origin, 90 by 90 degrees, 10 far: |y| <= x, |z| <= x, x <= 10.
const OrvexFrustum kView = ViewFrustum(V(0, 0, 0), OrvexMatrix3x3(), 90.0f, 90.0f, 10.0f);

// Many distances lie just either side of a limit. A cube and a turned one meet up to 1 + 1.4142 =
// 2.4142 along x, so a centre at 2.2 collides and one at 2.5 does not. Two parallel boxes of half
// size 1 meet up to 2, hence 1.99 and 2.1. The turned corner at 1.4142 reaches a triangle starting
// at 1.2 but not at 1.5. An oriented box and a frustum collide at whatever distance, unless the
// box is empty. Unsupported pairs answer false and report.
const SPairCase kCases[] = {
    // Sphere first.
    {"SphereSphereOverlapping", MakeSphere(V(0, 0, 0), 1), MakeSphere(V(1.5f, 0, 0), 1), true, false},
    {"SphereSphereTouchingDoNotCollide", MakeSphere(V(0, 0, 0), 1), MakeSphere(V(2, 0, 0), 1), false, false},
    {"SphereSphereApart", MakeSphere(V(0, 0, 0), 1), MakeSphere(V(0, 3, 0), 1), false, false},
    {"SphereSphereContained", MakeSphere(V(0, 0, 0), 3), MakeSphere(V(0.5f, 0, 0), 0.5f), true, false},
    {"SphereSphereBothPointsAtOnePlace", MakeSphere(V(1, 1, 1), 0), MakeSphere(V(1, 1, 1), 0), false, false},
    {"SphereFrustumInside", MakeSphere(V(5, 0, 0), 1), MakeFrustum(kView), true, false},
    {"SphereFrustumCrossingTheFarPlane", MakeSphere(V(10.5f, 0, 0), 1), MakeFrustum(kView), true, false},
    {"SphereFrustumBeyondTheFarPlane", MakeSphere(V(12, 0, 0), 1), MakeFrustum(kView), false, false},
    {"SphereFrustumBehindTheCamera", MakeSphere(V(-3, 0, 0), 1), MakeFrustum(kView), false, false},
    {"SphereFrustumTouchingTheFarPlane", MakeSphere(V(11, 0, 0), 1), MakeFrustum(BoxFrustum(Box(-10, -10, -10, 10, 10, 10))), true, false},
    {"SphereFrustumWithoutPlanes", MakeSphere(V(1e6f, 0, 0), 1), MakeFrustum(OrvexFrustum()), true, false},
    {"SphereAabbUnsupported", MakeSphere(V(0, 0, 0), 1), MakeAabb(kCube), false, true},
    {"SphereObbUnsupported", MakeSphere(V(0, 0, 0), 1), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), false, true},
    {"SphereTriangleUnsupported", MakeSphere(V(0, 0, 0), 1), MakeTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), false, true},

    // Axis-aligned box first.
    {"AabbAabbOverlapping", MakeAabb(kCube), MakeAabb(Box(0.5f, 0.5f, 0.5f, 2, 2, 2)), true, false},
    {"AabbAabbSharingAFaceCollide", MakeAabb(kCube), MakeAabb(Box(1, -1, -1, 3, 1, 1)), true, false},
    {"AabbAabbSharingAnEdgeCollide", MakeAabb(kCube), MakeAabb(Box(1, 1, -1, 3, 3, 1)), true, false},
    {"AabbAabbApartOnOneAxis", MakeAabb(kCube), MakeAabb(Box(-1, -1, 1.01f, 1, 1, 2)), false, false},
    {"AabbAabbContained", MakeAabb(kCube), MakeAabb(Box(-0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f)), true, false},
    {"AabbAabbPointOnTheCorner", MakeAabb(kCube), MakeAabb(Box(1, 1, 1, 1, 1, 1)), true, false},
    {"AabbAabbEmptyBox", MakeAabb(kCube), MakeAabb(OrvexAabb3d()), false, false},
    {"AabbObbOverlapping", MakeAabb(kCube), MakeObb(ObbBox(V(1, 1, 1), V(1.5f, 0, 0), kTurned45)), true, false},
    {"AabbObbApartAlongTheTurnedFace", MakeAabb(kCube), MakeObb(ObbBox(V(0.5f, 0.5f, 0.5f), V(1.8f, 1.8f, 0), kTurned45)), false, false},
    {"AabbObbTouchingFaces", MakeAabb(kCube), MakeObb(ObbBox(V(1, 1, 1), V(2, 0, 0))), true, false},
    {"AabbObbContained", MakeAabb(kCube), MakeObb(ObbBox(V(0.2f, 0.2f, 0.2f), V(0, 0, 0), kTurned45)), true, false},
    {"AabbObbApartOnlyAlongTheEdgeProduct", MakeAabb(kCube), MakeObb(EdgeFacingCube(0.1f)), false, false},
    {"AabbObbEdgesCrossing", MakeAabb(kCube), MakeObb(EdgeFacingCube(-0.1f)), true, false},
    {"AabbFrustumInside", MakeAabb(Box(4, -1, -1, 5, 1, 1)), MakeFrustum(kView), true, false},
    {"AabbFrustumBeyondTheFarPlane", MakeAabb(Box(11, -1, -1, 12, 1, 1)), MakeFrustum(kView), false, false},
    {"AabbFrustumWithoutPlanes", MakeAabb(kCube), MakeFrustum(OrvexFrustum()), true, false},
    {"AabbTrianglePiercingTheBox", MakeAabb(kCube), MakeTriangle(V(-3, -3, 0), V(3, -3, 0), V(0, 3, 0)), true, false},
    {"AabbTriangleVertexInside", MakeAabb(kCube), MakeTriangle(V(0, 0, 0), V(5, 0, 0), V(5, 5, 0)), true, false},
    {"AabbTriangleBeside", MakeAabb(kCube), MakeTriangle(V(2, 0, 0), V(4, 0, 0), V(3, 2, 0)), false, false},
    {"AabbTriangleCuttingPastTheCorner", MakeAabb(kCube), MakeTriangle(V(2.1f, 0, 0), V(0, 2.1f, 0), V(3, 3, 0)), false, false},
    {"AabbTriangleTiltedEdgePastTheCorner", MakeAabb(kCube), MakeTriangle(V(2.1f, 0, -1), V(0, 2.1f, 1.1f), V(3, 3, 0)), false, false},
    {"AabbTriangleApartOnlyAlongTheEdgeProduct", MakeAabb(kCube), [] { return EdgeFacingTriangle(0.1f); }, false, false},
    {"AabbTriangleEdgesCrossing", MakeAabb(kCube), [] { return EdgeFacingTriangle(-0.1f); }, true, false},
    {"AabbTriangleTouchingAFace", MakeAabb(kCube), MakeTriangle(V(1, 0, 0), V(3, 0, 0), V(3, 1, 0)), true, false},
    {"AabbTriangleLineOfPointsInside", MakeAabb(kCube), MakeTriangle(V(-3, 0, 0), V(0, 0, 0), V(3, 0, 0)), true, false},
    {"AabbTriangleLineOfPointsBeside", MakeAabb(kCube), MakeTriangle(V(-3, 2, 0), V(0, 2, 0), V(3, 2, 0)), false, false},
    {"AabbSphereUnsupported", MakeAabb(kCube), MakeSphere(V(0, 0, 0), 1), false, true},
    {"AabbUnknownKind", MakeAabb(kCube), MakeUnknown(), false, true},

    // Oriented box first.
    {"ObbAabbOverlapping", MakeObb(ObbBox(V(1, 1, 1), V(1.5f, 0, 0), kTurned45)), MakeAabb(kCube), true, false},
    {"ObbAabbApartOnlyAlongTheEdgeProduct", MakeObb(EdgeFacingCube(0.1f)), MakeAabb(kCube), false, false},
    {"ObbObbTurnedOverlapping", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeObb(ObbBox(V(1, 1, 1), V(2.2f, 0, 0), kTurned45)), true, false},
    {"ObbObbTurnedApart", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeObb(ObbBox(V(1, 1, 1), V(2.5f, 0, 0), kTurned45)), false, false},
    {"ObbObbParallelEdgesApart", MakeObb(ObbBox(V(1, 2, 3), V(0, 0, 0), kTurned45)),
     MakeObb(ObbBox(V(1, 2, 3), V(0, 0, 0) + V(1, 1, 0) * (2.1f / std::sqrt(2.0f)), kTurned45)), false, false},
    {"ObbObbParallelEdgesTouching", MakeObb(ObbBox(V(1, 2, 3), V(0, 0, 0), kTurned45)),
     MakeObb(ObbBox(V(1, 2, 3), V(0, 0, 0) + V(1, 1, 0) * (1.99f / std::sqrt(2.0f)), kTurned45)), true, false},
    {"ObbObbApartOnlyAlongTheEdgeProduct", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeObb(EdgeFacingCube(0.1f)), false, false},
    {"ObbObbContained", MakeObb(ObbBox(V(3, 3, 3), V(0, 0, 0), kTurned45)), MakeObb(ObbBox(V(0.5f, 0.5f, 0.5f), V(1, 0, 0))), true, false},
    {"ObbObbFlatBoxes", MakeObb(ObbBox(V(1, 1, 0), V(0, 0, 0))), MakeObb(ObbBox(V(1, 1, 0), V(0, 0, 0.001f))), false, false},
    {"ObbFrustumFarAwayStillCollides", MakeObb(ObbBox(V(1, 1, 1), V(1000, 0, 0))), MakeFrustum(kView), true, false},
    {"ObbTriangleCrossing", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)), MakeTriangle(V(-3, -3, 0.5f), V(3, -3, 0.5f), V(0, 3, 0.5f)), true, false},
    {"ObbTriangleApartPastTheTurnedCorner", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)),
     MakeTriangle(V(1.5f, 0.3f, 0), V(1.5f, -0.3f, 0), V(3, 0, 0)), false, false},
    {"ObbTriangleTouchingTheTurnedCorner", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)),
     MakeTriangle(V(1.2f, 0.3f, 0), V(1.2f, -0.3f, 0), V(3, 0, 0)), true, false},
    {"ObbSphereUnsupported", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeSphere(V(0, 0, 0), 1), false, true},
    {"ObbUnknownKind", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeUnknown(), false, true},

    // Frustum first.
    {"FrustumSphereInside", MakeFrustum(kView), MakeSphere(V(5, 0, 0), 1), true, false},
    {"FrustumSphereOutside", MakeFrustum(kView), MakeSphere(V(5, 8, 0), 1), false, false},
    {"FrustumAabbInside", MakeFrustum(kView), MakeAabb(Box(4, -1, -1, 5, 1, 1)), true, false},
    {"FrustumAabbBesideTheSidePlane", MakeFrustum(kView), MakeAabb(Box(4, 6, -1, 5, 7, 1)), false, false},
    {"FrustumObbAlwaysCollides", MakeFrustum(kView), MakeObb(ObbBox(V(1, 1, 1), V(-1000, 0, 0))), true, false},
    {"FrustumFrustumUnsupported", MakeFrustum(kView), MakeFrustum(kView), false, true},
    {"FrustumTriangleUnsupported", MakeFrustum(kView), MakeTriangle(V(5, 0, 0), V(6, 0, 0), V(5, 1, 0)), false, true},

    // Triangle first.
    {"TriangleAabbPiercingTheBox", MakeTriangle(V(-3, -3, 0), V(3, -3, 0), V(0, 3, 0)), MakeAabb(kCube), true, false},
    {"TriangleAabbBeside", MakeTriangle(V(2, 0, 0), V(4, 0, 0), V(3, 2, 0)), MakeAabb(kCube), false, false},
    {"TriangleObbCrossing", MakeTriangle(V(-3, -3, 0.5f), V(3, -3, 0.5f), V(0, 3, 0.5f)), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)), true, false},
    {"TriangleObbApart", MakeTriangle(V(1.5f, 0.3f, 0), V(1.5f, -0.3f, 0), V(3, 0, 0)), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)), false, false},
    {"TriangleTriangleCrossing", MakeTriangle(V(-1, -1, 0), V(1, -1, 0), V(0, 1, 0)), MakeTriangle(V(0, -0.5f, -1), V(0, -0.5f, 1), V(0, 0.5f, 0)), true, false},
    {"TriangleTriangleParallelPlanesApart", MakeTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), MakeTriangle(V(0, 0, 5), V(1, 0, 5), V(0, 1, 5)), false, false},
    {"TriangleTriangleInOnePlaneApart", MakeTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), MakeTriangle(V(3, 3, 0), V(4, 3, 0), V(3, 4, 0)), false, false},
    {"TriangleTriangleInOnePlaneApartDiagonally", MakeTriangle(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)), MakeTriangle(V(2, 2, 0), V(1.1f, 2, 0), V(2, 1.1f, 0)), false, false},
    {"TriangleTriangleInOnePlaneOverlapping", MakeTriangle(V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)), MakeTriangle(V(0.5f, 0.5f, 0), V(3, 0.5f, 0), V(0.5f, 3, 0)), true, false},
    {"TriangleTriangleInOnePlaneTouchingAtAVertex", MakeTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), MakeTriangle(V(1, 0, 0), V(2, 0, 0), V(2, 1, 0)), true, false},
    {"TriangleTriangleLongEdgesAtAnAngleApart", MakeTriangle(V(0, 0, 0), V(10, 0, 0), V(0, 10, 0)), MakeTriangle(V(-5, 12, 1), V(20, 12, 1), V(20, 12, -20)), false, false},
    {"TriangleSphereUnsupported", MakeTriangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)), MakeSphere(V(0, 0, 0), 1), false, true},
    {"TriangleFrustumUnsupported", MakeTriangle(V(5, 0, 0), V(6, 0, 0), V(5, 1, 0)), MakeFrustum(kView), false, true},

    // An unknown kind first.
    {"UnknownKindFirst", MakeUnknown(), MakeAabb(kCube), false, true},

    // Empty boxes (a minimum above the maximum on some axis, or not a number) collide with
    // nothing, however close their corners lie to the other volume.
    {"AabbAabbInvertedOnOneAxis", MakeAabb(kCube), MakeAabb(kInvertedX), false, false},
    {"AabbAabbInvertedFirst", MakeAabb(kInvertedAll), MakeAabb(kCube), false, false},
    {"AabbObbInvertedAabb", MakeAabb(kInvertedX), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)), false, false},
    {"AabbObbInvertedObb", MakeAabb(kCube), MakeObb(kInvertedObb), false, false},
    {"AabbObbNotANumber", MakeAabb(kNotANumber), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), false, false},
    {"AabbTriangleInverted", MakeAabb(kInvertedAll), MakeTriangle(V(-3, -3, 0), V(3, -3, 0), V(0, 3, 0)), false, false},
    {"AabbFrustumInverted", MakeAabb(Box(5, 1, 1, 4, -1, -1)), MakeFrustum(kView), false, false},
    {"ObbAabbInvertedObb", MakeObb(kInvertedObb), MakeAabb(kCube), false, false},
    {"ObbObbInverted", MakeObb(kInvertedObb), MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45)), false, false},
    {"ObbObbInvertedSecond", MakeObb(ObbBox(V(1, 1, 1), V(0, 0, 0))), MakeObb(kInvertedObb), false, false},
    {"ObbTriangleInverted", MakeObb(kInvertedObb), MakeTriangle(V(-3, -3, 0.5f), V(3, -3, 0.5f), V(0, 3, 0.5f)), false, false},
    {"ObbFrustumInverted", MakeObb(kInvertedObb), MakeFrustum(kView), false, false},
    {"FrustumAabbInverted", MakeFrustum(kView), MakeAabb(Box(5, 1, 1, 4, -1, -1)), false, false},
    {"FrustumObbInverted", MakeFrustum(kView), MakeObb(kInvertedObb), false, false},
    {"TriangleAabbInverted", MakeTriangle(V(-3, -3, 0), V(3, -3, 0), V(0, 3, 0)), MakeAabb(kInvertedX), false, false},
    {"TriangleObbInverted", MakeTriangle(V(-3, -3, 0.5f), V(3, -3, 0.5f), V(0, 3, 0.5f)), MakeObb(kInvertedObb), false, false},
};

// Each row runs as a test of its own, so one pair can be picked with a filter such as
// OrvexCollisionTest/PairwiseCollisionTest.DecidesThePair/AabbObbContained.
INSTANTIATE_TEST_SUITE_P(OrvexCollisionTest, PairwiseCollisionTest, ::testing::ValuesIn(kCases), CaseName);
} // namespace

// The test is symmetric wherever the table says both orders use the same test.
TEST(OrvexCollisionTest, SeparatingAxisPairsAgreeInBothOrders)
{
    // The triangle stays in place and lies across all three axes, while the boxes move past it.
    const OrvexVector3f aTriangle[3] = {V(0.3f, -2, 0.2f), V(2, 0.4f, 0.1f), V(0.5f, 0.5f, 2)};
    for (int i = 0; i < 40; ++i)
    {
        // f runs from 0 to 3.9 and serves both as a shift along x and as the angle in radians, so
        // place and rotation change together.
        const float f = static_cast<float>(i) * 0.1f;
        // The centre goes from x = -2 to 1.9. The axis (0.6, 0.8, 0) has length 1, as Rotation
        // needs; another length would give a matrix that is no rotation.
        const OrvexObb3d obb = ObbBox(V(0.6f, 0.3f, 0.9f), V(f - 2.0f, 0.3f * f, 0.5f), Rotation(V(0.6f, 0.8f, 0), f));
        // The box is 1 wide and moves from x between -2.5 and -1.5 to x between 1.4 and 2.4.
        const OrvexAabb3d aabb = Box(f - 2.5f, -0.4f, -0.2f, f - 1.5f, 0.7f, 0.6f);
        // The direct function gets the raw boxes and the dispatcher gets volumes in the opposite
        // order. Just agreement is checked, not which answer is right; the table does that. The
        // temporary volumes live until the whole expression ends, so the raw pointers stay valid
        // during the call.
        EXPECT_EQ(OrvexCollision::AabbObb(aabb, obb), OrvexCollision::IsInCollision(Obb(obb).get(), Aabb(aabb).get())) << i;
        EXPECT_EQ(OrvexCollision::ObbTriangle(obb, aTriangle), OrvexCollision::IsInCollision(Triangle(aTriangle[0], aTriangle[1], aTriangle[2]).get(), Obb(obb).get())) << i;
        EXPECT_EQ(OrvexCollision::AabbTriangle(aabb, aTriangle), OrvexCollision::IsInCollision(Triangle(aTriangle[0], aTriangle[1], aTriangle[2]).get(), Aabb(aabb).get())) << i;
    }
}

// A null on either side gives false and one report for each call, so a caller cannot tell it from
// a miss by the answer alone.
TEST(OrvexCollisionTest, NullVolumesDoNotCollide)
{
    CReportCapture reports;
    const TVolume box = Aabb(kCube);
    EXPECT_FALSE(OrvexCollision::IsInCollision(nullptr, box.get()));
    EXPECT_FALSE(OrvexCollision::IsInCollision(box.get(), nullptr));
    EXPECT_EQ(reports.Count(), 2u);
}

// The text depends on the first volume's kind, so each kind that has an unsupported partner is put
// first once. The answers are ignored here because the table covers them. The reports pile up
// without being cleared, which works because the expected texts all differ.
TEST(OrvexCollisionTest, UnsupportedPairsReportTheirTexts)
{
    CReportCapture reports;
    const TVolume sphere = Sphere(V(0, 0, 0), 1);
    const TVolume frustum = Frustum(kView);
    const TVolume triangle = Triangle(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
    const TVolume aabb = Aabb(kCube);
    const TVolume obb = Obb(ObbBox(V(1, 1, 1), V(0, 0, 0)));
    // Kind 7 is as unknown as the 9 used in the table, so the report does not hang on one special
    // number.
    const TVolume unknown(new CUnknownVolume(7));
    OrvexCollision::IsInCollision(aabb.get(), sphere.get());
    EXPECT_TRUE(reports.Contains("OrvexCollision::BV_AABB IsInCollision with unknown type."));
    OrvexCollision::IsInCollision(obb.get(), sphere.get());
    EXPECT_TRUE(reports.Contains("OrvexCollision::BV_OBB IsInCollision with unknown type."));
    OrvexCollision::IsInCollision(frustum.get(), triangle.get());
    EXPECT_TRUE(reports.Contains("OrvexCollision::BV_FRUSTUM IsInCollision with unknown type. 4"));
    OrvexCollision::IsInCollision(triangle.get(), sphere.get());
    EXPECT_TRUE(reports.Contains("OrvexCollision::BV_TRIANGLE IsInCollision with unknown type."));
    OrvexCollision::IsInCollision(unknown.get(), aabb.get());
    EXPECT_TRUE(reports.Contains("OrvexCollision::IsInCollision - unknown type."));
}

TEST(ConvexSatTest, AnOrientedBoxAxisOutOfRangeIsReportedAndLeavesTheLastAxis)
{
    CReportCapture reports;
    const OrvexObb3d box = ObbBox(V(1, 1, 1), V(0, 0, 0), kTurned45);
    CObb3dConvexSat shape(&box);
    // The axis is copied, not held by reference, so the comparison after the next call still sees
    // the earlier value.
    const OrvexVector3f vRight = shape.GetFaceNormal(1);
    // The expected axis (0.7071, -0.7071, 0) is the second column of the rotation with its sign
    // changed: index 1 gives the direction to the right, against the box's y axis.
    EXPECT_FLOAT_EQ(vRight.x, std::sin(kPairwisePi / 4.0f));
    EXPECT_FLOAT_EQ(vRight.y, -std::cos(kPairwisePi / 4.0f));
    // The three axes have indices 0 to 2, so 3 is the first one past the end. The call still
    // returns a usable vector, the axis of the call before it.
    const OrvexVector3f& vOut = shape.GetFaceNormal(3);
    EXPECT_EQ(vOut.x, vRight.x);
    EXPECT_EQ(vOut.y, vRight.y);
    EXPECT_TRUE(reports.Contains("OrvexObb3d::GetFaceNormal - out of index"));
    // Without this the check below would be met by the report already caught for index 3.
    reports.Clear();
    // The edges of a box run along its face normals, and a bad edge index gives the same text as a
    // bad face index. The value -1 tests the lower end of the range.
    shape.GetEdgeDirection(-1);
    EXPECT_TRUE(reports.Contains("OrvexObb3d::GetFaceNormal - out of index"));
}

TEST(ConvexSatTest, ProjectionsFollowTheBoxes)
{
    // An oriented box from -1 to 3 along its forward axis, turned so forward is +y.
    OrvexObb3d box = ObbBox(V(1, 1, 1), V(10, 0, 0), Rotation(V(0, 0, 1), kPairwisePi / 2.0f));
    // The bounds are replaced by uneven ones, so m_vPosition is no longer the middle of the box. A
    // projection that took half the size around the position would give -2 to 2 along forward
    // instead of -1 to 3. Both bounds are set before the shape is made from the box.
    box.m_vMin = V(-1, -1, -1);
    box.m_vMax = V(3, 1, 1);
    CObb3dConvexSat obb(&box);
    float fMin = 0, fMax = 0;
    // The position (10, 0, 0) adds nothing along y, so the result is the forward extent itself.
    // The quarter turn is not exact in floats, hence a tolerance instead of an exact comparison.
    obb.Project(V(0, 1, 0), fMin, fMax);
    EXPECT_NEAR(fMin, -1.0f, 1e-5f);
    EXPECT_NEAR(fMax, 3.0f, 1e-5f);
    // The axis is not normalized, so the interval grows with its length, and its negative sign
    // swaps the ends: 3 times -2 gives the minimum -6, and -1 times -2 the maximum 2. Intervals
    // can be compared just when both shapes use the same axis.
    obb.Project(V(0, -2, 0), fMin, fMax);
    EXPECT_NEAR(fMin, -6.0f, 1e-5f);
    EXPECT_NEAR(fMax, 2.0f, 1e-5f);
    // Its y extent runs along right, which is now +x: [9, 11].
    obb.Project(V(1, 0, 0), fMin, fMax);
    EXPECT_NEAR(fMin, 9.0f, 1e-5f);
    EXPECT_NEAR(fMax, 11.0f, 1e-5f);

    const OrvexAabb3d aabb = Box(1, 2, 3, 3, 6, 4);
    CAabb3dConvexSat shape(&aabb);
    // On this axis a point gives x - y. The minimum takes the smallest x and the largest y, 1 - 6
    // = -5, and the maximum the opposite corner, 3 - 2 = 1, so each component's sign decides which
    // bound is used.
    shape.Project(V(1, -1, 0), fMin, fMax);
    EXPECT_FLOAT_EQ(fMin, -5.0f);
    EXPECT_FLOAT_EQ(fMax, 1.0f);

    const OrvexVector3f aTriangle[3] = {V(0, 0, 0), V(2, 0, 0), V(0, 3, 0)};
    CTriangleConvexSat triangle(aTriangle);
    // The vertices give x + y = 0, 2 and 3, and the interval runs from the least to the greatest.
    triangle.Project(V(1, 1, 0), fMin, fMax);
    EXPECT_FLOAT_EQ(fMin, 0.0f);
    EXPECT_FLOAT_EQ(fMax, 3.0f);
    // e0 = (2, 0, 0), e2 = (0, -3, 0): the normal e0 x e2 = (0, 0, -6).
    EXPECT_FLOAT_EQ(triangle.GetNormal().z, -6.0f);
    // The fourth component must be exactly 0, so that the normal is a pure direction.
    EXPECT_EQ(triangle.GetNormal().w, 0.0f);
}
