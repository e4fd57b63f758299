// One local player's persistent record: options, campaign progress per mission and difficulty,
// quick-play bests, unlocked planes, decal choices, career statistics, the pilot name and the
// store user that owns it. The profile manager (CProfileData) keeps two of them and a default
// one, and saves player 0's as "profile.bin" (tag 25) through the save-file layer. Other code
// reads the fields directly; the observed options (invert Y, vibration, controller type and
// steering scheme) are changed through their setters, which fire their notifiers.
//
// The file holds the payload below (14,463 bytes plus the name) in the save file's envelope.
// Reading is all or nothing: the image is parsed into a fresh record, whose length, name and
// enumerations are checked (and its statistics, scores and flags brought into their ranges),
// and only a whole valid profile is taken over.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "OrvexEngine/Interface/Useful/IO/Serializable.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <atomic>
#include <cstdint>

// One mission at one difficulty.
struct SMissionResult
{
    static constexpr int32_t OBJECTIVES = 2;
    // an objective state that says the mission has no such objective
    static constexpr int32_t OBJECTIVE_NONE = 3;
    static constexpr int32_t NO_RATING = -1;
    static constexpr int32_t MAX_RATING = 4;

    SMissionResult();

    int32_t m_iBestSoloRating = NO_RATING;   // 0-4, -1 never rated
    int32_t m_iBestCoopRating = NO_RATING;   // 0-4, -1 never rated
    int32_t m_iBestScore = 0;
    int32_t m_iBestCoopScore = 0;
    int32_t m_aiPrimaryObjectiveStates[OBJECTIVES];
    int32_t m_aiSecondaryObjectiveStates[OBJECTIVES];
    SMissionStatistics m_BestRunStatistics;  // the best solo run's statistics
};

// One mission's progress.
struct SMissionProgress
{
    static constexpr int32_t DIFFICULTIES = 3;
    static constexpr int32_t MISSION_MEDALS = 3;

    SMissionResult m_aResults[DIFFICULTIES];   // by difficulty 0, 1, 2
    uint8_t m_bUnlocked = 0;
    uint8_t m_abMissionMedalWon[MISSION_MEDALS] = {};
};

// Why a profile image was refused.
enum EProfileReadResult : int32_t
{
    PROFILE_READ_OK = 0,
    // The image ends before the last field.
    PROFILE_READ_SHORT = 1,
    // The pilot name's length is negative, beyond the cap or beyond the bytes left.
    PROFILE_READ_BAD_NAME = 2,
    // The payload does not end within the padding before the tag: a record of another layout.
    PROFILE_READ_OTHER_LAYOUT = 3,
};

struct SProfile : public ISerializable
{
    static constexpr const char* FILE_NAME = "profile.bin";
    static constexpr int32_t FILE_TAG = 25;
    // bytes of the payload besides the pilot name's own bytes
    static constexpr int32_t PAYLOAD_SIZE_WITHOUT_NAME = 14463;
    static constexpr int32_t MISSIONS = 39;           // 0-29 campaign, 30-38 quick-play maps
    static constexpr int32_t SAVED_MISSIONS = 30;     // only the campaign's progress is saved
    static constexpr int32_t FIRST_QUICK_PLAY_MISSION = 30;
    static constexpr int32_t QUICK_PLAY_MAPS = 9;
    static constexpr int32_t PLANES = 130;            // one flag per EPlanes value
    static constexpr int32_t LANGUAGES = 8;           // 0 English .. 7 Russian
    static constexpr int32_t CAMERA_VIEWS = 3;
    static constexpr int32_t KILL_CAMERA_FREQUENCIES = 4; // 0 off, 1 rare, 2 medium, 3 often
    static constexpr int32_t DECAL_NUMBERS = 100;     // two-digit decal file numbers
    // The lowest next mission: -1 none, -2, -3 and -4 the special scenes.
    static constexpr int32_t LOWEST_NEXT_MISSION = -4;
    // bytes of the longest pilot name a file may hold; longer names are cut when set
    static constexpr int32_t MAX_NAME_BYTES = 256;
    // bytes of padding the envelope puts between the payload and the tag, at most
    static constexpr int32_t MAX_ENVELOPE_PADDING = 31;
    // bytes of the envelope after the padding: tag and checksum
    static constexpr int32_t ENVELOPE_TRAILER = 8;
    // the save-date fields: year, month, day, hour, minute, second
    static constexpr int32_t DATE_FIELDS = 6;
    static constexpr int32_t RESERVED_BYTES = 4;

    // Decal slots in memory order; the file writes them cockpit, nose, wing.
    enum EDecal : int32_t
    {
        DECAL_NOSE_ART = 0,
        DECAL_WING_ART = 1,
        DECAL_COCKPIT_ART = 2,
        DECALS = 3,
    };

    // The notifiers empty, every mission locked with fresh results, quick-play bests 0, the
    // name empty, valid, decals 0, the career reset. The other defaults are the default
    // profile's (CProfileData).
    SProfile();
    ~SProfile() override;
    SProfile(const SProfile&) = delete;

    // Copies every saved field (the progress of missions 0-29 only, the name and the owner id
    // included; not the valid flag); observed fields go through their setters, the statistics'
    // observed counters included, so every notifier fires.
    SProfile& operator=(const SProfile& other);

    // The payload in the file's order.
    void Write(COStream& stream) override;
    // Takes the save file's image (payload, padding, tag, checksum) and, when it is a whole
    // valid profile, takes it over as the assignment does; otherwise reports and changes
    // nothing.
    void Read(CIStream& stream) override;

    // Parses the save file's image into a fresh record (its notifiers are not fired): the
    // fields in the file's order, a pilot name of 0 to MAX_NAME_BYTES bytes that fits before
    // the owner id, and a payload that ends within the padding before the tag. Enumerations
    // and indices outside their ranges take their defaults, and so do the statistics, scores and
    // flags (counts and scores below 0, times that are no number or not 0 to 2^31 s, flag bytes
    // other than 0 and 1), each reported as bad input of szSource (iRepaired counts them; past
    // the first 16 values of a load one line tells how many more). Anything else refuses the
    // image (reported too).
    static EProfileReadResult ParseImage(CIStream& stream, SProfile& fresh, int32_t& iRepaired,
                                         const char* szSource = FILE_NAME);
    // bytes of the payload Write puts out
    int32_t GetPayloadSize() const { return PAYLOAD_SIZE_WITHOUT_NAME + m_sPilotName.GetLength(); }
    // Every saved field equal (the fields Write puts out).
    bool SameSavedFields(const SProfile& other) const;

    // Observed options.
    void SetInvertYAxis(bool bInvert);
    void SetVibration(bool bVibration);
    void SetControllerType(CControllerManager::EManualControllerType eType);
    void SetPadSteeringScheme(CControllerManager::EManualControllerMode eMode);
    bool GetInvertYAxis() const { return m_bInvertYAxis; }
    bool GetVibration() const { return m_bVibration; }
    CControllerManager::EManualControllerType GetControllerType() const { return m_eControllerType; }
    CControllerManager::EManualControllerMode GetPadSteeringScheme() const { return m_ePadSteeringScheme; }
    // 0 easy, 1 normal, 2 hard; readable from any thread (the game-data tables ask for it).
    int32_t GetDifficulty() const { return m_iDifficulty.load(std::memory_order_relaxed); }
    void SetDifficulty(int32_t iDifficulty) { m_iDifficulty.store(iDifficulty, std::memory_order_relaxed); }

    // Sets the name, cut to MAX_NAME_BYTES bytes (at a character boundary of UTF-8 text).
    void SetPilotName(const char* szName);
    const OrvexString& GetPilotName() const { return m_sPilotName; }

    // The operating system's language (the OS manager's; 0 without an engine object) while the
    // use-system-language flag is set, else the stored one.
    int32_t GetSubtitlesLanguage() const;
    int32_t GetSubtitlesLanguage(int32_t iSystemLanguage) const;
    // 0 while the flag is set, else the stored one.
    int32_t GetSpeechLanguage() const;
    // Stores it; when the flag was set, clears it and sets the speech language to 0.
    void SetSubtitlesLanguage(int32_t iLanguage);
    // Stores it; when the flag was set, clears it and sets the subtitles language to the
    // operating system's.
    void SetSpeechLanguage(int32_t iLanguage);
    void SetSpeechLanguage(int32_t iLanguage, int32_t iSystemLanguage);

    // Best solo rating of a mission at a difficulty (a negative one reads as -1); difficulty 3
    // gives the best of the three. -1 for a mission or difficulty outside the record.
    int32_t GetBestSoloRating(int32_t iMission, int32_t iDifficulty) const;
    // The better of the best solo and co-op ratings; difficulty 3: the best of all six.
    int32_t GetBestRating(int32_t iMission, int32_t iDifficulty) const;
    // Missions 0-29: the sum of each mission's best score over the difficulties (at least 0).
    int32_t GetTotalBestScore() const;
    // The career flying time in whole seconds.
    int32_t GetFlyTimeSeconds() const;
    // The quick-play best of a map, missions 30-38; 0 (reported) for any other.
    int32_t GetQuickPlayBest(int32_t iMission) const;

    int32_t m_aiSaveDate[DATE_FIELDS] = {};   // of the last save: year, month 1-12, day, h, min, s
    int32_t m_iSubtitlesLanguage = 0;
    int32_t m_iSpeechLanguage = 0;
    uint8_t m_bUseSystemLanguage = 1;
    uint8_t m_bShowSubtitles = 1;
    bool m_bInvertYAxis = false;
    TFunctorArrayOneArg<const bool&> m_InvertYAxisChanged;
    bool m_bVibration = true;
    TFunctorArrayOneArg<const bool&> m_VibrationChanged;
    int32_t m_iCameraView = 0;                 // 0-2
    float m_fMouseSensitivity = 1.0f;
    int32_t m_iSoundEffectsVolume = 70;        // percent
    int32_t m_iMusicVolume = 37;               // percent
    int32_t m_iVoicesVolume = 70;              // percent
    int32_t m_iReservedOption = 50;            // saved and loaded only
    CControllerManager::EManualControllerType m_eControllerType = CControllerManager::EMCT_KEYBOARD_MOUSE;
    TFunctorArrayOneArg<const CControllerManager::EManualControllerType&> m_ControllerTypeChanged;
    CControllerManager::EManualControllerMode m_ePadSteeringScheme = CControllerManager::EMCM_POINTER;
    TFunctorArrayOneArg<const CControllerManager::EManualControllerMode&> m_PadSteeringSchemeChanged;
    std::atomic<int32_t> m_iDifficulty{1};
    // a mission, -1 none, or -2, -3, -4 for the special scenes
    int32_t m_iNextMission = -1;
    uint8_t m_aReservedBytes[RESERVED_BYTES] = {};
    SMissionProgress m_aMissionProgress[MISSIONS];
    int32_t m_aiQuickPlayBestScores[QUICK_PLAY_MAPS] = {};
    uint8_t m_abPlaneUnlocked[PLANES] = {};
    int32_t m_iKillCameraFrequency = 2;
    uint8_t m_bHardcoreMode = 0;
    uint8_t m_bIntroSeen = 0;
    OrvexString m_sPilotName;
    uint8_t m_bValid = 1;                      // a profile whose flag is 0 is never saved; not saved
    uint8_t m_uReservedByte = 0;
    uint8_t m_bSpecialSceneMinus34Delivered = 0;
    uint8_t m_bSpecialSceneMinus2Delivered = 0;
    int32_t m_aiPlaneDecals[DECALS] = {};      // nose art, wing art, cockpit art
    uint64_t m_ulOwnerId = 0;                  // the store user that created the profile
    SCareerStatistics m_CareerStatistics;
};

// What the save-file layer reads and writes for the profile manager: writes a profile, and
// reads the image into a fresh record of its own, keeping the verdict.
class CProfileFileRecord : public ISerializable
{
public:
    // pWritten: the profile a save writes (null for a load). pRead: the fresh record a load
    // fills (null for a save).
    CProfileFileRecord(SProfile* pWritten, SProfile* pRead) : m_pWritten(pWritten), m_pRead(pRead) {}

    void Write(COStream& stream) override;
    void Read(CIStream& stream) override;

    bool WasRead() const { return m_bRead; }
    // The record a load fills.
    const SProfile* GetReadProfile() const { return m_pRead; }
    EProfileReadResult GetResult() const { return m_eResult; }
    int32_t GetRepairedCount() const { return m_iRepaired; }

private:
    SProfile* m_pWritten;
    SProfile* m_pRead;
    bool m_bRead = false;
    EProfileReadResult m_eResult = PROFILE_READ_OK;
    int32_t m_iRepaired = 0;
};
