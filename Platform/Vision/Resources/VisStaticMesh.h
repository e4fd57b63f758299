// Static meshes: scenery read from model files (the same format as dynamic meshes; skeleton
// and sequences are not used), placed in the world as instances. An instance has a 4x4
// transform and one submesh instance per submesh, each with its world box; the program puts
// each submesh instance into the visibility zone that holds its box's centre, and the render
// contexts draw the static geometry of every zone. Static meshes are resources of the manager
// "Static/Dynamic Meshes" (one per file); instances are held by counted references and hold
// their mesh. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/VisSceneManager.h"

#include <memory>
#include <vector>

class VisStaticMeshInstance_cl;

class VisStaticMesh_cl : public VBaseMesh
{
public:
    VisStaticMesh_cl(const char* szName, const VisModelData_t& data);
    ~VisStaticMesh_cl() override;

    // The static mesh of that file, loaded on first use; null, with a warning naming the file
    // and its fault (VisGetLastResourceError), when it cannot be loaded.
    static VisStaticMesh_cl* LoadStaticMesh(const char* szFileName);
    // A new instance of the mesh at that transform (in no zone yet).
    VisStaticMeshInstance_cl* CreateInstance(const VisMatrix4x4_cl& mTransform);
};

// One submesh of a placed static mesh.
class VisStaticSubmeshInstance_cl : public VisStaticGeometryInstance_cl
{
public:
    VisStaticSubmeshInstance_cl(VisStaticMeshInstance_cl* pInstance, int iSubmesh);

    VisStaticMeshInstance_cl* GetMeshInstance() const { return m_pInstance; }
    const std::string& GetMeshName() const override;
    int GetSubmeshIndex() const override { return m_iSubmesh; }
    // The submesh's box in the mesh's space carried into the world by the transform.
    void ComputeBoundingBox();
    // The submesh's triangles, placed by the instance's transform, against the line.
    bool TraceLine(const VisVector_cl& vStart, const VisVector_cl& vEnd, float& fFraction) const override;

private:
    VisStaticMeshInstance_cl* m_pInstance; // owner
    int m_iSubmesh;
};

class VisStaticMeshInstance_cl : public VRefCounter
{
public:
    VisStaticMeshInstance_cl(VisStaticMesh_cl* pMesh, const VisMatrix4x4_cl& mTransform);
    ~VisStaticMeshInstance_cl() override;

    VisStaticMesh_cl* GetMesh() const { return m_spMesh; }
    void SetTransform(const VisMatrix4x4_cl& mTransform) { m_mTransform = mTransform; }
    const VisMatrix4x4_cl& GetTransform() const { return m_mTransform; }
    // Whether the transform is the identity (recorded by the program when it sets one).
    void SetIsIdentityTransform(bool bIdentity) { m_bIdentity = bIdentity; }
    bool IsIdentityTransform() const { return m_bIdentity; }

    int GetSubmeshInstanceCount() const { return static_cast<int>(m_Submeshes.size()); }
    VisStaticSubmeshInstance_cl* GetSubmeshInstance(int iIndex) const;
    // The submesh instances' world boxes after a transform change (bForce: even when the
    // transform did not change).
    void ReComputeBoundingBoxes(bool bForce);
    // Puts each submesh instance into the zone that holds its box's centre (out of any zone
    // when none does).
    void AssignToVisibilityZones();

    static int GetLiveInstanceCount();

    // The key the scene gave the instance ("" for none).
    void SetObjectKey(const char* szKey) { m_sKey = szKey ? szKey : ""; }
    const std::string& GetObjectKey() const { return m_sKey; }
    // The first live instance, in creation order, whose key is szKey (compared exactly); null
    // or "" finds none.
    static VisStaticMeshInstance_cl* SearchByKey(const char* szKey);

private:
    VSmartPtr<VisStaticMesh_cl> m_spMesh;
    std::string m_sKey;
    VisMatrix4x4_cl m_mTransform;
    bool m_bIdentity = false;
    std::vector<std::unique_ptr<VisStaticSubmeshInstance_cl>> m_Submeshes;
};
