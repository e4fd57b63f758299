// The player profile file: the input is put in the save folder as "profile.bin" and loaded as the
// profile manager loads it (the save file's load into a fresh record, then the manager's
// verdict). The first byte chooses how: even, the rest is the file as it stands (almost always
// damaged); odd, the rest is a payload wrapped in a valid tag-25 envelope, so that the
// profile's reads run over arbitrary bytes. Inputs above the size limit are refused first.
// Promises: a refused file stays byte for byte (set aside as "profile.bin.bad", nothing left
// under its name); an accepted one is left in place, its values lie within their ranges, and
// written back it gives bytes that read again to the same profile and write again the same.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there with the profile's
// own writer, then end (Tests/Fuzz/make_corpus.sh does this).
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// bytes: the largest profile file (a name of 256 bytes) is under 15 KiB; a little above twice
// that lets the refusal of longer files be reached too.
constexpr size_t PROFILE_FUZZ_MAX_INPUT = 32 * 1024;
// The store user the loads run for; the seeds are this user's.
constexpr uint64_t PROFILE_FUZZ_USER = 0;

fs::path s_Folder;   // this process's working folder while an input runs
fs::path s_Previous; // the folder libFuzzer started in

class CInFolder
{
public:
    CInFolder() { fs::current_path(s_Folder); }
    ~CInFolder() { fs::current_path(s_Previous); }
};

// The whole file in one read; empty when it cannot be read.
std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t uSize = fs::file_size(path, error);
    if (error)
        return {};
    std::vector<uint8_t> vBytes(static_cast<size_t>(uSize));
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
    vBytes.resize(static_cast<size_t>(file.gcount()));
    return vBytes;
}

void WriteAll(const fs::path& path, const uint8_t* pBytes, size_t uCount)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(pBytes), static_cast<std::streamsize>(uCount));
}

std::vector<uint8_t> ImageOf(ISerializable& record)
{
    CIOMemoryStream image(128, 1.5f);
    CSaveFile::BuildEnvelope(&record, SProfile::FILE_TAG, image);
    return std::vector<uint8_t>(image.GetBuffer(), image.GetBuffer() + image.GetSize());
}

// A record whose payload is the bytes it is given.
struct SRawPayload : ISerializable
{
    const uint8_t* m_pBytes = nullptr;
    size_t m_uCount = 0;
    void Write(COStream& stream) override { stream.Write(m_pBytes, static_cast<int32_t>(m_uCount)); }
    void Read(CIStream&) override {}
};

bool InRange(int32_t iValue, int32_t iLowest, int32_t iHighest) { return iValue >= iLowest && iValue <= iHighest; }

// The values a loaded profile promises.
bool ValuesInRange(const SProfile& profile)
{
    bool bOk = InRange(profile.m_iSubtitlesLanguage, 0, SProfile::LANGUAGES - 1) &&
               InRange(profile.m_iSpeechLanguage, 0, SProfile::LANGUAGES - 1) &&
               InRange(profile.m_iCameraView, 0, SProfile::CAMERA_VIEWS - 1) &&
               profile.m_fMouseSensitivity >= 0.0f && profile.m_fMouseSensitivity <= 100.0f &&
               InRange(profile.m_iSoundEffectsVolume, 0, 100) && InRange(profile.m_iMusicVolume, 0, 100) &&
               InRange(profile.m_iVoicesVolume, 0, 100) &&
               InRange(profile.GetControllerType(), CControllerManager::EMCT_PAD, CControllerManager::EMCT_KEYBOARD_MOUSE) &&
               InRange(profile.GetPadSteeringScheme(), CControllerManager::EMCM_ARCADE, CControllerManager::EMCM_POINTER) &&
               InRange(profile.GetDifficulty(), 0, 2) && InRange(profile.m_iNextMission, -4, SProfile::MISSIONS - 1) &&
               InRange(profile.m_iKillCameraFrequency, 0, SProfile::KILL_CAMERA_FREQUENCIES - 1) &&
               profile.GetPilotName().GetLength() <= SProfile::MAX_NAME_BYTES;
    for (int32_t iDecal : profile.m_aiPlaneDecals)
        bOk = bOk && InRange(iDecal, 0, SProfile::DECAL_NUMBERS - 1);
    for (int m = 0; m < SProfile::SAVED_MISSIONS; ++m)
        for (const SMissionResult& result : profile.m_aMissionProgress[m].m_aResults)
        {
            bOk = bOk && InRange(result.m_iBestSoloRating, -1, 4) && InRange(result.m_iBestCoopRating, -1, 4);
            for (int i = 0; i < SMissionResult::OBJECTIVES; ++i)
                bOk = bOk && InRange(result.m_aiPrimaryObjectiveStates[i], 0, 3) &&
                      InRange(result.m_aiSecondaryObjectiveStates[i], 0, 3);
        }
    return bOk;
}

void WriteSeeds(const char* szFolder)
{
    const fs::path folder(szFolder);
    fs::create_directories(folder);
    auto write = [&](const char* szName, uint8_t uMode, const std::vector<uint8_t>& vBytes) {
        std::vector<uint8_t> vSeed(vBytes);
        vSeed.insert(vSeed.begin(), uMode);
        WriteAll(folder / szName, vSeed.data(), vSeed.size());
    };
    SProfile fresh;
    fresh.m_ulOwnerId = PROFILE_FUZZ_USER;
    write("new-profile", 0, ImageOf(fresh));

    SProfile veteran;
    veteran.m_ulOwnerId = PROFILE_FUZZ_USER;
    veteran.SetPilotName("Flight Lieutenant Jan Kowalski");
    veteran.SetDifficulty(2);
    veteran.SetControllerType(CControllerManager::EMCT_PAD);
    veteran.m_aMissionProgress[3].m_bUnlocked = 1;
    veteran.m_aMissionProgress[3].m_aResults[1].m_iBestSoloRating = 4;
    veteran.m_aMissionProgress[3].m_aResults[1].m_iBestScore = 12345;
    veteran.m_abPlaneUnlocked[17] = 1;
    veteran.m_aiPlaneDecals[SProfile::DECAL_COCKPIT_ART] = 3;
    veteran.m_CareerStatistics.SetFlyingTime(3600.0f);
    write("veteran-profile", 0, ImageOf(veteran));

    CIOMemoryStream payload(128, 1.5f);
    veteran.Write(payload);
    write("veteran-payload", 1, std::vector<uint8_t>(payload.GetBuffer(), payload.GetBuffer() + payload.GetSize()));
    SProfile other;
    other.m_ulOwnerId = PROFILE_FUZZ_USER + 7;
    write("other-user", 0, ImageOf(other));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    // No store client runs: the save folder is the offline one, under a working folder of this
    // process's own.
    s_Previous = fs::current_path();
    s_Folder = SkarrowFuzz::MakeTemporaryFolder("skarrow-profile-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > PROFILE_FUZZ_MAX_INPUT || uSize == 0)
        return -1;
    CInFolder inFolder;

    const fs::path folder(CNandFile::GetSaveFolder().GetStdString());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove(entry.path(), error);

    std::vector<uint8_t> vFile;
    if (pData[0] & 1)
    {
        SRawPayload payload;
        payload.m_pBytes = pData + 1;
        payload.m_uCount = uSize - 1;
        vFile = ImageOf(payload);
    }
    else
        vFile.assign(pData + 1, pData + uSize);
    WriteAll(folder / SProfile::FILE_NAME, vFile.data(), vFile.size());

    // The load as the storage thread makes it. The records are kept for the process (a
    // profile holds some hundreds of notifier lists): a read fills every saved field, and only
    // saved fields are checked.
    static SProfile s_Defaults;
    static CProfileFileRecord s_DefaultRecord(&s_Defaults, nullptr);
    static CSaveFile s_File(SProfile::FILE_NAME, &s_DefaultRecord, SProfile::FILE_TAG);
    static SProfile s_Read;
    static SProfile s_Reread;
    CSaveFile& file = s_File;
    SProfile& read = s_Read;
    CProfileFileRecord record(&s_Defaults, &read);
    file.RequestLoad(&record);
    file.PrepareOperation();
    file.ExecuteOperation();
    int32_t iCode = 0;
    OrvexString sSetAside;
    bool bInPlace = false;
    const CProfileData::EFileState eState =
        CProfileData::ClassifyLoad(file, record, PROFILE_FUZZ_USER, iCode, sSetAside, bInPlace);

    if (eState == CProfileData::FILE_LOADED)
    {
        SKARROW_FUZZ_CHECK(iCode == SAVE_FILE_STATUS_OK);
        SKARROW_FUZZ_CHECK(ReadAll(folder / SProfile::FILE_NAME) == vFile);
        SKARROW_FUZZ_CHECK(!fs::exists(folder / "profile.bin.bad"));
        SKARROW_FUZZ_CHECK(ValuesInRange(read));
        // Written back, the profile reads again the same and writes again the same bytes.
        const std::vector<uint8_t> vWritten = ImageOf(read);
        CIOMemoryStream again(128, 1.5f);
        again.Write(vWritten.data(), static_cast<int32_t>(vWritten.size()));
        again.SeekBegin();
        SProfile& reread = s_Reread;
        int32_t iRepaired = -1;
        SKARROW_FUZZ_CHECK(SProfile::ParseImage(again, reread, iRepaired) == PROFILE_READ_OK);
        SKARROW_FUZZ_CHECK(iRepaired == 0);
        SKARROW_FUZZ_CHECK(reread.SameSavedFields(read));
        SKARROW_FUZZ_CHECK(ImageOf(reread) == vWritten);
    }
    else
    {
        SKARROW_FUZZ_CHECK(eState == CProfileData::FILE_SET_ASIDE || eState == CProfileData::FILE_OTHER_OWNER);
        SKARROW_FUZZ_CHECK(sSetAside == "profile.bin.bad");
        SKARROW_FUZZ_CHECK(ReadAll(folder / "profile.bin.bad") == vFile);
        SKARROW_FUZZ_CHECK(!fs::exists(folder / SProfile::FILE_NAME));
        SKARROW_FUZZ_CHECK(!bInPlace);
    }
    // A valid envelope always checks out; only the profile inside it may be refused.
    if (pData[0] & 1)
        SKARROW_FUZZ_CHECK(file.GetStatus() == SAVE_FILE_STATUS_OK);
    return 0;
}
