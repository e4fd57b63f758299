/*
 * Runs the preparation of a chosen mission on a worker thread and manages the single task that
 * does it. Start creates the task, stores it in the process-wide holder and schedules it; Run then
 * does the work and logs the time taken. The main thread polls with GetHeldState and
 * IsPastDeadline, and ends the task's life through DeleteIfFinished or CancelAndWait. Stopping is
 * cooperative: flags are raised, and the task memory is freed only after the worker is done with
 * it.
 */
#include "Game/Scenes/FrontEnd/ThreadedPreloadTask.h"

#include "Game/FileSystem/PreCachedResources.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Win32/Threads.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace
{
// Starts at 0, so before the first Start the deadline counts as long past.
std::atomic<int64_t> g_iDeadlineMs{0};
// A std::function must not be copied on the worker while another thread assigns it, so both sides
// take this lock.
std::mutex g_WorkMutex;
MenuPreload::TWork g_TestWork; // under g_WorkMutex

CPreCachedResources* SharedResources()
{
    CVNFileSystemManager* pManager = CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    return pManager ? &pManager->GetPreCachedResources() : nullptr;
}

// The preload of one scene on a worker of the engine's pool, with its worker record.
class CThreadedPreloadTask : public VThreadedTask
{
public:
    // The scene name is copied because the worker may read it after the caller's string is gone.
    CThreadedPreloadTask(const char* szScene, CPreCachedResources* pResources)
        : m_sScene(szScene ? szScene : ""), m_Worker(pResources)
    {
    }

    void Run(VManagedThread* /*pThread*/) override
    {
        const int64_t iStart = MenuPreload::NowMs();
        MenuPreload::TWork work;
        {
            std::lock_guard<std::mutex> lock(g_WorkMutex);
            // Copied under the lock and called outside it, so a long piece of work does not block
            // SetWorkForTests.
            work = g_TestWork;
        }
        const int iResources = work ? work(m_sScene.c_str(), m_Worker) : MenuPreload::RunPreload(m_sScene.c_str(), m_Worker);
        const double fSeconds = static_cast<double>(MenuPreload::NowMs() - iStart) / 1000.0;
        // The flag is looked at after the work has returned, so a cancel that arrives at the very
        // end is still logged as cancelled.
        if (m_Worker.IsCancelled())
            OrvexRunLog("main menu: preload of %s cancelled after %.1f s", m_sScene.c_str(), fSeconds);
        else
            OrvexRunLog("main menu: preload of %s done: %d resources in %.1f s", m_sScene.c_str(), iResources, fSeconds);
    }
    // The engine's step after Run has nothing to do here.
    void OnFinished() override {}

    void SetCancelFlag() { m_Worker.SetFlag(); }

private:
    std::string m_sScene;
    CPlanePreCacher m_Worker; // its cancel flag is the task's
};

// The cast holds only while Start is the one place that fills the holder, because it stores a
// CThreadedPreloadTask there.
CThreadedPreloadTask* HeldTask() { return static_cast<CThreadedPreloadTask*>(GetHeldPreloadTask()); }
} // namespace

namespace MenuPreload
{
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t GetDeadlineMs() { return g_iDeadlineMs.load(); }
void SetDeadlineMs(int64_t iMs) { g_iDeadlineMs.store(iMs); }
// The comparison is strict. Started at 10000 ms, the deadline is 10000 + 55 * 1000 = 65000; at
// 65000 the menu may still wait, at 65001 it may not.
bool IsPastDeadline() { return NowMs() > g_iDeadlineMs.load(); }

void SetWorkForTests(TWork work)
{
    std::lock_guard<std::mutex> lock(g_WorkMutex);
    g_TestWork = std::move(work);
}

// The cancel flag is read once, before the archives are prepared; a cancel raised later does not
// interrupt that step from here. Without a file manager nothing is prepared and the answer is 0.
int RunPreload(const char* szScene, const CPlanePreCacher& worker)
{
    CPreCachedResources* pResources = SharedResources();
    if (!pResources)
        return 0;
    // The mission's plane records are not pre-cached here: nothing would load them, and entries
    // left in the lists would keep the next mission chosen from being preloaded.
    if (!worker.IsCancelled())
        PrepareMissionArchives(szScene);
    return pResources->GetGeneral().GetCount() + pResources->GetKeyed().GetCount();
}

bool Start(const char* szScene)
{
    // A finished task that nobody has deleted also blocks a new one, so call DeleteIfFinished or
    // CancelAndWait before starting again.
    if (GetHeldPreloadTask())
    {
        ORVEX_REPORT("MenuPreload::Start", "A preload is held already; %s is not preloaded", szScene ? szScene : "");
        return false;
    }
    CPreCachedResources* pResources = SharedResources();
    if (!pResources)
    {
        ORVEX_REPORT("MenuPreload::Start", "No file layer to preload %s with", szScene ? szScene : "");
        return false;
    }
    auto* pTask = new (std::nothrow) CThreadedPreloadTask(szScene, pResources);
    if (!pTask)
    {
        ORVEX_REPORT("MenuPreload::Start", "The preload of %s could not be made", szScene ? szScene : "");
        return false;
    }
    SetDeadlineMs(NowMs() + DEADLINE_SECONDS * 1000);
    // Held before it is scheduled, so the task can already be found and cancelled when a worker
    // picks it up. If scheduling fails, the holder is emptied before the delete and never points
    // at freed memory.
    SetHeldPreloadTask(pTask);
    if (!VThreadManager::GetManager().ScheduleTask(pTask))
    {
        SetHeldPreloadTask(nullptr);
        delete pTask;
        return false;
    }
    return true;
}

EHeldState GetHeldState()
{
    VThreadedTask* pTask = GetHeldPreloadTask();
    if (!pTask)
        return HELD_NONE;
    // Every state other than finished counts as running, including a task still waiting for a
    // worker.
    return pTask->GetState() == TASKSTATE_FINISHED ? HELD_FINISHED : HELD_RUNNING;
}

bool DeleteIfFinished()
{
    VThreadedTask* pTask = GetHeldPreloadTask();
    // An unfinished task must not be deleted, since its worker still uses the scene name and the
    // worker record inside it.
    if (!pTask || pTask->GetState() != TASKSTATE_FINISHED)
        return false;
    SetHeldPreloadTask(nullptr);
    delete pTask;
    return true;
}

void RequestStop()
{
    CThreadedPreloadTask* pTask = HeldTask();
    // For a finished task the shared resources' flag is left alone; it belongs to an object that
    // outlives the task.
    if (!pTask || pTask->GetState() == TASKSTATE_FINISHED)
        return;
    pTask->SetCancelFlag();
    if (CPreCachedResources* pResources = SharedResources())
        pResources->SetFlag();
}

void CancelAndWait()
{
    CThreadedPreloadTask* pTask = HeldTask();
    if (!pTask)
        return;
    // The order matters: raise both flags, let the shared loading end, wait for the task, then
    // empty the holder and delete. Deleting earlier would pull the scene name and cancel flag from
    // under the worker. Unlike RequestStop, a finished task is not skipped, so it is freed here as
    // well.
    pTask->SetCancelFlag();
    CPreCachedResources* pResources = SharedResources();
    if (pResources)
        pResources->SetFlag();
    while (pResources && pResources->IsLoading())
        Sleep(CANCEL_WAIT_STEP_MS);
    // A task no worker has taken yet is run here, with its flag set.
    VThreadManager::GetManager().WaitForTask(pTask);
    SetHeldPreloadTask(nullptr);
    delete pTask;
}
} // namespace MenuPreload
