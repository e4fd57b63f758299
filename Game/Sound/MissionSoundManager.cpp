#include "Game/Sound/MissionSoundManager.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

#include <atomic>

namespace
{
std::atomic<bool> s_bMissionSoundInitialised{false};

// The banks of the mission project, with the stream instance each is loaded with.
struct SMissionSoundBank
{
    const char* m_szFile;
    int32_t m_iStreamInstance;
};
constexpr SMissionSoundBank MISSION_SOUND_BANKS[] = {
    {"Sound/MissionSounds/PC/sound_bank.fsb", 0},
    {"Sound/MissionSounds/PC/streamed_sound_bank.fsb", 4},
    {"Sound/MissionSounds/PC/music_bank.fsb", 3},
};
} // namespace

void CMissionSoundManager_XPW::InitSoundSystem()
{
    if (s_bMissionSoundInitialised.load())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    s_bMissionSoundInitialised.store(true);
    pSound->LoadProject(PROJECT_FILE);
    pSound->SetReverbPreset(REVERB_PRESET);
    for (const SMissionSoundBank& bank : MISSION_SOUND_BANKS)
        pSound->LoadSoundBank(bank.m_szFile, bank.m_iStreamInstance);
}

bool CMissionSoundManager_XPW::IsSoundSystemInitialised() { return s_bMissionSoundInitialised.load(); }
