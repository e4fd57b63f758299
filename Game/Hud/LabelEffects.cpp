/*
 * Each effect keeps a clock that Update moves by the frame's time, turns into an alpha and writes
 * to the widget, if there is one. FadeIn, FadeOut and SetEnabled only set the state the next
 * Update works from, so nothing moves without regular Update calls.
 */
#include "Game/Hud/LabelEffects.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleTextBox.h"

CFadeInLabel::CFadeInLabel(CSimpleLabel* pLabel) : m_pLabel(pLabel)
{
    if (m_pLabel)
        m_pLabel->SetAlpha(0.0f);
}

bool CFadeInLabel::FadeIn(float fDuration)
{
    m_bFadeIn = true;
    m_bActive = true;
    m_fDuration = fDuration;
    return true;
}

void CFadeInLabel::FadeOut(float fDuration)
{
    m_bFadeIn = false;
    m_bActive = true;
    m_fDuration = fDuration;
}

void CFadeInLabel::Update(float fDt)
{
    if (!m_bActive)
        return;
    if (m_fTime >= 0.0f && m_fTime <= m_fDuration)
        m_fTime += m_bFadeIn ? fDt : -fDt;
    float fAlpha;
    if (m_fTime < 0.0f)
    {
        m_bActive = false;
        m_fTime = 0.0f;
        fAlpha = 0.0f;
    }
    else if (m_fTime > m_fDuration)
    {
        m_bActive = false;
        m_fTime = m_fDuration;
        fAlpha = 1.0f;
    }
    else
        fAlpha = m_fTime / m_fDuration;
    if (m_pLabel)
        m_pLabel->SetAlpha(fAlpha);
}

CSmoothBlinkTextBox::CSmoothBlinkTextBox(CSimpleTextBox* pTextBox, float fBlinkDuration, float fPauseDuration)
    : m_pTextBox(pTextBox), m_fBlinkDuration(fBlinkDuration), m_fPauseDuration(fPauseDuration)
{
}

void CSmoothBlinkTextBox::SetEnabled(bool bEnabled)
{
    m_fPauseLeft = m_fPauseDuration;
    m_bEnabled = bEnabled;
    m_fBlinkTime = 0.0f;
}

void CSmoothBlinkTextBox::SetAlpha(float fAlpha)
{
    m_fAlpha = fAlpha;
    if (m_pTextBox)
        m_pTextBox->SetAlpha(fAlpha);
}

float CSmoothBlinkTextBox::PulseAlpha(float fX)
{
    if (fX < 0.5f)
        return 2.0f * fX * fX;
    return 1.0f - 2.0f * (fX - 1.0f) * (fX - 1.0f);
}

void CSmoothBlinkTextBox::Update(float fDt)
{
    if (!m_bEnabled)
        return;
    if (m_bPausing)
    {
        // The hold is looked at only during the pause, so a pulse under way still runs to its end.
        if (m_bHold)
            return;
        if (m_fPauseLeft >= 0.0f && m_fPauseLeft <= m_fPauseDuration)
            m_fPauseLeft -= fDt;
        else
        {
            m_fPauseLeft = m_fPauseDuration;
            m_fBlinkTime = 0.0f;
            m_bPausing = false;
            SetAlpha(0.0f);
        }
        return;
    }
    const float fHalf = m_fBlinkDuration * 0.5f;
    // Folds the clock so that x climbs to 1 and falls back: with a blink of 2 s, both 0.5 s and
    // 1.5 s give x = 0.5.
    const float fX = m_fBlinkTime >= 0.0f && m_fBlinkTime <= fHalf ? m_fBlinkTime / fHalf : 2.0f - m_fBlinkTime / fHalf;
    SetAlpha(PulseAlpha(fX));
    if (m_fBlinkTime >= 0.0f && m_fBlinkTime <= m_fBlinkDuration)
        m_fBlinkTime += fDt;
    if (m_fBlinkTime < 0.0f || m_fBlinkTime > m_fBlinkDuration)
    {
        m_bPausing = true;
        m_fBlinkTime = m_fBlinkDuration;
        m_fPauseLeft = m_fPauseDuration;
    }
}
