/*
 * Forms the common base of the collision shapes: pose, group, mask, user data, event and collision
 * tests are all kept or carried out by one implementation that this face builds, forwards to and
 * destroys. Volume getters and the pose-change hook are left to the derived shape, so the class
 * cannot be used alone.
 */
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"

const char* const CCollisionalObject3d::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d";

// The derived shape passes its own source name. Its part is not yet constructed here, so a virtual
// call made now would not reach the shape's overrides.
CCollisionalObject3d::CCollisionalObject3d(const char* szInterfaceSource) : CBaseFace(szInterfaceSource)
{
    ConstructImplementation(this, GetFaceData());
}

CCollisionalObject3d::~CCollisionalObject3d()
{
    // Must come before DestroyImplementation, because the call runs on the implementation. By now
    // the derived shape's destructor has finished, so its volumes can no longer be asked for.
    GetImplementation()->RemoveFromTreeNodes();
    DestroyImplementation();
}

void CCollisionalObject3d::OnAttachToCollisional(CCollisional* pCollisional) { GetImplementation()->OnAttachToCollisional(pCollisional); }

void CCollisionalObject3d::OnDetachFromCollisional(CCollisional* pCollisional)
{
    GetImplementation()->OnDetachFromCollisional(pCollisional);
}

void CCollisionalObject3d::SetPosition(const OrvexVector3f& vPosition) { GetImplementation()->SetPosition(vPosition); }

const OrvexVector3f& CCollisionalObject3d::GetPosition() const { return GetImplementation()->GetPosition(); }

void CCollisionalObject3d::SetOrientation(const OrvexMatrix3x3& mOrientation) { GetImplementation()->SetOrientation(mOrientation); }

const OrvexMatrix3x3& CCollisionalObject3d::GetOrientation() const { return GetImplementation()->GetOrientation(); }

bool CCollisionalObject3d::IsInCollision(const CBoundigVolume* pVolume) { return GetImplementation()->IsInCollision(pVolume); }

bool CCollisionalObject3d::IsInCollision(ICollisionallObject3dInterface* pOther) { return GetImplementation()->IsInCollision(pOther); }

ICollisionallObject3dInterface::TCollisionEvent& CCollisionalObject3d::GetCollisionEvent() { return GetImplementation()->GetCollisionEvent(); }

void CCollisionalObject3d::SetGroup(int iGroup) { GetImplementation()->SetGroup(iGroup); }

int CCollisionalObject3d::GetGroup() const { return GetImplementation()->GetGroup(); }

// A mask of 6 hears of groups 2 and 4: 6 & 2 is 2, so that contact is delivered, while 6 & 1 is 0
// and is not.
void CCollisionalObject3d::SetMask(int iMask) { GetImplementation()->SetMask(iMask); }

int CCollisionalObject3d::GetMask() const { return GetImplementation()->GetMask(); }

void* CCollisionalObject3d::GetUserData() const { return GetImplementation()->GetUserData(); }

void CCollisionalObject3d::SetUserData(void* pUserData) { GetImplementation()->SetUserData(pUserData); }

// Prefer this to SetPosition followed by SetOrientation, which would call the shape's hook twice
// and pass through a half-updated pose.
void CCollisionalObject3d::SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation)
{
    GetImplementation()->SetTransform(vPosition, mOrientation);
}

// Pose and event subscribers are not among the values reset.
void CCollisionalObject3d::ResetProperties() { GetImplementation()->ResetProperties(); }
