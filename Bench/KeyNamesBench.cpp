// Replacing the control markers of a text ("%%KeyBoost%%" becomes "[Space]"), as every text
// shown with a key's name is. The cost must follow the text's length whatever its count of
// markers: the "per marker" counter (seconds per marker) of the 1,000,000-marker text should stay
// within 1.5 times that of the 10,000-marker one (replacing in place was quadratic: a text of a
// megabyte of markers took a minute).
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
    for (auto _ : state)
    {
        std::u16string sCopy = sText;
        LocalisationPacks::ReplaceKeyNamesInText(sCopy, aBindings, KeyNamesBenchText);
        benchmark::DoNotOptimize(sCopy.data());
    }
    state.counters["per marker"] = benchmark::Counter(static_cast<double>(iMarkers),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(ReplaceMarkers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
