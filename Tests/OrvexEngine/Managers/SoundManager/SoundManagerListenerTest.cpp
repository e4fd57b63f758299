// One 3D listener per player's view (viewports 1 to 3 of the program's screen), moved with the
// camera that view shows, and the Doppler shift brought back slowly after a camera cut.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/Vision/VisHeadlessWindow.h"

using namespace SoundManagerTestSupport;

namespace
{
// Adds a headless window and a set of cameras to the sound fixture, and reads back what the sound
// manager has sent to FMOD.
class SoundManagerListenerTest : public CSoundManagerFixture
{
protected:
    void SetUp() override
    {
        CSoundManagerFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
    }

    void TearDown() override
    {
        // The viewports hold plain pointers to the cameras, so they are cleared before the cameras
        // are destroyed, and both happen before the base teardown. Without an engine Render()
        // would dereference null, hence the check.
        if (GetOrvexEngine())
            for (int32_t i = 0; i < Render()->GetScreenViewportCount(); ++i)
                Render()->GetScreenViewport(i)->m_pCamera = nullptr;
        m_vCameras.clear();
        CSoundManagerFixture::TearDown();
    }

    static CRenderManager* Render() { return GetOrvexEngine()->GetRenderManager(); }

    // A camera at the position, shown in the viewport.
    CCamera* Show(int32_t iViewport, const OrvexVector3f& vPosition)
    {
        // The fixture owns the camera. The returned pointer stays valid as the vector grows,
        // because only the unique_ptr moves, not the camera.
        m_vCameras.emplace_back(new CCamera);
        CCamera* pCamera = m_vCameras.back().get();
        pCamera->SetPosition(vPosition);
        Render()->GetScreenViewport(iViewport)->m_pCamera = pCamera;
        return pCamera;
    }

    static FMOD::System::SListener Listener(int iListener)
    {
        FMOD::System::SListener listener;
        FmodTestAccess::GetEventSystem()->get3DListenerAttributes(iListener, &listener.m_vPosition, &listener.m_vVelocity,
                                                                  &listener.m_vForward, &listener.m_vUp);
        return listener;
    }

    static float DopplerSetting()
    {
        // Starts at a value that no test expects, so a query that wrote nothing would fail the
        // comparison.
        float fDoppler = -1.0f;
        FmodTestAccess::GetEventSystem()->GetSystem()->get3DSettings(&fDoppler, nullptr, nullptr);
        return fDoppler;
    }

    std::vector<std::unique_ptr<CCamera>> m_vCameras;
};
} // namespace

TEST_F(SoundManagerListenerTest, TheOnePlayersViewPlacesTheListenerWithItsCamerasMotion)
{
    CSoundManager* pSound = Start();
    ASSERT_EQ(Render()->GetScreenCount(), 1) << "the program's one screen";
    ASSERT_EQ(Render()->GetScreenViewportCount(), 2) << "the whole window and the player's view";
    pSound->SetListenersCount(1);
    Show(0, OrvexVector3f(-500.0f, 0.0f, 0.0f)); // the whole window has no listener
    CCamera* pCamera = Show(1, OrvexVector3f(10.0f, 0.0f, 0.0f));
    // A quarter turn about z. The first column, (0, 1, 0), must come back as the listener's
    // forward vector and the third, (0, 0, 1), as its up vector.
    pCamera->SetOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                        OrvexVector3f(0.0f, 0.0f, 1.0f)));
    Step(0.5f);
    FMOD::System::SListener listener = Listener(0);
    EXPECT_FLOAT_EQ(listener.m_vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(listener.m_vVelocity.x, 20.0f) << "from the last position sent (the origin) in 0.5 s";
    EXPECT_FLOAT_EQ(listener.m_vForward.y, 1.0f);
    EXPECT_FLOAT_EQ(listener.m_vUp.z, 1.0f);

    pCamera->SetPosition(OrvexVector3f(12.0f, 0.0f, 0.0f));
    // The camera moved 12 - 10 = 2 units in 0.5 s, which is 4 units/s; times 0.5 gives the 2
    // expected below.
    pSound->SetDopplerScale(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 12.0f);
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 2.0f) << "4 units/s scaled by the Doppler scale";

    // A paused frame moves no listener.
    pCamera->SetPosition(OrvexVector3f(50.0f, 0.0f, 0.0f));
    // Velocity is distance over the time step, and a step of zero gives nothing to divide by. The
    // listener keeps its last position although the camera has moved.
    pSound->Update(0.0f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 12.0f);
}

TEST_F(SoundManagerListenerTest, EachOfTwoPlayersViewsPlacesItsOwnListener)
{
    CSoundManager* pSound = Start();
    Render()->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    ASSERT_EQ(Render()->GetScreenViewportCount(), 3);
    pSound->SetListenersCount(2);
    // Viewport 0 is the whole window, so viewport n feeds listener n - 1.
    Show(1, OrvexVector3f(10.0f, 0.0f, 0.0f));
    CCamera* pSecond = Show(2, OrvexVector3f(0.0f, 20.0f, 0.0f));
    // Both listeners start from the origin: the second moves 20 units in 0.5 s, so 40 units/s. In
    // the next step it moves 5 units, so 10 units/s, while the first stands still.
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(Listener(1).m_vPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(Listener(1).m_vVelocity.y, 40.0f);
    pSecond->SetPosition(OrvexVector3f(0.0f, 25.0f, 0.0f));
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 0.0f);
    EXPECT_FLOAT_EQ(Listener(1).m_vVelocity.y, 10.0f);
}

TEST_F(SoundManagerListenerTest, ACameraCutBringsTheDopplerShiftBackOverSevenSeconds)
{
    CSoundManager* pSound = Start();
    pSound->SetDopplerScale(2.0f);
    CCamera* pCamera = Show(1, OrvexVector3f(0.0f, 0.0f, 0.0f));
    Step(1.0f);
    pCamera->SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    Step(1.0f);
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 20.0f) << "10 units/s x 2";

    // Only a switch with 0 as its second value counts as a cut and starts the ramp.
    pSound->OnCameraSwitched({pCamera, 0.5f});
    EXPECT_FALSE(Impl()->IsDopplerRampActive()) << "a blended switch changes nothing";
    pSound->OnCameraSwitched({pCamera, 0.0f});
    EXPECT_TRUE(Impl()->IsDopplerRampActive());

    // The cut jumps 700 units: the raw velocity is 690 units/s, the held one 10.
    pCamera->SetPosition(OrvexVector3f(700.0f, 0.0f, 0.0f));
    // One of seven seconds: the setting is 2/7 of full scale, and the velocity has gone a seventh
    // of the way from the held 10 to the raw 690, about 107.1 units/s, which the scale of 2
    // doubles to about 214.3.
    Step(1.0f);
    EXPECT_NEAR(DopplerSetting(), 2.0f / 7.0f, 1e-6f);
    EXPECT_NEAR(Listener(0).m_vVelocity.x, (10.0f + 680.0f / 7.0f) * 2.0f, 1e-3f);
    // Five more steps make six of the seven seconds, so the setting is 12/7, about 1.71, and the
    // ramp is still active.
    for (int i = 0; i < 5; ++i)
        Step(1.0f);
    EXPECT_NEAR(DopplerSetting(), 2.0f * 6.0f / 7.0f, 1e-5f);
    EXPECT_TRUE(Impl()->IsDopplerRampActive());
    Step(1.0f);
    EXPECT_FLOAT_EQ(DopplerSetting(), 2.0f);
    EXPECT_FALSE(Impl()->IsDopplerRampActive());
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 0.0f) << "the camera stands still, at the whole Doppler scale";

    // Frames that step past the ramp's end finish it at the whole scale.
    pSound->OnCameraSwitched({pCamera, 0.0f});
    // 4 + 4 = 8 s overshoots the ramp by a second; without a limit the setting would end above 2.
    Step(4.0f);
    Step(4.0f);
    EXPECT_FLOAT_EQ(DopplerSetting(), 2.0f);
    EXPECT_FALSE(Impl()->IsDopplerRampActive());
}

// With two players the ramp still takes 7 s, and each listener comes back from its own
// velocity before the cut.
TEST_F(SoundManagerListenerTest, TwoViewsRampTogetherEachFromItsOwnVelocity)
{
    CSoundManager* pSound = Start();
    Render()->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    pSound->SetListenersCount(2);
    CCamera* pFirst = Show(1, OrvexVector3f(0.0f, 0.0f, 0.0f));
    CCamera* pSecond = Show(2, OrvexVector3f(0.0f, 0.0f, 0.0f));
    Step(1.0f);
    pFirst->SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    // Opposite signs and different sizes, so a listener ramping from the other's velocity would be
    // noticed.
    pSecond->SetPosition(OrvexVector3f(-30.0f, 0.0f, 0.0f));
    Step(1.0f);

    // The switch names the first camera only, yet the Doppler setting is shared, so both listeners
    // go through the ramp.
    pSound->OnCameraSwitched({pFirst, 0.0f});
    // Both cameras now stand still: each listener's velocity falls from its own, 10 and -30.
    Step(1.0f);
    // No scale is set in this test and the ramp ends at 1, so the first second gives 1/7.
    EXPECT_NEAR(DopplerSetting(), 1.0f / 7.0f, 1e-6f);
    // The raw velocity is 0, so after a seventh of the way 10 has fallen to about 8.57 and -30 has
    // come back to about -25.7.
    EXPECT_NEAR(Listener(0).m_vVelocity.x, 10.0f * 6.0f / 7.0f, 1e-4f);
    EXPECT_NEAR(Listener(1).m_vVelocity.x, -30.0f * 6.0f / 7.0f, 1e-4f);
    // The time must be counted once per frame, not once per listener: counted twice, the ramp
    // would have ended before these six seconds were up.
    for (int i = 0; i < 5; ++i)
        Step(1.0f);
    EXPECT_TRUE(Impl()->IsDopplerRampActive()) << "6 of the 7 seconds";
    EXPECT_NEAR(DopplerSetting(), 6.0f / 7.0f, 1e-5f);
    Step(1.0f);
    EXPECT_FALSE(Impl()->IsDopplerRampActive());
    EXPECT_FLOAT_EQ(DopplerSetting(), 1.0f);
}

TEST_F(SoundManagerListenerTest, TheFourthViewGetsNoListener)
{
    CSoundManager* pSound = Start();
    Render()->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    // The whole window plus four player views.
    ASSERT_EQ(Render()->GetScreenViewportCount(), 5);
    pSound->SetListenersCount(4);
    // Each camera's x is its viewport number, so a listener's x tells which view placed it:
    // listener 0 reads 1 and listener 2 reads 3.
    for (int32_t iView = 1; iView < 5; ++iView)
        Show(iView, OrvexVector3f(static_cast<float>(iView), 0.0f, 0.0f));
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(Listener(2).m_vPosition.x, 3.0f);
    // Four listeners were asked for, but the last one keeps x = 0 instead of taking the 4 of its
    // view's camera.
    EXPECT_FLOAT_EQ(Listener(3).m_vPosition.x, 0.0f) << "view 4 has no place among the listener positions";
}
