/*
 * Turns input changes of the mouse context into a stored cursor position and a list of mouse
 * events. The constructor hooks one handler to the axes and one to the buttons: axis changes
 * update the position, button changes fire events that carry a copy of it. Wheel movement takes
 * another path, straight from a static call on the Vision context.
 */
#include "OrvexEngine/Interface/Input/MouseWin32.h"

#include "OrvexEngine/Implementation/Input/MouseWin32ContextVisionImpl.h"

CMouseWin32::Context::Context() : TArrayInputDeviceContext("CMouseWin32::Context")
{
    for (CAnalogInput& axis : m_aAnalogInputs)
        axis = CAnalogInput(1.0f, -1.0f);
}

CMouseWin32::CMouseWin32() : CInputDevice(DEVICE_NAME, new CMouseWin32ContextVisionImpl())
{
    for (int32_t i = 0; i < Context::ANALOG_INPUTS_COUNT; ++i)
        m_pContext->GetAnalogInputFunctors(i)->Add(this, &CMouseWin32::OnAxisChanged);
    for (int32_t i = 0; i < Context::DIGITAL_INPUTS_COUNT; ++i)
        m_pContext->GetDigitalInputFunctors(i)->Add(this, &CMouseWin32::OnButtonChanged);
}

CMouseWin32::~CMouseWin32()
{
    delete m_pContext;
    m_pContext = nullptr;
}

int32_t CMouseWin32::TakeWheelMovement()
{
    return CMouseWin32ContextVisionImpl::TakeWheelMovement();
}

void CMouseWin32::OnAxisChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
{
    // An axis event brings one coordinate, so the pair is loaded, one half replaced and the whole
    // stored back. Two writers could lose each other's half; this relies on a single writing
    // thread.
    OrvexVector2f vPosition = m_vPosition.Load();
    if (info.m_iIndex == 0)
        vPosition.x = info.m_pInput->GetValue();
    else if (info.m_iIndex == 1)
        vPosition.y = info.m_pInput->GetValue();
    else
        return;
    m_vPosition.Store(vPosition);
}

void CMouseWin32::OnButtonChanged(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    const IInputDeviceContext::CDigitalInput& button = *info.m_pInput;
    const bool bPressed = button.GetValue() == 1;
    OrvexVector2f vPosition = m_vPosition.Load();
    m_MouseFunctors.Fire(SMouseEventInfo{info.m_iIndex, bPressed ? MOUSE_PRESSED : MOUSE_RELEASED, &vPosition});
    // The newest history entry is the press this release ended.
    if (!bPressed && button.GetPrevStatesCount() > 0 && button.GetPrevStateValue(0) == 1 &&
        button.GetPrevStateTime(0) <= SHORT_CLICK_TIME)
    {
        // The release event handed out a writable pointer to this local, so the position is loaded
        // afresh. A press of 0.015 s gets here, one of 0.03 s does not.
        vPosition = m_vPosition.Load();
        m_MouseFunctors.Fire(SMouseEventInfo{info.m_iIndex, MOUSE_SHORT_CLICK, &vPosition});
    }
}
