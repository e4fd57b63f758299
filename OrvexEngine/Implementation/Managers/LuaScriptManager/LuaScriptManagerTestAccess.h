// Hooks for tests of the script manager; the program never calls them.
#pragma once

#include <cstddef>
#include <cstdint>

class LuaScriptManagerTestAccess
{
public:
    // The memory cap, and the instructions and seconds, of every outermost call into a script
    // state that starts from now on (the defaults of CLuaScriptManagerImpl until reset).
    static void SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit, double fTimeLimit);
    static void ResetLimits();
};
