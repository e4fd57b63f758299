/*
 * Models the player's flight as a point mass pushed by lift, gravity, thrust and drag. Update sums
 * the forces into a velocity and a speed, and MoveAlongVelocity later moves the plane by that
 * velocity. ComputeSpeedForce shapes the drag so that damage and the landing gear lower the speeds
 * the plane settles at. Between Activate and Deactivate the control listens to the plane's
 * physical state and turns wing damage into a range of roll disturbance.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerSimulationPlaneControl.h"

#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <algorithm>
#include <cmath>

namespace
{
// A part's health and lowest health as shares of its maximum; a part the plane does not have
// (or one without a maximum) counts as intact.
struct SPartShares
{
    float m_fHealth = 1.0f;
    float m_fLowest = 1.0f;
};

SPartShares PlayerPlanePartShares(const CInteractiveObject::SPhysicalState& state, int iPart)
{
    const int iCount = state.GetCount();
    // With a single part its health stands for both wings.
    const int iIndex = iCount == 1 ? 0 : iPart;
    SPartShares shares;
    if (iIndex >= iCount)
        return shares;
    const CPhysicalPartInfo& part = state[iIndex];
    if (part.m_fMaxHealth <= 0.0f)
        return shares;
    shares.m_fHealth = part.m_fHealth / part.m_fMaxHealth;
    shares.m_fLowest = part.m_fLowestHealth / part.m_fMaxHealth;
    return shares;
}

// How much of one wing's roll authority damage has taken: the outer part (2 or 3) first, then
// the inner part (1 or 4) when it is worse. 1 means intact.
float PlayerPlaneWingShare(const CInteractiveObject::SPhysicalState& state, int iOuter, int iInner)
{
    float a = 1.0f;
    const SPartShares outer = PlayerPlanePartShares(state, iOuter);
    // Any damage makes the part count by its lowest health, so a partly repaired wing stays at its
    // worst. With outer 0.8 (lowest 0.6) and inner 0.5 (lowest 0.4), a goes from 0.6 to 0.4.
    if (outer.m_fHealth < 1.0f)
        a = outer.m_fLowest;
    const SPartShares inner = PlayerPlanePartShares(state, iInner);
    if (a > inner.m_fHealth)
        a = inner.m_fLowest;
    return a;
}

float PlayerPlaneClampUnit(float f) { return std::max(-1.0f, std::min(1.0f, f)); }
} // namespace

CPlayerSimulationPlaneControl::CPlayerSimulationPlaneControl(CBasePlane* pPlane) : CSimulationPlaneControl(pPlane)
{
    m_ThrustLine = {m_MotionData.m_fEngineThrust, 0.0f};
}

CPlayerSimulationPlaneControl::~CPlayerSimulationPlaneControl()
{
    // Covers a control destroyed while active; the event would otherwise keep calling a dead
    // object.
    if (m_bListening)
        m_pPlane->GetPhysicalStateEvent().Remove(this, &CPlayerSimulationPlaneControl::OnPhysicalStateChanged);
}

void CPlayerSimulationPlaneControl::Update(float fDeltaTime)
{
    const OrvexVector3f vUp = m_pPlane->GetGlobalUpDirection();
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const float s = m_pPlane->CControlExtension::GetSpeed();

    // Lift holds the plane up between the minimum and the maximum speed, less below, more above.
    float r = 1.0f;
    if (s < m_MotionData.m_fEngineMinSpeed)
        r = s / m_MotionData.m_fEngineMinSpeed;
    else if (s > m_MotionData.m_fEngineMaxSpeed)
        r = s / m_MotionData.m_fEngineMaxSpeed;

    // With level wings and r = 1 lift and gravity cancel. At half the minimum speed lift is only a
    // quarter, and the plane sinks; in a bank part of it pulls sideways.
    const OrvexVector3f vLift = vUp * (GRAVITY * r * r);
    const OrvexVector3f vGravity(0.0f, 0.0f, -GRAVITY);
    const OrvexVector3f vThrust = vForward * m_ThrustLine.At(GetEngineThrottle());
    const OrvexVector3f vDrag = vForward * ComputeSpeedForce(s);
    const OrvexVector3f vAcceleration = vLift + vGravity + vThrust + vDrag;

    m_fBump = std::max(0.0f, std::min(1.0f, m_fBump - BUMP_FADE_RATE * fDeltaTime));

    // The velocity is rebuilt from the nose direction each step, so sideways motion does not build
    // up. The bump is added as a velocity and not scaled by the frame time.
    const OrvexVector3f v = vForward * m_fPlayerSpeed + vAcceleration * fDeltaTime +
                            vUp * (m_fBump * m_fBump * BUMP_SPEED * m_fBumpSign);
    m_vVelocity = v;
    if (v.Dot(vForward) < 0.0f)
        m_vVelocity = vForward; // never backwards along the nose: a unit step forwards
    m_fPlayerSpeed = m_vVelocity.Length();

    m_Turbulence.Update(fDeltaTime);
}

void CPlayerSimulationPlaneControl::Activate()
{
    CSimulationPlaneControl::Activate();
    m_fPlayerSpeed = m_pPlane->CControlExtension::GetSpeed();
    // A plane that arrives without speed starts at the engine's average speed.
    if (m_fPlayerSpeed <= 0.0f)
        m_fPlayerSpeed = m_MotionData.m_fEngineAvgSpeed;
    m_vVelocity = m_pPlane->GetGlobalDirection() * m_fPlayerSpeed;
    // The roll disturbance stays off until the next physical state event sets its range.
    m_Turbulence.SetRange(0.0f, 0.0f);
    m_fBump = 0.0f;
    m_fBumpSign = 0.0f;
    if (!m_bListening)
    {
        m_pPlane->GetPhysicalStateEvent().Add(this, &CPlayerSimulationPlaneControl::OnPhysicalStateChanged);
        m_bListening = true;
    }
}

void CPlayerSimulationPlaneControl::Deactivate()
{
    if (!m_bListening)
        return;
    m_pPlane->GetPhysicalStateEvent().Remove(this, &CPlayerSimulationPlaneControl::OnPhysicalStateChanged);
    m_bListening = false;
}

void CPlayerSimulationPlaneControl::SetSpeed(float fSpeed)
{
    m_fPlayerSpeed = fSpeed;
    m_vVelocity = m_pPlane->GetGlobalDirection() * fSpeed;
}

OrvexVector3f CPlayerSimulationPlaneControl::GetSteeringRates()
{
    OrvexVector3f vRates = CSimulationPlaneControl::GetSteeringRates();
    if (m_pPlane->GetViewMode() & 1)
    {
        const OrvexVector3f vUp = m_pPlane->GetGlobalUpDirection();
        const float c = PlayerPlaneClampUnit(vUp.z / vUp.Length());
        // The roll rate is tripled with the plane upright, plain with vertical wings and reversed
        // when it is upside down.
        vRates.z *= 2.0f * c + 1.0f;
    }
    // At an altitude influence of 1 the stick does nothing and only the ceiling turn is left.
    const float fStick = 1.0f - GetAltitudeInfluence();
    vRates.x *= fStick;
    vRates.y *= fStick;
    vRates.z *= fStick;
    return vRates;
}

// Returns the force along the nose, negative for drag, from straight lines chosen so that throttle
// 0, half and full balance at three speeds. With thrust 10 and balances 30, 60 and 100, the drag
// is 0 at 30, -5 at 60 and -10 at 100; a speed of 45 gives -2.5.
float CPlayerSimulationPlaneControl::ComputeSpeedForce(float fSpeed)
{
    const float A = GetEngineMinSpeed();
    const float B = GetEngineCruiseSpeed();
    const float C = GetEngineTopSpeed(fSpeed);
    const float T = m_MotionData.m_fEngineThrust;
    const float fHalfThrust = T * 0.5f;

    // No health gives the highest damaged speed, full health gives C, and half health lies midway.
    m_DamageLine.m_fSlope = C - m_MotionData.m_fEngineMaxDamagedSpeed;
    m_DamageLine.m_fOffset = m_MotionData.m_fEngineMaxDamagedSpeed;

    // The parts' health; nothing left once a critical part is gone.
    const CInteractiveObject::SPhysicalState& state = m_pPlane->GetConstPhysicalState();
    float fHealth = 0.0f;
    for (int i = 0; i < state.GetCount(); ++i)
    {
        const CPhysicalPartInfo& part = state[i];
        if (part.m_bCritical && part.m_fHealth <= 0.0f)
        {
            fHealth = 0.0f;
            break;
        }
        fHealth += part.m_fHealth;
    }
    const float fMaxHealth = m_pPlane->GetDesc().m_fMaxHitPoints;
    const float fHealthShare = fMaxHealth > 0.0f ? fHealth / fMaxHealth : 0.0f;

    const float H = m_DamageLine.At(fHealthShare); // the damaged plane's reachable top speed
    const float G = m_pPlane->GetLandingGear() * m_MotionData.m_fLandingGearResistance;
    // Damage lowers the cruise point in proportion: H = 80, C = 100, B = 60 and G = 5 give 43.
    float o = (H / C) * B - G; // balance at half throttle
    const float h = H - G;
    // The minimum speed wins: when A lifts the balance it is not cut back to h, even if h is
    // lower.
    if (A > o)
        o = A;
    else if (o > h)
        o = h;
    // The gaps of at least 1 to o keep the slopes below finite and falling. Only a negative A can
    // break this on the low side, which is why o is tested again.
    const float fLowBalance = A < 0.0f ? 0.0f : std::min(A, o - 1.0f);  // throttle 0
    const float fHighBalance = std::max(h, o + 1.0f);                   // throttle 1

    if (B > fSpeed)
    {
        if (o > fLowBalance)
        {
            m_LowDrag.m_fSlope = fHalfThrust / (fLowBalance - o);
            m_LowDrag.m_fOffset = -m_LowDrag.m_fSlope * fLowBalance;
            m_bLowDragSet = true;
        }
        else if (!m_bLowDragSet)
        {
            // No earlier line to keep: balance throttle 0 one unit below the cruise point, as
            // a plane with a positive minimum speed may at most.
            m_LowDrag.m_fSlope = -fHalfThrust;
            m_LowDrag.m_fOffset = -m_LowDrag.m_fSlope * (o - 1.0f);
            m_bLowDragSet = true;
        }
        return m_LowDrag.At(fSpeed);
    }
    m_HighDrag.m_fSlope = fHalfThrust / (o - fHighBalance);
    m_HighDrag.m_fOffset = -fHalfThrust - m_HighDrag.m_fSlope * o;
    return m_HighDrag.At(fSpeed);
}

void CPlayerSimulationPlaneControl::OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state)
{
    const float a = PlayerPlaneWingShare(state, 2, 1); // left wing
    const float b = PlayerPlaneWingShare(state, 3, 4); // right wing
    const float d = m_AngularVelocityParams.m_fDamagedRoll;
    // Each wing opens one side of the range: a left wing at 0.5, an intact right one and d = 2
    // give 0 to 1.
    m_Turbulence.SetRange(-(1.0f - b) * d, (1.0f - a) * d);
}

void CPlayerSimulationPlaneControl::Bump(bool bUpward)
{
    // Update fades this to 0 and applies its square, so the push is strongest at first; a new bump
    // restarts it.
    m_fBump = 1.0f;
    m_fBumpSign = bUpward ? 1.0f : -1.0f;
}

void CPlayerSimulationPlaneControl::ResetRates()
{
    m_vRates.x = 0.0f;
    m_vRates.y = 0.0f;
    m_vRates.z = 0.0f;
}

void CPlayerSimulationPlaneControl::MoveAlongVelocity(float fDeltaTime)
{
    // Uses the velocity of the last Update, so that step has to run first.
    m_pPlane->IncPosition(m_vVelocity * fDeltaTime);
    PlaceVirtualPlaneAtPlane(m_pPlane);
}

OrvexQuaternion CPlayerSimulationPlaneControl::CeilingTurn(const OrvexQuaternion& q, const OrvexVector3f& vForward,
                                                           float fDeltaTime) const
{
    // The factor is 0 with the nose straight down, 1 when level and nears 2 straight up, where the
    // axis below shrinks to nothing.
    const float fAngle = (vForward.z + 1.0f) * GetAltitudeInfluence() * fDeltaTime;
    OrvexQuaternion qTurned = q * AxisTurn(vForward.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)), fAngle);
    // The unnormalised axis leaves the product off unit length; normalised, the turn is about
    // the horizontal length of the nose times the angle.
    qTurned.Normalize();
    return qTurned;
}

float CPlayerSimulationPlaneControl::GetEngineThrottle() const
{
    if (const IPlaneEngine* pEngine = m_pPlane->GetEngine())
        return pEngine->GetThrottle();
    // As the plain engine reads the cockpit: -1 .. 1 to 0 .. 1, never below 0.
    return std::max(0.0f, (m_pPlane->GetThrottle() + 1.0f) * 0.5f);
}

float CPlayerSimulationPlaneControl::GetEngineMinSpeed() const
{
    const IPlaneEngine* pEngine = m_pPlane->GetEngine();
    return pEngine ? pEngine->GetMinSpeed() : m_MotionData.m_fEngineMinSpeed;
}

float CPlayerSimulationPlaneControl::GetEngineCruiseSpeed() const
{
    const IPlaneEngine* pEngine = m_pPlane->GetEngine();
    return pEngine ? pEngine->GetCruiseSpeed() : m_MotionData.m_fEngineAvgSpeed;
}

float CPlayerSimulationPlaneControl::GetEngineTopSpeed(float fSpeed) const
{
    const IPlaneEngine* pEngine = m_pPlane->GetEngine();
    return pEngine ? pEngine->GetTopSpeed(fSpeed) : m_MotionData.m_fEngineMaxSpeed;
}

float CPlayerSimulationPlaneControl::GetAltitudeInfluence() const { return m_pPlane->GetAltitudeInfluence(); }
