// The falling and crashing plane controls.
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FallingPlaneControl.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{

// Negative means down. Without global data the fall still works, with -9.81.
float CrashGravity()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_physicsData.GetGravity() : -9.81f;
}

// The wings: part 2 the left, part 3 the right.
constexpr int LEFT_WING_PART = 2;
constexpr int RIGHT_WING_PART = 3;
} // namespace

// --- Falling ------------------------------------------------------------------------------

CFallingPlaneControl::~CFallingPlaneControl()
{
    // The event holds a handler bound to this object, so it must be removed before the object
    // goes. The plane therefore has to outlive its control.
    if (m_bSubscribed)
        m_pPlane->GetPhysicalStateEvent().Remove(this, &CFallingPlaneControl::OnPhysicalStateChanged);
}

// With a single part, part 0 answers for either wing. With several, a wing whose index the state
// does not have counts as not lost.
bool CFallingPlaneControl::IsWingLost(const CInteractiveObject::SPhysicalState& state, int iWing) const
{
    if (state.GetCount() == 1)
        return state[0].IsDestroyed();
    return iWing < state.GetCount() && state[iWing].IsDestroyed();
}

// Runs at the start of the fall and again from OnPhysicalStateChanged, so it restarts the clock,
// the fade-in and the nose drop each time. The plane's present turn rates become the entry rates,
// which stay as a constant part of the tumble; the random base rates are faded in on top of them.
void CFallingPlaneControl::Activate()
{
    m_fStartSpeed = m_pPlane->GetSpeed();
    m_vEntryRates = m_pPlane->GetAngularVelocity();
    const CInteractiveObject::SPhysicalState& parts = m_pPlane->GetConstPhysicalState();
    const bool bLeft = IsWingLost(parts, LEFT_WING_PART);
    const bool bRight = IsWingLost(parts, RIGHT_WING_PART);
    // The draws in the order z, y, x.
    float z = 0.0f, y = 0.0f, x = 0.0f;
    if (bLeft && bRight)
    {
        m_iKind = BOTH_WINGS_LOST;
        // With both wings gone the roll goes either way, within +-2, and the pitch is between -1.5
        // and -0.5.
        z = 4.0f * RandomUnit() - 2.0f;
        y = RandomUnit() - 1.5f;
        x = 2.0f * RandomUnit() - 1.0f;
    }
    else if (bRight)
    {
        m_iKind = RIGHT_WING_LOST;
        // The sign of the roll depends on the missing wing: -3 to -1 here, 1 to 3 for a lost left
        // wing.
        z = 2.0f * RandomUnit() - 3.0f;
        y = RandomUnit() - 1.0f;
        x = RandomUnit() - 0.5f;
    }
    else if (bLeft)
    {
        m_iKind = LEFT_WING_LOST;
        z = 2.0f * RandomUnit() + 1.0f;
        y = RandomUnit() - 1.0f;
        x = RandomUnit() - 0.5f;
    }
    else
    {
        m_iKind = NO_WING_LOST;
        z = 2.0f * RandomUnit() - 1.0f;
        y = 1.5f * RandomUnit() - 1.0f;
        x = RandomUnit() - 0.5f;
    }
    m_vBaseRates = OrvexVector3f(x, y, z);
    // Each axis draws its own fade-in time of 5 to 10 s, so the three do not reach their full rate
    // together.
    for (float& fRamp : m_afRampTimes)
        fRamp = 5.0f + 5.0f * RandomUnit();
    m_vOscillation = OrvexVector3f(0.0f, 0.0f, 0.0f);
    m_fSpeed = m_fStartSpeed;
    m_fNoseDropRate = 0.0f;
    m_fElapsed = 0.0f;
    // A repeated activation finds the handler already joined; a second Add is avoided, also while
    // the event is calling it.
    if (!m_bSubscribed)
    {
        m_pPlane->GetPhysicalStateEvent().Add(this, &CFallingPlaneControl::OnPhysicalStateChanged);
        m_bSubscribed = true;
    }
}

void CFallingPlaneControl::Deactivate()
{
    if (!m_bSubscribed)
        return;
    m_pPlane->GetPhysicalStateEvent().Remove(this, &CFallingPlaneControl::OnPhysicalStateChanged);
    m_bSubscribed = false;
}

// Reacts only to a wing that m_iKind does not yet count as lost, so damage to other parts does not
// draw new rates. With both wings lost nothing further can trigger it. Activate reads the state
// from the plane again, not from the argument.
void CFallingPlaneControl::OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state)
{
    const bool bLeft = IsWingLost(state, LEFT_WING_PART);
    const bool bRight = IsWingLost(state, RIGHT_WING_PART);
    bool bAgain = false;
    switch (m_iKind)
    {
    case NO_WING_LOST:
        bAgain = bLeft || bRight;
        break;
    case RIGHT_WING_LOST:
        bAgain = bLeft;
        break;
    case LEFT_WING_LOST:
        bAgain = bRight;
        break;
    default:
        break;
    }
    if (bAgain)
        Activate();
}

// Advances the clock that SetOrientation uses for its fade-in and nose drop, so it belongs before
// SetOrientation in a step.
float CFallingPlaneControl::SetPosition(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    const OrvexVector3f& F = m_pPlane->GetGlobalDirection();
    // Gravity and F.z are both negative in a dive, so the speed grows: straight down at -9.81, a
    // step of 0.1 s adds about 1.96. With the nose up it shrinks, down to MIN_SPEED.
    m_fSpeed = std::clamp(m_fSpeed + 2.0f * CrashGravity() * F.z * fDeltaTime, MIN_SPEED, MAX_SPEED);
    // Limits the distance but not the speed: 100 units/s over 0.1 s would be 10 units and becomes
    // 7, while 100 is still returned.
    const float fStep = std::min(m_fSpeed * fDeltaTime, MAX_STEP);
    OrvexVector3f vDirection = m_pPlane->GetDirection();
    if (m_pPlane->GetPlaneState().m_iPreviousState == EPS_LANDED && vDirection.z > 0.0f)
    {
        // Off its landing place a plane with its nose up does not climb.
        vDirection.z = 0.0f;
        const float fHorizontal = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y);
        // Restores the length to 1 so that levelling the direction does not shorten the step. A
        // nose straight up has no horizontal part; the division is skipped and the plane stays in
        // place.
        if (fHorizontal != 0.0f)
        {
            vDirection.x /= fHorizontal;
            vDirection.y /= fHorizontal;
        }
    }
    m_pPlane->IncPosition(vDirection * fStep);
    if (m_pPlane->GetGlobalPosition().z < LOWEST_AI_HEIGHT && m_pPlane->GetDesc().m_iPlayer == 0)
        m_pPlane->SetEnabled(false);
    return m_fSpeed;
}

// The rate of each axis is the faded-in base rate plus the entry rate plus a wobble. The returned
// rates do not include the nose drop, which is turned separately at the end.
const OrvexVector3f* CFallingPlaneControl::SetOrientation(float fDeltaTime)
{
    const float t = m_fElapsed;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = t < m_afRampTimes[i] ? PlaneBlendEaseInOut(t / m_afRampTimes[i]) : 1.0f;
    // The wobble sums a sine over time. The axes have different phases and periods (about 2.0, 2.1
    // and 1.5 s), so they do not swing in step.
    m_vOscillation.x += std::sin((t + 0.37f) * 3.2044246f) * e[0] * fDeltaTime;
    m_vOscillation.y += std::sin((t + 0.91f) * 2.953097f) * e[1] * fDeltaTime;
    m_vOscillation.z += std::sin((t + 1.63f) * 4.115486f) * e[2] * fDeltaTime;
    m_vRates.x = m_vBaseRates.x * e[0] + m_vEntryRates.x + m_vOscillation.x;
    m_vRates.y = m_vBaseRates.y * e[1] + m_vEntryRates.y + m_vOscillation.y;
    m_vRates.z = m_vBaseRates.z * e[2] + m_vEntryRates.z + m_vOscillation.z;
    m_vRates.w = 1.0f;
    // Each axis is read after the turn before it, so the order roll, yaw, pitch is part of the
    // result.
    const OrvexVector3f vForward = m_pPlane->GetDirection();
    m_pPlane->Rotate(vForward, m_vRates.z * fDeltaTime);
    const OrvexVector3f vUp = m_pPlane->GetUpDirection();
    m_pPlane->Rotate(vUp, m_vRates.x * fDeltaTime);
    const OrvexVector3f vLeft = m_pPlane->GetSideDirection();
    m_pPlane->Rotate(vLeft, m_vRates.y * fDeltaTime);
    // The nose drop: about the horizontal axis across the nose, harder the longer and slower
    // the fall, nothing for a nose straight down.
    OrvexVector3f a = m_pPlane->GetDirection().Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
    a.w = 0.0f;
    const float fLength = a.Length();
    // A vertical nose gives a cross product of length 0 and no axis to turn about; the drop rate
    // then does not grow either.
    if (fLength != 0.0f)
    {
        // At 50 units/s and 2 s into the fall, a step of 0.1 s adds 0.04. The test is needed
        // because the speed taken over from the plane is not clamped until SetPosition runs.
        if (m_fSpeed != 0.0f)
            m_fNoseDropRate += fDeltaTime / m_fSpeed * t * 10.0f;
        a = a * (1.0f / fLength);
        // The factor is 1 for a level nose, 2 for one straight up and nears 0 as it points down,
        // so the pull does not carry the nose past the vertical.
        m_pPlane->Rotate(a, (m_pPlane->GetGlobalDirection().z + 1.0f) * m_fNoseDropRate * fDeltaTime);
    }
    return &m_vRates;
}

// --- Crashing -----------------------------------------------------------------------------

void CCrashingPlaneControl::Activate()
{
    m_vVelocity = m_pPlane->GetGlobalDirection() * m_pPlane->GetSpeed();
    m_vVelocity.w = 0.0f;
    m_fSettlingHeight = 0.0f;
    if (m_pPlane->IsBrokenUp())
    {
        // A broken-up plane keeps a fifth of its speed: 50 becomes 10. This comes before
        // m_fImpactSpeed is taken, so the reported speed fits the slide.
        m_vVelocity = m_vVelocity * 0.2f;
        const float x = 0.6f * RandomUnit() - 0.3f;
        const float y = 0.6f * RandomUnit() - 0.3f;
        const float z = 0.6f * RandomUnit() - 0.3f;
        m_vCrashRates = OrvexVector3f(x, y, z);
    }
    else if (m_pPlane->IsGroundCrashed())
    {
        const float x = 0.6f * RandomUnit() - 0.3f;
        // The pitch is between -0.5 and -0.3, always to the same side, unlike the other two rates.
        const float y = -(0.2f * RandomUnit() + 0.3f);
        const float z = 0.6f * RandomUnit() - 0.3f;
        m_vCrashRates = OrvexVector3f(x, y, z);
    }
    else
        m_vCrashRates = m_pPlane->GetAngularVelocity();
    m_vCrashRates.w = 1.0f;
    m_fImpactSpeed = m_vVelocity.Length();
    m_vReportedRates = m_vCrashRates;
    m_fElapsed = 0.0f;
}

// h runs from 0 to 1 over DURATION and shapes both the slide and the sink. The clock advances at
// the end, so the first step sees time 0.
float CCrashingPlaneControl::SetPosition(float fDeltaTime)
{
    const float h = m_fElapsed / DURATION;
    const bool bRunning = m_fElapsed < DURATION;
    float fSpeed = 0.01f;
    if (m_pPlane->IsBrokenUp())
    {
        if (m_fElapsed > DURATION)
            m_pPlane->SetPlaneState(EPS_CRASHED);
        // The slide fades as the sink grows: after 1 s both factors are 0.25, a quarter of the
        // velocity and 0.25 units/s downwards.
        const float a = bRunning ? (h - 1.0f) * (h - 1.0f) : 0.0f;
        const float b = bRunning ? h * h : 0.0f;
        OrvexVector3f M = m_vVelocity * a + OrvexVector3f(0.0f, 0.0f, -b);
        M.w = 0.0f;
        // The probe lies 10 above the next position, so a height under 8 means the plane would be
        // more than 2 below the terrain. The move is then not made.
        const OrvexVector3f vProbe = m_pPlane->GetGlobalPosition() + M * fDeltaTime + OrvexVector3f(0.0f, 0.0f, 10.0f);
        float fHeight = 0.0f;
        if (!m_pPlane->GetTerrainHeightAt(vProbe, fHeight) || fHeight < 8.0f)
            m_pPlane->SetPlaneState(EPS_CRASHED);
        else
            m_pPlane->IncPosition(M * fDeltaTime);
        fSpeed = m_fImpactSpeed * a;
    }
    else if (m_pPlane->IsGroundCrashed())
    {
        if (m_fElapsed > DURATION)
            m_pPlane->SetPlaneState(EPS_CRASHED);
        // Slide and settling overlap: after 1 s both factors are 0.75.
        const float a = bRunning ? 1.0f - h * h : 0.0f;
        const float b = bRunning ? 1.0f - (h - 1.0f) * (h - 1.0f) : 0.0f;
        const OrvexVector3f vProbe =
            m_pPlane->GetGlobalPosition() + m_pPlane->GetGlobalDirection() * 2.0f + OrvexVector3f(0.0f, 0.0f, 5.0f);
        // Without terrain under the probe the plane is not pulled.
        float g = 5.0f;
        if (!m_pPlane->GetTerrainHeightAt(vProbe, g))
            g = 5.0f - m_fSettlingHeight;
        // g is 5 when the point 2 units ahead of the plane lies on the terrain. With g 6 and b
        // 0.75 the plane sinks at 0.75 units/s, with g 4 it rises as fast. The pull shrinks with
        // the gap, and the vertical part of m_vVelocity is not used.
        OrvexVector3f vMove(m_vVelocity.x * a, m_vVelocity.y * a, -(m_fSettlingHeight + g - 5.0f) * b);
        vMove.w = 0.0f;
        m_pPlane->IncPosition(vMove * fDeltaTime);
        fSpeed = m_fImpactSpeed * a;
    }
    else if (m_fElapsed > 0.0f)
        m_pPlane->SetPlaneState(EPS_CRASHED);
    m_fElapsed += fDeltaTime;
    return fSpeed;
}

// The rates wander by a random amount each step while f fades what is applied of them. After 1 s f
// is 0.75 for a broken-up plane and 0.25 for a ground crash. A plane with neither flag is not
// turned and reports its rates from activation.
const OrvexVector3f* CCrashingPlaneControl::SetOrientation(float fDeltaTime)
{
    const float h = m_fElapsed / DURATION;
    const bool bRunning = m_fElapsed < DURATION;
    float f = 0.0f;
    if (m_pPlane->IsBrokenUp())
    {
        f = bRunning ? 1.0f - h * h : 0.0f;
        m_vCrashRates.x += (4.0f * RandomUnit() - 2.0f) * fDeltaTime;
        m_vCrashRates.y += (4.0f * RandomUnit() - 2.0f) * fDeltaTime;
        m_vCrashRates.z += (4.0f * RandomUnit() - 2.0f) * fDeltaTime;
    }
    else if (m_pPlane->IsGroundCrashed())
    {
        f = bRunning ? (h - 1.0f) * (h - 1.0f) : 0.0f;
        // Yaw wanders by up to 20 per second and roll by up to 10, against 2 for the pitch, so a
        // ground crash mostly spins and rolls.
        m_vCrashRates.x += (40.0f * RandomUnit() - 20.0f) * fDeltaTime;
        m_vCrashRates.y += (4.0f * RandomUnit() - 2.0f) * fDeltaTime;
        m_vCrashRates.z += (20.0f * RandomUnit() - 10.0f) * fDeltaTime;
    }
    else
        return &m_vReportedRates;
    const OrvexVector3f vUp = m_pPlane->GetUpDirection();
    m_pPlane->Rotate(vUp, m_vCrashRates.x * f * fDeltaTime);
    const OrvexVector3f vLeft = m_pPlane->GetSideDirection();
    m_pPlane->Rotate(vLeft, m_vCrashRates.y * f * fDeltaTime);
    const OrvexVector3f vForward = m_pPlane->GetDirection();
    m_pPlane->Rotate(vForward, m_vCrashRates.z * f * fDeltaTime);
    // Reports the faded rates, the ones the plane was really turned by.
    m_vReportedRates = m_vCrashRates * f;
    m_vReportedRates.w = 1.0f;
    return &m_vReportedRates;
}
