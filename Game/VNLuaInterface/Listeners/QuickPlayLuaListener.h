// What the QP_ script functions reach: every listener in the script interface's quick-play
// list (the running quick-play scene, which joins it in its Init and leaves it in its DeInit).
// Queries take the largest answer of all listeners, -1 with none. The two survival operations
// only report here: a free-for-all scene keeps these bodies.
#pragma once

#include <cstdint>

class IQuickPlayLuaListener
{
public:
    virtual ~IQuickPlayLuaListener() = default;
    // The most AI planes a team flies at once; -1 for a mode without the limit.
    virtual int32_t GetMaximumEnemiesCount() = 0;
    // The score of a team (free-for-all) or of a player (survival).
    virtual int32_t GetPlayerScores(int32_t iPlayer) = 0;
    // Brings a plane of the team in at the named spawn point.
    virtual void SpawnPlaneForPlayer(int32_t iPlayer, const char* szSpawnPoint) = 0;
    // The score that ends a battle; in survival the wave planes spawned so far.
    virtual int32_t GetMaximumPlayerScores() = 0;
    virtual bool IsSecondPlayerActive() = 0;
    // Survival only: calls up the wave of that index of the scene's wave list.
    virtual void SpawnSurvivalWave(int32_t iWave);
    // Survival only: the AI skill of the wave planes spawned or recycled from now on.
    virtual void SetSpawningPlanesSkillLevel(int32_t iLevel);
};
