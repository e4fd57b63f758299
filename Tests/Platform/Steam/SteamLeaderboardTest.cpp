#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamLeaderboardStore.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Win32/FilesTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
bool HasReport(const std::string& sText)
{
    const std::vector<std::string> reports = SteamTestAccess::GetReports();
    return std::any_of(reports.begin(), reports.end(),
                       [&](const std::string& sReport) { return sReport.find(sText) != std::string::npos; });
}

// The leaderboard file's rows: each bad row is refused with its reason, the good ones kept.
struct SRowCase
{
    const char* m_szName;
    std::string m_sLine;
    const char* m_szRefusal; // null: kept
};

class CSteamLeaderboardRowTest : public ::testing::TestWithParam<SRowCase>
{
protected:
    void SetUp() override
    {
        SteamTestAccess::Reset();
        SteamTestAccess::SetReportsPrinted(false);
    }
    void TearDown() override { SteamTestAccess::Reset(); }
};

TEST_P(CSteamLeaderboardRowTest, BadRowsAreRefusedWithTheirReason)
{
    const SRowCase& c = GetParam();
    const std::string sText = "76561197960265801 10 5 other First\n" + c.m_sLine + "\n";
    std::vector<SSteamLeaderboardRow> rows;
    ASSERT_TRUE(SteamParseLeaderboard(sText.data(), sText.size(), "board", rows));
    if (!c.m_szRefusal)
    {
        ASSERT_EQ(rows.size(), 2u);
        return;
    }
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(HasReport(std::string("board line 2 has ") + c.m_szRefusal)) << c.m_szRefusal;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CSteamLeaderboardRowTest,
    ::testing::Values(SRowCase{"Good", "76561197960265802 -3 0 friend Two Words ", nullptr},
                      SRowCase{"AccountZero", "76561197960265728 10 5 other X", "no valid user id"},
                      SRowCase{"NotANumber", "7656119796026580x 10 5 other X", "no valid user id"},
                      SRowCase{"ScoreTooBig", "76561197960265802 99999999999 5 other X", "no score"},
                      SRowCase{"NegativeFlyTime", "76561197960265802 1 -5 other X", "no flying time"},
                      SRowCase{"Kind", "76561197960265802 1 5 enemy X", "neither friend nor other"},
                      SRowCase{"NoName", "76561197960265802 1 5 friend   ", "no persona name"},
                      SRowCase{"LongName", "76561197960265802 1 5 friend " + std::string(33, 'n'),
                               "a persona name too long"},
                      SRowCase{"ControlInName", "76561197960265802 1 5 friend a\x1b[31mb",
                               "a control character in the persona name"},
                      SRowCase{"SameUserTwice", "76561197960265801 11 5 other Again", "a second row of its user"}),
    [](const ::testing::TestParamInfo<SRowCase>& info) { return info.param.m_szName; });

TEST(CSteamLeaderboardFileTest, ATooLargeFileIsRefusedBeforeItIsRead)
{
    SteamTestAccess::Reset();
    SteamTestAccess::SetReportsPrinted(false);
    const std::string sText(static_cast<size_t>(STEAM_LEADERBOARD_MAX_BYTES) + 1, '#');
    std::vector<SSteamLeaderboardRow> rows;
    EXPECT_FALSE(SteamParseLeaderboard(sText.data(), sText.size(), "board", rows));
    EXPECT_TRUE(HasReport("more than the 65536 a leaderboard may have"));
    EXPECT_EQ(SteamBoundPersonaName(std::string(40, 'x')).size(), STEAM_PERSONA_NAME_MAX_BYTES);
    EXPECT_EQ(SteamBoundPersonaName(std::string(31, 'x') + "\xC3\xA9").size(), 31u) << "never half a character";
    EXPECT_EQ(SteamBoundPersonaName("a\nb"), "ab");
    EXPECT_FALSE(SteamIsLeaderboardName("../Leaderboards"));
    SteamTestAccess::Reset();
}

// The client's calls against the store's leaderboard in a folder of its own.
class CSteamLeaderboardCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        SteamTestAccess::Reset();
        SteamTestAccess::SetReportsPrinted(false);
        SteamSettings settings;
        settings.m_sPersonaName = "Pilot";
        SteamSettings::Set(settings);
        ASSERT_TRUE(SteamAPI_Init());
    }
    void TearDown() override
    {
        SteamTestAccess::Reset();
        FilesTestAccess::Reset();
        std::filesystem::current_path(m_Previous);
    }

    template <class P>
    static P Answer(SteamAPICall_t hCall, bool bExpectFailure = false)
    {
        P answer{};
        bool bFailed = true;
        EXPECT_TRUE(SteamUtils()->IsAPICallCompleted(hCall, &bFailed));
        EXPECT_TRUE(SteamUtils()->GetAPICallResult(hCall, &answer, static_cast<int>(sizeof(answer)), P::k_iCallback, &bFailed));
        EXPECT_EQ(bFailed, bExpectFailure);
        return answer;
    }

    TestSupport::CTemporaryFolder m_Folder;
    std::filesystem::path m_Previous;
};

TEST_F(CSteamLeaderboardCallTest, UploadsKeepTheBestScoreInTheSaveFolder)
{
    ISteamUserStats* pStats = SteamUserStats();
    const auto found = Answer<LeaderboardFindResult_t>(
        pStats->FindOrCreateLeaderboard("Leaderboards", k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric));
    ASSERT_EQ(found.m_bLeaderboardFound, 1);
    const SteamLeaderboard_t hBoard = found.m_hSteamLeaderboard;
    const int32 aScores[] = {50, 20, 80};
    const uint8 aChanged[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i)
    {
        const auto uploaded = Answer<LeaderboardScoreUploaded_t>(
            pStats->UploadLeaderboardScore(hBoard, k_ELeaderboardUploadScoreMethodKeepBest, aScores[i], nullptr, 0));
        EXPECT_EQ(uploaded.m_bSuccess, 1);
        EXPECT_EQ(uploaded.m_bScoreChanged, aChanged[i]) << aScores[i];
    }
    std::ifstream file(SteamLeaderboardPath("Leaderboards"));
    const std::string sText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find(" 80 0 other Pilot"), std::string::npos) << sText;

    // The answer is fetched once, with its own callback id and size only.
    const SteamAPICall_t hDownload = pStats->DownloadLeaderboardEntries(hBoard, k_ELeaderboardDataRequestGlobal, 1, 10);
    LeaderboardFindResult_t wrong{};
    bool bFailed = false;
    EXPECT_FALSE(SteamUtils()->GetAPICallResult(hDownload, &wrong, static_cast<int>(sizeof(wrong)),
                                                LeaderboardScoresDownloaded_t::k_iCallback, &bFailed));
    const auto downloaded = Answer<LeaderboardScoresDownloaded_t>(hDownload);
    EXPECT_EQ(downloaded.m_cEntryCount, 1);
    EXPECT_FALSE(SteamUtils()->IsAPICallCompleted(hDownload, &bFailed));
    LeaderboardEntry_t entry;
    ASSERT_TRUE(pStats->GetDownloadedLeaderboardEntry(downloaded.m_hSteamLeaderboardEntries, 0, &entry, nullptr, 0));
    EXPECT_EQ(entry.m_nScore, 80);
    EXPECT_FALSE(pStats->GetDownloadedLeaderboardEntry(downloaded.m_hSteamLeaderboardEntries, 1, &entry, nullptr, 0));
}

TEST_F(CSteamLeaderboardCallTest, AStalledStoreAnswersNothingUntilItResumes)
{
    SteamTestAccess::SetCallsStalled(true);
    const SteamAPICall_t hCall = SteamUserStats()->FindOrCreateLeaderboard("Leaderboards", k_ELeaderboardSortMethodDescending,
                                                                           k_ELeaderboardDisplayTypeNumeric);
    bool bFailed = false;
    EXPECT_FALSE(SteamUtils()->IsAPICallCompleted(hCall, &bFailed));
    SteamTestAccess::SetCallsStalled(false);
    EXPECT_EQ(Answer<LeaderboardFindResult_t>(hCall).m_bLeaderboardFound, 1);
}

TEST_F(CSteamLeaderboardCallTest, ADamagedLeaderboardFileIsNeverWrittenOver)
{
    std::filesystem::create_directories(std::filesystem::path(SteamLeaderboardPath("Leaderboards")).parent_path());
    {
        std::ofstream file(SteamLeaderboardPath("Leaderboards"));
        file << std::string(static_cast<size_t>(STEAM_LEADERBOARD_MAX_BYTES) + 10, '#');
    }
    ISteamUserStats* pStats = SteamUserStats();
    const auto found = Answer<LeaderboardFindResult_t>(
        pStats->FindOrCreateLeaderboard("Leaderboards", k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric));
    const auto uploaded = Answer<LeaderboardScoreUploaded_t>(
        pStats->UploadLeaderboardScore(found.m_hSteamLeaderboard, k_ELeaderboardUploadScoreMethodKeepBest, 5, nullptr, 0),
        true);
    EXPECT_EQ(uploaded.m_bSuccess, 0);
    EXPECT_EQ(std::filesystem::file_size(SteamLeaderboardPath("Leaderboards")),
              static_cast<uintmax_t>(STEAM_LEADERBOARD_MAX_BYTES) + 10);
}
} // namespace
