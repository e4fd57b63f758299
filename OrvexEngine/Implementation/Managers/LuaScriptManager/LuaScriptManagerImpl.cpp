#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"

#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerTestAccess.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/RunBudget.h"

#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fnmatch.h>
#include <memory>
#include <vector>

static_assert(sizeof(CLuaScriptManagerImpl) <= TFaceStorage<CLuaScriptManagerImpl>::kSize,
              "the script manager's face storage is too small");

namespace
{
// The message of the error on top of the stack.
std::string ErrorText(lua_State* pState)
{
    const char* szText = lua_tostring(pState, -1);
    return szText ? szText : "(an error that is not a text)";
}

// The limits of the outermost calls that start from now on (test access changes them).
std::atomic<size_t> s_uScriptMemoryLimit{CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT};
std::atomic<int64_t> s_iScriptInstructionLimit{CLuaScriptManagerImpl::DEFAULT_INSTRUCTION_LIMIT};
std::atomic<double> s_fScriptTimeLimit{CLuaScriptManagerImpl::DEFAULT_TIME_LIMIT};

// The budget of the state, which its allocator carries.
CRunBudget& ScriptBudget(lua_State* pState)
{
    void* pBudget = nullptr;
    lua_getallocf(pState, &pBudget);
    return *static_cast<CRunBudget*>(pBudget);
}

// Every HOOK_STEP instructions and at every function call: a call over its instructions or its
// time ends with an error naming the limit. The error comes again at every later look, so that
// a script that catches it (pcall) is stopped at its next call or next instructions.
void ScriptBudgetHook(lua_State* pState, lua_Debug* pDebug)
{
    const int64_t iInstructions = pDebug->event == LUA_HOOKCOUNT ? CLuaScriptManagerImpl::HOOK_STEP : 0;
    const char* szReason = ScriptBudget(pState).Look(iInstructions);
    if (!szReason)
        return;
    // Where the script is: the function running at an instruction count, the caller at a call.
    luaL_where(pState, iInstructions > 0 ? 0 : 1);
    lua_pushfstring(pState, "over its budget: %s", szReason);
    lua_concat(pState, 2);
    lua_error(pState);
}

// A registered C function as scripts call it (the function in the closure's userdata): its
// time is the program's, not the script's.
int ScriptProgramFunction(lua_State* pState)
{
    const lua_CFunction pFunction = *static_cast<lua_CFunction*>(lua_touserdata(pState, lua_upvalueindex(1)));
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const int iResults = pFunction(pState);
    ScriptBudget(pState).AddHostTime(std::chrono::steady_clock::now() - start);
    return iResults;
}

// string.rep (text, count) checked against the memory cap before the library's own (the
// closure's upvalue) runs: a text repeated fewer than once, or an empty text, is empty at once.
int ScriptStringRep(lua_State* pState)
{
    size_t uLength = 0;
    luaL_checklstring(pState, 1, &uLength);
    const lua_Number fCount = luaL_checknumber(pState, 2);
    if (uLength == 0 || fCount < 1)
    {
        lua_pushliteral(pState, "");
        return 1;
    }
    const lua_Number fLimit = static_cast<lua_Number>(ScriptBudget(pState).GetMemoryLimit());
    if (!(fCount * static_cast<lua_Number>(uLength) <= fLimit))
        return luaL_error(pState, "string.rep: the text would be larger than a script may hold");
    lua_settop(pState, 2);
    lua_pushvalue(pState, lua_upvalueindex(1));
    lua_insert(pState, 1);
    lua_call(pState, 2, 1);
    return 1;
}

// A Lua error outside every protected call: reported (the state is then closed by Lua).
int ScriptPanic(lua_State* pState)
{
    ORVEX_REPORT("CLuaScriptManagerImpl", "An error outside a protected call: %s", ErrorText(pState).c_str());
    return 0;
}

// The most bytes one load of text reads, from a file or from the pieces a function gives.
constexpr size_t MAX_LOADED_CHUNK_BYTES = CLuaScriptManagerImpl::MAX_SCRIPT_BYTES;
const char* const BINARY_CHUNK_REFUSED = "a precompiled chunk: only script text is loaded";

// Compiles the text of a chunk onto the stack, refusing precompiled ones: the function, or nil
// and the reason (Lua's own or the refusal). True when compiled.
bool LoadScriptText(lua_State* pState, const char* pBytes, size_t uSize, const char* szChunkName)
{
    if (uSize > 0 && pBytes[0] == LUA_SIGNATURE[0])
    {
        lua_pushnil(pState);
        lua_pushstring(pState, BINARY_CHUNK_REFUSED);
        return false;
    }
    if (luaL_loadbuffer(pState, pBytes, uSize, szChunkName) != 0)
    {
        lua_pushnil(pState);
        lua_insert(pState, -2);
        return false;
    }
    return true;
}

// Compiles a script file read through the file layer (the data roots and mounted archives
// only, within the script size limit): the function, or nil and the reason. Every C++ object
// is gone when it returns, so its callers may raise Lua errors.
bool LoadScriptFileOnStack(lua_State* pState, const char* szFileName)
{
    std::string sError;
    std::vector<char> vBytes;
    if (IVFileInStream* pStream = Vision::File.Open(szFileName))
    {
        const int64_t iSize = pStream->GetSize();
        if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_LOADED_CHUNK_BYTES)
            sError = "more bytes than a script may have";
        else
        {
            vBytes.resize(static_cast<size_t>(iSize));
            if ((vBytes.empty() ? 0 : pStream->Read(vBytes.data(), vBytes.size())) != vBytes.size())
                sError = "the file could not be read whole";
        }
        pStream->Close();
    }
    else
        sError = "the file could not be opened";
    if (!sError.empty())
    {
        lua_pushnil(pState);
        lua_pushfstring(pState, "cannot load %s: %s", szFileName, sError.c_str());
        return false;
    }
    const std::string sChunkName = std::string("@") + szFileName;
    return LoadScriptText(pState, vBytes.data(), vBytes.size(), sChunkName.c_str());
}

// loadstring (text [, chunk name]): text chunks only.
int ScriptLoadString(lua_State* pState)
{
    size_t uSize = 0;
    const char* pBytes = luaL_checklstring(pState, 1, &uSize);
    const char* szChunkName = luaL_optstring(pState, 2, pBytes);
    return LoadScriptText(pState, pBytes, uSize, szChunkName) ? 1 : 2;
}

// What load's reader keeps between pieces: plain values only (a Lua error may pass over it).
struct SPieceReader
{
    size_t m_uRead;
    bool m_bStarted;
    bool m_bBinary;
    bool m_bTooLarge;
};

// Asks load's function (at stack index 1) for the next piece. The first piece that starts a
// precompiled chunk, or one past the size limit, ends the chunk with the refusal noted.
const char* ReadScriptPiece(lua_State* pState, void* pData, size_t* puSize)
{
    SPieceReader* pReader = static_cast<SPieceReader*>(pData);
    *puSize = 0;
    if (pReader->m_bBinary || pReader->m_bTooLarge)
        return nullptr;
    luaL_checkstack(pState, 2, "too many nested functions");
    lua_pushvalue(pState, 1);
    lua_call(pState, 0, 1);
    if (lua_isnil(pState, -1))
        return nullptr;
    if (!lua_isstring(pState, -1))
        luaL_error(pState, "reader function must return a string");
    lua_replace(pState, 3); // keeps the piece alive while Lua reads it
    size_t uSize = 0;
    const char* pPiece = lua_tolstring(pState, 3, &uSize);
    if (uSize == 0)
        return nullptr;
    if (!pReader->m_bStarted && pPiece[0] == LUA_SIGNATURE[0])
    {
        pReader->m_bBinary = true;
        return nullptr;
    }
    pReader->m_bStarted = true;
    if (uSize > MAX_LOADED_CHUNK_BYTES - pReader->m_uRead)
    {
        pReader->m_bTooLarge = true;
        return nullptr;
    }
    pReader->m_uRead += uSize;
    *puSize = uSize;
    return pPiece;
}

// load (function [, chunk name]): the pieces the function gives, as text only.
int ScriptLoad(lua_State* pState)
{
    luaL_checktype(pState, 1, LUA_TFUNCTION);
    const char* szChunkName = luaL_optstring(pState, 2, "=(load)");
    lua_settop(pState, 3);
    SPieceReader reader = {0, false, false, false};
    const int iStatus = lua_load(pState, ReadScriptPiece, &reader, szChunkName);
    if (iStatus == 0 && !reader.m_bBinary && !reader.m_bTooLarge)
        return 1;
    if (iStatus == 0)
        lua_pop(pState, 1);
    lua_pushnil(pState);
    if (reader.m_bBinary)
        lua_pushstring(pState, BINARY_CHUNK_REFUSED);
    else if (reader.m_bTooLarge)
        lua_pushstring(pState, "the chunk is larger than a script may be");
    else
        lua_insert(pState, -2);
    return 2;
}

// loadfile (file name): a script file of the data, as text only.
int ScriptLoadFile(lua_State* pState)
{
    const char* szFileName = luaL_checkstring(pState, 1);
    return LoadScriptFileOnStack(pState, szFileName) ? 1 : 2;
}

// dofile (file name): runs a script file of the data and gives what it returns; a file that
// cannot be loaded raises the error.
int ScriptDoFile(lua_State* pState)
{
    const char* szFileName = luaL_checkstring(pState, 1);
    lua_settop(pState, 1);
    if (!LoadScriptFileOnStack(pState, szFileName))
        return lua_error(pState);
    lua_call(pState, 0, LUA_MULTRET);
    return lua_gettop(pState) - 1;
}

// math.random as the game's scripts had it: Lua's own arithmetic over the C runtime's generator
// (the program's one generator, per thread), so that a seeded script draws what it always drew.
int ScriptMathRandom(lua_State* pState)
{
    const lua_Number fDraw = static_cast<lua_Number>(MsvcRand() % MSVC_RAND_MAX) / static_cast<lua_Number>(MSVC_RAND_MAX);
    switch (lua_gettop(pState))
    {
        case 0:
            lua_pushnumber(pState, fDraw);
            break;
        case 1:
        {
            const int iUpper = luaL_checkint(pState, 1);
            luaL_argcheck(pState, 1 <= iUpper, 1, "interval is empty");
            lua_pushnumber(pState, std::floor(fDraw * iUpper) + 1);
            break;
        }
        case 2:
        {
            const int iLower = luaL_checkint(pState, 1);
            const int iUpper = luaL_checkint(pState, 2);
            luaL_argcheck(pState, iLower <= iUpper, 2, "interval is empty");
            lua_pushnumber(pState, std::floor(fDraw * (static_cast<lua_Number>(iUpper) - iLower + 1)) + iLower);
            break;
        }
        default:
            return luaL_error(pState, "wrong number of arguments");
    }
    return 1;
}

// math.randomseed (seed): seeds the calling thread's generator.
int ScriptMathRandomSeed(lua_State* pState)
{
    MsvcSrand(static_cast<unsigned int>(luaL_checkint(pState, 1)));
    return 0;
}

// The libraries mission scripts use: the base functions, tables, texts and numbers. Neither the
// operating system, nor files, nor the debug interface, nor modules: scripts are data that
// modders share. Loading code reads text only, and files only through the file layer.
int OpenLibraries(lua_State* pState)
{
    const lua_CFunction apOpen[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};
    const char* const aszNames[] = {"", LUA_TABLIBNAME, LUA_STRLIBNAME, LUA_MATHLIBNAME};
    for (size_t i = 0; i < sizeof(apOpen) / sizeof(apOpen[0]); ++i)
    {
        lua_pushcfunction(pState, apOpen[i]);
        lua_pushstring(pState, aszNames[i]);
        lua_call(pState, 1, 0);
    }
    lua_getglobal(pState, LUA_MATHLIBNAME);
    lua_pushcfunction(pState, ScriptMathRandom);
    lua_setfield(pState, -2, "random");
    lua_pushcfunction(pState, ScriptMathRandomSeed);
    lua_setfield(pState, -2, "randomseed");
    lua_pop(pState, 1);
    lua_register(pState, "loadstring", ScriptLoadString);
    lua_register(pState, "load", ScriptLoad);
    lua_register(pState, "loadfile", ScriptLoadFile);
    lua_register(pState, "dofile", ScriptDoFile);
    // Lua runs finalisers with the hooks switched off, out of the budget's reach: scripts make
    // none (newproxy is the one way to a userdata with a finaliser).
    lua_pushnil(pState);
    lua_setglobal(pState, "newproxy");
    lua_getglobal(pState, LUA_STRLIBNAME);
    lua_getfield(pState, -1, "rep");
    lua_pushcclosure(pState, ScriptStringRep, 1);
    lua_setfield(pState, -2, "rep");
    lua_pop(pState, 1);
    return 0;
}

// Work done inside lua_cpcall, so that no error (memory included) escapes unprotected.
struct SInstanceWork
{
    const char* m_pBytes = nullptr;
    size_t m_uSize = 0;
    const char* m_szName = nullptr;
    int m_iReference = LUA_NOREF;
    std::string m_sError;
};

int CreateInstance(lua_State* pState)
{
    SInstanceWork* pWork = static_cast<SInstanceWork*>(lua_touserdata(pState, 1));
    lua_settop(pState, 0);
    if (!CLuaScriptManagerImpl::CompileScript(pState, pWork->m_pBytes, pWork->m_uSize, pWork->m_szName, pWork->m_sError))
        return 0;
    // The script's own globals, which see the state's globals (and registered functions).
    lua_newtable(pState);
    lua_newtable(pState);
    lua_pushvalue(pState, LUA_GLOBALSINDEX);
    lua_setfield(pState, -2, "__index");
    lua_setmetatable(pState, -2);
    lua_pushvalue(pState, -1);
    lua_setfenv(pState, 1);
    // Stack: chunk, instance. Run the chunk; its errors come back as the call's.
    lua_pushvalue(pState, 1);
    lua_call(pState, 0, 0);
    pWork->m_iReference = luaL_ref(pState, LUA_REGISTRYINDEX);
    return 0;
}

struct SRegisterWork
{
    const char* m_szName;
    lua_CFunction m_pFunction;
};

int RegisterGlobal(lua_State* pState)
{
    const SRegisterWork* pWork = static_cast<const SRegisterWork*>(lua_touserdata(pState, 1));
    *static_cast<lua_CFunction*>(lua_newuserdata(pState, sizeof(lua_CFunction))) = pWork->m_pFunction;
    lua_pushcclosure(pState, ScriptProgramFunction, 1);
    lua_setfield(pState, LUA_GLOBALSINDEX, pWork->m_szName);
    return 0;
}

struct SCallWork
{
    int m_iInstance = LUA_NOREF;
    const char* m_szName = nullptr;
    const CLuaArguments* m_pArguments = nullptr;
    bool m_bFound = false;
};

// Empties the stack and pushes the script instance's global of that name: true when it is a
// function (on top).
bool PushInstanceFunction(lua_State* pState, int iInstance, const char* szName)
{
    lua_settop(pState, 0);
    lua_rawgeti(pState, LUA_REGISTRYINDEX, iInstance);
    lua_getfield(pState, -1, szName);
    return lua_isfunction(pState, -1);
}

int CallFunction(lua_State* pState)
{
    SCallWork* pWork = static_cast<SCallWork*>(lua_touserdata(pState, 1));
    if (!PushInstanceFunction(pState, pWork->m_iInstance, pWork->m_szName))
        return 0;
    pWork->m_bFound = true;
    const CLuaArguments& arguments = *pWork->m_pArguments;
    luaL_checkstack(pState, arguments.GetCount(), "too many arguments");
    for (int32_t i = 0; i < arguments.GetCount(); ++i)
    {
        const CLuaArguments::SArgument& argument = arguments.Get(i);
        switch (argument.m_eKind)
        {
        case CLuaArguments::KIND_TEXT:
            lua_pushlstring(pState, argument.m_sText.data(), argument.m_sText.size());
            break;
        // Lua 5.1 numbers are doubles: whole numbers are exact up to 2^53.
        case CLuaArguments::KIND_INTEGER: lua_pushnumber(pState, static_cast<lua_Number>(argument.m_iInteger)); break;
        case CLuaArguments::KIND_NUMBER: lua_pushnumber(pState, argument.m_fNumber); break;
        case CLuaArguments::KIND_BOOLEAN: lua_pushboolean(pState, argument.m_bBoolean ? 1 : 0); break;
        }
    }
    lua_call(pState, arguments.GetCount(), 0);
    return 0;
}

// A script thread to start (the function looked up in the script's instance) or to resume.
struct SThreadWork
{
    int m_iInstance = LUA_NOREF;      // start: the script's instance
    const char* m_szName = nullptr;   // start: the function
    VScriptInstance* m_pInstance = nullptr;
    lua_State* m_pThread = nullptr;   // resume: the thread; start: the thread made
    int m_iReference = LUA_NOREF;     // start: the thread's registry reference
    bool m_bFound = false;
    int m_iStatus = 0;                // what lua_resume answered
    std::string m_sError;
};

// Makes the thread with the function on its stack and its instance under it in the globals.
int StartThread(lua_State* pState)
{
    SThreadWork* pWork = static_cast<SThreadWork*>(lua_touserdata(pState, 1));
    if (!PushInstanceFunction(pState, pWork->m_iInstance, pWork->m_szName))
        return 0;
    pWork->m_bFound = true;
    lua_State* pThread = lua_newthread(pState);
    lua_pushlightuserdata(pState, pThread);
    lua_pushlightuserdata(pState, pWork->m_pInstance);
    lua_settable(pState, LUA_GLOBALSINDEX);
    pWork->m_iReference = luaL_ref(pState, LUA_REGISTRYINDEX); // the thread
    pWork->m_pThread = pThread;
    lua_xmove(pState, pThread, 1); // the function
    return 0;
}

// Runs the thread until it ends, yields or fails; a failure's message is taken from its stack.
int ResumeScriptThread(lua_State* pState)
{
    SThreadWork* pWork = static_cast<SThreadWork*>(lua_touserdata(pState, 1));
    pWork->m_iStatus = lua_resume(pWork->m_pThread, 0);
    if (pWork->m_iStatus != 0 && pWork->m_iStatus != LUA_YIELD)
        pWork->m_sError = ErrorText(pWork->m_pThread);
    return 0;
}

// Lets an ended thread go: its globals entry and its registry reference.
int ReleaseScriptThread(lua_State* pState)
{
    SThreadWork* pWork = static_cast<SThreadWork*>(lua_touserdata(pState, 1));
    lua_pushlightuserdata(pState, pWork->m_pThread);
    lua_pushnil(pState);
    lua_settable(pState, LUA_GLOBALSINDEX);
    luaL_unref(pState, LUA_REGISTRYINDEX, pWork->m_iReference);
    return 0;
}

int CollectGarbage(lua_State* pState)
{
    const int* piReference = static_cast<const int*>(lua_touserdata(pState, 1));
    if (*piReference != LUA_NOREF)
        luaL_unref(pState, LUA_REGISTRYINDEX, *piReference);
    lua_gc(pState, LUA_GCCOLLECT, 0);
    return 0;
}
} // namespace

void LuaScriptManagerTestAccess::SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit)
{
    s_uScriptMemoryLimit.store(uMemoryLimit);
    s_iScriptInstructionLimit.store(iInstructionLimit);
    s_fScriptTimeLimit.store(fTimeLimit);
}

void LuaScriptManagerTestAccess::ResetLimits()
{
    SetLimits(CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT, CLuaScriptManagerImpl::DEFAULT_INSTRUCTION_LIMIT,
              CLuaScriptManagerImpl::DEFAULT_TIME_LIMIT);
}

CLuaScriptManagerImpl::CLuaScriptManagerImpl(CLuaScriptManager* pFace, CBaseImpl* pBase)
    : TImplementation(pFace, pBase),
      m_pBudget(std::make_unique<CRunBudget>(s_uScriptMemoryLimit.load(), s_iScriptInstructionLimit.load(),
                                             s_fScriptTimeLimit.load())),
      m_pState(lua_newstate(&CRunBudget::Allocate, m_pBudget.get())), m_iScriptInstance(LUA_NOREF)
{
    if (!m_pState)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::CLuaScriptManagerImpl", "No memory for the script state: no script will run");
        return;
    }
    lua_atpanic(m_pState, ScriptPanic);
    lua_sethook(m_pState, ScriptBudgetHook, LUA_MASKCOUNT | LUA_MASKCALL, HOOK_STEP);
    std::string sError;
    if (RunProtected(OpenLibraries, nullptr, sError) != 0)
        ORVEX_REPORT("CLuaScriptManagerImpl::CLuaScriptManagerImpl", "The script libraries could not be opened: %s",
                     sError.c_str());
}

CLuaScriptManagerImpl::~CLuaScriptManagerImpl()
{
    if (m_pState)
        lua_close(m_pState);
}

int CLuaScriptManagerImpl::RunProtected(int (*fn)(lua_State*), void* pContext, std::string& sError)
{
    if (m_pBudget->GetDepth() == 0)
        m_pBudget->SetLimits(s_uScriptMemoryLimit.load(), s_iScriptInstructionLimit.load(), s_fScriptTimeLimit.load());
    m_pBudget->Enter();
    const int iTop = lua_gettop(m_pState);
    const int iStatus = lua_cpcall(m_pState, fn, pContext);
    m_pBudget->Leave();
    if (iStatus != 0)
        sError = ErrorText(m_pState);
    lua_settop(m_pState, iTop);
    return iStatus;
}

bool CLuaScriptManagerImpl::IsScriptLoaded() const { return m_iScriptInstance != LUA_NOREF; }

bool CLuaScriptManagerImpl::CompileScript(lua_State* pState, const char* pBytes, size_t uSize, const char* szName,
                                          std::string& sError)
{
    // A precompiled chunk starts with the escape byte of Lua's signature; only text is loaded.
    if (uSize > 0 && pBytes[0] == LUA_SIGNATURE[0])
    {
        sError = BINARY_CHUNK_REFUSED;
        return false;
    }
    const int iTop = lua_gettop(pState);
    const std::string sChunkName = std::string("@") + (szName ? szName : "");
    if (luaL_loadbuffer(pState, pBytes, uSize, sChunkName.c_str()) != 0)
    {
        sError = ErrorText(pState);
        lua_settop(pState, iTop);
        return false;
    }
    return true;
}

int CLuaScriptManagerImpl::CreateScriptInstance(const char* szFileName, std::string& sError)
{
    if (!m_pState)
    {
        sError = "there is no script state";
        return LUA_NOREF;
    }
    IVFileInStream* pStream = Vision::File.Open(szFileName);
    if (!pStream)
    {
        sError = "the file could not be opened";
        return LUA_NOREF;
    }
    const int64_t iSize = pStream->GetSize();
    if (iSize < 0 || static_cast<uint64_t>(iSize) > MAX_SCRIPT_BYTES)
    {
        pStream->Close();
        sError = std::to_string(iSize) + " bytes, more than the " + std::to_string(MAX_SCRIPT_BYTES) + " a script may have";
        return LUA_NOREF;
    }
    std::vector<char> vBytes(static_cast<size_t>(iSize));
    const size_t uRead = vBytes.empty() ? 0 : pStream->Read(vBytes.data(), vBytes.size());
    pStream->Close();
    if (uRead != vBytes.size())
    {
        sError = "the file could not be read whole";
        return LUA_NOREF;
    }

    SInstanceWork work;
    work.m_pBytes = vBytes.data();
    work.m_uSize = vBytes.size();
    work.m_szName = szFileName;
    if (RunProtected(CreateInstance, &work, sError) != 0)
        return LUA_NOREF;
    if (work.m_iReference == LUA_NOREF)
        sError = work.m_sError;
    return work.m_iReference;
}

void CLuaScriptManagerImpl::ReleaseScriptInstance()
{
    if (m_iScriptInstance == LUA_NOREF || !m_pState)
        return;
    luaL_unref(m_pState, LUA_REGISTRYINDEX, m_iScriptInstance);
    m_iScriptInstance = LUA_NOREF;
}

void CLuaScriptManagerImpl::LoadFileScript(const char* szFileName)
{
    if (IsScriptLoaded())
        ORVEX_REPORT("CLuaScriptManagerImpl::LoadFileScript", "CLuaScriptManagerImpl::LoadFileScript One script at time!. Script already loaded");
    const char* szName = szFileName ? szFileName : "";
    std::string sError;
    const int iInstance = CreateScriptInstance(szName, sError);
    ReleaseScriptInstance();
    m_iScriptInstance = iInstance;
    m_sScriptName = szName;
    m_ReportedFailures.clear(); // a script loaded again says its failures again
    if (iInstance == LUA_NOREF)
    {
        ORVEX_REPORT_BAD_INPUT("CLuaScriptManagerImpl::LoadFileScript", szName, "the script could not be loaded: %s", sError.c_str());
        EndWithFatalMessage(szName, sError);
    }
}

void CLuaScriptManagerImpl::EndWithFatalMessage(const char* szFileName, const std::string& sError)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    CSystemMessagesManager* pMessages = pEngine->GetSystemMessagesManager();
    auto* pFatal = pMessages ? dynamic_cast<CFatalErrorGameExitSystemMessage*>(
                                   pMessages->GetMessage(CSystemMessagesManager::MESSAGE_FATAL_EXIT))
                             : nullptr;
    const std::string sWhy = std::string("the script ") + szFileName + " could not be loaded (" + sError + ")";
    if (pFatal)
    {
        pFatal->SetText(sWhy.c_str());
        pFatal->ShowAndBlockUntilFinished();
    }
    // The game cannot go on: it quits at once, and the process says it failed.
    pEngine->SetFatalQuit(CFatalErrorGameExitSystemMessage::EXIT_CODE_FATAL_ERROR,
                          pFatal ? pFatal->GetMessageText().c_str() : sWhy.c_str());
    pEngine->RequestQuit(ORVEX_QUIT_IMMEDIATE);
}

void CLuaScriptManagerImpl::RegisterFunction(const char* szName, OrvexLuaFunction pFunction)
{
    if (!m_pState)
        return;
    if (!szName || !pFunction)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::RegisterFunction", "A function needs a name and a body (%s)", szName ? szName : "null name");
        return;
    }
    SRegisterWork work{szName, pFunction};
    std::string sError;
    if (RunProtected(RegisterGlobal, &work, sError) != 0)
        ORVEX_REPORT("CLuaScriptManagerImpl::RegisterFunction", "%s could not be registered: %s", szName, sError.c_str());
}

bool CLuaScriptManagerImpl::ExecuteFunction(const char* szName, const char* szFormat, ...)
{
    CLuaArguments arguments;
    va_list args;
    va_start(args, szFormat);
    const bool bCollected = CLuaArguments::Collect(szFormat, args, arguments);
    va_end(args);
    return bCollected && ExecuteFunctionV(szName, szFormat, arguments);
}

bool CLuaScriptManagerImpl::ExecuteFunctionV(const char* szName, const char* szFormat, const CLuaArguments& arguments)
{
    m_eLastCall = SCRIPT_CALL_NO_SCRIPT;
    if (!IsScriptLoaded() || !m_pState)
        return false;
    if (!szName)
        return false;
    const std::string sFormat = szFormat ? szFormat : "";
    if (sFormat != arguments.GetFormat())
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::ExecuteFunctionV", "%s: the format \"%s\" does not describe the arguments (\"%s\")",
                     szName, sFormat.c_str(), arguments.GetFormat().c_str());
        m_eLastCall = SCRIPT_CALL_BAD_ARGUMENTS;
        return false;
    }
    SCallWork work;
    work.m_iInstance = m_iScriptInstance;
    work.m_szName = szName;
    work.m_pArguments = &arguments;
    std::string sError;
    const int iStatus = RunProtected(CallFunction, &work, sError);
    if (iStatus != 0)
    {
        // Out of memory, instructions or time: stopped where it was; the caller goes on.
        const bool bOverBudget = iStatus == LUA_ERRMEM || m_pBudget->IsExhausted();
        m_eLastCall = bOverBudget ? SCRIPT_CALL_OVER_BUDGET : SCRIPT_CALL_FAILED;
        ReportFailure("CLuaScriptManagerImpl::ExecuteFunctionV", szName, bOverBudget, sError);
        return false;
    }
    if (!work.m_bFound)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::ExecuteFunctionV", "%s has no function %s", m_sScriptName.c_str(), szName);
        m_eLastCall = SCRIPT_CALL_NO_FUNCTION;
        return false;
    }
    m_eLastCall = SCRIPT_CALL_DONE;
    return true;
}

bool CLuaScriptManagerImpl::ExecuteFunctionAsThread(const char* szName)
{
    m_eLastCall = SCRIPT_CALL_NO_SCRIPT;
    if (!IsScriptLoaded() || !m_pState || !szName)
        return false;
    SScriptThread thread;
    thread.m_pInstance = new VScriptInstance;
    SThreadWork work;
    work.m_iInstance = m_iScriptInstance;
    work.m_szName = szName;
    work.m_pInstance = thread.m_pInstance.GetPtr();
    std::string sError;
    if (RunProtected(StartThread, &work, sError) != 0)
    {
        m_eLastCall = SCRIPT_CALL_FAILED;
        ORVEX_REPORT_BAD_INPUT("CLuaScriptManagerImpl::ExecuteFunctionAsThread", m_sScriptName.c_str(),
                               "%s could not be started: %s", szName, sError.c_str());
        return false;
    }
    if (!work.m_bFound)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::ExecuteFunctionAsThread", "%s has no function %s", m_sScriptName.c_str(),
                     szName);
        m_eLastCall = SCRIPT_CALL_NO_FUNCTION;
        return false;
    }
    thread.m_pThread = work.m_pThread;
    thread.m_iReference = work.m_iReference;
    thread.m_sName = szName;
    const bool bKept = ResumeThread(thread);
    if (m_eLastCall != SCRIPT_CALL_DONE)
        return false;
    if (bKept)
        m_vThreads.push_back(std::move(thread));
    return true;
}

bool CLuaScriptManagerImpl::ResumeThread(const SScriptThread& thread)
{
    // The thread may start another one, which moves the list: nothing of it is read after the run.
    const std::string sName = thread.m_sName;
    const VSmartPtr<VScriptInstance> pInstance = thread.m_pInstance;
    SThreadWork work;
    work.m_pThread = thread.m_pThread;
    work.m_iReference = thread.m_iReference;
    std::string sError;
    const int iRun = RunProtected(ResumeScriptThread, &work, sError);
    if (iRun == 0 && work.m_iStatus == LUA_YIELD)
    {
        m_eLastCall = SCRIPT_CALL_DONE;
        return true;
    }
    if (iRun != 0 || work.m_iStatus != 0)
    {
        const bool bOverBudget = work.m_iStatus == LUA_ERRMEM || m_pBudget->IsExhausted();
        m_eLastCall = bOverBudget ? SCRIPT_CALL_OVER_BUDGET : SCRIPT_CALL_FAILED;
        ReportFailure("CLuaScriptManagerImpl::ResumeThread", sName.c_str(), bOverBudget,
                      iRun != 0 ? sError : work.m_sError);
    }
    else
        m_eLastCall = SCRIPT_CALL_DONE;
    RunProtected(ReleaseScriptThread, &work, sError);
    pInstance->End();
    return false;
}

void CLuaScriptManagerImpl::UpdateThreads(float fDt)
{
    // A resumed thread may start another (kept at the end): the count is read at every step.
    for (size_t i = 0; i < m_vThreads.size();)
    {
        SScriptThread& thread = m_vThreads[i];
        if (!thread.m_pInstance->Tick(fDt) || ResumeThread(thread))
            ++i;
        else
            m_vThreads.erase(m_vThreads.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CLuaScriptManagerImpl::ReportFailure(const char* szMethod, const char* szName, bool bOverBudget,
                                          const std::string& sError)
{
    const char* szOutcome = bOverBudget ? "was stopped" : "failed";
    if (m_ReportedFailures.size() < MAX_REPORTED_FAILURES && m_ReportedFailures.emplace(m_sScriptName, szName).second)
        ORVEX_REPORT_BAD_INPUT(szMethod, m_sScriptName.c_str(), "%s %s: %s", szName, szOutcome, sError.c_str());
    else
        ORVEX_REPORT(szMethod, "%s: %s %s: %s", m_sScriptName.c_str(), szName, szOutcome, sError.c_str());
}

void CLuaScriptManagerImpl::ReleaseThreads()
{
    std::string sError;
    for (SScriptThread& thread : m_vThreads)
    {
        SThreadWork work;
        work.m_pThread = thread.m_pThread;
        work.m_iReference = thread.m_iReference;
        RunProtected(ReleaseScriptThread, &work, sError);
        thread.m_pInstance->End();
    }
    m_vThreads.clear();
}

int32_t CLuaScriptManagerImpl::GetMemoryUsage() { return m_pState ? lua_gc(m_pState, LUA_GCCOUNT, 0) : 0; }

void CLuaScriptManagerImpl::UnloadScript()
{
    if (!m_pState)
        return;
    ReleaseThreads();
    int iInstance = m_iScriptInstance;
    m_iScriptInstance = LUA_NOREF;
    // A finaliser of the script's may raise, or run out of the budget, while the garbage is
    // collected.
    std::string sError;
    if (RunProtected(CollectGarbage, &iInstance, sError) != 0)
        ORVEX_REPORT_BAD_INPUT("CLuaScriptManagerImpl::UnloadScript", m_sScriptName.c_str(), "collecting the script's garbage failed: %s",
                               sError.c_str());
}

void CLuaScriptManagerImpl::CheckFunctionCallValid(const char* szFunctionName)
{
    if (!szFunctionName || !*szFunctionName || !std::strstr(szFunctionName, "dofile"))
        return;
    ORVEX_REPORT("CLuaScriptManagerImpl::CheckFunctionCallValid",
                 "'dofile' - this LUA function is prohibited !\n"
                 "use 'VisionLua.LoadScript' instead.\n"
                 "e.g.\n"
                 "VisionLua.LoadScript(FS_GetScriptsPath() .. \"common.lua\")");
}

void CLuaScriptManagerImpl::OnDebugHook(lua_State* pState, lua_Debug* pDebug)
{
    if (!lua_getstack(pState, 0, pDebug) || !lua_getinfo(pState, "Sln", pDebug))
        return;
    const std::string sName = pDebug->name ? pDebug->name : "";
    lua_Debug caller;
    if (lua_getstack(pState, 1, &caller) && lua_getinfo(pState, "Sln", &caller) && caller.what &&
        std::strcmp(caller.what, "Lua") == 0)
    {
        const char* szSource = caller.source ? caller.source : "";
        if (fnmatch("*Scripts*", szSource, 0) != 0 || fnmatch("*skybox*", szSource, 0) == 0)
            return;
    }
    CheckFunctionCallValid(sName.c_str());
}
