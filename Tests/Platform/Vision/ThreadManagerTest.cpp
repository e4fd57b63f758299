/*
 * Exercises the thread manager's task queue through two stub tasks, one that counts its runs and
 * one that throws. Tests that need a fixed outcome set the worker count to 0, so that a scheduled
 * task stays queued until the test's own thread runs it inside a wait. Tests with workers check
 * only what holds whichever thread took the task. The manager is reached through GetManager, so
 * the tests set the thread count they need before they schedule a task.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VThreadManager.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
class CCountingTask : public VThreadedTask
{
public:
    void Run(VManagedThread* pThread) override
    {
        ++m_iRuns;
        m_pThread = pThread;
        m_RunOn = std::this_thread::get_id();
    }

    // Atomic because a worker may raise it. The two members below are plain, so read them only
    // after a wait for the task has returned.
    std::atomic<int> m_iRuns{0};
    // Null before a run and also after a run on a waiting thread; m_iRuns tells the two apart.
    VManagedThread* m_pThread = nullptr;
    std::thread::id m_RunOn;
};

class CThrowingTask : public VThreadedTask
{
public:
    // Throws an int, which a handler for std::exception alone would not catch.
    void Run(VManagedThread*) override { throw 42; }
};

using CThreadManagerTest = CVisionTest;
} // namespace

TEST_F(CThreadManagerTest, EveryScheduledTaskRunsOnceOnTheWorkers)
{
    VThreadManager& manager = VThreadManager::GetManager();
    manager.SetThreadCount(4);
    EXPECT_EQ(manager.GetThreadCount(), 4);
    std::vector<std::unique_ptr<CCountingTask>> tasks;
    for (int i = 0; i < 200; ++i)
    {
        // Each task has its own heap block, so the raw pointer given to the manager stays valid
        // when the vector grows.
        tasks.push_back(std::make_unique<CCountingTask>());
        ASSERT_TRUE(manager.ScheduleTask(tasks.back().get()));
    }
    for (auto& spTask : tasks)
        manager.WaitForTask(spTask.get());
    for (auto& spTask : tasks)
    {
        EXPECT_TRUE(spTask->IsFinished());
        EXPECT_EQ(spTask->m_iRuns.load(), 1);
    }
    // A finished task can run again.
    ASSERT_TRUE(manager.ScheduleTask(tasks[0].get()));
    manager.WaitForAllThreads();
    EXPECT_EQ(tasks[0]->m_iRuns.load(), 2);
}

TEST_F(CThreadManagerTest, AWaitingThreadRunsATaskNoWorkerTook)
{
    VThreadManager& manager = VThreadManager::GetManager();
    // With no workers nothing can take the task before the wait, which makes the pending state
    // below certain.
    manager.SetThreadCount(0);
    CCountingTask task;
    ASSERT_TRUE(manager.ScheduleTask(&task));
    EXPECT_EQ(task.GetState(), TASKSTATE_PENDING);
    EXPECT_FALSE(manager.ScheduleTask(&task)); // already queued
    manager.WaitForTask(&task);
    EXPECT_TRUE(task.IsFinished());
    EXPECT_EQ(task.m_iRuns.load(), 1);
    // A null thread together with the caller's id shows that the wait itself ran the task.
    EXPECT_EQ(task.m_pThread, nullptr);
    EXPECT_EQ(task.m_RunOn, std::this_thread::get_id());

    CCountingTask first, second;
    manager.ScheduleTask(&first);
    manager.ScheduleTask(&second);
    manager.WaitForAllThreads();
    EXPECT_TRUE(first.IsFinished());
    EXPECT_TRUE(second.IsFinished());
}

TEST_F(CThreadManagerTest, WorkersRunTasksGivenThemAsManagedThreads)
{
    VThreadManager& manager = VThreadManager::GetManager();
    manager.SetThreadCount(1);
    CCountingTask task;
    manager.ScheduleTask(&task);
    // Either a worker took it, or the wait runs it here; both finish it once.
    manager.WaitForTask(&task);
    EXPECT_EQ(task.m_iRuns.load(), 1);
    // Set only if the worker won the race, and then the run must have been on another thread.
    if (task.m_pThread)
    {
        EXPECT_NE(task.m_RunOn, std::this_thread::get_id());
    }
}

TEST_F(CThreadManagerTest, ATaskThatThrowsIsReportedAndFinished)
{
    VThreadManager& manager = VThreadManager::GetManager();
    manager.SetThreadCount(0);
    CThrowingTask task;
    manager.ScheduleTask(&task);
    // The task runs on this thread, so an exception that escaped the wait would end the test here.
    manager.WaitForTask(&task);
    EXPECT_TRUE(task.IsFinished());
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("exception"));
}

TEST_F(CThreadManagerTest, DestroyingAQueuedTaskTakesItOutOfTheQueue)
{
    VThreadManager& manager = VThreadManager::GetManager();
    manager.SetThreadCount(0);
    CCountingTask kept;
    {
        // Queued ahead of the other task and destroyed at the closing brace: left in the queue,
        // its pointer would dangle when the wait below runs what is queued.
        CCountingTask dropped;
        manager.ScheduleTask(&dropped);
        manager.ScheduleTask(&kept);
    }
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("destroyed while still queued"));
    manager.WaitForAllThreads();
    EXPECT_EQ(kept.m_iRuns.load(), 1);
}

TEST_F(CThreadManagerTest, CountsAreKeptInRange)
{
    VThreadManager& manager = VThreadManager::GetManager();
    EXPECT_GE(VThreadManager::GetNumberOfProcessors(), 1);
    manager.SetThreadCount(-3);
    EXPECT_EQ(manager.GetThreadCount(), 0);
    manager.SetThreadCount(1000);
    EXPECT_EQ(manager.GetThreadCount(), 64);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("workers asked for"));
    manager.SetThreadCount(VThreadManager::GetNumberOfProcessors());
    EXPECT_EQ(manager.GetThreadCount(), VThreadManager::GetNumberOfProcessors());
    EXPECT_FALSE(manager.ScheduleTask(nullptr));
}
