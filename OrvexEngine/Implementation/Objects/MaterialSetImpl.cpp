/*
 * Creates one material per model surface and ties it to a handler, so that a change to material i
 * ends in the model's UpdateSurfaceTexture(i). The surface count is read once, in the constructor,
 * so the model must have its mesh before the set is made; a null model gives an empty set.
 */
#include "OrvexEngine/Implementation/Objects/MaterialSetImpl.h"

#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"

#include <cstring>

static_assert(sizeof(CMaterialSetImpl) <= TFaceStorage<CMaterialSetImpl>::kSize, "CMaterialSetImpl does not fit its face");

void CMaterialSetImpl::SMaterialChangeHandler::OnMaterialChanged()
{
    if (m_pSet->m_pModel)
        m_pSet->m_pModel->GetImpl()->UpdateSurfaceTexture(m_iSurface);
}

CMaterialSetImpl::CMaterialSetImpl(CMaterialSet* pFace, CBaseFace::SFaceData* pFaceData, CModel3D* pModel)
    : TImplementation<CMaterialSet, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)), m_pModel(pModel)
{
    const int32_t iSurfaces = pModel ? pModel->GetImpl()->GetSurfaceCount() : 0;
    for (int32_t i = 0; i < iSurfaces; ++i)
    {
        CMaterial* pMaterial = new CMaterial;
        m_Materials.Add(pMaterial);
        SMaterialChangeHandler* pHandler = new SMaterialChangeHandler{this, i};
        m_vHandlers.PushBack(pHandler);
        pMaterial->GetChangeListeners().Add(pHandler, &SMaterialChangeHandler::OnMaterialChanged);
    }
}

CMaterialSetImpl::~CMaterialSetImpl()
{
    // The materials go first: their change listeners were given pointers to the handlers, which
    // therefore have to outlive them.
    for (int32_t i = 0; i < m_Materials.GetCount(); ++i)
        delete m_Materials.Get(i);
    for (SMaterialChangeHandler* pHandler : m_vHandlers)
        delete pHandler;
    m_vHandlers.Clear();
}

CMaterial* CMaterialSetImpl::GetMaterialBySurfaceName(const char* szName) const
{
    VDynamicMesh* pMesh = m_pModel ? m_pModel->GetImpl()->GetMesh() : nullptr;
    if (!pMesh || !szName)
        return nullptr;
    // Material i stands for surface i, so the index is held below both counts; the first surface
    // that compares equal wins.
    for (int32_t i = 0; i < pMesh->GetSurfaceCount() && i < m_Materials.GetCount(); ++i)
        if (pMesh->GetSurface(i)->GetName() == szName)
            return m_Materials.Get(i);
    return nullptr;
}

void CMaterialSetImpl::ApplyMaterial(int32_t iSurface)
{
    if (m_pModel)
        m_pModel->GetImpl()->UpdateSurfaceTexture(iSurface);
}
