// The sample mission run frame by frame as the game runs it, for the benchmarks that time it:
// scenes scaled from Data/Scenes/Britain_MS_00.xml and written into folders of the benchmark's
// own (build/Bench/Mission/<folder>, read before the run folder), the engine and both plug-ins
// started as the game has them when a mission starts, and a mission whose frames run in the
// game's order at 60 Hz with their parts timed. Header only: each benchmark program includes it
// once.
//
// A frame, in the order the game's frame runs it: the mission's update (objects, effects,
// script), the engine's update phases (the entity-sync callbacks, then the physics step and the
// rest), the mission's drawing of its view with the entities handed to the engine, then the 3D
// engine's drawing into the frame record and the frame's present, which keeps it in the
// record's history. The engine's phases run through an application of the benchmark's own,
// registered as the game registers its own, so that the physics module is the one the frame
// steps. Times are the thread's CPU time (ThreadClock).
//
// Copies keep the groups of their originals, so that the script's orders to a group reach its
// copies too; a scene holds at most the planes a mission keeps
// (CVorennaSceneBaseGameObjects::COLLECTION_SIZE): the mission would leave further ones out.
#pragma once

#include "Bench/BenchAnswers.h"
#include "Bench/RunFolder.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameObjects.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <tinyxml.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

namespace MissionBench
{
namespace fs = std::filesystem;

// The time the benchmark's thread has run, not the time it waited for a core: the machine the
// benchmarks run on is shared, and the parts of a frame are the thread's own work.
struct ThreadClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(static_cast<rep>(now.tv_sec) * 1000000000 + now.tv_nsec));
    }
};
using Clock = ThreadClock;

constexpr float FRAME = 1.0f / 60.0f; // s
constexpr int WARM_FRAMES = 20;
constexpr const char* SCENE = "Britain_MS_00";

inline double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The folder of the benchmark's own scenes of that name.
inline fs::path SceneFolder(const std::string& sName) { return fs::path(SKARROW_BINARY_DIR "/Bench/Mission") / sName; }

// The engine's application as the benchmarks run it: the game's application registers itself
// the same way, and the physics manager of a mission hands it the physics module.
class CApp : public VisionApp_cl
{
public:
    CApp() : VisionApp_cl("MissionBench") {}
    // The frame's update phases after the timer, as the engine runs them, with the step dt.
    void RunPhases(float fDt) { RunUpdatePhases(fDt); }
};

// A handler of the entity-sync callback that runs before (or after) every other one and notes
// when: the two bracket the entities' own handlers.
class CCallbackProbe : public IVisCallbackHandler_cl
{
public:
    explicit CCallbackProbe(int iSortingKey) : m_iSortingKey(iSortingKey) {}
    void OnHandleCallback(IVisCallbackDataObject_cl*) override { m_At = Clock::now(); }
    int GetCallbackSortingKey(VisCallback_cl*) override { return m_iSortingKey; }

    Clock::time_point m_At;

private:
    int m_iSortingKey;
};

// The place of the copy iCopy (1 ..) of an object placed at sPosition: on a grid of 450 m
// around it, kept inside the mission's zone.
inline std::string CopyPosition(const char* szPosition, int iCopy)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::istringstream(szPosition ? szPosition : "") >> x >> y >> z;
    x += static_cast<float>(iCopy % 10 - 5) * 450.0f;
    y += static_cast<float>(iCopy / 10 % 10 - 5) * 450.0f;
    x = std::fmax(-5500.0f, std::fmin(5500.0f, x));
    y = std::fmax(-5500.0f, std::fmin(5500.0f, y));
    std::ostringstream text;
    text << x << " " << y << " " << z;
    return text.str();
}

// How a scene is scaled: the kinds of elements copied, how many times each is there in all
// (the original and iCopies - 1 copies), the most planes the scene may hold, and, when not
// empty, the only groups (the last name of an element's group path) whose planes are copied.
struct SScale
{
    std::set<std::string> m_Kinds;
    int m_iCopies = 1;
    int m_iMaxPlanes = CVorennaSceneBaseGameObjects::COLLECTION_SIZE;
    std::set<std::string> m_PlaneGroups;
};

// The group an element's groups attribute ends with ("Luftwaffe/Hunters": "Hunters").
inline std::string LastGroup(const TiXmlElement& element)
{
    const std::string sGroups = element.Attribute("groups") ? element.Attribute("groups") : "";
    const size_t uSlash = sGroups.rfind('/');
    return uSlash == std::string::npos ? sGroups : sGroups.substr(uSlash + 1);
}

// The sample scene's description scaled: copies named "<name>_<n>", in their originals'
// groups, placed on a grid around them, round after round of copies of every original; planes
// as AI planes of no player slot, none beyond the most planes. The planes the scene holds.
inline int ScaleDescription(TiXmlDocument& document, const SScale& scale)
{
    TiXmlElement* pScene = document.RootElement();
    if (!pScene)
        return -1;
    std::vector<const TiXmlElement*> vOriginals;
    int iPlanes = 0;
    for (const TiXmlElement* pElement = pScene->FirstChildElement(); pElement; pElement = pElement->NextSiblingElement())
    {
        const bool bPlane = pElement->ValueStr() == "Plane";
        iPlanes += bPlane ? 1 : 0;
        if (!scale.m_Kinds.count(pElement->ValueStr()))
            continue;
        if (bPlane && !scale.m_PlaneGroups.empty() && !scale.m_PlaneGroups.count(LastGroup(*pElement)))
            continue;
        vOriginals.push_back(pElement);
    }
    for (int iCopy = 1; iCopy < scale.m_iCopies; ++iCopy)
        for (const TiXmlElement* pOriginal : vOriginals)
        {
            const bool bPlane = pOriginal->ValueStr() == "Plane";
            if (bPlane && iPlanes >= scale.m_iMaxPlanes)
                continue;
            TiXmlElement copy(*pOriginal);
            copy.SetAttribute("name", std::string(pOriginal->Attribute("name")) + "_" + std::to_string(iCopy));
            copy.SetAttribute("position", CopyPosition(pOriginal->Attribute("position"), iCopy));
            if (bPlane)
            {
                copy.SetAttribute("slot", "0");
                copy.RemoveAttribute("player");
                ++iPlanes;
            }
            pScene->InsertEndChild(copy);
        }
    return iPlanes;
}

// Writes the scaled scene into folder/Scenes; false, with the reason, when it cannot.
inline bool WriteScaledScene(const SScale& scale, const fs::path& folder, std::string& sError)
{
    const std::string sSource = std::string(SKARROW_SOURCE_DIR "/Data/Scenes/") + SCENE + ".xml";
    TiXmlDocument document;
    if (!document.LoadFile(sSource.c_str()) || ScaleDescription(document, scale) < 0)
    {
        sError = sSource + " cannot be read";
        return false;
    }
    CSceneDescription description;
    RegisterGameSceneObjectKinds(description);
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    TiXmlPrinter printer;
    document.Accept(&printer);
    if (!description.WriteSceneFromText(printer.CStr(), printer.Size(), (SCENE + std::string(".xml")).c_str(), vBytes,
                                        vFaults))
    {
        sError = vFaults.empty() ? std::string("the scaled scene cannot be written") : vFaults.front();
        return false;
    }
    std::error_code error;
    fs::create_directories(folder / "Scenes", error);
    std::ofstream file(folder / "Scenes" / (SCENE + std::string(".vscene")), std::ios::binary);
    file.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
    if (!file)
    {
        sError = "the scaled scene cannot be stored in " + folder.string();
        return false;
    }
    return true;
}

// The engine and both plug-ins as the game has them when a mission starts, on the run folder
// (whose Config.xml the engine reads), the scenes written by writeScenes (while the game's
// editor objects are known) and the game data read; once for the whole process.
inline bool StartEngine(const std::function<bool(std::string& sError)>& writeScenes, std::string& sError)
{
    static bool s_bStarted = false;
    static std::string s_sError;
    if (s_bStarted)
    {
        sError = s_sError;
        return s_sError.empty();
    }
    s_bStarted = true;
    OrvexSetReportSink([](const char*, const char*, int, const char*) {});
    // The engine reads Config.xml from the working folder.
    if (!EnterRunFolder(s_sError))
    {
        sError = s_sError;
        return false;
    }
    VisionTestAccess::ResetEngine();
    VisionTestAccess::UseTestClock(100.0);
    CStandardScreensDescriptor descriptor;
    CreateOrvexEngine(descriptor);
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
    if (!Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"))
        s_sError = "the run folder cannot be mounted";
    // The models the scenes name are loaded from the run folder.
    if (s_sError.empty())
        writeScenes(s_sError);
    if (s_sError.empty() && !CGlobalData::GetInstance()->LoadFromBinaryFile(0))
        s_sError = "the game data cannot be read";
    CCollisionTracers::Create();
    // Held for the whole process, as the game's application is.
    Vision::SetApplication(new CApp);
    sError = s_sError;
    return s_sError.empty();
}

// The mission with the planes' update (their list's walk) timed.
class CTimedMission : public CVorennaMission
{
public:
    using CVorennaMission::CVorennaMission;
    void UpdatePlanes(float fDt) override
    {
        const Clock::time_point start = Clock::now();
        CVorennaMission::UpdatePlanes(fDt);
        m_PlanesUpdate += Clock::now() - start;
    }
    Clock::duration m_PlanesUpdate{};
};

// The mission of the scene in the benchmark's folder of that name (the sample's own for an
// empty name), started, and its first frames run.
class CMission
{
public:
    // Seconds of the three parts of the frames run, and of the planes' update within the first.
    struct STimes
    {
        double m_fUpdate = 0.0;
        double m_fCallbacks = 0.0;
        double m_fRecord = 0.0;
        double m_fPlanes = 0.0;
        // The callbacks' three parts: the entity-sync callbacks, the mission's drawing of its
        // view, the engine entities' sync.
        double m_fSync = 0.0;
        double m_fView = 0.0;
        double m_fEngineSync = 0.0;
        long long m_llRecordAllocations = 0;
    };
    // The planes the mission flies, how many an AI pilot flies (no player's) and how many of
    // those fly an order (an order type other than the patrol they start with).
    struct SPlanes
    {
        int m_iPlanes = 0;
        int m_iAIPilots = 0;
        int m_iOrdered = 0;
    };
    // Counts the program's allocations, when the program counts them (CountedAllocations.h).
    static inline long long (*s_pAllocations)() = nullptr;

    explicit CMission(const std::string& sFolder)
    {
        Vision::File.RemoveAllDataDirectories();
        if (!sFolder.empty())
            Vision::File.AddDataDirectory(SceneFolder(sFolder).string().c_str());
        Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run");
        CLuaMemoryManager::GetInstance().Clear();
        SGameSession& session = CGlobalData::GetInstance()->m_session;
        session = SGameSession();
        session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        session.m_primaryObjectives[0] = "STR_OBJ_BRITAIN_00_ESCORT";
        session.m_primaryObjectives[1] = "STR_OBJ_BRITAIN_00_RENDEZVOUS";
        session.m_secondaryObjectives[0] = "STR_OBJ_BRITAIN_00_GATES";
        Vision::Callbacks.OnUpdateSceneBegin += &m_First;
        Vision::Callbacks.OnUpdateSceneBegin += &m_Last;
        m_pMission = std::make_unique<CTimedMission>((SCENE + std::string(".vscene")).c_str(), 1);
        m_pMission->Init();
        STimes warm;
        for (int i = 0; i < WARM_FRAMES; ++i)
            RunFrame(warm);
    }
    ~CMission()
    {
        m_pMission->DeInit();
        m_pMission.reset();
        Vision::Callbacks.OnUpdateSceneBegin -= &m_First;
        Vision::Callbacks.OnUpdateSceneBegin -= &m_Last;
        CLuaMemoryManager::GetInstance().Clear();
    }
    CMission(const CMission&) = delete;
    CMission& operator=(const CMission&) = delete;

    // One frame as the game's frame runs it, for the first screen (see the top of this file).
    // Adds the times of its parts.
    void RunFrame(STimes& times)
    {
        const Clock::duration planesBefore = m_pMission->m_PlanesUpdate;
        Clock::time_point start = Clock::now();
        m_pMission->OnNextFrame(FRAME);
        static_cast<CApp*>(Vision::GetApplication())->RunPhases(FRAME);
        const double fSync = Seconds(m_Last.m_At - m_First.m_At);
        times.m_fUpdate += Seconds(Clock::now() - start) - fSync;
        times.m_fCallbacks += fSync;
        times.m_fSync += fSync;
        times.m_fPlanes += Seconds(m_pMission->m_PlanesUpdate - planesBefore);

        start = Clock::now();
        m_pMission->Render(1);
        const Clock::time_point viewEnd = Clock::now();
        CEntity3DImpl::SyncActiveEntities();
        const Clock::time_point syncEnd = Clock::now();
        times.m_fView += Seconds(viewEnd - start);
        times.m_fEngineSync += Seconds(syncEnd - viewEnd);
        times.m_fCallbacks += Seconds(syncEnd - start);

        const long long llAllocations = s_pAllocations ? s_pAllocations() : 0;
        start = Clock::now();
        VisRenderContext_cl::GetMainRenderContext()->RenderScene();
        Vision::Video.UpdateScreen();
        times.m_fRecord += Seconds(Clock::now() - start);
        times.m_llRecordAllocations += (s_pAllocations ? s_pAllocations() : 0) - llAllocations;
    }

    // The mission's interactive objects of every kind.
    int CountObjects()
    {
        int iCount = 0;
        for (int iKind = 0; iKind < CVorennaSceneBaseGameObjects::OBJECT_KINDS; ++iKind)
            for (CInteractiveObject* p = m_pMission->GetFirstObject(iKind); p; p = m_pMission->GetNextObject(p))
                ++iCount;
        return iCount;
    }

    SPlanes CountPlanes()
    {
        SPlanes planes;
        for (CInteractiveObject* p = m_pMission->GetFirstObject(EOT_PLANE); p; p = m_pMission->GetNextObject(p))
        {
            ++planes.m_iPlanes;
            const auto* pPlane = dynamic_cast<const CBasePlane*>(p);
            const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
            const CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
            if (!pPilot || pControllers->GetPlayer() >= 0)
                continue;
            ++planes.m_iAIPilots;
            planes.m_iOrdered += pPilot->GetOrderType() != EPOT_KEEP_ALIVE ? 1 : 0;
        }
        return planes;
    }

private:
    std::unique_ptr<CTimedMission> m_pMission;
    // Around the entities' handlers of the entity-sync callback.
    CCallbackProbe m_First{INT_MIN};
    CCallbackProbe m_Last{INT_MAX};
};
// Runs the benchmarks the command line selects with the sizes' runs interleaved at random, as
// RunBenchmarks does (1 when a benchmark failed or an argument is not known).
inline int RunInterleaved(int iCount, char** pArguments)
{
    std::vector<char*> vArguments(pArguments, pArguments + iCount);
    static char s_szInterleave[] = "--benchmark_enable_random_interleaving=true";
    vArguments.insert(vArguments.begin() + (iCount > 0 ? 1 : 0), s_szInterleave);
    return RunBenchmarks(static_cast<int>(vArguments.size()), vArguments.data());
}
} // namespace MissionBench
