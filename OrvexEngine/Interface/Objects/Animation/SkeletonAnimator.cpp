/*
 * Ties an animator to a 3D object for its whole life and, for the simple animator, adds a control
 * that plays one sequence. Construction runs from the base to the derived class: attach first,
 * then create the control. Destruction runs the other way, so the control is released while the
 * animator is still attached. The playback calls go straight to the simple implementation.
 */
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimator.h"

#include "OrvexEngine/Implementation/Objects/Animation/SimpleSkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"

namespace
{
const char* const SIMPLE_ANIMATOR_SOURCE = "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator";
}

CSkeletonAnimator::CSkeletonAnimator(CObject3D* pObject, const char* szInterfaceSource) : CBaseFace(szInterfaceSource)
{
    // Attaching is part of construction, so a derived constructor body already finds an attached
    // animator.
    TFace<CSkeletonAnimatorImpl>::ConstructImplementation(this, GetFaceData())->Attach(pObject);
}

CSkeletonAnimator::~CSkeletonAnimator()
{
    // Detach needs the implementation, so it must come before DestroyImplementation.
    GetAnimatorImpl()->Detach();
    TFace<CSkeletonAnimatorImpl>::DestroyImplementation();
}

CObject3D* CSkeletonAnimator::GetAttachedObject() const { return GetAnimatorImpl()->GetAttachedObject(); }

CSimpleSkeletonAnimator::CSimpleSkeletonAnimator(CObject3D* pObject) : CSkeletonAnimator(pObject, SIMPLE_ANIMATOR_SOURCE)
{
    // The class inherits two TFace bases, so the call names the one it means.
    TFace<CSimpleSkeletonAnimatorImpl>::ConstructImplementation(this, GetAnimatorImpl())->CreateAnimControl();
}

CSimpleSkeletonAnimator::~CSimpleSkeletonAnimator()
{
    // The control is released before its implementation is destroyed, and before the base
    // destructor detaches from the object.
    GetSimpleImpl()->ReleaseAnimControl();
    TFace<CSimpleSkeletonAnimatorImpl>::DestroyImplementation();
}

void CSimpleSkeletonAnimator::SetSequence(CSkeletonAnimationSequence* pSequence) { GetSimpleImpl()->SetSequence(pSequence); }

CSkeletonAnimationSequence* CSimpleSkeletonAnimator::GetSequence() const { return GetSimpleImpl()->GetSequence(); }

void CSimpleSkeletonAnimator::SetCurrentSequenceTime(float fTime) { GetSimpleImpl()->SetCurrentSequenceTime(fTime); }

void CSimpleSkeletonAnimator::SetCurrentSequencePosition(float fPosition)
{
    GetSimpleImpl()->SetCurrentSequencePosition(fPosition);
}

float CSimpleSkeletonAnimator::GetCurrentSequenceTime() const { return GetSimpleImpl()->GetCurrentSequenceTime(); }

float CSimpleSkeletonAnimator::GetCurrentSequencePosition() const { return GetSimpleImpl()->GetCurrentSequencePosition(); }
