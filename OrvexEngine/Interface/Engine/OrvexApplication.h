// The engine-layer application object's interface: the four hooks the game binds, Run (the
// start-up sequence and the main loop, which end the process) and Shutdown (the orderly
// teardown, which ends it too). COrvexApplicationImpl is the implementation.
#pragma once

class CFunctorSingle;

class IOrvexApplicationInterface
{
public:
    // Called once before the window opens (the game's OnInit).
    virtual CFunctorSingle& GetBeforeStartFunctor() = 0;
    // Called once after the engine object and the secondary thread exist (OnStarted).
    virtual CFunctorSingle& GetAfterStartFunctor() = 0;
    // Called by Shutdown before the engine object is destroyed (OnDeInit).
    virtual CFunctorSingle& GetShutdownFunctor() = 0;
    // Called at the end of every main-loop iteration that ran a frame (OnFrame).
    virtual CFunctorSingle& GetFrameFunctor() = 0;
    // Start-up and main loop; ends the process.
    virtual void Run() = 0;
    // Ends the main loop before its next iteration.
    virtual void RequestQuit() = 0;
    // Orderly teardown; ends the process.
    virtual void Shutdown() = 0;

protected:
    virtual ~IOrvexApplicationInterface() = default;
};
