// The state behind the headless window and the open video mode (engine internals; the game
// uses VisWindow.h and VisVideo.h). Any thread; all members lock.
#pragma once

#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisWindow.h"

#include <string>

class VisHeadlessWindow
{
public:
    struct SState
    {
        bool m_bOpen = false;
        bool m_bMinimized = false;
        bool m_bCloseRequested = false;
        VVideoConfig m_Config;
        uint32_t m_uAppFlags = 0;
    };

    // Opens the window with the configuration (closing one that is open).
    static void Open(const VVideoConfig& config, uint32_t uAppFlags);
    // Closes it and drops its pending messages.
    static void Close();
    static SState GetState();
    static int GetPendingMessageCount();

    static void Post(const VWindowsMessage& msg);
    // Delivers the messages pending now (not those posted while delivering).
    static void Pump();

    static bool Minimize();
    static bool Restore();
    static void RequestClose();
    // Close requested (also by a termination signal), or the run's frame or time limit
    // reached, whether a window is open or not.
    static bool WantsClose();
    static VisCloseReason_e GetCloseReason();

    // The run's time limit counts from the first attempt to open a window (InitEngine).
    static void StartRunClock();
    // Forgets the run's start and the termination signals received (test access).
    static void ResetRun();
    // Opening a window fails whatever the mode, as on a machine without display (test access).
    static void SetOpenFails(bool bFails);
    static bool GetOpenFails();
};

// Restarts the count of presented frames (at InitEngine).
void VisVideoResetPresentCount();
