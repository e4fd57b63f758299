/*
 * Shows the press-start screen and carries it from the first start press to the change of scene. A
 * press takes the scene from ListenForPress through OnButton to StartLoading, whose thread
 * executes Run and leaves its result in m_iLoadOutcome. OnNextFrame drives the rest in a fixed
 * order: it serves a load the thread asked for, takes the outcome, animates, and once loaded fades
 * the sound before MoveOn. The request flags are shared under m_LoadMutex, while the state and the
 * outcome are atomics. The thread must be ended before the scene's members go, because Run uses
 * the loader, the mutex and the condition variable.
 */
#include "Game/Scenes/FrontEnd/PressStartScene.h"

#include "Game/Curtains/VNFadingSceneCurtain.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/FrontEnd/BeforeMenuSounds.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Threads.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const char kFolder[] = "VorennaProject\\UI\\Loading\\Press_start_button\\";

// A null sprite is ignored, so Animate may run before the sprites are built or after they are
// released. The colour stays white and only the opacity varies.
void SetSpriteAlpha(CSprite2D* pSprite, float fAlpha)
{
    if (pSprite)
        pSprite->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, fAlpha));
}

// Takes the pointer by reference, so the caller's member becomes null and a second release deletes
// nothing.
template <class T>
void DeleteAndClear(T*& pObject)
{
    delete pObject;
    pObject = nullptr;
}
} // namespace

CPressStartScene::CPressStartScene(ProfileLoader loader) : m_Loader(std::move(loader)) {}

// Repeats the steps of DeInit for a scene destroyed without it. After a DeInit, m_bListening and
// m_bThreadStarted are false and the sprite pointers null, so those steps find nothing left to do.
CPressStartScene::~CPressStartScene()
{
    StopListening();
    EndThread();
    ReleaseSprites();
    BeforeMenuSounds::StopAndRelease(m_pSound);
}

// Only French looks at the region: region 0 gives the FR picture, any other the CAN (FR) one. A
// language without a case of its own gets the English picture. The result is a file name only;
// BuildSprites puts kFolder in front.
const char* CPressStartScene::GetTextTextureName(int32_t iLanguage, int32_t iRegion)
{
    switch (iLanguage)
    {
    case COSManager::LANGUAGE_FRENCH: return iRegion != 0 ? "press_start_button_CAN (FR).dds" : "press_start_button_FR.dds";
    case COSManager::LANGUAGE_GERMAN: return "press_start_button_DE.dds";
    case COSManager::LANGUAGE_SPANISH: return "press_start_button_ES _ LAT.dds";
    case COSManager::LANGUAGE_ITALIAN: return "press_start_button_IT.dds";
    case COSManager::LANGUAGE_POLISH: return "press_start_button_PL.dds";
    case COSManager::LANGUAGE_JAPANESE: return "press_start_button_JP.dds";
    case COSManager::LANGUAGE_RUSSIAN: return "press_start_button_RUS.dds";
    default: return "press_start_button_ENG_USA.dds";
    }
}

float CPressStartScene::ComputeScale(float fScreenWidth, int32_t iTextureWidth)
{
    // The negated comparison also catches NaN, which a plain "<= 0" would let through; isfinite
    // then rejects infinity. A valid pair such as a 1280 wide screen and a 2048 wide texture gives
    // 0.625.
    if (iTextureWidth <= 0 || !(fScreenWidth > 0.0f) || !std::isfinite(fScreenWidth))
    {
        // The background sets the scale of the whole screen: without it the pictures keep their size.
        ORVEX_REPORT_BAD_INPUT("CPressStartScene::Init", BACKGROUND_TEXTURE,
                               "the background has no width (%d) on a screen %g wide; the pictures are drawn at scale 1",
                               iTextureWidth, static_cast<double>(fScreenWidth));
        return 1.0f;
    }
    return fScreenWidth / static_cast<float>(iTextureWidth);
}

void CPressStartScene::Init()
{
    COrvexScene::Init();
    // The game's file layer is made by the game's start; the screen does not make one.
    if (CVNFileSystemManager::IsCreated() && CVNFileSystemManager::GetInstance()->IsArchiveMode())
        CVNFileSystemManager::GetInstance()->SetSceneDataArchives("dummy", true);
    BuildSprites();
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->StopMusic(0.0f);
    // An event still held from an earlier Init is let go before m_pSound is overwritten.
    BeforeMenuSounds::StopAndRelease(m_pSound);
    m_pSound = BeforeMenuSounds::GetEvent(BeforeMenuSounds::PRESS_START_EVENT, "CPressStartScene::Init");
    m_fSoundVolume = 1.0f;
    BeforeMenuSounds::SetVolume(m_pSound, m_fSoundVolume);
    BeforeMenuSounds::Start(m_pSound);
    // Cleared so that a scene initialised again can fade and move on again; OnNextFrame stops
    // early while it is set.
    m_bMovedOn = false;
    ListenForPress();
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_session.m_gameType = GAME_TYPE_FRONT_END;
    LocalisationPacks::LoadLockitFiles();
    if (CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr;
        pMessages->SetScreenParameter(pFonts ? pFonts->GetFont(0) : nullptr);
        pMessages->RebuildScreens();
    }
}

void CPressStartScene::BuildSprites()
{
    ReleaseSprites();
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pScreen = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr;
    // Without an engine, render manager or viewport the width is 0, which ComputeScale reports and
    // answers with scale 1.
    const float fScreenWidth = pScreen ? pScreen->m_fReferenceWidth : 0.0f;
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    const int32_t iLanguage = pOS ? pOS->GetLanguage() : COSManager::LANGUAGE_ENGLISH;
    const int32_t iRegion = pOS ? pOS->GetRegion() : COSManager::REGION;

    m_pBackgroundTexture = new CTexture(BACKGROUND_TEXTURE, false);
    m_pTextTexture = new CTexture((std::string(kFolder) + GetTextTextureName(iLanguage, iRegion)).c_str(), false);
    m_pBarTexture = new CTexture(BAR_TEXTURE, false);
    // Must come before the sprites, since their sizes and the bar's height all multiply by it. At
    // scale 0.625 the bar's y is -241 * 0.625 = -150.625, while BAR_X stays 10 at any scale.
    m_fScale = ComputeScale(fScreenWidth, m_pBackgroundTexture->GetWidth());

    m_pBackground = new CSprite2D;
    m_pBackground->GetMaterial()->SetTexture(m_pBackgroundTexture);
    m_pBackground->SetSize(static_cast<float>(m_pBackgroundTexture->GetWidth()) * m_fScale,
                           static_cast<float>(m_pBackgroundTexture->GetHeight()) * m_fScale);
    m_pBackground->SetPriority(BACKGROUND_PRIORITY);

    m_pBar = new CSprite2D;
    m_pBar->GetMaterial()->SetTexture(m_pBarTexture);
    m_pBar->SetSize(static_cast<float>(m_pBarTexture->GetWidth()) * m_fScale,
                    static_cast<float>(m_pBarTexture->GetHeight()) * m_fScale);
    m_pBar->SetPosition(BAR_X, BAR_Y_TEXELS * m_fScale);
    m_pBar->SetPriority(BAR_PRIORITY);

    m_pText = new CSprite2D;
    m_pText->GetMaterial()->SetTexture(m_pTextTexture);
    m_pText->SetSize(static_cast<float>(m_pTextTexture->GetWidth()) * m_fScale,
                     static_cast<float>(m_pTextTexture->GetHeight()) * m_fScale);
    m_pText->SetPriority(TEXT_PRIORITY);
    m_pBar->AddChild(m_pText);
    m_fAnimationTime = 0.0f;
}

void CPressStartScene::ReleaseSprites()
{
    // The child leaves its parent, and the sprites their textures, before they go.
    if (m_pBar && m_pText)
        m_pBar->RemoveChild(m_pText);
    DeleteAndClear(m_pText);
    DeleteAndClear(m_pBar);
    DeleteAndClear(m_pBackground);
    DeleteAndClear(m_pTextTexture);
    DeleteAndClear(m_pBarTexture);
    DeleteAndClear(m_pBackgroundTexture);
}

// Used by Init and again after a failed load. Freeing both devices matters the second time:
// OnButton refuses a press while either player holds one, and the failed attempt left player 0
// with a device.
void CPressStartScene::ListenForPress()
{
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    pInput->UnassignPlayerDevice(0);
    pInput->UnassignPlayerDevice(1);
    // The adapter counts at least one player; with both devices free none plays.
    pInput->SetPlayersCount(1);
    pInput->GetButtonInfoFunctors().Remove(this, &CPressStartScene::OnButton);
    pInput->GetButtonInfoFunctors().Add(this, &CPressStartScene::OnButton);
    m_bListening = true;
    m_iState.store(STATE_WAITING);
}

void CPressStartScene::StopListening()
{
    if (!m_bListening)
        return;
    m_bListening = false;
    if (CInputAdapter::IsCreated())
        CInputAdapter::GetInstance()->GetButtonInfoFunctors().Remove(this, &CPressStartScene::OnButton);
}

// Acts on the press and not on the release. The scene must be waiting, so presses in the hidden,
// loading and loaded states do nothing.
void CPressStartScene::OnButton(const CInputAdapter::SBaseButtonInfo& info)
{
    if (m_iState.load() != STATE_WAITING || info.m_iReleased != 0 || info.m_iButton != CInputAdapter::BUTTON_START)
        return;
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    if (pInput->FindDeviceSetOwner(info.m_Device) != -1 || pInput->GetPlayer(0).GetDeviceSet() ||
        pInput->GetPlayer(1).GetDeviceSet())
        return;
    pInput->SetPlayersCount(1);
    // If the device cannot be assigned the scene stays in the waiting state and keeps listening,
    // so a later press can try again.
    if (!pInput->AssignDeviceToPlayer(0, info.m_Device))
        return;
    StartLoading();
}

void CPressStartScene::StartLoading()
{
    StopListening();
    m_iState.store(STATE_LOADING);
    m_iLoadOutcome.store(OUTCOME_NONE);
    {
        // The flags are reset before the thread starts; an answer left from an earlier load would
        // otherwise end the new wait at once.
        std::lock_guard<std::mutex> lock(m_LoadMutex);
        m_bLoadAsked = false;
        m_bLoadAnswered = false;
        m_bEnding = false;
    }
    // The previous load's thread has ended; it is waited for before the next starts.
    if (m_bThreadStarted)
        Join();
    m_bThreadStarted = true;
    CThread::Start();
}

// An empty loader tests false and selects the hand-over to the main thread. Storing the outcome is
// the last thing the thread does, so the Join in TakeLoadOutcome has little to wait for.
void CPressStartScene::Run()
{
    const bool bLoaded = m_Loader ? m_Loader() : LoadOnMainThread();
    m_iLoadOutcome.store(bLoaded ? OUTCOME_LOADED : OUTCOME_FAILED);
}

bool CPressStartScene::LoadOnMainThread()
{
    std::unique_lock<std::mutex> lock(m_LoadMutex);
    m_bLoadAsked = true;
    // The condition is tested again at each wake-up, so a spurious one does not end the wait.
    // m_bEnding lets EndThread release the thread when no further frame will answer it.
    m_LoadAnswered.wait(lock, [this] { return m_bLoadAnswered || m_bEnding; });
    // StartLoading does not clear m_bLoadResult, so it counts only together with m_bLoadAnswered.
    // A wait cut short by m_bEnding returns false.
    return m_bLoadAnswered && m_bLoadResult;
}

void CPressStartScene::ServeLoadRequest()
{
    {
        std::lock_guard<std::mutex> lock(m_LoadMutex);
        // m_bLoadAsked stays set after the answer; m_bLoadAnswered is what keeps later frames from
        // loading again.
        if (!m_bLoadAsked || m_bLoadAnswered)
            return;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (pProfiles)
        pProfiles->LoadProfile();
    // A missing profile manager counts as a failed load but is still answered, otherwise the
    // thread would wait on. The mutex is not held during LoadProfile.
    const bool bLoaded = pProfiles && pProfiles->IsProfileLoaded();
    {
        std::lock_guard<std::mutex> lock(m_LoadMutex);
        m_bLoadResult = bLoaded;
        m_bLoadAnswered = true;
    }
    m_LoadAnswered.notify_all();
}

void CPressStartScene::TakeLoadOutcome()
{
    // The exchange reads and clears in one step, so an outcome is handled once. It may arrive in
    // the frame that served the load or in a later one, depending on when the thread wakes.
    const int32_t iOutcome = m_iLoadOutcome.exchange(OUTCOME_NONE);
    if (iOutcome == OUTCOME_NONE)
        return;
    Join();
    if (iOutcome == OUTCOME_FAILED)
    {
        ListenForPress();
        return;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
        pProfiles->SetPresence(3, 0);
    m_iState.store(STATE_LOADED);
}

void CPressStartScene::EndThread()
{
    if (!m_bThreadStarted)
        return;
    {
        // Set under the mutex so the change cannot fall between the thread's test of the condition
        // and its going to sleep, where the notification would be missed. A loader given to the
        // constructor is not interrupted: Join waits until it returns.
        std::lock_guard<std::mutex> lock(m_LoadMutex);
        m_bEnding = true;
    }
    m_LoadAnswered.notify_all();
    Join();
    m_bThreadStarted = false;
}

void CPressStartScene::DeInit()
{
    // Listening stops first, so no press can start a new thread once EndThread has finished.
    StopListening();
    EndThread();
    ReleaseSprites();
    BeforeMenuSounds::StopAndRelease(m_pSound);
    COrvexScene::DeInit();
}

void CPressStartScene::Animate(float fDt)
{
    const int32_t iState = m_iState.load();
    if (iState == STATE_HIDDEN)
    {
        if (m_pBar)
            m_pBar->SetVisible(false);
        if (m_pText)
            m_pText->SetVisible(false);
        // The pulse starts from its beginning when the sprites are shown again.
        m_fAnimationTime = 0.0f;
        SetSpriteAlpha(m_pText, 0.0f);
        SetSpriteAlpha(m_pBar, 0.0f);
        return;
    }
    if (m_pBar)
        m_pBar->SetVisible(true);
    if (m_pText)
        m_pText->SetVisible(true);
    m_fAnimationTime += fDt;
    // One pulse lasts 2 * pi / 4.188667, about 1.5 s. At time 0 the alpha is 0.5 * 1.2 = 0.6; the
    // factor 1.2 pushes the peak over 1, and the clamp holds the text fully opaque for a while
    // before it falls to 0.
    if (iState == STATE_WAITING)
    {
        // A pulse of the text.
        SetSpriteAlpha(m_pText, std::min(1.0f, (std::sin(m_fAnimationTime * 4.188667f) + 1.0f) * 0.5f * 1.2f));
        return;
    }
    // Loading and loaded: the text and the bar breathe together.
    const float fAlpha = (std::cos(m_fAnimationTime * 1.2566f) + 1.0f) * 0.5f;
    // A breath takes about 5 s: alpha 1 at time 0, 0 at 2.5 s. The time is not restarted when
    // loading begins, so the curve is joined wherever the waiting time has brought it.
    SetSpriteAlpha(m_pText, fAlpha);
    SetSpriteAlpha(m_pBar, fAlpha);
}

void CPressStartScene::MoveOn()
{
    if (m_bMovedOn)
        return;
    // Set before the work, so a call that finds no scene manager is not repeated every frame.
    m_bMovedOn = true;
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return;
    if (CVNFadingSceneCurtain* pCurtain = SceneAllocation::New<CVNFadingSceneCurtain>("CVNFadingSceneCurtain"))
        pScenes->SetCurtain(pCurtain);
    if (CFMVScene* pVideo = SceneAllocation::New<CFMVScene>("CFMVScene"))
        pScenes->EnqueueScene(pVideo);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr)
        pProfile->m_bIntroSeen = 1;
    // Comes last, after the curtain is set and the video queued, since it switches to whatever is
    // queued by then.
    pScenes->ChangeToNextEnqueuedScene();
}

void CPressStartScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    if (m_uFrameSleepMs > 0)
        Sleep(m_uFrameSleepMs);
    ServeLoadRequest();
    TakeLoadOutcome();
    Animate(fDt);
    if (m_iState.load() != STATE_LOADED || m_bMovedOn)
        return;
    if (m_pSound)
    {
        // With frames of 0.25 s the volume goes 1, 0.75, 0.5, 0.25, 0, and the scene moves on in
        // the fourth frame. The clamp keeps a long frame from passing a negative volume.
        m_fSoundVolume = std::max(0.0f, m_fSoundVolume - fDt * SOUND_FADE_SPEED);
        BeforeMenuSounds::SetVolume(m_pSound, m_fSoundVolume);
    }
    // Without a sound there is nothing to fade, and the scene moves on in the first frame that
    // finds the profile loaded.
    if (!m_pSound || m_fSoundVolume <= 0.0f)
        MoveOn();
}
