/*
 * Picks the weapon class for a kind, constructs it on the vehicle and binds its fired event before
 * returning it, so the caller does not have to connect the shots.
 */
#include "Game/Objects/Vehicles/VehicleWeaponFactory.h"

#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"

IWeapon* CreateVehicleWeapon(CBaseVehicle* pVehicle, EWeaponType eKind)
{
    if (!pVehicle)
        return nullptr;
    IWeapon* pWeapon = nullptr;
    switch (eKind)
    {
    case EWT_MACHINEGUN:
    case EWT_GUN:
        pWeapon = new CMachinegunWeapon(pVehicle, SVehicleMachinegunSetup::BARRELS, SVehicleMachinegunSetup::FIRE_INTERVAL,
                                        SVehicleMachinegunSetup::SPREAD);
        break;
    case EWT_BOMB: pWeapon = new CBombWeapon(pVehicle); break;
    case EWT_TORPEDO: pWeapon = new CTorpedoWeapon(pVehicle); break;
    case EWT_ROCKET: pWeapon = new CRocketWeapon(pVehicle); break;
    // Returns directly, so the binding below runs only with a weapon that was made.
    default: return nullptr;
    }
    pWeapon->GetFiredEvent().Bind(pVehicle, &CBaseVehicle::OnWeaponFired);
    return pWeapon;
}
