/*
 * Keeps an append-only list of group and element entries as text behind one mutex, and hands out
 * element ids from an atomic counter.
 */
#include "Platform/Vision/VisProfiling.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<int> s_iNextId{1000};
std::mutex g_ProfilingMutex;
std::vector<std::string> s_Entries;
} // namespace

// fetch_add returns the value before the increment: the first id is 1000, the next 1001.
int VisProfiling_cl::GetFreeElementID() { return s_iNextId.fetch_add(1); }

void VisProfiling_cl::AddGroup(const char* szName)
{
    std::lock_guard<std::mutex> lock(g_ProfilingMutex);
    s_Entries.emplace_back(szName ? szName : "");
}

void VisProfiling_cl::AddElement(int iElementId, const char* szName, bool)
{
    std::lock_guard<std::mutex> lock(g_ProfilingMutex);
    s_Entries.push_back(std::to_string(iElementId) + ":" + (szName ? szName : ""));
}

std::vector<std::string> VisProfiling_cl::GetEntries()
{
    std::lock_guard<std::mutex> lock(g_ProfilingMutex);
    return s_Entries;
}
