// The arguments of the game's script functions, read from the script's stack without raising a
// script error: what is of the wrong kind reads as "", 0 or false; and the registration table
// every group of script functions is made globals from.
#pragma once

#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Calls every listener of the list in list order (null entries skipped, the count read again
// after each call).
template <class TListener, class F>
void LuaEachListener(const CVectorSimple<TListener*>& vListeners, F&& call)
{
    for (int i = 0; i < vListeners.GetCount(); ++i)
        if (TListener* pListener = vListeners[i])
            call(pListener);
}

// One entry of a group's registration table: the global's name and its C function.
struct SLuaScriptFunction
{
    const char* m_szName;
    OrvexLuaFunction m_pFunction;
};

// Makes every function of the table a global of the scripts the manager loads, in table order;
// nothing without a manager.
template <size_t N>
void RegisterLuaScriptFunctions(ILuaScriptManagerInterface* pScripts, const SLuaScriptFunction (&aTable)[N])
{
    if (!pScripts)
        return;
    for (const SLuaScriptFunction& function : aTable)
        pScripts->RegisterFunction(function.m_szName, function.m_pFunction);
}

// The text argument at the index; "" for anything that is not a text or a number.
inline const char* LuaArgText(lua_State* pState, int iIndex)
{
    const char* szText = lua_isstring(pState, iIndex) ? lua_tostring(pState, iIndex) : nullptr;
    return szText ? szText : "";
}

// The number argument at the index; 0 for anything else, and for a number that is not finite or
// does not fit a float.
inline float LuaArgNumber(lua_State* pState, int iIndex)
{
    if (!lua_isnumber(pState, iIndex))
        return 0.0f;
    const double fValue = lua_tonumber(pState, iIndex);
    if (!std::isfinite(fValue) || std::fabs(fValue) > 3.0e38)
        return 0.0f;
    return static_cast<float>(fValue);
}

// A whole number argument: the number's 32 low bits (0 for anything that is not a finite number).
inline int LuaArgInteger(lua_State* pState, int iIndex)
{
    if (!lua_isnumber(pState, iIndex))
        return 0;
    const double fValue = lua_tonumber(pState, iIndex);
    if (!std::isfinite(fValue) || std::fabs(fValue) >= 9.2e18)
        return 0;
    return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(fValue) & 0xFFFFFFFF));
}

// A one-byte flag: true and false, or the low byte of a number.
inline int LuaArgFlag(lua_State* pState, int iIndex)
{
    if (lua_isboolean(pState, iIndex))
        return lua_toboolean(pState, iIndex) ? 1 : 0;
    return LuaArgInteger(pState, iIndex) & 0xFF;
}
