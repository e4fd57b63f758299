#include "Game/Scenes/BaseScene/SceneTables.h"

#include "OrvexEngine/Interface/Useful/Report.h"

int32_t GetSceneEnumFromFileName(const char* szFileName)
{
    return GetSceneEnumFromSceneFileName(szFileName);
}

const char* GetSceneFileNameForMission(int32_t iScene)
{
    return GetSceneFileName(iScene);
}

int32_t GetSceneTheatre(int32_t iScene)
{
    if ((iScene >= 0 && iScene <= 8) || (iScene >= 39 && iScene <= 45))
        return 0;
    if (iScene >= 9 && iScene <= 14)
        return 1;
    if (iScene >= 15 && iScene <= 21)
        return 2;
    if (iScene >= 22 && iScene <= 29)
        return 3;
    return -1;
}

EWeaponType WeaponTypeEnumResolver(const char* szWeaponName)
{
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
