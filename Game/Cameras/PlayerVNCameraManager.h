// The camera manager of one local player: which view or scene camera its screen shows, and the
// camera effects of the game on top of whatever is shown. Views of SwitchToView (the index is
// the slot of the camera table): 0 the plane cameras, 1 and 2 the plane cameras' target and
// player views, 3 this manager's own target camera, 4 a random point in front of the plane, 5
// an orbit around it, 6 free look from the plane, 7 free look, 8 the kill-effect cameras; any
// other index is ignored.
//
// The manager is the camera its player's screen shows (it takes the screen, viewport player +
// 1, when the screen has no camera). Each switch of what it shows is a run-log line
// "camera of player N: <before> -> <after>" (a scene camera by its name, the plane cameras as
// "<plane> (<view>)"), and the time each camera was shown is kept for the mission's end.
//
// Effects, each with its own eased blend (2t^2 below half-way, 1 - 2(t - 1)^2 after), run in
// every frame step whatever is shown: a constant shake and timed additional shakes (smoothed
// by a spherical blend a tenth of the way each frame), a hand-held wobble, a scripted rotation
// offset, a field-of-view override (only in cinematic mode and during the kill effect), and a
// shake when another plane or an explosion passes through a box that travels with the camera
// (group 1024), with rumble requests and the sound "player/plane passing shake". An explosion
// is read, never ended, by the box, and each one shakes the camera once. A paused game (dt 0)
// freezes everything; with the unscaled-time flag (the kill effect's slow motion) the camera
// keeps real-time speed. Main thread only.
#pragma once

#include "Game/Cameras/VNCameraManager.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CBaseCamera;
class CBasePlane;
class CInteractiveObject;
class CPhysXInteractiveCollisionalObject;
class CPlaneVNCameraManager;
class CSoundManager;
class CVNKillEffectCameraManager;
class IObjectAccess;

// A rumble request of the camera: kind 3 a plane passing, 2 an explosion; intensity 0 to 1.
struct SCameraRumble
{
    int32_t m_iKind = 0;
    float m_fIntensity = 0.0f;
    float m_fThird = 0.0f;
};

class CPlayerVNCameraManager : public CVNCameraManager
{
public:
    static constexpr int32_t VIEW_PLANE = 0;
    static constexpr int32_t VIEW_PLANE_TARGET = 1; // the plane cameras' target view
    static constexpr int32_t VIEW_PLANE_PLAYER = 2; // the plane cameras leave their target view
    static constexpr int32_t VIEW_TARGET_CAMERA = 3;
    static constexpr int32_t VIEW_RANDOM_POINT = 4;
    static constexpr int32_t VIEW_ROTATE_AROUND = 5;
    static constexpr int32_t VIEW_FREE_LOOK_FROM_PLANE = 6;
    static constexpr int32_t VIEW_FREE_LOOK = 7;
    static constexpr int32_t VIEW_KILL_EFFECT = 8;
    static constexpr int32_t VIEW_COUNT = 9;
    // The kinds of camera the manager shows.
    static constexpr int32_t CAMERA_KIND_NONE = -1;
    static constexpr int32_t CAMERA_KIND_SCENE = 0;
    static constexpr int32_t CAMERA_KIND_PLANE = 1;
    static constexpr int32_t CAMERA_KIND_TARGET = 9;
    // The pass-by box.
    static constexpr int PASS_BY_GROUP = 1024;
    static constexpr int PASS_BY_MASK = 0xC0000;
    static constexpr int PLANE_GROUP_BIT = 0x40;
    // What the box meets: the blasts and the planes.
    static constexpr int PASS_BY_BOX_MASK = PASS_BY_MASK | PLANE_GROUP_BIT;
    static constexpr float PASS_BY_SHAKE_TIME = 2.0f;
    static constexpr float PASS_BY_TOTAL_CAP = 50.0f;
    static constexpr float PASS_BY_EXPLOSION_CAP = 20.0f;
    // Below this speed a parked plane's shakes are scaled down.
    static constexpr float SHAKE_FULL_SPEED = 40.0f;

    // An effect's target and blend time as last asked.
    struct SBlend
    {
        float m_fTarget = 0.0f;
        float m_fTime = 0.0f; // s
    };

    CPlayerVNCameraManager(IObjectAccess* pObjects, int32_t iPlayer);
    ~CPlayerVNCameraManager() override;
    CPlayerVNCameraManager(const CPlayerVNCameraManager&) = delete;
    CPlayerVNCameraManager& operator=(const CPlayerVNCameraManager&) = delete;

    int32_t GetPlayerIndex() const { return m_iPlayer; }
    // The player's plane; the plane cameras follow it unless a script switched them to another;
    // the fly-by, orbit and free-look-from-plane cameras follow it.
    void SetPlane(CBasePlane* pPlane);
    CBasePlane* GetPlane() const { return m_pPlane; }
    CPlaneVNCameraManager* GetPlaneCameras() const { return m_pPlaneCameras; }
    CVNKillEffectCameraManager* GetKillEffectManager() const { return m_pKillEffectManager; }
    CBaseCamera* GetViewCamera(int32_t iView) const;

    // The frame step (see the class comment).
    void Update(float fDt) override;
    void SetPlayerIndex(int32_t iIndex) override;
    // What is shown, as the run log names it ("none" for nothing).
    std::string DescribeShown() const;
    // The seconds each camera was shown ("IntroCamera", "steering far" ...) in order of first
    // showing, and the switches counted; for the mission's end.
    std::string DescribeShownTimes() const;
    int32_t GetSwitchCount() const { return m_iSwitches; }

    // The scene camera of that name, else the plane of that name seen through the plane cameras;
    // neither: nothing.
    void SwitchToCamera(const char* szName, float fBlendTime);
    using COrvexCameraManager::SwitchToCamera;
    void SwitchToView(int32_t iView, float fBlendTime);
    void ReturnToPrevious(float fBlendTime, bool bStopOld) override;
    int32_t GetCurrentView() const { return m_iView; }
    CBaseCamera* GetCurrentSceneCamera() const { return m_pSceneCamera; }
    CBasePlane* GetViewedPlane() const { return m_pViewedPlane; }
    int32_t GetCurrentCameraKind() const;
    float GetLastBlendTime() const { return m_fBlendTime; }

    // The target camera (view 3) looks from the plane at the target.
    void SetTargetCameraTarget(CBasePlane* pPlane, CInteractiveObject* pTarget);
    CBasePlane* GetTargetCameraPlane() const { return m_pTargetPlane; }
    CInteractiveObject* GetTargetCameraTarget() const { return m_pTarget; }

    // The pass-by box on (mask 0xC0000, in the collision set) or off (mask 0, set cleared).
    void EnableShakingCamera(bool bOn);
    bool IsShakingCameraEnabled() const { return m_bShakingCamera; }
    void SetConstantShakeIntensity(float fIntensity, float fTime);
    const SBlend& GetConstantShake() const { return m_ConstantShake; }
    // The target is a tenth of the intensity.
    void SetHandShakeIntensity(float fIntensity, float fTime, float fSpeed);
    const SBlend& GetHandShake() const { return m_HandShake; }
    float GetHandShakeSpeed() const { return m_fHandShakeSpeed; }
    // Starts at the intensity and falls back to the constant level over the duration.
    void AddCameraShake(float fIntensity, float fDuration, bool bFlag = false);
    const SBlend& GetAdditionalShake() const { return m_AdditionalShake; }
    float GetShakeIntensity() const { return m_Shake.m_fValue; }
    float GetHandShakeIntensity() const { return m_HandShakeBlend.m_fValue; }
    // Degrees; a negative angle returns to the shown camera's own view, at once when fTime is 0
    // (which leaves the override off).
    void OverwriteCurrentCameraFov(float fAngle, float fTime);
    bool IsFovOverridden() const { return m_bFovActive; }
    bool IsFovRestoring() const { return m_bFovRestore; }
    const SBlend& GetFovOverride() const { return m_Fov; }
    float GetFovOverrideValue() const { return m_FovBlend.m_fValue; }
    // Degrees.
    void RotateCamera(float fX, float fY, float fZ, float fTime);
    const float* GetRotationTarget() const { return m_afRotation; }
    float GetRotationTime() const { return m_fRotationTime; }
    const OrvexVector3f& GetRotationOffset() const { return m_vRotationCurrent; }
    // Planes and explosions passing the camera shake it unless switched off.
    void SetCameraCollisions(bool bOn) { m_bPassByDisabled = !bOn; }
    bool AreCameraCollisionsEnabled() const { return !m_bPassByDisabled; }
    // Held where it is while the mission is frozen.
    void SetFrozen(bool bFrozen) { m_bFrozen = bFrozen; }
    bool IsFrozen() const { return m_bFrozen; }
    // The frame step uses the engine's unscaled time (the kill effect's slow motion).
    void SetUnscaledTime(bool bOn) { m_bUnscaledTime = bOn; }
    bool IsUnscaledTime() const { return m_bUnscaledTime; }
    // The manager's own field-of-view pair (radians).
    void GetFieldOfViewPair(float& fX, float& fY) const;
    void SetFieldOfViewPair(float fX, float fY);

    // The pass-by box's contacts (the physics step's report).
    void OnPlanePassBy(ICollisionallObject3dInterface::SCollisionInfo* pInfo);
    CPhysXInteractiveCollisionalObject* GetPassByBox() const { return m_pPassByBox; }
    CBasePlane* GetPassingPlane() const { return m_pPassingPlane; }
    TFunctorArrayOneArg<const SCameraRumble*>& GetRumbleEvent() { return m_RumbleEvent; }
    // The pass-by value of a plane at distance d with relative speed v (seen or not), and of an
    // explosion of strength e at distance d.
    static float PlanePassByValue(float fRelativeSpeed, float fDistance, bool bSeen);
    static float ExplosionPassByValue(float fStrength, float fDistance);

private:
    // An eased blend from start to target.
    struct SEase
    {
        float m_fStart = 0.0f;
        float m_fValue = 0.0f;
        float m_fTarget = 0.0f;
        float m_fTime = 0.0f;
        float m_fElapsed = 0.0f;
        float m_fFactor = 1.0f;
        // Advances by dt; false when no blend runs (then the value is the target).
        bool Advance(float fDt);
    };

    void ShowPlaneCameras(CBasePlane* pPlane, float fBlendTime);
    void OnSwitched(const SSwitchCameraEventInfo& info);
    std::string Describe(const CCamera* pCamera) const;
    void UpdateEffects(float fDt);
    void ShowWeapons(bool bShow);

    IObjectAccess* m_pObjects; // not owned
    int32_t m_iPlayer;
    CBaseCamera* m_apCameras[VIEW_COUNT] = {}; // slots 3 to 7 owned
    CPlaneVNCameraManager* m_pPlaneCameras = nullptr;            // owned
    CVNKillEffectCameraManager* m_pKillEffectManager = nullptr;  // owned
    bool m_bUnscaledTime = false;
    CPhysXInteractiveCollisionalObject* m_pPassByBox = nullptr; // owned
    CBasePlane* m_pPlane = nullptr;
    CBasePlane* m_pPassingPlane = nullptr;
    bool m_bPassByDisabled = false;
    CBasePlane* m_pViewedPlane = nullptr;
    int32_t m_iView = -1;
    CBaseCamera* m_pSceneCamera = nullptr;
    float m_fBlendTime = 0.0f;
    CBasePlane* m_pTargetPlane = nullptr;
    CInteractiveObject* m_pTarget = nullptr;
    bool m_bShakingCamera = true;
    bool m_bFrozen = false;
    // What the scripts asked, for the listeners and the mission's pause.
    SBlend m_ConstantShake;
    SBlend m_HandShake;
    SBlend m_AdditionalShake;
    SBlend m_Fov;
    float m_afRotation[3] = {0.0f, 0.0f, 0.0f};
    float m_fRotationTime = 0.0f;
    // The effects' state.
    bool m_bFovActive = false;
    bool m_bFovRestore = false;
    SEase m_FovBlend;
    OrvexVector3f m_vRotationStart{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vRotationCurrent{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vRotationTarget{0.0f, 0.0f, 0.0f};
    SEase m_RotationBlend;
    SEase m_Shake;
    bool m_bAdditionalShake = false;
    OrvexQuaternion m_qShake;
    SEase m_HandShakeBlend;
    float m_fHandShakeClock = 0.0f;
    float m_fHandShakeSpeed = 1.0f;
    SCameraRumble m_Rumble;
    TFunctorArrayOneArg<const SCameraRumble*> m_RumbleEvent{2};
    std::set<const CEntity3D*> m_HandledExplosions;
    // The planes in the box at the last report: a plane shakes the camera as it comes in, not
    // again for every step it stays. A frame without a report empties it.
    std::set<const CBasePlane*> m_PlanesInBox;
    std::set<std::string> m_PassedByTold; // the planes whose pass the run log told
    bool m_bPassByReported = false;
    OrvexVector3f m_vLastPosition{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vVelocity{0.0f, 0.0f, 0.0f};
    bool m_bHasLastPosition = false;
    CSoundManager* m_pSound = nullptr; // joined to the switch event; not owned
    std::string m_sShown = "none";
    // Seconds shown per camera, in order of first showing.
    std::map<std::string, float> m_ShownTimes;
    std::vector<std::string> m_ShownOrder;
    int32_t m_iSwitches = 0;
};
