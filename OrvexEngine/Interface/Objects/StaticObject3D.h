// A static mesh placed in the world by a 4x4 transform and added to the 3D engine's
// visibility zones as static geometry (scenery): not an entity, it does not move by itself.
// A mesh file that cannot be loaded gives an object without a mesh, named in the run log,
// that draws nothing. Implemented by CStaticObject3DImpl
// (OrvexEngine/Implementation/Objects/StaticObject3DImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CCollisional;
class CStaticObject3DImpl;

template <>
struct TFaceStorage<CStaticObject3DImpl>
{
    static constexpr size_t kSize = 192;
};

// The static object operations, in slot order.
class IStaticObject3DInterface
{
public:
    virtual ~IStaticObject3DInterface() = default;
    // Replaces the mesh, keeping the transform.
    virtual void LoadMesh(const char* szFileName) = 0;
    // Moves the mesh's instance and places it in the zones again.
    virtual void SetTransform(const OrvexMatrix4x4& mTransform) = 0;
    // The set of collisional objects; null until CStaticObjectCollisionBuilder builds it.
    virtual CCollisional* GetCollisional() = 0;
};

class CStaticObject3D : public IStaticObject3DInterface, public CBaseFace, public TFace<CStaticObject3DImpl>
{
public:
    // Loads the mesh and places an instance of it at the transform.
    CStaticObject3D(const OrvexMatrix4x4& mTransform, const char* szMeshFile);
    ~CStaticObject3D() override;

    void LoadMesh(const char* szFileName) override;
    void SetTransform(const OrvexMatrix4x4& mTransform) override;
    CCollisional* GetCollisional() override;

    // The mesh's file name ("" without a mesh) and the instance's transform.
    const char* GetMeshFileName() const;
    const OrvexMatrix4x4& GetTransform() const;

    CStaticObject3DImpl* GetImpl() const { return GetImplementation(); }
};
