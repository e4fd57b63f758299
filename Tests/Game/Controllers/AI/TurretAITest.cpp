// The turret AI: the field of fire of full-circle and limited turrets, a turret leading a
// crossing plane and giving it up after it leaves, the master turret AI's hand-out (120 a frame,
// players first, never one of its own side), turrets deleted while engaged or waiting, and the
// turret controller manager's owners.
#include "Game/Controllers/AI/AITurretController.h"
#include "Game/Controllers/AI/MasterTurretAI.h"
#include "Game/Controllers/AI/TurretControllerManager.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float kTurretAITestDegToRad = 3.14159265f / 180.0f;

// A bomber's turret that remembers what its controller told it; whether it can fire and whether
// a burst has just ended are the test's.
class CWatchedTurret : public CPlaneTurret
{
public:
    using CPlaneTurret::CPlaneTurret;
    void SetYaw(float fRadians) override
    {
        m_fAimYaw = fRadians;
        ++m_iAims;
        CPlaneTurret::SetYaw(fRadians);
    }
    void SetPitch(float fRadians) override
    {
        m_fAimPitch = fRadians;
        CPlaneTurret::SetPitch(fRadians);
    }
    void SetYawInput(float fInput) override
    {
        m_fYawRate = fInput;
        CPlaneTurret::SetYawInput(fInput);
    }
    void SetPitchInput(float fInput) override
    {
        m_fPitchRate = fInput;
        CPlaneTurret::SetPitchInput(fInput);
    }
    void SetButton(int iButton, bool bDown) override
    {
        if (iButton == 0)
            m_bFire = bDown;
        CPlaneTurret::SetButton(iButton, bDown);
    }
    bool CanFire() const override { return m_bCanFire; }
    bool IsReloading() const override { return m_bBurstEnded; }

    float m_fAimYaw = 0.0f;
    float m_fAimPitch = 0.0f;
    int m_iAims = 0;
    float m_fYawRate = 9.0f;
    float m_fPitchRate = 9.0f;
    bool m_bFire = false;
    bool m_bCanFire = true;
    bool m_bBurstEnded = false;
};

// The mission's objects as the master turret AI walks them: two player slots and the planes.
class CTurretWorld : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetPlayerObject(int32_t iPlayer) override
    {
        ++m_iPlayerLookUps;
        return iPlayer >= 0 && iPlayer < 2 ? m_apPlayers[iPlayer] : nullptr;
    }
    CInteractiveObject* GetFirstObject(int32_t iKind) override
    {
        return iKind == 0 && !m_vPlanes.empty() ? m_vPlanes.front() : nullptr;
    }
    CInteractiveObject* GetNextObject(const CInteractiveObject* pObject) const override
    {
        for (size_t i = 0; i + 1 < m_vPlanes.size(); ++i)
            if (m_vPlanes[i] == pObject)
                return m_vPlanes[i + 1];
        return nullptr;
    }

    CInteractiveObject* m_apPlayers[2] = {nullptr, nullptr};
    std::vector<CInteractiveObject*> m_vPlanes;
    int m_iPlayerLookUps = 0;
};

class CTurretAITest : public PlaneTest::CPlaneFixture
{
protected:
    CTurretAITest()
    {
        MsvcSrand(3);
        m_Owner.GetDesc().m_eConflictSide = ECS_ALLIED;
    }

    // A turret of the test type at the origin looking along x, its AI on; range 500, the limits
    // given (degrees).
    std::unique_ptr<CWatchedTurret> MakeTurret(float fYawMin = -60.0f, float fYawMax = 60.0f, float fPitchMin = -30.0f,
                                               float fPitchMax = 30.0f)
    {
        m_Records.Set(ENG_HE111_Top, fYawMin, fYawMax, fPitchMin, fPitchMax).m_fAIAimScale = 0.0f;
        auto pTurret = std::make_unique<CWatchedTurret>(ENG_HE111_Top, &m_Owner, nullptr);
        pTurret->Setup();
        pTurret->SetEnabled(true);
        return pTurret;
    }
    static CAITurretController& AI(CWatchedTurret& turret) { return *turret.GetControllerManager()->GetAIController(); }
    // An enemy plane flying at the position along the direction at speed 100.
    PlaneTest::CTestPlane& Enemy(const OrvexVector3f& vPosition, const OrvexVector3f& vForward = OrvexVector3f(1, 0, 0),
                                 int32_t iPlayer = 0, int32_t iSide = ECS_ENEMY)
    {
        PlaneTest::CTestPlane& plane = MakePlane(iPlayer);
        plane.GetDesc().m_eConflictSide = iSide;
        plane.SetPlaneState(EPS_FLYING);
        plane.SetFlightSpeed(100.0f);
        plane.SetPosition(vPosition);
        const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
        const OrvexVector3f vLeft = vUp.Cross(vForward);
        OrvexMatrix3x3 m;
        for (int i = 0; i < 3; ++i)
        {
            m(i, 0) = (&vForward.x)[i];
            m(i, 1) = (&vLeft.x)[i];
            m(i, 2) = (&vUp.x)[i];
        }
        plane.SetOrientation(m);
        return plane;
    }
    // The turret's controller manager steps for the time.
    static void Run(CWatchedTurret& turret, float fSeconds, float fDt = 0.05f)
    {
        for (int i = 0; i < static_cast<int>(std::lround(fSeconds / fDt)); ++i)
            turret.GetControllerManager()->Update(fDt);
    }

    TurretTest::CTurretRecords m_Records;
    WeaponsTest::CTestTarget m_Owner{EOT_PLANE};
    CTurretWorld m_World;
    CMasterTurretAI m_Master{&m_World};
};
} // namespace

// The field of fire: nothing before the first update (the reach box is empty); a turret turning a
// full circle or spanning half a turn tests the distance alone, the others their frustum.
TEST_F(CTurretAITest, TheFieldOfFireByDistanceOrByFrustum)
{
    struct SCase
    {
        float fYawMin, fYawMax, fPitchMin, fPitchMax;
        OrvexVector3f vTarget;
        bool bDistanceOnly;
        bool bVisible;
    };
    const SCase aCases[] = {
        {-180.0f, 180.0f, -30.0f, 30.0f, OrvexVector3f(-350.0f, 0.0f, 350.0f), true, true},   // behind, 495 away
        {-180.0f, 180.0f, -30.0f, 30.0f, OrvexVector3f(-360.0f, 0.0f, 360.0f), true, false},  // 509 away
        {-90.0f, 90.0f, -30.0f, 30.0f, OrvexVector3f(-300.0f, 0.0f, 0.0f), true, true},       // span of pi
        {-60.0f, 60.0f, -90.0f, 90.0f, OrvexVector3f(0.0f, 0.0f, 400.0f), true, true},        // vertical pi
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(300.0f, 0.0f, 0.0f), false, true},       // ahead
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(300.0f, 150.0f, 0.0f), false, true},     // 27 degrees aside
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(300.0f, 600.0f, 0.0f), false, false},    // outside the reach
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(200.0f, 400.0f, 0.0f), false, false},    // 63 degrees aside
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(-300.0f, 0.0f, 0.0f), false, false},     // behind
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(300.0f, 0.0f, 200.0f), false, false},    // 34 degrees up
        {-60.0f, 60.0f, -30.0f, 30.0f, OrvexVector3f(480.0f, 0.0f, 0.0f), false, true},       // near the far plane
    };
    for (const SCase& c : aCases)
    {
        auto pTurret = MakeTurret(c.fYawMin, c.fYawMax, c.fPitchMin, c.fPitchMax);
        PlaneTest::CTestPlane& plane = Enemy(c.vTarget);
        CAITurretController& ai = AI(*pTurret);
        EXPECT_FALSE(ai.IsTargetVisible(&plane)) << "before the first update";
        ai.Update(0.0f);
        EXPECT_EQ(ai.UsesDistanceCheck(), c.bDistanceOnly) << c.vTarget.x << " " << c.vTarget.y << " " << c.vTarget.z;
        EXPECT_EQ(ai.IsTargetVisible(&plane), c.bVisible) << c.vTarget.x << " " << c.vTarget.y << " " << c.vTarget.z;
    }
}

// The yaw and pitch in the mount's frame, also when the mount is turned.
TEST_F(CTurretAITest, AimAnglesAreInTheMountsFrame)
{
    struct SCase
    {
        float fMountYawDegrees;
        OrvexVector3f vPoint;
        float fYawDegrees, fPitchDegrees;
    };
    const SCase aCases[] = {
        {0.0f, OrvexVector3f(100.0f, 0.0f, 0.0f), 0.0f, 0.0f},     {0.0f, OrvexVector3f(0.0f, 100.0f, 0.0f), 90.0f, 0.0f},
        {0.0f, OrvexVector3f(0.0f, -100.0f, 100.0f), -90.0f, 45.0f}, {0.0f, OrvexVector3f(-100.0f, 0.0f, -100.0f), 180.0f, -45.0f},
        {90.0f, OrvexVector3f(0.0f, 100.0f, 0.0f), 0.0f, 0.0f},    {90.0f, OrvexVector3f(100.0f, 0.0f, 0.0f), -90.0f, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        const float a = c.fMountYawDegrees * kTurretAITestDegToRad;
        OrvexMatrix3x3 m;
        m(0, 0) = std::cos(a), m(0, 1) = -std::sin(a), m(1, 0) = std::sin(a), m(1, 1) = std::cos(a);
        float fYaw = 0.0f, fPitch = 0.0f;
        CAITurretController::ComputeAimAngles(m, OrvexVector3f(), c.vPoint, fYaw, fPitch);
        EXPECT_NEAR(fYaw, c.fYawDegrees * kTurretAITestDegToRad, 1e-3f) << c.fMountYawDegrees << " " << c.vPoint.y;
        EXPECT_NEAR(fPitch, c.fPitchDegrees * kTurretAITestDegToRad, 1e-3f) << c.fMountYawDegrees << " " << c.vPoint.y;
    }
}

// A plane crossing ahead: the master hands it over, the turret leads it (aims ahead of it along
// its course), fires only while it can and while the plane is seen, draws one deviation a
// burst; once the plane is out of its field it keeps aiming for 1.5 s without firing and gives it
// up after 2 s.
TEST_F(CTurretAITest, ATurretLeadsACrossingPlaneThenLosesAndDropsIt)
{
    auto pTurret = MakeTurret();
    m_Records.Set(ENG_HE111_Top, -60.0f, 60.0f, -30.0f, 30.0f).m_fAIAimScale = 20.0f;
    auto pLeading = std::make_unique<CWatchedTurret>(ENG_HE111_Top, &m_Owner, nullptr);
    pTurret.reset();
    pTurret = std::move(pLeading);
    pTurret->Setup();
    pTurret->SetEnabled(true);
    CAITurretController& ai = AI(*pTurret);
    PlaneTest::CTestPlane& plane = Enemy(OrvexVector3f(300.0f, -100.0f, 60.0f), OrvexVector3f(0.0f, 1.0f, 0.0f));
    m_World.m_vPlanes.push_back(&plane);
    ASSERT_EQ(ai.GetState(), CAITurretController::ES_WAITING);
    EXPECT_TRUE(m_Master.IsWaiting(&ai));
    m_Master.Update(0.05f);
    EXPECT_EQ(ai.GetTarget(), nullptr) << "the reach box is empty before the controller's first update";
    Run(*pTurret, 0.05f);
    m_Master.Update(0.05f);
    ASSERT_EQ(ai.GetTarget(), &plane);
    EXPECT_EQ(ai.GetState(), CAITurretController::ES_ENGAGING);
    EXPECT_FALSE(m_Master.IsWaiting(&ai));
    EXPECT_EQ(m_Master.GetEngagedCount(), 1);

    Run(*pTurret, 0.05f);
    EXPECT_TRUE(pTurret->m_bFire);
    EXPECT_GT(pTurret->m_fAimYaw, std::atan2(-100.0f, 300.0f)) << "ahead of the plane along its course";
    EXPECT_GT(pTurret->m_fAimPitch, 0.1f) << "up at the plane";
    EXPECT_EQ(ai.GetAimDeviation().x, 0.0f) << "no burst has ended yet";
    pTurret->m_bCanFire = false;
    Run(*pTurret, 0.05f);
    EXPECT_FALSE(pTurret->m_bFire) << "released at every update";
    // The deviation: three draws of the game's generator made a unit vector, less a half on
    // each axis, times the record's 20.
    pTurret->m_bBurstEnded = true;
    MsvcSrand(11);
    const float r[3] = {static_cast<float>(MsvcRand()), static_cast<float>(MsvcRand()), static_cast<float>(MsvcRand())};
    const float fLength = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    MsvcSrand(11);
    Run(*pTurret, 0.2f);
    EXPECT_EQ(m_Master.GetBurstCount(), 1) << "one deviation a burst";
    const OrvexVector3f vDeviation = ai.GetAimDeviation();
    EXPECT_NEAR(vDeviation.x, (r[0] / fLength - 0.5f) * 20.0f, 1e-3f);
    EXPECT_NEAR(vDeviation.y, (r[1] / fLength - 0.5f) * 20.0f, 1e-3f);
    EXPECT_NEAR(vDeviation.z, (r[2] / fLength - 0.5f) * 20.0f, 1e-3f);
    pTurret->m_bBurstEnded = false;
    Run(*pTurret, 0.05f);
    pTurret->m_bBurstEnded = true;
    Run(*pTurret, 0.05f);
    EXPECT_EQ(m_Master.GetBurstCount(), 2);

    // Out of the field (80 degrees aside): seen again only at the next check, 0.5 s on at most.
    pTurret->m_bCanFire = true;
    plane.SetPosition(OrvexVector3f(50.0f, 300.0f, 0.0f));
    for (int i = 0; i < 11 && ai.IsVisible(); ++i)
        Run(*pTurret, 0.05f);
    ASSERT_FALSE(ai.IsVisible());
    EXPECT_FALSE(pTurret->m_bFire);
    EXPECT_NEAR(ai.GetLostTime(), 0.05f, 1e-4f);
    const int iAims = pTurret->m_iAims;
    Run(*pTurret, 1.35f);
    EXPECT_EQ(pTurret->m_iAims - iAims, 27) << "still aimed at while lost for less than 1.5 s";
    EXPECT_FALSE(pTurret->m_bFire);
    const int iLateAims = pTurret->m_iAims;
    Run(*pTurret, 0.5f);
    EXPECT_LE(pTurret->m_iAims - iLateAims, 3) << "not aimed at from 1.5 s on";
    EXPECT_EQ(ai.GetTarget(), &plane) << "kept up to 2 s";
    Run(*pTurret, 0.2f);
    EXPECT_EQ(ai.GetTarget(), nullptr);
    EXPECT_EQ(ai.GetState(), CAITurretController::ES_WAITING);
    EXPECT_TRUE(m_Master.IsWaiting(&ai));
    EXPECT_EQ(m_Master.GetLostCount(), 1);
}

// A destroyed target sends the turret back to waiting; a target handed over while engaged is
// ignored; switching the AI on twice lists the controller once; off takes it out.
TEST_F(CTurretAITest, TargetsAndListsStayConsistent)
{
    auto pTurret = MakeTurret();
    CAITurretController& ai = AI(*pTurret);
    PlaneTest::CTestPlane& first = Enemy(OrvexVector3f(300.0f, 0.0f, 0.0f));
    PlaneTest::CTestPlane& second = Enemy(OrvexVector3f(300.0f, 10.0f, 0.0f));
    pTurret->GetControllerManager()->EnableAI(true);
    pTurret->GetControllerManager()->EnableAI(true);
    EXPECT_EQ(m_Master.GetWaitingCount(), 1u);
    EXPECT_TRUE(ai.SetTarget(&first));
    EXPECT_FALSE(ai.SetTarget(&second));
    EXPECT_EQ(ai.GetTarget(), &first) << "kept while engaged";
    EXPECT_EQ(m_Master.GetWaitingCount(), 0u);
    first.SetDestroyed(true);
    EXPECT_EQ(ai.GetState(), CAITurretController::ES_WAITING);
    EXPECT_EQ(ai.GetTarget(), nullptr);
    EXPECT_EQ(m_Master.GetWaitingCount(), 1u);
    EXPECT_TRUE(ai.SetTarget(&second));
    EXPECT_FALSE(ai.SetTarget(nullptr)) << "null gives the target up";
    EXPECT_EQ(ai.GetState(), CAITurretController::ES_WAITING);
    pTurret->GetControllerManager()->EnableAI(false);
    EXPECT_EQ(ai.GetState(), CAITurretController::ES_OFF);
    EXPECT_EQ(m_Master.GetWaitingCount(), 0u);
    EXPECT_FALSE(ai.SetTarget(&second)) << "an idle turret takes no target";

    // The master lists a controller once however often it is handed over, and never a null one.
    m_Master.AddWaiting(&ai);
    m_Master.AddWaiting(&ai);
    m_Master.AddWaiting(nullptr);
    EXPECT_EQ(m_Master.GetWaitingCount(), 1u);
    m_Master.RemoveWaiting(&ai);
    EXPECT_EQ(m_Master.GetWaitingCount(), 0u);

    // A turret shot to pieces leaves the waiting list at the next round.
    pTurret->GetControllerManager()->EnableAI(true);
    EXPECT_TRUE(m_Master.IsWaiting(&ai));
    pTurret->SetDestroyed(true);
    m_Master.Update(0.05f);
    EXPECT_FALSE(m_Master.IsWaiting(&ai));
    EXPECT_EQ(ai.GetListedBy(), nullptr);
}

// 300 turrets waiting with nothing to shoot at: 120 are served a frame (each looks at the two
// players), those not served come first in the next frame.
TEST_F(CTurretAITest, ThreeHundredWaitingTurretsAreServed120AFrame)
{
    m_Records.Set(ENG_HE111_Top);
    std::vector<std::unique_ptr<CAITurretController>> vControllers;
    for (int i = 0; i < 300; ++i)
    {
        vControllers.push_back(std::make_unique<CAITurretController>(nullptr));
        vControllers.back()->SetActive(true);
    }
    EXPECT_EQ(m_Master.GetWaitingCount(), 300u);
    EXPECT_EQ(m_Master.GetControllerCount(), 300u);
    m_Master.Update(0.05f);
    EXPECT_EQ(m_World.m_iPlayerLookUps, 240);
    EXPECT_EQ(m_Master.GetWaitingCount(), 300u) << "nothing found, all still waiting";
    // The 180 not served come first, then the 120 that found nothing.
    ASSERT_EQ(m_Master.GetWaitingList().size(), 300u);
    EXPECT_EQ(m_Master.GetWaitingList()[0], vControllers[120].get());
    EXPECT_EQ(m_Master.GetWaitingList()[179], vControllers[299].get());
    EXPECT_EQ(m_Master.GetWaitingList()[180], vControllers[0].get());
    m_Master.Update(0.05f);
    m_Master.Update(0.05f);
    EXPECT_EQ(m_World.m_iPlayerLookUps, 720);
    // Three rounds served 360: the first 180 not served came first, so controller 0 (served in
    // the first round) had its second turn in the third.
    vControllers.resize(100);
    EXPECT_EQ(m_Master.GetWaitingCount(), 100u) << "deleted controllers leave the lists";
    EXPECT_EQ(m_Master.GetControllerCount(), 100u);
    m_Master.Update(0.05f);
    EXPECT_EQ(m_World.m_iPlayerLookUps, 920);
}

// Players first (the player the turret may shoot at), never a player of the turret's side,
// never its owner, never a plane that is not flying.
TEST_F(CTurretAITest, PlayersFirstButNeverOneOfTheTurretsSide)
{
    struct SCase
    {
        int32_t iPlayerSide;
        int32_t iPlayerState;
        bool bPlayerTaken;
    };
    const SCase aCases[] = {
        {ECS_ENEMY, EPS_FLYING, true},
        {ECS_ALLIED, EPS_FLYING, false},
        {ECS_ENEMY, EPS_LANDED, false},
    };
    for (const SCase& c : aCases)
    {
        auto pTurret = MakeTurret(-180.0f, 180.0f);
        CAITurretController& ai = AI(*pTurret);
        PlaneTest::CTestPlane& other = Enemy(OrvexVector3f(100.0f, 0.0f, 0.0f));
        PlaneTest::CTestPlane& player = Enemy(OrvexVector3f(200.0f, 0.0f, 0.0f), OrvexVector3f(1, 0, 0), 1, c.iPlayerSide);
        player.SetPlaneState(c.iPlayerState);
        m_World.m_vPlanes = {&other, &player};
        m_World.m_apPlayers[1] = &player;
        ai.Update(0.0f);
        m_Master.Update(0.05f);
        EXPECT_EQ(ai.GetTarget(), c.bPlayerTaken ? static_cast<CInteractiveObject*>(&player) : &other)
            << c.iPlayerSide << " " << c.iPlayerState;
        m_World.m_apPlayers[1] = nullptr;
    }
    // The owner itself is no target, nor a destroyed plane.
    auto pTurret = MakeTurret(-180.0f, 180.0f);
    PlaneTest::CTestPlane& wreck = Enemy(OrvexVector3f(100.0f, 0.0f, 0.0f));
    wreck.SetDestroyed(true);
    m_Owner.GetDesc().m_eConflictSide = ECS_ENEMY;
    AI(*pTurret).Update(0.0f);
    EXPECT_FALSE(CMasterTurretAI::IsCandidate(AI(*pTurret), &m_Owner));
    EXPECT_FALSE(CMasterTurretAI::IsCandidate(AI(*pTurret), &wreck));
}

// A turret deleted while engaged leaves the master's lists and its target's event; a target
// deleted while engaged is forgotten at the next update; the master gone, the controllers no
// longer reach it.
TEST_F(CTurretAITest, TurretsAndTargetsDeletedWhileEngaged)
{
    auto pTurret = MakeTurret();
    auto pWaiting = MakeTurret();
    PlaneTest::CTestPlane& plane = Enemy(OrvexVector3f(300.0f, 0.0f, 0.0f));
    ASSERT_TRUE(AI(*pTurret).SetTarget(&plane));
    EXPECT_EQ(m_Master.GetControllerCount(), 2u);
    pTurret.reset();
    EXPECT_EQ(m_Master.GetControllerCount(), 1u);
    plane.SetDestroyed(true); // its destroyed event no longer reaches the deleted controller
    m_Master.Update(0.05f);

    auto pTarget = std::make_unique<PlaneTest::CTestPlane>(0);
    pTarget->SetDescription(PlaneTest::PlaneDesc(0, 0));
    ASSERT_TRUE(AI(*pWaiting).SetTarget(pTarget.get()));
    pTarget.reset();
    Run(*pWaiting, 0.1f);
    EXPECT_EQ(AI(*pWaiting).GetState(), CAITurretController::ES_WAITING);
    EXPECT_EQ(AI(*pWaiting).GetTarget(), nullptr);

    {
        CMasterTurretAI second(&m_World);
        EXPECT_EQ(CMasterTurretAI::GetInstance(), &second);
        Run(*pWaiting, 0.05f);
        EXPECT_TRUE(second.IsWaiting(&AI(*pWaiting))) << "a waiting controller joins a newer master";
    }
    EXPECT_EQ(CMasterTurretAI::GetInstance(), &m_Master);
    EXPECT_EQ(AI(*pWaiting).GetListedBy(), nullptr) << "the newer master is gone";
    pWaiting.reset(); // leaves the older master's lists too
    EXPECT_EQ(m_Master.GetControllerCount(), 0u);
}

// Owner 3 stops the AI and zeroes the turning rates; 0 runs it again; other owners are kept.
TEST_F(CTurretAITest, TheControlOwnerStopsAndResumesTheAI)
{
    auto pTurret = MakeTurret();
    CTurretControllerManager& manager = *pTurret->GetControllerManager();
    EXPECT_EQ(manager.GetCurrentController(), manager.GetAIController());
    EXPECT_EQ(manager.GetManualControllerType(), 4);
    EXPECT_EQ(manager.GetManualControllerMode(), 2);
    manager.SetControlOwner(1);
    EXPECT_EQ(manager.GetControlOwner(), 1);
    EXPECT_EQ(manager.GetCurrentController(), manager.GetAIController());
    manager.SetControlOwner(CTurretControllerManager::ETCO_NONE);
    EXPECT_EQ(manager.GetCurrentController(), nullptr);
    EXPECT_EQ(pTurret->m_fYawRate, 0.0f);
    EXPECT_EQ(pTurret->m_fPitchRate, 0.0f);
    PlaneTest::CTestPlane& plane = Enemy(OrvexVector3f(300.0f, 0.0f, 0.0f));
    ASSERT_TRUE(manager.GetAIController()->SetTarget(&plane));
    const int iAims = pTurret->m_iAims;
    Run(*pTurret, 0.2f);
    EXPECT_EQ(pTurret->m_iAims, iAims) << "stopped";
    manager.SetControlOwner(CTurretControllerManager::ETCO_AI);
    Run(*pTurret, 0.2f);
    EXPECT_GT(pTurret->m_iAims, iAims) << "running again";
}
