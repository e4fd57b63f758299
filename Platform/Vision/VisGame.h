// The engine's game world as the frame drives it: the frame counter and the update phases
// that run entities (message queue, think functions, update loop, ...). Each phase is
// recorded in the frame record. Main thread only.
#pragma once

#include <atomic>

class VisGame_cl
{
public:
    // Starts a new frame: frame counter + 1.
    void IncFrameCounter();
    // Frames counted since InitEngine.
    unsigned int GetFrameCounter() const;

    void ProcessMessageQueue();
    void FreeRemovedEntities();
    void RunPreThinkFunction(float fTimeDelta);
    void RunThinkFunction(float fTimeDelta);
    void HandleAllLightSources(float fTimeDelta);
    void RunUpdateLoop();
    void ResetUpdatedEntitiesList();
    void HandleAllNodeTransitions();
    void UpdatePreRenderStatus();
    void UpdateProfiling();

    // The application's physics module, when there is one, steps and hands back its results.
    void RunPhysics(float fTimeDelta);
    void FetchPhysicsResults();

private:
    friend class VisionTestAccess;
    friend class VisionApp_cl;

    std::atomic<unsigned int> m_uFrameCounter{0};
};

namespace Vision
{
extern VisGame_cl Game;
}
