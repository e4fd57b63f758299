// The overlay layer's side of the 3D engine (COverlayRenderer,
// OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h): the engine's overlay
// pass over the whole window the overlays are drawn in, and the frozen frame. The frozen frame is
// a texture of the main render context's size (a scratch texture) into which the main context's
// picture is copied, and an opaque screen mask over the whole window that shows it, unfiltered,
// with order 1000000: below every overlay's mask, over everything else of the frame. Both are made
// on first need and made again when the main context's size changed. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisScreenMask.h"

class COverlayRendererImpl
{
public:
    // The frozen-frame mask's order: behind the overlays' masks (orders -priority).
    static constexpr int FROZEN_FRAME_ORDER = 1000000;

    COverlayRendererImpl() = default;
    COverlayRendererImpl(const COverlayRendererImpl&) = delete;
    COverlayRendererImpl& operator=(const COverlayRendererImpl&) = delete;

    // Copies what the main render context drew last into the frozen-frame texture.
    void Resolve();
    // Shows the frozen-frame mask (all visibility bits) or hides it (none).
    void ShowFrozenFrame(bool bShow);

    // The engine's overlay pass over the whole window, on the main render context.
    void BeginPass();
    void EndPass();

    // Lets go of the texture and the mask.
    void Release();

    VTextureObject* GetFrozenFrameTexture() const { return m_spTexture; }
    VisScreenMask_cl* GetFrozenFrameMask() const { return m_spMask; }

private:
    // The texture and mask for the main context's size now; false while it has no size.
    bool Prepare();

    VSmartPtr<VTextureObject> m_spTexture;
    VSmartPtr<VisScreenMask_cl> m_spMask;
};
