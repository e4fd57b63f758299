// The orders against one object that is not a flying plane. The flying attack guns down an air
// vehicle (a balloon), closing in with a speed ramp and breaking away to the far side. The gun
// attack runs in low at an attack height over a ground or sea target, fires when aligned, pulls
// away to a random distance, turns to a random side and comes back; the ground kill is the gun
// attack steered at an aim point handed in from outside; the ground kamikaze dives into its
// target; the torpedo attack drops its torpedo on a level run at a ship. The rocket attack flies
// a small state machine of way points (set up, fly past, approach point, dive) and fires rockets
// in the dive; the round attack circles its target at the radius and height it began with so the
// plane's gunners can fire, and never presses a button itself.
//
// All of them end (state 1) once their target is destroyed or disabled, and steer nothing while
// they have none. Buttons: 0 the guns, 1 the current secondary weapon, 4 the next secondary
// weapon. Random draws are the game's 15-bit generator. Main thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CSteerAction_AceAim_PP;
class CSteerAction_Aim_PP;

// --- Shared by the orders against objects ------------------------------------------------------

// None, destroyed or disabled.
bool IsOrderTargetGone(const CInteractiveObject* pTarget);
// The current terrain's lowest AI altitude (0 without one).
float GetOrderCombatFloor();
// The current terrain's height over which an attacking plane first descends, at least 200.
float GetOrderDescendHeight();
// The set's direction action at the point; returns it.
CAction* SteerDirectionAt(CActionSet& set, const OrvexVector3f& vPoint, bool bLevel);
// The set's altitude action at the height; returns it.
CAction* SteerAltitudeTo(CActionSet& set, float fAltitude);

// Steering once the target lies behind (aim cosine below 0): a climbing plane turns back through
// its side point at the height, any other climbs straight up 1000; a target ahead is steered at
// straight. Returns the action.
CAction* SteerBackAtTarget(CActionSet& set, const SPlaneAttitude& own, int32_t iSide, const OrvexVector3f& vTarget,
                           float fAimCosine, float fSideHeight);

// The set's aim action steering at a point the order keeps (the action reads it live).
class COrderAimPoint
{
public:
    explicit COrderAimPoint(CActionSet& set);
    // The point becomes v, the aim action aims at it; returns the action.
    CAction* AimAt(const OrvexVector3f& v);
    // Aims the action at the kept point without moving it.
    void Attach();
    OrvexVector3f& Point() { return m_vPoint; }
    const OrvexVector3f& Point() const { return m_vPoint; }
    CSteerAction_Aim_PP* Action() const { return m_pAim; }

private:
    CSteerAction_Aim_PP* m_pAim; // the set's
    OrvexVector3f m_vPoint;
};

// How many rounds of a weapon kind a plane released: each look adds the drop of its ammunition
// since the last look (a refill only moves the mark).
class CReleaseCounter
{
public:
    void Reset(const CBasePlane& plane, int32_t iKind);
    // The rounds released since the last look.
    int32_t Look(const CBasePlane& plane, int32_t iKind);

private:
    int32_t m_iLastAmmo = 0;
};

// --- Flying attack -----------------------------------------------------------------------------

class CFlyingAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float FIRE_RANGE = 800.0f;
    static constexpr float FIRE_COSINE = 0.95f;
    static constexpr float CLOSE_DISTANCE = 400.0f;
    static constexpr float BREAK_DISTANCE = 100.0f;

    CFlyingAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(CInteractiveObject* pTarget) override;
    // 1 when the target is gone, 2 while it is nearer than 400, else 0.
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // The speed the throttle asks for at the distance and cosines (before the danger).
    float GetTargetSpeed() const;
    float GetDistance() const { return m_fDistance; }
    float GetAimCosine() const { return m_fAimCosine; }
    float GetDanger() const { return m_fDanger; }
    float GetPreviousDanger() const { return m_fPreviousDanger; }
    const SOrderPlaneRecord& GetRecord() const { return m_Record; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fAimCosine = 0.0f;
    float m_fTargetCourseCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    float m_fCombatFloor = 0.0f;
    COrderAimPoint m_Aim;
    bool m_bFresh = false;
};

// --- Gun attack and ground kill ----------------------------------------------------------------

class CGroundAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float ATTACK_HEIGHT = 100.0f;
    static constexpr float RUN_OUT_MIN = 700.0f;
    static constexpr float RUN_OUT_SPREAD = 200.0f;
    static constexpr float FIRE_RANGE = 600.0f;
    static constexpr float FIRE_COSINE = 0.99f;

    CGroundAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target; run-out cleared. The run-out distance, the side and the dangers carry over.
    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // The target's position led for the machine-gun bullet.
    OrvexVector3f GetTargetAimPoint() const;
    float GetDistance() const { return m_fDistance; }
    float GetAimCosine() const { return m_fAimCosine; }
    float GetRunOutDistance() const { return m_fRunOutDistance; }
    bool IsRunningOut() const { return m_bRunOut; }
    int32_t GetSide() const { return m_iSide; }
    float GetDanger() const { return m_fDanger; }
    float GetPreviousDanger() const { return m_fPreviousDanger; }
    float GetDescendHeight() const { return m_fDescendHeight; }

protected:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fAttackHeight = ATTACK_HEIGHT;
    float m_fRunOutDistance = RUN_OUT_MIN;
    OrvexVector3f m_vAimVector;
    float m_fAimCosine = 0.0f;
    float m_fDistance = 0.0f; // horizontal
    float m_fDanger = 0.0f;
    float m_fGroundRatio = 0.0f;
    float m_fObstacleDanger = 0.0f;
    bool m_bToggle = false;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    float m_fDescendHeight = 200.0f;
    bool m_bRunOut = false;
    COrderAimPoint m_Aim;
    int32_t m_iSide = 0;
    bool m_bFiring = false;
    bool m_bFresh = false;
};

class CGroundKillOrder_PP : public CGroundAttackOrder_PP
{
public:
    CGroundKillOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The point the guns must point at (from the pilot while the kill runs).
    void SetKillAimPoint(float x, float y, float z, float w);
    const OrvexVector3f& GetKillAimPoint() const { return m_vKillAimPoint; }
    // The ace aim at the kill aim point, every time.
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // Never ends by itself, not even when the target is gone.
    int32_t GetState() override { return STATE_RUNNING; }

private:
    OrvexVector3f m_vKillAimPoint;
    CSteerAction_AceAim_PP* m_pAceAim; // the set's
};

// --- Ground kamikaze ---------------------------------------------------------------------------

class CGroundKamikazeOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float ATTACK_HEIGHT = 50.0f;
    static constexpr float RUN_OUT_MIN = 300.0f;
    static constexpr float RUN_OUT_SPREAD = 200.0f;
    static constexpr float SLOPE = -0.5f;
    static constexpr float DIVE_DISTANCE = 1000.0f;
    static constexpr float DIVE_COSINE = 0.99f;

    CGroundKamikazeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(CInteractiveObject* pTarget) override;
    // 1 when the target is gone, else 2 when this plane is destroyed, else 0.
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    bool IsDirect() const { return m_bDirect; }
    float GetDistance() const { return m_fDistance; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fRunOutDistance = RUN_OUT_MIN;
    OrvexVector3f m_vAimVector;
    float m_fAimCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    bool m_bDirect = false;
    COrderAimPoint m_Aim;
    int32_t m_iSide = 0;
    bool m_bFresh = false;
};

// --- Torpedo attack ----------------------------------------------------------------------------

class CTorpedoAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float LOW_HEIGHT = 50.0f;
    static constexpr float HIGH_HEIGHT = 250.0f; // against ships of type 21
    static constexpr int32_t HIGH_SHIP_TYPE = 21;
    static constexpr float RUN_OUT_DISTANCE = 1000.0f;
    static constexpr float SLOPE = -0.2f;
    static constexpr float DROP_DISTANCE = 500.0f;
    static constexpr float DROP_COSINE = 0.99f;

    CTorpedoAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target and the attack height by its kind; dropped cleared.
    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    float GetAttackHeight() const { return m_fAttackHeight; }
    bool HasDropped() const { return m_bDropped; }
    float GetDistance() const { return m_fDistance; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fAttackHeight = LOW_HEIGHT;
    OrvexVector3f m_vAimVector;
    float m_fAimCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    bool m_bDropped = false;
    COrderAimPoint m_Aim;
    int32_t m_iSide = 0;
    CReleaseCounter m_Released;
    bool m_bFresh = false;
};

// --- Rocket attack -----------------------------------------------------------------------------

class CRocketAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float ATTACK_HEIGHT = 100.0f;
    static constexpr float FIRE_SQUARED_RANGE = 250000.0f;
    static constexpr float FIRE_COSINE = 0.99f;

    enum EPhase : int32_t
    {
        PHASE_SET_UP = 0,
        PHASE_FLY_PAST = 1,
        PHASE_APPROACH = 2,
        PHASE_DIVE = 3
    };

    CRocketAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target; phase 0 (the way point and the dangers carry over).
    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // The target's position led for a rocket fired from this plane.
    OrvexVector3f GetRocketAimPoint() const;
    int32_t GetPhase() const { return m_iPhase; }
    void SetPhase(int32_t iPhase) { m_iPhase = iPhase; }
    const OrvexVector3f& GetWayPoint() const { return m_vWayPoint; }
    void SetWayPoint(const OrvexVector3f& vPoint) { m_vWayPoint = vPoint; }

private:
    // Aims at the way point; returns the aim action.
    CAction* AimAtWayPoint();
    // The approach point 350 to 450 short of the aim point on the plane's side, 300 above it.
    OrvexVector3f ApproachPoint(const OrvexVector3f& vPosition, const OrvexVector3f& vAim, float fDistance) const;

    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    int32_t m_iPhase = PHASE_SET_UP;
    OrvexVector3f m_vWayPoint;
    CSteerAction_Aim_PP* m_pAim; // the set's
    bool m_bFresh = false;
};

// --- Round ground-turret attack ----------------------------------------------------------------

class CRoundGroundTurretAttackOrder_PP : public CGroundAttackOrder
{
public:
    static constexpr float ATTACK_HEIGHT = 100.0f;

    CRoundGroundTurretAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target, with the plane's distance to it, its height and speed as they are now, and the
    // side the target lies on.
    void Init(CInteractiveObject* pTarget) override;
    int32_t GetState() override;
    // The do-nothing action: no button is touched.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    float GetRadius() const { return m_fRadius; }
    float GetStartHeight() const { return m_fStartHeight; }
    float GetSpeed() const { return m_fSpeed; }
    bool GetSide() const { return m_bSide; }

private:
    CInteractiveObject* m_pTarget = nullptr; // not owned
    float m_fDanger = 0.0f;
    float m_fGroundRatio = 0.0f;
    float m_fObstacleDanger = 0.0f;
    bool m_bToggle = false;
    float m_fPreviousDanger = 0.0f;
    SOrderPlaneRecord m_Record;
    float m_fStartHeight = 0.0f;
    float m_fRadius = 0.0f;
    float m_fSpeed = 0.0f;
    bool m_bSide = false;
    bool m_bFresh = false;
};
