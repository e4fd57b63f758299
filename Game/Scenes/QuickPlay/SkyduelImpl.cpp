/*
 * Keeps score through the destroyed events of the planes: each plane's own team gets
 * OnOwnPlaneLost and the other team gets OnEnemyPlaneDestroyed. Start adds these handlers to the
 * player planes it finds, and SpawnPlaneForPlayer adds them to each AI plane it makes. The losses
 * noted by the first handler later decide which dead planes SpawnPlaneForPlayer may use again. The
 * events point at the team records, so the planes have to be gone before ReleaseTeams deletes
 * those records.
 */
#include "Game/Scenes/QuickPlay/SkyduelImpl.h"

#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdio>
#include <string>

// With teams 0 and 1, 1 - iTeam is the other team: 0 gives 1 and 1 gives 0.
CSkyduelPlayer::CSkyduelPlayer(int32_t iTeam) : m_iTeam(iTeam), m_iOpponent(1 - iTeam) {}

void CSkyduelPlayer::OnOwnPlaneLost(CInteractiveObject* pPlane)
{
    // The shift comes first, or the older loss would be overwritten. After AI1, AI2 and AI3 are
    // lost in turn, the pair holds AI2 and AI3, and AI1 may be used again. A lost player plane
    // takes a place in the pair too.
    m_pPreviousLostPlane = m_pLastLostPlane;
    m_pLastLostPlane = pPlane;
    // The pair above is kept even for a team without statistics, because SpawnPlaneForPlayer reads
    // it for both teams.
    if (m_bNoStatistics)
        return;
    if (CStatistics* pStatistics = GetQuickPlayStatistics(m_iTeam))
        ++pStatistics->GetCurrent().m_iTeam0Destroyed;
}

void CSkyduelPlayer::OnEnemyPlaneDestroyed(CInteractiveObject* pPlane)
{
    // Counted ahead of the statistics test, so a team without a player still scores and can end
    // the battle.
    ++m_iScore;
    const OrvexString* pName = pPlane ? pPlane->GetName() : nullptr;
    OrvexRunLog("quick play: team %d scores, %s shot down: %d points", static_cast<int>(m_iTeam),
                pName ? pName->AsChar() : "a plane", static_cast<int>(m_iScore));
    if (m_bNoStatistics)
        return;
    if (CStatistics* pStatistics = GetQuickPlayStatistics(m_iTeam))
        ++pStatistics->GetCurrent().m_iTeam1Destroyed;
}

// A player count other than 2 becomes 1, so loops up to m_iPlayers stay within the two teams.
CSkyduelImpl::CSkyduelImpl(CVorennaSceneBasePlayers* pScene, int32_t iPlayers, const SSkyduelSettings& settings)
    : m_iPlayers(iPlayers == 2 ? 2 : 1), m_Settings(settings), m_pScene(pScene), m_Spawner(pScene)
{
    for (int32_t i = 0; i < TEAMS; ++i)
        m_apTeams[i] = new CSkyduelPlayer(i);
}

CSkyduelImpl::~CSkyduelImpl() { ReleaseTeams(); }

void CSkyduelImpl::ReleaseTeams()
{
    // The spawned planes are the scene's, which has deleted them by now (their destroyed
    // events held the teams' handlers).
    for (CSkyduelPlayer*& pTeam : m_apTeams)
    {
        // The pointers are cleared so that a second call, such as the destructor's after a scene's
        // DeInit, deletes nothing twice.
        delete pTeam;
        pTeam = nullptr;
    }
}

CSkyduelPlayer* CSkyduelImpl::GetTeam(int32_t iTeam) const
{
    return iTeam >= 0 && iTeam < TEAMS ? m_apTeams[iTeam] : nullptr;
}

void CSkyduelImpl::SetUpPlayer(int32_t iPlayer)
{
    CSkyduelPlayer* pTeam = GetTeam(iPlayer);
    // The team test also limits iPlayer to 0 or 1, which the crosshair index at the end relies on.
    if (!pTeam || !m_pScene)
        return;
    auto* pPlane = dynamic_cast<CBasePlane*>(m_pScene->GetPlayerObject(iPlayer));
    if (!pPlane)
        ORVEX_REPORT("CSkyduelImpl::SetUpPlayer", "Player %d has no plane !", static_cast<int>(iPlayer));
    else
    {
        pPlane->GetDesc().m_uFlags |= PLAYER_PLANE_MARKER;
        SInteractiveObjectDesc& desc = pPlane->GetDesc();
        if (desc.m_eConflictSide != pTeam->m_iTeam)
        {
            const OrvexString* pName = pPlane->GetName();
            const std::string sWhat = "its side " + std::to_string(desc.m_eConflictSide) + " is not team " +
                                      std::to_string(pTeam->m_iTeam) + "'s; it fights on its team's side";
            m_Spawner.ReportBadInput("CSkyduelImpl::SetUpPlayer", "player plane", pName ? pName->AsChar() : "",
                                     sWhat.c_str());
            desc.m_eConflictSide = pTeam->m_iTeam;
        }
    }
    // Null is stored when the player has no plane; Start then adds no handlers for it.
    pTeam->m_pPlayerPlane = pPlane;
    // The player stays in play (its play state at construction) all the match.
    m_aCrosshairs[iPlayer].SetActive(m_Settings.m_bCrosshair != 0);
}

void CSkyduelImpl::Start()
{
    CSkyduelPlayer* pFirst = m_apTeams[0];
    CSkyduelPlayer* pSecond = m_apTeams[1];
    if (!pFirst || !pSecond)
        return;
    // Has to run before the handlers are added, since it fills in m_pPlayerPlane.
    SetUpPlayer(0);
    if (CBasePlane* pPlane = pFirst->m_pPlayerPlane)
    {
        pPlane->GetDestroyedEvent().Add(pFirst, &CSkyduelPlayer::OnOwnPlaneLost);
        pPlane->GetDestroyedEvent().Add(pSecond, &CSkyduelPlayer::OnEnemyPlaneDestroyed);
    }
    if (m_iPlayers == 2)
    {
        SetUpPlayer(1);
        if (CBasePlane* pPlane = pSecond->m_pPlayerPlane)
        {
            pPlane->GetDestroyedEvent().Add(pSecond, &CSkyduelPlayer::OnOwnPlaneLost);
            pPlane->GetDestroyedEvent().Add(pFirst, &CSkyduelPlayer::OnEnemyPlaneDestroyed);
        }
    }
    else
        pSecond->m_bNoStatistics = true;
    // With one player only index 0 is cleared, in line with team 1 counting no statistics.
    for (int32_t i = 0; i < m_iPlayers; ++i)
        ClearQuickPlayStatistics(i);
}

int32_t CSkyduelImpl::GetPlayerScores(int32_t iTeam)
{
    const CSkyduelPlayer* pTeam = GetTeam(iTeam);
    if (!pTeam)
    {
        // The answer -1 can't be mistaken for a score, which starts at 0 and only rises.
        ORVEX_REPORT("CSkyduelImpl::GetPlayerScores", "There is no team %d !", static_cast<int>(iTeam));
        return -1;
    }
    return pTeam->m_iScore;
}

void CSkyduelImpl::SpawnPlaneForPlayer(int32_t iTeam, const char* szSpawnPoint)
{
    const char* szMethod = "CSkyduelImpl::SpawnPlaneForPlayer";
    CSkyduelPlayer* pTeam = GetTeam(iTeam);
    if (!pTeam)
    {
        m_Spawner.ReportBadInput(szMethod, "team", std::to_string(iTeam), "there are teams 0 and 1; no plane placed");
        return;
    }
    CSpawnPoint* pPoint = m_Spawner.FindSpawnPoint(szSpawnPoint, szMethod);
    if (!pPoint)
        return;
    const OrvexVector3f vPosition = pPoint->GetGlobalPosition();
    // The list never shrinks and counts dead planes too. With a maximum of 4 and 2 spare, the
    // first six planes are new; from then on a call can only bring back a dead one.
    if (pTeam->m_vAIPlanes.GetCount() >= m_Settings.m_iMaxEnemies + SPARE_PLANES)
    {
        for (int i = 0; i < pTeam->m_vAIPlanes.GetCount(); ++i)
        {
            CBasePlane* pPlane = pTeam->m_vAIPlanes[i];
            if (pPlane->IsDestroyed() && pPlane != pTeam->m_pLastLostPlane && pPlane != pTeam->m_pPreviousLostPlane)
            {
                // The plane got its handlers when it was made, so this branch returns before the
                // Add calls below.
                CQuickPlaySpawner::Respawn(pPlane, vPosition);
                return;
            }
        }
        return; // every dead plane is one of the two lost last
    }
    char szGroup[32];
    std::snprintf(szGroup, sizeof(szGroup), GROUP_FORMAT, static_cast<int>(iTeam));
    CInteractiveObjectsGroup* pGroup = m_Spawner.FindGroup(szGroup, szMethod);
    // Both tests come before SpawnPlane, which uses the group and the record unchecked. If the
    // group is missing, the plane type is not looked at.
    if (!pGroup || !m_Spawner.HasPlaneRecord(m_Settings.m_aiPlaneTypes[iTeam], szMethod))
        return;
    CBasePlane* pPlane = SpawnPlane(*pTeam, vPosition, pGroup);
    pTeam->m_vAIPlanes.PushBack(pPlane);
    pPlane->GetDestroyedEvent().Add(pTeam, &CSkyduelPlayer::OnOwnPlaneLost);
    pPlane->GetDestroyedEvent().Add(m_apTeams[pTeam->m_iOpponent], &CSkyduelPlayer::OnEnemyPlaneDestroyed);
}

CBasePlane* CSkyduelImpl::SpawnPlane(CSkyduelPlayer& team, const OrvexVector3f& vPosition, CInteractiveObjectsGroup* pGroup)
{
    SQuickPlayPlane plane;
    plane.m_iPlaneType = m_Settings.m_aiPlaneTypes[team.m_iTeam];
    // Both teams share the counter, so names don't repeat within a match: the first plane made is
    // AI1 and the next AI2, whichever team gets it. A respawn leaves the counter alone.
    plane.m_sName = "AI" + std::to_string(++m_iAIPlaneCounter);
    plane.m_iConflictSide = team.m_iTeam;
    plane.m_iSkill = m_Settings.m_iAISkillLevel;
    return m_Spawner.SpawnPlane(plane, vPosition, pGroup);
}
