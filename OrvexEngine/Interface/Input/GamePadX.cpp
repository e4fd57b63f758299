/*
 * Turns value changes of a pad context's generic inputs into button, stick and trigger events. The
 * constructor subscribes one handler per kind of input to the context's lists, and each handler
 * maps the input's index to a pad control, stores the new state and fires the pad's own lists.
 * ResetInputs sends rest values down the same path.
 */
#include "OrvexEngine/Interface/Input/GamePadX.h"

CGamePadX::Context::Context(int32_t iPadIndex) : TArrayInputDeviceContext("CGamePadX::Context"), m_iPadIndex(iPadIndex)
{
    // The stick axes span -1..1; the triggers keep 0..1.
    for (int i = 0; i < STICK_AXES_COUNT; ++i)
        m_aAnalogInputs[i] = CAnalogInput(1.0f, -1.0f);
}

void CGamePadX::Context::ResetInputs()
{
    for (int32_t i = 0; i < DIGITAL_INPUTS_COUNT; ++i)
    {
        if (m_aDigitalInputs[i].GetValue() != 0)
        {
            // The push comes before the fire because the handlers read the new value from the
            // input itself.
            m_aDigitalInputs[i].PushPrevState(0);
            m_aDigitalFunctors[i].Fire(SDigitalInputStateChangeInfo{i, &m_aDigitalInputs[i]});
        }
    }
    // Unlike the buttons, an axis already at 0 also gets a history entry and an event.
    for (int32_t i = 0; i < ANALOG_INPUTS_COUNT; ++i)
    {
        m_aAnalogInputs[i].PushPrevState(0.0f);
        m_aAnalogFunctors[i].Fire(SAnalogInputStateChangeInfo{i, &m_aAnalogInputs[i]});
    }
}

CGamePadX::CGamePadX(const char* szName, Context* pContext) : CStandardGamePad(szName, pContext)
{
    if (!pContext)
    {
        ORVEX_REPORT("CGamePadX::CGamePadX", "The pad has no context !");
        return;
    }
    for (int32_t i = 0; i < Context::DIGITAL_INPUTS_COUNT; ++i)
        pContext->GetDigitalInputFunctors(i)->Add(this, &CGamePadX::OnButtonChanged);
    for (int32_t i = 0; i < Context::STICK_AXES_COUNT; ++i)
        pContext->GetAnalogInputFunctors(i)->Add(this, &CGamePadX::OnStickChanged);
    for (int32_t i = Context::STICK_AXES_COUNT; i < Context::ANALOG_INPUTS_COUNT; ++i)
        pContext->GetAnalogInputFunctors(i)->Add(this, &CGamePadX::OnTriggerChanged);
}

void CGamePadX::OnButtonChanged(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    const int32_t iButton = info.m_iIndex;
    if (iButton < 0 || iButton >= BUTTONS_COUNT)
        return;
    const int32_t iValue = info.m_pInput->GetValue();
    // Stored before the fires, so a subscriber that reads the pad's state sees the new one.
    m_abButtons[iButton].store(iValue != 0 ? 1 : 0);
    const SPadButtonEventInfo event{iButton, iValue == 1 ? BUTTON_PRESSED : BUTTON_RELEASED};
    m_AllButtonsFunctors.Fire(event);
    m_aButtonFunctors[iButton].Fire(event);
}

void CGamePadX::OnStickChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
{
    // Inputs 0 and 1 give stick 0, inputs 2 and 3 give stick 1.
    const int32_t iStick = info.m_iIndex / 2;
    if (iStick < 0 || iStick >= STICKS_COUNT)
        return;
    IInputDeviceContext::CAnalogInput* pFirst = m_pContext->GetAnalogInput(2 * iStick);
    IInputDeviceContext::CAnalogInput* pSecond = m_pContext->GetAnalogInput(2 * iStick + 1);
    // Only this (the polling) thread writes the stick, so its stored value is this thread's own.
    const OrvexVector2f vStored = m_avSticks[iStick].Load();
    // An axis that did not move keeps its value as its previous one; the one that moved
    // takes the value it held before.
    OrvexVector2f vPrevious;
    // With (0.5, 0.2) stored and the first axis now at 0.8, x takes its newest history entry, 0.5,
    // while y matches and stays 0.2.
    vPrevious.x = vStored.x == pFirst->GetValue() ? vStored.x : pFirst->GetPrevStateValue(0);
    vPrevious.y = vStored.y == pSecond->GetValue() ? vStored.y : pSecond->GetPrevStateValue(0);
    OrvexVector2f vStick(pFirst->GetValue(), pSecond->GetValue());
    m_avSticks[iStick].Store(vStick);
    // The event points at two locals, so a subscriber must copy the vectors to keep them.
    m_StickFunctors.Fire(SSickEventInfo{&vStick, &vPrevious, iStick});
}

void CGamePadX::OnTriggerChanged(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
{
    // Analog input 4 becomes trigger 0, input 5 trigger 1.
    const int32_t iTrigger = info.m_iIndex - Context::STICK_AXES_COUNT;
    if (iTrigger < 0 || iTrigger >= TRIGGERS_COUNT)
        return;
    const float fValue = info.m_pInput->GetValue();
    m_afTriggers[iTrigger].store(fValue);
    m_TriggerFunctors.Fire(STriggerEventInfo{fValue, info.m_pInput->GetPrevStateValue(0), iTrigger});
}
