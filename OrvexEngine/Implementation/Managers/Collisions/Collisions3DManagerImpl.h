// The collisions manager's implementation: two object lists (categories 0 and 1), the pool of
// empty lists for tree nodes and the debug-draw flag. Nothing adds objects in this system.
#pragma once

#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"

class CCollisions3DManager;

class CCollisions3DManagerImpl : public ICollisionManagerInterface
{
public:
    explicit CCollisions3DManagerImpl(CCollisions3DManager* pFace) : m_pFace(pFace) {}

    void AddObject(CCollisionalObject3d*) override {}
    void RemoveObject(CCollisionalObject3d*) override {}
    void SetParameter(float) override {}
    void Update(float) override {}
    int32_t GetObjectsCount() const override { return 0; }
    void Test(CCollisionalObject3d*) override {}
    void SetDebugDraw(bool bDebugDraw) override { m_bDebugDraw = bDebugDraw; }
    bool GetDebugDraw() const override { return m_bDebugDraw; }
    void Clear() override {}

    void ResetTree() { m_bDebugDraw = false; }
    void ReleaseTree() {}

    CCollisions3DManager* GetFace() const { return m_pFace; }

private:
    CCollisions3DManager* m_pFace;
    bool m_bDebugDraw = false;
};
