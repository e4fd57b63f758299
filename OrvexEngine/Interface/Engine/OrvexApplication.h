// The engine-layer application object's interface: the four hooks the game binds, Run (the
// start-up sequence and the main loop, which end the process) and Shutdown (the orderly
// teardown, which ends it too). COrvexApplicationImpl is the implementation.
#pragma once

class CFunctorSingle;

class IOrvexApplicationInterface
{
public:
    // 0: called once before the window opens (the game's OnInit).
    virtual CFunctorSingle& GetBeforeStartFunctor() = 0;
    // 1: called once after the engine object and the secondary thread exist (OnStarted).
    virtual CFunctorSingle& GetAfterStartFunctor() = 0;
    // 2: called by Shutdown before the engine object is destroyed (OnDeInit).
    virtual CFunctorSingle& GetShutdownFunctor() = 0;
    // 3: called at the end of every main-loop iteration that ran a frame (OnFrame).
    virtual CFunctorSingle& GetFrameFunctor() = 0;
    // 4: start-up and main loop; ends the process.
    virtual void Run() = 0;
    // 5: ends the main loop before its next iteration.
    virtual void RequestQuit() = 0;
    // 6: orderly teardown; ends the process.
    virtual void Shutdown() = 0;

protected:
    virtual ~IOrvexApplicationInterface() = default;
};
