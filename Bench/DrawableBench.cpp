// 2D drawables on an engine object over the headless stand-ins, as the game makes and drops
// them every frame (markers, read-outs, menus).
//
// SpritesMadeAndDestroyed/N: N sprites of seven priorities made (each registers with the 2D
// renderer's list of its screen) and destroyed oldest first, and in the same iteration the same
// for 500 sprites; reports the cost per sprite at N over the cost per sprite at 500 (1: the
// cost of a registration does not grow with the count; N / 500: it grows linearly).
//
// DrawablesHiddenAndShown/N: N sprites made once; each iteration hides every one (out of the
// renderer's list) and shows it again (back in), oldest first, and the same for 500 sprites;
// reports the registration cost per sprite at N over the cost at 500. Unlike making sprites, it
// allocates nothing, so it times the lists alone.
//
// Both grow at 100x for a reason outside the lists: 50,000 sprites are over 50 MB, so each one
// touched comes from memory, where 500 stay in the processor's caches. The two "Among" cases take
// that away and keep the count: 500 sprites made and destroyed (or hidden and shown) while N
// others stand in the renderer's list, against the same 500 while the N are hidden (out of the
// list), in the same iteration; the per-sprite ratio is what N registered drawables add to a
// registration (1: nothing).
//
// SpriteFrames/N: frames of N sprites drawn by the 2D renderer into the 3D engine's frame record
// and presented, more frames than the record's history keeps; reports what the record holds
// (MB, the growth of the heap in use over the frames) and the draws it dropped per frame.
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/StandardScreensDescriptor.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/ConfigXml.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <malloc.h>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

constexpr int kBaseSprites = 500;

// An engine object over a headless window of 1280 x 720, in a folder of its own holding a
// Config.xml, made once for the process.
bool MakeEngine()
{
    static const bool s_bMade = [] {
        OrvexSetReportSink([](const char*, const char*, int, const char*) {});
        static TestSupport::CTemporaryFolder s_Folder("drawable-bench");
        TestSupport::WriteConfigXml(s_Folder.Path());
        std::error_code error;
        std::filesystem::current_path(s_Folder.Path(), error);
        VisionTestAccess::ResetEngine();
        VVideoConfig config;
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        VisHeadlessWindow::Open(config, 0);
        CStandardScreensDescriptor descriptor;
        CreateOrvexEngine(descriptor);
        return GetOrvexEngine() != nullptr && GetOrvexEngine()->GetRenderManager() != nullptr;
    }();
    return s_bMade;
}

// Makes and destroys iCount sprites; the seconds it took.
double MakeAndDestroy(int iCount, std::vector<std::unique_ptr<CSprite2D>>& vSprites)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < iCount; ++i)
    {
        vSprites.emplace_back(new CSprite2D);
        vSprites.back()->SetPriority(i % 7);
    }
    vSprites.clear();
    return Seconds(Clock::now() - start);
}

void SpritesMadeAndDestroyed(benchmark::State& state)
{
    if (!MakeEngine())
    {
        state.SkipWithError("the engine object cannot be made");
        return;
    }
    const int iCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CSprite2D>> vSprites;
    vSprites.reserve(static_cast<size_t>(iCount));
    // Once untimed: the first time the process holds iCount sprites, its heap grows and every
    // new page faults on first touch (about a second for 50,000 sprites on a loaded machine);
    // that is the system's, once per process, not a registration's.
    MakeAndDestroy(kBaseSprites, vSprites);
    MakeAndDestroy(iCount, vSprites);
    double fBase = 0.0, fLoad = 0.0;
    for (auto _ : state)
    {
        // The first 500 after the load pay for the load's frees the heap put off (it merges
        // small free blocks at the next large request): untimed, they leave the base its own.
        MakeAndDestroy(kBaseSprites, vSprites);
        fBase += MakeAndDestroy(kBaseSprites, vSprites);
        fLoad += MakeAndDestroy(iCount, vSprites);
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["ns/sprite"] = fIterations > 0 ? 1e9 * fLoad / (fIterations * iCount) : 0.0;
    state.counters["per-sprite/at500"] = fBase > 0.0 ? (fLoad / iCount) / (fBase / kBaseSprites) : 0.0;
}

// Hides and shows every sprite once; the seconds it took.
double HideAndShow(std::vector<std::unique_ptr<CSprite2D>>& vSprites)
{
    const Clock::time_point start = Clock::now();
    for (const std::unique_ptr<CSprite2D>& pSprite : vSprites)
        pSprite->SetVisible(false);
    for (const std::unique_ptr<CSprite2D>& pSprite : vSprites)
        pSprite->SetVisible(true);
    return Seconds(Clock::now() - start);
}

std::vector<std::unique_ptr<CSprite2D>> MakeSprites(int iCount)
{
    std::vector<std::unique_ptr<CSprite2D>> vSprites;
    for (int i = 0; i < iCount; ++i)
    {
        vSprites.emplace_back(new CSprite2D);
        vSprites.back()->SetPriority(i % 7);
    }
    return vSprites;
}

void DrawablesHiddenAndShown(benchmark::State& state)
{
    if (!MakeEngine())
    {
        state.SkipWithError("the engine object cannot be made");
        return;
    }
    const int iCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CSprite2D>> vBase = MakeSprites(kBaseSprites);
    std::vector<std::unique_ptr<CSprite2D>> vLoad = MakeSprites(iCount);
    // Each set alone in the renderer's list while it is timed.
    for (const std::unique_ptr<CSprite2D>& pSprite : vLoad)
        pSprite->SetVisible(false);
    double fBase = 0.0, fLoad = 0.0;
    for (auto _ : state)
    {
        fBase += HideAndShow(vBase);
        for (const std::unique_ptr<CSprite2D>& pSprite : vBase)
            pSprite->SetVisible(false);
        for (const std::unique_ptr<CSprite2D>& pSprite : vLoad)
            pSprite->SetVisible(true);
        fLoad += HideAndShow(vLoad);
        for (const std::unique_ptr<CSprite2D>& pSprite : vLoad)
            pSprite->SetVisible(false);
        for (const std::unique_ptr<CSprite2D>& pSprite : vBase)
            pSprite->SetVisible(true);
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["ns/sprite"] = fIterations > 0 ? 1e9 * fLoad / (fIterations * iCount) : 0.0;
    state.counters["per-sprite/at500"] = fBase > 0.0 ? (fLoad / iCount) / (fBase / kBaseSprites) : 0.0;
}

void SetAllVisible(std::vector<std::unique_ptr<CSprite2D>>& vSprites, bool bVisible)
{
    for (const std::unique_ptr<CSprite2D>& pSprite : vSprites)
        pSprite->SetVisible(bVisible);
}

// 500 sprites timed by tTimed while iCount others are hidden (base) and while they are shown
// (load); reports the per-sprite ratio.
template <typename TTimed>
void AmongOthers(benchmark::State& state, TTimed tTimed)
{
    if (!MakeEngine())
    {
        state.SkipWithError("the engine object cannot be made");
        return;
    }
    const int iCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CSprite2D>> vOthers = MakeSprites(iCount);
    SetAllVisible(vOthers, false);
    tTimed(); // once untimed: the heap holds what the 500 need
    double fBase = 0.0, fLoad = 0.0;
    // Each timed run follows an untimed one, which pays for the frees the heap put off while
    // the others were hidden or shown.
    for (auto _ : state)
    {
        tTimed();
        fBase += tTimed();
        SetAllVisible(vOthers, true);
        tTimed();
        fLoad += tTimed();
        SetAllVisible(vOthers, false);
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["ns/sprite"] = fIterations > 0 ? 1e9 * fLoad / (fIterations * kBaseSprites) : 0.0;
    state.counters["per-sprite/alone"] = fBase > 0.0 ? fLoad / fBase : 0.0;
}

void SpritesMadeAndDestroyedAmong(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSprite2D>> vSprites;
    vSprites.reserve(kBaseSprites);
    AmongOthers(state, [&vSprites] { return MakeAndDestroy(kBaseSprites, vSprites); });
}

void DrawablesHiddenAndShownAmong(benchmark::State& state)
{
    std::vector<std::unique_ptr<CSprite2D>> vSprites = MakeSprites(kBaseSprites);
    AmongOthers(state, [&vSprites] { return HideAndShow(vSprites); });
}

// Bytes the process's heap hands out now.
size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void SpriteFrames(benchmark::State& state)
{
    if (!MakeEngine())
    {
        state.SkipWithError("the engine object cannot be made");
        return;
    }
    const int iCount = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CSprite2D>> vSprites;
    for (int i = 0; i < iCount; ++i)
    {
        vSprites.emplace_back(new CSprite2D);
        vSprites.back()->SetSize(8.0f, 8.0f);
        vSprites.back()->SetPosition(static_cast<float>(i % 100) * 10.0f - 500.0f, static_cast<float>(i / 100) * 10.0f - 300.0f);
        vSprites.back()->SetPriority(i % 7);
    }
    CRenderer* pRenderer = GetOrvexEngine()->GetRenderManager()->GetRenderer();
    VisionTestAccess::ClearFrameRecord();
    // One frame first: the sprites' own vertices are made, not counted as the record's.
    pRenderer->Render();
    Vision::Video.UpdateScreen();
    const size_t uHeapBefore = HeapBytesInUse();
    const uint64_t uDroppedBefore = VisionTestAccess::GetDroppedRecordCount();
    for (auto _ : state)
    {
        pRenderer->Render();
        Vision::Video.UpdateScreen();
    }
    const size_t uHeapAfter = HeapBytesInUse();
    const double fFrames = static_cast<double>(state.iterations());
    state.counters["record_MB"] =
        static_cast<double>(uHeapAfter > uHeapBefore ? uHeapAfter - uHeapBefore : 0) / (1024.0 * 1024.0);
    state.counters["dropped/frame"] =
        fFrames > 0 ? static_cast<double>(VisionTestAccess::GetDroppedRecordCount() - uDroppedBefore) / fFrames : 0.0;
    state.counters["draws/frame"] = static_cast<double>(VisionTestAccess::GetLastFrame().m_Draws2D.size());
    vSprites.clear();
    VisionTestAccess::ClearFrameRecord();
}
} // namespace

// The base load, ten and a hundred times the base load.
BENCHMARK(SpritesMadeAndDestroyed)->Arg(kBaseSprites * 10)->Arg(kBaseSprites * 100)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawablesHiddenAndShown)->Arg(kBaseSprites * 10)->Arg(kBaseSprites * 100)->Unit(benchmark::kMillisecond);
BENCHMARK(SpritesMadeAndDestroyedAmong)->Arg(kBaseSprites * 10)->Arg(kBaseSprites * 100)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawablesHiddenAndShownAmong)->Arg(kBaseSprites * 10)->Arg(kBaseSprites * 100)->Unit(benchmark::kMillisecond);
// More frames than the history keeps (60 before it was shortened).
BENCHMARK(SpriteFrames)->Arg(5000)->Iterations(80)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine object goes before the process's static objects.
    DestroyOrvexEngine();
    VisionTestAccess::ResetEngine();
    return 0;
}
