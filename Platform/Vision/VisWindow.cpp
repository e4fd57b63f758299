#include "Platform/Vision/VisWindow.h"

#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisClock.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionSettings.h"

#include <deque>
#include <mutex>

namespace
{
std::mutex s_Mutex;
VisHeadlessWindow::SState s_State;
std::deque<VWindowsMessage> s_Pending;

// WM_SIZE's lParam: width in the low 16 bits, height in the high 16 bits.
intptr_t MakeSizeParam(int iWidth, int iHeight)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(iHeight & 0xFFFF) << 16) | static_cast<uint32_t>(iWidth & 0xFFFF));
}
} // namespace

void VisHeadlessWindow::Open(const VVideoConfig& config, uint32_t uAppFlags)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Pending.clear();
    s_State = SState();
    s_State.m_bOpen = true;
    s_State.m_Config = config;
    s_State.m_uAppFlags = uAppFlags;
    s_State.m_fOpenedAt = VisClockNow();
}

void VisHeadlessWindow::Close()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Pending.clear();
    s_State = SState();
}

VisHeadlessWindow::SState VisHeadlessWindow::GetState()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State;
}

int VisHeadlessWindow::GetPendingMessageCount()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    return static_cast<int>(s_Pending.size());
}

void VisHeadlessWindow::Post(const VWindowsMessage& msg)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_State.m_bOpen)
        s_Pending.push_back(msg);
}

void VisHeadlessWindow::Pump()
{
    std::deque<VWindowsMessage> messages;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        messages.swap(s_Pending);
    }
    for (const VWindowsMessage& msg : messages)
    {
        VWindowsMessageDataObject data(&VInputCallbacks::OnPreTranslateMessage, &msg);
        VInputCallbacks::OnPreTranslateMessage.TriggerCallbacks(&data);
    }
}

bool VisHeadlessWindow::Minimize()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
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
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_State.m_bOpen || !s_State.m_bMinimized)
        return false;
    s_State.m_bMinimized = false;
    VWindowsMessage msg;
    msg.message = WM_SIZE;
    msg.wParam = SIZE_RESTORED;
    msg.lParam = MakeSizeParam(s_State.m_Config.m_iXRes, s_State.m_Config.m_iYRes);
    s_Pending.push_back(msg);
    return true;
}

void VisHeadlessWindow::RequestClose()
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_State.m_bOpen)
        s_State.m_bCloseRequested = true;
}

bool VisHeadlessWindow::WantsClose()
{
    SState state = GetState();
    if (!state.m_bOpen)
        return false;
    if (state.m_bCloseRequested)
        return true;
    const VisionSettings settings = VisionSettings::Get();
    if (settings.m_iMaxFrames > 0 && Vision::Game.GetFrameCounter() >= static_cast<unsigned int>(settings.m_iMaxFrames))
        return true;
    if (settings.m_fMaxSeconds > 0.0 && VisClockNow() - state.m_fOpenedAt >= settings.m_fMaxSeconds)
        return true;
    return false;
}

void VGLRunMessagePump() { VisHeadlessWindow::Pump(); }

int VGLWantClose() { return VisHeadlessWindow::WantsClose() ? 1 : 0; }
