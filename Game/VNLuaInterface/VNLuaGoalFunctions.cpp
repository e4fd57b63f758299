// The GOAL_ functions of mission scripts: each reads its arguments in its own order (the
// callback comes second, third, fourth or last), asks every goal listener (the mission's goal
// manager) for one goal that calls the script function back when its condition holds, and hands
// each goal made the extra names the script put after the listed arguments: texts and numbers
// (as their text), in order; other values are dropped. Too few arguments, or a listed argument
// of the wrong kind, is said once per function and argument and no goal is made. Nothing is
// pushed back.
#include "Game/GoalManager/Goal.h"
#include "Game/VNLuaInterface/Listeners/GoalLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Makes the goal with every goal listener when the listed arguments were good, and gives each
// goal the extra names after the iListed arguments.
template <class F>
int GoalMake(lua_State* L, const CLuaCall& call, int32_t iListed, F&& create)
{
    // The callers read every listed argument before coming here, so this one check covers them
    // all; when any was bad, create, which holds the values read, is never run.
    if (!call.IsValid())
        return 0;
    // Gathered once, before the listeners are asked, so each goal made by this call gets the same
    // names.
    std::vector<std::string> vNames;
    // Lua counts arguments from 1, so the first extra one is at iListed + 1 and the last at
    // GetCount() itself. With 6 listed and 8 given, i takes 7 and 8; with exactly 6 the loop does
    // not run and the goals get an empty list.
    for (int32_t i = iListed + 1; i <= call.GetCount(); ++i)
    {
        // lua_isstring is true for numbers as well as texts. A skipped value leaves no gap: extras
        // "A", true, 7 become the two names "A" and "7".
        if (!lua_isstring(L, i))
            continue;
        size_t uLength = 0;
        // For a number this turns the stack slot itself into a text, which does no harm here
        // because the extra arguments are not read again.
        const char* szName = lua_tolstring(L, i, &uLength);
        // Lua owns the text, and the pointer holds only while the value stays on the stack, so the
        // bytes are copied. Passing the length keeps a text with a zero byte inside whole.
        vNames.emplace_back(szName, uLength);
    }
    // A listener may answer null when it makes no goal; the names are then simply not handed over,
    // and the other listeners are still asked.
    LuaEachListener(CVNLuaInterface::GetInstance()->GetGoalListeners(), [&](IGoalLuaListener* p) {
        if (IGoal* pGoal = create(p))
            pGoal->SetObjects(vNames);
    });
    // Lua takes this as the number of results, so a script sees the same whether goals were made
    // or refused.
    return 0;
}

// Kept registered for old scripts: the goal it names was never made.
int GOAL_CreatePlaneTakeOffGoal(lua_State*)
{
    // The arguments are not looked at, so a callback named in them is never passed on to a
    // listener.
    LuaNotImplemented("CVNLuaInterface::GOAL_CreatePlaneTakeOffGoal", "83");
    return 0;
}

// (object or group, callback, radius, x, y, z)
int GOAL_CreatePositionGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreatePositionGoal");
    // The count is a minimum, not an exact number, because whatever follows the sixth argument
    // becomes the names of the goal. A short call ends here, before any argument is read.
    if (!call.AtLeast(6))
        return 0;
    const char* szName = call.Text(1);
    const char* szCallback = call.Text(2);
    const float fRadius = call.Number(3);
    const float fX = call.Number(4);
    const float fY = call.Number(5);
    const float fZ = call.Number(6);
    const OrvexVector3f vPoint(fX, fY, fZ);
    // The listener wants the point before the radius and the callback last, unlike the script's
    // order. The lambda refers to the locals above, so it must be run before this function returns
    // and must not be kept.
    return GoalMake(L, call, 6,
                    [&](IGoalLuaListener* p) { return p->CreatePositionGoal(szName, vPoint, fRadius, szCallback); });
}

using GoalDistance = IGoal* (IGoalLuaListener::*)(const char*, const char*, float, const char*, bool);

// (A, B, callback, distance, 3D)
int GoalTwoObjects(lua_State* L, const char* szFunction, GoalDistance create)
{
    // The script's own function name is passed in, so that messages name the function the script
    // called and not this shared reader.
    CLuaCall call(L, szFunction);
    if (!call.AtLeast(5))
        return 0;
    const char* szA = call.Text(1);
    const char* szB = call.Text(2);
    const char* szCallback = call.Text(3);
    const float fDistance = call.Number(4);
    const bool b3D = call.Flag(5);
    // The member pointer chooses which goal is made. The callback and the distance change places
    // on the way: ("A", "B", "OnFar", 500, true) reaches the listener as ("A", "B", 500, "OnFar",
    // true).
    return GoalMake(L, call, 5, [&](IGoalLuaListener* p) { return (p->*create)(szA, szB, fDistance, szCallback, b3D); });
}

int GOAL_CreateDistanceGoal(lua_State* L)
{
    return GoalTwoObjects(L, "GOAL_CreateDistanceGoal", &IGoalLuaListener::CreateDistanceGoal);
}

int GOAL_LeaveAreaGoal(lua_State* L)
{
    // Reads exactly as GOAL_CreateDistanceGoal does; only the listener's method and the name in
    // messages differ.
    return GoalTwoObjects(L, "GOAL_LeaveAreaGoal", &IGoalLuaListener::CreateLeaveAreaGoal);
}

// (seconds, repeats, callback)
int GOAL_CreateTimerGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreateTimerGoal");
    if (!call.AtLeast(3))
        return 0;
    const float fTime = call.Number(1);
    // Handed on as read: zero and negative counts are not filtered here, so their meaning is up to
    // the listener.
    const int32_t iRepeat = call.Integer(2);
    const char* szCallback = call.Text(3);
    return GoalMake(L, call, 3, [&](IGoalLuaListener* p) { return p->CreateTimerGoal(fTime, iRepeat, szCallback); });
}

using GoalNameNumber = IGoal* (IGoalLuaListener::*)(const char*, int32_t, const char*);

// (name, whole number, callback)
int GoalNameNumberCallback(lua_State* L, const char* szFunction, GoalNameNumber create)
{
    CLuaCall call(L, szFunction);
    if (!call.AtLeast(3))
        return 0;
    const char* szName = call.Text(1);
    const int32_t iValue = call.Integer(2);
    const char* szCallback = call.Text(3);
    // Script and listener use the same order here, so nothing is rearranged. The number is not
    // checked against a range.
    return GoalMake(L, call, 3, [&](IGoalLuaListener* p) { return (p->*create)(szName, iValue, szCallback); });
}

int GOAL_CreateHitByWeaponGoal(lua_State* L)
{
    // What the number means depends on the listener's method given here; the shared reader only
    // requires a whole number.
    return GoalNameNumberCallback(L, "GOAL_CreateHitByWeaponGoal", &IGoalLuaListener::CreateHitByWeapon);
}

int GOAL_CreateObjectivesCountGoal(lua_State* L)
{
    return GoalNameNumberCallback(L, "GOAL_CreateObjectivesCountGoal", &IGoalLuaListener::CreateObjectivesCountGoal);
}

int GOAL_CreateEnterCloudGoal(lua_State* L)
{
    return GoalNameNumberCallback(L, "GOAL_CreateEnterCloudGoal", &IGoalLuaListener::CreateEnterCloudGoal);
}

int GOAL_CreateLeaveCloudGoal(lua_State* L)
{
    return GoalNameNumberCallback(L, "GOAL_CreateLeaveCloudGoal", &IGoalLuaListener::CreateLeaveCloudGoal);
}

// (group, callback, count)
int GOAL_CreateNumOfObjectsInGroupGoal(lua_State* L)
{
    // The listener's method has the same shape as those served by GoalNameNumberCallback, but the
    // script puts the callback second and the count third. That helper would read the callback as
    // the number, so the arguments are read here.
    CLuaCall call(L, "GOAL_CreateNumOfObjectsInGroupGoal");
    if (!call.AtLeast(3))
        return 0;
    const char* szGroup = call.Text(1);
    const char* szCallback = call.Text(2);
    const int32_t iCount = call.Integer(3);
    return GoalMake(L, call, 3,
                    [&](IGoalLuaListener* p) { return p->CreateNumOfObjectsInGroupGoal(szGroup, iCount, szCallback); });
}

// (name, health threshold, callback)
int GOAL_CreateHPGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreateHPGoal");
    if (!call.AtLeast(3))
        return 0;
    const char* szName = call.Text(1);
    // Read as a float, so a threshold such as 0.5 keeps its fraction; this is why the whole-number
    // helper above does not serve here.
    const float fThreshold = call.Number(2);
    const char* szCallback = call.Text(3);
    return GoalMake(L, call, 3, [&](IGoalLuaListener* p) { return p->CreateHPGoal(szName, fThreshold, szCallback); });
}

using GoalNameOnly = IGoal* (IGoalLuaListener::*)(const char*, const char*);

// (name, callback)
int GoalNameCallback(lua_State* L, const char* szFunction, GoalNameOnly create)
{
    CLuaCall call(L, szFunction);
    if (!call.AtLeast(2))
        return 0;
    const char* szName = call.Text(1);
    const char* szCallback = call.Text(2);
    // Names start at the third argument: ("Bomber", "OnLanded", "Wing", 2) makes the goal for
    // "Bomber" and gives it the names "Wing" and "2".
    return GoalMake(L, call, 2, [&](IGoalLuaListener* p) { return (p->*create)(szName, szCallback); });
}

int GOAL_CreatePlaneLandedGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreatePlaneLandedGoal", &IGoalLuaListener::CreatePlaneLandedGoal);
}

int GOAL_CreatePlaneLandedAndStoppedGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreatePlaneLandedAndStoppedGoal", &IGoalLuaListener::CreatePlaneLandedAndStoppedGoal);
}

int GOAL_CreatePlaneCrashedGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreatePlaneCrashedGoal", &IGoalLuaListener::CreatePlaneCrashedGoal);
}

int GOAL_CreateTurretsOnObjectDestroyed(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreateTurretsOnObjectDestroyed", &IGoalLuaListener::CreateTurretsDestroyed);
}

int GOAL_CreateParatrooperLandedSuccessfullyGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreateParatrooperLandedSuccessfullyGoal",
                            &IGoalLuaListener::CreateParatrooperLandedSuccessfullyGoal);
}

int GOAL_CreateParatrooperLandedFailedGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreateParatrooperLandedFailedGoal",
                            &IGoalLuaListener::CreateParatrooperLandedFailedGoal);
}

int GOAL_CreatePlaneStartShootGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreatePlaneStartShootGoal", &IGoalLuaListener::CreatePlaneStratShootGoal);
}

int GOAL_CreateTakingOffFinishGoal(lua_State* L)
{
    return GoalNameCallback(L, "GOAL_CreateTakingOffFinishGoal", &IGoalLuaListener::CreateTakingOffFinishGoal);
}

// (name, field-of-view scale, distance, [player], callback): the player is listed by the Coop
// functions only (player 0 otherwise). Entering reads the distance as a whole number, leaving
// as it is.
int GoalFrustum(lua_State* L, const char* szFunction, bool bEnter, bool bCoop)
{
    CLuaCall call(L, szFunction);
    // The callback comes last among the listed arguments, so this number is at once the least
    // count, the callback's index and the point after which names begin.
    const int32_t iListed = bCoop ? 5 : 4;
    if (!call.AtLeast(iListed))
        return 0;
    const char* szName = call.Text(1);
    const float fFovScale = call.Number(2);
    // Both ways end in a float because the two listener methods take the same arguments.
    const float fDistance = bEnter ? static_cast<float>(call.Integer(3)) : call.Number(3);
    // Without Coop, argument 4 is the callback, so it must not be read as a player number.
    const int32_t iPlayer = bCoop ? call.Integer(4) : 0;
    const char* szCallback = call.Text(iListed);
    return GoalMake(L, call, iListed, [&](IGoalLuaListener* p) {
        return bEnter ? p->CreateEnterFrustumGoal(szName, fFovScale, fDistance, iPlayer, szCallback)
                      : p->CreateLeaveFrustumGoal(szName, fFovScale, fDistance, iPlayer, szCallback);
    });
}

int GOAL_CreateEnterFrustumGoal(lua_State* L) { return GoalFrustum(L, "GOAL_CreateEnterFrustumGoal", true, false); }

int GOAL_CreateLeaveFrustumGoal(lua_State* L) { return GoalFrustum(L, "GOAL_CreateLeaveFrustumGoal", false, false); }

int GOAL_CreateEnterFrustumGoalCoop(lua_State* L)
{
    // With the player listed, ("Bomber", 1, 800, 1, "OnSeen") reads player 1 from argument 4 and
    // the callback from argument 5; the plain function would take argument 4 as the callback.
    return GoalFrustum(L, "GOAL_CreateEnterFrustumGoalCoop", true, true);
}

int GOAL_CreateLeaveFrustumGoalCoop(lua_State* L)
{
    return GoalFrustum(L, "GOAL_CreateLeaveFrustumGoalCoop", false, true);
}

// (name, path, progress, callback)
int GOAL_CreatePathProgressGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreatePathProgressGoal");
    if (!call.AtLeast(4))
        return 0;
    const char* szName = call.Text(1);
    const char* szPath = call.Text(2);
    // Passed on unchanged, with no limit to a range.
    const float fProgress = call.Number(3);
    const char* szCallback = call.Text(4);
    return GoalMake(L, call, 4,
                    [&](IGoalLuaListener* p) { return p->CreatePathProgressGoal(szName, szPath, fProgress, szCallback); });
}

// (name, box, entering, callback)
int GOAL_CreateAABoxGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreateAABoxGoal");
    if (!call.AtLeast(4))
        return 0;
    const char* szName = call.Text(1);
    const char* szBox = call.Text(2);
    // One function serves both directions through this flag, whereas clouds and frustums have a
    // separate function for each.
    const bool bEntering = call.Flag(3);
    const char* szCallback = call.Text(4);
    return GoalMake(L, call, 4,
                    [&](IGoalLuaListener* p) { return p->CreateAABoxGoal(szName, szBox, bEntering, szCallback); });
}

// (name, callback, distance, 3D)
int GOAL_CreatePlayersDistanceGoal(lua_State* L)
{
    CLuaCall call(L, "GOAL_CreatePlayersDistanceGoal");
    if (!call.AtLeast(4))
        return 0;
    const char* szName = call.Text(1);
    const char* szCallback = call.Text(2);
    const float fDistance = call.Number(3);
    const bool b3D = call.Flag(4);
    // There is one name instead of the two of GoalTwoObjects, so names begin after the fourth
    // argument. As there, the distance moves ahead of the callback for the listener.
    return GoalMake(L, call, 4,
                    [&](IGoalLuaListener* p) { return p->CreatePlayersDistanceGoal(szName, fDistance, szCallback, b3D); });
}

// Pairs the name scripts use with its function. Each name is written again where the function
// reads its arguments, so a rename must change both, or messages will name a function that scripts
// do not know. A new function also needs its entry here to be part of the group.
const SLuaScriptFunction g_aLuaGoalFunctions[] = {
    {"GOAL_CreatePositionGoal", &GOAL_CreatePositionGoal},
    {"GOAL_CreateDistanceGoal", &GOAL_CreateDistanceGoal},
    {"GOAL_LeaveAreaGoal", &GOAL_LeaveAreaGoal},
    {"GOAL_CreateTimerGoal", &GOAL_CreateTimerGoal},
    {"GOAL_CreatePlaneTakeOffGoal", &GOAL_CreatePlaneTakeOffGoal},
    {"GOAL_CreatePlaneLandedGoal", &GOAL_CreatePlaneLandedGoal},
    {"GOAL_CreatePlaneCrashedGoal", &GOAL_CreatePlaneCrashedGoal},
    {"GOAL_CreateNumOfObjectsInGroupGoal", &GOAL_CreateNumOfObjectsInGroupGoal},
    {"GOAL_CreateHPGoal", &GOAL_CreateHPGoal},
    {"GOAL_CreateParatrooperLandedSuccessfullyGoal", &GOAL_CreateParatrooperLandedSuccessfullyGoal},
    {"GOAL_CreateParatrooperLandedFailedGoal", &GOAL_CreateParatrooperLandedFailedGoal},
    {"GOAL_CreateHitByWeaponGoal", &GOAL_CreateHitByWeaponGoal},
    {"GOAL_CreateTurretsOnObjectDestroyed", &GOAL_CreateTurretsOnObjectDestroyed},
    {"GOAL_CreatePlaneStartShootGoal", &GOAL_CreatePlaneStartShootGoal},
    {"GOAL_CreateObjectivesCountGoal", &GOAL_CreateObjectivesCountGoal},
    {"GOAL_CreateTakingOffFinishGoal", &GOAL_CreateTakingOffFinishGoal},
    {"GOAL_CreatePlaneLandedAndStoppedGoal", &GOAL_CreatePlaneLandedAndStoppedGoal},
    {"GOAL_CreateEnterCloudGoal", &GOAL_CreateEnterCloudGoal},
    {"GOAL_CreateLeaveCloudGoal", &GOAL_CreateLeaveCloudGoal},
    {"GOAL_CreateEnterFrustumGoal", &GOAL_CreateEnterFrustumGoal},
    {"GOAL_CreateLeaveFrustumGoal", &GOAL_CreateLeaveFrustumGoal},
    {"GOAL_CreateEnterFrustumGoalCoop", &GOAL_CreateEnterFrustumGoalCoop},
    {"GOAL_CreateLeaveFrustumGoalCoop", &GOAL_CreateLeaveFrustumGoalCoop},
    {"GOAL_CreatePathProgressGoal", &GOAL_CreatePathProgressGoal},
    {"GOAL_CreateAABoxGoal", &GOAL_CreateAABoxGoal},
    {"GOAL_CreatePlayersDistanceGoal", &GOAL_CreatePlayersDistanceGoal},
};
} // namespace

// The only way into this code from outside, since the rest has internal linkage. The table is a
// constant that lasts as long as the program.
SLuaFunctionGroup LuaGoalFunctions() { return MakeLuaFunctionGroup(g_aLuaGoalFunctions); }
