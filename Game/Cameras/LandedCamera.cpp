/*
 * Poses the cameras that show a plane on the runway, after a crash and while it falls. The landed
 * camera blends between a parked and a rolling view by the plane's speed, while the other three
 * run on their own clock, m_fTime. Activate loads what the landed and the no-rotation camera's
 * Update reads, so it has to come first; the crash camera captures its start points in its first
 * Update with a plane. Orientation is set afresh each frame before shake is added, so the random
 * turns do not build up.
 */
#include "Game/Cameras/LandedCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace CameraGeometry;

// Gives null without a plane or without global data, so the caller has to test the result.
const SBasePlaneConfig* GroundCameraRecord(const CBasePlane* pPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
}

float GroundCameraEase(float fX)
{
    return CameraEase(fX);
}

// Rotates the entity by fAngle about one of its own global axes.
void GroundCameraTurn(CEntity3D& entity, const OrvexVector3f& vGlobalAxis, float fAngle)
{
    const OrvexQuaternion q = AxisAngle(vGlobalAxis, fAngle);
    // The axis is a global one: turn the orientation matrix's columns about it.
    const OrvexMatrix3x3& m = entity.GetGlobalOrientationMatrix();
    const OrvexMatrix3x3 r = q.GetRotationMatrix();
    // All three axes get the same rotation, which keeps them perpendicular; the new matrix is
    // complete before the entity's own is replaced.
    entity.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(m.GetColumn(0).Transform(r), m.GetColumn(1).Transform(r),
                                                            m.GetColumn(2).Transform(r)));
}
} // namespace

// ---- CLandedCamera

CLandedCamera::CLandedCamera()
{
    m_sName = "PlayerLandedCamera";
    CLandedCamera::UpdateFieldOfView();
}

// Derives the factor that fits the field of view to the player's screen, and its inverse, which
// Update applies to camera distances. An aspect of 16/9 gives 16/9 * 0.5625 = 1, so such a full
// screen leaves the configured values unchanged.
void CLandedCamera::UpdateFieldOfView()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int32_t iLayout = pRenderManager ? pRenderManager->GetScreenLayout() : SCREEN_LAYOUT_SINGLE;
    const float fA = GetPlayerScreenAspect(m_iPlayerIndex) * 0.5625f;
    if (iLayout == SCREEN_LAYOUT_SINGLE)
        m_fAspectFactor = fA;
    else if (iLayout == SCREEN_LAYOUT_SPLIT_VERTICAL)
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        m_fAspectFactor = fA * (pGlobalData ? pGlobalData->m_physicsData.GetFov()->m_fSplitCorrection : 0.5f);
    }
    // The inverse falls back to 1 so that a zero factor cannot cause a division by zero.
    m_fInverseAspectFactor = m_fAspectFactor != 0.0f ? 1.0f / m_fAspectFactor : 1.0f;
}

void CLandedCamera::Activate()
{
    if (const SBasePlaneConfig* pRecord = GroundCameraRecord(m_pPlane))
    {
        m_vParkedOffset = pRecord->m_LandedCamera.m_vPosOffset;
        // Negative x puts the camera behind the plane, since Update maps x to the plane's level
        // heading.
        m_vRollingOffset = OrvexVector3f(-pRecord->m_SteeringCameraClose.m_fAvgDistance, 0.0f,
                                         pRecord->m_SteeringCameraClose.m_fHeightOverPlane);
        const float* o = pRecord->m_LandedCamera.m_afOrient;
        m_qParked = OrvexQuaternion(o[0], o[1], o[2], o[3]);
        m_fParkedFieldOfView = pRecord->m_LandedCamera.m_fFov;
        m_fShake = pRecord->m_LandedCamera.m_fShake;
        m_fTakeOffSpeed = pRecord->m_PlayerMotion.m_fEngineMinSpeedToStart;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_fRollingFieldOfView = pGlobalData ? pGlobalData->m_physicsData.GetFov()->m_fGlobalFov : 1.7453293f;
    m_qRolling.SetIdentity();
    // Poses the camera at once, so it does not show an old position before its first regular
    // update.
    Update(0.0f);
}

void CLandedCamera::Update(float /*fDt*/)
{
    if (!m_pPlane)
        return;
    // Share of the take-off speed, held to 0 to 1. Without a positive take-off speed it is 1,
    // which gives the full rolling view and avoids the division.
    const float r = m_fTakeOffSpeed > 0.0f ? std::min(std::max(m_pPlane->GetPlaneSpeed() / m_fTakeOffSpeed, 0.0f), 1.0f)
                                           : 1.0f;
    // Squaring keeps the view near the parked one at low speed: at half the take-off speed r is
    // 0.5 and s 0.25, a quarter of the way.
    const float s = r * r;
    SetFieldOfView((m_fParkedFieldOfView + (m_fRollingFieldOfView - m_fParkedFieldOfView) * s) * m_fAspectFactor);
    const OrvexVector3f& f = m_pPlane->GetGlobalDirection();
    // Dropping z leaves only the heading, so the plane's pitch and roll do not tilt the camera's
    // frame.
    const OrvexVector3f h = Normalise(OrvexVector3f(f.x, f.y, 0.0f));
    const OrvexVector3f vZ(0.0f, 0.0f, 1.0f);
    const OrvexMatrix3x3 mLevel = OrvexMatrix3x3::FromColumns(h, vZ.Cross(h), vZ);
    // A wider field of view brings the camera closer: a factor of 1.25 scales the distance by 0.8.
    const OrvexVector3f a(m_vParkedOffset.x * m_fInverseAspectFactor, m_vParkedOffset.y, m_vParkedOffset.z);
    const OrvexVector3f b(m_vRollingOffset.x * m_fInverseAspectFactor, 0.0f, m_vRollingOffset.z * m_fInverseAspectFactor);
    const OrvexVector3f o = (a + (b - a) * s).Transform(mLevel);
    const OrvexVector3f& vPlane = m_pPlane->GetGlobalPosition();
    const CEntity3D* pModel = m_pPlane->GetModelEntity();
    // Only the height comes from the model entity, when there is one; x and y stay those of the
    // plane.
    SetGlobalPosition(OrvexVector3f(vPlane.x + o.x, vPlane.y + o.y, (pModel ? pModel->GetGlobalPosition().z : vPlane.z) + o.z));
    OrvexQuaternion qLevel;
    qLevel.SetFromMatrix(mLevel);
    // The blended orientation is relative to the level frame; m_qRolling is the identity, so at
    // full speed the camera looks straight along the heading.
    SetGlobalOrientation(qLevel * Slerp(m_qParked, m_qRolling, s));
    if (r > 0.25f)
    {
        // Shake starts above a quarter of the take-off speed and grows with s, reaching the whole
        // of m_fShake at take-off speed.
        const float fSpread = m_fShake * s;
        GroundCameraTurn(*this, GetGlobalDirection(), RandomSpread(fSpread));
        GroundCameraTurn(*this, GetGlobalUpDirection(), RandomSpread(fSpread));
        GroundCameraTurn(*this, GetGlobalSideDirection(), RandomSpread(fSpread));
    }
}

// ---- CPlaneCrashCamera

CPlaneCrashCamera::CPlaneCrashCamera()
{
    m_sName = "PlaneCrashCamera";
}

void CPlaneCrashCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        // A negative time marks that the start points are not captured yet; setting it to 0 keeps
        // them fixed from then on.
        if (m_fTime < 0.0f)
        {
            m_vAnchor = m_pPlane->GetRespawnPosition() + OrvexVector3f(0.0f, 0.0f, ANCHOR_HEIGHT);
            m_vStart = m_pPlane->GetGlobalPosition();
            LookAt(*this, m_vStart - m_vAnchor);
            // The view runs from the anchor to the plane, so this moves the start off the plane
            // towards the anchor.
            m_vStart -= GetGlobalDirection() * START_BACK;
            m_fTime = 0.0f;
        }
        const float t = m_fTime;
        if (m_pPlane->IsGroundCrashed())
        {
            // Fast at first, then slowing: halfway through RISE_TIME e is already 0.75. The offset
            // uses the direction left by the previous frame, as LookAt follows only afterwards.
            const float e = t < RISE_TIME ? 1.0f - (t / RISE_TIME - 1.0f) * (t / RISE_TIME - 1.0f) : 1.0f;
            SetGlobalPosition(m_vStart + (OrvexVector3f(0.0f, 0.0f, 30.0f) - GetGlobalDirection() * 30.0f) * e);
            LookAt(*this, m_pPlane->GetGlobalPosition() - GetGlobalPosition());
        }
        else
        {
            const float e = t < RISE_TIME ? GroundCameraEase(t / RISE_TIME) : 1.0f;
            // Glides from the wreck to the anchor above the respawn position, looking back along
            // that line.
            SetGlobalPosition(m_vStart + (m_vAnchor - m_vStart) * e);
            LookAt(*this, m_vStart - m_vAnchor);
            // The sway grows from 0 to 0.01 within the first second, so it sets in without a jump;
            // the position then moves by up to 200 * 0.01 = 2 units per axis.
            const float a = t < 1.0f ? 0.01f * (1.0f - (t - 1.0f) * (t - 1.0f)) : 0.01f;
            IncGlobalPosition(OrvexVector3f(std::sin(1.94f * t + 0.76f * PI), std::sin(1.28f * t + 0.32f * PI),
                                            std::sin(0.71f * t + 1.67f * PI)) *
                              (200.0f * a));
            // The random jitter runs the other way, from 0.01 at the start down to 0.001 after one
            // second.
            const float j = t < 1.0f ? 0.001f + 0.009f * (t - 1.0f) * (t - 1.0f) : 0.001f;
            const float w1 = a * std::sin(1.94f * t + 1.37f * PI) + RandomSpread(j);
            const float w2 = a * std::sin(1.28f * t + 0.23f * PI) + RandomSpread(j);
            const float w3 = a * std::sin(0.71f * t + 0.91f * PI) / 3.0f + RandomSpread(j);
            Rotate(EulerDegrees(w1 * RADIANS_TO_DEGREES, w3 * RADIANS_TO_DEGREES, w2 * RADIANS_TO_DEGREES));
        }
    }
    m_fTime += fDt;
    CBasePlaneCamera::Update(fDt);
}

// ---- CPlaneFallingCamera

CPlaneFallingCamera::CPlaneFallingCamera()
{
    m_sName = "PlaneFallingCamera";
}

// Before the cap the distance is 16 at the start and 25 after one second, so the camera falls back
// ever faster.
float CPlaneFallingCamera::TrailDistance(float fT)
{
    return std::min((fT + 4.0f) * (fT + 4.0f), MAX_TRAIL);
}

// Trails the plane in its own orientation, rolls one radian per second about the view axis and
// circles that axis at a radius that grows to 5 units in five seconds.
void CPlaneFallingCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        const float t = m_fTime;
        SetGlobalPosition(m_pPlane->GetGlobalPosition() - m_pPlane->GetGlobalDirection() * TrailDistance(t));
        SetGlobalOrientation(m_pPlane->GetGlobalOrientation());
        GroundCameraTurn(*this, GetGlobalDirection(), -t);
        const float f = std::min(t, 5.0f);
        IncGlobalPosition(GetGlobalUpDirection() * (std::sin(t) * f) + GetGlobalSideDirection() * (std::cos(t) * f));
        // Shake fades from full strength; (0.75 - 1) squared is 0.0625, so the change to the
        // constant has no step.
        const float s = t <= 0.75f ? (t - 1.0f) * (t - 1.0f) : 0.0625f;
        GroundCameraTurn(*this, GetGlobalDirection(), RandomSpread(0.1f) * s);
        GroundCameraTurn(*this, GetGlobalUpDirection(), RandomSpread(0.1f) * s);
        GroundCameraTurn(*this, GetGlobalSideDirection(), RandomSpread(0.1f) * s);
    }
    m_fTime += fDt;
    CBasePlaneCamera::Update(fDt);
}

// ---- CPlaneFallingNoRotationCamera

CPlaneFallingNoRotationCamera::CPlaneFallingNoRotationCamera()
{
    m_sName = "PlaneFallingNoRotationCamera";
}

// Narrows the view with the square of time: 0.75 after two seconds, and the floor of 0.25 from
// about 3.46 seconds on. The jump of k at four seconds therefore does not show.
float CPlaneFallingNoRotationCamera::ZoomFactor(float fT)
{
    const float k = fT < 4.0f ? (fT / 4.0f) * (fT / 4.0f) : 4.0f;
    return std::max(1.0f - k, 0.25f);
}

void CPlaneFallingNoRotationCamera::Activate()
{
    if (m_pPlane)
    {
        m_vAnchor = m_vCurrent = m_pPlane->GetGlobalPosition();
        m_qStart = m_pPlane->GetGlobalOrientation();
        SetGlobalPosition(m_vAnchor);
        SetGlobalOrientation(m_qStart);
    }
    m_fTime = 0.0f;
}

// Stays near where the plane was on activation and turns to follow it while zooming in. The first
// second eases from the plane's own orientation into the tracking view; after that the position no
// longer changes here.
void CPlaneFallingNoRotationCamera::Update(float fDt)
{
    if (m_pPlane)
    {
        const float t = m_fTime;
        const float fBase = *GetFieldOfViewPointer();
        const float fFov = fBase * ZoomFactor(t);
        SetFieldOfView(fFov);
        SetGlobalPosition(m_vCurrent);
        LookAt(*this, m_pPlane->GetGlobalPosition() - m_vCurrent);
        if (t < 1.0f)
        {
            const float e = GroundCameraEase(t);
            SetGlobalOrientation(Slerp(m_qStart, GetGlobalOrientation(), e));
            IncGlobalPosition(GetGlobalDirection() * (m_pPlane->GetPlaneSpeed() * fDt * (1.0f - e)));
            // Scales the whole offset from the anchor, so a small e holds the camera close to it:
            // an offset of 10 with e at 0.5 becomes 5.
            SetGlobalPosition(m_vAnchor + (GetGlobalPosition() - m_vAnchor) * e);
        }
        // Carries the position to the next frame, which starts from it; the turns below change
        // only the orientation.
        m_vCurrent = GetGlobalPosition();
        // Sway and shake scale with the current field of view, so they look equally strong on
        // screen as the zoom narrows it.
        GroundCameraTurn(*this, GetGlobalUpDirection(), std::sin(9.473f * t) * std::cos(1.743f * t) * fFov * 0.035f);
        GroundCameraTurn(*this, GetGlobalSideDirection(),
                         std::sin(8.123f * t) * std::cos(1.433f * (t - PI / 3.0f)) * fFov * 0.025f);
        // Meets the constant without a step, as (0.8 - 1) squared is 0.04.
        const float s = t <= 0.8f ? (t - 1.0f) * (t - 1.0f) : 0.04f;
        GroundCameraTurn(*this, GetGlobalDirection(), RandomSpread(0.05f) * s * fFov);
        GroundCameraTurn(*this, GetGlobalUpDirection(), RandomSpread(0.05f) * s * fFov);
        GroundCameraTurn(*this, GetGlobalSideDirection(), RandomSpread(0.05f) * s * fFov);
    }
    m_fTime += fDt;
    CBasePlaneCamera::Update(fDt);
}
