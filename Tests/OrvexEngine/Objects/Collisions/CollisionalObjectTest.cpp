// Collisional objects: group and mask, the collision event, the tree nodes an object leaves
// when it dies, the base shape operations, and the level walks against a volume and against
// another object.
#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DTreeNode.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/OrvexCollision.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CollisionTest;

namespace
{
// Each test builds its shapes on the stack and compares exact answers, so no state passes from one
// test to the next; the list pool is created and released inside the one test that needs it. The
// walk tests use two helper shapes: one holds real boxes on one or two levels, the other answers
// with bare counts. A walk starts on level 0 and goes down from a colliding node to its children.
// It answers false when a level has no hit, and true when it passes the last level or meets a
// count without nodes.
typedef CHierarchicalCollisionObject3dImpl::CLod CLod;
typedef CHierarchicalCollisionObject3dImpl::CNode CNode;

// A hierarchical object built by hand: level 0 holds the given root boxes; each entry of
// vChildren gives a root's child boxes on level 1 (roots in order, children together).
class CBoxTree : public CHierarchicalCollisionObject3d
{
public:
    // With vChildren left out the tree has one level. Otherwise it must not have more entries than
    // vRoots, because the entry's index picks the parent node without a check; a root with an
    // empty entry, or with none, has no children.
    CBoxTree(const std::vector<OrvexAabb3d>& vRoots, const std::vector<std::vector<OrvexAabb3d>>& vChildren = {})
    {
        ResetProperties();
        CLod* pLevel0 = new CLod();
        // The root nodes are kept by index because each level 1 node is given its parent by
        // pointer.
        std::vector<CNode*> vRootNodes;
        for (const OrvexAabb3d& box : vRoots)
        {
            CNode* pNode = new CNode(nullptr, this);
            pNode->AddAabb(box.m_vMin, box.m_vMax);
            // Roots are added in the caller's order, and TheWalkFollowsTheFirstCollidingNodeOnly
            // depends on it: the walk settles on the earlier of two roots that both collide.
            pLevel0->AddNode(pNode);
            vRootNodes.push_back(pNode);
        }
        GetHierarchy()->AddLod(pLevel0);
        // This looks at the outer list alone. A list such as {{box}, {}} still makes a level 1, on
        // which the second root has zero nodes.
        if (vChildren.empty())
            return;
        CLod* pLevel1 = new CLod();
        for (size_t r = 0; r < vChildren.size(); ++r)
            for (const OrvexAabb3d& box : vChildren[r])
            {
                CNode* pNode = new CNode(vRootNodes[r], this);
                pNode->AddAabb(box.m_vMin, box.m_vMax);
                pLevel1->AddNode(pNode);
            }
        GetHierarchy()->AddLod(pLevel1);
    }
};

// A shape that counts its levels and nodes as told, without volumes of its own.
class CCountingShape : public CCollisionalObject3d
{
public:
    // The counts are taken as given, so a test can pass negative ones or a pair that contradicts
    // itself, such as no levels but one node.
    CCountingShape(int iLods, int iNodes) : CCollisionalObject3d("Tests/CountingShape"), m_iLods(iLods), m_iNodes(iNodes) {}
    void OnMatrixChange() override {}
    // The same set is handed out for each level and node. Nothing here adds a volume to it, so it
    // is empty but never null.
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int, int, int) override { return &m_Everything; }
    CBoundingVolumeSet* GetLocalBoundingVolumes(int, int, int) override { return &m_Everything; }
    // Level and parent are ignored, so a walk sees the same count wherever it asks.
    int GetNodesCount(int, int) override { return m_iNodes; }
    int GetFirstNodeGlobalIdx(int, int) override { return 0; }
    int GetLodCount() override { return m_iLods; }

    int m_iLods;
    int m_iNodes;
    CBoundingVolumeSet m_Everything;
};

// Writes its name and the number of touched objects to a log owned by the test. Several listeners
// can share one log, and the order of the entries then shows the order of the calls.
class CListener
{
public:
    explicit CListener(std::vector<std::string>* pLog, const char* szName) : m_pLog(pLog), m_sName(szName) {}
    void OnCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo)
    {
        m_pLog->push_back(m_sName + " " + std::to_string(pInfo->m_CollisionalObjectSet.GetCount()));
    }
    std::vector<std::string>* m_pLog;
    std::string m_sName;
};
} // namespace

// Zero for group and mask also means that a new shape takes part in no contact, as the next test
// shows. ResetProperties has to bring back exactly this state.
TEST(CollisionalObjectTest, ANewShapeHasNoGroupNoMaskAndNoOwner)
{
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    EXPECT_EQ(object.GetGroup(), 0);
    EXPECT_EQ(object.GetMask(), 0);
    EXPECT_EQ(object.GetUserData(), nullptr);

    // Just the address of this variable matters; it is compared and never read through.
    int iOwner = 0;
    object.SetGroup(64);
    object.SetMask(270);
    object.SetUserData(&iOwner);
    EXPECT_EQ(object.GetGroup(), 64);
    EXPECT_EQ(object.GetMask(), 270);
    EXPECT_EQ(object.GetUserData(), &iOwner);
    object.ResetProperties();
    EXPECT_EQ(object.GetGroup(), 0);
    EXPECT_EQ(object.GetMask(), 0);
    EXPECT_EQ(object.GetUserData(), nullptr);
}

// The first argument is the receiver: its mask is matched against the group of the second.
// Delivery is therefore decided separately for each direction.
TEST(CollisionalObjectTest, AContactReachesAnObjectWhoseMaskHoldsTheOthersGroup)
{
    CAabb3dObject plane(V(0, 0, 0), V(1, 1, 1));
    CAabb3dObject bullet(V(0, 0, 0), V(1, 1, 1));
    // New shapes hear of nothing.
    EXPECT_FALSE(ICollisionallObject3dInterface::ContactDeliveredTo(plane, bullet));
    EXPECT_FALSE(ICollisionallObject3dInterface::ContactDeliveredTo(bullet, plane));

    plane.SetGroup(0x4000);
    bullet.SetGroup(0x8000);
    // The mask is 0x4040, which shares bit 0x4000 with the plane's group. The plane's own mask is
    // still 0, so the reverse direction stays silent until it is set below.
    bullet.SetMask(0x4000 | 64);
    EXPECT_TRUE(ICollisionallObject3dInterface::ContactDeliveredTo(bullet, plane));
    EXPECT_FALSE(ICollisionallObject3dInterface::ContactDeliveredTo(plane, bullet));
    plane.SetMask(0x8000);
    EXPECT_TRUE(ICollisionallObject3dInterface::ContactDeliveredTo(plane, bullet));
}

TEST(CollisionalObjectTest, SettingThePlaceKeepsEveryComponentAndMarksTheVolumesStale)
{
    CAabb3dObject object(V(-1, -1, -1), V(1, 1, 1));
    OrvexVector3f vPosition(5, 0, 0);
    vPosition.w = 3.0f;
    // The w component plays no part in moving the box, but a setter that copied just x, y and z
    // would lose the 3.
    object.SetPosition(vPosition);
    EXPECT_EQ(object.GetPosition().w, 3.0f);
    const CAabb3dBoundingVolume* pBox = static_cast<const CAabb3dBoundingVolume*>(object.GetGlobalBoundingVolumes(0, -1, 0)->Get(0));
    // The local minimum -1 moved by 5 gives 4. Reading the volumes here also matters for the next
    // step, since they have now been computed once for the old place.
    EXPECT_EQ(pBox->GetBox().m_vMin.x, 4.0f);
    // If this call did not mark the computed volumes stale, the maximum read below would still be
    // 5 + 1 = 6 instead of 7 + 1 = 8.
    object.SetPosition(V(7, 0, 0));
    pBox = static_cast<const CAabb3dBoundingVolume*>(object.GetGlobalBoundingVolumes(0, -1, 0)->Get(0));
    EXPECT_EQ(pBox->GetBox().m_vMax.x, 8.0f);
}

TEST(CollisionalObjectTest, TheEventCallsItsHandlersInOrderWithTheTouchedObjects)
{
    std::vector<std::string> log;
    CListener first(&log, "first");
    CListener second(&log, "second");
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    CAabb3dObject other(V(0, 0, 0), V(1, 1, 1));
    object.GetCollisionEvent().Add(&first, &CListener::OnCollision);
    object.GetCollisionEvent().Add(&second, &CListener::OnCollision);

    ICollisionallObject3dInterface::SCollisionInfo info;
    EXPECT_EQ(info.m_pObject, nullptr);
    EXPECT_EQ(info.m_CollisionalObjectSet.GetCount(), 0);
    info.m_pObject = &object;
    info.m_CollisionalObjectSet.Add(&other);
    // The event is fired by hand with a filled info, so no collision test runs. Both listeners get
    // the same info and each logs a count of 1.
    object.GetCollisionEvent().Fire(&info);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1"}));
}

// The listener and the log outlive the inner scope, so a call made from the object's destructor
// would leave an entry to find.
TEST(CollisionalObjectTest, AnObjectDestroyedWithHandlersTellsNobody)
{
    std::vector<std::string> log;
    CListener listener(&log, "listener");
    {
        CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
        object.GetCollisionEvent().Add(&listener, &CListener::OnCollision);
    }
    EXPECT_TRUE(log.empty());
}

// The pool has to exist before a node takes a list from it. The object is entered in the nodes and
// the nodes in the object, because the destructor finds the lists to clean through the object's
// own node links.
TEST(CollisionalObjectTest, ADestroyedObjectLeavesEveryTreeNodeThatHeldIt)
{
    CCollisions3DListPool::Create();
    CCollisions3DTreeNode first;
    CCollisions3DTreeNode second;
    CAabb3dObject keeper(V(0, 0, 0), V(1, 1, 1));
    {
        CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
        first.AddObject(&object, 0);
        first.AddObject(&keeper, 0);
        // The destructor must take out both entries; removing just the first match would leave a
        // dangling pointer and a count of 2 below.
        first.AddObject(&object, 0);  // twice in one list
        second.AddObject(&object, 1);
        object.GetCollisionalImpl()->AddTreeNode(&first);
        object.GetCollisionalImpl()->AddTreeNode(&second);
        EXPECT_EQ(object.GetCollisionalImpl()->GetTreeNodesCount(), 2);
    }
    ASSERT_NE(first.GetObjects(0), nullptr);
    EXPECT_EQ(first.GetObjects(0)->GetCount(), 1);
    EXPECT_EQ((*first.GetObjects(0))[0], &keeper);
    // The list that emptied went back to the pool.
    EXPECT_EQ(second.GetObjects(1), nullptr);
    // One list came back, that of the second node. The first node keeps its list because the
    // keeper is still in it.
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 1);
    CCollisions3DListPool::Release();
    EXPECT_FALSE(CCollisions3DListPool::Exists());
}

// The calls go to the implementation object, not to the shape, whose own versions give real
// volumes. Each one reports once and returns -1 or null, hence five reports.
TEST(CollisionalObjectTest, TheBaseShapeOperationsReportAndGiveNothing)
{
    CReportCapture reports;
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    CCollisionalObject3dImpl* pImpl = object.GetCollisionalImpl();
    EXPECT_EQ(pImpl->GetNodesCount(0, -1), -1);
    EXPECT_EQ(pImpl->GetFirstNodeGlobalIdx(0, -1), -1);
    EXPECT_EQ(pImpl->GetLodCount(), -1);
    EXPECT_EQ(pImpl->GetGlobalBoundingVolumes(0, -1, 0), nullptr);
    EXPECT_EQ(pImpl->GetLocalBoundingVolumes(0, -1, 0), nullptr);
    EXPECT_EQ(reports.Count(), 5u);
    EXPECT_TRUE(reports.Contains("Not implemented yet - file: "));
}

TEST(CollisionalObjectTest, WalkingAShapeWithoutNodesFindsACollision)
{
    // The volume lies far from everything, so a true answer below cannot come from an overlap.
    const TVolume far = Aabb(Box(100, 100, 100, 101, 101, 101));
    CCountingShape none(1, 0);
    EXPECT_TRUE(none.IsInCollision(far.get()));
    CCountingShape unknown(-1, -1);
    EXPECT_TRUE(unknown.IsInCollision(far.get()));
    CBoxTree empty({});
    EXPECT_TRUE(empty.IsInCollision(far.get()));
    // A shape that claims no levels but has nodes still ends its walk.
    CCountingShape noLevels(0, 1);
    EXPECT_FALSE(noLevels.IsInCollision(far.get()));
}

TEST(CollisionalObjectTest, TheWalkFollowsTheFirstCollidingNodeOnly)
{
    // Two overlapping roots that both reach the volume; only the second root's child does.
    CBoxTree tree({Box(0, 0, 0, 10, 10, 10), Box(5, 0, 0, 15, 10, 10)},
                  {{Box(0, 0, 0, 2, 2, 2)}, {Box(6, 0, 0, 8, 2, 2)}});
    const TVolume volume = Aabb(Box(6.5f, 0.5f, 0.5f, 7, 1, 1));
    // The volume spans x 6.5 to 7, inside both roots. The walk takes the first root, whose child
    // ends at x = 2, and does not go back to the second root, whose child spans 6 to 8 and would
    // hit.
    EXPECT_FALSE(tree.IsInCollision(volume.get()));
    // The same volume near the first root's child is found.
    const TVolume near = Aabb(Box(1, 1, 1, 1.5f, 1.5f, 1.5f));
    EXPECT_TRUE(tree.IsInCollision(near.get()));
    // Missing every root ends the walk on level 0.
    const TVolume far = Aabb(Box(50, 50, 50, 51, 51, 51));
    EXPECT_FALSE(tree.IsInCollision(far.get()));
}

TEST(CollisionalObjectTest, ANodeWithoutChildrenEndsTheWalkWithACollision)
{
    // The first root has a child, the second none.
    CBoxTree tree({Box(0, 0, 0, 10, 10, 10), Box(20, 0, 0, 30, 10, 10)}, {{Box(0, 0, 0, 1, 1, 1)}, {}});
    // The volume misses the first root and lies inside the second, which has zero nodes on level
    // 1. That count is taken as a hit, so the root's box decides.
    const TVolume volume = Aabb(Box(25, 5, 5, 26, 6, 6));
    EXPECT_TRUE(tree.IsInCollision(volume.get()));
}

TEST(CollisionalObjectTest, PairedWalkDescendsBothObjects)
{
    CBoxTree a({Box(0, 0, 0, 10, 10, 10)}, {{Box(0, 0, 0, 2, 2, 2), Box(8, 8, 8, 10, 10, 10)}});
    CBoxTree b({Box(5, 5, 5, 15, 15, 15)}, {{Box(5, 5, 5, 7, 7, 7), Box(9, 9, 9, 11, 11, 11)}});
    // The roots share 5 to 10 on each axis. Below them the first children miss, and the hit comes
    // from the two second children, 8 to 10 against 9 to 11, so the search on a level must go past
    // the first pair.
    EXPECT_TRUE(a.IsInCollision(&b));
    EXPECT_TRUE(b.IsInCollision(&a));
    // The roots meet, but no child of a meets a child of b.
    CBoxTree c({Box(5, 5, 5, 15, 15, 15)}, {{Box(5, 5, 5, 7, 7, 7), Box(12, 12, 12, 14, 14, 14)}});
    EXPECT_FALSE(a.IsInCollision(&c));
    // The roots miss each other.
    CBoxTree d({Box(20, 20, 20, 30, 30, 30)}, {{Box(20, 20, 20, 21, 21, 21)}});
    EXPECT_FALSE(a.IsInCollision(&d));
}

TEST(CollisionalObjectTest, PairedWalkKeepsTheShallowerObjectOnItsLastLevel)
{
    CBoxTree tree({Box(0, 0, 0, 10, 10, 10)}, {{Box(0, 0, 0, 2, 2, 2), Box(8, 8, 8, 10, 10, 10)}});
    // One level: its box meets the root and the second child.
    CAabb3dObject box(V(9, 9, 9), V(12, 12, 12));
    // The box is tested again on level 1 with its single level, where 9 to 12 meets the child 8 to
    // 10.
    EXPECT_TRUE(tree.IsInCollision(&box));
    EXPECT_TRUE(box.IsInCollision(&tree));
    // Its box meets the root but neither child.
    CAabb3dObject between(V(4, 4, 4), V(5, 5, 5));
    // The span 4 to 5 lies in the gap between the children, which end at 2 and begin at 8.
    // Stopping at the shallower object's last level would wrongly give true.
    EXPECT_FALSE(tree.IsInCollision(&between));
    EXPECT_FALSE(between.IsInCollision(&tree));
}

TEST(CollisionalObjectTest, TheLevel0TestOfABoxAgainstAnObject)
{
    CBoxTree tree({Box(0, 0, 0, 1, 1, 1), Box(10, 0, 0, 11, 1, 1)});
    // The hit is on the second root, so a miss on the first does not end this test. It also
    // differs from the walk on an empty tree, answering false where the walk answers true.
    EXPECT_TRUE(OrvexCollision::IsAabbInCollisionWithObjectLevel0(Box(10.5f, 0, 0, 12, 1, 1), tree));
    EXPECT_FALSE(OrvexCollision::IsAabbInCollisionWithObjectLevel0(Box(5, 0, 0, 6, 1, 1), tree));
    CBoxTree empty({});
    EXPECT_FALSE(OrvexCollision::IsAabbInCollisionWithObjectLevel0(Box(5, 0, 0, 6, 1, 1), empty));
}
