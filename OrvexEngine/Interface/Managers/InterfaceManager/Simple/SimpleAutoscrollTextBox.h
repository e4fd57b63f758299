// A text box (InterfaceManager/BaseTextBox.h) that shows its lines as separate 2D texts,
// moves itself up (towards larger y) at a fixed speed while running, fades the lines in above
// a lower limit and out below an upper limit (global y), and fires an end event once its last
// line has passed two line heights beyond the lower limit. Credits-style. Updated by the
// engine's function caller every 0.01 s. Owns its line texts; the font is not owned.
//
// The end event fires at every update while its condition holds. A text with more lines than
// the box has line texts shows the lines that fit; the end test then follows the last line
// text.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/BaseTextBox.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CText2D;

class CSimpleAutoscrollTextBox : public CBaseTextBox
{
public:
    // reference units per second
    static constexpr float DEFAULT_SPEED = 0.5f;
    // global y where lines fade in, and where they have faded out
    static constexpr float DEFAULT_LOWER_LIMIT = -200.0f;
    static constexpr float DEFAULT_UPPER_LIMIT = 200.0f;
    // length of the fade-in and fade-out zones
    static constexpr float DEFAULT_FADE_DISTANCE = 30.0f;
    static constexpr float DEFAULT_LINE_SPACING = 10.0f;
    // s, between two updates
    static constexpr float UPDATE_INTERVAL = 0.01f;

    CSimpleAutoscrollTextBox(float fWidth, float fHeight, CFont* pFont, float fLineScale);
    ~CSimpleAutoscrollTextBox() override;
    CSimpleAutoscrollTextBox(const CSimpleAutoscrollTextBox&) = delete;
    CSimpleAutoscrollTextBox& operator=(const CSimpleAutoscrollTextBox&) = delete;

    void SetVisible(bool bVisible) override;
    void OnTextUpdate() override;
    int MeasureText(const OrvexWideString& sText) override;
    // 0, 1 and 2 place the lines from the top; other values are only recorded.
    void SetHorizontalAlignment(const int& iAlignment) override;
    void SetSpacing(float fSpacing) override;

    void StartScrolling() { m_bStopped = false; }
    void StopScrolling() { m_bStopped = true; }
    // Moves the box so that its last line lies on the end threshold.
    void SkipToEnd();
    CFunctorSingle& GetEndFunctor() { return m_EndFunctor; }
    // Moves (while running), tests the end and fades the lines; fElapsed in seconds.
    void Update(float fElapsed);

    bool IsStopped() const { return m_bStopped; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    void SetLimits(float fLower, float fUpper)
    {
        m_fLowerLimit = fLower;
        m_fUpperLimit = fUpper;
    }
    int GetLineTextCount() const { return m_vLineTexts.GetCount(); }
    CText2D* GetLineText(int iIndex) const;
    // The alpha of a line at global y.
    float ComputeAlpha(float fY) const;

private:
    // The line text the end test follows; null without lines.
    CText2D* GetLastLineText() const;

    CVectorSimple<CText2D*> m_vLineTexts{5, 1.5f}; // owned, children of the box
    float m_fSpeed = DEFAULT_SPEED;
    float m_fLowerLimit = DEFAULT_LOWER_LIMIT;
    float m_fUpperLimit = DEFAULT_UPPER_LIMIT;
    float m_fLineScale;
    bool m_bStopped = true;
    float m_fFadeDistance = DEFAULT_FADE_DISTANCE;
    CFunctorSingle m_EndFunctor;
};
