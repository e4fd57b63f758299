/*
 * Checks that an effect wrapped in an overlay pass is drawn by the shared renderer, and that the
 * video interface creates such a pass on demand. A shader double samples the tops of the render
 * state stacks while it is being bound, which is how the first test sees the states during
 * drawing. Afterwards the same stacks and the pass's vertices are read directly.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayPostprocessing.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include <gtest/gtest.h>

namespace
{
// A shader that notes what the overlay render states held while it was made current.
class CWatchingShader : public IShader
{
public:
    explicit CWatchingShader(COverlayRenderContext& context) : m_Context(context) {}
    int32_t IsReady() override { return 1; }
    void Bind() override
    {
        ++m_iBinds;
        COverlayRenderStates* pStates = m_Context.GetRenderStates();
        m_bBlend = *pStates->m_BlendEnabled.GetTop();
        m_uColour = pStates->m_Color.GetTop()->GetWord();
        m_pTexture = *pStates->m_Texture.GetTop();
    }

    COverlayRenderContext& m_Context;
    int m_iBinds = 0;
    bool m_bBlend = false;
    uint32_t m_uColour = 0;
    CTexture* m_pTexture = nullptr;
};

TEST(OverlayPostprocessingTest, APassDrawsItsEffectInsideABracketOnTheRenderStates)
{
    CScreen screen(640.0f, 456.0f);
    COverlayRenderContext& context = *screen.GetOverlayRenderContext();
    COverlayRenderStates* pStates = context.GetRenderStates();
    // Starts from the opposite of what the pass needs, so true seen in Bind shows that the pass
    // itself switched blending on.
    pStates->m_BlendEnabled.SetTop(false);
    CWatchingShader shader(context);
    CShaderPostprocessing effect(&shader, 2, false);
    float* pRect = effect.GetRectangle();
    pRect[0] = 10.0f;
    pRect[1] = 20.0f;
    pRect[2] = 110.0f;
    pRect[3] = 70.0f;
    // Nothing hands the pass to the renderer, so constructing it must enrol it. The effect is
    // declared earlier and therefore outlives the pass pointing to it.
    COverlayPostprocessing pass(&effect);
    pass.SetColor(OrvexColorRGBA(255, 0, 0, 128));

    COverlayRenderer::Get().Render(&screen);

    EXPECT_EQ(2, shader.m_iBinds) << "one quad per pass";
    EXPECT_TRUE(shader.m_bBlend);
    // Alpha 128 becomes the top byte 0x80, and red 255 the next one, 0xFF.
    EXPECT_EQ(0x80FF0000u, shader.m_uColour);
    EXPECT_EQ(effect.GetFrameBufferTexture(), shader.m_pTexture);
    // The bracket is closed: the states hold what they held before.
    EXPECT_FALSE(*pStates->m_BlendEnabled.GetTop());
    EXPECT_EQ(0xFFFFFFFFu, pStates->m_Color.GetTop()->GetWord());
    EXPECT_EQ(nullptr, *pStates->m_Texture.GetTop());
    // A matching top value would not reveal a Push left without its Pop; the depth does.
    EXPECT_EQ(1, pStates->m_Texture.GetCount());
    // The quad covers the effect's rectangle.
    const CVertexBuffer& vertices = pass.GetVertexBuffer();
    ASSERT_EQ(4, vertices.GetVertexCount());
    EXPECT_FLOAT_EQ(10.0f, vertices.GetVertex(0).m_vPosition.x);
    EXPECT_FLOAT_EQ(20.0f, vertices.GetVertex(0).m_vPosition.y);
    EXPECT_FLOAT_EQ(110.0f, vertices.GetVertex(2).m_vPosition.x);
    EXPECT_FLOAT_EQ(70.0f, vertices.GetVertex(2).m_vPosition.y);
    EXPECT_FLOAT_EQ(1.0f, vertices.GetVertex(2).m_fU);
    // Corner 3 has U 0 and V 1, so the corners run round the quad instead of row by row.
    EXPECT_FLOAT_EQ(0.0f, vertices.GetVertex(3).m_fU);
    EXPECT_FLOAT_EQ(1.0f, vertices.GetVertex(3).m_fV);
    EXPECT_EQ(0xFFFFFFFFu, vertices.GetVertex(1).m_uColor);
}

TEST(OverlayPostprocessingTest, TheVideoInterfaceBuildsOneHiddenColourMatrixPassOnFirstNeed)
{
    // The renderer outlives this test, so counts are compared with this starting value.
    const int32_t iBefore = COverlayRenderer::Get().GetDrawableCount();
    CVideoInterface video;
    EXPECT_EQ(nullptr, video.GetColorMatrix());
    COverlayPostprocessing* pPass = video.GetPostprocessing();
    ASSERT_NE(nullptr, pPass);
    EXPECT_EQ(pPass, video.GetPostprocessing());
    EXPECT_FALSE(pPass->IsVisible());
    EXPECT_EQ(99999, pPass->GetPriority());
    EXPECT_EQ(iBefore, COverlayRenderer::Get().GetDrawableCount()) << "hidden: not drawn";
    ASSERT_NE(nullptr, pPass->GetEffect());
    EXPECT_EQ(video.GetColorMatrix(), pPass->GetEffect()->GetShader());
    EXPECT_EQ(1, pPass->GetEffect()->GetPasses());
    pPass->SetVisible(true);
    EXPECT_EQ(iBefore + 1, COverlayRenderer::Get().GetDrawableCount());
}
} // namespace
