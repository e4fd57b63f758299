// The typed operators of the stream family over a memory stream: the bytes each value becomes,
// round trips, sticky errors and damaged string lengths.
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/IO/Serializable.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Copies GetSize() bytes rather than the whole capacity, so the unused tail of the block stays out
// of comparisons.
std::vector<uint8_t> Contents(CMemoryStream& stream)
{
    const uint8_t* pBytes = stream.GetBuffer();
    return std::vector<uint8_t>(pBytes, pBytes + stream.GetSize());
}

// A stream holding exactly these bytes, positioned at the start.
void Fill(CIOMemoryStream& stream, const std::vector<uint8_t>& vBytes)
{
    stream.Write(vBytes.data(), static_cast<int32_t>(vBytes.size()));
    // Writing leaves the position at the end, where the first extraction would already be a short
    // read.
    stream.SeekBegin();
}

struct SEncodingCase
{
    const char* szName;
    // The function takes the base COStream, so the cases exercise the operators through the
    // general output interface and not through the memory stream type.
    std::function<void(COStream&)> write;
    std::vector<uint8_t> vBytes;
};

// Adds nothing to the gtest base; it ties the test below to its parameter type, and the test runs
// once for each SEncodingCase.
class CStreamEncodingTest : public ::testing::TestWithParam<SEncodingCase>
{
};
} // namespace

TEST_P(CStreamEncodingTest, ValueBecomesItsLittleEndianBytes)
{
    COMemoryStream stream(128, 1.5f);
    GetParam().write(stream);
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(Contents(stream), GetParam().vBytes);
}

// Numbers are stored lowest byte first: 0x12345678 becomes 78 56 34 12, and 1.0f, whose bits are
// 0x3F800000, becomes 00 00 80 3F. Text is a four-byte length followed by its characters without a
// terminator, and a null C string is stored like an empty one. The last lambda names each test
// after szName, so the names must be unique and valid for gtest.
INSTANTIATE_TEST_SUITE_P(
    Values, CStreamEncodingTest,
    ::testing::Values(
        SEncodingCase{"EmptyString", [](COStream& s) { s << OrvexString(); }, {0, 0, 0, 0}},
        SEncodingCase{"String", [](COStream& s) { s << OrvexString("abc"); }, {3, 0, 0, 0, 0x61, 0x62, 0x63}},
        SEncodingCase{"CText", [](COStream& s) { s << "ab"; }, {2, 0, 0, 0, 0x61, 0x62}},
        SEncodingCase{"NullCText", [](COStream& s) { s << static_cast<const char*>(nullptr); }, {0, 0, 0, 0}},
        SEncodingCase{"FloatOne", [](COStream& s) { s << 1.0f; }, {0x00, 0x00, 0x80, 0x3F}},
        SEncodingCase{"NegativeInt32", [](COStream& s) { s << int32_t(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        SEncodingCase{"UInt32", [](COStream& s) { s << uint32_t(0x12345678u); }, {0x78, 0x56, 0x34, 0x12}},
        SEncodingCase{"Byte", [](COStream& s) { s << uint8_t(200); }, {200}},
        SEncodingCase{"Char", [](COStream& s) { s << char('z'); }, {0x7A}},
        SEncodingCase{"SignedByte", [](COStream& s) { s << int8_t(-1); }, {0xFF}},
        SEncodingCase{"Flag", [](COStream& s) { s << true << false; }, {1, 0}},
        SEncodingCase{"Int64", [](COStream& s) { s << int64_t(-2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        SEncodingCase{"Double", [](COStream& s) { s << 1.0; }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        SEncodingCase{"NoPaddingBetweenValues", [](COStream& s) { s << uint8_t(1) << int32_t(2); }, {1, 2, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<SEncodingCase>& info) { return std::string(info.param.szName); });

TEST(Stream, AChainOfInsertionsReadsBackUnchanged)
{
    CIOMemoryStream stream(128, 1.5f);
    // Several values need the full width of their type: 4000000000 does not fit a signed 32-bit
    // integer, -9000000000 needs more than 32 bits, and 18000000000000000000 does not fit a signed
    // 64-bit one. -3.25 and 0.125 are exact in binary, so they can be compared for equality.
    stream << OrvexString("Spitfire") << -3.25f << uint8_t(7) << int32_t(-123456) << uint32_t(4000000000u) << char('x')
           << int8_t(-100) << int64_t(-9000000000ll) << true << uint64_t(18000000000000000000ull) << 0.125
           << OrvexString();
    stream.SeekBegin();

    // sEmpty starts with text, so finding it empty later shows that the extraction replaced it.
    OrvexString sName, sEmpty("not empty");
    float fValue = 0;
    uint8_t uByte = 0;
    int32_t iValue = 0;
    uint32_t uValue = 0;
    char cValue = 0;
    int8_t iByte = 0;
    int64_t iLong = 0;
    bool bFlag = false;
    uint64_t uLong = 0;
    double dValue = 0;
    // The bytes carry no type tags, so the extractions must repeat the types and order of the
    // insertions.
    stream >> sName >> fValue >> uByte >> iValue >> uValue >> cValue >> iByte >> iLong >> bFlag >> uLong >> dValue >>
        sEmpty;

    EXPECT_FALSE(stream.HasError());
    // Reaching the end exactly shows that the extractions took as many bytes as the insertions
    // produced.
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(sName, "Spitfire");
    EXPECT_EQ(fValue, -3.25f);
    EXPECT_EQ(uByte, 7);
    EXPECT_EQ(iValue, -123456);
    EXPECT_EQ(uValue, 4000000000u);
    EXPECT_EQ(cValue, 'x');
    EXPECT_EQ(iByte, -100);
    EXPECT_EQ(iLong, -9000000000ll);
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(uLong, 18000000000000000000ull);
    EXPECT_EQ(dValue, 0.125);
    EXPECT_TRUE(sEmpty.IsEmpty());
}

TEST(Stream, AFlagByteOtherThanZeroReadsTrue)
{
    CIOMemoryStream stream(128, 1.5f);
    Fill(stream, {0x02, 0x00});
    // Each flag starts with the opposite of the expected value, so neither result can come from a
    // target left untouched.
    bool bFirst = false, bSecond = true;
    stream >> bFirst >> bSecond;
    EXPECT_TRUE(bFirst);
    EXPECT_FALSE(bSecond);
}

TEST(Stream, AfterAShortReadEveryExtractionLeavesItsTargetUntilResetError)
{
    CIOMemoryStream stream(128, 1.5f);
    // Six bytes hold one whole int32_t and half of a second.
    Fill(stream, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});

    // Four bytes asked, two left: the target keeps its value although two bytes arrived.
    int32_t iFirst = 0;
    stream >> iFirst;
    // The first byte, 0x11, is the lowest one of the value.
    EXPECT_EQ(iFirst, 0x44332211);
    int32_t iShort = 7;
    stream >> iShort;
    EXPECT_EQ(iShort, 7);
    EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT);

    // Sticky: nothing reads, nothing writes.
    stream.SeekBegin();
    float fValue = 2.5f;
    uint8_t uByte = 9;
    OrvexString sText("kept?");
    stream >> fValue >> uByte >> sText;
    EXPECT_EQ(fValue, 2.5f);
    EXPECT_EQ(uByte, 9);
    // Strings differ from numbers here: a failed extraction empties the string instead of keeping
    // its text.
    EXPECT_TRUE(sText.IsEmpty());
    stream << int32_t(1);
    EXPECT_EQ(stream.GetSize(), 6);
    // The seek to the start took effect despite the error, and the refused write did not move the
    // position.
    EXPECT_EQ(stream.GetPostion(), 0);

    // One state for both sides: the output side sees the input side's error.
    COStream& output = stream;
    EXPECT_TRUE(output.HasError());

    stream.ResetError();
    // ResetError leaves the position where SeekBegin put it, so this reads the first byte again.
    stream >> uByte;
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(uByte, 0x11);
}

namespace
{
// The test writes uLength, then uTextBytes characters, then a four-byte field. The length is
// beyond the data when it exceeds uTextBytes + 4: OneBeyond claims 10 where 9 bytes follow.
struct SDamagedLengthCase
{
    const char* szName;
    uint32_t uLength;
    size_t uTextBytes; // bytes of text that follow the length
};

class CStreamDamagedLengthTest : public ::testing::TestWithParam<SDamagedLengthCase>
{
};
} // namespace

TEST_P(CStreamDamagedLengthTest, ALengthBeyondTheDataSetsTheErrorAndGivesTheEmptyString)
{
    CIOMemoryStream stream(128, 1.5f);
    // A plain uint32_t has the same four-byte form as the length of a string, so the extraction
    // below takes it for one.
    stream << GetParam().uLength;
    for (size_t i = 0; i < GetParam().uTextBytes; ++i)
        stream << char('a');
    // The string may run into these four bytes, so they count as available data when a case is
    // chosen.
    stream << int32_t(42); // a field after the string
    stream.SeekBegin();

    OrvexString sText("previous");
    int32_t iAfter = 0;
    stream >> sText >> iAfter;

    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    // The error set by the string also stops this extraction, so 42 does not arrive.
    EXPECT_EQ(iAfter, 0);
    // However large the claimed length, the position has to stay inside the data. Where exactly it
    // stops is left open.
    EXPECT_LE(stream.GetPostion(), stream.GetSize());
}

// As signed 32-bit numbers, AllBitsSet is -1 and SignBitOnly is the most negative value, while
// LargestPositive stays positive but far exceeds the data. The last case claims 10000 with 9004
// bytes present, so a good part of the text can be read before the data runs out.
INSTANTIATE_TEST_SUITE_P(Lengths, CStreamDamagedLengthTest,
                         ::testing::Values(SDamagedLengthCase{"OneBeyond", 10, 5},
                                           SDamagedLengthCase{"AllBitsSet", 0xFFFFFFFFu, 3},
                                           SDamagedLengthCase{"SignBitOnly", 0x80000000u, 3},
                                           SDamagedLengthCase{"LargestPositive", 0x7FFFFFFFu, 0},
                                           SDamagedLengthCase{"LongerThanAReadPiece", 10000, 9000}),
                         [](const ::testing::TestParamInfo<SDamagedLengthCase>& info) {
                             return std::string(info.param.szName);
                         });

TEST(Stream, AStringLengthMissingItsBytesGivesTheEmptyString)
{
    CIOMemoryStream stream(128, 1.5f);
    // Two of the four length bytes are present, so the read fails before any length is known.
    Fill(stream, {0x03, 0x00});
    OrvexString sText("previous");
    stream >> sText;
    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_TRUE(stream.HasError());
}

TEST(Stream, ALongStringReadsAcrossPieces)
{
    const std::string sLong(10000, 'k');
    CIOMemoryStream stream(128, 1.5f);
    stream << OrvexString(sLong) << int32_t(5);
    stream.SeekBegin();
    OrvexString sText;
    int32_t iAfter = 0;
    stream >> sText >> iAfter;
    EXPECT_FALSE(stream.HasError());
    EXPECT_EQ(sText.GetStdString(), sLong);
    // The field after the text reads correctly only if the string consumed exactly its 10000
    // characters.
    EXPECT_EQ(iAfter, 5);
}

TEST(Stream, OpenModeNames)
{
    EXPECT_STREQ(EFileOpenModeToString(OM_READ), "OM_READ");
    EXPECT_STREQ(EFileOpenModeToString(OM_WRITE), "OM_WRITE");
    EXPECT_STREQ(EFileOpenModeToString(OM_READ_WRITE), "OM_READ_WRITE");
    // 3 and -1 match none of the modes and get a fallback name instead of a null pointer.
    EXPECT_STREQ(EFileOpenModeToString(3), "EFileOpenMode_Unknown");
    EXPECT_STREQ(EFileOpenModeToString(-1), "EFileOpenMode_Unknown");
}

namespace
{
// A record with texts whose lengths change between saves, as a player profile has.
struct SPilotRecord : ISerializable
{
    OrvexString m_sName;
    OrvexString m_sSquadron;
    int32_t m_iKills = 0;
    float m_fFlyTime = 0.0f; // s
    uint8_t m_uMedals = 0;

    // Write and Read must list the fields in the same order, because nothing in the bytes
    // identifies them. That order is not the declaration order: m_iKills stands between the two
    // texts. A field added to one method has to be added at the same place in the other.
    void Write(COStream& stream) override { stream << m_sName << m_iKills << m_sSquadron << m_fFlyTime << m_uMedals; }
    void Read(CIStream& stream) override { stream >> m_sName >> m_iKills >> m_sSquadron >> m_fFlyTime >> m_uMedals; }
};
} // namespace

TEST(Serializable, RecordsWithTextsOfChangingLengthRoundTrip)
{
    // The lengths are 0, 1, 30 and 1, so the fields behind the texts sit at different offsets from
    // one record to the next.
    const char* names[] = {"", "A", "Flight Lieutenant Jan Kowalski", "B"};
    for (const char* szName : names)
    {
        SPilotRecord written;
        written.m_sName = szName;
        // The squadron is three times as long as the name. A record takes 17 bytes plus its texts,
        // so the 30-letter name gives 17 + 30 + 90 = 137 bytes and the 128-byte block has to grow.
        written.m_sSquadron = OrvexString(std::string(std::string(szName).size() * 3, 's'));
        written.m_iKills = -17;
        written.m_fFlyTime = 1234.5f;
        written.m_uMedals = 3;
        CIOMemoryStream stream(128, 1.5f);
        written.Write(stream);
        stream.SeekBegin();

        SPilotRecord read;
        read.Read(stream);
        EXPECT_FALSE(stream.HasError()) << szName;
        // Read must consume everything Write produced; a field missing from Read would leave bytes
        // over.
        EXPECT_TRUE(stream.IsEof()) << szName;
        EXPECT_EQ(read.m_sName, written.m_sName);
        EXPECT_EQ(read.m_sSquadron, written.m_sSquadron);
        EXPECT_EQ(read.m_iKills, -17);
        EXPECT_EQ(read.m_fFlyTime, 1234.5f);
        EXPECT_EQ(read.m_uMedals, 3);
    }
}

TEST(Serializable, AReadFromAStreamInErrorLeavesTheFieldsAndEmptiesTheTexts)
{
    CIOMemoryStream stream(128, 1.5f);
    uint8_t uByte = 0;
    stream >> uByte; // nothing there: error 1
    ASSERT_TRUE(stream.HasError());

    SPilotRecord record;
    record.m_sName = "Kept";
    record.m_iKills = 12;
    record.m_fFlyTime = 3.0f;
    // A failed Read leaves a mixed record, with emptied texts beside old numbers. The fields alone
    // do not reveal the failure; the stream's error does.
    record.Read(stream);
    EXPECT_TRUE(record.m_sName.IsEmpty());
    EXPECT_EQ(record.m_iKills, 12);
    EXPECT_EQ(record.m_fFlyTime, 3.0f);
}
