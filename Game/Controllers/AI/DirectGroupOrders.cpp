#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Objects/Planes/BasePlane.h"

template <class TRecord>
bool CDirectGroupOrder<TRecord>::OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const
{
    return GroupOrders::IsEligible(pMember);
}

template <class TRecord>
void CDirectGroupOrder<TRecord>::Start()
{
    this->m_bActive = true;
    CAIGroupController* pController = this->m_pController;
    const int iCount = pController ? pController->GetMemberCount() : 0;
    for (int k = 0; k < iCount; ++k)
    {
        IAIPlaneControllerGroupInterface* pMember = pController->GetMember(StartsFromLast() ? iCount - 1 - k : k);
        if (pMember && OrdersAtStart(pMember))
            GiveAtStart(pMember);
    }
}

namespace
{
// An air attack (or kamikaze) on a plane target when bAir, else the ground form on the object.
// A target already destroyed gets nobody: a member joining between its destruction and the
// order's next update (a pilot whose own attack on it has just ended) would dive on the wreck.
void AttackOrGround(IAIPlaneControllerGroupInterface* pMember, CInteractiveObject* pTarget, bool bAir, bool bKamikaze)
{
    if (!pTarget || pTarget->IsDestroyed())
        return;
    CBasePlane* pPlane = GroupOrders::AsPlaneTarget(pTarget);
    if (pPlane && bAir)
    {
        if (bKamikaze)
            pMember->OrderKamikaze(pPlane);
        else
            pMember->OrderAttack(pPlane);
    }
    else if (bKamikaze)
        pMember->OrderGroundKamikaze(pTarget);
    else
        pMember->OrderGroundAttack(pTarget);
}

bool IsFlying(CInteractiveObject* pTarget)
{
    return GroupOrders::PlaneStateOf(GroupOrders::AsPlaneTarget(pTarget)) == EPS_FLYING;
}

// No target, or one destroyed or not enabled: an attack on it is over.
bool IsGone(const CInteractiveObject* pTarget) { return !pTarget || pTarget->IsDestroyed() || !pTarget->IsEnabled(); }

std::string OnTarget(const CInteractiveObject* pTarget) { return std::string("on ") + GroupOrders::NameOf(pTarget); }

std::string AtAirport(IAirport* pAirport)
{
    return std::string("at ") + (pAirport ? pAirport->GetName().GetBuffer() : "");
}
} // namespace

// --- Attack one object ---------------------------------------------------------------------------

void CGroupOrder_AttackObject_PP::GiveAtStart(IAIPlaneControllerGroupInterface* pMember)
{
    AttackOrGround(pMember, m_params.m_pTarget, IsFlying(m_params.m_pTarget), false);
}

void CGroupOrder_AttackObject_PP::Update(float /*fDeltaTime*/)
{
    if (IsGone(m_params.m_pTarget))
        m_iState = 1;
}

std::string CGroupOrder_AttackObject_PP::DescribeTarget() const { return OnTarget(m_params.m_pTarget); }

// --- Attack the player's target ------------------------------------------------------------------

void CGroupOrder_AttackPlayersTarget_PP::GiveAtStart(IAIPlaneControllerGroupInterface* pMember)
{
    CInteractiveObject* pTarget = m_params.m_pTarget;
    const CBasePlane* pPlane = GroupOrders::AsPlaneTarget(pTarget);
    AttackOrGround(pMember, pTarget, pPlane && GroupOrders::PlaneStateOf(pPlane) != EPS_LANDED, false);
}

void CGroupOrder_AttackPlayersTarget_PP::GiveJoiner(IAIPlaneControllerGroupInterface* pMember)
{
    AttackOrGround(pMember, m_params.m_pTarget, IsFlying(m_params.m_pTarget), false);
}

void CGroupOrder_AttackPlayersTarget_PP::Update(float /*fDeltaTime*/)
{
    if (IsGone(m_params.m_pTarget))
        m_iState = 1;
}

std::string CGroupOrder_AttackPlayersTarget_PP::DescribeTarget() const { return OnTarget(m_params.m_pTarget); }

// --- Crash into one object -----------------------------------------------------------------------

void CGroupOrder_KamikazeObject_PP::GiveAtStart(IAIPlaneControllerGroupInterface* pMember)
{
    AttackOrGround(pMember, m_params.m_pTarget, IsFlying(m_params.m_pTarget), true);
}

void CGroupOrder_KamikazeObject_PP::Update(float /*fDeltaTime*/)
{
    if (!m_params.m_pTarget || m_params.m_pTarget->IsDestroyed())
        m_iState = 1;
}

std::string CGroupOrder_KamikazeObject_PP::DescribeTarget() const { return OnTarget(m_params.m_pTarget); }

// --- Land and take off ---------------------------------------------------------------------------

bool CGroupOrder_Land_PP::OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const
{
    return pMember->IsFollowingGroupOrders();
}

void CGroupOrder_Land_PP::GiveAtStart(IAIPlaneControllerGroupInterface* pMember)
{
    // An airport without a runway is refused by the pilot (and never ordered by the master AI).
    if (m_params.m_pAirport)
        pMember->OrderLand(m_params.m_pAirport);
}

std::string CGroupOrder_Land_PP::DescribeTarget() const { return AtAirport(m_params.m_pAirport); }

bool CGroupOrder_TakeOff_PP::OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const
{
    return pMember->IsFollowingGroupOrders();
}

void CGroupOrder_TakeOff_PP::GiveAtStart(IAIPlaneControllerGroupInterface* pMember)
{
    if (m_params.m_pAirport)
        pMember->OrderTakeOff(m_params.m_pAirport, m_params.m_pRunway, m_params.m_pRunwayBoundary);
}

std::string CGroupOrder_TakeOff_PP::DescribeTarget() const { return AtAirport(m_params.m_pAirport); }

template class CDirectGroupOrder<SGroupOrder_AttackObject>;
template class CDirectGroupOrder<SGroupOrder_AttackPlayersTarget>;
template class CDirectGroupOrder<SGroupOrder_KamikazeObject>;
template class CDirectGroupOrder<SGroupOrder_Land>;
template class CDirectGroupOrder<SGroupOrder_TakeOff>;
