// The Flash movies' file manager: it stands in front of the game's file layer and can read
// files into memory ahead of time on the engine's worker threads (PreloadFile). A movie that
// then opens such a file gets the copy in memory, once; any other open goes on to the file
// layer. The file layer owns it; the Flash integration reads it through GetFlashFileManager.
// Preloads, opens and cancelling may come from any thread.
#pragma once

#include "Platform/Vision/VMemoryStream.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VThreadManager.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CPreloadScaleformFileTask;

class CScaleFormFileSystem : public IVFileStreamManager
{
public:
    // Told when a preloaded copy is ready (on the worker thread that read it), just before the
    // copy is handed to the next open of its name.
    class IOnPreLoadFinish
    {
    public:
        virtual ~IOnPreLoadFinish() = default;
        virtual void OnPreLoadFinish(const char* szFileName) = 0;
    };

    // The largest file read ahead (bytes): a movie's files are far smaller.
    static constexpr size_t MAX_PRELOAD_SIZE = 64 * 1024 * 1024;

    // Forwards to pWrapped (not held: it owns this object); becomes the Flash file manager.
    explicit CScaleFormFileSystem(IVFileStreamManager* pWrapped);
    // Cancels every preload.
    ~CScaleFormFileSystem() override;

    const char* GetName() override { return "CScaleFormFileSystem"; }
    // The preloaded copy of the file when one is ready (handed over once), else the wrapped
    // manager's open.
    IVFileInStream* Open(const char* szFileName, int iFlags) override;
    IVFileOutStream* Create(const char* szFileName, int iFlags) override;
    bool Exists(const char* szFileName) override;
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override;

    // Reads the file into memory on a worker thread; pListener (may be null) is told when done.
    void PreloadFile(const char* szFileName, IOnPreLoadFinish* pListener);
    // Waits for every preload, drops the copies not yet opened; returns 0.
    int CancelAllPreloads();

    int GetPendingCount();
    int GetLoadedCount();

    // The manager the Flash integration opens movie files through.
    static IVFileStreamManager* GetFlashFileManager();
    static void SetFlashFileManager(IVFileStreamManager* pManager);

private:
    friend class CPreloadScaleformFileTask;

    struct SLoadedEntry
    {
        VMemoryInStream* m_pStream;
        std::string m_sFileName;
        CPreloadScaleformFileTask* m_pTask;
    };

    // The task's finish: keeps the copy unless cancelled; true when kept.
    bool OnTaskFinished(CPreloadScaleformFileTask* pTask, VMemoryStream* pCopy);
    // Moves the served tasks that have ended into ended (to be deleted without the lock).
    void TakeEndedTasksLocked(std::vector<CPreloadScaleformFileTask*>& ended);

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
                              CScaleFormFileSystem* pOwner);
    ~CPreloadScaleformFileTask() override = default;

    void Run(VManagedThread* pThread) override;

    const std::string& GetFileName() const { return m_sFileName; }
    // Cancelled: the finish keeps nothing and tells no one.
    void ClearOwner() { m_pOwner.store(nullptr); }
    CScaleFormFileSystem* GetOwner() const { return m_pOwner.load(); }

private:
    std::string m_sFileName;
    CScaleFormFileSystem::IOnPreLoadFinish* m_pListener;
    std::atomic<CScaleFormFileSystem*> m_pOwner;
};
