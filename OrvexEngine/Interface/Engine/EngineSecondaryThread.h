// The engine's secondary thread: runs the engine object's SecondaryUpdate about every 10 ms for
// the whole life of the program, so curtains animate, devices are polled while paused and
// Steam's callbacks arrive while the main thread is blocked. A stop asked for at any time,
// even before the thread has begun to run, ends the loop; Stop returns once the thread has
// ended, so the object may then be deleted.
#pragma once

#include "OrvexEngine/Interface/Useful/Thread.h"

#include <atomic>

class COrvexEngine;

class CEngineSecondaryThread : public CThread
{
public:
    // ms between two secondary updates.
    static constexpr unsigned int UPDATE_PERIOD_MS = 10;

    explicit CEngineSecondaryThread(COrvexEngine* pEngine);
    // Stops the thread first when it still runs.
    ~CEngineSecondaryThread() override;

    // Marks the thread running, then starts it.
    void Start() override;
    // Asks the loop to end and waits until the thread has ended.
    void Stop();

    // True from Start until the loop has ended.
    bool IsLoopRunning() const { return m_bRunning.load(); }
    // Secondary updates the loop has finished.
    unsigned int GetUpdateCount() const { return m_uUpdates.load(); }

protected:
    void Run() override;

private:
    COrvexEngine* m_pEngine;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<unsigned int> m_uUpdates{0};
};
