// How a turret is driven: the control interface that a turret controller (the AI's, or whoever
// drives a turret directly) works through. Plane turrets take turning-rate inputs added up
// over time; vehicle turrets take absolute target angles and turn toward them themselves.
#pragma once

class ITurretCockpit
{
public:
    virtual ~ITurretCockpit() = default;
    virtual void SetPitchInput(float fInput) = 0;
    virtual void SetYawInput(float fInput) = 0;
    virtual void SetYaw(float fRadians) = 0;
    virtual void SetPitch(float fRadians) = 0;
    virtual void SetYawSpeed(float fRadiansPerSecond) = 0;
    virtual void SetPitchSpeed(float fRadiansPerSecond) = 0;
    // The turret's type (ETurrets).
    virtual int GetTurretType() const = 0;
    // Button 0 fires.
    virtual void SetButton(int iButton, bool bDown) = 0;
    // A pause between bursts has begun and has not yet run down to the plain burst pause.
    virtual bool IsReloading() const = 0;
    virtual bool CanFire() const = 0;
};
