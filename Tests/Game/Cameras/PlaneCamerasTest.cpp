// The plane cameras: the look-at blend of the plane camera base, the steering camera's
// distance and field of view by speed (and a record whose speeds do not increase), its wobble
// slowed by the fire button, the stall swing, the target camera's line, and the plane camera
// manager's views by plane state, stall and cockpit state, its view input, its ace point and
// its plane outliving it.
#include "Game/Cameras/AceModeCamera.h"
#include "Game/Cameras/PlaneSteeringCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/StallCamera.h"
#include "Game/Cameras/TargetCamera.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using PlaneTest::CTestPlane;

// Player 0's camera-view option set for a test, as it was again afterwards.
class CCameraViewOption
{
public:
    explicit CCameraViewOption(int32_t iOption)
    {
        CGlobalData& data = *CGlobalData::GetInstance();
        m_bHadProfiles = data.HasProfileData();
        m_pProfile = data.GetProfileData()->GetProfile(0);
        m_iSaved = m_pProfile->m_iCameraView;
        m_pProfile->m_iCameraView = iOption;
    }
    ~CCameraViewOption()
    {
        m_pProfile->m_iCameraView = m_iSaved;
        if (!m_bHadProfiles)
            CGlobalData::GetInstance()->DestroyProfileData();
    }
    void Set(int32_t iOption) { m_pProfile->m_iCameraView = iOption; }

private:
    bool m_bHadProfiles = false;
    SProfile* m_pProfile = nullptr;
    int32_t m_iSaved = 0;
};

class CPlaneCamerasTest : public PlaneTest::CPlaneRecordFixture
{
protected:
    void SetUp() override
    {
        PlaneTest::CPlaneRecordFixture::SetUp();
        m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = 50.0f;
        m_pRecord->m_PlayerMotion.m_fEngineAvgSpeed = 100.0f;
        m_pRecord->m_PlayerMotion.m_fEngineMaxSpeed = 150.0f;
        m_pRecord->m_SteeringCameraFar = SSteeringCameraConfig();
        m_pRecord->m_SteeringCameraFar.m_fMinDistance = 20.0f;
        m_pRecord->m_SteeringCameraFar.m_fAvgDistance = 30.0f;
        m_pRecord->m_SteeringCameraFar.m_fMaxDistance = 40.0f;
        m_pRecord->m_BackCamera.m_fMinDistance = 20.0f / CStallCamera::BACK_DISTANCE_SCALE;
        m_pRecord->m_BackCamera.m_fMaxDistance = 30.0f / CStallCamera::BACK_DISTANCE_SCALE;
        CPlaneSteeringCamera::SetWobbleSlowDown(1.0f);
    }
    void TearDown() override
    {
        CPlaneSteeringCamera::SetWobbleSlowDown(1.0f);
        PlaneTest::CPlaneRecordFixture::TearDown();
    }
    CTestPlane& Flying(const OrvexVector3f& vPosition)
    {
        CTestPlane& plane = MakePlane(1);
        plane.SetGlobalPosition(vPosition);
        plane.SetPlaneState(EPS_FLYING);
        return plane;
    }
};
} // namespace

TEST_F(CPlaneCamerasTest, ATargetChangeBlendsTheLookAtPointOverHalfASecondAndNoTargetLooksAtTheOrigin)
{
    CFreeLookFromPlaneCamera camera;
    EXPECT_FLOAT_EQ(*camera.GetFieldOfViewPointer(), CBaseCamera::BASE_FIELD_OF_VIEW * 1.5f);
    camera.SetPlayerIndex(0);
    EXPECT_FLOAT_EQ(camera.GetFieldOfViewAngle(), CBaseCamera::BASE_FIELD_OF_VIEW * 1.5f);
    CEntity3D a;
    CEntity3D b;
    a.SetGlobalPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    b.SetGlobalPosition(OrvexVector3f(0.0f, 100.0f, 0.0f));
    OrvexVector3f vLook;
    camera.GetLookAtPoint(vLook);
    EXPECT_EQ(vLook.x, 0.0f);
    EXPECT_EQ(vLook.w, 1.0f);
    camera.SetTarget(&a);
    camera.GetLookAtPoint(vLook);
    EXPECT_FLOAT_EQ(vLook.x, 100.0f) << "a first target is looked at at once";
    camera.SetTarget(&b);
    camera.Update(0.125f);
    camera.GetLookAtPoint(vLook);
    EXPECT_FLOAT_EQ(vLook.x, 100.0f - 100.0f * CameraEase(0.25f));
    EXPECT_FLOAT_EQ(vLook.y, 100.0f * CameraEase(0.25f));
    camera.Update(0.5f);
    camera.GetLookAtPoint(vLook);
    EXPECT_FLOAT_EQ(vLook.y, 100.0f);
    // No target: the origin while the blend starts over from where the look was.
    camera.SetTarget(nullptr);
    camera.GetLookAtPoint(vLook);
    EXPECT_EQ(vLook.y, 0.0f);
    EXPECT_EQ(camera.GetTargetBlend(), 0.0f);
    camera.SetTarget(&a);
    camera.Activate();
    EXPECT_EQ(camera.GetTargetBlend(), 1.0f) << "activation ends the blend";
    camera.GetLookAtPoint(vLook);
    EXPECT_FLOAT_EQ(vLook.x, 100.0f);
}

namespace
{
struct SSpeedCase
{
    float m_fSpeed;
    float m_fDistance;
    float m_fShare; // of the way from the lower limit to the base, or from the base to the upper
    int m_iSide;    // -1 below the base, +1 above
};
} // namespace

// Distance and field of view by speed: below the minimum the minimum distance and the lower
// limit; linear to the average and on to the maximum; past the maximum the distance goes on
// along its line and the field of view grows at half the rate.
TEST_F(CPlaneCamerasTest, TheSteeringCamerasDistanceAndFieldOfViewFollowTheSpeed)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    EXPECT_STREQ(camera.GetName().AsChar(), "PlaneSterringCamera_Far");
    camera.SetPlane(&plane);
    camera.Activate();
    camera.UpdateSplitFactors();
    const float fBase = camera.GetGlobalFieldOfView();
    const float fLower = camera.GetLowerLimit();
    const float fUpper = camera.GetUpperLimit();
    EXPECT_FLOAT_EQ(fLower, fBase * 0.9f);
    EXPECT_FLOAT_EQ(fUpper, fBase * 1.1f);
    const SSpeedCase cases[] = {{10.0f, 20.0f, 1.0f, -1}, {75.0f, 25.0f, 0.5f, -1}, {100.0f, 30.0f, 0.0f, 1},
                                {125.0f, 35.0f, 0.5f, 1}, {200.0f, 50.0f, 1.5f, 1}};
    for (const SSpeedCase& c : cases)
    {
        float fDistance = 0.0f;
        float fFieldOfView = 0.0f;
        camera.GetTargets(c.m_fSpeed, fDistance, fFieldOfView);
        EXPECT_FLOAT_EQ(fDistance, c.m_fDistance) << c.m_fSpeed;
        const float fExpected = c.m_iSide < 0 ? fBase - (fBase - fLower) * c.m_fShare : fBase + (fUpper - fBase) * c.m_fShare;
        EXPECT_FLOAT_EQ(fFieldOfView, fExpected) << c.m_fSpeed;
    }
    // Slow flight settles at the minimum distance behind the plane (and its height over it).
    plane.SetFlightSpeed(10.0f);
    for (int i = 0; i < 200; ++i)
        camera.Update(0.05f);
    EXPECT_NEAR(camera.GetSmoothedDistance(), 20.0f, 1e-3f);
    EXPECT_NEAR(camera.GetSmoothedFieldOfView(), fLower, 1e-4f);
    const OrvexVector3f vBehind = plane.GetGlobalPosition() - camera.GetGlobalPosition();
    EXPECT_NEAR(vBehind.Dot(plane.GetGlobalDirection()), 20.0f * camera.GetPositionScale(), 1e-2f);
    EXPECT_GT(camera.GetGlobalPosition().z, plane.GetGlobalPosition().z);
}

TEST_F(CPlaneCamerasTest, ARecordWhoseSpeedsDoNotIncreaseIsReportedAndTheRampsStayFinite)
{
    m_pRecord->m_PlayerMotion.m_fEngineAvgSpeed = 50.0f; // = min
    m_pRecord->m_SteeringCameraFar.m_fAvgDistance = 0.0f;
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    std::vector<std::string> vReports;
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&vReports](const char*, const char* szMessage) { vReports.push_back(szMessage); });
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    camera.SetPlane(&plane);
    OrvexSetBadInputSink(previous);
    ASSERT_EQ(vReports.size(), 1u);
    EXPECT_NE(vReports[0].find("not increasing"), std::string::npos) << vReports[0];
    EXPECT_GT(camera.GetAvgDistance(), 0.0f);
    camera.Activate();
    plane.SetFlightSpeed(50.0f);
    plane.SetTurnRates(OrvexVector3f(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < 10; ++i)
        camera.Update(0.05f);
    EXPECT_TRUE(std::isfinite(camera.GetGlobalPosition().x));
    EXPECT_TRUE(std::isfinite(camera.GetSmoothedFieldOfView()));
}

// Holding the fire button slows the wobble's clock to a tenth within about 1.8 s; letting go
// returns it to normal at the same rate.
TEST_F(CPlaneCamerasTest, HoldingFireSlowsTheWobbleToATenthAndLettingGoRestoresIt)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_CLOSE);
    camera.SetPlane(&plane);
    camera.Activate();
    plane.SetButton(CB_PRIMARY_FIRE, true);
    for (int i = 0; i < 36; ++i)
        camera.Update(0.05f);
    EXPECT_NEAR(CPlaneSteeringCamera::GetWobbleSlowDown(), 10.0f, 0.26f);
    for (int i = 0; i < 40; ++i)
        camera.Update(0.05f);
    EXPECT_LE(CPlaneSteeringCamera::GetWobbleSlowDown(), 10.26f);
    plane.SetButton(CB_PRIMARY_FIRE, false);
    for (int i = 0; i < 40; ++i)
        camera.Update(0.05f);
    EXPECT_EQ(CPlaneSteeringCamera::GetWobbleSlowDown(), 1.0f);
    // Each channel swings to the other side of where it was, within its amplitude.
    for (int iChannel = 0; iChannel < 3; ++iChannel)
        EXPECT_LE(std::fabs(camera.GetWobble(iChannel).m_fTarget), iChannel == 1 ? 0.01f : 0.02f);
}

TEST_F(CPlaneCamerasTest, TheStallSwingIsHalfwayAfter333Seconds)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CPlaneVNCameraManager manager(nullptr, 0);
    // The view looks horizontally at the plane from 40 away.
    manager.SetGlobalPosition(plane.GetGlobalPosition() - OrvexVector3f(40.0f, 0.0f, 0.0f));
    CStallCamera camera(&manager);
    camera.SetPlane(&plane);
    EXPECT_FLOAT_EQ(camera.GetFinalDistance(), 20.0f);
    camera.Activate();
    EXPECT_FLOAT_EQ(camera.GetStartDistance(), 40.0f);
    camera.Update(10.0f / 3.0f);
    const OrvexVector3f vFromPlane = camera.GetGlobalPosition() - plane.GetGlobalPosition();
    EXPECT_NEAR(vFromPlane.Length(), 30.0f, 1e-3f);
    // Halfway between horizontal and straight down: as high above as behind.
    EXPECT_NEAR(vFromPlane.x, -vFromPlane.z, 1e-3f);
    EXPECT_NEAR(camera.GetGlobalDirection().Dot(OrvexVector3f(0.7071068f, 0.0f, -0.7071068f)), 1.0f, 1e-4f);
}

TEST_F(CPlaneCamerasTest, WithoutATargetTheTargetCameraStandsOnTheLineFromTheOriginThroughThePlane)
{
    CTestPlane& plane = Flying(OrvexVector3f(300.0f, 400.0f, 500.0f));
    CTargetCamera camera;
    camera.SetPlane(&plane);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 30.0f);
    EXPECT_FLOAT_EQ(camera.GetHeight(), 6.0f);
    camera.Update(0.1f);
    const OrvexVector3f vAnchor = plane.GetGlobalPosition() + plane.GetGlobalUpDirection() * 6.0f;
    const OrvexVector3f vOut = camera.GetGlobalPosition() - vAnchor;
    EXPECT_NEAR(vOut.Length(), 30.0f, 1e-3f);
    EXPECT_NEAR(vOut.Dot(vAnchor) / vAnchor.Length(), 30.0f, 1e-3f) << "beyond the plane, away from the origin";
    EXPECT_NEAR(camera.GetGlobalDirection().Dot(vAnchor) / vAnchor.Length(), -1.0f, 1e-4f);
}

namespace
{
struct SStateCase
{
    const char* m_szName;
    int32_t m_iPrevious; // the state set before (EPS_COUNT: none)
    int32_t m_iState;
    int32_t m_iOption;   // the profile's camera view
    int32_t m_iView;
    float m_fBlend;
    bool m_bStopOld;
};

class CPlaneViewStateTest : public CPlaneCamerasTest, public ::testing::WithParamInterface<SStateCase>
{
};
} // namespace

// The views a state change shows, with the blend and whether the outgoing camera stops.
TEST_P(CPlaneViewStateTest, AStateChangeShowsItsViewWithItsBlend)
{
    const SStateCase& c = GetParam();
    const CCameraViewOption option(c.m_iOption);
    CTestPlane& plane = MakePlane(1);
    plane.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
    plane.SetPlaneState(c.m_iPrevious);
    {
        CPlaneVNCameraManager manager(nullptr, 0);
        manager.AttachToPlane(&plane);
        // Another camera shown, so that the change is a switch; blends from now on.
        manager.SetCurrentCamera(manager.GetViewCamera(EPCV_TARGET), 0.0f, true);
        manager.Update(0.05f);
        plane.SetPlaneState(c.m_iState);
        EXPECT_EQ(manager.GetView(), c.m_iView);
        EXPECT_EQ(manager.GetActiveCamera(), manager.GetViewCamera(c.m_iView));
        EXPECT_EQ(manager.GetViewCamera(c.m_iView)->GetPlane(), &plane);
        EXPECT_FLOAT_EQ(manager.GetBlendTime(), c.m_fBlend);
        EXPECT_EQ(manager.GetLastKeepMomentum(), c.m_bStopOld);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CPlaneViewStateTest,
    ::testing::Values(SStateCase{"FlyingAfterTakeOff", EPS_TAKINGOFF, EPS_FLYING, 0, 0, 2.0f, false},
                      SStateCase{"FlyingAfterARespawn", EPS_CRASHED, EPS_FLYING, 0, 0, 2.0f, true},
                      SStateCase{"FlyingCloseAfterFalling", EPS_FALLING, EPS_FLYING, 1, 1, 1.0f, true},
                      SStateCase{"FlyingInTheNoseView", EPS_LANDING, EPS_FLYING, 2, 2, 0.5f, true},
                      SStateCase{"NoseViewAfterARespawn", EPS_CRASHED, EPS_FLYING, 2, 2, 2.0f, true},
                      SStateCase{"TakingOff", EPS_LANDED, EPS_TAKINGOFF, 1, 1, 2.0f, false},
                      SStateCase{"TakingOffInTheNoseView", EPS_LANDED, EPS_TAKINGOFF, 2, 2, 0.5f, false},
                      SStateCase{"TakingOffInTheNoseViewAfterARespawn", EPS_CRASHED, EPS_TAKINGOFF, 2, 2, 2.0f, false},
                      SStateCase{"Landed", EPS_FLYING, EPS_LANDED, 0, 8, 1.5f, true},
                      SStateCase{"LandedInTheNoseView", EPS_FLYING, EPS_LANDED, 2, 2, 0.5f, true},
                      SStateCase{"Crashing", EPS_FLYING, EPS_CRASHING, 0, 5, 0.5f, true},
                      SStateCase{"FallingLow", EPS_FLYING, EPS_FALLING, 0, 6, 1.0f, true},
                      SStateCase{"AViewOptionOfSevenIsTheFarView", EPS_LANDED, EPS_FLYING, 7, 0, 1.0f, true}),
    [](const ::testing::TestParamInfo<SStateCase>& info) { return info.param.m_szName; });

TEST_F(CPlaneCamerasTest, TheStallAndTheCockpitsTargetRequestSwitchViewsAndBack)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CTestPlane& enemy = Flying(OrvexVector3f(0.0f, 800.0f, 500.0f));
    enemy.SetEnabled(true);
    CPlaneVNCameraManager manager(nullptr, 0);
    manager.AttachToPlane(&plane);
    manager.Update(0.05f);
    ASSERT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    // The stall's states are handed over by hand: no request in the game makes the stall control
    // the running one, so the flying manager never relays a stall to the camera manager in play.
    manager.OnStallState(ESS_ENTRY);
    EXPECT_EQ(manager.GetActiveCamera(), manager.GetViewCamera(EPCV_STALL));
    manager.OnStallState(ESS_RECOVERY);
    EXPECT_EQ(manager.GetActiveCamera(), manager.GetViewCamera(EPCV_STALL));
    manager.OnStallState(ESS_OUT);
    EXPECT_EQ(manager.GetActiveCamera(), manager.GetViewCamera(EPCV_STEERING_FAR));
    EXPECT_FLOAT_EQ(manager.GetBlendTime(), 3.0f);

    CObjectWithCockpit::SCockpitState state;
    state.m_bTargetCamera = true;
    manager.OnCockpitState(state);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR) << "no target yet";
    manager.SetTarget(&enemy);
    manager.OnCockpitState(state);
    EXPECT_EQ(manager.GetView(), EPCV_TARGET);
    EXPECT_TRUE(manager.AreWeaponsShown());
    manager.SetTarget(nullptr);
    EXPECT_EQ(manager.GetTargetCameraObject(), &enemy) << "the target camera keeps its last target";
    manager.OnCockpitState(CObjectWithCockpit::SCockpitState());
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    EXPECT_FALSE(manager.AreWeaponsShown());
    // A bomb-view request without bombs or torpedoes leaves the view.
    ASSERT_NE(plane.GetSecondWeapon(), EWT_BOMB);
    ASSERT_NE(plane.GetSecondWeapon(), EWT_TORPEDO);
    CObjectWithCockpit::SCockpitState aim;
    aim.m_bSecondaryAim = true;
    manager.OnCockpitState(aim);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    // The player's target view, and back from it when the game resumes.
    manager.Update(1.0f);
    manager.ShowTargetView();
    EXPECT_EQ(manager.GetView(), EPCV_TARGET);
    EXPECT_TRUE(manager.AreWeaponsShown());
    manager.Update(1.1f);
    manager.LeaveAimView();
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    EXPECT_TRUE(manager.GetLastKeepMomentum()) << "the aim view stops at once";
    EXPECT_FLOAT_EQ(manager.GetBlendTime(), 1.0f);
    EXPECT_FALSE(manager.AreWeaponsShown());
}

// The target-camera button held in flight (as a controller holds it on the plane) brings the
// target view through the plane's cockpit state at its next update, and its release the view
// before; on the ground the button brings nothing.
TEST_F(CPlaneCamerasTest, TheTargetCameraButtonHeldInFlightShowsTheTargetUntilItIsLetGo)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CTestPlane& enemy = Flying(OrvexVector3f(0.0f, 800.0f, 500.0f));
    enemy.SetEnabled(true);
    CPlaneVNCameraManager manager(nullptr, 0);
    manager.AttachToPlane(&plane);
    manager.SetTarget(&enemy);
    manager.Update(0.05f);
    ASSERT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    plane.SetButton(CB_TARGET_CAMERA, true);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR) << "not before the plane's update";
    plane.Update(0.01f);
    EXPECT_EQ(manager.GetView(), EPCV_TARGET);
    EXPECT_EQ(manager.GetTargetCameraObject(), &enemy);
    plane.Update(0.01f);
    EXPECT_EQ(manager.GetView(), EPCV_TARGET) << "held";
    plane.SetButton(CB_TARGET_CAMERA, false);
    plane.Update(0.01f);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);

    plane.SetPlaneState(EPS_LANDED);
    manager.Update(0.05f);
    const auto eLanded = manager.GetView();
    plane.SetButton(CB_TARGET_CAMERA, true);
    plane.Update(0.01f);
    EXPECT_EQ(manager.GetView(), eLanded) << "no target view on the ground";
    plane.SetButton(CB_TARGET_CAMERA, false);
}

TEST_F(CPlaneCamerasTest, TheAutomaticCloseViewWaitsTenSecondsAfterTheTakeOffAndLandedFarIsTheLandedView)
{
    CTestPlane& plane = MakePlane(1);
    plane.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
    plane.SetPlaneState(EPS_FLYING);
    CPlaneVNCameraManager manager(nullptr, 0);
    EXPECT_EQ(manager.GetView(), EPCV_COUNT) << "no view before a plane";
    EXPECT_EQ(manager.GetCurrentCamera(), manager.GetViewCamera(EPCV_STEERING_FAR));
    EXPECT_EQ(manager.GetViewCamera(EPCV_COUNT), nullptr);
    EXPECT_EQ(manager.GetViewCamera(-1), nullptr);
    manager.AttachToPlane(&plane);
    // The take-off restarts the clock.
    manager.Update(20.0f);
    plane.SetPlaneState(EPS_TAKINGOFF);
    for (int i = 0; i < 99; ++i)
        manager.Update(0.1f);
    manager.OnViewInput(EPCV_STEERING_CLOSE, true);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR) << "9.9 s";
    manager.Update(0.1f);
    manager.OnViewInput(EPCV_STEERING_CLOSE, true);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_CLOSE);
    EXPECT_FLOAT_EQ(manager.GetBlendTime(), 1.0f);
    // Exactly ten seconds after a take-off is late enough.
    manager.OnViewInput(EPCV_STEERING_FAR, true);
    ASSERT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    plane.SetPlaneState(EPS_FLYING);
    plane.SetPlaneState(EPS_TAKINGOFF);
    manager.Update(10.0f);
    ASSERT_EQ(manager.GetTakeOffTime(), 10.0f);
    manager.OnViewInput(EPCV_STEERING_CLOSE, true);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_CLOSE) << "10 s";
    // The player's cycling: to the close view with a blend, to the far view with a cut.
    CCameraViewOption option(EPCV_STEERING_CLOSE);
    manager.Update(1.1f);
    manager.SetCurrentCamera(manager.GetViewCamera(EPCV_TARGET), 0.0f, true);
    manager.OnViewInput(EPCV_STEERING_CLOSE, false);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_CLOSE);
    EXPECT_FLOAT_EQ(manager.GetBlendTime(), 1.0f);
    manager.Update(1.1f);
    option.Set(EPCV_STEERING_FAR);
    manager.OnViewInput(EPCV_STEERING_FAR, false);
    EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);
    EXPECT_FALSE(manager.IsSwitching()) << "a cut";
    plane.SetPlaneState(EPS_LANDED);
    manager.OnViewInput(EPCV_STEERING_FAR, false);
    EXPECT_EQ(manager.GetView(), EPCV_LANDED);
}

TEST_F(CPlaneCamerasTest, TheAcePointNearestTheTargetOnTheScreenWinsAndTheFirstOnATie)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CTestPlane& enemy = Flying(OrvexVector3f(100.0f, 0.0f, 500.0f));
    CPlaneVNCameraManager manager(nullptr, 0);
    manager.AttachToPlane(&plane);
    manager.SetGlobalPosition(OrvexVector3f(-30.0f, 0.0f, 500.0f));
    EXPECT_EQ(manager.PickTargetCameraPoint(), nullptr) << "no points";
    SAceModeCameraConfig point;
    for (const float fY : {-10.0f, 10.0f, 0.0f})
    {
        point.m_vPosOffset = OrvexVector3f(0.0f, fY, 0.0f);
        m_pRecord->m_AceModeCameras.PushBack(point);
    }
    EXPECT_EQ(manager.PickTargetCameraPoint(), &m_pRecord->m_AceModeCameras[0]) << "no target: the first";
    manager.SetTarget(&enemy);
    EXPECT_EQ(manager.PickTargetCameraPoint(), &m_pRecord->m_AceModeCameras[2]) << "straight ahead, as the target";
    m_pRecord->m_AceModeCameras[2].m_vPosOffset = OrvexVector3f(0.0f, 20.0f, 0.0f);
    EXPECT_EQ(manager.PickTargetCameraPoint(), &m_pRecord->m_AceModeCameras[0]) << "equally far: the first";
}

// The plane outlives its camera manager: the manager leaves the plane's events as it goes, so
// the plane's later events reach nobody.
TEST_F(CPlaneCamerasTest, APlaneDeletedAfterItsCameraManagerFiresItsEventsSafely)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    {
        // Let go of, every camera lets go of it too.
        CPlaneVNCameraManager manager(nullptr, 0);
        manager.AttachToPlane(&plane);
        manager.AttachToPlane(nullptr);
        for (int32_t iView = 0; iView < EPCV_COUNT; ++iView)
            EXPECT_EQ(manager.GetViewCamera(iView)->GetPlane(), nullptr) << iView;
    }
    {
        auto pManager = std::make_unique<CPlaneVNCameraManager>(nullptr, 0);
        pManager->AttachToPlane(&plane);
    }
    plane.SetPlaneState(EPS_FALLING);
    plane.GetCockpitStateEvent().Fire(CObjectWithCockpit::SCockpitState());
    if (CPlaneControlManager* pControls = plane.GetControlManager())
        pControls->GetStallEvent().Fire(ESS_ENTRY);
    m_vPlanes.clear();
}

namespace
{
// The plane's parts: a critical one and another, each of that health out of the maximum.
void SetParts(CTestPlane& plane, float fCritical, float fOther, float fMax = 100.0f)
{
    CInteractiveObject::SPhysicalState& parts = plane.GetPhysicalState();
    parts.Clear();
    for (const float fHealth : {fCritical, fOther})
    {
        CPhysicalPartInfo part;
        part.m_bCritical = parts.GetCount() == 0;
        part.m_fHealth = fHealth;
        part.m_fMaxHealth = fMax;
        parts.PushBack(part);
    }
}

// How far apart two entities' orientations are: the larger change of their forward and up
// axes (about the angle, radians, for small angles).
float AxesApart(const CEntity3D& a, const CEntity3D& b)
{
    return std::max((a.GetGlobalDirection() - b.GetGlobalDirection()).Length(),
                    (a.GetGlobalUpDirection() - b.GetGlobalUpDirection()).Length());
}

struct SInfluenceCase
{
    float m_fInfluence;
    bool m_bPower; // the turn ratio is raised to the influence
};
} // namespace

// The turn rates push the camera sideways (yaw) and up (pitch) by the turn ratio (F x D) /
// (base x davg), raised to the record's distance influence outside 0.9 to 1.1.
TEST_F(CPlaneCamerasTest, TurnRatesMoveTheCameraByTheTurnRatioAndItsInfluence)
{
    for (const SInfluenceCase& c : {SInfluenceCase{1.0f, false}, SInfluenceCase{0.9f, false}, SInfluenceCase{2.0f, true}})
    {
        m_pRecord->m_SteeringCameraFar.m_fDistanceInfluence = c.m_fInfluence;
        CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
        CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
        camera.SetPlane(&plane);
        camera.Activate();
        plane.SetFlightSpeed(10.0f);
        for (int i = 0; i < 200; ++i)
            camera.Update(0.05f);
        plane.SetTurnRates(plane.GetMaxAngularVelocity() * 0.5f);
        camera.Update(0.0f);
        const OrvexVector3f w = plane.GetRelativeAngularVelocity();
        ASSERT_NE(w.x, 0.0f);
        ASSERT_NE(w.y, 0.0f);
        const CEntity3D* pReference = plane.GetVirtualPlane() ? static_cast<CEntity3D*>(plane.GetVirtualPlane()) : &plane;
        float fRatio = (camera.GetSmoothedFieldOfView() * camera.GetSmoothedDistance()) /
                       (camera.GetGlobalFieldOfView() * camera.GetAvgDistance());
        ASSERT_LT(fRatio, 0.9f);
        if (c.m_bPower)
            fRatio = std::pow(fRatio, c.m_fInfluence);
        const SSteeringCameraConfig& block = m_pRecord->m_SteeringCameraFar;
        const OrvexVector3f vOffset = camera.GetGlobalPosition() - plane.GetGlobalPosition();
        EXPECT_NEAR(vOffset.Dot(pReference->GetGlobalSideDirection()),
                    -5.0f * w.x * fRatio * block.m_fHorizCorrection + 10.0f * w.z * fRatio * block.m_fHorizCorrection,
                    1e-3f)
            << c.m_fInfluence;
        EXPECT_NEAR(vOffset.Dot(pReference->GetGlobalUpDirection()),
                    block.m_fHeightOverPlane * camera.GetPositionScale() + 3.0f * w.y * fRatio * block.m_fVertCorrection -
                        4.0f * w.z * w.z * fRatio,
                    1e-3f)
            << c.m_fInfluence;
    }
}

TEST_F(CPlaneCamerasTest, AnAIPlanesCameraTakesTheAIsSpeedRange)
{
    m_pRecord->m_AIMotion.m_fEngineMinSpeed = 20.0f;
    m_pRecord->m_AIMotion.m_fEngineAvgSpeed = 40.0f;
    m_pRecord->m_AIMotion.m_fEngineMaxSpeed = 60.0f;
    CTestPlane& plane = MakePlane(0);
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    camera.SetPlane(&plane);
    float fDistance = 0.0f;
    float fFieldOfView = 0.0f;
    camera.GetTargets(40.0f, fDistance, fFieldOfView);
    EXPECT_FLOAT_EQ(fDistance, 30.0f) << "the AI's average speed";
}

// No shake at full health below the start speed; below half health up to 0.003 rad per axis;
// a destroyed critical part counts as no health at all. The shake turns the camera about its
// forward, up and left axes, in that order, by (2u - 1) x the strength for three draws u.
TEST_F(CPlaneCamerasTest, DamageAndSpeedShakeTheCameraAndALostCriticalPartCountsAsNoHealth)
{
    CTestPlane& plane = MakePlane(1);
    plane.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 500.0f)); // not flying: no wobble
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    camera.SetPlane(&plane);
    camera.Activate();
    const CEntity3D* pReference = plane.GetVirtualPlane() ? static_cast<CEntity3D*>(plane.GetVirtualPlane()) : &plane;
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SSpeedShake saved = physics.GetSpeedShake();
    CPhysicsData::SSpeedShake shake = saved;
    shake.m_fStartRelativeSpeedCamera = 0.5f;
    shake.m_fCameraMultiplier = 0.001f;
    physics.SetSpeedShake(shake);
    ASSERT_GT(plane.GetReferenceSpeed(), 0.0f);
    struct SShake
    {
        float m_fCritical;
        float m_fOther;
        float m_fMax;
        float m_fRelativeSpeed;
        float m_fStrength; // radians
    };
    const float fHalfHealthShake = CameraEase(1.0f - 2.0f * 80.0f / 200.0f) * 0.005f; // 40 and 40 of 200
    for (const SShake& c : {SShake{100.0f, 100.0f, 100.0f, 0.0f, 0.0f}, SShake{50.0f, 50.0f, 100.0f, 0.0f, 0.0f},
                            SShake{0.5f, 100.0f, 100.0f, 0.0f, 0.0f}, SShake{40.0f, 40.0f, 100.0f, 0.0f, fHalfHealthShake},
                            SShake{0.0f, 100.0f, 100.0f, 0.0f, 0.003f}, SShake{0.0f, 0.4f, 0.4f, 0.0f, 0.003f},
                            SShake{100.0f, 100.0f, 100.0f, 1.5f, 0.001f}, SShake{100.0f, 100.0f, 100.0f, 9.0f, 0.003f},
                            SShake{40.0f, 40.0f, 100.0f, 1.5f, fHalfHealthShake + 0.001f}})
    {
        SetParts(plane, c.m_fCritical, c.m_fOther, c.m_fMax);
        plane.SetFlightSpeed(plane.GetReferenceSpeed() * c.m_fRelativeSpeed);
        MsvcSrand(5);
        camera.Update(0.0f);
        // Where the three draws put a camera starting from the reference's orientation.
        MsvcSrand(5);
        CEntity3D expected;
        expected.SetGlobalOrientation(pReference->GetGlobalOrientation());
        if (c.m_fStrength > 0.0f)
        {
            for (int iAxis = 0; iAxis < 3; ++iAxis)
            {
                const float fAngle = (static_cast<float>(MsvcRand()) / MSVC_RAND_MAX * 2.0f - 1.0f) * c.m_fStrength;
                const OrvexVector3f vAxis = iAxis == 0 ? expected.GetGlobalDirection()
                                                       : (iAxis == 1 ? expected.GetGlobalUpDirection()
                                                                     : expected.GetGlobalSideDirection());
                expected.Rotate(vAxis, fAngle);
            }
        }
        EXPECT_LT(AxesApart(camera, expected), 1e-6f)
            << c.m_fCritical << " " << c.m_fOther << " " << c.m_fMax << " " << c.m_fRelativeSpeed;
        EXPECT_EQ(AxesApart(camera, *pReference) > 0.0f, c.m_fStrength > 0.0f) << c.m_fCritical << " " << c.m_fRelativeSpeed;
    }
    physics.SetSpeedShake(saved);
}

TEST_F(CPlaneCamerasTest, TheSteeringCameraEndsItsFrameAboveZOne)
{
    CTestPlane& plane = MakePlane(0); // the AI's: the camera follows the plane itself
    plane.SetLandingPlace(nullptr);
    plane.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 2.0f));
    ASSERT_EQ(plane.GetGlobalPosition().z, 2.0f);
    // Nose straight up: the camera's place behind the plane is under the ground.
    plane.SetGlobalOrientation(OrvexVector3f(0.0f, 0.0f, 1.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    camera.SetPlane(&plane);
    camera.Activate();
    camera.Update(0.05f);
    EXPECT_EQ(camera.GetGlobalPosition().z, 1.0f);
}

// Each wobble channel swings to the other side of where it was, to between half and all of its
// amplitude (0.02 for A and C, 0.01 for B), over its duration factor (75, 150, 75) times the
// swing.
TEST_F(CPlaneCamerasTest, TheWobbleSwingsEachChannelToTheOtherSideWithinItsAmplitude)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CPlaneSteeringCamera camera(CPlaneSteeringCamera::KIND_FAR);
    camera.SetPlane(&plane);
    camera.Activate();
    MsvcSrand(11);
    const float afAmplitude[3] = {0.02f, 0.01f, 0.02f};
    const float afFactor[3] = {75.0f, 150.0f, 75.0f};
    float afLastTarget[3] = {0.0f, 0.0f, 0.0f};
    int aiSwings[3] = {0, 0, 0};
    int aiInside[3] = {0, 0, 0};
    for (int iStep = 0; iStep < 2400; ++iStep)
    {
        camera.Update(0.05f);
        for (int i = 0; i < 3; ++i)
        {
            const CPlaneSteeringCamera::SWobble& channel = camera.GetWobble(i);
            if (channel.m_fTarget == afLastTarget[i])
                continue;
            ++aiSwings[i];
            const float fSize = std::fabs(channel.m_fTarget);
            EXPECT_GE(fSize, 0.5f * afAmplitude[i] - 1e-6f) << i;
            EXPECT_LE(fSize, afAmplitude[i] + 1e-6f) << i;
            aiInside[i] += fSize < afAmplitude[i] * 0.99f && fSize > afAmplitude[i] * 0.51f ? 1 : 0;
            EXPECT_TRUE(channel.m_fStart == 0.0f || (channel.m_fStart > 0.0f) != (channel.m_fTarget > 0.0f)) << i;
            EXPECT_NEAR(channel.m_fDuration, afFactor[i] * std::fabs(channel.m_fStart - channel.m_fTarget), 1e-4f) << i;
            afLastTarget[i] = channel.m_fTarget;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(aiSwings[i], 6) << i;
        EXPECT_GE(aiInside[i], 2) << "swings of many sizes " << i;
    }
}

// The ace view: the AI steers the player's plane and the ace button is held; after the point's
// delay the ace camera shows with the weapons, blending in without stopping the view before;
// releasing the button blends back out, at least 0.25 s. A new request waits its delay again.
TEST_F(CPlaneCamerasTest, TheAceViewWaitsItsDelayShowsAndReturnsWhenReleased)
{
    SAceModeCameraConfig point;
    point.m_fSwitchDelayTime = 0.5f;
    point.m_fActivateLerpTime = 0.8f;
    point.m_fDeactivateLerpTime = 0.1f;
    m_pRecord->m_AceModeCameras.PushBack(point);
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CPlaneVNCameraManager manager(nullptr, 0);
    manager.AttachToPlane(&plane);
    manager.Update(0.05f);
    CObjectWithCockpit::SCockpitState ace;
    ace.m_bAceMode = true;
    manager.OnCockpitState(ace);
    EXPECT_FALSE(manager.IsAcePending()) << "the player steers: no ace view";
    plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
    for (int iRequest = 0; iRequest < 2; ++iRequest)
    {
        manager.OnCockpitState(ace);
        EXPECT_TRUE(manager.IsAcePending());
        EXPECT_EQ(manager.GetAcePoint(), &m_pRecord->m_AceModeCameras[0]);
        manager.Update(0.3f);
        EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR) << "within the delay";
        manager.Update(0.3f);
        EXPECT_EQ(manager.GetView(), EPCV_ACE);
        EXPECT_FALSE(manager.IsAcePending());
        EXPECT_TRUE(manager.AreWeaponsShown());
        EXPECT_FLOAT_EQ(manager.GetBlendTime(), 0.8f);
        EXPECT_FALSE(manager.GetLastKeepMomentum());
        manager.Update(1.0f);
        manager.OnCockpitState(CObjectWithCockpit::SCockpitState());
        EXPECT_EQ(manager.GetView(), EPCV_STEERING_FAR);
        EXPECT_FLOAT_EQ(manager.GetBlendTime(), 0.25f) << "at least a quarter second";
        EXPECT_FALSE(manager.AreWeaponsShown());
        manager.Update(1.0f);
    }
}
