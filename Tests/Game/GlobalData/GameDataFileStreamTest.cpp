// The stream the game-data file is read into: it keeps the memory stream's rules, and the
// records' readers take their images where they lie in it.
#include "Game/GlobalData/GameDataFileStream.h"
#include "Game/GlobalData/RecordImageReader.h"

#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
const std::vector<uint8_t> BYTES = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void Fill(CGameDataFileStream& stream, const std::vector<uint8_t>& vBytes)
{
    ASSERT_TRUE(stream.Allocate(static_cast<int32_t>(vBytes.size())));
    std::memcpy(stream.GetBlock(), vBytes.data(), vBytes.size());
}

// What a step of reads and seeks left: the bytes read, the error and the position.
std::string Step(CIStream& stream, int iStep)
{
    uint8_t aRead[16] = {};
    int32_t iCount = 0;
    switch (iStep)
    {
    case 0: iCount = 3; break;                                 // a read inside the data
    case 1: iCount = 12; break;                                // past the end: what is left, error
    case 2: iCount = 2; break;                                 // nothing while the error stands
    case 3: stream.ResetError(); stream.Seek(8); iCount = 1; break;
    case 4: stream.Seek(-1); break;                            // outside: error, position kept
    case 5: stream.ResetError(); stream.Seek(11); break;
    case 6: stream.ResetError(); stream.SeekEnd(); iCount = 1; break;
    case 7: stream.ResetError(); stream.SeekBegin(); iCount = -4; break;
    default: break;
    }
    if (iCount != 0)
        stream.Read(aRead, iCount);
    std::string sResult;
    for (uint8_t uByte : aRead)
        sResult += std::to_string(uByte) + ",";
    return sResult + " error " + std::to_string(stream.GetError()) + " at " + std::to_string(stream.GetPostion()) +
           (stream.IsEof() ? " end" : "");
}
} // namespace

TEST(GameDataFileStream, ReadsAndSeeksAsTheMemoryStreamDoes)
{
    CByteSource memory(BYTES);
    CGameDataFileStream file;
    Fill(file, BYTES);
    CReportCapture reports;
    for (int iStep = 0; iStep < 8; ++iStep)
        EXPECT_EQ(Step(file, iStep), Step(memory.Stream(), iStep)) << "step " << iStep;
}

TEST(GameDataFileStream, ANegativeSizeMakesNoBlock)
{
    CGameDataFileStream file;
    CReportCapture reports;
    EXPECT_FALSE(file.Allocate(-1));
    EXPECT_EQ(file.GetBlock(), nullptr);
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_TRUE(file.HasError());
    int32_t iSize = -1;
    EXPECT_EQ(InMemoryBytes(file, iSize), nullptr);
    EXPECT_EQ(iSize, 0);
}

TEST(GameDataFileStream, ImagesAreTakenWhereTheyLieAndTheStreamMovesOn)
{
    CGameDataFileStream file;
    Fill(file, BYTES);
    file.Seek(2);
    std::vector<uint8_t> vCopy;
    const uint8_t* pImage = TakeImageBytes(file, 4, vCopy, "STest", "test.bin");
    EXPECT_EQ(pImage, file.GetBytes() + 2);
    EXPECT_TRUE(vCopy.empty()) << "nothing copied";
    EXPECT_EQ(file.GetPostion(), 6);

    CReportCapture reports;
    EXPECT_EQ(TakeImageBytes(file, 5, vCopy, "STest", "test.bin"), nullptr);
    EXPECT_TRUE(reports.Contains("STest image of 5 bytes from byte 6: the data ends inside it"));
}
