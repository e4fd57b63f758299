/*
 * Reads the engine mouse into three buttons and two axes. The buttons come through the input map,
 * the axes from the cursor position and the resolution asked for on each read, so a new video mode
 * counts from the next read. The wheel is not part of the read: it is taken separately through a
 * static call.
 */
#include "OrvexEngine/Implementation/Input/MouseWin32ContextVisionImpl.h"

#include "OrvexEngine/Implementation/Input/EngineInputMap.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputMap.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Platform/Vision/VisVideo.h"

namespace
{
// Pixels to -1..1 across a screen side of iSize pixels; 0 (the centre) without a size.
float ToScreenUnit(float fPixels, int iSize)
{
    if (iSize <= 0)
        return 0.0f;
    // On a side of 1920 pixels, 0 gives -1, 960 gives 0 and 1920 gives 1; positions outside the
    // side are not clamped.
    return 2.0f * fPixels / static_cast<float>(iSize) - 1.0f;
}
}  // namespace

const int CMouseWin32ContextVisionImpl::kEngineButtonControls[DIGITAL_INPUTS_COUNT] = {
    CT_MOUSE_LEFT_BUTTON, CT_MOUSE_RIGHT_BUTTON, CT_MOUSE_MIDDLE_BUTTON};

CMouseWin32ContextVisionImpl::CMouseWin32ContextVisionImpl()
    : m_pInputMap(CreateEngineInputMap(&VInputDeviceManagerPC::GetMouse(), kEngineButtonControls, DIGITAL_INPUTS_COUNT))
{
}

CMouseWin32ContextVisionImpl::~CMouseWin32ContextVisionImpl() = default;

int32_t CMouseWin32ContextVisionImpl::TakeWheelMovement()
{
    return Vision::Mouse.TakeWheelMovement();
}

void CMouseWin32ContextVisionImpl::ReadDeviceState(float fDt)
{
    for (int32_t i = 0; i < DIGITAL_INPUTS_COUNT; ++i)
        ReadDigitalInput(i, fDt, ReadEngineMapButton(*m_pInputMap, i));
    const float fX = ToScreenUnit(Vision::Mouse.GetX(), Vision::Video.GetXRes());
    ReadAnalogInput(0, fDt, fX);
    // Negated to make y point up: at a height of 1080, pixel 270 scales to -0.5 and is read as
    // 0.5.
    const float fY = -ToScreenUnit(Vision::Mouse.GetY(), Vision::Video.GetYRes());
    ReadAnalogInput(1, fDt, fY);
}
