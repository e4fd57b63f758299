/*
 * Works out, frame by frame, the pose of four cameras tied to a plane: one at a set offset with
 * shake, one looking past the plane at a weapon's impact point, one at the nose, and one on an arm
 * that the viewer can turn. Activation sets the starting state, Update reads the plane and writes
 * position and orientation, and without a plane that placement is skipped. Two cameras also change
 * state outside themselves, the sound manager's Doppler scale and a player's clip planes, so their
 * Deactivate must run to put it back.
 */
#include "Game/Cameras/AceModeCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/ScriptRenderSettings.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace CameraGeometry;

// Null when there is no plane or no global data, so callers test the result and otherwise keep the
// values they already hold.
const SBasePlaneConfig* FlightCameraRecord(const CBasePlane* pPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
}

void FlightCameraDoppler(float fScale)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetDopplerScale(fScale);
}

// x and y of the plane, z of its visual model (the model sits lower on the ground).
OrvexVector3f FlightCameraBasePoint(CBasePlane& plane)
{
    const OrvexVector3f& vPlane = plane.GetGlobalPosition();
    const CEntity3D* pModel = plane.GetModelEntity();
    return OrvexVector3f(vPlane.x, vPlane.y, pModel ? pModel->GetGlobalPosition().z : vPlane.z);
}
} // namespace

// ---- CAceModeCamera

CAceModeCamera::CAceModeCamera() : m_pNoise(new CSimpleNoise3D(&CSimpleNoise3D::ShakeWave))
{
    m_sName = "PlayerAceModeCamera";
    m_pNoise->SetSpeed(OrvexVector3f(0.2f, 0.3f, 0.025f));
}

CAceModeCamera::~CAceModeCamera() = default;

void CAceModeCamera::Update(float fDt)
{
    m_pNoise->Update(fDt);
    if (m_pTarget)
    {
        // The angle is measured from the pose set by the previous update, since the new one is
        // written further down. The cosine is 1 when the camera faces the look-at point and -1
        // when it faces away; above the threshold the Doppler scale drops to 0. The -2 marks a
        // zero-length vector, where no angle exists, and selects the normal scale of 1.
        OrvexVector3f vLookAt;
        GetLookAtPoint(vLookAt);
        const OrvexVector3f& f = GetGlobalDirection();
        const OrvexVector3f v = vLookAt - GetGlobalPosition();
        const float fLengths = f.Length() * v.Length();
        const float fCos = fLengths > 0.0f ? f.Dot(v) / fLengths : -2.0f;
        FlightCameraDoppler(fCos < -1.0f || fCos <= DOPPLER_OFF_COSINE ? 1.0f : 0.0f);
    }
    if (m_pPlane)
    {
        const OrvexVector3f vBase = FlightCameraBasePoint(*m_pPlane);
        OrvexVector3f vPosition = vBase + m_vPositionOffset.Transform(m_pPlane->GetGlobalOrientationMatrix());
        const OrvexQuaternion q = m_qOrientationOffset * m_pPlane->GetGlobalOrientation();
        SetFieldOfView(m_fFieldOfViewAce);
        const OrvexVector3f* pNoise = m_pNoise->GetValue();
        // The shake is added after the offset has been rotated, so it acts along the world axes
        // and does not turn with the plane.
        vPosition += OrvexVector3f(pNoise->x, pNoise->y, pNoise->z) * m_fShakeStrength;
        SetGlobalPosition(vPosition);
        SetGlobalOrientation(q);
    }
    CBasePlaneCamera::Update(fDt);
}

void CAceModeCamera::Deactivate()
{
    // Update may have left the scale at 0, and it belongs to the sound manager, so it would
    // outlast this camera.
    FlightCameraDoppler(1.0f);
    CBasePlaneCamera::Deactivate();
}

// ---- CBomberCamera

CBomberCamera::CBomberCamera()
{
    m_sName = "PlaneBomberCamera";
}

void CBomberCamera::SetPlane(CBasePlane* pPlane)
{
    m_pPlane = pPlane;
    if (const SBasePlaneConfig* pRecord = FlightCameraRecord(pPlane))
    {
        m_fDistance = pRecord->m_BackCamera.m_fMaxDistance;
        // The height follows from the distance: a maximum distance of 50 puts the raised point 10
        // above the plane.
        m_fHeight = 0.2f * m_fDistance;
    }
}

// The impact point counts only while the second weapon is a bomb or torpedo with a valid impact;
// otherwise the plane itself is tracked. Without a plane the smoothed point is returned, which
// leaves it unmoved.
OrvexVector3f CBomberCamera::GetTrackedPoint() const
{
    if (!m_pPlane)
        return m_vSmoothedPoint;
    const int32_t iKind = m_pPlane->GetSecondWeapon();
    if (iKind == EWT_BOMB || iKind == EWT_TORPEDO)
        if (const CDropableWeapon* pWeapon = dynamic_cast<const CDropableWeapon*>(m_pPlane->GetWeapon(iKind)))
            if (pWeapon->GetImpact().m_bValid)
                return pWeapon->GetImpact().m_vPoint;
    return m_pPlane->GetGlobalPosition();
}

void CBomberCamera::Activate()
{
    // Starting on the tracked point keeps the view from sweeping in from wherever the last use
    // ended.
    m_vSmoothedPoint = GetTrackedPoint();
}

void CBomberCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        const OrvexVector3f c = m_pPlane->GetGlobalPosition() + m_pPlane->GetGlobalUpDirection() * m_fHeight;
        // Each update closes the fraction fDt * FOLLOW_RATE of the remaining gap, so a jump of the
        // tracked point, such as an impact becoming valid, turns into a glide.
        m_vSmoothedPoint += (GetTrackedPoint() - m_vSmoothedPoint) * (fDt * FOLLOW_RATE);
        const OrvexVector3f d = Normalise(c - m_vSmoothedPoint);
        const OrvexVector3f vRight = d.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
        const OrvexVector3f vUp = Normalise(vRight.Cross(d));
        SetGlobalOrientation(-d, vUp);
        // d runs from the smoothed point to the raised point c, and the camera sits m_fDistance
        // further along it, looking back along -d. That keeps c and the tracked point on one line
        // of sight.
        SetGlobalPosition(c + d * m_fDistance);
    }
    CBasePlaneCamera::Update(fDt);
}

// ---- CNoseCamera

CNoseCamera::CNoseCamera()
{
    m_sName = "PlayerNoseCamera";
    m_pProbe = new CPhysXInteractiveCollisionalObject(PROBE_RADIUS, OrvexVector3f(PROBE_AHEAD, 0.0f, 0.0f), false);
    m_pProbe->SetUserData(static_cast<CEntity3D*>(this));
    m_pProbe->GetCollisionEvent().Add(this, &CNoseCamera::OnProbeCollision);
}

CNoseCamera::~CNoseCamera()
{
    // Deactivate takes the probe out of the collision world and drops the plane subscription, so
    // it has to come before the probe is deleted.
    if (m_bActive)
        CNoseCamera::Deactivate();
    m_pProbe->GetCollisionEvent().Remove(this, &CNoseCamera::OnProbeCollision);
    delete m_pProbe;
    m_pProbe = nullptr;
}

void CNoseCamera::OnProbeCollision(ICollisionallObject3dInterface::SCollisionInfo* /*pInfo*/)
{
    // Only a flag is set here; Update acts on it and clears it, so a lasting contact must be
    // reported again between updates.
    m_bTouching = true;
}

void CNoseCamera::UpdateFieldOfView()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int32_t iLayout = pRenderManager ? pRenderManager->GetScreenLayout() : SCREEN_LAYOUT_SINGLE;
    // An aspect of 1.7778 gives a factor of 1, and 1.3333 gives 0.75. Layouts other than the two
    // below keep the previous factor, which takes effect at the next Activate or Update.
    const float fA = GetPlayerScreenAspect(m_iPlayerIndex) * 0.5625f;
    if (iLayout == SCREEN_LAYOUT_SINGLE)
        m_fAspectFactor = fA;
    else if (iLayout == SCREEN_LAYOUT_SPLIT_VERTICAL)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        m_fAspectFactor = fA * (pGlobalData ? pGlobalData->m_physicsData.GetFov()->m_fSplitCorrection : 0.5f);
    }
}

void CNoseCamera::SetClipPlanes(float fNear, float fFar)
{
    CScriptRenderSettings::SetClipPlanes(m_iPlayerIndex < 0 ? 0 : m_iPlayerIndex, fNear, fFar);
}

bool CNoseCamera::GetClipPlanes(float& fNear, float& fFar) const
{
    return CScriptRenderSettings::GetClipPlanes(m_iPlayerIndex < 0 ? 0 : m_iPlayerIndex, fNear, fFar);
}

void CNoseCamera::Activate()
{
    // A second pass would add the probe and the state handler twice and could save pulled-in clip
    // planes as the normal ones.
    if (m_bActive)
        return;
    CBasePlaneCamera::Activate();
    GetCollisional()->AddObject(m_pProbe);
    m_pProbe->SetGroup(PROBE_CATEGORY);
    m_pProbe->SetMask(PROBE_MASK);
    float fNear = m_fSavedNear;
    float fFar = m_fSavedFar;
    if (GetClipPlanes(fNear, fFar))
    {
        m_fSavedNear = fNear;
        m_fSavedFar = fFar;
    }
    m_bTouching = m_bNearPulledIn = m_bOnGround = m_bAceMode = false;
    if (m_pPlane)
    {
        // The subscribed plane is kept apart from m_pPlane, so Deactivate unsubscribes from the
        // right one even if the camera has since been given another.
        m_pSubscribed = m_pPlane;
        m_pPlane->GetPlaneStateEvent().Add(this, &CNoseCamera::OnPlaneState);
        if (const SBasePlaneConfig* pRecord = FlightCameraRecord(m_pPlane))
        {
            m_vPositionOffset = pRecord->m_NoseCamera.m_vPosOffset;
            m_fNoseFieldOfView = pRecord->m_NoseCamera.m_fFov;
            m_fAceFieldOfView = pRecord->m_NoseCamera.m_fAceModeFov;
        }
        // The current state is read directly because the plane may already be on the ground when
        // the camera starts.
        const int32_t iState = m_pPlane->GetPlaneState().m_iState;
        if (iState == EPS_LANDING || iState == EPS_LANDED || iState == EPS_TAKINGOFF)
        {
            SetClipPlanes(m_fSavedNear, m_fSavedFar);
            m_bOnGround = true;
        }
    }
    m_fZoomBlend = 1.0f;
    m_fCurrentFieldOfView = m_fNoseFieldOfView;
    SetFieldOfView(m_fAspectFactor * m_fCurrentFieldOfView);
}

void CNoseCamera::OnPlaneState(const SPlaneState& state)
{
    if (state.m_iState == EPS_LANDING || state.m_iState == EPS_LANDED || state.m_iState == EPS_TAKINGOFF)
    {
        SetClipPlanes(m_fSavedNear, m_fSavedFar);
        // Cleared together with the restore, so Update does not restore again; while m_bOnGround
        // holds, contacts do not pull the near plane in.
        m_bNearPulledIn = false;
        m_bOnGround = true;
    }
    else
        m_bOnGround = false;
}

void CNoseCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        const OrvexVector3f vPosition =
            FlightCameraBasePoint(*m_pPlane) + m_vPositionOffset.Transform(m_pPlane->GetGlobalOrientationMatrix());
        const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
        const CEntity3D* pOriented = m_pPlane;
        // The virtual plane supplies the orientation unless the manual controller mode is 1; the
        // position comes from the real plane either way.
        if ((!pControllers || pControllers->GetManualControllerMode() != 1) && m_pPlane->GetVirtualPlane())
            pOriented = m_pPlane->GetVirtualPlane();
        // The blend runs to 0 in ace mode and back to 1 outside it, a full change taking 1 /
        // ZOOM_RATE seconds. With fields of view of 40 (ace) and 60 (nose), an eased value of 0.25
        // gives 45.
        m_fZoomBlend = std::min(std::max(m_fZoomBlend + (m_bAceMode ? -ZOOM_RATE : ZOOM_RATE) * fDt, 0.0f), 1.0f);
        m_fCurrentFieldOfView = m_fAceFieldOfView + (m_fNoseFieldOfView - m_fAceFieldOfView) * CameraEase(m_fZoomBlend);
        SetFieldOfView(m_fAspectFactor * m_fCurrentFieldOfView);
        SetGlobalPosition(vPosition);
        SetGlobalOrientation(pOriented->GetGlobalOrientation());
    }
    // The near plane is written only when contact begins or ends, with m_bNearPulledIn remembering
    // which; the first update without a reported contact restores the saved planes.
    if (m_bTouching)
    {
        if (!m_bNearPulledIn && !m_bOnGround)
        {
            SetClipPlanes(PULLED_NEAR_PLANE, m_fSavedFar);
            m_bNearPulledIn = true;
        }
        m_bTouching = false;
    }
    else if (m_bNearPulledIn)
    {
        SetClipPlanes(m_fSavedNear, m_fSavedFar);
        m_bNearPulledIn = false;
    }
    CBasePlaneCamera::Update(fDt);
}

void CNoseCamera::Deactivate()
{
    if (!m_bActive)
        return;
    float fNear = m_fSavedNear;
    float fFar = m_fSavedFar;
    if (GetClipPlanes(fNear, fFar) && fNear != m_fSavedNear)
        SetClipPlanes(m_fSavedNear, m_fSavedFar);
    m_bNearPulledIn = false;
    GetCollisional()->RemoveObject(m_pProbe);
    if (m_pSubscribed)
        m_pSubscribed->GetPlaneStateEvent().Remove(this, &CNoseCamera::OnPlaneState);
    m_pSubscribed = nullptr;
    CBasePlaneCamera::Deactivate();
}

// ---- CFreeLookFromPlaneCamera

CFreeLookFromPlaneCamera::CFreeLookFromPlaneCamera()
{
    // As a child of the pivot, the arm gets its global pose from the plane's pose plus its own
    // local offset and turn.
    m_Pivot.AddChild(&m_Arm);
}

CFreeLookFromPlaneCamera::~CFreeLookFromPlaneCamera()
{
    m_Pivot.RemoveChild(&m_Arm);
}

void CFreeLookFromPlaneCamera::Activate()
{
    CBasePlaneCamera::Activate();
    m_Arm.SetOrientation(OrvexQuaternion());
    // Local to the pivot; a distance scale of 2 turns it into (-10, 0, 10).
    m_vArmOffset = OrvexVector3f(-5.0f, 0.0f, 5.0f);
    m_Arm.SetPosition(m_vArmOffset);
    m_fYaw = 0.0f;
    m_fPitch = 0.0f;
    m_fDistanceScale = 1.0f;
}

void CFreeLookFromPlaneCamera::Zoom(float fDelta)
{
    m_fDistanceScale = std::min(m_fDistanceScale + fDelta, MAX_DISTANCE_SCALE);
}

void CFreeLookFromPlaneCamera::Update(float fDt)
{
    CBasePlaneCamera::Update(fDt);
    if (!m_pPlane)
        return;
    m_Pivot.SetGlobalPosition(m_pPlane->GetGlobalPosition());
    m_Pivot.SetGlobalOrientation(m_pPlane->GetGlobalOrientationMatrix());
    const OrvexQuaternion qYaw = AxisAngle(OrvexVector3f(0.0f, 0.0f, 1.0f), m_fYaw);
    // Yaw is applied alone first because the pitch axis is read from the arm's side direction;
    // otherwise that axis would come from the previous frame's orientation.
    m_Arm.SetOrientation(qYaw);
    const OrvexQuaternion qPitch = AxisAngle(Normalise(m_Arm.GetSideDirection()), m_fPitch);
    m_Arm.SetOrientation(qPitch * qYaw);
    // Yaw and pitch do not enter the position, so they turn the view while the camera keeps its
    // place relative to the plane.
    m_Arm.SetPosition(m_vArmOffset * m_fDistanceScale);
    SetGlobalPosition(m_Arm.GetGlobalPosition());
    SetGlobalOrientation(m_Arm.GetGlobalOrientationMatrix());
}
