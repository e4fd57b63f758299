/*
 * Checks the render states an overlay context starts with and how changes to them are reported.
 * Each state is a stack whose top is the value in force: Push opens a bracket, SetTop changes the
 * value and Pop restores the previous one. Changes surface in two ways, through a functor bound to
 * one stack and through the blend and texture flags, which stay raised until ClearChanged.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderContext.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"

#include <gtest/gtest.h>

namespace
{
class CContextChangeCounter
{
public:
    void OnChanged() { ++m_iCalls; }
    int m_iCalls = 0;
};

TEST(OverlayRenderContextTest, ANewContextBlendsByAlphaInOpaqueWhiteWithoutTexture)
{
    COverlayRenderContext context;
    const float* pClip = context.GetClipRectangle();
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(0.0f, pClip[i]);
    COverlayRenderStates* pStates = context.GetRenderStates();
    EXPECT_TRUE(*pStates->m_BlendEnabled.GetTop());
    EXPECT_EQ(IOverlayRenderStatesInterface::BLEND_SRC_ALPHA, *pStates->m_SourceBlend.GetTop());
    EXPECT_EQ(IOverlayRenderStatesInterface::BLEND_INV_SRC_ALPHA, *pStates->m_DestinationBlend.GetTop());
    EXPECT_EQ(nullptr, *pStates->m_Texture.GetTop());
    EXPECT_EQ(0xFFFFFFFFu, pStates->m_Color.GetTop()->GetWord());
    for (int iCount : {pStates->m_BlendEnabled.GetCount(), pStates->m_SourceBlend.GetCount(),
                       pStates->m_DestinationBlend.GetCount(), pStates->m_Texture.GetCount(), pStates->m_Color.GetCount()})
        EXPECT_EQ(1, iCount);
    // Both flags are up before anything has been set, so the initial values count as changes too.
    EXPECT_TRUE(pStates->HasBlendChanged());
    EXPECT_TRUE(pStates->HasTextureChanged());
    EXPECT_EQ(nullptr, context.GetTextureObject());
}

TEST(OverlayRenderContextTest, ABracketOnTheBlendSwitchRestoresItAndTellsTwice)
{
    COverlayRenderContext context;
    TAttributeStack<bool>& blend = context.GetRenderStates()->m_BlendEnabled;
    CContextChangeCounter counter;
    // Bound before the bracket opens, so a call made by Push would be counted as well and the
    // total would be 3.
    blend.GetChangedFunctor().Bind(&counter, &CContextChangeCounter::OnChanged);
    blend.Push();
    blend.SetTop(false);
    blend.Pop();
    EXPECT_TRUE(*blend.GetTop());
    EXPECT_EQ(2, counter.m_iCalls) << "after SetTop and after Pop, not after Push";
}

TEST(OverlayRenderContextTest, OnlyBlendAndTextureChangesAreFlagged)
{
    COverlayRenderContext context;
    COverlayRenderStates* pStates = context.GetRenderStates();
    // A new context starts with its flags raised; without this call the checks for false below
    // would fail.
    pStates->ClearChanged();
    pStates->m_Color.SetTop(OrvexColorRGBA(1, 2, 3, 4));
    EXPECT_FALSE(pStates->HasBlendChanged());
    EXPECT_FALSE(pStates->HasTextureChanged());
    pStates->m_DestinationBlend.SetTop(IOverlayRenderStatesInterface::BLEND_ONE);
    EXPECT_TRUE(pStates->HasBlendChanged());
    EXPECT_FALSE(pStates->HasTextureChanged());
    // The texture is null before and after this bracket, yet the flag goes up: Pop reports a
    // change without comparing values.
    pStates->m_Texture.Push();
    pStates->m_Texture.Pop();
    EXPECT_TRUE(pStates->HasTextureChanged());
}

class CCountingShader : public IShader
{
public:
    // Returns the running count, so the first call already gives 1, a nonzero answer that reads as
    // ready.
    int32_t IsReady() override { return ++m_iReadyCalls; }
    void Bind() override { ++m_iBindCalls; }
    int m_iReadyCalls = 0;
    int m_iBindCalls = 0;
};

TEST(OverlayRenderContextTest, TheTextureObjectIsTheTextureInForceAndAShaderGivenIsBound)
{
    COverlayRenderContext context;
    CCountingShader shader;
    // No texture is in force, so the result is null, but the shader is still asked once whether it
    // is ready and bound once.
    EXPECT_EQ(nullptr, context.GetTextureObject(&shader));
    EXPECT_EQ(1, shader.m_iReadyCalls);
    EXPECT_EQ(1, shader.m_iBindCalls);
}

TEST(OverlayRenderContextTest, BeginAndEndMarkTheDrawing)
{
    COverlayRenderContext context;
    EXPECT_FALSE(context.IsDrawing());
    context.Begin();
    EXPECT_TRUE(context.IsDrawing());
    context.End();
    EXPECT_FALSE(context.IsDrawing());
}
} // namespace
