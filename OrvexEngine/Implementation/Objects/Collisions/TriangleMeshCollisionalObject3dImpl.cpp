/*
 * Looks up one submesh of an engine mesh and returns its bounding box as an OrvexAabb3d, or a
 * default-constructed box when there is none.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/TriangleMeshCollisionalObject3dImpl.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"

OrvexAabb3d CTriangleMeshCollisionalObject3dImpl::GetSubmeshBox(const VBaseMesh* pMesh, int iSubmesh)
{
    // A null mesh and a missing submesh end in the same branch; the report tells them apart.
    const VBaseSubmesh* pSubmesh = pMesh ? pMesh->GetSubmesh(iSubmesh) : nullptr;
    if (!pSubmesh)
    {
        ORVEX_REPORT("CTriangleMeshCollisionalObject3d::CTriangleMeshCollisionalObject3d",
                     "%s has no submesh %d: the collision object holds an empty box",
                     pMesh ? pMesh->GetFilename().c_str() : "No mesh", iSubmesh);
        return OrvexAabb3d();
    }
    const VisBoundingBox_cl& box = pSubmesh->m_BoundingBox;
    return OrvexAabb3d(OrvexVector3f(box.m_vMin.x, box.m_vMin.y, box.m_vMin.z),
                       OrvexVector3f(box.m_vMax.x, box.m_vMax.y, box.m_vMax.z));
}
