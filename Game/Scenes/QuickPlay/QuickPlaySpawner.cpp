#include "Game/Scenes/QuickPlay/QuickPlaySpawner.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CQuickPlaySpawner::CQuickPlaySpawner(CVorennaSceneBasePlayers* pScene) : m_pScene(pScene) {}

CQuickPlaySpawner::~CQuickPlaySpawner() = default;

void CQuickPlaySpawner::ReportBadInput(const char* szMethod, const char* szKind, const std::string& sName,
                                       const char* szWhat)
{
    ORVEX_REPORT(szMethod, "%s \"%s\": %s", szKind, sName.c_str(), szWhat);
    if (m_Reported.size() >= MAX_REPORTED || !m_Reported.emplace(szKind, sName).second)
        return;
    ORVEX_REPORT_BAD_INPUT(szMethod, m_pScene ? m_pScene->GetName() : "the quick-play scene", "%s \"%s\": %s",
                           szKind, sName.c_str(), szWhat);
}

CSpawnPoint* CQuickPlaySpawner::FindSpawnPoint(const char* szName, const char* szMethod)
{
    const char* szKey = szName ? szName : "";
    CSpawnPoint* pPoint = m_pScene ? m_pScene->GetSpawnPoint(szKey) : nullptr;
    if (!pPoint)
        ReportBadInput(szMethod, "spawn point", szKey, "the scene has none; no plane placed");
    return pPoint;
}

CInteractiveObjectsGroup* CQuickPlaySpawner::FindGroup(const char* szName, const char* szMethod)
{
    const char* szKey = szName ? szName : "";
    auto* pGroup = m_pScene ? dynamic_cast<CInteractiveObjectsGroup*>(m_pScene->GetGroup(szKey)) : nullptr;
    if (!pGroup)
        ReportBadInput(szMethod, "group", szKey, "the scene has none; no plane placed");
    return pGroup;
}

bool CQuickPlaySpawner::HasPlaneRecord(int32_t iPlaneType, const char* szMethod)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (iPlaneType >= 0 && iPlaneType < PLANE_COUNT && pGlobalData &&
        pGlobalData->m_gameData.GetBasePlaneConfig(iPlaneType)->m_bLoaded)
        return true;
    ReportBadInput(szMethod, "plane type", std::to_string(iPlaneType), "the game data has no such aircraft; no plane placed");
    return false;
}

CBasePlane* CQuickPlaySpawner::SpawnPlane(const SQuickPlayPlane& plane, const OrvexVector3f& vPosition,
                                          CInteractiveObjectsGroup* pGroup)
{
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(plane.m_iPlaneType);
    SInteractiveObjectDesc desc(pRecord->m_ObjectDesc);
    desc.m_fHitPoints = desc.m_fMaxHitPoints;
    desc.MakeName() = plane.m_sName.c_str();
    desc.m_iPlayer = 0;
    desc.m_eConflictSide = plane.m_iConflictSide;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iTypeIndex = plane.m_iPlaneType;
    desc.m_iSceneValue = SPAWNED_SCENE_VALUE;
    desc.m_bDestroyed = false;
    // Enabled once it is registered, by SetEnabled below: the one path that links it into the
    // scene's plane list.
    desc.m_bEnabled = false;
    auto* pPlane = new CBasePlane(plane.m_iPlaneType);
    pPlane->SetDescription(desc);
    // The machine gun and rockets of the plane's mounts that take them.
    pPlane->AddSecondaryWeapon(EWT_MACHINEGUN);
    pPlane->AddSecondaryWeapon(EWT_ROCKET);
    pPlane->CreateWeapons();
    pPlane->SetPosition(vPosition);
    pPlane->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    pPlane->SetAutoRepair(false);
    pGroup->AddPlane(pPlane);
    pPlane->SetGroup(pGroup);
    // After the group, which sets the level of its members from the difficulty: the match's
    // level holds for the planes it spawns.
    SetPilotSkill(pPlane, plane.m_iSkill);
    // The scene takes the plane over: registered with its planes, and deleted with its extra
    // planes while its world still stands.
    m_pScene->AddPlayerPlane(pPlane);
    // It comes in flying at its cruise speed: its first enabling puts it in the air, and its
    // flight model starts from the speed the plane has then (at rest it would hang in the air
    // until its engine caught up).
    pPlane->ChangeSpeed(pRecord->m_AIMotion.m_fEngineAvgSpeed);
    pPlane->SetEnabled(true);
    pPlane->SetActive(true);
    return pPlane;
}

void CQuickPlaySpawner::SetPilotSkill(CBasePlane* pPlane, int32_t iLevel)
{
    pPlane->SetPilotSkill(iLevel);
    if (CPlaneControllerManager* pControllers = pPlane->GetControllerManager())
        pControllers->GetAIPilot()->SetSkillLevel(iLevel);
}

void CQuickPlaySpawner::Respawn(CBasePlane* pPlane, const OrvexVector3f& vPosition)
{
    // The plane's own respawn (whole, flying, its crash flags and state reset); the quick-play
    // modes give it no protection time, so it ends at once.
    pPlane->SetRespawnPosition(vPosition);
    pPlane->SetRespawnDirection(OrvexVector3f(1.0f, 0.0f, 0.0f));
    pPlane->Respawn();
    pPlane->FinishRespawn();
}

CStatistics* GetQuickPlayStatistics(int32_t iPlayer)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetStatistics(iPlayer) : nullptr;
}

void ClearQuickPlayStatistics(int32_t iPlayer)
{
    CStatistics* pStatistics = GetQuickPlayStatistics(iPlayer);
    if (!pStatistics)
        return;
    SMissionStatistics& current = pStatistics->GetCurrent();
    current.m_iTeam1Destroyed = 0;
    current.m_iTeam1DestroyedByScripts = 0;
    current.m_iTeam0Destroyed = 0;
    current.m_iTeam0DestroyedByScripts = 0;
}
