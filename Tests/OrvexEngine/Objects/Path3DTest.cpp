// Paths: the straight two-node path and the engine's smooth path, evaluated at their ends and
// middle; the tolerance cache; paths of fewer than two and more than the most nodes; attaching
// to and following an entity.
#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Objects/Path3DImpl.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <memory>
#include <vector>

using namespace ObjectsTest;

namespace
{
// A path and the nodes it points at (a scene's editor object owns them in the program).
class CPathFixture : public ::testing::Test
{
protected:
    // Both sides of the node get the same type, set before AddNode hands the node to the path. The
    // two vertices are positions, not offsets from the node: the smooth path test passes (8, -2,
    // 0) for a node at (10, 0, 0). The returned pointer stays valid while m_Nodes grows, because
    // the vector moves only the unique_ptrs.
    PathNode3D* Add(const OrvexVector3f& vPosition, int32_t iType = PathNode3D::TYPE_LINEAR,
                    const OrvexVector3f& vFirst = OrvexVector3f(), const OrvexVector3f& vSecond = OrvexVector3f())
    {
        m_Nodes.push_back(std::make_unique<PathNode3D>(vPosition, vFirst, vSecond));
        m_Nodes.back()->SetTypeIn(iType);
        m_Nodes.back()->SetTypeOut(iType);
        m_Path.AddNode(m_Nodes.back().get());
        return m_Nodes.back().get();
    }

    // (0, 0, 0) to (10, 0, 0).
    void MakeSegment()
    {
        Add(OrvexVector3f(0.0f, 0.0f, 0.0f));
        Add(OrvexVector3f(10.0f, 0.0f, 0.0f));
    }

    // Must stay declared before m_Path: members are destroyed in reverse order, so the path goes
    // first, while the nodes it points at still exist.
    std::vector<std::unique_ptr<PathNode3D>> m_Nodes;
    CPath3D m_Path;
};

using CPath3DTest = CPathFixture;
} // namespace

TEST_F(CPath3DTest, ATwoNodePathIsTheStraightSegment)
{
    MakeSegment();
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.25f), 2.5f, 0.0f, 0.0f));
    OrvexVector3f vPoint, vDirection;
    // The call returns the direction pointer it was given. The direction is the whole segment, end
    // minus start, and is not normalized: its length of 10 is the distance covered as the
    // parameter runs from 0 to 1.
    EXPECT_EQ(m_Path.GetPointAndDirection(1.0f, &vPoint, &vDirection), &vDirection);
    EXPECT_TRUE(VectorNear(vPoint, 10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));
    // The direction is optional; with a null pointer only the point is written.
    m_Path.GetPointAndDirection(0.0f, &vPoint, nullptr);
    EXPECT_TRUE(VectorNear(vPoint, 0.0f, 0.0f, 0.0f));
    m_Path.GetPointAndDirection(0.5f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vPoint, 5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, ALongerPathIsTheEnginesSmoothPathThroughItsNodes)
{
    Add(OrvexVector3f(0.0f, 0.0f, 0.0f), PathNode3D::TYPE_SMOOTH, OrvexVector3f(-2.0f, 0.0f, 0.0f), OrvexVector3f(2.0f, 0.0f, 0.0f));
    Add(OrvexVector3f(10.0f, 0.0f, 0.0f), PathNode3D::TYPE_SMOOTH, OrvexVector3f(8.0f, -2.0f, 0.0f), OrvexVector3f(12.0f, 0.0f, 0.0f));
    Add(OrvexVector3f(10.0f, 10.0f, 0.0f), PathNode3D::TYPE_SMOOTH, OrvexVector3f(10.0f, 8.0f, 0.0f), OrvexVector3f(10.0f, 12.0f, 0.0f));
    ASSERT_EQ(m_Path.GetNodeCount(), 3);
    VisPath_cl* pEnginePath = m_Path.GetPath3DImpl()->GetEnginePath();
    ASSERT_EQ(pEnginePath->GetPathNodeCount(), 3);
    EXPECT_EQ(pEnginePath->GetPathNode(1, false)->GetTypeIn(), VIS_PATHNODE_BEZIER);
    // The middle node got colinear control vertices when the third came: along (4, 2, 0),
    // at their distances sqrt(8) and 2.
    const VisVector_cl vOut = pEnginePath->GetPathNode(1, false)->GetControlVertexOut();
    // The outgoing vertex handed in as (12, 0, 0) ends up at about (11.79, 0.89, 0): it keeps its
    // distance of 2 from the node but is swung onto the common line.
    EXPECT_NEAR(vOut.x, 10.0f + 2.0f * 4.0f / std::sqrt(20.0f), 1e-5f);
    EXPECT_NEAR(vOut.y, 2.0f * 2.0f / std::sqrt(20.0f), 1e-5f);

    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.0f), 0.0f, 0.0f, 0.0f));
    // Each segment takes an equal share of the parameter, so with three nodes 0.5 falls exactly on
    // the middle one.
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.5f), 10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 10.0f, 0.0f));
    OrvexVector3f vPoint, vDirection;
    m_Path.GetPointAndDirection(0.0f, &vPoint, &vDirection);
    // Leaving along the first control arm: 3 x (2, 0, 0) per segment, two segments.
    EXPECT_TRUE(VectorNear(vDirection, 12.0f, 0.0f, 0.0f));
    // 0.25 is the middle of the first segment. The incoming vertex of the middle node lies below
    // the x axis, at about y = -1.26, and pulls the curve to a negative y although both end nodes
    // have y = 0.
    m_Path.GetPointAndDirection(0.25f, &vPoint, &vDirection);
    EXPECT_GT(vPoint.x, 0.0f);
    EXPECT_LT(vPoint.x, 10.0f);
    EXPECT_LT(vPoint.y, 0.0f);
}

struct SToleranceCase
{
    float m_fLength;
    float m_fTolerance;
};

class CPathToleranceTest : public ::testing::TestWithParam<SToleranceCase>
{
};

// The cases fit a tolerance of 0.01 divided by the length: 0.01 / 4 = 0.0025 and 0.01 / 100 =
// 0.0001. A length of 0.5 gives 0.01 rather than 0.02, and zero or negative lengths give 1. The
// length itself is stored as given, even -3.
TEST_P(CPathToleranceTest, TheToleranceFollowsTheLength)
{
    CPath3D path;
    path.SetLength(GetParam().m_fLength);
    EXPECT_EQ(path.GetLength(), GetParam().m_fLength);
    EXPECT_FLOAT_EQ(path.GetTolerance(), GetParam().m_fTolerance);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CPathToleranceTest,
                         ::testing::Values(SToleranceCase{0.0f, 1.0f}, SToleranceCase{-3.0f, 1.0f}, SToleranceCase{0.5f, 0.01f},
                                           SToleranceCase{4.0f, 0.0025f}, SToleranceCase{100.0f, 0.0001f}),
                         [](const ::testing::TestParamInfo<SToleranceCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so -3 and 0.5 cannot be printed as they are.
                             return "Length" + TestSupport::NumberName(info.param.m_fLength);
                         });

TEST_F(CPath3DTest, ParametersCloserThanTheToleranceGiveTheCachedPoint)
{
    MakeSegment();
    m_Path.SetLength(100.0f);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.5f), 5.0f, 0.0f, 0.0f));
    // 0.50005 is 0.00005 from the cached 0.5, inside the tolerance of 0.0001. A fresh evaluation
    // would give 5.0005, so the comparison allows no margin. The next parameter, 0.5002, is 0.0002
    // away and is evaluated anew.
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.50005f), 5.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.5002f), 5.002f, 0.0f, 0.0f));
    // The direction is taken at the first GetPointAndDirection even within the tolerance.
    OrvexVector3f vPoint, vDirection;
    // Only 0.00001 from the last parameter, so the point could come from the cache, but GetPoint
    // has left no direction there to reuse.
    m_Path.GetPointAndDirection(0.50021f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, AfterTheFirstEvaluationAPathWithoutLengthReEvaluatesOnlyAWholeUnitAway)
{
    MakeSegment();
    m_Path.SetLength(0.0f);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.2f), 2.0f, 0.0f, 0.0f));
    // 0.9 is 0.7 from 0.2, less than the tolerance of 1, so the old point comes back. The cache
    // must go on remembering 0.2, not 0.9: otherwise the next parameter, 1.2, would be only 0.3
    // away and would give 2 again.
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.9f), 2.0f, 0.0f, 0.0f));
    // The distance from 0.2 equals the tolerance of 1, and that is already enough to evaluate
    // again. The parameter is not clamped to 1, so the point lies beyond the end node, at 1.2 x
    // 10.
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.2f), 12.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, TheFirstEvaluationAfterConstructionAlwaysRuns)
{
    MakeSegment();
    // SetLength has not been called here. The tolerance then starts at 0, unlike the 1 that
    // SetLength(0) gives.
    EXPECT_EQ(m_Path.GetTolerance(), 0.0f);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(-1.0f), -10.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, APathWithoutNodesIsTheOriginAndOneWithOneNodeIsThatNode)
{
    // Filled with ones so that the zeros expected below prove that both outputs are written even
    // when the path has no nodes.
    OrvexVector3f vPoint(1.0f, 1.0f, 1.0f), vDirection(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.5f), 0.0f, 0.0f, 0.0f));
    m_Path.GetPointAndDirection(0.7f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vPoint, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(vDirection, 0.0f, 0.0f, 0.0f));

    Add(OrvexVector3f(4.0f, 5.0f, 6.0f));
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(0.1f), 4.0f, 5.0f, 6.0f));
    m_Path.GetPointAndDirection(0.9f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vPoint, 4.0f, 5.0f, 6.0f));
    // A single node has no segment to run along, so its direction is zero at every parameter tried
    // here.
    EXPECT_TRUE(VectorNear(vDirection, 0.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, NodesBeyondTheMostAPathTakesAreRefusedWithAReport)
{
    m_Path.SetName("Convoy");
    for (int i = 0; i < CPath3D::MAX_NODES; ++i)
        Add(OrvexVector3f(static_cast<float>(i), 0.0f, 0.0f));
    ASSERT_EQ(m_Path.GetNodeCount(), CPath3D::MAX_NODES);
    // Capturing starts after the path is full, so the report looked for below comes from the
    // refused node.
    CReportCapture reports;
    // Placed far from the others: had it been added, the path would end at x = 1000 instead of
    // 255, the position of the last accepted node.
    PathNode3D extra(OrvexVector3f(1000.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    EXPECT_FALSE(m_Path.AddNode(&extra));
    EXPECT_TRUE(reports.Contains("Path 'Convoy' already holds 256 nodes"));
    EXPECT_EQ(m_Path.GetNodeCount(), CPath3D::MAX_NODES);
    // The engine's path must be refused the node as well, or its count would no longer match the
    // path's own.
    EXPECT_EQ(m_Path.GetPath3DImpl()->GetEnginePath()->GetPathNodeCount(), CPath3D::MAX_NODES);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 255.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_Path.AddNode(nullptr));
    EXPECT_EQ(m_Path.GetNode(CPath3D::MAX_NODES), nullptr);
    EXPECT_EQ(m_Path.GetNode(-1), nullptr);
}

TEST_F(CPath3DTest, AnAttachedPathMovesAndTurnsWithItsEntity)
{
    MakeSegment();
    CEntity3D carrier;
    carrier.SetPosition(OrvexVector3f(2.0f, 3.0f, 0.0f));
    m_Path.AttachToEntity(&carrier);
    EXPECT_EQ(m_Path.GetParent(), &carrier);
    // Where it was at the moment it was attached.
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 0.0f, 0.0f));

    // The same parameter, 1.0, is asked for before and after this move, so the path may not answer
    // with a world point kept from the earlier call.
    carrier.SetPosition(OrvexVector3f(7.0f, 3.0f, 0.0f));
    carrier.SetOrientation(TurnedLeft());
    // (10, 0, 0) - the pivot (2, 3, 0) = (8, -3, 0), turned left (3, 8, 0), at (7, 3, 0).
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 11.0f, 0.0f));
    OrvexVector3f vPoint, vDirection;
    m_Path.GetPointAndDirection(0.0f, &vPoint, &vDirection);
    // (0, 0, 0) - (2, 3, 0) turned left is (3, -2, 0).
    EXPECT_TRUE(VectorNear(vPoint, 10.0f, 1.0f, 0.0f));
    // A direction is turned with the carrier but not shifted by its position: (10, 0, 0) turned
    // left is (0, 10, 0).
    EXPECT_TRUE(VectorNear(vDirection, 0.0f, 10.0f, 0.0f));
}

TEST_F(CPath3DTest, APathLetGoByItsEntityStaysWhereItWas)
{
    MakeSegment();
    CEntity3D carrier;
    m_Path.AttachToEntity(&carrier);
    carrier.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    carrier.SetOrientation(TurnedLeft());
    const OrvexVector3f vEnd = m_Path.GetPoint(1.0f);
    EXPECT_TRUE(VectorNear(vEnd, 5.0f, 10.0f, 0.0f));

    // Letting go hands the carrier's position and turn over to the path. The end point needs both:
    // (10, 0, 0) turned left is (0, 10, 0), and adding (5, 0, 0) gives (5, 10, 0).
    m_Path.AttachToEntity(nullptr);
    EXPECT_EQ(m_Path.GetParent(), nullptr);
    EXPECT_EQ(carrier.GetChildrenCount(), 0);
    EXPECT_TRUE(VectorNear(m_Path.GetPosition(), 5.0f, 0.0f, 0.0f));
    carrier.SetPosition(OrvexVector3f(50.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 5.0f, 10.0f, 0.0f, 0.0f));

    // Without a parent, nothing happens.
    m_Path.AttachToEntity(nullptr);
    EXPECT_TRUE(VectorNear(m_Path.GetPosition(), 5.0f, 0.0f, 0.0f));
}

TEST_F(CPath3DTest, AFollowingPathMovesWithItsEntityWithoutTurning)
{
    MakeSegment();
    CEntity3D leader;
    leader.SetPosition(OrvexVector3f(1.0f, 1.0f, 1.0f));
    // Only the leader's travel from this moment on counts, not its position: going from z = 1 to z
    // = 4 lifts the path by 3. Following also makes no parent link, unlike AttachToEntity.
    m_Path.FollowEntity(&leader);
    EXPECT_EQ(m_Path.GetParent(), nullptr);
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 0.0f, 0.0f));

    leader.SetPosition(OrvexVector3f(1.0f, 1.0f, 4.0f));
    leader.SetOrientation(TurnedLeft());
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 0.0f, 3.0f));
    OrvexVector3f vPoint, vDirection;
    m_Path.GetPointAndDirection(0.0f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vPoint, 0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));

    // Letting go makes the movement the path's own: the points stay.
    m_Path.FollowEntity(nullptr);
    EXPECT_TRUE(VectorNear(m_Path.GetPosition(), 0.0f, 0.0f, 3.0f));
    leader.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 0.0f, 3.0f));
    m_Path.GetPointAndDirection(0.0f, &vPoint, &vDirection);
    EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));

    // Following nothing, letting go changes nothing.
    m_Path.FollowEntity(nullptr);
    EXPECT_TRUE(VectorNear(m_Path.GetPosition(), 0.0f, 0.0f, 3.0f));
}

// A path turned on its own (as one let go by a turned carrier is) still only moves while it
// follows: its points are its nodes moved by its position and the entity's travel, its
// directions the nodes' own.
TEST_F(CPath3DTest, AFollowingPathIsNotTurnedByItsOwnOrientation)
{
    MakeSegment();
    // A quarter and a half turn: if the path's own orientation were applied, the end node would
    // land at (0, 10) or (-10, 0) instead of (10, 0).
    for (const OrvexMatrix3x3& mOrientation : {TurnedLeft(), TurnedLeft() * TurnedLeft()})
    {
        // Set anew in each round, because letting go at the end of the previous one added the
        // leader's travel to the path's position. The expected z of 4 is this 1 plus a travel of
        // 3.
        m_Path.SetPosition(OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_Path.SetOrientation(mOrientation);
        CEntity3D leader;
        leader.SetPosition(OrvexVector3f(1.0f, 1.0f, 1.0f));
        m_Path.FollowEntity(&leader);
        leader.SetPosition(OrvexVector3f(1.0f, 1.0f, 4.0f));
        EXPECT_TRUE(VectorNear(m_Path.GetPoint(1.0f), 10.0f, 0.0f, 4.0f));
        OrvexVector3f vPoint, vDirection;
        m_Path.GetPointAndDirection(0.0f, &vPoint, &vDirection);
        EXPECT_TRUE(VectorNear(vPoint, 0.0f, 0.0f, 4.0f));
        EXPECT_TRUE(VectorNear(vDirection, 10.0f, 0.0f, 0.0f));
        // The leader is destroyed at the end of each round, so the path has to let go of it first.
        m_Path.FollowEntity(nullptr);
    }
}

TEST(CPath3D, ThePathLetsGoOfTheEnginePathAndItsNodes)
{
    // Counts are compared with these starting values, so engine objects that are already alive do
    // not disturb the test.
    const int iPaths = VisPath_cl::GetLivePathCount();
    const int iNodes = VisPathNode_cl::GetLiveNodeCount();
    {
        PathNode3D first(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D second(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        // Held as a CEntity3D so that reset deletes through the base class, which relies on a
        // virtual destructor to reach the path's own cleanup.
        std::unique_ptr<CEntity3D> pPath = std::make_unique<CPath3D>();
        static_cast<CPath3D*>(pPath.get())->AddNode(&first);
        static_cast<CPath3D*>(pPath.get())->AddNode(&second);
        EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths + 1);
        EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes + 2);
        // Deleted through its entity face: the path part goes too.
        pPath.reset();
        // The nodes are locals that the path only points at, so they must still be usable after
        // the path is gone.
        EXPECT_TRUE(VectorNear(first.GetPosition(), 0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(VisPath_cl::GetLivePathCount(), iPaths);
    EXPECT_EQ(VisPathNode_cl::GetLiveNodeCount(), iNodes);
}
