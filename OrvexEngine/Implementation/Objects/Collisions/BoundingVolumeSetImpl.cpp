/*
 * Tests the volumes of a set against one volume or against another set, pair by pair, and stops at
 * the first hit. An empty set collides with nothing.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/BoundingVolumeSetImpl.h"

#include "OrvexEngine/Interface/Objects/Collisions/OrvexCollision.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CBoundingVolumeSetImpl) <= TFaceStorage<CBoundingVolumeSetImpl>::kSize, "CBoundingVolumeSetImpl does not fit its face");

CBoundingVolumeSetImpl::CBoundingVolumeSetImpl(CBoundingVolumeSet* pFace, CBaseFace::SFaceData* pFaceData, int iCapacity, float fGrowth)
    : TObjectsSet<CBoundigVolume*>(iCapacity, fGrowth), TImplementation<CBoundingVolumeSet, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

bool CBoundingVolumeSetImpl::AddBoundingVolume(CBoundigVolume* pVolume)
{
    // Null is kept out here because the collision tests pass the entries on unchecked.
    if (!pVolume)
    {
        ORVEX_REPORT("CBoundingVolumeSetImpl::AddBoundingVolume", "No volume given");
        return false;
    }
    return Add(pVolume);
}

bool CBoundingVolumeSetImpl::IsInCollision(const CBoundigVolume* pVolume) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (OrvexCollision::IsInCollision(Get(i), pVolume))
            return true;
    return false;
}

bool CBoundingVolumeSetImpl::IsInCollision(const IObjectsSet<CBoundigVolume*>& volumes) const
{
    // The other set's count is read once, so that set must not change during the test. Sets of 3
    // and 4 volumes take at most 12 pair tests.
    const int iOtherCount = volumes.GetCount();
    for (int i = 0; i < GetCount(); ++i)
    {
        const CBoundigVolume* pOwn = Get(i);
        for (int j = 0; j < iOtherCount; ++j)
            if (OrvexCollision::IsInCollision(pOwn, volumes.Get(j)))
                return true;
    }
    return false;
}
