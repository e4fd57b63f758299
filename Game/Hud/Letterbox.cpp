/*
 * Two black bars slide in from opposite edges of a viewport and out again. Show and Hide set a
 * rate and a starting offset; Update moves the offset between m_iOutOffset and m_iInOffset, which
 * SetViewport works out from the viewport's height, and turns the distance from the out end into
 * the bars' height and position. A rate of 0 means that no slide is running.
 */
#include "Game/Hud/HudComponents.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>

namespace
{
constexpr float LETTERBOX_HALF_SHARE = 0.06f; // of the viewport's height, each bar half in
constexpr float LETTERBOX_BAR_SHARE = 0.12f;
constexpr float LETTERBOX_WINDOW_WIDTH = 1280.0f;
constexpr float LETTERBOX_WINDOW_HEIGHT = 720.0f;

CSprite2D* MakeLetterboxBar(CTexture* pTexture, int32_t iPriority)
{
    auto* pBar = new CSprite2D;
    pBar->GetMaterial()->SetTexture(pTexture);
    pBar->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    pBar->SetVisible(false);
    pBar->SetPriority(iPriority);
    return pBar;
}
} // namespace

// Members are initialised in the order the class declares them, so the textures must be declared
// before the bars that receive them.
CCurtain::CCurtain(int32_t iViewport, int32_t iPriority)
    : m_pFirstTexture(new CTexture(TEXTURE, false)), m_pSecondTexture(new CTexture(TEXTURE, false)),
      m_pFirstBar(MakeLetterboxBar(m_pFirstTexture, iPriority)), m_pSecondBar(MakeLetterboxBar(m_pFirstTexture, iPriority)),
      m_iViewport(iViewport), m_iPriority(iPriority)
{
    SetViewport(iViewport);
    m_fRate = 0.0f;
    m_fOffset = 0.0f;
}

CCurtain::~CCurtain()
{
    delete m_pSecondBar;
    delete m_pFirstBar;
    delete m_pSecondTexture;
    delete m_pFirstTexture;
}

// Falls back to 1280 x 720 when the engine, the render manager or the viewport is missing.
void CCurtain::GetViewportSize(float& fWidth, float& fHeight) const
{
    fWidth = LETTERBOX_WINDOW_WIDTH;
    fHeight = LETTERBOX_WINDOW_HEIGHT;
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(m_iViewport) : nullptr)
    {
        fWidth = pViewport->m_fReferenceWidth;
        fHeight = pViewport->m_fReferenceHeight;
    }
}

void CCurtain::SetViewport(int32_t iViewport)
{
    m_iViewport = iViewport;
    AttachToViewport();
    float w = 0.0f;
    float h = 0.0f;
    GetViewportSize(w, h);
    // For a height of 720 iHalf is 360 and iBar is 43 (43.2 truncated), so the offsets are 403 out
    // and 317 in. The 86 between them is the height of a bar that is fully in.
    const int32_t iHalf = static_cast<int32_t>(h * 0.5f);
    const int32_t iBar = static_cast<int32_t>(h * LETTERBOX_HALF_SHARE);
    m_iOutOffset = iHalf + iBar;
    m_iInOffset = iHalf - iBar;
    m_pFirstBar->SetSize(std::trunc(w), std::trunc(h * LETTERBOX_BAR_SHARE));
    m_pFirstBar->SetPosition(OrvexVector2f(0.0f, -static_cast<float>(m_iOutOffset)));
    m_pSecondBar->SetSize(std::trunc(w), std::trunc(h) * LETTERBOX_BAR_SHARE);
    m_pSecondBar->SetPosition(OrvexVector2f(0.0f, static_cast<float>(m_iOutOffset)));
}

void CCurtain::AttachToViewport()
{
    m_pFirstBar->SetScreen(m_iViewport);
    m_pSecondBar->SetScreen(m_iViewport);
}

// Works on the stored viewport index, so it has to run before SetViewport puts another index
// there.
void CCurtain::RemoveFromViewport()
{
    m_pFirstBar->RemoveScreen(m_iViewport);
    m_pSecondBar->RemoveScreen(m_iViewport);
}

void CCurtain::Show(float fFadeTime)
{
    if (m_bShowing)
        return;
    // A fade time of 0 leaves the rate at 0, and the next Update then puts the bars fully in. Hide
    // takes 1 s for a time of 0 instead.
    m_fRate = fFadeTime != 0.0f ? -1.0f / fFadeTime : 0.0f;
    m_fOffset = static_cast<float>(m_iOutOffset);
    m_bHiding = false;
    m_bShowing = true;
    SetViewport(m_iViewport);
    m_pFirstBar->SetVisible(true);
    m_pSecondBar->SetVisible(true);
    OrvexRunLog("letterbox of viewport %d: bars in over %.1f s", static_cast<int>(m_iViewport),
                static_cast<double>(fFadeTime));
}

void CCurtain::Hide(float fFadeTime)
{
    // m_bHiding stays set once the bars are out, so further calls do nothing until Show clears it.
    if (m_bHiding)
        return;
    // Bars that were never slid in leave without a word.
    if (m_pFirstBar->IsVisible())
        OrvexRunLog("letterbox of viewport %d: bars out over %.1f s", static_cast<int>(m_iViewport),
                    static_cast<double>(fFadeTime != 0.0f ? fFadeTime : 1.0f));
    m_fRate = fFadeTime != 0.0f ? 1.0f / fFadeTime : 1.0f;
    m_fOffset = static_cast<float>(m_iInOffset);
    m_bHiding = true;
    m_bShowing = false;
}

void CCurtain::Update(float fDt)
{
    const float fOut = static_cast<float>(m_iOutOffset);
    const float fIn = static_cast<float>(m_iInOffset);
    // With a height of 720, a Show over 0.5 s and steps of 0.1 s, each call moves the offset by 86
    // * -2 * 0.1 = -17.2, so the bars are 17.2 high after the first.
    if (m_fRate != 0.0f)
        m_fOffset += (fOut - fIn) * m_fRate * fDt;
    else
        m_fOffset = m_bShowing ? fIn : fOut;
    if (m_fOffset > fOut && m_fRate > 0.0f)
    {
        m_fOffset = fOut;
        m_fRate = 0.0f;
        m_bShowing = false;
        m_pFirstBar->SetVisible(false);
        m_pSecondBar->SetVisible(false);
    }
    else if (m_fOffset < fIn && m_fRate < 0.0f)
    {
        m_fOffset = fIn;
        m_fRate = 0.0f;
        m_bHiding = false;
    }
    float w = 0.0f;
    float h = 0.0f;
    GetViewportSize(w, h);
    // The centre lies half of g inside the viewport's edge, so a bar of height g keeps its outer
    // side on that edge while it grows inwards.
    const float g = fOut - m_fOffset;
    m_pFirstBar->SetPosition(OrvexVector2f(0.0f, h * 0.5f - g * 0.5f));
    m_pSecondBar->SetPosition(OrvexVector2f(0.0f, -(h * 0.5f - g * 0.5f)));
    m_pFirstBar->SetSize(w, g);
    m_pSecondBar->SetSize(w, g);
}
