#include "Platform/Vision/VisD3D.h"

#include "Platform/Vision/VisVideo.h"

namespace
{
IDirect3DDevice9 s_Device;
}

IDirect3DDevice9* VVideoDevice::GetD3DDevice() { return Vision::Video.IsInitialized() ? &s_Device : nullptr; }

void VVideoDevice::GetD3DPPFromVideoConfig(D3DPRESENT_PARAMETERS& params)
{
    params = D3DPRESENT_PARAMETERS();
    params.BackBufferWidth = static_cast<unsigned int>(Vision::Video.GetXRes());
    params.BackBufferHeight = static_cast<unsigned int>(Vision::Video.GetYRes());
}
