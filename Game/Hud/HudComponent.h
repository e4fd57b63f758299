// The elements of the heads-up display. IHudComponent is what the HUD containers (Hud.h) and
// managers see of a component: a per-frame update, a show and a hide faded over a time, the
// visibility-group bit that the containers' masks test, and the viewport whose screen it is
// drawn on. CBaseHudComponent is the common implementation: it keeps the component's sprites and
// labels (not owned: the component makes and deletes them) and fades them in and out as a whole.
//
// Fades: Show and Hide only choose a direction and a rate (1 / fade time per second; a fade time
// of 0, or below, switches at the next UpdateFade); a repeated call in the running direction is
// ignored, the other direction continues from the alpha reached. Visibility goes on at the first
// frame of a fade-in (for the elements added with showOnFadeIn) and off, for every element, at
// the last frame of a fade-out. While no fade runs the component's own code owns visibility and
// colours.
//
// Places are in the reference units of the component's viewport: origin at its centre, x to the
// right, y up, 720 units high for a whole window. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

class CFont;
class CSimpleLabel;
class CSprite2D;
class CTexture;

class IHudComponent
{
public:
    virtual ~IHudComponent() = default;
    // dt in s.
    virtual void Update(float fDt) = 0;
    // Starts fading in (out) over fFadeTime s; 0 at once.
    virtual void Show(float fFadeTime) = 0;
    virtual void Hide(float fFadeTime) = 0;
    virtual bool IsShown() const = 0;
    // The component's constant visibility-group bit (HudGroups in Hud.h).
    virtual uint32_t GetGroupMask() const = 0;
    // Everything is drawn on that viewport's screen only.
    virtual void SetViewport(int32_t iViewport) = 0;
    // Nothing is drawn on the current viewport's screen until the next SetViewport.
    virtual void RemoveFromViewport() = 0;
};

class CBaseHudComponent : public IHudComponent
{
public:
    // Takes the split-screen bit of the game type recorded in the global game data.
    explicit CBaseHudComponent(int32_t iViewport);
    ~CBaseHudComponent() override;
    CBaseHudComponent(const CBaseHudComponent&) = delete;
    CBaseHudComponent& operator=(const CBaseHudComponent&) = delete;

    // UpdateFade.
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    bool IsShown() const override { return m_bShown; }
    void SetViewport(int32_t iViewport) override;
    void RemoveFromViewport() override;
    // Advances the fade and applies its alpha.
    virtual void UpdateFade(float fDt);
    // Called at the end of SetViewport; components re-place their elements there.
    virtual void OnViewportChanged() {}

    // The element joins the component (not owned); with showOnFadeIn false a fade-in leaves
    // its visibility to the component.
    void AddSprite(CSprite2D* pSprite, bool bShowOnFadeIn);
    void AddLabel(CSimpleLabel* pLabel, bool bShowOnFadeIn);
    // The first entry of the element is taken out, the last one taking its place; nothing when
    // it is not there.
    void RemoveSprite(const CSprite2D* pSprite);
    void RemoveLabel(const CSimpleLabel* pLabel);

    // Whether the game type recorded in the global game data has the split-screen bit.
    static bool IsSplitScreenGame();
    // Whether the terrain of the current mission enables HUD switch iSwitch (true without one).
    static bool IsHudSwitchOn(int32_t iSwitch);

    int32_t GetViewport() const { return m_iViewport; }
    bool IsFadingIn() const { return m_bFadingIn; }
    bool IsFadingOut() const { return m_bFadingOut; }
    float GetAlpha() const { return m_fAlpha; }
    float GetFadeRate() const { return m_fFadeRate; }
    int32_t GetSpriteCount() const { return m_Sprites.GetCount(); }
    int32_t GetLabelCount() const { return m_Labels.GetCount(); }
    CSprite2D* GetSprite(int32_t i) const { return m_Sprites[i].m_pSprite; }
    CSimpleLabel* GetLabel(int32_t i) const { return m_Labels[i].m_pLabel; }
    // Elements visible now (for the frame record); components that keep elements of their own
    // outside the lists count those too.
    virtual int32_t CountVisibleSprites() const;
    virtual int32_t CountVisibleLabels() const;
    // Of a run of sprites (null entries skipped): those visible and on a screen.
    static int32_t CountShown(CSprite2D* const* apSprites, int32_t iCount);

protected:
    struct SSpriteEntry
    {
        CSprite2D* m_pSprite = nullptr;
        bool m_bShowOnFadeIn = true;
    };
    struct SLabelEntry
    {
        CSimpleLabel* m_pLabel = nullptr;
        bool m_bShowOnFadeIn = true;
    };

    void ApplyAlpha();
    void SetAllVisible(bool bVisible);
    // The fade's alpha alone, for components that keep their elements' visibility themselves:
    // m_bShown set while fading in, cleared at the end of a fade-out. Whether a fade ran.
    bool AdvanceAlpha(float fDt);

    CVectorSimple<SSpriteEntry> m_Sprites{5, 1.5f};
    CVectorSimple<SLabelEntry> m_Labels{5, 1.5f};
    int32_t m_iViewport;
    bool m_bFadingIn = false;
    bool m_bFadingOut = false;
    float m_fFadeRate = 0.0f;
    float m_fAlpha = 0.0f;
    bool m_bShown = false;
    bool m_bSplitScreen = false;
    int32_t m_iSplitPlayer = 0; // 0 for viewport 1 and single screens, 1 for viewport 2
};

// What the HUD drew over a mission, for the run log: sprites and texts visible at each frame's
// update (each counted once a frame), and fades started. Main thread.
namespace HudStats
{
struct SCounts
{
    int64_t m_iSprites = 0;
    int64_t m_iTexts = 0;
    int64_t m_iFades = 0;
};
SCounts Get();
void Reset();
void AddDrawn(int32_t iSprites, int32_t iTexts);
void AddFade();
} // namespace HudStats

// The HUD's art, shared by name: each texture is loaded once; a file that cannot be loaded is
// reported once and stands in as a 1 x 1 white texture, so an atlas always has at least one
// column and one row. Main thread; the textures live until Release (the mission's end).
namespace HudTextures
{
CTexture* Get(const char* szFileName);
void Release();
// The size of the named texture in texels (1 x 1 for one that could not be loaded).
float GetWidth(const char* szFileName);
float GetHeight(const char* szFileName);
// The texture coordinates of cell iCell of an atlas of iColumns x iRows equal cells, row by row
// (each count taken as at least 1; the cell wrapped into the atlas): u0, v0, u1, v1.
void GetCellUV(int32_t iColumns, int32_t iRows, int32_t iCell, float afUV[4]);
// A sprite of that texture (the whole of it, or cell iCell of iColumns x iRows), iWidth x iHeight
// reference units at (fX, fY), invisible, with the draw priority.
CSprite2D* MakeSprite(const char* szTexture, float fWidth, float fHeight, float fX, float fY, int32_t iPriority,
                      int32_t iColumns = 1, int32_t iRows = 1, int32_t iCell = 0);
// A label in the HUD font iFont of the font manager, invisible, centred at (fX, fY).
CSimpleLabel* MakeLabel(int32_t iFont, float fWidth, float fHeight, float fX, float fY, int32_t iPriority);
} // namespace HudTextures

// What the components read of the game around them. Main thread.
namespace HudEnv
{
// The display is less than 720 lines high (the small layouts).
bool IsSmallScreen();
// The reference size of the viewport; a whole window's 1280 x 720 without a render manager.
void GetViewportSize(int32_t iViewport, float& fWidth, float& fHeight);
// Player 0's profile has hardcore mode on.
bool IsHardcore();
// The game type bits of the session (0 without global data).
int32_t GetGameType();
// The key's text from the text manager, or the key itself when there is none (a null key is
// the empty text).
std::u16string Caption(const char* szKey);
// The sprite shows the part (u0, v0)-(u1, v1) of its texture: vertices 0, 1 at the top edge,
// 2, 3 at the bottom.
void SetSpriteUV(CSprite2D* pSprite, float fU0, float fV0, float fU1, float fV1);
// f limited to 0..1.
inline float Clamp01(float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
// The sprite's material colour with its alpha kept.
void SetSpriteRGB(CSprite2D* pSprite, float fR, float fG, float fB);
} // namespace HudEnv
