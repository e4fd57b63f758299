// The rules of the free-for-all battle: two teams, each led by a player or by nobody, score a
// point for every destroyed plane of the other team, AI plane or player plane alike. The
// mission script brings each team's AI planes in at the scene's spawn points (QP_SpawnPlane);
// a team that already flies the most AI planes plus the spare allowance re-uses its dead ones,
// never the two it lost last. The scene tests the end (a team at the maximum score) each frame.
//
// Owned by its battle scene (CSkyduelSingle, CSkyduelMulti), which answers the quick-play
// script functions through it. The AI planes are the spawner's; the team records hold no plane.
// Main thread only; the team handlers run inside a plane's destroyed event.
#pragma once

#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Scenes/QuickPlay/QuickPlaySpawner.h"
#include "Game/Scenes/QuickPlay/SkyduelSettings.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CBasePlane;
class CInteractiveObject;
class CInteractiveObjectsGroup;
class CVorennaSceneBasePlayers;

// One team: its player's plane (none without a player), the planes it lost last, its AI planes
// and its score.
class CSkyduelPlayer
{
public:
    explicit CSkyduelPlayer(int32_t iTeam);

    // Handlers of the destroyed events of the team's planes and of the other team's planes.
    void OnOwnPlaneLost(CInteractiveObject* pPlane);
    void OnEnemyPlaneDestroyed(CInteractiveObject* pPlane);

    CBasePlane* m_pPlayerPlane = nullptr;             // not owned
    CInteractiveObject* m_pLastLostPlane = nullptr;   // not owned
    CInteractiveObject* m_pPreviousLostPlane = nullptr;
    CVectorSimple<CBasePlane*> m_vAIPlanes{5, 1.5f};  // not owned: the spawner's
    int32_t m_iTeam;
    int32_t m_iOpponent;
    int32_t m_iScore = 0;
    bool m_bNoStatistics = false; // a team without a player counts no statistics
};

class CSkyduelImpl
{
public:
    static constexpr int32_t TEAMS = 2;
    // The marker bit of a player's plane: shown as an objective.
    static constexpr uint32_t PLAYER_PLANE_MARKER = 0x2;
    // AI planes a team may hold beyond the maximum before dead ones are re-used.
    static constexpr int32_t SPARE_PLANES = 2;
    static constexpr const char* GROUP_FORMAT = "SkyduelGroup%d";

    CSkyduelImpl(CVorennaSceneBasePlayers* pScene, int32_t iPlayers, const SSkyduelSettings& settings);
    virtual ~CSkyduelImpl();
    CSkyduelImpl(const CSkyduelImpl&) = delete;
    CSkyduelImpl& operator=(const CSkyduelImpl&) = delete;

    // Sets up the players' planes, the teams' handlers on them and the players' statistics.
    virtual void Start();
    // Deletes the spawned planes and both team records.
    virtual void ReleaseTeams();
    virtual int32_t GetMaximumEnemiesCount() { return m_Settings.m_iMaxEnemies; }
    // The team's score; a team other than 0 and 1 is reported and answers -1.
    virtual int32_t GetPlayerScores(int32_t iTeam);
    // Brings a plane of the team in at the spawn point (a new one, or a dead one re-used). A
    // team other than 0 and 1, a missing spawn point or a missing team group places none.
    virtual void SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint);
    virtual int32_t GetMaximumPlayerScores() { return m_Settings.m_iMaxScore; }
    virtual bool IsSecondPlayerActive() { return m_iPlayers == 2; }
    // The player's plane becomes its team's, marked; the crosshair switch goes to its HUD. A
    // team's planes fight on the side of the team's index (its AI planes are made so): a
    // player's plane the scene puts on another side is bad input, reported once, and fights
    // on its team's side.
    virtual void SetUpPlayer(int32_t iPlayer);
    // A new AI plane of the team at the position, in the team's group.
    virtual CBasePlane* SpawnPlane(CSkyduelPlayer& team, const OrvexVector3f& vPosition, CInteractiveObjectsGroup* pGroup);

    // Null once the teams are released, and for a team other than 0 and 1.
    CSkyduelPlayer* GetTeam(int32_t iTeam) const;
    int32_t GetPlayersCount() const { return m_iPlayers; }
    int32_t GetAIPlaneCounter() const { return m_iAIPlaneCounter; }
    const SSkyduelSettings& GetSettings() const { return m_Settings; }
    // The player's HUD crosshair (players 0 and 1).
    const CInteractiveCrosshair& GetCrosshair(int32_t iPlayer) const { return m_aCrosshairs[iPlayer != 0 ? 1 : 0]; }
    CQuickPlaySpawner& GetSpawner() { return m_Spawner; }

private:
    int32_t m_iPlayers;
    int32_t m_iAIPlaneCounter = 0; // AI planes made over the match, both teams
    SSkyduelSettings m_Settings;
    CSkyduelPlayer* m_apTeams[TEAMS] = {nullptr, nullptr}; // owned
    CVorennaSceneBasePlayers* m_pScene;                     // not owned
    CQuickPlaySpawner m_Spawner;
    CInteractiveCrosshair m_aCrosshairs[TEAMS];
};
