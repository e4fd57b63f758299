// The group AI: parameter records and their clones, formations (slots, re-arrangement, the
// empty leader place), the group controller (replacing and queueing orders, subtrees, the
// members' events and their lifetimes), the attack-group orders' spread and the direct orders.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrderStatistics.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// --- Records ------------------------------------------------------------------------------------

TEST(GroupOrderRecords, EachRecordReportsItsTypeAndAClonedArrayOutlivesItsSource)
{
    EXPECT_EQ(SGroupOrder_FlyTo().GetType(), GO_FLY_TO);
    EXPECT_EQ(SGroupOrder_AttackGroup_QP().GetType(), GO_ATTACK_GROUP_QP);
    EXPECT_EQ(SGroupOrder_KamikazeObject().GetType(), GO_KAMIKAZE_OBJECT);
    EXPECT_EQ(SGroupOrder_MultiPlayerFreeForAll().GetType(), GO_MULTI_PLAYER_FREE_FOR_ALL);

    GameObjectsTest::CPartsObject a(EOT_SHIP), b(EOT_SHIP);
    auto pSource = std::make_unique<SGroupOrder_FireAtWill>();
    pSource->m_priorityTargets.PushBack(&a);
    for (int i = 0; i < 7; ++i)
        pSource->m_otherTargets.PushBack(&b);
    std::unique_ptr<CAIGroupController::SParameters> pClone(pSource->Clone());
    pSource.reset();
    auto* pCopy = dynamic_cast<SGroupOrder_FireAtWill*>(pClone.get());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->m_priorityTargets.GetCount(), 1);
    EXPECT_EQ(pCopy->m_priorityTargets[0], &a);
    EXPECT_EQ(pCopy->m_otherTargets.GetCount(), 7);
    EXPECT_GE(pCopy->m_otherTargets.GetCapacity(), 7);
}

// --- Formations ---------------------------------------------------------------------------------

using AIPilotTest::CFakeMember;
using AIPilotTest::COwnerOrder;

struct SSlotCase
{
    int32_t m_iKind;
    int32_t m_iSlot;
    OrvexVector3f m_vOffset;
};

TEST(Formation, SlotOffsetsOfEachShape)
{
    const SSlotCase cases[] = {
        {CFormation::KIND_NONE, 3, OrvexVector3f(0.0f, 0.0f, 0.0f)},
        {CFormation::KIND_LEFT_WING, 1, OrvexVector3f(-10.0f + 3.0f, 60.0f, 3.0f)},
        {CFormation::KIND_LEFT_WING, 2, OrvexVector3f(-64.0f, 120.0f, -3.0f)},
        {CFormation::KIND_RIGHT_WING, 2, OrvexVector3f(-64.0f, -120.0f, -3.0f)},
        {CFormation::KIND_V, 1, OrvexVector3f(-10.0f + 3.0f, -60.0f, 3.0f)},
        {CFormation::KIND_V, 2, OrvexVector3f(-10.0f + 6.0f, 60.0f, -3.0f)},
        {CFormation::KIND_V, 3, OrvexVector3f(-70.0f, -120.0f, -9.0f)},
        {CFormation::KIND_V, 4, OrvexVector3f(-70.0f + 3.0f, 120.0f, 3.0f)},
    };
    COwnerOrder owner;
    for (const SSlotCase& c : cases)
    {
        std::unique_ptr<CFormation> pFormation(CreateFormation(c.m_iKind, &owner, nullptr, 0));
        EXPECT_EQ(pFormation->GetKind(), c.m_iKind);
        const OrvexVector3f v = pFormation->GetSlotOffset(c.m_iSlot);
        EXPECT_FLOAT_EQ(v.x, c.m_vOffset.x) << c.m_iKind << " slot " << c.m_iSlot;
        EXPECT_FLOAT_EQ(v.y, c.m_vOffset.y) << c.m_iKind << " slot " << c.m_iSlot;
        EXPECT_FLOAT_EQ(v.z, c.m_vOffset.z) << c.m_iKind << " slot " << c.m_iSlot;
    }
    for (const auto& [szText, iKind] : std::vector<std::pair<const char*, int32_t>>{
             {"V", 1}, {"Left", 2}, {"Right", 3}, {"v", 0}, {"", 0}, {nullptr, 0}, {"x", 0}})
        EXPECT_EQ(GetFormationType(szText), iKind) << (szText ? szText : "(none)");
}

using CFormationTest = AIPilotTest::CFormationFixture;

// Members placed beside a leader that turns keep their slots in the leader's frame; each free
// member escorts the leader at its slot.
TEST_F(CFormationTest, AVFormationHoldsItsSlotsThroughTurns)
{
    CFakeMember& leader = Member();
    CVFormation formation(&m_Owner, &leader, 0);
    ASSERT_EQ(m_Owner.m_vGiven.size(), 1u);
    EXPECT_EQ(m_Owner.m_vGiven[0], &leader);
    EXPECT_FLOAT_EQ(formation.GetSpacing(), CFormation::SPACING);
    CFakeMember& right = Member();
    CFakeMember& left = Member();
    formation.AddMember(&right);
    formation.AddMember(&left);
    formation.Update();
    EXPECT_EQ(right.m_iSlot, 1);
    EXPECT_EQ(left.m_iSlot, 2);
    EXPECT_EQ(right.m_pEscorted, leader.m_pPlane);
    EXPECT_FLOAT_EQ(right.m_vOffset.y, -60.0f);
    EXPECT_FLOAT_EQ(left.m_vOffset.y, 60.0f);

    leader.m_pPlane->SetPosition(OrvexVector3f(100.0f, 200.0f, 500.0f));
    for (float fHeading : {0.0f, 1.2f, 2.9f})
    {
        leader.m_pPlane->SetOrientation(OrvexVector3f(std::cos(fHeading), std::sin(fHeading), 0.0f),
                                        OrvexVector3f(0.0f, 0.0f, 1.0f));
        for (CFakeMember* pMember : {&right, &left})
        {
            formation.PlaceMember(pMember, nullptr);
            const OrvexVector3f o = formation.GetSlotOffset(pMember->m_iSlot);
            const OrvexVector3f d = pMember->m_pPlane->GetGlobalPosition() - leader.m_pPlane->GetGlobalPosition();
            EXPECT_NEAR(d.Dot(leader.m_pPlane->GetGlobalDirection()), o.x - CFormation::FOLLOW_AHEAD, 0.01f);
            EXPECT_NEAR(d.Dot(leader.m_pPlane->GetGlobalSideDirection()), o.y, 0.01f);
            EXPECT_NEAR(pMember->m_pPlane->GetGlobalDirection().Dot(leader.m_pPlane->GetGlobalDirection()), 1.0f,
                        0.001f);
        }
    }
}

// An evading leader hands the lead to the front of the fuller wing; a destroyed member leaves
// and the others close up.
TEST_F(CFormationTest, AVFormationReArrangesWhenItsLeaderEvadesOrAMemberDies)
{
    CFakeMember& leader = Member();
    CVFormation formation(&m_Owner, &leader, 0);
    CFakeMember& first = Member();
    CFakeMember& second = Member();
    CFakeMember& third = Member();
    third.m_pPlane->GetDesc().m_iPlayer = 1; // a human player flies it: numbered, never ordered
    for (CFakeMember* pMember : {&first, &second, &third})
        formation.AddMember(pMember);
    formation.Update();
    EXPECT_EQ(third.m_iSlot, 3);
    EXPECT_EQ(third.m_pEscorted, nullptr);
    EXPECT_EQ(second.m_pEscorted, leader.m_pPlane);
    const int64_t iRearranges = CFormation::GetRearrangeCount();

    leader.m_iBits = EPOT_EVADE;
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), &first);
    EXPECT_EQ(first.m_iSlot, 0);
    EXPECT_EQ(m_Owner.m_vGiven.back(), &first);
    EXPECT_EQ(second.m_pEscorted, first.m_pPlane);
    EXPECT_GT(CFormation::GetRearrangeCount(), iRearranges);

    second.m_pPlane->GetDesc().m_bDestroyed = true;
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), &first);
    for (int i = 0; i < formation.GetMemberCount(); ++i)
        EXPECT_NE(formation.GetMember(i), &second);
    EXPECT_EQ(formation.GetMemberCount(), 3);
}

// Losing the right wing moves a member over from the left so that both wings keep a plane.
TEST_F(CFormationTest, AVFormationRebalancesItsWings)
{
    CFakeMember& leader = Member();
    CVFormation formation(&m_Owner, &leader, 0);
    CFakeMember& a = Member();
    CFakeMember& b = Member();
    CFakeMember& c = Member();
    CFakeMember& d = Member();
    for (CFakeMember* pMember : {&a, &b, &c, &d})
        formation.AddMember(pMember);
    formation.Update();
    a.m_pPlane->GetDesc().m_bDestroyed = true;
    c.m_pPlane->GetDesc().m_bDestroyed = true;
    CReportCapture reports;
    formation.Update();
    EXPECT_FALSE(reports.Contains("Can't swap")) << "every exchange within the members";
    ASSERT_EQ(formation.GetMemberCount(), 3);
    EXPECT_EQ(formation.GetMember(1), &b);
    EXPECT_EQ(formation.GetMember(2), &d);
    EXPECT_FLOAT_EQ(b.m_vOffset.y, -60.0f) << "right wing";
    EXPECT_FLOAT_EQ(d.m_vOffset.y, 60.0f) << "left wing";
}

TEST_F(CFormationTest, WingFormationsHandTheLeadToSlotOneAndBombersSpaceWider)
{
    CFakeMember& bomber = Member(4);
    CLeftWingFormation formation(&m_Owner, &bomber, 0);
    EXPECT_FLOAT_EQ(formation.GetSpacing(), CFormation::BOMBER_SPACING);
    CFakeMember& wing = Member();
    formation.AddMember(&wing);
    formation.Update();
    EXPECT_FLOAT_EQ(wing.m_vOffset.y, 75.0f);
    bomber.m_iBits = EPOT_AVOID;
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), &wing);
    EXPECT_EQ(bomber.m_iSlot, 1);
}

// An idle member is ordered again; a member joining with its plane not yet enabled is placed
// at its slot at once; destroyed members drift back and leave; a busy member gives its slot to
// the free one behind it.
TEST_F(CFormationTest, WingFormationsReArrangeIdleDestroyedAndBusyMembers)
{
    CFakeMember& leader = Member();
    leader.m_pPlane->SetPosition(OrvexVector3f(0.0f, 0.0f, 800.0f));
    CRightWingFormation formation(&m_Owner, &leader, 0);
    CFakeMember& a = Member();
    CFakeMember& b = Member();
    CFakeMember& c = Member();
    c.m_pPlane->GetDesc().m_bEnabled = false;
    for (CFakeMember* pMember : {&a, &b, &c})
        formation.AddMember(pMember);
    const OrvexVector3f vSlot3 = formation.GetSlotOffset(3);
    EXPECT_NEAR(c.m_pPlane->GetGlobalPosition().x, vSlot3.x - CFormation::FOLLOW_AHEAD, 0.01f) << "placed";
    EXPECT_NEAR(c.m_pPlane->GetGlobalPosition().z, 800.0f + vSlot3.z, 0.01f);
    formation.Update();

    a.m_pEscorted = nullptr;
    a.m_iBits = EPOT_KEEP_ALIVE;
    const int64_t iRearranges = CFormation::GetRearrangeCount();
    formation.Update();
    EXPECT_EQ(CFormation::GetRearrangeCount(), iRearranges + 1);
    EXPECT_EQ(a.m_pEscorted, leader.m_pPlane) << "idle: ordered again";

    CReportCapture reports;
    a.m_pPlane->GetDesc().m_bDestroyed = true;
    formation.Update();
    EXPECT_FALSE(reports.Contains("Can't swap"));
    ASSERT_EQ(formation.GetMemberCount(), 3);
    EXPECT_EQ(formation.GetMember(1), &b);
    EXPECT_EQ(formation.GetMember(2), &c);
    EXPECT_EQ(b.m_iSlot, 1);

    b.m_iBits = EPOT_EVADE;
    c.m_iBits = EPOT_KEEP_ALIVE;
    formation.Update();
    EXPECT_EQ(formation.GetMember(1), &c);
    EXPECT_EQ(c.m_iSlot, 1);
    EXPECT_EQ(b.m_iSlot, 2);
    EXPECT_EQ(c.m_pEscorted, leader.m_pPlane);
    EXPECT_FLOAT_EQ(c.m_vOffset.y, -60.0f);
}

TEST_F(CFormationTest, SwappingOutsideTheMembersIsReportedAndChangesNothing)
{
    CFakeMember& leader = Member();
    CRightWingFormation formation(&m_Owner, &leader, 0);
    CFakeMember& other = Member();
    CReportCapture reports;
    formation.Swap(0, 1);
    EXPECT_TRUE(reports.Contains("Can't swap 0 and 1; out of boundries    size:1"));
    EXPECT_EQ(formation.GetMember(0), &leader);
    formation.AddMember(&other);
    reports.Clear();
    formation.Swap(0, 1);
    EXPECT_EQ(formation.GetMember(0), &other);
    EXPECT_EQ(formation.GetMember(1), &leader);
    EXPECT_FALSE(reports.Contains("Can't swap"));
    EXPECT_EQ(formation.RemoveMember(&other), 0);
    EXPECT_EQ(formation.GetMember(0), &leader) << "the last entry takes its place";
    EXPECT_EQ(formation.RemoveMember(&leader), 0);
    EXPECT_EQ(formation.RemoveMember(&leader), -1);
}

// Without a leader the empty place is never ordered, tested or made the leader; every live
// member flies the owner's order and the front one leads.
TEST_F(CFormationTest, ANoShapeFormationWithoutALeaderSkipsTheEmptyPlace)
{
    CNoFormation formation(&m_Owner, nullptr, 0);
    EXPECT_FLOAT_EQ(formation.GetSpacing(), CFormation::SPACING);
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), nullptr);
    CFakeMember& a = Member();
    CFakeMember& b = Member();
    formation.AddMember(&a);
    formation.AddMember(&b);
    formation.Update();
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), &a);
    EXPECT_EQ(m_Owner.m_vGiven.size(), 2u);
    a.m_pPlane->GetDesc().m_bDestroyed = true;
    b.m_iBits = EPOT_KEEP_ALIVE;
    formation.Update();
    EXPECT_EQ(formation.GetLeader(), &b);
    EXPECT_EQ(formation.GetMember(0), nullptr);
}

// --- The group controller and its orders --------------------------------------------------------

class CGroupAITest : public PlaneTest::CPlaneFixture
{
protected:
    CBasePlane& Plane(CInteractiveObjectsGroup& group, int32_t iPlayer, const OrvexVector3f& vAt,
                      int32_t iState = EPS_FLYING)
    {
        CBasePlane& plane = MakePlane(iPlayer);
        plane.SetPlaneState(iState);
        plane.SetPosition(vAt);
        group.AddObject(&plane, true);
        return plane;
    }
    static CAIPlaneController& Pilot(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }
    template <class TOrder>
    static TOrder& Running(CInteractiveObjectsGroup& group)
    {
        return *dynamic_cast<TOrder*>(group.GetController()->GetOrder(group.GetController()->GetCurrentOrderType()));
    }

    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    CInteractiveObjectsGroup m_Hunters{nullptr};
    CInteractiveObjectsGroup m_Targets{nullptr};
};

SGroupOrder_AttackGroup AttackOn(IInteractiveObjectsGroup& targets)
{
    SGroupOrder_AttackGroup record;
    record.m_pTargetGroup = &targets;
    return record;
}

// Four idle attackers over two targets: each takes the least attacked, the nearer of two equal.
// Three attackers with a player's plane among two targets: the player's plane gets two.
TEST_F(CGroupAITest, AttackersSpreadOverTheTargetsAndFavourThePlayersPlane)
{
    CBasePlane& west = Plane(m_Targets, 0, OrvexVector3f(-1000.0f, 0.0f, 500.0f));
    CBasePlane& east = Plane(m_Targets, 0, OrvexVector3f(1000.0f, 0.0f, 500.0f));
    std::vector<CBasePlane*> vAttackers;
    for (float x : {-900.0f, -800.0f, 900.0f, 800.0f})
        vAttackers.push_back(&Plane(m_Hunters, 0, OrvexVector3f(x, 100.0f, 500.0f)));
    m_Hunters.GetController()->SetOrder(AttackOn(m_Targets));
    EXPECT_TRUE(m_Hunters.Update(0.1f));
    auto& order = Running<CGroupOrder_AttackGroup_PP>(m_Hunters);
    EXPECT_EQ(order.GetAttackerCount(&west), 2);
    EXPECT_EQ(order.GetAttackerCount(&east), 2);
    EXPECT_EQ(Pilot(*vAttackers[0]).GetTarget(), &west) << "the nearer";
    EXPECT_EQ(Pilot(*vAttackers[1]).GetTarget(), &east) << "the less attacked";
    EXPECT_EQ(Pilot(*vAttackers[2]).GetTarget(), &east) << "equal again: the nearer";
    EXPECT_EQ(Pilot(*vAttackers[3]).GetTarget(), &west);

    CInteractiveObjectsGroup withPlayer(nullptr);
    CInteractiveObjectsGroup three(nullptr);
    CBasePlane& ai = Plane(withPlayer, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& player = Plane(withPlayer, 1, OrvexVector3f(5000.0f, 0.0f, 500.0f));
    for (int i = 0; i < 3; ++i)
        Plane(three, 0, OrvexVector3f(10.0f * i, 50.0f, 500.0f));
    three.GetController()->SetOrder(AttackOn(withPlayer));
    three.Update(0.1f);
    auto& favoured = Running<CGroupOrder_AttackGroup_PP>(three);
    EXPECT_EQ(favoured.GetPriorityTarget(), &player);
    EXPECT_EQ(favoured.GetAttackerCount(&player), 2);
    EXPECT_EQ(favoured.GetAttackerCount(&ai), 1);
}

// A destroyed target frees its attackers and waits; enabled again it returns with no attackers
// and takes the next idle one. The order finishes when no live target is left; the quick-play
// form keeps running and resumes.
TEST_F(CGroupAITest, DestroyedAndRevivedTargetsAndTheEndOfTheOrder)
{
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    m_Hunters.GetController()->SetOrder(AttackOn(m_Targets));
    m_Hunters.Update(0.1f);
    auto& order = Running<CGroupOrder_AttackGroup_PP>(m_Hunters);
    EXPECT_EQ(order.GetAttackerCount(&target), 1);

    target.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(m_Hunters.Update(0.1f)) << "no live target left: finished";
    EXPECT_EQ(m_Hunters.GetController()->GetCurrentOrderState(), 1);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_KEEP_ALIVE);

    target.GetDesc().m_bDestroyed = false;
    SGroupOrder_AttackGroup_QP quick;
    quick.m_pTargetGroup = &m_Targets;
    m_Hunters.GetController()->SetOrder(quick);
    m_Hunters.Update(0.1f);
    auto& running = Running<CGroupOrder_AttackGroup_QP>(m_Hunters);
    EXPECT_EQ(running.GetAttackerCount(&target), 1);
    target.GetDesc().m_bDestroyed = true;
    EXPECT_TRUE(m_Hunters.Update(0.1f)) << "the quick-play form waits";
    ASSERT_EQ(running.GetWaitingTargets().GetCount(), 1);
    EXPECT_EQ(running.GetWaitingTargets()[0].m_iAttackers, 0) << "its attackers were freed";
    Pilot(hunter).OrderKeepAliveInDefaultBox();
    target.GetDesc().m_bDestroyed = false;
    m_Hunters.Update(0.1f);
    EXPECT_EQ(running.GetAttackerCount(&target), 1) << "revived with no attackers, then taken";
    EXPECT_EQ(Pilot(hunter).GetTarget(), &target);
}

// Queue off: a new order replaces the running one at once. Queue on: it waits, and starts on the
// update after the one in which the running order finished.
TEST_F(CGroupAITest, TheQueueHoldsOrdersBackUntilTheRunningOneFinishes)
{
    CAIGroupController& controller = *m_Hunters.GetController();
    EXPECT_EQ(controller.GetCurrentOrderState(), 1) << "idle counts as finished";
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    SGroupOrder_AttackObject attack;
    attack.m_pTarget = &target;
    SGroupOrder_Land land;
    land.m_pAirport = &m_Airport.Get();

    controller.SetOrder(attack);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_OBJECT);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_ATTACK);
    controller.SetOrder(land);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_LAND) << "replaced";
    EXPECT_FALSE(dynamic_cast<CGroupOrder_AttackObject_PP*>(controller.GetOrder(GO_ATTACK_OBJECT))->IsActive());

    controller.SetOrder(attack);
    controller.SetOrderQueue(true);
    controller.SetOrder(land);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_OBJECT);
    EXPECT_EQ(controller.GetQueuedOrderCount(), 1);
    target.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(controller.Update(0.1f));
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_NONE) << "finished; the queued one starts next";
    controller.Update(0.1f);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_LAND);
    EXPECT_EQ(controller.GetQueuedOrderCount(), 0);

    // Queued records wait while the switch is off and start once it is on again.
    target.GetDesc().m_bDestroyed = false;
    controller.SetOrderQueue(false);
    controller.SetOrder(attack);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_OBJECT);
    controller.SetOrderQueue(true);
    controller.SetOrder(land);
    controller.SetOrderQueue(false);
    target.GetDesc().m_bDestroyed = true;
    controller.Update(0.1f);
    controller.Update(0.1f);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_NONE);
    EXPECT_EQ(controller.GetQueuedOrderCount(), 1);
    controller.SetOrderQueue(true);
    controller.Update(0.1f);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_LAND);
    EXPECT_EQ(controller.GetQueuedOrderCount(), 0);
}

// An order on a parent runs as its own order in every child group; the attack over the whole
// subtree is one order with every plane of it.
TEST_F(CGroupAITest, ParentOrdersReachTheChildGroupsAndTheSubtreeOrderCoversAll)
{
    CInteractiveObjectsGroup child(&m_Hunters);
    m_Hunters.AddChild(&child);
    Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    CBasePlane& inner = MakePlane(0);
    inner.SetPlaneState(EPS_FLYING);
    child.AddPlane(&inner);

    m_Hunters.GetController()->SetOrder(AttackOn(m_Targets));
    EXPECT_EQ(child.GetController()->GetCurrentOrderType(), GO_ATTACK_GROUP);
    m_Hunters.Update(0.1f);
    EXPECT_EQ(Running<CGroupOrder_AttackGroup_PP>(m_Hunters).GetAttackers().GetCount(), 1);

    SGroupOrder_AttackGroup2 all;
    all.m_pTargetGroup = &m_Targets;
    m_Hunters.GetController()->SetOrderOnAllObjects(all);
    EXPECT_EQ(Running<CGroupOrder_AttackGroup2_AL>(m_Hunters).GetAttackers().GetCount(), 2);
    EXPECT_EQ(child.GetController()->GetCurrentOrderType(), GO_ATTACK_GROUP) << "not ordered again";
}

// A pilot reports to the controller that added it last, once however often it was added; a group
// deleted while its pilots live leaves no handler behind, and a pilot deleted before its group
// leaves the group's order and members.
TEST_F(CGroupAITest, MembersEventsFollowTheLastGroupAndOutliveEitherSide)
{
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    m_Hunters.AddObject(&hunter, true);
    EXPECT_EQ(m_Hunters.GetController()->GetMemberCount(), 1) << "no duplicates";
    m_Hunters.GetController()->SetOrder(AttackOn(m_Targets));
    m_Hunters.Update(0.1f);
    auto& order = Running<CGroupOrder_AttackGroup_PP>(m_Hunters);
    Pilot(hunter).SetFollowGroupOrders(false);
    EXPECT_EQ(order.GetAttackers().GetCount(), 0);
    EXPECT_EQ(order.GetAttackerCount(&target), 0);

    {
        CInteractiveObjectsGroup other(nullptr);
        other.AddObject(&hunter, true);
        Pilot(hunter).SetFollowGroupOrders(true);
        EXPECT_EQ(order.GetAttackers().GetCount(), 0) << "reports to the other group";
    }
    // The other group is gone: its handler must not be called (AddressSanitizer watches).
    Pilot(hunter).SetFollowGroupOrders(false);
    Pilot(hunter).SetFollowGroupOrders(true);
    EXPECT_EQ(order.GetAttackers().GetCount(), 0);

    m_Hunters.AddObject(&hunter, true);
    Pilot(hunter).SetFollowGroupOrders(false);
    Pilot(hunter).SetFollowGroupOrders(true);
    EXPECT_EQ(order.GetAttackers().GetCount(), 1);
    EXPECT_EQ(m_Hunters.GetController()->GetMemberCount(), 1);

    m_vPlanes.clear(); // every plane and pilot goes before the groups
    EXPECT_EQ(m_Hunters.GetController()->GetMemberCount(), 0);
    EXPECT_EQ(order.GetAttackers().GetCount(), 0);
}

// The air-or-ground choice of the direct orders, and what ends them.
TEST_F(CGroupAITest, DirectOrdersChooseAirOrGroundAndEndByTheirTarget)
{
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 0.0f), EPS_TAKINGOFF);
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    CAIGroupController& controller = *m_Hunters.GetController();
    SGroupOrder_AttackObject attack;
    attack.m_pTarget = &target;
    controller.SetOrder(attack);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_GROUNDATTACK) << "taking off: a ground target";
    target.SetPlaneState(EPS_FLYING);
    controller.SetOrder(attack);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_ATTACK);
    target.GetDesc().m_bEnabled = false;
    EXPECT_FALSE(controller.Update(0.1f)) << "a disabled target ends the attack";

    SGroupOrder_KamikazeObject kamikaze;
    kamikaze.m_pTarget = &target;
    controller.SetOrder(kamikaze);
    EXPECT_TRUE(controller.Update(0.1f)) << "a disabled target does not end the kamikaze";
    target.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(controller.Update(0.1f));

    // The player's target landing: members there at the start attack it in the air, a member
    // joining later attacks it on the ground.
    target.GetDesc().m_bDestroyed = false;
    target.GetDesc().m_bEnabled = true;
    target.SetPlaneState(EPS_LANDING);
    SGroupOrder_AttackPlayersTarget playersTarget;
    playersTarget.m_pTarget = &target;
    controller.SetOrder(playersTarget);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_ATTACK);
    Pilot(hunter).SetFollowGroupOrders(false);
    Pilot(hunter).SetFollowGroupOrders(true);
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_GROUNDATTACK);
    target.GetDesc().m_bDestroyed = true;
    EXPECT_FALSE(controller.Update(0.1f));

    // After Stop a joining member is ignored.
    Pilot(hunter).SetFollowGroupOrders(false);
    Pilot(hunter).OrderKeepAliveInDefaultBox();
    controller.GetOrder(GO_KAMIKAZE_OBJECT)->AddMember(&Pilot(hunter));
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_KEEP_ALIVE);
}

// The attack-like direct orders on a target destroyed before their next update: a pilot whose own
// plane order ends in between (it patrols again and so rejoins the group's orders) and a group
// order started on the wreck give nobody a dive on it; the update then ends the order.
TEST_F(CGroupAITest, DirectOrdersGiveNoAttackOnADestroyedTarget)
{
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 0.0f), EPS_LANDED);
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    CBasePlane& second = Plane(m_Hunters, 0, OrvexVector3f(100.0f, 500.0f, 500.0f));
    CAIGroupController& controller = *m_Hunters.GetController();
    SGroupOrder_AttackObject attack;
    attack.m_pTarget = &target;
    SGroupOrder_AttackPlayersTarget playersTarget;
    playersTarget.m_pTarget = &target;
    SGroupOrder_KamikazeObject kamikaze;
    kamikaze.m_pTarget = &target;
    struct SCase
    {
        const char* m_szName;
        const CAIGroupController::SParameters* m_pRecord;
        int32_t m_iOrderType; // each member's plane order on the whole target
    };
    for (const SCase& c : {SCase{"attack object", &attack, EPOT_GROUNDATTACK},
                           SCase{"attack the player's target", &playersTarget, EPOT_GROUNDATTACK},
                           SCase{"kamikaze", &kamikaze, EPOT_GROUND_KAMIKAZE}})
    {
        SCOPED_TRACE(c.m_szName);
        target.GetDesc().m_bDestroyed = false;
        controller.SetOrder(*c.m_pRecord);
        ASSERT_EQ(Pilot(hunter).GetOrderType(), c.m_iOrderType);
        ASSERT_EQ(Pilot(second).GetOrderType(), c.m_iOrderType);
        target.GetDesc().m_bDestroyed = true;
        // The pilot's own attack is over: it patrols, leaving and rejoining the group's orders.
        Pilot(hunter).OrderKeepAliveInDefaultBox();
        EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_KEEP_ALIVE);
        EXPECT_FALSE(controller.Update(0.1f));
        // Given again on the wreck, it starts and ends with nobody sent.
        controller.SetOrder(*c.m_pRecord);
        EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_KEEP_ALIVE);
        EXPECT_EQ(Pilot(second).GetOrderType(), EPOT_KEEP_ALIVE);
        EXPECT_FALSE(controller.Update(0.1f));
    }
}

// A group takes off from the airport (the pilots pick the runway without a boundary) and lands
// there; told to land at an airport without a runway, its pilots fly their holding pattern over
// it.
class CGroupAirfieldObjects : public IObjectAccess
{
public:
    CGroupAirfieldObjects(IInteractiveObjectsGroup* pGroup, IAirport* pField) : m_pGroup(pGroup), m_pField(pField) {}
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::strcmp(szName, "Flight") == 0 ? m_pGroup : std::strcmp(szName, "Enemies") == 0 ? m_pTargets : nullptr;
    }
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return std::strcmp(szName, "Lone") == 0 ? m_pLone : nullptr;
    }
    IAirport* GetAirport(const char* szName) override
    {
        return std::strcmp(szName, "Field") == 0 ? m_pField : std::strcmp(szName, "Bare") == 0 ? &m_Bare : nullptr;
    }

    IInteractiveObjectsGroup* m_pGroup;
    IAirport* m_pField;
    IInteractiveObjectsGroup* m_pTargets = nullptr;
    CInteractiveObject* m_pLone = nullptr;
    CAirport m_Bare{1};
};

TEST_F(CGroupAITest, AGroupTakesOffAndLandsThroughTheMasterAI)
{
    CBasePlane& parked = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 0.0f, 0.5f), EPS_LANDED);
    CGroupAirfieldObjects objects(&m_Hunters, &m_Airport.Get());
    CMasterAI ai(&objects);
    CReportCapture reports;
    ai.GroupTakeOff("Flight", "Field", nullptr);
    EXPECT_EQ(m_Hunters.GetController()->GetCurrentOrderType(), GO_TAKE_OFF);
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_TAKEOFF);
    EXPECT_EQ(Pilot(parked).GetAirport(), &m_Airport.Get());

    parked.SetPlaneState(EPS_FLYING);
    Pilot(parked).OrderKeepAliveInDefaultBox();
    // An airport without a runway: the land order is given and the pilot holds over it, finding
    // no runway to land on.
    objects.m_Bare.SetPosition(OrvexVector3f(3000.0f, -2000.0f, 0.0f));
    ai.GroupLand("Flight", "Bare");
    EXPECT_FALSE(reports.Contains("Bare"));
    EXPECT_EQ(m_Hunters.GetController()->GetCurrentOrderType(), GO_LAND);
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_LAND);
    EXPECT_EQ(Pilot(parked).GetAirport(), &objects.m_Bare);
    const SAIPlaneArea& holding = Pilot(parked).GetPatrolBox();
    EXPECT_NEAR(holding.m_afCentre[0], 3000.0f, 100.0f) << "over the airport";
    EXPECT_NEAR(holding.m_afCentre[1], -2000.0f, 100.0f);
    EXPECT_GE(holding.m_afCentre[2], 300.0f);
    for (int i = 0; i < 5; ++i)
        m_Hunters.Update(0.1f);
    for (int i = 0; i < 5; ++i)
        Pilot(parked).Update(0.02f);
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_LAND) << "holding";
    EXPECT_EQ(Pilot(parked).GetHeldRunway(), nullptr);
    ai.GroupLand("Flight", "Field");
    EXPECT_EQ(m_Hunters.GetController()->GetCurrentOrderType(), GO_LAND);
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_LAND);
}
} // namespace

namespace
{
// The run log says each order started and ended and each later assignment; the summary counts
// the orders by type.
TEST_F(CGroupAITest, OrdersAndAssignmentsAreSaidInTheRunLog)
{
    CAIGroupOrderCounter::Reset();
    m_Hunters.SetName("Hunters");
    m_Targets.SetName("Wingmen");
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    target.GetDesc().MakeName() = "Target_1";
    target.GetDesc().m_bEnabled = false;
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    hunter.GetDesc().MakeName() = "Enemy_4";
    SGroupOrder_AttackGroup_QP quick;
    quick.m_pTargetGroup = &m_Targets;
    SGroupOrder_Land land;
    land.m_pAirport = &m_Airport.Get();

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_Hunters.GetController()->SetOrder(quick);
    m_Hunters.Update(0.1f);
    target.GetDesc().m_bEnabled = true;
    m_Hunters.Update(0.1f);
    m_Hunters.GetController()->SetOrder(land);
    SGroupOrder_AttackObject attack;
    attack.m_pTarget = &target;
    m_Hunters.GetController()->SetOrder(attack);
    target.GetDesc().m_bDestroyed = true;
    m_Hunters.Update(0.1f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    size_t uAt = 0;
    for (const char* szLine : {"group Hunters: ATTACK_GROUP_QP on Wingmen started, 1 member: Enemy_4 -> none\n",
                               "group Hunters: Enemy_4 -> Target_1\n",
                               "group Hunters: ATTACK_GROUP_QP on Wingmen replaced\n",
                               "group Hunters: LAND at  replaced\n",
                               "group Hunters: ATTACK_OBJECT on Target_1 started, 1 member: Enemy_4\n",
                               "group Hunters: ATTACK_OBJECT on Target_1 finished\n"})
    {
        const size_t uFound = sLog.find(szLine, uAt);
        ASSERT_NE(uFound, std::string::npos) << szLine << "\n" << sLog;
        uAt = uFound;
    }
    EXPECT_EQ(CAIGroupOrderCounter::Describe(2),
              "group AI: 2 groups, 3 orders started (attack group 1, take-off 0, land 1, attack object 1, attack "
              "player's target 0, kamikaze object 0, other 0), 1 finished, 0 formations re-arranged");
}

// A player's plane enabled during the order draws an attacker from the other target; the
// revived entry leaves the waiting list.
TEST_F(CGroupAITest, APlayersPlaneThatAppearsDrawsAnAttackerAway)
{
    CBasePlane& ai = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& player = Plane(m_Targets, 1, OrvexVector3f(3000.0f, 0.0f, 500.0f));
    player.GetDesc().m_bEnabled = false;
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    m_Hunters.GetController()->SetOrder(AttackOn(m_Targets));
    m_Hunters.Update(0.1f);
    auto& order = Running<CGroupOrder_AttackGroup_PP>(m_Hunters);
    EXPECT_EQ(order.GetAttackerCount(&ai), 1);
    EXPECT_EQ(order.GetWaitingTargets().GetCount(), 1);

    player.GetDesc().m_bEnabled = true;
    m_Hunters.Update(0.1f);
    EXPECT_EQ(order.GetWaitingTargets().GetCount(), 0);
    EXPECT_EQ(order.GetAttackerCount(&player), 1);
    EXPECT_EQ(order.GetAttackerCount(&ai), 0);
    EXPECT_EQ(Pilot(hunter).GetTarget(), &player);
}

// A new order brings a pilot that left back to the group's orders; a finished order leaves the
// members patrolling the terrain's flight area.
TEST_F(CGroupAITest, AFinishedOrderLeavesTheMembersPatrollingTheFlightArea)
{
    STerrainInfo terrain;
    terrain.m_fCentreX = 100.0f;
    terrain.m_fCentreY = -200.0f;
    terrain.m_fHalfSizeX = 3000.0f;
    terrain.m_fHalfSizeY = 4000.0f;
    terrain.m_fMinHeight = 100.0f;
    terrain.m_fMaxHeight = 1900.0f;
    Session().m_pTerrainInfo = &terrain;
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& hunter = Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    Pilot(hunter).SetFollowGroupOrders(false);
    SGroupOrder_AttackObject attack;
    attack.m_pTarget = &target;
    m_Hunters.GetController()->SetOrder(attack);
    EXPECT_TRUE(Pilot(hunter).IsFollowingGroupOrders());
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_ATTACK);
    target.GetDesc().m_bDestroyed = true;
    m_Hunters.Update(0.1f);
    Session().m_pTerrainInfo = nullptr;
    EXPECT_EQ(Pilot(hunter).GetOrderType(), EPOT_KEEP_ALIVE);
    const SAIPlaneArea& box = Pilot(hunter).GetPatrolBox();
    const float afCentre[4] = {100.0f, -200.0f, 1000.0f, 1.0f};
    const float afHalf[4] = {3000.0f, 4000.0f, 900.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(box.m_afCentre[i], afCentre[i]) << i;
        EXPECT_FLOAT_EQ(box.m_afHalfExtents[i], afHalf[i]) << i;
    }
}
// Quick play's group attack reaches a running order that waits for targets; a target name that is
// an object gives the attack-object order; a missing name stays the master AI's one bad input.
TEST_F(CGroupAITest, QuickPlaysGroupAttackReachesARunningOrder)
{
    CBasePlane& target = Plane(m_Targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
    Plane(m_Hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
    CGroupAirfieldObjects objects(&m_Hunters, &m_Airport.Get());
    objects.m_pTargets = &m_Targets;
    objects.m_pLone = &target;
    CMasterAI ai(&objects);
    CAIGroupController& controller = *m_Hunters.GetController();
    ai.GroupAttack_QP("Flight", "Enemies");
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_GROUP_QP);
    target.GetDesc().m_bDestroyed = true;
    EXPECT_TRUE(controller.Update(0.1f)) << "runs on without a target";
    ai.GroupAttack("Flight", "Lone");
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_OBJECT);
    CReportCapture reports;
    ai.GroupAttack("Flight", "Nobody");
    ai.GroupAttack("Flight", "Nobody");
    EXPECT_EQ(ai.GetReportedNameCount(), 1u);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_ATTACK_OBJECT);
}
} // namespace

namespace
{
// --- Wingman commands -----------------------------------------------------------------------------

// The mission as the master AI sees it for the wingman commands.
class CWingmenObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetPlayerObject(int32_t) override { return m_pPlayer; }
    CInteractiveObject* GetPlayerTarget(int32_t) override { return m_pTarget; }
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::strcmp(szName, "root") == 0 ? m_pRoot : nullptr;
    }
    IInteractiveObjectsGroup* GetWingmenGroup() override { return m_pWingmen; }

    IInteractiveObjectsGroup* m_pWingmen = nullptr;
    IInteractiveObjectsGroup* m_pRoot = nullptr;
    CInteractiveObject* m_pPlayer = nullptr;
    CInteractiveObject* m_pTarget = nullptr;
};

// What the HUD and the voice were told.
struct SHeard
{
    void Hud(int32_t iValue) { m_vHud.push_back(iValue); }
    void Sound(int32_t iValue) { m_vSound.push_back(iValue); }
    std::vector<int32_t> m_vHud, m_vSound;
};

class CWingmanTest : public CGroupAITest
{
protected:
    void SetUp() override
    {
        CGroupAITest::SetUp();
        m_pPlayer = &Plane(m_Root, 1, OrvexVector3f(0.0f, 0.0f, 500.0f));
        m_pPlayer->GetDesc().m_eConflictSide = ECS_ALLIED;
        m_pWingA = &Plane(m_Hunters, 0, OrvexVector3f(0.0f, -100.0f, 500.0f));
        m_pWingB = &Plane(m_Hunters, 0, OrvexVector3f(100.0f, -100.0f, 500.0f));
        m_Objects.m_pWingmen = &m_Hunters;
        m_Objects.m_pRoot = &m_Root;
        m_Objects.m_pPlayer = m_pPlayer;
        m_pAI = std::make_unique<CMasterAI>(&m_Objects);
        m_pAI->GetWingmanOrderHudEvent().Bind(&m_Heard, &SHeard::Hud);
        m_pAI->GetWingmanOrderSoundEvent().Bind(&m_Heard, &SHeard::Sound);
    }
    void TearDown() override
    {
        m_pAI->GetWingmanOrderHudEvent().Unbind();
        m_pAI->GetWingmanOrderSoundEvent().Unbind();
        m_pAI.reset();
        CGroupAITest::TearDown();
    }
    // An enemy in the root group; bAfterPlayer: its pilot attacks the player.
    CBasePlane& Enemy(const OrvexVector3f& vAt, bool bAfterPlayer)
    {
        CBasePlane& enemy = Plane(*m_pEnemies, 0, vAt);
        enemy.GetDesc().m_eConflictSide = ECS_ENEMY;
        if (bAfterPlayer)
            Pilot(enemy).OrderAttack(m_pPlayer);
        return enemy;
    }

    CInteractiveObjectsGroup m_Root{nullptr};
    CInteractiveObjectsGroup* m_pEnemies = &m_Root; // where Enemy puts its plane
    std::vector<std::unique_ptr<CInteractiveObjectsGroup>> m_vRoots;
    CBasePlane* m_pPlayer = nullptr;
    CBasePlane* m_pWingA = nullptr;
    CBasePlane* m_pWingB = nullptr;
    CWingmenObjects m_Objects;
    std::unique_ptr<CMasterAI> m_pAI;
    SHeard m_Heard;
};

// Each command with and without something to do: the HUD hears the order's value (8 when there
// is nothing to do), the voice only an order given; the wingmen take the matching plane order.
TEST_F(CWingmanTest, WingmenAnswerEachCommandWithAndWithoutATarget)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iCommand;
        bool m_bTarget; // the player's target, a flagged enemy or an attacker of the player
        int32_t m_iHeard;
        bool m_bSpoken;
        int32_t m_iOrderType; // of the first wingman after one update; -1: no new group order
    };
    const SCase aCases[] = {
        {"follow me", 0, false, 1, true, EPOT_FOLLOW},
        {"protect me, nobody after the player", 1, false, 2, true, EPOT_FOLLOW},
        {"protect me", 1, true, 2, true, EPOT_ATTACK},
        {"attack my target, none", 2, false, 8, false, -1},
        {"attack my target", 2, true, 0, true, EPOT_ATTACK},
        {"fire at will, no flagged enemy", 3, false, 8, false, -1},
        {"fire at will", 3, true, 3, true, EPOT_ATTACK},
    };
    int64_t iGiven = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // A fresh root group per case.
        m_vRoots.push_back(std::make_unique<CInteractiveObjectsGroup>(nullptr));
        m_pEnemies = m_vRoots.back().get();
        m_Objects.m_pRoot = m_pEnemies;
        m_Objects.m_pTarget = nullptr;
        if (c.m_bTarget)
        {
            CBasePlane& enemy = Enemy(OrvexVector3f(0.0f, 800.0f, 500.0f), c.m_iCommand == 1);
            m_Objects.m_pTarget = &enemy;
        }
        for (CBasePlane* pWing : {m_pWingA, m_pWingB})
            Pilot(*pWing).OrderKeepAliveInDefaultBox();
        m_Heard = SHeard();
        const int32_t iBefore = m_Hunters.GetController()->GetCurrentOrderType();
        m_pAI->OnCockpitOrder(c.m_iCommand);
        if (c.m_iOrderType < 0)
        {
            EXPECT_EQ(m_Hunters.GetController()->GetCurrentOrderType(), iBefore);
            EXPECT_EQ(m_Heard.m_vHud, std::vector<int32_t>{c.m_iHeard});
            EXPECT_TRUE(m_Heard.m_vSound.empty());
            EXPECT_EQ(m_pAI->GetWingmanOrders(), iGiven);
            continue;
        }
        m_Hunters.Update(0.1f);
        EXPECT_EQ(m_Heard.m_vHud, std::vector<int32_t>{c.m_iHeard});
        EXPECT_EQ(m_Heard.m_vSound, c.m_bSpoken ? std::vector<int32_t>{c.m_iHeard} : std::vector<int32_t>{});
        iGiven += c.m_bSpoken ? 1 : 0;
        EXPECT_EQ(m_pAI->GetWingmanOrders(), iGiven);
        EXPECT_EQ(Pilot(*m_pWingA).GetOrderType(), c.m_iOrderType);
    }
}

// No command is taken while no wingman flies, while the master AI is off or the player is down.
TEST_F(CWingmanTest, CommandsWithoutFlyingWingmenOrPlayerAreIgnored)
{
    m_pAI->SetActive(false);
    m_pAI->OnCockpitOrder(0);
    m_pAI->SetActive(true);
    m_pPlayer->GetDesc().m_bDestroyed = true;
    m_pAI->OnCockpitOrder(0);
    m_pPlayer->GetDesc().m_bDestroyed = false;
    m_pWingA->SetPlaneState(EPS_LANDED);
    m_pWingB->SetPlaneState(EPS_LANDED);
    m_pAI->OnCockpitOrder(0);
    EXPECT_TRUE(m_Heard.m_vHud.empty());
    EXPECT_EQ(m_pAI->GetWingmanOrders(), 0);
    m_pWingB->SetPlaneState(EPS_FLYING);
    m_pAI->OnCockpitOrder(7);
    EXPECT_TRUE(m_Heard.m_vHud.empty()) << "no such command";
}

// Protect me with nobody after the player: the wingmen escort the player 15 units apart and
// search every 2 s; an enemy turning on the player is found at the next search and attacked at
// once; with nobody found the order ends at the first search after 15 s, and the master AI's
// update sends the idle wingmen back to following the player.
TEST_F(CWingmanTest, ProtectMeSearchesEscortsAndGivesUp)
{
    m_pAI->OnCockpitOrder(1);
    CAIGroupController& controller = *m_Hunters.GetController();
    auto& order = Running<CGroupOrder_AttackPlayersAttackers_PP>(m_Hunters);
    EXPECT_TRUE(controller.Update(0.5f));
    EXPECT_TRUE(order.IsSearching());
    EXPECT_EQ(Pilot(*m_pWingA).GetOrderType(), EPOT_FOLLOW);
    EXPECT_EQ(Pilot(*m_pWingB).GetOrderType(), EPOT_FOLLOW);
    CBasePlane& enemy = Enemy(OrvexVector3f(0.0f, 900.0f, 500.0f), true);
    controller.Update(0.5f);
    EXPECT_TRUE(order.GetTargets().IsEmpty()) << "the next search is 2 s after the list ran empty";
    controller.Update(0.5f);
    controller.Update(0.5f);
    ASSERT_EQ(order.GetTargets().GetCount(), 1);
    EXPECT_FALSE(order.IsSearching());
    EXPECT_EQ(order.GetTargets()[0].m_iAttackers, 2) << "both escorting wingmen are sent at once";
    EXPECT_EQ(Pilot(*m_pWingB).GetTarget(), &enemy);

    // The wingman lost: its target's count drops; the enemy down: the search starts again.
    m_pWingB->GetDesc().m_bDestroyed = true;
    controller.Update(0.1f);
    EXPECT_EQ(order.GetTargets()[0].m_iAttackers, 1);
    enemy.GetDesc().m_bDestroyed = true;
    float fSearched = 0.0f;
    while (controller.Update(0.5f) && fSearched < 60.0f)
        fSearched += 0.5f;
    EXPECT_GT(fSearched, 15.0f);
    EXPECT_LE(fSearched, 17.0f);
    EXPECT_EQ(controller.GetCurrentOrderState(), 1);
    m_pAI->Update(0.1f);
    EXPECT_EQ(controller.GetCurrentOrderType(), GO_FOLLOW_PLAYER);
}

// Fire at will: the priority targets first even when another is nearer; within 3000 units an
// unattacked target in list order is taken before a nearer one.
TEST_F(CWingmanTest, FireAtWillWorksThroughThePriorityListFirst)
{
    CBasePlane& near = Enemy(OrvexVector3f(0.0f, 300.0f, 500.0f), false);
    CBasePlane& priority = Enemy(OrvexVector3f(0.0f, 5000.0f, 500.0f), false);
    CBasePlane& second = Enemy(OrvexVector3f(0.0f, 2000.0f, 500.0f), false);
    near.GetDesc().m_uFlags = 1u;
    priority.GetDesc().m_uFlags = 3u;
    second.GetDesc().m_uFlags = 1u;
    ASSERT_TRUE(m_pAI->FireAtWill());
    CAIGroupController& controller = *m_Hunters.GetController();
    auto& order = Running<CGroupOrder_FireAtWill_PP>(m_Hunters);
    controller.Update(0.1f);
    EXPECT_TRUE(order.IsOnPriorityList());
    EXPECT_EQ(Pilot(*m_pWingA).GetTarget(), &priority);
    EXPECT_EQ(Pilot(*m_pWingB).GetTarget(), &priority);
    priority.GetDesc().m_bDestroyed = true;
    EXPECT_TRUE(controller.Update(0.1f)) << "the switch takes an update of its own";
    EXPECT_FALSE(order.IsOnPriorityList());
    Pilot(*m_pWingA).OrderKeepAliveInDefaultBox();
    Pilot(*m_pWingB).OrderKeepAliveInDefaultBox();
    controller.Update(0.1f);
    // The list runs from the last flagged object to the first: "second" leads, unattacked and
    // within 3000 units, so the first wingman takes it although "near" is nearer; the second
    // wingman finds it attacked and takes the nearer "near".
    EXPECT_EQ(Pilot(*m_pWingA).GetTarget(), &second);
    EXPECT_EQ(Pilot(*m_pWingB).GetTarget(), &near);
    second.GetDesc().m_bDestroyed = true;
    near.GetDesc().m_bDestroyed = true;
    controller.Update(0.1f);
    EXPECT_EQ(controller.GetCurrentOrderState(), 1) << "both lists done";
}
// The player's own plane flying as a member of the wingmen group is no attacker of protect me,
// neither at the start nor when its pilot rejoins the group's orders: the wingmen are the only
// entries, and the run log names them alone.
TEST_F(CWingmanTest, ProtectMeLeavesThePlayersOwnPlaneOut)
{
    m_Hunters.SetName("Wingmen");
    m_pPlayer->GetDesc().MakeName() = "Player";
    m_pWingA->GetDesc().MakeName() = "Wingman_1";
    m_pWingB->GetDesc().MakeName() = "Wingman_2";
    m_Hunters.AddObject(m_pPlayer, true);
    ASSERT_EQ(m_Hunters.GetController()->GetMemberCount(), 3);
    CBasePlane& enemy = Enemy(OrvexVector3f(0.0f, 900.0f, 500.0f), true);
    enemy.GetDesc().MakeName() = "Enemy_1";
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pAI->OnCockpitOrder(1);
    m_Hunters.Update(0.1f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    auto& order = Running<CGroupOrder_AttackPlayersAttackers_PP>(m_Hunters);
    auto hasPlayer = [&order, this] {
        for (int i = 0; i < order.GetAttackers().GetCount(); ++i)
            if (order.GetAttackers()[i].m_pMember == &Pilot(*m_pPlayer))
                return true;
        return false;
    };
    EXPECT_EQ(order.GetAttackers().GetCount(), 2);
    EXPECT_FALSE(hasPlayer());
    ASSERT_EQ(order.GetTargets().GetCount(), 1);
    EXPECT_EQ(order.GetTargets()[0].m_iAttackers, 2) << "both wingmen, not the player";
    EXPECT_EQ(sLog.find("Player ->"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("started, 2 members: Wingman_1 -> Enemy_1, Wingman_2 -> Enemy_1\n"), std::string::npos) << sLog;

    Pilot(*m_pPlayer).SetFollowGroupOrders(false);
    Pilot(*m_pPlayer).SetFollowGroupOrders(true);
    EXPECT_EQ(order.GetAttackers().GetCount(), 2);
    EXPECT_FALSE(hasPlayer());
}

// A wingman leaving the group's orders leaves the attacker list and its target's count; a
// destroyed target frees its attackers for the next plane after the player.
TEST_F(CWingmanTest, ProtectMeKeepsItsCountsWhenWingmenLeaveAndTargetsFall)
{
    CBasePlane& first = Enemy(OrvexVector3f(0.0f, 900.0f, 500.0f), true);
    m_pAI->OnCockpitOrder(1);
    CAIGroupController& controller = *m_Hunters.GetController();
    auto& order = Running<CGroupOrder_AttackPlayersAttackers_PP>(m_Hunters);
    controller.Update(0.1f);
    ASSERT_EQ(order.GetTargets().GetCount(), 1);
    EXPECT_EQ(order.GetTargets()[0].m_iAttackers, 2);
    Pilot(*m_pWingB).SetFollowGroupOrders(false);
    EXPECT_EQ(order.GetAttackers().GetCount(), 1);
    EXPECT_EQ(order.GetTargets()[0].m_iAttackers, 1);

    CBasePlane& second = Enemy(OrvexVector3f(0.0f, -900.0f, 500.0f), true);
    first.GetDesc().m_bDestroyed = true;
    Pilot(*m_pWingA).OrderKeepAliveInDefaultBox();
    for (int i = 0; i < 5; ++i)
        controller.Update(0.5f);
    EXPECT_EQ(order.GetAttackers()[0].m_pTarget, &second);
    EXPECT_EQ(Pilot(*m_pWingA).GetTarget(), &second);
}

// The run log counts the wingmen the command reached, not the player's own plane flying in their
// group; a wingman that comes back to the group's orders during fire at will is given a target.
TEST_F(CWingmanTest, TheCommandCountsTheWingmenAndFireAtWillTakesAWingmanBack)
{
    m_Hunters.SetName("Wingmen");
    m_Hunters.AddObject(m_pPlayer, false);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pAI->OnCockpitOrder(0);
    OrvexSetRunLogEnabled(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("wingman order 1 (follow me): 2 wingmen of Wingmen"), std::string::npos) << sLog;

    CBasePlane& enemy = Enemy(OrvexVector3f(0.0f, 800.0f, 500.0f), false);
    enemy.GetDesc().m_uFlags = 1u;
    ASSERT_TRUE(m_pAI->FireAtWill());
    auto& order = Running<CGroupOrder_FireAtWill_PP>(m_Hunters);
    Pilot(*m_pWingB).SetFollowGroupOrders(false);
    ASSERT_EQ(order.GetAttackers().GetCount(), 1);
    Pilot(*m_pWingB).SetFollowGroupOrders(true);
    ASSERT_EQ(order.GetAttackers().GetCount(), 2) << "back in the attacker list";
    Pilot(*m_pWingB).SetOrderType(EPOT_KEEP_ALIVE);
    m_Hunters.GetController()->Update(0.1f);
    EXPECT_EQ(Pilot(*m_pWingB).GetTarget(), &enemy);

    // Replaced, the wingman orders take nobody in.
    m_pAI->OnCockpitOrder(1);
    m_pAI->OnCockpitOrder(0);
    CAIGroupController& controller = *m_Hunters.GetController();
    auto* pProtect = dynamic_cast<CGroupOrder_AttackPlayersAttackers_PP*>(controller.GetOrder(GO_ATTACK_PLAYERS_ATTACKER));
    ASSERT_NE(pProtect, nullptr);
    pProtect->AddMember(&Pilot(*m_pWingA));
    order.AddMember(&Pilot(*m_pWingA));
    EXPECT_TRUE(pProtect->GetAttackers().IsEmpty());
    EXPECT_TRUE(order.GetAttackers().IsEmpty());
}
} // namespace
