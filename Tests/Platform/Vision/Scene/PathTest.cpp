// The engine's smooth paths: Bezier segments between nodes, straight ones between linear
// sides, t spread over the segments, closed paths back to the first node, colinear control
// vertices, and a path's capacity.
#include "Platform/Vision/Scene/VisPath.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
::testing::AssertionResult Near(const VisVector_cl& v, float fX, float fY, float fZ)
{
    // The tolerance is absolute and applies to each axis on its own. A coordinate that is not a
    // number fails too, since every comparison with it is false.
    const float fTolerance = 1e-5f;
    if (std::fabs(v.x - fX) <= fTolerance && std::fabs(v.y - fY) <= fTolerance && std::fabs(v.z - fZ) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") is not (" << fX << ", " << fY
                                         << ", " << fZ << ")";
}

// Both control vertices are positions in the path's space, not offsets from the node, and both
// sides get the same type. The node comes back as a raw pointer that nothing references yet, so
// the caller has to hand it to a path or a smart pointer.
VisPathNode_cl* Node(const VisVector_cl& vPosition, const VisVector_cl& vIn, const VisVector_cl& vOut, int iType)
{
    VisPathNode_cl* pNode = new VisPathNode_cl(vPosition, vIn, vOut);
    pNode->SetTypeIn(iType);
    pNode->SetTypeOut(iType);
    return pNode;
}

// (0,0,0) -> (10,0,0) -> (10,10,0); the corner's control vertices are not colinear.
VSmartPtr<VisPath_cl> Corner(int iType, bool bClosed = false)
{
    VSmartPtr<VisPath_cl> spPath = new VisPath_cl(256, bClosed, "Corner");
    spPath->AddPathNode(Node({0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, iType));
    // The curve comes in from (8, -2, 0), along (2, 2, 0), and leaves along (0, 2, 0), so the
    // direction jumps at this node and a test can tell which segment answered.
    spPath->AddPathNode(Node({10, 0, 0}, {8, -2, 0}, {10, 2, 0}, iType));
    spPath->AddPathNode(Node({10, 10, 0}, {10, 8, 0}, {10, 12, 0}, iType));
    return spPath;
}
} // namespace

TEST(VisPath, SmoothSegmentsRunThroughTheNodesAlongTheirControlVertices)
{
    VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_BEZIER);
    VisVector_cl vPoint, vDirection;
    spPath->EvalPointSmooth(0.0f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 0, 0, 0));
    // Leaving along the first control arm: 3 x (2, 0, 0) per segment, two segments.
    EXPECT_TRUE(Near(vDirection, 12, 0, 0));
    // With two segments t = 0.5 lies exactly on the join and belongs to the second one: its
    // direction is 3 x (0, 2, 0) x 2 = (0, 12, 0), where the first segment would end with (12, 12,
    // 0).
    spPath->EvalPointSmooth(0.5f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 10, 0, 0));
    EXPECT_TRUE(Near(vDirection, 0, 12, 0));
    // The middle of the first segment: (P0 + 3 C1 + 3 C2 + P1) / 8.
    spPath->EvalPointSmooth(0.25f, vPoint, nullptr, nullptr);
    // In x this is (0 + 6 + 24 + 10) / 8 = 5, and in y (0 + 0 - 6 + 0) / 8 = -0.75.
    EXPECT_TRUE(Near(vPoint, 5.0f, -0.75f, 0.0f));
    spPath->EvalPointSmooth(1.0f, vPoint, nullptr, nullptr);
    EXPECT_TRUE(Near(vPoint, 10, 10, 0));
}

TEST(VisPath, LinearSidesGiveStraightSegments)
{
    VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_LINEAR);
    VisVector_cl vPoint, vDirection, vUp;
    // A straight segment's direction is the whole way between its nodes times the number of
    // segments: (10, 0, 0) x 2. The control vertices, still off the line at the corner, have no
    // say.
    spPath->EvalPointSmooth(0.25f, vPoint, &vDirection, &vUp);
    EXPECT_TRUE(Near(vPoint, 5, 0, 0));
    EXPECT_TRUE(Near(vDirection, 20, 0, 0));
    EXPECT_TRUE(Near(vUp, 0, 0, 1));
    // 0.75 x 2 segments = 1.5, the middle of the second one.
    spPath->EvalPointSmooth(0.75f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 10, 5, 0));
    EXPECT_TRUE(Near(vDirection, 0, 20, 0));
}

TEST(VisPath, AClosedPathReturnsToItsFirstNode)
{
    VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_LINEAR, true);
    VisVector_cl vPoint, vDirection;
    spPath->EvalPointSmooth(1.0f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 0, 0, 0));
    // The third segment runs from (10, 10, 0) back to the start; three segments in all.
    EXPECT_TRUE(Near(vDirection, -30, -30, 0));
    // The same path opened again loses its closing segment at the next evaluation, so t = 1 means
    // the last node instead of the first.
    spPath->SetClosed(false);
    spPath->EvalPointSmooth(1.0f, vPoint, nullptr, nullptr);
    EXPECT_TRUE(Near(vPoint, 10, 10, 0));
}

TEST(VisPath, ParametersOutsideTheRangeAreClamped)
{
    VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_LINEAR);
    VisVector_cl vPoint;
    spPath->EvalPointSmooth(-3.0f, vPoint, nullptr, nullptr);
    EXPECT_TRUE(Near(vPoint, 0, 0, 0));
    spPath->EvalPointSmooth(7.0f, vPoint, nullptr, nullptr);
    EXPECT_TRUE(Near(vPoint, 10, 10, 0));
    // Not-a-number is neither below 0 nor above 1, so a plain comparison with both limits would
    // let it pass; it has to end at the start of the path.
    spPath->EvalPointSmooth(std::nanf(""), vPoint, nullptr, nullptr);
    EXPECT_TRUE(Near(vPoint, 0, 0, 0));
}

TEST(VisPath, FewerThanTwoNodesGiveTheNodeOrTheOriginStandingStill)
{
    VSmartPtr<VisPath_cl> spPath = new VisPath_cl(256, false, nullptr);
    // Both vectors start at ones, so the zeros expected below can only come from the call.
    VisVector_cl vPoint(1, 1, 1), vDirection(1, 1, 1);
    spPath->EvalPointSmooth(0.5f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 0, 0, 0));
    EXPECT_TRUE(Near(vDirection, 0, 0, 0));
    spPath->AddPathNode(new VisPathNode_cl({4, 5, 6}, {4, 5, 6}, {4, 5, 6}));
    spPath->EvalPointSmooth(0.5f, vPoint, &vDirection, nullptr);
    EXPECT_TRUE(Near(vPoint, 4, 5, 6));
    EXPECT_TRUE(Near(vDirection, 0, 0, 0));
}

TEST(VisPath, ColinearControlVerticesKeepTheirDistancesFromTheNode)
{
    VisPathNode_cl node({0, 0, 0}, {-1, -1, 0}, {3, 0, 0});
    node.MakeControlVerticesColinear(true);
    // Along (4, 1, 0) normalised, at the old distances sqrt(2) and 3.
    const float fLength = std::sqrt(17.0f);
    // The incoming side lies against the common direction, at about (-1.372, -0.343, 0), and the
    // outgoing side along it, at about (2.910, 0.728, 0).
    EXPECT_TRUE(Near(node.GetControlVertexIn(), -std::sqrt(2.0f) * 4 / fLength, -std::sqrt(2.0f) / fLength, 0));
    EXPECT_TRUE(Near(node.GetControlVertexOut(), 3 * 4 / fLength, 3 / fLength, 0));

    // Both control vertices lie on one point, so their difference has no length and gives no
    // direction to normalise; they must stay where they are.
    VisPathNode_cl same({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    same.MakeControlVerticesColinear(true);
    EXPECT_TRUE(Near(same.GetControlVertexIn(), 1, 1, 1));
}

TEST(VisPath, APathRefusesNodesBeyondItsCapacity)
{
    VSmartPtr<VisPath_cl> spPath = new VisPath_cl(2, false, "Short");
    EXPECT_TRUE(spPath->AddPathNode(new VisPathNode_cl({0, 0, 0}, {0, 0, 0}, {0, 0, 0})));
    EXPECT_TRUE(spPath->AddPathNode(new VisPathNode_cl({1, 0, 0}, {1, 0, 0}, {1, 0, 0})));
    // Counted before the third node is made, so the count has to come back to this value once that
    // node is released.
    const int iLiveNodes = VisPathNode_cl::GetLiveNodeCount();
    VSmartPtr<VisPathNode_cl> spRefused = new VisPathNode_cl({2, 0, 0}, {2, 0, 0}, {2, 0, 0});
    EXPECT_FALSE(spPath->AddPathNode(spRefused));
    // The test's own smart pointer holds the only reference: the path took none on the node it
    // refused.
    EXPECT_EQ(spRefused->GetRefCount(), 1);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("path 'Short' holds at most 2 nodes"));
    EXPECT_EQ(spPath->GetPathNodeCount(), 2);
    spRefused = nullptr;
    EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iLiveNodes);
    EXPECT_FALSE(spPath->AddPathNode(nullptr));
}

TEST(VisPath, NodesAreFoundByIndexWithOrWithoutWrappingAround)
{
    VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_LINEAR);
    // Wrapping over three nodes turns -1 into 2 and 4 into 1.
    EXPECT_TRUE(Near(spPath->GetPathNode(-1, true)->GetPosition(), 10, 10, 0));
    EXPECT_TRUE(Near(spPath->GetPathNode(4, true)->GetPosition(), 10, 0, 0));
    EXPECT_EQ(spPath->GetPathNode(3, false), nullptr);
    EXPECT_EQ(spPath->GetPathNode(-1, false), nullptr);
    // An empty path has no node to wrap around to, so the answer is null even with wrapping on.
    EXPECT_EQ(VSmartPtr<VisPath_cl>(new VisPath_cl(4, false, nullptr))->GetPathNode(0, true), nullptr);
}

TEST(VisPath, NodesLiveAsLongAsThePathHoldsThem)
{
    // The counts are compared with what was alive before, so objects held elsewhere do not disturb
    // the test.
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();
    const int iPaths = VisPath_cl::GetLivePathCount();
    {
        VSmartPtr<VisPath_cl> spPath = Corner(VIS_PATHNODE_BEZIER);
        EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes + 3);
        EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths + 1);
    }
    EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes);
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
}
