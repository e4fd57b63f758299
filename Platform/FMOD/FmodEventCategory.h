// Event categories: a tree under "master" ("master" and "music" always exist; a project adds
// its own, such as "sound effects/planes"). An event sounds at its own volume times that of
// every category above it, is muted or paused when any of them is, and its pitch moves by the
// sum of their pitches (octaves).
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace FMOD
{
class ChannelGroup;

class EventCategory
{
public:
    FMOD_RESULT setVolume(float fVolume); // 0 to 1
    FMOD_RESULT getVolume(float* pfVolume);
    FMOD_RESULT setPitch(float fPitch, FMOD_EVENT_PITCHUNITS eUnits = FMOD_EVENT_PITCHUNITS_OCTAVES);
    FMOD_RESULT getPitch(float* pfPitch, FMOD_EVENT_PITCHUNITS eUnits = FMOD_EVENT_PITCHUNITS_OCTAVES);
    FMOD_RESULT setMute(bool bMute);
    FMOD_RESULT getMute(bool* pbMute);
    FMOD_RESULT setPaused(bool bPaused);
    FMOD_RESULT getPaused(bool* pbPaused);
    FMOD_RESULT getChannelGroup(ChannelGroup** ppChannelGroup);
    FMOD_RESULT getName(const char** pszName);

    // Stand-in side: the values that reach an event of this category.
    const std::string& GetPath() const { return m_sPath; }
    EventCategory* GetParent() const { return m_pParent; }
    float GetEffectiveVolume() const;
    float GetEffectivePitch() const; // octaves
    bool IsEffectivelyMuted() const;
    bool IsEffectivelyPaused() const;

private:
    friend class EventSystem;
    EventCategory(std::string sPath, EventCategory* pParent);
    ~EventCategory();

    std::string m_sPath;      // "master" for the root, otherwise relative to it
    std::string m_sName;      // the last part of the path
    EventCategory* m_pParent; // null for "master"
    float m_fVolume = 1.0f;
    float m_fPitch = 0.0f;    // octaves
    bool m_bMute = false;
    bool m_bPaused = false;
    ChannelGroup* m_pChannelGroup; // owned
};
} // namespace FMOD
