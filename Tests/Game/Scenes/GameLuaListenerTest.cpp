// What mission scripts ask of the mission: the lookups (group first or object first), hit
// points by object, group and part, the script kills, the teleports, the plane skins, the
// difficulty choice, and what every operation answers for a name, player index or cascade
// that matches nothing (its neutral value, one bad-input line per operation and name).
#include "Game/GlobalData/GlobalData.h"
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

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GameObjectsTest::CPartsObject;
using L = CVorennaSceneBaseGameLuaListener;

class CGameLuaListenerTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        m_Mission.Init();
        // What the mission's own start said is not the listener's.
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) { m_vBadInput.push_back(szMessage); });
        m_pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
        m_pStatistics->m_Current.Reset();
        CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetDifficulty(1);
    }
    void TearDown() override
    {
        m_Mission.DeInit();
        OrvexSetBadInputSink(m_PreviousSink);
        MissionTest::CMissionFixture::TearDown();
    }
    // A ground vehicle with two parts of 50 (half the object each), named and registered.
    CPartsObject& AddObject(const char* szName, int32_t eSide = ECS_ENEMY)
    {
        m_vObjects.push_back(std::make_unique<CPartsObject>(EOT_VEHICLE));
        CPartsObject& object = *m_vObjects.back();
        object.AddPart(50.0f, 0.0f, false, 0.5f);
        object.AddPart(50.0f, 0.0f, false, 0.5f);
        object.GetDesc().MakeName() = szName;
        object.GetDesc().m_eConflictSide = eSide;
        EXPECT_TRUE(m_Mission.AddGroundVehicle(reinterpret_cast<CBaseGroundVehicle*>(&object), &object));
        return object;
    }
    CInteractiveObjectsGroup& AddGroup(const char* szName, std::initializer_list<CInteractiveObject*> members)
    {
        m_vGroups.push_back(std::make_unique<CInteractiveObjectsGroup>(nullptr));
        CInteractiveObjectsGroup& group = *m_vGroups.back();
        group.SetName(szName);
        for (CInteractiveObject* pMember : members)
            group.AddObject(pMember, true);
        EXPECT_TRUE(m_Mission.AddGroup(&group));
        return group;
    }

    // A plane of the type, named, registered; it lives as long as the test's mission.
    CBasePlane& AddPlane(const char* szName, int32_t iType)
    {
        m_vPlanes.push_back(std::make_unique<CBasePlane>(iType));
        CBasePlane& plane = *m_vPlanes.back();
        plane.GetDesc().MakeName() = szName;
        EXPECT_TRUE(m_Mission.AddPlane(&plane, &plane));
        return plane;
    }

    std::vector<std::unique_ptr<CPartsObject>> m_vObjects;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::vector<std::unique_ptr<CInteractiveObjectsGroup>> m_vGroups;
    CVorennaMission m_Mission{"Nowhere.vscene", 1};
    CStatistics* m_pStatistics = nullptr;
    std::vector<std::string> m_vBadInput;
    OrvexBadInputSink m_PreviousSink;
};

// SetActive and MakeImmortal look a name up as a group first; ChangeObjectHitPoints and
// SetDamageMultiplier as an object first.
TEST_F(CGameLuaListenerTest, GroupFirstAndObjectFirstLookupsPickTheirOwnTarget)
{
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
    EXPECT_FLOAT_EQ(object.GetDesc().m_fMaxHitPoints, 200.0f) << "object first, normal difficulty";
    EXPECT_FLOAT_EQ(member.GetDesc().m_fMaxHitPoints, 100.0f);
    m_Mission.SetDamageMultiplier("Target", 1.0f, 4.0f, 9.0f);
    EXPECT_FLOAT_EQ(object.GetDamageMultiplier(), 4.0f);
    EXPECT_FLOAT_EQ(member.GetDamageMultiplier(), 1.0f);
    EXPECT_FALSE(m_Mission.IsObjectEnabled("Target")) << "the group's only object is disabled";
    EXPECT_TRUE(m_vBadInput.empty());
}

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
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetDifficulty(GetParam().m_iDifficulty);
    CPartsObject& object = AddObject("Tank");
    m_Mission.SetDamageMultiplier("Tank", 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(object.GetDamageMultiplier(), GetParam().m_fExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, CDifficultyTest,
                         ::testing::Values(SDifficultyCase{0, 1.0f}, SDifficultyCase{1, 2.0f}, SDifficultyCase{2, 3.0f},
                                           SDifficultyCase{-1, 3.0f}, SDifficultyCase{7, 3.0f}));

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
    CPartsObject& enemy = AddObject("Enemy", ECS_ENEMY);
    AddObject("Friend", ECS_ALLIED);
    AddObject("Cow", ECS_NEUTRAL);
    m_Mission.KillObject("Enemy");
    EXPECT_TRUE(enemy.IsDestroyed());
    EXPECT_TRUE(m_Mission.IsObjectDestroyed("Enemy"));
    m_Mission.KillObject("Enemy");
    m_Mission.KillObject("Friend");
    m_Mission.KillObject("Cow");
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam1DestroyedByScripts, 2);
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam0DestroyedByScripts, 1);
    // Hit points to 0 count the object that dies now, never one that was dead.
    CPartsObject& other = AddObject("Other", ECS_ENEMY);
    m_Mission.SetObjectHitPointsNormalized("Other", 0.0f, -1);
    m_Mission.SetObjectHitPointsNormalized("Other", 0.0f, -1);
    EXPECT_TRUE(other.IsDestroyed());
    EXPECT_EQ(m_pStatistics->m_Current.m_iTeam1DestroyedByScripts, 3);
    AddGroup("Column", {&other});
    EXPECT_EQ(m_Mission.GetNumOfObjectsInGroup("Column"), 0);
    EXPECT_EQ(m_Mission.GetNumOfActiveObjectsInGroup("Column"), 0);
}

struct STeleportCase
{
    float m_fRadius;
    float m_fDistance;
    float m_fExpected;
};

class CSphereTeleportTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<STeleportCase>
{
};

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
    EXPECT_NEAR(object.GetDirection().x, -1.0f, 1e-5f) << "facing the target";
    EXPECT_NEAR(m_Mission.GetDistanceBetweenObjects2D("Mover", "Target"), c.m_fExpected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CSphereTeleportTest,
                         ::testing::Values(STeleportCase{1000.0f, 400.0f, 1000.0f},
                                           STeleportCase{100.0f, 500.0f, 300.0f}));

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

INSTANTIATE_TEST_SUITE_P(Table, CPlaneSkinTest,
                         ::testing::Values(SSkinCase{46, 0}, SSkinCase{115, 1}, SSkinCase{1, -1}, SSkinCase{45, -1}));

TEST_F(CGameLuaListenerTest, APlaneSkinOfAnObjectThatIsNoPlaneIsMinusOneWithoutReport)
{
    AddObject("Truck");
    EXPECT_EQ(m_Mission.GetPlaneSkin("Truck"), -1);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerTest, SetActiveMarksTheWingmenWhateverTheName)
{
    CPartsObject& flying = AddObject("Wing_1");
    CPartsObject& grounded = AddObject("Wing_2");
    grounded.SetEnabled(false);
    flying.GetDesc().m_uFlags = 0;
    grounded.GetDesc().m_uFlags = 0;
    AddGroup("Wingmen", {&flying, &grounded});
    m_Mission.SetActive("Nobody", true);
    EXPECT_EQ(flying.GetDesc().m_uFlags, 0x3u);
    EXPECT_EQ(grounded.GetDesc().m_uFlags, 0x2u);
    m_Mission.MarkAsObjective("Wing_1", false);
    EXPECT_EQ(flying.GetDesc().m_uFlags, 0x1u) << "only the objective bit is cleared";
}

// Every operation with a name, player index or layer that matches nothing answers its neutral
// value and says so once in the run log, however often the script asks.
struct SMissingCase
{
    const char* m_szName;
    std::function<float(CVorennaMission&)> m_Call;
    float m_fNeutral;
};

class CMissingNameTest : public CGameLuaListenerTest, public ::testing::WithParamInterface<SMissingCase>
{
};

TEST_P(CMissingNameTest, AMissingTargetAnswersTheNeutralValueWithOneBadInputLine)
{
    const SMissingCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    ASSERT_EQ(m_vBadInput.size(), 1u);
    EXPECT_NE(m_vBadInput[0].find("CVorennaSceneBaseGameLuaListener::"), std::string::npos) << m_vBadInput[0];
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
}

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
    {"GetPlaneType", [](CVorennaMission& m) { return float(m.GetPlaneType("Nobody")); }, 0.0f},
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
    {"JumpParatrooper", [](CVorennaMission& m) { m.JumpParatrooper("Nobody"); return 0.0f; }, 0.0f},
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
};

INSTANTIATE_TEST_SUITE_P(EachOperation, CMissingNameTest, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<SMissingCase>& info) { return info.param.m_szName; });

TEST_F(CGameLuaListenerTest, TheRunLogSaysAtMostTheCappedNumberOfNames)
{
    for (size_t i = 0; i < L::MAX_REPORTED_NAMES + 50; ++i)
        m_Mission.IsObjectDestroyed(("Ghost_" + std::to_string(i)).c_str());
    EXPECT_EQ(m_vBadInput.size(), L::MAX_REPORTED_NAMES);
    EXPECT_EQ(m_Mission.GetReportedNameCount(), L::MAX_REPORTED_NAMES);
}

TEST_F(CGameLuaListenerTest, AnUnknownPilotSkillLeavesThePlanesSkill)
{
    CBasePlane& plane = AddPlane("Ace", 1);
    plane.SetPilotSkill(2);
    m_Mission.SetPilotSkill("Ace", "NoSuchSkill");
    EXPECT_EQ(plane.GetPilotSkill(), 2);
    EXPECT_EQ(m_vBadInput.size(), 1u);
    m_Mission.SetConflictSide("Ace", "Allied");
    EXPECT_EQ(plane.GetDesc().m_eConflictSide, ECS_ALLIED);
}

TEST_F(CGameLuaListenerTest, RainAndCloudsWithoutAWorldsWeatherDoNothing)
{
    AddObject("Truck");
    m_Mission.RainEnable(true);
    m_Mission.RainIntensity(0.7f);
    m_Mission.SetPrecipitationEnabed(true);
    EXPECT_FALSE(m_Mission.IsObjectInCloud("Truck", 0));
    EXPECT_FALSE(m_Mission.IsObjectInCloud("Truck", -3));
    m_Mission.SetShadowBias(1, 0.2f); // a cascade in range: no shadow component, nothing to set
    ASSERT_FALSE(m_vBadInput.empty());
    EXPECT_NE(m_vBadInput.back().find("cloud layer named \"-3\""), std::string::npos) << m_vBadInput.back();
}

TEST_F(CGameLuaListenerTest, CinematicModeIsSwitchedOnlyWhenTheFlagChanges)
{
    m_Mission.SwitchCinematicMode(0);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
    m_Mission.SwitchCinematicMode(1);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_CINEMATIC);
    m_Mission.SwitchCinematicMode(0x101); // only the low byte counts: 1, unchanged
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_CINEMATIC);
    m_Mission.SwitchCinematicMode(2);
    EXPECT_EQ(m_Mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
}
} // namespace
