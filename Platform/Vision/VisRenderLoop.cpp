#include "Platform/Vision/VisRenderLoop.h"

#include "Platform/Vision/VisRenderer.h"

void VisionRenderLoop_cl::OnDoRenderLoop(void*)
{
    if (VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        pContext->RenderScene();
}
