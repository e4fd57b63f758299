// The complete tree of a fixed depth D, built at construction in one array and walked breadth
// first without recursion. Nodes are "created" by a flag: the manager's OnNodeCreate runs when
// a walk with creation first reaches a node (the root at construction). Walks never allocate:
// each level keeps a visit list sized for the full level. Meant for shallow trees whose full
// size, the sum of TREE_N^i for i = 0 .. D, is affordable (depth 4: 341 quadtree nodes,
// 4,681 octree nodes).
//
// Addressing: node (level L, index k) has global index first(L) + k, with first(0) = 0 and
// first(L + 1) = first(L) + TREE_N^L; child c of (L, k) is (L + 1, k TREE_N + c).
#pragma once

#include "OrvexEngine/Interface/Useful/NaryTree/NaryTree.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

template <class T, int TREE_N>
class TIterativeNaryTree : public TNaryTree<T, TREE_N>
{
public:
    typedef TNaryTree<T, TREE_N> TBase;
    typedef typename TBase::TNode TNode;
    typedef typename TBase::IManager IManager;
    typedef typename TBase::IViewer IViewer;

    // Trees larger than this many nodes are refused: the depth is lowered until the tree fits.
    static constexpr int64_t kMaxNodes = int64_t(1) << 20;

    class TIterativeNode : public TNode
    {
    public:
        TIterativeNode() = default;
        TIterativeNode(const TIterativeNode&) = default;
        TIterativeNode& operator=(const TIterativeNode&) = default;

        TNode* GetParent() const override { return m_pParent; }
        bool HasChildren() const override { return m_iCreatedChildren > 0; }
        // Null unless the child exists and is created.
        TNode* GetChild(int iIndex) const override
        {
            if (iIndex < 0 || iIndex >= TREE_N || !m_apChildren[iIndex] || !m_apChildren[iIndex]->m_bCreated)
                return nullptr;
            return m_apChildren[iIndex];
        }

        bool IsCreated() const { return m_bCreated; }
        int GetLevel() const { return m_iLevel; }
        int GetIndexInLevel() const { return m_iIndexInLevel; }

    private:
        friend class TIterativeNaryTree;

        bool m_bCreated = false;
        int32_t m_iCreatedChildren = 0;  // not lowered by RemoveNode
        TIterativeNode* m_pParent = nullptr;
        TIterativeNode* m_apChildren[TREE_N] = {};  // null on the deepest level
        int32_t m_iLevel = 0;
        int32_t m_iIndexInLevel = 0;
    };

    struct SLevel
    {
        SLevel(int32_t iFirstIndex, int32_t iNodeCount)
            : m_iFirstIndex(iFirstIndex), m_iNodeCount(iNodeCount), m_vVisitList(iNodeCount, kVisitListGrowth)
        {
        }
        int32_t m_iFirstIndex;              // global index of the level's first node
        int32_t m_iNodeCount;               // TREE_N^level
        CVectorSimple<int32_t> m_vVisitList;  // global indices queued for the walk
    };

    // Builds every node of levels 0 .. iDepth and creates the root (OnNodeCreate (root, 0, 0)
    // when there is a manager, which may be null).
    TIterativeNaryTree(IManager* pManager, int iDepth) : TBase(pManager), m_vNodes(0, kNodesGrowth), m_vLevels(0, kNodesGrowth)
    {
        if (iDepth < 0)
        {
            ORVEX_REPORT("TIterativeNaryTree::TIterativeNaryTree", "Negative depth %d, building the root alone", iDepth);
            iDepth = 0;
        }
        while (iDepth > 0 && NodeCountForDepth(iDepth) > kMaxNodes)
        {
            ORVEX_REPORT("TIterativeNaryTree::TIterativeNaryTree", "A tree of depth %d is too large, trying depth %d", iDepth,
                         iDepth - 1);
            --iDepth;
        }
        const int iTotal = static_cast<int>(NodeCountForDepth(iDepth));
        if (!m_vNodes.Grow(iTotal) || !m_vLevels.Grow(iDepth + 1))
        {
            ORVEX_REPORT("TIterativeNaryTree::TIterativeNaryTree", "No memory for %d nodes", iTotal);
            return;
        }

        int32_t iFirst = 0;
        int32_t iLevelSize = 1;
        for (int iLevel = 0; iLevel <= iDepth; ++iLevel)
        {
            m_vLevels.PushBack(new SLevel(iFirst, iLevelSize));
            TIterativeNode node;
            node.m_iLevel = iLevel;
            for (int32_t k = 0; k < iLevelSize; ++k)
            {
                node.m_iIndexInLevel = k;
                m_vNodes.PushBack(node);
            }
            iFirst += iLevelSize;
            iLevelSize *= TREE_N;
        }
        // The array is full and never grows again, so the links stay valid.
        for (int iLevel = 0; iLevel <= iDepth; ++iLevel)
        {
            const SLevel& level = *m_vLevels[iLevel];
            for (int32_t k = 0; k < level.m_iNodeCount; ++k)
            {
                TIterativeNode& node = m_vNodes[level.m_iFirstIndex + k];
                if (iLevel < iDepth)
                {
                    const SLevel& next = *m_vLevels[iLevel + 1];
                    for (int c = 0; c < TREE_N; ++c)
                        node.m_apChildren[c] = &m_vNodes[next.m_iFirstIndex + k * TREE_N + c];
                }
                if (iLevel > 0)
                    node.m_pParent = &m_vNodes[m_vLevels[iLevel - 1]->m_iFirstIndex + k / TREE_N];
            }
        }
        m_iLevelCount = iDepth + 1;

        TIterativeNode* pRoot = GetRoot();
        pRoot->m_bCreated = true;
        if (this->m_pManager)
            this->m_pManager->OnNodeCreate(pRoot, 0, 0);
    }

    // Destroys every node (payload destructors) without calling the manager.
    ~TIterativeNaryTree() override
    {
        for (int i = 0; i < m_vLevels.GetCount(); ++i)
            delete m_vLevels[i];
    }

    void ViewTree(IViewer* pViewer, bool bCreate) override { ViewTreeDown(pViewer, bCreate, GetRoot()); }
    // Does nothing in this form.
    void ViewTreeUp(IViewer* /*pViewer*/) override {}

    // Breadth-first walk of the start node's subtree: all queued nodes of a level are shown
    // before any node of the next level, each level in queue order. A node that is not created
    // (and not created now) is passed over with its subtree.
    virtual void ViewTreeDown(IViewer* pViewer, bool bCreate, TIterativeNode* pStart)
    {
        if (!pViewer || !pStart || m_iLevelCount == 0)
            return;
        for (int i = 0; i < m_vLevels.GetCount(); ++i)
            m_vLevels[i]->m_vVisitList.Clear();
        const int iStartLevel = pStart->m_iLevel;
        m_vLevels[iStartLevel]->m_vVisitList.PushBack(m_vLevels[iStartLevel]->m_iFirstIndex + pStart->m_iIndexInLevel);

        const int iDeepest = m_iLevelCount - 1;
        for (int iLevel = iStartLevel; iLevel <= iDeepest; ++iLevel)
        {
            SLevel& level = *m_vLevels[iLevel];
            for (int v = 0; v < level.m_vVisitList.GetCount(); ++v)
            {
                const int32_t g = level.m_vVisitList[v];
                const int32_t k = g - level.m_iFirstIndex;
                const int iChildIndex = k % TREE_N;
                TIterativeNode& node = m_vNodes[g];
                if (!node.m_bCreated)
                {
                    if (!bCreate)
                        continue;
                    node.m_bCreated = true;
                    if (node.m_pParent)
                        ++node.m_pParent->m_iCreatedChildren;
                    if (this->m_pManager)
                        this->m_pManager->OnNodeCreate(&node, iLevel, iChildIndex);
                }
                const int iAnswer = pViewer->ViewNode(&node, iLevel, iChildIndex);
                if (iAnswer == NARY_VISIT_CHILDREN)
                {
                    if (iLevel < iDeepest)
                    {
                        SLevel& next = *m_vLevels[iLevel + 1];
                        const int32_t iFirstChild = next.m_iFirstIndex + k * TREE_N;
                        for (int c = 0; c < TREE_N; ++c)
                            next.m_vVisitList.PushBack(iFirstChild + c);
                    }
                }
                else if (iAnswer == NARY_SKIP_CHILDREN)
                {
                }
                else if (iAnswer == NARY_STOP)
                {
                    return;
                }
                else
                {
                    ORVEX_REPORT("TIterativeNaryTree::ViewTreeDown", "%s", NARY_TREE_BAD_ANSWER);
                    return;
                }
            }
        }
    }

    // Removes the node's created children first (child order), then tells the manager and
    // clears the node's created flag. The counts of created children are left as they are, so
    // HasChildren may still answer true while GetChild answers null for every child.
    virtual void RemoveNode(TIterativeNode* pNode)
    {
        if (!pNode)
            return;
        if (pNode->m_iCreatedChildren > 0)
        {
            for (int c = 0; c < TREE_N; ++c)
            {
                TIterativeNode* pChild = pNode->m_apChildren[c];
                if (pChild && pChild->m_bCreated)
                    RemoveNode(pChild);
            }
        }
        if (this->m_pManager)
            this->m_pManager->OnNodeDestroy(pNode, pNode->m_iLevel, pNode->m_iIndexInLevel % TREE_N);
        pNode->m_bCreated = false;
    }

    // Null only when the tree could not be allocated.
    TIterativeNode* GetRoot() { return m_vNodes.GetCount() > 0 ? &m_vNodes[0] : nullptr; }
    // The deepest level's number: the depth the tree was built with.
    int GetDepth() const { return m_iLevelCount - 1; }
    int GetNodesCount() const { return m_vNodes.GetCount(); }
    // Node iIndex of level iLevel, created or not; null outside the tree.
    TIterativeNode* GetNode(int iLevel, int iIndex)
    {
        if (iLevel < 0 || iLevel >= m_iLevelCount || iIndex < 0 || iIndex >= m_vLevels[iLevel]->m_iNodeCount)
            return nullptr;
        return &m_vNodes[m_vLevels[iLevel]->m_iFirstIndex + iIndex];
    }

    // Sum of TREE_N^i for i = 0 .. iDepth, saturated above kMaxNodes.
    static int64_t NodeCountForDepth(int iDepth)
    {
        int64_t iTotal = 0;
        int64_t iLevelSize = 1;
        for (int i = 0; i <= iDepth; ++i)
        {
            iTotal += iLevelSize;
            if (iTotal > kMaxNodes)
                return kMaxNodes + 1;
            iLevelSize *= TREE_N;
        }
        return iTotal;
    }

private:
    static constexpr float kNodesGrowth = 1.5f;
    static constexpr float kVisitListGrowth = 1.5f;

    CVectorSimple<TIterativeNode> m_vNodes;  // every node, level by level; never grows after construction
    CVectorSimple<SLevel*> m_vLevels;        // owned
    int32_t m_iLevelCount = 0;               // depth + 1; 0 when the tree could not be allocated
};
