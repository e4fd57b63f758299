// Skeletal animation of the engine: the sequences a dynamic mesh brings (a sequence set: named
// sequences with a length), controls that play one sequence at a time for a skeleton, and the
// animation configuration an entity is given: the configuration made for a mesh yields a
// final skeletal result, whose input is the control that poses the skeleton.
//
// This engine keeps no key frames: a control is a sequence and a time. It never advances time
// by itself; the program sets the time or the position (0 to 1 over the sequence's length).
// Everything is held by counted references. Main thread only.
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

class VisAnimConfig_cl : public VRefCounter
{
public:
    // A skeletal configuration for the mesh, or null (reported) for a mesh without a skeleton.
    // ppFinalResult receives the configuration's final result (owned by the configuration).
    static VisAnimConfig_cl* CreateSkeletalConfig(VDynamicMesh* pMesh, VisAnimFinalSkeletalResult_cl** ppFinalResult);
    ~VisAnimConfig_cl() override;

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
};
