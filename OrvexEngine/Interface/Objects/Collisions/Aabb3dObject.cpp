/*
 * Splits a one-box shape into two implementations: the base face's holds pose, group and mask, and
 * a second one, given a pointer to the first, holds the boxes. Box calls and the pose-change hook
 * go to the second; node and level queries are constants.
 */
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"

#include "OrvexEngine/Implementation/Objects/Collisions/Aabb3dObjectImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"

const char* const CAabb3dObject::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject";

CAabb3dObject::CAabb3dObject(const OrvexVector3f& vMin, const OrvexVector3f& vMax) : CCollisionalObject3d(kInterfaceSource)
{
    // The base constructor has already built the collisional implementation passed here. The box
    // implementation must exist before SetBox, which calls through it.
    TFace<CAabb3dObjectImpl>::ConstructImplementation(this, GetCollisionalImpl());
    SetBox(vMin, vMax);
}

// Runs before the base destructor, so the box part goes while the collisional implementation it
// was given still exists.
CAabb3dObject::~CAabb3dObject() { TFace<CAabb3dObjectImpl>::DestroyImplementation(); }

void CAabb3dObject::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax) { GetBoxImpl()->SetBox(vMin, vMax); }

void CAabb3dObject::SetMinMax(const OrvexVector3f& vMin, const OrvexVector3f& vMax) { GetBoxImpl()->SetMinMax(vMin, vMax); }

const OrvexVector3f& CAabb3dObject::GetMin() const { return GetBoxImpl()->GetMin(); }

const OrvexVector3f& CAabb3dObject::GetMax() const { return GetBoxImpl()->GetMax(); }

void CAabb3dObject::OnMatrixChange() { GetBoxImpl()->OnMatrixChange(); }

CBoundingVolumeSet* CAabb3dObject::GetGlobalBoundingVolumes(int, int, int) { return GetBoxImpl()->GetGlobalBoundingVolumes(); }

CBoundingVolumeSet* CAabb3dObject::GetLocalBoundingVolumes(int, int, int) { return GetBoxImpl()->GetLocalBoundingVolumes(); }

// With one level and its single node at index 0, a level walk starts and ends on this box.
int CAabb3dObject::GetNodesCount(int, int) { return 1; }

int CAabb3dObject::GetFirstNodeGlobalIdx(int, int) { return 0; }

int CAabb3dObject::GetLodCount() { return 1; }
