// The small orders the AI pilot runs beside or instead of its main order, and its two short
// manoeuvres:
// - CAvoidCollisionOrder_PP ("AVOID") turns the plane aside, horizontally, from another plane on a
//   collision course and climbs away from obstacles and the ground until the other plane is out of
//   range;
// - CClearButtonsOrder_PP releases the guns and then the secondary-weapon button after an order
//   change;
// - CFakeSteerOrder_PP lets the fake-steer action mirror the plane's turns while it is moved along
//   an enforced path ("FORCE_PATH"), the last button command kept;
// - CSimpleEvadeOrder_PP breaks away from another plane mostly straight on with a small sideways
//   and vertical offset that keeps the plane inside the mission's altitude band, slowing while the
//   other plane points at it;
// - CLevelingOrder_PP levels the plane along its present horizontal heading at a middle speed.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CBasePlane;

class CAvoidCollisionOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(ICockpit* pOther, float fSquaredRange) = 0;
};

class CAvoidCollisionOrder_PP : public CAvoidCollisionOrder
{
public:
    // The avoidance is over beyond this squared distance whatever range it was given.
    static constexpr float MAX_SQUARED_RANGE = 250000.0f;
    static constexpr float GROUND_HEIGHT = 150.0f;
    // Below this above the ground the plane climbs straight away.
    static constexpr float CLIMB_BELOW = 100.0f;
    static constexpr float CLIMB_HEIGHT = 1000.0f;

    CAvoidCollisionOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // Ignored while the plane avoided is alive and nearer than the new one, and for the same plane
    // once the two no longer fly parallel; otherwise the new task (a range above 250000 keeps the
    // previous range).
    void Init(ICockpit* pOther, float fSquaredRange) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // Releases the guns.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    int32_t GetState() override { return m_bDone ? STATE_FINISHED : STATE_RUNNING; }

    // The height below which the ground measure is positive, for a nose of this z.
    static float GroundReferenceHeight(float fForwardZ);

    ICockpit* GetOther() const { return m_pOther; }
    float GetSquaredRange() const { return m_fSquaredRange; }
    float GetStartSpeed() const { return m_fStartSpeed; }
    float GetDanger() const { return m_fDanger; }
    float GetGroundMeasure() const { return m_fGroundMeasure; }
    float GetObstacleMeasure() const { return m_fObstacleMeasure; }
    float GetLookAheadTime() const { return m_fLookAhead; }
    bool IsClimbing() const { return m_bClimbing; }
    const OrvexVector3f& GetSideVector() const { return m_vSide; }

private:
    void ComputeSideVector();

    ICockpit* m_pOther = nullptr; // not owned
    float m_fSquaredRange = 0.0f;
    float m_fStartSpeed = 0.0f;
    float m_fDanger = 0.0f;
    float m_fGroundMeasure = 0.0f;
    float m_fObstacleMeasure = 0.0f;
    bool m_bToggle = false;
    bool m_bDone = false;
    bool m_bClimbing = false;
    float m_fLookAhead = 2.0f;
    SOrderPlaneRecord m_Record;
    OrvexVector3f m_vSide;
};

class CClearButtonsOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init() = 0;
};

class CClearButtonsOrder_PP : public CClearButtonsOrder
{
public:
    using CClearButtonsOrder::CClearButtonsOrder;

    // Both buttons to release.
    void Init() override;
    // Never steers.
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // The button action again: with the throttle bit in the mask the throttle channel runs it once
    // more each step; the throttle itself is never written.
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // Releases button 0 until the cockpit reports it up, then button 1 the same way.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    int32_t GetState() override { return m_iLeft == 0 ? STATE_FINISHED : STATE_RUNNING; }

    int32_t GetButtonsLeft() const { return m_iLeft; }

private:
    int32_t m_iLeft = 0;
};

class CFakeSteerOrder_PP : public CFlyToOrder
{
public:
    using CFlyToOrder::CFlyToOrder;

    // Keeps the speed only.
    void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // The set's button action as it is: the last button command of any order goes on being
    // written (a plane firing when the path began keeps firing).
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // The throttle is left alone.
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    int32_t GetState() override { return STATE_RUNNING; }

    float GetSpeed() const { return m_fSpeed; }

private:
    float m_fSpeed = 0.0f;
};

// An order that breaks away from another plane.
class CEvadeOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(CBasePlane* pOther) = 0;
};

class CSimpleEvadeOrder_PP : public CEvadeOrder
{
public:
    static constexpr float ATTACK_HEIGHT = 100.0f;
    static constexpr float START_BLEND = 0.1f;
    static constexpr float EVADE_DISTANCE = 500.0f;
    static constexpr float CLIMB_HEIGHT = 1000.0f;
    // Nearer than this (squared) an attacker pointing somewhat at the plane makes it slow down.
    static constexpr float NEAR_SQUARED_DISTANCE = 40000.0f;

    // Draws a first side.
    CSimpleEvadeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // Nothing for the plane already evaded; otherwise a new random side.
    void Init(CBasePlane* pOther) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // 0 once given a plane (the pilot ends it), 1 before.
    int32_t GetState() override { return m_bEngaged ? STATE_RUNNING : STATE_FINISHED; }

    // The direction the plane evades along (before it is scaled to 500 units).
    OrvexVector3f GetEvadeDirection() const;

    CBasePlane* GetOther() const { return m_pOther; }
    bool GetSide() const { return m_bSide; }
    float GetBlend() const { return m_fBlend; }
    float GetPointingCosine() const { return m_fPointingCosine; }
    float GetMiddleAltitude() const { return m_fMiddleAltitude; }
    float GetDanger() const { return m_fDanger; }
    void SetPreviousDanger(float fDanger) { m_fPreviousDanger = fDanger; }

private:
    bool m_bEngaged = false;
    CBasePlane* m_pOther = nullptr; // not owned
    float m_fPointingCosine = 1.0f;
    float m_fSquaredDistance = 0.0f;
    float m_fPreviousDanger = 0.0f;
    float m_fDanger = 0.0f;
    float m_fGroundRatio = 0.0f;
    float m_fObstacleDanger = 0.0f;
    bool m_bToggle = false;
    float m_fLookAhead = 2.0f;
    float m_fBlend = START_BLEND;
    bool m_bSide = false;
    bool m_bFlipAllowed = true;
    SOrderPlaneRecord m_Record;
    float m_fMiddleAltitude = 0.0f;
    OrvexVector3f m_vCapturedForward;
};

class CLevelingOrder_PP : public CFlyToOrder
{
public:
    // A nose steeper than this (|forward z|) levels along the up axis instead.
    static constexpr float STEEP_NOSE = 0.9f;
    static constexpr float FAR_AWAY = 1000000.0f;

    CLevelingOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // Takes no task.
    void Init(float /*x*/, float /*y*/, float /*z*/, float /*w*/, float /*fSpeed*/, bool /*bLevel*/) override {}
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    int32_t GetState() override { return STATE_RUNNING; }

private:
    SOrderPlaneRecord m_Record;
};
