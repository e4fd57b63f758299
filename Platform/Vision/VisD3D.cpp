/*
 * Stands in for a Direct3D 9 device whose textures are small heap objects holding a size and a
 * format, without pixels. CreateTexture checks a request, allocates the object and raises an
 * atomic count; Release lowers the count and deletes the object. The device pointer is given out
 * only while the video is initialised.
 */
#include "Platform/Vision/VisD3D.h"

#include "Platform/Vision/VisVideo.h"

#include <atomic>

namespace
{
IDirect3DDevice9 s_Device;
std::atomic<int> g_iD3DLiveTextures{0};

bool D3DFormatCanBeRenderTarget(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
    case D3DFMT_A8:
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        return true;
    default:
        return false;
    }
}
} // namespace

// No reference count is kept: the first call deletes the object, so the pointer must not be used
// again.
unsigned long IDirect3DTexture9::Release()
{
    --g_iD3DLiveTextures;
    delete this;
    return 0;
}

long IDirect3DDevice9::CreateTexture(uint32_t uWidth, uint32_t uHeight, uint32_t uLevels, uint32_t uUsage,
                                     D3DFORMAT eFormat, D3DPOOL ePool, IDirect3DTexture9** ppTexture,
                                     void* /*pSharedHandle*/)
{
    if (!ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    // The out pointer is already null here, so a rejected request leaves the caller with null.
    const bool bCompressed = eFormat == D3DFMT_DXT1 || eFormat == D3DFMT_DXT3 || eFormat == D3DFMT_DXT5;
    // A level count of 0 passes, and 14 is the most: 8192 halved 13 times is 1, which makes 14
    // levels. A DXT1 request of 6 by 8 fails, as 6 % 4 is 2.
    if (uWidth < 1 || uHeight < 1 || uWidth > MAX_TEXTURE_SIZE || uHeight > MAX_TEXTURE_SIZE || uLevels > 14 ||
        eFormat <= D3DFMT_UNKNOWN || eFormat > D3DFMT_DXT5 || (bCompressed && (uWidth % 4 != 0 || uHeight % 4 != 0)))
        return D3DERR_INVALIDCALL;
    if ((uUsage & D3DUSAGE_RENDERTARGET) && (ePool != D3DPOOL_DEFAULT || !D3DFormatCanBeRenderTarget(eFormat)))
        return D3DERR_INVALIDCALL;
    IDirect3DTexture9* pTexture = new IDirect3DTexture9();
    pTexture->m_uWidth = uWidth;
    pTexture->m_uHeight = uHeight;
    pTexture->m_eFormat = eFormat;
    ++g_iD3DLiveTextures;
    *ppTexture = pTexture;
    return D3D_OK;
}

int IDirect3DDevice9::GetLiveTextureCount() { return g_iD3DLiveTextures.load(); }

IDirect3DDevice9* VVideoDevice::GetD3DDevice() { return Vision::Video.IsInitialized() ? &s_Device : nullptr; }

void VVideoDevice::GetD3DPPFromVideoConfig(D3DPRESENT_PARAMETERS& params)
{
    params = D3DPRESENT_PARAMETERS();
    params.BackBufferWidth = static_cast<unsigned int>(Vision::Video.GetXRes());
    params.BackBufferHeight = static_cast<unsigned int>(Vision::Video.GetYRes());
}
