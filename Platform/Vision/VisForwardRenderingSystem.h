// The forward rendering system: the engine's renderer node for a player's view. Its reference
// context draws the scene from the node's camera (sharing the camera, field of view and clip
// planes of the context it was made for), seeing it through a visibility collector of its own; the picture goes into the node's final target
// context: into that context's render target 0 when it has one, else into the back buffer.
// The final target context itself draws nothing of its own while it is the node's target.
// Then the node's post-processors run over the picture (IVRendererNode). The render-target configuration describes the node's picture: the size of
// the context it was made for, A8R8G8B8, its multisampling. Main thread only.
#pragma once

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"

#include <vector>

class VForwardRenderingSystem : public IVRendererNode
{
public:
    // For the target context (its final target context; not added to the node's contexts).
    // iFlags: the engine's extra features (none known here); iMultiSampling: samples, 0 none.
    explicit VForwardRenderingSystem(VisRenderContext_cl* pTargetContext, int iFlags = 0, int iMultiSampling = 0);
    ~VForwardRenderingSystem() override;

    // A counted reference; null: the picture goes to the back buffer.
    VisRenderContext_cl* GetFinalTargetContext() const { return m_spFinalTarget; }
    void SetFinalTargetContext(VisRenderContext_cl* pContext) { m_spFinalTarget = pContext; }
    bool DrawsInto(const VisRenderContext_cl* pContext) const override
    {
        return pContext && pContext == m_spFinalTarget.GetPtr();
    }

    const VisRenderableTextureConfig_t& GetRenderTargetConfig() const { return m_RenderTargetConfig; }
    // Near and far clip distances of the node's view (its reference context's).
    void GetClipPlanes(float& fNear, float& fFar) const { GetReferenceContext()->GetClipPlanes(fNear, fFar); }

    void RenderContexts() override;

    // The node's first colour buffer: the final target context's render target 0, else the
    // node's own (IVRendererNode::GetColorBuffer).
    VTextureObject* GetColorBuffer() override;

    // Sets the node up again as it was made: its picture goes into the context it was made
    // for, and that context's render loop is the engine's own again (a program that draws
    // with a loop of its own installs it again afterwards). Counted.
    void ResetRenderer();
    int GetResetCount() const { return m_iResets; }

private:
    VSmartPtr<VisRenderContext_cl> m_spMadeFor; // the target context of the construction
    int m_iResets = 0;
    VSmartPtr<VisRenderContext_cl> m_spFinalTarget;
    VisRenderableTextureConfig_t m_RenderTargetConfig;
};
