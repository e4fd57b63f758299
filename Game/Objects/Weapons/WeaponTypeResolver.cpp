/*
 * Picks the weapon kind from the first character of the name alone, so "Torpedo" and "tail" both
 * give EWT_TORPEDO.
 */
#include "Game/Objects/Weapons/WeaponTypeResolver.h"

#include "OrvexEngine/Interface/Useful/Report.h"

EWeaponType WeaponTypeEnumResolver(const char* szWeaponName)
{
    // A null name becomes character 0, just as an empty one does, and so reaches the default case.
    const char c = szWeaponName ? szWeaponName[0] : 0;
    switch (c)
    {
    case 'M':
    case 'm':
        return EWT_MACHINEGUN;
    case 'B':
    case 'b':
        return EWT_BOMB;
    case 'T':
    case 't':
        return EWT_TORPEDO;
    case 'R':
    case 'r':
        return EWT_ROCKET;
    case 'G':
    case 'g':
        return EWT_GUN;
    default:
        ORVEX_REPORT("WeaponTypeEnumResolver", "%s - Unknown weapon name: %s.", "WeaponTypeEnumResolver",
                     szWeaponName ? szWeaponName : "(none)");
        return EWT_MACHINEGUN;
    }
}
