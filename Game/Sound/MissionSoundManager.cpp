#include "Game/Sound/MissionSoundManager.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

#include <algorithm>
#include <atomic>
#include <vector>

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
// The event groups the menus and the music play from, loaded with the project and freed
// before it goes.
constexpr const char* MENU_SOUNDS_GROUP = "menu sounds";
constexpr const char* MUSIC_GROUP = "music";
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
    pSound->LoadEventGroup(MENU_SOUNDS_GROUP);
    pSound->LoadEventGroup(MUSIC_GROUP);
}

bool CMissionSoundManager_XPW::IsSoundSystemInitialised() { return s_bMissionSoundInitialised.load(); }

void CMissionSoundManager_XPW::ShutdownSoundSystem()
{
    if (!s_bMissionSoundInitialised.load())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    pSound->StopMusic(0.0f);
    pSound->FreeEventGroup(MUSIC_GROUP);
    pSound->FreeEventGroup(MENU_SOUNDS_GROUP);
    pSound->UnloadProject();
    pSound->UnloadSoundBanks();
}

namespace
{
// The game's sounds a menu or a skipped cut-scene silences: the sound effects of the battle and
// the voices.
constexpr const char* GAME_SOUND_CATEGORIES[] = {
    "sound effects/planes",           "sound effects/guns",           "sound effects/explosions",
    "sound effects/cockpit sounds",   "sound effects/plane collisions", "sound effects/bullet hits",
    "sound effects/rocket engine",    "sound effects/environment",    "sound effects/cars trains ships u-boots",
    "sound effects/player planes",    "voices",
};
// Held rather than muted when the game's sounds are muted: they go on where they stopped.
constexpr const char* MUTED_GAME_SOUNDS_PAUSED[] = {"sound effects/cutscenes", "sound effects/environment"};
// Paused with the game's sounds under the pause menu.
constexpr const char* CUTSCENE_SOUND_CATEGORY = "sound effects/cutscenes";

CSoundManager* MissionSoundEngineManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}
} // namespace

void CMissionSoundManager_XPW::SetGameSoundsMuted(bool bMuted)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound)
        return;
    for (const char* szCategory : GAME_SOUND_CATEGORIES)
        pSound->SetCategoryMute(szCategory, bMuted);
    for (const char* szCategory : MUTED_GAME_SOUNDS_PAUSED)
        pSound->SetCategoryPaused(szCategory, bMuted);
}

void CMissionSoundManager_XPW::SetGameSoundsPaused(bool bPaused)
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound)
        return;
    for (const char* szCategory : GAME_SOUND_CATEGORIES)
        pSound->SetCategoryPaused(szCategory, bPaused);
    pSound->SetCategoryPaused(CUTSCENE_SOUND_CATEGORY, bPaused);
}

void CMissionSoundManager_XPW::ReleaseMissionSounds()
{
    CSoundManager* pSound = MissionSoundEngineManager();
    if (!pSound)
        return;
    pSound->ClearEventTables();
    // This manager's own steps, not a derived manager's.
    CMissionSoundManager_XPW::SetGameSoundsMuted(false);
    CMissionSoundManager_XPW::SetGameSoundsPaused(false);
}

void CMissionSoundManager_XPW::OnPlaneHit(const CInteractiveObject::SIOHitInfo& /*hit*/) { ++m_iPlaneHitsHeard; }

void CMissionSoundManager_XPW::OnObjectHit(const CInteractiveObject::SIOHitInfo& /*hit*/) { ++m_iObjectHitsHeard; }

std::string CMissionSoundManager_XPW::DescribeHitsHeard()
{
    return "sound: " + std::to_string(m_iPlaneHitsHeard) + " plane hits and " + std::to_string(m_iObjectHitsHeard) +
           " object hits heard";
}

namespace
{
// The loops of one kind: the distinct event names in the planes' order and what sounds of each.
struct SPlaneLoopTally
{
    std::vector<std::string> m_vNames;
    int32_t m_iTotal = 0;
    std::string m_sDetail;

    void AddName(const OrvexString& sName)
    {
        if (!sName.IsEmpty() && std::find(m_vNames.begin(), m_vNames.end(), sName.AsChar()) == m_vNames.end())
            m_vNames.emplace_back(sName.AsChar());
    }
    void Count(const CSoundManager* pSound)
    {
        for (const std::string& sName : m_vNames)
        {
            const int32_t iPlaying = pSound ? pSound->CountPlayingEvents(sName.c_str()) : 0;
            if (iPlaying <= 0)
                continue;
            m_iTotal += iPlaying;
            m_sDetail += (m_sDetail.empty() ? "" : ", ") + sName + " x " + std::to_string(iPlaying);
        }
    }
    std::string Describe(const char* szWhat) const
    {
        std::string sLine = std::to_string(m_iTotal) + " " + szWhat;
        if (!m_sDetail.empty())
            sLine += " (" + m_sDetail + ")";
        return sLine;
    }
};
} // namespace

std::string CMissionSoundManager_XPW::SummarisePlaneLoops(const CObjectColection<CBasePlane>* pPlanes,
                                                          const CSoundManager* pSound)
{
    SPlaneLoopTally engines;
    SPlaneLoopTally guns;
    for (int i = 0; pPlanes && i < pPlanes->GetCount(); ++i)
    {
        CBasePlane* pPlane = pPlanes->GetAt(i);
        const CPlaneSoundModel* pModel = pPlane ? pPlane->GetSoundModel() : nullptr;
        if (!pModel)
            continue;
        if (pModel->GetEngineSound())
            engines.AddName(pModel->GetEngineEventName());
        if (pModel->GetMachineGunSound())
            guns.AddName(pModel->GetMachineGunEventName());
    }
    engines.Count(pSound);
    guns.Count(pSound);
    return "sound: " + engines.Describe("plane engine loops") + ", " + guns.Describe("machine-gun loops");
}

std::string CMissionSoundManager_XPW::DescribePlaneLoops()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return SummarisePlaneLoops(m_pObjects ? m_pObjects->GetPlanes() : nullptr,
                               pEngine ? pEngine->GetSoundManager() : nullptr);
}
