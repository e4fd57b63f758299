#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisTimer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionSettings.h"

#include <vector>

namespace
{
class CRecordingPhysics : public IVisPhysicsModule_cl
{
public:
    explicit CRecordingPhysics(bool bAsynchronous) : m_bAsynchronous(bAsynchronous) {}
    // Lives on the test's stack: the application's last release must not delete it.
    void DeleteThis() override {}
    bool GetUseAsynchronousPhysics() override { return m_bAsynchronous; }
    void OnRunPhysics(float fTimeDelta) override { m_Steps.push_back(fTimeDelta); }
    void FetchPhysicsResults() override { ++m_iFetches; }

    bool m_bAsynchronous;
    std::vector<float> m_Steps;
    int m_iFetches = 0;
};

class CCountingHandler : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl*) override { ++m_iCalls; }
    int m_iCalls = 0;
};

// An application whose destruction can be seen.
class CTestApp : public VisionApp_cl
{
public:
    explicit CTestApp(bool* pDestroyed = nullptr) : VisionApp_cl("Test"), m_pDestroyed(pDestroyed) {}
    ~CTestApp() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }

private:
    bool* m_pDestroyed;
};

// An engine with a test application registered on the test clock.
class CApplicationTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VisionTestAccess::UseTestClock(10.0);
        m_pApp = new CTestApp();
        Vision::SetApplication(m_pApp);
    }

    bool InitWindowed(int iWidth = 800, int iHeight = 600)
    {
        VisAppConfig_cl config;
        config.m_videoConfig.m_iXRes = iWidth;
        config.m_videoConfig.m_iYRes = iHeight;
        return m_pApp->InitEngine(&config);
    }

    CTestApp* m_pApp = nullptr; // held by the engine's registration
};
} // namespace

TEST_F(CApplicationTest, InitEngineOpensTheWindowTheConfigurationDescribes)
{
    CCountingHandler initHandler, deInitHandler;
    Vision::Callbacks.OnEngineInit += &initHandler;
    Vision::Callbacks.OnEngineDeInit += &deInitHandler;

    VisAppConfig_cl config;
    EXPECT_EQ(config.m_videoConfig.m_iXRes, 1024);
    EXPECT_EQ(config.m_videoConfig.m_iYRes, 768);
    config.m_videoConfig.m_sWindowTitle = "Skarrow";
    config.m_videoConfig.m_iXRes = 800;
    config.m_videoConfig.m_iYRes = 600;
    config.m_videoConfig.m_bWaitVRetrace = true;
    config.m_videoConfig.m_iXPos = 560;
    config.m_videoConfig.m_iYPos = 240;
    config.m_videoConfig.m_uWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    config.m_videoConfig.m_uWindowConfigFlags |= VWINDOWCONFIG_FIXED_SIZE;
    config.m_uAppFlags = VAPP_INIT_DEFAULTS | VAPP_FREE_MOUSE_CURSOR;
    ASSERT_TRUE(m_pApp->InitEngine(&config));

    const VisionTestAccess::SWindowState window = VisionTestAccess::GetWindowState();
    EXPECT_TRUE(window.m_bOpen);
    EXPECT_EQ(window.m_sTitle, "Skarrow");
    EXPECT_EQ(window.m_iWidth, 800);
    EXPECT_EQ(window.m_iHeight, 600);
    EXPECT_EQ(window.m_iX, 560);
    EXPECT_EQ(window.m_iY, 240);
    EXPECT_FALSE(window.m_bFullScreen);
    EXPECT_TRUE(window.m_bWaitVRetrace);
    EXPECT_EQ(window.m_uWindowStyle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(window.m_uWindowConfigFlags, VWINDOWCONFIG_FIXED_SIZE);
    EXPECT_EQ(window.m_uAppFlags, 0xDAu);
    EXPECT_TRUE(Vision::IsInitialized());
    EXPECT_TRUE(Vision::Video.IsInitialized());
    EXPECT_EQ(Vision::Video.GetXRes(), 800);
    EXPECT_EQ(Vision::Video.GetYRes(), 600);
    EXPECT_EQ(initHandler.m_iCalls, 1);

    m_pApp->DeInitEngine();
    EXPECT_FALSE(VisionTestAccess::GetWindowState().m_bOpen);
    EXPECT_FALSE(Vision::IsInitialized());
    EXPECT_EQ(Vision::Video.GetXRes(), 0);
    EXPECT_EQ(deInitHandler.m_iCalls, 1);
    m_pApp->DeInitEngine();
    EXPECT_EQ(deInitHandler.m_iCalls, 1);

    Vision::Callbacks.OnEngineInit -= &initHandler;
    Vision::Callbacks.OnEngineDeInit -= &deInitHandler;
}

TEST_F(CApplicationTest, InitEngineRefusesASecondStartAndUnusableModes)
{
    struct SCase
    {
        int m_iWidth;
        int m_iHeight;
    };
    const SCase unusable[] = {{0, 600}, {800, 0}, {-800, 600}, {70000, 600}};
    for (const SCase& c : unusable)
    {
        SCOPED_TRACE(c.m_iWidth);
        VisionTestAccess::ClearReports();
        EXPECT_FALSE(InitWindowed(c.m_iWidth, c.m_iHeight));
        EXPECT_TRUE(VisionTestAccess::HasReportContaining("cannot be set"));
        EXPECT_FALSE(Vision::IsInitialized());
    }
    ASSERT_TRUE(InitWindowed());
    EXPECT_FALSE(InitWindowed(640, 480));
    EXPECT_EQ(VisionTestAccess::GetWindowState().m_iWidth, 800);
}

TEST_F(CApplicationTest, FullScreenCoversTheDesktopCornerAndAnUnknownAdapterFallsBack)
{
    VisAppConfig_cl config(1280, 720);
    config.m_videoConfig.m_bFullScreen = true;
    config.m_videoConfig.m_iXPos = 300;
    config.m_videoConfig.m_iAdapter = 3;
    ASSERT_TRUE(m_pApp->InitEngine(&config));
    const VisionTestAccess::SWindowState window = VisionTestAccess::GetWindowState();
    EXPECT_TRUE(window.m_bFullScreen);
    EXPECT_EQ(window.m_iX, 0);
    EXPECT_EQ(window.m_iAdapter, 0);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("no adapter 3"));
}

TEST_F(CApplicationTest, UpdateFrameRunsThePhasesInTheEnginesOrder)
{
    ASSERT_TRUE(InitWindowed());
    VisionTestAccess::ClearFramePhases();
    m_pApp->UpdateFrame();
    EXPECT_EQ(VisionTestAccess::GetFramePhases(),
              (std::vector<VisFramePhase_e>{
                  VIS_PHASE_FRAME_COUNTER, VIS_PHASE_UPDATE_SCENE_CALLBACK, VIS_PHASE_SCENE_TICK,
                  VIS_PHASE_MESSAGE_QUEUE, VIS_PHASE_FREE_REMOVED_ENTITIES, VIS_PHASE_PRE_THINK,
                  VIS_PHASE_MESSAGE_QUEUE, VIS_PHASE_PHYSICS, VIS_PHASE_FETCH_PHYSICS_RESULTS, VIS_PHASE_THINK,
                  VIS_PHASE_LIGHT_SOURCES, VIS_PHASE_UPDATE_LOOP, VIS_PHASE_RESET_UPDATED_ENTITIES,
                  VIS_PHASE_NODE_TRANSITIONS, VIS_PHASE_PRE_RENDER_STATUS, VIS_PHASE_PRE_RENDER_CALLBACK,
                  VIS_PHASE_PROFILING}));
    EXPECT_EQ(Vision::Game.GetFrameCounter(), 1u);
}

TEST_F(CApplicationTest, PhysicsStepsWithTheFramesTimeBeforeOrAfterTheUpdateLoop)
{
    ASSERT_TRUE(InitWindowed());
    for (bool bAsynchronous : {false, true})
    {
        SCOPED_TRACE(bAsynchronous);
        CRecordingPhysics physics(bAsynchronous);
        m_pApp->SetPhysicsModule(&physics);
        VisionTestAccess::ClearFramePhases();
        VisionTestAccess::AdvanceTestClock(0.02);
        m_pApp->UpdateFrame();
        ASSERT_EQ(physics.m_Steps.size(), 1u);
        EXPECT_NEAR(physics.m_Steps[0], 0.02f, 1e-6f);
        EXPECT_EQ(physics.m_iFetches, bAsynchronous ? 0 : 1);

        const std::vector<VisFramePhase_e> phases = VisionTestAccess::GetFramePhases();
        auto indexOf = [&](VisFramePhase_e ePhase) {
            for (size_t i = 0; i < phases.size(); ++i)
                if (phases[i] == ePhase)
                    return static_cast<int>(i);
            return -1;
        };
        if (bAsynchronous)
            EXPECT_GT(indexOf(VIS_PHASE_PHYSICS), indexOf(VIS_PHASE_RESET_UPDATED_ENTITIES));
        else
            EXPECT_LT(indexOf(VIS_PHASE_PHYSICS), indexOf(VIS_PHASE_THINK));
        m_pApp->SetPhysicsModule(nullptr);
    }
}

TEST_F(CApplicationTest, PerFrameUpdateCallbackRunsOncePerFrame)
{
    ASSERT_TRUE(InitWindowed());
    CCountingHandler entity;
    Vision::Callbacks.OnUpdateSceneBegin += &entity;
    m_pApp->RunFrame();
    m_pApp->RunFrame();
    Vision::Callbacks.OnUpdateSceneBegin -= &entity;
    m_pApp->RunFrame();
    EXPECT_EQ(entity.m_iCalls, 2);
}

TEST_F(CApplicationTest, RunFramePresentsWhenAskedAndTellsWhetherToGoOn)
{
    ASSERT_TRUE(InitWindowed());
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_EQ(Vision::Video.GetPresentCount(), 1u);
    m_pApp->m_bUpdateScreen = false;
    EXPECT_TRUE(m_pApp->RunFrame());
    EXPECT_EQ(Vision::Video.GetPresentCount(), 1u);
    m_pApp->Quit();
    EXPECT_FALSE(m_pApp->RunFrame());
    EXPECT_TRUE(m_pApp->WantsToQuit());
}

TEST_F(CApplicationTest, TheApplicationIsHeldByCountedReference)
{
    bool bDestroyed = false;
    CTestApp* pApp = new CTestApp(&bDestroyed);
    VSmartPtr<VisionApp_cl> spHeld = pApp;
    Vision::SetApplication(pApp);
    EXPECT_EQ(Vision::GetApplication(), pApp);
    EXPECT_EQ(pApp->GetRefCount(), 2);
    spHeld = nullptr;
    EXPECT_FALSE(bDestroyed);
    Vision::SetApplication(nullptr);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(Vision::GetApplication(), nullptr);
}

TEST_F(CApplicationTest, TheApplicationHoldsItsPhysicsModuleUntilReplacedOrGone)
{
    VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
    m_pApp->SetPhysicsModule(spModule);
    EXPECT_EQ(spModule->GetRefCount(), 2);
    m_pApp->SetPhysicsModule(nullptr);
    EXPECT_EQ(spModule->GetRefCount(), 1);

    m_pApp->SetPhysicsModule(spModule);
    spModule = nullptr;
    ASSERT_NE(vPhysXModule::GetInstance(), nullptr) << "the application's reference keeps it";
    EXPECT_EQ(m_pApp->GetPhysicsModule(), vPhysXModule::GetInstance());
    Vision::SetApplication(nullptr);
    EXPECT_EQ(vPhysXModule::GetInstance(), nullptr) << "the application let go of it as it went";
}
