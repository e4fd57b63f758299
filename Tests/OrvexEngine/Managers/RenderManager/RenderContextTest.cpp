/*
 * Checks how the engine layer's render contexts and screens sit on top of the Vision contexts that
 * do the drawing. A wrapper is either bound to a Vision context that someone else owns or makes
 * one of its own, and this decides what is removed when the wrapper goes. A context made here
 * takes its settings from renderer node 0 if there is one, and otherwise joins the renderer's own
 * list. Many tests therefore count contexts before, during and after an inner scope, because
 * destruction is part of what they check. The renderer is global, so the fixture resets it around
 * each test.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Implementation/Objects/2D/TextureImpl.h"
#include "OrvexEngine/Implementation/Objects/CameraImpl.h"
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CRenderContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nodes, contexts and user data live in global engine objects, so each test starts from a
        // reset engine and then opens its headless window.
        VisionTestAccess::ResetEngine();
        VVideoConfig config;
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        VisHeadlessWindow::Open(config, 0);
    }
    void TearDown() override { VisionTestAccess::ResetEngine(); }
};

// Keeps the last context it was handed, which shows that Accept passes the context itself.
class CCountingVisitor : public IRenderContextVisitor
{
public:
    void Visit(CRenderContext* pContext) override { m_pVisited = pContext; }
    CRenderContext* m_pVisited = nullptr;
};

TEST_F(CRenderContextTest, AMainRenderContextIsBoundToTheEnginesMainContextAndKeepsItsCameraToItself)
{
    CReportCapture reports;
    CCountingVisitor visitor;
    {
        CMainRenderContext context;
        EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext(), context.GetImpl()->GetEngineContext());
        // The engine context points back at its wrapper through its user data. The wrapper has to
        // clear this when it is destroyed, because the engine's main context lives on and would
        // keep a dangling pointer.
        EXPECT_EQ(&context, VisRenderContext_cl::GetMainRenderContext()->GetUserData());
        EXPECT_EQ(nullptr, context.GetCamera());
        // Any non-null address will do as the camera here: the main context refuses it, reports
        // the attempt and goes on returning null.
        context.SetCamera(reinterpret_cast<CCamera*>(&visitor));
        EXPECT_EQ(nullptr, context.GetCamera());
        EXPECT_TRUE(reports.Contains("prohibited"));
        context.Accept(&visitor);
        EXPECT_EQ(&context, visitor.m_pVisited);
    }
    EXPECT_EQ(nullptr, VisRenderContext_cl::GetMainRenderContext()->GetUserData()) << "no back reference left behind";
}

TEST_F(CRenderContextTest, TheRenderingSwitchIsKeptUntilAnEngineContextIsMade)
{
    CRenderContext context;
    // There is no engine context yet, so the wrapper holds the value itself and hands it over on
    // creation. Once the engine context exists, a change reaches it directly.
    context.SetRenderingEnabled(false);
    EXPECT_FALSE(context.IsRenderingEnabled());
    context.GetImpl()->CreateEngineContext();
    VisRenderContext_cl* pEngine = context.GetImpl()->GetEngineContext();
    ASSERT_NE(nullptr, pEngine);
    EXPECT_FALSE(pEngine->GetRenderingEnabled());
    context.SetRenderingEnabled(true);
    EXPECT_TRUE(pEngine->GetRenderingEnabled());
}

TEST_F(CRenderContextTest, AContextMadeHereDrawsLikeTheFirstNodeAndLeavesItWithItsOwner)
{
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Reference"));
    // Values unlikely to be defaults, so finding them on the new context shows that they were
    // taken from this node.
    spNode->SetFieldOfView(70.0f, 50.0f);
    spNode->GetReferenceContext()->SetClipPlanes(1.0f, 900.0f);
    Vision::Renderer.SetRendererNode(0, spNode);
    const int iContexts = spNode->GetContextCount();
    {
        CRenderContext context;
        context.SetOrder(9);
        context.GetImpl()->CreateEngineContext();
        // Making the engine context sets the order back to 0, so an order given beforehand does
        // not last.
        EXPECT_EQ(0, context.GetOrder());
        VisRenderContext_cl* pEngine = context.GetImpl()->GetEngineContext();
        ASSERT_NE(nullptr, pEngine);
        EXPECT_EQ(iContexts + 1, spNode->GetContextCount());
        // The camera is shared with the node, not duplicated, so both views look from the same
        // place.
        EXPECT_EQ(spNode->GetCamera(), pEngine->GetCamera());
        float fX = 0.0f;
        float fY = 0.0f;
        pEngine->GetFOV(fX, fY);
        EXPECT_FLOAT_EQ(70.0f, fX);
        EXPECT_FLOAT_EQ(50.0f, fY);
        // The same two variables now receive the near and far clip planes.
        pEngine->GetClipPlanes(fX, fY);
        EXPECT_FLOAT_EQ(1.0f, fX);
        EXPECT_FLOAT_EQ(900.0f, fY);
        EXPECT_EQ(CRenderContextImpl::ENGINE_CONTEXT_RENDER_FLAGS, pEngine->GetRenderFlags());
        EXPECT_NE(nullptr, pEngine->GetVisibilityCollector());
        EXPECT_EQ(&context, pEngine->GetUserData());
    }
    // Destroying the wrapper takes its context out of the node again.
    EXPECT_EQ(iContexts, spNode->GetContextCount());
}

// A context given up (on destruction, or to make one of its own) takes out of the engine only
// an engine context it made itself: one it was bound to (a scene's, in node 0 or in the
// engine's own list) stays where its owner put it.
TEST_F(CRenderContextTest, GivingUpAnEngineContextRemovesItOnlyWhenMadeHere)
{
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Reference"));
    Vision::Renderer.SetRendererNode(0, spNode);
    VSmartPtr<VisRenderContext_cl> spInNode = new VisRenderContext_cl("SceneInNode");
    spNode->AddContext(spInNode);
    VSmartPtr<VisRenderContext_cl> spInEngine = new VisRenderContext_cl("SceneInEngine");
    Vision::Renderer.GetContexts().Add(spInEngine);
    // Both counts are taken after the two scene contexts are in place, so a wrapper that wrongly
    // removed one would leave a count one short.
    const int iNodeContexts = spNode->GetContextCount();
    const int iEngineContexts = Vision::Renderer.GetContexts().GetCount();
    // The same steps run for a context held by the node and for one held by the renderer's list,
    // as removal could go wrong in either place.
    for (VisRenderContext_cl* pBound : {spInNode.GetPtr(), spInEngine.GetPtr()})
    {
        SCOPED_TRACE(pBound->GetName());
        {
            CRenderContext context;
            context.GetImpl()->AttachEngineContext(pBound);
            EXPECT_EQ(&context, pBound->GetUserData());
        }
        EXPECT_EQ(iNodeContexts, spNode->GetContextCount());
        EXPECT_EQ(iEngineContexts, Vision::Renderer.GetContexts().GetCount());
        // The wrapper drops its back reference even though it leaves the context where it was.
        EXPECT_EQ(nullptr, pBound->GetUserData());
        {
            CRenderContext context;
            context.GetImpl()->AttachEngineContext(pBound);
            // Making its own lets the bound one go first.
            context.GetImpl()->CreateEngineContext();
            EXPECT_EQ(nullptr, pBound->GetUserData());
            // The new context goes into node 0 whichever place the bound one came from, so the
            // node's count grows by one and the renderer's list stays as it was.
            EXPECT_EQ(iNodeContexts + 1, spNode->GetContextCount());
            EXPECT_EQ(iEngineContexts, Vision::Renderer.GetContexts().GetCount());
        }
        EXPECT_EQ(iNodeContexts, spNode->GetContextCount()) << "the context made here goes";
        EXPECT_EQ(iEngineContexts, Vision::Renderer.GetContexts().GetCount());
    }
}

TEST_F(CRenderContextTest, ATextureScreenDrawsIntoItsTextureOverItsWholeSize)
{
    const int iContexts = Vision::Renderer.GetContexts().GetCount();
    {
        CTextureScreen screen(256, 128, 0);
        ASSERT_NE(nullptr, screen.GetTexture());
        EXPECT_EQ(256, screen.GetTexture()->GetWidth());
        EXPECT_EQ(128, screen.GetTexture()->GetHeight());
        VisRenderContext_cl* pEngine = screen.GetRenderContext()->GetImpl()->GetEngineContext();
        ASSERT_NE(nullptr, pEngine);
        // Render target 0 has to be the very texture the screen hands out; otherwise whoever shows
        // that texture would not see what was drawn.
        EXPECT_EQ(screen.GetTexture()->GetImpl()->GetEngineTexture(), pEngine->GetRenderTarget(0));
        // Starts at -1 because 0 is an expected result: an output that was never written would
        // otherwise pass.
        int aiViewport[4] = {-1, -1, -1, -1};
        pEngine->GetViewport(aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]);
        EXPECT_EQ(0, aiViewport[0]);
        EXPECT_EQ(0, aiViewport[1]);
        EXPECT_EQ(256, aiViewport[2]);
        EXPECT_EQ(128, aiViewport[3]);
        int iWidth = 0;
        int iHeight = 0;
        pEngine->GetSize(iWidth, iHeight);
        EXPECT_EQ(256, iWidth);
        EXPECT_EQ(128, iHeight);
        EXPECT_NE(nullptr, screen.GetOverlayRenderContext());
        // The screen has an overlay context as well, yet the renderer's list grows by one and not
        // by two.
        EXPECT_EQ(iContexts + 1, Vision::Renderer.GetContexts().GetCount()) << "no node 0: the engine's own contexts";
    }
    EXPECT_EQ(iContexts, Vision::Renderer.GetContexts().GetCount());
}

// A texture screen shows the camera it is given (the render-target box's): its engine context
// and visibility collector look from that camera's engine camera, which the frame places
// where the camera is, and it draws through the render loop of the view it was made like.
TEST_F(CRenderContextTest, ATextureScreenLooksFromItsOwnCameraThroughTheViewsRenderLoop)
{
    VSmartPtr<IVisRenderLoop_cl> spLoop = new VisionRenderLoop_cl;
    // Has to come before the screen is made, since the screen takes the render loop from the main
    // context at that point.
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(spLoop);
    // Connects the engine layer's objects to the frame callbacks; without it the callback fired
    // below would not place the camera. It is undone after the inner scope, when the screen and
    // camera are gone.
    CObjectsFrameImpl::Register();
    {
        CTextureScreen screen(256, 128, 0);
        CRenderContextImpl* pContext = screen.GetRenderContext()->GetImpl();
        VisRenderContext_cl* pEngine = pContext->GetEngineContext();
        ASSERT_NE(nullptr, pEngine);
        EXPECT_EQ(spLoop.GetPtr(), pEngine->GetRenderLoop());
        IVisVisibilityCollector_cl* pCollector = pContext->GetVisibilityCollector();
        ASSERT_NE(nullptr, pCollector);
        // Context and collector must refer to the same view: if their cameras differed, visibility
        // would be worked out from one place and drawing done from another.
        EXPECT_EQ(pEngine, pCollector->GetContext());
        EXPECT_EQ(pEngine->GetCamera(), pCollector->GetCamera()) << "the collector looks from the view's camera";

        CCamera camera;
        // Three different coordinates, so the y of 20 checked below cannot come from a mixed-up
        // axis.
        camera.SetPosition(OrvexVector3f(10.0f, 20.0f, 30.0f));
        screen.GetRenderContext()->SetCamera(&camera);
        VisContextCamera_cl* pCameraObject = CCameraImpl::GetContextCamera(&camera);
        ASSERT_NE(nullptr, pCameraObject);
        EXPECT_EQ(pCameraObject, pEngine->GetCamera());
        EXPECT_EQ(pCameraObject, pCollector->GetCamera());
        EXPECT_NE(VisRenderContext_cl::GetMainRenderContext()->GetCamera(), pEngine->GetCamera());
        // No frame runs in this test, so the callback is fired by hand to pass the camera's
        // position on to its engine camera.
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks(); // the frame places the engine objects
        EXPECT_FLOAT_EQ(20.0f, pEngine->GetCamera()->GetPosition().y) << "the context sees from where the camera is";

        // Taking the camera away leaves both without one instead of falling back to the main
        // view's camera. It also lets go of the camera before its destructor runs, which happens
        // ahead of the screen's.
        screen.GetRenderContext()->SetCamera(nullptr);
        EXPECT_EQ(nullptr, pEngine->GetCamera());
        EXPECT_EQ(nullptr, pCollector->GetCamera());
    }
    CObjectsFrameImpl::Unregister();
}

TEST_F(CRenderContextTest, AScreensExtentIsItsWidthAndHeightPair)
{
    CTextureScreen texture(256, 128, 0);
    // The address must stay the same from call to call, so a caller sees the screen's own pair and
    // not a temporary copy.
    const SScreenExtent* pExtent = texture.GetExtent();
    ASSERT_NE(nullptr, pExtent);
    EXPECT_EQ(256, pExtent->m_iWidth);
    EXPECT_EQ(128, pExtent->m_iHeight);
    EXPECT_EQ(pExtent, texture.GetExtent()) << "the screen's own pair";
    CMainScreen main(640, 456);
    EXPECT_EQ(640, main.GetExtent()->m_iWidth);
    EXPECT_EQ(456, main.GetExtent()->m_iHeight);
    EXPECT_EQ(456.0f, main.GetHeight());
}

// Screens are arranged as a parent and children; neither owns the other, and a screen that
// goes leaves its parent and lets its children go.
TEST_F(CRenderContextTest, ScreensFormAHierarchyThatSurvivesEitherSideGoing)
{
    CMainScreen parent(640, 456);
    // Held by pointer so that the middle screen can be destroyed while the ones above and below it
    // live on.
    auto pChild = std::make_unique<CTextureScreen>(64, 64, 0);
    auto pGrandChild = std::make_unique<CTextureScreen>(32, 32, 0);
    // AddChild returns the index of the new child, or -1 when it refuses. An index past the end
    // gives a null child.
    EXPECT_EQ(0, parent.AddChild(pChild.get()));
    EXPECT_EQ(0, pChild->AddChild(pGrandChild.get()));
    EXPECT_EQ(pChild.get(), parent.GetChild(0));
    EXPECT_EQ(&parent, pChild->GetParent());
    EXPECT_EQ(1, parent.GetChildrenCount());
    EXPECT_EQ(nullptr, parent.GetChild(1));
    CReportCapture reports;
    // The parent already stands above the grandchild, so accepting it here would close the
    // hierarchy into a loop.
    EXPECT_EQ(-1, pGrandChild->AddChild(&parent)) << "no screen becomes its own ancestor's parent";

    // The middle screen has links both ways. Both must be cut, or its parent and its child would
    // each keep a pointer to a destroyed screen.
    pChild.reset();
    EXPECT_EQ(0, parent.GetChildrenCount()) << "the child left its parent";
    EXPECT_EQ(nullptr, pGrandChild->GetParent()) << "the grandchild was let go of";
    {
        CTextureScreen other(16, 16, 0);
        EXPECT_EQ(0, other.AddChild(pGrandChild.get()));
    }
    // Here the upper screen went first; the child survives and no longer names it as parent.
    EXPECT_EQ(nullptr, pGrandChild->GetParent());
}

TEST_F(CRenderContextTest, AMainScreensContextStaysInTheEngine)
{
    {
        CMainScreen screen(640, 456);
        EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext(), screen.GetRenderContext()->GetImpl()->GetEngineContext());
    }
    // The main screen is bound to the engine's main context and did not make it, so destroying the
    // screen must leave it in place.
    EXPECT_NE(nullptr, VisRenderContext_cl::GetMainRenderContext());
}

TEST_F(CRenderContextTest, ProjectingWithoutACurrentScreenReportsAndGivesTheOrigin)
{
    CMainRenderContext context;
    CReportCapture reports;
    // Starts away from the origin so that the zeros below prove the output was written. The call
    // returns a reference to this same vector, on failure too.
    OrvexVector2f vOut(5.0f, 5.0f);
    EXPECT_EQ(&vOut, &context.Project2D(vOut, OrvexVector3f(100.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(0.0f, vOut.x);
    EXPECT_FLOAT_EQ(0.0f, vOut.y);
    EXPECT_TRUE(reports.Contains("There is no current screen !"));
}

TEST_F(CRenderContextTest, ResettingTheModelViewMatrixTellsTheStack)
{
    CRenderContext context;
    context.GetModelViewMatrixStack()->SetTopTranslation(1.0f, 2.0f, 3.0f);
    context.GetImpl()->ResetModelViewMatrix();
    // The translation set above must be gone: the top of the stack equals a default-constructed
    // matrix again.
    EXPECT_EQ(OrvexMatrix4x4(), *context.GetModelViewMatrixStack()->GetTop());
}
} // namespace
