#include "Game/Objects/Vehicles/VehicleWeaponFactory.h"

IWeapon* CreateVehicleWeapon(CBaseVehicle* /*pVehicle*/, EWeaponType /*eKind*/) { return nullptr; }
