// Sound bank files (.fsb) of the stand-in: a text file (see FmodTextFile.h) naming the sounds a
// bank holds and how long each plays.
//
//   SKARROW-SOUND-BANK 1
//   sound engine_loop length=2.5          seconds at normal speed
//   sound shot_01 length=0.25 channels=1 rate=22050
//
// A bank is named by its file (sound_bank.fsb is the bank sound_bank). Sound names are unique
// within a bank.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

struct SFmodBankSound
{
    std::string m_sName;
    float m_fLength = 0.0f; // s
    int m_iChannels = 1;
    int m_iSampleRate = 44100; // Hz
};

struct SFmodBankData
{
    std::string m_sName;
    std::vector<SFmodBankSound> m_vSounds;
    std::unordered_map<std::string, size_t> m_Index; // sound name -> index in m_vSounds

    const SFmodBankSound* Find(const std::string& sName) const;
    // Bytes a loaded bank is charged against the memory pool.
    size_t GetChargedBytes() const;
};

namespace FmodBankFile
{
constexpr const char* MAGIC = "SKARROW-SOUND-BANK";
constexpr int VERSION = 1;
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
constexpr size_t MAX_SOUNDS = 4096;
constexpr float MAX_SOUND_SECONDS = 3600.0f;

// The bank's name from its file name: the last path component without its extension, in
// lower case (names of banks match without regard to case, as file names do).
std::string NameFromFile(const char* szFileName);
// Parses a whole file; false (reported, naming the file and line) on the first fault, leaving
// bank empty.
bool Parse(const std::string& sBytes, const char* szFileName, SFmodBankData& bank);
} // namespace FmodBankFile
