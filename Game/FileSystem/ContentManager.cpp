/*
 * Tracks which content packs are present and publishes their extra achievements. Profile and
 * system events become requests in a queue, and a worker thread takes them one at a time and
 * passes them to the platform manager. When a request changes the content mask, the worker fires
 * the change event with the new mask. The queue mutex guards the queue and the worker flag; the
 * platform manager has its own mutex for the achievement names.
 */
#include "Game/FileSystem/ContentManager.h"

#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VFileHelper.h"

#include <tinyxml.h>

#include <string>

namespace
{
// The largest achievement list read (bytes).
constexpr size_t MAX_ACHIEVEMENT_LIST_SIZE = 64 * 1024;
} // namespace

// In archive mode the pack counts as present when its archive lies under the data root. Otherwise,
// or when no file system manager has been created, its loose achievement list is looked for
// instead.
bool CContentManager_S::IsPackPresent(const char* szArchive, const char* szList)
{
    CVNFileSystemManager* pFileSystem =
        CVNFileSystemManager::IsCreated() ? CVNFileSystemManager::GetInstance() : nullptr;
    if (pFileSystem && pFileSystem->IsArchiveMode())
        return VFileHelper::Exists((pFileSystem->GetDataRoot().GetStdString() + "/" + szArchive).c_str());
    return CDataFile::Exists(szList);
}

void CContentManager_S::RefreshContent()
{
    // The mask reads 0 while the packs are examined, and the finished value is stored only after
    // the achievements are published. A pack's bit depends on its presence alone, so a list that
    // fails to load still leaves the pack offered.
    m_iMask = 0;
    int iMask = 0;
    if (IsPackPresent(RUSSIA_ARCHIVE, RUSSIA_ACHIEVEMENTS))
    {
        LoadAdditionalAchievements(RUSSIA_ACHIEVEMENTS);
        iMask |= CONTENT_RUSSIA;
    }
    if (IsPackPresent(AFRICA_ARCHIVE, AFRICA_ACHIEVEMENTS))
    {
        LoadAdditionalAchievements(AFRICA_ACHIEVEMENTS);
        iMask |= CONTENT_AFRICA;
    }
    PublishAdditionalAchievements();
    m_iMask = iMask;
}

void CContentManager_S::PublishAdditionalAchievements()
{
    // The old entries go first, so publishing again replaces the set instead of adding to it.
    CTrophyManager::ClearAdditionalAchievements();
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const OrvexString& sName : m_Achievements)
        if (!CTrophyManager::AddAdditionalAchievement(sName.GetBuffer(), nullptr))
            ORVEX_REPORT_BAD_INPUT("CContentManager_S::PublishAdditionalAchievements", "TROPDIR",
                                   "\"%s\" names no achievement of the game; left out", sName.GetBuffer());
}

void CContentManager_S::Reset()
{
    m_iMask = 0;
    CTrophyManager::ClearAdditionalAchievements();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Achievements.Clear();
}

CVectorSimple<OrvexString> CContentManager_S::GetAdditionalAchievements() const
{
    // The returned copy is made while the lock is held, so the caller can walk it without locking.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Achievements;
}

void CContentManager_S::LoadAdditionalAchievements(const char* szFileName)
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(szFileName, document, MAX_ACHIEVEMENT_LIST_SIZE))
        return;
    const TiXmlElement* pRoot = document.FirstChildElement("AdditionalAchievements");
    // Taken only after the file is read and parsed, so readers of the list do not wait for the
    // disk.
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const TiXmlElement* pAchievement = pRoot ? pRoot->FirstChildElement("Achievement") : nullptr; pAchievement;
         pAchievement = pAchievement->NextSiblingElement("Achievement"))
    {
        TGDString<256> sName;
        if (!CopyXmlTextAttribute(pAchievement, "name", sName))
            continue;
        // Both packs fill the same list, so the limit applies to their names together.
        if (m_Achievements.GetCount() >= MAX_ADDITIONAL_ACHIEVEMENTS)
        {
            ORVEX_REPORT_BAD_INPUT("CContentManager_S::LoadAdditionalAchievements", szFileName,
                                   "more than %d achievements; the rest are left out", MAX_ADDITIONAL_ACHIEVEMENTS);
            return;
        }
        // Find returns the element count when nothing matches, so a name is added only once, even
        // if both packs list it or a refresh is repeated without a reset.
        if (m_Achievements.Find(OrvexString(sName.c_str())) == m_Achievements.GetCount())
            m_Achievements.PushBack(OrvexString(sName.c_str()));
    }
}

CContentManager::CContentManager() = default;

CContentManager::~CContentManager()
{
    // The thread uses the queue and the platform's manager: it ends first.
    Join();
    if (m_pPlatform)
    {
        // The profile data may have gone first (it goes with the global data): only the one
        // subscribed to, while it lives, is left.
        CGlobalData* pGlobalData = m_pSubscribedProfiles ? CGlobalData::GetInstance() : nullptr;
        if (pGlobalData && pGlobalData->HasProfileData() && pGlobalData->GetProfileData() == m_pSubscribedProfiles)
        {
            m_pSubscribedProfiles->GetProfileLoadedFunctors().Remove(this, &CContentManager::OnProfileLoaded);
            m_pSubscribedProfiles->GetProfileResetBFunctors().Remove(this, &CContentManager::OnProfileReset);
        }
        if (m_pSubscribedOS)
            m_pSubscribedOS->GetSystemEvents().Remove(this, &CContentManager::OnSystemEvent);
        // Besides its own state, the platform's Reset takes the extra achievements out of
        // CTrophyManager, which is why it is called before the object is destroyed.
        m_pPlatform->Reset();
        m_pPlatform.reset();
    }
}

void CContentManager::Start() { StartWith(std::make_unique<CContentManager_S>()); }

void CContentManager::StartWith(std::unique_ptr<IPlatformContentManager> pPlatform)
{
    // A second start is ignored and the manager passed in is destroyed on return, which keeps the
    // subscriptions below from being made twice.
    if (m_pPlatform || !pPlatform)
        return;
    m_pPlatform = std::move(pPlatform);
    // The packs are looked at anew whenever player 0's profile is loaded or reset.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr)
    {
        pProfiles->GetProfileLoadedFunctors().Add(this, &CContentManager::OnProfileLoaded);
        pProfiles->GetProfileResetBFunctors().Add(this, &CContentManager::OnProfileReset);
        m_pSubscribedProfiles = pProfiles;
    }
    COrvexEngine* pEngine = GetOrvexEngine();
    if (COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr)
    {
        pOS->GetSystemEvents().Add(this, &CContentManager::OnSystemEvent);
        m_pSubscribedOS = pOS;
    }
}

int CContentManager::GetAvailableContentMask() { return m_pPlatform ? m_pPlatform->GetContentMask() : 0; }

int CContentManager::IsContentInstalled(int iContent)
{
    return m_pPlatform ? m_pPlatform->IsContentInstalled(iContent) : 0;
}

// Adds a request unless the same one is already waiting. If a refresh is running at index 0, a
// second refresh is queued at index 1 and a third is dropped; the second is kept because the
// running one may already have passed the point that changed.
void CContentManager::Enqueue(int iRequest)
{
    std::lock_guard<std::recursive_mutex> lock(m_QueueMutex);
    // The head may be running: only the waiting requests count as queued.
    for (int i = 1; i < m_Queue.GetCount(); ++i)
        if (m_Queue[i] == iRequest)
            return;
    const bool bWasEmpty = m_Queue.IsEmpty();
    m_Queue.PushBack(iRequest);
    // A running request stays at the head until it is done, so a call made from the worker itself,
    // for example by a listener of the change event, finds the queue filled and never joins its
    // own thread.
    if (bWasEmpty && !m_bWorkerActive)
    {
        m_bWorkerActive = true;
        // The previous run has emptied the queue and is at its end: wait for it, then start anew.
        CThread::Join();
        CThread::Start();
    }
}

void CContentManager::Run()
{
    if (!m_pPlatform)
    {
        std::lock_guard<std::recursive_mutex> lock(m_QueueMutex);
        // Without a platform manager the requests cannot be served; emptying the queue and
        // lowering the flag lets a later Enqueue start a new run.
        m_Queue.Clear();
        m_bWorkerActive = false;
        return;
    }
    std::unique_lock<std::recursive_mutex> lock(m_QueueMutex);
    while (!m_Queue.IsEmpty())
    {
        const int iRequest = m_Queue[0];
        // The lock is released during the work so that event handlers can queue requests without
        // waiting for file access. The request was copied first, since the queue may change
        // meanwhile.
        lock.unlock();
        const int iOld = GetAvailableContentMask();
        switch (iRequest)
        {
        case REQUEST_REFRESH:
            m_pPlatform->RefreshContent();
            break;
        case REQUEST_RESET:
            m_pPlatform->Reset();
            break;
        case REQUEST_UPDATE:
            m_pPlatform->Update();
            break;
        default:
            break;
        }
        const int iNew = GetAvailableContentMask();
        if (iRequest == REQUEST_REFRESH)
            OrvexRunLog("content packs: Russia %s, Africa %s", (iNew & CONTENT_RUSSIA) ? "offered" : "absent",
                        (iNew & CONTENT_AFRICA) ? "offered" : "absent");
        // Only the values before and after the request are compared. If Russia was offered and a
        // refresh finds both packs, listeners get the combined mask; if it finds Russia alone
        // again, nothing fires. Listeners run on the worker thread with the queue unlocked.
        if (iNew != iOld)
            m_ContentChanged.Fire(iNew);
        lock.lock();
        // The head goes; the last request takes its place.
        m_Queue.RemoveAt(0);
    }
    // Lowered under the same lock as the last check for an empty queue, so a new request is either
    // seen by this loop or starts another run.
    m_bWorkerActive = false;
}

void CContentManager::OnProfileLoaded(int iPlayer)
{
    if (iPlayer != 0)
        return;
    Enqueue(REQUEST_RESET);
    Enqueue(REQUEST_REFRESH);
}

void CContentManager::OnProfileReset(int iPlayer)
{
    // No refresh follows here, so with CContentManager_S the mask stays 0 until a later request
    // looks at the packs again.
    if (iPlayer == 0)
        Enqueue(REQUEST_RESET);
}

void CContentManager::OnSystemEvent(const COSManager::SSystemEvent& event)
{
    // Events of any other kind are ignored.
    if (event.m_iKind == 1)
        Enqueue(REQUEST_UPDATE);
    else if (event.m_iKind == 2)
        Enqueue(REQUEST_REFRESH);
}
