/*
 * Keeps a log, shared by the whole process, of what recent frames drew and in which order. The
 * Record functions append to one open frame, whose call list ties the separate lists together by
 * index; RecordPresent closes that frame, moves it into a bounded history and opens the next one
 * with the storage of the frame that fell out. Readers get full copies, in which the packed 2D
 * draws are expanded again. One mutex guards all of it, and a frame that is full counts further
 * records instead of keeping them.
 */
#include "Platform/Vision/VisFrameRecord.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFrameRecordFile.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace
{
// A 2D draw as the record keeps it: its names as places in the frame's tables, its vertices as
// a range of the frame's vertex list. VisDraw2D_t is made from it when a frame is read.
struct SRecordPackedDraw2D
{
    float m_afRect[4];      // left, top, right, bottom
    float m_afTexCoords[4]; // u0, v0, u1, v1
    int32_t m_aiViewport[4]; // x, y, width, height
    uint32_t m_uColour;
    uint32_t m_uTexture; // into SRecordKeptFrame::m_Names
    uint32_t m_uFont;    // into SRecordKeptFrame::m_Names
    uint32_t m_uText;    // into SRecordKeptFrame::m_Texts
    // Together with the count, a range of SRecordKeptFrame::m_Vertices: first 6 and count 4 mean
    // vertices 6 to 9.
    uint32_t m_uFirstVertex;
    uint32_t m_uVertexCount;
    uint64_t m_uImageFrame;
    int32_t m_iMaskOrder;
    float m_fRotation;
    float m_fCenterX;
    float m_fCenterY;
    // Index into the frame's m_OverlayPasses, or -1 for a draw outside an overlay pass.
    int32_t m_iOverlayPass;
    int32_t m_iPriority;
    uint16_t m_uRenderFlags;
    uint8_t m_uKind;
    uint8_t m_uTransparency;
    uint8_t m_uAlphaReference;
};

// A frame as the record keeps it: every list but the 2D draws in its record, the draws packed.
struct SRecordKeptFrame
{
    VisFrameRecord_t m_Record; // m_Draws2D stays empty here
    // In recording order; the index in a VIS_CALL_DRAW_2D call counts into this list.
    std::vector<SRecordPackedDraw2D> m_Draws;
    std::vector<VisVertex2D_t> m_Vertices;
    // The empty string at place 0 lets a draw without a texture or font be unpacked by plain
    // indexing, with no special case.
    std::vector<std::string> m_Names{std::string()};     // texture and font files; 0 is none
    std::vector<std::u16string> m_Texts{std::u16string()}; // 0 is none
};

struct SRecordState
{
    // Guards every other member. It is not recursive, so the helpers that take an SRecordState
    // expect it to be held already, and a function that holds it must not call a public function
    // that locks it.
    std::mutex m_Mutex;
    std::deque<SRecordKeptFrame> m_History; // presented frames, oldest first
    SRecordKeptFrame m_Open;
    // The open frame's names and texts by their place in its tables.
    std::unordered_map<std::string, uint32_t> m_NamePlaces;
    // Valid only for the tables of m_Open, so both maps are emptied whenever a new open frame
    // starts.
    std::unordered_map<std::u16string, uint32_t> m_TextPlaces;
    // In frames, at least 1 (SetHistoryCapacity); the open frame is not counted.
    size_t m_uCapacity = VisFrameRecord::DEFAULT_HISTORY_FRAMES;
    uint64_t m_uDroppedFrames = 0;
    // The total over all frames since the last Clear; each frame also carries its own count in its
    // record.
    uint64_t m_uDroppedItems = 0;
    uint64_t m_uNextNumber = 2; // the open frame is number 1
    int m_iCurrentNode = -1;    // index in the open frame's nodes
    int m_iOverlayPass = -1;    // index of the overlay pass in progress
    // Limits the overflow warning to one for each frame, however many records are dropped.
    bool m_bOverflowReported = false; // for the open frame
    // Entity records of frames dropped from the history, whose texts and lists keep their room
    // for the entities of frames to come (nothing of theirs is read).
    std::vector<VisRecordedEntity_t> m_SpareEntities;
    // The same for the mesh objects' records (their vertex and index lists).
    std::vector<VisRecordedMeshObject_t> m_SpareMeshObjects;
};

// The one instance behind all public functions. Initialisation of the static is thread-safe, so
// the first caller may be any thread. The number 1 given to the open frame here must agree with
// the initial m_uNextNumber of 2.
SRecordState& FrameRecordState()
{
    // Never destroyed: threads may still draw while the process ends.
    static SRecordState* s_pState = [] {
        SRecordState* pState = new SRecordState;
        pState->m_Open.m_Record.m_uNumber = 1;
        return pState;
    }();
    return *s_pState;
}

// Empties the list, keeping its room.
template <class T>
void ClearKeepingRoom(std::vector<T>& list, std::vector<T>& from)
{
    // The move hands over the buffer, and clear destroys the elements but leaves the capacity. A
    // list that held 500 phases therefore starts its next frame with room for 500 and no
    // allocation.
    list = std::move(from);
    list.clear();
}

// Empties the open frame for its next use, keeping the room of its lists; its entity and mesh
// object records go to the spare ones.
void StartOpenRecordFrame(SRecordState& state, SRecordKeptFrame& frame, uint64_t uNumber)
{
    // Last first, so that the next frame's entities, taken from the end, get the rooms in the
    // order they had (mostly the same entities, whose texts and lists then fit as they are).
    VisFrameRecord_t& old = frame.m_Record;
    // Entities A, B, C go in as C, B, A, so RecordContext, which takes from the back, gets A's
    // record first, then B's, then C's.
    for (auto it = old.m_Entities.rbegin(); it != old.m_Entities.rend(); ++it)
        state.m_SpareEntities.push_back(std::move(*it));
    for (auto it = old.m_MeshObjects.rbegin(); it != old.m_MeshObjects.rend(); ++it)
        state.m_SpareMeshObjects.push_back(std::move(*it));
    // Starting from a new record resets every plain field to its default, and only the lists'
    // buffers are carried over. A list without a line here would still start empty, just without
    // its old room.
    VisFrameRecord_t fresh;
    ClearKeepingRoom(fresh.m_Calls, old.m_Calls);
    ClearKeepingRoom(fresh.m_Phases, old.m_Phases);
    ClearKeepingRoom(fresh.m_Nodes, old.m_Nodes);
    ClearKeepingRoom(fresh.m_Contexts, old.m_Contexts);
    // The elements were moved into the spare list above; what is reused here is the room of the
    // list itself.
    ClearKeepingRoom(fresh.m_Entities, old.m_Entities);
    ClearKeepingRoom(fresh.m_StaticGeometry, old.m_StaticGeometry);
    ClearKeepingRoom(fresh.m_MeshDraws, old.m_MeshDraws);
    ClearKeepingRoom(fresh.m_MeshObjects, old.m_MeshObjects);
    ClearKeepingRoom(fresh.m_DebugBoxes, old.m_DebugBoxes);
    ClearKeepingRoom(fresh.m_DebugTexts, old.m_DebugTexts);
    ClearKeepingRoom(fresh.m_Clears, old.m_Clears);
    ClearKeepingRoom(fresh.m_OverlayPasses, old.m_OverlayPasses);
    ClearKeepingRoom(fresh.m_Draws2D, old.m_Draws2D);
    ClearKeepingRoom(fresh.m_Resolves, old.m_Resolves);
    ClearKeepingRoom(fresh.m_Movies, old.m_Movies);
    ClearKeepingRoom(fresh.m_RenderLoops, old.m_RenderLoops);
    ClearKeepingRoom(fresh.m_PostProcesses, old.m_PostProcesses);
    ClearKeepingRoom(fresh.m_ParticleDraws, old.m_ParticleDraws);
    ClearKeepingRoom(fresh.m_RenderHooks, old.m_RenderHooks);
    ClearKeepingRoom(fresh.m_RenderSteps, old.m_RenderSteps);
    ClearKeepingRoom(fresh.m_PassDraws, old.m_PassDraws);
    frame.m_Record = std::move(fresh);
    frame.m_Record.m_uNumber = uNumber;
    frame.m_Draws.clear();
    frame.m_Vertices.clear();
    // Puts back the empty string at place 0, which packed draws without a name rely on.
    frame.m_Names.assign(1, std::string());
    frame.m_Texts.assign(1, std::u16string());
    // A leftover entry would give a new draw a place in a table that no longer holds the string.
    state.m_NamePlaces.clear();
    state.m_TextPlaces.clear();
    state.m_Open = std::move(frame);
}

// Stores each distinct text once in a frame and returns its place in the table. The first texture
// gets 1, a font after it 2, and the same texture again 1, as textures and fonts share one table.
// The table and the map must belong to the same frame. Empty text is place 0 and never enters the
// map.
template <class TText>
uint32_t RecordedNamePlace(const TText& sText, std::vector<TText>& table, std::unordered_map<TText, uint32_t>& places)
{
    if (sText.empty())
        return 0;
    const auto it = places.find(sText);
    if (it != places.end())
        return it->second;
    // The size before the push is the index the new text will have.
    const uint32_t uPlace = static_cast<uint32_t>(table.size());
    table.push_back(sText);
    places.emplace(sText, uPlace);
    return uPlace;
}

// The reverse of the packing in RecordDraw2D; a field added to the 2D draw needs a place in the
// packed struct and a line in both functions. The places and the vertex range are used without
// checks because they were made against this same frame's tables.
VisDraw2D_t UnpackKeptFrame(const SRecordKeptFrame& frame, const SRecordPackedDraw2D& packed)
{
    VisDraw2D_t draw;
    draw.m_eKind = static_cast<VisDraw2DKind_e>(packed.m_uKind);
    draw.m_iViewportX = packed.m_aiViewport[0];
    draw.m_iViewportY = packed.m_aiViewport[1];
    draw.m_iViewportWidth = packed.m_aiViewport[2];
    draw.m_iViewportHeight = packed.m_aiViewport[3];
    draw.m_fLeft = packed.m_afRect[0];
    draw.m_fTop = packed.m_afRect[1];
    draw.m_fRight = packed.m_afRect[2];
    draw.m_fBottom = packed.m_afRect[3];
    draw.m_uColour = packed.m_uColour;
    draw.m_sTexture = frame.m_Names[packed.m_uTexture];
    draw.m_uTransparency = packed.m_uTransparency;
    draw.m_uRenderFlags = packed.m_uRenderFlags;
    draw.m_uAlphaReference = packed.m_uAlphaReference;
    draw.m_fU0 = packed.m_afTexCoords[0];
    draw.m_fV0 = packed.m_afTexCoords[1];
    draw.m_fU1 = packed.m_afTexCoords[2];
    draw.m_fV1 = packed.m_afTexCoords[3];
    const auto first = frame.m_Vertices.begin() + packed.m_uFirstVertex;
    draw.m_Vertices.assign(first, first + packed.m_uVertexCount);
    draw.m_uImageFrame = packed.m_uImageFrame;
    draw.m_iMaskOrder = packed.m_iMaskOrder;
    draw.m_fRotation = packed.m_fRotation;
    draw.m_fCenterX = packed.m_fCenterX;
    draw.m_fCenterY = packed.m_fCenterY;
    draw.m_iOverlayPass = packed.m_iOverlayPass;
    draw.m_iPriority = packed.m_iPriority;
    draw.m_sText = frame.m_Texts[packed.m_uText];
    draw.m_sFont = frame.m_Names[packed.m_uFont];
    return draw;
}

// The frame as tests read it.
VisFrameRecord_t UnpackKeptFrame(const SRecordKeptFrame& frame)
{
    // The copied record has no 2D draws yet. They are added in packed order, so the indices in the
    // call list fit m_Draws2D of the result.
    VisFrameRecord_t record = frame.m_Record;
    record.m_Draws2D.reserve(frame.m_Draws.size());
    for (const SRecordPackedDraw2D& packed : frame.m_Draws)
        record.m_Draws2D.push_back(UnpackKeptFrame(frame, packed));
    return record;
}

template <class T>
size_t RecordListBytes(const std::vector<T>& list)
{
    // Counts capacity, not size, since the room kept for reuse takes memory as well.
    return list.capacity() * sizeof(T);
}

template <class TText>
size_t RecordTextBytes(const TText& sText)
{
    // Texts beyond the string's own room hold a block of their own.
    const size_t uInline = 15 / sizeof(typename TText::value_type);
    // The inline limit is 15 for char and 15 / 2 = 7 for char16_t. A std::string of capacity 30
    // counts 31 bytes with its terminator, a std::u16string of capacity 20 counts 42, and shorter
    // ones count 0 because they lie inside the string object.
    return sText.capacity() > uInline ? (sText.capacity() + 1) * sizeof(typename TText::value_type) : 0;
}

// Estimates a kept frame's memory from the list buffers and the separate blocks of the texts and
// lists inside the records. The allocator's own overhead is not part of it. m_Draws2D is left out
// because it is empty in a kept frame.
size_t KeptFrameBytes(const SRecordKeptFrame& frame)
{
    const VisFrameRecord_t& record = frame.m_Record;
    size_t uBytes = sizeof(SRecordKeptFrame) + RecordListBytes(frame.m_Draws) + RecordListBytes(frame.m_Vertices) +
                    RecordListBytes(frame.m_Names) + RecordListBytes(frame.m_Texts);
    for (const std::string& sName : frame.m_Names)
        uBytes += RecordTextBytes(sName);
    for (const std::u16string& sText : frame.m_Texts)
        uBytes += RecordTextBytes(sText);
    uBytes += RecordListBytes(record.m_Calls) + RecordListBytes(record.m_Phases) + RecordListBytes(record.m_Nodes) +
              RecordListBytes(record.m_Contexts) + RecordListBytes(record.m_Entities) + RecordListBytes(record.m_StaticGeometry) +
              RecordListBytes(record.m_MeshDraws) + RecordListBytes(record.m_MeshObjects) + RecordListBytes(record.m_DebugBoxes) +
              RecordListBytes(record.m_DebugTexts) +
              RecordListBytes(record.m_Clears) + RecordListBytes(record.m_OverlayPasses) + RecordListBytes(record.m_Resolves) +
              RecordListBytes(record.m_Movies) + RecordListBytes(record.m_RenderLoops) + RecordListBytes(record.m_PostProcesses) +
              RecordListBytes(record.m_ParticleDraws) + RecordListBytes(record.m_RenderHooks) +
              RecordListBytes(record.m_RenderSteps) + RecordListBytes(record.m_PassDraws);
    for (const VisRecordedPassDraw_t& draw : record.m_PassDraws)
        uBytes += RecordListBytes(draw.m_Samplers) + RecordListBytes(draw.m_Constants);
    // The list bytes added above cover the entity structs themselves; this loop adds what their
    // texts and inner lists hold elsewhere on the heap.
    for (const VisRecordedEntity_t& entity : record.m_Entities)
    {
        uBytes += RecordTextBytes(entity.m_sMesh) + RecordTextBytes(entity.m_sAnimSequence) + RecordListBytes(entity.m_DiffuseTextures);
        for (const std::string& sTexture : entity.m_DiffuseTextures)
            uBytes += RecordTextBytes(sTexture);
        uBytes += RecordListBytes(entity.m_SurfaceEffects) + RecordListBytes(entity.m_Sampler4Textures) +
                  RecordListBytes(entity.m_CustomBones);
        for (const std::string& sEffect : entity.m_SurfaceEffects)
            uBytes += RecordTextBytes(sEffect);
        for (const std::string& sTexture : entity.m_Sampler4Textures)
            uBytes += RecordTextBytes(sTexture);
    }
    for (const VisRecordedMeshObject_t& object : record.m_MeshObjects)
        uBytes += RecordTextBytes(object.m_sTexture) + RecordListBytes(object.m_Positions) +
                  RecordListBytes(object.m_Colours) + RecordListBytes(object.m_Indices);
    for (const VisRecordedMeshDraw_t& draw : record.m_MeshDraws)
        uBytes += RecordListBytes(draw.m_Positions);
    for (const VisRecordedDebugText_t& text : record.m_DebugTexts)
        uBytes += RecordTextBytes(text.m_sText);
    return uBytes;
}

// The measure for the limit of a frame. Lists not named here, such as nodes, contexts and clears,
// gain one element along with one call, so counting the calls bounds them too. Vertices, entities,
// geometry pieces and mesh objects are counted themselves because one call can bring many.
size_t ItemCount(const SRecordState& state)
{
    const VisFrameRecord_t& frame = state.m_Open.m_Record;
    return frame.m_Calls.size() + frame.m_Phases.size() + frame.m_Entities.size() + frame.m_StaticGeometry.size() +
           frame.m_MeshObjects.size() + state.m_Open.m_Vertices.size();
}

// True when the open frame has room for uItems more items; otherwise counts the drop (as one
// item). The caller holds the lock and reports the overflow once it has let go of it (bReport).
bool HasRoom(SRecordState& state, bool& bReport, size_t uItems = 1)
{
    // A 2D draw with 4 vertices asks for 5 places. With 3 left it is refused and counted as one
    // drop, while a single call after it still fits.
    if (ItemCount(state) + uItems <= VisFrameRecord::MAX_ITEMS_PER_FRAME)
        return true;
    ++state.m_Open.m_Record.m_uDroppedItems;
    ++state.m_uDroppedItems;
    // bReport is only ever set, never reset, so callers start it as false and can pass the same
    // flag through several checks.
    if (!state.m_bOverflowReported)
    {
        state.m_bOverflowReported = true;
        bReport = true;
    }
    return false;
}

void ReportOverflow(bool bReport)
{
    // Runs without the lock, since a warning handler that recorded something would otherwise wait
    // for a mutex its own thread holds.
    if (bReport)
        Vision::Error.Warning("VisFrameRecord: frame keeps %zu records already (is it never presented?); "
                              "further records of the frame are counted, not kept",
                              VisFrameRecord::MAX_ITEMS_PER_FRAME);
}

// Appends a record and its call; returns the record's index, or -1 when the frame is full.
template <class TRecord>
int Append(std::vector<TRecord> VisFrameRecord_t::*pList, VisRecordedCall_e eCall, const TRecord& record)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    int iIndex = -1;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
        {
            // pList picks the list by member pointer, so one function serves all record types. The
            // list's size before the push becomes the index in the call entry, and both are added
            // under one lock so that they cannot drift apart. Together they use up one item, the
            // call.
            std::vector<TRecord>& list = state.m_Open.m_Record.*pList;
            iIndex = static_cast<int>(list.size());
            list.push_back(record);
            state.m_Open.m_Record.m_Calls.push_back({eCall, iIndex});
        }
    }
    ReportOverflow(bReport);
    return iIndex;
}

// Drops the oldest frames beyond the capacity; the last one dropped is handed back in pSpare
// (when given) for its room to be used again.
void TrimHistory(SRecordState& state, SRecordKeptFrame* pSpare = nullptr)
{
    // With a capacity of 3 and 5 frames, the two oldest go and the second of them ends up in
    // pSpare; the storage of the first is released when it is overwritten. RecordPresent adds one
    // frame at a time, so it drops at most one.
    while (state.m_History.size() > state.m_uCapacity)
    {
        if (pSpare)
            *pSpare = std::move(state.m_History.front());
        state.m_History.pop_front();
        ++state.m_uDroppedFrames;
    }
}
} // namespace

// Returns string literals, which the caller may keep but must not free. A value outside the
// enumerators gives "Unknown".
const char* VisRecordedCallName(VisRecordedCall_e eCall)
{
    switch (eCall)
    {
    case VIS_CALL_BEGIN_RENDERING:
        return "BeginRendering";
    case VIS_CALL_END_RENDERING:
        return "EndRendering";
    case VIS_CALL_VISIBILITY_TESTS:
        return "VisibilityTests";
    case VIS_CALL_RENDERER_NODE:
        return "RendererNode";
    case VIS_CALL_RENDER_CONTEXT:
        return "RenderContext";
    case VIS_CALL_CLEAR:
        return "Clear";
    case VIS_CALL_BEGIN_2D:
        return "Begin2D";
    case VIS_CALL_END_2D:
        return "End2D";
    case VIS_CALL_BEGIN_OVERLAY:
        return "BeginOverlay";
    case VIS_CALL_END_OVERLAY:
        return "EndOverlay";
    case VIS_CALL_DRAW_2D:
        return "Draw2D";
    case VIS_CALL_SCREEN_MASKS:
        return "ScreenMasks";
    case VIS_CALL_FINISH_SCENE:
        return "FinishScene";
    case VIS_CALL_PRESENT:
        return "Present";
    case VIS_CALL_DRAW_MESH:
        return "DrawMesh";
    case VIS_CALL_DEBUG_BOX:
        return "DebugBox";
    case VIS_CALL_DEBUG_TEXT:
        return "DebugText";
    case VIS_CALL_RESOLVE:
        return "Resolve";
    case VIS_CALL_DRAW_MOVIE:
        return "DrawMovie";
    case VIS_CALL_RENDER_LOOP:
        return "RenderLoop";
    case VIS_CALL_POST_PROCESS:
        return "PostProcess";
    case VIS_CALL_DRAW_PARTICLES:
        return "DrawParticles";
    case VIS_CALL_RENDER_HOOK:
        return "RenderHook";
    case VIS_CALL_RENDER_STEP:
        return "RenderStep";
    case VIS_CALL_DRAW_PASS:
        return "DrawPass";
    }
    return "Unknown";
}

// Works as VisRecordedCallName does, for the steps inside a render loop.
const char* VisRenderStepName(VisRenderStep_e eStep)
{
    switch (eStep)
    {
    case VIS_STEP_SKY:
        return "Sky";
    case VIS_STEP_STATIC_GEOMETRY:
        return "StaticGeometry";
    case VIS_STEP_FAKE_SHADOWS:
        return "FakeShadows";
    case VIS_STEP_OCCLUSION_QUERIES:
        return "OcclusionQueries";
    case VIS_STEP_OPAQUE_ENTITIES:
        return "OpaqueEntities";
    case VIS_STEP_STATIC_SHADOWS:
        return "StaticShadows";
    case VIS_STEP_DYNAMIC_LIGHTS:
        return "DynamicLights";
    case VIS_STEP_TRANSLUCENT_ENTITIES:
        return "TranslucentEntities";
    case VIS_STEP_FOREGROUND_ENTITIES:
        return "ForegroundEntities";
    case VIS_STEP_CORONAS:
        return "Coronas";
    case VIS_STEP_LENS_FLARES:
        return "LensFlares";
    case VIS_STEP_PROFILING:
        return "Profiling";
    case VIS_STEP_DEBUG_LINES:
        return "DebugLines";
    case VIS_STEP_MESSAGE:
        return "Message";
    case VIS_STEP_MODEL:
        return "Model";
    }
    return "Unknown";
}

// Returns the first constant for which both table and name match, or null. The pointer leads into
// m_Constants, so it lasts only as long as this draw and its list stay unchanged.
const VisRecordedConstant_t* VisRecordedPassDraw_t::FindConstant(int iTable, const std::string& sName) const
{
    for (const VisRecordedConstant_t& constant : m_Constants)
        if (constant.m_iTable == iTable && constant.m_sName == sName)
            return &constant;
    return nullptr;
}

// Drops the indices and keeps the order, which is the order in which the recording threads got the
// lock. Phases are not among the calls.
std::vector<VisRecordedCall_e> VisFrameRecord_t::GetCallSequence() const
{
    std::vector<VisRecordedCall_e> sequence;
    sequence.reserve(m_Calls.size());
    for (const VisRecordedCall_t& call : m_Calls)
        sequence.push_back(call.m_eCall);
    return sequence;
}

int VisFrameRecord_t::CountCalls(VisRecordedCall_e eCall) const
{
    int iCount = 0;
    for (const VisRecordedCall_t& call : m_Calls)
        if (call.m_eCall == eCall)
            ++iCount;
    return iCount;
}

// Finds the first context of that name; later ones with the same name are not reached. The pointer
// leads into this record, so a frame returned by value, as from GetLastFrame, must be held in a
// variable while it is used.
const VisRecordedContext_t* VisFrameRecord_t::FindContext(const std::string& sName) const
{
    for (const VisRecordedContext_t& context : m_Contexts)
        if (context.m_sName == sName)
            return &context;
    return nullptr;
}

// An object drawn in several contexts has an entity record in each, so both the address and the
// context's name must match. The address is only compared, never followed, so the object itself
// may be gone already.
const VisRecordedEntity_t* VisFrameRecord_t::FindEntity(const std::string& sContext, const void* pObject) const
{
    for (const VisRecordedEntity_t& entity : m_Entities)
    {
        // The index is checked before the name is looked up below, as a record without a valid
        // context would read outside m_Contexts.
        if (entity.m_pObject != pObject || entity.m_iContext < 0 ||
            entity.m_iContext >= static_cast<int>(m_Contexts.size()))
            continue;
        if (m_Contexts[static_cast<size_t>(entity.m_iContext)].m_sName == sContext)
            return &entity;
    }
    return nullptr;
}

// Collects from every context of that name, unlike FindContext, which stops at the first. The
// pieces are copies in recorded order, and an unknown name gives an empty list.
std::vector<VisRecordedStaticGeometry_t> VisFrameRecord_t::GetStaticGeometry(const std::string& sContext) const
{
    std::vector<VisRecordedStaticGeometry_t> geometry;
    for (const VisRecordedStaticGeometry_t& piece : m_StaticGeometry)
        if (piece.m_iContext >= 0 && piece.m_iContext < static_cast<int>(m_Contexts.size()) &&
            m_Contexts[static_cast<size_t>(piece.m_iContext)].m_sName == sContext)
            geometry.push_back(piece);
    return geometry;
}

std::vector<VisRecordedMeshObject_t> VisFrameRecord_t::GetMeshObjects(const std::string& sContext) const
{
    std::vector<VisRecordedMeshObject_t> objects;
    for (const VisRecordedMeshObject_t& object : m_MeshObjects)
        if (object.m_iContext >= 0 && object.m_iContext < static_cast<int>(m_Contexts.size()) &&
            m_Contexts[static_cast<size_t>(object.m_iContext)].m_sName == sContext)
            objects.push_back(object);
    return objects;
}

// Needs an unpacked frame, which is what GetFrames, GetOpenFrame and GetLastFrame return; in the
// kept form m_Draws2D is empty.
std::vector<VisDraw2D_t> VisFrameRecord_t::GetDraws2D(VisDraw2DKind_e eKind) const
{
    std::vector<VisDraw2D_t> draws;
    for (const VisDraw2D_t& draw : m_Draws2D)
        if (draw.m_eKind == eKind)
            draws.push_back(draw);
    return draws;
}

// Matches the whole text exactly. The font test keeps draws without text out of the result when
// the text looked for is empty.
std::vector<VisDraw2D_t> VisFrameRecord_t::FindTexts(const std::u16string& sText) const
{
    std::vector<VisDraw2D_t> draws;
    for (const VisDraw2D_t& draw : m_Draws2D)
        if (!draw.m_sFont.empty() && draw.m_sText == sText)
            draws.push_back(draw);
    return draws;
}

// For calls that have no record of their own; the index -1 says so.
void VisFrameRecord::RecordCall(VisRecordedCall_e eCall)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
            state.m_Open.m_Record.m_Calls.push_back({eCall, -1});
    }
    ReportOverflow(bReport);
}

// Phases go into a list of their own and not into the calls, so the record does not tell where a
// phase fell among the calls. They still use up the frame's room.
void VisFrameRecord::RecordPhase(VisFramePhase_e ePhase)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
            state.m_Open.m_Record.m_Phases.push_back(ePhase);
    }
    ReportOverflow(bReport);
}

// The node also becomes the current one. When the frame is full, Append returns -1 and there is
// then no current node, so the index never points at a node that was not kept.
void VisFrameRecord::RecordNode(const VisRecordedNode_t& node)
{
    const int iIndex = Append(&VisFrameRecord_t::m_Nodes, VIS_CALL_RENDERER_NODE, node);
    SetCurrentNodeIndex(iIndex);
}

void VisFrameRecord::RecordContext(const VisRecordedContext_t& context, std::vector<VisRecordedEntity_t>& entities,
                                   size_t uEntities, const std::vector<VisRecordedStaticGeometry_t>& staticGeometry,
                                   const std::vector<VisRecordedMeshObject_t>& meshObjects)
{
    // The overload below swaps mesh objects out of the list it is given, so it works on a copy and
    // the caller's const list stays whole. The entities are still taken from the caller.
    std::vector<VisRecordedMeshObject_t> taken(meshObjects);
    RecordContext(context, entities, uEntities, staticGeometry, taken, taken.size());
}

// Records a context with everything it saw under one lock, so no other thread's records fall
// between. Entities and mesh objects are swapped in rather than copied, which leaves spare or
// empty records in the caller's lists; the caller must fill them anew before using them. Static
// geometry is copied.
void VisFrameRecord::RecordContext(const VisRecordedContext_t& context, std::vector<VisRecordedEntity_t>& entities,
                                   size_t uEntities, const std::vector<VisRecordedStaticGeometry_t>& staticGeometry,
                                   std::vector<VisRecordedMeshObject_t>& meshObjects, size_t uMeshObjects)
{
    // The counts say how many leading elements are in use, as a reused list may be longer. A count
    // beyond the list is cut to its size.
    uEntities = std::min(uEntities, entities.size());
    uMeshObjects = std::min(uMeshObjects, meshObjects.size());
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
        {
            VisFrameRecord_t& frame = state.m_Open.m_Record;
            const int iContext = static_cast<int>(frame.m_Contexts.size());
            frame.m_Calls.push_back({VIS_CALL_RENDER_CONTEXT, iContext});
            frame.m_Contexts.push_back(context);
            // The reference stays valid through the loops below because nothing more is added to
            // m_Contexts there.
            VisRecordedContext_t& recorded = frame.m_Contexts.back();
            // First index and count describe a range, whatever the caller had put into these
            // fields. With 7 entities in the frame and 3 more kept, they become 7 and 3.
            recorded.m_iFirstEntity = static_cast<int>(frame.m_Entities.size());
            recorded.m_iEntityCount = 0;
            for (size_t i = 0; i < uEntities; ++i)
            {
                // Goes on instead of stopping so that each lost entity is counted: of 10 entities
                // with room for 6, the first 6 are kept and 4 are counted. A full frame stays
                // full, so the kept ones form one unbroken range.
                if (!HasRoom(state, bReport))
                    continue; // counted
                // The entity's record is taken as it is; the caller's place gets a spare
                // record's room in exchange.
                if (state.m_SpareEntities.empty())
                    frame.m_Entities.emplace_back();
                else
                {
                    // This record still holds values of an earlier frame; the swap below passes
                    // them to the caller's list, not to the frame.
                    frame.m_Entities.push_back(std::move(state.m_SpareEntities.back()));
                    state.m_SpareEntities.pop_back();
                }
                std::swap(frame.m_Entities.back(), entities[i]);
                // Set after the swap, because only then is the last element the caller's entity.
                frame.m_Entities.back().m_iContext = iContext;
                ++recorded.m_iEntityCount;
            }
            recorded.m_iFirstStaticGeometry = static_cast<int>(frame.m_StaticGeometry.size());
            recorded.m_iStaticGeometryCount = 0;
            for (const VisRecordedStaticGeometry_t& piece : staticGeometry)
            {
                if (!HasRoom(state, bReport))
                    continue; // counted
                frame.m_StaticGeometry.push_back(piece);
                frame.m_StaticGeometry.back().m_iContext = iContext;
                ++recorded.m_iStaticGeometryCount;
            }
            recorded.m_iFirstMeshObject = static_cast<int>(frame.m_MeshObjects.size());
            recorded.m_iMeshObjectCount = 0;
            for (size_t i = 0; i < uMeshObjects; ++i)
            {
                if (!HasRoom(state, bReport))
                    continue; // counted
                // Taken as the entities are.
                if (state.m_SpareMeshObjects.empty())
                    frame.m_MeshObjects.emplace_back();
                else
                {
                    frame.m_MeshObjects.push_back(std::move(state.m_SpareMeshObjects.back()));
                    state.m_SpareMeshObjects.pop_back();
                }
                // As with the entities, the vertex and index lists change hands without being
                // copied.
                std::swap(frame.m_MeshObjects.back(), meshObjects[i]);
                frame.m_MeshObjects.back().m_iContext = iContext;
                ++recorded.m_iMeshObjectCount;
            }
        }
        else
        {
            // Its entities, geometry and mesh objects go with it, counted.
            const size_t uItems = uEntities + staticGeometry.size() + uMeshObjects;
            // HasRoom has already counted the context as one. With 5 entities, 2 pieces and 1 mesh
            // object, 8 are added here, making 9.
            state.m_Open.m_Record.m_uDroppedItems += uItems;
            state.m_uDroppedItems += uItems;
        }
    }
    ReportOverflow(bReport);
}

// Like the other functions that only call Append, it keeps a copy of the record and a call
// pointing to it, or neither when the frame is full.
void VisFrameRecord::RecordMeshDraw(const VisRecordedMeshDraw_t& draw)
{
    Append(&VisFrameRecord_t::m_MeshDraws, VIS_CALL_DRAW_MESH, draw);
}

void VisFrameRecord::RecordDebugBox(const VisRecordedDebugBox_t& box)
{
    Append(&VisFrameRecord_t::m_DebugBoxes, VIS_CALL_DEBUG_BOX, box);
}

void VisFrameRecord::RecordDebugText(const VisRecordedDebugText_t& text)
{
    Append(&VisFrameRecord_t::m_DebugTexts, VIS_CALL_DEBUG_TEXT, text);
}

void VisFrameRecord::RecordResolve(const VisRecordedResolve_t& resolve)
{
    Append(&VisFrameRecord_t::m_Resolves, VIS_CALL_RESOLVE, resolve);
}

void VisFrameRecord::RecordMovie(const VisRecordedMovie_t& movie)
{
    Append(&VisFrameRecord_t::m_Movies, VIS_CALL_DRAW_MOVIE, movie);
}

void VisFrameRecord::RecordRenderLoop(const VisRecordedRenderLoop_t& loop)
{
    Append(&VisFrameRecord_t::m_RenderLoops, VIS_CALL_RENDER_LOOP, loop);
}

void VisFrameRecord::RecordPostProcess(const VisRecordedPostProcess_t& postProcess)
{
    Append(&VisFrameRecord_t::m_PostProcesses, VIS_CALL_POST_PROCESS, postProcess);
}

void VisFrameRecord::RecordParticleDraw(const VisRecordedParticleDraw_t& draw)
{
    Append(&VisFrameRecord_t::m_ParticleDraws, VIS_CALL_DRAW_PARTICLES, draw);
}

void VisFrameRecord::RecordRenderHook(const VisRecordedRenderHook_t& hook)
{
    Append(&VisFrameRecord_t::m_RenderHooks, VIS_CALL_RENDER_HOOK, hook);
}

void VisFrameRecord::RecordRenderStep(const VisRecordedRenderStep_t& step)
{
    Append(&VisFrameRecord_t::m_RenderSteps, VIS_CALL_RENDER_STEP, step);
}

void VisFrameRecord::RecordPassDraw(const VisRecordedPassDraw_t& draw)
{
    Append(&VisFrameRecord_t::m_PassDraws, VIS_CALL_DRAW_PASS, draw);
}

// The answer can be out of date on return if another thread presents in the meantime.
uint64_t VisFrameRecord::GetOpenFrameNumber()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_Open.m_Record.m_uNumber;
}

void VisFrameRecord::RecordClear(const VisRecordedClear_t& clear) { Append(&VisFrameRecord_t::m_Clears, VIS_CALL_CLEAR, clear); }

void VisFrameRecord::RecordBeginOverlay(const VisOverlayPass_t& pass)
{
    // The index marks the 2D draws that follow as part of this pass. If the pass was not kept it
    // is -1, and they read as drawn outside a pass. Passes do not nest: a second begin replaces
    // the first.
    const int iIndex = Append(&VisFrameRecord_t::m_OverlayPasses, VIS_CALL_BEGIN_OVERLAY, pass);
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_iOverlayPass = iIndex;
}

void VisFrameRecord::RecordEndOverlay()
{
    RecordCall(VIS_CALL_END_OVERLAY);
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    // Reset even when the end call itself was dropped, so later draws are not credited to a
    // finished pass.
    state.m_iOverlayPass = -1;
}

void VisFrameRecord::RecordDraw2D(const VisDraw2D_t& draw)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        // The call and its vertices are kept together or not at all.
        if (HasRoom(state, bReport, 1 + draw.m_Vertices.size()))
        {
            SRecordKeptFrame& frame = state.m_Open;
            // The index is the draw's place in m_Draws, taken before the draw is added at the end
            // of this block.
            frame.m_Record.m_Calls.push_back({VIS_CALL_DRAW_2D, static_cast<int>(frame.m_Draws.size())});
            SRecordPackedDraw2D packed;
            // Stored in one byte, so the kinds must stay below 256.
            packed.m_uKind = static_cast<uint8_t>(draw.m_eKind);
            packed.m_aiViewport[0] = draw.m_iViewportX;
            packed.m_aiViewport[1] = draw.m_iViewportY;
            packed.m_aiViewport[2] = draw.m_iViewportWidth;
            packed.m_aiViewport[3] = draw.m_iViewportHeight;
            packed.m_afRect[0] = draw.m_fLeft;
            packed.m_afRect[1] = draw.m_fTop;
            packed.m_afRect[2] = draw.m_fRight;
            packed.m_afRect[3] = draw.m_fBottom;
            packed.m_uColour = draw.m_uColour;
            packed.m_uTexture = RecordedNamePlace(draw.m_sTexture, frame.m_Names, state.m_NamePlaces);
            packed.m_uTransparency = draw.m_uTransparency;
            packed.m_uRenderFlags = draw.m_uRenderFlags;
            packed.m_uAlphaReference = draw.m_uAlphaReference;
            packed.m_afTexCoords[0] = draw.m_fU0;
            packed.m_afTexCoords[1] = draw.m_fV0;
            packed.m_afTexCoords[2] = draw.m_fU1;
            packed.m_afTexCoords[3] = draw.m_fV1;
            // Taken before the insert: with 12 vertices in the frame and 6 in this draw, the range
            // is first 12, count 6. A draw without vertices gets a count of 0.
            packed.m_uFirstVertex = static_cast<uint32_t>(frame.m_Vertices.size());
            packed.m_uVertexCount = static_cast<uint32_t>(draw.m_Vertices.size());
            frame.m_Vertices.insert(frame.m_Vertices.end(), draw.m_Vertices.begin(), draw.m_Vertices.end());
            packed.m_uImageFrame = draw.m_uImageFrame;
            packed.m_iMaskOrder = draw.m_iMaskOrder;
            packed.m_fRotation = draw.m_fRotation;
            packed.m_fCenterX = draw.m_fCenterX;
            packed.m_fCenterY = draw.m_fCenterY;
            // Comes from the record's own state; the value in the caller's draw is ignored.
            packed.m_iOverlayPass = state.m_iOverlayPass;
            packed.m_iPriority = draw.m_iPriority;
            packed.m_uText = RecordedNamePlace(draw.m_sText, frame.m_Texts, state.m_TextPlaces);
            packed.m_uFont = RecordedNamePlace(draw.m_sFont, frame.m_Names, state.m_NamePlaces);
            frame.m_Draws.push_back(packed);
        }
    }
    ReportOverflow(bReport);
}

void VisFrameRecord::RecordPresent(unsigned int uGameFrame)
{
    SRecordState& state = FrameRecordState();
    // Asked once, so that formatting under the lock and writing after it follow the same answer.
    const bool bWriteFile = VisFrameRecordFile::IsWriting();
    std::string sFileLines;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        // The present always closes the frame, even a full one.
        VisFrameRecord_t& record = state.m_Open.m_Record;
        // Added without HasRoom, so these two entries may take a full frame slightly past the
        // limit.
        record.m_Calls.push_back({VIS_CALL_PRESENT, -1});
        record.m_Phases.push_back(VIS_PHASE_PRESENT);
        record.m_uGameFrame = uGameFrame;
        record.m_bPresented = true;
        if (bWriteFile)
        {
            // The packed draws' textures, for the file's counts by texture.
            std::vector<const std::string*> textures;
            textures.reserve(state.m_Open.m_Draws.size());
            // One entry for each draw, in order. The pointers lead into the open frame's name
            // table, so they must be used before that frame is moved into the history. A draw
            // without a texture points to the empty string at place 0.
            for (const SRecordPackedDraw2D& draw : state.m_Open.m_Draws)
                textures.push_back(draw.m_uTexture < state.m_Open.m_Names.size() ? &state.m_Open.m_Names[draw.m_uTexture]
                                                                                 : nullptr);
            sFileLines = VisFrameRecordFile::FormatFrame(record, &textures);
        }
        // Leaves m_Open in a moved-from state until StartOpenRecordFrame fills it again; the lock
        // must be held until then.
        state.m_History.push_back(std::move(state.m_Open));
        // The frame pushed out of the history lends its room to the next one.
        SRecordKeptFrame spare;
        // While the history is not yet full, nothing is dropped and the spare stays a new, empty
        // frame.
        TrimHistory(state, &spare);
        // The first present opens frame 2 and leaves m_uNextNumber at 3.
        StartOpenRecordFrame(state, spare, state.m_uNextNumber++);
        // Both indices counted into the frame just closed and would point at wrong entries in the
        // new one.
        state.m_iCurrentNode = -1;
        state.m_iOverlayPass = -1;
        state.m_bOverflowReported = false;
    }
    // Written once the record is free again for other threads.
    if (bWriteFile)
        VisFrameRecordFile::Write(sFileLines, uGameFrame);
}

int VisFrameRecord::GetCurrentNodeIndex()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_iCurrentNode;
}

// Stores the index as given, without checking it against the open frame's nodes. Presenting and
// clearing set it back to -1.
void VisFrameRecord::SetCurrentNodeIndex(int iIndex)
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_iCurrentNode = iIndex;
}

// Copies and unpacks the whole history, oldest frame first, while holding the lock. Recording
// threads wait meanwhile, so the cost grows with the capacity and the size of the frames.
std::vector<VisFrameRecord_t> VisFrameRecord::GetFrames()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    std::vector<VisFrameRecord_t> frames;
    frames.reserve(state.m_History.size());
    for (const SRecordKeptFrame& frame : state.m_History)
        frames.push_back(UnpackKeptFrame(frame));
    return frames;
}

// A snapshot of the unfinished frame; what is recorded afterwards does not appear in it.
VisFrameRecord_t VisFrameRecord::GetOpenFrame()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return UnpackKeptFrame(state.m_Open);
}

VisFrameRecord_t VisFrameRecord::GetLastFrame()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    // Before the first present, and after Clear, the result is a default record.
    return state.m_History.empty() ? VisFrameRecord_t() : UnpackKeptFrame(state.m_History.back());
}

uint64_t VisFrameRecord::GetDroppedFrameCount()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    // Covers frames pushed out by newer ones as well as those dropped when the capacity was
    // lowered.
    return state.m_uDroppedFrames;
}

uint64_t VisFrameRecord::GetDroppedItemCount()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_uDroppedItems;
}

size_t VisFrameRecord::GetHistoryCapacity()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_uCapacity;
}

void VisFrameRecord::SetHistoryCapacity(size_t uFrames)
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    // At least one frame must be kept, or RecordPresent would drop each frame as soon as it was
    // added and GetLastFrame would find nothing.
    state.m_uCapacity = uFrames < 1 ? 1 : uFrames;
    // Lowering the capacity takes effect at once: going from 10 full places to 4 drops the 6
    // oldest frames and counts them. Their storage is released, as no spare is asked for.
    TrimHistory(state);
}

// Adds up the open frame and the history. The spare records and the maps of name places are not
// included.
size_t VisFrameRecord::GetMemoryBytes()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    size_t uBytes = KeptFrameBytes(state.m_Open);
    for (const SRecordKeptFrame& frame : state.m_History)
        uBytes += KeptFrameBytes(frame);
    return uBytes;
}

void VisFrameRecord::Clear()
{
    // Done before the lock is taken, so recording threads do not wait for the file.
    VisFrameRecordFile::Close();
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_History.clear();
    // A cleared record starts without the room of earlier frames' entities.
    state.m_SpareEntities.clear();
    state.m_SpareMeshObjects.clear();
    // A new frame without any room, so the buffers of the old open frame are released when it is
    // replaced.
    SRecordKeptFrame fresh;
    StartOpenRecordFrame(state, fresh, 1);
    // Numbering starts over as at program start, with the open frame as 1. The capacity set by the
    // caller is kept.
    state.m_uNextNumber = 2;
    state.m_uDroppedFrames = 0;
    state.m_uDroppedItems = 0;
    state.m_iCurrentNode = -1;
    state.m_iOverlayPass = -1;
    state.m_bOverflowReported = false;
}
