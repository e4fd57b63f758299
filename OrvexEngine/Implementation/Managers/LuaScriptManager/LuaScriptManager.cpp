/*
 * Defines the script manager's constructor and destructor, both defaulted.
 */
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManager.h"

CLuaScriptManager::CLuaScriptManager() = default;

CLuaScriptManager::~CLuaScriptManager() = default;
