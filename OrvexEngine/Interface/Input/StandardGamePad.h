// The game pad as the game sees it: fourteen buttons, two sticks and two triggers, with an
// event list for every button, one for all buttons, one for the sticks and one for the
// triggers, and timed vibration. States and events follow the device's context; they change
// and fire on the polling thread.
#pragma once

#include "OrvexEngine/Interface/Input/InputDevice.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <atomic>
#include <cstdint>

class CStandardGamePad : public CInputDevice
{
public:
    static constexpr int BUTTONS_COUNT = 14;
    static constexpr int STICKS_COUNT = 2;
    static constexpr int TRIGGERS_COUNT = 2;

    // Button states in SPadButtonEventInfo.
    enum EButtonState : int32_t
    {
        BUTTON_PRESSED = 0,
        BUTTON_RELEASED = 1
    };

    struct SPadButtonEventInfo
    {
        int32_t m_iButton;  // 0 to 13
        int32_t m_iState;   // 0 pressed, 1 released
    };

    struct SSickEventInfo
    {
        OrvexVector2f* m_pValue;     // the stick's stored position
        OrvexVector2f* m_pPrevious;  // the position before the change; valid during the call only
        int32_t m_iStick;            // 0 or 1
    };

    struct STriggerEventInfo
    {
        float m_fValue;
        float m_fPrevious;
        int32_t m_iTrigger;  // 0 or 1
    };

    typedef TFunctorArrayOneArg<const SPadButtonEventInfo&> TPadButtonFunctors;
    typedef TFunctorArrayOneArg<const SSickEventInfo&> TStickFunctors;
    typedef TFunctorArrayOneArg<const STriggerEventInfo&> TTriggerFunctors;

    CStandardGamePad(const char* szName, IInputDeviceContext* pContext);

    // Reads the context.
    void Update(float fDt) override { CInputDevice::Update(fDt); }
    // The stored state of a button (false, reported, for a button that does not exist).
    virtual bool IsButtonPressed(int32_t iButton);
    // The stored position of stick 0 or 1 (null, reported, for any other).
    virtual OrvexVector2f* GetStick(int32_t iStick);
    // The stored value of trigger 0 or 1 (0, reported, for any other).
    virtual float GetTrigger(int32_t iTrigger);
    // Fired for every button.
    virtual TPadButtonFunctors* GetPadButtonFunctors() { return &m_AllButtonsFunctors; }
    // Fired for one button (null, reported, for a button that does not exist).
    virtual TPadButtonFunctors* GetButtonFunctors(int32_t iButton);
    // 7, 8
    virtual TStickFunctors* GetStickFunctors() { return &m_StickFunctors; }
    virtual TTriggerFunctors* GetTriggerFunctors() { return &m_TriggerFunctors; }
    // Strength 0..1, duration in s: the context's vibration.
    virtual void SetVibration(float fStrength, float fDuration);

protected:
    bool CheckIndex(int32_t iIndex, int32_t iCount, const char* szMethod) const;

    TPadButtonFunctors m_aButtonFunctors[BUTTONS_COUNT];
    TPadButtonFunctors m_AllButtonsFunctors;
    TStickFunctors m_StickFunctors;
    TTriggerFunctors m_TriggerFunctors;
    // Read by game code while the secondary thread may be polling.
    std::atomic<uint8_t> m_abButtons[BUTTONS_COUNT];  // 0 or 1
    OrvexVector2f m_avSticks[STICKS_COUNT];          // first axis, second axis
    std::atomic<float> m_afTriggers[TRIGGERS_COUNT];
};
