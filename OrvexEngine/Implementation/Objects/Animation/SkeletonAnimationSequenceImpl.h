// The implementation of CSkeletonAnimationSequence: a counted reference to the engine's
// sequence, the animation that owns it and its index in the set.
#pragma once

#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/VRefCounter.h"

class CSkeletonAnimationSequenceImpl : public IAnimamationSequence,
                                       public TImplementation<CSkeletonAnimationSequence, CBaseImpl>
{
public:
    CSkeletonAnimationSequenceImpl(CSkeletonAnimationSequence* pFace, CBaseFace::SFaceData* pFaceData,
                                   CSkeletonAnimation* pAnimation, int32_t iIndex);

    const char* GetName() const override { return m_spSequence ? m_spSequence->GetName() : ""; }
    float GetLength() const override { return m_spSequence ? m_spSequence->GetLength() : 0.0f; }
    CSkeletonAnimation* GetAnimation() const override { return m_pAnimation; }
    int32_t GetIndex() const { return m_iIndex; }
    VisAnimSequence_cl* GetEngineSequence() const { return m_spSequence; }

private:
    VSmartPtr<VisAnimSequence_cl> m_spSequence;
    CSkeletonAnimation* m_pAnimation; // owner
    int32_t m_iIndex;
};
