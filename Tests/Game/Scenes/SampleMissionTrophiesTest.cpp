// The achievements on the sample mission, with the store's client as the program has it: the
// player's manager tracks the fourteen achievements the store always knows, and a fighter shot
// down by the player's rocket unlocks A_CONFIRMED_KILL, which the store keeps in its record.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNManagers/TrophyManager/Trophies.h"
#include "Game/VNManagers/TrophyManager/Trophy.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/Support/AchievementsAllowed.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Scenes/KillCameraByHit.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class CSampleMissionTrophiesTest : public MissionTest::CSampleMissionFixture
{
protected:
    // The profile as start-up leaves it: its storage allows achievements.
    CAchievementsAllowed m_AchievementsAllowed;
    void SetUp() override
    {
        CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        std::vector<std::string> vNames;
        for (int32_t i = 0; i < CTrophy::TROPHY_COUNT; ++i)
            vNames.push_back(CTrophy::GetTrophyName(i));
        SteamTestAccess::SetStatsSchema(vNames, {"FlyTime"});
        ASSERT_TRUE(SteamAPI_Init());
        ITrophySystem_ImplInterface* pStore = GetOrvexEngine()->GetTrophySystem()->GetImplementation();
        pStore->RequestStats();
        SteamAPI_RunCallbacks();
        ASSERT_EQ(pStore->GetState(), TROPHY_STATE_READY);
    }
    void TearDown() override
    {
        EndMission();
        CSampleMissionFixture::TearDown();
    }
    // The store's record of the user, as written.
    std::string StoredRecord() const
    {
        std::string sText;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder.Path()))
            if (entry.path().filename() == "SteamUserStats.txt")
            {
                std::ifstream file(entry.path());
                std::stringstream text;
                text << file.rdbuf();
                sText += text.str();
            }
        return sText;
    }

    TestSupport::CTemporaryFolder m_Folder{"sample-trophies"};
};

TEST_F(CSampleMissionTrophiesTest, AFighterShotDownByThePlayersRocketUnlocksAnAchievementTheStoreKeeps)
{
    CVorennaMission& mission = Begin();
    EXPECT_NE(m_sStartLog.find("achievements of player 0: 14 tracked (8 in game, 6 at the end)"), std::string::npos)
        << m_sStartLog;
    CPlayer* pPlayer = mission.GetScenePlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CBasePlane* pOwn = pPlayer->GetPlane();
    CBasePlane* pEnemy = mission.GetPlane("Enemy_1");
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(pEnemy, nullptr);
    ASSERT_NE(pEnemy->GetDesc().m_eConflictSide, pOwn->GetDesc().m_eConflictSide);
    ASSERT_EQ(CStatistics::GetPlaneCategory(pEnemy->GetPlaneType()), CStatistics::CATEGORY_FIGHTER);
    pEnemy->SetPlaneState(EPS_FALLING);
    GameObjectsTest::CFakeBullet rocket(nullptr, 3, 1.0f, 0.0f);
    const CInteractiveObject::SIOHitInfo kill = {pEnemy, &rocket};

    // The store keeps its records in the test's own save folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.Path());
    testing::internal::CaptureStdout();
    pOwn->GetKilledSomethingEvent().Fire(&kill);
    const std::string sLog = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    EXPECT_NE(sLog.find("achievement unlocked: A_CONFIRMED_KILL (player 0)"), std::string::npos) << sLog;
    EXPECT_TRUE(GetOrvexEngine()->GetTrophySystem()->GetImplementation()->IsUnlocked("A_CONFIRMED_KILL"));
    EXPECT_NE(StoredRecord().find("achievement A_CONFIRMED_KILL"), std::string::npos) << StoredRecord();
    EXPECT_EQ(pPlayer->GetTrophyManager()->GetUnlockCount(), 1);
    // The unlocked achievement stops listening at the player's next update.
    EXPECT_TRUE(pPlayer->GetTrophyManager()->IsStopPending(CTrophy::A_CONFIRMED_KILL));
    pPlayer->Update(0.01f);
    EXPECT_FALSE(pPlayer->GetTrophyManager()->IsStopPending(CTrophy::A_CONFIRMED_KILL));

    // The mission's end says what was unlocked.
    testing::internal::CaptureStdout();
    EndMission();
    const std::string sEndLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sEndLog.find("achievements of player 0: 1 unlocked this mission"), std::string::npos) << sEndLog;
}
} // namespace

// Planes the kill camera brings down are shot down for the achievements: the kill counts as
// the camera starts, while the victim still flies, and no second kill follows its fall. Six of
// them within a minute are ACE_OF_THE_SKIES; three without a hit on the player's plane are
// FIRE_DODGE_FIRE_DODGE (started on the player as the manager starts it where it is offered).
TEST_F(CSampleMissionTrophiesTest, PlanesTheKillCameraBringsDownCountAsShotDown)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetScenePlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane() && pPlayer->GetKillEffect());
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    const int32_t iSavedFrequency = pProfile->m_iKillCameraFrequency;
    pProfile->m_iKillCameraFrequency = 3;
    FIRE_DODGE_FIRE_DODGE dodge;
    dodge.Start(pPlayer, pProfile, pPlayer->GetStatistics());

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.Path());
    testing::internal::CaptureStdout();
    int iShown = 0;
    for (const char* szEnemy : {"Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4", "Enemy_5", "Enemy_7"})
    {
        SCOPED_TRACE(szEnemy);
        CBasePlane* pEnemy = mission.GetPlane(szEnemy);
        ASSERT_NE(pEnemy, nullptr);
        ASSERT_TRUE(MissionTest::StartKillCameraByHit(mission, *pPlayer, *pEnemy));
        ++iShown;
        EXPECT_EQ(dodge.IsUnlocked(), iShown >= 3);
        pPlayer->GetKillEffect()->Stop();
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    pProfile->m_iKillCameraFrequency = iSavedFrequency;
    EXPECT_NE(sLog.find("achievement unlocked: ACE_OF_THE_SKIES (player 0)"), std::string::npos) << sLog;
    EXPECT_TRUE(GetOrvexEngine()->GetTrophySystem()->GetImplementation()->IsUnlocked("ACE_OF_THE_SKIES"));
    dodge.Stop(pPlayer, pProfile, pPlayer->GetStatistics());
}
