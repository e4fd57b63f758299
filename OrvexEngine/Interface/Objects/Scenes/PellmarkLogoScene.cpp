/*
 * Plays a timed sequence of logo sprites over a black background, then changes to the next scene.
 * Init creates the textures and sprites and binds OnStateEvent to the state machine, which
 * OnNextFrame steps once a frame. A fading state changes an alpha on each update, while a holding
 * state sends itself a delayed event on entry and leaves when it arrives. The state numbers do not
 * follow the playing order, which is 0, 6, 7, 1, 2, 3, 4, 5, 8. The last state calls HandOver,
 * which gives away the curtain.
 */
#include "OrvexEngine/Interface/Objects/Scenes/PellmarkLogoScene.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Win32/Threads.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const kGameLogos[] = {CPellmarkLogoScene::GAME_LOGO_1, CPellmarkLogoScene::GAME_LOGO_2};

// The engine logo is drawn at the 720p picture's size.
constexpr float kEngineLogoWidth = 1280.0f;
constexpr float kEngineLogoHeight = 720.0f;
// The background lies behind the logos (a higher priority value is drawn first).
constexpr int kBackgroundPriority = 1;

// A null sprite is accepted because GetGameLogo returns null when the scene has no game logos.
void SetAlpha(CSprite2D* pSprite, float fAlpha)
{
    if (pSprite)
        pSprite->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, fAlpha));
}

// Takes the pointer by reference so that the member itself becomes null. This lets ReleaseContent
// run in DeInit and again in the destructor without deleting twice.
template <class T>
void DeleteAndClear(T*& pObject)
{
    delete pObject;
    pObject = nullptr;
}
} // namespace

// Starts with the two built-in game logos; SetGameLogoFiles can replace them until Init reads the
// list.
CPellmarkLogoScene::CPellmarkLogoScene(COverlayCurtain* pCurtain, COrvexSceneManager* pSceneManager)
    : m_pCurtain(pCurtain), m_pSceneManager(pSceneManager), m_pszGameLogoFiles(kGameLogos),
      m_iGameLogoFileCount(static_cast<int32_t>(sizeof(kGameLogos) / sizeof(kGameLogos[0])))
{
}

CPellmarkLogoScene::~CPellmarkLogoScene()
{
    // Unbound first, so that the machine holds no callback into a scene that is being destroyed.
    m_StateMachine.GetHandler().Unbind();
    ReleaseContent();
    // Never installed: nobody else will delete it.
    delete m_pCurtain;
}

// Keeps the pointer and does not copy the array, so the array must stay alive until Init has read
// it. A null array or a negative count gives no game logos: (null, 3) is stored as a count of 0.
void CPellmarkLogoScene::SetGameLogoFiles(const char* const* pszFiles, int32_t iCount)
{
    m_pszGameLogoFiles = pszFiles;
    m_iGameLogoFileCount = pszFiles ? std::max(iCount, 0) : 0;
}

// The manager given to the constructor wins. Otherwise the engine's is looked up on each call, and
// the result is null while there is no engine.
COrvexSceneManager* CPellmarkLogoScene::SceneManager() const
{
    if (m_pSceneManager)
        return m_pSceneManager;
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSceneManager() : nullptr;
}

CSprite2D* CPellmarkLogoScene::GetGameLogo(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_vGameLogos.GetCount() ? m_vGameLogos[iIndex] : nullptr;
}

void CPellmarkLogoScene::Init()
{
    COrvexScene::Init();
    // Sizes in the reference units of the first screen viewport; the video size the render
    // manager built its screens for.
    float fW = 0.0f, fH = 0.0f, fVideoW = 0.0f, fVideoH = 0.0f;
    // Without an engine or a render manager the sizes stay 0, and the scene is still built, with
    // the rating logo, game logos and background at zero size.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRenderManager = pEngine->GetRenderManager())
        {
            if (const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(0))
            {
                fW = pViewport->m_fReferenceWidth;
                fH = pViewport->m_fReferenceHeight;
            }
            fVideoW = static_cast<float>(pRenderManager->GetWindowWidth());
            fVideoH = static_cast<float>(pRenderManager->GetWindowHeight());
        }
    // Full width, the texture's aspect kept (nothing without a video size or a texture).
    const auto LogoSprite = [&](CTexture* pTexture) {
        CSprite2D* pSprite = new CSprite2D;
        pSprite->GetMaterial()->SetTexture(pTexture);
        const float fTextureW = static_cast<float>(pTexture->GetWidth());
        // The bracket turns the video's shape into a width in reference units: with fH 720 and a
        // 1920x1080 video it is 720 * 1920 / 1080 = 1280. A 1024x512 texture then gets the height
        // 512 * 1280 / 1024 = 640. The two tests keep a zero video height or texture width out of
        // the divisions.
        const float fHeight = (fVideoH > 0.0f && fTextureW > 0.0f)
                                  ? std::trunc(static_cast<float>(pTexture->GetHeight()) * (fH * fVideoW / fVideoH) / fTextureW)
                                  : 0.0f;
        pSprite->SetSize(fW, fHeight);
        // Starts fully transparent; the logo's own state raises the alpha later.
        SetAlpha(pSprite, 0.0f);
        pSprite->SetPriority(0);
        return pSprite;
    };

    // The textures come before the sprites because LogoSprite reads the texture's size to work out
    // the sprite's height.
    m_pEngineLogoTexture = new CTexture(ENGINE_LOGO, false);
    for (int32_t i = 0; i < m_iGameLogoFileCount; ++i)
        m_vGameLogoTextures.PushBack(new CTexture(m_pszGameLogoFiles[i], false));
    m_pRatingLogoTexture = new CTexture(RATING_LOGO, false);

    m_pEngineLogo = new CSprite2D;
    m_pEngineLogo->GetMaterial()->SetTexture(m_pEngineLogoTexture);
    m_pEngineLogo->SetSize(kEngineLogoWidth, kEngineLogoHeight);
    m_pEngineLogo->SetAlpha(0.0f);
    m_pEngineLogo->SetPriority(0);
    for (int32_t i = 0; i < m_vGameLogoTextures.GetCount(); ++i)
        m_vGameLogos.PushBack(LogoSprite(m_vGameLogoTextures[i]));
    m_pRatingLogo = LogoSprite(m_pRatingLogoTexture);

    m_pBackground = new CSprite2D;
    m_pBackground->SetSize(fW, fH);
    m_pBackground->SetPriority(kBackgroundPriority);
    m_pBackground->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));

    // Bound only after the sprites exist, since OnStateEvent uses the rating and engine logos
    // without a null check, and before the first GoToState, so that the handler is in place for
    // the first state.
    m_StateMachine.GetHandler().Bind(this, &CPellmarkLogoScene::OnStateEvent);
    m_StateMachine.SetStatesCount(STATE_COUNT);
    m_StateMachine.GoToState(STATE_WAITING);
    // Overwrites an earlier SetAutoAdvance, so a caller that wants the scene to stop before the
    // hand-over must switch it off after Init.
    m_bAutoAdvance = true;
    m_bDone = false;
}

void CPellmarkLogoScene::DeInit()
{
    COrvexScene::DeInit();
    ReleaseContent();
}

void CPellmarkLogoScene::ReleaseContent()
{
    // The sprites let go of their textures before the textures go.
    DeleteAndClear(m_pEngineLogo);
    DeleteAndClear(m_pBackground);
    for (int32_t i = 0; i < m_vGameLogos.GetCount(); ++i)
        delete m_vGameLogos[i];
    // Emptied so that GetGameLogo cannot return a deleted sprite and a second release finds
    // nothing to delete.
    m_vGameLogos.Clear();
    DeleteAndClear(m_pRatingLogo);
    DeleteAndClear(m_pEngineLogoTexture);
    for (int32_t i = 0; i < m_vGameLogoTextures.GetCount(); ++i)
        delete m_vGameLogoTextures[i];
    m_vGameLogoTextures.Clear();
    DeleteAndClear(m_pRatingLogoTexture);
}

void CPellmarkLogoScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    m_StateMachine.Update(fDt);
    // A rest of 0 skips the call altogether. The default of 10 ms holds the scene to roughly 100
    // frames a second at most.
    if (m_uFrameSleepMs > 0)
        Sleep(m_uFrameSleepMs);
}

// Having no curtain counts as uncovered, but having no scene manager does not, so the sequence
// then stays in its waiting state.
bool CPellmarkLogoScene::Uncovered() const
{
    const COrvexSceneManager* pScenes = SceneManager();
    if (!pScenes)
        return false;
    const COverlayCurtain* pCurtain = pScenes->GetCurrentCurtain();
    return !pCurtain || pCurtain->GetState() == COverlayCurtain::CURTAIN_HIDDEN;
}

// Without a scene manager this returns before m_bDone is set, so STATE_HAND_OVER tries again on
// its next update.
void CPellmarkLogoScene::HandOver()
{
    COrvexSceneManager* pScenes = SceneManager();
    if (!pScenes)
        return;
    if (m_pCurtain)
    {
        pScenes->SetCurtain(m_pCurtain); // the scene manager owns it from now on
        // Cleared so that the destructor does not delete a curtain that now belongs to the scene
        // manager.
        m_pCurtain = nullptr;
    }
    pScenes->ChangeToNextEnqueuedScene();
    m_bDone = true;
}

void CPellmarkLogoScene::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    const bool bEnter = pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER;
    const bool bUpdate = pInfo->m_iEvent == CStateMachine::STATE_EVENT_UPDATE;
    const float fDt = pInfo->m_fDt;
    const int32_t iLogos = m_vGameLogos.GetCount();
    switch (pInfo->m_iState)
    {
    // Polled on each update, so the sequence starts on the first frame that finds the screen
    // uncovered.
    case STATE_WAITING:
        if (bUpdate && Uncovered())
            m_StateMachine.GoToState(STATE_RATING_LOGO_FADE_IN);
        break;
    case STATE_RATING_LOGO_FADE_IN:
        if (bEnter)
            m_fLogoAlpha = 0.0f;
        else if (bUpdate)
        {
            // The clamp makes the last value exactly 1, which the equality test below relies on:
            // 0.99 + 0.016 becomes 1.0, not 1.006.
            m_fLogoAlpha = std::min(m_fLogoAlpha + fDt, 1.0f);
            SetAlpha(m_pRatingLogo, m_fLogoAlpha);
            if (m_fLogoAlpha == 1.0f)
                m_StateMachine.GoToState(STATE_RATING_LOGO_HELD);
        }
        break;
    case STATE_RATING_LOGO_HELD:
        if (bEnter)
            m_StateMachine.SendEvent(EVENT_TIME_UP, RATING_HOLD);
        else if (pInfo->m_iEvent == EVENT_TIME_UP)
        {
            // The rating logo has no fade-out. It is hidden at once, or it would stay on screen at
            // the same priority as the engine logo.
            m_pRatingLogo->SetVisible(false);
            m_StateMachine.GoToState(STATE_ENGINE_LOGO_FADE_IN);
        }
        break;
    case STATE_ENGINE_LOGO_FADE_IN:
        if (bEnter)
        {
            m_fEngineFadeIn = 0.0f;
            OnEngineLogoStart();
        }
        else if (bUpdate)
        {
            // At 1.4285715 a second, 0.35 s gives an alpha of about 0.5 and 0.7 s reaches 1.
            m_fEngineFadeIn = std::min(m_fEngineFadeIn + fDt * ENGINE_FADE_IN_SPEED, 1.0f);
            m_pEngineLogo->SetAlpha(m_fEngineFadeIn);
            if (m_fEngineFadeIn == 1.0f)
                m_StateMachine.GoToState(STATE_ENGINE_LOGO_HELD);
        }
        break;
    case STATE_ENGINE_LOGO_HELD:
        if (bEnter)
            m_StateMachine.SendEvent(EVENT_TIME_UP, ENGINE_HOLD);
        else if (pInfo->m_iEvent == EVENT_TIME_UP)
            m_StateMachine.GoToState(STATE_ENGINE_LOGO_FADE_OUT);
        break;
    case STATE_ENGINE_LOGO_FADE_OUT:
        if (bEnter)
            m_fEngineFadeOut = 1.0f;
        else if (bUpdate)
        {
            // Clamped at 0 for the same reason as the fade-ins: the state is left only when the
            // value equals 0 exactly.
            m_fEngineFadeOut = std::max(m_fEngineFadeOut - fDt * ENGINE_FADE_OUT_SPEED, 0.0f);
            SetAlpha(m_pEngineLogo, m_fEngineFadeOut);
            if (m_fEngineFadeOut == 0.0f)
                m_StateMachine.GoToState(STATE_GAME_LOGO_FADE_IN);
        }
        break;
    case STATE_GAME_LOGO_FADE_IN:
        // Only a single logo fades in. With several, the alpha starts at 1, so the first update
        // shows logo 0 in full and moves on; with none, that update changes no sprite and moves on
        // too.
        if (bEnter)
            m_fLogoAlpha = iLogos == 1 ? 0.0f : 1.0f;
        else if (bUpdate)
        {
            m_fLogoAlpha = std::min(m_fLogoAlpha + fDt * GAME_LOGO_FADE_SPEED, 1.0f);
            SetAlpha(GetGameLogo(0), m_fLogoAlpha);
            m_iNextLogo = 0;
            if (m_fLogoAlpha == 1.0f)
                m_StateMachine.GoToState(STATE_GAME_LOGOS_SHOWN);
        }
        break;
    case STATE_GAME_LOGOS_SHOWN:
        if (bEnter)
        {
            if (iLogos <= 1)
                m_StateMachine.SendEvent(EVENT_TIME_UP, GAME_LOGO_TIME);
            else
            {
                // With two logos the end is due after 2 * 2.3 = 4.6 s, and the logo change after
                // 2.3 s and again at 4.6 s. An empty list takes the branch above and still waits
                // 2.3 s.
                m_StateMachine.SendEvent(EVENT_TIME_UP, static_cast<float>(iLogos) * GAME_LOGO_TIME);
                m_StateMachine.SendEvent(EVENT_NEXT_LOGO, GAME_LOGO_TIME);
            }
        }
        else if (pInfo->m_iEvent == EVENT_NEXT_LOGO)
        {
            // The last logo's turn may come with the end of the sequence: no logo past the last.
            if (m_iNextLogo + 1 < iLogos)
            {
                ++m_iNextLogo;
                SetAlpha(GetGameLogo(m_iNextLogo), m_fLogoAlpha);
            }
            // Sent again even after the last logo. One that arrived after the end would do
            // nothing, because STATE_HAND_OVER answers updates only.
            m_StateMachine.SendEvent(EVENT_NEXT_LOGO, GAME_LOGO_TIME);
        }
        else if (pInfo->m_iEvent == EVENT_TIME_UP)
            m_StateMachine.GoToState(STATE_HAND_OVER);
        break;
    case STATE_HAND_OVER:
        // With auto-advance off the scene stays here until it is switched on. m_bDone keeps later
        // updates from changing the scene a second time.
        if (bUpdate && m_bAutoAdvance && !m_bDone)
            HandOver();
        break;
    default:
        break;
    }
}
