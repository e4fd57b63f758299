// The GOAL_ functions as a mission script calls them: each one's argument order reaching its
// creation operation on every goal listener, the extra names after the listed arguments handed
// to every goal made (texts and numbers as texts, in order, anything else dropped), and no goal
// at all for too few arguments or a listed argument of the wrong kind.
#include "Game/GoalManager/Goal.h"
#include "Game/VNLuaInterface/Listeners/GoalLuaListener.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs GOAL_ script calls against two recording listeners and compares what each was handed. A
// call goes through the script interface to a creation operation of SGoalRecorder, which writes
// its arguments down and answers a new goal; the interface then puts the extra script arguments on
// that goal, where Names reads them back. One test checks the argument order and the refusals, the
// other the extra names. Both listeners must see the same, which shows that a command reaches more
// than the first one registered.
struct SScriptGoal : IGoal
{
    // Does nothing, as these goals exist only to carry names and are not meant to be reached.
    void Check(float) override {}
};

// Writes each creation down and answers a goal of its own, with the names it was given.
struct SGoalRecorder : IGoalLuaListener, CCallRecorder
{
    // The recorder keeps ownership and hands out a plain pointer. That pointer stays good when the
    // vector grows, because only the owning pointers move and not the goals.
    IGoal* Make()
    {
        m_vGoals.push_back(std::make_unique<SScriptGoal>());
        return m_vGoals.back().get();
    }
    // The last goal's extra names joined with "|".
    std::string Names() const
    {
        // Stays empty both when no goal was made and when the last goal got no names, so an empty
        // text alone does not prove that a goal exists.
        std::string sNames;
        if (!m_vGoals.empty())
            for (const std::string& sName : m_vGoals.back()->GetObjects())
                sNames += (sNames.empty() ? "" : "|") + sName;
        return sNames;
    }

    IGoal* CreateDistanceGoal(const char* a, const char* b, float f, const char* c, bool b3) override
    {
        // Written in the listener's order, which differs from the script's: the script gives the
        // function name before the distance.
        Say("Distance", a, b, f, c, b3);
        return Make();
    }
    IGoal* CreateLeaveAreaGoal(const char* a, const char* b, float f, const char* c, bool b3) override
    {
        Say("LeaveArea", a, b, f, c, b3);
        return Make();
    }
    IGoal* CreateHPGoal(const char* s, float f, const char* c) override
    {
        Say("HP", s, f, c);
        return Make();
    }
    IGoal* CreatePositionGoal(const char* s, const OrvexVector3f& v, float r, const char* c) override
    {
        // The vector is split into its three numbers, since the recorder has a text form for plain
        // values only.
        Say("Position", s, v.x, v.y, v.z, r, c);
        return Make();
    }
    IGoal* CreateTimerGoal(float f, int32_t i, const char* c) override
    {
        Say("Timer", f, i, c);
        return Make();
    }
    IGoal* CreateHitByWeapon(const char* s, int32_t i, const char* c) override
    {
        Say("HitByWeapon", s, i, c);
        return Make();
    }
    IGoal* CreateNumOfObjectsInGroupGoal(const char* s, int32_t i, const char* c) override
    {
        Say("NumInGroup", s, i, c);
        return Make();
    }
    IGoal* CreateParatrooperLandedSuccessfullyGoal(const char* s, const char* c) override
    {
        Say("ParaLanded", s, c);
        return Make();
    }
    IGoal* CreateParatrooperLandedFailedGoal(const char* s, const char* c) override
    {
        Say("ParaFailed", s, c);
        return Make();
    }
    IGoal* CreatePlaneLandedGoal(const char* s, const char* c) override
    {
        Say("Landed", s, c);
        return Make();
    }
    IGoal* CreatePlaneLandedAndStoppedGoal(const char* s, const char* c) override
    {
        Say("LandedAndStopped", s, c);
        return Make();
    }
    IGoal* CreatePlaneCrashedGoal(const char* s, const char* c) override
    {
        Say("Crashed", s, c);
        return Make();
    }
    IGoal* CreateTurretsDestroyed(const char* s, const char* c) override
    {
        Say("Turrets", s, c);
        return Make();
    }
    IGoal* CreatePlaneStratShootGoal(const char* s, const char* c) override
    {
        // Recorded under the spelling of the script function, GOAL_CreatePlaneStartShootGoal, and
        // not that of the operation.
        Say("StartShoot", s, c);
        return Make();
    }
    IGoal* CreateObjectivesCountGoal(const char* s, int32_t i, const char* c) override
    {
        Say("Objectives", s, i, c);
        return Make();
    }
    IGoal* CreateTakingOffFinishGoal(const char* s, const char* c) override
    {
        Say("TakingOff", s, c);
        return Make();
    }
    IGoal* CreateEnterCloudGoal(const char* s, int32_t i, const char* c) override
    {
        Say("EnterCloud", s, i, c);
        return Make();
    }
    IGoal* CreateLeaveCloudGoal(const char* s, int32_t i, const char* c) override
    {
        Say("LeaveCloud", s, i, c);
        return Make();
    }
    IGoal* CreateEnterFrustumGoal(const char* s, float f, float d, int32_t i, const char* c) override
    {
        // The whole number is the player: the Coop script functions pass their own, the plain ones
        // pass 0.
        Say("EnterView", s, f, d, i, c);
        return Make();
    }
    IGoal* CreateLeaveFrustumGoal(const char* s, float f, float d, int32_t i, const char* c) override
    {
        Say("LeaveView", s, f, d, i, c);
        return Make();
    }
    IGoal* CreatePathProgressGoal(const char* s, const char* p, float f, const char* c) override
    {
        Say("PathProgress", s, p, f, c);
        return Make();
    }
    IGoal* CreateAABoxGoal(const char* s, const char* b, bool e, const char* c) override
    {
        Say("Box", s, b, e, c);
        return Make();
    }
    IGoal* CreatePlayersDistanceGoal(const char* s, float f, const char* c, bool b3) override
    {
        Say("PlayersDistance", s, f, c, b3);
        return Make();
    }

    // Never emptied during a test, so its size counts the goals made so far.
    std::vector<std::unique_ptr<IGoal>> m_vGoals;
};

// Adds nothing to the table runner; it only gives these tests a suite name of their own.
class CGoalFunctionsTest : public CScriptCallTableTest
{
};
} // namespace

TEST_F(CGoalFunctionsTest, EachFunctionReadsItsOwnOrderOrMakesNoGoal)
{
    SGoalRecorder manager, other;
    Lua().AddGoalListener(&manager);
    Lua().AddGoalListener(&other);
    // A refused call hands nothing to the listeners and says a bad-input line, as when a 1 stands
    // where true or false belongs or a table where the function's name does. The weapon mask
    // 0xFFFFFFF0 is 4294967280, which arrives as a signed 32-bit number: 4294967280 - 4294967296 =
    // -16. The last row is different: the take-off function is accepted without complaint yet asks
    // no listener for anything.
    const SScriptCallRow rows[] = {
        {"GOAL_CreatePositionGoal('Spit_1', 'OnThere', 500, 1, 2, 3)", "Position(Spit_1,1,2,3,500,OnThere)", "nil", false},
        {"GOAL_CreatePositionGoal('Spit_1', 'OnThere', 500, 1, 2)", "", "nil", true},
        {"GOAL_CreateDistanceGoal('A', 'B', 'OnNear', 300, true)", "Distance(A,B,300,OnNear,true)", "nil", false},
        {"GOAL_CreateDistanceGoal('A', 'B', 'OnNear', 300, 1)", "", "nil", true},
        {"GOAL_LeaveAreaGoal('A', 'B', 'OnAway', 300, false)", "LeaveArea(A,B,300,OnAway,false)", "nil", false},
        {"GOAL_CreateTimerGoal(10, 3, 'OnTick')", "Timer(10,3,OnTick)", "nil", false},
        {"GOAL_CreateTimerGoal(10, 3)", "", "nil", true},
        {"GOAL_CreateTimerGoal(10, 3, {})", "", "nil", true},
        {"GOAL_CreateHitByWeaponGoal('Radar', 0xFFFFFFF0, 'OnHit')", "HitByWeapon(Radar,-16,OnHit)", "nil", false},
        {"GOAL_CreatePlaneLandedGoal('Spit_1', 'OnLanded')", "Landed(Spit_1,OnLanded)", "nil", false},
        {"GOAL_CreatePlaneLandedGoal('Spit_1')", "", "nil", true},
        {"GOAL_CreatePlaneLandedAndStoppedGoal('Spit_1', 'F')", "LandedAndStopped(Spit_1,F)", "nil", false},
        {"GOAL_CreatePlaneCrashedGoal('Spit_1', 'F')", "Crashed(Spit_1,F)", "nil", false},
        {"GOAL_CreateNumOfObjectsInGroupGoal('Luftwaffe', 'OnFew', 2)", "NumInGroup(Luftwaffe,2,OnFew)", "nil", false},
        {"GOAL_CreateHPGoal('Radar', 0.25, 'OnDamaged')", "HP(Radar,0.25,OnDamaged)", "nil", false},
        {"GOAL_CreateTurretsOnObjectDestroyed('Ship', 'F')", "Turrets(Ship,F)", "nil", false},
        {"GOAL_CreateParatrooperLandedSuccessfullyGoal('Para', 'F')", "ParaLanded(Para,F)", "nil", false},
        {"GOAL_CreateParatrooperLandedFailedGoal('Para', 'F')", "ParaFailed(Para,F)", "nil", false},
        {"GOAL_CreatePlaneStartShootGoal('Bf_1', 'F')", "StartShoot(Bf_1,F)", "nil", false},
        {"GOAL_CreateTakingOffFinishGoal('Spit_1', 'F')", "TakingOff(Spit_1,F)", "nil", false},
        {"GOAL_CreateObjectivesCountGoal('Primary', 2, 'F')", "Objectives(Primary,2,F)", "nil", false},
        {"GOAL_CreateEnterCloudGoal('Spit_1', 1, 'F')", "EnterCloud(Spit_1,1,F)", "nil", false},
        {"GOAL_CreateLeaveCloudGoal('Spit_1', 1, 'F')", "LeaveCloud(Spit_1,1,F)", "nil", false},
        // Entering a view truncates the distance, leaving it does not.
        {"GOAL_CreateEnterFrustumGoal('Ship', 1.5, 150.5, 'F')", "EnterView(Ship,1.5,150,0,F)", "nil", false},
        {"GOAL_CreateLeaveFrustumGoal('Ship', 1.5, 150.5, 'F')", "LeaveView(Ship,1.5,150.5,0,F)", "nil", false},
        {"GOAL_CreateEnterFrustumGoalCoop('Ship', 1, 150.5, 1, 'F')", "EnterView(Ship,1,150,1,F)", "nil", false},
        {"GOAL_CreateLeaveFrustumGoalCoop('Ship', 1, 150.5, 2, 'F')", "LeaveView(Ship,1,150.5,2,F)", "nil", false},
        {"GOAL_CreateLeaveFrustumGoalCoop('Ship', 1, 150.5, 'F')", "", "nil", true},
        {"GOAL_CreatePathProgressGoal('Truck', 'Road', 0.5, 'F')", "PathProgress(Truck,Road,0.5,F)", "nil", false},
        {"GOAL_CreateAABoxGoal('Spit_1', 'Box', true, 'F')", "Box(Spit_1,Box,true,F)", "nil", false},
        {"GOAL_CreateAABoxGoal('Spit_1', 'Box', 'enter', 'F')", "", "nil", true},
        {"GOAL_CreatePlayersDistanceGoal('Ship', 'F', 900, false)", "PlayersDistance(Ship,900,F,false)", "nil", false},
        {"GOAL_CreatePlaneTakeOffGoal('Spit_1', 'F')", "", "nil", false},
    };
    // Each row is evaluated once, and both recorders must then hold the same text.
    RunRows(rows, manager, other);
}

TEST_F(CGoalFunctionsTest, EveryGoalMadeKeepsTheExtraTextsInOrder)
{
    SGoalRecorder manager, other;
    Lua().AddGoalListener(&manager);
    Lua().AddGoalListener(&other);
    // In the second case the table, the truth value and the nil are dropped, yet reading goes on
    // past the nil, giving "12|Spit_1|0.5". The case without extras comes right after it on
    // purpose of order: had no new goal been made, Names would still show those three. The last
    // case keeps an extra name that repeats the goal's own object.
    const struct
    {
        const char* m_szCall;
        const char* m_szNames;
    } cases[] = {
        {"GOAL_CreateTimerGoal(10, 1, 'OnTick', 'Spit_1', 'Spit_2', 'Spit_3')", "Spit_1|Spit_2|Spit_3"},
        {"GOAL_CreateTimerGoal(10, 1, 'OnTick', {}, 12, true, nil, 'Spit_1', 0.5)", "12|Spit_1|0.5"},
        {"GOAL_CreateTimerGoal(10, 1, 'OnTick')", ""},
        {"GOAL_CreatePlaneLandedGoal('Spit_1', 'OnLanded', 'Airfield')", "Airfield"},
        {"GOAL_CreatePositionGoal('Spit_1', 'OnThere', 500, 1, 2, 3, 'Spit_1')", "Spit_1"},
    };
    for (const auto& c : cases)
    {
        Eval(c.m_szCall);
        EXPECT_EQ(manager.Names(), c.m_szNames) << c.m_szCall;
        EXPECT_EQ(other.Names(), c.m_szNames) << c.m_szCall;
    }
    // Too few arguments: no listener is asked and no goal is made.
    const size_t uGoals = manager.m_vGoals.size();
    // Two arguments where three are needed: the function to call is left out.
    Eval("GOAL_CreateHPGoal('Radar', 0.5)");
    EXPECT_EQ(manager.m_vGoals.size(), uGoals);
}
