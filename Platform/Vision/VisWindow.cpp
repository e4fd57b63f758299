/*
 * Simulates a window that is never drawn and decides when the run should end. Window state, queued
 * messages and the run's start time sit behind one mutex, and a second one guards the input plan.
 * StartRunClock fixes the moment from which the time limit and the plan are measured. Each pump
 * plays the plan up to the current time and then hands the queued messages to the pre-translate
 * callback with no window lock held. Close requests, termination signals and the frame and time
 * limits are polled through GetCloseReason, so nothing here ends the program except a second
 * termination signal.
 */
#include "Platform/Vision/VisWindow.h"

#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisClock.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/Input/InputPlan.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Win32/Clock.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/EnvironmentSettings.h"
#include "Platform/Win32/LineWatch.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace
{
// Guards the four variables below. ResetRun takes g_PlanMutex while holding this one, so code that
// holds g_PlanMutex must not take this one, or the two could deadlock.
std::mutex g_WindowMutex;
VisHeadlessWindow::SState s_State;
std::deque<VWindowsMessage> s_Pending;
double s_fRunStartedAt = -1.0; // engine clock, s; < 0 until the first InitEngine
// Makes InitEngine refuse the video mode whatever its size; it holds until it is set back or
// ResetRun clears it.
bool s_bOpenFails = false;

// Termination signals received; written by the signal handler, so lock-free.
std::atomic<int> s_iCloseSignals{0};
std::atomic<int> s_iCloseSignal{0}; // the first one's number
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

// Exit code of a process ended by a signal's default action, as shells report it.
constexpr int SIGNAL_EXIT_CODE_BASE = 128;

// The first signal only leaves a count for GetCloseReason to poll. A second one of either kind
// ends the process without cleanup: SIGTERM, number 15, gives exit code 143.
extern "C" void OnTerminationSignal(int iSignal)
{
    // Only async-signal-safe work here: count, and end at once on the second.
    if (s_iCloseSignals.fetch_add(1) > 0)
        _exit(SIGNAL_EXIT_CODE_BASE + iSignal);
    s_iCloseSignal.store(iSignal);
}

// The run's input plan: read at the first pump after the run started, then played on.
struct SInputPlanPlayer
{
    // True once a read was tried, even if no file was set or loading failed, so the file is looked
    // up once per run.
    bool m_bRead = false;
    bool m_bPlaying = false;
    VInputPlan m_Plan;
};
std::mutex g_PlanMutex;
SInputPlanPlayer s_PlanPlayer;

void ReportPlanProblem(const std::string& sFile, const std::string& sProblem)
{
    CEnvironmentSettingsReader("VisionSettings", [](const char* szMessage) { Vision::Error.Warning("%s", szMessage); })
        .Report("SKARROW_INPUT_PLAN '%s': %s", sFile.c_str(), sProblem.c_str());
}

void ReadInputPlan(SInputPlanPlayer& player)
{
    // Set before the early returns below; otherwise a run without a plan, or with a broken one,
    // would read and report again at each pump.
    player.m_bRead = true;
    const std::string sFile = VisionSettings::Get().m_sInputPlanFile;
    if (sFile.empty())
        return;
    std::vector<std::string> vProblems;
    player.m_bPlaying = VInputPlan::Load(sFile, player.m_Plan, vProblems);
    for (const std::string& sProblem : vProblems)
        ReportPlanProblem(sFile, sProblem);
    if (!player.m_bPlaying)
        return;
    // Tallies for the notice only. The end of a repeat counts as nothing: a wait, a repeat, two
    // key steps and the repeat's end give 1 wait, 1 repeat and 2 inputs.
    size_t uWaits = 0;
    size_t uRepeats = 0;
    size_t uInputs = 0;
    for (const VInputPlanStep& step : player.m_Plan.GetSteps())
    {
        uWaits += step.m_eKind == VInputPlanStep::WAIT ? 1 : 0;
        uRepeats += step.m_eKind == VInputPlanStep::REPEAT ? 1 : 0;
        uInputs += step.m_eKind != VInputPlanStep::WAIT && step.m_eKind != VInputPlanStep::REPEAT &&
                           step.m_eKind != VInputPlanStep::REPEAT_END
                       ? 1
                       : 0;
    }
    CEnvironmentSettingsReader::Notice("input plan: %zu keyboard and mouse steps of %s played from the run's start, with "
                                       "%zu waits for the run log and %zu repeats until a line",
                                       uInputs, sFile.c_str(), uWaits, uRepeats);
}

void PlayInputPlan(double fRunStartedAt, int iWidth, int iHeight)
{
    // Before the first InitEngine there is no start to measure from, and the plan stays unread so
    // that none of it is used up early.
    if (fRunStartedAt < 0.0)
        return;
    // Held through the read and the play, so a ResetRun on another thread cannot replace the plan
    // in the middle of a step.
    std::lock_guard<std::mutex> lock(g_PlanMutex);
    if (!s_PlanPlayer.m_bRead)
        ReadInputPlan(s_PlanPlayer);
    if (!s_PlanPlayer.m_bPlaying)
        return;
    // The plan's time is seconds since the run started, on the engine clock, so a stepped clock
    // moves it by frames and not by real time.
    s_PlanPlayer.m_Plan.Play(VisClockNow() - fRunStartedAt, iWidth, iHeight);
    for (const std::string& sNote : s_PlanPlayer.m_Plan.TakeNotes())
        CEnvironmentSettingsReader::Notice("%s", sNote.c_str());
}

// WM_SIZE's lParam: width in the low 16 bits, height in the high 16 bits.
intptr_t MakeSizeParam(int iWidth, int iHeight)
{
    // 1280 x 720 gives 0x02D00500. The height becomes unsigned before the shift, because 0x8000 or
    // more would overflow a signed int.
    return static_cast<intptr_t>((static_cast<uint32_t>(iHeight & 0xFFFF) << 16) | static_cast<uint32_t>(iWidth & 0xFFFF));
}
} // namespace

// Starts from a fresh state, so messages, a minimised flag or a close request left by an earlier
// window do not reach the new one.
void VisHeadlessWindow::Open(const VVideoConfig& config, uint32_t uAppFlags)
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    s_Pending.clear();
    s_State = SState();
    s_State.m_bOpen = true;
    s_State.m_Config = config;
    s_State.m_uAppFlags = uAppFlags;
}

void VisHeadlessWindow::Close()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    s_Pending.clear();
    s_State = SState();
}

// Returns a copy, so the caller reads fields that belong together without holding the lock; the
// copy does not follow later changes.
VisHeadlessWindow::SState VisHeadlessWindow::GetState()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    return s_State;
}

int VisHeadlessWindow::GetPendingMessageCount()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    return static_cast<int>(s_Pending.size());
}

// A message posted while no window is open is dropped, not kept for the next one.
void VisHeadlessWindow::Post(const VWindowsMessage& msg)
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    if (s_State.m_bOpen)
        s_Pending.push_back(msg);
}

void VisHeadlessWindow::Pump()
{
    // The queue is swapped out under the lock and delivered after it is released. Handlers may
    // therefore call Post or Minimize, which take the same non-recursive mutex; what they post
    // waits for the next pump.
    std::deque<VWindowsMessage> messages;
    double fRunStartedAt = -1.0;
    int iWidth = 0;
    int iHeight = 0;
    {
        std::lock_guard<std::mutex> lock(g_WindowMutex);
        messages.swap(s_Pending);
        fRunStartedAt = s_fRunStartedAt;
        iWidth = s_State.m_Config.m_iXRes;
        iHeight = s_State.m_Config.m_iYRes;
    }
    PlayInputPlan(fRunStartedAt, iWidth, iHeight);
    for (const VWindowsMessage& msg : messages)
    {
        // Each message gets its own data object, so m_bHandled starts false for each. The object
        // and the message live only as long as this delivery, so a handler must copy what it wants
        // to keep.
        VWindowsMessageDataObject data(&VInputCallbacks::OnPreTranslateMessage, &msg);
        VInputCallbacks::OnPreTranslateMessage.TriggerCallbacks(&data);
    }
}

// Queues one WM_SIZE per change of state: a closed or already minimised window answers false and
// posts nothing. The message is pushed directly because Post would lock the mutex already held
// here.
bool VisHeadlessWindow::Minimize()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    if (!s_State.m_bOpen || s_State.m_bMinimized)
        return false;
    s_State.m_bMinimized = true;
    VWindowsMessage msg;
    msg.message = WM_SIZE;
    msg.wParam = SIZE_MINIMIZED;
    msg.lParam = 0;
    s_Pending.push_back(msg);
    return true;
}

bool VisHeadlessWindow::Restore()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    if (!s_State.m_bOpen || !s_State.m_bMinimized)
        return false;
    s_State.m_bMinimized = false;
    VWindowsMessage msg;
    msg.message = WM_SIZE;
    msg.wParam = SIZE_RESTORED;
    // The restored size is that of the video mode, which minimising left untouched.
    msg.lParam = MakeSizeParam(s_State.m_Config.m_iXRes, s_State.m_Config.m_iYRes);
    s_Pending.push_back(msg);
    return true;
}

// Sets a flag and posts no message. The flag stays up until the window is opened anew or closed.
void VisHeadlessWindow::RequestClose()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    if (s_State.m_bOpen)
        s_State.m_bCloseRequested = true;
}

bool VisHeadlessWindow::WantsClose() { return GetCloseReason() != VIS_CLOSE_NONE; }

// The order of the checks decides which reason is reported when several hold: signal, closed
// window, frame limit, time limit.
VisCloseReason_e VisHeadlessWindow::GetCloseReason()
{
    if (s_iCloseSignals.load() > 0)
        return VIS_CLOSE_SIGNAL;
    double fRunStartedAt = -1.0;
    SState state;
    {
        std::lock_guard<std::mutex> lock(g_WindowMutex);
        state = s_State;
        fRunStartedAt = s_fRunStartedAt;
    }
    if (state.m_bOpen && state.m_bCloseRequested)
        return VIS_CLOSE_WINDOW_CLOSED;
    // The run's limits hold whether the window opened, is minimised or is closed, and whatever
    // the game waits for: the frames drawn while it waits count as frames of the run.
    const VisionSettings settings = VisionSettings::Get();
    // Game frames plus presents that showed no new game frame: 90 and 10 reach a limit of 100.
    // Without the second part, a game stuck waiting would never meet its frame limit. The sum is
    // 64-bit so that it cannot wrap.
    const uint64_t uFrames =
        static_cast<uint64_t>(Vision::Game.GetFrameCounter()) + Vision::Video.GetWaitPresentCount();
    if (settings.m_iMaxFrames > 0 && uFrames >= static_cast<uint64_t>(settings.m_iMaxFrames))
        return VIS_CLOSE_FRAME_LIMIT;
    // A limit of 0 or less means none, and the time limit cannot hold before StartRunClock has
    // run.
    if (settings.m_fMaxSeconds > 0.0 && fRunStartedAt >= 0.0 && VisClockNow() - fRunStartedAt >= settings.m_fMaxSeconds)
        return VIS_CLOSE_TIME_LIMIT;
    return VIS_CLOSE_NONE;
}

// Only the first call of a run counts: a later InitEngine keeps the start time, so reopening the
// engine does not extend the time limit.
void VisHeadlessWindow::StartRunClock()
{
    const double fStep = VisionSettings::Get().m_fFrameStep;
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    if (s_fRunStartedAt >= 0.0)
        return;
    // A clock that is already stepped is left as it is, and the seeds are fixed only if the switch
    // to the stepped clock succeeds.
    if (fStep > 0.0 && !IsClockStepped() && UseSteppedClock(fStep))
    {
        CEnvironmentSettingsReader::Notice("engine clock: %g s a frame (SKARROW_FRAME_STEP), whatever the machine's speed",
                                           fStep);
        // A stepped run replays: the game's seeds from the wall clock are fixed too.
        FixClockSeed(1);
        CEnvironmentSettingsReader::Notice("random seeds: fixed at 1 on the stepped clock");
    }
    // Read after the possible switch, so that the start and the later readings come from the same
    // clock.
    s_fRunStartedAt = VisClockNow();
}

// Returns the run to its state before the first InitEngine, so the next run reads the plan file
// again. The window and its pending messages are left alone.
void VisHeadlessWindow::ResetRun()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    s_fRunStartedAt = -1.0;
    s_bOpenFails = false;
    s_iCloseSignals.store(0);
    s_iCloseSignal.store(0);
    UseRealClockAgain();
    std::lock_guard<std::mutex> planLock(g_PlanMutex);
    s_PlanPlayer = SInputPlanPlayer();
    LineWatch::Disarm();
}

void VisHeadlessWindow::SetOpenFails(bool bFails)
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    s_bOpenFails = bFails;
}

bool VisHeadlessWindow::GetOpenFails()
{
    std::lock_guard<std::mutex> lock(g_WindowMutex);
    return s_bOpenFails;
}

void VGLRunMessagePump() { VisHeadlessWindow::Pump(); }

int VGLWantClose() { return VisHeadlessWindow::WantsClose() ? 1 : 0; }

VisCloseReason_e VGLGetCloseReason() { return VisHeadlessWindow::GetCloseReason(); }

namespace
{
// "; the input plan was still waiting for '<text>'" while it stands at a wait; empty otherwise.
std::string PlanWaitNote()
{
    std::lock_guard<std::mutex> lock(g_PlanMutex);
    const std::string sText = s_PlanPlayer.m_Plan.GetWaitingFor();
    return sText.empty() ? sText : "; the input plan was still waiting for '" + sText + "'";
}
} // namespace

// The limits' texts quote the settings as they are now and add what the plan was waiting for,
// which helps to explain a run that stalled.
std::string VGLDescribeCloseReason(VisCloseReason_e eReason)
{
    const VisionSettings settings = VisionSettings::Get();
    char szText[160];
    switch (eReason)
    {
    case VIS_CLOSE_WINDOW_CLOSED: return "the window was closed";
    case VIS_CLOSE_SIGNAL:
    {
        const int iSignal = s_iCloseSignal.load();
        std::snprintf(szText, sizeof(szText), "a termination signal (%s) arrived",
                      iSignal == SIGINT ? "SIGINT" : iSignal == SIGTERM ? "SIGTERM" : "signal");
        return szText;
    }
    case VIS_CLOSE_FRAME_LIMIT:
        std::snprintf(szText, sizeof(szText), "the run's frame limit was reached (SKARROW_MAX_FRAMES=%d)",
                      settings.m_iMaxFrames);
        return szText + PlanWaitNote();
    case VIS_CLOSE_TIME_LIMIT:
        std::snprintf(szText, sizeof(szText), "the run's time limit was reached (SKARROW_MAX_SECONDS=%g)",
                      settings.m_fMaxSeconds);
        return szText + PlanWaitNote();
    case VIS_CLOSE_NONE: break;
    }
    // Reached for VIS_CLOSE_NONE and for values outside the enum.
    return "nothing asks the window to close";
}

void VGLCloseOnTerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    // With an empty mask, a SIGINT can interrupt the handling of a SIGTERM; the atomic counter
    // still makes the later one the second.
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts carry on: the program quits at its next close check.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
