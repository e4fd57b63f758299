// The one place a vehicle's weapons are made from their kind: the weapon, owned by the
// caller, carried by the vehicle, with its fired event bound to the vehicle's OnWeaponFired.
// Machine guns and guns make a machine gun; bombs, torpedoes and rockets their rack (reload
// time 0: an item is ready again at the next update after its release).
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

// The weapon of the kind (bomb, torpedo, rocket, machine gun or gun) for the vehicle; null
// without a vehicle or for a kind that is none of these.
IWeapon* CreateVehicleWeapon(CBaseVehicle* pVehicle, EWeaponType eKind);
