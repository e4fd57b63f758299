// The implementation inside every CThread (OrvexEngine/Interface/Useful/Thread.h): owns the
// system thread, runs the face's Run on it and fires the finished delegate. The lifetime rules
// are the face's.
#pragma once

#include "OrvexEngine/Interface/Useful/Thread.h"

#include <atomic>
#include <mutex>
#include <thread>

// The work of a CThread, built inside it.
class CThreadImpl : public IThreadInterface, public TImplementation<CThread, CBaseImpl>
{
public:
    CThreadImpl(CThread* pFace, CBaseFace::SFaceData* pFaceData);
    // Waits for the thread (the face's lifetime rules).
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
    CThread::CFinishedFunctor& GetFinishedFunctor() { return m_Finished; }

private:
    static void ThreadRoutine(CThreadImpl* pImpl);
    // True on the thread this object started.
    bool IsOwnThread() const;

    OrvexString m_sName = "CThreadImpl";
    CThread::CFinishedFunctor m_Finished; // fired on the thread after Run, with the face
    std::mutex m_Mutex;                   // guards m_Thread (Start, Join, destruction)
    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
};
