// What the program asks of the engine when it initialises it: the video mode and window,
// and the application flags.
#pragma once

#include <cstdint>
#include <string>

// Window styles as the Windows build named them; the headless window records them.
#ifndef WS_CAPTION
#define WS_CAPTION 0x00C00000u
#endif
#ifndef WS_SYSMENU
#define WS_SYSMENU 0x00080000u
#endif
#ifndef WS_MINIMIZEBOX
#define WS_MINIMIZEBOX 0x00020000u
#endif
#ifndef WS_MAXIMIZEBOX
#define WS_MAXIMIZEBOX 0x00010000u
#endif
#ifndef WS_THICKFRAME
#define WS_THICKFRAME 0x00040000u
#endif

// The window configuration flag that keeps the window at its size.
constexpr uint32_t VWINDOWCONFIG_FIXED_SIZE = 0x2;

// Application flags: the engine's defaults, and the bit that leaves the mouse cursor to the
// window (set by the program when no player steers with the mouse).
constexpr uint32_t VAPP_INIT_DEFAULTS = 0xCA;
constexpr uint32_t VAPP_FREE_MOUSE_CURSOR = 0x10;

struct VVideoConfig
{
    int m_iXRes = 1024; // pixels
    int m_iYRes = 768;  // pixels
    int m_iAdapter = 0;
    bool m_bWaitVRetrace = false;
    bool m_bFullScreen = false;
    int m_iXPos = 0; // pixels, window position on the desktop (windowed mode)
    int m_iYPos = 0;
    std::string m_sWindowTitle = "Vision";
    uint32_t m_uWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    uint32_t m_uWindowConfigFlags = 0;
};

class VisAppConfig_cl
{
public:
    explicit VisAppConfig_cl(int iXRes = 1024, int iYRes = 768)
    {
        m_videoConfig.m_iXRes = iXRes;
        m_videoConfig.m_iYRes = iYRes;
    }

    VVideoConfig m_videoConfig;
    uint32_t m_uAppFlags = VAPP_INIT_DEFAULTS;
};
