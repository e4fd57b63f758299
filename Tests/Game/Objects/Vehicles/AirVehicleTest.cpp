// The air vehicles: built hanging in the air, two balloons touching both die (as the event
// delivers it and through the physics), a crash while intact, the crash timer (also from the
// body's contact), the crash handler leaving the body's event while it fires, the fall's rates
// from any height, the balloon's model and fire, and a balloon shot down over the ground that
// falls, crashes on its own contact and switches off.
#include "Game/Objects/Explosions/AirBaloonExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/AirVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/AirVehicleModel.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"

#include <cfloat>
#include <cmath>
#include <limits>

using namespace VehicleTest;

namespace
{
class CAirVehicleTest : public CVehicleTest
{
protected:
    std::unique_ptr<CBaseAirVehicle> MakeBalloon(const OrvexVector3f& vPosition = OrvexVector3f(0, 0, 100))
    {
        auto pBalloon = std::make_unique<CBaseAirVehicle>(0);
        pBalloon->SetPosition(vPosition);
        pBalloon->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
        pBalloon->SetDescription(Desc(60.0f));
        return pBalloon;
    }
    // The body's contact with the object, as the physics delivers it.
    static void Touch(CBaseAirVehicle& balloon, CCollisionalObject3d* pOther)
    {
        ICollisionallObject3dInterface::SCollisionInfo info;
        info.m_pObject = balloon.GetBody();
        info.m_CollisionalObjectSet.Add(pOther);
        balloon.GetBody()->GetCollisionEvent().Fire(&info);
    }
    static int State(const CBaseAirVehicle& balloon) { return balloon.GetAirVehicleState().m_iCurrentState; }
    // One frame as the engine runs it: the entities hand their place to their collision sets,
    // the physics steps and delivers its contacts.
    void EngineFrame(float fDt = VEHICLE_TEST_FRAME)
    {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame(fDt);
    }
};

// Ground of a collision group that the physics knows as an object's: a box in an entity's
// collision set (the set switches its collision on).
struct SAirTestGround
{
    SAirTestGround(int iGroup, const OrvexVector3f& vMin, const OrvexVector3f& vMax)
        : m_pBox(MakeGroundBox(iGroup, vMin, vMax))
    {
        m_Entity.GetCollisional()->AddObject(m_pBox.get());
    }
    ~SAirTestGround() { m_Entity.GetCollisional()->RemoveAllObjects(); }
    CEntity3D m_Entity;
    std::unique_ptr<CPhysXBox> m_pBox;
};
} // namespace

TEST_F(CAirVehicleTest, ABalloonIsBuiltIntactWithItsBodyModelAndFire)
{
    auto pBalloon = MakeBalloon();
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::INTACT);
    EXPECT_EQ(pBalloon->GetAirVehicleState().m_iPreviousState, SAirVehicleState::NOT_STARTED);
    EXPECT_EQ(pBalloon->GetLodDistance(), 3000.0f) << "the record's 5000 over the global 3000";
    EXPECT_EQ(pBalloon->GetBody()->GetGroup(), CBaseAirVehicle::BODY_GROUP);
    EXPECT_EQ(pBalloon->GetBody()->GetMask(), CBaseAirVehicle::BODY_MASK);
    EXPECT_EQ(pBalloon->GetCrashTimer(), 1.0f);
    ASSERT_EQ(pBalloon->GetPhysicalState().GetCount(), 1);
    EXPECT_EQ(pBalloon->GetPhysicalState()[0].m_vBoxMax.z, 8.0f);
    auto* pModel = dynamic_cast<CAirVehicleModel*>(pBalloon->GetShapeModel());
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pModel->GetBurntTexture(), nullptr);
    EXPECT_STREQ(pModel->GetBurntTexture()->GetFileName().AsChar(), "Models/Vehicles/Textures/ENG_Balloon_BURN_D.dds");
    EXPECT_NE(dynamic_cast<CAirBaloonExplosionModel*>(pBalloon->GetExplosionModel()), nullptr);
    EXPECT_EQ(pBalloon->GetTurrets()->GetTurretCount(), 0);
    pBalloon->Update(VEHICLE_TEST_FRAME);
    EXPECT_EQ(pBalloon->GetGlobalPosition().z, 100.0f) << "it hangs where it was put";
}

TEST_F(CAirVehicleTest, TwoBalloonsTouchingBothDieAndFall)
{
    auto pFirst = MakeBalloon(OrvexVector3f(0, 0, 100));
    auto pSecond = MakeBalloon(OrvexVector3f(5, 0, 100));
    Touch(*pFirst, pSecond->GetBody());
    Touch(*pSecond, pFirst->GetBody());
    for (CBaseAirVehicle* p : {pFirst.get(), pSecond.get()})
    {
        EXPECT_TRUE(p->IsDestroyed());
        EXPECT_EQ(State(*p), SAirVehicleState::FALLING);
        EXPECT_EQ(p->GetBody()->GetMask(), CBaseAirVehicle::DESTROYED_MASK);
        EXPECT_EQ(p->GetAirControlManager()->GetCurrentState(), SAirVehicleState::FALLING);
    }
}

// The same through the physics alone: two hanging balloons whose bodies overlap (both frozen,
// woken when their bodies were attached) report each other, and both die and fall.
TEST_F(CAirVehicleTest, TwoBalloonsWhoseBodiesTouchInThePhysicsBothDie)
{
    auto pFirst = MakeBalloon(OrvexVector3f(0, 0, 100));
    auto pSecond = MakeBalloon(OrvexVector3f(5, 0, 100));
    auto pFar = MakeBalloon(OrvexVector3f(200, 0, 100));
    for (int i = 0; i < 5; ++i)
        EngineFrame();
    for (CBaseAirVehicle* p : {pFirst.get(), pSecond.get()})
    {
        EXPECT_TRUE(p->IsDestroyed());
        EXPECT_EQ(State(*p), SAirVehicleState::FALLING);
    }
    EXPECT_FALSE(pFar->IsDestroyed()) << "a balloon that touches none lives";
}

TEST_F(CAirVehicleTest, AnIntactBalloonTouchingTheGroundCrashesWithoutBeingDestroyed)
{
    auto pBalloon = MakeBalloon();
    auto pGround = MakeGroundBox(0x8, OrvexVector3f(-10, -10, -2), OrvexVector3f(10, 10, 0));
    Touch(*pBalloon, pGround.get());
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::CRASHED);
    EXPECT_FALSE(pBalloon->IsDestroyed());
    EXPECT_FALSE(pBalloon->GetShapeModel()->IsActive()) << "the model disappears at once";
    EXPECT_EQ(pBalloon->GetCollisional()->GetObjectsCount(), 0);
    // The handler left the body's event while it fired: a second contact reaches nothing.
    pBalloon->SetAirVehicleState(SAirVehicleState::INTACT);
    Touch(*pBalloon, pGround.get());
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::INTACT);
    pBalloon->SetAirVehicleState(SAirVehicleState::CRASHED);
    pBalloon->SetHitPoints(0.0f);
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::FALLING) << "destroyed after the crash it falls again";
}

TEST_F(CAirVehicleTest, AtAQuarterSecondAFrameTheCrashSwitchesOffOnTheFifthUpdate)
{
    auto pBalloon = MakeBalloon();
    pBalloon->SetAirVehicleState(SAirVehicleState::CRASHED);
    for (int iUpdate = 1; iUpdate <= 4; ++iUpdate)
    {
        pBalloon->Update(0.25f);
        EXPECT_EQ(State(*pBalloon), SAirVehicleState::CRASHED) << iUpdate;
    }
    pBalloon->Update(0.25f);
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::SWITCHED_OFF);
    EXPECT_FALSE(pBalloon->IsEnabled());
    EXPECT_EQ(pBalloon->GetExplosionModel()->IsFinished(), true);
}

// The crash from the body's own contact: a balloon shot down (its body now listens for the
// ground) over a static mesh that reaches into it meets it in the physics; at 0.25 s a frame
// it is switched off on the fifth update after the crash. (An intact balloon's body listens
// only for air vehicles and blasts, so its contacts with the ground never reach it.)
TEST_F(CAirVehicleTest, ACrashFromTheBodysContactSwitchesOffOnTheFifthQuarterSecondUpdate)
{
    CCollisionTracers::Create();
    auto pBalloon = MakeBalloon();
    for (int i = 0; i < 60; ++i)
        EngineFrame();
    SAirTestGround intactMesh(0x8, OrvexVector3f(-10, -10, 90), OrvexVector3f(10, 10, 101));
    EngineFrame(0.25f);
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::INTACT) << "intact, it does not hear the mesh";
    pBalloon->SetHitPoints(0.0f);
    ASSERT_EQ(State(*pBalloon), SAirVehicleState::FALLING);
    EngineFrame(0.25f);
    ASSERT_EQ(State(*pBalloon), SAirVehicleState::CRASHED);
    for (int iUpdate = 1; iUpdate <= 4; ++iUpdate)
    {
        pBalloon->Update(0.25f);
        EngineFrame(0.25f);
        EXPECT_EQ(State(*pBalloon), SAirVehicleState::CRASHED) << iUpdate;
    }
    pBalloon->Update(0.25f);
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::SWITCHED_OFF);
    EXPECT_FALSE(pBalloon->IsEnabled());
}

TEST_F(CAirVehicleTest, TheCrashTimerRunsOnlyWhileCrashed)
{
    auto pBalloon = MakeBalloon();
    for (int i = 0; i < 10; ++i)
        pBalloon->Update(0.25f);
    EXPECT_EQ(pBalloon->GetCrashTimer(), 1.0f);
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::INTACT);
}

TEST(CVehicleFallingControlTest, EveryHeightGivesFiniteRates)
{
    struct SCase
    {
        float m_fHeight;
        float m_fTime;
    };
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    for (const SCase& c : {SCase{120, 5}, SCase{0, 0.4564355f}, SCase{-50, 0.4564355f}, SCase{FLT_MIN, 0.4564355f},
                           SCase{fNan, 0.4564355f}, SCase{1e30f, -1}})
    {
        const CVehicleFallingControl::SFallSetup s = CVehicleFallingControl::ComputeFall(c.m_fHeight, 0.5f);
        for (float f : {s.m_fTime, s.m_fPitchRate, s.m_fDriftAcceleration, s.m_fYawAcceleration})
            EXPECT_TRUE(std::isfinite(f)) << c.m_fHeight;
        EXPECT_GE(s.m_fTime, CVehicleFallingControl::MIN_TIME) << c.m_fHeight;
        if (c.m_fTime > 0)
        {
            EXPECT_NEAR(s.m_fTime, c.m_fTime, 1e-4f) << c.m_fHeight;
        }
    }
    // 120 above the ground: T = 5, drift 120 pi / 25, spin 3 pi / 25, a pitch of 4 atan(2/3) / 5.
    const CVehicleFallingControl::SFallSetup s = CVehicleFallingControl::ComputeFall(120.0f, 0.5f);
    EXPECT_NEAR(s.m_fDriftAcceleration, 15.079645f, 1e-3f);
    EXPECT_NEAR(s.m_fYawAcceleration, 0.37699112f, 1e-5f);
    EXPECT_NEAR(s.m_fPitchRate, 4.0f * std::atan(40.0f / 60.0f) / 5.0f, 1e-5f);
}

// Each frame of the fall moves the vehicle backwards, against the forward axis it had when the
// frame began, by the drift speed, and down by the sink speed.
TEST_F(CAirVehicleTest, AFallingBalloonDriftsBackwardsAgainstItsForwardAxisAndSinks)
{
    auto pBalloon = MakeBalloon(OrvexVector3f(0, 0, 120));
    pBalloon->SetOrientation(OrvexVector3f(0.6f, 0.8f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    pBalloon->SetHitPoints(0.0f);
    ASSERT_EQ(State(*pBalloon), SAirVehicleState::FALLING);
    const CVehicleFallingControl* pFalling = pBalloon->GetAirControlManager()->GetFallingControl();
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        const OrvexVector3f vForward = pBalloon->GetGlobalDirection();
        const OrvexVector3f vBefore = pBalloon->GetGlobalPosition();
        pBalloon->Update(VEHICLE_TEST_FRAME);
        const OrvexVector3f vMoved = pBalloon->GetGlobalPosition() - vBefore;
        const float fDrift = pFalling->GetDriftSpeed() * VEHICLE_TEST_FRAME;
        ASSERT_GT(fDrift, 0.0f);
        EXPECT_NEAR(vMoved.x, -vForward.x * fDrift, 1e-3f);
        EXPECT_NEAR(vMoved.y, -vForward.y * fDrift, 1e-3f);
        EXPECT_NEAR(vMoved.z, -vForward.z * fDrift + pFalling->GetVerticalSpeed() * VEHICLE_TEST_FRAME, 1e-3f);
    }
}

// This world has no terrain for the fall's height query: without a height the drift and the
// spin take the rates of the shortest fall, which carry the balloon far off, so the ground's
// contact is delivered here as the body's collision event would deliver it. (The sample mission's balloon crashes on its terrain
// through the physics alone: Tests/Game/Scenes/SampleMissionBlastsTest.cpp.)
TEST_F(CAirVehicleTest, ABalloonShotDownFallsThenCrashesOnTheGroundAndSwitchesOff)
{
    CCollisionTracers::Create();
    auto pGround = MakeGroundBox(0x2, OrvexVector3f(-500, -500, -5), OrvexVector3f(500, 500, 0));
    auto pBalloon = MakeBalloon(OrvexVector3f(0, 0, 120));
    pBalloon->SetHitPoints(0.0f);
    ASSERT_EQ(State(*pBalloon), SAirVehicleState::FALLING);
    auto* pFire = static_cast<CAirBaloonExplosionModel*>(pBalloon->GetExplosionModel());
    EXPECT_FALSE(pFire->GetGasExplosion()->IsPaused()) << "the gas explodes";
    EXPECT_FALSE(pFire->GetHullFire()->IsPaused()) << "the hull burns";
    const OrvexVector3f vStart = pBalloon->GetGlobalPosition();
    for (int i = 0; i < 60 * 3; ++i)
    {
        PhysicsFrame();
        pBalloon->Update(VEHICLE_TEST_FRAME);
    }
    const OrvexVector3f vFallen = pBalloon->GetGlobalPosition();
    EXPECT_GT((vFallen - vStart).Length(), 10.0f) << "it drifts and sinks";
    const CVehicleFallingControl* pFalling = pBalloon->GetAirControlManager()->GetFallingControl();
    EXPECT_NEAR(pFalling->GetVerticalSpeed(), -2.4f * 3.0f, 0.05f);
    EXPECT_GT(pFalling->GetYawRate(), 0.0f);
    EXPECT_EQ(pBalloon->GetSpeed(), 0.0f) << "a falling balloon reports no speed";

    Touch(*pBalloon, pGround.get());
    ASSERT_EQ(State(*pBalloon), SAirVehicleState::CRASHED);
    EXPECT_TRUE(pFire->GetGasExplosion()->IsPaused());
    EXPECT_EQ(pFire->GetFadeTimer(), CAirBaloonExplosionModel::HULL_FADE_TIME);
    EXPECT_FALSE(pBalloon->GetShapeModel()->IsActive());
    for (int i = 0; i < 61; ++i)
    {
        PhysicsFrame();
        pBalloon->Update(VEHICLE_TEST_FRAME);
    }
    EXPECT_EQ(State(*pBalloon), SAirVehicleState::SWITCHED_OFF);
    EXPECT_FALSE(pBalloon->IsEnabled());
    const OrvexVector3f vStruck = pBalloon->GetGlobalPosition();
    pBalloon->Update(VEHICLE_TEST_FRAME);
    EXPECT_EQ((pBalloon->GetGlobalPosition() - vStruck).Length(), 0.0f) << "nothing moves it after the crash";
    EXPECT_TRUE(pFire->IsFinished());
    EXPECT_TRUE(pFire->GetHullFire()->IsPaused());
}
