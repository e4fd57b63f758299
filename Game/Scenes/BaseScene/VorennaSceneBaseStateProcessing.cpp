/*
 * Runs a mission's course as a state machine: play, cut-scene, pause menu, waiting success,
 * complete and failed. Input signals and the pause menu's choices become events through SendEvent;
 * the machine calls OnStateEvent, which passes each to the handler of its state, and the handlers
 * move the machine on with GoToState. Suspending comes in two steps: SetGameSuspended acts at once
 * and marks the session paused, and Render later halts the effects and the clock from that mark.
 * The ways out of a mission set a leave code and share ReleaseMissionState. Init makes the machine
 * before the script and the input can send events, and DeInit undoes it.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseStateProcessing.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/Curtains/VNSkipCutsceneCurtain.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/Useful/VNTimer.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/Leaderboards/LeaderboardsInterface.h"
#include "Game/VNManagers/MedalManager/MedalManager.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/PhysicsModule.h"
#include "OrvexEngine/Interface/Engine/ResourceKeeper.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <atomic>

namespace
{
// The function a mission script starts with.
constexpr const char* kStateMissionStartFunction = "OnMissionStart";
// The function the success menu calls to unlock the quick-play maps.
constexpr const char* kStateUnlockArcadeFunction = "UnlockArcade";
// The main menu's start point after a mission.
constexpr int32_t kStateMainMenuAfterMission = 1;
// Quick-play game types upload no leaderboard score.
constexpr int32_t kStateQuickPlayTypes = GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL;

// What a completed mission tells the profile: its objectives and its root group's losses.
class CStateMissionResultSource : public IMissionResultSource
{
public:
    // The three pointers are borrowed and may be null: the answers then are no objective, no
    // losses and no medal. The object lives on the stack of RecordMissionResults, so nobody may
    // keep it after that call.
    CStateMissionResultSource(const CMissionObjectivesManager* pObjectives, const IInteractiveObjectsGroup* pRoot,
                              CMedalManager* pMedals)
        : m_pObjectives(pObjectives), m_pRoot(pRoot), m_pMedals(pMedals)
    {
    }
    int32_t GetPrimaryObjectiveState(int32_t iObjective) const override
    {
        return m_pObjectives ? m_pObjectives->GetPrimaryObjectiveState(iObjective)
                             : CMissionObjectivesManager::OBJECTIVE_NONE;
    }
    int32_t GetSecondaryObjectiveState(int32_t iObjective) const override
    {
        return m_pObjectives ? m_pObjectives->GetSecondaryObjectiveState(iObjective)
                             : CMissionObjectivesManager::OBJECTIVE_NONE;
    }
    bool AreAllSecondaryObjectivesAccomplished() const override
    {
        return m_pObjectives && m_pObjectives->AreAllSecondaryObjectivesAccomplished();
    }
    // Counts the destroyed objects of one side in the root group, leaving out the types listed in
    // the switch. With a destroyed turret, a destroyed waypoint and one destroyed object of an
    // unlisted type on side iTeam the answer is 1.
    int32_t CountDestroyedRootObjects(int32_t iTeam) const override
    {
        int32_t iCount = 0;
        // The group is tested in the loop's condition, so a mission without a root group counts 0.
        for (int i = 0; m_pRoot && i < m_pRoot->GetObjectCount(); ++i)
        {
            const CInteractiveObject* pObject = m_pRoot->GetObject(i);
            if (!pObject || !pObject->IsDestroyed() || pObject->GetDesc().m_eConflictSide != iTeam)
                continue;
            switch (pObject->GetDesc().m_eObjectType)
            {
            // These types never count as losses, even when destroyed; a new object type counts
            // unless it is added here.
            case EOT_WAYPOINT:
            case EOT_TURRET:
            case EOT_PARATROOPER:
            case EOT_LANDINGPLACE:
            case EOT_RACEPOINT:
            case EOT_FRAGOBJECT:
                break;
            default:
                ++iCount;
                break;
            }
        }
        return iCount;
    }
    // Without a medal manager nothing is judged, and IsMedalAchieved then answers false for any
    // medal.
    void EvaluateMedals() override
    {
        if (m_pMedals)
            m_pMedals->EvaluateAll();
    }
    bool IsMedalAchieved(int32_t iMedal) const override { return m_pMedals && m_pMedals->IsAchievedById(iMedal); }

private:
    const CMissionObjectivesManager* m_pObjectives;
    const IInteractiveObjectsGroup* m_pRoot;
    CMedalManager* m_pMedals;
};

// The names are for the run log only. NO_STATE, which GetMissionState gives without a machine,
// comes out as "none".
const char* StateName(int32_t iState)
{
    switch (iState)
    {
    case CVorennaSceneBaseStateProcessing::STATE_PAUSE_MENU:
        return "pause menu";
    case CVorennaSceneBaseStateProcessing::STATE_CINEMATIC:
        return "cinematic";
    case CVorennaSceneBaseStateProcessing::STATE_PLAY:
        return "play";
    case CVorennaSceneBaseStateProcessing::STATE_SUCCESS_PENDING:
        return "success pending";
    case CVorennaSceneBaseStateProcessing::STATE_MISSION_COMPLETE:
        return "mission complete";
    case CVorennaSceneBaseStateProcessing::STATE_MISSION_FAILED:
        return "mission failed";
    default:
        return "none";
    }
}

// What the run log says of the mission's start function after its call.
const char* StateScriptCallText(EScriptCallOutcome eOutcome)
{
    // The default case also serves SCRIPT_CALL_NO_SCRIPT, which StartScript passes when there is
    // no script manager to ask.
    switch (eOutcome)
    {
    case SCRIPT_CALL_DONE:
        return "called";
    case SCRIPT_CALL_NO_FUNCTION:
        return "not called (the mission has no script function of that name)";
    case SCRIPT_CALL_FAILED:
        return "called and failed (see the bad-input line); the mission goes on";
    case SCRIPT_CALL_OVER_BUDGET:
        return "called and stopped over its budget (see the bad-input line); the mission goes on";
    default:
        return "not called (the mission has no script)";
    }
}

// Points into the global data object itself, so the caller must not delete it. Null without global
// data, which the callers test for.
SGameSession* StateSession()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_session : nullptr;
}

// Without a session the game counts as running.
bool StateSessionPaused()
{
    const SGameSession* pSession = StateSession();
    return pSession && pSession->m_bPaused;
}

CProfileData* StateProfiles()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData() : nullptr;
}

COrvexSceneManager* StateSceneManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSceneManager() : nullptr;
}

// The frame-rate meter, only when it has been made (the mission does not make it).
COverlayFpsMeter* StateFpsMeter() { return COverlayFpsMeter::IsCreated() ? COverlayFpsMeter::GetInstance() : nullptr; }

// A cut-scene is running in a mission of this process.
std::atomic<bool> s_bStateCinematicActive{false};
} // namespace

// The flag belongs to the process and not to a scene, and is atomic, so it can be read without
// holding a scene. It is set on entering STATE_CINEMATIC and cleared on leaving it, so it reads
// false while the pause menu lies over a cut-scene.
bool CVorennaSceneBaseStateProcessing::IsCinematicActive() { return s_bStateCinematicActive.load(); }

CVorennaSceneBaseStateProcessing::~CVorennaSceneBaseStateProcessing()
{
    // DeInit deleted it; a scene destroyed without its DeInit lets it go here.
    delete m_pStateMachine;
}

// NO_STATE before Init has made the machine and after DeInit has deleted it.
int32_t CVorennaSceneBaseStateProcessing::GetMissionState() const
{
    return m_pStateMachine ? m_pStateMachine->GetCurrentState() : CStateMachine::NO_STATE;
}

// Without a machine the event is dropped, so callers such as the input and the menu need no test
// of their own.
void CVorennaSceneBaseStateProcessing::SendEvent(int32_t iEvent)
{
    if (m_pStateMachine)
        m_pStateMachine->SendEvent(iEvent, 0.0f);
}

void CVorennaSceneBaseStateProcessing::Init()
{
    SceneAllocation::Trace("CVorennaSceneBaseStateProcessing::Init");
    // Registered before the layer below starts, so it is in place even when the start stops
    // further down; DeInit removes it without asking how far Init came.
    if (CProfileData* pProfiles = StateProfiles())
        CVNLuaInterface::GetInstance()->AddUnlocksListener(pProfiles);
    CVorennaSceneBaseGameMenu::Init();
    // A start stopped by a layer below leaves the machine null: no script runs, no signal is
    // bound, and DeInit skips what depends on the machine.
    if (IsStartStopped())
        return;
    m_pStateMachine = SceneAllocation::New<CVNStateMachine>("CVNStateMachine");
    if (!m_pStateMachine)
    {
        StopStart("the mission's state machine");
        return;
    }
    // The handler is bound before the first GoToState, so that the play state's ENTER event finds
    // it.
    m_pStateMachine->GetHandler().Bind(this, &CVorennaSceneBaseStateProcessing::OnStateEvent);
    m_pStateMachine->SetStatesCount(STATES_COUNT);
    if (m_pGameMenu)
        m_pGameMenu->GetLeaveEvent().Add(this, &CVorennaSceneBaseStateProcessing::OnPauseMenuLeave);
    // The play state comes before the script, because EVENT_ENTER_CINEMATIC is handled only there:
    // a mission that opens with a cut-scene needs the machine in STATE_PLAY when its start
    // function runs.
    m_pStateMachine->GoToState(STATE_PLAY);
    StartScript();
    if (IMissionSoundManager* pSound = GetMissionSoundManager())
        pSound->SetGameSoundsMuted(false);
    OrvexRunLog("mission %s: game sounds on", GetName());
    // Comes after StartScript, which has by then reset or restored the players' statistics.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->StartTrophies();
    m_iPausingPlayer = 0;
    // This is the curtain a skipped cut-scene runs behind. When memory runs out the manager keeps
    // the curtain it had, and the mission starts all the same.
    if (COrvexSceneManager* pScenes = StateSceneManager())
        if (COverlayCurtain* pCurtain = new (std::nothrow) CVNSkipCutsceneCurtain())
            pScenes->SetCurtain(pCurtain);
    if (COverlayFpsMeter* pMeter = StateFpsMeter())
        pMeter->ResetStatistics();
    if (CProfileData* pProfiles = StateProfiles())
    {
        // The flag remembers that the listener was added, so DeInit removes it only then; an Init
        // that stopped early never came here.
        pProfiles->GetProfileResetAFunctors().Add(this, &CVorennaSceneBaseStateProcessing::OnProfileReset);
        m_bProfileResetBound = true;
    }
    // Bound last, so that no button press reaches a mission that is only half made.
    BindSignals(true);
}

// Starts the mission's script at the checkpoint function the Lua memory holds, or at
// OnMissionStart when it holds none. The same choice decides the statistics: a checkpoint start
// restores them, a fresh start resets them. This comes before the script runs, so what the script
// scores is not wiped.
void CVorennaSceneBaseStateProcessing::StartScript()
{
    CLuaMemoryManager& memory = CLuaMemoryManager::GetInstance();
    CProfileData* pProfiles = StateProfiles();
    const char* szCheckpoint = memory.GetCheckpointFunction();
    // Kept as a copy, so the log line at the end does not depend on the pointer the memory manager
    // gave out.
    const std::string sFunction = szCheckpoint ? szCheckpoint : kStateMissionStartFunction;
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        // Only slots with a player are touched; the statistics of an empty slot stay as they are.
        CStatistics* pStatistics = (GetScenePlayer(i) && pProfiles) ? pProfiles->GetStatistics(i) : nullptr;
        if (!pStatistics)
            continue;
        // A fresh start leaves nothing of the missions before: the flags the medals and
        // achievements judge and the count of checkpoint restarts start again.
        if (szCheckpoint)
            pStatistics->RestoreCheckpoint();
        else
            pStatistics->Reset();
    }
    COrvexEngine* pEngine = GetOrvexEngine();
    CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr;
    // The mission's own thread: it may wait (GAME_WaitSeconds) and go on in later frames.
    if (pScripts)
        pScripts->ExecuteFunctionAsThread(sFunction.c_str());
    // A fresh start enters the start function as the checkpoint, so that a restart from a
    // checkpoint has a function to begin with even when the mission has named none yet.
    if (!szCheckpoint)
        memory.SetCheckpoint(kStateMissionStartFunction);
    OrvexRunLog("mission %s: state %s, %s %s", GetName(), StateName(GetMissionState()), sFunction.c_str(),
                StateScriptCallText(pScripts ? pScripts->GetLastCallOutcome() : SCRIPT_CALL_NO_SCRIPT));
}

// Undoes Init while the things it was bound to are still there: the leave is logged while the
// machine can tell its state, the signals are unbound before the machine goes, and the menu's
// listener is removed before the layer below runs its own DeInit.
void CVorennaSceneBaseStateProcessing::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseStateProcessing::DeInit");
    if (m_pStateMachine)
        LogLeave();
    // A mission left from a menu usually goes with the clock stopped at a step of 0, and one left
    // during a skip with the skip's step in use. Without this the next scene would inherit either.
    UnfreezeTime();
    if (CProfileData* pProfiles = StateProfiles())
    {
        if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
            pScripts->RemoveUnlocksListener(pProfiles);
        if (m_bProfileResetBound)
            pProfiles->GetProfileResetAFunctors().Remove(this, &CVorennaSceneBaseStateProcessing::OnProfileReset);
    }
    m_bProfileResetBound = false;
    BindSignals(false);
    if (m_pStateMachine)
    {
        // A mission that goes in its cinematic state leaves no cut-scene running behind it.
        if (m_pStateMachine->GetCurrentState() == STATE_CINEMATIC)
            s_bStateCinematicActive.store(false);
        // Unbound before the deletion, so no state event can reach the scene any more. The
        // cinematic state's LEAVE does not run here for the same reason, which is why its flag is
        // cleared by hand above.
        m_pStateMachine->GetHandler().Unbind();
        delete m_pStateMachine;
        m_pStateMachine = nullptr;
    }
    if (m_pGameMenu)
        m_pGameMenu->GetLeaveEvent().Remove(this, &CVorennaSceneBaseStateProcessing::OnPauseMenuLeave);
    CVorennaSceneBaseGameMenu::DeInit();
}

void CVorennaSceneBaseStateProcessing::LogOutcome(bool bSuccess)
{
    // The first player's figures stand for the mission's.
    const CPlayer* pPlayer = GetScenePlayer(0);
    const CStatistics* pStatistics = pPlayer ? pPlayer->GetStatistics() : nullptr;
    if (!pStatistics)
    {
        OrvexRunLog("mission %s: ended with %s (no player statistics)", GetName(), bSuccess ? "success" : "failure");
        return;
    }
    OrvexRunLog("mission %s: ended with %s (score %d, %d kills, %d hits)", GetName(), bSuccess ? "success" : "failure",
                static_cast<int>(pStatistics->m_Current.m_iScore), static_cast<int>(pStatistics->m_Current.m_iCountedKills),
                static_cast<int>(pStatistics->GetHitCount()));
}

void CVorennaSceneBaseStateProcessing::LogLeave()
{
    // The menu handlers store the state they were left from; a negative value means that none did,
    // and the machine's present state is used. Quitting from the pause menu thus logs "pause menu"
    // with the code LEAVE_QUIT.
    const int32_t iState = m_iLeftInState >= 0 ? m_iLeftInState : GetMissionState();
    OrvexRunLog("mission %s: left in state %s with leave code %d", GetName(), StateName(iState),
                static_cast<int>(m_iLeaveCode));
}

// Gives the scene both players' menu signals, or takes them back. The first SIGNALS_BOUND go to
// OnInputSignal, those from FIRST_GAME_SIGNAL on to the base scene's OnGameSignal.
void CVorennaSceneBaseStateProcessing::BindSignals(bool bBind)
{
    if (!CInputAdapter::IsCreated())
        return;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    // Asking for what is already so does nothing, so DeInit may call this after an Init that never
    // came to bind.
    if (!pInput || bBind == m_bSignalsBound)
        return;
    for (int32_t iPlayer = 0; iPlayer < PLAYER_SLOTS; ++iPlayer)
    {
        CInputAdapter::CPlayerInputAdapter& player = pInput->GetPlayer(iPlayer);
        for (int32_t iSignal = 0; iSignal < SIGNALS_BOUND; ++iSignal)
        {
            // Unbinding names the scene as the expected listener, so a signal somebody else has
            // taken in the meantime stays with them.
            if (bBind)
                player.m_aMenuSignals[iSignal].Bind(this, &CVorennaSceneBaseStateProcessing::OnInputSignal);
            else
                player.m_aMenuSignals[iSignal].UnbindIfBoundTo(this);
        }
        // The rest (signal 14 excepted) are taken from whoever listened, to no effect.
        CVorennaSceneBase* pBase = this;
        for (int32_t iSignal = FIRST_GAME_SIGNAL; iSignal < CInputAdapter::MENU_SIGNALS; ++iSignal)
        {
            // Bound through the base pointer and unbound by that same pointer; the two must match
            // for the unbinding to find its listener.
            if (bBind)
                player.m_aMenuSignals[iSignal].Bind(pBase, &CVorennaSceneBase::OnGameSignal);
            else
                player.m_aMenuSignals[iSignal].UnbindIfBoundTo(pBase);
        }
    }
    m_bSignalsBound = bBind;
}

// The machine is updated after the layers below have made their step, so a state's UPDATE sees
// this frame's results, for example the dialogue queue STATE_SUCCESS_PENDING waits on. The storage
// indicator goes on in whatever state the mission is.
void CVorennaSceneBaseStateProcessing::OnNextFrame(float fDt)
{
    CVorennaSceneBaseGameMenu::OnNextFrame(fDt);
    if (m_pStateMachine)
        m_pStateMachine->Update(fDt);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->UpdateStorageIndicator(fDt);
}

// Carries out the freeze that SetGameSuspended only announces. On the first call after a menu
// opened the effects still run and m_bMenuEntered is cleared; the next call finds the session
// paused with the effects running, halts them and stops the clock. When the session is no longer
// paused, the following call undoes both.
void CVorennaSceneBaseStateProcessing::Render(int32_t iScreenIndex)
{
    CVorennaSceneBaseGameMenu::Render(iScreenIndex);
    if (m_bMenuEntered)
    {
        // One more frame with running effects before the freeze.
        HaltEffects(false);
        m_bMenuEntered = false;
        return;
    }
    const bool bPaused = StateSessionPaused();
    // m_bEffectsHalted also stands for "the freeze has been done", so each branch acts once per
    // change and not on every call.
    if (!m_bEffectsHalted && bPaused)
    {
        HaltEffects(true);
        SetPaused(true);
    }
    else if (m_bEffectsHalted && !bPaused)
    {
        HaltEffects(false);
        UnfreezeTime();
    }
}

// The flag is set even without a particle cache, because Render takes it as the sign that the
// freeze is in force and would otherwise freeze again on each call.
void CVorennaSceneBaseStateProcessing::HaltEffects(bool bHalted)
{
    m_bEffectsHalted = bHalted;
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
        pParticles->SetAllEffectsHalted(bHalted);
}

// Gives the engine its own clock back, whoever took it: a menu's freeze or a cut-scene's skip.
// When no step was saved it leaves the step's value alone and just stops using it, so it may be
// called without a freeze before it.
void CVorennaSceneBaseStateProcessing::UnfreezeTime()
{
    if (COrvexEngine* pEngine = GetOrvexEngine())
    {
        if (m_fSavedFixedTimeStep >= 0.0f)
            pEngine->SetFixedTimeStep(m_fSavedFixedTimeStep);
        pEngine->SetUseFixedTimeStep(false);
    }
    // -1 says that no step is saved. It is set even without an engine, so that no old value is
    // restored later.
    m_fSavedFixedTimeStep = -1.0f;
    CPhysicsModule::SetPaused(false);
}

// Stops or restarts time by means of the engine's fixed step. A step of 0.02 s, say, is saved and
// replaced by 0 on pausing; resuming puts 0.02 back and sets the saved value to -1.
void CVorennaSceneBaseStateProcessing::SetPaused(bool bPaused)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
    {
        if (bPaused && m_fSavedFixedTimeStep < 0.0f)
        {
            m_fSavedFixedTimeStep = pEngine->GetFixedTimeStep();
            pEngine->SetFixedTimeStep(0.0f);
        }
        else
        {
            if (m_fSavedFixedTimeStep >= 0.0f)
                pEngine->SetFixedTimeStep(m_fSavedFixedTimeStep);
            m_fSavedFixedTimeStep = -1.0f;
        }
        // With a fixed step of 0 in use, frames go on being drawn for the menu while the game's
        // time stands still.
        pEngine->SetUseFixedTimeStep(bPaused);
    }
    CPhysicsModule::SetPaused(bPaused);
}

// The part of a suspension that takes effect at once: the players, their input, the sounds and the
// session's mark. The clock and the particle effects are not touched here; Render follows the
// mark.
void CVorennaSceneBaseStateProcessing::SetGameSuspended(bool bSuspended)
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        CPlayer* pPlayer = GetScenePlayer(i);
        if (!pPlayer)
            continue;
        pPlayer->SetPauseEffect(bSuspended);
        pPlayer->GetHudManager()->SetTimerPaused(bSuspended);
        CBasePlane* pPlane = pPlayer->GetPlane();
        // A player may have no plane, or a plane no controller manager; then there is no input to
        // lock.
        if (CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr)
            pControllers->SetInputLocked(bSuspended);
        // Resuming starts no vibration again; what was running is lost.
        if (bSuspended)
            pPlayer->StopVibration();
    }
    if (SGameSession* pSession = StateSession())
        pSession->m_bPaused = bSuspended;
    if (IMissionSoundManager* pSound = GetMissionSoundManager())
        pSound->SetGameSoundsMuted(bSuspended);
    // The scene's timer runs opposite to play: it is started by a suspension or a cut-scene and
    // stopped on the way back to play. It therefore measures the time spent outside play.
    if (CVNTimer* pTimer = GetSceneTimer())
    {
        if (bSuspended)
            pTimer->Start();
        else
            pTimer->Stop();
    }
}

// Shared by the pause menu and the two end menus. Only the pause menu's LEAVE takes the views
// back, since the end menus' events lead out of the mission and not back to play.
void CVorennaSceneBaseStateProcessing::ShowPlayersPauseViews()
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->GetHudManager()->OnPauseMenu(true, PAUSE_VIEW_FADE_TIME);
}

void CVorennaSceneBaseStateProcessing::SetSkipHintVisible(bool bVisible)
{
    if (CCutscenesComponent* pHint = GetCommonHud() ? GetCommonHud()->GetCutscenes() : nullptr)
        pHint->SetSkipHintVisible(bVisible);
}

void CVorennaSceneBaseStateProcessing::SetPlayersPaused(bool bPaused)
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->SetPaused(bPaused);
}

// Set on entering the cut-scene and taken back on leaving it, so a pause in the middle lifts it
// and the return sets it again.
void CVorennaSceneBaseStateProcessing::SetControlledObjectsImmortal(bool bImmortal)
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            if (CInteractiveObject* pObject = pPlayer->GetControlledObject())
                pObject->SetImmortal(bImmortal);
}

// A press that drives the mission is used up here by returning. Presses that break out of the
// switch, and all releases that get past the player test, go on to the game menu.
void CVorennaSceneBaseStateProcessing::OnInputSignal(const CInputAdapter::SSignalEvent& event)
{
    const SGameSession* pSession = StateSession();
    const int32_t iGameType = pSession ? pSession->m_gameType : 0;
    const int32_t iPlayer = event.m_iPlayerIndex;
    // On a single screen the second player's signals are dropped altogether, the menu's included.
    // Without a session the game type is 0 and nothing is dropped.
    if ((iGameType & GAME_TYPE_SINGLE_SCREEN) != 0 && iPlayer == 1)
        return;
    const bool bPressed = event.m_iState == CInputAdapter::SIGNAL_PRESSED;
    const int32_t iState = GetMissionState();
    if (bPressed)
    {
        switch (event.m_iId)
        {
        // Sent whatever the state, and each state decides: play and cut-scene open the pause menu,
        // the pause menu goes back to the state before it, the other states ignore it.
        case SIGNAL_PAUSE:
            m_iPausingPlayer = iPlayer;
            SendEvent(EVENT_PAUSE);
            return;
        // In play the player's own skip request is tried first, and the signal goes to the menu
        // when that declines it. In a cut-scene it becomes the skip event, and in the menu states
        // it is an ordinary menu signal.
        case SIGNAL_SKIP:
            if (iState == STATE_PLAY)
            {
                CPlayer* pPlayer = GetScenePlayer(iPlayer);
                if (pPlayer && pPlayer->HandleSkipRequest())
                    return;
                break;
            }
            if (iState == STATE_CINEMATIC)
            {
                SendEvent(EVENT_SKIP_CUTSCENE);
                return;
            }
            break;
        // Used up in any state, so the menu never sees this press, even when no camera changes.
        case SIGNAL_CYCLE_CAMERA:
            if (iState == STATE_PLAY)
                if (CPlayer* pPlayer = GetPlayer(iPlayer))
                    pPlayer->CycleCameraView();
            return;
        // Pauses only for a player whose profile is set to the keyboard, with or without the
        // mouse. Unlike SIGNAL_PAUSE it can't close the pause menu: with the game paused it goes
        // on to the menu instead.
        case SIGNAL_KEYBOARD_PAUSE:
        {
            CProfileData* pProfiles = StateProfiles();
            const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
            const int32_t iMode = pProfile ? static_cast<int32_t>(pProfile->GetControllerType()) : -1;
            const bool bKeyboard =
                iMode == CControllerManager::EMCT_KEYBOARD || iMode == CControllerManager::EMCT_KEYBOARD_MOUSE;
            if (bKeyboard && iState != STATE_PAUSE_MENU && !StateSessionPaused())
            {
                m_iPausingPlayer = iPlayer;
                SendEvent(EVENT_PAUSE);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    // The second argument is true for a release, the reverse of bPressed.
    if (m_pGameMenu)
        m_pGameMenu->OnSceneSignal(event.m_iId, !bPressed, iPlayer);
}

void CVorennaSceneBaseStateProcessing::OnPauseMenuLeave(CGameMenuFlash::EPauseMenuLeaveOptions eOption)
{
    switch (eOption)
    {
    case CGameMenuFlash::LEAVE_RESUME:
        // Resuming is the same event as pausing: in STATE_PAUSE_MENU it leads back to the state
        // before.
        SendEvent(EVENT_PAUSE);
        break;
    case CGameMenuFlash::LEAVE_RESTART:
        SendEvent(EVENT_RESTART);
        break;
    case CGameMenuFlash::LEAVE_QUIT:
        SendEvent(EVENT_QUIT);
        break;
    case CGameMenuFlash::LEAVE_NEXT_MISSION:
        // Only STATE_MISSION_COMPLETE handles this event. The checkpoint restart in turn is
        // handled only by the pause menu and the failed state.
        SendEvent(EVENT_NEXT_MISSION);
        break;
    case CGameMenuFlash::LEAVE_RESTART_FROM_CHECKPOINT:
        SendEvent(EVENT_RESTART_FROM_CHECKPOINT);
        break;
    default:
        break;
    }
}

void CVorennaSceneBaseStateProcessing::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    if (!pInfo)
        return;
    switch (pInfo->m_iState)
    {
    case STATE_PLAY:
        OnPlayStateEvent(pInfo->m_iEvent);
        break;
    case STATE_CINEMATIC:
        OnCinematicStateEvent(pInfo->m_iEvent);
        break;
    case STATE_PAUSE_MENU:
        OnPauseMenuStateEvent(pInfo->m_iEvent);
        break;
    case STATE_SUCCESS_PENDING:
        // The success waits until the queued dialogue is through, looking again at each update. No
        // other event is handled here, so the pause button has no effect meanwhile.
        if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_UPDATE && IsDialogueQueueEmpty() && m_pStateMachine)
            m_pStateMachine->GoToState(STATE_MISSION_COMPLETE);
        break;
    case STATE_MISSION_COMPLETE:
        OnMissionCompleteStateEvent(pInfo->m_iEvent, pInfo->m_fDt);
        break;
    case STATE_MISSION_FAILED:
        OnMissionFailedStateEvent(pInfo->m_iEvent);
        break;
    default:
        break;
    }
}

void CVorennaSceneBaseStateProcessing::OnPlayStateEvent(int32_t iEvent)
{
    switch (iEvent)
    {
    case CStateMachine::STATE_EVENT_ENTER:
        if (CVNTimer* pTimer = GetSceneTimer())
            pTimer->Stop();
        break;
    case EVENT_PAUSE:
        // A session that is paused already opens no menu over it.
        if (!StateSessionPaused() && m_pStateMachine)
            m_pStateMachine->GoToState(STATE_PAUSE_MENU);
        break;
    case EVENT_ENTER_CINEMATIC:
        OrvexRunLog("mission %s: cut-scene starts", GetName());
        // The session's mode, the common HUD and the players' pause are switched here and in
        // EVENT_LEAVE_CINEMATIC rather than in the state's ENTER and LEAVE. A pause during a
        // cut-scene leaves and enters that state again, while these must last for the whole
        // cut-scene.
        if (m_pStateMachine)
            m_pStateMachine->GoToState(STATE_CINEMATIC);
        if (SGameSession* pSession = StateSession())
            pSession->m_bCinematicMode = true;
        if (CCommonHudManager* pHud = GetCommonHudManager())
            pHud->SetCutsceneMode(true);
        SetPlayersPaused(true);
        if (IMissionSoundManager* pSound = GetMissionSoundManager())
        {
            pSound->SetGameSoundsMuted(false);
            pSound->MuteRandomVoices(true);
            pSound->StopPlaneSounds(true);
        }
        break;
    // Runs whether play gives way to a menu or to a cut-scene, so no rumble effect outlasts it.
    case CStateMachine::STATE_EVENT_LEAVE:
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (CPlayer* pPlayer = GetScenePlayer(i))
                pPlayer->DeleteRumbleEffects();
        break;
    default:
        break;
    }
}

void CVorennaSceneBaseStateProcessing::OnCinematicStateEvent(int32_t iEvent)
{
    COrvexSceneManager* pScenes = StateSceneManager();
    switch (iEvent)
    {
    case CStateMachine::STATE_EVENT_ENTER:
        if (CVNTimer* pTimer = GetSceneTimer())
            pTimer->Start();
        SetControlledObjectsImmortal(true);
        s_bStateCinematicActive.store(true);
        m_bSkipping = false;
        break;
    // Runs at the cut-scene's end and also when the pause menu opens over it. It takes back
    // whatever a skip may have set (curtain, physics, fixed step, silenced voices) without asking
    // whether there was one.
    case CStateMachine::STATE_EVENT_LEAVE:
        SetControlledObjectsImmortal(false);
        if (m_bSkipPromptShown)
            SetSkipHintVisible(false);
        m_bSkipPromptShown = false;
        if (pScenes)
            pScenes->m_bCurtainRequested = false;
        PhysXSetSimulationPaused(false);
        if (pScenes)
        {
            const COverlayCurtain* pCurtain = pScenes->GetCurrentCurtain();
            if (pCurtain && pCurtain->GetState() != COverlayCurtain::CURTAIN_HIDDEN)
                pScenes->ShowCurtain(false);
        }
        // The skip's fixed step ends here only when no freeze holds a saved step; with one saved,
        // UnfreezeTime or SetPaused gives the clock back.
        if (COrvexEngine* pEngine = GetOrvexEngine())
            if (m_bSkipping && m_fSavedFixedTimeStep < 0.0f)
                pEngine->SetUseFixedTimeStep(false);
        if (CVNDialogManager* pDialogs = GetDialogManager())
            pDialogs->SetVoiceSuppressed(false);
        if (IMissionSoundManager* pSound = GetMissionSoundManager())
        {
            pSound->SetGameSoundsMuted(false);
            pSound->MuteRandomVoices(false);
        }
        s_bStateCinematicActive.store(false);
        m_bSkipping = false;
        break;
    case EVENT_LEAVE_CINEMATIC:
        // Logged before the state changes, because the LEAVE event resets m_bSkipping.
        OrvexRunLog("mission %s: cut-scene ends%s", GetName(), m_bSkipping ? " (skipped)" : "");
        if (m_pStateMachine)
            m_pStateMachine->GoToState(STATE_PLAY);
        if (SGameSession* pSession = StateSession())
            pSession->m_bCinematicMode = false;
        if (CCommonHudManager* pHud = GetCommonHudManager())
            pHud->SetCutsceneMode(false);
        SetPlayersPaused(false);
        // A suspension asked for during the cut-scene was only remembered. It is replayed after
        // the cinematic mode is off and the players run again; earlier it would just be remembered
        // once more or be undone by SetPlayersPaused.
        if (m_iPendingSuspendedPlayer >= 0)
            SuspendPlayer(m_iPendingSuspendedPlayer);
        break;
    case EVENT_SKIP_CUTSCENE:
        // Skipping takes two presses: the first shows the hint, the second skips. The hint appears
        // only while the curtain is fully hidden, so a press during a running skip, with the
        // curtain up, does nothing. Without a curtain there is no hint and hence no skip.
        if (!m_bSkipPromptShown)
        {
            const COverlayCurtain* pCurtain = pScenes ? pScenes->GetCurrentCurtain() : nullptr;
            if (pCurtain && pCurtain->GetState() == COverlayCurtain::CURTAIN_HIDDEN)
            {
                SetSkipHintVisible(true);
                m_bSkipPromptShown = true;
            }
            break;
        }
        // The cut-scene is not cut off but run on, SKIP_FIXED_TIME_STEP seconds to a frame, until
        // its own end sends EVENT_LEAVE_CINEMATIC. What its script does along the way therefore
        // still happens.
        if (COrvexEngine* pEngine = GetOrvexEngine())
        {
            pEngine->SetFixedTimeStep(SKIP_FIXED_TIME_STEP);
            pEngine->SetUseFixedTimeStep(true);
        }
        if (pScenes)
        {
            pScenes->m_bCurtainRequested = true;
            pScenes->ShowCurtain(true);
        }
        // Physics stands still while the frames take the skip's steps; the state's LEAVE sets it
        // going again.
        PhysXSetSimulationPaused(true);
        SetSkipHintVisible(false);
        if (CVNDialogManager* pDialogs = GetDialogManager())
            pDialogs->SetVoiceSuppressed(true);
        m_bSkipPromptShown = false;
        OrvexRunLog("mission %s: cut-scene skipped: it runs on behind the curtain at %.1f s a frame", GetName(),
                    static_cast<double>(SKIP_FIXED_TIME_STEP));
        if (IMissionSoundManager* pSound = GetMissionSoundManager())
            pSound->SetGameSoundsMuted(true);
        m_bSkipping = true;
        break;
    case EVENT_PAUSE:
        // No pause during a skip: going to the pause menu would run this state's LEAVE, which ends
        // the skip and drops the curtain halfway.
        if (!StateSessionPaused() && !m_bSkipping && m_pStateMachine)
            m_pStateMachine->GoToState(STATE_PAUSE_MENU);
        break;
    default:
        break;
    }
}

void CVorennaSceneBaseStateProcessing::OnPauseMenuStateEvent(int32_t iEvent)
{
    switch (iEvent)
    {
    case CStateMachine::STATE_EVENT_ENTER:
        // Marks the session paused at once; the clock stops only when Render has seen the mark.
        SetGameSuspended(true);
        if (COverlayFpsMeter* pMeter = StateFpsMeter())
            pMeter->SetPaused(true);
        if (CCommonHudManager* pHud = GetCommonHudManager())
            pHud->OnPauseMenu(true);
        ShowPlayersPauseViews();
        if (m_pGameMenu)
            m_pGameMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, m_iPausingPlayer);
        if (IMissionSoundManager* pSound = GetMissionSoundManager())
        {
            pSound->SetVoiceChannelsState(1);
            pSound->SetGameSoundsPaused(true);
        }
        // Lets Render pass one call with the effects running before it freezes them.
        m_bMenuEntered = true;
        break;
    case CStateMachine::STATE_EVENT_LEAVE:
        SetGameSuspended(false);
        if (COverlayFpsMeter* pMeter = StateFpsMeter())
            pMeter->SetPaused(false);
        if (m_pGameMenu)
            m_pGameMenu->HideMenu();
        if (CCommonHudManager* pHud = GetCommonHudManager())
            pHud->OnPauseMenu(false);
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (CPlayer* pPlayer = GetScenePlayer(i))
                pPlayer->GetHudManager()->OnPauseMenu(false, PAUSE_VIEW_FADE_TIME);
        if (IMissionSoundManager* pSound = GetMissionSoundManager())
        {
            pSound->SetVoiceChannelsState(0);
            pSound->SetGameSoundsPaused(false);
        }
        break;
    case EVENT_PAUSE:
        // Goes back to where the pause came from: to play, or into the cut-scene, whose ENTER then
        // makes the players' objects immortal again.
        if (m_pStateMachine)
            m_pStateMachine->GoToState(m_pStateMachine->GetPreviousState());
        break;
    case EVENT_QUIT:
        // Noted before leaving, for the line LogLeave writes in DeInit.
        m_iLeftInState = STATE_PAUSE_MENU;
        QuitMission();
        break;
    case EVENT_RESTART:
        m_iLeftInState = STATE_PAUSE_MENU;
        RestartMission();
        break;
    case EVENT_RESTART_FROM_CHECKPOINT:
        m_iLeftInState = STATE_PAUSE_MENU;
        RestartFromCheckpoint();
        break;
    default:
        break;
    }
}

void CVorennaSceneBaseStateProcessing::OnMissionCompleteStateEvent(int32_t iEvent, float /*fDt*/)
{
    switch (iEvent)
    {
    case CStateMachine::STATE_EVENT_ENTER:
    {
        SetGameSuspended(true);
        // Comes before RecordMissionResults, which reads the objectives' states: those still open
        // must count as completed by then.
        if (CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager())
            pObjectives->CompleteOpenObjectives();
        COrvexEngine* pEngine = GetOrvexEngine();
        // Runs before RecordMissionResults, whose save request comes last, so what the script
        // unlocks in the profile comes ahead of that request.
        if (CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
            pScripts->ExecuteFunction(kStateUnlockArcadeFunction, "");
        LogOutcome(true);
        // The debrief shows the results recorded: the medals judged go into the profiles first.
        RecordMissionResults();
        // The success menu is chosen by the game type's own number, unlike the pause and failure
        // menus, which have constants of their own.
        if (m_pGameMenu)
            m_pGameMenu->ShowMenu(GetGameType(), 0);
        ShowPlayersPauseViews();
        m_bMenuEntered = true;
        break;
    }
    case EVENT_QUIT:
        m_iLeftInState = STATE_MISSION_COMPLETE;
        QuitMission();
        break;
    case EVENT_RESTART:
        m_iLeftInState = STATE_MISSION_COMPLETE;
        RestartMission();
        break;
    case EVENT_NEXT_MISSION:
        m_iLeftInState = STATE_MISSION_COMPLETE;
        GoToNextScene();
        break;
    default:
        break;
    }
}

// Puts the mission's outcome into the profile of each player present, then the shared result in
// split screen, then lets the trophies look at the end of the game. Without profiles or a session
// nothing is recorded.
void CVorennaSceneBaseStateProcessing::RecordMissionResults()
{
    CProfileData* pProfiles = StateProfiles();
    const SGameSession* pSession = StateSession();
    if (!pProfiles || !pSession)
        return;
    CStateMissionResultSource source(GetMissionObjectivesManager(), GetGroup("root"), GetMedalManager());
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (GetScenePlayer(i))
            pProfiles->RecordMissionResult(pSession->m_currentScene, source, i, pSession->m_gameType);
    if ((pSession->m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0)
        pProfiles->RecordCoopMissionResult(pSession->m_currentScene);
    if (CMedalManager* pMedals = GetMedalManager())
        OrvexRunLog("%s", pMedals->DescribeJudged(GetName()).c_str());
    // The end-game achievements see the results just recorded.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CTrophyManager* pTrophies = GetScenePlayer(i) ? GetScenePlayer(i)->GetTrophyManager() : nullptr)
            pTrophies->CheckEndGame();
    // One request at the end, so that it follows the results, the shared result and the trophies'
    // check.
    pProfiles->RequestSave("mission result");
}

// The counterpart of the completed mission: open objectives fail, and the outcome is logged but no
// result is recorded in the profiles.
void CVorennaSceneBaseStateProcessing::OnMissionFailedStateEvent(int32_t iEvent)
{
    switch (iEvent)
    {
    case CStateMachine::STATE_EVENT_ENTER:
        SetGameSuspended(true);
        if (CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager())
            pObjectives->FailOpenObjectives();
        LogOutcome(false);
        if (m_pGameMenu)
            m_pGameMenu->ShowMenu(CGameMenuFlash::MENU_FAILED, 0);
        ShowPlayersPauseViews();
        // Play's LEAVE does this too; repeated here, it also covers a failure that comes from
        // another state.
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (CPlayer* pPlayer = GetScenePlayer(i))
                pPlayer->DeleteRumbleEffects();
        m_bMenuEntered = true;
        break;
    case EVENT_QUIT:
        m_iLeftInState = STATE_MISSION_FAILED;
        QuitMission();
        break;
    case EVENT_RESTART:
        m_iLeftInState = STATE_MISSION_FAILED;
        RestartMission();
        break;
    case EVENT_RESTART_FROM_CHECKPOINT:
        m_iLeftInState = STATE_MISSION_FAILED;
        RestartFromCheckpoint();
        break;
    default:
        break;
    }
}

// The part common to the ways out of a mission: quitting, the next mission, both restarts and a
// profile reset. It changes no scene and deletes no player, so the scene still stands until its
// DeInit.
void CVorennaSceneBaseStateProcessing::ReleaseMissionState()
{
    // A mission on one full screen hands the main view back as the engine made it, drawn by
    // the game's loop again.
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
        if (pRender->GetScreenLayout() == SCREEN_LAYOUT_SINGLE)
            pRender->ResetMainViewRenderer();
    // Clears the halt left by the menu, so the particle cache does not go on halted into the next
    // scene.
    HaltEffects(false);
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->StopTrophies();
    if (CProfileData* pProfiles = StateProfiles())
        pProfiles->RequestSave("mission left");
}

void CVorennaSceneBaseStateProcessing::UploadLeaderboardScore()
{
    const SGameSession* pSession = StateSession();
    // One common bit is enough: a free-for-all or survival game ends here, whatever other bits its
    // type has.
    if (pSession && (pSession->m_gameType & kStateQuickPlayTypes) != 0)
        return;
    CProfileData* pProfiles = StateProfiles();
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    const int32_t iChannel = pProfiles ? pProfiles->GetPlayerChannel(0) : -1;
    CLeaderboardsInterface* pLeaderboards = CLeaderboardsInterface::GetInstance();
    // Three things are needed: a profile, a controller channel for player 0 (-1 means none) and a
    // leaderboard that can be reached on that channel. When one is lacking only the log hears of
    // it, and leaving goes on.
    if (!pProfile || iChannel == -1 || !pLeaderboards->IsAvailable(iChannel))
    {
        OrvexRunLog("leaderboard: nothing written (%s)",
                    iChannel == -1 ? "player 0 has no controller channel" : "the leaderboard cannot be reached");
        return;
    }
    // What is written are the totals of player 0's profile, not the score of this mission.
    const int32_t iScore = pProfile->GetTotalBestScore();
    const int32_t iFlyTime = pProfile->GetFlyTimeSeconds();
    pLeaderboards->Write(iScore, iFlyTime, iChannel);
    OrvexRunLog("leaderboard: score %d and %d s of flying written for channel %d", static_cast<int>(iScore),
                static_cast<int>(iFlyTime), static_cast<int>(iChannel));
}

bool CVorennaSceneBaseStateProcessing::IsDialogueQueueEmpty() const
{
    const CVNDialogManager* pDialogs = GetDialogManager();
    // Without a dialogue manager the queue counts as empty; otherwise STATE_SUCCESS_PENDING would
    // never end.
    return !pDialogs || pDialogs->GetQueuedCount() == 0;
}

void CVorennaSceneBaseStateProcessing::ClearObjectiveNames()
{
    if (CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager())
        pObjectives->ClearMissionObjectiveNames();
}

// Used by the two restarts, which load the same mission again. The ways out to the main menu call
// ReleaseKeptResources instead.
void CVorennaSceneBaseStateProcessing::KeepResources()
{
    if (CResourceKeeper* pKeeper = CResourceKeeper::GetInstance())
        pKeeper->KeepResources();
}

void CVorennaSceneBaseStateProcessing::ReleaseKeptResources()
{
    if (CResourceKeeper* pKeeper = CResourceKeeper::GetInstance())
        pKeeper->ReleaseResources();
}

COrvexScene* CVorennaSceneBaseStateProcessing::CreateMainMenuScene(int32_t iStartPoint)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::CreateMainMenuScene(iStartPoint);
}

// Takes over the new scene: it is passed to the scene manager, or deleted here when there is no
// manager. Callers must not use the pointer afterwards.
void CVorennaSceneBaseStateProcessing::ChangeSceneBehindCurtain(COrvexScene* pScene)
{
    COrvexSceneManager* pScenes = StateSceneManager();
    if (!pScene || !pScenes)
    {
        ORVEX_REPORT("CVorennaSceneBaseStateProcessing::ChangeSceneBehindCurtain",
                     "No scene to change to from %s; the mission stays", GetName());
        delete pScene;
        return;
    }
    // When memory runs out the scene still changes, behind whatever curtain is set.
    if (COverlayCurtain* pCurtain = new (std::nothrow) CVNFadingSceneCurtain())
        pScenes->SetCurtain(pCurtain);
    pScenes->ChangeScene(pScene);
}

void CVorennaSceneBaseStateProcessing::QuitMission()
{
    // GoToNextScene comes here when there is no next mission and has already set LEAVE_NEXT_SCENE,
    // which must stay.
    if (m_iLeaveCode == LEAVE_NONE)
        m_iLeaveCode = LEAVE_QUIT;
    ClearObjectiveNames();
    UploadLeaderboardScore();
    ReleaseMissionState();
    // The checkpoint goes too; otherwise StartScript of the next mission would take this one's
    // function for its own.
    CLuaMemoryManager::GetInstance().Clear();
    ReleaseKeptResources();
    if (SGameSession* pSession = StateSession())
    {
        pSession->m_lastScene = pSession->m_currentScene;
        pSession->m_lastGameType = pSession->m_gameType;
    }
    OrvexRunLog("mission %s: quit to the main menu at start point %d", GetName(), static_cast<int>(kStateMainMenuAfterMission));
    ChangeSceneBehindCurtain(CreateMainMenuScene(kStateMainMenuAfterMission));
}

// Goes where player 0's profile points: nowhere, which is a plain quit; to a special place of the
// main menu; or to a mission. The number is read before anything is released, so the plain quit
// can do the upload and the release itself and they happen once.
void CVorennaSceneBaseStateProcessing::GoToNextScene()
{
    m_iLeaveCode = LEAVE_NEXT_SCENE;
    ClearObjectiveNames();
    CProfileData* pProfiles = StateProfiles();
    SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    const int32_t iNext = pProfile ? pProfile->m_iNextMission : NEXT_MISSION_NONE;
    if (iNext == NEXT_MISSION_NONE)
    {
        QuitMission();
        return;
    }
    UploadLeaderboardScore();
    ReleaseMissionState();
    CLuaMemoryManager::GetInstance().Clear();
    ReleaseKeptResources();
    // The codes are negative, and 2 - iNext turns them into start points: for -3 it is 2 + 3 = 5.
    // pProfile can't be null here, because a missing profile reads as NEXT_MISSION_NONE and has
    // already returned.
    if (iNext >= NEXT_MISSION_SPECIAL_FIRST && iNext <= NEXT_MISSION_SPECIAL_LAST)
    {
        // -2, -3, -4: the main menu's start points 4, 5 and 6.
        pProfile->m_iNextMission = NEXT_MISSION_NONE;
        ChangeSceneBehindCurtain(CreateMainMenuScene(2 - iNext));
        return;
    }
    if (SGameSession* pSession = StateSession())
    {
        // The next mission is not loaded here. Its number is left as the last scene, where a plain
        // quit leaves the mission just played, and the main menu opens.
        pSession->m_lastScene = iNext;
        pSession->m_lastGameType = pSession->m_gameType;
    }
    ChangeSceneBehindCurtain(CreateMainMenuScene(kStateMainMenuAfterMission));
}

// Only sets the leave code and releases; it changes no scene itself. Clearing the Lua memory drops
// the checkpoint, so the next StartScript begins with OnMissionStart and resets the statistics.
void CVorennaSceneBaseStateProcessing::RestartMission()
{
    m_iLeaveCode = LEAVE_RESTART;
    KeepResources();
    ReleaseMissionState();
    CLuaMemoryManager::GetInstance().Clear();
}

// Unlike RestartMission it leaves the Lua memory alone, so the next StartScript finds the
// checkpoint's function and restores the statistics.
void CVorennaSceneBaseStateProcessing::RestartFromCheckpoint()
{
    m_iLeaveCode = LEAVE_RESTART_FROM_CHECKPOINT;
    KeepResources();
    // Counted before ReleaseMissionState, which asks for the profile to be saved.
    if (CProfileData* pProfiles = StateProfiles())
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (CStatistics* pStatistics = GetScenePlayer(i) ? pProfiles->GetStatistics(i) : nullptr)
                pStatistics->AddCheckpointRestart();
    ReleaseMissionState();
}

// Winds the mission up like a quit, but writes no leaderboard score, sets no leave code and
// changes no scene. A reset of the second player (index 1) first gives up that player's device and
// sets the input back to one player; a reset of player 0 leaves the input as it is.
void CVorennaSceneBaseStateProcessing::OnProfileReset(int iPlayer)
{
    if (iPlayer == 1 && CInputAdapter::IsCreated())
        if (CInputAdapter* pInput = CInputAdapter::GetInstance())
        {
            pInput->UnassignPlayerDevice(1);
            pInput->SetPlayersCount(1);
        }
    ClearObjectiveNames();
    ReleaseMissionState();
    CLuaMemoryManager::GetInstance().Clear();
    ReleaseKeptResources();
    if (IMissionSoundManager* pSound = GetMissionSoundManager())
        pSound->ReleaseMissionSounds();
}
