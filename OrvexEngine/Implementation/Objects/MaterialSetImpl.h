// The implementation of CMaterialSet (OrvexEngine/Interface/Objects/MaterialSet.h): one
// CMaterial per surface of the model's mesh, each with a change handler {set, surface} in
// its change listeners that has the model update that surface's textures.
#pragma once

#include "OrvexEngine/Interface/Objects/MaterialSet.h"

class CMaterialSetImpl : public IMaterialSetInterface, public TImplementation<CMaterialSet, CBaseImpl>
{
public:
    // What a material's change listeners call: the owner model's UpdateSurfaceTexture for
    // the surface.
    struct SMaterialChangeHandler
    {
        CMaterialSetImpl* m_pSet;
        int32_t m_iSurface;

        void OnMaterialChanged();
    };

    CMaterialSetImpl(CMaterialSet* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel);
    // Deletes each material and frees each handler.
    ~CMaterialSetImpl() override;

    CModel3D* GetModel() const override { return m_pModel; }
    const TObjectsSet<CMaterial*>& GetMaterials() const { return m_Materials; }
    CMaterial* GetMaterialBySurfaceName(const char* szName) const;
    void ApplyMaterial(int32_t iSurface);

private:
    TObjectsSet<CMaterial*> m_Materials;
    CVectorSimple<SMaterialChangeHandler*> m_vHandlers{5, 1.5f}; // owned
    CModel3D* m_pModel; // owner
};
