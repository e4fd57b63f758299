/*
 * Loads static meshes once per file and places them in the world as instances. A load goes from
 * the name to a prefixed key, then to the manager's copy or a fresh read. An instance makes one
 * submesh instance per submesh, and these reach mesh and transform through a plain pointer back to
 * it. World boxes are stored, not derived on demand: after SetTransform, call
 * ReComputeBoundingBoxes first and AssignToVisibilityZones second, as zones are chosen from the
 * boxes. TraceLine reads the transform directly and needs neither call.
 */
#include "Platform/Vision/Resources/VisStaticMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace
{
std::atomic<int> g_iLiveInstances{0};
// The live instances in creation order, for the search by key (main thread).
std::vector<VisStaticMeshInstance_cl*>& LiveInstances()
{
    // A function-local static is built on first use, so it does not depend on the order in which
    // globals of other files are initialised.
    static std::vector<VisStaticMeshInstance_cl*> instances;
    return instances;
}
std::recursive_mutex g_StaticMeshLoadMutex;

// Static meshes are found under their own keys, apart from dynamic meshes of the same file.
const char* const STATIC_KEY_PREFIX = "<static>/";
} // namespace

VisStaticMesh_cl::VisStaticMesh_cl(const char* szName, const VisModelData_t& data) : VBaseMesh(szName, data) {}

VisStaticMesh_cl::~VisStaticMesh_cl() = default;

VisStaticMesh_cl* VisStaticMesh_cl::LoadStaticMesh(const char* szFileName)
{
    const char* szMethod = "VisStaticMesh_cl::LoadStaticMesh";
    // Cleared up front, so a fault left by an earlier load is not taken for one of this call.
    VisSetLastResourceError(std::string());
    std::string sKey;
    if (!szFileName || !*szFileName || !VisResourceManager_cl::MakeKey(szFileName, true, sKey))
    {
        VisModelData_t none;
        VisMeshLoader::ReadModelFile(szMethod, szFileName, none); // reports the missing or refused name
        return nullptr;
    }
    sKey = STATIC_KEY_PREFIX + sKey;
    // Held from the look-up to AddResource, so two loads of one name cannot both miss and make two
    // meshes.
    std::lock_guard<std::recursive_mutex> lock(g_StaticMeshLoadMutex);
    VisResourceManager_cl& manager = VisMeshLoader::GetManager();
    if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
    {
        pFound->UpdateTimeStamp();
        // The cast has no run-time check; it relies on the key prefix, under which this function
        // files nothing but static meshes.
        return static_cast<VisStaticMesh_cl*>(pFound);
    }
    VisModelData_t data;
    // A failed read adds nothing to the manager, so the next call for that name tries the file
    // again.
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
    // The new instance takes a counted reference to this mesh and so keeps it alive.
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
    // With no such submesh the box keeps the value it had.
    if (!pSubmesh)
        return;
    // The eight corners carried into the world, boxed again.
    const VisBoundingBox_cl& box = pSubmesh->m_BoundingBox;
    const VisMatrix4x4_cl& m = m_pInstance->GetTransform();
    bool bFirst = true;
    // Each bit of iCorner picks min or max on one axis: corner 5 (binary 101) is max x, min y, max
    // z. All eight are needed because a rotation can make any of them the outermost. The result
    // encloses the submesh but can be larger than a box fitted to its turned vertices.
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        const VisVector_cl vCorner((iCorner & 1) ? box.m_vMax.x : box.m_vMin.x, (iCorner & 2) ? box.m_vMax.y : box.m_vMin.y,
                                   (iCorner & 4) ? box.m_vMax.z : box.m_vMin.z);
        const VisVector_cl v = m.TransformPoint(vCorner);
        if (bFirst)
        {
            // The first corner starts the box, so the former box, or a default one, has no part in
            // the result.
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

// Tests each triangle in world space and keeps the nearest hit. fFraction runs from 0 at vStart to
// 1 at vEnd, because the direction is left unnormalised: a line from z = 0 to z = 10 meeting a
// triangle at z = 4 gives 0.4. It is written only on a hit, and its incoming value is not read.
bool VisStaticSubmeshInstance_cl::TraceLine(const VisVector_cl& vStart, const VisVector_cl& vEnd, float& fFraction) const
{
    const VisStaticMesh_cl* pMesh = m_pInstance->GetMesh();
    const VBaseSubmesh* pSubmesh = pMesh ? pMesh->GetSubmesh(m_iSubmesh) : nullptr;
    const VisMeshBuffer_cl* pBuffer = pMesh ? pMesh->GetMeshBuffer() : nullptr;
    if (!pSubmesh || !pBuffer || !pBuffer->GetVertexBuffer() || !pBuffer->GetIndexBuffer())
        return false;
    const std::vector<VisModelVertex_t>& vertices = *pBuffer->GetVertexBuffer();
    const std::vector<uint32_t>& indices = *pBuffer->GetIndexBuffer();
    const VisMatrix4x4_cl& m = m_pInstance->GetTransform();
    const float afDir[3] = {vEnd.x - vStart.x, vEnd.y - vStart.y, vEnd.z - vStart.z};
    bool bHit = false;
    // The range ends at the index buffer's end at the latest, and the loop takes whole triangles
    // only. First index 6 with count 7 ends at 13: triangles start at 6 and 9, and index 12 is
    // left over.
    const size_t uEnd = std::min(indices.size(), static_cast<size_t>(pSubmesh->m_iFirstIndex) +
                                                     static_cast<size_t>(std::max(0, pSubmesh->m_iIndexCount)));
    for (size_t i = static_cast<size_t>(std::max(0, pSubmesh->m_iFirstIndex)); i + 3 <= uEnd; i += 3)
    {
        float aafCorner[3][3];
        bool bInside = true;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t uIndex = indices[i + static_cast<size_t>(k)];
            if (uIndex >= vertices.size())
            {
                bInside = false;
                break;
            }
            const float* p = vertices[uIndex].m_afPosition;
            const VisVector_cl v = m.TransformPoint(VisVector_cl(p[0], p[1], p[2]));
            aafCorner[k][0] = v.x;
            aafCorner[k][1] = v.y;
            aafCorner[k][2] = v.z;
        }
        // A triangle with an index beyond the vertex buffer is skipped as a whole; the others are
        // still tested.
        if (!bInside)
            continue;
        // Moller-Trumbore, both faces.
        float e1[3], e2[3], s[3];
        for (int k = 0; k < 3; ++k)
        {
            e1[k] = aafCorner[1][k] - aafCorner[0][k];
            e2[k] = aafCorner[2][k] - aafCorner[0][k];
        }
        const float pv[3] = {afDir[1] * e2[2] - afDir[2] * e2[1], afDir[2] * e2[0] - afDir[0] * e2[2],
                             afDir[0] * e2[1] - afDir[1] * e2[0]};
        const float fDet = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
        // A determinant near zero means that the line runs parallel to the triangle's plane or
        // that the triangle has no area. It also guards the division below. The sign is not
        // tested, which is what lets both faces count.
        if (std::fabs(fDet) < 1e-12f)
            continue;
        const float fInv = 1.0f / fDet;
        s[0] = vStart.x - aafCorner[0][0];
        s[1] = vStart.y - aafCorner[0][1];
        s[2] = vStart.z - aafCorner[0][2];
        // fU and fV are the weights of corners 1 and 2 at the crossing point; corner 0 has the
        // rest, 1 - fU - fV. The point is inside when none of the three is negative.
        const float fU = (s[0] * pv[0] + s[1] * pv[1] + s[2] * pv[2]) * fInv;
        if (fU < 0.0f || fU > 1.0f)
            continue;
        const float qv[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const float fV = (afDir[0] * qv[0] + afDir[1] * qv[1] + afDir[2] * qv[2]) * fInv;
        if (fV < 0.0f || fU + fV > 1.0f)
            continue;
        const float fT = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) * fInv;
        // Crossings before the start or past the end do not count. Of two equally near hits the
        // earlier triangle stays.
        if (fT < 0.0f || fT > 1.0f || (bHit && fT >= fFraction))
            continue;
        fFraction = fT;
        bHit = true;
    }
    return bHit;
}

VisStaticMeshInstance_cl::VisStaticMeshInstance_cl(VisStaticMesh_cl* pMesh, const VisMatrix4x4_cl& mTransform)
    : m_spMesh(pMesh), m_mTransform(mTransform), m_bIdentity(mTransform.IsIdentity())
{
    ++g_iLiveInstances;
    LiveInstances().push_back(this);
    // Runs after the initialiser list has set mesh and transform, since each submesh instance
    // reads both to compute its box. A null mesh gives an instance with no submeshes.
    for (int i = 0; pMesh && i < pMesh->GetSubmeshCount(); ++i)
        m_Submeshes.emplace_back(new VisStaticSubmeshInstance_cl(this, i));
}

VisStaticMeshInstance_cl::~VisStaticMeshInstance_cl()
{
    m_Submeshes.clear(); // each leaves its zone
    --g_iLiveInstances;
    std::vector<VisStaticMeshInstance_cl*>& instances = LiveInstances();
    // The list holds plain pointers, so an instance must take itself out or SearchByKey would read
    // freed memory. The erase keeps the others in creation order.
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

VisStaticMeshInstance_cl* VisStaticMeshInstance_cl::SearchByKey(const char* szKey)
{
    // An empty key means "no key"; without this test it would match the first instance that was
    // never given one.
    if (!szKey || !*szKey)
        return nullptr;
    for (VisStaticMeshInstance_cl* pInstance : LiveInstances())
        if (pInstance->m_sKey == szKey)
            return pInstance;
    return nullptr;
}

VisStaticSubmeshInstance_cl* VisStaticMeshInstance_cl::GetSubmeshInstance(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetSubmeshInstanceCount())
        return nullptr;
    return m_Submeshes[static_cast<size_t>(iIndex)].get();
}

// Recomputes on every call, whatever the flag says. Zones are left as they are until
// AssignToVisibilityZones runs.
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
        // The centre alone decides: a box from x = 0 to 10 is looked up at x = 5, even if it
        // reaches into a neighbouring zone.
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
