/*
 * Passes the path's operations to a CPath3DImpl that works beside the entity implementation of the
 * base; the path is an entity without an engine object of its own.
 */
#include "OrvexEngine/Interface/Objects/Path3D.h"

#include "OrvexEngine/Implementation/Objects/Path3DImpl.h"

CPath3D::CPath3D() : CEntity3D(CEntity3D::kInterfaceSource)
{
    // The entity part is initialised before the path implementation receives it.
    GetEntity3DImpl()->InitWithoutEngineObject();
    TFace<CPath3DImpl>::ConstructImplementation(this, GetEntity3DImpl());
}

// The path part first; the entity part ends the destruction.
CPath3D::~CPath3D() { TFace<CPath3DImpl>::DestroyImplementation(); }

bool CPath3D::AddNode(PathNode3D* pNode) { return GetPath3DImpl()->AddNode(pNode); }

int32_t CPath3D::GetNodeCount() const { return GetPath3DImpl()->GetNodeCount(); }

PathNode3D* CPath3D::GetNode(int32_t iIndex) const { return GetPath3DImpl()->GetNode(iIndex); }

// A 200 m path gets a tolerance of 0.01 / 200 = 0.00005; for 0.5 m the quotient is 0.02, so the
// cap of 0.01 applies.
void CPath3D::SetLength(float fLength) { GetPath3DImpl()->SetLength(fLength); }

float CPath3D::GetLength() const { return GetPath3DImpl()->GetLength(); }

float CPath3D::GetTolerance() const { return GetPath3DImpl()->GetTolerance(); }

void CPath3D::SetClosed(bool bClosed) { GetPath3DImpl()->SetClosed(bClosed); }

bool CPath3D::IsClosed() const { return GetPath3DImpl()->IsClosed(); }

void CPath3D::SetName(const OrvexString& sName) { GetPath3DImpl()->SetName(sName); }

const OrvexString& CPath3D::GetName() const { return GetPath3DImpl()->GetName(); }

// The next call may overwrite the referenced point, so copy the first one before comparing two.
const OrvexVector3f& CPath3D::GetPoint(float fT) { return GetPath3DImpl()->GetPoint(fT); }

OrvexVector3f CPath3D::LocalToGlobalPoint(const OrvexVector3f& vPoint) const
{
    return GetPath3DImpl()->LocalToGlobalPoint(vPoint);
}

// The result is pDirection itself, so it is null when no direction was asked for and says nothing
// about *pPoint.
OrvexVector3f* CPath3D::GetPointAndDirection(float fT, OrvexVector3f* pPoint, OrvexVector3f* pDirection)
{
    return GetPath3DImpl()->GetPointAndDirection(fT, pPoint, pDirection);
}

void CPath3D::AttachToEntity(CEntity3D* pEntity) { GetPath3DImpl()->AttachToEntity(pEntity); }

void CPath3D::FollowEntity(CEntity3D* pEntity) { GetPath3DImpl()->FollowEntity(pEntity); }
