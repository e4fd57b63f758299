/*
 * Loads an engine mesh and builds what depends on it: animation, skeleton, the shared texture set,
 * two textures per surface, the mesh and material sets and the bounding box. Objects that show the
 * model register as users, and a changed material is written into the texture set and handed to
 * their engine entities. Load does not free earlier content, so loading again goes through Reload,
 * which unloads first.
 */
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"

#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/MeshSet.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "OrvexEngine/Interface/Useful/DataFileName.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisGame.h"

static_assert(sizeof(CModel3DImpl) <= TFaceStorage<CModel3DImpl>::kSize, "CModel3DImpl does not fit its face");

namespace
{
OrvexVector3f ToOrvex(const VisVector_cl& v) { return OrvexVector3f(v.x, v.y, v.z); }

// A texture of a surface: loaded by the engine texture's file name, without mipmaps when the
// engine texture brought its own levels. Null when the surface has none.
CTexture* LoadSurfaceTexture(const VTextureObject* pEngineTexture)
{
    if (!pEngineTexture)
        return nullptr;
    CTexture* pTexture = new CTexture;
    pTexture->Load(OrvexSkipLeadingSeparator(pEngineTexture->GetFilename().c_str()),
                   pEngineTexture->GetFileMipLevelCount() > 1);
    return pTexture;
}
} // namespace

CModel3DImpl::CModel3DImpl(CModel3D* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CModel3D, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CModel3DImpl::~CModel3DImpl()
{
    // Objects that still show the model are told, so none keeps a pointer to it (reported:
    // they should have dropped it first).
    if (m_vUsers.GetCount() > 0)
        ORVEX_REPORT("CModel3D::~CModel3D", "Model \"%s\" goes while %d object(s) still show it", GetFileName(),
                     m_vUsers.GetCount());
    // Each user leaves the list before it is told, so the loop ends whatever ForgetModel does, and
    // taking the last one shifts no others. ForgetModel clears the user's model pointer, which
    // keeps the user's own destructor from calling RemoveUser on a model that is gone.
    while (m_vUsers.GetCount() > 0)
    {
        CObject3DImpl* pUser = m_vUsers[m_vUsers.GetCount() - 1];
        m_vUsers.RemoveAt(m_vUsers.GetCount() - 1);
        pUser->ForgetModel(GetFace());
    }
    Unload();
}

void CModel3DImpl::Unload()
{
    // Two places per surface, so 3 surfaces mean places 0 to 5. This needs the old surface count,
    // which is why it is reset only further down; on a model that loaded nothing the count is 0
    // and the null array is not read.
    for (int32_t i = 0; i < 2 * m_iSurfaceCount; ++i)
        delete m_ppTextures[i];
    delete[] m_ppTextures;
    m_ppTextures = nullptr;
    m_spMesh = nullptr;
    m_spTextureSet = nullptr;
    delete m_pAnimation;
    m_pAnimation = nullptr;
    delete m_pSkeleton;
    m_pSkeleton = nullptr;
    delete m_pMaterialSet;
    m_pMaterialSet = nullptr;
    delete m_pMeshSet;
    m_pMeshSet = nullptr;
    m_vMaterialIndices.Clear();
    m_iSurfaceCount = 0;
    m_BoundingBox.SetEmpty();
}

void CModel3DImpl::Reload(const char* szFileName, int32_t iLoadFlag)
{
    Unload();
    Load(szFileName, iLoadFlag);
}

void CModel3DImpl::Load(const char* szFileName, int32_t iLoadFlag)
{
    // Stored before the load is tried, so that the report and GetFileName still have a name when
    // it fails. A null name is replaced because a std::string cannot be assigned from a null
    // pointer.
    m_sRequestedName = szFileName ? szFileName : "";
    m_spMesh = Vision::Game.LoadDynamicMesh(szFileName, true, iLoadFlag != 0);
    if (!m_spMesh)
        ORVEX_REPORT_BAD_INPUT("CModel3D::Load", m_sRequestedName.c_str(),
                               "cannot be loaded: %s; the model is empty (no surfaces, no skeleton)",
                               VisGetLastResourceError());
    // Has to be set before the mesh set and material set are made below, since their constructors
    // size themselves with GetSurfaceCount.
    m_iSurfaceCount = m_spMesh ? m_spMesh->GetSurfaceCount() : 0;
    if (m_spMesh && m_spMesh->HasSequenceSets())
        m_pAnimation = new CSkeletonAnimation(GetFace());
    if (m_spMesh && m_spMesh->GetSkeleton())
        m_pSkeleton = new CSkeleton(GetFace());
    if (m_spMesh)
        m_spTextureSet = new VisSurfaceTextureSet_cl(m_spMesh, false);

    if (m_iSurfaceCount > 0)
    {
        // Surface i owns places 2i and 2i + 1: surface 2 has its diffuse texture at 4 and its
        // second one at 5. A missing texture still takes its place, as null, so the numbering
        // holds for every surface.
        m_ppTextures = new CTexture*[2 * static_cast<size_t>(m_iSurfaceCount)];
        for (int32_t i = 0; i < m_iSurfaceCount; ++i)
        {
            const VisSurface_cl* pSurface = m_spMesh->GetSurface(i);
            m_ppTextures[2 * i] = LoadSurfaceTexture(pSurface->GetBaseTexture());
            m_ppTextures[2 * i + 1] = LoadSurfaceTexture(pSurface->GetSecondTexture());
        }
    }
    // Both sets are made even when the mesh failed to load; callers then get empty sets instead of
    // null pointers.
    m_pMeshSet = new CMeshSet(GetFace());
    m_pMaterialSet = new CMaterialSet(GetFace());
    // Mesh j uses material j. The mesh set has one entry per surface, so 2j + 1 stays inside the
    // texture array, and with no surfaces the loop does not touch the null array.
    for (int32_t j = 0; j < m_pMeshSet->GetCount(); ++j)
    {
        m_vMaterialIndices.PushBack(j);
        CMaterial* pMaterial = m_pMaterialSet->Get(j);
        pMaterial->SetTexture(m_ppTextures[2 * j]);
        pMaterial->SetSecondTexture(m_ppTextures[2 * j + 1]);
    }
    if (m_spMesh)
    {
        const VisBoundingBox_cl& box = m_spMesh->GetBoundingBox();
        m_BoundingBox = OrvexAabb3d(ToOrvex(box.m_vMin), ToOrvex(box.m_vMax));
    }
}

const char* CModel3DImpl::GetFileName() const
{
    return OrvexSkipLeadingSeparator(m_spMesh ? m_spMesh->GetFilename().c_str() : m_sRequestedName.c_str());
}

int32_t CModel3DImpl::GetMaterialIndex(int32_t iMesh) const
{
    if (iMesh < 0 || iMesh >= m_vMaterialIndices.GetCount())
    {
        ORVEX_REPORT("CModel3D::GetMaterialIndex", "Mesh %d outside the model's %d", iMesh, m_vMaterialIndices.GetCount());
        return -1;
    }
    return m_vMaterialIndices[iMesh];
}

CTexture* CModel3DImpl::GetTexture(int32_t iPlace) const
{
    if (iPlace < 0 || iPlace >= 2 * m_iSurfaceCount)
        return nullptr;
    return m_ppTextures[iPlace];
}

void CModel3DImpl::AddUser(CObject3DImpl* pObject)
{
    if (!pObject || m_vUsers.Find(pObject) < m_vUsers.GetCount())
        return;
    m_vUsers.PushBack(pObject);
    if (VisBaseEntity_cl* pEntity = pObject->GetEngineEntity())
        pEntity->SetCustomTextureSet(m_spTextureSet);
}

void CModel3DImpl::RemoveUser(CObject3DImpl* pObject)
{
    // Find gives an index at or past the count for an object that is not listed. A null pointer
    // ends here too, because AddUser never lists one, so pObject is not dereferenced below.
    const int32_t iIndex = m_vUsers.Find(pObject);
    if (iIndex >= m_vUsers.GetCount())
        return;
    m_vUsers.RemoveAt(iIndex);
    if (VisBaseEntity_cl* pEntity = pObject->GetEngineEntity())
        pEntity->SetCustomTextureSet(nullptr);
}

void CModel3DImpl::UpdateSurfaceTexture(int32_t iSurface)
{
    if (!m_spTextureSet || !m_pMaterialSet)
        return; // still loading: the set is given to users once it is complete
    VisSurfaceTextures_cl* pTextures = m_spTextureSet->GetTextures(iSurface);
    // The material set may hold fewer entries than the index asks for, and Get is not called then;
    // the null is reported below together with a missing texture entry.
    CMaterial* pMaterial = iSurface < m_pMaterialSet->GetCount() ? m_pMaterialSet->Get(iSurface) : nullptr;
    if (!pTextures || !pMaterial)
    {
        ORVEX_REPORT("CModel3D::UpdateSurfaceTexture", "Surface %d outside the model's %d", iSurface, m_iSurfaceCount);
        return;
    }
    CTexture* pTexture = pMaterial->GetTexture();
    pTextures->m_spDiffuseTexture = pTexture ? pTexture->GetImpl()->GetEngineTexture() : nullptr;
    if (CTexture* pSecond = pMaterial->GetSecondTexture())
        pTextures->m_spSecondTexture = pSecond->GetImpl()->GetEngineTexture();
    // All users share this one set, so a single changed surface means handing it to each of their
    // entities; users without an engine entity are passed over.
    for (CObject3DImpl* pUser : m_vUsers)
        if (VisBaseEntity_cl* pEntity = pUser->GetEngineEntity())
            pEntity->SetCustomTextureSet(m_spTextureSet);
}
