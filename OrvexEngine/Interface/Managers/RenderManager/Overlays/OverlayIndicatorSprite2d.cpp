/*
 * Runs a small state machine that drives the alpha of the sprite's material: hidden, fading in,
 * held, fading out, hidden. Show starts or prolongs it and Update moves it on, by one state at
 * most per call. m_fAlpha is the fade alone; the pulse is multiplied in for the material, so a
 * fade can resume from where it stood.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayIndicatorSprite2d.h"

#include <cmath>

namespace
{
// The pulse: the alpha swings between 0.5 and 1 about once a second (6 rad/s).
constexpr float PULSE_SPEED = 6.0f;   // rad/s
constexpr float PULSE_DEPTH = 0.25f;
constexpr float PULSE_MIDDLE = 0.75f;
} // namespace

COverlayIndicatorSprite2d::COverlayIndicatorSprite2d(float fFadeTime, float fSecondTime, float fHoldTime, bool bPulse)
    : m_bPulse(bPulse), m_fFadeTime(fFadeTime), m_fSecondTime(fSecondTime), m_fHoldTime(fHoldTime)
{
    GetMaterial().SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
    SetVisible(false);
}

void COverlayIndicatorSprite2d::Show()
{
    CCriticalSectionLock lock(Lock());
    if (m_eState == STATE_FADING_IN)
        return;
    // A sprite caught fading out keeps its alpha, so it turns back at, say, 0.4 without starting
    // from 0.
    if (m_eState != STATE_HELD)
    {
        SetVisible(true);
        m_eState = STATE_FADING_IN;
        m_fPulseClock = 0.0f;
    }
    m_fHoldLeft = m_fHoldTime;
}

void COverlayIndicatorSprite2d::Update(float fStep)
{
    CCriticalSectionLock lock(Lock());
    // The pulse clock runs while held, so a fade-in has cos(0) * 0.25 + 0.75 = 1 and a fade-out
    // keeps the factor the hold ended with.
    const float fPulse = m_bPulse ? std::cos(PULSE_SPEED * m_fPulseClock) * PULSE_DEPTH + PULSE_MIDDLE : 1.0f;
    // A fade of no time (or a broken one) is over at once instead of dividing by it.
    const float fFadeStep = m_fFadeTime > 0.0f ? fStep / m_fFadeTime : 2.0f;
    OrvexColorRGBAf color = GetMaterial().GetColor();
    switch (m_eState)
    {
    case STATE_HELD:
        m_fHoldLeft -= fStep;
        if (m_fHoldLeft < 0.0f)
            m_eState = STATE_FADING_OUT;
        m_fPulseClock += fStep;
        color.a = fPulse;
        break;
    case STATE_FADING_IN:
        m_fAlpha += fFadeStep;
        // Negated so that a NaN alpha also ends the fade.
        if (!(m_fAlpha <= 1.0f))
        {
            m_fAlpha = 1.0f;
            m_eState = STATE_HELD;
        }
        color.a = m_fAlpha * fPulse;
        break;
    case STATE_FADING_OUT:
        m_fAlpha -= fFadeStep;
        if (!(m_fAlpha >= 0.0f))
        {
            m_fAlpha = 0.0f;
            m_eState = STATE_HIDDEN;
            SetVisible(false);
        }
        color.a = m_fAlpha * fPulse;
        break;
    // The material already has alpha 0, from the constructor or the last fade-out step, so nothing
    // is written.
    case STATE_HIDDEN:
        return;
    }
    GetMaterial().SetColor(color);
}

COverlayIndicatorSprite2d::EState COverlayIndicatorSprite2d::GetState() const
{
    CCriticalSectionLock lock(Lock());
    return m_eState;
}

float COverlayIndicatorSprite2d::GetAlpha() const
{
    CCriticalSectionLock lock(Lock());
    return m_fAlpha;
}
