// What mission scripts ask of the mission: the lookups (group first or object first), hit
// points by object, group and part, the script kills, the teleports, the plane skins, the
// difficulty choice, and what every operation answers for a name, player index or cascade
// that matches nothing (its neutral value, one bad-input line per operation and name).
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/VNManagers/RandomActionManager/RandomActionManager.h"
#include "Game/World/ScriptRenderSettings.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GameObjectsTest::CPartsObject;
using L = CVorennaSceneBaseGameLuaListener;

// Calls a mission's script operations directly on a CVorennaMission and reads the outcome back
// from the objects, the first profile's statistics and the gathered bad-input lines. SetUp starts
// the mission before it takes over the bad-input sink; a test then registers named objects,
// planes, groups and entities and gives their names to the operations. The helpers keep what they
// make in the fixture's containers, so that references handed to a test stay good, while boxes
// pass to the mission. TearDown shuts the mission down while those objects still exist. The
// table-driven suites below derive from this class and run on the same mission.
class CGameLuaListenerTest : public MissionTest::CMissionFixture
{
protected:
    // The order matters: the sink is replaced after Init, so a test that expects an empty
    // m_vBadInput, or exactly one line, counts only what its own calls report.
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        m_Mission.Init();
        // What the mission's own start said is not the listener's.
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) { m_vBadInput.push_back(szMessage); });
        // The profile data belongs to a process-wide singleton, so kills counted by an earlier
        // test would still be there without this reset.
        m_pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
        m_pStatistics->m_Current.Reset();
        // Difficulty 1 makes the operations with three values take the middle one. Tests that
        // don't set a difficulty rely on it, such as the one that expects 200 hit points from the
        // values 1, 2 and 3.
        CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetDifficulty(1);
    }
    // DeInit runs first, with the objects still alive and the sink still collecting, since the
    // fixture's members are destroyed only after TearDown returns.
    void TearDown() override
    {
        m_Mission.DeInit();
        // The sink set in SetUp captures this fixture, so leaving it in place would let a later
        // report write into a destroyed vector.
        OrvexSetBadInputSink(m_PreviousSink);
        MissionTest::CMissionFixture::TearDown();
    }
    // A ground vehicle with two parts of 50 (half the object each), named and registered.
    CPartsObject& AddObject(const char* szName, int32_t eSide = ECS_ENEMY)
    {
        // The vector holds pointers, so the reference returned below stays valid when later calls
        // make the vector grow.
        m_vObjects.push_back(std::make_unique<CPartsObject>(EOT_VEHICLE));
        CPartsObject& object = *m_vObjects.back();
        // The two parts add up to the 100 maximum hit points that the tests start from; a
        // multiplier of 2 therefore gives 200.
        object.AddPart(50.0f, 0.0f, false, 0.5f);
        object.AddPart(50.0f, 0.0f, false, 0.5f);
        object.GetDesc().MakeName() = szName;
        object.GetDesc().m_eConflictSide = eSide;
        // EXPECT_TRUE and not ASSERT_TRUE: a failing ASSERT returns without a value, which does
        // not compile in a function that returns a reference.
        EXPECT_TRUE(m_Mission.AddGroundVehicle(reinterpret_cast<CBaseGroundVehicle*>(&object), &object));
        return object;
    }
    CInteractiveObjectsGroup& AddGroup(const char* szName, std::initializer_list<CInteractiveObject*> members)
    {
        return MissionTest::AddMissionGroup(m_Mission, m_vGroups, szName, members);
    }

    // An entity kept as long as the test's mission.
    template <class T, class... TArgs>
    T& Keep(TArgs&&... args)
    {
        // T must derive from CEntity3D for this to compile, and it is built in place from the
        // caller's arguments.
        m_vEntities.push_back(std::make_unique<T>(std::forward<TArgs>(args)...));
        // The downcast holds because the element just added was made as a T.
        return static_cast<T&>(*m_vEntities.back());
    }
    // A box the mission takes over.
    static CVNAABox& NewBox(const char* szName)
    {
        // Unlike the entities from Keep, the box has no owner in the fixture, because a second
        // owner would delete it twice. A caller has to hand it over with AddAABox, or it leaks.
        CVNAABox* pBox = new CVNAABox(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
        pBox->SetName(szName);
        return *pBox;
    }

    // A plane of the type, named, registered; it lives as long as the test's mission.
    CBasePlane& AddPlane(const char* szName, int32_t iType)
    {
        // As with the objects, the pointer in the vector keeps the returned reference valid when
        // more planes are added. The type number matters to GetPlaneSkin, which answers by it.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(iType));
        CBasePlane& plane = *m_vPlanes.back();
        plane.GetDesc().MakeName() = szName;
        EXPECT_TRUE(m_Mission.AddPlane(&plane, &plane));
        return plane;
    }

    // C++ destroys members in reverse order of declaration, so these objects outlast the planes,
    // groups and entities declared after them, which may still refer to them.
    std::vector<std::unique_ptr<CPartsObject>> m_vObjects;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::vector<std::unique_ptr<CInteractiveObjectsGroup>> m_vGroups;
    // Paths, points and emitters a test makes; they go before the objects they may follow.
    std::vector<std::unique_ptr<CEntity3D>> m_vEntities;
    // Declared after the containers, so the mission is destroyed before them and what is
    // registered with it still exists while its destructor runs. Moving it above them would turn
    // that round.
    CVorennaMission m_Mission{"Nowhere.vscene", 1};
    // Points into the global profile data and is not owned here.
    CStatistics* m_pStatistics = nullptr;
    // The text of each report since SetUp in the order it came; the sink's first argument is
    // dropped.
    std::vector<std::string> m_vBadInput;
    // The sink in force before SetUp, kept so that TearDown can put it back.
    OrvexBadInputSink m_PreviousSink;
};

// SetActive and MakeImmortal look a name up as a group first; ChangeObjectHitPoints and
// SetDamageMultiplier as an object first.
TEST_F(CGameLuaListenerTest, GroupFirstAndObjectFirstLookupsPickTheirOwnTarget)
{
    // Two targets share the name "Target": an object and a group that holds only Member. Whichever
    // of the two objects changes tells which lookup won.
    CPartsObject& member = AddObject("Member");
    CPartsObject& object = AddObject("Target");
    AddGroup("Target", {&member});

    m_Mission.SetActive("Target", false);
    EXPECT_FALSE(member.IsEnabled()) << "group first";
    EXPECT_TRUE(object.IsEnabled());
    m_Mission.MakeImmortal("Target", true);
    EXPECT_TRUE(member.IsImmortal());
    EXPECT_FALSE(object.IsImmortal());

    m_Mission.ChangeObjectHitPoints("Target", 1.0f, 2.0f, 3.0f);
    // The start value of 100 is multiplied by the middle argument, 2, which gives 200. Member
    // keeps its 100, so the group of the same name was not reached.
    EXPECT_FLOAT_EQ(object.GetDesc().m_fMaxHitPoints, 200.0f) << "object first, normal difficulty";
    EXPECT_FLOAT_EQ(member.GetDesc().m_fMaxHitPoints, 100.0f);
    m_Mission.SetDamageMultiplier("Target", 1.0f, 4.0f, 9.0f);
    EXPECT_FLOAT_EQ(object.GetDamageMultiplier(), 4.0f);
    EXPECT_FLOAT_EQ(member.GetDamageMultiplier(), 1.0f);
    // IsObjectEnabled asks the group first as well: the object "Target" is still enabled at this
    // point, so an object-first lookup would answer true.
    EXPECT_FALSE(m_Mission.IsObjectEnabled("Target")) << "the group's only object is disabled";
    EXPECT_TRUE(m_vBadInput.empty());
}

// One difficulty and the argument it should choose from the values 1, 2 and 3.
struct SDifficultyCase
{
    int32_t m_iDifficulty;
    float m_fExpected;
};

class CDifficultyTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SDifficultyCase>
{
};

TEST_P(CDifficultyTest, TheFirstPlayersDifficultyChoosesTheValueAndAnyOtherIsHard)
{
    // Replaces the difficulty 1 that SetUp has set. It comes before the operation because the
    // choice is made when the operation is called.
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetDifficulty(GetParam().m_iDifficulty);
    CPartsObject& object = AddObject("Tank");
    m_Mission.SetDamageMultiplier("Tank", 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(object.GetDamageMultiplier(), GetParam().m_fExpected);
}

// Difficulties 0, 1 and 2 take the first, second and third value. The rows -1 and 7 lie on either
// side of that range and must both end at the third value, 3, and not at the nearest one, which
// for -1 would be 1.
INSTANTIATE_TEST_SUITE_P(Table, CDifficultyTest,
                         ::testing::Values(SDifficultyCase{0, 1.0f}, SDifficultyCase{1, 2.0f}, SDifficultyCase{2, 3.0f},
                                           SDifficultyCase{-1, 3.0f}, SDifficultyCase{7, 3.0f}));

// One call with the share 0.5 on a truck with two parts of 50: the part asked for, the health both
// parts should have afterwards, and whether a bad-input line is expected.
struct SPartCase
{
    const char* m_szName;
    int m_iPart;
    float m_fPart0;
    float m_fPart1;
    bool m_bReported;
};

class CHitPointsPartTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SPartCase>
{
};

// Both parts are checked in each case, so a call that hits its own part but also touches the other
// one fails too.
TEST_P(CHitPointsPartTest, PartMinusOneSetsTheWholeObjectAValidPartOnlyItselfAndAnyOtherNothing)
{
    const SPartCase& c = GetParam();
    CPartsObject& object = AddObject("Truck");
    m_Mission.SetObjectHitPointsNormalized("Truck", 0.5f, c.m_iPart);
    const CInteractiveObject::SPhysicalState& parts = object.GetPhysicalState();
    EXPECT_FLOAT_EQ(parts[0].m_fHealth, c.m_fPart0);
    EXPECT_FLOAT_EQ(parts[1].m_fHealth, c.m_fPart1);
    EXPECT_EQ(m_vBadInput.size(), c.m_bReported ? 1u : 0u);
}

// Half of 50 is 25, so -1 gives 25 and 25, and part 1 gives 50 and 25. With two parts the valid
// indices are 0 and 1, so 2 is the first one past the end. The row -2 shows that only -1 means the
// whole object and other negative numbers are refused with a line.
INSTANTIATE_TEST_SUITE_P(Table, CHitPointsPartTest,
                         ::testing::Values(SPartCase{"Whole", -1, 25.0f, 25.0f, false},
                                           SPartCase{"Part1", 1, 50.0f, 25.0f, false},
                                           SPartCase{"PastTheParts", 2, 50.0f, 50.0f, true},
                                           SPartCase{"Negative", -2, 50.0f, 50.0f, true}),
                         [](const ::testing::TestParamInfo<SPartCase>& info) { return info.param.m_szName; });

// A script kill counts the object for the first player by its side, also when it was dead
// before (the game has always counted a second kill); a neutral object is not counted.
TEST_F(CGameLuaListenerTest, ScriptKillsCountBySideAndADeadObjectCountsAgain)
{
    // One object for each side, so the counters can be told apart: the enemy adds to the team 1
    // counter, the allied object to the team 0 counter and the neutral one to neither.
    CPartsObject& enemy = AddObject("Enemy", ECS_ENEMY);
    AddObject("Friend", ECS_ALLIED);
    AddObject("Cow", ECS_NEUTRAL);
    m_Mission.KillObject("Enemy");
    EXPECT_TRUE(enemy.IsDestroyed());
    EXPECT_TRUE(m_Mission.IsObjectDestroyed("Enemy"));
    m_Mission.KillObject("Enemy");
    m_Mission.KillObject("Friend");
    m_Mission.KillObject("Cow");
    // The two kills of "Enemy" make 2, the second one on an object already destroyed. "Friend"
    // makes the single count for team 0, and "Cow" shows up in neither number.
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam1DestroyedByScripts, 2);
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam0DestroyedByScripts, 1);
    // Hit points to 0 count the object that dies now, never one that was dead.
    CPartsObject& other = AddObject("Other", ECS_ENEMY);
    // The first call brings both parts to 0 and kills the object, which takes the counter from 2
    // to 3. The second call finds it dead and must leave the counter at 3, unlike a repeated
    // KillObject.
    m_Mission.SetObjectHitPointsNormalized("Other", 0.0f, -1);
    m_Mission.SetObjectHitPointsNormalized("Other", 0.0f, -1);
    EXPECT_TRUE(other.IsDestroyed());
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam1DestroyedByScripts, 3);
    // The group's only member is already destroyed when it joins, so both counts come to 0
    // although the group exists and is found.
    AddGroup("Column", {&other});
    EXPECT_EQ(m_Mission.GetNumOfObjectsInGroup("Column"), 0);
    EXPECT_EQ(m_Mission.GetNumOfActiveObjectsInGroup("Column"), 0);
}

// The radius given to the operation, the distance the object starts at, and the distance from the
// target it should end at.
struct STeleportCase
{
    float m_fRadius;
    float m_fDistance;
    float m_fExpected;
};

class CSphereTeleportTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<STeleportCase>
{
};

// The mover starts off the target along x only, so the expected place is easy to work out: the
// target's x plus the expected distance, with the target's y and z. Its own height of 50 has to
// give way to the target's 300.
TEST_P(CSphereTeleportTest, TheObjectLandsOnTheLineToTheTargetAtTheTargetsHeightFacingIt)
{
    const STeleportCase& c = GetParam();
    CPartsObject& object = AddObject("Mover");
    CPartsObject& target = AddObject("Target");
    target.SetPosition(OrvexVector3f(100.0f, 200.0f, 300.0f));
    object.SetPosition(OrvexVector3f(100.0f + c.m_fDistance, 200.0f, 50.0f));
    m_Mission.SphereTeleportObject("Mover", "Target", c.m_fRadius);
    const OrvexVector3f& v = object.GetPosition();
    EXPECT_NEAR(v.x, 100.0f + c.m_fExpected, 1e-3f);
    EXPECT_NEAR(v.y, 200.0f, 1e-3f);
    EXPECT_NEAR(v.z, 300.0f, 1e-3f);
    // The mover stands on the positive x side of the target, so looking at the target means
    // looking along negative x.
    EXPECT_NEAR(object.GetDirection().x, -1.0f, 1e-5f) << "facing the target";
    // Reads the result a second time through the script's own distance query, which has to agree
    // with the position found above.
    EXPECT_NEAR(m_Mission.GetDistanceBetweenObjects2D("Mover", "Target"), c.m_fExpected, 1e-3f);
}

// In the first row the object starts at 400, inside the radius of 1000, and is moved outwards to
// it. In the second row it starts at 500 with a radius of 100 and ends at 300, so the end distance
// is not simply the radius.
INSTANTIATE_TEST_SUITE_P(Table, CSphereTeleportTest,
                         ::testing::Values(STeleportCase{1000.0f, 400.0f, 1000.0f},
                                           STeleportCase{100.0f, 500.0f, 300.0f}));

// A plane type number and the skin GetPlaneSkin should answer for it.
struct SSkinCase
{
    int32_t m_iType;
    int m_iExpected;
};

class CPlaneSkinTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SSkinCase>
{
};

TEST_P(CPlaneSkinTest, TheCatalinasHaveSkinsZeroAndOneAndEveryOtherTypeMinusOne)
{
    AddPlane("Flying_Boat", GetParam().m_iType);
    EXPECT_EQ(m_Mission.GetPlaneSkin("Flying_Boat"), GetParam().m_iExpected);
}

// Type 45 lies right beside 46 and still answers -1, so the answer depends on the exact type
// numbers and not on a range that starts near them.
INSTANTIATE_TEST_SUITE_P(Table, CPlaneSkinTest,
                         ::testing::Values(SSkinCase{46, 0}, SSkinCase{115, 1}, SSkinCase{1, -1}, SSkinCase{45, -1}));

// The name is found here, only it does not belong to a plane. That gives the same -1 as an unknown
// name, but an unknown name is also reported, as the missing-name table shows.
TEST_F(CGameLuaListenerTest, APlaneSkinOfAnObjectThatIsNoPlaneIsMinusOneWithoutReport)
{
    AddObject("Truck");
    EXPECT_EQ(m_Mission.GetPlaneSkin("Truck"), -1);
    EXPECT_TRUE(m_vBadInput.empty());
}

// SetActive also treats the group named "Wingmen" as a side effect, and does so even when its own
// name matches nothing. The call with "Nobody" separates that side effect from the normal work of
// the operation.
TEST_F(CGameLuaListenerTest, SetActiveMarksTheWingmenWhateverTheName)
{
    CPartsObject& flying = AddObject("Wing_1");
    CPartsObject& grounded = AddObject("Wing_2");
    grounded.SetEnabled(false);
    // Both objects start without flags, so the bits found afterwards can only come from the
    // SetActive call.
    flying.GetDesc().m_uFlags = 0;
    grounded.GetDesc().m_uFlags = 0;
    AddGroup("Wingmen", {&flying, &grounded});
    m_Mission.SetActive("Nobody", true);
    // Bit 0x1 is the targetable flag and bit 0x2 the objective flag. The enabled wingman gets
    // both, 0x3, while the disabled one gets the objective bit alone, 0x2.
    EXPECT_EQ(flying.GetDesc().m_uFlags, 0x3u);
    EXPECT_EQ(grounded.GetDesc().m_uFlags, 0x2u);
    m_Mission.MarkAsObjective("Wing_1", false);
    EXPECT_EQ(flying.GetDesc().m_uFlags, 0x1u) << "only the objective bit is cleared";
}

// Every operation with a name, player index or layer that matches nothing answers its neutral
// value and says so once in the run log, however often the script asks.
struct SMissingCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of characters
    // that googletest accepts in names.
    const char* m_szName;
    // Returns a float so that one table can hold operations that answer a bool, an integer, a
    // float or nothing.
    std::function<float(CVorennaMission&)> m_Call;
    float m_fNeutral;
};

class CMissingNameTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SMissingCase>
{
};

// Makes the same call twice. Both calls must give the neutral value, and the second must not add a
// line, so the total stays at one.
TEST_P(CMissingNameTest, AMissingTargetAnswersTheNeutralValueWithOneBadInputLine)
{
    const SMissingCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    ASSERT_EQ(m_vBadInput.size(), 1u);
    // The line has to name the listener class, which tells it apart from a report raised somewhere
    // deeper in the game.
    EXPECT_NE(m_vBadInput[0].find("CVorennaSceneBaseGameLuaListener::"), std::string::npos) << m_vBadInput[0];
    // A wrong name in a script must not end or pause the mission.
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
}

// A bool is turned into 1 or 0, and an operation without an answer returns 0 itself, so for those
// rows the report and the mission state are the real checks. The TankShoot and
// SetGroupExplosionLimit rows return the number of entries held, which proves that nothing was
// added. Cascades 4 and -1 lie on either side of the valid 0 to 3. A row with two unknown names,
// such as the distances, still has to give a single line.
const SMissingCase kMissingCases[] = {
    {"IsObjectDestroyed", [](CVorennaMission& m) { return m.IsObjectDestroyed("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"IsObjectEnabled", [](CVorennaMission& m) { return m.IsObjectEnabled("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"GetObjectsHealthPoint", [](CVorennaMission& m) { return m.GetObjectsHealthPoint("Nobody"); }, -1.0f},
    {"GetNumOfObjectsInGroup", [](CVorennaMission& m) { return float(m.GetNumOfObjectsInGroup("Nobody")); }, 0.0f},
    {"GetNumOfActive", [](CVorennaMission& m) { return float(m.GetNumOfActiveObjectsInGroup("Nobody")); }, 0.0f},
    {"GetDistance2D", [](CVorennaMission& m) { return m.GetDistanceBetweenObjects2D("Nobody", "Noone"); }, -1.0f},
    {"GetDistance3D", [](CVorennaMission& m) { return m.GetDistanceBetweenObjects3D("Nobody", "Noone"); }, -1.0f},
    {"GetObjectAltitude", [](CVorennaMission& m) { return m.GetObjectAltitude("Nobody"); }, -1.0f},
    {"IsInsideAABox", [](CVorennaMission& m) { return m.IsInsideAABox("Nobody", "Box") ? 1.0f : 0.0f; }, 0.0f},
    {"IsObjectInCloud", [](CVorennaMission& m) { return m.IsObjectInCloud("Nobody", 0) ? 1.0f : 0.0f; }, 0.0f},
    {"GetPlaneSkin", [](CVorennaMission& m) { return float(m.GetPlaneSkin("Nobody")); }, -1.0f},
    {"GetPlaneType", [](CVorennaMission& m) { return m.GetPlaneType("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"IsPlaneLanded", [](CVorennaMission& m) { return m.IsPlaneLanded("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"IsPlaneFlying", [](CVorennaMission& m) { return m.IsPlaneFlying("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"IsGearRetracted", [](CVorennaMission& m) { return m.IsPlaneLandingGearRetracted("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"GetPlayerAlt", [](CVorennaMission& m) { return m.GetPlayerAlt(2); }, 0.0f},
    {"GetPlayerControlMode", [](CVorennaMission& m) { return float(m.GetPlayerControlMode(-1)); }, -1.0f},
    {"IsTargetCameraEnable", [](CVorennaMission& m) { return m.IsTargetCameraEnable(5) ? 1.0f : 0.0f; }, 0.0f},
    {"ActivateGroup", [](CVorennaMission& m) { m.ActivateGroup("Nobody"); return 0.0f; }, 0.0f},
    {"SetActive", [](CVorennaMission& m) { m.SetActive("Nobody", true); return 0.0f; }, 0.0f},
    {"KillObject", [](CVorennaMission& m) { m.KillObject("Nobody"); return 0.0f; }, 0.0f},
    {"MakeImmortal", [](CVorennaMission& m) { m.MakeImmortal("Nobody", true); return 0.0f; }, 0.0f},
    {"SetHitPoints", [](CVorennaMission& m) { m.SetObjectHitPointsNormalized("Nobody", 0.5f, -1); return 0.0f; }, 0.0f},
    {"ChangeHitPoints", [](CVorennaMission& m) { m.ChangeObjectHitPoints("Nobody", 1, 1, 1); return 0.0f; }, 0.0f},
    {"SetDamageMultiplier", [](CVorennaMission& m) { m.SetDamageMultiplier("Nobody", 1, 1, 1); return 0.0f; }, 0.0f},
    {"TeleportObject", [](CVorennaMission& m) { m.TeleportObject("Nobody", "Spawn", 10.0f); return 0.0f; }, 0.0f},
    {"SphereTeleport", [](CVorennaMission& m) { m.SphereTeleportObject("Nobody", "Target", 10.0f); return 0.0f; }, 0.0f},
    {"SetMarkerVisible", [](CVorennaMission& m) { m.SetMarkerVisible("Nobody", true); return 0.0f; }, 0.0f},
    {"MarkAsObjective", [](CVorennaMission& m) { m.MarkAsObjective("Nobody", true); return 0.0f; }, 0.0f},
    {"JumpParatrooper", [](CVorennaMission& m) { m.JumpParatrooper("Nobody", 0); return 0.0f; }, 0.0f},
    {"MakePlaneFalling", [](CVorennaMission& m) { m.MakePlaneFalling("Nobody"); return 0.0f; }, 0.0f},
    {"MakeGroupFalling", [](CVorennaMission& m) { m.MakeGroupFalling("Nobody"); return 0.0f; }, 0.0f},
    {"SetPilotSkill", [](CVorennaMission& m) { m.SetPilotSkill("Nobody", "Ace"); return 0.0f; }, 0.0f},
    {"SetConflictSide", [](CVorennaMission& m) { m.SetConflictSide("Nobody", "Allied"); return 0.0f; }, 0.0f},
    {"SwitchToCamera", [](CVorennaMission& m) { m.SwitchToCamera("Nowhere", 1.0f, 0); return 0.0f; }, 0.0f},
    {"SwitchToCameraPlayer", [](CVorennaMission& m) { m.SwitchToCamera("", 1.0f, 2); return 0.0f; }, 0.0f},
    {"EnableRetardedMode", [](CVorennaMission& m) { m.EnableRetardedMode(-1, true); return 0.0f; }, 0.0f},
    {"AddSecondaryWeapon", [](CVorennaMission& m) { m.AddSecondaryWeapon(3, "Rocket"); return 0.0f; }, 0.0f},
    {"EnableInCloudEffect", [](CVorennaMission& m) { m.EnableInCloudEffect(true, 2); return 0.0f; }, 0.0f},
    {"SetShadowBias", [](CVorennaMission& m) { m.SetShadowBias(4, 0.1f); return 0.0f; }, 0.0f},
    {"SetShadowCascadeRange", [](CVorennaMission& m) { m.SetShadowCascadeRange(-1, 50.0f); return 0.0f; }, 0.0f},
    {"SetObjectiveState", [](CVorennaMission& m) { m.SetObjectiveState("Nobody", "P", "A"); return 0.0f; }, 0.0f},
    {"SetObjectiveType", [](CVorennaMission& m) { m.SetObjectiveState("Nobody", "X", "A"); return 0.0f; }, 0.0f},
    {"DeleteObjectives", [](CVorennaMission& m) { m.DeleteObjectives("Q"); return 0.0f; }, 0.0f},
    {"RegisterCheckpoint", [](CVorennaMission& m) { m.RegisterCheckpoint(nullptr); return 0.0f; }, 0.0f},
    {"IsAnyMarkerVisible", [](CVorennaMission& m) { return m.GAME_IsAnyMarkerVisible("Nobody") ? 1.0f : 0.0f; }, 0.0f},
    {"OffscreenMarkers", [](CVorennaMission& m) { m.SetOrdinaryMarkersVisibleWhenOffscreen(true, "Nobody"); return 0.0f; }, 0.0f},
    {"TankShoot", [](CVorennaMission& m) { m.TankShoot("Nobody", 5, 1, 0, 0); return float(m.GetRandomActionManager()->GetEntryCount()); }, 0.0f},
    {"AttachObject", [](CVorennaMission& m) { m.AttachObject("Nobody", "Noone"); return 0.0f; }, 0.0f},
    {"AttachWithoutRotation", [](CVorennaMission& m) { m.AttachObjectWithoutRotation("Nobody", "Noone"); return 0.0f; }, 0.0f},
    {"DetachObject", [](CVorennaMission& m) { m.DetachObject("Nobody"); return 0.0f; }, 0.0f},
    {"SetParticlePause", [](CVorennaMission& m) { m.SetParticlePause("Nobody", true); return 0.0f; }, 0.0f},
    {"EnableVehicleSimulation", [](CVorennaMission& m) { m.EnableVehicleSimulation("Nobody", true); return 0.0f; }, 0.0f},
    {"SetGroupExplosionLimit", [](CVorennaMission& m) { m.SetGroupExplosionLimit("Nobody", 3.0f); return float(m.GetGroupParticleLimiter()->GetGroupLimitCount()); }, 0.0f},
    {"ShipKamikaze", [](CVorennaMission& m) { m.ShipKamikaze("Nobody", "Noone", 20.0f); return 0.0f; }, 0.0f},
    {"CheckTurretBullets", [](CVorennaMission& m) { m.SetCheckTurretBulletsWithStaticMeshes("Nobody", true); return 0.0f; }, 0.0f},
    {"ArmObject", [](CVorennaMission& m) { m.ArmObject("Nobody"); return 0.0f; }, 0.0f},
    {"DisarmObject", [](CVorennaMission& m) { m.DisarmObject("Nobody"); return 0.0f; }, 0.0f},
    {"SetSwayParameters", [](CVorennaMission& m) { m.SetSwayParameters("Nobody", 1, 2, 3, 4); return 0.0f; }, 0.0f},
};

// Operations that do nothing, or whose missing target is said nowhere, leave the run log and the
// mission alone.
struct SQuietCase
{
    // Shown as the test's name, under the same rules as in the missing-name table.
    const char* m_szName;
    std::function<void(CVorennaMission&)> m_Call;
};

class CQuietOperationTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SQuietCase>
{
};

// The counterpart of the missing-name test: the operations in this table must stay silent. Moving
// an operation from one table to the other therefore changes what scripts are told about it.
TEST_P(CQuietOperationTest, NothingIsSaidAndTheMissionPlaysOn)
{
    GetParam().m_Call(m_Mission);
    // Calling front() is fine here although the vector is normally empty, because googletest
    // evaluates the streamed message only when the check fails, and then there is at least one
    // line.
    EXPECT_TRUE(m_vBadInput.empty()) << m_vBadInput.front();
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
}

// Some rows give a name that matches nothing and others lack what the operation works on, such as
// a tutorial menu or a view. Neither may produce a line here, even for operations that take a
// name.
const SQuietCase kQuietCases[] = {
    {"StartBenchmark", [](CVorennaMission& m) { m.StartBenchmark(); }},
    {"StopBenchmark", [](CVorennaMission& m) { m.StopBenchmark(); }},
    {"EnableHardwareReset", [](CVorennaMission& m) { m.EnableHardwareReset(1.0f); }},
    {"TankFakeShotFire", [](CVorennaMission& m) { m.TankFakeShotFire("Nobody"); }},
    {"Reserved", [](CVorennaMission& m) { m.Reserved(1, 2, 3, 4); }},
    {"EnforceKillCam", [](CVorennaMission& m) { m.EnforceKillCam("Nobody", true); }},
    {"SetTurretMarkerVisible", [](CVorennaMission& m) { m.SetTurretMarkerVisible("Nobody", true); }},
    {"MarkTurretAsObjective", [](CVorennaMission& m) { m.MarkTurretAsObjective("Nobody", true); }},
    {"ShowTutorialWithoutTutorialMenu", [](CVorennaMission& m) { m.ShowTutorial(3); }},
    {"SetNearClipWithoutView", [](CVorennaMission& m) { m.SetNearClip(2.0f); }},
    {"SetEnableMBWithoutView", [](CVorennaMission& m) { m.SetEnableMB(true, 1.0f, false); }},
    {"OffscreenMarkersOfNoName", [](CVorennaMission& m) {
         // A null or empty name is not a missing target for this operation. With null it applies
         // to the ordinary markers as a whole, as the test of offscreen markers further down
         // shows.
         m.SetOrdinaryMarkersVisibleWhenOffscreen(true, nullptr);
         m.SetOrdinaryMarkersVisibleWhenOffscreen(true, "");
     }},
};

// The last argument names each test after its row, so a failure shows the operation and not just
// an index.
INSTANTIATE_TEST_SUITE_P(EachOperation, CQuietOperationTest, ::testing::ValuesIn(kQuietCases),
                         [](const ::testing::TestParamInfo<SQuietCase>& info) { return info.param.m_szName; });

// Both suites can use the prefix "EachOperation", since googletest puts the suite's own name after
// it.
INSTANTIATE_TEST_SUITE_P(EachOperation, CMissingNameTest, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<SMissingCase>& info) { return info.param.m_szName; });

// Uses a new name on each pass, because a repeated name would be reported once anyway and the cap
// would not be reached.
TEST_F(CGameLuaListenerTest, TheRunLogSaysAtMostTheCappedNumberOfNames)
{
    // Goes 50 names past the cap, so without the limit there would be MAX_REPORTED_NAMES + 50
    // lines.
    for (size_t i = 0; i < L::MAX_REPORTED_NAMES + 50; ++i)
        m_Mission.IsObjectDestroyed(("Ghost_" + std::to_string(i)).c_str());
    EXPECT_EQ(m_vBadInput.size(), L::MAX_REPORTED_NAMES);
    // The list of remembered names stops at the cap together with the output, so a script that
    // keeps inventing names cannot make it grow further.
    EXPECT_EQ(m_Mission.GetReportedNameCount(), L::MAX_REPORTED_NAMES);
}

TEST_F(CGameLuaListenerTest, AnUnknownPilotSkillLeavesThePlanesSkill)
{
    // "Ace" is the plane's name here and not a skill: SetPilotSkill takes the plane first and the
    // skill second.
    CBasePlane& plane = AddPlane("Ace", 1);
    plane.SetPilotSkill(2);
    m_Mission.SetPilotSkill("Ace", "NoSuchSkill");
    // The plane is found but the skill is not, so the old value 2 stays and the report is about
    // the skill's name.
    EXPECT_EQ(plane.GetPilotSkill(), 2);
    EXPECT_EQ(m_vBadInput.size(), 1u);
    m_Mission.SetConflictSide("Ace", "Allied");
    EXPECT_EQ(plane.GetDesc().m_eConflictSide, ECS_ALLIED);
}

// This mission has no rain or cloud data behind it, so the calls must come back without touching
// anything.
TEST_F(CGameLuaListenerTest, RainAndCloudsWithoutAWorldsWeatherDoNothing)
{
    AddObject("Truck");
    m_Mission.RainEnable(true);
    m_Mission.RainIntensity(0.7f);
    m_Mission.SetPrecipitationEnabed(true);
    // Layer 0 and layer -3 both answer false for an object that exists, so the answer alone does
    // not tell a script whether the layer was valid.
    EXPECT_FALSE(m_Mission.IsObjectInCloud("Truck", 0));
    EXPECT_FALSE(m_Mission.IsObjectInCloud("Truck", -3));
    m_Mission.SetShadowBias(1, 0.2f); // a cascade in range: no shadow component, nothing to set
    // Needed as an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_vBadInput.empty());
    // The last line is still the one about layer -3, which also proves that the SetShadowBias call
    // after it reported nothing.
    EXPECT_NE(m_vBadInput.back().find("cloud layer named \"-3\""), std::string::npos) << m_vBadInput.back();
}

// The operation compares the low byte of its number with the flag it holds and switches only when
// the two differ. The steps below walk through the equal and the different cases.
TEST_F(CGameLuaListenerTest, CinematicModeIsSwitchedOnlyWhenTheFlagChanges)
{
    // The flag starts at 0, so this call is no change and the mission keeps playing.
    m_Mission.SwitchCinematicMode(0);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
    m_Mission.SwitchCinematicMode(1);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_CINEMATIC);
    m_Mission.SwitchCinematicMode(0x101); // only the low byte counts: 1, unchanged
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_CINEMATIC);
    // 2 differs from the 1 held now, so a switch happens, and it leads back to play. A value other
    // than zero is therefore not enough to be in cinematic mode.
    m_Mission.SwitchCinematicMode(2);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
}

// The things a script attaches: the child is looked up as a path, way point, spawn point, box
// and particle emitter in this order, and only the first found moves with the parent.
TEST_F(CGameLuaListenerTest, AttachPicksTheChildInOrderPathWayPointSpawnPointBoxEmitter)
{
    CPartsObject& truck = AddObject("Truck");
    truck.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    // Each name is shared by a kind and the kinds after it; the first kind takes the order.
    CPath3D& path = Keep<CPath3D>();
    // The names overlap in a chain: "A" is a path and a way point, "B" a way point and a spawn
    // point, "C" a spawn point and a box, "D" a box and an emitter. Each name thus tests one
    // neighbouring pair of the lookup order.
    path.SetName("A");
    CWayPoint& pointA = Keep<CWayPoint>();
    CWayPoint& pointB = Keep<CWayPoint>();
    pointA.GetDesc().MakeName() = "A";
    pointB.GetDesc().MakeName() = "B";
    CSpawnPoint& spawnB = Keep<CSpawnPoint>();
    CSpawnPoint& spawnC = Keep<CSpawnPoint>();
    spawnB.GetDesc().MakeName() = "B";
    spawnC.GetDesc().MakeName() = "C";
    CVNAABox& boxC = NewBox("C");
    CVNAABox& boxD = NewBox("D");
    CParticleEmitterCached& emitterD = Keep<CParticleEmitterCached>("EPT_FIREWORKS");
    ASSERT_TRUE(m_Mission.AddPath(&path));
    for (CWayPoint* p : {&pointA, &pointB})
        ASSERT_TRUE(m_Mission.AddWayPoint(p));
    for (CSpawnPoint* p : {&spawnB, &spawnC})
        ASSERT_TRUE(m_Mission.AddSpawnPoint(p));
    for (CVNAABox* p : {&boxC, &boxD})
        ASSERT_TRUE(m_Mission.AddAABox(p));
    ASSERT_TRUE(m_Mission.AddParticleEmitter(&emitterD, "D"));

    // Four calls settle the whole order: for each name the earlier kind must get the truck and the
    // later kind must stay free.
    for (const char* szName : {"A", "B", "C", "D"})
        m_Mission.AttachObject(szName, "Truck");
    EXPECT_EQ(path.GetParent(), &truck);
    EXPECT_EQ(pointA.GetParent(), nullptr);
    EXPECT_EQ(pointB.GetParent(), &truck);
    EXPECT_EQ(spawnB.GetParent(), nullptr);
    EXPECT_EQ(spawnC.GetParent(), &truck);
    // Boxes keep their link apart from the parent link of the other kinds, so they are read
    // through GetAttachedEntity.
    EXPECT_EQ(boxC.GetAttachedEntity(), nullptr);
    EXPECT_EQ(boxD.GetAttachedEntity(), &truck);
    EXPECT_EQ(emitterD.GetParent(), nullptr);
    // Several things that share one name are no error, so nothing is reported.
    EXPECT_TRUE(m_vBadInput.empty());
    // Detached where they stand.
    for (const char* szName : {"A", "B", "C", "D"})
        m_Mission.DetachObject(szName);
    // Detaching has to find the same thing that was attached under the shared name. If its lookup
    // order differed, one of these links would remain.
    EXPECT_EQ(path.GetParent(), nullptr);
    EXPECT_EQ(pointB.GetParent(), nullptr);
    EXPECT_EQ(spawnC.GetParent(), nullptr);
    EXPECT_EQ(boxD.GetAttachedEntity(), nullptr);
}

// Here the names are unique, so each kind is reached without an earlier one standing in its way.
// The emitter matters most, since the test above only shows it being passed over.
TEST_F(CGameLuaListenerTest, AttachReachesSpawnPointsBoxesAndEmittersAndAnUnknownParentDetaches)
{
    CPartsObject& truck = AddObject("Truck");
    truck.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CSpawnPoint& spawn = Keep<CSpawnPoint>();
    spawn.GetDesc().MakeName() = "Spawn";
    CVNAABox& box = NewBox("Box");
    CParticleEmitterCached& emitter = Keep<CParticleEmitterCached>("EPT_FIREWORKS");
    ASSERT_TRUE(m_Mission.AddSpawnPoint(&spawn));
    ASSERT_TRUE(m_Mission.AddAABox(&box));
    ASSERT_TRUE(m_Mission.AddParticleEmitter(&emitter, "Smoke"));
    m_Mission.AttachObject("Spawn", "Truck");
    m_Mission.AttachObject("Box", "Truck");
    m_Mission.AttachObject("Smoke", "Truck");
    EXPECT_EQ(spawn.GetParent(), &truck);
    EXPECT_EQ(box.GetAttachedEntity(), &truck);
    EXPECT_EQ(emitter.GetParent(), &truck);
    // An unknown parent is not ignored: the child is found, and it loses the parent it had.
    m_Mission.AttachObject("Smoke", "Nobody");
    EXPECT_EQ(emitter.GetParent(), nullptr) << "no parent detaches";
    m_Mission.DetachObject("Box");
    EXPECT_EQ(box.GetAttachedEntity(), nullptr);
    // The box was detached just before, so the link found next must come from this call. Boxes
    // accept both ways of attaching.
    m_Mission.AttachObjectWithoutRotation("Box", "Truck");
    EXPECT_EQ(box.GetAttachedEntity(), &truck);
    m_Mission.AttachObjectWithoutRotation("Smoke", "Truck");
    EXPECT_EQ(emitter.GetParent(), nullptr) << "emitters are not followed";
    // One line for the whole sequence, so the unknown parent and the emitter that cannot be
    // followed are not both reported.
    EXPECT_EQ(m_vBadInput.size(), 1u);
    // The box and the spawn point still hang on the truck here, so they are released before the
    // teardown starts to take things apart.
    m_Mission.DetachObject("Box");
    m_Mission.DetachObject("Spawn");
}

// Without rotation a path or point follows the parent by translation; detaching keeps what it
// has moved so far.
TEST_F(CGameLuaListenerTest, FollowingWithoutRotationEndsWithTheDistanceMovedKept)
{
    // The truck stands at x = 0 until it is moved below, so the distance it moves is simply its
    // new x of 5.
    CPartsObject& truck = AddObject("Truck");
    CWayPoint& point = Keep<CWayPoint>(OrvexVector3f(1.0f, 2.0f, 3.0f));
    point.GetDesc().MakeName() = "Point";
    CPath3D& path = Keep<CPath3D>();
    path.SetName("Route");
    ASSERT_TRUE(m_Mission.AddWayPoint(&point));
    ASSERT_TRUE(m_Mission.AddPath(&path));
    m_Mission.AttachObjectWithoutRotation("Point", "Truck");
    m_Mission.AttachObjectWithoutRotation("Route", "Truck");
    // Following is kept in a link of its own and the parent stays null, because a parent would
    // pass on its rotation too.
    EXPECT_EQ(point.GetFollowed(), &truck);
    EXPECT_EQ(point.GetParent(), nullptr);
    // No mission frame runs between this move and the detaching, so the distance moved must not
    // depend on a per-frame update.
    truck.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    m_Mission.DetachObject("Point");
    m_Mission.DetachObject("Route");
    EXPECT_EQ(point.GetFollowed(), nullptr);
    // The point's own x of 1 plus the 5 that the truck moved gives 6. The path started at 0 and so
    // ends at 5. Without keeping the distance, both would jump back to where they began.
    EXPECT_NEAR(point.GetPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(path.GetGlobalPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(m_vBadInput.empty());
}

// A point told to follow itself, at once or round another point, would never find where it is:
// the order is refused and said.
TEST_F(CGameLuaListenerTest, APointNeverFollowsItself)
{
    // The two points stand at different places, so a wrong link would also show in the position
    // read below.
    CWayPoint& a = Keep<CWayPoint>(OrvexVector3f(1.0f, 0.0f, 0.0f));
    a.GetDesc().MakeName() = "A";
    CWayPoint& b = Keep<CWayPoint>(OrvexVector3f(2.0f, 0.0f, 0.0f));
    b.GetDesc().MakeName() = "B";
    ASSERT_TRUE(m_Mission.AddWayPoint(&a));
    ASSERT_TRUE(m_Mission.AddWayPoint(&b));
    m_Mission.AttachObjectWithoutRotation("A", "A");
    EXPECT_EQ(a.GetFollowed(), nullptr);
    // A following B is fine by itself. The next call would close the ring, A to B to A, so it is
    // the one refused, and the first link stays.
    m_Mission.AttachObjectWithoutRotation("A", "B");
    m_Mission.AttachObjectWithoutRotation("B", "A");
    EXPECT_EQ(a.GetFollowed(), &b);
    EXPECT_EQ(b.GetFollowed(), nullptr);
    // Asks for the position while A really follows B: it has to be found in a finite number of
    // steps, and since B has not moved it is still 1.
    EXPECT_NEAR(a.GetPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(m_vBadInput.size(), 1u) << "both refusals name A: one line";
    m_Mission.DetachObject("A");
}

TEST_F(CGameLuaListenerTest, AnyMarkerVisibleAsksTheObjectFirstElseAnyObjectOfTheGroup)
{
    CPartsObject& shown = AddObject("Shown");
    CPartsObject& hidden = AddObject("Hidden");
    // The flags are set by hand on both objects, so the answers do not depend on the flags an
    // object is created with.
    hidden.GetDesc().m_uFlags = 0;
    shown.GetDesc().m_uFlags = SInteractiveObjectDesc::FLAG_TARGETABLE;
    // "Mixed" puts the hidden object first, so the search has to go on past a member without a
    // marker.
    AddGroup("Mixed", {&hidden, &shown});
    AddGroup("Dark", {&hidden});
    AddGroup("Hidden", {&shown}); // the object of the name is asked, not the group
    EXPECT_TRUE(m_Mission.GAME_IsAnyMarkerVisible("Shown"));
    EXPECT_TRUE(m_Mission.GAME_IsAnyMarkerVisible("Mixed"));
    EXPECT_FALSE(m_Mission.GAME_IsAnyMarkerVisible("Dark"));
    // The group "Hidden" contains a visible object, so asking the group would give true. False
    // shows that the object of that name settled it.
    EXPECT_FALSE(m_Mission.GAME_IsAnyMarkerVisible("Hidden"));
    EXPECT_TRUE(m_vBadInput.empty());
}

// Markers are set on live, enabled objects only, object first, and each present player's HUD
// markers list the object.
TEST_F(CGameLuaListenerTest, MarkersGoToThePlayersHudAndSkipDeadAndDisabledObjects)
{
    CPartsObject& live = AddObject("Live");
    CPartsObject& dead = AddObject("Dead");
    CPartsObject& off = AddObject("Off");
    // "Dead" is destroyed and "Off" is merely disabled, so both reasons for leaving an object out
    // are tested separately.
    dead.SetHitPoints(0.0f);
    off.SetEnabled(false);
    for (CPartsObject* p : {&live, &dead, &off})
        p->GetDesc().m_uFlags = 0;
    AddGroup("All", {&live, &dead, &off});
    CPartsObject& named = AddObject("All"); // object first
    named.GetDesc().m_uFlags = 0;
    // "All" names both a group and an object. Only the object is marked, which is why "Live", a
    // member of the group, still has no flags two lines further down.
    m_Mission.SetMarkerVisible("All", true);
    EXPECT_EQ(named.GetDesc().m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_EQ(live.GetDesc().m_uFlags, 0u);
    m_Mission.MarkAsObjective("Live", true);
    m_Mission.MarkAsObjective("Dead", true);
    m_Mission.SetMarkerVisible("Dead", true);
    m_Mission.SetMarkerVisible("Off", true);
    // MarkAsObjective with true sets the targetable bit as well as the objective bit: "Live" goes
    // from 0 straight to 0x3 without a SetMarkerVisible call of its own.
    EXPECT_EQ(live.GetDesc().m_uFlags, 0x3u);
    EXPECT_EQ(dead.GetDesc().m_uFlags, 0u);
    EXPECT_EQ(off.GetDesc().m_uFlags, 0u);
    CPlayer* pPlayer = m_Mission.GetScenePlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CMarkers* pMarkers = pPlayer->GetMarkers();
    // FindObject answers an index, so 0 is already a hit and a negative number means that the
    // object is not listed.
    EXPECT_GE(pMarkers->FindObject(&named), 0);
    EXPECT_GE(pMarkers->FindObject(&live), 0);
    EXPECT_LT(pMarkers->FindObject(&dead), 0);
    EXPECT_LT(pMarkers->FindObject(&off), 0);
    // Marking also switches on the object's effect flag for this index, and taking the marker away
    // at the end of the test must clear it again.
    EXPECT_EQ(live.GetEffectFlag(0), 1);
    pPlayer->UpdateHud(0.1f); // the markers are the HUD's
    // The kind follows from side and flags: both are enemies, and the objective bit makes the
    // difference between the two kinds.
    EXPECT_EQ(pMarkers->GetMarkerKind(&live), CMarkers::MK_ENEMY_OBJECTIVE);
    EXPECT_EQ(pMarkers->GetMarkerKind(&named), CMarkers::MK_ENEMY);
    m_Mission.SetMarkerVisible("All", false);
    EXPECT_EQ(named.GetDesc().m_uFlags, 0u);
    EXPECT_EQ(named.GetEffectFlag(0), 0);
}

TEST_F(CGameLuaListenerTest, OffscreenMarkersOfAllOrdinaryMarkersOrOfTheNamedObjects)
{
    CMarkers::SMarkersConfig& config = CMarkers::SMarkersConfig::GetInstance();
    // The marker configuration is a singleton shared by the whole process, so the old value is
    // saved here and put back at the end of the test.
    const bool bDefault = config.m_aKinds[CMarkers::MK_ENEMY].m_bOffscreenVisible;
    CPartsObject& enemy = AddObject("Enemy");
    CPartsObject& other = AddObject("Other");
    m_Mission.SetMarkerVisible("Enemy", true);
    m_Mission.SetMarkerVisible("Other", true);
    CMarkers* pMarkers = m_Mission.GetScenePlayer(0)->GetMarkers();
    m_Mission.GetScenePlayer(0)->UpdateHud(0.1f);
    // Stops the test before the shared configuration is changed, so an early exit at this point
    // leaves nothing to restore.
    ASSERT_EQ(pMarkers->GetMarkerKind(&enemy), CMarkers::MK_ENEMY);
    // A null name changes the markers that exist and also the default of their kind, which is what
    // later markers start with.
    m_Mission.SetOrdinaryMarkersVisibleWhenOffscreen(true, nullptr);
    EXPECT_TRUE(pMarkers->IsOffscreenVisible(&enemy));
    EXPECT_TRUE(config.m_aKinds[CMarkers::MK_ENEMY].m_bOffscreenVisible) << "for later markers too";
    // A name limits the change to that object: "Other" turns false while "Enemy" keeps the true
    // from the call before.
    m_Mission.SetOrdinaryMarkersVisibleWhenOffscreen(false, "Other");
    EXPECT_FALSE(pMarkers->IsOffscreenVisible(&other));
    EXPECT_TRUE(pMarkers->IsOffscreenVisible(&enemy));
    // Without this, tests that run later in the same process would see the changed default.
    config.m_aKinds[CMarkers::MK_ENEMY].m_bOffscreenVisible = bDefault;
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerTest, ArmingKillCamAndTurretBulletChecksTakeTheObjectFirstElseTheGroup)
{
    CPartsObject& member = AddObject("Member");
    CPartsObject& object = AddObject("Target");
    // "Target" is both an object and a group and so shows that the object wins. "Column" is only a
    // group and shows the fallback to its members.
    AddGroup("Target", {&member});
    AddGroup("Column", {&member});
    // Both start disarmed, so an armed object must be the result of the call just before the
    // check.
    object.SetArmed(false);
    member.SetArmed(false);
    m_Mission.ArmObject("Target");
    EXPECT_TRUE(object.IsArmed());
    EXPECT_FALSE(member.IsArmed());
    m_Mission.ArmObject("Column");
    EXPECT_TRUE(member.IsArmed());
    m_Mission.DisarmObject("Target");
    EXPECT_FALSE(object.IsArmed());
    m_Mission.SetCheckTurretBulletsWithStaticMeshes("Column", true);
    EXPECT_TRUE(member.GetCheckTurretBulletsWithStaticMeshes());
    EXPECT_FALSE(object.GetCheckTurretBulletsWithStaticMeshes());
    EXPECT_TRUE(m_vBadInput.empty());
}

// TankShoot hands its values to the random-action manager: a timer for each ground vehicle of a
// group (never a ship) or the named one, only for a positive interval.
TEST_F(CGameLuaListenerTest, TankShootStartsATimerForEachGroundVehicleWithAPositiveInterval)
{
    CRandomActionManager* pActions = m_Mission.GetRandomActionManager();
    ASSERT_NE(pActions, nullptr);
    CPartsObject& tank1 = AddObject("Tank_1");
    CPartsObject& tank2 = AddObject("Tank_2");
    // Made by hand because AddObject makes ground vehicles and registers them as such. This ship
    // belongs to the group alone.
    m_vObjects.push_back(std::make_unique<CPartsObject>(EOT_SHIP));
    CPartsObject& ship = *m_vObjects.back();
    // The ship stands between the tanks, so the walk has to skip it and go on, not stop there.
    AddGroup("Armour", {&tank1, &ship, &tank2});
    m_Mission.TankShoot("Armour", 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pActions->GetEntryCount(), 0) << "interval 0 adds nothing";
    m_Mission.TankShoot("Armour", 5.0f, 5.0f, 7.0f, 8.0f);
    ASSERT_EQ(pActions->GetEntryCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const CRandomActionManager::STimedShot* pEntry = pActions->GetEntry(i);
        // The first countdown is drawn from interval minus spread to interval plus spread, here 5
        // - 5 to 5 + 5, so 0 to 10.
        EXPECT_GE(pEntry->m_fCountdown, 0.0f);
        EXPECT_LE(pEntry->m_fCountdown, 10.0f);
        // The last two arguments, 7 and 8, are stored unchanged in the timer as the value and its
        // spread.
        EXPECT_FLOAT_EQ(pEntry->m_fValue, 7.0f);
        EXPECT_FLOAT_EQ(pEntry->m_fValueSpread, 8.0f);
    }
    // Adds to the two timers already there and does not replace the tank's own, so the count goes
    // from 2 to 3.
    m_Mission.TankShoot("Tank_1", 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pActions->GetEntryCount(), 3) << "a tank named twice shoots on two timers";
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerTest, TankTimersFireAtZeroAndEndWithTheTank)
{
    CRandomActionManager* pActions = m_Mission.GetRandomActionManager();
    CPartsObject& tank = AddObject("Tank");
    // A spread of 0 makes the draw exact, so the countdown is 1 and the times below can be worked
    // out by hand.
    m_Mission.TankShoot("Tank", 1.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(pActions->GetEntryCount(), 1);
    pActions->Update(0.0f);
    EXPECT_FLOAT_EQ(pActions->GetEntry(0)->m_fCountdown, 1.0f) << "a paused mission does not count";
    // 1 - 0.6 leaves 0.4, so there is no shot yet. The next step of 0.6 goes below zero and fires.
    pActions->Update(0.6f);
    EXPECT_EQ(pActions->GetShotCount(), 0);
    pActions->Update(0.6f);
    EXPECT_EQ(pActions->GetShotCount(), 1);
    // The new countdown starts at the full 1 and not at 0.8, so the 0.2 by which the last step
    // went past zero is not carried over.
    EXPECT_NEAR(pActions->GetEntry(0)->m_fCountdown, 1.0f, 1e-5f) << "a new draw";
    tank.SetHitPoints(0.0f);
    // This step is long enough to fire again, but the tank is dead. The timer is removed and the
    // shot count stays at 1.
    pActions->Update(2.0f);
    EXPECT_EQ(pActions->GetEntryCount(), 0);
    EXPECT_EQ(pActions->GetShotCount(), 1);
}

// A tank freed during the mission (never destroyed or disabled first) leaves its group and its
// timers without being touched again; the other tank of the group keeps shooting.
TEST_F(CGameLuaListenerTest, AFreedTankLeavesItsGroupAndItsTimers)
{
    CRandomActionManager* pActions = m_Mission.GetRandomActionManager();
    // Objects of the group only: the mission itself never holds them.
    auto spFreed = std::make_unique<CPartsObject>(EOT_VEHICLE);
    auto spKept = std::make_unique<CPartsObject>(EOT_VEHICLE);
    spFreed->AddPart(50.0f, 0.0f, false, 1.0f);
    spKept->AddPart(50.0f, 0.0f, false, 1.0f);
    CInteractiveObjectsGroup& group = AddGroup("Convoy", {spFreed.get(), spKept.get()});
    m_Mission.TankShoot("Convoy", 1.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(pActions->GetEntryCount(), 2);

    spFreed.reset();
    // The group has let go of the freed tank at once, before any update, and both of its lists
    // must agree on that.
    ASSERT_EQ(group.GetMemberCount(), 1);
    EXPECT_EQ(group.GetMember(0), spKept.get());
    ASSERT_EQ(group.GetObjectCount(), 1);
    EXPECT_EQ(group.GetObject(0), spKept.get());

    // 1.5 is past the interval of 1, so both timers would be due. The one of the freed tank is
    // dropped without a shot and the kept one fires once.
    pActions->Update(1.5f);
    ASSERT_EQ(pActions->GetEntryCount(), 1);
    EXPECT_EQ(pActions->GetEntry(0)->m_Object.Get(), spKept.get());
    EXPECT_EQ(pActions->GetShotCount(), 1) << "only the kept tank fires";
    // A new timer for the group goes to the tank that is left.
    m_Mission.TankShoot("Convoy", 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pActions->GetEntryCount(), 2);
    // The kept tank is a local that is freed when the test ends, before TearDown, so its timers
    // are removed while it still exists.
    pActions->Clear();
}

// The show shots of one tank come at random intervals spread over interval - spread ..
// interval + spread (the draw is over the 15-bit generator: a wider one would reach far beyond).
TEST_F(CGameLuaListenerTest, TankShotsComeAtRandomIntervalsWithinTheirRange)
{
    CRandomActionManager* pActions = m_Mission.GetRandomActionManager();
    CPartsObject& tank = AddObject("Tank");
    // An interval of 5 with a spread of 2 gives draws between 3 and 7.
    m_Mission.TankShoot("Tank", 5.0f, 2.0f, 0.0f, 0.0f);
    ASSERT_EQ(pActions->GetTankCount(), 1);
    const float fStep = 0.05f;
    std::vector<float> vGaps;
    float fSinceShot = 0.0f;
    // 8000 steps of 0.05 make 400 seconds. Even if the gaps were all near the longest, 7, that
    // would be more than 50 shots, so the check for more than 40 gaps does not depend on luck.
    for (int i = 0; i < 8000; ++i)
    {
        const int32_t iShots = pActions->GetShotCount();
        pActions->Update(fStep);
        fSinceShot += fStep;
        if (pActions->GetShotCount() != iShots)
        {
            // The time before the first shot is not a gap between two shots, so that shot only
            // starts the measuring.
            if (iShots > 0)
                vGaps.push_back(fSinceShot);
            fSinceShot = 0.0f;
        }
    }
    ASSERT_GT(vGaps.size(), 40u);
    const auto range = std::minmax_element(vGaps.begin(), vGaps.end());
    // A shot is noticed only at the end of a step, so a measured gap may differ from the drawn one
    // by up to a step. Both limits allow for that.
    EXPECT_GE(*range.first, 3.0f - fStep);
    EXPECT_LE(*range.second, 7.0f + fStep);
    // 3.0 to 3.5 is an eighth of the range. With some eighty gaps spread evenly, about ten should
    // fall there, and as many at the other end.
    EXPECT_LT(*range.first, 3.5f) << "the draws reach the short end";
    EXPECT_GT(*range.second, 6.5f) << "and the long end";
    // A disabled tank's timer goes without a shot more.
    const int32_t iShots = pActions->GetShotCount();
    tank.SetEnabled(false);
    // 10 seconds is longer than the longest interval of 7, so a timer that still ran would have to
    // fire here.
    pActions->Update(10.0f);
    EXPECT_EQ(pActions->GetEntryCount(), 0);
    EXPECT_EQ(pActions->GetShotCount(), iShots);
}

// The number a script passes and the whole limit that should be stored for it.
struct SLimitCase
{
    float m_fValue;
    int32_t m_iLimit;
};

class CExplosionLimitTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SLimitCase>
{
};

// Also checks that the group gets a single entry, whatever the number was.
TEST_P(CExplosionLimitTest, TheLimitIsTheNumberTruncatedAndKeptWithinTheIntegers)
{
    CPartsObject& tank = AddObject("Tank");
    AddGroup("Armour", {&tank});
    m_Mission.SetGroupExplosionLimit("Armour", GetParam().m_fValue);
    const CGroupParticleLimiter::SGroupLimit* pLimit = m_Mission.GetGroupParticleLimiter()->GetGroupLimit("Armour");
    ASSERT_NE(pLimit, nullptr);
    EXPECT_EQ(pLimit->m_iLimit, GetParam().m_iLimit);
    EXPECT_EQ(m_Mission.GetGroupParticleLimiter()->GetGroupLimitCount(), 1);
}

// 2.9 becomes 2 and -1.5 becomes -1, so the fraction is cut towards zero, not rounded down. The
// last three rows are values that a plain cast must not see, since converting NaN or a float
// outside the range of int is undefined in C++. NaN has to give 0, and the huge values stop at the
// largest and smallest int.
INSTANTIATE_TEST_SUITE_P(Table, CExplosionLimitTest,
                         ::testing::Values(SLimitCase{2.9f, 2}, SLimitCase{-1.5f, -1}, SLimitCase{NAN, 0},
                                           SLimitCase{1e20f, INT_MAX}, SLimitCase{-1e20f, INT_MIN}));

TEST_F(CGameLuaListenerTest, ParticlePauseReachesTheNamedEmitter)
{
    CParticleEmitterCached& emitter = Keep<CParticleEmitterCached>("EPT_FIREWORKS");
    ASSERT_TRUE(m_Mission.AddParticleEmitter(&emitter, "Smoke"));
    // False comes first, so the true that follows must show a real change of the emitter.
    m_Mission.SetParticlePause("Smoke", false);
    EXPECT_FALSE(emitter.IsPaused());
    m_Mission.SetParticlePause("Smoke", true);
    EXPECT_TRUE(emitter.IsPaused());
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerTest, TutorialsGoToThePauseMenusTutorialMenuAndWaitsToThePauseManager)
{
    CGameMenuFlash* pMenu = m_Mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    // The tutorial is dropped and not saved up for later: once a menu exists, its queue holds 7
    // and 2, but no 4.
    m_Mission.ShowTutorial(4); // no tutorial menu: nothing
    pMenu->SetTutorialMenu(new CTutorialMenu);
    m_Mission.ShowTutorial(7);
    m_Mission.ShowTutorial(2);
    // The tutorials are queued in the order of the calls, and the second does not replace the
    // first.
    EXPECT_EQ(pMenu->GetTutorialMenu()->GetQueuedTutorials(), (std::vector<int32_t>{7, 2}));
    // The first two arguments may be null here, since the check is only about the waiting time
    // reaching the pause manager.
    m_Mission.WaitSeconds(nullptr, nullptr, 3.5f);
    EXPECT_FLOAT_EQ(m_Mission.GetScriptPauseManager()->GetRemaining(), 3.5f);
}

// A goal the script is still waiting for when the mission is decided.
struct SOpenGoal : IGoal
{
    // Does nothing, so the goal never completes by itself and can only go through the mission's
    // outcome.
    void Check(float) override {}
};

TEST_F(CGameLuaListenerTest, TheMissionsOutcomeDropsEveryGoalAtTheEndOfTheFrame)
{
    CGoalManager* pGoals = m_Mission.GetGoalManager();
    ASSERT_NE(pGoals, nullptr);
    // The first pass wins the mission and the second fails it. The second runs in the same
    // mission, so a goal added after a decision must be dropped by the next one too.
    for (int iOutcome = 0; iOutcome < 2; ++iOutcome)
    {
        pGoals->AddGoal(new SOpenGoal, "OnRadarLost");
        if (iOutcome == 0)
            m_Mission.MissionAccomplished(2.0f);
        else
            m_Mission.MissionFailed("STR_FAIL_Radar_Lost", 2.0f);
        EXPECT_EQ(pGoals->GetGoals().GetCount(), 1) << "kept until the frame's goals are done";
        // The goals go in the manager's update and not in the call that decides the mission. Code
        // that runs between the two still finds them in the list.
        pGoals->Update(0.1f);
        EXPECT_EQ(pGoals->GetGoals().GetCount(), 0) << iOutcome;
    }
}

// The "PlaneShadow" light's shadow map takes a script's cascade bias and range; a light without
// one (taken off at the lower qualities) keeps nothing and the mission plays on.
TEST_F(CGameLuaListenerTest, ShadowCascadesOfThePlaneShadowLightTakeBiasAndRange)
{
    const float afDown[3] = {0.0f, 0.0f, -1.0f};
    VisLightSource_cl* pLight = VisLightSource_cl::CreateLight(VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, afDown);
    // The shadow operations find the light by this key, so without it the calls below would have
    // no light to work on.
    pLight->SetKey("PlaneShadow");
    m_Mission.SetShadowBias(1, 0.25f);
    // Starts at -1, so the zeros expected further down must have been written by the query.
    float fBias = -1.0f, fRange = -1.0f;
    EXPECT_FALSE(CScriptRenderSettings::GetPlaneShadowCascade(1, fBias, fRange));
    pLight->SetShadowComponent(true);
    // Repeated because the first call came when the light had no shadow component to store the
    // value in.
    m_Mission.SetShadowBias(1, 0.25f);
    m_Mission.SetShadowCascadeRange(3, 1200.0f);
    m_Mission.SetShadowCascadeRange(4, 99.0f);
    ASSERT_TRUE(CScriptRenderSettings::GetPlaneShadowCascade(1, fBias, fRange));
    EXPECT_FLOAT_EQ(fBias, 0.25f);
    // Only the bias of cascade 1 was set, so its range is still 0. Cascade 3 below is the reverse
    // case, which shows that the two operations leave each other's value alone.
    EXPECT_FLOAT_EQ(fRange, 0.0f);
    ASSERT_TRUE(CScriptRenderSettings::GetPlaneShadowCascade(3, fBias, fRange));
    EXPECT_FLOAT_EQ(fBias, 0.0f);
    EXPECT_FLOAT_EQ(fRange, 1200.0f);
    EXPECT_EQ(m_vBadInput.size(), 1u) << "cascade 4 is none";
    // Lights are held globally, so this one would otherwise be found by later tests that look for
    // the same key.
    VisLightSource_cl::RemoveAllLights();
}

TEST_F(CGameLuaListenerTest, NearClipAndMotionBlurReachTheRendererNodes)
{
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View", 0.0f);
    VSmartPtr<VForwardRenderingSystem> spFirst = new VForwardRenderingSystem(spContext);
    VSmartPtr<VisRenderContext_cl> spContext2 = new VisRenderContext_cl("View2", 0.0f);
    VSmartPtr<VForwardRenderingSystem> spThird = new VForwardRenderingSystem(spContext2);
    // The far distance is set to a known 6000, so the test can see that SetNearClip changes the
    // near distance alone.
    spFirst->GetReferenceContext()->SetClipPlanes(1.0f, 6000.0f);
    CPostProcessMotionBlur* pFirstBlur = new CPostProcessMotionBlur;
    CPostProcessMotionBlur* pSecondBlur = new CPostProcessMotionBlur;
    CPostProcessMotionBlur* pThirdBlur = new CPostProcessMotionBlur;
    // Another kind of post-processor comes first in the list, so the blur has to be found by its
    // type and not by its place.
    spFirst->AddPostProcessor(new CPostProcessScattering);
    spFirst->AddPostProcessor(pFirstBlur);
    spFirst->AddPostProcessor(pSecondBlur);
    spThird->AddPostProcessor(pThirdBlur);
    Vision::Renderer.SetRendererNode(0, spFirst);
    // Slot 2 is used and slot 1 is not set here, so the walk over the renderer's nodes must not
    // stop at the first gap.
    Vision::Renderer.SetRendererNode(2, spThird);
    m_Mission.SetNearClip(0.5f);
    float fNear = 0.0f, fFar = 0.0f;
    spFirst->GetReferenceContext()->GetClipPlanes(fNear, fFar);
    EXPECT_FLOAT_EQ(fNear, 0.5f);
    EXPECT_FLOAT_EQ(fFar, 6000.0f);
    // The arguments are the on or off state, the fade time in seconds and the object mask. The
    // state changes at once, while the blend still stands at 1 and has its fade ahead of it.
    m_Mission.SetEnableMB(false, 1.0f, true);
    EXPECT_FALSE(pFirstBlur->IsTargetActive());
    EXPECT_EQ(pFirstBlur->GetBlend(), 1.0f) << "fading out over a second";
    EXPECT_TRUE(pFirstBlur->IsObjectMaskOn());
    EXPECT_TRUE(pSecondBlur->IsTargetActive()) << "the first blur of a node only";
    EXPECT_FALSE(pThirdBlur->IsTargetActive()) << "every node";
    // A fade time of 0 takes the blend to its end value with the call itself, without waiting for
    // a frame.
    m_Mission.SetEnableMB(true, 0.0f, false);
    EXPECT_TRUE(pFirstBlur->IsTargetActive());
    EXPECT_EQ(pFirstBlur->GetBlend(), 1.0f) << "at once";
    EXPECT_FALSE(pFirstBlur->IsObjectMaskOn());
    // The renderer is global. The nodes are taken out so that later tests, such as the quiet cases
    // that expect no view, do not meet them.
    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::Renderer.SetRendererNode(2, nullptr);
}

// Turret markers: true marks the live turrets only, false clears the bit on all; the objective
// variant with false clears the objective bit only. Objects without turrets change nothing.
TEST_F(CGameLuaListenerTest, TurretMarkersGoToLiveTurretsAndFalseClearsEveryTurret)
{
    CBasePlane& bomber = AddPlane("Bomber", 1);
    // Whether the plane already has a turret set is left open: one is made only if it is missing,
    // and the turrets are then added to whichever set is there.
    if (!bomber.GetTurrets())
        bomber.CBasePlane::CTurretsExtension::SetModel(new CPlaneTurretsSetup(&bomber));
    CTurretsSetup* pTurrets = bomber.GetTurrets();
    CBaseTurret* pLive = new CPlaneTurret(0, &bomber, pTurrets);
    CBaseTurret* pDead = new CPlaneTurret(0, &bomber, pTurrets);
    pTurrets->GetTurrets().PushBack(pLive); // the set deletes them
    pTurrets->GetTurrets().PushBack(pDead);
    pLive->GetDesc().m_uFlags = 0;
    // Only the flag is set and the turret stays in the set, so the operations below still come
    // across it and have to skip it themselves.
    pDead->SetDestroyed(true);
    pDead->GetDesc().m_uFlags = 0;
    m_Mission.SetTurretMarkerVisible("Bomber", true);
    EXPECT_EQ(pLive->GetDesc().m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
    EXPECT_EQ(pDead->GetDesc().m_uFlags, 0u);
    m_Mission.MarkTurretAsObjective("Bomber", true);
    // The live turret had the targetable bit from the call before and now has the objective bit
    // too, 0x3. The dead one still has none.
    EXPECT_EQ(pLive->GetDesc().m_uFlags, 0x3u);
    EXPECT_EQ(pDead->GetDesc().m_uFlags, 0u);
    // Set by hand, because the calls with true pass over a dead turret. Without this, the test
    // could not show that false clears it too.
    pDead->GetDesc().m_uFlags = 0x3u;
    m_Mission.MarkTurretAsObjective("Bomber", false);
    // From 0x3 the objective variant takes away 0x2 and leaves 0x1, for the live and the dead
    // turret alike. The marker call that follows then takes both to 0.
    EXPECT_EQ(pLive->GetDesc().m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE) << "the marker stays";
    EXPECT_EQ(pDead->GetDesc().m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
    m_Mission.SetTurretMarkerVisible("Bomber", false);
    EXPECT_EQ(pLive->GetDesc().m_uFlags, 0u);
    EXPECT_EQ(pDead->GetDesc().m_uFlags, 0u);
    // A vehicle of the tests' own kind has no turret set: nothing happens.
    AddObject("Truck");
    m_Mission.SetTurretMarkerVisible("Truck", true);
    EXPECT_TRUE(m_vBadInput.empty());
}
} // namespace
