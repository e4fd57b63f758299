/*
 * Plays the fire of a destroyed building and decides when it may be heard. OnOwnerDestroyed starts
 * the countdown and, near a camera, the fire; Update then stops or restarts it as the cameras
 * move. The fire sound exists just while it is audible, so a null m_pFire means silence.
 */
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/BuildingSoundModel.h"

#include "Game/Cameras/VNCameraManager.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

CBuildingSoundModel::CBuildingSoundModel(CBaseBuilding* pBuilding, float fBurningDuration)
    : CSoundModel(pBuilding, HIT_EVENT, DESTROYED_EVENT), m_pBuilding(pBuilding), m_fBurningDuration(fBurningDuration)
{
}

CBuildingSoundModel::~CBuildingSoundModel() { StopFire(); }

void CBuildingSoundModel::OnOwnerDestroyed(CInteractiveObject* pOwner)
{
    CSoundModel::OnOwnerDestroyed(pOwner);
    m_fRemaining = m_fBurningDuration;
    m_bBurning = true;
    if (m_pBuilding->GetBuildingType() != SILENT_TYPE &&
        CVNCameraManager::GetDistanceToCameras(m_pBuilding->GetGlobalPosition()) < FIRE_DISTANCE)
        StartFire();
}

void CBuildingSoundModel::StartFire()
{
    CSoundManager* pSound = GetSoundManager();
    if (!pSound)
        return;
    m_pFire = pSound->CreateSoundObject3DAtPosition(FIRE_EVENT, m_pBuilding->GetGlobalPosition(), true, true);
    if (m_pFire)
        m_pFire->Play();
}

void CBuildingSoundModel::StopFire()
{
    // Update calls this repeatedly while the building is far or burnt out, so a null pointer has
    // to be accepted.
    if (!m_pFire)
        return;
    m_pFire->Stop(true);
    m_pFire->Release();
    delete m_pFire;
    m_pFire = nullptr;
}

void CBuildingSoundModel::Update(float fDeltaTime)
{
    if (!m_bBurning)
        return;
    m_fRemaining -= fDeltaTime;
    // m_bBurning stays set, so later updates end here too and the fire cannot restart when a
    // camera comes near.
    if (m_fRemaining < FIRE_END)
    {
        StopFire();
        return;
    }
    if (m_pBuilding->GetBuildingType() == SILENT_TYPE)
        return;
    const float fDistance = CVNCameraManager::GetDistanceToCameras(m_pBuilding->GetGlobalPosition());
    if (fDistance < FIRE_DISTANCE)
    {
        if (!m_pFire)
            StartFire();
    }
    else
    {
        StopFire();
    }
}
