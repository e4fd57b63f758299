// A curtain of one colour that fades over a set time: a full-screen overlay quad whose alpha
// rises to cover the screen and falls to uncover it. The base of the game's simple,
// loading-screen and skip-cutscene curtains. Update runs on the engine's secondary thread, the
// fades are started from the main thread; one lock keeps each operation whole, so a fade asked
// for while a tick runs is never lost.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"

#include <mutex>

class COverlayColoredQuad;

class CSimpleCurtain : public COverlayCurtain
{
public:
    // Colour components 0 to 1 (Init starts the alpha at 0 again); fade time in seconds. No
    // quad until Init.
    CSimpleCurtain(float fRed, float fGreen, float fBlue, float fAlpha, float fFadeTime);
    // Does not touch the quad: the owner calls DeInit first.
    ~CSimpleCurtain() override = default;

    // A hidden quad of the overlay reference size at priority 0; alpha 0.
    void Init() override;
    void DeInit() override;
    // Fading in: alpha += dt / fade time, covering once above 1; fading out: alpha -= dt / fade
    // time, hidden once below 0; the quad takes the colour. With a fade time of 0 or below the
    // first tick of a fade ends it.
    void Update(float fDt) override;
    // Unless covering: fading in from the current alpha, quad shown.
    void FadeIn() override;
    // Unless hidden: fading out from the current alpha.
    void FadeOut() override;
    void HideImmediately() override;
    void ShowImmediately() override;
    void DoNothing() override {}

    float GetAlpha() const;
    float GetFadeTime() const { return m_fFadeTime; }
    // The quad it draws with, null outside Init and DeInit.
    const COverlayColoredQuad* GetQuad() const { return m_pQuad; }

protected:
    // The quad's colour from the curtain's colour and alpha, each held within 0..1 and its byte
    // truncated.
    void ApplyColor();

    mutable std::mutex m_Mutex;
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
    float m_fAlpha = 0.0f;
    float m_fFadeTime; // s
    COverlayColoredQuad* m_pQuad = nullptr; // owned, from Init to DeInit
};
