// Hooks for tests of the headless engine: the clock, the fatal error, the recorded reports
// and frame phases, the window, and plug-ins that fail. The game never includes this.
#pragma once

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFramePhase.h"

#include <functional>
#include <string>
#include <vector>

struct VWindowsMessage;

class VisionTestAccess
{
public:
    struct SReport
    {
        VisReportKind_e m_eKind;
        std::string m_sText;
    };

    struct SWindowState
    {
        bool m_bOpen = false;
        bool m_bMinimized = false;
        bool m_bCloseRequested = false;
        std::string m_sTitle;
        int m_iWidth = 0; // pixels
        int m_iHeight = 0;
        int m_iX = 0;
        int m_iY = 0;
        int m_iAdapter = 0;
        bool m_bFullScreen = false;
        bool m_bWaitVRetrace = false;
        unsigned int m_uWindowStyle = 0;
        unsigned int m_uWindowConfigFlags = 0;
        unsigned int m_uAppFlags = 0;
    };

    // Returns the engine to its state at process start: no application, window closed,
    // plug-ins unloaded, only the engine's own registered and none failing, no data roots, counters, records and reports
    // cleared, real clock, no fatal-error hook, settings from defaults (not the environment),
    // callbacks of the frame left as they are. Worker threads are joined.
    static void ResetEngine();

    // The engine clock runs on seconds that tests set.
    static void UseTestClock(double fStartSeconds = 0.0);
    static void SetTestClock(double fSeconds);
    static void AdvanceTestClock(double fSeconds);
    static void UseRealClock();

    // The fatal error calls the hook instead of ending the process (empty: end it again).
    static void SetFatalErrorHook(std::function<void(const std::string& sText)> hook);

    static std::vector<SReport> GetReports();
    static bool HasReportContaining(const std::string& sText);
    static void ClearReports();

    static std::vector<VisFramePhase_e> GetFramePhases();
    static void ClearFramePhases();

    // Window: minimising and restoring post WM_SIZE (delivered at the next message pump);
    // false when no window is open or it is already in that state.
    static bool MinimizeWindow();
    static bool RestoreWindow();
    // The user closes the window: VGLWantClose answers 1 from now on.
    static void CloseWindow();
    static void PostWindowMessage(const VWindowsMessage& msg);
    static int GetPendingWindowMessageCount();
    static SWindowState GetWindowState();

    // Loading a plug-in of that name fails (or works again).
    static void SetPluginLoadFails(const char* szName, bool bFails);
};
