// The groups of script functions as the script interface registers them: each group's table
// lives with its functions; VNLuaInterface.cpp lists the groups in registration order.
#pragma once

#include "Game/VNLuaInterface/LuaArguments.h"

#include <cstddef>
#include <cstdint>

struct SLuaFunctionGroup
{
    const SLuaScriptFunction* m_pFunctions;
    int32_t m_iCount;
};

template <size_t N>
SLuaFunctionGroup MakeLuaFunctionGroup(const SLuaScriptFunction (&aTable)[N])
{
    return {aTable, static_cast<int32_t>(N)};
}

// DBG_ConsolePrint, DBG_StartBenchmark, DBG_StopBenchmark (the first three: registered twice),
// FS_GetScriptsPath.
SLuaFunctionGroup LuaDebugFunctions();
SLuaFunctionGroup LuaGoalFunctions();
SLuaFunctionGroup LuaHudFunctions();
SLuaFunctionGroup LuaDialogFunctions();
// The GAME_ functions on objects, planes and groups, then those on players, cameras, the world
// and the mission's flow.
SLuaFunctionGroup LuaGameObjectFunctions();
SLuaFunctionGroup LuaGameMissionFunctions();
SLuaFunctionGroup LuaOrderFunctions();
SLuaFunctionGroup LuaSoundFunctions();
// TROPHY_ and MEDAL_.
SLuaFunctionGroup LuaAwardFunctions();
SLuaFunctionGroup LuaQuickPlayFunctions();
SLuaFunctionGroup LuaUnlockFunctions();

// Whether the text is a plain name (letters, digits and underscores only, 1 to uMaxLength
// characters): what a script may hand on where the name becomes part of a file path.
bool IsPlainScriptName(const char* szName, size_t uMaxLength);

// Reports "Not implemented yet" for the script function at that source line and pushes nothing.
void LuaNotImplemented(const char* szFunction, const char* szLine);
