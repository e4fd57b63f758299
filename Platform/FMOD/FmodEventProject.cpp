/*
 * Turns event paths into playable instances and keeps the banks they need. getEvent looks the path
 * up, makes sure of the bank, picks or makes an instance and hands out its handle. When the bank
 * is not there and the mode is non-blocking, the instance waits in its loading phase until Advance
 * reads the bank. Advance runs no callbacks itself: it collects the handles of ended and newly
 * loaded events for its caller to act on. The project owns its groups, its instances and the banks
 * it read, and gives back their memory charge when they go.
 */
#include "Platform/FMOD/FmodEventProject.h"

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodEventInstance.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodLock.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodRecord.h"
#include "Platform/FMOD/FmodReport.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"

namespace
{
// Bytes an instance is charged against the memory pool.
constexpr size_t INSTANCE_BYTES = 1024;
} // namespace

namespace FMOD
{
// uChargedBytes must already be charged by the caller: it is only stored here and refunded by the
// destructor.
EventProject::EventProject(EventSystem* pEventSystem, std::string sFileName, SFmodProjectData data, size_t uChargedBytes)
    : m_pEventSystem(pEventSystem), m_sFileName(std::move(sFileName)), m_Data(std::move(data)), m_uChargedBytes(uChargedBytes)
{
    // "sounds/game.fev" gives "sounds/". A bare file name leaves the folder empty, so bank paths
    // are then relative to the working folder.
    const size_t iSlash = m_sFileName.find_last_of("/\\");
    if (iSlash != std::string::npos)
        m_sFolder = m_sFileName.substr(0, iSlash + 1);
    // emplace keeps the first entry, so of two events with the same path the later one cannot be
    // reached by name.
    for (size_t i = 0; i < m_Data.m_vEvents.size(); ++i)
        m_EventIndex.emplace(m_Data.m_vEvents[i].GetPath(), static_cast<int>(i));
    for (const std::string& sGroup : m_Data.m_vGroups)
        m_Groups.emplace(sGroup, std::unique_ptr<EventGroup>(new EventGroup(this, sGroup)));
    m_vInstances.resize(m_Data.m_vEvents.size());
}

EventProject::~EventProject()
{
    for (std::vector<CFmodEventInstance*>& vInstances : m_vInstances)
    {
        for (CFmodEventInstance* pInstance : vInstances)
        {
            delete pInstance;
            FmodMemory::Refund(INSTANCE_BYTES);
        }
    }
    for (const auto& bank : m_ReadBanks)
        FmodMemory::Refund(bank.second->GetChargedBytes());
    FmodMemory::Refund(m_uChargedBytes);
}

std::vector<CFmodEventInstance*> EventProject::GetInstances() const
{
    std::vector<CFmodEventInstance*> vAll;
    for (const std::vector<CFmodEventInstance*>& vInstances : m_vInstances)
        vAll.insert(vAll.end(), vInstances.begin(), vInstances.end());
    return vAll;
}

// A bank preloaded into the event system wins over a copy the project read itself.
const SFmodBankData* EventProject::FindBank(const std::string& sBank) const
{
    if (const Sound* pSound = m_pEventSystem->FindPreloadedBank(sBank))
        return pSound->GetBank();
    const auto found = m_ReadBanks.find(sBank);
    return found == m_ReadBanks.end() ? nullptr : found->second.get();
}

FMOD_RESULT EventProject::ReadBank(const std::string& sBank)
{
    const std::string sFile = m_sFolder + sBank + ".fsb";
    std::string sBytes;
    const FMOD_RESULT eRead =
        FmodReadWholeFile(m_pEventSystem->GetSystem()->GetFileCallbacks(), sFile.c_str(), FmodBankFile::MAX_FILE_BYTES, sBytes);
    if (eRead != FMOD_OK)
    {
        FmodReportFile(m_sFileName.c_str(), "the bank %s could not be read (%s)", sBank.c_str(), sFile.c_str());
        return eRead;
    }
    std::unique_ptr<SFmodBankData> spBank(new SFmodBankData);
    if (!FmodBankFile::Parse(sBytes, sFile.c_str(), *spBank))
        return FMOD_ERR_FILE_BAD;
    if (!FmodMemory::Charge(spBank->GetChargedBytes()))
    {
        FmodReportFile(sFile.c_str(), "the sound memory is full");
        return FMOD_ERR_MEMORY;
    }
    // Memory is charged only after a good parse, so the failures above leave nothing to refund.
    // There must be no entry for this bank yet, or its charge would be lost; LoadEventData calls
    // here only after FindBank found none.
    m_ReadBanks[sBank] = std::move(spBank);
    return FMOD_OK;
}

bool EventProject::IsEventDataLoaded(int iEvent) const
{
    const SFmodEventDef& def = m_Data.m_vEvents[static_cast<size_t>(iEvent)];
    return def.m_sBank.empty() || FindBank(def.m_sBank) != nullptr;
}

bool EventProject::LoadEventData(int iEvent, FMOD_RESULT* peResult)
{
    FMOD_RESULT eResult = FMOD_OK;
    const SFmodEventDef& def = m_Data.m_vEvents[static_cast<size_t>(iEvent)];
    if (!IsEventDataLoaded(iEvent))
        eResult = ReadBank(def.m_sBank);
    // A bank that is there may still lack the sound, which shows as a length below 0. A sound of
    // length 0 passes.
    if (eResult == FMOD_OK && !def.m_sBank.empty() && GetBankSoundLength(iEvent) < 0.0f)
    {
        FmodReportFile(m_sFileName.c_str(), "the event %s plays %s, which the bank %s does not hold", def.GetPath().c_str(),
                   def.m_sSound.c_str(), def.m_sBank.c_str());
        eResult = FMOD_ERR_EVENT_NOTFOUND;
    }
    if (peResult)
        *peResult = eResult;
    return eResult == FMOD_OK;
}

float EventProject::GetBankSoundLength(int iEvent) const
{
    const SFmodEventDef& def = m_Data.m_vEvents[static_cast<size_t>(iEvent)];
    if (def.m_sBank.empty())
        return -1.0f;
    const SFmodBankData* pBank = FindBank(def.m_sBank);
    const SFmodBankSound* pSound = pBank ? pBank->Find(def.m_sSound) : nullptr;
    return pSound ? pSound->m_fLength : -1.0f;
}

// When events of the group share a bank, the first refunds and erases it and the next finds
// nothing, so it is refunded once. The bank goes even when another group uses it, and is read
// again on demand. Playing instances keep the length they took at Start.
void EventProject::FreeGroupData(const std::string& sGroup)
{
    for (const SFmodEventDef& def : m_Data.m_vEvents)
    {
        if (def.m_sGroup != sGroup || def.m_sBank.empty())
            continue;
        const auto found = m_ReadBanks.find(def.m_sBank);
        if (found == m_ReadBanks.end())
            continue;
        FmodMemory::Refund(found->second->GetChargedBytes());
        m_ReadBanks.erase(found);
    }
}

FMOD_RESULT EventProject::getEvent(const char* szPath, FMOD_EVENT_MODE uMode, Event** ppEvent)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppEvent)
        return FMOD_ERR_INVALID_PARAM;
    *ppEvent = nullptr;
    if (!szPath)
        return FMOD_ERR_INVALID_PARAM;
    const auto found = m_EventIndex.find(szPath);
    if (found == m_EventIndex.end())
        return FMOD_ERR_EVENT_NOTFOUND;
    const int iEvent = found->second;
    const SFmodEventDef& def = m_Data.m_vEvents[static_cast<size_t>(iEvent)];

    bool bLoaded = IsEventDataLoaded(iEvent);
    if (!bLoaded && (uMode & FMOD_EVENT_NONBLOCKING) == 0)
    {
        FMOD_RESULT eLoad = FMOD_OK;
        if (!LoadEventData(iEvent, &eLoad))
            return eLoad;
        bLoaded = true;
    }
    else if (bLoaded)
    {
        // Nothing is read here, as the bank is present; the call only checks that it holds the
        // event's sound.
        FMOD_RESULT eLoad = FMOD_OK;
        if (!LoadEventData(iEvent, &eLoad))
            return eLoad;
    }

    // An idle instance, preferring one whose handle was already given up, else the one taken
    // longest ago; then a new one; then the oldest playing one.
    std::vector<CFmodEventInstance*>& vInstances = m_vInstances[static_cast<size_t>(iEvent)];
    // Say A is held with order 5, B has no handle and order 9, and C is held with order 3: B wins,
    // and without B it is C. An instance in the error phase is not busy, so it can be reused as
    // well.
    CFmodEventInstance* pChosen = nullptr;
    for (CFmodEventInstance* pInstance : vInstances)
    {
        if (pInstance->IsBusy())
            continue;
        if (!pChosen)
        {
            pChosen = pInstance;
            continue;
        }
        const bool bFree = pInstance->m_pHandle == nullptr;
        const bool bChosenFree = pChosen->m_pHandle == nullptr;
        if ((bFree && !bChosenFree) || (bFree == bChosenFree && pInstance->m_uAcquireOrder < pChosen->m_uAcquireOrder))
            pChosen = pInstance;
    }
    // The charge comes before the new instance, and the destructor refunds one INSTANCE_BYTES for
    // each. A full pool ends the call here; it does not go on to steal.
    if (!pChosen && static_cast<int>(vInstances.size()) < def.m_iMaxPlaybacks)
    {
        if (!FmodMemory::Charge(INSTANCE_BYTES))
            return FMOD_ERR_MEMORY;
        vInstances.push_back(new CFmodEventInstance(this, iEvent));
        pChosen = vInstances.back();
    }
    if (!pChosen && def.m_bSteal)
    {
        for (CFmodEventInstance* pInstance : vInstances)
            if (!pChosen || pInstance->m_uStartOrder < pChosen->m_uStartOrder)
                pChosen = pInstance;
        // Recorded before Acquire, which replaces the handle and with it the serial. The old owner
        // gets no finish callback.
        FmodRecord::Add(SFmodRecord::KIND_STOLEN, def.GetPath(), pChosen->m_pHandle ? pChosen->m_pHandle->GetSerial() : 0);
    }
    if (!pChosen)
        return FMOD_ERR_EVENT_FAILED;
    if (!pChosen->Acquire(!bLoaded))
        return FMOD_ERR_MEMORY;
    *ppEvent = pChosen->m_pHandle;
    return FMOD_OK;
}

FMOD_RESULT EventProject::getGroup(const char* szPath, bool, EventGroup** ppGroup)
{
    CFmodLockGuard lock(FmodLock());
    if (!ppGroup)
        return FMOD_ERR_INVALID_PARAM;
    *ppGroup = nullptr;
    if (!szPath)
        return FMOD_ERR_INVALID_PARAM;
    const auto found = m_Groups.find(szPath);
    if (found == m_Groups.end())
        return FMOD_ERR_EVENT_NOTFOUND;
    *ppGroup = found->second.get();
    return FMOD_OK;
}

FMOD_RESULT EventProject::stopAllEvents(bool bImmediate)
{
    CFmodLockGuard lock(FmodLock());
    for (CFmodEventInstance* pInstance : GetInstances())
        pInstance->Stop(bImmediate);
    return FMOD_OK;
}

FMOD_RESULT EventProject::release()
{
    CFmodLockGuard lock(FmodLock());
    m_pEventSystem->ForgetProject(this);
    // No member may be touched after this line. Each instance's destructor retires its handle, so
    // the handles the program still holds stay callable and lead nowhere.
    delete this;
    return FMOD_OK;
}

FMOD_RESULT EventProject::getName(const char** pszName)
{
    CFmodLockGuard lock(FmodLock());
    if (!pszName)
        return FMOD_ERR_INVALID_PARAM;
    *pszName = m_Data.m_sName.c_str();
    return FMOD_OK;
}

void EventProject::Advance(double fDt, std::vector<Event*>& vFinished, std::vector<Event*>& vToStart)
{
    for (std::vector<CFmodEventInstance*>& vInstances : m_vInstances)
    {
        for (CFmodEventInstance* pInstance : vInstances)
        {
            if (pInstance->m_ePhase == CFmodEventInstance::PHASE_LOADING)
            {
                FMOD_RESULT eResult = FMOD_OK;
                const bool bLoaded = LoadEventData(pInstance->m_iEvent, &eResult);
                const bool bStart = pInstance->m_bStartRequested;
                pInstance->FinishLoading(bLoaded, eResult);
                if (bLoaded && bStart && pInstance->m_pHandle)
                    vToStart.push_back(pInstance->m_pHandle);
                // An instance loaded in this step gets no time from it; its playback begins when
                // the caller starts the handle.
                continue;
            }
            pInstance->Advance(fDt);
            // Tested apart from the result of Advance, so an event ended by Stop between two
            // updates is told as well.
            if (pInstance->m_bFinishPending)
            {
                pInstance->m_bFinishPending = false;
                // Handles and not instances are collected: a callback may take away an instance
                // further down the list, and its handle then leads to nothing instead of to freed
                // memory.
                if (pInstance->m_pHandle)
                    vFinished.push_back(pInstance->m_pHandle);
            }
        }
    }
}

FMOD_RESULT EventGroup::getEvent(const char* szName, FMOD_EVENT_MODE uMode, Event** ppEvent)
{
    CFmodLockGuard lock(FmodLock());
    if (!szName)
    {
        if (ppEvent)
            *ppEvent = nullptr;
        return FMOD_ERR_INVALID_PARAM;
    }
    // "bullet hits" and "small, wall" make "bullet hits/small, wall". The project takes the lock
    // again inside, so the lock must let one thread take it twice.
    const std::string sPath = m_sPath + "/" + szName;
    return m_pProject->getEvent(sPath.c_str(), uMode, ppEvent);
}

FMOD_RESULT EventGroup::loadEventData(FMOD_EVENT_RESOURCE, FMOD_EVENT_MODE)
{
    CFmodLockGuard lock(FmodLock());
    const std::vector<SFmodEventDef>& vEvents = m_pProject->GetData().m_vEvents;
    for (size_t i = 0; i < vEvents.size(); ++i)
    {
        // Only events directly in the group match, not those of nested groups. The first failure
        // ends the loop, and the banks read so far stay.
        if (vEvents[i].m_sGroup != m_sPath)
            continue;
        FMOD_RESULT eResult = FMOD_OK;
        if (!m_pProject->LoadEventData(static_cast<int>(i), &eResult))
            return eResult;
    }
    return FMOD_OK;
}

FMOD_RESULT EventGroup::freeEventData(Event*, bool)
{
    CFmodLockGuard lock(FmodLock());
    m_pProject->FreeGroupData(m_sPath);
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getName(const char** pszName)
{
    CFmodLockGuard lock(FmodLock());
    if (!pszName)
        return FMOD_ERR_INVALID_PARAM;
    *pszName = m_sPath.c_str();
    return FMOD_OK;
}
} // namespace FMOD
