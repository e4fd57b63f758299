/*
 * Orders a view's particle groups and hands them out one at a time, so that other drawing can go
 * between two groups. SortGroups packs place and distance into each group's sort value, and
 * Prepare overwrites that value with a squared distance, so a sort has to come before Prepare.
 * From then on m_iNextIndex is the cursor: TakeNextGroup moves it by one, RenderRemaining runs it
 * to the end and TakeRemainingGroups jumps there, so no group goes out twice. The collection
 * TakeNextGroup returns is shared, so its content lasts only until any stage's next Prepare or
 * TakeNextGroup.
 */
#include "Game/CustomRenderLoop/ParticleSystem.h"

#include "Game/World/Clouds/CloudsSystem.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisRenderLoopHelper.h"

#include <cmath>
#include <limits>

namespace
{
// The working collection every stage shares, made by the first stage and let go with the last.
std::shared_ptr<VisParticleGroupCollection_cl> SharedWorkingCollection()
{
    // Weak, so that this static does not itself keep the collection alive: once the last stage has
    // gone, lock() gives null and the next stage makes a new one.
    static std::weak_ptr<VisParticleGroupCollection_cl> s_Working;
    std::shared_ptr<VisParticleGroupCollection_cl> spWorking = s_Working.lock();
    if (!spWorking)
    {
        spWorking = std::make_shared<VisParticleGroupCollection_cl>(CParticleSystem::WORKING_CAPACITY,
                                                                    CParticleSystem::WORKING_GROWTH);
        s_Working = spWorking;
    }
    return spWorking;
}

// Uses the parent unchecked, so both callers test GetParentObject() first.
double ParticleSquaredDistance(const VisParticleGroup_cl& group, const OrvexVector3f& vCamera)
{
    const VisVector_cl& vParent = group.GetParentObject()->GetPosition();
    const double fX = static_cast<double>(vParent.x) - static_cast<double>(vCamera.x);
    const double fY = static_cast<double>(vParent.y) - static_cast<double>(vCamera.y);
    const double fZ = static_cast<double>(vParent.z) - static_cast<double>(vCamera.z);
    return fX * fX + fY * fY + fZ * fZ;
}
} // namespace

CParticleSystem::CParticleSystem() : m_spWorking(SharedWorkingCollection()) {}

CParticleSystem::~CParticleSystem() = default;

int32_t CParticleSystem::SquaredDistanceValue(double fSquaredDistance)
{
    // Beyond about 46,341 m the squared distance no longer fits an int32: far groups keep the
    // largest value instead of wrapping to a near one.
    constexpr double MAX_VALUE = static_cast<double>(std::numeric_limits<int32_t>::max());
    // The negated test also catches a NaN, whose cast to an integer would be undefined.
    if (!(fSquaredDistance > 0.0))
        return 0;
    if (fSquaredDistance >= MAX_VALUE)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(fSquaredDistance);
}

void CParticleSystem::SortGroups(VisParticleGroupCollection_cl& collection, const OrvexVector3f* pCamera)
{
    const VisObject3D_cl* pLastParent = nullptr;
    uint32_t uLastDistance = 0;
    for (int i = 0; i < collection.GetLength(); ++i)
    {
        VisParticleGroup_cl* pGroup = collection.GetEntry(i);
        const VisObject3D_cl* pParent = pGroup->GetParentObject();
        uint32_t uDistance = 0;
        // A group without a parent ends the run of equal parents, so the next group works out its
        // own distance.
        if (!pParent)
            pLastParent = nullptr;
        else if (pParent == pLastParent)
            uDistance = uLastDistance;
        else
        {
            if (pCamera)
            {
                const double fDistance = std::sqrt(ParticleSquaredDistance(*pGroup, *pCamera));
                // A float too large for uint32 must not be cast, so it is capped first.
                uDistance = fDistance < 4294967295.0 ? static_cast<uint32_t>(fDistance) : 0xFFFFFFFFu;
            }
            pLastParent = pParent;
            uLastDistance = uDistance;
        }
        // Place 3 at 1,200 m gives 3 * 65,536 + 1,200 = 197,808. The comparison below masks the
        // place off again and works unsigned, so a place that sets the sign bit does no harm.
        const uint32_t uValue = (static_cast<uint32_t>(i) << 16) | (uDistance & SORT_DISTANCE_MASK);
        pGroup->SetSortValue(static_cast<int32_t>(uValue));
    }
    // A stable sort keeps the collection's order (the place in the high bits) among equals.
    collection.StableSort([](const VisParticleGroup_cl* a, const VisParticleGroup_cl* b) {
        const uint32_t uA = static_cast<uint32_t>(a->GetSortValue()) & SORT_DISTANCE_MASK;
        const uint32_t uB = static_cast<uint32_t>(b->GetSortValue()) & SORT_DISTANCE_MASK;
        if (uA != uB)
            return uA > uB;
        return a->GetOrderingValue() < b->GetOrderingValue();
    });
}

void CParticleSystem::Prepare(VisParticleGroupCollection_cl* pCollection, const OrvexVector3f* pCamera)
{
    m_pCollection = pCollection;
    m_iNextIndex = 0;
    m_spWorking->Clear();
    if (!pCollection)
        return;
    for (int i = 0; i < pCollection->GetLength(); ++i)
    {
        VisParticleGroup_cl* pGroup = pCollection->GetEntry(i);
        pGroup->SetSortValue(pCamera && pGroup->GetParentObject()
                                 ? SquaredDistanceValue(ParticleSquaredDistance(*pGroup, *pCamera))
                                 : 0);
    }
}

VisParticleGroupCollection_cl* CParticleSystem::TakeNextGroup()
{
    m_spWorking->Clear();
    if (!m_pCollection || m_iNextIndex >= m_pCollection->GetLength())
        return nullptr;
    m_spWorking->AppendEntry(m_pCollection->GetEntry(m_iNextIndex++));
    ++m_iGroupsTaken;
    return m_spWorking.get();
}

void CParticleSystem::RenderRemaining(uint32_t uFilterMask)
{
    while (VisParticleGroupCollection_cl* pWorking = TakeNextGroup())
        Vision::RenderLoopHelper.RenderParticleSystems(pWorking, PARTICLE_RENDER_FLAGS, uFilterMask);
}

std::vector<SCloudParticleGroupEntry> CParticleSystem::TakeRemainingGroups()
{
    std::vector<SCloudParticleGroupEntry> groups;
    if (!m_pCollection)
        return groups;
    for (int i = m_iNextIndex; i < m_pCollection->GetLength(); ++i)
    {
        SCloudParticleGroupEntry entry;
        entry.m_pGroup = m_pCollection->GetEntry(i);
        entry.m_iDistance = entry.m_pGroup->GetSortValue();
        groups.push_back(entry);
    }
    // Counted before the cursor jumps: with 10 groups and 4 taken this adds 6, while after the
    // jump it would add 0.
    m_iGroupsTaken += m_pCollection->GetLength() - m_iNextIndex;
    m_iNextIndex = m_pCollection->GetLength();
    return groups;
}
