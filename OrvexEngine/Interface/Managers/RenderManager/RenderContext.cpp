#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"

namespace
{
const char* const RENDER_CONTEXT_SOURCE = "OrvexEngine/Interface/Managers/RenderManager/RenderContext";
}

CRenderContext::CRenderContext() : CBaseFace(RENDER_CONTEXT_SOURCE) { ConstructImplementation(this, GetFaceData()); }

CRenderContext::~CRenderContext() { DestroyImplementation(); }

void CRenderContext::SetEnabled(bool bEnabled) { GetImplementation()->SetEnabled(bEnabled); }

bool CRenderContext::IsEnabled() const { return GetImplementation()->IsEnabled(); }
