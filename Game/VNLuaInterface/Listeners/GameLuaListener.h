// What mission scripts ask of the running mission: the game listener of the script interface.
// The mission scene answers every operation; each has a neutral answer here (nothing done,
// false, 0 or -1 as the operation states), which is what a listener that does not handle an
// operation gives. Names are the objects' scene names; a null name is treated as empty. The
// operations are declared in the order the script interface binds them.
#pragma once

#include <cstdint>

struct lua_State;
class VScriptInstance;

class IGameLuaListener
{
public:
    virtual ~IGameLuaListener() = default;
    virtual void StartBenchmark() {}
    virtual void StopBenchmark() {}
    // The script's number as it came (-1 without one).
    virtual void EnableHardwareReset(float /*fValue*/) {}
    virtual void SwitchToCamera(const char* /*szCamera*/, float /*fBlendTime*/, int /*iPlayer*/) {}
    virtual void SwitchToTurretCamera(const char* /*szObject*/, float /*fValue*/, int /*iPlayer*/) {}
    // 1 enters cinematic mode, any other value leaves it.
    virtual void SwitchCinematicMode(int /*iFlag*/) {}
    virtual void ShowCurtain(float /*fFadeTime*/) {}
    virtual void HideCurtain(float /*fFadeTime*/) {}
    virtual void SwitchPlayerAIController(bool /*bAI*/, int /*iPlayer*/) {}
    virtual void SwitchPlayerToObject(const char* /*szName*/, int /*iPlayer*/) {}
    virtual void ShowTutorial(int /*iTutorial*/) {}
    // The mission succeeded; the delay (s) is not used.
    virtual void MissionAccomplished(float /*fDelay*/) {}
    // The mission failed for the reason (a text key); the delay (s) is not used.
    virtual void MissionFailed(const char* /*szReason*/, float /*fDelay*/) {}
    virtual void SetTurretAzimuthOrientation(const char* /*szTurret*/, float /*fAzimuth*/) {}
    virtual void EnableShakingCamera(bool /*bOn*/) {}
    virtual void SetTakeOffPermission(bool /*bAllowed*/) {}
    virtual void SetCameraConstantShakeIntensity(float /*fIntensity*/, float /*fTime*/, int /*iPlayer*/) {}
    virtual void SetCameraHandShakeIntensity(float /*fIntensity*/, float /*fTime*/, int /*iPlayer*/) {}
    virtual void AdditionalCameraShake(float /*fIntensity*/, float /*fDuration*/, int /*iPlayer*/) {}
    // Degrees over fTime (s), player 0 only.
    virtual void OverwriteCurrentCameraFov(float /*fAngle*/, float /*fTime*/) {}
    // Suspends the calling script instance for fSeconds of mission time.
    virtual void WaitSeconds(lua_State* /*pState*/, VScriptInstance* /*pInstance*/, float /*fSeconds*/) {}
    virtual void SetPrecipitationEnabed(bool /*bEnabled*/) {}
    virtual void EnableCameraCollisions(bool /*bOn*/) {}
    virtual void EnablePlaneFloatingEffect(const char* /*szPlane*/) {}
    virtual void DisablePlaneFloatingEffect(const char* /*szPlane*/) {}
    virtual void SetCheckpointMemory(const char* /*szKey*/, const char* /*szValue*/) {}
    // The stored value; null when none.
    virtual const char* GetCheckpointMemory(const char* /*szKey*/) { return nullptr; }
    virtual void RegisterCheckpoint(const char* /*szFunction*/) {}
    virtual void SetObjectiveState(const char* /*szObjective*/, const char* /*szType*/, const char* /*szState*/) {}
    virtual void DeleteObjectives(const char* /*szKind*/) {}
    virtual void SetPrimaryMissionAcomplished() {}
    virtual void SetSecondaryMissionFailed() {}
    virtual int GetPlaneSkin(const char* /*szName*/) { return -1; }
    // The plane's camouflage and type names; null when unknown.
    virtual const char* GetPlaneCamouflage(const char* /*szPlane*/) { return nullptr; }
    virtual const char* GetPlaneType(const char* /*szPlane*/) { return nullptr; }
    virtual void EnableRetardedMode(int /*iPlayer*/, bool /*bOn*/) {}
    virtual bool IsPlaneTryingToLand(const char* /*szPlane*/) { return false; }
    // The object's marker is shown; for a group, any object's.
    virtual bool GAME_IsAnyMarkerVisible(const char* /*szName*/) { return true; }
    virtual int GetPlayerControlMode(int /*iPlayer*/) { return -1; }
    virtual void SetMarkerVisible(const char* /*szName*/, bool /*bVisible*/) {}
    virtual void MarkAsObjective(const char* /*szName*/, bool /*bObjective*/) {}
    virtual void SetTurretMarkerVisible(const char* /*szName*/, bool /*bVisible*/) {}
    virtual void MarkTurretAsObjective(const char* /*szName*/, bool /*bObjective*/) {}
    // Kept for the binding's order; no script function calls it.
    virtual void Reserved(int32_t /*iA*/, int32_t /*iB*/, int32_t /*iC*/, int32_t /*iD*/) {}
    // No name: every ordinary marker; else the named object's (object first, else the group's).
    virtual void SetOrdinaryMarkersVisibleWhenOffscreen(bool /*bVisible*/, const char* /*szName*/) {}
    // Player 0's plane: rudder, height steer (negated) and flaps inputs; 0 without a plane.
    virtual float GetPlayerRudderbar() { return 0.0f; }
    virtual float GetPlayerHeightSteer() { return 0.0f; }
    virtual float GetPlayerFlaps() { return 0.0f; }
    virtual bool IsPlaneLanded(const char* /*szPlane*/) { return false; }
    virtual bool IsPlaneFlying(const char* /*szPlane*/) { return false; }
    virtual bool IsPlaneLandingGearRetracted(const char* /*szPlane*/) { return false; }
    virtual float GetPlayerAlt(int /*iPlayer*/) { return 0.0f; }
    virtual void SetPlaneKamikaze(const char* /*szName*/, bool /*bOn*/) {}
    // The number is the script's optional second argument (0 without it).
    virtual void JumpParatrooper(const char* /*szFrom*/, int /*iValue*/) {}
    virtual bool IsObjectDestroyed(const char* /*szName*/) { return false; }
    virtual bool IsObjectEnabled(const char* /*szName*/) { return false; }
    // The named object's health ratio (0 to 1); -1 when it is missing.
    virtual float GetObjectsHealthPoint(const char* /*szName*/) { return -1.0f; }
    virtual void ActivateGroup(const char* /*szGroup*/) {}
    virtual int GetNumOfObjectsInGroup(const char* /*szGroup*/) { return -1; }
    virtual int GetNumOfActiveObjectsInGroup(const char* /*szGroup*/) { return -1; }
    virtual void SetActive(const char* /*szName*/, bool /*bActive*/) {}
    // m; -1 when either object is missing.
    virtual float GetDistanceBetweenObjects2D(const char* /*szA*/, const char* /*szB*/) { return -1.0f; }
    virtual float GetDistanceBetweenObjects3D(const char* /*szA*/, const char* /*szB*/) { return -1.0f; }
    virtual void MakeImmortal(const char* /*szName*/, bool /*bImmortal*/) {}
    virtual void KillObject(const char* /*szName*/) {}
    virtual void SetObjectHitPointsNormalized(const char* /*szName*/, float /*fRatio*/, int /*iPart*/) {}
    virtual void TankFakeShotFire(const char* /*szName*/) {}
    virtual void ChangeObjectHitPoints(const char* /*szName*/, float /*fEasy*/, float /*fNormal*/, float /*fHard*/) {}
    virtual void SetDamageMultiplier(const char* /*szName*/, float /*fEasy*/, float /*fNormal*/, float /*fHard*/) {}
    // A timed shooting action for the named ground vehicle or each of the group's.
    virtual void TankShoot(const char* /*szName*/, float /*fA*/, float /*fB*/, float /*fC*/, float /*fD*/) {}
    // The child (a path, way point, spawn point, box or particle emitter) follows the parent (an
    // interactive object, else a camera; none detaches).
    virtual void AttachObject(const char* /*szChild*/, const char* /*szParent*/) {}
    virtual void DetachObject(const char* /*szName*/) {}
    // Speed in m/s; negative leaves a plane at rest.
    virtual void TeleportObject(const char* /*szName*/, const char* /*szSpawnPoint*/, float /*fSpeed*/) {}
    // Radius in m.
    virtual void SphereTeleportObject(const char* /*szName*/, const char* /*szTarget*/, float /*fRadius*/) {}
    virtual bool IsTargetCameraEnable(int /*iPlayer*/) { return false; }
    virtual bool IsObjectInCloud(const char* /*szName*/, int /*iLayer*/) { return false; }
    virtual void EnableInCloudEffect(bool /*bOn*/, int /*iPlayer*/) {}
    // m (the scene answers -1 when the object is missing).
    virtual float GetObjectAltitude(const char* /*szName*/) { return 0.0f; }
    // How far along its path (0 to 1) the named ship or ground vehicle is; -1 for neither.
    virtual float GetObjectPathPosition(const char* /*szName*/) { return -1.0f; }
    // Puts the named ship or ground vehicle at that point (0 to 1) of its path.
    virtual void SetObjectPathPosition(const char* /*szName*/, float /*fT*/) {}
    virtual void CheckpointStoreObjectPathPosition(const char* /*szName*/) {}
    virtual void CheckpointRestoreObjectPathPosition(const char* /*szName*/) {}
    // Degrees over fTime (s).
    virtual void RotateObject(const char* /*szPlane*/, float /*fX*/, float /*fY*/, float /*fZ*/, float /*fTime*/) {}
    virtual void RotateCamera(float /*fX*/, float /*fY*/, float /*fZ*/, float /*fTime*/) {}
    virtual void AttachObjectWithoutRotation(const char* /*szChild*/, const char* /*szParent*/) {}
    virtual void SetDOFFocusPoint(const char* /*szObject*/, float /*fNear*/, float /*fFar*/, float /*fBlendTime*/) {}
    virtual void SetDOFEnable(bool /*bOn*/, float /*fBlendTime*/) {}
    virtual void SetParticlePause(const char* /*szEmitter*/, bool /*bPaused*/) {}
    virtual void SwitchToTargetCamera(const char* /*szPlane*/, const char* /*szTarget*/, float /*fBlendTime*/) {}
    // The weapon text's first letter: M machine gun, B bomb, T torpedo, R rocket, G gun.
    virtual void ChangeSecondWeapon(const char* /*szPlane*/, const char* /*szWeapon*/) {}
    virtual void EnableVehicleSimulation(const char* /*szName*/, bool /*bOn*/) {}
    virtual void EnforceKillCamOnNextKill() {}
    virtual void EnforceKillCam(const char* /*szName*/, bool /*bOn*/) {}
    virtual bool IsInsideAABox(const char* /*szName*/, const char* /*szBox*/) { return false; }
    // The named ground vehicle, else ship, onto the path smoothly: speed (units per second), a
    // loop flag (not 0: loop) and the start point on the path (0 to 1; negative: from the
    // vehicle's place).
    virtual void SmoothPathFollow(const char* /*szName*/, const char* /*szPath*/, float /*fSpeed*/, int /*iLoop*/,
                                  float /*fStart*/)
    {
    }
    virtual void SetEnableMB(bool /*bOn*/, float /*fFadeTime*/, bool /*bSecond*/) {}
    virtual void SetGroupExplosionLimit(const char* /*szGroup*/, float /*fLimit*/) {}
    // The ship rams the named object.
    virtual void ShipKamikaze(const char* /*szShip*/, const char* /*szTarget*/, float /*fValue*/) {}
    virtual bool IsCoopEnable() { return false; }
    virtual void AddSecondaryWeapon(int /*iPlayer*/, const char* /*szWeapon*/) {}
    virtual void SetCheckTurretBulletsWithStaticMeshes(const char* /*szName*/, bool /*bCheck*/) {}
    virtual void SetKeepClose(const char* /*szName*/, const char* /*szTarget*/, float /*fA*/, float /*fB*/) {}
    virtual void SetEvadeEnabled(const char* /*szName*/, bool /*bOn*/) {}
    virtual void SetTurnBackEnabled(const char* /*szName*/, bool /*bOn*/) {}
    virtual void SetWorldFogDistance(float /*fFactor*/) {}
    virtual void MakePlaneFalling(const char* /*szPlane*/) {}
    virtual void MakeGroupFalling(const char* /*szGroup*/) {}
    virtual void BlockLandingGear(const char* /*szPlane*/, bool /*bBlocked*/) {}
    virtual void AllowPlayerToGiveOrders(bool /*bAllow*/) {}
    // No path ends the plane's scripted path.
    virtual void EnforcedPathFollowing(const char* /*szPlane*/, const char* /*szPath*/, float /*fValue*/) {}
    virtual void SetPlaneBox(const char* /*szName*/, const char* /*szBox*/) {}
    // Scripted fake flak around the player (-1: every player): intensity 0 to 1 (0 stops it)
    // and the damage of a burst; the mission leaves it to the players' fake flak weapons.
    virtual void FakeFragWeapon(int /*iPlayer*/, float /*fIntensity*/, float /*fDamage*/) {}
    virtual void ArmObject(const char* /*szName*/) {}
    virtual void DisarmObject(const char* /*szName*/) {}
    virtual void SetPilotSkill(const char* /*szPlane*/, const char* /*szSkill*/) {}
    virtual void LandingGearOpen(const char* /*szPlane*/, bool /*bOpen*/) {}
    virtual void SetConflictSide(const char* /*szPlane*/, const char* /*szSide*/) {}
    virtual void RainEnable(bool /*bOn*/) {}
    virtual void RainIntensity(float /*fIntensity*/) {}
    // m; the far clip is kept.
    virtual void SetNearClip(float /*fDistance*/) {}
    // The first and third values are scaled by 0.01 before a ship stores them.
    virtual void SetSwayParameters(const char* /*szName*/, float /*fA*/, float /*fB*/, float /*fC*/, float /*fD*/) {}
    virtual void AddRumble(int /*iPlayer*/, float /*fFirst*/, float /*fSecond*/) {}
    virtual void SetShadowBias(int /*iCascade*/, float /*fBias*/) {}
    virtual void SetShadowCascadeRange(int /*iCascade*/, float /*fRange*/) {}
};
