#include "OrvexEngine/Implementation/Engine/OrvexThreadedTask.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/Win32/Threads.h"

void Orvex_ThreadedTask::RunAndWait() { RunThreadedTaskAndWait(this); }

void RunThreadedTaskAndWait(Orvex_ThreadedTask* pTask)
{
    if (!pTask)
        return;
    pTask->ResetFinished();
    VThreadManager& manager = VThreadManager::GetManager();
    if (manager.ScheduleTask(pTask))
    {
        while (!pTask->IsTaskFinished())
        {
            if (COrvexEngine* pEngine = GetOrvexEngine())
                pEngine->IdleFrame();
            Sleep(ORVEX_TASK_IDLE_SLEEP_MS);
        }
    }
    // Returns at once for a finished task; runs a task that could not be scheduled here.
    manager.WaitForTask(pTask);
}
