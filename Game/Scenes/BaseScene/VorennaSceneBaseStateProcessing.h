// The state layer of the mission scene: the mission's life as a state machine (play,
// cinematic with its skip, the pause menu, success pending, the success and failure menus),
// the start of the mission script ("OnMissionStart", or the function of the last checkpoint),
// the players' menu signals, the freeze of game time while a menu is shown, and the four ways
// of leaving a mission (quit, next mission, restart, restart from the checkpoint).
//
// The players' signals come from the input adapter, which hands a signal raised on the
// engine's secondary thread to the main thread; everything here runs on the main thread.
#pragma once

#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameMenu.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include <cstdint>

class CVNStateMachine;

class CVorennaSceneBaseStateProcessing : public CVorennaSceneBaseGameMenu
{
public:
    // How the mission was left.
    enum ELeaveCode : int32_t
    {
        LEAVE_NONE = 0,
        LEAVE_NEXT_SCENE = 1,
        LEAVE_QUIT = 2,
        LEAVE_RESTART = 3,
        LEAVE_RESTART_FROM_CHECKPOINT = 4,
    };
    // The mission's states (a seventh is declared and never used).
    enum EMissionState : int32_t
    {
        STATE_PAUSE_MENU = 0,
        STATE_CINEMATIC = 1,
        STATE_PLAY = 2,
        STATE_SUCCESS_PENDING = 3,
        STATE_MISSION_COMPLETE = 4,
        STATE_MISSION_FAILED = 5,
        STATES_COUNT = 7,
    };
    // The mission's own events.
    enum EMissionEvent : int32_t
    {
        EVENT_QUIT = 0,
        EVENT_RESTART = 1,
        EVENT_RESTART_FROM_CHECKPOINT = 2,
        EVENT_NEXT_MISSION = 3,
        EVENT_PAUSE = 4, // pause, or resume from the pause menu
        EVENT_ENTER_CINEMATIC = 5,
        EVENT_LEAVE_CINEMATIC = 6,
        EVENT_SKIP_CUTSCENE = 7,
    };
    // The players' menu signals the mission reacts to itself.
    enum EMissionSignal : int32_t
    {
        SIGNAL_PAUSE = 0,
        SIGNAL_SKIP = 1,
        SIGNAL_KEYBOARD_PAUSE = 2,
        SIGNAL_CYCLE_CAMERA = 13,
        SIGNALS_BOUND = 14,     // signals 0 to 13 of both players go to OnInputSignal
        FIRST_GAME_SIGNAL = 15, // signals 15 to 38 of both players go to OnGameSignal
    };
    // The engine's fixed step while a cut-scene is skipped, s: time runs fast behind the
    // curtain until the script leaves cinematic mode.
    static constexpr float SKIP_FIXED_TIME_STEP = 0.1f;
    // The players' HUDs fade to and from their pause views over this time.
    static constexpr float PAUSE_VIEW_FADE_TIME = 0.5f;
    // The next-mission values of the profile that lead to the main menu's special start
    // points 4, 5 and 6.
    static constexpr int32_t NEXT_MISSION_NONE = -1;
    static constexpr int32_t NEXT_MISSION_SPECIAL_FIRST = -4;
    static constexpr int32_t NEXT_MISSION_SPECIAL_LAST = -2;

    using CVorennaSceneBaseGameMenu::CVorennaSceneBaseGameMenu;
    ~CVorennaSceneBaseStateProcessing() override;

    // The chain's Init below, then the state machine in play, the mission script's start, the
    // mission's curtain and the players' signals.
    void Init() override;
    // Time unfrozen, the state machine and the signals let go, then the chain's DeInit.
    void DeInit() override;
    // The chain's step, then the state machine's.
    void OnNextFrame(float fDt) override;
    // The chain's render step, then the freeze of game time while a menu is shown.
    void Render(int32_t iScreenIndex) override;

    // A player's menu signal (bound to signals 0 to 13 of both players).
    void OnInputSignal(const CInputAdapter::SSignalEvent& event);
    // Every notification of the state machine (a split-screen mission sees them first).
    virtual void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    // The option the player left the pause menu with, as an event of the state machine.
    void OnPauseMenuLeave(CGameMenuFlash::EPauseMenuLeaveOptions eOption);
    // A player's profile was reset: player 1's device goes, the mission lets its state go (the
    // scene itself is not changed here).
    void OnProfileReset(int iPlayer);

    // 1 for a mission; the quick-play scenes have their own.
    virtual int32_t GetGameType() const { return 1; }
    int32_t GetLeaveCode() const { return m_iLeaveCode; }
    CVNStateMachine* GetStateMachine() const { return m_pStateMachine; }
    // The current state; -1 without a state machine.
    int32_t GetMissionState() const;
    bool IsSkipping() const { return m_bSkipping; }
    bool IsSkipPromptShown() const { return m_bSkipPromptShown; }
    bool IsMenuEntered() const { return m_bMenuEntered; }
    int32_t GetPausingPlayer() const { return m_iPausingPlayer; }
    float GetSavedFixedTimeStep() const { return m_fSavedFixedTimeStep; }
    // The state the mission was in when it was left (-1 until it is left).
    int32_t GetLeftInState() const { return m_iLeftInState; }

    // The leave paths; each ends with the scene manager changing to the next scene behind a
    // fading curtain. The concrete scenes make their own successor on a restart.
    virtual void RestartMission();
    virtual void RestartFromCheckpoint();
    void QuitMission();
    void GoToNextScene();

    // Suspends (true) or resumes the game: the players' pause effects, their planes' input
    // locked, their controllers' vibration stopped (when suspending), the session's paused
    // flag, the game's sounds (muted while suspended) and the scene timer (running while
    // suspended).
    void SetGameSuspended(bool bSuspended);
    // Freezes game time (a fixed step of 0 and the physics paused) or lets it run again.
    void SetPaused(bool bPaused);
    // Whether the mission's particle effects are halted (by the pause menu or the freeze).
    bool AreEffectsHalted() const { return m_bEffectsHalted; }
    // Whether a mission of this process is in its cinematic state.
    static bool IsCinematicActive();

protected:
    // Halts or resumes every particle effect of the mission, and remembers which.
    void HaltEffects(bool bHalted);
    // Whether the dialogue manager has no line left to play; the success menu waits for it.
    virtual bool IsDialogueQueueEmpty() const;
    // The main menu scene the leave paths change to (start point as the front end numbers
    // them); null while the front end cannot make one here.
    virtual COrvexScene* CreateMainMenuScene(int32_t iStartPoint);
    // The scene manager changes to the scene behind a new fading curtain; a null scene is
    // reported and nothing changes.
    void ChangeSceneBehindCurtain(COrvexScene* pScene);

    int32_t m_iLeaveCode = LEAVE_NONE;

private:
    void OnPlayStateEvent(int32_t iEvent);
    void OnCinematicStateEvent(int32_t iEvent);
    void OnPauseMenuStateEvent(int32_t iEvent);
    void OnMissionCompleteStateEvent(int32_t iEvent, float fDt);
    // Every present player's statistics folded into the profile (and the co-op result in split
    // screen), then the profile saved.
    void RecordMissionResults();
    void OnMissionFailedStateEvent(int32_t iEvent);
    void StartScript();
    // The main view handed back on one full screen, particle effects, the players' trophies
    // stopped, a save of the profile.
    void ReleaseMissionState();
    void UploadLeaderboardScore();
    void ReleaseKeptResources();
    void ClearObjectiveNames();
    void KeepResources();
    void SetControlledObjectsImmortal(bool bImmortal);
    void SetPlayersPaused(bool bPaused);
    // Every player's HUD shows its pause view (under the pause, success and failure menus).
    void ShowPlayersPauseViews();
    // The common HUD's cut-scene skip prompt.
    void SetSkipHintVisible(bool bVisible);
    void UnfreezeTime();
    void BindSignals(bool bBind);
    void SendEvent(int32_t iEvent);
    void LogLeave();
    // "mission <scene>: ended with success|failure (score N, N kills, N hits)" from the first
    // player's statistics.
    void LogOutcome(bool bSuccess);

    CVNStateMachine* m_pStateMachine = nullptr; // owned from Init to DeInit
    bool m_bSkipPromptShown = false;
    bool m_bSkipping = false;
    int32_t m_iPausingPlayer = 0;
    bool m_bMenuEntered = false;
    float m_fSavedFixedTimeStep = -1.0f; // s; -1 when none is saved
    bool m_bEffectsHalted = false;       // the particle effects are held by the freeze
    bool m_bSignalsBound = false;
    bool m_bProfileResetBound = false;
    int32_t m_iLeftInState = -1;
};
