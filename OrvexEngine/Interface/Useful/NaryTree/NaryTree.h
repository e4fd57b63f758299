// The tree shared by the engine layer's spatial structures (octree, quadtree, the collisions
// manager's octree) and the collision-object builder: every node carries a payload of type T
// and has up to TREE_N children. The tree decides nothing about the payload. A manager is told
// when a node comes into existence and when it goes away, and fills or clears the payload; a
// viewer is shown nodes during a walk and answers, for each, whether the walk descends into its
// children, skips them or stops. Every query and insertion is written as a viewer.
//
// Two forms: TIterativeNaryTree (IterativeNaryTree.h) builds the complete tree of a fixed depth
// at construction and walks it breadth first without recursion; TRecursiveNaryTree
// (RecursiveNaryTree.h) allocates nodes as walks ask for them, walks depth first and offers a
// bottom-up walk in which the viewer may remove nodes.
//
// Level 0 is the root. A node's child index is its place among its parent's children,
// 0 to TREE_N - 1; the root's is 0 in the iterative form and -1 in the recursive form.
// One thread at a time; a viewer must not start a walk of the tree that is showing it nodes.
#pragma once

// A viewer's answers. Top-down walks accept VISIT_CHILDREN, SKIP_CHILDREN and STOP; the
// recursive form's bottom-up walk accepts REMOVE_AND_STOP, REMOVE_AND_CONTINUE, SKIP_CHILDREN
// (meaning "continue") and STOP. Any other answer is reported and ends the walk.
enum ENaryTreeAnswer
{
    NARY_REMOVE_AND_STOP = -5,      // bottom-up: remove the node with its subtree, then stop
    NARY_REMOVE_AND_CONTINUE = -4,  // bottom-up: remove the node with its subtree, then go on
    NARY_VISIT_CHILDREN = -3,       // top-down: visit the node's children
    NARY_SKIP_CHILDREN = -2,        // do not visit the children; go on with the rest
    NARY_STOP = -1                  // stop the whole walk
};

// The report text of an answer a walk does not accept.
constexpr const char* NARY_TREE_BAD_ANSWER = "return value ouf of index !";

template <class T, int TREE_N>
class TNaryTree
{
public:
    static_assert(TREE_N > 0, "a tree node has at least one child place");

    class TNode
    {
    public:
        TNode() = default;
        // Null for the root.
        virtual TNode* GetParent() const = 0;
        // The node's count of existing children is above zero.
        virtual bool HasChildren() const = 0;
        // The child at that index, or null (absent, or an index outside 0 .. TREE_N - 1).
        virtual TNode* GetChild(int iIndex) const = 0;
        virtual ~TNode() = default;

        T& GetData() { return m_Data; }
        const T& GetData() const { return m_Data; }

        T m_Data{};  // the payload, filled and cleared by the manager
    };

    class IManager
    {
    public:
        virtual void OnNodeCreate(TNode* pNode, int iLevel, int iChildIndex) = 0;
        virtual void OnNodeDestroy(TNode* pNode, int iLevel, int iChildIndex) = 0;
        virtual ~IManager() = default;
    };

    class IViewer
    {
    public:
        // One of ENaryTreeAnswer.
        virtual int ViewNode(TNode* pNode, int iLevel, int iChildIndex) = 0;
        virtual ~IViewer() = default;
    };

    explicit TNaryTree(IManager* pManager) : m_pManager(pManager) {}
    TNaryTree(const TNaryTree&) = delete;
    TNaryTree& operator=(const TNaryTree&) = delete;

    virtual ~TNaryTree() = default;
    // Top-down walk from the root; with bCreate the walk creates the nodes it reaches, without
    // it only existing nodes are shown.
    virtual void ViewTree(IViewer* pViewer, bool bCreate) = 0;
    // Bottom-up walk from the root.
    virtual void ViewTreeUp(IViewer* pViewer) = 0;

    IManager* GetManager() const { return m_pManager; }

protected:
    IManager* m_pManager;  // not owned
};
