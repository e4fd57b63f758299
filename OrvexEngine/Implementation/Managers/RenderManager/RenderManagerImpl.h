// The render manager's implementation over the 3D engine: the size of the window, the 2D
// passes the 2D renderer draws each screen viewport in, the projection of world points through
// the current renderer node, and the drawing of the overlay layer. CRenderManager is the face
// (OrvexEngine/Interface/Managers/RenderManager/RenderManager.h); it owns this. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VRefCounter.h"

#include <cstdint>
#include <vector>

class CRenderManager;
class IVRender2DInterface;
class VisFont_cl;
struct SOverlayDrawRecord;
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

    // The frozen frame first: with bResolve the main render context's picture is copied into
    // the frozen-frame texture (a scratch texture of the context's size, taken on first need),
    // and with bShowFrozenFrame that picture is drawn over the whole window, opaque, under
    // everything else of the pass. Then one overlay pass over the whole window: the records,
    // lowest priority first, drawn over a window of that size in pixels from the overlay
    // reference area of that size (reference units, origin at the centre, y down). Quads and
    // sprites are drawn as two triangles each, texts with the overlay font "Arial.fnt"
    // (nothing when it cannot be loaded).
    void RenderOverlays(const std::vector<SOverlayDrawRecord>& vRecords, const OrvexVector2f& vWindowSize,
                        const OrvexVector2f& vReferenceSize, bool bResolve, bool bShowFrozenFrame);
    // The texture the frozen frame is kept in; null until a first resolve or show.
    VTextureObject* GetFrozenFrameTexture() const { return m_spFrozenFrame; }

    CRenderManager* GetFace() const { return m_pFace; }

private:
    VisFont_cl* GetOverlayFont();
    // The frozen-frame texture, taken from the scratch pool on first need; null without a
    // window.
    VTextureObject* FrozenFrameTexture();

    CRenderManager* m_pFace;
    bool m_bOverlayFontTried = false;
    VSmartPtr<VTextureObject> m_spFrozenFrame;
};
