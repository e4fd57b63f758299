// The main menu's start of a chosen mission: the input is the mission file
// ("MenuScaleform/MissionData.xml") read by the menu's data (CMainMenuDataHandler::ReadText, the
// one XML loader, up to a little above its 1 MiB limit), over the build's sample data (its game
// data and its scenes). For the first missions of the file the menu's handlers run as the movie
// calls them: "MissionChosen" with the mission's key, then "StartMission" with the ids of the
// first plane it offers (or none), then "StartCoopMission" with it for both players.
//
// Promises: a mission is started (the menu asks for the scene change) only when its scene is in
// the data and each player's plane has a record of the game data; a mission the data lacks is
// reported naming the mission file, and its choice holds no preload; nothing is started twice.
// There is no engine here: the scene change asked is the menu's report that the mission could
// not be made, which follows the checks.
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MainMenuStart.h"
#include "Game/Scenes/FrontEnd/ThreadedPreloadTask.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr size_t MENU_START_FUZZ_MAX_INPUT = CMainMenuDataHandler::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT;
constexpr const char* MENU_START_FUZZ_FILE = "MenuScaleform/FuzzMissionData.xml";
// Missions of one input whose starts are tried.
constexpr size_t MENU_START_FUZZ_MISSIONS = 8;

// What the handlers reported during one call.
struct SCallReports
{
    int m_iStarts = 0;     // the scene change asked (it fails here: no engine)
    int m_iLacking = 0;    // a scene or plane the data lacks, naming the mission file
};
SCallReports g_Reports;

void CountReport(const char*, const char* szMethod, int, const char* szMessage)
{
    if (std::strcmp(szMethod, "CMainMenuFlashScene::ChangeToScene") == 0)
        ++g_Reports.m_iStarts;
    if (std::strstr(szMessage, MENU_START_FUZZ_FILE) &&
        (std::strstr(szMessage, "is not in the data") || std::strstr(szMessage, "is not in the game data")))
        ++g_Reports.m_iLacking;
}

CVectorAnimationArgs Args(const std::vector<std::string>& vTexts)
{
    CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
    for (const std::string& sText : vTexts)
    {
        CVectorAnimationRegisterParameter value;
        value.SetString(sText.c_str());
        args.PushBack(value);
    }
    return args;
}

bool HasRecord(int32_t iPlane)
{
    return iPlane >= 0 && iPlane < PLANE_COUNT && CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iPlane)->m_bLoaded;
}

// The plane of the mission's first default plane element, PLANE_NONE when it names none of the
// game's planes.
int32_t DefaultPlane(const CMainMenuDataHandler::SMissionData& mission)
{
    for (const SMissionPlane& plane : mission.m_planes)
        if (plane.m_bDefault)
        {
            for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
                if (GetPlaneXMLConfigFileName(iPlane) && std::strcmp(GetPlaneXMLConfigFileName(iPlane), plane.m_planeName.AsChar()) == 0)
                    return iPlane;
            return PLANE_NONE;
        }
    return PLANE_NONE;
}

std::unique_ptr<CMainMenuFlashScene> g_pMenu;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    const std::string sRun = std::string(SKARROW_BINARY_DIR) + "/run";
    if (!std::filesystem::exists(sRun + "/Scenes/Britain_MS_00.vscene"))
        SkarrowFuzz::Fail("the sample data is not built (build the Data target first)");
    SkarrowVisionFuzz::MountFolderRoot(sRun);
    SKARROW_FUZZ_CHECK(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    CVNFileSystemManager::GetInstance();
    // The preload's own work is another target's: here it ends at once.
    MenuPreload::SetWorkForTests([](const char*, const std::atomic<bool>&) { return 0; });
    g_pMenu.reset(new CMainMenuFlashScene(1));
    OrvexSetReportSink(&CountReport);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MENU_START_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, MENU_START_FUZZ_MAX_INPUT);
    auto* pMissions = new CMainMenuDataHandler(MENU_START_FUZZ_FILE);
    std::string sError;
    pMissions->ReadText(reinterpret_cast<const char*>(pData), uSize, sError);
    g_pMenu->SetDataHandler(pMissions);

    size_t uTried = 0;
    for (const CMainMenuDataHandler::SMissionData& mission : pMissions->GetMissionData())
    {
        if (uTried++ >= MENU_START_FUZZ_MISSIONS)
            break;
        const std::string sKey = mission.m_lockitId.AsChar();
        if (pMissions->FindMissionData(sKey.c_str()) != &mission)
            continue; // a key a mission before it has
        const std::string sScene = mission.m_scene.AsChar();
        // A scene named outside the data is refused before anything is looked up (another report).
        const bool bPlainName = MainMenuStart::IsSceneNameWithinData(sScene.c_str());
        const bool bScene = bPlainName && CVNFileSystemManager::GetInstance()->IsSceneInData(sScene.c_str());
        const int32_t iDefaultPlane = DefaultPlane(mission);
        const bool bDefaultPlane = HasRecord(iDefaultPlane);

        g_Reports = SCallReports();
        CVectorAnimationArgs chosen = Args({sKey});
        g_pMenu->OnMissionChosen(&chosen);
        SKARROW_FUZZ_CHECK(g_Reports.m_iStarts == 0);
        SKARROW_FUZZ_CHECK(g_Reports.m_iLacking == (bPlainName && !(bScene && bDefaultPlane) ? 1 : 0));
        if (!(bScene && bDefaultPlane))
            SKARROW_FUZZ_CHECK(MenuPreload::GetHeldState() == MenuPreload::HELD_NONE);
        MenuPreload::CancelAndWait();
        g_pMenu->UpdatePreloadCurtain();

        // The first plane it offers player 0, by its ids; the plane that flies then.
        CVectorSimple<OrvexString> models(4, 1.5f);
        pMissions->GetMissionPlanes(sKey.c_str(), models, 0);
        const std::string sModel = models.GetCount() > 0 ? models[0].AsChar() : "";
        CVectorSimple<OrvexString> camos(4, 1.5f);
        pMissions->GetMissionPlaneCamos(sKey.c_str(), sModel.c_str(), camos, 0);
        const std::string sCamo = camos.GetCount() > 0 ? camos[0].AsChar() : "";
        int32_t iPlane = pMissions->GetPlaneEnumForMission(sKey.c_str(), sModel.c_str(), sCamo.c_str());
        if (iPlane == PLANE_NONE)
            iPlane = iDefaultPlane;
        const bool bFlies = bScene && HasRecord(iPlane);

        for (const bool bCoop : {false, true})
        {
            g_Reports = SCallReports();
            CVectorAnimationArgs start = bCoop ? Args({sKey, sModel, sCamo, sModel, sCamo}) : Args({sKey, sModel, sCamo});
            if (bCoop)
                g_pMenu->OnStartCoopMission(&start);
            else
                g_pMenu->OnStartMission(&start);
            SKARROW_FUZZ_CHECK(g_Reports.m_iStarts == (bFlies ? 1 : 0));
            SKARROW_FUZZ_CHECK(g_Reports.m_iLacking == (bPlainName && !bFlies ? 1 : 0));
        }
    }
    MenuPreload::CancelAndWait();
    if (CVNFileSystemManager::IsCreated())
        CVNFileSystemManager::GetInstance()->GetPreCachedResources().ReleaseAll();
    return 0;
}
