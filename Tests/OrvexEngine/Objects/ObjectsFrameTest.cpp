// A whole engine frame with engine-layer objects: the camera of a viewport reaches its
// renderer node, and active entities are synced before the node is drawn.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ObjectsTest;

namespace
{
class ObjectsFrameTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        // The viewports the engine's cameras are given come from the window's size.
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        m_pEngine = CreateEngine();
        GetOrvexFrameFlags().m_bRenderingAllowed = true;
        // As the engine layer's plug-in does at start-up.
        CObjectsFrameImpl::Register();
    }
    void TearDown() override
    {
        CObjectsFrameImpl::Unregister();
        CEngineFixture::TearDown();
    }

    COrvexEngineImpl* m_pEngine = nullptr;
};
} // namespace

TEST_F(ObjectsFrameTest, ViewportCameraAndActiveEntitiesReachTheRendererNodes)
{
    CCamera camera;
    CEntity3D rig;
    rig.SetPosition(OrvexVector3f(0.0f, 0.0f, 50.0f));
    rig.AddChild(&camera);
    camera.SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    camera.SetOrientation(TurnedLeft());
    camera.SetFieldOfView(1.0f, 0.5f);
    CShownEntity shown(true);
    shown.SetPosition(OrvexVector3f(7.0f, 0.0f, 0.0f));

    VSmartPtr<IVRendererNode> spFirst = new IVRendererNode(new VisRenderContext_cl("First"));
    VSmartPtr<IVRendererNode> spSecond = new IVRendererNode(new VisRenderContext_cl("Second"));
    Vision::Renderer.SetRendererNode(0, spFirst);
    Vision::Renderer.SetRendererNode(1, spSecond);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    ASSERT_NE(pRenderManager->GetScreenViewport(1), nullptr);
    pRenderManager->GetScreenViewport(1)->m_pCamera = &camera;

    CVisionApplication application("Skarrow");
    application.RunFrame();
    pRenderManager->GetScreenViewport(1)->m_pCamera = nullptr;

    float fFovX = 0.0f;
    float fFovY = 0.0f;
    spFirst->GetFieldOfView(fFovX, fFovY);
    EXPECT_FLOAT_EQ(fFovX, 1.0f * 57.295776f * 0.77f);
    EXPECT_FLOAT_EQ(fFovY, 0.5f * 57.295776f * 0.83f);
    EXPECT_EQ(spFirst->GetCamera()->GetPosition(), VisVector_cl(1.0f, 2.0f, 53.0f));
    EXPECT_EQ(spFirst->GetCamera()->GetRotationMatrix().GetColumn(0), VisVector_cl(0.0f, 1.0f, 0.0f));

    // The entity reached its engine object in the frame's update; the syncs before the two
    // nodes found nothing more to push.
    EXPECT_EQ(shown.m_pObject->GetPosition(), VisVector_cl(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), 1);
    EXPECT_EQ(shown.m_pEngineEntity->GetVisBoundingBoxUpdateCount(), 0);

    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::Renderer.SetRendererNode(1, nullptr);
}

namespace
{
// Moves an entity when the frame's update is done, after the per-frame entity update: only
// the push before each renderer node can still bring it to its engine object.
class CMoverBeforeRendering : public IVisCallbackHandler_cl
{
public:
    CMoverBeforeRendering(CEntity3D& entity, const OrvexVector3f& vTarget) : m_Entity(entity), m_vTarget(vTarget)
    {
        Vision::Callbacks.OnFrameUpdatePreRender += this;
    }
    ~CMoverBeforeRendering() override { Vision::Callbacks.OnFrameUpdatePreRender -= this; }
    void OnHandleCallback(IVisCallbackDataObject_cl*) override { m_Entity.SetPosition(m_vTarget); }

private:
    CEntity3D& m_Entity;
    OrvexVector3f m_vTarget;
};
} // namespace

TEST_F(ObjectsFrameTest, AnEntityMovedJustBeforeRenderingIsDrawnWhereItNowIs)
{
    CShownEntity shown(true);
    shown.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    CMoverBeforeRendering mover(shown, OrvexVector3f(5.0f, 6.0f, 7.0f));
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    Vision::Renderer.SetRendererNode(0, spNode);

    CVisionApplication application("Skarrow");
    application.RunFrame();
    Vision::Renderer.SetRendererNode(0, nullptr);

    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    const VisRecordedEntity_t* pDrawn = frame.FindEntity("Player", shown.m_pEngineEntity);
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_EQ(pDrawn->m_vPosition, VisVector_cl(5.0f, 6.0f, 7.0f));
}

namespace
{
// A game camera that recomputes its field of view when the render manager asks.
class CAspectCamera : public CCamera
{
public:
    void UpdateFieldOfView() override { ++m_iUpdates; }
    int m_iUpdates = 0;
};
} // namespace

TEST_F(ObjectsFrameTest, CamerasAreInTheRenderManagersCameraListWhileTheyLive)
{
    CFunctorArray& cameraList = m_pEngine->GetRenderManager()->GetLayoutChangedEvent();
    const int iBefore = cameraList.GetCount();
    auto pFirst = std::make_unique<CAspectCamera>();
    CAspectCamera second;
    EXPECT_EQ(cameraList.GetCount(), iBefore + 2);

    cameraList.Fire();
    EXPECT_EQ(pFirst->m_iUpdates, 1);
    EXPECT_EQ(second.m_iUpdates, 1);

    pFirst.reset();
    EXPECT_EQ(cameraList.GetCount(), iBefore + 1);
    cameraList.Fire();
    EXPECT_EQ(second.m_iUpdates, 2);
}

TEST_F(ObjectsFrameTest, CameraOutlivingTheEngineLeavesNothingBehind)
{
    {
        CAspectCamera camera;
        DestroyOrvexEngine();
        m_pEngine = nullptr;
    }
    // Built without an engine: there is no camera list to join.
    CCamera camera;
    EXPECT_FLOAT_EQ(camera.GetFieldOfView().x, 1.0471976f);
}
