// The engine of an AI plane: three speeds (minimum, cruise, maximum, units per second) and a
// throttle. Throttle 0 gives the minimum speed, 0.5 cruise and 1 the maximum, linearly in
// between; a cockpit throttle t becomes (t + 1) / 2, never below 0 and not limited above.
// It keeps the choke event that the player's engine fires. Main thread only.
#pragma once

#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CBasePlaneEngine : public IPlaneEngine
{
public:
    // The speed starts at the minimum, the throttle at 0.
    CBasePlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed);

    float GetMinSpeed() const override { return m_fMinSpeed; }
    float GetTopSpeed(float /*fCurrentSpeed*/) const override { return m_fMaxSpeed; }
    float GetMaxSpeed() const override { return m_fMaxSpeed; }
    float GetBoostSpeed() const override { return 0.0f; }
    float GetSpeed() const override { return m_fSpeed; }
    float GetCruiseSpeed() const override { return m_fCruiseSpeed; }
    // The speed of the throttle (a negative result is 0).
    void Update(float fDeltaTime) override;
    void SetThrottle(float fThrottle) override;
    float GetCurrentSpeed() const override { return GetSpeed(); }
    float GetMidSpeed() const override { return (m_fMinSpeed + m_fMaxSpeed) * 0.5f; }
    float GetThrottle() const override { return m_fThrottle; }
    bool IsBroken() const override { return false; }
    void SetBoost(bool /*bOn*/) override {}
    bool IsBoosting() const override { return false; }
    bool IsSputtering() const override { return false; }
    float GetBoostRatio() const override { return 1.0f; }

    // Fired with the length of a choke pulse (s) by the player's engine.
    TFunctorArrayOneArg<float>& GetChokeEvent() { return m_ChokeEvent; }

protected:
    float m_fMinSpeed;
    float m_fMaxSpeed;
    float m_fCruiseSpeed;
    float m_fSpeed;
    float m_fThrottle = 0.0f; // 0 .. 1
    TFunctorArrayOneArg<float> m_ChokeEvent{5};
};
