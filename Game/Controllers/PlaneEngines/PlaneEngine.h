// A plane's engine: it turns the cockpit's throttle (-1 minimum power, 0 cruise, +1 full) into
// the speed the flight model follows. AI planes have CBasePlaneEngine, players' planes
// CPlayerPlaneEngine (boost, breakdowns, altitude influence, chokes). Main thread only.
#pragma once

class IPlaneEngine
{
public:
    virtual ~IPlaneEngine() = default;
    virtual float GetMinSpeed() const = 0;
    // The highest speed allowed at the plane's present speed.
    virtual float GetTopSpeed(float fCurrentSpeed) const = 0;
    virtual float GetMaxSpeed() const = 0;
    virtual float GetBoostSpeed() const = 0;
    virtual float GetSpeed() const = 0;
    virtual float GetCruiseSpeed() const = 0;
    virtual void Update(float fDeltaTime) = 0;
    // t from the cockpit, -1 .. 1.
    virtual void SetThrottle(float fThrottle) = 0;
    // The speed the throttle asks for.
    virtual float GetCurrentSpeed() const = 0;
    virtual float GetMidSpeed() const = 0;
    // 0 .. 1 (more while boosting).
    virtual float GetThrottle() const = 0;
    virtual bool IsBroken() const = 0;
    virtual void SetBoost(bool bOn) = 0;
    virtual bool IsBoosting() const = 0;
    virtual bool IsSputtering() const = 0;
    // The boost's charge, 0 .. 1.
    virtual float GetBoostRatio() const = 0;
};
