/*
 * Builds a campaign mission on CVorennaScene, and a two-player variant on top of that mission. The
 * mission adds trains and a paratrooper while the scene's objects are created, marks the wingmen
 * in Init, and deletes what it added before the base scene's DeInit. The split mission changes
 * engine-wide settings in Init (particle intensity, time scale lock, screen layout, sound
 * listeners) and puts them back in DeInit. Around a cut-scene it switches between one view and
 * two: the state event only raises a flag, and OnNextFrame does the split once the curtain is
 * black. A restart replaces the whole scene object instead of resetting it.
 */
#include "Game/Scenes/Mission/VorennaMission.h"

#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Vehicles/Trains/TerrainTrain.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/World/VorennaWorld.h"
#include "Game/Curtains/BlackCurtain.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/PresenceManager/PresenceManager.h"
#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <new>
#include <string>

CVorennaMission::CVorennaMission(const char* szSceneFileName, int32_t iPlayersCount)
    : CVorennaScene(szSceneFileName, iPlayersCount)
{
}

void CVorennaMission::Init()
{
    SceneAllocation::Trace("CVorennaMission::Init");
    CVorennaScene::Init();
    // The base Init can leave the start stopped; then no wingman is marked and no object is
    // logged.
    if (IsStartStopped())
        return;
    // The wingmen: every member of "Wingmen" is marked as a wingman, an enabled one also as
    // enabled. A living one, unless it is the second player's plane, deals the difficulty's
    // wingman share of its damage.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The difficulty's wingmen damage factor is the physics data's wingman fire value.
    const float fWingmenDamage = pGlobalData ? pGlobalData->m_physicsData.GetWingmanFireReduction() : 1.0f;
    int iScaled = 0;
    if (IInteractiveObjectsGroup* pWingmen = GetWingmenGroup())
        for (int i = 0; i < pWingmen->GetMemberCount(); ++i)
            if (CInteractiveObject* pMember = pWingmen->GetMember(i))
            {
                // The flags are OR-ed in, so the member's other description flags survive: 0x4
                // becomes 0x6, and 0x7 when the member is enabled.
                pMember->GetDesc().m_uFlags |= WINGMAN_FLAG;
                if (pMember->IsEnabled())
                    pMember->GetDesc().m_uFlags |= ENABLED_WINGMAN_FLAG;
                // m_iPlayer uses slot numbers, where the second player's plane carries 2;
                // GetScenePlayer counts from 0 and reaches the same player with 1.
                if (!pMember->IsDestroyed() && pMember->GetDesc().m_iPlayer != SECOND_PLAYER)
                {
                    pMember->SetDamageMultiplier(fWingmenDamage);
                    ++iScaled;
                }
            }
    if (iScaled > 0)
        OrvexRunLog("wingmen: %d deal %.2f of their damage", iScaled, static_cast<double>(fWingmenDamage));
    OrvexRunLog("%s", DescribeObjects().c_str());
    // An entry that does not turn out to be a plane after the cast, or that has no shape model of
    // this kind, is left out of the log.
    for (CBasePlane* pTyped : m_Planes.GetObjects())
        if (auto* pPlane = dynamic_cast<CBasePlane*>(AsInteractiveObject(pTyped)))
            if (const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
            {
                const OrvexString* pName = pPlane->GetName();
                const char* szType = GetPlaneName(pPlane->GetPlaneType());
                OrvexRunLog("plane %s (%s) model: %s", pName ? pName->AsChar() : "?", szType ? szType : "?",
                            pModel->Describe().c_str());
            }
}

void CVorennaMission::CreateSceneObjects()
{
    CVorennaScene::CreateSceneObjects();
    const STerrainDesc* pTerrain = WorldTerrainDesc();
    // Both the trains and the paratrooper are made only when the world has a terrain description.
    if (!pTerrain)
        return;
    IInteractiveObjectsGroup* pRoot = GetGroup(CVNIntObjectGroupTree::ROOT_NAME);
    const char* szSource = pTerrain->m_sName.IsEmpty() ? "the mission's terrain" : pTerrain->m_sName.AsChar();
    for (int i = 0; i < pTerrain->m_Trains.GetCount(); ++i)
    {
        // A record that yields no train is skipped, and the records after it are still tried.
        CTrainCarriege* pHead = CreateTerrainTrain(pTerrain->m_Trains[i], szSource);
        if (!pHead)
            continue;
        if (CBulletFabric* pFabric = GetBulletFabric())
            pHead->GetWeaponFiredEvent().Add(pFabric, &CBulletFabric::Fire);
        // Only the head is registered. DeInit deletes each entry of the train collection and a
        // head deletes its own carriages, so a carriage registered separately would be deleted
        // twice. When registration fails, DeInit will not find the train, so it is deleted here.
        if (!AddTrainCarriege(pHead, pHead))
        {
            delete pHead;
            continue;
        }
        // AddObject needs the concrete group class, hence the cast. Only the head is passed to it;
        // the carriages are just told their group below.
        if (auto* pGroup = dynamic_cast<CInteractiveObjectsGroup*>(pRoot))
            pGroup->AddObject(pHead, true);
        pHead->SetGroup(pRoot);
        for (int j = 0; j < pHead->GetCarriageCount(); ++j)
            pHead->GetCarriage(j)->SetGroup(pRoot);
    }
    CreateParatrooper();
}

void CVorennaMission::CreateParatrooper()
{
    // The landing point doubles as the switch: a scene without it gets no paratrooper, and nothing
    // is reported.
    CSpawnPoint* pLanding = GetSpawnPoint(PARATROOPER_LANDING);
    if (!pLanding)
        return;
    SInteractiveObjectDesc desc;
    desc.MakeName() = PARATROOPER_NAME;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 1.0f;
    desc.m_eConflictSide = ECS_ALLIED;
    // The paratrooper starts disabled with a single hit point, so it takes no part in the mission
    // until its jump.
    desc.m_bEnabled = false;
    CParatrooper* pParatrooper = SceneAllocation::New<CParatrooper>("CParatrooper", desc);
    if (!pParatrooper)
        return;
    pParatrooper->CreateLandingPlace(pLanding);
    // Waiting for its jump where it is to land, shown nowhere.
    const OrvexVector3f vLanding = pLanding->GetGlobalPosition();
    pParatrooper->SetPosition(vLanding);
    pParatrooper->Dismiss();
    // The landed event is subscribed to only after registration succeeds. DeInit finds the
    // paratroopers to unsubscribe through this collection, and a rejected one can be deleted here
    // with nothing to undo.
    if (!AddParatrooper(pParatrooper, pParatrooper))
    {
        delete pParatrooper;
        return;
    }
    pParatrooper->GetLandedEvent().Add(this, &CVorennaMission::OnParatrooperLanded);
    OrvexRunLog("paratrooper %s waits to jump; it is to land at %s (%.0f, %.0f, %.0f)", PARATROOPER_NAME,
                PARATROOPER_LANDING, static_cast<double>(vLanding.x), static_cast<double>(vLanding.y),
                static_cast<double>(vLanding.z));
}

void CVorennaMission::OnParatrooperLanded(CParatrooper* pParatrooper)
{
    const OrvexVector3f& vAt = pParatrooper->GetPosition();
    const OrvexString* pName = pParatrooper->GetName();
    OrvexRunLog("paratrooper %s landed at (%.0f, %.0f, %.0f), %s", pName ? pName->AsChar() : "?",
                static_cast<double>(vAt.x), static_cast<double>(vAt.y), static_cast<double>(vAt.z),
                pParatrooper->IsLandedOnTarget() ? "on target" : "off target");
}

void CVorennaMission::DeInit()
{
    SceneAllocation::Trace("CVorennaMission::DeInit");
    // What moved is said while the trains still exist.
    LogWhatMoved();
    // The trains and paratroopers are reached through the scene's own collections, so they are
    // deleted before the base DeInit runs.
    if (CObjectColection<CTrainCarriege>* pTrains = GetTrainCarrieges())
        for (int i = 0; i < pTrains->GetCount(); ++i)
            delete pTrains->GetAt(i);
    // No player steers a paratrooper that goes.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i); pPlayer && pPlayer->GetParatrooper())
            pPlayer->ReleaseParatrooper();
    if (CObjectColection<CParatrooper>* pParatroopers = GetParatroopers())
        for (int i = 0; i < pParatroopers->GetCount(); ++i)
        {
            CParatrooper* pParatrooper = pParatroopers->GetAt(i);
            // The handler is removed before the paratrooper is disabled and deleted, so nothing
            // that happens during its teardown can call back into this mission.
            pParatrooper->GetLandedEvent().Remove(this, &CVorennaMission::OnParatrooperLanded);
            pParatrooper->SetEnabled(false);
            delete pParatrooper;
        }
    CVorennaScene::DeInit();
    DeleteParatrooperCamera();
    OrvexRunLog("mission %s ended", GetName());
}

void CVorennaMission::DeleteParatrooperCamera()
{
    VNEnginePlugin_cl* pPlugin = GetVNEnginePlugin();
    TEditorObjectsContainer<CBaseCamera>* pCameras = pPlugin ? pPlugin->GetCameraContainer() : nullptr;
    if (!pCameras)
        return;
    for (int i = 0; i < pCameras->GetCount(); ++i)
    {
        CNativeOrvex_EditorObject* pEntry = pCameras->GetEditorObject(i);
        if (pEntry && pEntry->GetName() == PARATROOPER_CAMERA)
        {
            // The editor object leaves its container and takes its camera with it.
            delete pEntry;
            // The deletion has just changed the container being walked, so the loop must stop
            // here. Only the first camera of that name goes.
            return;
        }
    }
}

void CVorennaMission::UpdatePresence()
{
    if (CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData())
        pProfiles->SetPresence(CPresenceData_VN::PRESENCE_SINGLE_PLAYER_MISSION, 0);
}

void CVorennaSplitMission::UpdatePresence()
{
    if (CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData())
        for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
            pProfiles->SetPresence(CPresenceData_VN::PRESENCE_SPLIT_SCREEN_MISSION, iPlayer);
}

CVorennaSplitMission::CVorennaSplitMission(const char* szSceneFileName, int32_t iSingleView)
    : CVorennaMission(szSceneFileName, 2), m_iSingleView(iSingleView)
{
    // The game type is set on construction, not in Init, so it already holds while the base Init
    // creates the mission.
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
}

void CVorennaSplitMission::Init()
{
    CVorennaMission::Init();
    COrvexEngine* pEngine = GetOrvexEngine();
    // The particle share and the time lock are applied before the stopped-start check because
    // DeInit undoes both without asking whether the start succeeded. A cache at 0.80 is saved as
    // 0.80 and set to 0.40. Each Init needs its DeInit: a second Init in a row would save 0.40,
    // set 0.20 and lose the original value.
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
    {
        m_fSavedParticleFactor = pParticles->GetGlobalIntensity();
        pParticles->SetGlobalIntensity(m_fSavedParticleFactor * PARTICLE_SHARE);
    }
    if (pEngine)
        pEngine->SetTimeScaleLocked(true);
    if (IsStartStopped())
        return;
    const CParticleCache* pParticles = CParticleCache::GetInstance();
    OrvexRunLog("split screen of %s: particles at %.2f (were %.2f), time scale locked at %.2f", GetName(),
                static_cast<double>(pParticles ? pParticles->GetGlobalIntensity() : 0.0f),
                static_cast<double>(m_fSavedParticleFactor),
                static_cast<double>(pEngine ? pEngine->GetTimeScale() : 1.0f));
    // The plane must be player 1's before the split, since assigning the viewports looks up that
    // player's plane to preserve its enabled state.
    TakeOverSecondPlayerPlane();
    // A mission that opens with a cut-scene stays in one view here; the split then comes from
    // OnNextFrame after the cut-scene ends.
    if (GetMissionState() != STATE_CINEMATIC)
        EnterSplitScreen("the mission starts");
    // The log shows "nothing" for a missing plane or an empty name, and viewport -1 for a missing
    // player.
    auto describe = [this](int32_t iPlayer) {
        const CPlayer* pPlayer = GetScenePlayer(iPlayer);
        const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
        const OrvexString* pName = pPlane ? pPlane->GetName() : nullptr;
        return std::string("player ") + std::to_string(iPlayer) + " flies " +
               (pName && !pName->IsEmpty() ? pName->GetBuffer() : "nothing") + " on viewport " +
               std::to_string(pPlayer ? pPlayer->GetViewportIndex() : -1);
    };
    OrvexRunLog("split screen of %s: %s, %s", GetName(), describe(0).c_str(), describe(1).c_str());
}

void CVorennaSplitMission::DeInit()
{
    CVorennaMission::DeInit();
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
        pEngine->SetTimeScaleLocked(false);
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
        pParticles->SetGlobalIntensity(m_fSavedParticleFactor);
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
        pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetListenersCount(1);
    // The pointer names a plane of the mission that is ending. Clearing it keeps the next split
    // mission from taking over that plane in TakeOverSecondPlayerPlane.
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_pSecondPlayerPlane = nullptr;
    m_bSplit = false;
}

void CVorennaSplitMission::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    if (pInfo && pInfo->m_iState == STATE_CINEMATIC)
    {
        // Coming back from the pause menu enters the cinematic state again although the cut-scene
        // was already running in one view, so only an entry from another state joins the screen.
        const CVNStateMachine* pMachine = GetStateMachine();
        if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER && pMachine &&
            pMachine->GetPreviousState() != STATE_PAUSE_MENU)
            LeaveSplitScreen();
        else if (pInfo->m_iEvent == EVENT_LEAVE_CINEMATIC)
        {
            CVorennaWorld* pWorld = GetWorld();
            if (CBlackCurtain* pCurtain = pWorld ? pWorld->GetBlackCurtain() : nullptr)
            {
                pCurtain->Show(0.0f);
                // The split is left to OnNextFrame, which waits for the curtain to report black,
                // so the change of layout happens out of sight.
                m_bWaitingForBlack = true;
            }
        }
    }
    CVorennaMission::OnStateEvent(pInfo);
}

void CVorennaSplitMission::OnNextFrame(float fDt)
{
    CVorennaMission::OnNextFrame(fDt);
    CVorennaWorld* pWorld = GetWorld();
    CBlackCurtain* pCurtain = pWorld ? pWorld->GetBlackCurtain() : nullptr;
    // After a cut-scene this runs in three steps over several frames: wait for black, split and
    // start the timer, then lift the curtain when the delay has passed.
    if (m_bWaitingForBlack && pCurtain && pCurtain->GetState() == CBlackCurtain::STATE_BLACK)
    {
        m_bWaitingForBlack = false;
        EnterSplitScreen("the cut-scene is over");
        m_bFadeBackPending = true;
        m_fFadeBackTimer = 0.0f;
        // Leaving here keeps this frame's time out of the timer. With frames of 0.04 s the next
        // ones bring it to 0.04, 0.08 and 0.12, so the third passes the 0.1 s delay and starts the
        // fade.
        return;
    }
    if (!m_bFadeBackPending)
        return;
    m_fFadeBackTimer += fDt;
    if (m_fFadeBackTimer < FADE_BACK_DELAY)
        return;
    // The flag is cleared even when there is no curtain to hide, so the timer does not keep
    // running.
    m_bFadeBackPending = false;
    if (pCurtain)
        pCurtain->Hide(FADE_BACK_TIME);
}

void CVorennaSplitMission::RefreshPlayersPostprocessing()
{
    for (int32_t i = 0; i < 2; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->RefreshPostprocessEffects();
}

void CVorennaSplitMission::TakeOverSecondPlayerPlane()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // static_cast checks nothing at run time, so whoever fills the session's pointer must store a
    // CBasePlane.
    auto* pPlane = pGlobalData ? static_cast<CBasePlane*>(pGlobalData->m_session.m_pSecondPlayerPlane) : nullptr;
    CPlayer* pSecond = GetScenePlayer(1);
    if (!pPlane || !pSecond)
    {
        ORVEX_REPORT("CVorennaSplitMission::TakeOverSecondPlayerPlane",
                     "%s: no plane for the second player (a plane of player slot 2); player 1 flies nothing", GetName());
        return;
    }
    // The plane is enabled for the handover whatever its state was. The old state is put back only
    // after the viewport assignment, which could otherwise change it.
    const bool bWasEnabled = pPlane->IsEnabled();
    pPlane->SetEnabled(true);
    if (CPlaneControllerManager* pControllers = pPlane->GetControllerManager())
        pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    // The controls are reset after manual control takes over, so the player does not start with
    // values left by whatever steered the plane before.
    pPlane->ResetControls();
    pSecond->SetPlane(pPlane);
    // The plane's name also serves as the name of the camera to switch to, with no blend time.
    if (const OrvexString* pName = pPlane->GetName())
        pSecond->GetCameraManager()->SwitchToCamera(pName->GetBuffer(), 0.0f);
    // Player 1 is only moved to viewport 1, not assigned to it. Player 0 is assigned there
    // afterwards and so ends up holding the view.
    AssignPlayerToViewport(1, 1, false);
    pPlane->SetEnabled(bWasEnabled);
    AssignPlayerToViewport(0, 1, true);
    CPlayer* pFirst = GetScenePlayer(0);
    if (CBasePlane* pFirstPlane = pFirst ? pFirst->GetPlane() : nullptr)
    {
        // This is a plain assignment, not an OR: the first player's plane loses its other
        // description flags, including wingman flags that Init may have set.
        pFirstPlane->GetDesc().m_uFlags = SInteractiveObjectDesc::FLAG_TARGETABLE;
        if (CMarkers* pMarkers = pSecond->GetMarkers())
            pMarkers->AddObject(1, pFirstPlane, true);
    }
}

void CVorennaSplitMission::EnterSplitScreen(const char* szWhy)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // With the single-view flag the layout stays at one view, yet the viewports, the listeners and
    // m_bSplit are still set as for two players.
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
        pRender->SetScreenLayout(m_iSingleView != 0 ? SCREEN_LAYOUT_SINGLE : SCREEN_LAYOUT_SPLIT_VERTICAL);
    AssignBothViewports(2, true);
    // The effects are read again only once both players have their new viewports.
    RefreshPlayersPostprocessing();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetListenersCount(2);
    m_bSplit = true;
    OrvexRunLog("split screen of %s: split for two players (%s); both re-read their post-processing", GetName(), szWhy);
}

void CVorennaSplitMission::AssignBothViewports(int32_t iSecondViewport, bool bAssignSecond)
{
    const CPlayer* pSecond = GetScenePlayer(1);
    CBasePlane* pPlane = pSecond ? pSecond->GetPlane() : nullptr;
    // The state is read before the assignment and written back after it, so moving player 1
    // between viewports neither wakes a disabled plane nor stops an enabled one.
    const bool bWasEnabled = pPlane && pPlane->IsEnabled();
    AssignPlayerToViewport(1, iSecondViewport, bAssignSecond);
    if (pPlane)
        pPlane->SetEnabled(bWasEnabled);
    // Player 0 goes last on purpose: LeaveSplitScreen sends player 1 to viewport 1 as well, and
    // the later assignment leaves player 0 in charge of it.
    AssignPlayerToViewport(0, 1, true);
}

void CVorennaSplitMission::LeaveSplitScreen()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetListenersCount(1);
    // Both HUDs are hidden at once, not only player 1's, so neither stays on screen while the
    // views are joined.
    for (int32_t i = 0; i < 2; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            if (CPlayerHud* pHud = pPlayer->GetHud())
                pHud->HideAllImmediately();
    // Player 1 leaves viewport 2 before the layout drops to a single view.
    CPlayer* pSecond = GetScenePlayer(1);
    if (pSecond)
        pSecond->SetViewportIndex(1);
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
        pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    AssignBothViewports(1, false);
    RefreshPlayersPostprocessing();
    m_bSplit = false;
    OrvexRunLog("split screen of %s: one view for the cut-scene; both re-read their post-processing", GetName());
}

// The running mission is not reset in place: a fresh object with the same scene name and player
// count takes over, so all members start from their defaults. The nothrow form passes on null
// instead of throwing when memory runs out.
void CVorennaMission::RestartMission()
{
    CVorennaScene::RestartMission();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaMission(GetName(), GetPlayersCount()));
}

void CVorennaMission::RestartFromCheckpoint()
{
    CVorennaScene::RestartFromCheckpoint();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaMission(GetName(), GetPlayersCount()));
}

void CVorennaSplitMission::RestartMission()
{
    // The call goes straight to CVorennaScene, past CVorennaMission, whose version would also
    // request a plain mission as the next scene.
    CVorennaScene::RestartMission();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaSplitMission(GetName(), m_iSingleView));
}

void CVorennaSplitMission::RestartFromCheckpoint()
{
    // CVorennaMission is bypassed here for the same reason as in RestartMission. The single-view
    // flag is handed on so the new mission keeps the same layout.
    CVorennaScene::RestartFromCheckpoint();
    ChangeSceneBehindCurtain(new (std::nothrow) CVorennaSplitMission(GetName(), m_iSingleView));
}
