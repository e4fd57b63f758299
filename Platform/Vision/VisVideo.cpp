#include "Platform/Vision/VisVideo.h"

#include "Platform/Vision/VisClock.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionSettings.h"
#include "Platform/Win32/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

VisVideo_cl Vision::Video;

namespace
{
// Refresh rate the headless desktop reports.
constexpr int DESKTOP_REFRESH_RATE = 60; // Hz

std::atomic<unsigned int> s_uPresentCount{0};
std::atomic<unsigned int> s_uWaitPresentCount{0};
// The game frame presented last; the frame before the first is game frame 0's.
std::atomic<unsigned int> s_uLastPresentedGameFrame{0};
std::atomic<bool> s_bRenderingSuspended{false};
std::atomic<unsigned int> s_uResumeCount{0};
double s_fLastPresent = -1.0; // engine clock, s; presents happen on one thread

// With vertical sync on the real clock, a present waits for the next refresh, as a
// synchronised swap does; the headless run then draws at the desktop's rate instead of
// spinning a core. Test clocks and stepped clocks never wait.
void WaitForVerticalRetrace(const VisHeadlessWindow::SState& state)
{
    if (!state.m_bOpen || !state.m_Config.m_bWaitVRetrace || !VisClockIsReal() || IsClockStepped())
        return;
    const double fInterval = 1.0 / DESKTOP_REFRESH_RATE;
    const double fNow = VisClockNow();
    if (s_fLastPresent >= 0.0 && fNow - s_fLastPresent < fInterval)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(fInterval - (fNow - s_fLastPresent)));
        s_fLastPresent += fInterval;
    }
    else
    {
        s_fLastPresent = fNow;
    }
}
} // namespace

int VVideo::GetAdapterCount() { return 1; }

bool VVideo::GetCurrentAdapterMode(int iAdapter, VVideoMode& mode)
{
    if (iAdapter < 0 || iAdapter >= GetAdapterCount())
        return false;
    const VisionSettings settings = VisionSettings::Get();
    mode.m_iXRes = settings.m_iDesktopWidth;
    mode.m_iYRes = settings.m_iDesktopHeight;
    mode.m_iRefreshRate = DESKTOP_REFRESH_RATE;
    return true;
}

bool VisVideo_cl::IsInitialized() const { return VisHeadlessWindow::GetState().m_bOpen; }

int VisVideo_cl::GetXRes() const
{
    const VisHeadlessWindow::SState state = VisHeadlessWindow::GetState();
    return state.m_bOpen ? state.m_Config.m_iXRes : 0;
}

int VisVideo_cl::GetYRes() const
{
    const VisHeadlessWindow::SState state = VisHeadlessWindow::GetState();
    return state.m_bOpen ? state.m_Config.m_iYRes : 0;
}

void VisVideo_cl::UpdateScreen()
{
    WaitForVerticalRetrace(VisHeadlessWindow::GetState());
    ++s_uPresentCount;
    const unsigned int uGameFrame = Vision::Game.GetFrameCounter();
    if (s_uLastPresentedGameFrame.exchange(uGameFrame) == uGameFrame)
        ++s_uWaitPresentCount;
    VisFrameRecord::RecordPresent(uGameFrame);
    VisHeadlessWindow::Pump();
}

unsigned int VisVideo_cl::GetPresentCount() const { return s_uPresentCount.load(); }

unsigned int VisVideo_cl::GetWaitPresentCount() const { return s_uWaitPresentCount.load(); }

void VisVideo_cl::SuspendRendering() { s_bRenderingSuspended = true; }

void VisVideo_cl::ResumeRendering()
{
    s_bRenderingSuspended = false;
    ++s_uResumeCount;
}

bool VisVideo_cl::IsRenderingSuspended() const { return s_bRenderingSuspended.load(); }

unsigned int VisVideo_cl::GetResumeCount() const { return s_uResumeCount.load(); }

void VisVideoResetPresentCount()
{
    s_uPresentCount = 0;
    s_uWaitPresentCount = 0;
    s_uLastPresentedGameFrame = 0;
    s_bRenderingSuspended = false;
    s_uResumeCount = 0;
}
