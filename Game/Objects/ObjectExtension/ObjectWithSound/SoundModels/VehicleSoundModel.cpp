/*
 * Picks a vehicle's sound events from the game data and runs its engine loop. The constructor
 * looks up the record by object kind and type index, hands the hit and explosion names to the base
 * class and creates the loop attached to the vehicle. Update then starts and stops the loop as
 * speed and camera distance change. Without a record, an engine name or a sound manager no loop is
 * created, and Update and SuppressVelocity do nothing.
 */
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"

#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

namespace
{
// iWhich is 0 for the hit event, 1 for the explosion and anything else for the engine. A missing
// record gives an empty string and not null, so the constructor can test the first character
// straight away.
const char* VehicleSoundEventOf(const SBaseVehicleConfig_* pRecord, int iWhich)
{
    if (!pRecord)
        return "";
    if (iWhich == 0)
        return pRecord->m_sSoundOnHitEvent.c_str();
    if (iWhich == 1)
        return pRecord->m_sSoundExplodeEvent.c_str();
    return pRecord->m_sSoundEngineEvent.c_str();
}
} // namespace

const SBaseVehicleConfig_* CVehicleSoundModel::FindRecord(int32_t eObjectType, int32_t iTypeIndex)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    switch (eObjectType)
    {
    case EOT_SHIP:
        return data.GetShipConfig(iTypeIndex);
    case EOT_VEHICLE:
        return data.GetVehicleConfig(iTypeIndex);
    case EOT_AIRVEHICLE:
        return data.GetAirVehicleConfig(iTypeIndex);
    case EOT_TRAIN:
        return data.GetTrainCarriegeConfig(iTypeIndex);
    default:
        return nullptr;
    }
}

// The base class is built before m_pVehicle is set, so the lookups work from the argument and
// through a static method.
CVehicleSoundModel::CVehicleSoundModel(CBaseVehicle* pVehicle)
    : CSoundModel(pVehicle,
                  VehicleSoundEventOf(FindRecord(pVehicle->GetDesc().m_eObjectType, pVehicle->GetDesc().m_iTypeIndex), 0),
                  VehicleSoundEventOf(FindRecord(pVehicle->GetDesc().m_eObjectType, pVehicle->GetDesc().m_iTypeIndex), 1)),
      m_pVehicle(pVehicle)
{
    // A carriage's engine is that of its carriage type; its hit and explosion sounds are the
    // record's at its description's type index like every other vehicle's.
    const auto* pCarriage = dynamic_cast<const CTrainCarriege*>(pVehicle);
    const int32_t iEngineType =
        pCarriage && pVehicle->GetDesc().m_eObjectType == EOT_TRAIN ? pCarriage->GetCarriageType() : pVehicle->GetDesc().m_iTypeIndex;
    const char* szEngine = VehicleSoundEventOf(FindRecord(pVehicle->GetDesc().m_eObjectType, iEngineType), 2);
    CSoundManager* pSound = GetSoundManager();
    if (szEngine[0] != '\0' && pSound)
        m_pEngine = pSound->CreateSoundObject3DAttached(szEngine, pVehicle, true, true);
}

CVehicleSoundModel::~CVehicleSoundModel()
{
    if (m_pEngine)
    {
        m_pEngine->Stop(true);
        m_pEngine->Release();
        delete m_pEngine;
        m_pEngine = nullptr;
    }
}

void CVehicleSoundModel::SuppressVelocity()
{
    if (m_pEngine)
        m_pEngine->SuppressVelocity(0.5f);
}

void CVehicleSoundModel::Update(float /*fDeltaTime*/)
{
    if (!m_pEngine)
        return;
    // A wreck counts as standing still whatever speed it reports: destroyed at speed 12, it is
    // judged as 0, falls below ENGINE_SPEED and loses its loop through the ordinary branch.
    const float fSpeed = m_pVehicle->IsDestroyed() ? 0.0f : m_pVehicle->GetSpeed();
    const float fDistance = CVNCameraManager::GetDistanceToCameras(m_pVehicle->GetGlobalPosition());
    if (m_bEnginePlaying)
    {
        // Play and Stop are called on a change of state alone, so a running loop is not started
        // again every frame.
        if (fSpeed < ENGINE_SPEED || fDistance > ENGINE_DISTANCE)
        {
            m_pEngine->Stop(true);
            m_bEnginePlaying = false;
        }
    }
    else if (fSpeed >= ENGINE_SPEED && fDistance < ENGINE_DISTANCE)
    {
        m_pEngine->Play();
        m_bEnginePlaying = true;
    }
}
