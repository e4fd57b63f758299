// The collisions manager: the space tree into which collisional objects would be added and
// tested. In this system it keeps only its bookkeeping; collisions are decided by the
// collisional objects themselves and by physics. CCollisions3DManager is the face,
// CCollisions3DManagerImpl the implementation it owns.
#pragma once

#include <cstdint>

class CCollisionalObject3d;
class CCollisions3DManagerImpl;
class OrvexAabb3d;
class OrvexVector3f;

class ICollisionManagerInterface
{
public:
    virtual void AddObject(CCollisionalObject3d* pObject) = 0;
    virtual void RemoveObject(CCollisionalObject3d* pObject) = 0;
    virtual void SetParameter(float fValue) = 0;
    virtual void Update(float fDt) = 0;
    virtual int32_t GetObjectsCount() const = 0;
    virtual void Test(CCollisionalObject3d* pObject) = 0;
    virtual void SetDebugDraw(bool bDebugDraw) = 0;
    virtual bool GetDebugDraw() const = 0;
    virtual void Clear() = 0;
    virtual ~ICollisionManagerInterface() = default;
};

class CCollisions3DManager : public ICollisionManagerInterface
{
public:
    CCollisions3DManager();
    ~CCollisions3DManager() override;
    CCollisions3DManager(const CCollisions3DManager&) = delete;
    CCollisions3DManager& operator=(const CCollisions3DManager&) = delete;

    void AddObject(CCollisionalObject3d* pObject) override;
    void RemoveObject(CCollisionalObject3d* pObject) override;
    void SetParameter(float fValue) override;
    void Update(float fDt) override;
    int32_t GetObjectsCount() const override;
    void Test(CCollisionalObject3d* pObject) override;
    void SetDebugDraw(bool bDebugDraw) override;
    bool GetDebugDraw() const override;
    void Clear() override;

    // The box of the world the space tree would cover (the tree's root box). The tree is
    // never built, so nothing reads it but GetWorldBox; empty until a world hands its box.
    void SetWorldBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    const OrvexAabb3d& GetWorldBox() const;

    // Engine side: called by the engine object right after creating the manager.
    void ResetTree();
    // Engine side: called by the engine object before deleting the manager.
    void ReleaseTree();

    CCollisions3DManagerImpl* GetImpl() const { return m_pImpl; }

    // The game's switch: off while a mission is paused for a tutorial's details. Kept as it is
    // set; the manager's own work does not read it.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    CCollisions3DManagerImpl* m_pImpl; // owned
    bool m_bEnabled = true;
};
