// Drawing helpers of the render loop, each draw going into the frame record
// (Platform/Vision/VisFrameRecord.h). Main thread only.
//
// Mesh buffers drawn by the program itself, between BeginMeshRendering and EndMeshRendering:
// the streams of a buffer, a texture per sampler, a transformation, then the primitives once or
// for many instances (one 4x4 matrix each), recorded with the mesh, texture and instance
// positions.
//
// The overlay pass: BeginOverlayRendering starts 2D drawing over the finished image of the
// current render context's viewport and hands out the 2D interface
// (Platform/Vision/VisRender2DInterface.h), which stays usable until EndOverlayRendering.
#pragma once

#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VRefCounter.h"

#include <cstdint>

class IVRender2DInterface;
class VCompiledShaderPass;
class VisMeshBuffer_cl;
class VisParticleGroupCollection_cl;
class VTextureObject;
class VBaseMesh;

// One entry of a mesh's surface-shader list: the surface's index and the pass it is drawn with.
struct VisSurfaceShaderEntry_t
{
    int m_iSurface = 0;
    VCompiledShaderPass* m_pPass = nullptr; // not owned
};

class VisRenderLoopHelper_cl
{
public:
    static constexpr int MAX_SAMPLERS = 16;

    void BeginMeshRendering();
    void EndMeshRendering();
    bool IsMeshRendering() const { return m_bMeshRendering; }

    // No streams, no textures.
    void ResetMeshStreams();
    // Draws from that buffer's streams (those of the mask).
    void AddMeshStreams(VisMeshBuffer_cl* pBuffer, uint32_t uStreamMask);
    // Adds a buffer of per-instance data beside the mesh's streams: from its element
    // iFirstElement on, iElementsPerInstance elements per instance, the first 64 bytes of an
    // instance's elements being its 4x4 matrix (16 floats, rows in order; the translation is
    // the fourth value of rows 0 to 2). Only one element per instance is taken here; another
    // count warns and adds nothing.
    void AddMeshStreamsEx(VisMeshBuffer_cl* pBuffer, uint32_t uStreamMask, int iFirstElement, int iElementsPerInstance);
    // Instances the next RenderMeshes draws from the per-instance buffer (the mesh's vertex
    // count is not needed here). Reset to 1 by ResetMeshStreams.
    void SetInstanceCount(int iInstances, int iVertexCount = 0);
    void BindMeshTexture(VTextureObject* pTexture, int iSampler);
    void SetMeshTransformationMatrix(const VisMatrix4x4_cl& mTransform) { m_mTransform = mTransform; }

    // Draws iPrimitiveCount primitives from iFirstPrimitive with the pass; with a per-instance
    // buffer, once per instance of SetInstanceCount, each placed by its matrix (instances past
    // the buffer's end draw nothing, reported). Outside Begin and End, without streams or
    // without a pass it draws nothing (reported).
    void RenderMeshes(VCompiledShaderPass* pPass, int iFirstPrimitive, int iPrimitiveCount);
    // The same for iInstances instances, reading a 4x4 matrix (16 floats, row-major) per
    // instance from pfMatrices.
    void RenderMeshesInstanced(VCompiledShaderPass* pPass, int iFirstPrimitive, int iPrimitiveCount, int iInstances,
                               const float* pfMatrices);

    // Starts an overlay pass over the viewport of the current render context (of the main
    // context when none is current) and returns the interface that draws in it. A pass begun
    // while another is open warns and continues that one.
    IVRender2DInterface* BeginOverlayRendering();
    // Ends the pass; the interface draws nothing (and warns) until the next Begin.
    void EndOverlayRendering();
    bool IsOverlayRendering() const;

    // Clears what the current render context draws into (recorded as a clear with the
    // colour's red, green and blue, its alpha 0..1 and the depth). The buffer mask, stencil and
    // last value choose buffers and a rectangle; this engine clears the whole picture.
    void ClearScreen(uint32_t uBufferMask, uint32_t uColour, float fDepth, int iStencil, int iFlags);

    // Draws the pass over the whole current render context (the engine's full-screen quad of
    // six vertices), with a texture or none; recorded with the pass's effect, technique,
    // constants and samplers. Without a pass it draws nothing (reported).
    void RenderFullScreenQuad(VCompiledShaderPass* pPass, VTextureObject* pTexture = nullptr);
    // The same over a quad of the context (pixels: left, top, right, bottom), with the
    // texture coordinates of its two corners and a vertex colour (0xAARRGGBB).
    void RenderQuadWithPass(VCompiledShaderPass* pPass, const float afRect[4], const float afUV[4], uint32_t uColour,
                            VTextureObject* pTexture);
    // Entity rendering of the program's own models, between BeginEntityRendering and
    // EndEntityRendering: a model drawn with a pass, scaled uniformly and moved to the
    // position (recorded as a model step of the current context).
    void BeginEntityRendering() { m_bEntityRendering = true; }
    void EndEntityRendering() { m_bEntityRendering = false; }
    bool IsEntityRendering() const { return m_bEntityRendering; }
    void RenderModelWithPass(const char* szModelFile, float fScale, const VisVector_cl& vPosition,
                             VCompiledShaderPass* pPass);
    // A mesh drawn with its transformation (rotation and translation) and a list of (surface,
    // pass) pairs, each drawing the mesh's parts of that surface with that pass, in list
    // order; recorded as one model step of the current context (its file, the translation,
    // m_iCount the entries drawn, m_iArg the first entry's surface). Entries without a pass or
    // with a surface outside the mesh are skipped (counted as not drawn).
    void RenderModelWithSurfaceShaderList(const VBaseMesh* pMesh, const VisMatrix4x4_cl& mTransform, int iEntries,
                                          const VisSurfaceShaderEntry_t* pEntries);

    // Draws the collection's particle groups, in its order, with the render flags and the
    // render context's filter mask (each recorded).
    void RenderParticleSystems(const VisParticleGroupCollection_cl* pCollection, uint32_t uRenderFlags,
                               uint32_t uFilterMask);

    // Back to the start, no pass open (test access).
    void Reset();

private:
    bool CanDraw(const char* szMethod, VCompiledShaderPass* pPass) const;

    bool m_bMeshRendering = false;
    bool m_bEntityRendering = false;
    VSmartPtr<VisMeshBuffer_cl> m_spStreams;
    uint32_t m_uStreamMask = 0;
    VSmartPtr<VisMeshBuffer_cl> m_spInstances; // AddMeshStreamsEx's buffer, or null
    uint32_t m_uInstanceStreamMask = 0;
    int m_iFirstInstance = 0;
    int m_iInstanceCount = 1;
    VSmartPtr<VTextureObject> m_spTextures[MAX_SAMPLERS];
    VisMatrix4x4_cl m_mTransform;
};

namespace Vision
{
extern VisRenderLoopHelper_cl RenderLoopHelper;
}
