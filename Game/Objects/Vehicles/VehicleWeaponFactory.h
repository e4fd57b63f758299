// The one place a vehicle's weapons are made from their kind: the weapon, owned by the
// caller, carried by the vehicle, with its fired event bound to the vehicle's OnWeaponFired.
// Machine guns and guns are made; bombs, torpedoes and rockets answer null until the heavy
// weapons exist, and the vehicle then carries none of them.
#pragma once

#include "Game/Objects/Weapons/Weapon.h"

class CBaseVehicle;

// A ground vehicle's gun: 5 barrels, one shot every 0.1 s, spread -1.
struct SVehicleMachinegunSetup
{
    static constexpr int BARRELS = 5;
    static constexpr float FIRE_INTERVAL = 0.1f; // s
    static constexpr float SPREAD = -1.0f;
};

// The weapon of the kind (bomb, torpedo, rocket or machine gun; a gun is made as a machine gun
// by the caller) for the vehicle, or null.
IWeapon* CreateVehicleWeapon(CBaseVehicle* pVehicle, EWeaponType eKind);
