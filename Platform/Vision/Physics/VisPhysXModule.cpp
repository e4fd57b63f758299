/*
 * Turns model files into collision shapes kept in a table by name, and steps the physics scene by
 * the frame's time. LoadFromFile builds the name, looks it up, and on a miss reads and cooks the
 * model with no lock held before adding the result under the table mutex. The table functions take
 * that same mutex, which is not recursive, so none may call another while holding it. Static mesh
 * actors live in a separate list that the mutex does not cover. The constructor publishes the
 * module as the process instance, which physics objects use to tell whether their scene still
 * exists.
 */
#include "Platform/Vision/Physics/VisPhysXModule.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Counts proxies in and out of the table alike, since the proxy's constructor and destructor keep
// it.
std::atomic<int> g_iLivePhysXProxies{0};
std::atomic<vPhysXModule*> g_pPhysXModuleInstance{nullptr};

// A point's bits, so that points sort and compare in a total order whatever they hold.
std::array<uint32_t, 3> PhysXPointBits(const float* pPoint)
{
    // Copying the exact bits keeps 0.0 and -0.0 as two points, and a NaN cannot upset the sort as
    // it would with float comparison.
    std::array<uint32_t, 3> bits;
    std::memcpy(bits.data(), pPoint, sizeof(uint32_t) * 3);
    return bits;
}

// The shape of a read model: its collision mesh when it has one, else its render geometry.
vPhysXShapeData CookPhysXShape(const VisModelData_t& model, const float afScale[3], bool bConvex)
{
    std::vector<float> positions;
    const std::vector<uint32_t>* pIndices = nullptr;
    // The flag alone is not enough: a collision mesh without positions falls back to the render
    // geometry.
    if (model.m_bHasCollisionMesh && !model.m_CollisionPositions.empty())
    {
        // A copy, because the scaling below works in place and the model is const.
        positions = model.m_CollisionPositions;
        pIndices = &model.m_CollisionIndices;
    }
    else
    {
        positions.reserve(model.m_Vertices.size() * 3);
        for (const VisModelVertex_t& vertex : model.m_Vertices)
            positions.insert(positions.end(), vertex.m_afPosition, vertex.m_afPosition + 3);
        pIndices = &model.m_Indices;
    }
    // The values run x, y, z, so i % 3 picks the axis: value 7 is the y of point 2 (counted from
    // 0) and takes afScale[1].
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] *= afScale[i % 3];

    vPhysXShapeData shape;
    shape.m_bConvex = bConvex;
    if (bConvex)
    {
        // The distinct points; the hull around them is the simulation's to build.
        std::vector<std::array<uint32_t, 3>> points;
        points.reserve(positions.size() / 3);
        for (size_t i = 0; i + 2 < positions.size(); i += 3)
            points.push_back(PhysXPointBits(&positions[i]));
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        shape.m_Positions.resize(points.size() * 3);
        std::memcpy(shape.m_Positions.data(), points.data(), shape.m_Positions.size() * sizeof(float));
    }
    else if (!pIndices->empty())
    {
        // The reader has checked every index against its own vertex list.
        shape.m_Positions = std::move(positions);
        // A mesh without indices skips this branch and stays empty, so LoadFromFile does not put
        // it into the table.
        shape.m_Indices = *pIndices;
    }
    return shape;
}
} // namespace

vPhysXShapeProxy::vPhysXShapeProxy(const char* szName) : m_sName(szName ? szName : "") { ++g_iLivePhysXProxies; }

vPhysXShapeProxy::~vPhysXShapeProxy() { --g_iLivePhysXProxies; }

int vPhysXShapeProxy::GetLiveProxyCount() { return g_iLivePhysXProxies.load(); }

NxShapeDesc vPhysXShapeData::MakeShapeDesc() const
{
    NxShapeDesc desc;
    desc.type = m_bConvex ? NX_SHAPE_CONVEX : NX_SHAPE_MESH;
    desc.points = m_Positions;
    desc.triangles = m_Indices;
    return desc;
}

namespace
{
NxSceneDesc PhysXModuleSceneDesc()
{
    NxSceneDesc desc;
    desc.gravity = NxVec3(0.0f, 0.0f, -10.0f);
    return desc;
}
} // namespace

vPhysXModule::vPhysXModule() : m_pScene(std::make_unique<NxScene>(PhysXModuleSceneDesc()))
{
    g_pPhysXModuleInstance.store(this);
}

vPhysXModule::~vPhysXModule()
{
    // Clears the instance only if it is still this module; a newer one stays published. On a
    // mismatch the exchange writes the value it found into its first argument, hence the local
    // copy.
    vPhysXModule* pThis = this;
    g_pPhysXModuleInstance.compare_exchange_strong(pThis, nullptr);
    // The instance no longer names this scene, so the objects drop their actor pointers without
    // calling releaseActor; the actors go with m_pScene, which is destroyed after this body.
    m_StaticMeshes.clear();
}

vPhysXObject* vPhysXModule::AddStaticMeshPhysics(const std::vector<float>& positions,
                                                  const std::vector<uint32_t>& indices, const float afTransform[16])
{
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_MESH;
    desc.shape.points = positions;
    desc.shape.triangles = indices;
    // The transform is stored row by row, four values each: r = 1, c = 2 reads element 6, and
    // elements 3, 7 and 11 are the translation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            desc.globalOrientation.m[r][c] = afTransform[4 * r + c];
    desc.globalPosition = NxVec3(afTransform[3], afTransform[7], afTransform[11]);
    auto pObject = std::make_unique<vPhysXObject>(VPHYSX_TAG_STATIC_MESH);
    // CreateActor has already reported the reason, and the unique_ptr deletes the object.
    if (!pObject->CreateActor(m_pScene.get(), desc))
        return nullptr;
    // The list holds pointers, so the returned address stays valid while the list grows.
    m_StaticMeshes.push_back(std::move(pObject));
    return m_StaticMeshes.back().get();
}

vPhysXObject* vPhysXModule::GetStaticMeshPhysics(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetStaticMeshPhysicsCount())
        return nullptr;
    return m_StaticMeshes[static_cast<size_t>(iIndex)].get();
}

void vPhysXModule::OnRunPhysics(float fTimeDelta)
{
    if (!m_bSimulationEnabled.load() || m_bPaused.load())
        return;
    const int iTicks = m_iTicks.load();
    // Set on each stepped frame, so a new tick count takes effect at the next one: 50 ticks give
    // steps of 0.02 s, and zero or less falls back to 1/60 s.
    m_pScene->setTiming(iTicks > 0 ? 1.0f / static_cast<float>(iTicks) : 1.0f / 60.0f, m_iMaxSteps.load());
    m_pScene->simulate(fTimeDelta);
}


vPhysXModule* vPhysXModule::GetInstance() { return g_pPhysXModuleInstance.load(); }

std::string vPhysXModule::GetShapeName(const char* szModelFile, const float* pScale, bool bCookedConvex)
{
    const float afUnit[3] = {1.0f, 1.0f, 1.0f};
    const float* pXYZ = pScale ? pScale : afUnit;
    char szScale[96];
    // Nine significant digits tell any two different finite floats apart, so scales that differ
    // slightly get separate names. A null scale and 1, 1, 1 share one: model "a" as a mesh gives
    // "a|1,1,1|mesh".
    std::snprintf(szScale, sizeof(szScale), "|%.9g,%.9g,%.9g|", static_cast<double>(pXYZ[0]),
                  static_cast<double>(pXYZ[1]), static_cast<double>(pXYZ[2]));
    return std::string(szModelFile ? szModelFile : "") + szScale + (bCookedConvex ? "convex" : "mesh");
}

vPhysXShapeProxy* vPhysXModule::LoadFromFile(const char* szModelFile, const float* pScale, bool bCookedConvex)
{
    const std::string sName = GetShapeName(szModelFile, pScale, bCookedConvex);
    // FindShapeProxy locks and unlocks by itself, so the slow read and cook below do not block
    // other users of the table.
    if (vPhysXShapeProxy* pKnown = FindShapeProxy(sName.c_str()))
        return pKnown;

    const float afScale[3] = {pScale ? pScale[0] : 1.0f, pScale ? pScale[1] : 1.0f, pScale ? pScale[2] : 1.0f};
    vPhysXShapeProxy* pProxy = new vPhysXShapeProxy(sName.c_str());
    // Checked before the file is read, as a NaN or an infinity would spread into the points.
    if (!std::isfinite(afScale[0]) || !std::isfinite(afScale[1]) || !std::isfinite(afScale[2]))
    {
        Vision::Error.Warning("vPhysXModule::LoadFromFile: model '%s': the scale is not a finite number; no shape",
                              szModelFile ? szModelFile : "");
        return pProxy;
    }
    VisModelData_t model;
    if (!VisMeshLoader::ReadModelFile("vPhysXModule::LoadFromFile", szModelFile, model))
        return pProxy;
    // Done before the proxy enters the table, because GetShapeData is read without a lock.
    pProxy->SetShapeData(CookPhysXShape(model, afScale, bCookedConvex));
    if (pProxy->GetShapeData().IsEmpty())
        return pProxy;

    // Another thread may have cooked the same shape meanwhile: the table's proxy wins.
    std::lock_guard<std::mutex> lock(m_TableMutex);
    // The search is repeated here because FindShapeProxy would lock the mutex a second time. The
    // losing proxy can be deleted directly, as it was never in the table or returned.
    for (const VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetName() == sName)
        {
            delete pProxy;
            return spProxy;
        }
    m_Proxies.emplace_back(pProxy);
    return pProxy;
}

void vPhysXModule::AddShapeProxy(vPhysXShapeProxy* pProxy)
{
    if (!pProxy)
        return;
    std::lock_guard<std::mutex> lock(m_TableMutex);
    // Replacing in the same slot keeps names unique and leaves the other indices unchanged.
    for (VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetName() == pProxy->GetName())
        {
            spProxy = pProxy;
            return;
        }
    m_Proxies.emplace_back(pProxy);
}

void vPhysXModule::RemoveShapeProxy(const char* szName)
{
    const std::string sName = szName ? szName : "";
    std::lock_guard<std::mutex> lock(m_TableMutex);
    for (auto it = m_Proxies.begin(); it != m_Proxies.end(); ++it)
        if ((*it)->GetName() == sName)
        {
            // Names are unique in the table, so the first match is the only one; the proxies
            // behind it move down one index.
            m_Proxies.erase(it);
            return;
        }
}

vPhysXShapeProxy* vPhysXModule::FindShapeProxy(const char* szName) const
{
    const std::string sName = szName ? szName : "";
    std::lock_guard<std::mutex> lock(m_TableMutex);
    for (const VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetName() == sName)
            return spProxy;
    return nullptr;
}

int vPhysXModule::GetShapeProxyCount() const
{
    std::lock_guard<std::mutex> lock(m_TableMutex);
    return static_cast<int>(m_Proxies.size());
}

vPhysXShapeProxy* vPhysXModule::GetShapeProxy(int iIndex) const
{
    std::lock_guard<std::mutex> lock(m_TableMutex);
    // Checked under the lock so that the size cannot change before the access. An index holds only
    // until the table changes.
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_Proxies.size())
        return nullptr;
    return m_Proxies[static_cast<size_t>(iIndex)];
}

int vPhysXModule::PurgeUnusedShapeProxies()
{
    std::lock_guard<std::mutex> lock(m_TableMutex);
    std::vector<VSmartPtr<vPhysXShapeProxy>> kept;
    kept.reserve(m_Proxies.size());
    // A count of 1 is the table's own reference. With five proxies of which two have no other
    // holder, three are kept and 2 is returned.
    for (const VSmartPtr<vPhysXShapeProxy>& spProxy : m_Proxies)
        if (spProxy->GetRefCount() > 1)
            kept.push_back(spProxy);
    const int iPurged = static_cast<int>(m_Proxies.size() - kept.size());
    // After the swap, kept holds the old list; its destruction at return, still under the lock,
    // releases the purged proxies.
    m_Proxies.swap(kept);
    return iPurged;
}

void vPhysXModule::SetPhysicsTickCount(int iTicks, int iMaxSteps)
{
    m_iTicks.store(iTicks);
    m_iMaxSteps.store(iMaxSteps);
}
