/*
 * Passes name lookups to the game data's table and sorts scene numbers into theatres by fixed
 * ranges, which must follow any renumbering.
 */
#include "Game/Scenes/BaseScene/SceneTables.h"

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
    // Scenes 30 to 38 lie in no range.
    return -1;
}
