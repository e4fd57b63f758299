// Failures and driver values that tests ask for (through FmodTestAccess), read by the stand-in
// where the real system could fail. Guarded by the sound system's lock.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <functional>
#include <string>
#include <unordered_set>

struct SFmodTestHooks
{
    std::unordered_set<std::string> m_FailedCategories;    // getCategory fails for these paths
    std::unordered_set<std::string> m_FailedChannelGroups; // getChannelGroup fails for these paths
    bool m_bFailDspCreation = false;
    FMOD_SPEAKERMODE m_eDriverSpeakerMode = FMOD_SPEAKERMODE_STEREO;
    std::function<void()> m_OnDspSwitched; // called as an effect unit is switched on or off
};

// The hooks; take FmodLock first.
SFmodTestHooks& FmodTestHooks();
