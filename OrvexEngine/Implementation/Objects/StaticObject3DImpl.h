// The implementation of CStaticObject3D (OrvexEngine/Interface/Objects/StaticObject3D.h):
// counted references to the engine's static mesh and to its instance, whose submesh instances
// it puts into the visibility zones that hold their boxes' centres; the collisional set and
// parts that the collision builder fills (CStaticObjectCollisionBuilder), kept at the
// object's transform and let go with the mesh.
#pragma once

#include "OrvexEngine/Interface/Objects/StaticObject3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Vision/Resources/VisStaticMesh.h"
#include "Platform/Vision/VRefCounter.h"

class CCollisionalObject3d;

class CStaticObject3DImpl : public IStaticObject3DInterface, public TImplementation<CStaticObject3D, CBaseImpl>
{
public:
    CStaticObject3DImpl(CStaticObject3D* pFace, CBaseFace::SFaceData* pFaceData);
    ~CStaticObject3DImpl() override;

    // The face's construction: the mesh, an instance at the transform, in its zones.
    void Init(const OrvexMatrix4x4& mTransform, const char* szMeshFile);

    void LoadMesh(const char* szFileName) override;
    void SetTransform(const OrvexMatrix4x4& mTransform) override;
    CCollisional* GetCollisional() override { return m_pCollisional; }

    VisStaticMesh_cl* GetMesh() const { return m_spMesh; }
    VisStaticMeshInstance_cl* GetInstance() const { return m_spInstance; }
    const char* GetMeshFileName() const;
    const OrvexMatrix4x4& GetTransform() const { return m_mTransform; }
    // Takes the collisional set and its parts (owned from now on): the parts join the set,
    // which is placed at the object's transform. Any collision held before goes first.
    void AttachCollision(CCollisional* pCollisional, const CVectorSimple<CCollisionalObject3d*>& vParts);
    const CVectorSimple<CCollisionalObject3d*>& GetCollisionParts() const { return m_vCollisionParts; }

private:
    // Loads the mesh and makes an instance at the kept transform in its zones; an object
    // without a mesh is reported and holds none.
    void CreateInstance(const char* szFileName);
    void ReleaseInstance();
    // Deletes the collisional set and its parts.
    void ReleaseCollision();
    // The collisional set at the object's transform.
    void PlaceCollision();

    VSmartPtr<VisStaticMesh_cl> m_spMesh;
    VSmartPtr<VisStaticMeshInstance_cl> m_spInstance;
    CCollisional* m_pCollisional = nullptr; // owned; null until a collision is built
    CVectorSimple<CCollisionalObject3d*> m_vCollisionParts{5, 1.5f}; // owned
    OrvexMatrix4x4 m_mTransform; // kept while there is no instance
};
