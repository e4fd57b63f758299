// The GAME_ functions of mission scripts on objects, planes and groups: each reads its arguments
// from the script's stack (texts, numbers and one-byte flags, converted without raising a script
// error) and passes them to the game listeners of the script interface.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace
{
IGameLuaListener* LuaGameFirst()
{
    const CVectorSimple<IGameLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetGameListeners();
    return vListeners.GetCount() > 0 ? vListeners[0] : nullptr;
}

template <class F>
void LuaGameEach(F&& call)
{
    LuaEachListener(CVNLuaInterface::GetInstance()->GetGameListeners(), call);
}

int LuaPushFlag(lua_State* pState, bool bValue)
{
    lua_pushboolean(pState, bValue ? 1 : 0);
    return 1;
}

int LuaPushNumber(lua_State* pState, double fValue)
{
    lua_pushnumber(pState, fValue);
    return 1;
}

int GAME_IsObjectDestroyed(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushFlag(L, pFirst && pFirst->IsObjectDestroyed(LuaArgText(L, 1)));
}

int GAME_IsObjectEnabled(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushFlag(L, pFirst && pFirst->IsObjectEnabled(LuaArgText(L, 1)));
}

int GAME_ActivateGroup(lua_State* L)
{
    const char* szGroup = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->ActivateGroup(szGroup); });
    return 0;
}

int GAME_GetNumOfObjectsInGroup(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetNumOfObjectsInGroup(LuaArgText(L, 1)) : 0);
}

int GAME_GetNumOfActiveObjectsInGroup(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetNumOfActiveObjectsInGroup(LuaArgText(L, 1)) : 0);
}

int GAME_SetActive(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const bool bActive = LuaArgFlag(L, 2) != 0;
    LuaGameEach([&](IGameLuaListener* p) { p->SetActive(szName, bActive); });
    return 0;
}

int GAME_DestroyObject(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->KillObject(szName); });
    return 0;
}

int GAME_SetObjectHitPoints(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const float fRatio = LuaArgNumber(L, 2);
    const int iPart = LuaArgInteger(L, 3);
    LuaGameEach([&](IGameLuaListener* p) { p->SetObjectHitPointsNormalized(szName, fRatio, iPart); });
    return 0;
}

int GAME_Immortalize(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const bool bOn = LuaArgFlag(L, 2) != 0;
    LuaGameEach([&](IGameLuaListener* p) { p->MakeImmortal(szName, bOn); });
    return 0;
}

int GAME_GetObjectsHealthPoint(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetObjectsHealthPoint(LuaArgText(L, 1)) : -1.0f);
}

int GAME_GetDistance2D(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetDistanceBetweenObjects2D(LuaArgText(L, 1), LuaArgText(L, 2)) : -1.0f);
}

int GAME_GetDistance3D(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetDistanceBetweenObjects3D(LuaArgText(L, 1), LuaArgText(L, 2)) : -1.0f);
}

int GAME_SetMarkerVisible(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const bool bOn = LuaArgFlag(L, 2) != 0;
    LuaGameEach([&](IGameLuaListener* p) { p->SetMarkerVisible(szName, bOn); });
    return 0;
}

int GAME_MarkAsObjective(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const bool bOn = LuaArgFlag(L, 2) != 0;
    LuaGameEach([&](IGameLuaListener* p) { p->MarkAsObjective(szName, bOn); });
    return 0;
}

int GAME_IsPlaneLanded(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushFlag(L, pFirst && pFirst->IsPlaneLanded(LuaArgText(L, 1)));
}

int GAME_IsPlaneFlying(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushFlag(L, pFirst && pFirst->IsPlaneFlying(LuaArgText(L, 1)));
}

// Every game listener is asked; the last answer other than -1 is pushed (-1 without one).
int GAME_GetPlaneSkin(lua_State* L)
{
    const char* szPlane = LuaArgText(L, 1);
    int iSkin = -1;
    LuaGameEach([&](IGameLuaListener* p) {
        const int iAnswer = p->GetPlaneSkin(szPlane);
        if (iAnswer != -1)
            iSkin = iAnswer;
    });
    return LuaPushNumber(L, iSkin);
}

int GAME_FakeFragWeapon(lua_State* L)
{
    const int iPlayer = LuaArgInteger(L, 1);
    const float fIntensity = LuaArgNumber(L, 2);
    const float fDamage = LuaArgNumber(L, 3);
    LuaGameEach([&](IGameLuaListener* p) { p->FakeFragWeapon(iPlayer, fIntensity, fDamage); });
    return 0;
}

int GAME_SetPilotSkill(lua_State* L)
{
    const char* szPlane = LuaArgText(L, 1);
    const char* szSkill = LuaArgText(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->SetPilotSkill(szPlane, szSkill); });
    return 0;
}

int GAME_SetConflictSide(lua_State* L)
{
    const char* szPlane = LuaArgText(L, 1);
    const char* szSide = LuaArgText(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->SetConflictSide(szPlane, szSide); });
    return 0;
}

int GAME_GetObjectPathPosition(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetObjectPathPosition(LuaArgText(L, 1)) : -1.0f);
}

int GAME_SetObjectPathPosition(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const float fT = LuaArgNumber(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->SetObjectPathPosition(szName, fT); });
    return 0;
}

int GAME_CheckpointStoreObjectPathPosition(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->CheckpointStoreObjectPathPosition(szName); });
    return 0;
}

int GAME_CheckpointRestoreObjectPathPosition(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->CheckpointRestoreObjectPathPosition(szName); });
    return 0;
}

int GAME_SmoothPathFollow(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szPath = LuaArgText(L, 2);
    const float fSpeed = LuaArgNumber(L, 3);
    const int iLoop = LuaArgInteger(L, 4);
    const float fStart = LuaArgNumber(L, 5);
    LuaGameEach([&](IGameLuaListener* p) { p->SmoothPathFollow(szName, szPath, fSpeed, iLoop, fStart); });
    return 0;
}

const SLuaScriptFunction g_aLuaGameFunctions[] = {
    {"GAME_IsObjectDestroyed", &GAME_IsObjectDestroyed},
    {"GAME_IsObjectEnabled", &GAME_IsObjectEnabled},
    {"GAME_ActivateGroup", &GAME_ActivateGroup},
    {"GAME_GetNumOfObjectsInGroup", &GAME_GetNumOfObjectsInGroup},
    {"GAME_GetNumOfActiveObjectsInGroup", &GAME_GetNumOfActiveObjectsInGroup},
    {"GAME_SetActive", &GAME_SetActive},
    {"GAME_DestroyObject", &GAME_DestroyObject},
    {"GAME_SetObjectHitPoints", &GAME_SetObjectHitPoints},
    {"GAME_Immortalize", &GAME_Immortalize},
    {"GAME_GetObjectsHealthPoints", &GAME_GetObjectsHealthPoint},
    {"GAME_GetDistance2D", &GAME_GetDistance2D},
    {"GAME_GetDistance3D", &GAME_GetDistance3D},
    {"GAME_SetMarkerVisible", &GAME_SetMarkerVisible},
    {"GAME_MarkAsObjective", &GAME_MarkAsObjective},
    {"GAME_IsPlaneLanded", &GAME_IsPlaneLanded},
    {"GAME_IsPlaneFlying", &GAME_IsPlaneFlying},
    {"GAME_GetPlaneSkin", &GAME_GetPlaneSkin},
    {"GAME_FakeFragWeapon", &GAME_FakeFragWeapon},
    {"GAME_SetPilotSkill", &GAME_SetPilotSkill},
    {"GAME_SetConflictSide", &GAME_SetConflictSide},
    {"GAME_GetObjectPathPosition", &GAME_GetObjectPathPosition},
    {"GAME_SetObjectPathPosition", &GAME_SetObjectPathPosition},
    {"GAME_CheckpointStoreObjectPathPosition", &GAME_CheckpointStoreObjectPathPosition},
    {"GAME_CheckpointRestoreObjectPathPosition", &GAME_CheckpointRestoreObjectPathPosition},
    {"GAME_SmoothPathFollow", &GAME_SmoothPathFollow},
};
} // namespace

SLuaFunctionGroup LuaGameObjectFunctions() { return MakeLuaFunctionGroup(g_aLuaGameFunctions); }
