// Rendering of the headless engine: render contexts (a camera, a priority, a rendering switch,
// a visibility collector, a viewport and a field of view), the container of contexts the frame
// draws by priority, up to 16 renderer nodes that draw the players' views, and the frame's
// drawing calls (begin and end, clear, 2D mode, screen masks, finish). 2D drawing over a
// viewport is VisRenderLoopHelper_cl's (Platform/Vision/VisRenderLoopHelper.h). Nothing is
// drawn: every call goes into the frame record (Platform/Vision/VisFrameRecord.h), with what it
// would have drawn. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisCallback.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderLoop.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisMatrix4x4.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class IVRendererNode;
class VisBaseEntity_cl;
class VisRenderContext_cl;
class VTextureObject;

// Decides which objects a render context sees; told when each frame ends. A test sees an
// entity when it is not hidden, shows a model with at least one surface, and the model's box,
// placed as the entity stands (rotated, scaled, moved), reaches into the view: the frustum of
// the camera with the context's field of view (the vertical one from the viewport's aspect
// when it is 0), between the context's near and far clip planes, and within the entity's own
// far clip distance (measured from the camera to the entity's position; 0: no limit). The
// camera is the collector's own when it has one, else its context's. A collector without a
// context has no view: it sees every entity shown with a model. The answer holds from one test
// to the next.
class IVisVisibilityCollector_cl : public VRefCounter
{
public:
    ~IVisVisibilityCollector_cl() override;

    virtual void PerformVisibilityTests();
    virtual void OnFrameEnded() { ++m_iFramesEnded; }
    // Whether the last test saw the entity.
    virtual bool IsEntityVisible(const VisBaseEntity_cl* pEntity) const;

    // The camera the tests look from (a counted reference; null: the context's).
    void SetCamera(VisContextCamera_cl* pCamera) { m_spCamera = pCamera; }
    VisContextCamera_cl* GetCamera() const { return m_spCamera; }
    // The context the collector works for, whose view it tests (not held: the context holds the
    // collector). A context given the collector makes itself the collector's context.
    void SetContext(VisRenderContext_cl* pContext) { m_pContext = pContext; }
    VisRenderContext_cl* GetContext() const { return m_pContext; }

    // Asks the engine to recompute what the collector caches (its portal and its visibility
    // results) before its next test; counted.
    void MarkForRecomputation() { ++m_iRecomputationMarks; }
    int GetRecomputationMarkCount() const { return m_iRecomputationMarks; }

    int GetVisibilityTestCount() const { return m_iVisibilityTests; }
    // The particle groups the context sees this frame (none unless the program's particles put
    // them there); a render loop may reorder them.
    VisParticleGroupCollection_cl& GetVisibleParticleGroups() { return m_VisibleParticleGroups; }
    int GetFramesEndedCount() const { return m_iFramesEnded; }

private:
    int m_iVisibilityTests = 0;
    int m_iFramesEnded = 0;
    int m_iRecomputationMarks = 0;
    std::unordered_set<const VisBaseEntity_cl*> m_Visible;
    VSmartPtr<VisContextCamera_cl> m_spCamera;
    VisRenderContext_cl* m_pContext = nullptr;
    VisParticleGroupCollection_cl m_VisibleParticleGroups;
    bool m_bHasEngineGroups = false; // the last test filled the groups from the engine's effects
};

// The engine's own collector, for the kinds of scene element given (-1: all of them; this
// engine's collectors see entities whatever the kinds).
class VisionVisibilityCollector_cl : public IVisVisibilityCollector_cl
{
public:
    explicit VisionVisibilityCollector_cl(int iElementTypes = -1) : m_iElementTypes(iElementTypes) {}
    int GetElementTypes() const { return m_iElementTypes; }

private:
    int m_iElementTypes;
};

// Render flags of a context that the engine's loop parts read (VisRenderLoop.h).
enum VisRenderContextFlag_e : uint32_t
{
    VIS_RENDERCONTEXT_FLAG_CORONAS_AND_FLARES = 0x100u, // coronas and lens flares are drawn
    VIS_RENDERCONTEXT_FLAG_PROFILING = 0x200u,          // the profiling display is drawn
};

class VisRenderContext_cl : public VRefCounter
{
public:
    explicit VisRenderContext_cl(const char* szName = "", float fRenderPriority = 0.0f);
    ~VisRenderContext_cl() override;

    const std::string& GetName() const { return m_sName; }
    // Contexts of a container are drawn by this priority (see VisRenderer_cl).
    void SetRenderPriority(float fPriority) { m_fRenderPriority = fPriority; }
    float GetRenderPriority() const { return m_fRenderPriority; }
    // The rendering switch: a disabled context is skipped.
    void SetRenderingEnabled(bool bEnabled) { m_bRenderingEnabled = bEnabled; }
    bool GetRenderingEnabled() const { return m_bRenderingEnabled; }
    void SetRecentlyRendered(bool bRendered) { m_bRecentlyRendered = bRendered; }
    bool WasRecentlyRendered() const { return m_bRecentlyRendered; }

    // Counted references.
    void SetCamera(VisContextCamera_cl* pCamera) { m_spCamera = pCamera; }
    VisContextCamera_cl* GetCamera() const { return m_spCamera; }
    // The collector then tests this context's view (IVisVisibilityCollector_cl::SetContext). The
    // second value is the engine's request to tell the collector when frames end, which this
    // engine does not send.
    void SetVisibilityCollector(IVisVisibilityCollector_cl* pCollector, bool bNotifyFrameEnd = true);
    IVisVisibilityCollector_cl* GetVisibilityCollector() const { return m_spVisibilityCollector; }

    // The rectangle of the back buffer the context draws into, in pixels. Until one is set it
    // is the whole of what it draws into (0, 0, GetSize).
    void SetViewport(int iX, int iY, int iWidth, int iHeight);
    void GetViewport(int& iX, int& iY, int& iWidth, int& iHeight) const;

    // Degrees. A vertical angle of 0 (or below) is derived from the horizontal one and the
    // aspect of the viewport when the context projects.
    void SetFOV(float fHorizontal, float fVertical);
    void GetFOV(float& fHorizontal, float& fVertical) const;
    // Projects a world point seen by the context's camera into pixels of the back buffer
    // (origin top left, y down) inside the viewport. The camera looks along its rotation's
    // column 0, with column 1 to its left and column 2 up. False for a point on the camera's
    // plane (output untouched) or behind it (output mirrored through the camera).
    bool Project2D(const VisVector_cl& vPoint, float& fX, float& fY) const;

    // What the context draws into: render target 0 a renderable texture (a counted reference),
    // or none for the back buffer.
    void SetRenderTarget(int iIndex, VTextureObject* pTexture);
    VTextureObject* GetRenderTarget(int iIndex) const;
    // The size of what it draws into: the render target's, else the window's (pixels).
    void GetSize(int& iWidth, int& iHeight) const;
    // Copies the picture the context has drawn into the texture (recorded; the texture then
    // holds the picture of the frame open now). The further values choose rectangles and a
    // face; this engine copies the whole picture.
    void ResolveToTexture(VTextureObject* pTexture, int iA = 0, int iB = 0, int iC = 0, int iD = 0);

    // How visible the corona of the light at that index is in the context's view, 0 to 1: 1
    // until set (this engine draws nothing that hides a corona).
    void SetCoronaVisibility(int iLight, float fVisibility) { m_CoronaVisibility[iLight] = fVisibility; }
    float GetCoronaVisibility(int iLight) const
    {
        const auto it = m_CoronaVisibility.find(iLight);
        return it == m_CoronaVisibility.end() ? 1.0f : it->second;
    }

    // The engine's render flags of the context (bits the engine's own render loop reads).
    void SetRenderFlags(uint32_t uFlags) { m_uRenderFlags = uFlags; }
    uint32_t GetRenderFlags() const { return m_uRenderFlags; }
    // Which objects the context draws: an object is drawn when its visibility bits and the
    // mask share a bit (all by default).
    void SetRenderFilterMask(uint32_t uMask) { m_uRenderFilterMask = uMask; }
    uint32_t GetRenderFilterMask() const { return m_uRenderFilterMask; }
    // Near and far clip planes, in world units.
    void SetClipPlanes(float fNear, float fFar)
    {
        m_fNearClip = fNear;
        m_fFarClip = fFar;
    }
    void GetClipPlanes(float& fNear, float& fFar) const
    {
        fNear = m_fNearClip;
        fFar = m_fFarClip;
    }

    // A back reference for the program (the engine layer's render context); not owned.
    void SetUserData(void* pUserData) { m_pUserData = pUserData; }
    void* GetUserData() const { return m_pUserData; }

    // A projection of the program's own in place of the camera's; null clears it.
    void SetCustomProjectionMatrix(const VisMatrix4x4_cl* pMatrix);
    const VisMatrix4x4_cl* GetCustomProjectionMatrix() const { return m_pCustomProjection.get(); }

    // What the context does when it is rendered (a counted reference); null: it draws its
    // scene.
    void SetRenderLoop(IVisRenderLoop_cl* pLoop) { m_spRenderLoop = pLoop; }
    IVisRenderLoop_cl* GetRenderLoop() const { return m_spRenderLoop; }

    // Makes this the current context.
    void Activate();
    // Advances the context's per-frame state.
    void Tick() { ++m_iTicks; }
    // Renders the scene from the context's camera: recorded with the camera, every entity
    // that is not hidden (where it is at this moment and what it shows) and the static geometry
    // of every visibility zone.
    void RenderScene();
    // Renders the context: current, then through its render loop (recorded as the loop's run,
    // then what the loop draws), or, without a loop, its scene.
    void Render();
    int GetRenderCount() const { return m_iRenders; }

    // The context of the whole window, created on first use.
    static VisRenderContext_cl* GetMainRenderContext();
    static VisRenderContext_cl* GetCurrentContext();

private:
    std::map<int, float> m_CoronaVisibility;
    std::string m_sName;
    float m_fRenderPriority;
    bool m_bRenderingEnabled = true;
    bool m_bRecentlyRendered = false;
    VSmartPtr<VisContextCamera_cl> m_spCamera;
    VSmartPtr<IVisVisibilityCollector_cl> m_spVisibilityCollector;
    VSmartPtr<IVisRenderLoop_cl> m_spRenderLoop;
    void* m_pUserData = nullptr;
    std::unique_ptr<VisMatrix4x4_cl> m_pCustomProjection;
    int m_iTicks = 0;
    int m_iRenders = 0;
    bool m_bViewportSet = false;
    int m_iViewport[4] = {0, 0, 0, 0}; // x, y, width, height
    float m_fFovX = 90.0f; // degrees
    float m_fFovY = 0.0f;  // degrees; 0 derived from the viewport's aspect
    VSmartPtr<VTextureObject> m_spRenderTarget;
    uint32_t m_uRenderFlags = 0;
    uint32_t m_uRenderFilterMask = 0xFFFFFFFFu;
    float m_fNearClip = 5.0f;     // world units
    float m_fFarClip = 32000.0f;  // world units
};

// The contexts the frame draws outside the renderer nodes, in the order they were added.
class VisRenderContextContainer_cl
{
public:
    // Takes a counted reference; a context already in the container is not added twice.
    void Add(VisRenderContext_cl* pContext);
    void Remove(VisRenderContext_cl* pContext);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_Contexts.size()); }
    VisRenderContext_cl* GetAt(int iIndex) const;
    // Runs the visibility tests of every context's collector (recorded once).
    void PerformVisibilityTests();

private:
    std::vector<VSmartPtr<VisRenderContext_cl>> m_Contexts;
};

// A renderer node: draws one view into its own contexts; its reference context carries the
// node's camera and field of view.
class IVRendererNode : public VRefCounter
{
public:
    explicit IVRendererNode(VisRenderContext_cl* pReferenceContext = nullptr);
    // De-initialises its post-processors and lets them go.
    ~IVRendererNode() override;

    bool IsInitialized() const { return m_bInitialized; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool GetEnabled() const { return m_bEnabled; }

    VisRenderContext_cl* GetReferenceContext() const { return m_spReferenceContext; }
    // The camera of the reference context (created with the node).
    VisContextCamera_cl* GetCamera() const;
    // Degrees. A vertical angle of 0 (or below) is derived from the horizontal one and the
    // aspect of the window (of the desktop while no window is open), as the engine did.
    void SetFieldOfView(float fHorizontal, float fVertical);
    void GetFieldOfView(float& fHorizontal, float& fVertical) const;

    // The node's contexts, drawn in order by RenderContexts; the reference context first.
    void AddContext(VisRenderContext_cl* pContext);
    // Takes a context out (not the reference context; nothing when it is not there).
    void RemoveContext(VisRenderContext_cl* pContext);
    int GetContextCount() const { return static_cast<int>(m_Contexts.size()); }
    VisRenderContext_cl* GetContext(int iIndex) const;
    // Renders every enabled context of the node, each after its visibility tests, then runs
    // its post-processors. A post-processor's own context (VPostProcessRenderLoop) is rendered
    // in the post-processor's turn, not among the contexts.
    virtual void RenderContexts();

    // ---- post-processors: run over the node's picture after its contexts, in order (empty
    // entries and inactive ones skipped)

    // The node takes a counted reference, becomes its owner and initialises it (unless it
    // is already); null leaves an empty entry.
    void AddPostProcessor(VPostProcessingBaseComponent* pPostProcessor);
    // Takes the post-processor out of the node (de-initialised, no owner, its reference
    // released); false when absent.
    bool RemovePostProcessor(VPostProcessingBaseComponent* pPostProcessor);
    int GetPostProcessorCount() const { return static_cast<int>(m_PostProcessors.size()); }
    VPostProcessingBaseComponent* GetPostProcessor(int iIndex) const;

    // ---- what the post-processors draw with (made on first request, kept by the texture
    // manager under names of the reference context)

    // The depth of the node's picture, as the context (the reference context) drew it.
    VTextureObject* GetDepthTexture(VisRenderContext_cl* pContext);
    // The node's first colour buffer: the reference context's render target 0, else a
    // texture of its size.
    virtual VTextureObject* GetColorBuffer();
    // The four corners of the far clip plane of the reference context's view, in view space
    // (x right, y up, z forward): top left, bottom left, bottom right, top right. The vertical
    // angle comes from the viewport's aspect when the context gives none.
    void GetFarPlaneCorners(VisVector_cl avCorners[4]) const;
    // Whether the node's picture goes into that context (its final target context); a plain
    // node draws into its contexts' own targets and answers false.
    virtual bool DrawsInto(const VisRenderContext_cl* pContext) const
    {
        (void)pContext;
        return false;
    }

protected:
    // Renders one context: skipped when disabled, else current, ticked, its visibility tests,
    // then rendered (VisRenderContext_cl::Render).
    static void RenderContext(VisRenderContext_cl* pContext);
    // The post-processors in order; one with a context of its own among the node's contexts
    // (VPostProcessRenderLoop) is drawn by rendering that context.
    void RunPostProcessors();
    // Whether the context is a post-processor's own, which the node draws in the
    // post-processor's turn rather than among its contexts.
    static bool IsPostProcessContext(const VisRenderContext_cl* pContext);
    VisRenderContext_cl* PostProcessContextOf(const VPostProcessingBaseComponent* pPostProcessor) const;

private:
    bool m_bInitialized = true;
    bool m_bEnabled = true;
    VSmartPtr<VisRenderContext_cl> m_spReferenceContext;
    std::vector<VSmartPtr<VisRenderContext_cl>> m_Contexts;
    std::vector<VSmartPtr<VPostProcessingBaseComponent>> m_PostProcessors;
    float m_fFovX = 90.0f; // degrees
    float m_fFovY = 0.0f;  // degrees
};

// Data of the render-context callback: the renderer's current node and the context about to
// be drawn; a handler sets m_bSkipRendering to leave the context out of this frame.
class VisRenderContextDataObject_cl : public IVisCallbackDataObject_cl
{
public:
    VisRenderContextDataObject_cl(VisCallback_cl* pSender, IVRendererNode* pNode, VisRenderContext_cl* pContext)
        : IVisCallbackDataObject_cl(pSender), m_pRendererNode(pNode), m_pContext(pContext)
    {
    }

    IVRendererNode* m_pRendererNode;
    VisRenderContext_cl* m_pContext;
    bool m_bSkipRendering = false;
};

class VisRenderer_cl
{
public:
    static constexpr int MAX_RENDERER_NODES = 16;

    // Renderer node slots 0 to 15 (counted references); null empties a slot.
    void SetRendererNode(int iIndex, IVRendererNode* pNode);
    IVRendererNode* GetRendererNode(int iIndex) const;
    // Makes the node current (recorded with its slot, field of view and camera); the renderer
    // holds a reference to the last current node until ResetLastRendererNode.
    void SetCurrentRendererNode(IVRendererNode* pNode);
    IVRendererNode* GetCurrentRendererNode() const { return m_spCurrentNode; }
    void ResetLastRendererNode();

    void BeginRendering();
    void EndRendering();
    bool IsRendering() const { return m_bRendering; }
    void Set2DMode(bool b2D);
    bool Is2DMode() const { return m_b2DMode; }
    // Clears the back buffer (colour as 0xRRGGBB, alpha 0..1, depth 0..1).
    void ClearScreen(uint32_t uColour, float fAlpha, float fDepth);
    // The colour the frame's picture is cleared to (0xAARRGGBB); opaque black at start.
    void SetGlobalClearColor(uint32_t uColour) { m_uGlobalClearColour = uColour; }
    uint32_t GetGlobalClearColor() const { return m_uGlobalClearColour; }
    // Draws every visible screen mask (Platform/Vision/VisScreenMask.h) over the frame.
    void RenderScreenMasks();
    // Flushes the frame's rendering (before presenting).
    void FinishScene();
    // Puts every render state back to the engine's own after a component (the Flash player)
    // changed them; counted.
    void ResetAllStates() { m_iStateResets.fetch_add(1); }
    int GetStateResetCount() const { return m_iStateResets.load(); }

    // The contexts outside the nodes.
    VisRenderContextContainer_cl& GetContexts() { return m_Contexts; }

    // The main render context draws through its render loop, when it has one and no renderer
    // node draws its picture into it (a node's final target context takes that node's
    // picture instead): the frame calls this after the renderer nodes, so a loop can compose
    // the nodes' pictures. False when it did not draw.
    bool RenderMainContextLoop();

    // Shadows. The direction (x, y, z, w) and colour (0xAARRGGBB) of the fake shadows cast
    // under objects without real ones; which objects cast and receive real shadows (the two
    // values: static geometry, entities; 0 none); the renderer's shadow option byte (1 at
    // start, 0 switches the shadow pass off).
    void SetFakeShadowDirection(const VisVector4_t& vDirection) { m_vFakeShadowDirection = vDirection; }
    const VisVector4_t& GetFakeShadowDirection() const { return m_vFakeShadowDirection; }
    void SetFakeShadowColor(uint32_t uColour) { m_uFakeShadowColour = uColour; }
    uint32_t GetFakeShadowColor() const { return m_uFakeShadowColour; }
    void SetShadowCasters(int iStatic, int iEntities)
    {
        m_iShadowCasters[0] = iStatic;
        m_iShadowCasters[1] = iEntities;
    }
    void GetShadowCasters(int& iStatic, int& iEntities) const
    {
        iStatic = m_iShadowCasters[0];
        iEntities = m_iShadowCasters[1];
    }
    void SetShadowReceivers(int iStatic, int iEntities)
    {
        m_iShadowReceivers[0] = iStatic;
        m_iShadowReceivers[1] = iEntities;
    }
    void GetShadowReceivers(int& iStatic, int& iEntities) const
    {
        iStatic = m_iShadowReceivers[0];
        iEntities = m_iShadowReceivers[1];
    }
    // The option byte the program writes directly.
    uint8_t m_uShadowOption = 1;
    // Fake shadows under entities without real ones (off at start).
    void SetFakeShadowsEnabled(bool bOn) { m_bFakeShadows = bOn; }
    bool GetFakeShadowsEnabled() const { return m_bFakeShadows; }
    // Coronas and lens flares of the light sources (both on at start).
    void SetCoronasEnabled(bool bOn) { m_bCoronas = bOn; }
    bool GetCoronasEnabled() const { return m_bCoronas; }
    void SetLensFlaresEnabled(bool bOn) { m_bLensFlares = bOn; }
    bool GetLensFlaresEnabled() const { return m_bLensFlares; }

    // Fired before each context of a container is drawn, with a VisRenderContextDataObject_cl.
    VisCallback_cl OnRenderContext;

    // Raised by the game while it loads the meshes of its objects' models (1), lowered after (0).
    int m_iLoadingModels = 0;
    // The bone-less load switch: a dynamic mesh read from its file while it is raised keeps no
    // skeleton (models whose bones nothing animates). A mesh already loaded is not changed.
    bool m_bLoadWithoutBones = false;

    // How the static geometry is sorted before it is drawn: 1 (by material, the engine's
    // default) or 0 (front to back).
    void SetStaticGeometrySortingCriterion(int iCriterion) { m_iStaticGeometrySorting = iCriterion; }
    int GetStaticGeometrySortingCriterion() const { return m_iStaticGeometrySorting; }

private:
    friend class VisionTestAccess;
    // Back to the state at start: no nodes, no contexts, a new main context (test access).
    void Reset();

    VSmartPtr<IVRendererNode> m_spNodes[MAX_RENDERER_NODES];
    VSmartPtr<IVRendererNode> m_spCurrentNode;
    VisRenderContextContainer_cl m_Contexts;
    bool m_bRendering = false;
    uint32_t m_uGlobalClearColour = 0xFF000000u;
    bool m_b2DMode = false;
    std::atomic<int> m_iStateResets{0};
    VisVector4_t m_vFakeShadowDirection{0.0f, 0.0f, -1.0f, 0.0f};
    uint32_t m_uFakeShadowColour = 0xFF404040u;
    int m_iShadowCasters[2] = {1, 1};
    int m_iShadowReceivers[2] = {1, 1};
    int m_iStaticGeometrySorting = 1;
    bool m_bFakeShadows = false;
    bool m_bCoronas = true;
    bool m_bLensFlares = true;
};

namespace Vision
{
extern VisRenderer_cl Renderer;
}
