// The engine layer's thread: a subclass implements Run and calls Start; Run then executes on
// a new thread, which seeds its own random generator first and fires the finished delegate
// (on that thread, with the face) once Run has returned. CThread is the face; its
// implementation CThreadImpl (OrvexEngine/Implementation/Useful/ThreadImpl.h) lives inside it
// and owns the system thread.
//
// Lifetime rules: a thread object is never destroyed while its thread runs. The destructor
// waits for the thread; a subclass whose Run uses the subclass's own members calls Join in
// its own destructor, before those members go. A thread object is never destroyed on its own
// thread (from Run or from the finished delegate): it cannot wait for itself there.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"


// Slot order: destructor, Run, Start.
class IThreadInterface
{
public:
    virtual ~IThreadInterface() = default;
    // The thread's work.
    virtual void Run() = 0;
    virtual void Start() = 0;
};

class CThreadImpl;

template <>
struct TFaceStorage<CThreadImpl>
{
    static constexpr size_t kSize = 256;
};

class CThread : public IThreadInterface, public CBaseFace, public TFace<CThreadImpl>
{
public:
    using CFinishedFunctor = TFunctorSingleOneArg<IThreadInterface*>;

    CThread();
    // Waits for the thread (see the lifetime rules above).
    ~CThread() override;

    void Start() override;
    // Waits until Run has returned and the finished delegate was called.
    void Join();
    bool IsRunning() const;

    // Fired on the thread after Run has returned, with this object; bind to be told.
    CFinishedFunctor& GetFinishedFunctor();

private:
    static const char* const kInterfaceSource;
};
