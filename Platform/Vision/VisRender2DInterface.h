// The engine's 2D drawing interface, handed out by VisRenderLoopHelper_cl::BeginOverlayRendering
// and usable until the matching EndOverlayRendering. It draws over the finished 3D image of the
// current render context's viewport: positions are pixels relative to the viewport's top-left
// corner, y down. Every draw goes into the frame record (Platform/Vision/VisFrameRecord.h) with
// its vertices, texture and render state, and with the drawable and text the program named for
// it (SetDrawLabel). Main thread only.
#pragma once

#include <cstdint>

class VTextureObject;

// One vertex of a 2D draw.
struct VisVertex2D_t
{
    float x = 0.0f; // pixels from the viewport's left edge
    float y = 0.0f; // pixels from the viewport's top edge, downwards
    float u = 0.0f; // texture coordinates, 0 to 1 across the texture
    float v = 0.0f;
    uint32_t m_uColour = 0xFFFFFFFFu; // 0xAARRGGBB
};

// How a 2D draw is blended.
enum VisTransparency_e : uint8_t
{
    VIS_TRANSP_NONE = 0,     // opaque
    VIS_TRANSP_ALPHA = 2,    // alpha blending
    VIS_TRANSP_ADDITIVE = 3, // added to what is below
};

// Render-state flags of a 2D draw.
enum VisRenderStateFlag_e : uint16_t
{
    VIS_RENDERSTATEFLAG_FILTERING = 0x04,     // bilinear filtering of the texture
    VIS_RENDERSTATEFLAG_ALWAYSVISIBLE = 0x80, // no depth test
};

struct VSimpleRenderState_t
{
    VSimpleRenderState_t() = default;
    VSimpleRenderState_t(uint8_t uTransparency, uint16_t uFlags) : m_uTransparency(uTransparency), m_uFlags(uFlags) {}

    uint8_t m_uTransparency = VIS_TRANSP_NONE; // a VisTransparency_e
    // The alpha test's one-byte reference (a shader pass's render state): 0 none; r from 1 on
    // shows the share (255 - r) / 255 of what is drawn.
    uint8_t m_uAlphaReference = 0;
    uint16_t m_uFlags = 0;                     // VisRenderStateFlag_e bits
};

class IVRender2DInterface
{
public:
    // Draws iVertexCount / 3 triangles, three vertices each, with the texture (null: the
    // engine's plain white texture, so the vertex colours alone). A count that is not a
    // multiple of 3 draws the whole triangles and warns.
    virtual void DrawTriangleList(int iVertexCount, const VisVertex2D_t* pVertices, VTextureObject* pTexture,
                                  const VSimpleRenderState_t& state) = 0;
    // Draws the rectangle from (fLeft, fTop) to (fRight, fBottom) showing the texture's part
    // from (fU0, fV0) to (fU1, fV1), tinted by the colour (0xAARRGGBB).
    virtual void DrawTexturedQuad(float fLeft, float fTop, float fRight, float fBottom, VTextureObject* pTexture,
                                  float fU0, float fV0, float fU1, float fV1, uint32_t uColour,
                                  const VSimpleRenderState_t& state) = 0;

    // Names what the following draws show, for the frame record only (it changes no draw): the
    // priority of the program's drawable and, for a text, its characters and its font's file
    // (null: none). The name holds until it is given again or the overlay pass ends; a pass
    // starts with priority 0 and no text.
    virtual void SetDrawLabel(int iPriority, const char16_t* szText, const char* szFont) = 0;

protected:
    ~IVRender2DInterface() = default;
};
