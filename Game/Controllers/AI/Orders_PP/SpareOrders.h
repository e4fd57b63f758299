// Spare plane orders: complete orders that nothing in the game gives a plane (the pilot flies its
// loops with the aerobatic orders and keeps alive with its patrol fly-to). They are ready for a
// pilot or a test that wants them.
//
// The loops: the Immelmann flies a fixed sequence of steps after levelling and rolling upright;
// the inner and outer loop and the reverse Immelmann roll, then steer round a circle of radius
// speed / pitch rate whose centre is captured when the loop begins, and abandon it at once when
// the loop would reach the ground or the obstacle probe sees something.
//
// Loop progress G: (1 - E) / 4 while the cosine E between the centre direction and the captured
// up vector falls (0 where the loop begins, 0.5 at its top). While E rises again over the top (the
// nose pointing below the plane the loop began in), G follows the nose back round to its heading at the start: 0.5 + (1 + c) / 3.94 with c
// the cosine between the nose and that heading, never below its previous value, 1 once the nose is
// within the cosine 0.97 of it, which ends the loop level even where the flown circle has drifted
// from the captured one (E above 0.825 after the vertical ends it too). While E rises elsewhere G
// stays. A value that would fall still ends the loop at 1. The reverse Immelmann's
// progress is 1 - E / 2 (0.5 at the start, rising through its dive); it reports finished once its
// final altitude hold has ended.
//
// The flight and attack orders: reach an altitude; race through a gate against other planes;
// keep alive wandering about a fixed box of the world; and a ground attack that climbs to a run-in
// height, jinks through one or two waypoints and runs its guns at the target, breaking away from
// obstacles. Every order copies the plane record's rates and speeds at construction through the
// safe record (degenerate values reported and made usable). Random draws are the game's 15-bit
// generator. Main thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <vector>

class CInteractiveObject;

// --- Loops -------------------------------------------------------------------------------------

class CImmelmannOrder_PP : public CBaseOrder
{
public:
    static constexpr int32_t PHASE_OVER = 10; // no step reaches it

    CImmelmannOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The manoeuvre begins again at the next steer selection.
    void Start() { m_bRestart = true; }
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    int32_t GetState() override { return m_iPhase == PHASE_OVER ? STATE_FINISHED : STATE_RUNNING; }

    int32_t GetPhase() const { return m_iPhase; }
    bool IsRollArmed() const { return m_bRollArmed; }
    float GetStartAltitude() const { return m_fStartAltitude; }
    float GetRadius() const { return m_fRadius; }

private:
    bool m_bRestart = false;
    bool m_bStarted = false;
    bool m_bRollArmed = false;
    int32_t m_iPhase = 0;
    float m_fStartAltitude = 0.0f;
    OrvexVector3f m_vForward;
    OrvexVector3f m_vPosition;
    float m_fRadius = 0.0f;
    SOrderPlaneRecord m_Record;
};

// The circle the inner and outer loop and the reverse Immelmann steer round.
class CCircleLoopOrder_PP : public CBaseOrder
{
public:
    static constexpr float END_COSINE = 0.825f;
    // The nose within this cosine of its heading at the start ends the loop's second half.
    static constexpr float END_NOSE_COSINE = 0.97f;
    static constexpr float HOLD_TIME = 10.0f; // s

    void Start() { m_bRestart = true; }
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    int32_t GetState() override { return m_bDone ? STATE_FINISHED : STATE_RUNNING; }

    float GetProgress() const { return m_fProgress; }
    float GetRadius() const { return m_fRadius; }
    const OrvexVector3f& GetCentre() const { return m_vCentre; }
    const OrvexVector3f& GetTargetPoint() const { return m_vTarget; }
    bool IsStarted() const { return m_bStarted; }
    bool HasPassedVertical() const { return m_bPassedVertical; }
    bool IsLevelling() const { return m_bLevelling; }
    // The height the loop needs for the plane's axes: (2 - |up z|) (1 - |forward z|) R for a loop
    // over the plane, (1 - |forward z|) (|up z| + 2) R for one under it.
    static float LoopHeight(bool bCentreBelow, float fForwardZ, float fUpZ, float fRadius);

protected:
    enum EKind : int32_t
    {
        KIND_INNER,
        KIND_OUTER,
        KIND_REVERSE_IMMELMANN
    };
    CCircleLoopOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet, EKind eKind);

private:
    // The roll (or the altitude hold that arms it) after a start; null when the roll is done.
    CAction* SelectOpening(int32_t iLastResult, bool& bHandled);
    void BeginCircle();
    CAction* FollowCircle(int32_t iLastResult);
    CAction* HoldCourse();

    EKind m_eKind;
    bool m_bRestart = false;
    bool m_bOpened = false; // started at least once
    bool m_bStarted = false;
    bool m_bPassedVertical = false;
    bool m_bDone = false;
    bool m_bLevelling = false;
    bool m_bRollArmed = false;
    float m_fRadius = 0.0f;
    OrvexVector3f m_vUp; // U: the captured up axis x R (x -R under the plane)
    OrvexVector3f m_vCentre;
    OrvexVector3f m_vStartForward;
    OrvexVector3f m_vTarget;
    float m_fProgress = 0.0f;
    float m_fPreviousProgress = -1.0f;
    float m_fPreviousCosine = 2.0f;
    float m_fStartAltitude = 0.0f;
    SOrderPlaneRecord m_Record;
};

class CInnerLoopOrder_PP : public CCircleLoopOrder_PP
{
public:
    CInnerLoopOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
        : CCircleLoopOrder_PP(pCockpit, pActionSet, KIND_INNER)
    {
    }
};

class COuterLoopOrder_PP : public CCircleLoopOrder_PP
{
public:
    COuterLoopOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
        : CCircleLoopOrder_PP(pCockpit, pActionSet, KIND_OUTER)
    {
    }
};

class CReverseImmelmannOrder_PP : public CCircleLoopOrder_PP
{
public:
    CReverseImmelmannOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
        : CCircleLoopOrder_PP(pCockpit, pActionSet, KIND_REVERSE_IMMELMANN)
    {
    }
};

// --- Reach altitude ----------------------------------------------------------------------------

class CReachAltitudeOrder_PP : public CBaseOrder
{
public:
    static constexpr float HOLD_TIME = 120.0f; // s
    // The altitude action asks for 0.1 of height; the flight model levels out and holds some
    // 10 to 30 units off it, where the action's pitch demand is too small to move the stick.
    // Level within this band the height counts as reached.
    static constexpr float HOLD_BAND = 30.0f;
    static constexpr float LEVEL_FORWARD_Z = 0.05f;

    CReachAltitudeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Start(float fAltitude);
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // Finished once done, or once the plane, out of danger and steered by the altitude action,
    // flies level within the hold band of the altitude.
    int32_t GetState() override;

    float GetAltitude() const { return m_fAltitude; }
    float GetDanger() const { return m_fDanger; }

private:
    float m_fAltitude = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    bool m_bDone = false;
    SOrderPlaneRecord m_Record;
};

// --- Race fly-to -------------------------------------------------------------------------------

class CRaceFlyToOrder_PP : public CFlyToOrder
{
public:
    // Another plane nearer than the gate by this much (squared) blocks the way.
    static constexpr float BLOCKER_MARGIN = 2500.0f;
    static constexpr float BLOCKER_COSINE = 0.99f;

    // Draws the gate radius: 25 x maximum speed^2 + a value in [-2500, 2500], squared units.
    CRaceFlyToOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The gate to race through and the planes raced against (not owned; null entries skipped).
    void Start(CInteractiveObject* pRacePoint, const std::vector<CInteractiveObject*>& vPlanes);
    // Takes no task.
    void Init(float /*x*/, float /*y*/, float /*z*/, float /*w*/, float /*fSpeed*/, bool /*bLevel*/) override {}
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // The guns, pressed while a plane blocks the way.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // The finished flag, which no step sets: the race's owner ends the order.
    int32_t GetState() override { return m_bFinished ? STATE_FINISHED : STATE_RUNNING; }

    // k units from the gate along its forward axis, at the gate's height.
    OrvexVector3f GetOffsetPoint(float k) const;
    const OrvexVector3f& GetGatePoint() const { return m_vGate; }
    float GetGateRadiusSquared() const { return m_fGateRadiusSquared; }
    CInteractiveObject* GetBlocker() const { return m_pBlocker; }
    bool IsBlocked() const { return m_bBlocked; }
    bool IsClimbing() const { return m_bClimbing; }
    float GetObstacle() const { return m_fObstacle; }

private:
    OrvexVector3f m_vGate; // P
    CInteractiveObject* m_pRacePoint = nullptr; // not owned
    std::vector<CInteractiveObject*> m_vPlanes;  // not owned
    float m_fSpeed = 0.0f;
    float m_fGateRadiusSquared = 0.0f;
    float m_fObstacle = 0.0f;
    float m_fLookAhead = 0.0f;
    CInteractiveObject* m_pBlocker = nullptr; // not owned
    bool m_bBlocked = false;
    bool m_bObstacleActive = false;
    bool m_bClimbing = false;
    OrvexVector3f m_vBlockerAim;
    bool m_bFinished = false;
    SOrderPlaneRecord m_Record;
};

// --- Keep alive --------------------------------------------------------------------------------

class CKeepAliveOrder_PP : public CBaseOrder
{
public:
    static constexpr float CLIMB_BELOW = 100.0f;
    static constexpr float NEW_POINT_WITHIN = 100.0f;
    static constexpr float NEW_POINT_AWAY = 2000.0f;

    CKeepAliveOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    CAction* SelectSteerAction(int32_t iLastResult) override;
    // Button 0 released.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    int32_t GetState() override { return STATE_RUNNING; }

    // 50 + 50 (1 - (1 - (p - 1)^2)^2): 100 with no danger, 50 at a danger of 1.
    static float SpeedForDanger(float p);
    // The height of the point for the distance d and the nose's z (the plane's z when the
    // parabolic sine gives none or the result is negative).
    static float ClimbHeight(float d, float fForwardZ, float fPlaneZ);

    const OrvexVector3f& GetPoint() const { return m_vPoint; }
    void SetPoint(const OrvexVector3f& vPoint) { m_vPoint = vPoint; }
    float GetDanger() const { return m_fDanger; }
    bool IsLevelled() const { return m_bLevelled; }

private:
    OrvexVector3f m_vPoint; // Q
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    bool m_bLevelled = false;
    float m_fPreviousDistance = 0.0f;
    SOrderPlaneRecord m_Record;
};

// --- Ground attack, second variant -------------------------------------------------------------

class CGroundAttackOrder_MK : public CGroundAttackOrder
{
public:
    static constexpr float RUN_SPEED = 150.0f;
    static constexpr float FIRE_COSINE = 0.99f;
    static constexpr float FIRE_RANGE = 500.0f;
    static constexpr float RESET_DISTANCE = 1100.0f;
    static constexpr float RUN_IN_DISTANCE = 1000.0f;

    enum EPhase : int32_t
    {
        PHASE_APPROACH = 0,
        PHASE_CLIMB = 1,
        PHASE_HEIGHT = 2,
        PHASE_RUN_IN = 3,
        PHASE_GUNS = 5,
        PHASE_BREAK_AWAY = 6,
        PHASE_JINK = 44,
        PHASE_SECOND_JINK = 444
    };

    CGroundAttackOrder_MK(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(CInteractiveObject* pTarget) override { m_pTarget = pTarget; }
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 1 once the target is destroyed (or there is none).
    int32_t GetState() override;

    int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(int32_t iPhase) { m_iPhase = iPhase; }
    int32_t GetHeightOffset() const { return m_iHeightOffset; }
    bool HasSecondWaypoint() const { return m_bSecondWaypoint; }
    bool IsBreakingAway() const { return m_bBreakAway; }
    const OrvexVector3f& GetFirstWaypoint() const { return m_vFirst; }
    const OrvexVector3f& GetSecondWaypoint() const { return m_vSecond; }
    const OrvexVector3f& GetThirdWaypoint() const { return m_vThird; }
    const OrvexVector3f& GetBreakAwayPoint() const { return m_vBreakAway; }
    float GetDanger() const { return m_fDanger; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    int32_t m_iPhase = PHASE_APPROACH;
    int32_t m_iHeightOffset = 0;
    OrvexVector3f m_vFirst, m_vSecond, m_vThird, m_vBreakAway;
    bool m_bSecondWaypoint = false;
    bool m_bBreakAway = false;
    float m_fDanger = 0.0f;
    float m_fSpeed = RUN_SPEED;
    float m_fDistance = 0.0f;
    float m_fPreviousDistance = 0.0f;
    SOrderPlaneRecord m_Record;
};
