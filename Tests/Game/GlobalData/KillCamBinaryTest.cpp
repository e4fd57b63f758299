/*
 * Writes kill-camera data to bytes and reads it back, checking that a good read replaces
 * everything and a refused one changes nothing. Fill builds data whose values follow from a count
 * and a height, Bytes encodes it, and ExpectHolds checks for the same count and height. Source and
 * target are filled with different pairs, so values left over or half replaced show up.
 */
#include "Game/GlobalData/KillCamData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

using namespace GameDataTest;

namespace
{
// Kill cameras whose times tell them apart: record i runs 10 + i seconds and has i + 1 steps.
void Fill(CKillCamData& data, int32_t iCount, int32_t iHeight)
{
    data.m_Settings.Clear();
    for (int32_t i = 0; i < iCount; ++i)
    {
        SKillCamSetting setting;
        setting.m_fTotalTime = 10.0f + static_cast<float>(i);
        setting.m_fKillTime = 1.0f + static_cast<float>(i);
        for (int32_t j = 0; j <= i; ++j)
        {
            SKillCamEvent event;
            event.m_aBytes[0] = static_cast<uint8_t>(j + 1);
            setting.m_Events.PushBack(event);
        }
        data.m_Settings.PushBack(setting);
    }
    // Height 100 gives the range 10 to 20 and 300 gives 30 to 60. The loaded flag is set for 100
    // alone, so it also tells the two fillings apart.
    data.m_aiPlayRanges[2][0] = iHeight / 10;
    data.m_aiPlayRanges[2][1] = iHeight / 5;
    data.m_iMinHeightSingle = iHeight;
    data.m_iMinHeightCoop = iHeight + 1;
    data.m_bLoaded = iHeight == 100;
}

std::vector<uint8_t> Bytes(const CKillCamData& data)
{
    COMemoryStream out(128, 1.5f);
    data.WriteBinary(out);
    return StreamBytes(out);
}

void ExpectHolds(const CKillCamData& data, int32_t iCount, int32_t iHeight)
{
    // The counts are asserted, not just expected, because the indexing below relies on them.
    ASSERT_EQ(data.GetKillCameraCount(), iCount);
    for (int32_t i = 0; i < iCount; ++i)
    {
        EXPECT_EQ(data.m_Settings[i].m_fTotalTime, 10.0f + static_cast<float>(i));
        ASSERT_EQ(data.m_Settings[i].m_Events.GetCount(), i + 1);
        // The last step of record i holds i + 1, so the third record ends with 3.
        EXPECT_EQ(data.m_Settings[i].m_Events[i].m_aBytes[0], i + 1);
    }
    EXPECT_EQ(data.m_aiPlayRanges[2][1], iHeight / 5);
    EXPECT_EQ(data.GetMinHeightOverTerrain(false), iHeight);
    EXPECT_EQ(data.GetMinHeightOverTerrain(true), iHeight + 1);
    EXPECT_EQ(data.m_bLoaded, iHeight == 100);
}
} // namespace

TEST(CKillCamBinaryTest, AReadReplacesTheKillCamerasAndReadingAgainAddsNoCopies)
{
    CKillCamData file;
    Fill(file, 3, 100);
    const std::vector<uint8_t> vBytes = Bytes(file);
    CKillCamData data;
    // The target starts with more cameras than the file holds: five must become three, not eight.
    // The second read must again leave three.
    Fill(data, 5, 300);
    for (int iRead = 0; iRead < 2; ++iRead)
    {
        CByteSource source(vBytes);
        ASSERT_TRUE(data.ReadBinary(source.Stream())) << "read " << iRead;
        EXPECT_EQ(source.Position(), static_cast<int32_t>(vBytes.size()));
        ExpectHolds(data, 3, 100);
    }
    // A file with no kill cameras leaves none.
    CKillCamData empty;
    CByteSource source(Bytes(empty));
    ASSERT_TRUE(data.ReadBinary(source.Stream()));
    EXPECT_EQ(data.GetKillCameraCount(), 0);
}

TEST(CKillCamBinaryTest, ARefusedReadLeavesTheKillCamerasAsTheyWere)
{
    CKillCamData file;
    Fill(file, 3, 100);
    const std::vector<uint8_t> vGood = Bytes(file);
    std::vector<uint8_t> vBadCount = vGood;
    // The count is the first four bytes of the data. Only it is changed, so this case is refused
    // for its value and not for missing bytes.
    PutU32(vBadCount, 0, static_cast<uint32_t>(-1));
    struct SCase
    {
        const char* szWhat;
        std::vector<uint8_t> vBytes;
        const char* szReport;
    } aCases[] = {
        {"empty", {}, "the data ends inside them"},
        // the tail: four ranges, two heights and the flag (41 bytes); before it the third record's three steps
        {"cut inside the second record's steps",
         std::vector<uint8_t>(vGood.begin(), vGood.end() - 41 - 3 * SKillCamEvent::SIZE - 26 - 30),
         "the data ends inside them"},
        {"cut before the loaded flag", std::vector<uint8_t>(vGood.begin(), vGood.end() - 1), "the data ends inside them"},
        {"a negative count", vBadCount, "the count of kill cameras is out of range"},
    };
    for (const SCase& testCase : aCases)
    {
        CKillCamData data;
        // Two cameras at height 300 differ from the file's three at 100. In the case short of just
        // the flag byte nearly everything can be read, and still none of it may reach the target.
        Fill(data, 2, 300);
        CReportCapture reports;
        CByteSource source(testCase.vBytes);
        EXPECT_FALSE(data.ReadBinary(source.Stream(), "kill.bin")) << testCase.szWhat;
        EXPECT_TRUE(reports.Contains(testCase.szReport)) << testCase.szWhat;
        ExpectHolds(data, 2, 300);
    }
}
