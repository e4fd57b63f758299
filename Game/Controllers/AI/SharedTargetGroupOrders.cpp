/*
 * Shares targets out among planes under two orders: one sends attackers to ram the objects of a
 * target group, the other matches the fighters of one group against each other. Start fills the
 * lists, Update first clears out the lost and then gives idle pilots a target, and Stop empties
 * the lists. Both orders keep attacker counts that steer the next choice, so whoever is assigned
 * must be counted and whoever leaves must be uncounted.
 */
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"

namespace
{
// A missing end gives 0, so without an own plane all distances tie and the strict comparisons of
// the callers leave the entry order to decide.
float SquaredDistance(const CBasePlane* pFrom, const CInteractiveObject* pTo)
{
    if (!pFrom || !pTo)
        return 0.0f;
    return (pTo->GetGlobalPosition() - pFrom->GetGlobalPosition()).LengthSquared();
}
} // namespace

// --- Kamikaze on a group -----------------------------------------------------------------------

float CGroupOrder_KamikazeGroup_PP::CostOf(const IAIPlaneControllerGroupInterface* pMember,
                                           const CInteractiveObject* pTarget)
{
    // The part of a target's share that one attacker uses up. A target of 50 hit points against a
    // plane type of 100 costs 0.5, taking a fresh share from 1 to 0.5. A missing plane or target
    // costs 0, which leaves the share alone.
    const CBasePlane* pPlane = GroupOrders::PlaneOf(pMember);
    if (!pPlane || !pTarget)
        return 0.0f;
    // The plane type's initial hit points; the plane's own maximum when the type has no record.
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pConfig =
        pGlobalData ? const_cast<CGlobalData*>(pGlobalData)->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType())
                    : nullptr;
    float fHitPoints = pConfig ? pConfig->m_ObjectDesc.m_fHitPoints : 0.0f;
    // Also reached by a record whose hit points are 0 or less, not just by a missing one.
    if (!(fHitPoints > 0.0f))
        fHitPoints = pPlane->GetDesc().m_fMaxHitPoints;
    // An attacker without hit points covers its target whole.
    return fHitPoints > 0.0f ? pTarget->GetDesc().m_fMaxHitPoints / fHitPoints : 1.0f;
}

int CGroupOrder_KamikazeGroup_PP::Find(const CInteractiveObject* pTarget, bool bLast) const
{
    return GroupOrders::FindTargetEntry(m_targets, pTarget, bLast);
}

void CGroupOrder_KamikazeGroup_PP::Release(const SAttacker& attacker, bool bLast)
{
    // An attacker not yet sent, or one whose target has left the list, has nothing to give back.
    const int iEntry = attacker.m_pTarget ? Find(attacker.m_pTarget, bLast) : -1;
    if (iEntry < 0)
        return;
    --m_targets[iEntry].m_iAttackers;
    // The cost kept from the sending: the target may be gone by now, the pilot going.
    m_targets[iEntry].m_fShare += attacker.m_fCost;
}

void CGroupOrder_KamikazeGroup_PP::Start()
{
    m_bActive = true;
    m_attackerList.Clear();
    m_targets.Clear();
    m_pPriorityTarget = nullptr;
    for (int i = 0; m_pController && i < m_pController->GetMemberCount(); ++i)
        if (GroupOrders::IsEligible(m_pController->GetMember(i)))
            m_attackerList.PushBack(SAttacker{m_pController->GetMember(i), nullptr, 0.0f});
    IInteractiveObjectsGroup* pTargets = m_params.m_pTargetGroup;
    for (int i = 0; pTargets && i < pTargets->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pTargets->GetObject(i);
        if (!pObject || pObject->IsDestroyed() || !pObject->IsEnabled())
            continue;
        m_targets.PushBack(STarget{pObject, 0, 1.0f});
        // The first plane in group order with a non-zero m_iPlayer is taken; later ones are
        // ordinary entries.
        if (!m_pPriorityTarget && GroupOrders::AsPlaneTarget(pObject) && pObject->GetDesc().m_iPlayer != 0)
            m_pPriorityTarget = pObject;
    }
}

void CGroupOrder_KamikazeGroup_PP::Stop()
{
    m_bActive = false;
    m_attackerList.Clear();
    m_targets.Clear();
}

void CGroupOrder_KamikazeGroup_PP::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    // Before Start a newcomer is ignored, as Start collects the members itself. Afterwards it
    // waits without a target for an Update that finds it idle.
    if (m_bActive && pMember)
        m_attackerList.PushBack(SAttacker{pMember, nullptr, 0.0f});
}

void CGroupOrder_KamikazeGroup_PP::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!m_bActive)
        return;
    for (int i = m_attackerList.GetCount() - 1; i >= 0; --i)
        if (m_attackerList[i].m_pMember == pMember)
        {
            // The release reads the attacker's target and cost, so it must come before the
            // removal.
            Release(m_attackerList[i], true);
            m_attackerList.RemoveAt(i);
            return;
        }
}

// Returns the index of the entry to attack. The list must not be empty, since the search starts
// from entry 0 unchecked.
int CGroupOrder_KamikazeGroup_PP::Choose(const SAttacker& attacker) const
{
    const CBasePlane* pOwn = GroupOrders::PlaneOf(attacker.m_pMember);
    // The priority target comes first only while nobody is on it; once attacked it competes like
    // the others.
    if (m_pPriorityTarget && !m_pPriorityTarget->IsDestroyed())
    {
        const int iPriority = Find(m_pPriorityTarget, false);
        if (iPriority >= 0 && m_targets[iPriority].m_iAttackers == 0)
            return iPriority;
    }
    int iBest = 0;
    for (int k = 0; k < m_targets.GetCount(); ++k)
    {
        const STarget& best = m_targets[iBest];
        const STarget& candidate = m_targets[k];
        const float fCandidate = SquaredDistance(pOwn, candidate.m_pTarget);
        const float fBest = SquaredDistance(pOwn, best.m_pTarget);
        // Planes are judged by attackers, other objects by share and distance. Another object must
        // be nearer, and the best so far must have a share of at least 1 or a larger one than the
        // candidate: with the best at 0.5, a nearer object at 1 is passed over and one at 0.25 is
        // taken.
        if (GroupOrders::AsPlaneTarget(candidate.m_pTarget))
        {
            // Fewer attackers win at any distance: a plane with 0 at 900 units beats one with 1 at
            // 200. Distance only settles equal counts.
            if (candidate.m_iAttackers < best.m_iAttackers ||
                (candidate.m_iAttackers == best.m_iAttackers && fCandidate < fBest))
                iBest = k;
        }
        else if ((best.m_fShare > candidate.m_fShare || best.m_fShare >= 1.0f) &&
                 !candidate.m_pTarget->IsDestroyed() && fCandidate < fBest)
            iBest = k;
    }
    return iBest;
}

void CGroupOrder_KamikazeGroup_PP::Update(float /*fDeltaTime*/)
{
    // Lost attackers give back their count and share before anyone is sent, so that Choose works
    // on current figures.
    GroupOrders::DropLostAttackers(m_attackerList, [this](const SAttacker& attacker) { Release(attacker, false); });
    GroupOrders::DropDestroyedTargets(m_targets, m_attackerList);
    // Leaving here also keeps Choose from reading entry 0 of an empty list. A null or empty target
    // group ends up here on the first Update.
    if (m_targets.IsEmpty())
    {
        m_iState = 1;
        return;
    }
    for (int i = 0; i < m_attackerList.GetCount(); ++i)
    {
        SAttacker& attacker = m_attackerList[i];
        // A pilot with a recorded target is not ordered again, even when idle.
        if (attacker.m_pTarget || !GroupOrders::IsIdle(attacker.m_pMember))
            continue;
        STarget& entry = m_targets[Choose(attacker)];
        CBasePlane* pPlane = GroupOrders::AsPlaneTarget(entry.m_pTarget);
        // A landed plane gets the ground order, like the objects that are not planes.
        if (pPlane && GroupOrders::PlaneStateOf(pPlane) != EPS_LANDED)
            attacker.m_pMember->OrderKamikaze(pPlane);
        else
            attacker.m_pMember->OrderGroundKamikaze(entry.m_pTarget);
        attacker.m_pTarget = entry.m_pTarget;
        attacker.m_fCost = CostOf(attacker.m_pMember, entry.m_pTarget);
        // Counted at once for the next pilot in this pass: with two unattacked planes as the only
        // targets, the second pilot takes the other one.
        ++entry.m_iAttackers;
        entry.m_fShare -= attacker.m_fCost;
    }
}

std::string CGroupOrder_KamikazeGroup_PP::DescribeTarget() const
{
    return std::string("on ") + GroupOrders::NameOf(m_params.m_pTargetGroup);
}

std::string CGroupOrder_KamikazeGroup_PP::DescribeMembers() const { return GroupOrders::DescribeAttackers(m_attackerList); }

// --- Free for all ------------------------------------------------------------------------------

void CGroupOrder_MultiPlayerFreeForAll_PP::Start()
{
    m_bActive = true;
    m_activeEntries.Clear();
    m_inactiveEntries.Clear();
    IInteractiveObjectsGroup* pGroup = m_params.m_pGroup;
    for (int i = pGroup ? pGroup->GetObjectCount() - 1 : -1; i >= 0; --i)
    {
        CInteractiveObject* pObject = pGroup->GetObject(i);
        IAIPlaneControllerGroupInterface* pMember = GroupOrders::PilotOf(pObject);
        if (!pMember)
            continue;
        const SFighter fighter{pMember, nullptr, 0};
        // Disabled or destroyed planes are set aside rather than dropped, so that Update can bring
        // them in when they return.
        if (!pObject->IsEnabled() || pObject->IsDestroyed())
            m_inactiveEntries.PushBack(fighter);
        else
            m_activeEntries.PushBack(fighter);
    }
}

void CGroupOrder_MultiPlayerFreeForAll_PP::Stop()
{
    m_bActive = false;
    m_activeEntries.Clear();
    m_inactiveEntries.Clear();
}

int CGroupOrder_MultiPlayerFreeForAll_PP::FindActive(const IAIPlaneControllerGroupInterface* pMember) const
{
    for (int i = 0; pMember && i < m_activeEntries.GetCount(); ++i)
        if (m_activeEntries[i].m_pMember == pMember)
            return i;
    return -1;
}

void CGroupOrder_MultiPlayerFreeForAll_PP::LeaveOpponent(SFighter& fighter)
{
    const int iOpponent = FindActive(fighter.m_pOpponent);
    // A null or inactive opponent is not found and needs no uncounting, as its count is zeroed
    // when Update sets it aside.
    if (iOpponent >= 0 && m_activeEntries[iOpponent].m_iChasers > 0)
        --m_activeEntries[iOpponent].m_iChasers;
    fighter.m_pOpponent = nullptr;
}

void CGroupOrder_MultiPlayerFreeForAll_PP::Forget(IAIPlaneControllerGroupInterface* pMember)
{
    // No chaser count is lowered here: the callers have already removed the member's entry, which
    // held it. The cleared fighters choose anew in the next matching.
    for (int i = 0; i < m_activeEntries.GetCount(); ++i)
        if (m_activeEntries[i].m_pOpponent == pMember)
            m_activeEntries[i].m_pOpponent = nullptr;
}

void CGroupOrder_MultiPlayerFreeForAll_PP::ForgetMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember)
        return;
    const int iActive = FindActive(pMember);
    if (iActive >= 0)
    {
        // The opponent is uncounted while the entry still exists; after the removal the index
        // would no longer mean this fighter.
        LeaveOpponent(m_activeEntries[iActive]);
        m_activeEntries.RemoveAt(iActive);
        Forget(pMember);
    }
    for (int i = m_inactiveEntries.GetCount() - 1; i >= 0; --i)
        if (m_inactiveEntries[i].m_pMember == pMember)
            m_inactiveEntries.RemoveAt(i);
}

void CGroupOrder_MultiPlayerFreeForAll_PP::Update(float /*fDeltaTime*/)
{
    // Runs backwards so that a removal does not skip an entry. A returning fighter has no
    // opponent, so the last loop matches it in the same pass.
    for (int i = m_inactiveEntries.GetCount() - 1; i >= 0; --i)
    {
        const CBasePlane* pPlane = GroupOrders::PlaneOf(m_inactiveEntries[i].m_pMember);
        if (pPlane && pPlane->IsEnabled() && !pPlane->IsDestroyed())
        {
            m_activeEntries.PushBack(m_inactiveEntries[i]);
            m_inactiveEntries.RemoveAt(i);
        }
    }
    for (int i = m_activeEntries.GetCount() - 1; i >= 0; --i)
    {
        const CBasePlane* pPlane = GroupOrders::PlaneOf(m_activeEntries[i].m_pMember);
        if (pPlane && pPlane->IsEnabled() && !pPlane->IsDestroyed())
            continue;
        // Its own opponent loses a chaser (it chooses anew when it returns), and those after it
        // lose their opponent.
        LeaveOpponent(m_activeEntries[i]);
        // Copied after leaving the opponent, so that it is stored without one, and before the
        // removal ends the entry.
        SFighter fighter = m_activeEntries[i];
        m_activeEntries.RemoveAt(i);
        Forget(fighter.m_pMember);
        // Its chasers have just forgotten it, so it must come back with none counted.
        fighter.m_iChasers = 0;
        m_inactiveEntries.PushBack(fighter);
    }
    for (int e = m_activeEntries.GetCount() - 1; e >= 0; --e)
    {
        // A busy fighter keeps its opponent; an idle one is matched again, perhaps with the same
        // plane.
        if (m_activeEntries[e].m_pOpponent && !GroupOrders::IsIdle(m_activeEntries[e].m_pMember))
            continue;
        // Its old opponent is left first, so that the counts stay true.
        LeaveOpponent(m_activeEntries[e]);
        const CBasePlane* pOwn = GroupOrders::PlaneOf(m_activeEntries[e].m_pMember);
        int iChoice = -1;
        for (int k = m_activeEntries.GetCount() - 1; k >= 0; --k)
        {
            if (k == e)
                continue;
            // The first other fighter from the back is taken whatever its chasers, so a fighter
            // that is not alone gets an opponent.
            if (iChoice < 0)
            {
                iChoice = k;
                continue;
            }
            const CBasePlane* pCandidate = GroupOrders::PlaneOf(m_activeEntries[k].m_pMember);
            const CBasePlane* pChosen = GroupOrders::PlaneOf(m_activeEntries[iChoice].m_pMember);
            // A nearer fighter replaces the choice only with at most 1 chaser. With new fighters
            // 0, 1 and 2 at 0, 100 and 300 units along a line, 2 takes 1, then 1 takes 0, then 0
            // takes 1, which now has two chasers.
            if (m_activeEntries[k].m_iChasers <= 1 && SquaredDistance(pOwn, pCandidate) < SquaredDistance(pOwn, pChosen))
                iChoice = k;
        }
        // A lone fighter stays without an opponent and is tried again on the next Update.
        if (iChoice < 0)
            continue;
        SFighter& chosen = m_activeEntries[iChoice];
        m_activeEntries[e].m_pOpponent = chosen.m_pMember;
        ++chosen.m_iChasers;
        if (CBasePlane* pTarget = GroupOrders::PlaneOf(chosen.m_pMember))
            m_activeEntries[e].m_pMember->OrderAttack(pTarget);
    }
}

std::string CGroupOrder_MultiPlayerFreeForAll_PP::DescribeTarget() const
{
    return std::string("in ") + GroupOrders::NameOf(m_params.m_pGroup);
}

std::string CGroupOrder_MultiPlayerFreeForAll_PP::DescribeMembers() const
{
    const int iCount = m_activeEntries.GetCount();
    // Gives text such as "2 fighters: A -> B, B -> none"; an empty list gives just "0 fighters".
    std::string sText = std::to_string(iCount) + (iCount == 1 ? " fighter" : " fighters");
    for (int i = 0; i < iCount; ++i)
        sText += std::string(i == 0 ? ": " : ", ") + GroupOrders::NameOf(m_activeEntries[i].m_pMember) + " -> " +
                 (m_activeEntries[i].m_pOpponent ? GroupOrders::NameOf(m_activeEntries[i].m_pOpponent) : "none");
    return sText;
}
