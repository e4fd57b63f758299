// Replacing the control markers of a text ("%%KeyBoost%%" becomes "[Space]"), as every text
// shown with a key's name is. The cost must follow the text's length whatever its count of
// markers: the "per marker" counter (seconds per marker) of the 1,000,000-marker text should stay
// within 1.5 times that of the 10,000-marker one (replacing pair by pair was quadratic: a text of
// a megabyte of markers took a minute). Only the replacement is timed: each iteration's fresh
// copy of the text is made outside the timing, into the same buffer every time, so that neither
// the copy nor the first touch of a new buffer's pages counts.
#include "Game/GlobalData/LocalisationPacks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace
{
const char16_t* KeyNamesBenchText(const char* szKey)
{
    return std::string(szKey) == "VGLK_SPACE" ? u"Space" : nullptr;
}

void ReplaceMarkers(benchmark::State& state)
{
    const int64_t iMarkers = state.range(0);
    std::u16string sText;
    for (int64_t i = 0; i < iMarkers; ++i)
        sText += u"Press %%KeyBoost%% ";
    uint8_t aBindings[LocalisationPacks::ACTIONS_COUNT] = {};
    for (uint8_t& uKey : aBindings)
        uKey = 32; // the space bar
    // The copy's buffer is made and touched once, before the timing.
    std::u16string sCopy = sText;
    const std::u16string sExpected = [&] {
        std::u16string sResult;
        for (int64_t i = 0; i < iMarkers; ++i)
            sResult += u"Press [Space] ";
        return sResult;
    }();
    for (auto _ : state)
    {
        state.PauseTiming();
        sCopy.assign(sText);
        state.ResumeTiming();
        LocalisationPacks::ReplaceKeyNamesInText(sCopy, aBindings, KeyNamesBenchText);
        benchmark::DoNotOptimize(sCopy.data());
    }
    if (sCopy != sExpected)
        state.SkipWithError("the replaced text is not the one expected");
    state.counters["per marker"] = benchmark::Counter(static_cast<double>(iMarkers),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ReplaceMarkers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
