// The fly-to orders take a plane to a point at a wanted speed, climbing away from obstacles on
// the way. CFlyToOrder_PP flies the pilot's "FLYTO" type and its patrols and finishes at the
// point; CAttackFlyToOrder_PP, its twin for the run-out of an attack, never finishes by itself.
// The steer action is re-aimed only when a new point arrives or the previous steer action
// finished; re-evaluations on a window's end leave it running.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CFlyToOrderBase : public CFlyToOrder
{
public:
    // Arrival: the squared distance to the point below this.
    static constexpr float ARRIVAL_SQUARED_DISTANCE = 2000.0f;
    // The fly-to climbs while lower than this above the ground.
    static constexpr float GROUND_HEIGHT = 60.0f;
    // The do-nothing action's time once arrived, s.
    static constexpr float IDLE_TIME = 10.0f;

    void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) override;
    // 1 once the point was reached.
    int32_t GetState() override { return m_bDone ? STATE_FINISHED : STATE_RUNNING; }
    // Releases the guns.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    const OrvexVector3f& GetTargetPoint() const { return m_vTarget; }
    float GetWantedSpeed() const { return m_fWantedSpeed; }
    float GetDanger() const { return m_fDanger; }
    bool IsClimbing() const { return m_bClimbing; }
    bool IsLevelling() const { return m_bLevel; }
    bool IsNewTargetPending() const { return m_bNewTarget; }
    float GetLookAheadTime() const { return m_fLookAhead; }

protected:
    // bAttack: the attack twin (no ground climb, the plain direction action, never arrives).
    CFlyToOrderBase(ICockpit* pCockpit, CActionSet* pActionSet, bool bAttack);

private:
    OrvexVector3f m_vTarget; // (0, 0, 0, 1)
    bool m_bNewTarget = false;
    bool m_bLevel = false;
    float m_fWantedSpeed = 0.0f;
    float m_fDanger = 0.0f;
    bool m_bDone = false;
    bool m_bDangerActive = false;
    bool m_bClimbing = false;
    float m_fLookAhead = 0.0f;
    SOrderPlaneRecord m_Record;
    bool m_bAttack;
};

class CFlyToOrder_PP : public CFlyToOrderBase
{
public:
    CFlyToOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet) : CFlyToOrderBase(pCockpit, pActionSet, false) {}
};

class CAttackFlyToOrder_PP : public CFlyToOrderBase
{
public:
    CAttackFlyToOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet) : CFlyToOrderBase(pCockpit, pActionSet, true) {}
};
