// Hooks for tests of the headless engine: the clock, the fatal error, the recorded reports,
// the frame record, the window, and plug-ins that fail. The game never includes this.
#pragma once

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFramePhase.h"
#include "Platform/Vision/VisFrameRecord.h"

#include <cstdint>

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

    // Returns the engine to its state at process start: no application, window closed and
    // the run's clock and termination signals forgotten,
    // plug-ins unloaded, only the engine's own registered and none failing, no data roots,
    // no handler on any engine callback nor on the error output, renderer without nodes or
    // contexts, resource managers emptied, counters, frame record and reports cleared, real clock, no fatal-error hook, settings from defaults (not
    // the environment). Worker threads are joined.
    static void ResetEngine();

    // The engine answers that it runs inside its scene editor (Vision::Editor).
    static void SetRunningInEditor(bool bInEditor);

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

    // The frame record (Platform/Vision/VisFrameRecord.h). The presented frames kept, oldest
    // first; the frame still open (drawn since the last present); the last presented frame
    // (an empty record when none was).
    static std::vector<VisFrameRecord_t> GetFrames();
    static VisFrameRecord_t GetOpenFrame();
    static VisFrameRecord_t GetLastFrame();
    // Presented frames pushed out of the history, and records beyond a frame's limit.
    static uint64_t GetDroppedFrameCount();
    static uint64_t GetDroppedRecordCount();
    // Frames the history keeps (at least 1; VisFrameRecord::DEFAULT_HISTORY_FRAMES at start).
    static void SetFrameHistoryCapacity(size_t uFrames);
    static size_t GetFrameHistoryCapacity();
    // Empties the frame record: history, open frame and counts; closes its text file.
    static void ClearFrameRecord();
    // The limit of the frame record's text file (VisFrameRecordFile.h), from the next file
    // opened; the reset sets VisFrameRecordFile::DEFAULT_MAX_BYTES again.
    static void SetFrameRecordFileLimit(uint64_t uBytes);

    // The phases of the kept frames and of the open one, in order.
    static std::vector<VisFramePhase_e> GetFramePhases();
    // The same as ClearFrameRecord.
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

    // Opening a window fails whatever the video mode, as on a machine without a display.
    static void SetWindowOpenFails(bool bFails);

    // Folder listings the file manager's look-ups have made since the process started.
    static uint64_t GetFolderListingCount();

    // Loading a plug-in of that name fails (or works again).
    static void SetPluginLoadFails(const char* szName, bool bFails);

    // Scene loads make that many typed objects per tick of the loader, so a load takes several
    // ticks (0, the start: every object at once, inside VSceneLoader::LoadScene).
    static void SetSceneObjectsPerTick(int iCount);
};
