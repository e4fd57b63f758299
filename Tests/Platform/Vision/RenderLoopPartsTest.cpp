// The parts of the engine's render loop that a program's loop draws its frame with: render hooks
// offered through the render-hook callback, drawing steps, and shader passes drawn over the
// context, each in the frame record.
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Keeps the hook constants it was called with.
class CHookListener : public IVisCallbackHandler_cl
{
public:
    // The sender is compared before the cast, because the data object is a
    // VisRenderHookDataObject_cl only when it comes from OnRenderHook.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        if (pData && pData->m_pSender == &Vision::Callbacks.OnRenderHook)
            m_Hooks.push_back(static_cast<VisRenderHookDataObject_cl*>(pData)->m_uEntry);
    }
    std::vector<unsigned int> m_Hooks;
};

// Gives a test an active context named "View", a render loop and a listener. The listener isn't
// registered here, because whether a handler exists is itself under test.
class CRenderLoopPartsTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        // The frame record stores the active context's name with hooks, steps and pass draws, and
        // the tests look for "View" there.
        m_spContext = new VisRenderContext_cl("View");
        m_spContext->Activate();
    }
    void TearDown() override
    {
        // The callback outlives the test while the listener is a member of the fixture, so it must
        // be taken off before the fixture is destroyed. This also runs for tests that never
        // registered it.
        Vision::Callbacks.OnRenderHook.DeregisterCallback(&m_Listener);
        CVisionTest::TearDown();
    }
    VSmartPtr<VisRenderContext_cl> m_spContext;
    VSmartPtr<VisionRenderLoop_cl> m_spLoop = new VisionRenderLoop_cl;
    CHookListener m_Listener;
};
} // namespace

TEST_F(CRenderLoopPartsTest, HooksAreOfferedOnlyWhileTheSwitchIsOnAndTheCallbackHasAHandler)
{
    // Whether hooks are offered is decided by this call and holds for the hooks that follow. It
    // finds no handler here, so they stay off.
    m_spLoop->EnableRenderHooksForFrame();
    m_spLoop->RenderHook(VIS_RENDERHOOK_AFTER_SKY);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_RenderHooks.empty()) << "no handler: no hooks";

    Vision::Callbacks.OnRenderHook.RegisterCallback(&m_Listener);
    // Registering a handler doesn't change the decision already made, so this hook is still not
    // offered.
    m_spLoop->RenderHook(VIS_RENDERHOOK_AFTER_SKY);
    EXPECT_TRUE(m_Listener.m_Hooks.empty()) << "the frame enabled its hooks before there was a handler";
    m_spLoop->EnableRenderHooksForFrame();
    m_spLoop->RenderHook(VIS_RENDERHOOK_AFTER_SKY);
    m_spLoop->RenderHook(VIS_RENDERHOOK_BEFORE_FULLSCREEN_PASSES);
    // The listener receives the hook constants themselves, in call order.
    EXPECT_EQ(m_Listener.m_Hooks, (std::vector<unsigned int>{0x4u, 0x8000u}));
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_RenderHooks.size(), 2u);
    EXPECT_EQ(frame.m_RenderHooks[1].m_uHook, 0x8000u);
    EXPECT_EQ(frame.m_RenderHooks[1].m_sContext, "View");
    // The number of handlers the hook was offered to, here the one listener.
    EXPECT_EQ(frame.m_RenderHooks[1].m_iHandlers, 1);
    EXPECT_EQ(frame.CountCalls(VIS_CALL_RENDER_HOOK), 2);

    // The handler is still registered, so the loop's own switch alone keeps this hook back, even
    // though the hooks are enabled anew.
    m_spLoop->SetTriggerCallbacks(false);
    m_spLoop->EnableRenderHooksForFrame();
    m_spLoop->RenderHook(VIS_RENDERHOOK_FRAME_END);
    EXPECT_EQ(m_Listener.m_Hooks.size(), 2u) << "the loop's switch is off";
}

TEST_F(CRenderLoopPartsTest, FakeShadowsNeedWorldShadowsCastingEntitiesTheSwitchAndNoEntityReceivers)
{
    struct SCase
    {
        uint8_t m_uOption;
        int m_iEntityCasters;
        bool m_bFake;
        int m_iEntityReceivers;
        bool m_bDrawn;
    };
    // The first row meets all the conditions. Each later row breaks one of them: the shadow
    // option, the casters, the fake shadow switch, then the receivers, where a single entity is
    // enough to prevent drawing.
    const SCase cases[] = {{1, 1, true, 0, true},  {0, 1, true, 0, false}, {1, 0, true, 0, false},
                           {1, 1, false, 0, false}, {1, 1, true, 1, false}};
    for (const SCase& c : cases)
    {
        // The rows share one open frame. Without clearing it, the step drawn for the first row
        // would still be counted in the later ones.
        VisionTestAccess::ClearFrameRecord();
        Vision::Renderer.m_uShadowOption = c.m_uOption;
        Vision::Renderer.SetShadowCasters(1, c.m_iEntityCasters);
        Vision::Renderer.SetFakeShadowsEnabled(c.m_bFake);
        Vision::Renderer.SetShadowReceivers(1, c.m_iEntityReceivers);
        // The option is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(m_spLoop->DrawFakeShadows(), c.m_bDrawn) << int(c.m_uOption) << c.m_iEntityCasters << c.m_bFake
                                                           << c.m_iEntityReceivers;
        EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_RenderSteps.size(), c.m_bDrawn ? 1u : 0u);
    }
}

TEST_F(CRenderLoopPartsTest, StepsAreRecordedInOrderWithTheirContextAndArguments)
{
    m_spLoop->DrawSky();
    // Two different arguments, so that swapping them in the record would be noticed.
    m_spLoop->DrawStaticGeometry(2, 1);
    m_spLoop->DrawForegroundEntities();
    m_spLoop->DrawCoronas(true, false);
    m_spLoop->PrintMessage(20, 20, "Loop");
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // Five calls leave four steps: DrawForegroundEntities records nothing without visible ones,
    // which puts the coronas at index 2 and the message at index 3.
    ASSERT_EQ(frame.m_RenderSteps.size(), 4u) << "no foreground entities were seen";
    EXPECT_EQ(frame.m_RenderSteps[0].m_eStep, VIS_STEP_SKY);
    EXPECT_EQ(frame.m_RenderSteps[1].m_eStep, VIS_STEP_STATIC_GEOMETRY);
    EXPECT_EQ(frame.m_RenderSteps[1].m_iArg, 2);
    EXPECT_EQ(frame.m_RenderSteps[1].m_iArg2, 1);
    // The coronas' two flags are recorded as numbers: true as 1 and false as 0.
    EXPECT_EQ(frame.m_RenderSteps[2].m_iArg, 1);
    EXPECT_EQ(frame.m_RenderSteps[2].m_iArg2, 0);
    EXPECT_EQ(frame.m_RenderSteps[3].m_sText, "Loop");
    EXPECT_EQ(frame.m_RenderSteps[3].m_sContext, "View");
    EXPECT_STREQ(VisRenderStepName(frame.m_RenderSteps[3].m_eStep), "Message");
}

TEST_F(CRenderLoopPartsTest, VisibleObjectsComeOnlyFromACollector)
{
    // Held, so that the entity is gone when the test ends and later tests count none.
    VSmartPtr<VisBaseEntity_cl> spEntity =
        Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(1.0f, 2.0f, 3.0f), nullptr);
    ASSERT_NE(spEntity, nullptr);
    VisBaseEntity_cl* pEntity = spEntity;
    // Without a collector nothing is visible, even though an entity exists and entities are asked
    // for. No scene is recorded for the context either.
    m_spLoop->TakeVisibleObjects(nullptr, true);
    EXPECT_EQ(m_spLoop->GetVisibleEntityCount(), 0);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Contexts.empty());

    VSmartPtr<IVisVisibilityCollector_cl> spCollector = new IVisVisibilityCollector_cl;
    // The same entity is now found, and the scene is recorded under the context's name.
    m_spLoop->TakeVisibleObjects(spCollector, true);
    EXPECT_EQ(m_spLoop->GetVisibleEntityCount(), 1);
    EXPECT_EQ(m_spLoop->GetVisibleForegroundEntityCount(), 0) << "this engine has no foreground entities";
    ASSERT_EQ(VisionTestAccess::GetOpenFrame().m_Contexts.size(), 1u) << "the scene the context sees";
    EXPECT_NE(VisionTestAccess::GetOpenFrame().FindEntity("View", pEntity), nullptr);
    // The second argument decides whether entities are taken. The count is replaced on each call,
    // so the one from before does not linger.
    m_spLoop->TakeVisibleObjects(spCollector, false);
    EXPECT_EQ(m_spLoop->GetVisibleEntityCount(), 0) << "entities left out";
    // Disposed of while spEntity still holds a reference, so the raw pointer is valid for this
    // call.
    pEntity->DisposeObject();
}

TEST_F(CRenderLoopPartsTest, TheShaderProviderIsTakenForTheFrameAndCalledOnce)
{
    // Taking the provider also counts a frame on it, which is the 1 checked below.
    m_spLoop->TakeShaderProvider();
    EXPECT_EQ(m_spLoop->GetShaderProvider(), &Vision::ShaderProvider);
    EXPECT_EQ(Vision::ShaderProvider.GetFrameCount(), 1);
    // Releasing clears the loop's pointer, so a provider must be taken again before it is used.
    m_spLoop->ReleaseShaderProvider();
    EXPECT_EQ(m_spLoop->GetShaderProvider(), nullptr);
}

TEST_F(CRenderLoopPartsTest, APassDrawnOverTheContextIsRecordedWithItsConstantsAndSamplers)
{
    TestSupport::CTemporaryFolder folder{"passes"};
    // The stream is a temporary: it is destroyed at the end of this statement, which writes out
    // and closes the file before the library is loaded from it.
    std::ofstream(folder / "Fx.ShaderLib") << "effect Fx\ntechnique Glow\npass\nvertex g_vHalf\npixel g_vColor\n"
                                              "sampler Depth\nsampler Scene\n";
    // The folder must be a data directory before the library is loaded, since that is done by bare
    // file name.
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().string().c_str()));
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Fx.ShaderLib"), nullptr);
    VSmartPtr<VCompiledEffect> spEffect = Vision::Shaders.CreateEffect("Fx", "", 2);
    ASSERT_NE(spEffect, nullptr);
    VCompiledShaderPass* pPass = spEffect->GetDefaultTechnique()->GetShader(0);
    ASSERT_TRUE(pPass->SetVertexConstant("g_vHalf", 0.5f, 0.25f, 0.0f, 0.0f));
    ASSERT_TRUE(pPass->SetPixelConstant("g_vColor", 1.0f, 0.5f, 0.0f, 1.0f));
    VSmartPtr<VTextureObject> spTarget = Vision::TextureManager.CreateRenderableTexture("<Target>", 64, 32);
    // Samplers are numbered in the order the library lists them, so 1 is Scene. Depth, at 0, is
    // left unset and recorded as an empty name.
    EXPECT_TRUE(pPass->SetSamplerTexture(1, spTarget));
    // The target's 64 x 32 size becomes the rectangle of the full-screen quad.
    m_spContext->SetRenderTarget(0, spTarget);

    Vision::RenderLoopHelper.RenderFullScreenQuad(pPass);
    // A quarter of the target, so this quad's recorded rectangle can't be confused with the
    // full-screen one.
    const float afRect[4] = {0.0f, 0.0f, 32.0f, 16.0f};
    const float afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Vision::RenderLoopHelper.RenderQuadWithPass(pPass, afRect, afUV, 0xA0FFFFFFu, spTarget);
    // A null pass draws nothing and is reported, so the frame holds two pass draws after three
    // calls.
    Vision::RenderLoopHelper.RenderFullScreenQuad(nullptr);

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_PassDraws.size(), 2u);
    const VisRecordedPassDraw_t& full = frame.m_PassDraws[0];
    EXPECT_TRUE(full.m_bFullScreen);
    EXPECT_EQ(full.m_sContext, "View");
    EXPECT_EQ(full.m_sEffect, "Fx");
    EXPECT_EQ(full.m_sTechnique, "Glow");
    EXPECT_EQ(full.m_afRect[2], 64.0f);
    EXPECT_EQ(full.m_afRect[3], 32.0f);
    EXPECT_EQ(full.m_Samplers, (std::vector<std::string>{"", "<Target>"}));
    // Table 0 holds the vertex constants and table 1 the pixel constants.
    const VisRecordedConstant_t* pHalf = full.FindConstant(0, "g_vHalf");
    ASSERT_NE(pHalf, nullptr);
    EXPECT_EQ(pHalf->m_af[1], 0.25f);
    EXPECT_EQ(full.FindConstant(1, "g_vHalf"), nullptr) << "a vertex constant is in the first table only";
    ASSERT_NE(full.FindConstant(1, "g_vColor"), nullptr);
    const VisRecordedPassDraw_t& quad = frame.m_PassDraws[1];
    EXPECT_FALSE(quad.m_bFullScreen);
    EXPECT_EQ(quad.m_afRect[2], 32.0f);
    EXPECT_EQ(quad.m_uColour, 0xA0FFFFFFu);
    EXPECT_EQ(quad.m_sTexture, "<Target>");
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("no shader pass"));
}

TEST_F(CRenderLoopPartsTest, AModelIsDrawnOnlyBetweenBeginAndEndOfEntityRendering)
{
    // Outside the bracket the call leaves no step. The same arguments are used again below, so the
    // bracket is the one difference.
    Vision::RenderLoopHelper.RenderModelWithPass("Sky.model", 2.0f, VisVector_cl(1.0f, 2.0f, 3.0f), nullptr);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_RenderSteps.empty());
    Vision::RenderLoopHelper.BeginEntityRendering();
    Vision::RenderLoopHelper.RenderModelWithPass("Sky.model", 2.0f, VisVector_cl(1.0f, 2.0f, 3.0f), nullptr);
    Vision::RenderLoopHelper.EndEntityRendering();
    // The begin and end calls add no steps of their own: the model is the single one.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_RenderSteps.size(), 1u);
    EXPECT_EQ(frame.m_RenderSteps[0].m_eStep, VIS_STEP_MODEL);
    EXPECT_EQ(frame.m_RenderSteps[0].m_sText, "Sky.model");
    EXPECT_EQ(frame.m_RenderSteps[0].m_fScale, 2.0f);
    EXPECT_EQ(frame.m_RenderSteps[0].m_vPosition.z, 3.0f);
}
