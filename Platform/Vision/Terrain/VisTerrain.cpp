/*
 * Builds terrains as grids of height-sampled sectors and answers height, collision and physics
 * queries on them. VTerrainManager owns both terrains and sectors in static lists, and a terrain
 * only points at its sectors. The CreateTerrain overload with a height function samples it and
 * passes the values to the other, which creates the sectors, fires OnSectorCreated for each and
 * then fills them in. Collision meshes and physics actors are made from the heights on first
 * request. RemoveAllSectors ends everything, except that a terrain still referenced lives on
 * without sectors until its last Release.
 */
#include "Platform/Vision/Terrain/VisTerrain.h"

#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisSceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

VisCallback_cl VTerrainManager::OnSectorCreated;
VisCallback_cl VTerrainManager::OnSectorLoaded;

std::vector<std::unique_ptr<VTerrainSector>>& VTerrainManager::Sectors()
{
    static std::vector<std::unique_ptr<VTerrainSector>> s_Sectors;
    return s_Sectors;
}

VTerrainSector* VTerrainManager::CreateSector(int iX, int iY, float fMinHeight, float fMaxHeight)
{
    // Each sector has its own allocation, so the pointers kept by terrains survive growth of the
    // list.
    Sectors().push_back(std::make_unique<VTerrainSector>(iX, iY, fMinHeight, fMaxHeight));
    VTerrainSector* pSector = Sectors().back().get();
    VTerrainSectorDataObject data(&OnSectorCreated, pSector);
    // Listeners run before CreateTerrain sets the origin and the heights, so from there they can
    // rely on just the grid position and the height range.
    OnSectorCreated.TriggerCallbacks(&data);
    return pSector;
}

// Fires the callback on every call and does not mark the sector; the once-only rule is kept by
// EnsureLoaded.
void VTerrainManager::LoadSector(VTerrainSector* pSector)
{
    VTerrainSectorDataObject data(&OnSectorLoaded, pSector);
    OnSectorLoaded.TriggerCallbacks(&data);
}

int VTerrainManager::GetSectorCount() { return static_cast<int>(Sectors().size()); }

VTerrainSector* VTerrainManager::GetSector(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetSectorCount())
        return nullptr;
    return Sectors()[static_cast<size_t>(iIndex)].get();
}

void VTerrainManager::RemoveAllSectors()
{
    for (std::unique_ptr<VTerrain>& pTerrain : Terrains())
    {
        Vision::GetSceneManager()->RemoveTerrain(pTerrain.get());
        // Counted after the scene manager has let go, so a reference it gives up there no longer
        // matters.
        if (pTerrain->GetRefCount() > 0)
        {
            // The sectors are destroyed below, so a terrain that outlives them must not keep
            // pointers to them.
            pTerrain->m_Sectors.clear();
            pTerrain->m_bRemoved = true;
            // Gives up ownership without deleting; from here the last Release deletes the terrain,
            // which m_bRemoved allows.
            static_cast<void>(pTerrain.release());
        }
    }
    Terrains().clear();
    Sectors().clear();
}

std::vector<std::unique_ptr<VTerrain>>& VTerrainManager::Terrains()
{
    static std::vector<std::unique_ptr<VTerrain>> s_Terrains;
    return s_Terrains;
}

namespace
{
// At least one sector each way and two samples per side: the sample spacing divides by samples
// minus 1, and a cell needs two samples per side. A layout of 0 x 0 sectors with 1 sample becomes
// 1 x 1 with 2.
VTerrainConfig ClampedLayout(const VTerrainConfig& config)
{
    VTerrainConfig layout = config;
    layout.m_iSectorsX = std::max(1, layout.m_iSectorsX);
    layout.m_iSectorsY = std::max(1, layout.m_iSectorsY);
    layout.m_iSamplesPerSector = std::max(2, layout.m_iSamplesPerSector);
    return layout;
}
} // namespace

VTerrain* VTerrainManager::CreateTerrain(const VTerrainConfig& config, float (*pfnHeight)(float, float, void*),
                                         void* pUser)
{
    const VTerrainConfig layout = ClampedLayout(config);
    const int n = layout.m_iSamplesPerSector;
    // n samples span n - 1 gaps: a sector of size 100 with 5 samples has a spacing of 25. Its last
    // sample lies at 100, where the next sector's first one lies, so neighbours share the heights
    // of their common edge.
    const float fStep = layout.m_fSectorSize / static_cast<float>(n - 1);
    std::vector<float> heights;
    heights.reserve(static_cast<size_t>(layout.m_iSectorsX) * static_cast<size_t>(layout.m_iSectorsY) *
                    static_cast<size_t>(n) * static_cast<size_t>(n));
    // This nesting (sectors by row, then samples by row) is the order in which the other overload
    // cuts the values up again. The function gets world x and y; without one, the terrain is flat
    // at 0.
    for (int iY = 0; iY < layout.m_iSectorsY; ++iY)
        for (int iX = 0; iX < layout.m_iSectorsX; ++iX)
        {
            const float fX0 = layout.m_afOrigin[0] + static_cast<float>(iX) * layout.m_fSectorSize;
            const float fY0 = layout.m_afOrigin[1] + static_cast<float>(iY) * layout.m_fSectorSize;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    heights.push_back(pfnHeight ? pfnHeight(fX0 + static_cast<float>(c) * fStep,
                                                            fY0 + static_cast<float>(r) * fStep, pUser)
                                                : 0.0f);
        }
    return CreateTerrain(layout, heights);
}

VTerrain* VTerrainManager::CreateTerrain(const VTerrainConfig& config, const std::vector<float>& heights)
{
    const VTerrainConfig layout = ClampedLayout(config);
    Terrains().push_back(std::make_unique<VTerrain>(layout));
    VTerrain* pTerrain = Terrains().back().get();
    const int n = layout.m_iSamplesPerSector;
    const size_t uPerSector = static_cast<size_t>(n) * static_cast<size_t>(n);
    // All or nothing: a vector of any other size is ignored and every sector gets heights of 0.
    // For 2 x 1 sectors of 3 samples it must hold 18 values.
    const bool bGiven = heights.size() ==
                        static_cast<size_t>(layout.m_iSectorsX) * static_cast<size_t>(layout.m_iSectorsY) * uPerSector;
    size_t uNext = 0;
    for (int iY = 0; iY < layout.m_iSectorsY; ++iY)
        for (int iX = 0; iX < layout.m_iSectorsX; ++iX)
        {
            const float fX0 = layout.m_afOrigin[0] + static_cast<float>(iX) * layout.m_fSectorSize;
            const float fY0 = layout.m_afOrigin[1] + static_cast<float>(iY) * layout.m_fSectorSize;
            std::vector<float> sector(uPerSector, 0.0f);
            if (bGiven)
                std::copy(heights.begin() + static_cast<std::ptrdiff_t>(uNext),
                          heights.begin() + static_cast<std::ptrdiff_t>(uNext + uPerSector), sector.begin());
            // Moves on by one whole sector: with 3 samples, sector 0 takes values 0 to 8 and
            // sector 1 takes 9 to 17.
            uNext += uPerSector;
            // Taken before the heights are moved into the sector below. The range is relative to
            // the origin's z, as the samples are.
            const auto range = std::minmax_element(sector.begin(), sector.end());
            VTerrainSector* pSector = CreateSector(iX, iY, *range.first, *range.second);
            pSector->SetWorldOrigin(fX0, fY0, layout.m_afOrigin[2]);
            pSector->SetHeights(layout.m_fSectorSize, n, std::move(sector));
            // Appended row by row, which is what the index in VTerrain::GetSector relies on.
            pTerrain->m_Sectors.push_back(pSector);
        }
    return pTerrain;
}

int VTerrainManager::GetTerrainCount() { return static_cast<int>(Terrains().size()); }

VTerrain* VTerrainManager::GetTerrain(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetTerrainCount())
        return nullptr;
    return Terrains()[static_cast<size_t>(iIndex)].get();
}

int VTerrain::Release()
{
    // The count is kept in a local because the object may be gone by the return. While the manager
    // still owns the terrain, reaching 0 deletes nothing.
    const int iLeft = --m_iRefCount;
    if (iLeft == 0 && m_bRemoved)
        delete this;
    return iLeft;
}

VTerrainSector* VTerrain::GetSector(int iX, int iY) const
{
    // The empty check covers a removed terrain, whose layout still gives the old sector counts. In
    // a grid 4 sectors wide, sector (1, 2) has index 2 * 4 + 1 = 9.
    if (m_Sectors.empty() || iX < 0 || iY < 0 || iX >= m_Config.m_iSectorsX || iY >= m_Config.m_iSectorsY)
        return nullptr;
    return m_Sectors[static_cast<size_t>(iY * m_Config.m_iSectorsX + iX)];
}

bool VTerrain::GetSectorAt(float fX, float fY, int& iX, int& iY, float& fRelX, float& fRelY) const
{
    const float fLocalX = fX - m_Config.m_afOrigin[0];
    const float fLocalY = fY - m_Config.m_afOrigin[1];
    // The negated comparison turns away a NaN sector size as well as 0 and negative ones.
    if (!std::isfinite(fLocalX) || !std::isfinite(fLocalY) || !(m_Config.m_fSectorSize > 0))
        return false;
    // Rounds down rather than towards 0, so a point just before the origin gets column -1 and is
    // refused instead of landing in column 0.
    const float fColumn = std::floor(fLocalX / m_Config.m_fSectorSize);
    const float fRow = std::floor(fLocalY / m_Config.m_fSectorSize);
    // Compared as floats before the conversion, so a far-off position cannot overflow an int. The
    // far edge is outside: with 2 sectors of 100, x = 100 is in column 1 and x = 200 in none.
    if (fColumn < 0 || fRow < 0 || fColumn >= static_cast<float>(m_Config.m_iSectorsX) ||
        fRow >= static_cast<float>(m_Config.m_iSectorsY))
        return false;
    // The outputs are written on success only. With origin 0 and size 100, x = 250 gives column 2
    // and relative position 50.
    iX = static_cast<int>(fColumn);
    iY = static_cast<int>(fRow);
    fRelX = fLocalX - fColumn * m_Config.m_fSectorSize;
    fRelY = fLocalY - fRow * m_Config.m_fSectorSize;
    return true;
}

void VTerrainSector::SetHeights(float fSize, int iSamples, std::vector<float> heights)
{
    m_fSize = fSize;
    m_iSamples = iSamples;
    m_Heights = std::move(heights);
}

float VTerrainSector::GetHeightAtRelPos(float fX, float fY) const
{
    // A sector without heights set answers 0 instead of reading an empty vector.
    if (m_iSamples < 2 || !(m_fSize > 0))
        return 0.0f;
    const float fStep = m_fSize / static_cast<float>(m_iSamples - 1);
    const float fLast = static_cast<float>(m_iSamples - 1);
    // Positions outside the sector are pulled to its edge and get the height there.
    const float fU = std::min(std::max(fX / fStep, 0.0f), fLast);
    const float fV = std::min(std::max(fY / fStep, 0.0f), fLast);
    // Stops one short of the last sample so that c + 1 exists. On the far edge of 5 samples fU is
    // 4, c becomes 3 and fA 1, which picks sample 4 exactly.
    const int c = std::min(static_cast<int>(fU), m_iSamples - 2);
    const int r = std::min(static_cast<int>(fV), m_iSamples - 2);
    const float fA = fU - static_cast<float>(c), fB = fV - static_cast<float>(r);
    auto at = [this](int iR, int iC) { return m_Heights[static_cast<size_t>(iR * m_iSamples + iC)]; };
    // Blends along x in both rows, then along y. Corners 0 and 10 below 20 and 30, met in the
    // middle, give 5 and 25 and so 15. The origin's z is not included.
    return (at(r, c) * (1 - fA) + at(r, c + 1) * fA) * (1 - fB) + (at(r + 1, c) * (1 - fA) + at(r + 1, c + 1) * fA) * fB;
}

void VTerrainCollisionMesh::ComputeBoundingBox()
{
    m_BoundingBox = VisBoundingBox_cl();
    const float* pPositions = m_Mesh.GetVertexPositions();
    for (int i = 0; i < m_Mesh.GetVertexCount(); ++i)
    {
        const VisVector_cl v(pPositions[3 * i], pPositions[3 * i + 1], pPositions[3 * i + 2]);
        // The first vertex starts the box, so the extents of a default box never mix in; a mesh
        // without vertices keeps the default one.
        if (i == 0)
            m_BoundingBox = VisBoundingBox_cl(v, v);
        m_BoundingBox.m_vMin.x = std::min(m_BoundingBox.m_vMin.x, v.x);
        m_BoundingBox.m_vMin.y = std::min(m_BoundingBox.m_vMin.y, v.y);
        m_BoundingBox.m_vMin.z = std::min(m_BoundingBox.m_vMin.z, v.z);
        m_BoundingBox.m_vMax.x = std::max(m_BoundingBox.m_vMax.x, v.x);
        m_BoundingBox.m_vMax.y = std::max(m_BoundingBox.m_vMax.y, v.y);
        m_BoundingBox.m_vMax.z = std::max(m_BoundingBox.m_vMax.z, v.z);
    }
    m_bHasBoundingBox = true;
}

VTerrainCollisionMesh* VTerrainSector::GetCollisionMesh(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetCollisionMeshCount())
        return nullptr;
    // Built once and then kept, so origin and heights must be set before the first request.
    if (!m_pCollisionMesh)
    {
        const int n = m_iSamples;
        const float fStep = m_fSize / static_cast<float>(n - 1);
        std::vector<float> positions;
        positions.reserve(static_cast<size_t>(n) * static_cast<size_t>(n) * 3);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                positions.push_back(m_afOrigin[0] + static_cast<float>(c) * fStep);
                positions.push_back(m_afOrigin[1] + static_cast<float>(r) * fStep);
                // The mesh is in world space: the origin's z is added here, unlike in
                // GetHeightAtRelPos.
                positions.push_back(m_afOrigin[2] + m_Heights[static_cast<size_t>(r * n + c)]);
            }
        std::vector<uint32_t> indices;
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c)
            {
                // The cell's corners are a, b and, one row on, d, e. With n = 5, r = 1, c = 2 they
                // are 7, 8, 12 and 13, giving triangles 7, 8, 13 and 7, 13, 12. Both wind the same
                // way. The split along a to e means heights inside a cell can differ from the
                // blended ones.
                const uint32_t a = static_cast<uint32_t>(r * n + c), b = a + 1;
                const uint32_t d = a + static_cast<uint32_t>(n), e = d + 1;
                for (uint32_t u : {a, b, e, a, e, d})
                    indices.push_back(u);
            }
        // Two-byte indices as long as the vertices fit: 255 x 255 samples make 65025 and use 2,
        // 256 x 256 make 65536 and use 4.
        const uint32_t uWidth = positions.size() / 3 > 0xFFFF ? 4 : 2;
        m_pCollisionMesh = std::make_unique<VTerrainCollisionMesh>(VisCollisionMesh_cl(std::move(positions), indices, uWidth));
    }
    return m_pCollisionMesh.get();
}

VManagedResource* VTerrainSector::GetSectorResource(int iIndex) const
{
    // Until CreateSurface has been called there are no textures, so every index gives null.
    if (!m_pSurface || iIndex < 0 || iIndex >= SECTOR_RESOURCE_COUNT)
        return nullptr;
    return m_pSurface->m_spTextures[VTerrainSectorSurface::FIRST_LAYER_TEXTURE_SLOT + iIndex].GetPtr();
}

VTerrainSectorSurface* VTerrainSector::CreateSurface()
{
    if (!m_pSurface)
        m_pSurface = std::make_unique<VTerrainSectorSurface>();
    return m_pSurface.get();
}

void VTerrainSector::EnsureLoaded()
{
    if (m_bLoaded)
        return;
    // Set before the callback, so a listener that calls EnsureLoaded again does not start a second
    // load.
    m_bLoaded = true;
    VTerrainManager::LoadSector(this);
}

NxActor* VTerrainSector::GetPhysXActor()
{
    if (m_pPhysics)
        return m_pPhysics->GetActor();
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    // Nothing is stored on this path, so a later call tries again once the module exists and the
    // heights are set.
    if (!pModule || m_iSamples < 2)
        return nullptr;
    NxActorDesc desc;
    desc.shape.type = NX_SHAPE_HEIGHTFIELD;
    desc.shape.columns = m_iSamples;
    desc.shape.rows = m_iSamples;
    desc.shape.sampleSpacing = m_fSize / static_cast<float>(m_iSamples - 1);
    // Heights stay relative to the sector; the origin, z included, goes into globalPosition
    // instead.
    desc.shape.heights = m_Heights;
    desc.globalPosition = NxVec3(m_afOrigin[0], m_afOrigin[1], m_afOrigin[2]);
    m_pPhysics = std::make_unique<vPhysXObject>(VPHYSX_TAG_TERRAIN_SECTOR);
    // The sector, not the physics object, owns the actor for the program.
    if (!m_pPhysics->CreateActor(pModule->GetPhysXScene(), desc))
        return nullptr;
    // Links the actor back to this sector, under the same tag as the physics object.
    m_pPhysics->GetActor()->userData = vPhysXTagUserData(this, VPHYSX_TAG_TERRAIN_SECTOR);
    return m_pPhysics->GetActor();
}
