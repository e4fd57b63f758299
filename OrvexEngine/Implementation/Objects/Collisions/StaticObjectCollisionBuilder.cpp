/*
 * Checks that the static object has a mesh and no collision yet, then makes one triangle-mesh part
 * per submesh and hands the parts with a new set to the object. Both checks come before the first
 * allocation, so a refused call leaves nothing to free.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/StaticObjectCollisionBuilder.h"

#include "OrvexEngine/Implementation/Objects/StaticObject3DImpl.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/StaticObject3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

bool CStaticObjectCollisionBuilder::Build(CStaticObject3D& object)
{
    CStaticObject3DImpl* pImpl = object.GetImpl();
    VisStaticMesh_cl* pMesh = pImpl->GetMesh();
    if (!pMesh)
    {
        ORVEX_REPORT("CStaticObjectCollisionBuilder::Build", "The static object has no mesh: no collision is built");
        return false;
    }
    if (pImpl->GetCollisional())
    {
        ORVEX_REPORT("CStaticObjectCollisionBuilder::Build", "The collision of \"%s\" is built already", pImpl->GetMeshFileName());
        return false;
    }
    const int iSubmeshes = pMesh->GetSubmeshCount();
    // A mesh without submeshes still asks for a capacity of 1, and the object then gets a set
    // without parts.
    CVectorSimple<CCollisionalObject3d*> vParts(iSubmeshes > 0 ? iSubmeshes : 1, 1.5f);
    for (int i = 0; i < iSubmeshes; ++i)
        vParts.PushBack(new CTriangleMeshCollisionalObject3d(pMesh, i));
    pImpl->AttachCollision(new CCollisional(vParts.GetCount() > 0 ? vParts.GetCount() : 1, 0), vParts);
    return true;
}
