// The script manager's implementation over Lua 5.1, built inside its face CLuaScriptManager.
// It owns one Lua state for the whole run (the base, table, string and math libraries, with
// loadstring, load, loadfile and dofile taking script text only and files only through the
// file layer; no operating-system, file, debug or module library; registered C functions are
// globals of it) and at most one script instance: the loaded script's own global table,
// which sees the state's globals through it, so that unloading the script and collecting
// garbage frees everything the script made. Every call into Lua runs protected; an error
// comes back as Lua's message, which is reported. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include <cstddef>
#include <string>

struct lua_Debug;

class CLuaScriptManagerImpl : public ILuaScriptManagerInterface, public TImplementation<CLuaScriptManager, CBaseImpl>
{
public:
    // A script file larger than this is refused before it is read, bytes.
    static constexpr size_t MAX_SCRIPT_BYTES = 4 * 1024 * 1024;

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

    lua_State* m_pState = nullptr; // owned
    int m_iScriptInstance;         // registry reference of the script's global table
    std::string m_sScriptName;
};
