// The content packs (Russia, Africa) as a mask of bits: which packs the game may offer. Requests
// to refresh, reset or update the mask are queued and run, in turn, on the content manager's
// own thread, which tells the listeners of the content-changed event (on that thread) when the
// mask changes. The platform's part sits behind IPlatformContentManager; on the PC,
// CContentManager_S offers a pack when its data archive is present and reads the pack's list of
// additional achievements. Created by the file layer, started by the application.
#pragma once

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Thread.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>
#include <memory>
#include <mutex>

// The packs' bits in the content mask.
constexpr int CONTENT_RUSSIA = 1;
constexpr int CONTENT_AFRICA = 2;

class CProfileData;

class IPlatformContentManager
{
public:
    virtual ~IPlatformContentManager() = default;
    virtual int GetContentMask() = 0;
    virtual int IsContentInstalled(int iContent) = 0;
    virtual void RefreshContent() = 0;
    virtual void Reset() = 0;
    virtual void Update() = 0;
};

// The PC's content: a pack is offered when its archive lies under the data root (in folder
// mode, when its achievement list is in the data).
class CContentManager_S : public IPlatformContentManager
{
public:
    static constexpr const char* RUSSIA_ACHIEVEMENTS = "TROPDIR\\RussiaTrophies.xml";
    static constexpr const char* AFRICA_ACHIEVEMENTS = "TROPDIR\\AfricaTrophies.xml";
    static constexpr const char* RUSSIA_ARCHIVE = "VNData_russia_00.v";
    static constexpr const char* AFRICA_ARCHIVE = "VNData_africa_00.v";
    // Additional achievements a pack's list may name: far above any pack's.
    static constexpr int MAX_ADDITIONAL_ACHIEVEMENTS = 256;

    int GetContentMask() override { return m_iMask.load(); }
    int IsContentInstalled(int) override { return 0; }
    void RefreshContent() override;
    void Reset() override;
    void Update() override {}

    // The achievement names the present packs' lists add, in reading order.
    CVectorSimple<OrvexString> GetAdditionalAchievements() const;
    // The trophy manager's list of additional achievements becomes the names read (a name of
    // no achievement is reported and left out).
    void PublishAdditionalAchievements();

private:
    // Whether a pack is present: its archive (archive mode) or its list (folder mode).
    static bool IsPackPresent(const char* szArchive, const char* szList);
    void LoadAdditionalAchievements(const char* szFileName);

    std::atomic<int> m_iMask{0};
    mutable std::mutex m_Mutex;
    CVectorSimple<OrvexString> m_Achievements{16, 1.5f};
};

class CContentManager : public CThread
{
public:
    enum ERequest
    {
        REQUEST_REFRESH = 0,
        REQUEST_RESET = 1,
        REQUEST_UPDATE = 2
    };

    CContentManager();
    // Waits for the thread, then resets and deletes the platform's manager.
    ~CContentManager() override;

    // Creates the platform's manager and listens for the profile's loaded and reset events and
    // the platform's system events.
    void Start() override;
    // The same with the platform's manager given (a content manager of another platform).
    void StartWith(std::unique_ptr<IPlatformContentManager> pPlatform);
    void Run() override;

    int GetAvailableContentMask();
    int IsContentInstalled(int iContent);
    // Queues a request (one already waiting behind the head is not queued again) and starts
    // the thread when the queue was empty.
    void Enqueue(int iRequest);

    // The profile's events: player 0's profile loaded (reset, then refresh) or reset (reset).
    void OnProfileLoaded(int iPlayer);
    void OnProfileReset(int iPlayer);
    // A system event: kind 1 updates, kind 2 refreshes.
    void OnSystemEvent(const COSManager::SSystemEvent& event);

    TFunctorArrayOneArg<int>& GetContentChangedEvent() { return m_ContentChanged; }
    IPlatformContentManager* GetPlatformContentManager() const { return m_pPlatform.get(); }

private:
    std::recursive_mutex m_QueueMutex;
    CVectorSimple<int> m_Queue{5, 1.5f};
    bool m_bWorkerActive = false; // a thread runs the queue (under the queue's lock)
    std::unique_ptr<IPlatformContentManager> m_pPlatform;
    COSManager* m_pSubscribedOS = nullptr;
    CProfileData* m_pSubscribedProfiles = nullptr;
    TFunctorArrayOneArg<int> m_ContentChanged;
};
