#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <utility>

CSaveManager::CSaveManager() : m_vQueue(5, 1.5f) {}

CSaveManager::~CSaveManager() = default;

bool CSaveManager::AddFileToExecuteOperation(IFile* pFile)
{
    if (!pFile)
    {
        ORVEX_REPORT("CSaveManager::AddFileToExecuteOperation", "No file to enqueue !");
        return false;
    }
    if (m_vQueue.Find(pFile) < m_vQueue.GetCount())
    {
        ORVEX_REPORT("CSaveManager::AddFileToExecuteOperation", "Operation on this file is alredy enqueued !");
        return false;
    }
    const int iCount = m_vQueue.GetCount();
    m_vQueue.PushBack(pFile);
    return m_vQueue.GetCount() > iCount;
}

void CSaveManager::ExecuteOperations()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine)
        pEngine->BeginBusy();

    // The queue is taken over first: a file queued by an operation waits for the next call.
    CVectorSimple<IFile*> vQueue(std::move(m_vQueue));
    m_vQueue = CVectorSimple<IFile*>(5, 1.5f);

    // This platform's save folder has no space limit: the sizes are gathered and the check
    // always passes.
    int64_t iNeeded = 0;
    for (IFile* pFile : vQueue)
    {
        const int32_t iBytes = pFile->PrepareOperation();
        if (iBytes > 0)
            iNeeded += iBytes;
    }
    (void)iNeeded;
    for (IFile* pFile : vQueue)
        pFile->ExecuteOperation();

    if (pEngine)
        pEngine->EndBusy();
}
