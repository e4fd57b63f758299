#include "OrvexEngine/Interface/Input/MouseWin32.h"

#include "OrvexEngine/Implementation/Input/MouseWin32ContextVisionImpl.h"

namespace
{
bool CheckInputIndex(int32_t iIndex, int32_t iCount, const char* szMethod)
{
    if (iIndex >= 0 && iIndex < iCount)
        return true;
    ORVEX_REPORT(szMethod, "Input %d out of range 0..%d !", iIndex, iCount - 1);
    return false;
}
}  // namespace

CMouseWin32::Context::Context() : m_aAxes{CAnalogInput(1.0f, -1.0f), CAnalogInput(1.0f, -1.0f)} {}

IInputDeviceContext::CAnalogInput* CMouseWin32::Context::GetAnalogInput(int32_t iIndex)
{
    return CheckInputIndex(iIndex, ANALOG_INPUTS_COUNT, "CMouseWin32::Context::GetAnalogInput") ? &m_aAxes[iIndex] : nullptr;
}

IInputDeviceContext::CDigitalInput* CMouseWin32::Context::GetDigitalInput(int32_t iIndex)
{
    return CheckInputIndex(iIndex, DIGITAL_INPUTS_COUNT, "CMouseWin32::Context::GetDigitalInput") ? &m_aButtons[iIndex]
                                                                                                 : nullptr;
}

IInputDeviceContext::TAnalogInputFunctors* CMouseWin32::Context::GetAnalogInputFunctors(int32_t iIndex)
{
    return CheckInputIndex(iIndex, ANALOG_INPUTS_COUNT, "CMouseWin32::Context::GetAnalogInputFunctors")
               ? &m_aAnalogFunctors[iIndex]
               : nullptr;
}

IInputDeviceContext::TDigitalInputFunctors* CMouseWin32::Context::GetDigitalInputFunctors(int32_t iIndex)
{
    return CheckInputIndex(iIndex, DIGITAL_INPUTS_COUNT, "CMouseWin32::Context::GetDigitalInputFunctors")
               ? &m_aDigitalFunctors[iIndex]
               : nullptr;
}

void CMouseWin32::Context::ReadDeviceState(float fDt)
{
    for (CDigitalInput& button : m_aButtons)
        button.Update(fDt);
    for (CAnalogInput& axis : m_aAxes)
        axis.Update(fDt);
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

void CMouseWin32::OnAxisChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
{
    if (info.m_iIndex == 0)
        m_vPosition.x = info.m_pInput->GetValue();
    else if (info.m_iIndex == 1)
        m_vPosition.y = info.m_pInput->GetValue();
}

void CMouseWin32::OnButtonChanged(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    const IInputDeviceContext::CDigitalInput& button = *info.m_pInput;
    const bool bPressed = button.GetValue() == 1;
    m_MouseFunctors.Fire(SMouseEventInfo{info.m_iIndex, bPressed ? MOUSE_PRESSED : MOUSE_RELEASED, &m_vPosition});
    // The newest history entry is the press this release ended.
    if (!bPressed && button.GetPrevStatesCount() > 0 && button.GetPrevStateValue(0) == 1 &&
        button.GetPrevStateTime(0) <= SHORT_CLICK_TIME)
        m_MouseFunctors.Fire(SMouseEventInfo{info.m_iIndex, MOUSE_SHORT_CLICK, &m_vPosition});
}
