/*
 * Draws one mesh file many times over, with a transform per copy. Load prepares a mesh buffer, a
 * stream mask and a shader pass; BeginRender binds the streams and the texture once, RenderItem
 * and RenderInstanced then send only matrices, and EndRender closes the batch. The calls must come
 * in that order, since the drawing methods return at once outside a begun batch. The shared state
 * is the rendering flag together with the buffer and the pass that Load found.
 */
#include "OrvexEngine/Implementation/Objects/RenderListModel3DImpl.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"

static_assert(sizeof(CRenderListModel3DImpl) <= TFaceStorage<CRenderListModel3DImpl>::kSize,
              "CRenderListModel3DImpl does not fit its face");

namespace
{
// Copies the sixteen floats in storage order without a transpose, so both matrix types must keep
// their elements in the same order.
VisMatrix4x4_cl ToVision(const OrvexMatrix4x4& m)
{
    VisMatrix4x4_cl result;
    for (int i = 0; i < 16; ++i)
        result.m_f[i] = m.m_f[i];
    return result;
}

// The first pass of the first surface's technique, or null.
VCompiledShaderPass* FirstPass(const VBaseMesh* pMesh)
{
    // Each step passes a null on, so a mesh without a surface or a technique gives a null pass.
    // The drawing methods test for that and skip the draw.
    const VisSurface_cl* pSurface = pMesh ? pMesh->GetSurface(0) : nullptr;
    const VCompiledTechnique* pTechnique = pSurface ? pSurface->GetTechnique() : nullptr;
    return pTechnique ? pTechnique->GetShader(0) : nullptr;
}
} // namespace

CRenderListModel3DImpl::CRenderListModel3DImpl(CRenderListModel3D* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CRenderListModel3D, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CRenderListModel3DImpl::~CRenderListModel3DImpl()
{
    ReleaseResources();
    m_sName.Reset();
}

// Unlike the destructor, this keeps the name, so GetName still answers afterwards.
void CRenderListModel3DImpl::Clear()
{
    m_bRendering = false;
    m_uStreamMask = 0;
    m_pShaderPass = nullptr;
    ReleaseResources();
}

void CRenderListModel3DImpl::ReleaseResources()
{
    m_spMeshBuffer = nullptr;
    m_spUnused = nullptr;
    m_spMesh = nullptr;
    // The pass is a plain pointer into the mesh's technique and keeps nothing alive, so it must be
    // cleared together with the mesh reference.
    m_pShaderPass = nullptr;
}

bool CRenderListModel3DImpl::Load(const char* szFileName)
{
    m_sName = szFileName;
    m_spMesh = Vision::Game.LoadDynamicMesh(szFileName, true, false);
    if (!m_spMesh)
    {
        ORVEX_REPORT_BAD_INPUT("CRenderListModel3D::Load", szFileName ? szFileName : "",
                               "cannot be loaded: %s; the model draws nothing", VisGetLastResourceError());
        return false;
    }
    m_spMesh->UpdateTimeStamp();
    m_spMesh->EnsureLoaded();

    // A buffer of its own over the mesh's vertices and indices.
    const VisMeshBuffer_cl* pSource = m_spMesh->GetMeshBuffer();
    m_spMeshBuffer = new VisMeshBuffer_cl;
    m_spMeshBuffer->SetFilename(m_spMesh->GetFilename());
    m_spMeshBuffer->SetVertexBuffer(pSource->GetVertexBuffer(), pSource->GetVertexDescriptor(), pSource->GetVertexCount());
    m_spMeshBuffer->SetIndexBuffer(pSource->GetIndexBuffer(), pSource->GetIndexCount());
    // Three indices make one triangle of the list: 36 indices give 12 primitives. Both drawing
    // methods pass this count on.
    m_spMeshBuffer->SetPrimitiveCount(pSource->GetIndexCount() / 3);
    m_spMeshBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);

    m_pShaderPass = FirstPass(m_spMesh);
    m_uStreamMask = pSource->GetVertexDescriptor().m_uStreamMask;
    if (m_spMeshBuffer->HasIndexBuffer())
        m_uStreamMask |= VERTEX_STREAM_INDEXBUFFER;
    // The streams the pass draws with; the index stream stays.
    const uint32_t uPassStreams = m_pShaderPass ? m_pShaderPass->GetStreamMask() : 0;
    // Keeps a stream only if the mesh has it and the pass reads it. With mesh streams 0111 and
    // pass streams 0101, 0101 remains, plus the index stream if the mesh has one. Without a pass
    // at most the index stream is left.
    m_uStreamMask &= uPassStreams | VERTEX_STREAM_INDEXBUFFER;
    return true;
}

void CRenderListModel3DImpl::BeginRender()
{
    // Leaves the rendering flag false, which turns the following draws and EndRender into no-ops.
    if (!m_spMeshBuffer)
        return;
    m_bRendering = true;
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginMeshRendering();
    if (VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        pContext->SetCustomProjectionMatrix(nullptr);
    helper.ResetMeshStreams();
    helper.AddMeshStreams(m_spMeshBuffer, m_uStreamMask);
    const VisSurface_cl* pSurface = m_spMesh->GetSurface(0);
    helper.BindMeshTexture(pSurface ? pSurface->GetBaseTexture() : nullptr, 0);
}

void CRenderListModel3DImpl::EndRender()
{
    // Ends only a batch that BeginRender really opened, so the helper's begin and end calls stay
    // paired.
    if (!m_bRendering)
        return;
    m_bRendering = false;
    Vision::RenderLoopHelper.EndMeshRendering();
}

void CRenderListModel3DImpl::RenderItem(const IRenderListItem& item)
{
    if (!m_bRendering || !m_pShaderPass)
        return;
    Vision::RenderLoopHelper.SetMeshTransformationMatrix(ToVision(item.GetWorldMatrix()));
    Vision::RenderLoopHelper.RenderMeshes(m_pShaderPass, 0, m_spMeshBuffer->GetPrimitiveCount());
}

void CRenderListModel3DImpl::RenderInstanced(int32_t /*iUnused*/, int32_t iCount, const OrvexMatrix4x4* pMatrices)
{
    if (!m_bRendering || !m_pShaderPass || iCount <= 0 || !pMatrices)
        return;
    // The matrices go to the engine as one run of floats, so they must be packed without padding:
    // 16 floats of 4 bytes make 64, and the third matrix starts at float 32.
    static_assert(sizeof(OrvexMatrix4x4) == 64, "a 4x4 matrix is 64 bytes of floats");
    // The placement comes from the instance matrices, so a default matrix replaces whatever a
    // RenderItem call left here.
    Vision::RenderLoopHelper.SetMeshTransformationMatrix(VisMatrix4x4_cl());
    Vision::RenderLoopHelper.RenderMeshesInstanced(m_pShaderPass, 0, m_spMeshBuffer->GetPrimitiveCount(), iCount,
                                                   pMatrices[0].m_f);
}
