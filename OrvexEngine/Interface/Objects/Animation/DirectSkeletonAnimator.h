// An animator that writes single bone values of its object's model directly: each rotation or
// translation set replaces the animated local value of that bone in the final result of the
// object's animation configuration (until set again). Used for bones a program turns itself
// (control surfaces, landing gear). Implemented by CDirectSkeletonAnimatorImpl
// (OrvexEngine/Implementation/Objects/Animation/DirectSkeletonAnimatorImpl.h), whose base is the
// animator's CSkeletonAnimatorImpl; its own attach and detach steps do nothing beyond that.
#pragma once

#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimator.h"

class CBone;
class CDirectSkeletonAnimatorImpl;

template <>
struct TFaceStorage<CDirectSkeletonAnimatorImpl>
{
    static constexpr size_t kSize = 32;
};

// The direct animator operations, in slot order. A null bone, a bone of another skeleton or an
// object without a configuration (a model without a skeleton) sets nothing and reads the
// identity.
class IDirectSkeletonAnimatorInterface
{
public:
    virtual ~IDirectSkeletonAnimatorInterface() = default;
    virtual void SetBoneTranslation(const CBone* pBone, const OrvexVector3f& vTranslation) = 0;
    virtual void SetBoneRotation(const CBone* pBone, const OrvexQuaternion& qRotation) = 0;
    // The bone's value in the current local-space result.
    virtual OrvexVector3f GetBoneTranslation(const CBone* pBone) const = 0;
    virtual OrvexQuaternion GetBoneRotation(const CBone* pBone) const = 0;
};

class CDirectSkeletonAnimator : public CSkeletonAnimator,
                                public IDirectSkeletonAnimatorInterface,
                                public TFace<CDirectSkeletonAnimatorImpl>
{
public:
    // The engine's flag of a custom bone value that replaces the animated one.
    static constexpr int CUSTOM_BONE_FLAGS = 5;

    // Attaches to the object.
    explicit CDirectSkeletonAnimator(CObject3D* pObject);
    // Detaches.
    ~CDirectSkeletonAnimator() override;

    void SetBoneTranslation(const CBone* pBone, const OrvexVector3f& vTranslation) override;
    void SetBoneRotation(const CBone* pBone, const OrvexQuaternion& qRotation) override;
    OrvexVector3f GetBoneTranslation(const CBone* pBone) const override;
    OrvexQuaternion GetBoneRotation(const CBone* pBone) const override;

    CDirectSkeletonAnimatorImpl* GetDirectImpl() const { return TFace<CDirectSkeletonAnimatorImpl>::GetImplementation(); }
};
