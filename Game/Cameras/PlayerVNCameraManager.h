// The camera manager of one local player: which view or scene camera it shows and the camera
// effects scripts ask for (constant, hand-held and additional shake, a rotation offset, a
// field-of-view override, the shake of planes passing by). Views of SwitchToView: 0 the plane
// cameras, 1 and 2 the plane cameras' target and player views, 3 this manager's own target
// camera, 4 to 7 the free cameras, 8 the kill-effect cameras; any other index is ignored.
//
// The manager is the camera its player's screen shows (it takes the screen, viewport player +
// 1, when the screen has no camera): it shows a scene camera or its plane camera manager, which
// follows the player's plane (view 0) or the plane a script switched to by name, blending each
// switch. Its switch event reaches the sound manager, and each switch of what it shows is a
// run-log line "camera of player N: <before> -> <after>" (a scene camera by its name, the plane
// cameras as "<plane> (<view>)"). The other views, the effects' blending and the kill-effect
// cameras are kept as asked, in the units given (angles in radians once stored). Main thread
// only.
#pragma once

#include "Game/Cameras/VNCameraManager.h"

#include <cstdint>
#include <string>

class CBaseCamera;
class CBasePlane;
class CInteractiveObject;
class CPlaneVNCameraManager;
class CSoundManager;
class IObjectAccess;

class CPlayerVNCameraManager : public CVNCameraManager
{
public:
    static constexpr int32_t VIEW_PLANE = 0;
    static constexpr int32_t VIEW_TARGET_CAMERA = 3;
    static constexpr int32_t VIEW_KILL_EFFECT = 8;
    static constexpr int32_t VIEW_COUNT = 9;
    // The kinds of camera the manager shows.
    static constexpr int32_t CAMERA_KIND_NONE = -1;
    static constexpr int32_t CAMERA_KIND_SCENE = 0;
    static constexpr int32_t CAMERA_KIND_PLANE = 1;
    static constexpr int32_t CAMERA_KIND_TARGET = 9;

    struct SBlend
    {
        float m_fTarget = 0.0f;
        float m_fTime = 0.0f; // s
    };

    // Makes the plane camera manager and joins the sound manager to the switch event.
    CPlayerVNCameraManager(IObjectAccess* pObjects, int32_t iPlayer);
    // Leaves the screen and the sound manager; deletes the plane camera manager.
    ~CPlayerVNCameraManager() override;
    CPlayerVNCameraManager(const CPlayerVNCameraManager&) = delete;
    CPlayerVNCameraManager& operator=(const CPlayerVNCameraManager&) = delete;

    int32_t GetPlayerIndex() const { return m_iPlayer; }
    // The player's plane; the plane cameras follow it unless a script switched them to another.
    void SetPlane(CBasePlane* pPlane);
    CBasePlane* GetPlane() const { return m_pPlane; }
    CPlaneVNCameraManager* GetPlaneCameras() const { return m_pPlaneCameras; }

    // Takes the player's screen when it has no camera, then steps what is shown.
    void Update(float fDt) override;
    void SetPlayerIndex(int32_t iIndex) override;
    // What is shown, as the run log names it ("none" for nothing).
    std::string DescribeShown() const;

    // The scene camera of that name, else the plane of that name seen through the plane cameras;
    // neither: nothing.
    void SwitchToCamera(const char* szName, float fBlendTime);
    using COrvexCameraManager::SwitchToCamera;
    void SwitchToView(int32_t iView, float fBlendTime);
    int32_t GetCurrentView() const { return m_iView; }
    CBaseCamera* GetCurrentSceneCamera() const { return m_pSceneCamera; }
    // The plane the plane cameras follow (the player's, or the one switched to by name).
    CBasePlane* GetViewedPlane() const { return m_pViewedPlane; }
    int32_t GetCurrentCameraKind() const;
    float GetLastBlendTime() const { return m_fBlendTime; }

    // The target camera looks from the plane at the target.
    void SetTargetCameraTarget(CBasePlane* pPlane, CInteractiveObject* pTarget)
    {
        m_pTargetPlane = pPlane;
        m_pTarget = pTarget;
    }
    CBasePlane* GetTargetCameraPlane() const { return m_pTargetPlane; }
    CInteractiveObject* GetTargetCameraTarget() const { return m_pTarget; }

    // The pass-by box on or off (off: no shake from planes and explosions passing).
    void EnableShakingCamera(bool bOn) { m_bShakingCamera = bOn; }
    bool IsShakingCameraEnabled() const { return m_bShakingCamera; }
    void SetConstantShakeIntensity(float fIntensity, float fTime) { m_ConstantShake = {fIntensity, fTime}; }
    const SBlend& GetConstantShake() const { return m_ConstantShake; }
    // The target is a tenth of the intensity.
    void SetHandShakeIntensity(float fIntensity, float fTime, float fSpeed);
    const SBlend& GetHandShake() const { return m_HandShake; }
    float GetHandShakeSpeed() const { return m_fHandShakeSpeed; }
    // Starts at the intensity and falls back to the constant level over the duration.
    void AddCameraShake(float fIntensity, float fDuration, bool bFlag);
    const SBlend& GetAdditionalShake() const { return m_AdditionalShake; }
    // Degrees; a negative angle returns to the shown camera's own view, at once when fTime is 0
    // (which leaves the override off).
    void OverwriteCurrentCameraFov(float fAngle, float fTime);
    bool IsFovOverridden() const { return m_bFovActive; }
    bool IsFovRestoring() const { return m_bFovRestore; }
    const SBlend& GetFovOverride() const { return m_Fov; }
    // Degrees.
    void RotateCamera(float fX, float fY, float fZ, float fTime);
    const float* GetRotationTarget() const { return m_afRotation; }
    float GetRotationTime() const { return m_fRotationTime; }
    // Planes and explosions passing the camera shake it unless switched off.
    void SetCameraCollisions(bool bOn) { m_bPassByDisabled = !bOn; }
    bool AreCameraCollisionsEnabled() const { return !m_bPassByDisabled; }
    // Held where it is while the mission is frozen.
    void SetFrozen(bool bFrozen) { m_bFrozen = bFrozen; }
    bool IsFrozen() const { return m_bFrozen; }

private:
    // Shows the plane cameras on the plane.
    void ShowPlaneCameras(CBasePlane* pPlane, float fBlendTime);
    // The run-log line of a switch to the camera.
    void OnSwitched(const SSwitchCameraEventInfo& info);
    std::string Describe(const CCamera* pCamera) const;

    IObjectAccess* m_pObjects; // not owned
    int32_t m_iPlayer;
    CBasePlane* m_pPlane = nullptr;
    CBasePlane* m_pViewedPlane = nullptr;
    int32_t m_iView = -1;
    CBaseCamera* m_pSceneCamera = nullptr;
    float m_fBlendTime = 0.0f;
    CBasePlane* m_pTargetPlane = nullptr;
    CInteractiveObject* m_pTarget = nullptr;
    bool m_bShakingCamera = true;
    bool m_bPassByDisabled = false;
    bool m_bFrozen = false;
    SBlend m_ConstantShake;
    SBlend m_HandShake;
    float m_fHandShakeSpeed = 1.0f;
    SBlend m_AdditionalShake;
    bool m_bFovActive = false;
    bool m_bFovRestore = false;
    SBlend m_Fov;
    float m_afRotation[3] = {0.0f, 0.0f, 0.0f};
    float m_fRotationTime = 0.0f;
    CPlaneVNCameraManager* m_pPlaneCameras = nullptr; // owned
    CSoundManager* m_pSound = nullptr;               // joined to the switch event; not owned
    std::string m_sShown = "none";
};
