// The debug-draw queue (ageing, expiry, removal) and the primitives' line meshes as the
// engine draws them: what each shape builds, where it is placed, the clamped sphere detail
// and circle segment counts, and how long a primitive stays in the drawn frames.
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugDrawManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugVisionMeshPrimitive.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// A primitive that logs what is done to it.
class CLoggedPrimitive : public CDebugPrimitive
{
public:
    // The log is held by reference and written to even by the destructor, so it must outlive the
    // manager that owns the primitive. The tests declare it first for that reason.
    CLoggedPrimitive(const char* szName, float fLifetime, std::vector<std::string>& vLog)
        : CDebugPrimitive(fLifetime), m_sName(szName), m_vLog(vLog)
    {
    }
    ~CLoggedPrimitive() override { m_vLog.push_back("delete " + m_sName); }
    void Build() override { m_vLog.push_back("build " + m_sName); }
    void Draw() override { m_vLog.push_back("draw " + m_sName); }
    void Age(float fDt) override
    {
        // Cuts the six decimals of to_string to two: 0.25 becomes "0.250000" and is logged as
        // "0.25".
        m_vLog.push_back("age " + m_sName + " " + std::to_string(fDt).substr(0, 4));
        // The base class does the counting down; without this call the primitive would never
        // expire.
        CDebugPrimitive::Age(fDt);
    }

private:
    std::string m_sName;
    std::vector<std::string>& m_vLog;
};

// Removal fills the gap with the last primitive, so the same place has to be looked at again
// before moving on. If the loop stepped ahead after deleting a, c would escape the check in this
// pass. The order of the primitives is therefore not kept.
TEST(CDebugDrawManagerTest, ExpiredPrimitivesGoTheLastTakingTheirPlace)
{
    std::vector<std::string> vLog;
    CDebugDrawManagerImpl manager;
    manager.AddPrimitive(new CLoggedPrimitive("a", -1.0f, vLog));
    manager.AddPrimitive(new CLoggedPrimitive("b", 1.0f, vLog));
    manager.AddPrimitive(new CLoggedPrimitive("c", -0.5f, vLog));
    // Adding builds at once, before any Update.
    EXPECT_EQ(vLog, (std::vector<std::string>{"build a", "build b", "build c"}));
    vLog.clear();

    manager.Update(0.25f);
    // a goes, c takes place 0 and goes too, then b is drawn and aged.
    EXPECT_EQ(vLog, (std::vector<std::string>{"delete a", "delete c", "draw b", "age b 0.25"}));
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
}

// Update checks the time left first, then draws and ages. From 0.5 the first call leaves 0, which
// is not below zero; the second still draws and leaves -0.1; the third finds that and deletes.
TEST(CDebugDrawManagerTest, APrimitiveLivesUntilItsTimeIsBelowZero)
{
    std::vector<std::string> vLog;
    CDebugDrawManagerImpl manager;
    manager.AddPrimitive(new CLoggedPrimitive("a", 0.5f, vLog));
    manager.Update(0.5f); // time left 0: still drawn next frame
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetPrimitiveCount(), 1);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetPrimitiveCount(), 0);
}

// The manager owns what it is given. "a" goes through RemoveAll and "b" with the manager at the
// end of the inner scope, while the log outside it stays readable.
TEST(CDebugDrawManagerTest, RemoveAllAndTheDestructorDeleteEveryPrimitive)
{
    std::vector<std::string> vLog;
    {
        CDebugDrawManagerImpl manager;
        manager.AddPrimitive(new CLoggedPrimitive("a", 1.0f, vLog));
        manager.RemoveAll();
        EXPECT_EQ(manager.GetPrimitiveCount(), 0);
        manager.AddPrimitive(new CLoggedPrimitive("b", 1.0f, vLog));
    }
    EXPECT_EQ(vLog, (std::vector<std::string>{"build a", "delete a", "build b", "delete b"}));
}
} // namespace

namespace
{
class CDebugDrawTest : public CVisionTest
{
protected:
    // The mesh objects the main context drew in a new frame.
    static std::vector<VisRecordedMeshObject_t> Drawn()
    {
        // Clearing first makes every call return one frame's meshes only. The manager is not
        // updated here, so looking at the scene does not age the primitives.
        VisionTestAccess::ClearFrameRecord();
        VisRenderContext_cl* pContext = VisRenderContext_cl::GetMainRenderContext();
        pContext->RenderScene();
        return VisionTestAccess::GetOpenFrame().GetMeshObjects(pContext->GetName());
    }

    static CDebugVisionMeshPrimitive* MeshPrimitive(const CDebugDrawManager& manager, int iIndex)
    {
        return dynamic_cast<CDebugVisionMeshPrimitive*>(manager.GetPrimitive(iIndex));
    }

    CDebugDrawManagerImpl m_Manager;
};

void ExpectNear(const VisVector_cl& vActual, const OrvexVector3f& vExpected)
{
    EXPECT_NEAR(vActual.x, vExpected.x, 1e-4f);
    EXPECT_NEAR(vActual.y, vExpected.y, 1e-4f);
    EXPECT_NEAR(vActual.z, vExpected.z, 1e-4f);
}

// Shared arguments whose meaning depends on the call: kB serves as an end point, a box size, a
// circle's normal or a position. Its three components differ, so mixed-up axes show.
const OrvexVector3f kA(1.0f, 2.0f, 3.0f);
const OrvexVector3f kB(4.0f, 6.0f, 8.0f);
const OrvexVector3f kC(-1.0f, 0.0f, 5.0f);
const OrvexVector2f kP(1.0f, 2.0f);
const OrvexVector2f kQ(3.0f, 4.0f);
// Four different bytes, so that a swapped channel changes the value.
constexpr uint32_t kColor = 0x80402010u;

// One queue operation and the mesh it must leave in the scene.
struct SShapeCase
{
    const char* m_szName;
    std::function<void(CDebugDrawManager&)> m_Queue;
    int m_iVertices;
    int m_iIndices;
    // Zero for shapes whose vertices are already in world space; the given point for those built
    // around their own origin and moved by the mesh object.
    OrvexVector3f m_vPlacedAt;
    std::vector<uint32_t> m_FirstIndices; // the first indices, enough to tell the shape
};

// GoogleTest finds this by argument lookup and prints the name for a failing case. It has to stay
// in the namespace of SShapeCase to be found.
void PrintTo(const SShapeCase& shape, std::ostream* pStream) { *pStream << shape.m_szName; }

class CDebugShapeTest : public CDebugDrawTest, public ::testing::WithParamInterface<SShapeCase>
{
};

// Turns x into y. Its columns are (0, 1, 0), (-1, 0, 0) and (0, 0, 1), which the axes test reads
// off directly.
const OrvexMatrix3x3 kQuarterTurn(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f); // about z

// Line lists use two indices an edge: a box has 12 edges and so 24, a circle of 5 segments has 10.
// The spheres fit n = 4 << detail points a ring, with n * (n / 2 - 1) + 2 vertices and 2 * n * n
// indices: detail 0 gives 4 * 1 + 2 = 6 and 32, detail 3 gives 32 * 15 + 2 = 482 and 2048. The 2D
// shapes leave their line mesh empty, but it still counts as one drawn object.
const SShapeCase kShapes[] = {
    {"Line", [](CDebugDrawManager& m) { m.DrawLine3D(&kA, &kB, kColor, 7.0f, 1.0f); }, 2, 2, {0, 0, 0}, {0, 1}},
    {"Cross", [](CDebugDrawManager& m) { m.DrawCross3D(&kA, 2.0f, kColor, 1.0f); }, 6, 6, kA, {0, 1, 2, 3, 4, 5}},
    {"Triangle", [](CDebugDrawManager& m) { m.DrawTriangle3D(&kA, &kB, &kC, kColor, 0.0f, 1.0f); }, 3, 6, {0, 0, 0},
     {0, 1, 1, 2, 2, 0}},
    {"AxisAlignedBox", [](CDebugDrawManager& m) { m.DrawAABB3D(&kA, &kB, kColor, 0.0f, 1.0f); }, 8, 24, {0, 0, 0},
     {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7}},
    {"OrientedBox", [](CDebugDrawManager& m) { m.DrawOBB3D(&kQuarterTurn, &kA, &kB, kColor, 0.0f, 1.0f); }, 8, 24, kA,
     {0, 1, 1, 2, 2, 3, 3, 0}},
    {"Circle", [](CDebugDrawManager& m) { m.DrawCircle3D(&kA, &kB, 2.0f, kColor, 1.0f, 5); }, 5, 10, kA,
     {0, 1, 1, 2, 2, 3, 3, 4, 4, 0}},
    {"Axes", [](CDebugDrawManager& m) { m.DrawAxes3D(&kQuarterTurn, &kB, 2.0f, 1.0f); }, 6, 6, kB, {0, 1, 2, 3, 4, 5}},
    {"SphereDetail0", [](CDebugDrawManager& m) { m.DrawSphere3D(&kA, 1.0f, kColor, 1.0f, 0); }, 6, 32, {0, 0, 0},
     {0, 1, 1, 5, 0, 2, 2, 5}},
    {"SphereDetail3", [](CDebugDrawManager& m) { m.DrawSphere3D(&kA, 1.0f, kColor, 1.0f, 3); }, 482, 2 * 32 * 32,
     {0, 0, 0}, {0, 1, 1, 33}},
    {"Point2D", [](CDebugDrawManager& m) { m.DrawPoint2D(&kP, kColor, 1.0f); }, 0, 0, {0, 0, 0}, {}},
    {"Line2D", [](CDebugDrawManager& m) { m.DrawLine2D(&kP, &kQ, kColor, 1.0f); }, 0, 0, {0, 0, 0}, {}},
    {"Text2D", [](CDebugDrawManager& m) { m.DrawText2D(&kP, u"x", nullptr, kColor, 1.0f); }, 0, 0, {0, 0, 0}, {}},
};

TEST_P(CDebugShapeTest, BuildsItsLineMeshInTheScene)
{
    const SShapeCase& shape = GetParam();
    shape.m_Queue(m_Manager);
    ASSERT_EQ(m_Manager.GetPrimitiveCount(), 1);
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    const VisRecordedMeshObject_t& mesh = drawn[0];
    EXPECT_EQ(mesh.m_iPrimitiveType, VIS_PRIMITIVE_INDEXED_LINE_LIST);
    EXPECT_EQ(mesh.m_iOrder, 0x20000);
    EXPECT_EQ(static_cast<int>(mesh.m_Positions.size()), shape.m_iVertices);
    // Must stop the test on a mismatch, because the comparison below copies the first indices
    // without checking that there are enough of them.
    ASSERT_EQ(static_cast<int>(mesh.m_Indices.size()), shape.m_iIndices);
    ExpectNear(mesh.m_vPosition, shape.m_vPlacedAt);
    EXPECT_EQ(std::vector<uint32_t>(mesh.m_Indices.begin(), mesh.m_Indices.begin() + shape.m_FirstIndices.size()),
              shape.m_FirstIndices);
    // An index past the last vertex would make the renderer read outside the vertex buffer.
    for (uint32_t uIndex : mesh.m_Indices)
        EXPECT_LT(uIndex, static_cast<uint32_t>(shape.m_iVertices));
}

// Names each case after its shape, so names in the table must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Shapes, CDebugShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<SShapeCase>& info) { return info.param.m_szName; });

// The meshes are expected in the order they were queued, which is how the indices into the drawn
// list are chosen.
TEST_F(CDebugDrawTest, BoxesLineAndTriangleLieWhereTheyWereAskedInTheirColour)
{
    m_Manager.DrawAABB3D(&kA, &kB, kColor, 0.0f, 1.0f);
    m_Manager.DrawOBB3D(&kQuarterTurn, &kA, &kB, kColor, 0.0f, 1.0f);
    m_Manager.DrawLine3D(&kA, &kB, kColor, 0.0f, 1.0f);
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);

    const VisRecordedMeshObject_t& aabb = drawn[0];
    ExpectNear(aabb.m_Positions[0], kA);
    // Corner 2 has the largest x and y at the smallest z, and corner 6 lies straight above it, as
    // the edge pair 2, 6 in the shape table says.
    ExpectNear(aabb.m_Positions[2], OrvexVector3f(4.0f, 6.0f, 3.0f));
    ExpectNear(aabb.m_Positions[6], kB);
    ExpectNear(aabb.m_Positions[7], OrvexVector3f(4.0f, 2.0f, 8.0f));
    EXPECT_EQ(aabb.m_Colours, std::vector<uint32_t>(8, kColor));

    // Half the full extent around the object's origin, turned by the object's rotation.
    const VisRecordedMeshObject_t& obb = drawn[1];
    // kB is the full size here, (4, 6, 8), so the corners run from -(2, 3, 4) to (2, 3, 4). The
    // vertices stay unturned: the rotation sits on the mesh object and would be applied twice if
    // it were in both.
    ExpectNear(obb.m_Positions[0], OrvexVector3f(-2.0f, -3.0f, -4.0f));
    ExpectNear(obb.m_Positions[6], OrvexVector3f(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(obb.m_mRotation(0, 1), -1.0f);
    EXPECT_EQ(obb.m_mRotation(1, 0), 1.0f);

    ExpectNear(drawn[2].m_Positions[0], kA);
    ExpectNear(drawn[2].m_Positions[1], kB);
}

// Each axis is a pair of vertices, the origin and then the tip, relative to the object placed at
// kB. Both ends carry the same colour, so a line does not blend from one to another.
TEST_F(CDebugDrawTest, AxesAreTheRotationsColumnsWithTheSideAxisTurnedRound)
{
    m_Manager.DrawAxes3D(&kQuarterTurn, &kB, 2.0f, 1.0f);
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    const VisRecordedMeshObject_t& axes = drawn[0];
    ExpectNear(axes.m_Positions[0], OrvexVector3f(0.0f, 0.0f, 0.0f));
    ExpectNear(axes.m_Positions[1], OrvexVector3f(0.0f, 2.0f, 0.0f));  // 2 x column 0
    ExpectNear(axes.m_Positions[3], OrvexVector3f(2.0f, 0.0f, 0.0f));  // 2 x -column 1
    ExpectNear(axes.m_Positions[5], OrvexVector3f(0.0f, 0.0f, 2.0f));  // 2 x column 2
    EXPECT_EQ(axes.m_Colours, (std::vector<uint32_t>{0xff00ff00u, 0xff00ff00u, 0xffff0000u, 0xffff0000u, 0xff0000ffu,
                                                     0xff0000ffu}));
}

// Detail is clamped at both ends, so -3 gives the mesh of 0 and 9 that of 6. Detail 0 has a single
// ring, the equator, between the poles.
TEST_F(CDebugDrawTest, SpherePolesRingsAndDetailClampedToZeroToSix)
{
    m_Manager.DrawSphere3D(&kA, 2.0f, kColor, 1.0f, 0);
    m_Manager.DrawSphere3D(&kA, 2.0f, kColor, 1.0f, -3); // as detail 0
    m_Manager.DrawSphere3D(&kA, 2.0f, kColor, 1.0f, 6);
    m_Manager.DrawSphere3D(&kA, 2.0f, kColor, 1.0f, 9); // as detail 6
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);

    const VisRecordedMeshObject_t& coarse = drawn[0];
    // Has to hold before the corners up to index 5 are read.
    ASSERT_EQ(coarse.m_Positions.size(), 6u);
    ExpectNear(coarse.m_Positions[0], kA + OrvexVector3f(0.0f, 0.0f, 2.0f)); // top pole
    ExpectNear(coarse.m_Positions[1], kA + OrvexVector3f(2.0f, 0.0f, 0.0f)); // the equator, h = 0
    ExpectNear(coarse.m_Positions[2], kA + OrvexVector3f(0.0f, -2.0f, 0.0f)); // h = pi/2 goes to -y
    ExpectNear(coarse.m_Positions[5], kA - OrvexVector3f(0.0f, 0.0f, 2.0f)); // bottom pole
    EXPECT_EQ(drawn[1].m_Positions.size(), 6u);

    // 256 points a ring, 127 rings and the poles: the most 16-bit indices reach.
    EXPECT_EQ(drawn[2].m_Positions.size(), 256u * 127u + 2u);
    // One step more would need 512 * 255 + 2 = 130562 vertices, past the 65535 that a 16-bit index
    // can name; detail 6 has 32514.
    EXPECT_EQ(drawn[3].m_Positions.size(), drawn[2].m_Positions.size());
    for (uint32_t uIndex : drawn[3].m_Indices)
        ASSERT_LT(uIndex, drawn[3].m_Positions.size());
}

// Segment counts are held between 3, the fewest that enclose an area, and 255: 0 and -5 become 3,
// 256 becomes 255, and 4 stays as it is.
TEST_F(CDebugDrawTest, CircleSegmentsClampedAndTheBasisOfAnEvenNormal)
{
    const OrvexVector3f vEven(1.0f, 1.0f, 1.0f);
    m_Manager.DrawCircle3D(&kA, &vEven, 2.0f, kColor, 1.0f, 4);
    m_Manager.DrawCircle3D(&kA, &kB, 2.0f, kColor, 1.0f, 0);
    m_Manager.DrawCircle3D(&kA, &kB, 2.0f, kColor, 1.0f, 256);
    m_Manager.DrawCircle3D(&kA, &kB, 2.0f, kColor, 1.0f, -5);
    ASSERT_EQ(m_Manager.GetPrimitiveCount(), 4);
    // The unchecked casts are valid because this test queues nothing but circles.
    EXPECT_EQ(static_cast<CDebugCircle3DPrimitive*>(m_Manager.GetPrimitive(1))->GetSegmentCount(), 3);
    EXPECT_EQ(static_cast<CDebugCircle3DPrimitive*>(m_Manager.GetPrimitive(2))->GetSegmentCount(), 255);
    EXPECT_EQ(static_cast<CDebugCircle3DPrimitive*>(m_Manager.GetPrimitive(3))->GetSegmentCount(), 3);

    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    // k = (1, 0, 0): u = n x k = (0, 1, -1), v = n x u = (-2, 1, 1), both normalised.
    const float fU = 2.0f / std::sqrt(2.0f);
    // The radius 2 over the length of each unnormalised vector: |(0, 1, -1)| is the root of 2,
    // giving about 1.414, and |(-2, 1, 1)| the root of 6, giving about 0.816.
    const float fV = 2.0f / std::sqrt(6.0f);
    ExpectNear(drawn[0].m_Positions[0], OrvexVector3f(0.0f, fU, -fU));               // r u
    ExpectNear(drawn[0].m_Positions[1], OrvexVector3f(2.0f * fV, -fV, -fV));         // -r v
    EXPECT_EQ(drawn[0].m_Indices, (std::vector<uint32_t>{0, 1, 1, 2, 2, 3, 3, 0}));
    EXPECT_EQ(drawn[1].m_Positions.size(), 3u);
    // The last edge returns to vertex 0 and closes the circle.
    EXPECT_EQ(drawn[1].m_Indices.back(), 0u);
    EXPECT_EQ(drawn[2].m_Positions.size(), 255u);
}

// The time left runs 0.5, 0.3, 0.1, -0.1. It is already below zero after the third update, but
// that is only checked at the start of the next one, so all ten are still in the scene until the
// fourth.
TEST_F(CDebugDrawTest, TenPrimitivesOfHalfASecondAgeOutOnTheFourthStepOfAFifth)
{
    for (int i = 0; i < 10; ++i)
        m_Manager.DrawCross3D(&kA, 1.0f, kColor, 0.5f);
    for (int iStep = 1; iStep <= 3; ++iStep)
    {
        m_Manager.Update(0.2f);
        EXPECT_EQ(m_Manager.GetPrimitiveCount(), 10) << "after update " << iStep;
        EXPECT_EQ(Drawn().size(), 10u) << "after update " << iStep;
    }
    m_Manager.Update(0.2f);
    EXPECT_EQ(m_Manager.GetPrimitiveCount(), 0);
    EXPECT_TRUE(Drawn().empty());
}

// Zero is not below zero, so that line passes the check once, is drawn, and ages to -0.016, which
// removes it at the next update. The negative one fails the check before it is ever drawn by an
// update.
TEST_F(CDebugDrawTest, LifetimeZeroShowsInExactlyOneFrameAndANegativeOneInNone)
{
    m_Manager.DrawLine3D(&kA, &kB, kColor, 0.0f, 0.0f);
    m_Manager.DrawLine3D(&kA, &kC, kColor, 0.0f, -1.0f);
    m_Manager.Update(0.016f); // the frame's update: the negative one goes, the other is drawn
    ASSERT_EQ(m_Manager.GetPrimitiveCount(), 1);
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // The two lines share their start, so the end point tells which survived: kB belongs to the
    // one with lifetime zero.
    ExpectNear(drawn[0].m_Positions[1], kB);
    m_Manager.Update(0.016f);
    EXPECT_EQ(m_Manager.GetPrimitiveCount(), 0);
    EXPECT_TRUE(Drawn().empty());
}

// Deleting a primitive must take its mesh object out of the scene as well, or the shape would go
// on being drawn with nothing left to age it.
TEST_F(CDebugDrawTest, RemoveAllTakesEveryMeshOutOfTheScene)
{
    m_Manager.RemoveAll(); // nothing queued: nothing happens
    m_Manager.DrawCross3D(&kA, 1.0f, kColor, 5.0f);
    m_Manager.DrawSphere3D(&kA, 1.0f, kColor, 5.0f, 1);
    EXPECT_EQ(Drawn().size(), 2u);
    m_Manager.RemoveAll();
    EXPECT_EQ(m_Manager.GetPrimitiveCount(), 0);
    EXPECT_TRUE(Drawn().empty());
}

// Each call has its null in a different argument, and each yields one report. The check comes
// before anything is queued, so no half-built primitive stays behind.
TEST_F(CDebugDrawTest, AMissingPointIsReportedAndQueuesNothing)
{
    CReportCapture reports;
    m_Manager.DrawLine3D(&kA, nullptr, kColor, 0.0f, 1.0f);
    m_Manager.DrawOBB3D(nullptr, &kA, &kB, kColor, 0.0f, 1.0f);
    m_Manager.DrawTriangle2D(&kP, &kQ, nullptr, kColor, 1.0f);
    EXPECT_EQ(m_Manager.GetPrimitiveCount(), 0);
    EXPECT_EQ(reports.Count(), 3u);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(CDebugDrawTest, ThePointBuildsASquareOfItsOwnThatIsNotPlaced)
{
    m_Manager.DrawPoint2D(&kP, kColor, 1.0f);
    auto* pPoint = dynamic_cast<CDebugPoint2DPrimitive*>(m_Manager.GetPrimitive(0));
    ASSERT_NE(pPoint, nullptr);
    VisMeshBuffer_cl* pSquare = pPoint->GetSquareMeshBuffer();
    ASSERT_NE(pSquare, nullptr);
    EXPECT_EQ(pSquare->GetVertexCount(), 4);
    // Two triangles, 1-0-2 and 2-0-3, that share the diagonal from 0 to 2.
    EXPECT_EQ(*pSquare->GetIndexBuffer(), (std::vector<uint32_t>{1, 0, 2, 2, 0, 3}));
    EXPECT_EQ((*pSquare->GetVertexBuffer())[2].m_uColor, kColor);
    EXPECT_EQ((*pSquare->GetVertexBuffer())[2].m_afPosition[0], 0.0f);
    ASSERT_EQ(Drawn().size(), 1u); // only the empty mesh of every primitive
    EXPECT_TRUE(Drawn()[0].m_Positions.empty());
}

TEST_F(CDebugDrawTest, A3DTextWithoutAMakerIsReportedAndAgesLikeTheOthers)
{
    // The maker is static and shared by all managers, so it is cleared here in case one was set
    // before.
    CDebugDrawManager::SetText3DMaker(nullptr);
    CReportCapture reports;
    m_Manager.DrawText3D(&kA, u"hello", nullptr, kColor, 0.1f);
    // The primitive is queued although it has no text object, so drawing and ageing must both cope
    // with a null text.
    ASSERT_EQ(m_Manager.GetPrimitiveCount(), 1);
    EXPECT_EQ(static_cast<CDebugText3DPrimitive*>(m_Manager.GetPrimitive(0))->GetText(), nullptr);
    EXPECT_TRUE(reports.Contains("no maker of 3D texts"));
    // The first update leaves 0.1 - 0.2 = -0.1, and the second removes the primitive.
    m_Manager.Update(0.2f);
    m_Manager.Update(0.2f);
    EXPECT_EQ(m_Manager.GetPrimitiveCount(), 0);
}
} // namespace
