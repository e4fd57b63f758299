/*
 * Runs a movie from start to end as one scene and then hands over to the menu. Init creates the
 * subtitles and player and registers for events, OnNextFrame advances both, and DeInit undoes the
 * registrations before it frees the objects. A skip and a natural end share one way out: OnButton
 * only stops the player, and the player's end event leads to OnVideoEnd, which makes the scene
 * change. Two atomic flags let the skip and the change each happen once, whichever thread asks.
 */
#include "Game/Scenes/FrontEnd/FMVScene.h"

#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Video/Subtitles.h"
#include "Game/Video/VideoPlayer_W.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

// After a normal DeInit both pointers are null and m_bListening is false, so the teardown does not
// run a second time.
CFMVScene::~CFMVScene()
{
    // A scene torn down without DeInit (the application's end) still lets go of everything.
    if (m_pPlayer || m_pSubtitles || m_bListening)
        CFMVScene::DeInit();
}

void CFMVScene::Init()
{
    COrvexScene::Init();
    m_pSubtitles = new CSubtitles(SUBTITLES_FILE);
    m_pPlayer = new CVideoPlayer_W(MOVIE_FILE);
    COrvexEngine* pEngine = GetOrvexEngine();
    if (COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr)
        pOS->GetSystemEvents().Add(this, &CFMVScene::OnSystemEvent);
    // Bound before Open and Play, so that an end raised by a movie that fails to open or start
    // still reaches OnVideoEnd.
    m_pPlayer->GetEndEvent().Bind(this, &CFMVScene::OnVideoEnd);
    // A failed Open does not stop Init: Play is called all the same, and m_bOpened only decides
    // whether the movie's log lines are written.
    m_bOpened = m_pPlayer->Open();
    m_pPlayer->Play();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->StopMusic(MUSIC_STOP_FADE);
    if (COverlayFpsMeter::IsCreated())
        COverlayFpsMeter::GetInstance()->ResetStatistics();
    CMissionSoundManager_XPW::InitSoundSystem();
    // The buttons come last, when the player already exists for a skip to stop.
    if (CInputAdapter* pInput = CInputAdapter::GetInstance())
        pInput->GetButtonInfoFunctors().Add(this, &CFMVScene::OnButton);
    // Tells DeInit that there are registrations to take back.
    m_bListening = true;
}

void CFMVScene::DeInit()
{
    // Registrations go first, so that no new button or system event is sent to a scene whose
    // player is being deleted.
    if (m_bListening)
    {
        if (CInputAdapter::IsCreated())
            CInputAdapter::GetInstance()->GetButtonInfoFunctors().Remove(this, &CFMVScene::OnButton);
        COrvexEngine* pEngine = GetOrvexEngine();
        if (COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr)
            pOS->GetSystemEvents().Remove(this, &CFMVScene::OnSystemEvent);
        m_bListening = false;
    }
    if (m_pPlayer)
    {
        // Unbound before Close, so that closing the player cannot raise the end event and start a
        // scene change in the middle of the teardown.
        m_pPlayer->GetEndEvent().Unbind();
        m_pPlayer->Close();
        delete m_pPlayer;
        m_pPlayer = nullptr;
    }
    // Deleting null does nothing, so this holds for a scene that never ran Init.
    delete m_pSubtitles;
    m_pSubtitles = nullptr;
    COrvexScene::DeInit();
}

void CFMVScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    if (m_pPlayer)
    {
        // Said once the scene runs (its start is logged after Init).
        if (m_bOpened && !m_bAnnounced)
        {
            m_bAnnounced = true;
            OrvexRunLog("intro video: %s %d x %d, %g frames a second, sound %d channels %d Hz", MOVIE_FILE,
                        m_pPlayer->GetWidth(), m_pPlayer->GetHeight(), m_pPlayer->GetFrameRate(),
                        m_pPlayer->GetSoundChannels(), m_pPlayer->GetSoundFrequency());
        }
        // The player moves first, so the subtitles get the movie time of this frame and not of the
        // one before.
        m_pPlayer->Update(fDt);
        // The subtitles follow the movie's clock, not the frames.
        if (m_pSubtitles)
            m_pSubtitles->Update(fDt, m_pPlayer->GetTime());
    }
    // The profile may be written while the intro plays: its icon goes on turning.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->UpdateStorageIndicator(fDt);
}

void CFMVScene::OnButton(const CInputAdapter::SBaseButtonInfo& info)
{
    // Despite its name, m_iReleased holds the button's state: only the pressed value goes on, so
    // letting go of the button does not skip.
    if (info.m_iReleased != CInputAdapter::SIGNAL_PRESSED || info.m_iButton != SKIP_BUTTON ||
        info.m_iPlayerIndex != SKIP_PLAYER || !m_pPlayer)
        return;
    // The exchange returns the earlier value, so of two presses only the first finds false and
    // reaches Stop.
    if (m_bSkipped.exchange(true))
        return;
    m_pPlayer->Stop();
}

// Reached through the player's end event, for a skipped movie as well as one that played out.
void CFMVScene::OnVideoEnd()
{
    // A second end event would otherwise change the scene again and pass over the next queued one.
    if (m_bLeaving.exchange(true))
        return;
    // Logged while the player still exists, since its counters go with it in DeInit. A movie that
    // did not open has no figures to report.
    if (m_bOpened && m_pPlayer)
        OrvexRunLog("intro video: %d pictures shown, %d skipped, %d subtitle entries shown, ended after %.1f s%s",
                    m_pPlayer->GetPicturesShown(), m_pPlayer->GetPicturesSkipped(),
                    m_pSubtitles ? m_pSubtitles->GetStartedCount() : 0, m_pPlayer->GetTime(),
                    m_bSkipped.load() ? " (skipped by player 0)" : "");
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (pScenes)
    {
        // The curtain is set before the change is requested, so that it is in place for it. If
        // none could be allocated, the change goes ahead without one.
        if (CVNFadingSceneCurtain* pCurtain = SceneAllocation::New<CVNFadingSceneCurtain>("CVNFadingSceneCurtain"))
            pScenes->SetCurtain(pCurtain);
        // The start-up queued the main menu behind the intro; without one a new menu is made.
        if (pScenes->GetEnqueuedScenesCount() > 0)
            pScenes->ChangeToNextEnqueuedScene();
        else if (CMainMenuFlashScene* pMenu = CreateMainMenuScene(0))
            pScenes->ChangeScene(pMenu);
    }
    // Does not depend on the scene manager: the menu music is started even when no scene could be
    // changed.
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->PlayMusic(MENU_MUSIC, MUSIC_FADE, MUSIC_FADE);
}

// System events have no effect on the intro here.
void CFMVScene::OnSystemEvent(const COSManager::SSystemEvent&) {}
