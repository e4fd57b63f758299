// The event system: the front of the sound system. It owns the low-level system, the category
// tree, the loaded projects and the banks preloaded into it, and it advances every event by the
// time that passed on the sound clock at each update, where events that ended are told to their
// callbacks. No sound is output.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FMOD
{
class EventSystem;
}

// Makes an event system (one per program); init starts it.
FMOD_RESULT FMOD_EventSystem_Create(FMOD::EventSystem** ppEventSystem);

namespace FMOD
{
class Event;
class EventCategory;
class EventProject;
class Sound;
class System;

// The music system of the event system; the program asks for it and uses nothing of it.
class MusicSystem
{
public:
    FMOD_RESULT getPaused(bool* pbPaused);

private:
    friend class EventSystem;
    MusicSystem() = default;
};

class EventSystem
{
public:
    // Starts the system: channels (1 to 4093), flags, no driver data, event flags.
    FMOD_RESULT init(int iMaxChannels, unsigned int uInitFlags, void* pExtraDriverData, unsigned int uEventFlags = 0);
    // Unloads every project, then frees the low-level system, its sounds and effects, and this.
    FMOD_RESULT release();
    // Releases every project.
    FMOD_RESULT unload();
    // Advances events by the sound clock's time since the last update and calls callbacks.
    FMOD_RESULT update();
    // Loads a project file (.fev); FMOD_ERR_FILE_BAD (reported) for a file that does not read.
    FMOD_RESULT load(const char* szName, void* pExInfo, EventProject** ppProject);
    FMOD_RESULT getSystemObject(System** ppSystem);
    FMOD_RESULT getMusicSystem(MusicSystem** ppMusicSystem);
    // A category by path ("master", "music", "sound effects/planes").
    FMOD_RESULT getCategory(const char* szPath, EventCategory** ppCategory);
    // A reverb preset of a loaded project, by name.
    FMOD_RESULT getReverbPreset(const char* szName, FMOD_REVERB_PROPERTIES* pProperties, int* piIndex = nullptr);
    FMOD_RESULT setReverbAmbientProperties(const FMOD_REVERB_PROPERTIES* pProperties);
    FMOD_RESULT getReverbAmbientProperties(FMOD_REVERB_PROPERTIES* pProperties);
    FMOD_RESULT set3DListenerAttributes(int iListener, const FMOD_VECTOR* pPosition, const FMOD_VECTOR* pVelocity,
                                        const FMOD_VECTOR* pForward, const FMOD_VECTOR* pUp);
    FMOD_RESULT get3DListenerAttributes(int iListener, FMOD_VECTOR* pPosition, FMOD_VECTOR* pVelocity, FMOD_VECTOR* pForward,
                                        FMOD_VECTOR* pUp);
    // Makes a bank sound (System::createSound of an .fsb) the bank its file names for every
    // project, under a stream instance number.
    FMOD_RESULT preloadFSB(const char* szFileName, int iStreamInstance, Sound* pSound);
    FMOD_RESULT unloadFSB(const char* szFileName, int iStreamInstance);

    // Stand-in side.
    bool IsInitialized() const;
    System* GetSystem() const { return m_pSystem; }
    const std::vector<EventProject*>& GetProjects() const { return m_vProjects; }
    EventCategory* FindCategory(const std::string& sPath) const;
    // Makes a category and its parents when missing; returns it.
    EventCategory* MakeCategory(const std::string& sPath, bool* pbCreated = nullptr);
    // The preloaded bank of that name, or null.
    const Sound* FindPreloadedBank(const std::string& sBank) const;
    // Drops every preload of the sound (it is being released).
    void ForgetPreloads(const Sound* pSound);
    void ForgetProject(EventProject* pProject);
    // Orders instances: every getEvent and start takes the next number.
    uint64_t NextOrder() { return ++m_uOrder; }
    // Every event system now alive (normally one).
    static std::vector<EventSystem*> GetLiving();

private:
    friend FMOD_RESULT(::FMOD_EventSystem_Create)(EventSystem** ppEventSystem);
    EventSystem();
    ~EventSystem();

    struct SPreload
    {
        std::string m_sBank; // lower case
        int m_iStreamInstance = 0;
        Sound* m_pSound = nullptr;
    };

    System* m_pSystem; // owned
    MusicSystem m_MusicSystem;
    std::map<std::string, EventCategory*> m_Categories; // by path ("master" the root); owned
    std::vector<EventProject*> m_vProjects;             // owned, in load order
    std::vector<SPreload> m_vPreloads;
    FMOD_REVERB_PROPERTIES m_Ambient{1.49f, -10000.0f, 1.0f};
    double m_fLastUpdate = -1.0; // sound-clock seconds; < 0 before the first update
    int m_iUpdating = 0;         // updates running (callbacks may call in)
    uint64_t m_uOrder = 0;
};
} // namespace FMOD
