/*
 * Runs three orders for a group of AI planes: escort the player in formation, attack whoever
 * targets the player, and attack flagged targets at will. Start gathers members and targets,
 * Update hands out orders, and m_iState becomes 1 when the player's plane is gone or no target is
 * left to give. The two attack orders share a template that pairs attackers with target entries
 * and counts the attackers on each entry. Target choice depends on those counts, so both Updates
 * begin with CleanUp, which keeps them in step with the attacker list.
 */
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"

// --- Follow the player -------------------------------------------------------------------------

CGroupOrder_FollowPlayer_PP::~CGroupOrder_FollowPlayer_PP() { delete m_pFormation; }

void CGroupOrder_FollowPlayer_PP::Start()
{
    // Set before the loop below, because AddMember ignores members while the order is inactive or
    // has no formation.
    m_bActive = true;
    m_pPlayerPlane = GroupOrders::AsPlaneTarget(m_params.m_pPlayerObject);
    // A second Start without a Stop in between would otherwise leak the previous formation.
    delete m_pFormation;
    m_pFormation = nullptr;
    // With an empty group the order is active but has no formation: AddMember then adds nobody and
    // GiveOrder uses a zero offset.
    if (!m_pController || m_pController->GetMemberCount() == 0)
        return;
    m_pFormation = CreateFormation(m_params.m_eFormation, this, nullptr, FORMATION_MASK);
    for (int i = 0; i < m_pController->GetMemberCount(); ++i)
        AddMember(m_pController->GetMember(i));
}

void CGroupOrder_FollowPlayer_PP::Update(float /*fDeltaTime*/)
{
    if (m_pFormation)
        m_pFormation->Update();
    // A missing player plane counts like a destroyed one, so an order started without one sets
    // this state on its first Update.
    if (!m_pPlayerPlane || m_pPlayerPlane->IsDestroyed())
        m_iState = 1;
}

void CGroupOrder_FollowPlayer_PP::Stop()
{
    m_bActive = false;
    // Clearing the pointer keeps the destructor or a second Stop from deleting the formation
    // again, and makes Update skip it.
    delete m_pFormation;
    m_pFormation = nullptr;
}

void CGroupOrder_FollowPlayer_PP::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    // The player's own plane (in the wingmen group, its pilot idle) never escorts itself.
    if (m_bActive && m_pFormation && GroupOrders::IsEligible(pMember) && GroupOrders::PlaneOf(pMember) &&
        GroupOrders::PlaneOf(pMember) != m_pPlayerPlane)
        m_pFormation->AddMember(pMember);
}

void CGroupOrder_FollowPlayer_PP::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (m_pFormation)
        m_pFormation->RemoveMember(pMember);
}

void CGroupOrder_FollowPlayer_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember || !m_pPlayerPlane)
        return;
    const CBasePlane* pOwn = GroupOrders::PlaneOf(pMember);
    // A plane that is not enabled is first put in its formation place, but only while the player's
    // plane is flying. The escort order follows in either case.
    if (pOwn && !pOwn->IsEnabled() && m_pFormation && GroupOrders::PlaneStateOf(m_pPlayerPlane) == EPS_FLYING)
        m_pFormation->PlaceMember(pMember, m_pPlayerPlane);
    const OrvexVector3f o =
        m_pFormation ? m_pFormation->GetSlotOffset(pMember->GetFormationSlot()) : OrvexVector3f(0.0f, 0.0f, 0.0f);
    pMember->OrderEscort(m_pPlayerPlane, o.x, o.y, o.z, 1.0f);
}

std::string CGroupOrder_FollowPlayer_PP::DescribeTarget() const
{
    return std::string("on ") + GroupOrders::NameOf(m_params.m_pPlayerObject);
}

// --- The wingman attack orders' lists ----------------------------------------------------------

template <class TRecord>
int CWingmanAttackOrder<TRecord>::Find(const TTargets& targets, const CInteractiveObject* pTarget, bool bLast)
{
    return GroupOrders::FindTargetEntry(targets, pTarget, bLast);
}

// Rebuilds the attacker list from the group. Everyone begins without a target, which matches the
// zero counts that both Start methods give their target entries.
template <class TRecord>
void CWingmanAttackOrder<TRecord>::CollectMembers()
{
    m_attackerList.Clear();
    for (int i = 0; this->m_pController && i < this->m_pController->GetMemberCount(); ++i)
        if (GroupOrders::IsEligible(this->m_pController->GetMember(i)) && Takes(this->m_pController->GetMember(i)))
            m_attackerList.PushBack(SAttacker{this->m_pController->GetMember(i), nullptr});
}

template <class TRecord>
void CWingmanAttackOrder<TRecord>::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    // Ignored while inactive, because Start collects the group itself. A member that joins later
    // has no target and waits for a following Update to assign one.
    if (this->m_bActive && pMember && Takes(pMember))
        m_attackerList.PushBack(SAttacker{pMember, nullptr});
}

template <class TRecord>
void CWingmanAttackOrder<TRecord>::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!this->m_bActive)
        return;
    // Removes one entry only, the last one for this member. Its target's count is given back
    // first: a target with 2 attackers drops to 1, so the remaining members are weighed correctly
    // in the next choice.
    for (int i = m_attackerList.GetCount() - 1; i >= 0; --i)
        if (m_attackerList[i].m_pMember == pMember)
        {
            const int iEntry = m_attackerList[i].m_pTarget ? Find(Counted(), m_attackerList[i].m_pTarget, true) : -1;
            if (iEntry >= 0)
                --Counted()[iEntry].m_iAttackers;
            m_attackerList.RemoveAt(i);
            return;
        }
}

template <class TRecord>
void CWingmanAttackOrder<TRecord>::CleanUp()
{
    TTargets& targets = Counted();
    // Attackers are handled before destroyed targets are dropped, while the entry each one points
    // to can still be found and its count lowered.
    GroupOrders::DropLostAttackers(m_attackerList, [&targets](const SAttacker& attacker) {
        const int iEntry = attacker.m_pTarget ? Find(targets, attacker.m_pTarget, false) : -1;
        if (iEntry >= 0)
            --targets[iEntry].m_iAttackers;
    });
    GroupOrders::DropDestroyedTargets(targets, m_attackerList);
}

template <class TRecord>
void CWingmanAttackOrder<TRecord>::Assign(SAttacker& attacker, STarget& entry)
{
    // A plane gets an air attack unless it has landed. Landed planes and targets that are not
    // planes get a ground attack.
    CBasePlane* pPlane = GroupOrders::AsPlaneTarget(entry.m_pTarget);
    if (pPlane && GroupOrders::PlaneStateOf(pPlane) != EPS_LANDED)
        attacker.m_pMember->OrderAttack(pPlane);
    else
        attacker.m_pMember->OrderGroundAttack(entry.m_pTarget);
    // The count and m_pTarget change together, because RemoveMember and CleanUp later find the
    // entry to lower through that pointer.
    ++entry.m_iAttackers;
    attacker.m_pTarget = entry.m_pTarget;
}

template <class TRecord>
std::string CWingmanAttackOrder<TRecord>::DescribeMembers() const
{
    return GroupOrders::DescribeAttackers(m_attackerList);
}

// The template bodies exist only here, so the record types in use are instantiated explicitly.
// Another record type needs its own line, or code elsewhere that uses it will not link.
template class CWingmanAttackOrder<SGroupOrder_AttackPlayersAttackers>;
template class CWingmanAttackOrder<SGroupOrder_FireAtWill>;

// --- Attack the player's attackers -------------------------------------------------------------

void CGroupOrder_AttackPlayersAttackers_PP::Start()
{
    m_fSearchTimer = 0.0f;
    m_fSearchTime = 0.0f;
    m_bActive = true;
    m_bSearching = false;
    m_pPlayerPlane = GroupOrders::AsPlaneTarget(m_params.m_pPlayerObject);
    // m_pPlayerPlane has to be set by now: CollectMembers asks Takes, which uses it to keep the
    // player's own plane out.
    CollectMembers();
    m_targets.Clear();
    const CVectorSimple<CInteractiveObject*>& attackers = m_params.m_attackers;
    for (int i = 0; i < attackers.GetCount(); ++i)
    {
        CInteractiveObject* pObject = attackers[i];
        // If no attacker passes these tests the list stays empty, and the first Update begins a
        // search.
        if (pObject && !pObject->IsDestroyed() && pObject->IsEnabled() && pObject != m_params.m_pPlayerObject)
            m_targets.PushBack(STarget{pObject, 0});
    }
}

void CGroupOrder_AttackPlayersAttackers_PP::Stop()
{
    m_bActive = false;
    m_attackerList.Clear();
    m_targets.Clear();
}

// Adds the enabled, undestroyed objects of the root group whose AI pilot is targeting the player.
// Update calls it only while the target list is empty, so it does not look for duplicates.
bool CGroupOrder_AttackPlayersAttackers_PP::Search()
{
    bool bFound = false;
    IInteractiveObjectsGroup* pRoot = m_params.m_pRootGroup;
    for (int i = 0; pRoot && m_pPlayerPlane && i < pRoot->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pRoot->GetObject(i);
        if (!pObject || pObject->IsDestroyed() || !pObject->IsEnabled() || pObject == m_params.m_pPlayerObject)
            continue;
        const CAIPlaneController* pPilot = GroupOrders::PilotOf(pObject);
        if (pPilot && pPilot->GetTarget() == m_params.m_pPlayerObject)
        {
            m_targets.PushBack(STarget{pObject, 0});
            bFound = true;
        }
    }
    return bFound;
}

void CGroupOrder_AttackPlayersAttackers_PP::Update(float fDeltaTime)
{
    CleanUp();
    // The timer starts full, so the first search comes one SEARCH_INTERVAL after the list ran
    // empty, not at once.
    if (m_targets.IsEmpty() && !m_bSearching)
    {
        m_bSearching = true;
        m_fSearchTimer = SEARCH_INTERVAL;
    }
    if (m_bSearching)
    {
        m_fSearchTimer -= fDeltaTime;
        m_fSearchTime += fDeltaTime;
        if (m_fSearchTimer <= 0.0f)
        {
            if (Search())
            {
                m_bSearching = false;
                m_fSearchTime = 0.0f;
            }
            else
            {
                m_fSearchTimer = SEARCH_INTERVAL;
                // Tested only after a failed search, so the limit is noticed in steps of
                // SEARCH_INTERVAL. m_bSearching stays set, and further Updates would go on
                // searching.
                if (m_fSearchTime > SEARCH_LIMIT)
                {
                    m_fSearchTime = 0.0f;
                    m_iState = 1;
                }
            }
        }
        // While nothing is found, idle members escort the player, spread by list index: entries 0,
        // 1 and 2 get 0, 1 and 2 times ESCORT_SPACING as their third offset. The return keeps the
        // loop below from indexing an empty target list.
        if (m_bSearching)
        {
            for (int i = 0; m_pPlayerPlane && i < m_attackerList.GetCount(); ++i)
                if (GroupOrders::IsIdle(m_attackerList[i].m_pMember))
                    m_attackerList[i].m_pMember->OrderEscort(m_pPlayerPlane, 0.0f, 0.0f,
                                                             ESCORT_SPACING * static_cast<float>(i), 1.0f);
            return;
        }
    }
    for (int i = 0; i < m_attackerList.GetCount(); ++i)
    {
        SAttacker& attacker = m_attackerList[i];
        const int32_t iType = attacker.m_pMember->GetOrderType();
        if (attacker.m_pTarget || (iType != EPOT_KEEP_ALIVE && iType != EPOT_FOLLOW))
            continue;
        // Picks the target with the fewest attackers, the earlier one on a tie. With counts 1, 0,
        // 0 the next three free members get entries 1, 2 and 0, since each Assign raises a count
        // before the next choice.
        int iBest = 0;
        for (int k = 1; k < m_targets.GetCount(); ++k)
            if (m_targets[k].m_iAttackers < m_targets[iBest].m_iAttackers)
                iBest = k;
        Assign(attacker, m_targets[iBest]);
    }
}

bool CGroupOrder_AttackPlayersAttackers_PP::Takes(const IAIPlaneControllerGroupInterface* pMember) const
{
    // Without a player plane there is nobody to keep out, so every member is taken.
    return !m_pPlayerPlane || GroupOrders::PlaneOf(pMember) != m_pPlayerPlane;
}

std::string CGroupOrder_AttackPlayersAttackers_PP::DescribeTarget() const
{
    return std::string("on the attackers of ") + GroupOrders::NameOf(m_params.m_pPlayerObject);
}

// --- Fire at will ------------------------------------------------------------------------------

void CGroupOrder_FireAtWill_PP::Start()
{
    m_bActive = true;
    CollectMembers();
    // Copies from back to front, so a list holds its targets in the reverse of the parameters'
    // order. Choose looks from the front and therefore meets the last parameter first.
    auto fill = [](TTargets& list, const CVectorSimple<CInteractiveObject*>& objects) {
        list.Clear();
        for (int i = objects.GetCount() - 1; i >= 0; --i)
            if (objects[i] && objects[i]->IsEnabled())
                list.PushBack(STarget{objects[i], 0});
    };
    fill(m_priorityList, m_params.m_priorityTargets);
    fill(m_otherList, m_params.m_otherTargets);
    m_pCurrentList = m_priorityList.IsEmpty() ? &m_otherList : &m_priorityList;
}

void CGroupOrder_FireAtWill_PP::Stop()
{
    m_bActive = false;
    m_attackerList.Clear();
    m_priorityList.Clear();
    m_otherList.Clear();
}

// Returns an index into the current list, which must not be empty because entry 0 is read in any
// case. Distances stay squared to spare the root, so NEAR_SQUARED is a squared length too.
int CGroupOrder_FireAtWill_PP::Choose(const CBasePlane* pOwn) const
{
    const TTargets& list = *m_pCurrentList;
    const OrvexVector3f vOwn = pOwn ? pOwn->GetGlobalPosition() : OrvexVector3f(0.0f, 0.0f, 0.0f);
    auto squared = [&](int i) { return (list[i].m_pTarget->GetGlobalPosition() - vOwn).LengthSquared(); };
    int p = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        if (!list[i].m_pTarget->IsDestroyed())
        {
            p = i;
            break;
        }
    float d = squared(p);
    // A first target that is near and unattacked is taken at once, even if another is closer.
    // Otherwise closer ones are tried, but a near one only if nobody attacks it. With N for
    // NEAR_SQUARED: the first at 4N gives way to one at 2N even if that is attacked, and one at
    // 0.5N then wins only with no attackers.
    if (d >= NEAR_SQUARED || list[p].m_iAttackers > 0)
        for (int i = 1; i < list.GetCount(); ++i)
        {
            const float fSquared = squared(i);
            if (fSquared < d)
            {
                d = fSquared;
                if (fSquared > NEAR_SQUARED || list[i].m_iAttackers == 0)
                    p = i;
            }
        }
    return p;
}

void CGroupOrder_FireAtWill_PP::Update(float /*fDeltaTime*/)
{
    CleanUp();
    // Changing to the other list uses up this Update, and its targets are handed out from the next
    // one. The order ends only when that list is empty as well.
    if (m_pCurrentList->IsEmpty())
    {
        if (m_pCurrentList == &m_otherList)
            m_iState = 1;
        else
            m_pCurrentList = &m_otherList;
        return;
    }
    // Assign raises the count before the next member chooses, so members served in the same frame
    // already see each other's targets.
    for (int i = 0; i < m_attackerList.GetCount(); ++i)
    {
        SAttacker& attacker = m_attackerList[i];
        if (!attacker.m_pTarget && GroupOrders::IsIdle(attacker.m_pMember))
            Assign(attacker, (*m_pCurrentList)[Choose(GroupOrders::PlaneOf(attacker.m_pMember))]);
    }
}

std::string CGroupOrder_FireAtWill_PP::DescribeTarget() const
{
    return std::string("on the flagged targets of ") + GroupOrders::NameOf(m_params.m_pRootGroup);
}
