// The headless engine's render loops, forward rendering system and post-processors: a context
// rendered through its loop, a node's picture going into its final target, post-processors
// running over it with their variables, and render targets remade when their size changes.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Opens a headless window of 800 by 600 for each test. The render targets made below have other
// sizes, so a size wrongly taken from the window would show.
class CForwardRenderingTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
    }
};

// Counts its runs and clears what it draws into.
class CCountingLoop : public VisionRenderLoop_cl
{
public:
    void OnDoRenderLoop(void*) override
    {
        ++m_iRuns;
        // The colour carries its alpha in the top byte: 0x80FF0000 is recorded as colour 0xFF0000
        // with alpha 128/255, which the first test checks.
        Vision::RenderLoopHelper.ClearScreen(0, 0x80FF0000u, 0.5f, 0, 1);
    }
    int m_iRuns = 0;
};
} // namespace

TEST_F(CForwardRenderingTest, AContextWithALoopRunsTheLoopInsteadOfDrawingItsScene)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Looped");
    VSmartPtr<CCountingLoop> spLoop = new CCountingLoop;
    spContext->SetRenderLoop(spLoop);
    spContext->Render();
    EXPECT_EQ(spLoop->m_iRuns, 1);
    // A copy of the frame still being recorded, since nothing has been presented. It does not
    // follow later drawing, so the second part of the test fetches the frame again.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    EXPECT_EQ(frame.GetCallSequence(), (std::vector<VisRecordedCall_e>{VIS_CALL_RENDER_LOOP, VIS_CALL_CLEAR}));
    ASSERT_EQ(frame.m_RenderLoops.size(), 1u);
    EXPECT_EQ(frame.m_RenderLoops[0].m_sContext, "Looped");
    ASSERT_EQ(frame.m_Clears.size(), 1u);
    EXPECT_EQ(frame.m_Clears[0].m_uColour, 0xFF0000u);
    EXPECT_NEAR(frame.m_Clears[0].m_fAlpha, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(frame.m_Clears[0].m_fDepth, 0.5f);

    // The engine's own loop draws the scene, as a context without a loop does.
    spContext->SetRenderLoop(new VisionRenderLoop_cl);
    spContext->Render();
    // The first Render recorded no context, as the call sequence above shows, so this one entry
    // belongs to the engine's own loop.
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_Contexts.size(), 1u);
}

TEST_F(CForwardRenderingTest, TheMainContextLoopRunsOnlyWhileNoNodeDrawsIntoIt)
{
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    VSmartPtr<CCountingLoop> spLoop = new CCountingLoop;
    // The main context is not this test's own object, so the loop set here and the node put into
    // slot 0 are both taken out again before the test ends.
    pMain->SetRenderLoop(spLoop);
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(pMain);
    Vision::Renderer.SetRendererNode(0, spNode);
    EXPECT_FALSE(Vision::Renderer.RenderMainContextLoop()) << "node 0's picture goes into it";
    spNode->SetFinalTargetContext(nullptr);
    EXPECT_TRUE(Vision::Renderer.RenderMainContextLoop());
    // A count of one also shows that the refused call above did not run the loop.
    EXPECT_EQ(spLoop->m_iRuns, 1);
    pMain->SetRenderLoop(nullptr);
    EXPECT_FALSE(Vision::Renderer.RenderMainContextLoop());
    Vision::Renderer.SetRendererNode(0, nullptr);
}

TEST_F(CForwardRenderingTest, ANodeDrawsItsSceneIntoItsFinalTargetThenRunsItsActivePostProcessors)
{
    VSmartPtr<VisRenderContext_cl> spTarget = new VisRenderContext_cl("Target");
    spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("Picture", 400, 300));
    spTarget->SetClipPlanes(1.0f, 500.0f);
    // The final target gives the node its camera, clip planes and size; the 4 comes back as the
    // multisampling of the render target configuration.
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spTarget, 0, 4);
    // The target is also put among the node's contexts, to show that it is skipped there: the
    // scene is drawn once, by a context of the node's own named "Target scene".
    spNode->AddContext(spTarget);
    EXPECT_EQ(spNode->GetCamera(), spTarget->GetCamera()) << "the node sees what its target sees";
    float fNear = 0.0f;
    float fFar = 0.0f;
    spNode->GetClipPlanes(fNear, fFar);
    EXPECT_EQ(fFar, 500.0f);
    EXPECT_EQ(spNode->GetRenderTargetConfig().m_iWidth, 400);
    EXPECT_EQ(spNode->GetRenderTargetConfig().m_iHeight, 300);
    EXPECT_EQ(spNode->GetRenderTargetConfig().m_iMultiSampling, 4);

    VPostProcessGlow* pGlow = new VPostProcessGlow;
    pGlow->SetVariable("Bias", "0.25");
    VPostProcessFXAA* pOff = new VPostProcessFXAA;
    pOff->SetActive(false);
    spNode->AddPostProcessor(pGlow);
    // A null entry must be ignored; the single recorded post-process below also shows that the
    // inactive one did not run.
    spNode->AddPostProcessor(nullptr);
    spNode->AddPostProcessor(pOff);
    Vision::Renderer.SetRendererNode(1, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    spNode->RenderContexts();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Contexts.size(), 1u) << "the target takes the picture; it draws nothing itself";
    EXPECT_EQ(frame.m_Contexts[0].m_sName, "Target scene");
    EXPECT_EQ(frame.m_Contexts[0].m_sRenderTarget, "Picture");
    ASSERT_EQ(frame.m_PostProcesses.size(), 1u);
    const VisRecordedPostProcess_t& glow = frame.m_PostProcesses[0];
    EXPECT_EQ(glow.m_sType, "VPostProcessGlow");
    // This is the node's index in the frame's list of nodes, not its slot: the node sits in slot 1
    // but is the first one recorded.
    EXPECT_EQ(glow.m_iNode, 0);
    // Variables are recorded whether set or not, so the size is asserted before entries 1 and 2
    // are read by position.
    ASSERT_EQ(glow.m_Variables.size(), 6u);
    EXPECT_EQ(glow.m_Variables[1], (std::pair<std::string, std::string>("Bias", "0.25")));
    EXPECT_EQ(glow.m_Variables[2], (std::pair<std::string, std::string>("Exponent", "2"))) << "unset: the default";
    // The renderer outlives the test, so the current node is reset and the slot emptied before the
    // local pointers go.
    Vision::Renderer.ResetLastRendererNode();
    Vision::Renderer.SetRendererNode(1, nullptr);
}

// A post-processor that notes the context current while it runs.
class CContextNotingPostProcessor : public VPostProcessingBaseComponent
{
public:
    // Called once for each run, so the length of the list counts the runs as well as naming the
    // contexts.
    void Execute() override { m_vCurrent.push_back(VisRenderContext_cl::GetCurrentContext()); }
    std::vector<VisRenderContext_cl*> m_vCurrent;
};

TEST_F(CForwardRenderingTest, APostProcessorWithAContextOfItsOwnIsDrawnThroughItInItsTurnOnly)
{
    VSmartPtr<VisRenderContext_cl> spTarget = new VisRenderContext_cl("Target");
    spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("Picture", 400, 300));
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spTarget);
    VPostProcessGlow* pBefore = new VPostProcessGlow;
    CContextNotingPostProcessor* pOwn = new CContextNotingPostProcessor;
    VPostProcessFXAA* pAfter = new VPostProcessFXAA;
    spNode->AddPostProcessor(pBefore);
    spNode->AddPostProcessor(pOwn);
    spNode->AddPostProcessor(pAfter);
    VSmartPtr<VisRenderContext_cl> spOwn = new VisRenderContext_cl("Own");
    // This loop ties the context to its post-processor: drawing spOwn runs pOwn, with spOwn
    // current meanwhile.
    spOwn->SetRenderLoop(new VPostProcessRenderLoop(pOwn));
    // Added like any other context, so the node has to notice that it belongs to a post-processor.
    // Otherwise it would be drawn twice, once among the contexts and once in the component's turn.
    spNode->AddContext(spOwn);
    Vision::Renderer.SetRendererNode(1, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);

    spNode->RenderContexts();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_PostProcesses.size(), 3u);
    EXPECT_EQ(frame.m_PostProcesses[0].m_sType, "VPostProcessGlow");
    // The test class declares no type record of its own, so it is recorded under the name of its
    // base. The three entries follow the order in which they were added.
    EXPECT_EQ(frame.m_PostProcesses[1].m_sType, "VPostProcessingBaseComponent");
    EXPECT_EQ(frame.m_PostProcesses[2].m_sType, "VPostProcessFXAA");
    ASSERT_EQ(frame.m_RenderLoops.size(), 1u);
    EXPECT_EQ(frame.m_RenderLoops[0].m_sContext, "Own");
    EXPECT_EQ(spOwn->GetRenderCount(), 1) << "not drawn among the node's contexts as well";
    EXPECT_EQ(pOwn->m_vCurrent, (std::vector<VisRenderContext_cl*>{spOwn.GetPtr()}));
    EXPECT_EQ(VisRenderContext_cl::GetCurrentContext(), spNode->GetReferenceContext()) << "current again afterwards";

    // Switched off, neither it nor its context runs.
    pOwn->SetActive(false);
    // A second pass over the same node: both counts stay at the one run of the first pass.
    spNode->RenderContexts();
    EXPECT_EQ(spOwn->GetRenderCount(), 1);
    EXPECT_EQ(pOwn->m_vCurrent.size(), 1u);
    spNode->RemoveContext(spOwn);
    Vision::Renderer.ResetLastRendererNode();
    Vision::Renderer.SetRendererNode(1, nullptr);
}

TEST_F(CForwardRenderingTest, VariablesAreReadAsTextOnlyWhenTheyFit)
{
    VPostProcessToneMapping toneMapping;
    // The type check climbs from a type to its bases, so the base class matches and a sibling
    // effect does not.
    EXPECT_TRUE(toneMapping.IsOfType(VPostProcessingBaseComponent::GetClassTypeId()));
    EXPECT_FALSE(toneMapping.IsOfType(VPostProcessGlow::GetClassTypeId()));
    EXPECT_FALSE(toneMapping.SetVariable("NoSuchVariable", "1"));
    EXPECT_EQ(toneMapping.GetVariable("NoSuchVariable"), nullptr);
    ASSERT_TRUE(toneMapping.SetVariable("TintColor", "10,20,30,40"));
    const VisVariable_cl* pTint = toneMapping.GetVariable("TintColor");
    ASSERT_NE(pTint, nullptr);
    // "10,20,30,40" has 11 characters, so 12 bytes hold it exactly with its terminator.
    char szBuffer[12];
    EXPECT_TRUE(pTint->GetValue(&toneMapping, szBuffer, sizeof(szBuffer)));
    EXPECT_STREQ(szBuffer, "10,20,30,40");
    char szSmall[11]; // one short of the terminator
    EXPECT_FALSE(pTint->GetValue(&toneMapping, szSmall, sizeof(szSmall)));
    // The buffer was never initialised, so the empty string was written by the failed call: a
    // value that does not fit is dropped whole, not cut.
    EXPECT_STREQ(szSmall, "");
    EXPECT_FALSE(pTint->GetValue(nullptr, szBuffer, sizeof(szBuffer)));
}

TEST_F(CForwardRenderingTest, ARenderTargetAskedForInAnotherSizeIsANewOne)
{
    // Held by a smart pointer because the name is about to pass to another texture, and the old
    // one is examined after that.
    VSmartPtr<VTextureObject> spFirst = Vision::TextureManager.CreateRenderableTexture("<Node0RT>", 640, 720);
    EXPECT_EQ(Vision::TextureManager.CreateRenderableTexture("<Node0RT>", 640, 720), spFirst.GetPtr());
    // Both sizes come to 460800 pixels, so a comparison by area alone would wrongly hand back the
    // first texture.
    VTextureObject* pSecond = Vision::TextureManager.CreateRenderableTexture("<Node0RT>", 1280, 360);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, spFirst.GetPtr());
    EXPECT_EQ(pSecond->GetTextureWidth(), 1280);
    EXPECT_EQ(spFirst->GetTextureWidth(), 640) << "who holds the old one keeps it as it was";
    // The name now leads to the newer texture; the older one is reachable only through those who
    // hold it.
    EXPECT_EQ(Vision::TextureManager.FindTexture("<Node0RT>"), pSecond);
    // Empty textures stay shared by name whatever size is asked.
    VTextureObject* pEmpty = Vision::TextureManager.CreateEmpty2DTextureObject("Shared", 4, 4);
    EXPECT_EQ(Vision::TextureManager.CreateEmpty2DTextureObject("Shared", 8, 8), pEmpty);
}

namespace
{
// A post-processor whose variables are its type record's variable list.
class CListedPostProcessor : public VPostProcessingBaseComponent
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId()
    {
        // Built on the first call and kept until the program ends. The record of the base class
        // passed here is the link by which a search can climb from type to type.
        static const VType s_Type("CListedPostProcessor", nullptr, sizeof(CListedPostProcessor),
                                  VPostProcessingBaseComponent::GetClassTypeId(), Vision::GetEngineModule());
        return &s_Type;
    }
};

// A class derived from it without a list of its own.
class CDerivedListedPostProcessor : public CListedPostProcessor
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    static const VType* GetClassTypeId()
    {
        // Names CListedPostProcessor as its base, so a variable list set on that record is found
        // for this class too.
        static const VType s_Type("CDerivedListedPostProcessor", nullptr, sizeof(CDerivedListedPostProcessor),
                                  CListedPostProcessor::GetClassTypeId(), Vision::GetEngineModule());
        return &s_Type;
    }
};
} // namespace

TEST_F(CForwardRenderingTest, APostProcessorsVariablesAreThoseOfTheListOnItsTypeOrABaseType)
{
    CDerivedListedPostProcessor derived;
    EXPECT_EQ(derived.GetVariableCount(), 0) << "no list yet";
    EXPECT_FALSE(derived.SetVariable("Strength", "2"));

    // The list lives on the stack while the type record that will point to it is static, so it has
    // to be detached before the test returns.
    VARIABLE_LIST list("Listed", 0, "A listed effect");
    // Adds no variables of its own here: the count below is 2, for Strength and Mode alone.
    VPostProcessingBaseComponent_BuildVarList(&list);
    // A category holds for the variables added after it until the next one begins, which is why
    // Strength and Mode end up in different ones.
    list.BeginCategory("1. Main");
    EXPECT_TRUE(list.Add(VisVariable_cl::NewVariable("Strength", "How strong", VIS_VARTYPE_FLOAT, "1.5", 0, "Slider(0,5)")));
    list.BeginCategory("2. Mode");
    EXPECT_TRUE(list.Add(VisVariable_cl::NewVariable("Mode", "Mode", VIS_VARTYPE_ENUM, "Smooth", 0, nullptr, "Smooth/Precise")));
    // The refused duplicate must leave the first Mode as it was: below it still has its two enum
    // values and the count stays at 2.
    EXPECT_FALSE(list.Add(VisVariable_cl::NewVariable("Mode", "again", VIS_VARTYPE_INT, "0"))) << "one variable a name";
    CListedPostProcessor::GetClassTypeId()->SetVariableList(&list);

    // The object was built before the list was set and sees it all the same, so the list is looked
    // up through the type on each call and not copied at construction.
    ASSERT_EQ(derived.GetVariableCount(), 2);
    const VisVariable_cl* pStrength = derived.GetVariableAt(0);
    EXPECT_STREQ(pStrength->GetName(), "Strength");
    EXPECT_EQ(pStrength->GetCategory(), "1. Main");
    EXPECT_EQ(pStrength->GetHint(), "Slider(0,5)");
    EXPECT_EQ(pStrength->GetType(), VIS_VARTYPE_FLOAT);
    // The text "Smooth/Precise" is split at the slash into the enum's values.
    EXPECT_EQ(derived.GetVariable("Mode")->GetEnumValues(), (std::vector<std::string>{"Smooth", "Precise"}));
    EXPECT_EQ(derived.GetVariable("Mode")->GetCategory(), "2. Mode");
    EXPECT_EQ(derived.GetVariableValue("Strength"), "1.5") << "the default";
    EXPECT_TRUE(derived.SetVariable("Strength", "2"));
    EXPECT_EQ(derived.GetVariableValue("Strength"), "2");
    // Detached before it is cleared, so the static type record never points to an emptied or
    // destroyed list.
    CListedPostProcessor::GetClassTypeId()->SetVariableList(nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}
