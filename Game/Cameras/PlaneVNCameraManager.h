// The camera manager of one player's plane: one plane camera per view, and which of them the
// player sees. The plane's state events choose the view while it flies, lands, falls or
// crashes; its stall control's events the stall view; its cockpit's buttons the ace, target and
// bomber views; the player and the plane the view cycling and the automatic close view. Views
// 0 to 2 follow the camera-view option of the plane's player's profile (0 far, 1 close, 2 nose;
// any other value, which a profile may hold, is taken as 0). View 11 (none chosen yet) shows
// view 0's camera.
//
// Every view has its own camera (CPlaneSteeringCamera, CNoseCamera, CAceModeCamera,
// CStallCamera, CPlaneCrashCamera, CPlaneFallingCamera, CPlaneFallingNoRotationCamera,
// CLandedCamera, CTargetCamera, CBomberCamera). The ace view frames the target from a camera point of the plane's
// record (SAceModeCameraConfig): the point whose place, 40 ahead of the plane plus its offset,
// lies nearest the target's on the screen.
//
// The manager owns its cameras, listens to the attached plane's three events and leaves them
// when it is destroyed (the plane may outlive it). Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerStallPlaneControl.h"

#include <cstdint>

class CBasePlane;
class CInteractiveObject;
class CPlaneSteeringCamera;
class CStallCamera;
class CTargetCamera;
struct SPlaneState;

// A camera point of the ace view.
using SAceCameraPoint = SAceModeCameraConfig;

// The views; the value is the camera's index.
enum EPlaneCameraView : int32_t
{
    EPCV_STEERING_FAR = 0,
    EPCV_STEERING_CLOSE = 1,
    EPCV_NOSE = 2,
    EPCV_ACE = 3,
    EPCV_STALL = 4,
    EPCV_CRASH = 5,
    EPCV_FALLING = 6,
    EPCV_FALLING_NO_ROTATION = 7,
    EPCV_LANDED = 8,
    EPCV_TARGET = 9,
    EPCV_BOMBER = 10,
    EPCV_COUNT = 11, // also: no view chosen yet
};

// The view's name as the run log gives it ("steering far" .. "bomber"; "none" for any other).
const char* GetPlaneCameraViewName(int32_t iView);

class CPlaneVNCameraManager : public CVNCameraManager
{
public:
    // Above this height over the terrain a falling plane may be shown without rotation.
    static constexpr float FALLING_CHOICE_HEIGHT = 200.0f;
    // s after a take-off began before the plane's automatic close view is taken.
    static constexpr float AUTOMATIC_VIEW_DELAY = 10.0f;
    static constexpr float MIN_ACE_EXIT_BLEND = 0.25f;
    static constexpr float ACE_POINT_AHEAD = 40.0f;
    static constexpr int32_t WEAPON_KINDS = 7;
    // The control owner of a plane the AI steers while the player keeps the rest.
    static constexpr int32_t OWNER_AI_STEERS = 2;

    CPlaneVNCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex);
    // Leaves the plane's events, then deletes the cameras.
    ~CPlaneVNCameraManager() override;
    CPlaneVNCameraManager(const CPlaneVNCameraManager&) = delete;
    CPlaneVNCameraManager& operator=(const CPlaneVNCameraManager&) = delete;

    // Does nothing: the manager shows its views through its own switches.
    void Activate() override {}
    void Update(float fDt) override;
    void SetPlayerIndex(int32_t iIndex) override;

    CBasePlane* GetPlane() const { return m_pPlane; }
    // Leaves the old plane's events, joins the new one's and takes the view of its state.
    void AttachToPlane(CBasePlane* pPlane);
    // The profile's camera-view option as the view (0 far, 1 close, 2 nose).
    void GetPreferredView();
    // The camera of the view (view 0's while none is chosen).
    CBasePlaneCamera* GetCurrentCamera() const;
    CBasePlaneCamera* GetViewCamera(int32_t iView) const;
    int32_t GetView() const { return m_eView; }
    // Views 0 to 2; view 3 when bIncludeAce.
    bool IsPlayerViewActive(bool bIncludeAce) const;
    // The ace camera's target; a target (not null) also becomes the target camera's.
    void SetTarget(CInteractiveObject* pTarget);
    // The player's current target (written by the player).
    void SetPlayerTarget(CInteractiveObject* pTarget) { m_pTarget = pTarget; }
    CInteractiveObject* GetTargetCameraObject() const { return m_pTargetCameraObject; }
    void SetProfileViewOption(bool /*bFlag*/) {}
    // The player cycled the view option (bAutomatic false), or the plane asks for its close
    // view (view 1) or to return (view 0) (bAutomatic true).
    void OnViewInput(int32_t iView, bool bAutomatic);
    void ShowTargetView();
    void LeaveTargetView();
    void LeaveAimView();
    // A running blend ends at the next update.
    void SkipBlend();
    // The ace camera point for the target: the first without a target or with one point, else
    // the point whose place 40 ahead of the plane lies nearest the target on the camera's
    // view (the earlier on a tie). Null without points, and when every point scores 999999 or
    // more (the target behind the camera).
    const SAceCameraPoint* PickTargetCameraPoint() const;
    bool IsAcePending() const { return m_bAcePending; }
    const SAceCameraPoint* GetAcePoint() const { return m_pAcePoint; }
    float GetTakeOffTime() const { return m_fTakeOffTime; }
    bool AreWeaponsShown() const { return m_bWeaponsShown; }

    // The plane's events.
    void OnPlaneState(const SPlaneState& state);
    void OnStallState(EStallState eState);
    void OnCockpitState(const CObjectWithCockpit::SCockpitState& state);

private:
    // Attaches the plane to the camera when it shows another, then shows it.
    void SetViewCamera(CBasePlaneCamera* pCamera, float fBlendTime, bool bStopOld);
    // The view's camera; view 11 (or any other out of range) maps to view 0.
    CBasePlaneCamera* CameraOfView() const { return GetCurrentCamera(); }
    void ShowWeapons(bool bShow);
    // The running blend's progress (elapsed / time), 1 when none runs.
    float BlendProgress() const;
    void ReturnFromAce(bool bReleased);
    bool IsCurrent(const CBaseCamera* pCamera) const { return pCamera && m_pCurrentCamera == pCamera; }
    void BindPlane(CBasePlane* pPlane, bool bBind);

    CBasePlaneCamera* m_apViewCameras[EPCV_COUNT] = {};
    CBasePlane* m_pPlane = nullptr;
    int32_t m_eView = EPCV_COUNT;
    CInteractiveObject* m_pTarget = nullptr;
    CInteractiveObject* m_pTargetCameraObject = nullptr;
    bool m_bNoseView = false;
    float m_fTakeOffTime = 0.0f;
    bool m_bAcePending = false;
    float m_fAceTime = 0.0f;
    const SAceCameraPoint* m_pAcePoint = nullptr;
    bool m_bWeaponsShown = false;
};
