// Whether the graphics device can make a render-target texture of a size and format: the
// post-processing asks while it chooses the formats of its off-screen targets. The texture made
// to find out is released at once. Main thread only.
#pragma once

#include <cstdint>

// The 3D engine's texture formats (Platform/Vision/Resources/VisDDSHeader.h).
enum VTextureFormat_e : int;

// True when the device made a render target of that size and format with one level in the
// default pool; false when it refused, or without a device (the video not initialised).
bool CreateRenderTargetTexture(int32_t iWidth, int32_t iHeight, VTextureFormat_e eFormat);
