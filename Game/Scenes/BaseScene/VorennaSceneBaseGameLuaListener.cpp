/*
 * Carries out the mission script's game functions on the running scene. Init joins the script
 * interface's listeners and DeInit leaves them; in between, a call names its target by text or by
 * player index, the scene's object access looks it up, and the work is done on one object or on
 * the members of a group. A name that finds nothing is, with few exceptions, reported through
 * ReportBadName and answered with a neutral value, so a script mistake does not stop the mission.
 * The marker functions share two flag bits in the objects' descriptors, and the functions that
 * decide the mission's outcome act through the state machine.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameLuaListener.h"

#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Curtains/BlackCurtain.h"
#include "Game/GoalManager/GoalManager.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/Markers.h"
#include "Game/GlobalData/GameData.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/VNManagers/RandomActionManager/RandomActionManager.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "Game/World/ScriptRenderSettings.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
// The first letter of a script's text, upper case; 0 for none.
char ListenerLetter(const char* szText)
{
    // Null and empty text both give 0, which matches no letter the callers test for, so they end
    // in the callers' bad-name branches.
    if (!szText || !szText[0])
        return 0;
    // Only a to z are raised, so "primary", "Primary" and "P" all give 'P'. Any other first
    // character comes back as it is.
    const char c = szText[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

SGameSession* ListenerSession()
{
    // The session lives inside the global data and is not owned by the caller. It is null when the
    // global data does not exist, so callers have to test the result before reading a field.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_session : nullptr;
}

CStatistics* ListenerStatistics(int32_t iPlayer)
{
    // Any missing link on the way (global data, profiles) gives null, so a caller needs just one
    // test before it counts something.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    return pProfiles ? pProfiles->GetStatistics(iPlayer) : nullptr;
}

float ListenerLength(float fX, float fY, float fZ) { return std::sqrt(fX * fX + fY * fY + fZ * fZ); }
} // namespace

// Lookups and the %s arguments of the reports get this instead of a raw script text, since %s with
// a null pointer is undefined. A null name then behaves like an empty one.
const char* CVorennaSceneBaseGameLuaListener::ListenerName(const char* szName) { return szName ? szName : ""; }

// Visits the group's members from first to last and passes over empty slots. The count is read
// again on each turn, so a visit that shortens the group does not lead past its end. The group
// itself must not be null; callers look it up first.
template <class F>
void CVorennaSceneBaseGameLuaListener::ForEachInGroup(IInteractiveObjectsGroup* pGroup, F&& visit)
{
    for (int i = 0; i < pGroup->GetObjectCount(); ++i)
        if (CInteractiveObject* pObject = pGroup->GetObject(i))
            visit(pObject);
}

// The group is tried first: when a group and an object share a name, only the group's members are
// visited. The result tells whether the name was found, not whether anything was visited, so an
// empty group gives true and the caller reports nothing. The visitor is called once per member and
// must bear being called repeatedly.
template <class F>
bool CVorennaSceneBaseGameLuaListener::ForGroupOrObject(const char* szName, F&& visit)
{
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachInGroup(pGroup, visit);
        return true;
    }
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
    {
        visit(pObject);
        return true;
    }
    return false;
}

// The same walk with the order turned round: a name shared by an object and a group reaches the
// object alone. Exchanging the two helpers in a caller therefore changes what such a name means to
// the script.
template <class F>
bool CVorennaSceneBaseGameLuaListener::ForObjectOrGroup(const char* szName, F&& visit)
{
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
    {
        visit(pObject);
        return true;
    }
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachInGroup(pGroup, visit);
        return true;
    }
    return false;
}

void CVorennaSceneBaseGameLuaListener::Init()
{
    SceneAllocation::Trace("CVorennaSceneBaseGameLuaListener::Init");
    // Joined before the base Init, because the base layer loads the mission script at the end of
    // its own Init and calls made during loading need a listener. GetInstance makes the interface
    // if this is its first use in the mission.
    CVNLuaInterface::GetInstance()->AddGameListener(this);
    CVorennaSceneBaseStateProcessing::Init();
}

void CVorennaSceneBaseGameLuaListener::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBaseGameLuaListener::DeInit");
    // GetExisting does not make a new interface just to leave it. This has to come before the base
    // DeInit, which destroys the interface.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveGameListener(this);
    CVorennaSceneBaseStateProcessing::DeInit();
}

void CVorennaSceneBaseGameLuaListener::ReportBadName(const char* szOperation, const char* szName, const char* szWhat)
{
    // Made for each bad call, with no limit; the checks below only hold back the second, fuller
    // report.
    ORVEX_REPORT(szOperation, "%s %s does not exist", szWhat, ListenerName(szName));
    // Bounds both the stored names and the second report. A script that builds new wrong names
    // each frame stops adding to them once MAX_REPORTED_NAMES entries are held.
    if (m_ReportedNames.size() >= MAX_REPORTED_NAMES)
        return;
    // emplace's second value is false when the entry was held already, so a script that repeats
    // the same mistake each frame gets the fuller report once.
    if (!m_ReportedNames.emplace(szOperation, ListenerName(szName)).second)
        return;
    const SGameSession* pSession = ListenerSession();
    const STerrainInfo* pTerrain = pSession ? pSession->m_pTerrainInfo : nullptr;
    // The report blames the mission script's file. Without a terrain or a script name it falls
    // back on the scene file's name, so the reader still learns which mission it was.
    const char* szScript =
        (pTerrain && pTerrain->m_sMissionScript.GetLength() > 0) ? pTerrain->m_sMissionScript.GetBuffer() : GetName();
    ORVEX_REPORT_BAD_INPUT(szOperation, szScript, "%s: no %s named \"%s\"; nothing done", szOperation, szWhat,
                           ListenerName(szName));
}

// Two different cases give null. An index outside the player slots is a script mistake and is
// reported; a valid slot that holds no player is quiet, so a script may address the second player
// in a one-player mission without a report. Callers therefore just return on null and need not
// report again.
CPlayer* CVorennaSceneBaseGameLuaListener::ScriptPlayer(int iPlayer, const char* szOperation)
{
    if (!IsPlayerSlot(iPlayer))
    {
        ReportBadName(szOperation, std::to_string(iPlayer).c_str(), "player index");
        return nullptr;
    }
    return GetScenePlayer(iPlayer);
}

// Picks one of the script's three numbers by the difficulty in player 0's profile, also when two
// play. Without a profile the difficulty counts as 1, normal. With 1.5, 1.0 and 0.75 from the
// script, difficulty 0 gives 1.5, 1 gives 1.0, and 2 gives 0.75.
float CVorennaSceneBaseGameLuaListener::ByDifficulty(float fEasy, float fNormal, float fHard)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    const int32_t iDifficulty = pProfile ? pProfile->GetDifficulty() : 1;
    if (iDifficulty == 0)
        return fEasy;
    if (iDifficulty == 1)
        return fNormal;
    return fHard; // 2, and any value outside the three: hard
}

// To be called after the hit points were changed, since it counts only an object that is destroyed
// by now. The kill goes into player 0's current statistics, under the side the object's descriptor
// holds; an object of neither the allied nor the enemy side is not counted.
void CVorennaSceneBaseGameLuaListener::CountScriptKill(const CInteractiveObject* pObject)
{
    CStatistics* pStatistics = ListenerStatistics(0);
    if (!pStatistics || !pObject->IsDestroyed())
        return;
    if (pObject->GetDesc().m_eConflictSide == ECS_ALLIED)
        ++pStatistics->m_Current.m_iTeam0DestroyedByScripts;
    else if (pObject->GetDesc().m_eConflictSide == ECS_ENEMY)
        ++pStatistics->m_Current.m_iTeam1DestroyedByScripts;
}

void CVorennaSceneBaseGameLuaListener::SetHitPointsWhole(CInteractiveObject* pObject, float fRatio)
{
    // The ratio is of the descriptor's maximum, not of the present hit points: with a maximum of
    // 200, a ratio of 0.25 sets 50 whatever the object had before. The ratio is not limited here.
    pObject->SetHitPoints(pObject->GetDesc().m_fMaxHitPoints * fRatio);
}

void CVorennaSceneBaseGameLuaListener::ActivateObject(const char* szName)
{
    // Takes single objects only. A group's name is reported as missing here; ActivateGroup and
    // SetActive accept those.
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        pObject->SetEnabled(true);
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::ActivateObject", szName, "object");
}

// Players and cameras

void CVorennaSceneBaseGameLuaListener::SwitchToCamera(const char* szCamera, float fBlendTime, int iPlayer)
{
    CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::SwitchToCamera");
    if (!pPlayer)
        return;
    // A scene camera, else a plane seen through the plane cameras.
    if (!GetCamera(ListenerName(szCamera)) && !GetPlane(ListenerName(szCamera)))
        ReportBadName("CVorennaSceneBaseGameLuaListener::SwitchToCamera", szCamera, "camera or plane");
    // The switch is asked for even when the name has just been reported: the check above only
    // reports, and the camera manager then gets the name as the script gave it, or an empty one
    // for null.
    pPlayer->GetCameraManager()->SwitchToCamera(ListenerName(szCamera), fBlendTime);
}

void CVorennaSceneBaseGameLuaListener::SwitchPlayerAIController(bool bAI, int iPlayer)
{
    if (CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::SwitchPlayerAIController"))
        pPlayer->SwitchAIControl(bAI);
}

void CVorennaSceneBaseGameLuaListener::EnableRetardedMode(int iPlayer, bool bOn)
{
    if (CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::EnableRetardedMode"))
        pPlayer->SetRetardedMode(bOn);
}

int CVorennaSceneBaseGameLuaListener::GetPlayerControlMode(int iPlayer)
{
    // Walks from player to plane to controller manager, and a missing link anywhere gives -1. A
    // bad index is reported by ScriptPlayer; a player without a plane is not.
    const CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::GetPlayerControlMode");
    const CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    if (!pControllers)
        return -1;
    const int32_t iMode = pControllers->GetControlOwner();
    // The script sees only 0, 1, 2 or -1. An owner value outside those three is turned into -1
    // instead of being handed on.
    return (iMode >= 0 && iMode <= 2) ? iMode : -1;
}

float CVorennaSceneBaseGameLuaListener::GetPlayerAlt(int iPlayer)
{
    // Called here only for the index check and its report; the height comes from the player's
    // object. A missing player or object gives 0, which is also a possible height, so the script
    // cannot tell the two apart. GetObjectAltitude answers -1 for a missing object instead.
    if (!ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::GetPlayerAlt"))
        return 0.0f;
    const CInteractiveObject* pObject = GetPlayerObject(iPlayer);
    return pObject ? pObject->GetPosition().z : 0.0f;
}

bool CVorennaSceneBaseGameLuaListener::IsTargetCameraEnable(int iPlayer)
{
    const CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::IsTargetCameraEnable");
    // A missing player answers false, as does a view through any other kind of camera.
    return pPlayer &&
           pPlayer->GetCameraManager()->GetCurrentCameraKind() == CPlayerVNCameraManager::CAMERA_KIND_TARGET;
}

void CVorennaSceneBaseGameLuaListener::EnableInCloudEffect(bool bOn, int iPlayer)
{
    if (CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::EnableInCloudEffect"))
        pPlayer->GetCloudIndicator()->SetActive(bOn);
}

void CVorennaSceneBaseGameLuaListener::AddSecondaryWeapon(int iPlayer, const char* szWeapon)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::AddSecondaryWeapon";
    const CPlayer* pPlayer = ScriptPlayer(iPlayer, szMethod);
    CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
    if (!pPlane)
        return;
    const int32_t iKind = ScriptWeaponKind(szMethod, szWeapon);
    // Nothing is rebuilt when the text names no weapon kind or when the plane does not take the
    // kind, so the plane's present weapons stay as they are.
    if (iKind == EWT_NONE || !pPlane->AddSecondaryWeapon(iKind))
        return;
    // The plane has taken the new kind by now, so making the weapons here includes it. The second
    // weapon that was selected is then chosen again on the fresh set, and last the new kind is
    // shown.
    pPlane->CreateWeapons();
    pPlane->ChangeSecondWeapon(pPlane->GetSecondWeapon());
    pPlane->ShowSecondaryWeapon(iKind);
}

void CVorennaSceneBaseGameLuaListener::AddRumble(int iPlayer, float fFirst, float fSecond)
{
    if (CPlayer* pPlayer = ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::AddRumble"))
        pPlayer->GetRumbleManager()->AddRumble(fFirst, fSecond, 0);
}

// Mission flow, objectives and checkpoints

void CVorennaSceneBaseGameLuaListener::SwitchCinematicMode(int iFlag)
{
    const SGameSession* pSession = ListenerSession();
    // Keeps the lowest eight bits only: 256 becomes 0 and 257 becomes 1.
    const int iLow = iFlag & 0xFF; // a one-byte flag from the script
    const int iCurrent = (pSession && pSession->m_bCinematicMode) ? 1 : 0;
    // Asking for the mode the session already has sends nothing, so a script may repeat the call
    // each frame without starting the change again.
    if (iLow == iCurrent || !GetStateMachine())
        return;
    // Only 1 means enter; any other value that passed the test means leave. The session's flag is
    // not written here: this function only sends the event.
    GetStateMachine()->SendEvent(iLow == 1 ? EVENT_ENTER_CINEMATIC : EVENT_LEAVE_CINEMATIC, 0.0f);
}

namespace
{
// A script's fade time: a negative or not finite one is reported and taken as 0 (at once).
float ScriptFadeTime(float fFadeTime, const char* szMethod)
{
    // isfinite turns away infinities and not-a-number, which a script can get from a division by
    // zero. A time of 0 is accepted and means at once.
    if (std::isfinite(fFadeTime) && fFadeTime >= 0.0f)
        return fFadeTime;
    ORVEX_REPORT_BAD_INPUT(szMethod, "mission script", "curtain fade time %g is not a time; using 0",
                           static_cast<double>(fFadeTime));
    return 0.0f;
}
} // namespace

void CVorennaSceneBaseGameLuaListener::ShowCurtain(float fFadeTime)
{
    // The world or its curtain may be missing, for example after a stopped start, and then nothing
    // is shown and the fade time is not even checked. The log line gives the time really used, so
    // a time of -2 is logged as 0.0.
    CVorennaWorld* pWorld = GetVorennaWorld();
    CBlackCurtain* pCurtain = pWorld ? pWorld->GetBlackCurtain() : nullptr;
    if (!pCurtain)
        return;
    const float fTime = ScriptFadeTime(fFadeTime, "CVorennaSceneBaseGameLuaListener::ShowCurtain");
    pCurtain->Show(fTime);
    OrvexRunLog("black curtain: shown over %.1f s", static_cast<double>(fTime));
}

void CVorennaSceneBaseGameLuaListener::HideCurtain(float fFadeTime)
{
    CVorennaWorld* pWorld = GetVorennaWorld();
    if (CBlackCurtain* pCurtain = pWorld ? pWorld->GetBlackCurtain() : nullptr)
        pCurtain->Hide(ScriptFadeTime(fFadeTime, "CVorennaSceneBaseGameLuaListener::HideCurtain"));
}

void CVorennaSceneBaseGameLuaListener::MissionAccomplished(float /*fDelay*/)
{
    // The outcome is decided: no goal is called back after this frame's.
    if (CGoalManager* pGoals = GetGoalManager())
        pGoals->RemoveAllGoals();
    // Comes after the goals were removed, so entering the new state cannot leave goals behind that
    // would still be called back. The script's delay is not used here, and the change goes through
    // a pending state.
    if (CVNStateMachine* pMachine = GetStateMachine())
        pMachine->GoToState(STATE_SUCCESS_PENDING);
}

// Works like MissionAccomplished: goals away first, state second. Unlike success it goes straight
// to the failed state. Neither the reason nor the delay given by the script is used.
void CVorennaSceneBaseGameLuaListener::MissionFailed(const char* /*szReason*/, float /*fDelay*/)
{
    if (CGoalManager* pGoals = GetGoalManager())
        pGoals->RemoveAllGoals();
    if (CVNStateMachine* pMachine = GetStateMachine())
        pMachine->GoToState(STATE_MISSION_FAILED);
}

void CVorennaSceneBaseGameLuaListener::SetCheckpointMemory(const char* szKey, const char* szValue)
{
    // The entry goes to a manager that is not part of this scene object, so this class's DeInit
    // leaves it alone. Key and value are handed on as they came, without the null-to-empty step
    // the name lookups use.
    CLuaMemoryManager::GetInstance().SetEntry(szKey, szValue);
}

const char* CVorennaSceneBaseGameLuaListener::GetCheckpointMemory(const char* szKey)
{
    return CLuaMemoryManager::GetInstance().GetEntry(szKey);
}

void CVorennaSceneBaseGameLuaListener::RegisterCheckpoint(const char* szFunction)
{
    // Refused before anything is stored, so a call without a function name leaves the previous
    // checkpoint and the statistics kept with it untouched.
    if (!szFunction || !szFunction[0])
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::RegisterCheckpoint", szFunction, "checkpoint function");
        return;
    }
    CLuaMemoryManager::GetInstance().SetCheckpoint(szFunction);
    // Each present player's statistics are stored together with the function name, so that both
    // belong to the same moment. Slots without a player are passed over.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CStatistics* pStatistics = GetScenePlayer(i) ? ListenerStatistics(i) : nullptr)
            pStatistics->StoreCheckpoint();
}

void CVorennaSceneBaseGameLuaListener::SetObjectiveState(const char* szObjective, const char* szType,
                                                         const char* szState)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetObjectiveState";
    int32_t iType = -1;
    // Only the first letter counts, in either case: "Primary", "primary" and "P" all choose 0, and
    // 1 stands for a secondary objective. Texts are checked before the manager is looked up, so a
    // bad one is reported even in a mission without objectives.
    switch (ListenerLetter(szType))
    {
    case 'P':
        iType = 0;
        break;
    case 'S':
        iType = 1;
        break;
    default:
        ORVEX_REPORT(szMethod, "no such objective type: %s\n", ListenerName(szType));
        ReportBadName(szMethod, szType, "objective type");
        return;
    }
    int32_t iAction = -1;
    // C creates, A accomplishes, F fails and D removes. An unknown letter returns before the
    // manager is touched, so a misspelled state changes no objective.
    switch (ListenerLetter(szState))
    {
    case 'C':
        iAction = CMissionObjectivesManager::ACTION_CREATE;
        break;
    case 'A':
        iAction = CMissionObjectivesManager::ACTION_ACCOMPLISH;
        break;
    case 'F':
        iAction = CMissionObjectivesManager::ACTION_FAIL;
        break;
    case 'D':
        iAction = CMissionObjectivesManager::ACTION_REMOVE;
        break;
    default:
        ORVEX_REPORT(szMethod, "no such objective state: %s\n", ListenerName(szState));
        ReportBadName(szMethod, szState, "objective state");
        return;
    }
    CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager();
    if (!pObjectives)
        return;
    // Closing an objective the mission does not have is the script's mistake.
    const bool bClosing = iAction == CMissionObjectivesManager::ACTION_ACCOMPLISH ||
                          iAction == CMissionObjectivesManager::ACTION_FAIL;
    // The report does not stop the call: the state is still handed to the manager on the next
    // statement. Creating and removing are not checked, since an objective need not exist before
    // it is created.
    if (bClosing && !pObjectives->HasObjective(ListenerName(szObjective), iType == 1))
        ReportBadName(szMethod, szObjective, "objective");
    pObjectives->SetMissionObjectiveState(ListenerName(szObjective), iType == 1, iAction);
}

void CVorennaSceneBaseGameLuaListener::DeleteObjectives(const char* szKind)
{
    CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager();
    const char cKind = ListenerLetter(szKind);
    // Checked ahead of the manager, so a wrong letter is reported even when the scene has no
    // objectives manager.
    if (cKind != 'P' && cKind != 'S' && cKind != 'A')
    {
        ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::DeleteObjectives", "wrong parameter %s\n", ListenerName(szKind));
        ReportBadName("CVorennaSceneBaseGameLuaListener::DeleteObjectives", szKind, "objective kind");
        return;
    }
    if (!pObjectives)
        return;
    // The two tests are written as exclusions so that 'A' passes both: 'P' deletes the primary
    // ones, 'S' the secondary ones, and 'A' first the primary and then the secondary ones.
    if (cKind != 'S')
        pObjectives->DeletePrimaryObjectives();
    if (cKind != 'P')
        pObjectives->DeleteSecondaryObjectives();
}

void CVorennaSceneBaseGameLuaListener::SetPrimaryMissionAcomplished()
{
    if (CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager())
        pObjectives->SetPrimaryObjectivesAccomplished();
}

void CVorennaSceneBaseGameLuaListener::SetSecondaryMissionFailed()
{
    if (CMissionObjectivesManager* pObjectives = GetMissionObjectivesManager())
        pObjectives->FailOpenSecondaryObjectives();
}

bool CVorennaSceneBaseGameLuaListener::IsCoopEnable()
{
    const SGameSession* pSession = ListenerSession();
    // The game type is a set of bits, so the split-screen bit is tested by itself and other bits
    // do not matter. Without a session the answer is false. SetDamageMultiplier relies on this
    // too.
    return pSession && (pSession->m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0;
}

// Planes and paratroopers

void CVorennaSceneBaseGameLuaListener::SetTakeOffPermission(bool bAllowed)
{
    // The permission is given to the planes present now; a slot without a player or without a
    // plane is passed over and nothing is remembered for it.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CBasePlane* pPlane = GetScenePlayer(i) ? GetScenePlayer(i)->GetPlane() : nullptr)
            pPlane->SetTakeOffPermission(bAllowed);
}

int CVorennaSceneBaseGameLuaListener::GetPlaneSkin(const char* szName)
{
    // The answer is a number for the script: 0 for the one plane type, 1 for its ace variant, and
    // -1 for the other types.
    if (const CBasePlane* pPlane = GetPlane(ListenerName(szName)))
    {
        if (pPlane->GetPlaneType() == PLANE_TYPE_CATALINA)
            return 0;
        if (pPlane->GetPlaneType() == PLANE_TYPE_CATALINA_ACE)
            return 1;
        return -1;
    }
    // Only a name that finds no object at all is reported. An object that is not a plane gives the
    // same -1 quietly, as the script may ask this of any object.
    if (!GetInteractiveObject(ListenerName(szName)))
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetPlaneSkin", szName, "object");
    return -1; // missing, or not a plane
}

// The record of the plane's type; null without one.
static const SBasePlaneConfig* ListenerPlaneRecord(const CBasePlane& plane)
{
    // Looked up by the plane's type, so two planes of one type share a record. Callers test for
    // null before reading a name out of it.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(plane.GetPlaneType()) : nullptr;
}

const char* CVorennaSceneBaseGameLuaListener::GetPlaneCamouflage(const char* szPlane)
{
    const CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetPlaneCamouflage", szPlane, "plane");
        return nullptr;
    }
    // A plane whose type has no record also gives null, but without a report: the name was right
    // and only the data is missing. The calling side has to accept a null text in both cases.
    const SBasePlaneConfig* pRecord = ListenerPlaneRecord(*pPlane);
    return pRecord ? pRecord->m_sListName.AsChar() : nullptr;
}

const char* CVorennaSceneBaseGameLuaListener::GetPlaneType(const char* szPlane)
{
    const CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetPlaneType", szPlane, "plane");
        return nullptr;
    }
    // Same lookup as in GetPlaneCamouflage, but the record's menu name is answered instead of its
    // list name.
    const SBasePlaneConfig* pRecord = ListenerPlaneRecord(*pPlane);
    return pRecord ? pRecord->m_sMenuName.AsChar() : nullptr;
}

bool CVorennaSceneBaseGameLuaListener::IsPlaneTryingToLand(const char* szPlane)
{
    if (!GetPlane(ListenerName(szPlane)))
        ReportBadName("CVorennaSceneBaseGameLuaListener::IsPlaneTryingToLand", szPlane, "plane");
    return false; // landing comes with the planes' flight states
}

bool CVorennaSceneBaseGameLuaListener::IsPlaneLanded(const char* szPlane)
{
    // A plane that is taking off still counts as landed, so a script that waits for this to turn
    // false waits until the take-off state is over. A falling plane is neither landed nor flying,
    // so both questions answer false for it.
    if (const CBasePlane* pPlane = GetPlane(ListenerName(szPlane)))
        return pPlane->GetPlaneState().m_iState == EPS_LANDED || pPlane->GetPlaneState().m_iState == EPS_TAKINGOFF;
    ReportBadName("CVorennaSceneBaseGameLuaListener::IsPlaneLanded", szPlane, "plane");
    return false;
}

bool CVorennaSceneBaseGameLuaListener::IsPlaneFlying(const char* szPlane)
{
    // Only the flying state itself counts. It is not the opposite of IsPlaneLanded: a missing
    // plane and a falling one answer false to both.
    if (const CBasePlane* pPlane = GetPlane(ListenerName(szPlane)))
        return pPlane->GetPlaneState().m_iState == EPS_FLYING;
    ReportBadName("CVorennaSceneBaseGameLuaListener::IsPlaneFlying", szPlane, "plane");
    return false;
}

bool CVorennaSceneBaseGameLuaListener::IsPlaneLandingGearRetracted(const char* szPlane)
{
    // The gear position is a number, so a threshold decides: a gear still on its way in counts as
    // retracted only once it is below LANDING_GEAR_RETRACTED_BELOW.
    if (const CBasePlane* pPlane = GetPlane(ListenerName(szPlane)))
        return pPlane->GetLandingGear() < LANDING_GEAR_RETRACTED_BELOW;
    ReportBadName("CVorennaSceneBaseGameLuaListener::IsPlaneLandingGearRetracted", szPlane, "plane");
    return false;
}

void CVorennaSceneBaseGameLuaListener::SetPlaneKamikaze(const char* szName, bool bOn)
{
    // Members of a mixed group that are not planes are passed over quietly. The descriptor's type
    // is tested first and the cast then confirms it, so a wrong type leads to no call.
    auto kamikaze = [bOn](CInteractiveObject* pObject) {
        if (pObject->GetDesc().m_eObjectType != EOT_PLANE)
            return;
        if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
            pPlane->SetKamikaze(bOn);
    };
    // Written out instead of using ForGroupOrObject because a single name has to be a plane: the
    // name of some other object is reported here, while the same object inside a group is just
    // passed over.
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
        ForEachInGroup(pGroup, kamikaze);
    else if (CBasePlane* pPlane = GetPlane(ListenerName(szName)))
        pPlane->SetKamikaze(bOn);
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetPlaneKamikaze", szName, "plane or group");
}

void CVorennaSceneBaseGameLuaListener::JumpParatrooper(const char* szFrom, int /*iValue*/)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::JumpParatrooper";
    // A plane is preferred over a spawn point of the same name. Both are held as CEntity3D from
    // here on, since only the place and the heading are needed.
    CEntity3D* pFrom = GetPlane(ListenerName(szFrom));
    if (!pFrom)
        pFrom = GetSpawnPoint(ListenerName(szFrom));
    if (!pFrom)
    {
        ORVEX_REPORT(szMethod, "no such object to jump from: %s\n", ListenerName(szFrom));
        ReportBadName(szMethod, szFrom, "plane or spawn point");
        return;
    }
    // Each jump uses the one paratrooper held under this fixed name, so a second call sends the
    // same one off again from the new place. The script's integer has no part in it.
    CParatrooper* pParatrooper = GetParatrooper(PARATROOPER_NAME);
    if (!pParatrooper)
    {
        // The scene holds no paratrooper: nothing jumps.
        ReportBadName(szMethod, PARATROOPER_NAME, "paratrooper");
        return;
    }
    // It leaves from where the object is, heading as it heads, and takes part in the mission.
    const OrvexVector3f vFrom = pFrom->GetGlobalPosition();
    // World place and heading are used, so the jump begins where the object really is even when it
    // hangs on another entity.
    pParatrooper->Jump(vFrom, pFrom->GetGlobalDirection());
    // Enabled after Jump has set the place and heading, so it does not take part from wherever it
    // stood before.
    pParatrooper->SetEnabled(true);
    OrvexRunLog("paratrooper %s jumps from %s at (%.0f, %.0f, %.0f)", PARATROOPER_NAME, ListenerName(szFrom),
                static_cast<double>(vFrom.x), static_cast<double>(vFrom.y), static_cast<double>(vFrom.z));
}

void CVorennaSceneBaseGameLuaListener::MakePlaneFalling(const char* szPlane)
{
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::MakePlaneFalling", "%s : no such plane : %s \n",
                     "CVorennaSceneBaseGameLuaListener::MakePlaneFalling", ListenerName(szPlane));
        ReportBadName("CVorennaSceneBaseGameLuaListener::MakePlaneFalling", szPlane, "plane");
        return;
    }
    // A plane already falling changes nothing (and fires no state event).
    if (!pPlane->IsDestroyed())
        pPlane->SetPlaneState(EPS_FALLING);
}

void CVorennaSceneBaseGameLuaListener::MakeGroupFalling(const char* szGroup)
{
    IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szGroup));
    if (!pGroup)
    {
        ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::MakeGroupFalling", "%s : no such group : %s \n",
                     "CVorennaSceneBaseGameLuaListener::MakeGroupFalling", ListenerName(szGroup));
        ReportBadName("CVorennaSceneBaseGameLuaListener::MakeGroupFalling", szGroup, "group");
        return;
    }
    // From the last object to the first; dead planes fall too.
    for (int i = pGroup->GetObjectCount() - 1; i >= 0; --i)
    {
        // Changing a plane's state can set off other work, so the index is tested against the
        // present count on each turn; if the group has become shorter, the walk goes on downward
        // without reading past its end.
        CInteractiveObject* pObject = i < pGroup->GetObjectCount() ? pGroup->GetObject(i) : nullptr;
        // Only planes can fall: ships, vehicles and empty slots in a mixed group are passed over
        // without a report.
        if (!pObject || pObject->GetDesc().m_eObjectType != EOT_PLANE)
            continue;
        if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
            pPlane->SetPlaneState(EPS_FALLING);
    }
}

void CVorennaSceneBaseGameLuaListener::AllowPlayerToGiveOrders(bool bAllow)
{
    // Switches the whole master AI. CVorennaScene::TogglePause uses the same switch: it saves the
    // value when it freezes the mission and writes it back on unfreezing, so a change made while
    // the mission is frozen is overwritten.
    if (CMasterAI* pMasterAI = GetMasterAI())
        pMasterAI->SetActive(bAllow);
}

void CVorennaSceneBaseGameLuaListener::SetPilotSkill(const char* szPlane, const char* szSkill)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetPilotSkill";
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName(szMethod, szPlane, "plane");
        return;
    }
    // The game data answers an unknown name with the "Normal" record; the plane keeps its skill.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SPilotSkillDesc* pSkill = pGlobalData ? pGlobalData->m_gameData.GetAISkillConfig(ListenerName(szSkill)) : nullptr;
    // The name is compared with the record that came back, so a misspelled skill is told from a
    // real request for "Normal". Returning here leaves both the AI pilot and the plane as they
    // were.
    if (!pSkill || !pSkill->HasConfigName(ListenerName(szSkill)))
    {
        ReportBadName(szMethod, szSkill, "pilot skill");
        return;
    }
    // The AI pilot takes the record itself, while the plane further down keeps only a level
    // number. The two are set apart because a record need not belong to any level.
    if (CPlaneControllerManager* pControllers = pPlane->GetControllerManager())
        pControllers->GetAIPilot()->SetPilotSkill(pSkill);
    for (int32_t iLevel = 0; iLevel < AI_SKILL_COUNT; ++iLevel)
    {
        const SPilotSkillDesc* pLevel = pGlobalData->m_gameData.GetAISkillDesc(iLevel);
        // A level matches when it is the very same record or when it bears the same name, and the
        // first match from level 0 upward is taken. Global data cannot be null here, since the
        // skill record above was read from it.
        if (pLevel == pSkill || (pLevel && pLevel->HasConfigName(ListenerName(szSkill))))
        {
            pPlane->SetPilotSkill(iLevel);
            return;
        }
    }
    // A named skill of no level: the AI pilot has the record, the plane keeps its level.
}

void CVorennaSceneBaseGameLuaListener::SetConflictSide(const char* szPlane, const char* szSide)
{
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetConflictSide", szPlane, "plane");
        return;
    }
    // The side is written first, so that whatever the pilot and the markers read from the plane's
    // descriptor below is already the new side.
    pPlane->GetDesc().m_eConflictSide = GetConflictSide(szSide);
    // An attacking AI pilot is bound anew to the mission area for its new side.
    CPlaneControllerManager* pControllers = pPlane->GetControllerManager();
    CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
    const SGameSession* pSession = ListenerSession();
    const STerrainInfo* pTerrain = pSession ? pSession->m_pTerrainInfo : nullptr;
    // Only a pilot with an attack order is given the area again; one with another order just flies
    // on under the new side. Without a terrain there is no area to give.
    if (pPilot && pTerrain && CAIPlaneController::IsAttackOrder(pPilot->GetOrderType()))
    {
        // The box is held as centre and half sizes. Sideways it stays a margin inside the terrain:
        // a half size of 10000 with a margin of 500 gives 9500. In height the centre is lowered by
        // half the floor drop while the half height stays: with heights 0 to 3000 and a drop of
        // 200, the centre is 1400 and the half height 1500, so the box reaches from -100 to 2900.
        SAIPlaneArea area;
        area.m_afCentre[0] = pTerrain->m_fCentreX;
        area.m_afCentre[1] = pTerrain->m_fCentreY;
        area.m_afCentre[2] = (pTerrain->m_fMaxHeight + pTerrain->m_fMinHeight - CONFLICT_AREA_FLOOR_DROP) * 0.5f;
        area.m_afHalfExtents[0] = pTerrain->m_fHalfSizeX - CONFLICT_AREA_MARGIN;
        area.m_afHalfExtents[1] = pTerrain->m_fHalfSizeY - CONFLICT_AREA_MARGIN;
        area.m_afHalfExtents[2] = (pTerrain->m_fMaxHeight - pTerrain->m_fMinHeight) * 0.5f;
        pPilot->SetConflictSide(area);
    }
    // Player 0's HUD markers build the plane's marker anew for its new side.
    if (CPlayer* pPlayer = GetPlayer(0))
    {
        // The old entry is removed before the plane is added again, so the marker is made from the
        // new side and not kept. The last argument asks for a shown marker, whatever the plane's
        // marker was like before. Only player 0's markers are renewed.
        pPlayer->GetMarkers()->RemoveObject(pPlane);
        pPlayer->GetMarkers()->AddObject(0, pPlane, true);
    }
}

// Objects and groups

bool CVorennaSceneBaseGameLuaListener::IsObjectDestroyed(const char* szName)
{
    // A missing object answers false, just like a living one, so a script that waits for the
    // destruction of a misspelled name goes on waiting; the report is what shows the mistake.
    // Group names are not accepted.
    if (const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        return pObject->IsDestroyed();
    ReportBadName("CVorennaSceneBaseGameLuaListener::IsObjectDestroyed", szName, "object");
    return false;
}

bool CVorennaSceneBaseGameLuaListener::IsObjectEnabled(const char* szName)
{
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        // One enabled member is enough, and the loop is written out so that it can stop there.
        // Destroyed members are not left out, as only the enabled state is asked for. An empty
        // group gives false without a report.
        for (int i = 0; i < pGroup->GetObjectCount(); ++i)
            if (const CInteractiveObject* pObject = pGroup->GetObject(i))
                if (pObject->IsEnabled())
                    return true;
        return false;
    }
    if (const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        return pObject->IsEnabled();
    ReportBadName("CVorennaSceneBaseGameLuaListener::IsObjectEnabled", szName, "object or group");
    return false;
}

float CVorennaSceneBaseGameLuaListener::GetObjectsHealthPoint(const char* szName)
{
    // The object's display ratio is answered, and -1 marks a name that was not found. A group's
    // name is not accepted.
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        return pObject->GetDisplayHealthRatio();
    ReportBadName("CVorennaSceneBaseGameLuaListener::GetObjectsHealthPoint", szName, "object");
    return -1.0f;
}

void CVorennaSceneBaseGameLuaListener::ActivateGroup(const char* szGroup)
{
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szGroup)))
        ForEachInGroup(pGroup, [](CInteractiveObject* pObject) { pObject->SetEnabled(true); });
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::ActivateGroup", szGroup, "group");
}

// Counts the living members, enabled or not. In a group of five with one destroyed and two of the
// living ones disabled this gives 4, while GetNumOfActiveObjectsInGroup gives 2. A missing group
// gives 0, the same as a group whose members are all destroyed, so only the report tells the two
// apart.
int CVorennaSceneBaseGameLuaListener::GetNumOfObjectsInGroup(const char* szGroup)
{
    IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szGroup));
    if (!pGroup)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetNumOfObjectsInGroup", szGroup, "group");
        return 0;
    }
    int iCount = 0;
    ForEachInGroup(pGroup, [&iCount](CInteractiveObject* pObject) { iCount += pObject->IsDestroyed() ? 0 : 1; });
    return iCount;
}

int CVorennaSceneBaseGameLuaListener::GetNumOfActiveObjectsInGroup(const char* szGroup)
{
    IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szGroup));
    if (!pGroup)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetNumOfActiveObjectsInGroup", szGroup, "group");
        return 0;
    }
    int iCount = 0;
    ForEachInGroup(pGroup, [&iCount](CInteractiveObject* pObject) {
        // Both conditions are needed: a member destroyed while enabled must not count, nor one
        // that waits disabled for a later part of the mission.
        iCount += (!pObject->IsDestroyed() && pObject->IsEnabled()) ? 1 : 0;
    });
    return iCount;
}

void CVorennaSceneBaseGameLuaListener::SetActive(const char* szName, bool bActive)
{
    // Switches group members and single objects alike. A bad name is reported, but the function
    // does not return there: the step for the wingmen below is still done.
    if (!ForGroupOrObject(szName, [bActive](CInteractiveObject* pObject) { pObject->SetEnabled(bActive); }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetActive", szName, "object or group");
    // The wingmen's markers, whatever the name was.
    if (IInteractiveObjectsGroup* pWingmen = GetWingmenGroup())
        ForEachInGroup(pWingmen, [](CInteractiveObject* pObject) {
            // Runs after the switch above, so wingmen who were enabled by this very call are seen
            // as enabled. The objective bit is set for each of them, the targetable bit only for
            // the enabled; a disabled one keeps the targetable bit it had.
            pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_OBJECTIVE;
            if (pObject->IsEnabled())
                pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
        });
}

void CVorennaSceneBaseGameLuaListener::SetMarkerVisible(const char* szName, bool bVisible)
{
    // Dead and disabled objects keep their markers as they are.
    if (!ForObjectOrGroup(szName, [this, bVisible](CInteractiveObject* pObject) {
            if (pObject->IsDestroyed() || !pObject->IsEnabled())
                return;
            // Two things have to agree: the marker in each player's HUD and the descriptor's bit,
            // which GAME_IsAnyMarkerVisible reads later. Changing one without the other would make
            // the script's answer differ from what the call asked the HUD to show.
            ShowMarkerToPlayers(pObject, bVisible);
            if (bVisible)
                pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
            else
                pObject->GetDesc().m_uFlags &= ~SInteractiveObjectDesc::FLAG_TARGETABLE;
        }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetMarkerVisible", szName, "object or group");
}

void CVorennaSceneBaseGameLuaListener::MarkAsObjective(const char* szName, bool bObjective)
{
    // False clears the objective bit only: the marker stays.
    if (!ForObjectOrGroup(szName, [this, bObjective](CInteractiveObject* pObject) {
            // Dead and disabled objects are left out in both directions, so clearing the objective
            // mark of a destroyed object does nothing either.
            if (pObject->IsDestroyed() || !pObject->IsEnabled())
                return;
            if (!bObjective)
            {
                pObject->GetDesc().m_uFlags &= ~SInteractiveObjectDesc::FLAG_OBJECTIVE;
                return;
            }
            ShowMarkerToPlayers(pObject, true);
            // An objective also needs a shown marker, so both bits are set together. After a call
            // with true and then one with false, the objective bit is gone and the targetable one
            // is still set, so GAME_IsAnyMarkerVisible goes on answering true.
            pObject->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE | SInteractiveObjectDesc::FLAG_OBJECTIVE;
        }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::MarkAsObjective", szName, "object or group");
}

float CVorennaSceneBaseGameLuaListener::GetDistanceBetweenObjects2D(const char* szA, const char* szB)
{
    const CInteractiveObject* pA = GetInteractiveObject(ListenerName(szA));
    const CInteractiveObject* pB = GetInteractiveObject(ListenerName(szB));
    if (!pA || !pB)
    {
        // One name is reported per call: the second only when the first was found. When both are
        // wrong, the second comes up after the first has been corrected. The answer of -1 cannot
        // be a real distance.
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetDistanceBetweenObjects2D", pA ? szB : szA, "object");
        return -1.0f;
    }
    const OrvexVector3f& a = pA->GetPosition();
    const OrvexVector3f& b = pB->GetPosition();
    // The height difference is given as 0, so two objects 3 apart in x and 4 in y are 5 apart
    // however far one is above the other.
    return ListenerLength(a.x - b.x, a.y - b.y, 0.0f);
}

float CVorennaSceneBaseGameLuaListener::GetDistanceBetweenObjects3D(const char* szA, const char* szB)
{
    const CInteractiveObject* pA = GetInteractiveObject(ListenerName(szA));
    const CInteractiveObject* pB = GetInteractiveObject(ListenerName(szB));
    if (!pA || !pB)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::GetDistanceBetweenObjects3D", pA ? szB : szA, "object");
        return -1.0f;
    }
    const OrvexVector3f& a = pA->GetPosition();
    const OrvexVector3f& b = pB->GetPosition();
    // With differences of 3, 4 and 12 this gives 13, where the 2D function gives 5.
    return ListenerLength(a.x - b.x, a.y - b.y, a.z - b.z);
}

void CVorennaSceneBaseGameLuaListener::MakeImmortal(const char* szName, bool bImmortal)
{
    // Applied to each member without looking at its state, so disabled objects get the setting
    // before they are enabled later.
    if (!ForGroupOrObject(szName, [bImmortal](CInteractiveObject* pObject) { pObject->SetImmortal(bImmortal); }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::MakeImmortal", szName, "object or group");
}

void CVorennaSceneBaseGameLuaListener::KillObject(const char* szName)
{
    // An object that was dead already is counted again, as the game always has.
    if (!ForGroupOrObject(szName, [](CInteractiveObject* pObject) {
            // A disabled living object is left alone; CountScriptKill then finds it not destroyed
            // and does not count it. The count has to come after the hit points were set, because
            // it reads the result.
            if (!pObject->IsDestroyed() && pObject->IsEnabled())
                pObject->SetHitPoints(0.0f);
            CountScriptKill(pObject);
        }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::KillObject", szName, "object or group");
}

void CVorennaSceneBaseGameLuaListener::SetObjectHitPointsNormalized(const char* szName, float fRatio, int iPart)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetObjectHitPoints";
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachInGroup(pGroup, [&](CInteractiveObject* pObject) {
            // The part index has no effect for a group, whose members may be built differently:
            // whole hit points are set for each member and a part other than 0 only adds a report.
            if (iPart != 0)
                ORVEX_REPORT(szMethod,
                             "CVorennaSceneBaseGameLuaListener::SetObjectHitPoints - %s - Do you want to set hit points "
                             "for all objects in groups the sam physical part ???\n",
                             ListenerName(szName));
            // The state from before is kept so that a kill is counted only when this call caused
            // it. KillObject differs: it also counts an object that was dead beforehand.
            const bool bWasAlive = !pObject->IsDestroyed();
            SetHitPointsWhole(pObject, fRatio);
            if (bWasAlive && pObject->IsDestroyed())
                CountScriptKill(pObject);
        });
        return;
    }
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    if (!pObject)
    {
        ReportBadName(szMethod, szName, "object or group");
        return;
    }
    const bool bWasAlive = !pObject->IsDestroyed();
    // -1 means the object as a whole, and 0 up to the part count less one means a single part.
    // With 4 parts, 3 is the last valid index, and 4 is reported and changes nothing.
    if (iPart == -1)
        SetHitPointsWhole(pObject, fRatio);
    else if (iPart >= 0 && iPart < pObject->GetPhysicalState().GetCount())
    {
        pObject->GetPhysicalState()[iPart].SetHitPointsRatio(fRatio);
        // The part was written past the object itself, so the object is told afterwards. This has
        // to come before the test for a script kill below, which asks the object whether it is
        // destroyed now.
        pObject->NotifyHitPointsChanged();
    }
    else
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::SetObjectHitPoints - %s - Wrong Physical Part Index \n",
                     ListenerName(szName));
        ReportBadName(szMethod, std::to_string(iPart).c_str(), "physical part index");
        return;
    }
    // The return in the bad-index branch keeps a call that changed nothing from arriving here.
    if (bWasAlive && pObject->IsDestroyed())
        CountScriptKill(pObject);
}

void CVorennaSceneBaseGameLuaListener::ChangeObjectHitPoints(const char* szName, float fEasy, float fNormal,
                                                             float fHard)
{
    // Chosen once before the walk, so all members of a group get the same factor. With 0.5, 1 and
    // 2 from the script, hard difficulty passes 2 to each object that is not destroyed.
    const float fFactor = ByDifficulty(fEasy, fNormal, fHard);
    if (!ForObjectOrGroup(szName, [fFactor](CInteractiveObject* pObject) {
            if (!pObject->IsDestroyed())
                pObject->ScaleHitPoints(fFactor);
        }))
    {
        ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::ChangeObjectHitPoints", "%s : no such group/object: %s \n",
                     "CVorennaSceneBaseGameLuaListener::ChangeObjectHitPoints", ListenerName(szName));
        ReportBadName("CVorennaSceneBaseGameLuaListener::ChangeObjectHitPoints", szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::SetDamageMultiplier(const char* szName, float fEasy, float fNormal, float fHard)
{
    // The value and the co-operative flag are read once here and copied into the visitor, so each
    // member is judged by the same difficulty and game type.
    const float fValue = ByDifficulty(fEasy, fNormal, fHard);
    const bool bCoop = IsCoopEnable();
    if (!ForObjectOrGroup(szName, [fValue, bCoop](CInteractiveObject* pObject) {
            // Destroyed members are passed over without a report, so a script may set a whole
            // group that has already had losses.
            if (pObject->IsDestroyed())
                return;
            // A human player's plane in co-operative play keeps its multiplier.
            if (bCoop && pObject->GetDesc().m_eObjectType == EOT_PLANE && pObject->GetDesc().m_iPlayer != 0)
                return;
            // Unlike the factor in ChangeObjectHitPoints, this is handed over as the new
            // multiplier itself.
            pObject->SetDamageMultiplier(fValue);
        }))
    {
        ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::SetDamageMultiplier", "%s : no such group/object: %s \n",
                     "CVorennaSceneBaseGameLuaListener::SetDamageMultiplier", ListenerName(szName));
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetDamageMultiplier", szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::TeleportObject(const char* szName, const char* szSpawnPoint, float fSpeed)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::TeleportObject";
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    if (!pObject)
    {
        ReportBadName(szMethod, szName, "object");
        return;
    }
    // A wreck stays where it is, quietly. As this comes before the spawn point is looked up, a
    // wrong spawn point is not reported for a destroyed object.
    if (pObject->IsDestroyed())
        return;
    const CSpawnPoint* pSpawn = GetSpawnPoint(ListenerName(szSpawnPoint));
    if (!pSpawn)
    {
        ReportBadName(szMethod, szSpawnPoint, "spawn point");
        return;
    }
    // The object is taken off its parent first, because the place and orientation written next are
    // those of the world. Left as a child, it would have them added to its parent's.
    if (CEntity3D* pParent = pObject->GetParent())
        pParent->RemoveChild(pObject);
    // Where the point stands in the world: a point a script attached to a moving object goes
    // with it.
    pObject->SetPosition(pSpawn->GetGlobalPosition());
    pObject->SetOrientation(pSpawn->GetGlobalOrientationMatrix());
    // A ship's trails, smoke and fires start afresh at the spawn point instead of streaking
    // across the jump.
    if (CBaseShip* pShip = GetShip(ListenerName(szName)))
    {
        if (CShipModel* pModel = pShip->GetShipModel())
            pModel->ResetParticleEffects();
        // The steps below are for planes only, so a ship is finished here.
        return;
    }
    // Any other object that is not a plane, such as a ground vehicle, is finished after this
    // lookup: for it, moving and turning were all there was to do.
    CBasePlane* pPlane = GetPlane(ListenerName(szName));
    if (!pPlane)
        return;
    // A plane starts afresh at the spawn point: its cockpit inputs, its manual controls, its
    // player's flight model, its visual model and its steering ghost are reset, and it stands
    // on the landing place it was put on or flies.
    pPlane->ResetControls();
    if (CPlaneControllerManager* pControllers = pPlane->GetControllerManager())
        pControllers->ResetManualControl();
    CPlaneControlManager* pControls = pPlane->GetControlManager();
    if (pControls)
        pControls->ResetPlayerControl();
    if (CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
        pModel->Reset();
    if (CVirtualPlane* pVirtual = pPlane->GetVirtualPlane())
        pVirtual->ResetToPlane();
    // Looks for a landing place under the new position, so it has to come after the object was
    // moved, and it is done before the motion starts again.
    pPlane->DetectLandingPlace();
    // It flies on at the speed given, or starts at rest.
    pPlane->RestartMotion(fSpeed >= 0.0f ? fSpeed : 0.0f);
    // A negative speed means at rest and leaves the control manager's speed alone: -1 restarts the
    // motion at 0 and skips this call, while 120 is given to both.
    if (pControls && fSpeed >= 0.0f)
        pControls->SetSpeed(fSpeed);
    // Its player's view does not blend across the jump: a running blend ends at once.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
    {
        CPlayer* pPlayer = GetScenePlayer(i);
        // Only players who fly this very plane are affected; for a plane flown by the AI the loop
        // finds nobody.
        if (!pPlayer || pPlayer->GetPlane() != pPlane)
            continue;
        if (CPlaneVNCameraManager* pCameras = pPlayer->GetCameraManager()->GetPlaneCameras())
        {
            pCameras->SkipBlend();
            OrvexRunLog("teleport: player %d's view of %s catches up with the plane at %s", static_cast<int>(i),
                        ListenerName(szName), ListenerName(szSpawnPoint));
        }
    }
}

// Moves an object nearer to the target, or out to the radius when it is closer than that, while
// keeping the side of the target it was on. It ends at the target's height, raised if the ground
// is too near, and faces the target level.
void CVorennaSceneBaseGameLuaListener::SphereTeleportObject(const char* szName, const char* szTarget, float fRadius)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SphereTeleportObject";
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    const CInteractiveObject* pTarget = GetInteractiveObject(ListenerName(szTarget));
    if (!pObject || !pTarget)
    {
        // One missing name is reported per call, the object's before the target's, and nothing is
        // moved unless both are found.
        ReportBadName(szMethod, pObject ? szTarget : szName, "object");
        return;
    }
    const OrvexVector3f vTarget = pTarget->GetPosition();
    // The start is taken at the target's height, so the distance and the direction that follow are
    // horizontal and a great height difference does not count as distance.
    const OrvexVector3f vFrom(pObject->GetPosition().x, pObject->GetPosition().y, vTarget.z);
    OrvexVector3f vDir(vTarget.x - vFrom.x, vTarget.y - vFrom.y, 0.0f);
    const float fDistance = ListenerLength(vDir.x, vDir.y, 0.0f);
    // Only components other than 0 are divided. If one of them is not 0, neither is the distance;
    // with the object straight above or below the target both stay 0 and no division by zero is
    // made.
    if (vDir.x != 0.0f)
        vDir.x /= fDistance;
    if (vDir.y != 0.0f)
        vDir.y /= fDistance;
    // From outside the sphere the object ends halfway between its old distance and the radius:
    // with a radius of 500 and a distance of 1000 it is put at 750. From inside it is moved out to
    // the radius: 1500 and 1000 give 1500.
    const float fKeep = fRadius > fDistance ? fRadius : fRadius + (fDistance - fRadius) * 0.5f;
    OrvexVector3f vNew(vTarget.x - vDir.x * fKeep, vTarget.y - vDir.y * fKeep, vTarget.z);
    float fHeight = 0.0f;
    // When the ground below is known, the point is lifted by just what is missing: if the least
    // height were 100 and the point 40 above ground, z would rise by 60. Without a ground height
    // the point stays as it is.
    if (GetHeightAboveGround(vNew, fHeight) && fHeight < SPHERE_TELEPORT_MIN_HEIGHT)
        vNew.z += SPHERE_TELEPORT_MIN_HEIGHT - fHeight;
    // As in TeleportObject, the object leaves its parent before a place in the world is written to
    // it.
    if (CEntity3D* pParent = pObject->GetParent())
        pParent->RemoveChild(pObject);
    pObject->SetPosition(vNew);
    // Without a horizontal distance there is no direction to face, and the columns would be all
    // zero, so the object keeps the orientation it had.
    if (fDistance > 0.0f)
    {
        // Forward along the direction to the target, side = up x forward, up = forward x side.
        const OrvexVector3f vSide(-vDir.y, vDir.x, 0.0f);
        // With the direction (1, 0, 0) the side is (0, 1, 0) and this gives (0, 0, 1). As the
        // direction is level and of length 1, up comes out vertical and of length 1 too, so the
        // three columns form a proper rotation.
        const OrvexVector3f vUp(vDir.y * 0.0f - 0.0f * vSide.y, 0.0f * vSide.x - vDir.x * 0.0f,
                                vDir.x * vSide.y - vDir.y * vSide.x);
        pObject->SetOrientation(OrvexMatrix3x3::FromColumns(vDir, vSide, vUp));
    }
    // A plane's visual model follows it at once; it stands on the landing place it was put on
    // or flies, with its cockpit inputs reset.
    if (CBasePlane* pPlane = GetPlane(ListenerName(szName)))
    {
        if (CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl())
            pModel->Reset();
        // Done after the plane has been moved, since it looks at the new position. No speed is set
        // here, unlike in TeleportObject.
        pPlane->DetectLandingPlace();
        pPlane->ResetControls();
    }
}

bool CVorennaSceneBaseGameLuaListener::IsObjectInCloud(const char* szName, int iLayer)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::IsObjectInCloud";
    const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    if (!pObject)
    {
        ORVEX_REPORT(szMethod, "object %s does not exist !", ListenerName(szName));
        ReportBadName(szMethod, szName, "object");
        return false;
    }
    CVorennaWorld* pWorld = GetVorennaWorld();
    CCloudsSystem* pClouds = pWorld ? pWorld->GetClouds() : nullptr;
    // A mission without clouds and a layer number out of range end in the same report. With three
    // layers the valid numbers are 0, 1 and 2.
    if (!pClouds || iLayer < 0 || iLayer >= pClouds->GetLayerCount())
    {
        ReportBadName(szMethod, std::to_string(iLayer).c_str(), "cloud layer");
        return false;
    }
    const OrvexVector3f& v = pObject->GetPosition();
    // A box around the object's position is tested and not the bare point, so an object just
    // beside a cloud can already count as inside. A half size of 5 would give a box 10 long on
    // each side. The object's own size plays no part.
    const OrvexAabb3d box(OrvexVector3f(v.x - CLOUD_TEST_HALF_SIZE, v.y - CLOUD_TEST_HALF_SIZE, v.z - CLOUD_TEST_HALF_SIZE),
                          OrvexVector3f(v.x + CLOUD_TEST_HALF_SIZE, v.y + CLOUD_TEST_HALF_SIZE, v.z + CLOUD_TEST_HALF_SIZE));
    return pClouds->IsInCloud(box, iLayer); // a layer without shapes answers false
}

float CVorennaSceneBaseGameLuaListener::GetObjectAltitude(const char* szName)
{
    // -1 for a missing object can also be a real height, so a script has to rely on the report to
    // notice a wrong name.
    if (const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        return pObject->GetPosition().z;
    ReportBadName("CVorennaSceneBaseGameLuaListener::GetObjectAltitude", szName, "object");
    return -1.0f;
}

float CVorennaSceneBaseGameLuaListener::GetObjectPathPosition(const char* szName)
{
    // Ships are tried before ground vehicles. A ship or vehicle without its control manager gives
    // 0 without a report, while -1 means that the name is neither.
    if (CBaseShip* pShip = GetShip(ListenerName(szName)))
        return pShip->GetShipControlManager() ? pShip->GetShipControlManager()->GetPathPosition() : 0.0f;
    if (CBaseGroundVehicle* pVehicle = GetGroundVehicle(ListenerName(szName)))
        return pVehicle->GetGroundControlManager() ? pVehicle->GetGroundControlManager()->GetPathPosition() : 0.0f;
    ReportBadName("CVorennaSceneBaseGameLuaListener::GetObjectPathPosition", szName, "ship or ground vehicle");
    return -1.0f;
}

void CVorennaSceneBaseGameLuaListener::SetObjectPathPosition(const char* szName, float fT)
{
    if (CBaseShip* pShip = GetShip(ListenerName(szName)))
    {
        if (CShipControlManager* pManager = pShip->GetShipControlManager())
            pManager->SetPathPosition(fT);
        // The ship has jumped along its path, so its trails and smoke start afresh, for the same
        // reason as in TeleportObject. Ground vehicles get no such step.
        if (CShipModel* pModel = pShip->GetShipModel())
            pModel->ResetParticleEffects();
        return;
    }
    if (CBaseGroundVehicle* pVehicle = GetGroundVehicle(ListenerName(szName)))
    {
        if (CGroundVehicleControlManager* pManager = pVehicle->GetGroundControlManager())
            pManager->SetPathPosition(fT);
        return;
    }
    ReportBadName("CVorennaSceneBaseGameLuaListener::SetObjectPathPosition", szName, "ship or ground vehicle");
}

void CVorennaSceneBaseGameLuaListener::SmoothPathFollow(const char* szName, const char* szPath, float fSpeed, int iLoop,
                                                        float fStart)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SmoothPathFollow";
    // A ground vehicle is preferred, and the ship is looked up only when there is none, so at most
    // one of the two pointers is set below.
    CBaseGroundVehicle* pVehicle = GetGroundVehicle(ListenerName(szName));
    CBaseShip* pShip = pVehicle ? nullptr : GetShip(ListenerName(szName));
    if (!pVehicle && !pShip)
    {
        ReportBadName(szMethod, szName, "ground vehicle or ship");
        return;
    }
    // Both names are checked before the state of the vehicle, so a wrong path is reported even
    // when the one that should follow it is already destroyed.
    CPath3D* pPath = GetPath(ListenerName(szPath));
    if (!pPath)
    {
        ReportBadName(szMethod, szPath, "path");
        return;
    }
    if (pVehicle)
    {
        // A destroyed vehicle is left where it is without a report, since a script may well order
        // one that was shot a moment ago. Any loop value other than 0 means that the path is
        // repeated.
        if (!pVehicle->IsDestroyed() && pVehicle->GetGroundControlManager())
            pVehicle->GetGroundControlManager()->FollowVehiclePath(pPath, fSpeed, iLoop != 0, fStart);
        return;
    }
    if (pShip->IsDestroyed())
        return;
    if (CShipControlManager* pManager = pShip->GetShipControlManager())
        pManager->FollowVehiclePath(pPath, fSpeed, iLoop != 0, fStart);
    // The path may begin away from the ship's present place, so its effects are reset here as
    // well.
    if (CShipModel* pModel = pShip->GetShipModel())
        pModel->ResetParticleEffects();
}

bool CVorennaSceneBaseGameLuaListener::IsInsideAABox(const char* szName, const char* szBox)
{
    const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    const CVNAABox* pBox = GetAABox(ListenerName(szBox));
    if (!pObject || !pBox)
    {
        // The object is checked first, and the kind given in the report goes with the name that
        // failed. A missing name answers false, as if the object were outside.
        ReportBadName("CVorennaSceneBaseGameLuaListener::IsInsideAABox", pObject ? szBox : szName,
                      pObject ? "box" : "object");
        return false;
    }
    // Only the object's position is tested, so a long ship counts as inside once that point is,
    // whatever its hull does.
    return pBox->IsPointInside(pObject->GetPosition());
}

// World, weather and rendering

void CVorennaSceneBaseGameLuaListener::SetPrecipitationEnabed(bool bEnabled)
{
    CVorennaWorld* pWorld = GetVorennaWorld();
    // A mission may have no world or no precipitation, and the call then does nothing and reports
    // nothing. RainEnable goes through here too.
    if (CPrecipitationManager* pRain = pWorld ? pWorld->GetPrecipitation() : nullptr)
        pRain->SetActive(bEnabled, false);
}

void CVorennaSceneBaseGameLuaListener::RainEnable(bool bOn)
{
    // Without a precipitation manager there is no rain to switch.
    SetPrecipitationEnabed(bOn);
}

void CVorennaSceneBaseGameLuaListener::RainIntensity(float fIntensity)
{
    CVorennaWorld* pWorld = GetVorennaWorld();
    // Like the switch above, this does nothing when the mission has no precipitation. The script's
    // number is stored as it comes, without a limit.
    CPrecipitationManager* pRain = pWorld ? pWorld->GetPrecipitation() : nullptr;
    // The manager's intensity: each frame's update gives every screen's rain that times the fade.
    if (pRain)
        pRain->m_fIntensity = fIntensity;
}

void CVorennaSceneBaseGameLuaListener::SetWorldFogDistance(float fFactor)
{
    CVorennaWorld::SetLinearFog(fFactor);
}

void CVorennaSceneBaseGameLuaListener::SetShadowBias(int iCascade, float fBias)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetShadowBias";
    // Cascades are numbered from 0 to SHADOW_CASCADES less one. A number outside is a script
    // mistake and goes through ReportBadName, while a light without a shadow map is only noted
    // further down.
    if (iCascade < 0 || iCascade >= SHADOW_CASCADES)
    {
        ReportBadName(szMethod, std::to_string(iCascade).c_str(), "shadow cascade");
        return;
    }
    // At the lower qualities the world has taken the light's shadow map off: nothing to set.
    if (CScriptRenderSettings::SetPlaneShadowBias(iCascade, fBias) != CScriptRenderSettings::SHADOW_SET)
        ORVEX_REPORT(szMethod, "No shadow component on the light PlaneShadow; cascade %d unchanged", iCascade);
}

void CVorennaSceneBaseGameLuaListener::SetShadowCascadeRange(int iCascade, float fRange)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetShadowCascadeRange";
    // The same range rule as in SetShadowBias, checked before the light is touched.
    if (iCascade < 0 || iCascade >= SHADOW_CASCADES)
    {
        ReportBadName(szMethod, std::to_string(iCascade).c_str(), "shadow cascade");
        return;
    }
    if (CScriptRenderSettings::SetPlaneShadowCascadeRange(iCascade, fRange) != CScriptRenderSettings::SHADOW_SET)
        ORVEX_REPORT(szMethod, "No shadow component on the light PlaneShadow; cascade %d unchanged", iCascade);
}

// Benchmarks, menus, script waits, markers, attachments, vehicles, ships, effects and
// rendering

namespace
{
// The object's turrets: a plane's own, a ship's or a ground vehicle's; null for other kinds.
CTurretsSetup* ListenerTurrets(CInteractiveObject* pObject)
{
    // The descriptor's type chooses the class to cast to, and ships and ground vehicles share the
    // one that holds their turrets. An object whose class does not fit its type gives null instead
    // of a wrong pointer.
    switch (pObject->GetDesc().m_eObjectType)
    {
    case EOT_PLANE:
    {
        CBasePlane* pPlane = dynamic_cast<CBasePlane*>(pObject);
        return pPlane ? pPlane->GetTurrets() : nullptr;
    }
    case EOT_SHIP:
    case EOT_VEHICLE:
    {
        CBaseVehicle* pVehicle = dynamic_cast<CBaseVehicle*>(pObject);
        return pVehicle ? pVehicle->GetTurrets() : nullptr;
    }
    default:
        return nullptr;
    }
}

// A script's number as a count: truncated toward zero, the integers' ends beyond them, 0 for
// not a number.
int32_t ListenerTruncate(float fValue)
{
    // Has to be first: comparisons with not-a-number are false, so it would pass both limits below
    // and reach the cast.
    if (std::isnan(fValue))
        return 0;
    // Casting a float that does not fit an int32_t is undefined, so the ends are handled before
    // the cast. As a float this limit is really 2147483648; the next smaller float is 2147483520,
    // which fits.
    if (fValue >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (fValue <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // Rounds toward zero: 12.9 gives 12 and -2.7 gives -2.
    return static_cast<int32_t>(fValue);
}
} // namespace

void CVorennaSceneBaseGameLuaListener::ShowMarkerToPlayers(CInteractiveObject* pObject, bool bShow)
{
    // Each present player has markers of his own, and the slot number is passed along with the
    // object. The descriptor's flag bits are not changed here; SetMarkerVisible and
    // MarkAsObjective do that themselves.
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayer* pPlayer = GetScenePlayer(i))
            pPlayer->GetMarkers()->AddObject(i, pObject, bShow);
}

// Answers whether the point would end up following itself if it were made to follow the entity.
// Say A follows B and B follows C: asked for point C and entity A, the walk goes A, B, C, meets
// the point and answers true. A null entity answers false.
bool CVorennaSceneBaseGameLuaListener::WouldFollowItself(const CWayPoint* pPoint, const CEntity3D* pEntity)
{
    // Existing followings never loop, so the walk ends.
    for (const CEntity3D* pNext = pEntity; pNext;)
    {
        if (pNext == pPoint)
            return true;
        // Only way points can follow something, so any other entity ends the chain, as does a
        // point that follows nothing.
        const CWayPoint* pFollowing = dynamic_cast<const CWayPoint*>(pNext);
        pNext = pFollowing ? pFollowing->GetFollowed() : nullptr;
    }
    return false;
}

// An interactive object is preferred over a camera of the same name. A name that is neither gives
// null without a report, and the attaching functions pass that null on, which is the same value
// DetachObject uses to let a child go.
CEntity3D* CVorennaSceneBaseGameLuaListener::AttachParent(const char* szParent)
{
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szParent)))
        return pObject;
    return GetCamera(ListenerName(szParent));
}

void CVorennaSceneBaseGameLuaListener::StartBenchmark() {}

void CVorennaSceneBaseGameLuaListener::StopBenchmark() {}

void CVorennaSceneBaseGameLuaListener::EnableHardwareReset(float /*fValue*/) {}

void CVorennaSceneBaseGameLuaListener::TankFakeShotFire(const char* /*szName*/) {}


void CVorennaSceneBaseGameLuaListener::ShowTutorial(int iTutorial)
{
    if (CGameMenuFlash* pMenu = GetGameMenu())
        pMenu->ShowTutorial(iTutorial);
}

void CVorennaSceneBaseGameLuaListener::WaitSeconds(lua_State* pState, VScriptInstance* pInstance, float fSeconds)
{
    // Nothing waits inside this call: the pause manager is given the script's state and the time.
    // Without a manager the script simply runs on.
    if (CLuaScriptPauseManager* pPause = GetScriptPauseManager())
        pPause->Pause(pState, pInstance, fSeconds);
}

bool CVorennaSceneBaseGameLuaListener::GAME_IsAnyMarkerVisible(const char* szName)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::GAME_IsAnyMarkerVisible";
    // Reads the descriptor's bit and not the HUD, so it answers what SetMarkerVisible,
    // MarkAsObjective and SetActive have written. Destroyed objects are not left out.
    if (const CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
        return (pObject->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE) != 0;
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        // One member with the bit is enough, so the loop stops at the first. An empty group
        // answers false without a report.
        for (int i = 0; i < pGroup->GetObjectCount(); ++i)
            if (const CInteractiveObject* pObject = pGroup->GetObject(i))
                if (pObject->GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE)
                    return true;
        return false;
    }
    ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::GAME_IsAnyMarkerVisible: there is no group or object with given name: %s\n",
                 ListenerName(szName));
    ReportBadName(szMethod, szName, "object or group");
    return false;
}

namespace
{
// The named object's turrets (none for a missing name, without a report): a live one gets the
// set bits when bOn, and any other loses the cleared bits.
void SetTurretMarkerFlags(CInteractiveObject* pObject, bool bOn, uint32_t uSet, uint32_t uCleared)
{
    // A missing object, a kind without turrets and an object with no turret setup all end here
    // quietly.
    CTurretsSetup* pTurrets = pObject ? ListenerTurrets(pObject) : nullptr;
    if (!pTurrets)
        return;
    for (int i = 0; i < pTurrets->GetTurretCount(); ++i)
        if (CBaseTurret* pTurret = pTurrets->GetTurrets()[i])
        {
            // Two masks are needed because switching on may set more than switching off clears. A
            // destroyed turret goes the clearing way even when the call switches on, so a call for
            // the whole object also takes the mark off its lost turrets.
            if (bOn && !pTurret->IsDestroyed())
                pTurret->GetDesc().m_uFlags |= uSet;
            else
                pTurret->GetDesc().m_uFlags &= ~uCleared;
        }
}
} // namespace

void CVorennaSceneBaseGameLuaListener::SetTurretMarkerVisible(const char* szName, bool bVisible)
{
    // Both masks are the same single bit, so hiding undoes exactly what showing did.
    SetTurretMarkerFlags(GetInteractiveObject(ListenerName(szName)), bVisible, SInteractiveObjectDesc::FLAG_TARGETABLE,
                         SInteractiveObjectDesc::FLAG_TARGETABLE);
}

void CVorennaSceneBaseGameLuaListener::MarkTurretAsObjective(const char* szName, bool bObjective)
{
    // Sets both bits but clears just the objective one: a turret that is no longer an objective
    // keeps its marker, as objects do in MarkAsObjective.
    SetTurretMarkerFlags(GetInteractiveObject(ListenerName(szName)), bObjective,
                         SInteractiveObjectDesc::FLAG_TARGETABLE | SInteractiveObjectDesc::FLAG_OBJECTIVE,
                         SInteractiveObjectDesc::FLAG_OBJECTIVE);
}

void CVorennaSceneBaseGameLuaListener::SetOrdinaryMarkersVisibleWhenOffscreen(bool bVisible, const char* szName)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetOrdinaryMarkersVisibleWhenOffscreen";
    // Without a name the setting goes to the whole enemy kind of each player's markers; with one
    // it goes only to the object or the group's members.
    if (!szName || !szName[0])
    {
        for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
            if (CPlayer* pPlayer = GetScenePlayer(i))
                pPlayer->GetMarkers()->SetKindOffscreenVisible(bVisible, CMarkers::MK_ENEMY);
        return;
    }
    if (!ForObjectOrGroup(szName, [this, bVisible](CInteractiveObject* pObject) {
            for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
                if (CPlayer* pPlayer = GetScenePlayer(i))
                    pPlayer->GetMarkers()->SetOffscreenVisible(bVisible, pObject);
        }))
    {
        ORVEX_REPORT(szMethod,
                     "CVorennaSceneBaseGameLuaListener::SetOrdinaryMarkersVisibleWhenOffscreen: there is no group or "
                     "object with given name: %s\n",
                     szName);
        ReportBadName(szMethod, szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::TankShoot(const char* szName, float fA, float fB, float fC, float fD)
{
    CRandomActionManager* pActions = GetRandomActionManager();
    // The manager answers false when it cannot use the name, and that is what gets reported.
    // Without a manager the call does nothing and reports nothing. The four numbers are passed on
    // as they are.
    if (pActions && !pActions->AddTankShooting(ListenerName(szName), fA, fB, fC, fD))
        ReportBadName("CVorennaSceneBaseGameLuaListener::TankShoot", szName, "ground vehicle or group");
}

void CVorennaSceneBaseGameLuaListener::AttachObject(const char* szChild, const char* szParent)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::AttachObject";
    // Found once, before the child's kind is known. It may be null, see AttachParent, and is then
    // passed on all the same.
    CEntity3D* pParent = AttachParent(szParent);
    // The child's kinds are tried in a fixed order: path, way point, spawn point, box, particle
    // emitter. The first that knows the name is attached and the rest are not asked, so a name
    // used for two kinds reaches the earlier one.
    if (CPath3D* pPath = GetPath(ListenerName(szChild)))
        pPath->AttachToEntity(pParent);
    else if (CWayPoint* pPoint = GetWayPoint(ListenerName(szChild)))
        pPoint->AttachObject(pParent);
    else if (CSpawnPoint* pSpawn = GetSpawnPoint(ListenerName(szChild)))
        pSpawn->AttachObject(pParent);
    else if (CVNAABox* pBox = GetAABox(ListenerName(szChild)))
        pBox->AttachToEntity(pParent);
    else if (CParticleEmitterCached* pEmitter = GetParticleEmitter(ListenerName(szChild)))
        pEmitter->AttachObject(pParent);
    else
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::AttachObject - Unknown object: %s\n",
                     ListenerName(szChild));
        ReportBadName(szMethod, szChild, "path, way point, spawn point, box or particle emitter");
    }
}

void CVorennaSceneBaseGameLuaListener::AttachObjectWithoutRotation(const char* szChild, const char* szParent)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::AttachObjectWithoutRotation";
    CEntity3D* pParent = AttachParent(szParent);
    CWayPoint* pPoint = nullptr;
    // Paths and points have a separate way to follow an entity's place without turning with it; a
    // box is attached just as in AttachObject. Particle emitters are not accepted here, so their
    // names are reported.
    if (CPath3D* pPath = GetPath(ListenerName(szChild)))
        pPath->FollowEntity(pParent);
    else if ((pPoint = GetWayPoint(ListenerName(szChild))) != nullptr ||
             (pPoint = GetSpawnPoint(ListenerName(szChild))) != nullptr)
    {
        // A point that followed itself, at once or round other points, would never find its place.
        if (WouldFollowItself(pPoint, pParent))
            ReportBadName(szMethod, szParent, "point to follow other than the point itself");
        else
            pPoint->AttachObjectWithoutRotation(pParent);
    }
    else if (CVNAABox* pBox = GetAABox(ListenerName(szChild)))
        pBox->AttachToEntity(pParent);
    else
        ReportBadName(szMethod, szChild, "path, way point, spawn point or box");
}

void CVorennaSceneBaseGameLuaListener::DetachObject(const char* szName)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::DetachObject";
    CWayPoint* pPoint = nullptr;
    if (CPath3D* pPath = GetPath(ListenerName(szName)))
    {
        // A child that was attached has a parent, and one that only follows has none, so the
        // parent tells which of the two ties is to be undone. Calling the wrong one would leave
        // the other tie in place.
        if (pPath->GetParent())
            pPath->AttachToEntity(nullptr);
        else
            pPath->FollowEntity(nullptr);
    }
    else if ((pPoint = GetWayPoint(ListenerName(szName))) != nullptr ||
             (pPoint = GetSpawnPoint(ListenerName(szName))) != nullptr)
    {
        // The same choice for way points and spawn points, matching AttachObject and
        // AttachObjectWithoutRotation.
        if (pPoint->GetParent())
            pPoint->AttachObject(nullptr);
        else
            pPoint->AttachObjectWithoutRotation(nullptr);
    }
    else if (CVNAABox* pBox = GetAABox(ListenerName(szName)))
        pBox->AttachToEntity(nullptr);
    else
    {
        // Particle emitters end up here as unknown, although AttachObject accepts them; this
        // function handles paths, points and boxes only.
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::DetachObject - Unknown object: %s\n",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "path, way point, spawn point or box");
    }
}

void CVorennaSceneBaseGameLuaListener::SetParticlePause(const char* szEmitter, bool bPaused)
{
    if (CParticleEmitterCached* pEmitter = GetParticleEmitter(ListenerName(szEmitter)))
        pEmitter->SetPaused(bPaused);
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetParticlePause", szEmitter, "particle emitter");
}

void CVorennaSceneBaseGameLuaListener::EnableVehicleSimulation(const char* szName, bool bOn)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::EnableVehicleSimulation";
    // Switching off puts the vehicle into the standing state, not back into whatever state it had
    // before the simulation.
    const int iState = bOn ? SGroundVehicleState::PHYSICS_SIMULATION : SGroundVehicleState::STANDING;
    if (CBaseGroundVehicle* pVehicle = GetGroundVehicle(ListenerName(szName)))
    {
        pVehicle->SetVehicleState(iState);
        return;
    }
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachInGroup(pGroup, [iState](CInteractiveObject* pObject) {
            // A mixed group is allowed: members that are not ground vehicles are passed over. A
            // single name has to be a ground vehicle, or else it goes on to the group lookup and
            // then to the report.
            if (pObject->GetDesc().m_eObjectType != EOT_VEHICLE)
                return;
            if (CBaseGroundVehicle* pMember = dynamic_cast<CBaseGroundVehicle*>(pObject))
                pMember->SetVehicleState(iState);
        });
        return;
    }
    ORVEX_REPORT(szMethod,
                 "CVorennaSceneBaseGameLuaListener::EnableVehicleSimulation: there is no group or object with given "
                 "name: %s\n",
                 ListenerName(szName));
    ReportBadName(szMethod, szName, "ground vehicle or group");
}

void CVorennaSceneBaseGameLuaListener::EnforceKillCam(const char* szName, bool bOn)
{
    // A missing name is not reported: the script may name an object of a later wave.
    ForObjectOrGroup(szName, [bOn](CInteractiveObject* pObject) { pObject->EnforceKillCam(bOn); });
}

void CVorennaSceneBaseGameLuaListener::SetEnableMB(bool bOn, float fFadeTime, bool bSecond)
{
    // The last two arguments change places on the way: the script gives the fade time second, and
    // the render settings take it last.
    CScriptRenderSettings::SetMotionBlurActive(bOn, bSecond, fFadeTime);
}

void CVorennaSceneBaseGameLuaListener::SetGroupExplosionLimit(const char* szGroup, float fLimit)
{
    IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szGroup));
    if (!pGroup)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetGroupExplosionLimit", szGroup, "group");
        return;
    }
    // The script's number is made a whole count first: a limit of 12.9 becomes 12, and
    // not-a-number becomes 0. Without a limiter the call does nothing.
    if (CGroupParticleLimiter* pLimiter = GetGroupParticleLimiter())
        pLimiter->AddGroupLimit(pGroup, ListenerTruncate(fLimit));
}

void CVorennaSceneBaseGameLuaListener::ShipKamikaze(const char* szShip, const char* szTarget, float fValue)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::ShipKamikaze";
    CBaseShip* pShip = GetShip(ListenerName(szShip));
    // The ship is checked before its target, and either mistake returns before the ship's course
    // is changed. The target may be any interactive object, but not a group.
    if (!pShip)
    {
        ReportBadName(szMethod, szShip, "ship");
        return;
    }
    CInteractiveObject* pTarget = GetInteractiveObject(ListenerName(szTarget));
    if (!pTarget)
    {
        ReportBadName(szMethod, szTarget, "object");
        return;
    }
    // A ship without a control manager cannot be steered, so the order is dropped without a
    // report.
    if (CShipControlManager* pManager = pShip->GetShipControlManager())
        pManager->Ram(pTarget, fValue);
}

void CVorennaSceneBaseGameLuaListener::SetCheckTurretBulletsWithStaticMeshes(const char* szName, bool bCheck)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetCheckTurretBulletsWithStaticMeshes";
    // The choice is kept on each object, so it holds for the members the group has now and not for
    // ones that join it later.
    if (!ForObjectOrGroup(szName,
                          [bCheck](CInteractiveObject* pObject) { pObject->SetCheckTurretBulletsWithStaticMeshes(bCheck); }))
    {
        ORVEX_REPORT(szMethod,
                     "CVorennaSceneBaseGameLuaListener::SetCheckTurretBulletsWithStaticMeshes: there is no group or "
                     "object with given name: %s\n",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::ArmObject(const char* szName)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::ArmObject";
    // An object is preferred over a group of the same name, and DisarmObject searches in the same
    // order, so a pair of calls with one name reaches the same targets.
    if (!ForObjectOrGroup(szName, [](CInteractiveObject* pObject) { pObject->SetArmed(true); }))
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::ArmObject: there is no group or object with given name: %s\n",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::DisarmObject(const char* szName)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::DisarmObject";
    // The counterpart of ArmObject. Destroyed and disabled members are switched too, as no state
    // is tested.
    if (!ForObjectOrGroup(szName, [](CInteractiveObject* pObject) { pObject->SetArmed(false); }))
    {
        ORVEX_REPORT(szMethod,
                     "CVorennaSceneBaseGameLuaListener::DisarmObject: there is no group or object with given name: %s\n",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "object or group");
    }
}

void CVorennaSceneBaseGameLuaListener::SetNearClip(float fDistance)
{
    // Without a first renderer node (no view yet) there is nothing to clip.
    CScriptRenderSettings::SetNearClip(fDistance);
}

void CVorennaSceneBaseGameLuaListener::SetSwayParameters(const char* szName, float fA, float fB, float fC, float fD)
{
    // Angle and speed arrive in hundredths, once per call.
    OrvexVector3f vSway(fA * 0.01f, fB, fC * 0.01f);
    // The fourth value has to be set by itself, since the vector is built from three. For the
    // script's 250, 3, 50 and 7 the ships get 2.5, 3, 0.5 and 7.
    vSway.w = fD;
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachInGroup(pGroup, [&vSway](CInteractiveObject* pObject) {
            // Members that are not ships are passed over, so a convoy's mixed group can be named.
            // The visitor only reads the vector made above, so each ship gets the same values
            // however many there are.
            if (pObject->GetDesc().m_eObjectType != EOT_SHIP)
                return;
            if (CBaseShip* pShip = dynamic_cast<CBaseShip*>(pObject))
                pShip->SetSway(vSway);
        });
        return;
    }
    if (CBaseShip* pShip = GetShip(ListenerName(szName)))
        pShip->SetSway(vSway);
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetSwayParameters", szName, "ship or group");
}
