/*
 * Draws a post-processing effect as one entry of the overlay list, and builds the colour-matrix
 * pass on demand. The three render calls belong together: PreRender pushes states, Render lets the
 * effect draw through CPostProcessingContext::DrawQuad, and PostRender pops them. DrawQuad fills
 * the pass's own vertex buffer and replaces the pushed texture, so it relies on PreRender having
 * run.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayPostprocessing.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Postprocessing/Shader.h"

namespace
{
// The four corners of the quad: which rectangle edges they take and their texture corners.
struct SCorner
{
    int m_iX; // index into left, top, right, bottom
    int m_iY;
    float m_fU;
    float m_fV;
};
const SCorner QUAD_CORNERS[4] = {{0, 1, 0.0f, 0.0f}, {2, 1, 1.0f, 0.0f}, {2, 3, 1.0f, 1.0f}, {0, 3, 0.0f, 1.0f}};
constexpr int32_t QUAD_VERTICES = 4;
// The video interface's pass lies over every overlay the game draws.
constexpr int VIDEO_PASS_PRIORITY = 99999;
} // namespace

void COverlayPostprocessing::CPostProcessingContext::Prepare(CTexture* pTexture, const float* pRectangle, bool bHalfSize)
{
    m_Context.Prepare(pTexture, pRectangle, bHalfSize);
}

void COverlayPostprocessing::CPostProcessingContext::DrawQuad(CTexture* pTexture, IShader* pShader, const float* pRectangle)
{
    m_Context.GetRenderStates()->m_Texture.SetTop(pTexture);
    // The buffer grows on first use and keeps its four vertices for later quads; the count is read
    // again because growing can fail.
    if (m_Vertices.GetVertexCount() < QUAD_VERTICES)
        m_Vertices.SetVertexCount(QUAD_VERTICES);
    if (m_Vertices.GetVertexCount() < QUAD_VERTICES)
        return; // no memory for them: reported by the buffer
    const float afNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* pRect = pRectangle ? pRectangle : afNone;
    for (int i = 0; i < QUAD_VERTICES; ++i)
    {
        SVertex& vertex = m_Vertices.GetVertexForWrite(i);
        // Corner 2 is {2, 3, 1, 1}: for a rectangle of -10, -5, 10, 5 it lies at (10, 5) with
        // texture corner (1, 1).
        vertex.m_vPosition = OrvexVector3f(pRect[QUAD_CORNERS[i].m_iX], pRect[QUAD_CORNERS[i].m_iY], 1.0f);
        vertex.m_fU = QUAD_CORNERS[i].m_fU;
        vertex.m_fV = QUAD_CORNERS[i].m_fV;
        vertex.m_uColor = 0xFFFFFFFFu;
    }
    m_Vertices.Commit();
    // Called for its side effect of binding the shader; the texture it returns is not needed here.
    m_Context.GetTextureObject(pShader);
}

COverlayPostprocessing::COverlayPostprocessing(CShaderPostprocessing* pEffect) : m_pEffect(pEffect) { Register(); }

COverlayPostprocessing::~COverlayPostprocessing() { Unregister(); }

void COverlayPostprocessing::PreRender(COverlayRenderContext* pContext)
{
    if (!pContext)
        return;
    COverlayRenderStates* pStates = pContext->GetRenderStates();
    // Pushing first means SetTop changes the pushed entries, and the earlier values come back on
    // Pop. The blend factors are not pushed, so those in force apply.
    pStates->m_BlendEnabled.Push();
    pStates->m_Texture.Push();
    pStates->m_Color.Push();
    pStates->m_BlendEnabled.SetTop(true);
    pStates->m_Color.SetTop(GetColor());
}

void COverlayPostprocessing::Render(COverlayRenderContext* pContext)
{
    if (!pContext || !m_pEffect)
        return;
    CPostProcessingContext context(*pContext, m_Vertices);
    m_pEffect->Apply(context);
}

void COverlayPostprocessing::PostRender(COverlayRenderContext* pContext)
{
    if (!pContext)
        return;
    COverlayRenderStates* pStates = pContext->GetRenderStates();
    pStates->m_BlendEnabled.Pop();
    pStates->m_Texture.Pop();
    pStates->m_Color.Pop();
}

CVideoInterface::~CVideoInterface()
{
    // The pass goes first, as it holds a pointer to the effect, which was in turn built on the
    // shader.
    delete m_pOverlay;
    delete m_pEffect;
    delete m_pShader;
}

COverlayPostprocessing* CVideoInterface::GetPostprocessing()
{
    if (m_pOverlay)
        return m_pOverlay;
    m_pShader = new CShaderColorMtx;
    m_pEffect = new CShaderPostprocessing(m_pShader, 1, false);
    m_pOverlay = new COverlayPostprocessing(m_pEffect);
    m_pOverlay->SetPriority(VIDEO_PASS_PRIORITY);
    m_pOverlay->SetVisible(false);
    return m_pOverlay;
}
