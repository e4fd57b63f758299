// A whole engine frame with engine-layer objects: the camera of a viewport reaches its
// renderer node, and active entities are synced before the node is drawn.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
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
        m_pEngine = CreateEngine();
        GetOrvexFrameFlags().m_bRenderingAllowed = true;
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
