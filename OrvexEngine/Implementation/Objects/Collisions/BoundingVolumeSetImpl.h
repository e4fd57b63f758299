// The implementation behind CBoundingVolumeSet: a growable array of volume pointers.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"

// TObjectsSet supplies the array and the Add, Get and GetCount calls that both collision tests run
// on. Volumes go in as plain pointers; CAabb3dObjectImpl, for one, empties its sets before
// deleting the volumes.
class CBoundingVolumeSetImpl : public TObjectsSet<CBoundigVolume*>,
                               public TImplementation<CBoundingVolumeSet, CBaseImpl>,
                               public IBoundingVolumeSetInterface
{
public:
    CBoundingVolumeSetImpl(CBoundingVolumeSet* pFace, CBaseFace::SFaceData* pFaceData, int iCapacity, float fGrowth);

    bool AddBoundingVolume(CBoundigVolume* pVolume) override;
    bool IsInCollision(const CBoundigVolume* pVolume) const override;
    bool IsInCollision(const IObjectsSet<CBoundigVolume*>& volumes) const override;
};
