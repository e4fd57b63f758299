// The save file: its envelope, saves and loads through the save manager, and every way a file
// can be damaged or fail, with the player's bytes still on disk afterwards.
#include "OrvexEngine/Interface/Managers/SaveManager/BannerFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "Tests/OrvexEngine/Managers/SaveManager/SaveFolderFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace SaveFolderTest;

namespace
{
// Checks save files from the bytes of the envelope up to the save manager's queue. Most cases save
// a pilot record through a CSaveFile and run the request with ExecuteOperations. They then compare
// the status, the bytes on disk and the names left in the user's folder, often after damaging the
// file or making a file call fail. The manager's own rules are checked with recording files that
// log their calls into a shared vector, and the banner file by its fixed contents. Requests do
// their work only when the operations are executed, so each status is read after that.
constexpr int32_t PROFILE_TAG = 25;
constexpr const char* PROFILE_FILE = "profile.bin";

// A record whose payload is exactly the given bytes.
struct SRawRecord : ISerializable
{
    std::vector<uint8_t> m_vBytes;
    // Writes no length in front of the bytes, so the payload size is exactly the vector's size and
    // the padding can be worked out by hand.
    void Write(COStream& stream) override { stream.Write(m_vBytes.data(), static_cast<int32_t>(m_vBytes.size())); }
    // Reads nothing: a load into this record checks the envelope only and leaves m_vBytes as it
    // was.
    void Read(CIStream&) override {}
};

// Builds the envelope in memory, without a file or the manager, and copies it out because the
// stream's buffer ends with this function.
std::vector<uint8_t> Envelope(const std::vector<uint8_t>& vPayload, int32_t iTag)
{
    SRawRecord record;
    record.m_vBytes = vPayload;
    CIOMemoryStream stream(128, 1.5f);
    EXPECT_TRUE(CSaveFile::BuildEnvelope(&record, iTag, stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// Every field differs from the defaults of SPilotRecord, so a field that is not saved, or not
// reset to its default, shows up in operator==. The 30-character name also makes the payload
// longer than 24 bytes, so the envelope has at least two blocks and can lose one without becoming
// empty.
SPilotRecord Veteran()
{
    SPilotRecord record;
    record.m_sName = "Flight Lieutenant Jan Kowalski";
    record.m_iKills = 42;
    record.m_sSquadron = "303";
    record.m_fFlyTime = 18000.5f;
    record.m_uMedals = 3;
    return record;
}

class CSaveFileTest : public CSaveFolderTest
{
protected:
    // Saves the record as the profile storage thread does; the status.
    int32_t Save(SPilotRecord& record)
    {
        SPilotRecord defaults;
        CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
        file.RequestSave(&record);
        // Runs the request at once on this thread. The file and the defaults are locals, so the
        // operation has to be over before the function returns.
        m_Engine.GetSaveManager()->ExecuteOperations();
        return file.GetStatus();
    }
    // Loads into the record; the status.
    int32_t Load(SPilotRecord& record, OrvexString* psSetAside = nullptr)
    {
        SPilotRecord defaults;
        CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
        file.RequestLoad(&record);
        m_Engine.GetSaveManager()->ExecuteOperations();
        // Taken while the file object still exists; the name is gone with it once the function
        // returns.
        if (psSetAside)
            *psSetAside = file.GetSetAsideName();
        return file.GetStatus();
    }
};
} // namespace

// The last 8 bytes are the tag and the checksum, both little-endian, and zeros pad the payload
// until the whole is a multiple of 32. The checksum covers the padding and the tag too: the tag's
// low byte 25 is the 25th byte, so it counts 25 times.
TEST(SaveEnvelope, PaddingTagAndChecksum)
{
    // An empty payload: 24 zero bytes, the tag 25 and the checksum 625 = 25 x 25.
    std::vector<uint8_t> vExpected(24, 0);
    for (uint8_t b : {0x19, 0x00, 0x00, 0x00, 0x71, 0x02, 0x00, 0x00})
        vExpected.push_back(b);
    EXPECT_EQ(Envelope({}, 25), vExpected);

    // 24 + 8 is already 32, so nothing is added; one payload byte more needs 25 + 31 + 8 = 64.
    EXPECT_EQ(Envelope(std::vector<uint8_t>(24, 1), 25).size(), 32u); // no padding
    const std::vector<uint8_t> vLong = Envelope(std::vector<uint8_t>(25, 1), 25);
    ASSERT_EQ(vLong.size(), 64u); // 31 padding bytes
    // The padding sits between payload and tag, at offsets 25 to 55.
    EXPECT_EQ(std::vector<uint8_t>(vLong.begin() + 25, vLong.begin() + 56), std::vector<uint8_t>(31, 0));
}

// Each byte is multiplied by its position counted from 1: 97 x 1 + 98 x 2 + 99 x 3 = 590. Bytes
// count as signed, so 0xFF gives -1 and not 255.
TEST(SaveEnvelope, ChecksumWeighsSignedBytes)
{
    const uint8_t abc[] = {0x61, 0x62, 0x63};
    EXPECT_EQ(CSaveFile::ComputeChecksum(abc, 3), 590);
    const uint8_t ff[] = {0xFF};
    EXPECT_EQ(CSaveFile::ComputeChecksum(ff, 1), -1);
    EXPECT_EQ(CSaveFile::ComputeChecksum(nullptr, 0), 0);
    // The sum wraps in 32 bits instead of overflowing.
    const std::vector<uint8_t> vMany(70000, 0x7F);
    // The full sum is 311154445000, far beyond 32 bits. The expected value is worked out in 64
    // bits and cut to the low 32, which is what wrapping arithmetic leaves.
    EXPECT_EQ(CSaveFile::ComputeChecksum(vMany.data(), 70000),
              static_cast<int32_t>(static_cast<uint32_t>(127ull * 70000ull * 70001ull / 2ull)));
}

TEST_F(CSaveFileTest, RecordsWithTextsOfChangingLengthSaveAndLoad)
{
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    SPilotRecord loaded;
    EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_OK);
    EXPECT_TRUE(loaded == record);

    // Shorter and much longer texts than the defaults the save file was made with.
    for (const char* szName : {"", "Al", "A name long enough to need several more blocks of thirty-two bytes"})
    {
        // The texts run from empty to more than 64 characters, so the file both shrinks and grows
        // between saves; the raised kill count makes each record differ from the one before.
        record.m_sName = szName;
        ++record.m_iKills;
        ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK) << szName;
        EXPECT_EQ(Get(PROFILE_FILE).size() % 32, 0u);
        SPilotRecord reloaded;
        EXPECT_EQ(Load(reloaded), SAVE_FILE_STATUS_OK) << szName;
        EXPECT_TRUE(reloaded == record) << szName;
    }
    // A save replaces the file under its own name, so after four of them no working file and no
    // set-aside copy may remain.
    EXPECT_EQ(Names(), std::vector<std::string>({PROFILE_FILE}));
}

TEST_F(CSaveFileTest, ASaveOverALongerFileLeavesNoTail)
{
    // 4096 bytes are far more than the record's envelope needs. Writing over the start of the old
    // file would leave 0xAB bytes at the end, and the next load would look for the tag among them.
    Put(PROFILE_FILE, std::vector<uint8_t>(4096, 0xAB));
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    CIOMemoryStream expected(128, 1.5f);
    CSaveFile::BuildEnvelope(&record, PROFILE_TAG, expected);
    EXPECT_EQ(Get(PROFILE_FILE), std::vector<uint8_t>(expected.GetBuffer(), expected.GetBuffer() + expected.GetSize()));
}

TEST_F(CSaveFileTest, AMissingFileGivesTheDefaultsAndIsCreatedWithThem)
{
    // Starts from a filled record, so equality with a fresh one shows that the load overwrote it
    // with the defaults and did not just leave it alone.
    SPilotRecord record = Veteran();
    EXPECT_EQ(Load(record), SAVE_FILE_STATUS_MISSING);
    EXPECT_TRUE(record == SPilotRecord());
    // The expected file is the envelope of a default record with the same tag, byte for byte.
    CIOMemoryStream defaults(128, 1.5f);
    SPilotRecord fresh;
    CSaveFile::BuildEnvelope(&fresh, PROFILE_TAG, defaults);
    EXPECT_EQ(Get(PROFILE_FILE), std::vector<uint8_t>(defaults.GetBuffer(), defaults.GetBuffer() + defaults.GetSize()));
    // The file now checks out.
    EXPECT_EQ(Load(record), SAVE_FILE_STATUS_OK);
}

namespace
{
struct SDamageCase
{
    const char* szName;
    // Changes the bytes of a good file in place, and may change their number.
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t iStatus;
};

// Takes the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class CSaveFileDamageTest : public CSaveFileTest, public ::testing::WithParamInterface<SDamageCase>
{
};
} // namespace

// Saves a good file, damages its bytes, puts them back and loads. The damaged file is renamed, not
// copied, so only the .bad name is left, and a later save makes a new profile without touching it.
TEST_P(CSaveFileDamageTest, TheRecordGetsItsDefaultsAndTheDamagedBytesAreKeptAside)
{
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    std::vector<uint8_t> vBytes = Get(PROFILE_FILE);
    GetParam().damage(vBytes);
    Put(PROFILE_FILE, vBytes);

    // Filled beforehand, so that the defaults found after the load can only have come from the
    // load.
    SPilotRecord loaded = Veteran();
    OrvexString sAside;
    CReportCapture capture;
    EXPECT_EQ(Load(loaded, &sAside), GetParam().iStatus);
    EXPECT_TRUE(capture.Contains("kept as profile.bin.bad, the defaults are used"));
    EXPECT_TRUE(loaded == SPilotRecord());
    EXPECT_EQ(sAside, "profile.bin.bad");
    EXPECT_EQ(Get("profile.bin.bad"), vBytes);
    // Nothing new is written until the player saves.
    EXPECT_EQ(Names(), std::vector<std::string>({"profile.bin.bad"}));
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    EXPECT_EQ(Get("profile.bin.bad"), vBytes);
}

// The size is judged first, then the tag, then the checksum. A length of zero or not a multiple of
// 32 is a wrong size. A block cut off or added keeps the size valid but moves the place where the
// tag is read; after 32 extra zeros it reads as 0. BadTag leaves the checksum stale as well, yet
// the tag is what gets reported. PayloadChanged flips the lowest bit of the sixth byte, which
// moves the sum by 6.
INSTANTIATE_TEST_SUITE_P(
    Files, CSaveFileDamageTest,
    ::testing::Values(
        SDamageCase{"TruncatedByAByte", [](std::vector<uint8_t>& v) { v.pop_back(); }, SAVE_FILE_STATUS_WRONG_SIZE},
        SDamageCase{"TruncatedByABlock", [](std::vector<uint8_t>& v) { v.resize(v.size() - 32); },
                    SAVE_FILE_STATUS_TAG_MISMATCH},
        SDamageCase{"ExtendedByAByte", [](std::vector<uint8_t>& v) { v.push_back(0); }, SAVE_FILE_STATUS_WRONG_SIZE},
        SDamageCase{"ExtendedByABlock", [](std::vector<uint8_t>& v) { v.insert(v.end(), 32, 0); },
                    SAVE_FILE_STATUS_TAG_MISMATCH},
        SDamageCase{"BadTag", [](std::vector<uint8_t>& v) { v[v.size() - 8] = 26; }, SAVE_FILE_STATUS_TAG_MISMATCH},
        SDamageCase{"BadChecksum", [](std::vector<uint8_t>& v) { v.back() ^= 0x40; },
                    SAVE_FILE_STATUS_CHECKSUM_MISMATCH},
        SDamageCase{"PayloadChanged", [](std::vector<uint8_t>& v) { v[5] ^= 1; }, SAVE_FILE_STATUS_CHECKSUM_MISMATCH},
        SDamageCase{"ZeroLength", [](std::vector<uint8_t>& v) { v.clear(); }, SAVE_FILE_STATUS_WRONG_SIZE}),
    [](const ::testing::TestParamInfo<SDamageCase>& info) { return std::string(info.param.szName); });

// A file that exists but cannot be opened or read may still be good, so it is neither set aside
// nor replaced with defaults as a damaged or missing one would be. The record still gets its
// defaults.
TEST_F(CSaveFileTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    const std::vector<uint8_t> vBytes = Get(PROFILE_FILE);
    for (EFileCall eCall : {FILE_CALL_OPEN, FILE_CALL_READ})
    {
        FilesTestAccess::FailCalls(eCall, PROFILE_FILE);
        SPilotRecord loaded = Veteran();
        loaded.m_iKills = 1;
        EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_UNREADABLE) << eCall;
        EXPECT_TRUE(loaded == SPilotRecord()) << eCall;
        EXPECT_EQ(Get(PROFILE_FILE), vBytes) << eCall;
        EXPECT_EQ(Names(), std::vector<std::string>({PROFILE_FILE})) << eCall;
    }
    // A folder in the file's place is not a missing file either.
    fs::remove(PathOf(PROFILE_FILE));
    // Opening a folder as a file fails although the path exists, so the load has to tell this from
    // a missing file and must not try to create the defaults there.
    fs::create_directory(PathOf(PROFILE_FILE));
    SPilotRecord loaded;
    EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_UNREADABLE);
    EXPECT_TRUE(fs::is_directory(PathOf(PROFILE_FILE)));
}

TEST_F(CSaveFileTest, AFailedSaveSaysSoAndKeepsThePreviousFile)
{
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    const std::vector<uint8_t> vBytes = Get(PROFILE_FILE);
    // The new envelope must differ from the old one, or the comparison of bytes below would also
    // hold after an overwrite.
    record.m_sName = "Changed";
    // These are the steps of a save in order: the new bytes are written, flushed and closed before
    // they replace the old file. A failure at any step must leave the old bytes under the
    // profile's name and no half-made file beside it.
    for (EFileCall eCall : {FILE_CALL_OPEN, FILE_CALL_WRITE, FILE_CALL_FLUSH_TO_DISK, FILE_CALL_CLOSE, FILE_CALL_REPLACE})
    {
        FilesTestAccess::FailCalls(eCall, PROFILE_FILE);
        EXPECT_EQ(Save(record), SAVE_FILE_STATUS_SAVE_FAILED) << eCall;
        EXPECT_EQ(Get(PROFILE_FILE), vBytes) << eCall;
        EXPECT_EQ(Names(), std::vector<std::string>({PROFILE_FILE})) << eCall;
    }
    // With the disk well again the save goes through.
    EXPECT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    SPilotRecord loaded;
    EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_OK);
    EXPECT_EQ(loaded.m_sName, "Changed");
}

// Found by SaveEnvelopeFuzz: a record whose envelope was larger than a load reads was saved as
// a success, and the next load set the file aside and gave the defaults. The largest envelope a
// load reads is still saved and loads; one block more is refused, and the previous file stays.
TEST_F(CSaveFileTest, ARecordTooLargeForALoadIsNotSavedAndThePreviousFileStays)
{
    SPilotRecord veteran = Veteran();
    ASSERT_EQ(Save(veteran), SAVE_FILE_STATUS_OK);
    const std::vector<uint8_t> vBytes = Get(PROFILE_FILE);

    SRawRecord largest;
    // With the 8 bytes of tag and checksum this is exactly MAX_FILE_BYTES, 4194296 + 8 = 4194304,
    // a multiple of 32 that needs no padding.
    largest.m_vBytes.assign(static_cast<size_t>(CSaveFile::MAX_FILE_BYTES) - 8, 0x5A);
    SRawRecord defaults;
    {
        CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
        file.RequestSave(&largest);
        m_Engine.GetSaveManager()->ExecuteOperations();
        ASSERT_EQ(file.GetStatus(), SAVE_FILE_STATUS_OK);
        EXPECT_EQ(Get(PROFILE_FILE).size(), static_cast<size_t>(CSaveFile::MAX_FILE_BYTES));
        // Loading into the defaults object itself does no harm here, since SRawRecord reads
        // nothing; only the status matters.
        file.RequestLoad(&defaults);
        m_Engine.GetSaveManager()->ExecuteOperations();
        EXPECT_EQ(file.GetStatus(), SAVE_FILE_STATUS_OK);
    }
    // Puts the veteran's file back, as the previous file that the refused save must leave alone.
    Put(PROFILE_FILE, vBytes);

    SRawRecord larger;
    // One byte more forces 31 bytes of padding: 4194297 + 31 + 8 = 4194336, one block of 32 over
    // the limit.
    larger.m_vBytes.assign(largest.m_vBytes.size() + 1, 0x5A);
    CIOMemoryStream stream(128, 1.5f);
    CReportCapture capture;
    EXPECT_FALSE(CSaveFile::BuildEnvelope(&larger, PROFILE_TAG, stream));
    CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
    file.RequestSave(&larger);
    m_Engine.GetSaveManager()->ExecuteOperations();
    EXPECT_EQ(file.GetStatus(), SAVE_FILE_STATUS_SAVE_FAILED);
    EXPECT_TRUE(capture.Contains("larger than the 4194304 bytes a save file may hold"));
    EXPECT_EQ(Get(PROFILE_FILE), vBytes);
    SPilotRecord loaded;
    EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_OK);
    EXPECT_TRUE(loaded == veteran);
}

TEST_F(CSaveFileTest, ASaveCutOffBetweenWriteAndRenameLeavesTheOldFileThatLoads)
{
    SPilotRecord record = Veteran();
    ASSERT_EQ(Save(record), SAVE_FILE_STATUS_OK);
    const std::vector<uint8_t> vBytes = Get(PROFILE_FILE);
    // The threadsafe style starts the test program anew for the child, which runs this test from
    // its beginning up to the EXPECT_EXIT, so the child makes the first save as well.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            FilesTestAccess::SetHook(FILE_CALL_REPLACE, PROFILE_FILE, [](const std::string&) { _exit(3); });
            SPilotRecord changed = Veteran();
            changed.m_sName = "Never saved";
            Save(changed);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Get(PROFILE_FILE), vBytes);
    SPilotRecord loaded;
    EXPECT_EQ(Load(loaded), SAVE_FILE_STATUS_OK);
    EXPECT_TRUE(loaded == record);
}

TEST_F(CSaveFileTest, AnUnknownOperationIsReportedAndNotExecuted)
{
    SPilotRecord defaults;
    CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
    CReportCapture capture;
    // Neither a save nor a load was requested, so there is no size to give and -1 comes back. Both
    // calls are made directly, without the manager's queue.
    EXPECT_EQ(file.PrepareOperation(), -1);
    file.ExecuteOperation();
    EXPECT_TRUE(capture.Contains("Unknown operation !"));
    EXPECT_FALSE(fs::exists(PathOf(PROFILE_FILE)));
}

namespace
{
// Notes the order in which the save manager calls its files.
class CRecordingFile : public CSaveManager::IFile
{
public:
    // The call list is held by reference and shared by the files of a test, which gives one order
    // across all of them; it must outlive the files.
    CRecordingFile(std::string sName, std::vector<std::string>& vCalls, int32_t iPrepareResult = 0)
        : m_sName(std::move(sName)), m_vCalls(vCalls), m_iPrepareResult(iPrepareResult)
    {
    }
    int32_t PrepareOperation() override
    {
        m_vCalls.push_back("prepare " + m_sName);
        return m_iPrepareResult;
    }
    int32_t ExecuteOperation() override
    {
        m_vCalls.push_back("execute " + m_sName);
        return 0;
    }

private:
    std::string m_sName;
    std::vector<std::string>& m_vCalls;
    int32_t m_iPrepareResult;
};

class CSaveManagerTest : public CSaveFolderTest
{
};
} // namespace

TEST_F(CSaveManagerTest, PreparesEveryFileBeforeExecutingThemInQueueOrderUnderTheBusyCounter)
{
    CSaveManager& manager = *m_Engine.GetSaveManager();
    // Even an empty queue raises the busy counter once and lowers it again.
    manager.ExecuteOperations();
    EXPECT_EQ(m_Engine.BusyCalls(), 1);
    EXPECT_EQ(m_Engine.BusyCount(), 0);

    std::vector<std::string> vCalls;
    // The results differ on purpose: -1 from the first file neither stops the second nor keeps the
    // first from being executed.
    CRecordingFile a("a", vCalls, -1), b("b", vCalls, 64);
    EXPECT_TRUE(manager.AddFileToExecuteOperation(&a));
    EXPECT_TRUE(manager.AddFileToExecuteOperation(&b));
    manager.ExecuteOperations();
    EXPECT_EQ(vCalls, std::vector<std::string>({"prepare a", "prepare b", "execute a", "execute b"}));
    EXPECT_EQ(manager.GetQueuedCount(), 0);
    EXPECT_EQ(m_Engine.BusyCount(), 0);
}

TEST_F(CSaveManagerTest, AFileQueuedTwiceIsKeptOnceUntilExecuted)
{
    CSaveManager& manager = *m_Engine.GetSaveManager();
    std::vector<std::string> vCalls;
    CRecordingFile a("a", vCalls);
    CReportCapture capture;
    EXPECT_TRUE(manager.AddFileToExecuteOperation(&a));
    EXPECT_FALSE(manager.AddFileToExecuteOperation(&a));
    EXPECT_TRUE(capture.Contains("Operation on this file is alredy enqueued !"));
    EXPECT_EQ(manager.GetQueuedCount(), 1);
    manager.ExecuteOperations();
    // One prepare and one execute: the refused second request added nothing. Once executed the
    // file has left the queue, so the same pointer is accepted again.
    EXPECT_EQ(vCalls.size(), 2u);
    EXPECT_TRUE(manager.AddFileToExecuteOperation(&a));
}

TEST_F(CSaveManagerTest, TheBannerFileIsWrittenAndCheckedByItsChecksum)
{
    CBannerFile banner(CBannerFile::SDesc{"Skarrow", "Profile"});
    banner.Enqueue();
    m_Engine.GetSaveManager()->ExecuteOperations();
    // The banner is 1024 bytes that count from 0 to 255 four times over.
    std::vector<uint8_t> vExpected(1024);
    for (size_t i = 0; i < vExpected.size(); ++i)
        vExpected[i] = static_cast<uint8_t>(i % 256);
    EXPECT_EQ(Get("banner.bin"), vExpected);
    // Prepare returns the number of bytes still to be written, so 0 means that the file on disk
    // passed its check.
    EXPECT_EQ(banner.PrepareOperation(), 0);
    EXPECT_EQ(banner.GetStatus(), CBannerFile::STATUS_VALID);

    // Other bytes with the same checksum still check out: swap two bytes whose weights make up.
    std::vector<uint8_t> vSame = vExpected;
    vSame[0] = 2;  // weight 1: +2
    vSame[1] = 0;  // weight 2: -2
    Put("banner.bin", vSame);
    EXPECT_EQ(banner.PrepareOperation(), 0);

    // A wrong size is deleted and written again.
    Put("banner.bin", std::vector<uint8_t>(1000, 0));
    // Prepare itself deletes the file of the wrong size and asks for the full 1024 bytes; the new
    // file appears only with the execute that follows.
    EXPECT_EQ(banner.PrepareOperation(), 1024);
    EXPECT_FALSE(fs::exists(PathOf("banner.bin")));
    banner.ExecuteOperation();
    EXPECT_EQ(Get("banner.bin"), vExpected);
}
