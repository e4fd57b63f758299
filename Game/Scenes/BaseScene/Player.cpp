#include "Game/Scenes/BaseScene/Player.h"

#include "Game/Cameras/DOFManager.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/Markers.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

CPlayer::CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool /*bAdded*/)
    : m_pObjects(pObjects), m_iIndex(iIndex), m_iViewport(iViewport)
{
    m_pFakeFragWeapon = new CPlayerFakeFragWeapon(iIndex, [this]() { return GetControlledObject(); });
    m_pMarkers = new CMarkers(iViewport, pObjects);
    m_pCameraManager = new CPlayerVNCameraManager(pObjects, iIndex);
    m_pDOFManager = new CDOFManager(m_pCameraManager);
    m_pRumbleManager = new CRumbleManager();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CPhysicsData::SCloudParticles clouds =
        pGlobalData ? pGlobalData->m_physicsData.m_CloudParticles : CPhysicsData::SCloudParticles();
    m_pCloudIndicator = new CCloudParticleIndicator(pObjects, iViewport, iIndex, clouds.m_sParticleEmmitter.GetBuffer());
    m_pCloudIndicator->SetDistanceFactors(clouds.m_fDistanceMultiplier, clouds.m_fConstDistanceModifier);
}

CPlayer::~CPlayer()
{
    SetKillEffect(nullptr);
    // The player's plane hears no more fly-bys through it.
    if (CHitTestManager* pHitTests = m_pPlane ? CHitTestManager::GetInstance() : nullptr)
        pHitTests->GetHitEvent().Unbind();
    delete m_pMarkers;
    delete m_pFakeFragWeapon;
    delete m_pCloudIndicator;
    delete m_pRumbleManager;
    delete m_pDOFManager;
    delete m_pCameraManager;
}

void CPlayer::SetKillEffect(CKillEffect* pKillEffect)
{
    if (m_pKillEffect)
        m_pKillEffect->GetFinishedEvent().Unbind();
    m_pKillEffect = pKillEffect;
    if (m_pKillEffect)
        m_pKillEffect->GetFinishedEvent().Bind(this, &CPlayer::OnKillEffectFinished);
}

void CPlayer::StopVibration()
{
    m_pRumbleManager->Clear();
    if (CInputAdapter::IsCreated())
        if (CInputAdapter* pInput = CInputAdapter::GetInstance())
            pInput->SetVibration(m_iIndex, 0.0f, 0.0f);
}

CInteractiveObject* CPlayer::GetControlledObject() const
{
    if (m_pPlane)
        return m_pPlane;
    return m_pParatrooper;
}

void CPlayer::Update(float fDt)
{
    ++m_iUpdates;
    m_pFakeFragWeapon->Update(fDt);
    m_pMarkers->Update(fDt);
    m_pCloudIndicator->Update(fDt);
}

namespace
{
// A plane no player flies any more is the AI pilot's again, and hears no bullets fly by.
void PlayerReleasePlane(CBasePlane* pPlane)
{
    if (CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr)
    {
        pControllers->SetPlayer(-1);
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_AI);
    }
    if (CHitTestManager* pHitTests = pPlane ? CHitTestManager::GetInstance() : nullptr)
        pHitTests->GetHitEvent().Unbind();
}
} // namespace

void CPlayer::SetPlane(CBasePlane* pPlane)
{
    if (m_pPlane && m_pPlane != pPlane)
        PlayerReleasePlane(m_pPlane);
    m_pPlane = pPlane;
    m_pParatrooper = nullptr;
    m_pCameraManager->SetPlane(pPlane);
    if (CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr)
    {
        pControllers->SetPlayer(m_iIndex);
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    }
    // The plane's sound hears the bullets the hit tests find passing it, in the player's set.
    if (CPlaneSoundModel* pSound = pPlane ? pPlane->GetSoundModel() : nullptr)
    {
        if (CHitTestManager* pHitTests = CHitTestManager::GetInstance())
            pHitTests->GetHitEvent().Bind(pSound, &CPlaneSoundModel::PlayBulletFlyby);
        pSound->SwitchToPlayerSounds();
    }
}

void CPlayer::SetParatrooper(CParatrooper* pParatrooper)
{
    PlayerReleasePlane(m_pPlane);
    m_pPlane = nullptr;
    m_pParatrooper = pParatrooper;
    m_pCameraManager->SetPlane(nullptr);
}

void CPlayer::SwitchAIControl(bool bAI)
{
    if (!m_pPlane)
        return;
    m_pPlane->ResetControls();
    if (CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager())
        pControllers->SetControlOwner(bAI ? CPlaneControllerManager::OWNER_AI : CPlaneControllerManager::OWNER_MANUAL);
}
