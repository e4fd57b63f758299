/*
 * Chooses a runway, flies a plane down to it and brakes it to a standstill. FindRunway picks a
 * candidate and Init fixes the approach geometry and clears the progress flags, so Init has to
 * succeed before the Select methods have anything to steer by. SelectSteerAction then drives the
 * phases: through UpdateApproachPoint it sets first the final flag and then the touchdown flag,
 * and the throttle, button and state methods merely read them. Actions are not created here; the
 * order fills in those of the shared action set and returns pointers to them.
 */
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"

#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

CLandOrder_PP::CLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLandOrder_PP(pCockpit, pActionSet, SVariant())
{
}

// The landed-direction action belongs to the action set, so the set must outlive this order. The
// speed limits are read from the plane's record once, here, and not refreshed by Init.
CLandOrder_PP::CLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet, const SVariant& variant)
    : CLandOrder(pCockpit, pActionSet), m_Variant(variant), m_pLandedDirection(&pActionSet->LandedDirection())
{
    const SOrderPlaneRecord record = GetOrderPlaneRecord(*m_pPlane);
    m_fMinSpeed = record.m_fMinSpeed;
    m_fMaxSpeed = record.m_fMaxSpeed;
}

IAirport::IRunway* CLandOrder_PP::FindRunway(IAirport* pAirport)
{
    if (!pAirport)
        return nullptr;
    // A fixed index skips the boundary and direction checks of the search below; Init still makes
    // them through ReadApproachEnds and returns false if they fail.
    if (m_Variant.m_iRunwayIndex >= 0)
    {
        if (m_Variant.m_iRunwayIndex >= pAirport->GetRunwaysCount())
            return nullptr;
        IAirport::IRunway* pRunway = pAirport->GetRunway(m_Variant.m_iRunwayIndex);
        return pRunway && !pRunway->IsOccupied() ? pRunway : nullptr;
    }
    // A free runway without a boundary has no approach and is passed over (the first such
    // runway said once).
    bool bBareSeen = false;
    // At most one bare runway is reported in a call, and m_pReportedBareRunway carries that across
    // calls, so repeated queries do not repeat the message.
    for (int i = 0; i < pAirport->GetRunwaysCount(); ++i)
    {
        IAirport::IRunway* pRunway = pAirport->GetRunway(i);
        if (!pRunway || pRunway->IsOccupied())
            continue;
        OrvexVector3f vA, vB;
        if (pRunway->GetBoundaries().GetCount() > 0)
        {
            // One whose approach gives no direction is passed over too (said by the reader).
            if (ReadApproachEnds(pRunway, vA, vB))
                return pRunway;
            continue;
        }
        if (!bBareSeen && m_pReportedBareRunway != pRunway)
        {
            m_pReportedBareRunway = pRunway;
            const OrvexString sName = pRunway->GetName();
            ORVEX_REPORT_BAD_INPUT("CLandOrder_PP::FindRunway", pAirport->GetName().GetBuffer(),
                                   "runway \"%s\" has no runway boundary; %s does not land there", sName.GetBuffer(),
                                   NameOf(m_pPlane));
        }
        bBareSeen = true;
    }
    return nullptr;
}

bool CLandOrder_PP::ReadApproachEnds(IAirport::IRunway* pRunway, OrvexVector3f& vA, OrvexVector3f& vB)
{
    if (!pRunway)
        return false;
    // The ends are crossed between the two sources: a runway's own start point is the touchdown
    // end B, whereas a boundary's start is the far end A.
    if (m_Variant.m_bRunwayEnds)
    {
        pRunway->GetStartPoint(vB);
        pRunway->GetEndPoint(vA);
    }
    else
    {
        const CVectorSimple<IAirport::IRunwayBoundry*>& boundaries = pRunway->GetBoundaries();
        IAirport::IRunwayBoundry* pBoundary = boundaries.GetCount() > 0 ? boundaries[0] : nullptr;
        CEntity3D* pA = pBoundary ? pBoundary->GetStart() : nullptr;
        CEntity3D* pB = pBoundary ? pBoundary->GetEnd() : nullptr;
        if (!pA || !pB)
            return false;
        vA = pA->GetGlobalPosition();
        vB = pB->GetGlobalPosition();
    }
    // Written as a negated comparison so that a NaN length is rejected along with zero. Init
    // divides by this length and relies on the check.
    if (!((vB - vA).Length() > 0.0f))
    {
        if (m_pReportedRunway != pRunway)
        {
            m_pReportedRunway = pRunway;
            ORVEX_REPORT_BAD_INPUT("CLandOrder_PP::ReadApproachEnds", pRunway->GetName().GetBuffer(),
                                   "runway's approach points coincide and give no direction; %s does not land there",
                                   NameOf(m_pPlane));
        }
        return false;
    }
    return true;
}

// Members change only after the ends have been read, so a refused runway leaves an earlier task
// intact. The direction runs from A to B, against the landing heading. With A at (0, 0, 0), B at
// (800, 0, 0) and the default height, it is (1, 0, 0) and the approach point is (1800, 0, 100).
bool CLandOrder_PP::Init(IAirport::IRunway* pRunway)
{
    OrvexVector3f vA, vB;
    if (!ReadApproachEnds(pRunway, vA, vB))
        return false;
    const OrvexVector3f d = vB - vA;
    const float fLength = d.Length();
    m_vA = vA;
    m_vB = vB;
    m_vA.w = m_vB.w = 1.0f;
    m_vD = d * (1.0f / fLength);
    m_vApproach = m_vB + m_vD * APPROACH_DISTANCE + OrvexVector3f(0.0f, 0.0f, m_Variant.m_fApproachHeight);
    m_vApproach.w = 1.0f;
    m_fTargetSpeed = m_fMaxSpeed;
    // Clearing all three lets the same order object fly another landing; a touchdown flag left set
    // would start it braking in the air.
    m_bTouchdown = m_bFinal = m_bStopped = false;
    ++CAIMovementOrderCounter::Get().m_iLandings;
    return true;
}

// The start time must come from CAIClock, because GetState subtracts it from that clock. With an
// empty label the stop is counted but not logged.
void CLandOrder_PP::SetReportLabel(const std::string& sLabel, double dSince)
{
    m_sLabel = sLabel;
    m_dSince = dSince;
}

CAction* CLandOrder_PP::SelectButtonAction(int32_t iLastResult)
{
    // On any other step the button is written as 0, so a press is not held from one selection to
    // the next.
    const bool bPress = m_bFinal && m_pPlane->GetLandingGear() < 0.01f && iLastResult == SELECT_AGAIN;
    m_pActionSet->Button().Set(CB_LANDING_GEAR, bPress ? 1 : 0);
    return &m_pActionSet->Button();
}

CAction* CLandOrder_PP::SelectThrottleAction(int32_t /*iLastResult*/)
{
    if (m_bTouchdown)
    {
        m_pActionSet->SetThrottle().SetThrottle(ROLLOUT_THROTTLE);
        return &m_pActionSet->SetThrottle();
    }
    if (m_bFinal)
    {
        const float fGlide = m_fFinalHeight - m_vA.z;
        // The height is taken in the same frame as in SelectSteerAction, which recorded
        // m_fFinalHeight. With speeds 40 to 100, A at height 10 and final begun at 110, a plane at
        // 60 is half way down and gets 60 * 50 / 100 + 40 = 70.
        const float z = m_Variant.m_bLocal ? m_pPlane->GetPosition().z : m_pPlane->GetGlobalPosition().z;
        // Final begun at A's height has no glide to spread the slowing over: land at the minimum.
        m_fTargetSpeed = fGlide != 0.0f ? (m_fMaxSpeed - m_fMinSpeed) * (z - m_vA.z) / fGlide + m_fMinSpeed
                                        : m_fMinSpeed;
    }
    m_pActionSet->ReachSpeed().SetSpeed(m_fTargetSpeed);
    return &m_pActionSet->ReachSpeed();
}

// Until final begins the approach point stays where Init put it. Afterwards it is recomputed from
// the plane's position on each call, so it keeps moving in ahead of the plane.
void CLandOrder_PP::UpdateApproachPoint(const OrvexVector3f& P, const OrvexVector3f& vForward)
{
    if (!m_bFinal)
    {
        const OrvexVector3f toApproach = P - m_vApproach;
        if (toApproach.Dot(toApproach) >= FINAL_SQUARED_DISTANCE)
            return;
        m_bFinal = true;
        m_fFinalHeight = P.z;
    }
    const float dx = P.x - m_vB.x;
    const float dy = P.y - m_vB.y;
    // Height plays no part in this test. The early return leaves the last approach point in place,
    // and that is still the steer target for this selection; ground steering starts with the next
    // one.
    if (dx * dx + dy * dy < TOUCHDOWN_SQUARED_DISTANCE)
    {
        m_bTouchdown = true;
        return;
    }
    // A plane that is sinking while it flies away from the runway gets a point beyond itself on
    // the line from B: 200 out and 100 up becomes 300 out and 150 up.
    if (vForward.z < 0.0f && DirectionCosine(vForward, m_vD) > 0.0f)
        m_vApproach = m_vB + (P - m_vB) * 1.5f;
    else
    {
        // The halved z is replaced on the next line. With B at height 0 and no glide drop, a plane
        // 400 out and 100 up aims at a point 200 out and 40 up.
        m_vApproach = m_vB + (P - m_vB) * 0.5f;
        m_vApproach.z = 0.4f * P.z + 0.6f * m_vB.z - m_Variant.m_fGlideDrop;
    }
    m_vApproach.w = 1.0f;
}

CAction* CLandOrder_PP::SelectSteerAction(int32_t /*iLastResult*/)
{
    const OrvexVector3f P = m_Variant.m_bLocal ? m_pPlane->GetPosition() : m_pPlane->GetGlobalPosition();
    // Once down, UpdateApproachPoint is no longer called, so neither flag changes again until the
    // next Init.
    if (m_bTouchdown)
    {
        const OrvexVector3f t = m_Variant.m_bRollToMidpoint ? (P + m_vA) * 0.5f : m_vA;
        m_pLandedDirection->SetTarget(t.x, t.y, t.z, 1.0f, true);
        return m_pLandedDirection;
    }
    UpdateApproachPoint(P, m_Variant.m_bLocal ? m_pPlane->GetDirection() : m_pPlane->GetGlobalDirection());
    CDirectionSteerAction& steer = m_Variant.m_bAceSteering
                                       ? static_cast<CDirectionSteerAction&>(m_pActionSet->AceDirection())
                                       : m_pActionSet->Direction();
    steer.SetTarget(m_vApproach.x, m_vApproach.y, m_vApproach.z, m_vApproach.w, true);
    return &steer;
}

// Touchdown is required as well as zero speed. m_bStopped keeps the counter and the log line to
// one per landing, however often the state is polled.
int32_t CLandOrder_PP::GetState()
{
    if (!m_bTouchdown || m_pPlane->GetPlaneSpeed() != 0.0f)
        return STATE_RUNNING;
    if (!m_bStopped)
    {
        m_bStopped = true;
        ++CAIMovementOrderCounter::Get().m_iStopped;
        if (!m_sLabel.empty())
            OrvexRunLog("AI %s: landed %s, stopped after %.1f s", NameOf(m_pPlane), m_sLabel.c_str(),
                        CAIClock::GetSeconds() - m_dSince);
    }
    return STATE_FINISHED;
}

// The variant is built in a lambda because the base constructor needs it complete. Index 1 means
// that an airport with a single runway yields none.
CKurskLandOrder_PP::CKurskLandOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet)
    : CLandOrder_PP(pCockpit, pActionSet, [] {
          SVariant variant;
          variant.m_bRunwayEnds = true;
          variant.m_fApproachHeight = 200.0f;
          variant.m_bLocal = true;
          // For a plane at 100 over a B at height 0, the glide target comes to 40 - 5 = 35.
          variant.m_fGlideDrop = 5.0f;
          variant.m_bAceSteering = false;
          variant.m_bRollToMidpoint = true;
          variant.m_iRunwayIndex = 1;
          return variant;
      }())
{
}
