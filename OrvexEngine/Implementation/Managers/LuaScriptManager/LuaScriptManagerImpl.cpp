#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <lua.hpp>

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

int OpenLibraries(lua_State* pState)
{
    luaL_openlibs(pState);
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
    lua_pushcclosure(pState, pWork->m_pFunction, 0);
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

int CallFunction(lua_State* pState)
{
    SCallWork* pWork = static_cast<SCallWork*>(lua_touserdata(pState, 1));
    lua_settop(pState, 0);
    lua_rawgeti(pState, LUA_REGISTRYINDEX, pWork->m_iInstance);
    lua_getfield(pState, -1, pWork->m_szName);
    if (!lua_isfunction(pState, -1))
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

int CollectGarbage(lua_State* pState)
{
    const int* piReference = static_cast<const int*>(lua_touserdata(pState, 1));
    if (*piReference != LUA_NOREF)
        luaL_unref(pState, LUA_REGISTRYINDEX, *piReference);
    lua_gc(pState, LUA_GCCOLLECT, 0);
    return 0;
}
} // namespace

CLuaScriptManagerImpl::CLuaScriptManagerImpl(CLuaScriptManager* pFace, CBaseImpl* pBase)
    : TImplementation(pFace, pBase), m_pState(luaL_newstate()), m_iScriptInstance(LUA_NOREF)
{
    if (!m_pState)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::CLuaScriptManagerImpl", "No memory for the script state: no script will run");
        return;
    }
    if (lua_cpcall(m_pState, OpenLibraries, nullptr) != 0)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::CLuaScriptManagerImpl", "The standard libraries could not be opened: %s",
                     ErrorText(m_pState).c_str());
        lua_settop(m_pState, 0);
    }
}

CLuaScriptManagerImpl::~CLuaScriptManagerImpl()
{
    if (m_pState)
        lua_close(m_pState);
}

bool CLuaScriptManagerImpl::IsScriptLoaded() const { return m_iScriptInstance != LUA_NOREF; }

bool CLuaScriptManagerImpl::CompileScript(lua_State* pState, const char* pBytes, size_t uSize, const char* szName,
                                          std::string& sError)
{
    // A precompiled chunk starts with the escape byte of Lua's signature; only text is loaded.
    if (uSize > 0 && pBytes[0] == LUA_SIGNATURE[0])
    {
        sError = "a precompiled chunk: only script text is loaded";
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
    if (lua_cpcall(m_pState, CreateInstance, &work) != 0)
    {
        sError = ErrorText(m_pState);
        lua_settop(m_pState, 0);
        return LUA_NOREF;
    }
    lua_settop(m_pState, 0);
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
    if (pFatal)
    {
        pFatal->SetText((std::string("the script ") + szFileName + " could not be loaded (" + sError + ")").c_str());
        pFatal->ShowAndBlockUntilFinished();
    }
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
    if (lua_cpcall(m_pState, RegisterGlobal, &work) != 0)
        ORVEX_REPORT("CLuaScriptManagerImpl::RegisterFunction", "%s could not be registered: %s", szName, ErrorText(m_pState).c_str());
    lua_settop(m_pState, 0);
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
    if (!IsScriptLoaded() || !m_pState)
        return false;
    if (!szName)
        return false;
    const std::string sFormat = szFormat ? szFormat : "";
    if (sFormat != arguments.GetFormat())
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::ExecuteFunctionV", "%s: the format \"%s\" does not describe the arguments (\"%s\")",
                     szName, sFormat.c_str(), arguments.GetFormat().c_str());
        return false;
    }
    SCallWork work;
    work.m_iInstance = m_iScriptInstance;
    work.m_szName = szName;
    work.m_pArguments = &arguments;
    const int iResult = lua_cpcall(m_pState, CallFunction, &work);
    if (iResult != 0)
    {
        ORVEX_REPORT_BAD_INPUT("CLuaScriptManagerImpl::ExecuteFunctionV", m_sScriptName.c_str(), "%s failed: %s", szName,
                               ErrorText(m_pState).c_str());
        lua_settop(m_pState, 0);
        return false;
    }
    lua_settop(m_pState, 0);
    if (!work.m_bFound)
    {
        ORVEX_REPORT("CLuaScriptManagerImpl::ExecuteFunctionV", "%s has no function %s", m_sScriptName.c_str(), szName);
        return false;
    }
    return true;
}

int32_t CLuaScriptManagerImpl::GetMemoryUsage() { return m_pState ? lua_gc(m_pState, LUA_GCCOUNT, 0) : 0; }

void CLuaScriptManagerImpl::UnloadScript()
{
    if (!m_pState)
        return;
    int iInstance = m_iScriptInstance;
    m_iScriptInstance = LUA_NOREF;
    // A finaliser of the script's may raise while the garbage is collected.
    if (lua_cpcall(m_pState, CollectGarbage, &iInstance) != 0)
        ORVEX_REPORT_BAD_INPUT("CLuaScriptManagerImpl::UnloadScript", m_sScriptName.c_str(), "collecting the script's garbage failed: %s",
                               ErrorText(m_pState).c_str());
    lua_settop(m_pState, 0);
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
