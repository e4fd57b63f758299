// A goal listener that makes no goals: every creation answers null.
#pragma once

#include "Game/VNLuaInterface/Listeners/GoalLuaListener.h"

// Stands in where a goal listener is needed but its goals do not matter. It keeps no state and
// ignores its arguments, so one object can serve any number of calls, and whoever calls it must
// cope with a null goal.
class CNullGoalListener : public IGoalLuaListener
{
public:
    // The override on each operation turns a changed signature in the interface into a compile
    // error here, instead of a method that is silently never called.
    IGoal* CreateDistanceGoal(const char*, const char*, float, const char*, bool) override { return nullptr; }
    IGoal* CreateLeaveAreaGoal(const char*, const char*, float, const char*, bool) override { return nullptr; }
    IGoal* CreateHPGoal(const char*, float, const char*) override { return nullptr; }
    IGoal* CreatePositionGoal(const char*, const OrvexVector3f&, float, const char*) override { return nullptr; }
    IGoal* CreateTimerGoal(float, int32_t, const char*) override { return nullptr; }
    // The operations that take a number between the texts keep the listener's order, which is not
    // always the script's; GoalFunctionsTest.cpp shows how the two map.
    IGoal* CreateHitByWeapon(const char*, int32_t, const char*) override { return nullptr; }
    IGoal* CreateNumOfObjectsInGroupGoal(const char*, int32_t, const char*) override { return nullptr; }
    IGoal* CreateParatrooperLandedSuccessfullyGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreateParatrooperLandedFailedGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreatePlaneLandedGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreatePlaneLandedAndStoppedGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreatePlaneCrashedGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreateTurretsDestroyed(const char*, const char*) override { return nullptr; }
    IGoal* CreatePlaneStratShootGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreateObjectivesCountGoal(const char*, int32_t, const char*) override { return nullptr; }
    IGoal* CreateTakingOffFinishGoal(const char*, const char*) override { return nullptr; }
    IGoal* CreateEnterCloudGoal(const char*, int32_t, const char*) override { return nullptr; }
    IGoal* CreateLeaveCloudGoal(const char*, int32_t, const char*) override { return nullptr; }
    // The parameters are the same as for leaving a view, so the compiler would not notice the two
    // being confused.
    IGoal* CreateEnterFrustumGoal(const char*, float, float, int32_t, const char*) override { return nullptr; }
    IGoal* CreateLeaveFrustumGoal(const char*, float, float, int32_t, const char*) override { return nullptr; }
    IGoal* CreatePathProgressGoal(const char*, const char*, float, const char*) override { return nullptr; }
    IGoal* CreateAABoxGoal(const char*, const char*, bool, const char*) override { return nullptr; }
    IGoal* CreatePlayersDistanceGoal(const char*, float, const char*, bool) override { return nullptr; }
};
