// A node of the collisions manager's octree and the process-wide pool of empty object lists
// the nodes share. A node keeps the collisional objects it holds in two lists, one per object
// category, each taken from the pool when first needed and handed back when it empties; every
// object keeps the nodes that hold it (CCollisionalObject3dImpl::AddTreeNode) and leaves them
// all when it is destroyed. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CCollisionalObject3d;

class CCollisions3DTreeNode
{
public:
    typedef CVectorSimple<CCollisionalObject3d*> TObjectList;
    static constexpr int kCategoryCount = 2;

    CCollisions3DTreeNode() = default;
    CCollisions3DTreeNode(const CCollisions3DTreeNode&) = delete;
    CCollisions3DTreeNode& operator=(const CCollisions3DTreeNode&) = delete;
    // Frees both lists.
    virtual ~CCollisions3DTreeNode();

    // Appends the object to the list of its category (0 or 1), taking a list from the pool (or
    // a new one) when the category has none. False for another category.
    bool AddObject(CCollisionalObject3d* pObject, int iCategory);
    // Removes every occurrence of the object from both lists (the last element moves into the
    // freed place, which is examined again); a list that empties goes back to the pool.
    void RemoveObject(CCollisionalObject3d* pObject);
    // Null until the category holds an object.
    const TObjectList* GetObjects(int iCategory) const;

    OrvexAabb3d m_Box;                                      // empty at construction
    TObjectList* m_apObjects[kCategoryCount] = {nullptr, nullptr};  // owned; null until needed
    bool m_bLeaf = true;
    int32_t m_iChangeStamp = 0;
};

// The pool of empty object lists (first capacity 5, growth 1.5). Without a pool (before Create
// or after Release) lists are made and freed one by one.
class CCollisions3DListPool
{
public:
    static constexpr int kListCapacity = 5;
    static constexpr float kListGrowth = 1.5f;

    // Creates the pool unless it exists.
    static void Create();
    // Frees every pooled list and the pool.
    static void Release();
    // Frees every pooled list; the pool stays.
    static void Clear();
    static bool Exists();
    // Lists waiting in the pool.
    static int GetCount();

    // A pooled list, or a new one when the pool is empty; null when no memory.
    static CCollisions3DTreeNode::TObjectList* Take();
    // Empties the list and keeps it for reuse (frees it when there is no pool).
    static void GiveBack(CCollisions3DTreeNode::TObjectList* pList);
};
