/*
 * Forwards the 2D entity operations to the implementation object held by the face. Callers deal in
 * faces while the implementations keep the tree, so hierarchy calls translate pointers on the way
 * in and on the way out. The constructor builds the implementation and the destructor destroys it;
 * the forwarding calls between them use it without a null check.
 */
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

#include "OrvexEngine/Implementation/Objects/2D/Entity2DImpl.h"

const char* const CEntity2D::kInterfaceSource = "OrvexEngine/Interface/Objects/2D/Entity2D";

namespace
{
// Null passes through as null, so the implementation's AddChild and RemoveChild receive a null
// child as such.
CEntity2DImpl* ImplOf(CEntity2D* pEntity) { return pEntity ? pEntity->GetEntity2DImpl() : nullptr; }
// Turns a missing parent or child into a null face.
CEntity2D* FaceOf(CEntity2DImpl* pImpl) { return pImpl ? pImpl->GetFace() : nullptr; }
} // namespace

CEntity2D::CEntity2D() : CEntity2D(kInterfaceSource) {}

CEntity2D::CEntity2D(const char* szInterfaceSource) : CBaseFace(szInterfaceSource)
{
    // Runs after the CBaseFace part is constructed, since GetFaceData is called on it. Derived
    // constructors run later, so they can already use the entity implementation.
    ConstructImplementation(this, GetFaceData());
}

// Derived destructors have finished by now, so a virtual call made on the face from here reaches
// CEntity2D's own empty OnTransformChanged.
CEntity2D::~CEntity2D() { DestroyImplementation(); }

void CEntity2D::SetPosition(const OrvexVector2f& vPosition) { GetEntity2DImpl()->SetPosition(vPosition); }

void CEntity2D::IncPosition(const OrvexVector2f& vDelta) { GetEntity2DImpl()->IncPosition(vDelta); }

const OrvexVector2f& CEntity2D::GetPosition() const { return GetEntity2DImpl()->GetPosition(); }

const OrvexVector2f& CEntity2D::GetGlobalPosition() const { return GetEntity2DImpl()->GetGlobalPosition(); }

void CEntity2D::SetExtraValue(float fValue) { GetEntity2DImpl()->SetExtraValue(fValue); }

float CEntity2D::GetExtraValue() const { return GetEntity2DImpl()->GetExtraValue(); }

void CEntity2D::SetRotation(float fAngle) { GetEntity2DImpl()->SetRotation(fAngle); }

void CEntity2D::Rotate(float fDelta) { GetEntity2DImpl()->Rotate(fDelta); }

float CEntity2D::GetRotation() const { return GetEntity2DImpl()->GetRotation(); }

float CEntity2D::GetGlobalRotation() const { return GetEntity2DImpl()->GetGlobalRotation(); }

const OrvexMatrix3x3& CEntity2D::GetGlobalMatrix() const { return GetEntity2DImpl()->GetGlobalMatrix(); }

int CEntity2D::AddChild(CEntity2D* pChild) { return GetEntity2DImpl()->AddChild(ImplOf(pChild)); }

void CEntity2D::RemoveChild(CEntity2D* pChild) { GetEntity2DImpl()->RemoveChild(ImplOf(pChild)); }

void CEntity2D::RemoveChildAt(int iIndex) { GetEntity2DImpl()->RemoveChildAt(iIndex); }

int CEntity2D::GetChildrenCount() const { return GetEntity2DImpl()->GetChildrenCount(); }

CEntity2D* CEntity2D::GetChild(int iIndex) const { return FaceOf(GetEntity2DImpl()->GetChild(iIndex)); }

CEntity2D* CEntity2D::GetParent() const { return FaceOf(GetEntity2DImpl()->GetParent()); }
