// The landing, landed and taking-off controls, and the surface below a plane on the ground.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/TakingOffControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Useful/VNTimer.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float GROUND_PI = 3.14159265f;
// The probe above the plane, the runway ray's length below it, the landing trace's length.
constexpr float GROUND_PROBE_HEIGHT = 10.0f;
constexpr float GROUND_RUNWAY_RAY = 20.0f;
constexpr float GROUND_LANDING_TRACE = 100.0f;

// How the static meshes are traced over a runway on terrain.
enum EGroundTrace
{
    GROUND_TRACE_LANDING, // from the probe 100 down
    GROUND_TRACE_LANDED,  // from the probe to 10 below the plane
    GROUND_TRACE_NONE,    // not at all: the terrain's height
};

struct SGroundSurface
{
    bool m_bFound = false;
    bool m_bRunway = false; // the landing place's runway was hit
    float m_fDistance = 0.0f; // from the probe down
};

// The surface below the plane, measured from 10 above it.
SGroundSurface FindGroundSurface(CBasePlane& plane, EGroundTrace eTrace)
{
    const OrvexVector3f vPosition = plane.GetGlobalPosition();
    const OrvexVector3f vProbe = vPosition + OrvexVector3f(0.0f, 0.0f, GROUND_PROBE_HEIGHT);
    float fHeight = 0.0f;
    // The height is taken from the probe, so every distance here includes the 10 above the plane,
    // and callers subtract it again.
    const bool bTerrain = GetHeightAboveGround(vProbe, fHeight);
    SGroundSurface surface;
    // A flying boat has a surface whether or not terrain was found, and never a runway.
    if (CBasePlane::GetPlaneFamily(plane.GetPlaneType()) == CBasePlane::FLYING_BOAT_FAMILY)
    {
        surface.m_bFound = true;
        surface.m_fDistance = fHeight;
        return surface;
    }
    SRunwayRayHit hit;
    // Only the runways of the plane's own landing place are tried. The ray is 20 long from 10
    // above, so a runway more than 10 below the plane is not hit.
    if (CAirport* pAirport = plane.GetLandingPlace())
    {
        SRunwayRay ray;
        ray.m_vOrigin = vProbe;
        ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
        pAirport->IntersectRunways(ray, GROUND_RUNWAY_RAY, hit);
    }
    surface.m_bRunway = hit.m_bHit;
    surface.m_bFound = hit.m_bHit || bTerrain;
    // A runway over terrain is measured on the static meshes, or by the terrain's height when the
    // trace misses them. A runway without terrain uses the ray's own distance. The remaining
    // cases, GROUND_TRACE_NONE over terrain among them, use the terrain's height.
    if (hit.m_bHit && bTerrain && eTrace != GROUND_TRACE_NONE)
    {
        // The landing trace ends 90 below the plane, the landed one 10 below it.
        const OrvexVector3f vEnd = eTrace == GROUND_TRACE_LANDING
                                       ? vProbe - OrvexVector3f(0.0f, 0.0f, GROUND_LANDING_TRACE)
                                       : vPosition - OrvexVector3f(0.0f, 0.0f, GROUND_PROBE_HEIGHT);
        SWorldTraceResult trace;
        TraceSegmentAgainstWorld(vProbe, vEnd, trace, false, true, false);
        surface.m_fDistance = trace.m_StaticMesh.m_bHit ? trace.m_StaticMesh.m_fDistance : fHeight;
    }
    else if (hit.m_bHit && !bTerrain)
        surface.m_fDistance = hit.m_fDistance;
    else
        surface.m_fDistance = fHeight;
    return surface;
}

// The plane's forward axis made level and of unit length (a vertical one stays as it is).
OrvexVector3f LevelForward(const OrvexVector3f& vForward)
{
    OrvexVector3f v(vForward.x, vForward.y, 0.0f);
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y);
    // A vertical nose gives a zero vector here, so the horizontal move built from it is zero as
    // well.
    if (fLength != 0.0f)
    {
        v.x /= fLength;
        v.y /= fLength;
    }
    return v;
}

// The engine's speeds and throttle; a plane without an engine stands.
struct SGroundEngine
{
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fSpeed = 0.0f;
};

// Without an engine the speed range is 0, so the speed steps of the landing and landed controls
// add nothing and keep the speed they have.
SGroundEngine GroundEngine(const CBasePlane& plane)
{
    SGroundEngine engine;
    if (const IPlaneEngine* pEngine = plane.GetEngine())
    {
        engine.m_fMin = pEngine->GetMinSpeed();
        engine.m_fMax = pEngine->GetMaxSpeed();
        engine.m_fThrottle = pEngine->GetThrottle();
        engine.m_fSpeed = pEngine->GetSpeed();
    }
    return engine;
}

void FollowWithVirtualPlane(CBasePlane& plane)
{
    if (CVirtualPlane* pTarget = plane.GetVirtualPlane())
        pTarget->SetGlobalPosition(plane.GetGlobalPosition());
}

void AimVirtualPlane(CBasePlane& plane)
{
    if (CVirtualPlane* pTarget = plane.GetVirtualPlane())
        pTarget->SetDirection(plane.GetGlobalDirection());
}

// The record's ground tilt (degrees, its suspension angle's size) and the height of the
// plane's origin on its wheels (below the suspension point); 0 without a record.
void ReadSuspension(const CBasePlane& plane, float& fGroundTilt, float& fWheelHeight)
{
    fGroundTilt = 0.0f;
    fWheelHeight = 0.0f;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(plane.GetPlaneType()) : nullptr)
    {
        // An angle of -12 gives a tilt of 12, and an offset z of -1.5 gives a wheel height of 1.5.
        fGroundTilt = std::fabs(pRecord->m_fSuspensionAngle);
        fWheelHeight = -pRecord->m_vSuspensionOffset.z;
    }
}

// A random -1, 0 or +1.
float GroundShakeDraw() { return static_cast<float>(MsvcRand() % 3 - 1); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Landing

CLandingPlaneControl::CLandingPlaneControl(CBasePlane* pPlane)
    : CBasePlaneControl(pPlane), m_fSpeedResponse(m_MotionData.m_fLandingSpeedInertia),
      m_fSlowingResponse(m_MotionData.m_fLandingSpeedInertia * m_MotionData.m_fLandingSlowDownInertiaMultiplier),
      m_fSteeringRate(m_AngularVelocityParams.m_vRates.x * 0.5f), m_fGroundTilt(0.0f), m_fWheelHeight(0.0f),
      m_fTouchdownTime(m_MotionData.m_fLandingMaxTime)
{
    // These are starting values: SetOrientation replaces the wheel height with what
    // TiltOnSuspension returns.
    ReadSuspension(*pPlane, m_fGroundTilt, m_fWheelHeight);
}

// A single hump between a quarter and three quarters of T, cut to 0 outside. At t = T/2 the
// product is -16 * (-0.25) * 0.25 = 1, its peak; at t = 0 it would be -3 and becomes 0.
float CLandingPlaneControl::Bump(float t, float T)
{
    if (T <= 0.0f)
        return 0.0f;
    return std::max(0.0f, -16.0f * (t - 0.75f * T) * (t - 0.25f * T) / (T * T));
}

void CLandingPlaneControl::Activate()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // In a networked game the rates, the speed and the elapsed time are not reset here and keep
    // the values they hold.
    if (pGlobalData && pGlobalData->m_bNetworked)
        return;
    m_vRates = OrvexVector3f();
    m_fSpeed = m_pPlane->GetSpeed();
    m_fElapsed = 0.0f;
}

void CLandingPlaneControl::Deactivate()
{
    // The landed control looks for the runway through the landing place, so it is kept when that
    // state follows. This needs the plane's state to be the new one already when Deactivate runs.
    if (m_pPlane->GetPlaneState().m_iState != EPS_LANDED)
        m_pPlane->SetLandingPlace(nullptr);
}

float CLandingPlaneControl::SetPosition(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    const SGroundEngine engine = GroundEngine(*m_pPlane);
    // The squared throttle balances near 0.71: full throttle gives 0.5, a closed one -0.5. Just
    // above the balance, while d is below 0.05, the slowing response still applies.
    const float d = engine.m_fThrottle * engine.m_fThrottle - 0.5f;
    const float k = d < 0.05f ? m_fSlowingResponse : m_fSpeedResponse;
    // The exponential makes the step depend little on the frame rate and keeps its share below 1
    // however long the frame. With a speed range of 100, a closed throttle and a share of 0.1 the
    // plane loses 5.
    const float s = (1.0f - std::exp(-k * fDeltaTime)) * (engine.m_fMax - engine.m_fMin) * d + m_fSpeed;
    // A speed that would turn negative ends the landing on the spot, with no move this frame.
    if (s < 0.0f)
    {
        m_fSpeed = 0.0f;
        m_pPlane->SetPlaneState(EPS_LANDED);
        return 0.0f;
    }
    // Time alone does not end the landing: a plane that is still banked goes on with it until its
    // wings are level. The frame of the change moves nothing and leaves m_fSpeed as it was.
    if (m_fElapsed > m_fTouchdownTime && std::fabs(m_pPlane->GetSideDirection().z) < LEVEL_WINGS)
    {
        m_pPlane->SetPlaneState(EPS_LANDED);
        return s;
    }
    const OrvexVector3f m = LevelForward(m_pPlane->GetDirection());
    OrvexVector3f vMove(m.x * s * fDeltaTime, m.y * s * fDeltaTime, 0.0f);
    const SGroundSurface surface = FindGroundSurface(*m_pPlane, GROUND_TRACE_LANDING);
    float F = 0.0f; // within the first 0.5 s over no surface the plane keeps its height
    if (!surface.m_bFound)
    {
        // After the grace time a missing surface means a fall. The horizontal move is still made,
        // so the plane does not halt for a frame in the air.
        if (m_fElapsed > NO_SURFACE_GRACE)
        {
            m_pPlane->SetPlaneState(EPS_FALLING);
            m_pPlane->IncPosition(vMove);
            return s;
        }
    }
    else
        F = surface.m_fDistance - m_fWheelHeight - GROUND_PROBE_HEIGHT;
    // A crawl of 0.1 or less is stored as a standstill, though this frame still moves and returns
    // the unrounded s.
    m_fSpeed = s > 0.1f ? s : 0.0f;
    const float T = m_fTouchdownTime;
    const float t = m_fElapsed;
    // The square makes the descent start gently. Without a touchdown time, or once it has passed,
    // the whole gap is closed at once.
    const float g = t < T && T > 0.0f ? (t / T) * (t / T) : 1.0f;
    // F is the gap between wheels and surface: a distance of 14 with a wheel height of 1.5 leaves
    // 14 - 1.5 - 10 = 2.5. At half the touchdown time g is 0.25, so this frame closes 0.625 of it,
    // and the bump is at its peak.
    vMove.z = -g * F + m_MotionData.m_fLandingBumpAmplitude * Bump(t, T);
    m_pPlane->IncPosition(vMove);
    FollowWithVirtualPlane(*m_pPlane);
    return s;
}

const OrvexVector3f* CLandingPlaneControl::SetOrientation(float fDeltaTime)
{
    // At a speed of 1 or less the rudder does not turn the plane.
    if (m_fSpeed > 1.0f)
    {
        m_fSteeringRate = m_AngularVelocityParams.m_vRates.x * 0.5f;
        m_pPlane->Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), m_pPlane->GetRudder() * m_fSteeringRate * fDeltaTime);
    }
    // The nose's angle above the horizon, degrees.
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const OrvexVector3f vLevel(vForward.x, vForward.y, 0.0f);
    const float fLengths = vForward.Length() * vLevel.Length();
    // The sine comes from the cross product of the nose and its level projection. A vertical nose
    // has no projection, so its sine is set to 1, which is 90 degrees.
    const float fSine = fLengths != 0.0f ? std::min(1.0f, vForward.Cross(vLevel).Length() / fLengths) : 1.0f;
    const float p = std::asin(fSine) * 180.0f / GROUND_PI;
    const float fMinSpeedToStart = m_MotionData.m_fEngineMinSpeedToStart;
    const float v = fMinSpeedToStart > 0.0f ? std::min(1.0f, std::max(0.0f, m_fSpeed / fMinSpeedToStart)) : 1.0f;
    const float fShare = m_fTouchdownTime > 0.0f ? m_fElapsed / m_fTouchdownTime : 1.0f;
    // The tilt goes from the present -p to the tilt that suits the speed. With p = 4, a ground
    // tilt of 12 and v = 0.5 it starts at -4, is 2.5 at half time and ends at (1 - 0.25) * 12 = 9.
    const float fTilt = -p + fShare * ((1.0f - v * v) * m_fGroundTilt + p);
    // SetPosition subtracts this height in its next step, so the wheels and not the plane's origin
    // are kept on the surface as the tilt changes.
    m_fWheelHeight = m_pPlane->TiltOnSuspension(-fTilt);
    // With enough throttle and speed the landing turns into a new take-off without passing through
    // the landed state.
    if (GroundEngine(*m_pPlane).m_fThrottle > TOUCH_AND_GO_THROTTLE && m_fSpeed > fMinSpeedToStart)
        m_pPlane->SetPlaneState(EPS_TAKINGOFF);
    AimVirtualPlane(*m_pPlane);
    return &m_vRates;
}

// ---------------------------------------------------------------------------------------------
// Landed

CLandedPlaneControl::CLandedPlaneControl(CBasePlane* pPlane)
    : CBasePlaneControl(pPlane), m_fSpeedResponse(m_MotionData.m_fLandedSpeedInertia),
      m_fSlowingResponse(m_MotionData.m_fLandedSpeedInertia * m_MotionData.m_fLandedSlowDownInertiaMultiplier),
      m_fGroundTilt(0.0f), m_fWheelHeight(0.0f)
{
    ReadSuspension(*pPlane, m_fGroundTilt, m_fWheelHeight);
}

void CLandedPlaneControl::Activate()
{
    m_fElapsed = 0.0f;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // When this is not the host, only the elapsed time is reset; speed, tilt and height stay as
    // they are.
    if (pGlobalData && !pGlobalData->m_bIsHost)
        return;
    m_fSpeed = m_pPlane->GetSpeed();
    m_fTilt = 0.0f;
    // No mesh is traced for this first placement, so over terrain even a runway is measured by the
    // terrain's height.
    const SGroundSurface surface = FindGroundSurface(*m_pPlane, GROUND_TRACE_NONE);
    if (!surface.m_bFound)
    {
        m_pPlane->SetPlaneState(EPS_FALLING);
        return;
    }
    // Off the runway a plane faster than this share of its top speed crashes. The test for a
    // positive top speed guards the division.
    if (!surface.m_bRunway && m_pPlane->GetMaxSpeed() > 0.0f &&
        m_pPlane->GetSpeed() / m_pPlane->GetMaxSpeed() > CRASH_SPEED_SHARE)
        m_pPlane->CrashOnGround();
    // Puts the wheels on the surface: a distance of 12 with a wheel height of 1.5 lowers the plane
    // by 0.5, and a negative gap raises it.
    m_pPlane->IncPosition(OrvexVector3f(0.0f, 0.0f, -(surface.m_fDistance - m_fWheelHeight - GROUND_PROBE_HEIGHT)));
}

void CLandedPlaneControl::Deactivate()
{
    m_fElapsed = 0.0f;
    // Unlike the landing control, this one gives up the landing place whatever state comes next.
    m_pPlane->SetLandingPlace(nullptr);
}

float CLandedPlaneControl::SetPosition(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    const SGroundEngine engine = GroundEngine(*m_pPlane);
    // The throttle counts linearly here, not squared as in the landing, so the balance lies at
    // 0.5.
    float d = engine.m_fThrottle - 0.5f;
    if (d >= -CRUISE_BAND && d <= CRUISE_BAND && m_fSpeed > 0.0f)
        d = -0.5f; // a throttle at cruise brakes a rolling plane
    const float k = d < 0.05f ? m_fSlowingResponse : m_fSpeedResponse;
    const float s = (1.0f - std::exp(-k * fDeltaTime)) * (engine.m_fMax - engine.m_fMin) * d + m_fSpeed;
    // The plane cannot roll backwards. Once stopped it is neither moved nor checked against the
    // ground in this frame.
    if (s < 0.0f)
    {
        m_fSpeed = 0.0f;
        FollowWithVirtualPlane(*m_pPlane);
        return 0.0f;
    }
    const OrvexVector3f m = LevelForward(m_pPlane->GetDirection());
    OrvexVector3f vMove(m.x * s * fDeltaTime, m.y * s * fDeltaTime, 0.0f);
    const SGroundSurface surface = FindGroundSurface(*m_pPlane, GROUND_TRACE_LANDED);
    if (!surface.m_bFound)
    {
        m_pPlane->SetPlaneState(EPS_FALLING);
        // There is nothing to measure, so the offset of the last frame that found a surface is
        // used.
        vMove.z -= m_fGroundOffset;
        m_pPlane->IncPosition(vMove);
        return s;
    }
    m_fGroundOffset = surface.m_fDistance - m_fWheelHeight - GROUND_PROBE_HEIGHT;
    // Checked in every rolling frame, so a fast plane that leaves the runway crashes then and not
    // only when the state begins.
    if (!surface.m_bRunway && m_pPlane->GetMaxSpeed() > 0.0f &&
        m_pPlane->GetSpeed() / m_pPlane->GetMaxSpeed() > CRASH_SPEED_SHARE)
        m_pPlane->CrashOnGround();
    vMove.z -= m_fGroundOffset;
    if (const CEntity3D* pParent = m_pPlane->GetParent())
    {
        // The move is divided by the parent's scale: a step of 3 under a scale of 2 becomes 1.5.
        // An axis with a scale of 0 is left undivided.
        const OrvexVector3f& vScale = pParent->GetGlobalScale();
        vMove.x = vScale.x != 0.0f ? vMove.x / vScale.x : vMove.x;
        vMove.y = vScale.y != 0.0f ? vMove.y / vScale.y : vMove.y;
        vMove.z = vScale.z != 0.0f ? vMove.z / vScale.z : vMove.z;
    }
    m_pPlane->IncPosition(vMove);
    m_fSpeed = s;
    FollowWithVirtualPlane(*m_pPlane);
    return s;
}

const OrvexVector3f* CLandedPlaneControl::SetOrientation(float fDeltaTime)
{
    const bool bFlyingBoat = CBasePlane::GetPlaneFamily(m_pPlane->GetPlaneType()) == CBasePlane::FLYING_BOAT_FAMILY;
    // About once a second: a landed flying boat whose AI pilot holds any of the control bits is
    // crashed.
    if (m_fCheckTimer <= 0.0f)
    {
        const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
        const CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
        if (bFlyingBoat && pPilot && (pPilot->GetControlBits() & CPlaneController::CONTROL_ALL) != 0)
            m_pPlane->CrashOnGround();
        m_fCheckTimer = 1.0f;
    }
    m_fCheckTimer -= fDeltaTime;
    m_vRates.x = 0.0f;
    // The y rate fades instead of stopping: a frame of 0.02 s keeps 98 percent of it.
    m_vRates.y *= 1.0f - fDeltaTime;
    m_vRates.z = 0.0f;
    const float fRudder = m_pPlane->GetRudder();
    if (m_fSpeed > 1.0f)
    {
        m_vRates.z = fRudder * m_MotionData.m_fLandedYaw * fDeltaTime;
        m_pPlane->Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fRudder * m_MotionData.m_fLandedYaw * fDeltaTime);
    }
    const float fMinSpeedToStart = m_MotionData.m_fEngineMinSpeedToStart;
    const SGroundEngine engine = GroundEngine(*m_pPlane);
    // A plane that is ready but has no permission stays landed and goes on rolling, with its tilt
    // and wheel height unchanged.
    if (m_fSpeed >= fMinSpeedToStart && engine.m_fThrottle >= TAKE_OFF_THROTTLE)
    {
        if (m_pPlane->HasTakeOffPermission())
            m_pPlane->SetPlaneState(EPS_TAKINGOFF);
    }
    else
    {
        // The tail comes up with the square of the speed: at half the starting speed a ground tilt
        // of 12 is down to 9, and at the full starting speed it is 0. The limits below hold it at
        // 0 for faster planes.
        const float fShare = fMinSpeedToStart > 0.0f ? m_fSpeed / fMinSpeedToStart : 1.0f;
        m_fTilt = std::min(m_fGroundTilt, std::max(0.0f, (1.0f - fShare * fShare) * m_fGroundTilt));
        m_fWheelHeight = m_pPlane->TiltOnSuspension(-m_fTilt);
    }
    // The ground's shake, per frame.
    const float fRange = engine.m_fMax - engine.m_fMin;
    // No speed range, as without an engine, means no shake and no division by 0. The shake grows
    // with the speed, so a standing plane keeps still.
    if (fRange != 0.0f)
    {
        m_pPlane->Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f),
                         GroundShakeDraw() * m_MotionData.m_fLandedVerticalDistortion * m_fSpeed / fRange);
        m_pPlane->Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f),
                         GroundShakeDraw() * m_MotionData.m_fLandedHorizontalDistortion * m_fSpeed / fRange);
    }
    AimVirtualPlane(*m_pPlane);
    return &m_vRates;
}

// ---------------------------------------------------------------------------------------------
// Taking off

CTakingOffControl::CTakingOffControl(CBasePlane* pPlane)
    : CBasePlaneControl(pPlane), m_fSpeedResponse(m_MotionData.m_fTakingOffSpeedInertia),
      m_fSlowingResponse(m_MotionData.m_fTakingOffSpeedInertia * m_MotionData.m_fTakingOffSlowDownInertiaMultiplier)
{
    // Without the global access or its timer the random sequence is not seeded again here.
    if (IGlobalAccess* pAccess = GetGlobalAccess())
        if (const CVNTimer* pTimer = pAccess->GetTimer())
            MsvcSrand(static_cast<unsigned int>(pTimer->GetTotalTime()));
}

void CTakingOffControl::Activate()
{
    m_fSpeed = m_pPlane->GetSpeed();
    m_vRates = m_pPlane->GetAngularVelocity();
    // SetOrientation returns these rates unchanged for the whole take-off; it does not turn the
    // plane itself.
    m_vRates.y += NOSE_UP_RATE;
    m_fElapsed = 0.0f;
    // Takes out the tilt and any bank left from the ground, so the run starts level.
    m_pPlane->SetOrientation(LevelForward(m_pPlane->GetDirection()), OrvexVector3f(0.0f, 0.0f, 1.0f));
}

float CTakingOffControl::SetPosition(float fDeltaTime)
{
    // The first step after Activate still has an elapsed time of 0 and leaves the state alone.
    // Later steps ask for the flying state until the plane is in it.
    if (m_fElapsed > 0.0f && m_pPlane->GetPlaneState().m_iState != EPS_FLYING)
        m_pPlane->SetPlaneState(EPS_FLYING);
    m_fElapsed += fDeltaTime;
    const float e = GroundEngine(*m_pPlane).m_fSpeed;
    // The target lies a twentieth of the way to the engine's speed: 60 with an engine at 100 aims
    // for 62.
    const float fTarget = 0.95f * m_fSpeed + 0.05f * e;
    const float k = m_fSpeed > fTarget ? m_fSlowingResponse : m_fSpeedResponse;
    // The exponential closes in on the target and does not overshoot it, however long the frame.
    const float s = std::exp(-k * fDeltaTime) * (m_fSpeed - fTarget) + fTarget;
    // The move follows the nose in all three axes, not its level part as on the ground, so a
    // raised nose climbs.
    m_pPlane->IncPosition(m_pPlane->GetDirection() * (s * fDeltaTime));
    FollowWithVirtualPlane(*m_pPlane);
    m_fSpeed = s;
    return s;
}

const OrvexVector3f* CTakingOffControl::SetOrientation(float /*fDeltaTime*/)
{
    AimVirtualPlane(*m_pPlane);
    return &m_vRates;
}
