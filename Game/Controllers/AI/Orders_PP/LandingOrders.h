// The landing orders bring an AI plane from its holding pattern near an airport onto a runway:
// to an approach point 1000 beyond the runway boundary's touchdown point B (seen from its far
// point A) and 100 up, then down a glide path that always leads halfway to B and 60 % of the way
// down to its height, slowing from the type's maximum to its minimum speed, the gear lowered on
// the way; within 80 of B horizontally the plane is down, brakes at throttle -0.5 and rolls on
// towards A until it stands still. CLandOrder_PP serves the pilot's "LAND"; CKurskLandOrder_PP is
// a variant on a runway's own end points and its second runway that the pilot does not make.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <string>

class CSteerAction_SetLandedDirection_PP;

// An order that lands a plane on a runway.
class CLandOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    // The order's task on the runway; false when the runway gives it nothing to land on (the
    // pilot then keeps holding).
    virtual bool Init(IAirport::IRunway* pRunway) = 0;
    // The runway the order can land on at the airport, or none.
    virtual IAirport::IRunway* FindRunway(IAirport* pAirport) = 0;
};

class CLandOrder_PP : public CLandOrder
{
public:
    static constexpr float APPROACH_DISTANCE = 1000.0f;
    static constexpr float APPROACH_HEIGHT = 100.0f;
    // Final begins nearer than this to the approach point (squared).
    static constexpr float FINAL_SQUARED_DISTANCE = 6400.0f;
    // Down within this squared horizontal distance of B.
    static constexpr float TOUCHDOWN_SQUARED_DISTANCE = 6400.0f;
    static constexpr float ROLLOUT_THROTTLE = -0.5f;

    CLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // From the runway's first boundary. None, no boundary, or a boundary whose points coincide:
    // false, the order's task unchanged (a degenerate boundary is reported once per runway).
    bool Init(IAirport::IRunway* pRunway) override;
    // The airport's first runway, in order, that is free and has a boundary whose ends give a
    // direction; a free runway without a boundary passed over on the way is reported once.
    IAirport::IRunway* FindRunway(IAirport* pAirport) override;
    // What the run-log line says once the plane stands ("at Biggin_Hill") and the time on the AI
    // clock from which it counts.
    void SetReportLabel(const std::string& sLabel, double dSince);

    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // The gear button pressed on final while the gear is up, on a re-evaluation step.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // 1 once down and standing still (speed exactly 0).
    int32_t GetState() override;

    const OrvexVector3f& GetTouchdownPoint() const { return m_vB; }
    const OrvexVector3f& GetFarPoint() const { return m_vA; }
    const OrvexVector3f& GetRunwayDirection() const { return m_vD; }
    const OrvexVector3f& GetApproachPoint() const { return m_vApproach; }
    float GetTargetSpeed() const { return m_fTargetSpeed; }
    bool IsFinal() const { return m_bFinal; }
    bool IsTouchedDown() const { return m_bTouchdown; }
    float GetFinalHeight() const { return m_fFinalHeight; }

protected:
    // What the variant changes.
    struct SVariant
    {
        bool m_bRunwayEnds = false;       // B and A: the runway's own end points
        float m_fApproachHeight = APPROACH_HEIGHT;
        bool m_bLocal = false;            // the plane's local position and axes
        float m_fGlideDrop = 0.0f;        // the glide point this much lower
        bool m_bAceSteering = true;       // the ace direction action in the air, else the plain one
        bool m_bRollToMidpoint = false;   // on the ground towards (P + A) / 2, else A
        int m_iRunwayIndex = -1;          // the runway query: only this runway; -1 the first free one
    };
    CLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet, const SVariant& variant);

private:
    // The far and touchdown ends of the runway's approach (its first boundary's, or its own ends
    // in that variant); false when there are none or they coincide (said once per runway).
    bool ReadApproachEnds(IAirport::IRunway* pRunway, OrvexVector3f& vA, OrvexVector3f& vB);
    void UpdateApproachPoint(const OrvexVector3f& P, const OrvexVector3f& vForward);

    SVariant m_Variant;
    CSteerAction_SetLandedDirection_PP* m_pLandedDirection; // the set's
    OrvexVector3f m_vB;
    OrvexVector3f m_vA;
    OrvexVector3f m_vD;
    float m_fTargetSpeed = 0.0f;
    float m_fMinSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    bool m_bTouchdown = false;
    bool m_bFinal = false;
    float m_fFinalHeight = 0.0f;
    OrvexVector3f m_vApproach;
    bool m_bStopped = false;
    const IAirport::IRunway* m_pReportedRunway = nullptr;
    const IAirport::IRunway* m_pReportedBareRunway = nullptr; // passed over by FindRunway, said once
    std::string m_sLabel;
    double m_dSince = 0.0;
};

class CKurskLandOrder_PP : public CLandOrder_PP
{
public:
    CKurskLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);
};
