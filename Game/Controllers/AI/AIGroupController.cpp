/*
 * Runs one group order at a time for a group of AI planes. A record given to SetOrder or
 * SetOrderOnAllObjects passes through SetOrderOn, which either queues a clone or stops the running
 * order, puts the planes back on patrol and starts the order object stored under the record's
 * type. Update drives that object until its state is 1, ends it, and takes a waiting record on a
 * later call. The pilots' join, leave and gone events find the running order through
 * m_eCurrentOrder, where GO_NONE means idle.
 */
#include "Game/Controllers/AI/AIGroupController.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstring>

namespace
{
// The stored names by type; none for 14 and 17 to 19.
const char* const GROUP_ORDER_NAMES[] = {"GO_NONE",
                                         "GO_FLY_TO",
                                         "GO_ATTACK_OBJECT",
                                         "GO_ATTACK_GROUP",
                                         "GO_ATTACK_GROUP2",
                                         "GO_ATTACK_GROUP_QP",
                                         "GO_TAKE_OFF",
                                         "GO_LAND",
                                         "GO_ESCORT",
                                         "GO_ESCORT_GROUP",
                                         "GO_ATTACK_PLAYERS_TARGET",
                                         "GO_ATTACK_PLAYERS_ATTACKER",
                                         "GO_FOLLOW_PLAYER",
                                         "GO_FOLLOW_PATH",
                                         nullptr,
                                         "GO_BOMB_OBJECT",
                                         "GO_BOMB_GROUP"};
// Comes to 17, because the table stops at GO_BOMB_GROUP (16) while GO_COUNT is 20. Types 17 to 19
// have to be caught by this bound before the table is read.
constexpr int GROUP_ORDER_NAME_COUNT = static_cast<int>(sizeof(GROUP_ORDER_NAMES) / sizeof(GROUP_ORDER_NAMES[0]));

// The type's name in the run log: the stored name without "GO_"; the number without one.
std::string LogName(int32_t iType)
{
    const char* szName = CAIGroupController::GetGroupOrderName(iType);
    // A type without a stored name comes back as "UNKNOWN", which has no prefix to cut off; type
    // 14 is therefore logged as ORDER_14.
    if (std::strcmp(szName, "UNKNOWN") == 0)
        return "ORDER_" + std::to_string(iType);
    // Skips the three characters of "GO_", so type 3 is logged as ATTACK_GROUP. A name added to
    // the table without that prefix would lose its first three letters here.
    return szName + 3;
}

// The keep-alive box of the running terrain's flight area (centre, half sizes), none without a
// terrain.
bool FlightAreaBox(float afCentre[4], float afHalfSizes[4])
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    // The arrays keep what the caller put in them, so the result must be tested before they are
    // used.
    if (!pTerrain)
        return false;
    afCentre[0] = pTerrain->m_fCentreX;
    afCentre[1] = pTerrain->m_fCentreY;
    // Middle of the height range, with half the range as the half size below: heights from 100 to
    // 900 give a centre of 500 and a half size of 400.
    afCentre[2] = (pTerrain->m_fMaxHeight + pTerrain->m_fMinHeight) * 0.5f;
    afCentre[3] = 1.0f;
    afHalfSizes[0] = pTerrain->m_fHalfSizeX;
    afHalfSizes[1] = pTerrain->m_fHalfSizeY;
    afHalfSizes[2] = (pTerrain->m_fMaxHeight - pTerrain->m_fMinHeight) * 0.5f;
    afHalfSizes[3] = 1.0f;
    return true;
}
} // namespace

CAIGroupController::CAIGroupController(IInteractiveObjectsGroup* pGroup) : m_pGroup(pGroup)
{
    // The slot must equal the type that the order's records report, since SetOrderOn picks the
    // object by that number.
    m_apOrders[GO_FLY_TO] = new CGroupOrder_FlyTo_PP;
    m_apOrders[GO_ATTACK_OBJECT] = new CGroupOrder_AttackObject_PP;
    m_apOrders[GO_ATTACK_GROUP] = new CGroupOrder_AttackGroup_PP;
    m_apOrders[GO_ATTACK_GROUP2] = new CGroupOrder_AttackGroup2_AL;
    m_apOrders[GO_ATTACK_GROUP_QP] = new CGroupOrder_AttackGroup_QP;
    m_apOrders[GO_TAKE_OFF] = new CGroupOrder_TakeOff_PP;
    m_apOrders[GO_LAND] = new CGroupOrder_Land_PP;
    m_apOrders[GO_ESCORT] = new CGroupOrder_Escort_PP;
    m_apOrders[GO_ESCORT_GROUP] = new CGroupOrder_EscortGroup_PP;
    m_apOrders[GO_ATTACK_PLAYERS_TARGET] = new CGroupOrder_AttackPlayersTarget_PP;
    m_apOrders[GO_ATTACK_PLAYERS_ATTACKER] = new CGroupOrder_AttackPlayersAttackers_PP;
    m_apOrders[GO_FOLLOW_PLAYER] = new CGroupOrder_FollowPlayer_PP;
    m_apOrders[GO_FOLLOW_PATH] = new CGroupOrder_FollowPath_PP;
    m_apOrders[GO_FIRE_AT_WILL] = new CGroupOrder_FireAtWill_PP;
    m_apOrders[GO_BOMB_OBJECT] = new CGroupOrder_BombObject_PP;
    m_apOrders[GO_BOMB_GROUP] = new CGroupOrder_BombGroup_PP;
    m_apOrders[GO_KAMIKAZE_OBJECT] = new CGroupOrder_KamikazeObject_PP;
    m_apOrders[GO_KAMIKAZE_GROUP] = new CGroupOrder_KamikazeGroup_PP;
    m_apOrders[GO_MULTI_PLAYER_FREE_FOR_ALL] = new CGroupOrder_MultiPlayerFreeForAll_PP;
    // Slot 0 belongs to GO_NONE and stays null, hence the test. The orders know their controller
    // before a record can reach them.
    for (IGroupOrder* pOrder : m_apOrders)
        if (pOrder)
            pOrder->SetController(this);
}

CAIGroupController::~CAIGroupController()
{
    // The order stops first, while the pilots and the order objects still exist, and the objects
    // are deleted last. Clearing m_eCurrentOrder in between means that a pilot event arriving
    // during the rest of the teardown finds no order to call.
    if (IGroupOrder* pOrder = GetOrder(m_eCurrentOrder))
        pOrder->Stop();
    m_eCurrentOrder = GO_NONE;
    ClearQueue();
    // The pilots still alive: their events must not call the controller any more.
    for (int i = 0; i < m_vPilots.GetCount(); ++i)
    {
        // Join and leave may have been taken over by another controller's AddMember, so they are
        // unbound just where they still point here. The gone event is a list of handlers, from
        // which this controller takes out its own.
        m_vPilots[i]->GetJoinEvent().UnbindIf(this, &CAIGroupController::OnMemberJoined);
        m_vPilots[i]->GetLeaveEvent().UnbindIf(this, &CAIGroupController::OnMemberLeft);
        m_vPilots[i]->GetGoneEvent().Remove(this, &CAIGroupController::OnMemberGone);
    }
    for (IGroupOrder*& pOrder : m_apOrders)
    {
        delete pOrder;
        pOrder = nullptr;
    }
}

CAIGroupController::IGroupOrder* CAIGroupController::GetOrder(int32_t iType) const
{
    // GO_NONE, negative numbers and numbers from GO_COUNT up give null, so a raw type can be
    // passed in and the result tested.
    return iType > GO_NONE && iType < GO_COUNT ? m_apOrders[iType] : nullptr;
}

const char* CAIGroupController::GetGroupOrderName(int32_t iType)
{
    // Type 14 is an empty entry inside the table, so the null test is needed besides the bounds.
    if (iType < 0 || iType >= GROUP_ORDER_NAME_COUNT || !GROUP_ORDER_NAMES[iType])
        return "UNKNOWN";
    return GROUP_ORDER_NAMES[iType];
}

const char* CAIGroupController::GetGroupName() const { return GroupOrders::NameOf(m_pGroup); }

// Join and leave are bound even for a pilot that is already a member, which takes them back from a
// controller that bound them since. The gone handler and the list entries come after the duplicate
// test, because they would otherwise be added twice.
void CAIGroupController::AddMember(CInteractiveObject* pObject)
{
    CAIPlaneController* pPilot = GroupOrders::PilotOf(pObject);
    if (!pPilot)
        return;
    pPilot->GetJoinEvent().Bind(this, &CAIGroupController::OnMemberJoined);
    pPilot->GetLeaveEvent().Bind(this, &CAIGroupController::OnMemberLeft);
    pPilot->SetSkillLevel(pPilot->ComputeSkillLevel());
    // Find gives the element count for a pilot that is not in the list, so a smaller index means
    // it is already a member.
    if (m_vPilots.Find(pPilot) < m_vPilots.GetCount())
        return;
    pPilot->GetGoneEvent().Add(this, &CAIGroupController::OnMemberGone);
    // Both lists take the pilot at the same index. OnMemberGone relies on this when it removes one
    // index from both, and its ordered removal keeps them in step.
    m_vPilots.PushBack(pPilot);
    m_vMembers.PushBack(pPilot);
}

void CAIGroupController::OnMemberGone(CAIPlaneController* pPilot)
{
    // Called from the pilot's destructor. The running order drops its pointer before membership is
    // tested, so even a pilot missing from the lists is forgotten there.
    if (IGroupOrder* pOrder = GetOrder(m_eCurrentOrder))
        pOrder->ForgetMember(pPilot);
    const int iIndex = m_vPilots.Find(pPilot);
    if (iIndex >= m_vPilots.GetCount())
        return;
    m_vPilots.RemoveAtOrdered(iIndex);
    m_vMembers.RemoveAtOrdered(iIndex);
}

void CAIGroupController::OnMemberJoined(CAIPlaneController* pPilot)
{
    // Joining and leaving concern the running order alone; the pilot stays in m_vPilots and
    // m_vMembers until it is deleted.
    if (IGroupOrder* pOrder = GetOrder(m_eCurrentOrder))
        if (pPilot)
            pOrder->AddMember(pPilot);
}

void CAIGroupController::OnMemberLeft(CAIPlaneController* pPilot)
{
    if (IGroupOrder* pOrder = GetOrder(m_eCurrentOrder))
        if (pPilot)
            pOrder->RemoveMember(pPilot);
}

CBasePlane* CAIGroupController::GetCurrentOrderLeaderPlane() const
{
    const IGroupOrder* pOrder = GetOrder(m_eCurrentOrder);
    return pOrder ? pOrder->GetLeaderPlane() : nullptr;
}

int32_t CAIGroupController::GetCurrentOrderState() const
{
    const IGroupOrder* pOrder = GetOrder(m_eCurrentOrder);
    // Idle reads as finished, so code waiting for state 1 does not wait on a controller that has
    // nothing to run.
    return pOrder ? pOrder->GetState() : 1;
}

int CAIGroupController::GetListCount(bool bAllObjects) const
{
    // A count of zero keeps the loops below from reaching GetListObject, which uses m_pGroup
    // without a test of its own.
    if (!m_pGroup)
        return 0;
    return bAllObjects ? m_pGroup->GetObjectCount() : m_pGroup->GetMemberCount();
}

CInteractiveObject* CAIGroupController::GetListObject(bool bAllObjects, int iIndex) const
{
    return bAllObjects ? m_pGroup->GetObject(iIndex) : m_pGroup->GetMember(iIndex);
}

void CAIGroupController::FollowGroupOrders(bool bAllObjects) const
{
    for (int i = 0; i < GetListCount(bAllObjects); ++i)
        if (CAIPlaneController* pPilot = GroupOrders::PilotOf(GetListObject(bAllObjects, i)))
            pPilot->SetFollowGroupOrders(true);
}

void CAIGroupController::ResetMembers(bool bAllObjects) const
{
    float afCentre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float afHalfSizes[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool bArea = FlightAreaBox(afCentre, afHalfSizes);
    for (int i = 0; i < GetListCount(bAllObjects); ++i)
    {
        CAIPlaneController* pPilot = GroupOrders::PilotOf(GetListObject(bAllObjects, i));
        if (!pPilot)
            continue;
        // Needed for the patrol to last: CAIPlaneController::AirUpdate sends a keep-alive pilot
        // with a living player target back to attacking it. Pilots outside group orders lose the
        // target too, but keep their own order.
        pPilot->ClearPlayerTarget();
        if (!pPilot->IsFollowingGroupOrders())
            continue;
        if (bArea)
            pPilot->OrderKeepAlive(afCentre, afHalfSizes);
        else
            pPilot->OrderKeepAliveInDefaultBox();
    }
}

void CAIGroupController::SetOrder(const SParameters& params) { SetOrderOn(params, false); }

void CAIGroupController::SetOrderOnAllObjects(const SParameters& params) { SetOrderOn(params, true); }

void CAIGroupController::SetOrderOn(const SParameters& params, bool bAllObjects)
{
    if (m_eCurrentOrder != GO_NONE)
    {
        if (m_bOrderQueue)
        {
            // The child groups hear nothing yet; they get the order when the record leaves the
            // queue and comes back through SetOrder.
            if (SParameters* pClone = params.Clone())
                m_vQueue.PushBack(pClone);
            return;
        }
        // m_eCurrentOrder names the stopped order until the new type is written below, so a join
        // event raised in between still reaches that order after its Stop.
        EndCurrentOrder(false);
    }
    // The flag has to be on before ResetMembers, which sends just the pilots following group
    // orders on patrol. Both run before the new order starts; afterwards the patrol would
    // overwrite the plane orders it hands out.
    FollowGroupOrders(bAllObjects);
    ResetMembers(bAllObjects);
    const int32_t iType = params.GetType();
    m_eCurrentOrder = iType > GO_NONE && iType < GO_COUNT ? static_cast<EGroupOrderType>(iType) : GO_NONE;
    if (IGroupOrder* pOrder = GetOrder(m_eCurrentOrder))
    {
        // SetParameters also starts the order, which may finish at once. Setting the state to 0
        // after it would hide that.
        pOrder->SetState(0);
        pOrder->SetParameters(params);
        ++CAIGroupOrderCounter::Get().m_aiStarted[m_eCurrentOrder];
        // The started line waits for the first Update, when the members have been given something
        // to describe.
        m_bStartPending = true;
    }
    else
        m_eCurrentOrder = GO_NONE;
    if (bAllObjects || !m_pGroup)
        return;
    // Children get the same record through their own SetOrder, so the order spreads down the tree
    // level by level, and a busy child with its queue on keeps it waiting.
    for (int i = 0; i < m_pGroup->GetChildCount(); ++i)
        if (IInteractiveObjectsGroup* pChild = m_pGroup->GetChild(i))
            if (CAIGroupController* pController = pChild->GetController())
                pController->SetOrder(params);
}

void CAIGroupController::LogStarted()
{
    if (!m_bStartPending)
        return;
    m_bStartPending = false;
    const IGroupOrder* pOrder = GetOrder(m_eCurrentOrder);
    if (!pOrder)
        return;
    const std::string sTarget = pOrder->DescribeTarget();
    OrvexRunLog("group %s: %s%s%s started, %s", GetGroupName(), LogName(m_eCurrentOrder).c_str(),
                sTarget.empty() ? "" : " ", sTarget.c_str(), pOrder->DescribeMembers().c_str());
}

void CAIGroupController::EndCurrentOrder(bool bFinished)
{
    IGroupOrder* pOrder = GetOrder(m_eCurrentOrder);
    if (!pOrder)
        return;
    // An order replaced before its first Update has not been announced yet; saying it here keeps
    // the started line ahead of the ended one.
    LogStarted();
    // Read before Stop, which drops the order's lists. m_eCurrentOrder is left for the callers:
    // SetOrderOn overwrites it and Update clears it.
    const std::string sTarget = pOrder->DescribeTarget();
    OrvexRunLog("group %s: %s%s%s %s", GetGroupName(), LogName(m_eCurrentOrder).c_str(), sTarget.empty() ? "" : " ",
                sTarget.c_str(), bFinished ? "finished" : "replaced");
    if (bFinished)
        ++CAIGroupOrderCounter::Get().m_iFinished;
    pOrder->Stop();
}

void CAIGroupController::LogAssignment(const std::string& sAssignment)
{
    // The count runs over the controller's whole life and is not reset by a new order.
    if (m_iLoggedAssignments >= MAX_LOGGED_ASSIGNMENTS)
        return;
    ++m_iLoggedAssignments;
    OrvexRunLog("group %s: %s", GetGroupName(), sAssignment.c_str());
}

bool CAIGroupController::Update(float fDeltaTime)
{
    IGroupOrder* pOrder = GetOrder(m_eCurrentOrder);
    if (!pOrder)
    {
        // An order started here gets its first Update on the next call, and this call still
        // returns false.
        if (m_bOrderQueue && !m_vQueue.IsEmpty())
            StartNextQueuedOrder();
        return false;
    }
    pOrder->Update(fDeltaTime);
    LogStarted();
    if (pOrder->GetState() != 1)
        return true;
    EndCurrentOrder(true);
    // Cleared before the members are reset, so that events raised meanwhile do not reach the
    // stopped order.
    m_eCurrentOrder = GO_NONE;
    ResetMembers(false);
    return false;
}

void CAIGroupController::StartNextQueuedOrder()
{
    // The record leaves the queue before SetOrder and is deleted after it, because the order and
    // the child groups read it during that call. It cannot be queued again here, since Update
    // calls this while no order runs.
    SParameters* pParams = m_vQueue[0];
    m_vQueue.RemoveAtOrdered(0);
    SetOrder(*pParams);
    delete pParams;
}

void CAIGroupController::ClearQueue()
{
    for (int i = 0; i < m_vQueue.GetCount(); ++i)
        delete m_vQueue[i];
    m_vQueue.Clear();
}
