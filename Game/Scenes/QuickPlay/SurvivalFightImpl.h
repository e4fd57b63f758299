// The rules of survival: the mission script calls up waves of enemy planes from the scene's
// wave list (QP_SpawnSurvivalWave); each plane of a wave comes in at one of the spawn points
// "Survival_1" to "Survival_20", drawn at random. Once 23 wave planes exist, a wave re-uses
// disabled planes of its type instead of making new ones. A destroyed wave plane stays as a
// wreck until two more have been destroyed; then it is recycled: repaired, disabled and kept
// for re-use. A wave is finished once every plane it placed has been destroyed (the run log
// says so); the script watches the wave group to call up the next one. Crashed player planes
// are not brought back; the mission script ends the match.
//
// Owned by its survival scene (CSurvivalFightSingle, CSurvivalFightMulti), which hands it the
// quick-play script functions. The wave planes are the spawner's. Main thread only.
#pragma once

#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Scenes/QuickPlay/QuickPlaySpawner.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CBasePlane;
class CInteractiveObject;
class CInteractiveObjectsGroup;
class CVorennaSceneBasePlayers;

class CSurvivalFightImpl : public IQuickPlayLuaListener
{
public:
    static constexpr int32_t PLAYERS = 2;
    // Spawn points "Survival_1" to "Survival_20".
    static constexpr int32_t SPAWN_POINTS = 20;
    static constexpr const char* SPAWN_POINT_FORMAT = "Survival_%d";
    // Draws for a spawn point not yet used in the wave; the last one drawn is taken after that.
    static constexpr int32_t SPAWN_POINT_DRAWS = 11;
    // Wave planes made before waves re-use disabled ones.
    static constexpr int32_t NEW_PLANES_LIMIT = 23;
    // The AI skill of wave planes until the script sets one.
    static constexpr int32_t FIRST_SKILL_LEVEL = 2;
    // A wave asking for more planes than a mission keeps is bad data.
    static constexpr int32_t MAX_WAVE_PLANES = 503;
    // The waves fight on the enemy side, the players all together on the other.
    static constexpr int32_t WAVE_SIDE = 1;
    static constexpr int32_t PLAYERS_SIDE = 0;
    static constexpr const char* PLAYERS_GROUP = "Survival";
    static constexpr const char* WAVE_GROUP = "SkyduelGroup0";
    // The difficulty the first player's profile plays survival at.
    static constexpr int32_t SURVIVAL_DIFFICULTY = 1;

    CSurvivalFightImpl(CVorennaSceneBasePlayers* pScene, int32_t iPlayers, bool bCrosshair);
    ~CSurvivalFightImpl() override;
    CSurvivalFightImpl(const CSurvivalFightImpl&) = delete;
    CSurvivalFightImpl& operator=(const CSurvivalFightImpl&) = delete;

    // Reported: survival has no AI limit (-1).
    int32_t GetMaximumEnemiesCount() override;
    // The player's score (never raised in this mode); a player other than 0 and 1 is reported
    // and answers -1.
    int32_t GetPlayerScores(int32_t iPlayer) override;
    // Reported: survival spawns planes by waves.
    void SpawnPlaneForPlayer(int32_t iPlayer, const char* szSpawnPoint) override;
    // The wave planes spawned so far.
    int32_t GetMaximumPlayerScores() override { return m_iSpawnedCount; }
    bool IsSecondPlayerActive() override { return m_iPlayers == 2; }
    // The wave of that index of the current scene's list. An index outside the list, a wave of
    // no known aircraft or a scene without the wave group is reported: no plane, the counters
    // kept. A slot whose spawn point is missing places no plane and is not counted.
    void SpawnSurvivalWave(int32_t iWave) override;
    // The AI skill of the wave planes spawned or recycled from now on: a level of the game
    // data's pilot skills (0 very easy to 4 ace); any other is reported and the level kept.
    void SetSpawningPlanesSkillLevel(int32_t iLevel) override;

    // The players' crosshairs, statistics and planes (into the group "Survival"); the first
    // player's difficulty.
    virtual void Start();
    virtual void Stop() {}
    // A new wave plane of the type at the position, in the wave group.
    virtual CBasePlane* SpawnPlane(int32_t iPlaneType, const OrvexVector3f& vPosition, CInteractiveObjectsGroup* pGroup);

    // A wave plane's destroyed event: the plane destroyed before the last one is recycled; the
    // last plane of the current wave destroyed finishes the wave.
    void OnWavePlaneDestroyed(CInteractiveObject* pPlane);

    int32_t GetWaveCounter() const { return m_iWaveCounter; }
    int32_t GetSpawnedCount() const { return m_iSpawnedCount; }
    int32_t GetSkillLevel() const { return m_iSkillLevel; }
    const CVectorSimple<CBasePlane*>& GetWavePlanes() const { return m_vWavePlanes; }
    // The planes of the current wave not yet destroyed.
    int32_t GetWavePlanesLeft() const { return m_vCurrentWave.GetCount(); }
    // The waves whose every plane was destroyed.
    int32_t GetFinishedWaves() const { return m_iFinishedWaves; }
    const CInteractiveCrosshair& GetCrosshair(int32_t iPlayer) const { return m_aCrosshairs[iPlayer != 0 ? 1 : 0]; }
    CQuickPlaySpawner& GetSpawner() { return m_Spawner; }

private:
    // A spawn point not yet used in this wave, drawn at random (marks it used).
    int32_t DrawSpawnPoint(bool (&abUsed)[SPAWN_POINTS + 1]);

    int32_t m_iPlayers;
    bool m_bCrosshair;
    int32_t m_iSkillLevel = FIRST_SKILL_LEVEL;
    int32_t m_aiScores[PLAYERS] = {0, 0};
    int32_t m_iSpawnedCount = 0;
    int32_t m_iWaveCounter = -1;
    CVectorSimple<CBasePlane*> m_vWavePlanes{5, 1.5f}; // not owned: the spawner's
    CVectorSimple<CInteractiveObject*> m_vCurrentWave{5, 1.5f}; // the current wave's planes still flying
    int32_t m_iCurrentWavePlaced = 0;
    int32_t m_iFinishedWaves = 0;
    CInteractiveObject* m_pLastDestroyed = nullptr;
    CInteractiveObject* m_pPreviousDestroyed = nullptr;
    CVorennaSceneBasePlayers* m_pScene; // not owned
    CQuickPlaySpawner m_Spawner;
    CInteractiveCrosshair m_aCrosshairs[PLAYERS];
};
