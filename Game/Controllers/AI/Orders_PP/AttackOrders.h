// The orders against another plane. The attack order chases a target plane, leads it with the
// machine guns, fires when the shot is good, breaks to one side of the target when it gets too
// close and pulls up when the ground or an obstacle is near. The kill order finishes a target off
// at an aim point handed to it from outside every frame. The kamikaze order flies into a plane,
// diving at where it was when the order was given, led along the course it then had.
//
// The frame time is the game's (the global data's); the selections run buttons, throttle, steer
// in each step, so the buttons see the distance of the previous step and the steering that of
// the current one.
#pragma once

#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CSteerAction_AceAim_PP;
class CSteerAction_Aim_PP;

class CAttackOrder_PP : public CAttackOrder
{
public:
    // The guns fire only beyond this distance and while the target's closing speed plus the
    // distance stays below the range.
    static constexpr float FIRE_MIN_DISTANCE = 80.0f;
    static constexpr float FIRE_RANGE = 600.0f;
    static constexpr float FIRE_COSINE = 0.95f;
    // Nearer than this the plane breaks to the target's side.
    static constexpr float BREAK_DISTANCE = 150.0f;
    static constexpr float PULL_UP_HEIGHT = 100.0f;
    // The side is drawn again after this long.
    static constexpr float SIDE_PERIOD = 20.0f; // s
    // GetState reports the target close within this distance.
    static constexpr float CLOSE_DISTANCE = 300.0f;

    CAttackOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);
    ~CAttackOrder_PP() override;

    // The target; nothing else is reset (the break-away flag, the side and the dangers carry over).
    void Init(ICockpit* pTarget) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 1 when the target is destroyed or disabled (or there is none), 2 while it is nearer than
    // 300 (a distance measured by a throttle selection), else 0.
    int32_t GetState() override;

    ICockpit* GetTarget() const { return m_pTarget; }
    bool IsBreakingAway() const { return m_bBreakAway; }
    int32_t GetSide() const { return m_iSide; }
    float GetDistance() const { return m_fDistance; }
    float GetAimCosine() const { return m_fAimCosine; }
    float GetTargetCourseCosine() const { return m_fTargetCourseCosine; }
    float GetDanger() const { return m_fDanger; }
    float GetPreviousDanger() const { return m_fPreviousDanger; }
    const OrvexVector3f& GetAimPoint() const { return m_vAimPoint; }
    CSteerAction_SetDirection2_PP& GetChaseAction() { return *m_spChase; }
    // The look-ahead time of the obstacle probe for the attitude's up axis and the dangers:
    // 1.7 / pitch / (yaw (1 - u^2) + pitch u^2) / inertia x (1 + d) (1 + previous d) + 1, u the up
    // axis' z; a record whose rates give no turn looks as far as the probe's cap plus 1.
    float GetAttackLookAhead(float fUpZ) const;

protected:
    CBasePlane* GetTargetPlane() const;

    bool m_bBreakAway = false;
    ICockpit* m_pTarget = nullptr; // not owned
    int32_t m_iSide = 0;
    float m_fSideTimer = 0.0f;
    float m_fAimCosine = 0.0f;
    float m_fTargetCourseCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    OrvexVector3f m_vAimPoint; // (0, 0, 0, 1)
    SOrderPlaneRecord m_Record;
    float m_fCombatFloor = 0.0f;
    CSteerAction_Aim_PP* m_pAim; // the set's
    std::unique_ptr<CSteerAction_SetDirection2_PP> m_spChase;
    // For the run's counts: the guns were pressed at the last button selection; the last steer
    // selection broke to the side.
    bool m_bFiring = false;
    bool m_bBreakingToSide = false;
};

class CKillOrder_PP : public CAttackOrder_PP
{
public:
    static constexpr float KILL_FIRE_RANGE = 800.0f;

    CKillOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(ICockpit* pTarget) override;
    // The point the guns must point at (from the pilot, every frame while the kill runs).
    void SetAimPoint(float x, float y, float z, float w);
    // The ace aim at the aim point.
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // Fire by the attack's rule with 800 for 600.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // Never ends by itself.
    int32_t GetState() override { return STATE_RUNNING; }

private:
    CSteerAction_AceAim_PP* m_pAceAim; // the set's
};

class CKamikazeOrder_PP : public CAttackOrder
{
public:
    // Nearer than this the plane steers at the lead point, 5 above it.
    static constexpr float LEAD_DISTANCE = 600.0f;
    static constexpr float LEAD_LIFT = 5.0f;

    CKamikazeOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // The target, with its plane's position and forward axis as they are now: later moves of the
    // target are not followed.
    void Init(ICockpit* pTarget) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // Never fires.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 2 when this plane is destroyed, else 0.
    int32_t GetState() override;

    const OrvexVector3f& GetCapturedPosition() const { return m_vCapturedPosition; }
    const OrvexVector3f& GetLeadPoint() const { return m_vLeadPoint; }
    float GetDistance() const { return m_fDistance; }
    float GetDanger() const { return m_fDanger; }
    float GetPreviousDanger() const { return m_fPreviousDanger; }

private:
    ICockpit* m_pTarget = nullptr; // not owned
    float m_fAimCosine = 0.0f;
    float m_fTargetCourseCosine = 0.0f;
    float m_fDistance = 0.0f;
    float m_fDanger = 0.0f;
    float m_fPreviousDanger = 0.0f;
    OrvexVector3f m_vLeadPoint;
    SOrderPlaneRecord m_Record;
    OrvexVector3f m_vCapturedPosition;
    OrvexVector3f m_vCapturedForward;
};
