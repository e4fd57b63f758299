// The Direct3D 9 device of the headless engine: an opaque device object (nothing draws on it)
// and the present parameters built from the video configuration, which the Flash player's
// renderer is set up with.
#pragma once

// The device; the program only passes its address on.
struct IDirect3DDevice9
{
    int m_iUnused = 0;
};

struct D3DPRESENT_PARAMETERS
{
    unsigned int BackBufferWidth = 0;  // pixels
    unsigned int BackBufferHeight = 0; // pixels
    unsigned int BackBufferCount = 1;
    bool Windowed = true;
    unsigned int PresentationInterval = 0;
};

class VVideoDevice
{
public:
    // The engine's device while the video is initialised, else null.
    static IDirect3DDevice9* GetD3DDevice();
    // The present parameters of the current video mode (sizes 0 while none is set).
    static void GetD3DPPFromVideoConfig(D3DPRESENT_PARAMETERS& params);
};
