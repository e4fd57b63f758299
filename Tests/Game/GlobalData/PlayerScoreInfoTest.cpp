// The kill-score table: its 240 bytes in the game-data file, its XML source read only when
// asked before it was filled, and the difficulty taken at every call.
#include "Game/GlobalData/PlayerScoreInfo.h"

#include "Tests/Game/GlobalData/FixtureData.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Game/GlobalData/XmlText.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

using namespace GameDataTest;

namespace
{
std::atomic<int32_t> s_iDifficulty{DIFFICULTY_NORMAL};
int32_t ReadTestDifficulty() { return s_iDifficulty.load(); }

class PlayerScoreInfo : public CGlobalDataFixtureTest
{
protected:
    void SetUp() override
    {
        CGlobalDataFixtureTest::SetUp();
        s_iDifficulty = DIFFICULTY_NORMAL;
        m_pPreviousReader = CDifficultySource::SetReader(ReadTestDifficulty);
    }
    void TearDown() override { CDifficultySource::SetReader(m_pPreviousReader); }

    // A table whose score for (d, k, c) is its index in the file, d x 20 + k x 4 + c.
    static SPlayerScoreInfo MakeIndexedTable()
    {
        SPlayerScoreInfo table;
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
            for (int k = 0; k < SPlayerScoreInfo::OBJECT_KINDS_COUNT; ++k)
                for (int c = 0; c < SPlayerScoreInfo::WEAPON_COLUMNS_COUNT; ++c)
                    table.m_afScores[d][k][c] = static_cast<float>(d * 20 + k * 4 + c);
        return table;
    }

private:
    CDifficultySource::Reader m_pPreviousReader = nullptr;
};
} // namespace

TEST_F(PlayerScoreInfo, TheFileHoldsTheSixtyScoresDifficultyOutermost)
{
    const std::vector<uint8_t> vBytes = Encode(MakeIndexedTable());
    ASSERT_EQ(vBytes.size(), SPlayerScoreInfo::BINARY_SIZE);
    ASSERT_EQ(vBytes.size(), 240u);
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(F32(vBytes, i * 4), static_cast<float>(i)) << i;

    SPlayerScoreInfo read;
    EXPECT_FALSE(read.m_bFilled);
    ASSERT_TRUE(Decode(vBytes, read));
    EXPECT_TRUE(read.m_bFilled) << "reading the table fills it";
    EXPECT_EQ(read.m_afScores[2][4][3], 59.0f);
    EXPECT_EQ(read.m_afScores[1][2][1], 29.0f);
}

TEST_F(PlayerScoreInfo, ATableCutShortIsRefusedAndStaysUnfilled)
{
    std::vector<uint8_t> vBytes = Encode(MakeIndexedTable());
    vBytes.pop_back();
    CReportCapture reports;
    SPlayerScoreInfo read;
    EXPECT_FALSE(Decode(vBytes, read));
    EXPECT_FALSE(read.m_bFilled);
    EXPECT_EQ(read.m_afScores[0][0][1], 0.0f);
    EXPECT_TRUE(reports.Contains("SPlayerScoreInfo"));
}

TEST_F(PlayerScoreInfo, ScoresFollowTheDifficultyAtEveryCall)
{
    SPlayerScoreInfo table = MakeIndexedTable();
    table.m_bFilled = true;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_SHIP, SPlayerScoreInfo::COLUMN_TORPEDO), 27.0f);
    s_iDifficulty = DIFFICULTY_HARD;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_SHIP, SPlayerScoreInfo::COLUMN_TORPEDO), 47.0f);
    s_iDifficulty = DIFFICULTY_EASY;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_TRAIN, SPlayerScoreInfo::COLUMN_BOMB), 18.0f);

    // A difficulty outside the three is reported and read as Normal.
    CReportCapture reports;
    s_iDifficulty = 5;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_MACHINEGUN), 20.0f);
    EXPECT_TRUE(reports.Contains("difficulty 5"));
    // So are a kind or a column outside the table.
    EXPECT_EQ(table.GetScore(5, 0), 0.0f);
    EXPECT_EQ(table.GetScore(0, -1), 0.0f);
    EXPECT_TRUE(reports.Contains("object kind 5"));

    // Without a reader the difficulty is Normal.
    CDifficultySource::SetReader(nullptr);
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_VEHICLE, SPlayerScoreInfo::COLUMN_ROCKET), 29.0f);
}

TEST_F(PlayerScoreInfo, ATableReadFromTheFileNeverOpensTheXml)
{
    SPlayerScoreInfo read;
    ASSERT_TRUE(Decode(Encode(MakeIndexedTable()), read));
    CReportCapture reports;
    EXPECT_EQ(read.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_ROCKET), 21.0f);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(PlayerScoreInfo, AnUnfilledTableReadsItsXmlOnce)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures/GlobalData"));
    SPlayerScoreInfo table;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_MACHINEGUN), 110.0f);
    EXPECT_TRUE(table.m_bFilled);
    // Normal names only three scores; the rest are 0.
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_SHIP, SPlayerScoreInfo::COLUMN_TORPEDO), 123.0f);
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_TRAIN, SPlayerScoreInfo::COLUMN_BOMB), 152.0f);
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_ROCKET), 0.0f);
    s_iDifficulty = DIFFICULTY_EASY;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_SHIP, SPlayerScoreInfo::COLUMN_TORPEDO), 23.0f);
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_TRAIN, SPlayerScoreInfo::COLUMN_MACHINEGUN), 50.0f);
    // A building destroyed by machine-gun fire scores nothing at any difficulty, whatever the
    // file holds: the table has no such cell.
    for (int32_t iDifficulty = 0; iDifficulty < DIFFICULTIES_COUNT; ++iDifficulty)
    {
        s_iDifficulty = iDifficulty;
        EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_BUILDING, SPlayerScoreInfo::COLUMN_MACHINEGUN), 0.0f);
    }
    s_iDifficulty = DIFFICULTY_HARD;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_BUILDING, SPlayerScoreInfo::COLUMN_BOMB), 242.0f);
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_SHIP, SPlayerScoreInfo::COLUMN_TORPEDO), 0.0f);
}

TEST_F(PlayerScoreInfo, AMissingXmlIsTriedOnceAndTheScoresKept)
{
    CReportCapture reports;
    SPlayerScoreInfo table;
    table.m_afScores[1][0][0] = 5.0f;
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_MACHINEGUN), 5.0f);
    EXPECT_TRUE(table.m_bFilled);
    EXPECT_TRUE(reports.Contains("XML/PlayerKillScoreInfo.xml"));
    reports.Clear();
    EXPECT_EQ(table.GetScore(SPlayerScoreInfo::KIND_PLANE, SPlayerScoreInfo::COLUMN_MACHINEGUN), 5.0f);
    EXPECT_EQ(reports.Count(), 0u) << "no second attempt";
}

// A score beyond the bound either way is held at it and one that is not a number is 0, one
// bad-input line each, from the file and from the XML alike; the bound itself is a score.
TEST_F(PlayerScoreInfo, ScoresBeyondTheBoundAreHeldAtItWhenLoaded)
{
    const float fMax = SPlayerScoreInfo::MAX_KILL_SCORE;
    SPlayerScoreInfo written = MakeIndexedTable();
    written.m_afScores[0][0][0] = std::numeric_limits<float>::max();
    written.m_afScores[1][2][3] = -std::numeric_limits<float>::infinity();
    written.m_afScores[2][4][1] = std::nanf("");
    written.m_afScores[2][0][0] = fMax;
    written.m_afScores[2][0][1] = -fMax;
    CReportCapture reports;
    SPlayerScoreInfo read;
    ASSERT_TRUE(Decode(Encode(written), read));
    EXPECT_EQ(read.m_afScores[0][0][0], fMax);
    EXPECT_EQ(read.m_afScores[1][2][3], -fMax);
    EXPECT_EQ(read.m_afScores[2][4][1], 0.0f);
    EXPECT_EQ(read.m_afScores[2][0][0], fMax);
    EXPECT_EQ(read.m_afScores[2][0][1], -fMax);
    EXPECT_EQ(read.m_afScores[1][2][2], 30.0f) << "the others as written";
    ASSERT_EQ(reports.Count(), 3u);
    EXPECT_TRUE(reports.Contains("kill score of difficulty 0, object kind 0, weapon column 0 is 3.40282e+38, not "
                                 "within -1e+06 .. 1e+06; using 1e+06"));
    EXPECT_TRUE(reports.Contains("difficulty 1, object kind 2, weapon column 3 is -inf"));
    EXPECT_TRUE(reports.Contains("difficulty 2, object kind 4, weapon column 1 is nan"));

    reports.Clear();
    const CXmlText xml("<PlayerKillScoreInfo><ScoreInfo fScoreFromPlaneKillByMachinegun=\"3e38\" "
                       "fScoreFromShipKillByTorpedo=\"-2000000\" fScoreFromPlaneKillByRocket=\"1000000\"/>"
                       "</PlayerKillScoreInfo>");
    SPlayerScoreInfo fromXml;
    fromXml.ReadXml(xml.Root());
    EXPECT_EQ(fromXml.m_afScores[0][SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_MACHINEGUN], fMax);
    EXPECT_EQ(fromXml.m_afScores[0][SPlayerScoreInfo::KIND_SHIP][SPlayerScoreInfo::COLUMN_TORPEDO], -fMax);
    EXPECT_EQ(fromXml.m_afScores[0][SPlayerScoreInfo::KIND_PLANE][SPlayerScoreInfo::COLUMN_ROCKET], fMax);
    ASSERT_EQ(reports.Count(), 2u);
    EXPECT_TRUE(reports.Contains("3e+38 is not within -1e+06 .. 1e+06; using 1e+06"));
    EXPECT_TRUE(reports.Contains("-2e+06 is not within -1e+06 .. 1e+06; using -1e+06"));
}
