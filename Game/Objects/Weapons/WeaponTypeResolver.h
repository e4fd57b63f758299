// The kind of weapon a type name stands for, by its first letter.
#pragma once

#include "Game/Objects/Weapons/Weapon.h"

// The kind a weapon's name starts with, either case: M machine gun, B bomb, T torpedo,
// R rocket, G gun; any other (or an empty name) is reported and gives the machine gun.
EWeaponType WeaponTypeEnumResolver(const char* szWeaponName);
