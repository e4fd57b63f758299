// The script manager's implementation over Lua 5.1, built inside its face CLuaScriptManager.
// It owns one Lua state for the whole run (the base, table, string and math libraries, with
// loadstring, load, loadfile and dofile taking script text only and files only through the
// file layer; no operating-system, file, debug or module library; registered C functions are
// globals of it) and at most one script instance: the loaded script's own global table,
// which sees the state's globals through it, so that unloading the script and collecting
// garbage frees everything the script made. Every call into Lua runs protected; an error
// comes back as Lua's message, which is reported.
//
// Every outermost call into the state (the script's load and main chunk, each call of a
// script function, registration, the collection of its garbage) has a budget: the state's memory is capped, and the call may run a number of instructions and a
// number of seconds, the time spent in the registered C functions excepted (the instructions
// are counted and the time looked at every HOOK_STEP instructions and at every function call,
// the library's C functions included). A call over its budget ends there with a Lua error that
// names the limit, so that a script that loops for ever cannot hang the game; the state stays
// usable. string.rep is checked against the memory cap first (the library's own loops without
// end on an empty text), and scripts get no newproxy (Lua runs finalisers with the hook off).
// The library's pattern matching (string.find, match, gmatch, gsub) runs inside one C call and
// is not looked at while it runs. A script function that fails (or is stopped) is a bad-input
// line the first time for the function while the script stays loaded (up to
// MAX_REPORTED_FAILURES functions), and a report every time: a callback that fails every frame
// does not fill the run log.
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CRunBudget;
class VScriptInstance;

struct lua_Debug;

class CLuaScriptManagerImpl : public ILuaScriptManagerInterface, public TImplementation<CLuaScriptManager, CBaseImpl>
{
public:
    // A script file larger than this is refused before it is read, bytes.
    static constexpr size_t MAX_SCRIPT_BYTES = 4 * 1024 * 1024;
    // Pairs of script and function whose failure is said in the run log.
    static constexpr size_t MAX_REPORTED_FAILURES = 1024;
    // The budget: bytes the state may hold (scripts and what they make, the libraries and the
    // registered functions), and the instructions and seconds one outermost call may run. A
    // mission script's callbacks take a few thousand instructions.
    static constexpr size_t DEFAULT_MEMORY_LIMIT = 64u * 1024u * 1024u;
    static constexpr int64_t DEFAULT_INSTRUCTION_LIMIT = 50000000;
    static constexpr double DEFAULT_TIME_LIMIT = 1.0;
    // Lua instructions between two looks at the budget.
    static constexpr int HOOK_STEP = 1000;

    CLuaScriptManagerImpl(CLuaScriptManager* pFace, CBaseImpl* pBase);
    ~CLuaScriptManagerImpl() override;
    CLuaScriptManagerImpl(const CLuaScriptManagerImpl&) = delete;
    CLuaScriptManagerImpl& operator=(const CLuaScriptManagerImpl&) = delete;

    void LoadFileScript(const char* szFileName) override;
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override;
    bool ExecuteFunction(const char* szName, const char* szFormat, ...) override;
    int32_t GetMemoryUsage() override;
    void Reserved() override {}
    void UnloadScript() override;
    virtual bool ExecuteFunctionV(const char* szName, const char* szFormat, const CLuaArguments& arguments);
    EScriptCallOutcome GetLastCallOutcome() const { return m_eLastCall; }
    virtual bool ExecuteFunctionAsThread(const char* szName);
    virtual void UpdateThreads(float fDt);
    int32_t GetThreadCount() const { return static_cast<int32_t>(m_vThreads.size()); }
    // A call whose arguments could not be gathered by their format (nothing was called).
    void RefuseArguments() { m_eLastCall = SCRIPT_CALL_BAD_ARGUMENTS; }
    // The state's budget.
    const CRunBudget& GetBudget() const { return *m_pBudget; }

    // Reports, over several lines, that a function whose name contains "dofile" is not to be
    // used; then goes on. Called by the debug hook below, which the program never installs.
    static void CheckFunctionCallValid(const char* szFunctionName);
    // A Lua debug hook that checks the running function's name unless its caller is a script
    // outside the "Scripts" folders or a sky-box script.
    static void OnDebugHook(lua_State* pState, lua_Debug* pDebug);

    // Compiles a script text into a function on top of the state (not run). A precompiled chunk
    // is refused. False with the reason in sError; the stack is then as it was.
    static bool CompileScript(lua_State* pState, const char* pBytes, size_t uSize, const char* szName, std::string& sError);

    bool IsScriptLoaded() const;
    const std::string& GetScriptName() const { return m_sScriptName; }
    lua_State* GetState() const { return m_pState; }

private:
    // Reads, compiles and runs the script in an instance of its own; the instance's registry
    // reference, or LUA_NOREF with the reason in sError.
    int CreateScriptInstance(const char* szFileName, std::string& sError);
    void ReleaseScriptInstance();
    // The fatal-exit message naming the script and Lua's message, then the immediate quit.
    void EndWithFatalMessage(const char* szFileName, const std::string& sError);
    // Runs fn(state, pContext) protected, inside the budget (an outermost run takes the limits
    // in force); Lua's status, with its message in sError when not 0. The stack is left as it
    // was found.
    int RunProtected(int (*fn)(lua_State*), void* pContext, std::string& sError);

    // A script thread: the Lua thread (kept from the collector by a registry reference) and its
    // engine script instance (counted: a wait the game keeps may hold it past the thread's end,
    // and sees it ended).
    struct SScriptThread
    {
        lua_State* m_pThread = nullptr;
        int m_iReference = LUA_NOREF;
        VSmartPtr<VScriptInstance> m_pInstance;
        std::string m_sName; // the function it runs
    };
    // Runs or resumes the thread inside the budget; false when it ended (or failed, reported),
    // its registry reference and globals entry then gone and its instance ended.
    bool ResumeThread(const SScriptThread& thread);
    void ReleaseThreads();
    // The failure of the script's function szName: a bad-input line the first time for the pair
    // (within MAX_REPORTED_FAILURES), a report every time.
    void ReportFailure(const char* szMethod, const char* szName, bool bOverBudget, const std::string& sError);

    std::unique_ptr<CRunBudget> m_pBudget; // before the state, which allocates through it
    lua_State* m_pState = nullptr;         // owned
    int m_iScriptInstance;                 // registry reference of the script's global table
    std::string m_sScriptName;
    EScriptCallOutcome m_eLastCall = SCRIPT_CALL_NO_SCRIPT;
    std::vector<SScriptThread> m_vThreads;
    std::set<std::pair<std::string, std::string>> m_ReportedFailures; // script, function
};
