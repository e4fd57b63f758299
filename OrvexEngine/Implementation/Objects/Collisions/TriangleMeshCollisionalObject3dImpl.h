// The implementation behind CTriangleMeshCollisionalObject3d: only the link to the object and
// to its tree; the tree holds the submesh's box.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d.h"

class CTriangleMeshCollisionalObject3dImpl : public ITriangleMeshCollisionalObject3dInterface,
                                             public TImplementation<CTriangleMeshCollisionalObject3d, CHierarchicalCollisionObject3dImpl>
{
public:
    CTriangleMeshCollisionalObject3dImpl(CTriangleMeshCollisionalObject3d* pFace, CHierarchicalCollisionObject3dImpl* pOwner)
        : TImplementation<CTriangleMeshCollisionalObject3d, CHierarchicalCollisionObject3dImpl>(pFace, pOwner)
    {
    }

    // The box of the mesh's submesh from its per-submesh box table; an empty box (reported)
    // without a mesh or for an index outside its submeshes.
    static OrvexAabb3d GetSubmeshBox(const VBaseMesh* pMesh, int iSubmesh);
};

static_assert(sizeof(CTriangleMeshCollisionalObject3dImpl) <= TFaceStorage<CTriangleMeshCollisionalObject3dImpl>::kSize,
              "CTriangleMeshCollisionalObject3dImpl does not fit its face");
