/*
 * Passes the reading and writing of single bone values to an implementation object that is built
 * on top of the base animator's implementation.
 */
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"

#include "OrvexEngine/Implementation/Objects/Animation/DirectSkeletonAnimatorImpl.h"

namespace
{
const char* const DIRECT_ANIMATOR_SOURCE = "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator";
} // namespace

CDirectSkeletonAnimator::CDirectSkeletonAnimator(CObject3D* pObject) : CSkeletonAnimator(pObject, DIRECT_ANIMATOR_SOURCE)
{
    // The base constructor has already made the animator implementation and attached it to the
    // object, so it can be handed over here.
    TFace<CDirectSkeletonAnimatorImpl>::ConstructImplementation(this, GetAnimatorImpl());
}

// The bone implementation goes first, while the base part it was built on still exists; the base
// destructor then detaches.
CDirectSkeletonAnimator::~CDirectSkeletonAnimator() { TFace<CDirectSkeletonAnimatorImpl>::DestroyImplementation(); }

void CDirectSkeletonAnimator::SetBoneTranslation(const CBone* pBone, const OrvexVector3f& vTranslation)
{
    GetDirectImpl()->SetBoneTranslation(pBone, vTranslation);
}

void CDirectSkeletonAnimator::SetBoneRotation(const CBone* pBone, const OrvexQuaternion& qRotation)
{
    GetDirectImpl()->SetBoneRotation(pBone, qRotation);
}

OrvexVector3f CDirectSkeletonAnimator::GetBoneTranslation(const CBone* pBone) const
{
    return GetDirectImpl()->GetBoneTranslation(pBone);
}

OrvexQuaternion CDirectSkeletonAnimator::GetBoneRotation(const CBone* pBone) const
{
    return GetDirectImpl()->GetBoneRotation(pBone);
}
