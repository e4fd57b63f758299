// Mission scripts, compiled as the script manager compiles them before it runs them: text
// chunks only. A precompiled chunk is always refused; every other input either compiles into
// one function on the stack or is refused with Lua's message and the stack as it was.
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <lua.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, CLuaScriptManagerImpl::MAX_SCRIPT_BYTES + SkarrowFuzz::ABOVE_LIMIT);
    // A state of its own per input, so that nothing of one input stays for the next.
    lua_State* pState = luaL_newstate();
    SKARROW_FUZZ_CHECK(pState != nullptr);
    std::string sError;
    const bool bCompiled =
        CLuaScriptManagerImpl::CompileScript(pState, reinterpret_cast<const char*>(pData), uSize, "Scripts/Fuzz.lua", sError);
    if (uSize > 0 && pData[0] == static_cast<uint8_t>(LUA_SIGNATURE[0]))
        SKARROW_FUZZ_CHECK(!bCompiled);
    if (bCompiled)
    {
        SKARROW_FUZZ_CHECK(lua_gettop(pState) == 1 && lua_isfunction(pState, -1));
        SKARROW_FUZZ_CHECK(!lua_iscfunction(pState, -1));
    }
    else
    {
        SKARROW_FUZZ_CHECK(lua_gettop(pState) == 0 && !sError.empty());
    }
    lua_close(pState);
    return 0;
}
