/*
 * Turns plane, stall and cockpit events into a choice of view for one player's plane, and shows
 * that view's camera through the blending of the base manager. Handlers normally set m_eView
 * first, then pass the matching camera to SetViewCamera, which hands it the plane and starts the
 * blend. GetPreferredView supplies the profile's choice whenever a temporary view ends, and
 * m_bNoseView remembers that choice while m_eView holds something else, such as the crash view.
 * The ace view takes two stages: a cockpit event picks a camera point and marks it pending, and
 * Update starts the view once the point's delay has passed.
 */
#include "Game/Cameras/PlaneVNCameraManager.h"

#include "Game/Cameras/AceModeCamera.h"
#include "Game/Cameras/LandedCamera.h"
#include "Game/Cameras/PlaneSteeringCamera.h"
#include "Game/Cameras/StallCamera.h"
#include "Game/Cameras/TargetCamera.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Indexed by EPlaneCameraView, so the order must follow the enum. AttachToPlane cuts the
// nine-character prefix "steering " from these names, so a changed prefix must be changed there
// too.
const char* const PLANE_CAMERA_VIEW_NAMES[EPCV_COUNT] = {
    "steering far", "steering close", "nose",    "ace",    "stall", "crash", "falling",
    "falling without rotation", "landed", "target", "bomber"};

// The blends of the plane states' views (s).
constexpr float PLANE_VIEW_BLEND = 1.0f;
constexpr float PLANE_VIEW_NOSE_BLEND = 0.5f;
constexpr float PLANE_VIEW_LANDED_BLEND = 1.5f;
constexpr float PLANE_VIEW_TAKE_OFF_BLEND = 2.0f;
constexpr float PLANE_VIEW_CRASH_BLEND = 0.5f;
constexpr float PLANE_VIEW_NOSE_CRASH_BLEND = 0.1f;
constexpr float PLANE_VIEW_STALL_EXIT_BLEND = 3.0f;

// A point of the world on the screen of the camera: its side and height over its depth (a
// point on or behind the camera's plane is taken at the smallest depth).
void PlaneCameraProject(const CEntity3D& camera, const OrvexVector3f& vPoint, float& fX, float& fY)
{
    // The results are slopes, not pixels: a point 10 above the axis at depth 20 gives fY = 0.5.
    // The smallest depth avoids a division by zero or a mirrored result, and throws points behind
    // the camera far out: 5 above the axis becomes 5000.
    const OrvexVector3f d = vPoint - camera.GetGlobalPosition();
    const float fDepth = std::max(d.Dot(camera.GetGlobalDirection()), 1e-3f);
    fX = -d.Dot(camera.GetGlobalSideDirection()) / fDepth;
    fY = d.Dot(camera.GetGlobalUpDirection()) / fDepth;
}
} // namespace

const char* GetPlaneCameraViewName(int32_t iView)
{
    return iView >= 0 && iView < EPCV_COUNT ? PLANE_CAMERA_VIEW_NAMES[iView] : "none";
}

// Fills all eleven slots. AttachToPlane, SetTarget and the IsCurrent tests rely on this and use
// the entries without a null check, so a new view needs its camera created here.
CPlaneVNCameraManager::CPlaneVNCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex)
    : CVNCameraManager(pObjects, iPlayerIndex)
{
    m_apViewCameras[EPCV_STEERING_FAR] = new CPlaneSteeringCamera(CPlaneSteeringCamera::KIND_FAR);
    m_apViewCameras[EPCV_STEERING_CLOSE] = new CPlaneSteeringCamera(CPlaneSteeringCamera::KIND_CLOSE);
    m_apViewCameras[EPCV_NOSE] = new CNoseCamera();
    m_apViewCameras[EPCV_STALL] = new CStallCamera(this);
    m_apViewCameras[EPCV_CRASH] = new CPlaneCrashCamera();
    m_apViewCameras[EPCV_FALLING] = new CPlaneFallingCamera();
    m_apViewCameras[EPCV_FALLING_NO_ROTATION] = new CPlaneFallingNoRotationCamera();
    m_apViewCameras[EPCV_ACE] = new CAceModeCamera();
    m_apViewCameras[EPCV_TARGET] = new CTargetCamera();
    m_apViewCameras[EPCV_BOMBER] = new CBomberCamera();
    m_apViewCameras[EPCV_LANDED] = new CLandedCamera();
}

CPlaneVNCameraManager::~CPlaneVNCameraManager()
{
    // The plane may outlive the manager: its events must not keep the handlers.
    BindPlane(m_pPlane, false);
    m_pPlane = nullptr;
    for (CBasePlaneCamera*& pCamera : m_apViewCameras)
    {
        delete pCamera;
        pCamera = nullptr;
    }
}

void CPlaneVNCameraManager::SetPlayerIndex(int32_t iIndex)
{
    CVNCameraManager::SetPlayerIndex(iIndex);
    for (CBasePlaneCamera* pCamera : m_apViewCameras)
        if (pCamera)
            pCamera->SetPlayerIndex(iIndex);
}

// Adding and removing must stay mirror images: a handler added here but not removed would be
// called on a manager that no longer exists or has moved to another plane. A plane without a
// control manager simply gives no stall events.
void CPlaneVNCameraManager::BindPlane(CBasePlane* pPlane, bool bBind)
{
    if (!pPlane)
        return;
    CPlaneControlManager* pControls = pPlane->GetControlManager();
    if (bBind)
    {
        pPlane->GetPlaneStateEvent().Add(this, &CPlaneVNCameraManager::OnPlaneState);
        pPlane->GetCockpitStateEvent().Add(this, &CPlaneVNCameraManager::OnCockpitState);
        if (pControls)
            pControls->GetStallEvent().Add(this, &CPlaneVNCameraManager::OnStallState);
        return;
    }
    pPlane->GetPlaneStateEvent().Remove(this, &CPlaneVNCameraManager::OnPlaneState);
    pPlane->GetCockpitStateEvent().Remove(this, &CPlaneVNCameraManager::OnCockpitState);
    if (pControls)
        pControls->GetStallEvent().Remove(this, &CPlaneVNCameraManager::OnStallState);
}

void CPlaneVNCameraManager::AttachToPlane(CBasePlane* pPlane)
{
    if (pPlane == m_pPlane)
        return;
    // Must run while m_pPlane is still the old plane; on the first attachment it is null and
    // BindPlane returns at once.
    BindPlane(m_pPlane, false);
    m_pPlane = pPlane;
    if (!pPlane)
    {
        // No camera keeps the plane let go.
        for (CBasePlaneCamera* pCamera : m_apViewCameras)
            pCamera->SetPlane(nullptr);
        return;
    }
    BindPlane(pPlane, true);
    // The plane sends no event for the state it is already in, so one is made up and put through
    // the normal handler. EPS_COUNT as the previous state matches neither the take-off nor the
    // crash case there, so those special blends are not used.
    SPlaneState state;
    state.m_pPlane = pPlane;
    state.m_iState = pPlane->GetPlaneState().m_iState;
    state.m_iPreviousState = EPS_COUNT;
    OnPlaneState(state);
    const OrvexString* pName = pPlane->GetDesc().m_pName.get();
    std::string sView = GetPlaneCameraViewName(m_eView == EPCV_COUNT ? EPCV_STEERING_FAR : m_eView);
    if (sView.compare(0, 9, "steering ") == 0)
        sView.erase(0, 9);
    OrvexRunLog("plane cameras of player %d: attached to %s, view %s", static_cast<int>(m_iPlayerIndex),
                pName && !pName->IsEmpty() ? pName->GetBuffer() : "an unnamed plane", sView.c_str());
}

// Returns nothing: the result goes into m_eView and m_bNoseView, replacing whatever view was set.
// Callers therefore set a special view after this call, not before. Without a plane, or with a
// negative player number, profile 0 is read; without a profile the far view is taken.
void CPlaneVNCameraManager::GetPreferredView()
{
    int32_t iOption = 0;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && pGlobalData->HasProfileData())
    {
        const int32_t iPlayer = m_pPlane && m_pPlane->GetPlayerNumber() >= 0 ? m_pPlane->GetPlayerNumber() : 0;
        if (const SProfile* pProfile = pGlobalData->GetProfileData()->GetProfile(iPlayer))
            iOption = pProfile->m_iCameraView;
    }
    // A profile may hold any number: outside the three views it is the far view.
    if (iOption < EPCV_STEERING_FAR || iOption > EPCV_NOSE)
        iOption = EPCV_STEERING_FAR;
    m_eView = iOption;
    m_bNoseView = iOption == EPCV_NOSE;
}

CBasePlaneCamera* CPlaneVNCameraManager::GetViewCamera(int32_t iView) const
{
    return iView >= 0 && iView < EPCV_COUNT ? m_apViewCameras[iView] : nullptr;
}

CBasePlaneCamera* CPlaneVNCameraManager::GetCurrentCamera() const
{
    CBasePlaneCamera* pCamera = GetViewCamera(m_eView);
    return pCamera ? pCamera : m_apViewCameras[EPCV_STEERING_FAR];
}

bool CPlaneVNCameraManager::IsPlayerViewActive(bool bIncludeAce) const
{
    if (m_eView >= EPCV_STEERING_FAR && m_eView <= EPCV_NOSE)
        return true;
    return m_eView == EPCV_ACE && bIncludeAce;
}

// Null clears only the ace camera's target. The target camera and m_pTargetCameraObject keep the
// last real target, so the target view can still show it after the player has lost the lock.
void CPlaneVNCameraManager::SetTarget(CInteractiveObject* pTarget)
{
    m_apViewCameras[EPCV_ACE]->SetTarget(pTarget);
    if (pTarget)
    {
        m_apViewCameras[EPCV_TARGET]->SetTarget(pTarget);
        m_pTargetCameraObject = pTarget;
    }
}

void CPlaneVNCameraManager::SetViewCamera(CBasePlaneCamera* pCamera, float fBlendTime, bool bStopOld)
{
    if (!pCamera)
        return;
    // A camera coming into view gets the plane again even if it already holds it; only the one on
    // show with the right plane is left alone.
    if (!IsCurrent(pCamera) || pCamera->GetPlane() != m_pPlane)
        pCamera->SetPlane(m_pPlane);
    SetCurrentCamera(pCamera, fBlendTime, bStopOld);
}

void CPlaneVNCameraManager::ShowWeapons(bool bShow)
{
    m_bWeaponsShown = bShow;
    if (!m_pPlane)
        return;
    for (int32_t i = 0; i < WEAPON_KINDS; ++i)
        if (IWeapon* pWeapon = m_pPlane->GetWeapon(i))
            pWeapon->SetVisible(bShow);
}

// Also 1 for a blend of zero length, which avoids dividing by zero.
float CPlaneVNCameraManager::BlendProgress() const
{
    return IsSwitching() && GetBlendTime() > 0.0f ? GetBlendElapsed() / GetBlendTime() : 1.0f;
}

void CPlaneVNCameraManager::OnPlaneState(const SPlaneState& state)
{
    float fBlend = PLANE_VIEW_BLEND;
    bool bStopOld = true;
    switch (state.m_iState)
    {
    case EPS_LANDING:
    case EPS_LANDED:
    case EPS_COUNT:
        // m_bNoseView still holds the value of the last GetPreferredView call, as the profile is
        // not read again here.
        m_eView = m_bNoseView ? EPCV_NOSE : EPCV_LANDED;
        fBlend = m_bNoseView ? PLANE_VIEW_NOSE_BLEND : PLANE_VIEW_LANDED_BLEND;
        break;
    case EPS_TAKINGOFF:
        GetPreferredView();
        // Starts the clock that holds back the automatic close view in OnViewInput; Update
        // advances it.
        m_fTakeOffTime = 0.0f;
        fBlend = m_bNoseView ? PLANE_VIEW_NOSE_BLEND : PLANE_VIEW_TAKE_OFF_BLEND;
        bStopOld = false;
        // After a crash the long blend wins even over the nose view's: 2 s instead of 0.5 s.
        if (state.m_iPreviousState == EPS_CRASHED)
            fBlend = PLANE_VIEW_TAKE_OFF_BLEND;
        break;
    case EPS_FLYING:
        GetPreferredView();
        if (m_bNoseView)
            fBlend = PLANE_VIEW_NOSE_BLEND;
        else if (state.m_iPreviousState == EPS_TAKINGOFF)
        {
            fBlend = PLANE_VIEW_TAKE_OFF_BLEND;
            bStopOld = false;
        }
        if (state.m_iPreviousState == EPS_CRASHED)
            fBlend = PLANE_VIEW_TAKE_OFF_BLEND;
        break;
    case EPS_FALLING:
    {
        float fHeight = 0.0f;
        // The height is taken at the manager's own position. If no terrain height is found the
        // plain falling view is used, and the random number is drawn only when the height is above
        // 200.
        const bool bHigh = GetHeightAboveTerrain(GetGlobalPosition(), fHeight) && fHeight > FALLING_CHOICE_HEIGHT;
        m_eView = bHigh && (MsvcRand() % 2) == 0 ? EPCV_FALLING_NO_ROTATION : EPCV_FALLING;
        break;
    }
    case EPS_CRASHING:
    case EPS_CRASHED:
        m_eView = EPCV_CRASH;
        fBlend = m_bNoseView ? PLANE_VIEW_NOSE_CRASH_BLEND : PLANE_VIEW_CRASH_BLEND;
        break;
    default:
        break;
    }
    // A blend already running keeps its easing, since changing the curve halfway would make the
    // picture jump.
    if (!IsSwitching())
        m_iEaseMode = state.m_iState == EPS_LANDING ? EASE_OUT : EASE_IN_OUT;
    // Must come before SetViewCamera, because IsCurrent has to see the camera being left.
    if (IsCurrent(m_apViewCameras[EPCV_BOMBER]) || IsCurrent(m_apViewCameras[EPCV_TARGET]))
        ShowWeapons(false);
    SetViewCamera(CameraOfView(), fBlend, bStopOld);
}

void CPlaneVNCameraManager::OnStallState(EStallState eState)
{
    if (m_bNoseView)
        return;
    // m_eView is not changed here, so while the stall camera is on show it still names the earlier
    // view.
    if (eState == ESS_ENTRY)
        SetViewCamera(m_apViewCameras[EPCV_STALL], PLANE_VIEW_BLEND, true);
    else if (eState == ESS_OUT)
    {
        GetPreferredView();
        SetViewCamera(CameraOfView(), PLANE_VIEW_STALL_EXIT_BLEND, true);
    }
}

void CPlaneVNCameraManager::ReturnFromAce(bool bReleased)
{
    GetPreferredView();
    float fBlend = m_pAcePoint ? m_pAcePoint->m_fDeactivateLerpTime : PLANE_VIEW_BLEND;
    // An ace blend cut short is undone in proportion: with a 1 s return and the way in 40% done,
    // the return takes 0.4 s. This must be worked out before SetViewCamera starts a new blend.
    if (IsSwitching())
        fBlend *= BlendProgress();
    // A release right after the start would give almost a cut: 10% of 1 s is 0.1 s, raised here to
    // 0.25 s.
    if (bReleased)
        fBlend = std::max(fBlend, MIN_ACE_EXIT_BLEND);
    SetViewCamera(CameraOfView(), fBlend, false);
    ShowWeapons(false);
}

void CPlaneVNCameraManager::OnCockpitState(const CObjectWithCockpit::SCockpitState& state)
{
    const bool bAce = state.m_bAceMode;
    const bool bTarget = state.m_bTargetCamera;
    const bool bBombView = state.m_bSecondaryAim;
    const bool bTargetHold = state.m_bAttackerView;
    if (bAce)
    {
        const CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
        // The pending flag keeps further events during the same press from picking another point
        // or restarting the delay. If no point was found the flag stays false, and the next event
        // tries again.
        if (pControllers && pControllers->GetControlOwner() == OWNER_AI_STEERS && !m_bAcePending)
        {
            m_pAcePoint = PickTargetCameraPoint();
            m_bAcePending = m_pAcePoint != nullptr;
            m_fAceTime = 0.0f;
        }
    }
    else
    {
        // Letting go before the delay has passed cancels the ace view before it is shown.
        m_bAcePending = false;
        if (IsCurrent(m_apViewCameras[EPCV_ACE]))
        {
            ReturnFromAce(true);
            return;
        }
        if (IsCurrent(m_apViewCameras[EPCV_NOSE]))
            static_cast<CNoseCamera*>(m_apViewCameras[EPCV_NOSE])->SetAceMode(false);
    }
    // While the ace button is held the bomb and target buttons are ignored, unless the target
    // camera is already on show.
    if (bAce && !IsCurrent(m_apViewCameras[EPCV_TARGET]))
        return;
    const bool bSteering = IsCurrent(m_apViewCameras[EPCV_STEERING_FAR]) || IsCurrent(m_apViewCameras[EPCV_STEERING_CLOSE]);
    if (bBombView && bSteering)
    {
        const int32_t iWeapon = m_pPlane ? m_pPlane->GetSecondWeapon() : EWT_NONE;
        if (iWeapon == EWT_BOMB || iWeapon == EWT_TORPEDO)
        {
            m_eView = EPCV_BOMBER;
            SetViewCamera(m_apViewCameras[EPCV_BOMBER], PLANE_VIEW_BLEND, true);
            ShowWeapons(true);
            return;
        }
    }
    else if (IsCurrent(m_apViewCameras[EPCV_BOMBER]))
    {
        GetPreferredView();
        SetViewCamera(CameraOfView(), PLANE_VIEW_BLEND, true);
        ShowWeapons(false);
        return;
    }
    if ((bTarget || bTargetHold) && m_eView >= EPCV_STEERING_FAR && m_eView <= EPCV_NOSE)
    {
        CInteractiveObject* pLooked = bTarget ? m_pTargetCameraObject : m_pTarget;
        // A disabled object is refused in both cases; a destroyed one is accepted only while
        // m_bAttackerView is set.
        if (!pLooked || !pLooked->IsEnabled() || (pLooked->IsDestroyed() && !bTargetHold))
            return;
        m_eView = EPCV_TARGET;
        SetViewCamera(m_apViewCameras[EPCV_TARGET], PLANE_VIEW_BLEND, true);
        ShowWeapons(true);
        return;
    }
    if (IsCurrent(m_apViewCameras[EPCV_TARGET]) && !bAce && !bTarget && !bTargetHold)
    {
        GetPreferredView();
        SetViewCamera(CameraOfView(), PLANE_VIEW_BLEND, true);
        ShowWeapons(false);
    }
}

void CPlaneVNCameraManager::OnViewInput(int32_t iView, bool bAutomatic)
{
    if (bAutomatic)
    {
        // The nose view is not replaced automatically, and requests in the first 10 s of the
        // take-off clock are dropped, not stored.
        if (m_eView == EPCV_NOSE || m_fTakeOffTime < AUTOMATIC_VIEW_DELAY)
            return;
        if (iView == EPCV_STEERING_CLOSE)
            m_eView = EPCV_STEERING_CLOSE;
        else
            GetPreferredView();
    }
    else
        GetPreferredView();
    // A manual change to far or nose is a cut, while one to close blends over 1 s.
    float fBlend = (m_eView == EPCV_STEERING_FAR || m_eView == EPCV_NOSE || m_eView == EPCV_LANDED) ? 0.0f : PLANE_VIEW_BLEND;
    if (bAutomatic)
        fBlend = PLANE_VIEW_BLEND;
    // Comes after the blend is chosen, so on the ground the blend still follows the profile's
    // view: with far preferred, the landed camera appears at once.
    if (iView != EPCV_NOSE && m_pPlane && m_pPlane->GetPlaneState().m_iState == EPS_LANDED)
        m_eView = EPCV_LANDED;
    SetViewCamera(CameraOfView(), fBlend, true);
}

void CPlaneVNCameraManager::ShowTargetView()
{
    if (m_bNoseView || !m_apViewCameras[EPCV_TARGET]->GetTarget())
        return;
    m_eView = EPCV_TARGET;
    SetViewCamera(m_apViewCameras[EPCV_TARGET], PLANE_VIEW_BLEND, true);
    ShowWeapons(true);
}

void CPlaneVNCameraManager::LeaveTargetView()
{
    if (!IsCurrent(m_apViewCameras[EPCV_TARGET]))
        return;
    GetPreferredView();
    SetViewCamera(CameraOfView(), PLANE_VIEW_BLEND, true);
    ShowWeapons(false);
}

void CPlaneVNCameraManager::LeaveAimView()
{
    if (!IsCurrent(m_apViewCameras[EPCV_TARGET]) && !IsCurrent(m_apViewCameras[EPCV_BOMBER]))
        return;
    GetPreferredView();
    SetViewCamera(CameraOfView(), PLANE_VIEW_BLEND, true);
    ShowWeapons(false);
}

void CPlaneVNCameraManager::SkipBlend()
{
    // Leaves a small remainder so the blend finishes through the normal update: a 2 s blend is set
    // to 1.998 s.
    SetBlendElapsed(GetBlendTime() * 0.999f);
}

const SAceCameraPoint* CPlaneVNCameraManager::PickTargetCameraPoint() const
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The returned point lies inside this record and is kept in m_pAcePoint, so the record's list
    // must not be rebuilt while an ace view is pending or shown.
    const SBasePlaneConfig* pRecord =
        m_pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_pPlane->GetPlaneType()) : nullptr;
    if (!pRecord || pRecord->m_AceModeCameras.GetCount() == 0)
        return nullptr;
    const CVectorSimple<SAceModeCameraConfig>& points = pRecord->m_AceModeCameras;
    const CBasePlaneCamera* pAce = m_apViewCameras[EPCV_ACE];
    if (!pAce->GetTarget() || points.GetCount() == 1)
        return &points[0];
    OrvexVector3f vLookAt;
    pAce->GetLookAtPoint(vLookAt);
    float fTargetX = 0.0f;
    float fTargetY = 0.0f;
    PlaneCameraProject(*this, vLookAt, fTargetX, fTargetY);
    const OrvexVector3f vAhead = m_pPlane->GetGlobalPosition() + m_pPlane->GetGlobalDirection() * ACE_POINT_AHEAD;
    const OrvexMatrix3x3& mRotation = m_pPlane->GetGlobalOrientationMatrix();
    const SAceCameraPoint* pBest = nullptr;
    float fBest = 999999.0f;
    for (int i = 0; i < points.GetCount(); ++i)
    {
        float fX = 0.0f;
        float fY = 0.0f;
        PlaneCameraProject(*this, vAhead + points[i].m_vPosOffset.Transform(mRotation), fX, fY);
        // Squared distance between the two projections: a point at (0.1, 0.2) and a target at
        // (0.4, -0.2) score 0.09 + 0.16 = 0.25. The square root is not needed for comparing.
        const float fScore = (fX - fTargetX) * (fX - fTargetX) + (fY - fTargetY) * (fY - fTargetY);
        if (fScore < fBest)
        {
            fBest = fScore;
            pBest = &points[i];
        }
    }
    // A target far off the screen (behind the camera) scores past every point: no point frames
    // it, and no ace view starts.
    return pBest;
}

void CPlaneVNCameraManager::Update(float fDt)
{
    CVNCameraManager::Update(fDt);
    m_fTakeOffTime += fDt;
    if (m_bAcePending)
    {
        m_fAceTime += fDt;
        // If the delay has passed but a blend is running or another view is on, the request stays
        // pending and is tested again at each update.
        if (m_pAcePoint && m_fAceTime >= m_pAcePoint->m_fSwitchDelayTime && !IsSwitching() &&
            m_eView >= EPCV_STEERING_FAR && m_eView <= EPCV_NOSE)
        {
            m_bAcePending = false;
            // The nose view has its own ace mode, so m_eView stays at the nose and no camera is
            // switched. OnCockpitState turns the mode off on release.
            if (m_bNoseView)
                static_cast<CNoseCamera*>(m_apViewCameras[EPCV_NOSE])->SetAceMode(true);
            else
            {
                CAceModeCamera* pAce = static_cast<CAceModeCamera*>(m_apViewCameras[EPCV_ACE]);
                const float* o = m_pAcePoint->m_afOrient;
                pAce->SetOrientationOffset(OrvexQuaternion(o[0], o[1], o[2], o[3]));
                pAce->SetPositionOffset(m_pAcePoint->m_vPosOffset);
                pAce->SetAceFieldOfView(m_pAcePoint->m_fFov);
                pAce->SetShakeStrength(m_pAcePoint->m_fShakeStrength);
                m_eView = EPCV_ACE;
                SetViewCamera(pAce, m_pAcePoint->m_fActivateLerpTime, false);
                ShowWeapons(true);
            }
        }
    }
    else if (m_eView == EPCV_ACE)
    {
        // Ends the ace view when the AI stops steering, even with the button still held. No
        // minimum blend applies, as false is passed.
        const CPlaneControllerManager* pControllers = m_pPlane ? m_pPlane->GetControllerManager() : nullptr;
        if (!pControllers || pControllers->GetControlOwner() != OWNER_AI_STEERS)
            ReturnFromAce(false);
    }
}
