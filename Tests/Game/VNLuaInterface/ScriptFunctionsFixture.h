// A script state whose globals are one group of the game's script functions (the fixture's
// Register puts them there), and Eval to run "return <expression>" in it.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

class CScriptFunctionsFixture : public ::testing::Test, public ILuaScriptManagerInterface
{
protected:
    void SetUp() override
    {
        m_pState = luaL_newstate();
        Register();
    }
    void TearDown() override
    {
        lua_close(m_pState);
        CGlobalData::GetInstance()->m_session = SGameSession();
    }
    // Makes the group's functions globals of the state (through RegisterFunction).
    virtual void Register() = 0;

    // Runs the chunk "return <expression>" and answers its result as text.
    std::string Eval(const std::string& sExpression)
    {
        if (luaL_dostring(m_pState, ("return " + sExpression).c_str()) != 0)
        {
            std::string sError = lua_tostring(m_pState, -1);
            lua_settop(m_pState, 0);
            return "error: " + sError;
        }
        std::string sResult = lua_isboolean(m_pState, -1) ? (lua_toboolean(m_pState, -1) ? "true" : "false")
                              : lua_isnil(m_pState, -1)   ? "nil"
                                                          : lua_tostring(m_pState, -1);
        lua_settop(m_pState, 0);
        return sResult;
    }

    // ILuaScriptManagerInterface: only the registration is used.
    void LoadFileScript(const char*) override {}
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
    {
        lua_register(m_pState, szName, pFunction);
    }
    bool ExecuteFunction(const char*, const char*, ...) override { return false; }
    int32_t GetMemoryUsage() override { return 0; }
    void Reserved() override {}
    void UnloadScript() override {}

    lua_State* m_pState = nullptr;
};
