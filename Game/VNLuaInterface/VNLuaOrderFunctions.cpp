// The ORDER_ functions of mission scripts: each reads its arguments from the script's stack
// (names and formation letters as texts, numbers, flags), converted without raising a script
// error, and calls its operation on every order listener of the script interface, in the order
// the listeners were added. The script gets nothing back.
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace
{
// Calls every order listener in list order (the count re-read after each call).
template <class F>
void LuaOrderEach(F&& call)
{
    LuaEachListener(CVNLuaInterface::GetInstance()->GetOrderListeners(), call);
}

// The shapes the functions share: a name; a name and a text; a name and a flag.
using NameOperation = void (IOrderLuaListener::*)(const char*);
using NameTextOperation = void (IOrderLuaListener::*)(const char*, const char*);
using NameFlagOperation = void (IOrderLuaListener::*)(const char*, bool);

template <NameOperation Operation>
int LuaOrderName(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szName); });
    return 0;
}

template <NameTextOperation Operation>
int LuaOrderNameText(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szText = LuaArgText(L, 2);
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szName, szText); });
    return 0;
}

template <NameFlagOperation Operation>
int LuaOrderNameFlag(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const bool bFlag = LuaArgFlag(L, 2) != 0;
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szName, bFlag); });
    return 0;
}

// (name, object, formation letter, speed)
template <void (IOrderLuaListener::*Operation)(const char*, const char*, const char*, float)>
int LuaOrderFlyTo(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szObject = LuaArgText(L, 2);
    const char* szFormation = LuaArgText(L, 3);
    const float fSpeed = LuaArgNumber(L, 4);
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szName, szObject, szFormation, fSpeed); });
    return 0;
}

// (name, airport, optional runway boundary)
template <void (IOrderLuaListener::*Operation)(const char*, const char*, const char*)>
int LuaOrderThreeTexts(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szSecond = LuaArgText(L, 2);
    const char* szThird = LuaArgText(L, 3);
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szName, szSecond, szThird); });
    return 0;
}

// (name, a second text the order does not use, path, a, b)
int ORDER_ForcePathFollowing(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szPath = LuaArgText(L, 3);
    const float fA = LuaArgNumber(L, 4);
    const float fB = LuaArgNumber(L, 5);
    LuaOrderEach([&](IOrderLuaListener* p) { p->ForcePathFollowing(szName, szPath, fA, fB); });
    return 0;
}

// (plane, target, a, b)
int ORDER_BombingRun(lua_State* L)
{
    const char* szPlane = LuaArgText(L, 1);
    const char* szTarget = LuaArgText(L, 2);
    const float fA = LuaArgNumber(L, 3);
    const float fB = LuaArgNumber(L, 4);
    LuaOrderEach([&](IOrderLuaListener* p) { p->BombingRun(szPlane, szTarget, fA, fB); });
    return 0;
}

// (group, second text, third text, a, b): the path order (formation, path) and the bombing
// order (target, formation).
template <void (IOrderLuaListener::*Operation)(const char*, const char*, const char*, float, float)>
int LuaOrderGroupTextsAndNumbers(lua_State* L)
{
    const char* szGroup = LuaArgText(L, 1);
    const char* szSecond = LuaArgText(L, 2);
    const char* szThird = LuaArgText(L, 3);
    const float fA = LuaArgNumber(L, 4);
    const float fB = LuaArgNumber(L, 5);
    LuaOrderEach([&](IOrderLuaListener* p) { (p->*Operation)(szGroup, szSecond, szThird, fA, fB); });
    return 0;
}

using OL = IOrderLuaListener;

const SLuaScriptFunction g_aLuaOrderFunctions[] = {
    {"ORDER_FlyTo", &LuaOrderFlyTo<&OL::FlyTo>},
    {"ORDER_Attack", &LuaOrderNameText<&OL::Attack>},
    {"ORDER_Kamikaze", &LuaOrderNameText<&OL::Kamikaze>},
    {"ORDER_TakeOff", &LuaOrderThreeTexts<&OL::TakeOff>},
    {"ORDER_Land", &LuaOrderNameText<&OL::Land>},
    {"ORDER_Escort", &LuaOrderThreeTexts<&OL::Escort>},
    {"ORDER_ForceAttackPlayersTarget", &LuaOrderName<&OL::ForceAttackPlayersTarget>},
    {"ORDER_ForceAttackPlayersAttacker", &LuaOrderName<&OL::ForceAttackPlayersAttacker>},
    {"ORDER_ForcePlayerFollow", &LuaOrderNameText<&OL::ForcePlayerFollow>},
    {"ORDER_ForcePathFollowing", &ORDER_ForcePathFollowing},
    {"ORDER_AllowSpeedViolation", &LuaOrderNameFlag<&OL::AllowSpeedViolation>},
    {"ORDER_SetCurrentOrderAsSecondary", &LuaOrderName<&OL::SetCurrentOrderAsSecondary>},
    {"ORDER_ForceShooting", &LuaOrderNameFlag<&OL::ForceShooting>},
    {"ORDER_ForceSecondaryShooting", &LuaOrderNameFlag<&OL::ForceSecondaryShooting>},
    {"ORDER_RoundGroundTurretAttackOrder", &LuaOrderNameText<&OL::RoundGroundTurretAttackOrder>},
    {"ORDER_AceAttack", &LuaOrderNameText<&OL::AceAttack>},
    {"ORDER_Immelmann", &LuaOrderName<&OL::Immelmann>},
    {"ORDER_ReverseImmelmann", &LuaOrderName<&OL::ReverseImmelmann>},
    {"ORDER_InnerLoop", &LuaOrderName<&OL::InnerLoop>},
    {"ORDER_OuterLoop", &LuaOrderName<&OL::OuterLoop>},
    {"ORDER_BombingRun", &ORDER_BombingRun},
    {"ORDER_OnOffOrderQueue", &LuaOrderNameFlag<&OL::OnOffOrderQueue>},
    {"ORDER_GroupFlyTo", &LuaOrderFlyTo<&OL::GroupFlyTo>},
    {"ORDER_GroupAttack", &LuaOrderNameText<&OL::GroupAttack>},
    {"ORDER_GroupAttack_QP", &LuaOrderNameText<&OL::GroupAttack_QP>},
    {"ORDER_GroupAttack2", &LuaOrderNameText<&OL::GroupAttack2>},
    {"ORDER_GroupTakeOff", &LuaOrderThreeTexts<&OL::GroupTakeOff>},
    {"ORDER_GroupKamikaze", &LuaOrderNameText<&OL::GroupKamikaze>},
    {"ORDER_GroupLand", &LuaOrderNameText<&OL::GroupLand>},
    {"ORDER_GroupEscort", &LuaOrderThreeTexts<&OL::GroupEscort>},
    {"ORDER_GroupForceAttackPlayersTarget", &LuaOrderName<&OL::GroupForceAttackPlayersTarget>},
    {"ORDER_GroupForceAttackPlayersAttacker", &LuaOrderName<&OL::GroupForceAttackPlayersAttacker>},
    {"ORDER_GroupForcePlayerFollow", &LuaOrderNameText<&OL::GroupForcePlayerFollow>},
    {"ORDER_GroupForcePathFollowing", &LuaOrderGroupTextsAndNumbers<&OL::GroupForcePathFollowing>},
    {"ORDER_GroupBombingRun", &LuaOrderGroupTextsAndNumbers<&OL::GroupBombingRun>},
    {"ORDER_GroupSetCurrentOrderAsSecondary", &LuaOrderName<&OL::GroupSetCurrentOrderAsSecondary>},
    {"ORDER_ForceGroupControl", &LuaOrderName<&OL::ForceGroupControl>},
    {"ORDER_GroupAllowSpeedViolation", &LuaOrderNameFlag<&OL::GroupAllowSpeedViolation>},
    {"ORDER_GroupForceGroupControl", &LuaOrderName<&OL::GroupForceGroupControl>},
    {"ORDER_GroupForceShooting", &LuaOrderNameFlag<&OL::GroupForceShooting>},
    {"ORDER_GroupForceSecondaryShooting", &LuaOrderNameFlag<&OL::GroupForceSecondaryShooting>},
    {"ORDER_GroupMultiFreeForAll", &LuaOrderName<&OL::GroupMultiFreeForAll>},
};
} // namespace

SLuaFunctionGroup LuaOrderFunctions() { return MakeLuaFunctionGroup(g_aLuaOrderFunctions); }

void CVNLuaInterface::RegisterOrderFunctions(ILuaScriptManagerInterface* pScripts)
{
    RegisterLuaScriptFunctions(pScripts, g_aLuaOrderFunctions);
}
