// Look-ups through folders that links inside the data root join into loops: every spelling
// of a name is still searched, but each real folder is listed once per look-up, so a look-up
// costs as much as its depth and not as much as the spellings it could combine.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/TemporaryFolder.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
class CFileLookupTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        m_Root = m_Folder.Path() / "Data";
        // Maps holds two spellings of a link back to itself, and a file.
        fs::create_directories(m_Root / "Maps");
        fs::create_directory_symlink(".", m_Root / "Maps" / "loop");
        fs::create_directory_symlink(".", m_Root / "Maps" / "LOOP");
        TestSupport::WriteText(m_Root / "Maps" / "Harbour.map", "harbour");
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Root.c_str()));
    }

    // A path through the loop, iDepth spellings deep, alternating the two.
    static std::string ThroughTheLoop(int iDepth, const std::string& sFile)
    {
        std::string sPath = "maps";
        for (int i = 0; i < iDepth; ++i)
            sPath += (i % 2) ? "/Loop" : "/lOOp";
        return sPath + "/" + sFile;
    }

    static std::string ReadAll(const std::string& sName)
    {
        IVFileInStream* pStream = Vision::File.Open(sName.c_str());
        if (!pStream)
            return "<none>";
        std::string sText(static_cast<size_t>(pStream->GetSize()), '\0');
        sText.resize(pStream->Read(sText.data(), sText.size()));
        pStream->Close();
        return sText;
    }

    TestSupport::CTemporaryFolder m_Folder{"vision-lookup"};
    fs::path m_Root;
};
} // namespace

TEST_F(CFileLookupTest, AMissingFileDeepInALoopListsEachRealFolderOnce)
{
    // Both spellings of the loop match every level: 2^16 paths lead to the same folder.
    const uint64_t uBefore = VisionTestAccess::GetFolderListingCount();
    EXPECT_EQ(ReadAll(ThroughTheLoop(16, "missing.map")), "<none>");
    EXPECT_FALSE(Vision::File.Exists(ThroughTheLoop(16, "missing.map").c_str()));
    // Two look-ups, each listing the root and Maps.
    EXPECT_EQ(VisionTestAccess::GetFolderListingCount() - uBefore, 4u);
    EXPECT_TRUE(VisionTestAccess::GetReports().empty()) << "an absent file is no fault";
}

TEST_F(CFileLookupTest, AFileDeepInALoopIsFoundWhateverTheSpelling)
{
    // Deeper than the 40 links one path may pass on this system.
    const uint64_t uBefore = VisionTestAccess::GetFolderListingCount();
    EXPECT_EQ(ReadAll(ThroughTheLoop(30, "HARBOUR.MAP")), "harbour");
    EXPECT_EQ(ReadAll(ThroughTheLoop(64, "Harbour.map")), "harbour");
    EXPECT_EQ(VisionTestAccess::GetFolderListingCount() - uBefore, 4u);
}

TEST_F(CFileLookupTest, AFolderOutsideTheRootIsNotEnteredEvenOnTheWayBackIn)
{
    // Out leads out of the root; from there, Back leads into it again.
    fs::create_directory_symlink(m_Folder.Path(), m_Root / "Out");
    fs::create_directory_symlink(m_Root / "Maps", m_Folder.Path() / "Back");
    TestSupport::WriteText(m_Folder.Path() / "secret.txt", "outside");
    EXPECT_EQ(ReadAll("out/back/harbour.map"), "<none>");
    EXPECT_EQ(ReadAll("Out/secret.txt"), "<none>");
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("leads out of the data directory"));
    EXPECT_EQ(Vision::File.Create("Out/new.txt"), nullptr);
    EXPECT_FALSE(fs::exists(m_Folder.Path() / "new.txt"));
}
