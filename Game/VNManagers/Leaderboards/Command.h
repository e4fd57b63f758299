// Short-lived work on a thread of its own: a command (ICommand) is cloned and started by the
// command manager (CCommandManager), which keeps it running, cancelled or retired. A command's
// finished listeners run on its thread once Execute has returned.
//
// Commands are deleted on the thread that owns the manager only, after their threads were
// joined: a command thread never deletes another command (nor itself), and the process's exit
// finds none still running once Shutdown has returned.
#pragma once

#include "OrvexEngine/Interface/Useful/Thread.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class ICommand : public CThread
{
public:
    using CFinishedListener = std::function<void(ICommand*)>;

    ICommand() = default;
    // Joins the thread before the subclass's members go.
    ~ICommand() override;

    // Execute, then the finished listeners with this command.
    void Run() override;
    void Start() override;
    virtual void Execute() = 0;
    // A new command of the same class and parameters, with the same finished listeners.
    virtual ICommand* Clone() const = 0;
    virtual void Cancel();

    bool IsCancelled() const { return m_bCancelled.load() != 0; }
    void AddFinishedListener(const CFinishedListener& listener) { m_FinishedListeners.push_back(listener); }

protected:
    // For Clone: the listeners of the original.
    void CopyListenersFrom(const ICommand& other) { m_FinishedListeners = other.m_FinishedListeners; }

private:
    std::vector<CFinishedListener> m_FinishedListeners;
    std::atomic<uint8_t> m_bCancelled{0};
};

class CCommandManager
{
public:
    CCommandManager();
    // Joins and deletes every command (see Shutdown).
    virtual ~CCommandManager();
    CCommandManager(const CCommandManager&) = delete;
    CCommandManager& operator=(const CCommandManager&) = delete;

    // Deletes the retired commands, then starts a clone of the command (the caller's object
    // stays the caller's) and returns the clone.
    ICommand* ExecuteAsync(const ICommand& command);
    // Starts a clone and waits for it with the engine paused and muted, pumping idle frames,
    // at most iLimitMs (then it is cancelled; false); deletes the retired commands.
    bool ExecuteSync(const ICommand& command, int32_t iLimitMs);
    bool IsRunning(const ICommand* pCommand) const;
    // Takes the command from the running list into the cancelled one and cancels it.
    void CancelCommand(ICommand* pCommand);
    // Joins and deletes the retired commands (owner's thread).
    void DeleteRetired();
    // Waits for every running and cancelled command, joins and deletes all; false when some
    // did not end within iLimitMs (they are then left to the process's end, never deleted
    // while they run).
    bool Shutdown(int32_t iLimitMs);

    int32_t GetRunCount() const { return m_iRun.load(); }
    int32_t GetCancelledCount() const { return m_iCancelled.load(); }
    int32_t GetRetiredCount() const { return m_iRetired.load(); }
    int32_t GetLiveCount() const;

    // Waits with the engine paused and muted, pumping idle frames in 5 ms steps, until the
    // command has left the running list or iLimitMs have passed; false on the limit.
    bool WaitWhileRunning(const ICommand* pCommand, int32_t iLimitMs) const;
    // The same, telling pfOnStep the seconds of each wait step (a loading indicator's turn).
    bool WaitWhileRunning(const ICommand* pCommand, int32_t iLimitMs, const std::function<void(float)>& pfOnStep) const;

private:
    void Start(ICommand* pCommand);
    // On the command's thread once Run has returned.
    void RetireCommand(IThreadInterface* pThread);
    static bool Take(std::vector<ICommand*>& list, ICommand* pCommand);

    mutable CRITICAL_SECTION m_RunningLock;
    mutable CRITICAL_SECTION m_CancelledLock;
    mutable CRITICAL_SECTION m_RetiredLock;
    std::vector<ICommand*> m_Running;
    std::vector<ICommand*> m_Cancelled;
    std::vector<ICommand*> m_Retired;
    std::atomic<int32_t> m_iRun{0};
    std::atomic<int32_t> m_iCancelled{0};
    std::atomic<int32_t> m_iRetired{0};
};
