// The progression functions of mission scripts: UNLOCK_ (the next mission, unlocked planes and
// missions, the best rating, the mission being played), MEDAL_ and TROPHY_. Each reads its
// arguments by its count and kind rules (CLuaCall, without raising a script error) and calls its
// listeners: every unlocks listener, every medal listener, the trophy listeners of one player.
// A missing or mistyped argument, or a player other than 0 and 1, is said once per function and
// argument; a command then calls nothing and a query answers its default, except the next
// mission, which reads such an argument as the empty text and so hands on the credits.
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

// The one text argument of an UNLOCK_ function; another count, or an argument that is no text,
// is said, and the name is then the empty text (which names no scene and no plane).
const char* LuaProgressName(CLuaCall& call)
{
    if (!call.Exactly(1))
    {
        call.Invalidate();
        return "";
    }
    return call.Text(1);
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
    const char* szFunction = "UNLOCK_SetNextMission";
    CLuaCall call(L, szFunction);
    // An argument the call cannot use (said) reads as the empty text: the credits follow.
    const char* szName = LuaProgressName(call);
    const int32_t iMission = szName[0] == '\0' || std::strcmp(szName, PROGRESS_CREDITS) == 0
                                 ? PROGRESS_CREDITS_MISSION
                                 : LuaProgressScene(szName, szFunction);
    LuaProgressEachUnlocks([&](IUnlocksLuaListener* p) { p->SetNextMission(iMission); });
    return 0;
}

int UNLOCK_Mission(lua_State* L)
{
    const char* szFunction = "UNLOCK_Mission";
    CLuaCall call(L, szFunction);
    const char* szName = LuaProgressName(call);
    const int32_t iMission = LuaProgressScene(szName, szFunction);
    LuaProgressEachUnlocks([&](IUnlocksLuaListener* p) { p->UnlockMission(iMission); });
    return 0;
}

int UNLOCK_Plane(lua_State* L)
{
    const char* szFunction = "UNLOCK_Plane";
    CLuaCall call(L, szFunction);
    const char* szName = LuaProgressName(call);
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
    const char* szFunction = "UNLOCK_GetBestMissionRating";
    CLuaCall call(L, szFunction);
    const char* szName = LuaProgressName(call);
    int32_t iRating = PROGRESS_NO_RATING;
    const int32_t iMission = LuaProgressScene(szName, szFunction);
    const CVectorSimple<IUnlocksLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetUnlocksListeners();
    for (int i = 0; i < vListeners.GetCount() && iRating == PROGRESS_NO_RATING; ++i)
        if (IUnlocksLuaListener* pListener = vListeners[i])
            iRating = pListener->GetBestMissionRating(iMission);
    lua_pushinteger(L, static_cast<lua_Integer>(iRating));
    return 1;
}

int UNLOCK_IsCurrentMission(lua_State* L)
{
    CLuaCall call(L, "UNLOCK_IsCurrentMission");
    const char* szName = LuaProgressName(call);
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    bool bCurrent = false;
    if (call.IsValid() && iScene >= 0 && iScene <= SCENE_NONE)
    {
        const char* szCurrent = GetSceneFileName(iScene);
        bCurrent = std::strcmp(szName, szCurrent ? szCurrent : "") == 0;
    }
    lua_pushboolean(L, bCurrent ? 1 : 0);
    return 1;
}

// What a MEDAL_ or TROPHY_ call names: a number (or a text that reads as one) names an id, any
// other text a name. A count outside [1, iMostArguments] or anything else as the first argument
// is said and marks the call bad: nothing is awarded and a query answers 0.
struct SLuaProgressAward
{
    const char* m_szName = nullptr; // null: by id
    int32_t m_iId = -1;
};

SLuaProgressAward LuaProgressAward(lua_State* L, CLuaCall& call, int32_t iMostArguments)
{
    SLuaProgressAward award;
    if (call.GetCount() < 1 || call.GetCount() > iMostArguments)
    {
        call.Report(0, iMostArguments == 1 ? "takes one argument (a name or an id); nothing is done"
                                           : "takes one or two arguments (a name or an id, a player); nothing is done");
        call.Invalidate();
        return award;
    }
    if (lua_isnumber(L, 1))
        award.m_iId = call.Integer(1);
    else if (lua_isstring(L, 1))
        award.m_szName = call.Text(1);
    else
    {
        call.Report(1, "is neither a name nor an id; nothing is done");
        call.Invalidate();
    }
    return award;
}

template <class TListener>
void LuaProgressAchieve(const CLuaCall& call, const CVectorSimple<TListener*>& vListeners,
                        const SLuaProgressAward& award)
{
    if (!call.IsValid())
        return;
    LuaEachListener(vListeners, [&](TListener* pListener) {
        if (award.m_szName)
            pListener->AchieveByName(award.m_szName);
        else
            pListener->AchieveById(award.m_iId);
    });
}

// Every listener is asked; the last answer is pushed as the number 1 or 0 (0 without one, and
// for a bad call).
template <class TListener>
int LuaProgressPushAchieved(lua_State* L, const CLuaCall& call, const CVectorSimple<TListener*>& vListeners,
                            const SLuaProgressAward& award)
{
    bool bAchieved = false;
    if (call.IsValid())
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
    CLuaCall call(L, "MEDAL_Achieve");
    const SLuaProgressAward award = LuaProgressAward(L, call, 1);
    LuaProgressAchieve(call, LuaProgressMedalListeners(), award);
    return 0;
}

int MEDAL_IsAchieved(lua_State* L)
{
    CLuaCall call(L, "MEDAL_IsAchieved");
    const SLuaProgressAward award = LuaProgressAward(L, call, 1);
    return LuaProgressPushAchieved(L, call, LuaProgressMedalListeners(), award);
}

// The player a TROPHY_ call names: its second argument when there are exactly two, else 0. A
// player other than 0 and 1 is bad input: the call is marked bad and no list is read.
const CVectorSimple<ITrophyLuaListener*>& LuaProgressTrophyListeners(CLuaCall& call)
{
    const int32_t iPlayer = call.IsValid() && call.GetCount() == 2 ? call.Integer(2) : 0;
    if (call.IsValid() && (iPlayer < 0 || iPlayer >= CVNLuaInterface::PLAYERS))
    {
        CLuaCall::ReportArgument(call.GetFunction(), 2, "%s: there is no player %d; no achievement manager is called",
                                 call.GetFunction(), static_cast<int>(iPlayer));
        call.Invalidate();
    }
    return CVNLuaInterface::GetInstance()->GetTrophyListeners(call.IsValid() ? iPlayer : CVNLuaInterface::PLAYERS);
}

int TROPHY_Achieve(lua_State* L)
{
    CLuaCall call(L, "TROPHY_Achieve");
    const SLuaProgressAward award = LuaProgressAward(L, call, 2);
    LuaProgressAchieve(call, LuaProgressTrophyListeners(call), award);
    return 0;
}

int TROPHY_IsAchieved(lua_State* L)
{
    CLuaCall call(L, "TROPHY_IsAchieved");
    const SLuaProgressAward award = LuaProgressAward(L, call, 2);
    return LuaProgressPushAchieved(L, call, LuaProgressTrophyListeners(call), award);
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
