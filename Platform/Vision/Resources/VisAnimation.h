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

#include "Platform/Vision/VRefCounter.h"

#include <string>
#include <vector>

class VDynamicMesh;
class VisSkeleton_cl;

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

// The pose an entity is drawn with: its input is the generator set last.
class VisAnimFinalSkeletalResult_cl
{
public:
    void SetSkeletalAnimInput(IVisAnimResultGenerator_cl* pInput) { m_spInput = pInput; }
    IVisAnimResultGenerator_cl* GetSkeletalAnimInput() const { return m_spInput; }

private:
    VSmartPtr<IVisAnimResultGenerator_cl> m_spInput;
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

    static int GetLiveConfigCount();

private:
    explicit VisAnimConfig_cl(VDynamicMesh* pMesh);

    VSmartPtr<VDynamicMesh> m_spMesh;
    VisAnimFinalSkeletalResult_cl m_FinalResult;
    VSmartPtr<VisVertexAnimControl_cl> m_spVertexInput;
};
