// Loading the game data from the game-data file the build writes (run/GlobalData_WIN32.bin)
// against reading the same configuration from its XML sources (Data/XML) with the game's own
// loaders, as the data builder does. Each iteration times both into fresh records inside one
// run and reports the ratio xml/file (how many times faster the file is), so the figure
// compares across machines; absolute times are noise. Both are read through the data roots,
// as the program reads them. After each iteration (untimed) the two records are held against
// each other through the file's encoding of each: the program fails when they differ.
#include "Bench/BenchAnswers.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// What differs between the records read from the file and from the XML sources, by the bytes
// of the game-data file each would be written as; empty when they are the same.
std::string GameDataDifference(const CGlobalData& fromFile, const CGlobalData& fromXml)
{
    std::vector<uint8_t> vFile, vXml;
    if (!GameDataSources::Encode(fromFile, vFile))
        return "the records read from the file cannot be encoded";
    if (!GameDataSources::Encode(fromXml, vXml))
        return "the records read from the XML sources cannot be encoded";
    size_t uAt = 0;
    while (uAt < vFile.size() && uAt < vXml.size() && vFile[uAt] == vXml[uAt])
        ++uAt;
    if (uAt == vFile.size() && uAt == vXml.size())
        return std::string();
    return "the records read from the file (" + std::to_string(vFile.size()) + " bytes encoded) and from the XML sources (" +
           std::to_string(vXml.size()) + " bytes) differ from byte " + std::to_string(uAt) + " on";
}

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
        FailBenchmark(state, "FileAgainstXml", "the data roots cannot be mounted");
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
            FailBenchmark(state, "FileAgainstXml", bFile ? "the XML sources cannot be read" : "the built game-data file cannot be read");
            break;
        }
        const std::string sDifference = GameDataDifference(*pFromFile, *pFromXml);
        if (!sDifference.empty())
        {
            FailBenchmark(state, "FileAgainstXml", sDifference);
            break;
        }
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["file_ms"] = fIterations > 0 ? 1000.0 * fFile / fIterations : 0.0;
    state.counters["xml_ms"] = fIterations > 0 ? 1000.0 * fXml / fIterations : 0.0;
    state.counters["xml/file"] = fFile > 0.0 ? fXml / fFile : 0.0;
}
} // namespace

BENCHMARK(FileAgainstXml)->Unit(benchmark::kMillisecond);

SKARROW_BENCHMARK_MAIN()
