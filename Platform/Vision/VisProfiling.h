// The engine's profiling registry: groups of named elements by id. Nothing is timed in the
// headless engine; the names are kept for test access. Any thread.
#pragma once

#include <string>
#include <vector>

class VisProfiling_cl
{
public:
    // A new element id, never handed out before.
    static int GetFreeElementID();
    static void AddGroup(const char* szName);
    static void AddElement(int iElementId, const char* szName, bool bReset);
    // "group" entries and "id:name" entries in the order added.
    static std::vector<std::string> GetEntries();
};
