// The script-listener layer of the mission scene: what mission scripts ask of the running
// mission. It joins the script interface's game listeners before the rest of the mission's
// Init (so it is the first listener and answers the queries) and leaves them before the rest
// of its DeInit. Objects and groups are found by their scene names; an operation that accepts
// either looks the group up first or the object first, as each operation says, and acts on
// each object of the group or on the one object.
//
// A name that matches nothing is reported and the operation answers its neutral value (false,
// 0 or -1) and changes nothing; the run log also says it once per operation and name ("bad
// input: <script>: ..."), for at most MAX_REPORTED_NAMES pairs. Player indices and shadow
// cascades from scripts are range-checked the same way. The operations on planes, players'
// cameras and AI pilots set what those keep; what they do with it in flight comes with the
// flight model. Main thread, inside the script call.
#pragma once

#include "Game/Scenes/BaseScene/VorennaSceneBaseStateProcessing.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CBasePlane;
class CEntity3D;
class CInteractiveObject;
class CWayPoint;
class IInteractiveObjectsGroup;

class CVorennaSceneBaseGameLuaListener : public CVorennaSceneBaseStateProcessing
{
public:
    // Operation and name pairs said in the run log at most once each, and at most this many.
    static constexpr size_t MAX_REPORTED_NAMES = 256;
    // The plane types that have a skin choice: the Catalina (skin 0) and the ace's (skin 1).
    static constexpr int32_t PLANE_TYPE_CATALINA = 46;
    static constexpr int32_t PLANE_TYPE_CATALINA_ACE = 115;
    // Shadow cascades a script may address.
    static constexpr int32_t SHADOW_CASCADES = 4;
    // The paratrooper JumpParatrooper drops.
    static constexpr const char* PARATROOPER_NAME = "Paratrooper";
    // m, the least height above terrain a sphere teleport leaves an object at
    static constexpr float SPHERE_TELEPORT_MIN_HEIGHT = 20.0f;
    // m, half the side of the box tested against the clouds
    static constexpr float CLOUD_TEST_HALF_SIZE = 5.0f;
    // A plane's landing gear below this position counts as retracted.
    static constexpr float LANDING_GEAR_RETRACTED_BELOW = 0.01f;
    // The area an attacking AI pilot keeps to after a change of side: the terrain's, less this
    // margin on each side (m), its centre height lowered by half this drop (m).
    static constexpr float CONFLICT_AREA_MARGIN = 500.0f;
    static constexpr float CONFLICT_AREA_FLOOR_DROP = 300.0f;

    using CVorennaSceneBaseStateProcessing::CVorennaSceneBaseStateProcessing;

    void Init() override;
    void DeInit() override;

    // Enables the named interactive object (reported when missing).
    virtual void ActivateObject(const char* szName);

    // Players' cameras and controls, planes' gear, weapons and moves, AI pilots' behaviour
    // (VorennaSceneBaseGameLuaListenerFlight.cpp). Player-0 operations do nothing without
    // player 0; a missing name is reported and changes nothing, except where a lookup of a
    // second name (target, box, path) may miss and the call goes on without it.
    void SwitchToTurretCamera(const char* szObject, float fValue, int iPlayer) override;
    void SetTurretAzimuthOrientation(const char* szTurret, float fAzimuth) override;
    // Plane first, else paratrooper.
    void SwitchPlayerToObject(const char* szName, int iPlayer) override;
    void EnableShakingCamera(bool bOn) override;
    void SetCameraConstantShakeIntensity(float fIntensity, float fTime, int iPlayer) override;
    void SetCameraHandShakeIntensity(float fIntensity, float fTime, int iPlayer) override;
    void AdditionalCameraShake(float fIntensity, float fDuration, int iPlayer) override;
    void OverwriteCurrentCameraFov(float fAngle, float fTime) override;
    void EnableCameraCollisions(bool bOn) override;
    void RotateCamera(float fX, float fY, float fZ, float fTime) override;
    void SwitchToTargetCamera(const char* szPlane, const char* szTarget, float fBlendTime) override;
    void EnforceKillCamOnNextKill() override;
    void SetDOFFocusPoint(const char* szObject, float fNear, float fFar, float fBlendTime) override;
    void SetDOFEnable(bool bOn, float fBlendTime) override;
    // Player 0's plane's inputs (height steer negated); 0 when it controls no plane.
    float GetPlayerRudderbar() override;
    float GetPlayerHeightSteer() override;
    float GetPlayerFlaps() override;
    void EnablePlaneFloatingEffect(const char* szPlane) override;
    void DisablePlaneFloatingEffect(const char* szPlane) override;
    // Planes with retractable gear only.
    void LandingGearOpen(const char* szPlane, bool bOpen) override;
    void BlockLandingGear(const char* szPlane, bool bBlocked) override;
    void RotateObject(const char* szPlane, float fX, float fY, float fZ, float fTime) override;
    void ChangeSecondWeapon(const char* szPlane, const char* szWeapon) override;
    // The AI planes of the group, or the one AI plane; a missing target lets the leash go.
    void SetKeepClose(const char* szName, const char* szTarget, float fStart, float fStop) override;
    // Every plane of a group; a plane named directly must be an AI plane.
    void SetEvadeEnabled(const char* szName, bool bOn) override;
    void SetTurnBackEnabled(const char* szName, bool bOn) override;
    // A missing box clears the planes' mission area.
    void SetPlaneBox(const char* szName, const char* szBox) override;
    // A missing path ends the plane's scripted path.
    void EnforcedPathFollowing(const char* szPlane, const char* szPath, float fValue) override;

    // IGameLuaListener
    void SwitchToCamera(const char* szCamera, float fBlendTime, int iPlayer) override;
    void SwitchCinematicMode(int iFlag) override;
    void ShowCurtain(float fFadeTime) override;
    void HideCurtain(float fFadeTime) override;
    void SwitchPlayerAIController(bool bAI, int iPlayer) override;
    void MissionAccomplished(float fDelay) override;
    void MissionFailed(const char* szReason, float fDelay) override;
    void SetTakeOffPermission(bool bAllowed) override;
    void SetPrecipitationEnabed(bool bEnabled) override;
    void SetCheckpointMemory(const char* szKey, const char* szValue) override;
    const char* GetCheckpointMemory(const char* szKey) override;
    void RegisterCheckpoint(const char* szFunction) override;
    void SetObjectiveState(const char* szObjective, const char* szType, const char* szState) override;
    void DeleteObjectives(const char* szKind) override;
    void SetPrimaryMissionAcomplished() override;
    void SetSecondaryMissionFailed() override;
    int GetPlaneSkin(const char* szName) override;
    const char* GetPlaneCamouflage(const char* szPlane) override;
    const char* GetPlaneType(const char* szPlane) override;
    void EnableRetardedMode(int iPlayer, bool bOn) override;
    bool IsPlaneTryingToLand(const char* szPlane) override;
    int GetPlayerControlMode(int iPlayer) override;
    void SetMarkerVisible(const char* szName, bool bVisible) override;
    void MarkAsObjective(const char* szName, bool bObjective) override;
    bool IsPlaneLanded(const char* szPlane) override;
    bool IsPlaneFlying(const char* szPlane) override;
    bool IsPlaneLandingGearRetracted(const char* szPlane) override;
    float GetPlayerAlt(int iPlayer) override;
    void SetPlaneKamikaze(const char* szName, bool bOn) override;
    void JumpParatrooper(const char* szFrom, int iValue) override;
    bool IsObjectDestroyed(const char* szName) override;
    bool IsObjectEnabled(const char* szName) override;
    float GetObjectsHealthPoint(const char* szName) override;
    void ActivateGroup(const char* szGroup) override;
    int GetNumOfObjectsInGroup(const char* szGroup) override;
    int GetNumOfActiveObjectsInGroup(const char* szGroup) override;
    void SetActive(const char* szName, bool bActive) override;
    float GetDistanceBetweenObjects2D(const char* szA, const char* szB) override;
    float GetDistanceBetweenObjects3D(const char* szA, const char* szB) override;
    void MakeImmortal(const char* szName, bool bImmortal) override;
    void KillObject(const char* szName) override;
    void SetObjectHitPointsNormalized(const char* szName, float fRatio, int iPart) override;
    void ChangeObjectHitPoints(const char* szName, float fEasy, float fNormal, float fHard) override;
    void SetDamageMultiplier(const char* szName, float fEasy, float fNormal, float fHard) override;
    void TeleportObject(const char* szName, const char* szSpawnPoint, float fSpeed) override;
    void SphereTeleportObject(const char* szName, const char* szTarget, float fRadius) override;
    bool IsTargetCameraEnable(int iPlayer) override;
    bool IsObjectInCloud(const char* szName, int iLayer) override;
    void EnableInCloudEffect(bool bOn, int iPlayer) override;
    float GetObjectAltitude(const char* szName) override;
    // Ship first, else ground vehicle: its control manager's point on its path (0 outside a
    // path order); -1 (reported) for neither.
    float GetObjectPathPosition(const char* szName) override;
    // Ship first (its model's particle effects restart), else ground vehicle.
    void SetObjectPathPosition(const char* szName, float fT) override;
    void CheckpointStoreObjectPathPosition(const char* /*szName*/) override {}
    void CheckpointRestoreObjectPathPosition(const char* /*szName*/) override {}
    bool IsInsideAABox(const char* szName, const char* szBox) override;
    // Ground vehicle first, else ship (its model's particle effects restart); a destroyed one
    // is left alone. A missing path is reported and nothing moves.
    void SmoothPathFollow(const char* szName, const char* szPath, float fSpeed, int iLoop, float fStart) override;
    bool IsCoopEnable() override;
    void AddSecondaryWeapon(int iPlayer, const char* szWeapon) override;
    void SetWorldFogDistance(float fFactor) override;
    void MakePlaneFalling(const char* szPlane) override;
    void MakeGroupFalling(const char* szGroup) override;
    void AllowPlayerToGiveOrders(bool bAllow) override;
    void SetPilotSkill(const char* szPlane, const char* szSkill) override;
    void SetConflictSide(const char* szPlane, const char* szSide) override;
    void RainEnable(bool bOn) override;
    void RainIntensity(float fIntensity) override;
    void AddRumble(int iPlayer, float fFirst, float fSecond) override;
    void SetShadowBias(int iCascade, float fBias) override;
    void SetShadowCascadeRange(int iCascade, float fRange) override;
    void StartBenchmark() override;
    void StopBenchmark() override;
    void EnableHardwareReset(float fValue) override;
    // The pause menu's tutorial menu queues the tutorial; nothing without one.
    void ShowTutorial(int iTutorial) override;
    // The script pause manager holds the calling script instance for fSeconds.
    void WaitSeconds(lua_State* pState, VScriptInstance* pInstance, float fSeconds) override;
    bool GAME_IsAnyMarkerVisible(const char* szName) override;
    // The named object's turrets (a plane's, a ship's or a ground vehicle's): the marker bit
    // set on the live ones for true, cleared on all for false. A missing name does nothing.
    void SetTurretMarkerVisible(const char* szName, bool bVisible) override;
    // The same with the objective bit too; false clears the objective bit only.
    void MarkTurretAsObjective(const char* szName, bool bObjective) override;
    void SetOrdinaryMarkersVisibleWhenOffscreen(bool bVisible, const char* szName) override;
    void TankFakeShotFire(const char* szName) override;
    // The random-action manager's shooting timers for the ground vehicle or the group's.
    void TankShoot(const char* szName, float fA, float fB, float fC, float fD) override;
    void AttachObject(const char* szChild, const char* szParent) override;
    void DetachObject(const char* szName) override;
    void AttachObjectWithoutRotation(const char* szChild, const char* szParent) override;
    void SetParticlePause(const char* szEmitter, bool bPaused) override;
    // Ground vehicle first, else each ground vehicle of the group: simulated (3) or standing (0).
    void EnableVehicleSimulation(const char* szName, bool bOn) override;
    void EnforceKillCam(const char* szName, bool bOn) override;
    void SetEnableMB(bool bOn, float fFadeTime, bool bSecond) override;
    // The limit truncated to an integer (beyond the integers: the nearest; not a number: 0).
    void SetGroupExplosionLimit(const char* szGroup, float fLimit) override;
    // The ship rams the named object at fValue as its speed.
    void ShipKamikaze(const char* szShip, const char* szTarget, float fValue) override;
    void SetCheckTurretBulletsWithStaticMeshes(const char* szName, bool bCheck) override;
    void ArmObject(const char* szName) override;
    void DisarmObject(const char* szName) override;
    void SetNearClip(float fDistance) override;
    // Group first (each ship of it), else the named ship: the sway (first value x 0.01 as the
    // angle, second the depth, third x 0.01 as the speed, fourth kept).
    void SetSwayParameters(const char* szName, float fA, float fB, float fC, float fD) override;

    // How many operation and name pairs the run log has said (tests).
    size_t GetReportedNameCount() const { return m_ReportedNames.size(); }

private:
    // "" for a null name from a script.
    static const char* ListenerName(const char* szName);
    // One line of bad input for the operation and the name, once, while fewer than
    // MAX_REPORTED_NAMES have been said.
    void ReportBadName(const char* szOperation, const char* szName, const char* szWhat);
    // The player of that slot, or null; an index outside 0 and 1 is bad input.
    CPlayer* ScriptPlayer(int iPlayer, const char* szOperation);
    // Player 0's plane; null when it flies none.
    CBasePlane* ScriptPlayerPlane();
    // The weapon kind of a script's text by its first letter; any other letter is bad input
    // and gives none (7), which the operations leave alone.
    int32_t ScriptWeaponKind(const char* szOperation, const char* szWeapon);
    // The difficulty of the first player's profile: 0 easy, 1 normal, anything else hard.
    static float ByDifficulty(float fEasy, float fNormal, float fHard);
    // The first player's statistics count an object destroyed by a script.
    static void CountScriptKill(const CInteractiveObject* pObject);
    // Visits each object of the group by index, the count re-read after each.
    template <class F>
    static void ForEachInGroup(IInteractiveObjectsGroup* pGroup, F&& visit);
    // Looks the name up (group first), acts on each object; false when neither was found.
    template <class F>
    bool ForGroupOrObject(const char* szName, F&& visit);
    // The same with the object looked up first.
    template <class F>
    bool ForObjectOrGroup(const char* szName, F&& visit);
    // Group first: each plane among its objects; else the named object when it is a plane.
    // False when neither name is found.
    template <class F>
    bool ForPlanesOfGroupOrObject(const char* szName, F&& visit);
    static void SetHitPointsWhole(CInteractiveObject* pObject, float fRatio);
    // Each present player's HUD markers show or hide the object's marker.
    void ShowMarkerToPlayers(CInteractiveObject* pObject, bool bShow);
    // A way point following (or attached to) the entity would end up following itself.
    static bool WouldFollowItself(const CWayPoint* pPoint, const CEntity3D* pEntity);
    // The interactive object of that name, else the camera, else null.
    CEntity3D* AttachParent(const char* szParent);

    std::set<std::pair<std::string, std::string>> m_ReportedNames;
};
