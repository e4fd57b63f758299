// The mission's curtain: a black fade that covers the screen while a cut-scene is skipped (and
// whenever the mission asks the scene manager to cover it), with the skip logo pulsing near the
// lower right corner. The mission installs it as the scene manager's curtain when it starts.
// Update runs on the engine's secondary thread, Init, DeInit, the fades and the hiding on the
// main thread: the curtain's own lock keeps each whole.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

#include <mutex>

class COverlaySprite2D;
class CTexture;

class CVNSkipCutsceneCurtain : public CSimpleCurtain
{
public:
    static constexpr const char* LOGO_TEXTURE = "VorennaProject\\UI\\Loading\\Skip_cutscene\\skip_cutscene_logo.dds";
    // s, each fade
    static constexpr float FADE_TIME = 0.7f;
    // rad/s of the pulse: one every 1.5 s
    static constexpr float PULSE_RATE = 4.1886673f;

    CVNSkipCutsceneCurtain() : CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, FADE_TIME) {}
    ~CVNSkipCutsceneCurtain() override;

    // The black quad and the logo, hidden, half its pixel size on the first viewport, near the
    // lower right corner; the pulse starts again.
    void Init() override;
    void DeInit() override;
    // The fade, then (unless hidden) the pulse: the logo's alpha the level times the pulse; the
    // logo shows and hides with the quad.
    void Update(float fDt) override;
    void FadeIn() override;
    void FadeOut() override;
    void HideImmediately() override;
    void ShowImmediately() override;

    // The pulse after that many seconds: 0.6 x (sin(t x rate) + 1), at most 1.
    static float ComputePulse(float fPulseTime);
    const COverlaySprite2D* GetLogo() const { return m_pLogo; }
    float GetPulseTime() const;

protected:
    mutable std::recursive_mutex m_CurtainMutex;

private:
    CTexture* m_pLogoTexture = nullptr; // owned
    COverlaySprite2D* m_pLogo = nullptr; // owned
    float m_fPulseTime = 0.0f;           // s
};
