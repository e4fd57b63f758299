// Finding a mission's objects by name, as scripts do many times a frame: through the mission's
// object access (its table of names) against a linear scan of the same collection comparing
// names. In a mission of 500 way points the table should find each at least 5 times faster than
// the scan: compare the "per lookup" counters of the two benchmarks of one run. Each benchmark
// holds what it found for each name against what the other way finds (after its runs, untimed):
// the program fails when they differ.
#include "Bench/BenchAnswers.h"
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

    // The way point of that name through the mission's object access.
    CWayPoint* FindByAccess(const char* szName) { return static_cast<IObjectAccess&>(m_Mission).GetWayPoint(szName); }

    // The first way point of that name in the collection, scanned.
    static CWayPoint* FindByScan(const CObjectColection<CWayPoint>& points, const char* szName)
    {
        for (int i = 0; i < points.GetCount(); ++i)
        {
            const OrvexString* pName = points.GetAt(i)->GetName();
            if (pName && std::strcmp(pName->GetBuffer(), szName) == 0)
                return points.GetAt(i);
        }
        return nullptr;
    }

    // Which way point (its number, or "none") that is.
    std::string Describe(const CWayPoint* pPoint) const
    {
        for (size_t i = 0; i < m_vPoints.size(); ++i)
            if (m_vPoints[i].get() == pPoint)
                return "way point " + std::to_string(i);
        return pPoint ? "an unknown way point" : "none";
    }

    // Fails the benchmark when what it found for a name (vFound, by the names' order) is not what
    // the object access and the scan both find, or those two differ.
    void Check(benchmark::State& state, const char* szBenchmark, const std::vector<CWayPoint*>& vFound)
    {
        for (size_t i = 0; i < m_vNames.size(); ++i)
        {
            const char* szName = m_vNames[i].c_str();
            CWayPoint* pByAccess = FindByAccess(szName);
            CWayPoint* pByScan = FindByScan(*static_cast<IObjectAccess&>(m_Mission).GetWayPoints(), szName);
            if (pByAccess != pByScan || vFound[i] != pByAccess)
            {
                FailBenchmark(state, szBenchmark,
                              std::string("for ") + szName + " the benchmark found " + Describe(vFound[i]) +
                                  ", the object access finds " + Describe(pByAccess) + " and the scan " + Describe(pByScan));
                return;
            }
        }
    }

    std::vector<std::unique_ptr<CWayPoint>> m_vPoints;
    CVorennaMission m_Mission{"Bench.vscene", 1};
    std::vector<std::string> m_vNames;
};

void FindByObjectAccess(benchmark::State& state)
{
    SObjectLookupBenchMission mission;
    IObjectAccess& objects = mission.m_Mission;
    std::vector<CWayPoint*> vFound(mission.m_vNames.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < mission.m_vNames.size(); ++i)
            vFound[i] = objects.GetWayPoint(mission.m_vNames[i].c_str());
        benchmark::ClobberMemory();
    }
    state.counters["per lookup"] = benchmark::Counter(static_cast<double>(mission.m_vNames.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    mission.Check(state, "FindByObjectAccess", vFound);
}
BENCHMARK(FindByObjectAccess);

void FindByLinearScan(benchmark::State& state)
{
    SObjectLookupBenchMission mission;
    const CObjectColection<CWayPoint>* pPoints = static_cast<IObjectAccess&>(mission.m_Mission).GetWayPoints();
    std::vector<CWayPoint*> vFound(mission.m_vNames.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < mission.m_vNames.size(); ++i)
            vFound[i] = SObjectLookupBenchMission::FindByScan(*pPoints, mission.m_vNames[i].c_str());
        benchmark::ClobberMemory();
    }
    state.counters["per lookup"] = benchmark::Counter(static_cast<double>(mission.m_vNames.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    mission.Check(state, "FindByLinearScan", vFound);
}
BENCHMARK(FindByLinearScan);
} // namespace

SKARROW_BENCHMARK_MAIN()
