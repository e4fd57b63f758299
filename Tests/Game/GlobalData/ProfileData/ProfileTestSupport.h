// Shared pieces of the profile tests: a profile whose every saved field holds a value of its
// own, and the save file's image of a profile as bytes.
#pragma once

#include "Game/GlobalData/ProfileData/Profile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ProfileTestSupport
{
// The 31 rows of a statistics record's stream form, counting from iFirst.
inline void FillStatistics(SMissionStatistics& statistics, int32_t iFirst)
{
    // Writes the record's stream form by hand and lets Read load it, so all 31 rows are set
    // without naming the record's fields.
    CIOMemoryStream stream(128, 1.5f);
    // Row 0 is a float, rows 1 to 25 are integers, row 26 is a float and rows 27 to 30 are
    // integers. With iFirst 1002 they are 1002.5, then 1003 to 1027, then 1028.25, then 1029 to
    // 1032.
    stream << static_cast<float>(iFirst) + 0.5f;
    for (int i = 1; i <= 25; ++i)
        stream << iFirst + i;
    stream << static_cast<float>(iFirst) + 26.25f;
    for (int i = 27; i <= 30; ++i)
        stream << iFirst + i;
    // Writing leaves the stream at its end, so it is rewound for Read to start at row 0.
    stream.SeekBegin();
    statistics.Read(stream);
}

// Every saved field distinct from its default and (where the type allows) from the others;
// enumerations within their ranges.
inline void FillDistinct(SProfile& profile, const std::string& sName = "Jan Kowalski")
{
    const int32_t aiDate[] = {1944, 6, 6, 5, 30, 59};
    std::memcpy(profile.m_aiSaveDate, aiDate, sizeof(aiDate));
    profile.m_iSubtitlesLanguage = 5;
    profile.m_iSpeechLanguage = 3;
    profile.m_bUseSystemLanguage = 0;
    profile.m_bShowSubtitles = 0;
    profile.SetInvertYAxis(true);
    profile.SetVibration(false);
    profile.m_iCameraView = 2;
    profile.m_fMouseSensitivity = 2.75f;
    profile.m_iSoundEffectsVolume = 11;
    profile.m_iMusicVolume = 22;
    profile.m_iVoicesVolume = 33;
    profile.m_iReservedOption = 44;
    profile.SetControllerType(CControllerManager::EMCT_JOYSTICK);
    profile.SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
    profile.SetDifficulty(2);
    profile.m_iNextMission = 17;
    for (int i = 0; i < SProfile::RESERVED_BYTES; ++i)
        profile.m_aReservedBytes[i] = static_cast<uint8_t>(101 + i);
    // Keeps scores and statistics apart across results. The first result takes scores 1001 and
    // 1002 and statistics from 1002.5 to 1032; adding 40 makes the next result start at 1043.
    int32_t iCounter = 1000;
    for (int m = 0; m < SProfile::SAVED_MISSIONS; ++m)
    {
        SMissionProgress& progress = profile.m_aMissionProgress[m];
        progress.m_bUnlocked = static_cast<uint8_t>(m % 2);
        for (int i = 0; i < SMissionProgress::MISSION_MEDALS; ++i)
            progress.m_abMissionMedalWon[i] = static_cast<uint8_t>((m + i) % 2);
        for (int d = 0; d < SMissionProgress::DIFFICULTIES; ++d)
        {
            SMissionResult& result = progress.m_aResults[d];
            // Ratings run from -1 to 4.
            result.m_iBestSoloRating = (m + d) % 6 - 1;
            result.m_iBestCoopRating = (m + 2 * d) % 6 - 1;
            result.m_iBestScore = ++iCounter;
            result.m_iBestCoopScore = ++iCounter;
            // Four consecutive remainders of 4, so the four objective states of one result all
            // differ and a swapped pair shows.
            result.m_aiPrimaryObjectiveStates[0] = (m + d) % 4;
            result.m_aiPrimaryObjectiveStates[1] = (m + d + 1) % 4;
            result.m_aiSecondaryObjectiveStates[0] = (m + d + 2) % 4;
            result.m_aiSecondaryObjectiveStates[1] = (m + d + 3) % 4;
            FillStatistics(result.m_BestRunStatistics, iCounter);
            iCounter += 40;
        }
    }
    for (int i = 0; i < SProfile::QUICK_PLAY_MAPS; ++i)
        profile.m_aiQuickPlayBestScores[i] = 5000 + i;
    for (int i = 0; i < SProfile::PLANES; ++i)
        profile.m_abPlaneUnlocked[i] = static_cast<uint8_t>(i % 3 == 0);
    profile.m_iKillCameraFrequency = 3;
    profile.m_bHardcoreMode = 1;
    profile.m_bIntroSeen = 1;
    profile.m_uReservedByte = 9;
    profile.m_bSpecialSceneMinus34Delivered = 1;
    profile.m_bSpecialSceneMinus2Delivered = 1;
    profile.m_aiPlaneDecals[SProfile::DECAL_NOSE_ART] = 7;
    profile.m_aiPlaneDecals[SProfile::DECAL_WING_ART] = 8;
    profile.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] = 9;
    // Eight different bytes, so a wrong byte order or a lost half shows.
    profile.m_ulOwnerId = 0x0102030405060708ull;
    profile.m_CareerStatistics.SetFlyingTime(3600.5f);
    profile.m_CareerStatistics.SetFightersDestroyed(77);
    for (int i = 0; i < SCareerStatistics::ORDER_KINDS; ++i)
        profile.m_CareerStatistics.m_aiOrderCounts[i] = 61 + i;
    profile.SetPilotName(sName.c_str());
}

// The save file's image of the profile: payload, padding, tag 25, checksum.
inline std::vector<uint8_t> ImageOf(SProfile& profile, int32_t iTag = SProfile::FILE_TAG)
{
    // The bytes are copied into a vector because the stream's buffer ends with this function.
    // Another iTag gives an image that differs in its tag.
    CIOMemoryStream stream(128, 1.5f);
    CSaveFile::BuildEnvelope(&profile, iTag, stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// The payload Write puts out.
inline std::vector<uint8_t> PayloadOf(SProfile& profile)
{
    CIOMemoryStream stream(128, 1.5f);
    profile.Write(stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// A raw payload in a valid envelope.
struct SRawPayload : ISerializable
{
    std::vector<uint8_t> m_vBytes;
    // Puts the bytes out as they are, with no length in front.
    void Write(COStream& stream) override { stream.Write(m_vBytes.data(), static_cast<int32_t>(m_vBytes.size())); }
    void Read(CIStream&) override {}
};

// Unlike ImageOf, takes any bytes as the payload. The envelope is built around the bytes given, so
// a test can alter a payload and still have a matching checksum.
inline std::vector<uint8_t> EnvelopeOf(const std::vector<uint8_t>& vPayload, int32_t iTag = SProfile::FILE_TAG)
{
    SRawPayload record;
    record.m_vBytes = vPayload;
    CIOMemoryStream stream(128, 1.5f);
    CSaveFile::BuildEnvelope(&record, iTag, stream);
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// Parses an image into the fresh record.
inline EProfileReadResult Parse(const std::vector<uint8_t>& vImage, SProfile& fresh, int32_t* piRepaired = nullptr)
{
    // The image is written into a stream and rewound, since ParseImage reads from the stream's
    // position.
    CIOMemoryStream stream(128, 1.5f);
    stream.Write(vImage.data(), static_cast<int32_t>(vImage.size()));
    stream.SeekBegin();
    int32_t iRepaired = 0;
    const EProfileReadResult eResult = SProfile::ParseImage(stream, fresh, iRepaired);
    // The repair count is handed out only when the caller asked for it.
    if (piRepaired)
        *piRepaired = iRepaired;
    return eResult;
}

// Overwrites four bytes in place, lowest byte first: 0x01020304 becomes 04 03 02 01. The vector
// must already reach uOffset + 3; nothing here grows it.
inline void PutInt32(std::vector<uint8_t>& vBytes, size_t uOffset, int32_t iValue)
{
    for (int i = 0; i < 4; ++i)
        vBytes[uOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(iValue) >> (8 * i));
}

// Reverses PutInt32. Each byte is widened to unsigned before the shift, so a top byte of 0x80 or
// more does not overflow a signed int.
inline int32_t GetInt32(const std::vector<uint8_t>& vBytes, size_t uOffset)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(vBytes[uOffset + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Offsets of the payload, from the file's order.
constexpr size_t OFFSET_CAMERA_VIEW = 24 + 8 + 4;                        // 36
constexpr size_t OFFSET_CONTROLLER_TYPE = OFFSET_CAMERA_VIEW + 6 * 4;    // 60
constexpr size_t OFFSET_DIFFICULTY = OFFSET_CONTROLLER_TYPE + 8;         // 68
constexpr size_t OFFSET_MISSIONS = 80;
// The 124 is the 31 statistics rows at four bytes each.
constexpr size_t MISSION_BYTES = 4 + 3 * (8 + 124 + 8 + 16);             // 472
// The missions end at 80 + 30 * 472 = 14240, and the 175 bytes after them lead to 14415.
constexpr size_t OFFSET_DECALS = OFFSET_MISSIONS + 30 * MISSION_BYTES + 36 + 130 + 4 + 5; // 14415
// The 12 bytes are the three decals.
constexpr size_t OFFSET_NAME_LENGTH = OFFSET_DECALS + 12 + 24;           // 14451
} // namespace ProfileTestSupport
