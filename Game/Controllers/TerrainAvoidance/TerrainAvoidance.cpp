/*
 * Looks for terrain along the plane's turn and takes over the steering when no way out is left.
 * Update casts a fan of rays; on a hit it flies a probe along the escapes in turn and engages only
 * when none is free, with the choices stored by earlier free ones. While active it rewrites the
 * commands each update until the fan is clear. The steps depend on each other: SetCockpit caches
 * the plane and its virtual plane, IsTerrainAhead stores the blocked origin, and TryEscape starts
 * its probe from there.
 */
#include "Game/Controllers/TerrainAvoidance/TerrainAvoidance.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cmath>

namespace
{
constexpr float QUICK_LOOK_TIME = 2.5f;  // s
constexpr float QUICK_LOOK_DROP = 50.0f;
constexpr float QUICK_LOOK_MIN_FRACTION = 0.01f;
constexpr float FAN_SIDE_STEP = 8.0f;
constexpr float FAN_UP_STEP = 5.0f;
constexpr float FAN_SPREAD = 0.4f;
constexpr float FAN_BACK = 5.0f;
constexpr float PROBE_START = 10.0f;
constexpr float PROBE_STEP = 0.25f; // s
constexpr int PROBE_MAX_STEPS = 26;

float TerrainFanSign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

bool IsSimulation(CBasePlane& plane)
{
    const CPlaneControllerManager* pControllers = plane.GetControllerManager();
    return pControllers && pControllers->GetManualControllerMode() == CControllerManager::EMCM_SIMULATION;
}

// Without a control manager the rates stay at the struct's defaults.
SAngularVelocityParams RatesOf(CBasePlane& plane)
{
    SAngularVelocityParams params;
    if (CPlaneControlManager* pControls = plane.GetControlManager())
        pControls->GetAngularVelocityParams(params);
    return params;
}
} // namespace

CTerrainAvoidance::CTerrainAvoidance(ICockpit* pCockpit) : m_pProbe(new CEntity3D())
{
    SetCockpit(pCockpit);
}

CTerrainAvoidance::~CTerrainAvoidance() { delete m_pProbe; }

// The virtual plane is looked up only here, so a plane that gets another one later needs this call
// again.
void CTerrainAvoidance::SetCockpit(ICockpit* pCockpit)
{
    m_pCockpit = pCockpit;
    m_pPlane = pCockpit ? pCockpit->GetPlane() : nullptr;
    m_pVirtualPlane = m_pPlane ? m_pPlane->GetVirtualPlane() : nullptr;
}

// Stops at the first free escape, so a free pitch up leaves the other three untested.
int32_t CTerrainAvoidance::FindFreeEscape(const std::function<bool(int32_t)>& isFree)
{
    static const int32_t ORDER[] = {ESCAPE_PITCH_UP, ESCAPE_TURN_A, ESCAPE_TURN_B, ESCAPE_PITCH_DOWN};
    for (const int32_t iEscape : ORDER)
        if (isFree(iEscape))
            return iEscape;
    return NO_ESCAPE;
}

void CTerrainAvoidance::Update(float fDeltaTime, bool bForced)
{
    if (!m_pPlane)
        return;
    // The look-ahead is oriented by the virtual plane: without one there is nothing to look with,
    // forced or not.
    if (!m_pVirtualPlane || (!bForced && m_pPlane->GetLandingGear() >= 0.01f))
        return;
    // Read anew in each update because the scheme can change; the fan, the probes and the commands
    // below depend on it.
    m_bSimulation = IsSimulation(*m_pPlane);
    if (IsTerrainAhead())
    {
        // A free escape only updates the stored choice and leaves the steering alone. Once active,
        // the probes are not flown again and the commands stay as engaged.
        if (!m_bActive &&
            FindFreeEscape([this](int32_t iEscape) { return TryEscape(iEscape); }) == NO_ESCAPE)
            Engage(m_iPitchChoice, m_iTurnChoice);
    }
    else
        m_bActive = false;
    if (m_bActive)
    {
        WriteCommands();
        m_fTimeSinceActive = 0.0f;
    }
    else
    {
        // The exponential form makes the ease independent of the frame rate: about 63 % of the gap
        // to a steady input closes in one second.
        const float k = 1.0f - std::exp(-fDeltaTime);
        const OrvexVector2f vSteering = m_pCockpit->GetSteering();
        m_fSideCommand += (vSteering.x - m_fSideCommand) * k;
        m_fPitchCommand += (vSteering.y - m_fPitchCommand) * k;
        m_fTimeSinceActive += fDeltaTime;
    }
    // Ace mode ends while the assist acts and for a second after.
    if (m_fTimeSinceActive <= ACE_RELEASE_TIME)
        m_pCockpit->SetButton(CB_ACE_MODE, false);
}

void CTerrainAvoidance::Engage(int32_t iPitchChoice, int32_t iTurnChoice)
{
    m_bActive = true;
    ++m_iEngagements;
    if (m_pPlane)
        m_bSimulation = IsSimulation(*m_pPlane);
    // The two choices combine: pitch up with turn A gives pitch -1 and side 1. A choice that
    // matches neither value leaves its axis at 0.
    m_fPitchCommand = iPitchChoice == ESCAPE_PITCH_UP ? -1.0f : iPitchChoice == ESCAPE_PITCH_DOWN ? 1.0f : 0.0f;
    m_fSideCommand = iTurnChoice == ESCAPE_TURN_A ? 1.0f : iTurnChoice == ESCAPE_TURN_B ? -1.0f : 0.0f;
    WriteCommands();
}

void CTerrainAvoidance::WriteCommands()
{
    if (!m_pCockpit)
        return;
    // The simulation scheme gets the side command as rudder, the others as the stick's x.
    if (m_bSimulation)
        m_pCockpit->SetSteering(OrvexVector2f(0.0f, m_fPitchCommand), m_fSideCommand);
    else
        m_pCockpit->SetSteering(OrvexVector2f(m_fSideCommand, m_fPitchCommand), 0.0f);
    // This needs the plane's own cockpit, since a CPlaneControllerMode ignores direct throttle.
    m_pCockpit->SetThrottleDirect(-1.0f);
}

bool CTerrainAvoidance::IsTerrainAhead()
{
    if (!m_pCockpit || !m_pPlane || !m_pVirtualPlane)
        return false;
    // A quick look below the limit ends the test here and saves the nine fan traces.
    if (GetObstacleProximity(*m_pCockpit, QUICK_LOOK_TIME, QUICK_LOOK_DROP) < QUICK_LOOK_MIN_FRACTION)
        return false;
    const float fSpeed = m_pPlane->CBasePlane::CControlExtension::GetSpeed();
    const SAngularVelocityParams rates = RatesOf(*m_pPlane);
    // At speed 120 with a pitch rate of 2 and a rate-in of 2, the response is 4 and the fan
    // reaches 3 * 120 / 4 = 90 units.
    const float fPitchResponse = rates.m_vRates.y * rates.m_vRatesIn.y;
    // A plane record without a pitch rate has no turn to look along: the fan then only reaches
    // back over the nose.
    const float fLength = fPitchResponse > 0.0f ? 1.5f * 2.0f * fSpeed / fPitchResponse : 0.0f;
    const OrvexVector3f& vOmega = m_pPlane->CBasePlane::CControlExtension::GetAngularVelocity();
    const float s = m_bSimulation ? -vOmega.x : vOmega.z;
    const float v = vOmega.y;
    const OrvexMatrix3x3 axes = m_pVirtualPlane->GetGlobalOrientationMatrix();
    const OrvexVector3f vForward = axes.GetColumn(0);
    const OrvexVector3f vSide = axes.GetColumn(1);
    const OrvexVector3f vUp = axes.GetColumn(2);
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    bool bAnyHit = false;
    float fNearest = 0.0f;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
        {
            const OrvexVector3f vOrigin = vPosition + vSide * (FAN_SIDE_STEP * static_cast<float>(i)) +
                                          vUp * (FAN_UP_STEP * static_cast<float>(j));
            // With s at 0.5 the three columns lean 0, 0.2 and 0.4 sideways, so the fan opens
            // towards one side while the opposite edge stays straight. The vector is not
            // normalised, so leaning rays reach further.
            const OrvexVector3f vDirection =
                vForward + vSide * (FAN_SPREAD * s * (1.0f + static_cast<float>(i) * TerrainFanSign(s))) +
                vUp * (FAN_SPREAD * v * (1.0f + static_cast<float>(j) * TerrainFanSign(v)));
            SWorldTraceResult result;
            if (!TraceSegmentAgainstWorld(vOrigin - vDirection * FAN_BACK, vOrigin + vDirection * fLength, result,
                                          true, true, true) ||
                !result.m_pNearest)
                continue;
            if (!bAnyHit || result.m_pNearest->m_fDistance < fNearest)
            {
                fNearest = result.m_pNearest->m_fDistance;
                // The origin of the nearest hit is kept, so the probes start from the most urgent
                // ray.
                m_vBlockedOrigin = vOrigin;
            }
            bAnyHit = true;
        }
    return bAnyHit;
}

bool CTerrainAvoidance::TryEscape(int32_t iEscape)
{
    // The range test relies on ESCAPE_PITCH_UP being the lowest escape value and ESCAPE_TURN_B the
    // highest.
    if (!m_pPlane || !m_pVirtualPlane || iEscape < ESCAPE_PITCH_UP || iEscape > ESCAPE_TURN_B)
        return false;
    const SAngularVelocityParams params = RatesOf(*m_pPlane);
    const OrvexVector3f& vOmega = m_pPlane->CBasePlane::CControlExtension::GetAngularVelocity();
    float r = 0.0f;
    float t = 0.0f;
    float k = 0.0f;
    OrvexVector3f vAxis(0.0f, 0.0f, 1.0f);
    if (iEscape == ESCAPE_PITCH_UP || iEscape == ESCAPE_PITCH_DOWN)
    {
        r = vOmega.y;
        t = iEscape == ESCAPE_PITCH_UP ? params.m_vRates.y : -params.m_vRates.y;
        k = params.m_vRatesIn.y;
        vAxis = OrvexVector3f(0.0f, 1.0f, 0.0f);
    }
    else
    {
        r = m_bSimulation ? -vOmega.x : -vOmega.z;
        t = m_bSimulation ? params.m_vRates.x : params.m_vRates.z;
        k = m_bSimulation ? params.m_vRatesIn.x : params.m_vRatesIn.z;
        if (iEscape == ESCAPE_TURN_B)
            t = -t;
    }
    const OrvexMatrix3x3 mOrientation = m_pVirtualPlane->GetGlobalOrientationMatrix();
    const OrvexVector3f vForward = mOrientation.GetColumn(0);
    m_pProbe->SetGlobalOrientation(mOrientation);
    m_pProbe->SetGlobalPosition(m_vBlockedOrigin + vForward * PROBE_START);
    // With k at 4, b is 0.39: from rest the turn rate reaches 39 % of t in the first step and 63 %
    // in the second.
    const float b = 1.0f - std::exp(-0.125f * k);
    const float fSpeed = m_pPlane->CBasePlane::CControlExtension::GetSpeed();
    const float fStep = fSpeed * PROBE_STEP;
    for (int iStep = 0; iStep < PROBE_MAX_STEPS; ++iStep)
    {
        const OrvexVector3f vProbeForward = m_pProbe->GetGlobalDirection();
        // A probe turned 90 degrees or more from the nose without a hit has found a free path; so
        // has one that lasts all 26 steps, 6.5 s of flight.
        if (!(vProbeForward.Dot(vForward) > 0.0f))
            break;
        r += (t - r) * b;
        SRay ray;
        ray.m_vOrigin = m_pProbe->GetGlobalPosition();
        ray.m_vOrigin.w = 1.0f;
        ray.m_vDirection = vProbeForward;
        ray.m_vDirection.w = 1.0f;
        SWorldTraceResult result;
        // With no speed nothing is traced, and the escape counts as free.
        if (fStep > 0.0f && TraceRayAgainstWorld(ray, fStep, result, true, true, true))
            return false;
        // Moves before turning, so the probe flies exactly the stretch just traced.
        m_pProbe->IncGlobalPosition(vProbeForward * fStep);
        m_pProbe->Rotate(vAxis, r * PROBE_STEP);
    }
    // Reached only by a free escape; a blocked one leaves the earlier choice in place for Engage.
    if (iEscape == ESCAPE_PITCH_UP || iEscape == ESCAPE_PITCH_DOWN)
        m_iPitchChoice = iEscape;
    else
        m_iTurnChoice = iEscape;
    return true;
}
