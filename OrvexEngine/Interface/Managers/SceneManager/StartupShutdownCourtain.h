// The black curtain that hides the screen from the program's first frame until the first scene
// is shown, and again while the program quits. Update runs on the engine's secondary thread,
// Show and GetState on the main thread; one lock keeps each transition whole. It draws with a
// full-screen black overlay quad above every other overlay.
#pragma once

#include <cstdint>
#include <mutex>

class COverlayColoredQuad;

class CStartupShutdownCourtain
{
public:
    enum EState : int32_t
    {
        STATE_SHOWN = 0,      // covers the screen
        STATE_HIDDEN = 1,
        STATE_FADING_IN = 2,
        STATE_FADING_OUT = 3,
    };

    // Shown, opaque black, drawn above every other overlay.
    CStartupShutdownCourtain();
    virtual ~CStartupShutdownCourtain();
    CStartupShutdownCourtain(const CStartupShutdownCourtain&) = delete;
    CStartupShutdownCourtain& operator=(const CStartupShutdownCourtain&) = delete;

    // true fades in from hidden or fading out; false fades out from shown or fading in.
    // Only the first Show(false) of the program can hide it.
    void Show(bool bShow);
    int32_t GetState() const;
    // Advances the fade: in over 0.7 s, out over 0.5 s.
    void Update(float fDt);

    float GetAlpha() const;
    bool IsVisible() const;
    // The full-screen quad it draws with.
    const COverlayColoredQuad* GetQuad() const { return m_pQuad; }

private:
    mutable std::mutex m_Mutex;
    bool m_bHideNotYetRequested = true;
    int32_t m_iState = STATE_SHOWN;
    COverlayColoredQuad* m_pQuad; // owned
    float m_fAlpha = 1.0f;
};
