// Airports: free runways and parking points, the runway footprint, the runway surface under a
// ray, the airfield box, the scene's airports in the world's list, and a runway's debug drawing.
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Builds airports in code and checks what they answer about runways, parking points, footprints,
// ray hits and the airfield box. The tests add runways and points to a CAirport, move or turn it,
// and then query both the airport and the runway, because child positions are relative to the
// airport. The parts are made with new, handed to the airport or runway, and not deleted by the
// tests. A physics manager must exist while airports do, so the first fixture creates one before
// each test body. The second fixture runs a whole engine instead and reads back the meshes
// recorded for one rendered frame.
class CAirportTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pPhysics = std::make_unique<CVNPhysXManager>(); }

    // A runway of that length along the airport's X, 40 wide, with that many boundaries and
    // parking points.
    static CAirport::CRunway* AddRunway(CAirport& airport, float fLength, int iBoundaries, int iPoints)
    {
        // The two sizes are used differently by the queries tested below: the collision box spans
        // half of each to either side of the centre, while the footprint spans the full value to
        // either side.
        auto* pRunway = new CAirport::CRunway(fLength, 40.0f, "defaultName", 1);
        airport.AddRunway(pRunway);
        // All boundaries get the same names and end points, so tests tell them apart by pointer
        // and order alone.
        for (int i = 0; i < iBoundaries; ++i)
            pRunway->AddBoundary(new CAirport::CRunwayBoundry("A", "B", OrvexVector3f(-900, 0, 100), OrvexVector3f(-500, 0, 5)));
        for (int i = 0; i < iPoints; ++i)
            pRunway->AddParkingPoint(new CAirport::CParkingPoint);
        return pRunway;
    }

    // Destroyed with the fixture, after the test body has ended, so an airport that is local to a
    // test is gone before the physics manager goes.
    std::unique_ptr<CVNPhysXManager> m_pPhysics;
};
} // namespace

TEST_F(CAirportTest, AFreeRunwayHasABoundaryAndNoLivingOccupant)
{
    CAirport airport(1);
    // Added first on purpose: a search that looked only at occupancy would return this runway,
    // since it is unoccupied too.
    CAirport::CRunway* pBare = AddRunway(airport, 800, 0, 0);
    CAirport::CRunway* pOpen = AddRunway(airport, 800, 1, 0);
    EXPECT_FALSE(pBare->IsOccupied());
    EXPECT_EQ(airport.GetFreeRunway(), pOpen) << "a runway without boundaries is never offered";

    GameObjectsTest::CPartsObject plane(EOT_PLANE);
    pOpen->SetOccupant(&plane);
    EXPECT_TRUE(pOpen->IsOccupiedBy(&plane));
    // The open runway is taken and the bare one still does not qualify, so the search ends with
    // null rather than a second choice.
    EXPECT_EQ(airport.GetFreeRunway(), nullptr);

    // A destroyed occupant frees the runway and is forgotten; a parking point keeps it.
    plane.GetDesc().m_bDestroyed = true;
    // The plane is already marked destroyed when the point receives it, so the point neither
    // refuses a destroyed occupant nor drops it when asked.
    CAirport::CParkingPoint point;
    point.SetOccupant(&plane);
    EXPECT_EQ(airport.GetFreeRunway(), pOpen);
    EXPECT_FALSE(pOpen->IsOccupiedBy(&plane));
    EXPECT_TRUE(point.IsOccupied());
}

TEST_F(CAirportTest, ParkingPointsAreTheAirportsOwnThenEachRunways)
{
    CAirport airport(1);
    CAirport::CParkingPoint* apOwn[2] = {new CAirport::CParkingPoint, new CAirport::CParkingPoint};
    airport.AddParkingPoint(apOwn[0]);
    airport.AddParkingPoint(apOwn[1]);
    // The airport's 2 own points take indices 0 and 1, this runway's 3 take 2 to 4, and the second
    // runway's 2 take 5 and 6. Index 5, for example, less 2 and less 3 is point 0 of the second
    // runway. Changing any count here shifts the table below.
    CAirport::CRunway* pFirst = AddRunway(airport, 800, 1, 3);
    CAirport::CRunway* pSecond = AddRunway(airport, 600, 2, 2);
    struct SCase
    {
        int m_iIndex;
        IAirport::IParkingPoint* m_pExpected;
    };
    // The rows sit on the edges of each range, with -1 and 7 just outside the whole list; both
    // must give null.
    const SCase cases[] = {
        {-1, nullptr},
        {0, apOwn[0]},
        {1, apOwn[1]},
        {2, pFirst->GetParkingPoint(0)},
        {4, pFirst->GetParkingPoint(2)},
        {5, pSecond->GetParkingPoint(0)},
        {6, pSecond->GetParkingPoint(1)},
        {7, nullptr},
    };
    EXPECT_EQ(airport.GetParkingPointsCount(), 7);
    for (const SCase& c : cases)
        EXPECT_EQ(airport.GetParkingPoint(c.m_iIndex), c.m_pExpected) << "index " << c.m_iIndex;

    // Boundaries are numbered across the runways in the same way: 1 on the first and 2 on the
    // second, so index 2 is the second runway's boundary 1 and index 3 is past the end.
    EXPECT_EQ(airport.GetRunwayBoundariesCount(), 3);
    EXPECT_EQ(airport.GetRunwayBoundary(0), pFirst->GetBoundaries()[0]);
    EXPECT_EQ(airport.GetRunwayBoundary(2), pSecond->GetBoundaries()[1]);
    EXPECT_EQ(airport.GetRunwayBoundary(3), nullptr);

    GameObjectsTest::CPartsObject plane(EOT_PLANE);
    // Filling both own points makes the search go on to the runways. One plane can hold several
    // points at once, as SetOccupant on one point does not release the others.
    apOwn[0]->SetOccupant(&plane);
    apOwn[1]->SetOccupant(&plane);
    EXPECT_EQ(airport.GetFreeParkingPoint(), pFirst->GetParkingPoint(0));
    pFirst->GetParkingPoint(0)->SetOccupant(&plane);
    EXPECT_EQ(pFirst->GetFreeParkingPoint(), pFirst->GetParkingPoint(1));
}

TEST_F(CAirportTest, TheFootprintIsTheFullLengthAndWidthAroundTheCentre)
{
    CAirport airport(1);
    airport.SetPosition(OrvexVector3f(1000, 500, 12));
    // The runway is already attached when the airport turns, so the footprint has to follow the
    // airport's present orientation and not the one it had when the runway was added.
    CAirport::CRunway* pRunway = AddRunway(airport, 800, 1, 0);
    // Turned a quarter: the runway runs along the world's Y.
    airport.SetOrientation(OrvexVector3f(0, 1, 0), OrvexVector3f(0, 0, 1));
    struct SCase
    {
        OrvexVector3f m_vPoint;
        bool m_bOn;
    };
    // Along Y, 0.9 * 800 = 720 from the centre is on and 880 is off; across, 39 is on and 41 is
    // off. The limits are therefore 800 and 40 to each side, not half of them. The heights 300 and
    // -50 show that z does not count, and the last row would be on the runway if the turn were
    // ignored.
    const SCase cases[] = {
        {OrvexVector3f(1000, 500 + 0.9f * 800, 300), true},
        {OrvexVector3f(1000, 500 - 0.9f * 800, -50), true},
        {OrvexVector3f(1000, 500 + 1.1f * 800, 12), false},
        {OrvexVector3f(1000 + 39, 500, 12), true},
        {OrvexVector3f(1000 + 41, 500, 12), false},
        {OrvexVector3f(1000 + 0.9f * 800, 500, 12), false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(pRunway->IsOnRunway(c.m_vPoint), c.m_bOn) << c.m_vPoint.x << ", " << c.m_vPoint.y;
        // With a single runway the airport must agree with it on every point.
        EXPECT_EQ(airport.IsOnRunway(c.m_vPoint), c.m_bOn);
    }
}

TEST_F(CAirportTest, ARayFindsTheRunwaySurfaceFromAboveOnly)
{
    CAirport airport(1);
    airport.SetPosition(OrvexVector3f(0, 0, 100));
    CAirport::CRunway* pRunway = AddRunway(airport, 800, 1, 0);
    struct SCase
    {
        const char* m_szWhat;
        OrvexVector3f m_vOrigin;
        OrvexVector3f m_vDirection;
        bool m_bHit;
        float m_fDistance;
    };
    // The box is 1 thick around z 100, so its top is at 100.5. From 110 straight down that is 9.5;
    // from 104.5 the drop of 4 at 0.8 per unit gives 5. The y of 30 misses because the box reaches
    // only 20 to each side, unlike the footprint. Starting inside the box or under it is a miss,
    // even though the ray crosses a face on its way out.
    const SCase cases[] = {
        {"from 10 above, straight down", OrvexVector3f(50, 5, 110), OrvexVector3f(0, 0, -1), true, 9.5f},
        {"a slanting ray", OrvexVector3f(0, 0, 104.5f), OrvexVector3f(0.6f, 0, -0.8f), true, 5.0f},
        {"beside the runway", OrvexVector3f(0, 30, 110), OrvexVector3f(0, 0, -1), false, 0.0f},
        {"from inside, below the top", OrvexVector3f(0, 0, 100.2f), OrvexVector3f(0, 0, -1), false, 0.0f},
        {"from below, upwards", OrvexVector3f(0, 0, 90), OrvexVector3f(0, 0, 1), false, 0.0f},
        {"along the surface inside the box", OrvexVector3f(-100, 0, 100.3f), OrvexVector3f(1, 0, 0), false, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SRunwayRayHit hit;
        // No real hit has a negative distance, so this value shows whether the query touched the
        // field.
        hit.m_fDistance = -1.0f;
        const bool bHit = airport.IntersectRunways(SRunwayRay{c.m_vOrigin, c.m_vDirection}, 20.0f, hit);
        EXPECT_EQ(bHit, c.m_bHit) << c.m_szWhat;
        EXPECT_EQ(hit.m_bHit, c.m_bHit) << c.m_szWhat;
        if (c.m_bHit)
        {
            EXPECT_NEAR(hit.m_fDistance, c.m_fDistance, 1e-3f) << c.m_szWhat;
            EXPECT_EQ(hit.m_pRunway, pRunway);
        }
        else
            EXPECT_EQ(hit.m_fDistance, -1.0f) << c.m_szWhat << ": a miss writes no distance";
    }
}

TEST_F(CAirportTest, TheRunwayBoxFollowsTheAirport)
{
    CAirport airport(1);
    CAirport::CRunway* pRunway = AddRunway(airport, 800, 1, 0);
    // The offset is in the airport's own axes and is set before the airport moves. After the
    // quarter turn local X points along world Y, so the centre ends at y 100, raised to z 50 by
    // the airport.
    pRunway->SetPosition(OrvexVector3f(100, 0, 0));
    airport.SetPosition(OrvexVector3f(0, 0, 50));
    airport.SetOrientation(OrvexVector3f(0, 1, 0), OrvexVector3f(0, 0, 1));
    EXPECT_NEAR(pRunway->GetBox().m_vCentre.y, 100.0f, 1e-3f);
    EXPECT_NEAR(pRunway->GetBox().m_vCentre.z, 50.0f, 1e-3f);
    SRunwayRayHit hit;
    // The turned box spans y from 100 - 400 = -300 to 500. A ray at y 450 hits only if the
    // runway's own offset is included; without it the box would end at 400.
    EXPECT_TRUE(pRunway->IntersectRay(SRunwayRay{OrvexVector3f(0, 450, 60), OrvexVector3f(0, 0, -1)}, 20.0f, hit));
    OrvexVector3f vStart;
    // The start is the low end of that span, which is -300 in world coordinates.
    pRunway->GetStartPoint(vStart);
    EXPECT_NEAR(vStart.y, -300.0f, 1e-3f);
}

TEST_F(CAirportTest, TheFirstAirfieldBoxStays)
{
    CAirport airport(1);
    airport.SetField(1200, 600, 40);
    CPhysXInteractiveCollisionalObject* pBox = airport.GetFieldBox();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetGroup(), IAirport::FIELD_GROUP);
    // A repeated call changes neither the box nor the stored size, and the count of 1 below shows
    // that no second box was registered.
    airport.SetField(10, 10, 10);
    EXPECT_EQ(airport.GetFieldBox(), pBox);
    EXPECT_EQ(airport.GetFieldSizeX(), 1200.0f);
    EXPECT_EQ(airport.GetCollisional()->GetObjectsCount(), 1);
    // Collision is switched by the group number: the same box drops to group 0 and later gets its
    // group back, without being made anew.
    airport.SetFieldCollisionEnabled(false);
    EXPECT_EQ(pBox->GetGroup(), 0);
    airport.SetFieldCollisionEnabled(true);
    EXPECT_EQ(pBox->GetGroup(), IAirport::FIELD_GROUP);
}

TEST_F(CAirportTest, TheWorldListsTheScenesAirportsWhileTheyLive)
{
    CAirport first(1), second(1);
    CVorennaWorld::AddSceneAirport(&first);
    CVorennaWorld::AddSceneAirport(&second);
    CVorennaWorld::AddSceneAirport(&first);
    EXPECT_EQ(CVorennaWorld::GetAirportCount(), 2);
    EXPECT_EQ(CVorennaWorld::GetAirport(0), &first);
    EXPECT_EQ(CVorennaWorld::GetAirport(1), &second);
    EXPECT_EQ(CVorennaWorld::GetAirport(2), nullptr);
    // The list hands back these very pointers, so both are taken out while the local airports
    // still live. The count of 0 also shows that adding the first one twice left no second entry.
    CVorennaWorld::RemoveSceneAirport(&first);
    CVorennaWorld::RemoveSceneAirport(&second);
    EXPECT_EQ(CVorennaWorld::GetAirportCount(), 0);
}

namespace
{
// An engine with its debug drawing, over a headless window whose main context draws the frames.
class CRunwayDebugDrawTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
    }
    // The debug meshes the main context draws in a new frame.
    static std::vector<VisRecordedMeshObject_t> Drawn()
    {
        // Clearing the record first leaves only what this one RenderScene call draws. The meshes
        // are returned by value, so the caller's copy stays valid through later frames.
        VisionTestAccess::ClearFrameRecord();
        VisRenderContext_cl* pContext = VisRenderContext_cl::GetMainRenderContext();
        pContext->RenderScene();
        return VisionTestAccess::GetOpenFrame().GetMeshObjects(pContext->GetName());
    }
    static void ExpectAt(const VisVector_cl& vActual, const OrvexVector3f& vExpected)
    {
        EXPECT_NEAR(vActual.x, vExpected.x, 1e-3f);
        EXPECT_NEAR(vActual.y, vExpected.y, 1e-3f);
        EXPECT_NEAR(vActual.z, vExpected.z, 1e-3f);
    }
    // The largest coordinate of the mesh's vertices along each axis, around its placement.
    static OrvexVector3f Reach(const VisRecordedMeshObject_t& mesh)
    {
        // Absolute values make this a half extent: vertices at -400 and 400 give 400. A mesh
        // without vertices gives zero.
        OrvexVector3f v(0.0f, 0.0f, 0.0f);
        for (const VisVector_cl& p : mesh.m_Positions)
            v = OrvexVector3f(std::max(v.x, std::fabs(p.x)), std::max(v.y, std::fabs(p.y)), std::max(v.z, std::fabs(p.z)));
        return v;
    }
};
} // namespace

// The runway's debugging aid: its box, each boundary as a line with its start and end marked
// (small markers), and a large marker on each parking point, all where the airport puts them
// and in their colours; drawn for the one frame.
TEST_F(CRunwayDebugDrawTest, ARunwayDrawsItsBoxItsBoundariesAndItsParkingPoints)
{
    CAirport airport(1);
    // The airport is not turned, so a world position here is the local one plus (1000, 2000, 10).
    // The boundary start (-900, 0, 100) becomes (100, 2000, 110).
    airport.SetPosition(OrvexVector3f(1000.0f, 2000.0f, 10.0f));
    auto* pRunway = new CAirport::CRunway(800.0f, 40.0f, "Main", 1);
    airport.AddRunway(pRunway);
    pRunway->AddBoundary(new CAirport::CRunwayBoundry("A", "B", OrvexVector3f(-900, 0, 100), OrvexVector3f(-500, 0, 5)));
    auto* pPoint = new CAirport::CParkingPoint;
    pRunway->AddParkingPoint(pPoint);
    pPoint->SetPosition(OrvexVector3f(100.0f, 50.0f, 0.0f));

    CDebugDrawManager* pDebugDraw = GetOrvexEngine()->GetDebugDrawManager();
    ASSERT_NE(pDebugDraw, nullptr);
    // Removes anything drawn earlier, so that the count below belongs to the runway alone.
    pDebugDraw->RemoveAll();
    pRunway->DebugDraw(0);
    const std::vector<VisRecordedMeshObject_t> drawn = Drawn();
    // One box, one line, two boundary markers and one parking marker. The checks below index by
    // this drawing order, so a wrong count has to stop the test here.
    ASSERT_EQ(drawn.size(), 5u);

    const VisRecordedMeshObject_t& box = drawn[0];
    EXPECT_EQ(box.m_Positions.size(), 8u);
    ExpectAt(box.m_vPosition, OrvexVector3f(1000.0f, 2000.0f, 10.0f));
    const OrvexVector3f vHalf = Reach(box);
    EXPECT_NEAR(vHalf.x, 400.0f, 1e-3f);
    EXPECT_NEAR(vHalf.y, 20.0f, 1e-3f);
    EXPECT_NEAR(vHalf.z, 0.5f, 1e-3f);

    // Unlike the box, whose vertices lie around its placement, the line is compared through its
    // vertices directly as world points.
    const VisRecordedMeshObject_t& line = drawn[1];
    ASSERT_EQ(line.m_Positions.size(), 2u);
    ExpectAt(line.m_Positions[0], OrvexVector3f(100.0f, 2000.0f, 110.0f));
    ExpectAt(line.m_Positions[1], OrvexVector3f(500.0f, 2000.0f, 15.0f));

    struct SMarker
    {
        const char* m_szName;
        OrvexVector3f m_vAt;
        float m_fSize;
        uint32_t m_uColour;
    };
    // The size is the reach from the marker's centre to a tip, so a 2 spans 4 in all. The order of
    // the rows has to match the drawing order after the box and the line.
    const SMarker aMarkers[] = {{"boundary start", OrvexVector3f(100.0f, 2000.0f, 110.0f), 2.0f, 0xFF0000FFu},
                                {"boundary end", OrvexVector3f(500.0f, 2000.0f, 15.0f), 2.0f, 0xFFFF8000u},
                                {"parking point", OrvexVector3f(1100.0f, 2050.0f, 10.0f), 10.0f, 0xFFFFFF00u}};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(aMarkers[i].m_szName);
        const VisRecordedMeshObject_t& marker = drawn[2 + i];
        EXPECT_EQ(marker.m_Positions.size(), 6u) << "a cross";
        ExpectAt(marker.m_vPosition, aMarkers[i].m_vAt);
        EXPECT_NEAR(Reach(marker).x, aMarkers[i].m_fSize, 1e-4f);
        EXPECT_EQ(marker.m_Colours, std::vector<uint32_t>(marker.m_Positions.size(), aMarkers[i].m_uColour));
    }
    EXPECT_EQ(box.m_Colours, std::vector<uint32_t>(8, 0xFFFFFF00u));
    EXPECT_EQ(line.m_Colours, std::vector<uint32_t>(2, 0xFFFF0000u));

    // For the one frame: the next update takes them away.
    pDebugDraw->Update(0.02f);
    pDebugDraw->Update(0.02f);
    EXPECT_EQ(pDebugDraw->GetPrimitiveCount(), 0);
}
