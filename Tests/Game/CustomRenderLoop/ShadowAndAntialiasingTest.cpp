// The plane-shadow overlay and the antialiasing on the headless engine: the overlay draws the
// "PlaneShadow" light's shadow map once a frame at the hook before the full-screen passes, for
// its node's view only; the antialiasing's constants for a 1280 x 720 view, its one
// initialisation, and both scene records. The antialiasing, the motion blur and the camera dust
// each draw in a render context of their own among their node's contexts.
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Runs the plane-shadow overlay, the antialiasing and the other screen effects on a freshly reset
// engine and checks what they record instead of pixels. The fixture puts one renderer node over a
// 1280 x 720 target. A test adds a component to that node, draws either one view through the
// game's loop or all of the node's contexts, and then reads the open frame record. That record
// must be cleared before each draw, or earlier calls would be counted too. The serialization test
// draws nothing and needs the node only as the owner that a scene record names.
class CShadowAndAntialiasingTest : public ::testing::Test
{
protected:
    // The engine is reset first so that nothing from an earlier test remains. If the ASSERT fails,
    // GoogleTest skips the test body but still runs TearDown, which then meets a null m_spNode.
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        m_spTarget = new VisRenderContext_cl("Target");
        m_spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("View", 1280, 720));
        m_spTarget->SetCamera(new VisContextCamera_cl);
        m_spNode = new VForwardRenderingSystem(m_spTarget);
        Vision::Renderer.SetRendererNode(0, m_spNode);
    }
    // The renderer lets go of the node before the fixture drops its own reference, and both happen
    // before the engine is reset.
    void TearDown() override
    {
        VisLightSource_cl::RemoveAllLights();
        Vision::Renderer.SetRendererNode(0, nullptr);
        m_spNode = nullptr;
        VisionTestAccess::ResetEngine();
    }

    // Callers may ignore the returned pointer, because the light stays in the scene until
    // RemoveAllLights. The key and the shadow map are set separately so that a test can supply one
    // without the other.
    static VisLightSource_cl* ShadowLight(const char* szKey, bool bShadowMap)
    {
        const float afDown[3] = {0.0f, 0.0f, -1.0f};
        VisLightSource_cl* pLight = VisLightSource_cl::CreateLight(3, afDown);
        pLight->SetKey(szKey);
        pLight->SetShadowComponent(bShadowMap);
        return pLight;
    }

    // The view of the context drawn through the game's loop: its hooks and the overlay's
    // draws, in order.
    std::vector<std::string> DrawView(VisRenderContext_cl* pContext)
    {
        VisionTestAccess::ClearFrameRecord();
        // The loop is handed a null argument below, so the activated context is what decides which
        // view is drawn.
        pContext->Activate();
        m_spLoop->OnDoRenderLoop(nullptr);
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        std::vector<std::string> sequence;
        for (const VisRecordedCall_t& call : frame.m_Calls)
        {
            // m_iIndex counts within the list of the call's own kind, so it is used only after
            // m_eCall has told which list that is.
            const size_t i = static_cast<size_t>(call.m_iIndex);
            // Hooks enter the sequence as decimal text, so hook 0x8000 appears as "32768". Calls
            // of other kinds are dropped.
            if (call.m_eCall == VIS_CALL_RENDER_HOOK)
                sequence.push_back(std::to_string(frame.m_RenderHooks[i].m_uHook));
            else if (call.m_eCall == VIS_CALL_DRAW_PASS)
                sequence.push_back(frame.m_PassDraws[i].m_sEffect);
        }
        return sequence;
    }

    // Neighbours here are neighbours among hooks and pass draws only, since DrawView leaves out
    // the rest. The bound is written i + 1 < size() because size() - 1 would wrap round on an
    // empty sequence.
    static bool Follows(const std::vector<std::string>& sequence, const std::string& sFirst, const std::string& sNext)
    {
        for (size_t i = 0; i + 1 < sequence.size(); ++i)
            if (sequence[i] == sFirst && sequence[i + 1] == sNext)
                return true;
        return false;
    }

    VSmartPtr<VisRenderContext_cl> m_spTarget;
    VSmartPtr<VForwardRenderingSystem> m_spNode;
    VSmartPtr<CCustomRenderLoop> m_spLoop = new CCustomRenderLoop;
};
} // namespace

TEST_F(CShadowAndAntialiasingTest, TheShadowOverlayDrawsOnceAtItsHookForItsNodesViewOnly)
{
    // No smart pointer is held here, so pShadow must not be used after RemovePostProcessor at the
    // end of the test.
    CShadowRenderer* pShadow = new CShadowRenderer;
    ASSERT_TRUE(pShadow->SetVariable("m_vShadowColor", "10,20,30,128"));
    m_spNode->AddPostProcessor(pShadow);
    ASSERT_TRUE(pShadow->IsInitialized());
    // The light is created after the overlay was initialised, so the overlay has to find it later
    // than that, by its key.
    ShadowLight("PlaneShadow", true);

    std::vector<std::string> sequence = DrawView(m_spNode->GetReferenceContext());
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "ApplyShadow"), 1);
    EXPECT_TRUE(Follows(sequence, "32768", "ApplyShadow")) << "right after the hook 0x8000";
    // DrawView clears the record only when it starts, so the frame it drew can still be read here.
    // at(0) throws if no pass was drawn, which matters because the EXPECTs above do not stop the
    // test.
    const VisRecordedPassDraw_t draw = VisionTestAccess::GetOpenFrame().m_PassDraws.at(0);
    EXPECT_EQ(draw.m_sTexture, "<Shadow map>");
    // The variable "10,20,30,128" is red, green, blue, alpha, while the packed colour has alpha in
    // its top byte: 128 is 0x80, then 10, 20 and 30 are 0x0A, 0x14 and 0x1E.
    EXPECT_EQ(draw.m_uColour, 0x800A141Eu);
    EXPECT_EQ(draw.m_afRect[2], 1280.0f);
    EXPECT_EQ(draw.m_afRect[3], 720.0f);
    // Half a texel in, at both corners.
    const float afUV[4] = {0.5f / 1280.0f, 0.5f / 720.0f, 1.0f + 0.5f / 1280.0f, 1.0f + 0.5f / 720.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(draw.m_afUV[i], afUV[i]) << i;
    EXPECT_EQ(pShadow->GetPassesDrawn(), 1);

    // Another view draws no shadow; nor does a view without the light's shadow map.
    VSmartPtr<VisRenderContext_cl> spOther = new VisRenderContext_cl("Other");
    sequence = DrawView(spOther);
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "ApplyShadow"), 0);
    VisLightSource_cl::RemoveAllLights();
    // One light has the right key but no shadow map, the other a shadow map but the wrong key. No
    // draw may result, so neither condition is enough alone.
    ShadowLight("PlaneShadow", false);
    ShadowLight("OtherShadow", true);
    sequence = DrawView(m_spNode->GetReferenceContext());
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "ApplyShadow"), 0);

    // Taken off its node it hears the hooks no more.
    m_spNode->RemovePostProcessor(pShadow);
    // This counts every listener on the hook, so it holds only while nothing else in the fixture
    // registers there.
    EXPECT_EQ(Vision::Callbacks.OnRenderHook.GetCallbackCount(), 0);
}

TEST_F(CShadowAndAntialiasingTest, TheAntialiasingStepsOneTexelOfItsViewAndIsInitialisedOnce)
{
    CAntialiasing* pAntialiasing = new CAntialiasing;
    m_spNode->AddPostProcessor(pAntialiasing);
    ASSERT_TRUE(pAntialiasing->IsInitialized());
    const VCompiledShaderPass* pPass = pAntialiasing->GetPass();
    // Adding the component has already initialised it, so this is a second call, and the pass
    // pointer must survive it.
    pAntialiasing->InitializePostProcessor();
    EXPECT_EQ(pAntialiasing->GetPass(), pPass) << "no second pass";

    VisionTestAccess::ClearFrameRecord();
    m_spNode->RenderContexts();
    // Kept in a local because pSteps and pThreshold are looked up in its first element and used
    // further down.
    const std::vector<VisRecordedPassDraw_t> draws = VisionTestAccess::GetOpenFrame().m_PassDraws;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_sEffect, "Antialiasing");
    EXPECT_TRUE(draws[0].m_bFullScreen);
    EXPECT_EQ(draws[0].m_Samplers, (std::vector<std::string>{"View"}));
    const VisRecordedConstant_t* pSteps = draws[0].FindConstant(1, "g_TexelSteps");
    ASSERT_NE(pSteps, nullptr);
    // The divisor is the size less one, 1279 and 719, and the last two components are half of the
    // first two. EXPECT_FLOAT_EQ allows only 4 units in the last place, so 1/1280 would fail here.
    EXPECT_FLOAT_EQ(pSteps->m_af[0], 1.0f / 1279.0f);
    EXPECT_FLOAT_EQ(pSteps->m_af[1], 1.0f / 719.0f);
    EXPECT_FLOAT_EQ(pSteps->m_af[2], 0.5f / 1279.0f);
    EXPECT_FLOAT_EQ(pSteps->m_af[3], 0.5f / 719.0f);
    const VisRecordedConstant_t* pThreshold = draws[0].FindConstant(1, "g_fTh");
    ASSERT_NE(pThreshold, nullptr);
    EXPECT_FLOAT_EQ(pThreshold->m_af[0], 0.1356f);
    EXPECT_EQ(pAntialiasing->GetPassesDrawn(), 1);
}

TEST_F(CShadowAndAntialiasingTest, TheScreenEffectsEachDrawInAContextOfTheirOwnWhileInitialised)
{
    struct SCase
    {
        const char* m_szName;
        // A factory instead of an instance, so that each component is made inside its own loop
        // turn. The lambdas return different classes, which std::function converts to the base
        // pointer.
        std::function<VPostProcessingBaseComponent*()> m_Make;
        uint32_t m_uRenderFlags;
        bool m_bCopiesTheView;
    };
    const SCase cases[] = {
        {"Antialiasing", [] { return new CAntialiasing; }, 0x2004u, false},
        {"MotionBlur", [] { return new CPostProcessMotionBlur; }, 4u, true},
        {"CameraDust", [] { return new CPostProcessCameraDust; }, 0x114001u, false},
    };
    VisRenderContext_cl* pReference = m_spNode->GetReferenceContext();
    // These values are set before any component is added, because the loop compares them right
    // after AddPostProcessor, with no rendering in between.
    pReference->SetFOV(70.0f, 40.0f);
    pReference->SetClipPlanes(2.0f, 9000.0f);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        VSmartPtr<VPostProcessingBaseComponent> spComponent = c.m_Make();
        // The count before adding doubles as the index of the context that the component adds:
        // with n contexts present, the new one is at n. The ASSERT on the count guards that
        // lookup.
        const int iContexts = m_spNode->GetContextCount();
        m_spNode->AddPostProcessor(spComponent);
        ASSERT_TRUE(spComponent->IsInitialized());
        ASSERT_EQ(m_spNode->GetContextCount(), iContexts + 1);
        VSmartPtr<VisRenderContext_cl> spOwn = m_spNode->GetContext(iContexts);
        EXPECT_EQ(spOwn->GetName(), c.m_szName);
        EXPECT_EQ(spOwn->GetRenderFlags(), c.m_uRenderFlags);
        EXPECT_EQ(spOwn->GetRenderPriority(), spComponent->GetPriority());
        EXPECT_EQ(spOwn->GetCamera(), pReference->GetCamera());
        EXPECT_EQ(spOwn->GetVisibilityCollector(), nullptr);
        EXPECT_EQ(spOwn->GetUserData(), spComponent.GetPtr());
        EXPECT_EQ(spOwn->GetRenderTarget(0), m_spTarget->GetRenderTarget(0)) << "the node's final target";
        float fFovX = 0.0f, fFovY = 0.0f, fNear = 0.0f, fFar = 0.0f;
        spOwn->GetFOV(fFovX, fFovY);
        spOwn->GetClipPlanes(fNear, fFar);
        // For the motion blur all three values must match the reference view. For the other two
        // effects at least one must differ.
        EXPECT_EQ(fFovX == 70.0f && fFovY == 40.0f && fFar == 9000.0f, c.m_bCopiesTheView);

        VisionTestAccess::ClearFrameRecord();
        m_spNode->RenderContexts();
        EXPECT_EQ(spOwn->GetRenderCount(), 1);
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        // Exactly one entry is expected because the previous turn removed its component before
        // this one was added.
        ASSERT_EQ(frame.m_PostProcesses.size(), 1u);
        EXPECT_EQ(frame.m_PostProcesses[0].m_sType, spComponent->GetTypeId()->GetName());
        EXPECT_EQ(VisRenderContext_cl::GetCurrentContext(), pReference);

        // Let go with the component's de-initialise.
        m_spNode->RemovePostProcessor(spComponent);
        EXPECT_EQ(m_spNode->GetContextCount(), iContexts);
    }
}

TEST_F(CShadowAndAntialiasingTest, BothRecordsAreReadAndWrittenAndABadVersionIsAFault)
{
    // The writers can live on the stack since they are never added to a node. The readers are made
    // on the heap under smart pointers, because reading attaches them to the node.
    CShadowRenderer shadow;
    shadow.SetVariable("m_vShadowColor", "1,2,3,4");
    shadow.SetActive(false);
    shadow.SetOwnerSlot(1);
    VArchive shadowOut;
    shadow.Serialize(shadowOut);
    // Four fields of four bytes, integers lowest byte first: version 0, active switch 0, owner
    // slot 1, then the colour as 1, 2, 3, 4.
    EXPECT_EQ(shadowOut.GetBytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}));
    VSmartPtr<CShadowRenderer> spShadow = new CShadowRenderer;
    VArchive shadowIn(shadowOut.GetBytes().data(), shadowOut.GetBytes().size(), "Scene.vscene");
    spShadow->Serialize(shadowIn);
    EXPECT_FALSE(shadowIn.HasError()) << shadowIn.GetError();
    EXPECT_FALSE(spShadow->IsActive());
    EXPECT_EQ(spShadow->GetVariableValue("m_vShadowColor"), "1,2,3,4");
    // Slot 1 in the record resolves to the node that SetUp gave to the renderer at index 0.
    EXPECT_EQ(spShadow->GetOwner(), m_spNode.GetPtr());

    CAntialiasing antialiasing;
    antialiasing.SetOwnerSlot(1);
    VArchive antialiasingOut;
    antialiasing.Serialize(antialiasingOut);
    // This record is shorter: one version byte, then the owner slot in four bytes, with no active
    // switch.
    EXPECT_EQ(antialiasingOut.GetBytes(), (std::vector<uint8_t>{0, 1, 0, 0, 0}));
    VSmartPtr<CAntialiasing> spAntialiasing = new CAntialiasing;
    VArchive antialiasingIn(antialiasingOut.GetBytes().data(), antialiasingOut.GetBytes().size(), "Scene.vscene");
    spAntialiasing->Serialize(antialiasingIn);
    EXPECT_FALSE(antialiasingIn.HasError()) << antialiasingIn.GetError();
    EXPECT_EQ(spAntialiasing->GetOwner(), m_spNode.GetPtr()) << "the node it names takes it";

    struct SCase
    {
        std::vector<uint8_t> m_Bytes;
        bool m_bShadow;
        const char* m_szFault;
    };
    // Each row spoils a valid record in one place: the version becomes 1, the active switch
    // becomes 2, or the five antialiasing bytes are cut to three, so that the data ends inside the
    // owner slot.
    const SCase cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}, true, "shadow renderer record version 1"},
        {{2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}, true, "active switch 2"},
        {{1, 1, 0, 0, 0}, false, "antialiasing record version 1"},
        {{0, 1, 0}, false, "offset"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szFault);
        VSmartPtr<VPostProcessingBaseComponent> spComponent;
        if (c.m_bShadow)
            spComponent = new CShadowRenderer;
        else
            spComponent = new CAntialiasing;
        VArchive in(c.m_Bytes.data(), c.m_Bytes.size(), "Bad.vscene");
        spComponent->Serialize(in);
        EXPECT_NE(in.GetError().find(c.m_szFault), std::string::npos) << in.GetError();
        // The first three records still name slot 1, so a null owner shows that a faulty record is
        // not attached to the node.
        EXPECT_EQ(spComponent->GetOwner(), nullptr);
    }
}
