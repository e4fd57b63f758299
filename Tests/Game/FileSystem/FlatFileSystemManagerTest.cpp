// The flat-name file layer: folder texts hashed into eight hexadecimal digits (lower-cased, "/"
// read as "\", characters as signed bytes), files sought under their flat names once it is
// installed and flattening is on, and the engine given its own manager back when it goes.
#include "Game/FileSystem/FlatFileSystemManager.h"

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Tests/Game/FileSystem/FileSystemFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A name as the game asks for it, and the flat name expected once flattening is on.
struct SFlatName
{
    const char* m_szName;
    const char* m_szFlat;
};

// Hashes worked by hand: h = h * 31 + c over the folder's bytes, in 32 bits.
const SFlatName FLAT_NAMES[] = {
    {"Models\\Plane.model", "C04B6A6A_Plane.model"},
    {"MODELS/Plane.model", "C04B6A6A_Plane.model"},         // case and separator do not matter
    {"Models\\Sub/Plane.model", "C04B6A6A_Sub/Plane.model"}, // a "\" splits before any "/"
    {"A/B/c.dds", "000177A7_c.dds"},                          // "a\b"
    {"Plane.model", "00000000_Plane.model"},                  // no folder
    {"\xE9t/x.txt", "FFFFFDAB_x.txt"},                        // a byte above 127 counts negative
};

class CFlatFileSystemTest : public CFileSystemTest
{
protected:
    // Runs even when a failed ASSERT ends a test early, so a flat layer or data directory never
    // reaches the next test. Tests that installed nothing pass through here too, so the removal
    // has to cope with that.
    void TearDown() override
    {
        CFlatFileSystemManager::RemoveFlatFileSystem();
        Vision::File.SetManager(nullptr);
        Vision::File.RemoveAllDataDirectories();
    }
};
} // namespace

// The manager is used here without being installed, as only the mapping of names is checked. For
// "A/B/c.dds" the folder is hashed as "a\b": 97 * 31 + 92 = 3099, then 3099 * 31 + 98 = 96167,
// which is 000177A7. For the byte E9, read as -23, followed by "t", it is -23 * 31 + 116 = -597,
// or FFFFFDAB in 32 bits.
TEST_F(CFlatFileSystemTest, NamesPassUnchangedUntilFlatteningAndThenTakeTheirFoldersHash)
{
    CFlatFileSystemManager manager(Vision::File.GetManager());
    std::string sMapped;
    ASSERT_TRUE(manager.MapFileName("Models\\Plane.model", sMapped));
    EXPECT_EQ(sMapped, "Models\\Plane.model");
    manager.SetFlattening(true);
    for (const SFlatName& name : FLAT_NAMES)
    {
        ASSERT_TRUE(manager.MapFileName(name.m_szName, sMapped)) << name.m_szName;
        EXPECT_EQ(sMapped, name.m_szFlat) << name.m_szName;
    }
    // The powers are those of the hash's factor: GetPower(n) is 31 to the n, so 31 * 31 = 961 for
    // 2.
    EXPECT_EQ(manager.GetPower(0), 1u);
    EXPECT_EQ(manager.GetPower(2), 961u);
    EXPECT_EQ(manager.GetPower(7), 1742810335u) << "31^7 wrapped in 32 bits";
}

TEST_F(CFlatFileSystemTest, AFolderLongerThanTheHashedLengthHasNoFlatNameAndOpensNothing)
{
    CFlatFileSystemManager manager(Vision::File.GetManager());
    manager.SetFlattening(true);
    // The limit itself is still allowed; the first folder refused is one character longer.
    const std::string sLongest(CFlatFileSystemManager::HASHED_FOLDER_LENGTH, 'a');
    std::string sMapped;
    EXPECT_TRUE(manager.MapFileName((sLongest + "/x.dds").c_str(), sMapped));
    CReportCapture reports;
    EXPECT_FALSE(manager.MapFileName((sLongest + "a/x.dds").c_str(), sMapped));
    EXPECT_TRUE(reports.Contains("has no flat name"));
    // A name that cannot be mapped must fail to open, not fall back to the unflattened name.
    EXPECT_EQ(manager.GetStreamManager()->Open((sLongest + "a/x.dds").c_str(), 0), nullptr);
}

TEST_F(CFlatFileSystemTest, InstalledItFindsFilesByTheirFlatNamesAndGivesTheEngineItsManagerBack)
{
    // Two files answer to the same model, and their different texts tell which name was really
    // opened.
    m_Folder.WriteText("Flat/C04B6A6A_Plane.model", "flat plane");
    m_Folder.WriteText("Flat/Models/Plane.model", "foldered plane");
    ASSERT_TRUE(Vision::File.AddDataDirectory((m_Folder / "Flat").c_str()));
    // Kept from before the installation, to check that this very manager is wrapped and later
    // given back.
    IVFileStreamManager* pEngines = Vision::File.GetManager();

    CFlatFileSystemManager::InstallFlatFileSystem();
    CFlatFileSystemManager* pFlat = CFlatFileSystemManager::GetInstalled();
    ASSERT_NE(pFlat, nullptr);
    EXPECT_EQ(Vision::File.GetManager(), pFlat->GetStreamManager());
    EXPECT_EQ(pFlat->GetWrappedManager(), pEngines);
    EXPECT_EQ(ReadAll("Models/Plane.model"), "foldered plane") << "not flattened yet";

    pFlat->SetFlattening(true);
    EXPECT_EQ(ReadAll("Models/Plane.model"), "flat plane");
    // Only the folder is hashed, so this asks for C04B6A6A_PLANE.model; it is found although the
    // file on disk is spelled Plane.
    EXPECT_EQ(ReadAll("models\\PLANE.model"), "flat plane");
    EXPECT_TRUE(Vision::File.Exists("Models\\Plane.model"));
    // Another folder gives another hash, so the same file name is not found under it.
    EXPECT_FALSE(Vision::File.Exists("Textures\\Plane.model"));
    std::string sPath;
    ASSERT_TRUE(Vision::File.GetNativePath("Models/Plane.model", sPath));
    EXPECT_NE(sPath.find("C04B6A6A_Plane.model"), std::string::npos) << sPath;

    CReportCapture reports;
    CFlatFileSystemManager::InstallFlatFileSystem();
    EXPECT_EQ(CFlatFileSystemManager::GetInstalled(), pFlat) << "installed once";
    // pFlat is not used after the removal; from here on the test looks only at the engine's side.
    CFlatFileSystemManager::RemoveFlatFileSystem();
    EXPECT_EQ(CFlatFileSystemManager::GetInstalled(), nullptr);
    EXPECT_EQ(Vision::File.GetManager(), pEngines);
    EXPECT_EQ(ReadAll("Models/Plane.model"), "foldered plane");
}
