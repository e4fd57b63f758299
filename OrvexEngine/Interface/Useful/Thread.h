// The engine layer's thread: a subclass implements Run and calls Start; Run then executes on
// a new thread, which seeds its own random generator first and fires the finished delegate
// (on that thread, with the face) once Run has returned. CThread is the face; its
// implementation CThreadImpl lives inside it and owns the system thread.
//
// Lifetime rules: a thread object is never destroyed while its thread runs. The destructor
// waits for the thread; a subclass whose Run uses the subclass's own members calls Join in
// its own destructor, before those members go. A thread object is never destroyed on its own
// thread (from Run or from the finished delegate): it cannot wait for itself there.
#pragma once

#include "OrvexEngine/Interface/Objects/BaseFace.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <atomic>
#include <mutex>
#include <thread>

// Slot order: destructor, Run, Start.
class IThreadInterface
{
public:
    virtual ~IThreadInterface() = default;
    // The thread's work.
    virtual void Run() = 0;
    virtual void Start() = 0;
};

class CThread;

// The work of a CThread, built inside it.
class CThreadImpl : public IThreadInterface, public TImplementation<CThread, CBaseImpl>
{
public:
    using CFinishedFunctor = TFunctorSingleOneArg<IThreadInterface*>;

    CThreadImpl(CThread* pFace, CBaseFace::SFaceData* pFaceData);
    // Waits for the thread (see the lifetime rules above).
    ~CThreadImpl() override;

    // Runs the face's Run on the calling thread.
    void Run() override;
    // Starts the thread. Refused with a report while the previous start still runs (and on
    // the thread itself); a thread that has finished is joined and started again.
    void Start() override;
    // Waits until the thread has finished; at once when it was never started or was joined
    // already. On the thread itself (from Run or the finished delegate) it cannot wait: it
    // reports and returns, and the thread stays to be joined by its owner.
    void Join();
    // True from Start until Run has returned and the finished delegate was called.
    bool IsRunning() const { return m_bRunning.load(); }

    const OrvexString& GetName() const { return m_sName; }
    CFinishedFunctor& GetFinishedFunctor() { return m_Finished; }

private:
    static void ThreadRoutine(CThreadImpl* pImpl);
    // True on the thread this object started.
    bool IsOwnThread() const;

    OrvexString m_sName = "CThreadImpl";
    CFinishedFunctor m_Finished;  // fired on the thread after Run, with the face
    std::mutex m_Mutex;           // guards m_Thread (Start, Join, destruction)
    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
};

class CThread : public IThreadInterface, public CBaseFace
{
public:
    CThread();
    // Waits for the thread (see the lifetime rules above).
    ~CThread() override;

    void Start() override;
    // Waits until Run has returned and the finished delegate was called.
    void Join();
    bool IsRunning() const { return m_Impl.IsRunning(); }

    // Fired on the thread after Run has returned, with this object; bind to be told.
    CThreadImpl::CFinishedFunctor& GetFinishedFunctor() { return m_Impl.GetFinishedFunctor(); }

private:
    static const char* const kInterfaceSource;

    CThreadImpl m_Impl;
};
