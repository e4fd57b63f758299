// The engine's worker pool. Tasks are scheduled into one queue and run by a pool of worker
// threads in scheduling order; a thread that waits for a task that no worker has taken yet
// runs it itself. The caller owns its tasks and must wait for a task before destroying it.
// Workers start with the first scheduled task (one per processor unless SetThreadCount
// chose otherwise) and are joined by DeInit, SetThreadCount and the destructor.
#pragma once

#include "Platform/Vision/VisTypedObject.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class VManagedThread;

enum VThreadedTaskState
{
    TASKSTATE_UNASSIGNED = 0, // never scheduled
    TASKSTATE_PENDING = 1,    // in the queue
    TASKSTATE_EXECUTING = 2,  // running on a thread
    TASKSTATE_FINISHED = 3    // ran to its end (scheduling again runs it again)
};

// A piece of work for the pool; a typed object of the engine, so that task classes can be
// registered and created by name.
class VThreadedTask : public VTypedObject
{
public:
    VThreadedTask() = default;
    VThreadedTask(const VThreadedTask&) = delete;
    VThreadedTask& operator=(const VThreadedTask&) = delete;
    // A pending task is taken out of the queue (reported); a running one is waited for.
    ~VThreadedTask() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // The engine's type of tasks (registered with its own types; it cannot be created).
    static const VType* GetClassTypeId();

    // The work; pThread is the worker, or null when a waiting thread runs the task.
    virtual void Run(VManagedThread* pThread) = 0;
    // Called by the thread that ran the task, once Run has returned (the task does not count
    // as finished yet).
    virtual void OnFinished() {}

    VThreadedTaskState GetState() const { return static_cast<VThreadedTaskState>(m_iState.load()); }
    bool IsFinished() const { return GetState() == TASKSTATE_FINISHED; }

private:
    friend class VThreadManager;
    std::atomic<int> m_iState{TASKSTATE_UNASSIGNED};
};

// A worker of the pool.
class VManagedThread
{
public:
    explicit VManagedThread(int iIndex) : m_iIndex(iIndex) {}
    int GetIndex() const { return m_iIndex; }

private:
    int m_iIndex;
};

class VThreadManager
{
public:
    VThreadManager() = default;
    ~VThreadManager();
    VThreadManager(const VThreadManager&) = delete;
    VThreadManager& operator=(const VThreadManager&) = delete;

    // The engine's pool.
    static VThreadManager& GetManager();
    // The machine's processors (at least 1).
    static int GetNumberOfProcessors();

    // Replaces the workers by iCount new ones (0 to 64; others are clamped and reported).
    // Running tasks finish first; queued tasks stay queued.
    void SetThreadCount(int iCount);
    int GetThreadCount() const;

    // Queues the task; false (reported) when it is already pending or running, or null.
    bool ScheduleTask(VThreadedTask* pTask);
    // Returns once the task has finished; runs it on this thread when no worker took it yet.
    void WaitForTask(VThreadedTask* pTask);
    // Returns once the queue is empty and no task runs, helping with queued tasks.
    void WaitForAllThreads();
    // Joins every worker; queued tasks stay queued.
    void DeInit();

private:
    friend class VThreadedTask;

    void StartWorkersLocked(int iCount);
    void StopWorkers();
    void WorkerLoop(int iIndex);
    // Takes the task out of the queue when it is still there.
    bool RemoveFromQueueLocked(VThreadedTask* pTask);
    void Execute(VThreadedTask* pTask, VManagedThread* pThread);

    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkAvailable;
    std::condition_variable m_TaskDone;
    std::deque<VThreadedTask*> m_Queue;
    std::vector<std::thread> m_Workers;
    int m_iRunning = 0;            // tasks executing now
    int m_iConfiguredCount = -1;   // < 0: one worker per processor, started on first use
    bool m_bStopping = false;
};
