/*
 * Drives a black overlay quad through four states, starting opaque and shown. Show picks the
 * direction of the fade and Update moves the alpha until it reaches an end, where it sets the
 * resting state. A single-use flag lets one hide request through, and nothing here sets it again.
 * State, alpha and the quad's visibility are changed under m_Mutex.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

namespace
{
// A full fade in takes 0.7 s.
constexpr float FADE_IN_RATE = 1.4285715f;
// A full fade out takes 0.5 s.
constexpr float FADE_OUT_RATE = 2.0f;

// Opaque black with the alpha of the fade, truncated.
OrvexColorRGBA CurtainColor(float fAlpha) { return OrvexColorRGBA(0, 0, 0, static_cast<uint8_t>(fAlpha * 255.0f)); }
} // namespace

CStartupShutdownCourtain::CStartupShutdownCourtain() : m_pQuad(new COverlayColoredQuad)
{
    m_pQuad->SetSize(COverlayRenderer::GetReferenceSize());
    m_pQuad->SetPriority(OVERLAY_PRIORITY_CURTAIN);
    m_pQuad->SetColor(CurtainColor(1.0f));
    m_pQuad->SetVisible(true);
}

CStartupShutdownCourtain::~CStartupShutdownCourtain() { delete m_pQuad; }

void CStartupShutdownCourtain::Show(bool bShow)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!bShow)
    {
        // A later Show(false) stops here, so once the curtain has been brought back by Show(true)
        // it stays.
        if (!m_bHideNotYetRequested)
            return;
        m_bHideNotYetRequested = false;
        if (m_iState == STATE_SHOWN || m_iState == STATE_FADING_IN)
            m_iState = STATE_FADING_OUT;
        return;
    }
    if (m_iState == STATE_HIDDEN)
    {
        m_iState = STATE_FADING_IN;
        m_pQuad->SetVisible(true);
    }
    else if (m_iState == STATE_FADING_OUT)
    {
        // The quad is still visible and alpha is kept, so the curtain closes from where it was.
        // From alpha 0.6 the remaining 0.4 takes about 0.28 s.
        m_iState = STATE_FADING_IN;
    }
}

int32_t CStartupShutdownCourtain::GetState() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_iState;
}

void CStartupShutdownCourtain::Update(float fDt)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_iState == STATE_FADING_IN)
    {
        // The tick that reaches 1 only draws the opaque colour; the shown state follows on the
        // next tick, so whoever waits for it knows that the full colour has already been set.
        if (m_fAlpha >= 1.0f)
        {
            m_iState = STATE_SHOWN;
            return;
        }
        m_fAlpha += fDt * FADE_IN_RATE;
        if (m_fAlpha > 1.0f)
            m_fAlpha = 1.0f;
        m_pQuad->SetColor(CurtainColor(m_fAlpha));
    }
    else if (m_iState == STATE_FADING_OUT)
    {
        m_fAlpha -= fDt * FADE_OUT_RATE;
        if (m_fAlpha <= 0.0f)
        {
            // Held at 0 before the colour is built, since a negative alpha must not reach the byte
            // cast, and the next fade in starts from here.
            m_fAlpha = 0.0f;
            m_iState = STATE_HIDDEN;
            m_pQuad->SetVisible(false);
        }
        m_pQuad->SetColor(CurtainColor(m_fAlpha));
    }
}

float CStartupShutdownCourtain::GetAlpha() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_fAlpha;
}

bool CStartupShutdownCourtain::IsVisible() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pQuad->IsVisible();
}
