/*
 * Keeps one watched text and a latch under a mutex: Arm resets them, Offer sets the latch on a
 * match, and Reached reads it. The atomic flag spares Offer the lock while nothing is armed.
 */
#include "Platform/Win32/LineWatch.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace
{
std::mutex s_Mutex;
std::string s_sText;
std::atomic<bool> s_bArmed{false};
bool s_bReached = false;
} // namespace

void LineWatch::Arm(const std::string& sText)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    const bool bUsable = !sText.empty() && sText.size() <= MAX_TEXT;
    s_sText = bUsable ? sText : std::string();
    s_bReached = false;
    s_bArmed.store(bUsable);
}

void LineWatch::Disarm()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_sText.clear();
    s_bReached = false;
    s_bArmed.store(false);
}

void LineWatch::Offer(const char* szLine)
{
    // Most lines come while nothing is watched.
    if (!szLine || !s_bArmed.load())
        return;
    std::lock_guard<std::mutex> lock(s_Mutex);
    // Tested again under the lock, since Disarm may have run in between and strstr finds an
    // emptied text in every line.
    if (s_bArmed.load() && !s_bReached && std::strstr(szLine, s_sText.c_str()))
        s_bReached = true;
}

bool LineWatch::Reached()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_bArmed.load() && s_bReached;
}
