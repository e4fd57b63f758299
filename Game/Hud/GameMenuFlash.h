// The mission's in-game menu: the pause menu (kind 0), the success menu (1) and the failure
// menu (2); kind 3 is hidden. The scene's state layer shows and hides it and listens to the
// option with which the player leaves it. The movie is the one the menus' configuration names
// (InGameMenu@filename), with the game-menu, standard, options and input components; the
// menu's own pages and tutorials come with the front end. Until then the menu keeps its kind,
// the signals queued for it and its hold flags, and calls the movie's "ShowInGameMenu" and
// "HideInGameMenu". Main thread.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/VectorAnimationRegisterParameter.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <cstdint>

class CCommonHudManager;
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

    // The HUD manager is kept, not owned (null for menus outside a mission). The menu starts
    // hidden.
    explicit CGameMenuFlash(CCommonHudManager* pHudManager);
    virtual ~CGameMenuFlash();

    CGameMenuFlash(const CGameMenuFlash&) = delete;
    CGameMenuFlash& operator=(const CGameMenuFlash&) = delete;

    // Shows the menu of that kind for the player; kind 3 does nothing. The success menu logs
    // the run's statistics ("mission statistics of ...").
    void ShowMenu(int32_t iKind, int32_t iPlayer);
    // Hides a shown menu (its kind becomes 3).
    void HideMenu();
    int32_t GetMenuKind() const { return m_iMenuKind; }
    int32_t GetMenuPlayer() const { return m_iMenuPlayer; }
    bool IsShown() const { return m_iMenuKind != MENU_HIDDEN; }

    // A player's menu signal (any thread): a press is queued when none is queued yet; releases
    // are not. While the leaderboards are open they take the signal; else the next Update gives
    // it to the shown menu, or to the tutorial pop-up while the menu is hidden.
    void OnSceneSignal(int32_t iSignal, bool bRelease, int32_t iPlayer);
    // The queued press (-1 when none), taken off the queue.
    int32_t TakeQueuedSignal();
    // The movie's leave report: options 0 to 4 fire the leave event, once per showing; any
    // other number is reported and ignored.
    void OnMovieLeave(float fOption);
    // The movie's hide animation has ended.
    void OnMovieHidden();
    bool IsLeaveReported() const { return m_bLeaveReported; }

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
    // The player opened a tutorial's details: the mission pauses (the HUD in its pause mode, the
    // game's paused flag set) until the details are closed.
    void OnShowTutorialDetails();
    // The details are closed: the pop-up goes and the pause is lifted. Nothing while no pop-up
    // is up.
    void OnHideTutorialDetails();
    bool IsTutorialPauseActive() const { return m_bTutorialPause; }
    // The tutorial pop-ups' menu, or null: the menu has one only when its configuration names a
    // tutorial movie that exists. Set takes it over (a previous one is deleted).
    CTutorialMenu* GetTutorialMenu() const { return m_pTutorialMenu; }
    void SetTutorialMenu(CTutorialMenu* pTutorialMenu);

    // Advances with the engine's unscaled step, so the menu animates while the mission's time
    // is held at 0; dt is not used.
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
    void OnHideInGameMenuCall(CVectorAnimationArgs* pArgs);
    void OnInGameMenuHiddenCall(CVectorAnimationArgs* pArgs);
    float m_fAdvancedTime = 0.0f; // s
    TFunctorArrayOneArg<EPauseMenuLeaveOptions> m_LeaveEvent{5};
};
