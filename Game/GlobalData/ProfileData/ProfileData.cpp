/*
 * Holds both players' profiles and statistics and moves player 0's record between memory and disk
 * on a storage thread, so that the game goes on while a file is written. Requests go into a queue
 * guarded by m_QueueLock; a save is copied into m_PendingSave on the caller's side and from there
 * into m_WritingSave on the storage thread, while a load leaves its result in m_aLoads until
 * ApplyLoad takes it over. LoadProfile has to finish before RequestSave accepts anything, and
 * m_bSavesHeld keeps saves off a file that could not be read or moved away. Error screens are
 * answered on the storage thread, so the main thread must keep producing frames meanwhile. Mission
 * results, unlocks and resets change only the records in memory and reach the file with the next
 * save.
 */
#include "Game/GlobalData/ProfileData/ProfileData.h"

#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/VNManagers/PresenceManager/PresenceManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/BaseErrorScreen.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamFriends.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/Threads.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <utility>

namespace
{
// The profile whose difficulty the game-data tables read; null while no manager lives.
std::atomic<const SProfile*> s_pProfileDataDifficultyProfile{nullptr};
// The storage thread's id while it runs, 0 otherwise.
std::atomic<DWORD> s_uProfileDataStorageThread{0};

// The pilot names a reset profile draws from.
const char* const PROFILE_DATA_PILOT_NAMES[] = {"Timmy", "Joey", "Bobby", "Tommy", "Wolf", "Cube", "Eddie"};
// Must equal the number of names above, because RandomPilotName takes its random number modulo
// this to get an index.
constexpr int32_t PROFILE_DATA_PILOT_NAME_COUNT = 7;
// The sound categories the profile's volumes set.
constexpr const char* PROFILE_DATA_SOUND_EFFECTS = "sound effects";
constexpr const char* PROFILE_DATA_MUSIC = "music";
constexpr const char* PROFILE_DATA_VOICES = "voices";
// ms between two idle frames while the main thread waits for a load
constexpr DWORD PROFILE_DATA_WAIT_STEP_MS = 5;
// percent to the sound manager's 0..1
constexpr float PROFILE_DATA_PERCENT = 0.01f;
// Why a retry the player asks for is not made after the last one allowed.
constexpr const char* PROFILE_DATA_GIVEN_UP = "given up after 3 retries";

// The local date and time: the engine's clock, or the system's without an engine object.
void ProfileDataNow(int32_t aiDate[SProfile::DATE_FIELDS])
{
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (const SOrvexDateTime* pDate = pEngine->GetLocalDateTime())
        {
            // The order is that of m_aiSaveDate: year, month, day, hour, minute, second.
            const int32_t aiFields[SProfile::DATE_FIELDS] = {pDate->m_iYear, pDate->m_iMonth,  pDate->m_iDay,
                                                             pDate->m_iHour, pDate->m_iMinute, pDate->m_iSecond};
            for (int i = 0; i < SProfile::DATE_FIELDS; ++i)
                aiDate[i] = aiFields[i];
            return;
        }
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and month
    // 1, the form the save date uses.
    const int32_t aiFields[SProfile::DATE_FIELDS] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                     local.tm_hour,        local.tm_min,     local.tm_sec};
    for (int i = 0; i < SProfile::DATE_FIELDS; ++i)
        aiDate[i] = aiFields[i];
}

// Falls back to English when there is no engine object or it has no OS manager.
int32_t ProfileDataSystemLanguage()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    return pOS ? pOS->GetLanguage() : COSManager::LANGUAGE_ENGLISH;
}

// The store user's id; 0 while the store client is not running.
uint64_t ProfileDataCurrentUser()
{
    ISteamUser* pUser = SteamUser();
    return pUser ? pUser->GetSteamID().ConvertToUint64() : 0;
}

// The store user's persona name; null while the store client is not running.
const char* ProfileDataPersonaName()
{
    ISteamUser* pUser = SteamUser();
    ISteamFriends* pFriends = SteamFriends();
    return pUser && pFriends ? pFriends->GetFriendPersonaName(pUser->GetSteamID()) : nullptr;
}

// Turns the stored percentages into the sound manager's scale, 70 becoming about 0.7. Without a
// sound manager nothing happens; the values stay in the profile and are handed over by the next
// call.
void ProfileDataSetVolumes(const SProfile& profile)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    pSound->SetCategoryVolume(PROFILE_DATA_SOUND_EFFECTS, static_cast<float>(profile.m_iSoundEffectsVolume) * PROFILE_DATA_PERCENT);
    pSound->SetCategoryVolume(PROFILE_DATA_MUSIC, static_cast<float>(profile.m_iMusicVolume) * PROFILE_DATA_PERCENT);
    pSound->SetCategoryVolume(PROFILE_DATA_VOICES, static_cast<float>(profile.m_iVoicesVolume) * PROFILE_DATA_PERCENT);
}

// The range check shared by the methods that take a player number. The report carries the caller's
// name, so szMethod should be the method that was asked.
bool ProfileDataCheckPlayer(int32_t iPlayer, const char* szMethod)
{
    if (iPlayer >= 0 && iPlayer < CProfileData::PLAYERS)
        return true;
    ORVEX_REPORT(szMethod, "There is no player %d !", iPlayer);
    return false;
}
} // namespace

CProfileData::CProfileData() : m_pPresenceManager(new CPresenceManager_VN)
{
    InitializeCriticalSection(&m_QueueLock);
    for (std::atomic<uint8_t>& bDone : m_abLoadDone)
        bDone.store(0);
    // The resets below copy the default profile, so it has to be filled first.
    FillDefaultProfile();
    ResetProfile(0);
    ResetProfile(1);
    // Nothing is saved before the file has been read once: the profile in memory is not yet
    // the player's.
    m_bSavesHeld.store(true);
    // Stored before the reader is installed, so that the reader's first call already finds this
    // manager's profile.
    s_pProfileDataDifficultyProfile.store(&m_aProfiles[0]);
    CDifficultySource::SetReader(&CProfileData::ReadFirstPlayerDifficulty);

    // Without an engine there is neither an indicator nor a quit notification, which is why later
    // code tests m_pStorageIndicator. m_pQuitEngine remembers which engine was subscribed to, for
    // the destructor to unsubscribe from the same one.
    if (COrvexEngine* pEngine = GetOrvexEngine())
    {
        m_pStorageIndicator =
            new CStorageAccessIndicator(CStorageAccessIndicator::PROFILE_ICON, CStorageAccessIndicator::PROFILE_SPEED);
        pEngine->GetQuitRequestedFunctors().Add(this, &CProfileData::OnQuitRequested);
        m_pQuitEngine = pEngine;
    }
}

CProfileData::~CProfileData()
{
    // The engine may have gone or been replaced since construction; only the one subscribed to,
    // and only while it is still the current one, is touched.
    if (m_pQuitEngine && m_pQuitEngine == GetOrvexEngine())
        m_pQuitEngine->GetQuitRequestedFunctors().Remove(this, &CProfileData::OnQuitRequested);
    // The storage thread uses everything below.
    Join();
    // The exchange succeeds only while the pointer still names this manager's profile. If another
    // manager has put its own there, the pointer and the reader are left to that one.
    const SProfile* pMine = &m_aProfiles[0];
    if (s_pProfileDataDifficultyProfile.compare_exchange_strong(pMine, nullptr))
        CDifficultySource::SetReader(nullptr);
    // Deleted after the join because SavePlayer starts and stops the indicator on the storage
    // thread.
    delete m_pStorageIndicator;
    m_pStorageIndicator = nullptr;
    DeleteCriticalSection(&m_QueueLock);
}

// A static function, since the difficulty source takes a plain reader without an object. With no
// manager alive it answers 1, normal.
int32_t CProfileData::ReadFirstPlayerDifficulty()
{
    const SProfile* pProfile = s_pProfileDataDifficultyProfile.load();
    return pProfile ? pProfile->GetDifficulty() : 1;
}

// Sets up the record that ResetProfile copies. What is not set here, such as the pilot name, the
// quick-play bests and the locked state of the other missions, keeps the values of SProfile's
// constructor.
void CProfileData::FillDefaultProfile()
{
    SProfile& profile = m_DefaultProfile;
    ProfileDataNow(profile.m_aiSaveDate);
    profile.m_iSubtitlesLanguage = ProfileDataSystemLanguage();
    profile.m_iSpeechLanguage = 0;
    profile.m_bUseSystemLanguage = 1;
    profile.m_bShowSubtitles = 1;
    profile.SetInvertYAxis(false);
    profile.SetVibration(true);
    profile.m_iCameraView = 0;
    profile.m_fMouseSensitivity = 1.0f;
    profile.m_iSoundEffectsVolume = 70;
    profile.m_iMusicVolume = 37;
    profile.m_iVoicesVolume = 70;
    // The default volumes are in force from here until ApplyAfterLoadSettings hands over those of
    // the loaded profile.
    ProfileDataSetVolumes(profile);
    profile.m_iReservedOption = 50;
    profile.SetControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    profile.SetPadSteeringScheme(CControllerManager::EMCM_POINTER);
    profile.SetDifficulty(1);
    profile.m_iNextMission = -1;
    for (uint8_t& uByte : profile.m_aReservedBytes)
        uByte = 0;
    // Mission 0 is the one mission open in a new profile. Its two primary objective states start
    // at 0 for each of the three difficulties, while the secondary ones stay as the constructor
    // left them.
    profile.m_aMissionProgress[0].m_bUnlocked = 1;
    for (SMissionResult& result : profile.m_aMissionProgress[0].m_aResults)
        for (int32_t& iState : result.m_aiPrimaryObjectiveStates)
            iState = 0;
    for (uint8_t& bUnlocked : profile.m_abPlaneUnlocked)
        bUnlocked = 0;
    profile.m_bHardcoreMode = 0;
    profile.m_bIntroSeen = 0;
    profile.m_uReservedByte = 0;
    profile.m_bSpecialSceneMinus34Delivered = 0;
    profile.m_bSpecialSceneMinus2Delivered = 0;
    profile.m_iKillCameraFrequency = 2;
    for (int32_t& iDecal : profile.m_aiPlaneDecals)
        iDecal = 0;
    profile.m_CareerStatistics.Reset();
    // ClassifyLoad compares the id in the file with the current user's to tell whose profile it
    // is; the id is 0 while the store client is not running.
    profile.m_ulOwnerId = ProfileDataCurrentUser();
}

// The pointer leads into the manager's own array: the caller must not delete it or keep it beyond
// the manager's life. A player number out of range is reported and gives null.
SProfile* CProfileData::GetProfile(int32_t iPlayer)
{
    return ProfileDataCheckPlayer(iPlayer, "CProfileData::GetProfile") ? &m_aProfiles[iPlayer] : nullptr;
}

CStatistics* CProfileData::GetStatistics(int32_t iPlayer)
{
    return ProfileDataCheckPlayer(iPlayer, "CProfileData::GetStatistics") ? &m_aStatistics[iPlayer] : nullptr;
}

void CProfileData::SetSecondPlayerJoined()
{
    if (!m_bSecondPlayerJoined)
        m_bSecondPlayerJoined = 1;
}

// The player number is ignored; both players count as signed in.
bool CProfileData::IsPlayerSignedIn(int32_t) const { return true; }

void CProfileData::RemoveSecondPlayer()
{
    // Cleared while the channel is still known, because SetPresence sends the state to the
    // player's current channel. The joined flag falls last, so listeners of the reset still see
    // the second player as joined.
    SetPresence(CPresenceData_VN::PRESENCE_NONE, 1);
    m_aiChannels[1] = -1;
    ResetProfile(1);
    m_bSecondPlayerJoined = 0;
}

void CProfileData::SetPlayerChannel(int32_t iPlayer, int32_t iChannel)
{
    if (!ProfileDataCheckPlayer(iPlayer, "CProfileData::SetPlayerChannel") || m_aiChannels[iPlayer] == iChannel)
        return;
    // With two players, 1 - iPlayer is the other one: 0 gives 1 and 1 gives 0. A clash is only
    // reported; the channel is already stored by then and both players keep it.
    m_aiChannels[iPlayer] = iChannel;
    // -1 (none) and -2 (keyboard and mouse) are free for everybody.
    if (m_aiChannels[1 - iPlayer] == iChannel && iChannel != -1 && iChannel != -2)
        ORVEX_REPORT("CProfileData::SetPlayerChannel", "CProfileData::SetPlayerChannel() - channel already in use!!!");
}

// An unknown player gives -1, the same as having no channel, and is not reported.
int32_t CProfileData::GetPlayerChannel(int32_t iPlayer) const
{
    return iPlayer >= 0 && iPlayer < PLAYERS ? m_aiChannels[iPlayer] : -1;
}

void CProfileData::SetPresence(int32_t iState, int32_t iPlayer)
{
    if (!ProfileDataCheckPlayer(iPlayer, "CProfileData::SetPresence") || m_aiPresenceState[iPlayer] == iState)
        return;
    // The state is remembered so that a repeated request for the same one sends nothing.
    // ResetProfile puts it back to 0 without sending.
    m_aiPresenceState[iPlayer] = iState;
    CPresenceData_VN data(iState);
    m_pPresenceManager->SetPresence(&data, m_aiChannels[iPlayer]);
}

int32_t CProfileData::GetPresence(int32_t iPlayer) const
{
    return iPlayer >= 0 && iPlayer < PLAYERS ? m_aiPresenceState[iPlayer] : 0;
}

// Returns a copy; an unknown player gets a default status.
CProfileData::SStorageOperationStatus CProfileData::GetLastStorageStatus(int32_t iPlayer) const
{
    return iPlayer >= 0 && iPlayer < PLAYERS ? m_aLastStatus[iPlayer] : SStorageOperationStatus();
}

// Only 0 and 1 are tested, so 2 and any number outside the range, such as 3 or -1, give 1.2.
float CProfileData::GetDifficultyScoreMultiplier(int32_t iDifficulty)
{
    if (iDifficulty == 0)
        return 0.8f;
    if (iDifficulty == 1)
        return 1.0f;
    return 1.2f;
}

OrvexString CProfileData::RandomPilotName() const
{
    int32_t i = MsvcRand() % PROFILE_DATA_PILOT_NAME_COUNT;
    // Avoids the name player 0 has now by stepping to a neighbour: 4 (Wolf) becomes 3 (Tommy), and
    // 0, which has nothing below it, becomes 1. The names in the table all differ, so one step is
    // enough.
    if (m_aProfiles[0].m_sPilotName == PROFILE_DATA_PILOT_NAMES[i])
        i = i == 0 ? 1 : i - 1;
    return OrvexString(PROFILE_DATA_PILOT_NAMES[i]);
}

// Makes the player's record in memory a new one. The file is not touched; that takes a later save.
void CProfileData::ResetProfile(int32_t iPlayer)
{
    if (!ProfileDataCheckPlayer(iPlayer, "CProfileData::ResetProfile"))
        return;
    SProfile& profile = m_aProfiles[iPlayer];
    // The assignment goes through the setters, so listeners of the observed options are told of
    // the defaults. It leaves the valid flag out, which is why that is set separately below.
    profile = m_DefaultProfile;
    CStatistics& statistics = m_aStatistics[iPlayer];
    statistics.Reset();
    statistics.SetPlayerIndex(iPlayer);
    statistics.GetCareer().Reset();
    // Player 0's own name has just been replaced by the default's, so the check for a name in use
    // matters mainly for player 1, who should not be given player 0's.
    profile.SetPilotName(RandomPilotName().GetBuffer());
    profile.m_bValid = 1;
    // A reset profile counts as loaded. LoadProfile therefore has to clear this flag before it
    // waits on it.
    m_abLoadDone[iPlayer].store(1);
    // The store's persona name, when there is one, takes the place of the random name for player
    // 0.
    if (iPlayer == 0)
        if (const char* szPersona = ProfileDataPersonaName())
            profile.SetPilotName(szPersona);
    m_aLastStatus[iPlayer] = SStorageOperationStatus();
    m_aiPresenceState[iPlayer] = 0;
    // Fired last, when profile, statistics, status and presence are all reset, so listeners see
    // the finished state.
    m_ProfileResetA.Fire(iPlayer);
    m_ProfileResetB.Fire(iPlayer);
}

void CProfileData::SetNextMission(int32_t iMission)
{
    // The number comes from a script: one no profile can hold is refused.
    if (iMission < SProfile::LOWEST_NEXT_MISSION || iMission >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CProfileData::SetNextMission", "There is no mission %d; the next mission is kept !", iMission);
        return;
    }
    SProfile& profile = m_aProfiles[0];
    OrvexRunLog("profile: the script sets the next mission to %d", static_cast<int>(iMission));
    // Scenes -3 and -4 share one flag, so only the first request for either is granted. After a
    // request for -3 has stored -3, one for -4 stores -1, no next mission.
    if (iMission == -3 || iMission == -4)
    {
        profile.m_iNextMission = profile.m_bSpecialSceneMinus34Delivered ? -1 : iMission;
        profile.m_bSpecialSceneMinus34Delivered = 1;
    }
    else if (iMission == -2)
    {
        // Scene -2 has a flag of its own: it is granted once, whatever happened to -3 and -4.
        profile.m_iNextMission = profile.m_bSpecialSceneMinus2Delivered ? -1 : iMission;
        profile.m_bSpecialSceneMinus2Delivered = 1;
    }
    else
        profile.m_iNextMission = iMission;
}

void CProfileData::UnlockPlane(int32_t iPlane)
{
    // The plane comes from a script: an index outside the flags is refused.
    if (iPlane < 0 || iPlane >= SProfile::PLANES)
    {
        ORVEX_REPORT("CProfileData::UnlockPlane", "There is no plane %d; nothing is unlocked !", iPlane);
        return;
    }
    // Listeners hear of a plane only when its flag goes from 0 to 1; a script that unlocks it
    // again causes neither a log line nor a notification.
    uint8_t& bUnlocked = m_aProfiles[0].m_abPlaneUnlocked[iPlane];
    if (bUnlocked)
        return;
    bUnlocked = 1;
    OrvexRunLog("profile: the script unlocks plane %d", static_cast<int>(iPlane));
    m_PlaneUnlocked.Fire(static_cast<EPlanes>(iPlane));
}

void CProfileData::UnlockMission(int32_t iMission)
{
    if (iMission < 0 || iMission >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CProfileData::UnlockMission", "There is no mission %d; nothing is unlocked !", iMission);
        return;
    }
    // Unlocking again is harmless and merely not logged. Unlike for planes, no notifier is fired.
    uint8_t& bUnlocked = m_aProfiles[0].m_aMissionProgress[iMission].m_bUnlocked;
    if (!bUnlocked)
        OrvexRunLog("profile: the script unlocks mission %d", static_cast<int>(iMission));
    bUnlocked = 1;
}

int32_t CProfileData::GetBestMissionRating(int32_t iMission)
{
    // DIFFICULTIES is 3, the value GetBestRating takes as all difficulties together, so this is
    // the best of the three solo and three co-op ratings.
    return m_aProfiles[0].GetBestRating(iMission, SMissionProgress::DIFFICULTIES);
}

bool CProfileData::IsMissionUnlocked(int32_t iMission) const
{
    if (iMission < 0 || iMission >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CProfileData::IsMissionUnlocked", "There is no mission %d !", iMission);
        return false;
    }
    return m_aProfiles[0].m_aMissionProgress[iMission].m_bUnlocked != 0;
}

OrvexString CProfileData::GetSetAsideName() const
{
    // LoadPlayer writes this string on the storage thread, so it is copied out under the lock and
    // not returned by reference.
    CCriticalSectionLock lock(m_QueueLock);
    return m_sSetAsideName;
}

// The operation being carried out is counted too, because Run removes an entry only after it is
// done.
int32_t CProfileData::GetQueuedCount() const
{
    CCriticalSectionLock lock(m_QueueLock);
    return m_vQueue.GetCount();
}

bool CProfileData::IsStorageThreadRunning() const
{
    CCriticalSectionLock lock(m_QueueLock);
    return m_bThreadRunning;
}

// Brings the profile up to date before it is copied: the date is stamped and the career, which is
// counted in the player's statistics during play, is taken into the record. Has to run before
// CopyForSave, or the file would get the old values.
void CProfileData::PrepareForSave()
{
    SProfile& profile = m_aProfiles[0];
    ProfileDataNow(profile.m_aiSaveDate);
    profile.m_CareerStatistics = m_aStatistics[0].GetCareer();
}

void CProfileData::CopyForSave(SProfile& copy) const
{
    const SProfile& profile = m_aProfiles[0];
    copy = profile;
    // The assignment does not carry the valid flag, yet SavePlayer decides by the copy's flag
    // whether to write at all.
    copy.m_bValid = profile.m_bValid;
}

void CProfileData::RequestSave(const char* szReason)
{
    // Once a quit code is set nothing more is queued; SaveAtQuit writes the profile without the
    // queue.
    const COrvexEngine* pEngine = GetOrvexEngine();
    if (pEngine && pEngine->GetQuitCode() != ORVEX_QUIT_NONE)
        return;
    if (!m_bProfileLoaded)
    {
        // The profile in memory is not the player's yet; writing it would replace the file.
        ORVEX_REPORT("CProfileData::RequestSave", "The profile has not been loaded yet; not saved !");
        return;
    }
    PrepareForSave();
    // Held to the end of the method, so that copy, reason and queue entry change together and Run
    // cannot end between the check and the new entry.
    CCriticalSectionLock lock(m_QueueLock);
    // A save waiting behind the running operation writes this newer copy.
    CopyForSave(m_PendingSave);
    // Reasons are joined with commas for the log. The test looks for the text anywhere in the
    // string, so a reason contained in one already there is dropped: "mission" is not added after
    // "mission end".
    if (szReason && *szReason && m_sPendingReason.find(szReason) == std::string::npos)
        m_sPendingReason += (m_sPendingReason.empty() ? "" : ", ") + std::string(szReason);
    // Starts at 1 because entry 0 is the one being worked on, and a save there may have taken its
    // copy already. With one save running, a second request appends an entry; a third finds that
    // entry and only refreshes the copy.
    for (int i = 1; i < m_vQueue.GetCount(); ++i)
        if (m_vQueue[i] == OPERATION_SAVE)
            return;
    m_vQueue.PushBack(OPERATION_SAVE);
    StartIfIdle();
}

void CProfileData::QueueOperation(int32_t iOperation)
{
    CCriticalSectionLock lock(m_QueueLock);
    // The storage thread must not read the live profiles, so a load gets its defaults as a copy
    // made here, on the caller's side. Player 0's profile serves for both players.
    if (iOperation == OPERATION_LOAD || iOperation == OPERATION_LOAD_SECOND)
        m_LoadDefault = m_aProfiles[0];
    m_vQueue.PushBack(iOperation);
    StartIfIdle();
}

void CProfileData::UpdateStorageIndicator(float fDt)
{
    if (!m_pStorageIndicator)
        return;
    m_pStorageIndicator->Update(fDt);
    const bool bShowing = m_pStorageIndicator->IsDisplaying();
    // Logs only the changes between shown and hidden, by comparing with what the last call saw.
    if (bShowing != m_bIndicatorSeen)
        OrvexRunLog(bShowing ? "profile: the storage indicator shows while the profile is written"
                             : "profile: the storage indicator is gone");
    m_bIndicatorSeen = bShowing;
}

void CProfileData::Start()
{
    CCriticalSectionLock lock(m_QueueLock);
    StartIfIdle();
}

// Call it with m_QueueLock held. Run clears m_bThreadRunning under the same lock, so an entry just
// added is either seen by the running loop or gets a new thread.
void CProfileData::StartIfIdle()
{
    // A false flag seen under the lock means that Run has passed its last use of the lock, so the
    // join below cannot deadlock although the lock is held here.
    if (m_bThreadRunning)
        return;
    m_bThreadRunning = true;
    // The last storage thread has left its loop; it is waited for before the next starts.
    CThread::Join();
    CThread::Start();
}

// The storage thread's body. The lock is held while the queue is looked at and released while an
// operation runs, so that the main thread can go on queueing during a slow write or an open error
// screen.
void CProfileData::Run()
{
    s_uProfileDataStorageThread.store(GetCurrentThreadId());
    EnterCriticalSection(&m_QueueLock);
    while (m_vQueue.GetCount() >= 1)
    {
        // The entry stays in the queue while it is worked on; RequestSave relies on index 0 being
        // the running operation.
        const int32_t iOperation = m_vQueue[0];
        LeaveCriticalSection(&m_QueueLock);
        switch (iOperation)
        {
        case OPERATION_SAVE:
            SavePlayer(0);
            break;
        case OPERATION_LOAD:
            LoadPlayer(0);
            break;
        case OPERATION_LOAD_SECOND:
            LoadPlayer(1);
            break;
        default:
            ORVEX_REPORT("CProfileData::Run", "Unknown operation %d !", iOperation);
            break;
        }
        // Other methods here only append, so the finished entry is still at index 0. With three
        // entries the order changes: after the first of load, save, second load is removed, the
        // second load comes before the save.
        EnterCriticalSection(&m_QueueLock);
        // The last entry takes the first one's place.
        m_vQueue.RemoveAt(0);
    }
    // Cleared under the same hold of the lock that found the queue empty, so no request can slip
    // in between and be left without a thread.
    m_bThreadRunning = false;
    // Windows may give the id of an ended thread to a new one, and SaveAtQuit would then mistake
    // that thread for this one.
    s_uProfileDataStorageThread.store(0);
    LeaveCriticalSection(&m_QueueLock);
}

// Shows a system message and blocks the storage thread until it is answered. A message that cannot
// be shown counts as answered no, so an error can never cause a retry that nobody asked for.
int32_t CProfileData::ShowAndWait(int32_t iMessage)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CSystemMessagesManager* pMessages = pEngine ? pEngine->GetSystemMessagesManager() : nullptr;
    ISystemMessage* pMessage = pMessages ? pMessages->GetMessage(iMessage) : nullptr;
    if (!pMessage)
    {
        ORVEX_REPORT("CProfileData::ShowAndWait", "There is no system message %d to show; taken as answered no !",
                     iMessage);
        OrvexRunLog("profile: system message %d could not be shown", iMessage);
        return ANSWER_NO;
    }
    CBaseErrorScreen* pScreen = dynamic_cast<CBaseErrorScreen*>(pMessage);
    // The cast gives null for a message that is not an error screen; it then takes the path
    // without an answer below.
    if (pScreen && pScreen->GetButtons() != CBaseErrorScreen::BUTTONS_NONE)
    {
        pScreen->ShowAndBlockUntilFinished();
        return pScreen->GetAnswer();
    }
    // A screen without buttons has no answer and stays until it is hidden: it is shown and
    // taken down again rather than waited for.
    pMessage->Show();
    pMessage->HideAndBlockUntilFinished();
    return ANSWER_NO;
}

// Turns the result code of a save or load into the screens the player sees and the status the
// caller acts on. The caller repeats the operation while m_bRetry is set. A non-null szNoRetry
// forbids that and says why.
CProfileData::SStorageOperationStatus CProfileData::HandleError(CSaveFile& file, int32_t iPlayer, int32_t iOperation,
                                                                int32_t iCode, const char* szNoRetry)
{
    SStorageOperationStatus status;
    status.m_iOperation = iOperation;
    status.m_iPlayer = iPlayer;
    status.m_bSucceeded = iCode == SAVE_FILE_STATUS_OK ? 1 : 0;
    // Only a lack of save space and a load error take this permission away; a missing file or
    // another user's leaves it at 1.
    status.m_bAchievementsAllowed = 1;
    status.m_bRetry = 0;
    if (status.m_bSucceeded)
        return status;

    // Overrules a player who chose retry when szNoRetry forbids it, and does nothing after any
    // other answer.
    auto limitRetry = [&]() {
        if (!status.m_bRetry || !szNoRetry)
            return;
        status.m_bRetry = 0;
        ORVEX_REPORT("CProfileData::HandleError", "The %s of %s is not retried: %s !",
                     iOperation == OPERATION_SAVE ? "save" : "load", SProfile::FILE_NAME, szNoRetry);
        OrvexRunLog("profile: the %s of %s is not retried: %s", iOperation == OPERATION_SAVE ? "save" : "load",
                    SProfile::FILE_NAME, szNoRetry);
    };

    if (iOperation == OPERATION_SAVE)
    {
        // Lack of space offers no retry: the message is shown and the save is given up.
        if (iCode == CODE_NO_SAVE_SPACE)
        {
            ShowAndWait(MESSAGE_NO_SAVE_SPACE);
            status.m_bAchievementsAllowed = 0;
        }
        else
        {
            status.m_bRetry = ShowAndWait(MESSAGE_SAVE_ERROR) == ANSWER_RETRY ? 1 : 0;
            limitRetry();
            // Reached both when the player declined and when limitRetry took the retry back, so
            // either way the player learns that nothing was saved.
            if (!status.m_bRetry)
                ShowAndWait(MESSAGE_NO_SAVE_NO_RETRY);
        }
    }
    else if (iOperation == OPERATION_LOAD)
    {
        // A missing file shows no screen, but m_bSucceeded stays 0, so ApplyLoad keeps the profile
        // already in memory.
        if (iCode == CODE_OTHER_OWNER)
            ShowAndWait(MESSAGE_OTHER_OWNER);
        else if (iCode != SAVE_FILE_STATUS_MISSING)
        {
            const int32_t iAnswer = ShowAndWait(MESSAGE_LOAD_ERROR);
            status.m_bAchievementsAllowed = 0;
            status.m_bRetry = iAnswer == ANSWER_RETRY ? 1 : 0;
            limitRetry();
            // Tests the player's answer and not m_bRetry: a retry that limitRetry refused was not
            // declined by the player and does not end up here.
            if (iAnswer == ANSWER_NO)
                file.OnRetryDeclined();
        }
    }
    else
        ORVEX_REPORT("CProfileData::HandleError", "Unrecognized operation type!");
    return status;
}

void CProfileData::SavePlayer(int32_t iPlayer)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Only player 0's profile has a file; a request for anyone else ends here.
    if (!pEngine || iPlayer != 0)
        return;
    {
        // After this block the storage thread works on its own copy, and RequestSave may overwrite
        // m_PendingSave during the write without mixing two states in one file.
        CCriticalSectionLock lock(m_QueueLock);
        m_WritingSave = m_PendingSave;
        m_WritingSave.m_bValid = m_PendingSave.m_bValid;
        // Takes the collected reasons along and leaves the pending string empty, so requests from
        // now on are logged with the save that really contains them.
        m_sWritingReason.swap(m_sPendingReason);
        m_sPendingReason.clear();
    }
    if (!m_WritingSave.m_bValid)
        return;
    // Checked here and not when the save is queued, so that the outcome of a load carried out
    // before it in the queue counts.
    if (m_bSavesHeld.load())
    {
        OrvexRunLog("profile: not saved; %s could not be read and is kept until it loads", SProfile::FILE_NAME);
        return;
    }

    if (m_pStorageIndicator)
        m_pStorageIndicator->Start();
    CProfileFileRecord record(&m_WritingSave, nullptr);
    CSaveFile file(SProfile::FILE_NAME, &record, SProfile::FILE_TAG);
    SStorageOperationStatus status;
    int32_t iRetries = 0;
    do
    {
        file.RequestSave(&record);
        // Looked up on each pass, because the engine may have gone while an error screen was open.
        pEngine = GetOrvexEngine();
        CSaveManager* pSaveManager = pEngine ? pEngine->GetSaveManager() : nullptr;
        if (!pSaveManager)
        {
            if (m_pStorageIndicator)
                m_pStorageIndicator->Stop();
            return;
        }
        pSaveManager->ExecuteOperations();
        // iRetries counts the repeats already made, so the limit allows MAX_RETRIES repeats after
        // the first attempt. The text of PROFILE_DATA_GIVEN_UP names the number 3 and has to
        // change together with the limit.
        status = HandleError(file, iPlayer, OPERATION_SAVE, file.GetStatus(),
                             iRetries < MAX_RETRIES ? nullptr : PROFILE_DATA_GIVEN_UP);
        if (status.m_bRetry)
            ++iRetries;
    } while (status.m_bRetry);
    if (m_pStorageIndicator)
        m_pStorageIndicator->Stop();
    if (!status.m_bSucceeded)
        OrvexRunLog("profile: the save failed; the previous %s is kept", SProfile::FILE_NAME);
    else if (!m_sWritingReason.empty())
        OrvexRunLog("profile saved (%s)", m_sWritingReason.c_str());
    m_sWritingReason.clear();
    // Fired on the storage thread, so listeners run there and not on the main thread.
    m_StorageStatusChanged.Fire(status);
}

// Decides what a load attempt means for the file on disk. iCode may be replaced by a more telling
// code for HandleError, sSetAside gets the name the file was moved to, and bInPlace is true only
// where a further attempt could read the same file.
CProfileData::EFileState CProfileData::ClassifyLoad(CSaveFile& file, const CProfileFileRecord& record,
                                                   uint64_t ulCurrentUser, int32_t& iCode, OrvexString& sSetAside,
                                                   bool& bInPlace)
{
    iCode = file.GetStatus();
    bInPlace = false;
    sSetAside.Reset();
    EFileState eState = FILE_NOT_LOADED;
    switch (iCode)
    {
    case SAVE_FILE_STATUS_OK:
        // An OK status speaks for the save file's envelope; the record's own verdict on the
        // payload has to agree, and the record must have been read at all.
        if (!record.WasRead() || record.GetResult() != PROFILE_READ_OK)
        {
            sSetAside = CNandFile::SetAside(SProfile::FILE_NAME);
            // A payload the parser refuses is given the save layer's own codes, so that
            // HandleError treats it like any other damaged file: another layout as a tag mismatch,
            // the rest as a checksum mismatch.
            iCode = record.GetResult() == PROFILE_READ_OTHER_LAYOUT ? SAVE_FILE_STATUS_TAG_MISMATCH
                                                                    : SAVE_FILE_STATUS_CHECKSUM_MISMATCH;
            eState = FILE_SET_ASIDE;
        }
        else if (record.GetReadProfile() && record.GetReadProfile()->m_ulOwnerId != ulCurrentUser)
        {
            ORVEX_REPORT_BAD_INPUT("CProfileData::LoadPlayer", SProfile::FILE_NAME,
                                   "the profile belongs to another user; it is kept aside and a new one is made");
            sSetAside = CNandFile::SetAside(SProfile::FILE_NAME);
            iCode = CODE_OTHER_OWNER;
            eState = FILE_OTHER_OWNER;
        }
        else
            eState = FILE_LOADED;
        break;
    case SAVE_FILE_STATUS_MISSING:
        // The status tells that there was no file to load. Whether one exists now tells a newly
        // created profile from a place where none could be written.
        eState = CNandFile::FileExists(SProfile::FILE_NAME) ? FILE_CREATED : FILE_MISSING;
        break;
    case SAVE_FILE_STATUS_CHECKSUM_MISMATCH:
    case SAVE_FILE_STATUS_TAG_MISMATCH:
    case SAVE_FILE_STATUS_WRONG_SIZE:
        // Here the save file object supplies the name; nothing is renamed by this method, unlike
        // in the cases above.
        sSetAside = file.GetSetAsideName();
        eState = FILE_SET_ASIDE;
        break;
    default:
        // Any other failure says nothing about the content, so the file is left alone and another
        // attempt is worthwhile.
        bInPlace = true;
        eState = FILE_UNREADABLE;
        break;
    }
    if ((eState == FILE_SET_ASIDE || eState == FILE_OTHER_OWNER) && sSetAside.IsEmpty())
    {
        // It could not be renamed: it stays in its place and nothing may be saved over it.
        OrvexRunLog("profile: %s could not be set aside; it is left in place", SProfile::FILE_NAME);
        // Another user's file keeps its state even then, because LoadProfile must still replace
        // the profile in memory. The empty name tells LoadPlayer to hold the saves.
        if (eState == FILE_SET_ASIDE)
            eState = FILE_UNREADABLE;
    }
    return eState;
}

void CProfileData::LoadPlayer(int32_t iPlayer)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    SProfile defaults;
    {
        CCriticalSectionLock lock(m_QueueLock);
        defaults = m_LoadDefault;
    }
    // The record the save file object is created with; it can write the defaults but has nothing
    // to read into.
    CProfileFileRecord defaultRecord(&defaults, nullptr);
    CSaveFile file(SProfile::FILE_NAME, &defaultRecord, SProfile::FILE_TAG);

    std::unique_ptr<SProfile> pRead;
    SStorageOperationStatus status;
    EFileState eState = FILE_NOT_LOADED;
    OrvexString sSetAside;
    int32_t iRetries = 0;
    do
    {
        // Each attempt parses into a new record, so nothing left by a failed one can get into the
        // next.
        pRead.reset(new SProfile);
        CProfileFileRecord record(&defaults, pRead.get());
        file.RequestLoad(&record);
        pEngine = GetOrvexEngine();
        CSaveManager* pSaveManager = pEngine ? pEngine->GetSaveManager() : nullptr;
        if (!pSaveManager)
            return;
        pSaveManager->ExecuteOperations();

        int32_t iCode = SAVE_FILE_STATUS_OK;
        bool bInPlace = false;
        eState = ClassifyLoad(file, record, ProfileDataCurrentUser(), iCode, sSetAside, bInPlace);
        // A retry is refused when the file is no longer there to be read again, and after the last
        // one allowed.
        const char* szNoRetry = !bInPlace ? "the file is no longer in its place"
                                : iRetries >= MAX_RETRIES ? PROFILE_DATA_GIVEN_UP
                                                          : nullptr;
        // Loads of both players are passed as OPERATION_LOAD, because HandleError has no branch
        // for OPERATION_LOAD_SECOND.
        status = HandleError(file, iPlayer, OPERATION_LOAD, iCode, szNoRetry);
        if (status.m_bRetry)
            ++iRetries;
    } while (status.m_bRetry);

    if (iPlayer == 0)
    {
        // Saves are held while the file in place is one that must not be replaced: one that could
        // not be read, or another user's that could not be renamed. Every other outcome releases
        // the hold set in the constructor.
        m_bSavesHeld.store(eState == FILE_UNREADABLE ||
                           (eState == FILE_OTHER_OWNER && sSetAside.IsEmpty()));
        m_eFileState.store(eState);
    }
    {
        CCriticalSectionLock lock(m_QueueLock);
        SLoadResult& result = m_aLoads[iPlayer];
        // The storage thread does not touch the live profile. It hands the record over here, and
        // ApplyLoad takes it on the side of the thread that owns the profile.
        result.m_pProfile = std::move(pRead);
        result.m_Status = status;
        result.m_eState = eState;
        result.m_sSetAsideName = sSetAside;
        result.m_bReady = true;
        if (iPlayer == 0)
            m_sSetAsideName = sSetAside;
    }
    // Set after the result is complete, because LoadProfile stops waiting as soon as it sees this
    // flag.
    m_abLoadDone[iPlayer].store(1);
    m_StorageStatusChanged.Fire(status);
}

// Loads player 0's profile once and returns when it is in use; further calls do nothing. The
// caller waits, but the engine keeps running idle frames.
void CProfileData::LoadProfile()
{
    if (m_bProfileLoaded)
        return;
    // Cleared before the request is queued: ResetProfile left it at 1, which would end the wait at
    // once, and clearing it afterwards could wipe out the storage thread's own signal.
    m_abLoadDone[0].store(0);
    QueueOperation(OPERATION_LOAD);
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    pEngine->Pause();
    pEngine->Mute();
    while (!m_abLoadDone[0].load())
    {
        pEngine = GetOrvexEngine();
        if (!pEngine)
            return;
        // The storage thread may be blocked on an error screen, which needs frames to be drawn and
        // answered; a plain join here could wait forever.
        pEngine->IdleFrame();
        Sleep(PROFILE_DATA_WAIT_STEP_MS);
    }
    pEngine->Unmute();
    pEngine->Unpause();

    ApplyLoad(0);
    const EFileState eState = m_eFileState.load();
    // The load counts as failed, so ApplyLoad has changed little; the reset gives the current user
    // a new profile that carries nothing over.
    if (eState == FILE_OTHER_OWNER)
        ResetProfile(0);
    // Comes after the reset, so that volumes, texts and screens follow the profile finally in use.
    ApplyAfterLoadSettings();
    // Has to be set before the save below, which RequestSave would otherwise refuse.
    m_bProfileLoaded = 1;
    LogFileState();
    if (eState == FILE_OTHER_OWNER)
        RequestSave();
    m_ProfileLoaded.Fire(0);
}

void CProfileData::ApplyLoad(int32_t iPlayer)
{
    SLoadResult result;
    {
        // The lock covers only the handover. The assignment further down fires notifiers, and
        // other code should not run while the queue is locked.
        CCriticalSectionLock lock(m_QueueLock);
        SLoadResult& pending = m_aLoads[iPlayer];
        if (!pending.m_bReady)
            return;
        result.m_pProfile = std::move(pending.m_pProfile);
        result.m_Status = pending.m_Status;
        result.m_eState = pending.m_eState;
        // A result is used once; a second call without a new load finds nothing and returns.
        pending.m_bReady = false;
    }
    m_aLastStatus[iPlayer] = result.m_Status;
    SProfile& profile = m_aProfiles[iPlayer];
    // After a failed load the profile in memory stays as it was.
    if (result.m_Status.m_bSucceeded && result.m_pProfile)
        profile = *result.m_pProfile;
    // The persona name overrides the name from the file, so a rename in the store shows after the
    // next start.
    if (iPlayer == 0)
        if (const char* szPersona = ProfileDataPersonaName())
            profile.SetPilotName(szPersona);
    // From here on play counts in the statistics' career, and PrepareForSave copies it back;
    // without this step the first save would overwrite the loaded career with an empty one.
    if (result.m_Status.m_bSucceeded)
        m_aStatistics[iPlayer].GetCareer() = profile.m_CareerStatistics;
}

void CProfileData::ApplyAfterLoadSettings()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    const SProfile& profile = m_aProfiles[0];
    ProfileDataSetVolumes(profile);
    // Loaded before the screens are rebuilt below, since those take their texts from it.
    LocalisationPacks::LoadLockitFiles();
    // The screens take the texts of the language just loaded, in the game's first font for it.
    if (CSystemMessagesManager* pMessages = pEngine->GetSystemMessagesManager())
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        if (CFontManager* pFonts = pGlobalData ? pGlobalData->GetFontManager() : nullptr)
            pMessages->SetScreenParameter(pFonts->GetFont(0));
        pMessages->RebuildScreens();
    }
}

void CProfileData::LogFileState() const
{
    // Held in a local, as is the name set aside, because the log lines use their buffers.
    const OrvexString sPath = CNandFile::GetFullPath(SProfile::FILE_NAME);
    const char* szPath = sPath.GetBuffer();
    const OrvexString sAside = GetSetAsideName();
    switch (m_eFileState.load())
    {
    case FILE_LOADED:
        OrvexRunLog("profile: loaded (%s)", szPath);
        break;
    case FILE_CREATED:
        OrvexRunLog("profile: created (%s)", szPath);
        break;
    case FILE_MISSING:
        OrvexRunLog("profile: none, and none could be written (%s)", szPath);
        break;
    case FILE_SET_ASIDE:
        OrvexRunLog("profile: damaged, kept as %s; a new profile is used (%s)", sAside.GetBuffer(), szPath);
        break;
    case FILE_UNREADABLE:
        OrvexRunLog("profile: could not be read; left in place and not saved over (%s)", szPath);
        break;
    case FILE_OTHER_OWNER:
        OrvexRunLog("profile: another user's, kept as %s; a new profile is saved (%s)", sAside.GetBuffer(), szPath);
        break;
    case FILE_NOT_LOADED:
        OrvexRunLog("profile: not loaded (%s)", szPath);
        break;
    }
}

// Writes the profile on the calling thread, past the queue, in a single attempt and without error
// screens. Returns true only when the file was written.
bool CProfileData::SaveAtQuit()
{
    // The storage thread would wait for itself in the join below and never return.
    if (s_uProfileDataStorageThread.load() == GetCurrentThreadId())
    {
        ORVEX_REPORT("CProfileData::SaveAtQuit", "Asked on the storage thread; not saved !");
        return false;
    }
    // Whatever the storage thread has queued is written first.
    CThread::Join();
    if (!m_bProfileLoaded)
    {
        OrvexRunLog("profile not saved at quit: it was never loaded");
        return false;
    }
    // Read after the join, so the outcome of a load that was still queued is taken into account.
    if (m_bSavesHeld.load())
    {
        OrvexRunLog("profile not saved at quit: %s could not be read and is kept", SProfile::FILE_NAME);
        return false;
    }
    if (!m_aProfiles[0].m_bValid)
        return false;
    COrvexEngine* pEngine = GetOrvexEngine();
    CSaveManager* pSaveManager = pEngine ? pEngine->GetSaveManager() : nullptr;
    if (!pSaveManager)
        return false;
    PrepareForSave();
    // m_WritingSave belongs to the storage thread, which has ended by now, so it can be filled
    // without the lock.
    CopyForSave(m_WritingSave);
    CProfileFileRecord record(&m_WritingSave, nullptr);
    CSaveFile file(SProfile::FILE_NAME, &record, SProfile::FILE_TAG);
    file.RequestSave(&record);
    pSaveManager->ExecuteOperations();
    if (file.GetStatus() != SAVE_FILE_STATUS_OK)
    {
        OrvexRunLog("profile not saved at quit: the file could not be written; the previous one is kept");
        return false;
    }
    OrvexRunLog("profile saved at quit (%s)", CNandFile::GetFullPath(SProfile::FILE_NAME).GetBuffer());
    return true;
}

void CProfileData::OnQuitRequested(int32_t) { SaveAtQuit(); }

// Gives 0 to 4 and never NO_RATING: without rating data or with negative stars the result is 0,
// and 5 stars would become 4. A mission that has been played therefore always counts as rated.
int32_t CProfileData::RateScore(int32_t iMission, int32_t iScore)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CMissionRatingDescriptor* pRating = pGlobalData ? pGlobalData->m_missionRatingData.GetRating(iMission, iScore) : nullptr;
    if (!pRating || pRating->m_iStars < 0)
        return 0;
    return pRating->m_iStars > SMissionResult::MAX_RATING ? SMissionResult::MAX_RATING : pRating->m_iStars;
}

namespace
{
// The profile's difficulty as an index of its three result slots.
int32_t ProfileDataResultSlot(const SProfile& profile)
{
    // A difficulty outside 0 to 2 is recorded under normal, so 3 gives slot 1 and the array index
    // stays valid.
    const int32_t iDifficulty = profile.GetDifficulty();
    return (iDifficulty >= 0 && iDifficulty < SMissionProgress::DIFFICULTIES) ? iDifficulty : 1;
}
} // namespace

// Takes the finished run from the player's statistics into the profile in memory. Saving is left
// to the caller.
void CProfileData::RecordMissionResult(int32_t iMission, IMissionResultSource& source, int32_t iPlayer, int32_t iGameType)
{
    if (!ProfileDataCheckPlayer(iPlayer, "CProfileData::RecordMissionResult"))
        return;
    if (iMission < 0 || iMission >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CProfileData::RecordMissionResult", "There is no mission %d !", iMission);
        return;
    }
    SProfile& profile = m_aProfiles[iPlayer];
    CStatistics& statistics = m_aStatistics[iPlayer];
    profile.m_CareerStatistics.SetFlyingTime(statistics.m_Career.m_fFlyingTime);
    // An order count is filled in only while the profile's is still 0: with 7 in the statistics, 0
    // becomes 7 but 5 stays 5.
    for (int32_t i = 0; i < SCareerStatistics::ORDER_KINDS; ++i)
        if (profile.m_CareerStatistics.m_aiOrderCounts[i] == 0 && statistics.m_Career.m_aiOrderCounts[i] >= 0)
            profile.m_CareerStatistics.m_aiOrderCounts[i] = statistics.m_Career.m_aiOrderCounts[i];
    if (iMission >= SProfile::FIRST_QUICK_PLAY_MISSION)
    {
        // Mission 30 is entry 0 and mission 38 entry 8; the check at the top keeps larger numbers
        // out.
        int32_t& iBest = profile.m_aiQuickPlayBestScores[iMission - SProfile::FIRST_QUICK_PLAY_MISSION];
        if (statistics.m_iQuickPlayScore > iBest)
            iBest = statistics.m_iQuickPlayScore;
    }
    const int32_t iScore = statistics.m_Current.m_iScore;
    const int32_t iRating = RateScore(iMission, iScore);
    // Mission progress belongs to player 0 playing alone on the screen; for player 1 or split
    // screen only the career figures and quick-play best above are updated.
    if (iPlayer == 0 && (iGameType & GAME_TYPE_SPLIT_SCREEN) == 0)
    {
        SMissionResult& result = profile.m_aMissionProgress[iMission].m_aResults[ProfileDataResultSlot(profile)];
        const bool bQuickPlayMode = (iGameType & (GAME_TYPE_FREE_FOR_ALL | GAME_TYPE_SURVIVAL)) != 0;
        // An equal rating also enters, so objective states and statistics are those of the latest
        // run with the best rating, not of the one with the highest score. A first run always
        // enters, since its rating of at least 0 beats -1.
        if (iRating >= result.m_iBestSoloRating)
        {
            // A first rating has nothing to improve on and does not set the flag.
            if (result.m_iBestSoloRating != SMissionResult::NO_RATING)
                statistics.SetBestRatingImproved();
            result.m_iBestSoloRating = iRating;
            for (int32_t i = 0; i < SMissionResult::OBJECTIVES; ++i)
            {
                result.m_aiPrimaryObjectiveStates[i] = source.GetPrimaryObjectiveState(i);
                result.m_aiSecondaryObjectiveStates[i] = source.GetSecondaryObjectiveState(i);
            }
            if (!bQuickPlayMode)
            {
                // Added before the copy below, so that the stored best run includes these objects.
                statistics.m_Current.m_iTeam0Destroyed += source.CountDestroyedRootObjects(0);
                statistics.m_Current.m_iTeam1Destroyed += source.CountDestroyedRootObjects(1);
            }
            result.m_BestRunStatistics = statistics.m_Current;
        }
        // Independent of the rating: a run rated lower can still raise the best score.
        if (iScore > result.m_iBestScore)
            result.m_iBestScore = iScore;
        if (source.AreAllSecondaryObjectivesAccomplished())
            statistics.SetAllSecondaryObjectivesDone();
        if (!bQuickPlayMode)
        {
            // Has to come before the medals are queried, as it works out which were achieved in
            // this run. Flags are only ever set below, so a medal won earlier is not lost in a
            // weaker run.
            source.EvaluateMedals();
            CGlobalData* pGlobalData = CGlobalData::GetInstance();
            if (const SMissionMedalDesc* pMedals = pGlobalData ? pGlobalData->m_medalData.GetMissionMedalDesc(iMission) : nullptr)
                for (int32_t i = 0; i < SMissionProgress::MISSION_MEDALS; ++i)
                    if (source.IsMedalAchieved(pMedals->m_aEntries[i].m_iMedalId))
                        profile.m_aMissionProgress[iMission].m_abMissionMedalWon[i] = 1;
        }
    }
    OrvexRunLog("profile: result of mission %d recorded (rating %d, score %d)", static_cast<int>(iMission),
                static_cast<int>(iRating), static_cast<int>(iScore));
}

// Rates the two players' scores as one and stores the result in player 0's profile. The sum is
// made in 64 bits and then limited: 2,000,000,000 and 1,000,000,000 give 2,147,483,647.
// Objectives, medals and best-run statistics are not touched.
void CProfileData::RecordCoopMissionResult(int32_t iMission)
{
    if (iMission < 0 || iMission >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CProfileData::RecordCoopMissionResult", "There is no mission %d !", iMission);
        return;
    }
    // Two scores near the top of their 32 bits add up to the top, not round past it.
    const int32_t iCombined = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(m_aStatistics[0].m_Current.m_iScore) + m_aStatistics[1].m_Current.m_iScore,
                            INT32_MIN, INT32_MAX));
    const int32_t iRating = RateScore(iMission, iCombined);
    SProfile& profile = m_aProfiles[0];
    SMissionResult& result = profile.m_aMissionProgress[iMission].m_aResults[ProfileDataResultSlot(profile)];
    // The combined score counts towards the general best as well as the co-op best below, so
    // GetTotalBestScore includes it.
    if (iCombined > result.m_iBestScore)
        result.m_iBestScore = iCombined;
    // Works like the solo rating: the first result always beats -1, and only a later one that
    // reaches the best is flagged.
    if (iRating >= result.m_iBestCoopRating)
    {
        if (result.m_iBestCoopRating != SMissionResult::NO_RATING)
            m_aStatistics[0].SetBestRatingImproved();
        result.m_iBestCoopRating = iRating;
    }
    if (iCombined > result.m_iBestCoopScore)
        result.m_iBestCoopScore = iCombined;
    OrvexRunLog("profile: co-op result of mission %d recorded (rating %d, score %d)", static_cast<int>(iMission),
                static_cast<int>(iRating), static_cast<int>(iCombined));
}
