// The orders that move an AI plane on the ground and into the air. CGroundMovementOrder_PP taxies
// to a point and stops there; CPrepareToTakeOffOrder_PP rolls towards a point until the nose
// points at it; CStartOrder_PP runs the take-off at full throttle, raises the landing gear and
// ends once the plane has climbed 40 units. The pilot chains them for its "TAKEOFF" type (taxi
// to the runway boundary's first point, line up on its second, run) and taxies to a parking point
// with the ground-movement order after a landing.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <string>

class CSteerAction_SetDirectionOnGround_PP;

// The two ground orders towards a point (z dropped) at a taxi speed.
class CGroundPointOrder : public CFlyToOrder
{
public:
    // The flag has no effect on the ground.
    void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) override;
    // Releases the guns.
    CAction* SelectButtonAction(int32_t iLastResult) override;

    const OrvexVector3f& GetTarget() const { return m_vTarget; }
    float GetSpeed() const { return m_fSpeed; }
    bool IsDone() const { return m_bDone; }

protected:
    CGroundPointOrder(ICockpit* pCockpit, CActionSet* pActionSet);
    // The new target's first selection: the ground direction action aimed at it; none otherwise.
    CAction* AimAtNewTarget();

    OrvexVector3f m_vTarget;
    bool m_bNewTarget = false;
    float m_fSpeed = 0.0f;
    bool m_bDone = false;
    CSteerAction_SetDirectionOnGround_PP* m_pGroundDirection; // the set's
};

class CGroundMovementOrder_PP : public CGroundPointOrder
{
public:
    // Arrived within this squared horizontal distance of the point.
    static constexpr float ARRIVAL_SQUARED_DISTANCE = 100.0f;

    CGroundMovementOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);
    void Init(float x, float y, float z, float w, float fSpeed, bool bLevel) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    // Arrived: full brake (throttle -1); else the taxi speed.
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 1 once arrived and standing still (speed exactly 0).
    int32_t GetState() override;
};

class CPrepareToTakeOffOrder_PP : public CGroundPointOrder
{
public:
    // Lined up: the cosine between the nose and the point beyond this.
    static constexpr float LINED_UP_COSINE = 0.975f;

    CPrepareToTakeOffOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet) : CGroundPointOrder(pCockpit, pActionSet) {}
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // 1 once lined up; the plane keeps rolling.
    int32_t GetState() override { return m_bDone ? STATE_FINISHED : STATE_RUNNING; }
};

// An order that takes a plane off from a runway.
class CTakeOffOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(IAirport::IRunway* pRunway) = 0;
};

class CStartOrder_PP : public CTakeOffOrder
{
public:
    static constexpr float CLIMB_DISTANCE = 500.0f;
    static constexpr float CLIMB_HEIGHT = 100.0f;
    // Done once this much above the height at which the run began.
    static constexpr float CLEAR_HEIGHT = 40.0f;

    CStartOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet) : CTakeOffOrder(pCockpit, pActionSet) {}

    // Along the runway's first boundary.
    void Init(IAirport::IRunway* pRunway) override;
    // Along the boundary the plane lined up on (none: the runway's first). A boundary whose
    // points lie on one vertical line gives no direction: the plane climbs along its nose
    // (reported).
    void Init(IAirport::IRunway* pRunway, IAirport::IRunwayBoundry* pBoundary);
    // What the run-log line says once the plane is airborne ("from Biggin_Hill (boundary
    // Final_21)") and the time on the AI clock from which it counts.
    void SetReportLabel(const std::string& sLabel, double dSince);

    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // Raises the gear once while taking off when it was down at the start.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // 1 once the plane is more than 40 above its start height.
    int32_t GetState() override;

    const OrvexVector3f& GetClimbPoint() const { return m_vClimb; }
    float GetStartHeight() const { return m_fStartHeight; }
    bool IsGearDown() const { return m_bGearDown; }

private:
    OrvexVector3f m_vClimb;
    bool m_bThrottlePending = false;
    bool m_bSteerPending = false;
    bool m_bGearDown = false;
    float m_fStartHeight = 0.0f;
    bool m_bAirborne = false;
    std::string m_sLabel;
    double m_dSince = 0.0;
};
