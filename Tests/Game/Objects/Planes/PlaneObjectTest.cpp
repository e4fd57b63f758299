// The plane object: its states (changed once, in order, each change one run-log line, the
// plane's own handler putting the gear and the contact mask right), the ground watch that
// crashes a plane left on the ground without physics steps, the sea-bed check of players'
// planes, the release of bombs only from an upright plane in the air, its events' handlers
// leaving and joining during a firing, and the mission's end line of each plane.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Game/World/TreeMaps/TreeCollisionMap.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace GameObjectsTest;

namespace
{
// The type whose record the fixture rewrites in the shared game data. The mission's end line test
// expects this type to print as ENG_Hurricane.
constexpr int32_t PLANE_OBJECT_TYPE = 0;
// The mask test asserts that this type belongs to the flying-boat family before relying on it. Its
// record is not touched by the fixture, so it keeps the weapons and gear of the game data.
constexpr int32_t PLANE_OBJECT_FLYING_BOAT_TYPE = 46; // USA_Catalina

// What the plane's state event delivered, in order.
struct SPlaneObjectStateLog
{
    // Each state is stored as a copy, so what was delivered stays readable after the plane has
    // moved on to another state. The plane pointer inside a copy still refers to the live plane.
    std::vector<SPlaneState> m_vStates;
    void OnState(const SPlaneState& state) { m_vStates.push_back(state); }
};

// What the plane event delivered.
struct SPlaneObjectEventLog
{
    // Only the kind is kept, one entry per firing, so comparing the whole vector checks the
    // number, the kinds and the order at once.
    std::vector<int32_t> m_vKinds;
    void OnEvent(const SPlaneEventInfo& info) { m_vKinds.push_back(info.m_iKind); }
};

// A plane whose speed the test sets as its flight model would.
class CPlaneObjectTestPlane : public CBasePlane
{
public:
    using CBasePlane::CBasePlane;
    using CBasePlane::UpdateSpeedEffects;
    // Writes the speed field directly without moving the plane. The tests read the result straight
    // afterwards with no Update between, because the plane's own flight would be free to change
    // the speed again.
    void SetSpeedForTest(float fSpeed) { m_fSpeed = fSpeed; }
};

// Fixture for one test at a time. SetUp patches the global record of the test type, MakePlane
// builds planes from it, and TearDown destroys the planes before it puts the record back. A test
// that needs other weapons or another gear setting in the record has to change it before it calls
// MakePlane.
class CPlaneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPhysics = std::make_unique<CVNPhysXManager>();
        // The test type has a machine gun, a bomb and a rocket mount, and a retractable gear.
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(PLANE_OBJECT_TYPE);
        // The record lives in the global singleton and outlasts this test, so a full copy is kept
        // here for TearDown. Anything changed in the record without this copy would leak into the
        // tests that run later in the same process.
        m_SavedRecord = *m_pRecord;
        // Emptied first, so the plane has exactly the three mounts added below, whatever the game
        // data list for this type.
        m_pRecord->m_Weapons.m_Slots.Clear();
        // Loops over pointers to members: each pass builds a fresh slot and sets just one of the
        // three flags, leaving the others at their defaults. The result is one gun slot, one bomb
        // slot and one rocket slot, with no mount for a torpedo.
        for (bool SWeaponSlotConfig::*pKind : {&SWeaponSlotConfig::m_bGun, &SWeaponSlotConfig::m_bBomb,
                                              &SWeaponSlotConfig::m_bRocket})
        {
            SWeaponSlotConfig slot;
            slot.*pKind = true;
            m_pRecord->m_Weapons.m_Slots.PushBack(slot);
        }
        m_pRecord->m_bLandingGearEnabled = true;
        // Half open is neither up (0) nor down (1), so a test can tell the record's untouched
        // value from one that the first state change has set.
        m_pRecord->m_fLandingGearOpenProgress = 0.5f;
    }
    void TearDown() override
    {
        // The planes go first, while the patched record and the physics manager still exist. The
        // other order would change the record under living planes.
        m_vPlanes.clear();
        *m_pRecord = m_SavedRecord;
    }

    // A plane of the type described for an AI (player 0) or a player, named, then enabled as the
    // mission enables it (or described disabled).
    CPlaneObjectTestPlane& MakePlane(int32_t iPlayer, int32_t iType = PLANE_OBJECT_TYPE, bool bEnable = true)
    {
        // The vector owns the plane through a unique_ptr, so the returned reference stays valid
        // when later calls make the vector grow. Some tests hold several planes from this function
        // at once.
        m_vPlanes.push_back(std::make_unique<CPlaneObjectTestPlane>(iType));
        CPlaneObjectTestPlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc = PlaneTest::PlaneDesc(iType, iPlayer, 100.0f);
        // This name is what the expected run-log lines and the mission's end line contain.
        desc.MakeName() = "Tester";
        desc.m_bEnabled = bEnable;
        plane.SetDescription(desc);
        // For a plane just described this is the first enabling, which takes it from EPS_COUNT to
        // EPS_FLYING. A test therefore starts with a flying plane with its gear up, unless it
        // passes false and does the enabling itself.
        if (bEnable)
            plane.ReapplyEnabled();
        // On the ground the plane stands on the test runway.
        m_Airport.Hold(plane);
        return plane;
    }

    // The run log's lines written while fn runs.
    template <class TFunction>
    static std::string RunLogOf(TFunction fn)
    {
        // The switch is global, so its earlier value is remembered and put back after the capture.
        // GoogleTest allows a single stdout capture at a time, so fn must not call RunLogOf
        // itself. Anything else that fn prints to stdout lands in the returned string too, and the
        // callers compare that string exactly.
        const bool bWasEnabled = OrvexIsRunLogEnabled();
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        fn();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(bWasEnabled);
        return sLog;
    }

    // Members are destroyed in reverse order of declaration, so the mission outlives the physics
    // manager, the airport and the planes below. Keep it first.
    CTestMission m_Mission;
    std::unique_ptr<CVNPhysXManager> m_pPhysics; // the bodies' masks live in its scene
    // Points into the global game data, not owned. It is set in SetUp and used again in TearDown
    // to restore the record.
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
    PlaneTest::CTestAirport m_Airport;
    // Owns the planes made by MakePlane and stands last, so even without the clearing in TearDown
    // the planes would be destroyed before the other members.
    std::vector<std::unique_ptr<CPlaneObjectTestPlane>> m_vPlanes;
};
} // namespace

TEST_F(CPlaneObjectTest, TheStateNamesAreTheGamesOwn)
{
    // The state's value is the index into this array, so the loop also pins the order of the
    // enumeration: a state inserted or moved shifts the names and fails here. "Count" is a real
    // name because a plane without a state yet reports EPS_COUNT and the run log prints it.
    const char* const aszNames[] = {"Landing", "Landed", "Taking Off", "Flying", "Falling", "Crashing", "Crashed", "Count"};
    for (int32_t i = EPS_LANDING; i <= EPS_COUNT; ++i)
        EXPECT_STREQ(GetPlaneStateName(i), aszNames[i]);
    // One value below and one above the range, the two nearest ones that must give the fallback
    // instead of reading outside the names.
    EXPECT_STREQ(GetPlaneStateName(-1), "?");
    EXPECT_STREQ(GetPlaneStateName(EPS_COUNT + 1), "?");
}

TEST_F(CPlaneObjectTest, TheFirstEnablingFliesThePlaneWithItsGearUpAndFiresOnce)
{
    // Made disabled, so that the first enabling happens below, under the eyes of the handler and
    // the captured run log.
    CBasePlane& plane = MakePlane(0, PLANE_OBJECT_TYPE, false);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_COUNT) << "nothing before the first enabling";
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.5f) << "the record's gear";
    SPlaneObjectStateLog log;
    plane.GetPlaneStateEvent().Add(&log, &SPlaneObjectStateLog::OnState);
    const std::string sLog = RunLogOf([&] { plane.SetEnabled(true); });
    // An ASSERT, because the next lines read element 0 and must not run on an empty log.
    ASSERT_EQ(log.m_vStates.size(), 1u);
    EXPECT_EQ(log.m_vStates[0].m_pPlane, &plane);
    EXPECT_EQ(log.m_vStates[0].m_iState, EPS_FLYING);
    EXPECT_EQ(log.m_vStates[0].m_iPreviousState, EPS_COUNT);
    EXPECT_EQ(sLog, "[skarrow] plane Tester: Count -> Flying\n");
    // The gear has gone from the record's 0.5 to 0, which shows that the first flying state moved
    // it.
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f);
    EXPECT_EQ(plane.GetBody()->GetMask(), static_cast<int>(CBasePlane::COLLISION_MASK));

    // Disabled it is hidden; enabled again: seen, no new search, no new state.
    plane.SetEnabled(false);
    EXPECT_FALSE(plane.GetShapeModelImpl()->IsVisible());
    plane.SetEnabled(true);
    EXPECT_TRUE(plane.GetShapeModelImpl()->IsVisible());
    EXPECT_EQ(log.m_vStates.size(), 1u);

    // Described again, the plane has no state until its next first enabling (and no event).
    plane.SetDescription(plane.GetDesc());
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_COUNT);
    EXPECT_EQ(plane.GetPlaneState().m_iPreviousState, EPS_COUNT);
    EXPECT_EQ(log.m_vStates.size(), 1u);
    // The log is a local, while the plane lives on in the fixture until TearDown. Every handler
    // added to a plane has to be removed before its object goes out of scope, or a later firing
    // would call into a dead object.
    plane.GetPlaneStateEvent().Remove(&log, &SPlaneObjectStateLog::OnState);
}

TEST_F(CPlaneObjectTest, StatesChangeInOrderAndTheSameStateTwiceFiresOnce)
{
    CBasePlane& plane = MakePlane(0);
    SPlaneObjectStateLog log;
    plane.GetPlaneStateEvent().Add(&log, &SPlaneObjectStateLog::OnState);
    const std::string sLog = RunLogOf([&] {
        // Six requests, but LANDING and TAKINGOFF are each asked for twice in a row. The repeats
        // must neither fire nor write a line, which leaves four changes.
        for (int32_t iState : {EPS_LANDING, EPS_LANDING, EPS_LANDED, EPS_TAKINGOFF, EPS_TAKINGOFF, EPS_FLYING})
            plane.SetPlaneState(iState);
    });
    // Pairs of new state and previous state. The first previous state is FLYING because MakePlane
    // has already enabled the plane; after that each pair's second value is the first value of the
    // pair before it.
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
    // The expected ground mask is the full mask with the bits of GROUND_OFF_MASK cleared, computed
    // from the class's constants so that the test follows them when they change.
    const uint32_t uGround = uFull & ~CBasePlane::GROUND_OFF_MASK;
    struct SCase
    {
        int32_t m_iType;
        int32_t m_iState;
        uint32_t m_uMask;
    };
    // Each row starts from the flying plane that MakePlane returns. The last row asks for the
    // state the plane is already in, so nothing fires and the mask from the first enabling must
    // simply still be there.
    const SCase aCases[] = {
        {PLANE_OBJECT_TYPE, EPS_LANDED, uGround},       {PLANE_OBJECT_TYPE, EPS_LANDING, uGround},
        {PLANE_OBJECT_FLYING_BOAT_TYPE, EPS_LANDED, uFull},          {PLANE_OBJECT_TYPE, EPS_FALLING, uFull},
        {PLANE_OBJECT_TYPE, EPS_FLYING, uFull},
    };
    // Guards the flying-boat row: if the type were no flying boat, the row would fail for a reason
    // that has nothing to do with the mask.
    ASSERT_EQ(CBasePlane::GetPlaneFamily(PLANE_OBJECT_FLYING_BOAT_TYPE), CBasePlane::FLYING_BOAT_FAMILY);
    for (const SCase& c : aCases)
    {
        CBasePlane& plane = MakePlane(0, c.m_iType);
        plane.SetPlaneState(c.m_iState);
        EXPECT_EQ(static_cast<uint32_t>(plane.GetBody()->GetMask()), c.m_uMask) << c.m_iType << " " << c.m_iState;
    }
    CBasePlane& taking = MakePlane(0);
    // Landing first clears the ground bits. Without this step the plane would go to taking off
    // with its mask still full, and the check could not show that the bits come back.
    taking.SetPlaneState(EPS_LANDED);
    taking.SetPlaneState(EPS_TAKINGOFF);
    EXPECT_EQ(static_cast<uint32_t>(taking.GetBody()->GetMask()), uFull | CBasePlane::AIRBORNE_ON_MASK);

    // The state changes to landed while the plane is disabled, and enabling it afterwards does not
    // catch up on the mask. It stays full although the plane now stands on the ground.
    CBasePlane& disabled = MakePlane(0);
    disabled.SetEnabled(false);
    disabled.SetPlaneState(EPS_LANDED);
    disabled.SetEnabled(true);
    EXPECT_EQ(static_cast<uint32_t>(disabled.GetBody()->GetMask()), uFull) << "changed only while enabled";

    // The first state ever: landed puts the gear down, any other state up.
    CBasePlane& landed = MakePlane(0, PLANE_OBJECT_TYPE, false);
    // The plane was made disabled, so it has had no state yet and its gear is still at the
    // record's 0.5. The value 1 can therefore only come from this first change.
    landed.SetPlaneState(EPS_LANDED);
    EXPECT_FLOAT_EQ(landed.GetLandingGear(), 1.0f);
    landed.SetPlaneState(EPS_FLYING);
    EXPECT_FLOAT_EQ(landed.GetLandingGear(), 1.0f) << "only the first state moves it";
}

// Runs eight updates per case with physics steps mixed in and checks the state, the crash flag,
// the event and the gear together. The second half follows the counter behind the ground watch: an
// update raises it, a physics step lowers it.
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
    // With a step every second frame the count goes 1, 2, then 1 after the step, 2 at the third
    // update, and the fourth update finds two and crashes. With a step each frame it returns to 0
    // every time. The flying boat, the immortal and the flying plane must stay whole without a
    // single step.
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
        // Asks for the gear to open before the updates start, so that the check after the crash
        // has a request to find cancelled. Without it the false would prove nothing.
        plane.RequestLandingGear(true);
        SPlaneObjectEventLog events;
        plane.GetPlaneEvent().Add(&events, &SPlaneObjectEventLog::OnEvent);
        // The slowest crashing case needs four updates. Running eight leaves several updates after
        // the crash, in which a second event would show up.
        for (int i = 1; i <= 8; ++i)
        {
            plane.Update(0.01f);
            if (c.m_iUpdatesPerStep > 0 && i % c.m_iUpdatesPerStep == 0)
                plane.OnPhysicsStep(1);
        }
        EXPECT_EQ(plane.GetPlaneState().m_iState == EPS_CRASHING, c.m_bCrashes);
        EXPECT_EQ(plane.IsGroundCrashed(), c.m_bCrashes);
        // An empty list for the cases that survive, so the comparison also fails when any other
        // plane event is fired.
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
    // Three steps against a count of two: 2, 1, 0, and the third must stop at 0. A count of -1
    // would give the plane one free update later.
    plane.OnPhysicsStep(1);
    plane.OnPhysicsStep(1);
    plane.OnPhysicsStep(1);
    EXPECT_EQ(plane.GetGroundFrameCounter(), 0) << "not below 0";
    // The update still counts while the plane is disabled and takes the counter from 0 to 1. The
    // step that follows leaves it alone; had it lowered the counter, 0 would be read here.
    plane.SetEnabled(false);
    plane.Update(0.01f);
    plane.OnPhysicsStep(1);
    EXPECT_EQ(plane.GetGroundFrameCounter(), 1) << "a disabled plane's counter is not lowered";
}

// A landed plane counts its updates since the last physics step (a step takes one off, down to
// 0); the update that finds two already counted crashes it, so without steps it is the third.
TEST_F(CPlaneObjectTest, ALandedPlaneWithoutGroundContactCrashesOnTheUpdateThatFindsTwoCounted)
{
    struct SCase
    {
        const char* m_szName;
        // Entry 0 belongs to update 1. Updates beyond the end of the list get no steps, so an
        // empty list means none at all.
        std::vector<int> m_vStepsAfter; // physics steps after update 1, 2, ...
        int m_iCrashUpdate;
    };
    // Traced for two steps after the second update: the count reaches 2, falls to 0, rises to 1
    // and 2 again at updates 3 and 4, and update 5 crashes. With a step after every third update,
    // the third update has already crashed the plane before its step comes.
    const SCase aCases[] = {
        {"no steps", {}, 3},
        {"a step after every second update", {0, 1, 0, 1, 0, 1, 0, 1}, 4},
        {"a step after every third update", {0, 0, 1, 0, 0, 1}, 3},
        {"two steps after the second update", {0, 2}, 5},
        {"a step after every update", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane& plane = MakePlane(0);
        plane.SetPlaneState(EPS_LANDED);
        int iCrashUpdate = 0;
        // Stops at the first crash, so the recorded number is that of the update that caused it.
        // Ten updates are enough to count as never, since the latest crash expected is at the
        // fifth.
        for (int iUpdate = 1; iUpdate <= 10 && iCrashUpdate == 0; ++iUpdate)
        {
            plane.Update(0.01f);
            // Checked before this update's steps are given, because the watch acts inside Update
            // and a step coming after it cannot undo the crash.
            if (plane.GetPlaneState().m_iState == EPS_CRASHING)
                iCrashUpdate = iUpdate;
            const size_t uIndex = static_cast<size_t>(iUpdate - 1);
            // The size test stands before the index, so a list shorter than the number of updates
            // is never read past its end.
            for (int i = 0; uIndex < c.m_vStepsAfter.size() && i < c.m_vStepsAfter[uIndex]; ++i)
                plane.OnPhysicsStep(1);
        }
        EXPECT_EQ(iCrashUpdate, c.m_iCrashUpdate) << "0: never";
    }
    // A plane off the ground forgets what it counted: back on it, it has three updates again.
    CBasePlane& plane = MakePlane(0);
    // Counts two updates, one short of the crash. Had taking off not cleared them, the very first
    // update after the return to the ground would crash the plane.
    plane.SetPlaneState(EPS_LANDED);
    plane.Update(0.01f);
    plane.Update(0.01f);
    plane.SetPlaneState(EPS_TAKINGOFF);
    plane.Update(0.01f);
    ASSERT_EQ(plane.GetPlaneState().m_iState, EPS_TAKINGOFF);
    m_Airport.Hold(plane); // taking off left it
    plane.SetPlaneState(EPS_LANDING);
    plane.Update(0.01f);
    plane.Update(0.01f);
    // Either ground state is accepted, as the plane may go from landing to landed by itself during
    // these updates. The count runs on across that change, and the next update is the third in
    // both cases.
    const int32_t iState = plane.GetPlaneState().m_iState;
    EXPECT_TRUE(iState == EPS_LANDING || iState == EPS_LANDED) << GetPlaneStateName(iState);
    plane.Update(0.01f);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING);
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
    // The heights stand on both sides of the limit: -7.6 crashes and -7.4 does not. Immortality
    // does not help here, unlike with the ground watch. An AI plane (player 0) is left alone even
    // at -50, and a plane already crashed is not sent back to crashing.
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
        // Added after the starting state and the position are set, so the log holds just what the
        // single Update below causes.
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
    // A rocket leaves in the two situations that hold a bomb back, upside down and on the ground.
    // Taking off already counts as being in the air for a bomb, while landing does not.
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
        // Weapons are added first and then made by CreateWeapons. The last one made becomes the
        // second weapon, so with a single kind added the choice is certain; a plane without the
        // mount would already fail here.
        ASSERT_TRUE(plane.AddSecondaryWeapon(c.m_iKind));
        plane.CreateWeapons();
        ASSERT_EQ(plane.GetSecondWeapon(), c.m_iKind);
        plane.SetPlaneState(c.m_iState);
        // The first vector is the nose and the second the up direction. The nose stays level along
        // +x, and the inverted cases just turn the up vector to point down.
        plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, c.m_bInverted ? -1.0f : 1.0f));
        std::vector<IWeapon*> vFired;
        // A small receiver, since the event calls a member function of an object. It keeps a
        // pointer to the vector outside, so the test reads the results from there.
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
        // A second update without a new press must release nothing more. For the landed cases two
        // updates are also the most that go by without a physics step before the ground watch
        // would crash the plane on the third.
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
        // Removes itself from inside its own call, while the event is still going through its
        // list. The handler behind it must still be called in the same firing.
        void Once(const SPlaneState&)
        {
            m_vCalls.push_back("once");
            m_pPlane->GetPlaneStateEvent().Remove(this, &SHandlers::Once);
        }
        void Always(const SPlaneState&) { m_vCalls.push_back("always"); }
        // Takes itself out and puts another handler in during one firing, so the list shrinks and
        // grows while it is being walked.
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
    // Two real changes, Flying to Falling and back, so the event fires twice. The first firing
    // calls Once and Always, the second Always alone.
    plane.SetPlaneState(EPS_FALLING);
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_EQ(handlers.m_vCalls, (std::vector<std::string>{"once", "always", "always"}))
        << "the one that left is not called again and the others are not skipped";

    handlers.m_vCalls.clear();
    event.Add(&handlers, &SHandlers::Joiner);
    plane.SetPlaneState(EPS_FALLING);
    plane.SetPlaneState(EPS_FLYING);
    // The list now holds Always and Joiner, then Always and Late. Whether Late already hears the
    // firing in which it was added is left open, so four or five calls both pass; what is fixed is
    // that the last call of the second firing is its own.
    ASSERT_GE(handlers.m_vCalls.size(), 3u);
    EXPECT_EQ(handlers.m_vCalls.back(), "late") << "one that joined hears the next firing";
    EXPECT_EQ(std::count(handlers.m_vCalls.begin(), handlers.m_vCalls.end(), "joiner"), 1);
    // Once and Joiner have removed themselves by now, so these two are the handlers still in the
    // list. Both must go before the handlers object does.
    event.Remove(&handlers, &SHandlers::Always);
    event.Remove(&handlers, &SHandlers::Late);

    // A handler that changes the state again: the nested change fires and the plane ends in it.
    struct SBouncer
    {
        CBasePlane* m_pPlane;
        int m_iCalls = 0;
        // Reacts to FALLING alone, which ends the recursion. The outer change calls it once, the
        // nested change to CRASHING calls it a second time, and that call does nothing more.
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
    // FALLING as the previous state shows that the outer change was already stored when the
    // handlers ran, so the nested change builds on it and the outer one does not overwrite it on
    // the way back.
    EXPECT_EQ(plane.GetPlaneState().m_iPreviousState, EPS_FALLING);
    event.Remove(&bouncer, &SBouncer::OnState);
}

TEST_F(CPlaneObjectTest, ItsDestructionMakesAFlyingPlaneFallAndALandedOneCrash)
{
    // Pairs of the state before the destruction and the state after it. Falling and crashed planes
    // stay as they are, so destroying a wreck does not start its crash again.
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
    // Updates of zero length let the plane take note of its place without flying any way of its
    // own. This first one sets the starting point and adds nothing to the distance.
    plane.Update(0.0f);
    // From the starting point this is 3000 by 4000 sideways, so 5000 m. The climb from 410 to 1640
    // below adds 1230 m, which makes the 6230 m of the line.
    plane.SetPosition(OrvexVector3f(3000.0f, 4000.0f, 410.0f));
    plane.Update(0.0f);
    plane.SetPosition(OrvexVector3f(3000.0f, 4000.0f, 1640.0f));
    plane.Update(0.0f);
    // Set after the last update and right before the line is made. The line shows whole numbers,
    // so 96.4 is written as 96.
    plane.SetSpeedForTest(96.4f);
    EXPECT_EQ(plane.DescribeFlight(), "plane Tester (ENG_Hurricane): Flying, flew 6230 m, speed 96, height 1640");
}

namespace
{
// What the plane's cockpit-state events and requests delivered, in order.
struct SPlaneObjectCockpitLog
{
    std::vector<std::string> m_vEvents;
    // Writes the flags that are set in a fixed order: ace, target, attacker, sight and then the
    // order's number. A state with nothing set is just "first", so one string comparison checks
    // every flag, those that must be off included.
    void OnFirst(const CObjectWithCockpit::SCockpitState& state)
    {
        m_vEvents.push_back(std::string("first") + (state.m_bAceMode ? " ace" : "") + (state.m_bTargetCamera ? " target" : "") +
                            (state.m_bAttackerView ? " attacker" : "") + (state.m_bSecondaryAim ? " sight" : "") +
                            (state.m_iOrder != ICockpit::ECO_NONE ? " order " + std::to_string(state.m_iOrder) : ""));
    }
    void OnSecond(const CObjectWithCockpit::SCockpitState&) { m_vEvents.push_back("second"); }
    void OnNextTarget(CBasePlane*) { m_vEvents.push_back("next target"); }
    void OnAttacker(CBasePlane*) { m_vEvents.push_back("attacker target"); }

    // Joins all four sources with one log, so the vector also records the order in which they fire
    // relative to each other. Each Watch needs a Leave on the same plane before the log goes out
    // of scope.
    void Watch(CBasePlane& plane)
    {
        plane.GetCockpitStateEvent().Add(this, &SPlaneObjectCockpitLog::OnFirst);
        plane.GetSecondCockpitStateEvent().Add(this, &SPlaneObjectCockpitLog::OnSecond);
        plane.GetNextTargetRequest().Add(this, &SPlaneObjectCockpitLog::OnNextTarget);
        plane.GetAttackerTargetRequest().Add(this, &SPlaneObjectCockpitLog::OnAttacker);
    }
    void Leave(CBasePlane& plane)
    {
        plane.GetCockpitStateEvent().Remove(this, &SPlaneObjectCockpitLog::OnFirst);
        plane.GetSecondCockpitStateEvent().Remove(this, &SPlaneObjectCockpitLog::OnSecond);
        plane.GetNextTargetRequest().Remove(this, &SPlaneObjectCockpitLog::OnNextTarget);
        plane.GetAttackerTargetRequest().Remove(this, &SPlaneObjectCockpitLog::OnAttacker);
    }
    // Hands out the events and empties the log by swapping, so each check sees just what happened
    // since the check before it.
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(m_vEvents);
        return v;
    }
};
} // namespace

// Each flag of the cockpit state follows its button (set only in flight), each change told once;
// an order is told on both events and then used up.
TEST_F(CPlaneObjectTest, TheCockpitStateFollowsItsButtonsAndEachChangeIsToldOnce)
{
    using V = std::vector<std::string>;
    CBasePlane& plane = MakePlane(1);
    SPlaneObjectCockpitLog log;
    log.Watch(plane);
    // The first update and the Take throw away whatever the plane tells when it starts, so that
    // the checks below begin with an empty log.
    plane.Update(0.01f);
    log.Take();

    plane.SetButton(CB_ACE_MODE, true);
    plane.Update(0.01f);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), V{"first ace"}) << "held: told once";
    plane.SetButton(CB_ACE_MODE, false);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), V{"first"});

    // The request for the attacker's target comes before the state event of the same update, and
    // the log keeps that order.
    plane.SetButton(CB_ATTACKER_TARGET, true);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), (V{"attacker target", "first attacker"}));
    plane.SetButton(CB_TARGET_CAMERA, true);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), (V{"first target", "attacker target", "first target attacker"}))
        << "the target camera clears the attacker view, which the held button sets again; the second "
           "event is the orders' alone";
    // Two flags fall in the same update, yet the state event fires once for both.
    plane.SetButton(CB_ATTACKER_TARGET, false);
    plane.SetButton(CB_TARGET_CAMERA, false);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), (V{"first"}));

    // The update passes the order to both events and resets the request to ECO_NONE. The cockpit
    // state itself keeps the order's number, which is why "order 3" turns up again in the later
    // strings although no new order was given.
    plane.SetOrder(ICockpit::ECO_FOLLOW_ME);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), (V{"first order 3", "second"}));
    EXPECT_EQ(plane.GetOrderRequest(), ICockpit::ECO_NONE);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), V{});

    // The state event follows this request even though no flag has changed.
    plane.SetButton(CB_NEXT_TARGET, true);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), (V{"next target", "first order 3"}));
    plane.SetButton(CB_NEXT_TARGET, false);

    // On the ground the flags are not set; the AI's release clears the ace mode.
    plane.SetPlaneState(EPS_LANDED);
    // The three buttons are held on the ground and the update must stay silent. The ace button is
    // left held on purpose for the return to flight, where the flag then comes on.
    for (int32_t iButton : {CB_ACE_MODE, CB_TARGET_CAMERA, CB_ATTACKER_TARGET})
        plane.SetButton(iButton, true);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), V{});
    plane.SetPlaneState(EPS_FLYING);
    plane.SetButton(CB_TARGET_CAMERA, false);
    plane.SetButton(CB_ATTACKER_TARGET, false);
    plane.Update(0.01f);
    EXPECT_EQ(log.Take(), V{"first ace order 3"});
    // Clears the button and the flag at once and tells the listeners itself, without waiting for
    // an Update. The second call below finds the flag already off and fires nothing.
    plane.ReleaseAction6();
    EXPECT_FALSE(plane.GetButton(CB_ACE_MODE));
    EXPECT_EQ(log.Take(), V{"first order 3"});
    plane.ReleaseAction6();
    EXPECT_EQ(log.Take(), V{}) << "nothing to clear";

    // A fly-back's clearing of the view requests: either request set tells the listeners once,
    // other flags stay, nothing set stays silent.
    struct SCase
    {
        bool m_bAce, m_bTarget;
        V m_vEvents;
    };
    // The sight flag is set in every row to show that it survives, so it appears in each string.
    // With both requests set there is still a single event, and with neither there is none.
    const SCase aCases[] = {{true, false, V{"first sight order 3"}},
                            {false, true, V{"first sight order 3"}},
                            {true, true, V{"first sight order 3"}},
                            {false, false, V{}}};
    for (const SCase& c : aCases)
    {
        // Written straight into the state, which fires no event, so whatever Take returns comes
        // from ClearViewRequests.
        plane.GetCockpitState().m_bAceMode = c.m_bAce;
        plane.GetCockpitState().m_bTargetCamera = c.m_bTarget;
        plane.GetCockpitState().m_bSecondaryAim = true;
        plane.ClearViewRequests();
        EXPECT_EQ(log.Take(), c.m_vEvents) << c.m_bAce << c.m_bTarget;
        EXPECT_FALSE(plane.GetCockpitState().m_bAceMode);
        EXPECT_FALSE(plane.GetCockpitState().m_bTargetCamera);
        EXPECT_TRUE(plane.GetCockpitState().m_bSecondaryAim);
    }
    plane.GetCockpitState().m_bSecondaryAim = false;
    log.Leave(plane);
}

TEST_F(CPlaneObjectTest, TheBombSightTurnsOnAfterAQuarterSecondHeldAndOffASecondAfterItIsLetGo)
{
    using V = std::vector<std::string>;
    CBasePlane& plane = MakePlane(0); // the AI's model keeps the nose where the test puts it
    // The bomb is the only secondary weapon, so it is the chosen one while the sight is tried.
    ASSERT_TRUE(plane.AddSecondaryWeapon(EWT_BOMB));
    plane.CreateWeapons();
    SPlaneObjectCockpitLog log;
    log.Watch(plane);
    plane.SetButton(CB_SECONDARY_AIM, true);
    // Two updates make 0.2 s, still short of the quarter second, and the third brings it to 0.3 s.
    plane.Update(0.1f);
    plane.Update(0.1f);
    EXPECT_FALSE(plane.GetCockpitState().m_bSecondaryAim);
    plane.Update(0.1f); // 0.3 s held
    EXPECT_TRUE(plane.GetCockpitState().m_bSecondaryAim);
    EXPECT_EQ(log.Take(), V{"first sight"});
    // Held on, then let go: it stays on for a second, then turns off.
    plane.Update(0.5f);
    plane.SetButton(CB_SECONDARY_AIM, false);
    // After the release 0.5 + 0.5 is exactly 1 s and the sight is still on, so the time has to be
    // exceeded, not just reached. The 0.01 s that follows turns it off.
    plane.Update(0.5f);
    plane.Update(0.5f);
    EXPECT_TRUE(plane.GetCockpitState().m_bSecondaryAim);
    plane.Update(0.01f);
    EXPECT_FALSE(plane.GetCockpitState().m_bSecondaryAim);
    EXPECT_EQ(log.Take(), V{"first"});
    // A new press counts its quarter second afresh.
    plane.SetButton(CB_SECONDARY_AIM, true);
    // 0.2 s into the new press the sight must still be off. Had the time of the first press been
    // kept, it would come on at once.
    plane.Update(0.2f);
    EXPECT_FALSE(plane.GetCockpitState().m_bSecondaryAim);
    plane.Update(0.1f);
    EXPECT_TRUE(plane.GetCockpitState().m_bSecondaryAim);
    plane.SetButton(CB_SECONDARY_AIM, false);
    plane.Update(1.1f);
    plane.Update(0.01f);
    log.Take();

    // A steep nose resets the sight, once.
    plane.SetButton(CB_SECONDARY_AIM, true);
    for (int i = 0; i < 4; ++i)
        plane.Update(0.1f);
    log.Take();
    // The nose points down at about 73 degrees below level. The up vector is at right angles to it
    // (0.3 x 1 - 1 x 0.3 = 0), as an orientation needs.
    plane.SetOrientation(OrvexVector3f(0.3f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.3f));
    // The button is still held. Two updates show that the switch-off is told in one event and not
    // repeated while the nose stays steep.
    plane.Update(0.1f);
    plane.Update(0.1f);
    EXPECT_FALSE(plane.GetCockpitState().m_bSecondaryAim);
    EXPECT_EQ(log.Take(), V{"first"});
    log.Leave(plane);
}

TEST_F(CPlaneObjectTest, ThePreviousWeaponComesAtOnceTheNextAfterTheSwitchDelay)
{
    CBasePlane& plane = MakePlane(0);
    // The kinds stand in the order bomb, torpedo, rocket, and the torpedo is not mounted. That
    // makes both the skipping of a missing kind and the round trip at either end visible.
    ASSERT_TRUE(plane.AddSecondaryWeapon(EWT_BOMB));
    ASSERT_TRUE(plane.AddSecondaryWeapon(EWT_ROCKET));
    plane.CreateWeapons();
    ASSERT_EQ(plane.GetSecondWeapon(), EWT_ROCKET) << "the last made";
    std::vector<int32_t> vChosen;
    struct SChosen
    {
        std::vector<int32_t>* m_pChosen;
        void OnChosen(EWeaponType eKind) { m_pChosen->push_back(eKind); }
    } chosen{&vChosen};
    // Bound after CreateWeapons, so the choice made there is not recorded and the list holds just
    // the switches by button.
    plane.GetSecondaryWeaponEvent().Bind(&chosen, &SChosen::OnChosen);

    plane.SetButton(CB_PREVIOUS_WEAPON, true);
    plane.Update(0.01f);
    plane.SetButton(CB_PREVIOUS_WEAPON, false);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_BOMB) << "the torpedo is skipped";
    // Pressed again just one update later and still obeyed at once: the switch delay does not hold
    // back the previous-weapon button.
    plane.SetButton(CB_PREVIOUS_WEAPON, true);
    plane.Update(0.01f);
    plane.SetButton(CB_PREVIOUS_WEAPON, false);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET) << "from the first kind round to the last";

    // The switch timer has run 0.02 s: the next weapon waits for the rest of the 0.4 s.
    plane.SetButton(CB_NEXT_WEAPON, true);
    // The press is taken here and remembered. The button is let go right away, and the switch
    // still comes when the delay is over.
    plane.Update(0.01f);
    plane.SetButton(CB_NEXT_WEAPON, false);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    // The timer stands at 0.03 s after the press, 0.33 s here and 0.43 s after the next update,
    // which is the first to pass 0.4 s.
    plane.Update(0.3f);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    plane.Update(0.1f);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_BOMB) << "from the last kind round to the first";
    plane.Update(1.0f);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_BOMB) << "one switch per press";
    EXPECT_EQ(vChosen, (std::vector<int32_t>{EWT_BOMB, EWT_ROCKET, EWT_BOMB}));
    plane.GetSecondaryWeaponEvent().Unbind();
}

TEST_F(CPlaneObjectTest, TheGearButtonMovesTheGearOverItsTravelTimeOnlyInTheAir)
{
    CBasePlane& plane = MakePlane(0);
    ASSERT_FLOAT_EQ(plane.GetGearTravelTime(), CBasePlane::DEFAULT_GEAR_TRAVEL_TIME);
    ASSERT_FLOAT_EQ(plane.GetLandingGear(), 0.0f);
    plane.SetButton(CB_LANDING_GEAR, true);
    // This update only turns the press into a request, so its half second does not count as
    // travel.
    plane.Update(0.5f);
    plane.SetButton(CB_LANDING_GEAR, false);
    EXPECT_TRUE(plane.IsLandingGearOpenRequested());
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f) << "it starts moving with the next update";
    // Half a second moves the gear by 0.25, so the whole travel takes 2 s. The 2 s that follow
    // would give 1.25, and the gear stops at 1.
    plane.Update(0.5f);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.25f);
    plane.Update(2.0f);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 1.0f);
    EXPECT_FALSE(plane.IsLandingGearOpenRequested()) << "down: the request is done";

    plane.SetButton(CB_LANDING_GEAR, true);
    // With the gear down the same button asks for closing. An update of zero length takes the
    // press without moving the gear, so the 1.5 s below bring it from 1 to exactly 0.25.
    plane.Update(0.0f);
    plane.SetButton(CB_LANDING_GEAR, false);
    EXPECT_TRUE(plane.IsLandingGearCloseRequested());
    plane.Update(1.5f);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.25f);
    // One second would take the gear to -0.25. It stops at 0, and reaching the end also clears the
    // request.
    plane.Update(1.0f);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f);
    EXPECT_FALSE(plane.IsLandingGearCloseRequested());

    plane.SetPlaneState(EPS_LANDING);
    plane.SetButton(CB_LANDING_GEAR, true);
    plane.Update(0.0f);
    EXPECT_FALSE(plane.IsLandingGearOpenRequested()) << "not on the ground";
}

TEST_F(CPlaneObjectTest, NearTheTopOfItsMissionAreaAPlayersPlaneFeelsTheAltitude)
{
    // Read from the game data, so the heights below follow the margin and do not depend on its
    // value.
    const float fMargin = CGlobalData::GetInstance()->m_physicsData.GetAltitudeInfluence()->m_fMargin;
    CVNAABox area(OrvexVector3f(-1000.0f, -1000.0f, 0.0f), OrvexVector3f(1000.0f, 1000.0f, 1000.0f));
    // The influence starts 200 - margin above the area's top and is whole 200 above it.
    struct SCase
    {
        int32_t m_iPlayer;
        float m_fAboveTop; // the plane's height over the area's top
        float m_fInfluence;
    };
    // The influence grows in a straight line over the margin. Half a margin below the 200 the
    // plane has covered half of it, so 0.5; at 300 it is held at 1. The AI's plane feels nothing
    // at the same height.
    const SCase aCases[] = {
        {1, 200.0f - fMargin, 0.0f}, {1, 200.0f - fMargin * 0.5f, 0.5f}, {1, 200.0f, 1.0f},
        {1, 300.0f, 1.0f},           {0, 300.0f, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        CBasePlane& plane = MakePlane(c.m_iPlayer);
        plane.GetControllerManager()->GetAIPilot()->SetMissionArea(&area);
        plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 1000.0f + c.m_fAboveTop));
        plane.Update(0.0f);
        EXPECT_NEAR(plane.GetAltitudeInfluence(), c.m_fInfluence, 1e-5f) << c.m_iPlayer << " " << c.m_fAboveTop;
        // The pilot was given the address of a local box, while the plane lives until TearDown, so
        // the pointer has to be taken back before the test ends. The update after it also shows
        // that the influence drops to 0 without an area.
        plane.GetControllerManager()->GetAIPilot()->SetMissionArea(nullptr);
        plane.Update(0.0f);
        EXPECT_EQ(plane.GetAltitudeInfluence(), 0.0f) << "no area";
    }
}

TEST_F(CPlaneObjectTest, WithAutoRepairALivingPlanesPartsHealAndTheChangeIsTold)
{
    const CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    // One second more than the delay before healing, so a single update already goes past it.
    const float fStep = physics.GetAutoHealDelay() + 1.0f;
    struct SCase
    {
        bool m_bRepair;
        bool m_bDead;
        bool m_bHeals;
    };
    for (const SCase& c : {SCase{true, false, true}, SCase{false, false, false}, SCase{true, true, false}})
    {
        CBasePlane& plane = MakePlane(0);
        ASSERT_EQ(plane.GetConstPhysicalState().GetCount(), 1) << "one part until the record's parts come";
        plane.SetAutoRepair(c.m_bRepair);
        EXPECT_EQ(plane.IsAutoRepair(), c.m_bRepair);
        CPhysicalPartInfo& part = plane.GetPhysicalState()[0];
        // Half of the threshold's share of the full health, which puts the part below the
        // threshold at any value of the game data.
        part.m_fHealth = part.m_fMaxHealth * physics.GetAutoHealTreshold() * 0.5f;
        const float fDamaged = part.m_fHealth;
        // Done before the handler is added, so a change told by the destruction itself is not
        // mistaken for healing.
        if (c.m_bDead)
            plane.SetDestroyed(true);
        int iTold = 0;
        struct STold
        {
            int* m_piTold;
            void OnParts(const CInteractiveObject::SPhysicalState&) { ++*m_piTold; }
        } told{&iTold};
        plane.GetPhysicalStateEvent().Add(&told, &STold::OnParts);
        plane.Update(fStep);
        plane.Update(fStep);
        EXPECT_EQ(part.m_fHealth > fDamaged, c.m_bHeals) << c.m_bRepair << c.m_bDead;
        EXPECT_EQ(iTold > 0, c.m_bHeals) << c.m_bRepair << c.m_bDead;
        plane.GetPhysicalStateEvent().Remove(&told, &STold::OnParts);
    }
}

// Above the speed shake's start a flying plane is nudged forward-up-left by the excess (the
// three parts of the nudge never below 0, drawn x, y, z in that order); below the slow-down
// shake's start its visual model turns by the shortfall. Neither on the ground nor with the
// effects off.
TEST_F(CPlaneObjectTest, SpeedShakesNudgeAFastFlyingPlaneAndTurnASlowOnesModel)
{
    // These settings are global, so both groups are copied here and put back at the end of the
    // test. Round values take their place so that the expected results can be worked out by hand.
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SSpeedShake savedSpeed = physics.m_SpeedShake;
    const CPhysicsData::SSlowdownShake savedSlow = physics.m_SlowdownShake;
    physics.m_SpeedShake.m_fStartRelativeSpeedPlane = 0.8f;
    physics.m_SpeedShake.m_fPlaneMultiplier = 2.0f;
    physics.m_SlowdownShake.m_fStartRelativeSpeedPlane = 0.5f;
    physics.m_SlowdownShake.m_fPlaneShakeMultiplier = 0.1f;
    struct SCase
    {
        float m_fRelativeSpeed;
        int32_t m_iState;
        bool m_bEnabled;
        float m_fNudge;
        bool m_bTurns;
    };
    // The nudge is the relative speed above 0.8 times 2: at 1.0 that is 0.4, at 0.9 it is 0.2, and
    // at exactly 0.8 nothing. A relative speed of 0.3 lies below the slow-down's start of 0.5 and
    // turns the model, but only in the flying state, so not while taking off.
    const SCase aCases[] = {
        {1.0f, EPS_FLYING, true, 0.4f, false},  {0.9f, EPS_FLYING, true, 0.2f, false},
        {0.8f, EPS_FLYING, true, 0.0f, false},  {1.0f, EPS_LANDED, true, 0.0f, false},
        {1.0f, EPS_FLYING, false, 0.0f, false}, {0.3f, EPS_FLYING, true, 0.0f, true},
        {0.3f, EPS_TAKINGOFF, true, 0.0f, false}, {0.3f, EPS_FLYING, false, 0.0f, false},
    };
    for (const SCase& c : aCases)
    {
        CPlaneObjectTestPlane& plane = MakePlane(0);
        plane.SetPlaneState(c.m_iState);
        plane.SetSpeedEffectsEnabled(c.m_bEnabled);
        ASSERT_GT(plane.GetMaxSpeed(), 0.0f);
        plane.SetSpeedForTest(c.m_fRelativeSpeed * plane.GetMaxSpeed());
        const OrvexVector3f vBefore = plane.GetPosition();
        CEntity3D* pModel = plane.GetModelEntity();
        // The model has to be an entity of its own. If it were the plane itself, a turn of the
        // model would be a turn of the plane.
        ASSERT_NE(pModel, static_cast<CEntity3D*>(&plane));
        const OrvexVector3f vModelUp = pModel->GetUpDirection();
        // The same seed is set twice: first to read the three numbers the nudge will draw, then to
        // let UpdateSpeedEffects draw them again. A further draw placed before the nudge in the
        // plane's code would break the match.
        MsvcSrand(5);
        // The elements of a braced list are evaluated from left to right, so the first draw
        // belongs to x, the second to y and the third to z.
        const float r[3] = {static_cast<float>(MsvcRand()), static_cast<float>(MsvcRand()),
                            static_cast<float>(MsvcRand())};
        const float fDraws = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        MsvcSrand(5);
        // Called directly instead of through Update, so the plane does not fly on and the change
        // of position is the nudge alone.
        plane.UpdateSpeedEffects();
        const OrvexVector3f vNudge = plane.GetPosition() - vBefore;
        EXPECT_NEAR(vNudge.Length(), c.m_fNudge, 1e-4f) << c.m_fRelativeSpeed << " " << c.m_iState;
        EXPECT_GE(std::min({vNudge.x, vNudge.y, vNudge.z}), 0.0f);
        if (c.m_fNudge > 0.0f)
        {
            // The draws divided by their common length give a direction of length 1, which is then
            // scaled to the nudge. The draws are not negative, and so neither are the three parts.
            EXPECT_NEAR(vNudge.x, r[0] / fDraws * c.m_fNudge, 1e-4f) << c.m_fRelativeSpeed;
            EXPECT_NEAR(vNudge.y, r[1] / fDraws * c.m_fNudge, 1e-4f) << c.m_fRelativeSpeed;
            EXPECT_NEAR(vNudge.z, r[2] / fDraws * c.m_fNudge, 1e-4f) << c.m_fRelativeSpeed;
        }
        const bool bTurned = (pModel->GetUpDirection() - vModelUp).Length() > 1e-5f;
        EXPECT_EQ(bTurned, c.m_bTurns) << c.m_fRelativeSpeed << " " << c.m_iState;
    }
    physics.m_SpeedShake = savedSpeed;
    physics.m_SlowdownShake = savedSlow;
}

TEST_F(CPlaneObjectTest, APlanesPlayerNumberComesFromItsDescription)
{
    // Pairs of the description's player and the resulting number. Players 1 and 2 become 0 and 1;
    // the AI's 0 and a player 3 both give -1.
    const int32_t aCases[][2] = {{1, 0}, {2, 1}, {3, -1}, {0, -1}};
    for (const auto& c : aCases)
    {
        CBasePlane& plane = MakePlane(c[0]);
        plane.Update(0.01f);
        EXPECT_EQ(plane.GetPlayerNumber(), c[1]) << c[0];
    }
}

TEST_F(CPlaneObjectTest, ControllerSettingsReachTheControllersAndEveryWeapon)
{
    CBasePlane& plane = MakePlane(1);
    // The weapons are made before the settings change, so the test shows that the change reaches
    // weapons that already exist.
    ASSERT_TRUE(plane.AddSecondaryWeapon(EWT_MACHINEGUN));
    ASSERT_TRUE(plane.AddSecondaryWeapon(EWT_ROCKET));
    plane.CreateWeapons();
    plane.SetControllerSettings(CControllerManager::EMCT_KEYBOARD, CControllerManager::EMCM_SIMULATION);
    EXPECT_EQ(plane.GetControllerManager()->GetManualControllerType(), CControllerManager::EMCT_KEYBOARD);
    EXPECT_EQ(plane.GetControllerManager()->GetManualControllerMode(), CControllerManager::EMCM_SIMULATION);
    for (int32_t iKind : {EWT_MACHINEGUN, EWT_ROCKET})
    {
        EXPECT_EQ(plane.GetWeapon(iKind)->GetControllerType(), CControllerManager::EMCT_KEYBOARD) << iKind;
        EXPECT_EQ(plane.GetWeapon(iKind)->GetControllerMode(), CControllerManager::EMCM_SIMULATION) << iKind;
    }
}

namespace
{
// A plane that finds the fixture's tree map in place of the mission world's.
class CPlaneTreeTestPlane : public CPlaneObjectTestPlane
{
public:
    using CPlaneObjectTestPlane::CPlaneObjectTestPlane;
    // Not owned. The map belongs to the fixture and must outlive the plane; null stands for a
    // world without trees.
    const CTreeCollisionMap* m_pTrees = nullptr;

protected:
    const CTreeCollisionMap* GetTreeCollisionMap() const override { return m_pTrees; }
};

// Flat ground at height 10 with the collision tracers, and a forest of canopy height 40 over
// the cells around the world's centre: a 128 grid, the cells 60 .. 68 on both axes of the
// highest class, so the 3 x 3 sum around (60, 60) gives the full 40.
class CPlaneTreeTest : public CPlaneObjectTest
{
protected:
    static constexpr float GROUND = 10.0f;
    static constexpr float CANOPY = 40.0f;
    static constexpr int GRID = 128;

    void SetUp() override
    {
        // The base fixture comes first, so the physics manager and the patched record exist before
        // the ground and the planes are made. TearDown undoes it all in the opposite order.
        CPlaneObjectTest::SetUp();
        m_spGround = std::make_unique<TracerTest::CFlatGroundTestWorld>(
            4000.0f, GROUND, TracerTest::CFlatGroundTestWorld::EPhysics::TESTS);

        // Two bytes of header and then two bits per cell: 128 x 128 / 4 = 4096 bytes, 4098 in all.
        // The cells start at 0, which leaves everything outside the square below without trees.
        std::vector<uint8_t> bytes(2 + GRID * GRID / 4, 0);
        bytes[0] = 0;
        bytes[1] = static_cast<uint8_t>(CANOPY);
        // A row takes 32 bytes and a byte holds four cells, the lowest bits first. Cell x 61, y 60
        // lies in byte 2 + 60 x 32 + 15 = 1937, shifted by 2 bits. The value must be or-ed in, as
        // a plain assignment would wipe the neighbours in the same byte.
        for (int y = 60; y <= 68; ++y)
            for (int x = 60; x <= 68; ++x)
                bytes[2 + y * GRID / 4 + x / 4] |= static_cast<uint8_t>(3 << (2 * (x % 4)));
        m_pTrees = std::make_unique<CTreeCollisionMap>("Tree.vscene", true, GRID, "Trees/Terrain.vtc");
        m_pTrees->LoadFromMemory(bytes.data(), bytes.size(), "trees");
    }
    void TearDown() override
    {
        // The tree planes hold raw pointers to the map, so they are destroyed before it. The
        // ground goes next, while the base fixture's physics manager still exists.
        m_vTreePlanes.clear();
        m_pTrees.reset();
        m_spGround.reset();
        CPlaneObjectTest::TearDown();
    }

    // A player's flying plane at that place, finding the forest.
    CPlaneTreeTestPlane& MakeTreePlane(const OrvexVector3f& vPosition)
    {
        m_vTreePlanes.push_back(std::make_unique<CPlaneTreeTestPlane>(PLANE_OBJECT_TYPE));
        CPlaneTreeTestPlane& plane = *m_vTreePlanes.back();
        SInteractiveObjectDesc desc = PlaneTest::PlaneDesc(PLANE_OBJECT_TYPE, 1, 100.0f);
        desc.MakeName() = "Tree";
        plane.SetDescription(desc);
        plane.ReapplyEnabled();
        // Set by hand on each plane. Without it the plane would find no trees at all.
        plane.m_pTrees = m_pTrees.get();
        plane.SetPosition(vPosition);
        return plane;
    }

    std::unique_ptr<TracerTest::CFlatGroundTestWorld> m_spGround;
    std::unique_ptr<CTreeCollisionMap> m_pTrees;
    std::vector<std::unique_ptr<CPlaneTreeTestPlane>> m_vTreePlanes;
};

// What the tree-damage event delivered.
struct SPlaneTreeDamageLog
{
    std::vector<float> m_vDamage;
    void OnDamage(float fDamage) { m_vDamage.push_back(fDamage); }
};

// How often the physical-state event fired.
struct SPlanePartsLog
{
    int m_iFirings = 0;
    void OnParts(const CInteractiveObject::SPhysicalState&) { ++m_iFirings; }
};
} // namespace

TEST_F(CPlaneTreeTest, APlaneBelowTheCanopyTouchesTheTreesAndTheDamageGrowsWithTheContactTime)
{
    struct SCase
    {
        const char* m_szName;
        OrvexVector3f m_vPosition;
        bool m_bContact;
    };
    // The plane in the forest at 30 is 10 deep, as the canopy stands 40 above the ground. The one
    // above the canopy starts 1 unit clear, far more than it sinks during three updates, and the
    // last is low enough but outside the forest.
    const SCase aCases[] = {
        {"30 above the ground in the forest", OrvexVector3f(60.0f, 60.0f, GROUND + 30.0f), true},
        {"half a unit under the canopy", OrvexVector3f(60.0f, 60.0f, GROUND + CANOPY - 0.5f), true},
        {"above the canopy", OrvexVector3f(60.0f, 60.0f, GROUND + CANOPY + 1.0f), false},
        {"low beside the forest", OrvexVector3f(2000.0f, 60.0f, GROUND + 5.0f), false},
    };
    for (const SCase& c : aCases)
    {
        CPlaneTreeTestPlane& plane = MakeTreePlane(c.m_vPosition);
        SPlaneObjectEventLog events;
        SPlaneTreeDamageLog damage;
        plane.GetPlaneEvent().Add(&events, &SPlaneObjectEventLog::OnEvent);
        plane.GetTreeDamageEvent().Add(&damage, &SPlaneTreeDamageLog::OnDamage);
        for (int i = 0; i < 3; ++i)
            plane.Update(0.1f);
        // Counted by kind, so other plane events in the log do not disturb the check.
        const int iBegins = static_cast<int>(
            std::count(events.m_vKinds.begin(), events.m_vKinds.end(), SPlaneEventInfo::KIND_TREE_CONTACT_BEGINS));
        if (c.m_bContact)
        {
            EXPECT_EQ(iBegins, 1) << c.m_szName;
            ASSERT_EQ(damage.m_vDamage.size(), 3u) << c.m_szName;
            // (canopy - height) x contact time (0, then 0.1, 0.2) x 0.1 x 1.25
            // The plane flies on (it sinks about 0.04 a frame): the depth within 0.15 of its start.
            const float fDepth = CANOPY - GetHeightAboveGroundValue(c.m_vPosition);
            // The damage uses the contact time from before the update, so the first contact frame
            // costs nothing. For the plane 10 deep the next two cost about 0.125 and 0.25, while
            // the time itself has reached 0.3 by the end.
            EXPECT_FLOAT_EQ(damage.m_vDamage[0], 0.0f) << c.m_szName;
            EXPECT_NEAR(damage.m_vDamage[1], fDepth * 0.1f * 0.1f * 1.25f, 0.15f * 0.1f * 0.1f * 1.25f) << c.m_szName;
            EXPECT_NEAR(damage.m_vDamage[2], fDepth * 0.2f * 0.1f * 1.25f, 0.15f * 0.2f * 0.1f * 1.25f) << c.m_szName;
            EXPECT_NEAR(plane.GetTreeContactTime(), 0.3f, 1e-5f) << c.m_szName;
        }
        else
        {
            EXPECT_EQ(iBegins, 0) << c.m_szName;
            EXPECT_TRUE(damage.m_vDamage.empty()) << c.m_szName;
            EXPECT_FLOAT_EQ(plane.GetTreeContactTime(), 0.0f) << c.m_szName;
        }
        plane.GetPlaneEvent().Remove(&events, &SPlaneObjectEventLog::OnEvent);
        plane.GetTreeDamageEvent().Remove(&damage, &SPlaneTreeDamageLog::OnDamage);
    }
}

TEST_F(CPlaneTreeTest, LeavingTheTreesEndsTheContactOnceAtFiveTimesTheFrameTime)
{
    CPlaneTreeTestPlane& plane = MakeTreePlane(OrvexVector3f(60.0f, 60.0f, GROUND + 20.0f));
    SPlaneObjectEventLog events;
    plane.GetPlaneEvent().Add(&events, &SPlaneObjectEventLog::OnEvent);
    // Five updates of 0.1 s in the trees build up the 0.5 s of contact that is used up below.
    for (int i = 0; i < 5; ++i)
        plane.Update(0.1f);
    ASSERT_NEAR(plane.GetTreeContactTime(), 0.5f, 1e-5f);
    // Lifted to 100 above the ground, well over the canopy of 40. The contact time is not dropped
    // at once but runs down from here.
    plane.SetPosition(OrvexVector3f(60.0f, 60.0f, GROUND + 100.0f));
    plane.Update(0.04f);
    EXPECT_NEAR(plane.GetTreeContactTime(), 0.3f, 1e-5f) << "5 x 0.04 off";
    plane.Update(0.04f);
    EXPECT_NEAR(plane.GetTreeContactTime(), 0.1f, 1e-5f);
    EXPECT_EQ(std::count(events.m_vKinds.begin(), events.m_vKinds.end(), SPlaneEventInfo::KIND_TREE_CONTACT_ENDS), 0);
    // 0.1 left minus 0.2 would be negative, so the time stops at 0.
    plane.Update(0.04f);
    EXPECT_FLOAT_EQ(plane.GetTreeContactTime(), 0.0f);
    // One more update at 0 before the events are counted. The end must have been told once by now,
    // and staying at 0 must not tell it again or begin a new contact.
    plane.Update(0.04f);
    EXPECT_EQ(std::count(events.m_vKinds.begin(), events.m_vKinds.end(), SPlaneEventInfo::KIND_TREE_CONTACT_ENDS), 1);
    EXPECT_EQ(std::count(events.m_vKinds.begin(), events.m_vKinds.end(), SPlaneEventInfo::KIND_TREE_CONTACT_BEGINS), 1);
    plane.GetPlaneEvent().Remove(&events, &SPlaneObjectEventLog::OnEvent);
}

TEST_F(CPlaneTreeTest, TheTreesHitOnlyPartsThePlaneHasAnAIPlaneNever)
{
    // The plane has its one part: the draws that name parts 1 to 5 damage nothing and tell of
    // no change, the fuselage's draws take the damage from it.
    MsvcSrand(7);
    // Only 1 unit below the canopy, so the damage per update is small even as the contact time
    // grows over the hundred updates.
    CPlaneTreeTestPlane& plane = MakeTreePlane(OrvexVector3f(60.0f, 60.0f, GROUND + 39.0f));
    ASSERT_EQ(plane.GetPhysicalState().GetCount(), 1);
    SPlanePartsLog parts;
    plane.GetPhysicalStateEvent().Add(&parts, &SPlanePartsLog::OnParts);
    int iFuselageHits = 0;
    for (int i = 0; i < 100; ++i)
    {
        // Its armour goes first.
        const CPhysicalPartInfo& fuselage = plane.GetPhysicalState()[0];
        // Health and armour are added up, because damage absorbed by the armour would leave the
        // health alone unchanged.
        const float fBefore = fuselage.m_fHealth + fuselage.m_fArmour;
        plane.Update(0.01f);
        if (fuselage.m_fHealth + fuselage.m_fArmour < fBefore)
            ++iFuselageHits;
    }
    // Loose limits around the expected ten hits in a hundred updates, so they do not depend on the
    // exact draws of this seed.
    EXPECT_GT(iFuselageHits, 0);
    EXPECT_LT(iFuselageHits, 40) << "about a tenth of the draws name the fuselage";
    // Each update that damaged the fuselage fired the event once, and an update whose draw named a
    // part the plane lacks fired nothing.
    EXPECT_EQ(parts.m_iFirings, iFuselageHits);
    plane.GetPhysicalStateEvent().Remove(&parts, &SPlanePartsLog::OnParts);

    CPlaneTreeTestPlane& ai = MakeTreePlane(OrvexVector3f(60.0f, 60.0f, GROUND + 5.0f));
    // MakeTreePlane makes a player's plane, so it is turned into an AI plane afterwards. It sits
    // 35 deep in the forest, where a player's plane would have been in contact from the first
    // update.
    ai.GetDesc().m_iPlayer = 0;
    ai.Update(0.1f);
    ai.Update(0.1f);
    EXPECT_FLOAT_EQ(ai.GetTreeContactTime(), 0.0f) << "only players' planes touch the trees";

    CPlaneTreeTestPlane& unmapped = MakeTreePlane(OrvexVector3f(2000.0f, 60.0f, GROUND + 0.5f));
    // The update has to manage with a null map instead of reading through it.
    unmapped.m_pTrees = nullptr;
    unmapped.Update(0.01f);
    unmapped.Update(0.01f);
    EXPECT_FLOAT_EQ(unmapped.GetTreeContactTime(), 0.0f) << "without a tree map there are no trees";
}
