// Frames of the sample mission as its objects multiply (MissionBench.h): the scene the build
// writes from Data/Scenes/Britain_MS_00.xml, and the same with each vehicle, ship, balloon,
// building, plane and flak zone copied 9 and 99 more times across the map, the copies in their
// originals' groups, planes as AI planes. A mission keeps at most 503 planes: at 100 copies the
// planes stop there (503 of the 1,000 asked for); every other kind is there 100 times. Each
// iteration is one frame at 1/60 s.
//
// Counters (per interactive object per frame): update (the mission's update and the engine's
// phases but the entity-sync callbacks), callbacks (the entity-sync callbacks of the update
// phases, the mission's drawing and the engine entities' sync; cb_sync, cb_view and cb_engine
// those three), record (the drawing into the
// record and the present) and frame (the three); record_allocs, the allocations of the drawing
// into the record and the present per frame; objects, the mission's interactive objects;
// planes, ai_pilots and ordered, the planes flying, those of them an AI pilot flies, and those
// pilots flying one of the script's orders (counted after the run's first frames). Goal: each
// time (its median over the runs) at 100 copies within 1.5 times its value at 1, compared
// inside one run. The first frames of a mission (its start, the first touches of every entity)
// are not timed.
//
// Copies of planes the script orders by name (the player's flight, the airfield's traffic, the
// raid's lead fighter) fly the patrol they start with; copies of the groups the script orders
// (Hunters, Stukas) fly those orders; the Bombers' order comes 8 s into the mission, after the
// frames timed here.
#include "Bench/CountedAllocations.h"
#include "Bench/MissionBench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
const std::set<std::string> MISSION_FRAME_KINDS = {"GroundVehicle", "Ship", "AirVehicle", "Building", "Plane", "FlakZone"};

bool WriteMissionFrameScenes(std::string& sError)
{
    for (int iCopies : {10, 100})
    {
        MissionBench::SScale scale;
        scale.m_Kinds = MISSION_FRAME_KINDS;
        scale.m_iCopies = iCopies;
        if (!MissionBench::WriteScaledScene(scale, MissionBench::SceneFolder("x" + std::to_string(iCopies)), sError))
            return false;
    }
    return true;
}

void MissionFrames(benchmark::State& state)
{
    std::string sError;
    if (!MissionBench::StartEngine(WriteMissionFrameScenes, sError))
    {
        FailBenchmark(state, "MissionFrames", sError);
        return;
    }
    MissionBench::CMission::s_pAllocations = [] { return BenchAllocations().load(); };
    const int iCopies = static_cast<int>(state.range(0));
    MissionBench::CMission mission(iCopies > 1 ? "x" + std::to_string(iCopies) : std::string());
    const int iObjects = mission.CountObjects();
    const MissionBench::CMission::SPlanes planes = mission.CountPlanes();
    MissionBench::CMission::STimes times;
    for (auto _ : state)
        mission.RunFrame(times);
    const double fFrames = static_cast<double>(state.iterations());
    const double fPerObject = fFrames * (iObjects > 0 ? iObjects : 1);
    state.counters["objects"] = iObjects;
    state.counters["planes"] = planes.m_iPlanes;
    state.counters["ai_pilots"] = planes.m_iAIPilots;
    state.counters["ordered"] = planes.m_iOrdered;
    state.counters["update"] = times.m_fUpdate / fPerObject;
    state.counters["callbacks"] = times.m_fCallbacks / fPerObject;
    state.counters["cb_sync"] = times.m_fSync / fPerObject;
    state.counters["cb_view"] = times.m_fView / fPerObject;
    state.counters["cb_engine"] = times.m_fEngineSync / fPerObject;
    state.counters["record"] = times.m_fRecord / fPerObject;
    state.counters["frame"] = (times.m_fUpdate + times.m_fCallbacks + times.m_fRecord) / fPerObject;
    state.counters["record_allocs"] = static_cast<double>(times.m_llRecordAllocations) / fFrames;
}
} // namespace

// Every size runs the same 300 frames (5 s) of the mission after its first ones, five times;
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

int main(int argc, char** argv) { return MissionBench::RunInterleaved(argc, argv); }
