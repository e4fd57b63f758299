// The ready-made shapes: hierarchical objects refreshed lazily when they move, bounding-volume
// sets, the axis-aligned and oriented box objects and the triangle-mesh object, and an entity
// that carries a shape through its collisional set.
#include "OrvexEngine/Implementation/Objects/Collisions/HierarchicalCollisionObject3dImpl.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/HierarchicalCollisionObject3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/FrustumObject3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/TriangleMeshCollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/OrvexEngine/Objects/Collisions/CollisionTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

using namespace CollisionTest;

namespace
{
typedef CHierarchicalCollisionObject3dImpl::CLod CLod;
typedef CHierarchicalCollisionObject3dImpl::CNode CNode;

const float kPi = 3.14159265f;
const float kTolerance = 1e-4f;

::testing::AssertionResult Near(const OrvexVector3f& v, float x, float y, float z)
{
    if (std::fabs(v.x - x) <= kTolerance && std::fabs(v.y - y) <= kTolerance && std::fabs(v.z - z) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") is not (" << x << ", " << y << ", " << z << ")";
}

const OrvexAabb3d& AabbOf(const CBoundingVolumeSet* pSet, int i = 0) { return static_cast<const CAabb3dBoundingVolume*>(pSet->Get(i))->GetBox(); }
const OrvexObb3d& ObbOf(const CBoundingVolumeSet* pSet, int i = 0) { return static_cast<const CObb3dBoundingVolume*>(pSet->Get(i))->GetBox(); }

// One root with an axis-aligned box and an oriented box, and two children with one oriented
// box each.
class CTwoLevelObject : public CHierarchicalCollisionObject3d
{
public:
    CTwoLevelObject()
    {
        ResetProperties();
        CLod* pLevel0 = new CLod();
        m_pRoot = new CNode(nullptr, this);
        m_pRoot->AddAabb(V(-1, -1, -1), V(1, 1, 1));
        m_pRoot->AddVolumes(new CObb3dBoundingVolume(ObbBox(V(1, 1, 1), V(2, 0, 0))), new CObb3dBoundingVolume(ObbBox(V(1, 1, 1), V(2, 0, 0))));
        pLevel0->AddNode(m_pRoot);
        GetHierarchy()->AddLod(pLevel0);
        CLod* pLevel1 = new CLod();
        for (int i = 0; i < 2; ++i)
        {
            CNode* pChild = new CNode(m_pRoot, this);
            const OrvexObb3d box = ObbBox(V(0.5f, 0.5f, 0.5f), V(static_cast<float>(i), 0, 0));
            pChild->AddVolumes(new CObb3dBoundingVolume(box), new CObb3dBoundingVolume(box));
            pLevel1->AddNode(pChild);
            m_apChildren[i] = pChild;
        }
        GetHierarchy()->AddLod(pLevel1);
    }

    CNode* m_pRoot = nullptr;
    CNode* m_apChildren[2] = {nullptr, nullptr};
};
} // namespace

TEST(BoundingVolumeSetTest, AnEmptySetCollidesWithNothing)
{
    CBoundingVolumeSet empty;
    CBoundingVolumeSet full;
    const TVolume box = Aabb(Box(-1, -1, -1, 1, 1, 1));
    full.AddBoundingVolume(box.get());
    EXPECT_FALSE(empty.IsInCollision(box.get()));
    EXPECT_FALSE(empty.IsInCollision(full));
    EXPECT_FALSE(full.IsInCollision(empty));
    EXPECT_TRUE(full.IsInCollision(full));
}

TEST(BoundingVolumeSetTest, AnyCollidingPairMakesTheSetsCollide)
{
    const TVolume a1 = Aabb(Box(0, 0, 0, 1, 1, 1));
    const TVolume a2 = Aabb(Box(10, 0, 0, 11, 1, 1));
    const TVolume b1 = Aabb(Box(5, 0, 0, 6, 1, 1));
    const TVolume b2 = Aabb(Box(10.5f, 0, 0, 12, 1, 1));
    CBoundingVolumeSet a(1, 1.5f);
    a.AddBoundingVolume(a1.get());
    a.AddBoundingVolume(a2.get());  // grows past the first capacity
    EXPECT_EQ(a.GetCount(), 2);
    CBoundingVolumeSet b;
    b.AddBoundingVolume(b1.get());
    EXPECT_FALSE(a.IsInCollision(b));
    b.AddBoundingVolume(b2.get());
    EXPECT_TRUE(a.IsInCollision(b));
    EXPECT_TRUE(a.IsInCollision(b2.get()));
    EXPECT_FALSE(a.IsInCollision(b1.get()));
    EXPECT_EQ(a.Get(2), nullptr);
    CReportCapture reports;
    EXPECT_FALSE(a.AddBoundingVolume(nullptr));
    EXPECT_EQ(reports.Count(), 1u);
}

TEST(HierarchicalCollisionObjectTest, NodesAreIndexedByLevelParentAndChild)
{
    CTwoLevelObject object;
    EXPECT_EQ(object.GetLodCount(), 2);
    EXPECT_EQ(object.GetNodesCount(0, -1), 1);
    EXPECT_EQ(object.GetNodesCount(1, 0), 2);
    EXPECT_EQ(object.GetFirstNodeGlobalIdx(0, -1), 0);
    EXPECT_EQ(object.GetFirstNodeGlobalIdx(1, 0), 0);
    EXPECT_EQ(object.GetGlobalBoundingVolumes(1, 0, 1), object.m_apChildren[1]);
    EXPECT_EQ(object.GetLocalBoundingVolumes(0, -1, 0), object.m_pRoot->GetLocalSet());
    EXPECT_EQ(object.GetLocalBoundingVolumes(0, -1, 0)->GetCount(), 2);
    // The level's set holds the nodes' own global volumes.
    EXPECT_EQ(object.GetHierarchy()->GetLod(1)->GetVolumes().Get(1), object.m_apChildren[1]->Get(0));
}

TEST(HierarchicalCollisionObjectTest, IndicesThatNameNoNodeAreReported)
{
    CReportCapture reports;
    CTwoLevelObject object;
    EXPECT_EQ(object.GetGlobalBoundingVolumes(0, -1, 1), nullptr);
    EXPECT_EQ(object.GetGlobalBoundingVolumes(1, 3, 0), nullptr);
    EXPECT_EQ(object.GetGlobalBoundingVolumes(2, 0, 0), nullptr);
    EXPECT_EQ(object.GetLocalBoundingVolumes(1, 0, 2), nullptr);
    EXPECT_EQ(object.GetNodesCount(1, 5), 0);
    EXPECT_EQ(object.GetNodesCount(7, 0), 0);
    EXPECT_EQ(object.GetFirstNodeGlobalIdx(1, 5), -1);
    EXPECT_GE(reports.Count(), 5u);
}

TEST(HierarchicalCollisionObjectTest, AMoveIsAppliedToEachNodeWhenItIsNextRead)
{
    CTwoLevelObject object;
    object.SetPosition(V(10, 0, 0));
    EXPECT_FALSE(object.m_pRoot->IsGlobalValid());
    EXPECT_FALSE(object.m_apChildren[0]->IsGlobalValid());

    CBoundingVolumeSet* pRoot = object.GetGlobalBoundingVolumes(0, -1, 0);
    EXPECT_TRUE(object.m_pRoot->IsGlobalValid());
    EXPECT_TRUE(Near(AabbOf(pRoot).m_vMin, 9, -1, -1));
    EXPECT_TRUE(Near(ObbOf(pRoot, 1).m_vPosition, 12, 0, 0));
    // Nodes nobody read stay stale.
    EXPECT_FALSE(object.m_apChildren[0]->IsGlobalValid());
    EXPECT_FALSE(object.m_apChildren[1]->IsGlobalValid());

    // A second read computes nothing: a value written behind the node's back stays.
    static_cast<CAabb3dBoundingVolume*>(pRoot->Get(0))->GetBox().m_vMin.x = 123.0f;
    object.GetGlobalBoundingVolumes(0, -1, 0);
    EXPECT_EQ(AabbOf(pRoot).m_vMin.x, 123.0f);
    // The next move recomputes it.
    object.SetPosition(V(20, 0, 0));
    EXPECT_TRUE(Near(AabbOf(object.GetGlobalBoundingVolumes(0, -1, 0)).m_vMin, 19, -1, -1));
}

TEST(HierarchicalCollisionObjectTest, AWalkUpdatesOnlyTheNodesItVisits)
{
    CTwoLevelObject object;
    object.SetPosition(V(0, 0, 5));
    const TVolume volume = Aabb(Box(-0.2f, -0.2f, 4.8f, 0.2f, 0.2f, 5.2f));
    EXPECT_TRUE(object.IsInCollision(volume.get()));
    EXPECT_TRUE(object.m_pRoot->IsGlobalValid());
    EXPECT_TRUE(object.m_apChildren[0]->IsGlobalValid());
    EXPECT_FALSE(object.m_apChildren[1]->IsGlobalValid());
}

TEST(HierarchicalCollisionObjectTest, ATurnedObjectMovesItsAxisAlignedBoxesAndTurnsItsOrientedOnes)
{
    CTwoLevelObject object;
    const OrvexMatrix3x3 turned = Rotation(V(0, 0, 1), kPi / 2.0f);
    object.SetOrientation(turned);
    object.SetPosition(V(1, 2, 3));
    const CBoundingVolumeSet* pRoot = object.GetGlobalBoundingVolumes(0, -1, 0);
    // The axis-aligned box is only moved.
    EXPECT_TRUE(Near(AabbOf(pRoot).m_vMin, 0, 1, 2));
    EXPECT_TRUE(Near(AabbOf(pRoot).m_vMax, 2, 3, 4));
    // The oriented box at (2, 0, 0) turns to (0, 2, 0) and takes the turn; its corners stay.
    const OrvexObb3d& box = ObbOf(pRoot, 1);
    EXPECT_TRUE(Near(box.m_vPosition, 1, 4, 3));
    EXPECT_TRUE(Near(box.m_mOrientation.GetDirection(), 0, 1, 0));
    EXPECT_TRUE(Near(box.m_vMax, 1, 1, 1));
    // A volume at the turned place of the oriented box is found, one at its old place is not
    // (the axis-aligned box does not reach there either).
    const TVolume atTurned = Aabb(Box(0.9f, 3.9f, 2.9f, 1.1f, 4.1f, 3.1f));
    const TVolume atOld = Aabb(Box(3, 2, 3, 3.1f, 2.1f, 3.1f));
    EXPECT_TRUE(pRoot->IsInCollision(atTurned.get()));
    EXPECT_FALSE(pRoot->IsInCollision(atOld.get()));
}

TEST(HierarchicalCollisionObjectTest, ANodeOverAGivenSetCopiesItsBoxesAndSkipsOtherKinds)
{
    CReportCapture reports;
    CHierarchicalCollisionObject3d object;
    CBoundingVolumeSet local;
    const TVolume sphere = Sphere(V(0, 0, 0), 1);
    const TVolume box = Aabb(Box(0, 0, 0, 1, 1, 1));
    const TVolume obb = Obb(ObbBox(V(1, 1, 1), V(5, 0, 0)));
    local.AddBoundingVolume(sphere.get());
    local.AddBoundingVolume(box.get());
    local.AddBoundingVolume(obb.get());
    object.SetPosition(V(0, 0, 10));
    {
        CNode node(nullptr, &object, &local);
        EXPECT_EQ(node.GetCount(), 2);
        EXPECT_TRUE(reports.Contains("CHierarchicalCollisionObject3dImpl::CNode::UpdateMatrixces - unknown bounding volume type"));
        node.UpdateMatrixces();
        // Each global volume follows its own local volume, past the skipped sphere.
        EXPECT_TRUE(Near(AabbOf(&node, 0).m_vMin, 0, 0, 10));
        EXPECT_TRUE(Near(ObbOf(&node, 1).m_vPosition, 5, 0, 10));
    }
    // The node did not own the set.
    EXPECT_EQ(local.GetCount(), 3);
}

TEST(HierarchicalCollisionObjectTest, OnlyPairsOfBoxesOfOneKindAreAdded)
{
    CReportCapture reports;
    CHierarchicalCollisionObject3d object;
    CNode node(nullptr, &object);
    EXPECT_FALSE(node.AddVolumes(new CAabb3dBoundingVolume(Box(0, 0, 0, 1, 1, 1)), new CObb3dBoundingVolume()));
    EXPECT_FALSE(node.AddVolumes(new CSphereBoundingVolume(V(0, 0, 0), 1), new CSphereBoundingVolume(V(0, 0, 0), 1)));
    EXPECT_EQ(node.GetCount(), 0);
    EXPECT_EQ(reports.Count(), 2u);
}

TEST(Aabb3dObjectTest, ATurnedObjectKeepsItsBoxUnturned)
{
    CAabb3dObject object(V(-1, -2, -3), V(1, 2, 3));
    object.SetOrientation(Rotation(V(0, 0, 1), kPi / 2.0f));
    object.SetPosition(V(10, 0, 0));
    EXPECT_EQ(object.GetLodCount(), 1);
    EXPECT_EQ(object.GetNodesCount(0, -1), 1);
    const CBoundingVolumeSet* pSet = object.GetGlobalBoundingVolumes(0, -1, 0);
    EXPECT_TRUE(Near(AabbOf(pSet).m_vMin, 9, -2, -3));
    EXPECT_TRUE(Near(AabbOf(pSet).m_vMax, 11, 2, 3));
    EXPECT_TRUE(Near(AabbOf(object.GetLocalBoundingVolumes(0, -1, 0)).m_vMin, -1, -2, -3));

    object.SetMinMax(V(0, 0, 0), V(1, 1, 1));
    EXPECT_TRUE(Near(object.GetMin(), 0, 0, 0));
    EXPECT_TRUE(Near(AabbOf(object.GetGlobalBoundingVolumes(0, -1, 0)).m_vMax, 11, 1, 1));
}

TEST(Obb3dObjectTest, TheCubeHolds1Point73TimesTheLargestHalfExtent)
{
    CObb3dObject object(V(-1, -2, -3), V(1, 2, 3), V(0, 0, 0), OrvexMatrix3x3());
    EXPECT_FLOAT_EQ(object.GetCubeHalfSize(), 3.0f * 1.73f);
    object.SetPosition(V(10, 0, 0));
    const CBoundingVolumeSet* pCube = object.GetGlobalBoundingVolumes(0, -1, 0);
    EXPECT_TRUE(Near(AabbOf(pCube).m_vMin, 10 - 5.19f, -5.19f, -5.19f));
    EXPECT_TRUE(Near(AabbOf(pCube).m_vMax, 10 + 5.19f, 5.19f, 5.19f));
    EXPECT_EQ(object.GetLodCount(), 2);
    EXPECT_EQ(object.GetNodesCount(1, 0), 1);
}

TEST(Obb3dObjectTest, TheWalkTestsTheCubeBeforeTheBox)
{
    CObb3dObject object(V(-1, -1, -1), V(1, 1, 1), V(0, 0, 0), OrvexMatrix3x3());
    // A box never misses a frustum, so the cube alone decides: a frustum whose box misses the
    // cube gives no collision, one that reaches the cube's corner gives one.
    const TVolume far = Frustum(BoxFrustum(Box(5, 5, 5, 6, 6, 6)));
    const TVolume corner = Frustum(BoxFrustum(Box(1.6f, 1.6f, 1.6f, 6, 6, 6)));
    EXPECT_FALSE(object.IsInCollision(far.get()));
    EXPECT_TRUE(object.IsInCollision(corner.get()));
    // An axis-aligned box inside the cube's corner but outside the box: the exact test says no.
    const TVolume cornerBox = Aabb(Box(1.6f, 1.6f, 1.6f, 1.7f, 1.7f, 1.7f));
    EXPECT_FALSE(object.IsInCollision(cornerBox.get()));
    const TVolume insideBox = Aabb(Box(0.8f, 0.8f, 0.8f, 1.7f, 1.7f, 1.7f));
    EXPECT_TRUE(object.IsInCollision(insideBox.get()));
}

TEST(Obb3dObjectTest, TheBoxFollowsItsLocalPlaceAndTheObject)
{
    CObb3dObject object(V(-1, -1, -1), V(1, 1, 1), V(0, 0, 0), OrvexMatrix3x3());
    object.GetGlobalBoundingVolumes(1, 0, 0);
    object.SetLocalPosition(V(0, 5, 0));
    EXPECT_TRUE(Near(object.GetLocalPosition(), 0, 5, 0));
    EXPECT_TRUE(Near(ObbOf(object.GetGlobalBoundingVolumes(1, 0, 0)).m_vPosition, 0, 5, 0));
    EXPECT_TRUE(Near(ObbOf(object.GetLocalBoundingVolumes(1, 0, 0)).m_vPosition, 0, 5, 0));

    object.SetOrientation(Rotation(V(0, 0, 1), kPi / 2.0f));
    object.SetPosition(V(100, 0, 0));
    const OrvexObb3d& box = ObbOf(object.GetGlobalBoundingVolumes(1, 0, 0));
    EXPECT_TRUE(Near(box.m_vPosition, 95, 0, 0));
    EXPECT_TRUE(Near(box.m_mOrientation.GetDirection(), 0, 1, 0));

    object.SetLocalOrientation(Rotation(V(0, 0, 1), kPi / 2.0f));
    EXPECT_TRUE(Near(ObbOf(object.GetGlobalBoundingVolumes(1, 0, 0)).m_mOrientation.GetDirection(), -1, 0, 0));
}

// The cube stays around the box wherever the object turns it, also for a box placed away from
// the object's origin and for extents that are not centred on the box's own origin.
TEST(Obb3dObjectTest, TheCubeFollowsABoxPlacedAwayFromTheOrigin)
{
    CObb3dObject object(V(-1, -1, -1), V(1, 1, 1), V(10, 0, 0), OrvexMatrix3x3());
    object.SetOrientation(Rotation(V(0, 0, 1), kPi / 2.0f));
    // The box now sits around (0, 10, 0).
    const TVolume atBox = Aabb(Box(-0.2f, 9.8f, -0.2f, 0.2f, 10.2f, 0.2f));
    EXPECT_TRUE(object.IsInCollision(atBox.get()));
    EXPECT_TRUE(Near(AabbOf(object.GetGlobalBoundingVolumes(0, 0, 0)).GetCenter(), 0, 10, 0));

    // Extents from 0 to 4: the box's middle is 2 along each of its axes (minus y, as y runs
    // along the box's right).
    CObb3dObject offCentre(V(0, 0, 0), V(4, 4, 4), V(0, 0, 0), OrvexMatrix3x3());
    EXPECT_TRUE(Near(AabbOf(offCentre.GetGlobalBoundingVolumes(0, 0, 0)).GetCenter(), 2, -2, 2));
    const TVolume farCorner = Aabb(Box(3.8f, -3.9f, 3.8f, 3.9f, -3.8f, 3.9f));
    EXPECT_TRUE(offCentre.IsInCollision(farCorner.get()));

    object.SetExtents(V(-2, -1, -1), V(2, 1, 1));
    EXPECT_FLOAT_EQ(object.GetCubeHalfSize(), 2.0f * 1.73f);
    EXPECT_TRUE(Near(AabbOf(object.GetGlobalBoundingVolumes(0, 0, 0)).GetCenter(), 0, 10, 0));
}

TEST(Obb3dObjectTest, LevelsOtherThanTheTwoAreReported)
{
    CReportCapture reports;
    CObb3dObject object(V(-1, -1, -1), V(1, 1, 1), V(0, 0, 0), OrvexMatrix3x3());
    EXPECT_EQ(object.GetGlobalBoundingVolumes(2, 0, 0), nullptr);
    EXPECT_EQ(object.GetLocalBoundingVolumes(-1, 0, 0), nullptr);
    EXPECT_EQ(reports.Count(), 2u);
}

TEST(TriangleMeshCollisionalObjectTest, OneLevelWithTheSubmeshBox)
{
    CTriangleMeshCollisionalObject3d object(Box(-1, -1, 0, 1, 1, 2));
    EXPECT_EQ(object.GetGroup(), 0);
    EXPECT_EQ(object.GetLodCount(), 1);
    EXPECT_EQ(object.GetNodesCount(0, -1), 1);
    object.SetOrientation(Rotation(V(1, 0, 0), kPi / 2.0f));
    object.SetPosition(V(0, 0, 10));
    const CBoundingVolumeSet* pSet = object.GetGlobalBoundingVolumes(0, -1, 0);
    EXPECT_TRUE(Near(AabbOf(pSet).m_vMin, -1, -1, 10));
    EXPECT_TRUE(Near(AabbOf(pSet).m_vMax, 1, 1, 12));
    const TVolume inside = Aabb(Box(0, 0, 11, 0.1f, 0.1f, 11.1f));
    EXPECT_TRUE(object.IsInCollision(inside.get()));
    const TVolume below = Aabb(Box(0, 0, 5, 0.1f, 0.1f, 5.1f));
    EXPECT_FALSE(object.IsInCollision(below.get()));
}

// An entity keeps its shapes at its world transform: after a move, the next engine frame hands
// the new transform to the shape, whose volumes follow when they are next read.
TEST(EntityCollisionalTest, AShapeOnAnEntityFollowsTheEntity)
{
    CEntity3D parent;
    CEntity3D entity;
    parent.SetPosition(V(100, 0, 0));
    parent.SetOrientation(Rotation(V(0, 0, 1), kPi / 2.0f));
    entity.SetPosition(V(10, 0, 0));
    parent.AddChild(&entity);

    CObb3dObject shape(V(-1, -1, -1), V(1, 1, 1), V(0, 0, 0), OrvexMatrix3x3());
    entity.GetCollisional()->AddObject(&shape);
    // The entity sits at the parent's (100, 0, 0) plus its (10, 0, 0) turned: (100, 10, 0).
    const TVolume atEntity = Aabb(Box(99.9f, 9.9f, -0.1f, 100.1f, 10.1f, 0.1f));
    EXPECT_TRUE(shape.IsInCollision(atEntity.get()));
    EXPECT_TRUE(Near(ObbOf(shape.GetGlobalBoundingVolumes(1, 0, 0)).m_mOrientation.GetDirection(), 0, 1, 0));

    parent.SetPosition(V(0, 0, 50));
    // Not yet: the transform reaches the set with the engine's frame.
    EXPECT_TRUE(shape.IsInCollision(atEntity.get()));
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    EXPECT_FALSE(shape.IsInCollision(atEntity.get()));
    const TVolume atNewPlace = Aabb(Box(-0.1f, 9.9f, 49.9f, 0.1f, 10.1f, 50.1f));
    EXPECT_TRUE(shape.IsInCollision(atNewPlace.get()));

    entity.GetCollisional()->RemoveObject(&shape);
    EXPECT_EQ(entity.GetCollisional()->GetObjectsCount(), 0);
}

TEST(FrustumObject3dTest, TheViewFollowsTheObjectAndSeesWhatIsInFront)
{
    // Looking along +x from the object's origin, 90 degrees both ways, 10 far.
    CFrustumObject3d view(V(0, 0, 0), OrvexMatrix3x3(), kPi / 2.0f, kPi / 2.0f, 10.0f);
    EXPECT_EQ(view.GetLodCount(), 2);
    const TVolume ahead = Aabb(Box(5, -0.5f, -0.5f, 6, 0.5f, 0.5f));
    const TVolume behind = Aabb(Box(-6, -0.5f, -0.5f, -5, 0.5f, 0.5f));
    const TVolume beyond = Aabb(Box(12, -0.5f, -0.5f, 13, 0.5f, 0.5f));
    EXPECT_TRUE(view.IsInCollision(ahead.get()));
    EXPECT_FALSE(view.IsInCollision(behind.get()));  // inside the box, outside the frustum
    EXPECT_FALSE(view.IsInCollision(beyond.get()));  // outside the box

    // Turned half round and moved, it sees what was behind.
    view.SetOrientation(Rotation(V(0, 0, 1), kPi));
    EXPECT_TRUE(view.IsInCollision(behind.get()));
    EXPECT_FALSE(view.IsInCollision(ahead.get()));
    view.SetPosition(V(0, 0, 100));
    EXPECT_FALSE(view.IsInCollision(behind.get()));
    const CBoundingVolumeSet* pBox = view.GetGlobalBoundingVolumes(0, 0, 0);
    EXPECT_TRUE(Near(AabbOf(pBox).m_vMin, -10, -10, 90));
}
