/*
 * Answers by really creating the texture, so size, format and current device state are all tested
 * together.
 */
#include "Game/World/RenderTargetProbe/RenderTargetProbe.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisD3D.h"

bool CreateRenderTargetTexture(int32_t iWidth, int32_t iHeight, VTextureFormat_e eFormat)
{
    const D3DFORMAT eD3DFormat = VTextureObject::ToD3DUploadFormat(eFormat);
    IDirect3DDevice9* pDevice = VVideoDevice::GetD3DDevice();
    // Checked before the size, so a missing device is reported even for an invalid size.
    if (!pDevice)
    {
        ORVEX_REPORT("CreateRenderTargetTexture", "there is no graphics device to ask");
        return false;
    }
    // A negative side is no size at all, not a large one.
    if (iWidth <= 0 || iHeight <= 0)
        return false;
    IDirect3DTexture9* pTexture = nullptr;
    if (pDevice->CreateTexture(static_cast<uint32_t>(iWidth), static_cast<uint32_t>(iHeight), 1,
                               D3DUSAGE_RENDERTARGET, eD3DFormat, D3DPOOL_DEFAULT, &pTexture, nullptr) != D3D_OK ||
        !pTexture)
        return false;
    // Only the result matters; a default-pool texture still held would make a later device reset
    // fail.
    pTexture->Release();
    return true;
}
