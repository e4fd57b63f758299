// The overlay render context of a screen: what every overlay drawable is handed while the
// overlay renderer draws the screen's overlays. It carries the overlay render states, five
// push/pop stacks of 2D render attributes (blend switch, source and destination blend factors,
// texture, colour) that a drawable changes around its own drawing and restores afterwards, and
// a clip rectangle. Main thread only (overlays are drawn inside the engine frame); each stack's
// handler runs under that stack's own lock.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/AttributeStack.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>

class CTexture;
class IShader;

class IOverlayRenderStatesInterface
{
public:
    // Blend factors: what the source and the destination colour are multiplied by.
    enum EBlendFactor : int32_t
    {
        BLEND_ZERO = 0,
        BLEND_ONE = 1,
        BLEND_SRC_ALPHA = 2,           // with BLEND_INV_SRC_ALPHA: alpha blending
        BLEND_INV_SRC_ALPHA = 3,
        BLEND_SRC_COLOR = 4,
        BLEND_INV_SRC_COLOR = 5,
        BLEND_DEST_COLOR = 6,
        BLEND_INV_DEST_COLOR = 7,
    };

    virtual ~IOverlayRenderStatesInterface() = default;
};

// The five stacks; each holds exactly one value between frames: blending on, alpha blending,
// no texture, opaque white.
class COverlayRenderStates : public IOverlayRenderStatesInterface
{
public:
    COverlayRenderStates();

    // Set when a blend stack or the texture stack changed; nothing clears them but the owner.
    bool HasBlendChanged() const { return m_bBlendChanged; }
    bool HasTextureChanged() const { return m_bTextureChanged; }
    void ClearChanged()
    {
        m_bBlendChanged = false;
        m_bTextureChanged = false;
    }

    TAttributeStack<bool> m_BlendEnabled{false};
    TAttributeStack<EBlendFactor> m_SourceBlend{BLEND_ZERO};
    TAttributeStack<EBlendFactor> m_DestinationBlend{BLEND_ZERO};
    TAttributeStack<CTexture*> m_Texture{nullptr};
    TAttributeStack<OrvexColorRGBA> m_Color{OrvexColorRGBA()};

private:
    void OnBlendChanged() { m_bBlendChanged = true; }
    void OnTextureChanged() { m_bTextureChanged = true; }

    bool m_bBlendChanged = false;
    bool m_bTextureChanged = false;
};

class COverlayRenderContext
{
public:
    // Clip rectangle 0, 0, 0, 0; the render states as above.
    COverlayRenderContext();
    COverlayRenderContext(const COverlayRenderContext&) = delete;
    COverlayRenderContext& operator=(const COverlayRenderContext&) = delete;

    // No effect in this system.
    void Prepare(CTexture* pTexture, const float* pRectangle, bool bHalfSize);
    // Starts and ends a screen's overlays.
    void Begin();
    void End();
    // Left, top, right, bottom.
    void SetClipRectangle(float fLeft, float fTop, float fRight, float fBottom);
    const float* GetClipRectangle() const { return m_afClip; }
    COverlayRenderStates* GetRenderStates() { return &m_RenderStates; }
    // The texture in force; a shader given is made current first (IsReady, then Bind).
    CTexture* GetTextureObject(IShader* pShader = nullptr);

    bool IsDrawing() const { return m_bDrawing; }

private:
    float m_afClip[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    COverlayRenderStates m_RenderStates;
    bool m_bDrawing = false;
};
