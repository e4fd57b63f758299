// The implementation of CSkeletonAnimator (OrvexEngine/Interface/Objects/Animation/
// SkeletonAnimator.h): the attached object, the skeletal animation configuration made for its
// model's mesh (counted) and the configuration's final result.
#pragma once

#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimator.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/VRefCounter.h"

class CSkeletonAnimatorImpl : public IAnimatorInterface, public TImplementation<CSkeletonAnimator, CBaseImpl>
{
public:
    CSkeletonAnimatorImpl(CSkeletonAnimator* pFace, CBaseFace::SFaceData* pFaceData);

    CObject3D* GetAttachedObject() const override { return m_pObject; }
    ~CSkeletonAnimatorImpl() override;
    void Reserved2() override {}
    float Reserved3() const override { return 0.0f; }
    void Reserved4() override {}
    void Reserved5() override {}
    bool Reserved6() const override { return false; }
    void Reserved7() override {}
    void Reserved8() override {}

    // Keeps the object, makes a configuration for its model's mesh (none without a model or
    // skeleton), gives it to the object's engine entity and joins the object's animator list.
    void Attach(CObject3D* pObject);
    // Releases the configuration and leaves the object's animator list.
    void Detach();
    // The object goes first: the animator lets go of it and of its configuration.
    void ForgetObject();

    // The configuration (null when none could be made) and its final result.
    VisAnimConfig_cl* GetConfig() const { return m_spConfig; }
    VisAnimFinalSkeletalResult_cl* GetFinalResult() const { return m_pFinalResult; }

private:
    CObject3D* m_pObject = nullptr;
    VSmartPtr<VisAnimConfig_cl> m_spConfig;
    VisAnimFinalSkeletalResult_cl* m_pFinalResult = nullptr; // the configuration's
};
