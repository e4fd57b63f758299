// Save-folder files: the folder of the logged-on user (or the offline one), opening, reading and
// writing through the file streams, the static file operations and whole-file writes.
#include "OrvexEngine/Interface/Managers/SaveManager/DvdFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Files.h"
#include "Tests/OrvexEngine/Managers/SaveManager/SaveFolderFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

using namespace SaveFolderTest;

namespace
{
class CNandFileTest : public CSaveFolderTest
{
};

// Counts up from uFirst and wraps after 255; Bytes(10, 200) is 200 to 209. A shifted, missing or
// stale byte therefore shows in a comparison.
std::vector<uint8_t> Bytes(size_t uCount, uint8_t uFirst = 0)
{
    std::vector<uint8_t> vBytes(uCount);
    for (size_t i = 0; i < uCount; ++i)
        vBytes[i] = static_cast<uint8_t>(uFirst + i);
    return vBytes;
}
} // namespace

TEST_F(CNandFileTest, TheFolderIsNamedAfterTheLoggedOnUserAndCreatedWithItsParents)
{
    // The folder must not exist yet, so that the next check shows GetSaveFolder creating it along
    // with its missing parents.
    ASSERT_FALSE(fs::exists(m_Folder / "Nand"));
    EXPECT_EQ(fs::path(CNandFile::GetSaveFolder().GetStdString()), UserFolder());
    EXPECT_TRUE(fs::is_directory(UserFolder()));
    EXPECT_EQ(fs::path(CNandFile::GetFullPath("profile.bin").GetStdString()), UserFolder() / "profile.bin");
    EXPECT_NE(CNandFile::GetFullPath("a.bin"), CNandFile::GetFullPath("b.bin"));
}

// The folder is the store user's id whether the user is logged on or not (the store's offline
// mode keeps the user and so the user's saves); without a store user, or with the id 0, it is
// "0". A user who is not logged on is said in the log.
TEST_F(CNandFileTest, TheFolderIsTheUsersIdLoggedOnOrNotAndZeroWithoutOne)
{
    struct SCase
    {
        const char* szWhat;
        bool bClientUp;
        bool bLoggedOn;
        uint64_t ulUserId;
        const char* szFolder; // empty: the user's own
    };
    // The second case runs with the client shut down, so its logged-on flag and user id are not
    // used. The first keeps the user's own folder; the other two fall back to 0.
    const SCase cases[] = {{"not logged on", true, false, TEST_USER_ID, ""},
                           {"client down", false, true, TEST_USER_ID, "0"},
                           {"no account", true, true, 0, "0"}};
    OrvexSetRunLogEnabled(true);
    for (const SCase& c : cases)
    {
        // Another user's folder first, so the change is logged.
        StartStore(true, TEST_USER_ID + 1);
        // Called for its effect only: it makes the other user's folder the current one, so the
        // next call finds a change to log.
        CNandFile::GetSaveFolder();
        if (c.bClientUp)
            StartStore(c.bLoggedOn, c.ulUserId);
        else
            SteamAPI_Shutdown();
        testing::internal::CaptureStdout();
        const OrvexString sFolder = CNandFile::GetSaveFolder();
        const std::string sLog = testing::internal::GetCapturedStdout();
        // An empty szFolder selects UserFolder(), other text the folder of that name under
        // Nand/steam.
        EXPECT_EQ(fs::path(sFolder.GetStdString()), *c.szFolder ? m_Folder / "Nand" / "steam" / c.szFolder : UserFolder())
            << c.szWhat;
        EXPECT_TRUE(fs::is_directory(sFolder.GetStdString())) << c.szWhat;
        EXPECT_NE(sLog.find("(no store user is logged on)"), std::string::npos) << c.szWhat << ": " << sLog;
        StartStore(true, TEST_USER_ID);
        testing::internal::CaptureStdout();
        EXPECT_EQ(fs::path(CNandFile::GetSaveFolder().GetStdString()), UserFolder()) << c.szWhat;
        const std::string sBack = testing::internal::GetCapturedStdout();
        // Back to the logged-on user's folder (a change only from another folder): said plainly.
        EXPECT_EQ(sBack.find("save folder ") != std::string::npos, *c.szFolder != '\0') << c.szWhat;
        EXPECT_EQ(sBack.find("logged on"), std::string::npos) << c.szWhat << ": " << sBack;
    }
    OrvexSetRunLogEnabled(false);
}

TEST_F(CNandFileTest, AFolderThatCannotBeCreatedIsReportedAndNothingOpens)
{
    FilesTestAccess::FailCalls(FILE_CALL_CREATE_FOLDER, "", 1000);
    CReportCapture capture;
    CONandFileStream file("profile.bin");
    EXPECT_TRUE(capture.Contains("Can't create the save folder"));
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(file.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    // A write to the unopened stream must not bring the folder into being.
    file.Write("abc", 3);
    EXPECT_FALSE(fs::exists(UserFolder()));
}

TEST_F(CNandFileTest, ReadingAMissingFileFailsToOpenQuietly)
{
    CReportCapture capture;
    CINandFileStream file("missing.bin");
    EXPECT_FALSE(file.IsOpened());
    EXPECT_EQ(file.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    EXPECT_EQ(file.GetFileSize(), 0);
    // A missing file is an ordinary case for a reader: it sets the error but reports nothing, and
    // the file is not created as a side effect.
    EXPECT_EQ(capture.Count(), 0u);
    EXPECT_FALSE(fs::exists(PathOf("missing.bin")));
}

TEST_F(CNandFileTest, WritingCreatesAMissingFileAndNeverShortensAnExistingOne)
{
    {
        CONandFileStream file("new.bin");
        ASSERT_TRUE(file.IsOpened());
        const std::vector<uint8_t> vData = Bytes(10, 1);
        file.Write(vData.data(), 10);
        EXPECT_EQ(file.GetFileSize(), 10);
        EXPECT_EQ(file.GetPostion(), 10);
    }
    EXPECT_EQ(Get("new.bin"), Bytes(10, 1));

    Put("old.bin", Bytes(100));
    {
        CONandFileStream file("old.bin");
        const std::vector<uint8_t> vData(10, 0xEE);
        file.Write(vData.data(), 10);
    }
    // Only the first 10 of the 100 bytes may change; the other 90 stay, because opening for
    // writing does not cut the file. WriteWhole is the call that leaves no old tail.
    std::vector<uint8_t> vExpected = Bytes(100);
    std::fill(vExpected.begin(), vExpected.begin() + 10, 0xEE);
    EXPECT_EQ(Get("old.bin"), vExpected);
}

TEST_F(CNandFileTest, AReadPastTheEndDeliversTheBytesBeforeItAndStopsUntilResetError)
{
    Put("five.bin", Bytes(5, 1));
    CINandFileStream file("five.bin");
    ASSERT_TRUE(file.IsOpened());
    std::vector<uint8_t> vRead(8, 0);
    file.Read(vRead.data(), 8);
    EXPECT_EQ(file.GetError(), STREAM_ERROR_END_OF_FILE);
    EXPECT_EQ(std::vector<uint8_t>(vRead.begin(), vRead.begin() + 5), Bytes(5, 1));

    file.SeekBegin();
    // The position is back at the start, but the error still stands, so the read is refused and
    // 0x77 stays in place. Only after ResetError does the same read deliver the first byte.
    uint8_t uByte = 0x77;
    file >> uByte;
    EXPECT_EQ(uByte, 0x77);

    file.ResetError();
    file.SeekBegin();
    file >> uByte;
    EXPECT_EQ(uByte, 1);
    EXPECT_EQ(file.GetPostion(), 1);
}

TEST_F(CNandFileTest, ReadAndWriteFailuresSetTheStreamError)
{
    Put("data.bin", Bytes(16));
    {
        FilesTestAccess::FailCalls(FILE_CALL_READ, "data.bin");
        CReportCapture capture;
        CINandFileStream file("data.bin");
        int32_t iValue = 5;
        file >> iValue;
        EXPECT_EQ(file.GetError(), STREAM_ERROR_READ);
        EXPECT_EQ(iValue, 5);
        EXPECT_TRUE(capture.Contains("Can't read from NAND file data.bin"));
    }
    struct SCase
    {
        const char* szWhat;
        EFileCall eCall;
    };
    // The two calls fail at different points, the write itself or the flush to disk, and both have
    // to end in the same error, at the latest after Flush.
    for (const SCase& c : {SCase{"write", FILE_CALL_WRITE}, SCase{"flush", FILE_CALL_FLUSH_TO_DISK}})
    {
        FilesTestAccess::FailCalls(c.eCall, "data.bin");
        CReportCapture capture;
        CIONandFileStream file("data.bin");
        file << int32_t(1);
        file.Flush();
        EXPECT_EQ(file.GetError(), STREAM_ERROR_WRITE) << c.szWhat;
        EXPECT_GT(capture.Count(), 0u) << c.szWhat;
    }
    {
        // A closed stream cannot write, and says so through its error.
        CONandFileStream file("closed.bin");
        file.Close();
        CReportCapture capture;
        file << int32_t(1);
        EXPECT_EQ(file.GetError(), STREAM_ERROR_WRITE);
        EXPECT_TRUE(capture.Contains("File is not opened !"));
    }
}

TEST_F(CNandFileTest, SeekingAndTheEndOfTheFile)
{
    Put("eight.bin", Bytes(8));
    CIONandFileStream file("eight.bin");
    file.SeekEnd();
    EXPECT_EQ(file.GetPostion(), 8);
    EXPECT_TRUE(file.IsEof());
    // The file holds the values 0 to 7, so the byte at position 3 is 3; the read then leaves the
    // position at 4, short of the end.
    file.Seek(3);
    uint8_t uByte = 0;
    file >> uByte;
    EXPECT_EQ(uByte, 3);
    EXPECT_FALSE(file.IsEof());
    file.Seek(-1);
    EXPECT_EQ(file.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
}

TEST_F(CNandFileTest, StaticOperationsOnTheFolder)
{
    CReportCapture capture;
    EXPECT_FALSE(CNandFile::FileExists("a.bin"));
    EXPECT_TRUE(CNandFile::CreateFile("a.bin"));
    EXPECT_TRUE(CNandFile::FileExists("a.bin"));
    EXPECT_EQ(Get("a.bin").size(), 0u);
    EXPECT_FALSE(CNandFile::CreateFile("a.bin"));
    EXPECT_TRUE(capture.Contains("NAND file already exists: a.bin"));

    const fs::path target = m_Folder / "moved";
    fs::create_directories(target);
    // The second argument is a folder, not a new file name: a.bin keeps its name inside it.
    EXPECT_TRUE(CNandFile::MoveFile("a.bin", target.string().c_str()));
    EXPECT_TRUE(fs::exists(target / "a.bin"));
    EXPECT_FALSE(CNandFile::FileExists("a.bin"));

    EXPECT_FALSE(CNandFile::DeleteFile("a.bin"));
    EXPECT_TRUE(capture.Contains("Can't delete NAND file: a.bin"));
    Put("b.bin", {1});
    EXPECT_TRUE(CNandFile::DeleteFile("b.bin"));
    EXPECT_FALSE(CNandFile::FileExists("b.bin"));
}

TEST_F(CNandFileTest, VerifyFilePathReportsOnlyLongAbsoluteNames)
{
    struct SCase
    {
        std::string sName;
        bool bReports;
    };
    // The limit counts the whole name with its slash: 64 characters are reported, 63 are not.
    // Without a leading slash even 80 pass.
    const SCase cases[] = {{"/" + std::string(63, 'a'), true},
                           {"/" + std::string(62, 'a'), false},
                           {std::string(80, 'a'), false}};
    for (const SCase& c : cases)
    {
        CReportCapture capture;
        CNandFile::VerifyFilePath(c.sName.c_str());
        EXPECT_EQ(capture.Contains("is invalid"), c.bReports) << c.sName.size();
    }
}

TEST_F(CNandFileTest, SetAsideKeepsEveryDamagedCopy)
{
    Put("profile.bin", {1});
    // The first copy gets .bad and the next .bad1, so a second damaged file does not overwrite the
    // first. The original name is free afterwards.
    EXPECT_EQ(CNandFile::SetAside("profile.bin"), "profile.bin.bad");
    Put("profile.bin", {2});
    EXPECT_EQ(CNandFile::SetAside("profile.bin"), "profile.bin.bad1");
    EXPECT_EQ(Get("profile.bin.bad"), std::vector<uint8_t>({1}));
    EXPECT_EQ(Get("profile.bin.bad1"), std::vector<uint8_t>({2}));
    EXPECT_FALSE(CNandFile::FileExists("profile.bin"));
}

TEST_F(CNandFileTest, AWholeFileWriteReplacesTheFileOrLeavesItAsItWas)
{
    Put("data.bin", Bytes(100));
    Put("data.bin.tmp", Bytes(50, 9)); // left by a write that was cut off
    const std::vector<uint8_t> vNew = Bytes(10, 200);
    ASSERT_TRUE(CNandFile::WriteWhole("data.bin", vNew.data(), 10));
    EXPECT_EQ(Get("data.bin"), vNew); // no tail of the longer old file
    EXPECT_EQ(Names(), std::vector<std::string>({"data.bin"}));

    // Each step of the write fails in turn, from opening to the final replace. After each, the old
    // content must still be there, the folder must hold no temporary file, and the report must say
    // that the old file is kept.
    for (EFileCall eCall : {FILE_CALL_OPEN, FILE_CALL_WRITE, FILE_CALL_FLUSH_TO_DISK, FILE_CALL_CLOSE, FILE_CALL_REPLACE})
    {
        FilesTestAccess::FailCalls(eCall, "data.bin");
        CReportCapture capture;
        const std::vector<uint8_t> vOther = Bytes(30, 7);
        EXPECT_FALSE(CNandFile::WriteWhole("data.bin", vOther.data(), 30)) << eCall;
        EXPECT_EQ(Get("data.bin"), vNew) << eCall;
        EXPECT_EQ(Names(), std::vector<std::string>({"data.bin"})) << eCall;
        EXPECT_TRUE(capture.Contains("the previous one is kept")) << eCall;
    }
}

TEST_F(CNandFileTest, AWriteCutOffBeforeItsRenameLeavesTheOldFileWhole)
{
    Put("data.bin", Bytes(64));
    // In this style the child process runs the test program anew and reaches the statement by
    // running this test from its start, instead of going on from a fork of a process that may have
    // threads.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The hook ends the child at the replace call, before the new data has taken the final name.
    // _exit skips destructors and exit handlers, so no clean-up can run, much as in a crash. Exit
    // code 3 shows that the hook was reached.
    EXPECT_EXIT(
        {
            FilesTestAccess::SetHook(FILE_CALL_REPLACE, "data.bin", [](const std::string&) { _exit(3); });
            const std::vector<uint8_t> vNew = Bytes(32, 100);
            CNandFile::WriteWhole("data.bin", vNew.data(), 32);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(Get("data.bin"), Bytes(64));
}

// Opening succeeds although nothing is behind the name; the size is 0, and a read ends at once in
// the end-of-file error and leaves the caller's value as it was.
TEST(DvdFile, TheDiscShellsHoldNothing)
{
    CReportCapture capture;
    CIDvdFileStream file("Movies/Intro.bik");
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.GetFileSize(), 0);
    EXPECT_TRUE(file.IsEof());
    int32_t iValue = 4;
    file >> iValue;
    EXPECT_EQ(iValue, 4);
    EXPECT_EQ(file.GetError(), STREAM_ERROR_END_OF_FILE);
    file.ResetError();
    file.Close();
    EXPECT_FALSE(file.IsOpened());
    // Closing a second time is allowed and only reported.
    file.Close();
    EXPECT_TRUE(capture.Contains("File is not opened !"));
}
