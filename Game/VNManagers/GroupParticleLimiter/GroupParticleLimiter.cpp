/*
 * Puts out the oldest burning wreck of a limited group once a new wreck takes the group past its
 * limit. AddGroupLimit makes a record under the group's name and hooks the destroyed event of the
 * objects that have an explosion model. OnObjectDestroyed is called by those events, looks for a
 * record up the group chain, counts the wreck there and stops the effects of the oldest one.
 * m_Listened holds the objects whose event still points here, which the destructor unhooks.
 */
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"

#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// Does not return null, since the result becomes a std::string map key and a %s argument of the
// log.
const char* GroupKey(const IInteractiveObjectsGroup* pGroup)
{
    const char* szName = pGroup ? pGroup->GetName() : nullptr;
    return szName ? szName : "";
}

const char* ObjectName(const CInteractiveObject* pObject)
{
    const OrvexString* pName = pObject ? pObject->GetName() : nullptr;
    return pName ? pName->GetBuffer() : "(unnamed)";
}

CShapeModel* ShapeModelOf(CInteractiveObject* pObject)
{
    if (CBaseVehicle* pVehicle = dynamic_cast<CBaseVehicle*>(pObject))
        return pVehicle->GetShapeModel();
    if (CBaseBuilding* pBuilding = dynamic_cast<CBaseBuilding*>(pObject))
        return pBuilding->GetShapeModel();
    // A null object ends here too, as dynamic_cast of a null pointer gives null.
    return nullptr;
}
} // namespace

CGroupParticleLimiter::~CGroupParticleLimiter()
{
    // The entries are dereferenced, so the objects still in the set must be alive here; destroyed
    // ones were taken out by OnObjectDestroyed.
    for (CInteractiveObject* pObject : m_Listened)
        pObject->GetDestroyedEvent().Remove(this, &CGroupParticleLimiter::OnObjectDestroyed);
    m_Listened.clear();
}

CExplosionModel* CGroupParticleLimiter::GetExplosionModelOf(CInteractiveObject* pObject)
{
    if (!pObject)
        return nullptr;
    switch (pObject->GetDesc().m_eObjectType)
    {
    case EOT_SHIP:
    case EOT_VEHICLE:
    case EOT_AIRVEHICLE:
    {
        // The type comes from the description, the class from the cast; where the two disagree the
        // result is null and the object is not watched.
        CBaseVehicle* pVehicle = dynamic_cast<CBaseVehicle*>(pObject);
        return pVehicle ? pVehicle->GetExplosionModel() : nullptr;
    }
    case EOT_BUILDING:
    {
        CBaseBuilding* pBuilding = dynamic_cast<CBaseBuilding*>(pObject);
        return pBuilding ? pBuilding->GetExplosionModel() : nullptr;
    }
    default:
        return nullptr;
    }
}

void CGroupParticleLimiter::AddGroupLimit(IInteractiveObjectsGroup* pGroup, int32_t iLimit)
{
    if (!pGroup)
        return;
    // try_emplace leaves an existing record as it is, so its count and its list of wrecks survive
    // a second limit.
    const auto [it, bNew] = m_Limits.try_emplace(GroupKey(pGroup));
    SGroupLimit& record = it->second;
    record.m_iLimit = iLimit;
    // A second limit for the group changes its number only.
    if (!bNew)
    {
        OrvexRunLog("explosion limit of group %s: now %d burning wrecks at most", GroupKey(pGroup),
                    static_cast<int>(iLimit));
        return;
    }
    record.m_pGroup = pGroup;
    for (int i = 0; i < pGroup->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pGroup->GetObject(i);
        if (!GetExplosionModelOf(pObject))
            continue;
        // Counted for this group even when the object is already listened to through another
        // limited group.
        ++record.m_iSubscribed;
        // An object of a limited subgroup is listened to once.
        if (m_Listened.insert(pObject).second)
            pObject->GetDestroyedEvent().Add(this, &CGroupParticleLimiter::OnObjectDestroyed);
    }
    OrvexRunLog("explosion limit of group %s: %d burning wrecks at most, %d of its objects watched", GroupKey(pGroup),
                static_cast<int>(iLimit), static_cast<int>(record.m_iSubscribed));
}

const CGroupParticleLimiter::SGroupLimit* CGroupParticleLimiter::GetGroupLimit(const char* szGroup) const
{
    const auto it = m_Limits.find(szGroup ? szGroup : "");
    return it == m_Limits.end() ? nullptr : &it->second;
}

void CGroupParticleLimiter::OnObjectDestroyed(CInteractiveObject* pObject)
{
    if (!pObject)
        return;
    // An object counts once.
    pObject->GetDestroyedEvent().Remove(this, &CGroupParticleLimiter::OnObjectDestroyed);
    // Done before the search for a record, so an object without one is also off the destructor's
    // list.
    m_Listened.erase(pObject);
    SGroupLimit* pRecord = nullptr;
    for (IInteractiveObjectsGroup* pGroup = pObject->GetDesc().m_pGroup; pGroup && !pRecord; pGroup = pGroup->GetParent())
    {
        const auto it = m_Limits.find(GroupKey(pGroup));
        if (it != m_Limits.end())
            pRecord = &it->second;
    }
    if (!pRecord)
        return;
    ++pRecord->m_iActive;
    pRecord->m_Destroyed.push_back(pObject);
    // With a limit of 2 the third wreck raises the count to 3, the first one is put out and the
    // count returns to 2. With a limit of 0 the front of the list is the new wreck itself.
    if (pRecord->m_iActive <= pRecord->m_iLimit)
        return;
    // The oldest destroyed object's fire and smoke stop.
    CInteractiveObject* pOldest = pRecord->m_Destroyed.front();
    if (CExplosionModel* pExplosion = GetExplosionModelOf(pOldest))
        pExplosion->SetEnabled(false);
    if (CShapeModel* pShape = ShapeModelOf(pOldest))
        pShape->SetEffectEnabled(false);
    ++m_iStopped;
    OrvexRunLog("explosion limit of group %s: %s destroyed, %d wrecks would burn, over the limit of %d; the fire "
                "and smoke of %s put out",
                GroupKey(pRecord->m_pGroup), ObjectName(pObject), static_cast<int>(pRecord->m_iActive),
                static_cast<int>(pRecord->m_iLimit), ObjectName(pOldest));
    // The count and the list shrink together, which keeps m_iActive equal to the size of
    // m_Destroyed.
    --pRecord->m_iActive;
    pRecord->m_Destroyed.erase(pRecord->m_Destroyed.begin());
}
