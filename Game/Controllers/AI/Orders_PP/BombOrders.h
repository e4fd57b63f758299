// The bombing orders. The bomb attack makes level passes 130 above a ground or sea target's led
// position and releases when a bomb's fall time matches the time to the target, flies on to a
// random run-out distance, turns back and starts again. The bombing run only drops: it predicts
// where a bomb released now would land and holds the release while that point lies within 100
// of the target; beside it the bombing fly order flies the bomber over the target at a height and
// speed, turns it round after the pass and reports 2 once it is lined up again. The dive-bombing
// attack runs out past the target, climbs to 350 above it, dives with the siren howling at a
// point just above it, releases while the nose points at it and pulls out.
//
// Buttons: 1 releases the current secondary weapon, 4 selects the next one. Each order ends
// (state 1) once its target is destroyed or disabled, except the bombing fly order, which only
// flies. Random draws are the game's 15-bit generator. Main thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/GroundAttackOrders.h"

#include <cstdint>
#include <memory>

class CSteerAction_SoftTurn_PP;

// The lead of a target for a bomb: the target's course x its speed x 3.64 s, by the target's kind
// (planes, ships, ground vehicles, trains, turrets on ships); none for anything else.
OrvexVector3f ComputeBombLead(CInteractiveObject& target);
// The lead of a ship for a plane closing at the speed: the ship's course x its speed x the
// distance / the speed; none for other targets or a speed of 0 or less.
OrvexVector3f ComputeShipLead(const OrvexVector3f& vPlane, CInteractiveObject& target, float fSpeed);

// --- Bomb attack -------------------------------------------------------------------------------

class CBombAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float APPROACH_HEIGHT = 130.0f;
    static constexpr float BOMB_LEAD_TIME = 3.64f; // s
    // 2 / 9.8: the squared fall time of a bomb per unit of height.
    static constexpr float FALL_FACTOR = 0.20408162f;

    CBombAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);
    ~CBombAttackOrder_PP() override;

    // The target; the first pass starts with a turn towards it.
    void Init(CInteractiveObject* pTarget) override;
    // 1 when the target is gone; running out of bombs does not end it.
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // Whether a bomb released now from the attitude at the speed falls on the point: the fall time
    // squared exceeds the squared time to fly over it.
    static bool IsDropTime(const SPlaneAttitude& attitude, float fSpeed, const OrvexVector3f& vPoint);
    // Where the pass aims: the led target 130 above it.
    OrvexVector3f GetApproachPoint() const;
    bool IsRunningOut() const { return m_bRunningOut; }
    bool IsOutOfBombs() const { return m_bOutOfBombs; }
    float GetRunOutDistance() const { return m_fRunOutDistance; }
    int32_t GetPassCounter() const { return m_iPassCounter; }
    CSteerAction_SoftTurn_PP& GetTurnAction() { return *m_spTurn; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    int32_t m_iPassCounter = 0;
    std::unique_ptr<CSteerAction_SoftTurn_PP> m_spTurn;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    float m_fRunOutDistance = 0.0f;
    bool m_bRunningOut = true;
    bool m_bOutOfBombs = false;
    CReleaseCounter m_Released;
    bool m_bFresh = false;
};

// --- Bombing run -------------------------------------------------------------------------------

class CBombingRunOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float RELEASE_SQUARED_RADIUS = 10000.0f; // within 100

    CBombingRunOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    // The current steer action: the order never steers.
    CAction* SelectSteerAction(int32_t /*iLastResult*/) override { return m_pSteerAction; }
    // The current button action (run on the throttle channel too; the throttle is never set).
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;

    // Where a bomb released now from the position, flying along forward at the speed, lands at
    // the target's height under the gravity (negative, pointing down).
    static OrvexVector3f PredictImpact(const OrvexVector3f& vPosition, const OrvexVector3f& vForward, float fSpeed,
                                       float fTargetZ, float fGravity);

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    CReleaseCounter m_Released;
    bool m_bFresh = false;
};

// --- Bombing fly -------------------------------------------------------------------------------

class CBombingFlyOrder_PP : public CFlyToOrder
{
public:
    static const char* const NO_DANGER_MISSIONS[2];
    static constexpr float OVER_TARGET_SQUARED = 640000.0f; // within 800 horizontally
    static constexpr float TURN_COSINE = 0.2f;

    CBombingFlyOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // How the pilot starts it: the target to fly over at the height above it and the speed.
    void StartBombingFly(CInteractiveObject* pTarget, float fBombingHeight, float fSpeed);
    // The fly-to kind's start: reported as the wrong one; the point is stored but not flown to.
    void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) override;
    // 2 once the plane turned round after a pass and is lined up again, else 0.
    int32_t GetState() override { return m_bPassed ? STATE_SIGNAL : STATE_RUNNING; }
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    bool HasPassed() const { return m_bPassed; }
    bool IsTurning() const { return m_bTurning; }
    bool IsMissionWithoutDangerChecks() const { return m_bNoDangerChecks; }
    float GetBombingHeight() const { return m_fBombingHeight; }
    float GetWantedSpeed() const { return m_fWantedSpeed; }
    const OrvexVector3f& GetTargetPoint() const { return m_vTargetPoint; }

private:
    OrvexVector3f m_vTargetPoint;
    bool m_bNewTarget = false;
    bool m_bPassed = false;
    bool m_bTurning = false;
    bool m_bLevel = true;
    float m_fWantedSpeed = 0.0f;
    float m_fDanger = 0.0f;
    bool m_bNoDangerChecks;
    bool m_bDangerActive = false;
    bool m_bClimbing = false;
    float m_fLookAhead = 2.0f;
    SOrderPlaneRecord m_Record;
    float m_fCruiseSpeed;
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fBombingHeight = 0.0f;
};

// --- Dive bombing ------------------------------------------------------------------------------

class CDiveBombingAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float NEAR_DISTANCE = 1000.0f;
    static constexpr float CLIMB_HEIGHT = 350.0f;
    static constexpr float DIVE_POINT_HEIGHT = 200.0f;
    static constexpr float DIVE_POINT_OFFSET = 50.0f;
    static constexpr float RELEASE_COSINE = 0.98f;
    static constexpr float PULL_UP_HEIGHT = 100.0f;

    enum EPhase : int32_t
    {
        PHASE_START = 0,
        PHASE_RUN_OUT = 1,
        PHASE_CLIMB = 2,
        PHASE_DIVE = 3,
        PHASE_PULL_OUT = 4
    };

    CDiveBombingAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target; phase 0.
    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // Where the dive aims: 200 above the target, 50 towards the plane.
    OrvexVector3f GetDivePoint() const;
    int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(int32_t iPhase) { m_iPhase = iPhase; }
    const OrvexVector3f& GetWayPoint() const { return m_vWayPoint; }
    float GetAimCosine() const { return m_fAimCosine; }
    float GetDistance() const { return m_fDistance; }
    float GetLookAhead() const { return m_fLookAhead; }
    int32_t GetDives() const { return m_iDives; }

private:
    CAction* AceAimAtWayPoint();
    void StartSiren();
    void StopSiren();

    OrvexVector3f m_vAimVector;
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fAimCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    float m_fLookAhead = 0.0f;
    int32_t m_iPhase = PHASE_START;
    OrvexVector3f m_vWayPoint;
    OrvexVector3f m_vLiveTarget;
    CReleaseCounter m_Released;
    int32_t m_iDiveReleased = 0;
    int32_t m_iDives = 0;
    bool m_bFresh = false;
};
