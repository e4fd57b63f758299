// The headless window. It opens with the engine's InitEngine and closes with DeInitEngine;
// it is never drawn. Test access can minimise, restore and close it and post messages; posted
// messages reach the pre-translate callback (VInputCallbacks::OnPreTranslateMessage) when the
// messages are pumped: VGLRunMessagePump, or the pump that presenting runs.
#pragma once

#include "Platform/Vision/VisCallback.h"

#include <cstdint>
#include <string>

#ifndef WM_SIZE
#define WM_SIZE 0x0005u
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010u
#endif
#ifndef SIZE_RESTORED
#define SIZE_RESTORED 0u
#endif
#ifndef SIZE_MINIMIZED
#define SIZE_MINIMIZED 1u
#endif

// A window message as Windows delivers it; WM_SIZE carries the client width in the low 16
// bits and the height in the high 16 bits of lParam (both 0 when minimised).
struct VWindowsMessage
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Data of the pre-translate callback.
class VWindowsMessageDataObject : public IVisCallbackDataObject_cl
{
public:
    VWindowsMessageDataObject(VisCallback_cl* pSender, const VWindowsMessage* pMsg)
        : IVisCallbackDataObject_cl(pSender), m_pMsg(pMsg)
    {
    }

    const VWindowsMessage* m_pMsg;
    // Set by a handler that took the message; later handlers see it.
    bool m_bHandled = false;
};

// Delivers every pending window message to the pre-translate callback, in posting order.
void VGLRunMessagePump();
// 1 when the window asks to close: closed by the user (test access) or by the system
// (VGLCloseOnTerminationSignals), or the run's frame or time limit (VisionSettings) reached,
// whether a window is open or not; 0 otherwise.
int VGLWantClose();
// Why the window asks to close (the first of these that holds), for the run log.
enum VisCloseReason_e
{
    VIS_CLOSE_NONE = 0,
    VIS_CLOSE_WINDOW_CLOSED, // closed by the user (test access)
    VIS_CLOSE_SIGNAL,        // a termination signal (VGLCloseOnTerminationSignals)
    VIS_CLOSE_FRAME_LIMIT,   // the run's frame limit (VisionSettings)
    VIS_CLOSE_TIME_LIMIT,    // the run's time limit (VisionSettings)
};
VisCloseReason_e VGLGetCloseReason();
// The reason in words: "the window was closed", "the run's time limit was reached
// (SKARROW_MAX_SECONDS=5)", ...
std::string VGLDescribeCloseReason(VisCloseReason_e eReason);
// Makes the system's requests to end the program (SIGTERM, SIGINT) the window's close
// request, as a window's close button is on a desktop: the first one makes VGLWantClose
// answer 1, so the program quits as when its window is closed; a second one ends the
// process at once with 128 + the signal's number.
void VGLCloseOnTerminationSignals();
