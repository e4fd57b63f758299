#include "Game/FileSystem/ScaleFormFileSystem.h"

#include "OrvexEngine/Interface/Objects/2D/VectorAnimation.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFileStream.h"

// The pointer itself belongs to the engine layer's Flash movies, which open every movie
// through it.
IVFileStreamManager* CScaleFormFileSystem::GetFlashFileManager() { return CVectorAnimation::GetFlashFileManager(); }

void CScaleFormFileSystem::SetFlashFileManager(IVFileStreamManager* pManager)
{
    CVectorAnimation::SetFlashFileManager(pManager);
}

CScaleFormFileSystem::CScaleFormFileSystem(IVFileStreamManager* pWrapped) : m_pWrapped(pWrapped)
{
    SetFlashFileManager(this);
}

CScaleFormFileSystem::~CScaleFormFileSystem()
{
    CancelAllPreloads();
    CVectorAnimation::ClearFlashFileManager(this);
}

IVFileInStream* CScaleFormFileSystem::Open(const char* szFileName, int iFlags)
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

void CScaleFormFileSystem::TakeEndedTasksLocked(std::vector<CPreloadScaleformFileTask*>& ended)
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

IVFileOutStream* CScaleFormFileSystem::Create(const char* szFileName, int iFlags)
{
    return m_pWrapped->Create(szFileName, iFlags);
}

bool CScaleFormFileSystem::Exists(const char* szFileName) { return m_pWrapped->Exists(szFileName); }

bool CScaleFormFileSystem::GetNativePath(const char* szFileName, std::string& sNativePath)
{
    return m_pWrapped->GetNativePath(szFileName, sNativePath);
}

void CScaleFormFileSystem::PreloadFile(const char* szFileName, IOnPreLoadFinish* pListener)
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

int CScaleFormFileSystem::CancelAllPreloads()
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

int CScaleFormFileSystem::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Pending.size());
}

int CScaleFormFileSystem::GetLoadedCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Loaded.size());
}

bool CScaleFormFileSystem::OnTaskFinished(CPreloadScaleformFileTask* pTask, VMemoryStream* pCopy)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!pTask->GetOwner())
        return false;
    m_Loaded.push_back({new VMemoryInStream(pCopy, pTask->GetFileName().c_str()), pTask->GetFileName(), pTask});
    return true;
}

CPreloadScaleformFileTask::CPreloadScaleformFileTask(const char* szFileName,
                                                     CScaleFormFileSystem::IOnPreLoadFinish* pListener,
                                                     CScaleFormFileSystem* pOwner)
    : m_sFileName(szFileName ? szFileName : ""), m_pListener(pListener), m_pOwner(pOwner)
{
}

void CPreloadScaleformFileTask::Run(VManagedThread*)
{
    // The owner outlives every task it has scheduled: cancelling waits for them.
    CScaleFormFileSystem* pOwner = m_pOwner.load();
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
    // The listener is told before the copy is published: once published, an open on another
    // thread may take it at any time, and a listener that opens the file itself reads it
    // through the file layer instead of waiting for its own task.
    if (m_pListener && m_pOwner.load())
        m_pListener->OnPreLoadFinish(m_sFileName.c_str());
    pOwner->OnTaskFinished(this, spCopy);
}
