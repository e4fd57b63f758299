// The memory stream's block, size, position and error rules.
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Consecutive values give neighbouring bytes different contents, so data copied to a wrong offset
// fails the comparison. Bytes(10, 1) gives 1 to 10; past 255 the cast wraps back to 0.
std::vector<uint8_t> Bytes(size_t uCount, uint8_t uFirst = 0)
{
    std::vector<uint8_t> vBytes(uCount);
    for (size_t i = 0; i < uCount; ++i)
        vBytes[i] = static_cast<uint8_t>(uFirst + i);
    return vBytes;
}
} // namespace

TEST(MemoryStream, GrowsByItsFactorAndTheSizeFollowsThePosition)
{
    COMemoryStream stream(128, 1.5f);
    EXPECT_EQ(stream.GetCapacity(), 128u);
    const std::vector<uint8_t> vData = Bytes(200);
    // One write can need several growth steps: 192 is still short of 200, so the block grows once
    // more before the copy.
    stream.Write(vData.data(), 200);
    EXPECT_EQ(stream.GetCapacity(), 288u); // 128, 192, 288
    EXPECT_EQ(stream.GetSize(), 200);
    EXPECT_EQ(stream.GetPostion(), 200);
    EXPECT_EQ(std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 200), vData);

    // Filled byte by byte, the block grows by the same factor.
    COMemoryStream padded(128, 1.5f);
    // 972 is still short of 1000, which forces the last step to 1458.
    for (int i = 0; i < 1000; ++i)
        padded << uint8_t(0);
    EXPECT_EQ(padded.GetCapacity(), 1458u); // ... 432, 648, 972, 1458
}

TEST(MemoryStream, BlocksThatTheFactorCannotGrowStillTakeWhatIsWritten)
{
    // Multiplying alone gets none of these blocks to 40 bytes: 0 stays 0, 16 times 1.0 stays 16,
    // 16 times 0.5 shrinks, and 1 times 1.5 is 1 again once cut to a whole number.
    struct SCase
    {
        uint32_t uCapacity;
        float fGrowth;
    };
    for (const SCase& c : {SCase{1, 1.5f}, SCase{0, 1.5f}, SCase{16, 1.0f}, SCase{16, 0.5f}})
    {
        CIOMemoryStream stream(c.uCapacity, c.fGrowth);
        // The values run from 3 to 42, so the zeros that vRead starts with cannot pass for data
        // read back.
        const std::vector<uint8_t> vData = Bytes(40, 3);
        stream.Write(vData.data(), 40);
        ASSERT_FALSE(stream.HasError()) << c.uCapacity << " " << c.fGrowth;
        // Just the lower bound is checked, because the factor does not determine the block size in
        // these cases.
        EXPECT_GE(stream.GetCapacity(), 40u);
        EXPECT_EQ(stream.GetSize(), 40);
        stream.SeekBegin();
        std::vector<uint8_t> vRead(40);
        stream.Read(vRead.data(), 40);
        EXPECT_EQ(vRead, vData);
    }
    // A stream made without a block gets one on its first write.
    COMemoryStream unset;
    unset << int32_t(5);
    EXPECT_EQ(unset.GetSize(), 4);
}

TEST(MemoryStream, AShortReadCopiesWhatIsLeftAndStopsLaterWrites)
{
    CIOMemoryStream stream(128, 1.5f);
    const std::vector<uint8_t> vData = Bytes(10, 1);
    stream.Write(vData.data(), 10);
    // Position 6 of 10 leaves four bytes, and since the data starts at 1 they are 7, 8, 9 and 10.
    stream.Seek(6);

    // The 0xEE filler shows where the copy ended: index 4 must still hold it.
    std::vector<uint8_t> vRead(10, 0xEE);
    stream.Read(vRead.data(), 10);
    EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    EXPECT_EQ(stream.GetPostion(), 10);
    EXPECT_EQ(std::vector<uint8_t>(vRead.begin(), vRead.begin() + 4), std::vector<uint8_t>({7, 8, 9, 10}));
    EXPECT_EQ(vRead[4], 0xEE);

    // Without the error this write would start at position 10 and bring the size to 20.
    stream.Write(vData.data(), 10);
    EXPECT_EQ(stream.GetSize(), 10);
    // Seeks still work while the error is set.
    stream.SeekBegin();
    // A seek moves the position but does not clear the error.
    EXPECT_EQ(stream.GetPostion(), 0);
    EXPECT_TRUE(stream.HasError());
}

TEST(MemoryStream, SetSizeKeepsTheBlockAndPullsThePositionBack)
{
    CIOMemoryStream stream(128, 1.5f);
    const std::vector<uint8_t> vData = Bytes(60);
    stream.Write(vData.data(), 60);
    stream.Seek(50);
    // Position 50 would lie outside the emptied data, so it is pulled back to 0.
    stream.SetSize(0);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(stream.GetPostion(), 0);
    EXPECT_EQ(stream.GetCapacity(), 128u);

    stream.SetSize(300); // grows, keeps the position, the new bytes are zeros
    EXPECT_EQ(stream.GetSize(), 300);
    // The first 60 bytes held 0 to 59 before the size went to 0. Zeros here mean that growing the
    // size also clears old contents of the block, not just newly allocated memory.
    EXPECT_EQ(std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 300), std::vector<uint8_t>(300, 0));
    EXPECT_EQ(stream.GetPostion(), 0);
    EXPECT_GE(stream.GetCapacity(), 300u);
    EXPECT_FALSE(stream.HasError());
}

TEST(MemoryStream, EndOfDataAndOverwritingInside)
{
    CIOMemoryStream stream(128, 1.5f);
    const std::vector<uint8_t> vData = Bytes(8);
    stream.Write(vData.data(), 8);
    stream.SeekEnd();
    EXPECT_TRUE(stream.IsEof());
    stream.SeekBegin();
    EXPECT_FALSE(stream.IsEof());

    stream.Seek(2);
    const uint8_t patch[3] = {0xA0, 0xA1, 0xA2};
    stream.Write(patch, 3);
    // Bytes 2 to 4 are replaced in place, so the size stays 8 while the position advances to 5.
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_EQ(stream.GetPostion(), 5);
    EXPECT_EQ(std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 8),
              std::vector<uint8_t>({0, 1, 0xA0, 0xA1, 0xA2, 5, 6, 7}));

    // A write that runs past the old end extends the data.
    stream.Seek(6);
    // Three bytes from position 6 end at 9, one past the old size of 8.
    stream.Write(patch, 3);
    EXPECT_EQ(stream.GetSize(), 9);
}

TEST(MemoryStream, PositionsAndCountsOutsideTheDataSetTheErrorInsteadOfLeavingTheBlock)
{
    struct SCase
    {
        const char* szWhat;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*act)(CIOMemoryStream&);
    };
    const SCase cases[] = {
        {"seek past the size", [](CIOMemoryStream& s) { s.Seek(9); }},
        {"seek past the capacity", [](CIOMemoryStream& s) { s.Seek(1 << 20); }},
        {"negative seek", [](CIOMemoryStream& s) { s.Seek(-1); }},
        {"negative read", [](CIOMemoryStream& s) {
             uint8_t b = 0;
             s.Read(&b, -4);
         }},
        {"negative write", [](CIOMemoryStream& s) { s.Write("x", -1); }},
        {"negative size", [](CIOMemoryStream& s) { s.SetSize(-5); }},
    };
    for (const SCase& c : cases)
    {
        // A new capture for each case keeps its report count apart from the other cases.
        CReportCapture capture;
        CIOMemoryStream stream(128, 1.5f);
        const std::vector<uint8_t> vData = Bytes(8);
        stream.Write(vData.data(), 8);
        // Position 3 is neither the start nor the end, so a refused call that reset or clamped the
        // position would be noticed.
        stream.Seek(3);
        c.act(stream);
        EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT) << c.szWhat;
        EXPECT_EQ(stream.GetPostion(), 3) << c.szWhat;
        EXPECT_EQ(stream.GetSize(), 8) << c.szWhat;
        EXPECT_GT(capture.Count(), 0u) << c.szWhat;
    }

    // Seeking to the size itself is the end of the data, not an error.
    CIOMemoryStream stream(128, 1.5f);
    stream << int32_t(1);
    stream.Seek(4);
    EXPECT_FALSE(stream.HasError());
    EXPECT_TRUE(stream.IsEof());
}

TEST(MemoryStream, AlwaysOpenAndCloseChangesNothing)
{
    CIOMemoryStream stream(128, 1.5f);
    stream << int32_t(77);
    // The value written before Close must still be readable afterwards, so Close may not release
    // the block.
    stream.Close();
    stream.Flush();
    EXPECT_TRUE(stream.IsOpened());
    stream.SeekBegin();
    int32_t iValue = 0;
    stream >> iValue;
    EXPECT_EQ(iValue, 77);
}
