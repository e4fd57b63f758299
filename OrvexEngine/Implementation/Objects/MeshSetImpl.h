// The implementation of CMeshSet (OrvexEngine/Interface/Objects/MeshSet.h): one CMesh per
// surface of the model's mesh, deleted with the set.
#pragma once

#include "OrvexEngine/Interface/Objects/MeshSet.h"

class CMeshSetImpl : public IMeshSetInterface, public TImplementation<CMeshSet, CBaseImpl>
{
public:
    CMeshSetImpl(CMeshSet* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel);
    ~CMeshSetImpl() override;

    CModel3D* GetModel() const override { return m_pModel; }
    const TObjectsSet<CMesh*>& GetMeshes() const { return m_Meshes; }

private:
    TObjectsSet<CMesh*> m_Meshes;
    CModel3D* m_pModel; // owner
};
