/*
 * Runs the group orders in which one member leads and the others keep station on it. Starting an
 * order builds a CFormation from the controller's eligible members; the formation calls back
 * GiveOrder when its leader needs the group's own task, and Update drives the formation and sets
 * m_iState to 1 once the task is over. The escort orders also register on the bullet-hit events of
 * the planes they guard and send one free member against a hostile shooter. Those registrations
 * must be taken back before the order or its records are deleted, and life watches tell whether
 * the plane still exists.
 */
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"

// --- The led formation -------------------------------------------------------------------------

template <class TRecord>
CLedFormationOrder<TRecord>::~CLedFormationOrder()
{
    delete m_pFormation;
}

// Builds the formation anew; the order owns it and deletes the previous one. The first eligible
// member becomes leader and the later ones join in controller order. The new formation calls this
// order's GiveOrder for the leader before m_pFormation is assigned, so whatever GiveOrder reads
// must be set before Form is called. With no eligible member m_pFormation stays null and the
// result is false.
template <class TRecord>
bool CLedFormationOrder<TRecord>::Form(int32_t iKind, int32_t iMask)
{
    delete m_pFormation;
    m_pFormation = nullptr;
    for (int i = 0; this->m_pController && i < this->m_pController->GetMemberCount(); ++i)
    {
        IAIPlaneControllerGroupInterface* pMember = this->m_pController->GetMember(i);
        if (!GroupOrders::IsEligible(pMember))
            continue;
        if (m_pFormation)
            m_pFormation->AddMember(pMember);
        else
            m_pFormation = CreateFormation(iKind, this, pMember, iMask);
    }
    return m_pFormation != nullptr;
}

// With m_pFormation null again, later AddMember and RemoveMember calls of this class do nothing
// and GetLeaderPlane returns null, so the controller may go on calling them after the order has
// stopped.
template <class TRecord>
void CLedFormationOrder<TRecord>::Stop()
{
    this->m_bActive = false;
    delete m_pFormation;
    m_pFormation = nullptr;
}

// The newcomer only joins the list here; it gets its flying order when the formation next
// re-arranges, which happens in an Update.
template <class TRecord>
void CLedFormationOrder<TRecord>::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (m_pFormation && pMember)
        m_pFormation->AddMember(pMember);
}

template <class TRecord>
void CLedFormationOrder<TRecord>::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (m_pFormation)
        m_pFormation->RemoveMember(pMember);
}

template <class TRecord>
CBasePlane* CLedFormationOrder<TRecord>::GetLeaderPlane() const
{
    return m_pFormation ? m_pFormation->GetLeaderPlane() : nullptr;
}

// The template's member functions are defined in this .cpp, so each record type used elsewhere
// must be instantiated here or the program will not link.
template class CLedFormationOrder<SGroupOrder_FlyTo>;
template class CLedFormationOrder<SGroupOrder_FollowPath>;
template class CLedFormationOrder<SGroupOrder_Escort>;
template class CLedFormationOrder<SGroupOrder_EscortGroup>;
template class CLedFormationOrder<SGroupOrder_BombObject>;

// --- Fly to ------------------------------------------------------------------------------------

void CGroupOrder_FlyTo_PP::Start()
{
    m_bActive = true;
    Form(m_params.m_eFormation, 0);
}

void CGroupOrder_FlyTo_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember)
        return;
    const OrvexVector3f& v = m_params.m_vPosition;
    pMember->OrderFlyTo(v.x, v.y, v.z, v.w, m_params.m_fSpeed);
}

// The order ends when no member with a living plane has anything left to do. The whole controller
// is counted, not just the formation: with one member destroyed, one idle and one flying, iBusy is
// 1 and the order goes on. A group without members ends it at once.
void CGroupOrder_FlyTo_PP::Update(float /*fDeltaTime*/)
{
    // Comes before the count because a re-arrangement may give idle members new orders, which the
    // count should see.
    if (m_pFormation)
        m_pFormation->Update();
    int iBusy = 0;
    for (int i = 0; m_pController && i < m_pController->GetMemberCount(); ++i)
    {
        const IAIPlaneControllerGroupInterface* pMember = m_pController->GetMember(i);
        const CBasePlane* pPlane = GroupOrders::PlaneOf(pMember);
        if (pPlane && !pPlane->IsDestroyed() && !GroupOrders::IsIdle(pMember))
            ++iBusy;
    }
    if (iBusy == 0)
        m_iState = 1;
}

// --- Follow a path -----------------------------------------------------------------------------

void CGroupOrder_FollowPath_PP::Start()
{
    m_bActive = true;
    // Cleared before Form, since Form leads to GiveOrder, which reads the start index and then
    // fills these fields. Clearing them afterwards would lose track of the order just given.
    m_pPathOrder = nullptr;
    m_PathOrderWatch = CLifeWatch();
    m_pPathLeader = nullptr;
    m_iReached = 0;
    Form(m_params.m_eFormation, 0);
}

// While the path order lives, its own index is the truth; otherwise the index saved in m_iReached
// is used.
int32_t CGroupOrder_FollowPath_PP::GetReachedIndex() const
{
    const auto* pPath = dynamic_cast<const CFollowPathOrder*>(LivePathOrder());
    return pPath ? pPath->GetIndex() : m_iReached;
}

// When the member flying the path leaves, its progress is saved before the pointers to it are
// dropped. If it was heading for point 4, m_iReached becomes 4 and the next leader is given the
// path from point 4, not from the beginning.
void CGroupOrder_FollowPath_PP::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (pMember && pMember == m_pPathLeader)
    {
        m_iReached = GetReachedIndex();
        m_pPathOrder = nullptr;
        m_pPathLeader = nullptr;
    }
    CLedFormationOrder::RemoveMember(pMember);
}

// The start index is read before m_pPathOrder is replaced, as it may come from the old order. The
// watch is taken from the new order so that Update can tell when the pilot has deleted it. If the
// pilot returns no order, the index goes back to m_iReached and the next attempt starts from the
// same point.
void CGroupOrder_FollowPath_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember)
        return;
    const int32_t iStart = GetReachedIndex();
    m_pPathOrder = pMember->OrderFollowPath(m_params.m_pPath, m_params.m_fSpeed, m_params.m_fPointRadius, iStart);
    m_PathOrderWatch = m_pPathOrder ? m_pPathOrder->GetLifeMark().Watch() : CLifeWatch();
    m_pPathLeader = m_pPathOrder ? pMember : nullptr;
    if (!m_pPathOrder)
        m_iReached = iStart;
}

void CGroupOrder_FollowPath_PP::Update(float /*fDeltaTime*/)
{
    if (!m_pFormation)
        return;
    if (m_pPathLeader && !m_PathOrderWatch.IsAlive())
    {
        // The leader's pilot has made its orders anew (it moved to another cockpit) and the path
        // order went with them: the leader is idle short of the path's end, and is given the path
        // again from the point it headed for at the last update.
        IAIPlaneControllerGroupInterface* pLeader = m_pPathLeader;
        // With the dead order forgotten, GetReachedIndex inside GiveOrder falls back on
        // m_iReached.
        m_pPathOrder = nullptr;
        m_pPathLeader = nullptr;
        if (m_pFormation->GetLeader() == pLeader)
            GiveOrder(pLeader);
    }
    // Saved at each update, because the live index is lost together with the path order.
    m_iReached = GetReachedIndex();
    // The leader given the path is idle past its end (the formation would give it the path
    // again); a member just made leader is still to be given it.
    if (m_pPathLeader && m_pFormation->GetLeader() == m_pPathLeader && GroupOrders::IsIdle(m_pPathLeader))
    {
        m_iState = 1;
        return;
    }
    m_pFormation->Update();
}

// --- Escort defence ----------------------------------------------------------------------------

namespace GroupOrders
{
// Picks at most one defender per shooter. The first pass returns null if a living member's pilot
// already has the shooter as its target, so repeated hits do not pull the whole group away. The
// second takes the last eligible member that is neither attacking nor evading; going backwards
// spares the first members, among which Form looks for its leader.
IAIPlaneControllerGroupInterface* ChooseDefender(const CAIGroupController* pController,
                                                 const CInteractiveObject* pShooter)
{
    if (!pController || !pShooter)
        return nullptr;
    for (int i = pController->GetMemberCount() - 1; i >= 0; --i)
    {
        IAIPlaneControllerGroupInterface* pMember = pController->GetMember(i);
        CBasePlane* pPlane = PlaneOf(pMember);
        const CAIPlaneController* pPilot = PilotOf(pPlane);
        if (pPlane && !pPlane->IsDestroyed() && pPilot && pPilot->GetTarget() == pShooter)
            return nullptr;
    }
    for (int i = pController->GetMemberCount() - 1; i >= 0; --i)
    {
        IAIPlaneControllerGroupInterface* pMember = pController->GetMember(i);
        if (pMember && (pMember->GetOrderTypeBits() & (EPOT_ATTACK | EPOT_EVADE)) == 0 && IsEligible(pMember))
            return pMember;
    }
    return nullptr;
}

// Null when the bullet, its weapon or the weapon's owner is missing; callers take that as no one
// to answer.
CInteractiveObject* ShooterOf(IBullet* pBullet)
{
    IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
    return pWeapon ? pWeapon->GetOwner() : nullptr;
}
} // namespace GroupOrders

// --- Escort one object -------------------------------------------------------------------------

CGroupOrder_Escort_PP::~CGroupOrder_Escort_PP() { Listen(false); }

// Moves the registration in one step: the old one is removed first, so calling this twice with
// true still leaves a single handler. The watch is asked before m_pListened is touched, because
// the escorted plane may have been deleted meanwhile. An escorted object that is not a plane is
// not listened to.
void CGroupOrder_Escort_PP::Listen(bool bOn)
{
    if (m_pListened && m_ListenedWatch.IsAlive())
        m_pListened->GetBulletHitEvent().Remove(this, &CGroupOrder_Escort_PP::OnEscortedHit);
    m_pListened = bOn ? GroupOrders::AsPlaneTarget(m_params.m_pEscorted) : nullptr;
    m_ListenedWatch = m_pListened ? m_pListened->GetLifeMark().Watch() : CLifeWatch();
    if (m_pListened)
        m_pListened->GetBulletHitEvent().Add(this, &CGroupOrder_Escort_PP::OnEscortedHit);
}

void CGroupOrder_Escort_PP::Start()
{
    m_bActive = true;
    Form(m_params.m_eFormation, 0);
    Listen(true);
}

// Only a plane can be the target of OrderEscort, so any other object is followed instead, with
// SURFACE_ESCORT_HEIGHT as the third offset.
void CGroupOrder_Escort_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember || !m_params.m_pEscorted)
        return;
    if (CBasePlane* pEscorted = GroupOrders::AsPlaneTarget(m_params.m_pEscorted))
        pMember->OrderEscort(pEscorted, 0.0f, 0.0f, 0.0f, 1.0f);
    else
        pMember->OrderFollow(m_params.m_pEscorted, 0.0f, 0.0f, SURFACE_ESCORT_HEIGHT, 1.0f);
}

void CGroupOrder_Escort_PP::Update(float /*fDeltaTime*/)
{
    if (m_pFormation)
        m_pFormation->Update();
    const CInteractiveObject* pEscorted = m_params.m_pEscorted;
    if (!pEscorted || pEscorted->IsDestroyed() || !pEscorted->IsEnabled())
        m_iState = 1;
}

void CGroupOrder_Escort_PP::Stop()
{
    CLedFormationOrder::Stop();
    // Without this a hit on the escorted plane would still send members to attack after the order
    // has stopped.
    Listen(false);
}

void CGroupOrder_Escort_PP::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!m_bActive)
        return;
    CLedFormationOrder::AddMember(pMember);
    Listen(true);
}

void CGroupOrder_Escort_PP::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!m_bActive)
        return;
    CLedFormationOrder::RemoveMember(pMember);
    Listen(false);
}

// Answers only a living plane of another side, so friendly fire sends nobody. ChooseDefender may
// still return null, and then the hit is neither answered nor counted in m_iDefences.
void CGroupOrder_Escort_PP::OnEscortedHit(IBullet* pBullet)
{
    CInteractiveObject* pShooter = GroupOrders::ShooterOf(pBullet);
    CBasePlane* pShooterPlane = GroupOrders::AsPlaneTarget(pShooter);
    // The air attack needs the shooter's cockpit: a gun on a ship or a vehicle is not answered.
    if (!pShooterPlane || !m_params.m_pEscorted || pShooterPlane->IsDestroyed() ||
        pShooter->GetDesc().m_eConflictSide == m_params.m_pEscorted->GetDesc().m_eConflictSide)
        return;
    if (IAIPlaneControllerGroupInterface* pDefender = GroupOrders::ChooseDefender(m_pController, pShooter))
    {
        pDefender->OrderAttack(pShooterPlane);
        ++m_iDefences;
    }
}

std::string CGroupOrder_Escort_PP::DescribeTarget() const
{
    return std::string("of ") + GroupOrders::NameOf(m_params.m_pEscorted);
}

// --- Escort a group ----------------------------------------------------------------------------

void CGroupOrder_EscortGroup_PP::SEscortedIObjectData::OnHit(IBullet* pBullet)
{
    // The event passes only the bullet, so each escorted plane has a record of its own that adds
    // which plane was hit.
    if (m_pOrder)
        m_pOrder->Defend(m_pPlane, pBullet);
}

CGroupOrder_EscortGroup_PP::~CGroupOrder_EscortGroup_PP() { ReleaseEscorted(); }

// Each record is taken off its plane's event before it is deleted, or the next hit would call into
// freed memory. If the plane itself is gone, its event went with it and only the record is freed.
void CGroupOrder_EscortGroup_PP::ReleaseEscorted()
{
    for (int i = 0; i < m_escortedData.GetCount(); ++i)
    {
        SEscortedIObjectData* pData = m_escortedData[i];
        if (pData->m_Watch.IsAlive())
            pData->m_pPlane->GetBulletHitEvent().Remove(pData, &SEscortedIObjectData::OnHit);
        delete pData;
    }
    m_escortedData.Clear();
}

void CGroupOrder_EscortGroup_PP::Start()
{
    m_bActive = true;
    IInteractiveObjectsGroup* pEscorted = m_params.m_pEscortedGroup;
    CAIGroupController* pEscortedController = pEscorted ? pEscorted->GetController() : nullptr;
    // Must be set before Form, because the formation's constructor calls GiveOrder, which does
    // nothing without this plane.
    m_pEscortedLeaderPlane = pEscortedController ? pEscortedController->GetCurrentOrderLeaderPlane() : nullptr;
    Form(m_params.m_eFormation, FORMATION_MASK);
    // Drops the records of an earlier Start, so that no plane is registered twice. The new list
    // holds the planes that are in the group at this moment.
    ReleaseEscorted();
    for (int i = 0; pEscorted && i < pEscorted->GetMemberCount(); ++i)
        if (CBasePlane* pPlane = GroupOrders::AsPlaneTarget(pEscorted->GetMember(i)))
        {
            auto* pData = new SEscortedIObjectData{this, pPlane, pPlane->GetLifeMark().Watch()};
            m_escortedData.PushBack(pData);
            pPlane->GetBulletHitEvent().Add(pData, &SEscortedIObjectData::OnHit);
        }
}

void CGroupOrder_EscortGroup_PP::GiveOrder(IAIPlaneControllerGroupInterface* pMember)
{
    if (pMember && m_pEscortedLeaderPlane)
        pMember->OrderFollow(m_pEscortedLeaderPlane, -40.0f, 0.0f, 50.0f, 1.0f);
}

void CGroupOrder_EscortGroup_PP::Update(float /*fDeltaTime*/)
{
    if (m_pFormation)
        m_pFormation->Update();
    IInteractiveObjectsGroup* pEscorted = m_params.m_pEscortedGroup;
    // When the followed plane is lost, the escorted group's controller is asked for its present
    // leader. The re-arrangement then gives our leader, unless it is busy, a follow order on the
    // new plane.
    if (m_pEscortedLeaderPlane && (m_pEscortedLeaderPlane->IsDestroyed() || !m_pEscortedLeaderPlane->IsEnabled()))
    {
        CAIGroupController* pEscortedController = pEscorted ? pEscorted->GetController() : nullptr;
        m_pEscortedLeaderPlane = pEscortedController ? pEscortedController->GetCurrentOrderLeaderPlane() : nullptr;
        if (m_pEscortedLeaderPlane && m_pFormation)
            m_pFormation->Rearrange();
    }
    // Also true when the escorted group had no leader plane at Start: the order then ends at its
    // first update.
    if (!m_pEscortedLeaderPlane || !pEscorted || pEscorted->GetMemberCount() == 0)
        m_iState = 1;
}

void CGroupOrder_EscortGroup_PP::Stop()
{
    CLedFormationOrder::Stop();
    ReleaseEscorted();
}

void CGroupOrder_EscortGroup_PP::Defend(const CBasePlane* pHit, IBullet* pBullet)
{
    CInteractiveObject* pShooter = GroupOrders::ShooterOf(pBullet);
    // A shooter destroyed since it fired is nobody's target any more.
    if (!pShooter || !pHit || pShooter->IsDestroyed() ||
        pShooter->GetDesc().m_eConflictSide == pHit->GetDesc().m_eConflictSide)
        return;
    // The ground form of the attack takes any object, so a ship or a vehicle that fires on the
    // group is answered too.
    if (IAIPlaneControllerGroupInterface* pDefender = GroupOrders::ChooseDefender(m_pController, pShooter))
        pDefender->OrderGroundAttack(pShooter);
}

std::string CGroupOrder_EscortGroup_PP::DescribeTarget() const
{
    return std::string("of ") + GroupOrders::NameOf(m_params.m_pEscortedGroup);
}
