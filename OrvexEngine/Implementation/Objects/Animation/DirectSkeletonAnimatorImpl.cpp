/*
 * Writes the translation or rotation of single bones into the final result of the base's
 * configuration, and reads current values back from it. Each accessor first turns its bone into an
 * index through BoneIndex; for a refused bone a setter does nothing and a getter returns a
 * default-constructed value. The base must therefore be attached to an object with a model, and
 * have a configuration, before these calls take effect.
 */
#include "OrvexEngine/Implementation/Objects/Animation/DirectSkeletonAnimatorImpl.h"

#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"

static_assert(sizeof(CDirectSkeletonAnimatorImpl) <= TFaceStorage<CDirectSkeletonAnimatorImpl>::kSize,
              "CDirectSkeletonAnimatorImpl does not fit its face");

CDirectSkeletonAnimatorImpl::CDirectSkeletonAnimatorImpl(CDirectSkeletonAnimator* pFace, CSkeletonAnimatorImpl* pAnimatorImpl)
    : TImplementation<CDirectSkeletonAnimator, CSkeletonAnimatorImpl>(pFace, pAnimatorImpl)
{
}

int CDirectSkeletonAnimatorImpl::BoneIndex(const CBone* pBone) const
{
    const CObject3D* pObject = GetBase()->GetAttachedObject();
    const CModel3D* pModel = pObject ? pObject->GetModel() : nullptr;
    // An index has meaning only within its own skeleton: the same number in another model's
    // skeleton is a different bone, or none. Testing the final result here as well lets the
    // accessors use it unchecked once they hold an index of 0 or more.
    if (!pBone || !GetBase()->GetFinalResult() || !pModel || pBone->GetSkeleton() != pModel->GetSkeleton())
        return -1;
    return pBone->GetIndex();
}

void CDirectSkeletonAnimatorImpl::SetBoneTranslation(const CBone* pBone, const OrvexVector3f& vTranslation)
{
    const int iBone = BoneIndex(pBone);
    if (iBone >= 0)
        GetBase()->GetFinalResult()->SetCustomBoneTranslation(iBone, VisVector_cl(vTranslation.x, vTranslation.y, vTranslation.z),
                                                             CDirectSkeletonAnimator::CUSTOM_BONE_FLAGS);
}

void CDirectSkeletonAnimatorImpl::SetBoneRotation(const CBone* pBone, const OrvexQuaternion& qRotation)
{
    const int iBone = BoneIndex(pBone);
    if (iBone >= 0)
        GetBase()->GetFinalResult()->SetCustomBoneRotation(iBone, VisQuat_cl{qRotation.x, qRotation.y, qRotation.z, qRotation.w},
                                                          CDirectSkeletonAnimator::CUSTOM_BONE_FLAGS);
}

OrvexVector3f CDirectSkeletonAnimatorImpl::GetBoneTranslation(const CBone* pBone) const
{
    const int iBone = BoneIndex(pBone);
    if (iBone < 0)
        return OrvexVector3f();
    // Taken from the result's current local-space pose, the bone's whole value there and not just
    // what the setters put in.
    const VisVector_cl v = GetBase()->GetFinalResult()->GetCurrentLocalSpaceResult()->GetBoneTranslation(iBone);
    return OrvexVector3f(v.x, v.y, v.z);
}

OrvexQuaternion CDirectSkeletonAnimatorImpl::GetBoneRotation(const CBone* pBone) const
{
    const int iBone = BoneIndex(pBone);
    if (iBone < 0)
        return OrvexQuaternion();
    const VisQuat_cl q = GetBase()->GetFinalResult()->GetCurrentLocalSpaceResult()->GetBoneRotation(iBone);
    return OrvexQuaternion(q.x, q.y, q.z, q.w);
}
