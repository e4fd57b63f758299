// The collision shape of one submesh of a static mesh: a hierarchical object with one level and
// one node, the submesh's axis-aligned box (from the mesh's per-submesh box table) in the
// object's frame. Implemented by CTriangleMeshCollisionalObject3dImpl.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"

class CTriangleMeshCollisionalObject3dImpl;
class VBaseMesh;

template <>
struct TFaceStorage<CTriangleMeshCollisionalObject3dImpl>
{
    static constexpr size_t kSize = 48;
};

class ITriangleMeshCollisionalObject3dInterface
{
public:
    virtual ~ITriangleMeshCollisionalObject3dInterface() = default;
};

class CTriangleMeshCollisionalObject3d : public CHierarchicalCollisionObject3d,
                                         public ITriangleMeshCollisionalObject3dInterface,
                                         public TFace<CTriangleMeshCollisionalObject3dImpl>
{
public:
    // Resets group, mask and user data and builds the level: one node holding the box of the
    // mesh's submesh (from the mesh's per-submesh box table) as a local and a global
    // axis-aligned volume. Without a mesh, or for an index outside its submeshes, it reports
    // and the node holds an empty box, which collides with nothing.
    CTriangleMeshCollisionalObject3d(const VBaseMesh* pMesh, int iSubmesh);
    // The same with the submesh's box given.
    explicit CTriangleMeshCollisionalObject3d(const OrvexAabb3d& submeshBox);
    ~CTriangleMeshCollisionalObject3d() override;

    static const char* const kInterfaceSource;
};
