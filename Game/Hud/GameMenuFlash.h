// The mission's in-game menu: the pause menu (kind 0), the success menu (1), the failure menu
// (2) and the quick-play end screens (6, 7); kind 3 is hidden. The scene's state layer shows and
// hides it and listens to the option with which the player leaves it. The movie is the one the
// menus' configuration names (InGameMenu@filename), with its components; the menu also owns the
// tutorial pop-ups (TutorialMenu@filename) and pauses the mission while the player reads a
// tutorial's details.
//
// Menu signals arrive through the scene (and, for the tutorial's details key, signal 14 of
// player 0, straight from the input adapter): one press waits for the next Update, which gives
// it to the shown menu or, while the menu is hidden, to the tutorial pop-up; held directions
// repeat through the menu's fake press while the movie is up. Hiding the menu asks the movie to
// play its hide; the movie stays up until it says "InGameMenuHidden". Main thread, but for
// OnSignal (any thread).
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <cstdint>

class CCommonHudManager;
class CFakePress;
class CGameMenuFlashCommunicationComponent;
class CInputFlashCommunicationComponent;
class CInteractiveObject;
class CMissionInGameStatisticsFlashCommunicationComponent;
class CCreditsFlashCommunicationComponent;
class CUnlockFlashCommunicationComponent;
class CXBoxArcadeCommunicationComponent;
class CCreditsDataHandler;
class CLeaderboardsComponent;
class COptionsFlashCommunicatonComponent;
class CStandardFlashCommunicatonComponent;
class CTutorialMenu;
class CVectorAnimation;

class CGameMenuFlash
{
public:
    // The options that leave the menu.
    enum EPauseMenuLeaveOptions : int32_t
    {
        LEAVE_RESUME = 0,
        LEAVE_RESTART = 1,
        LEAVE_QUIT = 2,
        LEAVE_NEXT_MISSION = 3,
        LEAVE_RESTART_FROM_CHECKPOINT = 4,
    };
    enum EMenuKind : int32_t
    {
        MENU_PAUSE = 0,
        MENU_ACCOMPLISHED = 1,
        MENU_FAILED = 2,
        MENU_HIDDEN = 3,
    };
    // The tutorial pop-up's details key, of player 0.
    static constexpr int32_t TUTORIAL_DETAILS_SIGNAL = 14;
    // The menu-rotate signal of the player who opened the menu goes to the movie.
    static constexpr int32_t ROTATE_SIGNAL = 1;
    // The success menu's music.
    static constexpr const char* ACCOMPLISHED_MUSIC = "menu sounds/accomplished";
    // s the players' HUDs take to fade into and out of their pause look for a tutorial's details
    static constexpr float HUD_PAUSE_FADE = 0.5f;

    // The HUD manager is kept, not owned (null for menus outside a mission). The menu starts
    // hidden.
    explicit CGameMenuFlash(CCommonHudManager* pHudManager);
    virtual ~CGameMenuFlash();

    CGameMenuFlash(const CGameMenuFlash&) = delete;
    CGameMenuFlash& operator=(const CGameMenuFlash&) = delete;

    // Shows the menu of that kind for the player; kind 3 does nothing. The player's menu-rotate
    // signal goes to the movie from now on. The success menu logs the run's statistics
    // ("mission statistics of ...") and plays its music.
    void ShowMenu(int32_t iKind, int32_t iPlayer);
    // Hides a shown menu: its kind becomes 3, the leaderboards close, the players' menu-rotate
    // signals leave it and the movie plays its hide (the movie goes once it says it is hidden).
    // A hidden menu hides the tutorial pop-up instead.
    void HideMenu();
    int32_t GetMenuKind() const { return m_iMenuKind; }
    int32_t GetMenuPlayer() const { return m_iMenuPlayer; }
    bool IsShown() const { return m_iMenuKind != MENU_HIDDEN; }

    // A player's menu signal (any thread): while the leaderboards are open they take it and the
    // waiting press is dropped; otherwise a press waits when none waits yet (releases do not).
    // Every signal then goes to the fake press, which times the repeats of held directions.
    void OnSignal(const CInputAdapter::SSignalEvent& event);
    // The scene's form of OnSignal.
    void OnSceneSignal(int32_t iSignal, bool bRelease, int32_t iPlayer);
    // A press for the menu (main thread: the waiting press in Update, the fake press's repeats):
    // to the open leaderboards, else to the shown menu's movie, else (menu hidden) to the
    // tutorial pop-up while it is up. Releases go nowhere.
    void OnInputEvent(const CInputAdapter::SSignalEvent& event);
    // The menu-rotate signal of the player who opened the menu: to the movie.
    void OnAnalogInputEvent(const CInputAdapter::SMenuRotateAnalogSignal& signal);
    CFakePress* GetFakePress() const { return m_pFakePress; }
    // The queued press (-1 when none), taken off the queue.
    int32_t TakeQueuedSignal();
    // The movie's leave report: options 0 to 4 fire the leave event, once per showing; any
    // other number is reported and ignored.
    void OnMovieLeave(float fOption);
    // The movie's hide animation has ended: the movie goes.
    void OnMovieHidden();
    bool IsLeaveReported() const { return m_bLeaveReported; }
    // The movie's question: whether player 0's campaign has no next mission (the profile's next
    // mission is -1 or one of the special scenes -2 to -4).
    static bool IsLastMission();

    // Holds the tutorial pop-ups while a one-player game's player is suspended; a game of two
    // players records nothing.
    void SetPlayerPaused(bool bPaused);
    bool IsPlayerPaused() const { return m_bPlayerPaused; }
    // A player's kill effect keeps the tutorials back while it runs.
    void OnKillEffectStarted(CInteractiveObject* /*pObject*/);
    void OnKillEffectStopped(CInteractiveObject* /*pObject*/);
    bool IsKillEffectHold() const { return m_bKillEffectHold; }
    // The tutorial menu queues the tutorial; nothing without a tutorial menu.
    void ShowTutorial(int32_t iTutorial);
    // The player opened a tutorial's details: the mission pauses until the details are closed:
    // the players' pause look and their HUDs' pause mode, the common HUD's pause mode, the game's
    // paused flag set, the collisions switched off and the game sounds muted. Asked again while
    // they are open, nothing.
    void OnShowTutorialDetails();
    // The details are closed: the pop-up goes, the players' pause look and HUD pause end and an
    // active tutorial pause is lifted (all of the above undone). Nothing while no pop-up is up.
    void OnHideTutorialDetails();
    bool IsTutorialPauseActive() const { return m_bTutorialPause; }
    // The tutorial pop-ups' menu, or null: the menu has one only when its configuration names a
    // tutorial movie that exists; it then listens to player 0's details key. Set takes it over
    // (a previous one is deleted).
    CTutorialMenu* GetTutorialMenu() const { return m_pTutorialMenu; }
    void SetTutorialMenu(CTutorialMenu* pTutorialMenu);

    // Advances with the engine's unscaled step, so the menu animates while the mission's time
    // is held at 0; dt is not used. The waiting press goes out; the leaderboards advance; a
    // movie that is up advances with its fake press and options, else the tutorial pop-ups run,
    // held back during a cinematic or while the player is paused.
    void Update(float fDt);
    // s the menu advanced by, in all
    float GetAdvancedTime() const { return m_fAdvancedTime; }

    // Fired with the option the player leaves the menu with.
    TFunctorArrayOneArg<EPauseMenuLeaveOptions>& GetLeaveEvent() { return m_LeaveEvent; }
    CCommonHudManager* GetHudManager() const { return m_pHudManager; }
    CVectorAnimation* GetMovie() const { return m_pMovie; }
    CGameMenuFlashCommunicationComponent* GetGameMenuComponent() const { return m_pGameMenu; }
    CLeaderboardsComponent* GetLeaderboards() const { return m_pLeaderboards; }

private:
    CCommonHudManager* m_pHudManager; // not owned
    CVectorAnimation* m_pMovie = nullptr; // owned; null without the movie
    // Owned; made after the movie, deleted before it.
    CGameMenuFlashCommunicationComponent* m_pGameMenu = nullptr;
    CStandardFlashCommunicatonComponent* m_pStandard = nullptr;
    COptionsFlashCommunicatonComponent* m_pOptions = nullptr;
    CInputFlashCommunicationComponent* m_pInput = nullptr;
    CMissionInGameStatisticsFlashCommunicationComponent* m_pStatistics = nullptr;
    CCreditsFlashCommunicationComponent* m_pCredits = nullptr;
    CUnlockFlashCommunicationComponent* m_pUnlock = nullptr;
    CXBoxArcadeCommunicationComponent* m_pOverlay = nullptr;
    CCreditsDataHandler* m_pCreditsData = nullptr; // owned; the credits the menu's movie reads
    CLeaderboardsComponent* m_pLeaderboards = nullptr; // owned; null without the leaderboards' movie
    CTutorialMenu* m_pTutorialMenu = nullptr; // owned; null without a tutorial movie
    int32_t m_iMenuKind = MENU_HIDDEN;
    int32_t m_iMenuPlayer = 0;
    // The queued press: player in the high half, signal in the low half; -1 none.
    std::atomic<int64_t> m_iQueuedSignal{-1};
    bool m_bLeaveReported = false;
    bool m_bPlayerPaused = false;
    bool m_bKillEffectHold = false;
    bool m_bTutorialPause = false;
    bool m_bNoMovieReported = false;
    CFakePress* m_pFakePress = nullptr; // owned
    void OnHideInGameMenuCall(CVectorAnimationArgs* pArgs);
    void OnInGameMenuHiddenCall(CVectorAnimationArgs* pArgs);
    void OnIsLastMissionCall(CVectorAnimationArgs* pArgs);
    // Player 0's details key to OnSignal (or taken back).
    void BindDetailsKey(bool bBind);
    // The rotate signals of both players leave the menu.
    void UnbindRotateSignals();
    // The tutorial pause's parts of the mission: the players' pause look and HUD pause mode.
    static void SetPlayersPaused(bool bPaused);
    // The rest: common HUD, paused flag, collisions, game sounds.
    void SetMissionPaused(bool bPaused);
    // Of those, what outlives the mission: the game's paused flag and the collisions switch.
    static void SetProcessPaused(bool bPaused);
    float m_fAdvancedTime = 0.0f; // s
    TFunctorArrayOneArg<EPauseMenuLeaveOptions> m_LeaveEvent{5};
};
