// The game-data file's record readers, one record at a time: the first byte picks the record
// kind (scene, terrain, plane, particle list, kill scores, or the raw images of turrets, pilot
// skills, buildings, ships, vehicles and carriages), the rest is its data. A refused record
// must be left as it was; an accepted one must write back to bytes that read again into the
// same bytes. With SKARROW_FUZZ_WRITE_SEEDS=<folder> it writes one seed per kind, made by the
// records' own writers, and ends.
#include "Game/GlobalData/BaseBuildingConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/SceneConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Copies from the start of the buffer up to GetSize(), so the stream's current position plays no
// part, and the result stays valid after the stream is gone. The checks below compare such copies
// byte for byte.
std::vector<uint8_t> Bytes(COMemoryStream& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// A stream over the bytes.
struct SSource
{
    // The + 1 keeps the size passed to the stream above zero when the record's data is empty.
    explicit SSource(const uint8_t* pData, size_t uSize) : m_Stream(static_cast<uint32_t>(uSize) + 1, 1.5f)
    {
        if (uSize)
            m_Stream.Write(pData, static_cast<int32_t>(uSize));
        // The write leaves the position behind the last byte; without this seek the reader would
        // start at the end and find nothing.
        m_Stream.SeekBegin();
    }
    CIOMemoryStream m_Stream;
};

// Reads a record as the game-data file's reader does.
template <class T>
bool Read(CIStream& stream, T& record)
{
    // Used for each type without an overload of its own below. For terrain and scores the
    // non-template overloads win, which lets FuzzRecord call Read for every type. A new overload
    // has to be declared above FuzzRecord, otherwise the template is chosen there.
    return ReadRecord(stream, record, "fuzz.bin");
}
bool Read(CIStream& stream, STerrainDesc& terrain) { return terrain.ReadBinary(stream, "fuzz.bin"); }
bool Read(CIStream& stream, SPlayerScoreInfo& scores) { return scores.ReadBinary(stream, "fuzz.bin"); }

// Stream-encoded records: read, then write and read again.
template <class T>
void FuzzRecord(const uint8_t* pData, size_t uSize)
{
    // The encoding of an untouched record is the reference for a refusal: pRecord starts out in
    // the same state, so after a refused read it must still encode to these bytes.
    std::unique_ptr<T> pDefault(new T);
    COMemoryStream defaultBytes(128, 1.5f);
    WriteRecord(defaultBytes, *pDefault);

    std::unique_ptr<T> pRecord(new T);
    SSource source(pData, uSize);
    if (!Read(source.m_Stream, *pRecord))
    {
        // Comparing encodings instead of fields covers what WriteRecord writes; a change to a
        // field that the writer leaves out would not show here.
        COMemoryStream unchanged(128, 1.5f);
        WriteRecord(unchanged, *pRecord);
        SKARROW_FUZZ_CHECK(Bytes(unchanged) == Bytes(defaultBytes));
        return;
    }
    // The first writing is not compared with the input, since a reader may accept bytes that its
    // writer would put differently. What must hold is that the written form reads back and that a
    // second writing repeats it exactly.
    COMemoryStream written(128, 1.5f);
    SKARROW_FUZZ_CHECK(WriteRecord(written, *pRecord));
    const std::vector<uint8_t> vWritten = Bytes(written);
    std::unique_ptr<T> pAgain(new T);
    SSource again(vWritten.data(), vWritten.size());
    SKARROW_FUZZ_CHECK(Read(again.m_Stream, *pAgain));
    COMemoryStream rewritten(128, 1.5f);
    SKARROW_FUZZ_CHECK(WriteRecord(rewritten, *pAgain));
    SKARROW_FUZZ_CHECK(Bytes(rewritten) == vWritten);
}

// Raw images: decode, then encode and decode again.
template <class T>
void FuzzImage(const uint8_t* pData, size_t uSize)
{
    // Every input gives a full image: a short one is filled up with zeros, a long one is cut. Ten
    // bytes of input, for example, become the first ten bytes of the image and the rest stays 0.
    std::vector<uint8_t> vImage(T::IMAGE_SIZE, 0);
    std::memcpy(vImage.data(), pData, uSize < vImage.size() ? uSize : vImage.size());
    std::unique_ptr<T> pRecord(new T);
    // A marker to recognise a refused decode by. 12.5 is exact in binary floating point, so the ==
    // below is reliable. Unlike FuzzRecord, the refusal check looks at this one field, not at the
    // whole record.
    pRecord->m_ObjectDesc.m_fHitPoints = 12.5f;
    if (!DecodeRecordImage(vImage.data(), *pRecord, "fuzz.bin"))
    {
        SKARROW_FUZZ_CHECK(pRecord->m_ObjectDesc.m_fHitPoints == 12.5f);
        return;
    }
    // Whatever bytes the image holds, they must not end up in the record as a pointer.
    SKARROW_FUZZ_CHECK(pRecord->m_ObjectDesc.m_pName == nullptr);
    // As with the stream-encoded records, the two encodings are compared with each other and not
    // with the input image.
    std::vector<uint8_t> vWritten(T::IMAGE_SIZE);
    EncodeRecordImage(*pRecord, vWritten.data());
    std::unique_ptr<T> pAgain(new T);
    SKARROW_FUZZ_CHECK(DecodeRecordImage(vWritten.data(), *pAgain, "fuzz.bin"));
    std::vector<uint8_t> vAgain(T::IMAGE_SIZE);
    EncodeRecordImage(*pAgain, vAgain.data());
    SKARROW_FUZZ_CHECK(vAgain == vWritten);
}

// A pilot skill has no description; its image alone.
void FuzzSkill(const uint8_t* pData, size_t uSize)
{
    std::vector<uint8_t> vImage(SPilotSkillDesc::IMAGE_SIZE, 0);
    std::memcpy(vImage.data(), pData, uSize < vImage.size() ? uSize : vImage.size());
    SPilotSkillDesc skill;
    // There is no refusal branch here: a skill image must decode whatever its bytes are.
    SKARROW_FUZZ_CHECK(DecodeRecordImage(vImage.data(), skill, "fuzz.bin"));
    std::vector<uint8_t> vWritten(SPilotSkillDesc::IMAGE_SIZE);
    EncodeRecordImage(skill, vWritten.data());
    // The result is compared with the input image itself, so the bytes that may legitimately
    // differ are first brought to the form the encoder writes. This happens after the decode,
    // which therefore still sees the raw bytes. A flag byte of 7 at offset 180, for example, is
    // expected back as 1; every byte outside 180 to 183 must come back unchanged.
    vImage[181] = vImage[182] = vImage[183] = 0; // padding after the flag
    vImage[180] = vImage[180] ? 1 : 0;
    SKARROW_FUZZ_CHECK(vWritten == vImage);
}

// These values are stored as the first byte of seeds and corpus inputs, so reordering them or
// inserting one in the middle makes existing inputs select another record. KINDS_COUNT must stay
// last, because it is the divisor that maps a byte to a kind.
enum ERecordKind : uint8_t
{
    KIND_SCENE,
    KIND_TERRAIN,
    KIND_PLANE,
    KIND_PARTICLES,
    KIND_SCORES,
    KIND_TURRET,
    KIND_SKILL,
    KIND_BUILDING,
    KIND_SHIP,
    KIND_VEHICLE,
    KIND_CARRIAGE,
    KINDS_COUNT
};

// One seed per kind: a record of each with a few fields set, written by its writer.
void WriteSeeds(const char* szFolder)
{
    // Puts the kind byte in front of the record's bytes, the layout that LLVMFuzzerTestOneInput
    // takes apart again. A seed whose file cannot be opened is skipped and the others are still
    // written.
    auto save = [szFolder](const char* szName, ERecordKind eKind, const std::vector<uint8_t>& vBytes) {
        const std::string sPath = std::string(szFolder) + "/" + szName;
        FILE* pFile = std::fopen(sPath.c_str(), "wb");
        if (!pFile)
            return;
        std::fputc(eKind, pFile);
        std::fwrite(vBytes.data(), 1, vBytes.size(), pFile);
        std::fclose(pFile);
    };
    auto record = [](const auto& value) {
        COMemoryStream stream(128, 1.5f);
        WriteRecord(stream, value);
        return Bytes(stream);
    };
    auto image = [](const auto& value) {
        // value is a const reference here, and decay_t strips that down to the record type whose
        // IMAGE_SIZE is needed.
        std::vector<uint8_t> vImage(std::decay_t<decltype(value)>::IMAGE_SIZE);
        EncodeRecordImage(value, vImage.data());
        return vImage;
    };

    SSceneConfig scene;
    scene.m_sEnvMap = "Env.dds";
    scene.m_aCompressors[0].m_bEnabled = true;
    scene.m_aCompressors[0].m_sChannelGroup = "music";
    save("scene", KIND_SCENE, record(scene));

    // Lists get one element each, so that the seed also carries the encoding of the element types
    // and mutations can reach their fields. The particle built here is used again for the particle
    // list seed.
    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    SParticleConfig particle;
    particle.m_sName = "Smoke";
    SParticleVariant variant;
    variant.SetFileName("Smoke.xml");
    particle.m_Variants.PushBack(variant);
    pTerrain->m_ParticlesOverride.PushBack(particle);
    pTerrain->m_FogColors.PushBack(STerrainFogColorSample());
    STerrainCloudConfig cloud;
    cloud.m_sType = "cumulus";
    cloud.m_AdditionalClouds.PushBack(OrvexVector3f(1.0f, 2.0f, 3.0f));
    pTerrain->m_Clouds.PushBack(cloud);
    STerrainTrainConfig train;
    train.m_sErstWagenTyp = "EZ_ENGINE";
    STerrainCarriageConfig carriage;
    carriage.m_sWagenTyp = "EZ_CARRIEGE1";
    train.m_Wagen.PushBack(carriage);
    pTerrain->m_Trains.PushBack(train);
    save("terrain", KIND_TERRAIN, record(*pTerrain));

    // One default element in each of these lists brings the nested records into the seed as well.
    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    pPlane->m_PhysicalElements.PushBack(SPhysicalElementConfig());
    pPlane->m_Weapons.m_Slots.PushBack(SWeaponSlotConfig());
    pPlane->m_VisualModel.m_aHighLODs[0].m_SurfaceDamage.PushBack(SSurfaceDamageInfo());
    pPlane->m_VisualModel.m_aParticlePoints[3].PushBack(SParticlePointConfig());
    pPlane->m_Turrets.PushBack(STurretSlotConfig());
    pPlane->m_sMenuName = "Spitfire";
    save("plane", KIND_PLANE, record(*pPlane));

    ParticlesVector particles;
    particles.PushBack(particle);
    save("particles", KIND_PARTICLES, record(particles));
    save("scores", KIND_SCORES, record(SPlayerScoreInfo()));

    std::unique_ptr<SBaseTurretConfig> pTurret(new SBaseTurretConfig);
    pTurret->m_sName.copyFromChars("Flak");
    pTurret->m_iMuzzlesCount = 2;
    save("turret", KIND_TURRET, image(*pTurret));
    save("skill", KIND_SKILL, image(SPilotSkillDesc()));
    std::unique_ptr<SBaseBuildingConfig> pBuilding(new SBaseBuildingConfig);
    pBuilding->m_iEffectsCount = 1;
    save("building", KIND_BUILDING, image(*pBuilding));
    std::unique_ptr<SBaseShipConfig> pShip(new SBaseShipConfig);
    pShip->m_iChimneysCount = 3;
    pShip->m_iTurretSlotsCount = 2;
    save("ship", KIND_SHIP, image(*pShip));
    std::unique_ptr<SBaseVehicleConfig_> pVehicle(new SBaseVehicleConfig_);
    pVehicle->m_sModelFile.copyFromChars("Tank.model");
    save("vehicle", KIND_VEHICLE, image(*pVehicle));
    std::unique_ptr<STrainCarriegeConfig> pCarriage(new STrainCarriegeConfig);
    pCarriage->m_fCarriegeLength = 12.0f;
    save("carriage", KIND_CARRIAGE, image(*pCarriage));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // When seeds are asked for, the process ends inside this call and no input is run.
    SkarrowFuzz::WriteSeedsIfAsked(WriteSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // This cap applies to the input as libFuzzer supplies it; the expanded file below may be much
    // larger. Returning -1 keeps the input out of the corpus.
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // A record is at most what the game-data file holds.
    SkarrowFuzz::ExpandInput(pData, uSize,
                             static_cast<size_t>(CGlobalData::MAX_GAME_DATA_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT);
    // Checked after the expansion, because that can produce an empty file: a repeat header of 11
    // bytes with nothing behind it has no head, body or tail and expands to 0 bytes. Reading
    // pData[0] would then be out of bounds.
    if (uSize == 0)
        return -1;
    // The kind is taken from the expanded file. With 11 kinds, a byte of 14 gives 14 % 11 = 3, the
    // particle list.
    const uint8_t uKind = pData[0] % KINDS_COUNT;
    ++pData;
    --uSize;
    // The remainder is always below KINDS_COUNT, so the cases cover every value and no default is
    // needed. A new kind needs its own case here, or its inputs would pass without testing
    // anything.
    switch (uKind)
    {
    case KIND_SCENE:
        FuzzRecord<SSceneConfig>(pData, uSize);
        break;
    case KIND_TERRAIN:
        FuzzRecord<STerrainDesc>(pData, uSize);
        break;
    case KIND_PLANE:
        FuzzRecord<SBasePlaneConfig>(pData, uSize);
        break;
    case KIND_PARTICLES:
        FuzzRecord<ParticlesVector>(pData, uSize);
        break;
    case KIND_SCORES:
        FuzzRecord<SPlayerScoreInfo>(pData, uSize);
        break;
    case KIND_TURRET:
        FuzzImage<SBaseTurretConfig>(pData, uSize);
        break;
    case KIND_SKILL:
        FuzzSkill(pData, uSize);
        break;
    case KIND_BUILDING:
        FuzzImage<SBaseBuildingConfig>(pData, uSize);
        break;
    case KIND_SHIP:
        FuzzImage<SBaseShipConfig>(pData, uSize);
        break;
    case KIND_VEHICLE:
        FuzzImage<SBaseVehicleConfig_>(pData, uSize);
        break;
    case KIND_CARRIAGE:
        FuzzImage<STrainCarriegeConfig>(pData, uSize);
        break;
    }
    return 0;
}
