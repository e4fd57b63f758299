// The mouse context over the 3D engine's mouse: buttons 0, 1 and 2 read engine mouse
// controls 31, 32 and 33 through an input map (pressed above half way); the axes are the
// engine cursor scaled to -1..1 across the video mode, y up.
#pragma once

#include "OrvexEngine/Interface/Input/MouseWin32.h"

#include <memory>

class VInputMap;

class CMouseWin32ContextVisionImpl : public CMouseWin32::Context
{
public:
    static const int kEngineButtonControls[DIGITAL_INPUTS_COUNT];

    CMouseWin32ContextVisionImpl();
    ~CMouseWin32ContextVisionImpl() override;

    // Buttons 0 to 2, then x, then y. Without a video mode (size 0) the cursor reads as the
    // centre of the screen.
    void ReadDeviceState(float fDt) override;
    // The engine mouse's wheel notches since the last take.
    static int32_t TakeWheelMovement();

private:
    std::unique_ptr<VInputMap> m_pInputMap;
};
