#include "Platform/Vision/Resources/VisStaticMesh.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
std::atomic<int> g_iLiveInstances{0};
std::recursive_mutex g_StaticMeshLoadMutex;

// Static meshes are found under their own keys, apart from dynamic meshes of the same file.
const char* const STATIC_KEY_PREFIX = "<static>/";
} // namespace

VisStaticMesh_cl::VisStaticMesh_cl(const char* szName, const VisModelData_t& data) : VBaseMesh(szName, data) {}

VisStaticMesh_cl::~VisStaticMesh_cl() = default;

VisStaticMesh_cl* VisStaticMesh_cl::LoadStaticMesh(const char* szFileName)
{
    const char* szMethod = "VisStaticMesh_cl::LoadStaticMesh";
    VisSetLastResourceError(std::string());
    std::string sKey;
    if (!szFileName || !*szFileName || !VisResourceManager_cl::MakeKey(szFileName, true, sKey))
    {
        VisModelData_t none;
        VisMeshLoader::ReadModelFile(szMethod, szFileName, none); // reports the missing or refused name
        return nullptr;
    }
    sKey = STATIC_KEY_PREFIX + sKey;
    std::lock_guard<std::recursive_mutex> lock(g_StaticMeshLoadMutex);
    VisResourceManager_cl& manager = VisMeshLoader::GetManager();
    if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
    {
        pFound->UpdateTimeStamp();
        return static_cast<VisStaticMesh_cl*>(pFound);
    }
    VisModelData_t data;
    if (!VisMeshLoader::ReadModelFile(szMethod, szFileName, data))
        return nullptr;
    VisStaticMesh_cl* pMesh = new VisStaticMesh_cl(szFileName, data);
    pMesh->SetResourceFlag(VRESOURCEFLAG_FROM_FILE);
    pMesh->UpdateTimeStamp();
    manager.AddResource(pMesh, sKey);
    return pMesh;
}

VisStaticMeshInstance_cl* VisStaticMesh_cl::CreateInstance(const VisMatrix4x4_cl& mTransform)
{
    return new VisStaticMeshInstance_cl(this, mTransform);
}

VisStaticSubmeshInstance_cl::VisStaticSubmeshInstance_cl(VisStaticMeshInstance_cl* pInstance, int iSubmesh)
    : m_pInstance(pInstance), m_iSubmesh(iSubmesh)
{
    ComputeBoundingBox();
}

const std::string& VisStaticSubmeshInstance_cl::GetMeshName() const { return m_pInstance->GetMesh()->GetFilename(); }

void VisStaticSubmeshInstance_cl::ComputeBoundingBox()
{
    const VBaseSubmesh* pSubmesh = m_pInstance->GetMesh()->GetSubmesh(m_iSubmesh);
    if (!pSubmesh)
        return;
    // The eight corners carried into the world, boxed again.
    const VisBoundingBox_cl& box = pSubmesh->m_BoundingBox;
    const VisMatrix4x4_cl& m = m_pInstance->GetTransform();
    bool bFirst = true;
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        const VisVector_cl vCorner((iCorner & 1) ? box.m_vMax.x : box.m_vMin.x, (iCorner & 2) ? box.m_vMax.y : box.m_vMin.y,
                                   (iCorner & 4) ? box.m_vMax.z : box.m_vMin.z);
        const VisVector_cl v = m.TransformPoint(vCorner);
        if (bFirst)
        {
            m_BoundingBox = VisBoundingBox_cl(v, v);
            bFirst = false;
            continue;
        }
        m_BoundingBox.m_vMin = VisVector_cl(std::min(m_BoundingBox.m_vMin.x, v.x), std::min(m_BoundingBox.m_vMin.y, v.y),
                                            std::min(m_BoundingBox.m_vMin.z, v.z));
        m_BoundingBox.m_vMax = VisVector_cl(std::max(m_BoundingBox.m_vMax.x, v.x), std::max(m_BoundingBox.m_vMax.y, v.y),
                                            std::max(m_BoundingBox.m_vMax.z, v.z));
    }
}

VisStaticMeshInstance_cl::VisStaticMeshInstance_cl(VisStaticMesh_cl* pMesh, const VisMatrix4x4_cl& mTransform)
    : m_spMesh(pMesh), m_mTransform(mTransform), m_bIdentity(mTransform.IsIdentity())
{
    ++g_iLiveInstances;
    for (int i = 0; pMesh && i < pMesh->GetSubmeshCount(); ++i)
        m_Submeshes.emplace_back(new VisStaticSubmeshInstance_cl(this, i));
}

VisStaticMeshInstance_cl::~VisStaticMeshInstance_cl()
{
    m_Submeshes.clear(); // each leaves its zone
    --g_iLiveInstances;
}

VisStaticSubmeshInstance_cl* VisStaticMeshInstance_cl::GetSubmeshInstance(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSubmeshInstanceCount())
        return nullptr;
    return m_Submeshes[static_cast<size_t>(iIndex)].get();
}

void VisStaticMeshInstance_cl::ReComputeBoundingBoxes(bool /*bForce*/)
{
    for (const std::unique_ptr<VisStaticSubmeshInstance_cl>& pSubmesh : m_Submeshes)
        pSubmesh->ComputeBoundingBox();
}

void VisStaticMeshInstance_cl::AssignToVisibilityZones()
{
    IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    for (const std::unique_ptr<VisStaticSubmeshInstance_cl>& pSubmesh : m_Submeshes)
    {
        const VisBoundingBox_cl& box = pSubmesh->GetBoundingBox();
        const VisVector_cl vCentre((box.m_vMin.x + box.m_vMax.x) * 0.5f, (box.m_vMin.y + box.m_vMax.y) * 0.5f,
                                   (box.m_vMin.z + box.m_vMax.z) * 0.5f);
        VisVisibilityZone_cl* pZone = pScene->FindVisibilityZone(vCentre);
        if (pZone)
            pZone->AddStaticGeometryInstance(pSubmesh.get());
        else if (VisVisibilityZone_cl* pOld = pSubmesh->GetVisibilityZone())
            pOld->RemoveStaticGeometryInstance(pSubmesh.get());
    }
}

int VisStaticMeshInstance_cl::GetLiveInstanceCount() { return g_iLiveInstances.load(); }
