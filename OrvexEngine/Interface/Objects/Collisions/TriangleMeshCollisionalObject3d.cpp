/*
 * Turns one box into a complete collision object. The mesh constructor only looks up the box and
 * delegates to the box constructor, which builds the implementation, then the single level and
 * node, and the destructor undoes this in reverse.
 */
#include "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d.h"

#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/TriangleMeshCollisionalObject3dImpl.h"

const char* const CTriangleMeshCollisionalObject3d::kInterfaceSource =
    "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d";

// The box lookup is a static call because it runs as a constructor argument, before any part of
// this object exists.
CTriangleMeshCollisionalObject3d::CTriangleMeshCollisionalObject3d(const VBaseMesh* pMesh, int iSubmesh)
    : CTriangleMeshCollisionalObject3d(CTriangleMeshCollisionalObject3dImpl::GetSubmeshBox(pMesh, iSubmesh))
{
}

CTriangleMeshCollisionalObject3d::CTriangleMeshCollisionalObject3d(const OrvexAabb3d& submeshBox)
    : CHierarchicalCollisionObject3d(kInterfaceSource)
{
    // Comes first among the steps here, but after the base constructor, which supplies the
    // hierarchy passed in.
    TFace<CTriangleMeshCollisionalObject3dImpl>::ConstructImplementation(this, GetHierarchy());
    ResetProperties();
    typedef CHierarchicalCollisionObject3dImpl::CLod CLod;
    typedef CHierarchicalCollisionObject3dImpl::CNode CNode;
    CLod* pLod = new CLod();
    CNode* pNode = new CNode(nullptr, this);
    pNode->AddAabb(submeshBox.m_vMin, submeshBox.m_vMax);
    pLod->AddNode(pNode);
    GetHierarchy()->AddLod(pLod);
}

// The levels and nodes go first; the hierarchical object then has none left to delete.
CTriangleMeshCollisionalObject3d::~CTriangleMeshCollisionalObject3d()
{
    // The node was given this object's pointer, so it goes while the object still exists.
    GetHierarchy()->DeleteNodes();
    TFace<CTriangleMeshCollisionalObject3dImpl>::DestroyImplementation();
}
