// The profile manager: the two local players' profiles and statistics, the default profile they
// are reset from, player 0's profile file ("profile.bin") with its storage thread, the status of
// every storage operation and its error messages, the players' controller channels and
// presence, whether a second player has joined, and the scripts' unlock functions. It lives in
// the global game data (CGlobalData::GetProfileData).
//
// Threads. The profiles, statistics and notifiers belong to the main thread. Saves and loads
// run on a storage thread that the first queued operation starts and that ends when the queue
// is empty; the queue, the running flag and everything the two threads hand each other are
// guarded by one lock. A save writes a copy taken on the main thread when it was requested; a
// load fills a record of its own, which the main thread takes over (notifiers firing there)
// when LoadProfile sees it done. The storage thread shows the error messages, waits for their
// answers and fires the storage-status notifier, whose listeners must be thread-safe.
//
// The file is never lost: a file that cannot be read is left in place and no save replaces it
// until a load succeeds; a damaged file, a file of another layout and another user's file are
// set aside beside it (their names logged) before a new profile is written.
#pragma once

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Thread.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <string>
#include <cstdint>
#include <memory>

class COrvexEngine;
class CSaveFile;
class CStorageAccessIndicator;
class IPresenceManager;

// What a completed mission tells the profile manager about itself when its result is folded
// into a profile (the mission scene answers).
class IMissionResultSource
{
public:
    virtual ~IMissionResultSource() = default;
    // Objective 0 or 1: 0 in progress, 1 accomplished, 2 failed, 3 none.
    virtual int32_t GetPrimaryObjectiveState(int32_t iObjective) const = 0;
    virtual int32_t GetSecondaryObjectiveState(int32_t iObjective) const = 0;
    // False when the mission has no secondary objective.
    virtual bool AreAllSecondaryObjectivesAccomplished() const = 0;
    // Destroyed objects of the team (0 or 1) in the scene's "root" group; way points, turrets,
    // paratroopers, landing places, race points and frag objects do not count.
    virtual int32_t CountDestroyedRootObjects(int32_t iTeam) const = 0;
    // The end-of-mission medals are evaluated.
    virtual void EvaluateMedals() = 0;
    virtual bool IsMedalAchieved(int32_t iMedal) const = 0;
};

class CProfileData : public IUnlocksLuaListener, public CThread
{
public:
    static constexpr int32_t PLAYERS = 2;
    // Retries the player may ask for in a row before the operation is given up: a box that
    // answers at once (a machine without a desktop) would otherwise retry for ever.
    static constexpr int32_t MAX_RETRIES = 3;
    // The queue's operations.
    enum EOperation : int32_t
    {
        OPERATION_SAVE = 1,            // save player 0's profile
        OPERATION_LOAD = 2,            // load player 0's profile
        OPERATION_LOAD_SECOND = 3,     // load player 1's profile (nothing queues it)
    };
    // The load statuses HandleError knows besides the save file's (ESaveFileStatus).
    enum EStorageCode : int32_t
    {
        CODE_OTHER_OWNER = 1,   // the file belongs to another store user
        CODE_NO_SAVE_SPACE = 9, // the save folder is full
    };
    // System messages of the storage operations.
    enum EMessage : int32_t
    {
        MESSAGE_NO_SAVE_NO_RETRY = 32,
        MESSAGE_NO_SAVE_SPACE = 33,
        MESSAGE_SAVE_ERROR = 35,
        MESSAGE_LOAD_ERROR = 36,
        MESSAGE_OTHER_OWNER = 37,
    };
    // The answer of a message that means "yes, retry".
    static constexpr int32_t ANSWER_RETRY = 1;
    static constexpr int32_t ANSWER_NO = 2;

    // What the last load found of player 0's file.
    enum EFileState : int32_t
    {
        FILE_NOT_LOADED = 0,
        FILE_LOADED,          // read and taken over
        FILE_CREATED,         // there was none: written from the profile
        FILE_MISSING,         // there was none and none could be written
        FILE_SET_ASIDE,       // damaged or of another layout: set aside, the profile kept
        FILE_UNREADABLE,      // could not be read: left in place, the profile kept, no save over it
        FILE_OTHER_OWNER,     // another user's: set aside, the profile reset and saved
    };

    // The status of a storage operation, stored per player and passed to listeners.
    struct SStorageOperationStatus
    {
        int32_t m_iOperation = 0;           // 1 save, 2 load
        int32_t m_iPlayer = 0;
        uint8_t m_bSucceeded = 0;           // status 0 and the profile is the current user's
        uint8_t m_bAchievementsAllowed = 0;
        uint8_t m_bRetry = 0;               // the player asked to repeat the operation
    };

    // The default profile filled, both players reset (player 0 named after the store user),
    // the difficulty reader installed, and (with an engine object) the storage icon made and
    // the save at quit subscribed. Main thread.
    CProfileData();
    // Waits for the storage thread, then lets go of everything.
    ~CProfileData() override;
    CProfileData(const CProfileData&) = delete;
    CProfileData& operator=(const CProfileData&) = delete;

    // Player 0 or 1 (null, reported, for any other).
    SProfile* GetProfile(int32_t iPlayer);
    CStatistics* GetStatistics(int32_t iPlayer);
    SProfile& GetDefaultProfile() { return m_DefaultProfile; }

    bool IsProfileLoaded() const { return m_bProfileLoaded != 0; }
    bool IsSecondPlayerJoined() const { return m_bSecondPlayerJoined != 0; }
    void SetSecondPlayerJoined();
    bool IsPlayerSignedIn(int32_t iPlayer) const;
    // Presence none, channel -1, profile reset and the flag cleared for player 1.
    void RemoveSecondPlayer();

    // Stores the channel; a channel another player holds (not -1 or -2) is reported, and kept.
    void SetPlayerChannel(int32_t iPlayer, int32_t iChannel);
    int32_t GetPlayerChannel(int32_t iPlayer) const;
    // Tells the presence manager when the player's state changes.
    void SetPresence(int32_t iState, int32_t iPlayer);
    int32_t GetPresence(int32_t iPlayer) const;

    SStorageOperationStatus GetLastStorageStatus(int32_t iPlayer) const;
    // As a storage operation leaves it (players 0 and 1; others ignored).
    void SetLastStorageStatus(int32_t iPlayer, const SStorageOperationStatus& status)
    {
        if (iPlayer >= 0 && iPlayer < PLAYERS)
            m_aLastStatus[iPlayer] = status;
    }
    // 0.8 easy, 1.0 normal, 1.2 anything else.
    static float GetDifficultyScoreMultiplier(int32_t iDifficulty);

    // Queues a save of player 0's profile: a copy of it as it is now, its save date refreshed
    // and the career statistics taken in. A save waiting behind the running operation takes
    // the new copy instead of a second save being queued. Nothing once the engine quits. Main
    // thread. The reason, when given, names the save in the run log once it is written
    // ("profile saved (mission result)"); the reasons of saves that wait together are joined.
    void RequestSave(const char* szReason = nullptr);
    // Loads player 0's profile once: queues the load and keeps the engine alive with idle
    // frames until it is done, then takes the loaded profile over (or keeps the current one),
    // applies its volumes, texts and message screens, and logs what became of the file. Main
    // thread.
    void LoadProfile();
    // Writes player 0's profile now, on the calling thread, after the storage thread has
    // finished: the game is ending. False (logged) when nothing was written.
    bool SaveAtQuit();

    // The player's statistics folded into the player's profile at a mission's completion: the
    // career flying time and order counts; a quick-play map's best; and for player 0 outside
    // split screen the rating of the score at the profile's difficulty, the best rating with the
    // objective states, the team counts of the root group and the best run's statistics, the
    // best score, the secondary-objectives flag and the mission medals. A run-log line "profile:
    // result of mission N recorded (rating R, score S)". A mission outside the profile's, or a
    // player other than 0 or 1, is reported and records nothing. Main thread.
    void RecordMissionResult(int32_t iMission, IMissionResultSource& source, int32_t iPlayer, int32_t iGameType);
    // A split-screen mission's completion: the two players' combined score into player 0's best
    // score, best co-op rating and best co-op score of the mission.
    void RecordCoopMissionResult(int32_t iMission);
    // The rating (0 .. 4) of a score in a mission at the current difficulty; 0 without ratings.
    static int32_t RateScore(int32_t iMission, int32_t iScore);

    // Player p = the default profile, statistics reset, a random name (player 0: the store
    // user's name), valid, presence none, status cleared; then profile reset A and B fire.
    void ResetProfile(int32_t iPlayer);
    // One of seven names by the game's generator, never player 0's current one.
    OrvexString RandomPilotName() const;

    // The scripts' unlock functions, on player 0's profile.
    void SetNextMission(int32_t iMission) override;
    void UnlockPlane(int32_t iPlane) override;
    void UnlockMission(int32_t iMission) override;
    int32_t GetBestMissionRating(int32_t iMission) override;
    bool IsMissionUnlocked(int32_t iMission) const;

    // Notifiers.
    TFunctorArrayOneArg<const SStorageOperationStatus&>& GetStorageStatusFunctors() { return m_StorageStatusChanged; }
    TFunctorArrayOneArg<int>& GetProfileResetAFunctors() { return m_ProfileResetA; }
    TFunctorArrayOneArg<int>& GetProfileResetBFunctors() { return m_ProfileResetB; }
    TFunctorArrayOneArg<int>& GetProfileLoadedFunctors() { return m_ProfileLoaded; }
    TFunctorArrayOneArg<EPlanes>& GetPlaneUnlockedFunctors() { return m_PlaneUnlocked; }

    EFileState GetFileState() const { return m_eFileState.load(); }
    // The name the last load set the file aside under; empty when it did not.
    OrvexString GetSetAsideName() const;
    // Whether saves are held back because the file could not be read.
    bool AreSavesHeld() const { return m_bSavesHeld.load(); }
    // Operations queued or running.
    int32_t GetQueuedCount() const;
    bool IsStorageThreadRunning() const;
    const CStorageAccessIndicator* GetStorageIndicator() const { return m_pStorageIndicator; }
    // The storage indicator's frame (main thread); nothing without one. The run log says when
    // a frame first finds the icon showing, and when it first finds it gone again.
    void UpdateStorageIndicator(float fDt);

    // Starts the storage thread unless it runs; called with the queue's lock held.
    void Start() override;

    // What a load of the profile file found, after the save file's load and the record's read:
    // a damaged file, one of another layout and another user's file are set aside (sSetAside
    // their new name, empty when the rename failed: the file then stays and counts as
    // unreadable); iCode becomes the status HandleError takes; bInPlace says whether a retry
    // could read the file again.
    static EFileState ClassifyLoad(CSaveFile& file, const CProfileFileRecord& record, uint64_t ulCurrentUser,
                                   int32_t& iCode, OrvexString& sSetAside, bool& bInPlace);

protected:
    // The storage thread: runs the queue dry, then ends.
    void Run() override;
    // Appends an operation to the queue and starts the thread unless it runs.
    void QueueOperation(int32_t iOperation);
    // Turns the result of an operation into its status: the error message and its answer. A
    // retry the player asks for is made unless szNoRetry says why not (reported and logged).
    SStorageOperationStatus HandleError(CSaveFile& file, int32_t iPlayer, int32_t iOperation, int32_t iCode,
                                        const char* szNoRetry);

private:
    // What a load hands the main thread.
    struct SLoadResult
    {
        std::unique_ptr<SProfile> m_pProfile;  // the record read; taken over when it succeeded
        SStorageOperationStatus m_Status;
        EFileState m_eState = FILE_NOT_LOADED;
        OrvexString m_sSetAsideName;
        bool m_bReady = false;
    };

    void FillDefaultProfile();
    void StartIfIdle();
    // The storage thread's operations.
    void SavePlayer(int32_t iPlayer);
    void LoadPlayer(int32_t iPlayer);
    // Shows a system message and waits for the answer (ANSWER_NO when it has none).
    int32_t ShowAndWait(int32_t iMessage);
    // Main thread: takes a finished load over.
    void ApplyLoad(int32_t iPlayer);
    void ApplyAfterLoadSettings();
    void LogFileState() const;
    // Player 0's profile takes the date and career statistics of now (its notifiers fire).
    void PrepareForSave();
    // The copy a save writes.
    void CopyForSave(SProfile& copy) const;
    void OnQuitRequested(int32_t iCode);
    static int32_t ReadFirstPlayerDifficulty();

    std::unique_ptr<IPresenceManager> m_pPresenceManager;
    SProfile m_DefaultProfile;
    SProfile m_aProfiles[PLAYERS];
    std::atomic<uint8_t> m_abLoadDone[PLAYERS];
    int32_t m_aiPresenceState[PLAYERS] = {};
    CStatistics m_aStatistics[PLAYERS];
    uint8_t m_bProfileLoaded = 0;
    uint8_t m_bSecondPlayerJoined = 0;
    TFunctorArrayOneArg<const SStorageOperationStatus&> m_StorageStatusChanged;
    TFunctorArrayOneArg<int> m_ProfileResetA;
    TFunctorArrayOneArg<int> m_ProfileResetB;
    TFunctorArrayOneArg<int> m_ProfileLoaded;
    TFunctorArrayOneArg<EPlanes> m_PlaneUnlocked;
    SStorageOperationStatus m_aLastStatus[PLAYERS];
    int32_t m_aiChannels[PLAYERS] = {-1, -1};

    mutable CRITICAL_SECTION m_QueueLock;   // the queue and everything below that says so
    CVectorSimple<int32_t> m_vQueue{5, 1.5f};
    bool m_bThreadRunning = false;
    SProfile m_PendingSave;                 // under the lock: the copy the next save writes
    SProfile m_LoadDefault;                 // under the lock: what a missing file is made of
    SLoadResult m_aLoads[PLAYERS];          // under the lock
    OrvexString m_sSetAsideName;            // under the lock

    SProfile m_WritingSave;                 // the storage thread's: the copy being written
    std::string m_sPendingReason;           // under the lock: why the next save writes
    std::string m_sWritingReason;           // the storage thread's: why this one writes
    std::atomic<EFileState> m_eFileState{FILE_NOT_LOADED};
    std::atomic<bool> m_bSavesHeld{false};
    CStorageAccessIndicator* m_pStorageIndicator = nullptr; // owned
    bool m_bIndicatorSeen = false; // main thread: a frame found the icon showing
    COrvexEngine* m_pQuitEngine = nullptr;  // the engine whose quit event is subscribed
};
