// The XML configuration records: the bytes are parsed by the one XML loader and handed, root
// and all, to every record reader (vehicle, carriage length, ship, building, particle list,
// kill scores, effect list). Whatever a reader accepts must fit its record: counts within their
// arrays, texts within their capacity and agreeing with their lengths, effect kinds known. A
// record filled from XML must also go through the game-data file: its image or its encoding
// read back must give the same bytes again.
#include "Game/GlobalData/BuildingConfigLoader.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/RecordReader.h"
#include "Game/GlobalData/ShipConfigLoader.h"
#include "Game/GlobalData/VehicleConfigLoader.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/RecordFuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
template <int N>
void CheckText(const TGDString<N>& sText)
{
    SKARROW_FUZZ_CHECK(sText.GetLength() >= 0 && sText.GetLength() <= N);
    SKARROW_FUZZ_CHECK(std::strlen(sText.c_str()) == static_cast<size_t>(sText.GetLength()));
}

void CheckEffect(const SEffectConfig& effect)
{
    SKARROW_FUZZ_CHECK(effect.m_eKind >= EEK_PARTICLE && effect.m_eKind <= EEK_PARTICLE_DUST);
    CheckText(effect.m_sEmitterType);
}

void CheckVehicle(const SBaseVehicleConfig_& vehicle)
{
    SKARROW_FUZZ_CHECK(vehicle.m_iTurretSlotsCount >= 0 &&
                       vehicle.m_iTurretSlotsCount <= SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY);
    SKARROW_FUZZ_CHECK(vehicle.m_iWeaponsCount >= 0 && vehicle.m_iWeaponsCount <= SBaseVehicleConfig_::WEAPONS_CAPACITY);
    SKARROW_FUZZ_CHECK(vehicle.m_iEffectsCount >= 0 && vehicle.m_iEffectsCount <= SBaseVehicleConfig_::EFFECTS_CAPACITY);
    CheckText(vehicle.m_sModelFile);
    CheckText(vehicle.m_sSoundEngineEvent);
    for (const STurretSlotConfig& slot : vehicle.m_aTurretSlots)
    {
        CheckText(slot.m_sName);
        CheckText(slot.m_sFile);
    }
    for (const SEffectConfig& effect : vehicle.m_aEffects)
        CheckEffect(effect);
    CheckText(vehicle.m_aWeapons[0].m_sBone);
}

// The image of a record read back must hold the same bytes.
template <class T>
void CheckImageRoundTrip(const T& record)
{
    std::vector<uint8_t> vImage(T::IMAGE_SIZE);
    EncodeRecordImage(record, vImage.data());
    T* pRead = new T;
    SKARROW_FUZZ_CHECK(DecodeRecordImage(vImage.data(), *pRead));
    std::vector<uint8_t> vAgain(T::IMAGE_SIZE);
    EncodeRecordImage(*pRead, vAgain.data());
    SKARROW_FUZZ_CHECK(vAgain == vImage);
    delete pRead;
}

void CheckParticles(const ParticlesVector& particles)
{
    COMemoryStream out(128, 1.5f);
    // A text over 255 bytes cannot be stored; the writer says so.
    if (!WriteRecord(out, particles))
        return;
    CIOMemoryStream in(static_cast<uint32_t>(out.GetSize()) + 1, 1.5f);
    in.Write(out.GetBuffer(), out.GetSize());
    in.SeekBegin();
    ParticlesVector read;
    SKARROW_FUZZ_CHECK(ReadRecord(in, read));
    SKARROW_FUZZ_CHECK(read.GetCount() == particles.GetCount());
    COMemoryStream again(128, 1.5f);
    SKARROW_FUZZ_CHECK(WriteRecord(again, read));
    SKARROW_FUZZ_CHECK(again.GetSize() == out.GetSize());
    SKARROW_FUZZ_CHECK(std::memcmp(again.GetBuffer(), out.GetBuffer(), static_cast<size_t>(out.GetSize())) == 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, MAX_XML_CONFIG_SIZE + SkarrowFuzz::ABOVE_LIMIT);
    TiXmlDocument document;
    const TiXmlElement* pRoot = SkarrowFuzz::ParseXmlInput(pData, uSize, document);
    if (!pRoot)
        return 0;

    SBaseShipConfig* pShip = new SBaseShipConfig;
    CVehicleConfigLoader::ReadVehicle(pRoot, *pShip);
    CBaseShipConfigLoader::ReadShip(pRoot, *pShip);
    CheckVehicle(*pShip);
    SKARROW_FUZZ_CHECK(pShip->m_iChimneysCount >= 0 && pShip->m_iChimneysCount <= SBaseShipConfig::CHIMNEYS_CAPACITY);
    SKARROW_FUZZ_CHECK(pShip->m_iShipSize >= 0 && pShip->m_iShipSize <= SBaseShipConfig::MAX_SHIP_SIZE);
    CheckImageRoundTrip(*pShip);
    delete pShip;

    SBaseBuildingConfig* pBuilding = new SBaseBuildingConfig;
    CBaseBuildingConfigLoader::ReadBuilding(pRoot, *pBuilding);
    SKARROW_FUZZ_CHECK(pBuilding->m_iEffectsCount >= 0 &&
                       pBuilding->m_iEffectsCount <= SBaseBuildingConfig::EFFECTS_CAPACITY);
    CheckEffect(pBuilding->m_aEffects[0]);
    CheckText(pBuilding->m_sSoundExplodeFile);
    CheckImageRoundTrip(*pBuilding);
    delete pBuilding;

    ParticlesVector particles;
    ReadParticlesXml(pRoot, particles);
    for (const SParticleConfig& particle : particles)
        SKARROW_FUZZ_CHECK(!particle.m_sName.IsEmpty());
    CheckParticles(particles);

    SPlayerScoreInfo scores;
    scores.ReadXml(pRoot);
    scores.m_bFilled = true;
    for (int32_t iKind = -1; iKind <= SPlayerScoreInfo::OBJECT_KINDS_COUNT; ++iKind)
        for (int32_t iColumn = -1; iColumn <= SPlayerScoreInfo::WEAPON_COLUMNS_COUNT; ++iColumn)
            (void)scores.GetScore(iKind, iColumn);
    return 0;
}
