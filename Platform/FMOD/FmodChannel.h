// A channel of the low-level system: one sound playing (System::playSound). A user stream's
// channel plays until it is stopped or its sound is released (its stream thread pulls the
// samples); a wave file's plays for the file's length on the sound clock, or until stopped
// when it loops. A stopped channel stays a valid handle that answers "not playing" until its
// system is released. Every call takes the sound system's lock.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

namespace FMOD
{
class Sound;
class System;

class Channel
{
public:
    FMOD_RESULT isPlaying(bool* pbPlaying);
    // Ends the sound at once; a user stream's thread is asked to end (a callback that runs
    // finishes first; the thread is joined when the sound is released).
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool bPaused);
    FMOD_RESULT getPaused(bool* pbPaused);

    // Stand-in side.
    Sound* GetSound() const { return m_pSound; }
    bool IsStopped() const { return m_bStopped; }

private:
    friend class System;
    friend class Sound;
    Channel(Sound* pSound, bool bPaused, double fStart);
    // Its sound is going: the channel stops and forgets it.
    void Detach();
    bool IsPlayingNow() const;

    Sound* m_pSound; // not owned; null once released
    bool m_bPaused;
    bool m_bStopped = false;
    double m_fStart;         // sound-clock seconds
    double m_fPausedTotal = 0.0;
    double m_fPausedSince = -1.0;
};
} // namespace FMOD
