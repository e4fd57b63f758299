// The video device: the adapters' desktop modes and the open video mode. There is one
// adapter; its desktop size comes from VisionSettings. Presenting counts frames and pumps
// the window's messages, as the Windows build did when it presented.
#pragma once

struct VVideoMode
{
    int m_iXRes;        // pixels
    int m_iYRes;        // pixels
    int m_iRefreshRate; // Hz
};

class VVideo
{
public:
    // pixels, the longest side of a video mode an adapter can set: the largest render target
    // of the hardware the game was made for.
    static constexpr int MAX_MODE_SIZE = 16384;

    static int GetAdapterCount();
    // Fills the adapter's current desktop mode; false (mode untouched) for an unknown adapter.
    static bool GetCurrentAdapterMode(int iAdapter, VVideoMode& mode);
};

class VisVideo_cl
{
public:
    // True between the engine's InitEngine and DeInitEngine.
    bool IsInitialized() const;
    // pixels, the video mode's size (0 while not initialised)
    int GetXRes() const;
    int GetYRes() const;
    // Presents the frame: closes it in the frame record and runs the window's message pump.
    void UpdateScreen();
    // Frames presented since InitEngine.
    unsigned int GetPresentCount() const;
    // Of those, the ones that showed no game frame after the one presented before: the frames
    // the engine draws while the game waits between two of its frames (a lost controller, a
    // message, a scene change).
    unsigned int GetWaitPresentCount() const;
    // Rendering can be suspended (while the window is in the background, for instance) and
    // resumed; it runs from the start.
    void SuspendRendering();
    void ResumeRendering();
    bool IsRenderingSuspended() const;
    // Times ResumeRendering was called since InitEngine.
    unsigned int GetResumeCount() const;
};

namespace Vision
{
extern VisVideo_cl Video;
}
