/*
 * Chases a plane at a distance and field of view that grow with its speed. SetPlane loads speeds
 * and distances from the plane's record, UpdateSplitFactors fits scales to the player's screen,
 * and Update takes targets from GetTargets, eases towards them, places the camera behind and above
 * the plane and shifts it by the turn rates. Shake and wobble then rotate the finished placement,
 * so they have to come after it. ComputeShake, ShakeCamera and Wobble are static and work on what
 * is passed in, which lets another camera class use them with wobble state of its own.
 */
#include "Game/Cameras/PlaneSteeringCamera.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>
#include <string>

float CPlaneSteeringCamera::s_fWobbleSlowDown = 1.0f;

namespace
{
// The 16:9 aspect over which the split factors are measured.
constexpr float STEERING_WIDE_ASPECT = 0.5625f;
// The wobble channels: amplitude and duration factor of A, B and C.
constexpr float STEERING_WOBBLE_AMPLITUDE[3] = {0.02f, 0.01f, 0.02f};
// Seconds per radian of swing. A full swing of channel A from 0.02 to -0.02 lasts 75 * 0.04 = 3 s
// at slow-down 1, and B takes the same 3 s over half the angle.
constexpr float STEERING_WOBBLE_DURATION[3] = {75.0f, 150.0f, 75.0f};
constexpr float STEERING_WOBBLE_MAX_SLOW_DOWN = 10.0f;
constexpr float STEERING_WOBBLE_SLOW_RATE = 5.0f; // per second


// A swing to the other side of x: [-1, -0.5] for x > 0, else [0.5, 1].
float SteeringPick(float fX)
{
    // A random 0.4 gives -0.8 for x above 0, else 0.7; an x of 0 swings to the positive side.
    return fX > 0.0f ? RandomUnit() * 0.5f - 1.0f : RandomUnit() * 0.5f + 0.5f;
}

// Where v lies between lo and hi (a span that is not above 0 counts as passed at once).
float SteeringRamp(float fV, float fLow, float fHigh)
{
    return fHigh > fLow ? (fV - fLow) / (fHigh - fLow) : 1.0f;
}

CPhysicsData* SteeringPhysics()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_physicsData : nullptr;
}
} // namespace

CPlaneSteeringCamera::CPlaneSteeringCamera(int32_t iKind) : m_iKind(iKind)
{
    m_sName = iKind == KIND_FAR ? "PlaneSterringCamera_Far"
                                : (iKind == KIND_CLOSE ? "PlaneSterringCamera_Close" : "CPlaneSterringCamera");
    UpdateSplitFactors();
    m_fDistanceRate = DISTANCE_RATE;
}

void CPlaneSteeringCamera::SetPlane(CBasePlane* pPlane)
{
    // The same plane is not read again, so a changed record takes effect only once another plane
    // has been set.
    if (pPlane == m_pPlane)
        return;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pPlane && pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    if (pRecord && (m_iKind == KIND_FAR || m_iKind == KIND_CLOSE))
    {
        const SSteeringCameraConfig& block =
            m_iKind == KIND_FAR ? pRecord->m_SteeringCameraFar : pRecord->m_SteeringCameraClose;
        m_fMinDistance = block.m_fMinDistance;
        m_fAvgDistance = block.m_fAvgDistance;
        m_fMaxDistance = block.m_fMaxDistance;
        m_fHeightOverPlane = block.m_fHeightOverPlane;
        m_fHorizCorrection = block.m_fHorizCorrection;
        m_fVertCorrection = block.m_fVertCorrection;
        m_fDistanceInfluence = block.m_fDistanceInfluence;
    }
    if (pRecord)
    {
        const SPlaneMotionConfig& motion = pPlane->GetDesc().m_iPlayer != 0 ? pRecord->m_PlayerMotion : pRecord->m_AIMotion;
        m_fMinSpeed = motion.m_fEngineMinSpeed;
        m_fMaxSpeed = motion.m_fEngineMaxSpeed;
        m_fAvgSpeed = motion.m_fEngineAvgSpeed;
        // The ramps divide by the spans and the turn ratio by the average distance.
        const bool bSpeeds = m_fMinSpeed < m_fAvgSpeed && m_fAvgSpeed < m_fMaxSpeed;
        if (!bSpeeds || !(m_fAvgDistance > 0.0f))
        {
            const std::string sName = pPlane->GetDesc().m_pName ? pPlane->GetDesc().m_pName->GetBuffer() : "a plane";
            ORVEX_REPORT_BAD_INPUT("CPlaneSteeringCamera::SetPlane", "plane record",
                                   "%s (type %d): steering camera of speeds %g, %g, %g (not increasing) or average "
                                   "distance %g (not above 0); using spans of at least 1 and distance %g",
                                   sName.c_str(), static_cast<int>(pPlane->GetPlaneType()),
                                   static_cast<double>(m_fMinSpeed), static_cast<double>(m_fAvgSpeed),
                                   static_cast<double>(m_fMaxSpeed), static_cast<double>(m_fAvgDistance),
                                   static_cast<double>(SSteeringCameraConfig().m_fAvgDistance));
            // The average comes first, since the maximum builds on it: speeds 100, 100, 90 become
            // 100, 101, 102. The negated tests also catch NaN.
            if (!(m_fAvgSpeed >= m_fMinSpeed + 1.0f))
                m_fAvgSpeed = m_fMinSpeed + 1.0f;
            if (!(m_fMaxSpeed >= m_fAvgSpeed + 1.0f))
                m_fMaxSpeed = m_fAvgSpeed + 1.0f;
            if (!(m_fAvgDistance > 0.0f))
                m_fAvgDistance = SSteeringCameraConfig().m_fAvgDistance;
        }
    }
    m_pPlane = pPlane;
}

void CPlaneSteeringCamera::UpdateFieldOfView()
{
    CBaseCamera::UpdateFieldOfView();
    UpdateSplitFactors();
}

void CPlaneSteeringCamera::SetPlayerIndex(int32_t iIndex)
{
    CBaseCamera::SetPlayerIndex(iIndex);
    UpdateSplitFactors();
}

void CPlaneSteeringCamera::UpdateSplitFactors()
{
    // A 16:9 screen gives 1.7778 * 0.5625 = 1, so the single layout scales nothing; 4:3 gives
    // 0.75, which narrows the view and, through the reciprocal, puts the camera 1.33 times as far
    // back and up.
    const float fA = GetPlayerScreenAspect(m_iPlayerIndex) * STEERING_WIDE_ASPECT;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const int32_t iLayout = pRenderManager ? pRenderManager->GetScreenLayout() : SCREEN_LAYOUT_SINGLE;
    if (iLayout == SCREEN_LAYOUT_SINGLE)
    {
        m_fFieldOfViewScale = fA;
        m_fPositionScaleBack = m_fPositionScaleHeight = 1.0f / fA;
        m_fUpperFieldOfView = m_fGlobalFieldOfView * 1.1f;
        m_fLowerFieldOfView = m_fGlobalFieldOfView * 0.9f;
    }
    else if (iLayout == SCREEN_LAYOUT_SPLIT_VERTICAL)
    {
        const CPhysicsData* pPhysics = SteeringPhysics();
        const float fC = pPhysics ? const_cast<CPhysicsData*>(pPhysics)->GetFov()->m_fSplitCorrection : 0.5f;
        m_fFieldOfViewScale = fC * fA;
        m_fPositionScaleBack = m_fPositionScaleHeight = 1.0f / (fC * fA);
        m_fUpperFieldOfView = m_fGlobalFieldOfView * 1.05f;
        m_fLowerFieldOfView = m_fGlobalFieldOfView * 0.95f;
    }
}

void CPlaneSteeringCamera::Activate()
{
    CPhysicsData* pPhysics = SteeringPhysics();
    // Field of view and distance start at their cruising values, so Update eases from there;
    // without global data the view is 90 degrees.
    m_fGlobalFieldOfView = pPhysics ? pPhysics->GetFov()->m_fGlobalFov : HALF_PI;
    m_fSmoothedFieldOfView = m_fGlobalFieldOfView;
    m_fDistance = m_fAvgDistance;
    if (m_pPlane)
    {
        SetGlobalPosition(m_pPlane->GetGlobalPosition() + m_pPlane->GetGlobalDirection() * m_fAvgDistance);
        SetGlobalOrientation(m_pPlane->GetGlobalOrientation());
    }
    m_fFieldOfView = m_fGlobalFieldOfView;
    ApplyFieldOfView(m_fFieldOfView);
}

// Maps speed to targets in four bands: constant below minimum speed, two linear ramps that meet at
// the average values, and an open end from maximum speed on. With speeds 100, 200 and 300, a speed
// of 150 gives the midpoint between the minimum and average distance.
void CPlaneSteeringCamera::GetTargets(float fSpeed, float& fDistance, float& fFieldOfView) const
{
    const float fBase = m_fGlobalFieldOfView;
    if (fSpeed < m_fMinSpeed)
    {
        fDistance = m_fMinDistance;
        fFieldOfView = m_fLowerFieldOfView;
    }
    else if (fSpeed < m_fAvgSpeed)
    {
        const float fT = SteeringRamp(fSpeed, m_fMinSpeed, m_fAvgSpeed);
        fDistance = m_fMinDistance + fT * (m_fAvgDistance - m_fMinDistance);
        fFieldOfView = m_fLowerFieldOfView + fT * (fBase - m_fLowerFieldOfView);
    }
    else if (fSpeed < m_fMaxSpeed)
    {
        const float fT = SteeringRamp(fSpeed, m_fAvgSpeed, m_fMaxSpeed);
        fDistance = m_fAvgDistance + fT * (m_fMaxDistance - m_fAvgDistance);
        fFieldOfView = fBase + fT * (m_fUpperFieldOfView - fBase);
    }
    else
    {
        const float fSpan = m_fMaxSpeed - m_fAvgSpeed;
        const float fT = fSpan > 0.0f ? (fSpeed - m_fAvgSpeed) / fSpan : 1.0f;
        // Above maximum speed the distance keeps its slope without a limit, while the field of
        // view goes on at half the slope. With average 200, maximum 300 and speed 400, fT is 2 but
        // fT2 is (50 + 100) / 100 = 1.5.
        const float fT2 = fSpan > 0.0f ? ((fSpeed - m_fMaxSpeed) * 0.5f + fSpan) / fSpan : 1.0f;
        fDistance = m_fAvgDistance + (m_fMaxDistance - m_fAvgDistance) * fT;
        fFieldOfView = fBase + (m_fUpperFieldOfView - fBase) * fT2;
    }
}

void CPlaneSteeringCamera::Update(float fDt)
{
    if (!m_pPlane)
    {
        CBasePlaneCamera::Update(fDt);
        return;
    }
    // The shares of the gap closed in this frame, exponential so that the easing hardly depends on
    // frame rate; an update of 0 s closes nothing. The field of view closes about 63 % of a steady
    // gap in 1 s.
    const float fKd = 1.0f - std::exp(-m_fDistanceRate * fDt);
    const float fKf = 1.0f - std::exp(-fDt);
    float fTargetDistance = 0.0f;
    float fTargetFieldOfView = 0.0f;
    GetTargets(m_pPlane->GetPlaneSpeed(), fTargetDistance, fTargetFieldOfView);
    m_fSmoothedFieldOfView += fKf * (fTargetFieldOfView - m_fSmoothedFieldOfView);
    m_fFieldOfView = m_fSmoothedFieldOfView * m_fFieldOfViewScale;
    ApplyFieldOfView(m_fFieldOfView);
    m_fDistance += fKd * (fTargetDistance - m_fDistance);

    const float fRatioBase = m_fGlobalFieldOfView * m_fAvgDistance;
    // The ratio is 1 at the cruising distance and field of view, and it enlarges the turn-rate
    // shifts below as the camera falls back.
    float fRatio = fRatioBase != 0.0f ? (m_fSmoothedFieldOfView * m_fDistance) / fRatioBase : 0.0f;
    // An influence near 1 would hardly change the ratio, so the power is skipped. Influence 2
    // turns 1.2 into 1.44, and 0 makes the shifts independent of distance.
    if (m_fDistanceInfluence < 0.9f || m_fDistanceInfluence > 1.1f)
        fRatio = std::pow(fRatio, m_fDistanceInfluence);
    const OrvexVector3f w = m_pPlane->GetRelativeAngularVelocity();
    const OrvexVector3f vPlane = m_pPlane->GetGlobalPosition();
    const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
    // A plane without a virtual plane is handled as in simulation mode, which keeps pReference
    // from being null below.
    const bool bSimulation =
        !m_pPlane->GetVirtualPlane() ||
        (pControllers && pControllers->GetManualControllerMode() == CControllerManager::EMCM_SIMULATION);
    const CEntity3D* pReference =
        bSimulation ? static_cast<const CEntity3D*>(m_pPlane) : static_cast<const CEntity3D*>(m_pPlane->GetVirtualPlane());
    const OrvexVector3f vForward = pReference->GetGlobalDirection();
    const OrvexVector3f vUp = pReference->GetGlobalUpDirection();
    const OrvexVector3f vLeft = pReference->GetGlobalSideDirection();

    OrvexVector3f vPosition = vPlane - vForward * (m_fDistance * m_fPositionScaleBack) +
                              vUp * (m_fHeightOverPlane * m_fPositionScaleHeight) +
                              vUp * (3.0f * w.y * fRatio * m_fVertCorrection) +
                              vLeft * (-5.0f * w.x * fRatio * m_fHorizCorrection);
    OrvexQuaternion qOrientation;
    if (bSimulation)
    {
        const OrvexVector3f vAxis = GetGlobalDirection();
        // A quaternion holds the sine and cosine of half the angle: w.z of 1 means a turn of -0.3
        // rad and a half angle of -0.15. The axis is still the camera's direction from before this
        // placement.
        const float fHalf = -0.3f * w.z * 0.5f;
        const float fSin = std::sin(fHalf);
        qOrientation = m_pPlane->GetGlobalOrientation() *
                       OrvexQuaternion(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fHalf));
    }
    else
    {
        // The squared term lowers the camera for a roll to either side: w.z of 0.5 or -0.5 at
        // ratio 1 gives 1 unit. The sideways term keeps the sign, so the camera swings out to one
        // side or the other.
        vPosition += vLeft * (10.0f * w.z * fRatio * m_fHorizCorrection) + vUp * (-4.0f * w.z * w.z * fRatio);
        qOrientation = pReference->GetGlobalOrientation();
    }
    vPosition.w = vPlane.w;
    SetGlobalPosition(vPosition);
    SetGlobalOrientation(qOrientation);
    m_vPosition = vPosition;
    m_qOrientation = qOrientation;

    ApplyShake(fDt);
    if (m_pPlane->GetPlaneState().m_iState == EPS_FLYING)
        UpdateWobble(fDt);
    CBaseCamera::Update(fDt);
}

void CPlaneSteeringCamera::ApplyShake(float /*fDt*/) { ShakeCamera(*this, ComputeShake(*m_pPlane, 0.0f)); }

// Adds a speed share, the caller's extra and a damage share, then caps the sum at MAX_SHAKE. The
// speed share begins at a configured relative speed: start 0.9, multiplier 0.01 and relative speed
// 1.1 give 0.2 * 0.01 = 0.002. Without global data it is 0.
float CPlaneSteeringCamera::ComputeShake(const CBasePlane& plane, float fExtra)
{
    const float fReference = plane.GetReferenceSpeed();
    const float fRelative = fReference > 0.0f ? plane.GetPlaneSpeed() / fReference : 0.0f;
    CPhysicsData* pPhysics = SteeringPhysics();
    float fShake = 0.0f;
    if (pPhysics)
        fShake = (fRelative - pPhysics->GetSpeedShake().m_fStartRelativeSpeedCamera) *
                 pPhysics->GetSpeedShake().m_fCameraMultiplier;
    if (fShake < 0.0f)
        fShake = 0.0f;
    fShake += fExtra;
    float fHealth = 0.0f;
    float fMaxHealth = 0.0f;
    bool bCriticalLost = false;
    const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
    for (int i = 0; i < parts.GetCount(); ++i)
    {
        const CPhysicalPartInfo& part = parts[i];
        fHealth += part.m_fHealth;
        fMaxHealth += part.m_fMaxHealth;
        bCriticalLost = bCriticalLost || (part.m_bCritical && part.m_fHealth <= 0.0f);
    }
    // A destroyed critical part counts as total damage, whatever health the other parts have left.
    if (bCriticalLost)
        fHealth = 0.0f;
    // Damage adds shake only below half health: 100 of 400 puts 1 - 0.5 = 0.5 into the ease, and
    // no health puts in 1. Without any maximum health the division is skipped.
    if (fMaxHealth > 0.0f && fHealth / fMaxHealth < 0.5f)
        fShake += CameraEase(1.0f - 2.0f * fHealth / fMaxHealth) * 0.005f;
    return fShake > MAX_SHAKE ? MAX_SHAKE : fShake;
}

void CPlaneSteeringCamera::ShakeCamera(CEntity3D& camera, float fShake)
{
    if (fShake <= 0.0f)
        return;
    camera.Rotate(camera.GetGlobalDirection(), (RandomUnit() * 2.0f - 1.0f) * fShake);
    camera.Rotate(camera.GetGlobalUpDirection(), (RandomUnit() * 2.0f - 1.0f) * fShake);
    camera.Rotate(camera.GetGlobalSideDirection(), (RandomUnit() * 2.0f - 1.0f) * fShake);
}

void CPlaneSteeringCamera::UpdateWobble(float fDt) { Wobble(*this, *m_pPlane, m_aWobble, s_fWobbleSlowDown, fDt); }

// Rotates the camera by three swinging angles. From a start of 1, fSlowDown climbs by 5 a second
// while primary fire is held, reaching 10 in 1.8 s, and falls back at the same rate. The clocks
// run slower by that factor, so the picture sways less quickly during fire. The caller must pass
// in a value of at least 1, since it divides the time step.
void CPlaneSteeringCamera::Wobble(CEntity3D& camera, CBasePlane& plane, SWobble (&aWobble)[3], float& fSlowDown,
                                  float fDt)
{
    if (plane.GetButton(CB_PRIMARY_FIRE))
    {
        if (fSlowDown <= STEERING_WOBBLE_MAX_SLOW_DOWN)
            fSlowDown += STEERING_WOBBLE_SLOW_RATE * fDt;
    }
    else if (fSlowDown > 1.0f)
    {
        fSlowDown -= STEERING_WOBBLE_SLOW_RATE * fDt;
        if (fSlowDown <= 1.0f)
            fSlowDown = 1.0f;
    }
    else
        fSlowDown = 1.0f;
    const float fStep = fDt / fSlowDown;
    for (int i = 0; i < 3; ++i)
    {
        SWobble& channel = aWobble[i];
        channel.m_fClock += fStep;
        if (channel.m_fClock < channel.m_fDuration)
            continue;
        // A swings on from where it is, B and C from their last target.
        const float fFrom = i == 0 ? channel.m_fCurrent : channel.m_fTarget;
        channel.m_fClock = 0.0f;
        channel.m_fStart = fFrom;
        channel.m_fTarget = STEERING_WOBBLE_AMPLITUDE[i] * SteeringPick(fFrom);
        channel.m_fDuration = STEERING_WOBBLE_DURATION[i] * std::fabs(channel.m_fStart - channel.m_fTarget);
    }
    // B about the forward axis, A about the up axis, C about the left axis.
    const int aiOrder[3] = {1, 0, 2};
    for (int iChannel : aiOrder)
    {
        SWobble& channel = aWobble[iChannel];
        const float fT = channel.m_fDuration > 0.0f ? channel.m_fClock / channel.m_fDuration : 1.0f;
        channel.m_fCurrent = channel.m_fStart + (channel.m_fTarget - channel.m_fStart) * CameraEase(fT);
        const OrvexVector3f vAxis = iChannel == 1   ? camera.GetGlobalDirection()
                                    : iChannel == 0 ? camera.GetGlobalUpDirection()
                                                    : camera.GetGlobalSideDirection();
        // Turns by the full present angle, not by the change since the last frame; this works only
        // because the caller sets the orientation afresh before each call.
        camera.Rotate(vAxis, channel.m_fCurrent);
    }
}
