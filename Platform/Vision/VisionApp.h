// The engine's application object. A program derives from VisionApp_cl, overrides the slots
// it needs and registers the object with Vision::SetApplication. InitEngine opens the video
// mode and the headless window; UpdateFrame runs one frame's update phases in the engine's
// order; RunFrame updates and presents. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <atomic>

class VisAppConfig_cl;

// Physics as the engine drives it each frame; an application may have none. The application
// holds a counted reference to the module it was given.
class IVisPhysicsModule_cl : public VRefCounter
{
public:
    // True when the physics step runs after the update loop instead of before the think
    // phase (the frame's update then does not fetch its results).
    virtual bool GetUseAsynchronousPhysics() = 0;
    virtual void OnRunPhysics(float fTimeDelta) = 0;
    virtual void FetchPhysicsResults() = 0;
};

// Progress of a world or scene load, handed to OnLoadWorldStatus.
struct VisLoadingProgress
{
    float m_fPercentage = 0.0f; // 0 to 100
    float m_fStepSize = 1.0f;   // percent; the status callback runs each time the load advances this much
};

// Status codes of OnLoadWorldStatus.
enum VisLoadingStatus_e
{
    VIS_API_LOADINGSTATUS_START = 0,
    VIS_API_LOADINGSTATUS_PROGRESS = 1,
    VIS_API_LOADINGSTATUS_FINISHED = 2
};

class VisionApp_cl : public VRefCounter
{
public:
    explicit VisionApp_cl(const char* szAppName = nullptr);
    ~VisionApp_cl() override;
    // DeleteThis (VRefCounter)
    // One step of the engine's own loop: pump the window messages, then RunFrame.
    virtual bool Run();
    // The frame's update phases (timer, frame counter, callbacks, scene tick, ...).
    virtual void UpdateFrame();
    // Progress of a scene load.
    virtual void OnLoadSceneStatus(int iStatus, float fPercentage);
    // Progress of a world load; stores the percentage.
    virtual void OnLoadWorldStatus(int iStatus, float fPercentage);
    // Called once InitEngine succeeded.
    virtual void OnEngineInitialized() {}
    // Called at the start of DeInitEngine.
    virtual void OnEngineDeInitializing() {}
    // Opens the video mode and the headless window; false when already initialised
    // or the mode cannot be set: a side of 0 or less or above VVideo::MAX_MODE_SIZE (reported).
    virtual bool InitEngine(VisAppConfig_cl* pConfig);
    // Closes the window; nothing when not initialised.
    virtual void DeInitEngine();
    // True once Quit was called or the window asks to close.
    virtual bool WantsToQuit();
    // The engine's own.
    virtual void Quit();
    virtual bool IsInitialized() const;
    // Takes a counted reference to the module (null: none) and releases the one it held. The
    // module may be set from any thread; the frame reads it on the main thread.
    virtual void SetPhysicsModule(IVisPhysicsModule_cl* pModule);
    virtual IVisPhysicsModule_cl* GetPhysicsModule() const;
    virtual const char* GetAppName() const;
    // UpdateFrame, then present when m_bUpdateScreen; returns !WantsToQuit().
    virtual bool RunFrame();

    // Present the frame at the end of RunFrame.
    bool m_bUpdateScreen = true;
    VisLoadingProgress m_LoadingProgress;

protected:
    // The frame's phases after the timer, in the engine's order, with the step dt (s). An
    // application that overrides UpdateFrame to choose its own step calls this with it.
    void RunUpdatePhases(float fTimeDelta);

private:
    char m_szAppName[64];
    bool m_bInitialized = false;
    bool m_bQuit = false;
    std::atomic<IVisPhysicsModule_cl*> m_pPhysicsModule{nullptr}; // one counted reference
};

namespace Vision
{
// Registers the application (taking a counted reference; null releases the current one).
void SetApplication(VisionApp_cl* pApplication);
VisionApp_cl* GetApplication();
// True while an application's InitEngine has succeeded and DeInitEngine has not run.
bool IsInitialized();
// Ends the engine: stops the worker threads and unmounts every data directory.
void Shutdown();
}
