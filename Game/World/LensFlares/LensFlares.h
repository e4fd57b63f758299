// The sun's lens flare: ten textured screen masks strung along the line from the sun's place on
// the screen through the screen's centre, added to the picture, and one plain white wash over
// the whole screen that brightens it while the sun is near the middle of the view. The world
// makes it for a terrain whose flare intensities are set and updates it once per rendered view;
// the masks are the engine's and are drawn with the 2D overlays after the 3D scene. In split
// screen both views share the masks; each view's update places them for that view. Nothing is
// updated while the engine's video has no size. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>

class VisScreenMask_cl;

// What one view of the sun gives the flare: where the sun projects and the screen it is on.
struct SLensFlareView
{
    bool m_bVisible = false;   // false: the sun is behind the camera
    float m_fSunX = 0.0f;      // pixels of the back buffer, origin top left
    float m_fSunY = 0.0f;
    int32_t m_iVideoWidth = 0; // pixels
    int32_t m_iVideoHeight = 0;
    float m_fScreenAspect = 0.0f; // the view's aspect (render manager); 0: the video's own
};

class CLensFlares
{
public:
    static constexpr int SPRITE_COUNT = 10;
    // "VorennaProject/FX/lens_flare/l%02d.dds", 1 to 10.
    static const char* const SPRITE_TEXTURE_FORMAT;
    // The wash's texture name: no such texture exists, so the wash draws plain colour.
    static const char* const WASH_TEXTURE_NAME;
    // How far along the line through the centre each sprite lies, in units of the sun's offset.
    static const float SPRITE_POSITION_FACTORS[SPRITE_COUNT];
    // The sun is placed this far away along its direction.
    static constexpr float SUN_DISTANCE = 100000.0f;

    // The masks for the engine's video size of now.
    CLensFlares();
    // The same for a given video size (pixels).
    CLensFlares(int32_t iVideoWidth, int32_t iVideoHeight);
    ~CLensFlares();
    CLensFlares(const CLensFlares&) = delete;
    CLensFlares& operator=(const CLensFlares&) = delete;

    // The sun source point becomes the direction x SUN_DISTANCE.
    void SetSunDirection(const OrvexVector3f& vDirection);
    // The sun as the view being drawn sees it (GetViewRenderContext), following the main camera
    // horizontally.
    void Update();
    // The same for a view given.
    void UpdateForView(const SLensFlareView& view);

    // Caps of the two alphas (0 to 1): the wash from the terrain's first flare intensity, the
    // sprites from its second.
    float m_fBlindMaxAlpha = 0.6f;
    float m_fFlaresMaxAlpha = 0.9f;

    const OrvexVector3f& GetSunSource() const { return m_vSunSource; }
    bool IsHidden() const { return m_bHidden; }
    VisScreenMask_cl* GetSprite(int iIndex) const;
    VisScreenMask_cl* GetWash() const;
    float GetSpriteHalfSize(int iIndex) const;
    // Alphas of the last update that placed the masks (0 to 1).
    float GetFlareAlpha() const { return m_fFlareAlpha; }
    float GetWashAlpha() const { return m_fWashAlpha; }
    float GetVideoAspect() const { return m_fVideoAspect; }

private:
    struct SSprite;
    void SetAllVisible(bool bVisible);

    std::unique_ptr<SSprite[]> m_pSprites;
    VisScreenMask_cl* m_pWash = nullptr; // one reference
    OrvexVector3f m_vSunSource{0.0f, 0.0f, 0.0f};
    bool m_bHidden = true;
    float m_fVideoAspect = 0.0f; // video width / height at creation
    float m_fFlareAlpha = 0.0f;
    float m_fWashAlpha = 0.0f;
};
