// The profile record and its file form: every field through a write and a read, the file's
// order where it is not the memory's, names of every length the file allows, images that are
// refused whole, values out of range that take their defaults, and the record's queries.
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Tests/Game/GlobalData/ProfileData/ProfileTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace ProfileTestSupport;

namespace
{
// Counts the option notifiers of a profile.
struct SOptionCounter
{
    explicit SOptionCounter(SProfile& profile) : m_Profile(profile)
    {
        profile.m_InvertYAxisChanged.Add(this, &SOptionCounter::OnInvert);
        profile.m_VibrationChanged.Add(this, &SOptionCounter::OnVibration);
        profile.m_ControllerTypeChanged.Add(this, &SOptionCounter::OnType);
        profile.m_PadSteeringSchemeChanged.Add(this, &SOptionCounter::OnScheme);
        profile.m_CareerStatistics.m_FlyingTimeChanged.Add(this, &SOptionCounter::OnFlyingTime);
    }
    ~SOptionCounter()
    {
        m_Profile.m_InvertYAxisChanged.Remove(this, &SOptionCounter::OnInvert);
        m_Profile.m_VibrationChanged.Remove(this, &SOptionCounter::OnVibration);
        m_Profile.m_ControllerTypeChanged.Remove(this, &SOptionCounter::OnType);
        m_Profile.m_PadSteeringSchemeChanged.Remove(this, &SOptionCounter::OnScheme);
        m_Profile.m_CareerStatistics.m_FlyingTimeChanged.Remove(this, &SOptionCounter::OnFlyingTime);
    }
    void OnInvert(const bool& b) { m_vInvert.push_back(b); }
    void OnVibration(const bool& b) { m_vVibration.push_back(b); }
    void OnType(const CControllerManager::EManualControllerType& e) { m_vType.push_back(e); }
    void OnScheme(const CControllerManager::EManualControllerMode& e) { m_vScheme.push_back(e); }
    void OnFlyingTime(const float& f) { m_vFlyingTime.push_back(f); }

    SProfile& m_Profile;
    std::vector<bool> m_vInvert;
    std::vector<bool> m_vVibration;
    std::vector<int> m_vType;
    std::vector<int> m_vScheme;
    std::vector<float> m_vFlyingTime;
};

class ProfileNameLengths : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P(ProfileNameLengths, EveryFieldComesBackAndTheBytesWriteAgainTheSame)
{
    const int iLength = GetParam();
    SProfile written;
    FillDistinct(written, std::string(static_cast<size_t>(iLength), 'k'));
    ASSERT_EQ(iLength, written.GetPilotName().GetLength());

    const std::vector<uint8_t> vPayload = PayloadOf(written);
    EXPECT_EQ(static_cast<size_t>(SProfile::PAYLOAD_SIZE_WITHOUT_NAME + iLength), vPayload.size());
    EXPECT_EQ(iLength, GetInt32(vPayload, OFFSET_NAME_LENGTH));

    const std::vector<uint8_t> vImage = ImageOf(written);
    EXPECT_EQ(0u, vImage.size() % 32);
    SProfile read;
    int32_t iRepaired = -1;
    ASSERT_EQ(PROFILE_READ_OK, Parse(vImage, read, &iRepaired));
    EXPECT_EQ(0, iRepaired);
    EXPECT_TRUE(read.SameSavedFields(written));
    EXPECT_EQ(vImage, ImageOf(read));

    // Through Read as well: a live profile takes everything over.
    SProfile live;
    CIOMemoryStream stream(128, 1.5f);
    stream.Write(vImage.data(), static_cast<int32_t>(vImage.size()));
    stream.SeekBegin();
    live.Read(stream);
    EXPECT_TRUE(live.SameSavedFields(written));
}

INSTANTIATE_TEST_SUITE_P(ZeroTo256Bytes, ProfileNameLengths, ::testing::Values(0, 1, 25, 26, 31, 32, 100, 255, 256));

TEST(Profile, AFreshRecordDiffersFromTheFilledOneInEverySavedField)
{
    // Guards the round trip above: a field the filler left at its default would pass unseen.
    SProfile fresh;
    SProfile filled;
    FillDistinct(filled);
    const std::vector<uint8_t> vFresh = PayloadOf(fresh);
    const std::vector<uint8_t> vFilled = PayloadOf(filled);
    ASSERT_EQ(vFresh.size() + 12, vFilled.size());
    // Every 4-byte field of the fixed part up to the missions differs.
    for (size_t uOffset = 0; uOffset < 36; uOffset += 4)
        EXPECT_NE(GetInt32(vFresh, uOffset), GetInt32(vFilled, uOffset)) << "offset " << uOffset;
    for (size_t uOffset = OFFSET_CAMERA_VIEW; uOffset < OFFSET_MISSIONS; uOffset += 4)
        EXPECT_NE(GetInt32(vFresh, uOffset), GetInt32(vFilled, uOffset)) << "offset " << uOffset;
}

TEST(Profile, DecalsAreWrittenCockpitNoseWing)
{
    SProfile profile;
    profile.m_aiPlaneDecals[SProfile::DECAL_NOSE_ART] = 11;
    profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART] = 22;
    profile.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] = 33;
    const std::vector<uint8_t> vPayload = PayloadOf(profile);
    EXPECT_EQ(33, GetInt32(vPayload, OFFSET_DECALS));
    EXPECT_EQ(11, GetInt32(vPayload, OFFSET_DECALS + 4));
    EXPECT_EQ(22, GetInt32(vPayload, OFFSET_DECALS + 8));

    SProfile read;
    ASSERT_EQ(PROFILE_READ_OK, Parse(ImageOf(profile), read));
    EXPECT_EQ(11, read.m_aiPlaneDecals[SProfile::DECAL_NOSE_ART]);
    EXPECT_EQ(22, read.m_aiPlaneDecals[SProfile::DECAL_WING_ART]);
    EXPECT_EQ(33, read.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART]);
}

TEST(Profile, AnEmptyNameIsALengthOfZero)
{
    SProfile profile;
    const std::vector<uint8_t> vPayload = PayloadOf(profile);
    ASSERT_EQ(static_cast<size_t>(SProfile::PAYLOAD_SIZE_WITHOUT_NAME), vPayload.size());
    EXPECT_EQ(0, GetInt32(vPayload, OFFSET_NAME_LENGTH));
    SProfile read;
    read.SetPilotName("Somebody");
    ASSERT_EQ(PROFILE_READ_OK, Parse(ImageOf(profile), read));
    EXPECT_TRUE(read.GetPilotName().IsEmpty());
}

TEST(Profile, QuickPlayProgressStaysInMemoryOnly)
{
    SProfile written;
    written.m_aMissionProgress[35].m_bUnlocked = 1;
    written.m_aMissionProgress[35].m_aResults[1].m_iBestScore = 999;
    written.m_aiQuickPlayBestScores[5] = 4321;

    SProfile live;
    live.m_aMissionProgress[35].m_aResults[1].m_iBestScore = 7;
    CIOMemoryStream stream(128, 1.5f);
    const std::vector<uint8_t> vImage = ImageOf(written);
    stream.Write(vImage.data(), static_cast<int32_t>(vImage.size()));
    stream.SeekBegin();
    live.Read(stream);
    EXPECT_EQ(0, live.m_aMissionProgress[35].m_bUnlocked);
    EXPECT_EQ(7, live.m_aMissionProgress[35].m_aResults[1].m_iBestScore);
    EXPECT_EQ(4321, live.GetQuickPlayBest(35));
}

TEST(Profile, ReadingFiresTheOptionNotifiersEvenForUnchangedValues)
{
    SProfile written;
    SProfile live;
    SOptionCounter counter(live);
    const std::vector<uint8_t> vImage = ImageOf(written);
    CIOMemoryStream stream(128, 1.5f);
    stream.Write(vImage.data(), static_cast<int32_t>(vImage.size()));
    stream.SeekBegin();
    live.Read(stream);
    EXPECT_EQ(std::vector<bool>{false}, counter.m_vInvert);
    EXPECT_EQ(std::vector<bool>{true}, counter.m_vVibration);
    EXPECT_EQ(std::vector<int>{CControllerManager::EMCT_KEYBOARD_MOUSE}, counter.m_vType);
    EXPECT_EQ(std::vector<int>{CControllerManager::EMCM_POINTER}, counter.m_vScheme);
    // The career's observed fields notify too, as every assignment does.
    EXPECT_EQ(1u, counter.m_vFlyingTime.size());
}

TEST(Profile, AssignmentCopiesTheSavedFieldsButNotTheValidFlag)
{
    SProfile source;
    FillDistinct(source);
    source.m_bValid = 0;
    source.m_aMissionProgress[33].m_bUnlocked = 1;
    SProfile target;
    SOptionCounter counter(target);
    target = source;
    EXPECT_TRUE(target.SameSavedFields(source));
    EXPECT_EQ(1, target.m_bValid);
    EXPECT_EQ(0, target.m_aMissionProgress[33].m_bUnlocked);
    EXPECT_EQ(std::vector<bool>{true}, counter.m_vInvert);
    EXPECT_EQ(std::vector<int>{CControllerManager::EMCT_JOYSTICK}, counter.m_vType);
}

namespace
{
struct SDamagedImage
{
    const char* m_szName;
    int m_iNameLength;
    // Changes the payload before it is wrapped (or, with bRaw, the whole image).
    std::function<void(std::vector<uint8_t>&)> m_Damage;
    bool m_bRaw;
    EProfileReadResult m_eExpected;
};

void PrintTo(const SDamagedImage& image, std::ostream* pStream) { *pStream << image.m_szName; }

class ProfileDamagedImages : public ::testing::TestWithParam<SDamagedImage>
{
};
} // namespace

TEST_P(ProfileDamagedImages, AreRefusedWholeAndReported)
{
    const SDamagedImage& damaged = GetParam();
    SProfile written;
    FillDistinct(written, std::string(static_cast<size_t>(damaged.m_iNameLength), 'n'));
    std::vector<uint8_t> vImage;
    if (damaged.m_bRaw)
    {
        vImage = ImageOf(written);
        damaged.m_Damage(vImage);
    }
    else
    {
        std::vector<uint8_t> vPayload = PayloadOf(written);
        damaged.m_Damage(vPayload);
        vImage = EnvelopeOf(vPayload);
    }

    CReportCapture reports;
    SProfile fresh;
    EXPECT_EQ(damaged.m_eExpected, Parse(vImage, fresh));
    EXPECT_TRUE(reports.Contains("refused"));

    // A live profile reading it keeps every value it had.
    SProfile live;
    FillDistinct(live, "Kept");
    SOptionCounter counter(live);
    CIOMemoryStream stream(128, 1.5f);
    stream.Write(vImage.data(), static_cast<int32_t>(vImage.size()));
    stream.SeekBegin();
    live.Read(stream);
    SProfile kept;
    FillDistinct(kept, "Kept");
    EXPECT_TRUE(live.SameSavedFields(kept));
    EXPECT_TRUE(counter.m_vType.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDamagedImages,
    ::testing::Values(
        // The name length is 25 so that the payload with its trailer fills the last 32 bytes
        // exactly, and 26 so that it leaves 31 of padding.
        SDamagedImage{"CutBeforeTheName", 8, [](std::vector<uint8_t>& v) { v.resize(OFFSET_DECALS); }, false,
                      PROFILE_READ_SHORT},
        SDamagedImage{"OnlyTheTrailer", 8, [](std::vector<uint8_t>& v) { v.clear(); }, false, PROFILE_READ_SHORT},
        SDamagedImage{"NegativeNameLength", 8, [](std::vector<uint8_t>& v) { PutInt32(v, OFFSET_NAME_LENGTH, -1); },
                      false, PROFILE_READ_BAD_NAME},
        SDamagedImage{"NameLengthBeyondTheCap", 8,
                      [](std::vector<uint8_t>& v) {
                          PutInt32(v, OFFSET_NAME_LENGTH, 257);
                          v.insert(v.end(), 300, 'x');
                      },
                      false, PROFILE_READ_BAD_NAME},
        SDamagedImage{"NameBeyondTheData", 8, [](std::vector<uint8_t>& v) { PutInt32(v, OFFSET_NAME_LENGTH, 200); },
                      false, PROFILE_READ_BAD_NAME},
        SDamagedImage{"PayloadOneByteLonger", 25, [](std::vector<uint8_t>& v) { v.push_back(0); }, false,
                      PROFILE_READ_OTHER_LAYOUT},
        // One byte short, the owner id would run into the tag: the name no longer fits first.
        SDamagedImage{"PayloadOneByteShorter", 26, [](std::vector<uint8_t>& v) { v.pop_back(); }, false,
                      PROFILE_READ_BAD_NAME},
        SDamagedImage{"PayloadOfALongerLayout", 8, [](std::vector<uint8_t>& v) { v.insert(v.end(), 64, 0); }, false,
                      PROFILE_READ_OTHER_LAYOUT},
        SDamagedImage{"ShorterThanATrailer", 8, [](std::vector<uint8_t>& v) { v.resize(4); }, true, PROFILE_READ_SHORT}),
    [](const ::testing::TestParamInfo<SDamagedImage>& info) { return std::string(info.param.m_szName); });

namespace
{
struct SBadValue
{
    const char* m_szName;
    size_t m_uOffset;          // of the int32 in the payload
    int32_t m_iValue;
    std::function<bool(const SProfile&)> m_IsDefault;
};

void PrintTo(const SBadValue& value, std::ostream* pStream) { *pStream << value.m_szName; }

class ProfileBadValues : public ::testing::TestWithParam<SBadValue>
{
};

// The first result of mission m at difficulty d.
constexpr size_t ResultOffset(size_t m, size_t d) { return OFFSET_MISSIONS + m * MISSION_BYTES + 4 + d * 156; }
} // namespace

TEST_P(ProfileBadValues, TakeTheirDefaultAndTheProfileLoads)
{
    const SBadValue& bad = GetParam();
    SProfile written;
    FillDistinct(written);
    std::vector<uint8_t> vPayload = PayloadOf(written);
    PutInt32(vPayload, bad.m_uOffset, bad.m_iValue);

    CReportCapture reports;
    SProfile read;
    int32_t iRepaired = 0;
    ASSERT_EQ(PROFILE_READ_OK, Parse(EnvelopeOf(vPayload), read, &iRepaired));
    EXPECT_EQ(1, iRepaired);
    EXPECT_TRUE(bad.m_IsDefault(read));
    EXPECT_TRUE(reports.Contains("is used"));
    // Nothing else moved.
    EXPECT_EQ(written.GetPilotName(), read.GetPilotName());
    EXPECT_EQ(written.m_ulOwnerId, read.m_ulOwnerId);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileBadValues,
    ::testing::Values(
        SBadValue{"SubtitlesLanguage", 24, 8, [](const SProfile& p) { return p.m_iSubtitlesLanguage == 0; }},
        SBadValue{"SpeechLanguage", 28, -1, [](const SProfile& p) { return p.m_iSpeechLanguage == 0; }},
        SBadValue{"CameraView", OFFSET_CAMERA_VIEW, 3, [](const SProfile& p) { return p.m_iCameraView == 0; }},
        SBadValue{"MouseSensitivityNaN", OFFSET_CAMERA_VIEW + 4, 0x7FC00000,
                  [](const SProfile& p) { return p.m_fMouseSensitivity == 1.0f; }},
        SBadValue{"EffectsVolume", OFFSET_CAMERA_VIEW + 8, 101, [](const SProfile& p) { return p.m_iSoundEffectsVolume == 70; }},
        SBadValue{"MusicVolume", OFFSET_CAMERA_VIEW + 12, -5, [](const SProfile& p) { return p.m_iMusicVolume == 37; }},
        SBadValue{"VoicesVolume", OFFSET_CAMERA_VIEW + 16, 1000, [](const SProfile& p) { return p.m_iVoicesVolume == 70; }},
        SBadValue{"ControllerType", OFFSET_CONTROLLER_TYPE, 7,
                  [](const SProfile& p) { return p.GetControllerType() == CControllerManager::EMCT_KEYBOARD_MOUSE; }},
        SBadValue{"SteeringScheme", OFFSET_CONTROLLER_TYPE + 4, 3,
                  [](const SProfile& p) { return p.GetPadSteeringScheme() == CControllerManager::EMCM_POINTER; }},
        SBadValue{"Difficulty", OFFSET_DIFFICULTY, 9, [](const SProfile& p) { return p.GetDifficulty() == 1; }},
        SBadValue{"NextMission", OFFSET_DIFFICULTY + 4, 39, [](const SProfile& p) { return p.m_iNextMission == -1; }},
        SBadValue{"SoloRating", ResultOffset(4, 2), 5,
                  [](const SProfile& p) { return p.m_aMissionProgress[4].m_aResults[2].m_iBestSoloRating == -1; }},
        SBadValue{"CoopRating", ResultOffset(29, 0) + 4, -2,
                  [](const SProfile& p) { return p.m_aMissionProgress[29].m_aResults[0].m_iBestCoopRating == -1; }},
        SBadValue{"ObjectiveState", ResultOffset(10, 1) + 8 + 124 + 8, 4,
                  [](const SProfile& p) { return p.m_aMissionProgress[10].m_aResults[1].m_aiPrimaryObjectiveStates[0] == 3; }},
        SBadValue{"KillCameraFrequency", OFFSET_DECALS - 9, 4, [](const SProfile& p) { return p.m_iKillCameraFrequency == 2; }},
        SBadValue{"CockpitDecal", OFFSET_DECALS, 100,
                  [](const SProfile& p) { return p.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] == 0; }},
        SBadValue{"WingDecal", OFFSET_DECALS + 8, -1,
                  [](const SProfile& p) { return p.m_aiPlaneDecals[SProfile::DECAL_WING_ART] == 0; }}),
    [](const ::testing::TestParamInfo<SBadValue>& info) { return std::string(info.param.m_szName); });

namespace
{
// Offsets of the payload past the missions, from the file's order.
constexpr size_t OFFSET_QUICK_PLAY = OFFSET_MISSIONS + 30 * MISSION_BYTES;
constexpr size_t OFFSET_PLANES = OFFSET_QUICK_PLAY + 36;
constexpr size_t OFFSET_FLAGS = OFFSET_DECALS - 5; // hardcore, intro, reserved, special -3/-4, -2
constexpr size_t OFFSET_CAREER = OFFSET_DECALS + 12;
// A row of mission m's best run at difficulty d (its bytes from the stream form's start).
constexpr size_t RunRowOffset(size_t m, size_t d, size_t uRow) { return ResultOffset(m, d) + 8 + uRow; }

constexpr int32_t NAN_BITS = 0x7FC00000;
constexpr int32_t MINUS_INFINITY_BITS = static_cast<int32_t>(0xFF800000u);
constexpr int32_t MINUS_ONE_BITS = static_cast<int32_t>(0xBF800000u);
constexpr int32_t TWO_TO_THE_32_BITS = 0x4F800000; // 2^32 s: beyond the 2^31 s kept

struct SBadStatistic
{
    const char* m_szName;
    size_t m_uOffset;  // in the payload
    int32_t m_iValue;  // an int32 (a float's bits), or a byte when m_bByte
    bool m_bByte;
    const char* m_szNamed; // how the report names the value
    std::function<bool(const SProfile&)> m_IsDefault;
};

void PrintTo(const SBadStatistic& value, std::ostream* pStream) { *pStream << value.m_szName; }

class ProfileBadStatistics : public ::testing::TestWithParam<SBadStatistic>
{
};
} // namespace

// Statistics, scores and flags out of their ranges: each takes its default and is reported by
// where it stands with its value; nothing else of the file moves, and the profile written back
// loads without a repair.
TEST_P(ProfileBadStatistics, TakeTheirDefaultAreNamedAndAreNotSavedBack)
{
    const SBadStatistic& bad = GetParam();
    SProfile written;
    FillDistinct(written);
    std::vector<uint8_t> vPayload = PayloadOf(written);
    if (bad.m_bByte)
        vPayload[bad.m_uOffset] = static_cast<uint8_t>(bad.m_iValue);
    else
        PutInt32(vPayload, bad.m_uOffset, bad.m_iValue);

    CReportCapture reports;
    SProfile read;
    int32_t iRepaired = 0;
    ASSERT_EQ(PROFILE_READ_OK, Parse(EnvelopeOf(vPayload), read, &iRepaired));
    EXPECT_EQ(1, iRepaired);
    EXPECT_TRUE(bad.m_IsDefault(read));
    ASSERT_EQ(1u, reports.Count());
    EXPECT_TRUE(reports.Contains(bad.m_szNamed)) << reports.Reports()[0].m_sMessage;
    EXPECT_TRUE(reports.Contains("is used")) << reports.Reports()[0].m_sMessage;

    // Only the bad value differs from what was written.
    std::vector<uint8_t> vBack = PayloadOf(read);
    ASSERT_EQ(vPayload.size(), vBack.size());
    size_t uDiffering = 0;
    for (size_t i = 0; i < vBack.size(); ++i)
        if (vBack[i] != vPayload[i])
        {
            ++uDiffering;
            EXPECT_GE(i, bad.m_uOffset);
            EXPECT_LT(i, bad.m_uOffset + (bad.m_bByte ? 1u : 4u));
        }
    EXPECT_GE(uDiffering, 1u);
    SProfile again;
    ASSERT_EQ(PROFILE_READ_OK, Parse(ImageOf(read), again, &iRepaired));
    EXPECT_EQ(0, iRepaired);
    EXPECT_TRUE(again.SameSavedFields(read));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileBadStatistics,
    ::testing::Values(
        SBadStatistic{"CareerFlyingTimeNaN", OFFSET_CAREER, NAN_BITS, false, "the career's flying time nan s",
                      [](const SProfile& p) { return p.m_CareerStatistics.m_fFlyingTime == 0.0f; }},
        SBadStatistic{"CareerFlyingTimeNegative", OFFSET_CAREER, MINUS_ONE_BITS, false, "the career's flying time -1 s",
                      [](const SProfile& p) { return p.m_CareerStatistics.m_fFlyingTime == 0.0f; }},
        SBadStatistic{"CareerFlyingTimeBeyond", OFFSET_CAREER, TWO_TO_THE_32_BITS, false, "the career's flying time",
                      [](const SProfile& p) { return p.m_CareerStatistics.m_fFlyingTime == 0.0f; }},
        SBadStatistic{"CareerFighters", OFFSET_CAREER + 4, -3, false, "the career's fighters destroyed -3",
                      [](const SProfile& p) { return p.m_CareerStatistics.m_iFightersDestroyed == 0; }},
        SBadStatistic{"CareerLastOrderCount", OFFSET_CAREER + 20, std::numeric_limits<int32_t>::min(), false,
                      "the career's fire-at-will orders -2147483648",
                      [](const SProfile& p) { return p.m_CareerStatistics.m_aiOrderCounts[3] == 0; }},
        SBadStatistic{"BestRunMissionTime", RunRowOffset(4, 2, 0), MINUS_INFINITY_BITS, false,
                      "mission 4 at difficulty 2: the best run's mission time -inf s",
                      [](const SProfile& p) { return p.m_aMissionProgress[4].m_aResults[2].m_BestRunStatistics.m_fMissionTime == 0.0f; }},
        SBadStatistic{"BestRunDeaths", RunRowOffset(0, 0, 4), -1, false, "mission 0 at difficulty 0: the best run's deaths -1",
                      [](const SProfile& p) { return p.m_aMissionProgress[0].m_aResults[0].m_BestRunStatistics.m_iDeaths == 0; }},
        SBadStatistic{"BestRunAceModeTime", RunRowOffset(29, 1, 104), NAN_BITS, false,
                      "mission 29 at difficulty 1: the best run's ace-mode time",
                      [](const SProfile& p) { return p.m_aMissionProgress[29].m_aResults[1].m_BestRunStatistics.m_fAceModeTime == 0.0f; }},
        SBadStatistic{"BestRunLastRow", RunRowOffset(12, 0, 120), -7, false,
                      "mission 12 at difficulty 0: the best run's team 0 destroyed by scripts -7",
                      [](const SProfile& p) { return p.m_aMissionProgress[12].m_aResults[0].m_BestRunStatistics.m_iTeam0DestroyedByScripts == 0; }},
        SBadStatistic{"BestScore", ResultOffset(7, 1) + 132, std::numeric_limits<int32_t>::min(), false,
                      "mission 7 at difficulty 1: the best score -2147483648",
                      [](const SProfile& p) { return p.m_aMissionProgress[7].m_aResults[1].m_iBestScore == 0; }},
        SBadStatistic{"BestCoopScore", ResultOffset(7, 1) + 136, -1, false, "mission 7 at difficulty 1: the best co-op score -1",
                      [](const SProfile& p) { return p.m_aMissionProgress[7].m_aResults[1].m_iBestCoopScore == 0; }},
        SBadStatistic{"QuickPlayBest", OFFSET_QUICK_PLAY + 8 * 4, -100, false, "the quick-play best score of mission 38 -100",
                      [](const SProfile& p) { return p.GetQuickPlayBest(38) == 0; }},
        SBadStatistic{"FirstQuickPlayBest", OFFSET_QUICK_PLAY, -1, false, "the quick-play best score of mission 30 -1",
                      [](const SProfile& p) { return p.GetQuickPlayBest(30) == 0; }},
        SBadStatistic{"FirstMissionUnlocked", OFFSET_MISSIONS, 255, true, "mission 0's unlocked flag 255 is not 0 or 1; 1",
                      [](const SProfile& p) { return p.m_aMissionProgress[0].m_bUnlocked == 1; }},
        SBadStatistic{"OtherMissionUnlocked", OFFSET_MISSIONS + 9 * MISSION_BYTES, 2, true, "mission 9's unlocked flag 2",
                      [](const SProfile& p) { return p.m_aMissionProgress[9].m_bUnlocked == 0; }},
        SBadStatistic{"Medal", OFFSET_MISSIONS + 3 * MISSION_BYTES + 3, 255, true, "mission 3's medal 2 flag 255",
                      [](const SProfile& p) { return p.m_aMissionProgress[3].m_abMissionMedalWon[2] == 0; }},
        SBadStatistic{"PlaneFlag", OFFSET_PLANES + 129, 255, true, "plane 129's unlocked flag 255",
                      [](const SProfile& p) { return p.m_abPlaneUnlocked[129] == 0; }},
        SBadStatistic{"UseSystemLanguage", 32, 7, true, "the use-system-language flag 7 is not 0 or 1; 1",
                      [](const SProfile& p) { return p.m_bUseSystemLanguage == 1; }},
        SBadStatistic{"ShowSubtitles", 33, 128, true, "the show-subtitles flag 128",
                      [](const SProfile& p) { return p.m_bShowSubtitles == 1; }},
        SBadStatistic{"Hardcore", OFFSET_FLAGS, 3, true, "the hardcore-mode flag 3",
                      [](const SProfile& p) { return p.m_bHardcoreMode == 0; }},
        SBadStatistic{"IntroSeen", OFFSET_FLAGS + 1, 9, true, "the intro-seen flag 9",
                      [](const SProfile& p) { return p.m_bIntroSeen == 0; }},
        SBadStatistic{"SpecialScenes", OFFSET_FLAGS + 3, 200, true, "the flag of special scenes -3 and -4 200",
                      [](const SProfile& p) { return p.m_bSpecialSceneMinus34Delivered == 0; }},
        SBadStatistic{"SpecialScene", OFFSET_FLAGS + 4, 2, true, "the flag of special scene -2 2",
                      [](const SProfile& p) { return p.m_bSpecialSceneMinus2Delivered == 0; }}),
    [](const ::testing::TestParamInfo<SBadStatistic>& info) { return std::string(info.param.m_szName); });

// The edges of the ranges load as they are: counts and scores of 0 and the largest, times of 0
// and 2^31 s, flags of 0 and 1, and the reserved bytes whatever they hold.
TEST(Profile, StatisticsAtTheEdgesOfTheirRangesLoadAsTheyAre)
{
    SProfile written;
    FillDistinct(written);
    written.m_CareerStatistics.SetFlyingTime(2147483648.0f);
    written.m_CareerStatistics.SetFightersDestroyed(std::numeric_limits<int32_t>::max());
    written.m_aMissionProgress[2].m_aResults[0].m_BestRunStatistics.m_fMissionTime = 0.0f;
    written.m_aMissionProgress[2].m_aResults[0].m_iBestScore = std::numeric_limits<int32_t>::max();
    written.m_aMissionProgress[2].m_aResults[0].m_iBestCoopScore = 0;
    written.m_aiQuickPlayBestScores[0] = 0;
    written.m_abPlaneUnlocked[0] = 1;
    written.m_aMissionProgress[0].m_bUnlocked = 0;
    written.m_uReservedByte = 255;
    written.m_aReservedBytes[0] = 255;
    CReportCapture reports;
    SProfile read;
    int32_t iRepaired = -1;
    ASSERT_EQ(PROFILE_READ_OK, Parse(ImageOf(written), read, &iRepaired));
    EXPECT_EQ(0, iRepaired);
    EXPECT_EQ(0u, reports.Count());
    EXPECT_TRUE(read.SameSavedFields(written));
}

// A file whose every statistic is out of range loads with each at its default, told one by one
// for the first 16 and then in one line with how many more.
TEST(Profile, AFileOfBadStatisticsIsToldInFewLines)
{
    SProfile written;
    FillDistinct(written);
    std::vector<uint8_t> vPayload = PayloadOf(written);
    int32_t iBad = 0;
    for (size_t m = 0; m < 30; ++m)
        for (size_t d = 0; d < 3; ++d)
        {
            for (size_t uRow = 0; uRow < 124; uRow += 4)
                PutInt32(vPayload, RunRowOffset(m, d, uRow), -1); // a count of -1, a time of NaN
            PutInt32(vPayload, ResultOffset(m, d) + 132, -5);
            iBad += 32;
        }
    for (size_t i = 0; i < 130; ++i)
        vPayload[OFFSET_PLANES + i] = 255;
    iBad += 130;
    CReportCapture reports;
    SProfile read;
    int32_t iRepaired = 0;
    ASSERT_EQ(PROFILE_READ_OK, Parse(EnvelopeOf(vPayload), read, &iRepaired));
    EXPECT_EQ(iBad, iRepaired);
    EXPECT_EQ(17u, reports.Count());
    EXPECT_TRUE(reports.Contains(std::to_string(iBad - 16) + " more statistics, scores or flags"));
    EXPECT_TRUE(reports.Contains("mission 0 at difficulty 0: the best run's mission time"));
    const SMissionStatistics& run = read.m_aMissionProgress[29].m_aResults[2].m_BestRunStatistics;
    EXPECT_EQ(0.0f, run.m_fMissionTime);
    EXPECT_EQ(0.0f, run.m_fAceModeTime);
    EXPECT_EQ(0, run.m_iTeam0DestroyedByScripts);
    EXPECT_EQ(0, read.m_aMissionProgress[29].m_aResults[2].m_iBestScore);
    EXPECT_EQ(0, read.m_abPlaneUnlocked[77]);
    EXPECT_EQ(written.GetPilotName(), read.GetPilotName());
}

// Up to 16 bad values each have their own line and no more; from the 17th on one line counts
// the rest.
TEST(Profile, TheLineOfTheRestComesOnlyPastTheSixteenthValue)
{
    for (int iBad : {15, 16, 17, 40})
    {
        SCOPED_TRACE(iBad);
        SProfile written;
        FillDistinct(written);
        std::vector<uint8_t> vPayload = PayloadOf(written);
        for (int i = 0; i < iBad; ++i)
            vPayload[OFFSET_PLANES + static_cast<size_t>(i)] = 2;
        CReportCapture reports;
        SProfile read;
        int32_t iRepaired = 0;
        ASSERT_EQ(PROFILE_READ_OK, Parse(EnvelopeOf(vPayload), read, &iRepaired));
        EXPECT_EQ(iBad, iRepaired);
        EXPECT_EQ(static_cast<size_t>(iBad <= 16 ? iBad : 17), reports.Count());
        EXPECT_EQ(reports.Contains(std::to_string(iBad - 16) + " more statistics"), iBad > 16);
    }
}

TEST(Profile, NamesAreCutToTheCapAtACharacterBoundary)
{
    SProfile profile;
    profile.SetPilotName(std::string(300, 'a').c_str());
    EXPECT_EQ(SProfile::MAX_NAME_BYTES, profile.GetPilotName().GetLength());
    // 255 ASCII bytes and a two-byte character across the cap: the character goes whole.
    const std::string sName = std::string(255, 'a') + "\xC5\x82" + "b";
    profile.SetPilotName(sName.c_str());
    EXPECT_EQ(std::string(255, 'a'), profile.GetPilotName().GetStdString());
}

TEST(Profile, LanguagesFollowTheSystemUntilOneIsChosen)
{
    SProfile profile;
    profile.m_iSubtitlesLanguage = 2;
    profile.m_iSpeechLanguage = 4;
    EXPECT_EQ(5, profile.GetSubtitlesLanguage(5));
    EXPECT_EQ(0, profile.GetSpeechLanguage());

    profile.SetSubtitlesLanguage(1);
    EXPECT_EQ(0, profile.m_bUseSystemLanguage);
    EXPECT_EQ(1, profile.GetSubtitlesLanguage(5));
    EXPECT_EQ(0, profile.GetSpeechLanguage());

    SProfile other;
    other.SetSpeechLanguage(3, 6);
    EXPECT_EQ(3, other.GetSpeechLanguage());
    EXPECT_EQ(6, other.GetSubtitlesLanguage(2));
}

TEST(Profile, RatingsScoresAndFlyingTime)
{
    SProfile profile;
    SMissionResult* aResults = profile.m_aMissionProgress[3].m_aResults;
    aResults[0].m_iBestSoloRating = 2;
    aResults[1].m_iBestSoloRating = -7;
    aResults[2].m_iBestSoloRating = 1;
    aResults[1].m_iBestCoopRating = 4;
    EXPECT_EQ(-1, profile.GetBestSoloRating(3, 1));
    EXPECT_EQ(2, profile.GetBestSoloRating(3, 3));
    EXPECT_EQ(4, profile.GetBestRating(3, 1));
    EXPECT_EQ(4, profile.GetBestRating(3, 3));
    EXPECT_EQ(-1, profile.GetBestRating(2, 3));
    {
        CReportCapture reports;
        EXPECT_EQ(-1, profile.GetBestRating(39, 0));
        EXPECT_EQ(-1, profile.GetBestSoloRating(0, 4));
        EXPECT_EQ(2u, reports.Count());
    }

    // Each campaign mission once, with its best difficulty; never-played missions add 0.
    profile.m_aMissionProgress[0].m_aResults[0].m_iBestScore = 100;
    profile.m_aMissionProgress[0].m_aResults[2].m_iBestScore = 300;
    profile.m_aMissionProgress[29].m_aResults[1].m_iBestScore = 50;
    profile.m_aMissionProgress[30].m_aResults[1].m_iBestScore = 9999;
    profile.m_aMissionProgress[5].m_aResults[1].m_iBestScore = -40;
    EXPECT_EQ(350, profile.GetTotalBestScore());
    for (int m = 0; m < SProfile::SAVED_MISSIONS; ++m)
        profile.m_aMissionProgress[m].m_aResults[0].m_iBestScore = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), profile.GetTotalBestScore());

    profile.m_CareerStatistics.SetFlyingTime(125.9f);
    EXPECT_EQ(125, profile.GetFlyTimeSeconds());
    profile.m_CareerStatistics.SetFlyingTime(std::nanf(""));
    EXPECT_EQ(0, profile.GetFlyTimeSeconds());
    profile.m_CareerStatistics.SetFlyingTime(1e20f);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), profile.GetFlyTimeSeconds());

    CReportCapture reports;
    EXPECT_EQ(0, profile.GetQuickPlayBest(29));
    EXPECT_TRUE(reports.Contains("quick-play"));
}

TEST(MissionStatistics, StreamFormIs124BytesAndCareer24)
{
    SMissionStatistics statistics;
    FillStatistics(statistics, 10);
    statistics.m_iScore = 555;
    CIOMemoryStream stream(128, 1.5f);
    statistics.Write(stream);
    EXPECT_EQ(SMissionStatistics::STREAM_SIZE, stream.GetSize());
    SMissionStatistics read;
    stream.SeekBegin();
    read.Read(stream);
    EXPECT_TRUE(read.SameSavedRows(statistics));
    EXPECT_EQ(0, read.m_iScore);

    SCareerStatistics career;
    career.SetFlyingTime(1.5f);
    career.m_aiOrderCounts[3] = 4;
    CIOMemoryStream careerStream(128, 1.5f);
    career.Write(careerStream);
    EXPECT_EQ(SCareerStatistics::STREAM_SIZE, careerStream.GetSize());
}

TEST(MissionStatistics, ResetEmptiesTheRingAndNotifiesTheObservedRows)
{
    SMissionStatistics statistics;
    FillStatistics(statistics, 1);
    statistics.m_aiKillRing[2] = 3;
    struct SCounter
    {
        int m_iCalls = 0;
        void On(const int&) { ++m_iCalls; }
    } counter;
    statistics.m_RocketsFiredChanged.Add(&counter, &SCounter::On);
    statistics.m_FightersDestroyedChanged.Add(&counter, &SCounter::On);
    statistics.m_VehiclesDestroyedChanged.Add(&counter, &SCounter::On);
    statistics.Reset();
    EXPECT_EQ(3, counter.m_iCalls);
    EXPECT_EQ(SMissionStatistics::KILL_RING_EMPTY, statistics.m_aiKillRing[2]);
    EXPECT_TRUE(statistics.SameSavedRows(SMissionStatistics()));
    statistics.m_RocketsFiredChanged.Remove(&counter, &SCounter::On);
    statistics.m_FightersDestroyedChanged.Remove(&counter, &SCounter::On);
    statistics.m_VehiclesDestroyedChanged.Remove(&counter, &SCounter::On);
}
