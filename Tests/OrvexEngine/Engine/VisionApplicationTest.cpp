// The 3D-engine application's hand-over with the engine object: the frame's real step and the
// fixed step, the frame-in-progress flag while a frame renders, and the physics module it
// starts without.
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisionApp.h"
#include "Tests/Support/ReportCapture.h"

#include <vector>

namespace
{
// Remembers the steps the frame gives physics.
class CRecordingPhysics : public IVisPhysicsModule_cl
{
public:
    bool GetUseAsynchronousPhysics() override { return false; }
    // Lives on the test's stack: the application's last release must not delete it.
    void DeleteThis() override {}
    void OnRunPhysics(float fTimeDelta) override { m_vSteps.push_back(fTimeDelta); }
    void FetchPhysicsResults() override {}

    std::vector<float> m_vSteps;
};

class CVisionApplicationTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        m_pEngine = CreateEngine();
        m_spApplication = new CVisionApplication("Skarrow");
        // The engine's frame phases step the physics of the registered application.
        Vision::SetApplication(m_spApplication);
        Vision::GetTimer()->Init();
    }

    void TearDown() override
    {
        Vision::SetApplication(nullptr);
        m_spApplication = nullptr;
        CEngineFixture::TearDown();
    }

    COrvexEngineImpl* m_pEngine = nullptr;
    VSmartPtr<CVisionApplication> m_spApplication;
};

TEST_F(CVisionApplicationTest, TheFramesRealStepReachesTheEngineAsItsUnscaledStep)
{
    VisionTestAccess::AdvanceTestClock(0.05);
    m_spApplication->UpdateFrame();
    EXPECT_FLOAT_EQ(m_pEngine->GetUnscaledTimeStep(), 0.05f);

    // In slow motion the timer's difference shrinks; the engine still learns the real step.
    m_pEngine->SetTimeScale(0.5f);
    VisionTestAccess::AdvanceTestClock(0.04);
    m_spApplication->UpdateFrame();
    EXPECT_NEAR(Vision::GetTimer()->GetTimeDifference(), 0.02f, 1e-6f);
    EXPECT_NEAR(m_pEngine->GetUnscaledTimeStep(), 0.04f, 1e-6f);
}

TEST_F(CVisionApplicationTest, AFixedStepBecomesTheTimersDifferenceAndTheFramesStep)
{
    m_pEngine->SetUseFixedTimeStep(true);
    m_pEngine->SetFixedTimeStep(0.1f);
    CRecordingPhysics physics;
    m_spApplication->SetPhysicsModule(&physics);

    VisionTestAccess::AdvanceTestClock(0.03);
    m_spApplication->UpdateFrame();
    // Whatever reads the engine's timer this frame sees the fixed step, as the phases do.
    EXPECT_FLOAT_EQ(Vision::GetTimer()->GetTimeDifference(), 0.1f);
    EXPECT_EQ(physics.m_vSteps, std::vector<float>{0.1f});
    EXPECT_NEAR(m_pEngine->GetUnscaledTimeStep(), 0.03f, 1e-6f) << "the real step is still the real one";
    m_spApplication->SetPhysicsModule(nullptr);
}

TEST_F(CVisionApplicationTest, InitialisingTheEngineLeavesTheApplicationWithoutPhysics)
{
    CRecordingPhysics physics;
    m_spApplication->SetPhysicsModule(&physics);
    VisAppConfig_cl config(800, 600);
    ASSERT_TRUE(m_spApplication->InitEngine(&config));
    EXPECT_EQ(m_spApplication->GetPhysicsModule(), nullptr);
    m_spApplication->UpdateFrame();
    EXPECT_TRUE(physics.m_vSteps.empty());
    m_spApplication->DeInitEngine();
}

// Notes the render manager's current screen index each time a renderer node is made current.
class CScreenIndexAtNodes : public IVisCallbackHandler_cl
{
public:
    explicit CScreenIndexAtNodes(CRenderManager* pRenderManager) : m_pRenderManager(pRenderManager)
    {
        Vision::Callbacks.OnRendererNodeChanged += this;
    }
    ~CScreenIndexAtNodes() override { Vision::Callbacks.OnRendererNodeChanged -= this; }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        if (static_cast<VisRendererNodeDataObject_cl*>(pData)->m_pRendererNode)
            m_vIndices.push_back(m_pRenderManager->GetCurrentScreenIndex());
    }

    CRenderManager* m_pRenderManager;
    std::vector<int> m_vIndices;
};

TEST_F(CVisionApplicationTest, AFrameDrawsTheViewsThenThe2DListsLastViewportFirstThenTheOverlaysThenTheMasks)
{
    VVideoConfig video;
    video.m_iXRes = 1280;
    video.m_iYRes = 720;
    VisHeadlessWindow::Open(video, 0);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    pRenderManager->RebuildScreenViewports();
    pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_HORIZONTAL);
    // A context before the nodes, one node, a context after them.
    VSmartPtr<VisRenderContext_cl> spEarly = new VisRenderContext_cl("Early", 10.0f);
    VSmartPtr<VisRenderContext_cl> spLate = new VisRenderContext_cl("Late", CVisionApplication_XPW::LATE_CONTEXT_PRIORITY);
    Vision::Renderer.GetContexts().Add(spLate);
    Vision::Renderer.GetContexts().Add(spEarly);
    Vision::Renderer.SetRendererNode(0, new IVRendererNode(new VisRenderContext_cl("Player")));
    GetOrvexFrameFlags().m_bRenderingAllowed = true;

    CScreenIndexAtNodes indices(pRenderManager);
    VisionTestAccess::ClearFrameRecord();
    m_spApplication->RunFrame();
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();

    std::vector<VisRecordedCall_e> calls;
    for (VisRecordedCall_e eCall : frame.GetCallSequence())
        if (eCall != VIS_CALL_VISIBILITY_TESTS && eCall != VIS_CALL_FINISH_SCENE && eCall != VIS_CALL_PRESENT)
            calls.push_back(eCall);
    const std::vector<VisRecordedCall_e> expected = {
        VIS_CALL_BEGIN_RENDERING, VIS_CALL_RENDER_CONTEXT, VIS_CALL_RENDERER_NODE, VIS_CALL_RENDER_CONTEXT,
        VIS_CALL_RENDER_CONTEXT,  VIS_CALL_BEGIN_2D,
        VIS_CALL_BEGIN_OVERLAY,   VIS_CALL_END_OVERLAY, // screen viewport 2
        VIS_CALL_BEGIN_OVERLAY,   VIS_CALL_END_OVERLAY, // screen viewport 1
        VIS_CALL_BEGIN_OVERLAY,   VIS_CALL_END_OVERLAY, // screen viewport 0
        VIS_CALL_BEGIN_OVERLAY,   VIS_CALL_END_OVERLAY, // the overlays
        VIS_CALL_SCREEN_MASKS,    VIS_CALL_END_2D,      VIS_CALL_END_RENDERING};
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(frame.m_Contexts.size(), 3u);
    EXPECT_EQ(frame.m_Contexts[0].m_sName, "Early");
    EXPECT_EQ(frame.m_Contexts[1].m_sName, "Player");
    EXPECT_EQ(frame.m_Contexts[2].m_sName, "Late");
    ASSERT_EQ(frame.m_OverlayPasses.size(), 4u);
    EXPECT_EQ(frame.m_OverlayPasses[0].m_iViewportY, 360) << "the lower half first";
    EXPECT_EQ(frame.m_OverlayPasses[1].m_iViewportHeight, 360);
    EXPECT_EQ(frame.m_OverlayPasses[2].m_iViewportHeight, 720);
    EXPECT_EQ(indices.m_vIndices, std::vector<int>{1}) << "node 0 is drawn as screen 1";
    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), -1) << "no view is current between frames";
    Vision::Renderer.SetRendererNode(0, nullptr);
}

// Work done for one view happens in that view's step, while its screen and node are current: a
// projection there goes through that view's node; between frames no view is current, and a
// projection then finds no screen to project into.
TEST_F(CVisionApplicationTest, EachViewProjectsInItsOwnStepAndNoViewIsCurrentBetweenFrames)
{
    VVideoConfig video;
    video.m_iXRes = 1280;
    video.m_iYRes = 720;
    VisHeadlessWindow::Open(video, 0);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    pRenderManager->RebuildScreenViewports();
    pRenderManager->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    VSmartPtr<IVRendererNode> aspNodes[2] = {new IVRendererNode(new VisRenderContext_cl("Left")),
                                             new IVRendererNode(new VisRenderContext_cl("Right"))};
    for (int i = 0; i < 2; ++i)
    {
        // Each node's camera at the origin looks along x with 90 degrees.
        aspNodes[i]->GetReferenceContext()->SetViewport(640 * i, 0, 640, 720);
        aspNodes[i]->SetFieldOfView(90.0f, 0.0f);
        Vision::Renderer.SetRendererNode(i, aspNodes[i]);
    }
    // Each view's step: where its screen and node stand, and a point 45 degrees to the left
    // projected.
    struct SStep
    {
        int m_iScreen;
        const IVRendererNode* m_pNode;
    };
    std::vector<SStep> steps;
    struct SViewStep
    {
        std::vector<SStep>* m_pSteps;
        CRenderManager* m_pRender;
        void OnRender(int iScreen)
        {
            OrvexVector2f vOut(7.0f, 7.0f);
            CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 10.0f, 0.0f), vOut);
            m_pSteps->push_back({m_pRender->GetCurrentScreenIndex() == iScreen ? iScreen : -1,
                                 Vision::Renderer.GetCurrentRendererNode()});
        }
    } viewStep{&steps, pRenderManager};
    m_pEngine->GetSceneManager()->GetRenderDelegate().Add(&viewStep, &SViewStep::OnRender);
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    {
        CReportCapture reports;
        m_spApplication->RunFrame();
        EXPECT_EQ(reports.Count(), 0u) << "each view projects through its own node";
    }
    m_pEngine->GetSceneManager()->GetRenderDelegate().Remove(&viewStep, &SViewStep::OnRender);
    ASSERT_EQ(steps.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(steps[static_cast<size_t>(i)].m_iScreen, i + 1);
        EXPECT_EQ(steps[static_cast<size_t>(i)].m_pNode, aspNodes[i].GetPtr());
    }

    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), -1);
    EXPECT_EQ(Vision::Renderer.GetCurrentRendererNode(), nullptr);
    CReportCapture reports;
    OrvexVector2f vOut(7.0f, 7.0f);
    CRenderManager::Project2D_ReferenceContext(OrvexVector3f(10.0f, 10.0f, 0.0f), vOut);
    EXPECT_EQ(vOut.x, 0.0f);
    EXPECT_EQ(vOut.y, 0.0f);
    EXPECT_TRUE(reports.Contains("no current screen")) << "between frames";
    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::Renderer.SetRendererNode(1, nullptr);
}

// While the frame renders, asks the engine for its idle frame, as a wait inside a render
// callback would; notes what the frame flags said.
class CIdleFrameDuringRendering : public IVisCallbackHandler_cl
{
public:
    explicit CIdleFrameDuringRendering(COrvexEngineImpl* pEngine) : m_pEngine(pEngine)
    {
        Vision::Callbacks.OnRendererNodeChanged += this;
    }
    ~CIdleFrameDuringRendering() override { Vision::Callbacks.OnRendererNodeChanged -= this; }
    void OnHandleCallback(IVisCallbackDataObject_cl*) override
    {
        m_vFrameInProgress.push_back(GetOrvexFrameFlags().m_bFrameInProgress.load());
        m_pEngine->IdleFrame();
    }

    std::vector<bool> m_vFrameInProgress;

private:
    COrvexEngineImpl* m_pEngine;
};

TEST_F(CVisionApplicationTest, WhileAFrameRendersTheIdleFrameDrawsNoPausedImageIntoIt)
{
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    m_pEngine->Pause();
    // The paused image is due: the last one was drawn longer than its interval ago.
    m_pEngine->IdleFrame();
    VisionTestAccess::AdvanceTestClock(0.05);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    const int32_t iOverlaysBefore = pRenderManager->GetOverlayRenderCount();
    {
        CIdleFrameDuringRendering idle(m_pEngine);
        m_spApplication->RunFrame();
        EXPECT_EQ(idle.m_vFrameInProgress, std::vector<bool>{true}) << "the renderer-node callback of the frame";
    }
    EXPECT_FALSE(GetOrvexFrameFlags().m_bFrameInProgress.load());
    // Only the frame's own overlay pass: no paused image was drawn and presented in between.
    EXPECT_EQ(pRenderManager->GetOverlayRenderCount(), iOverlaysBefore + 1);
    EXPECT_EQ(VisionTestAccess::GetLastFrame().m_OverlayPasses.size(), 1u);
    m_pEngine->Unpause();
}
} // namespace
