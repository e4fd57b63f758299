// 2D entities: local transforms, global transforms through a hierarchy computed when asked for,
// the notifications a change sends down the tree (and the ones it does not), and parents and
// children that go.
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float HALF_PI = 1.5707964f;

// An entity that notes each time its hook runs.
class CNotedEntity : public CEntity2D
{
public:
    // The log is shared by reference, so one list gives the order of calls across several
    // entities. It must outlive them, which is why the tests declare it first.
    CNotedEntity(std::vector<std::string>& vLog, const char* szName) : m_vLog(vLog), m_sName(szName) {}
    void OnTransformChanged() override { m_vLog.push_back(m_sName); }

private:
    std::vector<std::string>& m_vLog;
    std::string m_sName;
};

// The tolerance is needed because the cosine of a float quarter turn is not exactly 0.
void ExpectPosition(const OrvexVector2f& vActual, float fX, float fY)
{
    EXPECT_NEAR(vActual.x, fX, 1e-5f);
    EXPECT_NEAR(vActual.y, fY, 1e-5f);
}
} // namespace

TEST(CEntity2DTest, ANewEntityIsAtTheOriginUnturnedAndAlone)
{
    CEntity2D entity;
    const OrvexMatrix3x3& mGlobal = entity.GetGlobalMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(mGlobal(r, c), r == c ? 1.0f : 0.0f);
    ExpectPosition(entity.GetGlobalPosition(), 0.0f, 0.0f);
    EXPECT_EQ(entity.GetRotation(), 0.0f);
    EXPECT_EQ(entity.GetParent(), nullptr);
    EXPECT_EQ(entity.GetChildrenCount(), 0);
    EXPECT_STREQ(entity.GetInterfaceSource(), CEntity2D::kInterfaceSource);
}

// Follows positions down a chain of three entities, where each local position is turned by the
// parent's global rotation and then added to the parent's global position.
TEST(CEntity2DTest, AChildIsPlacedThroughItsTurnedParent)
{
    CEntity2D parent;
    CEntity2D child;
    parent.SetPosition(10.0f, 0.0f);
    parent.SetRotation(HALF_PI);
    EXPECT_EQ(parent.AddChild(&child), 0);
    // The quarter turn carries (1, 0) to (0, 1), and adding the parent's (10, 0) gives (10, 1).
    // GetPosition still returns the local pair.
    child.SetPosition(1.0f, 0.0f);
    ExpectPosition(child.GetGlobalPosition(), 10.0f, 1.0f);
    ExpectPosition(child.GetPosition(), 1.0f, 0.0f);
    // A grandchild, itself turned back: the turns add up along the chain.
    CEntity2D grandchild;
    child.AddChild(&grandchild);
    grandchild.SetRotation(-HALF_PI);
    // The child's frame stands at (10, 1) with a quarter turn taken over from the parent, so (0,
    // 2) becomes (-2, 0) and lands on (8, 1). The grandchild's own turn does not affect where it
    // stands.
    grandchild.SetPosition(0.0f, 2.0f);
    ExpectPosition(grandchild.GetGlobalPosition(), 8.0f, 1.0f);
    EXPECT_NEAR(grandchild.GetGlobalMatrix()(0, 0), 1.0f, 1e-6f) << "the two turns cancel";
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetChild(0), &child);
}

TEST(CEntity2DTest, MovingAParentMovesItsDescendantsAtTheirNextQuestion)
{
    CEntity2D parent;
    CEntity2D child;
    CEntity2D grandchild;
    parent.AddChild(&child);
    child.AddChild(&grandchild);
    grandchild.SetPosition(1.0f, 1.0f);
    // Asking before the move matters: a global position kept from this question would be out of
    // date after the parent moves, and the next check would show it.
    ExpectPosition(grandchild.GetGlobalPosition(), 1.0f, 1.0f);
    parent.IncPosition(OrvexVector2f(5.0f, -2.0f));
    ExpectPosition(parent.GetPosition(), 5.0f, -2.0f);
    ExpectPosition(grandchild.GetGlobalPosition(), 6.0f, -1.0f);
    parent.Rotate(HALF_PI);
    EXPECT_FLOAT_EQ(parent.GetRotation(), HALF_PI);
    // The turn carries the local (1, 1) to (-1, 1), added to the parent's (5, -2): (4, -1).
    ExpectPosition(grandchild.GetGlobalPosition(), 5.0f - 1.0f, -2.0f + 1.0f);
}

TEST(CEntity2DTest, AChangeTellsTheEntityThenItsDescendantsAndNoChangeTellsNobody)
{
    std::vector<std::string> vLog;
    CNotedEntity parent(vLog, "parent");
    CNotedEntity child(vLog, "child");
    CNotedEntity grandchild(vLog, "grandchild");
    CNotedEntity sibling(vLog, "sibling");
    parent.AddChild(&child);
    child.AddChild(&grandchild);
    parent.AddChild(&sibling);
    // Adding children notifies them as well, so those entries are dropped before the change under
    // test.
    vLog.clear();

    parent.SetPosition(3.0f, 4.0f);
    // The walk goes depth first: the grandchild comes before its parent's sibling. Level by level
    // the sibling would be third.
    EXPECT_EQ(vLog, (std::vector<std::string>{"parent", "child", "grandchild", "sibling"}));
    vLog.clear();
    // The same position, a zero step, the same angle and a zero turn leave the transform as it
    // was, so no hook runs. The extra value is stored without a notification.
    parent.SetPosition(3.0f, 4.0f);
    parent.IncPosition(OrvexVector2f(0.0f, 0.0f));
    parent.SetRotation(0.0f);
    parent.Rotate(0.0f);
    parent.SetExtraValue(2.5f);
    EXPECT_TRUE(vLog.empty());
    EXPECT_EQ(parent.GetExtraValue(), 2.5f);
    // A change in the middle of the tree goes downwards: neither the parent nor the sibling is
    // told.
    child.Rotate(0.1f);
    EXPECT_EQ(vLog, (std::vector<std::string>{"child", "grandchild"}));
}

TEST(CEntity2DTest, AddingOrRemovingAChildTellsTheChild)
{
    std::vector<std::string> vLog;
    CEntity2D parent;
    parent.SetPosition(2.0f, 0.0f);
    CNotedEntity child(vLog, "child");
    child.SetPosition(1.0f, 0.0f);
    vLog.clear();
    parent.AddChild(&child);
    EXPECT_EQ(vLog, (std::vector<std::string>{"child"}));
    // 2 + 1 = 3 while attached. After removal the local position is the global one again.
    ExpectPosition(child.GetGlobalPosition(), 3.0f, 0.0f);
    parent.RemoveChild(&child);
    EXPECT_EQ(vLog, (std::vector<std::string>{"child", "child"}));
    ExpectPosition(child.GetGlobalPosition(), 1.0f, 0.0f);
}

// The parent is checked before anything is unlinked, so a call on the wrong entity leaves the real
// link whole. An index past the end is ignored on removal and gives null on reading.
TEST(CEntity2DTest, RemovingAnotherParentsChildChangesNothing)
{
    CEntity2D parent;
    CEntity2D other;
    CEntity2D child;
    parent.AddChild(&child);
    other.RemoveChild(&child);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetChildrenCount(), 1);
    other.RemoveChildAt(3);
    EXPECT_EQ(other.GetChild(3), nullptr);
}

TEST(CEntity2DTest, ADestroyedParentLeavesItsChildrenAsRootsWhereTheyAreLocally)
{
    // Held by pointer so that the parent can be destroyed in the middle of the test while the
    // children live on; it does not own them.
    auto pParent = std::make_unique<CEntity2D>();
    CEntity2D first;
    CEntity2D second;
    pParent->SetPosition(100.0f, 0.0f);
    pParent->AddChild(&first);
    pParent->AddChild(&second);
    first.SetPosition(1.0f, 2.0f);
    // Asked while still attached, so the (1, 2) expected later proves that losing the parent also
    // renews the global position.
    ExpectPosition(first.GetGlobalPosition(), 101.0f, 2.0f);
    pParent.reset();
    EXPECT_EQ(first.GetParent(), nullptr);
    EXPECT_EQ(second.GetParent(), nullptr);
    ExpectPosition(first.GetGlobalPosition(), 1.0f, 2.0f);

    // A destroyed child leaves its parent's list.
    CEntity2D parent;
    {
        CEntity2D child;
        parent.AddChild(&child);
    }
    EXPECT_EQ(parent.GetChildrenCount(), 0);
}

// GetGlobalRotation has the opposite sign to SetRotation, so its result cannot be passed back as
// it is. In the matrix, element (0, 1) is the sine of the rotation with its sign kept: about
// -0.479 for -0.5.
TEST(CEntity2DTest, TheGlobalAngleOfARootIsTheNegatedRotation)
{
    CEntity2D entity;
    entity.SetRotation(0.5f);
    EXPECT_NEAR(entity.GetGlobalRotation(), -0.5f, 1e-5f);
    entity.SetRotation(-0.5f);
    EXPECT_NEAR(entity.GetGlobalRotation(), 0.5f, 1e-5f);
    EXPECT_EQ(entity.GetGlobalMatrix()(0, 1), std::sin(-0.5f));
}
