// An animator that plays one sequence of its object's model at a time, at a time or a
// position (0 to 1 over the sequence) that its user sets: the engine layer does not advance
// the time itself. Implemented by CSimpleSkeletonAnimatorImpl
// (OrvexEngine/Implementation/Objects/Animation/SimpleSkeletonAnimatorImpl.h), whose base is
// the animator's CSkeletonAnimatorImpl.
#pragma once

#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimator.h"

class CSimpleSkeletonAnimatorImpl;
class CSkeletonAnimationSequence;

template <>
struct TFaceStorage<CSimpleSkeletonAnimatorImpl>
{
    static constexpr size_t kSize = 64;
};

// The simple animator operations, in slot order.
class ISimpleAnimatorInterface
{
public:
    virtual ~ISimpleAnimatorInterface() = default;
    // Plays the sequence (of the object's model's animation; not owned) from time 0.
    virtual void SetSequence(CSkeletonAnimationSequence* pSequence) = 0;
    virtual CSkeletonAnimationSequence* GetSequence() const = 0;
    virtual void SetCurrentSequenceTime(float fTime) = 0; // s
    virtual void SetCurrentSequencePosition(float fPosition) = 0; // 0 to 1
    virtual float GetCurrentSequenceTime() const = 0; // s
    // Time over the sequence's length; 0 for a sequence of length 0 or without one.
    virtual float GetCurrentSequencePosition() const = 0;
};

class CSimpleSkeletonAnimator : public CSkeletonAnimator,
                                public ISimpleAnimatorInterface,
                                public TFace<CSimpleSkeletonAnimatorImpl>
{
public:
    // Attaches to the object and makes a control for its model's skeleton.
    explicit CSimpleSkeletonAnimator(CObject3D* pObject);
    // Releases the control, then detaches.
    ~CSimpleSkeletonAnimator() override;

    void SetSequence(CSkeletonAnimationSequence* pSequence) override;
    CSkeletonAnimationSequence* GetSequence() const override;
    void SetCurrentSequenceTime(float fTime) override;
    void SetCurrentSequencePosition(float fPosition) override;
    float GetCurrentSequenceTime() const override;
    float GetCurrentSequencePosition() const override;

    CSimpleSkeletonAnimatorImpl* GetSimpleImpl() const { return TFace<CSimpleSkeletonAnimatorImpl>::GetImplementation(); }
};
