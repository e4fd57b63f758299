// The curtains a mission script reaches in the sample mission: GAME_ShowCurtain and
// GAME_HideCurtain fade the world's black curtain.
#include "Game/Curtains/BlackCurtain.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
// Calls the mission's curtain methods directly, with no script run, and reads the outcome from the
// curtain its world returns; each step starts from the state the one before it left, so their
// order matters.
class CSampleMissionCurtainsTest : public MissionTest::CSampleMissionFixture
{
};

TEST_F(CSampleMissionCurtainsTest, TheScriptsCurtainCallsFadeTheWorldsBlackCurtain)
{
    CVorennaMission& mission = Begin();
    ASSERT_NE(mission.GetVorennaWorld(), nullptr);
    CBlackCurtain* pCurtain = mission.GetVorennaWorld()->GetBlackCurtain();
    ASSERT_NE(pCurtain, nullptr);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    mission.ShowCurtain(1.5f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("black curtain: shown over 1.5 s"), std::string::npos) << sLog;
    EXPECT_EQ(pCurtain->GetState(), CBlackCurtain::STATE_FADING_TO_BLACK);
    // Half of the 1.5 s fade: 0.75 / 1.5 gives an alpha of 0.5, where 1 would be fully black.
    pCurtain->Update(0.75f);
    EXPECT_NEAR(pCurtain->GetAlpha(), 0.5f, 1e-5f);
    // A time of 0 skips the fade: the half-dark curtain is hidden with alpha 0 before any further
    // Update.
    mission.HideCurtain(0.0f);
    EXPECT_EQ(pCurtain->GetState(), CBlackCurtain::STATE_HIDDEN);
    EXPECT_EQ(pCurtain->GetAlpha(), 0.0f);

    // A time that is none is reported and taken as at once.
    CReportCapture reports;
    // Taken as 0, NaN must give full black within the call, not leave a fade that never ends.
    mission.ShowCurtain(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(pCurtain->GetState(), CBlackCurtain::STATE_BLACK);
    mission.HideCurtain(-2.0f);
    EXPECT_EQ(pCurtain->GetState(), CBlackCurtain::STATE_HIDDEN);
    EXPECT_TRUE(reports.Contains("curtain fade time nan is not a time; using 0"));
    EXPECT_TRUE(reports.Contains("curtain fade time -2 is not a time; using 0"));
}
} // namespace
