// The queue of pending save-folder file operations, carried out in queue order by
// ExecuteOperations on the calling thread. Owned by the engine object.
#pragma once

class CSaveManager
{
public:
    CSaveManager();
    virtual ~CSaveManager();
    CSaveManager(const CSaveManager&) = delete;
    CSaveManager& operator=(const CSaveManager&) = delete;
};
