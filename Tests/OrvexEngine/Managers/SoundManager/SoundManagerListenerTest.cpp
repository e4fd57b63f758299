// One 3D listener per player view (screens 1 to 3), moved with the view's camera, and the
// Doppler shift brought back slowly after a camera cut.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/FMOD/FmodSystem.h"

using namespace SoundManagerTestSupport;

namespace
{
class SoundManagerListenerTest : public CSoundManagerFixture
{
protected:
    void TearDown() override
    {
        m_vCameras.clear();
        CSoundManagerFixture::TearDown();
    }

    // A camera at the position, shown on the screen.
    CCamera* Show(int32_t iScreen, const OrvexVector3f& vPosition)
    {
        m_vCameras.emplace_back(new CCamera);
        CCamera* pCamera = m_vCameras.back().get();
        pCamera->SetPosition(vPosition);
        GetOrvexEngine()->GetRenderManager()->GetScreen(iScreen)->SetCamera(pCamera);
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
        float fDoppler = -1.0f;
        FmodTestAccess::GetEventSystem()->GetSystem()->get3DSettings(&fDoppler, nullptr, nullptr);
        return fDoppler;
    }

    std::vector<std::unique_ptr<CCamera>> m_vCameras;
};
} // namespace

TEST_F(SoundManagerListenerTest, EachPlayerViewPlacesItsListenerWithItsCamerasMotion)
{
    CSoundManager* pSound = Start(3);
    pSound->SetListenersCount(2);
    Show(0, OrvexVector3f(-500.0f, 0.0f, 0.0f)); // the whole window has no listener
    CCamera* pFirst = Show(1, OrvexVector3f(10.0f, 0.0f, 0.0f));
    pFirst->SetOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                       OrvexVector3f(0.0f, 0.0f, 1.0f)));
    Show(2, OrvexVector3f(0.0f, 20.0f, 0.0f));
    Step(0.5f);
    FMOD::System::SListener first = Listener(0);
    EXPECT_FLOAT_EQ(first.m_vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(first.m_vVelocity.x, 20.0f) << "from the last position sent (the origin) in 0.5 s";
    EXPECT_FLOAT_EQ(first.m_vForward.y, 1.0f);
    EXPECT_FLOAT_EQ(first.m_vUp.z, 1.0f);
    EXPECT_FLOAT_EQ(Listener(1).m_vPosition.y, 20.0f);
    EXPECT_FLOAT_EQ(Listener(1).m_vVelocity.y, 40.0f);

    pFirst->SetPosition(OrvexVector3f(12.0f, 0.0f, 0.0f));
    pSound->SetDopplerScale(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 2.0f) << "4 units/s scaled by the Doppler scale";
    EXPECT_FLOAT_EQ(Listener(1).m_vVelocity.y, 0.0f);

    // A paused frame moves no listener.
    pFirst->SetPosition(OrvexVector3f(50.0f, 0.0f, 0.0f));
    pSound->Update(0.0f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 12.0f);
}

TEST_F(SoundManagerListenerTest, ACameraCutBringsTheDopplerShiftBackOverSevenSeconds)
{
    CSoundManager* pSound = Start(2);
    pSound->SetDopplerScale(2.0f);
    CCamera* pCamera = Show(1, OrvexVector3f(0.0f, 0.0f, 0.0f));
    Step(1.0f);
    pCamera->SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    Step(1.0f);
    EXPECT_FLOAT_EQ(Listener(0).m_vVelocity.x, 20.0f) << "10 units/s x 2";

    pSound->OnCameraSwitched({pCamera, 0.5f});
    EXPECT_FALSE(Impl()->IsDopplerRampActive()) << "a blended switch changes nothing";
    pSound->OnCameraSwitched({pCamera, 0.0f});
    EXPECT_TRUE(Impl()->IsDopplerRampActive());

    // The cut jumps 700 units: the raw velocity is 690 units/s, the held one 10.
    pCamera->SetPosition(OrvexVector3f(700.0f, 0.0f, 0.0f));
    Step(1.0f);
    EXPECT_NEAR(DopplerSetting(), 2.0f / 7.0f, 1e-6f);
    EXPECT_NEAR(Listener(0).m_vVelocity.x, (10.0f + 680.0f / 7.0f) * 2.0f, 1e-3f);
    for (int i = 0; i < 5; ++i)
        Step(1.0f);
    EXPECT_NEAR(DopplerSetting(), 2.0f * 6.0f / 7.0f, 1e-5f);
    EXPECT_TRUE(Impl()->IsDopplerRampActive());
    Step(1.0f);
    EXPECT_FLOAT_EQ(DopplerSetting(), 2.0f);
    EXPECT_FALSE(Impl()->IsDopplerRampActive());
}

TEST_F(SoundManagerListenerTest, ViewsBeyondTheThirdGetNoListener)
{
    CSoundManager* pSound = Start(5);
    pSound->SetListenersCount(4);
    for (int32_t iScreen = 1; iScreen < 5; ++iScreen)
        Show(iScreen, OrvexVector3f(static_cast<float>(iScreen), 0.0f, 0.0f));
    Step(0.5f);
    EXPECT_FLOAT_EQ(Listener(0).m_vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(Listener(2).m_vPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(Listener(3).m_vPosition.x, 0.0f) << "screen 4 has no place among the listener positions";
}
