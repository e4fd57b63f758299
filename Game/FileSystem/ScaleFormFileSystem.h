// The Flash movies' file manager: it stands in front of the game's file layer and can read
// files into memory ahead of time on the engine's worker threads (PreloadFile). A movie that
// then opens such a file gets the copy in memory, once; any other open goes on to the file
// layer. The file layer owns it; the Flash integration reads it through GetFlashFileManager.
// Preloads, opens and cancelling may come from any thread.
//
// The 3D engine's file-stream manager the movies open through is built in the source
// (GetFileStreamManager), so that the game's headers keep the engine out of sight.
#pragma once

#include <cstddef>

class IVFileStreamManager;

class CScaleFormFileSystem
{
public:
    // Told when a preloaded copy is ready (on the worker thread that read it), once the copy
    // waits for the next open of its name: an open from inside the call is served the copy.
    class IOnPreLoadFinish
    {
    public:
        virtual ~IOnPreLoadFinish() = default;
        virtual void OnPreLoadFinish(const char* szFileName) = 0;
    };

    // The largest file read ahead (bytes): a movie's files are far smaller.
    static constexpr size_t MAX_PRELOAD_SIZE = 64 * 1024 * 1024;

    // Forwards to pWrapped (not held: its owner owns this object); its file-stream manager
    // becomes the Flash file manager.
    explicit CScaleFormFileSystem(IVFileStreamManager* pWrapped);
    // Cancels every preload and stops being the Flash file manager.
    ~CScaleFormFileSystem();
    CScaleFormFileSystem(const CScaleFormFileSystem&) = delete;
    CScaleFormFileSystem& operator=(const CScaleFormFileSystem&) = delete;

    // The file-stream manager ("CScaleFormFileSystem") movies open their files through: the
    // preloaded copy when one is ready (handed over once), else the wrapped manager's open.
    // A reference is held by this object; whoever keeps it longer holds one of its own.
    IVFileStreamManager* GetFileStreamManager() const;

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
    class CStreamManager;
    friend class CPreloadScaleformFileTask; // a file read ahead, in the source
    CStreamManager* m_pStreamManager; // one reference held
};
