// The data builder's list of sources ("XML/GameDataSources.xml"): the input is the list in a data
// root in memory that also holds the sample data's record files (objects, aircraft, turrets,
// pilot skills, terrains, scenes and their post-processing files, read once at start), and
// GameDataSources::Read builds the game data from it with the builder's diagnostics watching.
// The fixed sources (tuning, medals, ...) are left out: each is one finding, read at no cost.
// An input may stand for a list up to the loader's limit and beyond (FuzzSupport.h, ExpandInput).
// The global data is made anew for each input in memory taken once, so that an input costs its
// reading rather than the pages of some megabytes of fresh records.
//
// Promises: the records kept fit their places, each loaded and known by a type no other kept
// record of its list has; at most the named skills' room, each with a name; every finding names
// a file, and each finding in the list names a line of it.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr size_t SOURCES_LIST_FUZZ_MAX_INPUT = MAX_XML_CONFIG_SIZE + SkarrowFuzz::ABOVE_LIMIT;

SkarrowVisionFuzz::CMemoryFileSystem* g_pSourcesRoot = nullptr;

// The global data each input builds, made anew in place for every input: its memory (some
// megabytes of records) is taken once, so that an input costs its reading and not the pages of
// a fresh allocation, while no input meets what the one before left.
struct SGlobalDataPlace
{
    alignas(CGlobalData) unsigned char m_aBytes[sizeof(CGlobalData)];
};
SGlobalDataPlace* g_pGlobalPlace = nullptr;

struct SGlobalDataInPlace
{
    SGlobalDataInPlace() : m_pData(new (g_pGlobalPlace->m_aBytes) CGlobalData) {}
    ~SGlobalDataInPlace() { m_pData->~CGlobalData(); }
    SGlobalDataInPlace(const SGlobalDataInPlace&) = delete;
    SGlobalDataInPlace& operator=(const SGlobalDataInPlace&) = delete;
    CGlobalData* m_pData;
};

// The sample data's record files under their data names ("XML/Objects/Truck.xml").
void AddSampleRecordFiles()
{
#ifdef SKARROW_SOURCE_DIR
    namespace fs = std::filesystem;
    const fs::path xml = fs::path(SKARROW_SOURCE_DIR) / "Data" / "XML";
    int iFiles = 0;
    for (const char* szFolder : {"Objects", "PlaneConfig", "TurretConfig", "AISkillConfig", "TerrainConfig",
                                 "SceneConfig", "PostProcess"})
    {
        std::error_code error;
        for (fs::directory_iterator it(xml / szFolder, error), end; !error && it != end; it.increment(error))
        {
            std::ifstream file(it->path(), std::ios::binary);
            const std::vector<uint8_t> vBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            g_pSourcesRoot->SetFile(std::string("XML/") + szFolder + "/" + it->path().filename().string(), vBytes.data(),
                                    vBytes.size());
            ++iFiles;
        }
    }
    if (iFiles == 0)
        SkarrowFuzz::Fail("the sample data's record files are not there");
#endif
}

// The kept records of a list: each loaded, its type given and no other's.
template <class TRecord>
void CheckList(const TRecord* pRecords, int32_t iCount, int32_t iCapacity)
{
    SKARROW_FUZZ_CHECK(iCount >= 0 && iCount <= iCapacity);
    std::set<std::string> types;
    for (int32_t i = 0; i < iCount; ++i)
    {
        SKARROW_FUZZ_CHECK(pRecords[i].m_bLoaded);
        const std::string sType = pRecords[i].m_sTypeName.c_str();
        SKARROW_FUZZ_CHECK(!sType.empty() && types.insert(sType).second);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pSourcesRoot = SkarrowVisionFuzz::MountMemoryRoot();
    AddSampleRecordFiles();
    g_pGlobalPlace = new SGlobalDataPlace;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SOURCES_LIST_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, SOURCES_LIST_FUZZ_MAX_INPUT);
    g_pSourcesRoot->SetFileView({GameDataSources::SOURCES_FILE_NAME}, pData, uSize);
    // Lines as the XML parser counts them: "\r\n", a lone "\r" and "\n" each end one.
    int iLines = 1;
    for (size_t i = 0; i < uSize; ++i)
        if (pData[i] == '\n' || (pData[i] == '\r' && (i + 1 == uSize || pData[i + 1] != '\n')))
            ++iLines;

    SGlobalDataInPlace global;
    CGlobalData* pGlobal = global.m_pData;
    std::unique_ptr<CSourceDiagnostics> pDiagnostics(new CSourceDiagnostics);
    const bool bClean = GameDataSources::Read(*pGlobal, *pDiagnostics);
    SKARROW_FUZZ_CHECK(!bClean && pDiagnostics->HasFaults()); // the fixed sources are missing

    const CGameData& gameData = pGlobal->m_gameData;
    CheckList(gameData.m_aBuildings, gameData.m_iBuildingCount, CGameData::BUILDINGS_CAPACITY);
    CheckList(gameData.m_aShips, gameData.m_iShipCount, CGameData::SHIPS_CAPACITY);
    CheckList(gameData.m_aVehicles, gameData.m_iVehicleCount, CGameData::VEHICLES_CAPACITY);
    CheckList(gameData.m_aAirVehicles, gameData.m_iAirVehicleCount, CGameData::AIR_VEHICLES_CAPACITY);
    CheckList(gameData.m_aTrainCarriages, gameData.m_iTrainCarriegeCount, CGameData::TRAIN_CARRIAGES_CAPACITY);
    for (const SPilotSkillDesc& skill : gameData.m_aNamedSkills)
        if (skill.m_bValid)
            SKARROW_FUZZ_CHECK(skill.m_acConfigName[0] != '\0');
    for (const CSourceDiagnostics::SEntry& entry : pDiagnostics->GetEntries())
    {
        SKARROW_FUZZ_CHECK(!entry.m_sFile.empty() && entry.m_iLine >= 0);
        if (entry.m_sFile == GameDataSources::SOURCES_FILE_NAME)
            SKARROW_FUZZ_CHECK(entry.m_iLine <= iLines);
    }
    return 0;
}
