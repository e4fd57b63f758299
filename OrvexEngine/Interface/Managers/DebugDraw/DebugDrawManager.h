// Debug drawing: wireframe shapes and texts queued with a lifetime, aged once per frame and
// deleted when their time is up. Reached through the engine object; main thread only.
// CDebugDrawManagerImpl implements the queue operations over the 3D engine.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

// One queued debug shape with its remaining lifetime.
class CDebugPrimitive
{
public:
    explicit CDebugPrimitive(float fLifetime) : m_fLifetime(fLifetime) {}
    CDebugPrimitive(const CDebugPrimitive&) = delete;
    CDebugPrimitive& operator=(const CDebugPrimitive&) = delete;

    virtual void Hide() {}
    virtual ~CDebugPrimitive() = default;
    virtual void Age(float fDt) { m_fLifetime -= fDt; }
    virtual void Build() {}
    virtual void Draw() {}

    float GetLifetime() const { return m_fLifetime; }

private:
    float m_fLifetime; // s, time left
};

class CDebugDrawManager
{
public:
    CDebugDrawManager() = default;
    virtual ~CDebugDrawManager();
    CDebugDrawManager(const CDebugDrawManager&) = delete;
    CDebugDrawManager& operator=(const CDebugDrawManager&) = delete;

    // Once per frame with the unscaled step: deletes the primitives whose lifetime is below 0
    // (the last one moves into the freed place), draws and ages the others.
    void Update(float fDt);
    // Deletes every queued primitive.
    void RemoveAll();

    // Builds the primitive and takes ownership of it.
    void AddPrimitive(CDebugPrimitive* pPrimitive);
    int GetPrimitiveCount() const { return m_vQueue.GetCount(); }

private:
    CVectorSimple<CDebugPrimitive*> m_vQueue{5, 1.5f}; // owned
};
