// Effects that animate the alpha of one text widget over time, apart from a component's own
// fade. CFadeInLabel fades a label in or out linearly (a fade the other way starts from the alpha
// reached); CSmoothBlinkTextBox pulses a text box (eased up over half the blink, down over the
// other half, then a pause at alpha 0); CSmoothBlinkLabel is its empty counterpart for labels.
// The widgets are not owned. Main thread only.
#pragma once

class CSimpleLabel;
class CSimpleTextBox;

class CFadeInLabel
{
public:
    // The label's alpha goes to 0 at once.
    explicit CFadeInLabel(CSimpleLabel* pLabel);
    virtual ~CFadeInLabel() = default;

    bool FadeIn(float fDuration);
    void FadeOut(float fDuration);
    void Update(float fDt);

    bool IsActive() const { return m_bActive; }
    float GetTime() const { return m_fTime; }

private:
    CSimpleLabel* m_pLabel; // not owned
    float m_fTime = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bFadeIn = true;
    bool m_bActive = false;
};

class CSmoothBlinkTextBox
{
public:
    CSmoothBlinkTextBox(CSimpleTextBox* pTextBox, float fBlinkDuration, float fPauseDuration);
    virtual ~CSmoothBlinkTextBox() = default;

    void SetEnabled(bool bEnabled);
    void SetDurations(float fBlink, float fPause)
    {
        m_fBlinkDuration = fBlink;
        m_fPauseDuration = fPause;
    }
    void SetHold(bool bHold) { m_bHold = bHold; }
    void Update(float fDt);

    bool IsPausing() const { return m_bPausing; }
    // The alpha last given to the text box.
    float GetAlpha() const { return m_fAlpha; }
    // The pulse's alpha at x = time / half the blink (0..2): eased in below the midpoint, out above.
    static float PulseAlpha(float fX);

private:
    void SetAlpha(float fAlpha);

    CSimpleTextBox* m_pTextBox; // not owned
    float m_fBlinkTime = 0.0f;
    float m_fPauseLeft = 0.0f;
    bool m_bEnabled = true;
    float m_fBlinkDuration;
    float m_fPauseDuration;
    bool m_bPausing = false;
    bool m_bHold = false;
    float m_fAlpha = 0.0f;
};

class CSmoothBlinkLabel
{
public:
    virtual ~CSmoothBlinkLabel() = default;
};
