// The game's vocabulary of configuration records: the scenes, terrains, aircraft, turrets and
// AI skill levels by number, their file names, and the terrain each scene plays on. Every
// number here indexes a table of the game data somewhere; the lookups report a number outside
// their table and give their "none" value.
#pragma once

#include <cstdint>

// Scenes: 0..29 campaign missions, 30..38 quick play, 39..44 test scenes; 45 is none.
enum ESceneEnum : int32_t
{
    SCENE_FIRST_QUICK_PLAY = 30,
    SCENE_LAST_QUICK_PLAY = 38,
    SCENE_CONFIG_COUNT = 39, // scenes with a configuration record (0..38)
    SCENE_COUNT = 45,
    SCENE_NONE = 45,
};

enum ETerrainEnum : int32_t
{
    TERRAIN_COUNT = 62,
    TERRAIN_NONE = 62,
};

enum EPlanes : int32_t
{
    PLANE_COUNT = 130,
    PLANE_NONE = 130,
};

enum ETurretEnum : int32_t
{
    TURRET_COUNT = 81,
};

enum EAISkillLevel : int32_t
{
    AI_SKILL_VERY_EASY = 0,
    AI_SKILL_EASY = 1,
    AI_SKILL_NORMAL = 2,
    AI_SKILL_HARD = 3,
    AI_SKILL_ACE = 4,
    AI_SKILL_COUNT = 5,
};

// The scene's file name ("Britain_MS_00.vscene"); null for 45 and -1, and, reported, for any
// other number outside the table.
const char* GetSceneFileName(int32_t iScene);
// The scene number of a scene file name, compared exactly (case counts); 45 when unknown.
int32_t GetSceneEnumFromSceneFileName(const char* szFileName);
// "XML\\PlaneConfig\\<name>.xml"; null (reported) outside 0..129.
const char* GetPlaneXMLConfigFileName(int32_t iPlane);
// The plane's bare name ("ENG_Hurricane"); null outside 0..129.
const char* GetPlaneName(int32_t iPlane);
// "XML\\TerrainConfig\\<name>.xml"; null (reported) outside 0..61.
const char* GetTerrainXMLConfigFileName(int32_t iTerrain);
// The terrain of a terrain file name without its folder ("Britain_MS_01.xml"), compared
// exactly over terrains 0..38 and 57..61; "QP_London.xml" and unknown names give 62.
int32_t GetTerrainEnumFromXMLName(const char* szXmlName);
// The terrain a scene plays on when the scene's own terrain is the one of that file name (the
// quick-play scenes each have their own of the terrains that share "QP_London.xml"); otherwise
// the terrain of the file name (GetTerrainEnumFromXMLName).
int32_t GetSceneTerrainEnum(int32_t iScene, const char* szXmlName);
// "XML\\TurretConfig\\<name>.xml"; null (reported) outside 0..80.
const char* GetTurretXMLConfigFileName(int32_t iTurret);
// "XML\\AISkillConfig\\<name>.xml"; null (reported) outside 0..4.
const char* GetAISkillXMLConfigFileName(int32_t iLevel);

class CSceneDataHelpers
{
public:
    // The terrain a scene plays on; 62 (reported for numbers outside the scenes) when none.
    static int32_t GetTerrainEnumFromSceneEnum(int32_t iScene);
};
