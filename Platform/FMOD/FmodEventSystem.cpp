/*
 * Creates, drives and tears down the object through which the program reaches sound. Creation
 * charges memory and adds the object to a process-wide list; init then makes the two built-in
 * categories, and load turns a project file into an EventProject while merging its categories into
 * one tree shared by the projects. Each update measures the elapsed clock time, lets the projects
 * advance and collect event handles, and only then acts on those handles, because that can run
 * program callbacks. Most entry points take the recursive lock, and several refuse to work before
 * init.
 */
#include "Platform/FMOD/FmodEventSystem.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodClock.h"
#include "Platform/FMOD/FmodEventCategory.h"
#include "Platform/FMOD/FmodEventInstance.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestHooks.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bytes the event system itself and each loaded project are charged (a project also pays for
// its text twice over: the file and what was built from it).
constexpr size_t EVENT_SYSTEM_BYTES = 64 * 1024;
constexpr size_t PROJECT_EVENT_BYTES = 256;
constexpr int MAX_CHANNELS = 4093;

std::vector<FMOD::EventSystem*>& Living()
{
    // Allocated once and never freed, so the list can still be used by code that runs during
    // static destruction.
    static std::vector<FMOD::EventSystem*>* s_pLiving = new std::vector<FMOD::EventSystem*>;
    return *s_pLiving;
}

// The key of a category: its path relative to "master", or "master" for the root.
std::string CategoryKey(const std::string& sPath)
{
    // "master/music" and "music" both give "music"; "master" and "" both give "master". Applying
    // it to a finished key changes nothing, which lets MakeCategory pass its key on to
    // FindCategory.
    const std::string sRelative = FmodProjectFile::RelativeToMaster(sPath);
    return sRelative.empty() ? std::string("master") : sRelative;
}
} // namespace

FMOD_RESULT FMOD_EventSystem_Create(FMOD::EventSystem** ppEventSystem)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppEventSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppEventSystem = nullptr;
    // Charged before construction, so a refusal leaves nothing to undo and the caller holds null.
    // The destructor refunds the same amount.
    if (!FmodMemory::Charge(EVENT_SYSTEM_BYTES))
        return FMOD_ERR_MEMORY;
    *ppEventSystem = new FMOD::EventSystem;
    return FMOD_OK;
}

namespace FMOD
{
FMOD_RESULT MusicSystem::getPaused(bool* pbPaused)
{
    if (!pbPaused)
        return FMOD_ERR_INVALID_PARAM;
    *pbPaused = false;
    return FMOD_OK;
}

EventSystem::EventSystem() : m_pSystem(new System(this))
{
    // From here until the destructor, FMOD_Memory_Initialize is refused.
    FmodMemory::AddSystem();
    Living().push_back(this);
}

EventSystem::~EventSystem()
{
    // The member list is emptied before the deletions, so a ForgetProject call made meanwhile
    // works on an empty vector and cannot disturb this loop.
    std::vector<EventProject*> vProjects;
    vProjects.swap(m_vProjects);
    for (EventProject* pProject : vProjects)
        delete pProject;
    // Preloads borrow their Sound pointers, so they are dropped before the low-level system goes
    // with its sounds.
    m_vPreloads.clear();
    delete m_pSystem;
    // Categories go last, so that they are still there for code run by the destructors of the
    // projects and the low-level system.
    for (auto& category : m_Categories)
        delete category.second;
    m_Categories.clear();
    Living().erase(std::remove(Living().begin(), Living().end(), this), Living().end());
    FmodMemory::Refund(EVENT_SYSTEM_BYTES);
    FmodMemory::RemoveSystem();
}

std::vector<EventSystem*> EventSystem::GetLiving()
{
    // Returns a copy, which can be walked after the lock is released; the pointers in it keep no
    // system alive.
    CFmodLockGuard lock(FmodLock());
    return Living();
}

bool EventSystem::IsInitialized() const { return m_pSystem->IsInitialized(); }

FMOD_RESULT EventSystem::init(int iMaxChannels, unsigned int, void*, unsigned int)
{
    CFmodLockGuard lock(FmodLock());
    if (m_pSystem->IsInitialized())
        return FMOD_ERR_INITIALIZED;
    // 1 and 4093 are accepted, 0 and 4094 are not. A second init fails above whatever its
    // arguments.
    if (iMaxChannels < 1 || iMaxChannels > MAX_CHANNELS)
        return FMOD_ERR_INVALID_PARAM;
    m_pSystem->SetInitialized();
    // These two exist before a project loads, matching the names that the project parser accepts
    // without a declaration.
    MakeCategory("master");
    MakeCategory("music");
    m_fLastUpdate = -1.0;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::release()
{
    CFmodLockGuard lock(FmodLock());
    // The lock is recursive, so a callback on the updating thread gets this far. Deleting the
    // object then would leave update working on freed members.
    if (m_iUpdating > 0)
    {
        FmodReport("EventSystem::release from within an update is refused");
        return FMOD_ERR_UNSUPPORTED;
    }
    // The guard holds the global mutex, not a member, so unlocking after the object is gone is
    // still valid.
    delete this;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::unload()
{
    CFmodLockGuard lock(FmodLock());
    std::vector<EventProject*> vProjects;
    // Swapped out first for the same reason as in the destructor. Categories with their settings,
    // and preloads, stay for the next load.
    vProjects.swap(m_vProjects);
    for (EventProject* pProject : vProjects)
        delete pProject;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::update()
{
    CFmodLockGuard lock(FmodLock());
    if (!m_pSystem->IsInitialized())
        return FMOD_ERR_UNINITIALIZED;
    const double fNow = FmodClockNow();
    // The first update gives 0, since there is nothing to measure from. After that, 10.0 to 10.5
    // gives 0.5, while a clock that went back from 10.0 to 9.5 gives 0 rather than a negative
    // step.
    const double fDt = m_fLastUpdate < 0.0 ? 0.0 : std::max(0.0, fNow - m_fLastUpdate);
    m_fLastUpdate = fNow;

    // A counter and not a flag, because a callback may call update again; release stays refused
    // until the outermost call ends.
    ++m_iUpdating;
    // Handles are gathered during the walk and acted on after it, so a load or unload made from a
    // callback below cannot change m_vProjects under the loop.
    std::vector<Event*> vFinished;
    std::vector<Event*> vToStart;
    for (EventProject* pProject : m_vProjects)
        pProject->Advance(fDt, vFinished, vToStart);
    // Callbacks may release events or projects: each handle is looked at again before use.
    for (Event* pHandle : vToStart)
        if (CFmodEventInstance* pInstance = SFmodHandleArena::InstanceOf(pHandle))
            pInstance->Start();
    // Finish notices follow the starts, so a handle collected here may have been released by a
    // start; it then yields no instance and is skipped.
    for (Event* pHandle : vFinished)
        if (CFmodEventInstance* pInstance = SFmodHandleArena::InstanceOf(pHandle))
            pInstance->TellFinished();
    --m_iUpdating;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::load(const char* szName, void*, EventProject** ppProject)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppProject)
        return FMOD_ERR_INVALID_PARAM;
    *ppProject = nullptr;
    if (!szName || !*szName)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_pSystem->IsInitialized())
        return FMOD_ERR_UNINITIALIZED;
    std::string sBytes;
    const FMOD_RESULT eRead = FmodReadWholeFile(m_pSystem->GetFileCallbacks(), szName, FmodProjectFile::MAX_FILE_BYTES, sBytes);
    if (eRead != FMOD_OK)
    {
        // An oversized file has already been reported by the reader; other read errors are passed
        // back without a report here.
        if (eRead == FMOD_ERR_FILE_NOTFOUND)
            FmodReportFile(szName, "the project file could not be opened");
        return eRead;
    }
    SFmodProjectData data;
    if (!FmodProjectFile::Parse(sBytes, szName, data))
        return FMOD_ERR_FILE_BAD;
    // A file of 10000 bytes with 20 events is charged 2 * 10000 + 20 * 256 = 25120 bytes.
    const size_t uBytes = 2 * sBytes.size() + data.m_vEvents.size() * PROJECT_EVENT_BYTES;
    // Charged before the category tree is touched, so a refused load changes nothing in this
    // object.
    if (!FmodMemory::Charge(uBytes))
    {
        FmodReportFile(szName, "the sound memory is full");
        return FMOD_ERR_MEMORY;
    }
    for (const SFmodCategoryDef& category : data.m_vCategories)
    {
        // init already made the root, so bCreated is false for it; the empty-path test below is
        // what lets a project set its volume and pitch.
        bool bCreated = false;
        EventCategory* pCategory = MakeCategory(category.m_sPath, &bCreated);
        // A category made by an earlier project keeps what the program has set on it since.
        if (bCreated || category.m_sPath.empty())
        {
            pCategory->m_fVolume = category.m_fVolume;
            pCategory->m_fPitch = category.m_fPitch;
        }
    }
    // data is moved from here, so its events were counted and its categories applied beforehand.
    EventProject* pProject = new EventProject(this, szName, std::move(data), uBytes);
    m_vProjects.push_back(pProject);
    *ppProject = pProject;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getSystemObject(System** ppSystem)
{
    // Works before init as well: the pointer is set in the constructor.
    if (!ppSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppSystem = m_pSystem;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getMusicSystem(MusicSystem** ppMusicSystem)
{
    // The result points to a member, so it lives exactly as long as this object and is not the
    // caller's to free.
    CFmodLockGuard lock(FmodLock());
    if (!ppMusicSystem)
        return FMOD_ERR_INVALID_PARAM;
    *ppMusicSystem = nullptr;
    if (!m_pSystem->IsInitialized())
        return FMOD_ERR_UNINITIALIZED;
    *ppMusicSystem = &m_MusicSystem;
    return FMOD_OK;
}

EventCategory* EventSystem::FindCategory(const std::string& sPath) const
{
    // Looks up by normalized key, so callers may pass the path with or without "master/".
    const auto found = m_Categories.find(CategoryKey(sPath));
    return found == m_Categories.end() ? nullptr : found->second;
}

EventCategory* EventSystem::MakeCategory(const std::string& sPath, bool* pbCreated)
{
    if (pbCreated)
        *pbCreated = false;
    const std::string sKey = CategoryKey(sPath);
    if (EventCategory* pFound = FindCategory(sKey))
        return pFound;
    // Parents are made first by recursion, which ends at "master" with a null parent. With only
    // the built-ins present, "sound effects/planes" first makes "sound effects" under the root,
    // then itself. The inner calls pass no pbCreated, so the flag speaks only of the category
    // asked for.
    EventCategory* pParent = nullptr;
    if (sKey != "master")
    {
        const size_t iSlash = sKey.rfind('/');
        pParent = MakeCategory(iSlash == std::string::npos ? std::string("master") : sKey.substr(0, iSlash));
    }
    EventCategory* pCategory = new EventCategory(sKey, pParent);
    m_Categories.emplace(sKey, pCategory);
    if (pbCreated)
        *pbCreated = true;
    return pCategory;
}

FMOD_RESULT EventSystem::getCategory(const char* szPath, EventCategory** ppCategory)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppCategory)
        return FMOD_ERR_INVALID_PARAM;
    *ppCategory = nullptr;
    if (!szPath)
        return FMOD_ERR_INVALID_PARAM;
    if (!m_pSystem->IsInitialized())
        return FMOD_ERR_UNINITIALIZED;
    const std::string sKey = CategoryKey(szPath);
    // Tested by normalized key and before the lookup, so a test can make a category fail whether
    // or not it exists.
    if (FmodTestHooks().m_FailedCategories.count(sKey))
        return FMOD_ERR_TEST_FAILURE;
    *ppCategory = FindCategory(sKey);
    return *ppCategory ? FMOD_OK : FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventSystem::getReverbPreset(const char* szName, FMOD_REVERB_PROPERTIES* pProperties, int* piIndex)
{
    CFmodLockGuard lock(FmodLock());
    if (!szName)
        return FMOD_ERR_INVALID_PARAM;
    // The index runs on across projects in load order: if the first has 3 presets, the second
    // preset of the next one is 4. With equal names the earliest loaded project wins.
    int iIndex = 0;
    for (const EventProject* pProject : m_vProjects)
    {
        for (const SFmodReverbDef& reverb : pProject->GetData().m_vReverbs)
        {
            if (reverb.m_sName == szName)
            {
                if (pProperties)
                    *pProperties = reverb.m_Properties;
                if (piIndex)
                    *piIndex = iIndex;
                return FMOD_OK;
            }
            ++iIndex;
        }
    }
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventSystem::setReverbAmbientProperties(const FMOD_REVERB_PROPERTIES* pProperties)
{
    CFmodLockGuard lock(FmodLock());
    if (!pProperties)
        return FMOD_ERR_INVALID_PARAM;
    // Copied, so the caller's structure need not outlive the call.
    m_Ambient = *pProperties;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getReverbAmbientProperties(FMOD_REVERB_PROPERTIES* pProperties)
{
    CFmodLockGuard lock(FmodLock());
    if (!pProperties)
        return FMOD_ERR_INVALID_PARAM;
    *pProperties = m_Ambient;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity,
                                                 const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp)
{
    return m_pSystem->set3DListenerAttributes(iListener, pPosition, pVelocity, pForward, pUp);
}

FMOD_RESULT EventSystem::get3DListenerAttributes(int iListener, FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity,
                                                 FMOD_VECTOR* pForward, FMOD_VECTOR* pUp)
{
    return m_pSystem->get3DListenerAttributes(iListener, pPosition, pVelocity, pForward, pUp);
}

FMOD_RESULT EventSystem::preloadFSB(const char* szFileName, int iStreamInstance, Sound* pSound)
{
    CFmodLockGuard lock(FmodLock());
    if (!szFileName || !pSound || !pSound->IsBank())
        return FMOD_ERR_INVALID_PARAM;
    SPreload preload;
    // unloadFSB reduces its file name in the same way, so both must keep using NameFromFile to
    // match.
    preload.m_sBank = FmodBankFile::NameFromFile(szFileName);
    preload.m_iStreamInstance = iStreamInstance;
    // Borrowed: ForgetPreloads has to run before the sound is destroyed.
    preload.m_pSound = pSound;
    m_vPreloads.push_back(preload);
    return FMOD_OK;
}

FMOD_RESULT EventSystem::unloadFSB(const char* szFileName, int iStreamInstance)
{
    CFmodLockGuard lock(FmodLock());
    if (!szFileName)
        return FMOD_ERR_INVALID_PARAM;
    const std::string sBank = FmodBankFile::NameFromFile(szFileName);
    for (auto it = m_vPreloads.begin(); it != m_vPreloads.end(); ++it)
    {
        // Both name and instance must match. One entry goes per call, even if the same pair was
        // added twice, and the sound itself is not released.
        if (it->m_sBank == sBank && it->m_iStreamInstance == iStreamInstance)
        {
            m_vPreloads.erase(it);
            return FMOD_OK;
        }
    }
    return FMOD_ERR_EVENT_NOTFOUND;
}

const Sound* EventSystem::FindPreloadedBank(const std::string& sBank) const
{
    // The stream instance is ignored and the earliest preload wins. With instances 0 and 1 added
    // in that order, unloading 0 makes 1 the answer.
    for (const SPreload& preload : m_vPreloads)
        if (preload.m_sBank == sBank)
            return preload.m_pSound;
    return nullptr;
}

void EventSystem::ForgetPreloads(const Sound* pSound)
{
    // Compares addresses without reading the sound, so it can be called while that sound is being
    // destroyed.
    m_vPreloads.erase(std::remove_if(m_vPreloads.begin(), m_vPreloads.end(),
                                     [pSound](const SPreload& preload) { return preload.m_pSound == pSound; }),
                      m_vPreloads.end());
}

void EventSystem::ForgetProject(EventProject* pProject)
{
    // Only takes the project off the list, without deleting it; a project that is not listed is no
    // error.
    m_vProjects.erase(std::remove(m_vProjects.begin(), m_vProjects.end(), pProject), m_vProjects.end());
}
} // namespace FMOD
