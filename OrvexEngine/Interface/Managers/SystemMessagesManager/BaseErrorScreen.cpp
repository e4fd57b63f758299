/*
 * Runs an error screen in one of two ways, chosen by the button set given at construction. With
 * buttons, Show blocks in a Windows message box, stores the translated answer and hides the screen
 * itself; without buttons, it makes a dimming quad and a text visible and returns. The atomic
 * state can be polled by a waiting thread without the lock, while changes to the state, the text
 * and the overlays are made under the table's lock, which Rebuild shares.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/BaseErrorScreen.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "Platform/Win32/CriticalSection.h"
#include "Platform/Win32/MessageBox.h"

namespace
{
// The caption of every box.
constexpr const char16_t* BOX_CAPTION = u"Skarrow";
} // namespace

CBaseErrorScreen::CBaseErrorScreen(const char16_t* szText, int32_t iButtons, CFont* pFont)
    : m_sText(szText), m_iButtons(iButtons), m_uBoxStyle(GetBoxStyleFor(iButtons))
{
    // The manager is remembered because the destructor must unsubscribe from the very object that
    // was subscribed to, and there may be none.
    m_pSubscribedOSManager = GetSystemMessagesOSManager();
    if (m_pSubscribedOSManager)
        m_pSubscribedOSManager->GetSystemEvents().Add(this, &CBaseErrorScreen::OnSystemEvent);

    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    m_pDimmingQuad = new COverlayColoredQuad;
    m_pDimmingQuad->SetPriority(OVERLAY_PRIORITY_ERROR_DIMMING);
    m_pDimmingQuad->SetSize(vReference);
    m_pDimmingQuad->SetColor(OrvexColorRGBA(0, 0, 0, DIMMING_ALPHA));
    m_pDimmingQuad->SetVisible(false);

    m_pTextOverlay = new COverlayText2D(pFont);
    m_pTextOverlay->SetPriority(OVERLAY_PRIORITY_ERROR_TEXT);
    m_pTextOverlay->SetAlignment(COverlayText2D::ALIGN_CENTER, COverlayText2D::ALIGN_CENTER);
    m_pTextOverlay->SetAreaSize(TEXT_AREA_WIDTH, TEXT_AREA_HEIGHT);
    m_pTextOverlay->SetColor(OrvexColorRGBA(255, 255, 255, 255));
    m_pTextOverlay->SetVisible(false);
}

CBaseErrorScreen::~CBaseErrorScreen()
{
    // Inside a destructor the call reaches this class's own Hide, so the overlays must still exist
    // here.
    if (m_iState.load() == STATE_SHOWN)
        Hide();
    if (m_pSubscribedOSManager)
        m_pSubscribedOSManager->GetSystemEvents().Remove(this, &CBaseErrorScreen::OnSystemEvent);
    delete m_pTextOverlay;
    m_pTextOverlay = nullptr;
    delete m_pDimmingQuad;
    m_pDimmingQuad = nullptr;
}

// OK wins over Yes, and Yes over Retry, when several are set. Yes with Cancel (1 + 4 = 5) gives
// MB_YESNOCANCEL, so the result is 0x1003. A set holding only No or Cancel falls back to a plain
// OK box.
uint32_t CBaseErrorScreen::GetBoxStyleFor(int32_t iButtons)
{
    uint32_t uButtons = MB_OK;
    if (iButtons & BUTTON_OK)
        uButtons = (iButtons & BUTTON_CANCEL) ? MB_OKCANCEL : MB_OK;
    else if (iButtons & BUTTON_YES)
        uButtons = (iButtons & BUTTON_CANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    else if (iButtons & BUTTON_RETRY)
        uButtons = MB_RETRYCANCEL;
    return MB_SYSTEMMODAL | uButtons;
}

int32_t CBaseErrorScreen::GetAnswerFor(int iBoxResult)
{
    switch (iBoxResult)
    {
    case IDCANCEL:
    case IDABORT: return ANSWER_CANCEL;
    case IDRETRY:
    case IDTRYAGAIN: return ANSWER_RETRY;
    case IDYES: return ANSWER_YES;
    case IDNO: return ANSWER_NO;
    // IDOK lands here, as does the 0 that MessageBoxW returns when it cannot show a box.
    default: return ANSWER_OK;
    }
}

OrvexWideString CBaseErrorScreen::GetText() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_sText;
}

void CBaseErrorScreen::Rebuild(const char16_t* szText, CFont* pFont)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_sText = szText;
    m_pTextOverlay->SetFont(pFont);
    m_pDimmingQuad->SetSize(COverlayRenderer::GetReferenceSize());
    // Only a shown overlay needs the new text now; a hidden one gets it in Show, and an open box
    // keeps the copy it was started with.
    if (m_iState.load() == STATE_SHOWN && m_iButtons == BUTTONS_NONE)
        m_pTextOverlay->SetText(m_sText.GetBuffer());
}

void CBaseErrorScreen::Show()
{
    COSManager* pOSManager = GetSystemMessagesOSManager();
    OrvexWideString sText;
    {
        CCriticalSectionLock lock(GetSystemMessagesLock());
        if (m_iState.load() == STATE_SHOWN)
            return;
        if (pOSManager)
            pOSManager->SetSystemMessageShown(true);
        m_iState.store(STATE_SHOWN);
        m_pDimmingQuad->SetVisible(true);
        if (m_iButtons == BUTTONS_NONE)
        {
            m_pTextOverlay->SetVisible(true);
            m_pTextOverlay->SetText(m_sText.GetBuffer());
            // An overlay does not hold up the showing thread, so the flag is cleared again before
            // returning, although the screen stays shown.
            if (pOSManager)
                pOSManager->SetSystemMessageShown(false);
            return;
        }
        // The box reads this copy after the lock is released, so a Rebuild from another thread
        // cannot change the buffer under it.
        sText = m_sText;
    }
    // The box blocks this thread only; the table's lock is not held meanwhile.
    const int iResult = MessageBoxW(nullptr, sText.GetBuffer(), BOX_CAPTION, m_uBoxStyle);
    // The answer is stored before Hide, so a thread that waits for the hidden state and then reads
    // the answer gets the one of this box.
    m_iAnswer.store(GetAnswerFor(iResult));
    if (pOSManager)
        pOSManager->SetSystemMessageShown(false);
    Hide();
}

void CBaseErrorScreen::Hide()
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    if (m_iState.load() == STATE_HIDDEN)
        return;
    m_iState.store(STATE_HIDDEN);
    m_pDimmingQuad->SetVisible(false);
    m_pTextOverlay->SetVisible(false);
}

void CBaseErrorScreen::HideIfShown()
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    // Unlike Hide, this acts only on the exact shown state.
    if (m_iState.load() != STATE_SHOWN)
        return;
    m_iState.store(STATE_HIDDEN);
    if (m_pDimmingQuad && m_pTextOverlay)
    {
        m_pDimmingQuad->SetVisible(false);
        m_pTextOverlay->SetVisible(false);
    }
}

void CBaseErrorScreen::ShowAndBlockUntilFinished()
{
    if (m_iState.load() == STATE_SHOWN)
        return;
    // The wait begins before Show, so it already covers the time a message box is open. When Begin
    // answers false the screen is still shown, but nothing waits for it afterwards.
    const bool bPaused = SystemMessageWait::Begin();
    // A screen with buttons has hidden itself inside Show; an overlay screen waits until
    // another thread hides it.
    Show();
    if (!bPaused)
        return;
    if (SystemMessageWait::WaitUntil([this] { return m_iState.load() == STATE_HIDDEN; }))
        SystemMessageWait::End();
}

void CBaseErrorScreen::HideAndBlockUntilFinished()
{
    if (m_iState.load() == STATE_HIDDEN)
        return;
    Hide();
    SystemMessageWait::Run([this] { return m_iState.load() == STATE_HIDDEN; });
}

void CBaseErrorScreen::OnSystemEvent(const COSManager::SSystemEvent&) {}
