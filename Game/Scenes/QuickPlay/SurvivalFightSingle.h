// The survival scenes: CSurvivalFightSingle for one player, CSurvivalFightMulti for two on a
// split screen. Each is a mission scene that hands the quick-play script functions to its rules
// object (CSurvivalFightImpl), which it makes at construction and deletes in DeInit; it answers
// the two functions survival has no use for itself (no AI limit: -1; QP_SpawnPlane: nothing).
// A crash does not end the match; the mission script does. Survival has no checkpoints; a
// restart starts a new match with the same crosshair switch. Main thread only.
#pragma once

#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"

#include <cstdint>

class CSurvivalFightImpl;

class CSurvivalFightSingle : public CVorennaScene, public IQuickPlayLuaListener
{
public:
    // One player (1) and survival (8).
    static constexpr int32_t GAME_TYPE_FLAGS = 9;
    static constexpr int32_t GAME_TYPE = 7;

    CSurvivalFightSingle(const char* szSceneFileName, bool bCrosshair);
    ~CSurvivalFightSingle() override;

    void Init() override;
    void DeInit() override;
    // The base frame, then the common HUD's wave counter shows the wave counter.
    void OnNextFrame(float fDt) override;
    void RestartMission() override;
    void RestartFromCheckpoint() override;
    int32_t GetGameType() const override { return GAME_TYPE; }
    void UpdatePresence() override;

    int32_t GetMaximumEnemiesCount() override { return -1; }
    int32_t GetPlayerScores(int32_t iPlayer) override;
    void SpawnPlaneForPlayer(int32_t /*iPlayer*/, const char* /*szSpawnPoint*/) override {}
    int32_t GetMaximumPlayerScores() override;
    bool IsSecondPlayerActive() override;
    void SpawnSurvivalWave(int32_t iWave) override;
    void SetSpawningPlanesSkillLevel(int32_t iLevel) override;

    CSurvivalFightImpl* GetRules() const { return m_pRules; }

private:
    bool m_bCrosshair;
    CSurvivalFightImpl* m_pRules; // owned until DeInit
};

class CSurvivalFightMulti : public CVorennaSplitMission, public IQuickPlayLuaListener
{
public:
    // Split screen (2) and survival (8).
    static constexpr int32_t GAME_TYPE_FLAGS = 10;

    CSurvivalFightMulti(const char* szSceneFileName, bool bCrosshair);
    ~CSurvivalFightMulti() override;

    void Init() override;
    void DeInit() override;
    // The base frame, then the common HUD's wave counter shows the wave counter.
    void OnNextFrame(float fDt) override;
    void RestartMission() override;
    void RestartFromCheckpoint() override;
    int32_t GetGameType() const override { return CSurvivalFightSingle::GAME_TYPE; }
    void UpdatePresence() override;
    // The players layer's crash rule, then, the first time in the match, the crashed player's
    // respawn-reached label.
    void OnPlayerPlaneCrashed(int iPlayer) override;

    int32_t GetMaximumEnemiesCount() override { return -1; }
    int32_t GetPlayerScores(int32_t iPlayer) override;
    void SpawnPlaneForPlayer(int32_t /*iPlayer*/, const char* /*szSpawnPoint*/) override {}
    int32_t GetMaximumPlayerScores() override;
    bool IsSecondPlayerActive() override;
    void SpawnSurvivalWave(int32_t iWave) override;
    void SetSpawningPlanesSkillLevel(int32_t iLevel) override;

    CSurvivalFightImpl* GetRules() const { return m_pRules; }
    // Whether the respawn-reached label was shown in this match (one flag for the process,
    // cleared by each new CSurvivalFightMulti).
    static bool IsRespawnLabelShown();

private:
    bool m_bCrosshair;
    CSurvivalFightImpl* m_pRules;
};
