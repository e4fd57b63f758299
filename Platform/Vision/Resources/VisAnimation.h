// Skeletal animation of the engine: the sequences a dynamic mesh brings (a sequence set: named
// sequences with a length), controls that play one sequence at a time for a skeleton, and the
// animation configuration an entity is given: the configuration made for a mesh yields a
// final skeletal result, whose input is the control that poses the skeleton.
//
// This engine keeps no key frames: a control is a sequence and a time. It never advances time
// by itself; the program sets the time or the position (0 to 1 over the sequence's length).
// Everything is held by counted references. Main thread only.
//
// Vertex animations (a cloth or a canopy that unfolds) use the same sequences: a configuration
// made with CreateVertexConfig plays one vertex-animation control at a time, at a speed, once
// or looped.
#pragma once

#include "Platform/Vision/Resources/VisSkeleton.h"
#include "Platform/Vision/VRefCounter.h"

#include <string>
#include <vector>

class VDynamicMesh;

class VisAnimSequence_cl : public VRefCounter
{
public:
    VisAnimSequence_cl(const char* szName, float fLength) : m_sName(szName ? szName : ""), m_fLength(fLength) {}

    // The name, "" when it has none.
    const char* GetName() const { return m_sName.c_str(); }
    float GetLength() const { return m_fLength; } // s

private:
    std::string m_sName;
    float m_fLength;
};

class VisAnimSequenceSet_cl : public VRefCounter
{
public:
    void Add(VisAnimSequence_cl* pSequence) { m_Sequences.emplace_back(pSequence); }
    int GetSequenceCount() const { return static_cast<int>(m_Sequences.size()); }
    // The sequence at that index, or null.
    VisAnimSequence_cl* GetSequence(int iIndex) const;

private:
    std::vector<VSmartPtr<VisAnimSequence_cl>> m_Sequences;
};

// Whatever produces a skeletal pose (a control).
class IVisAnimResultGenerator_cl : public VRefCounter
{
};

class VisSkeletalAnimControl_cl : public IVisAnimResultGenerator_cl
{
public:
    // A control for the skeleton (held), with the engine's creation flags.
    VisSkeletalAnimControl_cl(VisSkeleton_cl* pSkeleton, int iFlags);
    ~VisSkeletalAnimControl_cl() override;

    VisSkeleton_cl* GetSkeleton() const { return m_spSkeleton; }
    int GetFlags() const { return m_iFlags; }

    // Plays that sequence from time 0.
    void SetAnimSequence(VisAnimSequence_cl* pSequence);
    VisAnimSequence_cl* GetAnimSequence() const { return m_spSequence; }
    void SetCurrentSequenceTime(float fTime); // s
    // Time = position x the sequence's length (0 without a sequence).
    void SetCurrentSequencePosition(float fPosition);
    float GetCurrentSequenceTime() const { return m_fTime; }

    // The first state flag: set when the program drives the control's time itself.
    unsigned char m_uManualTimeFlag = 0;

    static int GetLiveControlCount();

private:
    VSmartPtr<VisSkeleton_cl> m_spSkeleton;
    int m_iFlags;
    VSmartPtr<VisAnimSequence_cl> m_spSequence;
    float m_fTime = 0.0f;
};

// A skeleton's pose in local space: each bone's translation and rotation relative to its parent.
class VisSkeletalAnimResult_cl
{
public:
    void Resize(int iBones);
    int GetBoneCount() const { return static_cast<int>(m_Translations.size()); }
    // The bone's value; (0, 0, 0) and the identity for a bone out of range.
    VisVector_cl GetBoneTranslation(int iBone) const;
    VisQuat_cl GetBoneRotation(int iBone) const;
    void SetBoneTranslation(int iBone, const VisVector_cl& vTranslation);
    void SetBoneRotation(int iBone, const VisQuat_cl& qRotation);

private:
    std::vector<VisVector_cl> m_Translations;
    std::vector<VisQuat_cl> m_Rotations;
};

// A bone value the program sets over the animation: its translation and/or rotation replace
// the animated local ones while set (the flags are kept as given).
struct VisCustomBone_t
{
    int m_iBone = -1;
    bool m_bTranslation = false;
    VisVector_cl m_vTranslation;
    int m_iTranslationFlags = 0;
    bool m_bRotation = false;
    VisQuat_cl m_qRotation;
    int m_iRotationFlags = 0;
};

// The pose an entity is drawn with: its input is the generator set last; bones the program
// sets directly override the input's local values. This engine keeps no key frames, so the
// local-space result is the skeleton's rest pose with the custom bones put in.
class VisAnimFinalSkeletalResult_cl
{
public:
    void SetSkeletalAnimInput(IVisAnimResultGenerator_cl* pInput) { m_spInput = pInput; }
    IVisAnimResultGenerator_cl* GetSkeletalAnimInput() const { return m_spInput; }

    // The skeleton posed (the configuration's mesh's).
    void SetSkeleton(VisSkeleton_cl* pSkeleton) { m_spSkeleton = pSkeleton; }
    VisSkeleton_cl* GetSkeleton() const { return m_spSkeleton; }
    // The bone's local translation or rotation from now on; false (warned, nothing kept) for a
    // bone the skeleton does not have.
    bool SetCustomBoneTranslation(int iBone, const VisVector_cl& vTranslation, int iFlags);
    bool SetCustomBoneRotation(int iBone, const VisQuat_cl& qRotation, int iFlags);
    // The bones set so far, in the order first set.
    const std::vector<VisCustomBone_t>& GetCustomBones() const { return m_CustomBones; }
    // Calls of either setter so far.
    int GetCustomBoneWriteCount() const { return m_iCustomWrites; }
    // The rest pose with the custom bones in (empty without a skeleton).
    const VisSkeletalAnimResult_cl* GetCurrentLocalSpaceResult();

private:
    VisCustomBone_t* CustomBone(const char* szMethod, int iBone);

    VSmartPtr<IVisAnimResultGenerator_cl> m_spInput;
    VSmartPtr<VisSkeleton_cl> m_spSkeleton;
    std::vector<VisCustomBone_t> m_CustomBones;
    int m_iCustomWrites = 0;
    VisSkeletalAnimResult_cl m_LocalResult;
};

// One vertex animation of a mesh: a sequence played at a speed (1 = its own pace), once or
// looped. The engine advances it; this one records what it was asked.
class VisVertexAnimControl_cl : public IVisAnimResultGenerator_cl
{
public:
    enum : int
    {
        VANIMCTRL_LOOP = 1,
        VANIMCTRL_ONCE = 0,
    };

    // A control of that sequence (held) with its flags; not playing.
    VisVertexAnimControl_cl(VisAnimSequence_cl* pSequence, int iFlags);

    VisAnimSequence_cl* GetAnimSequence() const { return m_spSequence; }
    // Plays from the start at fSpeed.
    void Play(float fSpeed);
    void Stop() { m_bPlaying = false; }
    bool IsPlaying() const { return m_bPlaying; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsLooped() const { return (m_iFlags & VANIMCTRL_LOOP) != 0; }
    int GetPlayCount() const { return m_iPlays; }

private:
    VSmartPtr<VisAnimSequence_cl> m_spSequence;
    int m_iFlags;
    float m_fSpeed = 1.0f;
    bool m_bPlaying = false;
    int m_iPlays = 0;
};

class VisAnimConfig_cl : public VRefCounter
{
public:
    // A skeletal configuration for the mesh, or null (reported) for a mesh without a skeleton.
    // ppFinalResult receives the configuration's final result (owned by the configuration).
    static VisAnimConfig_cl* CreateSkeletalConfig(VDynamicMesh* pMesh, VisAnimFinalSkeletalResult_cl** ppFinalResult);
    ~VisAnimConfig_cl() override;

    // A vertex-animation configuration for a mesh that brings sequences, or null (reported).
    static VisAnimConfig_cl* CreateVertexConfig(VDynamicMesh* pMesh);
    // Sequence iSequence of the mesh's first sequence set as a new control of this
    // configuration, which then shows it; null (reported) when the mesh has no such sequence.
    VisVertexAnimControl_cl* StartVertexAnimation(int iSequence, float fSpeed, int iFlags);
    // The vertex-animation control shown, or null.
    VisVertexAnimControl_cl* GetVertexAnimInput() const { return m_spVertexInput; }

    // The mesh the configuration was made for.
    VDynamicMesh* GetSkeletalMesh() const;
    VisAnimFinalSkeletalResult_cl* GetFinalResult() { return &m_FinalResult; }
    // The sequence and time the configuration shows: its control's, or none.
    VisSkeletalAnimControl_cl* GetControl() const;
    // A frozen configuration is not updated by the engine: its pose stays as it is.
    void SetFrozen(bool bFrozen) { m_bFrozen = bFrozen; }
    bool IsFrozen() const { return m_bFrozen; }

    static int GetLiveConfigCount();

private:
    explicit VisAnimConfig_cl(VDynamicMesh* pMesh);

    VSmartPtr<VDynamicMesh> m_spMesh;
    VisAnimFinalSkeletalResult_cl m_FinalResult;
    VSmartPtr<VisVertexAnimControl_cl> m_spVertexInput;
    bool m_bFrozen = false;
};
