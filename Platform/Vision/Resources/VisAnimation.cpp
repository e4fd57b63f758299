#include "Platform/Vision/Resources/VisAnimation.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VisError.h"

#include <atomic>

namespace
{
std::atomic<int> g_iLiveControls{0};
std::atomic<int> g_iLiveConfigs{0};
} // namespace

VisAnimSequence_cl* VisAnimSequenceSet_cl::GetSequence(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSequenceCount())
        return nullptr;
    return m_Sequences[static_cast<size_t>(iIndex)];
}

VisSkeletalAnimControl_cl::VisSkeletalAnimControl_cl(VisSkeleton_cl* pSkeleton, int iFlags)
    : m_spSkeleton(pSkeleton), m_iFlags(iFlags)
{
    ++g_iLiveControls;
}

VisSkeletalAnimControl_cl::~VisSkeletalAnimControl_cl() { --g_iLiveControls; }

void VisSkeletalAnimControl_cl::SetAnimSequence(VisAnimSequence_cl* pSequence)
{
    m_spSequence = pSequence;
    m_fTime = 0.0f;
}

void VisSkeletalAnimControl_cl::SetCurrentSequenceTime(float fTime) { m_fTime = fTime; }

void VisSkeletalAnimControl_cl::SetCurrentSequencePosition(float fPosition)
{
    m_fTime = m_spSequence ? fPosition * m_spSequence->GetLength() : 0.0f;
}

int VisSkeletalAnimControl_cl::GetLiveControlCount() { return g_iLiveControls.load(); }

VisAnimConfig_cl::VisAnimConfig_cl(VDynamicMesh* pMesh) : m_spMesh(pMesh) { ++g_iLiveConfigs; }

VisAnimConfig_cl::~VisAnimConfig_cl() { --g_iLiveConfigs; }

VisAnimConfig_cl* VisAnimConfig_cl::CreateSkeletalConfig(VDynamicMesh* pMesh, VisAnimFinalSkeletalResult_cl** ppFinalResult)
{
    if (ppFinalResult)
        *ppFinalResult = nullptr;
    if (!pMesh || !pMesh->GetSkeleton())
    {
        Vision::Error.Warning("VisAnimConfig_cl::CreateSkeletalConfig: mesh '%s' has no skeleton to animate",
                              pMesh ? pMesh->GetFilename().c_str() : "");
        return nullptr;
    }
    VisAnimConfig_cl* pConfig = new VisAnimConfig_cl(pMesh);
    if (ppFinalResult)
        *ppFinalResult = pConfig->GetFinalResult();
    return pConfig;
}

VDynamicMesh* VisAnimConfig_cl::GetSkeletalMesh() const { return m_spMesh; }

VisSkeletalAnimControl_cl* VisAnimConfig_cl::GetControl() const
{
    return dynamic_cast<VisSkeletalAnimControl_cl*>(m_FinalResult.GetSkeletalAnimInput());
}

int VisAnimConfig_cl::GetLiveConfigCount() { return g_iLiveConfigs.load(); }

VisVertexAnimControl_cl::VisVertexAnimControl_cl(VisAnimSequence_cl* pSequence, int iFlags)
    : m_spSequence(pSequence), m_iFlags(iFlags)
{
}

void VisVertexAnimControl_cl::Play(float fSpeed)
{
    m_fSpeed = fSpeed;
    m_bPlaying = true;
    ++m_iPlays;
}

VisAnimConfig_cl* VisAnimConfig_cl::CreateVertexConfig(VDynamicMesh* pMesh)
{
    if (!pMesh || !pMesh->HasSequenceSets())
    {
        Vision::Error.Warning("VisAnimConfig_cl::CreateVertexConfig: mesh '%s' has no sequences to animate",
                              pMesh ? pMesh->GetFilename().c_str() : "");
        return nullptr;
    }
    return new VisAnimConfig_cl(pMesh);
}

VisVertexAnimControl_cl* VisAnimConfig_cl::StartVertexAnimation(int iSequence, float fSpeed, int iFlags)
{
    VisAnimSequenceSet_cl* pSet = m_spMesh && m_spMesh->HasSequenceSets() ? m_spMesh->GetSequenceSet(0) : nullptr;
    VisAnimSequence_cl* pSequence = pSet ? pSet->GetSequence(iSequence) : nullptr;
    if (!pSequence)
    {
        Vision::Error.Warning("VisAnimConfig_cl::StartVertexAnimation: mesh '%s' has no sequence %d",
                              m_spMesh ? m_spMesh->GetFilename().c_str() : "", iSequence);
        return nullptr;
    }
    m_spVertexInput = new VisVertexAnimControl_cl(pSequence, iFlags);
    m_spVertexInput->Play(fSpeed);
    return m_spVertexInput;
}
