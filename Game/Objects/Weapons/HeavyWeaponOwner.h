// What bomb racks, torpedo racks and rocket rails read of the object that carries them, beyond
// what every interactive object offers. A plane answers it; an owner that does not (a ground
// vehicle) releases from its own place and frame, at no speed, and never aims by hand.
#pragma once

class CEntity3D;
class OrvexVector3f;

class IHeavyWeaponOwner
{
public:
    virtual ~IHeavyWeaponOwner() = default;
    // The entity whose frame the mounts are given in (the plane's visual model).
    virtual CEntity3D* GetReleaseEntity() = 0;
    // units/s: the present speed and the limit of the owner's flight parameters.
    virtual float GetPresentSpeed() const = 0;
    virtual float GetSpeedLimit() const = 0;
    // Every control of the owner is flown by hand.
    virtual bool IsFullyManual() const { return false; }
    // Where the owner's crosshair aims (its machine gun's aim direction); false without one.
    virtual bool GetAimDirection(OrvexVector3f& /*vDirection*/) const { return false; }
};
