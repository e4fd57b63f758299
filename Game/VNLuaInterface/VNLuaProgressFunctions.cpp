// The progression functions of mission scripts: UNLOCK_ (the next mission, unlocked planes and
// missions, the best rating, the mission being played), MEDAL_ and TROPHY_. Each checks its
// argument count (a wrong count is reported and the function goes on with an empty name or
// id -1), reads its arguments without raising a script error and calls its listeners: every
// unlocks listener, every medal listener, the trophy listeners of one player.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>

namespace
{
// What an UNLOCK_ call names a credits screen by, and the number it hands on for it.
const char* const PROGRESS_CREDITS = "CREDITS";
constexpr int32_t PROGRESS_CREDITS_MISSION = -2;
// The answer of an unlocks listener that has none for a mission.
constexpr int32_t PROGRESS_NO_RATING = -2;

// The one text argument of an UNLOCK_ function: another count, or a value that is no text (or
// number), is reported and reads as "".
const char* LuaProgressName(lua_State* L, const char* szFunction)
{
    if (lua_gettop(L) != 1)
    {
        ORVEX_REPORT(szFunction, "%s:: insufficient parameters passed from lua!\n", szFunction);
        return "";
    }
    if (!lua_isstring(L, 1))
    {
        ORVEX_REPORT(szFunction, "%s:: Argument no. 1 not string!\n", szFunction);
        return "";
    }
    return LuaArgText(L, 1);
}

// The scene number of a scene file name; SCENE_NONE, said as bad input, for a name the scene
// table lacks.
int32_t LuaProgressScene(const char* szName, const char* szFunction)
{
    const int32_t iScene = GetSceneEnumFromSceneFileName(szName);
    if (iScene == SCENE_NONE)
        CLuaCall::ReportArgument(szFunction, 1,
                               "%s: there is no scene \"%s\"; scene %d handed on", szFunction, szName,
                               static_cast<int>(SCENE_NONE));
    return iScene;
}

template <class F>
void LuaProgressEachUnlocks(F&& call)
{
    LuaEachListener(CVNLuaInterface::GetInstance()->GetUnlocksListeners(), call);
}

int UNLOCK_SetNextMission(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::UNLOCK_SetNextMission";
    const char* szName = LuaProgressName(L, szFunction);
    const int32_t iMission = szName[0] == '\0' || std::strcmp(szName, PROGRESS_CREDITS) == 0
                                 ? PROGRESS_CREDITS_MISSION
                                 : LuaProgressScene(szName, szFunction);
    LuaProgressEachUnlocks([&](IUnlocksLuaListener* p) { p->SetNextMission(iMission); });
    return 0;
}

int UNLOCK_Mission(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::UNLOCK_Mission";
    const int32_t iMission = LuaProgressScene(LuaProgressName(L, szFunction), szFunction);
    LuaProgressEachUnlocks([&](IUnlocksLuaListener* p) { p->UnlockMission(iMission); });
    return 0;
}

int UNLOCK_Plane(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::UNLOCK_Plane";
    const char* szName = LuaProgressName(L, szFunction);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iPlane = pGlobalData ? pGlobalData->m_gameData.GetPlaneEnumByName(szName) : PLANE_NONE;
    if (iPlane == PLANE_NONE)
        CLuaCall::ReportArgument(szFunction, 1,
                               "%s: there is no plane \"%s\"; plane %d handed on", szFunction, szName,
                               static_cast<int>(PLANE_NONE));
    LuaProgressEachUnlocks([&](IUnlocksLuaListener* p) { p->UnlockPlane(iPlane); });
    return 0;
}

int UNLOCK_GetBestMissionRating(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::UNLOCK_GetBestMissionRating";
    const int32_t iMission = LuaProgressScene(LuaProgressName(L, szFunction), szFunction);
    int32_t iRating = PROGRESS_NO_RATING;
    const CVectorSimple<IUnlocksLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetUnlocksListeners();
    for (int i = 0; i < vListeners.GetCount() && iRating == PROGRESS_NO_RATING; ++i)
        if (IUnlocksLuaListener* pListener = vListeners[i])
            iRating = pListener->GetBestMissionRating(iMission);
    lua_pushinteger(L, static_cast<lua_Integer>(iRating));
    return 1;
}

int UNLOCK_IsCurrentMission(lua_State* L)
{
    const char* szName = LuaProgressName(L, "CVNLuaInterface::UNLOCK_IsCurrentMission");
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    bool bCurrent = false;
    if (iScene >= 0 && iScene <= SCENE_NONE)
    {
        const char* szCurrent = GetSceneFileName(iScene);
        bCurrent = std::strcmp(szName, szCurrent ? szCurrent : "") == 0;
    }
    lua_pushboolean(L, bCurrent ? 1 : 0);
    return 1;
}

// What a MEDAL_ or TROPHY_ call names: a number (or a text that reads as one) names an id, any
// other text a name; anything else is reported and names id -1.
struct SLuaProgressAward
{
    const char* m_szName = nullptr; // null: by id
    int32_t m_iId = -1;
};

SLuaProgressAward LuaProgressAward(lua_State* L, bool bCountOk, const char* szFunction)
{
    SLuaProgressAward award;
    if (!bCountOk)
    {
        ORVEX_REPORT(szFunction, "%s:: insufficient parameters passed from lua!\n", szFunction);
        return award;
    }
    if (lua_isnumber(L, 1))
        award.m_iId = LuaArgInteger(L, 1);
    else if (lua_isstring(L, 1))
        award.m_szName = LuaArgText(L, 1);
    else
        ORVEX_REPORT(szFunction, "%s:: Argument no. 1 not string!\n", szFunction);
    return award;
}

template <class TListener>
void LuaProgressAchieve(const CVectorSimple<TListener*>& vListeners, const SLuaProgressAward& award)
{
    LuaEachListener(vListeners, [&](TListener* pListener) {
        if (award.m_szName)
            pListener->AchieveByName(award.m_szName);
        else
            pListener->AchieveById(award.m_iId);
    });
}

// Every listener is asked; the last answer is pushed as the number 1 or 0 (0 without one).
template <class TListener>
int LuaProgressPushAchieved(lua_State* L, const CVectorSimple<TListener*>& vListeners, const SLuaProgressAward& award)
{
    bool bAchieved = false;
    LuaEachListener(vListeners, [&](TListener* pListener) {
        bAchieved = award.m_szName ? pListener->IsAchievedByName(award.m_szName) : pListener->IsAchievedById(award.m_iId);
    });
    lua_pushnumber(L, bAchieved ? 1.0 : 0.0);
    return 1;
}

const CVectorSimple<IMedalLuaListener*>& LuaProgressMedalListeners()
{
    return CVNLuaInterface::GetInstance()->GetMedalListeners();
}

int MEDAL_Achieve(lua_State* L)
{
    const SLuaProgressAward award = LuaProgressAward(L, lua_gettop(L) == 1, "CVNLuaInterface::MEDAL_Achieve");
    LuaProgressAchieve(LuaProgressMedalListeners(), award);
    return 0;
}

int MEDAL_IsAchieved(lua_State* L)
{
    const SLuaProgressAward award = LuaProgressAward(L, lua_gettop(L) == 1, "CVNLuaInterface::MEDAL_IsAchieved");
    return LuaProgressPushAchieved(L, LuaProgressMedalListeners(), award);
}

// The player a TROPHY_ call names: its second argument when there are exactly two, else 0. A
// player other than 0 and 1 is bad input and has no listeners.
const CVectorSimple<ITrophyLuaListener*>& LuaProgressTrophyListeners(lua_State* L, bool bCountOk,
                                                                     const char* szFunction)
{
    const int32_t iPlayer = bCountOk && lua_gettop(L) == 2 ? LuaArgInteger(L, 2) : 0;
    if (iPlayer < 0 || iPlayer >= CVNLuaInterface::PLAYERS)
        CLuaCall::ReportArgument(szFunction, 2,
                               "%s: there is no player %d; no achievement manager is called", szFunction,
                               static_cast<int>(iPlayer));
    return CVNLuaInterface::GetInstance()->GetTrophyListeners(iPlayer);
}

int TROPHY_Achieve(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::TROPHY_Achieve";
    const bool bCountOk = lua_gettop(L) == 1 || lua_gettop(L) == 2;
    const SLuaProgressAward award = LuaProgressAward(L, bCountOk, szFunction);
    LuaProgressAchieve(LuaProgressTrophyListeners(L, bCountOk, szFunction), award);
    return 0;
}

int TROPHY_IsAchieved(lua_State* L)
{
    const char* szFunction = "CVNLuaInterface::TROPHY_IsAchieved";
    const bool bCountOk = lua_gettop(L) == 1 || lua_gettop(L) == 2;
    const SLuaProgressAward award = LuaProgressAward(L, bCountOk, szFunction);
    return LuaProgressPushAchieved(L, LuaProgressTrophyListeners(L, bCountOk, szFunction), award);
}

const SLuaScriptFunction g_aLuaAwardFunctions[] = {
    {"TROPHY_Achieve", &TROPHY_Achieve},
    {"TROPHY_IsAchieved", &TROPHY_IsAchieved},
    {"MEDAL_Achieve", &MEDAL_Achieve},
    {"MEDAL_IsAchieved", &MEDAL_IsAchieved},
};

const SLuaScriptFunction g_aLuaUnlockFunctions[] = {
    {"UNLOCK_Plane", &UNLOCK_Plane},
    {"UNLOCK_Mission", &UNLOCK_Mission},
    {"UNLOCK_SetNextMission", &UNLOCK_SetNextMission},
    {"UNLOCK_GetBestMissionRating", &UNLOCK_GetBestMissionRating},
    {"UNLOCK_IsCurrentMission", &UNLOCK_IsCurrentMission},
};
} // namespace

SLuaFunctionGroup LuaAwardFunctions() { return MakeLuaFunctionGroup(g_aLuaAwardFunctions); }
SLuaFunctionGroup LuaUnlockFunctions() { return MakeLuaFunctionGroup(g_aLuaUnlockFunctions); }

void CVNLuaInterface::RegisterProgressFunctions(ILuaScriptManagerInterface* pScripts)
{
    RegisterLuaScriptFunctions(pScripts, g_aLuaAwardFunctions);
    RegisterLuaScriptFunctions(pScripts, g_aLuaUnlockFunctions);
}
