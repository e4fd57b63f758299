// The game's curtains over the engine's one-colour fade: CRotatingPropeller, the spinning
// activity indicator (two rings, the back one a drop shadow 4 units lower), and
// CVNSimpleCurtain, a black fade over which a background picture, the game's logo and the
// propeller appear; the loading screen is built on it and it is never installed alone.
//
// Places are overlay reference units (810 or 608 x 456, origin at the screen's centre, y down).
// Update runs on the engine's secondary thread, Init, DeInit and the fades on the main thread:
// the curtain's own lock keeps each of its operations whole.
#pragma once

#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <mutex>

class COverlaySprite2D;
class CTexture;

// A hidden overlay sprite of the picture at the priority, white and opaque.
COverlaySprite2D* MakeCurtainSprite(CTexture* pTexture, int iPriority);

class CRotatingPropeller
{
public:
    static constexpr const char* FRONT_TEXTURE = "VorennaProject\\UI\\Loading\\Loading\\Texture_LoadingRing01.dds";
    static constexpr const char* BACK_TEXTURE = "VorennaProject\\UI\\Loading\\Loading\\Texture_LoadingRing02.dds";
    static constexpr float TURN_RATE = -4.0f; // rad/s
    static constexpr float SHADOW_DROP = 4.0f;

    // Both rings hidden, sized from their pictures for the video mode (a 720-line picture on
    // smaller modes and without one).
    CRotatingPropeller();
    virtual ~CRotatingPropeller();
    CRotatingPropeller(const CRotatingPropeller&) = delete;
    CRotatingPropeller& operator=(const CRotatingPropeller&) = delete;

    // Turns both rings by -4 x dt radians.
    virtual void Update(float fDt);
    void SetVisible(bool bVisible);
    // Both rings white with the alpha.
    void SetAlpha(float fAlpha);
    // The front ring there, its shadow 4 units lower.
    void SetPosition(float fX, float fY);
    OrvexVector2f GetPosition() const;
    OrvexVector2f GetSize() const;
    // The front ring picture's size in pixels.
    float GetWidth() const;
    float GetHeight() const;
    const COverlaySprite2D* GetFront() const { return m_pFront; }
    const COverlaySprite2D* GetBack() const { return m_pBack; }

    // The pixels per reference unit the rings are sized with, for a video mode of the size (0:
    // none) and a reference height: video size / reference size, times 720 / reference height
    // below 720 lines; 720 / reference height without a video mode (1 without a reference).
    static OrvexVector2f ComputeScale(float fVideoWidth, float fVideoHeight, const OrvexVector2f& vReference);

private:
    CTexture* m_pFrontTexture; // owned
    CTexture* m_pBackTexture;  // owned
    COverlaySprite2D* m_pFront; // owned
    COverlaySprite2D* m_pBack;  // owned
};

class CVNSimpleCurtain : public CSimpleCurtain
{
public:
    static constexpr const char* LOGO_TEXTURE = "VorennaProject\\UI\\Loading\\Loading\\loading_logo.dds";
    static constexpr const char* BACKGROUNDS[3] = {"VorennaProject\\UI\\Loading\\Loading\\loading_01.dds",
                                                   "VorennaProject\\UI\\Loading\\Loading\\loading_03.dds",
                                                   "VorennaProject\\UI\\Loading\\Loading\\loading_04.dds"};
    static constexpr float FADE_TIME = 0.7f;

    // Black, covering level, 0.7 s fades; nothing made until Init.
    CVNSimpleCurtain();
    ~CVNSimpleCurtain() override;

    // The black quad, a background picture drawn at random, the logo and the propeller, all
    // hidden.
    void Init() override;
    // Deletes what Init made.
    void DeInit() override;
    // The fade, then (unless hidden) the propeller turns and every element takes the level;
    // the elements show and hide with the quad.
    void Update(float fDt) override;
    // The fades of the simple curtain, each under the curtain's lock: none lands in the middle
    // of an update.
    void FadeIn() override;
    void FadeOut() override;
    void HideImmediately() override;
    void ShowImmediately() override;

    // The background's share of the level (the loading screen's picture cycle moves it).
    void SetBackgroundOpacity(float fOpacity);
    float GetBackgroundOpacity() const;
    // The picture drawn (an index into BACKGROUNDS; -1 before Init).
    int32_t GetBackgroundIndex() const;
    const COverlaySprite2D* GetLogo() const { return m_pLogo; }
    const COverlaySprite2D* GetBackground() const { return m_pBackground; }
    const CRotatingPropeller* GetPropeller() const { return m_pPropeller; }

    // Where the logo goes and how large for a logo picture of the size on a reference screen:
    // its pixel size x refH / 720 (0.6 times that on a narrow screen), at (220, -115) wide and
    // (175, -105) narrow.
    static void PlaceLogo(bool bWide, float fRefHeight, float fTextureWidth, float fTextureHeight, OrvexVector2f& vSize,
                          OrvexVector2f& vPosition);

protected:
    // Held by the derived curtains over their own Update, Init and DeInit too.
    mutable std::recursive_mutex m_CurtainMutex;
    // The screen's reference size, wide flag and video size.
    static OrvexVector2f ReferenceSize();
    static bool IsWide();
    static int32_t VideoHeight();
    // The background picture's sprite (null outside Init and DeInit).
    COverlaySprite2D* BackgroundSprite() const { return m_pBackground; }
    const CRotatingPropeller* Propeller() const { return m_pPropeller; }

private:
    float m_fBackgroundOpacity = 1.0f;
    CTexture* m_pBackgroundTexture = nullptr; // owned
    CTexture* m_pLogoTexture = nullptr;       // owned
    COverlaySprite2D* m_pLogo = nullptr;      // owned
    COverlaySprite2D* m_pBackground = nullptr; // owned
    CRotatingPropeller* m_pPropeller = nullptr; // owned
    int32_t m_iBackground = -1;
};
