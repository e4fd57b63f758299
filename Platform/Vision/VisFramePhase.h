// The phases of an engine frame, recorded in the order they run in the frame record
// (Platform/Vision/VisFrameRecord.h) so that tests can check what a frame did.
#pragma once

enum VisFramePhase_e
{
    VIS_PHASE_NONE = 0,
    VIS_PHASE_FRAME_COUNTER,          // the game's frame counter was increased
    VIS_PHASE_UPDATE_SCENE_CALLBACK,  // the per-frame update callback fired
    VIS_PHASE_SCENE_TICK,             // the scene manager was ticked
    VIS_PHASE_MESSAGE_QUEUE,          // the game's message queue was processed
    VIS_PHASE_FREE_REMOVED_ENTITIES,  // entities marked for removal were freed
    VIS_PHASE_PRE_THINK,              // pre-think functions ran
    VIS_PHASE_PHYSICS,                // the physics phase ran
    VIS_PHASE_FETCH_PHYSICS_RESULTS,  // physics results were fetched
    VIS_PHASE_THINK,                  // think functions ran
    VIS_PHASE_LIGHT_SOURCES,          // light sources were handled
    VIS_PHASE_UPDATE_LOOP,            // the entity update loop ran
    VIS_PHASE_RESET_UPDATED_ENTITIES, // the list of updated entities was reset
    VIS_PHASE_NODE_TRANSITIONS,       // visibility node transitions were handled
    VIS_PHASE_PRE_RENDER_STATUS,      // the internal pre-render status was updated
    VIS_PHASE_PRE_RENDER_CALLBACK,    // the pre-render callback fired
    VIS_PHASE_PROFILING,              // profiling was updated
    VIS_PHASE_PRESENT                 // the frame was presented
};

// The phase's name as the run log writes it ("SceneTick", ...).
const char* VisFramePhaseName(VisFramePhase_e ePhase);

// Appends a phase to the open frame of the frame record (any thread; the record is locked).
void VisRecordFramePhase(VisFramePhase_e ePhase);
