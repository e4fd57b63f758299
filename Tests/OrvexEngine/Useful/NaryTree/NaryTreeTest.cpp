// The two tree forms: the complete iterative tree walked breadth first, and the recursive tree
// that grows by walks and shrinks by bottom-up removal.
#include "OrvexEngine/Interface/Useful/NaryTree/IterativeNaryTree.h"
#include "OrvexEngine/Interface/Useful/NaryTree/RecursiveNaryTree.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The payload: a name the manager gives each node, "L<level>.<index>" style, made from the
// path of child indices so that tests can see which node was shown.
struct SPath
{
    std::string m_sPath;
};

// Builds one log line, such as "view r01 L2 c1", so that whole walks can be compared as lists of
// strings.
std::string Event(const char* szKind, const std::string& sPath, int iLevel, int iChild)
{
    return std::string(szKind) + " " + sPath + " L" + std::to_string(iLevel) + " c" + std::to_string(iChild);
}

// Works with either tree form through the tree's own IManager and TNode types. The log keeps the
// order of the calls, which is what many of the tests check.
template <class TTree>
class CRecordingManager : public TTree::IManager
{
public:
    typedef typename TTree::TNode TNode;

    void OnNodeCreate(TNode* pNode, int iLevel, int iChildIndex) override
    {
        const TNode* pParent = pNode->GetParent();
        // The path extends the parent's, so a parent has to be created before its children: child
        // 1 of r0 becomes r01. One digit per level keeps paths unambiguous for the child counts
        // used here.
        pNode->m_Data.m_sPath = pParent ? pParent->m_Data.m_sPath + std::to_string(iChildIndex) : std::string("r");
        m_vLog.push_back(Event("create", pNode->m_Data.m_sPath, iLevel, iChildIndex));
    }
    void OnNodeDestroy(TNode* pNode, int iLevel, int iChildIndex) override
    {
        // The path is read from the payload, so the tree must make this call while the node's data
        // is still intact.
        m_vLog.push_back(Event("destroy", pNode->m_Data.m_sPath, iLevel, iChildIndex));
    }

    std::vector<std::string> m_vLog;
};

// A viewer whose answer is chosen per node by a function; records every node shown.
template <class TTree>
class CScriptedViewer : public TTree::IViewer
{
public:
    typedef typename TTree::TNode TNode;
    // The answer function gets a const node, so a script can choose by path or level but not
    // change the tree.
    typedef std::function<int(const TNode*, int iLevel, int iChild)> TAnswer;

    explicit CScriptedViewer(TAnswer answer) : m_Answer(std::move(answer)) {}

    int ViewNode(TNode* pNode, int iLevel, int iChildIndex) override
    {
        // The node is recorded before the answer is asked for, so a node whose answer ends the
        // walk is in the list too.
        m_vShown.push_back(Event("view", pNode->m_Data.m_sPath, iLevel, iChildIndex));
        return m_Answer(pNode, iLevel, iChildIndex);
    }

    TAnswer m_Answer;
    std::vector<std::string> m_vShown;
};

typedef TIterativeNaryTree<SPath, 2> TBinaryTree;
typedef TIterativeNaryTree<SPath, 4> TQuadTree;
typedef TRecursiveNaryTree<SPath, 3> TTernaryTree;
} // namespace

TEST(IterativeNaryTreeTest, BuildsEveryNodeAndCreatesOnlyTheRoot)
{
    CRecordingManager<TQuadTree> manager;
    TQuadTree tree(&manager, 2);
    // All 21 nodes exist from construction on, but being created is a separate state, which here
    // just the root has reached.
    EXPECT_EQ(tree.GetNodesCount(), 1 + 4 + 16);
    EXPECT_EQ(tree.GetDepth(), 2);
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"create r L0 c0"}));

    // Addressing: child c of (1, k) is (2, 4k + c); the parent of (2, 9) is (1, 2).
    TQuadTree::TIterativeNode* pNode = tree.GetNode(1, 2);
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(tree.GetNode(2, 9)->GetParent(), pNode);
    EXPECT_EQ(tree.GetRoot()->GetParent(), nullptr);
    // Level 3 lies below the depth of 2, and level 1 has indices 0 to 3, so both requests give
    // null.
    EXPECT_EQ(tree.GetNode(3, 0), nullptr);
    EXPECT_EQ(tree.GetNode(1, 4), nullptr);
    // Nothing below the root is created yet: no child is visible.
    EXPECT_FALSE(tree.GetRoot()->HasChildren());
    // GetChild hides a node that is not created yet, whereas GetNode above returns one.
    EXPECT_EQ(tree.GetRoot()->GetChild(0), nullptr);
}

TEST(IterativeNaryTreeTest, DepthZeroShowsTheRootOnceAndQueuesNothing)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 0);
    // The viewer asks for children even at the deepest level, and the tree has to ignore that
    // where there is none below.
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, true);
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r L0 c0"}));
    EXPECT_EQ(manager.m_vLog.size(), 1u);
}

TEST(IterativeNaryTreeTest, WalkWithoutCreationShowsOnlyCreatedNodes)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, false);
    // The root asks for its children, but they are not created and this walk may not create them,
    // so they are passed over.
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r L0 c0"}));
}

TEST(IterativeNaryTreeTest, CreatingWalkGoesLevelByLevelAndCreatesEachNodeOnce)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, true);

    // Breadth first: r0 and r1 both come before r00. Depth 2 with two children per node gives 1 +
    // 2 + 4 = 7 nodes.
    const std::vector<std::string> vExpectedShown = {"view r L0 c0",   "view r0 L1 c0",  "view r1 L1 c1",  "view r00 L2 c0",
                                                     "view r01 L2 c1", "view r10 L2 c0", "view r11 L2 c1"};
    EXPECT_EQ(viewer.m_vShown, vExpectedShown);
    const std::vector<std::string> vExpectedCreated = {"create r L0 c0",   "create r0 L1 c0",  "create r1 L1 c1",  "create r00 L2 c0",
                                                       "create r01 L2 c1", "create r10 L2 c0", "create r11 L2 c1"};
    EXPECT_EQ(manager.m_vLog, vExpectedCreated);
    EXPECT_TRUE(tree.GetRoot()->HasChildren());

    // A second creating walk shows the same nodes and creates nothing new.
    viewer.m_vShown.clear();
    // Created nodes stay created between walks, so the manager's log must not grow.
    tree.ViewTree(&viewer, true);
    EXPECT_EQ(viewer.m_vShown, vExpectedShown);
    EXPECT_EQ(manager.m_vLog, vExpectedCreated);
}

TEST(IterativeNaryTreeTest, SkippedNodesKeepTheirSubtreesUncreated)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    // Descend only along child 1.
    CScriptedViewer<TBinaryTree> viewer(
        [](const auto* pNode, int, int) { return pNode->m_Data.m_sPath.back() == '0' ? NARY_SKIP_CHILDREN : NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, true);
    EXPECT_EQ(viewer.m_vShown,
              (std::vector<std::string>{"view r L0 c0", "view r0 L1 c0", "view r1 L1 c1", "view r10 L2 c0", "view r11 L2 c1"}));
    // (2, 0) is r00 under the skipped r0; (2, 3) is child 1 of (1, 1), that is r11.
    EXPECT_EQ(tree.GetNode(2, 0)->IsCreated(), false);
    EXPECT_EQ(tree.GetNode(2, 3)->IsCreated(), true);
}

TEST(IterativeNaryTreeTest, StopOnTheThirdNodeOfALevelEndsTheWalk)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 3);
    int iShown = 0;
    CScriptedViewer<TBinaryTree> viewer([&iShown](const auto*, int iLevel, int) {
        // The level is tested first, so the counter rises on level 2 alone. The order there is
        // r00, r01, r10, which makes r10 the third.
        if (iLevel == 2 && ++iShown == 3)
            return NARY_STOP;
        return NARY_VISIT_CHILDREN;
    });
    tree.ViewTree(&viewer, true);
    // The root, two on level 1, three on level 2; nothing of level 3.
    ASSERT_EQ(viewer.m_vShown.size(), 6u);
    EXPECT_EQ(viewer.m_vShown.back(), "view r10 L2 c0");
    // r11 is the sibling right after r10 and is still not created: a node is created when the walk
    // reaches it, not together with its siblings.
    EXPECT_FALSE(tree.GetNode(2, 3)->IsCreated());
}

TEST(IterativeNaryTreeTest, AnUnknownAnswerIsReportedAndEndsTheWalk)
{
    CReportCapture reports;
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    // 7 is none of the known answers. The walk ends at the root, so the viewer is asked once.
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return 7; });
    tree.ViewTree(&viewer, true);
    EXPECT_EQ(viewer.m_vShown.size(), 1u);
    EXPECT_TRUE(reports.Contains("return value ouf of index !"));
}

TEST(IterativeNaryTreeTest, UpwardWalkShowsNothing)
{
    // The tree is built without a manager, so null is accepted there and the root gets no path.
    TBinaryTree tree(nullptr, 2);
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTreeUp(&viewer);
    EXPECT_TRUE(viewer.m_vShown.empty());
}

TEST(IterativeNaryTreeTest, WalkFromANodeCoversItsSubtreeOnly)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    CScriptedViewer<TBinaryTree> all([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&all, true);
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    // The levels in the log stay those of the whole tree: the start node is shown as L1, not L0.
    tree.ViewTreeDown(&viewer, false, tree.GetNode(1, 1));
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r1 L1 c1", "view r10 L2 c0", "view r11 L2 c1"}));
}

TEST(IterativeNaryTreeTest, RemovingANodeDestroysItsChildrenFirstAndKeepsTheCounts)
{
    CRecordingManager<TBinaryTree> manager;
    TBinaryTree tree(&manager, 2);
    CScriptedViewer<TBinaryTree> all([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&all, true);
    // Drops the creation entries so that the log holds just what the removal does.
    manager.m_vLog.clear();

    TBinaryTree::TIterativeNode* pNode = tree.GetNode(1, 1);
    tree.RemoveNode(pNode);
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"destroy r10 L2 c0", "destroy r11 L2 c1", "destroy r1 L1 c1"}));
    // The pointer stays usable after the removal, because the node keeps its place in the tree and
    // merely loses its created state.
    EXPECT_FALSE(pNode->IsCreated());
    EXPECT_EQ(tree.GetRoot()->GetChild(1), nullptr);
    EXPECT_NE(tree.GetRoot()->GetChild(0), nullptr);
    // The counts of created children are not lowered.
    EXPECT_TRUE(pNode->HasChildren());
    EXPECT_EQ(pNode->GetChild(0), nullptr);

    // A later walk without creation passes over the removed subtree.
    CScriptedViewer<TBinaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, false);
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r L0 c0", "view r0 L1 c0", "view r00 L2 c0", "view r01 L2 c1"}));
}

TEST(IterativeNaryTreeTest, DestructionDoesNotCallTheManager)
{
    CRecordingManager<TBinaryTree> manager;
    {
        // The inner scope ends the tree's life before the log is checked. Depth 1 has three nodes,
        // so the log holds three creations and no destroy entries.
        TBinaryTree tree(&manager, 1);
        CScriptedViewer<TBinaryTree> all([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
        tree.ViewTree(&all, true);
    }
    EXPECT_EQ(manager.m_vLog.size(), 3u);
}

TEST(IterativeNaryTreeTest, ANegativeOrHugeDepthIsReportedAndBounded)
{
    CReportCapture reports;
    TBinaryTree negative(nullptr, -3);
    // A negative depth is raised to 0, which leaves a usable tree of one node.
    EXPECT_EQ(negative.GetDepth(), 0);
    EXPECT_EQ(negative.GetNodesCount(), 1);
    EXPECT_EQ(reports.Count(), 1u);

    reports.Clear();
    typedef TIterativeNaryTree<int, 8> TOctTree;
    // A complete tree of this depth would have 8 to the power of 40 nodes on its last level alone.
    // The depth is lowered until the count fits kMaxNodes, but stays above 0.
    TOctTree huge(nullptr, 40);
    EXPECT_LE(huge.GetNodesCount(), TOctTree::kMaxNodes);
    EXPECT_GT(huge.GetDepth(), 0);
    EXPECT_GT(reports.Count(), 0u);
}

TEST(RecursiveNaryTreeTest, CreatingWalkMakesTheChildrenInIndexOrder)
{
    CRecordingManager<TTernaryTree> manager;
    TTernaryTree tree(&manager);
    // The constructor creates the root, and it reports child index -1; the iterative tree reports
    // 0 for its root.
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"create r L0 c-1"}));
    // Skipping on level 1 stops the growth there; otherwise a creating walk would go on adding
    // levels.
    CScriptedViewer<TTernaryTree> viewer([](const auto*, int iLevel, int) { return iLevel == 0 ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN; });
    tree.ViewTree(&viewer, true);
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"create r L0 c-1", "create r0 L1 c0", "create r1 L1 c1", "create r2 L1 c2"}));
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r L0 c-1", "view r0 L1 c0", "view r1 L1 c1", "view r2 L1 c2"}));
    EXPECT_EQ(tree.GetRoot()->GetChildrenCount(), 3);
}

TEST(RecursiveNaryTreeTest, DownwardWalkIsDepthFirstAndCreatesOnlyWhenAsked)
{
    CRecordingManager<TTernaryTree> manager;
    TTernaryTree tree(&manager);
    // Visiting on levels 0 and 1 creates levels 1 and 2, so the tree has 1 + 3 + 9 = 13 nodes.
    CScriptedViewer<TTernaryTree> grow([](const auto*, int iLevel, int) { return iLevel < 2 ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN; });
    tree.ViewTree(&grow, true);
    EXPECT_EQ(manager.m_vLog.size(), 1u + 3u + 9u);

    // This viewer asks for children everywhere, even at the leaves. The walk still ends because it
    // may not create any.
    CScriptedViewer<TTernaryTree> viewer([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTree(&viewer, false);
    // The assertion also guards the indexing below, which would run past a shorter list.
    ASSERT_EQ(viewer.m_vShown.size(), 13u);
    EXPECT_EQ(viewer.m_vShown[1], "view r0 L1 c0");
    EXPECT_EQ(viewer.m_vShown[2], "view r00 L2 c0");
    // r0 and its three children take places 1 to 4, so r1 follows at 5. A breadth-first walk would
    // have it at 2.
    EXPECT_EQ(viewer.m_vShown[5], "view r1 L1 c1");
    EXPECT_EQ(manager.m_vLog.size(), 13u);
}

TEST(RecursiveNaryTreeTest, UpwardRemovalOfALeafContinuesWithItsSibling)
{
    CRecordingManager<TTernaryTree> manager;
    TTernaryTree tree(&manager);
    CScriptedViewer<TTernaryTree> grow([](const auto*, int iLevel, int) { return iLevel == 0 ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN; });
    tree.ViewTree(&grow, true);
    manager.m_vLog.clear();

    // In the upward walk NARY_SKIP_CHILDREN is the answer that keeps the node and goes on.
    CScriptedViewer<TTernaryTree> viewer(
        [](const auto* pNode, int, int) { return pNode->m_Data.m_sPath == "r1" ? NARY_REMOVE_AND_CONTINUE : NARY_SKIP_CHILDREN; });
    tree.ViewTreeUp(&viewer);
    // Removing r1 in the middle of the walk must not lose r2, and the root comes after its
    // children.
    EXPECT_EQ(viewer.m_vShown, (std::vector<std::string>{"view r0 L1 c0", "view r1 L1 c1", "view r2 L1 c2", "view r L0 c-1"}));
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"destroy r1 L1 c1"}));
    EXPECT_EQ(tree.GetRoot()->GetChildrenCount(), 2);
    // The slot of r1 stays empty and the others do not move up, so r2 keeps index 2. With
    // GetChildrenCount() now 2, a loop bounded by that count would miss it.
    EXPECT_EQ(tree.GetRoot()->GetChild(1), nullptr);
}

TEST(RecursiveNaryTreeTest, UpwardRemoveAndStopRemovesTheSubtreeAndEndsTheWalk)
{
    CRecordingManager<TTernaryTree> manager;
    TTernaryTree tree(&manager);
    CScriptedViewer<TTernaryTree> grow([](const auto*, int iLevel, int) { return iLevel < 2 ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN; });
    tree.ViewTree(&grow, true);
    manager.m_vLog.clear();

    // The children of r0 answer with skip and are still there when r0 is removed, so their
    // destruction comes from the removal of r0 itself.
    CScriptedViewer<TTernaryTree> viewer(
        [](const auto* pNode, int, int) { return pNode->m_Data.m_sPath == "r0" ? NARY_REMOVE_AND_STOP : NARY_SKIP_CHILDREN; });
    tree.ViewTreeUp(&viewer);
    // Post-order: r00, r01, r02, then r0, which goes with its children; nothing after it.
    EXPECT_EQ(viewer.m_vShown.size(), 4u);
    EXPECT_EQ(manager.m_vLog, (std::vector<std::string>{"destroy r00 L2 c0", "destroy r01 L2 c1", "destroy r02 L2 c2", "destroy r0 L1 c0"}));
    EXPECT_EQ(tree.GetRoot()->GetChildrenCount(), 2);
}

TEST(RecursiveNaryTreeTest, TheRootIsNeverRemovedByAWalk)
{
    CReportCapture reports;
    CRecordingManager<TTernaryTree> manager;
    TTernaryTree tree(&manager);
    // The tree consists of the root alone, so the first answer already asks to remove it. The
    // request is reported and the log keeps its single creation entry.
    CScriptedViewer<TTernaryTree> viewer([](const auto*, int, int) { return NARY_REMOVE_AND_CONTINUE; });
    tree.ViewTreeUp(&viewer);
    EXPECT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(manager.m_vLog.size(), 1u);
    EXPECT_EQ(reports.Count(), 1u);
}

TEST(RecursiveNaryTreeTest, WrongAnswersAreReportedInBothWalks)
{
    CReportCapture reports;
    TTernaryTree tree(nullptr);
    // The two walks accept different answers: removal belongs to the upward walk and
    // NARY_VISIT_CHILDREN to the downward one.
    CScriptedViewer<TTernaryTree> down([](const auto*, int, int) { return NARY_REMOVE_AND_CONTINUE; });
    tree.ViewTree(&down, true);
    EXPECT_TRUE(reports.Contains("return value ouf of index !"));
    // The walk was allowed to create, but a wrong answer at the root adds no children.
    EXPECT_EQ(tree.GetRoot()->GetChildrenCount(), 0);

    reports.Clear();
    CScriptedViewer<TTernaryTree> up([](const auto*, int, int) { return NARY_VISIT_CHILDREN; });
    tree.ViewTreeUp(&up);
    EXPECT_TRUE(reports.Contains("return value ouf of index !"));
}

TEST(RecursiveNaryTreeTest, DestructionDestroysEveryNodeBottomUp)
{
    // The manager is declared outside the scope because the tree calls it while being destroyed,
    // so it has to outlive the tree.
    CRecordingManager<TTernaryTree> manager;
    {
        TTernaryTree tree(&manager);
        // Children are made for the root and for r2, which gives an uneven tree of 1 + 3 + 3 = 7
        // nodes.
        CScriptedViewer<TTernaryTree> grow(
            [](const auto* pNode, int iLevel, int) { return iLevel == 0 || pNode->m_Data.m_sPath == "r2" ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN; });
        tree.ViewTree(&grow, true);
        // Cleared inside the scope, so what follows in the log comes from the tree's destructor.
        manager.m_vLog.clear();
    }
    // Children go in index order, each after its own subtree: r20 to r22 precede r2, and the root
    // is last. The iterative tree, by contrast, makes no such calls.
    const std::vector<std::string> vExpected = {"destroy r0 L1 c0",  "destroy r1 L1 c1",  "destroy r20 L2 c0", "destroy r21 L2 c1",
                                                "destroy r22 L2 c2", "destroy r2 L1 c2", "destroy r L0 c-1"};
    EXPECT_EQ(manager.m_vLog, vExpected);
}
