// The mission's store of script instances suspended for a time. The suspensions come with the
// mission scripting; until then it holds none.
#pragma once

class CLuaScriptPauseManager
{
public:
    CLuaScriptPauseManager() = default;
    virtual ~CLuaScriptPauseManager() = default;
    void Update(float /*fDt*/) {}
};
