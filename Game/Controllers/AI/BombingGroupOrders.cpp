/*
 * Sends a group's bombers on bombing runs in formation, against one object or against a target
 * group. In the second case several orders in a tree of groups may fly one formation: the first
 * creates it, later ones find it through the hierarchy and join, and the last to leave deletes it.
 * Update drops lost bombers and targets and gives the runs out again when a bomber is idle or off
 * the leader's target. Formation membership has to be settled before a run is ordered, since the
 * leader flag and the choice of target read the formation.
 */
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <algorithm>
#include <cmath>

namespace
{
// True for the formation's leader, for every bomber without a formation shape or leader plane.
bool IsBombingLeader(const IAIPlaneControllerGroupInterface* pMember, const CFormation* pFormation, int32_t iKind)
{
    const CBasePlane* pLeaderPlane = pFormation ? pFormation->GetLeaderPlane() : nullptr;
    return !pLeaderPlane || iKind == 0 || GroupOrders::PlaneOf(pMember) == pLeaderPlane;
}

CInteractiveObject* PilotTargetOf(const CBasePlane* pPlane)
{
    const CAIPlaneController* pPilot = GroupOrders::PilotOf(const_cast<CBasePlane*>(pPlane));
    return pPilot ? pPilot->GetTarget() : nullptr;
}
} // namespace

// --- Bomb one object ---------------------------------------------------------------------------

void CGroupOrder_BombObject_PP::Start()
{
    m_bActive = true;
    Form(m_params.m_eFormation, 0);
    for (int i = 0; m_pController && i < m_pController->GetMemberCount(); ++i)
        if (GroupOrders::IsEligible(m_pController->GetMember(i)))
            GiveOrder(m_pController->GetMember(i));
}

void CGroupOrder_BombObject_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (pMember && m_params.m_pTarget)
        pMember->OrderBombingRun(m_params.m_pTarget, IsBombingLeader(pMember, m_pFormation, m_params.m_eFormation),
                                 m_params.m_fBombingSpeed, m_params.m_fBombingHeight);
}

void CGroupOrder_BombObject_PP::Update(float /*fDeltaTime*/)
{
    if (m_pFormation)
        m_pFormation->Update();
    const CInteractiveObject* pTarget = m_params.m_pTarget;
    // A disabled target ends this order as well, whereas the group order, once started, drops only
    // targets that are destroyed.
    if (!pTarget || pTarget->IsDestroyed() || !pTarget->IsEnabled())
        m_iState = 1;
}

void CGroupOrder_BombObject_PP::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    // Without a formation the newcomer gets neither a place nor a run.
    if (!m_pFormation || !pMember)
        return;
    m_pFormation->AddMember(pMember);
    GiveOrder(pMember);
}

std::string CGroupOrder_BombObject_PP::DescribeTarget() const
{
    return std::string("on ") + GroupOrders::NameOf(m_params.m_pTarget);
}

// --- The shared formation ----------------------------------------------------------------------

CSharedBombingFormation::CSharedBombingFormation(CFormation* pFormation, CAIGroupController::IGroupOrder* pUser)
    : m_pFormation(pFormation)
{
    // The creating order counts as the first user and has to leave like one that joined.
    m_users.PushBack(pUser);
}

CSharedBombingFormation::~CSharedBombingFormation() { delete m_pFormation; }

void CSharedBombingFormation::Join(CAIGroupController::IGroupOrder* pUser)
{
    // Find returns the count when there is no match, so an order is entered once however often it
    // joins, and one Leave is enough.
    if (m_users.Find(pUser) >= m_users.GetCount())
        m_users.PushBack(pUser);
}

// Returns true when no user is left; the caller then has to delete this object. Only the bombers
// passed in are taken out, so planes of the other orders stay in formation.
bool CSharedBombingFormation::Leave(CAIGroupController::IGroupOrder* pUser,
                                    const CVectorSimple<IAIPlaneControllerGroupInterface*>& bombers)
{
    for (int i = 0; m_pFormation && i < bombers.GetCount(); ++i)
        m_pFormation->RemoveMember(bombers[i]);
    const int iIndex = m_users.Find(pUser);
    if (iIndex < m_users.GetCount())
        m_users.RemoveAtOrdered(iIndex);
    if (m_users.IsEmpty())
        return true;
    // The owner has to be an order that still uses the formation, so ownership passes to the first
    // remaining user.
    if (m_pFormation && m_pFormation->GetOwner() == pUser)
        m_pFormation->SetOwner(m_users[0]);
    return false;
}

// --- Bomb a group ------------------------------------------------------------------------------

CGroupOrder_BombGroup_PP::~CGroupOrder_BombGroup_PP() { LeaveFormation(); }

const CFormation* CGroupOrder_BombGroup_PP::GetFormation() const { return m_pShared ? m_pShared->Get() : nullptr; }

CBasePlane* CGroupOrder_BombGroup_PP::GetLeaderPlane() const
{
    const CFormation* pFormation = GetFormation();
    return pFormation ? pFormation->GetLeaderPlane() : nullptr;
}

// Has to run while m_bombers is still filled, because those are the planes taken out of the
// formation; Start and Stop therefore call it before they clear the list. Resetting the pointer
// makes a second call, such as Stop followed by the destructor, do nothing.
void CGroupOrder_BombGroup_PP::LeaveFormation()
{
    if (m_pShared && m_pShared->Leave(this, m_bombers))
        delete m_pShared;
    m_pShared = nullptr;
}

// Climbs from the own group as long as the parent runs a bomb-group order too, then searches
// everything below that top group for another order's shared formation. The climb ends at the
// first parent without such an order, but the search also passes through groups that run something
// else.
CSharedBombingFormation* CGroupOrder_BombGroup_PP::FindSharedFormation() const
{
    IInteractiveObjectsGroup* pTop = m_pController ? m_pController->GetGroup() : nullptr;
    auto runsBombGroup = [](const IInteractiveObjectsGroup* pGroup) {
        const CAIGroupController* pController = pGroup ? pGroup->GetController() : nullptr;
        return pController && pController->GetCurrentOrderType() == GO_BOMB_GROUP;
    };
    while (pTop && runsBombGroup(pTop->GetParent()))
        pTop = pTop->GetParent();
    // The subtree, each group before the groups inside it.
    CVectorSimple<IInteractiveObjectsGroup*> pending{13, 1.5f};
    if (pTop)
        pending.PushBack(pTop);
    // The last entry is looked at next, and children are pushed in reverse so that the first one
    // comes off first: with children B and C, C is pushed, then B, and B is visited with its whole
    // subtree before C.
    while (!pending.IsEmpty())
    {
        IInteractiveObjectsGroup* pGroup = pending[pending.GetCount() - 1];
        pending.RemoveAt(pending.GetCount() - 1);
        if (runsBombGroup(pGroup))
        {
            const auto* pOrder = dynamic_cast<const CGroupOrder_BombGroup_PP*>(
                pGroup->GetController()->GetOrder(GO_BOMB_GROUP));
            if (pOrder && pOrder != this && pOrder->m_pShared)
                return pOrder->m_pShared;
        }
        for (int i = pGroup->GetChildCount() - 1; i >= 0; --i)
            if (pGroup->GetChild(i))
                pending.PushBack(pGroup->GetChild(i));
    }
    return nullptr;
}

void CGroupOrder_BombGroup_PP::Start()
{
    LeaveFormation();
    m_bActive = true;
    m_bOwnsFormation = true;
    m_bombers.Clear();
    m_targets.Clear();
    m_pCurrentTarget = nullptr;
    if (CSharedBombingFormation* pShared = FindSharedFormation())
    {
        m_pShared = pShared;
        m_pShared->Join(this);
        m_bOwnsFormation = false;
    }
    IInteractiveObjectsGroup* pTargets = m_params.m_pTargetGroup;
    // Objects disabled at this moment are left out until the next Start. The list must be filled
    // before the member loop, because GiveOrder does nothing without targets.
    for (int i = 0; pTargets && i < pTargets->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pTargets->GetObject(i);
        if (pObject && !pObject->IsDestroyed() && pObject->IsEnabled())
            m_targets.PushBack(pObject);
    }
    for (int i = 0; m_pController && i < m_pController->GetMemberCount(); ++i)
    {
        IAIPlaneControllerGroupInterface* pMember = m_pController->GetMember(i);
        if (!GroupOrders::IsEligible(pMember))
            continue;
        // When no shared formation was found, the first eligible member creates one and the
        // following members join it.
        if (m_pShared)
            m_pShared->Get()->AddMember(pMember);
        else
            m_pShared = new CSharedBombingFormation(CreateFormation(m_params.m_eFormation, this, pMember, 0), this);
        GiveOrder(pMember);
        m_bombers.PushBack(pMember);
    }
}

void CGroupOrder_BombGroup_PP::Stop()
{
    m_bActive = false;
    LeaveFormation();
    m_bombers.Clear();
    m_targets.Clear();
}

void CGroupOrder_BombGroup_PP::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!m_bActive || !pMember)
        return;
    if (m_pShared)
        m_pShared->Get()->AddMember(pMember);
    // No run is ordered here; Update notices a bomber that is idle or not on the leader's target
    // and gives the runs out again.
    m_bombers.PushBack(pMember);
}

void CGroupOrder_BombGroup_PP::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!m_bActive)
        return;
    if (m_pShared)
        m_pShared->Get()->RemoveMember(pMember);
    for (int i = m_bombers.GetCount() - 1; i >= 0; --i)
        if (m_bombers[i] == pMember)
        {
            m_bombers.RemoveAt(i);
            return;
        }
}

// Returns an index into m_targets. Shapes other than the V and the wings take entry 0, as does a
// bomber without a plane. An empty list also returns 0, so the caller has to rule that out first.
// If no target beats the starting values, the last entry is taken.
int CGroupOrder_BombGroup_PP::ChooseTarget(const IAIPlaneControllerGroupInterface* pMember) const
{
    const CFormation* pFormation = GetFormation();
    const int32_t iKind = pFormation ? pFormation->GetKind() : CFormation::KIND_NONE;
    const CBasePlane* pPlane = GroupOrders::PlaneOf(pMember);
    if (!pPlane || m_targets.IsEmpty() ||
        (iKind != CFormation::KIND_V && iKind != CFormation::KIND_LEFT_WING && iKind != CFormation::KIND_RIGHT_WING))
        return 0;
    float fBestValue = iKind == CFormation::KIND_RIGHT_WING ? -1.0f : 1.0f;
    float fBestDistance = 1e14f;
    int iBest = m_targets.GetCount() - 1;
    const OrvexVector3f vOwn = pPlane->GetGlobalPosition();
    const OrvexVector3f vForward = pPlane->GetGlobalDirection();
    const OrvexVector3f vLeft = pPlane->GetGlobalSideDirection();
    const OrvexVector3f vAim = vOwn + vForward * pPlane->GetPlaneSpeed();
    for (int i = m_targets.GetCount() - 1; i >= 0; --i)
    {
        const CInteractiveObject* pTarget = m_targets[i];
        if (!pTarget || pTarget->IsDestroyed())
            continue;
        const OrvexVector3f d = pTarget->GetGlobalPosition() - vOwn;
        const float fLength = std::sqrt(d.LengthSquared()) * std::sqrt(vLeft.LengthSquared());
        // The cosine between the way to the target and the plane's side vector: 1 straight along
        // it, 0 dead ahead or astern, -1 on the opposite side. A target at the plane's own
        // position counts as 0 instead of dividing by zero.
        const float m = fLength > 0.0f ? std::clamp(d.Dot(vLeft) / fLength, -1.0f, 1.0f) : 0.0f;
        // With a forward vector of length 1 this holds when d points backwards. A target 100 units
        // behind gives 99 * 99 = 9801, less than 10001; one 100 units ahead gives 10201, which is
        // not.
        const bool bBehind = (d + vForward).LengthSquared() < d.LengthSquared() + 1.0f;
        // The wings choose by this value alone: from -0.7, -0.2 and 0.4 the left wing takes -0.7
        // and the right wing 0.4.
        const float s = bBehind ? -m : m;
        bool bBest = false;
        if (iKind == CFormation::KIND_V)
        {
            const float fDistance = (pTarget->GetGlobalPosition() - vAim).LengthSquared();
            // In a V a target must beat the best so far on both counts, less to the side and
            // nearer to vAim; being better on one is not enough.
            if (std::fabs(fBestValue) > std::fabs(s) && fDistance < fBestDistance)
            {
                fBestDistance = fDistance;
                bBest = true;
            }
        }
        else if (iKind == CFormation::KIND_LEFT_WING)
            bBest = fBestValue > s;
        else
            bBest = fBestValue < s;
        if (bBest)
        {
            iBest = i;
            fBestValue = s;
        }
    }
    return iBest;
}

void CGroupOrder_BombGroup_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember || m_targets.IsEmpty())
        return;
    // Chosen separately for each bomber, so after a round m_pCurrentTarget is the target of the
    // last bomber served.
    m_pCurrentTarget = m_targets[ChooseTarget(pMember)];
    pMember->OrderBombingRun(m_pCurrentTarget, IsBombingLeader(pMember, GetFormation(), m_params.m_eFormation),
                             m_params.m_fBombingSpeed, m_params.m_fBombingHeight);
    ++m_iRunsGiven;
}

void CGroupOrder_BombGroup_PP::Update(float /*fDeltaTime*/)
{
    if (m_pShared)
        m_pShared->Get()->Update();
    const CBasePlane* pLeaderPlane = GetLeaderPlane();
    const CInteractiveObject* pLeaderTarget = pLeaderPlane ? PilotTargetOf(pLeaderPlane) : nullptr;
    bool bReissue = false;
    for (int i = 0; i < m_bombers.GetCount();)
    {
        IAIPlaneControllerGroupInterface* pBomber = m_bombers[i];
        const CBasePlane* pPlane = GroupOrders::PlaneOf(pBomber);
        // Tested before the idle check, so that a lost bomber cannot cause the runs to be given
        // out again.
        if (!pPlane || pPlane->IsDestroyed() || !pBomber->IsFollowingGroupOrders())
        {
            m_bombers.RemoveAt(i);
            continue;
        }
        if (GroupOrders::IsIdle(pBomber) || (pLeaderPlane && PilotTargetOf(pPlane) != pLeaderTarget))
            bReissue = true;
        ++i;
    }
    for (int i = 0; i < m_targets.GetCount();)
    {
        if (m_targets[i] && !m_targets[i]->IsDestroyed())
        {
            ++i;
            continue;
        }
        // Entry 0 is the one that shapes without a choice of their own aim at, so its loss calls
        // for new runs.
        bReissue = bReissue || i == 0;
        m_targets.RemoveAt(i);
    }
    if (m_targets.IsEmpty())
    {
        m_iState = 1;
        return;
    }
    // One idle or straying bomber is enough to renew the runs of all, which brings the whole list
    // back to targets chosen from the same state.
    if (bReissue)
        for (int i = 0; i < m_bombers.GetCount(); ++i)
            GiveOrder(m_bombers[i]);
}

std::string CGroupOrder_BombGroup_PP::DescribeTarget() const
{
    return std::string("on ") + GroupOrders::NameOf(m_params.m_pTargetGroup);
}
