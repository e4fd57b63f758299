/*
 * Spreads the pilots of a group over the objects of a target group and keeps them spread as planes
 * and targets are lost. Start sorts the targets into a live and a waiting list and gathers the
 * attackers; Update first brings the lists up to date, then hands out targets through ChooseFor
 * and Assign. The attacker count in a live entry mirrors the m_pTarget of the attackers, so code
 * that changes one has to change the other.
 */
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"

template <class TRecord>
void CAttackGroupOrder<TRecord>::CollectAttackers()
{
    for (int i = 0; i < this->m_pController->GetMemberCount(); ++i)
        if (GroupOrders::IsEligible(this->m_pController->GetMember(i)))
            AddAttacker(this->m_pController->GetMember(i));
}

// Walks the group's own objects rather than the controller's members and keeps pilots that follow
// group orders in a plane not yet destroyed.
void CGroupOrder_AttackGroup2_AL::CollectAttackers()
{
    IInteractiveObjectsGroup* pGroup = m_pController->GetGroup();
    for (int i = 0; pGroup && i < pGroup->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pGroup->GetObject(i);
        CAIPlaneController* pPilot = GroupOrders::PilotOf(pObject);
        if (pPilot && pPilot->IsFollowingGroupOrders() && !pObject->IsDestroyed())
            AddAttacker(pPilot);
    }
}

template <class TRecord>
void CAttackGroupOrder<TRecord>::Start()
{
    this->m_bActive = true;
    m_bFirstRoundDone = false;
    m_attackerList.Clear();
    m_liveTargets.Clear();
    m_waitingTargets.Clear();
    if (this->m_pController)
        CollectAttackers();
    m_pPriorityTarget = nullptr;
    IInteractiveObjectsGroup* pTargets = this->m_params.m_pTargetGroup;
    for (int i = 0; pTargets && i < pTargets->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pTargets->GetObject(i);
        if (!pObject || pObject->GetDesc().m_eObjectType == EOT_WAYPOINT)
            continue;
        const STarget entry{pObject, 0};
        // Disabled or destroyed objects are not dropped but wait, since Update moves them to the
        // live list once they are enabled and intact.
        if (pObject->IsEnabled() && !pObject->IsDestroyed())
            m_liveTargets.PushBack(entry);
        else
            m_waitingTargets.PushBack(entry);
        // The first plane with a nonzero m_iPlayer is kept even if it went into the waiting list;
        // Update then finds no live entry for it and works without a priority until it has one.
        if (!m_pPriorityTarget && pObject->GetDesc().m_eObjectType == EOT_PLANE && pObject->GetDesc().m_iPlayer != 0)
            m_pPriorityTarget = pObject;
    }
}

// Only the bookkeeping is cleared; no member is told here to break off its attack.
template <class TRecord>
void CAttackGroupOrder<TRecord>::Stop()
{
    this->m_bActive = false;
    m_liveTargets.Clear();
    m_waitingTargets.Clear();
    m_attackerList.Clear();
}

template <class TRecord>
void CAttackGroupOrder<TRecord>::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (this->m_bActive && pMember)
        AddAttacker(pMember);
}

template <class TRecord>
void CAttackGroupOrder<TRecord>::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    for (int i = m_attackerList.GetCount() - 1; i >= 0; --i)
        if (m_attackerList[i].m_pMember == pMember)
        {
            // The count is handed back before the entry goes, otherwise the target would look
            // busier than it is and ChooseFor would pass it over.
            if (m_attackerList[i].m_pTarget)
                Release(m_attackerList[i].m_pTarget, true);
            m_attackerList.RemoveAt(i);
            return;
        }
}

template <class TRecord>
int CAttackGroupOrder<TRecord>::FindLive(const CInteractiveObject* pTarget, bool bLast) const
{
    return GroupOrders::FindTargetEntry(m_liveTargets, pTarget, bLast);
}

template <class TRecord>
int CAttackGroupOrder<TRecord>::GetAttackerCount(const CInteractiveObject* pTarget) const
{
    const int i = FindLive(pTarget, false);
    // -1 tells a target that is not live from a live one that nobody attacks, which gives 0.
    return i < 0 ? -1 : m_liveTargets[i].m_iAttackers;
}

template <class TRecord>
void CAttackGroupOrder<TRecord>::Release(const CInteractiveObject* pTarget, bool bLast)
{
    const int i = FindLive(pTarget, bLast);
    if (i >= 0)
        --m_liveTargets[i].m_iAttackers;
}

// Does not release the attacker's previous target; a caller that moves a busy attacker must do so
// first, as Update does. For a destroyed target nothing changes, neither the attacker nor the
// count.
template <class TRecord>
void CAttackGroupOrder<TRecord>::Assign(SAttacker& attacker, int iEntry)
{
    STarget& entry = m_liveTargets[iEntry];
    CInteractiveObject* pTarget = entry.m_pTarget;
    if (!pTarget || pTarget->IsDestroyed())
        return;
    CBasePlane* pPlane = GroupOrders::AsPlaneTarget(pTarget);
    // A plane that is landing, landed or taking off is attacked like a ground object, and so is a
    // target that is no plane.
    const int32_t iState = pPlane ? GroupOrders::PlaneStateOf(pPlane) : EPS_LANDED;
    if (pPlane && iState != EPS_LANDING && iState != EPS_LANDED && iState != EPS_TAKINGOFF)
        attacker.m_pMember->OrderAttack(pPlane);
    else
        attacker.m_pMember->OrderGroundAttack(pTarget);
    attacker.m_pTarget = pTarget;
    ++entry.m_iAttackers;
    ++CAIGroupOrderCounter::Get().m_iAssignments;
    if (m_bFirstRoundDone)
        this->m_pController->LogAssignment(std::string(GroupOrders::NameOf(attacker.m_pMember)) + " -> " +
                                           GroupOrders::NameOf(pTarget));
}

// Needs at least one live target, which Update ensures. The priority target wins while its count
// is below the average: 6 attackers on 4 targets give 1.5, so it is filled up to 2. Otherwise the
// fewest attackers decide, and on equal counts a nearer entry, or the priority entry at any
// distance, replaces the best so far.
template <class TRecord>
int CAttackGroupOrder<TRecord>::ChooseFor(const SAttacker& attacker, int iPriority, float fRatio) const
{
    if (iPriority >= 0 && fRatio > static_cast<float>(m_liveTargets[iPriority].m_iAttackers))
        return iPriority;
    const CBasePlane* pOwn = GroupOrders::PlaneOf(attacker.m_pMember);
    const OrvexVector3f vOwn = pOwn ? pOwn->GetGlobalPosition() : OrvexVector3f(0.0f, 0.0f, 0.0f);
    auto squaredDistance = [&](int i) { return (m_liveTargets[i].m_pTarget->GetGlobalPosition() - vOwn).LengthSquared(); };
    int iBest = 0;
    float fBest = squaredDistance(0);
    for (int k = 0; k < m_liveTargets.GetCount(); ++k)
    {
        const int iAttackers = m_liveTargets[k].m_iAttackers;
        const int iBestAttackers = m_liveTargets[iBest].m_iAttackers;
        const float fDistance = squaredDistance(k);
        if (iAttackers < iBestAttackers || (k == iPriority && iAttackers == iBestAttackers) ||
            (iAttackers == iBestAttackers && fDistance < fBest))
        {
            iBest = k;
            fBest = fDistance;
        }
    }
    return iBest;
}

template <class TRecord>
void CAttackGroupOrder<TRecord>::Update(float /*fDeltaTime*/)
{
    // Attackers whose planes are lost.
    for (int i = 0; i < m_attackerList.GetCount();)
    {
        const CBasePlane* pPlane = GroupOrders::PlaneOf(m_attackerList[i].m_pMember);
        // A member whose plane cannot be found is kept; only a destroyed plane removes the
        // attacker. After a removal i stays, because another entry may now fill that place.
        if (!pPlane || !pPlane->IsDestroyed())
        {
            ++i;
            continue;
        }
        if (m_attackerList[i].m_pTarget)
            Release(m_attackerList[i].m_pTarget, false);
        m_attackerList.RemoveAt(i);
    }
    // Destroyed targets wait, their attackers free; the count starts again from none.
    for (int i = 0; i < m_liveTargets.GetCount();)
    {
        CInteractiveObject* pTarget = m_liveTargets[i].m_pTarget;
        if (!pTarget->IsDestroyed())
        {
            ++i;
            continue;
        }
        // Clearing the pointers lets these attackers get a new target below. Their count
        // disappears with the live entry, so no Release is needed.
        for (int k = 0; k < m_attackerList.GetCount(); ++k)
            if (m_attackerList[k].m_pTarget == pTarget)
                m_attackerList[k].m_pTarget = nullptr;
        m_waitingTargets.PushBack(STarget{pTarget, 0});
        m_liveTargets.RemoveAt(i);
        // The quick-play form looks at the entry moved into the freed place in the same pass.
        if (!RunsWithoutTargets())
            ++i;
    }
    // Targets enabled (again).
    for (int i = m_waitingTargets.GetCount() - 1; i >= 0; --i)
    {
        // Going backwards, a removal can only bring an entry already looked at into place i.
        const STarget entry = m_waitingTargets[i];
        if (entry.m_pTarget->IsEnabled() && !entry.m_pTarget->IsDestroyed())
        {
            m_liveTargets.PushBack(entry);
            m_waitingTargets.RemoveAt(i);
        }
    }
    // Targets still waiting do not hold the order open. The return also guards the division by the
    // live count and the read of entry 0 in ChooseFor.
    if (m_liveTargets.IsEmpty())
    {
        if (!RunsWithoutTargets())
            this->m_iState = 1;
        m_bFirstRoundDone = true;
        return;
    }
    // Looked up after the lists have settled, since removals can make an index stale; nothing
    // below removes an entry.
    const int iPriority =
        m_pPriorityTarget && !m_pPriorityTarget->IsDestroyed() ? FindLive(m_pPriorityTarget, false) : -1;
    for (int i = 0; i < m_attackerList.GetCount(); ++i)
    {
        SAttacker& attacker = m_attackerList[i];
        const float fRatio = static_cast<float>(m_attackerList.GetCount()) / static_cast<float>(m_liveTargets.GetCount());
        if (attacker.m_pTarget)
        {
            // Busy attackers are pulled off other targets too, until the priority target has its
            // share: 4 attackers on 2 live targets give 2, so the switching stops at its second
            // attacker.
            if (iPriority >= 0 && fRatio > static_cast<float>(m_liveTargets[iPriority].m_iAttackers) &&
                attacker.m_pTarget != m_liveTargets[iPriority].m_pTarget)
            {
                Release(attacker.m_pTarget, true);
                Assign(attacker, iPriority);
            }
        }
        else if (GroupOrders::IsIdle(attacker.m_pMember))
            Assign(attacker, ChooseFor(attacker, iPriority, fRatio));
    }
    // Assign logs only once this is set, so the opening distribution stays out of the log.
    m_bFirstRoundDone = true;
}

template <class TRecord>
std::string CAttackGroupOrder<TRecord>::DescribeTarget() const
{
    return std::string("on ") + GroupOrders::NameOf(this->m_params.m_pTargetGroup);
}

template <class TRecord>
std::string CAttackGroupOrder<TRecord>::DescribeMembers() const
{
    return GroupOrders::DescribeAttackers(m_attackerList);
}

// The member templates are defined in this source file, so a new record type needs its own
// instantiation here to link.
template class CAttackGroupOrder<SGroupOrder_AttackGroup>;
template class CAttackGroupOrder<SGroupOrder_AttackGroup2>;
template class CAttackGroupOrder<SGroupOrder_AttackGroup_QP>;
