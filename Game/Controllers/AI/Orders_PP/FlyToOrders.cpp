/*
 * Steers a plane to a point and changes between aiming, climbing clear of obstacles and idling
 * after arrival. Init must supply the point and speed before the selections mean anything. The
 * steer selection measures the danger and keeps it in a member that the throttle selection reads,
 * so a climb also gets extra speed. One flag separates the attack twin, which skips the ground
 * climb and never arrives.
 */
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"

CFlyToOrderBase::CFlyToOrderBase(ICockpit* pCockpit, CActionSet* pActionSet, bool bAttack)
    : CFlyToOrder(pCockpit, pActionSet), m_Record(GetOrderPlaneRecord(*m_pPlane)), m_bAttack(bAttack)
{
    pActionSet->DoNothing().SetTime(IDLE_TIME);
}

void CFlyToOrderBase::Init(float x, float y, float z, float w, float fSpeed, bool bLevel)
{
    m_vTarget = OrvexVector3f(x, y, z);
    m_vTarget.w = w;
    m_fWantedSpeed = fSpeed;
    m_bLevel = bLevel;
    // Makes the next aiming step take the new point even though the previous steer action has not
    // finished.
    m_bNewTarget = true;
    m_bDone = m_bDangerActive = m_bClimbing = false;
    m_fLookAhead = 2.0f;
    if (!m_bAttack)
        ++CAIOrderCounter::Get().m_iFlyTos;
}

CAction* CFlyToOrderBase::SelectButtonAction(int32_t /*iLastResult*/)
{
    m_pActionSet->Button().Set(0, 0);
    return &m_pActionSet->Button();
}

CAction* CFlyToOrderBase::SelectThrottleAction(int32_t /*iLastResult*/)
{
    if (m_fDanger != 0.0f)
    {
        // Works out as the wanted speed plus the danger's share of the minimum speed: wanted 100,
        // minimum 40 and danger 0.5 give 120.
        m_pActionSet->ReachSpeed().SetSpeed(m_fWantedSpeed - (1.0f - m_fDanger) * m_Record.m_fMinSpeed +
                                            m_Record.m_fMinSpeed);
        return &m_pActionSet->ReachSpeed();
    }
    // The comparison is exact, so the speed is held only when it equals the wanted one to the last
    // bit; otherwise the throttle keeps working towards it.
    if (m_pPlane->GetPlaneSpeed() != m_fWantedSpeed)
    {
        m_pActionSet->ReachSpeed().SetSpeed(m_fWantedSpeed);
        return &m_pActionSet->ReachSpeed();
    }
    m_pActionSet->KeepSpeed().Start(100.0f);
    return &m_pActionSet->KeepSpeed();
}

CAction* CFlyToOrderBase::SelectSteerAction(int32_t iLastResult)
{
    const SPlaneAttitude own = GetAttitude(*m_pPlane);
    CDirectionSteerAction& direction = m_pActionSet->Direction();
    if (!m_bAttack && GetHeightAboveGroundValue(own.m_vPosition) < GROUND_HEIGHT)
    {
        direction.SetTarget(own.m_vPosition.x, own.m_vPosition.y, own.m_vPosition.z + 1000.0f, 1.0f, false);
        return &direction;
    }
    if (iLastResult == SELECT_AGAIN)
    {
        const SLookAheadRates rates = m_Record.GetLookAheadRates();
        // The leading colons are needed because the member function of the same name would hide
        // the free one.
        m_fLookAhead = ::GetLookAheadTime(own, rates);
        m_fDanger = GetObstacleProximity(*m_pCockpit, m_fLookAhead, OBSTACLE_DROP);
    }
    m_bDangerActive = m_fDanger > 0.0f;
    // The climb target is set once, when the danger appears, and the climbing flag keeps later
    // selections from moving it. When the danger ends, the next branch holds the direction for the
    // look-ahead time before the point is aimed at again.
    if (m_bDangerActive && !m_bClimbing)
    {
        m_bClimbing = true;
        direction.SetTarget(own.m_vPosition.x, own.m_vPosition.y, own.m_vPosition.z + 1000.0f, 1.0f, m_bLevel);
        return &direction;
    }
    if (!m_bDangerActive && m_bClimbing)
    {
        m_bClimbing = false;
        m_pActionSet->KeepDirection().Start(m_fLookAhead);
        return &m_pActionSet->KeepDirection();
    }
    if (!m_bDone)
    {
        const OrvexVector3f d = m_vTarget - own.m_vPosition;
        // A squared distance is never below 0, so with a limit of 0 the attack twin cannot arrive.
        // For the fly-to, 2000 squared units means about 44.7 from the point.
        const float fArrival = m_bAttack ? 0.0f : ARRIVAL_SQUARED_DISTANCE;
        if (d.Dot(d) >= fArrival)
        {
            if (!m_bNewTarget && (m_bDangerActive || m_bClimbing || iLastResult != SELECT_FINISHED))
                return m_pSteerAction;
            m_bNewTarget = false;
            CDirectionSteerAction& steer =
                m_bAttack ? direction : static_cast<CDirectionSteerAction&>(m_pActionSet->SoftDirection());
            steer.SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z, m_vTarget.w, m_bLevel);
            return &steer;
        }
        // Stays set until the next Init, so each run counts one arrival.
        m_bDone = true;
        ++CAIOrderCounter::Get().m_iArrivals;
    }
    return &m_pActionSet->DoNothing();
}
