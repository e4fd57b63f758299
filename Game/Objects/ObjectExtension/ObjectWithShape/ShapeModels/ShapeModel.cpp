/*
 * Keeps up to three meshes for an interactive object and shows one of them at a time. State
 * changes, detail changes and the deletion of the meshes all go through Show, which tells the
 * owner when the mesh really changes. The constructor ties the model to its owner by an event and
 * as a child, and the destructor undoes both, so the owner must outlive the model.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"

#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisRenderer.h"

#include <string>

CShapeModel::CShapeModel(CInteractiveObject* pOwner) : m_pOwner(pOwner)
{
    m_pOwner->GetDestroyedEvent().Add(this, &CShapeModel::OnOwnerDestroyed);
    m_pOwner->AddChild(this);
}

CShapeModel::~CShapeModel()
{
    m_pOwner->GetDestroyedEvent().Remove(this, &CShapeModel::OnOwnerDestroyed);
    // SetModel and not Show: the mesh is dropped without calling back into the owner.
    SetModel(nullptr);
    m_pOwner->RemoveChild(this);
}

void CShapeModel::Show(CModel3D* pMesh)
{
    // Compared before SetModel, after which the two would be equal. The owner is told last, so it
    // already finds the new mesh if it asks for the bounds.
    const bool bChanged = GetModel() != pMesh;
    SetModel(pMesh);
    if (bChanged)
        m_pOwner->OnHitTestShapeChanged();
}

bool CShapeModel::GetShownMeshBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const
{
    const CModel3D* pMesh = GetModel();
    if (!pMesh)
        return false;
    const OrvexAabb3d& box = pMesh->GetBoundingBox();
    vMin = box.m_vMin;
    vMax = box.m_vMax;
    return true;
}

void CShapeModel::SetActive(bool bActive)
{
    CObject3D::SetActive(bActive);
    OnActiveChanged(bActive);
}

void CShapeModel::OnOwnerDestroyed(CInteractiveObject* /*pOwner*/) { SetModelState(MODEL_DESTROYED); }

void CShapeModel::SetModelState(int iState)
{
    // Compares states, not meshes: asking for MODEL_INTACT while the low-detail mesh of an intact
    // body is up changes nothing.
    if (iState == m_eModelState)
        return;
    if (iState == MODEL_INTACT)
        Show(m_pModel);
    else if (iState == MODEL_DESTROYED)
        Show(m_pDestroyedModel);
    else
        return;
    // Reached only for a state that has a mesh slot; a value such as 1 has returned above and
    // leaves the old state.
    m_eModelState = iState;
}

void CShapeModel::SetLowDetail(bool bFar)
{
    if (bFar)
    {
        if (GetModel() != m_pLowDetailModel)
            Show(m_pLowDetailModel);
    }
    else if (GetModel() != m_pModel)
    {
        Show(m_pModel);
    }
}

CModel3D* CShapeModel::LoadMesh(const char* szFileName, int iFlag)
{
    if (!szFileName || !*szFileName)
        return nullptr;
    Vision::Renderer.m_iLoadingModels = 1;
    CModel3D* pMesh = new CModel3D(szFileName, iFlag);
    // Set to 0, not to its earlier value, so one load must not run inside another.
    Vision::Renderer.m_iLoadingModels = 0;
    return pMesh;
}

bool CShapeModel::SetMaterialTexture(CModel3D* pMesh, int iMaterial, CTexture* pTexture, const char* szWhat)
{
    CMaterialSet* pMaterials = pMesh ? pMesh->GetMaterialSet() : nullptr;
    if (!pMaterials || iMaterial < 0 || iMaterial >= pMaterials->GetCount() || !pTexture)
    {
        ORVEX_REPORT("CShapeModel::SetMaterialTexture", "%s: no material %d of %s for texture %s; left as it is\n", szWhat,
                     iMaterial, pMesh ? pMesh->GetFileName() : "no mesh",
                     pTexture ? pTexture->GetFileName().AsChar() : "(none)");
        return false;
    }
    pMaterials->Get(iMaterial)->SetTexture(pTexture);
    return true;
}

OrvexString CShapeModel::SwappedTextureName(CModel3D* pMesh, int iMaterial, const char* szFrom, const char* szTo)
{
    CMaterialSet* pMaterials = pMesh ? pMesh->GetMaterialSet() : nullptr;
    CMaterial* pMaterial = pMaterials && iMaterial >= 0 && iMaterial < pMaterials->GetCount() ? pMaterials->Get(iMaterial) : nullptr;
    CTexture* pTexture = pMaterial ? pMaterial->GetTexture() : nullptr;
    // A missing mesh, material or texture ends as an empty name here, so that all these cases
    // share the report below.
    std::string sName = pTexture ? pTexture->GetFileName().AsChar() : "";
    const size_t uAt = sName.find(szFrom);
    if (uAt == std::string::npos)
    {
        ORVEX_REPORT("CShapeModel::SwappedTextureName", "material %d of %s has no texture named with \"%s\"; no swap\n",
                     iMaterial, pMesh ? pMesh->GetFileName() : "no mesh", szFrom);
        return OrvexString("");
    }
    // Replaces the first match only: with "_a" to "_b", "hull_a_a" becomes "hull_b_a".
    sName.replace(uAt, std::string(szFrom).size(), szTo);
    return OrvexString(sName.c_str());
}

void CShapeModel::DeleteMeshes()
{
    // The shown mesh is one of the three, so it is let go before the deletes; otherwise the 3D
    // object would hold a dangling pointer.
    Show(nullptr);
    delete m_pModel;
    delete m_pLowDetailModel;
    delete m_pDestroyedModel;
    // With the pointers null, a second call deletes nothing.
    m_pModel = m_pLowDetailModel = m_pDestroyedModel = nullptr;
}
