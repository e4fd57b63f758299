// A loaded event project (EventSystem::load) with its groups. Events are named by their path,
// "group/event" (groups may nest: "bullet hits/small, wall" is the event "small, wall" of the
// group "bullet hits"). An event whose sound is in a bank needs that bank: one preloaded into
// the event system (EventSystem::preloadFSB), else the project reads <its folder>/<bank>.fsb
// itself, at once in the default mode and at the next update in the non-blocking mode.
#pragma once

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodProjectFile.h"
#include "Platform/FMOD/FmodTypes.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CFmodEventInstance;

namespace FMOD
{
class Event;
class EventGroup;
class EventSystem;

class EventProject
{
public:
    // An instance of the event at that path: an idle one, a new one while the event has fewer
    // than its most, else the oldest playing one when the event may steal (its old handle is
    // given up), else FMOD_ERR_EVENT_FAILED.
    FMOD_RESULT getEvent(const char* szPath, FMOD_EVENT_MODE uMode, Event** ppEvent);
    // The group at that path. Its events' data is not loaded by this.
    FMOD_RESULT getGroup(const char* szPath, bool bCacheEvents, EventGroup** ppGroup);
    // Stops every instance of the project.
    FMOD_RESULT stopAllEvents(bool bImmediate = true);
    // Stops everything without callbacks, gives every handle up and frees the project.
    FMOD_RESULT release();
    FMOD_RESULT getName(const char** pszName);

    // Stand-in side.
    EventSystem* GetEventSystem() const { return m_pEventSystem; }
    const SFmodProjectData& GetData() const { return m_Data; }
    const std::string& GetFileName() const { return m_sFileName; }
    // Every instance made so far, in no particular order.
    std::vector<CFmodEventInstance*> GetInstances() const;
    // Loads what the event at that index needs now (reading banks); false when it cannot be.
    bool LoadEventData(int iEvent, FMOD_RESULT* peResult);
    bool IsEventDataLoaded(int iEvent) const;
    // The length of the event's bank sound (s), or < 0 when it has none or it is missing.
    float GetBankSoundLength(int iEvent) const;
    // Forgets the banks it read itself for the events of a group.
    void FreeGroupData(const std::string& sGroup);
    // Advances every instance by dt seconds (sound clock); collects what the update must then
    // tell or start.
    void Advance(double fDt, std::vector<Event*>& vFinished, std::vector<Event*>& vToStart);

private:
    friend class EventSystem;
    EventProject(EventSystem* pEventSystem, std::string sFileName, SFmodProjectData data, size_t uChargedBytes);
    ~EventProject();
    const SFmodBankData* FindBank(const std::string& sBank) const;
    FMOD_RESULT ReadBank(const std::string& sBank);

    EventSystem* m_pEventSystem;
    std::string m_sFileName;
    std::string m_sFolder; // with its trailing separator; empty for the working folder
    SFmodProjectData m_Data;
    size_t m_uChargedBytes;
    std::unordered_map<std::string, int> m_EventIndex;                     // path -> index in m_Data.m_vEvents
    std::map<std::string, std::unique_ptr<EventGroup>> m_Groups;           // by path
    std::vector<std::vector<CFmodEventInstance*>> m_vInstances;            // per event; owned
    std::map<std::string, std::unique_ptr<SFmodBankData>> m_ReadBanks;     // banks it read itself
};

class EventGroup
{
public:
    FMOD_RESULT getEvent(const char* szName, FMOD_EVENT_MODE uMode, Event** ppEvent);
    // Reads the banks of every event of the group (the blocking mode is the only one here).
    FMOD_RESULT loadEventData(FMOD_EVENT_RESOURCE eResource = FMOD_EVENT_RESOURCE_STREAMS_AND_SAMPLES,
                              FMOD_EVENT_MODE uMode = FMOD_EVENT_DEFAULT);
    // Forgets the banks the project read for the group; playing instances play on.
    FMOD_RESULT freeEventData(Event* pEvent = nullptr, bool bWaitUntilReady = true);
    FMOD_RESULT getName(const char** pszName);

private:
    friend class EventProject;
    friend struct std::default_delete<EventGroup>;
    EventGroup(EventProject* pProject, std::string sPath) : m_pProject(pProject), m_sPath(std::move(sPath)) {}
    ~EventGroup() = default;

    EventProject* m_pProject;
    std::string m_sPath;
};
} // namespace FMOD
