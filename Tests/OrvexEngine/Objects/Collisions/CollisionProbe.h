// A small box probe and the objects of a collision set it meets: what the collision builders'
// tests ask of the sets they build.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

#include <vector>

namespace CollisionTest
{
// A box probe half a unit wide around the point.
inline CAabb3dBoundingVolume Probe(float fX, float fY, float fZ)
{
    return CAabb3dBoundingVolume(
        OrvexAabb3d(OrvexVector3f(fX - 0.25f, fY - 0.25f, fZ - 0.25f), OrvexVector3f(fX + 0.25f, fY + 0.25f, fZ + 0.25f)));
}

// The objects of the set that the probe meets, by index; none without a set.
inline std::vector<int> ObjectsMet(CCollisional* pSet, const CBoundigVolume& probe)
{
    std::vector<int> vMet;
    for (int i = 0; pSet && i < pSet->GetObjectsCount(); ++i)
        if (pSet->GetObject(i)->IsInCollision(&probe))
            vMet.push_back(i);
    return vMet;
}
} // namespace CollisionTest
