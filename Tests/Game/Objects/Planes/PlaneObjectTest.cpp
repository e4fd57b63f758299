// The plane object: its states (changed once, in order, each change one run-log line, the
// plane's own handler putting the gear and the contact mask right), the ground watch that
// crashes a plane left on the ground without physics steps, the sea-bed check of players'
// planes, the release of bombs only from an upright plane in the air, its events' handlers
// leaving and joining during a firing, and the mission's end line of each plane.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace GameObjectsTest;

namespace
{
constexpr int32_t PLANE_OBJECT_TYPE = 0;
constexpr int32_t PLANE_OBJECT_FLYING_BOAT_TYPE = 46; // USA_Catalina

// What the plane's state event delivered, in order.
struct SPlaneObjectStateLog
{
    std::vector<SPlaneState> m_vStates;
    void OnState(const SPlaneState& state) { m_vStates.push_back(state); }
};

// What the plane event delivered.
struct SPlaneObjectEventLog
{
    std::vector<int32_t> m_vKinds;
    void OnEvent(const SPlaneEventInfo& info) { m_vKinds.push_back(info.m_iKind); }
};

// A plane whose speed the test sets as its flight model would.
class CPlaneObjectTestPlane : public CBasePlane
{
public:
    using CBasePlane::CBasePlane;
    void SetSpeedForTest(float fSpeed) { m_fSpeed = fSpeed; }
};

class CPlaneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPhysics = std::make_unique<CVNPhysXManager>();
        // The test type has a machine gun, a bomb and a rocket mount, and a retractable gear.
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(PLANE_OBJECT_TYPE);
        m_SavedRecord = *m_pRecord;
        m_pRecord->m_Weapons.m_Slots.Clear();
        for (bool SWeaponSlotConfig::*pKind : {&SWeaponSlotConfig::m_bGun, &SWeaponSlotConfig::m_bBomb,
                                              &SWeaponSlotConfig::m_bRocket})
        {
            SWeaponSlotConfig slot;
            slot.*pKind = true;
            m_pRecord->m_Weapons.m_Slots.PushBack(slot);
        }
        m_pRecord->m_bLandingGearEnabled = true;
        m_pRecord->m_fLandingGearOpenProgress = 0.5f;
    }
    void TearDown() override
    {
        m_vPlanes.clear();
        *m_pRecord = m_SavedRecord;
    }

    // A plane of the type described for an AI (player 0) or a player, named, then enabled as the
    // mission enables it (or described disabled).
    CPlaneObjectTestPlane& MakePlane(int32_t iPlayer, int32_t iType = PLANE_OBJECT_TYPE, bool bEnable = true)
    {
        m_vPlanes.push_back(std::make_unique<CPlaneObjectTestPlane>(iType));
        CPlaneObjectTestPlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = iType;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        desc.MakeName() = "Tester";
        desc.m_bEnabled = bEnable;
        plane.SetDescription(desc);
        if (bEnable)
            plane.ReapplyEnabled();
        return plane;
    }

    // The run log's lines written while fn runs.
    template <class TFunction>
    static std::string RunLogOf(TFunction fn)
    {
        const bool bWasEnabled = OrvexIsRunLogEnabled();
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        fn();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(bWasEnabled);
        return sLog;
    }

    CTestMission m_Mission;
    std::unique_ptr<CVNPhysXManager> m_pPhysics; // the bodies' masks live in its scene
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
    std::vector<std::unique_ptr<CPlaneObjectTestPlane>> m_vPlanes;
};
} // namespace

TEST_F(CPlaneObjectTest, TheStateNamesAreTheGamesOwn)
{
    const char* const aszNames[] = {"Landing", "Landed", "Taking Off", "Flying", "Falling", "Crashing", "Crashed", "Count"};
    for (int32_t i = EPS_LANDING; i <= EPS_COUNT; ++i)
        EXPECT_STREQ(GetPlaneStateName(i), aszNames[i]);
    EXPECT_STREQ(GetPlaneStateName(-1), "?");
    EXPECT_STREQ(GetPlaneStateName(EPS_COUNT + 1), "?");
}

TEST_F(CPlaneObjectTest, TheFirstEnablingFliesThePlaneWithItsGearUpAndFiresOnce)
{
    CBasePlane& plane = MakePlane(0, PLANE_OBJECT_TYPE, false);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_COUNT) << "nothing before the first enabling";
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.5f) << "the record's gear";
    SPlaneObjectStateLog log;
    plane.GetPlaneStateEvent().Add(&log, &SPlaneObjectStateLog::OnState);
    const std::string sLog = RunLogOf([&] { plane.SetEnabled(true); });
    ASSERT_EQ(log.m_vStates.size(), 1u);
    EXPECT_EQ(log.m_vStates[0].m_pPlane, &plane);
    EXPECT_EQ(log.m_vStates[0].m_iState, EPS_FLYING);
    EXPECT_EQ(log.m_vStates[0].m_iPreviousState, EPS_COUNT);
    EXPECT_EQ(sLog, "[skarrow] plane Tester: Count -> Flying\n");
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f);
    EXPECT_EQ(plane.GetBody()->GetMask(), static_cast<int>(CBasePlane::COLLISION_MASK));

    // Enabled again: no new search, no new state.
    plane.SetEnabled(false);
    plane.SetEnabled(true);
    EXPECT_EQ(log.m_vStates.size(), 1u);
    plane.GetPlaneStateEvent().Remove(&log, &SPlaneObjectStateLog::OnState);
}

TEST_F(CPlaneObjectTest, StatesChangeInOrderAndTheSameStateTwiceFiresOnce)
{
    CBasePlane& plane = MakePlane(0);
    SPlaneObjectStateLog log;
    plane.GetPlaneStateEvent().Add(&log, &SPlaneObjectStateLog::OnState);
    const std::string sLog = RunLogOf([&] {
        for (int32_t iState : {EPS_LANDING, EPS_LANDING, EPS_LANDED, EPS_TAKINGOFF, EPS_TAKINGOFF, EPS_FLYING})
            plane.SetPlaneState(iState);
    });
    const int32_t aExpected[][2] = {
        {EPS_LANDING, EPS_FLYING}, {EPS_LANDED, EPS_LANDING}, {EPS_TAKINGOFF, EPS_LANDED}, {EPS_FLYING, EPS_TAKINGOFF}};
    ASSERT_EQ(log.m_vStates.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(log.m_vStates[i].m_iState, aExpected[i][0]) << i;
        EXPECT_EQ(log.m_vStates[i].m_iPreviousState, aExpected[i][1]) << i;
    }
    EXPECT_EQ(sLog, "[skarrow] plane Tester: Flying -> Landing\n"
                    "[skarrow] plane Tester: Landing -> Landed\n"
                    "[skarrow] plane Tester: Landed -> Taking Off\n"
                    "[skarrow] plane Tester: Taking Off -> Flying\n");
    plane.GetPlaneStateEvent().Remove(&log, &SPlaneObjectStateLog::OnState);
}

// The plane's own handler: on the ground the water and obstacle contacts are off (not for a
// flying boat, nor for a disabled plane), taking off or falling they come back; the gear of a
// plane whose first state is landed is down.
TEST_F(CPlaneObjectTest, TheContactMaskFollowsTheStateAndAFirstLandedStatePutsTheGearDown)
{
    const uint32_t uFull = CBasePlane::COLLISION_MASK;
    const uint32_t uGround = uFull & ~CBasePlane::GROUND_OFF_MASK;
    struct SCase
    {
        int32_t m_iType;
        int32_t m_iState;
        uint32_t m_uMask;
    };
    const SCase aCases[] = {
        {PLANE_OBJECT_TYPE, EPS_LANDED, uGround},       {PLANE_OBJECT_TYPE, EPS_LANDING, uGround},
        {PLANE_OBJECT_FLYING_BOAT_TYPE, EPS_LANDED, uFull},          {PLANE_OBJECT_TYPE, EPS_FALLING, uFull},
        {PLANE_OBJECT_TYPE, EPS_FLYING, uFull},
    };
    ASSERT_EQ(CBasePlane::GetPlaneFamily(PLANE_OBJECT_FLYING_BOAT_TYPE), CBasePlane::FLYING_BOAT_FAMILY);
    for (const SCase& c : aCases)
    {
        CBasePlane& plane = MakePlane(0, c.m_iType);
        plane.SetPlaneState(c.m_iState);
        EXPECT_EQ(static_cast<uint32_t>(plane.GetBody()->GetMask()), c.m_uMask) << c.m_iType << " " << c.m_iState;
    }
    CBasePlane& taking = MakePlane(0);
    taking.SetPlaneState(EPS_LANDED);
    taking.SetPlaneState(EPS_TAKINGOFF);
    EXPECT_EQ(static_cast<uint32_t>(taking.GetBody()->GetMask()), uFull | CBasePlane::AIRBORNE_ON_MASK);

    CBasePlane& disabled = MakePlane(0);
    disabled.SetEnabled(false);
    disabled.SetPlaneState(EPS_LANDED);
    disabled.SetEnabled(true);
    EXPECT_EQ(static_cast<uint32_t>(disabled.GetBody()->GetMask()), uFull) << "changed only while enabled";

    // The first state ever: landed puts the gear down, any other state up.
    CBasePlane& landed = MakePlane(0, PLANE_OBJECT_TYPE, false);
    landed.SetPlaneState(EPS_LANDED);
    EXPECT_FLOAT_EQ(landed.GetLandingGear(), 1.0f);
    landed.SetPlaneState(EPS_FLYING);
    EXPECT_FLOAT_EQ(landed.GetLandingGear(), 1.0f) << "only the first state moves it";
}

TEST_F(CPlaneObjectTest, APlaneOnTheGroundWithoutPhysicsStepsCrashesOnceAFlyingBoatNever)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iType;
        int32_t m_iState;
        bool m_bImmortal;
        int m_iUpdatesPerStep; // 0: no physics steps at all
        bool m_bCrashes;
    };
    const SCase aCases[] = {
        {"landed, no steps", PLANE_OBJECT_TYPE, EPS_LANDED, false, 0, true},
        {"landing, no steps", PLANE_OBJECT_TYPE, EPS_LANDING, false, 0, true},
        {"landed, a step each frame", PLANE_OBJECT_TYPE, EPS_LANDED, false, 1, false},
        {"landed, a step every second frame", PLANE_OBJECT_TYPE, EPS_LANDED, false, 2, true},
        {"flying boat", PLANE_OBJECT_FLYING_BOAT_TYPE, EPS_LANDED, false, 0, false},
        {"immortal", PLANE_OBJECT_TYPE, EPS_LANDED, true, 0, false},
        {"flying", PLANE_OBJECT_TYPE, EPS_FLYING, false, 0, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane& plane = MakePlane(0, c.m_iType);
        plane.SetPlaneState(c.m_iState);
        plane.SetImmortal(c.m_bImmortal);
        plane.RequestLandingGear(true);
        SPlaneObjectEventLog events;
        plane.GetPlaneEvent().Add(&events, &SPlaneObjectEventLog::OnEvent);
        for (int i = 1; i <= 8; ++i)
        {
            plane.Update(0.01f);
            if (c.m_iUpdatesPerStep > 0 && i % c.m_iUpdatesPerStep == 0)
                plane.OnPhysicsStep(1);
        }
        EXPECT_EQ(plane.GetPlaneState().m_iState == EPS_CRASHING, c.m_bCrashes);
        EXPECT_EQ(plane.IsGroundCrashed(), c.m_bCrashes);
        const std::vector<int32_t> vExpected =
            c.m_bCrashes ? std::vector<int32_t>{SPlaneEventInfo::KIND_GROUND_CRASH} : std::vector<int32_t>{};
        EXPECT_EQ(events.m_vKinds, vExpected) << "the crash is told once";
        if (c.m_bCrashes)
        {
            EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f) << "the gear breaks off";
            EXPECT_FALSE(plane.IsLandingGearOpenRequested());
        }
        plane.GetPlaneEvent().Remove(&events, &SPlaneObjectEventLog::OnEvent);
    }

    // Exactly three updates without a step: the third crashes.
    CBasePlane& plane = MakePlane(0);
    plane.SetPlaneState(EPS_LANDED);
    plane.Update(0.01f);
    plane.Update(0.01f);
    EXPECT_EQ(plane.GetGroundFrameCounter(), 2);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_LANDED);
    plane.OnPhysicsStep(1);
    plane.OnPhysicsStep(1);
    plane.OnPhysicsStep(1);
    EXPECT_EQ(plane.GetGroundFrameCounter(), 0) << "not below 0";
    plane.SetEnabled(false);
    plane.Update(0.01f);
    plane.OnPhysicsStep(1);
    EXPECT_EQ(plane.GetGroundFrameCounter(), 1) << "a disabled plane's counter is not lowered";
}

TEST_F(CPlaneObjectTest, APlayersPlaneBelowTheSeaBedCrashesEvenWhenImmortal)
{
    struct SCase
    {
        int32_t m_iPlayer;
        float m_fHeight;
        bool m_bImmortal;
        int32_t m_iState;
        int32_t m_iExpected;
    };
    const SCase aCases[] = {
        {1, -7.6f, true, EPS_FLYING, EPS_CRASHING},  {1, -7.6f, false, EPS_FALLING, EPS_CRASHING},
        {1, -7.4f, true, EPS_FLYING, EPS_FLYING},    {0, -50.0f, false, EPS_FLYING, EPS_FLYING},
        {1, -50.0f, false, EPS_CRASHED, EPS_CRASHED},
    };
    for (const SCase& c : aCases)
    {
        CBasePlane& plane = MakePlane(c.m_iPlayer);
        plane.SetImmortal(c.m_bImmortal);
        plane.SetPlaneState(c.m_iState);
        plane.SetPosition(OrvexVector3f(0.0f, 0.0f, c.m_fHeight));
        SPlaneObjectStateLog log;
        plane.GetPlaneStateEvent().Add(&log, &SPlaneObjectStateLog::OnState);
        plane.Update(0.01f);
        EXPECT_EQ(plane.GetPlaneState().m_iState, c.m_iExpected) << c.m_iPlayer << " " << c.m_fHeight;
        EXPECT_EQ(log.m_vStates.size(), c.m_iExpected != c.m_iState ? 1u : 0u);
        plane.GetPlaneStateEvent().Remove(&log, &SPlaneObjectStateLog::OnState);
    }
}

TEST_F(CPlaneObjectTest, BombsLeaveOnlyAnUprightPlaneInTheAirRocketsAlways)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iKind;
        bool m_bInverted;
        int32_t m_iState;
        bool m_bReleased;
    };
    const SCase aCases[] = {
        {"bomb, upright", EWT_BOMB, false, EPS_FLYING, true},
        {"bomb, inverted", EWT_BOMB, true, EPS_FLYING, false},
        {"bomb, landed", EWT_BOMB, false, EPS_LANDED, false},
        {"bomb, landing", EWT_BOMB, false, EPS_LANDING, false},
        {"bomb, taking off", EWT_BOMB, false, EPS_TAKINGOFF, true},
        {"rocket, inverted", EWT_ROCKET, true, EPS_FLYING, true},
        {"rocket, landed", EWT_ROCKET, false, EPS_LANDED, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane& plane = MakePlane(0);
        ASSERT_TRUE(plane.AddSecondaryWeapon(c.m_iKind));
        plane.CreateWeapons();
        ASSERT_EQ(plane.GetSecondWeapon(), c.m_iKind);
        plane.SetPlaneState(c.m_iState);
        plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, c.m_bInverted ? -1.0f : 1.0f));
        std::vector<IWeapon*> vFired;
        struct SFired
        {
            std::vector<IWeapon*>* m_pFired;
            void OnFired(IWeapon* pWeapon) { m_pFired->push_back(pWeapon); }
        } fired{&vFired};
        plane.GetWeaponFiredEvent().Add(&fired, &SFired::OnFired);
        plane.SetButton(CB_SECONDARY_FIRE, true);
        plane.Update(0.01f);
        EXPECT_FALSE(plane.GetButton(CB_SECONDARY_FIRE)) << "the request is used up either way";
        EXPECT_EQ(vFired.size(), c.m_bReleased ? 1u : 0u);
        plane.Update(0.01f);
        EXPECT_EQ(vFired.size(), c.m_bReleased ? 1u : 0u) << "one release per request";
        plane.GetWeaponFiredEvent().Remove(&fired, &SFired::OnFired);
    }
}

TEST_F(CPlaneObjectTest, HandlersMayLeaveAndJoinWhileTheEventFires)
{
    CBasePlane& plane = MakePlane(0);
    struct SHandlers
    {
        CBasePlane* m_pPlane;
        std::vector<std::string> m_vCalls;
        void Once(const SPlaneState&)
        {
            m_vCalls.push_back("once");
            m_pPlane->GetPlaneStateEvent().Remove(this, &SHandlers::Once);
        }
        void Always(const SPlaneState&) { m_vCalls.push_back("always"); }
        void Joiner(const SPlaneState&)
        {
            m_vCalls.push_back("joiner");
            m_pPlane->GetPlaneStateEvent().Remove(this, &SHandlers::Joiner);
            m_pPlane->GetPlaneStateEvent().Add(this, &SHandlers::Late);
        }
        void Late(const SPlaneState&) { m_vCalls.push_back("late"); }
    } handlers{&plane, {}};
    TFunctorArrayOneArg<const SPlaneState&>& event = plane.GetPlaneStateEvent();
    event.Add(&handlers, &SHandlers::Once);
    event.Add(&handlers, &SHandlers::Always);
    plane.SetPlaneState(EPS_FALLING);
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_EQ(handlers.m_vCalls, (std::vector<std::string>{"once", "always", "always"}))
        << "the one that left is not called again and the others are not skipped";

    handlers.m_vCalls.clear();
    event.Add(&handlers, &SHandlers::Joiner);
    plane.SetPlaneState(EPS_FALLING);
    plane.SetPlaneState(EPS_FLYING);
    ASSERT_GE(handlers.m_vCalls.size(), 3u);
    EXPECT_EQ(handlers.m_vCalls.back(), "late") << "one that joined hears the next firing";
    EXPECT_EQ(std::count(handlers.m_vCalls.begin(), handlers.m_vCalls.end(), "joiner"), 1);
    event.Remove(&handlers, &SHandlers::Always);
    event.Remove(&handlers, &SHandlers::Late);

    // A handler that changes the state again: the nested change fires and the plane ends in it.
    struct SBouncer
    {
        CBasePlane* m_pPlane;
        int m_iCalls = 0;
        void OnState(const SPlaneState& state)
        {
            ++m_iCalls;
            if (state.m_iState == EPS_FALLING)
                m_pPlane->SetPlaneState(EPS_CRASHING);
        }
    } bouncer{&plane};
    event.Add(&bouncer, &SBouncer::OnState);
    plane.SetPlaneState(EPS_FALLING);
    EXPECT_EQ(bouncer.m_iCalls, 2);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING);
    EXPECT_EQ(plane.GetPlaneState().m_iPreviousState, EPS_FALLING);
    event.Remove(&bouncer, &SBouncer::OnState);
}

TEST_F(CPlaneObjectTest, ItsDestructionMakesAFlyingPlaneFallAndALandedOneCrash)
{
    const int32_t aCases[][2] = {{EPS_FLYING, EPS_FALLING},   {EPS_TAKINGOFF, EPS_FALLING}, {EPS_LANDED, EPS_CRASHING},
                                 {EPS_LANDING, EPS_CRASHING}, {EPS_FALLING, EPS_FALLING},   {EPS_CRASHED, EPS_CRASHED}};
    for (const auto& c : aCases)
    {
        CBasePlane& plane = MakePlane(0);
        plane.SetPlaneState(c[0]);
        plane.SetDestroyed(true);
        EXPECT_EQ(plane.GetPlaneState().m_iState, c[1]) << c[0];
    }
}

TEST_F(CPlaneObjectTest, TheMissionsEndLineSaysWhereThePlaneIsAndHowFarItFlew)
{
    CPlaneObjectTestPlane& plane = MakePlane(0);
    plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 410.0f));
    plane.Update(0.0f);
    plane.SetPosition(OrvexVector3f(3000.0f, 4000.0f, 410.0f));
    plane.Update(0.0f);
    plane.SetPosition(OrvexVector3f(3000.0f, 4000.0f, 1640.0f));
    plane.Update(0.0f);
    plane.SetSpeedForTest(96.4f);
    EXPECT_EQ(plane.DescribeFlight(), "plane Tester (ENG_Hurricane): Flying, flew 6230 m, speed 96, height 1640");
}
