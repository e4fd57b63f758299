// The script listener's operations on the players' cameras and controls, the planes' landing
// gear, weapons and scripted moves, and the AI pilots' behaviour.
#include "Game/Scenes/BaseScene/VorennaSceneBaseGameLuaListener.h"

#include "Game/Cameras/DOFManager.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/WeaponTypeResolver.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// The plane behind an interactive object of the plane kind; null for any other.
CBasePlane* FlightPlane(CInteractiveObject* pObject)
{
    // The kind in the description is tested before the cast, so a null object, or one whose
    // description names another kind, gives null even if its class would allow the cast.
    return (pObject && pObject->GetDesc().m_eObjectType == EOT_PLANE) ? dynamic_cast<CBasePlane*>(pObject) : nullptr;
}

// The AI pilot of a plane (null before the plane's description made its controllers).
CAIPlaneController* FlightPilot(CBasePlane* pPlane)
{
    // A null plane and a plane without a controller manager end in the same null as a plane
    // without an AI pilot, so each caller makes one test on the result.
    CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pControllers ? pControllers->GetAIPilot() : nullptr;
}

// Each plane among the group's objects, the count re-read after each.
template <class F>
void ForEachPlaneInGroup(IInteractiveObjectsGroup* pGroup, F&& visit)
{
    // The group is used at once and must not be null. Reading the count again at each step keeps
    // the index inside the group if a visit makes it smaller. Members that are not planes are
    // passed over without a report.
    for (int i = 0; i < pGroup->GetObjectCount(); ++i)
        if (CBasePlane* pPlane = FlightPlane(pGroup->GetObject(i)))
            visit(pPlane);
}

// Player 0's camera manager, or null.
CPlayerVNCameraManager* FlightCameras(CPlayer* pPlayer) { return pPlayer ? pPlayer->GetCameraManager() : nullptr; }
} // namespace

// Players and cameras

void CVorennaSceneBaseGameLuaListener::SwitchToTurretCamera(const char* /*szObject*/, float /*fValue*/, int /*iPlayer*/)
{
    ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::SwitchToTurretCamera", "Not implemented yet - file: %s, line %s\n",
                 __FILE__, "114");
}

void CVorennaSceneBaseGameLuaListener::SetTurretAzimuthOrientation(const char* /*szTurret*/, float /*fAzimuth*/)
{
    ORVEX_REPORT("CVorennaSceneBaseGameLuaListener::SetTurretAzimuthOrientation",
                 "Not implemented yet - file: %s, line %s\n", __FILE__, "935");
}

// The name is tried as a plane first and as a paratrooper second, so a name that fits both gives
// the plane. When ScriptPlayer gives no player, nothing is looked up.
void CVorennaSceneBaseGameLuaListener::SwitchPlayerToObject(const char* szName, int iPlayer)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SwitchPlayerToObject";
    CPlayer* pPlayer = ScriptPlayer(iPlayer, szMethod);
    if (!pPlayer)
        return;
    if (CBasePlane* pPlane = GetPlane(ListenerName(szName)))
    {
        pPlayer->SetPlane(pPlane);
        return;
    }
    if (CParatrooper* pParatrooper = GetParatrooper(ListenerName(szName)))
    {
        pPlayer->SetParatrooper(pParatrooper);
        return;
    }
    // Reached only when both lookups failed. Nothing has been set on the player by then, so it
    // stays with what it had.
    ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::SwitchPlayerToObject: no object to attach camera to: %s\n",
                 ListenerName(szName));
    ReportBadName(szMethod, szName, "plane or paratrooper");
}

// The script gives no player number here, so the switch goes to each player slot. A slot without a
// player or without a camera manager is passed over.
void CVorennaSceneBaseGameLuaListener::EnableShakingCamera(bool bOn)
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CPlayerVNCameraManager* pCameras = FlightCameras(GetScenePlayer(i)))
            pCameras->EnableShakingCamera(bOn);
}

// ScriptPlayer turns the script's player number into a player. FlightCameras takes a null result,
// so a number without a player changes nothing.
void CVorennaSceneBaseGameLuaListener::SetCameraConstantShakeIntensity(float fIntensity, float fTime, int iPlayer)
{
    if (CPlayerVNCameraManager* pCameras =
            FlightCameras(ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::SetCameraConstantShakeIntensity")))
        pCameras->SetConstantShakeIntensity(fIntensity, fTime);
}

// The script chooses only the intensity and the time; the third argument is fixed at 1.0 for each
// call made from here.
void CVorennaSceneBaseGameLuaListener::SetCameraHandShakeIntensity(float fIntensity, float fTime, int iPlayer)
{
    if (CPlayerVNCameraManager* pCameras =
            FlightCameras(ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::SetCameraHandShakeIntensity")))
        pCameras->SetHandShakeIntensity(fIntensity, fTime, 1.0f);
}

// Only the player, intensity and duration come from the script; the last argument is fixed at
// false.
void CVorennaSceneBaseGameLuaListener::AdditionalCameraShake(float fIntensity, float fDuration, int iPlayer)
{
    if (CPlayerVNCameraManager* pCameras =
            FlightCameras(ScriptPlayer(iPlayer, "CVorennaSceneBaseGameLuaListener::AdditionalCameraShake")))
        pCameras->AddCameraShake(fIntensity, fDuration, false);
}

// No player number comes with this call, so it acts on player slot 0 alone, as do
// EnableCameraCollisions and RotateCamera. A second player's camera is not touched.
void CVorennaSceneBaseGameLuaListener::OverwriteCurrentCameraFov(float fAngle, float fTime)
{
    if (CPlayerVNCameraManager* pCameras = FlightCameras(GetScenePlayer(0)))
        pCameras->OverwriteCurrentCameraFov(fAngle, fTime);
}

void CVorennaSceneBaseGameLuaListener::EnableCameraCollisions(bool bOn)
{
    if (CPlayerVNCameraManager* pCameras = FlightCameras(GetScenePlayer(0)))
        pCameras->SetCameraCollisions(bOn);
}

void CVorennaSceneBaseGameLuaListener::RotateCamera(float fX, float fY, float fZ, float fTime)
{
    if (CPlayerVNCameraManager* pCameras = FlightCameras(GetScenePlayer(0)))
        pCameras->RotateCamera(fX, fY, fZ, fTime);
}

// Both names are looked up and reported before the method leaves, so a script line with two wrong
// names yields two reports in one run. The view changes only when both were found.
void CVorennaSceneBaseGameLuaListener::SwitchToTargetCamera(const char* szPlane, const char* szTarget, float fBlendTime)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SwitchToTargetCamera";
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    CInteractiveObject* pTarget = GetInteractiveObject(ListenerName(szTarget));
    if (!pPlane)
        ReportBadName(szMethod, szPlane, "plane");
    if (!pTarget)
        ReportBadName(szMethod, szTarget, "object");
    if (!pPlane || !pTarget)
        return;
    CPlayerVNCameraManager* pCameras = FlightCameras(GetScenePlayer(0));
    if (!pCameras)
        return;
    // The plane and target are handed over before the switch, so the view does not start on a pair
    // given by an earlier call.
    pCameras->SetTargetCameraTarget(pPlane, pTarget);
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_TARGET_CAMERA, fBlendTime);
}

// The kill effects are fetched by slot from the scene, not through the camera managers. The
// request goes to the effect of each slot that has one, so whichever player scores next is
// covered.
void CVorennaSceneBaseGameLuaListener::EnforceKillCamOnNextKill()
{
    for (int32_t i = 0; i < PLAYER_SLOTS; ++i)
        if (CKillEffect* pKillEffect = GetKillEffect(i))
            pKillEffect->ForceOnNextKill();
}

// An unknown object is reported and leaves the depth of field as it was. A missing player or
// manager is passed over without a report, because the script's name was right.
void CVorennaSceneBaseGameLuaListener::SetDOFFocusPoint(const char* szObject, float fNear, float fFar, float fBlendTime)
{
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szObject));
    if (!pObject)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetDOFFocusPoint", szObject, "object");
        return;
    }
    CPlayer* pPlayer = GetScenePlayer(0);
    if (CDOFManager* pDOF = pPlayer ? pPlayer->GetDOFManager() : nullptr)
        pDOF->SetFocusPoint(pObject, fNear, fFar, fBlendTime);
}

// Works on player slot 0 only, like SetDOFFocusPoint, and does not touch the focus point set
// there.
void CVorennaSceneBaseGameLuaListener::SetDOFEnable(bool bOn, float fBlendTime)
{
    CPlayer* pPlayer = GetScenePlayer(0);
    if (CDOFManager* pDOF = pPlayer ? pPlayer->GetDOFManager() : nullptr)
        pDOF->SetEnabled(bOn, fBlendTime);
}

// The three input getters below all go through here and turn a null plane into an input of 0. A
// script therefore cannot tell "no plane" from a control at rest.
CBasePlane* CVorennaSceneBaseGameLuaListener::ScriptPlayerPlane()
{
    // A paratrooper is never a plane: without a plane there are no plane inputs.
    const CPlayer* pPlayer = GetScenePlayer(0);
    return pPlayer ? pPlayer->GetPlane() : nullptr;
}

float CVorennaSceneBaseGameLuaListener::GetPlayerRudderbar()
{
    CBasePlane* pPlane = ScriptPlayerPlane();
    return pPlane ? pPlane->GetRudder() : 0.0f;
}

// The sign of the plane's y steering is turned round for the script: a stored 0.4 is returned as
// -0.4.
float CVorennaSceneBaseGameLuaListener::GetPlayerHeightSteer()
{
    CBasePlane* pPlane = ScriptPlayerPlane();
    return pPlane ? -pPlane->GetSteering().y : 0.0f;
}

// Returns the x part of the same steering vector whose y part GetPlayerHeightSteer reads, but with
// the sign kept: a stored 0.4 stays 0.4.
float CVorennaSceneBaseGameLuaListener::GetPlayerFlaps()
{
    CBasePlane* pPlane = ScriptPlayerPlane();
    return pPlane ? pPlane->GetSteering().x : 0.0f;
}

// Planes

int32_t CVorennaSceneBaseGameLuaListener::ScriptWeaponKind(const char* szOperation, const char* szWeapon)
{
    const EWeaponType eKind = WeaponTypeEnumResolver(szWeapon); // reports an unknown letter
    const char c = szWeapon ? szWeapon[0] : 0;
    // A machine-gun answer is believed only for a text that begins with M or m. If the resolver
    // gives that answer for a null text or for one such as "X", it is reported here and becomes
    // EWT_NONE. The other kinds pass as the resolver gave them.
    if (eKind == EWT_MACHINEGUN && c != 'M' && c != 'm')
    {
        ReportBadName(szOperation, szWeapon, "weapon kind");
        return EWT_NONE;
    }
    return eKind;
}

void CVorennaSceneBaseGameLuaListener::EnablePlaneFloatingEffect(const char* szPlane)
{
    if (CBasePlane* pPlane = GetPlane(ListenerName(szPlane)))
        pPlane->StartFloatingEffect();
    else
        ReportBadName("CVorennaSceneBaseGameLuaListener::EnablePlaneFloatingEffect", szPlane, "plane");
}

void CVorennaSceneBaseGameLuaListener::DisablePlaneFloatingEffect(const char* /*szPlane*/) {}

// A wrong name is reported, but a plane whose gear does not retract ignores the request silently,
// since the same script line is valid for other planes.
void CVorennaSceneBaseGameLuaListener::LandingGearOpen(const char* szPlane, bool bOpen)
{
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName("CVorennaSceneBaseGameLuaListener::LandingGearOpen", szPlane, "plane");
        return;
    }
    if (pPlane->HasRetractableGear())
        pPlane->RequestLandingGear(bOpen);
}

// Unlike LandingGearOpen, this does not ask whether the gear retracts: the block is set on
// whichever plane has the name.
void CVorennaSceneBaseGameLuaListener::BlockLandingGear(const char* szPlane, bool bBlocked)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::BlockLandingGear";
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ORVEX_REPORT(szMethod, "%s : no such plane : %s \n", szMethod, ListenerName(szPlane));
        ReportBadName(szMethod, szPlane, "plane");
        return;
    }
    pPlane->SetLandingGearBlocked(bBlocked);
}

void CVorennaSceneBaseGameLuaListener::RotateObject(const char* szPlane, float fX, float fY, float fZ, float fTime)
{
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    // The two failures are kept apart: a plane without a control manager is left alone silently,
    // and only a plane that was not found is reported as a bad name.
    if (pPlane && pPlane->GetControlManager())
        pPlane->GetControlManager()->RotateObject(fX, fY, fZ, fTime);
    else if (!pPlane)
        ReportBadName("CVorennaSceneBaseGameLuaListener::RotateObject", szPlane, "plane");
}

void CVorennaSceneBaseGameLuaListener::ChangeSecondWeapon(const char* szPlane, const char* szWeapon)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::ChangeSecondWeapon";
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName(szMethod, szPlane, "plane");
        return;
    }
    // A refused weapon text arrives here as EWT_NONE, so the call is made in either case and
    // ScriptWeaponKind needs no separate error path.
    pPlane->ChangeSecondWeapon(ScriptWeaponKind(szMethod, szWeapon)); // none (7) changes nothing
}

// AI pilots

void CVorennaSceneBaseGameLuaListener::SetKeepClose(const char* szName, const char* szTarget, float fStart, float fStop)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetKeepClose";
    // The same name is looked up as a group and as an object, and it is reported only when both
    // fail. If both exist, the group is used and the object is not.
    IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName));
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    CInteractiveObject* pTarget = GetInteractiveObject(ListenerName(szTarget));
    if (!pGroup && !pObject)
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::SetKeepClose: unknown group or object %s!",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "group or object");
    }
    // An unknown target is reported but does not end the call: the pilots chosen below are then
    // given a null target.
    if (!pTarget)
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::SetKeepClose: unknown interactive object %s!",
                     ListenerName(szTarget));
        ReportBadName(szMethod, szTarget, "object");
    }
    // The AI planes only: a human player's plane keeps its own course.
    auto keepClose = [&](CBasePlane* pPlane) {
        if (pPlane->GetDesc().m_iPlayer != 0)
            return;
        if (CAIPlaneController* pPilot = FlightPilot(pPlane))
            pPilot->SetKeepClose(pTarget, fStart, fStop);
    };
    // FlightPlane accepts null, so after an unknown name neither branch does anything and no early
    // return is needed above.
    if (pGroup)
        ForEachPlaneInGroup(pGroup, keepClose);
    else if (CBasePlane* pPlane = FlightPlane(pObject))
        keepClose(pPlane);
}

void CVorennaSceneBaseGameLuaListener::SetEvadeEnabled(const char* szName, bool bOn)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetEvadeEnabled";
    auto evade = [bOn](CBasePlane* pPlane) {
        if (CAIPlaneController* pPilot = FlightPilot(pPlane))
            pPilot->SetEvadeEnabled(bOn);
    };
    // A name that is a group is settled here. The m_iPlayer test further down belongs to single
    // objects only, so each plane of the group that has an AI pilot gets the setting.
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachPlaneInGroup(pGroup, evade);
        return;
    }
    CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName));
    if (!pObject)
    {
        ReportBadName(szMethod, szName, "group or object");
        return;
    }
    CBasePlane* pPlane = FlightPlane(pObject);
    // A single object must be a plane with m_iPlayer 0. A ship, or a plane with m_iPlayer 1, is
    // reported and keeps its setting.
    if (!pPlane || pPlane->GetDesc().m_iPlayer != 0)
    {
        ORVEX_REPORT(szMethod, "CVorennaSceneBaseGameLuaListener::SetEvadeEnabled - object %s is not an AI Plane ! \n",
                     ListenerName(szName));
        ReportBadName(szMethod, szName, "AI plane");
        return;
    }
    evade(pPlane);
}

// The result tells whether the name was known, not whether a plane was visited. The name of a ship
// returns true with no visit, so callers report only names that are neither a group nor an object.
template <class F>
bool CVorennaSceneBaseGameLuaListener::ForPlanesOfGroupOrObject(const char* szName, F&& visit)
{
    if (IInteractiveObjectsGroup* pGroup = GetGroup(ListenerName(szName)))
    {
        ForEachPlaneInGroup(pGroup, visit);
        return true;
    }
    if (CInteractiveObject* pObject = GetInteractiveObject(ListenerName(szName)))
    {
        if (CBasePlane* pPlane = FlightPlane(pObject))
            visit(pPlane);
        return true;
    }
    return false;
}

// The setting reaches planes that have an AI pilot; one without is passed over, and that does not
// count as a bad name.
void CVorennaSceneBaseGameLuaListener::SetTurnBackEnabled(const char* szName, bool bOn)
{
    if (!ForPlanesOfGroupOrObject(szName, [bOn](CBasePlane* pPlane) {
            if (CAIPlaneController* pPilot = FlightPilot(pPlane))
                pPilot->SetTurnBackEnabled(bOn);
        }))
        ReportBadName("CVorennaSceneBaseGameLuaListener::SetTurnBackEnabled", szName, "group or object");
}

void CVorennaSceneBaseGameLuaListener::SetPlaneBox(const char* szName, const char* szBox)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::SetPlaneBox";
    CVNAABox* pBox = GetAABox(ListenerName(szBox));
    // An unknown box is reported and the call goes on, so the planes' pilots are then given a null
    // area. Both names can be reported in one call.
    if (!pBox)
        ReportBadName(szMethod, szBox, "box");
    if (!ForPlanesOfGroupOrObject(szName, [pBox](CBasePlane* pPlane) {
            if (CAIPlaneController* pPilot = FlightPilot(pPlane))
                pPilot->SetMissionArea(pBox);
        }))
        ReportBadName(szMethod, szName, "group or object");
}

// Drives two parts of the plane together: the AI pilot's enforced path and the control manager's
// path. Either may be missing and is then skipped. A path that was found starts both; otherwise
// both are ended.
void CVorennaSceneBaseGameLuaListener::EnforcedPathFollowing(const char* szPlane, const char* szPath, float fValue)
{
    const char* szMethod = "CVorennaSceneBaseGameLuaListener::EnforcedPathFollowing";
    // A path that is not found is not reported, because a null path is the script's way to end the
    // movement. Only the plane's name must be right.
    CPath3D* pPath = GetPath(ListenerName(szPath));
    CBasePlane* pPlane = GetPlane(ListenerName(szPlane));
    if (!pPlane)
    {
        ReportBadName(szMethod, szPlane, "plane");
        return;
    }
    CEntity3D* pPathEntity = pPath;
    CAIPlaneController* pPilot = FlightPilot(pPlane);
    if (pPilot)
        pPilot->StartEnforcedPath(pPathEntity, fValue);
    CPlaneControlManager* pControls = pPlane->GetControlManager();
    if (pPathEntity)
    {
        // Taken off the group's orders so that they do not compete with the scripted path. The
        // branch that ends the path does not itself turn them on again.
        if (pPilot)
            pPilot->SetFollowGroupOrders(false);
        if (pControls)
            pControls->FollowPath(pPath, fValue);
        return;
    }
    // No path (a missing name included) ends the scripted path.
    if (pControls)
        pControls->FollowPath(nullptr, 0.0f);
    if (pPilot)
        pPilot->StopEnforcedPath();
}
