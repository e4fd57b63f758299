/*
 * Runs the drawing of a frame and writes what is drawn into the frame record. The renderer keeps
 * nodes in slots, a node keeps contexts and post-processors, and RenderContexts draws the ordinary
 * contexts before the post-processors. A context becomes current when it renders and then either
 * hands over to its render loop or records the scene itself: entities, static geometry and mesh
 * objects. Visibility collectors work beside this, filling a set that is asked through
 * IsEntityVisible. The main and the current context are held in process-wide pointers that
 * VisRenderer_cl::Reset releases.
 */
#include "Platform/Vision/VisRenderer.h"

#include "Platform/Vision/Scene/VisParticleEffect.h"

#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisSurfaceTextureSet.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisScreenMask.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionSettings.h"

#include <algorithm>
#include <utility>
#include <cmath>

VisRenderer_cl Vision::Renderer;

namespace
{
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float RADIANS_TO_DEGREES = 57.295776f;

// Returned by reference so that callers can fill or empty it. The pointer is built on first use
// and holds a reference, which keeps the main context alive until Reset.
VSmartPtr<VisRenderContext_cl>& MainContext()
{
    static VSmartPtr<VisRenderContext_cl> s_spMain;
    return s_spMain;
}

// Holds a reference too: a context dropped by its node stays alive as long as it is the current
// one.
VSmartPtr<VisRenderContext_cl>& CurrentContext()
{
    static VSmartPtr<VisRenderContext_cl> s_spCurrent;
    return s_spCurrent;
}

// Without a camera the record keeps its default values.
VisRecordedCamera_t RecordCamera(const VisContextCamera_cl* pCamera)
{
    VisRecordedCamera_t camera;
    if (pCamera)
    {
        camera.m_vPosition = pCamera->GetPosition();
        camera.m_mRotation = pCamera->GetRotationMatrix();
        camera.m_sLabel = pCamera->GetLabel();
    }
    return camera;
}

// Whether the entity draws anything: a model with a surface.
bool ShowsAModel(const VisBaseEntity_cl* pEntity)
{
    const VDynamicMesh* pMesh = pEntity->GetMesh();
    return pMesh && pMesh->GetSurfaceCount() > 0;
}

// The techniques the entity's surfaces were drawn with (its own shader set's or the surfaces'),
// their effects and fifth samplers, and the bones it posed.
void RecordEntityShading(const VisBaseEntity_cl* pEntity, VisRecordedEntity_t& entity)
{
    const VisShaderSet_cl* pSet = pEntity->GetShaderSet();
    entity.m_bOwnShaderSet = pSet != nullptr;
    const VDynamicMesh* pMesh = pEntity->GetMesh();
    const size_t uSurfaces = static_cast<size_t>(pMesh ? pMesh->GetSurfaceCount() : 0);
    // One entry per surface in both lists, so that an index is the surface's number; without a
    // mesh both become empty.
    entity.m_SurfaceEffects.resize(uSurfaces);
    entity.m_Sampler4Textures.resize(uSurfaces);
    for (size_t i = 0; i < uSurfaces; ++i)
    {
        const VisSurface_cl* pSurface = pMesh->GetSurface(static_cast<int>(i));
        // The entity's own shader set is asked first, and a surface it has no technique for falls
        // back to the surface's own.
        const VCompiledTechnique* pTechnique = pSet ? pSet->GetTechnique(pSurface) : nullptr;
        if (!pTechnique)
            pTechnique = pSurface->GetTechnique();
        // The first pass alone names the effect, whatever passes follow it in the technique.
        const VCompiledShaderPass* pPass = pTechnique ? pTechnique->GetShader(0) : nullptr;
        entity.m_SurfaceEffects[i] = pPass ? pPass->GetEffectName() : std::string();
        // Index 4 exists only from five samplers on, so a pass with four gives an empty name.
        const VTextureObject* pDecal = pPass && pPass->GetSamplerCount() > 4 ? pPass->GetSamplerTexture(4) : nullptr;
        entity.m_Sampler4Textures[i] = pDecal ? pDecal->GetFilename() : std::string();
    }
    // The record may still hold another entity's bones, and an entity without an animation
    // configuration skips the block below, so both fields are emptied first.
    entity.m_CustomBones.clear();
    entity.m_bAnimFrozen = false;
    if (VisAnimConfig_cl* pConfig = pEntity->GetAnimConfig())
    {
        entity.m_bAnimFrozen = pConfig->IsFrozen();
        for (const VisCustomBone_t& bone : pConfig->GetFinalResult()->GetCustomBones())
        {
            VisRecordedBone_t recorded;
            recorded.m_iBone = bone.m_iBone;
            recorded.m_bRotation = bone.m_bRotation;
            recorded.m_afRotation[0] = bone.m_qRotation.x;
            recorded.m_afRotation[1] = bone.m_qRotation.y;
            recorded.m_afRotation[2] = bone.m_qRotation.z;
            recorded.m_afRotation[3] = bone.m_qRotation.w;
            recorded.m_bTranslation = bone.m_bTranslation;
            recorded.m_vTranslation = bone.m_vTranslation;
            entity.m_CustomBones.push_back(recorded);
        }
    }
}

// The entity as drawn, written over the record (whose texts and lists keep their room).
void RecordEntity(const VisBaseEntity_cl* pEntity, VisRecordedEntity_t& entity)
{
    entity.m_pObject = pEntity;
    entity.m_iContext = -1;
    entity.m_vPosition = pEntity->GetPosition();
    entity.m_mRotation = pEntity->GetRotationMatrix();
    entity.m_vScaling = pEntity->GetScaling();
    entity.m_bCastShadows = pEntity->GetCastShadows();
    entity.m_iSortingKey = pEntity->GetPrimarySortingKey();
    // Emptied before the conditional parts: an entity without a mesh or a running sequence skips
    // them and would otherwise show the values of the entity recorded here before.
    entity.m_sMesh.clear();
    entity.m_iSurfaceCount = 0;
    entity.m_sAnimSequence.clear();
    entity.m_fAnimTime = 0.0f;
    const VDynamicMesh* pMesh = pEntity->GetMesh();
    const int iSurfaces = pMesh ? pMesh->GetSurfaceCount() : 0;
    entity.m_DiffuseTextures.resize(static_cast<size_t>(iSurfaces));
    if (pMesh)
    {
        entity.m_sMesh = pMesh->GetFilename();
        entity.m_iSurfaceCount = iSurfaces;
        const VisSurfaceTextureSet_cl* pSet = pEntity->GetCustomTextureSet();
        for (int i = 0; i < iSurfaces; ++i)
        {
            const VTextureObject* pTexture = pMesh->GetSurface(i)->GetBaseTexture();
            // A custom set replaces the mesh's textures completely. A surface it has no entry or
            // no diffuse texture for is recorded without a texture, not with the mesh's base
            // texture.
            if (pSet)
            {
                const VisSurfaceTextures_cl* pTextures = pSet->GetTextures(i);
                pTexture = pTextures ? pTextures->m_spDiffuseTexture.GetPtr() : nullptr;
            }
            std::string& sTexture = entity.m_DiffuseTextures[static_cast<size_t>(i)];
            if (pTexture)
                sTexture = pTexture->GetFilename();
            else
                sTexture.clear();
        }
    }
    RecordEntityShading(pEntity, entity);
    // If one link of this chain is missing, the sequence stays empty and its time 0.
    if (const VisAnimConfig_cl* pConfig = pEntity->GetAnimConfig())
        if (const VisSkeletalAnimControl_cl* pControl = pConfig->GetControl())
            if (const VisAnimSequence_cl* pSequence = pControl->GetAnimSequence())
            {
                entity.m_sAnimSequence = pSequence->GetName();
                entity.m_fAnimTime = pControl->GetCurrentSequenceTime();
            }
}

// Width over height of what the nodes draw into: the window, or the desktop before it opens.
float RenderTargetAspect()
{
    // 1920 by 1080 gives about 1.78. The desktop's size steps in when either side of the window is
    // still 0.
    float fWidth = static_cast<float>(Vision::Video.GetXRes());
    float fHeight = static_cast<float>(Vision::Video.GetYRes());
    if (fWidth <= 0.0f || fHeight <= 0.0f)
    {
        const VisionSettings settings = VisionSettings::Get();
        fWidth = static_cast<float>(settings.m_iDesktopWidth);
        fHeight = static_cast<float>(settings.m_iDesktopHeight);
    }
    return fWidth / fHeight;
}

// Every mesh buffer object in the scene, in ascending order (creation order among equals),
// written over the first records of the list, which are kept from one drawing to the next: their
// texts and lists keep their room, so that frames of the same meshes need no new memory. The
// number of records written.
size_t RecordMeshObjects(std::vector<VisRecordedMeshObject_t>& objects)
{
    // (order, index) of the objects shown: the index breaks ties as a stable sort would.
    static thread_local std::vector<std::pair<int, int>> s_Shown;
    // The list keeps its memory between calls, and each thread has its own.
    s_Shown.clear();
    const int iCount = VisMeshBufferObject_cl::GetObjectCount();
    for (int i = 0; i < iCount; ++i)
    {
        const VisMeshBufferObject_cl* pObject = VisMeshBufferObject_cl::GetObject(i);
        if (pObject->GetVisibleBitmask() != 0) // else switched off for every context
            s_Shown.emplace_back(pObject->GetOrder(), i);
    }
    // Pairs compare by order and then by index, so (5, 0), (2, 1), (5, 2) become (2, 1), (5, 0),
    // (5, 2).
    std::sort(s_Shown.begin(), s_Shown.end());
    // The list only grows. Records past the returned count are left from an earlier drawing and
    // must not be read as part of this one.
    if (objects.size() < s_Shown.size())
        objects.resize(s_Shown.size());
    for (size_t u = 0; u < s_Shown.size(); ++u)
    {
        const VisMeshBufferObject_cl* pObject = VisMeshBufferObject_cl::GetObject(s_Shown[u].second);
        VisRecordedMeshObject_t& record = objects[u];
        record.m_pObject = pObject;
        record.m_iContext = -1;
        record.m_iOrder = pObject->GetOrder();
        record.m_vPosition = pObject->GetPosition();
        record.m_mRotation = pObject->GetRotationMatrix();
        // Cleared before the test for a buffer, since an object without one leaves the loop body
        // there and must not keep the mesh of the object recorded here before.
        record.m_sMesh.clear();
        record.m_sTexture.clear();
        record.m_iPrimitiveType = 0;
        record.m_Positions.clear();
        record.m_Colours.clear();
        record.m_Indices.clear();
        const VisMeshBuffer_cl* pBuffer = pObject->GetMeshBuffer();
        if (!pBuffer)
            continue;
        record.m_sMesh = pBuffer->GetFilename();
        if (const VTextureObject* pTexture = pBuffer->GetBaseTexture())
            record.m_sTexture = pTexture->GetFilename();
        record.m_iPrimitiveType = pBuffer->GetPrimitiveType();
        if (const auto& spVertices = pBuffer->GetVertexBuffer())
        {
            // The smaller of what is stored and what the buffer counts, with a negative count
            // taken as 0. Of 100 stored vertices a count of 60 takes 60, and a count of 200 takes
            // 100.
            const size_t uVertices = std::min(spVertices->size(), static_cast<size_t>(std::max(pBuffer->GetVertexCount(), 0)));
            record.m_Positions.resize(uVertices);
            record.m_Colours.resize(uVertices);
            for (size_t v = 0; v < uVertices; ++v)
            {
                const VisModelVertex_t& vertex = (*spVertices)[v];
                record.m_Positions[v] = VisVector_cl(vertex.m_afPosition[0], vertex.m_afPosition[1], vertex.m_afPosition[2]);
                record.m_Colours[v] = vertex.m_uColor;
            }
        }
        // Limited in the same way as the vertices. A buffer without indices leaves the list empty.
        if (const auto& spIndices = pBuffer->GetIndexBuffer())
            record.m_Indices.assign(spIndices->begin(),
                                    spIndices->begin() + std::min(spIndices->size(), static_cast<size_t>(std::max(pBuffer->GetIndexCount(), 0))));
    }
    return s_Shown.size();
}
} // namespace

// Each context starts with a camera of its own, and a null name becomes an empty one.
VisRenderContext_cl::VisRenderContext_cl(const char* szName, float fRenderPriority)
    : m_sName(szName ? szName : ""), m_fRenderPriority(fRenderPriority), m_spCamera(new VisContextCamera_cl)
{
}

// The collector may have been given to another context in the meantime; its pointer then names
// that one and is left alone.
VisRenderContext_cl::~VisRenderContext_cl()
{
    // A collector that outlives its context must not point at it.
    if (m_spVisibilityCollector && m_spVisibilityCollector->GetContext() == this)
        m_spVisibilityCollector->SetContext(nullptr);
}

IVisVisibilityCollector_cl::~IVisVisibilityCollector_cl() = default;

void VisRenderContext_cl::SetVisibilityCollector(IVisVisibilityCollector_cl* pCollector, bool /*bNotifyFrameEnd*/)
{
    // Has to come before the assignment below, which may release the last reference to the old
    // collector. Setting the same collector again skips this step, and null just takes the old one
    // off.
    if (m_spVisibilityCollector && m_spVisibilityCollector != pCollector && m_spVisibilityCollector->GetContext() == this)
        m_spVisibilityCollector->SetContext(nullptr);
    m_spVisibilityCollector = pCollector;
    if (pCollector)
        pCollector->SetContext(this);
}

// Takes effect until another context is activated or the renderer is reset; the end of a rendering
// does not undo it.
void VisRenderContext_cl::Activate() { CurrentContext() = this; }

// From here on GetViewport gives these four values as they are and no longer follows the size of
// the window or render target.
void VisRenderContext_cl::SetViewport(int iX, int iY, int iWidth, int iHeight)
{
    m_bViewportSet = true;
    m_iViewport[0] = iX;
    m_iViewport[1] = iY;
    m_iViewport[2] = iWidth;
    m_iViewport[3] = iHeight;
}

// Null takes the target away, after which GetSize reports the window's size again. Other indices
// warn and leave target 0 as it was.
void VisRenderContext_cl::SetRenderTarget(int iIndex, VTextureObject* pTexture)
{
    if (iIndex != 0)
    {
        Vision::Error.Warning("VisRenderContext_cl::SetRenderTarget: '%s': only render target 0 is kept", m_sName.c_str());
        return;
    }
    m_spRenderTarget = pTexture;
}

VTextureObject* VisRenderContext_cl::GetRenderTarget(int iIndex) const { return iIndex == 0 ? m_spRenderTarget.GetPtr() : nullptr; }

// Asked afresh on each call, so a context without a target follows the window as its resolution
// changes.
void VisRenderContext_cl::GetSize(int& iWidth, int& iHeight) const
{
    if (m_spRenderTarget)
    {
        iWidth = m_spRenderTarget->GetTextureWidth();
        iHeight = m_spRenderTarget->GetTextureHeight();
        return;
    }
    iWidth = Vision::Video.GetXRes();
    iHeight = Vision::Video.GetYRes();
}

void VisRenderContext_cl::ResolveToTexture(VTextureObject* pTexture, int, int, int, int)
{
    if (!pTexture)
    {
        Vision::Error.Warning("VisRenderContext_cl::ResolveToTexture: '%s': no texture to copy into", m_sName.c_str());
        return;
    }
    // No pixels are copied here. The texture is marked with the number of the open frame, which
    // the overlay's draws record beside its name as their image frame. The rectangle arguments are
    // not used.
    pTexture->SetImageFrame(VisFrameRecord::GetOpenFrameNumber());
    VisRecordedResolve_t resolve;
    resolve.m_sContext = m_sName;
    resolve.m_sTexture = pTexture->GetFilename();
    VisFrameRecord::RecordResolve(resolve);
}

void VisRenderContext_cl::GetViewport(int& iX, int& iY, int& iWidth, int& iHeight) const
{
    if (!m_bViewportSet)
    {
        iX = 0;
        iY = 0;
        GetSize(iWidth, iHeight);
        return;
    }
    iX = m_iViewport[0];
    iY = m_iViewport[1];
    iWidth = m_iViewport[2];
    iHeight = m_iViewport[3];
}

void VisRenderContext_cl::SetFOV(float fHorizontal, float fVertical)
{
    m_fFovX = fHorizontal;
    m_fFovY = fVertical;
}

void VisRenderContext_cl::GetFOV(float& fHorizontal, float& fVertical) const
{
    fHorizontal = m_fFovX;
    fVertical = m_fFovY;
}

// Gives the point in pixels of the viewport and true when it lies in front of the camera. Behind
// the camera the result is false but fX and fY are still written; the earlier exits leave them
// untouched.
bool VisRenderContext_cl::Project2D(const VisVector_cl& vPoint, float& fX, float& fY) const
{
    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
    GetViewport(iX, iY, iWidth, iHeight);
    if (iWidth <= 0 || iHeight <= 0)
        return false;

    // The point in the camera's frame: forward, left, up.
    VisVector_cl vEye;
    VisMatrix3x3_cl mRotation;
    if (const VisContextCamera_cl* pCamera = m_spCamera)
    {
        vEye = pCamera->GetPosition();
        mRotation = pCamera->GetRotationMatrix();
    }
    const float fDx = vPoint.x - vEye.x;
    const float fDy = vPoint.y - vEye.y;
    const float fDz = vPoint.z - vEye.z;
    // The rotation's columns are the camera's forward, left and up axes. A dot product with each
    // one turns the world offset into the camera's frame, which saves inverting the matrix.
    const float fForward = mRotation(0, 0) * fDx + mRotation(1, 0) * fDy + mRotation(2, 0) * fDz;
    const float fLeft = mRotation(0, 1) * fDx + mRotation(1, 1) * fDy + mRotation(2, 1) * fDz;
    const float fUp = mRotation(0, 2) * fDx + mRotation(1, 2) * fDy + mRotation(2, 2) * fDz;
    // On the camera's plane nothing can be computed; behind it the point comes out mirrored.
    if (!(std::fabs(fForward) > 1e-6f))
        return false;

    // Tangents of half the angles, the half extents of the view at distance 1: 90 degrees gives 1.
    const float fHalfX = std::tan(m_fFovX * 0.5f * DEGREES_TO_RADIANS);
    float fHalfY = std::tan(m_fFovY * 0.5f * DEGREES_TO_RADIANS);
    // No vertical angle means square pixels: at 1280 by 720 and 90 degrees across, 1 * 720 / 1280
    // = 0.5625.
    if (m_fFovY <= 0.0f)
        fHalfY = fHalfX * static_cast<float>(iHeight) / static_cast<float>(iWidth);
    // Written as negations so that a NaN is turned away as well as zero and negative extents,
    // before they are divided by.
    if (!(fHalfX > 0.0f) || !(fHalfY > 0.0f))
        return false;
    // Left and up run against pixel x and y, hence the subtractions. In a viewport of 1280 by 720
    // at the origin with 90 degrees, a point 10 ahead and 5 to the left gets x = 640 * (1 - 0.5) =
    // 320 and y = 360.
    fX = static_cast<float>(iX) + static_cast<float>(iWidth) * 0.5f * (1.0f - fLeft / (fForward * fHalfX));
    fY = static_cast<float>(iY) + static_cast<float>(iHeight) * 0.5f * (1.0f - fUp / (fForward * fHalfY));
    return fForward > 0.0f;
}

// Records the scene as a whole: each entity that is not hidden, the static geometry of each zone
// and the mesh objects. The context's collector is not asked, so entities out of view are recorded
// too.
void VisRenderContext_cl::RenderScene()
{
    ++m_iRenders;
    VisRecordedContext_t context;
    context.m_sName = m_sName;
    context.m_fPriority = m_fRenderPriority;
    // -1 stands for a rendering outside a node, as when RenderMainContextLoop draws with no node
    // current.
    context.m_iNode = Vision::Renderer.GetCurrentRendererNode() ? VisFrameRecord::GetCurrentNodeIndex() : -1;
    context.m_Camera = RecordCamera(m_spCamera);
    if (m_spRenderTarget)
        context.m_sRenderTarget = m_spRenderTarget->GetFilename();
    // The entities are written into records kept from one drawing to the next, which the frame
    // record takes and hands back with the room of records it let go of.
    static thread_local std::vector<VisRecordedEntity_t> s_Entities;
    size_t uEntities = 0;
    const int iCount = VisBaseEntity_cl::GetEntityCount();
    for (int i = 0; i < iCount; ++i)
    {
        const VisBaseEntity_cl* pEntity = VisBaseEntity_cl::GetEntity(i);
        if (pEntity->IsHidden())
            continue;
        // The list grows only when its records run out. With five entities, two of them hidden,
        // three records are filled, and those behind them may be old.
        if (uEntities == s_Entities.size())
            s_Entities.emplace_back();
        RecordEntity(pEntity, s_Entities[uEntities++]);
    }
    std::vector<VisRecordedStaticGeometry_t> geometry;
    const IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    // Static geometry is gathered zone by zone, so an instance listed in two zones gives two
    // records that differ in their zone.
    for (int iZone = 0; iZone < pScene->GetNumVisibilityZones(); ++iZone)
    {
        const VisVisibilityZone_cl* pZone = pScene->GetVisibilityZone(iZone);
        for (int i = 0; i < pZone->GetStaticGeometryInstanceCount(); ++i)
        {
            const VisStaticGeometryInstance_cl* pInstance = pZone->GetStaticGeometryInstance(i);
            VisRecordedStaticGeometry_t piece;
            piece.m_sMesh = pInstance->GetMeshName();
            piece.m_iSubmesh = pInstance->GetSubmeshIndex();
            piece.m_iZone = iZone;
            piece.m_vBoxMin = pInstance->GetBoundingBox().m_vMin;
            piece.m_vBoxMax = pInstance->GetBoundingBox().m_vMax;
            geometry.push_back(piece);
        }
    }
    // The mesh objects' records go the way of the entities'.
    static thread_local std::vector<VisRecordedMeshObject_t> s_MeshObjects;
    const size_t uMeshObjects = RecordMeshObjects(s_MeshObjects);
    // Both counts go along because the kept lists may be longer than what this drawing filled.
    VisFrameRecord::RecordContext(context, s_Entities, uEntities, geometry, s_MeshObjects, uMeshObjects);
}

// Activates first, so that what the render loop draws through the loop helper finds this context
// as the current one.
void VisRenderContext_cl::Render()
{
    Activate();
    // Without a loop the scene is recorded directly. With one the loop decides what is drawn, and
    // the scene appears only if the loop asks for it.
    if (!m_spRenderLoop)
    {
        RenderScene();
        return;
    }
    ++m_iRenders;
    VisRecordedRenderLoop_t loop;
    loop.m_sContext = m_sName;
    loop.m_iNode = Vision::Renderer.GetCurrentRendererNode() ? VisFrameRecord::GetCurrentNodeIndex() : -1;
    // Recorded ahead of the call below, so that the loop's own draws follow its entry.
    VisFrameRecord::RecordRenderLoop(loop);
    // The loop may let go of itself (a context given another loop while it runs).
    VSmartPtr<IVisRenderLoop_cl> spLoop = m_spRenderLoop;
    spLoop->OnDoRenderLoop(nullptr);
}

void VisRenderContext_cl::SetCustomProjectionMatrix(const VisMatrix4x4_cl* pMatrix)
{
    // Keeps a copy of its own, so the caller's matrix may go away; null removes the one set
    // before.
    m_pCustomProjection.reset(pMatrix ? new VisMatrix4x4_cl(*pMatrix) : nullptr);
}

namespace
{
// What a context's view holds: the planes of its frustum (normals out of the volume), and the
// camera's position for the entities' own far clip.
struct SCollectorView
{
    // A point is outside a plane when a * x + b * y + c * z + d is above 0; the tests below depend
    // on that sign.
    VisFrustum_cl m_Frustum;
    VisVector_cl m_vEye;
};

// Position and rotation come from the camera passed in, which may be the collector's own; angles,
// clip planes and viewport come from the context.
SCollectorView CollectorViewOf(const VisRenderContext_cl& context, const VisContextCamera_cl* pCamera)
{
    SCollectorView view;
    VisMatrix3x3_cl mRotation;
    if (pCamera)
    {
        view.m_vEye = pCamera->GetPosition();
        mRotation = pCamera->GetRotationMatrix();
    }
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    context.GetFOV(fFovX, fFovY);
    if (fFovY <= 0.0f)
    {
        // As the context projects: the vertical angle from the viewport's aspect.
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        context.GetViewport(iX, iY, iWidth, iHeight);
        // Height over width here, the inverse of RenderTargetAspect. 1280 by 720 gives 0.5625,
        // which turns 90 degrees across into about 58.7 upright; a viewport without a size counts
        // as square.
        const float fAspect = iWidth > 0 && iHeight > 0 ? static_cast<float>(iHeight) / static_cast<float>(iWidth) : 1.0f;
        fFovY = 2.0f * std::atan(std::tan(fFovX * 0.5f * DEGREES_TO_RADIANS) * fAspect) * RADIANS_TO_DEGREES;
    }
    float fNear = 0.0f;
    float fFar = 0.0f;
    context.GetClipPlanes(fNear, fFar);
    view.m_Frustum.Set(view.m_vEye, mRotation, fFovX, fFovY, fFar);
    if (view.m_Frustum.m_iPlaneCount == 0)
    {
        // A view that cannot be made (no angle, no far distance) sees nothing: one plane with
        // everything outside it.
        view.m_Frustum.m_Planes[0] = VisFrustum_cl::Plane{0.0f, 0.0f, 0.0f, 1.0f};
        // With a zero normal the sum is 1 for any corner, which is above 0, so CollectorReaches
        // refuses each box.
        view.m_Frustum.m_iPlaneCount = 1;
        return view;
    }
    // The near plane, its normal back towards the camera.
    const VisVector_cl vForward = mRotation.GetColumn(0);
    // How far along the view direction the eye lies. For an eye at x = 10 looking along +x with
    // the near distance 2, the plane is (-1, 0, 0, 12): x = 11 gives 1, outside, and x = 13 gives
    // -1, inside.
    const float fEyeAlong = vForward.x * view.m_vEye.x + vForward.y * view.m_vEye.y + vForward.z * view.m_vEye.z;
    // Added behind the planes that Set made, with a negative near distance taken as 0.
    view.m_Frustum.m_Planes[view.m_Frustum.m_iPlaneCount++] =
        VisFrustum_cl::Plane{-vForward.x, -vForward.y, -vForward.z, fEyeAlong + std::max(fNear, 0.0f)};
    return view;
}

// The entity's model box as the entity stands: the eight corners rotated, scaled and moved,
// then boxed again.
VisBoundingBox_cl CollectorWorldBox(const VisBaseEntity_cl& entity, const VisBoundingBox_cl& modelBox)
{
    const VisMatrix3x3_cl& mRotation = entity.GetRotationMatrix();
    const VisVector_cl& vScale = entity.GetScaling();
    const VisVector_cl& vPosition = entity.GetPosition();
    // A placeholder that corner 0 replaces.
    VisBoundingBox_cl box(vPosition, vPosition);
    // The three bits of the number choose minimum or maximum per axis: corner 5, binary 101, is
    // maximum x, minimum y, maximum z. Scaling comes before the rotation, so it acts along the
    // model's own axes.
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        const float x = ((iCorner & 1) ? modelBox.m_vMax.x : modelBox.m_vMin.x) * vScale.x;
        const float y = ((iCorner & 2) ? modelBox.m_vMax.y : modelBox.m_vMin.y) * vScale.y;
        const float z = ((iCorner & 4) ? modelBox.m_vMax.z : modelBox.m_vMin.z) * vScale.z;
        const VisVector_cl vCorner(vPosition.x + mRotation(0, 0) * x + mRotation(0, 1) * y + mRotation(0, 2) * z,
                                   vPosition.y + mRotation(1, 0) * x + mRotation(1, 1) * y + mRotation(1, 2) * z,
                                   vPosition.z + mRotation(2, 0) * x + mRotation(2, 1) * y + mRotation(2, 2) * z);
        // Starting from a real corner matters for models whose origin lies outside their box;
        // starting from the position would stretch the result to it.
        if (iCorner == 0)
            box = VisBoundingBox_cl(vCorner, vCorner);
        box.m_vMin = VisVector_cl(std::min(box.m_vMin.x, vCorner.x), std::min(box.m_vMin.y, vCorner.y), std::min(box.m_vMin.z, vCorner.z));
        box.m_vMax = VisVector_cl(std::max(box.m_vMax.x, vCorner.x), std::max(box.m_vMax.y, vCorner.y), std::max(box.m_vMax.z, vCorner.z));
    }
    return box;
}

// False when the box lies wholly outside one of the planes.
bool CollectorReaches(const VisFrustum_cl& frustum, const VisBoundingBox_cl& box)
{
    // Errs towards keeping. A box near an edge of the view can be outside it without being wholly
    // outside one single plane, and it then passes, as does a box that just touches a plane.
    for (uint32_t i = 0; i < frustum.m_iPlaneCount; ++i)
    {
        const VisFrustum_cl::Plane& plane = frustum.m_Planes[i];
        // The corner deepest inside the plane.
        const float x = plane.a > 0.0f ? box.m_vMin.x : box.m_vMax.x;
        const float y = plane.b > 0.0f ? box.m_vMin.y : box.m_vMax.y;
        const float z = plane.c > 0.0f ? box.m_vMin.z : box.m_vMax.z;
        // For the plane (-1, 0, 0, 12) the largest x is chosen. A box from 5 to 11 gives -11 + 12
        // = 1 and is outside; one from 5 to 14 gives -2 and stays.
        if (plane.a * x + plane.b * y + plane.c * z + plane.d > 0.0f)
            return false;
    }
    return true;
}

bool CollectorWithinFarClip(const VisBaseEntity_cl& entity, const VisVector_cl& vEye)
{
    const float fFar = entity.GetFarClipDistance();
    // Zero, a negative distance or a NaN means no limit of its own.
    if (!(fFar > 0.0f))
        return true;
    const VisVector_cl& vPosition = entity.GetPosition();
    const float dx = vPosition.x - vEye.x, dy = vPosition.y - vEye.y, dz = vPosition.z - vEye.z;
    // Compared in squares to spare the root. A distance of 100 still takes an entity offset by
    // (60, 80, 0), as 10000 is not above 10000. The entity's position counts here, not its box.
    return dx * dx + dy * dy + dz * dz <= fFar * fFar;
}
} // namespace

// Builds the visible set anew each time from hidden flag, model, view and the entity's own far
// clip. Until the next call IsEntityVisible answers from this state, even if entities or the
// camera move.
void IVisVisibilityCollector_cl::PerformVisibilityTests()
{
    ++m_iVisibilityTests;
    m_Visible.clear();
    // A camera set on the collector goes before the context's, so visibility can be tested from
    // another place than the one drawn from.
    const VisContextCamera_cl* pCamera = m_spCamera ? m_spCamera.GetPtr() : (m_pContext ? m_pContext->GetCamera() : nullptr);
    SCollectorView view;
    // Without a context there is no view to test against, and each entity that is not hidden and
    // shows a model counts as visible.
    if (m_pContext)
        view = CollectorViewOf(*m_pContext, pCamera);
    const int iCount = VisBaseEntity_cl::GetEntityCount();
    for (int i = 0; i < iCount; ++i)
    {
        const VisBaseEntity_cl* pEntity = VisBaseEntity_cl::GetEntity(i);
        // Also guards the line below: ShowsAModel is true only with a mesh, whose bounding box is
        // read there.
        if (pEntity->IsHidden() || !ShowsAModel(pEntity))
            continue;
        if (m_pContext && (!CollectorReaches(view.m_Frustum, CollectorWorldBox(*pEntity, pEntity->GetMesh()->GetBoundingBox())) ||
                           !CollectorWithinFarClip(*pEntity, view.m_vEye)))
            continue;
        m_Visible.insert(pEntity);
    }
    // The engine's live particle groups (a collection filled by a program is left alone while
    // the engine has no effect).
    VisParticleGroupManager_cl& particles = VisParticleGroupManager_cl::GlobalManager();
    // The flag remembers that the last filling came from the engine. When the last effect goes
    // away, one more round clears its groups, and after that the collection is left to the
    // program.
    if (particles.GetEffectCount() > 0 || m_bHasEngineGroups)
    {
        m_VisibleParticleGroups.Clear();
        particles.CollectVisibleGroups(m_VisibleParticleGroups);
        m_bHasEngineGroups = particles.GetEffectCount() > 0;
    }
}

bool IVisVisibilityCollector_cl::IsEntityVisible(const VisBaseEntity_cl* pEntity) const
{
    // The address serves only as a key and is not followed; null is never visible.
    return pEntity && m_Visible.count(pEntity) > 0;
}

VisRenderContext_cl* VisRenderContext_cl::GetMainRenderContext()
{
    // Made on first demand, so callers need no test for null. After a Reset the next call makes a
    // new context, and a pointer kept from before no longer names the main one.
    if (!MainContext())
        MainContext() = new VisRenderContext_cl("Main", 0.0f);
    return MainContext();
}

// Null until a context has been activated, and again after a Reset.
VisRenderContext_cl* VisRenderContext_cl::GetCurrentContext() { return CurrentContext(); }

void VisRenderContextContainer_cl::Add(VisRenderContext_cl* pContext)
{
    if (!pContext)
        return;
    // A context is held once at most, so its collector runs once per round of tests.
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
        if (spContext.GetPtr() == pContext)
            return;
    m_Contexts.emplace_back(pContext);
}

void VisRenderContextContainer_cl::Remove(VisRenderContext_cl* pContext)
{
    for (auto it = m_Contexts.begin(); it != m_Contexts.end(); ++it)
    {
        if (it->GetPtr() == pContext)
        {
            m_Contexts.erase(it);
            return;
        }
    }
}

void VisRenderContextContainer_cl::RemoveAll() { m_Contexts.clear(); }

VisRenderContext_cl* VisRenderContextContainer_cl::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_Contexts[static_cast<size_t>(iIndex)];
}

// The call is recorded even when the container is empty. Contexts without a collector are passed
// over.
void VisRenderContextContainer_cl::PerformVisibilityTests()
{
    VisFrameRecord::RecordCall(VIS_CALL_VISIBILITY_TESTS);
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
        if (IVisVisibilityCollector_cl* pCollector = spContext->GetVisibilityCollector())
            pCollector->PerformVisibilityTests();
}

// A node is never without a reference context: given none, it makes one named "Node". GetCamera
// and the field of view rely on it.
IVRendererNode::IVRendererNode(VisRenderContext_cl* pReferenceContext)
    : m_spReferenceContext(pReferenceContext ? pReferenceContext : new VisRenderContext_cl("Node"))
{
    // The reference context is entry 0, and RemoveContext refuses to take it out.
    m_Contexts.emplace_back(m_spReferenceContext.GetPtr());
}

IVRendererNode::~IVRendererNode()
{
    while (!m_PostProcessors.empty())
    {
        // The local pointer keeps the post-processor alive after it leaves the list. It leaves
        // before being shut down, so anything it asks of the node then no longer finds it there.
        VSmartPtr<VPostProcessingBaseComponent> spPostProcessor = m_PostProcessors.back();
        m_PostProcessors.pop_back();
        if (!spPostProcessor)
            continue;
        if (spPostProcessor->IsInitialized())
            spPostProcessor->DeInitializePostProcessor();
        // A post-processor that has since been given to another node keeps that owner.
        if (spPostProcessor->GetOwner() == this)
            spPostProcessor->SetOwner(nullptr);
    }
}

void IVRendererNode::AddPostProcessor(VPostProcessingBaseComponent* pPostProcessor)
{
    // Null is stored too, as an empty place that keeps the indices of the others; running and
    // destroying skip it.
    m_PostProcessors.emplace_back(pPostProcessor);
    if (!pPostProcessor)
        return;
    // Set before the initialisation, so that the post-processor can already reach its node there.
    // One that is initialised already is not initialised again.
    pPostProcessor->SetOwner(this);
    if (!pPostProcessor->IsInitialized())
        pPostProcessor->InitializePostProcessor();
}

bool IVRendererNode::RemovePostProcessor(VPostProcessingBaseComponent* pPostProcessor)
{
    for (auto it = m_PostProcessors.begin(); it != m_PostProcessors.end(); ++it)
        if (it->GetPtr() == pPostProcessor && pPostProcessor)
        {
            // Erasing may drop the list's last reference, while the post-processor is still needed
            // for shutting down and clearing its owner.
            VSmartPtr<VPostProcessingBaseComponent> spKept = pPostProcessor;
            m_PostProcessors.erase(it);
            if (pPostProcessor->IsInitialized())
                pPostProcessor->DeInitializePostProcessor();
            if (pPostProcessor->GetOwner() == this)
                pPostProcessor->SetOwner(nullptr);
            return true;
        }
    // Also the answer for null, which never matches an empty place.
    return false;
}

VPostProcessingBaseComponent* IVRendererNode::GetPostProcessor(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetPostProcessorCount())
        return nullptr;
    return m_PostProcessors[static_cast<size_t>(iIndex)];
}

void IVRendererNode::RunPostProcessors()
{
    // Read once before the loop, so that each post-processor run directly gets the same node
    // number.
    const int iNodeRecord = VisFrameRecord::GetCurrentNodeIndex();
    // A post-processor may take others out while it runs: run over a copy.
    const std::vector<VSmartPtr<VPostProcessingBaseComponent>> postProcessors = m_PostProcessors;
    for (const VSmartPtr<VPostProcessingBaseComponent>& spPostProcessor : postProcessors)
    {
        // One that was taken out by an earlier post-processor is still in the copy and kept alive
        // by it; whether it runs then depends on IsActive alone.
        if (!spPostProcessor || !spPostProcessor->IsActive())
            continue;
        // Held by a reference of its own, since the rendering may take the context out of the
        // node.
        VSmartPtr<VisRenderContext_cl> spOwnContext = PostProcessContextOf(spPostProcessor);
        if (!spOwnContext)
        {
            // Without a context of its own it draws over whichever context is current.
            spPostProcessor->Run(iNodeRecord);
            continue;
        }
        // Its context draws it; the context that was current stays current afterwards.
        VSmartPtr<VisRenderContext_cl> spPrevious = VisRenderContext_cl::GetCurrentContext();
        RenderContext(spOwnContext);
        if (spPrevious)
            spPrevious->Activate();
    }
}

bool IVRendererNode::IsPostProcessContext(const VisRenderContext_cl* pContext)
{
    // A context without a render loop casts null, which gives null and so false.
    return pContext && dynamic_cast<const VPostProcessRenderLoop*>(pContext->GetRenderLoop()) != nullptr;
}

VisRenderContext_cl* IVRendererNode::PostProcessContextOf(const VPostProcessingBaseComponent* pPostProcessor) const
{
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
    {
        const auto* pLoop = dynamic_cast<const VPostProcessRenderLoop*>(spContext->GetRenderLoop());
        if (pLoop && pLoop->GetPostProcessor() == pPostProcessor)
            return spContext;
    }
    return nullptr;
}

// Null asks for the reference context's depth. The texture is requested under the context's name,
// for example "Node depth", so contexts sharing a name ask for the same one; a side of 0 becomes
// 1.
VTextureObject* IVRendererNode::GetDepthTexture(VisRenderContext_cl* pContext)
{
    VisRenderContext_cl* pFor = pContext ? pContext : GetReferenceContext();
    int iWidth = 0;
    int iHeight = 0;
    pFor->GetSize(iWidth, iHeight);
    return Vision::TextureManager.CreateRenderableTexture((pFor->GetName() + " depth").c_str(), std::max(iWidth, 1),
                                                          std::max(iHeight, 1));
}

VTextureObject* IVRendererNode::GetColorBuffer()
{
    // The render target is itself the colour buffer when there is one; otherwise a texture of the
    // context's size is requested under its name.
    if (VTextureObject* pTarget = GetReferenceContext()->GetRenderTarget(0))
        return pTarget;
    int iWidth = 0;
    int iHeight = 0;
    GetReferenceContext()->GetSize(iWidth, iHeight);
    return Vision::TextureManager.CreateRenderableTexture((GetReferenceContext()->GetName() + " colour").c_str(),
                                                          std::max(iWidth, 1), std::max(iHeight, 1));
}

// Gives the corners in the camera's frame with x to the right, y up and z ahead, in the order
// upper left, lower left, lower right, upper right.
void IVRendererNode::GetFarPlaneCorners(VisVector_cl avCorners[4]) const
{
    const VisRenderContext_cl* pContext = GetReferenceContext();
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    pContext->GetFOV(fFovX, fFovY);
    float fNear = 0.0f;
    float fFar = 0.0f;
    pContext->GetClipPlanes(fNear, fFar);
    constexpr float DEGREES_TO_RADIANS = 0.017453292f;
    const float fHalfWidth = std::tan(fFovX * 0.5f * DEGREES_TO_RADIANS);
    float fHalfHeight = std::tan(fFovY * 0.5f * DEGREES_TO_RADIANS);
    // Derived as in Project2D; a viewport without a size counts as square.
    if (fFovY <= 0.0f)
    {
        int iX = 0, iY = 0, iWidth = 0, iHeight = 0;
        pContext->GetViewport(iX, iY, iWidth, iHeight);
        fHalfHeight = iWidth > 0 && iHeight > 0 ? fHalfWidth * static_cast<float>(iHeight) / static_cast<float>(iWidth)
                                                : fHalfWidth;
    }
    // The extents at distance 1 times the far distance. With 90 degrees, 1280 by 720 and a far
    // plane at 1000, x is 1000 and y is 562.5.
    const float fX = fHalfWidth * fFar;
    const float fY = fHalfHeight * fFar;
    avCorners[0] = VisVector_cl(-fX, fY, fFar);
    avCorners[1] = VisVector_cl(-fX, -fY, fFar);
    avCorners[2] = VisVector_cl(fX, -fY, fFar);
    avCorners[3] = VisVector_cl(fX, fY, fFar);
}

VisContextCamera_cl* IVRendererNode::GetCamera() const { return m_spReferenceContext->GetCamera(); }

void IVRendererNode::SetFieldOfView(float fHorizontal, float fVertical)
{
    m_fFovX = fHorizontal;
    if (fVertical <= 0.0f)
    {
        // The vertical angle that shows the horizontal one undistorted at the target's aspect.
        const float fHalfX = std::tan(fHorizontal * 0.5f * DEGREES_TO_RADIANS);
        // At 1920 by 1080, 90 degrees across gives about 58.7 upright. It is worked out once, at
        // this call, so a later change of the window's size needs another call to take effect.
        fVertical = 2.0f * std::atan(fHalfX / RenderTargetAspect()) * RADIANS_TO_DEGREES;
    }
    m_fFovY = fVertical;
    // The reference context projects with the node's view.
    m_spReferenceContext->SetFOV(m_fFovX, m_fFovY);
}

void IVRendererNode::GetFieldOfView(float& fHorizontal, float& fVertical) const
{
    fHorizontal = m_fFovX;
    fVertical = m_fFovY;
}

// Contexts render in the order they were added, after the reference context. Null is ignored.
void IVRendererNode::AddContext(VisRenderContext_cl* pContext)
{
    if (pContext)
        m_Contexts.emplace_back(pContext);
}

void IVRendererNode::RemoveContext(VisRenderContext_cl* pContext)
{
    if (!pContext || pContext == m_spReferenceContext.GetPtr())
        return;
    for (auto it = m_Contexts.begin(); it != m_Contexts.end(); ++it)
        if (it->GetPtr() == pContext)
        {
            m_Contexts.erase(it);
            return;
        }
}

VisRenderContext_cl* IVRendererNode::GetContext(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetContextCount())
        return nullptr;
    return m_Contexts[static_cast<size_t>(iIndex)];
}

// Contexts whose loop belongs to a post-processor are left out of the first round because
// RunPostProcessors draws them; otherwise they would be drawn twice, and the first time before the
// image they work on is complete.
void IVRendererNode::RenderContexts()
{
    for (const VSmartPtr<VisRenderContext_cl>& spContext : m_Contexts)
        if (!IsPostProcessContext(spContext))
            RenderContext(spContext);
    RunPostProcessors();
}

// Becomes current before Tick and the tests, and the tests come before Render, so that a render
// loop asking its collector sees this frame's answer.
void IVRendererNode::RenderContext(VisRenderContext_cl* pContext)
{
    // A switched-off context is only marked as not rendered: it does not tick or test, and the
    // current context stays as it was.
    if (!pContext->GetRenderingEnabled())
    {
        pContext->SetRecentlyRendered(false);
        return;
    }
    pContext->SetRecentlyRendered(true);
    pContext->Activate();
    pContext->Tick();
    if (IVisVisibilityCollector_cl* pCollector = pContext->GetVisibilityCollector())
        pCollector->PerformVisibilityTests();
    pContext->Render();
}

void VisRenderer_cl::SetRendererNode(int iIndex, IVRendererNode* pNode)
{
    if (iIndex < 0 || iIndex >= MAX_RENDERER_NODES)
    {
        Vision::Error.Warning("VisRenderer_cl::SetRendererNode: there is no renderer node slot %d", iIndex);
        return;
    }
    // A node taken out of its slot stops being current.
    IVRendererNode* pOld = m_spNodes[iIndex].GetPtr();
    // Putting the same node into its slot again leaves it current. The comparison comes before the
    // assignment below, which may release the old node.
    if (pOld && m_spCurrentNode.GetPtr() == pOld && pNode != pOld)
        ResetLastRendererNode();
    m_spNodes[iIndex] = pNode;
}

IVRendererNode* VisRenderer_cl::GetRendererNode(int iIndex) const
{
    if (iIndex < 0 || iIndex >= MAX_RENDERER_NODES)
        return nullptr;
    return m_spNodes[iIndex];
}

// Making a node current also records its slot, view and camera; with null only the record's node
// index is reset and no node is recorded.
void VisRenderer_cl::SetCurrentRendererNode(IVRendererNode* pNode)
{
    m_spCurrentNode = pNode;
    if (!pNode)
    {
        VisFrameRecord::SetCurrentNodeIndex(-1);
        return;
    }
    VisRecordedNode_t node;
    // Slots are recorded from 1, so slot 0 becomes 1. A node in no slot keeps the record's
    // default, and one in several gets the highest.
    for (int i = 0; i < MAX_RENDERER_NODES; ++i)
        if (m_spNodes[i].GetPtr() == pNode)
            node.m_iSlot = i + 1;
    pNode->GetFieldOfView(node.m_fFovX, node.m_fFovY);
    node.m_Camera = RecordCamera(pNode->GetCamera());
    VisFrameRecord::RecordNode(node);
}

void VisRenderer_cl::ResetLastRendererNode()
{
    m_spCurrentNode = nullptr;
    VisFrameRecord::SetCurrentNodeIndex(-1);
}

// Draws the main context outside the nodes when it has a loop and rendering is enabled. The result
// tells whether it was drawn.
bool VisRenderer_cl::RenderMainContextLoop()
{
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    if (!pMain->GetRenderLoop() || !pMain->GetRenderingEnabled())
        return false;
    // One initialised, enabled node that draws into the main context is enough to step back, since
    // the loop would otherwise draw over the node's picture.
    for (const VSmartPtr<IVRendererNode>& spNode : m_spNodes)
        if (spNode && spNode->IsInitialized() && spNode->GetEnabled() && spNode->DrawsInto(pMain))
            return false;
    pMain->SetRecentlyRendered(true);
    pMain->Tick();
    // Render activates the context itself, so nothing needs to do so beforehand.
    pMain->Render();
    return true;
}

// There is no nesting: a second begin warns, is recorded all the same, and one EndRendering closes
// both.
void VisRenderer_cl::BeginRendering()
{
    if (m_bRendering)
        Vision::Error.Warning("VisRenderer_cl::BeginRendering: rendering has begun already");
    m_bRendering = true;
    VisFrameRecord::RecordCall(VIS_CALL_BEGIN_RENDERING);
}

void VisRenderer_cl::EndRendering()
{
    if (!m_bRendering)
        Vision::Error.Warning("VisRenderer_cl::EndRendering: rendering has not begun");
    m_bRendering = false;
    VisFrameRecord::RecordCall(VIS_CALL_END_RENDERING);
}

// Each call is recorded, even one that leaves the mode as it was.
void VisRenderer_cl::Set2DMode(bool b2D)
{
    m_b2DMode = b2D;
    VisFrameRecord::RecordCall(b2D ? VIS_CALL_BEGIN_2D : VIS_CALL_END_2D);
}

void VisRenderer_cl::ClearScreen(uint32_t uColour, float fAlpha, float fDepth)
{
    VisRecordedClear_t clear;
    // Drops the top byte, so 0xFF336699 becomes 0x336699. The alpha is a parameter of its own,
    // where the loop helper's ClearScreen takes it from that byte.
    clear.m_uColour = uColour & 0xFFFFFFu;
    clear.m_fAlpha = fAlpha;
    clear.m_fDepth = fDepth;
    VisFrameRecord::RecordClear(clear);
}

void VisRenderer_cl::RenderScreenMasks()
{
    // Recorded first, so that the mark stands ahead of what the masks draw.
    VisFrameRecord::RecordCall(VIS_CALL_SCREEN_MASKS);
    VisScreenMask_cl::DrawAll();
}

void VisRenderer_cl::FinishScene() { VisFrameRecord::RecordCall(VIS_CALL_FINISH_SCENE); }

// Puts the renderer back to its starting values. Contexts or nodes still referenced from elsewhere
// live on but are no longer known here.
void VisRenderer_cl::Reset()
{
    for (VSmartPtr<IVRendererNode>& spNode : m_spNodes)
        spNode = nullptr;
    // The current node is held separately from its slot, so emptying the slots alone would keep it
    // alive.
    m_spCurrentNode = nullptr;
    m_Contexts.RemoveAll();
    m_bRendering = false;
    m_uGlobalClearColour = 0xFF000000u;
    m_b2DMode = false;
    m_iStateResets.store(0);
    m_vFakeShadowDirection = VisVector4_t{0.0f, 0.0f, -1.0f, 0.0f};
    m_uFakeShadowColour = 0xFF404040u;
    m_iShadowCasters[0] = m_iShadowCasters[1] = 1;
    m_iShadowReceivers[0] = m_iShadowReceivers[1] = 1;
    m_uShadowOption = 1;
    m_iStaticGeometrySorting = 1;
    m_bFakeShadows = false;
    m_bCoronas = true;
    m_bLensFlares = true;
    CurrentContext() = nullptr;
    // The next GetMainRenderContext makes a fresh main context, without the loop, target or
    // viewport set on this one.
    MainContext() = nullptr;
    VisFrameRecord::SetCurrentNodeIndex(-1);
}
