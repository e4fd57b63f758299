#include "Platform/Vision/VisGame.h"

#include "Platform/Vision/VisFramePhase.h"
#include "Platform/Vision/VisionApp.h"

VisGame_cl Vision::Game;

namespace
{
IVisPhysicsModule_cl* CurrentPhysicsModule()
{
    VisionApp_cl* pApplication = Vision::GetApplication();
    return pApplication ? pApplication->GetPhysicsModule() : nullptr;
}
} // namespace

void VisGame_cl::IncFrameCounter()
{
    ++m_uFrameCounter;
    VisRecordFramePhase(VIS_PHASE_FRAME_COUNTER);
}

unsigned int VisGame_cl::GetFrameCounter() const { return m_uFrameCounter.load(); }

void VisGame_cl::ProcessMessageQueue() { VisRecordFramePhase(VIS_PHASE_MESSAGE_QUEUE); }

void VisGame_cl::FreeRemovedEntities() { VisRecordFramePhase(VIS_PHASE_FREE_REMOVED_ENTITIES); }

void VisGame_cl::RunPreThinkFunction(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_PRE_THINK); }

void VisGame_cl::RunThinkFunction(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_THINK); }

void VisGame_cl::HandleAllLightSources(float /*fTimeDelta*/) { VisRecordFramePhase(VIS_PHASE_LIGHT_SOURCES); }

void VisGame_cl::RunUpdateLoop() { VisRecordFramePhase(VIS_PHASE_UPDATE_LOOP); }

void VisGame_cl::ResetUpdatedEntitiesList() { VisRecordFramePhase(VIS_PHASE_RESET_UPDATED_ENTITIES); }

void VisGame_cl::HandleAllNodeTransitions() { VisRecordFramePhase(VIS_PHASE_NODE_TRANSITIONS); }

void VisGame_cl::UpdatePreRenderStatus() { VisRecordFramePhase(VIS_PHASE_PRE_RENDER_STATUS); }

void VisGame_cl::UpdateProfiling() { VisRecordFramePhase(VIS_PHASE_PROFILING); }

void VisGame_cl::RunPhysics(float fTimeDelta)
{
    VisRecordFramePhase(VIS_PHASE_PHYSICS);
    if (IVisPhysicsModule_cl* pPhysics = CurrentPhysicsModule())
        pPhysics->OnRunPhysics(fTimeDelta);
}

void VisGame_cl::FetchPhysicsResults()
{
    VisRecordFramePhase(VIS_PHASE_FETCH_PHYSICS_RESULTS);
    if (IVisPhysicsModule_cl* pPhysics = CurrentPhysicsModule())
        pPhysics->FetchPhysicsResults();
}
