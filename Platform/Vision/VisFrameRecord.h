// The frame record of the headless engine: what a real engine would have drawn, kept as typed
// records per frame instead of pixels. Everything the renderer, the 2D and overlay drawing and
// the frame phases do between two presents belongs to one frame; the present closes it and
// moves it into a bounded history. Frames that no longer fit push the oldest out and are
// counted, never dropped silently; items beyond the per-frame limit are counted the same way.
//
// A frame keeps one list per kind of record (renderer nodes, render contexts with their camera,
// the entities each context drew, clears, overlay passes, 2D draws, phases) and the ordered
// list of calls, each naming its kind and, where the call made a record, the index of that
// record in its list. A new kind of record (meshes, movies, ...) adds a call kind, a record
// type and a list; sound is recorded by the sound system, not here. The vertices of triangle
// lists count against the per-frame limit like the other items.
//
// 2D draws are kept packed while they are in the record (the vertices of a frame in one list,
// texture, font and text names once per frame), so that thousands of sprites a frame fit a
// few megabytes a frame; reading a frame hands them out as VisDraw2D_t.
//
// Only the engine writes the record (any thread; it is locked); tests read it through
// VisionTestAccess. The game never reads it. On request the present also writes what each
// frame holds to a text file (VisFrameRecordFile.h).
#pragma once

#include "Platform/Vision/Scene/VisMatrix3x3.h"
#include "Platform/Vision/VisFramePhase.h"
#include "Platform/Vision/VisMath.h"
#include "Platform/Vision/VisRender2DInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The calls of a frame, in the order they were made.
enum VisRecordedCall_e
{
    VIS_CALL_BEGIN_RENDERING = 0,
    VIS_CALL_END_RENDERING,
    VIS_CALL_VISIBILITY_TESTS,  // the render-context container's visibility tests
    VIS_CALL_RENDERER_NODE,     // a renderer node was made current: m_Nodes
    VIS_CALL_RENDER_CONTEXT,    // a render context drew the scene: m_Contexts
    VIS_CALL_CLEAR,             // the back buffer was cleared: m_Clears
    VIS_CALL_BEGIN_2D,
    VIS_CALL_END_2D,
    VIS_CALL_BEGIN_OVERLAY,     // an overlay pass began: m_OverlayPasses
    VIS_CALL_END_OVERLAY,
    VIS_CALL_DRAW_2D,           // one 2D draw: m_Draws2D
    VIS_CALL_SCREEN_MASKS,      // the screen masks were drawn (each mask is a 2D draw)
    VIS_CALL_FINISH_SCENE,
    VIS_CALL_PRESENT,           // the frame was presented (its last call)
    VIS_CALL_DRAW_MESH,         // a mesh buffer was drawn by the program: m_MeshDraws
    VIS_CALL_DEBUG_BOX,         // a debug wireframe box was drawn: m_DebugBoxes
    VIS_CALL_RESOLVE,           // a render context's picture was copied into a texture: m_Resolves
    VIS_CALL_DRAW_MOVIE,        // a Flash movie's captured frame was drawn: m_Movies
    VIS_CALL_RENDER_LOOP,       // a render context ran its render loop: m_RenderLoops
    VIS_CALL_POST_PROCESS,      // a renderer node's post-processor ran: m_PostProcesses
    VIS_CALL_DRAW_PARTICLES,    // a particle group was drawn by the program: m_ParticleDraws
    VIS_CALL_RENDER_HOOK,       // a render loop offered a render hook: m_RenderHooks
    VIS_CALL_RENDER_STEP,       // a render loop drew one kind of scene element: m_RenderSteps
    VIS_CALL_DRAW_PASS,         // a shader pass was drawn over a rectangle: m_PassDraws
    VIS_CALL_DEBUG_TEXT,        // a debug text was written in the world: m_DebugTexts
};

// The call's name as the run log and test messages write it ("BeginRendering", ...).
const char* VisRecordedCallName(VisRecordedCall_e eCall);

struct VisRecordedCall_t
{
    VisRecordedCall_e m_eCall;
    int m_iIndex; // into the list of the call's kind; -1 for calls that keep no record
};

// Where a camera looked from: world position and rotation, and what the program named the view
// it showed (VisContextCamera_cl::SetLabel; empty for none).
struct VisRecordedCamera_t
{
    VisVector_cl m_vPosition;
    VisMatrix3x3_cl m_mRotation;
    std::string m_sLabel;
};

// A renderer node made current.
struct VisRecordedNode_t
{
    int m_iSlot = 0;        // 1 to 16; 0 for a node in no slot
    float m_fFovX = 0.0f;   // degrees
    float m_fFovY = 0.0f;   // degrees, derived from the aspect when it was set as 0
    VisRecordedCamera_t m_Camera;
};

// A render context that drew the scene, and the entities it drew.
struct VisRecordedContext_t
{
    std::string m_sName;
    float m_fPriority = 0.0f;
    int m_iNode = -1;       // index into m_Nodes of the node being drawn; -1 outside the nodes
    VisRecordedCamera_t m_Camera;
    std::string m_sRenderTarget; // the texture the picture went into; empty for the back buffer
    int m_iFirstEntity = 0; // into m_Entities
    int m_iEntityCount = 0;
    int m_iFirstStaticGeometry = 0; // into m_StaticGeometry
    int m_iStaticGeometryCount = 0;
    int m_iFirstMeshObject = 0; // into m_MeshObjects
    int m_iMeshObjectCount = 0;
};

// A bone the program posed directly (its local value over the animation).
struct VisRecordedBone_t
{
    int m_iBone = -1;
    bool m_bRotation = false;
    float m_afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
    bool m_bTranslation = false;
    VisVector_cl m_vTranslation;
};

// An entity as a context drew it: the engine object, where it was at that moment and what it
// showed. An entity without a model (or with an empty one) is listed with no surfaces:
// nothing of it was drawn.
struct VisRecordedEntity_t
{
    const void* m_pObject = nullptr; // the VisBaseEntity_cl; compare only, it may be gone
    int m_iContext = -1;             // index into m_Contexts
    VisVector_cl m_vPosition;
    VisMatrix3x3_cl m_mRotation;
    std::string m_sMesh;             // the model's file; empty without one
    int m_iSurfaceCount = 0;         // surfaces drawn
    std::vector<std::string> m_DiffuseTextures; // per surface drawn: its texture's file ("" for none)
    VisVector_cl m_vScaling{1.0f, 1.0f, 1.0f};
    bool m_bCastShadows = false;
    int m_iSortingKey = 0;
    std::string m_sAnimSequence;     // the sequence posing it; empty for the rest pose
    float m_fAnimTime = 0.0f;        // s, into that sequence
    bool m_bOwnShaderSet = false;    // drawn with a shader set of its own
    // Per surface drawn: the effect of the technique it was drawn with ("" for a plain one),
    // and the file of the texture in the fifth sampler (4) of that technique's first pass (""
    // for none).
    std::vector<std::string> m_SurfaceEffects;
    std::vector<std::string> m_Sampler4Textures;
    std::vector<VisRecordedBone_t> m_CustomBones; // in the order first posed
    bool m_bAnimFrozen = false;      // its animation configuration was frozen
};

// A piece of static geometry as a context drew it: a submesh of a placed static mesh, in its
// visibility zone.
struct VisRecordedStaticGeometry_t
{
    std::string m_sMesh;  // the static mesh's file
    int m_iSubmesh = 0;
    int m_iZone = -1;     // the zone's index in the scene manager
    int m_iContext = -1;  // index into m_Contexts
    VisVector_cl m_vBoxMin; // world box
    VisVector_cl m_vBoxMax;
};

// A mesh buffer object the program placed in the scene (debug wireframes), as a context drew
// it: the buffer's vertices and indices in the object's space, and where the object was.
struct VisRecordedMeshObject_t
{
    const void* m_pObject = nullptr; // the VisMeshBufferObject_cl; compare only, it may be gone
    int m_iContext = -1;             // index into m_Contexts
    std::string m_sMesh;             // the buffer's name; empty for a buffer the program filled
    std::string m_sTexture;          // the buffer's base texture's file; empty for none
    int m_iPrimitiveType = 0;        // VisMeshPrimitiveType_e
    int m_iOrder = 0;                // drawn in ascending order
    VisVector_cl m_vPosition;
    VisMatrix3x3_cl m_mRotation;
    std::vector<VisVector_cl> m_Positions; // per vertex
    std::vector<uint32_t> m_Colours;       // per vertex, 0xAARRGGBB
    std::vector<uint32_t> m_Indices;
};

// A mesh buffer the program drew itself (render-list models): once, or instanced.
struct VisRecordedMeshDraw_t
{
    std::string m_sMesh;         // the buffer's mesh file
    std::string m_sTexture;      // the texture bound to sampler 0; empty for none
    uint32_t m_uStreamMask = 0;  // the streams drawn with
    int m_iPrimitiveCount = 0;   // triangles per instance
    int m_iInstanceCount = 1;
    int m_iFirstInstance = 0;    // instanced from a buffer: the buffer's first instance drawn
    std::string m_sInstances;    // instanced from a buffer: that buffer's name; empty otherwise
    std::string m_sEffect;       // the effect of the shader pass drawn with; empty for a pass of none
    std::vector<VisVector_cl> m_Positions; // per instance: the translation of its transform
};

// A particle group drawn by the program through a render collection.
struct VisRecordedParticleDraw_t
{
    std::string m_sGroup;       // the group's name
    uint32_t m_uRenderFlags = 0;
    uint32_t m_uFilterMask = 0; // the render context's filter mask it was drawn with
};

// A wireframe box drawn for debugging (VisGame_cl::DrawBoundingBox).
struct VisRecordedDebugBox_t
{
    VisVector_cl m_vMin;               // world box
    VisVector_cl m_vMax;
    uint32_t m_uColour = 0xFFFFFFFFu;  // 0xAARRGGBB
    float m_fLineWidth = 1.0f;         // pixels
};

// A text written at a point of the world for debugging (VisGame_cl::DrawMessage3D).
struct VisRecordedDebugText_t
{
    VisVector_cl m_vPosition;          // world point the text is centred on
    std::string m_sText;
    uint32_t m_uColour = 0xFFFFFFFFu;  // 0xAARRGGBB
};

struct VisRecordedClear_t
{
    uint32_t m_uColour = 0; // 0xRRGGBB
    float m_fAlpha = 0.0f;  // 0 to 1
    float m_fDepth = 1.0f;  // 0 to 1
};

// An overlay pass: 2D drawing over the finished 3D image of the current render context's
// viewport, from BeginOverlayRendering to EndOverlayRendering.
struct VisOverlayPass_t
{
    int m_iViewportX = 0; // pixels of the back buffer
    int m_iViewportY = 0;
    int m_iViewportWidth = 0;
    int m_iViewportHeight = 0;
};

enum VisDraw2DKind_e
{
    VIS_DRAW2D_TRIANGLES = 0,  // a triangle list (sprites, texts)
    VIS_DRAW2D_TEXTURED_QUAD,  // a rectangle showing a texture (or white), tinted by the colour
    VIS_DRAW2D_SCREEN_MASK,    // a screen mask (a textured rectangle over everything 3D)
};

// One 2D draw as the engine was handed it.
struct VisDraw2D_t
{
    VisDraw2DKind_e m_eKind = VIS_DRAW2D_TRIANGLES;
    // The viewport drawn into (pixels of the back buffer).
    int m_iViewportX = 0;
    int m_iViewportY = 0;
    int m_iViewportWidth = 0;
    int m_iViewportHeight = 0;
    // What was covered, pixels of the back buffer: the quad, or the bounds of the triangles.
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
    uint32_t m_uColour = 0xFFFFFFFFu; // 0xAARRGGBB: the quad's, or the first vertex's
    std::string m_sTexture;  // the texture's name; empty for none (white)
    uint8_t m_uTransparency = 0; // VisTransparency_e
    uint16_t m_uRenderFlags = 0; // VisRenderStateFlag_e bits
    uint8_t m_uAlphaReference = 0; // the render state's alpha-test reference; 0 none
    // Quads: the texture coordinates of the top-left and bottom-right corners.
    float m_fU0 = 0.0f;
    float m_fV0 = 0.0f;
    float m_fU1 = 1.0f;
    float m_fV1 = 1.0f;
    // Triangle lists: the vertices as given (pixels relative to the viewport).
    std::vector<VisVertex2D_t> m_Vertices;
    // For a texture a render context's picture was copied into: the number of the frame whose
    // picture it shows (0 for none).
    uint64_t m_uImageFrame = 0;
    // Screen masks: the mask's order, and its rotation in degrees about its rotation centre
    // (m_fCenterX, m_fCenterY, pixels of the window; 0 when its rotation is off).
    int m_iMaskOrder = 0;
    float m_fRotation = 0.0f;
    float m_fCenterX = 0.0f;
    float m_fCenterY = 0.0f;
    int m_iOverlayPass = -1; // filled by the record: index into m_OverlayPasses, -1 outside one
    // What the program named for the draw (IVRender2DInterface::SetDrawLabel): the priority of
    // the drawable that drew it (0 for a draw of no drawable), and for a text its characters
    // and its font's file (both empty for a draw that is no text).
    int m_iPriority = 0;
    std::u16string m_sText;
    std::string m_sFont;
    // The share of the draw its alpha test let through: 1 without a reference, else
    // (255 - reference) / 255.
    float GetShownShare() const { return m_uAlphaReference == 0 ? 1.0f : static_cast<float>(255 - m_uAlphaReference) / 255.0f; }
};

// A render context's picture copied into a texture (VisRenderContext_cl::ResolveToTexture).
struct VisRecordedResolve_t
{
    std::string m_sContext; // the context's name
    std::string m_sTexture; // the texture's name
};

// A Flash movie's frame as the movie player drew it: where, and what the frame showed.
struct VisRecordedMovie_t
{
    std::string m_sMovie;    // the movie's file name
    int m_iViewportX = 0;    // pixels of the render target
    int m_iViewportY = 0;
    int m_iViewportWidth = 0;
    int m_iViewportHeight = 0;
    int m_iBufferWidth = 0;  // pixels, the render target's size
    int m_iBufferHeight = 0;
    float m_fStageWidth = 0.0f; // the movie's own units
    float m_fStageHeight = 0.0f;
    int m_iScaleMode = 0;    // the player's scale mode
    uint64_t m_uMovieFrame = 0; // the movie's frame number of the picture
    float m_fBackgroundAlpha = 1.0f;
    std::vector<std::string> m_Items; // what the movie's frame drew, in order
};

// A render context that ran its render loop (what the loop drew follows it).
struct VisRecordedRenderLoop_t
{
    std::string m_sContext; // the context's name
    int m_iNode = -1;       // index into m_Nodes of the node being drawn; -1 outside the nodes
};

// A post-processor of a renderer node that ran over the node's picture, with its variables.
struct VisRecordedPostProcess_t
{
    int m_iNode = -1;    // index into m_Nodes of the node it belongs to
    std::string m_sType; // the post-processor's class name
    std::vector<std::pair<std::string, std::string>> m_Variables; // name, value as text; in declaration order
};

// A render hook a render loop offered (VisionRenderLoop_cl::RenderHook), with the handlers the
// render-hook callback had then.
struct VisRecordedRenderHook_t
{
    uint32_t m_uHook = 0;   // the hook constant (VisRenderHook_e)
    std::string m_sContext; // the current render context's name
    int m_iNode = -1;       // index into m_Nodes of the node being drawn; -1 outside the nodes
    int m_iHandlers = 0;
};

// One kind of scene element a render loop drew (VisionRenderLoop_cl's drawing steps).
enum VisRenderStep_e
{
    VIS_STEP_SKY = 0,            // the engine world's sky
    VIS_STEP_STATIC_GEOMETRY,    // m_iArg: the pass kind, m_iArg2: the pass (1 or 2)
    VIS_STEP_FAKE_SHADOWS,
    VIS_STEP_OCCLUSION_QUERIES,
    VIS_STEP_OPAQUE_ENTITIES,
    VIS_STEP_STATIC_SHADOWS,
    VIS_STEP_DYNAMIC_LIGHTS,
    VIS_STEP_TRANSLUCENT_ENTITIES,
    VIS_STEP_FOREGROUND_ENTITIES,
    VIS_STEP_CORONAS,
    VIS_STEP_LENS_FLARES,
    VIS_STEP_PROFILING,          // m_iArg: the value shown
    VIS_STEP_DEBUG_LINES,
    VIS_STEP_MESSAGE,            // m_sText at (m_iArg, m_iArg2)
    VIS_STEP_MODEL,              // a model drawn by the program: m_sText its file, m_fScale its uniform scale
};

// The step's name as test messages write it ("Sky", ...).
const char* VisRenderStepName(VisRenderStep_e eStep);

struct VisRecordedRenderStep_t
{
    VisRenderStep_e m_eStep = VIS_STEP_SKY;
    std::string m_sContext; // the current render context's name
    int m_iArg = 0;
    int m_iArg2 = 0;
    int m_iCount = 0;       // elements drawn (entities, pieces of static geometry), where counted
    float m_fScale = 1.0f;
    VisVector_cl m_vPosition; // models: where it was drawn
    std::string m_sText;
};

// A constant of a drawn pass: its table (0 the first shader stage's, 1 the second's) and values.
struct VisRecordedConstant_t
{
    int m_iTable = 0;
    std::string m_sName;
    float m_af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A shader pass drawn over a rectangle of the current render context: the whole context (the
// full-screen quad) or a quad of the program's, with the constants and samplers it had.
struct VisRecordedPassDraw_t
{
    std::string m_sContext;   // the current render context's name
    std::string m_sEffect;
    std::string m_sTechnique;
    int m_iPass = 0;          // index of the pass in its technique
    bool m_bFullScreen = false;
    float m_afRect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // left, top, right, bottom, pixels of the context
    float m_afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};   // texture coordinates of the two corners
    uint32_t m_uColour = 0xFFFFFFFFu;              // 0xAARRGGBB
    std::string m_sTexture;   // the texture handed with the draw; empty for none
    std::vector<std::string> m_Samplers;          // per sampler: the bound texture's name ("" none)
    std::vector<VisRecordedConstant_t> m_Constants; // in table order, then by name
    // The constant of that table and name, or null.
    const VisRecordedConstant_t* FindConstant(int iTable, const std::string& sName) const;
};

struct VisFrameRecord_t
{
    uint64_t m_uNumber = 0;          // 1 for the first frame since the record was cleared
    unsigned int m_uGameFrame = 0;   // the game's frame counter when the frame was presented
    bool m_bPresented = false;       // false for the frame still open
    uint64_t m_uDroppedItems = 0;    // records beyond the per-frame limit, counted and not kept

    std::vector<VisRecordedCall_t> m_Calls;
    std::vector<VisFramePhase_e> m_Phases;
    std::vector<VisRecordedNode_t> m_Nodes;
    std::vector<VisRecordedContext_t> m_Contexts;
    std::vector<VisRecordedEntity_t> m_Entities;
    std::vector<VisRecordedStaticGeometry_t> m_StaticGeometry;
    std::vector<VisRecordedMeshDraw_t> m_MeshDraws;
    std::vector<VisRecordedMeshObject_t> m_MeshObjects;
    std::vector<VisRecordedDebugBox_t> m_DebugBoxes;
    std::vector<VisRecordedDebugText_t> m_DebugTexts;
    std::vector<VisRecordedClear_t> m_Clears;
    std::vector<VisOverlayPass_t> m_OverlayPasses;
    std::vector<VisDraw2D_t> m_Draws2D;
    std::vector<VisRecordedResolve_t> m_Resolves;
    std::vector<VisRecordedMovie_t> m_Movies;
    std::vector<VisRecordedRenderLoop_t> m_RenderLoops;
    std::vector<VisRecordedPostProcess_t> m_PostProcesses;
    std::vector<VisRecordedParticleDraw_t> m_ParticleDraws;
    std::vector<VisRecordedRenderHook_t> m_RenderHooks;
    std::vector<VisRecordedRenderStep_t> m_RenderSteps;
    std::vector<VisRecordedPassDraw_t> m_PassDraws;

    // The kinds of the calls in order.
    std::vector<VisRecordedCall_e> GetCallSequence() const;
    int CountCalls(VisRecordedCall_e eCall) const;
    bool HasCall(VisRecordedCall_e eCall) const { return CountCalls(eCall) > 0; }
    // The first context of that name, or null.
    const VisRecordedContext_t* FindContext(const std::string& sName) const;
    // Where the context of that name drew the entity, or null when it did not draw it.
    const VisRecordedEntity_t* FindEntity(const std::string& sContext, const void* pObject) const;
    // The static geometry the context of that name drew, in drawing order.
    std::vector<VisRecordedStaticGeometry_t> GetStaticGeometry(const std::string& sContext) const;
    // The mesh buffer objects the context of that name drew, in drawing order.
    std::vector<VisRecordedMeshObject_t> GetMeshObjects(const std::string& sContext) const;
    // The 2D draws of that kind, in drawing order.
    std::vector<VisDraw2D_t> GetDraws2D(VisDraw2DKind_e eKind) const;
    // The 2D draws of texts with those characters, in drawing order (a text drawn later is
    // drawn above the ones before it).
    std::vector<VisDraw2D_t> FindTexts(const std::u16string& sText) const;
};

// Writing the record (the engine's own code only).
namespace VisFrameRecord
{
// Frames the history keeps unless a test asks for more: tests read the last frame or the last
// few, and a longer history only costs memory (some megabytes a frame with thousands of sprites).
constexpr size_t DEFAULT_HISTORY_FRAMES = 8;
// Records one frame may keep (calls, phases, entities, vertices): room for the draws of 50,000
// sprites; a frame that is never presented cannot grow beyond this (a few tens of megabytes).
constexpr size_t MAX_ITEMS_PER_FRAME = 1u << 19;

void RecordCall(VisRecordedCall_e eCall);
void RecordPhase(VisFramePhase_e ePhase);
void RecordNode(const VisRecordedNode_t& node);
// The context with the first uEntities of the entities, the static geometry and the mesh buffer
// objects it drew (their m_iContext is filled in). The entities' records are taken into the
// frame as they are; their places get records of dropped frames back (to be written over, their
// texts and lists keeping their room), so that frames of the same entities need no new memory.
void RecordContext(const VisRecordedContext_t& context, std::vector<VisRecordedEntity_t>& entities, size_t uEntities,
                   const std::vector<VisRecordedStaticGeometry_t>& staticGeometry = {},
                   const std::vector<VisRecordedMeshObject_t>& meshObjects = {});
// The same with the first uMeshObjects of the mesh objects taken into the frame as the entities
// are, their places getting records of dropped frames back.
void RecordContext(const VisRecordedContext_t& context, std::vector<VisRecordedEntity_t>& entities, size_t uEntities,
                   const std::vector<VisRecordedStaticGeometry_t>& staticGeometry,
                   std::vector<VisRecordedMeshObject_t>& meshObjects, size_t uMeshObjects);
void RecordMeshDraw(const VisRecordedMeshDraw_t& draw);
void RecordDebugBox(const VisRecordedDebugBox_t& box);
void RecordDebugText(const VisRecordedDebugText_t& text);
void RecordClear(const VisRecordedClear_t& clear);
void RecordBeginOverlay(const VisOverlayPass_t& pass);
void RecordEndOverlay();
void RecordDraw2D(const VisDraw2D_t& draw);
void RecordResolve(const VisRecordedResolve_t& resolve);
void RecordMovie(const VisRecordedMovie_t& movie);
void RecordRenderLoop(const VisRecordedRenderLoop_t& loop);
void RecordPostProcess(const VisRecordedPostProcess_t& postProcess);
void RecordParticleDraw(const VisRecordedParticleDraw_t& draw);
void RecordRenderHook(const VisRecordedRenderHook_t& hook);
void RecordRenderStep(const VisRecordedRenderStep_t& step);
void RecordPassDraw(const VisRecordedPassDraw_t& draw);
// The number the open frame will carry in the history.
uint64_t GetOpenFrameNumber();
// The present: records it and closes the frame.
void RecordPresent(unsigned int uGameFrame);
// The index in the open frame of the node made current last, or -1 (none, or dropped).
int GetCurrentNodeIndex();
void SetCurrentNodeIndex(int iIndex);

// Reading, for test access.
std::vector<VisFrameRecord_t> GetFrames();
VisFrameRecord_t GetOpenFrame();
// The last presented frame; an empty record when none was.
VisFrameRecord_t GetLastFrame();
uint64_t GetDroppedFrameCount();
uint64_t GetDroppedItemCount();
size_t GetHistoryCapacity();
// At least 1; frames beyond it are dropped (and counted) at once.
void SetHistoryCapacity(size_t uFrames);
// Bytes the kept frames and the open one hold, as allocated (for measuring the record).
size_t GetMemoryBytes();
// Empties the history and the open frame, zeroes the counts, keeps the capacity; closes the
// text file of the record (the next present reads its setting again).
void Clear();
}
