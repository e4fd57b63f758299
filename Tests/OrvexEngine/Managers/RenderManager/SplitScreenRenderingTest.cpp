// Split-screen rendering: the renderer nodes, render targets and render loops the render manager
// sets up for each screen layout, the post-processing the players' nodes copy from node 0, and
// what a frame then draws (read from the 3D engine's frame record).
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Implementation/Managers/RenderManager/SplitScreenRenderLoop.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionApp.h"
#include "Tests/Support/FrameRecordPrinting.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Remembers the node indices the viewport-ready event is fired with, and how many
// post-processors each announced node had at that moment.
struct SViewportReadyListener
{
    // Runs inside the render manager's call that fires the event, so the node is read as it stands
    // at that moment and not as the call leaves it. The four-player test depends on the
    // difference: node 3 has no post-processor yet when it is announced, and one after the call.
    void OnViewportReady(int iNode)
    {
        m_vNodes.push_back(iNode);
        const VForwardRenderingSystem* pNode = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(iNode));
        // The cast gives null for an empty slot and for a node of another kind alike; -1 stands
        // for both and cannot be mixed up with a node that has no post-processors, which gives 0.
        m_vPostProcessors.push_back(pNode ? pNode->GetPostProcessorCount() : -1);
    }

    std::vector<int> m_vNodes;
    std::vector<int> m_vPostProcessors;
};

// Fixture with a headless window, an engine and a listener on its viewport-ready event. A test
// typically fills slot 0, switches the layout and checks the renderer's slots and targets; one
// that also checks drawing calls RenderFrame afterwards.
class CSplitScreenRenderingTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        // Both sizes halve without a remainder: 640 and 360 are the target sizes the two-player
        // cases expect.
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        // The screen viewports are laid out from the window's size, so the window is opened before
        // the engine and its render manager are created.
        VisHeadlessWindow::Open(config, 0);
        m_pEngine = CreateEngine();
        m_pRenderManager = m_pEngine->GetRenderManager();
        m_pRenderManager->GetViewportReadyEvent().Add(&m_Listener, &SViewportReadyListener::OnViewportReady);
    }

    void TearDown() override
    {
        // The event was given the address of m_Listener, a member of this fixture, so the entry is
        // taken out before the base class tears down and the fixture goes away.
        m_pRenderManager->GetViewportReadyEvent().Remove(&m_Listener, &SViewportReadyListener::OnViewportReady);
        if (m_spApplication)
        {
            Vision::SetApplication(nullptr);
            m_spApplication = nullptr;
        }
        CEngineFixture::TearDown();
    }

    // The engine's forward rendering system as node 0, drawing into the main render context,
    // with a tone mapping of its own settings.
    VForwardRenderingSystem* InstallForwardNode0()
    {
        VForwardRenderingSystem* pNode = new VForwardRenderingSystem(VisRenderContext_cl::GetMainRenderContext());
        // Near 2 and far 9000 are the values the two-player test looks for again in the split
        // target contexts, which shows that the layout change carries them over from this
        // reference context.
        pNode->GetReferenceContext()->SetClipPlanes(2.0f, 9000.0f);
        Vision::Renderer.SetRendererNode(0, pNode);
        return pNode;
    }

    // Renders one frame of the engine with rendering allowed.
    VisFrameRecord_t RenderFrame()
    {
        // Made on the first frame and then kept until TearDown, so a test that only looks at the
        // layout never installs an application.
        if (!m_spApplication)
        {
            m_spApplication = new CVisionApplication("Skarrow");
            Vision::SetApplication(m_spApplication);
        }
        GetOrvexFrameFlags().m_bRenderingAllowed = true;
        VisionTestAccess::ClearFrameRecord();
        m_spApplication->RunFrame();
        return VisionTestAccess::GetLastFrame();
    }

    static VForwardRenderingSystem* ForwardNode(int iNode)
    {
        return dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(iNode));
    }

    // Render target 0 of the node's final target context.
    static VTextureObject* NodeTarget(int iNode)
    {
        const VForwardRenderingSystem* pNode = ForwardNode(iNode);
        const VisRenderContext_cl* pTarget = pNode ? pNode->GetFinalTargetContext() : nullptr;
        return pTarget ? pTarget->GetRenderTarget(0) : nullptr;
    }

    // Compares a node's target with the viewport it is shown in. Viewports are numbered one above
    // the nodes: node 0 belongs to viewport 1, node 3 to viewport 4. The ASSERT lines leave only
    // this helper, and the calling test goes on after it.
    void ExpectTargetOfViewport(int iNode)
    {
        SCOPED_TRACE("renderer node " + std::to_string(iNode));
        const VTextureObject* pTarget = NodeTarget(iNode);
        ASSERT_NE(pTarget, nullptr);
        EXPECT_EQ(pTarget->GetFilename(), "<Node" + std::to_string(iNode) + "RT>");
        const SScreenViewport* pViewport = m_pRenderManager->GetScreenViewport(iNode + 1);
        ASSERT_NE(pViewport, nullptr);
        // Viewport edges are floats in window pixels. With the views side by side, a view whose
        // edges are 640 and 1280 needs a target 1280 - 640 = 640 wide.
        EXPECT_EQ(pTarget->GetTextureWidth(), static_cast<int>(pViewport->m_fRight - pViewport->m_fLeft));
        EXPECT_EQ(pTarget->GetTextureHeight(), static_cast<int>(pViewport->m_fBottom - pViewport->m_fTop));
        EXPECT_EQ(pTarget->GetTextureFormat(), VTEXTURE_FORMAT_A8R8G8B8) << "node 0's configuration";
    }

    COrvexEngineImpl* m_pEngine = nullptr;
    CRenderManager* m_pRenderManager = nullptr;
    SViewportReadyListener m_Listener;
    VSmartPtr<CVisionApplication> m_spApplication;
};

// The two-player layouts: the views side by side and one above the other.
struct STwoPlayerCase
{
    const char* m_szName;
    EScreenLayout m_eLayout;
    int m_iTargetWidth;  // pixels of each view
    int m_iTargetHeight;
};

class CTwoPlayerLayoutTest : public CSplitScreenRenderingTest, public ::testing::WithParamInterface<STwoPlayerCase>
{
};

TEST_P(CTwoPlayerLayoutTest, EachPlayerNodeDrawsIntoItsOwnTargetAndTheMainContextComposesThem)
{
    const STwoPlayerCase& param = GetParam();
    VForwardRenderingSystem* pNode0 = InstallForwardNode0();
    pNode0->AddPostProcessor(new VPostProcessToneMapping);
    // The tone mapping has to be on node 0 by now: node 1 gets its copy during this call, as the
    // listener's count shows.
    m_pRenderManager->SetScreenLayout(param.m_eLayout);

    EXPECT_EQ(m_Listener.m_vNodes, (std::vector<int>{0, 1}));
    EXPECT_EQ(m_Listener.m_vPostProcessors, (std::vector<int>{1, 1})) << "node 1 is announced with its post-processing";
    ExpectTargetOfViewport(0);
    ExpectTargetOfViewport(1);
    EXPECT_EQ(NodeTarget(0)->GetTextureWidth(), param.m_iTargetWidth);
    EXPECT_EQ(NodeTarget(0)->GetTextureHeight(), param.m_iTargetHeight);
    EXPECT_NE(pNode0->GetFinalTargetContext(), VisRenderContext_cl::GetMainRenderContext());
    float fNear = 0.0f;
    float fFar = 0.0f;
    pNode0->GetFinalTargetContext()->GetClipPlanes(fNear, fFar);
    EXPECT_EQ(fNear, 2.0f);
    EXPECT_EQ(fFar, 9000.0f);
    ForwardNode(1)->GetFinalTargetContext()->GetClipPlanes(fNear, fFar);
    EXPECT_EQ(fFar, 9000.0f) << "node 1 sees as far as node 0";
    EXPECT_NE(ForwardNode(1)->GetCamera(), pNode0->GetCamera()) << "each player has a camera of its own";
    EXPECT_EQ(Vision::Renderer.GetRendererNode(2), nullptr);
    EXPECT_EQ(Vision::Renderer.GetRendererNode(3), nullptr);
    EXPECT_NE(dynamic_cast<CSplit2ScreenRenderLoop*>(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop()), nullptr);

    const VisFrameRecord_t frame = RenderFrame();
    // Both players' views, each into its target, each post-processed; then the composition.
    ASSERT_EQ(frame.m_Nodes.size(), 2u) << ::testing::PrintToString(frame.GetCallSequence());
    // Slots are counted from 1 in this part of the record, while m_iNode in the contexts and
    // post-processes below counts from 0.
    EXPECT_EQ(frame.m_Nodes[0].m_iSlot, 1);
    EXPECT_EQ(frame.m_Nodes[1].m_iSlot, 2);
    ASSERT_EQ(frame.m_Contexts.size(), 2u) << ::testing::PrintToString(frame.GetCallSequence());
    EXPECT_EQ(frame.m_Contexts[0].m_iNode, 0);
    EXPECT_EQ(frame.m_Contexts[0].m_sRenderTarget, "<Node0RT>");
    EXPECT_EQ(frame.m_Contexts[1].m_iNode, 1);
    EXPECT_EQ(frame.m_Contexts[1].m_sRenderTarget, "<Node1RT>");
    ASSERT_EQ(frame.m_PostProcesses.size(), 2u);
    EXPECT_EQ(frame.m_PostProcesses[0].m_iNode, 0);
    EXPECT_EQ(frame.m_PostProcesses[1].m_iNode, 1);
    EXPECT_EQ(frame.m_PostProcesses[1].m_sType, "VPostProcessToneMapping");
    // One loop only: the main context's, which composes the pictures. The -1 marks a loop that ran
    // outside of a node.
    ASSERT_EQ(frame.m_RenderLoops.size(), 1u);
    EXPECT_EQ(frame.m_RenderLoops[0].m_sContext, "Main");
    EXPECT_EQ(frame.m_RenderLoops[0].m_iNode, -1) << "after the nodes";

    // The composition: the first overlay pass of the frame, over the whole window, with the two
    // pictures in the two viewports, opaque, sampled half a texel in.
    ASSERT_FALSE(frame.m_OverlayPasses.empty());
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportWidth, 1280);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportHeight, 720);
    // Later overlay passes of the frame may draw quads too, so only those of pass 0, the
    // composition, are kept, in drawing order. The loop below relies on that order: quad i shows
    // node i.
    std::vector<VisDraw2D_t> quads;
    for (const VisDraw2D_t& draw : frame.m_Draws2D)
        if (draw.m_iOverlayPass == 0)
            quads.push_back(draw);
    ASSERT_EQ(quads.size(), 2u) << ::testing::PrintToString(frame.GetCallSequence());
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("picture of node " + std::to_string(i));
        const SScreenViewport* pViewport = m_pRenderManager->GetScreenViewport(i + 1);
        const VisDraw2D_t& quad = quads[static_cast<size_t>(i)];
        EXPECT_EQ(quad.m_eKind, VIS_DRAW2D_TEXTURED_QUAD);
        EXPECT_EQ(quad.m_sTexture, "<Node" + std::to_string(i) + "RT>");
        EXPECT_EQ(quad.m_fLeft, pViewport->m_fLeft);
        EXPECT_EQ(quad.m_fTop, pViewport->m_fTop);
        EXPECT_EQ(quad.m_fRight, pViewport->m_fRight);
        EXPECT_EQ(quad.m_fBottom, pViewport->m_fBottom);
        // Both ends are moved by half a texel, so the sampled range stays exactly one picture
        // wide. For a target 640 wide that is 0.5 / 640 = 0.00078125 to 1.00078125; for one 360
        // high it is about 0.00139 to 1.00139. These values are calculated and so compared with a
        // float tolerance, while the edges above are taken over unchanged.
        EXPECT_FLOAT_EQ(quad.m_fU0, 0.5f / static_cast<float>(param.m_iTargetWidth));
        EXPECT_FLOAT_EQ(quad.m_fV0, 0.5f / static_cast<float>(param.m_iTargetHeight));
        EXPECT_FLOAT_EQ(quad.m_fU1, 1.0f + 0.5f / static_cast<float>(param.m_iTargetWidth));
        EXPECT_FLOAT_EQ(quad.m_fV1, 1.0f + 0.5f / static_cast<float>(param.m_iTargetHeight));
        EXPECT_EQ(quad.m_uColour, 0xFFFFFFFFu);
        EXPECT_EQ(quad.m_uTransparency, VIS_TRANSP_NONE);
        EXPECT_EQ(quad.m_uRenderFlags, 4);
    }

    // The order: node views, the composition, the 2D layers, the overlays, the screen masks.
    const std::vector<VisRecordedCall_e> calls = frame.GetCallSequence();
    // Index of the first such call; a call that is not in the sequence gives calls.size().
    auto first = [&](VisRecordedCall_e eCall) { return std::find(calls.begin(), calls.end(), eCall) - calls.begin(); };
    // Searches from the back and turns the reverse position into an index. With 10 calls and the
    // last match at index 6, the reverse search stops after 3 steps, so rend minus that is 7, and
    // 7 - 1 = 6. A call that is not in the sequence gives -1.
    auto last = [&](VisRecordedCall_e eCall) { return calls.rend() - std::find(calls.rbegin(), calls.rend(), eCall) - 1; };
    // Comparing the last post-process with the first loop means that all node views are finished
    // before the composition reads their targets.
    EXPECT_LT(last(VIS_CALL_POST_PROCESS), first(VIS_CALL_RENDER_LOOP));
    EXPECT_LT(first(VIS_CALL_RENDER_LOOP), first(VIS_CALL_BEGIN_2D));
    EXPECT_LT(last(VIS_CALL_END_OVERLAY), first(VIS_CALL_SCREEN_MASKS));
}

INSTANTIATE_TEST_SUITE_P(TwoPlayers, CTwoPlayerLayoutTest,
                         ::testing::Values(STwoPlayerCase{"SideBySide", SCREEN_LAYOUT_SPLIT_VERTICAL, 640, 720},
                                           STwoPlayerCase{"OneAboveTheOther", SCREEN_LAYOUT_SPLIT_HORIZONTAL, 1280, 360}),
                         TestSupport::SCaseName());

// Uses glow where the two-player test uses tone mapping, so a second kind of post-processor is
// seen to be copied. The listener's count and the count read after the call differ for node 3,
// because its copy is made after its announcement but still within SetScreenLayout.
TEST_F(CSplitScreenRenderingTest, FourPlayersGetFourNodesComposedOverABlackWindow)
{
    VForwardRenderingSystem* pNode0 = InstallForwardNode0();
    pNode0->AddPostProcessor(new VPostProcessGlow);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_QUAD);

    EXPECT_EQ(m_Listener.m_vNodes, (std::vector<int>{0, 1, 2, 3}));
    // The last node is announced before its post-processing is copied.
    EXPECT_EQ(m_Listener.m_vPostProcessors, (std::vector<int>{1, 1, 1, 0}));
    for (int iNode = 0; iNode < 4; ++iNode)
        ExpectTargetOfViewport(iNode);
    EXPECT_EQ(ForwardNode(3)->GetPostProcessorCount(), 1);
    EXPECT_NE(dynamic_cast<CSplit4ScreenRenderLoop*>(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop()), nullptr);

    const VisFrameRecord_t frame = RenderFrame();
    ASSERT_EQ(frame.m_Nodes.size(), 4u);
    EXPECT_EQ(frame.m_PostProcesses.size(), 4u);
    // The composition clears to black, then puts each whole picture into its quarter.
    const std::vector<VisRecordedCall_e> calls = frame.GetCallSequence();
    const auto itLoop = std::find(calls.begin(), calls.end(), VIS_CALL_RENDER_LOOP);
    ASSERT_NE(itLoop, calls.end());
    ASSERT_LT(itLoop + 2, calls.end());
    EXPECT_EQ(*(itLoop + 1), VIS_CALL_CLEAR);
    EXPECT_EQ(*(itLoop + 2), VIS_CALL_BEGIN_OVERLAY);
    ASSERT_FALSE(frame.m_Clears.empty());
    // back() is the last clear of the whole frame, so it is the composition's only as long as
    // nothing clears after it.
    EXPECT_EQ(frame.m_Clears.back().m_uColour, 0u);
    EXPECT_EQ(frame.m_Clears.back().m_fDepth, 1.0f);
    std::vector<VisDraw2D_t> quads;
    for (const VisDraw2D_t& draw : frame.m_Draws2D)
        if (draw.m_iOverlayPass == 0)
            quads.push_back(draw);
    ASSERT_EQ(quads.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE("picture of node " + std::to_string(i));
        const SScreenViewport* pViewport = m_pRenderManager->GetScreenViewport(i + 1);
        EXPECT_EQ(quads[i].m_sTexture, "<Node" + std::to_string(i) + "RT>");
        EXPECT_EQ(quads[i].m_fLeft, pViewport->m_fLeft);
        EXPECT_EQ(quads[i].m_fBottom, pViewport->m_fBottom);
        // Unlike the two-player loop, this one samples without the half-texel shift: the corners
        // checked are exactly 0 and 1.
        EXPECT_EQ(quads[i].m_fU0, 0.0f);
        EXPECT_EQ(quads[i].m_fV1, 1.0f);
        EXPECT_EQ(quads[i].m_uRenderFlags, 4);
    }
}

TEST_F(CSplitScreenRenderingTest, BackToOnePlayerNodeZeroDrawsIntoTheWindowAgain)
{
    VForwardRenderingSystem* pNode0 = InstallForwardNode0();
    // Taken before the split, so the later comparison shows that the split's context was removed
    // and that none of node 0's own was lost with it.
    const int iContextsBefore = pNode0->GetContextCount();
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    m_Listener.m_vNodes.clear();
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SINGLE);

    EXPECT_EQ(m_Listener.m_vNodes, std::vector<int>{0});
    EXPECT_EQ(pNode0->GetFinalTargetContext(), VisRenderContext_cl::GetMainRenderContext());
    EXPECT_EQ(pNode0->GetContextCount(), iContextsBefore) << "the split target context is gone from node 0";
    for (int iNode = 1; iNode < 4; ++iNode)
        EXPECT_EQ(Vision::Renderer.GetRendererNode(iNode), nullptr);

    const VisFrameRecord_t frame = RenderFrame();
    ASSERT_EQ(frame.m_Nodes.size(), 1u);
    ASSERT_EQ(frame.m_Contexts.size(), 1u);
    EXPECT_EQ(frame.m_Contexts[0].m_sRenderTarget, "") << "into the back buffer";
    // The main render context keeps its split loop, but it takes node 0's picture: the loop
    // does not run.
    EXPECT_TRUE(frame.m_RenderLoops.empty());
}

TEST_F(CSplitScreenRenderingTest, AnotherTwoPlayerLayoutRemakesTheTargetsInTheNewSize)
{
    InstallForwardNode0();
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    // This reference keeps the first target alive after node 0 has let go of it, so its size can
    // still be read below.
    VSmartPtr<VTextureObject> spSideBySide = NodeTarget(0);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    ExpectTargetOfViewport(0);
    ExpectTargetOfViewport(1);
    EXPECT_EQ(spSideBySide->GetTextureWidth(), 640) << "the old target is left as it was";
    // The node's reference context and the split target make 2; a context left over from the first
    // layout would make 3.
    EXPECT_EQ(ForwardNode(0)->GetContextCount(), 2) << "one split target context at a time";
}

// These layouts take down an existing split and put nothing in its place: node 0 draws into the
// main context again and no node is announced.
TEST_F(CSplitScreenRenderingTest, ThreeViewLayoutsHaveViewportsButNoSplitRendering)
{
    for (EScreenLayout eLayout : {SCREEN_LAYOUT_LEFT_AND_TWO_RIGHT, SCREEN_LAYOUT_TOP_AND_TWO_BOTTOM})
    {
        SCOPED_TRACE(static_cast<int>(eLayout));
        VForwardRenderingSystem* pNode0 = InstallForwardNode0();
        // Starting from a real split gives the layout change a node 1 and a split target to
        // remove; from the single layout the checks would pass without it doing anything.
        m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
        m_Listener.m_vNodes.clear();
        m_pRenderManager->SetScreenLayout(eLayout);
        // Player viewports start at number 1, so three views take 1 to 3 and the count of 4
        // includes number 0.
        EXPECT_EQ(m_pRenderManager->GetScreenViewportCount(), 4);
        EXPECT_TRUE(m_Listener.m_vNodes.empty());
        EXPECT_EQ(Vision::Renderer.GetRendererNode(1), nullptr);
        EXPECT_EQ(pNode0->GetFinalTargetContext(), VisRenderContext_cl::GetMainRenderContext());
        m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    }
}

// With slot 0 empty there is nothing to copy or split, but the change still clears the main
// context's loop and fires the event for node 0.
TEST_F(CSplitScreenRenderingTest, WithoutNodeZeroTheMainContextLosesItsLoopAndNodeZeroIsAnnounced)
{
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(new VisionRenderLoop_cl);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), nullptr);
    EXPECT_EQ(m_Listener.m_vNodes, std::vector<int>{0});
    EXPECT_EQ(Vision::Renderer.GetRendererNode(1), nullptr);
}

// The rule for a node 0 that is not a forward rendering system: the layout change touches neither
// the node, nor the main loop, nor slot 1, and fires no event. This differs from an empty slot 0,
// which is announced.
TEST_F(CSplitScreenRenderingTest, ANodeZeroOfAnotherKindIsLeftAlone)
{
    VSmartPtr<IVRendererNode> spNode0 = new IVRendererNode(new VisRenderContext_cl("Plain"));
    Vision::Renderer.SetRendererNode(0, spNode0);
    // Held here so that the loop still exists for the pointer comparison even if the context were
    // to drop it.
    VSmartPtr<IVisRenderLoop_cl> spLoop = new VisionRenderLoop_cl;
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(spLoop);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    EXPECT_TRUE(m_Listener.m_vNodes.empty());
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), spLoop.GetPtr());
    EXPECT_EQ(spNode0->GetContextCount(), 1);
    EXPECT_EQ(Vision::Renderer.GetRendererNode(1), nullptr);
}

// Sets named variables on node 0's post-processors, splits the view and reads the same variables
// from node 1. FXAA and a null entry are placed between the copied kinds, so the test also shows
// that they leave no gap in node 1's list.
TEST_F(CSplitScreenRenderingTest, PlayerNodesCopyToneMappingGlowAndDepthOfFieldWithTheirSettings)
{
    VForwardRenderingSystem* pNode0 = InstallForwardNode0();
    VPostProcessToneMapping* pToneMapping = new VPostProcessToneMapping;
    VPostProcessFXAA* pFxaa = new VPostProcessFXAA; // a kind that is not copied
    VPostProcessGlow* pGlow = new VPostProcessGlow;
    pGlow->SetActive(false);
    VPostProcessDepthOfField* pDepthOfField = new VPostProcessDepthOfField;
    // Every setting of node 0 away from its default: those copied reach the players' nodes, the
    // others keep their defaults there.
    struct SSetting
    {
        int m_iCopy; // the post-processor on the players' nodes: 0 tone mapping, 1 glow, 2 depth of field
        const char* m_szName;
        const char* m_szValue;
        // What the players' nodes must report. It equals m_szValue where the setting is copied;
        // GammaCorrection is set to 2.2 and Threshold to 0.5 on node 0, but the copies must show 1
        // and 0.8, their defaults.
        const char* m_szOnCopy;
    };
    const SSetting aSettings[] = {
        {0, "ToneMapType", "NONE", "NONE"},
        {0, "Grading3DTexture", "Textures/Grade.dds", "Textures/Grade.dds"},
        {0, "Saturation", "0.35", "0.35"},
        {0, "TintColor", "255,200,180,255", "255,200,180,255"},
        {0, "Contrast", "1.4", "1.4"},
        {0, "Brightness", "0.2", "0.2"},
        {0, "MotionBlurFeedback", "0.3", "0.3"},
        {0, "FlareChangeInTime", "0.25", "0.25"},
        {0, "FlareChangeOutTime", "0.75", "0.75"},
        {0, "FlareColor", "10,20,30,40", "10,20,30,40"},
        {0, "m_bAllowLerp", "TRUE", "TRUE"},
        {0, "GammaCorrection", "2.2", "1"},
        {1, "DownscaleMode", "HALF", "HALF"},
        {1, "Bias", "0.1", "0.1"},
        {1, "Exponent", "3", "3"},
        {1, "Scale", "1.5", "1.5"},
        {1, "BlurPasses", "4", "4"},
        {1, "Threshold", "0.5", "0.8"},
        {2, "QuarterSize", "FALSE", "FALSE"},
        {2, "FocusPoint", "250.5", "250.5"},
        {2, "FocusDepth", "20", "20"},
        {2, "BlurRadius", "3", "3"},
    };
    // Indexed by m_iCopy, so the order must be that of the kinds on node 1. Node 0's own list does
    // not fit these numbers: FXAA and the null entry push glow and depth of field further back
    // there.
    VPostProcessingBaseComponent* apSources[] = {pToneMapping, pGlow, pDepthOfField};
    // A name or value that the component refuses stops the test here; otherwise a misspelt setting
    // would only show up as a wrong value later.
    for (const SSetting& setting : aSettings)
        ASSERT_TRUE(apSources[setting.m_iCopy]->SetVariable(setting.m_szName, setting.m_szValue)) << setting.m_szName;
    pNode0->AddPostProcessor(pToneMapping);
    pNode0->AddPostProcessor(pFxaa);
    pNode0->AddPostProcessor(nullptr);
    pNode0->AddPostProcessor(pGlow);
    pNode0->AddPostProcessor(pDepthOfField);

    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    const VForwardRenderingSystem* pNode1 = ForwardNode(1);
    ASSERT_NE(pNode1, nullptr);
    ASSERT_EQ(pNode1->GetPostProcessorCount(), 3);
    const VType* apTypes[] = {VPostProcessToneMapping::GetClassTypeId(), VPostProcessGlow::GetClassTypeId(),
                              VPostProcessDepthOfField::GetClassTypeId()};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pNode1->GetPostProcessor(i)->IsOfType(apTypes[i])) << i;
        EXPECT_NE(pNode1->GetPostProcessor(i), apSources[i]) << "a copy, not the same object";
    }
    for (const SSetting& setting : aSettings)
        EXPECT_EQ(pNode1->GetPostProcessor(setting.m_iCopy)->GetVariableValue(setting.m_szName), setting.m_szOnCopy)
            << setting.m_szName;
    EXPECT_TRUE(pNode1->GetPostProcessor(0)->IsActive());
    EXPECT_FALSE(pNode1->GetPostProcessor(1)->IsActive());

    // In the frame: the inactive glow runs on neither node.
    const VisFrameRecord_t frame = RenderFrame();
    std::vector<std::string> types;
    for (const VisRecordedPostProcess_t& postProcess : frame.m_PostProcesses)
        types.push_back(postProcess.m_sType + "@" + std::to_string(postProcess.m_iNode));
    EXPECT_EQ(types, (std::vector<std::string>{"VPostProcessToneMapping@0", "VPostProcessFXAA@0",
                                               "VPostProcessDepthOfField@0", "VPostProcessToneMapping@1",
                                               "VPostProcessDepthOfField@1"}));
}

TEST_F(CSplitScreenRenderingTest, ANodeZeroWithoutPostProcessingGivesThePlayersNone)
{
    InstallForwardNode0();
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    for (int iNode = 1; iNode < 4; ++iNode)
        EXPECT_EQ(ForwardNode(iNode)->GetPostProcessorCount(), 0);
}

TEST_F(CSplitScreenRenderingTest, WithoutAWindowThereIsNoTargetToSplitInto)
{
    // A window of no size has no viewports: nothing is split, and the refusal is reported.
    VisHeadlessWindow::Close();
    // The viewports were laid out for the window opened in SetUp, so they are rebuilt here to take
    // up its loss.
    m_pRenderManager->RebuildScreenViewports();
    InstallForwardNode0();
    CReportCapture reports;
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    // Viewport 1 is node 0's, the first one asked for, so the split stops before a node is made or
    // announced.
    EXPECT_TRUE(reports.Contains("no screen viewport 1"));
    EXPECT_TRUE(m_Listener.m_vNodes.empty());
    EXPECT_EQ(ForwardNode(0)->GetFinalTargetContext(), VisRenderContext_cl::GetMainRenderContext());
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), nullptr);
}
// Resetting the main view's renderer: node 0 draws into the context it was made for again, with
// the engine's own loop, and is announced so that the program installs its loop again.
TEST_F(CSplitScreenRenderingTest, ResettingTheMainViewPutsNodeZeroBackAsMadeAndAnnouncesIt)
{
    VForwardRenderingSystem* pNode0 = InstallForwardNode0();
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    VSmartPtr<VisRenderContext_cl> spOther = new VisRenderContext_cl("Elsewhere");
    pNode0->SetFinalTargetContext(spOther);
    spOther->SetRenderLoop(new VisionRenderLoop_cl);
    pMain->SetRenderLoop(new VisionRenderLoop_cl);
    m_pRenderManager->ResetMainViewRenderer();
    EXPECT_EQ(pNode0->GetResetCount(), 1);
    EXPECT_EQ(pNode0->GetFinalTargetContext(), pMain);
    EXPECT_EQ(pMain->GetRenderLoop(), nullptr) << "the engine's own loop until the program installs its loop";
    EXPECT_EQ(m_Listener.m_vNodes, std::vector<int>{0});
}

// Two cases in one test: slot 0 is empty for the first reset and holds a node of another kind for
// the second. As with a layout change, the empty slot is announced and the node of another kind is
// not.
TEST_F(CSplitScreenRenderingTest, ResettingTheMainViewAnnouncesNodeZeroWithoutOneAndLeavesAnotherKindAlone)
{
    m_pRenderManager->ResetMainViewRenderer();
    EXPECT_EQ(m_Listener.m_vNodes, std::vector<int>{0}) << "without node 0";
    m_Listener.m_vNodes.clear();
    VSmartPtr<IVRendererNode> spNode0 = new IVRendererNode(new VisRenderContext_cl("Plain"));
    Vision::Renderer.SetRendererNode(0, spNode0);
    VSmartPtr<IVisRenderLoop_cl> spLoop = new VisionRenderLoop_cl;
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(spLoop);
    m_pRenderManager->ResetMainViewRenderer();
    EXPECT_TRUE(m_Listener.m_vNodes.empty());
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetRenderLoop(), spLoop.GetPtr());
}
} // namespace
