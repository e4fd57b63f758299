// The root of every controller (plane pilots, manual controllers, steering modes, controller
// managers, turret and paratrooper controllers) and the base of the plane controllers.
//
// A plane's controls are split into three channels, addressed by control bits: 1 steering (stick
// and rudder), 2 throttle, 4 buttons and orders. A plane controller writes to its cockpit only on
// the channels whose bits it holds; a new one holds all three.
#pragma once

#include <cstdint>

class ICockpit;

class IController
{
public:
    virtual ~IController() = default;
    virtual void Update(float fDeltaTime) = 0;
};

class CPlaneController
{
public:
    static constexpr int32_t CONTROL_STEERING = 1;
    static constexpr int32_t CONTROL_THROTTLE = 2;
    static constexpr int32_t CONTROL_BUTTONS = 4;
    static constexpr int32_t CONTROL_ALL = CONTROL_STEERING | CONTROL_THROTTLE | CONTROL_BUTTONS;

    virtual ~CPlaneController() = default;

    virtual void SetCockpit(ICockpit* pCockpit) { m_pCockpit = pCockpit; }
    virtual ICockpit* GetCockpit() const { return m_pCockpit; }
    // Replaces, narrows and widens the channels the controller may drive. Derived controllers
    // override SetControlBits to react to a change.
    virtual void SetControlBits(int32_t iBits) { m_iControlBits = iBits; }
    virtual void AndControlBits(int32_t iMask) { m_iControlBits &= iMask; }
    virtual void OrControlBits(int32_t iMask) { m_iControlBits |= iMask; }
    virtual int32_t GetControlBits() const { return m_iControlBits; }
    // Whether the controller holds every channel of the mask.
    bool HoldsControl(int32_t iMask) const { return (m_iControlBits & iMask) == iMask; }
    // Forgets held input (manual controllers and steering modes); nothing here.
    virtual void Reset() {}

protected:
    CPlaneController() = default;

private:
    ICockpit* m_pCockpit = nullptr; // not owned
    int32_t m_iControlBits = CONTROL_ALL;
};
