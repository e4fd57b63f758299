// The game pad as the game sees it: fourteen buttons, two sticks and two triggers, with an
// event list for every button, one for all buttons, one for the sticks and one for the
// triggers, and timed vibration. States and events follow the device's context; they change
// and fire on the polling thread, and any thread may read the states.
#pragma once

#include "OrvexEngine/Interface/Input/InputDevice.h"
#include "OrvexEngine/Interface/Math/AtomicVector2f.h"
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
        // The stick's position after the change and before it; both valid during the call only
        // (the stored position is read with GetStick).
        OrvexVector2f* m_pValue;
        OrvexVector2f* m_pPrevious;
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
    // The stored position of stick 0 or 1, both axes from one change ((0, 0), reported, for any
    // other). A copy: the polling thread may change the stored position at any time.
    virtual OrvexVector2f GetStick(int32_t iStick);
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
    OrvexAtomicVector2f m_avSticks[STICKS_COUNT];    // first axis, second axis
    std::atomic<float> m_afTriggers[TRIGGERS_COUNT];
};
