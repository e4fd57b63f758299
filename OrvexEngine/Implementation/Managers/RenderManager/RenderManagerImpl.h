// The render manager's implementation over the 3D engine: the size of the window and the
// drawing of the overlay layer into the engine's overlay pass. CRenderManager is the face
// (OrvexEngine/Interface/Managers/RenderManager/RenderManager.h); it owns this. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <vector>

class CRenderManager;
struct SOverlayDrawRecord;

class CRenderManagerImpl
{
public:
    explicit CRenderManagerImpl(CRenderManager* pFace) : m_pFace(pFace) {}
    CRenderManagerImpl(const CRenderManagerImpl&) = delete;
    CRenderManagerImpl& operator=(const CRenderManagerImpl&) = delete;

    // pixels; both 0 while the 3D engine's video is not initialised
    void GetWindowSize(int32_t& iWidth, int32_t& iHeight) const;

    // One overlay pass over the screen: the records, lowest priority first, drawn over a
    // window of that size in pixels from the overlay reference area of that size (reference
    // units, origin at the centre, y down). bResolve captures the image first, bShowFrozenFrame
    // shows the captured image under the overlays.
    void RenderOverlays(int32_t iScreen, bool bResolve, bool bShowFrozenFrame,
                        const std::vector<SOverlayDrawRecord>& vRecords, const OrvexVector2f& vWindowSize,
                        const OrvexVector2f& vReferenceSize);

    CRenderManager* GetFace() const { return m_pFace; }

private:
    CRenderManager* m_pFace;
};
