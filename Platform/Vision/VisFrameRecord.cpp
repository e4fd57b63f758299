#include "Platform/Vision/VisFrameRecord.h"

#include "Platform/Vision/VisError.h"

#include <deque>
#include <mutex>

namespace
{
struct SRecordState
{
    std::mutex m_Mutex;
    std::deque<VisFrameRecord_t> m_History; // presented frames, oldest first
    VisFrameRecord_t m_Open;
    size_t m_uCapacity = VisFrameRecord::DEFAULT_HISTORY_FRAMES;
    uint64_t m_uDroppedFrames = 0;
    uint64_t m_uDroppedItems = 0;
    uint64_t m_uNextNumber = 2; // the open frame is number 1
    int m_iCurrentNode = -1;    // index in the open frame's nodes
    int m_iOverlayPass = -1;    // index of the overlay pass in progress
    bool m_bOverflowReported = false; // for the open frame
    size_t m_uOpenVertices = 0;       // vertices of the open frame's 2D draws
};

SRecordState& FrameRecordState()
{
    // Never destroyed: threads may still draw while the process ends.
    static SRecordState* s_pState = [] {
        SRecordState* pState = new SRecordState;
        pState->m_Open.m_uNumber = 1;
        return pState;
    }();
    return *s_pState;
}

size_t ItemCount(const SRecordState& state)
{
    const VisFrameRecord_t& frame = state.m_Open;
    return frame.m_Calls.size() + frame.m_Phases.size() + frame.m_Entities.size() + frame.m_StaticGeometry.size() +
           frame.m_MeshObjects.size() + state.m_uOpenVertices;
}

// True when the open frame has room for uItems more items; otherwise counts the drop (as one
// item). The caller holds the lock and reports the overflow once it has let go of it (bReport).
bool HasRoom(SRecordState& state, bool& bReport, size_t uItems = 1)
{
    if (ItemCount(state) + uItems <= VisFrameRecord::MAX_ITEMS_PER_FRAME)
        return true;
    ++state.m_Open.m_uDroppedItems;
    ++state.m_uDroppedItems;
    if (!state.m_bOverflowReported)
    {
        state.m_bOverflowReported = true;
        bReport = true;
    }
    return false;
}

void ReportOverflow(bool bReport)
{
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
            std::vector<TRecord>& list = state.m_Open.*pList;
            iIndex = static_cast<int>(list.size());
            list.push_back(record);
            state.m_Open.m_Calls.push_back({eCall, iIndex});
        }
    }
    ReportOverflow(bReport);
    return iIndex;
}

void TrimHistory(SRecordState& state)
{
    while (state.m_History.size() > state.m_uCapacity)
    {
        state.m_History.pop_front();
        ++state.m_uDroppedFrames;
    }
}
} // namespace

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
    case VIS_CALL_RESOLVE:
        return "Resolve";
    case VIS_CALL_DRAW_MOVIE:
        return "DrawMovie";
    case VIS_CALL_RENDER_LOOP:
        return "RenderLoop";
    case VIS_CALL_POST_PROCESS:
        return "PostProcess";
    }
    return "Unknown";
}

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

const VisRecordedContext_t* VisFrameRecord_t::FindContext(const std::string& sName) const
{
    for (const VisRecordedContext_t& context : m_Contexts)
        if (context.m_sName == sName)
            return &context;
    return nullptr;
}

const VisRecordedEntity_t* VisFrameRecord_t::FindEntity(const std::string& sContext, const void* pObject) const
{
    for (const VisRecordedEntity_t& entity : m_Entities)
    {
        if (entity.m_pObject != pObject || entity.m_iContext < 0 ||
            entity.m_iContext >= static_cast<int>(m_Contexts.size()))
            continue;
        if (m_Contexts[static_cast<size_t>(entity.m_iContext)].m_sName == sContext)
            return &entity;
    }
    return nullptr;
}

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

std::vector<VisDraw2D_t> VisFrameRecord_t::GetDraws2D(VisDraw2DKind_e eKind) const
{
    std::vector<VisDraw2D_t> draws;
    for (const VisDraw2D_t& draw : m_Draws2D)
        if (draw.m_eKind == eKind)
            draws.push_back(draw);
    return draws;
}

void VisFrameRecord::RecordCall(VisRecordedCall_e eCall)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
            state.m_Open.m_Calls.push_back({eCall, -1});
    }
    ReportOverflow(bReport);
}

void VisFrameRecord::RecordPhase(VisFramePhase_e ePhase)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
            state.m_Open.m_Phases.push_back(ePhase);
    }
    ReportOverflow(bReport);
}

void VisFrameRecord::RecordNode(const VisRecordedNode_t& node)
{
    const int iIndex = Append(&VisFrameRecord_t::m_Nodes, VIS_CALL_RENDERER_NODE, node);
    SetCurrentNodeIndex(iIndex);
}

void VisFrameRecord::RecordContext(const VisRecordedContext_t& context, const std::vector<VisRecordedEntity_t>& entities,
                                   const std::vector<VisRecordedStaticGeometry_t>& staticGeometry,
                                   const std::vector<VisRecordedMeshObject_t>& meshObjects)
{
    SRecordState& state = FrameRecordState();
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (HasRoom(state, bReport))
        {
            VisFrameRecord_t& frame = state.m_Open;
            const int iContext = static_cast<int>(frame.m_Contexts.size());
            frame.m_Calls.push_back({VIS_CALL_RENDER_CONTEXT, iContext});
            frame.m_Contexts.push_back(context);
            VisRecordedContext_t& recorded = frame.m_Contexts.back();
            recorded.m_iFirstEntity = static_cast<int>(frame.m_Entities.size());
            recorded.m_iEntityCount = 0;
            for (const VisRecordedEntity_t& entity : entities)
            {
                if (!HasRoom(state, bReport))
                    continue; // counted
                frame.m_Entities.push_back(entity);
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
            for (const VisRecordedMeshObject_t& object : meshObjects)
            {
                if (!HasRoom(state, bReport))
                    continue; // counted
                frame.m_MeshObjects.push_back(object);
                frame.m_MeshObjects.back().m_iContext = iContext;
                ++recorded.m_iMeshObjectCount;
            }
        }
        else
        {
            // Its entities, geometry and mesh objects go with it, counted.
            const size_t uItems = entities.size() + staticGeometry.size() + meshObjects.size();
            state.m_Open.m_uDroppedItems += uItems;
            state.m_uDroppedItems += uItems;
        }
    }
    ReportOverflow(bReport);
}

void VisFrameRecord::RecordMeshDraw(const VisRecordedMeshDraw_t& draw)
{
    Append(&VisFrameRecord_t::m_MeshDraws, VIS_CALL_DRAW_MESH, draw);
}

void VisFrameRecord::RecordDebugBox(const VisRecordedDebugBox_t& box)
{
    Append(&VisFrameRecord_t::m_DebugBoxes, VIS_CALL_DEBUG_BOX, box);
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

uint64_t VisFrameRecord::GetOpenFrameNumber()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_Open.m_uNumber;
}

void VisFrameRecord::RecordClear(const VisRecordedClear_t& clear) { Append(&VisFrameRecord_t::m_Clears, VIS_CALL_CLEAR, clear); }

void VisFrameRecord::RecordBeginOverlay(const VisOverlayPass_t& pass)
{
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
            VisFrameRecord_t& frame = state.m_Open;
            frame.m_Calls.push_back({VIS_CALL_DRAW_2D, static_cast<int>(frame.m_Draws2D.size())});
            frame.m_Draws2D.push_back(draw);
            frame.m_Draws2D.back().m_iOverlayPass = state.m_iOverlayPass;
            state.m_uOpenVertices += draw.m_Vertices.size();
        }
    }
    ReportOverflow(bReport);
}

void VisFrameRecord::RecordPresent(unsigned int uGameFrame)
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    // The present always closes the frame, even a full one.
    state.m_Open.m_Calls.push_back({VIS_CALL_PRESENT, -1});
    state.m_Open.m_Phases.push_back(VIS_PHASE_PRESENT);
    state.m_Open.m_uGameFrame = uGameFrame;
    state.m_Open.m_bPresented = true;
    state.m_History.push_back(std::move(state.m_Open));
    TrimHistory(state);
    state.m_Open = VisFrameRecord_t();
    state.m_Open.m_uNumber = state.m_uNextNumber++;
    state.m_iCurrentNode = -1;
    state.m_iOverlayPass = -1;
    state.m_bOverflowReported = false;
    state.m_uOpenVertices = 0;
}

int VisFrameRecord::GetCurrentNodeIndex()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_iCurrentNode;
}

void VisFrameRecord::SetCurrentNodeIndex(int iIndex)
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_iCurrentNode = iIndex;
}

std::vector<VisFrameRecord_t> VisFrameRecord::GetFrames()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return std::vector<VisFrameRecord_t>(state.m_History.begin(), state.m_History.end());
}

VisFrameRecord_t VisFrameRecord::GetOpenFrame()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_Open;
}

uint64_t VisFrameRecord::GetDroppedFrameCount()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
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
    state.m_uCapacity = uFrames < 1 ? 1 : uFrames;
    TrimHistory(state);
}

void VisFrameRecord::Clear()
{
    SRecordState& state = FrameRecordState();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_History.clear();
    state.m_Open = VisFrameRecord_t();
    state.m_Open.m_uNumber = 1;
    state.m_uNextNumber = 2;
    state.m_uDroppedFrames = 0;
    state.m_uDroppedItems = 0;
    state.m_iCurrentNode = -1;
    state.m_iOverlayPass = -1;
    state.m_bOverflowReported = false;
    state.m_uOpenVertices = 0;
}
