// The master AI's orders that need an airport: an airport without a runway is refused (said once
// as bad input) for a single plane's take-off and landing; a group's take-off and landing need
// only the airport (its pilots hold over one without a runway).
// Plane orders reach the planes' AI pilots.
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Tests/Game/Controllers/AI/AIPilotTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CAirportsOnly : public IObjectAccess
{
public:
    CAirportsOnly() : m_Bare(1), m_Field(1), m_Group(nullptr)
    {
        m_Field.AddRunway(new CAirport::CRunway(900.0f, 40.0f, "defaultName", 1));
    }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    IAirport* GetAirport(const char* szName) override
    {
        return std::strcmp(szName, "Bare") == 0 ? &m_Bare : std::strcmp(szName, "Field") == 0 ? &m_Field : nullptr;
    }
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::strcmp(szName, "Flight") == 0 ? &m_Group : nullptr;
    }

private:
    CAirport m_Bare;
    CAirport m_Field;
    CInteractiveObjectsGroup m_Group;
};

class CMasterAIAirportTest : public ::testing::Test
{
protected:
    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    CAirportsOnly m_Objects;
    CMasterAI m_AI{&m_Objects};
};
} // namespace

TEST_F(CMasterAIAirportTest, AnAirportWithoutARunwayIsRefusedForLandingAndTakingOff)
{
    CReportCapture reports;
    m_AI.GroupLand("Flight", "Field");
    m_AI.GroupTakeOff("Flight", "Bare", "");
    m_AI.GroupLand("Flight", "Bare");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 0u) << "a group may land at an airport without a runway";
    EXPECT_EQ(reports.Count(), 0u);
    m_AI.GroupLand("Flight", "Nowhere");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 1u) << "no airport at all";
    EXPECT_TRUE(reports.Contains("no airport named \"Nowhere\""));

    // The airport is checked before the plane, so a missing plane is not looked for.
    m_AI.Land("Nobody", "Bare");
    m_AI.Land("Nobody", "Bare");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 2u) << "said once";
    EXPECT_TRUE(reports.Contains("no airport with a runway named \"Bare\""));
    m_AI.TakeOff("Nobody", "Bare", "");
    EXPECT_EQ(m_AI.GetReportedNameCount(), 3u);
    EXPECT_FALSE(reports.Contains("no plane or group named \"Nobody\""));
    m_AI.Land("Nobody", "Field");
    EXPECT_TRUE(reports.Contains("no plane or group named \"Nobody\""));
}

// --- Plane orders reach the planes' AI pilots ------------------------------------------------

namespace
{
// Planes, one ship and one airport by name.
class CNamedPlanes : public IObjectAccess
{
public:
    CNamedPlanes() : m_Field(1), m_Ship(EOT_SHIP)
    {
        auto* pRunway = new CAirport::CRunway(900.0f, 40.0f, "Main", 1);
        m_pBoundary = new CAirport::CRunwayBoundry("West", "WestEnd", OrvexVector3f(0.0f, 0.0f, 0.0f),
                                                   OrvexVector3f(100.0f, 0.0f, 0.0f));
        pRunway->AddBoundary(m_pBoundary);
        m_Field.AddRunway(pRunway);
        m_Route.AddNode(&m_RouteNode);
    }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CBasePlane* GetPlane(const char* szName) override
    {
        const auto it = m_Planes.find(szName);
        return it == m_Planes.end() ? nullptr : it->second;
    }
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        if (std::strcmp(szName, "Boat") == 0)
            return &m_Ship;
        return GetPlane(szName);
    }
    IAirport* GetAirport(const char* szName) override { return std::strcmp(szName, "Field") == 0 ? &m_Field : nullptr; }
    CPath3D* GetPath(const char* szName) override { return std::strcmp(szName, "Route") == 0 ? &m_Route : nullptr; }

    std::map<std::string, CBasePlane*> m_Planes;
    CAirport m_Field;
    CAirport::CRunwayBoundry* m_pBoundary; // the field's
    GameObjectsTest::CPartsObject m_Ship;
    PathNode3D m_RouteNode{OrvexVector3f(0.0f, 500.0f, 300.0f), OrvexVector3f(), OrvexVector3f()};
    CPath3D m_Route;
};

class CMasterAIPlaneOrderTest : public PlaneTest::CPlaneFixture
{
protected:
    CBasePlane& Named(const char* szName, int32_t iPlayer, int32_t iState)
    {
        PlaneTest::CTestPlane& plane = MakePlane(iPlayer);
        plane.SetPlaneState(iState);
        m_Objects.m_Planes[szName] = &plane;
        return plane;
    }
    static CAIPlaneController& Pilot(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }

    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    CNamedPlanes m_Objects;
    CMasterAI m_AI{&m_Objects};
};
} // namespace

// A script's attack reaches the pilot, which leaves its group's orders; a plane target is
// attacked as a plane, any other as a ground target. A plane a human flies is said once as bad
// input and keeps its order; so is a take-off of a plane that is not landed.
TEST_F(CMasterAIPlaneOrderTest, PlaneOrdersReachThePilotAndOrdersAPlaneCannotTakeAreSaidOnce)
{
    CBasePlane& enemy = Named("Enemy", 0, EPS_FLYING);
    CBasePlane& player = Named("Player", 1, EPS_FLYING);
    player.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    CReportCapture reports;

    m_AI.Attack("Enemy", "Player");
    EXPECT_EQ(Pilot(enemy).GetOrderType(), EPOT_ATTACK);
    EXPECT_EQ(Pilot(enemy).GetTarget(), &player);
    EXPECT_FALSE(Pilot(enemy).IsFollowingGroupOrders());
    m_AI.Attack("Enemy", "Boat");
    EXPECT_EQ(Pilot(enemy).GetOrderType(), EPOT_GROUNDATTACK);
    EXPECT_EQ(reports.Count(), 0u);

    m_AI.Attack("Player", "Enemy");
    m_AI.Attack("Player", "Enemy");
    EXPECT_EQ(Pilot(player).GetOrderType(), EPOT_KEEP_ALIVE);
    EXPECT_EQ(reports.Count(), 1u) << "said once";
    EXPECT_TRUE(reports.Contains("plane \"Player\" is flown by a human player"));

    m_AI.TakeOff("Enemy", "Field", "West");
    EXPECT_TRUE(reports.Contains("plane \"Enemy\" is not landed"));
    EXPECT_EQ(Pilot(enemy).GetOrderType(), EPOT_GROUNDATTACK);
    EXPECT_EQ(reports.Count(), 2u);
}

// The four loops are single-plane orders: the pilot leaves its group's orders for them, so that
// a group order cannot take the plane back out of its figure.
TEST_F(CMasterAIPlaneOrderTest, EachLoopTakesThePilotOutOfItsGroupsOrders)
{
    using TLoop = void (CMasterAI::*)(const char*);
    const TLoop loops[] = {&CMasterAI::Immelmann, &CMasterAI::ReverseImmelmann, &CMasterAI::InnerLoop,
                           &CMasterAI::OuterLoop};
    CBasePlane& enemy = Named("Enemy", 0, EPS_FLYING);
    for (const TLoop loop : loops)
    {
        Pilot(enemy).SetFollowGroupOrders(true);
        Pilot(enemy).OrderKeepAliveInDefaultBox();
        (m_AI.*loop)("Enemy");
        EXPECT_EQ(Pilot(enemy).GetOrderType(), EPOT_IMMELMANN); // the four loops share the type
        EXPECT_FALSE(Pilot(enemy).IsFollowingGroupOrders());
    }
}

// The boundary a take-off names is searched over the airport's runways; a missing, empty or
// unknown name gives none, and the pilot picks a runway itself.
TEST_F(CMasterAIPlaneOrderTest, TakeOffBoundariesAreFoundByNameOrLeftToThePilot)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bFound;
    };
    const SCase aCases[] = {{"West", true}, {nullptr, false}, {"", false}, {"East", false}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName ? c.m_szName : "(none)");
        CBasePlane& parked = Named(c.m_szName ? c.m_szName : "none", 0, EPS_LANDED);
        m_AI.TakeOff(c.m_szName ? c.m_szName : "none", "Field", c.m_szName);
        EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_TAKEOFF);
        EXPECT_EQ(Pilot(parked).GetTakeOffBoundary(), c.m_bFound ? m_Objects.m_pBoundary : nullptr);
    }
}

// A take-off names its boundary: the pilot lines up on it. An escort of a ship only takes the
// pilot out of its group's orders. The ace attack is applied at once while the queue holds an
// attack back; the queue switch of a plane's name is the pilot's.
TEST_F(CMasterAIPlaneOrderTest, TakeOffEscortAceAttackAndTheQueueSwitch)
{
    CBasePlane& parked = Named("Parked", 0, EPS_LANDED);
    m_AI.TakeOff("Parked", "Field", "West");
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_TAKEOFF);
    EXPECT_EQ(Pilot(parked).GetTakeOffBoundary(), m_Objects.m_pBoundary);

    CBasePlane& escort = Named("Escort", 0, EPS_FLYING);
    m_AI.Escort("Escort", "Boat", "v");
    EXPECT_FALSE(Pilot(escort).IsFollowingGroupOrders());
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_KEEP_ALIVE);
    m_AI.Escort("Escort", "Parked", "v");
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_FOLLOW);

    m_AI.OnOffOrderQueue("Escort", true);
    EXPECT_TRUE(Pilot(escort).IsQueueOn());
    m_AI.Attack("Escort", "Parked");
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_FOLLOW) << "waits";
    EXPECT_EQ(Pilot(escort).GetWaitingOrderCount(), 1);
    m_AI.AceAttack("Escort", "Parked");
    EXPECT_EQ(Pilot(escort).GetOrderType(), EPOT_ACE_ATTACK) << "at once";
}

// ORDER_ForcePathFollowing on a plane gives its pilot's path order the path, the speed and the
// squared radius, starting at the first point; queued behind a take-off while the queue is on.
TEST_F(CMasterAIPlaneOrderTest, ForcedPathFollowingReachesThePilotsPathOrder)
{
    CReportCapture reports;
    CBasePlane& flying = Named("Flying", 0, EPS_FLYING);
    m_AI.ForcePathFollowing("Flying", "Route", 110.0f, 40.0f);
    EXPECT_EQ(Pilot(flying).GetOrderType(), EPOT_FOLLOW_PATH);
    auto* pPath = dynamic_cast<CFollowPathOrder_PP*>(Pilot(flying).GetOrders().m_spFollowPath.get());
    ASSERT_NE(pPath, nullptr);
    EXPECT_FLOAT_EQ(pPath->GetSpeed(), 110.0f);
    EXPECT_FLOAT_EQ(pPath->GetSquaredReachRadius(), 1600.0f);
    EXPECT_EQ(pPath->GetIndex(), 0);

    CBasePlane& parked = Named("Parked", 0, EPS_LANDED);
    m_AI.OnOffOrderQueue("Parked", true);
    m_AI.TakeOff("Parked", "Field", "");
    m_AI.ForcePathFollowing("Parked", "Route", 110.0f, 40.0f);
    EXPECT_EQ(Pilot(parked).GetOrderType(), EPOT_TAKEOFF);
    EXPECT_EQ(Pilot(parked).DescribeWaitingOrders(), std::vector<std::string>{"follow path"});
    EXPECT_FALSE(reports.Contains("path has no points"));
}

// --- Collision checks between the planes ---------------------------------------------------------

namespace
{
using AIPilotTest::CPlaneList;
using CMasterAICollisionTest = AIPilotTest::CPlaneListFixture;
} // namespace

// Two planes nearer than 100 avoid each other; between 100 and 150 only when a human flies one of
// them (both pilots are told; the human's pilot, not flying the plane, keeps out of it).
TEST_F(CMasterAICollisionTest, TwoPlanesTooNearAvoidEachOther)
{
    struct SCase
    {
        float m_fDistance;
        bool m_bHuman;
        bool m_bAvoid;
    };
    const SCase cases[] = {{90.0f, false, true},  {90.0f, true, true},   {120.0f, false, false},
                           {120.0f, true, true},  {149.9f, true, true},  {150.0f, true, false},
                           {99.9f, false, true},  {100.0f, false, false}};
    for (const SCase& c : cases)
    {
        CPlaneList list;
        CMasterAI ai(&list);
        CBasePlane& a = Flying(list, OrvexVector3f(0.0f, 0.0f, 500.0f));
        CBasePlane& b = Flying(list, OrvexVector3f(0.0f, c.m_fDistance, 500.0f), c.m_bHuman);
        ai.Update(0.02f);
        EXPECT_EQ(ai.GetPairStride(), 1);
        EXPECT_EQ(ai.GetPairChecks(), 1) << c.m_fDistance;
        EXPECT_EQ(ai.GetAvoidOrders(), c.m_bAvoid ? 2 : 0) << c.m_fDistance << " human " << c.m_bHuman;
        EXPECT_EQ(Avoiding(a), c.m_bAvoid) << c.m_fDistance << " human " << c.m_bHuman;
        EXPECT_FALSE(c.m_bHuman && Avoiding(b)) << "the human flies on";
        EXPECT_EQ(Avoiding(b), c.m_bAvoid && !c.m_bHuman) << c.m_fDistance;
    }
}

// A parked plane (speed 0) or a disabled one is never told to avoid, nor is its neighbour; a
// single plane is not checked at all.
TEST_F(CMasterAICollisionTest, ParkedDisabledAndLonePlanesAreLeftAlone)
{
    CPlaneList list;
    CMasterAI ai(&list);
    CBasePlane& lone = Flying(list, OrvexVector3f(0.0f, 0.0f, 500.0f));
    ai.Update(0.02f);
    EXPECT_EQ(ai.GetPairChecks(), 0);
    EXPECT_EQ(ai.GetPairStride(), 0);

    CBasePlane& parked = Flying(list, OrvexVector3f(50.0f, 0.0f, 500.0f), false, 0.0f);
    ai.Update(0.02f);
    EXPECT_EQ(ai.GetPairChecks(), 1);
    EXPECT_EQ(ai.GetAvoidOrders(), 0);
    EXPECT_FALSE(Avoiding(lone));
    EXPECT_FALSE(Avoiding(parked));

    static_cast<PlaneTest::CTestPlane&>(parked).SetFlightSpeed(100.0f);
    parked.GetDesc().m_bEnabled = false;
    ai.Update(0.02f);
    EXPECT_EQ(ai.GetAvoidOrders(), 0) << "disabled";
    parked.GetDesc().m_bEnabled = true;
    ai.Update(0.02f);
    EXPECT_EQ(ai.GetAvoidOrders(), 2);
    EXPECT_TRUE(Avoiding(lone));
}

// Each frame checks one stride: with four planes the strides run 1, 2, 3 and back to 1, and the
// near pair 1-2 comes up only with stride 3 (as pair 2-1); seven pairs are checked in the three
// frames, every one of the six pairs among them.
TEST_F(CMasterAICollisionTest, TheStrideCoversEveryPairInNMinusOneFrames)
{
    CPlaneList list;
    CMasterAI ai(&list);
    Flying(list, OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& one = Flying(list, OrvexVector3f(0.0f, 2000.0f, 500.0f));
    CBasePlane& two = Flying(list, OrvexVector3f(50.0f, 2000.0f, 500.0f));
    Flying(list, OrvexVector3f(0.0f, 4000.0f, 500.0f));
    const int32_t aiStrides[] = {1, 2, 3, 1};
    const int64_t aiChecks[] = {2, 4, 7, 9};
    const bool abAvoiding[] = {false, false, true, true};
    for (int32_t iFrame = 0; iFrame < 4; ++iFrame)
    {
        ai.Update(0.02f);
        EXPECT_EQ(ai.GetPairStride(), aiStrides[iFrame]) << iFrame;
        EXPECT_EQ(ai.GetPairChecks(), aiChecks[iFrame]) << iFrame;
        EXPECT_EQ(Avoiding(one), abAvoiding[iFrame]) << iFrame;
        EXPECT_EQ(Avoiding(two), abAvoiding[iFrame]) << iFrame;
    }
    EXPECT_EQ(ai.Describe(), "master AI: 9 pair checks, 2 avoid orders, 0 wingman orders");
}
