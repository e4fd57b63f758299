// The field-by-field encoding of the game-data records: strings, counted lists and raw
// elements, and how the reader refuses damaged data.
#include "Game/GlobalData/RecordReader.h"

#include "Game/GlobalData/GameDataFileStream.h"

#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace GameDataTest;

namespace
{
// A small record with every kind of field the reader knows, to drive it.
struct STestRecord
{
    // The damage test expects this name in each report, next to the file name that ReadBinary
    // hands over.
    static constexpr const char* RECORD_NAME = "STestRecord";

    // The defaults differ from the values MakeSample sets, so a field that was skipped on reading
    // shows up in a comparison. The 7 also marks a record that a failed read left alone.
    int32_t m_iValue = 7;
    float m_fValue = 0.5f;
    bool m_bFlag = false;
    OrvexVector3f m_vVector;
    OrvexString m_sText;
    CVectorSimple<int32_t> m_List{5, 1.5f};

    bool ReadBinary(CIStream& stream) { return ReadRecord(stream, *this, "test.bin"); }
    bool WriteBinary(COStream& stream) const { return WriteRecord(stream, *this); }

    // The order of the calls is the order of the bytes. In the sample the integer is at 0, the
    // float at 4, the flag at 8, the vector at 12, the string's length at 28 and the list's count
    // at 51. Tests below overwrite bytes at 28 and 51, so a field added, moved or resized here
    // means new offsets there.
    template <class TArchive>
    void Serialize(TArchive& archive)
    {
        archive.Int(m_iValue);
        archive.Real(m_fValue);
        archive.Flag(m_bFlag);
        // The flag takes one byte at offset 8; three more bring the vector to offset 12.
        archive.Pad(3);
        archive.Vector(m_vVector);
        archive.String(m_sText);
        // The text names the list in a report about a bad count, and the lambda handles one
        // element, here four bytes. The count has to lie in 0 .. 4096.
        archive.List(m_List, "test values", [](TArchive& a, int32_t& i) { a.Int(i); });
    }
};

// A stream that is not in memory as far as the reader can tell: it reads field by field.
class CFieldByFieldStream final : public CIStream
{
public:
    // The bytes sit in a member source and each call that matters is passed on to its stream. Only
    // the outer type differs, which is what keeps the reader from taking the bytes in place.
    explicit CFieldByFieldStream(const std::vector<uint8_t>& vBytes) : m_Source(vBytes) {}
    bool HasError() const override { return Inner().HasError(); }
    int32_t GetError() const override { return Inner().GetError(); }
    void ResetError() override { Inner().ResetError(); }
    bool IsOpened() const override { return true; }
    void Close() override {}
    int32_t GetPostion() override { return Inner().GetPostion(); }
    void Seek(int32_t iPosition) override { Inner().Seek(iPosition); }
    void SeekBegin() override { Inner().SeekBegin(); }
    void SeekEnd() override { Inner().SeekEnd(); }
    bool IsEof() override { return Inner().IsEof(); }
    void Flush() override {}
    CIStream& Read(void* pBuffer, int32_t iCount) override
    {
        // The inner stream does the reading and keeps any error, which HasError then passes on;
        // the wrapper returns itself so that chained reads stay on it.
        Inner().Read(pBuffer, iCount);
        return *this;
    }

private:
    // HasError and GetError are const but need the source's stream, hence the cast. It is valid as
    // long as the wrapper object itself is not declared const.
    CIStream& Inner() const { return const_cast<CByteSource&>(m_Source).Stream(); }
    CByteSource m_Source;
};

STestRecord MakeSample()
{
    STestRecord record;
    record.m_iValue = -123456;
    record.m_fValue = 2.25f;
    record.m_bFlag = true;
    record.m_vVector = OrvexVector3f(1.0f, 2.0f, 3.0f);
    // The fourth component is part of the 16 bytes written for a vector, so it gets a known value
    // too.
    record.m_vVector.w = 0.0f;
    // These 19 characters place the list's count at 28 + 4 + 19 = 51; a text of another length
    // would shift it.
    record.m_sText = "Sound\\explosion.wav";
    for (int32_t i = 0; i < 7; ++i)
        record.m_List.PushBack(i * 11);
    return record;
}
} // namespace

TEST(RecordEncoding, AnEmptyStringIsFourZeroBytesAndReadsBackEmpty)
{
    COMemoryStream stream(16, 1.5f);
    EXPECT_TRUE(WriteString("", stream));
    EXPECT_TRUE(WriteString(nullptr, stream));
    // Two strings were written, an empty one and a null one, each as a four-byte length of 0:
    // eight zero bytes in all.
    EXPECT_EQ(StreamBytes(stream), std::vector<uint8_t>(8, 0));

    CByteSource source(StreamBytes(stream));
    // The old text proves that reading an empty string clears the target instead of leaving it
    // alone.
    OrvexString sText("old");
    EXPECT_TRUE(ReadString(sText, source.Stream()));
    EXPECT_TRUE(sText.IsEmpty());
}

TEST(RecordEncoding, AStringIsItsLengthThenItsTextWithoutTerminator)
{
    COMemoryStream stream(16, 1.5f);
    EXPECT_TRUE(WriteString("fog", stream));
    EXPECT_EQ(StreamBytes(stream), (std::vector<uint8_t>{3, 0, 0, 0, 'f', 'o', 'g'}));

    // 255 is the longest text accepted; the next test shows 256 refused.
    const std::string sLongest(255, 'x');
    CByteSource source(StringBytes(sLongest));
    OrvexString sRead;
    EXPECT_TRUE(ReadString(sRead, source.Stream()));
    EXPECT_EQ(sRead.GetStdString(), sLongest);
}

TEST(RecordEncoding, AStringThatCannotBeReadIsEmptyAndRefused)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<uint8_t> m_vBytes;
    };
    std::vector<uint8_t> vTooLong = StringBytes(std::string(256, 'x'));
    std::vector<uint8_t> vNegative = StringBytes("abc");
    // All bits set in the length read as -1 when taken as a signed number, while the three letters
    // stay in place behind it.
    PutU32(vNegative, 0, 0xFFFFFFFFu);
    std::vector<uint8_t> vShort = StringBytes("abcdef");
    // The length still says 6, but only five letters follow.
    vShort.resize(vShort.size() - 1);
    for (const SCase& c : {SCase{"length 256", vTooLong}, SCase{"negative length", vNegative},
                           SCase{"text cut short", vShort}, SCase{"length cut short", {3, 0}}})
    {
        CByteSource source(c.m_vBytes);
        OrvexString sRead("old");
        EXPECT_FALSE(ReadString(sRead, source.Stream())) << c.m_szName;
        EXPECT_TRUE(sRead.IsEmpty()) << c.m_szName;
    }
}

TEST(RecordEncoding, AStringTooLongForTheFileIsReportedAndCut)
{
    CReportCapture reports;
    COMemoryStream stream(16, 1.5f);
    EXPECT_FALSE(WriteString(std::string(300, 'y').c_str(), stream));
    EXPECT_TRUE(reports.Contains("300 bytes"));
    const std::vector<uint8_t> vBytes = StreamBytes(stream);
    // Four bytes of length and the 255 bytes kept of the 300. The length must give the cut size,
    // or a reader would take the following fields for text.
    ASSERT_EQ(vBytes.size(), 4u + 255u);
    EXPECT_EQ(U32(vBytes, 0), 255u);

    // A record holding such a text says so, and its layout stays whole.
    STestRecord record = MakeSample();
    record.m_sText = std::string(300, 'z');
    COMemoryStream recordStream(16, 1.5f);
    // The result is false because text was lost, yet all fields are written, so the stream can
    // still be decoded below.
    EXPECT_FALSE(record.WriteBinary(recordStream));
    STestRecord read;
    ASSERT_TRUE(Decode(StreamBytes(recordStream), read));
    EXPECT_EQ(read.m_sText.GetLength(), 255);
    EXPECT_EQ(read.m_List.GetCount(), 7);
}

TEST(RecordEncoding, ARecordReadsBackWhatWasWritten)
{
    const STestRecord sample = MakeSample();
    const std::vector<uint8_t> vBytes = Encode(sample);
    // 4 + 4 + 1 + 3 + 16 + (4 + 19) + (4 + 7 x 4)
    EXPECT_EQ(vBytes.size(), 83u);

    STestRecord read;
    ASSERT_TRUE(Decode(vBytes, read));
    EXPECT_EQ(read.m_iValue, sample.m_iValue);
    EXPECT_EQ(read.m_fValue, sample.m_fValue);
    EXPECT_TRUE(read.m_bFlag);
    EXPECT_EQ(read.m_vVector.x, 1.0f);
    EXPECT_EQ(read.m_vVector.z, 3.0f);
    EXPECT_EQ(read.m_vVector.w, 0.0f);
    EXPECT_EQ(read.m_sText, sample.m_sText);
    ASSERT_EQ(read.m_List.GetCount(), 7);
    EXPECT_EQ(read.m_List[6], 66);
    EXPECT_EQ(read.m_List.GetCapacity(), 7); // a sound count takes its places at once
}

TEST(RecordEncoding, ADamagedRecordIsRefusedWithAReportAndLeftUnchanged)
{
    const std::vector<uint8_t> vGood = Encode(MakeSample());
    // 4 + 4 + 1 + 3 + 16 = 28 for the length; 4 bytes of length and 19 of text after it lead to 51
    // for the count.
    const size_t uTextLength = 28;  // where the string's length is
    const size_t uListCount = 51;   // where the list's count is
    struct SCase
    {
        const char* m_szName;
        size_t m_uOffset;
        uint32_t m_uValue;
        const char* m_szReported;
    };
    // The last two cases sit on either side of the limit: 4097 is refused as a number, while 4096
    // is allowed and fails only because it calls for 16384 bytes where 28 are left.
    for (const SCase& c : {SCase{"string longer than 255", uTextLength, 256, "outside 0 .. 255"},
                           SCase{"negative string length", uTextLength, 0x80000000u, "outside 0 .. 255"},
                           SCase{"negative count", uListCount, 0xFFFFFFFFu, "count of test values"},
                           SCase{"count above the limit", uListCount, 4097, "outside 0 .. 4096"},
                           SCase{"count beyond the data", uListCount, 4096, "the data ends"}})
    {
        std::vector<uint8_t> vBytes = vGood;
        // Four bytes are overwritten and none added, so the record keeps its 83 bytes and one
        // field alone is wrong.
        PutU32(vBytes, c.m_uOffset, c.m_uValue);
        CReportCapture reports;
        STestRecord record;
        // 99 is neither the default nor the sample's value, so it can only survive if the failed
        // read wrote nothing to the record.
        record.m_iValue = 99;
        EXPECT_FALSE(Decode(vBytes, record)) << c.m_szName;
        EXPECT_EQ(record.m_iValue, 99) << c.m_szName;
        EXPECT_TRUE(record.m_List.IsEmpty()) << c.m_szName;
        // One fault gives one report: the fields after it must not add their own.
        ASSERT_EQ(reports.Count(), 1u) << c.m_szName;
        EXPECT_TRUE(reports.Contains(c.m_szReported)) << c.m_szName << ": " << reports.Reports()[0].m_sMessage;
        EXPECT_TRUE(reports.Contains("STestRecord")) << c.m_szName;
        EXPECT_TRUE(reports.Contains("test.bin")) << c.m_szName;
    }
}

TEST(RecordEncoding, ARecordCutShortAnywhereIsRefused)
{
    const std::vector<uint8_t> vGood = Encode(MakeSample());
    // Lengths 0 to 82 are tried; 83 would be the whole record.
    for (size_t uLength = 0; uLength < vGood.size(); ++uLength)
    {
        CReportCapture reports;
        STestRecord record;
        EXPECT_FALSE(Decode(std::vector<uint8_t>(vGood.begin(), vGood.begin() + uLength), record)) << uLength;
        // From four bytes on the integer itself is there to read, so finding the default 7 shows
        // that fields read before the failure are not handed over.
        EXPECT_EQ(record.m_iValue, 7) << uLength;
        EXPECT_TRUE(reports.Contains("the data ends")) << uLength;
    }
}

namespace
{
// One reading of a record: what it gave, the reports and where it left the stream.
struct SReading
{
    bool m_bOk = false;
    STestRecord m_Record;
    std::vector<std::string> m_vReports;
    int32_t m_iPosition = 0;
};

SReading ReadFrom(CIStream& stream)
{
    SReading reading;
    // The capture has to exist before the read starts, and its reports are copied out because it
    // ends with this function.
    CReportCapture reports;
    reading.m_bOk = reading.m_Record.ReadBinary(stream);
    for (const auto& report : reports.Reports())
        reading.m_vReports.push_back(report.m_sMethod + ": " + report.m_sMessage);
    reading.m_iPosition = stream.GetPostion();
    return reading;
}
} // namespace

TEST(RecordEncoding, InMemoryAndFieldByFieldReadingsAgree)
{
    // The reader takes the bytes of a memory stream and of the game-data file's stream in place
    // and any other stream field by field; whole, damaged and cut-short records must come out
    // the same every way.
    const std::vector<uint8_t> vGood = Encode(MakeSample());
    std::vector<std::vector<uint8_t>> vInputs = {vGood};
    // The last pair sets the count to 0, which is within the limits and leaves 28 bytes behind the
    // record's final field, so the end positions are worth comparing.
    for (const std::pair<size_t, uint32_t>& damage : {std::make_pair(size_t{28}, 256u), std::make_pair(size_t{28}, 0x80000000u),
                                                      std::make_pair(size_t{51}, 0xFFFFFFFFu), std::make_pair(size_t{51}, 4097u),
                                                      std::make_pair(size_t{51}, 4096u), std::make_pair(size_t{51}, 0u)})
    {
        std::vector<uint8_t> vBytes = vGood;
        PutU32(vBytes, damage.first, damage.second);
        vInputs.push_back(vBytes);
    }
    // The index printed on a failure tells the input: 0 is the whole record, 1 to 6 are the
    // damaged ones, and 7 + n is the record cut to n bytes.
    for (size_t uLength = 0; uLength < vGood.size(); ++uLength)
        vInputs.emplace_back(vGood.begin(), vGood.begin() + static_cast<std::ptrdiff_t>(uLength));

    for (size_t uInput = 0; uInput < vInputs.size(); ++uInput)
    {
        const std::vector<uint8_t>& vBytes = vInputs[uInput];
        CFieldByFieldStream stream(vBytes);
        const SReading fromStream = ReadFrom(stream);
        CByteSource memory(vBytes);
        CGameDataFileStream file;
        ASSERT_TRUE(file.Allocate(static_cast<int32_t>(vBytes.size())));
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (!vBytes.empty())
            std::memcpy(file.GetBlock(), vBytes.data(), vBytes.size());
        for (CIStream* pInMemory : {&memory.Stream(), static_cast<CIStream*>(&file)})
        {
            const SReading inPlace = ReadFrom(*pInMemory);
            const char* szWhich = pInMemory == &file ? "file stream" : "memory stream";
            EXPECT_EQ(inPlace.m_bOk, fromStream.m_bOk) << uInput << " " << szWhich;
            EXPECT_EQ(inPlace.m_Record.m_iValue, fromStream.m_Record.m_iValue) << uInput << " " << szWhich;
            EXPECT_EQ(inPlace.m_Record.m_sText, fromStream.m_Record.m_sText) << uInput << " " << szWhich;
            // The loop below indexes both lists by one count, so unequal counts have to end the
            // test here.
            ASSERT_EQ(inPlace.m_Record.m_List.GetCount(), fromStream.m_Record.m_List.GetCount()) << uInput << " " << szWhich;
            for (int i = 0; i < inPlace.m_Record.m_List.GetCount(); ++i)
                EXPECT_EQ(inPlace.m_Record.m_List[i], fromStream.m_Record.m_List[i]) << uInput << " " << szWhich;
            // A refused record must have left at least one report; the next check alone would pass
            // if both ways failed silently.
            EXPECT_FALSE(inPlace.m_vReports.empty() && !inPlace.m_bOk) << uInput << " " << szWhich;
            EXPECT_EQ(inPlace.m_vReports, fromStream.m_vReports) << uInput << " " << szWhich;
            // Positions are compared for successful reads only; after a failure the two ways need
            // not stop at the same byte.
            if (inPlace.m_bOk)
            {
                EXPECT_EQ(inPlace.m_iPosition, fromStream.m_iPosition) << uInput << " " << szWhich;
            }
        }
    }
}

TEST(RecordEncoding, ACountBeyondTheDataTakesNoPlacesAhead)
{
    // 4096 values announced, 7 there: the list must not take 4096 places before it fails.
    std::vector<uint8_t> vBytes = Encode(MakeSample());
    PutU32(vBytes, 51, 4096);
    CReportCapture reports;
    CRecordReader reader(vBytes.data(), vBytes.size(), "STestRecord", "test.bin");
    STestRecord record;
    // Serialize is called directly, not through ReadBinary, so the record keeps what was read
    // before the failure and its list can be inspected. It returns nothing, so the outcome has to
    // be asked of the reader.
    record.Serialize(reader);
    EXPECT_FALSE(reader.Ok());
    // 64 leaves room for growth beyond the seven values present, yet is far below the 4096
    // announced.
    EXPECT_LT(record.m_List.GetCapacity(), 64);
    EXPECT_TRUE(reports.Contains("the data ends"));
}

// A block's values read straight from the stream: each read says whether it got its bytes, and
// once the data has ended every later read says no, also one the data left could hold.
TEST(RecordEncoding, StreamValuesReadUntilTheDataEndsAndNoneAfterwards)
{
    // Twelve bytes, lowest byte first: the integer 7, then 0x3F800000, which is 1.0 as a float,
    // then the single byte 9, and three bytes that are too few for the read of four.
    CByteSource source({7, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 9, 1, 2, 3});
    int32_t iValue = 0;
    float fValue = 0.0f;
    uint8_t uValue = 0;
    EXPECT_TRUE(ReadStreamValue(source.Stream(), iValue));
    EXPECT_EQ(iValue, 7);
    EXPECT_TRUE(ReadStreamValue(source.Stream(), fValue));
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_TRUE(ReadStreamValue(source.Stream(), uValue));
    EXPECT_EQ(uValue, 9);
    uint8_t abBytes[4] = {};
    EXPECT_FALSE(ReadStreamBytes(source.Stream(), abBytes, 4)) << "three bytes are left";
    EXPECT_FALSE(ReadStreamValue(source.Stream(), uValue)) << "the stream has failed";
    // One byte would fit into the three that were left, but the failed read of four has already
    // put the stream into its error state.
    EXPECT_FALSE(ReadStreamBytes(source.Stream(), abBytes, 1));
}
