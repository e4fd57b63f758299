// The implementation of CRenderContext (OrvexEngine/Interface/Managers/RenderManager/
// RenderContext.h): the model-view matrix stack, the camera shown, a counted reference to the
// 3D-engine render context it is bound to (null until bound or made), the visibility collector
// of a context it made itself, the order and the rendering switch.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"

class CTexture;
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisRenderer.h"

class CRenderContextImpl : public IRenderContextInterface, public TImplementation<CRenderContext, CBaseImpl>
{
public:
    // The render flags of a context made here: those the engine gives the views it draws for
    // the program's render targets.
    static constexpr uint32_t ENGINE_CONTEXT_RENDER_FLAGS = 0x80406u;

    CRenderContextImpl(CRenderContext* pFace, CBaseFace::SFaceData* pFaceData);
    ~CRenderContextImpl() override;

    void Accept(IRenderContextVisitor* pVisitor) override;
    CModelViewMatrixStack* GetModelViewMatrixStack() override { return &m_MatrixStack; }
    void SetCamera(CCamera* pCamera) override;
    CCamera* GetCamera() override { return m_pCamera; }
    OrvexVector2f& Project2D(OrvexVector2f& vOut, const OrvexVector3f& vPoint) override;
    int32_t GetOrder() const override { return m_iOrder; }
    void SetOrder(int32_t iOrder) override { m_iOrder = iOrder; }
    bool IsRenderingEnabled() const { return m_bEnabled; }
    void SetRenderingEnabled(bool bEnabled);

    // Makes an engine context that draws like the current 3D view (renderer node 0's reference
    // context, or the main render context without a node 0): its render loop, camera, field of
    // view and clip planes, the render flags above and a visibility collector of its own (for
    // every kind of element, looking from that camera); enabled and added to node 0's contexts
    // (or the engine's own). The context is bound here, order 0. SetCamera then gives the
    // context and its collector the shown camera's engine camera.
    void CreateEngineContext();
    // Binds an engine context made elsewhere: nothing when it is bound already; otherwise takes
    // a counted reference to it (letting go of the previous one, whose back reference is
    // cleared), order 0, gives it a back reference to the face and its rendering switch the
    // enabled flag. Null leaves the render context unbound.
    void AttachEngineContext(VisRenderContext_cl* pContext);
    // Binds the engine's main render context.
    void AttachMainEngineContext();
    // Lets go of the engine context: one made by CreateEngineContext leaves the engine (node
    // 0's contexts, or the engine's own); the main render context and contexts bound from
    // elsewhere stay where they are.
    void ReleaseEngineContext();
    // The engine context draws into the texture (render target 0) over a viewport of its whole
    // size; nothing without an engine context or an engine texture.
    void SetRenderTarget(CTexture* pTexture);
    // The identity on the model-view matrix stack (its handler runs).
    void ResetModelViewMatrix();

    VisRenderContext_cl* GetEngineContext() const { return m_spEngineContext; }
    IVisVisibilityCollector_cl* GetVisibilityCollector() const { return m_spVisibilityCollector; }

private:
    CModelViewMatrixStack m_MatrixStack;
    CCamera* m_pCamera = nullptr; // not owned
    VSmartPtr<VisRenderContext_cl> m_spEngineContext;
    VSmartPtr<IVisVisibilityCollector_cl> m_spVisibilityCollector;
    int32_t m_iOrder = 0;
    bool m_bEnabled = true;
    bool m_bMadeEngineContext = false; // the bound context is one CreateEngineContext made
};
