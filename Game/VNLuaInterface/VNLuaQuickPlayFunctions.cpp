// The QP_ functions of quick-play scripts: each checks its argument count (a wrong count is
// reported and the function goes on with what it has), reads its arguments without raising a
// script error and asks every quick-play listener of the script interface. The queries push
// the largest answer, starting from -1, so -1 without a quick-play scene.
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

void IQuickPlayLuaListener::SpawnSurvivalWave(int32_t /*iWave*/)
{
    ORVEX_REPORT("IQuickPlayLuaListener::SpawnSurvivalWave", "Implemented only for QuickPlay Survival game");
}

void IQuickPlayLuaListener::SetSpawningPlanesSkillLevel(int32_t /*iLevel*/)
{
    ORVEX_REPORT("IQuickPlayLuaListener::SetSpawningPlanesSkillLevel", "Implemented only for QuickPlay Survival game");
}

namespace
{
// Players (and free-for-all teams) a script may name: 0 and 1.
constexpr int32_t QP_PLAYER_SLOTS = 2;

// Reports a count other than iExpected; the function goes on.
void LuaQPCheckCount(lua_State* pState, int iExpected, const char* szFunction)
{
    if (lua_gettop(pState) != iExpected)
        ORVEX_REPORT(szFunction, "%s:: insufficient parameters passed from lua!\n", szFunction);
}

// A whole number argument, truncated toward zero; 0 for anything that is not a finite number
// in the range of a 32-bit integer.
int32_t LuaQPInteger(lua_State* pState, int iIndex)
{
    if (!lua_isnumber(pState, iIndex))
        return 0;
    const double fValue = lua_tonumber(pState, iIndex);
    if (!std::isfinite(fValue) || fValue <= -2147483649.0 || fValue >= 2147483648.0)
        return 0;
    return static_cast<int32_t>(fValue);
}

const CVectorSimple<IQuickPlayLuaListener*>& LuaQPListeners()
{
    return CVNLuaInterface::GetInstance()->GetQuickPlayListeners();
}

template <class F>
void LuaQPEach(F&& call)
{
    LuaEachListener(LuaQPListeners(), call);
}

// The largest answer of all listeners, starting from -1.
template <class F>
int LuaQPPushLargest(lua_State* pState, F&& ask)
{
    int32_t iLargest = -1;
    LuaQPEach([&](IQuickPlayLuaListener* p) {
        const int32_t iAnswer = ask(p);
        if (iAnswer > iLargest)
            iLargest = iAnswer;
    });
    lua_pushnumber(pState, static_cast<lua_Number>(iLargest));
    return 1;
}

int QP_GetMaxAIEnemiesCount(lua_State* L)
{
    return LuaQPPushLargest(L, [](IQuickPlayLuaListener* p) { return p->GetMaximumEnemiesCount(); });
}

// Both score queries: a team or player index outside 0 and 1 is bad input; it pushes -1 and
// asks no listener.
int LuaQPPlayerScores(lua_State* L, const char* szFunction)
{
    LuaQPCheckCount(L, 1, szFunction);
    const int32_t iPlayer = LuaQPInteger(L, 1);
    if (iPlayer < 0 || iPlayer >= QP_PLAYER_SLOTS)
    {
        CLuaCall::ReportArgument(szFunction, 1, "%s: there is no team or player %d; -1 answered",
                               szFunction, static_cast<int>(iPlayer));
        lua_pushnumber(L, -1);
        return 1;
    }
    return LuaQPPushLargest(L, [&](IQuickPlayLuaListener* p) { return p->GetPlayerScores(iPlayer); });
}

int QP_GetPlayerScores(lua_State* L) { return LuaQPPlayerScores(L, "CVNLuaInterface::QP_GetPlayerScores"); }

int QP_GetCurrentPlayerScores(lua_State* L)
{
    return LuaQPPlayerScores(L, "CVNLuaInterface::QP_GetCurrentPlayerScores");
}

int QP_SpawnPlane(lua_State* L)
{
    LuaQPCheckCount(L, 2, "CVNLuaInterface::QP_SpawnPlane");
    const int32_t iPlayer = LuaQPInteger(L, 1);
    const char* szSpawnPoint = LuaArgText(L, 2);
    LuaQPEach([&](IQuickPlayLuaListener* p) { p->SpawnPlaneForPlayer(iPlayer, szSpawnPoint); });
    return 0;
}

int QP_GetMaximumPlayerScores(lua_State* L)
{
    return LuaQPPushLargest(L, [](IQuickPlayLuaListener* p) { return p->GetMaximumPlayerScores(); });
}

int QP_IsSecondPlayerActive(lua_State* L)
{
    bool bActive = false;
    LuaQPEach([&](IQuickPlayLuaListener* p) { bActive = p->IsSecondPlayerActive() || bActive; });
    lua_pushboolean(L, bActive ? 1 : 0);
    return 1;
}

int QP_IsSkyduelActive(lua_State* L)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iGameType = pGlobalData ? pGlobalData->m_session.m_gameType : 0;
    lua_pushboolean(L, (iGameType & GAME_TYPE_FREE_FOR_ALL) != 0 ? 1 : 0);
    return 1;
}

int QP_SpawnSurvivalWave(lua_State* L)
{
    LuaQPCheckCount(L, 1, "CVNLuaInterface::QP_SpawnSurvivalWave");
    const int32_t iWave = LuaQPInteger(L, 1);
    LuaQPEach([&](IQuickPlayLuaListener* p) { p->SpawnSurvivalWave(iWave); });
    return 0;
}

int QP_SetDefaultSurvivalPlanesSkill(lua_State* L)
{
    LuaQPCheckCount(L, 1, "CVNLuaInterface::QP_SetDefaultSurvivalPlanesSkill");
    const int32_t iSkill = LuaQPInteger(L, 1);
    LuaQPEach([&](IQuickPlayLuaListener* p) { p->SetSpawningPlanesSkillLevel(iSkill); });
    return 0;
}

const SLuaScriptFunction g_aLuaQuickPlayFunctions[] = {
    {"QP_GetMaxAIEnemiesCount", &QP_GetMaxAIEnemiesCount},
    {"QP_GetPlayerScores", &QP_GetPlayerScores},
    {"QP_SpawnPlane", &QP_SpawnPlane},
    {"QP_GetMaximumPlayerScores", &QP_GetMaximumPlayerScores},
    {"QP_GetCurrentPlayerScores", &QP_GetCurrentPlayerScores},
    {"QP_IsSecondPlayerActive", &QP_IsSecondPlayerActive},
    {"QP_IsSkyduelActive", &QP_IsSkyduelActive},
    {"QP_SpawnSurvivalWave", &QP_SpawnSurvivalWave},
    {"QP_SetDefaultSurvivalPlanesSkill", &QP_SetDefaultSurvivalPlanesSkill},
};
} // namespace

SLuaFunctionGroup LuaQuickPlayFunctions() { return MakeLuaFunctionGroup(g_aLuaQuickPlayFunctions); }

void CVNLuaInterface::RegisterQuickPlayFunctions(ILuaScriptManagerInterface* pScripts)
{
    RegisterLuaScriptFunctions(pScripts, g_aLuaQuickPlayFunctions);
}
