// The engine layer's thread: a subclass implements Run and calls Start; Run then executes on
// a new thread, which seeds its own random generator first and fires the finished delegate
// (on that thread, with the face) once Run has returned.
//
// Lifetime rule: a thread object is never destroyed while its thread runs. The destructor
// waits for the thread; a subclass whose Run uses the subclass's own members calls Join in
// its own destructor, before those members go.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <mutex>
#include <string>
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
class CThreadImpl : public IThreadInterface
{
public:
    using CFinishedFunctor = TFunctorSingleOneArg<IThreadInterface*>;

    explicit CThreadImpl(CThread* pFace);
    ~CThreadImpl() override;

    CThreadImpl(const CThreadImpl&) = delete;
    CThreadImpl& operator=(const CThreadImpl&) = delete;

    // Runs the face's Run on the calling thread.
    void Run() override;
    // Starts the thread. Refused with a report while the previous start still runs; a
    // thread that has finished is joined and started again.
    void Start() override;
    // Waits until the thread has finished; at once when it was never started or was joined
    // already. Called on the thread itself (from Run or the finished delegate), it cannot
    // wait for itself: the thread is detached instead and ends on its own.
    void Join();
    // True from Start until Run has returned and the finished delegate was called.
    bool IsRunning() const { return m_bRunning.load(); }

    CThread* GetFace() const { return m_pFace; }
    CFinishedFunctor& GetFinishedFunctor() { return m_Finished; }

private:
    static void ThreadRoutine(CThreadImpl* pImpl);

    CThread* m_pFace;
    std::string m_sName = "CThreadImpl";
    CFinishedFunctor m_Finished;
    std::mutex m_Mutex; // guards m_Thread (Start, Join)
    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
};

class CThread : public IThreadInterface
{
public:
    CThread();
    // Waits for the thread (see the lifetime rule above).
    ~CThread() override;

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    void Start() override;
    // Waits until Run has returned and the finished delegate was called.
    void Join();
    bool IsRunning() const { return m_Impl.IsRunning(); }

    // Fired on the thread after Run has returned, with this object; bind to be told.
    CThreadImpl::CFinishedFunctor& GetFinishedFunctor() { return m_Impl.GetFinishedFunctor(); }

private:
    CThreadImpl m_Impl;
};
