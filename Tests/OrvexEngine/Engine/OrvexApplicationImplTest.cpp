/*
 * Checks the application's whole life, from the window settings built out of a Config.xml to the
 * end of the process, using the window state, frame records and exit codes that the headless
 * platform keeps. Most tests start the application through CApplicationTest, which writes a
 * configuration, binds the hooks and calls StartUp; they then step single frames with
 * MainLoopIteration and compare counters taken before and after. The engine, the frame flags and
 * the objects frame are global, so they are reset around these tests. Run itself ends the process
 * and is therefore exercised in child processes, judged by exit code and stderr text.
 */
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/FrameRecordPrinting.h"
#include "Tests/Support/RecordingCurtain.h"

#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/EngineSecondaryThread.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisConsole.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisPlugin.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisWindow.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/ProcessTestAccess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace
{
// A Config.xml of its own in a fresh folder, read into a CConfigData.
class CTestConfig
{
public:
    CTestConfig(int iWidth, int iHeight, bool bWindowed, int iControllerType1 = 0, int iControllerType2 = 2)
    {
        TestSupport::SConfigXml xml;
        xml.m_iWidth = iWidth;
        xml.m_iHeight = iHeight;
        xml.m_bWindowed = bWindowed;
        xml.m_iControllerType1 = iControllerType1;
        xml.m_iControllerType2 = iControllerType2;
        TestSupport::WriteConfigXml(m_Folder, xml);
        // Built only once the file is written, because the constructor is what reads the
        // Config.xml in that folder.
        m_pConfig = std::make_unique<CConfigData>(m_Folder.String());
    }

    const CConfigData& Get() const { return *m_pConfig; }
    const fs::path& GetFolder() const { return m_Folder.Path(); }

private:
    // Declared before m_pConfig, so the configuration is destroyed first and its folder last.
    TestSupport::CTemporaryFolder m_Folder{"app-test"};
    std::unique_ptr<CConfigData> m_pConfig;
};

struct SWindowCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    bool m_bWindowed;
    int m_iControllerType2;
    // Expected window position, centred on the 1920 x 1080 desktop with each half rounded down on
    // its own: for 801 x 601 that is 1920/2 - 801/2 = 960 - 400 = 560 and 540 - 300 = 240. Halving
    // the difference instead would give 559 and 239, which is what the odd-sized row tells apart.
    // Full screen expects 0, 0.
    int m_iX;
    int m_iY;
    // The expected values differ only in bit 0x10. It is set in the windowed rows whose second
    // controller type is 2, and clear with type 1 (0xCA) as well as in full screen, even though
    // that row also has type 2.
    uint32_t m_uAppFlags;
};

class CAppConfigTest : public ::testing::TestWithParam<SWindowCase>
{
protected:
    void SetUp() override
    {
        UseTestWorkingFolder();
        VisionTestAccess::ResetEngine();
    }
};

TEST_P(CAppConfigTest, WindowFollowsTheDisplaySettings)
{
    const SWindowCase& testCase = GetParam();
    CTestConfig config(testCase.m_iWidth, testCase.m_iHeight, testCase.m_bWindowed, 0, testCase.m_iControllerType2);
    VisAppConfig_cl appConfig;
    // BuildAppConfig only fills the structure, so these cases need neither an application object
    // nor an open window.
    COrvexApplicationImpl::BuildAppConfig(config.Get(), appConfig);

    const VVideoConfig& video = appConfig.m_videoConfig;
    EXPECT_EQ(video.m_sWindowTitle, "Skarrow");
    EXPECT_EQ(video.m_iXRes, testCase.m_iWidth);
    EXPECT_EQ(video.m_iYRes, testCase.m_iHeight);
    EXPECT_EQ(video.m_bFullScreen, !testCase.m_bWindowed);
    EXPECT_EQ(video.m_iXPos, testCase.m_iX);
    EXPECT_EQ(video.m_iYPos, testCase.m_iY);
    EXPECT_EQ(appConfig.m_uAppFlags, testCase.m_uAppFlags);
    // The style is compared as a whole, while the config flags are tested for the fixed-size bit
    // alone, so other bits there may change without failing the test.
    if (testCase.m_bWindowed)
    {
        EXPECT_EQ(video.m_uWindowStyle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        EXPECT_NE(video.m_uWindowConfigFlags & VWINDOWCONFIG_FIXED_SIZE, 0u);
    }
    else
    {
        EXPECT_EQ(video.m_uWindowConfigFlags & VWINDOWCONFIG_FIXED_SIZE, 0u);
    }
}

// The desktop of the headless adapter is 1920 x 1080.
INSTANTIATE_TEST_SUITE_P(
    Windows, CAppConfigTest,
    ::testing::Values(SWindowCase{"Windowed800x600", 800, 600, true, 2, 560, 240, 0xDA},
                      SWindowCase{"WindowedOddSize", 801, 601, true, 2, 560, 240, 0xDA},
                      SWindowCase{"Windowed1024x768", 1024, 768, true, 2, 448, 156, 0xDA},
                      SWindowCase{"WindowedMouseSteering", 800, 600, true, 1, 560, 240, 0xCA},
                      SWindowCase{"FullScreen", 1920, 1080, false, 2, 0, 0, 0xCA}),
    [](const ::testing::TestParamInfo<SWindowCase>& info) { return std::string(info.param.m_szName); });

// Binds the four hooks and keeps what they saw.
struct SHookRecorder
{
    void OnInit()
    {
        m_vCalls.push_back("OnInit");
        m_bEngineAtInit = GetOrvexEngine() != nullptr;
        m_bWindowAtInit = Vision::Video.IsInitialized();
    }
    void OnStarted()
    {
        m_vCalls.push_back("OnStarted");
        m_bEngineAtStart = GetOrvexEngine() != nullptr;
        COrvexApplicationImpl* pApplication = COrvexApplicationImpl::GetInstance();
        // Asks inside the hook, because the thread has to be looping already when the after-start
        // functor is called. The pointers are tested first, so a missing application or thread
        // records false instead of crashing.
        m_bThreadAtStart = pApplication && pApplication->GetSecondaryThread() &&
                           pApplication->GetSecondaryThread()->IsLoopRunning();
    }
    void OnDeInit()
    {
        m_vCalls.push_back("OnDeInit");
        m_bEngineAtDeInit = GetOrvexEngine() != nullptr;
        COrvexApplicationImpl* pApplication = COrvexApplicationImpl::GetInstance();
        // Wants the application still reachable but its thread pointer already null. A thread that
        // was stopped and yet still held would record false.
        m_bThreadGoneAtDeInit = pApplication && !pApplication->GetSecondaryThread();
    }
    void OnFrame() { ++m_iFrames; }

    // Has to run before StartUp, which calls the first two hooks itself. The functors keep the
    // address of this recorder, so it must outlive the application's last call.
    void Bind(COrvexApplicationImpl& application)
    {
        application.GetBeforeStartFunctor().Bind(this, &SHookRecorder::OnInit);
        application.GetAfterStartFunctor().Bind(this, &SHookRecorder::OnStarted);
        application.GetShutdownFunctor().Bind(this, &SHookRecorder::OnDeInit);
        application.GetFrameFunctor().Bind(this, &SHookRecorder::OnFrame);
    }

    std::vector<std::string> m_vCalls;
    // The flags start at the value the tests reject, so a hook that is not called cannot pass by
    // default: true for the two that must become false, false for the others.
    bool m_bEngineAtInit = true;
    bool m_bWindowAtInit = true;
    bool m_bEngineAtStart = false;
    bool m_bThreadAtStart = false;
    bool m_bEngineAtDeInit = false;
    bool m_bThreadGoneAtDeInit = false;
    int m_iFrames = 0;
};

class CApplicationTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        // The objects frame is static and would outlast a test, so it is cleared here and again in
        // TearDown. A test that wants 3D objects sets its own after StartApplication.
        CVisionApplication_XPW::SetObjectsFrame(nullptr);
    }

    void TearDown() override
    {
        // The order matters: the application shuts down while its configuration and hooks still
        // exist, then it is deleted, then the configuration it points to, and last the base class
        // destroys what is left of the engine. The pointer is null in tests that build an
        // application of their own.
        if (m_pApplication)
        {
            // Keeps Shutdown to one call per application: a test that has already used ShutDown()
            // leaves only the deletion to do here.
            if (!m_bShutDown)
                m_pApplication->Shutdown();
            m_pApplication.reset();
        }
        m_pConfig.reset();
        CVisionApplication_XPW::SetObjectsFrame(nullptr);
        CEngineFixture::TearDown();
    }

    // Hooks and configuration go in before StartUp, which uses both. The engine pointer can be
    // fetched only afterwards, since no engine exists before, and it dangles once Shutdown has
    // run. The configuration is handed over by address, so m_pConfig has to stay alive as long as
    // the application.
    COrvexApplicationImpl& StartApplication(bool bWindowed = true)
    {
        m_pConfig = std::make_unique<CTestConfig>(800, 600, bWindowed);
        m_pApplication = std::make_unique<COrvexApplicationImpl>();
        m_Hooks.Bind(*m_pApplication);
        m_pApplication->SetConfigData(&m_pConfig->Get());
        m_pApplication->StartUp();
        m_pEngine = static_cast<COrvexEngineImpl*>(GetOrvexEngine());
        return *m_pApplication;
    }

    // Tests shut down through this helper rather than on the application directly, so that
    // TearDown knows not to repeat it.
    void ShutDown()
    {
        m_pApplication->Shutdown();
        m_bShutDown = true;
    }

    std::unique_ptr<CTestConfig> m_pConfig;
    std::unique_ptr<COrvexApplicationImpl> m_pApplication;
    SHookRecorder m_Hooks;
    COrvexEngineImpl* m_pEngine = nullptr;
    bool m_bShutDown = false;
};

TEST_F(CApplicationTest, StartUpBringsTheEngineUpAroundTheHooks)
{
    COrvexApplicationImpl& application = StartApplication();
    EXPECT_EQ(m_Hooks.m_vCalls, (std::vector<std::string>{"OnInit", "OnStarted"}));
    // At the first hook neither engine nor window exists yet; at the second the engine is up and
    // the secondary thread is looping.
    EXPECT_FALSE(m_Hooks.m_bEngineAtInit);
    EXPECT_FALSE(m_Hooks.m_bWindowAtInit);
    EXPECT_TRUE(m_Hooks.m_bEngineAtStart);
    EXPECT_TRUE(m_Hooks.m_bThreadAtStart);

    const VisionTestAccess::SWindowState window = VisionTestAccess::GetWindowState();
    EXPECT_TRUE(window.m_bOpen);
    EXPECT_EQ(window.m_sTitle, "Skarrow");
    EXPECT_EQ(window.m_iX, 560);
    EXPECT_EQ(window.m_iY, 240);
    EXPECT_EQ(Vision::GetApplication(), application.GetVisionApplication());
    for (const char* szPlugin : {"VisionEnginePlugin", "vPhysX", "Speedtree5EnginePlugin"})
        EXPECT_TRUE(Vision::Plugins.IsLoaded(szPlugin)) << szPlugin;
    // SetUp left this flag true through ResetFrameFlags, so false here proves that starting the
    // application cleared it.
    EXPECT_FALSE(GetOrvexFrameFlags().m_bStandAlone.load());
    EXPECT_FALSE(Vision::GetConsoleManager()->IsEnabled());
    EXPECT_FALSE(Vision::Error.GetReportStatus());
    ASSERT_EQ(Vision::GetSceneManager()->GetNumVisibilityZones(), 1);
    EXPECT_EQ(Vision::GetSceneManager()->GetVisibilityZone(0)->GetBoundingBox().m_vMax, VisVector_cl(1, 1, 1));
    EXPECT_EQ(VThreadManager::GetManager().GetThreadCount(), VThreadManager::GetNumberOfProcessors());
    EXPECT_FALSE(application.IsQuitRequested());
}

struct SFailingPluginCase
{
    const char* m_szPlugin;
    const char* m_szFatalText;
};

// Combines the application fixture with a parameter, so the plugin cases get the same engine reset
// and teardown as the other tests.
class CApplicationPluginTest : public CApplicationTest, public ::testing::WithParamInterface<SFailingPluginCase>
{
};

TEST_P(CApplicationPluginTest, APluginThatDoesNotLoadIsFatal)
{
    VisionTestAccess::SetPluginLoadFails(GetParam().m_szPlugin, true);
    // Throwing from the hook leaves StartUp at the point of the fatal error and carries its text
    // to the catch block below. Without it, StartUp would have no way to hand the message to the
    // test.
    VisionTestAccess::SetFatalErrorHook([](const std::string& sText) { throw std::runtime_error(sText); });
    m_pConfig = std::make_unique<CTestConfig>(800, 600, true);
    // A local object instead of m_pApplication, so TearDown does not call Shutdown on an
    // application whose start was broken off.
    COrvexApplicationImpl application;
    application.SetConfigData(&m_pConfig->Get());
    try
    {
        application.StartUp();
        FAIL() << "no fatal error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(GetParam().m_szFatalText), std::string::npos) << error.what();
    }
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    VisionTestAccess::SetFatalErrorHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plugins, CApplicationPluginTest,
                         ::testing::Values(SFailingPluginCase{"VisionEnginePlugin", "Could not load VisionEnginePlugin.vPlugin(D)"},
                                           SFailingPluginCase{"vPhysX", "Could not load vPhysX.vPlugin(D)"},
                                           SFailingPluginCase{"Speedtree5EnginePlugin",
                                                              "Could not load Speedtree5EnginePlugin.vPlugin(D)"}),
                         [](const ::testing::TestParamInfo<SFailingPluginCase>& info) { return std::string(info.param.m_szPlugin); });

TEST_F(CApplicationTest, FramesAreBlackUntilTheFirstSceneChangeButOnFrameRuns)
{
    COrvexApplicationImpl& application = StartApplication();
    // Compared as a difference, so presents made during StartUp do not count.
    const unsigned int uPresents = Vision::Video.GetPresentCount();
    VisionTestAccess::ClearFrameRecord();
    EXPECT_TRUE(application.MainLoopIteration());
    EXPECT_EQ(m_Hooks.m_iFrames, 1);
    EXPECT_EQ(Vision::Video.GetPresentCount(), uPresents + 1);
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    // No rendering call appears because ResetFrameFlags left m_bRenderingAllowed false. The tests
    // further down that expect 3D contexts or the paused image set that flag first. OnFrame has
    // run all the same.
    EXPECT_EQ(frame.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{VIS_CALL_FINISH_SCENE, VIS_CALL_CLEAR, VIS_CALL_PRESENT}));
    ASSERT_EQ(frame.m_Clears.size(), 1u);
    EXPECT_EQ(frame.m_Clears[0].m_uColour, 0x000000u);
    EXPECT_EQ(frame.m_Clears[0].m_fAlpha, 0.0f);
    EXPECT_EQ(frame.m_Clears[0].m_fDepth, 1.0f);
}

// Asks the application to quit from inside the engine's frame update.
struct SQuitInFrame
{
    void OnTick(float)
    {
        // Only the first tick asks to quit; later ones would merely raise the counter.
        if (++m_iTicks == 1)
            COrvexApplicationImpl::GetInstance()->RequestQuit();
    }
    int m_iTicks = 0;
};

TEST_F(CApplicationTest, RequestQuitDuringAFrameLetsTheFrameFinish)
{
    COrvexApplicationImpl& application = StartApplication();
    SQuitInFrame quitter;
    m_pEngine->GetFunctionCaller()->Add(&quitter, &SQuitInFrame::OnTick, 0);
    const unsigned int uEngineFrames = Vision::Game.GetFrameCounter();

    // The iteration in which the quit is requested still answers true and completes its frame,
    // hook included.
    EXPECT_TRUE(application.MainLoopIteration());
    EXPECT_EQ(m_Hooks.m_iFrames, 1);
    EXPECT_EQ(Vision::Game.GetFrameCounter(), uEngineFrames + 1);

    // Created after the first iteration, so the update list can hold steps of the second one only.
    // That iteration must answer false before it updates anything: no step, no hook call, no new
    // engine frame.
    CStepRecorder steps;
    EXPECT_FALSE(application.MainLoopIteration());
    EXPECT_TRUE(steps.Get(COrvexEngineImpl::STEP_UPDATE).empty());
    EXPECT_EQ(m_Hooks.m_iFrames, 1);
    EXPECT_EQ(Vision::Game.GetFrameCounter(), uEngineFrames + 1);
    // The quitter is a local object, while the engine lives on until TearDown, so its entry has to
    // go before the test returns.
    m_pEngine->GetFunctionCaller()->Remove(&quitter);
}

TEST_F(CApplicationTest, MinimisedWindowRunsOnlyIdleFramesAndSilencesTheGame)
{
    COrvexApplicationImpl& application = StartApplication();
    CSoundManager* pSound = m_pEngine->GetSoundManager();
    ASSERT_TRUE(application.MainLoopIteration());

    // The size message arrives with the next frame's present.
    ASSERT_TRUE(VisionTestAccess::MinimizeWindow());
    ASSERT_TRUE(application.MainLoopIteration());
    EXPECT_TRUE(application.IsMinimized());
    EXPECT_EQ(pSound->GetMasterVolume(), 0.0f);

    // Baselines are taken once the window is known to be minimised, so the next iteration is the
    // first purely idle one.
    const int iFrames = m_Hooks.m_iFrames;
    const unsigned int uEngineFrames = Vision::Game.GetFrameCounter();
    CStepRecorder steps;
    // Measures real time, not the engine's test clock, since the idle iteration really sleeps.
    // Only a lower limit is checked, because a sleep may last longer than asked.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(application.MainLoopIteration());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(COrvexApplicationImpl::MINIMIZED_SLEEP_MS));
    EXPECT_TRUE(steps.Get(COrvexEngineImpl::STEP_UPDATE).empty());
    EXPECT_EQ(Vision::Game.GetFrameCounter(), uEngineFrames);
    EXPECT_EQ(m_Hooks.m_iFrames, iFrames);

    // Restored: the minimised iteration pumps the message, the next one runs a frame.
    ASSERT_TRUE(VisionTestAccess::RestoreWindow());
    // This iteration restores the volume but runs no frame: the hook count, compared after the
    // following iteration, has grown by one and not by two.
    EXPECT_TRUE(application.MainLoopIteration());
    EXPECT_FALSE(application.IsMinimized());
    EXPECT_EQ(pSound->GetMasterVolume(), 1.0f);
    EXPECT_TRUE(application.MainLoopIteration());
    EXPECT_EQ(m_Hooks.m_iFrames, iFrames + 1);
}

TEST_F(CApplicationTest, AMinimisedIterationAnswersWhatTheLastFrameAnswered)
{
    COrvexApplicationImpl& application = StartApplication();
    // The start-up curtain covers the screen: the quit sequence is done within this frame, and
    // the next frame's update says the program ends.
    m_pEngine->RequestQuit(2); // through the shutdown curtain
    // Answers true although the quit is complete by the end of this frame, because the ending is
    // reported by the next frame's update.
    EXPECT_TRUE(application.MainLoopIteration());
    ASSERT_TRUE(m_pEngine->IsQuitDone());
    // That frame's present delivers the minimising message.
    ASSERT_TRUE(VisionTestAccess::MinimizeWindow());
    // Two things happen in this one iteration: its update reports the end, and its present
    // delivers the minimising message. The iteration after it is therefore idle and has no update
    // to ask.
    EXPECT_FALSE(application.MainLoopIteration());
    ASSERT_TRUE(application.IsMinimized());

    const int iFrames = m_Hooks.m_iFrames;
    // Has to repeat the false of the last real frame. Answering true would keep a main loop
    // running in a minimised window after the engine has finished quitting.
    EXPECT_FALSE(application.MainLoopIteration()) << "a minimised iteration does not undo the ending";
    EXPECT_EQ(m_Hooks.m_iFrames, iFrames);
}

TEST_F(CApplicationTest, SizeMessagesAreIgnoredInFullScreen)
{
    COrvexApplicationImpl& application = StartApplication(false);
    VWindowsMessage message;
    message.message = WM_SIZE;
    // For WM_SIZE, lParam packs the client width and height, so 0 announces an area of 0 x 0. The
    // message is pumped directly, without a frame, and must neither mark the window as minimised
    // nor mute the sound.
    message.lParam = 0;
    VisionTestAccess::PostWindowMessage(message);
    VGLRunMessagePump();
    EXPECT_FALSE(application.IsMinimized());
    EXPECT_EQ(m_pEngine->GetSoundManager()->GetMasterVolume(), 1.0f);
}

// The 3D objects as the frame sees them: the camera shown in viewport 1, as the camera
// implementation would describe it, and a count of the entity syncs.
class CTestObjectsFrame : public CVisionApplication_XPW::IObjectsFrameInterface
{
public:
    // Ignores the camera it is given, which lets the test pass an address that is no camera. The
    // fixed values come back in the expectations for the renderer node; the rotation is a quarter
    // turn about z, so an identity matrix left in place would be noticed.
    bool ReadCameraView(const CCamera*, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                        VisMatrix3x3_cl& mRotation) override
    {
        fFovX = 1.0f;
        fFovY = 0.5f;
        vPosition = VisVector_cl(1.0f, 2.0f, 3.0f);
        mRotation = VisMatrix3x3_cl(0, 1, 0, -1, 0, 0, 0, 0, 1);
        return true;
    }
    std::string ReadViewLabel(const CCamera*) override { return "steering far"; }
    void SyncActiveEntities() override { ++m_iEntitySyncs; }

    int m_iEntitySyncs = 0;
};

// Leaves out the context named "Skipped".
class CSkipHandler : public IVisCallbackHandler_cl
{
public:
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // The cast holds because the handler is registered on OnRenderContext alone.
        auto* pContextData = static_cast<VisRenderContextDataObject_cl*>(pData);
        if (pContextData->m_pContext->GetName() == "Skipped")
            pContextData->m_bSkipRendering = true;
    }
};

TEST_F(CApplicationTest, FrameRendersContextsByPriorityThenNodesThen2D)
{
    COrvexApplicationImpl& application = StartApplication();
    // Without this flag the iteration would give the black frame of the earlier test and none of
    // the calls checked here.
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    CTestObjectsFrame objects;
    CVisionApplication_XPW::SetObjectsFrame(&objects);

    // Added out of priority order, so the expected sequence shows that the frame sorts them. Early
    // (10) comes before the node and Late (1000000) after it. Disabled (5) and Skipped (20) would
    // also come before the node, but must not be drawn at all.
    VSmartPtr<VisRenderContext_cl> spLate = new VisRenderContext_cl("Late", 1000000.0f);
    VSmartPtr<VisRenderContext_cl> spEarly = new VisRenderContext_cl("Early", 10.0f);
    VSmartPtr<VisRenderContext_cl> spDisabled = new VisRenderContext_cl("Disabled", 5.0f);
    VSmartPtr<VisRenderContext_cl> spSkipped = new VisRenderContext_cl("Skipped", 20.0f);
    spDisabled->SetRenderingEnabled(false);
    // Marked as rendered beforehand, so the check at the end proves that the frame clears the mark
    // on a context it does not draw.
    spDisabled->SetRecentlyRendered(true);
    for (VisRenderContext_cl* pContext : {spLate.GetPtr(), spEarly.GetPtr(), spDisabled.GetPtr(), spSkipped.GetPtr()})
        Vision::Renderer.GetContexts().Add(pContext);
    VSmartPtr<IVisVisibilityCollector_cl> spCollector = new IVisVisibilityCollector_cl;
    spEarly->SetVisibilityCollector(spCollector);
    CSkipHandler skipHandler;
    Vision::Renderer.OnRenderContext.RegisterCallback(&skipHandler);

    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Node"));
    Vision::Renderer.SetRendererNode(0, spNode);
    // The frame is expected to take this collector away again: the main context must have none
    // afterwards.
    VisRenderContext_cl::GetMainRenderContext()->SetVisibilityCollector(new IVisVisibilityCollector_cl);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    int iCameraStandIn = 0;
    // The address of a local int serves as a camera that is present but must not be dereferenced.
    // That works because the view is read through CTestObjectsFrame, which ignores the pointer. It
    // is taken out again right after the frame, before the int goes away.
    pRenderManager->GetScreenViewport(1)->m_pCamera.Assign(reinterpret_cast<CCamera*>(&iCameraStandIn), nullptr);

    // The start-up curtain exists from the secondary thread's first tick; make sure of it.
    m_pEngine->GetSceneManager()->GetStartupShutdownCurtain();

    VisionTestAccess::ClearFrameRecord();
    EXPECT_TRUE(application.MainLoopIteration());
    // Deregistered before the local handler is destroyed, as the renderer outlives this test body.
    Vision::Renderer.OnRenderContext.DeregisterCallback(&skipHandler);
    pRenderManager->GetScreenViewport(1)->m_pCamera = nullptr;

    // Contexts below the late priority, the node with its own contexts, the late contexts;
    // then the 2D layers: a pass for each screen viewport of the single-player layout, last
    // first (nothing on them), and the overlay pass; then the screen masks (the start-up
    // curtain's black quad).
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    EXPECT_EQ(frame.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{
                  VIS_CALL_BEGIN_RENDERING, VIS_CALL_VISIBILITY_TESTS, VIS_CALL_RENDER_CONTEXT, VIS_CALL_RENDERER_NODE,
                  VIS_CALL_RENDER_CONTEXT, VIS_CALL_RENDER_CONTEXT, VIS_CALL_BEGIN_2D, VIS_CALL_BEGIN_OVERLAY,
                  VIS_CALL_END_OVERLAY, VIS_CALL_BEGIN_OVERLAY, VIS_CALL_END_OVERLAY, VIS_CALL_BEGIN_OVERLAY,
                  VIS_CALL_END_OVERLAY, VIS_CALL_SCREEN_MASKS, VIS_CALL_DRAW_2D, VIS_CALL_END_2D,
                  VIS_CALL_END_RENDERING, VIS_CALL_FINISH_SCENE, VIS_CALL_PRESENT}));
    // Three of the five contexts are recorded with their names. Node index -1 marks those drawn
    // outside a renderer node, 0 the one drawn by the node set above.
    ASSERT_EQ(frame.m_Contexts.size(), 3u);
    EXPECT_EQ(frame.m_Contexts[0].m_sName, "Early");
    EXPECT_EQ(frame.m_Contexts[0].m_iNode, -1);
    EXPECT_EQ(frame.m_Contexts[1].m_sName, "Node");
    EXPECT_EQ(frame.m_Contexts[1].m_iNode, 0);
    EXPECT_EQ(frame.m_Contexts[2].m_sName, "Late");
    EXPECT_EQ(frame.m_Contexts[2].m_iNode, -1);
    ASSERT_EQ(frame.m_Nodes.size(), 1u);
    const VisRecordedNode_t& node = frame.m_Nodes[0];
    EXPECT_EQ(node.m_iSlot, 1);
    // The camera's angles arrive in radians and are turned into degrees, then scaled by 0.77
    // across and 0.83 down: 1.0 gives about 44.12 degrees and 0.5 about 23.78.
    EXPECT_FLOAT_EQ(node.m_fFovX, 1.0f * 57.295776f * 0.77f);
    EXPECT_FLOAT_EQ(node.m_fFovY, 0.5f * 57.295776f * 0.83f);
    EXPECT_EQ(node.m_Camera.m_vPosition, VisVector_cl(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(node.m_Camera.m_mRotation, VisMatrix3x3_cl(0, 1, 0, -1, 0, 0, 0, 0, 1));
    EXPECT_EQ(frame.m_Contexts[1].m_Camera.m_vPosition, node.m_Camera.m_vPosition) << "the node draws from its camera";
    EXPECT_EQ(node.m_Camera.m_sLabel, "steering far") << "the viewport camera's view label";
    EXPECT_EQ(frame.m_Contexts[1].m_Camera.m_sLabel, "steering far");
    EXPECT_EQ(frame.m_Contexts[0].m_Camera.m_sLabel, "");
    // The two screen viewports and the overlay have a pass each; the overlay comes last and covers
    // the whole 800 x 600 window.
    ASSERT_EQ(frame.m_OverlayPasses.size(), 3u);
    EXPECT_EQ(frame.m_OverlayPasses[2].m_iViewportWidth, 800);
    EXPECT_EQ(frame.m_OverlayPasses[2].m_iViewportHeight, 600);
    EXPECT_FALSE(pRenderManager->GetLastOverlayResolve());
    EXPECT_FALSE(pRenderManager->GetLastOverlayShowFrozenFrame());
    ASSERT_EQ(frame.m_Draws2D.size(), 1u);
    const VisDraw2D_t& curtain = frame.m_Draws2D[0];
    EXPECT_EQ(curtain.m_eKind, VIS_DRAW2D_SCREEN_MASK);
    EXPECT_EQ(curtain.m_uColour, 0xFF000000u);
    EXPECT_EQ(curtain.m_iOverlayPass, -1) << "drawn after the overlay pass";
    // The 800 x 600 window is covered.
    EXPECT_FLOAT_EQ(curtain.m_fLeft, 0.0f);
    EXPECT_FLOAT_EQ(curtain.m_fTop, 0.0f);
    EXPECT_FLOAT_EQ(curtain.m_fRight, 800.0f);
    EXPECT_FLOAT_EQ(curtain.m_fBottom, 600.0f);

    // The node object itself must keep the view, not just the record of the frame, so the same
    // numbers are read back from it and its camera.
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    spNode->GetFieldOfView(fFovX, fFovY);
    EXPECT_FLOAT_EQ(fFovX, 1.0f * 57.295776f * 0.77f);
    EXPECT_FLOAT_EQ(fFovY, 0.5f * 57.295776f * 0.83f);
    EXPECT_EQ(spNode->GetCamera()->GetPosition(), VisVector_cl(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spNode->GetCamera()->GetRotationMatrix(), VisMatrix3x3_cl(0, 1, 0, -1, 0, 0, 0, 0, 1));
    EXPECT_EQ(objects.m_iEntitySyncs, 1);

    EXPECT_FALSE(spDisabled->WasRecentlyRendered());
    EXPECT_EQ(spSkipped->GetRenderCount(), 0);
    EXPECT_EQ(spCollector->GetFramesEndedCount(), 2); // once after each priority band
    EXPECT_EQ(VisRenderContext_cl::GetMainRenderContext()->GetVisibilityCollector(), nullptr);
    EXPECT_EQ(pRenderManager->GetCurrentScreenIndex(), -1) << "no view is current between frames";
    EXPECT_EQ(Vision::Renderer.GetCurrentRendererNode(), nullptr);
    EXPECT_EQ(pRenderManager->GetOverlayRenderCount(), 1);
    EXPECT_FALSE(pRenderManager->GetLastOverlayResolve());
    EXPECT_FALSE(pRenderManager->GetLastOverlayShowFrozenFrame());
    EXPECT_FALSE(GetOrvexFrameFlags().m_bFrameInProgress.load());
    EXPECT_EQ(m_Hooks.m_iFrames, 1);
}

TEST_F(CApplicationTest, FrameWithoutRendererNodesClearsTheScreen)
{
    COrvexApplicationImpl& application = StartApplication();
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    // Set in advance so that the check at the end shows the frame has cleared it.
    GetOrvexFrameFlags().m_bPausedFrameDrawn = true;
    EXPECT_TRUE(application.MainLoopIteration());
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    // With rendering allowed but no node to fill the picture, a single black clear takes the place
    // of the 3D contexts.
    ASSERT_EQ(frame.m_Clears.size(), 1u);
    EXPECT_EQ(frame.m_Clears[0].m_uColour, 0x000000u);
    EXPECT_TRUE(frame.m_Contexts.empty());
    EXPECT_FALSE(GetOrvexFrameFlags().m_bPausedFrameDrawn.load());
}

TEST_F(CApplicationTest, FrameWithRenderingOffShowsThePausedImageInstead)
{
    COrvexApplicationImpl& application = StartApplication();
    GetOrvexFrameFlags().m_bRenderingAllowed = true;
    // A curtain asked for covers the screen: the scene manager switches rendering off.
    CRecordingCurtain* pCurtain = new CRecordingCurtain("curtain", nullptr);
    m_pEngine->GetSceneManager()->SetCurtain(pCurtain);
    m_pEngine->GetSceneManager()->ShowCurtain(true);
    pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    CRenderManager* pRenderManager = m_pEngine->GetRenderManager();
    EXPECT_TRUE(application.MainLoopIteration());
    // Moves the test clock on by 20 ms, since it does not follow real time, and gives the second
    // iteration a later time. The checks below read the record of that second frame.
    VisionTestAccess::AdvanceTestClock(0.02);
    EXPECT_TRUE(application.MainLoopIteration());
    const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
    EXPECT_FALSE(frame.HasCall(VIS_CALL_BEGIN_RENDERING));
    EXPECT_TRUE(frame.HasCall(VIS_CALL_SCREEN_MASKS));
    // One pass instead of the three of a rendered frame, and it is told to show the frozen image.
    EXPECT_EQ(frame.m_OverlayPasses.size(), 1u);
    EXPECT_EQ(pRenderManager->GetOverlayRenderCount(), 1);
    EXPECT_TRUE(pRenderManager->GetLastOverlayShowFrozenFrame());
    EXPECT_EQ(m_Hooks.m_iFrames, 2);
}

TEST_F(CApplicationTest, ShutdownStopsTheThreadThenCallsOnDeInitThenTearsDown)
{
    StartApplication();
    ShutDown();
    EXPECT_EQ(m_Hooks.m_vCalls.back(), "OnDeInit");
    // Both values were recorded inside the shutdown hook: the engine was still usable there, while
    // the secondary thread had already gone.
    EXPECT_TRUE(m_Hooks.m_bEngineAtDeInit);
    EXPECT_TRUE(m_Hooks.m_bThreadGoneAtDeInit);
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(Vision::GetApplication(), nullptr);
    EXPECT_EQ(Vision::Plugins.GetLoadedPluginCount(), 0);
    EXPECT_FALSE(Vision::Video.IsInitialized());
    // The fixture's interceptor catches the process end, so the test goes on and can see that
    // there was exactly one, with code 0.
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{0});
}

// Run ends the process: these run it in a child process.
class CApplicationRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In this style the child starts the test program afresh and runs the test from its
        // beginning, instead of forking a process that may already have threads. SetUp therefore
        // runs in the child too and gives it a configuration folder of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        UseTestWorkingFolder();
        m_pConfig = std::make_unique<CTestConfig>(800, 600, true);
    }

    // In the child: a fresh engine, a frame limit, the quit code written out as the process ends.
    void RunChild(int iMaxFrames, void (*pfnOnFrame)())
    {
        VisionTestAccess::ResetEngine();
        VisionSettings settings;
        // The quit tests pass 0 here and end the run from the frame hook instead.
        settings.m_iMaxFrames = iMaxFrames;
        VisionSettings::Set(settings);
        // No interceptor, so the end of the process is real and the parent receives its exit code.
        SetProcessEndInterceptor(nullptr);
        // The child ends without destructors: take its configuration folder away as it ends.
        AddProcessEndHook([folder = m_pConfig->GetFolder()] {
            // The overload with an error code reports a failed removal instead of throwing while
            // the process is ending.
            std::error_code error;
            fs::remove_all(folder, error);
        });
        // Writes the engine's state to stderr, where EXPECT_EXIT looks for its text. The quit code
        // shows up only there, since the process exits with 0 in all three tests; -1 would mean
        // the engine was already gone.
        AddProcessEndHook([] {
            COrvexEngineImpl* pEngine = static_cast<COrvexEngineImpl*>(GetOrvexEngine());
            std::fprintf(stderr, "ended: quit code %d, quit done %d\n", pEngine ? pEngine->GetQuitCode() : -1,
                         pEngine ? static_cast<int>(pEngine->IsQuitDone()) : -1);
        });
        // A local class cannot use the automatic variables of the function around it, so the
        // callback reaches SFrameHook through a static. Tests can pass a lambda as the callback as
        // long as it captures nothing.
        static void (*s_pfnOnFrame)() = nullptr;
        s_pfnOnFrame = pfnOnFrame;
        struct SFrameHook
        {
            void OnFrame()
            {
                if (s_pfnOnFrame)
                    s_pfnOnFrame();
            }
        } hook;
        COrvexApplicationImpl application;
        application.SetConfigData(&m_pConfig->Get());
        application.GetFrameFunctor().Bind(&hook, &SFrameHook::OnFrame);
        application.Run();
        // Reached only if Run comes back. Exit code 7 then fails the parent's check for 0, and the
        // text tells why.
        std::fprintf(stderr, "Run returned\n");
        std::_Exit(7);
    }

    std::unique_ptr<CTestConfig> m_pConfig;
};

// Quit done 0 shows that the process ended without waiting for the engine's quit sequence to
// complete.
TEST_F(CApplicationRunTest, FrameLimitClosesTheWindowAndEndsTheProcessAtOnce)
{
    EXPECT_EXIT(RunChild(3, nullptr), ::testing::ExitedWithCode(0), "ended: quit code 3, quit done 0");
}

TEST_F(CApplicationRunTest, QuitThroughTheCurtainEndsTheMainLoopThenTheProcess)
{
    // The start-up curtain still covers the screen, so the quit sequence finishes at once and
    // the next Update ends the loop.
    EXPECT_EXIT(RunChild(0, [] { GetOrvexEngine()->RequestQuit(2); }), ::testing::ExitedWithCode(0),
                "ended: quit code 2, quit done 1");
}

// Quitting through the application leaves the engine's own quit untouched, hence code 0 and quit
// done 0, where the engine's RequestQuit(2) in the test above gives 2 and 1.
TEST_F(CApplicationRunTest, ApplicationQuitEndsTheLoopBeforeTheNextIteration)
{
    EXPECT_EXIT(RunChild(0, [] { COrvexApplicationImpl::GetInstance()->RequestQuit(); }),
                ::testing::ExitedWithCode(0), "ended: quit code 0, quit done 0");
}
} // namespace
