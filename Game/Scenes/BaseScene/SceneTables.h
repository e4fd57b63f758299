// The mission scenes' tables: scene numbers of scene files (the game data's table), the
// theatre of a scene, and weapon kinds by name.
#pragma once

#include "Game/GlobalData/GameDataTables.h"
#include "Game/Objects/Weapons/WeaponTypeResolver.h"

#include <cstdint>

// The scene numbers (0 .. 44, 45 none), as the game data numbers them.
using EScenes = ESceneEnum;

// The scene number of a scene file name (exact, case-sensitive); 45 when unknown.
int32_t GetSceneEnumFromFileName(const char* szFileName);
// The scene file of a scene number; null for 45 and -1, and (reported) for any other number
// outside the table.
const char* GetSceneFileNameForMission(int32_t iScene);
// 0 Britain (0 .. 8, 39 .. 45), 1 Africa (9 .. 14), 2 Russia (15 .. 21), 3 Pacific (22 .. 29),
// -1 for every other value (the quick-play maps, -1).
int32_t GetSceneTheatre(int32_t iScene);
// (WeaponTypeEnumResolver, the weapon kinds by name, is the weapons' own: WeaponTypeResolver.h.)
