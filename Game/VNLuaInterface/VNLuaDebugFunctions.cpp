// The debug and file-system functions of mission scripts: a console print that prints nothing,
// the benchmark switches (every game listener's StartBenchmark or StopBenchmark; a call with
// arguments is refused) and the scripts folder.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"

#include <lua.hpp>

namespace
{
// The scripts folder with its trailing separator, as scripts join file names to it.
const char* const DEBUG_SCRIPTS_PATH = "Scripts\\";

// Reads its arguments as texts and keeps nothing.
int DBG_ConsolePrint(lua_State*) { return 0; }

template <class F>
int DebugBenchmark(lua_State* L, const char* szFunction, F&& switchBenchmark)
{
    CLuaCall call(L, szFunction);
    if (call.GetCount() > 0)
    {
        call.Report(0, "takes no arguments; nothing is done");
        return 0;
    }
    LuaEachListener(CVNLuaInterface::GetInstance()->GetGameListeners(), switchBenchmark);
    return 0;
}

int DBG_StartBenchmark(lua_State* L)
{
    return DebugBenchmark(L, "DBG_StartBenchmark", [](IGameLuaListener* p) { p->StartBenchmark(); });
}

int DBG_StopBenchmark(lua_State* L)
{
    return DebugBenchmark(L, "DBG_StopBenchmark", [](IGameLuaListener* p) { p->StopBenchmark(); });
}

int FS_GetScriptsPath(lua_State* L)
{
    lua_pushstring(L, DEBUG_SCRIPTS_PATH);
    return 1;
}

const SLuaScriptFunction g_aLuaDebugFunctions[] = {
    {"DBG_ConsolePrint", &DBG_ConsolePrint},
    {"DBG_StartBenchmark", &DBG_StartBenchmark},
    {"DBG_StopBenchmark", &DBG_StopBenchmark},
    {"FS_GetScriptsPath", &FS_GetScriptsPath},
};
} // namespace

SLuaFunctionGroup LuaDebugFunctions() { return MakeLuaFunctionGroup(g_aLuaDebugFunctions); }
