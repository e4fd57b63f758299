#include "Tests/Game/FileSystem/FileSystemFixture.h"

#include "Game/FileSystem/ScaleFormFileSystem.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VZipFileSystem.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VisionApp.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

TEST_F(CFileSystemTest, NumberedArchivesMountInOrderUpToTheFirstGap)
{
    // XML/both.xml lies in both archives with different text, so reading it shows the search
    // order: the archive mounted first wins. Number 02 is left out on purpose, to end the
    // numbering before 03.
    WriteArchive("VNData00.v", {{"XML/a.xml", "from 00"}, {"XML/both.xml", "00 first"}});
    WriteArchive("VNData01.v", {{"XML/b.xml", "from 01"}, {"XML/both.xml", "01 second"}});
    WriteArchive("VNData03.v", {{"XML/c.xml", "from 03"}});
    CVNFileSystemManager& fileSystem = MountAll();
    EXPECT_TRUE(fileSystem.IsArchiveMode());
    EXPECT_EQ(ReadAll("XML/a.xml"), "from 00");
    EXPECT_EQ(ReadAll("XML/b.xml"), "from 01");
    EXPECT_EQ(ReadAll("XML/both.xml"), "00 first");
    EXPECT_EQ(ReadAll("XML/c.xml"), "<none>") << "archive 03 lies beyond the gap";
    // The data root itself, then 00 and 01.
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 3);
    EXPECT_FALSE(fileSystem.IsAllPlanesArchiveMounted());
}

// The engine's own archive, VisData00.v (and no later one), mounts after the numbered archives,
// in archive mode only.
TEST_F(CFileSystemTest, TheEngineArchiveMountsAfterTheNumberedOnesInArchiveModeOnly)
{
    // XML/both.xml is repeated here to show that the engine archive is searched after VNData00.v.
    // VisData01.v exists only to prove that the engine archive, unlike the game's, is not followed
    // by later numbers.
    WriteArchive("VisData00.v", {{"Shaders/engine.shaderlib", "engine"}, {"XML/both.xml", "engine second"}});
    WriteArchive("VisData01.v", {{"Shaders/later.shaderlib", "later"}});
    struct SCase
    {
        bool m_bFirstArchive; // VNData00.v present
        int m_iDirectories;
        const char* m_szEngineFile;
        const char* m_szBoth;
    };
    // Folder mode counts 1 directory, the data root, although VisData00.v is on disk. Archive mode
    // counts 3: the root, VNData00.v and VisData00.v. Folder mode has to run first, because the
    // VNData00.v written in the second pass stays in the folder.
    const SCase aCases[] = {{false, 1, "<none>", "<none>"}, {true, 3, "engine", "00 first"}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_bFirstArchive ? "archive mode" : "folder mode");
        // The directory list outlives the manager, so both are cleared before each mount;
        // otherwise directories of the pass before would be counted and searched again.
        m_pFileSystem.reset();
        Vision::File.RemoveAllDataDirectories();
        if (c.m_bFirstArchive)
            WriteArchive("VNData00.v", {{"XML/both.xml", "00 first"}});
        CVNFileSystemManager& fileSystem = MountAll();
        EXPECT_EQ(fileSystem.IsArchiveMode(), c.m_bFirstArchive);
        EXPECT_EQ(Vision::File.GetDataDirectoryCount(), c.m_iDirectories);
        EXPECT_EQ(ReadAll("Shaders/engine.shaderlib"), c.m_szEngineFile);
        EXPECT_EQ(ReadAll("XML/both.xml"), c.m_szBoth);
        EXPECT_EQ(ReadAll("Shaders/later.shaderlib"), "<none>");
    }
}

// Each open through the file layer runs one idle engine frame, found or not, except the
// shaders' (opened while a frame draws) and the refused particle effects.
TEST_F(CFileSystemTest, EachOpenRunsAnIdleFrameExceptShadersAndParticleEffects)
{
    m_Folder.WriteText("DvdRoot_XBOX/XML/a.xml", "xml");
    m_Folder.WriteText("DvdRoot_XBOX/Scenes/s.vscene", "scene");
    m_Folder.WriteText("DvdRoot_XBOX/Shaders/base.shaderlib", "lib");
    m_Folder.WriteText("DvdRoot_XBOX/Shaders/base.vshaderbin", "bin");
    m_Folder.WriteText("DvdRoot_XBOX/Particles/smoke.vpfx", "fx");
    MountAll();
    ManagerTestSupport::CTestEngine engine;
    struct SCase
    {
        const char* m_szFile;
        const char* m_szRead;
        int m_iIdleFrames;
    };
    const SCase aCases[] = {{"XML/a.xml", "xml", 1},
                            {"Scenes/s.vscene", "scene", 1},
                            {"XML/missing.xml", "<none>", 1},
                            {"Shaders/base.shaderlib", "lib", 0},
                            {"Shaders/base.vshaderbin", "bin", 0},
                            {"Particles/smoke.vpfx", "<none>", 0}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szFile);
        // The engine's counter keeps running over the cases, so each case compares the difference
        // and not the total.
        const int iBefore = engine.IdleFrames();
        EXPECT_EQ(ReadAll(c.m_szFile), c.m_szRead);
        EXPECT_EQ(engine.IdleFrames() - iBefore, c.m_iIdleFrames);
    }
}

TEST_F(CFileSystemTest, ALooseFileUnderTheDataRootIsFoundBeforeTheArchivesCopy)
{
    WriteArchive("VNData00.v", {{"Scripts/mission.lua", "archive"}, {"Scripts/other.lua", "archive only"}});
    m_Folder.WriteText("DvdRoot_XBOX/Scripts/Mission.lua", "folder");
    MountAll();
    // The request differs from the loose file's name in case and uses a backslash, so this also
    // shows that neither matters to the lookup. Were the loose file missed, the read would give
    // "archive" instead.
    EXPECT_EQ(ReadAll("scripts\\mission.lua"), "folder");
    EXPECT_EQ(ReadAll("Scripts/other.lua"), "archive only");
}

TEST_F(CFileSystemTest, WithoutTheFirstArchiveTheDataFolderAndItsBaseDataAreUsed)
{
    m_Folder.WriteText("DvdRoot_XBOX/XML/a.xml", "folder");
    m_Folder.WriteText("DvdRoot_XBOX/Vision/basedata/Shaders/base.shaderlib", "base");
    // An archive 01 without a 00 is not mounted: the numbering has to start at 00, and its absence
    // alone selects folder mode.
    WriteArchive("VNData01.v", {{"XML/b.xml", "archive"}});
    WriteArchive("VNData_russia_00.v", {{"XML/r.xml", "russia"}});
    CVNFileSystemManager& fileSystem = MountAll();
    EXPECT_FALSE(fileSystem.IsArchiveMode());
    // The two directories are the data root and Vision/basedata below it. The second is why
    // Shaders/base.shaderlib is found without its full path.
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 2);
    EXPECT_EQ(ReadAll("XML/a.xml"), "folder");
    EXPECT_EQ(ReadAll("Shaders/base.shaderlib"), "base");
    EXPECT_EQ(ReadAll("XML/b.xml"), "<none>");
    PrepareMissionArchives("Russia_MS_02.vscene"); // the singleton is not this one: nothing
    // The flag tells what is mounted, not what was asked for: in folder mode it stays false after
    // this request, and the directory count stays at 2.
    fileSystem.SetAllPlanesArchiveMounted(true);
    EXPECT_FALSE(fileSystem.IsAllPlanesArchiveMounted());
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 2);
}

TEST_F(CFileSystemTest, PreparingAMissionInstallsThePhysicsModuleOnce)
{
    PrepareMissionArchives("Russia_MS_02.vscene");
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr) << "no application to install it in";

    VSmartPtr<VisionApp_cl> spApplication = new VisionApp_cl("Test");
    Vision::SetApplication(spApplication);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    ASSERT_NE(pGlobalData, nullptr);
    // This is a reference into the process-wide global data, so the value set below is what the
    // physics module is built from. It is saved here and written back at the end for the tests
    // that follow.
    int32_t& iTicks = pGlobalData->m_physicsData.m_iPhysicsTicksPerSecond;
    const int32_t iSavedTicks = iTicks;
    iTicks = 90;
    PrepareMissionArchives("Russia_MS_02.vscene");
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(spApplication->GetPhysicsModule(), pModule);
    EXPECT_EQ(pModule->GetPhysicsTickCount(), 90);
    EXPECT_EQ(pModule->GetMaxStepsPerFrame(), 4);
    // The raw pointer from GetInstance adds no reference, so a count above 1 would mean that the
    // mission preparation kept one of its own and the module would outlive its application.
    EXPECT_EQ(pModule->GetRefCount(), 1) << "the application's reference only";

    // The setting changes before the second mission so that a repeated installation would show: a
    // new or reconfigured module would run at 30 ticks, while the one kept still has 90.
    iTicks = 30;
    PrepareMissionArchives("Britain_MS_01.vscene");
    EXPECT_EQ(vPhysXModule::GetInstance(), pModule) << "the installed module stays";
    EXPECT_EQ(pModule->GetPhysicsTickCount(), 90);
    iTicks = iSavedTicks;
    // Both references to the application have to go, the engine's and the local one, before it is
    // destroyed and releases the module. The last check relies on that order.
    Vision::SetApplication(nullptr);
    spApplication = nullptr;
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr);
}

TEST_F(CFileSystemTest, TheFirstDataRootGivenStays)
{
    CVNFileSystemManager fileSystem;
    fileSystem.SetDataRoot(m_Root.c_str());
    // A later root neither replaces the first nor is added to it.
    fileSystem.SetDataRoot("/somewhere/else");
    EXPECT_EQ(fileSystem.GetDataRoot(), m_Root.c_str());
}

TEST_F(CFileSystemTest, TheLayerStandsInFrontOfTheEngineManagerAndLeavesWithIt)
{
    // Taken before the layer exists, to check that the layer wraps this very manager and puts it
    // back when the scope ends.
    IVFileStreamManager* pEngineManager = Vision::File.GetManager();
    {
        CVNFileSystemManager fileSystem;
        EXPECT_EQ(Vision::File.GetManager(), fileSystem.GetStreamManager());
        EXPECT_EQ(fileSystem.GetWrappedManager(), pEngineManager);
        m_Folder.WriteText("DvdRoot_XBOX/a.txt", "a");
        // The directory is handed straight to the engine, so the wrapped manager could find a.txt
        // by itself. The failed read and the false Exists therefore come from the layer, which
        // answers nothing until it has a data root.
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Root.c_str()));
        EXPECT_EQ(ReadAll("a.txt"), "<none>") << "no data root set yet";
        EXPECT_FALSE(Vision::File.Exists("a.txt"));
        fileSystem.SetDataRoot(m_Root.c_str());
        EXPECT_EQ(ReadAll("a.txt"), "a");
        EXPECT_TRUE(Vision::File.Exists("a.txt"));
    }
    EXPECT_EQ(Vision::File.GetManager(), pEngineManager);
    // The directory was added by hand and not through a mount, so the test removes it itself.
    Vision::File.RemoveAllDataDirectories();
}

TEST_F(CFileSystemTest, ParticleEffectsAreRefusedAndScenesAskForAWholeRead)
{
    m_Folder.WriteText("DvdRoot_XBOX/Effects/smoke.vpfx", "effect");
    m_Folder.WriteText("DvdRoot_XBOX/XML/a.xml", "xml");
    MountAll();
    EXPECT_EQ(ReadAll("Effects/smoke.vpfx"), "<none>");
    EXPECT_EQ(ReadAll("Effects/SMOKE.VPFX"), "<none>");
    // Drops a request that an earlier open may have left, so that the check after the XML read
    // speaks of that read alone.
    VZipFileInStream::TakeFullCacheRequest();
    EXPECT_EQ(ReadAll("XML/a.xml"), "xml");
    EXPECT_FALSE(VZipFileInStream::IsFullCacheRequested());
    // None of these files exists, so the request is seen to be made from the extension, before the
    // file is found, and regardless of case. Taking the request in each pass clears it, so each
    // name has to raise it anew.
    for (const char* szName : {"Scenes/Missing.VSCENE", "Models/a.model", "Meshes/a.vmesh", "Menu/a.swf"})
    {
        EXPECT_EQ(ReadAll(szName), "<none>");
        EXPECT_TRUE(VZipFileInStream::TakeFullCacheRequest()) << szName;
    }
}

TEST_F(CFileSystemTest, TheatreArchivesFollowTheMissionsAndTheOneMountedIsTheOneUnmounted)
{
    WriteArchive("VNData00.v", {{"XML/common.xml", "common"}});
    WriteArchive("VNData_russia_00.v", {{"Textures/snow.dds", "russia"}});
    WriteArchive("VNData_africa_00.v", {{"Textures/sand.dds", "africa"}});
    WriteArchive("VNData_allplanes_00.v", {{"Models/Planes/spitfire.model", "plane"}});
    CVNFileSystemManager& fileSystem = MountAll();
    EXPECT_EQ(ReadAll("Models/Planes/spitfire.model"), "<none>") << "not mounted after start-up";

    // The first mission: Russia.
    fileSystem.SetAllPlanesArchiveMounted(true);
    // The repeated call must not mount the archive a second time; the count of 4 below would
    // otherwise be 5.
    fileSystem.SetAllPlanesArchiveMounted(true);
    fileSystem.SetSceneDataArchives("Russia_MS_02.vscene", true);
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 4) << "root, 00, all planes once, russia";
    EXPECT_EQ(ReadAll("Textures/snow.dds"), "russia");
    EXPECT_EQ(ReadAll("Models/Planes/spitfire.model"), "plane");

    // The main menu unmounts under "dummy": the Russian archive still goes.
    fileSystem.SetSceneDataArchives("dummy", false);
    fileSystem.SetAllPlanesArchiveMounted(false);
    EXPECT_EQ(ReadAll("Textures/snow.dds"), "<none>");
    // Back to the data root and VNData00.v. The archive to unmount is the one remembered from
    // mounting, since "dummy" names no theatre from which it could be worked out.
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 2);

    // The second mission: a quick play in Africa.
    fileSystem.SetSceneDataArchives("QP_Tobruk.vscene", true);
    EXPECT_EQ(ReadAll("Textures/sand.dds"), "africa");
    EXPECT_EQ(ReadAll("Textures/snow.dds"), "<none>");
    fileSystem.SetSceneDataArchives("QP_Tobruk.vscene", false);
    EXPECT_EQ(ReadAll("Textures/sand.dds"), "<none>");
    EXPECT_EQ(ReadAll("XML/common.xml"), "common");
}

TEST_F(CFileSystemTest, ASceneNameThatLeadsOutOfTheDataRootMountsNothing)
{
    WriteArchive("VNData00.v", {{"XML/common.xml", "common"}});
    m_Folder.WriteText("VNData_../outside_00.v", "not an archive");
    CVNFileSystemManager& fileSystem = MountAll();
    CReportCapture reports;
    // A scene name without a theatre goes into the archive name without its extension, here as
    // VNData_../outside_00.v. Such a name is refused with a report, and the count stays at 2, the
    // root and VNData00.v.
    fileSystem.SetSceneDataArchives("../outside.vscene", true);
    EXPECT_TRUE(reports.Contains("leads out of the data root"));
    EXPECT_EQ(Vision::File.GetDataDirectoryCount(), 2);
    // Unmounting after a refused mount has nothing to undo and leaves the state as unmounted.
    fileSystem.SetSceneDataArchives("../outside.vscene", false);
    EXPECT_FALSE(fileSystem.IsSceneArchiveMounted());
}

TEST_F(CFileSystemTest, ADamagedArchiveIsNamedInTheRunLogAndTheRestStillMount)
{
    WriteArchive("VNData00.v", {{"XML/a.xml", "a"}});
    // A damaged archive does not count as a gap. A missing number ends the mounting, but a file
    // that exists and cannot be read is only reported, and 02 is still tried.
    m_Folder.WriteText("DvdRoot_XBOX/VNData01.v", "this is no archive");
    WriteArchive("VNData02.v", {{"XML/c.xml", "c"}});
    CReportCapture reports;
    MountAll();
    EXPECT_TRUE(reports.Contains("not a readable zip archive"));
    EXPECT_EQ(ReadAll("XML/a.xml"), "a");
    EXPECT_EQ(ReadAll("XML/c.xml"), "c");
}

// The list names of scenes.
struct SListNameCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only characters the test library accepts there.
    const char* m_szName;
    const char* m_szScene;
    // Kind 3 asks for the theatre of the scene; kind 0 asks for the scene name without its
    // extension, even when it holds a theatre.
    int m_iKind;
    const char* m_szList;
};

class CSceneListNameTest : public ::testing::TestWithParam<SListNameCase>
{
};

TEST_P(CSceneListNameTest, GivesTheTheatreOrTheSceneName)
{
    CSceneFileLists lists;
    OrvexString sList;
    lists.GetListName(GetParam().m_szScene, GetParam().m_iKind, sList);
    EXPECT_EQ(sList, GetParam().m_szList);
}

// For kind 3 the theatres are tried in a fixed order, not by their place in the name:
// "Africa_to_Britain" gives Britain. A QP_ name goes through the quick play table and falls back
// to Britain when it is not there. A name that matches neither way, such as "russia_ms" with its
// small r, is returned without its extension.
INSTANTIATE_TEST_SUITE_P(
    Scenes, CSceneListNameTest,
    ::testing::Values(SListNameCase{"Campaign", "Russia_MS_02.vscene", 3, "Russia"},
                      SListNameCase{"QuickPlay", "QP_Tobruk.vscene", 3, "Africa"},
                      SListNameCase{"QuickPlayPacific", "QP_Midway.vscene", 3, "Pacific"},
                      SListNameCase{"QuickPlayNotInTable", "QP_Nowhere.vscene", 3, "Britain"},
                      SListNameCase{"FirstTheatreInOrder", "Africa_to_Britain.vscene", 3, "Britain"},
                      SListNameCase{"TheatreNamesAreCaseSensitive", "russia_ms.vscene", 3, "russia_ms"},
                      SListNameCase{"NoTheatre", "dummy", 3, "dummy"},
                      SListNameCase{"PlainListKind", "Africa_MS_01.vscene", 0, "Africa_MS_01"},
                      SListNameCase{"TextList", "Files.txt", 0, "Files"}),
    [](const ::testing::TestParamInfo<SListNameCase>& info) { return std::string(info.param.m_szName); });

TEST(CSceneFileListsTest, ArchiveAndFileListNames)
{
    CSceneFileLists lists;
    OrvexString sName;
    // The theatre is "Russia" in list names but lower case in the archive's file name, and the
    // archive name is joined to the root with a backslash.
    lists.GetSceneArchiveName("Russia_MS_02.vscene", 3, "/data", sName);
    EXPECT_EQ(sName, "/data\\VNData_russia_00.v");
    lists.GetSceneFileListName("QP_Dover.vscene", 3, sName);
    EXPECT_EQ(sName, "FilesListsDigital/Britain.txt");
    lists.GetSceneFileListName("Pacific_MS_01.vscene", 0, sName);
    EXPECT_EQ(sName, "FilesLists/Pacific_MS_01.txt");
    // Kind 1 appends to what the string already holds, so the caller supplies the folder: "Kept/"
    // becomes "Kept/Pacific_MS_01.txt". Kinds 3 and 0 above replace the string instead, as the
    // names left over from the calls before them show.
    sName = "Kept/";
    lists.GetSceneFileListName("Pacific_MS_01.vscene", 1, sName);
    EXPECT_EQ(sName, "Kept/Pacific_MS_01.txt");
}

namespace
{
// A game-data file of default records, as the data builder writes it.
std::string DefaultGameDataFile()
{
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    COMemoryStream stream(1024 * 1024, 1.5f);
    EXPECT_TRUE(pData->WriteBinary(stream));
    // The length is passed explicitly because the data is binary: a string built from the pointer
    // alone would end at the first zero byte.
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), static_cast<size_t>(stream.GetSize()));
}
} // namespace

TEST_F(CFileSystemTest, GameDataIsReadFromTheArchivesOnceThenTheCommonTexturesAreKept)
{
    WriteArchive("VNData00.v", {{GAME_DATA_FILE_NAME, DefaultGameDataFile()}});
    CVNFileSystemManager& fileSystem = MountAll();
    EXPECT_STREQ(CVNFileSystemManager::GetCommonTextureName(1), "VorennaProject/UI/Hud/bomb_indicator.dds");
    EXPECT_STREQ(CVNFileSystemManager::GetCommonTextureName(44), "VorennaProject/UI/Loading/Loading/loading_frame.dds");
    // The index past the last name answers null instead of failing, here 45 after the valid 44.
    EXPECT_EQ(CVNFileSystemManager::GetCommonTextureName(45), nullptr);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    ASSERT_NE(pGlobalData, nullptr);
    pGlobalData->m_gameData.m_iBuildingCount = 5; // not in the file: a read sets it back to 0

    EXPECT_TRUE(fileSystem.LoadGameData(0));
    EXPECT_TRUE(fileSystem.IsGameDataLoaded());
    EXPECT_EQ(pGlobalData->m_gameData.m_iBuildingCount, 0);
    // The archive holds none of the textures, so the fixed list has an entry for each common
    // texture whether or not its file is there.
    EXPECT_EQ(fileSystem.GetPreCachedResources().GetFixed().GetCount(), CVNFileSystemManager::COMMON_TEXTURES_COUNT);

    // Set again to a value the file does not hold: a second read would turn it back to 0, so a 5
    // that survives proves that the file was not read again.
    pGlobalData->m_gameData.m_iBuildingCount = 5;
    EXPECT_TRUE(fileSystem.LoadGameData(0)) << "a second call answers the first call's result";
    EXPECT_EQ(pGlobalData->m_gameData.m_iBuildingCount, 5) << "the game data is read once";
    EXPECT_EQ(fileSystem.GetPreCachedResources().GetFixed().GetCount(), CVNFileSystemManager::COMMON_TEXTURES_COUNT);
    pGlobalData->m_gameData.m_iBuildingCount = 0;

    fileSystem.ReleaseCommonTextures();
    EXPECT_EQ(fileSystem.GetPreCachedResources().GetFixed().GetCount(), 0);
}

// The game data brings the effect files of its particle types with it, before any mission;
// game data that cannot be read brings none.
TEST_F(CFileSystemTest, TheGameDataBringsItsParticleEffectsWithIt)
{
    CParticleCache* pParticles = CParticleCache::GetInstance();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    ASSERT_NE(pGlobalData, nullptr);
    // A copy, not a reference: loading the game data below replaces the particle types of the
    // process, and the last line puts these back.
    const ParticlesVector savedTypes = pGlobalData->m_gameData.GetParticles();
    // Game data of one particle type, whose effect file lies in the archive beside it.
    std::string sGameData;
    {
        // The file is built from a separate object, so the extra particle type reaches the
        // process-wide data only through LoadGameData.
        std::unique_ptr<CGlobalData> pData(new CGlobalData);
        SParticleConfig type;
        type.m_sName = "EPT_T_FROM_DATA";
        SParticleVariant variant;
        // The variant holds the bare file name. The archive below stores the file under
        // VorennaProject/FX/Particles/, so the preload has to add that folder, while
        // FindEffectFile is again asked by the bare name.
        variant.SetFileName("TFromData.vfx");
        type.m_Variants.PushBack(variant);
        pData->m_gameData.GetParticles().PushBack(type);
        COMemoryStream stream(1024 * 1024, 1.5f);
        ASSERT_TRUE(pData->WriteBinary(stream));
        sGameData.assign(reinterpret_cast<const char*>(stream.GetBuffer()), static_cast<size_t>(stream.GetSize()));
    }
    const std::string sEffect = "VFX1\ngroup g\nrate 10 10\nrate2 -1 0\nlifetime 1\nduration 0\nend\n";
    struct SCase
    {
        const char* m_szName;
        size_t m_uKeptBytes; // of the game-data file
        bool m_bPreloaded;
    };
    const SCase aCases[] = {{"damaged game data", 1000, false}, {"game data", sGameData.size(), true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        pParticles->ReleaseEffectFiles(); // whatever the process preloaded before
        std::error_code error;
        // Deletes the archives of the pass before, so each case mounts only what it writes. The
        // overload with an error code does not throw if the removal fails.
        std::filesystem::remove_all(m_Root, error);
        WriteArchive("VNData00.v", {{GAME_DATA_FILE_NAME, sGameData.substr(0, c.m_uKeptBytes)}});
        WriteArchive("VNData01.v", {{"VorennaProject/FX/Particles/TFromData.vfx", sEffect}});
        CVNFileSystemManager& fileSystem = MountAll();
        CReportCapture reports;
        EXPECT_EQ(fileSystem.LoadGameData(0), c.m_bPreloaded);
        EXPECT_EQ(pParticles->HasPreloadedEffects(), c.m_bPreloaded);
        EXPECT_EQ(pParticles->FindEffectFile(CStringHashtableKey("TFromData.vfx")) != nullptr, c.m_bPreloaded);
        // The manager and its directories go before the next pass deletes the archives they refer
        // to.
        m_pFileSystem.reset();
        Vision::File.RemoveAllDataDirectories();
    }
    pParticles->ReleaseEffectFiles();
    pGlobalData->m_gameData.GetParticles() = savedTypes;
}

// Without its game data the game cannot start: the file is named, nothing else is loaded, and
// a second call does not try again.
TEST_F(CFileSystemTest, MissingOrDamagedGameDataIsNamedAndLoadsNothingElse)
{
    struct SCase
    {
        const char* m_szName;
        size_t m_uKeptBytes; // of a default file; 0: no file
        const char* m_szReason;
    };
    const SCase aCases[] = {
        {"NoFile", 0, "not found in the data"},
        {"CutInsideTheScenes", 1000, "block 1 (scenes)"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
        // With no bytes to keep, an archive without the game data is written instead of none at
        // all. The mount is then still in archive mode, and the game-data file is the only thing
        // missing.
        if (c.m_uKeptBytes > 0)
            WriteArchive("VNData00.v", {{GAME_DATA_FILE_NAME, DefaultGameDataFile().substr(0, c.m_uKeptBytes)}});
        else
            WriteArchive("VNData00.v", {{"XML/other.xml", "<other/>"}});
        CVNFileSystemManager& fileSystem = MountAll();
        CReportCapture reports;
        EXPECT_FALSE(fileSystem.LoadGameData(0));
        // True after a failure as well: it says that loading has been tried, and the return value
        // says whether it worked. This is what keeps the second call from trying again.
        EXPECT_TRUE(fileSystem.IsGameDataLoaded());
        EXPECT_TRUE(reports.Contains(GAME_DATA_FILE_NAME));
        EXPECT_TRUE(reports.Contains(c.m_szReason));
        EXPECT_EQ(fileSystem.GetPreCachedResources().GetFixed().GetCount(), 0);
        // Emptied so that the count below covers the second call alone, which repeats the first
        // result without a report.
        reports.Clear();
        EXPECT_FALSE(fileSystem.LoadGameData(0));
        EXPECT_EQ(reports.Count(), 0u) << "the file is not looked for again";
        m_pFileSystem.reset();
        Vision::File.RemoveAllDataDirectories();
    }
}

TEST_F(CFileSystemTest, TheLayerOwnsItsCompanionsAndLetsTheContentManagerGo)
{
    CVNFileSystemManager& fileSystem = MountAll();
    ASSERT_NE(fileSystem.GetContentManager(), nullptr);
    ASSERT_NE(fileSystem.GetFlashFileSystem(), nullptr);
    // The static accessor finds the Flash manager that the layer's own Flash file system
    // registered. That object lives as long as the layer, so the accessor gives null once the
    // layer is destroyed, while the content manager can be released earlier.
    EXPECT_EQ(CScaleFormFileSystem::GetFlashFileManager(), fileSystem.GetFlashFileSystem()->GetFileStreamManager());
    fileSystem.ReleaseContentManager();
    EXPECT_EQ(fileSystem.GetContentManager(), nullptr);
    m_pFileSystem.reset();
    EXPECT_EQ(CScaleFormFileSystem::GetFlashFileManager(), nullptr);
}
