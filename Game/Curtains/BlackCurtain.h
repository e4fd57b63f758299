// The black curtain of a running mission: a black full-screen sprite that fades the picture to
// black and back over a given time. The mission's world makes one while it loads and advances
// it every frame; mission scripts fade it (GAME_ShowCurtain, GAME_HideCurtain) through the
// scene, and the split-screen mission hides its change of screen layout behind it. It lies over
// every HUD sprite of a higher priority number. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"

class CSprite2D;
class CTexture;

class CBlackCurtain
{
public:
    enum EState
    {
        STATE_HIDDEN = 0,
        STATE_FADING_TO_BLACK = 1,
        STATE_FADING_BACK = 2,
        STATE_BLACK = 3,
    };
    // The texture the sprite is drawn with; its material colour makes it black.
    static constexpr const char* TEXTURE = "fake";
    // Drawn over every sprite of a higher number.
    static constexpr int PRIORITY = 1;

    // Hidden, transparent black, twice the overlay's reference size from the top-left corner.
    CBlackCurtain();
    virtual ~CBlackCurtain();
    CBlackCurtain(const CBlackCurtain&) = delete;
    CBlackCurtain& operator=(const CBlackCurtain&) = delete;

    // Fades to black over the time (s) from wherever the alpha stands; 0: black at once.
    void Show(float fFadeTime);
    // Fades back to the picture over the time (s); 0: gone at once. The sprite hides when the
    // fade ends.
    void Hide(float fFadeTime);
    // Advances the running fade.
    void Update(float fDeltaTime);

    int GetState() const { return m_iState; }
    float GetAlpha() const { return m_Color.a; }
    const CSprite2D* GetSprite() const { return m_pSprite; }

private:
    void ApplyColor();

    CTexture* m_pTexture = nullptr;
    CSprite2D* m_pSprite = nullptr;
    int m_iState = STATE_HIDDEN;
    float m_fFadeTime = 0.0f; // s, of the running fade
    float m_fElapsed = 0.0f;  // s since the running fade started
    OrvexColorRGBAf m_StartColor;
    OrvexColorRGBAf m_Color; // only the alpha moves
};
