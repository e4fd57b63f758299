// Entity transforms: local and world values through a hierarchy, the change threshold,
// scaling, re-parenting, the global setters and the faces of the hierarchy.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace ObjectsTest;

namespace
{
// root at (10, 0, 0) turned left; middle 1 forward of it; leaf 1 to the side of the middle.
struct SThreeLevels
{
    // Locals are set before linking because AddChild keeps them: each position is then an offset
    // in its parent's frame. The hooks run by this set-up are cleared from the log, so a test sees
    // only what it causes itself.
    SThreeLevels() : root("root", &log), middle("middle", &log), leaf("leaf", &log)
    {
        root.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
        root.SetOrientation(TurnedLeft());
        middle.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
        leaf.SetPosition(OrvexVector3f(0.0f, 1.0f, 0.0f));
        root.AddChild(&middle);
        middle.AddChild(&leaf);
        log.clear();
    }

    // Declared before the entities that write to it, so it is built first and destroyed last.
    std::vector<std::string> log;
    CRecordingEntity root;
    CRecordingEntity middle;
    CRecordingEntity leaf;
};
} // namespace

// These defaults are what the later tests build on: identity rotation, unit scale, no parent.
TEST(Entity3DTest, NewEntityIsTopLevelAtTheOriginWithUnitScale)
{
    CEntity3D entity;
    EXPECT_TRUE(VectorNear(entity.GetPosition(), 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(entity.GetScale(), 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(VectorNear(entity.GetGlobalScale(), 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(MatrixNear(entity.GetGlobalOrientationMatrix(), OrvexMatrix3x3()));
    EXPECT_EQ(entity.GetParent(), nullptr);
    EXPECT_FALSE(entity.IsActive());
    EXPECT_STREQ(entity.GetFaceData()->m_szInterfaceSource, CEntity3D::kInterfaceSource);
}

TEST(Entity3DTest, WorldTransformFollowsAThreeLevelHierarchy)
{
    SThreeLevels tree;
    // The left turn maps (1, 0, 0) to (0, 1, 0) and (0, 1, 0) to (-1, 0, 0). The middle is
    // therefore at (10, 0, 0) + (0, 1, 0), and the leaf at (10, 1, 0) + (-1, 0, 0) = (9, 1, 0).
    EXPECT_TRUE(VectorNear(tree.middle.GetGlobalPosition(), 10.0f, 1.0f, 0.0f));
    EXPECT_TRUE(VectorNear(tree.leaf.GetGlobalPosition(), 9.0f, 1.0f, 0.0f));
    EXPECT_TRUE(VectorNear(tree.leaf.GetGlobalDirection(), 0.0f, 1.0f, 0.0f));

    // Turning the middle turns the leaf's offset with it.
    tree.middle.SetOrientation(TurnedLeft());
    // Two left turns make a half turn, so the leaf's offset (0, 1, 0) becomes (0, -1, 0) and is
    // added to the middle's (10, 1, 0).
    EXPECT_TRUE(VectorNear(tree.leaf.GetGlobalPosition(), 10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(tree.leaf.GetGlobalDirection(), -1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(tree.leaf.GetGlobalOrientationMatrix(), TurnedLeft() * TurnedLeft()));

    // Moving the root moves the whole subtree; local values stay.
    tree.root.SetPosition(OrvexVector3f(0.0f, 0.0f, 5.0f));
    // The middle is now at (0, 1, 5), and the leaf's offset is still (0, -1, 0) in the world.
    EXPECT_TRUE(VectorNear(tree.leaf.GetGlobalPosition(), 0.0f, 0.0f, 5.0f));
    EXPECT_TRUE(VectorNear(tree.leaf.GetPosition(), 0.0f, 1.0f, 0.0f));
}

TEST(Entity3DTest, WorldValuesAreRecomputedOnlyWhenRead)
{
    SThreeLevels tree;
    // Kept as a reference on purpose: it points at the entity's cached value, so the test can
    // watch when that value is rewritten.
    const OrvexVector3f& vLeaf = tree.leaf.GetGlobalPosition();
    ASSERT_TRUE(VectorNear(vLeaf, 9.0f, 1.0f, 0.0f));

    // A change higher up only marks the cache stale; the cached value stays until read.
    tree.root.SetPosition(OrvexVector3f(20.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(vLeaf, 9.0f, 1.0f, 0.0f));

    // The getter refreshes the same storage in place, so references taken earlier change too. A
    // caller who needs the old value must copy it.
    const OrvexVector3f& vRead = tree.leaf.GetGlobalPosition();
    EXPECT_EQ(&vRead, &vLeaf);
    EXPECT_TRUE(VectorNear(vLeaf, 19.0f, 1.0f, 0.0f));
}

TEST(Entity3DTest, HookRunsOnTheEntityFirstThenDepthFirstOverItsSubtree)
{
    SThreeLevels tree;
    // Added after the middle, so the expected order puts it behind the middle's whole subtree.
    // Declared after the tree, it is destroyed while the log still exists.
    CRecordingEntity sibling("sibling", &tree.log);
    tree.root.AddChild(&sibling);
    tree.log.clear();

    tree.root.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(tree.log, (std::vector<std::string>{"root", "middle", "leaf", "sibling"}));

    tree.log.clear();
    tree.middle.IncPosition(OrvexVector3f(0.001f, 0.0f, 0.0f));  // no threshold for increments
    // The root and the sibling are absent: a change runs down from the changed entity, not up or
    // sideways.
    EXPECT_EQ(tree.log, (std::vector<std::string>{"middle", "leaf"}));
}

// One change to a parent's position or scale, with whether it is large enough to be stored.
struct SThresholdCase
{
    // Also becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* m_szName;
    bool m_bScale;          // SetScale from (1, 1, 1), else SetPosition from the origin
    OrvexVector3f m_vDelta;
    bool m_bChanges;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SThresholdCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class Entity3DThresholdTest : public ::testing::TestWithParam<SThresholdCase>
{
};

// Makes one change on a parent and checks both outcomes at the parent and at its child: an ignored
// change runs no hook and leaves all values, a stored one reaches the child's world values.
TEST_P(Entity3DThresholdTest, SmallChangesAreIgnoredLargerOnesUpdateTheSubtree)
{
    const SThresholdCase& test = GetParam();
    std::vector<std::string> log;
    CRecordingEntity parent("parent", &log);
    CRecordingEntity child("child", &log);
    child.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    parent.AddChild(&child);
    // Copies, because the getters' results may be refreshed in place by the reads after the
    // change. Reading here also fills the child's caches, so a missed invalidation would show.
    const OrvexVector3f vChildBefore = child.GetGlobalPosition();
    const OrvexVector3f vScaleBefore = child.GetGlobalScale();
    log.clear();

    const OrvexVector3f vBase = test.m_bScale ? OrvexVector3f(1.0f, 1.0f, 1.0f) : OrvexVector3f();
    OrvexVector3f vNew = vBase + test.m_vDelta;
    // The default w is 1, so this mark tells whether the vector was stored whole. The cases
    // expected to be ignored also show that a difference in w alone does not count as a change.
    vNew.w = 0.25f;
    if (test.m_bScale)
        parent.SetScale(vNew);
    else
        parent.SetPosition(vNew);

    const OrvexVector3f& vStored = test.m_bScale ? parent.GetScale() : parent.GetPosition();
    if (!test.m_bChanges)
    {
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(VectorNear(vStored, vBase.x, vBase.y, vBase.z));
        // Still the default, so nothing of the ignored vector was taken over.
        EXPECT_EQ(vStored.w, 1.0f);
        EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), vChildBefore.x, vChildBefore.y, vChildBefore.z));
        return;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_TRUE(VectorNear(vStored, vNew.x, vNew.y, vNew.z));
    EXPECT_EQ(vStored.w, 0.25f);  // all four values are stored
    if (test.m_bScale)
    {
        // The child's own scale is 1, so its world scale equals the parent's.
        EXPECT_TRUE(VectorNear(child.GetGlobalScale(), vNew.x, vNew.y, vNew.z));
        // Guards against a stale cache: even the smallest scale step of 0.011 must be visible in
        // the child.
        EXPECT_FALSE(VectorNear(child.GetGlobalScale(), vScaleBefore.x, vScaleBefore.y, vScaleBefore.z));
    }
    else
    {
        // The parent has neither rotation nor scale here, so the child moves by exactly the
        // parent's delta.
        EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), vChildBefore.x + test.m_vDelta.x, vChildBefore.y + test.m_vDelta.y,
                               vChildBefore.z + test.m_vDelta.z));
    }
}

// A component may differ by 0.01 without effect, while 0.011 is stored, in either direction.
// PositionAll001 shows that components are compared one by one: its length is about 0.017, more
// than the 0.011 that counts on a single axis, yet it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, Entity3DThresholdTest,
    ::testing::Values(SThresholdCase{"PositionX001", false, OrvexVector3f(0.01f, 0.0f, 0.0f), false},
                      SThresholdCase{"PositionYMinus001", false, OrvexVector3f(0.0f, -0.01f, 0.0f), false},
                      SThresholdCase{"PositionAll001", false, OrvexVector3f(0.01f, 0.01f, 0.01f), false},
                      SThresholdCase{"PositionX0011", false, OrvexVector3f(0.011f, 0.0f, 0.0f), true},
                      SThresholdCase{"PositionZMinus0011", false, OrvexVector3f(0.0f, 0.0f, -0.011f), true},
                      SThresholdCase{"ScaleX001", true, OrvexVector3f(0.01f, 0.0f, 0.0f), false},
                      SThresholdCase{"ScaleY0011", true, OrvexVector3f(0.0f, 0.011f, 0.0f), true},
                      SThresholdCase{"ScaleAllDouble", true, OrvexVector3f(1.0f, 1.0f, 1.0f), true}),
    [](const ::testing::TestParamInfo<SThresholdCase>& info) { return std::string(info.param.m_szName); });

// A parent scale whose effect on a child's world scale, matrix, rotation and position is checked.
struct SScaleCase
{
    const char* m_szName;
    OrvexVector3f m_vParentScale;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SScaleCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class Entity3DScaleTest : public ::testing::TestWithParam<SScaleCase>
{
};

// Scales a turned parent and then sets its scale back to 1, to show that the scale both arrives at
// the child and leaves it again.
TEST_P(Entity3DScaleTest, ParentScaleReachesTheChildWorldValues)
{
    const OrvexVector3f& s = GetParam().m_vParentScale;
    CEntity3D parent;
    CEntity3D child;
    parent.SetOrientation(TurnedLeft());
    parent.SetScale(s);
    // All three components are non-zero so that each axis of the scale shows. For scale (1, 3,
    // 0.5) the offset becomes (1, 3, 0.5) and, turned left, (-3, 1, 0.5).
    child.SetPosition(OrvexVector3f(1.0f, 1.0f, 1.0f));
    parent.AddChild(&child);

    // The world matrix carries the scale; the world rotation does not.
    EXPECT_TRUE(VectorNear(child.GetGlobalScale(), s.x, s.y, s.z));
    EXPECT_TRUE(IsOrthonormal(child.GetGlobalOrientationMatrix()));
    EXPECT_TRUE(MatrixNear(child.GetGlobalOrientationMatrix(), TurnedLeft()));
    // The scale is on the right, so it acts first, along the parent's own axes, and the turn
    // follows.
    const OrvexMatrix3x3 mScaled = TurnedLeft() * OrvexMatrix3x3(s.x, 0.0f, 0.0f, 0.0f, s.y, 0.0f, 0.0f, 0.0f, s.z);
    EXPECT_TRUE(MatrixNear(child.GetEntity3DImpl()->GetGlobalMatrix(), mScaled));
    EXPECT_TRUE(child.GetEntity3DImpl()->IsScaled());
    // The parent's scale stretches the child's offset: (1, 1, 1) scaled, then turned left.
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), -s.y, s.x, s.z));

    // Returning to unit scale must clear the scaled flag as well as the cached scale and position
    // in the child.
    parent.SetScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(VectorNear(child.GetGlobalScale(), 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(child.GetEntity3DImpl()->IsScaled());
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), -1.0f, 1.0f, 1.0f));
}

// A uniform scale commutes with a rotation, so only the non-uniform case can reveal a wrong order
// of the two.
INSTANTIATE_TEST_SUITE_P(Cases, Entity3DScaleTest,
                         ::testing::Values(SScaleCase{"Uniform2", OrvexVector3f(2.0f, 2.0f, 2.0f)},
                                           SScaleCase{"NonUniform", OrvexVector3f(1.0f, 3.0f, 0.5f)}),
                         [](const ::testing::TestParamInfo<SScaleCase>& info) { return std::string(info.param.m_szName); });

TEST(Entity3DTest, TopLevelScaleIsItsOwnWorldScale)
{
    CEntity3D entity;
    entity.SetOrientation(TurnedLeft());
    entity.SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(VectorNear(entity.GetGlobalScale(), 2.0f, 2.0f, 2.0f));
    // The scale of 2 must not leak into the rotation matrix, even for an entity without a parent.
    EXPECT_TRUE(MatrixNear(entity.GetGlobalOrientationMatrix(), TurnedLeft()));
}

TEST(Entity3DTest, ChildTakenOutOfAScaledParentHasItsOwnWorldScaleAgain)
{
    CEntity3D parent;
    CEntity3D child;
    parent.SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
    parent.AddChild(&child);
    // This read is needed as well as being a check: it caches the inherited scale, which the
    // removal then has to invalidate.
    ASSERT_TRUE(VectorNear(child.GetGlobalScale(), 2.0f, 2.0f, 2.0f));

    parent.RemoveChild(&child);
    EXPECT_FALSE(child.GetEntity3DImpl()->IsScaled());
    EXPECT_TRUE(VectorNear(child.GetGlobalScale(), 1.0f, 1.0f, 1.0f));
}

namespace
{
// An entity whose hook reads its world scale and rotation, as game objects do to place what
// they carry.
class CReadingEntity : public CEntity3D
{
public:
    // Reads world values from inside the hook, which works only if the parent link is set and the
    // caches are marked stale before the hook runs. The results are copied, since the test looks
    // at them later.
    void OnTransformChanged() override
    {
        m_vScaleSeen = GetGlobalScale();
        m_mRotationSeen = GetGlobalOrientationMatrix();
    }

    OrvexVector3f m_vScaleSeen;
    OrvexMatrix3x3 m_mRotationSeen;
};
} // namespace

// The hook of a child added under a scaled parent already sees the parent's scale, and what it
// read does not stay behind in the caches.
TEST(Entity3DTest, HookOfAChildAddedUnderAScaledParentSeesTheScale)
{
    CEntity3D parent;
    CReadingEntity child;
    parent.SetOrientation(TurnedLeft());
    parent.SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));

    // The child's hook runs within this call, so the parent is fully turned and scaled beforehand.
    parent.AddChild(&child);

    EXPECT_TRUE(VectorNear(child.m_vScaleSeen, 2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(MatrixNear(child.m_mRotationSeen, TurnedLeft()));
    // Read again after AddChild has returned: the values computed during the hook must agree with
    // the final ones.
    EXPECT_TRUE(VectorNear(child.GetGlobalScale(), 2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(IsOrthonormal(child.GetGlobalOrientationMatrix()));
}

// Attaching this way computes a new local position and rotation so that the world ones stay as
// they were.
TEST(Entity3DTest, AttachChildKeepTransformDividesOutTheParentScale)
{
    CEntity3D parent;
    CEntity3D child;
    parent.SetOrientation(TurnedLeft());
    parent.SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
    child.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    child.SetOrientation(Rolled());

    parent.AttachChildKeepTransform(&child);

    EXPECT_EQ(child.GetParent(), &parent);
    // Taking back the left turn maps (10, 0, 0) to (0, -10, 0), and dividing by the parent's scale
    // of 2 gives (0, -5, 0).
    EXPECT_TRUE(VectorNear(child.GetPosition(), 0.0f, -5.0f, 0.0f));
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), 10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(child.GetGlobalOrientationMatrix(), Rolled()));
    // The local scale is left alone, so only position and rotation are kept in the world; the
    // parent's scale now applies to the child as well.
    EXPECT_TRUE(VectorNear(child.GetScale(), 1.0f, 1.0f, 1.0f));
}

TEST(Entity3DTest, DetachChildKeepTransformMakesTheWorldTransformLocal)
{
    CEntity3D parent;
    CEntity3D child;
    parent.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    parent.SetOrientation(TurnedLeft());
    child.SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    parent.AddChild(&child);
    // Copied before the detach, because the reference would follow the entity's cache. The value
    // is (5, 0, 0) plus the offset (1, 2, 3) turned left, which is (-2, 1, 3).
    const OrvexVector3f vWorld = child.GetGlobalPosition();
    ASSERT_TRUE(VectorNear(vWorld, 3.0f, 1.0f, 3.0f));

    parent.DetachChildKeepTransform(&child);

    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildrenCount(), 0);
    EXPECT_TRUE(VectorNear(child.GetPosition(), vWorld.x, vWorld.y, vWorld.z));
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), vWorld.x, vWorld.y, vWorld.z));
    // The child had no turn of its own, so the parent's left turn becomes its local one.
    EXPECT_TRUE(MatrixNear(child.GetOrientationMatrix(), TurnedLeft()));
}

TEST(Entity3DTest, AttachObjectKeepsTheWorldTransformUnderAnUnscaledParent)
{
    CEntity3D parent;
    CEntity3D entity;
    parent.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    parent.SetOrientation(TurnedLeft());
    entity.SetPosition(OrvexVector3f(5.0f, 3.0f, 0.0f));
    entity.SetOrientation(Rolled());

    entity.AttachObject(&parent);
    EXPECT_EQ(entity.GetParent(), &parent);
    // The offset from the parent is (0, 3, 0); with the left turn taken back it lies along the
    // parent's forward axis.
    EXPECT_TRUE(VectorNear(entity.GetPosition(), 3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(entity.GetGlobalPosition(), 5.0f, 3.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(entity.GetGlobalOrientationMatrix(), Rolled()));

    // Null makes it top-level again with its world values as local ones.
    parent.SetPosition(OrvexVector3f(0.0f, 0.0f, 2.0f));
    // The parent has moved since the attach, so this is (0, 3, 2) and not the entity's first
    // position. Detaching must use the current world values.
    const OrvexVector3f vWorld = entity.GetGlobalPosition();
    const OrvexMatrix3x3 mWorld = entity.GetGlobalOrientationMatrix();
    entity.AttachObject(nullptr);
    EXPECT_EQ(entity.GetParent(), nullptr);
    EXPECT_TRUE(VectorNear(entity.GetPosition(), vWorld.x, vWorld.y, vWorld.z));
    EXPECT_TRUE(MatrixNear(entity.GetOrientationMatrix(), mWorld));

    // Without a parent, null changes nothing.
    entity.AttachObject(nullptr);
    EXPECT_TRUE(VectorNear(entity.GetPosition(), vWorld.x, vWorld.y, vWorld.z));
}

// In contrast to the attach and detach calls that keep the world transform, linking and unlinking
// here reinterpret the same local position: 1 becomes 5 + 1 = 6 under the parent, and 1 again
// without it.
TEST(Entity3DTest, AddChildKeepsTheLocalTransformSoTheWorldTransformMoves)
{
    CEntity3D parent;
    CEntity3D child;
    parent.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    child.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(VectorNear(child.GetGlobalPosition(), 1.0f, 0.0f, 0.0f));

    parent.AddChild(&child);
    EXPECT_TRUE(VectorNear(child.GetPosition(), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), 6.0f, 0.0f, 0.0f));

    parent.RemoveChild(&child);
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), 1.0f, 0.0f, 0.0f));
}

// Every way of giving an entity a new parent takes it out of the old parent's list first.
struct SReparentCase
{
    const char* m_szName;
    // Links the entity under the new parent. The wrapper hides which side the call is made on,
    // since AttachObject is called on the entity and the others on the parent.
    std::function<void(CEntity3D& newParent, CEntity3D& entity)> m_Reparent;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SReparentCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class Entity3DReparentTest : public ::testing::TestWithParam<SReparentCase>
{
};

TEST_P(Entity3DReparentTest, OldParentLetsGoOfTheEntity)
{
    // On the heap so that the old parent can be destroyed in the middle of the test.
    auto pOldParent = std::make_unique<CEntity3D>();
    CEntity3D newParent;
    CEntity3D entity;
    CEntity3D other;
    // A second child that stays behind: it shows that only the moved entity is taken out of the
    // list.
    pOldParent->AddChild(&other);
    pOldParent->AddChild(&entity);

    GetParam().m_Reparent(newParent, entity);

    EXPECT_EQ(entity.GetParent(), &newParent);
    ASSERT_EQ(pOldParent->GetChildrenCount(), 1);
    EXPECT_EQ(pOldParent->GetChild(0), &other);
    ASSERT_EQ(newParent.GetChildrenCount(), 1);
    EXPECT_EQ(newParent.GetChild(0), &entity);

    // The old parent's death no longer touches the entity.
    pOldParent.reset();
    // A parent's destructor makes its listed children top-level. Had the entity still been listed,
    // its new link would have been cleared here.
    EXPECT_EQ(entity.GetParent(), &newParent);
    // Confirms that the destructor did release the child it still had.
    EXPECT_EQ(other.GetParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Entity3DReparentTest,
    ::testing::Values(SReparentCase{"AddChild", [](CEntity3D& p, CEntity3D& e) { p.AddChild(&e); }},
                      SReparentCase{"AttachChildKeepTransform", [](CEntity3D& p, CEntity3D& e) { p.AttachChildKeepTransform(&e); }},
                      SReparentCase{"AttachObject", [](CEntity3D& p, CEntity3D& e) { e.AttachObject(&p); }}),
    [](const ::testing::TestParamInfo<SReparentCase>& info) { return std::string(info.param.m_szName); });

TEST(Entity3DTest, AddingAChildAgainKeepsItOnce)
{
    CEntity3D parent;
    CEntity3D child;
    parent.AddChild(&child);
    parent.AddChild(&child);
    EXPECT_EQ(parent.GetChildrenCount(), 1);
    EXPECT_EQ(child.GetParent(), &parent);
}

// Either link would close a loop in the hierarchy, and walks up or down it would not end. AddChild
// refuses with -1 and one report per attempt, and leaves the existing links as they were.
TEST(Entity3DTest, AnEntityCannotBecomeItsOwnDescendant)
{
    SThreeLevels tree;
    CReportCapture reports;
    EXPECT_EQ(tree.leaf.AddChild(&tree.root), -1);
    EXPECT_EQ(tree.root.AddChild(&tree.root), -1);
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_EQ(tree.root.GetParent(), nullptr);
    EXPECT_EQ(tree.leaf.GetChildrenCount(), 0);
    EXPECT_EQ(tree.middle.GetParent(), &tree.root);
}

// Indices are not stable across a removal: the last child moves from index 2 to index 1, so an
// index kept from before may then name another child or none.
TEST(Entity3DTest, RemovingTheMiddleChildMovesTheLastIntoItsPlace)
{
    CEntity3D parent;
    CEntity3D first;
    CEntity3D middle;
    CEntity3D last;
    parent.AddChild(&first);
    parent.AddChild(&middle);
    parent.AddChild(&last);

    parent.RemoveChild(&middle);
    ASSERT_EQ(parent.GetChildrenCount(), 2);
    EXPECT_EQ(parent.GetChild(0), &first);
    EXPECT_EQ(parent.GetChild(1), &last);
    EXPECT_EQ(middle.GetParent(), nullptr);

    // Not a child, or an index outside the list: nothing happens.
    parent.RemoveChild(&middle);
    parent.RemoveChildAt(2);
    parent.RemoveChildAt(-1);
    EXPECT_EQ(parent.GetChildrenCount(), 2);
    // Reading past the end gives null, so callers may probe an index without checking the count.
    EXPECT_EQ(parent.GetChild(2), nullptr);
}

TEST(Entity3DTest, ChildrenOfADestroyedParentBecomeTopLevelWithFreshWorldValues)
{
    // The destruction of the parent runs the children's hooks, which write here, so the log has to
    // outlive all the entities.
    std::vector<std::string> log;
    auto pParent = std::make_unique<CEntity3D>();
    CRecordingEntity child("child", &log);
    CRecordingEntity grandchild("grandchild", &log);
    pParent->SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    pParent->SetOrientation(TurnedLeft());
    pParent->SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
    child.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    grandchild.SetPosition(OrvexVector3f(0.0f, 0.0f, 1.0f));
    pParent->AddChild(&child);
    child.AddChild(&grandchild);
    // The offset (1, 0, 0) is scaled to (2, 0, 0), turned left to (0, 2, 0) and added to (5, 0,
    // 0). Both reads also fill caches that the parent's death must invalidate.
    ASSERT_TRUE(VectorNear(child.GetGlobalPosition(), 5.0f, 2.0f, 0.0f));
    ASSERT_TRUE(VectorNear(grandchild.GetGlobalScale(), 2.0f, 2.0f, 2.0f));
    log.clear();

    pParent.reset();

    EXPECT_EQ(child.GetParent(), nullptr);
    // The hook runs once for each entity left behind, parents before children.
    EXPECT_EQ(log, (std::vector<std::string>{"child", "grandchild"}));
    // Local values survive and the world values change to match them, unlike
    // DetachChildKeepTransform, which does the reverse.
    EXPECT_TRUE(VectorNear(child.GetPosition(), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(child.GetGlobalOrientationMatrix(), OrvexMatrix3x3()));
    EXPECT_TRUE(VectorNear(child.GetGlobalScale(), 1.0f, 1.0f, 1.0f));
    // The child's (1, 0, 0) plus the grandchild's own (0, 0, 1), with no turn or scale left from
    // the destroyed parent.
    EXPECT_TRUE(VectorNear(grandchild.GetGlobalPosition(), 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(VectorNear(grandchild.GetGlobalScale(), 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(grandchild.GetEntity3DImpl()->IsScaled());
}

// The parent stores plain pointers to its children, so a destroyed child has to take itself out of
// the list, or the parent would keep a dangling one.
TEST(Entity3DTest, ADestroyedChildLeavesItsParent)
{
    CEntity3D parent;
    auto pChild = std::make_unique<CEntity3D>();
    parent.AddChild(pChild.get());
    pChild.reset();
    EXPECT_EQ(parent.GetChildrenCount(), 0);
}

// Global setters work on top-level entities only.
struct SGlobalSetterCase
{
    const char* m_szName;
    // Calls one global setter with a value that differs clearly from a new entity's state.
    std::function<void(CEntity3D&)> m_Set;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SGlobalSetterCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class Entity3DGlobalSetterTest : public ::testing::TestWithParam<SGlobalSetterCase>
{
};

// A refused call must be visible only as a report: no hook runs and the local position, rotation
// and scale stay the same.
TEST_P(Entity3DGlobalSetterTest, OnAChildChangesNothingAndReports)
{
    std::vector<std::string> log;
    CEntity3D parent;
    CRecordingEntity child("child", &log);
    parent.AddChild(&child);
    child.SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    // Taken as copies, so that a change made by the setter could not also change the expected
    // values.
    const OrvexVector3f vPosition = child.GetPosition();
    const OrvexMatrix3x3 mOrientation = child.GetOrientationMatrix();
    const OrvexVector3f vScale = child.GetScale();
    log.clear();

    CReportCapture reports;
    GetParam().m_Set(child);

    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(VectorNear(child.GetPosition(), vPosition.x, vPosition.y, vPosition.z));
    EXPECT_TRUE(MatrixNear(child.GetOrientationMatrix(), mOrientation));
    EXPECT_TRUE(VectorNear(child.GetScale(), vScale.x, vScale.y, vScale.z));
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
}

TEST_P(Entity3DGlobalSetterTest, OnATopLevelEntityActsAsTheLocalSetter)
{
    std::vector<std::string> log;
    CRecordingEntity entity("entity", &log);
    CReportCapture reports;
    GetParam().m_Set(entity);
    // Exactly one hook run, so a setter must neither skip the notification nor send it twice by
    // going through two local setters.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(reports.Count(), 0u);
}

// Every value must be a real change on a new entity, or the top-level test would see no hook. The
// position steps of 7 and 1 and the scale of 3 are far above the 0.01 threshold. Quaternions are
// given as x, y, z, w, so (0, 0, 1, 0) is a half turn about z.
INSTANTIATE_TEST_SUITE_P(
    Cases, Entity3DGlobalSetterTest,
    ::testing::Values(
        SGlobalSetterCase{"SetGlobalPosition", [](CEntity3D& e) { e.SetGlobalPosition(OrvexVector3f(7.0f, 0.0f, 0.0f)); }},
        SGlobalSetterCase{"IncGlobalPosition", [](CEntity3D& e) { e.IncGlobalPosition(OrvexVector3f(1.0f, 0.0f, 0.0f)); }},
        SGlobalSetterCase{"SetGlobalOrientationQuaternion", [](CEntity3D& e) { e.SetGlobalOrientation(OrvexQuaternion(0.0f, 0.0f, 1.0f, 0.0f)); }},
        SGlobalSetterCase{"SetGlobalOrientationMatrix", [](CEntity3D& e) { e.SetGlobalOrientation(TurnedLeft()); }},
        SGlobalSetterCase{"SetGlobalOrientationAxes",
                          [](CEntity3D& e) { e.SetGlobalOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)); }},
        SGlobalSetterCase{"GlobalRotateQuaternion", [](CEntity3D& e) { e.GlobalRotate(OrvexQuaternion(1.0f, 0.0f, 0.0f, 0.0f)); }},
        SGlobalSetterCase{"GlobalRotateAxisAngle", [](CEntity3D& e) { e.GlobalRotate(OrvexVector3f(0.0f, 0.0f, 1.0f), 1.0f); }},
        SGlobalSetterCase{"SetGlobalScale", [](CEntity3D& e) { e.SetGlobalScale(OrvexVector3f(3.0f, 3.0f, 3.0f)); }}),
    [](const ::testing::TestParamInfo<SGlobalSetterCase>& info) { return std::string(info.param.m_szName); });

// The global setter goes by the same limit as SetPosition: 0.01 from the origin is dropped, 0.5 is
// stored.
TEST(Entity3DTest, SetGlobalPositionOnATopLevelEntityKeepsTheThreshold)
{
    CEntity3D entity;
    entity.SetGlobalPosition(OrvexVector3f(0.01f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(entity.GetPosition(), 0.0f, 0.0f, 0.0f));
    entity.SetGlobalPosition(OrvexVector3f(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(entity.GetGlobalPosition(), 0.5f, 0.0f, 0.0f));
}

// Four ways of giving the same left turn, each on its own entity, must end in the same matrix.
TEST(Entity3DTest, OrientationSettersAgree)
{
    CEntity3D byMatrix;
    CEntity3D byAxes;
    CEntity3D byQuaternion;
    CEntity3D byRotation;
    byMatrix.SetOrientation(TurnedLeft());
    // Direction and up; the side axis is up x direction.
    byAxes.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    byQuaternion.SetOrientation(byMatrix.GetOrientation());
    // A new entity has the identity orientation, so rotating it by the turn equals setting it.
    byRotation.Rotate(byMatrix.GetOrientation());

    EXPECT_TRUE(MatrixNear(byAxes.GetOrientationMatrix(), TurnedLeft()));
    EXPECT_TRUE(MatrixNear(byQuaternion.GetOrientationMatrix(), TurnedLeft()));
    EXPECT_TRUE(MatrixNear(byRotation.GetOrientationMatrix(), TurnedLeft()));
    EXPECT_TRUE(VectorNear(byAxes.GetDirection(), 0.0f, 1.0f, 0.0f));
    // Up x direction is (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    EXPECT_TRUE(VectorNear(byAxes.GetSideDirection(), -1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(byAxes.GetUpDirection(), 0.0f, 0.0f, 1.0f));
}

TEST(Entity3DTest, RotateAboutAnAxisTurnsByTheQuaternionOfHalfTheAngle)
{
    const float fAngle = 0.7f;
    CEntity3D rotated;
    CEntity3D expected;
    rotated.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fAngle);
    rotated.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fAngle);
    // Two turns of 0.7 add up to 1.4, and a quaternion holds the sine and cosine of half the
    // angle, which is 0.7 again.
    expected.SetOrientation(OrvexQuaternion(0.0f, 0.0f, std::sin(fAngle), std::cos(fAngle)));
    EXPECT_TRUE(MatrixNear(rotated.GetOrientationMatrix(), expected.GetOrientationMatrix()));
}

// Rotate composes the turn after the entity's orientation: orientation x turn, as quaternions.
// Turns about two axes do not commute, so the order shows.
TEST(Entity3DTest, RotateAppliesTheTurnAfterTheOrientation)
{
    const float fHalf = 0.5f * 1.2f;
    const OrvexQuaternion qHeading(0.0f, 0.0f, std::sin(0.5f * 0.9f), std::cos(0.5f * 0.9f)); // 0.9 rad about up
    const OrvexQuaternion qTurn(std::sin(fHalf), 0.0f, 0.0f, std::cos(fHalf));               // 1.2 rad about forward
    CEntity3D entity;
    entity.SetOrientation(qHeading);
    entity.Rotate(qTurn);

    const OrvexMatrix3x3 mExpected = (qHeading * qTurn).GetRotationMatrix();
    // Checks the test itself: if both products gave the same matrix, the comparison below would
    // pass for either order.
    ASSERT_FALSE(MatrixNear(mExpected, (qTurn * qHeading).GetRotationMatrix(), 1e-3f)) << "the two orders must differ";
    EXPECT_TRUE(MatrixNear(entity.GetOrientationMatrix(), mExpected));
}

// Rotating by the entity's own orientation result: the rotation is taken before the local
// orientation is read into the same result.
TEST(Entity3DTest, RotateByItsOwnGlobalOrientationResult)
{
    CEntity3D parent;
    CEntity3D child;
    parent.SetOrientation(TurnedLeft());
    parent.AddChild(&child);

    // The argument may refer to the very result that Rotate uses for the local orientation. The
    // child's local orientation is the identity, so reading it first would overwrite the left turn
    // and the child would not turn at all.
    child.Rotate(child.GetGlobalOrientation());
    EXPECT_TRUE(MatrixNear(child.GetOrientationMatrix(), TurnedLeft()));
    // One left turn comes from the parent and one is now the child's own.
    EXPECT_TRUE(MatrixNear(child.GetGlobalOrientationMatrix(), TurnedLeft() * TurnedLeft()));
}

// The getters return a reference to shared storage, so a direction is valid only until the next
// such call. Copy it when two are needed at once.
TEST(Entity3DTest, DirectionGettersShareOneResult)
{
    CEntity3D entity;
    entity.SetOrientation(TurnedLeft());
    const OrvexVector3f& vDirection = entity.GetDirection();
    const OrvexVector3f& vUp = entity.GetUpDirection();
    EXPECT_EQ(&vDirection, &vUp);
    // The first reference now reads as the up axis, because GetUpDirection wrote over it.
    EXPECT_TRUE(VectorNear(vDirection, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(vUp.w, 1.0f);
}

TEST(Entity3DTest, SetPositionAndOrientationSetsBothWithoutThreshold)
{
    std::vector<std::string> log;
    CRecordingEntity parent("parent", &log);
    CRecordingEntity child("child", &log);
    child.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    parent.AddChild(&child);
    (void)child.GetGlobalPosition();
    log.clear();

    OrvexQuaternion qLeft;
    qLeft.SetFromMatrix(TurnedLeft());
    // The step of 0.005 is below the 0.01 that SetPosition would ignore, yet it must be stored
    // here.
    parent.GetEntity3DImpl()->SetPositionAndOrientation(OrvexVector3f(0.005f, 0.0f, 0.0f), qLeft);
    // Position and orientation change together, so each hook runs once and not once per value.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_TRUE(VectorNear(parent.GetPosition(), 0.005f, 0.0f, 0.0f));
    // The child's offset (1, 0, 0) turns to (0, 1, 0) and is added to the parent's new position.
    EXPECT_TRUE(VectorNear(child.GetGlobalPosition(), 0.005f, 1.0f, 0.0f));
}

TEST(Entity3DTest, HierarchyGettersReturnFaces)
{
    CEntity3D parent;
    CEntity3D child;
    // On success AddChild returns the child's index, so the first child gets 0; a refused one gets
    // -1.
    EXPECT_EQ(parent.AddChild(&child), 0);
    IHierarchicalObject<CEntity3D>& hierarchy = parent;
    EXPECT_EQ(hierarchy.GetChild(0), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetParent(), nullptr);
}

// An entity may be deleted through either base, which needs a virtual destructor in both.
// Otherwise the derived part would not be destroyed and the behaviour would be undefined.
TEST(Entity3DTest, DeletingThroughABaseRunsTheWholeDestructor)
{
    bool bDestroyed = false;
    auto* pEntity = new CRecordingEntity("entity", nullptr);
    pEntity->m_pbDestroyed = &bDestroyed;
    IHierarchicalObject<CEntity3D>* pHierarchy = pEntity;
    delete pHierarchy;
    EXPECT_TRUE(bDestroyed);

    // Reset, or the second half would pass on the flag left by the first.
    bDestroyed = false;
    pEntity = new CRecordingEntity("entity", nullptr);
    pEntity->m_pbDestroyed = &bDestroyed;
    CBaseFace* pFace = pEntity;
    delete pFace;
    EXPECT_TRUE(bDestroyed);
}
