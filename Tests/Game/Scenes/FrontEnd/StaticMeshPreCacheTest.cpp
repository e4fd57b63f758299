// The main menu's built-in static-mesh lists: which scene file finds which list (to the
// letter), the lists' contents, and their loading into the file layer's pre-cached resources,
// where a mesh that cannot be loaded is reported and left out.
#include "Game/FileSystem/PreCachedResources.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/MainMenuPreCache.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// Goes from scene file name to scene number to that scene's meshes, then flattens them into one
// vector by index, so the tests below can compare contents and order with plain vector equality. A
// scene without lists gives an empty vector.
std::vector<std::string> SceneMeshes(const char* szSceneFile)
{
    const MainMenuPreCache::SSceneMeshes meshes =
        MainMenuPreCache::GetSceneMeshes(CGlobalData::GetSceneEnumFromFileName(szSceneFile));
    std::vector<std::string> vPaths;
    for (int32_t i = 0; i < meshes.GetMeshCount(); ++i)
        vPaths.push_back(meshes.GetMesh(i));
    return vPaths;
}

// Compares the tail byte by byte, so case counts: a path ending in ".VMESH" does not end with
// ".vmesh".
bool EndsWith(const std::string& s, const char* szEnd)
{
    const size_t uLength = std::strlen(szEnd);
    // The length is checked first because the subtraction is unsigned: for a string shorter than
    // the ending it would wrap to a huge offset and compare would throw.
    return s.size() >= uLength && s.compare(s.size() - uLength, uLength, szEnd) == 0;
}

TEST(MainMenuStaticMeshListsTest, EachListedSceneFindsItsListsInOrderAndOthersFindNone)
{
    const std::vector<std::string> vLondon = SceneMeshes("Britain_MS_05.vscene");
    // Fatal on purpose: front(), back() and the fixed index below are undefined on a vector that
    // is too short.
    ASSERT_EQ(vLondon.size(), 9u);
    EXPECT_EQ(vLondon.front(), "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_1_01.vmesh");
    // Index 3 is where the second block starts: three meshes of block 1 sit at 0 to 2, and 2_01 to
    // 2_06 fill 3 to 8, which makes the nine.
    EXPECT_EQ(vLondon[3], "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_01.vmesh");
    EXPECT_EQ(vLondon.back(), "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_06.vmesh");
    EXPECT_EQ(SceneMeshes("Britain_MS_07.vscene"), vLondon);
    EXPECT_EQ(SceneMeshes("QP_London.vscene"), vLondon);

    const std::vector<std::string> vTobruk = SceneMeshes("Africa_MS_01.vscene");
    // Vector equality also fixes the order, and 03 does come before 02 here, so sorting the list
    // would fail this check.
    EXPECT_EQ(vTobruk, (std::vector<std::string>{
                           "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_03.vmesh",
                           "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_02.vmesh",
                           "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_04.vmesh"}));
    EXPECT_EQ(SceneMeshes("Africa_MS_07.vscene"), vTobruk);

    // The village, then the field works.
    const std::vector<std::string> vVillage = SceneMeshes("Russia_MS_06.vscene");
    ASSERT_EQ(vVillage.size(), 9u);
    EXPECT_EQ(vVillage.front(), "X_Assets\\Buildings\\BritainRussia\\UKR_Hut03.VMESH");
    EXPECT_EQ(vVillage.back(), "X_Assets\\Buildings\\BritainRussia\\Church01_destroyed.VMESH");
    const std::vector<std::string> vKursk = SceneMeshes("Russia_MS_05.vscene");
    // The size is settled before std::equal below, whose three-argument form reads nine elements
    // from this vector without checking its end.
    ASSERT_EQ(vKursk.size(), 37u);
    EXPECT_TRUE(std::equal(vVillage.begin(), vVillage.end(), vKursk.begin()));
    // The village's nine meshes take indices 0 to 8, so 9 is the first mesh of the second list;
    // that list adds 28 to reach 37.
    EXPECT_EQ(vKursk[9], "X_Assets\\Buildings\\BritainRussia\\UKR_Hut09.VMESH");
    EXPECT_NE(std::find(vKursk.begin(), vKursk.end(), "X_Assets\\Przedluzki\\Przedluzka_Kursk.VMESH"), vKursk.end());
    EXPECT_EQ(vKursk.back(), "X_Assets\\Buildings\\Generic\\Trench_bunker.VMESH");

    // The airfield repeats the village's huts and church.
    const std::vector<std::string> vAirfield = SceneMeshes("Russia_MS_07.vscene");
    ASSERT_EQ(vAirfield.size(), 29u);
    EXPECT_EQ(vAirfield[8], "X_Assets\\Buildings\\German\\GermanAirport03.VMESH");
    EXPECT_EQ(vAirfield[21], "X_Assets\\Buildings\\Generic\\Generic_Ruins_02.VMESH");
    EXPECT_EQ(vAirfield.back(), vVillage.back());
    // Compared as sets because the eight huts need not stand in the same order in both lists. The
    // ninth village mesh, the church, closes the airfield list instead, which is why it is checked
    // on its own through back().
    EXPECT_EQ(std::set<std::string>(vAirfield.begin(), vAirfield.begin() + 8),
              std::set<std::string>(vVillage.begin(), vVillage.begin() + 8));

    // 78 entries, 69 paths; the London and Tobruk paths end in ".vmesh", the rest in ".VMESH".
    std::set<std::string> distinct;
    size_t uEntries = 0;
    // The village is left out because its nine meshes are already the start of vKursk. The loop
    // holds pointers so that the list a path came from can be told by address below.
    for (const auto* pList : {&vLondon, &vTobruk, &vKursk, &vAirfield})
        for (const std::string& sPath : *pList)
        {
            distinct.insert(sPath);
            ++uEntries;
            const bool bLower = pList == &vLondon || pList == &vTobruk;
            EXPECT_TRUE(EndsWith(sPath, bLower ? ".vmesh" : ".VMESH")) << sPath;
        }
    // 9 + 3 + 37 + 29 = 78 entries. The airfield shares eight huts and the church with the
    // village, so 78 - 9 = 69 distinct paths, which also shows that no other path occurs twice.
    EXPECT_EQ(uEntries, 78u);
    EXPECT_EQ(distinct.size(), 69u);

    // To the letter, with no folder; scene 0 and names outside the table have none.
    for (const char* szNone : {"russia_ms_05.vscene", "Scenes/Russia_MS_05.vscene", "Russia_MS_05", "Britain_MS_00.vscene",
                               "Nowhere.vscene", ""})
        EXPECT_TRUE(SceneMeshes(szNone).empty()) << szNone;
    EXPECT_EQ(MainMenuPreCache::GetSceneMeshes(45).GetMeshCount(), 0);
    // An index beyond the list and a negative one both answer null, so a bad index never reads
    // outside the arrays.
    EXPECT_EQ(MainMenuPreCache::GetSceneMeshes(20).GetMesh(29), nullptr);
    EXPECT_EQ(MainMenuPreCache::GetSceneMeshes(20).GetMesh(-1), nullptr);
}

// Runs the pre-cache against real files: SetUp writes all but one of the London meshes to a
// temporary folder and points a fresh file layer at it, so a load failure comes from a file that
// is truly absent.
class CMainMenuPreCacheTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        // The London blocks as model files, but for the last one.
        const std::vector<uint8_t> vMesh = VisModelFile::Write(SampleModels::Hangar());
        const std::vector<std::string> vLondon = SceneMeshes("QP_London.vscene");
        // Written as i + 1 < size() so that an empty list ends at once, where size() - 1 would
        // wrap. With nine paths it writes eight files and leaves out BakedCityLondon_2_06.
        for (size_t i = 0; i + 1 < vLondon.size(); ++i)
        {
            std::string sPath = vLondon[i];
            // The lists use backslashes, which are ordinary file name characters outside Windows,
            // so they become slashes before the file is written.
            std::replace(sPath.begin(), sPath.end(), '\\', '/');
            m_Data.Write(sPath, vMesh);
        }
        // The game's file layer of its own, on the folder.
        CVNFileSystemManager::DestroyInstance();
        CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
        // The root has to be known before the mount, which looks for the data under it.
        pFileSystem->SetDataRoot(m_Data.String().c_str());
        pFileSystem->MountDataArchives();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on against
        // the wrong data source.
        ASSERT_FALSE(pFileSystem->IsArchiveMode());
    }
    void TearDown() override
    {
        // The held meshes are released while the manager that owns them still exists. The
        // temporary folder is a member and goes later still, after TearDown has finished.
        Resources().ReleaseAll();
        CVNFileSystemManager::DestroyInstance();
        MissionTest::CMissionFixture::TearDown();
    }
    // Asks for the singleton on each call, as SetUp destroys and remakes it; a stored reference
    // would point into the old instance.
    static CPreCachedResources& Resources() { return CVNFileSystemManager::GetInstance()->GetPreCachedResources(); }
    // Copies the descriptions out in list order and checks along the way that each held resource
    // is loaded, so a mesh that failed cannot pass by its name alone.
    static std::vector<std::string> Described()
    {
        std::vector<std::string> v;
        const CVectorSimple<IPreCachedResource*>& general = Resources().GetGeneral();
        for (int32_t i = 0; i < general.GetCount(); ++i)
        {
            v.push_back(general[i]->GetDescription());
            EXPECT_TRUE(general[i]->IsLoaded());
        }
        return v;
    }

    TestSupport::CTemporaryFolder m_Data{"menu-meshes"};
};

TEST_F(CMainMenuPreCacheTest, TheListedMeshesAreHeldAndOneThatDoesNotLoadIsReportedAndLeftOut)
{
    CMainMenuFlashScene menu(0);
    menu.PreCacheSceneStaticMeshes(); // no preload scene yet
    EXPECT_EQ(Resources().GetGeneral().GetCount(), 0);

    menu.SetPreloadSceneFile("QP_London.vscene");
    CReportCapture reports;
    menu.PreCacheSceneStaticMeshes();
    std::vector<std::string> vHeld = Described();
    // Nine listed, one without a file: eight are held, from 1_01 to 2_05.
    ASSERT_EQ(vHeld.size(), 8u);
    EXPECT_EQ(vHeld.front(), "StaticMesh filename: X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_1_01.vmesh\n");
    EXPECT_EQ(vHeld.back(), "StaticMesh filename: X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_05.vmesh\n");
    std::vector<std::string> vMissing;
    // Filtered by method name, so a report that another layer makes about the same missing file is
    // not counted.
    for (const CReportCapture::SReport& report : reports.Reports())
        if (report.m_sMethod == "CMainMenuFlashScene::PreCacheSceneStaticMeshes")
            vMissing.push_back(report.m_sMessage);
    ASSERT_EQ(vMissing.size(), 1u);
    EXPECT_NE(vMissing[0].find("BakedCityLondon_2_06.vmesh"), std::string::npos) << "the missing block is named";

    // A second call appends a second, equal set.
    menu.PreCacheSceneStaticMeshes();
    vHeld = Described();
    // Nothing is matched against what is already held: 8 + 8 = 16, and the second half equals the
    // first.
    ASSERT_EQ(vHeld.size(), 16u);
    EXPECT_TRUE(std::equal(vHeld.begin(), vHeld.begin() + 8, vHeld.begin() + 8));

    // The count answered is the meshes appended.
    EXPECT_EQ(MainMenuPreCache::PreCacheSceneStaticMeshes("Britain_MS_07.vscene", Resources()), 8);
    // This scene shares the London list, so the same eight meshes load again: 16 + 8 = 24.
    EXPECT_EQ(Resources().GetGeneral().GetCount(), 24);

    // A scene without lists adds nothing.
    menu.SetPreloadSceneFile("Britain_MS_00.vscene");
    menu.PreCacheSceneStaticMeshes();
    // Still 24: changing the preload scene does not release what was held before either.
    EXPECT_EQ(Resources().GetGeneral().GetCount(), 24);
}
} // namespace
