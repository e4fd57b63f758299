// OrvexHashTable against std::unordered_map on the same keys. Each benchmark times both
// containers on the same work inside one run and reports the ratio orvex/std (below 1: the
// engine table is faster), so the numbers compare across machines; absolute times are noise.
// The tables are made before the timing starts: what is timed is their work, not the
// allocation of their memory.
//
// Arguments: entry count, and the engine table's fill in percent of its buckets (owners size
// their tables well above their entries; the high fills show what happens when they do not).
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

int BucketsFor(int iEntries, int iFillPercent) { return iEntries * 100 / iFillPercent + 1; }

// Names like those the game keys its tables with.
std::vector<std::string> MakeNames(int iCount, const char* szPrefix)
{
    std::vector<std::string> vNames;
    vNames.reserve(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
        vNames.push_back(std::string(szPrefix) + std::to_string(i * 7919));
    return vNames;
}

void ReportRatio(benchmark::State& state, double fOrvexSeconds, double fStdSeconds)
{
    state.counters["orvex/std"] = fStdSeconds > 0.0 ? fOrvexSeconds / fStdSeconds : 0.0;
}

// Insert every name into an empty table, keys built from the texts. Both tables are made once
// and emptied between the timed fills (untimed), so that the fills time the tables and not the
// allocator's first touch of their memory.
void StringInsert(benchmark::State& state)
{
    const int iEntries = static_cast<int>(state.range(0));
    const int iBuckets = BucketsFor(iEntries, static_cast<int>(state.range(1)));
    const std::vector<std::string> vNames = MakeNames(iEntries, "STR_OBJECT_");
    std::vector<int> vValues(static_cast<size_t>(iEntries));
    OrvexHashTable<int, CStringHashtableKey> table(iBuckets);
    std::unordered_map<std::string, int*> map;
    map.reserve(static_cast<size_t>(iEntries));
    // Both fills, timed apart; the tables are emptied first.
    auto Fill = [&](double& fOrvexFill, double& fStdFill) {
        table.Clear();
        map.clear();
        Clock::time_point start = Clock::now();
        for (int i = 0; i < iEntries; ++i)
            table.Insert(&vValues[static_cast<size_t>(i)], CStringHashtableKey(vNames[static_cast<size_t>(i)].c_str()));
        benchmark::DoNotOptimize(table.GetCount());
        fOrvexFill += Seconds(Clock::now() - start);
        start = Clock::now();
        for (int i = 0; i < iEntries; ++i)
            map.emplace(vNames[static_cast<size_t>(i)], &vValues[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(map.size());
        fStdFill += Seconds(Clock::now() - start);
    };
    // The first fill only brings the tables' memory in.
    double fOrvex = 0.0, fStd = 0.0;
    Fill(fOrvex, fStd);
    fOrvex = fStd = 0.0;
    for (auto _ : state)
        Fill(fOrvex, fStd);
    ReportRatio(state, fOrvex, fStd);
}

// Look every name up by its text (the key is hashed per lookup in both), plus as many misses.
// bView: through a key view, which copies nothing, instead of a key built from the text.
void StringFindWith(benchmark::State& state, bool bView)
{
    const int iEntries = static_cast<int>(state.range(0));
    const int iBuckets = BucketsFor(iEntries, static_cast<int>(state.range(1)));
    const std::vector<std::string> vNames = MakeNames(iEntries, "STR_OBJECT_");
    const std::vector<std::string> vMisses = MakeNames(iEntries, "STR_MISSING_");
    std::vector<int> vValues(static_cast<size_t>(iEntries));

    OrvexHashTable<int, CStringHashtableKey> table(iBuckets);
    std::unordered_map<std::string, int*> map;
    map.reserve(static_cast<size_t>(iEntries));
    for (int i = 0; i < iEntries; ++i)
    {
        table.Insert(&vValues[static_cast<size_t>(i)], CStringHashtableKey(vNames[static_cast<size_t>(i)].c_str()));
        map.emplace(vNames[static_cast<size_t>(i)], &vValues[static_cast<size_t>(i)]);
    }

    double fOrvex = 0.0, fStd = 0.0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        for (const std::vector<std::string>* pKeys : {&vNames, &vMisses})
            for (const std::string& sName : *pKeys)
            {
                if (bView)
                    benchmark::DoNotOptimize(table.FindByView(CStringHashtableKeyView(sName.c_str())));
                else
                    benchmark::DoNotOptimize(table.Find(CStringHashtableKey(sName.c_str())));
            }
        fOrvex += Seconds(Clock::now() - start);

        start = Clock::now();
        for (const std::vector<std::string>* pKeys : {&vNames, &vMisses})
            for (const std::string& sName : *pKeys)
                benchmark::DoNotOptimize(map.find(sName));
        fStd += Seconds(Clock::now() - start);
    }
    ReportRatio(state, fOrvex, fStd);
}

void StringFind(benchmark::State& state) { StringFindWith(state, false); }
void StringFindByView(benchmark::State& state) { StringFindWith(state, true); }

// Integer keys: insert all, then find all and as many misses. The tables are made once and
// emptied between the timed runs (untimed), as for the text keys.
void IntInsertFind(benchmark::State& state)
{
    const int iEntries = static_cast<int>(state.range(0));
    const int iBuckets = BucketsFor(iEntries, static_cast<int>(state.range(1)));
    std::vector<int> vValues(static_cast<size_t>(iEntries));
    // Spread keys, as object identities are.
    std::vector<int32_t> vKeys;
    for (int i = 0; i < 2 * iEntries; ++i)
        vKeys.push_back(static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u));

    OrvexHashTable<int, CIntHashTableKey> table(iBuckets);
    std::unordered_map<int32_t, int*> map;
    map.reserve(static_cast<size_t>(iEntries));
    // Both runs, timed apart; the tables are emptied first.
    auto Run = [&](double& fOrvexRun, double& fStdRun) {
        table.Clear();
        map.clear();
        Clock::time_point start = Clock::now();
        for (int i = 0; i < iEntries; ++i)
            table.Insert(&vValues[static_cast<size_t>(i)], CIntHashTableKey(vKeys[static_cast<size_t>(i)]));
        for (int32_t iKey : vKeys)
            benchmark::DoNotOptimize(table.Find(CIntHashTableKey(iKey)));
        fOrvexRun += Seconds(Clock::now() - start);
        start = Clock::now();
        for (int i = 0; i < iEntries; ++i)
            map.emplace(vKeys[static_cast<size_t>(i)], &vValues[static_cast<size_t>(i)]);
        for (int32_t iKey : vKeys)
            benchmark::DoNotOptimize(map.find(iKey));
        fStdRun += Seconds(Clock::now() - start);
    };
    // The first run only brings the tables' memory in.
    double fOrvex = 0.0, fStd = 0.0;
    Run(fOrvex, fStd);
    fOrvex = fStd = 0.0;
    for (auto _ : state)
        Run(fOrvex, fStd);
    ReportRatio(state, fOrvex, fStd);
}

void FillArguments(benchmark::internal::Benchmark* pBenchmark)
{
    for (int iEntries : {100, 5000})
        for (int iFill : {25, 50, 90})
            pBenchmark->Args({iEntries, iFill});
    pBenchmark->ArgNames({"entries", "fill%"});
}
} // namespace

BENCHMARK(StringInsert)->Apply(FillArguments);
BENCHMARK(StringFind)->Apply(FillArguments);
BENCHMARK(StringFindByView)->Apply(FillArguments);
BENCHMARK(IntInsertFind)->Apply(FillArguments);

BENCHMARK_MAIN();
