// The ORDER_ functions of mission scripts: each reads its arguments by its count and kind rules
// (CLuaCall: names and formation letters as texts, numbers, true or false), saying once per
// function and argument what is missing or of the wrong kind, and calls its operation on every
// order listener of the script interface in list order all the same, with "", 0 or false for
// what was wrong. The script gets nothing back.
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace
{
// Calls every order listener in list order (the count re-read after each call). The orders go
// out whatever was wrong with the arguments: what was said to be wrong reads as "", 0 or false.
template <class F>
int LuaOrderEach(F&& call)
{
    LuaEachListener(CVNLuaInterface::GetInstance()->GetOrderListeners(), call);
    return 0;
}

using OL = IOrderLuaListener;

// The shapes the functions share: a name; a name and a text; a name and a flag.
int LuaOrderName(lua_State* L, const char* szFunction, void (OL::*operation)(const char*))
{
    CLuaCall call(L, szFunction);
    call.AtLeast(1);
    const char* szName = call.Text(1);
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName); });
}

int LuaOrderNameText(lua_State* L, const char* szFunction, void (OL::*operation)(const char*, const char*))
{
    CLuaCall call(L, szFunction);
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const char* szText = call.Text(2);
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName, szText); });
}

int LuaOrderNameFlag(lua_State* L, const char* szFunction, void (OL::*operation)(const char*, bool))
{
    CLuaCall call(L, szFunction);
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const bool bFlag = call.Flag(2);
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName, bFlag); });
}

// (name, object, formation letter, speed); the group's speed passes as a text.
int LuaOrderFlyTo(lua_State* L, const char* szFunction, void (OL::*operation)(const char*, const char*, const char*, float),
                  bool bSpeedAsText)
{
    CLuaCall call(L, szFunction);
    call.AtLeast(4);
    const char* szName = call.Text(1);
    const char* szObject = call.Text(2);
    const char* szFormation = call.Text(3);
    const float fSpeed = bSpeedAsText ? call.NumberFromText(4) : call.Number(4);
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName, szObject, szFormation, fSpeed); });
}

// (name, airport, [runway boundary]): the boundary only with exactly three arguments, and only
// a text (anything else names none, quietly).
int LuaOrderTakeOff(lua_State* L, const char* szFunction, void (OL::*operation)(const char*, const char*, const char*))
{
    CLuaCall call(L, szFunction);
    call.AtLeast(2);
    const char* szName = call.Text(1);
    const char* szAirport = call.Text(2);
    const char* szBoundary = call.GetCount() == 3 && lua_isstring(L, 3) ? lua_tostring(L, 3) : "";
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName, szAirport, szBoundary); });
}

// (name, escorted object, formation)
int LuaOrderEscort(lua_State* L, const char* szFunction, void (OL::*operation)(const char*, const char*, const char*))
{
    CLuaCall call(L, szFunction);
    call.AtLeast(3);
    const char* szName = call.Text(1);
    const char* szTarget = call.Text(2);
    const char* szFormation = call.Text(3);
    return LuaOrderEach([&](OL* p) { (p->*operation)(szName, szTarget, szFormation); });
}

// (name, a second text the order does not use, path, a, b)
int ORDER_ForcePathFollowing(lua_State* L)
{
    CLuaCall call(L, "ORDER_ForcePathFollowing");
    call.AtLeast(5);
    const char* szName = call.Text(1);
    call.Text(2);
    const char* szPath = call.Text(3);
    const float fA = call.NumberFromText(4);
    const float fB = call.NumberFromText(5);
    return LuaOrderEach([&](OL* p) { p->ForcePathFollowing(szName, szPath, fA, fB); });
}

// (plane, target, a, b)
int ORDER_BombingRun(lua_State* L)
{
    CLuaCall call(L, "ORDER_BombingRun");
    call.AtLeast(4);
    const char* szPlane = call.Text(1);
    const char* szTarget = call.Text(2);
    const float fA = call.NumberFromText(3);
    const float fB = call.NumberFromText(4);
    return LuaOrderEach([&](OL* p) { p->BombingRun(szPlane, szTarget, fA, fB); });
}

// (group, formation, path, [a = 0], [b = 0]): three arguments are enough; a missing number
// is said and handed as 0.
int ORDER_GroupForcePathFollowing(lua_State* L)
{
    CLuaCall call(L, "ORDER_GroupForcePathFollowing");
    call.AtLeast(3);
    const char* szGroup = call.Text(1);
    const char* szFormation = call.Text(2);
    const char* szPath = call.Text(3);
    const float fA = call.NumberFromText(4);
    const float fB = call.NumberFromText(5);
    return LuaOrderEach([&](OL* p) { p->GroupForcePathFollowing(szGroup, szFormation, szPath, fA, fB); });
}

// (group, target, formation, a, b)
int ORDER_GroupBombingRun(lua_State* L)
{
    CLuaCall call(L, "ORDER_GroupBombingRun");
    call.AtLeast(5);
    const char* szGroup = call.Text(1);
    const char* szTarget = call.Text(2);
    const char* szFormation = call.Text(3);
    const float fA = call.NumberFromText(4);
    const float fB = call.NumberFromText(5);
    return LuaOrderEach([&](OL* p) { p->GroupBombingRun(szGroup, szTarget, szFormation, fA, fB); });
}

#define ORDER_NAME(name, operation) {#name, [](lua_State* L) { return LuaOrderName(L, #name, &OL::operation); }}
#define ORDER_NAME_TEXT(name, operation) {#name, [](lua_State* L) { return LuaOrderNameText(L, #name, &OL::operation); }}
#define ORDER_NAME_FLAG(name, operation) {#name, [](lua_State* L) { return LuaOrderNameFlag(L, #name, &OL::operation); }}

const SLuaScriptFunction g_aLuaOrderFunctions[] = {
    {"ORDER_FlyTo", [](lua_State* L) { return LuaOrderFlyTo(L, "ORDER_FlyTo", &OL::FlyTo, false); }},
    ORDER_NAME_TEXT(ORDER_Attack, Attack),
    {"ORDER_TakeOff", [](lua_State* L) { return LuaOrderTakeOff(L, "ORDER_TakeOff", &OL::TakeOff); }},
    ORDER_NAME_TEXT(ORDER_Kamikaze, Kamikaze),
    ORDER_NAME_TEXT(ORDER_Land, Land),
    {"ORDER_Escort", [](lua_State* L) { return LuaOrderEscort(L, "ORDER_Escort", &OL::Escort); }},
    ORDER_NAME(ORDER_ForceAttackPlayersTarget, ForceAttackPlayersTarget),
    ORDER_NAME(ORDER_ForceAttackPlayersAttacker, ForceAttackPlayersAttacker),
    ORDER_NAME_TEXT(ORDER_ForcePlayerFollow, ForcePlayerFollow),
    {"ORDER_ForcePathFollowing", &ORDER_ForcePathFollowing},
    ORDER_NAME(ORDER_SetCurrentOrderAsSecondary, SetCurrentOrderAsSecondary),
    ORDER_NAME(ORDER_ForceGroupControl, ForceGroupControl),
    ORDER_NAME_FLAG(ORDER_AllowSpeedViolation, AllowSpeedViolation),
    ORDER_NAME_FLAG(ORDER_ForceShooting, ForceShooting),
    ORDER_NAME_FLAG(ORDER_ForceSecondaryShooting, ForceSecondaryShooting),
    ORDER_NAME_TEXT(ORDER_RoundGroundTurretAttackOrder, RoundGroundTurretAttackOrder),
    ORDER_NAME_TEXT(ORDER_AceAttack, AceAttack),
    ORDER_NAME(ORDER_Immelmann, Immelmann),
    ORDER_NAME(ORDER_ReverseImmelmann, ReverseImmelmann),
    ORDER_NAME(ORDER_InnerLoop, InnerLoop),
    ORDER_NAME(ORDER_OuterLoop, OuterLoop),
    {"ORDER_BombingRun", &ORDER_BombingRun},
    ORDER_NAME_FLAG(ORDER_OnOffOrderQueue, OnOffOrderQueue),
    {"ORDER_GroupFlyTo", [](lua_State* L) { return LuaOrderFlyTo(L, "ORDER_GroupFlyTo", &OL::GroupFlyTo, true); }},
    ORDER_NAME_TEXT(ORDER_GroupAttack, GroupAttack),
    ORDER_NAME_TEXT(ORDER_GroupAttack_QP, GroupAttack_QP),
    ORDER_NAME_TEXT(ORDER_GroupAttack2, GroupAttack2),
    {"ORDER_GroupTakeOff", [](lua_State* L) { return LuaOrderTakeOff(L, "ORDER_GroupTakeOff", &OL::GroupTakeOff); }},
    ORDER_NAME_TEXT(ORDER_GroupKamikaze, GroupKamikaze),
    ORDER_NAME_TEXT(ORDER_GroupLand, GroupLand),
    {"ORDER_GroupEscort", [](lua_State* L) { return LuaOrderEscort(L, "ORDER_GroupEscort", &OL::GroupEscort); }},
    ORDER_NAME(ORDER_GroupForceAttackPlayersTarget, GroupForceAttackPlayersTarget),
    ORDER_NAME(ORDER_GroupForceAttackPlayersAttacker, GroupForceAttackPlayersAttacker),
    ORDER_NAME_TEXT(ORDER_GroupForcePlayerFollow, GroupForcePlayerFollow),
    {"ORDER_GroupForcePathFollowing", &ORDER_GroupForcePathFollowing},
    {"ORDER_GroupBombingRun", &ORDER_GroupBombingRun},
    ORDER_NAME(ORDER_GroupSetCurrentOrderAsSecondary, GroupSetCurrentOrderAsSecondary),
    ORDER_NAME(ORDER_GroupForceGroupControl, GroupForceGroupControl),
    ORDER_NAME_FLAG(ORDER_GroupAllowSpeedViolation, GroupAllowSpeedViolation),
    ORDER_NAME_FLAG(ORDER_GroupForceShooting, GroupForceShooting),
    ORDER_NAME_FLAG(ORDER_GroupForceSecondaryShooting, GroupForceSecondaryShooting),
    ORDER_NAME(ORDER_GroupMultiFreeForAll, GroupMultiFreeForAll),
};

#undef ORDER_NAME
#undef ORDER_NAME_TEXT
#undef ORDER_NAME_FLAG
} // namespace

SLuaFunctionGroup LuaOrderFunctions() { return MakeLuaFunctionGroup(g_aLuaOrderFunctions); }

void CVNLuaInterface::RegisterOrderFunctions(ILuaScriptManagerInterface* pScripts)
{
    RegisterLuaScriptFunctions(pScripts, g_aLuaOrderFunctions);
}
