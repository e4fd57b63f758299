/*
 * Shows and hides a box with a text over it, going between hidden and covering in one step. The
 * public fade and immediate calls all end in Show or Hide, which change the overlays and the state
 * under one mutex. Init has to come before SetText, because a text set without an overlay is
 * dropped.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/PanicCurtain.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"

namespace
{
// The box's dark red.
constexpr uint8_t BOX_RED = 24;

OrvexColorRGBA BoxColor(uint8_t uAlpha) { return OrvexColorRGBA(BOX_RED, 0, 0, uAlpha); }
OrvexColorRGBA TextColor(uint8_t uAlpha) { return OrvexColorRGBA(255, 255, 255, uAlpha); }
} // namespace

void CPanicCurtain::Init()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A repeated Init replaces the earlier pair; on a first call both pointers are null and the
    // deletes do nothing.
    delete m_pQuad;
    delete m_pText;
    m_pQuad = new COverlayColoredQuad;
    m_pQuad->SetVisible(false);
    m_pQuad->SetSize(BOX_WIDTH, BOX_HEIGHT);
    m_pQuad->SetPriority(BOX_PRIORITY);
    m_pQuad->SetColor(BoxColor(255));
    m_pText = new COverlayText2D(m_pFont);
    m_pText->SetVisible(false);
    m_pText->SetPriority(TEXT_PRIORITY);
    m_pText->SetAreaSize(TEXT_WIDTH, TEXT_HEIGHT);
    m_pText->SetColor(TextColor(255));
}

void CPanicCurtain::DeInit()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    delete m_pQuad;
    // With null pointers Show, Hide and SetText skip the overlays, and a later Init deletes
    // nothing twice.
    m_pQuad = nullptr;
    delete m_pText;
    m_pText = nullptr;
}

void CPanicCurtain::Show()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_iState.load() == CURTAIN_COVERING)
        return;
    if (m_pQuad)
    {
        m_pQuad->SetColor(BoxColor(255));
        m_pQuad->SetVisible(true);
    }
    if (m_pText)
    {
        m_pText->SetColor(TextColor(255));
        m_pText->SetVisible(true);
    }
    m_iState.store(CURTAIN_COVERING);
}

void CPanicCurtain::Hide()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A new curtain has state 0, so the first Hide passes this test and makes it hidden.
    if (m_iState.load() == CURTAIN_HIDDEN)
        return;
    if (m_pQuad)
    {
        m_pQuad->SetColor(BoxColor(0));
        m_pQuad->SetVisible(false);
    }
    if (m_pText)
    {
        m_pText->SetColor(TextColor(0));
        m_pText->SetVisible(false);
    }
    m_iState.store(CURTAIN_HIDDEN);
}

void CPanicCurtain::SetText(const char16_t* szText)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pText)
        m_pText->SetText(szText);
}
