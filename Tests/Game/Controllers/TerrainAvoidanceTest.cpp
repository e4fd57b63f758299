// The terrain avoidance's rules on a player's plane without terrain: which escape counts as
// free and in what order they are tried, and what taking the controls writes into the cockpit
// in each steering scheme.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/TerrainAvoidance/TerrainAvoidance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PlaneTest;

namespace
{
// The escapes the test finds free (bits 0 .. 3 for escapes 0 .. 3); the first free in the order
// tried and the escapes tried until then.
struct SEscapeCase
{
    unsigned m_uFree;
    int32_t m_iFound;
    std::vector<int32_t> m_vTried;
};

TEST(CTerrainAvoidanceRulesTest, TheEscapesAreTriedUpTurnsDownAndOnlyAllBlockedLeavesNone)
{
    const int32_t NONE = CTerrainAvoidance::NO_ESCAPE;
    const SEscapeCase CASES[] = {
        {0xF, 0, {0}},             // everything free: pull up, nothing else tried
        {0xE, 2, {0, 2}},          // up blocked: the first turn
        {0x8, 3, {0, 2, 3}},       // only the second turn
        {0x2, 1, {0, 2, 3, 1}},    // only pushing down, tried last
        {0x6, 2, {0, 2}},          // a turn before pushing down
        {0x0, NONE, {0, 2, 3, 1}}, // all four blocked: the avoidance takes over
    };
    for (const SEscapeCase& c : CASES)
    {
        std::vector<int32_t> vTried;
        const int32_t iFound = CTerrainAvoidance::FindFreeEscape([&](int32_t iEscape) {
            vTried.push_back(iEscape);
            return (c.m_uFree >> iEscape & 1u) != 0;
        });
        EXPECT_EQ(iFound, c.m_iFound) << "free " << c.m_uFree;
        EXPECT_EQ(vTried, c.m_vTried) << "free " << c.m_uFree;
    }
}

class CTerrainAvoidanceTest : public CPlaneFixture
{
};

// The remembered escapes and the steering scheme: the stick and rudder written, the power cut.
struct SEngageCase
{
    int32_t m_iMode;
    int32_t m_iPitch;
    int32_t m_iTurn;
    float m_fSteeringX;
    float m_fSteeringY;
    float m_fRudder;
};

TEST_F(CTerrainAvoidanceTest, TakingTheControlsFliesTheRememberedEscapeWithTheTurnByScheme)
{
    using C = CControllerManager;
    const int32_t NONE = CTerrainAvoidance::NO_ESCAPE;
    const SEngageCase CASES[] = {
        {C::EMCM_SIMULATION, 0, 2, 0.0f, -1.0f, 1.0f}, // the turn to the rudder
        {C::EMCM_SIMULATION, 1, 3, 0.0f, 1.0f, -1.0f},
        {C::EMCM_ARCADE, 0, 2, 1.0f, -1.0f, 0.0f}, // the turn to the roll input
        {C::EMCM_POINTER, 1, 3, -1.0f, 1.0f, 0.0f},
        {C::EMCM_ARCADE, NONE, 3, -1.0f, 0.0f, 0.0f},
        {C::EMCM_SIMULATION, NONE, NONE, 0.0f, 0.0f, 0.0f}, // nothing found ever: only the power
    };
    SetFrameTime(0.05f);
    for (const SEngageCase& c : CASES)
    {
        CTestPlane& plane = MakePlane(1);
        CPlaneControllerManager& controllers = *plane.GetControllerManager();
        controllers.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
        controllers.SetManualControllerMode(c.m_iMode);
        CTerrainAvoidance* pAvoidance = controllers.GetTerrainAvoidance();
        ASSERT_NE(pAvoidance, nullptr);
        plane.SetSteering(OrvexVector2f(0.3f, 0.3f), 0.3f);
        plane.SetThrottleDirect(1.0f);
        pAvoidance->Engage(c.m_iPitch, c.m_iTurn);
        EXPECT_TRUE(pAvoidance->IsActive());
        EXPECT_FLOAT_EQ(plane.GetSteering().x, c.m_fSteeringX) << c.m_iMode << " " << c.m_iPitch << " " << c.m_iTurn;
        EXPECT_FLOAT_EQ(plane.GetSteering().y, c.m_fSteeringY) << c.m_iMode << " " << c.m_iPitch << " " << c.m_iTurn;
        EXPECT_FLOAT_EQ(plane.GetRudder(), c.m_fRudder) << c.m_iMode << " " << c.m_iPitch << " " << c.m_iTurn;
        EXPECT_FLOAT_EQ(plane.GetThrottle(), -1.0f);
    }
}

TEST_F(CTerrainAvoidanceTest, TheAvoidanceComesOnceWithTheFirstSteeringModeAndFollowsThePlane)
{
    CTestPlane& plane = MakePlane(1);
    CPlaneControllerManager& controllers = *plane.GetControllerManager();
    EXPECT_EQ(controllers.GetTerrainAvoidance(), nullptr);
    controllers.SetManualControllerMode(CControllerManager::EMCM_ARCADE);
    CTerrainAvoidance* pFirst = controllers.GetTerrainAvoidance();
    ASSERT_NE(pFirst, nullptr);
    controllers.SetManualControllerMode(CControllerManager::EMCM_SIMULATION);
    EXPECT_EQ(controllers.GetTerrainAvoidance(), pFirst) << "kept across steering modes";
    // Moved to another plane, it writes that plane's cockpit.
    CTestPlane& other = MakePlane(1);
    other.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    other.SetThrottleDirect(1.0f);
    controllers.SetPlane(&other);
    pFirst->Engage(CTerrainAvoidance::NO_ESCAPE, CTerrainAvoidance::NO_ESCAPE);
    EXPECT_FLOAT_EQ(other.GetThrottle(), -1.0f);
}
} // namespace

namespace
{
// With nothing ahead the avoidance keeps following the player's stick (the commands it would
// start from), the player's power stays, and the ace-mode button is left alone.
TEST_F(CTerrainAvoidanceTest, WithNothingAheadTheCommandsFollowThePlayersStick)
{
    CTestPlane& plane = MakePlane(1);
    CPlaneControllerManager& controllers = *plane.GetControllerManager();
    controllers.SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    controllers.SetManualControllerMode(CControllerManager::EMCM_ARCADE);
    CTerrainAvoidance* pAvoidance = controllers.GetTerrainAvoidance();
    ASSERT_NE(pAvoidance, nullptr);
    ASSERT_NE(plane.GetVirtualPlane(), nullptr);
    plane.SetLandingGearPosition(0.0f);
    SetFrameTime(0.05f);
    plane.SetSteering(OrvexVector2f(0.6f, -0.4f), 0.0f);
    plane.SetThrottleDirect(0.5f);
    plane.SetButton(CB_ACE_MODE, true);
    pAvoidance->Update(1.0f, false);
    const float k = 1.0f - std::exp(-1.0f);
    EXPECT_NEAR(pAvoidance->GetSideCommand(), 0.6f * k, 1e-5f);
    EXPECT_NEAR(pAvoidance->GetPitchCommand(), -0.4f * k, 1e-5f);
    pAvoidance->Update(1.0f, false);
    EXPECT_NEAR(pAvoidance->GetSideCommand(), 0.6f * (k + (1.0f - k) * k), 1e-5f);
    EXPECT_FALSE(pAvoidance->IsActive());
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.5f);
    EXPECT_TRUE(plane.GetButton(CB_ACE_MODE));
    EXPECT_FALSE(pAvoidance->HasActedRecently());
}
} // namespace
