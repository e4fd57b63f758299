// The visual update of 32 planes over two views, in one run: AI planes with the sample
// Hurricane's visual model (very high and high models of seven parts, a propeller, the low
// model; the models the build writes into its run folder), spread over the sky, seen by two
// cameras as a split screen sees them. Each iteration is one 60 fps frame: every plane's visual
// model updates once (propellers, wobble, transform, timers), then chooses its level and
// updates its current model for each of the two views.
//
// Counters: frame_share, the visual update per frame as a share of a 60 fps frame (goal: under
// 0.05); us/plane, one plane's visual update in microseconds; very_high, high and low, the
// planes at each level in the two views of the last frame (64 in all). The program runs in the
// run folder the build writes (the engine reads its Config.xml there), from whatever folder it
// is started.
#include "Bench/BenchAnswers.h"
#include "Bench/RunFolder.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/VisFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using VisualBenchClock = std::chrono::steady_clock;

constexpr int VISUAL_BENCH_PLANES = 32;
constexpr int32_t VISUAL_BENCH_TYPE = 0;
constexpr float VISUAL_BENCH_FRAME = 1.0f / 60.0f; // s

// The sample Hurricane's visual model, as its record names it.
void GiveSampleVisualModel(SBasePlaneConfig& record)
{
    const std::string sFolder = "Models/Planes/ENG_Hurricane/ENG_Hurricane";
    SVisualModelConfig visual;
    visual.m_LowLOD.m_sModelFileName = "Models/Planes/ENG_Hurricane_Low.model";
    const int aiParents[7][2] = {{0, -1}, {1, 2}, {2, 0}, {3, 0}, {4, 3}, {5, 0}, {0, 0}};
    for (int iLevel = 0; iLevel < SVisualModelConfig::HIGH_LODS_COUNT; ++iLevel)
    {
        SHighLODConfig& lod = visual.m_aHighLODs[iLevel];
        lod.m_bPresent = true;
        lod.m_sModelFileName = (sFolder + (iLevel == 0 ? "_VeryHigh.model" : "_High.model")).c_str();
        for (int i = 0; i < 7; ++i)
        {
            SVisualPartsInfo part;
            part.m_iParentPhysicalPartIdx = aiParents[i][0];
            part.m_iParentVisualPartIdx = aiParents[i][1];
            part.m_sModelFileName = (sFolder + "_Part" + std::to_string(i) + ".model").c_str();
            lod.m_VisualParts.PushBack(part);
        }
        lod.m_PropellersInfo.m_sBlurredModelFileName = "Models/Planes/Propeller_Blurred.model";
        lod.m_PropellersInfo.m_sDiscModelFileName = "Models/Planes/Propeller_Disc.model";
        SPropeller propeller;
        propeller.m_vPosition = OrvexVector3f(3.3f, 0.0f, 1.3f);
        lod.m_PropellersInfo.m_Propellers.PushBack(propeller);
    }
    record.m_VisualModel = visual;
    record.m_bVisualModelDataPresent = true;
}

void VisualUpdateOf32PlanesOverTwoViews(benchmark::State& state)
{
    std::string sError;
    if (!EnterRunFolder(sError))
    {
        FailBenchmark(state, "VisualUpdateOf32PlanesOverTwoViews", sError);
        return;
    }
    if (!Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"))
    {
        FailBenchmark(state, "VisualUpdateOf32PlanesOverTwoViews", "the run folder's data is missing (build the data first)");
        return;
    }
    CVNPhysXManager physics;
    SBasePlaneConfig& record = *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(VISUAL_BENCH_TYPE);
    const SBasePlaneConfig savedRecord = record;
    GiveSampleVisualModel(record);

    std::vector<std::unique_ptr<CBasePlane>> vPlanes;
    for (int i = 0; i < VISUAL_BENCH_PLANES; ++i)
    {
        auto spPlane = std::make_unique<CBasePlane>(VISUAL_BENCH_TYPE);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = VISUAL_BENCH_TYPE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        spPlane->SetDescription(desc);
        spPlane->SetPosition(OrvexVector3f(static_cast<float>(i % 8) * 40.0f, static_cast<float>(i / 8) * 40.0f,
                                           1000.0f + static_cast<float>(i) * 10.0f));
        spPlane->ReapplyEnabled();
        vPlanes.push_back(std::move(spPlane));
    }
    // Two views: one from behind the formation, one from off its side.
    CCamera aCameras[2];
    aCameras[0].SetGlobalPosition(OrvexVector3f(-60.0f, 60.0f, 1150.0f));
    aCameras[1].SetGlobalPosition(OrvexVector3f(140.0f, -250.0f, 1150.0f));
    aCameras[1].SetGlobalOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));

    VisualBenchClock::duration total{};
    long long llFrames = 0;
    int aiLevels[CPlaneShapeModel_XPW::LOD_COUNT] = {0, 0, 0}; // over both views of the last frame
    for (auto _ : state)
    {
        const VisualBenchClock::time_point start = VisualBenchClock::now();
        for (const std::unique_ptr<CBasePlane>& spPlane : vPlanes)
            spPlane->GetShapeModelImpl()->Update(VISUAL_BENCH_FRAME);
        for (int& iLevel : aiLevels)
            iLevel = 0;
        for (CCamera& camera : aCameras)
            for (const std::unique_ptr<CBasePlane>& spPlane : vPlanes)
            {
                spPlane->UpdateModelForView(&camera);
                const int32_t iLevel = spPlane->GetShapeModelImpl()->GetCurrentLOD();
                if (iLevel >= 0 && iLevel < CPlaneShapeModel_XPW::LOD_COUNT)
                    ++aiLevels[iLevel];
            }
        total += VisualBenchClock::now() - start;
        ++llFrames;
    }

    const double fFrame = llFrames > 0 ? std::chrono::duration<double>(total).count() / static_cast<double>(llFrames) : 0.0;
    state.counters["frame_share"] = fFrame / static_cast<double>(VISUAL_BENCH_FRAME);
    state.counters["us/plane"] = 1e6 * fFrame / VISUAL_BENCH_PLANES;
    state.counters["very_high"] = aiLevels[CPlaneShapeModel_XPW::LOD_VERY_HIGH];
    state.counters["high"] = aiLevels[CPlaneShapeModel_XPW::LOD_HIGH];
    state.counters["low"] = aiLevels[CPlaneShapeModel_XPW::LOD_LOW];
    vPlanes.clear();
    record = savedRecord;
}
} // namespace

BENCHMARK(VisualUpdateOf32PlanesOverTwoViews)->Unit(benchmark::kMicrosecond);
SKARROW_BENCHMARK_MAIN()
