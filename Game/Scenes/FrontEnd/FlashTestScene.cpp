/*
 * Shows the in-mission menu by itself and drives it from three of player 0's signals. Init binds
 * the signals and creates the menu, OnSignal passes presses to it, and OnNextFrame updates it. The
 * menu pointer is atomic because signals and frames may come on different threads.
 */
#include "Game/Scenes/FrontEnd/FlashTestScene.h"

#include "Game/Hud/GameMenuFlash.h"

// Repeats the steps of DeInit for a scene destroyed without it. After DeInit the pointer is null
// and the delete does nothing.
CFlashTestScene::~CFlashTestScene()
{
    StopListening();
    delete m_pPauseMenu.exchange(nullptr);
}

void CFlashTestScene::Init()
{
    COrvexScene::Init();
    // Listening first: a signal that comes before the menu exists finds none and is dropped.
    CInputAdapter::CPlayerInputAdapter& player = CInputAdapter::GetInstance()->GetPlayer(0);
    for (int32_t i = 0; i < SIGNAL_COUNT; ++i)
        player.m_aMenuSignals[FIRST_SIGNAL + i].Bind(this, &CFlashTestScene::OnSignal);
    // A menu left from an earlier Init is kept, so a repeated Init does not leak it.
    if (!m_pPauseMenu.load())
        m_pPauseMenu.store(new CGameMenuFlash(nullptr));
}

void CFlashTestScene::StopListening()
{
    if (!CInputAdapter::IsCreated())
        return;
    // Only the scene's own listeners go: one another object installed since stays.
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    // The scene passes itself as the owner, which is how its listeners are told from others on the
    // same signals.
    for (int32_t i = 0; i < SIGNAL_COUNT; ++i)
        pInput->RemoveSignalListener(FIRST_SIGNAL + i, 0, this);
}

void CFlashTestScene::DeInit()
{
    COrvexScene::DeInit();
    // Listeners go before the menu, so that no new signal is sent to the scene while the menu is
    // deleted.
    StopListening();
    delete m_pPauseMenu.exchange(nullptr);
}

void CFlashTestScene::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    if (CGameMenuFlash* pMenu = m_pPauseMenu.load())
        pMenu->Update(fDt);
}

void CFlashTestScene::OnSignal(const CInputAdapter::SSignalEvent& event)
{
    CGameMenuFlash* pMenu = m_pPauseMenu.load();
    if (!pMenu || event.m_iState != CInputAdapter::SIGNAL_PRESSED)
        return;
    pMenu->OnSceneSignal(event.m_iId, false, event.m_iPlayerIndex);
    // Signals 15, 16 and 17 become kinds 0, 1 and 2. Any other press has already been passed to
    // the menu above but shows no page.
    const int32_t iKind = event.m_iId - FIRST_SIGNAL;
    if (iKind >= 0 && iKind < SIGNAL_COUNT)
        pMenu->ShowMenu(iKind, 0);
}
