// The overlay render context of a screen: what every overlay drawable is handed while the
// overlay renderer draws the screen's overlays. It carries the overlay render states, five
// push/pop stacks of 2D render attributes (blend switch, source and destination blend factors,
// texture, colour) that a drawable changes around its own drawing and restores afterwards, a
// clip rectangle, and the overlay records the drawables put down between Begin and End, which
// the render manager then draws in that order. Main thread only (overlays are drawn inside the
// engine frame); each stack's handler runs under that stack's own lock.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/AttributeStack.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <string>
#include <vector>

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

// What one overlay drawable draws in a frame, in overlay reference units (origin at the
// screen's centre, y down), put down through the overlay render context.
struct SOverlayDrawRecord
{
    enum EKind
    {
        KIND_QUAD = 0,   // a one-colour quad
        KIND_SPRITE = 1, // a textured quad
        KIND_TEXT = 2,
    };

    EKind m_eKind = KIND_QUAD;
    int32_t m_iPriority = 0;
    OrvexVector2f m_vPosition;   // reference units, the centre
    OrvexVector2f m_vSize;       // reference units (texts: the area)
    float m_fRotation = 0.0f;    // rad
    OrvexColorRGBAf m_Color;     // 0 to 1
    std::string m_sTexture;      // sprites: the texture's file name, empty for none
    OrvexVector2f m_vTexelOffset; // sprites: added to the texture coordinates
    std::string m_sText;         // texts: UTF-8
    int32_t m_iHorizontalAlignment = 0; // texts: 0 left, 1 centre, 2 right
    int32_t m_iVerticalAlignment = 0;   // texts: 0 top, 1 centre, 2 bottom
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
    // Starts a screen's overlays: the records of the last frame are let go.
    void Begin();
    // Ends them; the records stay for the render manager to draw.
    void End();
    // Left, top, right, bottom.
    void SetClipRectangle(float fLeft, float fTop, float fRight, float fBottom);
    const float* GetClipRectangle() const { return m_afClip; }
    COverlayRenderStates* GetRenderStates() { return &m_RenderStates; }
    // The texture in force; a shader given is made current first (IsReady, then Bind).
    CTexture* GetTextureObject(IShader* pShader = nullptr);

    // Puts down what a drawable draws, in drawing order.
    void AddRecord(const SOverlayDrawRecord& record) { m_vRecords.push_back(record); }
    const std::vector<SOverlayDrawRecord>& GetRecords() const { return m_vRecords; }
    bool IsDrawing() const { return m_bDrawing; }

private:
    float m_afClip[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    COverlayRenderStates m_RenderStates;
    std::vector<SOverlayDrawRecord> m_vRecords;
    bool m_bDrawing = false;
};
