// The script manager: loads the one script of the current mission, registers C functions as
// Lua globals, calls global script functions by name and unloads the script. Created by the
// engine object; main thread only.
#pragma once

class CLuaScriptManager
{
public:
    CLuaScriptManager();
    virtual ~CLuaScriptManager();
    CLuaScriptManager(const CLuaScriptManager&) = delete;
    CLuaScriptManager& operator=(const CLuaScriptManager&) = delete;
};
