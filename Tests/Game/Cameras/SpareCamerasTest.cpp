// The cameras nothing in the game makes: the plane flying camera's distance curve, field-of-view
// correction and take-off and landing transitions; the cinematic camera's drift and its random
// noise; the bullet camera's rocket zoom, its distance behind a bomb and a projectile that ends
// or stops flying under it. Over flat ground at height 0 where the ground matters.
#include "Game/Cameras/BulletCamera.h"
#include "Game/Cameras/CinematicCamera.h"
#include "Game/Cameras/PlaneFlyingCamera.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using PlaneTest::CTestPlane;

using TracerTest::CFlatGroundTestWorld;

// The plane record's back camera: near 57.735 and far 173.205 (100 and 300 x tan 30), elevation
// 10 degrees, no sideways offset; player speeds 60 to 160 (middle 110).
class CPlaneFlyingCameraTest : public PlaneTest::CPlaneRecordFixture
{
protected:
    void SetUp() override
    {
        PlaneTest::CPlaneRecordFixture::SetUp();
        SBackCameraConfig& back = m_pRecord->m_BackCamera;
        back.m_fMinDistance = 100.0f;
        back.m_fMaxDistance = 300.0f;
        back.m_fAngle = 10.0f;
        back.m_fRightFraction = 0.0f;
        back.m_fVertAlign = back.m_fVertAlignMin = back.m_fVertAlignMax = 0.0f;
        m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = 60.0f;
        m_pRecord->m_PlayerMotion.m_fEngineMaxSpeed = 160.0f;
    }
    CTestPlane& Plane(int32_t iState, float fSpeed)
    {
        CTestPlane& plane = MakePlane(1);
        plane.SetPlaneState(iState);
        plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 1000.0f));
        plane.SetFlightSpeed(fSpeed);
        return plane;
    }
    static constexpr float NEAR = 57.735f;
    static constexpr float FAR = 173.205f;
};

// A bullet of a kind that flies while the test says so.
class CTestBullet : public GameObjectsTest::CFakeBullet
{
public:
    explicit CTestBullet(int iType) : CFakeBullet(nullptr, iType, 0.0f, 0.0f) {}
    bool IsFlying() override { return m_bFlying; }
    bool m_bFlying = true;
};
} // namespace

// ---- plane flying camera

// The distance curve at a few speeds with the attach field of view, and the field-of-view
// correction: a wider view brings the camera closer in proportion to tan(F0/2) / tan(F/2).
TEST_F(CPlaneFlyingCameraTest, TheDistanceFollowsTheArctangentCurveAndTheFieldOfView)
{
    CTestPlane& plane = Plane(EPS_FLYING, 110.0f);
    m_pRecord->m_BackCamera.m_fRightSlope = 0.5f;
    CReportCapture reports;
    CPlaneFlyingCamera camera;
    camera.SetPlane(&plane);
    EXPECT_FALSE(reports.Contains("flying camera")) << "a usable record is not reported";
    EXPECT_NEAR(camera.GetNearDistance(), NEAR, 1e-2f);
    EXPECT_NEAR(camera.GetFarDistance(), FAR, 1e-2f);
    EXPECT_FLOAT_EQ(camera.GetMiddleSpeed(), 110.0f);
    const float F0 = camera.GetConfiguredFieldOfView();
    struct SCase
    {
        float m_fSpeed;
        float m_fFieldOfView;
        float m_fLow, m_fHigh; // the share of the way from near to far, before the correction
    };
    const SCase aCases[] = {
        {110.0f, F0, 0.4999f, 0.5001f},      // the middle speed: half way
        {160.0f, F0, 0.81f, 0.83f},          // the maximum: atan(1.5625)
        {5000.0f, F0, 0.99f, 1.0f},          // far above: nearly far
        {-5000.0f, F0, 0.0f, 0.01f},         // far below: nearly near
        {110.0f, F0 + 0.3f, 0.4999f, 0.5001f}, // wider: closer by the tangents
        {110.0f, F0 - 0.3f, 0.4999f, 0.5001f}, // narrower: farther
    };
    for (const SCase& c : aCases)
    {
        const float fCorrection = std::tan(F0 * 0.5f) / std::tan(c.m_fFieldOfView * 0.5f);
        const float fShare = (camera.GetTargetDistance(c.m_fSpeed, c.m_fFieldOfView) / fCorrection - NEAR) / (FAR - NEAR);
        EXPECT_GE(fShare, c.m_fLow) << c.m_fSpeed << " " << c.m_fFieldOfView;
        EXPECT_LE(fShare, c.m_fHigh) << c.m_fSpeed << " " << c.m_fFieldOfView;
    }
    EXPECT_LT(camera.GetTargetDistance(110.0f, F0 + 0.3f), camera.GetTargetDistance(110.0f, F0));
    EXPECT_NEAR(camera.GetTargetDistance(110.0f, 0.0f), NEAR + 0.5f * (FAR - NEAR), 1e-2f) << "no view: no correction";
    // The sideways fit runs through the near point tan(F0/2) near and the far point half way to
    // tan(F0/2) far (the record's right slope 0.5).
    const float t = std::tan(F0 * 0.5f);
    EXPECT_NEAR(camera.GetFitSlope() * NEAR + camera.GetFitOffset(), t * NEAR, 1e-3f);
    EXPECT_NEAR(camera.GetFitSlope() * FAR + camera.GetFitOffset(), t * NEAR + 0.5f * (t * FAR - t * NEAR), 1e-3f);
    // Activated, it starts half way.
    camera.Activate();
    EXPECT_NEAR(camera.GetSmoothedDistance(), NEAR + 0.5f * (FAR - NEAR), 1e-3f);
}

// Flown at the middle speed (quick smoothing), the camera settles half way between near and far,
// behind and above the plane by the elevation, looking along it; never inside the plane's place
// and never with a non-finite value.
TEST_F(CPlaneFlyingCameraTest, ItSettlesBehindAndAboveThePlane)
{
    CTestPlane& plane = Plane(EPS_FLYING, 110.0f);
    CPlaneFlyingCamera camera;
    camera.SetPlane(&plane);
    camera.SetSmoothingRate(20.0f);
    camera.Activate();
    for (int i = 0; i < 100; ++i)
        camera.Update(0.05f);
    const float fHalf = NEAR + 0.5f * (FAR - NEAR);
    EXPECT_NEAR(camera.GetPlacementDistance(), fHalf, 0.5f);
    const OrvexVector3f d = camera.GetGlobalPosition() - plane.GetGlobalPosition();
    EXPECT_NEAR(d.Length(), fHalf, 1.0f);
    EXPECT_LT(d.x, -0.9f * fHalf) << "behind (the nose is along x)";
    EXPECT_NEAR(d.z, fHalf * std::sin(10.0f * 3.14159265f / 180.0f), 1.0f) << "raised by the elevation";
    EXPECT_GT(camera.GetGlobalDirection().x, 0.95f) << "looking along the plane";
    EXPECT_FALSE(camera.IsTransitionActive());
}

// A Landing state event followed by a slow approach blends the camera back to 20.20725 units and
// 0.15 rad; a plane attached on the ground starts there and reaches its normal placement once
// above its minimum speed for a further 1 / 0.33 s.
TEST_F(CPlaneFlyingCameraTest, TakeOffAndLandingBlendTheCameraInAndOut)
{
    CTestPlane& plane = Plane(EPS_FLYING, 110.0f);
    auto spCamera = std::make_unique<CPlaneFlyingCamera>();
    CPlaneFlyingCamera& camera = *spCamera;
    camera.SetPlane(&plane);
    camera.Activate();
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetElevationInUse(), camera.GetElevation());
    plane.SetPlaneState(EPS_LANDING);
    EXPECT_TRUE(camera.IsLandingTransition());
    plane.SetFlightSpeed(0.0f);
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetTransitionFactor(), 1.0f) << "the landing blend starts where the camera is";
    for (int i = 0; i < 80; ++i)
        camera.Update(0.05f);
    EXPECT_NEAR(camera.GetPlacementDistance(), CPlaneFlyingCamera::TRANSITION_DISTANCE, 1e-3f);
    EXPECT_NEAR(camera.GetElevationInUse(), CPlaneFlyingCamera::TRANSITION_ELEVATION, 1e-5f);
    // Crashing ends the transitions.
    plane.SetPlaneState(EPS_CRASHING);
    EXPECT_FALSE(camera.IsTransitionActive());

    CTestPlane& parked = Plane(EPS_LANDED, 0.0f);
    camera.SetPlane(&parked);
    EXPECT_TRUE(camera.IsTransitionActive());
    EXPECT_FALSE(camera.IsLandingTransition());
    EXPECT_FLOAT_EQ(camera.GetTransitionFactor(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetElevationInUse(), CPlaneFlyingCamera::TRANSITION_ELEVATION);
    camera.Update(0.05f);
    EXPECT_NEAR(camera.GetPlacementDistance(), CPlaneFlyingCamera::TRANSITION_DISTANCE, 1e-3f);
    parked.SetFlightSpeed(30.0f);
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetTransitionFactor(), 0.125f) << "(30 / 60)^2 / 2";
    parked.SetFlightSpeed(70.0f);
    float fTime = 0.0f;
    while (camera.IsTransitionActive() && fTime < 10.0f)
    {
        camera.Update(0.05f);
        fTime += 0.05f;
    }
    EXPECT_NEAR(fTime, (1.0f - 0.125f) / 0.33f, 0.1f);
    EXPECT_FLOAT_EQ(camera.GetTransitionFactor(), 1.0f);
    // The old plane's states no longer reach the camera, nor any plane's once it is gone.
    plane.SetPlaneState(EPS_LANDING);
    EXPECT_FALSE(camera.IsLandingTransition());
    spCamera.reset();
    parked.SetPlaneState(EPS_LANDING);
}

// A record whose speeds give no range is reported; the camera stays finite.
TEST_F(CPlaneFlyingCameraTest, ARecordWithoutASpeedRangeIsReportedAndStaysFinite)
{
    m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = 0.0f;
    m_pRecord->m_PlayerMotion.m_fEngineMaxSpeed = 0.0f;
    m_pRecord->m_BackCamera.m_fMaxDistance = 100.0f;
    CTestPlane& plane = Plane(EPS_FLYING, 50.0f);
    CReportCapture reports;
    CPlaneFlyingCamera camera;
    camera.SetPlane(&plane);
    EXPECT_TRUE(reports.Contains("flying camera of speeds 0 to 0"));
    camera.Activate();
    for (int i = 0; i < 20; ++i)
        camera.Update(0.05f);
    const OrvexVector3f p = camera.GetGlobalPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(camera.GetFitSlope()) && std::isfinite(camera.GetFitOffset()));
    // Near and far alike: a fit without slope through the near point.
    m_pRecord->m_BackCamera.m_fMaxDistance = m_pRecord->m_BackCamera.m_fMinDistance;
    camera.SetPlane(&plane);
    EXPECT_FLOAT_EQ(camera.GetFitSlope(), 0.0f);
    EXPECT_TRUE(std::isfinite(camera.GetFitOffset()));
}

// ---- cinematic camera and random noise

// Speed 0 freezes an axis; a phase step of more than 1 draws one value per whole unit passed; the
// first unit runs from 0 to 0.
TEST(CRandomNoiseTest, EachAxisMovesBetweenRandomValuesOnePerUnitOfPhase)
{
    MsvcSrand(3);
    const float d1 = static_cast<float>(MsvcRand()) / 32767.0f * 2.0f - 1.0f;
    const float d2 = static_cast<float>(MsvcRand()) / 32767.0f * 2.0f - 1.0f;
    const int iThird = MsvcRand();
    MsvcSrand(3);
    CRandomNoise noise;
    noise.SetSpeed(OrvexVector3f(2.5f, 0.0f, 1.0f));
    noise.Update(0.2f);
    EXPECT_FLOAT_EQ(noise.GetValue()->x, 0.0f) << "the first unit runs from 0 to 0";
    noise.Update(0.8f);
    const OrvexVector3f v = *noise.GetValue();
    EXPECT_FLOAT_EQ(v.x, 0.5f * d1 + 0.5f * d2) << "phase 2.5: two values drawn";
    EXPECT_FLOAT_EQ(v.y, 0.0f) << "speed 0";
    EXPECT_FLOAT_EQ(v.z, 0.0f) << "phase exactly 1: nothing drawn yet";
    EXPECT_FLOAT_EQ(v.w, 1.0f);
    EXPECT_EQ(MsvcRand(), iThird) << "no further draw";
}

// With no noise, both flags clear, or amplitude 0 the camera stays where it was put; moving, it
// drifts along its forward axis only by the component-wise product.
TEST(CCinematicCameraTest, TheCameraDriftsOnlyWhenToldAndByItsAmplitude)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bNoise, m_bRotate, m_bMove;
        float m_fAmplitude;
        bool m_bMoves, m_bTurns;
    };
    const SCase aCases[] = {
        {"no noise", false, true, true, 5.0f, false, false}, {"flags clear", true, false, false, 5.0f, false, false},
        {"amplitude 0", true, true, true, 0.0f, false, false}, {"moving", true, false, true, 5.0f, true, false},
        {"turning", true, true, false, 5.0f, false, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        MsvcSrand(9);
        CCinematicCamera camera;
        camera.SetPosition(OrvexVector3f(10.0f, 20.0f, 300.0f));
        camera.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        if (c.m_bNoise)
            camera.SetNoise(OrvexVector3f(c.m_fAmplitude, c.m_fAmplitude, c.m_fAmplitude), OrvexVector3f(3.0f, 3.0f, 3.0f),
                            c.m_bRotate, c.m_bMove);
        for (int i = 0; i < 40; ++i)
            camera.Update(0.05f);
        const OrvexVector3f p = camera.GetPosition();
        EXPECT_EQ(p.x != 10.0f, c.m_bMoves);
        EXPECT_FLOAT_EQ(p.y, 20.0f);
        EXPECT_FLOAT_EQ(p.z, 300.0f);
        EXPECT_EQ(camera.GetGlobalDirection().x < 0.999999f, c.m_bTurns);
    }
}

// ---- bullet camera

// A rocket's field of view zooms from the narrowest at its release to 90 degrees at its target,
// each value published through the event; the camera keeps behind it.
TEST(CBulletCameraTest, TheRocketZoomsAndPublishesEachFieldOfView)
{
    CFlatGroundTestWorld ground(8000.0f); // flat ground at 0 with the world's tracers
    CTestBullet rocket(EBT_ROCKET);
    rocket.SetPosition(OrvexVector3f(0.0f, 0.0f, 1000.0f));
    rocket.SetOrientation(OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    struct CListener
    {
        void OnFieldOfView(float f) { m_vValues.push_back(f); }
        std::vector<float> m_vValues;
    } listener;
    CBulletCamera camera;
    camera.GetFieldOfViewEvent().Bind(&listener, &CListener::OnFieldOfView);
    camera.Activate();
    camera.SetProjectile(&rocket);
    ASSERT_EQ(listener.m_vValues.size(), 1u);
    EXPECT_FLOAT_EQ(listener.m_vValues[0], CBulletCamera::START_FIELD_OF_VIEW);
    EXPECT_NEAR(camera.GetStartDistance(), 1000.0f, 1e-2f) << "to the ground under it";
    struct SCase
    {
        float m_fHeight, m_fFieldOfView;
    };
    for (const SCase& c : {SCase{1000.0f, CBulletCamera::MIN_ROCKET_FIELD_OF_VIEW}, SCase{500.0f, 0.7853982f},
                           SCase{0.0f, 1.5707964f}})
    {
        rocket.SetPosition(OrvexVector3f(0.0f, 0.0f, c.m_fHeight));
        camera.Update(0.05f);
        EXPECT_NEAR(camera.GetFieldOfViewAngle(), c.m_fFieldOfView, 1e-4f) << c.m_fHeight;
        EXPECT_FLOAT_EQ(listener.m_vValues.back(), camera.GetFieldOfViewAngle());
        EXPECT_NEAR(camera.GetDistance(), (1.5707964f - c.m_fFieldOfView) * 40.0f + (c.m_fHeight < 500.0f ? 40.0f : 0.0f),
                    0.1f);
        const OrvexVector3f p = camera.GetGlobalPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

// Behind a falling bomb the distance starts at 3 and grows as it nears its target.
TEST(CBulletCameraTest, TheBombsDistanceGrowsTowardsTheTarget)
{
    CFlatGroundTestWorld ground(8000.0f); // flat ground at 0 with the world's tracers
    CTestBullet bomb(EBT_BOMB);
    bomb.SetPosition(OrvexVector3f(0.0f, 0.0f, 3000.0f));
    bomb.SetOrientation(OrvexVector3f(1.0f, 0.0f, -0.2f), OrvexVector3f(0.2f, 0.0f, 1.0f));
    CBulletCamera camera;
    camera.SetProjectile(&bomb);
    camera.Update(0.05f);
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetClock(), 0.1f);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 3.0f);
    bomb.SetPosition(OrvexVector3f(0.0f, 0.0f, 1500.0f));
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 0.25f * 25.0f + 3.0f);
    EXPECT_FALSE(camera.IsClosePhase());
    bomb.SetPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
    camera.Update(0.05f);
    EXPECT_TRUE(camera.IsClosePhase()) << "within 500 of its target";
    EXPECT_GT(camera.GetDistance(), 65.0f);
    EXPECT_GT(camera.GetGlobalPosition().z, 1.0f) << "above the ground";
}

// A bomb or torpedo dropped with forward speed lands well ahead of the point under it: the camera
// aims at the impact its rack predicted for the drop. A rack with no prediction leaves the ground
// under the projectile.
TEST(CBulletCameraTest, ADropsTargetIsTheImpactItsRackPredicted)
{
    CFlatGroundTestWorld ground(8000.0f); // flat ground at 0 with the world's tracers
    WeaponsTest::CHeavyTuning tuning;     // gravity -10
    struct SCase
    {
        const char* m_szName;
        int m_iKind;
        bool m_bPredicted;
    };
    for (const SCase& c : {SCase{"bomb", EBT_BOMB, true}, SCase{"torpedo", EBT_TORPEDO, true},
                           SCase{"bomb without a prediction", EBT_BOMB, false}})
    {
        SCOPED_TRACE(c.m_szName);
        WeaponsTest::CTestCarrier carrier;
        carrier.Place(OrvexVector3f(100.0f, 50.0f, 500.0f));
        carrier.m_fPresentSpeed = 80.0f; // along +x
        std::unique_ptr<CDropableWeapon> spRack;
        if (c.m_iKind == EBT_BOMB)
            spRack = std::make_unique<CBombWeapon>(&carrier);
        else
            spRack = std::make_unique<CTorpedoWeapon>(&carrier);
        const OrvexVector3f vImpact = c.m_bPredicted ? spRack->PredictImpact().m_vPoint : OrvexVector3f();
        CTestBullet drop(c.m_iKind);
        drop.SetWeapon(spRack.get());
        drop.SetPosition(OrvexVector3f(100.0f, 50.0f, 499.0f));
        drop.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        CBulletCamera camera;
        camera.SetProjectile(&drop);
        const OrvexVector3f vExpected = c.m_bPredicted ? vImpact : OrvexVector3f(100.0f, 50.0f, 0.0f);
        if (c.m_bPredicted)
        {
            EXPECT_GT(vExpected.x, 100.0f + 80.0f * 9.0f) << "ten seconds' fall ahead";
        }
        EXPECT_NEAR(camera.GetTargetPoint().x, vExpected.x, 1e-2f);
        EXPECT_NEAR(camera.GetTargetPoint().y, vExpected.y, 1e-2f);
        EXPECT_NEAR(camera.GetTargetPoint().z, vExpected.z, 1e-2f);
        EXPECT_NEAR(camera.GetStartDistance(), (vExpected - drop.GetGlobalPosition()).Length(), 1e-2f);
    }
}

// A projectile retired by the bullet factory is dropped at once and never read again; one that
// stops flying leaves the camera where it is. Another bullet's end changes nothing.
TEST(CBulletCameraTest, AProjectileThatEndsOrStopsFlyingLeavesTheCameraWhereItIs)
{
    CFlatGroundTestWorld ground(8000.0f); // flat ground at 0 with the world's tracers
    auto spBomb = std::make_unique<CTestBullet>(EBT_BOMB);
    spBomb->SetPosition(OrvexVector3f(0.0f, 0.0f, 800.0f));
    CTestBullet other(EBT_BOMB);
    CBulletCamera camera;
    camera.SetProjectile(spBomb.get());
    camera.Update(0.05f);
    const OrvexVector3f vThen = camera.GetGlobalPosition();
    spBomb->m_bFlying = false;
    spBomb->SetPosition(OrvexVector3f(50.0f, 0.0f, 700.0f));
    const float fClock = camera.GetThirdClock();
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetGlobalPosition().x, vThen.x);
    EXPECT_FLOAT_EQ(camera.GetGlobalPosition().z, vThen.z);
    EXPECT_FLOAT_EQ(camera.GetThirdClock(), fClock + 0.05f) << "the third clock goes on outside the close phase";
    spBomb->m_bFlying = true;
    CBulletFabric::GetBulletEndedEvent().Fire(&other);
    EXPECT_EQ(camera.GetProjectile(), spBomb.get());
    CBulletFabric::GetBulletEndedEvent().Fire(spBomb.get());
    EXPECT_EQ(camera.GetProjectile(), nullptr);
    spBomb.reset();
    camera.Update(0.05f);
    EXPECT_FLOAT_EQ(camera.GetGlobalPosition().x, vThen.x);
}
