/*
 * Builds a model's set of animation sequences and answers lookups in it by index or by name. Two
 * classes are defined here, the set and the single sequence, and both forward their calls to an
 * implementation constructed in their constructor. A sequence is tied to its set by the animation
 * pointer and the index it is built with.
 */
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationImpl.h"
#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationSequenceImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"

namespace
{
const char* const ANIMATION_SOURCE = "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation";
const char* const SEQUENCE_SOURCE = "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence";
} // namespace

CSkeletonAnimation::CSkeletonAnimation(CModel3D* pModel) : CBaseFace(ANIMATION_SOURCE)
{
    // The sequences are created in a second step, on the pointer that ConstructImplementation
    // returns, so the implementation is complete before CreateSequences works on it.
    ConstructImplementation(this, GetFaceData(), pModel)->CreateSequences();
}

CSkeletonAnimation::~CSkeletonAnimation() { DestroyImplementation(); }

int32_t CSkeletonAnimation::GetSequencesCount() const { return GetImplementation()->GetSequencesCount(); }

CSkeletonAnimationSequence* CSkeletonAnimation::GetSequence(const char* szName) const
{
    return GetImplementation()->GetSequence(szName);
}

CSkeletonAnimationSequence* CSkeletonAnimation::GetSequence(int32_t iIndex) const
{
    return GetImplementation()->GetSequence(iIndex);
}

CModel3D* CSkeletonAnimation::GetModel() const { return GetImplementation()->GetModel(); }

CSkeletonAnimationSequence::CSkeletonAnimationSequence(CSkeletonAnimation* pAnimation, int32_t iIndex)
    : CBaseFace(SEQUENCE_SOURCE)
{
    // The index is the sequence's place in the animation's set, counted from 0 as in
    // GetSequence(0).
    ConstructImplementation(this, GetFaceData(), pAnimation, iIndex);
}

CSkeletonAnimationSequence::~CSkeletonAnimationSequence() { DestroyImplementation(); }

const char* CSkeletonAnimationSequence::GetName() const { return GetImplementation()->GetName(); }

float CSkeletonAnimationSequence::GetLength() const { return GetImplementation()->GetLength(); }

CSkeletonAnimation* CSkeletonAnimationSequence::GetAnimation() const { return GetImplementation()->GetAnimation(); }

int32_t CSkeletonAnimationSequence::GetIndex() const { return GetImplementation()->GetIndex(); }
