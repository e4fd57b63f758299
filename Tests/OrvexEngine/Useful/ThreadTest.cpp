#include "OrvexEngine/Interface/Useful/Thread.h"

#include "Platform/Win32/Rand.h"
#include "Platform/Win32/Threads.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace
{
// A gate Run waits at until the test opens it.
class CGate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bOpen = true;
        m_Condition.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Condition.wait(lock, [this] { return m_bOpen; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    bool m_bOpen = false;
};

class CWorker : public CThread
{
public:
    explicit CWorker(CGate* pGate = nullptr) : m_pGate(pGate) { GetFinishedFunctor().Bind(this, &CWorker::OnFinished); }
    ~CWorker() override { Join(); }

    void Run() override
    {
        m_uRunThread = GetCurrentThreadId();
        m_iFirstRandom = MsvcRand();
        if (m_pGate)
            m_pGate->Wait();
        ++m_iRuns;
    }

    void OnFinished(IThreadInterface* pThread)
    {
        m_pFinishedWith = pThread;
        m_uFinishedThread = GetCurrentThreadId();
        m_bRunDoneWhenFinished = m_iRuns.load() > 0;
        ++m_iFinished;
    }

    CGate* m_pGate;
    std::atomic<int> m_iRuns{0};
    std::atomic<int> m_iFinished{0};
    DWORD m_uRunThread = 0;
    DWORD m_uFinishedThread = 0;
    int m_iFirstRandom = -1;
    IThreadInterface* m_pFinishedWith = nullptr;
    bool m_bRunDoneWhenFinished = false;
};

int FirstRandomForSeed(unsigned int uSeed)
{
    MsvcSrand(uSeed);
    return MsvcRand();
}
} // namespace

TEST(CThread, RunsOnItsOwnThreadAndFiresFinishedThere)
{
    CWorker worker;
    worker.Start();
    worker.Join();

    EXPECT_EQ(worker.m_iRuns.load(), 1);
    EXPECT_EQ(worker.m_iFinished.load(), 1);
    EXPECT_NE(worker.m_uRunThread, GetCurrentThreadId());
    EXPECT_EQ(worker.m_uFinishedThread, worker.m_uRunThread);
    EXPECT_TRUE(worker.m_bRunDoneWhenFinished);
    EXPECT_EQ(worker.m_pFinishedWith, static_cast<IThreadInterface*>(&worker));
    EXPECT_FALSE(worker.IsRunning());
}

TEST(CThread, EachThreadSeedsItsGeneratorWithTheTime)
{
    const unsigned int uBefore = static_cast<unsigned int>(std::time(nullptr));
    CWorker worker;
    worker.Start();
    worker.Join();
    const unsigned int uAfter = static_cast<unsigned int>(std::time(nullptr));

    bool bMatchesASecond = false;
    for (unsigned int uSeed = uBefore; uSeed <= uAfter; ++uSeed)
        bMatchesASecond = bMatchesASecond || worker.m_iFirstRandom == FirstRandomForSeed(uSeed);
    EXPECT_TRUE(bMatchesASecond) << worker.m_iFirstRandom;
}

TEST(CThread, SecondStartWhileRunningIsRefusedAndAfterFinishingRunsAgain)
{
    CGate gate;
    CWorker worker(&gate);
    worker.Start();
    EXPECT_TRUE(worker.IsRunning());
    {
        CReportCapture reports;
        worker.Start();
        EXPECT_TRUE(reports.Contains("still running"));
    }
    gate.Open();
    worker.Join();
    EXPECT_EQ(worker.m_iRuns.load(), 1);

    worker.Start();
    worker.Join();
    EXPECT_EQ(worker.m_iRuns.load(), 2);
    EXPECT_EQ(worker.m_iFinished.load(), 2);
}

TEST(CThread, DestructionWaitsForRunToReturn)
{
    // The object goes while Run still waits at the gate: the destructor must wait for the
    // thread instead of leaving it running (which would end the program). This subclass does
    // not join itself; what its Run uses lives outside it, and Run takes the pointers to it
    // before the object may start to go (reading its own members after its destructor has
    // run would be undefined).
    struct CHeld : public CThread
    {
        CGate* m_pStarted = nullptr;
        CGate* m_pGate = nullptr;
        std::atomic<bool>* m_pReturned = nullptr;
        void Run() override
        {
            CGate* pGate = m_pGate;
            std::atomic<bool>* pReturned = m_pReturned;
            m_pStarted->Open();
            pGate->Wait();
            pReturned->store(true);
        }
    };
    CGate started;
    CGate gate;
    std::atomic<bool> bReturned{false};
    std::thread opener;
    {
        CHeld held;
        held.m_pStarted = &started;
        held.m_pGate = &gate;
        held.m_pReturned = &bReturned;
        held.Start();
        started.Wait(); // Run is under way before the object starts to go
        opener = std::thread([&] { gate.Open(); });
    }
    EXPECT_TRUE(bReturned.load());
    opener.join();
}

TEST(CThread, FinishedButNotJoinedThreadIsCleanedUpByTheBase)
{
    // A plain subclass that does not join: after Run and the finished delegate, the base
    // destructor still has a joinable thread to take care of.
    struct CPlain : public CThread
    {
        void Run() override {}
    };
    std::atomic<int> iFinished{0};
    struct CListener
    {
        std::atomic<int>* m_pCount;
        void OnFinished(IThreadInterface*) { ++*m_pCount; }
    } listener{&iFinished};

    auto* pThread = new CPlain;
    pThread->GetFinishedFunctor().Bind(&listener, &CListener::OnFinished);
    pThread->Start();
    while (pThread->IsRunning())
        Sleep(1);
    delete pThread;
    EXPECT_EQ(iFinished.load(), 1);
}

TEST(CThread, JoinWithoutStartReturnsAtOnce)
{
    CWorker worker;
    worker.Join();
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.m_iRuns.load(), 0);
}

TEST(CThread, OnItsOwnThreadJoinAndStartAreRefusedAndTheOwnerStillWaits)
{
    // Run asks to wait for itself and to start again, then stays at the gate. Neither may
    // hang or let the thread go: the owner's Join afterwards must still wait for Run.
    struct CSelfJoiner : public CThread
    {
        CGate* m_pAsked = nullptr;
        CGate* m_pGate = nullptr;
        std::atomic<bool> m_bReturned{false};
        void Run() override
        {
            Join();
            Start();
            m_pAsked->Open();
            m_pGate->Wait();
            m_bReturned.store(true);
        }
        ~CSelfJoiner() override { Join(); }
    };
    CReportCapture reports;
    CGate asked;
    CGate gate;
    CSelfJoiner thread;
    thread.m_pAsked = &asked;
    thread.m_pGate = &gate;
    thread.Start();
    asked.Wait();
    EXPECT_TRUE(reports.Contains("cannot wait for itself"));
    EXPECT_TRUE(reports.Contains("still running"));
    EXPECT_TRUE(thread.IsRunning());

    std::thread opener([&] { gate.Open(); });
    thread.Join();
    EXPECT_TRUE(thread.m_bReturned.load());
    EXPECT_FALSE(thread.IsRunning());
    opener.join();
}
