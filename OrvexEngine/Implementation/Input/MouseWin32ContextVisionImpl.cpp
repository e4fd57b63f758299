#include "OrvexEngine/Implementation/Input/MouseWin32ContextVisionImpl.h"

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
    return 2.0f * fPixels / static_cast<float>(iSize) - 1.0f;
}
}  // namespace

const int CMouseWin32ContextVisionImpl::kEngineButtonControls[DIGITAL_INPUTS_COUNT] = {
    CT_MOUSE_LEFT_BUTTON, CT_MOUSE_RIGHT_BUTTON, CT_MOUSE_MIDDLE_BUTTON};

CMouseWin32ContextVisionImpl::CMouseWin32ContextVisionImpl() : m_pInputMap(new VInputMap(DIGITAL_INPUTS_COUNT, 1))
{
    VMousePC& mouse = VInputDeviceManagerPC::GetMouse();
    for (int i = 0; i < DIGITAL_INPUTS_COUNT; ++i)
        m_pInputMap->MapInputDeviceControlValue(i, -1, mouse, kEngineButtonControls[i], MAP_DEAD_ZONE, nullptr, false);
}

CMouseWin32ContextVisionImpl::~CMouseWin32ContextVisionImpl() = default;

void CMouseWin32ContextVisionImpl::ReadDeviceState(float fDt)
{
    for (int32_t i = 0; i < DIGITAL_INPUTS_COUNT; ++i)
    {
        const int32_t iPressed = m_pInputMap->GetValue(i) > PRESSED_THRESHOLD ? 1 : 0;
        ReadDigitalInput(i, m_aButtons[i], m_aDigitalFunctors[i], fDt, iPressed);
    }
    const float fX = ToScreenUnit(Vision::Mouse.GetX(), Vision::Video.GetXRes());
    ReadAnalogInput(0, m_aAxes[0], m_aAnalogFunctors[0], fDt, fX);
    const float fY = -ToScreenUnit(Vision::Mouse.GetY(), Vision::Video.GetYRes());
    ReadAnalogInput(1, m_aAxes[1], m_aAnalogFunctors[1], fDt, fY);
}
