/*
 * Puts the survival rules into two playable scenes, one for a single player and one for a split
 * screen. Init joins the script listeners, starts the mission and then the rules; from there the
 * script's wave, skill and score calls are passed on to m_pRules, and each frame copies the wave
 * counter to the HUD. DeInit takes this down and deletes the rules, after which score queries
 * answer -1 and wave calls do nothing. Both scenes share the log and HUD helpers and follow the
 * same steps over different base classes.
 */
#include "Game/Scenes/QuickPlay/SurvivalFightSingle.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/QuickPlay/QuickPlaySession.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"
#include "Game/Scenes/QuickPlay/SurvivalFightImpl.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <atomic>
#include <new>

namespace
{
// Whether the respawn-reached label was shown in the running split-screen match.
std::atomic<bool> g_bRespawnLabelShown{false};

void SurvivalLogStart(const char* szScene, int32_t iPlayers)
{
    OrvexRunLog("quick play %s: survival for %d player%s", szScene, static_cast<int>(iPlayers), iPlayers == 1 ? "" : "s");
}

// The common HUD's wave counter (when it has one) shows the rules' wave counter.
void SurvivalShowWave(CCommonHud* pHud, const CSurvivalFightImpl* pRules)
{
    // The pointer ends up null when the HUD, the rules or the counter is absent, and the frame
    // then shows nothing new. Before the first wave the number passed on is -1.
    if (CSurvivalWavesCounter* pCounter = pHud && pRules ? pHud->GetSurvivalWavesCounter() : nullptr)
        pCounter->SetWave(pRules->GetWaveCounter());
}

// The two plane counts differ once planes are re-used, since re-use raises only the first: 23
// planes made and 7 re-used are logged as 30 wave planes, 23 made. Without rules the line shows
// wave -1 and no planes.
void SurvivalLogEnd(const char* szScene, const CSurvivalFightImpl* pRules)
{
    OrvexRunLog("quick play %s ended: survival reached wave %d with %d wave planes, %d made", szScene,
                pRules ? static_cast<int>(pRules->GetWaveCounter()) : -1,
                pRules ? static_cast<int>(pRules->GetSpawnedCount()) : 0,
                pRules ? pRules->GetWavePlanes().GetCount() : 0);
}
} // namespace

// One player

CSurvivalFightSingle::CSurvivalFightSingle(const char* szSceneFileName, bool bCrosshair)
    : CVorennaScene(szSceneFileName, 1), m_bCrosshair(bCrosshair), m_pRules(new CSurvivalFightImpl(this, 1, bCrosshair))
{
    QuickPlaySetGameType(GAME_TYPE_FLAGS);
}

// Frees the rules of a scene that is destroyed without DeInit; after DeInit the pointer is null
// and the delete does nothing.
CSurvivalFightSingle::~CSurvivalFightSingle() { delete m_pRules; }

void CSurvivalFightSingle::Init()
{
    // Joined before the mission's Init, so that script functions called while it runs already find
    // this scene.
    CVNLuaInterface::GetInstance()->AddQuickPlayListener(this);
    CVorennaScene::Init();
    // When the start was stopped the rules stay unstarted, but the scene remains a listener until
    // DeInit.
    if (IsStartStopped() || !m_pRules)
        return;
    m_pRules->Start();
    // The common HUD's wave counter comes with the HUD's components.
    SurvivalLogStart(GetName(), 1);
}

void CSurvivalFightSingle::DeInit()
{
    // Leaving comes first, so that no script call is sent to this scene while the mission and the
    // rules are taken down.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveQuickPlayListener(this);
    CVorennaScene::DeInit();
    // Reads the counters from the rules, so it has to stay ahead of their deletion.
    SurvivalLogEnd(GetName(), m_pRules);
    if (m_pRules)
        m_pRules->Stop();
    delete m_pRules;
    m_pRules = nullptr;
}

void CSurvivalFightSingle::OnNextFrame(float fDt)
{
    // The base step goes first, so a wave called up during it is on the HUD in the same frame.
    CVorennaScene::OnNextFrame(fDt);
    if (!IsStartStopped())
        SurvivalShowWave(GetCommonHud(), m_pRules);
}

void CSurvivalFightSingle::RestartMission()
{
    CVorennaScene::RestartMission();
    // The new scene's constructor makes its own rules, so waves, planes and skill level begin
    // afresh; only the name and the crosshair switch carry over. If the scene object cannot be
    // allocated, a null pointer is passed on.
    ChangeSceneBehindCurtain(new (std::nothrow) CSurvivalFightSingle(GetName(), m_bCrosshair));
}

void CSurvivalFightSingle::RestartFromCheckpoint()
{
    ORVEX_REPORT("CSurvivalFightSingle::RestartFromCheckpoint", "Quick play dont have checkpoints!");
}

void CSurvivalFightSingle::UpdatePresence() { QuickPlaySetPresence(1); }

int32_t CSurvivalFightSingle::GetPlayerScores(int32_t iPlayer) { return m_pRules ? m_pRules->GetPlayerScores(iPlayer) : -1; }

int32_t CSurvivalFightSingle::GetMaximumPlayerScores() { return m_pRules ? m_pRules->GetMaximumPlayerScores() : -1; }

bool CSurvivalFightSingle::IsSecondPlayerActive() { return m_pRules && m_pRules->IsSecondPlayerActive(); }

// The rules exist from construction, so a call that comes during the mission's Init reaches them
// before their Start has run.
void CSurvivalFightSingle::SpawnSurvivalWave(int32_t iWave)
{
    if (m_pRules)
        m_pRules->SpawnSurvivalWave(iWave);
}

void CSurvivalFightSingle::SetSpawningPlanesSkillLevel(int32_t iLevel)
{
    if (m_pRules)
        m_pRules->SetSpawningPlanesSkillLevel(iLevel);
}

// Two players

CSurvivalFightMulti::CSurvivalFightMulti(const char* szSceneFileName, bool bCrosshair)
    : CVorennaSplitMission(szSceneFileName, 0), m_bCrosshair(bCrosshair),
      m_pRules(new CSurvivalFightImpl(this, 2, bCrosshair))
{
    QuickPlaySetGameType(GAME_TYPE_FLAGS);
    g_bRespawnLabelShown = false;
}

CSurvivalFightMulti::~CSurvivalFightMulti() { delete m_pRules; }

bool CSurvivalFightMulti::IsRespawnLabelShown() { return g_bRespawnLabelShown; }

void CSurvivalFightMulti::Init()
{
    CVNLuaInterface::GetInstance()->AddQuickPlayListener(this);
    CVorennaSplitMission::Init();
    if (IsStartStopped() || !m_pRules)
        return;
    m_pRules->Start();
    SurvivalLogStart(GetName(), 2);
}

// Keeps the order of the one-player scene: listener off, mission down, log, then the rules, which
// the log still reads.
void CSurvivalFightMulti::DeInit()
{
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveQuickPlayListener(this);
    CVorennaSplitMission::DeInit();
    SurvivalLogEnd(GetName(), m_pRules);
    if (m_pRules)
        m_pRules->Stop();
    delete m_pRules;
    m_pRules = nullptr;
}

void CSurvivalFightMulti::OnNextFrame(float fDt)
{
    CVorennaSplitMission::OnNextFrame(fDt);
    if (!IsStartStopped())
        SurvivalShowWave(GetCommonHud(), m_pRules);
}

void CSurvivalFightMulti::OnPlayerPlaneCrashed(int iPlayer)
{
    CVorennaSplitMission::OnPlayerPlaneCrashed(iPlayer);
    // Sets the flag and reads its old value in one step. The flag is shared by both players: if
    // player 0 crashes first, a later crash of player 1 stops here. It is set before the label is
    // looked up, so a missing HUD or label does not leave the chance to a later crash.
    if (g_bRespawnLabelShown.exchange(true))
        return;
    CPlayer* pPlayer = GetScenePlayer(iPlayer);
    CPlayerHud* pHud = pPlayer ? pPlayer->GetHud() : nullptr;
    if (CSurvivalFightRespawnReachedLabel* pLabel = pHud ? pHud->GetSurvivalLabel() : nullptr)
        pLabel->Activate();
    OrvexRunLog("quick play %s: player %d's plane crashed; the respawn-reached label is shown", GetName(), iPlayer);
}

void CSurvivalFightMulti::RestartMission()
{
    CVorennaScene::RestartMission();
    ChangeSceneBehindCurtain(new (std::nothrow) CSurvivalFightMulti(GetName(), m_bCrosshair));
}

void CSurvivalFightMulti::RestartFromCheckpoint()
{
    ORVEX_REPORT("CSurvivalFightMulti::RestartFromCheckpoint", "Quick play dont have checkpoints!");
}

void CSurvivalFightMulti::UpdatePresence() { QuickPlaySetPresence(2); }

int32_t CSurvivalFightMulti::GetPlayerScores(int32_t iPlayer) { return m_pRules ? m_pRules->GetPlayerScores(iPlayer) : -1; }

int32_t CSurvivalFightMulti::GetMaximumPlayerScores() { return m_pRules ? m_pRules->GetMaximumPlayerScores() : -1; }

bool CSurvivalFightMulti::IsSecondPlayerActive() { return m_pRules && m_pRules->IsSecondPlayerActive(); }

void CSurvivalFightMulti::SpawnSurvivalWave(int32_t iWave)
{
    if (m_pRules)
        m_pRules->SpawnSurvivalWave(iWave);
}

// Start does not reset the level, so one set during the mission's Init already holds for the first
// wave.
void CSurvivalFightMulti::SetSpawningPlanesSkillLevel(int32_t iLevel)
{
    if (m_pRules)
        m_pRules->SetSpawningPlanesSkillLevel(iLevel);
}
