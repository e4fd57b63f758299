// The implementation of CRenderContext (OrvexEngine/Interface/Managers/RenderManager/
// RenderContext.h): a counted reference to the 3D-engine render context it is bound to (null
// until bound) and the enabled flag.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisRenderer.h"

class CRenderContextImpl : public IRenderContextInterface, public TImplementation<CRenderContext, CBaseImpl>
{
public:
    CRenderContextImpl(CRenderContext* pFace, CBaseFace::SFaceData* pFaceData);
    ~CRenderContextImpl() override;

    void SetEnabled(bool bEnabled) override;
    bool IsEnabled() const override { return m_bEnabled; }

    // Binds the engine context: nothing when it is bound already; otherwise takes a counted
    // reference to it (letting go of the previous one, whose back reference is cleared), gives
    // it a back reference to the face and its rendering switch the enabled flag.
    void Bind(VisRenderContext_cl* pContext);
    VisRenderContext_cl* GetEngineContext() const { return m_spEngineContext; }

private:
    VSmartPtr<VisRenderContext_cl> m_spEngineContext;
    bool m_bEnabled = true;
};
