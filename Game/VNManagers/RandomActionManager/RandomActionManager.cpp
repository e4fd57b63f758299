/*
 * Runs one countdown per vehicle and fires a show shot whenever it runs out. AddTankShooting
 * resolves a name to objects, Add allocates an entry for each, and Update counts the entries down,
 * fires, draws the next wait and drops those whose object is gone. The vector holds owning raw
 * pointers, so every removal has to delete the entry itself. A pointer from GetEntry is valid only
 * until Update or Clear removes that entry.
 */
#include "Game/VNManagers/RandomActionManager/RandomActionManager.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <cfloat>

// The reserve only spares early reallocations; it is no limit on the number of timers.
CRandomActionManager::CRandomActionManager(IObjectAccess* pObjects) : m_pObjects(pObjects) { m_Entries.reserve(5); }

CRandomActionManager::~CRandomActionManager() { Clear(); }

bool CRandomActionManager::AddTankShooting(const char* szName, float fInterval, float fSpread, float fValue,
                                           float fValueSpread)
{
    if (!m_pObjects)
        return false;
    const char* szKey = szName ? szName : "";
    // Groups are looked up first, so a group hides a single object of the same name.
    if (IInteractiveObjectsGroup* pGroup = m_pObjects->GetGroup(szKey))
    {
        for (int i = 0; i < pGroup->GetObjectCount(); ++i)
        {
            CInteractiveObject* pObject = pGroup->GetObject(i);
            if (pObject && pObject->GetDesc().m_eObjectType == EOT_VEHICLE)
                Add(pObject, fInterval, fSpread, fValue, fValueSpread);
        }
        // True says only that the name was found: a group without vehicles, or an interval that
        // Add refuses, still returns it.
        return true;
    }
    CInteractiveObject* pObject = m_pObjects->GetInteractiveObject(szKey);
    if (!pObject)
        return false;
    if (pObject->GetDesc().m_eObjectType == EOT_VEHICLE)
        Add(pObject, fInterval, fSpread, fValue, fValueSpread);
    return true;
}

void CRandomActionManager::Add(CInteractiveObject* pObject, float fInterval, float fSpread, float fValue,
                               float fValueSpread)
{
    // Only a positive interval (from the smallest normal float up) starts a timer.
    if (!(fInterval >= FLT_MIN))
        return;
    ++m_iTanks;
    m_Entries.push_back(new STimedShot{TWatchedPointer<CInteractiveObject>(pObject), fInterval, fSpread, fValue, fValueSpread,
                                       DrawCountdown(fInterval, fSpread)});
}

float CRandomActionManager::DrawCountdown(float fInterval, float fSpread)
{
    // Interval 5 with spread 2 gives bounds 3 and 7, and a factor of 0.5 gives 5. A spread wider
    // than the interval makes the low bound negative; a wait of 0 or less fires on the next
    // Update.
    const float fLow = fInterval - fSpread;
    const float fHigh = fInterval + fSpread;
    return fLow + RandomUnitByFactor() * (fHigh - fLow);
}

void CRandomActionManager::Fire(CInteractiveObject* pObject)
{
    // Counted before the casts, so a shot counts even when the object has no ground vehicle model
    // to flash.
    ++m_iShots;
    CBaseGroundVehicle* pVehicle = dynamic_cast<CBaseGroundVehicle*>(pObject);
    if (CGroundVehicleModel* pModel = pVehicle ? dynamic_cast<CGroundVehicleModel*>(pVehicle->GetShapeModel()) : nullptr)
        pModel->ShowShotFlash();
}

void CRandomActionManager::Update(float fDt)
{
    if (!(fDt > FLT_MIN))
        return;
    for (size_t i = 0; i < m_Entries.size();)
    {
        STimedShot* pEntry = m_Entries[i];
        CInteractiveObject* pObject = pEntry->m_Object.Get();
        if (!pObject || pObject->IsDestroyed() || !pObject->IsEnabled())
        {
            // The last entry takes its place and is visited next.
            delete pEntry;
            // If this is the last entry, it is only copied onto itself and popped. The swap
            // changes the order, so a GetEntry index does not stay with one tank.
            m_Entries[i] = m_Entries.back();
            m_Entries.pop_back();
            continue;
        }
        pEntry->m_fCountdown -= fDt;
        if (pEntry->m_fCountdown <= 0.0f)
        {
            Fire(pObject);
            // An entry fires at most once per Update and the overshoot is dropped: 0.1 s left and
            // a step of 0.5 s reach -0.4, and the new wait starts in full.
            pEntry->m_fCountdown = DrawCountdown(pEntry->m_fInterval, pEntry->m_fIntervalSpread);
        }
        ++i;
    }
}

void CRandomActionManager::Clear()
{
    for (STimedShot* pEntry : m_Entries)
        delete pEntry;
    m_Entries.clear();
}

const CRandomActionManager::STimedShot* CRandomActionManager::GetEntry(int32_t iIndex) const
{
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_Entries.size())
        return nullptr;
    return m_Entries[static_cast<size_t>(iIndex)];
}
