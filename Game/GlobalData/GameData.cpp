/*
 * Holds the game's configuration tables and serves their records by number or name. ReadBinary
 * fills them from one stream of consecutive blocks, and WriteBinary produces the same blocks in
 * the same order; the raw blocks share templates that leave the layout of a record to its
 * SerializeImage. The getters load nothing: a scene, terrain, plane, turret or skill not marked as
 * loaded is reported and still handed out as it stands. Records are returned as pointers into this
 * object's own arrays, so they must not be kept beyond its life.
 */
#include "Game/GlobalData/GameData.h"

#include "Game/GlobalData/ConfigLoader.h"
#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

namespace
{
constexpr const char* PARTICLE_CONFIG_FILE_NAME = "XML\\ParticleConfig.xml";

// A number outside a table: reported; the caller serves the table's first record.
bool InTable(const char* szMethod, int32_t iIndex, int32_t iCount)
{
    if (iIndex >= 0 && iIndex < iCount)
        return true;
    ORVEX_REPORT(szMethod, "%d is outside the table of %d records; the first record is served", iIndex, iCount);
    return false;
}

// One raw block: iCapacity record images back to back, then (when pCount is given) the count of
// records in use. Only the records in use are read (all of a block without a count), each in
// its place; the places beyond the count are not read and keep what they hold (a fresh record
// set holds the record of zero bytes there, as the file's unused places do). The records change
// only when the whole block is sound: every image read is checked before any is taken out.
template <class T>
bool ReadImageArray(CIStream& stream, T* pRecords, int32_t iCapacity, int32_t* pCount, const char* szBlock,
                    const char* szSource)
{
    // The block has a fixed size whatever the count says. Ten records of 84 bytes with a count
    // take 10 * 84 + 4 = 844 bytes, and the count starts at byte 840.
    const size_t uSize = static_cast<size_t>(iCapacity) * T::IMAGE_SIZE + (pCount ? 4 : 0);
    std::vector<uint8_t> vCopy;
    // The whole block is taken in one go; when that fails, no record has been touched yet.
    const uint8_t* pBlock = TakeImageBytes(stream, uSize, vCopy, szBlock, szSource);
    if (!pBlock)
        return false;
    int32_t iCount = iCapacity;
    if (pCount)
    {
        const uint8_t* pBytes = pBlock + static_cast<size_t>(iCapacity) * T::IMAGE_SIZE;
        // The count is stored with its lowest byte first and put together byte by byte, so neither
        // the machine's byte order nor the alignment of the block matters. The bytes 5, 1, 0, 0
        // give 5 + 256 = 261.
        iCount = static_cast<int32_t>(static_cast<uint32_t>(pBytes[0]) | static_cast<uint32_t>(pBytes[1]) << 8 |
                                      static_cast<uint32_t>(pBytes[2]) << 16 | static_cast<uint32_t>(pBytes[3]) << 24);
        // The count bounds both loops below, so it has to be checked before them. Four bytes of
        // 255 give -1 and are refused; a count equal to the capacity is a full block and passes.
        if (iCount < 0 || iCount > iCapacity)
        {
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource,
                                   "%s: %d records in use do not fit the %d places; the file is refused", szBlock,
                                   static_cast<int>(iCount), static_cast<int>(iCapacity));
            return false;
        }
    }
    // The records' layouts are fixed (no value of an image steers which fields are read), so a
    // checking pass over the records as they stand tells whether the reading will succeed.
    for (int32_t i = 0; i < iCount; ++i)
    {
        CRecordImageCheck check(pBlock + static_cast<size_t>(i) * T::IMAGE_SIZE, T::IMAGE_SIZE, T::RECORD_NAME,
                                szSource);
        pRecords[i].SerializeImage(check);
        if (!check.Ok())
        {
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "%s: record %d is damaged; the file is refused",
                                   szBlock, static_cast<int>(i));
            return false;
        }
    }
    // The second pass does the actual reading. Merging it with the checking pass would leave the
    // earlier records overwritten when a later one is found damaged.
    for (int32_t i = 0; i < iCount; ++i)
    {
        CRecordImageReader reader(pBlock + static_cast<size_t>(i) * T::IMAGE_SIZE, T::IMAGE_SIZE, T::RECORD_NAME,
                                  szSource);
        pRecords[i].SerializeImage(reader);
    }
    // Set last, so a refused block leaves the old count together with the old records.
    if (pCount)
        *pCount = iCount;
    return true;
}

// Vehicle records in use that the game cannot take as they are, each said in the run log: a
// record without a model file (its vehicles have no body) and hit points below 0 (the
// description's default is used instead).
template <class T>
void CheckVehicleRecords(T* pRecords, int32_t iCount, const char* szBlock, const char* szSource)
{
    for (int32_t i = 0; i < iCount; ++i)
    {
        T& record = pRecords[i];
        if (record.m_sModelFile.IsEmpty())
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource,
                                   "%s: record %d (%s) names no model file; its vehicles have no body", szBlock,
                                   static_cast<int>(i), record.m_sTypeName.c_str());
        // A reference, so the assignment below corrects the record itself.
        float& fHitPoints = record.m_ObjectDesc.m_fMaxHitPoints;
        // Written as a negated comparison so that a NaN, for which every ordered comparison is
        // false, is replaced as well as a negative number.
        if (!(fHitPoints >= 0.0f))
        {
            const float fDefault = SInteractiveObjectDesc().m_fMaxHitPoints;
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource,
                                   "%s: record %d (%s) has %g hit points; %g are used", szBlock, static_cast<int>(i),
                                   record.m_sTypeName.c_str(), static_cast<double>(fHitPoints),
                                   static_cast<double>(fDefault));
            fHitPoints = fDefault;
        }
    }
}

// The counterpart of ReadImageArray. All places are written, the unused ones too, because the
// reader expects the full capacity before the count. Write errors are not returned here;
// WriteBinary asks the stream for them at the end.
template <class T>
void WriteImageArray(COStream& stream, const T* pRecords, int32_t iCapacity, const int32_t* pCount)
{
    for (int32_t i = 0; i < iCapacity; ++i)
        WriteRecordImage(stream, pRecords[i]);
    if (pCount)
        stream << *pCount;
}

// Every record of a raw block set to the record an image of zero bytes gives: what a block the
// file never fills holds.
template <class T>
void ZeroGameDataRecords(T* pRecords, int32_t iCapacity)
{
    // The zero bytes are decoded like any image instead of being copied over the object, so each
    // field gets the value that zero stands for in the record's layout. If decoding fails, the
    // records keep what their constructors gave them.
    const std::vector<uint8_t> vZero(T::IMAGE_SIZE, 0);
    T zero;
    if (!DecodeRecordImage(vZero.data(), zero))
        return;
    for (int32_t i = 0; i < iCapacity; ++i)
        pRecords[i] = zero;
}

// Reports a lookup that is not available with binary data. The callers below ignore the result and
// return their own \"not found\" value, -1 or null.
bool Refuse(const char* szMethod, const char* szWhat)
{
    ORVEX_REPORT(szMethod, "%s - Can't resolve %s while using binary file. (INITIALIZE_GAMEDATA_FROM_BIN_FILE is set)\n",
                 szMethod, szWhat);
    return false;
}
} // namespace

CGameData::CGameData()
{
    // The raw blocks' records are cleared to zero bytes after their constructors ran, and no
    // record is in use.
    ZeroGameDataRecords(m_aBuildings, BUILDINGS_CAPACITY);
    // These calls clear every place up to the capacity, which matters because ReadBinary later
    // fills only the places in use.
    ZeroGameDataRecords(m_aShips, SHIPS_CAPACITY);
    ZeroGameDataRecords(m_aVehicles, VEHICLES_CAPACITY);
    ZeroGameDataRecords(m_aAirVehicles, AIR_VEHICLES_CAPACITY);
    ZeroGameDataRecords(m_aTrainCarriages, TRAIN_CARRIAGES_CAPACITY);
    // the gallery's placeholders until the file overwrites the table
    m_PlaneGallery.m_DefaultView.m_fPlaneYaw = 14.0f;
    m_PlaneGallery.m_DefaultView.m_fPlanePitch = -41.0f;
    m_PlaneGallery.m_DefaultView.m_fCameraDistance = 14.0f;
    m_PlaneGallery.m_DefaultView.m_fMinDistance = 5.0f;
    m_PlaneGallery.m_DefaultView.m_fMaxDistance = 50.0f;
    m_PlaneGallery.m_DefaultView.m_fAirScrewRotationSpeed = 90.0f;
    for (SPlaneGalleryView& view : m_PlaneGallery.m_aViews)
        view.m_iPlaneEnum = PLANE_NONE;
    // With the flag cleared, GetBasePlaneConfig reports a plane that is asked for before its
    // record has been loaded.
    for (SBasePlaneConfig& plane : m_aPlanes)
    {
        plane.m_bLoaded = false;
        plane.m_bBoundingBoxLoaded = false;
    }
    for (int32_t i = 0; i < PLANE_COUNT; ++i)
    {
        // Each name leads to the plane's number plus an offset, which GetPlaneEnumByName takes off
        // again. The table is given the address of the array element, so the array's values must
        // not be changed while the table is in use.
        m_aiPlaneNameValues[i] = i + PLANE_NAME_VALUE_OFFSET;
        m_PlaneNames.Insert(&m_aiPlaneNameValues[i], CStringHashtableKey(GetPlaneXMLConfigFileName(i)));
    }
    m_bPlaneNameTableBuilt = true;
}

CGameData::~CGameData()
{
    // The loaders are owned by this object. One that was never made is a null pointer, on which
    // delete does nothing.
    delete m_pBuildingLoader;
    delete m_pShipLoader;
    delete m_pVehicleLoader;
    delete m_pAirVehicleLoader;
    delete m_pTrainCarriegeLoader;
    m_PlaneNames.Clear();
}

// Despite the name it only reports and changes no record. szFailure is used as a format string and
// has to hold exactly one %d, for iNumber.
void CGameData::InitFromXml(const char* szMethod, const char* szFailure, int32_t iNumber)
{
    ORVEX_REPORT(szMethod, "%s - Initialization from XML. Can't use binary file.\n", szMethod);
    ORVEX_REPORT(szMethod, szFailure, iNumber);
}

SSceneConfig* CGameData::GetSceneConfig(int32_t iScene)
{
    // The cast turns a negative number into a very large one, so a single comparison covers both
    // ends: -1 becomes 4294967295. Unlike the lookups that use InTable, this one falls back to the
    // first scene without a report.
    if (static_cast<uint32_t>(iScene) >= static_cast<uint32_t>(SCENE_CONFIG_COUNT))
        iScene = 0;
    SSceneConfig& scene = m_aScenes[iScene];
    // For scenes, the lighting flag serves as the mark that the record has been loaded.
    if (!scene.m_bSceneLightingApplied)
        InitFromXml("CGameData::GetSceneConfig", "CGameData::GetSceneConfig - Scene %d - Load XML error!\n", iScene);
    return &scene;
}

// A number outside the table gives null here, not the first record as in most of the other
// lookups, so callers have to test the result. A terrain inside the table but not loaded is
// reported and still returned.
STerrainDesc* CGameData::GetTerrainDesc(int32_t iTerrain)
{
    if (iTerrain < 0 || iTerrain >= TERRAIN_COUNT)
    {
        ORVEX_REPORT("CGameData::GetTerrainDesc", "%d is outside the table of %d terrains; no terrain is served",
                     iTerrain, TERRAIN_COUNT);
        return nullptr;
    }
    STerrainDesc& terrain = m_aTerrains[iTerrain];
    if (!terrain.m_bLoaded)
        InitFromXml("CGameData::InitTerrainConfig", "CGameData::InitTerrainConfig - Terrain %d - Load XML error!\n",
                    iTerrain);
    return &terrain;
}

namespace
{
// The terrain number of an XML file name; the eighteen quick-play terrains all come from one
// file, so they hold one record: the first of them.
int32_t TerrainNumberOfXMLName(const char* szXmlName)
{
    // The general lookup comes first, and the shared quick-play file is tried only when that finds
    // nothing. A name that neither knows gives TERRAIN_NONE, which is left to the caller's range
    // check.
    const int32_t iTerrain = GetTerrainEnumFromXMLName(szXmlName);
    if (iTerrain == TERRAIN_NONE && szXmlName && std::strcmp(szXmlName, "QP_London.xml") == 0)
        return CSceneDataHelpers::GetTerrainEnumFromSceneEnum(SCENE_FIRST_QUICK_PLAY);
    return iTerrain;
}
} // namespace

STerrainDesc* CGameData::GetTerrainDescByXMLName(const char* szXmlName)
{
    return GetTerrainDesc(TerrainNumberOfXMLName(szXmlName));
}

// Asks whether the terrain is there without the reports that GetTerrainDescByXMLName would write.
// It uses the same translation of names, so both agree on which record a name means.
bool CGameData::HoldsTerrain(const char* szXmlName) const { return HoldsTerrainRecord(TerrainNumberOfXMLName(szXmlName)); }

// The range test has to stand before the array access; a number outside the table simply counts as
// not held.
bool CGameData::HoldsTerrainRecord(int32_t iTerrain) const
{
    return iTerrain >= 0 && iTerrain < TERRAIN_COUNT && m_aTerrains[iTerrain].m_bLoaded;
}

SBasePlaneConfig* CGameData::GetBasePlaneConfig(int32_t iPlane)
{
    // The result is never null: a number outside the table, such as -1, is reported and replaced
    // by 0. The turret and skill lookups below follow the same pattern.
    if (!InTable("CGameData::GetBasePlaneConfig", iPlane, PLANE_COUNT))
        iPlane = 0;
    SBasePlaneConfig& plane = m_aPlanes[iPlane];
    if (!plane.m_bLoaded)
        InitFromXml("CGameData::InitBasePlaneConfig", "CGameData::InitBasePlaneConfig - Plane %d - Load XML error!\n",
                    iPlane);
    return &plane;
}

SBaseTurretConfig* CGameData::GetBaseTurretConfig(int32_t iTurret)
{
    if (!InTable("CGameData::GetBaseTurretConfig", iTurret, TURRET_COUNT))
        iTurret = 0;
    SBaseTurretConfig& turret = m_aTurrets[iTurret];
    if (!turret.m_bLoaded)
        InitFromXml("CGameData::InitTurretConfig", "CGameData::InitTurretConfig - Turret %d - Load XML error!\n",
                    iTurret);
    return &turret;
}

SPilotSkillDesc* CGameData::GetAISkillDesc(int32_t iLevel)
{
    if (!InTable("CGameData::GetAISkillDesc", iLevel, AI_SKILL_COUNT))
        iLevel = 0;
    SPilotSkillDesc& skill = m_aSkills[iLevel];
    if (!skill.m_bValid)
        InitFromXml("CGameData::InitAISkillConfig", "CGameData::InitAISkillConfig - AI Skill %d - Data initialization\n",
                    iLevel);
    return &skill;
}

// Searches the named skills in order and returns the first valid match. Entries not marked valid
// are skipped, so an unused place cannot answer for a name. The result is never null, which means
// that a caller cannot tell the fallback from a real match except by the reports.
SPilotSkillDesc* CGameData::GetAISkillConfig(const char* szConfigName)
{
    for (SPilotSkillDesc& skill : m_aNamedSkills)
        if (skill.m_bValid && skill.HasConfigName(szConfigName))
            return &skill;
    ORVEX_REPORT("CGameData::GetAISkillConfig", "config file %s not exist in binary file\n ",
                 szConfigName ? szConfigName : "");
    ORVEX_REPORT("CGameData::GetAISkillConfig", "the \"Normal\" level skill is used in its place");
    return &m_aSkills[AI_SKILL_NORMAL];
}

// The number is checked against the capacity, not against the count of records in use. With 3
// buildings in use, number 5 is served without a report as long as it is below the capacity, and
// gives the record of an unused place. The ship, vehicle and carriage lookups work alike.
SBaseBuildingConfig* CGameData::GetBuildingConfig(int32_t iIndex)
{
    return &m_aBuildings[InTable("CGameData::GetBuildingConfig", iIndex, BUILDINGS_CAPACITY) ? iIndex : 0];
}

// The text lies inside the record, so the pointer shows a new name once the record is read again.
// A number outside the table gives the name of the first record.
const char* CGameData::GetBuildingConfigName(int32_t iIndex) { return GetBuildingConfig(iIndex)->m_sTypeName.c_str(); }

SBaseShipConfig* CGameData::GetShipConfig(int32_t iIndex)
{
    return &m_aShips[InTable("CGameData::GetShipConfig", iIndex, SHIPS_CAPACITY) ? iIndex : 0];
}

const char* CGameData::GetShipConfigName(int32_t iIndex) { return GetShipConfig(iIndex)->m_sTypeName.c_str(); }

SBaseVehicleConfig_* CGameData::GetVehicleConfig(int32_t iIndex)
{
    return &m_aVehicles[InTable("CGameData::GetVehicleConfig", iIndex, VEHICLES_CAPACITY) ? iIndex : 0];
}

const char* CGameData::GetVehicleConfigName(int32_t iIndex) { return GetVehicleConfig(iIndex)->m_sTypeName.c_str(); }

SBaseVehicleConfig_* CGameData::GetAirVehicleConfig(int32_t iIndex)
{
    return &m_aAirVehicles[InTable("CGameData::GetAirVehicleConfig", iIndex, AIR_VEHICLES_CAPACITY) ? iIndex : 0];
}

const char* CGameData::GetAirVehicleConfigName(int32_t iIndex)
{
    return GetAirVehicleConfig(iIndex)->m_sTypeName.c_str();
}

STrainCarriegeConfig* CGameData::GetTrainCarriegeConfig(int32_t iIndex)
{
    return &m_aTrainCarriages[InTable("CGameData::GetTrainCarriegeConfig", iIndex, TRAIN_CARRIAGES_CAPACITY) ? iIndex
                                                                                                          : 0];
}

// Undoes the offset added in the constructor: plane 3 is stored as 3 + PLANE_NAME_VALUE_OFFSET and
// comes back as 3. A null or unknown name gives PLANE_NONE without a report.
int32_t CGameData::GetPlaneEnumByName(const char* szXmlFileName) const
{
    if (!szXmlFileName)
        return PLANE_NONE;
    const int32_t* piValue = m_PlaneNames.FindByView(CStringHashtableKeyView(szXmlFileName));
    return piValue ? *piValue - PLANE_NAME_VALUE_OFFSET : PLANE_NONE;
}

int32_t CGameData::GetTrainTypeIDByName(const char* szName) const
{
    // Train types are resolved by a function that needs no loaded record, so this lookup works
    // where the four below refuse. A negative result is reported and passed on unchanged.
    const int32_t iType = GetTrainPartTypeID(szName);
    if (iType < 0)
        ORVEX_REPORT("CGameData::GetTrainTypeIDByName", "Unresoved train type name : %s", szName ? szName : "");
    return iType;
}

// The name is ignored: this and the three lookups after it report the call and return -1, which
// must not be used as an index.
int32_t CGameData::GetBuildingTypeIDByName(const char*) const
{
    Refuse("CGameData::GetBuildingTypeIDByName(const char *)", "ID by name");
    return -1;
}

int32_t CGameData::GetShipTypeIDByName(const char*) const
{
    Refuse("CGameData::GetShipTypeIDByName(const char *)", "ID by name");
    return -1;
}

int32_t CGameData::GetVehicleTypeIDByName(const char*) const
{
    Refuse("CGameData::GetVehicleTypeIDByName(const char *)", "ID by name");
    return -1;
}

int32_t CGameData::GetAirVehicleTypeIDByName(const char*) const
{
    Refuse("CGameData::GetAirVehicleTypeIDByName(const char *)", "ID by name");
    return -1;
}

// The number is ignored and the result is always null, in this and the next four functions, so it
// must be tested before it is used as text. For loaded records, names by index come from
// GetBuildingConfigName and its like.
const char* CGameData::GetBuildingTypeNameByID(int32_t) const
{
    Refuse("CGameData::GetBuildingTypeNameByID(int)", "name by ID");
    return nullptr;
}

const char* CGameData::GetShipTypeNameByID(int32_t) const
{
    Refuse("CGameData::GetShipTypeNameByID(int)", "name by ID");
    return nullptr;
}

const char* CGameData::GetVehicleTypeNameByID(int32_t) const
{
    Refuse("CGameData::GetVehicleTypeNameByID(int)", "name by ID");
    return nullptr;
}

const char* CGameData::GetAirVehicleTypeNameByID(int32_t) const
{
    Refuse("CGameData::GetAirVehicleTypeNameByID(int)", "name by ID");
    return nullptr;
}

const char* CGameData::GetTrainTypeNameByID(int32_t) const
{
    Refuse("CGameData::GetTrainTypeNameByID(int)", "name by ID");
    return nullptr;
}

// Always reports and returns false, whatever the plane; no bounding box is changed.
bool CGameData::LoadPlaneBoundingBox(int32_t)
{
    ORVEX_REPORT("CGameData::LoadPlaneBoundingBox", "CGameData::LoadPlaneBoundingBox - Can't use binary file.\n");
    return false;
}

bool CGameData::LoadDefaultParticleConfig()
{
    TiXmlDocument document;
    const TiXmlElement* pRoot = LoadConfigDocument(PARTICLE_CONFIG_FILE_NAME, "Particles", document);
    if (!pRoot)
        return false;
    // Reached only with a checked root, so a missing or wrong file leaves the particles as they
    // were.
    ReadParticlesXml(pRoot, m_Particles);
    return true;
}

// The blocks follow each other without any search, so each has to be read completely and in this
// order for the next to start at the right place. The first failure ends the reading with false,
// and what earlier blocks have filled in stays; after a false the object may hold a mix of new and
// old records.
bool CGameData::ReadBinary(CIStream& stream, const char* szSource)
{
    for (int32_t i = 0; i < SCENE_CONFIG_COUNT; ++i)
        if (!m_aScenes[i].ReadBinary(stream, szSource))
        {
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "block 1 (scenes): scene %d cannot be read", i);
            return false;
        }
    for (int32_t i = 0; i < TERRAIN_COUNT; ++i)
        if (!m_aTerrains[i].ReadBinary(stream, szSource))
        {
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "block 2 (terrains): terrain %d cannot be read", i);
            return false;
        }
    for (int32_t i = 0; i < PLANE_COUNT; ++i)
    {
        if (!m_aPlanes[i].ReadBinary(stream, szSource))
        {
            ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "block 3 (planes): plane %d cannot be read", i);
            return false;
        }
        // Done as soon as the plane is read, before anything can use its divisors; the plane's
        // name is passed along with the source.
        m_aPlanes[i].ClampDivisors(szSource, GetPlaneName(i));
    }
    // The || stops at the first block that fails, so no later block is read from a stream position
    // that is no longer known.
    if (!ReadImageArray(stream, m_aTurrets, TURRET_COUNT, nullptr, "block 4 (turrets)", szSource) ||
        !ReadImageArray(stream, m_aSkills, AI_SKILL_COUNT, nullptr, "block 5 (pilot skills)", szSource) ||
        !ReadImageArray(stream, m_aNamedSkills, NAMED_SKILLS_COUNT, nullptr, "block 6 (named pilot skills)", szSource))
        return false;
    // Read into a local list first, so that a damaged block leaves the particles already held
    // untouched.
    ParticlesVector particles;
    if (!ReadRecord(stream, particles, szSource))
    {
        ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "block 7 (particles) cannot be read");
        return false;
    }
    // Particles held already, for instance from LoadDefaultParticleConfig, keep their places and
    // the file's are added behind them: with 2 held and 3 read, the new ones get the indices 2 to
    // 4. Reading a second time therefore adds to the list and does not replace it.
    if (m_Particles.IsEmpty())
        m_Particles = std::move(particles);
    else
        for (int32_t i = 0; i < particles.GetCount(); ++i)
            m_Particles.PushBack(particles[i]);
    // Each of these blocks carries its own count, which is stored only when that block is
    // accepted.
    if (!ReadImageArray(stream, m_aBuildings, BUILDINGS_CAPACITY, &m_iBuildingCount, "block 8 (buildings)", szSource) ||
        !ReadImageArray(stream, m_aShips, SHIPS_CAPACITY, &m_iShipCount, "block 9 (ships)", szSource) ||
        !ReadImageArray(stream, m_aVehicles, VEHICLES_CAPACITY, &m_iVehicleCount, "block 10 (ground vehicles)",
                        szSource) ||
        !ReadImageArray(stream, m_aAirVehicles, AIR_VEHICLES_CAPACITY, &m_iAirVehicleCount, "block 11 (air vehicles)",
                        szSource) ||
        !ReadImageArray(stream, m_aTrainCarriages, TRAIN_CARRIAGES_CAPACITY, &m_iTrainCarriegeCount,
                        "block 12 (train carriages)", szSource))
        return false;
    // Needs the counts just read, since only records in use are looked at. What it finds is
    // reported or corrected and does not make the reading fail.
    CheckVehicleRecords(m_aVehicles, m_iVehicleCount, "block 10 (ground vehicles)", szSource);
    CheckVehicleRecords(m_aAirVehicles, m_iAirVehicleCount, "block 11 (air vehicles)", szSource);
    CheckVehicleRecords(m_aTrainCarriages, m_iTrainCarriegeCount, "block 12 (train carriages)", szSource);
    if (!m_PlayerScoreInfo.ReadBinary(stream, szSource))
    {
        ORVEX_REPORT_BAD_INPUT("CGameData::ReadBinary", szSource, "block 13 (kill scores) cannot be read");
        return false;
    }
    // The gallery is a single record, read as an array of one place without a count, so it gets
    // the same check before anything is changed.
    if (!ReadImageArray(stream, &m_PlaneGallery, 1, nullptr, "block 14 (plane gallery)", szSource))
        return false;
    return true;
}

// The order of the blocks has to match ReadBinary exactly; a block added or moved here needs the
// same change there.
bool CGameData::WriteBinary(COStream& stream) const
{
    bool bOk = true;
    // The write stands to the left of the &&, so it runs even after an earlier failure. With the
    // operands swapped, the first failure would skip all later scenes, and the blocks after them
    // would move forward in the file.
    for (const SSceneConfig& scene : m_aScenes)
        bOk = scene.WriteBinary(stream) && bOk;
    for (const STerrainDesc& terrain : m_aTerrains)
        bOk = terrain.WriteBinary(stream) && bOk;
    for (const SBasePlaneConfig& plane : m_aPlanes)
        bOk = plane.WriteBinary(stream) && bOk;
    WriteImageArray(stream, m_aTurrets, TURRET_COUNT, nullptr);
    WriteImageArray(stream, m_aSkills, AI_SKILL_COUNT, nullptr);
    WriteImageArray(stream, m_aNamedSkills, NAMED_SKILLS_COUNT, nullptr);
    bOk = WriteRecord(stream, m_Particles) && bOk;
    WriteImageArray(stream, m_aBuildings, BUILDINGS_CAPACITY, &m_iBuildingCount);
    WriteImageArray(stream, m_aShips, SHIPS_CAPACITY, &m_iShipCount);
    WriteImageArray(stream, m_aVehicles, VEHICLES_CAPACITY, &m_iVehicleCount);
    WriteImageArray(stream, m_aAirVehicles, AIR_VEHICLES_CAPACITY, &m_iAirVehicleCount);
    WriteImageArray(stream, m_aTrainCarriages, TRAIN_CARRIAGES_CAPACITY, &m_iTrainCarriegeCount);
    bOk = m_PlayerScoreInfo.WriteBinary(stream) && bOk;
    WriteImageArray(stream, &m_PlaneGallery, 1, nullptr);
    // The image arrays report no result of their own, so their write errors show up only through
    // the stream's error state.
    return bOk && !stream.HasError();
}
