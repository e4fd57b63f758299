/*
 * Ties an animator to an object and plays a sequence on its model's skeleton. Attach makes the
 * configuration, gives it to the object's entity and enters the animator in the object's list;
 * Detach and ForgetObject drop it again. For the simple animator the order is Attach,
 * CreateAnimControl, SetSequence, since the control needs the attached object's skeleton and
 * SetSequence connects it to the final result. Without a control the time and position setters do
 * nothing and the getters return 0.
 */
#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"

#include "OrvexEngine/Implementation/Objects/Animation/SimpleSkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimationSequenceImpl.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

static_assert(sizeof(CSkeletonAnimatorImpl) <= TFaceStorage<CSkeletonAnimatorImpl>::kSize,
              "CSkeletonAnimatorImpl does not fit its face");
static_assert(sizeof(CSimpleSkeletonAnimatorImpl) <= TFaceStorage<CSimpleSkeletonAnimatorImpl>::kSize,
              "CSimpleSkeletonAnimatorImpl does not fit its face");

namespace
{
// The mesh of the object's model, or null.
VDynamicMesh* ModelMesh(const CObject3D* pObject)
{
    const CModel3D* pModel = pObject ? pObject->GetModel() : nullptr;
    return pModel ? pModel->GetImpl()->GetMesh() : nullptr;
}
} // namespace

CSkeletonAnimatorImpl::CSkeletonAnimatorImpl(CSkeletonAnimator* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CSkeletonAnimator, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CSkeletonAnimatorImpl::~CSkeletonAnimatorImpl() = default;

void CSkeletonAnimatorImpl::Attach(CObject3D* pObject)
{
    m_pObject = pObject;
    if (!pObject)
        return;
    // The call also fills in the final result, which belongs to the configuration; the two are
    // therefore always cleared together.
    m_spConfig = VisAnimConfig_cl::CreateSkeletalConfig(ModelMesh(pObject), &m_pFinalResult);
    // An object without an engine entity still gets the animator in its list below.
    if (VisBaseEntity_cl* pEntity = pObject->GetObject3DImpl()->GetEngineEntity())
        pEntity->SetAnimConfig(m_spConfig);
    pObject->GetObject3DImpl()->GetAnimators().PushBack(GetFace());
}

void CSkeletonAnimatorImpl::Detach()
{
    // Cleared before the object is tested, so an animator that was attached to nothing ends up
    // empty too.
    m_spConfig = nullptr;
    m_pFinalResult = nullptr;
    if (!m_pObject)
        return;
    CVectorSimple<CSkeletonAnimator*>& animators = m_pObject->GetObject3DImpl()->GetAnimators();
    const int32_t iIndex = animators.Find(GetFace());
    // An index at or past the count means the animator is not in the list, and nothing is removed.
    if (iIndex < animators.GetCount())
        animators.RemoveAt(iIndex);
    m_pObject = nullptr;
}

void CSkeletonAnimatorImpl::ForgetObject()
{
    // Unlike Detach, this leaves the object's animator list alone, because the object is going
    // away.
    m_spConfig = nullptr;
    m_pFinalResult = nullptr;
    m_pObject = nullptr;
}

CSimpleSkeletonAnimatorImpl::CSimpleSkeletonAnimatorImpl(CSimpleSkeletonAnimator* pFace,
                                                         CSkeletonAnimatorImpl* pAnimatorImpl)
    : TImplementation<CSimpleSkeletonAnimator, CSkeletonAnimatorImpl>(pFace, pAnimatorImpl)
{
}

void CSimpleSkeletonAnimatorImpl::CreateAnimControl()
{
    // With no attached object, model, mesh or skeleton, no control is made and the later calls
    // fall back to their defaults.
    VDynamicMesh* pMesh = ModelMesh(GetBase()->GetAttachedObject());
    VisSkeleton_cl* pSkeleton = pMesh ? pMesh->GetSkeleton() : nullptr;
    if (!pSkeleton)
        return;
    m_spControl = new VisSkeletalAnimControl_cl(pSkeleton, 0);
    m_spControl->m_uManualTimeFlag = 1;
}

void CSimpleSkeletonAnimatorImpl::ReleaseAnimControl()
{
    if (VisAnimFinalSkeletalResult_cl* pResult = GetBase()->GetFinalResult())
        if (pResult->GetSkeletalAnimInput() == m_spControl.GetPtr())
            pResult->SetSkeletalAnimInput(nullptr);
    m_spControl = nullptr;
}

void CSimpleSkeletonAnimatorImpl::SetSequence(CSkeletonAnimationSequence* pSequence)
{
    // Remembered even without a control, so GetSequence returns it. CreateAnimControl does not
    // apply it: a control made later plays it only after another SetSequence.
    m_pSequence = pSequence;
    if (!m_spControl)
        return;
    m_spControl->SetAnimSequence(pSequence ? pSequence->GetImpl()->GetEngineSequence() : nullptr);
    if (VisAnimFinalSkeletalResult_cl* pResult = GetBase()->GetFinalResult())
        pResult->SetSkeletalAnimInput(m_spControl);
}

void CSimpleSkeletonAnimatorImpl::SetCurrentSequenceTime(float fTime)
{
    if (m_spControl)
        m_spControl->SetCurrentSequenceTime(fTime);
}

void CSimpleSkeletonAnimatorImpl::SetCurrentSequencePosition(float fPosition)
{
    if (m_spControl)
        m_spControl->SetCurrentSequencePosition(fPosition);
}

float CSimpleSkeletonAnimatorImpl::GetCurrentSequenceTime() const
{
    return m_spControl ? m_spControl->GetCurrentSequenceTime() : 0.0f;
}

float CSimpleSkeletonAnimatorImpl::GetCurrentSequencePosition() const
{
    if (!m_spControl || !m_spControl->GetAnimSequence())
        return 0.0f;
    const float fLength = m_spControl->GetAnimSequence()->GetLength();
    // Guards the division below. With a length of 2 and a time of 0.5 the position is 0.25; an
    // empty sequence reports 0.
    if (fLength <= 0.0f)
        return 0.0f;
    return m_spControl->GetCurrentSequenceTime() / fLength;
}
