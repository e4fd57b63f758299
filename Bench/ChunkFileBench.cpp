// Chunk files (models, scene files) read with many chunks their reader does not know: the
// split walks the chunk headers once, so the time per chunk stays the same from a thousand
// chunks to the millions a file at the size limit can hold. Google Benchmark fits the
// complexity over the chunk counts (expected: O(N)).
#include "Platform/Vision/Resources/VisModelFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// A model file of one box chunk followed by iChunks empty chunks of a hundred unknown ids.
std::vector<uint8_t> ModelWithUnknownChunks(int64_t iChunks)
{
    VisModelData_t model;
    model.m_bHasBoundingBox = true;
    std::vector<uint8_t> bytes = VisModelFile::Write(model);
    bytes.reserve(bytes.size() + static_cast<size_t>(iChunks) * 8);
    for (int64_t i = 0; i < iChunks; ++i)
    {
        const uint8_t abChunk[8] = {'N', 'X', static_cast<uint8_t>('0' + i % 10), static_cast<uint8_t>('0' + i / 10 % 10),
                                    0, 0, 0, 0};
        bytes.insert(bytes.end(), abChunk, abChunk + 8);
    }
    return bytes;
}

void ModelWithManyChunks(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ModelWithUnknownChunks(state.range(0));
    VisModelData_t model;
    std::string sError;
    for (auto _ : state)
    {
        const bool bRead = VisModelFile::Parse(bytes.data(), bytes.size(), model, sError);
        benchmark::DoNotOptimize(bRead);
    }
    state.SetComplexityN(state.range(0));
    state.counters["chunks/s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ModelWithManyChunks)->RangeMultiplier(8)->Range(1 << 10, 1 << 21)->Complexity(benchmark::oN);
} // namespace

BENCHMARK_MAIN();
