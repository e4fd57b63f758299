/*
 * Keeps the state of animations without evaluating key frames: which sequence plays, at what time
 * or speed, and which bones are overridden. A configuration is made from a mesh by one of two
 * factory functions, one needing a skeleton and the other sequence sets. Skeletal use goes through
 * its final result, where the program sets a control as input and overrides bones; the pose is the
 * skeleton's rest pose with those overrides. Vertex use goes through StartVertexAnimation, which
 * replaces the current control.
 */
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
    // The time restarts even when the same sequence is set again; null leaves the control without
    // a sequence.
    m_spSequence = pSequence;
    m_fTime = 0.0f;
}

void VisSkeletalAnimControl_cl::SetCurrentSequenceTime(float fTime) { m_fTime = fTime; }

void VisSkeletalAnimControl_cl::SetCurrentSequencePosition(float fPosition)
{
    // Position 0.25 of a 4 s sequence gives 1 s. The position is not clamped, so 1.5 gives 6 s.
    m_fTime = m_spSequence ? fPosition * m_spSequence->GetLength() : 0.0f;
}

int VisSkeletalAnimControl_cl::GetLiveControlCount() { return g_iLiveControls.load(); }

void VisSkeletalAnimResult_cl::Resize(int iBones)
{
    // A negative count becomes 0, since the cast would otherwise turn it into a huge size. The
    // assign calls also reset values left from an earlier pose.
    const size_t uCount = static_cast<size_t>(iBones > 0 ? iBones : 0);
    m_Translations.assign(uCount, VisVector_cl());
    m_Rotations.assign(uCount, VisQuat_cl());
}

VisVector_cl VisSkeletalAnimResult_cl::GetBoneTranslation(int iBone) const
{
    return iBone >= 0 && iBone < GetBoneCount() ? m_Translations[static_cast<size_t>(iBone)] : VisVector_cl();
}

VisQuat_cl VisSkeletalAnimResult_cl::GetBoneRotation(int iBone) const
{
    return iBone >= 0 && iBone < GetBoneCount() ? m_Rotations[static_cast<size_t>(iBone)] : VisQuat_cl();
}

void VisSkeletalAnimResult_cl::SetBoneTranslation(int iBone, const VisVector_cl& vTranslation)
{
    // A bone out of range is ignored silently, which also covers custom bones left over from a
    // larger skeleton.
    if (iBone >= 0 && iBone < GetBoneCount())
        m_Translations[static_cast<size_t>(iBone)] = vTranslation;
}

void VisSkeletalAnimResult_cl::SetBoneRotation(int iBone, const VisQuat_cl& qRotation)
{
    if (iBone >= 0 && iBone < GetBoneCount())
        m_Rotations[static_cast<size_t>(iBone)] = qRotation;
}

// Finds the bone's override or appends an empty one. The pointer goes into m_CustomBones and may
// dangle after the next append, so the setters fill it at once.
VisCustomBone_t* VisAnimFinalSkeletalResult_cl::CustomBone(const char* szMethod, int iBone)
{
    // Without a skeleton the count is 0, so every bone is refused.
    const int iCount = m_spSkeleton ? m_spSkeleton->GetBoneCount() : 0;
    if (iBone < 0 || iBone >= iCount)
    {
        Vision::Error.Warning("VisAnimFinalSkeletalResult_cl::%s: bone %d is not one of the skeleton's %d", szMethod, iBone,
                              iCount);
        return nullptr;
    }
    // Counted after the range check, so refused calls do not add to it. Setting one bone twice
    // counts 2 but keeps one entry.
    ++m_iCustomWrites;
    for (VisCustomBone_t& bone : m_CustomBones)
        if (bone.m_iBone == iBone)
            return &bone;
    m_CustomBones.emplace_back();
    m_CustomBones.back().m_iBone = iBone;
    return &m_CustomBones.back();
}

bool VisAnimFinalSkeletalResult_cl::SetCustomBoneTranslation(int iBone, const VisVector_cl& vTranslation, int iFlags)
{
    VisCustomBone_t* pBone = CustomBone("SetCustomBoneTranslation", iBone);
    if (!pBone)
        return false;
    // Only the translation half changes; a rotation set earlier on the same bone stays.
    pBone->m_bTranslation = true;
    pBone->m_vTranslation = vTranslation;
    pBone->m_iTranslationFlags = iFlags;
    return true;
}

bool VisAnimFinalSkeletalResult_cl::SetCustomBoneRotation(int iBone, const VisQuat_cl& qRotation, int iFlags)
{
    VisCustomBone_t* pBone = CustomBone("SetCustomBoneRotation", iBone);
    if (!pBone)
        return false;
    pBone->m_bRotation = true;
    pBone->m_qRotation = qRotation;
    pBone->m_iRotationFlags = iFlags;
    return true;
}

const VisSkeletalAnimResult_cl* VisAnimFinalSkeletalResult_cl::GetCurrentLocalSpaceResult()
{
    const int iCount = m_spSkeleton ? m_spSkeleton->GetBoneCount() : 0;
    // Rebuilt on each call into the same member, so a pointer returned earlier shows the new pose.
    // The animation input is not read.
    m_LocalResult.Resize(iCount);
    for (int i = 0; i < iCount; ++i)
    {
        const VisSkeletalBone_cl* pBone = m_spSkeleton->GetBone(i);
        m_LocalResult.SetBoneTranslation(i, pBone->m_LocalSpacePosition);
        m_LocalResult.SetBoneRotation(i, pBone->m_LocalSpaceOrientation);
    }
    // The overrides go in last, as the rest pose would overwrite them. A bone with only a rotation
    // set keeps its rest translation.
    for (const VisCustomBone_t& bone : m_CustomBones)
    {
        if (bone.m_bTranslation)
            m_LocalResult.SetBoneTranslation(bone.m_iBone, bone.m_vTranslation);
        if (bone.m_bRotation)
            m_LocalResult.SetBoneRotation(bone.m_iBone, bone.m_qRotation);
    }
    return &m_LocalResult;
}

VisAnimConfig_cl::VisAnimConfig_cl(VDynamicMesh* pMesh) : m_spMesh(pMesh)
{
    ++g_iLiveConfigs;
    // A vertex configuration may have a mesh without a skeleton; its local-space result is then
    // empty.
    m_FinalResult.SetSkeleton(pMesh ? pMesh->GetSkeleton() : nullptr);
}

VisAnimConfig_cl::~VisAnimConfig_cl() { --g_iLiveConfigs; }

VisAnimConfig_cl* VisAnimConfig_cl::CreateSkeletalConfig(VDynamicMesh* pMesh, VisAnimFinalSkeletalResult_cl** ppFinalResult)
{
    // Cleared first, so the caller holds null when the call fails.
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
    // Null without an input, and also when the input is another kind of generator.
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
    // Counts starts, so a second Play while already playing shows too; Stop leaves it as it is.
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
    // Only set 0 is searched. A missing set and an index out of range end in the same warning, and
    // the control shown before stays.
    VisAnimSequenceSet_cl* pSet = m_spMesh && m_spMesh->HasSequenceSets() ? m_spMesh->GetSequenceSet(0) : nullptr;
    VisAnimSequence_cl* pSequence = pSet ? pSet->GetSequence(iSequence) : nullptr;
    if (!pSequence)
    {
        Vision::Error.Warning("VisAnimConfig_cl::StartVertexAnimation: mesh '%s' has no sequence %d",
                              m_spMesh ? m_spMesh->GetFilename().c_str() : "", iSequence);
        return nullptr;
    }
    // The assignment lets go of the previous control, so a caller that keeps the returned pointer
    // past the next start needs its own reference.
    m_spVertexInput = new VisVertexAnimControl_cl(pSequence, iFlags);
    m_spVertexInput->Play(fSpeed);
    return m_spVertexInput;
}
