/*
 * Passes the engine layer's video requests straight to Vision's error, renderer and video objects,
 * keeping no state of its own.
 */
#include "OrvexEngine/Interface/Engine/EngineVideo.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

void OrvexEngineVideo::SwitchErrorOutputOff()
{
    Vision::Error.SetOutput(false, false, nullptr);
}

void OrvexEngineVideo::SetClearColour(uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha)
{
    // Packed as 0xAARRGGBB: red 16, green 32, blue 48, alpha 255 gives 0xFF102030. The casts come
    // before the shifts because a uint8_t promotes to a signed int, which alpha << 24 could
    // overflow.
    Vision::Renderer.SetGlobalClearColor((static_cast<uint32_t>(uAlpha) << 24) | (static_cast<uint32_t>(uRed) << 16) |
                                         (static_cast<uint32_t>(uGreen) << 8) | uBlue);
}

uint32_t OrvexEngineVideo::GetClearColour()
{
    return Vision::Renderer.GetGlobalClearColor();
}

bool OrvexEngineVideo::IsRenderingSuspended()
{
    return Vision::Video.IsRenderingSuspended();
}

void OrvexEngineVideo::ResumeRendering()
{
    Vision::Video.ResumeRendering();
}
