// The queue of pending save-folder file operations. A user queues one or more files and calls
// ExecuteOperations, which first asks every queued file how many bytes its operation needs and
// then carries the operations out in queue order, synchronously, on the calling thread. Owned
// by the engine object. No lock: queueing and execution happen on one thread (the profile
// storage thread); the manager never owns the files.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CSaveManager
{
public:
    // A file operation the manager carries out in two phases.
    class IFile
    {
    public:
        // bytes the pending operation needs in the save folder; 0 when none, -1 when the
        // operation is unknown.
        virtual int32_t PrepareOperation() = 0;
        virtual int32_t ExecuteOperation() = 0;
        virtual ~IFile() = default;
    };

    CSaveManager();
    virtual ~CSaveManager();
    CSaveManager(const CSaveManager&) = delete;
    CSaveManager& operator=(const CSaveManager&) = delete;

    // Appends the file; a file already queued is reported and kept once. False when refused.
    bool AddFileToExecuteOperation(IFile* pFile);
    // Raises the engine's busy counter, prepares every queued file, executes every one (each
    // whatever happened to those before), empties the queue and lowers the counter.
    void ExecuteOperations();

    int GetQueuedCount() const { return m_vQueue.GetCount(); }

private:
    CVectorSimple<IFile*> m_vQueue; // waiting files in the order they were added; not owned
};
