// The free-for-all battle scenes: CSkyduelSingle for one player, CSkyduelMulti for two on a
// split screen. Each is a mission scene that also answers the quick-play script functions
// through its rules object (CSkyduelImpl), which it makes at construction and deletes in
// DeInit. Each frame after the mission's own step it tests the end: the first frame a team's
// score reaches the maximum, the mission is accomplished, once. A battle has no checkpoints; a
// restart starts a new battle with the same settings. Main thread only.
#pragma once

#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Scenes/QuickPlay/SkyduelSettings.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"

#include <cstdint>

class CSkyduelImpl;

class CSkyduelSingle : public CVorennaScene, public IQuickPlayLuaListener
{
public:
    // The session's game type of a one-player battle: one player (1) and the battle (4).
    static constexpr int32_t GAME_TYPE_FLAGS = 5;
    static constexpr int32_t GAME_TYPE = 6;
    // The presence state of a player in a quick-play match.
    static constexpr int32_t QUICK_PLAY_PRESENCE = 4;

    // Null settings start from the defaults (reported).
    CSkyduelSingle(const char* szSceneFileName, const SSkyduelSettings* pSettings);
    ~CSkyduelSingle() override;

    // Joins the quick-play listeners, runs the mission's Init, then starts the rules.
    void Init() override;
    // Leaves the quick-play listeners, runs the mission's DeInit, releases the teams and the
    // rules object.
    void DeInit() override;
    // The mission's step, then the end test.
    void OnNextFrame(float fDt) override;
    void RestartMission() override;
    // Reported: quick play has no checkpoints.
    void RestartFromCheckpoint() override;
    int32_t GetGameType() const override { return GAME_TYPE; }
    void UpdatePresence() override;

    // IQuickPlayLuaListener: answered by the rules.
    int32_t GetMaximumEnemiesCount() override;
    int32_t GetPlayerScores(int32_t iTeam) override;
    void SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint) override;
    int32_t GetMaximumPlayerScores() override;
    bool IsSecondPlayerActive() override;

    CSkyduelImpl* GetRules() const { return m_pRules; }
    bool IsMatchEnded() const { return m_bMatchEnded; }
    const SSkyduelSettings& GetSettings() const { return m_Settings; }

private:
    SSkyduelSettings m_Settings;
    CSkyduelImpl* m_pRules; // owned until DeInit
    bool m_bMatchEnded = false;
};

class CSkyduelMulti : public CVorennaSplitMission, public IQuickPlayLuaListener
{
public:
    // Split screen (2) and the battle (4).
    static constexpr int32_t GAME_TYPE_FLAGS = 6;

    CSkyduelMulti(const char* szSceneFileName, const SSkyduelSettings* pSettings);
    ~CSkyduelMulti() override;

    void Init() override;
    void DeInit() override;
    void OnNextFrame(float fDt) override;
    void RestartMission() override;
    void RestartFromCheckpoint() override;
    int32_t GetGameType() const override { return CSkyduelSingle::GAME_TYPE; }
    void UpdatePresence() override;

    int32_t GetMaximumEnemiesCount() override;
    int32_t GetPlayerScores(int32_t iTeam) override;
    void SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint) override;
    int32_t GetMaximumPlayerScores() override;
    bool IsSecondPlayerActive() override;

    CSkyduelImpl* GetRules() const { return m_pRules; }
    bool IsMatchEnded() const { return m_bMatchEnded; }

private:
    SSkyduelSettings m_Settings;
    CSkyduelImpl* m_pRules;
    bool m_bMatchEnded = false;
};
