// The base of the game's application object: holds the engine-layer application object and
// binds its four hooks, in the interface's order, to the derived class's OnInit, OnStarted,
// OnDeInit and OnFrame. A process-wide singleton (TSingleton over the game's class).
#pragma once

#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Interface/Useful/Singleton.h"

template <class T>
class COrvexApplication : public TSingleton<T>
{
public:
    // The four hooks; each is called through its virtual slot, so the override runs.
    virtual void OnInit() = 0;
    virtual void OnStarted() = 0;
    virtual void OnDeInit() = 0;
    virtual void OnFrame() = 0;

    COrvexApplicationImpl& GetApplicationImpl() { return m_ApplicationImpl; }

protected:
    COrvexApplication()
    {
        m_ApplicationImpl.GetBeforeStartFunctor().Bind(this, &COrvexApplication::CallOnInit);
        m_ApplicationImpl.GetAfterStartFunctor().Bind(this, &COrvexApplication::CallOnStarted);
        m_ApplicationImpl.GetShutdownFunctor().Bind(this, &COrvexApplication::CallOnDeInit);
        m_ApplicationImpl.GetFrameFunctor().Bind(this, &COrvexApplication::CallOnFrame);
    }

private:
    // The hooks are bound while the derived object is still being built, so the binding goes
    // through these, which reach the derived class's slots when the hooks fire.
    void CallOnInit() { OnInit(); }
    void CallOnStarted() { OnStarted(); }
    void CallOnDeInit() { OnDeInit(); }
    void CallOnFrame() { OnFrame(); }

    COrvexApplicationImpl m_ApplicationImpl;
};
