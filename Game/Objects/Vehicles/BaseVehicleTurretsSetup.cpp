/*
 * Builds a vehicle's turrets from the slots of its configuration record and keeps in place those
 * that are not its children. The constructor picks the record by the vehicle's kind and makes one
 * turret per usable slot, either parented to the vehicle or listed with a local position and turn.
 * For the listed ones, Update composes these with the vehicle's global transform before the base
 * set runs. The hidden flag, true from the start, decides whether their turn is written as well.
 */
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"

#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/Weapons/VehicleTurret.h"

float CBaseVehicleTurretsSetup::ModelScaleOf(const CBaseVehicle* pVehicle)
{
    // Only x is read, so the turrets scale uniformly: (2, 3, 3) gives 2, while a zero or negative
    // x gives 1.
    const float fScale = pVehicle ? pVehicle->GetVehicleScale().x : 0.0f;
    return fScale > 0.0f ? fScale : 1.0f;
}

CBaseVehicleTurretsSetup::CBaseVehicleTurretsSetup(CBaseVehicle* pVehicle) : m_pVehicle(pVehicle)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pVehicle || !pGlobalData)
        return;
    const float fScale = ModelScaleOf(pVehicle);
    const SBaseVehicleConfig_* pRecord = nullptr;
    const bool bTrain = pVehicle->GetDesc().m_eObjectType == EOT_TRAIN;
    // The kind in the description and the vehicle's class must agree: if a cast fails or the kind
    // is not listed, the record stays null and the set stays empty.
    switch (pVehicle->GetDesc().m_eObjectType)
    {
    case EOT_VEHICLE:
        if (const auto* pGround = dynamic_cast<const CBaseGroundVehicle*>(pVehicle))
            pRecord = pGlobalData->m_gameData.GetVehicleConfig(pGround->GetVehicleType());
        break;
    case EOT_TRAIN:
        if (const auto* pCarriage = dynamic_cast<const CTrainCarriege*>(pVehicle))
            pRecord = CTrainCarriege::FindRecord(pCarriage->GetCarriageType());
        m_bAttached = false;
        break;
    case EOT_SHIP:
        if (const auto* pShip = dynamic_cast<const CBaseShip*>(pVehicle))
            pRecord = pGlobalData->m_gameData.GetShipConfig(pShip->GetShipType());
        m_bAttached = false;
        break;
    default:
        break;
    }
    if (!pRecord)
        return;
    // Keeps the loop inside the fixed slot array whatever count the record holds.
    const int iCount = pRecord->m_iTurretSlotsCount < SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY
                           ? pRecord->m_iTurretSlotsCount
                           : SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY;
    for (int i = 0; i < iCount; ++i)
    {
        const STurretSlotConfig& entry = pRecord->m_aTurretSlots[i];
        const int iType = TurretTypeOfEntry(entry, pVehicle, "CBaseVehicleTurretsSetup::CBaseVehicleTurretsSetup");
        // A skipped slot adds nothing to any list, so turrets and local transforms keep matching
        // indexes, which PlaceLooseTurrets relies on.
        if (iType < 0)
            continue;
        CVehicleTurret* pTurret = new CVehicleTurret(iType, pVehicle, this, fScale);
        pTurret->Setup();
        if (bTrain)
            pTurret->SetModelThrottling(false);
        // At scale 2 a slot at (0, 4, 1) lands at (0, 8, 2); w is then set back to 1.
        OrvexVector3f vPosition = entry.m_vPosition * fScale;
        vPosition.w = 1.0f;
        const OrvexMatrix3x3 mRotation = CVehicleTurret::EulerDegreesToMatrix(entry.m_fYaw, entry.m_fPitch, entry.m_fRoll);
        if (m_bAttached)
        {
            pVehicle->AddChild(pTurret);
            pTurret->SetPosition(vPosition);
            pTurret->SetOrientation(mRotation);
        }
        else
        {
            m_LocalPositions.PushBack(vPosition);
            m_LocalRotations.PushBack(mRotation);
        }
        pTurret->GetWeaponFiredEvent().Add(pVehicle, &CBaseVehicle::OnWeaponFired);
        pTurret->SetFlagB(entry.m_bCameraSlot);
        pTurret->SetImmortal(pVehicle->IsImmortal());
        m_Turrets.PushBack(pTurret);
    }
}

void CBaseVehicleTurretsSetup::Update(float fDeltaTime)
{
    // Placed first, so that the base update works from this frame's positions.
    PlaceLooseTurrets();
    CTurretsSetup::Update(fDeltaTime);
}

void CBaseVehicleTurretsSetup::PlaceLooseTurrets()
{
    if (m_bAttached || !m_pVehicle)
        return;
    const OrvexVector3f& vOrigin = m_pVehicle->GetGlobalPosition();
    const OrvexMatrix3x3 mVehicle = m_pVehicle->GetGlobalOrientationMatrix();
    for (int i = 0; i < m_Turrets.GetCount() && i < m_LocalPositions.GetCount(); ++i)
    {
        OrvexVector3f vPosition = vOrigin + mVehicle * m_LocalPositions[i];
        vPosition.w = 1.0f;
        m_Turrets[i]->SetGlobalPosition(vPosition);
        // A shown turret keeps the turn it has; writing it here would undo its aim every frame.
        if (m_bHidden)
            m_Turrets[i]->SetGlobalOrientation(mVehicle * m_LocalRotations[i]);
    }
}

void CBaseVehicleTurretsSetup::SetTurretsHidden(bool bHidden)
{
    m_bHidden = bHidden;
    for (CBaseTurret* pTurret : m_Turrets)
        pTurret->SetHidden(bHidden);
}
