// An overlay pass that applies a post-processing effect (a blur, a colour matrix) to what is on
// the screen at its priority: shown while visible (in the overlay layer's list only then), it
// sets alpha blending and its colour on the overlay render states around the effect and hands
// the effect a context that draws its quads. The effect is not owned.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/ShaderPostprocessing.h"
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"

class CShaderColorMtx;

class COverlayPostprocessing : public COverlayDrawable
{
public:
    // What an effect draws through while this pass applies it: one overlay render context and
    // the pass's vertex buffer.
    class CPostProcessingContext : public IPostprocessingContext
    {
    public:
        CPostProcessingContext(COverlayRenderContext& context, CVertexBuffer& vertices)
            : m_Context(context), m_Vertices(vertices)
        {
        }

        // Handed to the overlay render context (which does nothing with it in this system).
        void Prepare(CTexture* pTexture, const float* pRectangle, bool bHalfSize) override;
        // Makes the texture the one in force and writes the quad over the rectangle (left, top,
        // right, bottom) into the vertex buffer: corners top left, top right, bottom right,
        // bottom left, texture corners (0, 0) to (1, 1), white, z = w = 1; then hands the
        // shader to the overlay render context.
        void DrawQuad(CTexture* pTexture, IShader* pShader, const float* pRectangle) override;

    private:
        COverlayRenderContext& m_Context;
        CVertexBuffer& m_Vertices;
    };

    // Visible, white and opaque; in the overlay layer's list at once.
    explicit COverlayPostprocessing(CShaderPostprocessing* pEffect);
    ~COverlayPostprocessing() override;

    // Pushes the blend switch, the texture and the colour; blending on, its own colour.
    void PreRender(COverlayRenderContext* pContext) override;
    // Applies the effect through a CPostProcessingContext.
    void Render(COverlayRenderContext* pContext) override;
    // Pops what PreRender pushed.
    void PostRender(COverlayRenderContext* pContext) override;

    CShaderPostprocessing* GetEffect() const { return m_pEffect; }
    const CVertexBuffer& GetVertexBuffer() const { return m_Vertices; }
    void SetColor(const OrvexColorRGBA& color) { m_uColor.store(color.GetWord()); }
    OrvexColorRGBA GetColor() const { return OrvexColorRGBA::FromWord(m_uColor.load()); }

private:
    CShaderPostprocessing* m_pEffect; // not owned
    CVertexBuffer m_Vertices;
    std::atomic<uint32_t> m_uColor{0xFFFFFFFFu}; // 0xAARRGGBB
};

// The render manager's holder of one colour-matrix pass over the whole picture, built on first
// need, at priority 99999 and hidden. Nothing of this system asks for it yet.
class CVideoInterface
{
public:
    CVideoInterface() = default;
    virtual ~CVideoInterface();
    CVideoInterface(const CVideoInterface&) = delete;
    CVideoInterface& operator=(const CVideoInterface&) = delete;

    COverlayPostprocessing* GetPostprocessing();
    CShaderColorMtx* GetColorMatrix() const { return m_pShader; }

private:
    COverlayPostprocessing* m_pOverlay = nullptr; // owned
    CShaderPostprocessing* m_pEffect = nullptr;   // owned
    CShaderColorMtx* m_pShader = nullptr;         // owned
};
