// Finding a mission's objects by name, as scripts do many times a frame: through the mission's
// object access (its table of names) against a linear scan of the same collection comparing
// names. In a mission of 500 way points the table should find each at least 5 times faster than
// the scan: compare the "per lookup" counters of the two benchmarks of one run.
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/Mission/VorennaMission.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int OBJECT_LOOKUP_BENCH_OBJECTS = 500;

// A mission whose way points are named "WayPoint_<n>", and the names in a scrambled order.
struct SObjectLookupBenchMission
{
    SObjectLookupBenchMission()
    {
        for (int i = 0; i < OBJECT_LOOKUP_BENCH_OBJECTS; ++i)
        {
            m_vPoints.push_back(std::make_unique<CWayPoint>());
            m_vPoints.back()->GetDesc().MakeName() = ("WayPoint_" + std::to_string(i)).c_str();
            m_Mission.AddWayPoint(m_vPoints.back().get());
        }
        for (int i = 0; i < OBJECT_LOOKUP_BENCH_OBJECTS; ++i)
            m_vNames.push_back("WayPoint_" + std::to_string((i * 337) % OBJECT_LOOKUP_BENCH_OBJECTS));
    }

    std::vector<std::unique_ptr<CWayPoint>> m_vPoints;
    CVorennaMission m_Mission{"Bench.vscene", 1};
    std::vector<std::string> m_vNames;
};

void FindByObjectAccess(benchmark::State& state)
{
    SObjectLookupBenchMission mission;
    IObjectAccess& objects = mission.m_Mission;
    for (auto _ : state)
        for (const std::string& sName : mission.m_vNames)
            benchmark::DoNotOptimize(objects.GetWayPoint(sName.c_str()));
    state.counters["per lookup"] = benchmark::Counter(static_cast<double>(mission.m_vNames.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(FindByObjectAccess);

void FindByLinearScan(benchmark::State& state)
{
    SObjectLookupBenchMission mission;
    const CObjectColection<CWayPoint>* pPoints = static_cast<IObjectAccess&>(mission.m_Mission).GetWayPoints();
    for (auto _ : state)
        for (const std::string& sName : mission.m_vNames)
        {
            CWayPoint* pFound = nullptr;
            for (int i = 0; i < pPoints->GetCount() && !pFound; ++i)
            {
                const OrvexString* pName = pPoints->GetAt(i)->GetName();
                if (pName && std::strcmp(pName->GetBuffer(), sName.c_str()) == 0)
                    pFound = pPoints->GetAt(i);
            }
            benchmark::DoNotOptimize(pFound);
        }
    state.counters["per lookup"] = benchmark::Counter(static_cast<double>(mission.m_vNames.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(FindByLinearScan);
} // namespace

BENCHMARK_MAIN();
