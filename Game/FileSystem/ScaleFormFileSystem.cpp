#include "Game/FileSystem/ScaleFormFileSystem.h"

#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VMemoryStream.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileStreamManager.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CPreloadScaleformFileTask;

// The engine's file-stream manager of the Flash file system: the copies read ahead and the
// tasks reading them, under one lock.
class CScaleFormFileSystem::CStreamManager : public IVFileStreamManager
{
public:
    explicit CStreamManager(IVFileStreamManager* pWrapped) : m_pWrapped(pWrapped) {}

    const char* GetName() override { return "CScaleFormFileSystem"; }
    IVFileInStream* Open(const char* szFileName, int iFlags) override;
    IVFileOutStream* Create(const char* szFileName, int iFlags) override;
    bool Exists(const char* szFileName) override;
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override;

    void PreloadFile(const char* szFileName, IOnPreLoadFinish* pListener);
    int CancelAllPreloads();
    int GetPendingCount();
    int GetLoadedCount();

    // The task's finish: keeps the copy unless cancelled; true when kept.
    bool OnTaskFinished(CPreloadScaleformFileTask* pTask, VMemoryStream* pCopy);

private:
    // Moves the served tasks that have ended into ended (to be deleted without the lock).
    void TakeEndedTasksLocked(std::vector<CPreloadScaleformFileTask*>& ended);

    struct SLoadedEntry
    {
        VMemoryInStream* m_pStream;
        std::string m_sFileName;
        CPreloadScaleformFileTask* m_pTask;
    };

    IVFileStreamManager* m_pWrapped;
    std::mutex m_Mutex; // the lists
    std::vector<SLoadedEntry> m_Loaded;
    std::vector<CPreloadScaleformFileTask*> m_Pending;
    // Tasks whose copy was served but whose worker may still hold them: deleted once ended.
    std::vector<CPreloadScaleformFileTask*> m_Served;
};

// One file read ahead on a worker thread.
class CPreloadScaleformFileTask : public VThreadedTask
{
public:
    CPreloadScaleformFileTask(const char* szFileName, CScaleFormFileSystem::IOnPreLoadFinish* pListener,
                              CScaleFormFileSystem::CStreamManager* pOwner);
    ~CPreloadScaleformFileTask() override = default;

    void Run(VManagedThread* pThread) override;

    const std::string& GetFileName() const { return m_sFileName; }
    // Cancelled: the finish keeps nothing and tells no one.
    void ClearOwner() { m_pOwner.store(nullptr); }
    CScaleFormFileSystem::CStreamManager* GetOwner() const { return m_pOwner.load(); }

private:
    std::string m_sFileName;
    CScaleFormFileSystem::IOnPreLoadFinish* m_pListener;
    std::atomic<CScaleFormFileSystem::CStreamManager*> m_pOwner;
};

// The pointer itself belongs to the engine layer's Flash movies, which open every movie
// through it.
IVFileStreamManager* CScaleFormFileSystem::GetFlashFileManager() { return CVectorAnimation::GetFlashFileManager(); }

void CScaleFormFileSystem::SetFlashFileManager(IVFileStreamManager* pManager)
{
    CVectorAnimation::SetFlashFileManager(pManager);
}

CScaleFormFileSystem::CScaleFormFileSystem(IVFileStreamManager* pWrapped)
    : m_pStreamManager(new CStreamManager(pWrapped))
{
    m_pStreamManager->AddRef();
    SetFlashFileManager(m_pStreamManager);
}

CScaleFormFileSystem::~CScaleFormFileSystem()
{
    m_pStreamManager->CancelAllPreloads();
    CVectorAnimation::ClearFlashFileManager(m_pStreamManager);
    m_pStreamManager->Release();
}

IVFileStreamManager* CScaleFormFileSystem::GetFileStreamManager() const { return m_pStreamManager; }

void CScaleFormFileSystem::PreloadFile(const char* szFileName, IOnPreLoadFinish* pListener)
{
    m_pStreamManager->PreloadFile(szFileName, pListener);
}

int CScaleFormFileSystem::CancelAllPreloads() { return m_pStreamManager->CancelAllPreloads(); }

int CScaleFormFileSystem::GetPendingCount() { return m_pStreamManager->GetPendingCount(); }

int CScaleFormFileSystem::GetLoadedCount() { return m_pStreamManager->GetLoadedCount(); }

IVFileInStream* CScaleFormFileSystem::CStreamManager::Open(const char* szFileName, int iFlags)
{
    const std::string sName(szFileName ? szFileName : "");
    IVFileInStream* pStream = nullptr;
    std::vector<CPreloadScaleformFileTask*> ended;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < m_Loaded.size(); ++i)
        {
            if (m_Loaded[i].m_sFileName != sName)
                continue;
            pStream = m_Loaded[i].m_pStream;
            CPreloadScaleformFileTask* pTask = m_Loaded[i].m_pTask;
            for (size_t t = 0; t < m_Pending.size(); ++t)
                if (m_Pending[t] == pTask)
                {
                    m_Pending[t] = m_Pending.back();
                    m_Pending.pop_back();
                    break;
                }
            // Its worker may not have let go of it yet (and this may be that worker, opening
            // from inside a task): it is deleted once it has ended.
            m_Served.push_back(pTask);
            m_Loaded[i] = m_Loaded.back();
            m_Loaded.pop_back();
            break;
        }
        TakeEndedTasksLocked(ended);
    }
    for (CPreloadScaleformFileTask* pTask : ended)
        delete pTask;
    if (pStream)
        return pStream;
    return m_pWrapped->Open(szFileName, iFlags);
}

void CScaleFormFileSystem::CStreamManager::TakeEndedTasksLocked(std::vector<CPreloadScaleformFileTask*>& ended)
{
    for (size_t i = 0; i < m_Served.size();)
    {
        if (m_Served[i]->IsFinished())
        {
            ended.push_back(m_Served[i]);
            m_Served[i] = m_Served.back();
            m_Served.pop_back();
        }
        else
            ++i;
    }
}

IVFileOutStream* CScaleFormFileSystem::CStreamManager::Create(const char* szFileName, int iFlags)
{
    return m_pWrapped->Create(szFileName, iFlags);
}

bool CScaleFormFileSystem::CStreamManager::Exists(const char* szFileName) { return m_pWrapped->Exists(szFileName); }

bool CScaleFormFileSystem::CStreamManager::GetNativePath(const char* szFileName, std::string& sNativePath)
{
    return m_pWrapped->GetNativePath(szFileName, sNativePath);
}

void CScaleFormFileSystem::CStreamManager::PreloadFile(const char* szFileName, IOnPreLoadFinish* pListener)
{
    CPreloadScaleformFileTask* pTask = new CPreloadScaleformFileTask(szFileName, pListener, this);
    std::vector<CPreloadScaleformFileTask*> ended;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Pending.push_back(pTask);
        TakeEndedTasksLocked(ended);
    }
    for (CPreloadScaleformFileTask* pEnded : ended)
        delete pEnded;
    VThreadManager::GetManager().ScheduleTask(pTask);
}

int CScaleFormFileSystem::CStreamManager::CancelAllPreloads()
{
    std::vector<CPreloadScaleformFileTask*> pending;
    std::vector<SLoadedEntry> loaded;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (CPreloadScaleformFileTask* pTask : m_Pending)
            pTask->ClearOwner();
        pending.swap(m_Pending);
        loaded.swap(m_Loaded);
        pending.insert(pending.end(), m_Served.begin(), m_Served.end());
        m_Served.clear();
    }
    for (CPreloadScaleformFileTask* pTask : pending)
    {
        VThreadManager::GetManager().WaitForTask(pTask);
        delete pTask;
    }
    for (SLoadedEntry& entry : loaded)
        entry.m_pStream->Close();
    return 0;
}

int CScaleFormFileSystem::CStreamManager::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Pending.size());
}

int CScaleFormFileSystem::CStreamManager::GetLoadedCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Loaded.size());
}

bool CScaleFormFileSystem::CStreamManager::OnTaskFinished(CPreloadScaleformFileTask* pTask, VMemoryStream* pCopy)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!pTask->GetOwner())
        return false;
    m_Loaded.push_back({new VMemoryInStream(pCopy, pTask->GetFileName().c_str()), pTask->GetFileName(), pTask});
    return true;
}

CPreloadScaleformFileTask::CPreloadScaleformFileTask(const char* szFileName,
                                                     CScaleFormFileSystem::IOnPreLoadFinish* pListener,
                                                     CScaleFormFileSystem::CStreamManager* pOwner)
    : m_sFileName(szFileName ? szFileName : ""), m_pListener(pListener), m_pOwner(pOwner)
{
}

void CPreloadScaleformFileTask::Run(VManagedThread*)
{
    // The owner outlives every task it has scheduled: cancelling waits for them.
    CScaleFormFileSystem::CStreamManager* pOwner = m_pOwner.load();
    if (!pOwner)
        return;
    IVFileInStream* pStream = pOwner->Open(m_sFileName.c_str(), 0);
    if (!pStream)
    {
        ORVEX_REPORT_BAD_INPUT("CPreloadScaleformFileTask::Run", m_sFileName.c_str(),
                               "cannot be opened; not read ahead");
        return;
    }
    VSmartPtr<VMemoryStream> spCopy = new VMemoryStream(("mem:" + m_sFileName).c_str());
    const bool bCopied = spCopy->CopyFromStream(pStream, CScaleFormFileSystem::MAX_PRELOAD_SIZE);
    pStream->Close();
    if (!bCopied)
    {
        ORVEX_REPORT_BAD_INPUT("CPreloadScaleformFileTask::Run", m_sFileName.c_str(),
                               "larger than %zu bytes or shorter than its size; not read ahead",
                               CScaleFormFileSystem::MAX_PRELOAD_SIZE);
        return;
    }
    // The copy is in the loaded list before the listener hears of it, so that a listener that
    // opens the file at once is served the copy. Opening from inside this call is safe: an open
    // that serves the copy only moves this task to the served list, deleted once it has ended.
    // A cancelled task keeps nothing and tells no one.
    if (pOwner->OnTaskFinished(this, spCopy) && m_pListener)
        m_pListener->OnPreLoadFinish(m_sFileName.c_str());
}
