/*
 * Falls through three sources in order, so a caller outside a view's step still gets a context:
 * node's, engine's current, then main.
 */
#include "Game/World/ViewRenderContext.h"

#include "Platform/Vision/VisRenderer.h"

VisRenderContext_cl* GetViewRenderContext()
{
    if (const IVRendererNode* pNode = Vision::Renderer.GetCurrentRendererNode())
        if (VisRenderContext_cl* pContext = pNode->GetReferenceContext())
            return pContext;
    if (VisRenderContext_cl* pCurrent = VisRenderContext_cl::GetCurrentContext())
        return pCurrent;
    return VisRenderContext_cl::GetMainRenderContext();
}
