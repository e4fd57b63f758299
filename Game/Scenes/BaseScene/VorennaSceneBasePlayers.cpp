/*
 * Keeps the scene's players in numbered slots, with the plane each slot is to fly and the kill
 * effect that belongs to each player. Init builds them on top of the game-objects layer,
 * OnNextFrame steps them after that layer's own step, and Render steps the HUD of the player whose
 * viewport is about to be drawn. Events raised by the players come back to the suspend, resume and
 * crash handlers here, which pause or release the goals, dialogue and HUD that the whole scene
 * shares. A plane must be in its slot before CreatePlayer runs, because the slot is read only
 * then. DeInit logs the mission's summaries while the players still exist, then deletes the
 * players, then the planes handed over, and lets the layer below go last.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"

#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"

#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/TerrainAvoidance/TerrainAvoidance.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/HudSmallSummary.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/PlaneControlManager.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "Game/World/CraterManager.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{
// The plane a campaign mission's first player flies.
constexpr const char* kPlayersLayerPlayerPlane = "Player";

// The Doppler shift of every sound stops while a player is suspended and comes back after.
void PlayersLayerSetDopplerScale(float fScale)
{
    // Without an engine or a sound manager the call does nothing. The scale belongs to the sound
    // manager, not to a player, so suspending one player changes it for both.
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetDopplerScale(fScale);
}

// Whether this machine hosts a network game.
bool PlayersLayerIsNetworkHost()
{
    // Missing global data counts as not hosting, so the HUD timer is then treated as on a local
    // game.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && pGlobalData->m_bIsHost;
}

// The camera the mission's first player starts with: the one the terrain description names
// first, else the one named like the player's plane; null when neither names one.
const char* PlayersLayerStartCamera(const CBasePlane* pPlane)
{
    // Only the first of the terrain's camera texts is considered, and an empty one falls through
    // to the plane's name.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    if (pTerrain && !pTerrain->m_asCameraTexts[0].IsEmpty())
        return pTerrain->m_asCameraTexts[0].AsChar();
    if (pPlane && pPlane->GetDesc().m_pName)
        return pPlane->GetDesc().m_pName->GetBuffer();
    return nullptr;
}

// ", on camera <name>" while the player is shown a scene camera; empty otherwise.
std::string PlayersLayerDescribeCamera(const CPlayer* pPlayer)
{
    // The player must not be null; only the scene camera may be missing.
    const CBaseCamera* pCamera = pPlayer->GetCameraManager()->GetCurrentSceneCamera();
    return pCamera ? ", on camera " + std::string(pCamera->GetName().AsChar()) : std::string();
}

// A suspended player's hold let go: the goals and the dialogue lose one pause each and the
// dialogue is no longer suspended.
void PlayersLayerReleaseHold(CGoalManager* pGoals, CVNDialogManager* pDialogs)
{
    // The managers may be missing. Pauses must stay balanced: SuspendPlayer takes one on the goals
    // and one on the dialogue, and this gives one back to each.
    if (pGoals)
        pGoals->SetPaused(false);
    if (pDialogs)
    {
        // Suspension goes before the pause, the reverse of SuspendPlayer, which pauses first and
        // suspends after.
        pDialogs->SetSuspended(false);
        pDialogs->SetPaused(false);
    }
}

// The sound model of the plane the player flies; null when it flies none or the plane has none.
CPlaneSoundModel* PlayersLayerPlaneSound(CPlayer* pPlayer)
{
    // Each missing link of the chain ends in null, so the callers test only the result and can
    // pass a null player.
    CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    return pPlane ? pPlane->GetSoundModel() : nullptr;
}
} // namespace

// Both helpers can run a second time: they null the slots and empty the list, so after a DeInit
// they find nothing left to delete.
CVorennaSceneBasePlayers::~CVorennaSceneBasePlayers()
{
    // DeInit deleted them; a scene destroyed without its DeInit lets them go here.
    DeletePlayers();
    DeleteExtraPlanes();
}

int32_t CVorennaSceneBasePlayers::GetSessionGameType()
{
    // Without global data the type is 0, which has no flag set. A suspended player then does not
    // hold its dialogue or timer, and a crash fails the mission.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}

void CVorennaSceneBasePlayers::Init()
{
    // The layer below starts first. If the start is stopped, the method returns before it touches
    // the screen layout or makes a player, so every slot stays empty and the other methods have to
    // accept that.
    CVorennaSceneBaseGameObjects::Init();
    SceneAllocation::Trace("CVorennaSceneBasePlayers::Init");
    if (IsStartStopped())
        return;
    // The views the session asks for (one full screen for a mission).
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
    {
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const int32_t iMode = pGlobalData ? pGlobalData->m_session.m_splitScreenMode : SCREEN_LAYOUT_SINGLE;
        // The layout is set only when it differs from the current one; without global data the
        // single full screen is asked for.
        if (iMode != pRender->GetScreenLayout())
            pRender->SetScreenLayout(static_cast<EScreenLayout>(iMode));
    }
    // The session's count is cut to the slots there are: with two slots, a count of 3 makes two
    // players and a count of 0 makes none.
    const int32_t iPlayers = GetPlayersCount() < PLAYER_SLOTS ? GetPlayersCount() : PLAYER_SLOTS;
    for (int32_t i = 0; i < iPlayers; ++i)
    {
        // CreatePlayer builds and links the player, while AssignPlayerToViewport makes it active
        // and enables the object it controls. If the first call left the slot empty, the second
        // tries to create the player once more.
        CreatePlayer(i, 1);
        AssignPlayerToViewport(i, 1, true);
    }
    OrvexRunLog("%s", DescribePlayers().c_str());
    OrvexRunLog("%s", DescribeHuds().c_str());
}

std::string CVorennaSceneBasePlayers::DescribeHuds() const
{
    // A scene without a common HUD reports 0 components, while a player without a HUD is left out
    // of the text altogether.
    const CCommonHud* pCommon = GetCommonHud();
    std::string sText = "hud of " + std::string(GetName()) + ": common HUD " +
                        std::to_string(pCommon ? pCommon->GetComponentCount() : 0) + " components";
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (const CPlayerHud* pHud = m_apPlayers[i] ? m_apPlayers[i]->GetHud() : nullptr)
            sText += ", player " + std::to_string(i) + " HUD " + std::to_string(pHud->GetComponentCount()) +
                     " components on viewport " + std::to_string(pHud->GetViewport());
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
    const CFont* pFont = pFonts ? pFonts->GetFont(0) : nullptr;
    // A missing manager, font or file name all read as "none".
    const char* szFile = pFont && pFont->GetFileName() ? pFont->GetFileName() : "none";
    // Only the part after the last slash is shown: "Fonts/Small.fnt" becomes "Small.fnt", and a
    // name without a slash is shown whole.
    const char* szSlash = std::strrchr(szFile, '/');
    return sText + ", font " + (szSlash ? szSlash + 1 : szFile);
}

std::string CVorennaSceneBasePlayers::DescribeHudStatus(int32_t iPlayer, const CPlayerHud* pHud)
{
    // The HUD itself must not be null, but each of its components may be missing and then counts
    // as 0.
    const CPlayerScoreComponent* pScore = pHud->GetScore();
    const CKillsCounterComponent* pKills = pHud->GetKillsCounter();
    const CPlayerScoreRateComponent* pRate = pHud->GetScoreRate();
    const CPlaneHealthIndicator* pHealth = pHud->GetPlaneHealthIndicator();
    // An indicator that follows no plane reports 0, so "0%" in the log does not by itself mean a
    // destroyed plane.
    const int32_t iPercent = pHealth && pHealth->GetPlane() ? pHealth->GetLastPercent() : 0;
    return "hud status of player " + std::to_string(iPlayer) + ": score " + std::to_string(pScore ? pScore->GetScore() : 0) +
           " (" + std::to_string(pScore ? pScore->GetPopupCount() : 0) + " popups), " +
           std::to_string(pKills ? pKills->GetShownKills() : 0) + " kills shown, " +
           std::to_string(pRate ? pRate->GetStars() : 0) + " stars, plane health " + std::to_string(iPercent) + "%";
}

std::string CVorennaSceneBasePlayers::DescribeHudTargeting(int32_t iPlayer, const CPlayerHud* pHud)
{
    const CMarkers* pMarkers = pHud->GetMarkers();
    const CInteractiveCrosshair* pCrosshair = pHud->GetCrosshair();
    const CSpeedometer* pSpeedometer = pHud->GetSpeedometer();
    const CWeaponIcon* pIcon = pHud->GetWeaponIcon();
    const std::string sPlayer = std::to_string(iPlayer);
    // The text holds two lines, markers first and crosshair second, parted by a line break. DeInit
    // relies on that break to log them as separate entries.
    return "markers of player " + sPlayer + ": " + std::to_string(pMarkers ? pMarkers->GetMarkersMade() : 0) + " objects, " +
           std::to_string(pMarkers ? pMarkers->GetOnScreenFrames() : 0) + " frames on screen, " +
           std::to_string(pMarkers ? pMarkers->GetArrowFrames() : 0) + " frames as edge arrows, " +
           std::to_string(pMarkers ? pMarkers->GetTargetChanges() : 0) + " target changes\n" + "crosshair of player " +
           sPlayer + ": " + std::to_string(pCrosshair ? pCrosshair->GetDrawnFrames() : 0) + " frames drawn, " +
           std::to_string(pCrosshair ? pCrosshair->GetAimingFrames() : 0) + " in the aiming view; speedometer top " +
           std::to_string(pSpeedometer ? pSpeedometer->GetTopNumber() : 0) + "; weapon icon " +
           std::to_string(pIcon ? pIcon->GetReleaseCount() : 0) + " releases, " +
           std::to_string(pIcon ? pIcon->GetReloadCount() : 0) + " reloads";
}

std::string CVorennaSceneBasePlayers::DescribeTargetingIndicator(int32_t iPlayer, const CTargetingIndicator* pIndicator,
                                                                 const CStatistics* pStatistics)
{
    // Missing statistics give 0 for both counts. The nouns follow the number, so 1 and 0 read "1
    // bomb dropped, 0 torpedoes launched".
    const SMissionStatistics* pCurrent = pStatistics ? &pStatistics->m_Current : nullptr;
    const int32_t iBombs = pCurrent ? pCurrent->m_iBombsDropped : 0;
    const int32_t iTorpedoes = pCurrent ? pCurrent->m_iTorpedoesLaunched : 0;
    return "targeting indicator of player " + std::to_string(iPlayer) + ": bomb marker " +
           std::to_string(pIndicator ? pIndicator->GetShownFrames(1) : 0) + " frames, torpedo line " +
           std::to_string(pIndicator ? pIndicator->GetShownFrames(2) : 0) + " frames; " + std::to_string(iBombs) +
           (iBombs == 1 ? " bomb" : " bombs") + " dropped, " + std::to_string(iTorpedoes) +
           (iTorpedoes == 1 ? " torpedo" : " torpedoes") + " launched";
}

std::string CVorennaSceneBasePlayers::DescribePlayers() const
{
    std::string sText = "players of " + std::string(GetName()) + ":";
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        const CPlayer* pPlayer = m_apPlayers[i];
        if (!pPlayer)
            continue;
        const CBasePlane* pPlane = pPlayer->GetPlane();
        const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
        // Each player adds one piece ending in a semicolon, such as " player 0 flies Player, on
        // camera Cam1, with its kill effect;". The control owner, the camera and the kill effect
        // appear only when present.
        sText += " player " + std::to_string(i) + " flies " +
                 (pPlane && pPlane->GetDesc().m_pName ? std::string(pPlane->GetDesc().m_pName->GetBuffer())
                                                       : std::string(pPlane ? "an unnamed plane" : "nothing")) +
                 (pControllers ? " (control owner " + std::to_string(pControllers->GetControlOwner()) + ")" : "") +
                 PlayersLayerDescribeCamera(pPlayer) + (m_apKillEffects[i] ? ", with its kill effect;" : ";");
    }
    // The count runs over every plane registered in the scene, so a player's plane is included
    // while its AI holds the controls. A plane without a controller manager is not counted.
    int32_t iAIPilots = 0;
    for (int i = 0; i < m_Planes.GetCount(); ++i)
    {
        const CBasePlane* pPlane = m_Planes.GetAt(i);
        const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
        iAIPilots += (pControllers && pControllers->GetControlOwner() == CPlaneControllerManager::OWNER_AI) ? 1 : 0;
    }
    return sText + " " + std::to_string(iAIPilots) + " planes flown by their AI pilots";
}

void CVorennaSceneBasePlayers::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBasePlayers::DeInit");
    // The world's dust, which holds the views, goes with the world in this DeInit, before any
    // step could read them.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        // The plane is looked up anew for each slot, as a player may have none at the end of the
        // mission; its steering is then not logged, and its terrain avoidance shows 0 engagements.
        const CBasePlane* pPlane = m_apPlayers[i] ? m_apPlayers[i]->GetPlane() : nullptr;
        if (const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr)
            OrvexRunLog("player %d steering: %s", static_cast<int>(i), pControllers->DescribeSteering().c_str());
        if (m_apPlayers[i])
        {
            OrvexRunLog("%s", m_apPlayers[i]->DescribeStatistics().c_str());
            OrvexRunLog("post-process of player %d: %s", static_cast<int>(i),
                        m_apPlayers[i]->GetPostprocessManager()->DescribeRequests().c_str());
            // Not every player has achievements tracked, so the missing manager gets its own log
            // text instead of a count of 0.
            if (const CTrophyManager* pTrophies = m_apPlayers[i]->GetTrophyManager())
                OrvexRunLog("achievements of player %d: %d unlocked this mission", static_cast<int>(i),
                            static_cast<int>(pTrophies->GetUnlockCount()));
            else
                OrvexRunLog("achievements of player %d: none tracked", static_cast<int>(i));
            const CRumbleManager* pRumble = m_apPlayers[i]->GetRumbleManager();
            OrvexRunLog("rumble of player %d: %d envelopes, %d impulses, peak %.2f", static_cast<int>(i),
                        static_cast<int>(pRumble->GetEnvelopesAdded()), static_cast<int>(pRumble->GetImpulseCount()),
                        static_cast<double>(pRumble->GetPeak()));
            const CPlaneControllerManager* pPlaneControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
            const CTerrainAvoidance* pAvoidance =
                pPlaneControllers ? pPlaneControllers->GetTerrainAvoidance() : nullptr;
            OrvexRunLog("terrain avoidance of player %d: %d engagements", static_cast<int>(i),
                        pAvoidance ? static_cast<int>(pAvoidance->GetEngagements()) : 0);
        }
    }
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (const CPlayerHud* pHud = m_apPlayers[i] ? m_apPlayers[i]->GetHud() : nullptr)
        {
            OrvexRunLog("%s", DescribeHudStatus(i, pHud).c_str());
            // One run-log line for each line of the targeting components' description.
            const std::string sTargeting = DescribeHudTargeting(i, pHud);
            // Walks the text line by line. For "a\nbc", four characters long, the first break is
            // at 1 and logs "a"; the search from 2 finds none, is cut to 4 and logs "bc"; the
            // position becomes 5 and the loop ends.
            for (size_t uAt = 0; uAt < sTargeting.size();)
            {
                // A failed search answers the largest size value, so taking the smaller of the two
                // makes the end of the text the last break.
                const size_t uBreak = std::min(sTargeting.find('\n', uAt), sTargeting.size());
                OrvexRunLog("%s", sTargeting.substr(uAt, uBreak - uAt).c_str());
                uAt = uBreak + 1;
            }
            OrvexRunLog("%s", DescribeTargetingIndicator(i, pHud->GetTargetingIndicator(),
                                                         m_apPlayers[i]->GetStatistics()).c_str());
            OrvexRunLog("%s", HudSmallSummary::Describe(i, pHud).c_str());
        }
    // The screen dirt of the players' views and of the rain.
    int iDrops = 0;
    // Drops are summed from two sources: each player's own dirt manager, then one for each entry
    // of the world's precipitation. A missing player, world or manager adds nothing.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (const CDirtManager* pDirt = m_apPlayers[i] ? m_apPlayers[i]->GetDirtManager() : nullptr)
            iDrops += pDirt->GetStartedCount(EDT_DROP);
    const CVorennaWorld* pWorld = GetVorennaWorld();
    if (const CPrecipitationManager* pRain = pWorld ? pWorld->GetPrecipitation() : nullptr)
        for (int i = 0; i < pRain->GetEntryCount(); ++i)
            if (const CDirtManager* pDirt = pRain->GetDirtManager(i))
                iDrops += pDirt->GetStartedCount(EDT_DROP);
    OrvexRunLog("screen dirt: %d drops drawn", iDrops);
    if (const CCraterManager* pCraters = pWorld ? pWorld->GetCraterManager() : nullptr)
        OrvexRunLog("craters: %d made, %d drawn", pCraters->GetCratersMade(), pCraters->GetCratersDrawn());
    else
        OrvexRunLog("craters: none, the world keeps no crater manager");
    const HudStats::SCounts hud = HudStats::Get();
    OrvexRunLog("hud: %lld sprites and %lld texts drawn, %lld fades", static_cast<long long>(hud.m_iSprites),
                static_cast<long long>(hud.m_iTexts), static_cast<long long>(hud.m_iFades));
    // The order matters: the players go first, while the master AI whose event they are unbound
    // from can still be asked for. The extra planes follow, since RemovePlane needs the scene's
    // collections, and the layer below ends last.
    DeletePlayers();
    DeleteExtraPlanes();
    CVorennaSceneBaseGameObjects::DeInit();
}

void CVorennaSceneBasePlayers::DeleteExtraPlanes()
{
    if (!m_vExtraPlanes.empty())
        OrvexRunLog("planes handed to %s: %d, deleted with it", GetName(), static_cast<int>(m_vExtraPlanes.size()));
    // All leave the world, and the scene's planes, before any goes.
    for (CBasePlane* pPlane : m_vExtraPlanes)
    {
        // Each plane is disabled while it is still registered, then taken out of the collections.
        pPlane->SetEnabled(false);
        RemovePlane(pPlane);
    }
    for (CBasePlane* pPlane : m_vExtraPlanes)
        delete pPlane;
    m_vExtraPlanes.clear();
    // Both slots are forgotten, also for a plane given through SetPlayerPlane alone. Such a plane
    // is not in the list, so it is not deleted here; without this reset the slots could point at
    // deleted planes.
    m_apPlayerPlanes[0] = m_apPlayerPlanes[1] = nullptr;
}

void CVorennaSceneBasePlayers::DeletePlayers()
{
    // Each player before its kill effect: the player lets go of the effect's event as it goes.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        // The cameras' summary of the mission.
        if (const CPlayerVNCameraManager* pCameras = m_apPlayers[i] ? m_apPlayers[i]->GetCameraManager() : nullptr)
            OrvexRunLog("cameras of player %d: %s; %d switches, %d kill effects", static_cast<int>(i),
                        pCameras->DescribeShownTimes().c_str(), static_cast<int>(pCameras->GetSwitchCount()),
                        static_cast<int>(m_apKillEffects[i] ? m_apKillEffects[i]->GetEffectCount() : 0));
        // The master AI's event points at this player's HUD manager and must lose it before the
        // player is deleted. UnbindIf removes only a matching target, so a player other than the
        // first, which CreatePlayer does not bind, leaves the event as it is.
        if (CMasterAI* pMasterAI = m_apPlayers[i] ? GetMasterAI() : nullptr)
            pMasterAI->GetWingmanOrderHudEvent().UnbindIf(m_apPlayers[i]->GetHudManager(), &CPlayerHudManager::OnWingmanOrder);
        delete m_apPlayers[i];
        // Emptied slots let the method run again from the destructor, where deleting null does
        // nothing.
        m_apPlayers[i] = nullptr;
        delete m_apKillEffects[i];
        m_apKillEffects[i] = nullptr;
    }
}

bool CVorennaSceneBasePlayers::GetDustView(int32_t iScreen, SDustPlayerView& view) const
{
    // Screens count from 1 and players from 0, so screen 1 reads player 0. Screen 0 becomes -1,
    // which GetScenePlayer answers with null.
    const CPlayer* pPlayer = GetScenePlayer(iScreen - 1);
    const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    // On a false answer nothing has been written to the view, so the caller must not read it.
    if (!pPlane)
        return false;
    const CPlayerVNCameraManager* pCameras = pPlayer->GetCameraManager();
    // A scene camera shown hides every view of the player's cameras.
    const int32_t iView = pCameras->GetCurrentSceneCamera() ? -1 : pCameras->GetCurrentView();
    // Views 0 to 2 are the plane cameras' own (0 starts on their steering far camera); the
    // target camera (3) also counts as a view of the player.
    view.m_bPlayerViewActive = iView >= CPlayerVNCameraManager::VIEW_PLANE &&
                               iView <= CPlayerVNCameraManager::VIEW_TARGET_CAMERA;
    // The upper bound is exclusive here and inclusive above: view 2 sets both flags, view 3 only
    // the player-view flag, and -1 for a scene camera sets neither.
    view.m_bPlaneCameraCurrent = iView >= CPlayerVNCameraManager::VIEW_PLANE &&
                                 iView < CPlayerVNCameraManager::VIEW_TARGET_CAMERA;
    // The dust fades in only while the player is shown the plane cameras' steering far camera
    // itself (not their close, nose or any other camera).
    const CPlaneVNCameraManager* pPlaneCameras = pCameras->GetPlaneCameras();
    // Null unless a plane camera is current; the test for null below then keeps a missing far
    // camera from matching a missing shown one.
    const CBaseCamera* pShown = view.m_bPlaneCameraCurrent ? pCameras->GetActiveCamera() : nullptr;
    view.m_bSteeringFarCamera =
        pPlaneCameras && pShown && pShown == pPlaneCameras->GetViewCamera(EPCV_STEERING_FAR);
    view.m_bFlying = pPlane->GetPlaneState().m_iState == EPS_FLYING;
    view.m_fSpeed = pPlane->GetPlaneSpeed();
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pScreen = pRender ? pRender->GetScreenViewport(iScreen) : nullptr;
    // Without a camera on the viewport the plane itself serves as the eye, so the position and
    // direction are filled in either way.
    const CEntity3D* pEye = pScreen && pScreen->m_pCamera ? static_cast<const CEntity3D*>(pScreen->m_pCamera) : pPlane;
    view.m_vCameraPosition = pEye->GetGlobalPosition();
    view.m_vCameraForward = pEye->GetGlobalDirection();
    return true;
}

void CVorennaSceneBasePlayers::OnNextFrame(float fDt)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // The world's step below moves the dust by the players' views.
    CVorennaWorld* pWorld = GetVorennaWorld();
    // The views are handed over before every step, so dust made since the last frame has them too.
    // The dust gets a pointer to this scene's member, not a set of its own.
    if (CDustManager* pDust = pWorld ? pWorld->GetDust() : nullptr)
        pDust->SetPlayerViews(&m_DustViews);
    // The layer below is stepped before the pause is checked, so its step runs on paused frames as
    // well.
    CVorennaSceneBaseGameObjects::OnNextFrame(fDt);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bPaused)
    {
        // The screen's look (the pause's among them) blends in while the mission is frozen;
        // the HUDs go on in their views' steps.
        const float fRealDt = pEngine ? pEngine->GetUnscaledTimeStep() : fDt;
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (m_apPlayers[i])
                m_apPlayers[i]->UpdateScreenLook(fRealDt);
        // Leaving here keeps the players and their kill effects from advancing during a pause.
        return;
    }
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        if (!m_apPlayers[i])
            continue;
        // The player moves first, so its kill effect works on this frame's state of the player.
        m_apPlayers[i]->Update(fDt);
        if (m_apKillEffects[i])
            m_apKillEffects[i]->Update(fDt);
    }
}

void CVorennaSceneBasePlayers::Render(int32_t iScreenIndex)
{
    CVorennaSceneBaseGameObjects::Render(iScreenIndex);
    // The player shown in the view about to be drawn: its HUD, HUD manager and highlighter step
    // here, while the view is current, so that what they place on the screen (a shooter's
    // stain, the target's highlight) is seen through this player's own camera.
    CPlayer* pShown = nullptr;
    // The loop does not stop at a match: if two players hold the same viewport, the one in the
    // higher slot is taken. A view that belongs to no player leaves this null.
    for (CPlayer* pPlayer : m_apPlayers)
        if (pPlayer && pPlayer->GetViewportIndex() == iScreenIndex)
            pShown = pPlayer;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bPaused)
    {
        // During a pause the HUDs keep fading in real time: the player's, then the common HUD
        // (the objectives, the dialogue), once for each player's view.
        if (!pShown)
            return;
        COrvexEngine* pEngine = GetOrvexEngine();
        // Fading needs the unscaled step; the session's frame time stands in only when there is no
        // engine.
        const float fRealDt = pEngine ? pEngine->GetUnscaledTimeStep() : pGlobalData->m_session.m_frameTime;
        pShown->UpdateHud(fRealDt);
        if (CCommonHud* pCommonHud = GetCommonHud())
            pCommonHud->Update(fRealDt);
        return;
    }
    // This happens before the HUDs are told the rendered viewport below, and only the shown player
    // is stepped, while both players' HUDs are told.
    if (pShown)
        pShown->UpdateViewport(iScreenIndex);
    // The players' world-placed HUD marks show only in their own viewport.
    for (CPlayer* pPlayer : m_apPlayers)
        if (pPlayer)
            pPlayer->GetHud()->SetRenderedViewport(iScreenIndex);
}

void CVorennaSceneBasePlayers::BindPlayerEvents(CPlayer* pPlayer)
{
    // The handlers receive the player's index, not the player, and look it up through
    // GetScenePlayer. The scene is the target of all four events, so a player must not outlive it;
    // DeletePlayers sees to that.
    pPlayer->GetPlaneCrashedEvent().Bind(this, &CVorennaSceneBasePlayers::OnPlayerPlaneCrashed);
    pPlayer->GetSuspendEffectsEvent().Bind(this, &CVorennaSceneBasePlayers::SuspendPlayerEffects);
    pPlayer->GetResumeEvent().Bind(this, &CVorennaSceneBasePlayers::ResumePlayer);
    pPlayer->GetSuspendEvent().Bind(this, &CVorennaSceneBasePlayers::SuspendPlayer);
    // The player's scripted fake flak bursts through the mission's bullet factory.
    BindWeaponFire(pPlayer->GetFakeFragWeapon());
}

void CVorennaSceneBasePlayers::CreatePlayer(int32_t iPlayer, int32_t iViewport)
{
    // A filled slot is refused, not replaced, so the existing player, its bindings and its kill
    // effect stay untouched.
    if (!IsPlayerSlot(iPlayer) || m_apPlayers[iPlayer])
    {
        ORVEX_REPORT("CVorennaSceneBasePlayers::CreatePlayer", "Player %d cannot be made (slots are 0 and 1, once)",
                     iPlayer);
        return;
    }
    CPlayer* pPlayer = SceneAllocation::New<CPlayer>("CPlayer", static_cast<IObjectAccess*>(this), iPlayer, iViewport,
                                                      false);
    if (!pPlayer)
    {
        ORVEX_REPORT("CVorennaSceneBasePlayers::CreatePlayer", "No memory for player %d", iPlayer);
        return;
    }
    // The slot is filled before the events are bound and the plane is set, so a call back into the
    // scene by index already finds this player.
    m_apPlayers[iPlayer] = pPlayer;
    pPlayer->GetHudManager()->SetCommonHudManager(GetCommonHudManager());
    // The events go through this scene's virtual operations, so the layers above take part.
    BindPlayerEvents(pPlayer);
    if (iPlayer == 0)
    {
        // A plane put in the slot by SetPlayerPlane wins over the mission's own. If neither
        // exists, SetPlane receives null and the player starts without a plane.
        CBasePlane* pPlane = m_apPlayerPlanes[0] ? m_apPlayerPlanes[0] : GetPlane(kPlayersLayerPlayerPlane);
        pPlayer->SetPlane(pPlane);
        // The wingmen take the first player's commands; the player goes before the master AI.
        if (CMasterAI* pMasterAI = GetMasterAI())
        {
            // This is the outgoing half of the link: the player's orders go to the master AI, and
            // the event bound below carries the accepted ones back. Only the back link needs
            // unbinding in DeletePlayers, as the order event goes with the player.
            pPlayer->GetOrderEvent().Add(pMasterAI, &CMasterAI::OnCockpitOrder);
            // The orders the wingmen take show on the first player's HUD.
            pMasterAI->GetWingmanOrderHudEvent().Bind(pPlayer->GetHudManager(), &CPlayerHudManager::OnWingmanOrder);
        }
        // The first view is a cut, never a blend; with no camera named the view stays.
        if (const char* szCamera = PlayersLayerStartCamera(pPlane))
            pPlayer->GetCameraManager()->SwitchToCamera(szCamera, 0.0f);
    }
    else if (m_apPlayerPlanes[iPlayer])
        pPlayer->SetPlane(m_apPlayerPlanes[iPlayer]);
    // Made after the player because it works on the player's camera manager. A failure is reported
    // but not fatal: the slot stays null and the player plays on without the effect.
    CKillEffect* pKillEffect = new (std::nothrow) CKillEffect(pPlayer->GetCameraManager(), iPlayer);
    if (!pKillEffect)
        ORVEX_REPORT("CVorennaSceneBasePlayers::CreatePlayer", "No memory for the kill effect of player %d", iPlayer);
    m_apKillEffects[iPlayer] = pKillEffect;
    // The mission's goals wait while a kill effect plays.
    if (pKillEffect)
        pKillEffect->SetGoalPause([this](bool bPause) {
            // The goal manager is looked up each time the effect pauses or resumes, not kept from
            // now, so a scene without one is simply skipped.
            if (CGoalManager* pGoals = GetGoalManager())
                pGoals->SetPaused(bPause);
        });
    // Called with null too when the effect could not be made, so the player knows it has none.
    pPlayer->SetKillEffect(pKillEffect);
    if (pKillEffect)
    {
        pKillEffect->SetPostprocessManager(pPlayer->GetPostprocessManager());
        pKillEffect->SetHudManager(pPlayer->GetHudManager());
    }
    // Every kill effect keeps the first player's screen clean while it plays.
    CDirtManager* pFirstDirt = m_apPlayers[0] ? m_apPlayers[0]->GetDirtManager() : nullptr;
    // The loop covers all effects, not just the new one, because the slots can be filled in either
    // order. If player 1 is made first, its effect gets null here and receives the manager when
    // player 0 is created.
    for (CKillEffect* pEffect : m_apKillEffects)
        if (pEffect)
            pEffect->SetDirtManager(pFirstDirt);
}

void CVorennaSceneBasePlayers::AssignPlayerToViewport(int32_t iPlayer, int32_t iViewport, bool bAssign)
{
    if (!IsPlayerSlot(iPlayer))
    {
        ORVEX_REPORT("CVorennaSceneBasePlayers::AssignPlayerToViewport", "Player %d does not exist (players are 0 and 1)",
                     iPlayer);
        return;
    }
    CPlayer* pPlayer = m_apPlayers[iPlayer];
    if (bAssign)
    {
        // A player already there is only moved; a missing one is created on this viewport, with
        // all that CreatePlayer sets up.
        if (pPlayer)
            pPlayer->SetViewportIndex(iViewport);
        else
            CreatePlayer(iPlayer, iViewport);
        // Read again, since CreatePlayer may just have filled the slot, or have failed and left it
        // null.
        pPlayer = m_apPlayers[iPlayer];
        // A viewport outside the map is not recorded, though the player still takes it as its
        // index.
        if (iViewport >= 0 && iViewport < VIEWPORT_SLOTS)
            m_aiViewportMap[iViewport] = iPlayer;
        if (!pPlayer)
            return;
        pPlayer->SetActive(true);
        if (CInteractiveObject* pObject = pPlayer->GetControlledObject())
        {
            // The flag is added after enabling, so it is present whatever flags enabling itself
            // leaves on the object.
            pObject->SetEnabled(true);
            pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
        }
        pPlayer->SetTargetingIndicatorActive(true);
        return;
    }
    if (!pPlayer)
        return;
    // A player that leaves its viewport takes its HUD off the screen; the next viewport given
    // attaches it again.
    if (pPlayer->IsActive())
        pPlayer->GetHud()->RemoveFromViewport();
    // Cleared only after the HUD has left the screen: the active state is what decides above
    // whether there is a HUD to take off, so a second call does not remove it twice.
    pPlayer->SetActive(false);
    if (CInteractiveObject* pObject = pPlayer->GetControlledObject())
        pObject->SetEnabled(false);
    pPlayer->SetTargetingIndicatorActive(false);
    // No HUD keeps marking the players' planes; whoever needs one marks it again.
    for (CPlayer* pEach : m_apPlayers)
        if (pEach)
            pEach->GetHud()->ResetPlayerMarkers();
}

void CVorennaSceneBasePlayers::SuspendPlayerEffects(int iPlayer)
{
    PlayersLayerSetDopplerScale(0.0f);
    // An index outside the slots, or a player without a plane, leaves only the Doppler change
    // above.
    if (CPlaneSoundModel* pSound = PlayersLayerPlaneSound(GetScenePlayer(iPlayer)))
        pSound->SuspendPlayerEffects();
}

void CVorennaSceneBasePlayers::SuspendPlayer(int iPlayer)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->m_session.m_bCinematicMode)
    {
        // During a cinematic nothing is paused; the request is only noted. There is room for one,
        // so a later request replaces the earlier.
        m_iPendingSuspendedPlayer = iPlayer;
        return;
    }
    // -1 means that no request is waiting; carrying out a suspension clears an older one.
    m_iPendingSuspendedPlayer = -1;
    CPlayer* pPlayer = GetScenePlayer(iPlayer);
    // Only the player's own pause depends on the index. The common HUD, goals and dialogue belong
    // to the scene and are paused even when the slot is empty.
    if (pPlayer)
        pPlayer->SetPaused(true);
    if (CCommonHudManager* pHud = GetCommonHudManager())
        pHud->SetPaused(true);
    if (CGoalManager* pGoals = GetGoalManager())
        pGoals->SetPaused(true);
    CVNDialogManager* pDialogs = GetDialogManager();
    if (pDialogs)
        pDialogs->SetPaused(true);
    // Only a one-player game holds its dialogue and its HUD timer (the timer not on the
    // network's host, whose clock the other players follow).
    if ((GetSessionGameType() & GAME_TYPE_SINGLE_SCREEN) != 0)
    {
        // Suspension comes on top of the pause above. PlayersLayerReleaseHold clears both without
        // asking for the game type, so no matching test is needed on the way back.
        if (pDialogs)
            pDialogs->SetSuspended(true);
        if (pPlayer && !PlayersLayerIsNetworkHost())
            pPlayer->GetHudManager()->SetTimerPaused(true);
    }
}

void CVorennaSceneBasePlayers::ResumePlayer(int iPlayer)
{
    CPlayer* pPlayer = GetScenePlayer(iPlayer);
    if (pPlayer)
    {
        pPlayer->SetPaused(false);
        // The host's timer was not stopped by SuspendPlayer, so it is left alone here. Everyone
        // else's is released whatever the game type.
        if (!PlayersLayerIsNetworkHost())
            pPlayer->GetHudManager()->SetTimerPaused(false);
    }
    if (CCommonHudManager* pHud = GetCommonHudManager())
        pHud->SetPaused(false);
    // From here on the release concerns the whole scene and happens even when the slot is empty.
    PlayersLayerReleaseHold(GetGoalManager(), GetDialogManager());
    // Set to 1 outright, not to an earlier value, so resuming ends with the normal shift even if
    // it had not been stopped.
    PlayersLayerSetDopplerScale(1.0f);
    if (CPlaneSoundModel* pSound = PlayersLayerPlaneSound(pPlayer))
        pSound->ResumePlayerEffects();
}

void CVorennaSceneBasePlayers::OnPlayerPlaneCrashed(int iPlayer)
{
    // A crash may come while the player is suspended, so the goals and the dialogue are let go
    // before the failure is announced.
    PlayersLayerReleaseHold(GetGoalManager(), GetDialogManager());
    // Unlike ResumePlayer, this releases the timer on a network host too.
    if (CPlayer* pPlayer = GetScenePlayer(iPlayer))
        pPlayer->GetHudManager()->SetTimerPaused(false);
    if ((GetSessionGameType() & GAME_TYPE_SURVIVAL) == 0)
    {
        // Reached for every game type without the survival flag; the failure takes effect with the
        // delay passed along.
        MissionFailed(PLANE_CRASH_FAILURE, PLANE_CRASH_DELAY);
        return;
    }
    // Survival ends only when no player is in play any more; no player ever leaves play, so
    // a crash never ends a survival match (its script does).
}

int32_t CVorennaSceneBasePlayers::AddPlayer()
{
    // Takes the lowest free slot: with player 0 present the new one becomes player 1. The index is
    // returned, and -1 stands both for no free slot and for no memory.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        if (m_apPlayers[i])
            continue;
        // Viewport -1 matches no drawn view, so Render steps no HUD for this player until
        // AssignPlayerToViewport gives it one.
        CPlayer* pPlayer = SceneAllocation::New<CPlayer>("CPlayer", static_cast<IObjectAccess*>(this), i, -1, true);
        if (!pPlayer)
            return -1;
        m_apPlayers[i] = pPlayer;
        // A player added this way has no HUD link, start camera or kill effect.
        BindPlayerEvents(pPlayer);
        pPlayer->SetActive(true);
        // The same activation steps as in AssignPlayerToViewport, but without an entry in the
        // viewport map.
        if (CInteractiveObject* pObject = pPlayer->GetControlledObject())
        {
            pObject->SetEnabled(true);
            pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
        }
        pPlayer->SetTargetingIndicatorActive(true);
        return i;
    }
    return -1;
}

void CVorennaSceneBasePlayers::SetPlayerPlane(int32_t iPlayer, CBasePlane* pPlane)
{
    // Only stores the plane: a player already made keeps flying its own, and ownership does not
    // change. A bad index is ignored without a report.
    if (IsPlayerSlot(iPlayer))
        m_apPlayerPlanes[iPlayer] = pPlane;
}

CBasePlane* CVorennaSceneBasePlayers::GetPlayerPlane(int32_t iPlayer) const
{
    return IsPlayerSlot(iPlayer) ? m_apPlayerPlanes[iPlayer] : nullptr;
}

void CVorennaSceneBasePlayers::AddPlayerPlane(CBasePlane* pPlane)
{
    if (!pPlane)
        return;
    AddPlane(pPlane, pPlane);
    // From here the scene owns the plane and DeleteExtraPlanes deletes it, so it must be handed
    // over only once and not be deleted by the caller.
    m_vExtraPlanes.push_back(pPlane);
}

CBasePlane* CVorennaSceneBasePlayers::CreatePlayerPlaneFrom(int32_t iPlayer, const CBasePlane* pSource)
{
    if (!pSource || !IsPlayerSlot(iPlayer))
        return nullptr;
    // Starts from a copy of the source's description, so everything not set below, such as its
    // type-specific values, carries over.
    SInteractiveObjectDesc desc(pSource->GetDesc());
    char szName[16];
    // Names count from 1 while slots count from 0: slot 1 gives "Player2". Neither slot's name
    // equals "Player", so looking up the mission's own plane still finds that one.
    std::snprintf(szName, sizeof(szName), "Player%d", static_cast<int>(iPlayer + 1));
    desc.MakeName() = szName;
    // The new plane starts whole: a source with 40 of 100 hit points gives one with 100 of 100.
    desc.m_fHitPoints = desc.m_fMaxHitPoints = pSource->GetDesc().m_fMaxHitPoints;
    // Marked, and marked again whenever it is enabled.
    desc.m_uFlags = desc.m_uSavedFlags = SInteractiveObjectDesc::FLAG_TARGETABLE;
    desc.m_iPlayer = iPlayer + 1;
    CBasePlane* pPlane = SceneAllocation::New<CBasePlane>("CBasePlane", pSource->GetPlaneType());
    if (!pPlane)
        return nullptr;
    // Must be set before PlacePlayerPlane, which finds the plane through its slot. It also makes
    // this the plane that a later CreatePlayer for the slot takes up.
    m_apPlayerPlanes[iPlayer] = pPlane;
    // Placed once its description gave it its top speed, which caps the speed it takes.
    pPlane->SetDescription(desc);
    PlacePlayerPlane(iPlayer);
    // The weapon kinds are gathered first and built together by CreateWeapons after the loop;
    // EWT_NONE is the end mark and is not asked for.
    for (int32_t iKind = EWT_MACHINEGUN; iKind < EWT_NONE; ++iKind)
        if (pSource->HasWeapon(iKind))
            pPlane->AddSecondaryWeapon(iKind);
    pPlane->CreateWeapons();
    pPlane->SetAutoRepair(true);
    IInteractiveObjectsGroup* pRoot = GetGroup(CVNIntObjectGroupTree::ROOT_NAME);
    // The cast fails for a missing root group or one of another kind; the plane then joins no
    // member list, but is still given whatever GetGroup answered.
    if (auto* pGroup = dynamic_cast<CInteractiveObjectsGroup*>(pRoot))
        pGroup->AddPlane(pPlane);
    pPlane->SetGroup(pRoot);
    // Registers the plane and passes it to the scene, which deletes it from now on; the pointer
    // returned at the end is only for use.
    AddPlayerPlane(pPlane);
    // Done once the plane has its description, weapons, group and registration, so its enabled
    // state is applied to the finished plane.
    pPlane->ReapplyEnabled();
    // Reaches only the players that exist now, the plane's own player among them if it is already
    // made.
    for (int32_t p = 0; p < PLAYER_SLOTS; ++p)
        if (CMarkers* pMarkers = m_apPlayers[p] ? m_apPlayers[p]->GetMarkers() : nullptr)
            pMarkers->AddObject(p, pPlane, true);
    const OrvexVector3f& vAt = pPlane->GetPosition();
    OrvexRunLog("player %d's plane %s made from %s at (%.0f, %.0f, %.0f)", static_cast<int>(iPlayer), szName,
                pSource->GetName() ? pSource->GetName()->AsChar() : "?", static_cast<double>(vAt.x),
                static_cast<double>(vAt.y), static_cast<double>(vAt.z));
    return pPlane;
}

void CVorennaSceneBasePlayers::PlacePlayerPlane(int32_t iPlayer)
{
    // Needs both the slot's plane and the mission's "Player"; without either the plane stays where
    // it is.
    CBasePlane* pPlane = GetPlayerPlane(iPlayer);
    const CBasePlane* pLead = GetPlane(kPlayersLayerPlayerPlane);
    if (!pPlane || !pLead)
        return;
    // Level forward, with its ground components made a unit (a zero one stays 0).
    OrvexVector3f vForward = pLead->GetDirection();
    vForward.z = 0.0f;
    const float fGround = std::sqrt(vForward.x * vForward.x + vForward.y * vForward.y);
    // Ground components 3 and 4 have length 5 and become 0.6 and 0.8. A lead pointing straight up
    // or down has length 0; forward and side then stay zero, and the plane lands exactly on the
    // lead's position.
    if (fGround != 0.0f)
    {
        if (vForward.x != 0.0f)
            vForward.x /= fGround;
        if (vForward.y != 0.0f)
            vForward.y /= fGround;
    }
    const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
    // The cross product of forward and up: flying along (1, 0, 0) gives (0, -1, 0). As forward is
    // level, side is level too, and the formation keeps the lead's height.
    const OrvexVector3f vSide(vForward.y * vUp.z - vForward.z * vUp.y, vForward.z * vUp.x - vForward.x * vUp.z,
                              vForward.x * vUp.y - vForward.y * vUp.x);
    OrvexVector3f vMin, vMax;
    float fLength = 0.0f, fWidth = 0.0f;
    // Without bounds the length and width stay 0, so the plane stands only the formation gap
    // behind and not to the side.
    if (pLead->GetShapeBounds(vMin, vMax))
    {
        fLength = vMax.x - vMin.x;
        fWidth = vMax.y - vMin.y;
    }
    // Slot 0 gives 0, slot 1 gives 1, slot 2 would give -1 and slot 3 again 0, so neighbours
    // spread to both sides of the lead.
    const float fSideways = iPlayer % 3 == 0 ? 0.0f : (iPlayer % 2 != 0 ? 1.0f : -1.0f);
    // One lead length per slot plus the gap: with a length of 10, slot 1 stands 10 plus the gap
    // behind, and slot 0 just the gap.
    const float fBehind = fLength * static_cast<float>(iPlayer) + FORMATION_GAP;
    const OrvexVector3f& vLead = pLead->GetPosition();
    pPlane->SetPosition(OrvexVector3f(vLead.x - vForward.x * fBehind - vSide.x * fWidth * fSideways,
                                      vLead.y - vForward.y * fBehind - vSide.y * fWidth * fSideways,
                                      vLead.z - vForward.z * fBehind - vSide.z * fWidth * fSideways));
    pPlane->SetOrientation(pLead->GetOrientation());
    // The new plane cannot be faster than its own limit: a lead at 300 and a limit of 250 give
    // 250.
    const float fSpeed = std::min(pLead->GetPresentSpeed(), pPlane->GetSpeedLimit());
    pPlane->ChangeSpeed(fSpeed);
    // The controls are told the same speed, so that they and the plane start out in agreement.
    if (CPlaneControlManager* pControls = pPlane->GetControlManager())
        pControls->SetSpeed(fSpeed);
}

CPlayer* CVorennaSceneBasePlayers::GetScenePlayer(int32_t iPlayer) const
{
    // The common way from an index to a player: a bad index and an empty slot both answer null, so
    // callers need a single test.
    return IsPlayerSlot(iPlayer) ? m_apPlayers[iPlayer] : nullptr;
}

CKillEffect* CVorennaSceneBasePlayers::GetKillEffect(int32_t iPlayer) const
{
    return IsPlayerSlot(iPlayer) ? m_apKillEffects[iPlayer] : nullptr;
}

int32_t CVorennaSceneBasePlayers::GetViewportPlayer(int32_t iViewport) const
{
    // Outside the map the answer is -1, which GetScenePlayer in turn answers with null, so the two
    // can be chained.
    return (iViewport >= 0 && iViewport < VIEWPORT_SLOTS) ? m_aiViewportMap[iViewport] : -1;
}
