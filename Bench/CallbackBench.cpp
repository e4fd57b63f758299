// Firing a per-frame engine callback over many handlers, as the frame does with one handler
// per engine-layer entity. A fire must cost the same per handler however many there are: the
// "per handler" counter (seconds per handler and fire) of the 10,000-handler run should stay
// within 1.5 times that of the 1,000-handler run. Handlers spread over a few sorting keys and
// scattered in memory, as entities are.
#include "Platform/Vision/VisCallback.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Does what an entity's handler does at the least: looks at the data and touches itself.
class CCountingHandler : public IVisCallbackHandler_cl
{
public:
    explicit CCountingHandler(int iKey) : m_iKey(iKey) {}
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override { m_uCalls += pData ? 1u : 2u; }
    int GetCallbackSortingKey(VisCallback_cl*) override { return m_iKey; }
    unsigned int m_uCalls = 0;

private:
    int m_iKey;
};

constexpr int SORTING_KEYS = 4;

void FireCallback(benchmark::State& state)
{
    const int iHandlers = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CCountingHandler>> handlers;
    for (int i = 0; i < iHandlers; ++i)
        handlers.push_back(std::make_unique<CCountingHandler>(i % SORTING_KEYS));
    // Registered in a shuffled order, so that the list does not follow the allocation order.
    std::vector<CCountingHandler*> order;
    for (const std::unique_ptr<CCountingHandler>& spHandler : handlers)
        order.push_back(spHandler.get());
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    VisCallback_cl callback;
    for (CCountingHandler* pHandler : order)
        callback.RegisterCallback(pHandler);

    for (auto _ : state)
        callback.TriggerCallbacks();

    state.counters["per handler"] = benchmark::Counter(static_cast<double>(iHandlers),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    unsigned int uCalls = 0;
    for (const std::unique_ptr<CCountingHandler>& spHandler : handlers)
        uCalls += spHandler->m_uCalls;
    benchmark::DoNotOptimize(uCalls);
}
BENCHMARK(FireCallback)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same fire while one handler per fire deregisters itself and registers again, the
// change a handler may make during a fire.
class CReRegisteringHandler : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        VisCallback_cl* pCallback = pData->m_pSender;
        pCallback->DeregisterCallback(this);
        pCallback->RegisterCallback(this);
    }
};

void FireCallbackWithAChangeDuringTheFire(benchmark::State& state)
{
    const int iHandlers = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CCountingHandler>> handlers;
    VisCallback_cl callback;
    CReRegisteringHandler changer;
    callback.RegisterCallback(&changer);
    for (int i = 0; i < iHandlers; ++i)
    {
        handlers.push_back(std::make_unique<CCountingHandler>(i % SORTING_KEYS));
        callback.RegisterCallback(handlers.back().get());
    }
    for (auto _ : state)
        callback.TriggerCallbacks();
    state.counters["per handler"] = benchmark::Counter(static_cast<double>(iHandlers),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(FireCallbackWithAChangeDuringTheFire)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
