/*
 * Runs CEngineSecondaryThread on the engine the fixture creates and watches it through a tick
 * counter registered in the engine's secondary update functors. The tests build their own thread
 * object and put Start, Stop, Join and destruction in different orders, then read the loop and
 * thread states and check that the counter stands still once the thread has ended.
 */
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include "OrvexEngine/Interface/Engine/EngineSecondaryThread.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
// Counts the secondary updates.
struct STickCounter
{
    void OnTick(float) { ++m_iTicks; }
    // Atomic because the secondary thread raises it while the test thread reads it.
    std::atomic<int> m_iTicks{0};
};

class CEngineSecondaryThreadTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        m_pEngine = CreateEngine();
        m_pEngine->GetSecondaryUpdateFunctors().Add(&m_Counter, &STickCounter::OnTick);
    }

    void TearDown() override
    {
        // The functor goes before the base TearDown destroys the engine, because m_pEngine dangles
        // after that.
        m_pEngine->GetSecondaryUpdateFunctors().Remove(&m_Counter, &STickCounter::OnTick);
        CEngineFixture::TearDown();
    }

    COrvexEngineImpl* m_pEngine = nullptr;
    STickCounter m_Counter;
};

TEST_F(CEngineSecondaryThreadTest, RunsTheSecondaryUpdateUntilStopped)
{
    CEngineSecondaryThread thread(m_pEngine);
    thread.Start();
    EXPECT_TRUE(thread.IsLoopRunning());
    // Polls for up to 500 sleeps of 2 ms, about a second, and leaves as soon as three ticks are
    // in.
    for (int i = 0; i < 500 && m_Counter.m_iTicks.load() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(m_Counter.m_iTicks.load(), 3);

    thread.Stop();
    EXPECT_FALSE(thread.IsLoopRunning());
    EXPECT_FALSE(thread.IsRunning());
    const int iTicks = m_Counter.m_iTicks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(m_Counter.m_iTicks.load(), iTicks);
}

TEST_F(CEngineSecondaryThreadTest, StopRightAfterStartIsNeverLost)
{
    // Repeated so that Stop meets the new thread at varying points of its start.
    for (int i = 0; i < 50; ++i)
    {
        auto pThread = std::make_unique<CEngineSecondaryThread>(m_pEngine);
        pThread->Start();
        pThread->Stop();
        EXPECT_FALSE(pThread->IsLoopRunning());
        EXPECT_FALSE(pThread->IsRunning());
    }
}

TEST_F(CEngineSecondaryThreadTest, StopBeforeStartEndsTheLoopAtOnce)
{
    CEngineSecondaryThread thread(m_pEngine);
    thread.Stop();
    EXPECT_FALSE(thread.IsLoopRunning());
    // The earlier Stop has to survive this Start, otherwise Join would wait for a loop that nobody
    // ends.
    thread.Start();
    thread.Join();
    EXPECT_FALSE(thread.IsLoopRunning());
    EXPECT_EQ(m_Counter.m_iTicks.load(), 0);
}

TEST_F(CEngineSecondaryThreadTest, DeletingARunningThreadStopsAndJoinsItFirst)
{
    auto pThread = std::make_unique<CEngineSecondaryThread>(m_pEngine);
    pThread->Start();
    pThread.reset();
    const int iTicks = m_Counter.m_iTicks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(m_Counter.m_iTicks.load(), iTicks);
}

TEST_F(CEngineSecondaryThreadTest, StopFromAnotherThreadWhileItRuns)
{
    CEngineSecondaryThread thread(m_pEngine);
    thread.Start();
    std::thread stopper([&thread] { thread.Stop(); });
    stopper.join();
    EXPECT_FALSE(thread.IsLoopRunning());
    EXPECT_FALSE(thread.IsRunning());
}
} // namespace
