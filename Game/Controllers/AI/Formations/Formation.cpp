/*
 * Keeps a group's members in an ordered list in which entry 0 leads and the index of each other
 * entry is its slot, from which its offset to the leader is worked out. Joining, leaving, loss or
 * a change of orders only sets m_bRearrangePending; the next Update then calls the derived class's
 * Rearrange, which moves destroyed members to the end, picks a leader and orders the free members
 * into place. The leader's task comes from the owning group order through GiveOrder, while the
 * others escort the leader's plane. CNoFormation instead gives the group's task to each free
 * member.
 */
#include "Game/Controllers/AI/Formations/Formation.h"

#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/AIPlaneTypes.h"
#include "Game/Controllers/AI/GroupOrder.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Useful/Report.h"

int64_t CFormation::s_iRearranges = 0;

// The bits in ALWAYS_BUSY_BITS count as busy whatever mask the order passes, even 0. GiveOrder
// runs here, before the owner holds a pointer to this formation. The leader is stored even when
// null, so that entry 0 stays the leader's place. The spacing follows the class of this first
// leader's plane.
CFormation::CFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader,
                       int32_t iMask, int32_t iKind)
    : m_iMask(iMask | ALWAYS_BUSY_BITS), m_pLeader(pLeader), m_pOwner(pOwner), m_iKind(iKind)
{
    if (pLeader)
    {
        pLeader->SetFormationSlot(0);
        if (pOwner)
            pOwner->GiveOrder(pLeader);
    }
    m_vMembers.PushBack(pLeader);
    const CBasePlane* pLeaderPlane = GetLeaderPlane();
    m_fSpacing = pLeaderPlane && GetAIPlaneClass(pLeaderPlane->GetPlaneType()) == EAIPC_BOMBER ? BOMBER_SPACING : SPACING;
}

CBasePlane* CFormation::GetLeaderPlane() const { return m_pLeader ? GroupOrders::PlaneOf(m_pLeader) : nullptr; }

// A member without a plane does not count as destroyed, so it is not dropped from the list.
bool CFormation::IsDestroyed(const IAIPlaneControllerGroupInterface* pMember)
{
    const CBasePlane* pPlane = pMember ? GroupOrders::PlaneOf(pMember) : nullptr;
    return pPlane && pPlane->IsDestroyed();
}

bool CFormation::IsBusy(const IAIPlaneControllerGroupInterface* pMember) const
{
    return pMember && (pMember->GetOrderTypeBits() & m_iMask) != 0;
}

// A small fixed shift that makes the formation look less rigid; it depends on the slot alone, so a
// member's place does not wander between re-arrangements. Slot 1 gives v = 10 and (3, 0, 3); slot
// 2 gives v = 20 and (6, 0, -3).
OrvexVector3f CFormation::GetSlotJitter(int32_t iSlot) const
{
    const int32_t v = 10 * iSlot;
    return OrvexVector3f(3.0f * static_cast<float>(v % 3), 3.0f * static_cast<float>(v % 5),
                         3.0f * static_cast<float>(v % 6 - 3));
}

void CFormation::Update()
{
    const int iCount = m_vMembers.GetCount();
    // Without a leader, entry 0 is left out of the counts.
    const int iFirst = m_pLeader ? 0 : 1;
    int iDead = 0, iBusy = 0, iVisited = 0;
    for (int i = iCount - 1; i >= iFirst; --i)
    {
        IAIPlaneControllerGroupInterface* pMember = m_vMembers[i];
        if (!pMember)
            continue;
        ++iVisited;
        if (IsDestroyed(pMember))
        {
            m_bRearrangePending = true;
            ++iDead;
        }
        // A member whose order bits are exactly EPOT_KEEP_ALIVE has no other task and needs to be
        // given one.
        if (!m_bRearrangePending && pMember->GetOrderTypeBits() == EPOT_KEEP_ALIVE)
            m_bRearrangePending = true;
        if (IsBusy(pMember))
            ++iBusy;
    }
    // A busy leader cannot lead, so it is replaced, but only if some visited member is not busy.
    if (m_pLeader && IsBusy(m_pLeader) && iBusy < iVisited)
        m_bRearrangePending = true;
    // With every visited member destroyed there is nobody to arrange: three dead out of three
    // gives 3 < 3, and the request stays pending.
    if (m_bRearrangePending && iDead < iVisited)
    {
        Rearrange();
        m_bRearrangePending = false;
    }
}

void CFormation::AddMember(IAIPlaneControllerGroupInterface* pMember)
{
    if (!pMember)
        return;
    // Taken before the push, so the slot equals the new entry's index: the fourth member gets slot
    // 3.
    pMember->SetFormationSlot(m_vMembers.GetCount());
    m_vMembers.PushBack(pMember);
    m_bRearrangePending = true;
    const CBasePlane* pPlane = GroupOrders::PlaneOf(pMember);
    // A plane that is not enabled yet is put straight into its place; one already in play gets
    // there by its orders.
    if (pPlane && !pPlane->IsEnabled() && m_pLeader)
        PlaceMember(pMember, nullptr);
}

// Returns the index the member had, or -1 for null or a member not in the list. The gap closes at
// once, but slot numbers and orders are only renewed by the next re-arrangement.
int CFormation::RemoveMember(IAIPlaneControllerGroupInterface* pMember)
{
    for (int i = m_vMembers.GetCount() - 1; i >= 0; --i)
        if (m_vMembers[i] == pMember && pMember)
        {
            m_vMembers.RemoveAt(i);
            m_bRearrangePending = true;
            // A leader that goes (its pilot may be deleted) is never kept: the front entry stands
            // in until the re-arrangement chooses.
            if (pMember == m_pLeader)
                m_pLeader = m_vMembers.IsEmpty() ? nullptr : m_vMembers[0];
            return i;
        }
    return -1;
}

// Puts the plane directly at its slot beside the leader. pReference counts only when there is no
// leader.
void CFormation::PlaceMember(IAIPlaneControllerGroupInterface* pMember, CBasePlane* pReference)
{
    if (m_pLeader)
        pReference = GetLeaderPlane();
    CBasePlane* pPlane = pMember ? GroupOrders::PlaneOf(pMember) : nullptr;
    if (!pReference || !pPlane || pPlane == pReference)
        return;
    const OrvexVector3f o = GetSlotOffset(pMember->GetFormationSlot());
    // Slot offsets include FOLLOW_AHEAD, which suits a follow order; for a direct placement it is
    // taken off again. In a wing with spacing s, slot 1 has x = FOLLOW_AHEAD - s + 3, so the plane
    // appears s - 3 behind the leader.
    const OrvexVector3f vPlace = pReference->GetGlobalPosition() + pReference->GetGlobalDirection() * (o.x - FOLLOW_AHEAD) +
                                 pReference->GetGlobalSideDirection() * o.y + pReference->GetGlobalUpDirection() * o.z;
    // Planes hang in the scene's root: their own position and orientation are the world's.
    pPlane->SetPosition(vPlace);
    pPlane->SetThrottle(pReference->GetThrottle());
    pPlane->SetOrientation(pReference->GetGlobalOrientationMatrix());
}

// Exchanges list entries only; the members' own slot numbers are brought up to date later by
// OrderMembers and ChooseLeader. Indices out of range are reported and leave the list as it was.
void CFormation::Swap(int i, int j)
{
    const int iCount = m_vMembers.GetCount();
    if (i < 0 || j < 0 || i >= iCount || j >= iCount)
    {
        ORVEX_REPORT("CFormation::Swap", "Can't swap %d and %d; out of boundries    size:%d\n", i, j, iCount);
        return;
    }
    IAIPlaneControllerGroupInterface* pFirst = m_vMembers[i];
    m_vMembers[i] = m_vMembers[j];
    m_vMembers[j] = pFirst;
}

// Removes destroyed members from the tail only, stopping at the first entry that is not destroyed,
// so callers first move the destroyed ones there.
void CFormation::DropTrailingDestroyed()
{
    while (m_vMembers.GetCount() > 0 && IsDestroyed(m_vMembers[m_vMembers.GetCount() - 1]))
        m_vMembers.RemoveAt(m_vMembers.GetCount() - 1);
}

void CFormation::ChooseLeader()
{
    if (m_vMembers.IsEmpty())
    {
        m_pLeader = nullptr;
        return;
    }
    m_pLeader = m_vMembers[0];
    // A busy leader keeps its present order; a free one is given the group's task afresh.
    if (m_pLeader && !IsBusy(m_pLeader))
    {
        if (m_pOwner)
            m_pOwner->GiveOrder(m_pLeader);
        m_pLeader->SetFormationSlot(0);
    }
}

// Without a leader plane there is nothing to keep station on, so the member gets the group's own
// task.
void CFormation::OrderFree(IAIPlaneControllerGroupInterface* pMember, int32_t iSlot)
{
    if (CBasePlane* pLeaderPlane = GetLeaderPlane())
    {
        const OrvexVector3f o = GetSlotOffset(iSlot);
        pMember->OrderEscort(pLeaderPlane, o.x, o.y, o.z, 1.0f);
    }
    else if (m_pOwner)
        m_pOwner->GiveOrder(pMember);
}

// Walks from the last member to entry 1, so those behind k already have their orders. A busy
// member changes places with a free one further back, trying the steps in turn, which lets free
// members close the gaps near the leader. With step 1, a busy member at 2 and a free one at 3,
// they swap and the free one is then ordered into slot 2. With bSkipPlayers a player's plane gets
// its slot number but no order.
void CFormation::OrderMembers(std::initializer_list<int> steps, bool bSkipPlayers)
{
    for (int k = m_vMembers.GetCount() - 1; k >= 1; --k)
    {
        IAIPlaneControllerGroupInterface* pMember = m_vMembers[k];
        if (!pMember)
            continue;
        pMember->SetFormationSlot(k);
        const CBasePlane* pPlane = GroupOrders::PlaneOf(pMember);
        if (bSkipPlayers && pPlane && pPlane->GetDesc().m_iPlayer != 0)
            continue;
        if (!IsBusy(pMember))
        {
            OrderFree(pMember, k);
            continue;
        }
        m_bRearrangePending = true;
        for (int iStep : steps)
        {
            const int iOther = k + iStep;
            if (iOther < m_vMembers.GetCount() && m_vMembers[iOther] && !IsBusy(m_vMembers[iOther]))
            {
                Swap(k, iOther);
                pMember->SetFormationSlot(iOther);
                ++k; // the member now at k is handled again
                break;
            }
        }
    }
}

// --- No formation --------------------------------------------------------------------------------

CNoFormation::CNoFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader,
                           int32_t iMask)
    : CFormation(pOwner, pLeader, iMask, KIND_NONE)
{
    m_bRearrangePending = true;
}

void CNoFormation::Update()
{
    // The first update arranges before the base class's checks, which would hold back if all
    // members were destroyed.
    if (m_bFirstUpdatePending)
    {
        m_bFirstUpdatePending = false;
        Rearrange();
    }
    CFormation::Update();
}

void CNoFormation::Rearrange()
{
    CountRearrange();
    // Goes backwards so that RemoveAt does not shift entries still to be visited. m_pLeader is
    // overwritten by each living member, so the one nearest the front is left as leader.
    for (int i = m_vMembers.GetCount() - 1; i >= 0; --i)
    {
        IAIPlaneControllerGroupInterface* pMember = m_vMembers[i];
        if (!pMember)
            continue;
        if (IsDestroyed(pMember))
        {
            if (pMember == m_pLeader)
                m_pLeader = nullptr;
            m_vMembers.RemoveAt(i);
            continue;
        }
        m_pLeader = pMember;
    }
    for (int i = 0; i < m_vMembers.GetCount(); ++i)
        if (m_vMembers[i] && !IsBusy(m_vMembers[i]) && m_pOwner)
            m_pOwner->GiveOrder(m_vMembers[i]);
}

// --- Wing formations -----------------------------------------------------------------------------

OrvexVector3f CWingFormation::GetSlotOffset(int32_t iSlot) const
{
    // The members form a slanting line: slot 2 lies two spacings back and m_fSide times two
    // spacings to the side, before jitter.
    const float s = m_fSpacing * static_cast<float>(iSlot);
    return OrvexVector3f(FOLLOW_AHEAD - s, m_fSide * s, 0.0f) + GetSlotJitter(iSlot);
}

void CWingFormation::Rearrange()
{
    CountRearrange();
    if (m_pLeader && (IsDestroyed(m_pLeader) || IsBusy(m_pLeader)))
        Swap(0, 1);
    // A destroyed member is carried to the end by neighbour swaps: with X destroyed, L X A B
    // becomes L A X B, then L A B X, and X is dropped. The others keep their order.
    for (int j = 1; j < m_vMembers.GetCount(); ++j)
        if (IsDestroyed(m_vMembers[j]) && j + 1 < m_vMembers.GetCount())
            Swap(j, j + 1);
    DropTrailingDestroyed();
    ChooseLeader();
    OrderMembers({1}, false);
}

// --- V formation ---------------------------------------------------------------------------------

OrvexVector3f CVFormation::GetSlotOffset(int32_t iSlot) const
{
    // Slots 1 and 2 share the first row, 3 and 4 the second. Slot 3 gives (3 + 1) / 2 = 2, so it
    // lies two spacings back and, being odd, two spacings to the negative side.
    const float s = m_fSpacing * static_cast<float>((iSlot + 1) / 2);
    const float fSide = iSlot % 2 == 0 ? s : -s;
    return OrvexVector3f(FOLLOW_AHEAD - s, fSide, 0.0f) + GetSlotJitter(iSlot);
}

// Counts living members only, odd indices in iRight and even ones in iLeft; the leader at 0
// belongs to neither.
void CVFormation::CountWings(int& iRight, int& iLeft) const
{
    iRight = iLeft = 0;
    for (int i = 1; i < m_vMembers.GetCount(); ++i)
        if (m_vMembers[i] && !IsDestroyed(m_vMembers[i]))
            ++(i % 2 == 1 ? iRight : iLeft);
}

// Takes one member from the wing of the given parity, 0 for even indices. With L A B X C and X
// destroyed, ShiftWing(0) swaps 1 and 3, then 1 and 2, then 2 and 4, giving L B C A X: the odd
// wing is now B, A and X is at the tail.
void CVFormation::ShiftWing(int iFromParity)
{
    // The receiving wing moves out by one place, its last member going to the front; the front
    // of the giving wing and that member change sides; the giving wing closes up behind.
    const int iCount = m_vMembers.GetCount();
    const int iTo = 1 - iFromParity;
    auto firstSlot = [](int iParity) { return iParity == 0 ? 2 : 1; };
    int n = iCount - 1;
    if (n % 2 != iTo)
        --n;
    for (; n >= firstSlot(iTo) + 2; n -= 2)
        Swap(n - 2, n);
    Swap(1, 2);
    for (int k = firstSlot(iFromParity) + 2; k < iCount; k += 2)
        Swap(k - 2, k);
}

void CVFormation::Rearrange()
{
    CountRearrange();
    int iRight = 0, iLeft = 0;
    CountWings(iRight, iLeft);
    const int iCount = m_vMembers.GetCount();
    if (m_pLeader && (IsDestroyed(m_pLeader) || IsBusy(m_pLeader)))
    {
        // The new leader comes from the front of a wing: index 2 only if the even wing is larger,
        // otherwise index 1.
        if (iRight < iLeft && iCount > 2)
        {
            Swap(0, 2);
            --iLeft;
        }
        else if (iCount > 1)
        {
            Swap(0, 1);
            --iRight;
        }
    }
    // Steps of two keep each member in its own wing while a destroyed one moves out: L A X B C
    // becomes L A C B X.
    for (int j = 1; j < m_vMembers.GetCount(); ++j)
        if (IsDestroyed(m_vMembers[j]) && j + 2 < m_vMembers.GetCount())
            Swap(j, j + 2);
    // The two loops leave the odd wing equal to the even one or one larger, which is how slots
    // filled from 1 upwards fall: three members behind the leader split 2 and 1.
    while (iRight < iLeft && m_vMembers.GetCount() > 2)
    {
        ShiftWing(0);
        --iLeft;
        ++iRight;
    }
    while (iLeft < iRight - 1 && m_vMembers.GetCount() > 2)
    {
        ShiftWing(1);
        ++iLeft;
        --iRight;
    }
    DropTrailingDestroyed();
    ChooseLeader();
    // A busy member first looks for a free one in its own wing, two places back, and only then in
    // the other.
    OrderMembers({2, 1}, true);
}

// --- Making formations ---------------------------------------------------------------------------

CFormation* CreateFormation(int32_t iKind, CAIGroupController::IGroupOrder* pOwner,
                            IAIPlaneControllerGroupInterface* pLeader, int32_t iMask)
{
    // The caller owns the result and must delete it. An unknown kind gives CNoFormation, so the
    // result is not null.
    switch (iKind)
    {
    case CFormation::KIND_V:
        return new CVFormation(pOwner, pLeader, iMask);
    case CFormation::KIND_LEFT_WING:
        return new CLeftWingFormation(pOwner, pLeader, iMask);
    case CFormation::KIND_RIGHT_WING:
        return new CRightWingFormation(pOwner, pLeader, iMask);
    default:
        return new CNoFormation(pOwner, pLeader, iMask);
    }
}

int32_t GetFormationType(const char* szText)
{
    if (!szText)
        return CFormation::KIND_NONE;
    // Only the first character counts, and in upper case: "Left" gives the left wing, while "left"
    // or an empty text gives KIND_NONE.
    switch (szText[0])
    {
    case 'V':
        return CFormation::KIND_V;
    case 'L':
        return CFormation::KIND_LEFT_WING;
    case 'R':
        return CFormation::KIND_RIGHT_WING;
    default:
        return CFormation::KIND_NONE;
    }
}
