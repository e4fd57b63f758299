/*
 * Turns the program's own draw calls into entries of the frame record: meshes, models, particle
 * groups, shader-pass quads, clears and 2D overlay draws. Streams, textures, instances and the
 * transformation are set beforehand and stay in the helper until a draw reads them, so a mesh draw
 * runs begin, set up, render, end. The overlay's 2D interface is one object shared by the whole
 * process; BeginOverlayRendering opens it with the viewport of that moment and EndOverlayRendering
 * closes it. A draw made without its pass open warns and leaves no entry.
 */
#include "Platform/Vision/VisRenderLoopHelper.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

VisRenderLoopHelper_cl Vision::RenderLoopHelper;

namespace
{
// The 2D interface of the overlay pass: records each draw with the viewport it was made in.
class CVisOverlay2D final : public IVRender2DInterface
{
public:
    // The pass is copied, so a viewport changed on the context while the overlay is open does not
    // move the later draws.
    void Begin(const VisOverlayPass_t& pass)
    {
        m_bOpen = true;
        m_Pass = pass;
        // Without this the label of the last draws of an earlier pass would stick to the first
        // draws of this one.
        SetDrawLabel(0, nullptr, nullptr);
    }
    void End() { m_bOpen = false; }
    bool IsOpen() const { return m_bOpen; }

    // Takes a plain list without indices, three vertices after each other forming a triangle. A
    // broken tail is dropped with a warning and the whole triangles before it are still recorded.
    void DrawTriangleList(int iVertexCount, const VisVertex2D_t* pVertices, VTextureObject* pTexture,
                          const VSimpleRenderState_t& state) override
    {
        if (!CanDraw("DrawTriangleList"))
            return;
        // A count of 0 with a null pointer passes here and leaves further down without a warning.
        // Negative counts end here, so the remainders below are 0, 1 or 2.
        if (iVertexCount < 0 || (iVertexCount > 0 && !pVertices))
        {
            Vision::Error.Warning("IVRender2DInterface::DrawTriangleList: %d vertices at %p, nothing drawn", iVertexCount,
                                  static_cast<const void*>(pVertices));
            return;
        }
        if (iVertexCount % 3 != 0)
            Vision::Error.Warning("IVRender2DInterface::DrawTriangleList: %d vertices are no whole triangles; the last %d "
                                  "are not drawn",
                                  iVertexCount, iVertexCount % 3);
        // 7 vertices give 7 - 1 = 6, two triangles; 2 vertices give 0.
        const int iDrawn = iVertexCount - iVertexCount % 3;
        // Must come before pVertices[0] is read, as the pointer may be null when the count is 0.
        if (iDrawn == 0)
            return;
        VisDraw2D_t draw = NewDraw(VIS_DRAW2D_TRIANGLES, pTexture, state);
        // The vertices keep their viewport-relative coordinates; only the bounds set below are
        // moved to back-buffer pixels.
        draw.m_Vertices.assign(pVertices, pVertices + iDrawn);
        // The box starts from the first vertex and not from zero, which would stretch it to the
        // viewport's corner. It covers the drawn vertices only, not the dropped tail.
        float fLeft = pVertices[0].x;
        float fRight = fLeft;
        float fTop = pVertices[0].y;
        float fBottom = fTop;
        for (int i = 1; i < iDrawn; ++i)
        {
            fLeft = std::min(fLeft, pVertices[i].x);
            fRight = std::max(fRight, pVertices[i].x);
            fTop = std::min(fTop, pVertices[i].y);
            fBottom = std::max(fBottom, pVertices[i].y);
        }
        SetBounds(draw, fLeft, fTop, fRight, fBottom);
        // The first vertex's colour stands for the whole draw.
        draw.m_uColour = pVertices[0].m_uColour;
        VisFrameRecord::RecordDraw2D(draw);
    }

    void DrawTexturedQuad(float fLeft, float fTop, float fRight, float fBottom, VTextureObject* pTexture, float fU0,
                          float fV0, float fU1, float fV1, uint32_t uColour, const VSimpleRenderState_t& state) override
    {
        if (!CanDraw("DrawTexturedQuad"))
            return;
        VisDraw2D_t draw = NewDraw(VIS_DRAW2D_TEXTURED_QUAD, pTexture, state);
        // The edges are taken as given, without sorting, so a quad with its left beyond its right
        // is recorded that way round.
        SetBounds(draw, fLeft, fTop, fRight, fBottom);
        draw.m_fU0 = fU0;
        draw.m_fV0 = fV0;
        draw.m_fU1 = fU1;
        draw.m_fV1 = fV1;
        draw.m_uColour = uColour;
        VisFrameRecord::RecordDraw2D(draw);
    }

    // The label holds for each draw that follows until the next call or the next Begin. Null texts
    // become empty ones, and both texts are copied, so the caller's strings may go away
    // afterwards.
    void SetDrawLabel(int iPriority, const char16_t* szText, const char* szFont) override
    {
        m_iPriority = iPriority;
        m_sText = szText ? szText : u"";
        m_sFont = szFont ? szFont : "";
    }

private:
    bool CanDraw(const char* szMethod) const
    {
        if (m_bOpen)
            return true;
        Vision::Error.Warning("IVRender2DInterface::%s: no overlay pass is open, nothing drawn", szMethod);
        return false;
    }

    // Fills what both kinds of draw share, from the open pass, the state and the label; the
    // callers add bounds, colour and vertices or texture coordinates.
    VisDraw2D_t NewDraw(VisDraw2DKind_e eKind, VTextureObject* pTexture, const VSimpleRenderState_t& state) const
    {
        VisDraw2D_t draw;
        draw.m_eKind = eKind;
        draw.m_iViewportX = m_Pass.m_iViewportX;
        draw.m_iViewportY = m_Pass.m_iViewportY;
        draw.m_iViewportWidth = m_Pass.m_iViewportWidth;
        draw.m_iViewportHeight = m_Pass.m_iViewportHeight;
        draw.m_sTexture = pTexture ? pTexture->GetFilename() : std::string();
        draw.m_uImageFrame = pTexture ? pTexture->GetImageFrame() : 0;
        draw.m_uTransparency = state.m_uTransparency;
        draw.m_uRenderFlags = state.m_uFlags;
        draw.m_uAlphaReference = state.m_uAlphaReference;
        draw.m_iPriority = m_iPriority;
        draw.m_sText = m_sText;
        draw.m_sFont = m_sFont;
        // Both callers turn back refused draws before they get here, so only textures that are
        // really drawn have their time stamp updated.
        if (pTexture)
            pTexture->UpdateTimeStamp();
        return draw;
    }

    // Viewport-relative rectangle to back-buffer pixels.
    void SetBounds(VisDraw2D_t& draw, float fLeft, float fTop, float fRight, float fBottom) const
    {
        // With the viewport at (100, 50), a left of 10 and a top of 20 become 110 and 70. The
        // viewport's size plays no part, so nothing is clipped to it.
        const float fX = static_cast<float>(m_Pass.m_iViewportX);
        const float fY = static_cast<float>(m_Pass.m_iViewportY);
        draw.m_fLeft = fX + fLeft;
        draw.m_fTop = fY + fTop;
        draw.m_fRight = fX + fRight;
        draw.m_fBottom = fY + fBottom;
    }

    bool m_bOpen = false;
    VisOverlayPass_t m_Pass;
    // What the program named for the draws (SetDrawLabel).
    int m_iPriority = 0;
    std::u16string m_sText;
    std::string m_sFont;
};

CVisOverlay2D& Overlay()
{
    // Built on the first call, which makes it usable from code that runs while other globals are
    // still being constructed.
    static CVisOverlay2D s_Overlay;
    return s_Overlay;
}
} // namespace


// Streams, textures and instances are left as they are; EndMeshRendering and ResetMeshStreams are
// what empty them. A second begin only warns, and a single end closes both.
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

// Releases the buffers and textures held. The transformation and the begun flag are not touched,
// so a matrix stays in force for later meshes until another is set.
void VisRenderLoopHelper_cl::ResetMeshStreams()
{
    m_spStreams = nullptr;
    m_uStreamMask = 0;
    m_spInstances = nullptr;
    m_uInstanceStreamMask = 0;
    m_iFirstInstance = 0;
    // One and not zero, so that a per-instance buffer added without a call of SetInstanceCount
    // still draws one instance.
    m_iInstanceCount = 1;
    for (VSmartPtr<VTextureObject>& spTexture : m_spTextures)
        spTexture = nullptr;
}

// Replaces the buffer added before instead of joining it. A null buffer is taken here and refused
// by CanDraw when something is drawn.
void VisRenderLoopHelper_cl::AddMeshStreams(VisMeshBuffer_cl* pBuffer, uint32_t uStreamMask)
{
    m_spStreams = pBuffer;
    m_uStreamMask = uStreamMask;
}

void VisRenderLoopHelper_cl::AddMeshStreamsEx(VisMeshBuffer_cl* pBuffer, uint32_t uStreamMask, int iFirstElement,
                                              int iElementsPerInstance)
{
    // A refused call leaves the per-instance buffer of an earlier call in place, together with its
    // mask and first element.
    if (!pBuffer || iFirstElement < 0 || iElementsPerInstance != 1)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::AddMeshStreamsEx: %s from element %d, %d per instance, not added",
                              pBuffer ? pBuffer->GetFilename().c_str() : "no buffer", iFirstElement, iElementsPerInstance);
        return;
    }
    m_spInstances = pBuffer;
    m_uInstanceStreamMask = uStreamMask;
    m_iFirstInstance = iFirstElement;
}

void VisRenderLoopHelper_cl::SetInstanceCount(int iInstances, int /*iVertexCount*/)
{
    // A negative count becomes 0, with which RenderMeshes draws nothing from a per-instance
    // buffer. Without such a buffer the count is not looked at.
    m_iInstanceCount = iInstances < 0 ? 0 : iInstances;
}

void VisRenderLoopHelper_cl::BindMeshTexture(VTextureObject* pTexture, int iSampler)
{
    if (iSampler < 0 || iSampler >= MAX_SAMPLERS)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::BindMeshTexture: there is no sampler %d", iSampler);
        return;
    }
    // Null empties the sampler. The mesh draws take the texture they record from sampler 0.
    m_spTextures[iSampler] = pTexture;
}

// Names the first condition that fails, in the order begun, streams, pass. After true, m_spStreams
// and pPass are both set, which is why the callers use them without further tests.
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
    draw.m_sEffect = pPass->GetEffectName();
    draw.m_uStreamMask = m_uStreamMask;
    draw.m_iPrimitiveCount = iPrimitiveCount;
    // A single draw placed by the transformation matrix. With a per-instance buffer that matrix is
    // not used, and the positions come from the instances' own.
    if (!m_spInstances)
    {
        draw.m_iInstanceCount = 1;
        draw.m_Positions.push_back(m_mTransform.GetTranslation());
        VisFrameRecord::RecordMeshDraw(draw);
        return;
    }
    // Instances from the per-instance buffer, each element's first 64 bytes a matrix.
    const std::vector<uint8_t>& bytes = m_spInstances->GetWrittenVertexBytes();
    const size_t uStride = static_cast<size_t>(m_spInstances->GetVertexDescriptor().m_iStride);
    // One past the last instance, added in 64 bits so that two large ints cannot overflow. In a
    // buffer of 10, first 4 and count 6 end at 10 and fit; count 7 ends at 11 and is refused.
    const int64_t iEnd = static_cast<int64_t>(m_iFirstInstance) + m_iInstanceCount;
    // An element shorter than 64 bytes cannot hold its matrix, and the copy below would run into
    // the next element.
    if (uStride < 16 * sizeof(float) || iEnd > m_spInstances->GetVertexCount())
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderMeshes: instances %d (+%d) are beyond the %d of '%s'; nothing "
                              "drawn",
                              m_iFirstInstance, m_iInstanceCount, m_spInstances->GetVertexCount(),
                              m_spInstances->GetFilename().c_str());
        return;
    }
    // Tested after the range, so a count of 0 still warns when the first instance lies beyond the
    // buffer's end.
    if (m_iInstanceCount == 0)
        return;
    draw.m_uStreamMask |= m_uInstanceStreamMask;
    draw.m_iInstanceCount = m_iInstanceCount;
    draw.m_iFirstInstance = m_iFirstInstance;
    draw.m_sInstances = m_spInstances->GetFilename();
    for (int i = 0; i < m_iInstanceCount; ++i)
    {
        // Copied out because a byte vector's elements need not be aligned for floats. With first 4
        // and a stride of 64, instance 2 starts at byte 6 * 64 = 384; floats 3, 7 and 11 are its
        // translation.
        float af[16];
        std::memcpy(af, bytes.data() + static_cast<size_t>(m_iFirstInstance + i) * uStride, sizeof(af));
        draw.m_Positions.push_back(VisVector_cl(af[3], af[7], af[11]));
    }
    VisFrameRecord::RecordMeshDraw(draw);
}

// Works from the caller's array alone: a buffer of AddMeshStreamsEx and the count of
// SetInstanceCount are not consulted. The matrices are read during the call, so the array need not
// outlive it.
void VisRenderLoopHelper_cl::RenderMeshesInstanced(VCompiledShaderPass* pPass, int /*iFirstPrimitive*/,
                                                   int iPrimitiveCount, int iInstances, const float* pfMatrices)
{
    if (!CanDraw("VisRenderLoopHelper_cl::RenderMeshesInstanced", pPass))
        return;
    // No instances or no matrices is not reported, unlike the conditions CanDraw tests.
    if (iInstances <= 0 || !pfMatrices)
        return;
    VisRecordedMeshDraw_t draw;
    draw.m_sMesh = m_spStreams->GetFilename();
    draw.m_sTexture = m_spTextures[0] ? m_spTextures[0]->GetFilename() : std::string();
    draw.m_sEffect = pPass->GetEffectName();
    draw.m_uStreamMask = m_uStreamMask;
    draw.m_iPrimitiveCount = iPrimitiveCount;
    draw.m_iInstanceCount = iInstances;
    for (int i = 0; i < iInstances; ++i)
    {
        // The cast keeps the product out of int, where 16 times a large index could overflow.
        const float* pf = pfMatrices + 16 * static_cast<size_t>(i);
        draw.m_Positions.push_back(VisVector_cl(pf[3], pf[7], pf[11]));
    }
    VisFrameRecord::RecordMeshDraw(draw);
}

void VisRenderLoopHelper_cl::RenderParticleSystems(const VisParticleGroupCollection_cl* pCollection,
                                                   uint32_t uRenderFlags, uint32_t uFilterMask)
{
    if (!pCollection)
        return;
    for (int i = 0; i < pCollection->GetLength(); ++i)
    {
        const VisParticleGroup_cl* pGroup = pCollection->GetEntry(i);
        // One shared bit is enough: a group mask of 6 meets a filter of 4 but not one of 1. A
        // filter of 0 draws no group.
        if (!pGroup || !(pGroup->GetVisibleBitmask() & uFilterMask))
            continue;
        VisRecordedParticleDraw_t draw;
        draw.m_sGroup = pGroup->GetName();
        draw.m_uRenderFlags = uRenderFlags;
        draw.m_uFilterMask = uFilterMask;
        VisFrameRecord::RecordParticleDraw(draw);
    }
}

// An open overlay is closed without an end entry in the frame record, unlike in
// EndOverlayRendering.
void VisRenderLoopHelper_cl::Reset()
{
    m_bMeshRendering = false;
    m_bEntityRendering = false;
    ResetMeshStreams();
    m_mTransform.SetIdentity();
    Overlay().End();
}

// Hands out the same object each time and never null, so a pointer kept from an earlier pass works
// again in the next.
IVRender2DInterface* VisRenderLoopHelper_cl::BeginOverlayRendering()
{
    CVisOverlay2D& overlay = Overlay();
    if (overlay.IsOpen())
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::BeginOverlayRendering: an overlay pass is open already");
        // The open pass keeps its viewport, and no second begin goes into the record.
        return &overlay;
    }
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    if (!pContext)
        pContext = VisRenderContext_cl::GetMainRenderContext();
    VisOverlayPass_t pass;
    pContext->GetViewport(pass.m_iViewportX, pass.m_iViewportY, pass.m_iViewportWidth, pass.m_iViewportHeight);
    // Recorded before the interface opens, and the end after it closes, so that the overlay's
    // draws lie between the two entries.
    VisFrameRecord::RecordBeginOverlay(pass);
    overlay.Begin(pass);
    return &overlay;
}

void VisRenderLoopHelper_cl::EndOverlayRendering()
{
    CVisOverlay2D& overlay = Overlay();
    if (!overlay.IsOpen())
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::EndOverlayRendering: no overlay pass is open");
        return;
    }
    overlay.End();
    VisFrameRecord::RecordEndOverlay();
}

bool VisRenderLoopHelper_cl::IsOverlayRendering() const { return Overlay().IsOpen(); }

namespace
{
// The record of a pass drawn over the current context.
VisRecordedPassDraw_t PassDrawOf(const VCompiledShaderPass& pass, VTextureObject* pTexture)
{
    // With no context current the context's name keeps the record's default.
    VisRecordedPassDraw_t draw;
    if (const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        draw.m_sContext = pContext->GetName();
    draw.m_sEffect = pass.GetEffectName();
    draw.m_sTechnique = pass.GetTechniqueName();
    draw.m_iPass = pass.GetIndexInTechnique();
    if (pTexture)
        draw.m_sTexture = pTexture->GetFilename();
    // An unbound sampler still adds an empty name, so that a place in the list is the sampler's
    // number.
    for (int i = 0; i < pass.GetSamplerCount(); ++i)
    {
        const VTextureObject* pBound = pass.GetSamplerTexture(i);
        draw.m_Samplers.push_back(pBound ? pBound->GetFilename() : std::string());
    }
    draw.m_Constants = pass.GetWrittenConstants();
    return draw;
}
} // namespace

void VisRenderLoopHelper_cl::RenderFullScreenQuad(VCompiledShaderPass* pPass, VTextureObject* pTexture)
{
    if (!pPass)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderFullScreenQuad: no shader pass, nothing drawn");
        return;
    }
    VisRecordedPassDraw_t draw = PassDrawOf(*pPass, pTexture);
    draw.m_bFullScreen = true;
    int iWidth = 0;
    int iHeight = 0;
    // The size is the whole target's and not the viewport's. With no context current it is the
    // main context's.
    VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext();
    (pContext ? pContext : VisRenderContext_cl::GetMainRenderContext())->GetSize(iWidth, iHeight);
    draw.m_afRect[2] = static_cast<float>(iWidth);
    draw.m_afRect[3] = static_cast<float>(iHeight);
    VisFrameRecord::RecordPassDraw(draw);
}

void VisRenderLoopHelper_cl::RenderQuadWithPass(VCompiledShaderPass* pPass, const float afRect[4], const float afUV[4],
                                                uint32_t uColour, VTextureObject* pTexture)
{
    if (!pPass || !afRect || !afUV)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderQuadWithPass: no shader pass or no quad, nothing drawn");
        return;
    }
    VisRecordedPassDraw_t draw = PassDrawOf(*pPass, pTexture);
    // Measured by the record's arrays: a parameter written as an array is a pointer, and sizeof
    // would give the pointer's size. Both inputs must hold four floats.
    std::memcpy(draw.m_afRect, afRect, sizeof(draw.m_afRect));
    std::memcpy(draw.m_afUV, afUV, sizeof(draw.m_afUV));
    draw.m_uColour = uColour;
    VisFrameRecord::RecordPassDraw(draw);
}

void VisRenderLoopHelper_cl::RenderModelWithPass(const char* szModelFile, float fScale, const VisVector_cl& vPosition,
                                                 VCompiledShaderPass* pPass)
{
    if (!m_bEntityRendering)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderModelWithPass: entity rendering has not begun, nothing drawn");
        return;
    }
    VisRecordedRenderStep_t step;
    step.m_eStep = VIS_STEP_MODEL;
    if (const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        step.m_sContext = pContext->GetName();
    step.m_sText = szModelFile ? szModelFile : "";
    step.m_fScale = fScale;
    step.m_vPosition = vPosition;
    // The model file is only named, not loaded, and a missing pass is recorded as -1 without a
    // warning.
    step.m_iArg = pPass ? pPass->GetIndexInTechnique() : -1;
    VisFrameRecord::RecordRenderStep(step);
}

void VisRenderLoopHelper_cl::RenderModelWithSurfaceShaderList(const VBaseMesh* pMesh, const VisMatrix4x4_cl& mTransform,
                                                              int iEntries, const VisSurfaceShaderEntry_t* pEntries)
{
    if (!m_bEntityRendering)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderModelWithSurfaceShaderList: entity rendering has not begun, "
                              "nothing drawn");
        return;
    }
    if (!pMesh)
    {
        Vision::Error.Warning("VisRenderLoopHelper_cl::RenderModelWithSurfaceShaderList: no mesh, nothing drawn");
        return;
    }
    VisRecordedRenderStep_t step;
    step.m_eStep = VIS_STEP_MODEL;
    if (const VisRenderContext_cl* pContext = VisRenderContext_cl::GetCurrentContext())
        step.m_sContext = pContext->GetName();
    step.m_sText = pMesh->GetFilename();
    step.m_vPosition = mTransform.GetTranslation();
    step.m_iArg = -1;
    // A null list ends the loop at once; the step is then recorded with no entries and -1 as its
    // surface.
    for (int i = 0; pEntries && i < iEntries; ++i)
    {
        if (!pEntries[i].m_pPass || pEntries[i].m_iSurface < 0 || pEntries[i].m_iSurface >= pMesh->GetSurfaceCount())
            continue;
        // A count of 0 marks the first entry that is drawn. For a mesh of 4 surfaces, entries for
        // surfaces 9, 2 and 1, each with a pass, give surface 2 and a count of 2.
        if (step.m_iCount == 0)
            step.m_iArg = pEntries[i].m_iSurface;
        ++step.m_iCount;
    }
    VisFrameRecord::RecordRenderStep(step);
}

void VisRenderLoopHelper_cl::ClearScreen(uint32_t, uint32_t uColour, float fDepth, int, int)
{
    VisRecordedClear_t clear;
    // 0x80FF0000 splits into the colour 0xFF0000 and the alpha 128 / 255, about 0.5.
    clear.m_uColour = uColour & 0xFFFFFFu;
    clear.m_fAlpha = static_cast<float>(uColour >> 24) / 255.0f;
    clear.m_fDepth = fDepth;
    VisFrameRecord::RecordClear(clear);
}
