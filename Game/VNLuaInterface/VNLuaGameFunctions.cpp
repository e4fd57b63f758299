// The GAME_ functions of mission scripts: each reads its arguments from the script's stack
// (texts, numbers and one-byte flags, converted without raising a script error) and passes them
// to the game listeners of the script interface.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/LuaArguments.h"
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

int GAME_MissionAccomplished(lua_State* L)
{
    const float fDelay = LuaArgNumber(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->MissionAccomplished(fDelay); });
    return 0;
}

int GAME_MissionFailed(lua_State* L)
{
    const char* szReason = LuaArgText(L, 1);
    const float fDelay = LuaArgNumber(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->MissionFailed(szReason, fDelay); });
    return 0;
}

int GAME_SwitchCinematicMode(lua_State* L)
{
    const int iFlag = LuaArgFlag(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->SwitchCinematicMode(iFlag); });
    return 0;
}

int GAME_SetObjectiveState(lua_State* L)
{
    const char* szName = LuaArgText(L, 1);
    const char* szType = LuaArgText(L, 2);
    const char* szState = LuaArgText(L, 3);
    LuaGameEach([&](IGameLuaListener* p) { p->SetObjectiveState(szName, szType, szState); });
    return 0;
}

int GAME_DeleteObjectives(lua_State* L)
{
    const char* szKind = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->DeleteObjectives(szKind); });
    return 0;
}

int GAME_SetPrimaryMissionAcomplished(lua_State*)
{
    LuaGameEach([](IGameLuaListener* p) { p->SetPrimaryMissionAcomplished(); });
    return 0;
}

int GAME_SetSecondaryMissionFailed(lua_State*)
{
    LuaGameEach([](IGameLuaListener* p) { p->SetSecondaryMissionFailed(); });
    return 0;
}

int GAME_SetCheckpointMemory(lua_State* L)
{
    const char* szKey = LuaArgText(L, 1);
    const char* szValue = LuaArgText(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->SetCheckpointMemory(szKey, szValue); });
    return 0;
}

int GAME_GetCheckpointMemory(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    const char* szValue = pFirst ? pFirst->GetCheckpointMemory(LuaArgText(L, 1)) : nullptr;
    if (szValue)
        lua_pushstring(L, szValue);
    else
        lua_pushnil(L);
    return 1;
}

int GAME_RegisterCheckpoint(lua_State* L)
{
    const char* szFunction = LuaArgText(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->RegisterCheckpoint(szFunction); });
    return 0;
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

int GAME_GetPlaneSkin(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushNumber(L, pFirst ? pFirst->GetPlaneSkin(LuaArgText(L, 1)) : -1);
}

int GAME_IsCoopEnable(lua_State* L)
{
    IGameLuaListener* pFirst = LuaGameFirst();
    return LuaPushFlag(L, pFirst && pFirst->IsCoopEnable());
}

int GAME_SetWorldFogDistance(lua_State* L)
{
    const float fFactor = LuaArgNumber(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->SetWorldFogDistance(fFactor); });
    return 0;
}

int GAME_RainEnable(lua_State* L)
{
    const bool bOn = LuaArgFlag(L, 1) != 0;
    LuaGameEach([&](IGameLuaListener* p) { p->RainEnable(bOn); });
    return 0;
}

int GAME_RainIntensity(lua_State* L)
{
    const float fIntensity = LuaArgNumber(L, 1);
    LuaGameEach([&](IGameLuaListener* p) { p->RainIntensity(fIntensity); });
    return 0;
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

int GAME_SwitchToCamera(lua_State* L)
{
    const char* szCamera = LuaArgText(L, 1);
    const float fTime = LuaArgNumber(L, 2);
    const int iPlayer = LuaArgInteger(L, 3);
    LuaGameEach([&](IGameLuaListener* p) { p->SwitchToCamera(szCamera, fTime, iPlayer); });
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

int GAME_EnableInCloudEffect(lua_State* L)
{
    const bool bOn = LuaArgFlag(L, 1) != 0;
    const int iPlayer = LuaArgInteger(L, 2);
    LuaGameEach([&](IGameLuaListener* p) { p->EnableInCloudEffect(bOn, iPlayer); });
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
    {"GAME_MissionAccomplished", &GAME_MissionAccomplished},
    {"GAME_MissionFailed", &GAME_MissionFailed},
    {"GAME_SwitchCinematicMode", &GAME_SwitchCinematicMode},
    {"GAME_SetObjectiveState", &GAME_SetObjectiveState},
    {"GAME_DeleteObjectives", &GAME_DeleteObjectives},
    {"GAME_SetPrimaryMissionAcomplished", &GAME_SetPrimaryMissionAcomplished},
    {"GAME_SetSecondaryMissionFailed", &GAME_SetSecondaryMissionFailed},
    {"GAME_SetCheckpointMemory", &GAME_SetCheckpointMemory},
    {"GAME_GetCheckpointMemory", &GAME_GetCheckpointMemory},
    {"GAME_RegisterCheckpoint", &GAME_RegisterCheckpoint},
    {"GAME_IsObjectDestroyed", &GAME_IsObjectDestroyed},
    {"GAME_IsObjectEnabled", &GAME_IsObjectEnabled},
    {"GAME_ActivateGroup", &GAME_ActivateGroup},
    {"GAME_GetNumOfObjectsInGroup", &GAME_GetNumOfObjectsInGroup},
    {"GAME_GetNumOfActiveObjectsInGroup", &GAME_GetNumOfActiveObjectsInGroup},
    {"GAME_SetActive", &GAME_SetActive},
    {"GAME_DestroyObject", &GAME_DestroyObject},
    {"GAME_SetObjectHitPoints", &GAME_SetObjectHitPoints},
    {"GAME_Immortalize", &GAME_Immortalize},
    {"GAME_GetObjectsHealthPoint", &GAME_GetObjectsHealthPoint},
    {"GAME_GetDistance2D", &GAME_GetDistance2D},
    {"GAME_GetDistance3D", &GAME_GetDistance3D},
    {"GAME_SetMarkerVisible", &GAME_SetMarkerVisible},
    {"GAME_MarkAsObjective", &GAME_MarkAsObjective},
    {"GAME_IsPlaneLanded", &GAME_IsPlaneLanded},
    {"GAME_IsPlaneFlying", &GAME_IsPlaneFlying},
    {"GAME_GetPlaneSkin", &GAME_GetPlaneSkin},
    {"GAME_IsCoopEnable", &GAME_IsCoopEnable},
    {"GAME_SetWorldFogDistance", &GAME_SetWorldFogDistance},
    {"GAME_RainEnable", &GAME_RainEnable},
    {"GAME_RainIntensity", &GAME_RainIntensity},
    {"GAME_FakeFragWeapon", &GAME_FakeFragWeapon},
    {"GAME_SetPilotSkill", &GAME_SetPilotSkill},
    {"GAME_SetConflictSide", &GAME_SetConflictSide},
    {"GAME_SwitchToCamera", &GAME_SwitchToCamera},
    {"GAME_GetObjectPathPosition", &GAME_GetObjectPathPosition},
    {"GAME_SetObjectPathPosition", &GAME_SetObjectPathPosition},
    {"GAME_CheckpointStoreObjectPathPosition", &GAME_CheckpointStoreObjectPathPosition},
    {"GAME_CheckpointRestoreObjectPathPosition", &GAME_CheckpointRestoreObjectPathPosition},
    {"GAME_SmoothPathFollow", &GAME_SmoothPathFollow},
    {"GAME_EnableInCloudEffect", &GAME_EnableInCloudEffect},
};
} // namespace

void CVNLuaInterface::RegisterGameFunctions(ILuaScriptManagerInterface* pScripts)
{
    if (!pScripts)
        return;
    RegisterLuaScriptFunctions(pScripts, g_aLuaGameFunctions);
    RegisterOrderFunctions(pScripts);
    RegisterQuickPlayFunctions(pScripts);
    RegisterProgressFunctions(pScripts);
}
