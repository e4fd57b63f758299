// What a real plane tells the weapons it carries: who flies it (the gun heats, locks and
// focuses only for a player flying by hand), where its crosshair points, and the frame and
// speed its bombs and rockets leave with.
#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace WeaponsTest;

namespace
{
// Record mounts of plane type 0 the tests use: 0 and 1 the guns, 2 a bomb rack, 3 a rocket rail.
constexpr int32_t GUN_MOUNT = 0;
constexpr int32_t BOMB_MOUNT = 2;
constexpr int32_t ROCKET_MOUNT = 3;
const OrvexVector3f kBombMount(1.0f, 2.0f, -1.0f);

// Type 0's record with the test's mounts and a gun firing every 0.1 s; put back afterwards.
class CPlaneOwnerRecord
{
public:
    CPlaneOwnerRecord() : m_pRecord(CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0)), m_Saved(*m_pRecord)
    {
        SPlaneWeaponsConfig& weapons = m_pRecord->m_Weapons;
        weapons.m_Slots.Clear();
        const OrvexVector3f avPositions[] = {{3.0f, 0.5f, 0.0f}, {3.0f, -2.0f, 0.0f}, kBombMount, {0.0f, -3.0f, -1.0f}};
        for (int i = 0; i < 4; ++i)
        {
            SWeaponSlotConfig slot;
            slot.m_vPosition = avPositions[i];
            slot.m_bGun = i < 2;
            slot.m_bBomb = i == BOMB_MOUNT;
            slot.m_bRocket = i == ROCKET_MOUNT;
            weapons.m_Slots.PushBack(slot);
        }
        weapons.m_iMachinegunStreakInterval = 5;
        weapons.m_fMachinegunShootPeriod = 0.1f;
        weapons.m_fMachinegunDamage = -1.0f;
        weapons.m_fBombAISpawnDelay = weapons.m_fBombPlayerSpawnDelay = 0.0f;
        weapons.m_fRocketAISpawnDelay = weapons.m_fRocketPlayerSpawnDelay = 0.0f;
    }
    ~CPlaneOwnerRecord() { *m_pRecord = m_Saved; }

private:
    SBasePlaneConfig* m_pRecord;
    SBasePlaneConfig m_Saved;
};

// A plane of type 0 with both guns, the bomb rack and the rocket rail, flown by the player
// index (0: the AI) and held by the controller owner kind, level at vPosition along +x.
std::unique_ptr<PlaneTest::CTestPlane> MakeArmedPlane(int32_t iPlayer, int32_t iOwner, const OrvexVector3f& vPosition)
{
    auto pPlane = std::make_unique<PlaneTest::CTestPlane>(0);
    for (int32_t iMount : {GUN_MOUNT, 1})
        pPlane->QueueWeaponMount(iMount, EWT_MACHINEGUN);
    pPlane->QueueWeaponMount(BOMB_MOUNT, EWT_BOMB);
    pPlane->QueueWeaponMount(ROCKET_MOUNT, EWT_ROCKET);
    pPlane->SetDescription(PlaneTest::PlaneDesc(0, iPlayer));
    pPlane->GetControllerManager()->SetControlOwner(iOwner);
    pPlane->SetGlobalPosition(vPosition);
    pPlane->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f),
                                                             OrvexVector3f(0.0f, 0.0f, 1.0f)));
    return pPlane;
}

// Launches the bullet on the rack's fired event, as the bullet factory does, and fires the rack.
void ReleaseFrom(IWeapon& rack, IBullet& bullet)
{
    struct SLauncher
    {
        IBullet* m_pBullet;
        void OnFired(IWeapon* pWeapon) { m_pBullet->Launch(pWeapon); }
    } launcher{&bullet};
    rack.GetFiredEvent().Bind(&launcher, &SLauncher::OnFired);
    rack.Fire();
    rack.GetFiredEvent().Unbind();
}

CMachinegunWeapon& GunOf(CBasePlane& plane) { return *dynamic_cast<CMachinegunWeapon*>(plane.GetWeapon(EWT_MACHINEGUN)); }

void ExpectNear(const OrvexVector3f& vGot, const OrvexVector3f& vWanted, float fTolerance, const char* szWhat)
{
    EXPECT_NEAR(vGot.x, vWanted.x, fTolerance) << szWhat;
    EXPECT_NEAR(vGot.y, vWanted.y, fTolerance) << szWhat;
    EXPECT_NEAR(vGot.z, vWanted.z, fTolerance) << szWhat;
}

class CPlaneWeaponOwnerTest : public ::testing::Test
{
protected:
    GameObjectsTest::CTestMission m_Mission;
    CPlaneOwnerRecord m_Record;
    CGunTuning m_GunTuning;
};
} // namespace

// The plane's controller manager says who flies it: a player flying by hand heats the guns
// until they lock with the overheat sound; the AI, on a player's plane too, never does.
TEST_F(CPlaneWeaponOwnerTest, OnlyAPlayerFlyingByHandOverheatsThePlanesGuns)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iPlayer;
        int32_t m_iOwner;
        bool m_bLocks;
    };
    const SCase aCases[] = {
        {"player flying by hand", 1, CPlaneControllerManager::OWNER_MANUAL, true},
        {"player's plane the AI flies", 1, CPlaneControllerManager::OWNER_AI, false},
        {"AI plane", 0, CPlaneControllerManager::OWNER_AI, false},
    };
    for (const SCase& c : aCases)
    {
        CSoundRecord sounds;
        auto pPlane = MakeArmedPlane(c.m_iPlayer, c.m_iOwner, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CMachinegunWeapon& gun = GunOf(*pPlane);
        float fHottest = 0.0f;
        bool bLocked = false;
        for (int i = 0; i < 50; ++i)
        {
            gun.Update(0.1f);
            gun.Fire();
            fHottest = std::max(fHottest, gun.GetHeatRatio());
            bLocked = bLocked || gun.IsOverheated();
        }
        EXPECT_EQ(bLocked, c.m_bLocks) << c.m_szName;
        EXPECT_EQ(sounds.CountOf("shots/gun overheat"), c.m_bLocks ? 1 : 0) << c.m_szName;
        EXPECT_EQ(sounds.CountOf("shots/gun locked") > 0, c.m_bLocks) << c.m_szName;
        EXPECT_EQ(fHottest >= 1.0f, c.m_bLocks) << c.m_szName << ": the HUD's heat bar";
    }
}

// A player flying by hand sees the aim point close in on what lies ahead of the nose; under
// the AI it stays at the guns' focus distance.
TEST_F(CPlaneWeaponOwnerTest, APlayerFlyingByHandFocusesOnWhatLiesAheadOfTheNose)
{
    CTestObjectAccess objects;
    CHitTestManager hitTests(&objects);
    CTestWorld world;
    world.m_bHit = true;
    world.m_fDistance = 250.0f;
    hitTests.SetWorld(&world);
    for (int32_t iOwner : {CPlaneControllerManager::OWNER_MANUAL, CPlaneControllerManager::OWNER_AI})
    {
        auto pPlane = MakeArmedPlane(1, iOwner, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CMachinegunWeapon& gun = GunOf(*pPlane);
        for (int i = 0; i < 40; ++i)
            gun.Update(0.5f);
        const float fWanted = iOwner == CPlaneControllerManager::OWNER_MANUAL ? 250.0f : 400.0f;
        EXPECT_NEAR(gun.GetFocusDistance(), fWanted, 0.01f) << "owner " << iOwner;
        EXPECT_NEAR((gun.GetAimPoint() - pPlane->GetGlobalPosition()).Length(), fWanted, 0.01f) << "owner " << iOwner;
    }
}

// The droppable rack predicts from the plane's present speed, capped by its flight limit: the
// sight looks ahead of the plane, not below it. Bombs leave the visual model's frame at that
// speed, rockets at the plane's whole speed.
TEST_F(CPlaneWeaponOwnerTest, BombsAndRocketsLeaveTheVisualModelAtThePlanesSpeed)
{
    CVNPhysXManager physics;
    CHeavyTuning tuning;
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const float fSavedFrameTime = session.m_frameTime;
    session.m_frameTime = 0.0f;

    auto pPlane = MakeArmedPlane(0, CPlaneControllerManager::OWNER_AI, OrvexVector3f(0.0f, 0.0f, 100.0f));
    pPlane->SetMaxSpeed(100.0f);
    pPlane->SetFlightSpeed(150.0f);
    // The visual model lags the plane: 5 behind it and turned 90 degrees left.
    CEntity3D* pModel = pPlane->GetModelEntity();
    ASSERT_NE(pModel, static_cast<CEntity3D*>(pPlane.get()));
    const OrvexVector3f vModelForward(0.0f, 1.0f, 0.0f);
    pModel->SetPosition(OrvexVector3f(-5.0f, 0.0f, 100.0f));
    pModel->SetOrientation(
        OrvexMatrix3x3::FromColumns(vModelForward, OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)));

    auto* pBombs = dynamic_cast<CBombWeapon*>(pPlane->GetWeapon(EWT_BOMB));
    ASSERT_NE(pBombs, nullptr);
    pBombs->Update(0.1f);
    const SDropImpact& impact = pBombs->PredictImpact();
    const float fFall = std::sqrt(2.0f * 100.0f / 10.0f);
    EXPECT_TRUE(impact.m_bValid);
    EXPECT_NEAR(pBombs->GetFallPoint().x, 100.0f * 1.1f * fFall, 1e-2f) << "ahead along the plane's nose";

    CBombBullet bomb;
    ReleaseFrom(*pBombs, bomb);
    ASSERT_EQ(bomb.GetState(), 1);
    ExpectNear(bomb.GetGlobalPosition(), OrvexVector3f(-5.0f - 2.0f, 1.0f, 99.0f), 1e-4f, "the bomb's mount on the model");
    ExpectNear(bomb.GetVelocity(), vModelForward * 100.0f, 1e-3f, "the bomb's velocity");

    auto* pRockets = dynamic_cast<CRocketWeapon*>(pPlane->GetWeapon(EWT_ROCKET));
    ASSERT_NE(pRockets, nullptr);
    pRockets->Update(0.1f);
    CRocketBullet rocket;
    ReleaseFrom(*pRockets, rocket);
    ASSERT_EQ(rocket.GetState(), 1);
    EXPECT_FLOAT_EQ(rocket.GetSpeed(), 150.0f) << "the rocket leaves at the plane's speed, uncapped";
    ExpectNear(rocket.GetGlobalPosition(), OrvexVector3f(-5.0f + 3.0f, 0.0f, 99.0f), 1e-4f, "the rocket's rail");
    ExpectNear(rocket.GetDirection(), vModelForward, 1e-5f, "along the model's nose");
    session.m_frameTime = fSavedFrameTime;
}

namespace
{
// The first player's screen: a camera 10 behind the origin looking along +x, 90 degrees wide
// and high.
class CPlaneCrosshairTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
        m_pRender = GetOrvexEngine()->GetRenderManager();
        ASSERT_GE(m_pRender->GetScreenViewportCount(), 2);
        const float fRightAngle = 1.5707964f;
        m_View.SetFieldOfView(fRightAngle, fRightAngle);
        m_View.SetGlobalPosition(OrvexVector3f(-10.0f, 0.0f, 3.0f));
        m_pRender->GetScreenViewport(1)->m_pCamera = &m_View;
        m_fSavedFrameTime = CGlobalData::GetInstance()->m_session.m_frameTime;
        CGlobalData::GetInstance()->m_session.m_frameTime = 0.0f;
    }
    void TearDown() override
    {
        CGlobalData::GetInstance()->m_session.m_frameTime = m_fSavedFrameTime;
        m_pRender->GetScreenViewport(1)->m_pCamera = nullptr;
        CEngineFixture::TearDown();
        VisHeadlessWindow::Close();
    }

    // The first player's plane at the origin, in the pointer steering scheme, its crosshair at
    // the right edge of the view. The scheme is set on the plane as the player's settings set it
    // (the player's own path is covered by the sample mission's test of rockets a script adds):
    // these tests are of the launch's aim in each scheme, not of how the scheme arrives.
    std::unique_ptr<PlaneTest::CTestPlane> MakePointerPlane(int32_t iOwner)
    {
        auto pPlane = MakeArmedPlane(1, iOwner, OrvexVector3f());
        pPlane->GetControllerManager()->SetPlayer(0);
        pPlane->SetControllerSettings(CControllerManager::EMCT_PAD, CControllerManager::EMCM_POINTER);
        pPlane->SetLook(OrvexVector2f(1.0f, 0.0f));
        return pPlane;
    }

    GameObjectsTest::CTestMission m_Mission;
    CPlaneOwnerRecord m_Record;
    CGunTuning m_GunTuning;
    CRenderManager* m_pRender = nullptr;
    CCamera m_View;
    float m_fSavedFrameTime = 0.0f;
};

// The ray through the right edge of the first player's view, 300 along, seen from the origin.
const OrvexVector3f kCrosshair(0.72316345f, -0.69060788f, -0.00976667f);
} // namespace

// In the pointer scheme the guns of a player flying by hand fire toward the crosshair the
// cockpit holds, on the screen of the controller's player; flown by the AI they fire along
// the nose.
TEST_F(CPlaneCrosshairTest, APlayersGunsFireTowardTheCockpitsCrosshair)
{
    // 20 further ahead the plane sees the same crosshair point from nearer.
    const OrvexVector3f vAhead(20.0f, 0.0f, 0.0f);
    const OrvexVector3f vCrosshairAhead(0.75213361f, -0.65894475f, -0.00931889f);
    {
        auto pPlane = MakePointerPlane(CPlaneControllerManager::OWNER_MANUAL);
        pPlane->SetGlobalPosition(vAhead);
        ExpectNear(GunOf(*pPlane).GetAimDirection(), vCrosshairAhead, 1e-4f, "from 20 ahead");
    }
    for (int32_t iOwner : {CPlaneControllerManager::OWNER_MANUAL, CPlaneControllerManager::OWNER_AI})
    {
        auto pPlane = MakePointerPlane(iOwner);
        CMachinegunWeapon& gun = GunOf(*pPlane);
        gun.SetSpread(0.0f);
        ExpectNear(gun.GetAimDirection(), kCrosshair, 1e-4f, "the aim direction");
        gun.Update(0.1f);
        gun.Fire();
        // Barrel 0 sits 3 ahead and 0.5 to the side: it aims from there at the focus point.
        const OrvexVector3f vAim = iOwner == CPlaneControllerManager::OWNER_MANUAL ? kCrosshair : OrvexVector3f(1.0f, 0.0f, 0.0f);
        const OrvexVector3f vToFocus = vAim * 400.0f - OrvexVector3f(3.0f, 0.5f, 0.0f);
        ExpectNear(gun.GetBarrelParams(0).m_vDirection, vToFocus * (1.0f / vToFocus.Length()), 1e-4f,
                   iOwner == CPlaneControllerManager::OWNER_MANUAL ? "by hand" : "AI");
    }
}

// A rocket of a plane flown wholly by hand in the pointer scheme flies toward the crosshair;
// when the AI shares the controls, or the player's screen has no camera, it flies along the
// nose.
TEST_F(CPlaneCrosshairTest, ARocketOfAPlaneFlownWhollyByHandAimsAtTheCrosshair)
{
    CVNPhysXManager physics;
    CHeavyTuning tuning;
    struct SCase
    {
        int32_t m_iOwner;
        bool m_bCamera;
    };
    for (const SCase& c : {SCase{CPlaneControllerManager::OWNER_MANUAL, true}, SCase{CPlaneControllerManager::OWNER_SHARED, true},
                           SCase{CPlaneControllerManager::OWNER_MANUAL, false}})
    {
        const int32_t iOwner = c.m_iOwner;
        m_pRender->GetScreenViewport(1)->m_pCamera = c.m_bCamera ? &m_View : nullptr;
        auto pPlane = MakePointerPlane(iOwner);
        auto* pRockets = dynamic_cast<CRocketWeapon*>(pPlane->GetWeapon(EWT_ROCKET));
        ASSERT_NE(pRockets, nullptr);
        pRockets->Update(0.1f);
        CRocketBullet rocket;
        ReleaseFrom(*pRockets, rocket);
        const bool bByHand = iOwner == CPlaneControllerManager::OWNER_MANUAL && c.m_bCamera;
        EXPECT_EQ(rocket.IsAimed(), bByHand) << iOwner;
        const OrvexVector3f vToAim = rocket.GetAimPoint() - rocket.GetGlobalPosition();
        ExpectNear(vToAim * (1.0f / vToAim.Length()), bByHand ? kCrosshair : OrvexVector3f(1.0f, 0.0f, 0.0f), 1e-3f,
                   bByHand ? "by hand" : "shared");
    }
}
