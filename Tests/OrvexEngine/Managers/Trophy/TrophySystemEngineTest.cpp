// The engine object's trophy system: the statistics answer arrives through the engine's
// secondary update (where the store's callbacks are pumped) on the secondary thread, and the
// engine's frame update passes a waiting unlock on.
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystem.h"
#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace
{
class CEngineTrophyTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        SteamTestAccess::SetStatsSchema({"NEW_RECRUIT"}, {});
        ASSERT_TRUE(SteamAPI_Init());
        m_Previous = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_Previous);
        CEngineFixture::TearDown();
    }

    TestSupport::CTemporaryFolder m_Folder{"engine-trophy"};
    std::filesystem::path m_Previous;
};
} // namespace

TEST_F(CEngineTrophyTest, TheAnswerArrivesThroughTheSecondaryUpdateAndTheFramePassesTheUnlockOn)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    // The store keeps its record in the test's own save folder.
    std::filesystem::current_path(m_Folder.Path());
    CTrophySystem* pTrophies = pEngine->GetTrophySystem();
    ASSERT_NE(pTrophies, nullptr);
    pTrophies->Unlock("NEW_RECRUIT");
    pTrophies->GetImplementation()->RequestStats();
    EXPECT_EQ(pTrophies->GetState(), TROPHY_STATE_STATS_REQUESTED);

    std::thread secondary([pEngine] { pEngine->SecondaryUpdate(); });
    secondary.join();
    EXPECT_EQ(pTrophies->GetState(), TROPHY_STATE_READY);

    pEngine->Update();
    EXPECT_EQ(pTrophies->GetPendingCount(), 0);
    EXPECT_EQ(SteamTestAccess::GetStoreCount(), 1);
    EXPECT_TRUE(pTrophies->GetImplementation()->IsUnlocked("NEW_RECRUIT"));
}
