#include "Platform/Vision/VisVideo.h"

#include "Platform/Vision/VisFramePhase.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionSettings.h"

#include <atomic>

VisVideo_cl Vision::Video;

namespace
{
// Refresh rate the headless desktop reports.
constexpr int DESKTOP_REFRESH_RATE = 60; // Hz

std::atomic<unsigned int> s_uPresentCount{0};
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
    ++s_uPresentCount;
    VisRecordFramePhase(VIS_PHASE_PRESENT);
    VisHeadlessWindow::Pump();
}

unsigned int VisVideo_cl::GetPresentCount() const { return s_uPresentCount.load(); }

void VisVideoResetPresentCount() { s_uPresentCount = 0; }
