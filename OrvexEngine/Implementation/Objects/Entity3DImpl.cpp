#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"

#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisCallbackManager.h"

#include <cmath>
#include <string>

static_assert(sizeof(CEntity3DImpl) <= TFaceStorage<CEntity3DImpl>::kSize, "CEntity3DImpl does not fit its face");

namespace
{
// Positions and scales that move by no more than this in every coordinate are ignored, so
// that jitter does not invalidate the hierarchy.
const float kTransformThreshold = 0.01f;
// A scale within this of 1 in every component counts as unscaled: the scaled local matrix is
// then a plain copy and no square roots are taken.
const float kUnitScaleTolerance = 1e-4f;
// The children list starts large enough for the biggest models' part trees.
const int kChildrenFirstCapacity = 48;
const float kChildrenGrowth = 1.5f;
// The collisional set of an entity usually holds one object.
const int kCollisionalFirstCapacity = 1;

bool WithinThreshold(const OrvexVector3f& a, const OrvexVector3f& b)
{
    return std::fabs(a.x - b.x) <= kTransformThreshold && std::fabs(a.y - b.y) <= kTransformThreshold &&
           std::fabs(a.z - b.z) <= kTransformThreshold;
}

VisMatrix3x3_cl ToEngineMatrix(const OrvexMatrix3x3& m)
{
    return VisMatrix3x3_cl(m.m_f[0], m.m_f[1], m.m_f[2], m.m_f[3], m.m_f[4], m.m_f[5], m.m_f[6], m.m_f[7], m.m_f[8]);
}

OrvexQuaternion AxisAngleQuaternion(const OrvexVector3f& vAxis, float fAngle)
{
    const float fSin = std::sin(fAngle * 0.5f);
    return OrvexQuaternion(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fAngle * 0.5f));
}
} // namespace

CEntity3DImpl* CEntity3DImpl::s_pFirstActive = nullptr;
CEntity3DImpl* CEntity3DImpl::s_pLastActive = nullptr;
int CEntity3DImpl::s_iActiveCount = 0;

CEntity3DImpl::CEntity3DImpl(CEntity3D* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CEntity3D, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)),
      THierarchicalObject<CEntity3DImpl>(kChildrenFirstCapacity, kChildrenGrowth)
{
    // Both scales start as (0, 0, 0, 1); either initialisation sets them to 1.
    m_vLocalScale.Set(0.0f, 0.0f, 0.0f);
    m_vGlobalScale.Set(0.0f, 0.0f, 0.0f);
}

CEntity3DImpl::~CEntity3DImpl()
{
    // Deinit normally ran already; whatever it left is let go here.
    m_spEngineObject = nullptr;
    DeregisterFromEngineCallback();
    UnlinkActive();
    delete m_pCollisional;
    m_pCollisional = nullptr;

    if (CEntity3DImpl* pParent = GetParent())
        pParent->RemoveChild(this);
    // Each child becomes top-level as if removed: its caches and synced flags are invalidated,
    // its scaled flag recomputed, and its hook runs. Its local transform is kept.
    while (GetChildrenCount() > 0)
        RemoveChildAt(GetChildrenCount() - 1);
}

// --- Hook and invalidation ---

void CEntity3DImpl::OnTransformChanged()
{
    GetFace()->OnTransformChanged();
    // The count is read again after each child: a hook may change the list.
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->OnTransformChanged();
}

void CEntity3DImpl::InvalidateRotation()
{
    m_bGlobalMatrixValid = false;
    m_bGlobalRotationValid = false;
    m_bEngineOrientationSynced = false;
    m_bCollisionalSynced = false;
    // Turning or scaling an entity moves its descendants as well as turning them.
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->InvalidateAll();
}

void CEntity3DImpl::InvalidateAll()
{
    ClearValidity();
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->InvalidateAll();
}

void CEntity3DImpl::InvalidatePosition()
{
    m_bGlobalMatrixValid = false;
    m_bGlobalPositionValid = false;
    m_bEnginePositionSynced = false;
    m_bCollisionalSynced = false;
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->InvalidatePosition();
}

void CEntity3DImpl::ClearValidity()
{
    m_bGlobalMatrixValid = false;
    m_bGlobalRotationValid = false;
    m_bGlobalPositionValid = false;
    m_bEngineOrientationSynced = false;
    m_bEnginePositionSynced = false;
    m_bCollisionalSynced = false;
}

bool CEntity3DImpl::HasOwnScale() const
{
    return std::fabs(m_vLocalScale.x - 1.0f) > kUnitScaleTolerance || std::fabs(m_vLocalScale.y - 1.0f) > kUnitScaleTolerance ||
           std::fabs(m_vLocalScale.z - 1.0f) > kUnitScaleTolerance;
}

void CEntity3DImpl::UpdateScaledFlag(bool bParentScaled)
{
    m_bScaled = bParentScaled || HasOwnScale();
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->UpdateScaledFlag(m_bScaled);
}

// --- Local setters ---

void CEntity3DImpl::SetPosition(const OrvexVector3f& vPosition)
{
    if (WithinThreshold(vPosition, m_vLocalPosition))
        return;
    m_vLocalPosition = vPosition;
    InvalidatePosition();
    OnTransformChanged();
}

void CEntity3DImpl::IncPosition(const OrvexVector3f& vDelta)
{
    m_vLocalPosition += vDelta;
    InvalidatePosition();
    OnTransformChanged();
}

void CEntity3DImpl::SetOrientation(const OrvexQuaternion& qOrientation)
{
    SetOrientation(qOrientation.GetRotationMatrix());
}

void CEntity3DImpl::SetOrientation(const OrvexMatrix3x3& mOrientation)
{
    m_mLocalRotation = mOrientation;
    InvalidateRotation();
    OnTransformChanged();
}

void CEntity3DImpl::SetOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp)
{
    SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vUp.Cross(vDirection), vUp));
}

void CEntity3DImpl::Rotate(const OrvexQuaternion& qRotation)
{
    // The rotation may be this entity's own orientation result, which GetOrientation
    // overwrites: take it first.
    const OrvexQuaternion qTurn = qRotation;
    SetOrientation(GetOrientation() * qTurn);
}

void CEntity3DImpl::Rotate(const OrvexVector3f& vAxis, float fAngle)
{
    Rotate(AxisAngleQuaternion(vAxis, fAngle));
}

void CEntity3DImpl::SetScale(const OrvexVector3f& vScale)
{
    if (WithinThreshold(vScale, m_vLocalScale))
        return;
    m_vLocalScale = vScale;
    CEntity3DImpl* pParent = GetParent();
    UpdateScaledFlag(pParent && pParent->m_bScaled);
    if (!pParent)
        m_vGlobalScale = vScale;
    InvalidateRotation();
    OnTransformChanged();
}

void CEntity3DImpl::SetPositionAndOrientation(const OrvexVector3f& vPosition, const OrvexQuaternion& qOrientation)
{
    m_vLocalPosition = vPosition;
    m_mLocalRotation = qOrientation.GetRotationMatrix();
    InvalidateAll();
    OnTransformChanged();
}

// --- Global setters: only a top-level entity can take world values ---

bool CEntity3DImpl::RefuseGlobalSetter(const char* szMethod, int iLine) const
{
    if (!GetParent())
        return false;
    OrvexReport(__FILE__, szMethod, iLine, "Not implemented yet - file: %s, line %s\n", __FILE__, std::to_string(iLine).c_str());
    return true;
}

void CEntity3DImpl::SetGlobalPosition(const OrvexVector3f& vPosition)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::SetGlobalPosition", __LINE__))
        SetPosition(vPosition);
}

void CEntity3DImpl::IncGlobalPosition(const OrvexVector3f& vDelta)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::IncGlobalPosition", __LINE__))
        IncPosition(vDelta);
}

void CEntity3DImpl::SetGlobalOrientation(const OrvexQuaternion& qOrientation)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::SetGlobalOrientation", __LINE__))
        SetOrientation(qOrientation);
}

void CEntity3DImpl::SetGlobalOrientation(const OrvexMatrix3x3& mOrientation)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::SetGlobalOrientation", __LINE__))
        SetOrientation(mOrientation);
}

void CEntity3DImpl::SetGlobalOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::SetGlobalOrientation", __LINE__))
        SetOrientation(vDirection, vUp);
}

void CEntity3DImpl::GlobalRotate(const OrvexQuaternion& qRotation)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::GlobalRotate", __LINE__))
        Rotate(qRotation);
}

void CEntity3DImpl::GlobalRotate(const OrvexVector3f& vAxis, float fAngle)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::GlobalRotate", __LINE__))
        Rotate(vAxis, fAngle);
}

void CEntity3DImpl::SetGlobalScale(const OrvexVector3f& vScale)
{
    if (!RefuseGlobalSetter("CEntity3DImpl::SetGlobalScale", __LINE__))
        SetScale(vScale);
}

// --- Lazy world values ---

void CEntity3DImpl::ComputeGlobalMatrixAndPosition() const
{
    if (m_bScaled)
    {
        m_mScaledLocal = m_mLocalRotation;
        const float afScale[3] = {m_vLocalScale.x, m_vLocalScale.y, m_vLocalScale.z};
        for (int c = 0; c < 3; ++c)
            m_mScaledLocal.SetColumn(c, m_mLocalRotation.GetColumn(c) * afScale[c]);
    }
    else
    {
        m_mScaledLocal = m_mLocalRotation;
    }

    if (const CEntity3DImpl* pParent = GetParent())
    {
        pParent->MakeGlobalMatrixValid();
        m_mGlobalMatrix = pParent->m_mGlobalMatrix * m_mScaledLocal;
        m_vGlobalPosition = pParent->m_vGlobalPosition + pParent->m_mGlobalMatrix * m_vLocalPosition;
    }
    else
    {
        m_mGlobalMatrix = m_mScaledLocal;
        m_vGlobalPosition = m_vLocalPosition;
    }
    m_bGlobalMatrixValid = true;
    m_bGlobalPositionValid = true;
}

void CEntity3DImpl::ComputeGlobalPosition() const
{
    if (const CEntity3DImpl* pParent = GetParent())
    {
        pParent->MakeGlobalPositionValid();
        m_vGlobalPosition = pParent->m_vGlobalPosition + pParent->m_mGlobalMatrix * m_vLocalPosition;
    }
    else
    {
        m_vGlobalPosition = m_vLocalPosition;
    }
    m_bGlobalPositionValid = true;
}

// A valid world matrix always comes with a valid world position: every change that makes the
// position stale makes the matrix stale too, and computing the matrix computes the position.
void CEntity3DImpl::MakeGlobalMatrixValid() const
{
    if (!m_bGlobalMatrixValid)
        ComputeGlobalMatrixAndPosition();
}

void CEntity3DImpl::MakeGlobalPositionValid() const
{
    if (!m_bGlobalMatrixValid)
        ComputeGlobalMatrixAndPosition();
    else if (!m_bGlobalPositionValid)
        ComputeGlobalPosition();
}

void CEntity3DImpl::MakeGlobalRotationValid() const
{
    if (m_bGlobalRotationValid)
        return;
    MakeGlobalMatrixValid();
    if (m_bScaled)
    {
        float afLength[3];
        for (int c = 0; c < 3; ++c)
        {
            OrvexVector3f vColumn = m_mGlobalMatrix.GetColumn(c);
            afLength[c] = vColumn.Length();
            // A zero scale leaves a zero axis rather than a division by zero.
            if (afLength[c] > 0.0f)
                vColumn /= afLength[c];
            m_mGlobalRotation.SetColumn(c, vColumn);
        }
        m_vGlobalScale.Set(afLength[0], afLength[1], afLength[2]);
    }
    else
    {
        m_mGlobalRotation = m_mGlobalMatrix;
        // A top-level entity keeps the global scale its own SetScale gave it.
        if (GetParent())
            m_vGlobalScale.Set(1.0f, 1.0f, 1.0f);
    }
    m_bGlobalRotationValid = true;
}

const OrvexMatrix3x3& CEntity3DImpl::GetGlobalMatrix() const
{
    MakeGlobalMatrixValid();
    return m_mGlobalMatrix;
}

// --- Getters ---

const OrvexVector3f& CEntity3DImpl::GetGlobalPosition() const
{
    MakeGlobalPositionValid();
    return m_vGlobalPosition;
}

const OrvexQuaternion& CEntity3DImpl::GetOrientation() const
{
    m_qResult.SetFromMatrix(m_mLocalRotation);
    return m_qResult;
}

const OrvexVector3f& CEntity3DImpl::GetDirection() const
{
    m_vAxisResult = m_mLocalRotation.GetColumn(0);
    return m_vAxisResult;
}

const OrvexVector3f& CEntity3DImpl::GetUpDirection() const
{
    m_vAxisResult = m_mLocalRotation.GetColumn(2);
    return m_vAxisResult;
}

const OrvexVector3f& CEntity3DImpl::GetSideDirection() const
{
    m_vAxisResult = m_mLocalRotation.GetColumn(1);
    return m_vAxisResult;
}

const OrvexQuaternion& CEntity3DImpl::GetGlobalOrientation() const
{
    MakeGlobalRotationValid();
    m_qResult.SetFromMatrix(m_mGlobalRotation);
    return m_qResult;
}

const OrvexVector3f& CEntity3DImpl::GetGlobalDirection() const
{
    MakeGlobalRotationValid();
    m_vAxisResult = m_mGlobalRotation.GetColumn(0);
    return m_vAxisResult;
}

const OrvexVector3f& CEntity3DImpl::GetGlobalUpDirection() const
{
    MakeGlobalRotationValid();
    m_vAxisResult = m_mGlobalRotation.GetColumn(2);
    return m_vAxisResult;
}

const OrvexVector3f& CEntity3DImpl::GetGlobalSideDirection() const
{
    MakeGlobalRotationValid();
    m_vAxisResult = m_mGlobalRotation.GetColumn(1);
    return m_vAxisResult;
}

const OrvexMatrix3x3& CEntity3DImpl::GetGlobalOrientationMatrix() const
{
    MakeGlobalRotationValid();
    return m_mGlobalRotation;
}

const OrvexVector3f& CEntity3DImpl::GetGlobalScale() const
{
    if (GetParent() || m_bScaled)
        MakeGlobalRotationValid();
    return m_vGlobalScale;
}

// --- Hierarchy ---

void CEntity3DImpl::OnChildAdded(CEntity3DImpl* pChild)
{
    pChild->InvalidateAll();
    // The flag is settled before the hooks run, so a hook that reads the scale sees the new
    // parent's.
    pChild->UpdateScaledFlag(m_bScaled);
    pChild->OnTransformChanged();
}

void CEntity3DImpl::OnChildRemoved(CEntity3DImpl* pChild)
{
    pChild->InvalidateAll();
    pChild->UpdateScaledFlag(false);
    // A top-level entity's world scale is its own scale, not the one it had under the parent.
    pChild->m_vGlobalScale = pChild->m_vLocalScale;
    pChild->OnTransformChanged();
}

// --- Activity and the active list ---

void CEntity3DImpl::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    if (!m_bHasEngineEntity)
        return;
    if (bActive)
        LinkActive();
    else
        UnlinkActive();
}

void CEntity3DImpl::LinkActive()
{
    if (IsInActiveList())
        return;
    m_pOlder = s_pLastActive;
    m_pNewer = nullptr;
    if (s_pLastActive)
        s_pLastActive->m_pNewer = this;
    else
        s_pFirstActive = this;
    s_pLastActive = this;
    ++s_iActiveCount;
}

void CEntity3DImpl::UnlinkActive()
{
    if (!IsInActiveList())
        return;
    if (m_pOlder)
        m_pOlder->m_pNewer = m_pNewer;
    else
        s_pFirstActive = m_pNewer;
    if (m_pNewer)
        m_pNewer->m_pOlder = m_pOlder;
    else
        s_pLastActive = m_pOlder;
    m_pNewer = nullptr;
    m_pOlder = nullptr;
    --s_iActiveCount;
}

// --- Collisional set ---

CCollisional* CEntity3DImpl::GetCollisional()
{
    if (!m_pCollisional)
    {
        m_pCollisional = new CCollisional(kCollisionalFirstCapacity, 0);
        PushToCollisional();
        RegisterWithEngineCallback();
    }
    else if (!m_bCollisionalSynced)
    {
        PushToCollisional();
    }
    return m_pCollisional;
}

void CEntity3DImpl::PushToCollisional()
{
    MakeGlobalRotationValid();
    MakeGlobalPositionValid();
    m_pCollisional->SetTransform(m_vGlobalPosition, m_mGlobalRotation);
    m_bCollisionalSynced = true;
}

// --- Engine object ---

void CEntity3DImpl::RegisterWithEngineCallback()
{
    if (m_iCallbackRegistered & kRegisteredBit)
        return;
    Vision::Callbacks.OnUpdateSceneBegin += this;
    m_iCallbackRegistered |= kRegisteredBit;
}

void CEntity3DImpl::DeregisterFromEngineCallback()
{
    if (!(m_iCallbackRegistered & kRegisteredBit))
        return;
    Vision::Callbacks.OnUpdateSceneBegin -= this;
    m_iCallbackRegistered &= ~kRegisteredBit;
}

void CEntity3DImpl::ResetForInit()
{
    ClearValidity();
    m_vLocalScale.Set(1.0f, 1.0f, 1.0f);
    m_vGlobalScale.Set(1.0f, 1.0f, 1.0f);
    m_bScaled = false;
    // The set is owned: a set left from before is deleted rather than lost.
    delete m_pCollisional;
    m_pCollisional = nullptr;
}

void CEntity3DImpl::InitWithoutEngineObject()
{
    m_spEngineObject = nullptr;
    ResetForInit();
    m_bActive = false;
}

void CEntity3DImpl::InitWithEngineObject(VisObject3D_cl* pEngineObject)
{
    if (!pEngineObject)
    {
        ORVEX_REPORT("CEntity3DImpl::InitWithEngineObject", "No engine object given; the entity is initialised without one");
        InitWithoutEngineObject();
        return;
    }
    if (m_spEngineObject.GetPtr() != pEngineObject)
        m_spEngineObject = pEngineObject;
    pEngineObject->SetUseEulerAngles(false);
    ResetForInit();
    RegisterWithEngineCallback();
    // Through the face, so that a face that shows or hides its engine entity takes part.
    GetFace()->SetActive(true);
}

void CEntity3DImpl::Deinit()
{
    UnlinkActive();
    DeregisterFromEngineCallback();
    delete m_pCollisional;
    m_pCollisional = nullptr;
    m_spEngineObject = nullptr;
}

VisBaseEntity_cl* CEntity3DImpl::GetEngineEntity() const
{
    // The flag says the engine object is an entity (see SetHasEngineEntity).
    if (!m_bHasEngineEntity)
        return nullptr;
    return static_cast<VisBaseEntity_cl*>(m_spEngineObject.GetPtr());
}

bool CEntity3DImpl::IsEngineEntityHidden() const
{
    const VisBaseEntity_cl* pEntity = GetEngineEntity();
    return pEntity && pEntity->IsHidden();
}

bool CEntity3DImpl::PushToEngineObject()
{
    // Every change of the world transform clears a flag (and makes the caches stale): with
    // both set, the engine object has the transform already and nothing is looked at.
    if (m_bEnginePositionSynced && m_bEngineOrientationSynced)
        return false;
    VisObject3D_cl* pObject = m_spEngineObject.GetPtr();
    if (!pObject || IsEngineEntityHidden())
        return false;
    MakeGlobalRotationValid();
    MakeGlobalPositionValid();
    bool bPushed = false;
    if (!m_bEnginePositionSynced)
    {
        pObject->SetPosition(m_vGlobalPosition.x, m_vGlobalPosition.y, m_vGlobalPosition.z);
        bPushed = true;
    }
    if (!m_bEngineOrientationSynced)
    {
        // The world matrix, not the normalised rotation: the engine object carries the scale.
        pObject->SetRotationMatrix(ToEngineMatrix(m_mGlobalMatrix));
        bPushed = true;
    }
    m_bEnginePositionSynced = true;
    m_bEngineOrientationSynced = true;
    return bPushed;
}

void CEntity3DImpl::OnHandleCallback(IVisCallbackDataObject_cl* /*pData*/)
{
    if (!m_bCollisionalSynced)
    {
        if (m_pCollisional)
            PushToCollisional();
        m_bCollisionalSynced = true;
    }
    PushToEngineObject();
}

void CEntity3DImpl::SyncEngineObject()
{
    if (!PushToEngineObject())
        return;
    if (VisBaseEntity_cl* pEntity = GetEngineEntity())
        pEntity->UpdateVisBoundingBox();
    m_spEngineObject->GetVisData()->HandleNodeTransition();
}

void CEntity3DImpl::SyncActiveEntities()
{
    for (CEntity3DImpl* pEntity = s_pFirstActive; pEntity; pEntity = pEntity->m_pNewer)
        pEntity->SyncEngineObject();
}
