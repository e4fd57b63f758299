/*
 * Hosts the free-for-all rules in two scenes, one for a single player and one for a split screen,
 * and passes the quick-play script calls on to them. Init registers the scene as script listener,
 * sets up the base scene and then starts the rules, which need the players' planes. OnNextFrame
 * copies the scores to the HUDs and accomplishes the mission once a team has the maximum. DeInit
 * removes the listener, takes the base scene down and only then frees the rules. m_pRules is null
 * from there on, so the code that uses it tests it first.
 */
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/QuickPlay/QuickPlaySession.h"
#include "Game/Scenes/QuickPlay/SkyduelImpl.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <new>

namespace
{
// Returns a copy, so the caller's settings need not outlive the call. Null gives the struct's
// defaults, such as 10 points to win and 4 AI planes a team.
SSkyduelSettings SkyduelSettingsOf(const SSkyduelSettings* pSettings, const char* szMethod)
{
    if (pSettings)
        return *pSettings;
    ORVEX_REPORT(szMethod, "No battle settings; the defaults are used !");
    return SSkyduelSettings();
}

void SkyduelLogStart(const char* szScene, const CSkyduelImpl& rules)
{
    const SSkyduelSettings& settings = rules.GetSettings();
    OrvexRunLog("quick play %s: free-for-all for %d player%s to %d points, at most %d AI planes a team", szScene,
                static_cast<int>(rules.GetPlayersCount()), rules.GetPlayersCount() == 1 ? "" : "s",
                static_cast<int>(settings.m_iMaxScore), static_cast<int>(settings.m_iMaxEnemies));
}

// A missing team is logged with 0 points, so this has to run before ReleaseTeams for the real
// scores to appear.
void SkyduelLogEnd(const char* szScene, const CSkyduelImpl* pRules)
{
    const CSkyduelPlayer* pFirst = pRules ? pRules->GetTeam(0) : nullptr;
    const CSkyduelPlayer* pSecond = pRules ? pRules->GetTeam(1) : nullptr;
    OrvexRunLog("quick play %s ended: team 0 scored %d, team 1 scored %d, %d AI planes made", szScene,
                pFirst ? static_cast<int>(pFirst->m_iScore) : 0, pSecond ? static_cast<int>(pSecond->m_iScore) : 0,
                pRules ? static_cast<int>(pRules->GetAIPlaneCounter()) : 0);
}

// The end test of a frame: true the first frame a team has the maximum score (said in the run
// log); the scene then accomplishes its mission.
bool SkyduelReachedMaximum(const char* szScene, const CSkyduelImpl* pRules, bool bEnded)
{
    // The score stays at the maximum in later frames; the caller's flag keeps the win from being
    // logged and handled again.
    if (bEnded || !pRules)
        return false;
    const CSkyduelPlayer* pFirst = pRules->GetTeam(0);
    const CSkyduelPlayer* pSecond = pRules->GetTeam(1);
    if (!pFirst || !pSecond)
        return false;
    const int32_t iMax = pRules->GetSettings().m_iMaxScore;
    // With a maximum of 10, a score of 10 to 7 names team 0 in the log and 7 to 10 names team 1.
    // If both stand at 10, team 0 is named, because it is tested first.
    if (pFirst->m_iScore != iMax && pSecond->m_iScore != iMax)
        return false;
    OrvexRunLog("quick play %s: team %d reached %d points; the battle is won", szScene,
                pFirst->m_iScore == iMax ? 0 : 1, static_cast<int>(iMax));
    return true;
}

// A team's score (0 without the team).
int32_t SkyduelTeamScore(const CSkyduelImpl* pRules, int32_t iTeam)
{
    // Gives 0 for a missing team where GetPlayerScores gives -1, as this value goes straight to a
    // scoreboard.
    const CSkyduelPlayer* pTeam = pRules ? pRules->GetTeam(iTeam) : nullptr;
    return pTeam ? pTeam->m_iScore : 0;
}

// The scoreboard of the player's HUD (when the player and its HUD have one) gets the score.
void SkyduelShowScore(CPlayer* pPlayer, int32_t iScore, int32_t iIndex)
{
    CPlayerHud* pHud = pPlayer ? pPlayer->GetHud() : nullptr;
    if (CSkyduelScoreboard* pScoreboard = pHud ? pHud->GetScoreboard() : nullptr)
        pScoreboard->SetScore(iScore, iIndex);
}
} // namespace

// One player

CSkyduelSingle::CSkyduelSingle(const char* szSceneFileName, const SSkyduelSettings* pSettings)
    : CVorennaScene(szSceneFileName, 1), m_Settings(SkyduelSettingsOf(pSettings, "CSkyduelSingle::CSkyduelSingle")),
      m_pRules(new CSkyduelImpl(this, 1, m_Settings))
{
    QuickPlaySetGameType(GAME_TYPE_FLAGS);
}

// Deletes nothing after DeInit, which leaves the pointer null. In a scene destroyed without
// DeInit, this frees the rules and, through their destructor, the teams.
CSkyduelSingle::~CSkyduelSingle() { delete m_pRules; }

void CSkyduelSingle::Init()
{
    // Added ahead of the base Init, so the scene is already listening while that runs.
    CVNLuaInterface::GetInstance()->AddQuickPlayListener(this);
    CVorennaScene::Init();
    // When the start was stopped, no handlers are added and no statistics are cleared. The
    // listener stays registered until DeInit.
    if (IsStartStopped() || !m_pRules)
        return;
    m_pRules->Start();
    // The players' planes are not repaired automatically in a battle.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            if (CBasePlane* pPlane = pPlayer->GetPlane())
                pPlane->SetAutoRepair(false);
    SkyduelLogStart(GetName(), *m_pRules);
}

void CSkyduelSingle::DeInit()
{
    // The listener goes first, so that no script call is sent to a scene that is being taken down.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveQuickPlayListener(this);
    CVorennaScene::DeInit();
    // Logged while the teams still exist, since their records hold the scores.
    SkyduelLogEnd(GetName(), m_pRules);
    if (m_pRules)
        m_pRules->ReleaseTeams();
    // The rules outlive the base DeInit because the planes' destroyed events point at the team
    // records until the planes are gone.
    delete m_pRules;
    m_pRules = nullptr;
}

void CSkyduelSingle::OnNextFrame(float fDt)
{
    CVorennaScene::OnNextFrame(fDt);
    if (IsStartStopped())
        return;
    // The scoreboard of the player's HUD shows both teams' scores.
    SkyduelShowScore(GetScenePlayer(0), SkyduelTeamScore(m_pRules, 0), 0);
    SkyduelShowScore(GetScenePlayer(0), SkyduelTeamScore(m_pRules, 1), 1);
    // Tested after the scoreboard is updated, so the winning point is shown in the same frame.
    if (SkyduelReachedMaximum(GetName(), m_pRules, m_bMatchEnded))
    {
        MissionAccomplished(0.0f);
        m_bMatchEnded = true;
    }
}

void CSkyduelSingle::RestartMission()
{
    CVorennaScene::RestartMission();
    // The new scene copies m_Settings in its constructor, so it does not depend on this scene
    // staying alive. Scores and the AI plane counter start again from 0 with its new rules. If
    // there is no memory for the scene object, null is passed on.
    ChangeSceneBehindCurtain(new (std::nothrow) CSkyduelSingle(GetName(), &m_Settings));
}

void CSkyduelSingle::RestartFromCheckpoint()
{
    // Only reports the call; the battle goes on with its scores unchanged.
    ORVEX_REPORT("CSkyduelSingle::RestartFromCheckpoint", "Quick play dont have checkpoints!");
}

void CSkyduelSingle::UpdatePresence() { QuickPlaySetPresence(1); }

// -1 tells the caller that there are no rules to ask, as after DeInit.
int32_t CSkyduelSingle::GetMaximumEnemiesCount() { return m_pRules ? m_pRules->GetMaximumEnemiesCount() : -1; }

int32_t CSkyduelSingle::GetPlayerScores(int32_t iTeam) { return m_pRules ? m_pRules->GetPlayerScores(iTeam) : -1; }

void CSkyduelSingle::SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint)
{
    // Without rules the request is dropped without a report.
    if (m_pRules)
        m_pRules->SpawnPlaneForPlayer(iTeam, szSpawnPoint);
}

int32_t CSkyduelSingle::GetMaximumPlayerScores() { return m_pRules ? m_pRules->GetMaximumPlayerScores() : -1; }

bool CSkyduelSingle::IsSecondPlayerActive() { return m_pRules && m_pRules->IsSecondPlayerActive(); }

// Two players

CSkyduelMulti::CSkyduelMulti(const char* szSceneFileName, const SSkyduelSettings* pSettings)
    : CVorennaSplitMission(szSceneFileName, 0), m_Settings(SkyduelSettingsOf(pSettings, "CSkyduelMulti::CSkyduelMulti")),
      m_pRules(new CSkyduelImpl(this, 2, m_Settings))
{
    QuickPlaySetGameType(GAME_TYPE_FLAGS);
}

// The rules are normally gone by now; this covers a scene that never reached DeInit.
CSkyduelMulti::~CSkyduelMulti() { delete m_pRules; }

void CSkyduelMulti::Init()
{
    CVNLuaInterface::GetInstance()->AddQuickPlayListener(this);
    CVorennaSplitMission::Init();
    // Start looks up both players' planes in the scene, so it can only follow a base Init that
    // went through.
    if (IsStartStopped() || !m_pRules)
        return;
    m_pRules->Start();
    SkyduelLogStart(GetName(), *m_pRules);
}

void CSkyduelMulti::DeInit()
{
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveQuickPlayListener(this);
    CVorennaSplitMission::DeInit();
    // Comes between the base DeInit and ReleaseTeams: the planes' events no longer need the teams,
    // but the scores can still be read.
    SkyduelLogEnd(GetName(), m_pRules);
    if (m_pRules)
        m_pRules->ReleaseTeams();
    delete m_pRules;
    m_pRules = nullptr;
}

void CSkyduelMulti::OnNextFrame(float fDt)
{
    CVorennaSplitMission::OnNextFrame(fDt);
    if (IsStartStopped())
        return;
    // Each player's scoreboard shows its own team's score.
    SkyduelShowScore(GetScenePlayer(0), SkyduelTeamScore(m_pRules, 0), 0);
    // The index is the team's number here as well, so the second player's HUD gets its score under
    // index 1.
    SkyduelShowScore(GetScenePlayer(1), SkyduelTeamScore(m_pRules, 1), 1);
    if (SkyduelReachedMaximum(GetName(), m_pRules, m_bMatchEnded))
    {
        MissionAccomplished(0.0f);
        // Set after the mission is accomplished, and makes the test above answer false in later
        // frames.
        m_bMatchEnded = true;
    }
}

void CSkyduelMulti::RestartMission()
{
    CVorennaScene::RestartMission();
    // The same scene name and settings carry over; the players' planes and scores are set up
    // afresh by the new scene's Init.
    ChangeSceneBehindCurtain(new (std::nothrow) CSkyduelMulti(GetName(), &m_Settings));
}

void CSkyduelMulti::RestartFromCheckpoint()
{
    ORVEX_REPORT("CSkyduelMulti::RestartFromCheckpoint", "Quick play dont have checkpoints!");
}

// Two players, so profiles 0 and 1 both get the presence.
void CSkyduelMulti::UpdatePresence() { QuickPlaySetPresence(2); }

int32_t CSkyduelMulti::GetMaximumEnemiesCount() { return m_pRules ? m_pRules->GetMaximumEnemiesCount() : -1; }

// -1 stands both for missing rules and for a team other than 0 and 1; in the second case the rules
// also report it.
int32_t CSkyduelMulti::GetPlayerScores(int32_t iTeam) { return m_pRules ? m_pRules->GetPlayerScores(iTeam) : -1; }

void CSkyduelMulti::SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint)
{
    if (m_pRules)
        m_pRules->SpawnPlaneForPlayer(iTeam, szSpawnPoint);
}

int32_t CSkyduelMulti::GetMaximumPlayerScores() { return m_pRules ? m_pRules->GetMaximumPlayerScores() : -1; }

// True as long as the rules exist, since they were made for two players; false after DeInit.
bool CSkyduelMulti::IsSecondPlayerActive() { return m_pRules && m_pRules->IsSecondPlayerActive(); }
