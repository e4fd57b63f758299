#include "Platform/Vision/VisRenderLoopHelper.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFrameRecord.h"

VisRenderLoopHelper_cl Vision::RenderLoopHelper;

void VisRenderLoopHelper_cl::BeginMeshRendering()
{
    if (m_bMeshRendering)
        Vision::Error.Warning("VisRenderLoopHelper_cl::BeginMeshRendering: mesh rendering has begun already");
    m_bMeshRendering = true;
}

void VisRenderLoopHelper_cl::EndMeshRendering()
{
    m_bMeshRendering = false;
    ResetMeshStreams();
}

void VisRenderLoopHelper_cl::ResetMeshStreams()
{
    m_spStreams = nullptr;
    m_uStreamMask = 0;
    for (VSmartPtr<VTextureObject>& spTexture : m_spTextures)
        spTexture = nullptr;
}

void VisRenderLoopHelper_cl::AddMeshStreams(VisMeshBuffer_cl* pBuffer, uint32_t uStreamMask)
{
    m_spStreams = pBuffer;
    m_uStreamMask = uStreamMask;
}

void VisRenderLoopHelper_cl::BindMeshTexture(VTextureObject* pTexture, int iSampler)
{
    if (iSampler < 0 || iSampler >= MAX_SAMPLERS)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::BindMeshTexture: there is no sampler %d", iSampler);
        return;
    }
    m_spTextures[iSampler] = pTexture;
}

bool VisRenderLoopHelper_cl::CanDraw(const char* szMethod, VCompiledShaderPass* pPass) const
{
    const char* szWhy = nullptr;
    if (!m_bMeshRendering)
        szWhy = "mesh rendering has not begun";
    else if (!m_spStreams)
        szWhy = "no mesh streams were added";
    else if (!pPass)
        szWhy = "no shader pass";
    if (!szWhy)
        return true;
    Vision::Error.Warning("%s: %s; nothing drawn", szMethod, szWhy);
    return false;
}

void VisRenderLoopHelper_cl::RenderMeshes(VCompiledShaderPass* pPass, int /*iFirstPrimitive*/, int iPrimitiveCount)
{
    if (!CanDraw("VisRenderLoopHelper_cl::RenderMeshes", pPass))
        return;
    VisRecordedMeshDraw_t draw;
    draw.m_sMesh = m_spStreams->GetFilename();
    draw.m_sTexture = m_spTextures[0] ? m_spTextures[0]->GetFilename() : std::string();
    draw.m_uStreamMask = m_uStreamMask;
    draw.m_iPrimitiveCount = iPrimitiveCount;
    draw.m_iInstanceCount = 1;
    draw.m_Positions.push_back(m_mTransform.GetTranslation());
    VisFrameRecord::RecordMeshDraw(draw);
}

void VisRenderLoopHelper_cl::RenderMeshesInstanced(VCompiledShaderPass* pPass, int /*iFirstPrimitive*/,
                                                   int iPrimitiveCount, int iInstances, const float* pfMatrices)
{
    if (!CanDraw("VisRenderLoopHelper_cl::RenderMeshesInstanced", pPass))
        return;
    if (iInstances <= 0 || !pfMatrices)
        return;
    VisRecordedMeshDraw_t draw;
    draw.m_sMesh = m_spStreams->GetFilename();
    draw.m_sTexture = m_spTextures[0] ? m_spTextures[0]->GetFilename() : std::string();
    draw.m_uStreamMask = m_uStreamMask;
    draw.m_iPrimitiveCount = iPrimitiveCount;
    draw.m_iInstanceCount = iInstances;
    for (int i = 0; i < iInstances; ++i)
    {
        const float* pf = pfMatrices + 16 * static_cast<size_t>(i);
        draw.m_Positions.push_back(VisVector_cl(pf[3], pf[7], pf[11]));
    }
    VisFrameRecord::RecordMeshDraw(draw);
}

void VisRenderLoopHelper_cl::Reset()
{
    m_bMeshRendering = false;
    ResetMeshStreams();
    m_mTransform.SetIdentity();
}
