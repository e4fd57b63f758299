/*
 * Runs a survival match: turns the script's wave calls into enemy planes and follows them until
 * they are destroyed. Start prepares the players and gathers their planes in one group; after it,
 * SpawnSurvivalWave draws a spawn point per slot and fills the slot with a new plane from
 * SpawnPlane or, past the limit, with a disabled one from m_vWavePlanes. The destroyed event of
 * each new plane leads to OnWavePlaneDestroyed, which frees an older wreck for later waves and
 * strikes the plane off m_vCurrentWave. That list therefore belongs to the latest wave only, while
 * m_vWavePlanes keeps growing up to the limit.
 */
#include "Game/Scenes/QuickPlay/SurvivalFightImpl.h"

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <cstdio>
#include <string>

// A player count other than 2 is taken as 1, which keeps m_iPlayers a valid bound for
// m_aCrosshairs.
CSurvivalFightImpl::CSurvivalFightImpl(CVorennaSceneBasePlayers* pScene, int32_t iPlayers, bool bCrosshair)
    : m_iPlayers(iPlayers == 2 ? 2 : 1), m_bCrosshair(bCrosshair), m_pScene(pScene), m_Spawner(pScene)
{
}

CSurvivalFightImpl::~CSurvivalFightImpl() = default;

int32_t CSurvivalFightImpl::GetMaximumEnemiesCount()
{
    ORVEX_REPORT("CSurvivalFightImpl::GetMaximumEnemiesCount", "Function not implemented in survival Mode");
    return -1;
}

int32_t CSurvivalFightImpl::GetPlayerScores(int32_t iPlayer)
{
    // The bound is the array size, not m_iPlayers: in a one-player match player 1 gets the
    // untouched score 0, not a report.
    if (iPlayer < 0 || iPlayer >= PLAYERS)
    {
        ORVEX_REPORT("CSurvivalFightImpl::GetPlayerScores", "There is no player %d !", static_cast<int>(iPlayer));
        return -1;
    }
    return m_aiScores[iPlayer];
}

void CSurvivalFightImpl::SpawnPlaneForPlayer(int32_t /*iPlayer*/, const char* /*szSpawnPoint*/)
{
    ORVEX_REPORT("CSurvivalFightImpl::SpawnPlaneForPlayer", "On Survival you have to spawn planes by spawning waves!");
}

void CSurvivalFightImpl::SetSpawningPlanesSkillLevel(int32_t iLevel)
{
    if (iLevel < AI_SKILL_VERY_EASY || iLevel >= AI_SKILL_COUNT)
    {
        m_Spawner.ReportBadInput("CSurvivalFightImpl::SetSpawningPlanesSkillLevel", "skill level", std::to_string(iLevel),
                                 ("there is no such pilot skill (0 to 4); the wave planes keep level " +
                                  std::to_string(m_iSkillLevel))
                                     .c_str());
        return;
    }
    m_iSkillLevel = iLevel;
}

void CSurvivalFightImpl::Start()
{
    for (int32_t i = 0; i < m_iPlayers; ++i)
    {
        m_aCrosshairs[i].SetActive(m_bCrosshair);
        ClearQuickPlayStatistics(i);
        CInteractiveObject* pPlane = m_pScene ? m_pScene->GetPlayerObject(i) : nullptr;
        // The crosshair and statistics of such a player are already handled; only the side and the
        // group are left out, and the next player still gets a turn.
        if (!pPlane)
        {
            ORVEX_REPORT("CSurvivalFightImpl::Start", "Player %d has no plane !", static_cast<int>(i));
            continue;
        }
        // Every player fights the waves, whichever battle team the scene gives its plane.
        pPlane->GetDesc().m_eConflictSide = PLAYERS_SIDE;
        if (CInteractiveObjectsGroup* pGroup = m_Spawner.FindGroup(PLAYERS_GROUP, "CSurvivalFightImpl::Start"))
        {
            pGroup->AddPlane(pPlane);
            pPlane->SetGroup(pGroup);
        }
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    if (SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr)
        pProfile->SetDifficulty(SURVIVAL_DIFFICULTY);
}

// The remainder plus one gives 1 to 20, so entry 0 of abUsed is never drawn: a random value of 47
// gives 47 % 20 + 1 = 8, "Survival_8". When all the draws hit used points, the last one is shared,
// so a wave of more than 20 planes still gets a point for each slot.
int32_t CSurvivalFightImpl::DrawSpawnPoint(bool (&abUsed)[SPAWN_POINTS + 1])
{
    int32_t iPoint = 1;
    for (int32_t iDraw = 0; iDraw < SPAWN_POINT_DRAWS; ++iDraw)
    {
        iPoint = MsvcRand() % SPAWN_POINTS + 1;
        if (!abUsed[iPoint])
            break;
    }
    abUsed[iPoint] = true;
    return iPoint;
}

void CSurvivalFightImpl::SpawnSurvivalWave(int32_t iWave)
{
    const char* szMethod = "CSurvivalFightImpl::SpawnSurvivalWave";
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return;
    CSurvivalData& waves = pGlobalData->m_survivalData;
    waves.GetSurvivalWavesCount();
    const CVectorSimple<SSurvivalWave>* pList = waves.GetSurvivalMissionData(pGlobalData->m_session.m_currentScene);
    if (!pList || iWave < 0 || iWave >= pList->GetCount())
    {
        m_Spawner.ReportBadInput(szMethod, "wave", std::to_string(iWave),
                                 ("the scene's wave list holds " + std::to_string(pList ? pList->GetCount() : 0) +
                                  " waves; no plane placed")
                                     .c_str());
        return;
    }
    const SSurvivalWave& wave = (*pList)[iWave];
    if (wave.m_iPlaneCount < 0 || wave.m_iPlaneCount > MAX_WAVE_PLANES)
    {
        m_Spawner.ReportBadInput(szMethod, "wave", std::to_string(iWave),
                                 ("its plane count " + std::to_string(wave.m_iPlaneCount) + " is not 0 to " +
                                  std::to_string(MAX_WAVE_PLANES) + "; no plane placed")
                                     .c_str());
        return;
    }
    // The last checks before any state changes: a call refused up to here leaves the wave in
    // progress and its list as they were.
    CInteractiveObjectsGroup* pGroup = m_Spawner.FindGroup(WAVE_GROUP, szMethod);
    if (!pGroup || !m_Spawner.HasPlaneRecord(wave.m_iPlaneType, szMethod))
        return;

    // Counts accepted calls from -1, whatever the index: if the first call asks for wave 5, the
    // counter becomes 0.
    ++m_iWaveCounter;
    for (int32_t i = 0; i < m_iPlayers; ++i)
        if (CStatistics* pStatistics = GetQuickPlayStatistics(i))
            pStatistics->m_iQuickPlayScore = m_iWaveCounter;

    // A wave called up before the last one was finished leaves that one's planes flying
    // uncounted: the run log follows the current wave.
    m_vCurrentWave.Clear();
    bool abUsed[SPAWN_POINTS + 1] = {};
    int iNew = 0;
    int iReused = 0;
    int iNotPlaced = 0;
    for (int32_t iSlot = 0; iSlot < wave.m_iPlaneCount; ++iSlot)
    {
        char szPoint[32];
        std::snprintf(szPoint, sizeof(szPoint), SPAWN_POINT_FORMAT, static_cast<int>(DrawSpawnPoint(abUsed)));
        CSpawnPoint* pPoint = m_Spawner.FindSpawnPoint(szPoint, szMethod);
        // The slot is given up rather than drawn again, and its number stays marked as used for
        // the rest of the wave.
        if (!pPoint)
        {
            ++iNotPlaced;
            continue;
        }
        const OrvexVector3f vPosition = pPoint->GetGlobalPosition();
        // The limit is tested per slot, so one wave can mix both ways: with 21 planes made, a wave
        // of 5 makes two new ones and looks for disabled planes for the other three.
        if (m_vWavePlanes.GetCount() >= NEW_PLANES_LIMIT)
        {
            CBasePlane* pReused = nullptr;
            for (int i = 0; i < m_vWavePlanes.GetCount() && !pReused; ++i)
            {
                CBasePlane* pPlane = m_vWavePlanes[i];
                // Re-use changes the pilot's skill, the position and the enabled state but not the
                // aircraft, hence the type test. The first match in the order of making is taken.
                if (!pPlane->IsEnabled() && pPlane != m_pLastDestroyed && pPlane->GetPlaneType() == wave.m_iPlaneType)
                    pReused = pPlane;
            }
            if (pReused)
            {
                // Recycling respawned the plane at the origin, so it is moved to its spawn point
                // before it is enabled. No destroyed handler is added here; that is done once,
                // when the plane is made.
                CQuickPlaySpawner::SetPilotSkill(pReused, m_iSkillLevel);
                pReused->SetPosition(vPosition);
                pReused->SetEnabled(true);
                m_vCurrentWave.PushBack(pReused);
                ++iReused;
            }
            else
                ++iNotPlaced;
        }
        else
        {
            CBasePlane* pPlane = SpawnPlane(wave.m_iPlaneType, vPosition, pGroup);
            m_vWavePlanes.PushBack(pPlane);
            pPlane->GetDestroyedEvent().Add(this, &CSurvivalFightImpl::OnWavePlaneDestroyed);
            m_vCurrentWave.PushBack(pPlane);
            ++iNew;
        }
        ++m_iSpawnedCount;
    }
    // Kept separately because m_vCurrentWave shrinks with every loss, while the finish message
    // needs the full number.
    m_iCurrentWavePlaced = m_vCurrentWave.GetCount();
    OrvexRunLog("survival: wave %d (%d of aircraft %d): %d new, %d re-used, %d not placed; %d wave planes so far",
                static_cast<int>(m_iWaveCounter), static_cast<int>(wave.m_iPlaneCount),
                static_cast<int>(wave.m_iPlaneType), iNew, iReused, iNotPlaced, static_cast<int>(m_iSpawnedCount));
}

CBasePlane* CSurvivalFightImpl::SpawnPlane(int32_t iPlaneType, const OrvexVector3f& vPosition,
                                           CInteractiveObjectsGroup* pGroup)
{
    SQuickPlayPlane plane;
    plane.m_iPlaneType = iPlaneType;
    // The number comes from the planes already made: with 4 in m_vWavePlanes the next is "AI5".
    // The caller must add the plane to the list before asking for another, or two would share a
    // name.
    plane.m_sName = "AI" + std::to_string(m_vWavePlanes.GetCount() + 1);
    plane.m_iConflictSide = WAVE_SIDE;
    plane.m_iSkill = m_iSkillLevel;
    return m_Spawner.SpawnPlane(plane, vPosition, pGroup);
}

// Wrecks move through two slots. After A and B are destroyed, the previous slot holds A and the
// last slot B; when C goes down, A is recycled and the slots become B and C. For the first two
// losses the previous slot is null, the cast gives null and nothing is recycled.
void CSurvivalFightImpl::OnWavePlaneDestroyed(CInteractiveObject* pPlane)
{
    if (auto* pRecycled = dynamic_cast<CBasePlane*>(m_pPreviousDestroyed))
    {
        CQuickPlaySpawner::SetPilotSkill(pRecycled, m_iSkillLevel);
        CQuickPlaySpawner::Respawn(pRecycled, OrvexVector3f(0.0f, 0.0f, 0.0f));
        // Disabling comes last, after the respawn, because the search in SpawnSurvivalWave takes
        // only planes that are not enabled.
        pRecycled->SetEnabled(false);
    }
    m_pPreviousDestroyed = m_pLastDestroyed;
    m_pLastDestroyed = pPlane;

    // The count before removal tells a real finish from a late loss: when a plane of an overtaken
    // wave goes down while the list is empty, the count stays 0 and no wave is counted as
    // finished.
    const int iLeft = m_vCurrentWave.GetCount();
    for (int i = 0; i < m_vCurrentWave.GetCount(); ++i)
        if (m_vCurrentWave[i] == pPlane)
        {
            m_vCurrentWave.RemoveAt(i);
            break;
        }
    if (iLeft > 0 && m_vCurrentWave.GetCount() == 0)
    {
        ++m_iFinishedWaves;
        OrvexRunLog("survival: wave %d of %s finished: its %d planes destroyed; %d waves finished",
                    static_cast<int>(m_iWaveCounter), m_pScene ? m_pScene->GetName() : "(no scene)",
                    static_cast<int>(m_iCurrentWavePlaced), static_cast<int>(m_iFinishedWaves));
    }
}
