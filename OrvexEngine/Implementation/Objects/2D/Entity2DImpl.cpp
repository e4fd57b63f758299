/*
 * Keeps a 2D entity's local matrix in step with its position and angle, and works out the global
 * matrix on demand through the parent chain. The setters share one order: change the local values,
 * mark the subtree stale with Invalidate, then notify with OnTransformChanged, so a hook that
 * reads a global value already gets the new one. The const global getters go through UpdateGlobal,
 * which refills the mutable cache only when it is stale.
 */
#include "OrvexEngine/Implementation/Objects/2D/Entity2DImpl.h"

#include <algorithm>
#include <cmath>

// Stops the build when a new field makes the class larger than the storage its face declares.
static_assert(sizeof(CEntity2DImpl) <= TFaceStorage<CEntity2DImpl>::kSize, "CEntity2DImpl does not fit its face");

CEntity2DImpl::CEntity2DImpl(CEntity2D* pFace, CBaseFace::SFaceData* pFaceData)
    : THierarchicalObject<CEntity2DImpl>(CHILDREN_FIRST_CAPACITY, 1.5f),
      TImplementation<CEntity2D, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CEntity2DImpl::~CEntity2DImpl()
{
    if (CEntity2DImpl* pParent = GetParent())
        pParent->RemoveChild(this);
    // Taking index 0 each time avoids stale indices while the list shrinks.
    while (GetChildrenCount() > 0)
        RemoveChildAt(0);
}

void CEntity2DImpl::OnTransformChanged()
{
    GetFace()->OnTransformChanged();
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->OnTransformChanged();
}

void CEntity2DImpl::Invalidate()
{
    m_bGlobalValid = false;
    for (int i = 0; i < GetChildrenCount(); ++i)
        GetChild(i)->Invalidate();
}

void CEntity2DImpl::SetRotationRows()
{
    // At an angle of pi/2 row 0 becomes (0, 1) and row 1 (-1, 0), so the row vector (1, 0) turns
    // into (0, 1). Row 2 holds the position and is left alone.
    const float fCos = std::cos(m_fAngle);
    const float fSin = std::sin(m_fAngle);
    m_mLocal(0, 0) = fCos;
    m_mLocal(0, 1) = fSin;
    m_mLocal(1, 0) = -fSin;
    m_mLocal(1, 1) = fCos;
}

void CEntity2DImpl::SetPosition(const OrvexVector2f& vPosition)
{
    // An unchanged position returns early and saves the subtree walk and the notifications.
    if (vPosition.x == m_vPosition.x && vPosition.y == m_vPosition.y)
        return;
    m_mLocal(2, 0) = vPosition.x;
    m_mLocal(2, 1) = vPosition.y;
    m_vPosition = vPosition;
    Invalidate();
    OnTransformChanged();
}

void CEntity2DImpl::IncPosition(const OrvexVector2f& vDelta)
{
    if (vDelta.x == 0.0f && vDelta.y == 0.0f)
        return;
    m_mLocal(2, 0) += vDelta.x;
    m_mLocal(2, 1) += vDelta.y;
    // Copied back from the matrix so that the stored position and row 2 cannot drift apart.
    m_vPosition.Set(m_mLocal(2, 0), m_mLocal(2, 1));
    Invalidate();
    OnTransformChanged();
}

void CEntity2DImpl::SetRotation(float fAngle)
{
    if (fAngle == m_fAngle)
        return;
    m_fAngle = fAngle;
    SetRotationRows();
    Invalidate();
    OnTransformChanged();
}

void CEntity2DImpl::Rotate(float fDelta)
{
    if (fDelta == 0.0f)
        return;
    // The sum is not wrapped, so GetRotation can return more than a full turn.
    m_fAngle += fDelta;
    SetRotationRows();
    Invalidate();
    OnTransformChanged();
}

void CEntity2DImpl::UpdateGlobal() const
{
    if (m_bGlobalValid)
        return;
    const CEntity2DImpl* pParent = GetParent();
    // With row vectors the local matrix stands on the left. GetGlobalMatrix refreshes a stale
    // parent first, so the recursion climbs only as far as the nearest valid ancestor.
    m_mGlobal = pParent ? m_mLocal * pParent->GetGlobalMatrix() : m_mLocal;
    m_vGlobalPosition.Set(m_mGlobal(2, 0), m_mGlobal(2, 1));
    // A scale of rounding must not take the cosine outside arccos's domain.
    const float fCos = std::min(1.0f, std::max(-1.0f, m_mGlobal(1, 1)));
    m_fGlobalAngle = std::acos(fCos);
    if (m_mGlobal(0, 1) > 0.0f)
        m_fGlobalAngle = -m_fGlobalAngle;
    m_bGlobalValid = true;
}

const OrvexVector2f& CEntity2DImpl::GetGlobalPosition() const
{
    UpdateGlobal();
    return m_vGlobalPosition;
}

float CEntity2DImpl::GetGlobalRotation() const
{
    UpdateGlobal();
    return m_fGlobalAngle;
}

const OrvexMatrix3x3& CEntity2DImpl::GetGlobalMatrix() const
{
    UpdateGlobal();
    return m_mGlobal;
}

void CEntity2DImpl::OnChildAdded(CEntity2DImpl* pChild)
{
    pChild->Invalidate();
    pChild->OnTransformChanged();
}

void CEntity2DImpl::OnChildRemoved(CEntity2DImpl* pChild)
{
    pChild->Invalidate();
    pChild->OnTransformChanged();
}

void CEntity2DImpl::InitTransform()
{
    m_mLocal.SetIdentity();
    m_mGlobal.SetIdentity();
    m_vPosition.Set(0.0f, 0.0f);
    m_vGlobalPosition.Set(0.0f, 0.0f);
    m_fAngle = 0.0f;
    m_fGlobalAngle = 0.0f;
    m_fExtraValue = 0.0f;
    m_bGlobalValid = true;
}
