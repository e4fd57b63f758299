// The press-start screen on the whole engine: which presses choose player 0's device, the
// profile's load on the scene's own thread (loading, loaded, failed and back to waiting, and
// the load handed to the main thread), the pulse, the sound's fade into the intro, and the
// pictures' scale with and without the background picture.
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/BeforeMenuSounds.h"
#include "Game/Scenes/FrontEnd/PressStartScene.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace
{
// A profile load the test answers when it chooses.
class CHeldLoad
{
public:
    // The loader keeps a pointer to this object and runs on the scene's thread. A test that starts
    // a held load must therefore answer it before the test body ends, because the fixture destroys
    // the scene only in TearDown, when the local CHeldLoad is already gone.
    CPressStartScene::ProfileLoader Loader()
    {
        return [this] {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Counted before the wait, so Calls() tells how many loads have begun, including one
            // that is still held.
            ++m_iCalls;
            // Waiting gives up the mutex, so Calls() and Answer() can run while a load is held.
            // The condition also lets an answer given before the thread gets here count, and it
            // ignores spurious wake-ups.
            m_Answered.wait(lock, [this] { return m_bAnswered; });
            // The answer is used up here, so a second load blocks until it gets its own. Without
            // this, a load after Answer(false) would fail at once with the old result.
            m_bAnswered = false;
            return m_bResult;
        };
    }
    // There is room for one answer only: two given before a load takes the first leave just the
    // later result.
    void Answer(bool bResult)
    {
        {
            // The lock ends with this inner block, before the notify, so the woken thread can take
            // the mutex straight away.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bResult = bResult;
            m_bAnswered = true;
        }
        m_Answered.notify_all();
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_iCalls;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Answered;
    bool m_bAnswered = false;
    bool m_bResult = false;
    int m_iCalls = 0;
};

class CPressStartSceneTest : public MissionTest::CSampleDataFixture
{
protected:
    // Returning early here does not keep GoogleTest from running the test body, which is why each
    // test repeats the IsSetUp() check. A failed ASSERT here does skip the body.
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        // The screen's pictures come from the data directories, with no game file layer before them.
        CVNFileSystemManager::DestroyInstance();
        OpenMenuScreen();
        GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
        ASSERT_NE(GetOrvexEngine()->GetRenderManager()->GetScreenViewport(0), nullptr);
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        SDeviceSet* pSet = pInput->GetPlayer(0).GetDeviceSet();
        ASSERT_NE(pSet, nullptr) << "player 0 starts with a device";
        ASSERT_GT(pSet->m_vDevices.GetCount(), 0);
        // Kept because the scene's Init takes the devices from the players. After that, player 0
        // has no device set from which the handle could be read.
        m_Device = pSet->m_vDevices[0];
    }
    void TearDown() override
    {
        // The scene goes first: its end takes its listener out of the input adapter and ends its
        // thread, so the adapter and the profile data must still exist.
        m_pScene.reset();
        if (IsSetUp())
        {
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
            CInputAdapter::DestroyInstance();
            CGlobalData::GetInstance()->DestroyProfileData();
            // Runs for every test that was set up, including those that never called
            // WritePictures.
            Vision::File.RemoveDataDirectory(m_Pictures.String().c_str());
        }
        MissionTest::CSampleDataFixture::TearDown();
    }
    // The screen's pictures: background iWidth texels wide, the bar and the English text.
    void WritePictures(int32_t iWidth)
    {
        // To be called before Make, since Init already sizes the sprites from these pictures. The
        // background is half as high as it is wide, so a width of 640 gives the height of 320 that
        // the scale test expects. The three widths differ, which lets a test tell which picture a
        // sprite received.
        const std::string sFolder = "VorennaProject/UI/Loading/Press_start_button/";
        m_Pictures.Write(sFolder + "press_start_bez_paska.dds", SampleModels::MakeTexture(iWidth, iWidth / 2, 0xff203040u, false));
        m_Pictures.Write(sFolder + "press_start_pasek.dds", SampleModels::MakeTexture(256, 32, 0xff000000u, false));
        m_Pictures.Write(sFolder + "press_start_button_ENG_USA.dds", SampleModels::MakeTexture(128, 16, 0xffffffffu, false));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Pictures.String().c_str()));
    }
    // An empty loader makes the scene hand the load to the main thread, while a CHeldLoad loader
    // answers on the scene's own thread. The returned reference holds until the next Make or
    // TearDown.
    CPressStartScene& Make(CPressStartScene::ProfileLoader loader)
    {
        m_pScene = std::make_unique<CPressStartScene>(std::move(loader));
        m_pScene->SetFrameSleep(0);
        m_pScene->Init();
        return *m_pScene;
    }
    // iReleased is 0 for a press and 1 for a release, and it comes first in the info struct
    // although it is the second parameter here. The owner is looked up at the moment of the press,
    // -1 for a free device. Fire calls the listeners directly, so a test can check the new state
    // without running a frame.
    void Press(int32_t iButton, int32_t iReleased, const TInputDeviceHandle& device)
    {
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        CInputAdapter::SBaseButtonInfo info{iReleased, iButton, device, pInput->FindDeviceSetOwner(device)};
        pInput->GetButtonInfoFunctors().Fire(info);
    }
    // Frames until the scene leaves the state (the thread's answer reaches the next frame).
    static void FramesWhile(CPressStartScene& scene, CPressStartScene::EState eState)
    {
        // The limit of 2000 rounds, at least two seconds of sleep, turns a load that never ends
        // into a failed state check in the caller instead of an endless loop.
        for (int i = 0; i < 2000 && scene.GetState() == eState; ++i)
        {
            // A time step of zero keeps the animation and the sound's fade where they are, however
            // many frames the thread needs.
            scene.OnNextFrame(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static float Alpha(CSprite2D* pSprite) { return pSprite->GetMaterial()->GetColor().a; }

    TestSupport::CTemporaryFolder m_Pictures{"press-start"};
    TInputDeviceHandle m_Device;
    std::unique_ptr<CPressStartScene> m_pScene;
};

// Language 1 is the only one listed with several regions: region 0 gives the FR picture, regions 1
// and 3 the Canadian one. Language 9 stands for a value outside the table and gets the English
// picture, as language 0 does.
TEST(CPressStartPicturesTest, TheTextPictureFollowsTheLanguageAndForFrenchTheRegion)
{
    const struct
    {
        int32_t m_iLanguage;
        int32_t m_iRegion;
        const char* m_szFile;
    } aCases[] = {{1, 0, "press_start_button_FR.dds"},       {1, 1, "press_start_button_CAN (FR).dds"},
                  {1, 3, "press_start_button_CAN (FR).dds"}, {2, 0, "press_start_button_DE.dds"},
                  {3, 1, "press_start_button_ES _ LAT.dds"}, {4, 0, "press_start_button_IT.dds"},
                  {5, 0, "press_start_button_PL.dds"},       {6, 0, "press_start_button_JP.dds"},
                  {7, 3, "press_start_button_RUS.dds"},      {0, 0, "press_start_button_ENG_USA.dds"},
                  {9, 3, "press_start_button_ENG_USA.dds"}};
    for (const auto& c : aCases)
        EXPECT_STREQ(CPressStartScene::GetTextTextureName(c.m_iLanguage, c.m_iRegion), c.m_szFile)
            << c.m_iLanguage << "/" << c.m_iRegion;
}

// The scale is screen width divided by texture width, so 1280 / 640 gives 2. A zero or negative
// texture width, a zero screen width and NaN each give 1 with a report. NaN has its own case
// because it fails every ordered comparison, so a plain "<= 0" test would let it through.
TEST(CPressStartPicturesTest, AScaleWithoutABackgroundWidthIsOneAndReported)
{
    const struct
    {
        float m_fScreen;
        int32_t m_iTexture;
        float m_fScale;
        bool m_bReported;
    } aCases[] = {{1280.0f, 640, 2.0f, false}, {1280.0f, 1280, 1.0f, false}, {1280.0f, 0, 1.0f, true},
                  {0.0f, 640, 1.0f, true},     {1280.0f, -4, 1.0f, true},     {NAN, 640, 1.0f, true}};
    for (const auto& c : aCases)
    {
        // Created anew for each case, so a report from one case cannot satisfy the check of the
        // next.
        CReportCapture reports;
        EXPECT_FLOAT_EQ(CPressStartScene::ComputeScale(c.m_fScreen, c.m_iTexture), c.m_fScale) << c.m_iTexture;
        EXPECT_EQ(reports.Contains("scale 1"), c.m_bReported) << c.m_fScreen << " " << c.m_iTexture;
    }
}

TEST_F(CPressStartSceneTest, ThePicturesAreScaledToTheScreenByTheBackground)
{
    if (!IsSetUp())
        return;
    WritePictures(640);
    CHeldLoad load;
    // Stands before Make so that it also catches what Init reports.
    CReportCapture reports;
    CPressStartScene& scene = Make(load.Loader());
    const float fScreen = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(0)->m_fReferenceWidth;
    const float fScale = fScreen / 640.0f;
    EXPECT_FLOAT_EQ(scene.GetScale(), fScale);
    EXPECT_FLOAT_EQ(scene.GetBackground()->GetWidth(), fScreen);
    // The picture written is 640 by 320, so the height takes the same factor as the width and the
    // proportions stay.
    EXPECT_FLOAT_EQ(scene.GetBackground()->GetHeight(), 320.0f * fScale);
    EXPECT_FLOAT_EQ(scene.GetBar()->GetWidth(), 256.0f * fScale);
    // The bar's offset is given in the background's texels and scaled too, so the bar keeps its
    // place on the picture at any screen width.
    EXPECT_FLOAT_EQ(scene.GetBar()->GetPosition().y, -241.0f * fScale);
    EXPECT_FLOAT_EQ(scene.GetText()->GetWidth(), 128.0f * fScale);
    EXPECT_EQ(scene.GetText()->GetParent(), scene.GetBar());
    // The background lies behind the bar, the text on top.
    EXPECT_EQ(scene.GetBackground()->GetPriority(), CPressStartScene::BACKGROUND_PRIORITY);
    EXPECT_EQ(scene.GetBar()->GetPriority(), CPressStartScene::BAR_PRIORITY);
    EXPECT_EQ(scene.GetText()->GetPriority(), CPressStartScene::TEXT_PRIORITY);
    ASSERT_NE(scene.GetBar()->GetMaterial()->GetTexture(), nullptr);
    EXPECT_EQ(scene.GetBar()->GetMaterial()->GetTexture()->GetWidth(), 256);
    ASSERT_NE(scene.GetText()->GetMaterial()->GetTexture(), nullptr);
    EXPECT_EQ(scene.GetText()->GetMaterial()->GetTexture()->GetWidth(), 128);
    // The streamed message is evaluated only when the check fails, and then there is at least one
    // report, so reading element 0 is valid.
    EXPECT_EQ(reports.Count(), 0u) << reports.Reports()[0].m_sMessage;
    // The sound of the screen plays at full volume.
    ASSERT_NE(scene.GetSound(), nullptr);
    EXPECT_EQ(FmodTestAccess::GetSounding(BeforeMenuSounds::PRESS_START_EVENT).size(), 1u);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_gameType, GAME_TYPE_FRONT_END);
}

TEST_F(CPressStartSceneTest, WithoutTheBackgroundPictureThePicturesKeepScaleOne)
{
    if (!IsSetUp())
        return;
    CHeldLoad load;
    CReportCapture reports;
    CPressStartScene& scene = Make(load.Loader());
    EXPECT_FLOAT_EQ(scene.GetScale(), 1.0f);
    EXPECT_TRUE(reports.Contains("press_start_bez_paska.dds"));
    // The position is multiplied by the scale, so dividing by a missing background's width would
    // show up here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(scene.GetBar()->GetPosition().y));
    scene.OnNextFrame(0.1f); // draws on without a fault
}

TEST_F(CPressStartSceneTest, OnlyAStartPressFromAFreeDeviceChoosesPlayerZeroAndStartsTheLoad)
{
    if (!IsSetUp())
        return;
    // A second player holds a pad when the screen comes.
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    VInputTestAccess::PlugPad(0);
    COrvexEngineImpl* pEngine = static_cast<COrvexEngineImpl*>(GetOrvexEngine());
    // The device manager has to run once after the pad is plugged in before its channel can be
    // read for a handle.
    pEngine->GetInputDeviceManager()->Update(0.016f);
    const TInputDeviceHandle pad = *pEngine->GetInputDeviceManager()->GetInputDeviceConnector()->GetChannel(0);
    pInput->SetPlayersCount(2);
    pInput->UnassignPlayerDevice(1);
    ASSERT_TRUE(pInput->AssignDeviceToPlayer(1, pad));
    // Taken before Make, because the adapter may have other listeners. The checks below look only
    // at the difference of one.
    const int iListeners = pInput->GetButtonInfoFunctors().GetCount();
    CHeldLoad load;
    CPressStartScene& scene = Make(load.Loader());
    EXPECT_EQ(pInput->GetPlayer(0).GetDeviceSet(), nullptr) << "the screen waits with every device free";
    EXPECT_EQ(pInput->GetPlayer(1).GetDeviceSet(), nullptr);
    EXPECT_EQ(pInput->FindDeviceSetOwner(m_Device), -1);
    EXPECT_EQ(pInput->FindDeviceSetOwner(pad), -1);
    EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners + 1);

    Press(CInputAdapter::BUTTON_START, 1, m_Device);  // a release
    Press(CInputAdapter::BUTTON_ACCEPT, 0, m_Device); // another button
    // A frame is run so that a reaction put off until the next frame would show as well.
    scene.OnNextFrame(0.0f);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_WAITING);
    // A device a player holds already.
    ASSERT_TRUE(pInput->AssignDeviceToPlayer(1, m_Device));
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_WAITING);
    // Frees the device again, so the press that follows differs from the refused one only in
    // having no owner.
    ASSERT_TRUE(pInput->UnassignPlayerDevice(1));
    EXPECT_EQ(load.Calls(), 0);

    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADING);
    EXPECT_EQ(pInput->FindDeviceSetOwner(m_Device), 0);
    // A second press changes nothing: the screen no longer listens.
    EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners);
    // The pad is free, so a listener still in place would have had a valid device to take. Its
    // owner staying -1 shows that nobody reacted.
    Press(CInputAdapter::BUTTON_START, 0, pad);
    EXPECT_EQ(pInput->FindDeviceSetOwner(pad), -1);
    load.Answer(true);
    FramesWhile(scene, CPressStartScene::STATE_LOADING);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADED);
    // Read only after the load has finished. Right after the press the thread may not have reached
    // the loader yet, and the count could still be 0.
    EXPECT_EQ(load.Calls(), 1);
    EXPECT_EQ(CGlobalData::GetInstance()->GetProfileData()->GetPresence(0), 3);
    // TearDown does not unplug the pad, so the test does it itself.
    VInputTestAccess::UnplugPad(0);
}

TEST_F(CPressStartSceneTest, AProfileThatFailsToLoadReturnsTheScreenToWaitingWithTheDevicesFree)
{
    if (!IsSetUp())
        return;
    CHeldLoad load;
    CPressStartScene& scene = Make(load.Loader());
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    ASSERT_EQ(scene.GetState(), CPressStartScene::STATE_LOADING);
    // The load is held, so this frame must neither wait for the thread nor change the state.
    scene.OnNextFrame(0.0f);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADING) << "the load is still running";
    load.Answer(false);
    FramesWhile(scene, CPressStartScene::STATE_LOADING);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_WAITING);
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    EXPECT_EQ(pInput->FindDeviceSetOwner(m_Device), -1);
    EXPECT_EQ(pInput->GetPlayer(0).GetDeviceSet(), nullptr);

    // The screen listens again: the next press loads again, on a new thread.
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADING);
    load.Answer(true);
    FramesWhile(scene, CPressStartScene::STATE_LOADING);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADED);
    // One load for each accepted press: the failed one is not repeated by itself.
    EXPECT_EQ(load.Calls(), 2);
}

TEST_F(CPressStartSceneTest, TheEndOfTheSceneDuringALoadEndsItsThread)
{
    if (!IsSetUp())
        return;
    // The load handed to the main thread: no frame serves it before the scene ends.
    CPressStartScene& scene = Make(CPressStartScene::ProfileLoader());
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    ASSERT_EQ(scene.GetState(), CPressStartScene::STATE_LOADING);
    EXPECT_TRUE(scene.IsRunning());
    // A scene ended while it waits for a press leaves no listener behind either.
    {
        CInputAdapter* pInput = CInputAdapter::GetInstance();
        // The first scene stopped listening at its press, so this count does not include it.
        const int iListeners = pInput->GetButtonInfoFunctors().GetCount();
        auto pWaiting = std::make_unique<CPressStartScene>();
        pWaiting->SetFrameSleep(0);
        pWaiting->Init();
        EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners + 1);
        pWaiting->DeInit();
        EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners);
        // Started a second time so that the destructor alone, without a DeInit before it, is also
        // seen to remove the listener.
        pWaiting->Init();
        pWaiting.reset();
        EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners);
    }
    scene.DeInit();
    EXPECT_FALSE(scene.IsRunning());
    EXPECT_EQ(scene.GetSound(), nullptr);
    EXPECT_TRUE(FmodTestAccess::GetSounding(BeforeMenuSounds::PRESS_START_EVENT).empty());
}

TEST_F(CPressStartSceneTest, TheProfileLoadsOnTheMainThreadForTheScenesThread)
{
    if (!IsSetUp())
        return;
    CPressStartScene& scene = Make(CPressStartScene::ProfileLoader());
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    // These frames do the work: OnNextFrame on this thread serves the load that the scene's thread
    // asked for, while the test above runs none.
    FramesWhile(scene, CPressStartScene::STATE_LOADING);
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_LOADED);
    EXPECT_TRUE(CGlobalData::GetInstance()->GetProfileData()->IsProfileLoaded());
}

TEST_F(CPressStartSceneTest, TheTextPulsesWhileWaitingAndBreathesWithTheBarWhileLoading)
{
    if (!IsSetUp())
        return;
    WritePictures(640);
    CHeldLoad load;
    CPressStartScene& scene = Make(load.Loader());
    // A quarter period of a sine with 4.188667 radians per second, about 0.375 s of a 1.5 s pulse.
    // The expected values fit 0.6 + 0.6 * sin: 1.2 after one quarter, cut to 1, and 0.6 after two.
    const float fQuarter = static_cast<float>(M_PI) / 2.0f / 4.188667f; // the pulse's top
    scene.OnNextFrame(fQuarter);
    EXPECT_NEAR(Alpha(scene.GetText()), 1.0f, 1e-4f) << "1.2 at the top, held at 1";
    scene.OnNextFrame(fQuarter); // halfway down again
    EXPECT_NEAR(Alpha(scene.GetText()), 0.6f, 1e-3f);
    scene.Hide();
    // Half a second passes while hidden, yet the animation time reads 0 afterwards: hidden frames
    // do not advance the pulse.
    scene.OnNextFrame(0.5f);
    EXPECT_FALSE(scene.GetText()->IsVisible());
    EXPECT_FALSE(scene.GetBar()->IsVisible());
    EXPECT_FLOAT_EQ(scene.GetAnimationTime(), 0.0f);

    Press(CInputAdapter::BUTTON_START, 0, m_Device); // nothing while hidden
    EXPECT_EQ(scene.GetState(), CPressStartScene::STATE_HIDDEN);
    EXPECT_EQ(load.Calls(), 0);
}

TEST_F(CPressStartSceneTest, TheSoundFadesOutOverOneSecondThenTheIntroFollowsOnce)
{
    if (!IsSetUp())
        return;
    CHeldLoad load;
    CPressStartScene& scene = Make(load.Loader());
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    // Taken before the press, to be compared with the queue after the scene has moved on.
    const int32_t iQueued = pScenes->GetEnqueuedScenesCount();
    Press(CInputAdapter::BUTTON_START, 0, m_Device);
    load.Answer(true);
    FramesWhile(scene, CPressStartScene::STATE_LOADING);
    ASSERT_EQ(scene.GetState(), CPressStartScene::STATE_LOADED);
    ASSERT_NE(scene.GetSound(), nullptr);
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    // Cleared so that the 1 read at the end can only have been set by the scene moving on.
    pProfile->m_bIntroSeen = 0;
    // The volume drops by the frame's seconds: from 1, three frames of 0.25 s give 0.75, 0.5 and
    // 0.25.
    const float afVolumes[] = {0.75f, 0.5f, 0.25f};
    for (const float fVolume : afVolumes)
    {
        scene.OnNextFrame(0.25f);
        EXPECT_FLOAT_EQ(scene.GetSoundVolume(), fVolume);
        // Starts at a value no volume has, so a getVolume that wrote nothing would fail the check.
        float fHeard = -1.0f;
        scene.GetSound()->getVolume(&fHeard);
        EXPECT_FLOAT_EQ(fHeard, fVolume);
        EXPECT_FALSE(scene.HasMovedOn());
    }
    // The breath of the text and the bar goes on meanwhile.
    const float fBreath = (std::cos(scene.GetAnimationTime() * 1.2566f) + 1.0f) * 0.5f;
    EXPECT_NEAR(Alpha(scene.GetText()), fBreath, 1e-5f);
    EXPECT_NEAR(Alpha(scene.GetBar()), fBreath, 1e-5f);
    // 0.25 - 0.4 would be -0.15, so the volume has to be held at 0. The scene moves on in this
    // same frame.
    scene.OnNextFrame(0.4f);
    EXPECT_FLOAT_EQ(scene.GetSoundVolume(), 0.0f) << "never below silence";
    EXPECT_TRUE(scene.HasMovedOn());
    EXPECT_EQ(pProfile->m_bIntroSeen, 1);
    // One more frame after moving on, to show that the intro is not queued again.
    scene.OnNextFrame(0.1f);
    // The intro was queued once and the change asked for.
    ASSERT_NE(pScenes->GetNextScene(), nullptr);
    EXPECT_STREQ(pScenes->GetNextScene()->GetName(), "CFMVScene");
    // The intro is already the next scene and no longer counts as waiting, so the number is back
    // where it was. A second enqueue would leave it one higher.
    EXPECT_EQ(pScenes->GetEnqueuedScenesCount(), iQueued);
}
} // namespace
