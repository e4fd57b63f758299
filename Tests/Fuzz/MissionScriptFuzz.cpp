// Mission scripts loaded and started as a mission starts them: the input is the script file
// (Scripts/Fuzz.lua in a data root in memory), loaded by the script manager with the game's
// script functions registered (no mission runs, so those that need one report and answer
// neutrally), then its start function and its end function called, then unloaded. Each input
// gets a script manager of its own, so that nothing one script changes stays for the next.
// Every call runs within the manager's budget, lowered here so that an endless script ends
// soon: whatever the script, each call ends, its outcome agrees with its answer, a call stopped
// over its budget was out of instructions, time or memory, the state holds no more than its
// memory cap and its stack is as it was.
//
// Not bounded: the string library's pattern matching runs inside one C call, out of the hook's
// reach (a pattern that backtracks without end shows as a timeout).
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerTestAccess.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Platform/Win32/RunBudget.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>

namespace
{
// The budget of each call: small, so that an endless script costs little.
constexpr size_t MISSION_SCRIPT_MEMORY = 16u * 1024u * 1024u;
constexpr int64_t MISSION_SCRIPT_INSTRUCTIONS = 200000;
constexpr double MISSION_SCRIPT_SECONDS = 0.5;

SkarrowVisionFuzz::CMemoryFileSystem* g_pScriptRoot = nullptr;

// A call's answer and what the manager says it came to agree, and the state is as it was.
void CheckMissionScriptCall(CLuaScriptManager& scripts, bool bCalled)
{
    const EScriptCallOutcome eOutcome = scripts.GetLastCallOutcome();
    SKARROW_FUZZ_CHECK(bCalled == (eOutcome == SCRIPT_CALL_DONE));
    SKARROW_FUZZ_CHECK(eOutcome != SCRIPT_CALL_BAD_ARGUMENTS);
    const CLuaScriptManagerImpl& impl = *scripts.GetImpl();
    const CRunBudget& budget = impl.GetBudget();
    SKARROW_FUZZ_CHECK(budget.GetDepth() == 0);
    SKARROW_FUZZ_CHECK(budget.GetMemoryUsed() <= MISSION_SCRIPT_MEMORY);
    SKARROW_FUZZ_CHECK(lua_gettop(impl.GetState()) == 0);
    if (budget.IsOutOfInstructions())
        SKARROW_FUZZ_CHECK(budget.GetInstructions() > MISSION_SCRIPT_INSTRUCTIONS);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pScriptRoot = SkarrowVisionFuzz::MountMemoryRoot();
    LuaScriptManagerTestAccess::SetLimits(MISSION_SCRIPT_MEMORY, MISSION_SCRIPT_INSTRUCTIONS, MISSION_SCRIPT_SECONDS);
    std::atexit([] { CVNLuaInterface::DestroyInstance(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, CLuaScriptManagerImpl::MAX_SCRIPT_BYTES + SkarrowFuzz::ABOVE_LIMIT);
    g_pScriptRoot->SetFile("Scripts/Fuzz.lua", pData, uSize);
    CLuaScriptManager scripts;
    CVNLuaInterface::RegisterGameFunctions(&scripts);
    scripts.LoadFileScript("Scripts/Fuzz.lua");
    const CLuaScriptManagerImpl& impl = *scripts.GetImpl();
    SKARROW_FUZZ_CHECK(impl.GetBudget().GetDepth() == 0);
    SKARROW_FUZZ_CHECK(lua_gettop(impl.GetState()) == 0);
    if (uSize > CLuaScriptManagerImpl::MAX_SCRIPT_BYTES || (uSize > 0 && pData[0] == static_cast<uint8_t>(LUA_SIGNATURE[0])))
        SKARROW_FUZZ_CHECK(!impl.IsScriptLoaded());
    if (impl.IsScriptLoaded())
    {
        CheckMissionScriptCall(scripts, scripts.ExecuteFunction("OnMissionStart", ""));
        CheckMissionScriptCall(scripts, scripts.ExecuteFunction("OnMissionEnd", ""));
    }
    scripts.UnloadScript();
    SKARROW_FUZZ_CHECK(!scripts.ExecuteFunction("OnMissionStart", ""));
    SKARROW_FUZZ_CHECK(scripts.GetLastCallOutcome() == SCRIPT_CALL_NO_SCRIPT);
    return 0;
}
