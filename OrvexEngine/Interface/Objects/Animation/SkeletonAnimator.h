// The base of the animators that pose a 3D object's model (CObject3D): an animator attaches
// to its object when it is built (it gives the object's engine entity a skeletal animation
// configuration for the model's mesh and joins the object's animator list) and detaches when
// it is destroyed; it must be destroyed before its object. Implemented by
// CSkeletonAnimatorImpl (OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h).
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CObject3D;
class CSkeletonAnimatorImpl;

template <>
struct TFaceStorage<CSkeletonAnimatorImpl>
{
    static constexpr size_t kSize = 64;
};

// The animator operations, in slot order. Slots 2 to 8 have no effect in every animator of
// this system (slot 3 answers 0, slot 6 false).
class IAnimatorInterface
{
public:
    virtual CObject3D* GetAttachedObject() const = 0;
    virtual ~IAnimatorInterface() = default;
    virtual void Reserved2() = 0;
    virtual float Reserved3() const = 0;
    virtual void Reserved4() = 0;
    virtual void Reserved5() = 0;
    virtual bool Reserved6() const = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
};

class CSkeletonAnimator : public IAnimatorInterface, public CBaseFace, public TFace<CSkeletonAnimatorImpl>
{
public:
    // Attaches to the object.
    CSkeletonAnimator(CObject3D* pObject, const char* szInterfaceSource);
    // Detaches.
    ~CSkeletonAnimator() override;

    CObject3D* GetAttachedObject() const override;
    void Reserved2() override {}
    float Reserved3() const override { return 0.0f; }
    void Reserved4() override {}
    void Reserved5() override {}
    bool Reserved6() const override { return false; }
    void Reserved7() override {}
    void Reserved8() override {}

    CSkeletonAnimatorImpl* GetAnimatorImpl() const { return TFace<CSkeletonAnimatorImpl>::GetImplementation(); }
};
