/*
 * Flies evasive figures as small state machines. A figure's Start arms a flag and the phase
 * through Begin, and its SelectSteerAction then hands out one action at a time, storing the next
 * phase before it returns. Most steps wait for SELECT_FINISHED from the action before, while the
 * zigzag's legs run on the AI clock. GetState compares the phase with the figure's final phase, so
 * writing that value is what ends a figure. Actions taken from the action set are set up again
 * just before they are returned, while those holding a figure's own inputs belong to the order
 * itself.
 */
#include "Game/Controllers/AI/Orders_PP/EvasionManoeuvres.h"

#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
constexpr float EVASION_HALF_PI = 1.5707964f;
constexpr float EVASION_HOLD_TIME = 10.0f; // s
// Short enough for a keep-course step to run out almost at once; it serves as a filler action
// between phases and at the end of a figure.
constexpr float EVASION_BRIEF = 0.001f;    // s

// The AI rate of the record raised to the tilt's minimum with a report.
float EvasionRate(const CBasePlane& plane, float fRate, const char* szWhich)
{
    // A NaN rate also fails this comparison and is replaced, so the hold times never divide by
    // zero or by NaN. At the minimum of 0.05 a 60 degree roll is held for about 21 s.
    if (fRate >= CTiltOrder_AL::MIN_RATE)
        return fRate;
    ORVEX_REPORT_BAD_INPUT("CTiltOrder_AL", "GlobalData", "plane type %d: AI %s rate %g gives no tilt time; using %g",
                           static_cast<int>(plane.GetPlaneType()), szWhich, static_cast<double>(fRate),
                           static_cast<double>(CTiltOrder_AL::MIN_RATE));
    return CTiltOrder_AL::MIN_RATE;
}

// Drops the vertical part of the nose and rescales to length 1, so a nose of (0.6, 0, 0.8) gives
// (1, 0, 0). A plane pointing exactly up or down has no horizontal part and gets the world x axis
// instead of a division by zero.
OrvexVector3f EvasionHorizontalForward(const CBasePlane& plane)
{
    const OrvexVector3f f = plane.GetGlobalDirection();
    OrvexVector3f h(f.x, f.y, 0.0f);
    const float fLength = h.Length();
    return fLength > 0.0f ? h * (1.0f / fLength) : OrvexVector3f(1.0f, 0.0f, 0.0f);
}
} // namespace

// --- The stick actions ---------------------------------------------------------------------------

CSteerAction_RollAction_AL::CSteerAction_RollAction_AL(ICockpit* pCockpit) : CAction(pCockpit, "RollAction_AL") {}

void CSteerAction_RollAction_AL::Start(float fDuration, float fRoll)
{
    m_fDuration = fDuration;
    m_fRoll = fRoll;
    m_fElapsed = 0.0f;
}

// The time is added before the test, so a duration of 0 finishes on the first call without ever
// touching the stick.
int32_t CSteerAction_RollAction_AL::Execute(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    if (m_fElapsed >= m_fDuration)
        return RESULT_FINISHED;
    GetCockpit()->SetSteering(OrvexVector2f(m_fRoll, 0.0f), 0.0f);
    return RESULT_RUNNING;
}

CSteerAction_SetSteerPos_AL::CSteerAction_SetSteerPos_AL(ICockpit* pCockpit) : CAction(pCockpit, "SetSteerPos_AL") {}

void CSteerAction_SetSteerPos_AL::Start(float fDuration, float fRoll, float fPitch, float fRudder, float fUnused)
{
    m_fDuration = fDuration;
    m_fRoll = fRoll;
    m_fPitch = fPitch;
    m_fRudder = fRudder;
    m_fUnused = fUnused;
    m_fElapsed = 0.0f;
}

// Works like the roll action: the call that reaches the duration writes nothing, so whatever
// action follows takes over from the last inputs set here.
int32_t CSteerAction_SetSteerPos_AL::Execute(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    if (m_fElapsed >= m_fDuration)
        return RESULT_FINISHED;
    GetCockpit()->SetSteering(OrvexVector2f(m_fRoll, m_fPitch), m_fRudder);
    return RESULT_RUNNING;
}

// --- The shared frame ----------------------------------------------------------------------------

CEvasionManoeuvre_AL::CEvasionManoeuvre_AL(ICockpit* pCockpit, CActionSet* pActionSet, float fThreshold,
                                           int32_t iFinalPhase)
    : CBaseOrder(pCockpit, pActionSet), m_iFinalPhase(iFinalPhase),
      m_spDirection(std::make_unique<CSteerAction_SetDirection_AL>(pCockpit, false, false, false, false, fThreshold))
{
}

CEvasionManoeuvre_AL::~CEvasionManoeuvre_AL() = default;

// Each figure's Start must call this before the first selection. Phase -1 differs from both final
// phases in use, 10 and 20, so an order object that has finished reports running again when it is
// restarted.
void CEvasionManoeuvre_AL::Begin()
{
    m_bStart = true;
    m_bThrottleRestart = true;
    m_iPhase = PHASE_STARTED;
}

CAction* CEvasionManoeuvre_AL::SelectButtonAction(int32_t /*iLastResult*/)
{
    return ReleaseGuns(*m_pActionSet);
}

// Keeps the running throttle action until it finishes. The restart flag forces a fresh one on the
// first selection after Begin, when the action still stored may belong to an earlier run.
CAction* CEvasionManoeuvre_AL::SelectThrottleAction(int32_t iLastResult)
{
    if (iLastResult != SELECT_FINISHED && !m_bThrottleRestart)
        return m_pThrottleAction;
    m_bThrottleRestart = false;
    return StartThrottle();
}

CAction* CEvasionManoeuvre_AL::StartThrottle()
{
    m_pActionSet->KeepSpeed().Start(EVASION_HOLD_TIME);
    return &m_pActionSet->KeepSpeed();
}

// Uses the order's own direction action, whose target is a direction of length 1, unlike the set's
// Direction action, which ClimbAway gives a point in the world.
CAction* CEvasionManoeuvre_AL::LevelOut()
{
    const OrvexVector3f h = EvasionHorizontalForward(*m_pPlane);
    m_spDirection->SetTarget(h.x, h.y, h.z, 1.0f, true);
    return m_spDirection.get();
}

CAction* CEvasionManoeuvre_AL::KeepCourse(float fSeconds)
{
    m_pActionSet->KeepDirection().Start(fSeconds);
    return &m_pActionSet->KeepDirection();
}

CAction* CEvasionManoeuvre_AL::ClimbAway()
{
    const OrvexVector3f p = m_pPlane->GetGlobalPosition();
    m_pActionSet->Direction().SetTarget(p.x, p.y, p.z + 1000.0f, 1.0f, false);
    return &m_pActionSet->Direction();
}

// --- Barrel roll ---------------------------------------------------------------------------------

CBarrelRoll_AL::CBarrelRoll_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CEvasionManoeuvre_AL(pCockpit, pActionSet, 0.05f, PHASE_OVER),
      m_spRoll(std::make_unique<CSteerAction_RollAction_AL>(pCockpit))
{
}

CBarrelRoll_AL::~CBarrelRoll_AL() = default;

bool CBarrelRoll_AL::Start(float fRoll)
{
    Begin();
    m_fRoll = fRoll;
    ++CAIMovementOrderCounter::Get().m_iBarrelRolls;
    return true;
}

CAction* CBarrelRoll_AL::SelectSteerAction(int32_t iLastResult)
{
    // Tested on every selection, ahead of the start flag and the phases. A low plane therefore
    // climbs first with the start still pending, and a roll that sinks too low is replaced by the
    // climb.
    if (GetHeightAboveGroundValue(m_pPlane->GetGlobalPosition()) < MIN_HEIGHT)
        return ClimbAway();
    if (m_bStart)
    {
        m_bStart = false;
        m_iPhase = 0;
        // Both branches leave phase 0, so the roll follows as soon as the chosen action finishes:
        // after levelling out if something is ahead, otherwise after a thousandth of a second.
        if (GetObstacleProximity(*m_pCockpit, OBSTACLE_TIME, OBSTACLE_DROP) > 0.0f)
            return LevelOut();
        return KeepCourse(EVASION_BRIEF);
    }
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    if (m_iPhase == 0)
    {
        m_spRoll->Start(ROLL_TIME, m_fRoll);
        m_iPhase = 1;
        return m_spRoll.get();
    }
    if (m_iPhase == 1)
    {
        // Phase 10 is the final phase here, so GetState reports finished from this moment; the
        // brief keep-course action merely gives the caller something valid to run.
        m_iPhase = PHASE_OVER;
        return KeepCourse(EVASION_BRIEF);
    }
    return m_pSteerAction;
}

// --- Tilt ----------------------------------------------------------------------------------------

CTiltOrder_AL::CTiltOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CEvasionManoeuvre_AL(pCockpit, pActionSet, 0.05f, PHASE_OVER),
      m_spHold(std::make_unique<CSteerAction_SetSteerPos_AL>(pCockpit))
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data or a record for the plane type the fallback rates apply. Pitch is read
    // from y and roll from z, giving holds of about 0.26 s and 0.35 s with the fallback values of
    // 1 and 3.
    const SBasePlaneConfig* pConfig =
        pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_pPlane->GetPlaneType()) : nullptr;
    const OrvexVector3f vRates = pConfig ? pConfig->m_AngularVelocity.m_vRates : OrvexVector3f(0.7f, 1.0f, 3.0f);
    m_fPitchRate = EvasionRate(*m_pPlane, vRates.y, "pitch");
    m_fRollRate = EvasionRate(*m_pPlane, vRates.z, "roll");
}

CTiltOrder_AL::~CTiltOrder_AL() = default;

// Time is angle over rate: 60 degrees is 1.047 rad, so a roll rate of 3 rad/s gives 0.35 s. The
// result assumes that full stick produces the type's AI rate.
float CTiltOrder_AL::GetRollHoldTime() const { return (ORVEX_TWO_PI_SIX_FIGURES / 6.0f) / m_fRollRate; }

float CTiltOrder_AL::GetPitchHoldTime() const { return (ORVEX_TWO_PI_SIX_FIGURES / 24.0f) / m_fPitchRate; }

bool CTiltOrder_AL::Start(bool bSide)
{
    Begin();
    m_bSide = bSide;
    ++CAIMovementOrderCounter::Get().m_iTilts;
    return true;
}

CAction* CTiltOrder_AL::SelectSteerAction(int32_t iLastResult)
{
    const float fSide = m_bSide ? 1.0f : -1.0f;
    if (m_bStart)
    {
        m_bStart = false;
        m_iPhase = 0;
        // The height is tested just once, before the figure begins. Too low a plane does not climb
        // as in the barrel roll; the tilt is given up and reports finished at once.
        if (GetHeightAboveGroundValue(m_pPlane->GetGlobalPosition()) < MIN_HEIGHT)
        {
            m_iPhase = PHASE_OVER;
            return KeepCourse(EVASION_BRIEF);
        }
        return LevelOut();
    }
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    // Each case runs when the action started by the previous one has finished, and sets the phase
    // first so that it runs once. Phases 1 and 2 both hold full roll to the chosen side, together
    // about 120 degrees, while the pitch input goes from -0.2 to a full -1.
    switch (m_iPhase)
    {
    case 0:
        m_iPhase = 1;
        m_pActionSet->SetRotation().SetAngle(EVASION_HALF_PI);
        return &m_pActionSet->SetRotation();
    case 1:
        m_iPhase = 2;
        m_spHold->Start(GetRollHoldTime(), fSide, -0.2f, 0.0f, 0.0f);
        return m_spHold.get();
    case 2:
        m_iPhase = 3;
        m_spHold->Start(GetRollHoldTime(), fSide, -1.0f, 0.0f, 0.0f);
        return m_spHold.get();
    case 3:
        m_iPhase = 4;
        m_pActionSet->SetRotation().SetAngle(-EVASION_HALF_PI);
        // A 72nd of a full turn is 5 degrees, the deviation from the wanted angle that this step
        // accepts.
        m_pActionSet->SetRotation().SetAngleTolerance(ORVEX_TWO_PI_SIX_FIGURES / 72.0f);
        return &m_pActionSet->SetRotation();
    case 4:
        m_iPhase = 5;
        m_spHold->Start(GetPitchHoldTime(), 0.0f, -1.0f, 0.0f, 0.0f);
        return m_spHold.get();
    case 5:
        m_iPhase = 6;
        return LevelOut();
    case 6:
        m_iPhase = PHASE_OVER;
        return KeepCourse(EVASION_BRIEF);
    default:
        return m_pSteerAction;
    }
}

// --- Zigzag --------------------------------------------------------------------------------------

CZigzagOrder_AL::CZigzagOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CEvasionManoeuvre_AL(pCockpit, pActionSet, 0.2f, 20), m_fMaxSpeed(GetOrderPlaneRecord(*m_pPlane).m_fMaxSpeed)
{
}

bool CZigzagOrder_AL::Start(float /*fUnused*/)
{
    Begin();
    ++CAIMovementOrderCounter::Get().m_iZigzags;
    return true;
}

// Replaces the base's speed hold. SelectThrottleAction calls it on the first selection and again
// whenever the throttle action finishes, so maximum speed is asked for throughout the figure.
CAction* CZigzagOrder_AL::StartThrottle()
{
    m_pActionSet->ReachSpeed().SetSpeed(m_fMaxSpeed);
    return &m_pActionSet->ReachSpeed();
}

// Starts the next leg and stamps its time. The phase is raised first and its parity picks the
// side: 3 gives -1, 4 gives +1, 5 gives -1. Phase 5 becomes 9 at once, so its target lasts just
// until the next selection turns the plane back to the course.
CAction* CZigzagOrder_AL::Switch()
{
    m_dLastSwitch = CAIClock::GetSeconds();
    ++m_iPhase;
    const float s = (m_iPhase % 2 != 0) ? -1.0f : 1.0f;
    const OrvexVector3f p = m_pPlane->GetGlobalPosition();
    // Equal distances along the course and to the side make the 45 degrees. Each leg is aimed from
    // the present position but at the starting height, so height lost in one leg is regained in
    // the next. With course (1, 0, 0) and side (0, -1, 0), phase 3 aims 1000 ahead and 1000
    // towards positive y.
    const OrvexVector3f t = OrvexVector3f(p.x, p.y, m_vStart.z) + m_vCourse * LEG_DISTANCE + m_vSide * (LEG_DISTANCE * s);
    m_pActionSet->Direction().SetTarget(t.x, t.y, t.z, 1.0f, true);
    if (m_iPhase == 5)
        m_iPhase = 9;
    return &m_pActionSet->Direction();
}

CAction* CZigzagOrder_AL::SelectSteerAction(int32_t iLastResult)
{
    if (m_bStart)
    {
        m_bStart = false;
        m_iPhase = 2;
        return LevelOut();
    }
    if (m_iPhase == 2 && iLastResult == SELECT_FINISHED)
    {
        // The frame is taken once levelling has finished and then stays fixed, so the legs lie
        // around one course however the nose swings in between.
        m_vCourse = EvasionHorizontalForward(*m_pPlane);
        m_vSide = m_vCourse.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
        const float fLength = m_vSide.Length();
        if (fLength > 0.0f)
            m_vSide = m_vSide * (1.0f / fLength);
        m_vStart = m_pPlane->GetGlobalPosition();
        return Switch();
    }
    if (m_iPhase == 3 || m_iPhase == 4)
    {
        // The legs end by time, whatever the action reports, since their targets are 1000 away on
        // both axes and need not be reached. A switch comes at the first selection more than 2.5 s
        // after the last one.
        if (CAIClock::GetSeconds() - m_dLastSwitch > LEG_TIME)
            return Switch();
        return m_pSteerAction;
    }
    if (m_iPhase == 9)
    {
        // Phase 10 does not end this figure, because its constructor passes 20 as the final phase.
        // Unlike the later steps, this one does not wait for the running action to finish.
        m_iPhase = 10;
        m_spDirection->SetTarget(m_vCourse.x, m_vCourse.y, m_vCourse.z, 1.0f, true);
        return m_spDirection.get();
    }
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    switch (m_iPhase)
    {
    case 10:
        m_iPhase = 11;
        m_pActionSet->SetRotation().SetAngle(EVASION_HALF_PI);
        return &m_pActionSet->SetRotation();
    case 11:
        m_iPhase = 12;
        return KeepCourse(0.1f);
    case 12:
        // Reaching 20 makes GetState report finished; the keep-course action from the previous
        // step stays in place.
        m_iPhase = 20;
        return m_pSteerAction;
    default:
        return m_pSteerAction;
    }
}

// --- Vertical zigzag -----------------------------------------------------------------------------

CVerticalZigzagOrder_AL::CVerticalZigzagOrder_AL(ICockpit* pCockpit, CActionSet* pActionSet)
    : CEvasionManoeuvre_AL(pCockpit, pActionSet, 0.05f, PHASE_OVER),
      m_spLeg(std::make_unique<CSteerAction_SetDirection_AL>(pCockpit, true, false, false, false, 0.05f))
{
}

CVerticalZigzagOrder_AL::~CVerticalZigzagOrder_AL() = default;

bool CVerticalZigzagOrder_AL::Start(float fAmplitude)
{
    Begin();
    m_fAmplitude = fAmplitude;
    ++CAIMovementOrderCounter::Get().m_iZigzags;
    return true;
}

CAction* CVerticalZigzagOrder_AL::SelectSteerAction(int32_t iLastResult)
{
    // Measured on each selection, and below the minimum the climb takes precedence over every
    // phase, including the pending start.
    const float fHeight = GetHeightAboveGroundValue(m_pPlane->GetGlobalPosition());
    if (fHeight < MIN_HEIGHT)
        return ClimbAway();
    if (m_bStart)
    {
        m_bStart = false;
        m_iPhase = 0;
        return LevelOut();
    }
    if (iLastResult != SELECT_FINISHED)
        return m_pSteerAction;
    if (m_iPhase == 0)
    {
        m_iPhase = 1;
        m_pActionSet->SetRotation().SetAngle(EVASION_HALF_PI);
        return &m_pActionSet->SetRotation();
    }
    if (m_iPhase >= 1 && m_iPhase <= 4)
    {
        // Only the first leg stores the attitude. All four legs turn from this same forward vector
        // about this same axis, so their angles do not add up from leg to leg.
        if (m_iPhase == 1)
        {
            const SPlaneAttitude own = GetAttitude(*m_pPlane);
            m_vForward = own.m_vForward;
            m_vLateral = own.m_vLateral;
        }
        // Odd phases take the negative angle and even ones the positive: an amplitude of 30 gives
        // -30, 30, -30 and 30 degrees over phases 1 to 4.
        float a = (m_iPhase % 2 != 0) ? -m_fAmplitude : m_fAmplitude;
        if (a < 0.0f && m_iPhase == 1 && fHeight < DIVE_HEIGHT)
            a = m_fAmplitude;
        ++m_iPhase;
        // The amplitude is in degrees and the rotation in radians, so 30 becomes about 0.524. The
        // result is rescaled to length 1 because the leg action is given a direction.
        OrvexVector3f d = RotateVectorAroundAxis(m_vForward, m_vLateral, a * ORVEX_TWO_PI_SIX_FIGURES / 360.0f);
        const float fLength = d.Length();
        if (fLength > 0.0f)
            d = d * (1.0f / fLength);
        m_spLeg->SetTarget(d.x, d.y, d.z, 1.0f, true);
        return m_spLeg.get();
    }
    if (m_iPhase == 5)
    {
        m_iPhase = PHASE_OVER;
        return KeepCourse(EVASION_BRIEF);
    }
    return m_pSteerAction;
}
