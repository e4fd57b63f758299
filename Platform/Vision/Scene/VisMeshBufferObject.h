// Mesh buffers the program places in the scene itself (debug wireframes).
#pragma once

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisObject3D.h"

#include <cstdint>

// A mesh buffer placed in the scene: the engine draws every live mesh buffer object with the
// scene, in each render context (recorded with the context: Platform/Vision/VisFrameRecord.h),
// at the object's position and rotation, sorted by its order. Counted; DisposeObject takes it
// out of the scene at once. Main thread only.
class VisMeshBufferObject_cl : public VisObject3D_cl
{
public:
    explicit VisMeshBufferObject_cl(VisMeshBuffer_cl* pMeshBuffer);
    ~VisMeshBufferObject_cl() override;

    VisMeshBuffer_cl* GetMeshBuffer() const { return m_spMeshBuffer; }
    // The drawing order (higher later) and a second key; the engine keeps both.
    void SetOrder(int iOrder, int iSubOrder = 0)
    {
        m_iOrder = iOrder;
        m_iSubOrder = iSubOrder;
    }
    int GetOrder() const { return m_iOrder; }
    int GetSubOrder() const { return m_iSubOrder; }
    // The render contexts that draw the object: all bits set draws it everywhere, 0 nowhere.
    void SetVisibleBitmask(uint32_t uMask) { m_uVisibleBitmask = uMask; }
    uint32_t GetVisibleBitmask() const { return m_uVisibleBitmask; }
    // Out of the scene; the object lives on while references are held.
    void DisposeObject();
    bool IsDisposed() const { return m_bDisposed; }

    // The objects in the scene now, in creation order.
    static int GetObjectCount();
    static VisMeshBufferObject_cl* GetObject(int iIndex);

private:
    VSmartPtr<VisMeshBuffer_cl> m_spMeshBuffer;
    int m_iOrder = 0;
    int m_iSubOrder = 0;
    bool m_bDisposed = false;
    uint32_t m_uVisibleBitmask = 0xFFFFFFFFu;
};
