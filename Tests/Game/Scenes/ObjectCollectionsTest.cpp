// The mission's objects: the lists of enabled objects by kind, the typed collections by name,
// the lookups across them, the registration's limits and the per-frame walk of the lists.
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GameObjectsTest::CPartsObject;

// An object that counts its updates and may disable itself or enable another while updated.
class CObjectCollectionsCounted : public CPartsObject
{
public:
    // The kind given here is the list the object goes into when it is linked, so a test picks the
    // list by the constructor's argument.
    explicit CObjectCollectionsCounted(int32_t eType) : CPartsObject(eType) {}
    // The count goes up before either switch acts, so the update in which an object disables
    // itself is still counted.
    void Update(float fDt) override
    {
        CPartsObject::Update(fDt);
        ++m_iUpdates;
        // The switch stays set, and a test that enables the object again would see it leave again
        // at its next update.
        if (m_bDisableSelf)
            SetEnabled(false);
        if (m_pEnableOther)
            m_pEnableOther->SetEnabled(true);
    }
    int m_iUpdates = 0;
    bool m_bDisableSelf = false;
    // Not owned: the object pointed to must outlive the updates of this one.
    CInteractiveObject* m_pEnableOther = nullptr;
};

// The mission is a member, so it is constructed before SetUp makes the engine and destroyed after
// TearDown. The objects a test declares in its body are gone before the mission is.
class CObjectCollectionsTest : public MissionTest::CMissionFixture
{
protected:
    // The kind's list from head to tail, and the same from tail to head reversed.
    std::vector<CInteractiveObject*> Forward(int32_t iKind)
    {
        // This walk reads only the head and the next links, and Backward only the tail and the
        // previous links. A link mended on one side alone therefore shows up in one of the two.
        std::vector<CInteractiveObject*> v;
        for (CInteractiveObject* p = m_Mission.GetFirstObject(iKind); p; p = m_Mission.GetNextObject(p))
            v.push_back(p);
        return v;
    }
    std::vector<CInteractiveObject*> Backward(int32_t iKind)
    {
        std::vector<CInteractiveObject*> v;
        // Inserting at the front turns the tail-first walk round, so the result compares directly
        // with the list expected of Forward.
        for (CInteractiveObject* p = m_Mission.GetLastObject(iKind); p; p = m_Mission.GetPreviousObject(p))
            v.insert(v.begin(), p);
        return v;
    }

    // The scene name is what the mission puts in front of its reports of bad input, and the test
    // of the collection limit expects it there.
    CVorennaMission m_Mission{"Nowhere.vscene", 1};
};

// Three objects are linked afresh for each case, one is unlinked, and both directions are compared
// with what should remain. The list of a single object is checked on its own at the end.
TEST_F(CObjectCollectionsTest, UnlinkingTheHeadTheTailTheMiddleAndTheOnlyObjectKeepsTheListWhole)
{
    CPartsObject a(EOT_SHIP), b(EOT_SHIP), c(EOT_SHIP), d(EOT_SHIP);
    struct SCase
    {
        const char* m_szName;
        CInteractiveObject* m_pUnlinked;
        // The objects expected to remain, from head to tail. They are also the ones to unlink
        // before the next case.
        std::vector<CInteractiveObject*> m_vLeft;
    };
    for (const SCase& test : {SCase{"head", &a, {&b, &c}}, SCase{"tail", &c, {&a, &b}}, SCase{"middle", &b, {&a, &c}}})
    {
        SCOPED_TRACE(test.m_szName);
        for (CInteractiveObject* p : {&a, &b, &c})
            m_Mission.LinkObject(p);
        m_Mission.UnlinkObject(test.m_pUnlinked);
        EXPECT_EQ(Forward(EOT_SHIP), test.m_vLeft);
        EXPECT_EQ(Backward(EOT_SHIP), test.m_vLeft);
        // The removed object must not keep its old neighbours. A walk standing on it finds no next
        // object and ends, which the test of the per-frame walk relies on.
        EXPECT_EQ(m_Mission.GetNextObject(test.m_pUnlinked), nullptr);
        EXPECT_EQ(m_Mission.GetPreviousObject(test.m_pUnlinked), nullptr);
        // Emptying the list lets the next case link the same three objects again. In the head case
        // this takes out b with c behind it, then c as the only object left.
        for (CInteractiveObject* p : test.m_vLeft)
            m_Mission.UnlinkObject(p);
        EXPECT_EQ(m_Mission.GetFirstObject(EOT_SHIP), nullptr);
        EXPECT_EQ(m_Mission.GetLastObject(EOT_SHIP), nullptr);
    }
    m_Mission.LinkObject(&d);
    EXPECT_EQ(m_Mission.GetFirstObject(EOT_SHIP), &d);
    EXPECT_EQ(m_Mission.GetLastObject(EOT_SHIP), &d);
    m_Mission.UnlinkObject(&d);
    EXPECT_EQ(m_Mission.GetFirstObject(EOT_SHIP), nullptr);
    EXPECT_EQ(m_Mission.GetLastObject(EOT_SHIP), nullptr);
}

TEST_F(CObjectCollectionsTest, KindsKeepListsOfTheirOwnAndAnObjectEnabledAgainMovesToTheTail)
{
    // Kind 99 has no list: linking the stray object is refused, and asking for the first object of
    // that kind gives null rather than reading out of range.
    CPartsObject ship(EOT_SHIP), plane(EOT_PLANE), other(EOT_PLANE), stray(99);
    m_Mission.LinkObject(&ship);
    m_Mission.LinkObject(&plane);
    m_Mission.LinkObject(&other);
    m_Mission.LinkObject(&stray);
    EXPECT_EQ(Forward(EOT_PLANE), (std::vector<CInteractiveObject*>{&plane, &other}));
    EXPECT_EQ(Forward(EOT_SHIP), (std::vector<CInteractiveObject*>{&ship}));
    EXPECT_EQ(m_Mission.GetFirstObject(99), nullptr);
    EXPECT_EQ(m_Mission.GetFirstObject(-1), nullptr);
    // Linking appends, so plane, other becomes other, plane once the plane has left and come back.
    m_Mission.UnlinkObject(&plane);
    m_Mission.LinkObject(&plane);
    EXPECT_EQ(Forward(EOT_PLANE), (std::vector<CInteractiveObject*>{&other, &plane}));
}

// Those who keep a copy of the lists (the hit tests) see every change in the count of changes;
// a link refused changes nothing.
TEST_F(CObjectCollectionsTest, EveryLinkAndUnlinkRaisesTheCountOfChanges)
{
    CPartsObject truck(EOT_VEHICLE), stray(99);
    // Only a rise is checked, not its size, so a holder of a copy should compare the count with
    // the one it saved and not expect steps of one.
    uint64_t uCount = m_Mission.GetListChanges();
    EXPECT_NE(uCount, 0u) << "the mission counts its changes";
    m_Mission.LinkObject(&truck);
    EXPECT_GT(m_Mission.GetListChanges(), uCount) << "linked";
    uCount = m_Mission.GetListChanges();
    // Two kinds of refusal: the truck is already in its list, and the stray object's kind has
    // none.
    m_Mission.LinkObject(&truck);
    m_Mission.LinkObject(&stray);
    EXPECT_EQ(m_Mission.GetListChanges(), uCount) << "refused links";
    m_Mission.UnlinkObject(&truck);
    EXPECT_GT(m_Mission.GetListChanges(), uCount) << "unlinked";
}

TEST_F(CObjectCollectionsTest, ANameRegisteredTwiceFindsTheFirstWhileIterationVisitsBoth)
{
    CWayPoint first, second, unnamed;
    first.GetDesc().MakeName() = "Rendezvous";
    second.GetDesc().MakeName() = "Rendezvous";
    ASSERT_TRUE(m_Mission.AddWayPoint(&first));
    ASSERT_TRUE(m_Mission.AddWayPoint(&second));
    ASSERT_TRUE(m_Mission.AddWayPoint(&unnamed));
    EXPECT_EQ(m_Mission.GetWayPoint("Rendezvous"), &first);
    EXPECT_EQ(m_Mission.GetWayPoint(""), &unnamed);
    // Names are matched with their case.
    EXPECT_EQ(m_Mission.GetWayPoint("rendezvous"), nullptr);
    ASSERT_EQ(m_Mission.GetWayPoints()->GetCount(), 3);
    // Positions start at 0 and follow the order of registration, so the second of the two
    // namesakes can be reached by index though not by name.
    EXPECT_EQ(m_Mission.GetWayPoints()->GetAt(1), &second);
    EXPECT_EQ(m_Mission.GetInteractiveObject("Rendezvous"), &first);
}

TEST_F(CObjectCollectionsTest, TheFiveHundredAndFourthObjectOfAClassIsReportedAndNotRegistered)
{
    std::vector<std::string> vBadInput;
    // The sink writes to a vector local to this test, so the previous sink has to be put back
    // before the test returns.
    const OrvexBadInputSink previous = OrvexSetBadInputSink([&vBadInput](const char* szDataFile, const char* szMessage) {
        vBadInput.push_back(std::string(szDataFile) + ": " + szMessage);
    });
    // The mission keeps the pointers it is given. Holding the points by unique_ptr leaves their
    // addresses unchanged while the vector grows.
    std::vector<std::unique_ptr<CWayPoint>> vPoints;
    // One more than fits: with a size of 503, Point_0 to Point_502 are accepted and Point_503 is
    // refused.
    for (int i = 0; i < CVorennaSceneBaseGameObjects::COLLECTION_SIZE + 1; ++i)
    {
        vPoints.push_back(std::make_unique<CWayPoint>());
        vPoints.back()->GetDesc().MakeName() = ("Point_" + std::to_string(i)).c_str();
        const bool bAdded = m_Mission.AddWayPoint(vPoints.back().get());
        EXPECT_EQ(bAdded, i < CVorennaSceneBaseGameObjects::COLLECTION_SIZE) << i;
    }
    EXPECT_EQ(m_Mission.GetWayPoints()->GetCount(), CVorennaSceneBaseGameObjects::COLLECTION_SIZE);
    EXPECT_EQ(m_Mission.GetWayPoint("Point_502"), vPoints[502].get());
    EXPECT_EQ(m_Mission.GetWayPoint("Point_503"), nullptr);
    EXPECT_EQ(m_Mission.GetWayPoint("Point_0"), vPoints[0].get());
    OrvexSetBadInputSink(previous);
    // Exactly one report is expected, so the 503 accepted points must have raised none.
    EXPECT_EQ(vBadInput, (std::vector<std::string>{
                             "Nowhere.vscene: way points: a mission keeps at most 503; \"Point_503\" is not registered"}));
}

TEST_F(CObjectCollectionsTest, AnEntryWithoutItsObjectIsSkipped)
{
    EXPECT_FALSE(m_Mission.AddWayPoint(nullptr));
    EXPECT_FALSE(m_Mission.AddPlane(nullptr, nullptr));
    CPartsObject ship(EOT_SHIP);
    // A typed entry whose interactive object is missing is skipped too.
    EXPECT_FALSE(m_Mission.AddShip(reinterpret_cast<CBaseShip*>(&ship), nullptr));
    // The refused entries take no place in their collections.
    EXPECT_EQ(m_Mission.GetWayPoints()->GetCount(), 0);
    EXPECT_EQ(m_Mission.GetShips()->GetCount(), 0);
}

// The plane is registered last and still found first, so the order in which the lookup goes
// through the collections decides, not the order of registration.
TEST_F(CObjectCollectionsTest, AnObjectLookupFindsAPlaneBeforeAShipOfTheSameName)
{
    // The typed pointers of classes the game does not build yet stand for the objects given.
    CPartsObject plane(EOT_PLANE), ship(EOT_SHIP), building(EOT_BUILDING);
    for (CPartsObject* p : {&plane, &ship, &building})
        p->GetDesc().MakeName() = "Target";
    ASSERT_TRUE(m_Mission.AddShip(reinterpret_cast<CBaseShip*>(&ship), &ship));
    ASSERT_TRUE(m_Mission.AddBuilding(reinterpret_cast<CBaseBuilding*>(&building), &building));
    EXPECT_EQ(m_Mission.GetInteractiveObject("Target"), &ship);
    ASSERT_TRUE(m_Mission.AddPlane(reinterpret_cast<CBasePlane*>(&plane), &plane));
    EXPECT_EQ(m_Mission.GetInteractiveObject("Target"), &plane);
    EXPECT_EQ(m_Mission.GetInteractiveObject("Nothing"), nullptr);
    // A collection nothing was added to is still there to be asked, with a count of 0.
    EXPECT_EQ(m_Mission.GetParatroopers()->GetCount(), 0);
    EXPECT_EQ(m_Mission.GetParatrooper("Target"), nullptr);
}

TEST_F(CObjectCollectionsTest, PlayerIndicesOutsideTheTwoPlayersFindNothing)
{
    // Init has not been called, so there is no player yet and even 0 and 1 give null, as do the
    // indices out of range.
    for (int32_t iPlayer : {-1, 0, 1, 2, 1000})
    {
        EXPECT_EQ(m_Mission.GetPlayerObject(iPlayer), nullptr) << iPlayer;
        EXPECT_EQ(m_Mission.GetPlayer(iPlayer), nullptr) << iPlayer;
        EXPECT_EQ(m_Mission.GetPlayerTarget(iPlayer), nullptr) << iPlayer;
    }
}

TEST_F(CObjectCollectionsTest, APlayersTargetIsTheObjectItsHighlighterHolds)
{
    // Init makes the player, whose highlighter is what GetPlayerTarget reads.
    m_Mission.Init();
    CPlayer* pPlayer = m_Mission.GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(m_Mission.GetPlayerTarget(0), nullptr) << "none until the player's targeting chooses one";
    CPartsObject target(EOT_SHIP);
    pPlayer->GetAutoTargetHighlighter().SetTarget(&target);
    EXPECT_EQ(m_Mission.GetPlayerTarget(0), &target);
    EXPECT_EQ(m_Mission.GetPlayerTarget(1), nullptr) << "a mission of one player";
    EXPECT_EQ(m_Mission.GetPlayerTarget(2), nullptr);
    // The highlighter lets go of the target while the object still exists, since it is local to
    // this test.
    pPlayer->GetAutoTargetHighlighter().SetTarget(nullptr);
    EXPECT_EQ(m_Mission.GetPlayerTarget(0), nullptr);
    m_Mission.DeInit();
}

TEST_F(CObjectCollectionsTest, TheWalkUpdatesEnabledObjectsOnlyAndFollowsTheLinksAsTheyAreAfterEachUpdate)
{
    m_Mission.Init();
    // The object named off is never linked, and late joins only when first enables it.
    CObjectCollectionsCounted first(EOT_SHIP), second(EOT_SHIP), third(EOT_SHIP), late(EOT_SHIP), off(EOT_SHIP);
    for (CObjectCollectionsCounted* p : {&first, &second, &third})
        m_Mission.LinkObject(p);
    // A disabled building is updated through its collection; a ship that is not linked is not.
    CObjectCollectionsCounted building(EOT_BUILDING);
    ASSERT_TRUE(m_Mission.AddBuilding(reinterpret_cast<CBaseBuilding*>(&building), &building));
    // Frame one: first, second, third and the building are updated once each.
    m_Mission.OnNextFrame(0.1f);
    EXPECT_EQ(first.m_iUpdates, 1);
    EXPECT_EQ(third.m_iUpdates, 1);
    EXPECT_EQ(off.m_iUpdates, 0);
    EXPECT_EQ(building.m_iUpdates, 1);

    // An object disabled by its own update ends the walk of its list for the frame; one enabled
    // during the walk is appended and updated in the same walk.
    second.m_bDisableSelf = true;
    // The objects were linked directly and not through SetEnabled, so the flag is set by hand
    // before the object's update switches it off.
    second.GetDesc().m_bEnabled = true;
    // Frame two: second leaves the list during its own update and has no next object afterwards,
    // so the walk stops before third. The building is in a collection and is updated all the same.
    m_Mission.OnNextFrame(0.1f);
    EXPECT_EQ(first.m_iUpdates, 2);
    EXPECT_EQ(second.m_iUpdates, 2);
    EXPECT_EQ(third.m_iUpdates, 1) << "behind the object that left the list";
    // Frame three: the list is now first, third, so third gets its second update.
    m_Mission.OnNextFrame(0.1f);
    EXPECT_EQ(third.m_iUpdates, 2);

    first.m_pEnableOther = &late;
    late.GetDesc().m_bEnabled = false;
    // Frame four: first enables late, which is appended behind third and reached before the walk
    // ends.
    m_Mission.OnNextFrame(0.1f);
    EXPECT_EQ(late.m_iUpdates, 1);

    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    m_Mission.OnNextFrame(0.1f);
    EXPECT_EQ(late.m_iUpdates, 1) << "nothing is updated while paused";
    // Four frames ran unpaused, and the paused one added nothing.
    EXPECT_EQ(building.m_iUpdates, 4);
    CGlobalData::GetInstance()->m_session.m_bPaused = false;
    m_Mission.DeInit();
}

// The slice is taken from the collection in order of registration; the buildings are neither
// linked nor enabled here.
TEST_F(CObjectCollectionsTest, ASliceOfTheBuildingsIsUpdatedByTheTruncatedFractions)
{
    std::vector<std::unique_ptr<CObjectCollectionsCounted>> vBuildings;
    for (int i = 0; i < 5; ++i)
    {
        vBuildings.push_back(std::make_unique<CObjectCollectionsCounted>(EOT_BUILDING));
        m_Mission.AddBuilding(reinterpret_cast<CBaseBuilding*>(vBuildings.back().get()), vBuildings.back().get());
    }
    // With five buildings the bounds are 0.0 * 5 = 0 and 0.5 * 5 = 2.5, cut to 2. The end is not
    // included, so the buildings at 0 and 1 are updated.
    m_Mission.UpdateObjects(0.1f, 0.0f, 0.5f);
    std::vector<int> vUpdates;
    for (const auto& p : vBuildings)
        vUpdates.push_back(p->m_iUpdates);
    EXPECT_EQ(vUpdates, (std::vector<int>{1, 1, 0, 0, 0}));
}
} // namespace
