/*
 * Keeps the scene's visibility zones and terrains in adding order, and the two-way link between a
 * zone and the static geometry in it. That link is stored at both ends, in the zone's list and in
 * the instance's m_pZone, so adding, removing and both destructors have to change the two
 * together. The scene manager holds zones by counted reference, but geometry and terrains by plain
 * pointer. The instance collection stands apart from the zones: it only lists pointers for line
 * traces, and an instance that is destroyed does not leave it.
 */
#include "Platform/Vision/VisSceneManager.h"

#include "Platform/Vision/VisFramePhase.h"

#include <algorithm>
#include <cstddef>

void VisStaticGeometryInstanceCollection_cl::EnsureSize(int iCount, int iGrowBy)
{
    const size_t uWanted = static_cast<size_t>(std::max(0, iCount));
    // A negative count is taken as 0. Only the capacity changes, never the number of entries. With
    // a capacity of 1024, asking for 1025 with a growth of 1024 reserves max(1025, 2048) = 2048.
    if (uWanted <= m_Entries.capacity())
        return;
    m_Entries.reserve(std::max(uWanted, m_Entries.capacity() + static_cast<size_t>(std::max(1, iGrowBy))));
}

VisStaticGeometryInstance_cl* VisStaticGeometryInstanceCollection_cl::GetEntry(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetNumEntries())
        return nullptr;
    return m_Entries[static_cast<size_t>(iIndex)];
}

bool VisStaticGeometryInstanceCollection_cl::TraceLine(const VisVector_cl& vStart, const VisVector_cl& vEnd,
                                                        VisVector_cl* pTouchPoint) const
{
    bool bHit = false;
    float fNearest = 1.0f;
    for (const VisStaticGeometryInstance_cl* pInstance : m_Entries)
    {
        float fFraction = 1.0f;
        // The !bHit test lets a first hit at exactly 1.0, the line's end, count, since 1.0 < 1.0
        // would turn it down. On equal fractions the earlier entry stays.
        if (pInstance && pInstance->TraceLine(vStart, vEnd, fFraction) && (!bHit || fFraction < fNearest))
        {
            fNearest = fFraction;
            bHit = true;
        }
    }
    // On a miss the caller's point is left untouched. With x running from 2 to 10 and a fraction
    // of 0.25, the point's x is 4.
    if (bHit && pTouchPoint)
        *pTouchPoint = VisVector_cl(vStart.x + (vEnd.x - vStart.x) * fNearest, vStart.y + (vEnd.y - vStart.y) * fNearest,
                                    vStart.z + (vEnd.z - vStart.z) * fNearest);
    return bHit;
}

VisStaticGeometryInstance_cl::~VisStaticGeometryInstance_cl()
{
    if (m_pZone)
        m_pZone->RemoveStaticGeometryInstance(this);
}

VisVisibilityZone_cl::~VisVisibilityZone_cl()
{
    // Only the back pointers are cleared: calling RemoveStaticGeometryInstance here would erase
    // from the list while the loop walks it.
    for (VisStaticGeometryInstance_cl* pInstance : m_StaticGeometry)
        pInstance->m_pZone = nullptr;
}

void VisVisibilityZone_cl::AddStaticGeometryInstance(VisStaticGeometryInstance_cl* pInstance)
{
    // Turning away an instance that is already here keeps it from being listed twice.
    if (!pInstance || pInstance->m_pZone == this)
        return;
    // The old zone must let go first, because its removal sets m_pZone to null and would wipe the
    // new link if it ran afterwards.
    if (pInstance->m_pZone)
        pInstance->m_pZone->RemoveStaticGeometryInstance(pInstance);
    pInstance->m_pZone = this;
    m_StaticGeometry.push_back(pInstance);
}

void VisVisibilityZone_cl::RemoveStaticGeometryInstance(VisStaticGeometryInstance_cl* pInstance)
{
    auto it = std::find(m_StaticGeometry.begin(), m_StaticGeometry.end(), pInstance);
    // An instance held by another zone is not found here, so its link to that zone stays intact.
    if (it == m_StaticGeometry.end())
        return;
    m_StaticGeometry.erase(it);
    pInstance->m_pZone = nullptr;
}

VisStaticGeometryInstance_cl* VisVisibilityZone_cl::GetStaticGeometryInstance(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetStaticGeometryInstanceCount())
        return nullptr;
    return m_StaticGeometry[static_cast<size_t>(iIndex)];
}

namespace
{
class VisSceneManager_cl : public IVisSceneManager_cl
{
public:
    void AddVisibilityZone(VisVisibilityZone_cl* pZone) override
    {
        if (pZone)
            m_Zones.emplace_back(pZone);
    }
    void RemoveVisibilityZone(VisVisibilityZone_cl* pZone) override
    {
        for (auto it = m_Zones.begin(); it != m_Zones.end(); ++it)
            if (it->GetPtr() == pZone)
            {
                // One entry goes per call, so a zone added twice stays until it is removed twice.
                // Returning at once matters because the erase invalidates the iterator.
                m_Zones.erase(it);
                return;
            }
    }
    void RemoveAllVisibilityZones() override { m_Zones.clear(); }
    int GetNumVisibilityZones() const override { return static_cast<int>(m_Zones.size()); }
    VisVisibilityZone_cl* GetVisibilityZone(int iIndex) const override
    {
        if (iIndex < 0 || iIndex >= GetNumVisibilityZones())
            return nullptr;
        return m_Zones[static_cast<size_t>(iIndex)];
    }
    VisVisibilityZone_cl* FindVisibilityZone(const VisVector_cl& vPoint) const override
    {
        for (const VSmartPtr<VisVisibilityZone_cl>& spZone : m_Zones)
            if (spZone->GetBoundingBox().IsInside(vPoint))
                return spZone;
        return nullptr;
    }
    void Tick(float /*fTimeDelta*/) override { VisRecordFramePhase(VIS_PHASE_SCENE_TICK); }
    void AddTerrain(VTerrain* pTerrain) override
    {
        if (pTerrain && std::find(m_Terrains.begin(), m_Terrains.end(), pTerrain) == m_Terrains.end())
            m_Terrains.push_back(pTerrain);
    }
    void RemoveTerrain(VTerrain* pTerrain) override
    {
        m_Terrains.erase(std::remove(m_Terrains.begin(), m_Terrains.end(), pTerrain), m_Terrains.end());
    }
    int GetNumTerrains() const override { return static_cast<int>(m_Terrains.size()); }
    VTerrain* GetTerrain(int iIndex) const override
    {
        if (iIndex < 0 || iIndex >= GetNumTerrains())
            return nullptr;
        return m_Terrains[static_cast<size_t>(iIndex)];
    }

private:
    std::vector<VSmartPtr<VisVisibilityZone_cl>> m_Zones;
    std::vector<VTerrain*> m_Terrains; // not owned
};
} // namespace

IVisSceneManager_cl* Vision::GetSceneManager()
{
    // Never destroyed at exit: zones may be held by objects that outlive the statics.
    static VisSceneManager_cl* s_pSceneManager = new VisSceneManager_cl();
    return s_pSceneManager;
}
