// The engine layer's plug-in: started by the application as the program starts it, it makes
// the frame draw the engine layer's entities, cameras and camera manager.
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/OrvexEngine/Objects/ObjectsTestSupport.h"
#include "Tests/Support/ConfigXml.h"

#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/OrvexCameraManager.h"
#include "Platform/Vision/VisPlugin.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ObjectsTest;

namespace
{
// The plug-in is driven directly here, without an application or a fixture, so the test itself has
// to put back the global state it changes.
TEST(OrvexEnginePlugin, InitialisingRegistersTheObjectsWithTheFrameAndDeInitialisingTakesThemAway)
{
    OrvexEnginePlugin_cl* pPlugin = GetOrvexEnginePlugin();
    ASSERT_NE(pPlugin, nullptr);
    EXPECT_STREQ(pPlugin->GetPluginName(), "OrvexEnginePlugin");
    EXPECT_EQ(CVisionApplication_XPW::GetObjectsFrame(), nullptr);
    // The flag is cleared before initialising, in the same order as the editor objects' fixture
    // does it, and set again at the end for the tests that follow in this process.
    GetOrvexFrameFlags().m_bStandAlone = false;
    pPlugin->InitEnginePlugin();
    EXPECT_TRUE(CObjectsFrameImpl::IsRegistered());
    EXPECT_TRUE(Vision::Plugins.IsLoaded("OrvexEnginePlugin"));
    pPlugin->DeInitEnginePlugin();
    EXPECT_EQ(CVisionApplication_XPW::GetObjectsFrame(), nullptr);
    GetOrvexFrameFlags().m_bStandAlone = true;
}

// The application started as the program starts it: the entry registers the plug-in first.
class COrvexEnginePluginRunTest : public CEngineFixture
{
protected:
    // The order matters: the configuration file must exist before it is read, and the plug-in must
    // be registered before StartUp, which loads it. Rendering is allowed last, once the
    // application is running.
    void SetUp() override
    {
        CEngineFixture::SetUp();
        TestSupport::WriteConfigXml(m_Folder.Path());
        m_pConfig = std::make_unique<CConfigData>(m_Folder.Path().string());
        RegisterOrvexEnginePlugin();
        m_pApplication = std::make_unique<COrvexApplicationImpl>();
        m_pApplication->SetConfigData(m_pConfig.get());
        m_pApplication->StartUp();
        GetOrvexFrameFlags().m_bRenderingAllowed = true;
    }

    void TearDown() override
    {
        // The application is shut down while its configuration still exists, since it was given
        // only a plain pointer to it. The registered plug-in is static and outlives the
        // application, so it is cleared for the next test.
        m_pApplication->Shutdown();
        m_pApplication.reset();
        COrvexApplicationImpl::SetEngineLayerPlugin(nullptr);
        CEngineFixture::TearDown();
    }

    TestSupport::CTemporaryFolder m_Folder{"plugin-test"};
    std::unique_ptr<CConfigData> m_pConfig;
    std::unique_ptr<COrvexApplicationImpl> m_pApplication;
};

TEST_F(COrvexEnginePluginRunTest, FramesDrawTheViewportsCameraManagerAndTheEntities)
{
    EXPECT_TRUE(Vision::Plugins.IsLoaded("OrvexEnginePlugin"));
    ASSERT_TRUE(CObjectsFrameImpl::IsRegistered());

    // A camera on a plane, shown in the player's viewport through the camera manager.
    CEntity3D plane;
    // The camera is a child of the plane, which is not turned, so the heights add up: 500 + 2
    // gives the 502 expected in the recorded frame.
    plane.SetPosition(OrvexVector3f(100.0f, 0.0f, 500.0f));
    CCamera cockpit;
    plane.AddChild(&cockpit);
    cockpit.SetPosition(OrvexVector3f(0.0f, 0.0f, 2.0f));
    COrvexCameraManager cameras;
    cameras.AddCamera(&cockpit, "Cockpit");
    cameras.SwitchToCamera(&cockpit, 0.0f, false);
    cameras.Update(0.016f);
    CShownEntity target(true);
    target.SetPosition(OrvexVector3f(150.0f, 20.0f, 480.0f));

    // The context's name is the key by which the drawn entity is looked up in the frame record
    // below.
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    Vision::Renderer.SetRendererNode(0, spNode);
    CRenderManager* pRenderManager = GetOrvexEngine()->GetRenderManager();
    // Screen viewport 1 supplies the camera for renderer node 0; the two indices are one apart.
    pRenderManager->GetScreenViewport(1)->m_pCamera = &cameras;
    EXPECT_TRUE(m_pApplication->MainLoopIteration());
    // The camera manager is a local object, so the viewport must let go of it before the test
    // ends. This happens ahead of the assertions, which can leave early.
    pRenderManager->GetScreenViewport(1)->m_pCamera = nullptr;
    Vision::Renderer.SetRendererNode(0, nullptr);

    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    ASSERT_EQ(frame.m_Nodes.size(), 1u);
    EXPECT_EQ(frame.m_Nodes[0].m_Camera.m_vPosition, VisVector_cl(100.0f, 0.0f, 502.0f));
    const VisRecordedEntity_t* pDrawn = frame.FindEntity("Player", target.m_pEngineEntity);
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_EQ(pDrawn->m_vPosition, VisVector_cl(150.0f, 20.0f, 480.0f));
}
} // namespace
