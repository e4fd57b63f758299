// The planes' own cost in a mission (beside PlaneUpdateBench, which flies planes outside one,
// without physics, entity sync or orders): the sample mission (MissionBench.h) with 10, 32 and
// 100 AI planes, all flying the script's orders. The sample's nine AI planes are each ordered by
// the script; the planes added are copies of those of the groups the script orders at the
// mission's start (the hunting Me 109s and the Stuka), in their groups, spread over the map.
// Each iteration is one frame at 1/60 s, as the game runs it.
//
// Counters: planes_share, the planes' update (the walk of the mission's list of planes) per
// frame as a share of a 60 Hz frame (goal: under 0.05 at 32 planes, on one core); us/plane, that
// update per plane in microseconds (goal: about the same at 10, 32 and 100: the cost grows
// linearly); frame_share, the whole frame (update, entity sync, drawing into the record) as a
// share of a 60 Hz frame; ai_pilots and ordered, the AI planes and those flying one of the
// script's orders (counted after the run's first frames; all of them, or the mission is not
// what it claims to be).
#include "Bench/MissionBench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
const int MISSION_PLANES_SIZES[] = {10, 32, 100};

std::string MissionPlanesFolder(int iAIPlanes) { return "planes" + std::to_string(iAIPlanes); }

bool WriteMissionPlanesScenes(std::string& sError)
{
    for (int iAIPlanes : MISSION_PLANES_SIZES)
    {
        MissionBench::SScale scale;
        scale.m_Kinds = {"Plane"};
        scale.m_PlaneGroups = {"Hunters", "Stukas"};
        scale.m_iCopies = iAIPlanes;
        scale.m_iMaxPlanes = iAIPlanes + 1; // and the player's
        if (!MissionBench::WriteScaledScene(scale, MissionBench::SceneFolder(MissionPlanesFolder(iAIPlanes)), sError))
            return false;
    }
    return true;
}

void PlaneUpdateInMission(benchmark::State& state)
{
    std::string sError;
    if (!MissionBench::StartEngine(WriteMissionPlanesScenes, sError))
    {
        FailBenchmark(state, "PlaneUpdateInMission", sError);
        return;
    }
    const int iAIPlanes = static_cast<int>(state.range(0));
    MissionBench::CMission mission(MissionPlanesFolder(iAIPlanes));
    const MissionBench::CMission::SPlanes planes = mission.CountPlanes();
    MissionBench::CMission::STimes times;
    for (auto _ : state)
        mission.RunFrame(times);
    const double fFrames = static_cast<double>(state.iterations());
    const double fPlanes = times.m_fPlanes / fFrames;
    state.counters["planes_share"] = fPlanes / static_cast<double>(MissionBench::FRAME);
    state.counters["us/plane"] = 1e6 * fPlanes / (planes.m_iPlanes > 0 ? planes.m_iPlanes : 1);
    state.counters["frame_share"] =
        (times.m_fUpdate + times.m_fCallbacks + times.m_fRecord) / fFrames / static_cast<double>(MissionBench::FRAME);
    state.counters["ai_pilots"] = planes.m_iAIPilots;
    state.counters["ordered"] = planes.m_iOrdered;
    if (planes.m_iAIPilots != iAIPlanes)
        FailBenchmark(state, "PlaneUpdateInMission", "the mission does not fly the AI planes asked for");
}
} // namespace

// 300 frames (5 s) of the mission after its first ones, five times per size, the sizes' runs
// interleaved at random.
BENCHMARK(PlaneUpdateInMission)
    ->Arg(10)
    ->Arg(32)
    ->Arg(100)
    ->ArgName("ai_planes")
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return MissionBench::RunInterleaved(argc, argv); }
