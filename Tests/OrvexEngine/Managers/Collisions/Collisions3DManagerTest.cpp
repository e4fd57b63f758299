/*
 * Checks that the collisions manager takes objects without keeping them, and that it governs the
 * lifetime of the pool holding the lists that tree nodes have emptied. The pool is reached through
 * static calls, so it is state shared by managers and nodes: ResetTree makes it, Clear empties it
 * and ReleaseTree removes it. The tests fill it by working on tree nodes directly, since removing
 * a node's last object hands its list over. The closing tests go through the engine object, which
 * makes and frees the pool itself and also routes debug boxes to the 3D engine.
 */
#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DManagerImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Useful/NaryTree/DebugBoxDrawer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
static_assert(std::is_same<CCollisions3DManagerImpl::CTreeNode, CCollisions3DTreeNode>::value,
              "the manager's tree node is the node the collisional objects leave");

OrvexVector3f V(float x, float y, float z) { return OrvexVector3f(x, y, z); }

// A manager as the engine object keeps it: created, then its tree reset; released at the end.
class CCollisionsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Manager.ResetTree(); }
    // Runs even after a test that has released the tree itself, so a second release must do no
    // harm.
    void TearDown() override { m_Manager.ReleaseTree(); }

    CCollisions3DManager m_Manager;
};

// Each call is accepted and has no lasting effect: the count stays 0 and the object ends up in no
// tree node. The second object is never removed, which is fine as nothing was registered.
TEST_F(CCollisionsManagerTest, AddsNothingAndCountsNothing)
{
    CAabb3dObject first(V(0, 0, 0), V(1, 1, 1));
    CAabb3dObject second(V(5, 0, 0), V(6, 1, 1));
    m_Manager.AddObject(&first);
    m_Manager.AddObject(&second);
    m_Manager.Update(0.016f);
    m_Manager.Test(&first);
    m_Manager.SetParameter(3.0f);
    EXPECT_EQ(m_Manager.GetObjectsCount(), 0);
    m_Manager.RemoveObject(&first);
    EXPECT_EQ(m_Manager.GetObjectsCount(), 0);
    EXPECT_EQ(first.GetCollisionalImpl()->GetTreeNodesCount(), 0);
}

// Clear empties the tree's contents but is not a reset: the flag survives it and falls back to
// false only with ResetTree.
TEST_F(CCollisionsManagerTest, KeepsTheDebugDrawFlagUntilTheTreeIsReset)
{
    EXPECT_FALSE(m_Manager.GetDebugDraw());
    m_Manager.SetDebugDraw(true);
    EXPECT_TRUE(m_Manager.GetDebugDraw());
    m_Manager.Clear();
    EXPECT_TRUE(m_Manager.GetDebugDraw());
    m_Manager.ResetTree();
    EXPECT_FALSE(m_Manager.GetDebugDraw());
}

TEST_F(CCollisionsManagerTest, DebugDrawDrawsNothing)
{
    // Starts from an empty record, so any box found afterwards would come from this Update.
    VisionTestAccess::ClearFrameRecord();
    m_Manager.SetDebugDraw(true);
    m_Manager.Update(0.016f);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_DebugBoxes.empty());
}

TEST_F(CCollisionsManagerTest, ResettingTheTreeMakesThePoolThatNodesGiveTheirListsBackTo)
{
    EXPECT_TRUE(CCollisions3DListPool::Exists());
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    {
        CCollisions3DManagerImpl::CTreeNode node;
        ASSERT_TRUE(node.AddObject(&object, 1));
        node.RemoveObject(&object);  // the emptied list goes to the pool
    }
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 1);
    // A node takes the pooled list before making one.
    {
        CCollisions3DManagerImpl::CTreeNode node;
        ASSERT_TRUE(node.AddObject(&object, 0));
        EXPECT_EQ(CCollisions3DListPool::GetCount(), 0);
    }
}

// Both lists land in the same pool, whichever second argument their node was given. Clear drops
// the count from 2 to 0 but leaves the pool in place, so nodes that outlive the call can go on
// using it.
TEST_F(CCollisionsManagerTest, ClearFreesThePooledListsAndKeepsThePool)
{
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    CCollisions3DManagerImpl::CTreeNode first, second;
    first.AddObject(&object, 0);
    second.AddObject(&object, 1);
    first.RemoveObject(&object);
    second.RemoveObject(&object);
    ASSERT_EQ(CCollisions3DListPool::GetCount(), 2);

    m_Manager.Clear();
    EXPECT_TRUE(CCollisions3DListPool::Exists());
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 0);
    EXPECT_EQ(m_Manager.GetObjectsCount(), 0);
    // Still usable: lists go to the pool again.
    first.AddObject(&object, 0);
    first.RemoveObject(&object);
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 1);
}

// Clear must cope with a tree that never held anything, and leave the node lists empty and the
// flag still settable.
TEST_F(CCollisionsManagerTest, ClearOnANewManagerLeavesItUsable)
{
    m_Manager.Clear();
    EXPECT_TRUE(CCollisions3DListPool::Exists());
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 0);
    const CCollisions3DManagerImpl* pImpl = m_Manager.GetImpl();
    EXPECT_EQ(pImpl->GetChangedNodesCount(), 0);
    EXPECT_EQ(pImpl->GetLeafNodesCount(), 0);
    EXPECT_EQ(pImpl->GetRemovalCandidatesCount(), 0);
    m_Manager.SetDebugDraw(true);
    EXPECT_TRUE(m_Manager.GetDebugDraw());
    EXPECT_EQ(m_Manager.GetObjectsCount(), 0);
}

TEST_F(CCollisionsManagerTest, ReleasingTheTreeFreesThePool)
{
    CAabb3dObject object(V(0, 0, 0), V(1, 1, 1));
    {
        CCollisions3DManagerImpl::CTreeNode node;
        node.AddObject(&object, 0);
        node.RemoveObject(&object);
    }
    ASSERT_EQ(CCollisions3DListPool::GetCount(), 1);
    m_Manager.ReleaseTree();
    EXPECT_FALSE(CCollisions3DListPool::Exists());
    // The count can be asked for without a pool and is 0 then, so it cannot tell an empty pool
    // from a missing one; Exists does that.
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 0);
    // Without a pool, lists are made and freed one by one.
    CCollisions3DManagerImpl::CTreeNode node;
    EXPECT_TRUE(node.AddObject(&object, 0));
    node.RemoveObject(&object);
    EXPECT_EQ(CCollisions3DListPool::GetCount(), 0);
}

// The engine object resets the tree of its collisions manager at once and releases it before
// deleting the manager; it makes the debug boxes of the engine layer the 3D engine's.
using CCollisionsManagerOfTheEngineTest = CEngineFixture;

TEST_F(CCollisionsManagerOfTheEngineTest, TheEngineObjectMakesAndFreesThePool)
{
    // A pool left over from an earlier test would make the later checks pass for the wrong reason.
    ASSERT_FALSE(CCollisions3DListPool::Exists());
    COrvexEngineImpl* pEngine = CreateEngine();
    ASSERT_NE(pEngine->GetCollisionsManager(), nullptr);
    EXPECT_TRUE(CCollisions3DListPool::Exists());
    DestroyOrvexEngine();
    EXPECT_FALSE(CCollisions3DListPool::Exists());
}

// Makes the same call before, during and after the engine object's life. Only the middle one may
// reach the frame record; the outer two must simply draw nothing.
TEST_F(CCollisionsManagerOfTheEngineTest, DebugBoxesAreDrawnByThe3DEngineWhileTheEngineObjectLives)
{
    const OrvexAabb3d box(V(-1, -2, -3), V(4, 5, 6));
    VisionTestAccess::ClearFrameRecord();
    OrvexDrawDebugBox(box, OrvexColorRGBA(255, 0, 0, 255), 1.0f);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_DebugBoxes.empty());

    CreateEngine();
    // Cleared again after the creation, so the record holds this one box and nothing the start-up
    // may have drawn.
    VisionTestAccess::ClearFrameRecord();
    OrvexDrawDebugBox(box, OrvexColorRGBA(127, 127, 127, 255), 2.0f);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_DebugBoxes.size(), 1u);
    EXPECT_EQ(frame.m_DebugBoxes[0].m_vMin, VisVector_cl(-1, -2, -3));
    EXPECT_EQ(frame.m_DebugBoxes[0].m_vMax, VisVector_cl(4, 5, 6));
    // 127 is 0x7F and the alpha of 255 takes the top byte. With red, green and blue equal, this
    // does not check their order.
    EXPECT_EQ(frame.m_DebugBoxes[0].m_uColour, 0xFF7F7F7Fu);
    EXPECT_EQ(frame.m_DebugBoxes[0].m_fLineWidth, 2.0f);
    EXPECT_EQ(frame.CountCalls(VIS_CALL_DEBUG_BOX), 1);

    DestroyOrvexEngine();
    VisionTestAccess::ClearFrameRecord();
    OrvexDrawDebugBox(box, OrvexColorRGBA(255, 0, 0, 255), 1.0f);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_DebugBoxes.empty());
}
} // namespace
