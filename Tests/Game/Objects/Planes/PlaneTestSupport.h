// A plane for the tests of its cockpit and its controls: described as the scene's plane object
// describes it (of a type and flown by a player index), with its turn rates set by the test,
// in a mission that records what happens, with the frame time the cockpit reads set by the
// test (restored afterwards).
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace PlaneTest
{
// A plane's description as the scene's plane object gives it: of the type, flown by the player
// index (0: the AI), with the hit points (0: none given).
inline SInteractiveObjectDesc PlaneDesc(int32_t iType, int32_t iPlayer, float fHitPoints = 0.0f)
{
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iTypeIndex = iType;
    desc.m_iPlayer = iPlayer;
    if (fHitPoints > 0.0f)
        desc.m_fHitPoints = desc.m_fMaxHitPoints = fHitPoints;
    return desc;
}

// The ground for planes that stand, land or roll in the tests (which have no terrain): an
// airport with one runway, 4000 long and 400 wide along x, whose top lies at z = 0 around the
// origin. Planes on the ground find it as their landing place.
class CTestAirport
{
public:
    CTestAirport() : m_Airport(1)
    {
        m_pRunway = new CAirport::CRunway(4000.0f, 400.0f, "TestRunway", 1);
        m_pRunway->SetPosition(OrvexVector3f(0.0f, 0.0f, -0.5f));
        m_Airport.AddRunway(m_pRunway);
    }
    // The plane's landing place becomes the airport.
    void Hold(CBasePlane& plane) { plane.SetLandingPlace(&m_Airport); }
    CAirport& Get() { return m_Airport; }

private:
    CAirport m_Airport;
    CAirport::CRunway* m_pRunway; // the airport's
};

class CTestPlane : public CBasePlane
{
public:
    explicit CTestPlane(int32_t iType) : CBasePlane(iType) {}

    // The turn rates the control extension keeps, as if the controls had just turned it.
    void SetTurnRates(const OrvexVector3f& v) { m_vAngularVelocity = v; }
    // The speed the control extension keeps, as if the controls had just moved it.
    void SetFlightSpeed(float fSpeed) { m_fSpeed = fSpeed; }

    // What a landing-place search does to the plane; nothing by default.
    int32_t m_iStateOnLandingSearch = -1;
    int m_iLandingSearches = 0;
    void DetectLandingPlace() override
    {
        ++m_iLandingSearches;
        if (m_iStateOnLandingSearch >= 0)
            SetPlaneState(m_iStateOnLandingSearch);
    }
};

class CPlaneFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_fSavedFrameTime = Session().m_frameTime; }
    void TearDown() override
    {
        m_vPlanes.clear();
        Session().m_frameTime = m_fSavedFrameTime;
    }

    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }
    static void SetFrameTime(float fDeltaTime) { Session().m_frameTime = fDeltaTime; }

    CTestPlane& MakePlane(int32_t iPlayer, int32_t iType = 0)
    {
        m_vPlanes.push_back(std::make_unique<CTestPlane>(iType));
        CTestPlane& plane = *m_vPlanes.back();
        plane.SetDescription(PlaneDesc(iType, iPlayer));
        // On the ground the plane stands on the test runway.
        m_Airport.Hold(plane);
        return plane;
    }

    GameObjectsTest::CTestMission m_Mission;
    CTestAirport m_Airport;
    std::vector<std::unique_ptr<CTestPlane>> m_vPlanes;
    float m_fSavedFrameTime = 0.0f;
};
// The fixture with the record of type 0 at hand: the test changes it, the fixture puts it back.
class CPlaneRecordFixture : public CPlaneFixture
{
protected:
    void SetUp() override
    {
        CPlaneFixture::SetUp();
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        ASSERT_NE(m_pRecord, nullptr);
        m_SavedRecord = *m_pRecord;
    }
    void TearDown() override
    {
        CPlaneFixture::TearDown();
        *m_pRecord = m_SavedRecord;
    }

    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
};
} // namespace PlaneTest
