/*
 * Runs scheduled tasks on a pool of worker threads. ScheduleTask appends a task to m_Queue; a
 * worker, or a thread in one of the wait methods, takes it out, marks it as executing and passes
 * it to Execute, which runs it and signals its end through m_TaskDone. The queue, the worker list
 * and the counters are guarded by m_Mutex, which is released while a task runs. Task states change
 * under the same lock, so a pending task is also in the queue.
 */
#include "Platform/Vision/VThreadManager.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <exception>

namespace
{
// Most workers the pool runs.
constexpr int MAX_WORKER_THREADS = 64;
} // namespace

const VType* VThreadedTask::GetClassTypeId()
{
    static const VType s_Type("VThreadedTask", nullptr, sizeof(VThreadedTask), VTypedObject::GetClassTypeId(),
                              Vision::GetEngineModule());
    return &s_Type;
}

VThreadedTask::~VThreadedTask()
{
    const VThreadedTaskState eState = GetState();
    if (eState != TASKSTATE_PENDING && eState != TASKSTATE_EXECUTING)
        return;
    VThreadManager& manager = VThreadManager::GetManager();
    bool bRemoved = false;
    {
        std::lock_guard<std::mutex> lock(manager.m_Mutex);
        bRemoved = manager.RemoveFromQueueLocked(this);
    }
    if (bRemoved)
    {
        Vision::Error.Warning("VThreadedTask::~VThreadedTask: a task was destroyed while still queued; it will not run");
        return;
    }
    // Running on a worker: the derived part is already gone, but the worker must be done with
    // the object before its memory is.
    Vision::Error.Warning("VThreadedTask::~VThreadedTask: a task was destroyed while running");
    std::unique_lock<std::mutex> lock(manager.m_Mutex);
    manager.m_TaskDone.wait(lock, [this] { return GetState() != TASKSTATE_EXECUTING; });
}

VThreadManager::~VThreadManager() { StopWorkers(); }

VThreadManager& VThreadManager::GetManager()
{
    static VThreadManager s_Manager;
    return s_Manager;
}

int VThreadManager::GetNumberOfProcessors()
{
    const unsigned int uCount = std::thread::hardware_concurrency();
    // The library gives 0 when the count is unknown, which becomes 1; 128 processors give 64.
    return uCount == 0 ? 1 : static_cast<int>(std::min<unsigned int>(uCount, MAX_WORKER_THREADS));
}

void VThreadManager::SetThreadCount(int iCount)
{
    if (iCount < 0 || iCount > MAX_WORKER_THREADS)
    {
        Vision::Error.Warning("VThreadManager::SetThreadCount: %d workers asked for; using %d", iCount,
                              std::clamp(iCount, 0, MAX_WORKER_THREADS));
        iCount = std::clamp(iCount, 0, MAX_WORKER_THREADS);
    }
    // Must not be reached from a worker, since a thread cannot join itself.
    StopWorkers();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A count of 0 is kept as a choice: ScheduleTask then starts no workers, and tasks run in the
    // threads that wait for them.
    m_iConfiguredCount = iCount;
    StartWorkersLocked(iCount);
}

int VThreadManager::GetThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Workers.size());
}

bool VThreadManager::ScheduleTask(VThreadedTask* pTask)
{
    if (!pTask)
    {
        Vision::Error.Warning("VThreadManager::ScheduleTask: no task");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    const VThreadedTaskState eState = pTask->GetState();
    if (eState == TASKSTATE_PENDING || eState == TASKSTATE_EXECUTING)
    {
        Vision::Error.Warning("VThreadManager::ScheduleTask: the task is already scheduled");
        return false;
    }
    if (m_iConfiguredCount < 0)
    {
        m_iConfiguredCount = GetNumberOfProcessors();
        StartWorkersLocked(m_iConfiguredCount);
    }
    pTask->m_iState = TASKSTATE_PENDING;
    m_Queue.push_back(pTask);
    m_WorkAvailable.notify_one();
    return true;
}

void VThreadManager::WaitForTask(VThreadedTask* pTask)
{
    if (!pTask)
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (RemoveFromQueueLocked(pTask))
    {
        // Set before the lock is released, so that a second waiter sees a running task and waits,
        // and ScheduleTask refuses it.
        pTask->m_iState = TASKSTATE_EXECUTING;
        ++m_iRunning;
        lock.unlock();
        Execute(pTask, nullptr);
        return;
    }
    // The task is not queued here, so one that was never scheduled or has already finished passes
    // at once.
    m_TaskDone.wait(lock, [pTask] { return pTask->GetState() != TASKSTATE_EXECUTING; });
}

void VThreadManager::WaitForAllThreads()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        if (!m_Queue.empty())
        {
            VThreadedTask* pTask = m_Queue.front();
            m_Queue.pop_front();
            pTask->m_iState = TASKSTATE_EXECUTING;
            ++m_iRunning;
            lock.unlock();
            Execute(pTask, nullptr);
            lock.lock();
            continue;
        }
        if (m_iRunning == 0)
            return;
        // The loop tests the queue and the count again after each wake, so tasks queued by a
        // running task are helped with too.
        m_TaskDone.wait(lock);
    }
}

void VThreadManager::DeInit()
{
    StopWorkers();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Forgets a count set by SetThreadCount: the next scheduled task starts one worker per
    // processor.
    m_iConfiguredCount = -1;
}

void VThreadManager::StartWorkersLocked(int iCount)
{
    m_bStopping = false;
    for (int i = 0; i < iCount; ++i)
        m_Workers.emplace_back(&VThreadManager::WorkerLoop, this, i);
}

void VThreadManager::StopWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStopping = true;
        // Moved out under the lock but joined without it, because a worker needs m_Mutex to end
        // its task and leave its loop.
        workers.swap(m_Workers);
    }
    m_WorkAvailable.notify_all();
    for (std::thread& worker : workers)
        worker.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStopping = false;
}

void VThreadManager::WorkerLoop(int iIndex)
{
    VManagedThread thread(iIndex);
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_WorkAvailable.wait(lock, [this] { return m_bStopping || !m_Queue.empty(); });
        // Tested before the queue is read, so a stop leaves queued tasks in place.
        if (m_bStopping)
            return;
        VThreadedTask* pTask = m_Queue.front();
        m_Queue.pop_front();
        pTask->m_iState = TASKSTATE_EXECUTING;
        ++m_iRunning;
        lock.unlock();
        Execute(pTask, &thread);
        lock.lock();
    }
}

bool VThreadManager::RemoveFromQueueLocked(VThreadedTask* pTask)
{
    auto it = std::find(m_Queue.begin(), m_Queue.end(), pTask);
    if (it == m_Queue.end())
        return false;
    m_Queue.erase(it);
    pTask->m_iState = TASKSTATE_UNASSIGNED;
    return true;
}

void VThreadManager::Execute(VThreadedTask* pTask, VManagedThread* pThread)
{
    try
    {
        pTask->Run(pThread);
    }
    catch (const std::exception& e)
    {
        Vision::Error.Error("VThreadManager: a task ended with an exception: %s", e.what());
    }
    catch (...)
    {
        Vision::Error.Error("VThreadManager: a task ended with an exception");
    }
    // Reached also when Run threw, so a failed task still ends as finished.
    pTask->OnFinished();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The last access to the task: once it is finished, its owner may destroy it. The change
        // is made under the lock so that a waiter cannot miss it between testing the state and
        // going to sleep.
        pTask->m_iState = TASKSTATE_FINISHED;
        --m_iRunning;
    }
    m_TaskDone.notify_all();
}
