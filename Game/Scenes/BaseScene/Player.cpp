#include "Game/Scenes/BaseScene/Player.h"

#include "Game/Cameras/DOFManager.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/TargetingIndicator.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Planes/PlaneControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// The player HUD's first mask: every component but the curtain's group.
constexpr uint32_t PLAYER_HUD_VISIBILITY = 0xFFFFB7F0u;
// The kill effect plays for machine-gun bullets (type 0) only, when the obstacle proximity ahead
// of the player's plane (4 s ahead, dropped by 50 m) is below the last value.
constexpr int KILL_EFFECT_BULLET_TYPE = 0;
constexpr float KILL_EFFECT_LOOK_AHEAD = 4.0f;
constexpr float KILL_EFFECT_LOOK_DROP = 50.0f;
constexpr float KILL_EFFECT_CLEAR_AHEAD = 0.001f;
// Ace mode's camera switches (the kill effect's start, a target plane's death, a next-target
// request) blend over s.
constexpr float ACE_VIEW_BLEND = 0.5f;
// The building record's type of a plane standing as a building.
constexpr const char* PLANE_BUILDING_TYPE = "PLANE";
// The crash after a death: a splash at the plane and a short hard shake, once the slow motion
// has deepened.
constexpr const char* CRASH_SPLASH_EVENT = "torpedo explosion/1000kg bomb hits water";
constexpr float CRASH_SHAKE_INTENSITY = 10.0f;
constexpr float CRASH_SHAKE_TIME = 0.5f; // s
// Touching down from flight: the camera's shake and the controller's rumble (kind 0).
constexpr float LANDING_SHAKE_INTENSITY = 10.0f;
constexpr float LANDING_SHAKE_TIME = 1.0f; // s
constexpr float LANDING_RUMBLE_STRENGTH = 0.5f;
constexpr float LANDING_RUMBLE_TIME = 0.25f; // s

// The player's statistics (the profile manager's); null without it.
CStatistics* PlayerStatistics(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetStatistics(iPlayer) : nullptr;
}

int32_t PlayerGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}

bool PlayerCinematicMode()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_session.m_bCinematicMode;
}

// The engine's frame time without the time scale, from the scaled one.
float PlayerRealDt(float fDt)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const float fScale = pEngine ? pEngine->GetTimeScale() : 1.0f;
    return fScale > 0.0f ? fDt / fScale : fDt;
}

const char* PlayerObjectName(const CInteractiveObject* pObject)
{
    if (!pObject)
        return "none";
    const OrvexString* pName = pObject->GetName();
    return (pName && !pName->IsEmpty()) ? pName->GetBuffer() : "an unnamed object";
}

} // namespace

CPlayer::CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool /*bAdded*/)
    : m_pObjects(pObjects), m_iIndex(iIndex), m_iViewport(iViewport), m_ScoreCounter(PlayerStatistics(iIndex))
{
    m_pFakeFragWeapon = new CPlayerFakeFragWeapon(iIndex, [this]() { return GetControlledObject(); });
    // Achievements only for a player whose last storage operation allows them: no other player
    // has a manager, so neither the scripts nor the mission's end can unlock one for it.
    CGlobalData* pStorageData = CGlobalData::GetInstance();
    const CProfileData* pStorage = pStorageData ? pStorageData->GetProfileData() : nullptr;
    if (pStorage && pStorage->GetLastStorageStatus(iIndex).m_bAchievementsAllowed)
        m_pTrophyManager = std::make_unique<CTrophyManager>(iIndex, CTrophyManager::GetSessionGameType(), 0);
    // The HUD (shown but for the curtain, at once), its manager and the target highlighter that
    // feeds it. The player's targeting ranks its targets with the HUD's markers, so they are made
    // even when the terrain leaves them out.
    m_pHud = new CPlayerHud(iViewport, pObjects);
    m_pHud->SetVisibility(PLAYER_HUD_VISIBILITY, 0.0f);
    m_pHudManager = new CPlayerHudManager(pObjects, m_pHud, iIndex);
    m_pHudManager->SetViewportIndex(iViewport);
    m_pHud->SetPlayerIndex(iIndex);
    m_pHud->AddComponent(CPlayerHud::KIND_MARKERS);
    m_pMarkers = m_pHud->GetMarkers();
    m_TargetHighlighter.GetHighlightEvent().Bind(m_pHudManager, &CPlayerHudManager::OnHighlight);
    m_TargetHighlighter.GetTargetEvent().Bind(m_pHudManager, &CPlayerHudManager::OnTarget);
    m_pCameraManager = new CPlayerVNCameraManager(pObjects, iIndex);
    m_pPostprocess = new CPostprocessManager(m_pCameraManager);
    m_pDOFManager = m_pPostprocess->GetDOFManager();
    m_pDirtManager = new CDirtManager(m_pCameraManager, iViewport);
    m_pRumbleManager = new CRumbleManager(m_pCameraManager, iIndex);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CPhysicsData::SCloudParticles clouds =
        pGlobalData ? pGlobalData->m_physicsData.m_CloudParticles : CPhysicsData::SCloudParticles();
    m_pCloudIndicator = new CCloudParticleIndicator(pObjects, iViewport, iIndex, clouds.m_sParticleEmmitter.GetBuffer());
    m_pCloudIndicator->SetDistanceFactors(clouds.m_fDistanceMultiplier, clouds.m_fConstDistanceModifier);
    m_pAceMode = new CAceModeHelper(iIndex, m_pHud->GetCrosshair(), &m_TimeScale, m_pPostprocess);
    m_pHud->SetPlayer(this);
    m_ScoreCounter.SetDisplays(m_pHud->GetScore(), m_pHud->GetScoreRate());
    CAceModeControllerManager* pAceControllers = m_pAceMode->GetControllerManager();
    pAceControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    pAceControllers->SetPlayer(iIndex);
    ApplyControllerSettings(true);
    // Changes of the player's device kind or steering scheme reach the controls at once.
    CGlobalData* pData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pData ? pData->GetProfileData() : nullptr;
    m_pObservedProfile = pProfiles ? pProfiles->GetProfile(iIndex) : nullptr;
    if (m_pObservedProfile)
    {
        m_pObservedProfile->m_ControllerTypeChanged.Add(this, &CPlayer::OnControllerTypeChanged);
        m_pObservedProfile->m_PadSteeringSchemeChanged.Add(this, &CPlayer::OnControllerModeChanged);
    }
}

CPlayer::~CPlayer()
{
    // The achievements let go of this player's events and plane first.
    StopTrophies();
    SetKillEffect(nullptr);
    if (m_pObservedProfile)
    {
        m_pObservedProfile->m_ControllerTypeChanged.Remove(this, &CPlayer::OnControllerTypeChanged);
        m_pObservedProfile->m_PadSteeringSchemeChanged.Remove(this, &CPlayer::OnControllerModeChanged);
    }
    BindPlaneEvents(m_pPlane, false);
    ReleaseParatrooper();
    // A slow motion of the player's death or ace mode does not outlive the player.
    EndDeathEffect();
    delete m_pAceMode;
    m_pAceMode = nullptr;
    // The player's plane hears no more fly-bys through it.
    if (CHitTestManager* pHitTests = m_pPlane ? CHitTestManager::GetInstance() : nullptr)
        pHitTests->GetHitEvent().Unbind();
    m_TargetHighlighter.GetHighlightEvent().Unbind();
    m_TargetHighlighter.GetTargetEvent().Unbind();
    m_TargetHighlighter.ClearPlane();
    delete m_pHudManager;
    m_pHudManager = nullptr;
    m_pMarkers = nullptr;
    m_ScoreCounter.SetDisplays(nullptr, nullptr);
    delete m_pHud;
    m_pHud = nullptr;
    delete m_pFakeFragWeapon;
    delete m_pCloudIndicator;
    delete m_pRumbleManager;
    delete m_pDirtManager;
    m_pDOFManager = nullptr;
    delete m_pPostprocess;
    delete m_pCameraManager;
}

void CPlayer::SetKillEffect(CKillEffect* pKillEffect)
{
    if (m_pKillEffect)
    {
        m_pKillEffect->GetStartedEvent().Remove(this, &CPlayer::OnKillEffectStarted);
        m_pKillEffect->GetFinishedEvent().Unbind();
    }
    m_pKillEffect = pKillEffect;
    if (m_pKillEffect)
    {
        m_pKillEffect->GetStartedEvent().Add(this, &CPlayer::OnKillEffectStarted);
        m_pKillEffect->GetFinishedEvent().Bind(this, &CPlayer::OnKillEffectFinished);
    }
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

CStatistics* CPlayer::GetStatistics() const { return PlayerStatistics(m_iIndex); }

void CPlayer::StartTrophies()
{
    if (!m_pTrophyManager)
    {
        OrvexRunLog("achievements of player %d: none tracked (its profile's storage does not allow them)",
                    static_cast<int>(m_iIndex));
        return;
    }
    if (m_pTrophyManager->IsStarted())
        return;
    m_pTrophyManager->Start(this);
    OrvexRunLog("%s", m_pTrophyManager->DescribeTracked().c_str());
}

void CPlayer::Update(float fDt)
{
    if (!m_bActive)
        return;
    ++m_iUpdates;
    if (m_pTrophyManager)
        m_pTrophyManager->Update();
    m_ScoreCounter.Update(fDt);
    m_fAttackerAge += fDt;
    if (m_pAttacker && m_fAttackerAge > ATTACKER_MEMORY)
        m_pAttacker = nullptr;
    m_pAceMode->Update(fDt);
    // The player's cameras run on the game's time: a slow motion slows their moves too.
    m_pCameraManager->Update(fDt);
    const float fRealDt = PlayerRealDt(fDt);
    // The view's look and depth of field follow their blends.
    UpdateScreenLook(fDt);
    if (m_bDeathEffectRunning)
        UpdateDeathEffect(fRealDt);
    m_pRumbleManager->Update(fDt);
    m_pDirtManager->Update(fDt);
    m_pCloudIndicator->Update(fDt);
    if (CStatistics* pStatistics = GetStatistics())
    {
        if (m_pPlane && m_pPlane->GetPlaneState().m_iState == EPS_FLYING)
            pStatistics->AddFlyingTime(fDt);
        pStatistics->AddMissionTime(fDt);
        // Ace mode counts while the player flies it, not while the AI override has the plane.
        const CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
        if (m_pPlane && m_pAceMode->IsActive() && !(pControllers && pControllers->IsAIOverride()))
            pStatistics->AddAceModeTime(fDt);
    }
    // A hit's look lasts until this update, then fades back, the slower the more damaged the
    // plane.
    if (m_bHitLook)
    {
        m_bHitLook = false;
        const CInteractiveObject* pOwn = GetControlledObject();
        const float fHealth = pOwn ? CSoundModel::ComputeHealthRatio(pOwn) : 0.0f;
        m_pPostprocess->RemoveRequest(CPostprocessManager::PLAYER_HIT,
                                      m_pPostprocess->GetBlock(CPostprocessManager::PLAYER_HIT).m_fMaxChangeBackTime - fHealth);
    }
    m_pFakeFragWeapon->Update(fDt);
    m_pLastCountedBullet = nullptr;
    UpdateTargetValidity();
    m_fTimeSinceTargetSwitch += fDt;
    m_fTimeSinceTargetHit += fDt;
    if (m_pPlane)
        m_bFireButtonLastFrame = m_pPlane->GetButton(CB_PRIMARY_FIRE);
    UpdateRespawn(fRealDt);
}

std::string CPlayer::DescribeStatistics() const
{
    const CStatistics* pStatistics = GetStatistics();
    if (!pStatistics)
        return "player " + std::to_string(m_iIndex) + " statistics: none";
    const SMissionStatistics& current = pStatistics->m_Current;
    char szLine[256];
    std::snprintf(szLine, sizeof(szLine),
                  "player %d statistics: %d s, %d rounds fired, %d hits, %d kills, %d deaths, score %d, accuracy %.2f",
                  static_cast<int>(m_iIndex), static_cast<int>(current.m_fMissionTime),
                  static_cast<int>(pStatistics->GetShotCount()), static_cast<int>(pStatistics->GetHitCount()),
                  static_cast<int>(current.m_iCountedKills), static_cast<int>(current.m_iDeaths),
                  static_cast<int>(current.m_iScore), static_cast<double>(pStatistics->GetAccuracy()));
    return szLine;
}

namespace
{
// A plane no player flies any more is the AI pilot's again, and hears no bullets fly by.
void PlayerReleasePlane(CBasePlane* pPlane)
{
    if (CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr)
    {
        pControllers->SetPlayer(-1);
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
    }
    if (CHitTestManager* pHitTests = pPlane ? CHitTestManager::GetInstance() : nullptr)
        pHitTests->GetHitEvent().Unbind();
}

// The plane's AI pilot; null without.
CAIPlaneController* PlanePilot(CBasePlane* pPlane)
{
    CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pControllers ? pControllers->GetAIPilot() : nullptr;
}
} // namespace

void CPlayer::OnAIPilotSwitch(bool bTaken)
{
    if (bTaken)
        m_pAceMode->SetAceMode(false);
}

void CPlayer::CycleCameraView()
{
    ++m_iCameraViewCycles;
    if (!m_pPlane || m_pPlane->IsDestroyed())
        return;
    // The profile the plane cameras read their view from.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const int32_t iNumber = m_pPlane->GetPlayerNumber();
    SProfile* pProfile = pProfiles ? pProfiles->GetProfile(iNumber >= 0 ? iNumber : 0) : nullptr;
    if (!pProfile)
        return;
    // A view outside the three is the far view, as the cameras take it.
    int32_t iView = pProfile->m_iCameraView;
    if (iView < EPCV_STEERING_FAR || iView > EPCV_NOSE)
        iView = EPCV_STEERING_FAR;
    const int32_t iState = m_pPlane->GetPlaneState().m_iState;
    const bool bOnTheGround = iState == EPS_LANDING || iState == EPS_LANDED || iState == EPS_TAKINGOFF;
    const int32_t iStep = bOnTheGround && iView == EPCV_STEERING_FAR ? 2 : 1;
    pProfile->m_iCameraView = (iView + iStep) % (EPCV_NOSE + 1);
    OrvexRunLog("player %d: camera view %s", static_cast<int>(m_iIndex), GetPlaneCameraViewName(pProfile->m_iCameraView));
    m_pCameraManager->GetPlaneCameras()->OnViewInput(pProfile->m_iCameraView, false);
}

void CPlayer::BindPlaneEvents(CBasePlane* pPlane, bool bBind)
{
    if (!pPlane || bBind == m_bPlaneEventsBound)
        return;
    m_bPlaneEventsBound = bBind;
    if (bBind)
    {
        pPlane->GetDestroyedEvent().Add(this, &CPlayer::OnDestroyed);
        pPlane->GetHitSomethingEvent().Bind(this, &CPlayer::OnHitSomething);
        pPlane->GetHitByEvent().Bind(this, &CPlayer::OnHitBy);
        pPlane->GetKilledByEvent().Bind(this, &CPlayer::OnKilledBy);
        pPlane->GetKilledSomethingEvent().Add(this, &CPlayer::OnKill);
        pPlane->GetWeaponFiredEvent().Add(this, &CPlayer::OnShotFired);
        pPlane->GetNextTargetRequest().Add(this, &CPlayer::OnNextTargetRequest);
        pPlane->GetAttackerTargetRequest().Add(this, &CPlayer::OnAttackerTargetRequest);
        pPlane->GetPlaneStateEvent().Add(this, &CPlayer::OnPlaneState);
        pPlane->GetHealthRatioEvent().Add(this, &CPlayer::OnHealthRatio);
        pPlane->GetCockpitStateEvent().Add(this, &CPlayer::OnAceButton);
        pPlane->GetSecondCockpitStateEvent().Add(this, &CPlayer::OnOrderGiven);
        pPlane->GetCollisionKillEvent().Bind(this, &CPlayer::OnCollisionKill);
        if (CAIPlaneController* pPilot = PlanePilot(pPlane))
            pPilot->GetTurnBackEvent().Add(this, &CPlayer::OnAIPilotSwitch);
        // The secondary weapon's release and reload sounds.
        IGlobalAccess* pAccess = GetGlobalAccess();
        m_pAmmoSound = pAccess ? pAccess->GetMissionSoundManager() : nullptr;
        if (m_pAmmoSound)
            pPlane->GetAmmoEvent().Add(m_pAmmoSound, &IMissionSoundManager::PlaySecondaryWeaponSound);
        return;
    }
    if (m_pAmmoSound)
        pPlane->GetAmmoEvent().Remove(m_pAmmoSound, &IMissionSoundManager::PlaySecondaryWeaponSound);
    m_pAmmoSound = nullptr;
    pPlane->GetDestroyedEvent().Remove(this, &CPlayer::OnDestroyed);
    pPlane->GetHealthRatioEvent().Remove(this, &CPlayer::OnHealthRatio);
    pPlane->GetHitSomethingEvent().Unbind();
    pPlane->GetHitByEvent().Unbind();
    pPlane->GetKilledByEvent().Unbind();
    pPlane->GetKilledSomethingEvent().Remove(this, &CPlayer::OnKill);
    pPlane->GetWeaponFiredEvent().Remove(this, &CPlayer::OnShotFired);
    pPlane->GetNextTargetRequest().Remove(this, &CPlayer::OnNextTargetRequest);
    pPlane->GetAttackerTargetRequest().Remove(this, &CPlayer::OnAttackerTargetRequest);
    pPlane->GetPlaneStateEvent().Remove(this, &CPlayer::OnPlaneState);
    pPlane->GetCockpitStateEvent().Remove(this, &CPlayer::OnAceButton);
    pPlane->GetSecondCockpitStateEvent().Remove(this, &CPlayer::OnOrderGiven);
    pPlane->GetCollisionKillEvent().Unbind();
    if (CAIPlaneController* pPilot = PlanePilot(pPlane))
        pPilot->GetTurnBackEvent().Remove(this, &CPlayer::OnAIPilotSwitch);
}

void CPlayer::DetachFromPlane() { LeavePlane(true); }

void CPlayer::LeavePlane(bool bTell)
{
    if (!m_pPlane)
        return;
    CBasePlane* pLeft = m_pPlane;
    BindPlaneEvents(m_pPlane, false);
    m_pHudManager->ReleasePlane();
    m_pHud->SetPlaneHealthTarget(nullptr);
    m_TargetHighlighter.ClearPlane();
    m_pAceMode->ClearPlane();
    m_pPlane->SetAutoRepair(false);
    PlayerReleasePlane(m_pPlane);
    m_pMarkers->SetPlayerPlane(nullptr);
    SetTarget(nullptr);
    m_pPlane->SetPlayer(nullptr);
    m_pPlane = nullptr;
    m_pRumbleManager->ClearPlane();
    m_pDirtManager->DetachFromPlane();
    m_pCameraManager->SetPlane(nullptr);
    if (bTell)
    {
        SPlayerPlaneChangeInfo change;
        change.m_pPreviousPlane = pLeft;
        GetPlaneChangeEvent().Fire(change);
    }
}

void CPlayer::SetPlane(CBasePlane* pPlane)
{
    // The plane knows who flies it (its decals and reload times follow) and is mortal again,
    // even when the player already flies it.
    if (pPlane)
    {
        pPlane->SetPlayer(this);
        pPlane->SetImmortal(false);
    }
    if (pPlane && pPlane == m_pPlane)
        return;
    SPlayerPlaneChangeInfo change;
    change.m_pPreviousPlane = m_pPlane;
    change.m_pNewPlane = pPlane;
    LeavePlane(false);
    if (pPlane)
        ReleaseParatrooper();
    m_pPlane = pPlane;
    m_pParatrooper = nullptr;
    m_pRumbleManager->ClearParatrooper();
    m_pRumbleManager->SetPlane(pPlane);
    // The ace button is the player's before the plane cameras see it: ace mode hands the plane
    // to the AI, which the cameras' ace view waits for on the same cockpit state.
    if (pPlane)
        pPlane->GetCockpitStateEvent().Add(this, &CPlayer::OnAceButton);
    m_pCameraManager->SetPlane(pPlane);
    if (!pPlane)
    {
        if (change.m_pPreviousPlane)
            GetPlaneChangeEvent().Fire(change);
        return;
    }
    if (CPlaneControllerManager* pControllers = pPlane->GetControllerManager())
    {
        pControllers->SetPlane(pPlane);
        pControllers->SetPlayer(m_iIndex);
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    }
    ApplyControllerSettings(true);
    // The player's plane is as strong as the difficulty makes it, and whole.
    const CGlobalData* pPhysicsOwner = CGlobalData::GetInstance();
    const float fHpMultiplier = pPhysicsOwner ? pPhysicsOwner->m_physicsData.GetPlayerHPMultiplier() : 1.0f;
    if (fHpMultiplier > 0.0f)
        pPlane->SetMaxHitPoints(pPlane->GetDesc().m_fMaxHitPoints * fHpMultiplier);
    // The plane's sound hears the bullets the hit tests find passing it, in the player's set.
    if (CPlaneSoundModel* pSound = pPlane->GetSoundModel())
    {
        if (CHitTestManager* pHitTests = CHitTestManager::GetInstance())
            pHitTests->GetHitEvent().Bind(pSound, &CPlaneSoundModel::PlayBulletFlyby);
        pSound->SwitchToPlayerSounds();
    }
    pPlane->SetAutoRepair(true);
    BindPlaneEvents(pPlane, true);
    m_pHudManager->SetPlane(pPlane);
    m_pHud->SetPlaneHealthTarget(pPlane);
    m_pDirtManager->AttachToPlane(pPlane);
    m_TargetHighlighter.SetPlane(pPlane);
    m_pAceMode->SetPlane(pPlane);
    // The HUD markers take the mission's objects (the player's own plane excepted): they are
    // marked for this player, which the counters and statistics read.
    m_pMarkers->SetPlayerPlane(pPlane);
    IInteractiveObjectsGroup* pRoot = m_pObjects ? m_pObjects->GetGroup("root") : nullptr;
    for (int i = 0; pRoot && i < pRoot->GetObjectCount(); ++i)
        if (CInteractiveObject* pObject = pRoot->GetObject(i))
            if (pObject != pPlane)
                m_pMarkers->AddObject(m_iIndex, pObject, true);
    m_eRespawnState = EPLS_PLAYING;
    GetPlaneChangeEvent().Fire(change);
}

void CPlayer::SetParatrooper(CParatrooper* pParatrooper)
{
    DetachFromPlane();
    if (pParatrooper != m_pParatrooper)
        ReleaseParatrooper();
    m_pParatrooper = pParatrooper;
    if (pParatrooper)
        m_pHudManager->SetParatrooper(pParatrooper);
    m_pRumbleManager->SetParatrooper(pParatrooper);
    m_pDirtManager->SetControlledObject(pParatrooper);
    m_pCameraManager->SetPlane(nullptr);
    if (CParatrooperControllerManager* pControllers = pParatrooper ? pParatrooper->GetControllerManager() : nullptr)
    {
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
        if (const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(m_iIndex) : nullptr)
            pControllers->SetManualControllerType(pProfile->GetControllerType());
        pControllers->SetPlayer(m_iIndex);
    }
}

CParatrooper* CPlayer::ReleaseParatrooper()
{
    CParatrooper* pParatrooper = m_pParatrooper;
    if (!pParatrooper)
        return nullptr;
    m_pParatrooper = nullptr;
    m_pHudManager->ClearParatrooper();
    m_pRumbleManager->ClearParatrooper();
    m_pDirtManager->ClearControlledObject();
    pParatrooper->Dismiss();
    return pParatrooper;
}

void CPlayer::ApplyControllerSettings(bool bInitial)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(m_iIndex) : nullptr;
    if (!pProfile)
        return;
    const int32_t iType = pProfile->GetControllerType();
    const int32_t iMode = pProfile->GetPadSteeringScheme();
    if (m_pPlane)
        m_pPlane->SetControllerSettings(iType, iMode);
    CAceModeControllerManager* pAceControllers = m_pAceMode->GetControllerManager();
    pAceControllers->SetManualControllerMode(iMode);
    pAceControllers->SetManualControllerType(iType);
    // Steering mode 2 holds the crosshair inside the screen.
    if (CInteractiveCrosshair* pCrosshair = m_pHud ? m_pHud->GetCrosshair() : nullptr)
        pCrosshair->SetPlayerOptions(iMode == CControllerManager::EMCM_POINTER, m_iIndex);
    if (!bInitial)
        if (CStatistics* pStatistics = GetStatistics())
            pStatistics->SetControlsChanged();
}

void CPlayer::OnControllerTypeChanged(const CControllerManager::EManualControllerType& /*eType*/)
{
    ApplyControllerSettings(false);
}

void CPlayer::OnControllerModeChanged(const CControllerManager::EManualControllerMode& eMode)
{
    // The plane turns at the rates its record gives the new steering scheme.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        m_pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_pPlane->GetPlaneType()) : nullptr;
    if (CPlaneControlManager* pControls = pRecord ? m_pPlane->GetControlManager() : nullptr)
        pControls->SetAngularVelocityParams(CBasePlaneControl::GetSchemeAngularVelocity(*pRecord, eMode));
    ApplyControllerSettings(false);
}

void CPlayer::OnOrderGiven(const CObjectWithCockpit::SCockpitState& state)
{
    if (state.m_iOrder != ICockpit::ECO_NONE)
        m_OrderEvent.Fire(state.m_iOrder);
    m_iLastOrder = state.m_iOrder;
}

void CPlayer::SwitchAIControl(bool bAI)
{
    if (!m_pPlane)
        return;
    m_pPlane->ResetControls();
    // Whoever steers now takes the plane at once, at full throttle.
    m_pPlane->SetControlFactor(1.0f, 0.0f);
    m_pPlane->SetThrottleDirect(1.0f);
    if (CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager())
        pControllers->SetControlOwner(bAI ? CPlaneControllerManager::OWNER_AI : CPlaneControllerManager::OWNER_MANUAL);
}

void CPlayer::RefreshPostprocessEffects() { m_pPostprocess->AttachToRenderer(); }

void CPlayer::SetViewportIndex(int32_t iViewport)
{
    m_iViewport = iViewport;
    m_pDirtManager->SetScreen(iViewport);
    m_pCloudIndicator->SetViewportIndex(iViewport);
    m_pHud->SetViewport(iViewport);
    m_pHudManager->SetViewportIndex(iViewport);
}

void CPlayer::UpdateHud(float fDt)
{
    m_pHudManager->Update(fDt);
    m_pHud->Update(fDt);
    m_TargetHighlighter.Update(fDt);
}

float CPlayer::GetSpeedBlurAmount() const
{
    const CPlaneVNCameraManager* pViews = m_pCameraManager->GetPlaneCameras();
    if (!m_pPlane || m_bPaused || !pViews || !pViews->IsPlayerViewActive(true))
        return 0.0f;
    const float fTopSpeed = m_pPlane->GetMaxSpeed();
    if (!(fTopSpeed > 0.0f))
        return 0.0f;
    const float fShare = std::min(m_pPlane->GetSpeed() / fTopSpeed, 1.0f);
    return std::clamp((fShare - SPEED_BLUR_START) * 2.0f, 0.0f, 1.0f);
}

void CPlayer::UpdateViewport(int32_t iViewport)
{
    if (!m_bActive)
        return;
    // The HUD step takes the frame time of the global game data.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    UpdateHud(pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f);
    if (!m_pPlane)
        return;
    CCustomRenderLoop_Xbox360_PS3_Win32* pLoop = CCustomRenderLoop_Xbox360_PS3_Win32::GetViewportLoop(iViewport);
    if (!pLoop)
        return;
    pLoop->SetSpeedBlur(GetSpeedBlurAmount());
    if (!m_bSpeedBlurShown && pLoop->GetSpeedBlur() > 0.0f)
    {
        m_bSpeedBlurShown = true;
        OrvexRunLog("player %d view %d: speed blur %.2f at %.0f of %.0f m/s", static_cast<int>(m_iIndex),
                    static_cast<int>(iViewport), static_cast<double>(pLoop->GetSpeedBlur()),
                    static_cast<double>(m_pPlane->GetSpeed()), static_cast<double>(m_pPlane->GetMaxSpeed()));
    }
}

void CPlayer::SetPauseEffect(bool bOn)
{
    if (bOn == m_bPauseEffect)
        return;
    m_bPauseEffect = bOn;
    if (bOn)
        m_pPostprocess->AddRequest(CPostprocessManager::PAUSE, nullptr, 1.0f, -1.0f);
    else
        m_pPostprocess->RemoveRequest(CPostprocessManager::PAUSE, -1.0f);
}

void CPlayer::ClearHitLook()
{
    m_bHitLook = false;
    m_pPostprocess->RemoveRequest(CPostprocessManager::PLAYER_HIT, -1.0f);
}

void CPlayer::UpdateScreenLook(float fDt)
{
    m_pPostprocess->Update(fDt);
    m_pPostprocess->ApplyForViewport(m_iViewport);
}

void CPlayer::OnHealthRatio(float fRatio)
{
    if (!m_pPlane || m_pPlane->IsDestroyed() || m_pPlane->IsImmortal() || !(fRatio < 1.0f) ||
        m_eRespawnState != EPLS_PLAYING)
        return;
    m_pPostprocess->AddRequest(CPostprocessManager::PLAYER_HIT, m_pPlane, fRatio, -1.0f);
    m_bHitLook = true;
}

void CPlayer::SetPaused(bool bPaused)
{
    // A suspended player's screen takes the cinematic look.
    if (bPaused != m_bPaused)
    {
        if (bPaused)
            m_pPostprocess->AddRequest(CPostprocessManager::CINEMATIC, m_pPlane, 1.0f, -1.0f);
        else
            m_pPostprocess->RemoveRequest(CPostprocessManager::CINEMATIC, -1.0f);
    }
    m_bPaused = bPaused;
    m_pHudManager->SetPaused(bPaused);
    m_ScoreCounter.SetPaused(bPaused);
    m_pRumbleManager->SetPaused(bPaused);
    // The screen dirt is suspended with the player.
    m_pDirtManager->SetEnabled(bPaused);
    if (m_pPlane)
        m_pPlane->ResetControls();
    if (bPaused)
    {
        m_pAceMode->SetAceMode(false);
        // A plane the player steers stops its engine and may not boost while suspended.
        const CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
        if (pControllers && pControllers->GetControlOwner() == CPlaneControllerManager::OWNER_MANUAL)
        {
            m_pPlane->SetThrottleDirect(0.0f);
            m_pPlane->SetBoostAllowed(false);
            // The player's hands leave the controls: nothing they do reaches the plane.
            m_pPlane->SetControlFactor(0.0f, 0.0f);
        }
    }
    else if (m_pPlane)
    {
        // Back in play towards full throttle, seen from the player's own view. The player's
        // hands come back over a second: a plane the player steered takes the throttle (and
        // the buttons) as the control factor rises from the suspension's 0.
        m_pPlane->SetThrottle(1.0f);
        m_pPlane->SetControlFactor(1.0f, CONTROL_RETURN_TIME);
        m_pCameraManager->GetPlaneCameras()->LeaveAimView();
        m_pPlane->SetBoostAllowed(true);
    }
}

void CPlayer::SetCrosshairActive(bool bActive) { m_pAceMode->SetCrosshairActive(bActive); }

void CPlayer::SetTargetingIndicatorActive(bool bActive)
{
    m_bTargetingIndicator = bActive;
    if (CTargetingIndicator* pIndicator = m_pHud ? m_pHud->GetTargetingIndicator() : nullptr)
        pIndicator->SetActive(bActive);
}

// --- Plane events ---------------------------------------------------------------------------

bool CPlayer::IsOnPlayerSide(const CInteractiveObject* pObject) const
{
    const CInteractiveObject* pOwn = GetControlledObject();
    return pObject && pOwn && pObject->GetDesc().m_eConflictSide == pOwn->GetDesc().m_eConflictSide;
}

SScoredObject CPlayer::DescribeObject(const CInteractiveObject* pObject, const IBullet* pBullet) const
{
    SScoredObject scored;
    const SInteractiveObjectDesc& desc = pObject->GetDesc();
    scored.m_iObjectType = desc.m_eObjectType;
    scored.m_bMarked = (m_iIndex == 0 || m_iIndex == 1) && pObject->GetEffectFlag(m_iIndex) != 0;
    scored.m_bDead = desc.m_bDestroyed;
    scored.m_bSameSide = IsOnPlayerSide(pObject);
    if (desc.m_eObjectType == EOT_PLANE)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const int32_t iType = static_cast<const CBasePlane*>(pObject)->GetPlaneType();
        if (const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iType) : nullptr)
            scored.m_fExtraKillScore = pRecord->m_fKillScore;
    }
    else if (desc.m_eObjectType == EOT_BUILDING)
    {
        // A plane standing as a building: its building record's type is "PLANE".
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const char* szType = pGlobalData ? pGlobalData->m_gameData.GetBuildingConfigName(desc.m_iTypeIndex) : nullptr;
        scored.m_bPlaneBuilding = szType && std::strcmp(szType, PLANE_BUILDING_TYPE) == 0;
    }
    else if (desc.m_eObjectType == EOT_SHIP)
    {
        // A ship whose record gives machine guns no hold on it gives their hits no value either.
        const auto* pShip = dynamic_cast<const CBaseShip*>(pObject);
        const SBaseShipConfig* pRecord = pShip ? pShip->GetRecord() : nullptr;
        scored.m_bNoMachineGunHitScore = pRecord && pRecord->m_fGunDamageMultiplier == 0.0f;
    }
    scored.m_iBulletType = pBullet ? const_cast<IBullet*>(pBullet)->GetBulletType() : SScoredObject::NO_BULLET;
    return scored;
}

void CPlayer::CountKill(CInteractiveObject* pVictim, IBullet* pBullet)
{
    if (!pVictim || IsOnPlayerSide(pVictim))
        return; // friendly kills earn nothing
    const SScoredObject scored = DescribeObject(pVictim, pBullet);
    if (CStatistics* pStatistics = GetStatistics())
    {
        SStatisticsVictim victim;
        victim.m_iObjectType = scored.m_iObjectType;
        victim.m_bMarked = scored.m_bMarked;
        if (scored.m_iObjectType == EOT_PLANE)
        {
            const CBasePlane* pVictimPlane = static_cast<const CBasePlane*>(pVictim);
            victim.m_iPlaneType = pVictimPlane->GetPlaneType();
            victim.m_bHasParent = pVictimPlane->GetParent() != nullptr;
            victim.m_bKamikaze = pVictimPlane->IsKamikaze();
        }
        else
            victim.m_cRecordInitial = RecordInitialOf(pVictim);
        // During the kill effect the plane is judged as it flew when the effect began.
        const CInteractiveObject* pOwn = GetControlledObject();
        const bool bKillEffect = m_pKillEffect && m_pKillEffect->IsRunning();
        const float fUpZ = bKillEffect ? m_vKillEffectUp.z : pOwn ? pOwn->GetGlobalUpDirection().z : 0.0f;
        const bool bInverted = (bKillEffect || pOwn) && fUpZ < CStatistics::INVERTED_UP_Z;
        if (bInverted)
            pStatistics->RecordInvertedKill(victim, scored.m_iBulletType);
        else
            pStatistics->RecordKill(victim, scored.m_iBulletType);
    }
    SPlayerKillInfo kill;
    kill.m_iPlayer = m_iIndex;
    kill.m_pPlane = m_pPlane;
    kill.m_pVictim = pVictim;
    kill.m_pBullet = pBullet;
    kill.m_bKillCameraVictim = m_pKillEffect && m_pKillEffect->GetVictim() == pVictim;
    GetKillEvent().Fire(kill);
    m_KillCounter.CountKill(scored);
    m_ScoreCounter.CountKill(scored);
}

bool CPlayer::CountsTowardKillEffect(const CInteractiveObject* pVictim) const
{
    if (!m_pKillEffect || !pVictim || pVictim->GetDesc().m_eObjectType != EOT_PLANE || IsOnPlayerSide(pVictim))
        return false;
    const SPlaneState& state = static_cast<const CBasePlane*>(pVictim)->GetPlaneState();
    return state.m_iState == EPS_FLYING || state.m_iPreviousState == EPS_FLYING;
}

void CPlayer::OnKill(const CInteractiveObject::SIOHitInfo* pKill)
{
    // Each enemy plane brought down from flight counts toward the next kill effect (one that
    // was landed, taking off or already falling does not); the effect's own kill only clears
    // its announcement.
    if (pKill && CountsTowardKillEffect(pKill->pTarget))
        m_pKillEffect->CountKill();
    if (pKill)
        CountKill(pKill->pTarget, pKill->pBullet);
}

void CPlayer::OnKillEffectStarted(CInteractiveObject* pVictim)
{
    // The kill effect brings its victim down itself, with the weapon whose shot started it; the
    // kill is the player's from its start, once, whatever hits the falling plane afterwards.
    if (!pVictim || pVictim->IsKillCredited())
        return;
    if (const CInteractiveObject* pOwn = GetControlledObject())
        m_vKillEffectUp = pOwn->GetGlobalUpDirection();
    if (CountsTowardKillEffect(pVictim))
        m_pKillEffect->SkipNextKillCount();
    pVictim->MarkKillCredited();
    CInteractiveObject::LogKill(m_pPlane, pVictim, m_iKillEffectWeaponType);
    m_KillEffectKill.pTarget = pVictim;
    OnKill(&m_KillEffectKill);
}

void CPlayer::OnKillEffectFinished(CInteractiveObject* pVictim)
{
    if (!pVictim || pVictim->IsKillCredited())
        return;
    pVictim->MarkKillCredited();
    CInteractiveObject::LogKill(m_pPlane, pVictim, m_iKillEffectWeaponType);
    CountKill(pVictim, nullptr);
}

void CPlayer::OnCollisionKill(CInteractiveObject* pObject)
{
    if (pObject)
        GetCollisionKillEvent().Fire(pObject);
}

void CPlayer::OnHitSomething(const CInteractiveObject::SIOHitInfo* pHit)
{
    if (!pHit || !pHit->pTarget || !pHit->pBullet)
        return;
    IWeapon* pWeapon = pHit->pBullet->GetWeapon();
    CInteractiveObject* pOwner = pWeapon ? pWeapon->GetOwner() : nullptr;
    if (!pOwner || pOwner->GetDesc().m_iPlayer == 0)
        return; // only bullets of a player's weapons count
    CInteractiveObject* pTarget = pHit->pTarget;
    {
        SHitInfo hit;
        hit.m_iPlayer = m_iIndex;
        hit.m_pHit = pHit;
        m_HitEvent.Fire(hit);
    }
    const bool bEnemy = !IsOnPlayerSide(pTarget);
    // Kill effect: a machine-gun bullet that leaves an enemy plane in flight almost destroyed
    // may play it, in a local game in play, when nothing lies close ahead of the player's plane.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const bool bNetworked = pGlobalData && pGlobalData->m_bNetworked;
    if (bEnemy && m_pKillEffect && m_pPlane && !m_bPaused && !bNetworked && !m_pKillEffect->IsRunning() &&
        !pTarget->IsDestroyed() && pHit->pBullet->GetBulletType() == KILL_EFFECT_BULLET_TYPE)
        if (CBasePlane* pVictim = dynamic_cast<CBasePlane*>(pTarget))
            if (pVictim->GetPlaneState().m_iState == EPS_FLYING &&
                CKillEffect::IsNearlyDead(*pVictim) &&
                (m_pKillEffect->IsReady() || m_pKillEffect->IsForcedOnNextKill() || pVictim->GetDesc().m_bKillCamEnforced) &&
                GetObstacleProximity(*m_pPlane, KILL_EFFECT_LOOK_AHEAD, KILL_EFFECT_LOOK_DROP) < KILL_EFFECT_CLEAR_AHEAD)
            {
                const bool bAceMode = m_pAceMode->IsActive();
                m_pAceMode->SetAceMode(false);
                m_iKillEffectWeaponType = pWeapon->GetWeaponType();
                if (m_pKillEffect->Start(pVictim, m_pPlane))
                {
                    ClearHitLook();
                    if (bAceMode)
                        m_pCameraManager->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE_TARGET, ACE_VIEW_BLEND);
                }
            }
    if (bEnemy && pHit->pBullet != m_pLastCountedBullet)
        if (CStatistics* pStatistics = GetStatistics())
            pStatistics->RecordHit(pWeapon->GetWeaponType());
    m_pLastCountedBullet = pHit->pBullet;
    m_TargetHighlighter.OnTargetHit(pTarget);
    m_ScoreCounter.CountHit(DescribeObject(pTarget, pHit->pBullet));
    // The hit object may become the target.
    if (pTarget == m_pTarget)
    {
        m_fTimeSinceTargetHit = 0.0f;
        return;
    }
    if (pTarget->IsDestroyed() || m_fTimeSinceTargetHit <= TARGET_HIT_HOLD)
        return;
    if (bEnemy ? pTarget->IsTargetForPlayer(m_iIndex) : pTarget->GetDesc().m_iPlayer != 0)
        SetTarget(pTarget);
}

void CPlayer::OnHitBy(CInteractiveObject* pAttacker)
{
    if (m_pAttacker || !pAttacker || pAttacker == m_pTarget || pAttacker->GetDesc().m_eObjectType != EOT_PLANE ||
        IsOnPlayerSide(pAttacker))
        return;
    m_pAttacker = pAttacker;
    m_fAttackerAge = 0.0f;
}

void CPlayer::OnShotFired(IWeapon* pWeapon)
{
    if (!pWeapon)
        return;
    if (CStatistics* pStatistics = GetStatistics())
        pStatistics->RecordShot(pWeapon->GetWeaponType(), pWeapon->GetMountPoints().GetCount());
    // The first shot of a burst may switch to a target straight ahead.
    if (m_pPlane && !m_bFireButtonLastFrame && m_pPlane->GetButton(CB_PRIMARY_FIRE))
        SwitchTargetOnFiring();
}

float CPlayer::CosineToward(const CInteractiveObject* pObject) const
{
    if (!pObject || !m_pPlane)
        return 0.0f;
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const OrvexVector3f vTo = pObject->GetGlobalPosition() - m_pPlane->GetGlobalPosition();
    const float fLengths = vForward.Length() * vTo.Length();
    if (!(fLengths > 0.0f))
        return 0.0f;
    return std::min(std::max(vForward.Dot(vTo) / fLengths, -1.0f), 1.0f);
}

void CPlayer::SwitchTargetOnFiring()
{
    m_pMarkers->BuildTargetList(m_pPlane->GetGlobalPosition(), m_pPlane->GetGlobalDirection(), true);
    CInteractiveObject* pCandidate = m_pMarkers->GetBestTarget(false, nullptr);
    if (!pCandidate || pCandidate == m_pTarget)
        return;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return;
    const CPhysicsData::SAutoTargetSelect& select = *pGlobalData->m_physicsData.GetAutoTargetSelect();
    if (CosineToward(m_pTarget) <= select.m_fMaxAngleToKeepOldTarget && CosineToward(pCandidate) > select.m_fMaxAngleToNewTarget)
        SetTarget(pCandidate);
}

void CPlayer::OnDestroyed(CInteractiveObject* /*pPlane*/)
{
    if (m_eRespawnState != EPLS_PLAYING)
        return; // a death during a respawn or out of the match
    m_SuspendEvent.Call(m_iIndex);
    m_bDeathEffectRunning = true;
    m_bDeathEffectHolding = true;
    m_bSplashPending = true;
    m_fDeathEffectElapsed = 0.0f;
    m_fDeadTime = 0.0f;
    m_fCrashedTime = 0.0f;
    m_eRespawnState = PlayerCinematicMode() ? EPLS_WAIT_CINEMATIC : EPLS_DEAD;
    ClearHitLook();
    m_pPostprocess->AddRequest(CPostprocessManager::DEATH, m_pPlane, 1.0f, -1.0f);
    if (CStatistics* pStatistics = GetStatistics())
        pStatistics->RecordDeath();
    OrvexRunLog("player %d: plane destroyed", static_cast<int>(m_iIndex));
}

void CPlayer::OnKilledBy(CInteractiveObject* pKiller)
{
    SKilledByInfo killed;
    killed.m_iPlayer = m_iIndex;
    killed.m_pPlane = m_pPlane;
    killed.m_pKiller = pKiller;
    m_KilledByEvent.Call(killed);
}

void CPlayer::OnPlaneState(const SPlaneState& state)
{
    // Touching down from flight shakes the camera and the controller.
    if (state.m_iState == EPS_LANDING && state.m_iPreviousState == EPS_FLYING)
    {
        m_pCameraManager->AddCameraShake(LANDING_SHAKE_INTENSITY, LANDING_SHAKE_TIME);
        m_pRumbleManager->AddRumble(LANDING_RUMBLE_STRENGTH, LANDING_RUMBLE_TIME, 0);
        return;
    }
    if (state.m_iState != EPS_CRASHED)
        return;
    SCrashInfo crash;
    crash.m_iPlayer = m_iIndex;
    crash.m_pPlane = m_pPlane;
    m_CrashEvent.Call(crash);
    m_fCrashedTime = 0.0f;
}

void CPlayer::OnAceButton(const CObjectWithCockpit::SCockpitState& state)
{
    const bool bPressed = state.m_bAceMode;
    if (bPressed && m_pAceMode->IsEnabled())
    {
        const bool bTargetUnusable =
            !m_pTarget || m_pTarget->IsDestroyed() || !m_pTarget->IsEnabled() ||
            (m_pTarget->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) == 0;
        if ((!m_bAceButton && !m_pTarget) || bTargetUnusable)
        {
            if (m_pPlane)
                m_pMarkers->BuildTargetList(m_pPlane->GetGlobalPosition(), m_pPlane->GetGlobalDirection(), false);
            SetTarget(m_pMarkers->GetBestTarget(true, nullptr));
        }
        m_pAceMode->SetAceMode(m_pTarget != nullptr);
    }
    else
        m_pAceMode->SetAceMode(false);
    m_bAceButton = bPressed;
}

// --- Target ---------------------------------------------------------------------------------

void CPlayer::SetTarget(CInteractiveObject* pTarget)
{
    if (pTarget && pTarget == m_pPlane)
        return;
    const bool bChanged = pTarget != m_pTarget;
    m_TargetHighlighter.SetTarget(pTarget);
    m_pAceMode->SetTarget(pTarget);
    m_pTarget = pTarget;
    // The plane cameras' ace and target views frame the target.
    m_pCameraManager->GetPlaneCameras()->SetPlayerTarget(pTarget);
    m_pCameraManager->GetPlaneCameras()->SetTarget(pTarget);
    m_uTargetFlags = pTarget ? pTarget->GetDesc().m_uFlags : 0;
    if (bChanged)
        OrvexRunLog("player %d target: %s", static_cast<int>(m_iIndex), PlayerObjectName(pTarget));
}

void CPlayer::OnNextTargetRequest(CBasePlane* pPlane)
{
    if (!pPlane)
        return;
    // A target view shown lets its target go (the target button held brings it to the new one).
    m_pCameraManager->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE_PLAYER, ACE_VIEW_BLEND);
    const bool bAceMode = m_pAceMode->IsActive();
    m_pMarkers->BuildTargetList(pPlane->GetGlobalPosition(), pPlane->GetGlobalDirection(), false);
    CInteractiveObject* pCandidate = nullptr;
    if (m_fTimeSinceTargetSwitch > TARGET_CYCLE_WINDOW)
    {
        pCandidate = m_pMarkers->GetBestTarget(false, nullptr);
        if (pCandidate && pCandidate == m_pTarget)
            pCandidate = m_pMarkers->GetNextTarget(m_pTarget);
    }
    else
        pCandidate = m_pMarkers->GetNextTarget(m_pTarget);
    SetTarget(pCandidate);
    if (bAceMode)
        m_pAceMode->SetAceMode(true);
    m_fTimeSinceTargetSwitch = 0.0f;
}

void CPlayer::OnAttackerTargetRequest(CBasePlane* pPlane)
{
    CInteractiveObject* pOwn = GetControlledObject();
    IInteractiveObjectsGroup* pRoot = m_pObjects ? m_pObjects->GetGroup("root") : nullptr;
    CInteractiveObject* pNearest = nullptr;
    float fNearest2 = 0.0f;
    for (int i = pRoot ? pRoot->GetObjectCount() - 1 : -1; i >= 0; --i)
    {
        CInteractiveObject* pObject = pRoot->GetObject(i);
        if (!pObject || pObject->GetDesc().m_eObjectType != EOT_PLANE || pObject->IsDestroyed() ||
            pObject->GetDesc().m_iPlayer != 0 || IsOnPlayerSide(pObject))
            continue;
        CPlaneControllerManager* pControllers = static_cast<CBasePlane*>(pObject)->GetControllerManager();
        CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
        if (!pPilot || !pOwn || pPilot->GetAliveTarget() != pOwn)
            continue;
        if (pObject == m_pAttacker)
        {
            SetTarget(pObject);
            return;
        }
        const float fDistance2 = pPlane ? (pObject->GetGlobalPosition() - pPlane->GetGlobalPosition()).LengthSquared() : 0.0f;
        if (!pNearest || fDistance2 < fNearest2)
        {
            pNearest = pObject;
            fNearest2 = fDistance2;
        }
    }
    if (m_pAttacker)
        SetTarget(m_pAttacker);
    else if (pNearest)
        SetTarget(pNearest);
    else
    {
        // The HUD's order line tells the player, and the target views have no target.
        if (CWingmanOrders* pOrders = m_pHud->GetWingmanOrders())
            pOrders->SetWingmanOrder(CWingmanOrders::WO_NO_TARGET);
        m_pCameraManager->GetPlaneCameras()->SetPlayerTarget(nullptr);
        OrvexRunLog("player %d target: none attacks the player", static_cast<int>(m_iIndex));
    }
}

void CPlayer::UpdateTargetValidity()
{
    if (!m_pTarget)
    {
        m_uTargetFlags = 0;
        return;
    }
    const SInteractiveObjectDesc& desc = m_pTarget->GetDesc();
    if (!desc.m_bDestroyed && desc.m_bEnabled)
    {
        if ((m_uTargetFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE) && !(desc.m_uFlags & SInteractiveObjectDesc::FLAG_OBJECTIVE))
            SetTarget(nullptr);
        else
            m_uTargetFlags = desc.m_uFlags;
        return;
    }
    if (desc.m_eObjectType == EOT_PLANE)
    {
        // Ace mode on a plane that dies ends, and the camera looks at the plane's end.
        if (desc.m_bDestroyed && m_pAceMode->IsActive())
        {
            m_pAceMode->SetAceMode(false);
            m_pCameraManager->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE_TARGET, ACE_VIEW_BLEND);
        }
        SetTarget(nullptr);
        return;
    }
    // A ground target destroyed in an ace-mode dive stays until the plane levels out.
    if (!m_bAceButton || !m_pPlane)
        return;
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const float fLength = vForward.Length();
    const float fHorizontal = std::sqrt(vForward.x * vForward.x + vForward.y * vForward.y);
    const float fPitchCosine = fLength > 0.0f ? fHorizontal / fLength : 1.0f;
    // The height above the terrain or water under the plane (0 where there is neither).
    const float fHeight = GetHeightAboveGroundValue(m_pPlane->GetGlobalPosition());
    if (fPitchCosine > LEVEL_PITCH_COSINE || (fHeight > HIGH_LEVEL_HEIGHT && fPitchCosine > HIGH_LEVEL_PITCH_COSINE))
        SetTarget(nullptr);
}

// --- Death and respawn ----------------------------------------------------------------------

bool CPlayer::HandleSkipRequest()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fMinimum = pGlobalData ? pGlobalData->m_physicsData.GetMinTimeToSkipRespawn() : 0.0f;
    if (m_eRespawnState == EPLS_DEAD && m_fDeadTime >= fMinimum)
    {
        m_bSkipRequested = true;
        return true;
    }
    // Otherwise the press ends a kill camera that is playing, and goes no further.
    if (m_pKillEffect && m_pKillEffect->IsRunning())
    {
        m_pKillEffect->Stop();
        return true;
    }
    return false;
}

void CPlayer::UpdateDeathEffect(float fRealDt)
{
    if (m_fDeathEffectElapsed < DEATH_EFFECT_DURATION)
    {
        const float fRamp = m_fDeathEffectElapsed / DEATH_EFFECT_DURATION - 1.0f;
        m_TimeScale.Request(CPlayerTimeScale::SOURCE_DEATH,
                            1.0f - (1.0f - fRamp * fRamp) * (1.0f - DEATH_MIN_TIME_SCALE));
    }
    else if (m_bSplashPending)
    {
        // Once the slow motion has deepened, the crash is heard and felt.
        m_bSplashPending = false;
        COrvexEngine* pEngine = GetOrvexEngine();
        if (CSoundManager* pSound = pEngine && m_pPlane ? pEngine->GetSoundManager() : nullptr)
            pSound->PlayEvent3D(CRASH_SPLASH_EVENT, m_pPlane->GetGlobalPosition(), 1.0f, 0.0f);
        m_pCameraManager->AddCameraShake(CRASH_SHAKE_INTENSITY, CRASH_SHAKE_TIME);
        OrvexRunLog("player %d: the crash is heard, the camera shakes", static_cast<int>(m_iIndex));
    }
    if (m_bDeathEffectHolding)
    {
        const int32_t iState = m_pPlane ? m_pPlane->GetPlaneState().m_iState : EPS_CRASHED;
        if (iState == EPS_CRASHING || iState == EPS_CRASHED)
            m_fDeathEffectElapsed += fRealDt;
        return;
    }
    m_fDeathEffectElapsed -= fRealDt;
    if (m_fDeathEffectElapsed <= 0.0f)
        EndDeathEffect();
}

void CPlayer::EndDeathEffect()
{
    if (!m_bDeathEffectRunning)
        return;
    m_bDeathEffectRunning = false;
    m_bDeathEffectHolding = false;
    m_fDeathEffectElapsed = 0.0f;
    m_TimeScale.Release(CPlayerTimeScale::SOURCE_DEATH);
}

void CPlayer::RespawnPlane()
{
    if (!m_pPlane)
        return;
    // Back at the plane's respawn point, or high above where it fell when it has none.
    OrvexVector3f vPosition = m_pPlane->GetRespawnPosition();
    if (vPosition.LengthSquared() == 0.0f)
    {
        vPosition = m_pPlane->GetGlobalPosition();
        vPosition.z = (vPosition.z > 0.0f ? vPosition.z : 0.0f) + RESPAWN_HEIGHT;
    }
    // The plane comes back facing the way its death's respawn point was searched along (its
    // landing place let go, flying), immortal and deaf to the pilot until FinishRespawn.
    m_pPlane->SetRespawnPosition(vPosition);
    m_pPlane->Respawn();
}

void CPlayer::UpdateRespawn(float fRealDt)
{
    switch (m_eRespawnState)
    {
    case EPLS_WAIT_CINEMATIC:
        if (!PlayerCinematicMode())
            m_eRespawnState = EPLS_RESPAWN;
        break;
    case EPLS_DEAD:
    {
        m_fDeadTime += fRealDt;
        if (m_pPlane && m_pPlane->GetPlaneState().m_iState == EPS_CRASHED)
            m_fCrashedTime += fRealDt;
        const int32_t iGameType = PlayerGameType();
        const float fWait = (iGameType & GAME_TYPE_SPLIT_SCREEN) ? RESPAWN_WAIT_SPLIT : RESPAWN_WAIT_SINGLE;
        if (!m_bSkipRequested && m_fCrashedTime < fWait)
            break;
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const CPhysicsData* pPhysics = pGlobalData ? &pGlobalData->m_physicsData : nullptr;
        bool bAllowed = pPhysics && ((iGameType & GAME_TYPE_SPLIT_SCREEN) || pPhysics->IsSinglePlayerRespawnEnabled()) &&
                        m_iRespawnCount < pPhysics->GetRespawnLimit();
        if (iGameType & GAME_TYPE_FREE_FOR_ALL)
            bAllowed = true;
        if ((iGameType & GAME_TYPE_SURVIVAL) || !bAllowed)
        {
            m_eRespawnState = EPLS_PLAYING;
            m_bSkipRequested = false;
            // No respawn will end the death's slow motion: it unwinds now.
            m_bDeathEffectHolding = false;
            if (m_fDeathEffectElapsed > DEATH_EFFECT_DURATION)
                m_fDeathEffectElapsed = DEATH_EFFECT_DURATION;
            OrvexRunLog("player %d: out of the match after %d respawns", static_cast<int>(m_iIndex),
                        static_cast<int>(m_iRespawnCount));
            m_PlaneCrashedEvent.Call(m_iIndex);
        }
        else
            m_eRespawnState = EPLS_RESPAWN;
        break;
    }
    case EPLS_RESPAWN:
        m_SuspendEffectsEvent.Call(m_iIndex);
        ++m_iRespawnCount;
        RespawnPlane();
        m_pPostprocess->RemoveRequest(CPostprocessManager::DEATH, -1.0f);
        ClearHitLook();
        // A plane that came back before it crashed makes no crash's splash.
        m_bSplashPending = false;
        // The slow motion unwinds over one second.
        m_fDeathEffectElapsed = DEATH_EFFECT_DURATION;
        m_bDeathEffectHolding = false;
        m_eRespawnState = EPLS_WAIT_CAMERA;
        m_fCameraWait = 0.0f;
        OrvexRunLog("player %d: respawn %d", static_cast<int>(m_iIndex), static_cast<int>(m_iRespawnCount));
        // The respawn line of a mission (quick-play battles and survival have none).
        if (CRespawnInfo* pInfo = !(PlayerGameType() & (GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL)) && m_pHud
                                       ? m_pHud->GetRespawnInfo()
                                       : nullptr)
        {
            const CGlobalData* pGlobalData = CGlobalData::GetInstance();
            pInfo->SetCounts(m_iRespawnCount, pGlobalData ? pGlobalData->m_physicsData.GetRespawnLimit() : 0);
            pInfo->FadeIn(true);
        }
        break;
    case EPLS_WAIT_CAMERA:
        // The respawned plane is shown once the camera has finished its switch.
        if (!m_pCameraManager->IsSwitching())
        {
            m_eRespawnState = EPLS_FINISH_RESPAWN;
            OrvexRunLog("player %d: respawn %d in play after %.1f s of the camera's switch", static_cast<int>(m_iIndex),
                        static_cast<int>(m_iRespawnCount), static_cast<double>(m_fCameraWait));
        }
        else
            m_fCameraWait += fRealDt;
        break;
    case EPLS_FINISH_RESPAWN:
        if (CRespawnInfo* pInfo = m_pHud ? m_pHud->GetRespawnInfo() : nullptr)
            pInfo->FadeIn(false);
        // The camera is there: the plane is mortal and the player's again.
        if (m_pPlane)
            m_pPlane->FinishRespawn();
        SetPaused(false);
        m_ResumeEvent.Call(m_iIndex);
        m_bSkipRequested = false;
        m_fDeadTime = 0.0f;
        m_fCrashedTime = 0.0f;
        m_eRespawnState = EPLS_PLAYING;
        break;
    case EPLS_OUT:
    case EPLS_PLAYING:
        break;
    }
}
