// What mission scripts ask of the planes, the players' cameras and controls and the AI pilots:
// the plane states scripts read and the falling they cause, the landing gear, the weapons, the
// controller switch, the camera effects, and the AI pilots' leash, evasion, turn-back, box,
// enforced path and change of side; and what each answers for a name or player that matches
// nothing.
#include "Game/Cameras/DOFManager.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Hud/Markers.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"

#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Holds a running mission and adders that create named objects and register them with it, so a
// test can call the script functions by name and then look at the object itself. Bad-input
// messages are gathered instead of going to the usual sink, and many tests count them.
class CGameLuaListenerFlightTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        // The planes' type has one mount for each kind: machine gun, bomb, torpedo, rocket.
        SBasePlaneConfig& record = *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(1);
        // The record lives in the global game data and outlasts this test, so the whole of it is
        // copied before being changed and TearDown writes it back.
        m_SavedRecord = record;
        // No visual model: this test's data folder holds none of the sample aircraft's models.
        record.m_VisualModel = SVisualModelConfig();
        record.m_bVisualModelDataPresent = false;
        record.m_Weapons.m_Slots.Clear();
        // Runs over pointers to the four flag members and makes one slot for each, with just that
        // flag set. The order decides the mount numbers: 0 machine gun, 1 bomb, 2 torpedo, 3
        // rocket.
        for (bool SWeaponSlotConfig::*pKind : {&SWeaponSlotConfig::m_bGun, &SWeaponSlotConfig::m_bBomb,
                                              &SWeaponSlotConfig::m_bTorpedo, &SWeaponSlotConfig::m_bRocket})
        {
            SWeaponSlotConfig slot;
            slot.*pKind = true;
            record.m_Weapons.m_Slots.PushBack(slot);
        }
        m_Mission.Init();
        // Installed after Init, so that messages from starting the mission do not count against a
        // test.
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) { m_vBadInput.push_back(szMessage); });
    }
    void TearDown() override
    {
        // The mission is closed while the sink is still in place; the sink is then put back
        // because its lambda holds this fixture's address and must not outlive it.
        m_Mission.DeInit();
        OrvexSetBadInputSink(m_PreviousSink);
        *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(1) = m_SavedRecord;
        MissionTest::CMissionFixture::TearDown();
    }
    // A plane of the type with its description set (so it has its controllers), named and
    // registered; iPlayer 0 is an AI plane.
    CBasePlane& AddPlane(const char* szName, int32_t iType = 1, int32_t iPlayer = 0)
    {
        // Held through unique_ptr, so the reference handed out stays valid when the vector grows
        // with later planes.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(iType));
        CBasePlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = iType;
        desc.MakeName() = szName;
        plane.SetDescription(desc);
        // A human player's plane is marked after its description: its player sound would
        // outlive the mission's sound in this fixture.
        plane.GetDesc().m_iPlayer = iPlayer;
        // Registered last, when the name that scripts look it up by and its player number are
        // already set.
        EXPECT_TRUE(m_Mission.AddPlane(&plane, &plane));
        return plane;
    }
    // A spawn point at the position, named and registered.
    CSpawnPoint& AddSpawn(const char* szName, const OrvexVector3f& vPosition)
    {
        m_vSpawns.push_back(std::make_unique<CSpawnPoint>());
        CSpawnPoint& spawn = *m_vSpawns.back();
        // Named before it is registered, as for the planes.
        spawn.GetDesc().MakeName() = szName;
        spawn.SetPosition(vPosition);
        EXPECT_TRUE(m_Mission.AddSpawnPoint(&spawn));
        return spawn;
    }
    // The group object is kept in m_vGroups. Its members are given as pointers and must be planes
    // or objects that live as long as the fixture.
    CInteractiveObjectsGroup& AddGroup(const char* szName, std::initializer_list<CInteractiveObject*> members)
    {
        return MissionTest::AddMissionGroup(m_Mission, m_vGroups, szName, members);
    }
    // The mission deletes its boxes.
    CVNAABox& AddBox(const char* szName)
    {
        auto* pBox = new CVNAABox(OrvexVector3f(0, 0, 0), OrvexVector3f(10, 10, 10));
        pBox->SetName(szName);
        EXPECT_TRUE(m_Mission.AddAABox(pBox));
        return *pBox;
    }
    CPath3D& AddPath(const char* szName)
    {
        // Unlike a box, a path stays the fixture's own; the mission is given a bare pointer to it.
        m_vPaths.push_back(std::make_unique<CPath3D>());
        m_vPaths.back()->SetName(szName);
        EXPECT_TRUE(m_Mission.AddPath(m_vPaths.back().get()));
        return *m_vPaths.back();
    }
    // Player 0 counts from zero, while a plane's description uses 0 for an AI plane. That is why
    // the planes given to this player are added with 1.
    CPlayer& Player() { return *m_Mission.GetScenePlayer(0); }
    // Human planes have an AI pilot too, so this works for any plane made by AddPlane.
    static CAIPlaneController& Pilot(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }

    SBasePlaneConfig m_SavedRecord;
    // These vectors stand before m_Mission on purpose: members are destroyed in reverse order, so
    // the mission goes first, while the objects registered with it still exist.
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::vector<std::unique_ptr<CInteractiveObjectsGroup>> m_vGroups;
    std::vector<std::unique_ptr<CPath3D>> m_vPaths;
    std::vector<std::unique_ptr<CSpawnPoint>> m_vSpawns;
    CVorennaMission m_Mission{"Nowhere.vscene", 1};
    std::vector<std::string> m_vBadInput;
    OrvexBadInputSink m_PreviousSink;
};

// The plane-state events a plane fires.
struct SStateRecorder
{
    // Stores a copy, so the events can be examined after the call that fired them.
    void OnState(const SPlaneState& state) { m_vStates.push_back(state); }
    std::vector<SPlaneState> m_vStates;
};

// Landed answers for Landed and Taking Off; Flying only for Flying.
struct SStateCase
{
    int32_t m_iState;
    bool m_bLanded;
    bool m_bFlying;
};

// Adds the table row to the flight fixture, so each row runs with a mission and planes of its own.
class CPlaneStateQueryTest : public CGameLuaListenerFlightTest, public ::testing::WithParamInterface<SStateCase>
{
};

TEST_P(CPlaneStateQueryTest, LandedIsTrueOnTheGroundAndWhileTakingOffFlyingOnlyInFlight)
{
    CBasePlane& plane = AddPlane("Spitfire");
    // On the ground it stands on a runway: the test mission has no terrain.
    PlaneTest::CTestAirport airport;
    airport.Hold(plane);
    // The airport has to be holding the plane first, since the state under test may be one on the
    // ground.
    plane.SetPlaneState(GetParam().m_iState);
    EXPECT_EQ(m_Mission.IsPlaneLanded("Spitfire"), GetParam().m_bLanded);
    EXPECT_EQ(m_Mission.IsPlaneFlying("Spitfire"), GetParam().m_bFlying);
    // The airport is local to this test while the plane lives on in the fixture, so the plane must
    // let go of it before it is destroyed.
    plane.SetLandingPlace(nullptr);
}

// Landing, falling and crashed count as neither, so a script cannot take "not flying" to mean
// "landed".
INSTANTIATE_TEST_SUITE_P(Table, CPlaneStateQueryTest,
                         ::testing::Values(SStateCase{EPS_LANDING, false, false}, SStateCase{EPS_LANDED, true, false},
                                           SStateCase{EPS_TAKINGOFF, true, false}, SStateCase{EPS_FLYING, false, true},
                                           SStateCase{EPS_FALLING, false, false}, SStateCase{EPS_CRASHED, false, false}));

TEST_F(CGameLuaListenerFlightTest, TheGearCountsAsRetractedBelowOneHundredth)
{
    CBasePlane& plane = AddPlane("Spitfire");
    // The two middle rows sit on either side of the limit, and 0.01 itself already counts as not
    // retracted: the comparison is strict.
    const std::pair<float, bool> cases[] = {{0.0f, true}, {0.009f, true}, {0.01f, false}, {1.0f, false}};
    for (const auto& c : cases)
    {
        plane.SetLandingGearPosition(c.first);
        EXPECT_EQ(m_Mission.IsPlaneLandingGearRetracted("Spitfire"), c.second) << c.first;
    }
}

TEST_F(CGameLuaListenerFlightTest, APlaneFallsOnceAndADeadOneNotAtAll)
{
    CBasePlane& plane = AddPlane("Spitfire");
    CBasePlane& wreck = AddPlane("Wreck");
    plane.SetPlaneState(EPS_FLYING);
    wreck.SetDestroyed(true); // a flying plane falls when it dies: set flying again after
    wreck.SetPlaneState(EPS_FLYING);
    // One recorder listens to both planes, so a single count covers them. It is added after the
    // states above were set, which keeps those changes out.
    SStateRecorder recorder;
    plane.GetPlaneStateEvent().Add(&recorder, &SStateRecorder::OnState);
    wreck.GetPlaneStateEvent().Add(&recorder, &SStateRecorder::OnState);

    m_Mission.MakePlaneFalling("Spitfire");
    m_Mission.MakePlaneFalling("Spitfire");
    m_Mission.MakePlaneFalling("Wreck");
    // Fatal, because the next lines read the first element.
    ASSERT_EQ(recorder.m_vStates.size(), 1u) << "already falling, and dead: no event";
    EXPECT_EQ(recorder.m_vStates[0].m_iState, EPS_FALLING);
    EXPECT_EQ(recorder.m_vStates[0].m_iPreviousState, EPS_FLYING);
    // The dead plane keeps its state, unlike one reached through its group in the next test.
    EXPECT_EQ(wreck.GetPlaneState().m_iState, EPS_FLYING);
    // The recorder ends with this function but the planes do not, so it must be taken off their
    // events.
    plane.GetPlaneStateEvent().Remove(&recorder, &SStateRecorder::OnState);
    wreck.GetPlaneStateEvent().Remove(&recorder, &SStateRecorder::OnState);
}

// Here a dead plane does fall, in contrast to the call by plane name above. Only a plane that is
// already falling is passed over.
TEST_F(CGameLuaListenerFlightTest, AGroupFallsDeadPlanesIncludedAndAFallingOneFiresNothing)
{
    CBasePlane& alive = AddPlane("Alive");
    CBasePlane& wreck = AddPlane("Wreck");
    CBasePlane& falling = AddPlane("Falling");
    alive.SetPlaneState(EPS_FLYING);
    wreck.SetDestroyed(true); // a plane crashes or falls when it dies: landed again after
    wreck.SetPlaneState(EPS_LANDED);
    falling.SetPlaneState(EPS_FALLING);
    AddGroup("Flight", {&alive, &wreck, &falling});
    SStateRecorder recorder;
    // Listens to the falling plane alone; the other two are judged by their states.
    falling.GetPlaneStateEvent().Add(&recorder, &SStateRecorder::OnState);

    m_Mission.MakeGroupFalling("Flight");
    EXPECT_EQ(alive.GetPlaneState().m_iState, EPS_FALLING);
    EXPECT_EQ(wreck.GetPlaneState().m_iState, EPS_FALLING);
    // The previous state shows that the wreck was moved by this call and had not been falling
    // since its death.
    EXPECT_EQ(wreck.GetPlaneState().m_iPreviousState, EPS_LANDED);
    EXPECT_TRUE(recorder.m_vStates.empty());
    EXPECT_TRUE(m_vBadInput.empty()) << (m_vBadInput.empty() ? "" : m_vBadInput[0]);
    falling.GetPlaneStateEvent().Remove(&recorder, &SStateRecorder::OnState);
}

// One script call takes the name of a group or of a single plane. The third plane stays outside
// the group to show that the group call goes no further than its members.
TEST_F(CGameLuaListenerFlightTest, KamikazeReachesTheGroupsPlanesOrTheNamedPlane)
{
    CBasePlane& first = AddPlane("Zero_1");
    CBasePlane& second = AddPlane("Zero_2");
    CBasePlane& alone = AddPlane("Zero_3");
    AddGroup("Zeros", {&first, &second});
    m_Mission.SetPlaneKamikaze("Zeros", true);
    EXPECT_TRUE(first.IsKamikaze());
    EXPECT_TRUE(second.IsKamikaze());
    EXPECT_FALSE(alone.IsKamikaze());
    m_Mission.SetPlaneKamikaze("Zero_3", true);
    // A member can be switched back by its own name after the group call.
    m_Mission.SetPlaneKamikaze("Zero_1", false);
    EXPECT_TRUE(alone.IsKamikaze());
    EXPECT_FALSE(first.IsKamikaze());
}

TEST_F(CGameLuaListenerFlightTest, TheGearOpensAndClosesOnlyWhenRetractableAndTheCockpitBlocksIt)
{
    CBasePlane& retractable = AddPlane("Spitfire");
    CBasePlane& fixed = AddPlane("Stuka");
    retractable.SetRetractableGear(true);
    fixed.SetRetractableGear(false);
    // The call leaves a request on the plane and does not move the gear at once. On the plane with
    // fixed gear no request is made, and nothing is reported for it.
    m_Mission.LandingGearOpen("Spitfire", true);
    m_Mission.LandingGearOpen("Stuka", true);
    EXPECT_TRUE(retractable.IsLandingGearOpenRequested());
    EXPECT_FALSE(retractable.IsLandingGearCloseRequested());
    EXPECT_FALSE(fixed.IsLandingGearOpenRequested());
    m_Mission.LandingGearOpen("Spitfire", false);
    // The two requests exclude each other: asking to close withdraws the open one.
    EXPECT_FALSE(retractable.IsLandingGearOpenRequested());
    EXPECT_TRUE(retractable.IsLandingGearCloseRequested());

    // Blocking does not depend on the gear being retractable, so the fixed one can be blocked as
    // well.
    m_Mission.BlockLandingGear("Stuka", true);
    EXPECT_TRUE(fixed.IsLandingGearBlocked());
    // While blocked, even pressing the button has no effect on its stored state; the same press is
    // taken once the block is lifted.
    fixed.SetButton(CB_LANDING_GEAR, true);
    EXPECT_FALSE(fixed.GetButton(CB_LANDING_GEAR)) << "the blocked gear button does not change";
    m_Mission.BlockLandingGear("Stuka", false);
    EXPECT_FALSE(fixed.IsLandingGearBlocked());
    fixed.SetButton(CB_LANDING_GEAR, true);
    EXPECT_TRUE(fixed.GetButton(CB_LANDING_GEAR));
}

TEST_F(CGameLuaListenerFlightTest, ScriptedMovesAndLooksReachThePlane)
{
    CBasePlane& plane = AddPlane("Catalina", 46);
    // The rotation is a task for the plane's control manager and turns nothing until the plane is
    // updated. With 0 as the last argument, one update of 0.1 completes it.
    m_Mission.RotateObject("Catalina", 0.0f, 0.0f, 90.0f, 0.0f);
    ASSERT_TRUE(plane.GetControlManager()->IsRotationActive());
    plane.Update(0.1f);
    // A quarter turn about the up axis: forward now points along the old side axis.
    EXPECT_NEAR(plane.GetDirection().x, 0.0f, 1e-5f);
    // Compared with a tolerance because a quarter turn in floating point leaves small remainders
    // where exact values would be 0 and 1.
    EXPECT_NEAR(plane.GetDirection().y, 1.0f, 1e-5f);
    m_Mission.RotateObject("Nobody", 0.0f, 0.0f, 90.0f, 0.0f);
    EXPECT_EQ(m_vBadInput.size(), 1u);
    m_Mission.EnablePlaneFloatingEffect("Catalina");
    EXPECT_TRUE(plane.IsFloating());
    m_Mission.DisablePlaneFloatingEffect("Catalina");
    // Scripts can therefore turn floating on but not off through this pair of calls.
    EXPECT_TRUE(plane.IsFloating()) << "the script's disable does nothing";
    EXPECT_EQ(m_Mission.GetPlaneSkin("Catalina"), 0);
}

// The weapon text by its first letter, either case; an unknown letter is reported and changes
// nothing; the machine gun (0) and the gun (4) are no secondary weapons and leave the choice.
struct SWeaponCase
{
    const char* m_szText;
    int32_t m_iExpected;
    size_t m_uBadInput;
};

class CSecondWeaponTest : public CGameLuaListenerFlightTest, public ::testing::WithParamInterface<SWeaponCase>
{
};

TEST_P(CSecondWeaponTest, TheFirstLetterChoosesTheKind)
{
    CBasePlane& plane = AddPlane("Mosquito");
    // One weapon of each kind, which matches the four mounts set up in the record.
    for (int32_t iKind : {EWT_MACHINEGUN, EWT_BOMB, EWT_TORPEDO, EWT_ROCKET})
        plane.AddSecondaryWeapon(iKind);
    plane.CreateWeapons();
    // Starts from the bomb so that "left as it was" has a value of its own, different from having
    // no secondary weapon.
    plane.ChangeSecondWeapon(EWT_BOMB);
    m_Mission.ChangeSecondWeapon("Mosquito", GetParam().m_szText);
    EXPECT_EQ(plane.GetSecondWeapon(), GetParam().m_iExpected);
    EXPECT_EQ(m_vBadInput.size(), GetParam().m_uBadInput);
}

// "machinegun" and "gun" are known names, so they change nothing and report nothing. "xyz" and the
// empty text, which has no first letter, leave the bomb too but cost one message each.
INSTANTIATE_TEST_SUITE_P(Table, CSecondWeaponTest,
                         ::testing::Values(SWeaponCase{"rocket", EWT_ROCKET, 0}, SWeaponCase{"Torpedo", EWT_TORPEDO, 0},
                                           SWeaponCase{"machinegun", EWT_BOMB, 0},
                                           SWeaponCase{"xyz", EWT_BOMB, 1}, SWeaponCase{"", EWT_BOMB, 1},
                                           SWeaponCase{"gun", EWT_BOMB, 0}));

// A plane with its machine gun alone has no secondary weapon whatever a script names, and the
// weapon keys then change nothing: a cycle from no secondary weapon ends at once.
TEST_F(CGameLuaListenerFlightTest, AGunOnlyPlaneKeepsNoSecondaryWeaponAndTheWeaponKeysEnd)
{
    CBasePlane& plane = AddPlane("Hurricane");
    plane.AddSecondaryWeapon(EWT_MACHINEGUN);
    plane.CreateWeapons();
    ASSERT_TRUE(plane.HasWeapon(EWT_MACHINEGUN));
    // One known name and one unknown name; neither may turn the machine gun into the secondary
    // weapon.
    for (const char* szWeapon : {"machinegun", "xyz"})
    {
        m_Mission.ChangeSecondWeapon("Hurricane", szWeapon);
        // Checked before cycling: a machine gun taken as the secondary weapon cycled for ever.
        ASSERT_EQ(plane.GetSecondWeapon(), EWT_NONE) << szWeapon;
        // Both directions are tried, since each has to stop by itself when there is no secondary
        // weapon to arrive at.
        plane.CycleSecondWeapon(true);
        plane.CycleSecondWeapon(false);
        EXPECT_EQ(plane.GetSecondWeapon(), EWT_NONE) << szWeapon;
    }
    EXPECT_EQ(m_vBadInput.size(), 1u) << "the unknown name";
}

TEST_F(CGameLuaListenerFlightTest, ASecondaryWeaponIsAddedOnceToThePlayersPlaneAndShown)
{
    CBasePlane& plane = AddPlane("Hurricane", 1, 1);
    Player().SetPlane(&plane);
    // Its machine gun is on its mount already.
    plane.AddSecondaryWeapon(EWT_MACHINEGUN);
    plane.CreateWeapons();
    // Reaches the plane through player 0, so the player must have been given it first.
    m_Mission.AddSecondaryWeapon(0, "Rocket");
    EXPECT_TRUE(plane.HasWeapon(EWT_ROCKET));
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET) << "a secondary weapon made anew becomes the current one";
    // Asking again for a kind already on the plane, in other letter case or for the machine gun,
    // adds no second one: the shown list below still holds a single rocket.
    m_Mission.AddSecondaryWeapon(0, "rocket");
    m_Mission.AddSecondaryWeapon(0, "machinegun");
    EXPECT_EQ(plane.GetShownSecondaryWeapons(), std::vector<int32_t>{EWT_ROCKET});
    m_Mission.AddSecondaryWeapon(0, "bomb");
    EXPECT_TRUE(plane.HasWeapon(EWT_BOMB));
    EXPECT_TRUE(m_vBadInput.empty());
}

// An unknown weapon name is reported and adds nothing, not even to a free machine-gun mount.
TEST_F(CGameLuaListenerFlightTest, AnUnknownSecondaryWeaponIsReportedAndAddsNothing)
{
    CBasePlane& plane = AddPlane("Hurricane", 1, 1);
    Player().SetPlane(&plane);
    m_Mission.AddSecondaryWeapon(0, "xyz");
    EXPECT_EQ(m_vBadInput.size(), 1u);
    EXPECT_FALSE(plane.HasWeapon(EWT_MACHINEGUN));
    // Mount 0 is the machine gun's, the first slot made in SetUp. It would be the one taken if an
    // unknown name were read as kind 0.
    EXPECT_FALSE(plane.IsMountUsed(0));
    EXPECT_TRUE(plane.GetShownSecondaryWeapons().empty());
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_NONE);
}

TEST_F(CGameLuaListenerFlightTest, ThePlayersControlsGoToTheAIAndBack)
{
    // With no plane the mode is -1, and the switch and the rudder query below also do nothing or
    // answer 0 without a bad-input message.
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), -1) << "no plane";
    m_Mission.SwitchPlayerAIController(true, 0); // nothing to switch
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerRudderbar(), 0.0f);

    CBasePlane& plane = AddPlane("Hurricane", 1, 1);
    Player().SetPlane(&plane);
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), CPlaneControllerManager::OWNER_MANUAL);
    // Three distinct values, so that mixed-up axes would show: the rudder comes back as 0.25, the
    // height steer as the second axis with its sign turned, -0.5, and the flaps as the first axis,
    // 0.75.
    plane.SetSteering(OrvexVector2f(0.75f, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerRudderbar(), 0.25f);
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerHeightSteer(), -0.5f);
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerFlaps(), 0.75f);

    m_Mission.SwitchPlayerAIController(true, 0);
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), CPlaneControllerManager::OWNER_AI);
    // Otherwise the last input of the player would go on steering the plane under the AI.
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.0f) << "the inputs are reset first";
    EXPECT_FLOAT_EQ(plane.GetSteering().y, 0.0f);
    m_Mission.SwitchPlayerAIController(false, 0);
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), CPlaneControllerManager::OWNER_MANUAL);
    // A plane that nobody controls answers the same -1 as having no plane, so a script cannot tell
    // the two apart. Shared control is passed on as it is.
    plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), -1) << "nobody in control is no mode";
    plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_SHARED);
    EXPECT_EQ(m_Mission.GetPlayerControlMode(0), CPlaneControllerManager::OWNER_SHARED);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, ATeleportedPlaneStartsAfreshAtTheSpawnPoint)
{
    CBasePlane& plane = AddPlane("Hurricane", 1, 1);
    AddSpawn("Spawn", OrvexVector3f(100.0f, 200.0f, 300.0f));
    // Throttle, steering, rudder and a held button are all set away from rest first, so the zeros
    // below come from the teleport.
    plane.SetThrottleDirect(0.8f);
    plane.SetSteering(OrvexVector2f(0.5f, -0.5f), 0.5f);
    plane.SetButton(CB_PRIMARY_FIRE, true);
    // Taken just before the call, as the count may already be above 0; exactly one more is
    // expected.
    const int32_t iResets = plane.GetControllerManager()->GetManualResets();

    m_Mission.TeleportObject("Hurricane", "Spawn", 0.0f);
    EXPECT_FLOAT_EQ(plane.GetPosition().z, 300.0f);
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.0f);
    EXPECT_FLOAT_EQ(plane.GetSteering().x, 0.0f);
    EXPECT_FLOAT_EQ(plane.GetRudder(), 0.0f);
    EXPECT_FALSE(plane.GetButton(CB_PRIMARY_FIRE));
    EXPECT_EQ(plane.GetControllerManager()->GetManualResets(), iResets + 1);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, ATeleportedPlaneFliesOnAtTheSpeedGivenOrStartsAtRest)
{
    CBasePlane& plane = AddPlane("Hurricane", 1, 1);
    AddSpawn("Spawn", OrvexVector3f(100.0f, 200.0f, 300.0f));
    // Any speed from 0 up is taken as given; a negative one is rest.
    for (const auto& [fSpeed, fExpected] : {std::pair{80.0f, 80.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-1.0f, 0.0f}})
    {
        // The same plane is moved four times, so each speed has to replace the one left by the row
        // before. That makes the last two rows real tests of coming to rest.
        m_Mission.TeleportObject("Hurricane", "Spawn", fSpeed);
        EXPECT_FLOAT_EQ(plane.GetSpeed(), fExpected) << fSpeed;
        // The previous speed is set together with the current one, so the jump does not look like
        // a sudden change of speed.
        EXPECT_FLOAT_EQ(plane.GetPreviousSpeed(), fExpected) << fSpeed;
        EXPECT_FLOAT_EQ(plane.GetAngularVelocity().Length(), 0.0f);
    }
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, APlaneTeleportedToAPointAttachedToAnotherTakesItsPlaceInTheWorld)
{
    // The point sits 100 ahead of a leader heading along y; the leader then flies on and turns.
    CBasePlane& leader = AddPlane("Spitfire", 1, 1);
    CBasePlane& chaser = AddPlane("Bf109");
    leader.SetPosition(OrvexVector3f(0.0f, 0.0f, 500.0f));
    leader.SetOrientation(OrvexMatrix3x3::FromEulerDegrees(0.0f, 0.0f, 90.0f));
    // At 90 degrees the leader heads along y, so 100 along y from its position is straight ahead
    // of it, and the point faces the same way.
    AddSpawn("Ahead", OrvexVector3f(0.0f, 100.0f, 500.0f)).SetOrientation(OrvexMatrix3x3::FromEulerDegrees(0.0f, 0.0f, 90.0f));
    // From here on the point is held relative to the leader, 100 forward of it, and its old world
    // position no longer counts.
    m_Mission.AttachObject("Ahead", "Spitfire");
    leader.SetPosition(OrvexVector3f(1000.0f, 0.0f, 500.0f));
    // At 180 degrees the leader heads along negative x from x = 1000, so the point is now at 1000
    // - 100 = 900. The position from before the attaching, x = 0 and y = 100, would fail.
    leader.SetOrientation(OrvexMatrix3x3::FromEulerDegrees(0.0f, 0.0f, 180.0f));

    m_Mission.TeleportObject("Bf109", "Ahead", 100.0f);
    const OrvexVector3f vAt = chaser.GetGlobalPosition();
    EXPECT_NEAR(vAt.x, 900.0f, 0.01f) << "on the leader's nose, where it heads now";
    EXPECT_NEAR(vAt.y, 0.0f, 0.01f);
    EXPECT_NEAR(vAt.z, 500.0f, 0.01f);
    const OrvexVector3f vHeading = chaser.GetGlobalDirection();
    EXPECT_NEAR(vHeading.x, leader.GetGlobalDirection().x, 1e-4f);
    EXPECT_NEAR(vHeading.y, leader.GetGlobalDirection().y, 1e-4f);
    EXPECT_TRUE(m_vBadInput.empty());
}

// The switch has to move several links together: the player's plane and controlled object, the
// plane its cameras follow, and the player number on both controller managers. The old plane ends
// with no owner and player -1.
TEST_F(CGameLuaListenerFlightTest, SwitchingThePlayerToAnotherPlaneLeavesTheOldOneUncontrolled)
{
    CBasePlane& first = AddPlane("Hurricane", 1, 1);
    CBasePlane& second = AddPlane("Spitfire", 1, 1);
    Player().SetPlane(&first);
    m_Mission.SwitchPlayerToObject("Spitfire", 0);
    EXPECT_EQ(Player().GetPlane(), &second);
    EXPECT_EQ(Player().GetControlledObject(), &second);
    EXPECT_EQ(Player().GetCameraManager()->GetPlane(), &second);
    EXPECT_EQ(first.GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_NONE);
    EXPECT_EQ(first.GetControllerManager()->GetPlayer(), -1);
    EXPECT_EQ(second.GetControllerManager()->GetPlayer(), 0);
    // A name that matches nothing leaves the player in the present plane and costs one message.
    m_Mission.SwitchPlayerToObject("Nobody", 0);
    EXPECT_EQ(Player().GetPlane(), &second);
    EXPECT_EQ(m_vBadInput.size(), 1u);
}

TEST_F(CGameLuaListenerFlightTest, TheRunLogSaysWhoFliesWhatAndHowManyPlanesTheAIFlies)
{
    EXPECT_EQ(m_Mission.DescribePlayers(),
              "players of Nowhere.vscene: player 0 flies nothing, with its kill effect; 0 planes flown by their AI pilots");
    Player().SetPlane(&AddPlane("Hurricane", 1, 1));
    AddPlane("Bf109");
    AddPlane("Ju88");
    // Without an owner the glider is not counted, and neither is the player's own plane, which
    // leaves two of the four.
    AddPlane("Glider").GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_NONE);
    EXPECT_EQ(m_Mission.DescribePlayers(), "players of Nowhere.vscene: player 0 flies Hurricane (control owner 1), with "
                                           "its kill effect; 2 planes flown by their AI pilots");
}

TEST_F(CGameLuaListenerFlightTest, TakeOffPermissionReachesThePlayersPlanesOnly)
{
    CBasePlane& mine = AddPlane("Hurricane", 1, 1);
    CBasePlane& theirs = AddPlane("Bf109");
    Player().SetPlane(&mine);
    // Both start without permission, so a permission found afterwards can only come from the
    // script call.
    mine.SetTakeOffPermission(false);
    theirs.SetTakeOffPermission(false);
    m_Mission.SetTakeOffPermission(true);
    EXPECT_TRUE(mine.HasTakeOffPermission());
    EXPECT_FALSE(theirs.HasTakeOffPermission());
}

TEST_F(CGameLuaListenerFlightTest, TheCameraEffectsReachThePlayersCameraManager)
{
    CPlayerVNCameraManager& cameras = *Player().GetCameraManager();
    m_Mission.EnableShakingCamera(false);
    EXPECT_FALSE(cameras.IsShakingCameraEnabled());
    m_Mission.SetCameraConstantShakeIntensity(0.3f, 2.0f, 0);
    EXPECT_FLOAT_EQ(cameras.GetConstantShake().m_fTarget, 0.3f);
    EXPECT_FLOAT_EQ(cameras.GetConstantShake().m_fTime, 2.0f);
    m_Mission.SetCameraHandShakeIntensity(5.0f, 1.0f, 0);
    // 5.0 is scaled to 0.5 on its way to the manager, whereas the constant and additional shakes
    // pass their intensity on unchanged.
    EXPECT_FLOAT_EQ(cameras.GetHandShake().m_fTarget, 0.5f) << "a tenth of the intensity";
    EXPECT_FLOAT_EQ(cameras.GetHandShakeSpeed(), 1.0f);
    m_Mission.AdditionalCameraShake(0.2f, 1.5f, 0);
    EXPECT_FLOAT_EQ(cameras.GetAdditionalShake().m_fTarget, 0.2f);
    EXPECT_FLOAT_EQ(cameras.GetAdditionalShake().m_fTime, 1.5f);
    // Scripts give degrees and the manager keeps radians: 90 becomes 1.5707964.
    m_Mission.OverwriteCurrentCameraFov(90.0f, 1.0f);
    EXPECT_TRUE(cameras.IsFovOverridden());
    EXPECT_NEAR(cameras.GetFovOverride().m_fTarget, 1.5707964f, 1e-5f);
    // A negative angle asks for the normal view back. With a time of 0 there is nothing to blend,
    // so the override ends at once.
    m_Mission.OverwriteCurrentCameraFov(-1.0f, 0.0f);
    EXPECT_FALSE(cameras.IsFovOverridden()) << "a restore without time leaves the override off";
    m_Mission.EnableCameraCollisions(false);
    EXPECT_FALSE(cameras.AreCameraCollisionsEnabled());
    m_Mission.EnableCameraCollisions(true);
    EXPECT_TRUE(cameras.AreCameraCollisionsEnabled());
    // Converted from degrees for each axis separately, sign included: 180 becomes 3.1415927 and
    // -90 becomes -1.5707964.
    m_Mission.RotateCamera(180.0f, 0.0f, -90.0f, 3.0f);
    EXPECT_NEAR(cameras.GetRotationTarget()[0], 3.1415927f, 1e-5f);
    EXPECT_NEAR(cameras.GetRotationTarget()[2], -1.5707964f, 1e-5f);
    EXPECT_FLOAT_EQ(cameras.GetRotationTime(), 3.0f);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, TheTargetCameraShowsThePlaneAndItsTargetAndCountsAsTargetCamera)
{
    CBasePlane& plane = AddPlane("Spitfire");
    CBasePlane& target = AddPlane("Bf109");
    EXPECT_FALSE(m_Mission.IsTargetCameraEnable(0));
    // Takes no player number; the effect is read from player 0's manager.
    m_Mission.SwitchToTargetCamera("Spitfire", "Bf109", 0.5f);
    CPlayerVNCameraManager& cameras = *Player().GetCameraManager();
    EXPECT_EQ(cameras.GetTargetCameraPlane(), &plane);
    EXPECT_EQ(cameras.GetTargetCameraTarget(), &target);
    EXPECT_FLOAT_EQ(cameras.GetLastBlendTime(), 0.5f);
    EXPECT_TRUE(m_Mission.IsTargetCameraEnable(0));
    m_Mission.SwitchToCamera("Bf109", 1.0f, 0);
    EXPECT_FALSE(m_Mission.IsTargetCameraEnable(0)) << "a plane by name is seen through the plane cameras";
    // The camera now follows the plane that was the target a moment ago, and the target camera no
    // longer counts as active.
    EXPECT_EQ(cameras.GetViewedPlane(), &target);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, AMissingNameLeavesTheFocusAndTheTargetCameraAsTheyWere)
{
    CBasePlane& plane = AddPlane("Spitfire");
    CBasePlane& target = AddPlane("Bf109");
    // A valid request comes first, so there is something that the one with the missing name could
    // wrongly overwrite.
    m_Mission.SetDOFFocusPoint("Spitfire", 10.0f, 200.0f, 1.0f);
    m_Mission.SetDOFFocusPoint("Nobody", 1.0f, 2.0f, 3.0f);
    // The player's renderer has no depth-of-field effect here: the manager keeps the request
    // that reached it and focuses nothing.
    const CDOFManager& dof = *Player().GetDOFManager();
    EXPECT_FLOAT_EQ(dof.GetNear(), 10.0f);

    m_Mission.SwitchToTargetCamera("Spitfire", "Bf109", 0.5f);
    m_Mission.SwitchToTargetCamera("Nobody", "Bf109", 2.0f);
    // The plane exists here and the target does not: both names must be found before anything is
    // changed, the blend time included.
    m_Mission.SwitchToTargetCamera("Bf109", "Nowhere", 2.0f);
    CPlayerVNCameraManager& cameras = *Player().GetCameraManager();
    EXPECT_EQ(cameras.GetTargetCameraPlane(), &plane);
    EXPECT_EQ(cameras.GetTargetCameraTarget(), &target);
    EXPECT_FLOAT_EQ(cameras.GetLastBlendTime(), 0.5f);
    // One for the focus point, one for the missing plane and one for the missing target.
    EXPECT_EQ(m_vBadInput.size(), 3u) << "each missing name is reported";
}

TEST_F(CGameLuaListenerFlightTest, DepthOfFieldKillCameraRumbleAndCloudsReachThePlayer)
{
    AddPlane("Spitfire");
    m_Mission.SetDOFEnable(true, 0.5f);
    m_Mission.SetDOFFocusPoint("Spitfire", 10.0f, 200.0f, 1.0f);
    const CDOFManager& dof = *Player().GetDOFManager();
    EXPECT_TRUE(dof.IsEnabled());
    EXPECT_FLOAT_EQ(dof.GetNear(), 10.0f);
    EXPECT_FLOAT_EQ(dof.GetFar(), 200.0f);

    // Fatal, since the lines below go through this pointer.
    ASSERT_NE(m_Mission.GetKillEffect(0), nullptr);
    EXPECT_EQ(m_Mission.GetKillEffect(1), nullptr) << "no second player";
    EXPECT_FALSE(m_Mission.GetKillEffect(0)->IsForcedOnNextKill());
    m_Mission.EnforceKillCamOnNextKill();
    // The call just sets a mark that waits for the next kill; it starts no effect by itself.
    EXPECT_TRUE(m_Mission.GetKillEffect(0)->IsForcedOnNextKill());

    m_Mission.AddRumble(0, 0.4f, 0.6f);
    ASSERT_EQ(Player().GetRumbleManager()->GetRumbles().size(), 1u);
    EXPECT_FLOAT_EQ(Player().GetRumbleManager()->GetRumbles()[0]->m_fStrength, 0.4f);
    EXPECT_FLOAT_EQ(Player().GetRumbleManager()->GetRumbles()[0]->m_fDuration, 0.6f);
    EXPECT_EQ(Player().GetRumbleManager()->GetRumbles()[0]->m_iKind, 0);
    m_Mission.AddRumble(1, 0.4f, 0.6f); // an empty slot: nothing

    m_Mission.EnableInCloudEffect(false, 0);
    EXPECT_FALSE(Player().GetCloudIndicator()->IsActive());
    // Slot 1 exists but is empty, and this is passed over without a message. Player numbers such
    // as 2, 9 or -1 are reported instead, as the table of missing names further down shows.
    m_Mission.EnableInCloudEffect(true, 1);
    EXPECT_TRUE(m_vBadInput.empty());
}

TEST_F(CGameLuaListenerFlightTest, EvasionOfAHumanPlaneNamedDirectlyIsRefusedButReachedThroughItsGroup)
{
    CBasePlane& human = AddPlane("Hurricane", 1, 1);
    CBasePlane& wingman = AddPlane("Wingman_1");
    AddGroup("Squadron", {&human, &wingman});
    // Named directly, a human player's plane is refused with a message and its pilot keeps the old
    // setting. The group call below makes no such distinction and changes it.
    m_Mission.SetEvadeEnabled("Hurricane", false);
    EXPECT_TRUE(Pilot(human).IsEvadeEnabled());
    ASSERT_EQ(m_vBadInput.size(), 1u);
    EXPECT_NE(m_vBadInput[0].find("AI plane"), std::string::npos) << m_vBadInput[0];

    m_Mission.SetEvadeEnabled("Squadron", false);
    EXPECT_FALSE(Pilot(human).IsEvadeEnabled());
    EXPECT_FALSE(Pilot(wingman).IsEvadeEnabled());
    // A single member can be given back its evasion without touching the rest of the group.
    m_Mission.SetEvadeEnabled("Wingman_1", true);
    EXPECT_TRUE(Pilot(wingman).IsEvadeEnabled());
}

TEST_F(CGameLuaListenerFlightTest, KeepCloseWithAMissingTargetStillLetsTheGroupsAIPlanesGo)
{
    CBasePlane& human = AddPlane("Hurricane", 1, 1);
    CBasePlane& wingman = AddPlane("Wingman_1");
    CBasePlane& bomber = AddPlane("Bomber");
    AddGroup("Squadron", {&human, &wingman});
    m_Mission.SetKeepClose("Squadron", "Bomber", 100.0f, 300.0f);
    EXPECT_EQ(Pilot(wingman).GetKeepCloseTarget(), &bomber);
    // The distance is stored squared: 300 * 300 = 90000, so it must be compared with squared
    // distances.
    EXPECT_FLOAT_EQ(Pilot(wingman).GetKeepCloseStopDistance(), 90000.0f);
    EXPECT_EQ(Pilot(human).GetKeepCloseCalls(), 0) << "a human player's plane is no AI plane";

    // The missing target is still passed on as null to the AI members, which releases them from
    // the bomber. The second counted call shows that they were reached and not skipped.
    m_Mission.SetKeepClose("Squadron", "Nobody", 100.0f, 300.0f);
    EXPECT_EQ(Pilot(wingman).GetKeepCloseTarget(), nullptr);
    EXPECT_EQ(Pilot(wingman).GetKeepCloseCalls(), 2);
    EXPECT_EQ(m_vBadInput.size(), 1u);

    m_Mission.SetKeepClose("Bomber", "Wingman_1", 50.0f, 60.0f);
    EXPECT_EQ(Pilot(bomber).GetKeepCloseTarget(), &wingman);
    // A plane told to stay close to itself gets no target, and the earlier one is dropped as well.
    m_Mission.SetKeepClose("Bomber", "Bomber", 50.0f, 60.0f);
    EXPECT_EQ(Pilot(bomber).GetKeepCloseTarget(), nullptr) << "never its own plane";
}

TEST_F(CGameLuaListenerFlightTest, TurnBackAndMissionBoxReachTheGroupsPlanesAndAMissingBoxClearsIt)
{
    CBasePlane& first = AddPlane("Wingman_1");
    CBasePlane& second = AddPlane("Wingman_2");
    CBasePlane& alone = AddPlane("Bomber");
    AddGroup("Squadron", {&first, &second});
    CVNAABox& box = AddBox("Arena");

    m_Mission.SetTurnBackEnabled("Squadron", false);
    EXPECT_FALSE(Pilot(first).IsTurnBackEnabled());
    EXPECT_FALSE(Pilot(second).IsTurnBackEnabled());
    // Turning back is on from the start; the plane outside the group still has it.
    EXPECT_TRUE(Pilot(alone).IsTurnBackEnabled());
    m_Mission.SetTurnBackEnabled("Bomber", false);
    EXPECT_FALSE(Pilot(alone).IsTurnBackEnabled());

    m_Mission.SetPlaneBox("Squadron", "Arena");
    m_Mission.SetPlaneBox("Bomber", "Arena");
    EXPECT_EQ(Pilot(first).GetMissionArea(), &box);
    EXPECT_EQ(Pilot(alone).GetMissionArea(), &box);
    EXPECT_TRUE(m_vBadInput.empty());
    // A box name that is not found is reported and also acts as a release: the group's planes lose
    // their area, while the plane set by its own name keeps it.
    m_Mission.SetPlaneBox("Squadron", "Nowhere");
    EXPECT_EQ(Pilot(first).GetMissionArea(), nullptr);
    EXPECT_EQ(Pilot(second).GetMissionArea(), nullptr);
    EXPECT_EQ(Pilot(alone).GetMissionArea(), &box);
    EXPECT_EQ(m_vBadInput.size(), 1u);
    m_Mission.SetPlaneBox("Nobody", "Arena");
    EXPECT_EQ(m_vBadInput.size(), 2u) << "a name that is neither group nor object";
}

TEST_F(CGameLuaListenerFlightTest, AnEnforcedPathHoldsThePlaneAndAMissingOneEndsIt)
{
    CBasePlane& plane = AddPlane("Bomber");
    CPath3D& path = AddPath("Route");
    m_Mission.EnforcedPathFollowing("Bomber", "Route", 0.25f);
    EXPECT_TRUE(Pilot(plane).IsOnEnforcedPath());
    // While it is held on the path the pilot does not follow its group's orders.
    EXPECT_FALSE(Pilot(plane).IsFollowingGroupOrders());
    CPlaneControlManager& controls = *plane.GetControlManager();
    // Checked before use, as the next lines read the path and the speed through it.
    ASSERT_NE(controls.GetFollowPathControl(), nullptr);
    EXPECT_EQ(controls.GetFollowPathControl()->GetPath(), &path);
    EXPECT_FLOAT_EQ(controls.GetFollowPathControl()->GetSpeed(), 0.25f);
    // The script call prepares the path control; the change of the current control is seen after
    // an update, here and again when the path ends.
    plane.Update(0.1f);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_FOLLOW_PATH);

    // A path that is not found ends the current one, so a script can use an unknown name to let
    // the plane go.
    m_Mission.EnforcedPathFollowing("Bomber", "Nowhere", 0.25f);
    EXPECT_FALSE(Pilot(plane).IsOnEnforcedPath());
    plane.Update(0.1f);
    EXPECT_EQ(controls.GetCurrentIndex(), PCS_FLYING) << "the control of the plane's state runs again";
}

TEST_F(CGameLuaListenerFlightTest, ANamedSkillRecordGoesToTheAIPilot)
{
    CBasePlane& plane = AddPlane("Ace");
    // Borrows the first named record of the global game data, which is copied and put back,
    // because other tests see the same table.
    SPilotSkillDesc& named = CGlobalData::GetInstance()->m_gameData.m_aNamedSkills[0];
    const SPilotSkillDesc saved = named;
    std::strcpy(named.m_acConfigName, "Skill_Ace_Wingman");
    named.m_bValid = true;
    m_Mission.SetPilotSkill("Ace", "Skill_Ace_Wingman");
    const SPilotSkillDesc* pSkill = Pilot(plane).GetPilotSkill();
    // Judged before the record is restored: the pilot's pointer may lead to this very record, and
    // the name would be gone by then. The result is therefore kept in a flag and tested last.
    const bool bHasTheRecord = pSkill && pSkill->HasConfigName("Skill_Ace_Wingman");
    named = saved;
    EXPECT_TRUE(bHasTheRecord);
    EXPECT_TRUE(m_vBadInput.empty());
}

// Only an attacking pilot is bound anew to the terrain's area for its side; any other keeps its
// binding, and the side changes either way.
struct SSideCase
{
    // Set on the pilot before its side changes; whether the pilot is bound to the area depends on
    // it.
    int32_t m_iOrder;
    int32_t m_iBindings;
};

class CConflictSideTest : public CGameLuaListenerFlightTest, public ::testing::WithParamInterface<SSideCase>
{
};

TEST_P(CConflictSideTest, AnAttackingPilotIsBoundToTheTerrainsAreaForItsNewSide)
{
    STerrainInfo terrain;
    terrain.m_fCentreX = 1000.0f;
    terrain.m_fCentreY = 2000.0f;
    terrain.m_fHalfSizeX = 3000.0f;
    terrain.m_fHalfSizeY = 4000.0f;
    terrain.m_fMinHeight = 100.0f;
    terrain.m_fMaxHeight = 900.0f;
    // The session is given the address of a local object, so it has to be cleared again at the end
    // of the test, before terrain goes out of scope.
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = &terrain;
    CBasePlane& plane = AddPlane("Zero");
    // Starts as an enemy so that the script's "Allied" is a real change and the marker has to be
    // made again.
    plane.GetDesc().m_eConflictSide = ECS_ENEMY;
    Pilot(plane).SetOrderType(GetParam().m_iOrder);

    m_Mission.SetConflictSide("Zero", "Allied");
    EXPECT_EQ(plane.GetDesc().m_eConflictSide, ECS_ALLIED);
    // Player 0's HUD gives the plane a marker anew, of its new side.
    EXPECT_EQ(Player().GetMarkers()->GetMarkerKind(&plane), CMarkers::MK_FRIEND);
    EXPECT_EQ(Pilot(plane).GetSideBindings(), GetParam().m_iBindings);
    // Pilots with other orders are not bound, so there is no area of this terrain to compare.
    if (GetParam().m_iBindings > 0)
    {
        const SAIPlaneArea& area = Pilot(plane).GetPatrolBox();
        EXPECT_FLOAT_EQ(area.m_afCentre[0], 1000.0f);
        EXPECT_FLOAT_EQ(area.m_afCentre[1], 2000.0f);
        EXPECT_FLOAT_EQ(area.m_afCentre[2], 350.0f);
        EXPECT_FLOAT_EQ(area.m_afCentre[3], 1.0f);
        // The area is 500 smaller than the terrain on each side: 3000 - 500 = 2500, and 4000 - 500
        // = 3500 for the other axis.
        EXPECT_FLOAT_EQ(area.m_afHalfExtents[0], 2500.0f);
        EXPECT_FLOAT_EQ(area.m_afHalfExtents[1], 3500.0f);
        // Half of the height range: (900 - 100) / 2 = 400.
        EXPECT_FLOAT_EQ(area.m_afHalfExtents[2], 400.0f);
        EXPECT_FLOAT_EQ(area.m_afHalfExtents[3], 1.0f);
    }
    CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
}

// The four attack orders bind once each. Flying to a point and keeping something alive stand for
// the orders that do not.
INSTANTIATE_TEST_SUITE_P(Table, CConflictSideTest,
                         ::testing::Values(SSideCase{EPOT_ROUND_ATTACK, 1}, SSideCase{EPOT_ATTACK, 1},
                                           SSideCase{EPOT_GROUNDATTACK, 1}, SSideCase{EPOT_ACE_ATTACK, 1},
                                           SSideCase{EPOT_FLYTO, 0}, SSideCase{EPOT_KEEP_ALIVE, 0}));

// Every operation with a name or player that matches nothing answers its neutral value and
// says so once in the run log, however often the script asks.
struct SMissingFlightCase
{
    // Also becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* m_szName;
    // Returns float for every operation, so that calls with and without an answer fit one table.
    // Those without one return 0 themselves, and an integer answer is converted.
    std::function<float(CVorennaMission&)> m_Call;
    float m_fNeutral;
};

class CMissingFlightNameTest : public CGameLuaListenerFlightTest,
                               public ::testing::WithParamInterface<SMissingFlightCase>
{
};

TEST_P(CMissingFlightNameTest, AMissingTargetAnswersTheNeutralValueWithOneBadInputLine)
{
    const SMissingFlightCase& c = GetParam();
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    // The same call again: the answer must not change, and the count below must stay at one
    // message.
    EXPECT_FLOAT_EQ(c.m_Call(m_Mission), c.m_fNeutral);
    ASSERT_EQ(m_vBadInput.size(), 1u);
    // The prefix ties the message to the script listener, so one from a deeper layer would not
    // pass.
    EXPECT_NE(m_vBadInput[0].find("CVorennaSceneBaseGameLuaListener::"), std::string::npos) << m_vBadInput[0];
}

// Rows with a player number use 2, 9 or -1, since an empty slot 1 is passed over quietly. The
// second row has both an empty name and a bad player and must still produce a single message.
const SMissingFlightCase kMissingFlightCases[] = {
    {"SwitchPlayerToObject", [](CVorennaMission& m) { m.SwitchPlayerToObject("Nobody", 0); return 0.0f; }, 0.0f},
    {"SwitchPlayerToObjectPlayer", [](CVorennaMission& m) { m.SwitchPlayerToObject("", 2); return 0.0f; }, 0.0f},
    {"SwitchPlayerAIController", [](CVorennaMission& m) { m.SwitchPlayerAIController(true, 2); return 0.0f; }, 0.0f},
    {"ConstantShake", [](CVorennaMission& m) { m.SetCameraConstantShakeIntensity(1, 1, 2); return 0.0f; }, 0.0f},
    {"HandShake", [](CVorennaMission& m) { m.SetCameraHandShakeIntensity(1, 1, -1); return 0.0f; }, 0.0f},
    {"AdditionalShake", [](CVorennaMission& m) { m.AdditionalCameraShake(1, 1, 9); return 0.0f; }, 0.0f},
    {"AddRumble", [](CVorennaMission& m) { m.AddRumble(2, 1, 1); return 0.0f; }, 0.0f},
    {"SetDOFFocusPoint", [](CVorennaMission& m) { m.SetDOFFocusPoint("Nobody", 1, 2, 3); return 0.0f; }, 0.0f},
    {"FloatingEffect", [](CVorennaMission& m) { m.EnablePlaneFloatingEffect("Nobody"); return 0.0f; }, 0.0f},
    {"LandingGearOpen", [](CVorennaMission& m) { m.LandingGearOpen("Nobody", true); return 0.0f; }, 0.0f},
    {"BlockLandingGear", [](CVorennaMission& m) { m.BlockLandingGear("Nobody", true); return 0.0f; }, 0.0f},
    {"RotateObject", [](CVorennaMission& m) { m.RotateObject("Nobody", 1, 2, 3, 4); return 0.0f; }, 0.0f},
    {"ChangeSecondWeapon", [](CVorennaMission& m) { m.ChangeSecondWeapon("Nobody", "Rocket"); return 0.0f; }, 0.0f},
    {"SetPlaneKamikaze", [](CVorennaMission& m) { m.SetPlaneKamikaze("Nobody", true); return 0.0f; }, 0.0f},
    {"SetEvadeEnabled", [](CVorennaMission& m) { m.SetEvadeEnabled("Nobody", true); return 0.0f; }, 0.0f},
    {"SetTurnBackEnabled", [](CVorennaMission& m) { m.SetTurnBackEnabled("Nobody", true); return 0.0f; }, 0.0f},
    {"EnforcedPath", [](CVorennaMission& m) { m.EnforcedPathFollowing("Nobody", "Path", 1); return 0.0f; }, 0.0f},
    {"GetPlayerControlMode", [](CVorennaMission& m) { return float(m.GetPlayerControlMode(2)); }, -1.0f},
};

// Names each test after its row, so a failure shows the operation and not just an index.
INSTANTIATE_TEST_SUITE_P(EachOperation, CMissingFlightNameTest, ::testing::ValuesIn(kMissingFlightCases),
                         [](const ::testing::TestParamInfo<SMissingFlightCase>& info) { return info.param.m_szName; });

// The turret calls name an object that does not exist, yet no bad input is recorded: they never
// look it up. The three input queries answer 0 for a player without a plane, also without a
// message.
TEST_F(CGameLuaListenerFlightTest, TheTurretStubsOnlyReportAndTheInputsWithoutAPlaneAreZero)
{
    m_Mission.SwitchToTurretCamera("Turret", 0, 0);
    m_Mission.SetTurretAzimuthOrientation("Turret", 90.0f);
    EXPECT_TRUE(m_vBadInput.empty());
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerRudderbar(), 0.0f);
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerHeightSteer(), 0.0f);
    EXPECT_FLOAT_EQ(m_Mission.GetPlayerFlaps(), 0.0f);
}
} // namespace
