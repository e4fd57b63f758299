// The keyboard-and-mouse plane controller: it polls the player's 21 Config.xml key bindings
// (copied when it is made) and the mouse every frame. Keys move the roll, pitch, rudder and
// throttle axes at 2.5 per second and let them spring back at 2 per second when neither key
// of an axis is down. With the mouse steering (controller type keyboard and mouse), the
// mouse's movement sets roll and pitch and the mouse buttons fire; in the pointer scheme the
// look pair follows the mouse too.
#pragma once

#include "Game/Controllers/ManualControllers/PlaneManualController.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

class CControllerManager;

class CPCPlaneController : public CPlaneManualController
{
public:
    // A key's state in a frame.
    enum EKeyState : int32_t
    {
        KEY_UP = 0,
        KEY_PRESSED = 1,  // went down this frame
        KEY_RELEASED = 2, // went up this frame
        KEY_HELD = 3,
    };
    static constexpr float AXIS_RATE = 2.5f;   // 1/s while a key is down
    static constexpr float CENTRE_RATE = 2.0f; // 1/s back to 0
    static constexpr float CENTRE_BAND = 0.05f;
    static constexpr float MOUSE_SCALE = 0.001f;   // axis per pixel at sensitivity 1
    static constexpr float POINTER_ROLL = 2.0f;
    static constexpr float POINTER_PITCH = 1.2f;
    // The key states of the two mouse buttons (their bindings' places, used in their stead
    // when the mouse steers).
    static constexpr int32_t MOUSE_LEFT_STATE = CConfigData::KEY_PRIMARY_FIRE;
    static constexpr int32_t MOUSE_RIGHT_STATE = CConfigData::KEY_SECONDARY_FIRE;

    // pManager: whose controller type and steering scheme decide mouse steering and the
    // pointer scheme (null: keys steer). Copies the player's Config.xml bindings when the input
    // adapter exists.
    CPCPlaneController(ICockpit* pMode, int32_t iPlayerIndex, const CControllerManager* pManager);

    // Key states and axes back to 0.
    void Reset() override;
    void Update(float fDeltaTime) override;

    // The next state of a key from its state and whether it is down now.
    static int32_t NextKeyState(int32_t iState, bool bDown);
    // One axis springing back for a frame: beyond the band it falls to 0 at the rate, inside
    // it shrinks by the factor (1 - rate); exactly on the band's edge it stays.
    static float Centre(float fValue, float fRate);

    int32_t GetKeyState(int32_t iBinding) const { return m_aiKeys[iBinding]; }
    float GetRoll() const { return m_fRoll; }
    float GetPitch() const { return m_fPitch; }
    float GetRudder() const { return m_fRudder; }
    float GetThrottle() const { return m_fThrottle; }
    float GetMouseX() const { return m_fMouseX; }
    float GetMouseY() const { return m_fMouseY; }

private:
    void StepKey(int32_t iState, uint8_t uKeyCode);
    void StepKey(int32_t iBinding) { StepKey(iBinding, m_Controls.m_aKeyBindings[iBinding]); }
    bool IsDown(int32_t iBinding) const { return m_aiKeys[iBinding] == KEY_PRESSED || m_aiKeys[iBinding] == KEY_HELD; }
    bool IsUp(int32_t iBinding) const { return m_aiKeys[iBinding] == KEY_UP; }
    // The axis moved by its two keys (down, up).
    void StepAxis(float& fAxis, int32_t iDownKey, int32_t iUpKey, float fStep) const;
    void CentreAxis(float& fAxis, int32_t iDownKey, int32_t iUpKey, float fRate) const;
    void ReadMouse(bool bPointer);

    const CControllerManager* m_pManager; // not owned
    int32_t m_aiKeys[CConfigData::KEY_BINDINGS_COUNT] = {};
    bool m_abButtons[CB_COUNT] = {};
    CConfigData::SPlayerControls m_Controls;
    float m_fRudder = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRoll = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fMouseX = 0.0f;
    float m_fMouseY = 0.0f;
};
