// Save files: the input is put in the save folder as "profile.bin" and loaded as the player's
// profile would be. The first byte chooses how: bit 0 clear, the rest is the file as it stands
// (almost always damaged); set, the rest is a payload wrapped in a valid envelope, so that the
// record's reads run over arbitrary bytes (the envelope writer refuses a payload whose envelope
// would be larger than a load reads). An input may stand for a file up to that size and a
// little more (FuzzSupport.h, ExpandRepeats). Promises: a load never loses the file's bytes (a file
// that checks out stays where it is; any other is set aside byte for byte under
// "profile.bin.bad"), and the record's reads never leave the loaded image.
//
// With bit 1 of the first byte set, the rest is the save folder's other file, the banner
// ("banner.bin"), checked and written as the save manager does (CBannerFile): afterwards the
// banner is valid and the file holds its 1024 bytes (a file that checked out is kept as it
// was; any other is replaced whole).
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there with the save
// file's own envelope writer, then end (Tests/Fuzz/make_corpus.sh does this).
#include "OrvexEngine/Interface/Managers/SaveManager/BannerFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/IO/Serializable.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>


namespace
{
namespace fs = std::filesystem;

constexpr int32_t PROFILE_TAG = 25;
constexpr const char* PROFILE_FILE = "profile.bin";
// bytes, the largest save file the save file reads.
constexpr size_t SAVE_FILE_LIMIT = CSaveFile::MAX_FILE_BYTES;
// The most texts the record's list takes: a record bounds what it reads.
constexpr uint32_t MAX_LIST_TEXTS = 64;

// A record shaped like the player profile: texts, numbers, flags and a counted list.
struct SFuzzRecord : ISerializable
{
    OrvexString m_sName{"Pilot"};
    int32_t m_iKills = 0;
    OrvexString m_sSquadron;
    float m_fFlyTime = 0.0f;
    uint8_t m_uMedals = 0;
    bool m_bUnlocked = false;
    uint32_t m_uMissions = 0;
    int8_t m_iDifficulty = 0;
    std::vector<OrvexString> m_vTexts;

    void Write(COStream& stream) override
    {
        stream << m_sName << m_iKills << m_sSquadron << m_fFlyTime << m_uMedals << m_bUnlocked << m_uMissions
               << m_iDifficulty << static_cast<uint32_t>(m_vTexts.size());
        for (const OrvexString& sText : m_vTexts)
            stream << sText;
    }
    void Read(CIStream& stream) override
    {
        uint32_t uCount = 0;
        stream >> m_sName >> m_iKills >> m_sSquadron >> m_fFlyTime >> m_uMedals >> m_bUnlocked >> m_uMissions >>
            m_iDifficulty >> uCount;
        m_vTexts.clear();
        for (uint32_t i = 0; i < uCount && i < MAX_LIST_TEXTS && !stream.HasError(); ++i)
        {
            OrvexString sText;
            stream >> sText;
            m_vTexts.push_back(sText);
        }
    }
};

// A record whose payload is the bytes it is given.
struct SRawRecord : ISerializable
{
    const uint8_t* m_pBytes = nullptr;
    size_t m_uCount = 0;
    void Write(COStream& stream) override { stream.Write(m_pBytes, static_cast<int32_t>(m_uCount)); }
    void Read(CIStream&) override {}
};

fs::path s_Folder;   // this process's working folder while an input runs
fs::path s_Previous; // the folder libFuzzer started in (its logs and corpus paths are relative to it)

// Works in s_Folder for the life of the object.
class CInFolder
{
public:
    CInFolder() { fs::current_path(s_Folder); }
    ~CInFolder() { fs::current_path(s_Previous); }
};

std::vector<uint8_t> ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const uint8_t* pBytes, size_t uCount)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(pBytes), static_cast<std::streamsize>(uCount));
}

// The record's envelope; empty when the envelope writer refuses it (too large for a load).
std::vector<uint8_t> EnvelopeOf(ISerializable& record)
{
    CIOMemoryStream image(128, 1.5f);
    if (!CSaveFile::BuildEnvelope(&record, PROFILE_TAG, image))
        return {};
    return std::vector<uint8_t>(image.GetBuffer(), image.GetBuffer() + image.GetSize());
}

void WriteSeeds(const char* szFolder)
{
    const fs::path folder(szFolder);
    fs::create_directories(folder);
    SFuzzRecord record;
    std::vector<uint8_t> vFile = EnvelopeOf(record);
    vFile.insert(vFile.begin(), 0); // as it stands
    WriteAll(folder / "default-profile", vFile.data(), vFile.size());

    record.m_sName = "Flight Lieutenant Jan Kowalski";
    record.m_iKills = 42;
    record.m_sSquadron = "303";
    record.m_fFlyTime = 18000.5f;
    record.m_uMedals = 3;
    record.m_bUnlocked = true;
    record.m_uMissions = 39;
    record.m_iDifficulty = 2;
    record.m_vTexts = {"Spitfire", "", "Hurricane"};
    vFile = EnvelopeOf(record);
    vFile.insert(vFile.begin(), 0);
    WriteAll(folder / "veteran-profile", vFile.data(), vFile.size());

    // The same record as a payload to be wrapped, and one whose list count lies.
    CIOMemoryStream payload(128, 1.5f);
    record.Write(payload);
    std::vector<uint8_t> vPayload(payload.GetBuffer(), payload.GetBuffer() + payload.GetSize());
    vPayload.insert(vPayload.begin(), 1);
    WriteAll(folder / "veteran-payload", vPayload.data(), vPayload.size());
    const std::vector<uint8_t> vLying = {1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    WriteAll(folder / "huge-name-length", vLying.data(), vLying.size());

    // Banners: the valid one, and one a byte short.
    std::vector<uint8_t> vBanner(1 + CBannerFile::CONTENT_LENGTH);
    vBanner[0] = 2;
    for (int32_t i = 0; i < CBannerFile::CONTENT_LENGTH; ++i)
        vBanner[1 + static_cast<size_t>(i)] = static_cast<uint8_t>(i % 256);
    WriteAll(folder / "banner", vBanner.data(), vBanner.size());
    WriteAll(folder / "short-banner", vBanner.data(), vBanner.size() - 1);
}

// The banner: checked, and written when the check says so.
void CheckBanner(const fs::path& folder, const uint8_t* pData, size_t uSize)
{
    WriteAll(folder / "banner.bin", pData, uSize);
    std::vector<uint8_t> vContent(CBannerFile::CONTENT_LENGTH);
    for (int32_t i = 0; i < CBannerFile::CONTENT_LENGTH; ++i)
        vContent[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 256);
    CBannerFile banner(CBannerFile::SDesc{"Skarrow", "Profile"});
    const int32_t iToWrite = banner.PrepareOperation();
    const bool bKept = iToWrite == 0;
    SKARROW_FUZZ_CHECK(iToWrite == 0 || iToWrite == CBannerFile::CONTENT_LENGTH);
    banner.ExecuteOperation();
    SKARROW_FUZZ_CHECK(banner.GetStatus() == CBannerFile::STATUS_VALID);
    const std::vector<uint8_t> vFile = ReadAll(folder / "banner.bin");
    SKARROW_FUZZ_CHECK(vFile.size() == static_cast<size_t>(CBannerFile::CONTENT_LENGTH));
    SKARROW_FUZZ_CHECK(CSaveFile::ComputeChecksum(vFile.data(), CBannerFile::CONTENT_LENGTH) ==
                       banner.GetContentChecksum());
    if (bKept)
        SKARROW_FUZZ_CHECK(vFile == std::vector<uint8_t>(pData, pData + uSize));
    else
        SKARROW_FUZZ_CHECK(vFile == vContent);
    // The exact banner is always kept.
    if (std::vector<uint8_t>(pData, pData + uSize) == vContent)
        SKARROW_FUZZ_CHECK(bKept);
    SKARROW_FUZZ_CHECK(!fs::exists(folder / "banner.bin.tmp"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    // A working folder of this process's own, where the save folder (offline: no store client
    // runs) is made; each input runs in it, libFuzzer itself stays where it started.
    s_Previous = fs::current_path();
    s_Folder = SkarrowFuzz::MakeTemporaryFolder("skarrow-save-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, SAVE_FILE_LIMIT + SkarrowFuzz::ABOVE_LIMIT);
    if (uSize == 0)
        return -1;
    CInFolder inFolder;

    const fs::path folder(CNandFile::GetSaveFolder().GetStdString());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove(entry.path(), error);

    if (pData[0] & 2)
    {
        CheckBanner(folder, pData + 1, uSize - 1);
        return 0;
    }
    std::vector<uint8_t> vFile;
    if (pData[0] & 1)
    {
        SRawRecord payload;
        payload.m_pBytes = pData + 1;
        payload.m_uCount = uSize - 1;
        vFile = EnvelopeOf(payload);
        // Refused only when the envelope would be larger than a load reads (payload, tag and
        // checksum); nothing is written.
        if (vFile.empty())
        {
            SKARROW_FUZZ_CHECK(payload.m_uCount + 8 > SAVE_FILE_LIMIT);
            return 0;
        }
    }
    else
        vFile.assign(pData + 1, pData + uSize);
    WriteAll(folder / PROFILE_FILE, vFile.data(), vFile.size());

    SFuzzRecord defaults;
    CSaveFile file(PROFILE_FILE, &defaults, PROFILE_TAG);
    SFuzzRecord record;
    record.m_sName = "before the load";
    file.RequestLoad(&record);
    file.PrepareOperation();
    file.ExecuteOperation();

    const int32_t iStatus = file.GetStatus();
    if (iStatus == SAVE_FILE_STATUS_OK)
    {
        SKARROW_FUZZ_CHECK(ReadAll(folder / PROFILE_FILE) == vFile);
        SKARROW_FUZZ_CHECK(!fs::exists(folder / "profile.bin.bad"));
    }
    else
    {
        SKARROW_FUZZ_CHECK(iStatus == SAVE_FILE_STATUS_CHECKSUM_MISMATCH || iStatus == SAVE_FILE_STATUS_TAG_MISMATCH ||
                           iStatus == SAVE_FILE_STATUS_WRONG_SIZE);
        SKARROW_FUZZ_CHECK(file.GetSetAsideName() == "profile.bin.bad");
        SKARROW_FUZZ_CHECK(ReadAll(folder / "profile.bin.bad") == vFile);
        SKARROW_FUZZ_CHECK(!fs::exists(folder / PROFILE_FILE));
        // The record has its defaults.
        SKARROW_FUZZ_CHECK(record.m_sName == "Pilot" && record.m_iKills == 0);
    }
    SKARROW_FUZZ_CHECK(record.m_vTexts.size() <= MAX_LIST_TEXTS);
    // A valid envelope always checks out.
    if (pData[0] & 1)
        SKARROW_FUZZ_CHECK(iStatus == SAVE_FILE_STATUS_OK);
    return 0;
}
