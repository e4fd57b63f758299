/*
 * Sets up the 2D render states a drawable finds when its turn comes and keeps the clip rectangle
 * and the drawing flag beside them. Drawables reach the stacks through GetRenderStates;
 * GetTextureObject reads the top of the texture stack after binding a given shader.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderContext.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"

COverlayRenderStates::COverlayRenderStates()
{
    // Handlers are bound before the start values go in, so those changes can reach them. The
    // colour stack has none: a new colour sets neither changed flag.
    m_BlendEnabled.GetChangedFunctor().Bind(this, &COverlayRenderStates::OnBlendChanged);
    m_SourceBlend.GetChangedFunctor().Bind(this, &COverlayRenderStates::OnBlendChanged);
    m_DestinationBlend.GetChangedFunctor().Bind(this, &COverlayRenderStates::OnBlendChanged);
    m_Texture.GetChangedFunctor().Bind(this, &COverlayRenderStates::OnTextureChanged);
    m_BlendEnabled.SetTop(true);
    m_SourceBlend.SetTop(BLEND_SRC_ALPHA);
    m_DestinationBlend.SetTop(BLEND_INV_SRC_ALPHA);
    m_Texture.SetTop(nullptr);
    m_Color.SetTop(OrvexColorRGBA(255, 255, 255, 255));
}

COverlayRenderContext::COverlayRenderContext() = default;

void COverlayRenderContext::Prepare(CTexture*, const float*, bool) {}

void COverlayRenderContext::Begin() { m_bDrawing = true; }

void COverlayRenderContext::End() { m_bDrawing = false; }

void COverlayRenderContext::SetClipRectangle(float fLeft, float fTop, float fRight, float fBottom)
{
    m_afClip[0] = fLeft;
    m_afClip[1] = fTop;
    m_afClip[2] = fRight;
    m_afClip[3] = fBottom;
}

CTexture* COverlayRenderContext::GetTextureObject(IShader* pShader)
{
    // Without a shader nothing is bound and the call just reads the texture.
    if (pShader)
    {
        pShader->IsReady();
        pShader->Bind();
    }
    return *m_RenderStates.m_Texture.GetTop();
}
