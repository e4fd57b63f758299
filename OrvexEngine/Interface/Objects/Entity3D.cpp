/*
 * Forwards the entity's operations to the implementation built inside the face. Hierarchy calls
 * also translate, turning faces into implementations on the way in and implementations into faces
 * on the way out. The re-parenting methods at the end are composed from these calls. They read the
 * world values they need before changing any link or local value, because the world transform is
 * derived from the parent chain.
 */
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"

const char* const CEntity3D::kInterfaceSource = "OrvexEngine/Interface/Objects/Entity3D";

CEntity3D::CEntity3D() : CEntity3D(kInterfaceSource)
{
    // The delegated constructor has already built the implementation, so it can be initialised
    // here.
    GetEntity3DImpl()->InitWithoutEngineObject();
}

CEntity3D::CEntity3D(const char* szInterfaceSource) : CBaseFace(szInterfaceSource)
{
    ConstructImplementation(this, GetFaceData());
}

// Derived parts are gone by now; the entity part ends every destruction.
CEntity3D::~CEntity3D()
{
    // Needs the implementation alive, so it precedes DestroyImplementation. A virtual call back
    // into the face from here runs CEntity3D's own version, never a derived override.
    GetEntity3DImpl()->Deinit();
    DestroyImplementation();
}

void CEntity3D::SetPosition(const OrvexVector3f& vPosition)
{
    GetEntity3DImpl()->SetPosition(vPosition);
}

void CEntity3D::IncPosition(const OrvexVector3f& vDelta)
{
    GetEntity3DImpl()->IncPosition(vDelta);
}

const OrvexVector3f& CEntity3D::GetPosition() const
{
    return GetEntity3DImpl()->GetPosition();
}

void CEntity3D::SetGlobalPosition(const OrvexVector3f& vPosition)
{
    GetEntity3DImpl()->SetGlobalPosition(vPosition);
}

void CEntity3D::IncGlobalPosition(const OrvexVector3f& vDelta)
{
    GetEntity3DImpl()->IncGlobalPosition(vDelta);
}

const OrvexVector3f& CEntity3D::GetGlobalPosition() const
{
    return GetEntity3DImpl()->GetGlobalPosition();
}

const OrvexQuaternion& CEntity3D::GetOrientation() const
{
    return GetEntity3DImpl()->GetOrientation();
}

const OrvexVector3f& CEntity3D::GetDirection() const
{
    return GetEntity3DImpl()->GetDirection();
}

const OrvexVector3f& CEntity3D::GetUpDirection() const
{
    return GetEntity3DImpl()->GetUpDirection();
}

const OrvexVector3f& CEntity3D::GetSideDirection() const
{
    return GetEntity3DImpl()->GetSideDirection();
}

void CEntity3D::SetOrientation(const OrvexQuaternion& qOrientation)
{
    GetEntity3DImpl()->SetOrientation(qOrientation);
}

void CEntity3D::SetOrientation(const OrvexMatrix3x3& mOrientation)
{
    GetEntity3DImpl()->SetOrientation(mOrientation);
}

void CEntity3D::SetOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp)
{
    GetEntity3DImpl()->SetOrientation(vDirection, vUp);
}

void CEntity3D::Rotate(const OrvexQuaternion& qRotation)
{
    GetEntity3DImpl()->Rotate(qRotation);
}

void CEntity3D::Rotate(const OrvexVector3f& vAxis, float fAngle)
{
    GetEntity3DImpl()->Rotate(vAxis, fAngle);
}

const OrvexMatrix3x3& CEntity3D::GetOrientationMatrix() const
{
    return GetEntity3DImpl()->GetOrientationMatrix();
}

const OrvexQuaternion& CEntity3D::GetGlobalOrientation() const
{
    return GetEntity3DImpl()->GetGlobalOrientation();
}

const OrvexVector3f& CEntity3D::GetGlobalDirection() const
{
    return GetEntity3DImpl()->GetGlobalDirection();
}

const OrvexVector3f& CEntity3D::GetGlobalUpDirection() const
{
    return GetEntity3DImpl()->GetGlobalUpDirection();
}

const OrvexVector3f& CEntity3D::GetGlobalSideDirection() const
{
    return GetEntity3DImpl()->GetGlobalSideDirection();
}

void CEntity3D::SetGlobalOrientation(const OrvexQuaternion& qOrientation)
{
    GetEntity3DImpl()->SetGlobalOrientation(qOrientation);
}

void CEntity3D::SetGlobalOrientation(const OrvexMatrix3x3& mOrientation)
{
    GetEntity3DImpl()->SetGlobalOrientation(mOrientation);
}

void CEntity3D::SetGlobalOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp)
{
    GetEntity3DImpl()->SetGlobalOrientation(vDirection, vUp);
}

void CEntity3D::GlobalRotate(const OrvexQuaternion& qRotation)
{
    GetEntity3DImpl()->GlobalRotate(qRotation);
}

void CEntity3D::GlobalRotate(const OrvexVector3f& vAxis, float fAngle)
{
    GetEntity3DImpl()->GlobalRotate(vAxis, fAngle);
}

const OrvexMatrix3x3& CEntity3D::GetGlobalOrientationMatrix() const
{
    return GetEntity3DImpl()->GetGlobalOrientationMatrix();
}

void CEntity3D::SetScale(const OrvexVector3f& vScale)
{
    GetEntity3DImpl()->SetScale(vScale);
}

const OrvexVector3f& CEntity3D::GetScale() const
{
    return GetEntity3DImpl()->GetScale();
}

void CEntity3D::SetGlobalScale(const OrvexVector3f& vScale)
{
    GetEntity3DImpl()->SetGlobalScale(vScale);
}

const OrvexVector3f& CEntity3D::GetGlobalScale() const
{
    return GetEntity3DImpl()->GetGlobalScale();
}

void CEntity3D::SetActive(bool bActive)
{
    GetEntity3DImpl()->SetActive(bActive);
}

bool CEntity3D::IsActive() const
{
    return GetEntity3DImpl()->IsActive();
}

// Not const, since the first call may create the set.
CCollisional* CEntity3D::GetCollisional()
{
    return GetEntity3DImpl()->GetCollisional();
}

// --- Hierarchy ---

int CEntity3D::AddChild(CEntity3D* pChild)
{
    // Null is passed on instead of being stopped here, so the implementation refuses it; the test
    // only avoids asking a null face for its implementation.
    return GetEntity3DImpl()->AddChild(pChild ? pChild->GetEntity3DImpl() : nullptr);
}

void CEntity3D::RemoveChild(CEntity3D* pChild)
{
    if (pChild)
        GetEntity3DImpl()->RemoveChild(pChild->GetEntity3DImpl());
}

// Removal moves the last child into the gap: taking index 1 from A, B, C, D leaves A, D, C. Loops
// that remove while iterating should therefore run from the last index down.
void CEntity3D::RemoveChildAt(int iIndex)
{
    GetEntity3DImpl()->RemoveChildAt(iIndex);
}

int CEntity3D::GetChildrenCount() const
{
    return GetEntity3DImpl()->GetChildrenCount();
}

CEntity3D* CEntity3D::GetChild(int iIndex) const
{
    // The list holds implementations, so the result is mapped back to its face; null covers an
    // index outside the list.
    CEntity3DImpl* pChild = GetEntity3DImpl()->GetChild(iIndex);
    return pChild ? pChild->GetFace() : nullptr;
}

CEntity3D* CEntity3D::GetParent() const
{
    CEntity3DImpl* pParent = GetEntity3DImpl()->GetParent();
    return pParent ? pParent->GetFace() : nullptr;
}

// --- Re-parenting that keeps the world transform ---

void CEntity3D::AttachChildKeepTransform(CEntity3D* pChild)
{
    if (!pChild)
        return;
    // Copied by value, because the getters return references to results that later calls may
    // overwrite.
    const OrvexMatrix3x3 mParent = GetGlobalOrientationMatrix();
    const OrvexVector3f vScale = GetGlobalScale();
    const OrvexMatrix3x3 mChild = pChild->GetGlobalOrientationMatrix();
    // The global matrix is a rotation without scale, so its transpose is its inverse.
    const OrvexMatrix3x3 mParentT = mParent.GetTransposed();

    // Turns the world offset into the parent's axes. With the parent at (10, 0, 0), its direction
    // along (0, 1, 0) and the child at (10, 4, 0), the offset (0, 4, 0) becomes (4, 0, 0).
    const OrvexVector3f vOffset = mParentT * (pChild->GetGlobalPosition() - GetGlobalPosition());
    OrvexVector3f vLocal = vOffset;
    // The parent's scale will multiply the local position, so it is divided out: 4 under a scale
    // of 2 is stored as 2. No scale component may be zero.
    vLocal.Set(vOffset.x / vScale.x, vOffset.y / vScale.y, vOffset.z / vScale.z);
    pChild->SetPosition(vLocal);
    // Once linked, the parent's rotation times this product gives mChild again.
    pChild->SetOrientation(mParentT * mChild);
    AddChild(pChild);
}

void CEntity3D::DetachChildKeepTransform(CEntity3D* pChild)
{
    if (!pChild)
        return;
    // Both values must be read before RemoveChild, which takes the parent's share out of the world
    // transform. The scale is not carried over; the child keeps its local one.
    const OrvexMatrix3x3 mWorld = pChild->GetGlobalOrientationMatrix();
    const OrvexVector3f vWorld = pChild->GetGlobalPosition();
    RemoveChild(pChild);
    pChild->SetOrientation(mWorld);
    pChild->SetPosition(vWorld);
}

void CEntity3D::AttachObject(CEntity3D* pParent)
{
    if (pParent)
    {
        // Taken before AddChild, since linking changes what this entity's global getters return.
        const OrvexVector3f vOffset = GetGlobalPosition() - pParent->GetGlobalPosition();
        const OrvexMatrix3x3 mWorld = GetGlobalOrientationMatrix();
        const OrvexMatrix3x3 mParentT = pParent->GetGlobalOrientationMatrix().GetTransposed();
        pParent->AddChild(this);
        SetOrientation(mParentT * mWorld);
        SetPosition(mParentT * vOffset);
        return;
    }
    // A top-level entity's local values already are its world values, so nothing needs changing.
    if (!GetParent())
        return;
    // Read while the parent still contributes; after RemoveChild these would be the old local
    // values.
    const OrvexVector3f vWorld = GetGlobalPosition();
    const OrvexMatrix3x3 mWorld = GetGlobalOrientationMatrix();
    GetParent()->RemoveChild(this);
    SetPosition(vWorld);
    SetOrientation(mWorld);
}
