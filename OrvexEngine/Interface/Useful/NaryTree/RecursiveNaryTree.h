// A tree that grows by walks: nodes are allocated one by one when a top-down walk with creation
// asks for them, walks run depth first by recursion, and a bottom-up walk lets the viewer
// remove nodes. The root always exists; it is created with the tree and removed only when the
// tree is destroyed. The manager is told of every node created and destroyed, bottom-up at
// destruction.
#pragma once

#include "OrvexEngine/Interface/Useful/NaryTree/NaryTree.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdint>

template <class T, int TREE_N>
class TRecursiveNaryTree : public TNaryTree<T, TREE_N>
{
public:
    typedef TNaryTree<T, TREE_N> TBase;
    typedef typename TBase::TNode TNode;
    typedef typename TBase::IManager IManager;
    typedef typename TBase::IViewer IViewer;

    class TRecursiveNode : public TNode
    {
    public:
        TNode* GetParent() const override { return m_pParent; }
        bool HasChildren() const override { return m_iChildrenCount > 0; }
        TNode* GetChild(int iIndex) const override
        {
            if (iIndex < 0 || iIndex >= TREE_N)
                return nullptr;
            return m_apChildren[iIndex];
        }

        int GetChildrenCount() const { return m_iChildrenCount; }

    private:
        friend class TRecursiveNaryTree;

        TRecursiveNode* m_pParent = nullptr;           // null for the root
        TRecursiveNode* m_apChildren[TREE_N] = {};     // null where absent
        int32_t m_iChildrenCount = 0;
    };

    // Creates the root and calls OnNodeCreate (root, 0, -1).
    explicit TRecursiveNaryTree(IManager* pManager) : TBase(pManager), m_pRoot(new TRecursiveNode())
    {
        if (!pManager)
            ORVEX_REPORT("TRecursiveNaryTree::TRecursiveNaryTree", "No manager given; nodes are created and destroyed untold");
        NotifyCreate(m_pRoot, 0, -1);
    }

    // Removes every node bottom-up, the root last.
    ~TRecursiveNaryTree() override
    {
        RemoveSubtree(m_pRoot, 0, -1);
        m_pRoot = nullptr;
    }

    void ViewTree(IViewer* pViewer, bool bCreate) override
    {
        if (pViewer)
            ViewTreeNodeDown(m_pRoot, pViewer, -1, 0, bCreate);
    }

    void ViewTreeUp(IViewer* pViewer) override
    {
        if (pViewer)
            ViewTreeNodeUp(m_pRoot, pViewer, -1, 0);
    }

    // Pre-order: the node first, then (on VISIT_CHILDREN) each child place in index order,
    // creating absent children when bCreate is set. False when the walk is to stop.
    bool ViewTreeNodeDown(TRecursiveNode* pNode, IViewer* pViewer, int iChildIndex, int iLevel, bool bCreate)
    {
        const int iAnswer = pViewer->ViewNode(pNode, iLevel, iChildIndex);
        if (iAnswer == NARY_SKIP_CHILDREN)
            return true;
        if (iAnswer == NARY_STOP)
            return false;
        if (iAnswer != NARY_VISIT_CHILDREN)
        {
            ORVEX_REPORT("TRecursiveNaryTree::ViewTreeNodeDown", "%s", NARY_TREE_BAD_ANSWER);
            return false;
        }
        for (int i = 0; i < TREE_N; ++i)
        {
            if (!pNode->m_apChildren[i] && bCreate)
            {
                TRecursiveNode* pChild = new TRecursiveNode();
                pChild->m_pParent = pNode;
                pNode->m_apChildren[i] = pChild;
                ++pNode->m_iChildrenCount;
                NotifyCreate(pChild, iLevel + 1, i);
            }
            if (TRecursiveNode* pChild = pNode->m_apChildren[i])
            {
                if (!ViewTreeNodeDown(pChild, pViewer, i, iLevel + 1, bCreate))
                    return false;
            }
        }
        return true;
    }

    // Post-order: the children first (index order), then the node. False when the walk is to
    // stop.
    bool ViewTreeNodeUp(TRecursiveNode* pNode, IViewer* pViewer, int iChildIndex, int iLevel)
    {
        if (pNode->m_iChildrenCount > 0)
        {
            for (int i = 0; i < TREE_N; ++i)
            {
                if (TRecursiveNode* pChild = pNode->m_apChildren[i])
                {
                    if (!ViewTreeNodeUp(pChild, pViewer, i, iLevel + 1))
                        return false;
                }
            }
        }
        const int iAnswer = pViewer->ViewNode(pNode, iLevel, iChildIndex);
        switch (iAnswer)
        {
        case NARY_REMOVE_AND_STOP:
        case NARY_REMOVE_AND_CONTINUE:
            if (pNode == m_pRoot)
            {
                // The root lives as long as the tree: removing it would leave the tree without one.
                ORVEX_REPORT("TRecursiveNaryTree::ViewTreeNodeUp", "The root is removed only with the tree; kept");
                return iAnswer == NARY_REMOVE_AND_CONTINUE;
            }
            RemoveNode(pNode, iLevel, iChildIndex);
            return iAnswer == NARY_REMOVE_AND_CONTINUE;
        case NARY_SKIP_CHILDREN:
            return true;
        case NARY_STOP:
            return false;
        default:
            ORVEX_REPORT("TRecursiveNaryTree::ViewTreeNodeUp", "%s", NARY_TREE_BAD_ANSWER);
            return false;
        }
    }

    // Removes the node's subtree bottom-up: each node's children in index order, then
    // OnNodeDestroy, then the node is unlinked from its parent and freed (its payload's
    // destructor runs). The root is refused: it goes only with the tree.
    void RemoveNode(TRecursiveNode* pNode, int iLevel, int iChildIndex)
    {
        if (!pNode)
            return;
        if (pNode == m_pRoot)
        {
            ORVEX_REPORT("TRecursiveNaryTree::RemoveNode", "The root is removed only with the tree; kept");
            return;
        }
        RemoveSubtree(pNode, iLevel, iChildIndex);
    }

    TRecursiveNode* GetRoot() const { return m_pRoot; }

private:
    void NotifyCreate(TRecursiveNode* pNode, int iLevel, int iChildIndex)
    {
        if (this->m_pManager)
            this->m_pManager->OnNodeCreate(pNode, iLevel, iChildIndex);
    }

    void RemoveSubtree(TRecursiveNode* pNode, int iLevel, int iChildIndex)
    {
        if (pNode->m_iChildrenCount > 0)
        {
            for (int i = 0; i < TREE_N; ++i)
                if (TRecursiveNode* pChild = pNode->m_apChildren[i])
                    RemoveSubtree(pChild, iLevel + 1, i);
        }
        if (this->m_pManager)
            this->m_pManager->OnNodeDestroy(pNode, iLevel, iChildIndex);
        if (TRecursiveNode* pParent = pNode->m_pParent)
        {
            // The node's own place in its parent, whatever index the caller passed.
            for (int i = 0; i < TREE_N; ++i)
            {
                if (pParent->m_apChildren[i] == pNode)
                {
                    pParent->m_apChildren[i] = nullptr;
                    --pParent->m_iChildrenCount;
                    break;
                }
            }
        }
        delete pNode;
    }

    TRecursiveNode* m_pRoot;  // owned, with every node below it
};
