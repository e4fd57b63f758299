/*
 * Holds a player's saved options, mission progress, scores and statistics, and turns them into a
 * byte image and back. Write emits the fields in a fixed order; ParseImage takes them back in that
 * order, refuses images whose size does not fit, then repairs single values out of range.
 * SProfile::Read parses into a temporary and assigns it, while CProfileFileRecord::Read parses
 * straight into the profile m_pRead points to. Four options have setters that fire change events,
 * and assignment uses them too. A saved field has to appear in Write, ParseImage, the assignment
 * operator and SameSavedFields alike.
 */
#include "Game/GlobalData/ProfileData/Profile.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// percent, the volume range
constexpr int32_t PROFILE_MAX_VOLUME = 100;
// the largest mouse sensitivity a profile may hold; the options offer far less
constexpr float PROFILE_MAX_MOUSE_SENSITIVITY = 100.0f;
// s, the longest time a profile's statistics may hold (2^31 s, some 68 years)
constexpr float PROFILE_MAX_SECONDS = 2147483648.0f;
// statistics, scores and flags out of range told one by one; the rest of a load only counted
constexpr int32_t PROFILE_MAX_VALUE_REPORTS = 16;

int32_t ProfileSystemLanguage()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    return pOS ? pOS->GetLanguage() : 0;
}

// The raw bits let SameSavedFields compare exactly: a NaN equals the same NaN and 0.0 differs from
// -0.0, where == would answer the other way round. memcpy reads them without breaking the aliasing
// rules.
uint32_t ProfileFloatBits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}
} // namespace

SMissionResult::SMissionResult()
{
    for (int i = 0; i < OBJECTIVES; ++i)
    {
        m_aiPrimaryObjectiveStates[i] = OBJECTIVE_NONE;
        m_aiSecondaryObjectiveStates[i] = OBJECTIVE_NONE;
    }
}

SProfile::SProfile() { m_CareerStatistics.Reset(); }

SProfile::~SProfile() = default;

// Copies field by field, because the invert, vibration, controller and steering values go through
// their setters, so that listeners of this profile hear of the new values. The event members are
// not copied, so this object keeps its own listeners.
SProfile& SProfile::operator=(const SProfile& other)
{
    // Without this test a self-assignment would fire the four change events with nothing changed.
    if (this == &other)
        return *this;
    for (int i = 0; i < DATE_FIELDS; ++i)
        m_aiSaveDate[i] = other.m_aiSaveDate[i];
    m_iSubtitlesLanguage = other.m_iSubtitlesLanguage;
    m_iSpeechLanguage = other.m_iSpeechLanguage;
    m_bUseSystemLanguage = other.m_bUseSystemLanguage;
    m_bShowSubtitles = other.m_bShowSubtitles;
    // This event and the next fire before the later fields are copied, so a listener called at
    // this point would still find this profile's old missions, scores and name.
    SetInvertYAxis(other.m_bInvertYAxis);
    SetVibration(other.m_bVibration);
    m_iCameraView = other.m_iCameraView;
    m_fMouseSensitivity = other.m_fMouseSensitivity;
    m_iSoundEffectsVolume = other.m_iSoundEffectsVolume;
    m_iMusicVolume = other.m_iMusicVolume;
    m_iVoicesVolume = other.m_iVoicesVolume;
    m_iReservedOption = other.m_iReservedOption;
    SetControllerType(other.m_eControllerType);
    SetPadSteeringScheme(other.m_ePadSteeringScheme);
    SetDifficulty(other.GetDifficulty());
    m_iNextMission = other.m_iNextMission;
    for (int i = 0; i < RESERVED_BYTES; ++i)
        m_aReservedBytes[i] = other.m_aReservedBytes[i];
    for (int iMission = 0; iMission < SAVED_MISSIONS; ++iMission)
        m_aMissionProgress[iMission] = other.m_aMissionProgress[iMission];
    for (int i = 0; i < QUICK_PLAY_MAPS; ++i)
        m_aiQuickPlayBestScores[i] = other.m_aiQuickPlayBestScores[i];
    for (int i = 0; i < PLANES; ++i)
        m_abPlaneUnlocked[i] = other.m_abPlaneUnlocked[i];
    m_iKillCameraFrequency = other.m_iKillCameraFrequency;
    m_bHardcoreMode = other.m_bHardcoreMode;
    m_bIntroSeen = other.m_bIntroSeen;
    m_sPilotName = other.m_sPilotName;
    m_uReservedByte = other.m_uReservedByte;
    m_bSpecialSceneMinus34Delivered = other.m_bSpecialSceneMinus34Delivered;
    m_bSpecialSceneMinus2Delivered = other.m_bSpecialSceneMinus2Delivered;
    for (int i = 0; i < DECALS; ++i)
        m_aiPlaneDecals[i] = other.m_aiPlaneDecals[i];
    m_ulOwnerId = other.m_ulOwnerId;
    m_CareerStatistics = other.m_CareerStatistics;
    return *this;
}

// The fields written here carry no names, so position alone gives a value its meaning: an
// insertion, removal or swap has to be made in ParseImage as well. The padding, tag and checksum
// that ParseImage expects behind the payload are not written here.
void SProfile::Write(COStream& stream)
{
    for (int32_t iField : m_aiSaveDate)
        stream << iField;
    stream << m_iSubtitlesLanguage << m_iSpeechLanguage;
    stream << m_bUseSystemLanguage << m_bShowSubtitles << static_cast<uint8_t>(m_bInvertYAxis ? 1 : 0)
           << static_cast<uint8_t>(m_bVibration ? 1 : 0);
    stream << m_iCameraView << m_fMouseSensitivity << m_iSoundEffectsVolume << m_iMusicVolume << m_iVoicesVolume
           << m_iReservedOption << static_cast<int32_t>(m_eControllerType) << static_cast<int32_t>(m_ePadSteeringScheme)
           << GetDifficulty() << m_iNextMission;
    for (uint8_t uByte : m_aReservedBytes)
        stream << uByte;
    for (int iMission = 0; iMission < SAVED_MISSIONS; ++iMission)
    {
        const SMissionProgress& progress = m_aMissionProgress[iMission];
        stream << progress.m_bUnlocked;
        for (uint8_t bWon : progress.m_abMissionMedalWon)
            stream << bWon;
        for (const SMissionResult& result : progress.m_aResults)
        {
            stream << result.m_iBestSoloRating << result.m_iBestCoopRating;
            result.m_BestRunStatistics.Write(stream);
            // The objective states alternate: primary 0, secondary 0, primary 1, secondary 1.
            // Writing one array after the other would exchange the middle two when ParseImage
            // reads them.
            stream << result.m_iBestScore << result.m_iBestCoopScore << result.m_aiPrimaryObjectiveStates[0]
                   << result.m_aiSecondaryObjectiveStates[0] << result.m_aiPrimaryObjectiveStates[1]
                   << result.m_aiSecondaryObjectiveStates[1];
        }
    }
    for (int32_t iScore : m_aiQuickPlayBestScores)
        stream << iScore;
    for (uint8_t bUnlocked : m_abPlaneUnlocked)
        stream << bUnlocked;
    stream << m_iKillCameraFrequency;
    stream << m_bHardcoreMode << m_bIntroSeen << m_uReservedByte << m_bSpecialSceneMinus34Delivered
           << m_bSpecialSceneMinus2Delivered;
    // Written by name instead of by looping over the array, so the saved order stays cockpit,
    // nose, wing whatever the numbers of the enumerators.
    stream << m_aiPlaneDecals[DECAL_COCKPIT_ART] << m_aiPlaneDecals[DECAL_NOSE_ART] << m_aiPlaneDecals[DECAL_WING_ART];
    m_CareerStatistics.Write(stream);
    // ParseImage expects a length in front of the text. With only the owner id behind the name, it
    // can check that length against the bytes left before it reads any of the text.
    stream << m_sPilotName;
    stream << m_ulOwnerId;
}

namespace
{
// A parsed record's statistics, scores and flags: a count or score below 0 takes 0, a time that is
// no number or not 0 to 2^31 s takes 0, a flag byte other than 0 and 1 takes its default (mission
// 0 unlocked, subtitles shown and the system's language used; every other flag clear). Each
// counts in iRepaired.
void ProfileRepairValues(SProfile& fresh, int32_t& iRepaired, const char* szSource)
{
    static const char* const METHOD = "SProfile::Read";
    // A damaged file may hold thousands of such values: the first few are told with where they
    // stand, the others only counted. Each name is made only for a value that is told.
    int32_t iValues = 0;
    // Counts the value as repaired and answers whether it may still be reported: true for bad
    // values 1 to 16, false from the 17th on. It has to be called exactly once for each bad value,
    // or both totals go wrong.
    auto told = [&]() {
        ++iRepaired;
        return ++iValues <= PROFILE_MAX_VALUE_REPORTS;
    };
    auto count = [&](int32_t& iValue, auto name) {
        if (iValue >= 0)
            return;
        if (told())
            ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "%s %d is below 0; 0 is used", name().c_str(), iValue);
        iValue = 0;
    };
    auto seconds = [&](float& fValue, auto name) {
        // The test asks for what is allowed, not for what is wrong: a NaN fails both comparisons
        // and so is replaced by 0.
        if (fValue >= 0.0f && fValue <= PROFILE_MAX_SECONDS)
            return;
        if (told())
            ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "%s %g s is not 0 to %g s; 0 is used", name().c_str(),
                                   static_cast<double>(fValue), static_cast<double>(PROFILE_MAX_SECONDS));
        fValue = 0.0f;
    };
    auto flag = [&](uint8_t& uValue, uint8_t uDefault, auto name) {
        if (uValue <= 1)
            return;
        if (told())
            ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "%s %u is not 0 or 1; %u is used", name().c_str(),
                                   static_cast<unsigned>(uValue), static_cast<unsigned>(uDefault));
        uValue = uDefault;
    };
    // The rows of a statistics record, named after where the record stands.
    auto rows = [&](auto& statistics, auto where) {
        // Real rows go to the first callback and whole-number rows to the second, so times get the
        // seconds check and counts the below-zero check. A bad row is named by its place, such as
        // "mission 3 at difficulty 1: the best run's ", followed by the row's own name.
        statistics.ForEachSavedRow(
            [&](const char* szRow, float& fValue) { seconds(fValue, [&] { return where() + szRow; }); },
            [&](const char* szRow, int32_t& iValue) { count(iValue, [&] { return where() + szRow; }); });
    };

    for (int iMission = 0; iMission < SProfile::SAVED_MISSIONS; ++iMission)
    {
        SMissionProgress& progress = fresh.m_aMissionProgress[iMission];
        const auto mission = [iMission] { return "mission " + std::to_string(iMission); };
        // The first mission is open in a new profile.
        flag(progress.m_bUnlocked, iMission == 0 ? 1 : 0, [&] { return mission() + "'s unlocked flag"; });
        for (int i = 0; i < SMissionProgress::MISSION_MEDALS; ++i)
            flag(progress.m_abMissionMedalWon[i], 0, [&] { return mission() + "'s medal " + std::to_string(i) + " flag"; });
        for (int d = 0; d < SMissionProgress::DIFFICULTIES; ++d)
        {
            SMissionResult& result = progress.m_aResults[d];
            const auto where = [&] { return mission() + " at difficulty " + std::to_string(d) + ": "; };
            count(result.m_iBestScore, [&] { return where() + "the best score"; });
            count(result.m_iBestCoopScore, [&] { return where() + "the best co-op score"; });
            rows(result.m_BestRunStatistics, [&] { return where() + "the best run's "; });
        }
    }
    for (int i = 0; i < SProfile::QUICK_PLAY_MAPS; ++i)
        count(fresh.m_aiQuickPlayBestScores[i],
              [i] { return "the quick-play best score of mission " + std::to_string(SProfile::FIRST_QUICK_PLAY_MISSION + i); });
    for (int i = 0; i < SProfile::PLANES; ++i)
        flag(fresh.m_abPlaneUnlocked[i], 0, [i] { return "plane " + std::to_string(i) + "'s unlocked flag"; });
    flag(fresh.m_bUseSystemLanguage, 1, [] { return std::string("the use-system-language flag"); });
    flag(fresh.m_bShowSubtitles, 1, [] { return std::string("the show-subtitles flag"); });
    flag(fresh.m_bHardcoreMode, 0, [] { return std::string("the hardcore-mode flag"); });
    flag(fresh.m_bIntroSeen, 0, [] { return std::string("the intro-seen flag"); });
    flag(fresh.m_bSpecialSceneMinus34Delivered, 0, [] { return std::string("the flag of special scenes -3 and -4"); });
    flag(fresh.m_bSpecialSceneMinus2Delivered, 0, [] { return std::string("the flag of special scene -2"); });
    rows(fresh.m_CareerStatistics, [] { return std::string("the career's "); });
    // With 20 bad values, 16 were told above and this line speaks of 4 more.
    if (iValues > PROFILE_MAX_VALUE_REPORTS)
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "%d more statistics, scores or flags out of their ranges took their "
                               "defaults", iValues - PROFILE_MAX_VALUE_REPORTS);
}
} // namespace

// Works in stages: find where the payload must end, read the fixed part, check and read the name,
// check the end, and only then repair values. A refusal can leave fresh partly filled with
// unchecked values, so it may be used only after PROFILE_READ_OK; iRepaired then tells how many
// values were replaced. The image has to be the last thing in the stream, because its end is taken
// from the stream's end.
EProfileReadResult SProfile::ParseImage(CIStream& stream, SProfile& fresh, int32_t& iRepaired, const char* szSource)
{
    static const char* const METHOD = "SProfile::Read";
    iRepaired = 0;

    // The image's end: the tag and the checksum follow the payload and its padding.
    const int32_t iStart = stream.GetPostion();
    stream.SeekEnd();
    const int32_t iTrailer = stream.GetPostion() - ENVELOPE_TRAILER;
    stream.Seek(iStart);
    if (stream.HasError() || iTrailer < iStart)
    {
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "the image is too short for a profile; it is refused");
        return PROFILE_READ_SHORT;
    }

    for (int32_t& iField : fresh.m_aiSaveDate)
        stream >> iField;
    stream >> fresh.m_iSubtitlesLanguage >> fresh.m_iSpeechLanguage;
    // These two are bytes in the image but bools in the record. Any value other than 0 counts as
    // true, so they need no repair later.
    uint8_t uInvert = 0;
    uint8_t uVibration = 1;
    stream >> fresh.m_bUseSystemLanguage >> fresh.m_bShowSubtitles >> uInvert >> uVibration;
    fresh.m_bInvertYAxis = uInvert != 0;
    fresh.m_bVibration = uVibration != 0;
    // Read as plain integers and converted only after the range checks further down, so that the
    // enumeration members do not receive a number outside their range.
    int32_t iControllerType = 0;
    int32_t iSteeringScheme = 0;
    int32_t iDifficulty = 0;
    stream >> fresh.m_iCameraView >> fresh.m_fMouseSensitivity >> fresh.m_iSoundEffectsVolume >> fresh.m_iMusicVolume >>
        fresh.m_iVoicesVolume >> fresh.m_iReservedOption >> iControllerType >> iSteeringScheme >> iDifficulty >>
        fresh.m_iNextMission;
    for (uint8_t& uByte : fresh.m_aReservedBytes)
        stream >> uByte;
    for (int iMission = 0; iMission < SAVED_MISSIONS; ++iMission)
    {
        SMissionProgress& progress = fresh.m_aMissionProgress[iMission];
        stream >> progress.m_bUnlocked;
        for (uint8_t& bWon : progress.m_abMissionMedalWon)
            stream >> bWon;
        for (SMissionResult& result : progress.m_aResults)
        {
            stream >> result.m_iBestSoloRating >> result.m_iBestCoopRating;
            result.m_BestRunStatistics.Read(stream);
            stream >> result.m_iBestScore >> result.m_iBestCoopScore >> result.m_aiPrimaryObjectiveStates[0] >>
                result.m_aiSecondaryObjectiveStates[0] >> result.m_aiPrimaryObjectiveStates[1] >>
                result.m_aiSecondaryObjectiveStates[1];
        }
    }
    for (int32_t& iScore : fresh.m_aiQuickPlayBestScores)
        stream >> iScore;
    for (uint8_t& bUnlocked : fresh.m_abPlaneUnlocked)
        stream >> bUnlocked;
    stream >> fresh.m_iKillCameraFrequency;
    stream >> fresh.m_bHardcoreMode >> fresh.m_bIntroSeen >> fresh.m_uReservedByte >>
        fresh.m_bSpecialSceneMinus34Delivered >> fresh.m_bSpecialSceneMinus2Delivered;
    stream >> fresh.m_aiPlaneDecals[DECAL_COCKPIT_ART] >> fresh.m_aiPlaneDecals[DECAL_NOSE_ART] >>
        fresh.m_aiPlaneDecals[DECAL_WING_ART];
    fresh.m_CareerStatistics.Read(stream);
    int32_t iNameLength = 0;
    stream >> iNameLength;
    const int32_t iAfterFixedPart = stream.GetPostion();
    // Errors of the whole fixed part are judged here at once. Running on into the tag or checksum
    // is no error to the stream, which still has bytes to give, so the position has to be compared
    // with iTrailer as well.
    if (stream.HasError() || iAfterFixedPart > iTrailer)
    {
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "the image ends before the pilot name (%d bytes before the tag); it is "
                               "refused", iTrailer - iStart);
        return PROFILE_READ_SHORT;
    }

    // The name and the 8-byte owner id must fit before the tag.
    const int32_t iBytesLeft = iTrailer - iAfterFixedPart;
    // With 30 bytes left the name may take at most 22, leaving 8 for the owner id. With fewer than
    // 8 left the limit is negative and even an empty name is refused. The bound of MAX_NAME_BYTES
    // also keeps the read below inside acName.
    if (iNameLength < 0 || iNameLength > MAX_NAME_BYTES || iNameLength > iBytesLeft - 8)
    {
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "the pilot name's length %d is not 0 to %d bytes within the %d bytes "
                               "left; the image is refused", iNameLength, MAX_NAME_BYTES, iBytesLeft);
        return PROFILE_READ_BAD_NAME;
    }
    char acName[MAX_NAME_BYTES] = {};
    // All iNameLength bytes are taken from the stream, even those behind a zero byte, because the
    // owner id starts after the full length.
    if (iNameLength > 0)
        stream.Read(acName, iNameLength);
    // The name ends at its first zero byte, as every text of the streams does.
    fresh.m_sPilotName = OrvexString(std::string(acName, ::strnlen(acName, static_cast<size_t>(iNameLength))));
    stream >> fresh.m_ulOwnerId;
    // A negative value means the reads ran into the tag; one above MAX_ENVELOPE_PADDING means more
    // data was stored than was read. Either way the fields did not stand where this order expects
    // them. Checking before the repairs keeps such an image from being mended into a plausible but
    // wrong profile.
    const int32_t iPadding = iTrailer - stream.GetPostion();
    if (stream.HasError() || iPadding < 0 || iPadding > MAX_ENVELOPE_PADDING)
    {
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "the payload ends %d bytes before the tag, not within the %d bytes of "
                               "padding: a profile of another layout; it is refused", iPadding, MAX_ENVELOPE_PADDING);
        return PROFILE_READ_OTHER_LAYOUT;
    }

    // Enumerations and indices: a value outside its range takes its default.
    auto repair = [&](int32_t& iValue, int32_t iLowest, int32_t iHighest, int32_t iDefault, const char* szWhat) {
        if (iValue >= iLowest && iValue <= iHighest)
            return;
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "%s %d is not %d to %d; %d is used", szWhat, iValue, iLowest, iHighest,
                               iDefault);
        iValue = iDefault;
        ++iRepaired;
    };
    repair(fresh.m_iSubtitlesLanguage, 0, LANGUAGES - 1, 0, "the subtitles language");
    repair(fresh.m_iSpeechLanguage, 0, LANGUAGES - 1, 0, "the speech language");
    repair(fresh.m_iCameraView, 0, CAMERA_VIEWS - 1, 0, "the camera view");
    // A NaN fails both comparisons, and the negation sends it to the repair.
    if (!(fresh.m_fMouseSensitivity >= 0.0f && fresh.m_fMouseSensitivity <= PROFILE_MAX_MOUSE_SENSITIVITY))
    {
        ORVEX_REPORT_BAD_INPUT(METHOD, szSource, "the mouse sensitivity %g is not 0 to %g; 1 is used",
                               static_cast<double>(fresh.m_fMouseSensitivity),
                               static_cast<double>(PROFILE_MAX_MOUSE_SENSITIVITY));
        fresh.m_fMouseSensitivity = 1.0f;
        ++iRepaired;
    }
    repair(fresh.m_iSoundEffectsVolume, 0, PROFILE_MAX_VOLUME, 70, "the sound effects volume");
    repair(fresh.m_iMusicVolume, 0, PROFILE_MAX_VOLUME, 37, "the music volume");
    repair(fresh.m_iVoicesVolume, 0, PROFILE_MAX_VOLUME, 70, "the voices volume");
    // The bounds rely on the numeric order of the enumerators: EMCT_PAD has to stay the lowest and
    // EMCT_KEYBOARD_MOUSE the highest, and the same holds for EMCM_ARCADE and EMCM_POINTER below.
    // The saved number of an enumerator added beyond them would be replaced by the default.
    repair(iControllerType, CControllerManager::EMCT_PAD, CControllerManager::EMCT_KEYBOARD_MOUSE,
           CControllerManager::EMCT_KEYBOARD_MOUSE, "the controller type");
    fresh.m_eControllerType = static_cast<CControllerManager::EManualControllerType>(iControllerType);
    repair(iSteeringScheme, CControllerManager::EMCM_ARCADE, CControllerManager::EMCM_POINTER,
           CControllerManager::EMCM_POINTER, "the steering scheme");
    fresh.m_ePadSteeringScheme = static_cast<CControllerManager::EManualControllerMode>(iSteeringScheme);
    repair(iDifficulty, 0, SMissionProgress::DIFFICULTIES - 1, 1, "the difficulty");
    fresh.SetDifficulty(iDifficulty);
    repair(fresh.m_iNextMission, LOWEST_NEXT_MISSION, MISSIONS - 1, -1, "the next mission");
    for (int iMission = 0; iMission < SAVED_MISSIONS; ++iMission)
        for (SMissionResult& result : fresh.m_aMissionProgress[iMission].m_aResults)
        {
            repair(result.m_iBestSoloRating, SMissionResult::NO_RATING, SMissionResult::MAX_RATING,
                   SMissionResult::NO_RATING, "a best solo rating");
            repair(result.m_iBestCoopRating, SMissionResult::NO_RATING, SMissionResult::MAX_RATING,
                   SMissionResult::NO_RATING, "a best co-op rating");
            for (int i = 0; i < SMissionResult::OBJECTIVES; ++i)
            {
                repair(result.m_aiPrimaryObjectiveStates[i], 0, SMissionResult::OBJECTIVE_NONE,
                       SMissionResult::OBJECTIVE_NONE, "a primary objective state");
                repair(result.m_aiSecondaryObjectiveStates[i], 0, SMissionResult::OBJECTIVE_NONE,
                       SMissionResult::OBJECTIVE_NONE, "a secondary objective state");
            }
        }
    repair(fresh.m_iKillCameraFrequency, 0, KILL_CAMERA_FREQUENCIES - 1, 2, "the kill-camera frequency");
    for (int32_t& iDecal : fresh.m_aiPlaneDecals)
        repair(iDecal, 0, DECAL_NUMBERS - 1, 0, "a plane decal number");
    ProfileRepairValues(fresh, iRepaired, szSource);
    return PROFILE_READ_OK;
}


// A refused image leaves this profile as it was, because the parsing goes into fresh. On success
// the assignment fires the four change events. The kind of refusal and the number of repairs are
// dropped here; CProfileFileRecord keeps both.
void SProfile::Read(CIStream& stream)
{
    SProfile fresh;
    int32_t iRepaired = 0;
    if (ParseImage(stream, fresh, iRepaired) == PROFILE_READ_OK)
        *this = fresh;
}

// Compares the fields that Write emits and leaves the events out. The plain fields come first, and
// the mission loop runs only while nothing differs. Comparing the arrays as bytes is exact,
// because their elements are integers without padding.
bool SProfile::SameSavedFields(const SProfile& other) const
{
    bool bSame = std::memcmp(m_aiSaveDate, other.m_aiSaveDate, sizeof(m_aiSaveDate)) == 0 &&
                 m_iSubtitlesLanguage == other.m_iSubtitlesLanguage && m_iSpeechLanguage == other.m_iSpeechLanguage &&
                 m_bUseSystemLanguage == other.m_bUseSystemLanguage && m_bShowSubtitles == other.m_bShowSubtitles &&
                 m_bInvertYAxis == other.m_bInvertYAxis && m_bVibration == other.m_bVibration &&
                 m_iCameraView == other.m_iCameraView &&
                 ProfileFloatBits(m_fMouseSensitivity) == ProfileFloatBits(other.m_fMouseSensitivity) &&
                 m_iSoundEffectsVolume == other.m_iSoundEffectsVolume && m_iMusicVolume == other.m_iMusicVolume &&
                 m_iVoicesVolume == other.m_iVoicesVolume && m_iReservedOption == other.m_iReservedOption &&
                 m_eControllerType == other.m_eControllerType && m_ePadSteeringScheme == other.m_ePadSteeringScheme &&
                 GetDifficulty() == other.GetDifficulty() && m_iNextMission == other.m_iNextMission &&
                 std::memcmp(m_aReservedBytes, other.m_aReservedBytes, sizeof(m_aReservedBytes)) == 0 &&
                 std::memcmp(m_aiQuickPlayBestScores, other.m_aiQuickPlayBestScores, sizeof(m_aiQuickPlayBestScores)) == 0 &&
                 std::memcmp(m_abPlaneUnlocked, other.m_abPlaneUnlocked, sizeof(m_abPlaneUnlocked)) == 0 &&
                 m_iKillCameraFrequency == other.m_iKillCameraFrequency && m_bHardcoreMode == other.m_bHardcoreMode &&
                 m_bIntroSeen == other.m_bIntroSeen && m_sPilotName == other.m_sPilotName &&
                 m_uReservedByte == other.m_uReservedByte &&
                 m_bSpecialSceneMinus34Delivered == other.m_bSpecialSceneMinus34Delivered &&
                 m_bSpecialSceneMinus2Delivered == other.m_bSpecialSceneMinus2Delivered &&
                 std::memcmp(m_aiPlaneDecals, other.m_aiPlaneDecals, sizeof(m_aiPlaneDecals)) == 0 &&
                 m_ulOwnerId == other.m_ulOwnerId && m_CareerStatistics == other.m_CareerStatistics;
    for (int iMission = 0; bSame && iMission < SAVED_MISSIONS; ++iMission)
    {
        const SMissionProgress& a = m_aMissionProgress[iMission];
        const SMissionProgress& b = other.m_aMissionProgress[iMission];
        bSame = a.m_bUnlocked == b.m_bUnlocked &&
                std::memcmp(a.m_abMissionMedalWon, b.m_abMissionMedalWon, sizeof(a.m_abMissionMedalWon)) == 0;
        for (int d = 0; bSame && d < SMissionProgress::DIFFICULTIES; ++d)
        {
            const SMissionResult& x = a.m_aResults[d];
            const SMissionResult& y = b.m_aResults[d];
            bSame = x.m_iBestSoloRating == y.m_iBestSoloRating && x.m_iBestCoopRating == y.m_iBestCoopRating &&
                    x.m_iBestScore == y.m_iBestScore && x.m_iBestCoopScore == y.m_iBestCoopScore &&
                    std::memcmp(x.m_aiPrimaryObjectiveStates, y.m_aiPrimaryObjectiveStates,
                                sizeof(x.m_aiPrimaryObjectiveStates)) == 0 &&
                    std::memcmp(x.m_aiSecondaryObjectiveStates, y.m_aiSecondaryObjectiveStates,
                                sizeof(x.m_aiSecondaryObjectiveStates)) == 0 &&
                    x.m_BestRunStatistics.SameSavedRows(y.m_BestRunStatistics);
        }
    }
    return bSame;
}

// Stores before firing, so a listener that reads the profile back sees the new value. The event
// fires even when the value did not change. The three setters below work the same way.
void SProfile::SetInvertYAxis(bool bInvert)
{
    m_bInvertYAxis = bInvert;
    m_InvertYAxisChanged.Fire(m_bInvertYAxis);
}

void SProfile::SetVibration(bool bVibration)
{
    m_bVibration = bVibration;
    m_VibrationChanged.Fire(m_bVibration);
}

void SProfile::SetControllerType(CControllerManager::EManualControllerType eType)
{
    m_eControllerType = eType;
    m_ControllerTypeChanged.Fire(m_eControllerType);
}

void SProfile::SetPadSteeringScheme(CControllerManager::EManualControllerMode eMode)
{
    m_ePadSteeringScheme = eMode;
    m_PadSteeringSchemeChanged.Fire(m_ePadSteeringScheme);
}

// Null gives an empty name. A name that is too long is cut to MAX_NAME_BYTES, the limit ParseImage
// enforces; an image saved with a longer one would be refused when read back.
void SProfile::SetPilotName(const char* szName)
{
    std::string sName = szName ? szName : "";
    if (sName.size() > static_cast<size_t>(MAX_NAME_BYTES))
    {
        // The byte at uCut is the first one to be dropped. If it continues a UTF-8 character (bits
        // 10xxxxxx), the cut moves back to that character's first byte and drops it whole. A
        // three-byte character that starts one byte before the limit moves the cut back by one.
        size_t uCut = static_cast<size_t>(MAX_NAME_BYTES);
        // Back off the continuation bytes of a character cut in two.
        while (uCut > 0 && (static_cast<unsigned char>(sName[uCut]) & 0xC0) == 0x80)
            --uCut;
        sName.resize(uCut);
    }
    m_sPilotName = OrvexString(std::move(sName));
}

int32_t SProfile::GetSubtitlesLanguage() const { return GetSubtitlesLanguage(ProfileSystemLanguage()); }

int32_t SProfile::GetSubtitlesLanguage(int32_t iSystemLanguage) const
{
    return m_bUseSystemLanguage ? iSystemLanguage : m_iSubtitlesLanguage;
}

// Speech does not follow the system: while the system's language is in use it is language 0,
// whatever choice is stored.
int32_t SProfile::GetSpeechLanguage() const { return m_bUseSystemLanguage ? 0 : m_iSpeechLanguage; }

// Choosing subtitles ends the use of the system's language. Speech is set to 0 at the same time,
// the value GetSpeechLanguage gave until then, so that an older stored choice does not suddenly
// return. With speech 3 stored and the flag set, choosing subtitles 2 gives subtitles 2 and speech
// 0.
void SProfile::SetSubtitlesLanguage(int32_t iLanguage)
{
    m_iSubtitlesLanguage = iLanguage;
    if (m_bUseSystemLanguage)
    {
        m_bUseSystemLanguage = 0;
        m_iSpeechLanguage = 0;
    }
}

void SProfile::SetSpeechLanguage(int32_t iLanguage) { SetSpeechLanguage(iLanguage, ProfileSystemLanguage()); }

// The counterpart for speech: the subtitles are pinned to the system's language, which they showed
// until now. With system language 4, choosing speech 1 gives speech 1 and subtitles 4. If the flag
// was already clear, the subtitles stay untouched.
void SProfile::SetSpeechLanguage(int32_t iLanguage, int32_t iSystemLanguage)
{
    m_iSpeechLanguage = iLanguage;
    if (m_bUseSystemLanguage)
    {
        m_bUseSystemLanguage = 0;
        m_iSubtitlesLanguage = iSystemLanguage;
    }
}

// iDifficulty may equal DIFFICULTIES, one past the last real difficulty; that asks for the best
// over all of them. This is why the range test uses > and not >=.
int32_t SProfile::GetBestSoloRating(int32_t iMission, int32_t iDifficulty) const
{
    if (iMission < 0 || iMission >= MISSIONS || iDifficulty < 0 || iDifficulty > SMissionProgress::DIFFICULTIES)
    {
        ORVEX_REPORT("SProfile::GetBestSoloRating", "No mission %d at difficulty %d !", iMission, iDifficulty);
        return SMissionResult::NO_RATING;
    }
    const SMissionProgress& progress = m_aMissionProgress[iMission];
    auto solo = [&progress](int d) {
        const int32_t iRating = progress.m_aResults[d].m_iBestSoloRating;
        return iRating < 0 ? SMissionResult::NO_RATING : iRating;
    };
    if (iDifficulty < SMissionProgress::DIFFICULTIES)
        return solo(iDifficulty);
    int32_t iBest = SMissionResult::NO_RATING;
    for (int d = 0; d < SMissionProgress::DIFFICULTIES; ++d)
        if (solo(d) > iBest)
            iBest = solo(d);
    return iBest;
}

// Takes the same arguments as GetBestSoloRating, but each difficulty counts the better of its solo
// and co-op ratings: solo 2 and co-op 3 give 3.
int32_t SProfile::GetBestRating(int32_t iMission, int32_t iDifficulty) const
{
    if (iMission < 0 || iMission >= MISSIONS || iDifficulty < 0 || iDifficulty > SMissionProgress::DIFFICULTIES)
    {
        ORVEX_REPORT("SProfile::GetBestRating", "No mission %d at difficulty %d !", iMission, iDifficulty);
        return SMissionResult::NO_RATING;
    }
    const SMissionProgress& progress = m_aMissionProgress[iMission];
    auto best = [&progress](int d) {
        const SMissionResult& result = progress.m_aResults[d];
        const int32_t iSolo = result.m_iBestSoloRating < 0 ? SMissionResult::NO_RATING : result.m_iBestSoloRating;
        return iSolo > result.m_iBestCoopRating ? iSolo : result.m_iBestCoopRating;
    };
    if (iDifficulty < SMissionProgress::DIFFICULTIES)
        return best(iDifficulty);
    int32_t iBest = best(0);
    for (int d = 1; d < SMissionProgress::DIFFICULTIES; ++d)
        if (best(d) > iBest)
            iBest = best(d);
    return iBest;
}

// Each mission adds its highest m_iBestScore over the difficulties once: scores of 500, 800 and
// 300 add 800. Co-op scores do not count, and a mission without a score above 0 adds 0. The sum is
// kept in 64 bits because 32 could overflow before the limit is applied.
int32_t SProfile::GetTotalBestScore() const
{
    int64_t iTotal = 0;
    for (int iMission = 0; iMission < SAVED_MISSIONS; ++iMission)
    {
        int32_t iBest = 0;
        for (const SMissionResult& result : m_aMissionProgress[iMission].m_aResults)
            if (result.m_iBestScore > iBest)
                iBest = result.m_iBestScore;
        iTotal += iBest;
    }
    // Thirty scores near the limit of a file's integers cannot be a real total.
    return iTotal > INT32_MAX ? INT32_MAX : static_cast<int32_t>(iTotal);
}

int32_t SProfile::GetFlyTimeSeconds() const
{
    const float fTime = m_CareerStatistics.m_fFlyingTime;
    if (!(fTime >= 0.0f))
        return 0;
    // As a float, INT32_MAX rounds up to 2147483648. The >= keeps that value away from the cast,
    // which could not hold it; the next smaller float, 2147483520, still fits.
    if (fTime >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(fTime);
}

int32_t SProfile::GetQuickPlayBest(int32_t iMission) const
{
    if (iMission < FIRST_QUICK_PLAY_MISSION || iMission >= MISSIONS)
    {
        ORVEX_REPORT("SProfile::GetQuickPlayBest", "Mission %d is no quick-play map !", iMission);
        return 0;
    }
    return m_aiQuickPlayBestScores[iMission - FIRST_QUICK_PLAY_MISSION];
}

void CProfileFileRecord::Write(COStream& stream)
{
    if (m_pWritten)
        m_pWritten->Write(stream);
}

// Parses directly into the profile m_pRead points to, without the temporary that SProfile::Read
// uses, so a refused image may leave that profile partly filled. m_bRead says only that an image
// was parsed; m_eResult tells whether it was accepted. With m_pRead null, neither of them is
// touched.
void CProfileFileRecord::Read(CIStream& stream)
{
    if (!m_pRead)
    {
        ORVEX_REPORT("CProfileFileRecord::Read", "No record to read the profile into !");
        return;
    }
    m_eResult = SProfile::ParseImage(stream, *m_pRead, m_iRepaired);
    m_bRead = true;
}
