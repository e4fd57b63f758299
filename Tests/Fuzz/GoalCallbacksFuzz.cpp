// The mission's goal manager driven by a mission script whose goal callbacks make goals: the
// script (loaded once by a script manager of the target's own, with the game's script functions
// registered) has callbacks that make two goals calling themselves again, an endless goal, goals
// on names the mission lacks, goals with extra names, one that asks for the clear and one that
// fails. The input is a list of steps, each picked by a byte: a timer goal made with a time,
// repeats and callback from the input, a callback run as the mission would run it, a frame of
// the goal manager (0 s too), a pause or its end, or the clear. Each input gets a goal manager
// of its own. Whatever the steps, the manager never holds more than MAX_GOALS goals, every
// frame ends, and no call leaves anything on the script's stack.
#include "Game/GoalManager/GoalManager.h"
#include "Game/VNLuaInterface/LuaArguments.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/ScriptArgumentReader.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The mission script: every callback the steps may name.
const char GOAL_FUZZ_SCRIPT[] =
    "function Twice() GOAL_CreateTimerGoal(0, 1, 'Twice'); GOAL_CreateTimerGoal(0, 1, 'Twice') end\n"
    "function Endless() GOAL_CreateTimerGoal(0, 0, 'Twice') end\n"
    "function Repeat() GOAL_CreateTimerGoal(0.5, 3, 'Once', 'Convoy', 7) end\n"
    "function Once(...) return select('#', ...) end\n"
    "function Named(a, b) GOAL_CreateDistanceGoal(a or 'Nowhere', b or 'Elsewhere', 10, 'Twice', true); "
    "GOAL_CreateHPGoal('Nowhere', 0.5, 'Once') end\n"
    "function Won() GAME_MissionAccomplished(0); GOAL_CreateTimerGoal(0, 1, 'Twice') end\n"
    "function Broken() GOAL_CreateTimerGoal(0, 1, 'Broken'); error('broken callback') end\n";
const char* const GOAL_FUZZ_CALLBACKS[] = {"Twice", "Endless", "Repeat", "Once", "Named", "Won", "Broken", "Missing", ""};
constexpr size_t GOAL_FUZZ_CALLBACK_COUNT = sizeof(GOAL_FUZZ_CALLBACKS) / sizeof(GOAL_FUZZ_CALLBACKS[0]);

CLuaScriptManager* g_pGoalScripts = nullptr;

// The goal manager calling back the target's script (in place of the engine's script manager).
class CFuzzGoalManager : public CGoalManager
{
public:
    CFuzzGoalManager() : CGoalManager(nullptr) {}
    void CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments) override
    {
        g_pGoalScripts->ExecuteFunctionV(szFunction, szFormat, arguments);
        SKARROW_FUZZ_CHECK(lua_gettop(g_pGoalScripts->GetImpl()->GetState()) == 0);
        SKARROW_FUZZ_CHECK(GetGoals().GetCount() <= MAX_GOALS);
    }
};

void EndGoalFuzz()
{
    delete g_pGoalScripts;
    g_pGoalScripts = nullptr;
    CVNLuaInterface::DestroyInstance();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::CMemoryFileSystem* pRoot = SkarrowVisionFuzz::MountMemoryRoot();
    pRoot->SetFile("Scripts/Goals.lua", reinterpret_cast<const uint8_t*>(GOAL_FUZZ_SCRIPT), std::strlen(GOAL_FUZZ_SCRIPT));
    g_pGoalScripts = new CLuaScriptManager;
    CVNLuaInterface::RegisterGameFunctions(g_pGoalScripts);
    g_pGoalScripts->LoadFileScript("Scripts/Goals.lua");
    SKARROW_FUZZ_CHECK(g_pGoalScripts->GetImpl()->IsScriptLoaded());
    std::atexit(&EndGoalFuzz);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::CScriptArgumentReader in(pData, uSize);
    CFuzzGoalManager manager;
    for (int iStep = 0; iStep < 256 && !in.AtEnd(); ++iStep)
    {
        const uint8_t uStep = in.Byte();
        const char* szCallback = GOAL_FUZZ_CALLBACKS[in.Byte() % GOAL_FUZZ_CALLBACK_COUNT];
        switch (uStep % 6)
        {
        case 0:
        {
            const float fTime = static_cast<float>(in.Byte()) / 16.0f - 1.0f;
            manager.CreateTimerGoal(fTime, in.Byte() % 4, szCallback);
            break;
        }
        case 1:
            g_pGoalScripts->ExecuteFunction(szCallback, "");
            break;
        case 2:
            manager.SetPaused((in.Byte() & 1) != 0);
            break;
        case 3:
            manager.RemoveAllGoals();
            break;
        default:
            manager.Update(static_cast<float>(in.Byte()) * 0.01f);
            break;
        }
        SKARROW_FUZZ_CHECK(manager.GetGoals().GetCount() <= CGoalManager::MAX_GOALS);
        SKARROW_FUZZ_CHECK(lua_gettop(g_pGoalScripts->GetImpl()->GetState()) == 0);
    }
    // The mission's end: frames until the goals made by goals have had their turn.
    manager.SetPaused(false);
    manager.SetPaused(false);
    for (int iFrame = 0; iFrame < 4; ++iFrame)
        manager.Update(1.0f / 60.0f);
    SKARROW_FUZZ_CHECK(manager.GetGoals().GetCount() <= CGoalManager::MAX_GOALS);
    SKARROW_FUZZ_CHECK(manager.GetCalledBackCount() >= 0);
    return 0;
}
