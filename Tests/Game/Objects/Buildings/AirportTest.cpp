// Airports: free runways and parking points, the runway footprint, the runway surface under a
// ray, the airfield box and the scene's airports in the world's list.
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CAirportTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pPhysics = std::make_unique<CVNPhysXManager>(); }

    // A runway of that length along the airport's X, 40 wide, with that many boundaries and
    // parking points.
    static CAirport::CRunway* AddRunway(CAirport& airport, float fLength, int iBoundaries, int iPoints)
    {
        auto* pRunway = new CAirport::CRunway(fLength, 40.0f, "defaultName", 1);
        airport.AddRunway(pRunway);
        for (int i = 0; i < iBoundaries; ++i)
            pRunway->AddBoundary(new CAirport::CRunwayBoundry("A", "B", OrvexVector3f(-900, 0, 100), OrvexVector3f(-500, 0, 5)));
        for (int i = 0; i < iPoints; ++i)
            pRunway->AddParkingPoint(new CAirport::CParkingPoint);
        return pRunway;
    }

    std::unique_ptr<CVNPhysXManager> m_pPhysics;
};
} // namespace

TEST_F(CAirportTest, AFreeRunwayHasABoundaryAndNoLivingOccupant)
{
    CAirport airport(1);
    CAirport::CRunway* pBare = AddRunway(airport, 800, 0, 0);
    CAirport::CRunway* pOpen = AddRunway(airport, 800, 1, 0);
    EXPECT_FALSE(pBare->IsOccupied());
    EXPECT_EQ(airport.GetFreeRunway(), pOpen) << "a runway without boundaries is never offered";

    GameObjectsTest::CPartsObject plane(EOT_PLANE);
    pOpen->SetOccupant(&plane);
    EXPECT_TRUE(pOpen->IsOccupiedBy(&plane));
    EXPECT_EQ(airport.GetFreeRunway(), nullptr);

    // A destroyed occupant frees the runway and is forgotten; a parking point keeps it.
    plane.GetDesc().m_bDestroyed = true;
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
    CAirport::CRunway* pFirst = AddRunway(airport, 800, 1, 3);
    CAirport::CRunway* pSecond = AddRunway(airport, 600, 2, 2);
    struct SCase
    {
        int m_iIndex;
        IAirport::IParkingPoint* m_pExpected;
    };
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

    EXPECT_EQ(airport.GetRunwayBoundariesCount(), 3);
    EXPECT_EQ(airport.GetRunwayBoundary(0), pFirst->GetBoundaries()[0]);
    EXPECT_EQ(airport.GetRunwayBoundary(2), pSecond->GetBoundaries()[1]);
    EXPECT_EQ(airport.GetRunwayBoundary(3), nullptr);

    GameObjectsTest::CPartsObject plane(EOT_PLANE);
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
    CAirport::CRunway* pRunway = AddRunway(airport, 800, 1, 0);
    // Turned a quarter: the runway runs along the world's Y.
    airport.SetOrientation(OrvexVector3f(0, 1, 0), OrvexVector3f(0, 0, 1));
    struct SCase
    {
        OrvexVector3f m_vPoint;
        bool m_bOn;
    };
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
    pRunway->SetPosition(OrvexVector3f(100, 0, 0));
    airport.SetPosition(OrvexVector3f(0, 0, 50));
    airport.SetOrientation(OrvexVector3f(0, 1, 0), OrvexVector3f(0, 0, 1));
    EXPECT_NEAR(pRunway->GetBox().m_vCentre.y, 100.0f, 1e-3f);
    EXPECT_NEAR(pRunway->GetBox().m_vCentre.z, 50.0f, 1e-3f);
    SRunwayRayHit hit;
    EXPECT_TRUE(pRunway->IntersectRay(SRunwayRay{OrvexVector3f(0, 450, 60), OrvexVector3f(0, 0, -1)}, 20.0f, hit));
    OrvexVector3f vStart;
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
    airport.SetField(10, 10, 10);
    EXPECT_EQ(airport.GetFieldBox(), pBox);
    EXPECT_EQ(airport.GetFieldSizeX(), 1200.0f);
    EXPECT_EQ(airport.GetCollisional()->GetObjectsCount(), 1);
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
    CVorennaWorld::RemoveSceneAirport(&first);
    CVorennaWorld::RemoveSceneAirport(&second);
    EXPECT_EQ(CVorennaWorld::GetAirportCount(), 0);
}
