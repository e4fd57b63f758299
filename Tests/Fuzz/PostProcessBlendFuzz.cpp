// Screen-look requests: seven arbitrary post-process blocks (as the game-data file stores them)
// bound to the current scene, then an arbitrary sequence of additions, removals, weights,
// times and frames into one player's manager over a renderer node with tone mapping and glow.
// Whatever the blocks and requests, every value written into the components is a number and
// no tint channel wraps round when sums pass 255.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> writes seeds there, then ends: the sample's settings files
// (read as the game reads them) as blocks, each followed by a run of requests of every kind.
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Support/PrimedConfig.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
// bytes of one request step: operation, kind, weight (float), time (float)
constexpr size_t STEP_SIZE = 10;
// steps read at most from one input
constexpr size_t MAX_STEPS = 256;

VPostProcessToneMapping* g_pTone = nullptr;
VPostProcessGlow* g_pGlow = nullptr;

float FloatFrom(const uint8_t* p)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, p, sizeof(fValue));
    return fValue;
}

// One request step as the input holds it.
void PutStep(std::vector<uint8_t>& vInput, uint8_t uOperation, int iKind, float fWeight, float fTime)
{
    vInput.push_back(uOperation);
    vInput.push_back(static_cast<uint8_t>(iKind + 1));
    const size_t uAt = vInput.size();
    vInput.resize(uAt + 2 * sizeof(float));
    std::memcpy(&vInput[uAt], &fWeight, sizeof(float));
    std::memcpy(&vInput[uAt + sizeof(float)], &fTime, sizeof(float));
}

void WriteSeed(const char* szFolder, const std::string& sName, const std::vector<uint8_t>& vInput)
{
    std::ofstream file(std::string(szFolder) + "/" + sName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(vInput.data()), static_cast<std::streamsize>(vInput.size()));
    if (!file)
        SkarrowFuzz::Fail("a seed cannot be written");
}

// The blocks of a settings file of the sample data, read by the game's own reader.
bool SettingsBlocks(const std::string& sFile, CPostProcessData& data)
{
    std::ifstream file(sFile, std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    if (sText.empty() || !CXmlLoader::Parse(sText.data(), sText.size(), sText.size() + 1, document, sFile.c_str()))
        return false;
    data.ReadXml(document.FirstChildElement("PostProcessSettings"), 2);
    return true;
}

void WriteBlendSeeds(const char* szFolder)
{
    const std::string sData = SKARROW_SOURCE_DATA;
    const char* const aszFiles[][2] = {{"GlobalSettings/PostProcessSettings.xml", "defaults"},
                                       {"PostProcess/Britain_MS_00.xml", "britain"},
                                       {"PostProcess/QP_London.xml", "london"}};
    for (const auto& file : aszFiles)
    {
        CPostProcessData data;
        if (!SettingsBlocks(sData + "/XML/" + file[0], data))
            SkarrowFuzz::Fail("a sample settings file cannot be read");
        const std::vector<uint8_t> vBlocks(data.m_aBlocks, data.m_aBlocks + CPostProcessData::IMAGE_SIZE);
        // Every kind asked for, frames, then each let go again over frames.
        std::vector<uint8_t> vInput = vBlocks;
        for (int iKind = 0; iKind < CPostprocessManager::KIND_COUNT; ++iKind)
            PutStep(vInput, 0, iKind, 1.0f, 0.5f);
        for (int i = 0; i < 4; ++i)
            PutStep(vInput, 2, 0, 0.2f, 0.0f);
        for (int iKind = 0; iKind < CPostprocessManager::KIND_COUNT; ++iKind)
            PutStep(vInput, 1, iKind, 0.0f, 0.25f);
        PutStep(vInput, 2, 0, 0.5f, 0.0f);
        WriteSeed(szFolder, std::string(file[1]) + "-every-kind", vInput);
        // Two kinds blended at part weights, a kind outside the seven, and times at their edges.
        vInput = vBlocks;
        PutStep(vInput, 0, 0, 0.75f, 1.0f);
        PutStep(vInput, 0, 4, 0.25f, 0.0f);
        PutStep(vInput, 3, 0, 0.0f, 0.5f);
        PutStep(vInput, 2, 0, 0.1f, 0.0f);
        PutStep(vInput, 0, 7, 1.0f, -1.0f);
        PutStep(vInput, 0, 6, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
        PutStep(vInput, 2, 0, 99.0f, 0.0f);
        PutStep(vInput, 1, -1, 0.0f, 1e30f);
        PutStep(vInput, 3, 0, 0.0f, -0.0f);
        PutStep(vInput, 2, 0, 0.1f, 0.0f);
        WriteSeed(szFolder, std::string(file[1]) + "-blend-and-edges", vInput);
    }
}

void CheckComponents()
{
    SKARROW_FUZZ_CHECK(std::isfinite(g_pTone->GetSaturation()));
    SKARROW_FUZZ_CHECK(std::isfinite(g_pTone->GetContrast()));
    SKARROW_FUZZ_CHECK(std::isfinite(g_pTone->GetBrightness()));
    SKARROW_FUZZ_CHECK(std::isfinite(g_pTone->GetMotionBlurFeedback()));
    float fBias = 0.0f, fExponent = 0.0f, fScale = 0.0f;
    g_pGlow->GetGlowParameters(fBias, fExponent, fScale);
    SKARROW_FUZZ_CHECK(std::isfinite(fBias) && std::isfinite(fExponent) && std::isfinite(fScale));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteBlendSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    // The manager reads the display quality: from a configuration that starts no launcher.
    TestSupport::PrimeConfigData();
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("FuzzView");
    VForwardRenderingSystem* pNode = new VForwardRenderingSystem(spContext);
    g_pTone = new VPostProcessToneMapping;
    g_pGlow = new VPostProcessGlow;
    pNode->AddPostProcessor(g_pTone);
    pNode->AddPostProcessor(g_pGlow);
    Vision::Renderer.SetRendererNode(0, pNode);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < CPostProcessData::IMAGE_SIZE || uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return 0;
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    if (!pGlobal)
        return 0;
    pGlobal->m_session.m_currentScene = 0;
    CPostProcessData& data = pGlobal->m_postProcessData[0];
    std::memcpy(data.m_aBlocks, pData, CPostProcessData::IMAGE_SIZE);
    data.m_bLoaded = true;
    g_pTone->SetToneMapping(1, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f);
    g_pGlow->SetBlurPasses(2);
    g_pGlow->SetGlowParameters(0.0f, 2.0f, 1.0f);

    CPostprocessManager manager(nullptr);
    // A sum of tint channels never comes out darker than either part.
    for (int i = 0; i < CPostprocessManager::KIND_COUNT; ++i)
    {
        const SToneMappingParams sum =
            SToneMappingParams::Add(manager.GetBlock(i).m_ToneMapping, manager.GetBaseBlock().m_ToneMapping);
        for (int c = 0; c < 4; ++c)
            SKARROW_FUZZ_CHECK(sum.m_auTint[c] >= manager.GetBlock(i).m_ToneMapping.m_auTint[c] &&
                               sum.m_auTint[c] >= manager.GetBaseBlock().m_ToneMapping.m_auTint[c]);
    }
    const uint8_t* pSteps = pData + CPostProcessData::IMAGE_SIZE;
    const size_t uSteps = (uSize - CPostProcessData::IMAGE_SIZE) / STEP_SIZE;
    for (size_t s = 0; s < uSteps && s < MAX_STEPS; ++s)
    {
        const uint8_t* pStep = pSteps + s * STEP_SIZE;
        const int iKind = static_cast<int>(pStep[1] % 9) - 1; // -1 to 7: two kinds outside the seven
        const float fWeight = FloatFrom(pStep + 2);
        const float fTime = FloatFrom(pStep + 6);
        switch (pStep[0] % 4)
        {
        case 0:
            manager.AddRequest(iKind, nullptr, fWeight, fTime);
            break;
        case 1:
            manager.RemoveRequest(iKind, fTime);
            break;
        case 2:
            manager.AdvanceTransitions(std::fabs(fWeight) < 100.0f ? std::fabs(fWeight) : 0.1f);
            manager.ApplyForViewport(0);
            CheckComponents();
            break;
        default:
            manager.BlendRequests(fTime, nullptr);
            break;
        }
    }
    manager.AdvanceTransitions(1000.0f);
    manager.ApplyForViewport(0);
    CheckComponents();
    return 0;
}
