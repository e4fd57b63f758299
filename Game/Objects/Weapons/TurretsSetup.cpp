/*
 * Builds an object's turrets from its record and passes each switch on to all of them. The base
 * class holds the list, the enabled flag and the lookup from file name to turret type; the plane's
 * set fills the list in its constructor. Turrets are added only after they are set up and placed,
 * so the loops here call through the pointers without testing them.
 */
#include "Game/Objects/Weapons/TurretsSetup.h"

#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>

namespace
{
constexpr float kTurretsSetupRadToDeg = 360.0f / 6.2831855f;

const char* TurretsSetupOwnerName(const CInteractiveObject* pOwner)
{
    const OrvexString* pName = pOwner ? pOwner->GetName() : nullptr;
    // The result goes to a %s in the report, so a missing owner or name becomes an empty string,
    // not a null pointer.
    return pName && pName->GetBuffer() ? pName->GetBuffer() : "";
}
} // namespace

int GetTurretTypeByFileName(const char* szFileName)
{
    if (!szFileName)
        return TURRET_TYPES_COUNT;
    // Types are tried in rising order, so the lowest one wins if two share a file name.
    for (int i = 0; i < TURRET_TYPES_COUNT; ++i)
    {
        const char* szTurret = GetTurretXMLConfigFileName(i);
        if (szTurret && std::strcmp(szTurret, szFileName) == 0)
            return i;
    }
    return TURRET_TYPES_COUNT;
}

CTurretsSetup::~CTurretsSetup()
{
    for (CBaseTurret* pTurret : m_Turrets)
        delete pTurret;
    m_Turrets.Clear();
}

void CTurretsSetup::OnWeaponFired(IWeapon* pWeapon) { m_WeaponFiredEvent.Fire(pWeapon); }

void CTurretsSetup::Update(float fDeltaTime)
{
    if (!m_bEnabled)
        return;
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->Update(fDeltaTime);
}

void CTurretsSetup::SetEnabled(bool bEnabled)
{
    // The flag alone would only stop the updates made through this set; the turrets are told too,
    // so that their own enabling agrees.
    m_bEnabled = bEnabled;
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetEnabled(bEnabled);
}

void CTurretsSetup::SetTurretsEntityActive(bool bActive)
{
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetActive(bActive);
}

void CTurretsSetup::SetTurretsShootingEnabled(bool bEnabled)
{
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetShootingEnabled(bEnabled);
}

void CTurretsSetup::SetTurretsDestroyed(bool bDestroyed)
{
    for (CBaseTurret* pTurret : m_Turrets)
    {
        SInteractiveObjectDesc desc;
        // SetDescription receives a whole description, so it starts from the turret's current one
        // to keep the other fields.
        desc = pTurret->GetDesc();
        desc.m_bDestroyed = bDestroyed;
        pTurret->SetDescription(desc);
    }
}

void CTurretsSetup::SetTurretsArmed(bool bArmed)
{
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetArmed(bArmed);
}

void CTurretsSetup::SetTurretsImmortal(bool bImmortal)
{
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetImmortal(bImmortal);
}

int CTurretsSetup::TurretTypeOfEntry(const STurretSlotConfig& entry, const CInteractiveObject* pOwner,
                                     const char* szCaller)
{
    const int iType = GetTurretTypeByFileName(entry.m_sFile.c_str());
    if (iType < TURRET_TYPES_COUNT)
        return iType;
    ++m_iSkippedEntries;
    ORVEX_REPORT_BAD_INPUT(szCaller, entry.m_sFile.c_str(),
                           "turret \"%s\" of \"%s\" names none of the turret files; the turret is left out",
                           entry.m_sName.c_str(), TurretsSetupOwnerName(pOwner));
    return -1;
}

CPlaneTurretsSetup::CPlaneTurretsSetup(CBasePlane* pPlane) : m_pPlane(pPlane)
{
    // A null plane, absent global data or a plane type without a record leaves the set empty,
    // which the other methods handle as loops over nothing.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    if (!pRecord)
        return;
    for (int i = 0; i < pRecord->m_Turrets.GetCount(); ++i)
    {
        const STurretSlotConfig& entry = pRecord->m_Turrets[i];
        const int iType = TurretTypeOfEntry(entry, pPlane, "CPlaneTurretsSetup::CPlaneTurretsSetup");
        // The entry was already counted and reported, so the list can end up shorter than the
        // record's and its indexes need not match the entries.
        if (iType < 0)
            continue;
        CPlaneTurret* pTurret = new CPlaneTurret(iType, pPlane, this);
        pTurret->Setup();
        pPlane->AddChild(pTurret);
        pTurret->SetPosition(entry.m_vPosition);
        // The record's radians become degrees because EulerDegreesToMatrix takes degrees: a yaw of
        // 1.5708 goes in as 90.
        pTurret->SetOrientation(CVehicleTurret::EulerDegreesToMatrix(
            entry.m_fYaw * kTurretsSetupRadToDeg, entry.m_fPitch * kTurretsSetupRadToDeg, entry.m_fRoll * kTurretsSetupRadToDeg));
        // Shots go straight to the plane; nothing here connects them to this set's OnWeaponFired.
        pTurret->GetWeaponFiredEvent().Add(pPlane, &CBasePlane::RelayWeaponFired);
        pTurret->SetFlagB(entry.m_bCameraSlot);
        m_Turrets.PushBack(pTurret);
    }
}
