// The answers of a benchmark's sides held against each other: a benchmark that finds them
// different (or cannot set up what it measures) stops with the reason on its line of the
// report, and the program ends in failure once the other benchmarks have run, the reasons
// repeated at the end. A program that uses it ends with SKARROW_BENCHMARK_MAIN().
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

// The reasons of the benchmarks that failed, in the order they failed.
inline std::vector<std::string>& BenchFailures()
{
    static std::vector<std::string> s_vFailures;
    return s_vFailures;
}

// Stops the benchmark: sBenchmark names it, sReason says what differs. The caller leaves the
// benchmark after it (its loop over the state ends).
inline void FailBenchmark(benchmark::State& state, const std::string& sBenchmark, const std::string& sReason)
{
    BenchFailures().push_back(sBenchmark + ": " + sReason);
    state.SkipWithError(sReason.c_str());
}

// Runs the benchmarks the command line selects; 1 when an argument is not known or a benchmark
// failed (each failure then printed to the error stream), 0 otherwise.
inline int RunBenchmarks(int iCount, char** pArguments)
{
    benchmark::Initialize(&iCount, pArguments);
    if (benchmark::ReportUnrecognizedArguments(iCount, pArguments))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& sFailure : BenchFailures())
        std::fprintf(stderr, "benchmark failed: %s\n", sFailure.c_str());
    return BenchFailures().empty() ? 0 : 1;
}

#define SKARROW_BENCHMARK_MAIN()                                                                                       \
    int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
