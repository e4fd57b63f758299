// The implementation of CModel3D (OrvexEngine/Interface/Objects/Model3D.h) over the 3D
// engine: a counted reference to the engine's dynamic mesh, the sub-objects made from it, the
// surface texture set shared by every user's engine entity, two CTextures per surface
// (diffuse and second, null for none), and the users.
#pragma once

#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"
#include "Platform/Vision/VRefCounter.h"

#include <string>

class CObject3DImpl;
class CTexture;

class CModel3DImpl : public IModel3DInterface, public TImplementation<CModel3D, CBaseImpl>
{
public:
    CModel3DImpl(CModel3D* pFace, CBaseFace::SFaceData* pFaceData);
    ~CModel3DImpl() override;

    // Loads the file (see CModel3D); the face calls it once at construction.
    void Load(const char* szFileName, int32_t iLoadFlag);
    // Forgets everything loaded and loads the file again.
    void Reload(const char* szFileName, int32_t iLoadFlag);

    CSkeletonAnimation* GetAnimation() const override { return m_pAnimation; }
    CSkeleton* GetSkeleton() const override { return m_pSkeleton; }
    const char* GetFileName() const override;
    CMeshSet* GetMeshSet() const override { return m_pMeshSet; }
    CMaterialSet* GetMaterialSet() const override { return m_pMaterialSet; }
    void Reserved(int32_t, int32_t) override {}
    int32_t GetMaterialIndex(int32_t iMesh) const override;
    const OrvexAabb3d& GetBoundingBox() const override { return m_BoundingBox; }

    // An object that shows the model: its engine entity draws with the model's texture set.
    // An object already a user changes nothing.
    void AddUser(CObject3DImpl* pObject);
    // The object no longer shows the model: its engine entity goes back to no custom texture
    // set. An object that is not a user changes nothing.
    void RemoveUser(CObject3DImpl* pObject);
    int32_t GetUserCount() const { return m_vUsers.GetCount(); }
    // Material iSurface's textures become surface iSurface's in the texture set (its second
    // texture only when the material has one), and every user is given the set again.
    void UpdateSurfaceTexture(int32_t iSurface);

    VDynamicMesh* GetMesh() const { return m_spMesh; }
    VisSurfaceTextureSet_cl* GetTextureSet() const { return m_spTextureSet; }
    int32_t GetSurfaceCount() const { return m_iSurfaceCount; }
    // The texture of place 2i (diffuse) or 2i + 1 (second) of surface i; null for none.
    CTexture* GetTexture(int32_t iPlace) const;

private:
    void Unload();

    VSmartPtr<VDynamicMesh> m_spMesh;
    CSkeletonAnimation* m_pAnimation = nullptr; // owned
    CSkeleton* m_pSkeleton = nullptr;           // owned
    CMeshSet* m_pMeshSet = nullptr;             // owned
    CMaterialSet* m_pMaterialSet = nullptr;     // owned
    CVectorSimple<int32_t> m_vMaterialIndices{5, 1.5f};
    OrvexAabb3d m_BoundingBox;
    VSmartPtr<VisSurfaceTextureSet_cl> m_spTextureSet;
    CTexture** m_ppTextures = nullptr; // owned, two places per surface
    int32_t m_iSurfaceCount = 0;
    CVectorSimple<CObject3DImpl*> m_vUsers{5, 1.5f};
    std::string m_sRequestedName; // the name asked for, shown by an empty model
};
