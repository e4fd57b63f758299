/*
 * Gives the frame phases fixed names for output and forwards a reported phase to the frame record,
 * which appends it to the open frame.
 */
#include "Platform/Vision/VisFramePhase.h"

#include "Platform/Vision/VisFrameRecord.h"

const char* VisFramePhaseName(VisFramePhase_e ePhase)
{
    // There is no default case, so a compiler that checks enum switches can point out a phase
    // added without a name here.
    switch (ePhase)
    {
    case VIS_PHASE_NONE:
        return "None";
    case VIS_PHASE_FRAME_COUNTER:
        return "FrameCounter";
    case VIS_PHASE_UPDATE_SCENE_CALLBACK:
        return "UpdateSceneCallback";
    case VIS_PHASE_SCENE_TICK:
        return "SceneTick";
    case VIS_PHASE_MESSAGE_QUEUE:
        return "MessageQueue";
    case VIS_PHASE_FREE_REMOVED_ENTITIES:
        return "FreeRemovedEntities";
    case VIS_PHASE_PRE_THINK:
        return "PreThink";
    case VIS_PHASE_PHYSICS:
        return "Physics";
    case VIS_PHASE_FETCH_PHYSICS_RESULTS:
        return "FetchPhysicsResults";
    case VIS_PHASE_THINK:
        return "Think";
    case VIS_PHASE_LIGHT_SOURCES:
        return "LightSources";
    case VIS_PHASE_UPDATE_LOOP:
        return "UpdateLoop";
    case VIS_PHASE_RESET_UPDATED_ENTITIES:
        return "ResetUpdatedEntities";
    case VIS_PHASE_NODE_TRANSITIONS:
        return "NodeTransitions";
    case VIS_PHASE_PRE_RENDER_STATUS:
        return "PreRenderStatus";
    case VIS_PHASE_PRE_RENDER_CALLBACK:
        return "PreRenderCallback";
    case VIS_PHASE_PROFILING:
        return "Profiling";
    case VIS_PHASE_PRESENT:
        return "Present";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the type.
    return "Unknown";
}

void VisRecordFramePhase(VisFramePhase_e ePhase) { VisFrameRecord::RecordPhase(ePhase); }
