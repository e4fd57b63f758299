// The Direct3D 9 device of the headless engine: an opaque device object (nothing draws on it)
// and the present parameters built from the video configuration, which the Flash player's
// renderer is set up with.
#pragma once

#include <cstdint>

// Texture formats of the device (the engine converts its own formats to these for uploads).
enum D3DFORMAT : int32_t
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_L8,
    D3DFMT_A8,
    D3DFMT_R5G6B5,
    D3DFMT_A1R5G5B5,
    D3DFMT_R8G8B8,
    D3DFMT_A8R8G8B8,
    D3DFMT_X8R8G8B8,
    D3DFMT_A8B8G8R8,
    D3DFMT_DXT1,
    D3DFMT_DXT3,
    D3DFMT_DXT5,
};

enum D3DPOOL : int32_t
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

constexpr uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr long D3D_OK = 0;
constexpr long D3DERR_INVALIDCALL = -2005530516;

// A texture of the device; Release deletes it.
struct IDirect3DTexture9
{
    unsigned long Release();
    uint32_t m_uWidth = 0;  // pixels
    uint32_t m_uHeight = 0; // pixels
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
};

// The device. Nothing draws on it; it makes textures within its limits: sides of 1 to
// MAX_TEXTURE_SIZE, render targets only of uncompressed formats with 16 or 32 bits a pixel
// (or 8-bit alpha) in the default pool, and no compressed texture of a side that is not a
// multiple of 4.
struct IDirect3DDevice9
{
    static constexpr uint32_t MAX_TEXTURE_SIZE = 8192;

    long CreateTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage, D3DFORMAT eFormat,
                       D3DPOOL ePool, IDirect3DTexture9** ppTexture, void* pSharedHandle);
    // Textures made and not yet released.
    static int GetLiveTextureCount();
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
