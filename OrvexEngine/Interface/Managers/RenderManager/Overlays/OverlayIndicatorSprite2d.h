// An overlay sprite that fades in when shown, is held for a while (pulsing its alpha when
// asked) and fades out and hides itself again: the sign of work in progress (saving). Showing it
// again while it is held or fading out holds it anew; Update advances it by the frame's step.
// Shown, hidden and updated from any thread: its state is guarded by the overlay layer's lock.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"

class COverlayIndicatorSprite2d : public COverlaySprite2D
{
public:
    enum EState : int32_t
    {
        STATE_HIDDEN = 0,
        STATE_HELD = 1,
        STATE_FADING_IN = 2,
        STATE_FADING_OUT = 3,
    };

    // Times in seconds; the second time is kept and not used. Hidden, fully transparent white.
    COverlayIndicatorSprite2d(float fFadeTime, float fSecondTime, float fHoldTime, bool bPulse);

    // Advances the fade, the hold and the pulse by fStep seconds and sets the material's alpha.
    void Update(float fStep);
    // Fading in: nothing. Otherwise shown and fading in (from the alpha it has) unless held
    // already; held for the hold time again in either case.
    void Show();

    EState GetState() const;
    // 0 to 1 before the pulse.
    float GetAlpha() const;

private:
    bool m_bPulse;
    float m_fAlpha = 0.0f;
    float m_fPulseClock = 0.0f; // s, while held
    float m_fFadeTime;          // s
    [[maybe_unused]] float m_fSecondTime; // s, not used
    float m_fHoldTime;          // s
    float m_fHoldLeft = 0.0f;   // s
    EState m_eState = STATE_HIDDEN;
};
