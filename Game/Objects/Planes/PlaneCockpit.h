// The cockpit of a plane: the steering inputs its controllers write (rudder, height steer,
// flaps, each -1 .. 1; throttle) and the landing-gear block switch. Resetting the controls
// clears the steering inputs and releases the held buttons. Main thread only.
#pragma once

#include <cstdint>

class CPlaneCockpit
{
public:
    void SetRudder(float f) { m_fRudder = f; }
    float GetRudder() const { return m_fRudder; }
    void SetHeightSteer(float f) { m_fHeightSteer = f; }
    float GetHeightSteer() const { return m_fHeightSteer; }
    void SetFlaps(float f) { m_fFlaps = f; }
    float GetFlaps() const { return m_fFlaps; }
    void SetThrottle(float f) { m_fThrottle = f; }
    float GetThrottle() const { return m_fThrottle; }
    // Bit i: button i held.
    void SetButtons(uint32_t uButtons) { m_uButtons = uButtons; }
    uint32_t GetButtons() const { return m_uButtons; }

    // Steering inputs to 0, every button released.
    void ResetControls()
    {
        m_fRudder = m_fHeightSteer = m_fFlaps = 0.0f;
        m_uButtons = 0;
    }

    // While blocked the landing-gear control does nothing.
    void SetLandingGearBlocked(bool bBlocked) { m_bLandingGearBlocked = bBlocked; }
    bool IsLandingGearBlocked() const { return m_bLandingGearBlocked; }

private:
    float m_fRudder = 0.0f;
    float m_fHeightSteer = 0.0f;
    float m_fFlaps = 0.0f;
    float m_fThrottle = 0.0f;
    uint32_t m_uButtons = 0;
    bool m_bLandingGearBlocked = false;
};
