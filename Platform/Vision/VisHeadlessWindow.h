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
        double m_fOpenedAt = 0.0; // engine clock, s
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
    // Close requested, or the run's frame or time limit reached.
    static bool WantsClose();
};

// Restarts the count of presented frames (at InitEngine).
void VisVideoResetPresentCount();
