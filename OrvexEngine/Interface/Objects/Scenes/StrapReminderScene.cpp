/*
 * Shows two reminder pages in turn and then changes to the next queued scene. Init picks the page
 * images by region and language, builds the sprites and starts the state machine, which
 * OnNextFrame steps after advancing the elapsed time. OnStateEvent holds each page with a delayed
 * event and cross-fades between them through StartFade and UpdateFade. The count of visits to page
 * B tells the first round from the last, giving the order A, B, A, B. Uninterrupted, that takes
 * 4.5 + 4.5 + 4.5 + 5 s of pages and three fades of 0.5 s, 20 s in all.
 */
#include "OrvexEngine/Interface/Objects/Scenes/StrapReminderScene.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Win32/Threads.h"

namespace
{
const int32_t kRegionAmericas = 1;

// One language's pair of page images. The -1 row must stay last in its table, because FindPages
// falls back on the last row by position and does not look for -1.
struct SPages
{
    int32_t m_iLanguage;  // -1: any other
    const char* m_szA;
    const char* m_szB;
};

const SPages kAmericanPages[] = {
    {1, "Orvex/Strap/US/strapA_French.dds", "Orvex/Strap/US/strapB_French.dds"},
    {3, "Orvex/Strap/US/strapA_Spanish.dds", "Orvex/Strap/US/strapB_Spanish.dds"},
    {-1, "Orvex/Strap/US/strapA_English.dds", "Orvex/Strap/US/strapB_English.dds"},
};

const SPages kEuropeanPages[] = {
    {1, "Orvex/Strap/EU/strapA_French.dds", "Orvex/Strap/EU/strapB_French.dds"},
    {2, "Orvex/Strap/EU/strapA_German.dds", "Orvex/Strap/EU/strapB_German.dds"},
    {3, "Orvex/Strap/EU/strapA_Spanish.dds", "Orvex/Strap/EU/strapB_Spanish.dds"},
    {4, "Orvex/Strap/EU/strapA_Italian.dds", "Orvex/Strap/EU/strapB_Italian.dds"},
    {8, "Orvex/Strap/EU/strapA_Dutch.dds", "Orvex/Strap/EU/strapB_Dutch.dds"},
    {-1, "Orvex/Strap/EU/strapA_English.dds", "Orvex/Strap/EU/strapB_English.dds"},
};

// Language 4 finds the Italian row in the European table, but has no row in the American one and
// gets that table's last row, English.
template <size_t N>
const SPages& FindPages(const SPages (&table)[N], int32_t iLanguage)
{
    for (const SPages& pages : table)
        if (pages.m_iLanguage == iLanguage)
            return pages;
    return table[N - 1];
}

// A page: a sprite showing the texture at its size, at the priority.
CSprite2D* MakePage(CTexture* pTexture, int iPriority)
{
    CSprite2D* pSprite = new CSprite2D();
    pSprite->GetMaterial()->SetTexture(pTexture);
    pSprite->SetSize(static_cast<float>(pTexture->GetWidth()), static_cast<float>(pTexture->GetHeight()));
    pSprite->SetPriority(iPriority);
    return pSprite;
}

// Nulls the caller's own pointer, so the destructor deletes nothing a second time after DeInit.
template <class T>
void StrapDeleteAndClear(T*& pObject)
{
    delete pObject;
    pObject = nullptr;
}
} // namespace

CStrapReminderScene::CStrapReminderScene() = default;

CStrapReminderScene::~CStrapReminderScene()
{
    // A scene the manager never started or released still frees what it made.
    m_StateMachine.GetHandler().Unbind();
    // The sprites go before the textures they show.
    StrapDeleteAndClear(m_pSpriteB);
    StrapDeleteAndClear(m_pSpriteA);
    StrapDeleteAndClear(m_pBackdrop);
    StrapDeleteAndClear(m_pTextureA);
    StrapDeleteAndClear(m_pTextureB);
}

// Any region other than 1 uses the European table. The returned strings are literals, so the
// caller must not free them.
void CStrapReminderScene::GetPageFiles(int32_t iRegion, int32_t iLanguage, const char*& szPageA, const char*& szPageB)
{
    const SPages& pages = iRegion == kRegionAmericas ? FindPages(kAmericanPages, iLanguage) : FindPages(kEuropeanPages, iLanguage);
    szPageA = pages.m_szA;
    szPageB = pages.m_szB;
}

void CStrapReminderScene::Init()
{
    COrvexScene::Init();
    COrvexEngine* pEngine = GetOrvexEngine();
    {
        // The debug menu's scene is loaded and unloaded again with the world.
        CWorld world;
        world.LoadScene(kSceneFile, 0);
    }
    m_fElapsed = 0.0f;
    m_iPageBVisits = 0;

    // Init needs the engine object with its OS and render managers already in place.
    COSManager* pOS = pEngine->GetOSManager();
    const char* szPageA = nullptr;
    const char* szPageB = nullptr;
    GetPageFiles(pOS->GetRegion(), pOS->GetLanguage(), szPageA, szPageB);
    m_pTextureA = new CTexture(szPageA, false);
    m_pTextureB = new CTexture(szPageB, false);

    m_pBackdrop = new CSprite2D();
    // Without a first screen the backdrop keeps the size a new sprite has.
    if (CScreen* pScreen = pEngine->GetRenderManager()->GetScreen(0))
        m_pBackdrop->SetSize(pScreen->GetWidth(), pScreen->GetHeight());
    // A higher priority is drawn first, so the backdrop at 2 lies at the back, page B at 1 above
    // it and page A at 0 in front. Page A therefore needs no fade to appear first.
    m_pBackdrop->SetPriority(2);
    m_pSpriteA = MakePage(m_pTextureA, 0);
    m_pSpriteB = MakePage(m_pTextureB, 1);

    m_StateMachine.GetHandler().Bind(this, &CStrapReminderScene::OnStateEvent);
    m_StateMachine.SetStatesCount(STATE_COUNT);
    m_StateMachine.GoToState(STATE_WAITING);
}

void CStrapReminderScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    // Added before the machine's step, so that the waiting state can set it back to 0 within the
    // same frame.
    m_fElapsed += fDt;
    m_StateMachine.Update(fDt);
    Sleep(kFrameSleepMs);
}

void CStrapReminderScene::DeInit()
{
    COrvexScene::DeInit();
    // Unbound before the sprites are deleted, since OnStateEvent works on them.
    m_StateMachine.GetHandler().Unbind();
    StrapDeleteAndClear(m_pSpriteB);
    StrapDeleteAndClear(m_pSpriteA);
    StrapDeleteAndClear(m_pBackdrop);
    StrapDeleteAndClear(m_pTextureA);
    StrapDeleteAndClear(m_pTextureB);
}

// A missing scene curtain counts as not open, so the reminder goes on waiting until there is one
// and it is hidden.
bool CStrapReminderScene::CurtainsOpen()
{
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    const COverlayCurtain* pCurtain = pScenes->GetCurrentCurtain();
    return pCurtain && pCurtain->GetState() == COverlayCurtain::CURTAIN_HIDDEN &&
           pScenes->GetStartupShutdownCurtain()->GetState() == CStartupShutdownCourtain::STATE_HIDDEN;
}

// Only the incoming page changes its alpha. It is drawn over the outgoing one, which stays as it
// was and shows through until the new page is opaque.
void CStrapReminderScene::StartFade(CSprite2D* pIn, CSprite2D* pOut)
{
    pOut->SetPriority(1);
    pIn->SetPriority(0);
    pIn->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    m_fFade = 0.0f;
}

void CStrapReminderScene::UpdateFade(CSprite2D* pIn, float fDt, int32_t iNextState)
{
    m_fFade += kFadeSpeed * fDt;
    // The cap makes the final value exactly 1 for the equality test below. With steps of 0.3 s the
    // fade goes 0.6, then 1.2 cut to 1, and the next state begins.
    if (m_fFade > 1.0f)
        m_fFade = 1.0f;
    pIn->GetMaterial()->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, m_fFade));
    if (m_fFade == 1.0f)
        m_StateMachine.GoToState(iNextState);
}

void CStrapReminderScene::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    const int32_t iEvent = pInfo->m_iEvent;
    const bool bEnter = iEvent == CStateMachine::STATE_EVENT_ENTER;
    const bool bUpdate = iEvent == CStateMachine::STATE_EVENT_UPDATE;
    // (After the first second the original also raised the system menu's flag; this platform
    // has no system menu.)
    switch (pInfo->m_iState)
    {
    case STATE_WAITING:
        if (bUpdate)
        {
            // Reset on each waiting update, so the time counts from the frame that found the
            // curtains open.
            m_fElapsed = 0.0f;
            if (CurtainsOpen())
                m_StateMachine.GoToState(STATE_PAGE_A);
        }
        break;
    case STATE_PAGE_A:
        if (bEnter)
            m_StateMachine.SendEvent(EVENT_PAGE_TIME_UP, kPageSeconds);
        else if (iEvent == EVENT_PAGE_TIME_UP)
            m_StateMachine.GoToState(STATE_FADE_TO_B);
        else if (iEvent == EVENT_END && AfterOneSecond())
            m_StateMachine.GoToState(STATE_END);
        break;
    case STATE_PAGE_B:
        if (bEnter)
        {
            // Counted on entry, so it is 1 throughout the first visit, which lasts 4.5 s and leads
            // back to page A, and 2 in the second, which lasts 5 s and ends the reminder.
            ++m_iPageBVisits;
            m_StateMachine.SendEvent(EVENT_PAGE_TIME_UP, m_iPageBVisits == 1 ? kPageSeconds : kLastPageSeconds);
        }
        else if (iEvent == EVENT_PAGE_TIME_UP)
            m_StateMachine.GoToState(m_iPageBVisits == 1 ? STATE_FADE_TO_A : STATE_END);
        else if (iEvent == EVENT_END && AfterOneSecond())
            m_StateMachine.GoToState(STATE_END);
        break;
    // The fades do not answer EVENT_END, so the reminder can be cut short only while a page is
    // being held.
    case STATE_FADE_TO_B:
        if (bEnter)
            StartFade(m_pSpriteB, m_pSpriteA);
        else if (bUpdate)
            UpdateFade(m_pSpriteB, pInfo->m_fDt, STATE_PAGE_B);
        break;
    case STATE_FADE_TO_A:
        if (bEnter)
            StartFade(m_pSpriteA, m_pSpriteB);
        else if (bUpdate)
            UpdateFade(m_pSpriteA, pInfo->m_fDt, STATE_PAGE_A);
        break;
    case STATE_END:
        // Done on entry and not on update, so the change of scene is asked for once.
        if (bEnter)
            GetOrvexEngine()->GetSceneManager()->ChangeToNextEnqueuedScene();
        break;
    default:
        break;
    }
}
