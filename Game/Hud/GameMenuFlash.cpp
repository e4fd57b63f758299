/*
 * Drives the in-game menu movie and the tutorial pop-ups from player input, and carries the
 * movie's answers back to the game. The constructor loads the movie, registers the calls it can
 * make and builds the components that talk to it. Showing, hiding and input go out through Invoke,
 * and the movie replies through the registered callbacks, which end in the leave event or in
 * hiding the movie. Presses from OnSignal cross to the main thread through a single atomic slot
 * that Update empties. A tutorial's details pause players and mission separately, with one flag
 * recording that the pause must be undone.
 */
#include "Game/Hud/GameMenuFlash.h"

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "Game/Sound/MissionSoundManager.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include <new>

CGameMenuFlash::CGameMenuFlash(CCommonHudManager* pHudManager) : m_pHudManager(pHudManager)
{
    // Repeated presses of held directions reach the menu like real ones.
    m_pFakePress = new CFakePress;
    // The repeats enter at OnInputEvent rather than OnSignal, so they neither use the one-press
    // queue nor feed back into the fake press.
    m_pFakePress->GetPressEvent().Add(this, &CGameMenuFlash::OnInputEvent);
    // Each early return below leaves the movie, its components and the tutorial menu null, while
    // the fake press already exists. That is why the other methods test those pointers but use
    // m_pFakePress directly.
    SFlashMenuConfiguration configuration;
    // Without the configuration (reported) or its movie the mission goes on without the menu.
    if (!configuration.Load() || configuration.m_sInGameMenu.empty() ||
        !CDataFile::Exists(configuration.m_sInGameMenu.c_str()))
        return;
    // Points into the local configuration's string, so it must not be kept beyond this
    // constructor.
    const char* szMovie = configuration.m_sInGameMenu.c_str();
    m_pMovie = new (std::nothrow) CVectorAnimation(szMovie, false, 1);
    // The nothrow allocation yields null on failure, which then leaves the menu in the same state
    // as a missing movie file.
    if (!m_pMovie)
        return;
    m_pMovie->SetVisible(false);
    m_pMovie->RegisterCallback(this, &CGameMenuFlash::OnInGameMenuHiddenCall, "_root.CFunctions", "InGameMenuHidden", "");
    // The "f" matches the one number that OnHideInGameMenuCall reads at index 0; the two calls
    // registered with an empty string take no argument from the movie.
    m_pMovie->RegisterCallback(this, &CGameMenuFlash::OnHideInGameMenuCall, "_root.CFunctions", "HideInGameMenu", "f");
    m_pMovie->RegisterCallback(this, &CGameMenuFlash::OnIsLastMissionCall, "_root.CFunctions", "IsLastMission", "");
    m_pGameMenu = new CGameMenuFlashCommunicationComponent(m_pMovie);
    m_pStandard = new CStandardFlashCommunicatonComponent(m_pMovie, configuration.m_iPlatform);
    m_pOptions = new COptionsFlashCommunicatonComponent(m_pMovie);
    m_pInput = new CInputFlashCommunicationComponent(m_pMovie, 1);
    m_pStatistics = new CMissionInGameStatisticsFlashCommunicationComponent(m_pMovie);
    // Made before the credits component, which receives this pointer.
    m_pCreditsData = new CCreditsDataHandler();
    m_pCredits = new CCreditsFlashCommunicationComponent(m_pMovie, m_pCreditsData);
    m_pUnlock = new CUnlockFlashCommunicationComponent(m_pMovie);
    m_pOverlay = new CXBoxArcadeCommunicationComponent(m_pMovie);
    if (!configuration.m_sLeaderboards.empty() && CDataFile::Exists(configuration.m_sLeaderboards.c_str()))
        m_pLeaderboards = new CLeaderboardsComponent(configuration.m_sLeaderboards.c_str(), m_pMovie, nullptr);
    // Pairs each component with a label for the log. The entry count is computed from the array,
    // so a new component needs only a new entry here. The leaderboards are left out because they
    // may be null.
    const SNamedComponent aComponents[] = {{"game menu", m_pGameMenu},   {"standard", m_pStandard},
                                           {"options", m_pOptions},      {"input", m_pInput},
                                           {"statistics", m_pStatistics}, {"credits", m_pCredits},
                                           {"unlock", m_pUnlock},        {"overlay", m_pOverlay}};
    LogMenuMovieFunctions(szMovie, aComponents, static_cast<int>(sizeof(aComponents) / sizeof(aComponents[0])));

    // The tutorial pop-ups: only with a tutorial movie that exists.
    const std::string& sTutorials = configuration.m_sTutorialMenu;
    if (!sTutorials.empty() && CDataFile::Exists(sTutorials.c_str()))
    {
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        CScaleFormFileSystem* pFlashFiles =
            CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance()->GetFlashFileSystem() : nullptr;
        // Without global data the current scene is passed as -1, and without a file system manager
        // the flash file system is null.
        m_pTutorialMenu = new CTutorialMenu(this, sTutorials.c_str(), pGlobalData ? pGlobalData->m_session.m_currentScene : -1,
                                            -1, pFlashFiles);
        BindDetailsKey(true);
    }
}

CGameMenuFlash::~CGameMenuFlash()
{
    // Signals are unbound before anything is deleted, because OnSignal uses the leaderboards and
    // the fake press and would otherwise be called on a menu that is being torn down.
    UnbindRotateSignals();
    BindDetailsKey(false);
    if (m_bTutorialPause)
    {
        // The mission goes while a tutorial's details hold it: the game's paused flag and the
        // collisions switch outlive the mission and are given back (its HUD and sounds go with it).
        SetProcessPaused(false);
        m_bTutorialPause = false;
    }
    delete m_pTutorialMenu;
    m_pTutorialMenu = nullptr;
    delete m_pFakePress;
    m_pFakePress = nullptr;
    // Everything that was given the movie's pointer goes before the movie, and the credits
    // component goes before the credits data it was built with. The pointers are null when the
    // constructor returned early, and deleting null does nothing.
    delete m_pLeaderboards;
    delete m_pOverlay;
    delete m_pUnlock;
    delete m_pCredits;
    delete m_pCreditsData;
    delete m_pStatistics;
    delete m_pInput;
    delete m_pOptions;
    delete m_pStandard;
    delete m_pGameMenu;
    delete m_pMovie;
}

void CGameMenuFlash::ShowTutorial(int32_t iTutorial)
{
    if (m_pTutorialMenu)
        m_pTutorialMenu->QueueTutorial(iTutorial);
}

void CGameMenuFlash::OnKillEffectStarted(CInteractiveObject* /*pObject*/)
{
    m_bKillEffectHold = true;
    if (m_pTutorialMenu)
        m_pTutorialMenu->SetSuppressed(true);
}

void CGameMenuFlash::OnKillEffectStopped(CInteractiveObject* /*pObject*/)
{
    m_bKillEffectHold = false;
    if (m_pTutorialMenu)
        m_pTutorialMenu->SetSuppressed(false);
}

// Players that do not exist are skipped, so the same loop serves one or two players. A player
// without a HUD manager still gets the pause effect.
void CGameMenuFlash::SetPlayersPaused(bool bPaused)
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    if (!pObjects)
        return;
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
    {
        CPlayer* pPlayer = pObjects->GetPlayer(iPlayer);
        if (!pPlayer)
            continue;
        pPlayer->SetPauseEffect(bPaused);
        if (CPlayerHudManager* pHud = pPlayer->GetHudManager())
            pHud->OnPauseMenu(bPaused, HUD_PAUSE_FADE);
    }
}

// Static and free of member state, so the destructor can use it without involving the HUD manager
// or the sounds. Collisions take the inverse of the flag: paused true means enabled false.
void CGameMenuFlash::SetProcessPaused(bool bPaused)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_bPaused = bPaused;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CCollisions3DManager* pCollisions = pEngine ? pEngine->GetCollisionsManager() : nullptr)
        pCollisions->SetEnabled(!bPaused);
}

void CGameMenuFlash::SetMissionPaused(bool bPaused)
{
    if (m_pHudManager)
        m_pHudManager->OnPauseMenu(bPaused);
    SetProcessPaused(bPaused);
    IGlobalAccess* pAccess = GetGlobalAccess();
    if (IMissionSoundManager* pSounds = pAccess ? pAccess->GetMissionSoundManager() : nullptr)
        pSounds->SetGameSoundsMuted(bPaused);
}

void CGameMenuFlash::OnShowTutorialDetails()
{
    // Asked again while the details are open: the HUDs would keep their paused look as the one
    // to go back to.
    if (m_bTutorialPause)
        return;
    m_bTutorialPause = true;
    SetPlayersPaused(true);
    SetMissionPaused(true);
    OrvexRunLog("tutorial: details opened; the mission pauses");
}

// The pop-up and the players' pause look are cleared even if no tutorial pause is active; the
// mission-wide part is undone only when OnShowTutorialDetails set the flag, so a pause that came
// from elsewhere is not lifted here.
void CGameMenuFlash::OnHideTutorialDetails()
{
    if (!m_pTutorialMenu || !m_pTutorialMenu->IsVisible())
        return;
    m_pTutorialMenu->SetVisible(false);
    SetPlayersPaused(false);
    if (!m_bTutorialPause)
        return;
    SetMissionPaused(false);
    m_bTutorialPause = false;
    OrvexRunLog("tutorial: details closed; the mission goes on");
}

void CGameMenuFlash::SetTutorialMenu(CTutorialMenu* pTutorialMenu)
{
    // Passing the current menu again must return here, since the delete below would otherwise free
    // the very object that is then stored.
    if (pTutorialMenu == m_pTutorialMenu)
        return;
    delete m_pTutorialMenu;
    m_pTutorialMenu = pTutorialMenu;
    // Passing null removes the menu and releases the details key as well.
    BindDetailsKey(m_pTutorialMenu != nullptr);
}

void CGameMenuFlash::BindDetailsKey(bool bBind)
{
    if (!CInputAdapter::IsCreated())
        return;
    // The key is bound to OnSignal, so a details press waits in the same slot as the scene's
    // signals and is handled in Update.
    CInputAdapter::TSignalEvent& key = CInputAdapter::GetInstance()->GetPlayer(0).m_aMenuSignals[TUTORIAL_DETAILS_SIGNAL];
    if (bBind)
        key.Bind(this, &CGameMenuFlash::OnSignal);
    else
        key.UnbindIfBoundTo(this);
}

void CGameMenuFlash::UnbindRotateSignals()
{
    if (!CInputAdapter::IsCreated())
        return;
    // Goes through every player, not just m_iMenuPlayer: ShowMenu can run again for another player
    // without a HideMenu between, which leaves both bound.
    for (int32_t iPlayer = 0; iPlayer < CInputAdapter::PLAYERS; ++iPlayer)
        CInputAdapter::GetInstance()->RemoveMenuRotateSignalListener(ROTATE_SIGNAL, iPlayer, this);
}

bool CGameMenuFlash::IsLastMission()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    if (!pProfile)
        return false;
    // True from LOWEST_NEXT_MISSION up to and including -1. A next mission of -1 therefore gives
    // true, while 0 or more, or a value under the lower bound, gives false. A missing profile has
    // already answered false.
    return pProfile->m_iNextMission >= SProfile::LOWEST_NEXT_MISSION && pProfile->m_iNextMission <= -1;
}

void CGameMenuFlash::OnIsLastMissionCall(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnBool(pArgs, IsLastMission());
}

void CGameMenuFlash::ShowMenu(int32_t iKind, int32_t iPlayer)
{
    if (iKind == MENU_HIDDEN)
        return;
    // Comes before the movie test, so the statistics are logged even when no menu can be shown.
    if (iKind == MENU_ACCOMPLISHED)
        CMissionInGameStatisticsFlashCommunicationComponent::LogMissionStatistics();
    if (m_pMovie)
    {
        // The movie is told the kind and the player before it is made visible, so it does not
        // appear with the previous showing's content.
        m_pMovie->Invoke("ShowInGameMenu", "%d%d", iKind, iPlayer);
        m_pMovie->SetVisible(true);
        static const char* const KIND_NAMES[] = {"pause", "accomplished", "failed", "hidden", "kind 4", "kind 5",
                                                 "dog fight end", "survival end"};
        // The range test guards the eight-entry name table; a kind outside 0 to 7 is logged as
        // unknown but still shown.
        OrvexRunLog("in-game menu: shown (%s) for player %d",
                    iKind >= 0 && iKind < 8 ? KIND_NAMES[iKind] : "unknown kind", iPlayer);
    }
    else if (!m_bNoMovieReported)
    {
        // Without its movie there is nothing to show; the mission's own signals still leave it.
        m_bNoMovieReported = true;
        ORVEX_REPORT_BAD_INPUT("CGameMenuFlash::ShowInGameMenu", SFlashMenuConfiguration::FILE_NAME,
                               "the in-game menu has no movie; no menu is offered");
    }
    // The kind is stored even without a movie, so IsShown turns true and presses stop going to the
    // tutorial pop-up. Clearing m_bLeaveReported lets this showing report one leave option.
    m_iMenuKind = iKind;
    m_iMenuPlayer = iPlayer;
    m_bLeaveReported = false;
    // The player number indexes the adapter's data, so it is checked against PLAYERS first. An
    // out-of-range player still gets the menu, but no rotate signal.
    if (CInputAdapter::IsCreated() && iPlayer >= 0 && iPlayer < CInputAdapter::PLAYERS)
        CInputAdapter::GetInstance()->GetPlayer(iPlayer).m_aMenuRotateSignals[ROTATE_SIGNAL].Bind(
            this, &CGameMenuFlash::OnAnalogInputEvent);
    if (iKind == MENU_ACCOMPLISHED)
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        if (CSoundManager* pSounds = pEngine ? pEngine->GetSoundManager() : nullptr)
            pSounds->PlayMusic(ACCOMPLISHED_MUSIC, 0.0f, 1.0f);
    }
}

void CGameMenuFlash::HideMenu()
{
    if (m_iMenuKind == MENU_HIDDEN)
    {
        // A hidden menu hides the tutorial pop-up instead.
        if (m_pTutorialMenu && m_pTutorialMenu->IsVisible())
            m_pTutorialMenu->SetVisible(false);
        return;
    }
    // The kind changes at once while the movie is still playing its hide. From here presses are no
    // longer sent to the movie, yet Update keeps advancing it because that depends on visibility.
    m_iMenuKind = MENU_HIDDEN;
    // The movie plays its hide and says when it is done (OnMovieHidden).
    if (m_pMovie && m_pMovie->IsVisible())
        m_pMovie->Invoke("HideInGameMenu", "");
    if (m_pLeaderboards)
        m_pLeaderboards->Close();
    UnbindRotateSignals();
}

void CGameMenuFlash::OnSceneSignal(int32_t iSignal, bool bRelease, int32_t iPlayer)
{
    OnSignal({iSignal, bRelease ? CInputAdapter::SIGNAL_RELEASED : CInputAdapter::SIGNAL_PRESSED, iPlayer});
}

void CGameMenuFlash::OnSignal(const CInputAdapter::SSignalEvent& event)
{
    if (m_pLeaderboards && m_pLeaderboards->IsActive())
    {
        m_pLeaderboards->OnInput(event);
        // Drops a press queued before the leaderboards opened, so that it does not reach them, or
        // the menu behind them, in the next Update.
        m_iQueuedSignal.store(-1);
    }
    else if (event.m_iState == CInputAdapter::SIGNAL_PRESSED)
    {
        // compare_exchange_strong stores the press only if the slot still holds -1, so the first
        // press of a frame wins and later ones are lost. On failure it overwrites iNone, hence the
        // local variable.
        int64_t iNone = -1;
        // Player 1 with signal 14 packs to (1 << 32) | 14 = 4294967310. The uint32_t cast keeps a
        // negative signal's sign bits out of the player half. A negative player makes the whole
        // value negative, which reads as an empty slot.
        const int64_t iPacked =
            (static_cast<int64_t>(event.m_iPlayerIndex) << 32) | static_cast<uint32_t>(event.m_iId);
        m_iQueuedSignal.compare_exchange_strong(iNone, iPacked);
    }
    m_pFakePress->OnSignal(event);
}

void CGameMenuFlash::OnInputEvent(const CInputAdapter::SSignalEvent& event)
{
    if (event.m_iState != CInputAdapter::SIGNAL_PRESSED)
        return;
    // The order decides who gets the press: open leaderboards cover both the menu and the pop-up,
    // and a press with no taker is discarded.
    if (m_pLeaderboards && m_pLeaderboards->IsActive())
        m_pLeaderboards->OnInput(event);
    else if (m_iMenuKind == MENU_HIDDEN)
    {
        if (m_pTutorialMenu && m_pTutorialMenu->IsVisible())
            m_pTutorialMenu->OnInputEvent(event.m_iId, event.m_iPlayerIndex);
    }
    else if (m_pMovie)
        m_pMovie->Invoke("OnInputEvent", "%d%d", event.m_iId, event.m_iPlayerIndex);
}

void CGameMenuFlash::OnAnalogInputEvent(const CInputAdapter::SMenuRotateAnalogSignal& signal)
{
    if (m_pMovie)
        m_pMovie->Invoke("OnAnalogInputEvent", "%d%f%d", signal.m_iId, static_cast<double>(signal.m_fValue),
                         signal.m_iPlayerIndex);
}

int32_t CGameMenuFlash::TakeQueuedSignal()
{
    // Exchange reads and empties the slot in one step, so a press arriving from another thread is
    // not wiped unseen. Only the low half is returned: 4294967310 gives signal 14 and the player
    // is dropped.
    const int64_t iPacked = m_iQueuedSignal.exchange(-1);
    return iPacked < 0 ? -1 : static_cast<int32_t>(static_cast<uint32_t>(iPacked & 0xffffffff));
}

void CGameMenuFlash::OnMovieLeave(float fOption)
{
    if (m_bLeaveReported)
        return;
    const int32_t iOption = MovieValues::ToInt(fOption);
    // The float range is tested in negated form because every comparison with NaN is false, so NaN
    // ends up in the rejecting branch. A rejected value leaves m_bLeaveReported unset, and a valid
    // option can still follow.
    if (!(fOption > -1.0f && fOption < 5.0f) || iOption < LEAVE_RESUME || iOption > LEAVE_RESTART_FROM_CHECKPOINT)
    {
        ORVEX_REPORT_BAD_INPUT("CGameMenuFlash::OnHideInGameMenu", "in-game menu movie",
                               "HideInGameMenu: leave option %g %s; ignored", static_cast<double>(fOption),
                               std::isnan(fOption) ? "is not a number" : "is not 0 to 4");
        return;
    }
    // Set before the event fires, so a listener that makes the movie report again during the call
    // does not trigger a second leave.
    m_bLeaveReported = true;
    OrvexRunLog("in-game menu: left with option %d", iOption);
    m_LeaveEvent.Fire(static_cast<EPauseMenuLeaveOptions>(iOption));
}

void CGameMenuFlash::OnMovieHidden()
{
    if (m_pMovie)
        m_pMovie->SetVisible(false);
    m_bLeaveReported = false;
}

void CGameMenuFlash::OnHideInGameMenuCall(CVectorAnimationArgs* pArgs)
{
    // The number as the movie gave it: one that is not a leave option (not a number among them)
    // is said and ignored by OnMovieLeave.
    OnMovieLeave(VectorAnimationArgs::GetNumber(pArgs, 0, "HideInGameMenu"));
}

void CGameMenuFlash::OnInGameMenuHiddenCall(CVectorAnimationArgs* /*pArgs*/)
{
    OnMovieHidden();
}

void CGameMenuFlash::SetPlayerPaused(bool bPaused)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Tests one bit, so other game type bits do not matter. Without that bit, or without global
    // data, the stored value stays as it was.
    if (pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SINGLE_SCREEN) != 0)
        m_bPlayerPaused = bPaused;
}

void CGameMenuFlash::Update(float /*fDt*/)
{
    const COrvexEngine* pEngine = GetOrvexEngine();
    // Without an engine the step is 0: queued input is still delivered, but nothing moves forward
    // in time.
    const float fStep = pEngine ? pEngine->GetUnscaledTimeStep() : 0.0f;
    m_fAdvancedTime += fStep;
    // The press queued since the last frame goes to the shown menu, or to the tutorial pop-up.
    const int64_t iQueued = m_iQueuedSignal.exchange(-1);
    // Reverses the packing in OnSignal: 4294967310 gives signal 14 from the low half and player 1
    // from the shift by 32. It runs before the movie advances, so the press takes effect in this
    // frame.
    if (iQueued >= 0)
        OnInputEvent({static_cast<int32_t>(static_cast<uint32_t>(iQueued & 0xffffffff)), CInputAdapter::SIGNAL_PRESSED,
                      static_cast<int32_t>(iQueued >> 32)});
    if (m_pLeaderboards)
        m_pLeaderboards->Update(fStep);
    // Tests visibility rather than the menu kind, because a menu being hidden has kind 3 while its
    // hide animation still needs advancing to reach the InGameMenuHidden call. The tutorial
    // pop-ups stand still until then.
    if (m_pMovie && m_pMovie->IsVisible())
    {
        m_pMovie->Advance(fStep);
        // May call OnInputEvent from within, through the event connected in the constructor, when
        // a held direction repeats.
        m_pFakePress->Update(fStep);
        if (m_pInput)
            m_pInput->Update(fStep);
        if (m_pOptions)
            m_pOptions->Update(fStep);
    }
    else if (m_pTutorialMenu)
    {
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        // Refreshed every frame before the update, so the pop-ups react to a cinematic or a
        // suspended player in the same frame, and are released once neither holds.
        m_pTutorialMenu->SetHeld((pGlobalData && pGlobalData->m_session.m_bCinematicMode) || m_bPlayerPaused);
        m_pTutorialMenu->Update(fStep);
    }
}
