// The collision shape of one submesh of a static mesh: a hierarchical object with one level and
// one node, the submesh's axis-aligned box (from the mesh's per-submesh box table) in the
// object's frame. Implemented by CTriangleMeshCollisionalObject3dImpl.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"

class CTriangleMeshCollisionalObject3dImpl;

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
    // Resets group, mask and user data and builds the level: one node holding the submesh's
    // box as a local and a global axis-aligned volume.
    explicit CTriangleMeshCollisionalObject3d(const OrvexAabb3d& submeshBox);
    ~CTriangleMeshCollisionalObject3d() override;

    static const char* const kInterfaceSource;
};
