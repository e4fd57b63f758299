// The AI pilot's rules a player sees in a fight: which planes evade at all (by class and model),
// guns that are really pressed after the pilot's frame and held back only by a pilot that holds
// the buttons, a human target hunted again once the pilot falls back to patrolling, and the race
// gate drawn for the plane.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneTypes.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using CAIPilotGuardsTest = AIPilotTest::CAIPilotFixture;
} // namespace

// Fighters evade; of the other classes only the planes of models 5 and 15 do.
TEST_F(CAIPilotGuardsTest, OnlyFightersAndTheModelsFiveAndFifteenEvade)
{
    struct SCase
    {
        int32_t m_iType;
        int32_t m_iClass;
        int32_t m_iModel;
        bool m_bEvades;
    };
    const SCase aCases[] = {
        {0, EAIPC_FIGHTER, 46, true},       {1, EAIPC_FIGHTER, 0, true},         {9, EAIPC_BOMBER, 8, false},
        {5, EAIPC_BOMBER, 5, true},         {17, EAIPC_BOMBER, 15, true},        {16, EAIPC_BOMBER, 14, false},
        {10, EAIPC_FLYING_BOMB, 9, false},  {119, EAIPC_OTHER, 20, false},
    };
    for (const SCase& c : aCases)
    {
        ASSERT_EQ(GetAIPlaneClass(c.m_iType), c.m_iClass) << c.m_iType;
        ASSERT_EQ(GetAIPlaneModel(c.m_iType), c.m_iModel) << c.m_iType;
        PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED, c.m_iType);
        EXPECT_EQ(Pilot(plane).IsEvadeEnabled(), c.m_bEvades) << "type " << c.m_iType;
    }
}

// An AI pilot attacking a plane just ahead has its gun pressed when its frame is over, from the
// frame its clear-buttons order ends; a friendly plane's bullet holds its fire for a while.
TEST_F(CAIPilotGuardsTest, AnAttackingPilotsGunIsPressedAfterItsFrameUntilAFriendHoldsItsFire)
{
    PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    PlaneTest::CTestPlane& target = Flying(0, OrvexVector3f(200.0f, 0.0f, 800.0f), ECS_ENEMY);
    CAIPlaneController& pilot = Pilot(plane);
    pilot.OrderAttack(&target, false);
    int iFirstPressed = -1;
    for (int i = 0; i < 200 && iFirstPressed < 0; ++i)
    {
        plane.GetControllerManager()->Update(0.02f);
        if (plane.GetButton(CB_PRIMARY_FIRE))
            iFirstPressed = i;
    }
    ASSERT_GE(iFirstPressed, 0) << "the gun is pressed once the attack aims";
    ASSERT_EQ(pilot.GetOrderType(), EPOT_ATTACK);
    for (int i = 0; i < 5; ++i)
    {
        plane.GetControllerManager()->Update(0.02f);
        EXPECT_TRUE(plane.GetButton(CB_PRIMARY_FIRE)) << "frame " << i << " after the first press";
    }
}

// Hold-fire releases the gun only for a pilot that holds the button channel; a pilot that only
// steers leaves the player's gun alone and forgets its hold-fire.
TEST_F(CAIPilotGuardsTest, HoldFireReleasesTheGunOnlyForAPilotThatHoldsTheButtons)
{
    struct SCase
    {
        int32_t m_iBits;
        bool m_bPressed;
        float m_fHoldLeft;
    };
    const SCase aCases[] = {
        {CPlaneController::CONTROL_ALL, false, 3.9f},
        {CPlaneController::CONTROL_BUTTONS, false, 3.9f},
        {CPlaneController::CONTROL_STEERING, true, 0.0f},
        {CPlaneController::CONTROL_STEERING | CPlaneController::CONTROL_THROTTLE, true, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        PlaneTest::CTestPlane& victim = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        PlaneTest::CTestPlane& shooter =
            Flying(0, OrvexVector3f(300.0f, 0.0f, 800.0f), ECS_ALLIED);
        shooter.SetOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                           OrvexVector3f(0.0f, -1.0f, 0.0f),
                                                           OrvexVector3f(0.0f, 0.0f, 1.0f)));
        Shoot(shooter, victim);
        CAIPlaneController& pilot = Pilot(shooter);
        ASSERT_NEAR(pilot.GetHoldFireTime(), 4.0f, 1e-4f) << "a friend ahead was hit";
        pilot.SetControlBits(c.m_iBits);
        shooter.SetButton(CB_PRIMARY_FIRE, true);
        pilot.Update(0.1f);
        EXPECT_EQ(shooter.GetButton(CB_PRIMARY_FIRE), c.m_bPressed) << "bits " << c.m_iBits;
        EXPECT_NEAR(pilot.GetHoldFireTime(), c.m_fHoldLeft, 1e-4f) << "bits " << c.m_iBits;
    }
}

// A pilot that once attacked a human's plane hunts it again as soon as it patrols, while that
// plane lives; an AI plane attacked before, or a dead human, leaves it patrolling, and a pilot
// busy with another order keeps that order.
TEST_F(CAIPilotGuardsTest, AFallbackToPatrollingHuntsALiveHumanTargetAgain)
{
    struct SCase
    {
        bool m_bHuman;
        bool m_bDead;
        bool m_bFlyTo;
        int32_t m_iType;
    };
    const SCase aCases[] = {
        {true, false, false, EPOT_ATTACK},
        {true, true, false, EPOT_KEEP_ALIVE},
        {false, false, false, EPOT_KEEP_ALIVE},
        {true, false, true, EPOT_FLYTO},
    };
    for (const SCase& c : aCases)
    {
        PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
        PlaneTest::CTestPlane& target = Flying(c.m_bHuman ? 1 : 0, OrvexVector3f(2000.0f, 1000.0f, 800.0f), ECS_ENEMY);
        CAIPlaneController& pilot = Pilot(plane);
        pilot.OrderAttack(&target, false);
        ASSERT_EQ(pilot.GetPlayerTarget(), c.m_bHuman ? &target : nullptr);
        if (c.m_bFlyTo)
            pilot.OrderFlyTo(3000.0f, 0.0f, 800.0f, 1.0f, 100.0f, false);
        else
            pilot.OrderKeepAliveInDefaultBox();
        target.GetDesc().m_bDestroyed = c.m_bDead;
        pilot.Update(0.02f);
        EXPECT_EQ(pilot.GetOrderType(), c.m_iType) << "human " << c.m_bHuman << " dead " << c.m_bDead;
        if (c.m_iType == EPOT_ATTACK)
        {
            EXPECT_EQ(pilot.GetTarget(), &target);
        }
    }
}

// The race gate is drawn when the order is made: 25 x the plane's maximum speed squared plus a
// draw in [-2500, 2500] from the generator's next value.
TEST_F(CAIPilotGuardsTest, TheRaceGateIsTheMaximumSpeedsSquareGiveOrTakeOneDraw)
{
    PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    const float fMax = GetOrderPlaneRecord(plane).m_fMaxSpeed;
    ASSERT_GT(fMax, 0.0f);
    CActionSet set(&plane);
    for (const uint32_t uSeed : {1u, 7u, 11u, 12345u})
    {
        MsvcSrand(uSeed);
        const int32_t iDraw = MsvcRand();
        MsvcSrand(uSeed);
        CRaceFlyToOrder_PP race(&plane, &set);
        const float fExpected = 25.0f * fMax * fMax + (-2500.0f + 5000.0f * static_cast<float>(iDraw) / 32767.0f);
        EXPECT_NEAR(race.GetGateRadiusSquared(), fExpected, 0.25f) << uSeed;
    }
}

// A new pilot draws three numbers while it is made, in this order: its race order's gate, its
// simple evade's side and its first evasion delay (between the default reaction bounds 0.5 and
// 5); no other order it makes draws one.
TEST_F(CAIPilotGuardsTest, ANewPilotDrawsTheRaceGateTheEvadeSideAndTheEvasionDelayInThatOrder)
{
    PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    const float fMax = GetOrderPlaneRecord(plane).m_fMaxSpeed;
    for (const uint32_t uSeed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        MsvcSrand(uSeed);
        const int32_t iGate = MsvcRand(), iSide = MsvcRand(), iDelay = MsvcRand(), iNext = MsvcRand();
        MsvcSrand(uSeed);
        CAIPlaneController pilot(&plane);
        EXPECT_EQ(MsvcRand(), iNext) << "three draws, seed " << uSeed;
        auto* pRace = dynamic_cast<CRaceFlyToOrder_PP*>(pilot.GetOrders().m_spRaceFlyTo.get());
        auto* pEvade = dynamic_cast<CSimpleEvadeOrder_PP*>(pilot.GetOrders().m_spSimpleEvade.get());
        ASSERT_NE(pRace, nullptr);
        ASSERT_NE(pEvade, nullptr);
        EXPECT_NEAR(pRace->GetGateRadiusSquared(),
                    25.0f * fMax * fMax - 2500.0f + 5000.0f * static_cast<float>(iGate) / 32767.0f, 0.25f)
            << uSeed;
        EXPECT_EQ(pEvade->GetSide(), (iSide & 1) != 0) << uSeed;
        EXPECT_NEAR(pilot.GetEvasionDelay(), 0.5f + 4.5f * static_cast<float>(iDelay) / 32767.0f, 1e-5f) << uSeed;
    }
}

// A friendly plane hit head-on holds the attacker's fire for 4 s: its gun stays released while
// the hold-fire time is above zero and is pressed again in the frame the time reaches zero
// (the gun's action, its timer restarted, runs in that frame: it runs three frames in four).
TEST_F(CAIPilotGuardsTest, AHeldFireEndsInTheFrameItsTimeReachesZero)
{
    PlaneTest::CTestPlane& plane = Flying(0, OrvexVector3f(0.0f, 0.0f, 800.0f), ECS_ALLIED);
    PlaneTest::CTestPlane& target = Flying(0, OrvexVector3f(200.0f, 0.0f, 800.0f), ECS_ENEMY);
    PlaneTest::CTestPlane& friendly = Flying(0, OrvexVector3f(0.0f, 3000.0f, 800.0f), ECS_ALLIED);
    friendly.SetOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, -1.0f, 0.0f),
                                                        OrvexVector3f(0.0f, 0.0f, 1.0f)));
    CAIPlaneController& pilot = Pilot(plane);
    pilot.OrderAttack(&target, false);
    for (int i = 0; i < 200 && !plane.GetButton(CB_PRIMARY_FIRE); ++i)
        plane.GetControllerManager()->Update(0.02f);
    ASSERT_TRUE(plane.GetButton(CB_PRIMARY_FIRE));

    Shoot(plane, friendly);
    ASSERT_EQ(pilot.GetHoldFireTime(), 4.0f);
    pilot.GetActionSet()->ResetTimers();
    const float fStep = 0.0625f;
    for (int iFrame = 1; iFrame <= 72; ++iFrame)
    {
        plane.GetControllerManager()->Update(fStep);
        ASSERT_EQ(pilot.GetOrderType(), EPOT_ATTACK);
        EXPECT_EQ(plane.GetButton(CB_PRIMARY_FIRE), iFrame >= 64)
            << "frame " << iFrame << ", hold-fire " << pilot.GetHoldFireTime();
    }
}
