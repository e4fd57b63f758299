// The landing assist of a player's plane: every airport's runways are checked a few times a
// second; a plane lined up with one, low and near enough, is trying to land and its gear comes
// down by itself, its player's camera going to the close view; one too far, too high, beside
// the runway, across it, leaving it or in a mission without airports is not. Once the approach
// is lost the gear goes up again and the camera back to the player's own view. The approach
// and its loss are run-log lines.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
int32_t LandingAssistTestEasy() { return DIFFICULTY_EASY; }

// A mission with one player and the airports the test adds.
class CLandingAssistMission : public IGlobalAccess, public IObjectAccess
{
public:
    CLandingAssistMission() { SetGlobalAccess(this); }
    ~CLandingAssistMission() override { SetGlobalAccess(nullptr); }
    IObjectAccess* GetObjectAccess() override { return this; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return &m_Explosions; }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CPlayer* GetPlayer(int32_t iPlayer) override { return iPlayer == 0 ? m_pPlayer : nullptr; }
    CObjectColection<IAirport>* GetAirports() override { return m_pAirports.get(); }

    CPlayer* m_pPlayer = nullptr;
    std::unique_ptr<CObjectColection<IAirport>> m_pAirports; // the airports are not owned
    CDamageExplosionManager m_Explosions;
};

class CPlayerPlaneLandingAssistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPhysics = std::make_unique<CVNPhysXManager>();
        m_pSavedReader = CDifficultySource::SetReader(&LandingAssistTestEasy);
        m_pMission = std::make_unique<CLandingAssistMission>();
        m_pPlayer = std::make_unique<CPlayer>(m_pMission.get(), 0, 1, true);
        m_pMission->m_pPlayer = m_pPlayer.get();
        // An airport at the origin, its 800 long runway along the world's X, 20 high.
        m_pAirport = std::make_unique<CAirport>(1);
        m_pAirport->SetPosition(OrvexVector3f(0.0f, 0.0f, 20.0f));
        m_pAirport->AddRunway(new CAirport::CRunway(800.0f, 40.0f, "Runway", 1));
    }
    void TearDown() override
    {
        m_vPlanes.clear();
        m_pAirport.reset();
        m_pPlayer.reset();
        m_pMission.reset();
        CDifficultySource::SetReader(m_pSavedReader);
        m_pPhysics.reset();
    }

    // Player 1's flying plane with retractable gear, up, at the place heading that way.
    CBasePlane& MakePlane(const OrvexVector3f& vPosition, const OrvexVector3f& vDirection)
    {
        m_vPlanes.push_back(std::make_unique<CBasePlane>(0));
        CBasePlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = 1;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        desc.MakeName() = "Lander";
        plane.SetDescription(desc);
        plane.SetRetractableGear(true);
        plane.SetLandingGearPosition(0.0f);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetPosition(vPosition);
        plane.SetOrientation(vDirection, OrvexVector3f(0.0f, 0.0f, 1.0f));
        return plane;
    }

    // The player's plane cameras, past the ten seconds after a take-off in which they take no
    // automatic view.
    CPlaneVNCameraManager& Views()
    {
        CPlaneVNCameraManager& views = *m_pPlayer->GetCameraManager()->GetPlaneCameras();
        if (views.GetTakeOffTime() < 10.0f)
            views.Update(10.0f);
        return views;
    }

    std::unique_ptr<CVNPhysXManager> m_pPhysics;
    CDifficultySource::Reader m_pSavedReader = nullptr;
    std::unique_ptr<CLandingAssistMission> m_pMission;
    std::unique_ptr<CPlayer> m_pPlayer;
    std::unique_ptr<CAirport> m_pAirport;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
};
} // namespace

TEST_F(CPlayerPlaneLandingAssistTest, APlaneLinedUpWithARunwayWithinReachTriesToLandAndLowersItsGear)
{
    const OrvexVector3f vEast(1.0f, 0.0f, 0.0f), vWest(-1.0f, 0.0f, 0.0f), vNorth(0.0f, 1.0f, 0.0f);
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vPosition;
        OrvexVector3f m_vDirection;
        bool m_bAirport;
        bool m_bLanding;
    };
    // The runway runs from (-400, 0, 20) to (400, 0, 20); the reach is 500 from it, 50 beside
    // it and 100 above it, the heading within about 78 degrees of its line. The plane flies
    // about 150 on before the first check.
    const SCase aCases[] = {
        {"lined up short of the start", OrvexVector3f(-700.0f, 0.0f, 70.0f), vEast, true, true},
        {"over the runway, landing the other way", OrvexVector3f(300.0f, 0.0f, 70.0f), vWest, true, true},
        {"lined up from past the end", OrvexVector3f(700.0f, 20.0f, 70.0f), vWest, true, true},
        {"too far out", OrvexVector3f(-1200.0f, 0.0f, 70.0f), vEast, true, false},
        {"too high", OrvexVector3f(-700.0f, 0.0f, 140.0f), vEast, true, false},
        {"beside the runway", OrvexVector3f(-700.0f, 60.0f, 70.0f), vEast, true, false},
        {"across the runway", OrvexVector3f(0.0f, -200.0f, 70.0f), vNorth, true, false},
        {"leaving past the end", OrvexVector3f(420.0f, 0.0f, 70.0f), vEast, true, false},
        {"leaving before the start", OrvexVector3f(-420.0f, 0.0f, 70.0f), vWest, true, false},
        {"no airport", OrvexVector3f(-700.0f, 0.0f, 70.0f), vEast, false, false},
    };
    for (const SCase& c : aCases)
    {
        m_pMission->m_pAirports = std::make_unique<CObjectColection<IAirport>>(4);
        if (c.m_bAirport)
            m_pMission->m_pAirports->Add(m_pAirport.get(), "Airfield");
        CBasePlane& plane = MakePlane(c.m_vPosition, c.m_vDirection);
        plane.Update(0.5f);
        plane.Update(0.5f);
        EXPECT_FALSE(plane.IsTryingToLand()) << c.m_szName << ": no check before a second has passed";
        plane.Update(0.5f);
        EXPECT_EQ(plane.IsTryingToLand(), c.m_bLanding) << c.m_szName;
        EXPECT_EQ(plane.IsLandingGearOpenRequested(), c.m_bLanding) << c.m_szName;
    }
}

TEST_F(CPlayerPlaneLandingAssistTest, ALostApproachEndsTheLandingAndRaisesTheGearBetweenThreeAndTenSecondsLater)
{
    m_pMission->m_pAirports = std::make_unique<CObjectColection<IAirport>>(4);
    m_pMission->m_pAirports->Add(m_pAirport.get(), "Airfield");
    CPlaneVNCameraManager& views = Views();
    CBasePlane& plane = MakePlane(OrvexVector3f(-700.0f, 0.0f, 70.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    // The plane's frames of the run log.
    std::string sLog;
    auto update = [&](float fDt) {
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        plane.Update(fDt);
        sLog += testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
    };
    update(0.5f);
    update(0.5f);
    EXPECT_EQ(views.GetView(), EPCV_COUNT) << "no view before the first check";
    update(0.5f); // the first check: on the approach
    ASSERT_TRUE(plane.IsTryingToLand());
    ASSERT_TRUE(plane.IsLandingGearOpenRequested());
    EXPECT_EQ(views.GetView(), EPCV_STEERING_CLOSE) << "the close view on the approach";
    views.Update(0.1f); // shown: the next switch blends from it

    // Pulled up and away: the next check (a quarter second on) finds no runway.
    plane.SetPosition(OrvexVector3f(-5000.0f, 0.0f, 600.0f));
    update(0.3f);
    EXPECT_FALSE(plane.IsTryingToLand());
    EXPECT_FALSE(plane.IsLandingGearCloseRequested()) << "the gear stays while the approach is fresh";
    for (int i = 0; i < 5; ++i)
        update(0.5f); // 2.8 s since the approach
    EXPECT_FALSE(plane.IsLandingGearCloseRequested());
    EXPECT_EQ(views.GetView(), EPCV_STEERING_CLOSE);
    update(0.5f);
    update(0.5f); // 3.8 s: a check past three seconds
    EXPECT_TRUE(plane.IsLandingGearCloseRequested());
    EXPECT_EQ(views.GetView(), EPCV_STEERING_FAR) << "the player's own view (the profile's far one)";
    EXPECT_FLOAT_EQ(views.GetBlendTime(), 1.0f) << "an automatic switch blends, even to the far view";
    const std::string sApproach = "plane Lander: landing approach\n";
    const std::string sLost = "plane Lander: landing approach lost\n";
    const size_t uApproach = sLog.find(sApproach);
    EXPECT_NE(uApproach, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sApproach, uApproach + 1), std::string::npos) << "once: " << sLog;
    const size_t uLost = sLog.find(sLost);
    EXPECT_NE(uLost, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sLost, uLost + 1), std::string::npos) << "once: " << sLog;

    // Raised once: a gear lowered again by hand is left down afterwards.
    plane.RequestLandingGear(true);
    plane.Update(0.3f);
    plane.Update(0.3f);
    EXPECT_FALSE(plane.IsLandingGearCloseRequested()) << "the next checks leave it";
    views.OnViewInput(EPCV_STEERING_CLOSE, true);
    for (int i = 0; i < 20; ++i)
        plane.Update(0.5f);
    EXPECT_FALSE(plane.IsLandingGearCloseRequested());
    EXPECT_EQ(views.GetView(), EPCV_STEERING_CLOSE) << "and the view left as it is";
}

TEST_F(CPlayerPlaneLandingAssistTest, HardDifficultyLeavesTheGearToThePilotButStillTellsOfTheLanding)
{
    CDifficultySource::SetReader([]() -> int32_t { return DIFFICULTY_HARD; });
    m_pMission->m_pAirports = std::make_unique<CObjectColection<IAirport>>(4);
    m_pMission->m_pAirports->Add(m_pAirport.get(), "Airfield");
    CBasePlane& plane = MakePlane(OrvexVector3f(-700.0f, 0.0f, 70.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    CPlaneVNCameraManager& views = Views();
    for (int i = 0; i < 3; ++i)
        plane.Update(0.5f);
    EXPECT_TRUE(plane.IsTryingToLand());
    EXPECT_FALSE(plane.IsLandingGearOpenRequested());
    EXPECT_EQ(views.GetView(), EPCV_COUNT) << "nor the camera";
}
