/*
 * Makes one CMesh for each surface the model reports at construction and deletes them all with the
 * set. The count is taken once, so the model's mesh has to be loaded first; a null model or one
 * without surfaces gives an empty set.
 */
#include "OrvexEngine/Implementation/Objects/MeshSetImpl.h"

#include "OrvexEngine/Implementation/Objects/MeshImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"

static_assert(sizeof(CMeshSetImpl) <= TFaceStorage<CMeshSetImpl>::kSize, "CMeshSetImpl does not fit its face");
static_assert(sizeof(CMeshImpl) <= TFaceStorage<CMeshImpl>::kSize, "CMeshImpl does not fit its face");

CMeshSetImpl::CMeshSetImpl(CMeshSet* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel)
    : TImplementation<CMeshSet, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pModel(pModel)
{
    const int32_t iSurfaces = pModel ? pModel->GetImpl()->GetSurfaceCount() : 0;
    for (int32_t i = 0; i < iSurfaces; ++i)
        m_Meshes.Add(new CMesh);
}

CMeshSetImpl::~CMeshSetImpl()
{
    for (int32_t i = 0; i < m_Meshes.GetCount(); ++i)
        delete m_Meshes.Get(i);
}
