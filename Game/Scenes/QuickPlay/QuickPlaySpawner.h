// The planes a quick-play match brings in: each made from its aircraft record, placed at a
// spawn point of the scene, put into a group of the scene and handed to the scene (its planes
// and its extra planes, which it deletes as it ends), then enabled.
//
// A spawn point, group or plane type the scene or the data does not have is bad input: it is
// reported, once per kind and name in the run log, and the caller places no plane and keeps its
// counters. Planes are the planes' shells for now: a respawn brings the wreck back to full
// health at the new place; flight and the AI pilot's flying come with the planes' own work.
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CBasePlane;
class CInteractiveObjectsGroup;
class CStatistics;
class CSpawnPoint;
class CVorennaSceneBasePlayers;

// What a spawned plane is given.
struct SQuickPlayPlane
{
    int32_t m_iPlaneType = -1;     // EPlanes
    std::string m_sName;           // "AI<n>"
    int32_t m_iConflictSide = 0;   // EConflictSide
    int32_t m_iSkill = 0;          // the AI pilot's skill level
};

class CQuickPlaySpawner
{
public:
    // The description's value that a spawned plane carries after its kind and type.
    static constexpr int32_t SPAWNED_SCENE_VALUE = 1;
    // Bad-input lines said in the run log at most.
    static constexpr size_t MAX_REPORTED = 64;

    explicit CQuickPlaySpawner(CVorennaSceneBasePlayers* pScene);
    ~CQuickPlaySpawner();
    CQuickPlaySpawner(const CQuickPlaySpawner&) = delete;
    CQuickPlaySpawner& operator=(const CQuickPlaySpawner&) = delete;

    // The scene's spawn point or group of that name; null, reported, when it has none.
    CSpawnPoint* FindSpawnPoint(const char* szName, const char* szMethod);
    CInteractiveObjectsGroup* FindGroup(const char* szName, const char* szMethod);
    // Whether the game data has a record for the plane type; reported when not.
    bool HasPlaneRecord(int32_t iPlaneType, const char* szMethod);

    // A new plane from the type's record (full health, its name, its side), given the machine
    // gun and rockets its mounts take, placed at the position heading along x, its AI pilot
    // flying with the skill, put into the group, registered and enabled. The group and the
    // type must have been checked.
    CBasePlane* SpawnPlane(const SQuickPlayPlane& plane, const OrvexVector3f& vPosition,
                           CInteractiveObjectsGroup* pGroup);
    // The plane's AI pilot flies with the game data's pilot skill of the level (0 very easy to
    // 4 ace; another level is reported and flies level 0), and the plane keeps the level.
    static void SetPilotSkill(CBasePlane* pPlane, int32_t iLevel);
    // A destroyed plane respawned at the position, heading along x, whole and flying; the
    // respawn protection ends at once.
    static void Respawn(CBasePlane* pPlane, const OrvexVector3f& vPosition);

    CVorennaSceneBasePlayers* GetScene() const { return m_pScene; }

    // One bad-input line for the kind and name (once each), and the report.
    void ReportBadInput(const char* szMethod, const char* szKind, const std::string& sName, const char* szWhat);

private:
    CVorennaSceneBasePlayers* m_pScene; // not owned
    std::set<std::pair<std::string, std::string>> m_Reported;
};

// The player's statistics (player 0 or 1), null without the profile manager.
CStatistics* GetQuickPlayStatistics(int32_t iPlayer);
// A match's start: the player's quick-play kills and losses (the other side's and its own
// side's planes destroyed) and the two counts of those destroyed by scripts back to 0.
void ClearQuickPlayStatistics(int32_t iPlayer);
