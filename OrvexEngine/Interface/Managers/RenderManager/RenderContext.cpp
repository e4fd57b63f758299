/*
 * Passes the context operations to the implementation and, for the main screen's context, replaces
 * the camera accessors by ones that only report. The base constructor builds the implementation
 * first, so the main context can attach the engine's main context in its own constructor.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const char* const RENDER_CONTEXT_SOURCE = "OrvexEngine/Interface/Managers/RenderManager/RenderContext";
const char* const PROHIBITED = "This function is prohibited for now !";
} // namespace

CRenderContext::CRenderContext() : CBaseFace(RENDER_CONTEXT_SOURCE) { ConstructImplementation(this, GetFaceData()); }

CRenderContext::~CRenderContext()
{
    // The engine context has to be let go while the implementation still exists, because the
    // release goes through it.
    GetImplementation()->ReleaseEngineContext();
    DestroyImplementation();
}

void CRenderContext::Accept(IRenderContextVisitor* pVisitor) { GetImplementation()->Accept(pVisitor); }

CModelViewMatrixStack* CRenderContext::GetModelViewMatrixStack() { return GetImplementation()->GetModelViewMatrixStack(); }

void CRenderContext::SetCamera(CCamera* pCamera) { GetImplementation()->SetCamera(pCamera); }

CCamera* CRenderContext::GetCamera() { return GetImplementation()->GetCamera(); }

OrvexVector2f& CRenderContext::Project2D(OrvexVector2f& vOut, const OrvexVector3f& vPoint)
{
    // The reference returned is the caller's own vOut, so the call can stand inside a larger
    // expression.
    return GetImplementation()->Project2D(vOut, vPoint);
}

int32_t CRenderContext::GetOrder() const { return GetImplementation()->GetOrder(); }

void CRenderContext::SetOrder(int32_t iOrder) { GetImplementation()->SetOrder(iOrder); }

bool CRenderContext::IsRenderingEnabled() const { return GetImplementation()->IsRenderingEnabled(); }

void CRenderContext::SetRenderingEnabled(bool bEnabled) { GetImplementation()->SetRenderingEnabled(bEnabled); }

CMainRenderContext::CMainRenderContext() { GetImpl()->AttachMainEngineContext(); }

void CMainRenderContext::SetCamera(CCamera*) { ORVEX_REPORT("CMainRenderContext::SetCamera", "%s", PROHIBITED); }

CCamera* CMainRenderContext::GetCamera()
{
    // The override is also reached through a CRenderContext pointer, so code that handles contexts
    // in general must be ready for null here.
    ORVEX_REPORT("CMainRenderContext::GetCamera", "%s", PROHIBITED);
    return nullptr;
}
