// Particle effect files (".vfx"): the bytes are parsed as the group manager parses a file (larger
// than its limit first: refused); a file that is accepted has 1 to 32 groups of finite, bounded
// values, and an effect made of it simulates a few steps with a bounded, finite count of
// particles, restarts, fills and finishes.
#include "Platform/Vision/Scene/VisParticleEffect.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize,
                             static_cast<size_t>(VisParticleEffectFile_cl::MAX_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT);
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    std::vector<VisParticleDescriptor_t> descriptors;
    std::string sError;
    const bool bParsed = VisParticleEffectFile_cl::Parse(sText, descriptors, sError);
    if (uSize > static_cast<size_t>(VisParticleEffectFile_cl::MAX_FILE_SIZE))
        SKARROW_FUZZ_CHECK(!bParsed);
    if (!bParsed)
    {
        SKARROW_FUZZ_CHECK(!sError.empty() && descriptors.empty());
        return 0;
    }
    SKARROW_FUZZ_CHECK(!descriptors.empty() && descriptors.size() <= VisParticleEffectFile_cl::MAX_GROUPS);
    for (const VisParticleDescriptor_t& desc : descriptors)
    {
        SKARROW_FUZZ_CHECK(desc.m_sName.size() <= VisParticleEffectFile_cl::MAX_NAME_LENGTH);
        SKARROW_FUZZ_CHECK(std::isfinite(desc.m_Rate[0]) && desc.m_Rate[0] >= 0.0f);
        SKARROW_FUZZ_CHECK(std::isfinite(desc.m_fLifetime) && desc.m_fLifetime >= 0.0f);
        SKARROW_FUZZ_CHECK(desc.m_iStride >= 1 && desc.m_iStride <= 1024);
        const int iEstimate = desc.GetParticleEstimate();
        SKARROW_FUZZ_CHECK(iEstimate >= 8 && iEstimate <= 65535);
    }

    VisParticleGroupManager_cl& manager = VisParticleGroupManager_cl::GlobalManager();
    VisParticleEffectFile_cl* pFile = manager.LoadFromText("fuzz.vfx", sText);
    SKARROW_FUZZ_CHECK(pFile && pFile->GetDescriptorCount() == static_cast<int>(descriptors.size()));
    VSmartPtr<VisParticleEffect_cl> spEffect = pFile->CreateParticleEffectInstance(VisVector_cl(), VisVector_cl());
    SKARROW_FUZZ_CHECK(spEffect->GetParticleGroupCount() == pFile->GetDescriptorCount());
    const float aSteps[] = {0.016f, 0.5f, 2.0f};
    for (float fStep : aSteps)
    {
        manager.Tick(fStep);
        int iLimit = 0;
        for (const VisParticleDescriptor_t& desc : descriptors)
            iLimit += desc.GetParticleEstimate();
        SKARROW_FUZZ_CHECK(spEffect->GetLiveParticleCount() >= 0 && spEffect->GetLiveParticleCount() <= iLimit);
    }
    spEffect->SetFillPercentage(50.0f, 0.0f);
    spEffect->RespawnAllParticles();
    spEffect->Restart();
    spEffect->SetFinished();
    spEffect->Tick(700.0f); // beyond any lifetime: every group ends (it may have left the engine's list)
    SKARROW_FUZZ_CHECK(spEffect->IsDead());
    spEffect->Dispose();
    spEffect = nullptr;
    manager.PurgeEffects(true);
    manager.PurgeFiles(true);
    return 0;
}
