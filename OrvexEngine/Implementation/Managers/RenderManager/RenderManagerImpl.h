// The render manager's implementation over the 3D engine: the size of the window, the 2D
// passes the 2D renderer draws each screen viewport in, the projection of world points through
// the current renderer node. CRenderManager is the face
// (OrvexEngine/Interface/Managers/RenderManager/RenderManager.h); it owns this. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CRenderManager;
class IVRender2DInterface;
struct SScreenViewport;

class CRenderManagerImpl
{
public:
    explicit CRenderManagerImpl(CRenderManager* pFace) : m_pFace(pFace) {}
    CRenderManagerImpl(const CRenderManagerImpl&) = delete;
    CRenderManagerImpl& operator=(const CRenderManagerImpl&) = delete;

    // pixels; both 0 while the 3D engine's video is not initialised
    void GetWindowSize(int32_t& iWidth, int32_t& iHeight) const;

    // Sets the viewport of the engine's current render context (the main one when none is
    // current) to the screen viewport's rectangle, truncated to whole pixels, and begins the
    // engine's overlay pass over it; returns the pass's 2D interface.
    IVRender2DInterface* BeginScreen2D(const SScreenViewport& viewport);
    void EndScreen2D();

    // Projects the world point with the reference render context of the engine's current
    // renderer node into pixels of the back buffer. False when there is no current node.
    bool ProjectWithCurrentNode(const OrvexVector3f& vPoint, float& fPixelX, float& fPixelY) const;

    CRenderManager* GetFace() const { return m_pFace; }

private:
    CRenderManager* m_pFace;
};
