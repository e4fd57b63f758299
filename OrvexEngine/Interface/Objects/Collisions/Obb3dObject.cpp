/*
 * Presents one oriented box as a two-level collision shape, with CObb3dObjectImpl holding the box
 * and its volumes. Changes to the box and to the object's matrix go to that implementation, and
 * volume requests read from it by level. The node queries are constant because neither level
 * branches.
 */
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/Obb3dObjectImpl.h"

const char* const CObb3dObject::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisions/Obb3dObject";

CObb3dObject::CObb3dObject(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition,
                           const OrvexMatrix3x3& mOrientation)
    : CCollisionalObject3d(kInterfaceSource)
{
    // The box can only be set once its implementation exists, and that in turn is given the base's
    // implementation, which the base constructor has prepared.
    TFace<CObb3dObjectImpl>::ConstructImplementation(this, GetCollisionalImpl());
    GetBoxImpl()->SetBox(vMin, vMax, vPosition, mOrientation);
}

CObb3dObject::~CObb3dObject() { TFace<CObb3dObjectImpl>::DestroyImplementation(); }

void CObb3dObject::SetLocalPosition(const OrvexVector3f& vPosition) { GetBoxImpl()->SetLocalPosition(vPosition); }

void CObb3dObject::SetLocalOrientation(const OrvexMatrix3x3& mOrientation) { GetBoxImpl()->SetLocalOrientation(mOrientation); }

void CObb3dObject::SetExtents(const OrvexVector3f& vMin, const OrvexVector3f& vMax) { GetBoxImpl()->SetExtents(vMin, vMax); }

// The reference comes from the implementation, so do not keep it beyond the object's life.
const OrvexVector3f& CObb3dObject::GetLocalPosition() const { return GetBoxImpl()->GetLocalPosition(); }

const OrvexMatrix3x3& CObb3dObject::GetLocalOrientation() const { return GetBoxImpl()->GetLocalOrientation(); }

void CObb3dObject::OnMatrixChange() { GetBoxImpl()->OnMatrixChange(); }

CBoundingVolumeSet* CObb3dObject::GetGlobalBoundingVolumes(int iLod, int, int) { return GetBoxImpl()->GetGlobalBoundingVolumes(iLod); }

CBoundingVolumeSet* CObb3dObject::GetLocalBoundingVolumes(int iLod, int, int) { return GetBoxImpl()->GetLocalBoundingVolumes(iLod); }

// The answer is 1 for any level passed in, so callers must take the valid range from GetLodCount.
int CObb3dObject::GetNodesCount(int, int) { return 1; }

int CObb3dObject::GetFirstNodeGlobalIdx(int, int) { return 0; }

int CObb3dObject::GetLodCount() { return CObb3dObjectImpl::kLevelCount; }

float CObb3dObject::GetCubeHalfSize() const { return GetBoxImpl()->GetCubeHalfSize(); }
