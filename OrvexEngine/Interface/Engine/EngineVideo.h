// The 3D engine's video as the game's start-up sets it: the engine's error output, the colour
// the frame is cleared to, and rendering suspended or resumed. Implemented over the engine in
// OrvexEngine/Implementation/Engine/EngineVideoImpl.cpp. Main thread only.
#pragma once

#include <cstdint>

namespace OrvexEngineVideo
{
// The engine's reports go to no output (the engine still records them).
void SwitchErrorOutputOff();
// The clear colour, each channel 0 .. 255.
void SetClearColour(uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha);
// 0xAARRGGBB
uint32_t GetClearColour();
bool IsRenderingSuspended();
void ResumeRendering();
} // namespace OrvexEngineVideo
