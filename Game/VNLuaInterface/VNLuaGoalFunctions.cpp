// The GOAL_ functions of mission scripts: each asks the goal listener (the mission's goal
// manager) for one goal that calls a script function back when its condition holds.
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"

#include <lua.hpp>

namespace
{
int GOAL_CreatePlaneTakeOffGoal(lua_State*)
{
    LuaNotImplemented("CVNLuaInterface::GOAL_CreatePlaneTakeOffGoal", "83");
    return 0;
}

const SLuaScriptFunction g_aLuaGoalFunctions[] = {
    {"GOAL_CreatePlaneTakeOffGoal", &GOAL_CreatePlaneTakeOffGoal},
};
} // namespace

SLuaFunctionGroup LuaGoalFunctions() { return MakeLuaFunctionGroup(g_aLuaGoalFunctions); }
