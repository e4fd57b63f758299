/*
 * Chooses the action that each control channel runs while a loop figure, an evade or a fly-back is
 * flown. Start only sets state; the Select methods then act on it, using the last result, the
 * plane's attitude and, for the evade and the fly-back, nearby obstacles. The loop figures share
 * one state machine driven by a table of transitions, while the evade and the fly-back work out
 * their targets from the plane's present position. A Select method that returns the stored steer
 * or throttle action makes no new choice.
 */
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"

#include "Game/Controllers/AI/AIPlaneControllerTurnBack.h"
#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Platform/Win32/Rand.h"

#include <cmath>

namespace
{
constexpr float AEROBATIC_HALF_PI = 1.5707964f;
constexpr float AEROBATIC_HOLD_TIME = 10.0f; // s
} // namespace

// --- Loops -------------------------------------------------------------------------------------

CLoopOrder_AL::CLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet, const SFigure& figure)
    : CBaseOrder(pCockpit, pActionSet), m_Figure(figure),
      m_spFigure(std::make_unique<CSteerAction_SetDirection_AL>(pCockpit, true, false, false, true, 0.05f))
{
    const SOrderPlaneRecord record = GetOrderPlaneRecord(*m_pPlane);
    m_fMidSpeed = (record.m_fMinSpeed + record.m_fMaxSpeed) * 0.5f;
    m_fLoopRate = record.m_fPitchRate; // above 0: the record's check at load
    // Speed over pitch rate is the radius of the loop, so a figure that first goes down needs
    // twice that below it. At a mid speed of 100 and a rate of 0.5 the diameter is 400, and a
    // margin of 80 makes the minimum 480.
    m_fMinimumHeight = figure.m_fHeightMargin + (figure.m_bAddLoopDiameter ? 2.0f * m_fMidSpeed / m_fLoopRate : 0.0f);
}

CLoopOrder_AL::~CLoopOrder_AL() = default;

// Picks no action itself: the two flags make the next steer and throttle selections begin afresh
// whatever their last result was. Setting the phase also takes a finished order out of PHASE_OVER,
// so GetState reports running again at once.
bool CLoopOrder_AL::Start()
{
    m_bStart = true;
    m_bThrottleRestart = true;
    m_iPhase = PHASE_STARTED;
    ++CAIOrderCounter::Get().m_iLoops;
    return true;
}

CAction* CLoopOrder_AL::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

CAction* CLoopOrder_AL::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult != SELECT_FINISHED && !m_bThrottleRestart)
        return m_pThrottleAction;
    m_bThrottleRestart = false;
    m_pActionSet->KeepSpeed().Start(AEROBATIC_HOLD_TIME);
    return &m_pActionSet->KeepSpeed();
}

CAction* CLoopOrder_AL::ApplyStep(const STransition& step)
{
    // Each quarter's point lies off where the plane is as the quarter begins, along the nose it
    // had when the climb began.
    const OrvexVector3f X = m_pPlane->GetGlobalPosition();
    const OrvexVector3f& F = m_vForward;
    // A distance for the four point steps, seconds for the course hold, and unused by the roll.
    const float d = step.m_fAmount;
    OrvexVector3f p;
    switch (step.m_eStep)
    {
    case STEP_UP: p = X + OrvexVector3f(0.0f, 0.0f, d); break;
    case STEP_DOWN: p = X - OrvexVector3f(0.0f, 0.0f, d); break;
    case STEP_BACK: p = X - F * d; break;
    case STEP_FORWARD: p = X + F * d; break;
    case STEP_ROLL_UPRIGHT:
        m_pActionSet->SetRotation().SetAngle(AEROBATIC_HALF_PI);
        return &m_pActionSet->SetRotation();
    case STEP_KEEP_COURSE:
        m_pActionSet->KeepDirection().Start(d);
        return &m_pActionSet->KeepDirection();
    }
    m_spFigure->SetTarget(p.x, p.y, p.z, 1.0f, true);
    return m_spFigure.get();
}

// After Start the plane holds its height, then rolls, then flies the table, moving on one stage
// for each SELECT_FINISHED. The Immelmann goes through phase 0 (levelling and roll), 1 (up), 2
// (back), 4 (roll), 5 (course hold) and then 10, which is over.
CAction* CLoopOrder_AL::SelectSteerAction(int32_t iLastResult)
{
    const float z = m_pPlane->GetGlobalPosition().z;
    // SELECT_AGAIN during the levelling takes the height the plane has now, so the target follows
    // any drift instead of pulling back to the first height.
    if (m_bStart || (m_bLevelling && iLastResult == SELECT_AGAIN))
    {
        if (m_bStart)
        {
            // Clearing the climb flag sends a restarted figure through the branch below again,
            // where the nose and the height are read anew.
            m_bClimb = m_bStart = false;
            m_bLevelling = true;
            m_iPhase = 0;
        }
        m_pActionSet->SetAltitude().SetAltitude(z);
        return &m_pActionSet->SetAltitude();
    }
    // Within a quarter the target stays where it was placed; only a finished action moves the
    // figure on.
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    if (m_bLevelling)
    {
        m_bLevelling = false;
        m_pActionSet->SetRotation().SetAngle(AEROBATIC_HALF_PI);
        return &m_pActionSet->SetRotation();
    }
    if (!m_bClimb)
    {
        m_bClimb = true;
        m_iPhase = 1;
        const SPlaneAttitude own = GetAttitude(*m_pPlane);
        m_vForward = own.m_vForward;
        // The check comes after the levelling and the roll, at the height the plane has by then.
        // Phase 10 matches no transition, so an abandoned figure gets no further steps, though the
        // caller still receives the first step's action.
        if (GetHeightAboveGroundValue(own.m_vPosition) < m_fMinimumHeight)
        {
            m_iPhase = PHASE_OVER;
            ++CAIOrderCounter::Get().m_iLoopsAbandoned;
        }
        return ApplyStep(m_Figure.m_First);
    }
    // Unused entries lead to phase 0 and are skipped. Returning on the first match keeps one call
    // from running through several phases.
    for (const STransition& step : m_Figure.m_aSteps)
        if (step.m_iTo != 0 && step.m_iFrom == m_iPhase)
        {
            m_iPhase = step.m_iTo;
            return ApplyStep(step);
        }
    // Each of the four tables ends in phase 5, whether that is a roll or a course hold. A new
    // figure must end there too, or it never reports finished.
    if (m_iPhase == 5)
        m_iPhase = PHASE_OVER;
    return m_pSteerAction;
}

namespace
{
// Immelmann: straight up, over the top back the way it came, roll upright, hold the course 1 s.
const CLoopOrder_AL::SFigure IMMELMANN_FIGURE = {
    50.0f, false, {-1, 1, CLoopOrder_AL::STEP_UP, 10000.0f},
    {{1, 2, CLoopOrder_AL::STEP_BACK, 10000.0f}, {2, 4, CLoopOrder_AL::STEP_ROLL_UPRIGHT, 0.0f},
     {4, 5, CLoopOrder_AL::STEP_KEEP_COURSE, 1.0f}, {0, 0, CLoopOrder_AL::STEP_UP, 0.0f}}};
// Reverse Immelmann: straight down, back the way it came, roll upright, hold the course 1 s.
const CLoopOrder_AL::SFigure REVERSE_IMMELMANN_FIGURE = {
    80.0f, true, {-1, 1, CLoopOrder_AL::STEP_DOWN, 1000.0f},
    {{1, 2, CLoopOrder_AL::STEP_BACK, 1000.0f}, {2, 4, CLoopOrder_AL::STEP_ROLL_UPRIGHT, 0.0f},
     {4, 5, CLoopOrder_AL::STEP_KEEP_COURSE, 1.0f}, {0, 0, CLoopOrder_AL::STEP_UP, 0.0f}}};
// Inner loop: up, back, down, forward again, roll upright.
const CLoopOrder_AL::SFigure INNER_LOOP_FIGURE = {
    50.0f, false, {-1, 1, CLoopOrder_AL::STEP_UP, 1000.0f},
    {{1, 2, CLoopOrder_AL::STEP_BACK, 1000.0f}, {2, 3, CLoopOrder_AL::STEP_DOWN, 1000.0f},
     {3, 4, CLoopOrder_AL::STEP_FORWARD, 1000.0f}, {4, 5, CLoopOrder_AL::STEP_ROLL_UPRIGHT, 0.0f}}};
// Outer loop: down, back, up, forward again, roll upright.
const CLoopOrder_AL::SFigure OUTER_LOOP_FIGURE = {
    50.0f, true, {-1, 1, CLoopOrder_AL::STEP_DOWN, 1000.0f},
    {{1, 2, CLoopOrder_AL::STEP_BACK, 1000.0f}, {2, 3, CLoopOrder_AL::STEP_UP, 1000.0f},
     {3, 4, CLoopOrder_AL::STEP_FORWARD, 1000.0f}, {4, 5, CLoopOrder_AL::STEP_ROLL_UPRIGHT, 0.0f}}};
} // namespace

// The base keeps a reference to the figure, not a copy, so the figure must outlive the order, as
// these namespace constants do.
CImmelmannOrder_AL::CImmelmannOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLoopOrder_AL(pCockpit, pActionSet, IMMELMANN_FIGURE)
{
}

CReverseImmelmannOrder_AL::CReverseImmelmannOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLoopOrder_AL(pCockpit, pActionSet, REVERSE_IMMELMANN_FIGURE)
{
}

CInnerLoopOrder_AL::CInnerLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLoopOrder_AL(pCockpit, pActionSet, INNER_LOOP_FIGURE)
{
}

COuterLoopOrder_AL::COuterLoopOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLoopOrder_AL(pCockpit, pActionSet, OUTER_LOOP_FIGURE)
{
}

// --- Simple evade ------------------------------------------------------------------------------

CSimplEvade_AL::CSimplEvade_AL(ICockpit* pCockpit, CActionSet* pActionSet) : CBaseOrder(pCockpit, pActionSet) {}

void CSimplEvade_AL::Start(float a)
{
    m_dStartTime = CAIClock::GetSeconds();
    // Set so that the first SELECT_FINISHED places a jink target, even if no climb was needed.
    m_bClimb = true;
    m_fAltitude = m_pPlane->GetGlobalPosition().z;
    m_bSide = (MsvcRand() & 1) != 0;
    m_fOffset = 100.0f * a;
    ++CAIOrderCounter::Get().m_iBasicEvades;
}

int32_t CSimplEvade_AL::GetState()
{
    return CAIClock::GetSeconds() - m_dStartTime > DURATION ? STATE_FINISHED : STATE_RUNNING;
}

CAction* CSimplEvade_AL::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

CAction* CSimplEvade_AL::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult != SELECT_FINISHED)
        return m_pThrottleAction;
    m_pActionSet->KeepSpeed().Start(AEROBATIC_HOLD_TIME);
    return &m_pActionSet->KeepSpeed();
}

CAction* CSimplEvade_AL::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    m_fAltitude = own.m_vPosition.z;
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    // Ground and obstacles are checked on each call before the last result is looked at, so a
    // climb can interrupt a jink at any time.
    const float fProximity = GetObstacleProximity(*m_pCockpit, 5.0f, OBSTACLE_DROP);
    if (GetHeightAboveGroundValue(own.m_vPosition) < CLIMB_HEIGHT || fProximity > 0.0f)
    {
        m_bClimb = true;
        direction.SetTarget(own.m_vPosition.x, own.m_vPosition.y, own.m_vPosition.z + 1000.0f, 1.0f, false);
        return &direction;
    }
    // A finished climb leads straight into a jink. A finished jink leaves its action in place
    // until SELECT_AGAIN asks for a new target.
    if (iLastResult == SELECT_AGAIN || (iLastResult == SELECT_FINISHED && m_bClimb))
    {
        m_bClimb = false;
        OrvexVector3f F(own.m_vForward.x, own.m_vForward.y, 0.0f);
        // A nose straight up or down has no horizontal heading: the belly's (or back's) serves.
        if (F.Length() <= 0.0f)
            F = OrvexVector3f(-own.m_vUp.x, -own.m_vUp.y, 0.0f);
        // Keeps the division below from meeting a zero length.
        if (F.Length() <= 0.0f)
            F = OrvexVector3f(1.0f, 0.0f, 0.0f);
        // Scaled to length 1 so that the target lies 100 ahead whatever the pitch; a nose 60
        // degrees up has a horizontal part of only 0.5.
        F = F * (1.0f / F.Length());
        const OrvexVector3f S = F.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
        // The offset sets how sharp the jink is: with a = 1 the point is 100 ahead and 100 to the
        // side, 45 degrees off the heading.
        OrvexVector3f p = own.m_vPosition + F * 100.0f + S * ((m_bSide ? 1.0f : -1.0f) * m_fOffset);
        p.z = m_fAltitude;
        direction.SetTarget(p.x, p.y, p.z, 1.0f, true);
        return &direction;
    }
    return m_pSteerAction;
}

// --- Fly-back ----------------------------------------------------------------------------------

CFlyBackOrder_AL::CFlyBackOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet, const CAIPlaneControllerTurnBack* pLayer)
    : CBaseOrder(pCockpit, pActionSet), m_pDirection(&pActionSet->Direction()),
      m_spAceAim(std::make_unique<CSteerAction_AceAim_PP>(pCockpit)), m_pLayer(pLayer)
{
    const SOrderPlaneRecord record = GetOrderPlaneRecord(*m_pPlane);
    m_fMidSpeed = (record.m_fMinSpeed + record.m_fMaxSpeed) * 0.5f;
    m_fMinSpeed = record.m_fMinSpeed;
    pActionSet->Button().Set(0, 0);
}

CFlyBackOrder_AL::~CFlyBackOrder_AL() = default;

// In the point mode x, y and z are a position; in the others they are a direction, cut down to its
// horizontal part and scaled to length 1, so (3, 4, 9) is stored as (0.6, 0.8, 0).
void CFlyBackOrder_AL::Start(float x, float y, float z, float w, int32_t iMode, float fAltitudeLimit)
{
    m_iMode = iMode;
    if (iMode == MODE_POINT)
        m_vTarget = OrvexVector3f(x, y, z);
    else
    {
        const float fLength = std::sqrt(x * x + y * y);
        // A vertical direction has no horizontal part to turn onto: any heading serves.
        m_vTarget = fLength > 0.0f ? OrvexVector3f(x / fLength, y / fLength, 0.0f) : OrvexVector3f(1.0f, 0.0f, 0.0f);
        m_fAltitudeLimit = fAltitudeLimit;
    }
    m_vTarget.w = w;
    m_iState = 0;
    ++CAIOrderCounter::Get().m_iFlyBacks;
}

bool CFlyBackOrder_AL::UpdateActionsInArea(float fDeltaTime, int32_t iChannelMask)
{
    // Runs before the time is updated, so a steer choice made in this step sees the time inside as
    // of the step before.
    UpdateActions(fDeltaTime, iChannelMask);
    const CVNAABox* pBox = m_pLayer ? m_pLayer->GetMissionArea() : nullptr;
    const bool bInside = pBox && pBox->IsPointInside(m_pPlane->GetGlobalPosition());
    // One step outside, or without a box, starts the count again: only an unbroken stay adds up.
    m_fTimeInside = bInside ? m_fTimeInside + fDeltaTime : 0.0f;
    return bInside;
}

CAction* CFlyBackOrder_AL::SelectButtonAction(int32_t /*iLastResult*/) { return ReleaseGuns(*m_pActionSet); }

CAction* CFlyBackOrder_AL::SelectSteerAction(int32_t /*iLastResult*/)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    const OrvexVector3f& P = own.m_vPosition;
    // An obstacle comes before every mode: the plane aims just above itself and the state does not
    // advance in this call.
    if (GetObstacleProximity(*m_pCockpit, 4.0f, 0.0f) != 0.0f)
    {
        m_pDirection->SetTarget(P.x, P.y, P.z + 10.0f, 1.0f, false);
        return m_pDirection;
    }
    if (m_iMode == MODE_POINT && m_iState == 0)
    {
        // Taking the plane's own height leaves only the horizontal distance. A point 12 and 16
        // away on the two axes is at exactly 20 and does not yet count as reached.
        m_vTarget.z = P.z;
        if ((m_vTarget - P).Length() < POINT_REACHED || m_fTimeInside > INSIDE_TIME)
            m_iState = STATE_DONE;
        else
        {
            // Kept in a member because the action is handed its address, which a local would not
            // keep valid after the return.
            m_vAimPoint = m_vTarget;
            m_spAceAim->SetTarget(&m_vAimPoint, true);
            return m_spAceAim.get();
        }
    }
    if (m_iMode != MODE_POINT && m_iState == 0)
    {
        if ((m_iMode == MODE_DESCEND && P.z < m_fAltitudeLimit) || (m_iMode == MODE_CLIMB && P.z > m_fAltitudeLimit))
            m_iState = STATE_TURNING;
        else
        {
            const float dz = m_iMode == MODE_DESCEND ? -200.0f : 200.0f;
            // The point is 100 ahead and 200 below or above, a slope of about 63 degrees.
            const OrvexVector3f p = P + m_vTarget * 100.0f;
            m_pDirection->SetTarget(p.x, p.y, p.z + dz, 1.0f, true);
            return m_pDirection;
        }
    }
    if (m_iState == STATE_TURNING)
    {
        // Within about 26 degrees, pitch included: a nose still 30 degrees down has a cosine of at
        // most 0.87 and must level out further, even when its heading is right.
        if (DirectionCosine(own.m_vForward, m_vTarget) > 0.9f)
            m_iState = STATE_DONE;
        else
        {
            const OrvexVector3f p = P + m_vTarget * 1000.0f;
            m_pDirection->SetTarget(p.x, p.y, p.z, 1.0f, true);
            return m_pDirection;
        }
    }
    return m_pSteerAction;
}

CAction* CFlyBackOrder_AL::SelectThrottleAction(int32_t iLastResult)
{
    const float fSpeed = m_pPlane->GetPlaneSpeed();
    if (m_fSpeedFactor == 0.0f && fSpeed != 0.0f)
    {
        if (iLastResult != SELECT_FINISHED)
            return m_pThrottleAction;
        if (fSpeed == m_fMidSpeed)
        {
            m_pActionSet->KeepSpeed().Start(100.0f);
            return &m_pActionSet->KeepSpeed();
        }
        m_pActionSet->ReachSpeed().SetSpeed(m_fMidSpeed);
        return &m_pActionSet->ReachSpeed();
    }
    // Comes to the mid speed plus the factor times the minimum speed: with 100, 0.5 and 50 it is
    // 100 - 25 + 50 = 125. A plane at zero speed with factor 0 also gets here and is given the mid
    // speed, whatever the last result.
    m_pActionSet->ReachSpeed().SetSpeed(m_fMidSpeed - (1.0f - m_fSpeedFactor) * m_fMinSpeed + m_fMinSpeed);
    return &m_pActionSet->ReachSpeed();
}
