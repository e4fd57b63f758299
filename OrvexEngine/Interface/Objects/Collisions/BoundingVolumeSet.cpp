/*
 * Forwards each set operation to an implementation that is built in the constructor and destroyed
 * in the destructor, so no call may come outside that span.
 */
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"

#include "OrvexEngine/Implementation/Objects/Collisions/BoundingVolumeSetImpl.h"

const char* const CBoundingVolumeSet::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet";

// With 5 places and growth 1.5, a full set goes to int(7.5) + 1 = 8 places, then to int(12) + 1 =
// 13; the added 1 lets even a capacity of 0 grow.
CBoundingVolumeSet::CBoundingVolumeSet() : CBoundingVolumeSet(kDefaultCapacity, kDefaultGrowth) {}

CBoundingVolumeSet::CBoundingVolumeSet(int iCapacity, float fGrowth) : CBaseFace(kInterfaceSource)
{
    ConstructImplementation(this, GetFaceData(), iCapacity, fGrowth);
}

CBoundingVolumeSet::~CBoundingVolumeSet() { DestroyImplementation(); }

CBoundigVolume* CBoundingVolumeSet::Get(int iIndex) const { return GetImplementation()->Get(iIndex); }

int CBoundingVolumeSet::GetCount() const { return GetImplementation()->GetCount(); }

bool CBoundingVolumeSet::AddBoundingVolume(CBoundigVolume* pVolume) { return GetImplementation()->AddBoundingVolume(pVolume); }

bool CBoundingVolumeSet::IsInCollision(const CBoundigVolume* pVolume) const { return GetImplementation()->IsInCollision(pVolume); }

// Takes the general set interface, which this class also implements, so another bounding-volume
// set can be passed directly.
bool CBoundingVolumeSet::IsInCollision(const IObjectsSet<CBoundigVolume*>& volumes) const
{
    return GetImplementation()->IsInCollision(volumes);
}

void CBoundingVolumeSet::RemoveAllBoundingVolumes() { GetImplementation()->Clear(); }
