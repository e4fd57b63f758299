// Loading the game data from the game-data file the build writes (run/GlobalData_WIN32.bin)
// against reading the same configuration from its XML sources (Data/XML) with the game's own
// loaders, as the data builder does. Each iteration times both into fresh records inside one
// run and reports the ratio xml/file (how many times faster the file is), so the figure
// compares across machines; absolute times are noise. Both are read through the data roots,
// as the program reads them.
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

bool MountRoots()
{
    static const bool s_bMounted = [] {
        // The sample sources' own remarks (a value held in range, ...) are not the point here.
        OrvexSetReportSink([](const char*, const char*, int, const char*) {});
        // The built file's folder, then the sources'.
        return CDataFile::AddDataRoot(SKARROW_BINARY_DIR "/run") && CDataFile::AddDataRoot(SKARROW_SOURCE_DIR "/Data");
    }();
    return s_bMounted;
}

void FileAgainstXml(benchmark::State& state)
{
    if (!MountRoots())
    {
        state.SkipWithError("the data roots cannot be mounted");
        return;
    }
    double fFile = 0.0, fXml = 0.0;
    for (auto _ : state)
    {
        std::unique_ptr<CGlobalData> pFromFile(new CGlobalData);
        Clock::time_point start = Clock::now();
        const bool bFile = pFromFile->LoadFromBinaryFile(0);
        fFile += Seconds(Clock::now() - start);

        std::unique_ptr<CGlobalData> pFromXml(new CGlobalData);
        start = Clock::now();
        CSourceDiagnostics diagnostics;
        const bool bXml = GameDataSources::Read(*pFromXml, diagnostics);
        fXml += Seconds(Clock::now() - start);

        if (!bFile || !bXml)
        {
            state.SkipWithError(bFile ? "the XML sources cannot be read" : "the built game-data file cannot be read");
            return;
        }
        benchmark::DoNotOptimize(pFromFile.get());
        benchmark::DoNotOptimize(pFromXml.get());
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["file_ms"] = fIterations > 0 ? 1000.0 * fFile / fIterations : 0.0;
    state.counters["xml_ms"] = fIterations > 0 ? 1000.0 * fXml / fIterations : 0.0;
    state.counters["xml/file"] = fFile > 0.0 ? fXml / fFile : 0.0;
}
} // namespace

BENCHMARK(FileAgainstXml)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
