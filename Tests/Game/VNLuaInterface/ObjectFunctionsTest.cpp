// The GAME_ functions on objects, planes and groups as a mission script calls them: what every
// game listener is handed by each command (with its odd argument rules), what the queries push
// from the first listener or from all of them, their defaults without a mission, and the
// bad-input line with the command skipped for a missing or mistyped argument.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Stands in for a mission on both sides of a test: as a listener it receives what the script
// functions hand over, and as a CCallRecorder it lets RunRows compare that with the rows. Commands
// go through Say and leave a text such as "SetActive(Train,true)". Queries return a set value
// without calling Say, which is why the query rows expect an empty call text.
struct SObjectRecorder : IGameLuaListener, CCallRecorder
{
    // A script number is accepted as a name: 12 arrives as the text "12". A missing name stops the
    // command before it gets here.
    void ActivateGroup(const char* s) override { Say("ActivateGroup", s); }
    // The flag has to be a real Lua boolean. Passing 1 is refused with the bad-input line, and
    // this method isn't reached.
    void SetActive(const char* s, bool b) override { Say("SetActive", s, b); }
    void MakeImmortal(const char* s, bool b) override { Say("MakeImmortal", s, b); }
    void KillObject(const char* s) override { Say("KillObject", s); }
    // The label passed to Say is shorter than the method name, and the rows spell out the label,
    // so the two must change together. A mistyped part such as 'two' doesn't stop the command: the
    // bad-input line is said and the call still arrives with -1.
    void SetObjectHitPointsNormalized(const char* s, float f, int i) override { Say("SetHP", s, f, i); }
    void ChangeObjectHitPoints(const char* s, float a, float b, float c) override { Say("ChangeHP", s, a, b, c); }
    void ArmObject(const char* s) override { Say("ArmObject", s); }
    void SetKeepClose(const char* s, const char* t, float a, float b) override { Say("SetKeepClose", s, t, a, b); }
    void ShipKamikaze(const char* s, const char* t, float f) override { Say("ShipKamikaze", s, t, f); }
    void BlockLandingGear(const char* s, bool b) override { Say("BlockLandingGear", s, b); }
    void ChangeSecondWeapon(const char* s, const char* w) override { Say("ChangeSecondWeapon", s, w); }
    void AddSecondaryWeapon(int i, const char* w) override { Say("AddSecondaryWeapon", i, w); }
    void EnablePlaneFloatingEffect(const char* s) override { Say("EnableFloating", s); }
    // Without a usable number the count arrives as 0. A surplus third argument also discards a
    // valid one, so ('Ju52', 3, 4) gives 0, and no bad-input line is said.
    void JumpParatrooper(const char* s, int i) override { Say("JumpParatrooper", s, i); }
    void TankFakeShotFire(const char* s) override { Say("TankFakeShotFire", s); }
    // The row passes 1, 2, 3, 4, all different, so two swapped floats would show up in the
    // recorded text.
    void TankShoot(const char* s, float a, float b, float c, float d) override { Say("TankShoot", s, a, b, c, d); }
    void FakeFragWeapon(int i, float a, float b) override { Say("FakeFragWeapon", i, a, b); }
    void SetGroupExplosionLimit(const char* s, float f) override { Say("SetGroupExplosionLimit", s, f); }
    // A missing speed arrives as -1. A word also gives -1 but adds the bad-input line, unlike
    // EnforcedPathFollowing, which turns a word into 0 silently.
    void TeleportObject(const char* s, const char* t, float f) override { Say("TeleportObject", s, t, f); }
    void RotateObject(const char* s, float a, float b, float c, float d) override { Say("RotateObject", s, a, b, c, d); }
    void EnforcedPathFollowing(const char* s, const char* p, float f) override { Say("EnforcedPath", s, p, f); }
    // The script's boolean arrives as an int, so true is recorded as 1. Left out, the flag is 0
    // and the last value is -1; the first three arguments are required.
    void SmoothPathFollow(const char* s, const char* p, float f, int i, float t) override
    {
        Say("SmoothPathFollow", s, p, f, i, t);
    }
    // A mistyped position doesn't skip the command: 'half' arrives as -1 together with the
    // bad-input line.
    void SetObjectPathPosition(const char* s, float f) override { Say("SetObjectPathPosition", s, f); }
    void CheckpointStoreObjectPathPosition(const char* s) override { Say("StorePathPosition", s); }
    // The name is optional and arrives as a null pointer when the script gives only the flag. The
    // row expects it recorded as "null", so Say has to accept a null text here.
    void SetOrdinaryMarkersVisibleWhenOffscreen(bool b, const char* s) override { Say("OffscreenMarkers", b, s); }

    // Building a std::string from a null pointer is undefined, so this relies on a missing name
    // being refused before any listener is asked, as the GAME_IsPlaneFlying() row expects.
    bool IsPlaneFlying(const char* s) override { return std::string(s) == "Spit_1"; }
    // 7 can't be mistaken for the -1 pushed when there is no listener.
    int GetNumOfObjectsInGroup(const char*) override { return 7; }
    // 250.5 has an exact float value, so it prints unchanged. It also differs from -1, the result
    // without a listener, and from 0, the interface's own answer.
    float GetObjectAltitude(const char*) override { return 250.5f; }
    bool IsInsideAABox(const char*, const char* b) override { return std::string(b) == "Box"; }
    // The script's index arrives unshifted: asking for cloud 1 matches m_iCloud 1. The part number
    // of GAME_SetObjectHitPoints, by contrast, is lowered by one.
    bool IsObjectInCloud(const char*, int i) override { return i == m_iCloud; }
    int GetPlaneSkin(const char*) override { return m_iSkin; }
    // Returns the pointer as it was set, without a copy. The tests assign string literals, which
    // outlive every call.
    const char* GetPlaneType(const char*) override { return m_szType; }

    // -1 matches none of the cloud numbers the rows ask for, so an untouched recorder answers
    // false.
    int m_iCloud = -1;
    // -1 counts as no answer, so an untouched recorder leaves another listener's skin standing.
    int m_iSkin = -1;
    const char* m_szType = nullptr;
};

class CObjectFunctionsTest : public CScriptCallTableTest
{
};
} // namespace

// Runs each command with good, missing, mistyped and surplus arguments. An empty call text means
// the command was skipped. The bad-input line and the skipping are separate outcomes: some rows
// expect the line and the call together.
TEST_F(CObjectFunctionsTest, CommandsHandTheirArgumentsToEveryListenerOrSayWhatIsWrong)
{
    // Two recorders are needed to show that a command reaches more than the first listener. Both
    // are locals registered by address, so every script call has to run before this body ends.
    SObjectRecorder mission, flak;
    Lua().AddGameListener(&mission);
    Lua().AddGameListener(&flak);
    // Each row holds the script call, the text the recorders should hold, the pushed result as
    // text, and whether the bad-input line is expected. Commands push nothing, so their result
    // reads "nil".
    const SScriptCallRow rows[] = {
        {"GAME_ActivateGroup('Luftwaffe')", "ActivateGroup(Luftwaffe)", "nil", false},
        {"GAME_ActivateGroup(12)", "ActivateGroup(12)", "nil", false},
        {"GAME_ActivateGroup()", "", "nil", true},
        {"GAME_SetActive('Train', true)", "SetActive(Train,true)", "nil", false},
        {"GAME_SetActive('Train', 1)", "", "nil", true},
        {"GAME_Immortalize('Radar', false)", "MakeImmortal(Radar,false)", "nil", false},
        {"GAME_DestroyObject({})", "", "nil", true},
        // The part is counted from 1; without it every part (-1).
        {"GAME_SetObjectHitPoints('Radar', 0.5)", "SetHP(Radar,0.5,-1)", "nil", false},
        {"GAME_SetObjectHitPoints('Radar', 0.5, 2)", "SetHP(Radar,0.5,1)", "nil", false},
        {"GAME_SetObjectHitPoints('Radar', 0.5, 'two')", "SetHP(Radar,0.5,-1)", "nil", true},
        // Four values are read whatever the count; a count other than four is said.
        {"GAME_ChangeObjectHitPoints('Radar', 1, 2, 3)", "ChangeHP(Radar,1,2,3)", "nil", false},
        {"GAME_ChangeObjectHitPoints('Radar', 1, 2, 3, 4)", "ChangeHP(Radar,1,2,3)", "nil", true},
        {"GAME_ChangeObjectHitPoints('Radar', 1, 2)", "", "nil", true},
        {"GAME_ArmObject('Flak_1')", "ArmObject(Flak_1)", "nil", false},
        {"GAME_KeepClose('Bf_1', 'Bf_2', 100, 50)", "SetKeepClose(Bf_1,Bf_2,100,50)", "nil", false},
        {"GAME_KeepClose('Bf_1', 'Bf_2', 100)", "", "nil", true},
        // Exactly three or nothing.
        {"GAME_ShipKamikaze('Ship', 'Dock', 3)", "ShipKamikaze(Ship,Dock,3)", "nil", false},
        {"GAME_ShipKamikaze('Ship', 'Dock')", "", "nil", true},
        {"GAME_ShipKamikaze('Ship', 'Dock', 3, 4)", "", "nil", true},
        {"GAME_BlockLandingGear('Spit_1', true)", "BlockLandingGear(Spit_1,true)", "nil", false},
        {"GAME_ChangeSecondWeapon('Spit_1', 'Bomb')", "ChangeSecondWeapon(Spit_1,Bomb)", "nil", false},
        {"GAME_ChangeSecondWeapon('Spit_1', 'Bomb', 1)", "ChangeSecondWeapon(Spit_1,Bomb)", "nil", true},
        // Names the listeners look up or read the first letter of never arrive null.
        {"GAME_AddSecondaryWeapon(1, 'Rocket')", "AddSecondaryWeapon(1,Rocket)", "nil", false},
        {"GAME_AddSecondaryWeapon(1)", "", "nil", true},
        {"GAME_AddSecondaryWeapon(1, nil)", "", "nil", true},
        {"Game_EnablePlaneFloatingEffect('Spit_1')", "EnableFloating(Spit_1)", "nil", false},
        {"Game_EnablePlaneFloatingEffect()", "", "nil", true},
        {"GAME_TankFakeShotFire(true)", "", "nil", true},
        {"GAME_TankShoot('Panzer', 1, 2, 3, 4)", "TankShoot(Panzer,1,2,3,4)", "nil", false},
        {"GAME_TankShoot(nil, 1, 2, 3, 4)", "", "nil", true},
        {"GAME_TankShoot('Panzer', 1, 2, 3)", "", "nil", true},
        // The number is read only with exactly two arguments.
        {"GAME_JumpParatrooper('Ju52', 3)", "JumpParatrooper(Ju52,3)", "nil", false},
        {"GAME_JumpParatrooper('Ju52', 3, 4)", "JumpParatrooper(Ju52,0)", "nil", false},
        {"GAME_JumpParatrooper('Ju52')", "JumpParatrooper(Ju52,0)", "nil", false},
        // Numbers tested as texts: a word is handed as 0.
        {"GAME_FakeFragWeapon(0, '0.5', 20)", "FakeFragWeapon(0,0.5,20)", "nil", false},
        {"GAME_FakeFragWeapon(0, 'strong', 20)", "FakeFragWeapon(0,0,20)", "nil", false},
        {"GAME_FakeFragWeapon(0, 1)", "", "nil", true},
        {"GAME_EnforcedPathFollowing('Spit_1', 'Path', 'fast')", "EnforcedPath(Spit_1,Path,0)", "nil", false},
        {"GAME_EnforcedPathFollowing('Spit_1', 'Path', 30)", "EnforcedPath(Spit_1,Path,30)", "nil", false},
        {"GAME_SmoothPathFollow('Truck', 'Road', 10)", "SmoothPathFollow(Truck,Road,10,0,-1)", "nil", false},
        {"GAME_SmoothPathFollow('Truck', 'Road', 10, true)", "SmoothPathFollow(Truck,Road,10,1,-1)", "nil", false},
        {"GAME_SmoothPathFollow('Truck', 'Road', 10, true, 0.5)", "SmoothPathFollow(Truck,Road,10,1,0.5)", "nil", false},
        {"GAME_SmoothPathFollow('Truck', 'Road')", "", "nil", true},
        {"GAME_SetGroupExplosionLimit('Convoy', 3)", "SetGroupExplosionLimit(Convoy,3)", "nil", false},
        // The speed is read only with exactly three arguments.
        {"GAME_TeleportObject('Spit_1', 'Spawn')", "TeleportObject(Spit_1,Spawn,-1)", "nil", false},
        {"GAME_TeleportObject('Spit_1', 'Spawn', 90)", "TeleportObject(Spit_1,Spawn,90)", "nil", false},
        {"GAME_TeleportObject('Spit_1', 'Spawn', 90, 1)", "TeleportObject(Spit_1,Spawn,-1)", "nil", false},
        {"GAME_TeleportObject('Spit_1', 'Spawn', 'fast')", "TeleportObject(Spit_1,Spawn,-1)", "nil", true},
        {"GAME_RotateObject('Spit_1', 1, 2, 3, 4)", "RotateObject(Spit_1,1,2,3,4)", "nil", false},
        {"GAME_SetObjectPathPosition('Truck', 0.25)", "SetObjectPathPosition(Truck,0.25)", "nil", false},
        {"GAME_SetObjectPathPosition('Truck', 'half')", "SetObjectPathPosition(Truck,-1)", "nil", true},
        {"GAME_CheckpointStoreObjectPathPosition('Truck')", "StorePathPosition(Truck)", "nil", false},
        {"GAME_CheckpointStoreObjectPathPosition('Truck', 1)", "StorePathPosition(Truck)", "nil", true},
        // One or two arguments, the name only with two; else nothing at all.
        {"GAME_ShowOrdinaryMarkersWhenOffscreen(true)", "OffscreenMarkers(true,null)", "nil", false},
        {"GAME_ShowOrdinaryMarkersWhenOffscreen(false, 'Convoy')", "OffscreenMarkers(false,Convoy)", "nil", false},
        {"GAME_ShowOrdinaryMarkersWhenOffscreen()", "", "nil", true},
        {"GAME_ShowOrdinaryMarkersWhenOffscreen(true, 'Convoy', 3)", "", "nil", true},
    };
    RunRows(rows, mission, flak);
}

// Works in two stages whose order matters: the defaults are checked while no listener is
// registered, and only then are the two recorders added. Registering them earlier would replace
// the defaults with their answers.
TEST_F(CObjectFunctionsTest, QueriesAskTheFirstListenerOrCombineAllAndPushTheirDefaultsWithout)
{
    // No mission: the defaults, nothing called.
    const SScriptCallRow defaults[] = {
        {"GAME_IsPlaneFlying('Spit_1')", "", "false", false},
        {"GAME_GetNumOfObjectsInGroup('Luftwaffe')", "", "-1", false},
        {"GAME_GetObjectsHealthPoints('Radar')", "", "-1", false},
        {"GAME_GetDistance2D('A', 'B')", "", "-1", false},
        {"GAME_GetObjectAltitude('Spit_1')", "", "-1", false},
        {"GAME_GetObjectPathPosition('Truck')", "", "-1", false},
        {"GAME_IsInsideAABox('Spit_1', 'Box')", "", "false", false},
        {"GAME_IsObjectInCloud('Spit_1', 0)", "", "false", false},
        {"GAME_GetPlaneSkin('Spit_1')", "", "-1", false},
        {"GAME_GetPlaneType('Spit_1')", "", "nil", false},
        {"GAME_GetPlaneCamouflage('Spit_1')", "", "nil", false},
        {"GAME_IsAnyMarkerVisible('Convoy')", "", "false", false},
    };
    // Nothing is registered yet, so one recorder that stays empty can serve as both recorders
    // RunRows takes.
    CCallRecorder none;
    RunRows(defaults, none, none);

    SObjectRecorder mission, flak;
    // Only the first listener has a skin. The second still answers -1 afterwards, and the row
    // expects 5, so a later -1 must not overwrite it.
    mission.m_iSkin = 5;
    // Only the second listener knows cloud 1, so the true result for index 1 shows that the query
    // goes on after the first one answers false.
    flak.m_iCloud = 1;
    mission.m_szType = "Spitfire";
    Lua().AddGameListener(&mission);
    Lua().AddGameListener(&flak);
    // A refused query still pushes its default: a table as group name gives -1 plus the bad-input
    // line. A surplus argument is milder: GAME_GetObjectAltitude('Spit_1', 2) says the line but
    // still pushes 250.5.
    const SScriptCallRow answers[] = {
        {"GAME_IsPlaneFlying('Spit_1')", "", "true", false},
        {"GAME_IsPlaneFlying('Bf_1')", "", "false", false},
        {"GAME_IsPlaneFlying()", "", "false", true},
        {"GAME_GetNumOfObjectsInGroup('Luftwaffe')", "", "7", false},
        {"GAME_GetNumOfObjectsInGroup({})", "", "-1", true},
        {"GAME_GetObjectAltitude('Spit_1')", "", "250.5", false},
        {"GAME_GetObjectAltitude('Spit_1', 2)", "", "250.5", true},
        {"GAME_IsInsideAABox('Spit_1', 'Box')", "", "true", false},
        // Any listener answering true is enough; the last answer other than -1 counts.
        {"GAME_IsObjectInCloud('Spit_1', 1)", "", "true", false},
        {"GAME_IsObjectInCloud('Spit_1', 2)", "", "false", false},
        {"GAME_IsObjectInCloud('Spit_1')", "", "false", true},
        {"GAME_GetPlaneSkin('Spit_1')", "", "5", false},
        {"GAME_GetPlaneType('Spit_1')", "", "Spitfire", false},
    };
    RunRows(answers, mission, flak);
}

// A game listener that answers none of the queries itself (the fake flak of a player is one)
// answers with the interface's own bodies when it is asked first.
TEST_F(CObjectFunctionsTest, AListenerThatAnswersNothingItselfGivesTheInterfacesAnswers)
{
    // Creating an object of this empty struct compiles only while the interface has a body for
    // each of its methods. A pure virtual method added there would break this test.
    struct SQuiet : IGameLuaListener
    {
    } quiet;
    Lua().AddGameListener(&quiet);
    // Two rows tell the interface's bodies apart from the defaults without a listener: marker
    // visibility is true instead of false, and altitude is 0 instead of -1. The group size, health
    // and skin rows give -1 either way.
    const SScriptCallRow bodies[] = {
        {"GAME_IsAnyMarkerVisible('Convoy')", "", "true", false},
        {"GAME_GetNumOfObjectsInGroup('Luftwaffe')", "", "-1", false},
        {"GAME_GetNumOfActiveObjectsInGroup('Luftwaffe')", "", "-1", false},
        {"GAME_GetObjectAltitude('Spit_1')", "", "0", false},
        {"GAME_GetObjectsHealthPoints('Radar')", "", "-1", false},
        {"GAME_GetPlaneSkin('Spit_1')", "", "-1", false},
    };
    CCallRecorder none;
    // The quiet listener records nothing and isn't a CCallRecorder, so an empty recorder is passed
    // in its place.
    RunRows(bodies, none, none);
}

// With a single listener registered, the queries must push its answers without needing a second
// one. The recorder ignores the plane name for the type, so 'Player' gives "Hurricane" as any
// other name would.
TEST_F(CObjectFunctionsTest, TheMissionAloneAnswersQueries)
{
    SObjectRecorder mission;
    mission.m_szType = "Hurricane";
    Lua().AddGameListener(&mission);
    EXPECT_EQ(Eval("GAME_GetNumOfObjectsInGroup('Luftwaffe')"), "7");
    EXPECT_EQ(Eval("GAME_GetPlaneType('Player')"), "Hurricane");
    EXPECT_EQ(Eval("GAME_IsPlaneFlying('Spit_1')"), "true");
}

TEST_F(CObjectFunctionsTest, ThePlaneSkinIsTheLastAnswerOtherThanMinusOne)
{
    SObjectRecorder first, second;
    // Registration order decides which answer is last. With these two lines swapped, the case {4,
    // 5} would end in 4 instead of 5.
    Lua().AddGameListener(&first);
    Lua().AddGameListener(&second);
    const struct
    {
        int m_iFirst;
        int m_iSecond;
        const char* m_szSkin;
    } cases[] = {{5, -1, "5"}, {-1, 5, "5"}, {4, 5, "5"}, {-1, -1, "-1"}};
    // In {4, 5} the later 5 replaces 4; in {5, -1} the later -1 is passed over and 5 stays; with
    // {-1, -1} nothing replaces the starting -1. The recorders stay registered throughout, so both
    // skins are set anew in each round.
    for (const auto& c : cases)
    {
        first.m_iSkin = c.m_iFirst;
        second.m_iSkin = c.m_iSecond;
        // The two skins are added to the failure message because the script call is the same for
        // each case and wouldn't show which one failed.
        EXPECT_EQ(Eval("GAME_GetPlaneSkin('Spit_1')"), c.m_szSkin) << c.m_iFirst << " " << c.m_iSecond;
    }
}
