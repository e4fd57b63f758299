#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

namespace
{
uint8_t ToByte(float fValue) { return static_cast<uint8_t>(fValue * 255.0f); }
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

void CSimpleCurtain::ApplyColor()
{
    if (m_pQuad)
        m_pQuad->SetColor(OrvexColorRGBA(ToByte(m_fRed), ToByte(m_fGreen), ToByte(m_fBlue), ToByte(m_fAlpha)));
}

void CSimpleCurtain::Update(float fDt)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const int32_t iState = m_iState.load();
    if (iState == CURTAIN_FADING_OUT)
    {
        m_fAlpha -= fDt / m_fFadeTime;
        if (m_fAlpha < 0.0f)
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
        m_fAlpha += fDt / m_fFadeTime;
        if (m_fAlpha > 1.0f)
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
