// The engine-layer application object's interface: the four hooks the game binds, Run (the
// start-up sequence and the main loop, which end the process) and Shutdown (the orderly
// teardown, which ends it too). COrvexApplicationImpl
// (OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h) is the implementation.
//
// COrvexApplication is the base of the game's application object: it owns the engine-layer
// application object and binds its four hooks, in the interface's order, to the derived
// class's OnInit, OnStarted, OnDeInit and OnFrame. A process-wide singleton (TSingleton over
// the game's class).
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/Singleton.h"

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

// Creates the engine-layer application object (registered as the process-wide one), and
// deletes it.
IOrvexApplicationInterface* CreateOrvexApplication();
void DestroyOrvexApplication(IOrvexApplicationInterface* pApplication);

template <class T>
class COrvexApplication : public TSingleton<T>
{
public:
    // The four hooks; each is called through its virtual slot, so the override runs.
    virtual void OnInit() = 0;
    virtual void OnStarted() = 0;
    virtual void OnDeInit() = 0;
    virtual void OnFrame() = 0;

    IOrvexApplicationInterface& GetApplicationImpl() { return *m_pApplicationImpl; }

protected:
    COrvexApplication() : m_pApplicationImpl(CreateOrvexApplication())
    {
        m_pApplicationImpl->GetBeforeStartFunctor().Bind(this, &COrvexApplication::CallOnInit);
        m_pApplicationImpl->GetAfterStartFunctor().Bind(this, &COrvexApplication::CallOnStarted);
        m_pApplicationImpl->GetShutdownFunctor().Bind(this, &COrvexApplication::CallOnDeInit);
        m_pApplicationImpl->GetFrameFunctor().Bind(this, &COrvexApplication::CallOnFrame);
    }
    ~COrvexApplication() override { DestroyOrvexApplication(m_pApplicationImpl); }

private:
    // The hooks are bound while the derived object is still being built, so the binding goes
    // through these, which reach the derived class's slots when the hooks fire.
    void CallOnInit() { OnInit(); }
    void CallOnStarted() { OnStarted(); }
    void CallOnDeInit() { OnDeInit(); }
    void CallOnFrame() { OnFrame(); }

    IOrvexApplicationInterface* m_pApplicationImpl; // owned
};
