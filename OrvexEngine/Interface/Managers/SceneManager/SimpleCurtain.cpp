/*
 * Fades a one-colour overlay quad by moving an alpha value a little on each tick. FadeIn and
 * FadeOut only set the state; Update then moves the alpha, stores the end state and recolours the
 * quad. The immediate calls set alpha, colour and state at once. Alpha, state and quad change
 * together under m_Mutex, and the quad exists only between Init and DeInit, so its uses are
 * guarded by a null test.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

namespace
{
// A colour component held within 0..1 (a value that is not a number counts as 0), as a byte
// truncated towards zero.
uint8_t SimpleCurtainToByte(float fValue)
{
    // The limits are tested before the cast because converting an out-of-range float to a byte is
    // undefined. A value of 0.5 gives 127.5 and so 127.
    if (!(fValue > 0.0f))
        return 0;
    if (fValue >= 1.0f)
        return 255;
    return static_cast<uint8_t>(fValue * 255.0f);
}
} // namespace

CSimpleCurtain::CSimpleCurtain(float fRed, float fGreen, float fBlue, float fAlpha, float fFadeTime)
    : m_fRed(fRed), m_fGreen(fGreen), m_fBlue(fBlue), m_fAlpha(fAlpha), m_fFadeTime(fFadeTime)
{
}

void CSimpleCurtain::Init()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    COverlayColoredQuad* pQuad = new COverlayColoredQuad;
    pQuad->SetVisible(false);
    pQuad->SetSize(COverlayRenderer::GetReferenceSize());
    pQuad->SetPriority(0);
    // Deleting the earlier quad lets Init run again without leaking it; on the first call this
    // deletes null.
    delete m_pQuad;
    m_pQuad = pQuad;
    m_fAlpha = 0.0f;
}

void CSimpleCurtain::DeInit()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    delete m_pQuad;
    m_pQuad = nullptr;
}

// Call with m_Mutex held. It takes no lock itself, since std::mutex cannot be locked twice by one
// thread.
void CSimpleCurtain::ApplyColor()
{
    if (m_pQuad)
        m_pQuad->SetColor(OrvexColorRGBA(SimpleCurtainToByte(m_fRed), SimpleCurtainToByte(m_fGreen),
                                         SimpleCurtainToByte(m_fBlue), SimpleCurtainToByte(m_fAlpha)));
}

void CSimpleCurtain::Update(float fDt)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const int32_t iState = m_iState.load();
    // A fade time of 0 or below (or not a number) makes every fade immediate.
    const bool bImmediate = !(m_fFadeTime > 0.0f);
    if (iState == CURTAIN_FADING_OUT)
    {
        // The -1 lies below the end test, so an immediate fade finishes in this tick. With a fade
        // time of 0.5 s and ticks of 0.125 s, alpha goes 0.75, 0.5, 0.25, 0, and the fifth tick
        // hides the quad.
        m_fAlpha = bImmediate ? -1.0f : m_fAlpha - fDt / m_fFadeTime;
        // Written as a negation so that an alpha that is not a number also ends the fade.
        if (!(m_fAlpha >= 0.0f))
        {
            m_fAlpha = 0.0f;
            m_iState.store(CURTAIN_HIDDEN);
            if (m_pQuad)
                m_pQuad->SetVisible(false);
        }
        ApplyColor();
    }
    else if (iState == CURTAIN_FADING_IN)
    {
        m_fAlpha = bImmediate ? 2.0f : m_fAlpha + fDt / m_fFadeTime;
        if (!(m_fAlpha <= 1.0f))
        {
            m_fAlpha = 1.0f;
            m_iState.store(CURTAIN_COVERING);
        }
        ApplyColor();
    }
}

void CSimpleCurtain::FadeIn()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_iState.load() == CURTAIN_COVERING)
        return;
    // Alpha is left as it is, so reversing a half-finished fade out continues from the present
    // cover without a jump.
    m_iState.store(CURTAIN_FADING_IN);
    if (m_pQuad)
        m_pQuad->SetVisible(true);
}

void CSimpleCurtain::FadeOut()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_iState.load() == CURTAIN_HIDDEN)
        return;
    m_iState.store(CURTAIN_FADING_OUT);
}

void CSimpleCurtain::HideImmediately()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pQuad)
        m_pQuad->SetVisible(false);
    m_fAlpha = 0.0f;
    ApplyColor();
    m_iState.store(CURTAIN_HIDDEN);
}

void CSimpleCurtain::ShowImmediately()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pQuad)
        m_pQuad->SetVisible(true);
    m_fAlpha = 1.0f;
    ApplyColor();
    m_iState.store(CURTAIN_COVERING);
}

float CSimpleCurtain::GetAlpha() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_fAlpha;
}
