// The implementation of CDirectSkeletonAnimator: bone values written into the final result of
// the configuration its base (the animator's CSkeletonAnimatorImpl in the same face) made.
#pragma once

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"

class CDirectSkeletonAnimatorImpl : public IDirectSkeletonAnimatorInterface,
                                    public TImplementation<CDirectSkeletonAnimator, CSkeletonAnimatorImpl>
{
public:
    CDirectSkeletonAnimatorImpl(CDirectSkeletonAnimator* pFace, CSkeletonAnimatorImpl* pAnimatorImpl);

    void SetBoneTranslation(const CBone* pBone, const OrvexVector3f& vTranslation) override;
    void SetBoneRotation(const CBone* pBone, const OrvexQuaternion& qRotation) override;
    OrvexVector3f GetBoneTranslation(const CBone* pBone) const override;
    OrvexQuaternion GetBoneRotation(const CBone* pBone) const override;

private:
    // The bone's index in the posed skeleton, or -1 for a bone of no skeleton posed here.
    int BoneIndex(const CBone* pBone) const;
};
