// The collisions manager's implementation. It keeps the bookkeeping of a space tree of
// collisional objects: two object lists (categories 0 and 1), the lists of changed, leaf and
// removable tree nodes, the root box and the debug-draw flag, and it creates and frees the
// process-wide pool of empty object lists that tree nodes share (Collisions3DTreeNode.h).
// Adding, removing, updating and testing do nothing: collisions are decided by the
// collisional objects themselves and by physics, and the octree is never built, so no
// object ever enters the lists. Main thread only.
#pragma once

#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DTreeNode.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CCollisions3DManager;

class CCollisions3DManagerImpl : public ICollisionManagerInterface
{
public:
    // A node of the manager's octree: its box, one object list per category, the leaf flag
    // and the change stamp.
    typedef CCollisions3DTreeNode CTreeNode;
    typedef CVectorSimple<CCollisionalObject3d*> TObjectList;
    typedef CVectorSimple<CTreeNode*> TNodeList;

    static constexpr int kCategoryCount = CTreeNode::kCategoryCount;
    static constexpr int kListCapacity = 5;
    static constexpr float kListGrowth = 1.5f;

    explicit CCollisions3DManagerImpl(CCollisions3DManager* pFace);
    ~CCollisions3DManagerImpl() override = default;
    CCollisions3DManagerImpl(const CCollisions3DManagerImpl&) = delete;
    CCollisions3DManagerImpl& operator=(const CCollisions3DManagerImpl&) = delete;

    void AddObject(CCollisionalObject3d*) override {}
    void RemoveObject(CCollisionalObject3d*) override {}
    void SetParameter(float) override {}
    void Update(float) override {}
    // The objects of both categories (0 in this system).
    int32_t GetObjectsCount() const override;
    void Test(CCollisionalObject3d*) override {}
    void SetDebugDraw(bool bDebugDraw) override { m_bDebugDraw = bDebugDraw; }
    bool GetDebugDraw() const override { return m_bDebugDraw; }
    // Empties both object lists and the tree's bookkeeping, and frees every pooled list (the
    // pool itself stays for the next tree).
    void Clear() override;

    // Clears the debug-draw flag and the tree's bookkeeping and creates the pool of empty
    // lists.
    void ResetTree();
    // Frees every pooled list and the pool.
    void ReleaseTree();

    CCollisions3DManager* GetFace() const { return m_pFace; }
    const TObjectList& GetObjects(int iCategory) const;
    const OrvexAabb3d& GetRootBox() const { return m_RootBox; }
    void SetRootBox(const OrvexAabb3d& box) { m_RootBox = box; }
    int GetChangedNodesCount() const { return m_vChangedNodes.GetCount(); }
    int GetLeafNodesCount() const { return m_vLeafNodes.GetCount(); }
    int GetRemovalCandidatesCount() const { return m_vRemovalCandidates.GetCount(); }

private:
    void ResetBookkeeping();

    CCollisions3DManager* m_pFace;
    TObjectList m_avObjects[kCategoryCount];
    TNodeList m_vChangedNodes;       // deepest nodes changed under the current change stamp
    TNodeList m_vLeafNodes;
    TNodeList m_vRemovalCandidates;  // nodes whose children may be merged back
    int32_t m_iChangeStamp = 0;
    OrvexAabb3d m_RootBox;           // the world's box once one is handed; no tree is built
    bool m_bDebugDraw = false;
};
