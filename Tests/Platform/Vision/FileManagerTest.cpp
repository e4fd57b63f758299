#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Two data roots, and a file beside them that no lookup may reach.
class CFileManagerTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        m_First = m_Base / "Data" / "First";
        m_Second = m_Base / "Data" / "Second";
        fs::create_directories(m_First);
        fs::create_directories(m_Second);
        Write(m_Base / "Data" / "secret.txt", "outside");
        Write(m_Base / "secret.txt", "outside");
    }

    static void Write(const fs::path& path, const std::string& sText) { TestSupport::WriteText(path, sText); }

    // The whole file through the file manager, or "<none>".
    static std::string ReadAll(const char* szName, const char* szPath = nullptr)
    {
        IVFileInStream* pStream = Vision::File.Open(szName, szPath, 0);
        if (!pStream)
            return "<none>";
        // The buffer takes the size the stream reports and is cut to the bytes Read delivered, so
        // a short read gives a shorter text instead of one padded with zeros.
        std::string sText(static_cast<size_t>(pStream->GetSize()), '\0');
        const size_t iRead = pStream->Read(sText.data(), sText.size());
        pStream->Close();
        sText.resize(iRead);
        return sText;
    }

    // ASSERT_TRUE returns from this helper only: a failed mount marks the test as failed, but the
    // calling test still runs on.
    void MountBoth()
    {
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_First.c_str()));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Second.c_str()));
    }

    TestSupport::CTemporaryFolder m_Folder{"vision-files"};
    // Initialised from m_Folder, so it must stay declared after it; members are built in
    // declaration order.
    const fs::path m_Base = m_Folder.Path();
    fs::path m_First;
    fs::path m_Second;
};
} // namespace

TEST_F(CFileManagerTest, NamesMatchWithoutCaseAndWithEitherSeparator)
{
    Write(m_First / "Models" / "Planes" / "Spitfire.MODEL", "spitfire");
    MountBoth();
    // Two of these work only if ".." is resolved on the text of the name: Models/Tanks does not
    // exist, and Spitfire.MODEL is a file that the path steps into and out of again. Walking the
    // disk step by step would fail on both.
    const char* names[] = {
        "Models/Planes/Spitfire.MODEL", "models/planes/spitfire.model", "MODELS\\PLANES\\SPITFIRE.MODEL",
        "Models\\Planes/Spitfire.model", "Models//Planes\\\\Spitfire.MODEL", "./Models/./Planes/Spitfire.MODEL",
        "Models/Tanks/../Planes/Spitfire.MODEL", "Models/Planes/Spitfire.MODEL/../Spitfire.MODEL",
    };
    for (const char* szName : names)
    {
        SCOPED_TRACE(szName);
        EXPECT_EQ(ReadAll(szName), "spitfire");
        EXPECT_TRUE(Vision::File.Exists(szName));
    }
    EXPECT_EQ(ReadAll("spitfire.model", "MODELS\\planes"), "spitfire");
    EXPECT_TRUE(VisionTestAccess::GetReports().empty());
}

TEST_F(CFileManagerTest, ExactNameWinsOverOtherCasesAndTheChoiceIsStable)
{
    // The last look-up below gives "upper" because 'H' (72) sorts before 'h' (104) in byte order.
    Write(m_First / "hint.txt", "lower");
    Write(m_First / "HINT.TXT", "upper");
    MountBoth();
    EXPECT_EQ(ReadAll("hint.txt"), "lower");
    EXPECT_EQ(ReadAll("HINT.TXT"), "upper");
    // No exact entry: the first in byte order, whatever order the folder lists them in.
    EXPECT_EQ(ReadAll("Hint.Txt"), "upper");
}

TEST_F(CFileManagerTest, AFolderPresentInTwoSpellingsIsSearchedInBoth)
{
    // Copied from a case-blind disk, one archive's folders can arrive in two spellings.
    Write(m_First / "Textures" / "Sky.dds", "sky");
    Write(m_First / "textures" / "Sea.dds", "sea");
    MountBoth();
    // Both folders match here and just one holds the file. In the next look-up the exactly spelled
    // Textures lacks sea.dds, so an exact folder match must not end the search.
    EXPECT_EQ(ReadAll("TEXTURES/sky.dds"), "sky");
    EXPECT_EQ(ReadAll("Textures/sea.dds"), "sea");
}

TEST_F(CFileManagerTest, RootsAreSearchedInMountingOrder)
{
    Write(m_First / "Scripts" / "Mission.lua", "first");
    Write(m_Second / "SCRIPTS" / "mission.LUA", "second");
    Write(m_Second / "Scripts" / "OnlySecond.lua", "only second");
    MountBoth();
    EXPECT_EQ(ReadAll("Scripts/Mission.lua"), "first");
    EXPECT_EQ(ReadAll("scripts/onlysecond.lua"), "only second");
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 2);
    EXPECT_EQ(fs::path(Vision::File.GetDataDirectory(0)), m_First);

    // Mounted the other way round, the second root answers with SCRIPTS/mission.LUA although the
    // first holds the exact spelling: the order of the roots outranks an exact name.
    Vision::File.RemoveAllDataDirectories();
    ASSERT_TRUE(Vision::File.AddDataDirectory(m_Second.c_str()));
    ASSERT_TRUE(Vision::File.AddDataDirectory(m_First.c_str()));
    EXPECT_EQ(ReadAll("Scripts/Mission.lua"), "second");
}

TEST_F(CFileManagerTest, PathsThatLeaveTheDataRootsAreRefusedWithAReport)
{
    MountBoth();
    // Kept in a named string because the array below stores its c_str() pointer, which must stay
    // valid through the loop.
    const std::string sAbsolute = (m_Base / "secret.txt").string();
    const char* escapes[] = {
        "../secret.txt",     "../../secret.txt",   "Models/../../secret.txt", "..\\..\\secret.txt",
        "/etc/passwd",       "\\secret.txt",       "\\\\server\\share\\secret.txt",
        "C:\\secret.txt",    "C:secret.txt",       sAbsolute.c_str(),
    };
    for (const char* szName : escapes)
    {
        SCOPED_TRACE(szName);
        // Cleared on each round, and the report is checked before Exists and Create are called, so
        // the report found is the one Open made for this very name.
        VisionTestAccess::ClearReports();
        EXPECT_EQ(ReadAll(szName), "<none>");
        EXPECT_TRUE(VisionTestAccess::HasReportContaining("not a path inside the data directories"));
        EXPECT_FALSE(Vision::File.Exists(szName));
        EXPECT_EQ(Vision::File.Create(szName), nullptr);
    }
    // A folder given with the name cannot lead out either.
    EXPECT_EQ(ReadAll("secret.txt", ".."), "<none>");
    EXPECT_EQ(ReadAll("secret.txt", "/tmp"), "<none>");
    // Read past the file manager, straight from disk, to show that none of the Create calls above
    // truncated the file. A single word is enough for >> to read it whole.
    std::ifstream outside(m_Base / "secret.txt");
    std::string sOutside;
    outside >> sOutside;
    EXPECT_EQ(sOutside, "outside");
}

TEST_F(CFileManagerTest, LinksThatLeaveARootAreRefusedAndLinksInsideItAreFollowed)
{
    Write(m_First / "Models" / "a.model", "a");
    Write(m_Second / "b.model", "b");
    // The links are made after mounting, so the look-ups must see the folders as they are now and
    // not as they were when mounted.
    MountBoth();
    fs::create_directory_symlink(m_Base, m_First / "Outside");             // a folder out of the root
    fs::create_symlink(m_Base / "secret.txt", m_First / "secret.txt");      // a file out of it
    // b.model can be reached by its own name through the second root, but not through this link: a
    // link is judged against the root it lies in.
    fs::create_directory_symlink(m_Second, m_First / "Neighbour");         // another root is still out
    fs::create_symlink(m_Base / "planted.txt", m_First / "planted.txt");    // a link to nothing
    fs::create_directory_symlink(m_First / "Models", m_First / "Shortcut"); // stays inside
    fs::create_symlink(m_First / "Models" / "a.model", m_First / "Alias.model");

    struct SCase
    {
        const char* m_szName;
        const char* m_szRead; // what Open reads, or "<none>"
    };
    const SCase cases[] = {
        {"Outside/secret.txt", "<none>"}, {"outside/DATA/secret.txt", "<none>"}, {"secret.txt", "<none>"},
        {"neighbour/b.model", "<none>"},  {"Shortcut/a.model", "a"},                {"alias.MODEL", "a"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        EXPECT_EQ(ReadAll(c.m_szName), c.m_szRead);
    }
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("leads out of the data directory"));

    // Nothing is created or truncated outside the root through a link.
    Vision::File.RemoveAllDataDirectories();
    ASSERT_TRUE(Vision::File.AddDataDirectory(m_First.c_str()));
    // planted.txt is the subtle one: opening a dangling link for writing would normally create its
    // target, so the target is checked for on disk below.
    for (const char* szName : {"Outside/new.txt", "Outside/secret.txt", "secret.txt", "planted.txt"})
    {
        SCOPED_TRACE(szName);
        EXPECT_EQ(Vision::File.Create(szName), nullptr);
    }
    EXPECT_FALSE(fs::exists(m_Base / "new.txt"));
    EXPECT_FALSE(fs::exists(m_Base / "planted.txt"));
    std::ifstream outside(m_Base / "secret.txt");
    std::string sOutside;
    outside >> sOutside;
    EXPECT_EQ(sOutside, "outside");
    std::string sNative;
    EXPECT_FALSE(Vision::File.GetNativePath("Outside/secret.txt", sNative));
}

TEST_F(CFileManagerTest, ANameSpelledAsAFolderAndAsAFileFindsTheFile)
{
    // "Data" is a folder, "data" a file: a lookup of "DATA" must not stop at the folder.
    fs::create_directories(m_First / "Maps" / "Data");
    Write(m_First / "Maps" / "data", "file");
    MountBoth();
    // "Maps/Data" spells the folder exactly and must still give the file, so the preference for
    // exact names does not let a folder hide a file.
    for (const char* szName : {"maps/DATA", "Maps/Data", "maps/data"})
    {
        SCOPED_TRACE(szName);
        EXPECT_EQ(ReadAll(szName), "file");
        EXPECT_TRUE(Vision::File.Exists(szName));
    }
}

TEST_F(CFileManagerTest, AbsentFilesFolderNamesAndEmptyNamesGiveNoStream)
{
    Write(m_First / "Models" / "a.model", "a");
    MountBoth();
    EXPECT_EQ(ReadAll("Models/b.model"), "<none>");
    EXPECT_EQ(ReadAll("Nothing/b.model"), "<none>");
    // Checked at this point because it speaks for the two absent files above only; nothing is
    // claimed about reports for the folder, empty and null names that follow.
    EXPECT_TRUE(VisionTestAccess::GetReports().empty()); // an absent file is no fault
    EXPECT_EQ(ReadAll("Models"), "<none>");
    EXPECT_EQ(ReadAll(""), "<none>");
    EXPECT_EQ(ReadAll(nullptr), "<none>");
    EXPECT_EQ(ReadAll("."), "<none>");
}

TEST_F(CFileManagerTest, NothingIsFoundWithoutRootsAndAFileIsNoRoot)
{
    // The file exists on disk, so the failed look-up can only come from having no root mounted.
    Write(m_First / "a.txt", "a");
    EXPECT_EQ(ReadAll("a.txt"), "<none>");
    EXPECT_FALSE(Vision::File.AddDataDirectory((m_First / "a.txt").c_str()));
    EXPECT_FALSE(Vision::File.AddDataDirectory((m_Base / "missing").c_str()));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("is not a folder"));
    // A refused folder must not take a place in the list either.
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 0);
}

TEST_F(CFileManagerTest, ReadStreamReportsSizeReadsShortAtTheEndAndSeeksWithinTheFile)
{
    Write(m_First / "Lockit" / "table.bin", "0123456789");
    MountBoth();
    IVFileInStream* pStream = Vision::File.Open("lockit\\TABLE.bin");
    ASSERT_NE(pStream, nullptr);
    // The stream keeps the name as it was asked for, not the spelling on disk.
    EXPECT_STREQ(pStream->GetFileName(), "lockit\\TABLE.bin");
    EXPECT_EQ(pStream->GetSize(), 10);

    char buffer[8] = {};
    EXPECT_EQ(pStream->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Two back from the end of 10 bytes is position 8, so a read of 8 bytes gets just "89" and
    // meets the end.
    EXPECT_TRUE(pStream->SetPos(-2, VFS_SETPOS_END));
    EXPECT_EQ(pStream->Read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_TRUE(pStream->IsEOF());
    EXPECT_EQ(pStream->Read(buffer, 8), 0u);

    EXPECT_TRUE(pStream->SetPos(3, VFS_SETPOS_SET));
    EXPECT_TRUE(pStream->SetPos(2, VFS_SETPOS_CURRENT));
    EXPECT_EQ(pStream->GetPos(), 5);
    // Targets outside the file fail and leave the position where it was.
    EXPECT_FALSE(pStream->SetPos(-1, VFS_SETPOS_SET));
    EXPECT_FALSE(pStream->SetPos(11, VFS_SETPOS_SET));
    EXPECT_FALSE(pStream->SetPos(1, VFS_SETPOS_END));
    // 7 is none of the three origins used above, and an unknown origin must fail like a bad
    // offset.
    EXPECT_FALSE(pStream->SetPos(0, 7));
    EXPECT_EQ(pStream->GetPos(), 5);
    // Reading '5' proves that the real read position survived the failed seeks, not just the
    // number GetPos returns.
    EXPECT_EQ(pStream->Read(buffer, 1), 1u);
    EXPECT_EQ(buffer[0], '5');
    EXPECT_EQ(pStream->Read(nullptr, 4), 0u);
    pStream->Close();
}

TEST_F(CFileManagerTest, CreateWritesIntoTheFirstRootReusingNamesOfAnyCase)
{
    // Longer than the "new" written over it, so a file that was not truncated would show its old
    // tail.
    Write(m_First / "Collision" / "Tree.COL", "old contents that are longer");
    MountBoth();
    IVFileOutStream* pOut = Vision::File.Create("collision/tree.col");
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(pOut->Write("new", 3), 3u);
    EXPECT_TRUE(pOut->Flush());
    pOut->Close();
    // The existing file was truncated and rewritten, not joined by a second spelling.
    EXPECT_EQ(ReadAll("Collision/Tree.COL"), "new");
    // A lower-case folder here would mean that Create had made its own spelling instead of going
    // into Collision.
    EXPECT_FALSE(fs::exists(m_First / "collision"));

    // Folders that match nothing are created with the spelling given, and backslashes separate
    // them as they do in look-ups.
    pOut = Vision::File.Create("New\\Folder\\file.bin");
    ASSERT_NE(pOut, nullptr);
    pOut->Write("xyz", 3);
    pOut->Close();
    EXPECT_TRUE(fs::is_regular_file(m_First / "New" / "Folder" / "file.bin"));
    EXPECT_EQ(ReadAll("new/folder/FILE.BIN"), "xyz");
}

TEST_F(CFileManagerTest, CreateWithoutAWritableRootFailsWithAReport)
{
    EXPECT_EQ(Vision::File.Create("a.bin"), nullptr);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("cannot be created"));
}

TEST_F(CFileManagerTest, NativePathIsTheFileThatOpenWouldRead)
{
    Write(m_Second / "Video" / "Intro.ogv", "v");
    MountBoth();
    std::string sNative;
    ASSERT_TRUE(Vision::File.GetNativePath("video/intro.OGV", sNative));
    // The result carries the spelling found on disk, not that of the request, and comes from the
    // second root because the first has no such file.
    EXPECT_EQ(fs::path(sNative), m_Second / "Video" / "Intro.ogv");
    EXPECT_FALSE(Vision::File.GetNativePath("video/missing.ogv", sNative));
    EXPECT_FALSE(Vision::File.GetNativePath("../secret.txt", sNative));
}
