// One animation sequence of a model (CSkeletonAnimation): its name and length. A simple
// animator (CSimpleSkeletonAnimator) plays it. Implemented by CSkeletonAnimationSequenceImpl
// (OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationSequenceImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CSkeletonAnimation;
class CSkeletonAnimationSequenceImpl;

template <>
struct TFaceStorage<CSkeletonAnimationSequenceImpl>
{
    static constexpr size_t kSize = 64;
};

// The sequence operations, in slot order.
class IAnimamationSequence
{
public:
    virtual ~IAnimamationSequence() = default;
    // The sequence's name; "" when it has none.
    virtual const char* GetName() const = 0;
    // Its length in the time of an animator's control (seconds).
    virtual float GetLength() const = 0;
    virtual CSkeletonAnimation* GetAnimation() const = 0;
};

class CSkeletonAnimationSequence : public IAnimamationSequence,
                                   public CBaseFace,
                                   public TFace<CSkeletonAnimationSequenceImpl>
{
public:
    // Sequence iIndex of the animation's sequence set.
    CSkeletonAnimationSequence(CSkeletonAnimation* pAnimation, int32_t iIndex);
    ~CSkeletonAnimationSequence() override;

    const char* GetName() const override;
    float GetLength() const override;
    CSkeletonAnimation* GetAnimation() const override;

    int32_t GetIndex() const;
    CSkeletonAnimationSequenceImpl* GetImpl() const { return GetImplementation(); }
};
