// Frames of the sample mission as its objects multiply: the scene the build writes from
// Data/Scenes/Britain_MS_00.xml, and the same with each vehicle, ship, balloon, building, plane
// and flak zone copied 9 and 99 more times across the map (copies are AI planes in no group),
// written into a folder of the benchmark's own that is read before the run folder. Each
// iteration is one frame at 0.05 s, in the order the game's frame runs it: the mission's update
// (objects, effects, script), the engine's update phases (the entity-sync callbacks, then the
// physics step and the rest), the mission's drawing of its view with the entities handed to the
// engine, then the 3D engine's drawing into the frame record and the frame's present, which
// keeps it in the record's history. The engine's phases run through an application of the
// benchmark's own, registered as the game registers its own, so that the physics module is the
// one the frame steps.
//
// Counters (per interactive object per frame): update (the mission's update and the engine's
// phases but the entity-sync callbacks), callbacks (the entity-sync callbacks of the update
// phases, the mission's drawing and the engine entities' sync), record (the drawing into the
// record and the present) and frame (the three); objects, the mission's interactive objects.
// Goal: each (its median over the runs) at 100 copies within 1.5 times its value at 1, compared
// inside one run. The first frames of a mission (its start, the first touches of every entity)
// are not timed.
#include "Bench/RunFolder.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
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

#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float MISSION_BENCH_FRAME = 0.05f; // s
constexpr int MISSION_BENCH_WARM_FRAMES = 20;
constexpr const char* MISSION_BENCH_SCENE = "Britain_MS_00";

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The engine's application as the benchmark runs it: the game's application registers itself
// the same way, and the physics manager of a mission hands it the physics module.
class CMissionBenchApp : public VisionApp_cl
{
public:
    CMissionBenchApp() : VisionApp_cl("MissionFrameBench") {}
    // The frame's update phases after the timer, as the engine runs them, with the step dt.
    void RunPhases(float fDt) { RunUpdatePhases(fDt); }
};

// A handler of the entity-sync callback that runs before (or after) every other one and notes
// when: the two bracket the entities' own handlers.
class CMissionBenchCallbackProbe : public IVisCallbackHandler_cl
{
public:
    explicit CMissionBenchCallbackProbe(int iSortingKey) : m_iSortingKey(iSortingKey) {}
    void OnHandleCallback(IVisCallbackDataObject_cl*) override { m_At = Clock::now(); }
    int GetCallbackSortingKey(VisCallback_cl*) override { return m_iSortingKey; }

    Clock::time_point m_At;

private:
    int m_iSortingKey;
};

// The place of the copy iCopy (1 ..) of an object placed at sPosition: on a grid of 450 m
// around it, kept inside the mission's zone.
std::string MissionBenchCopyPosition(const char* szPosition, int iCopy)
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

// The sample scene's description with every object of the kinds below there iCopies times:
// copies named "<name>_<n>", in no group, planes as AI planes of no player slot.
bool ScaleMissionDescription(TiXmlDocument& document, int iCopies)
{
    TiXmlElement* pScene = document.RootElement();
    if (!pScene)
        return false;
    static const std::set<std::string> s_Kinds = {"GroundVehicle", "Ship", "AirVehicle", "Building", "Plane", "FlakZone"};
    std::vector<const TiXmlElement*> vOriginals;
    for (const TiXmlElement* pElement = pScene->FirstChildElement(); pElement; pElement = pElement->NextSiblingElement())
        if (s_Kinds.count(pElement->ValueStr()))
            vOriginals.push_back(pElement);
    for (int iCopy = 1; iCopy < iCopies; ++iCopy)
        for (const TiXmlElement* pOriginal : vOriginals)
        {
            TiXmlElement copy(*pOriginal);
            copy.SetAttribute("name", std::string(pOriginal->Attribute("name")) + "_" + std::to_string(iCopy));
            copy.SetAttribute("position", MissionBenchCopyPosition(pOriginal->Attribute("position"), iCopy));
            copy.RemoveAttribute("groups");
            if (copy.ValueStr() == "Plane")
            {
                copy.SetAttribute("slot", "0");
                copy.RemoveAttribute("player");
            }
            pScene->InsertEndChild(copy);
        }
    return true;
}

// Writes the scaled scene into folder/Scenes; false, with the reason, when it cannot.
bool WriteScaledScene(int iCopies, const fs::path& folder, std::string& sError)
{
    const std::string sSource = std::string(SKARROW_SOURCE_DIR "/Data/Scenes/") + MISSION_BENCH_SCENE + ".xml";
    TiXmlDocument document;
    if (!document.LoadFile(sSource.c_str()) || !ScaleMissionDescription(document, iCopies))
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
    if (!description.WriteSceneFromText(printer.CStr(), printer.Size(), (MISSION_BENCH_SCENE + std::string(".xml")).c_str(),
                                        vBytes, vFaults))
    {
        sError = vFaults.empty() ? std::string("the scaled scene cannot be written") : vFaults.front();
        return false;
    }
    std::error_code error;
    fs::create_directories(folder / "Scenes", error);
    std::ofstream file(folder / "Scenes" / (MISSION_BENCH_SCENE + std::string(".vscene")), std::ios::binary);
    file.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
    if (!file)
    {
        sError = "the scaled scene cannot be stored in " + folder.string();
        return false;
    }
    return true;
}

// The engine and both plug-ins as the game has them when a mission starts, on the run folder
// (whose Config.xml the engine reads), the game data read; for the whole process.
bool StartMissionBenchEngine(std::string& sError)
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
    EnterRunFolder(s_sError);
    VisionTestAccess::ResetEngine();
    VisionTestAccess::UseTestClock(100.0);
    CStandardScreensDescriptor descriptor;
    CreateOrvexEngine(descriptor);
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    // The scenes are written while the game's editor objects are known.
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
    if (s_sError.empty() && !Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"))
        s_sError = "the run folder cannot be mounted";
    // The models the scene names are loaded from the run folder.
    for (int iCopies : {10, 100})
        if (s_sError.empty())
            WriteScaledScene(iCopies, fs::path(SKARROW_BINARY_DIR "/Bench/Mission") / ("x" + std::to_string(iCopies)), s_sError);
    if (s_sError.empty() && !CGlobalData::GetInstance()->LoadFromBinaryFile(0))
        s_sError = "the game data cannot be read";
    CCollisionTracers::Create();
    // Held for the whole process, as the game's application is.
    Vision::SetApplication(new CMissionBenchApp);
    sError = s_sError;
    return s_sError.empty();
}

// The mission of the scene with iCopies copies of its objects, started, and its first frames
// run.
class CMissionBenchMission
{
public:
    // Seconds of the three parts of the frames run.
    struct STimes
    {
        double m_fUpdate = 0.0;
        double m_fCallbacks = 0.0;
        double m_fRecord = 0.0;
    };

    explicit CMissionBenchMission(int iCopies)
    {
        Vision::File.RemoveAllDataDirectories();
        if (iCopies > 1)
            Vision::File.AddDataDirectory((SKARROW_BINARY_DIR "/Bench/Mission/x" + std::to_string(iCopies)).c_str());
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
        m_pMission = std::make_unique<CVorennaMission>((MISSION_BENCH_SCENE + std::string(".vscene")).c_str(), 1);
        m_pMission->Init();
        STimes warm;
        for (int i = 0; i < MISSION_BENCH_WARM_FRAMES; ++i)
            RunFrame(warm);
    }
    ~CMissionBenchMission()
    {
        m_pMission->DeInit();
        m_pMission.reset();
        Vision::Callbacks.OnUpdateSceneBegin -= &m_First;
        Vision::Callbacks.OnUpdateSceneBegin -= &m_Last;
        CLuaMemoryManager::GetInstance().Clear();
    }

    // One frame as the game's frame runs it, for the first screen: the mission's update, the
    // engine's update phases, the mission's view and the entities handed to the engine, then
    // the scene drawn into the frame record and the frame presented (kept in the record's
    // history of frames, as the engine keeps them). Adds the times of its parts.
    void RunFrame(STimes& times)
    {
        Clock::time_point start = Clock::now();
        m_pMission->OnNextFrame(MISSION_BENCH_FRAME);
        static_cast<CMissionBenchApp*>(Vision::GetApplication())->RunPhases(MISSION_BENCH_FRAME);
        const double fSync = Seconds(m_Last.m_At - m_First.m_At);
        times.m_fUpdate += Seconds(Clock::now() - start) - fSync;
        times.m_fCallbacks += fSync;

        start = Clock::now();
        m_pMission->Render(1);
        CEntity3DImpl::SyncActiveEntities();
        times.m_fCallbacks += Seconds(Clock::now() - start);

        start = Clock::now();
        VisRenderContext_cl::GetMainRenderContext()->RenderScene();
        Vision::Video.UpdateScreen();
        times.m_fRecord += Seconds(Clock::now() - start);
    }

    // The mission's interactive objects of every kind.
    int CountObjects()
    {
        int iCount = 0;
        for (int iKind = 0; iKind < 12; ++iKind)
            for (CInteractiveObject* p = m_pMission->GetFirstObject(iKind); p; p = m_pMission->GetNextObject(p))
                ++iCount;
        return iCount;
    }

private:
    std::unique_ptr<CVorennaMission> m_pMission;
    // Around the entities' handlers of the entity-sync callback.
    CMissionBenchCallbackProbe m_First{INT_MIN};
    CMissionBenchCallbackProbe m_Last{INT_MAX};
};

void MissionFrames(benchmark::State& state)
{
    std::string sError;
    if (!StartMissionBenchEngine(sError))
    {
        state.SkipWithError(sError.c_str());
        return;
    }
    CMissionBenchMission mission(static_cast<int>(state.range(0)));
    const int iObjects = mission.CountObjects();
    CMissionBenchMission::STimes times;
    for (auto _ : state)
        mission.RunFrame(times);
    const double fPerObject = static_cast<double>(state.iterations()) * (iObjects > 0 ? iObjects : 1);
    state.counters["objects"] = iObjects;
    state.counters["update"] = times.m_fUpdate / fPerObject;
    state.counters["callbacks"] = times.m_fCallbacks / fPerObject;
    state.counters["record"] = times.m_fRecord / fPerObject;
    state.counters["frame"] = (times.m_fUpdate + times.m_fCallbacks + times.m_fRecord) / fPerObject;
}
} // namespace

// Every size runs the same 300 frames (15 s) of the mission after its first ones, five times;
// the sizes' runs are interleaved at random (unless the command line says otherwise), so that a
// change of the machine's load falls on every size alike, and the medians are compared.
BENCHMARK(MissionFrames)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("copies")
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    std::vector<char*> vArguments(argv, argv + argc);
    char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    vArguments.insert(vArguments.begin() + (argc > 0 ? 1 : 0), szInterleave);
    int iCount = static_cast<int>(vArguments.size());
    benchmark::Initialize(&iCount, vArguments.data());
    if (benchmark::ReportUnrecognizedArguments(iCount, vArguments.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
