// A sound of the low-level system: a wave file known by its header (its samples are never read),
// a sound bank (.fsb) with the sounds it lists, or a user stream whose samples the program
// supplies through a read callback (Platform/FMOD/FmodStream.h). Created by System::createSound
// or System::createStream, released by Sound::release or with its system.
#pragma once

#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodTypes.h"
#include "Platform/FMOD/FmodWaveFile.h"

#include <cstddef>
#include <memory>
#include <string>

class CFmodUserStream;

namespace FMOD
{
class System;

class Sound
{
public:
    // Frees the sound; a bank preloaded into the event system is unloaded from it first, the
    // channels playing it stop, and a user stream's thread is joined (outside the system's
    // lock, so that a callback still running can finish).
    FMOD_RESULT release();
    // The user data of a user stream's creation information (null for other sounds).
    FMOD_RESULT getUserData(void** ppUserData);
    // Milliseconds (FMOD_TIMEUNIT_MS) or bytes of sample data (FMOD_TIMEUNIT_RAWBYTES); a bank
    // answers the length of its longest sound.
    FMOD_RESULT getLength(unsigned int* puLength, FMOD_TIMEUNIT eUnit);
    // The file name the sound was created from, cut to fit iLength bytes with its terminator.
    FMOD_RESULT getName(char* szName, int iLength);
    FMOD_RESULT getFormat(FMOD_SOUND_FORMAT* peFormat, int* piChannels, int* piBits);
    // A bank's sound count; 0 for a wave file.
    FMOD_RESULT getNumSubSounds(int* piCount);

    // Stand-in side.
    bool IsBank() const { return m_spBank != nullptr; }
    const SFmodBankData* GetBank() const { return m_spBank.get(); }
    float GetLengthSeconds() const;
    FMOD_MODE GetMode() const { return m_uMode; }
    const std::string& GetFileName() const { return m_sFileName; }
    // The stream of a user stream, else null.
    CFmodUserStream* GetUserStream() const { return m_spStream.get(); }

private:
    friend class System;
    Sound(System* pSystem, std::string sFileName, FMOD_MODE uMode, size_t uChargedBytes);
    ~Sound();

    System* m_pSystem;
    std::string m_sFileName;
    FMOD_MODE m_uMode;
    size_t m_uChargedBytes;                 // against the memory pool
    SFmodWaveInfo m_Wave;                   // when it is a wave file
    std::unique_ptr<SFmodBankData> m_spBank; // when it is a bank
    std::unique_ptr<CFmodUserStream> m_spStream; // when it is a user stream
};
} // namespace FMOD
