/*
 * Composes the players' finished pictures into the window in one overlay pass. Both loops go
 * through DrawPicture, which looks up the node's picture and its screen viewport anew on each
 * call, so a change of layout needs no notice to the loops. They differ in the texture coordinates
 * and in that only the four-player loop clears the window first.
 */
#include "OrvexEngine/Implementation/Managers/RenderManager/SplitScreenRenderLoop.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

namespace
{
// Opaque, with the render-state flags 4.
const VSimpleRenderState_t PICTURE_STATE(VIS_TRANSP_NONE, VIS_RENDERSTATEFLAG_FILTERING);
// Full white and full alpha, so the tint leaves the picture's own colours as they are.
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
// The four-player loop clears to black, alpha 0, depth 1.
constexpr uint32_t SPLIT_SCREEN_CLEAR_COLOUR = 0x00000000u;
constexpr float SPLIT_SCREEN_CLEAR_DEPTH = 1.0f;

// The picture renderer node iNode drew: render target 0 of its final target context.
VTextureObject* NodePicture(int iNode)
{
    const VForwardRenderingSystem* pNode = dynamic_cast<VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(iNode));
    const VisRenderContext_cl* pTarget = pNode ? pNode->GetFinalTargetContext() : nullptr;
    return pTarget ? pTarget->GetRenderTarget(0) : nullptr;
}

// Null when any link is absent: the engine object, its render manager or the viewport of that
// number.
const SScreenViewport* Viewport(int iScreenIndex)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    const CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager ? pRenderManager->GetScreenViewport(iScreenIndex) : nullptr;
}

void DrawPicture(IVRender2DInterface* p2D, int iNode, float fU0, float fV0, float fU1, float fV1)
{
    VTextureObject* pPicture = NodePicture(iNode);
    const SScreenViewport* pViewport = Viewport(iNode + 1);
    // Skips one player's quad without disturbing the others in the same pass.
    if (!pPicture || !pViewport)
        return;
    p2D->DrawTexturedQuad(pViewport->m_fLeft, pViewport->m_fTop, pViewport->m_fRight, pViewport->m_fBottom, pPicture, fU0,
                          fV0, fU1, fV1, OPAQUE_WHITE, PICTURE_STATE);
}
} // namespace

CSplit2ScreenRenderLoop::~CSplit2ScreenRenderLoop() = default;

void CSplit2ScreenRenderLoop::OnDoRenderLoop(void*)
{
    const SScreenViewport* pFirst = Viewport(1);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // Half a texel of the first view's size.
    const float fWidth = pFirst ? pFirst->m_fRight - pFirst->m_fLeft : 0.0f;
    const float fHeight = pFirst ? pFirst->m_fBottom - pFirst->m_fTop : 0.0f;
    // For a view 640 pixels wide this is 0.5 / 640 = 0.00078125, so u runs from 0.00078125 to
    // 1.00078125. Without a first viewport the width is 0, and the test avoids dividing by it.
    const float fU0 = fWidth > 0.0f ? 0.5f / fWidth : 0.0f;
    const float fV0 = fHeight > 0.0f ? 0.5f / fHeight : 0.0f;
    DrawPicture(p2D, 0, fU0, fV0, 1.0f + fU0, 1.0f + fV0);
    // The second picture uses the offsets worked out from the first view's size.
    DrawPicture(p2D, 1, fU0, fV0, 1.0f + fU0, 1.0f + fV0);
    Vision::RenderLoopHelper.EndOverlayRendering();
}

CSplit4ScreenRenderLoop::~CSplit4ScreenRenderLoop() = default;

void CSplit4ScreenRenderLoop::OnDoRenderLoop(void*)
{
    Vision::RenderLoopHelper.ClearScreen(0, SPLIT_SCREEN_CLEAR_COLOUR, SPLIT_SCREEN_CLEAR_DEPTH, 0, 1);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // The loop's index is the node; DrawPicture adds 1 to reach the viewport.
    for (int iNode = 0; iNode < 4; ++iNode)
        DrawPicture(p2D, iNode, 0.0f, 0.0f, 1.0f, 1.0f);
    Vision::RenderLoopHelper.EndOverlayRendering();
}
