#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VZipFileSystem.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/DataPacker/DataPacker.h"

#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The whole file through the engine's file manager, or "<none>".
std::string ReadAll(const char* szName)
{
    // A file that opens but is empty gives "", so it stays distinct from one that does not open.
    IVFileInStream* pStream = Vision::File.Open(szName);
    if (!pStream)
        return "<none>";
    std::string sText(static_cast<size_t>(pStream->GetSize()), '\0');
    // The buffer is first sized by what the stream declares, then cut to what Read delivered, so a
    // short read shows up as a shorter text instead of trailing zero bytes.
    sText.resize(pStream->Read(sText.data(), sText.size()));
    pStream->Close();
    return sText;
}

// Writes a zip file with these entries (name, bytes), stored or deflated, through libzip
// itself, so that any entry name can be written.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool bDeflate = true)
{
    int iError = 0;
    // ZIP_TRUNCATE drops the content of an existing file, so the archive holds just the given
    // entries. The assertions in this helper return from the helper alone; the calling test goes
    // on.
    zip_t* pArchive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &iError);
    ASSERT_NE(pArchive, nullptr);
    for (const auto& entry : entries)
    {
        // The final 0 tells libzip not to free the buffer. It keeps the pointer and reads the
        // bytes in zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* pSource = zip_source_buffer(pArchive, entry.second.data(), entry.second.size(), 0);
        // ZIP_FL_ENC_RAW takes the name's bytes as they are, which lets the tests write names with
        // "..", a drive or backslashes.
        const zip_int64_t iIndex = zip_file_add(pArchive, entry.first.c_str(), pSource, ZIP_FL_ENC_RAW);
        ASSERT_GE(iIndex, 0) << entry.first;
        zip_set_file_compression(pArchive, static_cast<zip_uint64_t>(iIndex), bDeflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0);
    }
    // Compression and writing happen here; before this call the new archive is not on disk.
    ASSERT_EQ(zip_close(pArchive), 0);
}

class CDataArchiveTest : public CVisionTest
{
protected:
    TestSupport::CTemporaryFolder m_Folder{"archives"};
    // Must be declared after m_Folder, because members are initialised in order of declaration and
    // this one asks the folder for its path.
    const fs::path m_Base = m_Folder.Path();
};
} // namespace

// Archives written by Info-ZIP's zip, stored (-0) and deflated (-9), with folder entries.
class CInfoZipArchiveTest : public CDataArchiveTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CInfoZipArchiveTest, EntriesOpenByTheirPathWithoutRegardToCaseOrSeparator)
{
    m_Folder.WriteText("src/XML/Menu/Levels.xml", "<DebugMenuData/>");
    m_Folder.WriteText("src/Scripts/mission.lua", std::string(5000, 'x'));
    // The cd makes the entry names start at XML and Scripts instead of the temporary folder's full
    // path. Both paths stand in single quotes for the shell, so they may hold spaces but no single
    // quote.
    const std::string sCommand = "cd '" + (m_Base / "src").string() + "' && zip -q -r " + GetParam() + " '" +
                                 (m_Base / "Data.v").string() + "' XML Scripts";
    ASSERT_EQ(std::system(sCommand.c_str()), 0) << "Info-ZIP's zip is needed (scripts/setup.sh installs it)";

    std::string sProblems;
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Data.v").c_str(), &sProblems));
    EXPECT_EQ(sProblems, "");
    // Differs from the stored name in both letter case and separator, while the next read uses the
    // stored spelling.
    EXPECT_EQ(ReadAll("xml\\menu\\LEVELS.XML"), "<DebugMenuData/>");
    EXPECT_EQ(ReadAll("Scripts/mission.lua"), std::string(5000, 'x'));
    EXPECT_TRUE(Vision::File.Exists("XML/Menu/Levels.xml"));
    EXPECT_FALSE(Vision::File.Exists("XML/Menu")) << "a folder entry is no file";
    EXPECT_EQ(ReadAll("XML/Missing.xml"), "<none>");
    std::string sNative;
    EXPECT_FALSE(Vision::File.GetNativePath("XML/Menu/Levels.xml", sNative)) << "an entry is no plain file";
}

// The generator supplies the suffix of each test's name, because GoogleTest allows only letters,
// digits and underscores there and "-0" has a dash.
INSTANTIATE_TEST_SUITE_P(StoredAndDeflated, CInfoZipArchiveTest, ::testing::Values("-0", "-9"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "-0" ? "Stored" : "Deflated";
                         });

TEST_F(CDataArchiveTest, EntryNamesThatLeaveTheArchiveAreLeftOutAndNamed)
{
    m_Folder.WriteText("secret.txt", "outside");
    // What counts is where the name ends up, not whether it contains "..": "a/../../secret.txt"
    // goes down one level and up two, so it leaves the archive, while "good/../inside.txt" goes
    // down one and up one and becomes "inside.txt". "Inside.TXT" then repeats that name, as case
    // is ignored.
    WriteZip(m_Base / "Crafted.v", {{"../secret.txt", "escaped"},
                                    {"/etc/passwd", "absolute"},
                                    {"a/../../secret.txt", "climbed"},
                                    {"C:\\secret.txt", "drive"},
                                    {"..\\..\\secret.txt", "backslashes"},
                                    {"good/../inside.txt", "inside"},
                                    {"Inside.TXT", "second spelling"}});
    std::string sProblems;
    // Refused entries do not refuse the archive: the mount succeeds and the problem text names
    // each one.
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Crafted.v").c_str(), &sProblems));
    for (const char* szName : {"'../secret.txt'", "'/etc/passwd'", "'a/../../secret.txt'", "'C:\\secret.txt'",
                               "'..\\..\\secret.txt'", "'Inside.TXT' repeats"})
        EXPECT_NE(sProblems.find(szName), std::string::npos) << szName << " in: " << sProblems;
    EXPECT_EQ(ReadAll("inside.txt"), "inside") << "a name that stays inside keeps its first entry";
    EXPECT_EQ(ReadAll("secret.txt"), "<none>");
    EXPECT_EQ(ReadAll("../secret.txt"), "<none>");
}

TEST_F(CDataArchiveTest, DamagedArchivesAreNotMounted)
{
    // Starts with the signature of a zip entry but has no central directory, so a check of the
    // first bytes alone would accept it.
    m_Folder.WriteText("Garbage.v", "PK\x03\x04 this is not a zip archive");
    m_Folder.WriteText("Empty.v", "");
    for (const char* szName : {"Garbage.v", "Empty.v", "Missing.v"})
    {
        std::string sProblems;
        EXPECT_FALSE(Vision::File.AddDataDirectory((m_Base / szName).c_str(), &sProblems)) << szName;
        EXPECT_NE(sProblems, "") << szName;
    }
    // A refused mount must not leave an entry in the list of data directories.
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 0);
}

// Found by DataArchiveFuzz: libzip opened an empty buffer as an empty archive, so no bytes
// mounted from memory where the same empty file was refused.
TEST_F(CDataArchiveTest, BytesMountFromMemoryAsTheyMountFromAFile)
{
    WriteZip(m_Base / "Good.v", {{"file.txt", "text"}});
    const std::vector<uint8_t> good = m_Folder.Read("Good.v");
    const std::string sGarbage = "PK\x03\x04 this is not a zip archive";
    // The good archive is in the list so that the comparison is also made where both mounts
    // succeed; with the two bad ones alone, a mount that refused everything would pass.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}}, {"garbage", std::vector<uint8_t>(sGarbage.begin(), sGarbage.end())}, {"good", good}};
    for (const auto& archive : cases)
    {
        m_Folder.Write(std::string(archive.first) + ".v", archive.second);
        std::string sFromFile;
        std::unique_ptr<VZipFileSystem> pFromFile =
            VZipFileSystem::Mount((m_Base / (std::string(archive.first) + ".v")).string(), sFromFile);
        std::string sFromMemory;
        std::unique_ptr<VZipFileSystem> pFromMemory =
            VZipFileSystem::MountFromMemory(archive.second.data(), archive.second.size(), archive.first, sFromMemory);
        // Neither way of mounting is given a fixed expected result here; the two must agree with
        // each other.
        EXPECT_EQ(pFromMemory != nullptr, pFromFile != nullptr) << archive.first;
        if (!pFromMemory)
            EXPECT_NE(sFromMemory, "") << archive.first;
        else
        {
            std::vector<std::string> fromMemory = pFromMemory->GetEntryNames();
            std::vector<std::string> fromFile = pFromFile->GetEntryNames();
            // Sorted so that the comparison is of the sets of names, not of the order in which
            // each mount lists them.
            std::sort(fromMemory.begin(), fromMemory.end());
            std::sort(fromFile.begin(), fromFile.end());
            EXPECT_EQ(fromMemory, fromFile) << archive.first;
        }
    }
}

TEST_F(CDataArchiveTest, AnEntryWhoseBytesAreDamagedDoesNotOpen)
{
    const std::string sText(4000, 'a');
    // Stored, not deflated, so each byte of the text lies in the archive as it is and one can be
    // changed without disturbing the rest.
    WriteZip(m_Base / "Stored.v", {{"file.txt", sText}}, false);
    std::vector<uint8_t> bytes = m_Folder.Read("Stored.v");
    // The stored bytes follow the 30-byte local header and the 8-byte name.
    bytes[30 + 8 + 100] = 'b';
    m_Folder.Write("Stored.v", bytes);
    // The mount succeeds although the entry is damaged; the damage comes to light when the entry
    // is opened.
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Stored.v").c_str()));
    EXPECT_EQ(ReadAll("file.txt"), "<none>") << "the checksum does not match";
}

namespace
{
// Sets the uncompressed size of the archive's entry of that name, in its local header and in
// the central directory, as a crafted archive would declare it.
void DeclareSize(std::vector<uint8_t>& bytes, const std::string& sName, uint32_t uSize)
{
    // Zip numbers are little-endian, lowest byte first: 1000 is 0x3E8 and is written as E8 03 00
    // 00.
    const auto put = [&bytes](size_t uAt, uint32_t uValue) {
        for (int i = 0; i < 4; ++i)
            bytes[uAt + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
    };
    // 46 is the length of a central directory header without its name. Stopping that far before
    // the end keeps the reads and writes below inside the buffer, also for the shorter local
    // header of 30 bytes.
    for (size_t u = 0; u + 46 + sName.size() <= bytes.size(); ++u)
    {
        if (bytes[u] != 'P' || bytes[u + 1] != 'K')
            continue;
        // "PK" 3 4 starts a local header, with the uncompressed size at offset 22 and the name at
        // 30. Only as many bytes as sName has are compared, so sName must not be the beginning of
        // another entry's name.
        if (bytes[u + 2] == 3 && bytes[u + 3] == 4 && std::string(bytes.begin() + static_cast<long>(u) + 30,
                                                                  bytes.begin() + static_cast<long>(u + 30 + sName.size())) == sName)
            put(u + 22, uSize);
        // "PK" 1 2 starts a central directory header, with the same size at offset 24 and the name
        // at 46. Both copies are changed so that the two headers still agree.
        if (bytes[u + 2] == 1 && bytes[u + 3] == 2 && std::string(bytes.begin() + static_cast<long>(u) + 46,
                                                                  bytes.begin() + static_cast<long>(u + 46 + sName.size())) == sName)
            put(u + 24, uSize);
    }
}

// The process's largest resident size so far, bytes.
int64_t PeakResidentBytes()
{
    // Linux gives ru_maxrss in kilobytes, hence the factor 1024. The value is a high-water mark:
    // it does not fall when memory is freed.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}
} // namespace

// An entry that declares more bytes than its compressed data can give is left out when the
// archive is mounted: a tiny archive cannot claim hundreds of megabytes.
TEST_F(CDataArchiveTest, AnEntryDeclaringMoreThanItsDataCanGiveIsLeftOut)
{
    // A hundred equal letters deflate to a few bytes, far too few to give 200 MB. The second entry
    // is left untouched to show that its neighbour's removal does not affect it.
    WriteZip(m_Base / "Deflated.v", {{"big.txt", std::string(100, 'a')}, {"good.txt", "good"}});
    WriteZip(m_Base / "Stored.v", {{"stored.txt", std::string(100, 's')}}, false);
    std::vector<uint8_t> deflated = m_Folder.Read("Deflated.v");
    DeclareSize(deflated, "big.txt", 200u * 1024 * 1024);
    m_Folder.Write("Deflated.v", deflated);
    std::vector<uint8_t> stored = m_Folder.Read("Stored.v");
    // A stored entry needs no estimate: its data is its content, so 1000 declared against 100
    // stored is already a contradiction.
    DeclareSize(stored, "stored.txt", 1000);
    m_Folder.Write("Stored.v", stored);

    std::string sProblems;
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Deflated.v").c_str(), &sProblems));
    // 200 * 1024 * 1024 is 209715200.
    EXPECT_NE(sProblems.find("entry 'big.txt' declares 209715200 bytes, more than its"), std::string::npos) << sProblems;
    sProblems.clear();
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Stored.v").c_str(), &sProblems));
    EXPECT_NE(sProblems.find("entry 'stored.txt' declares 1000 bytes but stores 100; left out"), std::string::npos)
        << sProblems;
    EXPECT_FALSE(Vision::File.Exists("big.txt"));
    EXPECT_FALSE(Vision::File.Exists("stored.txt"));
    EXPECT_EQ(ReadAll("good.txt"), "good");
}

// An entry whose data can give its declared size but ends short is read in pieces: it costs
// what its data gives, not the 200 MB it claims, and does not open.
TEST_F(CDataArchiveTest, AnEntryThatEndsShortOfItsDeclaredSizeCostsOnlyWhatItHolds)
{
    // Noise hardly compresses, so about 256 KB of compressed data remain. Deflate can give at most
    // about 1032 bytes for one, here some 270 million, so a claim of 209715200 is possible and
    // passes the check at the mount. The fixed seed gives the same bytes in each run.
    std::string sNoise(256 * 1024, '\0');
    uint32_t uState = 12345;
    for (char& c : sNoise)
    {
        uState = uState * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods, which deflate could compress.
        c = static_cast<char>(uState >> 24);
    }
    WriteZip(m_Base / "Short.v", {{"short.bin", sNoise}});
    std::vector<uint8_t> bytes = m_Folder.Read("Short.v");
    DeclareSize(bytes, "short.bin", 200u * 1024 * 1024);
    m_Folder.Write("Short.v", bytes);
    std::string sProblems;
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Short.v").c_str(), &sProblems));
    ASSERT_EQ(sProblems, "") << "its compressed bytes could give 200 MB";
    // Taken right before the read, so that building the archive and mounting it are not counted.
    const int64_t iPeakBefore = PeakResidentBytes();
    EXPECT_EQ(ReadAll("short.bin"), "<none>");
    // The limit of 32 MB lies well above the 256 KB the entry holds and well below the 200 MB it
    // claims.
    EXPECT_LT(PeakResidentBytes() - iPeakBefore, 32 * 1024 * 1024);
}

TEST_F(CDataArchiveTest, ArchivesAndFoldersAreSearchedInMountOrderAndUnmountedByPath)
{
    m_Folder.WriteText("Folder/both.txt", "folder");
    m_Folder.WriteText("Folder/folder-only.txt", "folder only");
    WriteZip(m_Base / "First.v", {{"both.txt", "archive"}});
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "First.v").c_str()));
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Folder").c_str()));
    // Both mounts have this name; the archive was mounted first and wins.
    EXPECT_EQ(ReadAll("both.txt"), "archive");
    EXPECT_EQ(ReadAll("folder-only.txt"), "folder only");

    // The path may be written with '\' as the game writes it.
    std::string sWindowsPath = (m_Base / "First.v").string();
    // Replaces just the last separator, giving a mixed path that ends in "\First.v".
    sWindowsPath.replace(sWindowsPath.rfind('/'), 1, "\\");
    EXPECT_TRUE(Vision::File.RemoveDataDirectory(sWindowsPath.c_str()));
    // With the archive gone, the same name now falls through to the folder.
    EXPECT_EQ(ReadAll("both.txt"), "folder");
    EXPECT_FALSE(Vision::File.RemoveDataDirectory((m_Base / "First.v").c_str())) << "no longer mounted";
}

TEST_F(CDataArchiveTest, ThePackerWritesArchivesTheFileManagerReads)
{
    m_Folder.WriteText("Data/Lockit/ENG.bin", "texts");
    m_Folder.WriteText("Data/Models/Planes/Spitfire.model", std::string(10000, 's'));
    m_Folder.WriteText("Data/Other/left-out.txt", "not packed");
    std::string sError;
    ASSERT_TRUE(PackDataArchive((m_Base / "Data").string(), {"Lockit", "Models"}, (m_Base / "VNData00.v").string(),
                                sError))
        << sError;
    // Kept as raw bytes to compare with the second pack and, at the end, with what a failed pack
    // leaves behind.
    const std::vector<uint8_t> first = m_Folder.Read("VNData00.v");
    ASSERT_TRUE(PackDataArchive((m_Base / "Data").string(), {"Lockit", "Models"}, (m_Base / "VNData00.v").string(),
                                sError));
    EXPECT_EQ(m_Folder.Read("VNData00.v"), first) << "the same data gives the same archive";

    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "VNData00.v").c_str()));
    EXPECT_EQ(ReadAll("Lockit/ENG.bin"), "texts");
    EXPECT_EQ(ReadAll("models/planes/spitfire.MODEL"), std::string(10000, 's'));
    EXPECT_EQ(ReadAll("Other/left-out.txt"), "<none>");

    // Aims at the same output path as before, so a pack that opened its output before checking its
    // input would show up in the next comparison.
    EXPECT_FALSE(PackDataArchive((m_Base / "Data").string(), {"Missing"}, (m_Base / "VNData00.v").string(), sError));
    EXPECT_EQ(m_Folder.Read("VNData00.v"), first) << "a failed pack leaves the archive as it was";
}

TEST_F(CDataArchiveTest, TheFullCacheRequestIsTakenByThisThreadsNextArchiveOpen)
{
    WriteZip(m_Base / "A.v", {{"a.txt", "a"}});
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "A.v").c_str()));
    // The request is a flag that outlives a failed open: opening the missing file leaves it set,
    // and opening a.txt clears it.
    VZipFileInStream::RequestNextOpenedFileFullCached();
    EXPECT_TRUE(VZipFileInStream::IsFullCacheRequested());
    EXPECT_EQ(ReadAll("missing.txt"), "<none>");
    EXPECT_TRUE(VZipFileInStream::IsFullCacheRequested()) << "nothing was opened from an archive";
    EXPECT_EQ(ReadAll("a.txt"), "a");
    EXPECT_FALSE(VZipFileInStream::IsFullCacheRequested());
}

namespace
{
// A manager in front of the engine's own, counting what passes.
class CCountingManager : public IVFileStreamManager
{
public:
    explicit CCountingManager(IVFileStreamManager* pWrapped) : m_spWrapped(pWrapped) {}
    const char* GetName() override { return "counting"; }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        // Recorded before the call is passed on, so names that fail to open are counted too.
        m_Opened.push_back(szFileName);
        return m_spWrapped->Open(szFileName, iFlags);
    }
    IVFileOutStream* Create(const char* szFileName, int iFlags) override
    {
        return m_spWrapped->Create(szFileName, iFlags);
    }
    bool Exists(const char* szFileName) override { return m_spWrapped->Exists(szFileName); }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        return m_spWrapped->GetNativePath(szFileName, sNativePath);
    }

    std::vector<std::string> m_Opened;

private:
    // A smart pointer, so the wrapped manager stays alive while this one forwards to it, even
    // after being replaced as the installed manager.
    VSmartPtr<IVFileStreamManager> m_spWrapped;
};
} // namespace

TEST_F(CDataArchiveTest, AnInstalledManagerSeesEveryOpenByNameUntilReplaced)
{
    m_Folder.WriteText("Data/Sub/file.txt", "text");
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "Data").c_str()));
    // The current manager must be fetched before the new one is installed, or the new one would
    // wrap itself. The local smart pointer keeps it alive after it is replaced, as m_Opened is
    // read at the end.
    VSmartPtr<CCountingManager> spManager = new CCountingManager(Vision::File.GetManager());
    Vision::File.SetManager(spManager);
    EXPECT_EQ(Vision::File.GetManager(), spManager.GetPtr());
    EXPECT_EQ(ReadAll("Sub/file.txt"), "text");
    IVFileInStream* pStream = Vision::File.Open("file.txt", "Sub");
    ASSERT_NE(pStream, nullptr);
    pStream->Close();
    // The open with a separate folder reaches the manager as one joined name, the same as the open
    // by full path.
    EXPECT_EQ(spManager->m_Opened, (std::vector<std::string>{"Sub/file.txt", "Sub/file.txt"}));
    // Null brings back the default manager; it does not leave the engine without one.
    Vision::File.SetManager(nullptr);
    EXPECT_EQ(Vision::File.GetManager(), Vision::File.GetDefaultManager());
    EXPECT_EQ(ReadAll("Sub/file.txt"), "text");
    // Still two: the last read did not pass through the replaced manager.
    EXPECT_EQ(spManager->m_Opened.size(), 2u);
}

TEST_F(CDataArchiveTest, ThePackerPacksTheWholeDataFolderLessWhatIsExcluded)
{
    m_Folder.WriteText("Data/Lockit/ENG.bin", "texts");
    m_Folder.WriteText("Data/GlobalData.bin", "game data");
    m_Folder.WriteText("Data/Skarrow", "the program");
    m_Folder.WriteText("Data/Models/.written", "stamp");
    m_Folder.WriteText("Data/DvdRoot_XBOX/VNData00.v", "an earlier archive");
    std::string sError;
    // "." stands for the whole data folder. The exclusions may name a file or a folder, and a
    // folder takes its content with it. The archive is written beside Data, not into it.
    ASSERT_TRUE(PackDataArchive((m_Base / "Data").string(), {"."}, (m_Base / "VNData00.v").string(), sError,
                                {"Skarrow", "DvdRoot_XBOX"}))
        << sError;
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "VNData00.v").c_str()));
    EXPECT_EQ(ReadAll("Lockit/ENG.bin"), "texts");
    EXPECT_EQ(ReadAll("GlobalData.bin"), "game data");
    // Models/.written is not among the exclusions given; the packer leaves it out by itself.
    for (const char* szLeftOut : {"Skarrow", "Models/.written", "DvdRoot_XBOX/VNData00.v"})
        EXPECT_EQ(ReadAll(szLeftOut), "<none>") << szLeftOut;
}

// The build names each file of the archive: a file named is packed under its path from the data
// folder, one not named is not, and a named file that is gone fails the pack.
TEST_F(CDataArchiveTest, ThePackerPacksTheFilesItIsGiven)
{
    m_Folder.WriteText("Data/Lockit/ENG.bin", "texts");
    m_Folder.WriteText("Data/GlobalData.bin", "game data");
    // Lies in the data folder but is not in the list below, so it must not be packed.
    m_Folder.WriteText("Data/XML/Stale.xml", "a file whose source is gone");
    std::string sError;
    ASSERT_TRUE(PackDataArchive((m_Base / "Data").string(), {"GlobalData.bin", "Lockit/ENG.bin"},
                                (m_Base / "VNData00.v").string(), sError))
        << sError;
    const std::vector<uint8_t> packed = m_Folder.Read("VNData00.v");
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Base / "VNData00.v").c_str()));
    EXPECT_EQ(ReadAll("Lockit/ENG.bin"), "texts");
    EXPECT_EQ(ReadAll("GlobalData.bin"), "game data");
    EXPECT_EQ(ReadAll("XML/Stale.xml"), "<none>");

    // One of the two files exists, yet the pack fails as a whole instead of writing an archive
    // without the other.
    EXPECT_FALSE(PackDataArchive((m_Base / "Data").string(), {"GlobalData.bin", "Lockit/FRA.bin"},
                                 (m_Base / "VNData00.v").string(), sError));
    EXPECT_NE(sError.find("Lockit/FRA.bin"), std::string::npos) << sError;
    EXPECT_EQ(m_Folder.Read("VNData00.v"), packed) << "a failed pack leaves the archive as it was";
}
