// The base of the engine layer's loading tasks (movies here; worlds, collision, textures and
// pre-cache lists elsewhere): a task of the engine's worker pool that knows when it has
// finished, and RunThreadedTaskAndWait, with which the main thread runs one while it keeps the
// engine alive with idle frames.
#pragma once

#include "Platform/Vision/VThreadManager.h"

#include <atomic>

class Orvex_ThreadedTask : public VThreadedTask
{
public:
    // Set by the worker once Run has returned.
    void OnFinished() override { m_bFinished.store(true); }
    bool IsTaskFinished() const { return m_bFinished.load(); }
    void ResetFinished() { m_bFinished.store(false); }
    // RunThreadedTaskAndWait on this task.
    virtual void RunAndWait();

private:
    std::atomic<bool> m_bFinished{false};
};

// Schedules the task and, until it has finished, runs one idle engine frame and sleeps
// IDLE_SLEEP_MS, then waits for the worker to let go of the task.
void RunThreadedTaskAndWait(Orvex_ThreadedTask* pTask);

// ms between two idle frames while a task runs
constexpr int ORVEX_TASK_IDLE_SLEEP_MS = 10;
