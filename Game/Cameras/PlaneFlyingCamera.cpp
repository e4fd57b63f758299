/*
 * Places a chase camera behind a plane from the plane record's back-camera values. SetPlane reads
 * the record and registers for the plane's state events, which only set flags and a clock; Update
 * turns those into a transition factor. Update smooths field of view and speed first because the
 * distance target needs both, then blends the axes, sets the placement, corrects it for the
 * steering mode and shakes it last. FitDistances has to follow a change of the distances or the
 * configured field of view, because GetTargetDistance relies on its tangent.
 */
#include "Game/Cameras/PlaneFlyingCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cmath>
#include <string>

float CPlaneFlyingCamera::s_fWobbleSlowDown = 1.0f;

namespace
{
constexpr float FLYING_DOPPLER_COSINE = 0.66f;
constexpr float FLYING_DOPPLER_FIELD_OF_VIEW = 0.3f;
constexpr float FLYING_SPLIT_TOP_BOTTOM = 0.55f;

void FlyingDopplerScale(float fScale)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        pSound->SetDopplerScale(fScale);
}

// The plane's relative angular velocity with each share kept in [-1, 1].
OrvexVector3f FlyingAngularVelocity(const CBasePlane& plane)
{
    const OrvexVector3f w = plane.GetRelativeAngularVelocity();
    return OrvexVector3f(std::clamp(w.x, -1.0f, 1.0f), std::clamp(w.y, -1.0f, 1.0f), std::clamp(w.z, -1.0f, 1.0f));
}

// The sideways fit through the near point (g) and the point f at the far end.
void FlyingFit(float fNear, float fFar, float g, float f, float& fSlope, float& fOffset)
{
    const float fSpan = fNear - fFar;
    // Equal distances leave no line to fit, so the offset is g at every distance.
    if (fSpan == 0.0f)
    {
        fSlope = 0.0f;
        fOffset = g;
        return;
    }
    // The line passes through (near, g) and (far, f). With near 10, far 30, g 4 and f 8 the slope
    // is -4 / -20 = 0.2 and the offset (80 - 120) / -20 = 2, so distance 10 gives 4 and 30 gives
    // 8.
    fSlope = (g - f) / fSpan;
    fOffset = (fNear * f - fFar * g) / fSpan;
}
} // namespace

CPlaneFlyingCamera::CPlaneFlyingCamera()
{
    m_sName = "CPlaneFlyingCamera";
    ResetFieldOfView();
    m_fSmoothingRate = SMOOTHING_RATE;
}

CPlaneFlyingCamera::~CPlaneFlyingCamera()
{
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Remove(this, &CPlaneFlyingCamera::OnPlaneState);
}

void CPlaneFlyingCamera::SetPlane(CBasePlane* pPlane)
{
    // Removing before adding keeps a single registration even when the same plane is passed again,
    // as UpdateFieldOfView does to have the record read anew.
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Remove(this, &CPlaneFlyingCamera::OnPlaneState);
    if (pPlane)
        pPlane->GetPlaneStateEvent().Add(this, &CPlaneFlyingCamera::OnPlaneState);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    if (pRecord)
    {
        const SBackCameraConfig& back = pRecord->m_BackCamera;
        m_fNear = back.m_fMinDistance * DISTANCE_FACTOR;
        m_fFar = back.m_fMaxDistance * DISTANCE_FACTOR;
        m_fElevation = back.m_fAngle * CameraGeometry::TWO_PI / 360.0f;
        m_fVertCentre = back.m_fVertAlign;
        m_fVertLow = back.m_fVertAlignMin;
        m_fVertHigh = back.m_fVertAlignMax;
        // A parabola for the vertical placement over a turn rate q in [-1, 1]: low at -1, centre
        // at 0, high at 1. With low 0.2, centre 0.5 and high 0.6 the factors are -0.1, 0.2 and
        // 0.5; q = 1 gives 0.6 and q = -1 gives 0.2.
        m_fQuadA = (m_fVertLow + m_fVertHigh) * 0.5f - m_fVertCentre;
        m_fQuadB = (m_fVertHigh - m_fVertLow) * 0.5f;
        m_fQuadC = m_fVertCentre;
        m_fRightFraction = back.m_fRightFraction;
        m_fRightSlope = back.m_fRightSlope;
        const SPlaneMotionConfig& motion = pPlane->GetDesc().m_iPlayer != 0 ? pRecord->m_PlayerMotion : pRecord->m_AIMotion;
        m_fMinSpeed = motion.m_fEngineMinSpeed;
        m_fMaxSpeed = motion.m_fEngineMaxSpeed;
        // The negated comparisons also catch NaN. Update divides by the minimum speed and
        // GetTargetDistance by the maximum, so both must be above 0.
        if (!(m_fMinSpeed > 0.0f) || !(m_fMaxSpeed > m_fMinSpeed) || m_fNear == m_fFar)
        {
            const std::string sName = pPlane->GetDesc().m_pName ? pPlane->GetDesc().m_pName->GetBuffer() : "a plane";
            ORVEX_REPORT_BAD_INPUT("CPlaneFlyingCamera::SetPlane", "plane record",
                                   "%s (type %d): flying camera of speeds %g to %g or distances %g to %g gives no "
                                   "range; using a minimum of at least 1, a maximum above it and no sideways slope",
                                   sName.c_str(), static_cast<int>(pPlane->GetPlaneType()),
                                   static_cast<double>(m_fMinSpeed), static_cast<double>(m_fMaxSpeed),
                                   static_cast<double>(m_fNear), static_cast<double>(m_fFar));
            if (!(m_fMinSpeed > 0.0f))
                m_fMinSpeed = 1.0f;
            if (!(m_fMaxSpeed > m_fMinSpeed))
                m_fMaxSpeed = m_fMinSpeed + 1.0f;
        }
        m_fMiddleSpeed = (m_fMinSpeed + m_fMaxSpeed) * 0.5f;
    }
    // A plane standing on the ground begins at factor 0, the fixed transition placement; the
    // non-landing branch of Update then raises the factor with speed.
    if (pPlane && pPlane->GetPlaneState().m_iState == EPS_LANDED)
    {
        m_fElevationInUse = TRANSITION_ELEVATION;
        m_bTransitionActive = true;
        m_bLandingTransition = false;
        m_fTransition = m_fTransitionClock = 0.0f;
    }
    m_pPlane = pPlane;
    FitDistances();
}

// A take-off during a landing transition leaves m_bTransitionActive set, so the factor then
// follows speed instead of the clock. A crash drops the transition, and the camera is back at its
// full distance and elevation.
void CPlaneFlyingCamera::OnPlaneState(const SPlaneState& state)
{
    switch (state.m_iState)
    {
    case EPS_LANDING:
        m_bLandingTransition = true;
        m_fTransitionClock = 0.0f;
        m_bTransitionActive = true;
        break;
    case EPS_TAKINGOFF: m_bLandingTransition = false; break;
    case EPS_CRASHING:
    case EPS_CRASHED:
        m_bLandingTransition = false;
        m_bTransitionActive = false;
        break;
    default: break;
    }
}

void CPlaneFlyingCamera::ResetFieldOfView()
{
    CBasePlaneCamera::ResetFieldOfView();
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int32_t iLayout = pRenderManager ? pRenderManager->GetScreenLayout() : SCREEN_LAYOUT_SINGLE;
    m_fSplitFactor = iLayout == SCREEN_LAYOUT_SPLIT_HORIZONTAL ? FLYING_SPLIT_TOP_BOTTOM : 1.0f;
}

void CPlaneFlyingCamera::UpdateFieldOfView()
{
    CBasePlaneCamera::UpdateFieldOfView();
    SetPlane(m_pPlane);
}

void CPlaneFlyingCamera::SetPlayerIndex(int32_t iIndex)
{
    CBasePlaneCamera::SetPlayerIndex(iIndex);
    FitDistances();
}

// Keeps the tangent of half the configured field of view as the reference for GetTargetDistance.
// The far point f moves from g towards the tangent times the far distance by m_fRightSlope, so 0
// gives a flat line.
void CPlaneFlyingCamera::FitDistances()
{
    m_fAttachFieldOfView = GetConfiguredFieldOfView();
    m_fAttachTangent = std::tan(m_fAttachFieldOfView * 0.5f);
    const float g = m_fAttachTangent * m_fNear;
    const float f = g + (m_fAttachTangent * m_fFar - g) * m_fRightSlope;
    FlyingFit(m_fNear, m_fFar, g, f, m_fFitSlope, m_fFitOffset);
}

float CPlaneFlyingCamera::GetTargetDistance(float fSpeed, float fFieldOfView) const
{
    // The arctangent maps speed to a share between 0 and 1, with 0.5 at the middle speed. For
    // speeds 100 to 300, a speed of 300 gives atan(100 / 300 * 5) = 1.03 and a share of 0.83, so
    // top speed stays short of the far distance.
    const float fCurve =
        (std::atan((fSpeed - m_fMiddleSpeed) / m_fMaxSpeed * m_fArctangentFactor) + CameraGeometry::PI * 0.5f) /
        CameraGeometry::PI;
    const float fDistance = fCurve * (m_fFar - m_fNear) + m_fNear;
    const float fTangent = std::tan(fFieldOfView * 0.5f);
    // Size on screen goes with 1 / (distance * tangent), so half the reference tangent doubles the
    // distance.
    return fTangent > 0.0f ? fDistance / fTangent * m_fAttachTangent : fDistance;
}

// Starts speed, turn rates and field of view at their present values, so the first updates do not
// ease in from an earlier use of the camera.
void CPlaneFlyingCamera::Activate()
{
    CBasePlaneCamera::Activate();
    m_fSmoothedFieldOfView = GetConfiguredFieldOfView();
    if (m_pPlane)
    {
        m_fSmoothedSpeed = m_pPlane->GetPlaneSpeed();
        m_vAngularVelocity = FlyingAngularVelocity(*m_pPlane);
    }
    m_fDistance = (m_fNear + m_fFar) * 0.5f;
    m_fSideOffset = m_fSideOffsetPerAspect = 0.0f;
}

void CPlaneFlyingCamera::Deactivate() { CBasePlaneCamera::Deactivate(); }

void CPlaneFlyingCamera::ApplyShake(float /*fDt*/)
{
    const float fExtra = m_bTransitionActive && m_fSpeedFactor < 0.5f ? m_fSpeedFactor * 0.005f : 0.0f;
    CPlaneSteeringCamera::ShakeCamera(*this, CPlaneSteeringCamera::ComputeShake(*m_pPlane, fExtra));
}

void CPlaneFlyingCamera::Update(float fDt)
{
    if (!m_pPlane)
    {
        CBasePlaneCamera::Update(fDt);
        return;
    }
    const float r = m_fSmoothingRate;
    // The share of the old gap that remains after this frame. Each smoothed value is target + (old
    // - target) * s, so an update of 0 s leaves it unchanged.
    const float s = std::exp(-r * fDt);

    // The Doppler effect is off while the AI steers for the player and the look-at point is ahead.
    const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
    if (pControllers && pControllers->GetControlOwner() == CPlaneControllerManager::OWNER_SHARED)
    {
        if (!m_pTarget)
            return;
        OrvexVector3f vLookAt;
        GetLookAtPoint(vLookAt);
        if (DirectionCosine(vLookAt - GetGlobalPosition(), GetGlobalDirection()) > FLYING_DOPPLER_COSINE)
            FlyingDopplerScale(0.0f);
    }

    // Field of view.
    const float F0 = GetConfiguredFieldOfView();
    m_fSmoothedFieldOfView = F0 + (m_fSmoothedFieldOfView - F0) * std::exp(-0.15f * r * fDt);
    const float fApplied = m_fSmoothedFieldOfView * m_fFieldOfViewScale;
    m_fFieldOfView = fApplied;
    ApplyFieldOfView(fApplied);
    if (m_fAttachFieldOfView - m_fSmoothedFieldOfView < FLYING_DOPPLER_FIELD_OF_VIEW)
        FlyingDopplerScale(1.0f);

    // Speed, turn rates and distance.
    const float v = m_pPlane->GetPlaneSpeed();
    m_fSmoothedSpeed = v + (m_fSmoothedSpeed - v) * s;
    const OrvexVector3f w = FlyingAngularVelocity(*m_pPlane);
    m_vAngularVelocity = w + (m_vAngularVelocity - w) * s;
    const float fTarget = GetTargetDistance(m_fSmoothedSpeed, m_fSmoothedFieldOfView);
    m_fDistance = fTarget + (m_fDistance - fTarget) * s;

    // Sideways offset from this frame's fit.
    const float t = std::tan(fApplied * 0.5f);
    const float g = t * m_fNear;
    const float f = g + ((m_fNear - 2.0f) * t - g) * m_fRightSlope;
    float fSlope = 0.0f;
    float fOffset = 0.0f;
    FlyingFit(m_fNear, m_fFar, g, f, fSlope, fOffset);
    const float X0 = (fSlope * m_fDistance + fOffset) * m_fRightFraction;
    const float fAspect = GetPlayerScreenAspect(m_iPlayerIndex);
    const float X0PerAspect = fAspect > 0.0f ? X0 / fAspect : X0;
    m_fSideOffsetPerAspect = X0PerAspect + (m_fSideOffsetPerAspect - X0PerAspect) * s;
    m_fSideOffset = X0 + (m_fSideOffset - X0) * s;

    // Take-off and landing transition.
    const float u0 = m_pPlane->GetPlaneSpeed() / m_fMinSpeed;
    // The factor runs from 1 to half the squared speed ratio while the clock goes from 0 to 1, in
    // about 3 s. At ratio 0.6 and clock 0.5 it is (0.18 - 1) * 0.5 + 1 = 0.59.
    if (m_bTransitionActive && m_bLandingTransition)
    {
        const float u = std::min(u0, 1.0f);
        m_fSpeedFactor = u * u * 0.5f;
        m_fTransition = (u * u * 0.5f - 1.0f) * m_fTransitionClock + 1.0f;
        m_fTransitionClock += TRANSITION_RATE * fDt;
        if (m_fTransitionClock > 1.0f)
        {
            m_fTransitionClock = 1.0f;
            // The transition itself stays active: the next frame takes the other branch, whose
            // value below minimum speed is the same half square, so the factor does not jump.
            m_bLandingTransition = false;
        }
    }
    else if (m_bTransitionActive)
    {
        // Below minimum speed the factor follows speed alone, up to 0.5; from there time carries
        // it to 1 in about 1.5 s and the transition ends.
        if (u0 < 1.0f)
            m_fTransition = u0 * u0 * 0.5f;
        else
        {
            m_fTransition += TRANSITION_RATE * fDt;
            if (m_fTransition > 1.0f)
            {
                m_fTransition = 1.0f;
                m_bTransitionActive = false;
            }
        }
        m_fSpeedFactor = m_fTransition;
    }
    else
        m_fTransition = 1.0f;

    // Axes and elevation.
    OrvexVector3f fw = m_pPlane->GetGlobalDirection();
    OrvexVector3f up = m_pPlane->GetGlobalUpDirection();
    float fDistance = m_fDistance;
    if (m_bTransitionActive)
    {
        const float k = m_fTransition;
        // At factor 0 the forward axis lies level and the up axis points along world z; at 1 both
        // are the plane's own. Blending them apart leaves them not quite square, so side and up
        // are rebuilt around forward.
        fw = CameraGeometry::Normalise(OrvexVector3f(fw.x, fw.y, fw.z * k));
        up = CameraGeometry::Normalise(OrvexVector3f(up.x * k, up.y * k, (up.z - 1.0f) * k + 1.0f));
        const OrvexVector3f side = CameraGeometry::Normalise(up.Cross(fw));
        up = fw.Cross(side);
        fDistance = TRANSITION_DISTANCE + (m_fDistance - TRANSITION_DISTANCE) * k;
        m_fElevationInUse = TRANSITION_ELEVATION + (m_fElevation - TRANSITION_ELEVATION) * k;
    }
    else
        m_fElevationInUse = m_fElevation;
    m_fPlacementDistance = fDistance;

    // Base placement behind and above the plane, looking along it and turned down by the elevation.
    const float fSin = std::sin(m_fElevationInUse);
    const float fMinusCos = -std::cos(m_fElevationInUse);
    SetGlobalPosition(m_pPlane->GetGlobalPosition() + fw * (m_fSideScale * fDistance * fMinusCos) +
                      up * (fDistance * fSin));
    SetGlobalOrientation(fw, up);
    Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f), -m_fElevationInUse);

    // Steering-mode corrections.
    const float X = m_fSideOffset;
    const float Xs = m_fSideOffsetPerAspect;
    const OrvexVector3f& W = m_vAngularVelocity;
    const float q = -W.y;
    const float Q = m_fQuadA * q * q + m_fQuadB * q + m_fQuadC;
    const OrvexVector3f vLeft = GetGlobalSideDirection();
    const float fLeftLength = vLeft.Length();
    const float e = fLeftLength > 0.0f ? std::clamp(vLeft.z / fLeftLength, -1.0f, 1.0f) : 0.0f;
    float& m = m_fBankMemory;
    // The memory moves only while the bank goes beyond it and is steeper than 0.03: bank 0.5 with
    // memory 0.2 over 0.02 s gives 0.21. Levelling off keeps the value until an opposite bank
    // works it back.
    if (e > 0.0f && m <= 1.2f && e > m && e > 0.03f)
        m += e * fDt;
    else if (e <= 0.0f && m >= -1.2f && e < m && e < -0.03f)
        m += e * fDt;
    const bool bSimulation = pControllers && pControllers->GetManualControllerMode() == CControllerManager::EMCM_SIMULATION;
    if (bSimulation)
    {
        Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), -0.4f * W.z);
        const OrvexVector3f vUp = GetGlobalUpDirection();
        const OrvexVector3f vSide = GetGlobalSideDirection();
        // The lift of Xs + 1 and the drop of 2 * Xs * Q leave just 1 unit at Q = 0.5. With Xs 2
        // and Q 0.6 the result is 3 - 2.4 = 0.6.
        IncGlobalPosition(vUp * (Xs + 1.0f) + vUp * (-2.0f * Xs * Q) + vSide * (-X * W.x));
    }
    else
    {
        Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), e);
        const OrvexVector3f ml = m_pPlane->GetGlobalSideDirection();
        const OrvexVector3f mu = m_pPlane->GetGlobalUpDirection();
        const float fCosine = DirectionCosine(ml, mu);
        const float fAngle = CameraGeometry::PI * 0.5f * fCosine;
        const float c2 = std::cos(fAngle) * std::cos(fAngle);
        const float s2 = std::sin(fAngle) * std::sin(fAngle);
        const OrvexVector3f vUp = GetGlobalUpDirection();
        IncGlobalPosition(vUp * (-2.0f * Xs * Q) + mu * (m_fSplitFactor * (1.25f * c2 * Xs + s2 * X)) +
                          ml * (-W.x * (1.4f * s2 * Xs + c2 * X)) + ml * (-2.0f * m));
    }

    // Shake and wobble turn the orientation set above, so they come after it. Since it is set
    // afresh in each update, their turns do not add up from frame to frame.
    ApplyShake(fDt);
    if (m_pPlane->GetPlaneState().m_iState == EPS_FLYING)
        CPlaneSteeringCamera::Wobble(*this, *m_pPlane, m_aWobble, s_fWobbleSlowDown, fDt);
    CBasePlaneCamera::Update(fDt);
}
