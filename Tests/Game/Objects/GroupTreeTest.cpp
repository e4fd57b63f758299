// Object groups: the tree made from the objects' group paths under "root", members and
// objects of each group, planes spawned into a group, and the AI controller that takes planes
// only.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/VNIntObjectGroupTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace GameObjectsTest;

namespace
{
// A group path, innermost name first.
class CGroupPath
{
public:
    explicit CGroupPath(std::initializer_list<const char*> names)
    {
        for (const char* szName : names)
            m_vPath.PushBack(new OrvexString(szName));
    }
    ~CGroupPath()
    {
        for (OrvexString* pName : m_vPath)
            delete pName;
    }
    const CVectorSimple<OrvexString*>& Get() const { return m_vPath; }

private:
    CVectorSimple<OrvexString*> m_vPath{5, 1.5f};
};

bool HasObject(const IInteractiveObjectsGroup* pGroup, const CInteractiveObject* pObject)
{
    for (int i = 0; i < pGroup->GetObjectCount(); ++i)
        if (pGroup->GetObject(i) == pObject)
            return true;
    return false;
}

bool HasMember(const IInteractiveObjectsGroup* pGroup, const CInteractiveObject* pObject)
{
    for (int i = 0; i < pGroup->GetMemberCount(); ++i)
        if (pGroup->GetMember(i) == pObject)
            return true;
    return false;
}
} // namespace

TEST(GroupTree, PathsBuildTheTreeUnderRootAndASecondPathReusesItsGroups)
{
    CVNIntObjectGroupTree tree;
    CPartsObject first(EOT_SHIP);
    CPartsObject second(EOT_SHIP);
    CPartsObject loose(EOT_SHIP);
    EXPECT_EQ(tree.AddObject(&first, CGroupPath({"B", "A"}).Get())->GetName(), std::string("B"));
    ASSERT_EQ(tree.GetGroupCount(), 3);
    IInteractiveObjectsGroup* pRoot = tree.GetGroup(0);
    IInteractiveObjectsGroup* pA = tree.FindGroup("A");
    IInteractiveObjectsGroup* pB = tree.FindGroup("B");
    EXPECT_STREQ(pRoot->GetName(), "root");
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pA->GetParent(), pRoot);
    EXPECT_EQ(pB->GetParent(), pA);
    EXPECT_EQ(pRoot->GetChildCount(), 1);
    EXPECT_EQ(pA->GetChild(0), pB);
    EXPECT_EQ(first.GetDesc().m_pGroup, pB);
    EXPECT_TRUE(HasMember(pB, &first));
    EXPECT_FALSE(HasMember(pA, &first));
    EXPECT_FALSE(HasMember(pRoot, &first));
    for (IInteractiveObjectsGroup* pGroup : {pRoot, pA, pB})
        EXPECT_TRUE(HasObject(pGroup, &first)) << pGroup->GetName();

    // "B" alone finds the B under A.
    tree.AddObject(&second, CGroupPath({"B"}).Get());
    EXPECT_EQ(tree.GetGroupCount(), 3);
    EXPECT_EQ(second.GetDesc().m_pGroup, pB);
    EXPECT_TRUE(HasObject(pRoot, &second));
    EXPECT_TRUE(HasObject(pB, &second));
    EXPECT_FALSE(HasObject(pA, &second));

    // No path: a member of the root.
    EXPECT_EQ(tree.AddObject(&loose, CGroupPath({}).Get()), pRoot);
    EXPECT_TRUE(HasMember(pRoot, &loose));
    EXPECT_EQ(loose.GetDesc().m_pGroup, pRoot);
    EXPECT_EQ(tree.FindGroup("C"), nullptr);

    tree.Clear();
    EXPECT_EQ(tree.GetGroupCount(), 0);
}

TEST(GroupTree, ASpawnedPlaneIsAMemberOfItsGroupAndAnObjectOfEveryEnclosingOne)
{
    CVNIntObjectGroupTree tree;
    CPartsObject ship(EOT_SHIP);
    tree.AddObject(&ship, CGroupPath({"B", "A"}).Get());
    CInteractiveObjectsGroup* pB = dynamic_cast<CInteractiveObjectsGroup*>(tree.FindGroup("B"));
    ASSERT_NE(pB, nullptr);
    CPartsObject plane(EOT_PLANE);
    pB->AddPlane(&plane);
    EXPECT_TRUE(HasMember(pB, &plane));
    EXPECT_FALSE(HasMember(tree.FindGroup("A"), &plane));
    for (const char* szGroup : {"root", "A", "B"})
        EXPECT_TRUE(HasObject(tree.FindGroup(szGroup), &plane)) << szGroup;
    // The controller takes the AI pilots of planes: neither the ship nor a plane object without
    // a pilot is one of its members.
    EXPECT_EQ(pB->GetController()->GetMemberCount(), 0);
    EXPECT_FALSE(pB->Update(0.1f));
}

// An object freed during the mission leaves the member and object lists of its group and of
// every enclosing group; the others keep their places in order.
TEST(GroupTree, AFreedObjectLeavesEveryListItWasIn)
{
    CVNIntObjectGroupTree tree;
    CPartsObject first(EOT_SHIP);
    auto spFreed = std::make_unique<CPartsObject>(EOT_PLANE);
    CPartsObject last(EOT_SHIP);
    tree.AddObject(&first, CGroupPath({"B", "A"}).Get());
    CInteractiveObjectsGroup* pB = dynamic_cast<CInteractiveObjectsGroup*>(tree.FindGroup("B"));
    ASSERT_NE(pB, nullptr);
    pB->AddPlane(spFreed.get());
    tree.AddObject(&last, CGroupPath({"B", "A"}).Get());
    ASSERT_EQ(pB->GetMemberCount(), 3);
    ASSERT_EQ(tree.FindGroup("root")->GetObjectCount(), 3);

    spFreed.reset();
    ASSERT_EQ(pB->GetMemberCount(), 2);
    EXPECT_EQ(pB->GetMember(0), &first);
    EXPECT_EQ(pB->GetMember(1), &last);
    for (const char* szGroup : {"root", "A", "B"})
    {
        const IInteractiveObjectsGroup* pGroup = tree.FindGroup(szGroup);
        ASSERT_EQ(pGroup->GetObjectCount(), 2) << szGroup;
        EXPECT_EQ(pGroup->GetObject(0), &first) << szGroup;
        EXPECT_EQ(pGroup->GetObject(1), &last) << szGroup;
    }
}
