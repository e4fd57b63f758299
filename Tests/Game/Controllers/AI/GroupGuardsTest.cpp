// The group AI's rules at their edges: the master AI's collision pairs with a parked or disabled
// plane in either place and a pair flying in formation, a formation whose members are all busy,
// and the attack-group spread when the attackers divide evenly over the targets and when two
// targets fall in one frame.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// --- Master AI -----------------------------------------------------------------------------------

using AIPilotTest::CPlaneList;

class CMasterAIPairGuardTest : public AIPilotTest::CPlaneListFixture
{
protected:
    // A plane flying along x at the speed and position, enabled or not, added to the list.
    CBasePlane& Listed(CPlaneList& list, const OrvexVector3f& v, float fSpeed, bool bEnabled)
    {
        CBasePlane& plane = Flying(list, v, false, fSpeed);
        plane.GetDesc().m_bEnabled = bEnabled;
        return plane;
    }
};
} // namespace

// Two planes 50 apart: a parked (speed 0) or disabled plane in either place of the pair keeps
// both from avoiding; two flying planes both avoid.
TEST_F(CMasterAIPairGuardTest, AParkedOrDisabledPlaneInEitherPlaceOfThePairIsLeftAlone)
{
    struct SCase
    {
        float m_afSpeed[2];
        bool m_abEnabled[2];
        bool m_bAvoid;
    };
    const SCase aCases[] = {
        {{100.0f, 100.0f}, {true, true}, true},  {{0.0f, 100.0f}, {true, true}, false},
        {{100.0f, 0.0f}, {true, true}, false},   {{100.0f, 100.0f}, {false, true}, false},
        {{100.0f, 100.0f}, {true, false}, false}, {{0.0f, 0.0f}, {true, true}, false},
    };
    for (const SCase& c : aCases)
    {
        CPlaneList list;
        CMasterAI ai(&list);
        CBasePlane& first = Listed(list, OrvexVector3f(0.0f, 0.0f, 500.0f), c.m_afSpeed[0], c.m_abEnabled[0]);
        CBasePlane& second = Listed(list, OrvexVector3f(50.0f, 0.0f, 500.0f), c.m_afSpeed[1], c.m_abEnabled[1]);
        ai.Update(0.02f);
        const std::string sCase = "speeds " + std::to_string(c.m_afSpeed[0]) + ", " + std::to_string(c.m_afSpeed[1]) +
                                  " enabled " + std::to_string(c.m_abEnabled[0]) + ", " +
                                  std::to_string(c.m_abEnabled[1]);
        EXPECT_EQ(ai.GetPairChecks(), 1) << sCase;
        EXPECT_EQ(ai.GetAvoidOrders(), c.m_bAvoid ? 2 : 0) << sCase;
        EXPECT_EQ(Avoiding(first), c.m_bAvoid) << sCase;
        EXPECT_EQ(Avoiding(second), c.m_bAvoid) << sCase;
    }
}

// A pair flying a V: the wingman keeps its place about 83 from its leader, inside the master
// AI's avoiding distance. The two fly in formation together: the master AI starts no avoidance
// between them (the leader would turn busy and hand the lead to its wingman); a plane of no
// formation as near to the wingman is avoided by both as ever.
TEST_F(CMasterAIPairGuardTest, AWingmanInItsPlaceInTheVIsNoCollisionToAvoid)
{
    for (const bool bStranger : {false, true})
    {
        SCOPED_TRACE(bStranger ? "with a stranger beside the wingman" : "the pair alone");
        CPlaneList list;
        CMasterAI ai(&list);
        CInteractiveObjectsGroup group(nullptr);
        CBasePlane& leader = Flying(list, OrvexVector3f(0.0f, 0.0f, 800.0f));
        // Its place: 60 back and 60 to the right of the leader, the slot's jitter (3, 0, 3) added.
        CBasePlane& wingman = Flying(list, OrvexVector3f(-57.0f, -60.0f, 803.0f));
        // A plane of no formation beside the wingman, or far away; with four planes the master AI
        // checks every pair within three frames.
        CBasePlane& stranger = Flying(list, OrvexVector3f(-57.0f, bStranger ? -140.0f : -5000.0f, 803.0f));
        Flying(list, OrvexVector3f(5000.0f, 5000.0f, 800.0f));
        group.AddObject(&leader, true);
        group.AddObject(&wingman, true);
        SGroupOrder_FlyTo record;
        record.m_vPosition = OrvexVector3f(20000.0f, 0.0f, 800.0f);
        record.m_fSpeed = 100.0f;
        record.m_eFormation = CFormation::KIND_V;
        group.GetController()->SetOrder(record);
        group.Update(0.05f);
        ASSERT_EQ(group.GetController()->GetCurrentOrderLeaderPlane(), &leader);
        ASSERT_EQ(wingman.GetControllerManager()->GetAIPilot()->GetOrderType(), EPOT_FOLLOW) << "in its place";
        ASSERT_LT((leader.GetGlobalPosition() - wingman.GetGlobalPosition()).Length(), 100.0f);
        for (int i = 0; i < 4; ++i)
        {
            group.Update(0.05f);
            ai.Update(0.05f);
        }
        EXPECT_FALSE(Avoiding(leader));
        EXPECT_EQ(Avoiding(wingman), bStranger);
        EXPECT_EQ(Avoiding(stranger), bStranger);
        if (!bStranger)
        {
            EXPECT_EQ(ai.GetAvoidOrders(), 0);
        }
        EXPECT_EQ(group.GetController()->GetCurrentOrderLeaderPlane(), &leader) << "the lead stays";
    }
}

// A fighter escorting a bomber group keeps its place beside the bombers' leader, inside the master
// AI's avoiding distance: it escorts that leader, so the master AI starts no avoidance between
// the two.
TEST_F(CMasterAIPairGuardTest, AnEscortInItsPlaceBesideTheEscortedLeaderIsNoCollisionToAvoid)
{
    CPlaneList list;
    CMasterAI ai(&list);
    CInteractiveObjectsGroup bombers(nullptr);
    CInteractiveObjectsGroup escorts(nullptr);
    CBasePlane& bomber = Flying(list, OrvexVector3f(0.0f, 0.0f, 600.0f));
    CBasePlane& escort = Flying(list, OrvexVector3f(-40.0f, 0.0f, 650.0f));
    bombers.AddObject(&bomber, true);
    escorts.AddObject(&escort, true);
    SGroupOrder_FlyTo flight;
    flight.m_vPosition = OrvexVector3f(9000.0f, 0.0f, 600.0f);
    flight.m_fSpeed = 100.0f;
    bombers.GetController()->SetOrder(flight);
    SGroupOrder_EscortGroup record;
    record.m_pEscortedGroup = &bombers;
    escorts.GetController()->SetOrder(record);
    ASSERT_EQ(escort.GetControllerManager()->GetAIPilot()->GetOrderType(), EPOT_FOLLOW);
    ASSERT_LT((bomber.GetGlobalPosition() - escort.GetGlobalPosition()).Length(), 100.0f);
    for (int i = 0; i < 3; ++i)
    {
        bombers.Update(0.05f);
        escorts.Update(0.05f);
        ai.Update(0.05f);
    }
    EXPECT_GE(ai.GetPairChecks(), 3);
    EXPECT_EQ(ai.GetAvoidOrders(), 0);
    EXPECT_FALSE(Avoiding(bomber));
    EXPECT_FALSE(Avoiding(escort));
}

namespace
{
// --- Formation -----------------------------------------------------------------------------------

using AIPilotTest::CFakeMember;

class CFormationBusyGuardTest : public AIPilotTest::CFormationFixture
{
protected:
    // A following member, each one 100 further along y than the one before.
    CFakeMember& Member()
    {
        const float fY = 100.0f * static_cast<float>(m_vMembers.size());
        CFakeMember& member = AIPilotTest::CFormationFixture::Member();
        member.m_pPlane->SetPosition(OrvexVector3f(0.0f, fY, 800.0f));
        member.m_iBits = EPOT_FOLLOW;
        return member;
    }
};
} // namespace

// A busy leader is replaced only while some member is free to lead: with every member busy
// (evading) the formation stays as it is; one free member re-arranges it. Every shape.
TEST_F(CFormationBusyGuardTest, AFormationWhoseMembersAreAllBusyIsNotReArranged)
{
    for (const int32_t iKind : {CFormation::KIND_NONE, CFormation::KIND_V, CFormation::KIND_LEFT_WING,
                                CFormation::KIND_RIGHT_WING})
    {
        CFakeMember& leader = Member();
        std::unique_ptr<CFormation> spFormation(CreateFormation(iKind, &m_Owner, &leader, 0));
        ASSERT_NE(spFormation, nullptr);
        ASSERT_EQ(spFormation->GetKind(), iKind);
        CFakeMember& a = Member();
        CFakeMember& b = Member();
        spFormation->AddMember(&a);
        spFormation->AddMember(&b);
        spFormation->Update();
        int64_t iRearranges = CFormation::GetRearrangeCount();
        spFormation->Update();
        ASSERT_EQ(CFormation::GetRearrangeCount(), iRearranges) << "settled, kind " << iKind;

        for (CFakeMember* pMember : {&leader, &a, &b})
            pMember->m_iBits = EPOT_EVADE;
        spFormation->Update();
        EXPECT_EQ(CFormation::GetRearrangeCount(), iRearranges) << "all busy, kind " << iKind;
        a.m_iBits = EPOT_AVOID;
        b.m_iBits = EPOT_AVOID;
        spFormation->Update();
        EXPECT_EQ(CFormation::GetRearrangeCount(), iRearranges) << "all busy avoiding, kind " << iKind;

        b.m_iBits = EPOT_FOLLOW;
        spFormation->Update();
        EXPECT_EQ(CFormation::GetRearrangeCount(), iRearranges + 1) << "one free, kind " << iKind;
    }
}

namespace
{
// --- Attack groups -------------------------------------------------------------------------------

class CAttackGroupGuardTest : public PlaneTest::CPlaneFixture
{
protected:
    CBasePlane& Plane(CInteractiveObjectsGroup& group, int32_t iPlayer, const OrvexVector3f& vAt)
    {
        CBasePlane& plane = MakePlane(iPlayer);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetPosition(vAt);
        group.AddObject(&plane, true);
        return plane;
    }
    // The group's running order of that class; null when another one (or none) runs.
    template <class TOrder>
    static TOrder* Running(CInteractiveObjectsGroup& group)
    {
        return dynamic_cast<TOrder*>(group.GetController()->GetOrder(group.GetController()->GetCurrentOrderType()));
    }

    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
};
} // namespace

// The player's plane is brought up to the average number of attackers R and no further, and
// takes no attacker from another target once it has R: two attackers over an AI plane and a
// player's plane take one each, three give the player's plane two, four take two each; the
// next updates move nobody. The place of the player's plane in the target group does not
// matter.
TEST_F(CAttackGroupGuardTest, ThePlayersPlaneIsGivenTheAverageShareAndNoMore)
{
    struct SCase
    {
        bool m_bPlayerFirst;
        int m_iAttackers;
        int m_iOnPlayer;
    };
    const SCase aCases[] = {{false, 2, 1}, {false, 3, 2}, {false, 4, 2}, {true, 2, 1}, {true, 3, 2}, {true, 4, 2}};
    for (const SCase& c : aCases)
    {
        CInteractiveObjectsGroup targets(nullptr);
        CInteractiveObjectsGroup hunters(nullptr);
        CBasePlane* pPlayer = c.m_bPlayerFirst ? &Plane(targets, 1, OrvexVector3f(5000.0f, 0.0f, 500.0f)) : nullptr;
        CBasePlane& ai = Plane(targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
        if (!pPlayer)
            pPlayer = &Plane(targets, 1, OrvexVector3f(5000.0f, 0.0f, 500.0f));
        for (int i = 0; i < c.m_iAttackers; ++i)
            Plane(hunters, 0, OrvexVector3f(10.0f * static_cast<float>(i), 50.0f, 500.0f));
        SGroupOrder_AttackGroup record;
        record.m_pTargetGroup = &targets;
        hunters.GetController()->SetOrder(record);
        for (int iUpdate = 0; iUpdate < 3; ++iUpdate)
        {
            ASSERT_TRUE(hunters.Update(0.1f));
            const auto* pOrder = Running<CGroupOrder_AttackGroup_PP>(hunters);
            ASSERT_NE(pOrder, nullptr);
            ASSERT_EQ(pOrder->GetPriorityTarget(), pPlayer);
            EXPECT_EQ(pOrder->GetAttackerCount(pPlayer), c.m_iOnPlayer)
                << c.m_iAttackers << " attackers, player first " << c.m_bPlayerFirst << ", update " << iUpdate;
            EXPECT_EQ(pOrder->GetAttackerCount(&ai), c.m_iAttackers - c.m_iOnPlayer)
                << c.m_iAttackers << " attackers, player first " << c.m_bPlayerFirst << ", update " << iUpdate;
        }
    }
}

// The attacker of the player's plane is shot down: the player's plane is below the average and
// takes the attacker of the AI plane, wherever it stands in the target group.
TEST_F(CAttackGroupGuardTest, ThePlayersPlaneTakesAnAttackerBackWhenItsOwnIsLost)
{
    for (const bool bPlayerFirst : {false, true})
    {
        CInteractiveObjectsGroup targets(nullptr);
        CInteractiveObjectsGroup hunters(nullptr);
        CBasePlane* pPlayer = bPlayerFirst ? &Plane(targets, 1, OrvexVector3f(5000.0f, 0.0f, 500.0f)) : nullptr;
        CBasePlane& ai = Plane(targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
        if (!pPlayer)
            pPlayer = &Plane(targets, 1, OrvexVector3f(5000.0f, 0.0f, 500.0f));
        CBasePlane& first = Plane(hunters, 0, OrvexVector3f(0.0f, 50.0f, 500.0f));
        CBasePlane& second = Plane(hunters, 0, OrvexVector3f(10.0f, 50.0f, 500.0f));
        SGroupOrder_AttackGroup record;
        record.m_pTargetGroup = &targets;
        hunters.GetController()->SetOrder(record);
        ASSERT_TRUE(hunters.Update(0.1f));
        ASSERT_EQ(first.GetControllerManager()->GetAIPilot()->GetTarget(), pPlayer) << "the first takes the player";
        ASSERT_EQ(second.GetControllerManager()->GetAIPilot()->GetTarget(), &ai);
        first.GetDesc().m_bDestroyed = true;
        ASSERT_TRUE(hunters.Update(0.1f));
        const auto* pOrder = Running<CGroupOrder_AttackGroup_PP>(hunters);
        ASSERT_NE(pOrder, nullptr);
        EXPECT_EQ(pOrder->GetAttackerCount(pPlayer), 1) << "player first " << bPlayerFirst;
        EXPECT_EQ(pOrder->GetAttackerCount(&ai), 0) << "player first " << bPlayerFirst;
        EXPECT_EQ(second.GetControllerManager()->GetAIPilot()->GetTarget(), pPlayer) << "player first " << bPlayerFirst;
    }
}

// Two targets destroyed in one frame: the quick-play form moves both to the waiting targets in
// that update; the other forms look at the entry moved into the freed place only on the next
// update, so they finish one update later.
TEST_F(CAttackGroupGuardTest, TwoTargetsLostInOneFrameLeaveInOneUpdateOnlyForQuickPlay)
{
    for (const bool bQuickPlay : {false, true})
    {
        CInteractiveObjectsGroup targets(nullptr);
        CInteractiveObjectsGroup hunters(nullptr);
        CBasePlane& first = Plane(targets, 0, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CBasePlane& second = Plane(targets, 0, OrvexVector3f(2000.0f, 0.0f, 500.0f));
        Plane(hunters, 0, OrvexVector3f(0.0f, 500.0f, 500.0f));
        Plane(hunters, 0, OrvexVector3f(2000.0f, 500.0f, 500.0f));
        CAIGroupController& controller = *hunters.GetController();
        if (bQuickPlay)
        {
            SGroupOrder_AttackGroup_QP record;
            record.m_pTargetGroup = &targets;
            controller.SetOrder(record);
        }
        else
        {
            SGroupOrder_AttackGroup record;
            record.m_pTargetGroup = &targets;
            controller.SetOrder(record);
        }
        ASSERT_TRUE(hunters.Update(0.1f));
        first.GetDesc().m_bDestroyed = true;
        second.GetDesc().m_bDestroyed = true;
        ASSERT_TRUE(hunters.Update(0.1f)) << "quick play " << bQuickPlay;
        if (bQuickPlay)
        {
            const auto* pRunning = Running<CGroupOrder_AttackGroup_QP>(hunters);
            ASSERT_NE(pRunning, nullptr);
            EXPECT_EQ(pRunning->GetLiveTargets().GetCount(), 0);
            EXPECT_EQ(pRunning->GetWaitingTargets().GetCount(), 2);
            EXPECT_TRUE(hunters.Update(0.1f)) << "and waits on";
        }
        else
        {
            const auto* pRunning = Running<CGroupOrder_AttackGroup_PP>(hunters);
            ASSERT_NE(pRunning, nullptr);
            EXPECT_EQ(pRunning->GetLiveTargets().GetCount(), 1);
            EXPECT_EQ(pRunning->GetWaitingTargets().GetCount(), 1);
            EXPECT_FALSE(hunters.Update(0.1f)) << "finished on the next update";
            EXPECT_EQ(controller.GetCurrentOrderState(), 1);
        }
    }
}
