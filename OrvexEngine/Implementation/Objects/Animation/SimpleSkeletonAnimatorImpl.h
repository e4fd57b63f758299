// The implementation of CSimpleSkeletonAnimator: the sequence played and the engine's
// skeletal animation control (counted) that plays it for the model's skeleton. Its base is the
// animator's CSkeletonAnimatorImpl in the same face.
#pragma once

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"

class CSimpleSkeletonAnimatorImpl : public ISimpleAnimatorInterface,
                                    public TImplementation<CSimpleSkeletonAnimator, CSkeletonAnimatorImpl>
{
public:
    CSimpleSkeletonAnimatorImpl(CSimpleSkeletonAnimator* pFace, CSkeletonAnimatorImpl* pAnimatorImpl);

    void SetSequence(CSkeletonAnimationSequence* pSequence) override;
    CSkeletonAnimationSequence* GetSequence() const override { return m_pSequence; }
    void SetCurrentSequenceTime(float fTime) override;
    void SetCurrentSequencePosition(float fPosition) override;
    float GetCurrentSequenceTime() const override;
    float GetCurrentSequencePosition() const override;

    // A control for the skeleton of the object's model's mesh (none without a skeleton), its
    // first state flag set.
    void CreateAnimControl();
    void ReleaseAnimControl();
    VisSkeletalAnimControl_cl* GetControl() const { return m_spControl; }

private:
    CSkeletonAnimationSequence* m_pSequence = nullptr; // not owned
    VSmartPtr<VisSkeletalAnimControl_cl> m_spControl;
};
