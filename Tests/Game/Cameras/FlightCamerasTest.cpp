// The plane cameras of the views besides the steering ones (nose zoom and near plane, ace,
// landed, crash and falling cameras), the fly-by and orbit cameras, the free-look camera, the
// kill-effect cameras and their manager, and the player camera manager's effects and pass-by
// shake.
#include "Game/Cameras/AceModeCamera.h"
#include "Game/Cameras/CameraGeometry.h"
#include "Game/Cameras/FreeLookCamera.h"
#include "Game/Cameras/LandedCamera.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Cameras/RandomPointInFrontOfPlaneCamera.h"
#include "Game/Cameras/VNKillEffectCameraManager.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxScene.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using PlaneTest::CTestPlane;

class CFlightCamerasTest : public PlaneTest::CPlaneRecordFixture
{
protected:
    // A plane in flight at the place (planes hang under the mission's root: their global
    // setters are refused, the local ones are global).
    CTestPlane& Flying(const OrvexVector3f& vPosition, float fSpeed = 0.0f)
    {
        CTestPlane& plane = MakePlane(1);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetPosition(vPosition);
        plane.SetFlightSpeed(fSpeed);
        return plane;
    }
};

// A cliff face of the terrain's category standing 10 ahead of the origin, frozen where its
// owner put it, in the physics scene made before it.
class CCliffFace
{
public:
    CCliffFace() : m_Face(OrvexVector3f(10.0f, -500.0f, -10.0f), OrvexVector3f(100.0f, 500.0f, 1000.0f), OrvexVector3f(), true)
    {
        m_Face.SetGroup(0x2);
        m_Owner.SetTransform(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexMatrix3x3());
        m_Owner.AddObject(&m_Face);
    }
    ~CCliffFace() { m_Owner.RemoveObject(&m_Face); }
    CCliffFace(const CCliffFace&) = delete;
    CCliffFace& operator=(const CCliffFace&) = delete;

private:
    CPhysXBox m_Face;
    CCollisional m_Owner{1, 0};
};

SKillCamStep CameraStep(int32_t iCameraType, float fChangeTime, float fDistance = 30.0f)
{
    SKillCamStep step;
    step.m_iType = EKCS_CHANGE_CAMERA;
    step.m_fChangeTime = fChangeTime;
    step.m_Camera.m_fDistance = fDistance;
    step.m_Camera.m_iCameraType = iCameraType;
    return step;
}
} // namespace

// ---- nose camera

TEST_F(CFlightCamerasTest, TheNoseCameraZoomsToTheAceFieldOfViewInTwoSecondsAndBack)
{
    m_pRecord->m_NoseCamera.m_fFov = 1.2f;
    m_pRecord->m_NoseCamera.m_fAceModeFov = 0.4f;
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CNoseCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    EXPECT_FLOAT_EQ(camera.GetCurrentFieldOfView(), 1.2f);
    camera.SetAceMode(true);
    camera.Update(1.0f);
    EXPECT_NEAR(camera.GetCurrentFieldOfView(), 0.8f, 1e-5f) << "half-way through the eased zoom";
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(camera.GetCurrentFieldOfView(), 0.4f);
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(camera.GetCurrentFieldOfView(), 0.4f) << "the zoom stops at the ace view";
    camera.SetAceMode(false);
    camera.Update(2.0f);
    EXPECT_FLOAT_EQ(camera.GetCurrentFieldOfView(), 1.2f);
    camera.Deactivate();
}

// The nose camera's probe sphere (radius 4, 8 ahead of the camera) meets the world as the
// physics finds it: a plane flying up to a cliff face (a box of the terrain's category) close
// enough for the sphere to reach it has the near plane pulled in, for as long as the steps report
// the touch; backing away lets it go. On the ground (landing) the same touch no longer pulls.
TEST_F(CFlightCamerasTest, TheNoseProbePullsTheNearPlaneInOnlyInFlightAndOnlyWhileItTouches)
{
    CVNPhysXManager physics;
    CCliffFace cliff;

    const OrvexVector3f vAway(-300.0f, 0.0f, 500.0f);
    const OrvexVector3f vAtTheFace(0.0f, 0.0f, 500.0f);
    CTestPlane& plane = Flying(vAway);
    CNoseCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    ASSERT_NE(camera.GetProbe(), nullptr);
    // A frame as the engine runs it: the bodies take their owners' places, the scene steps, the
    // physics manager delivers the step's contacts, then the plane and its camera update.
    // (A landing plane is left as it is set: with no runway under it, its own update would end
    // the landing.)
    auto frame = [&]() {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        physics.GetScene()->simulate(1.0f / 60.0f);
        physics.Update(1.0f / 60.0f);
        if (plane.GetPlaneState().m_iState == EPS_FLYING)
            plane.Update(1.0f / 60.0f);
        camera.Update(1.0f / 60.0f);
    };
    // Each place taken for a step ahead, so that the camera stands there when the scene steps.
    auto flyTo = [&](const OrvexVector3f& vPlace) {
        plane.SetPosition(vPlace);
        plane.SetFlightSpeed(0.0f);
        if (plane.GetPlaneState().m_iState == EPS_FLYING)
            plane.Update(0.0f);
        camera.Update(0.0f);
    };
    flyTo(vAway);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(camera.IsNearPlanePulledIn()) << "far from the face";

    flyTo(vAtTheFace);
    frame();
    EXPECT_TRUE(camera.IsNearPlanePulledIn()) << "the sphere reaches into the face";
    frame();
    EXPECT_TRUE(camera.IsNearPlanePulledIn()) << "still touching";
    flyTo(vAway);
    frame();
    EXPECT_FALSE(camera.IsNearPlanePulledIn()) << "no contact in the last step: the near plane goes back";

    // Landing: the state event marks the plane on the ground, and a touch no longer pulls.
    plane.SetPlaneState(EPS_LANDING);
    EXPECT_TRUE(camera.IsOnGround());
    flyTo(vAtTheFace);
    frame();
    frame();
    EXPECT_TRUE(camera.IsOnGround());
    EXPECT_FALSE(camera.IsNearPlanePulledIn());
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_FALSE(camera.IsOnGround());
    flyTo(vAtTheFace);
    frame();
    EXPECT_TRUE(camera.IsNearPlanePulledIn()) << "flying again, the same touch pulls";
    camera.Deactivate();
    // Deactivated, the camera hears no more of the plane's states.
    plane.SetPlaneState(EPS_LANDING);
    EXPECT_FALSE(camera.IsOnGround());
}

// On a split screen the second player's nose camera pulls in, gives back and at its end restores
// the near plane of the second view, and leaves the first view's alone.
TEST_F(CFlightCamerasTest, TheSecondPlayersNoseCameraWorksTheNearPlaneOfItsOwnView)
{
    CVNPhysXManager physics;
    CCliffFace cliff;
    VSmartPtr<IVRendererNode> aspSaved[2] = {Vision::Renderer.GetRendererNode(0), Vision::Renderer.GetRendererNode(1)};
    VSmartPtr<IVRendererNode> aspViews[2] = {new IVRendererNode(new VisRenderContext_cl("First")),
                                             new IVRendererNode(new VisRenderContext_cl("Second"))};
    aspViews[0]->GetReferenceContext()->SetClipPlanes(0.5f, 8000.0f);
    aspViews[1]->GetReferenceContext()->SetClipPlanes(1.0f, 6000.0f);
    for (int i = 0; i < 2; ++i)
        Vision::Renderer.SetRendererNode(i, aspViews[i]);
    auto nearOf = [&](int iView) {
        float fNear = 0.0f, fFar = 0.0f;
        aspViews[iView]->GetReferenceContext()->GetClipPlanes(fNear, fFar);
        return fNear;
    };

    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CNoseCamera camera;
    camera.SetPlayerIndex(1);
    camera.SetPlane(&plane);
    plane.SetPosition(OrvexVector3f(-300.0f, 0.0f, 500.0f));
    camera.Activate();
    // Each frame as the engine runs it, with the plane taking its place a step ahead.
    auto frameAt = [&](const OrvexVector3f& vPlace) {
        plane.SetPosition(vPlace);
        plane.SetFlightSpeed(0.0f);
        plane.Update(0.0f);
        camera.Update(0.0f);
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        physics.GetScene()->simulate(1.0f / 60.0f);
        physics.Update(1.0f / 60.0f);
        plane.Update(1.0f / 60.0f);
        camera.Update(1.0f / 60.0f);
    };
    for (int i = 0; i < 3; ++i)
        frameAt(OrvexVector3f(-300.0f, 0.0f, 500.0f));
    EXPECT_FLOAT_EQ(nearOf(1), 1.0f);
    frameAt(OrvexVector3f(0.0f, 0.0f, 500.0f));
    ASSERT_TRUE(camera.IsNearPlanePulledIn());
    EXPECT_FLOAT_EQ(nearOf(1), CNoseCamera::PULLED_NEAR_PLANE);
    EXPECT_FLOAT_EQ(nearOf(0), 0.5f) << "the first view is not this camera's";
    frameAt(OrvexVector3f(-300.0f, 0.0f, 500.0f));
    EXPECT_FALSE(camera.IsNearPlanePulledIn());
    EXPECT_FLOAT_EQ(nearOf(1), 1.0f) << "the second view's own near plane back";
    frameAt(OrvexVector3f(0.0f, 0.0f, 500.0f));
    ASSERT_TRUE(camera.IsNearPlanePulledIn());
    camera.Deactivate();
    EXPECT_FLOAT_EQ(nearOf(1), 1.0f) << "leaving the nose view gives the second view its near plane back";
    EXPECT_FLOAT_EQ(nearOf(0), 0.5f);
    for (int i = 0; i < 2; ++i)
        Vision::Renderer.SetRendererNode(i, aspSaved[i]);
}

// ---- landed, crash and falling cameras

TEST_F(CFlightCamerasTest, TheLandedCameraBlendsFromParkedToRollingByTheSquareOfTakeOffSpeed)
{
    m_pRecord->m_LandedCamera.m_fFov = 1.0f;
    m_pRecord->m_LandedCamera.m_vPosOffset = OrvexVector3f(-10.0f, 2.0f, 3.0f);
    m_pRecord->m_LandedCamera.m_afOrient[3] = 1.0f;
    m_pRecord->m_LandedCamera.m_fShake = 0.0f;
    m_pRecord->m_PlayerMotion.m_fEngineMinSpeedToStart = 40.0f;
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 0.0f));
    CLandedCamera camera;
    camera.SetPlane(&plane);
    const float fGlobal = CGlobalData::GetInstance()->m_physicsData.GetFov()->m_fGlobalFov;
    const float fFactor = camera.GetAspectFactor();
    struct SCase
    {
        float m_fSpeed;
        float m_fShare; // of the way from parked to rolling
    };
    for (const SCase& c : {SCase{0.0f, 0.0f}, SCase{20.0f, 0.25f}, SCase{40.0f, 1.0f}, SCase{80.0f, 1.0f}})
    {
        SCOPED_TRACE(c.m_fSpeed);
        plane.SetFlightSpeed(c.m_fSpeed);
        camera.Activate();
        EXPECT_NEAR(camera.GetFieldOfViewAngle(), (1.0f + (fGlobal - 1.0f) * c.m_fShare) * fFactor, 1e-4f);
    }
    plane.SetFlightSpeed(0.0f);
    camera.Activate();
    EXPECT_NEAR(camera.GetGlobalPosition().y, 2.0f, 1e-4f) << "the parked offset's side is not scaled";
}

TEST_F(CFlightCamerasTest, FallingCamerasTrailAndZoomAsTheirCurvesSay)
{
    struct SCase
    {
        float m_fTime;
        float m_fTrail;
        float m_fZoom;
    };
    for (const SCase& c : {SCase{0.0f, 16.0f, 1.0f}, SCase{2.0f, 36.0f, 0.75f}, SCase{3.5f, 56.25f, 0.25f},
                           SCase{13.4f, 300.0f, 0.25f}, SCase{60.0f, 300.0f, 0.25f}})
    {
        SCOPED_TRACE(c.m_fTime);
        EXPECT_FLOAT_EQ(CPlaneFallingCamera::TrailDistance(c.m_fTime), c.m_fTrail);
        EXPECT_FLOAT_EQ(CPlaneFallingNoRotationCamera::ZoomFactor(c.m_fTime), c.m_fZoom);
    }
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 1000.0f));
    CPlaneFallingCamera falling;
    falling.SetPlane(&plane);
    falling.Activate();
    falling.Update(0.0f);
    const OrvexVector3f vTrail = falling.GetGlobalPosition() - plane.GetGlobalPosition();
    EXPECT_NEAR(vTrail.x, -16.0f, 1e-3f) << "16 behind along the plane's heading (the ground clamp may lift it)";
    CPlaneFallingNoRotationCamera still;
    still.SetPlane(&plane);
    still.Activate();
    plane.SetPosition(OrvexVector3f(500.0f, 0.0f, 800.0f));
    for (int i = 0; i < 100; ++i)
        still.Update(0.1f);
    const OrvexVector3f vMoved = still.GetGlobalPosition() - still.GetAnchor();
    EXPECT_LT(std::fabs(vMoved.x) + std::fabs(vMoved.y), 1e-3f) << "it never leaves where the fall began";
    EXPECT_GT(still.GetGlobalDirection().x, 0.5f) << "it turned to the plane";
}

TEST_F(CFlightCamerasTest, TheCrashCameraRisesFromThirtyFiveBackToTheAnchorInThreeSeconds)
{
    CTestPlane& plane = Flying(OrvexVector3f(100.0f, 0.0f, 50.0f));
    plane.SetRespawnPosition(OrvexVector3f(100.0f, 400.0f, 0.0f));
    CPlaneCrashCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    camera.Update(0.0f);
    const OrvexVector3f vAnchor(100.0f, 400.0f, 200.0f);
    EXPECT_NEAR((camera.GetAnchor() - vAnchor).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((camera.GetStartPoint() - plane.GetGlobalPosition()).Length(), 35.0f, 1e-3f);
    for (int i = 0; i < 31; ++i)
        camera.Update(0.1f);
    EXPECT_LT((camera.GetGlobalPosition() - vAnchor).Length(), 4.0f) << "at the anchor but for the wobble";
}

// ---- fly-by, orbit and free look

TEST_F(CFlightCamerasTest, TheFlyByCameraPicksAPointAheadEachHundredAndFiftyUnitsFlown)
{
    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f), 100.0f);
    CRandomPointInFrontOfPlaneCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    EXPECT_FLOAT_EQ(camera.GetDistanceLeft(), 150.0f);
    EXPECT_NEAR((camera.GetGlobalPosition() - plane.GetGlobalPosition()).Length(), 0.0f, 1e-3f);
    for (int i = 0; i < 15; ++i)
        camera.Update(0.1f);
    EXPECT_NEAR(camera.GetDistanceLeft(), 0.0f, 1e-3f) << "not yet below 0 after 1.5 s";
    camera.Update(0.1f);
    EXPECT_FLOAT_EQ(camera.GetDistanceLeft(), 150.0f);
    for (int iPoint = 0; iPoint < 20; ++iPoint)
    {
        camera.ChoosePoint();
        const OrvexVector3f d = camera.GetGlobalPosition() - plane.GetGlobalPosition();
        EXPECT_NEAR(d.Length(), 150.0f, 1e-2f);
        EXPECT_GT(d.x / d.Length(), std::cos(0.0708f)) << "within 0.05 rad in yaw and in pitch of straight ahead";
        EXPECT_LT(camera.GetGlobalDirection().x, 0.0f) << "looking back at the plane";
    }
    plane.SetFlightSpeed(0.0f);
    camera.Activate();
    for (int i = 0; i < 100; ++i)
        camera.Update(0.1f);
    EXPECT_FLOAT_EQ(camera.GetDistanceLeft(), 150.0f) << "a plane standing still keeps the first view";
}

TEST_F(CFlightCamerasTest, TheOrbitStaysFiftyOnTheWestSideAndItsZoomAndLockHoldTheirLimits)
{
    CTestPlane& plane = Flying(OrvexVector3f(10.0f, 20.0f, 500.0f));
    plane.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    CRotateAroundPlaneCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    camera.Update(0.1f);
    const OrvexVector3f d = camera.GetGlobalPosition() - plane.GetGlobalPosition();
    EXPECT_NEAR(d.Length(), 50.0f, 1e-2f);
    EXPECT_LT(d.x, -49.0f) << "on the world -x side whatever the heading";
    for (float fAmount : {-100.0f, 100.0f})
    {
        camera.AddZoom(fAmount);
        EXPECT_GE(camera.GetZoom(), CRotateAroundPlaneCamera::MIN_ZOOM);
        EXPECT_LE(camera.GetZoom(), CRotateAroundPlaneCamera::MAX_ZOOM);
    }
    camera.SetInputLocked(true);
    camera.AddRotation(1.0f, 1.0f);
    EXPECT_EQ(camera.GetYaw(), 0.0f);
    CTestPlane& other = Flying(OrvexVector3f(0.0f, 0.0f, 0.0f));
    camera.SetPlane(&other);
    EXPECT_EQ(camera.GetFollowedPlane(), &plane) << "a new plane is followed from the next activation";
}

TEST(CFreeLookCameraTest, TheFieldOfViewStaysWithinItsLimitsAndWithoutRatesTheCameraStays)
{
    CFreeLookCamera camera;
    camera.Activate();
    camera.ChangeFieldOfView(-10.0f);
    EXPECT_FLOAT_EQ(camera.GetFreeFieldOfView(), CFreeLookCamera::MIN_FIELD_OF_VIEW);
    camera.ChangeFieldOfView(10.0f);
    EXPECT_FLOAT_EQ(camera.GetFreeFieldOfView(), CFreeLookCamera::MAX_FIELD_OF_VIEW);
    camera.SetGlobalPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(camera.GetGlobalPosition().x, 1.0f);
    camera.SetMoveVelocity(OrvexVector3f(1.0f, 0.0f, 0.0f));
    camera.Update(0.5f);
    EXPECT_NEAR(camera.GetGlobalPosition().x, 6.0f, 1e-4f) << "velocity x dt x 10 along its own forward axis";
}

// ---- kill-effect cameras

TEST_F(CFlightCamerasTest, KillCameraStepsCutThenBlendTheSameStepTwiceDoesNothingAndAnUnknownTypeStartsNothing)
{
    CTestPlane& victim = Flying(OrvexVector3f(100.0f, 0.0f, 500.0f));
    CTestPlane& killer = Flying(OrvexVector3f(0.0f, 0.0f, 480.0f));
    CVNKillEffectCameraManager manager(nullptr, 0);
    const SKillCamStep first = CameraStep(EKEC_SPHERE, 0.7f);
    const SKillCamStep second = CameraStep(EKEC_INVERTED_TARGET, 0.4f);
    const SKillCamStep unknown = CameraStep(7, 0.4f);
    manager.StartKillEffect(&victim, &killer, &first);
    EXPECT_EQ(manager.GetCurrentCameraRef(), manager.GetKillCamera(EKEC_SPHERE));
    EXPECT_EQ(manager.GetBlendTime(), 0.0f) << "the first step cuts";
    manager.Update(0.1f);
    manager.StartKillEffect(&victim, &killer, &first);
    EXPECT_EQ(manager.GetCurrentCameraRef(), manager.GetKillCamera(EKEC_SPHERE));
    manager.StartKillEffect(&victim, &killer, &second);
    EXPECT_EQ(manager.GetCurrentCameraRef(), manager.GetKillCamera(EKEC_INVERTED_TARGET));
    EXPECT_FLOAT_EQ(manager.GetBlendTime(), 0.4f) << "a later step blends with its own time";
    manager.StartKillEffect(&victim, &killer, &unknown);
    EXPECT_EQ(manager.GetCurrentStep(), &unknown);
    EXPECT_EQ(manager.GetCurrentCameraRef(), manager.GetKillCamera(EKEC_INVERTED_TARGET)) << "no camera of type 7";
    manager.StartKillEffect(nullptr, nullptr, nullptr);
    EXPECT_EQ(manager.GetVictim(), nullptr);
    // The sphere camera sits on its fixed world offset from the victim.
    CBaseKillEffectCamera* pSphere = manager.GetKillCamera(EKEC_SPHERE);
    pSphere->Update(0.1f);
    const OrvexVector3f d = pSphere->GetGlobalPosition() - victim.GetGlobalPosition();
    EXPECT_NEAR(d.x, -29.850f, 1e-2f);
    EXPECT_NEAR(d.z, 2.995f, 1e-2f);
}

TEST_F(CFlightCamerasTest, TheFlyByEndsMirroredAndAZoomAtOneHeightDriftsLevelAcrossTheLine)
{
    CTestPlane& victim = Flying(OrvexVector3f(100.0f, 0.0f, 500.0f));
    CTestPlane& killer = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CVNKillEffectCameraManager manager(nullptr, 0);
    SKillCamStep flyBy = CameraStep(EKEC_FLY_BY, 0.0f, 20.0f);
    flyBy.m_Camera.m_afValues[2] = 0.0f; // a flight time of 0: at the end at once
    CFlyByKillEffectCamera* pFlyBy = static_cast<CFlyByKillEffectCamera*>(manager.GetKillCamera(EKEC_FLY_BY));
    for (unsigned int uSeed = 1; uSeed < 40; ++uSeed)
    {
        MsvcSrand(uSeed);
        manager.StartKillEffect(&victim, &killer, nullptr);
        manager.StartKillEffect(&victim, &killer, &flyBy);
        const int32_t* s = pFlyBy->GetSigns();
        EXPECT_TRUE(s[0] != s[2] || s[1] != s[3]) << "seed " << uSeed;
    }
    pFlyBy->Update(0.1f);
    EXPECT_TRUE(std::isfinite(pFlyBy->GetGlobalPosition().x));
    EXPECT_NEAR((pFlyBy->GetGlobalPosition() - victim.GetGlobalPosition()).Length(), 20.0f, 1e-2f);
    SKillCamStep zoom = CameraStep(EKEC_ZOOM, 0.0f);
    manager.StartKillEffect(&victim, &killer, &zoom);
    const CZoomKillEffectCamera* pZoom = static_cast<CZoomKillEffectCamera*>(manager.GetKillCamera(EKEC_ZOOM));
    const OrvexVector3f& vDrift = pZoom->GetDriftDirection();
    EXPECT_TRUE(std::isfinite(vDrift.x) && std::isfinite(vDrift.y) && std::isfinite(vDrift.z));
    EXPECT_NEAR(vDrift.Length(), 1.0f, 1e-4f);
    EXPECT_EQ(vDrift.z, 0.0f);
    EXPECT_NEAR(vDrift.x, 0.0f, 1e-5f) << "across the line from killer to victim";
    // A vertical move time of 0 is an instant move, and the progress never passes 1.
    for (int i = 0; i < 5; ++i)
        manager.GetKillCamera(EKEC_ZOOM)->Update(0.1f);
    EXPECT_EQ(pZoom->GetProgress(), 1.0f);
}

// ---- player camera manager

TEST(CPlayerCameraEffectsTest, ShakesAndOverridesBlendAsAsked)
{
    CPlayerVNCameraManager manager(nullptr, 0);
    // An additional shake over a constant 0 starts at its intensity and eases to 0.
    manager.AddCameraShake(0.2f, 1.0f);
    struct SCase
    {
        float m_fDt;
        float m_fShake;
    };
    for (const SCase& c : {SCase{0.25f, 0.2f - 0.2f * 0.125f}, SCase{0.25f, 0.1f}, SCase{0.5f, 0.0f}, SCase{0.5f, 0.0f}})
    {
        manager.Update(c.m_fDt);
        EXPECT_NEAR(manager.GetShakeIntensity(), c.m_fShake, 1e-5f);
    }
    manager.SetHandShakeIntensity(5.0f, 0.0f, 1.0f);
    manager.Update(0.1f);
    EXPECT_FLOAT_EQ(manager.GetHandShakeIntensity(), 0.5f) << "a tenth, at once without a time";
    // The rotation offset: all of it in the next frame without a time.
    manager.RotateCamera(90.0f, 0.0f, 0.0f, 0.0f);
    manager.Update(0.1f);
    EXPECT_NEAR(manager.GetRotationOffset().x, 1.5707964f, 1e-5f);
    manager.RotateCamera(0.0f, 0.0f, 0.0f, 2.0f);
    manager.Update(1.0f);
    EXPECT_NEAR(manager.GetRotationOffset().x, 1.5707964f * 0.5f, 1e-5f);
    // A restore without a time does nothing.
    manager.OverwriteCurrentCameraFov(-1.0f, 0.0f);
    EXPECT_FALSE(manager.IsFovOverridden());
    // A paused game (dt 0) freezes the effects.
    manager.AddCameraShake(3.0f, 1.0f);
    manager.Update(0.0f);
    EXPECT_EQ(manager.GetShakeIntensity(), 0.0f);
}

TEST(CPlayerCameraEffectsTest, PassByValuesFollowDistanceAndVisibilityAndExplosionsAreCapped)
{
    struct SCase
    {
        float m_fSpeed;
        float m_fDistance;
        bool m_bSeen;
        float m_fValue;
    };
    for (const SCase& c : {SCase{100.0f, 0.0f, true, 0.0f}, SCase{100.0f, 150.0f, true, 10.0f},
                           SCase{100.0f, 150.0f, false, 2.0f}, SCase{100.0f, 1000.0f, true, 10.0f}})
        EXPECT_NEAR(CPlayerVNCameraManager::PlanePassByValue(c.m_fSpeed, c.m_fDistance, c.m_bSeen), c.m_fValue, 1e-3f)
            << c.m_fDistance;
    EXPECT_FLOAT_EQ(CPlayerVNCameraManager::ExplosionPassByValue(0.0f, 0.0f), 20.0f) << "30 capped to 20";
    EXPECT_NEAR(CPlayerVNCameraManager::ExplosionPassByValue(0.0f, 200.0f), 5.0f, 1e-3f);
    EXPECT_NEAR(CPlayerVNCameraManager::ExplosionPassByValue(30.0f, 200.0f), 15.0f, 1e-3f);
}

TEST(CPlayerCameraEffectsTest, ThePassByBoxTravelsWithTheCameraAndSwitchesOff)
{
    CPlayerVNCameraManager manager(nullptr, 0);
    ASSERT_NE(manager.GetPassByBox(), nullptr);
    EXPECT_EQ(manager.GetCollisional()->GetObjectsCount(), 1);
    manager.EnableShakingCamera(false);
    EXPECT_EQ(manager.GetCollisional()->GetObjectsCount(), 0);
    manager.EnableShakingCamera(true);
    EXPECT_EQ(manager.GetCollisional()->GetObjectsCount(), 1) << "back with the camera";
    // A report with no contact still sounds and starts a shake of 0.
    ICollisionallObject3dInterface::SCollisionInfo info;
    manager.OnPlanePassBy(&info);
    manager.SetCameraCollisions(false);
    manager.AddCameraShake(1.0f, 1.0f);
    manager.OnPlanePassBy(&info);
    manager.Update(0.001f);
    EXPECT_GT(manager.GetShakeIntensity(), 0.9f) << "switched off, the box leaves the shake alone";
}

namespace
{
// The rumble requests the camera sends to the player's rumble manager.
struct SPassByRumbles
{
    void OnRumble(const SCameraRumble* pRequest) { m_vKinds.push_back(pRequest->m_iKind); }
    std::vector<int32_t> m_vKinds;
};
} // namespace

// A plane flying into the pass-by box shakes the camera and asks for a rumble: the physics hears
// it after the step (the planes' group and the box's are kept apart in the scene, so that no
// wreck bounces off the camera; the manager hears the pair by overlap). A plane the last frame
// did not show shakes a fifth as hard (the test's planes are never drawn). The player's own plane
// in the box, or a plane still there from the step before, leaves a running shake alone; out of
// the box for a step and in again, the plane shakes the camera again, also after the shaking was
// switched off and on.
TEST_F(CFlightCamerasTest, APlaneFlyingIntoThePassByBoxShakesTheCameraAndTheOwnPlaneDoesNot)
{
    CVNPhysXManager physics;
    CPlayerVNCameraManager manager(nullptr, 0);
    SPassByRumbles rumbles;
    manager.GetRumbleEvent().Add(&rumbles, &SPassByRumbles::OnRumble);
    CTestPlane& own = Flying(OrvexVector3f(20.0f, 0.0f, 0.0f));
    CTestPlane& other = Flying(OrvexVector3f(500.0f, 0.0f, 0.0f), 100.0f); // beyond the box
    own.ReapplyEnabled();
    other.ReapplyEnabled();
    manager.SetPlane(&own);
    // A frame as the engine runs it: the entities hand their places to their collisional sets,
    // the scene steps, the physics manager delivers the step's contacts.
    auto step = [&physics]() {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        physics.GetScene()->simulate(1.0f / 60.0f);
        physics.Update(1.0f / 60.0f);
    };
    for (int i = 0; i < 3; ++i)
        step();

    manager.AddCameraShake(5.0f, 1.0f);
    step();
    manager.Update(0.001f);
    EXPECT_GT(manager.GetShakeIntensity(), 4.9f) << "the own plane in the box shakes nothing";
    EXPECT_TRUE(rumbles.m_vKinds.empty());

    // The other plane comes in 60 ahead of the camera: 100 across, (100^2 x 0.001) x 0.18 x 0.2.
    const float fShake = CPlayerVNCameraManager::PlanePassByValue(100.0f, 60.0f, false);
    other.SetPosition(OrvexVector3f(60.0f, 0.0f, 0.0f));
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    step();
    const std::string sRunLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(manager.GetPassingPlane(), &other);
    EXPECT_EQ(sRunLog, "[skarrow] camera of player 0: a plane passes by at 60 m, shake 0.36, rumble 0.01\n")
        << "a plane without a name, told as such";
    manager.Update(0.001f);
    EXPECT_NEAR(manager.GetShakeIntensity(), fShake, 0.01f);
    EXPECT_NEAR(fShake, 0.36f, 1e-3f);
    ASSERT_EQ(rumbles.m_vKinds.size(), 1u);
    EXPECT_EQ(rumbles.m_vKinds[0], 3) << "a passing plane's rumble";

    manager.AddCameraShake(5.0f, 1.0f);
    step();
    manager.Update(0.001f);
    EXPECT_GT(manager.GetShakeIntensity(), 4.9f) << "a plane shakes the camera as it comes in, once";
    EXPECT_EQ(rumbles.m_vKinds.size(), 1u);

    for (bool bSwitched : {false, true})
    {
        SCOPED_TRACE(bSwitched ? "switched off and on" : "left on");
        if (bSwitched)
        {
            manager.EnableShakingCamera(false);
            manager.EnableShakingCamera(true);
        }
        other.SetPosition(OrvexVector3f(500.0f, 0.0f, 0.0f));
        step();
        manager.Update(0.001f);
        manager.AddCameraShake(5.0f, 1.0f);
        other.SetPosition(OrvexVector3f(60.0f, 0.0f, 0.0f));
        step();
        manager.Update(0.001f);
        EXPECT_NEAR(manager.GetShakeIntensity(), fShake, 0.01f);
    }
    EXPECT_EQ(rumbles.m_vKinds.size(), 3u);
    manager.GetRumbleEvent().Remove(&rumbles, &SPassByRumbles::OnRumble);
}

// The pass-by box reaches 200 ahead of the camera and 25 below it, and turns with it; the nose
// camera's probe sphere sits 8 ahead of the camera: each body keeps its place in its camera's
// frame as the camera hands its pose to its collisional set.
TEST_F(CFlightCamerasTest, ThePassByBoxAndTheNoseProbeKeepTheirPlacesInTheirCamerasFrames)
{
    CVNPhysXManager physics;
    auto step = [&physics]() {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        physics.GetScene()->simulate(1.0f / 60.0f);
        physics.Update(1.0f / 60.0f);
    };
    // A quarter turn to the left: forward +y, side -x, up +z.
    const OrvexMatrix3x3 mLeft = OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f),
                                                             OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                             OrvexVector3f(0.0f, 0.0f, 1.0f));
    CPlayerVNCameraManager manager(nullptr, 0);
    manager.SetPosition(OrvexVector3f(1000.0f, 2000.0f, 300.0f));
    manager.SetOrientation(mLeft);
    step();
    step();
    const NxActor* pBox = manager.GetPassByBox()->GetActor(0);
    ASSERT_NE(pBox, nullptr);
    const NxVec3 vBox = pBox->getGlobalPosition();
    EXPECT_NEAR(vBox.x, 1000.0f, 1e-3f);
    EXPECT_NEAR(vBox.y, 2100.0f, 1e-3f) << "100 ahead: the box's centre, its far face 200 ahead";
    EXPECT_NEAR(vBox.z, 275.0f, 1e-3f);
    EXPECT_NEAR(pBox->getGlobalOrientation().m[1][0], 1.0f, 1e-6f) << "turned with the camera";

    CTestPlane& plane = Flying(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CNoseCamera camera;
    camera.SetPlane(&plane);
    camera.Activate();
    camera.SetPosition(OrvexVector3f(-50.0f, 40.0f, 700.0f));
    camera.SetOrientation(mLeft);
    step();
    const NxActor* pProbe = camera.GetProbe()->GetActor(0);
    ASSERT_NE(pProbe, nullptr);
    const NxVec3 vProbe = pProbe->getGlobalPosition();
    EXPECT_NEAR(vProbe.x, -50.0f, 1e-3f);
    EXPECT_NEAR(vProbe.y, 48.0f, 1e-3f) << "8 ahead of the camera";
    EXPECT_NEAR(vProbe.z, 700.0f, 1e-3f);
    camera.Deactivate();
}
