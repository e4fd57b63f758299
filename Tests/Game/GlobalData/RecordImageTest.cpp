// The raw images of the configuration records: their exact sizes, every field at its byte
// offset, pointers written as zeros and never read back, round trips, and damaged images.
#include "Game/GlobalData/BaseBuildingConfig.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/PilotSkillDesc.h"

#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
// The constructor takes three components, so w is set on its own. The images store all four, and
// the tests use both 0 and 1 for w.
OrvexVector3f ImageVec(float x, float y, float z, float w)
{
    OrvexVector3f v(x, y, z);
    v.w = w;
    return v;
}

// A vector takes 16 bytes: x, y, z and w as four floats in a row. The comparison is exact, because
// an image keeps a float's bits and does no arithmetic on them.
void ExpectVector(const std::vector<uint8_t>& vImage, size_t uOffset, const OrvexVector3f& v, const char* szField)
{
    EXPECT_EQ(F32(vImage, uOffset), v.x) << szField;
    EXPECT_EQ(F32(vImage, uOffset + 4), v.y) << szField;
    EXPECT_EQ(F32(vImage, uOffset + 8), v.z) << szField;
    EXPECT_EQ(F32(vImage, uOffset + 12), v.w) << szField;
}

// Compares w as well, which a comparison of positions alone would miss.
void ExpectSameVector(const OrvexVector3f& a, const OrvexVector3f& b, const char* szField)
{
    EXPECT_EQ(a.x, b.x) << szField;
    EXPECT_EQ(a.y, b.y) << szField;
    EXPECT_EQ(a.z, b.z) << szField;
    EXPECT_EQ(a.w, b.w) << szField;
}

// A description with no default value left, its name and group set.
void FillDesc(SInteractiveObjectDesc& desc)
{
    // The name is set so that the zero expected in its place in the image shows that the pointer
    // was left out, not that there was no name.
    desc.MakeName() = "Flak_07";
    desc.m_fHitPoints = 120.0f;
    desc.m_fMaxHitPoints = 150.0f;
    desc.m_bDestroyed = true;
    desc.m_bEnabled = false;
    desc.m_eObjectType = EOT_TURRET;
    desc.m_iTypeIndex = 17;
    desc.m_iSceneValue = -3;
    desc.m_fExplosionRange = 25.0f;
    desc.m_fExplosionDamage = 8.5f;
    desc.m_uExplosionKind = 2;
    desc.m_iPlayer = 1;
    desc.m_uFlags = 3;
    desc.m_uSavedFlags = 2;
    // A made-up address that must never be followed. It only has to differ from null, so that the
    // zeros in the image mean something.
    desc.m_pGroup = reinterpret_cast<IInteractiveObjectsGroup*>(0x1234);
    desc.m_eConflictSide = ECS_NEUTRAL;
    desc.m_bImmortal = true;
    desc.m_bArmed = false;
    desc.m_bKillCamEnforced = true;
    desc.m_bKillCamNotEnforced = true;
}

// Checks the 64 bytes of a description that starts at uAt, with the values from FillDesc; the two
// functions must be changed together. Single-byte fields are followed by gaps up to the next
// multiple of four, such as bytes 14 and 15 and bytes 37 to 39, which are not looked at here.
void ExpectDescImage(const std::vector<uint8_t>& vImage, size_t uAt)
{
    // A pointer takes four bytes in the image, whatever its size in the running program.
    EXPECT_EQ(U32(vImage, uAt + 0), 0u) << "name pointer";
    EXPECT_EQ(F32(vImage, uAt + 4), 120.0f);
    EXPECT_EQ(F32(vImage, uAt + 8), 150.0f);
    EXPECT_EQ(vImage[uAt + 12], 1);
    EXPECT_EQ(vImage[uAt + 13], 0);
    EXPECT_EQ(I32(vImage, uAt + 16), EOT_TURRET);
    EXPECT_EQ(I32(vImage, uAt + 20), 17);
    EXPECT_EQ(I32(vImage, uAt + 24), -3);
    EXPECT_EQ(F32(vImage, uAt + 28), 25.0f);
    EXPECT_EQ(F32(vImage, uAt + 32), 8.5f);
    EXPECT_EQ(vImage[uAt + 36], 2);
    EXPECT_EQ(I32(vImage, uAt + 40), 1);
    EXPECT_EQ(U32(vImage, uAt + 44), 3u);
    EXPECT_EQ(U32(vImage, uAt + 48), 2u);
    EXPECT_EQ(U32(vImage, uAt + 52), 0u) << "group pointer";
    EXPECT_EQ(I32(vImage, uAt + 56), ECS_NEUTRAL);
    EXPECT_EQ(vImage[uAt + 60], 1);
    EXPECT_EQ(vImage[uAt + 61], 0);
    EXPECT_EQ(vImage[uAt + 62], 1);
    EXPECT_EQ(vImage[uAt + 63], 1);
}

// Every field but the name and the group comes back; those two never do.
void ExpectDescRead(const SInteractiveObjectDesc& read)
{
    // FillDesc gave the source both a name and a group, so null here shows that neither was
    // carried over.
    EXPECT_EQ(read.m_pName, nullptr);
    EXPECT_EQ(read.m_pGroup, nullptr);
    EXPECT_EQ(read.m_fHitPoints, 120.0f);
    EXPECT_EQ(read.m_fMaxHitPoints, 150.0f);
    EXPECT_TRUE(read.m_bDestroyed);
    EXPECT_FALSE(read.m_bEnabled);
    EXPECT_EQ(read.m_eObjectType, EOT_TURRET);
    EXPECT_EQ(read.m_iTypeIndex, 17);
    EXPECT_EQ(read.m_iSceneValue, -3);
    EXPECT_EQ(read.m_fExplosionRange, 25.0f);
    EXPECT_EQ(read.m_fExplosionDamage, 8.5f);
    EXPECT_EQ(read.m_uExplosionKind, 2);
    EXPECT_EQ(read.m_iPlayer, 1);
    EXPECT_EQ(read.m_uFlags, 3u);
    EXPECT_EQ(read.m_uSavedFlags, 2u);
    EXPECT_EQ(read.m_eConflictSide, ECS_NEUTRAL);
    EXPECT_TRUE(read.m_bImmortal);
    EXPECT_FALSE(read.m_bArmed);
    EXPECT_TRUE(read.m_bKillCamEnforced);
    EXPECT_TRUE(read.m_bKillCamNotEnforced);
}

// The seed tells effects apart. Seed 1 gives the emitter Dust_1, the wind (0.5, 0.25, 1, 0) and
// the position (1, 2, 4, 1).
void FillEffect(SEffectConfig& effect, int32_t iSeed)
{
    effect.m_eKind = EEK_PARTICLE_DUST;
    effect.m_sEmitterType.copyFromChars(("Dust_" + std::to_string(iSeed)).c_str());
    effect.m_vWind = ImageVec(0.5f, 0.25f, static_cast<float>(iSeed), 0.0f);
    effect.m_vPosition = ImageVec(1.0f, 2.0f, 3.0f + static_cast<float>(iSeed), 1.0f);
}

// The seed goes into the name, yaw, position and file, so a slot read from the wrong place shows.
// Slot 19 is Slot_19 with a yaw of about 1.9 and the file T19.xml.
void FillSlot(STurretSlotConfig& slot, int32_t iSeed)
{
    slot.m_sName.copyFromChars(("Slot_" + std::to_string(iSeed)).c_str());
    slot.m_fYaw = 0.1f * static_cast<float>(iSeed);
    slot.m_fPitch = -0.2f;
    slot.m_fRoll = 0.3f;
    slot.m_vPosition = ImageVec(static_cast<float>(iSeed), 4.0f, -5.0f, 1.0f);
    // Only slot 0 is a camera slot, so both values of the flag appear in the image.
    slot.m_bCameraSlot = iSeed == 0;
    slot.m_sFile.copyFromChars(("XML\\TurretConfig\\T" + std::to_string(iSeed) + ".xml").c_str());
}

// Floats are compared exactly, since a round trip must return the same bits.
void ExpectSameSlot(const STurretSlotConfig& a, const STurretSlotConfig& b)
{
    EXPECT_EQ(a.m_sName, b.m_sName);
    EXPECT_EQ(a.m_fYaw, b.m_fYaw);
    EXPECT_EQ(a.m_fPitch, b.m_fPitch);
    EXPECT_EQ(a.m_fRoll, b.m_fRoll);
    ExpectSameVector(a.m_vPosition, b.m_vPosition, "slot position");
    EXPECT_EQ(a.m_bCameraSlot, b.m_bCameraSlot);
    EXPECT_EQ(a.m_sFile, b.m_sFile);
}

void ExpectSameEffect(const SEffectConfig& a, const SEffectConfig& b)
{
    EXPECT_EQ(a.m_eKind, b.m_eKind);
    EXPECT_EQ(a.m_sEmitterType, b.m_sEmitterType);
    ExpectSameVector(a.m_vWind, b.m_vWind, "effect wind");
    ExpectSameVector(a.m_vPosition, b.m_vPosition, "effect position");
}

// Also fills the vehicle part of ships and train carriages, which derive from this record.
// ExpectVehicleImage repeats these values as literals, so a change here needs the same change
// there.
void FillVehicle(SBaseVehicleConfig_& vehicle)
{
    vehicle.m_bLoaded = true;
    vehicle.m_sModelFile.copyFromChars("Models\\Tank.model");
    vehicle.m_sDestroyedModelFile.copyFromChars("Models\\Tank_D.model");
    vehicle.m_sLODModelFile.copyFromChars("Models\\Tank_LOD.model");
    vehicle.m_vScale = ImageVec(2.0f, 2.5f, 3.0f, 1.0f);
    vehicle.m_fLODDistance = 400.0f;
    vehicle.m_iReserved = 77;
    vehicle.m_fAgilityMaxSpeed = 12.5f;
    vehicle.m_vAgility = ImageVec(0.1f, 0.2f, 0.3f, 1.0f);
    vehicle.m_sSoundEngineEvent.copyFromChars("Vehicles/Engine");
    vehicle.m_fSoundEngineGain = 0.75f;
    vehicle.m_sSoundExplodeEvent.copyFromChars("Vehicles/Explode");
    vehicle.m_fSoundExplodeGain = 0.5f;
    vehicle.m_sSoundOnHitEvent.copyFromChars("Vehicles/Hit");
    vehicle.m_fSoundOnHitGain = 0.25f;
    vehicle.m_iBaseMaterialIdx = 3;
    // A negative index, to show that the sign survives.
    vehicle.m_iFlashMaterialIdx = -1;
    vehicle.m_vFlashOffset = ImageVec(0.0f, 1.5f, 6.0f, 1.0f);
    // Fills the whole array, so the first and the last slot can both be checked in the image.
    for (int32_t i = 0; i < SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY; ++i)
        FillSlot(vehicle.m_aTurretSlots[i], i);
    // The highest count that decoding accepts; 21 is refused.
    vehicle.m_iTurretSlotsCount = 20;
    vehicle.m_aWeapons[0].m_sBone.copyFromChars("Bone_Gun");
    vehicle.m_aWeapons[0].m_sType.copyFromChars("Cannon75");
    vehicle.m_iWeaponsCount = 1;
    FillEffect(vehicle.m_aEffects[0], 0);
    FillEffect(vehicle.m_aEffects[1], 1);
    vehicle.m_iEffectsCount = 2;
    FillDesc(vehicle.m_ObjectDesc);
    vehicle.m_sTypeName.copyFromChars("GER_Tiger");
}

// The offsets count from the start of the image. They hold for ships and carriages too, because
// the vehicle part comes first there and the added fields follow it.
void ExpectVehicleImage(const std::vector<uint8_t>& vImage)
{
    EXPECT_EQ(vImage[0], 1);
    EXPECT_EQ(Text(vImage, 4), "Models\\Tank.model");
    // A file name takes 88 bytes: 84 for the characters and their padding, then its length as an
    // integer. The next name therefore starts at 4 + 88 = 92 and the third at 180.
    EXPECT_EQ(I32(vImage, 4 + 84), 17) << "model file length";
    EXPECT_EQ(Text(vImage, 92), "Models\\Tank_D.model");
    EXPECT_EQ(Text(vImage, 180), "Models\\Tank_LOD.model");
    ExpectVector(vImage, 268, ImageVec(2.0f, 2.5f, 3.0f, 1.0f), "scale");
    EXPECT_EQ(F32(vImage, 284), 400.0f);
    EXPECT_EQ(I32(vImage, 288), 77);
    EXPECT_EQ(F32(vImage, 292), 12.5f);
    ExpectVector(vImage, 296, ImageVec(0.1f, 0.2f, 0.3f, 1.0f), "agility");
    // Sound events have the same 88-byte form, so the gain after this one is at 312 + 88 = 400.
    EXPECT_EQ(Text(vImage, 312), "Vehicles/Engine");
    EXPECT_EQ(F32(vImage, 400), 0.75f);
    EXPECT_EQ(Text(vImage, 404), "Vehicles/Explode");
    EXPECT_EQ(F32(vImage, 492), 0.5f);
    EXPECT_EQ(Text(vImage, 496), "Vehicles/Hit");
    EXPECT_EQ(F32(vImage, 584), 0.25f);
    EXPECT_EQ(I32(vImage, 588), 3);
    EXPECT_EQ(I32(vImage, 592), -1);
    ExpectVector(vImage, 596, ImageVec(0.0f, 1.5f, 6.0f, 1.0f), "flash offset");
    // The turret slots, 168 bytes each from byte 612; the last one ends at 3972.
    for (size_t i : {size_t(0), size_t(19)})
    {
        // Checking both ends of the array proves the stride: slot 19 starts at 612 + 19 * 168 =
        // 3804 and ends at 3972, where the count follows.
        const size_t uSlot = 612 + i * 168;
        EXPECT_EQ(Text(vImage, uSlot), "Slot_" + std::to_string(i));
        // Worked out by the same float expression as in FillSlot, so an exact comparison holds.
        EXPECT_EQ(F32(vImage, uSlot + 48), 0.1f * static_cast<float>(i));
        EXPECT_EQ(F32(vImage, uSlot + 52), -0.2f);
        EXPECT_EQ(F32(vImage, uSlot + 56), 0.3f);
        ExpectVector(vImage, uSlot + 60, ImageVec(static_cast<float>(i), 4.0f, -5.0f, 1.0f), "slot position");
        // One byte for the flag; the file name starts at the next multiple of four, 80.
        EXPECT_EQ(vImage[uSlot + 76], i == 0 ? 1 : 0);
        EXPECT_EQ(Text(vImage, uSlot + 80), "XML\\TurretConfig\\T" + std::to_string(i) + ".xml");
    }
    EXPECT_EQ(I32(vImage, 3972), 20);
    // The single weapon holds two texts of 48 bytes each, so the weapon count comes at 3976 + 96 =
    // 4072.
    EXPECT_EQ(Text(vImage, 3976), "Bone_Gun");
    EXPECT_EQ(Text(vImage, 3976 + 48), "Cannon75");
    EXPECT_EQ(I32(vImage, 4072), 1);
    // An effect is 84 bytes: kind 4, emitter type 48, wind 16 and position 16. The second starts
    // at 4076 + 84 = 4160 and the count follows at 4244.
    EXPECT_EQ(I32(vImage, 4076), EEK_PARTICLE_DUST);
    EXPECT_EQ(Text(vImage, 4076 + 4), "Dust_0");
    ExpectVector(vImage, 4076 + 52, ImageVec(0.5f, 0.25f, 0.0f, 0.0f), "effect wind");
    ExpectVector(vImage, 4076 + 68, ImageVec(1.0f, 2.0f, 3.0f, 1.0f), "effect position");
    EXPECT_EQ(Text(vImage, 4160 + 4), "Dust_1");
    EXPECT_EQ(I32(vImage, 4244), 2);
    ExpectDescImage(vImage, 4248);
    EXPECT_EQ(Text(vImage, 4312), "GER_Tiger");
    // Short names take 20 bytes of characters and padding plus a four-byte length, so the record
    // ends at 4312 + 24 = 4336.
    EXPECT_EQ(I32(vImage, 4312 + 20), 9) << "type name length";
}

// Leaves out the object description, whose name and group do not come back and would differ;
// ExpectDescRead covers that part.
void ExpectSameVehicle(const SBaseVehicleConfig_& a, const SBaseVehicleConfig_& b)
{
    EXPECT_EQ(a.m_bLoaded, b.m_bLoaded);
    EXPECT_EQ(a.m_sModelFile, b.m_sModelFile);
    EXPECT_EQ(a.m_sDestroyedModelFile, b.m_sDestroyedModelFile);
    EXPECT_EQ(a.m_sLODModelFile, b.m_sLODModelFile);
    ExpectSameVector(a.m_vScale, b.m_vScale, "scale");
    EXPECT_EQ(a.m_fLODDistance, b.m_fLODDistance);
    EXPECT_EQ(a.m_iReserved, b.m_iReserved);
    EXPECT_EQ(a.m_fAgilityMaxSpeed, b.m_fAgilityMaxSpeed);
    ExpectSameVector(a.m_vAgility, b.m_vAgility, "agility");
    EXPECT_EQ(a.m_sSoundEngineEvent, b.m_sSoundEngineEvent);
    EXPECT_EQ(a.m_fSoundEngineGain, b.m_fSoundEngineGain);
    EXPECT_EQ(a.m_sSoundExplodeEvent, b.m_sSoundExplodeEvent);
    EXPECT_EQ(a.m_fSoundExplodeGain, b.m_fSoundExplodeGain);
    EXPECT_EQ(a.m_sSoundOnHitEvent, b.m_sSoundOnHitEvent);
    EXPECT_EQ(a.m_fSoundOnHitGain, b.m_fSoundOnHitGain);
    EXPECT_EQ(a.m_iBaseMaterialIdx, b.m_iBaseMaterialIdx);
    EXPECT_EQ(a.m_iFlashMaterialIdx, b.m_iFlashMaterialIdx);
    ExpectSameVector(a.m_vFlashOffset, b.m_vFlashOffset, "flash offset");
    // Goes through all 20 slots, including those between the two that ExpectVehicleImage looks at.
    for (int32_t i = 0; i < SBaseVehicleConfig_::TURRET_SLOTS_CAPACITY; ++i)
        ExpectSameSlot(a.m_aTurretSlots[i], b.m_aTurretSlots[i]);
    EXPECT_EQ(a.m_iTurretSlotsCount, b.m_iTurretSlotsCount);
    EXPECT_EQ(a.m_aWeapons[0].m_sBone, b.m_aWeapons[0].m_sBone);
    EXPECT_EQ(a.m_aWeapons[0].m_sType, b.m_aWeapons[0].m_sType);
    EXPECT_EQ(a.m_iWeaponsCount, b.m_iWeaponsCount);
    ExpectSameEffect(a.m_aEffects[0], b.m_aEffects[0]);
    ExpectSameEffect(a.m_aEffects[1], b.m_aEffects[1]);
    EXPECT_EQ(a.m_iEffectsCount, b.m_iEffectsCount);
    EXPECT_EQ(a.m_sTypeName, b.m_sTypeName);
}

template <class T>
T RoundTrip(const T& record)
{
    // Encodes, decodes and encodes again. Equal images cover the stored fields that a test does
    // not compare by name, such as reserved bytes. A lost name or group does not disturb this,
    // since both are zeros in either image.
    const std::vector<uint8_t> vImage = EncodeImage(record);
    T read;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. After a failed
    // decode the caller goes on with an unfilled record.
    EXPECT_TRUE(DecodeRecordImage(vImage.data(), read));
    EXPECT_EQ(EncodeImage(read), vImage);
    return read;
}
} // namespace

// These are the sizes of the stored form, held as constants and not taken from sizeof, which
// changes with the width of pointers.
TEST(RecordImage, SizesAreThoseOfTheThirtyTwoBitBuild)
{
    EXPECT_EQ(SEffectConfig::IMAGE_SIZE, 84u);
    EXPECT_EQ(STurretSlotConfig::IMAGE_SIZE, 168u);
    EXPECT_EQ(SVehicleWeaponConfig::IMAGE_SIZE, 96u);
    EXPECT_EQ(SBaseTurretConfig::IMAGE_SIZE, 896u);
    EXPECT_EQ(SPilotSkillDesc::IMAGE_SIZE, 184u);
    EXPECT_EQ(SBaseBuildingConfig::IMAGE_SIZE, 472u);
    // The ship adds 216 bytes to the vehicle's 4336.
    EXPECT_EQ(SBaseShipConfig::IMAGE_SIZE, 4552u);
    EXPECT_EQ(SBaseVehicleConfig_::IMAGE_SIZE, 4336u);
    // A carriage is the vehicle's 4336 bytes and one float.
    EXPECT_EQ(STrainCarriegeConfig::IMAGE_SIZE, 4340u);
    EXPECT_EQ(INTERACTIVE_OBJECT_DESC_IMAGE_SIZE, 64u);
}

TEST(RecordImage, ADefaultDescriptionAndEffectHaveTheirDefaultBytes)
{
    // Left as constructed, so the bytes below are the defaults. The tests that fill a description
    // replace these very values and would not notice a changed default.
    SBaseBuildingConfig building;
    const std::vector<uint8_t> vImage = EncodeImage(building);
    // The description at byte 384.
    EXPECT_EQ(F32(vImage, 384 + 4), 50.0f);
    EXPECT_EQ(F32(vImage, 384 + 8), 50.0f);
    // Byte 12, the destroyed flag, is not checked here; enabled and armed are the two flags
    // expected to start as 1.
    EXPECT_EQ(vImage[384 + 13], 1) << "enabled";
    EXPECT_EQ(U32(vImage, 384 + 44), 1u) << "targetable";
    EXPECT_EQ(I32(vImage, 384 + 56), ECS_ENEMY);
    EXPECT_EQ(vImage[384 + 61], 1) << "armed";
    // The effect at byte 280: vectors (0, 0, 0, 1).
    ExpectVector(vImage, 280 + 52, ImageVec(0.0f, 0.0f, 0.0f, 1.0f), "wind");
    ExpectVector(vImage, 280 + 68, ImageVec(0.0f, 0.0f, 0.0f, 1.0f), "position");
    // The scale starts at one in each direction, unlike the effect's vectors, so an unfilled
    // record keeps its model's size.
    ExpectVector(vImage, 368, ImageVec(1.0f, 1.0f, 1.0f, 1.0f), "scale");
}

TEST(RecordImage, VehicleFieldsSitAtTheirOffsetsAndComeBack)
{
    SBaseVehicleConfig_ vehicle;
    FillVehicle(vehicle);
    // The image is checked against fixed offsets first. A round trip alone would still pass if
    // writer and reader shared the same wrong layout.
    const std::vector<uint8_t> vImage = EncodeImage(vehicle);
    ExpectVehicleImage(vImage);

    const SBaseVehicleConfig_ read = RoundTrip(vehicle);
    ExpectSameVehicle(read, vehicle);
    // The description is checked on its own because ExpectSameVehicle leaves it out.
    ExpectDescRead(read.m_ObjectDesc);
}

TEST(RecordImage, TrainCarriageIsAVehicleFollowedByItsLength)
{
    STrainCarriegeConfig carriage;
    FillVehicle(carriage);
    carriage.m_fCarriegeLength = 14.5f;
    const std::vector<uint8_t> vImage = EncodeImage(carriage);
    // The same check as for a plain vehicle, which shows that deriving from it moves none of its
    // fields.
    ExpectVehicleImage(vImage);
    // The length is the first thing after the vehicle part, and at four bytes it ends the image at
    // 4340.
    EXPECT_EQ(F32(vImage, 4336), 14.5f);

    const STrainCarriegeConfig read = RoundTrip(carriage);
    ExpectSameVehicle(read, carriage);
    EXPECT_EQ(read.m_fCarriegeLength, 14.5f);
}

TEST(RecordImage, ShipFieldsFollowTheVehiclePart)
{
    SBaseShipConfig ship;
    FillVehicle(ship);
    ship.m_fDraft = 4.5f;
    ship.m_iSmallExplosions = 6;
    ship.m_fDeckHalfLength = 60.0f;
    ship.m_fDeckHalfWidth = 8.0f;
    ship.m_fDeckZOffset = 2.0f;
    ship.m_fShipWaveOffset = 1.0f;
    ship.m_fNoseOffset = 30.0f;
    ship.m_fTailOffset = -28.0f;
    ship.m_fTrailOffset = -35.0f;
    ship.m_fSwayMaxAngle = 3.0f;
    ship.m_fSwayMaxDepth = 0.5f;
    ship.m_fSwaySpeed = 0.2f;
    ship.m_iShipSize = 3;
    ship.m_fGunDamageMultiplier = 0.1f;
    ship.m_iMaxDamageFires = 12;
    // The x component is the index, so the first and last chimney can be told apart in the image.
    for (int32_t i = 0; i < SBaseShipConfig::CHIMNEYS_CAPACITY; ++i)
        ship.m_avChimneys[i] = ImageVec(static_cast<float>(i), 10.0f, 0.5f, 1.0f);
    // Eight is the capacity and the highest count accepted; 9 is refused.
    ship.m_iChimneysCount = 8;
    ship.m_sShipTypeName.copyFromChars("USA_LST");

    const std::vector<uint8_t> vImage = EncodeImage(ship);
    ExpectVehicleImage(vImage);
    // The twelve four-byte fields from 4336 on. Entry 1 only keeps the place of the integer at
    // 4340, so that index times four still gives the offset.
    const float afReals[] = {4.5f, 0.0f, 60.0f, 8.0f, 2.0f, 1.0f, 30.0f, -28.0f, -35.0f, 3.0f, 0.5f, 0.2f};
    for (size_t i = 0; i < 12; ++i)
    {
        // Byte 4340 holds the number of small explosions, an integer, and is compared as one
        // below.
        if (i != 1)
        {
            EXPECT_EQ(F32(vImage, 4336 + i * 4), afReals[i]) << "byte " << 4336 + i * 4;
        }
    }
    EXPECT_EQ(I32(vImage, 4340), 6);
    // Follows the twelve fields: 4336 + 12 * 4 = 4384.
    EXPECT_EQ(I32(vImage, 4384), 3);
    EXPECT_EQ(F32(vImage, 4388), 0.1f);
    EXPECT_EQ(I32(vImage, 4392), 12);
    ExpectVector(vImage, 4396, ImageVec(0.0f, 10.0f, 0.5f, 1.0f), "first chimney");
    ExpectVector(vImage, 4396 + 7 * 16, ImageVec(7.0f, 10.0f, 0.5f, 1.0f), "last chimney");
    // Eight chimneys of 16 bytes run from 4396 to 4524, where their count stands.
    EXPECT_EQ(I32(vImage, 4524), 8);
    EXPECT_EQ(Text(vImage, 4528), "USA_LST");
    // The name's length is the last field: 4528 + 20 = 4548, and four more bytes make 4552.
    EXPECT_EQ(I32(vImage, 4548), 7);

    const SBaseShipConfig read = RoundTrip(ship);
    ExpectSameVehicle(read, ship);
    EXPECT_EQ(read.m_fDraft, 4.5f);
    EXPECT_EQ(read.m_iSmallExplosions, 6);
    EXPECT_EQ(read.m_fTrailOffset, -35.0f);
    EXPECT_EQ(read.m_fSwaySpeed, 0.2f);
    EXPECT_EQ(read.m_iShipSize, 3);
    EXPECT_EQ(read.m_iMaxDamageFires, 12);
    // Only the last chimney is compared by value; the others are covered by the equal images in
    // RoundTrip.
    ExpectSameVector(read.m_avChimneys[7], ship.m_avChimneys[7], "last chimney");
    EXPECT_EQ(read.m_iChimneysCount, 8);
    EXPECT_EQ(read.m_sShipTypeName, ship.m_sShipTypeName);
}

TEST(RecordImage, BuildingFieldsSitAtTheirOffsetsAndComeBack)
{
    SBaseBuildingConfig building;
    building.m_bLoaded = true;
    building.m_sModelFile.copyFromChars("Models\\Hangar.model");
    building.m_sDestroyedModelFile.copyFromChars("Models\\Hangar_D.model");
    building.m_iReserved = 5;
    building.m_fDamageFromGunMultiplier = 0.3f;
    building.m_sSoundExplodeFile.copyFromChars("Sound\\boom.wav");
    building.m_fSoundExplodeGain = 0.9f;
    FillEffect(building.m_aEffects[0], 4);
    building.m_iEffectsCount = 1;
    building.m_vScale = ImageVec(3.0f, 3.0f, 1.5f, 1.0f);
    FillDesc(building.m_ObjectDesc);
    building.m_sTypeName.copyFromChars("Hangar");

    // The layout differs from a vehicle's: there are two model files, one effect and no turret
    // slots, so the offsets are checked here on their own.
    const std::vector<uint8_t> vImage = EncodeImage(building);
    EXPECT_EQ(vImage[0], 1);
    EXPECT_EQ(Text(vImage, 4), "Models\\Hangar.model");
    EXPECT_EQ(Text(vImage, 92), "Models\\Hangar_D.model");
    EXPECT_EQ(I32(vImage, 180), 5);
    EXPECT_EQ(F32(vImage, 184), 0.3f);
    EXPECT_EQ(Text(vImage, 188), "Sound\\boom.wav");
    EXPECT_EQ(F32(vImage, 276), 0.9f);
    EXPECT_EQ(Text(vImage, 280 + 4), "Dust_4");
    // The single effect ends at 280 + 84 = 364, directly before its count.
    EXPECT_EQ(I32(vImage, 364), 1);
    ExpectVector(vImage, 368, ImageVec(3.0f, 3.0f, 1.5f, 1.0f), "scale");
    // The same 64-byte description as in the vehicle, here at 384, so the type name follows at
    // 448.
    ExpectDescImage(vImage, 384);
    EXPECT_EQ(Text(vImage, 448), "Hangar");
    EXPECT_EQ(I32(vImage, 468), 6);

    const SBaseBuildingConfig read = RoundTrip(building);
    EXPECT_TRUE(read.m_bLoaded);
    EXPECT_EQ(read.m_sModelFile, building.m_sModelFile);
    EXPECT_EQ(read.m_sDestroyedModelFile, building.m_sDestroyedModelFile);
    EXPECT_EQ(read.m_iReserved, 5);
    EXPECT_EQ(read.m_fDamageFromGunMultiplier, 0.3f);
    EXPECT_EQ(read.m_sSoundExplodeFile, building.m_sSoundExplodeFile);
    EXPECT_EQ(read.m_fSoundExplodeGain, 0.9f);
    ExpectSameEffect(read.m_aEffects[0], building.m_aEffects[0]);
    EXPECT_EQ(read.m_iEffectsCount, 1);
    ExpectSameVector(read.m_vScale, building.m_vScale, "scale");
    // The name and group are expected to be null here, though the building was given both.
    ExpectDescRead(read.m_ObjectDesc);
    EXPECT_EQ(read.m_sTypeName, building.m_sTypeName);
}

TEST(RecordImage, TurretFieldsSitAtTheirOffsetsAndComeBack)
{
    SBaseTurretConfig turret;
    // Rising values from 0xA0 show the order of the bytes as well as their presence.
    for (size_t i = 0; i < sizeof(turret.m_aReserved0); ++i)
        turret.m_aReserved0[i] = static_cast<uint8_t>(0xA0 + i);
    turret.m_sMiddleModelFile.copyFromChars("Turrets\\Mid.model");
    turret.m_sThirdPartModelFile.copyFromChars("Turrets\\Gun.model");
    turret.m_sFirstPartModelFile.copyFromChars("Turrets\\Base.model");
    for (int32_t i = 0; i < SBaseTurretConfig::MOUNTS_COUNT; ++i)
        turret.m_avMounts[i] = ImageVec(static_cast<float>(i), 0.5f, 0.25f, 1.0f);
    for (int32_t i = 0; i < SBaseTurretConfig::VECTORS_CAPACITY; ++i)
        turret.m_avVectors[i] = ImageVec(10.0f + static_cast<float>(i), 0.0f, 0.0f, 0.0f);
    // Fewer than the four vectors filled above. The image holds the whole array whatever the count
    // says, so the fourth is still expected at byte 364.
    turret.m_iVectorsCount = 2;
    for (int32_t i = 0; i < SBaseTurretConfig::MUZZLES_CAPACITY; ++i)
        turret.m_avMuzzles[i] = ImageVec(20.0f + static_cast<float>(i), 1.0f, 2.0f, 1.0f);
    turret.m_iMuzzlesCount = 4;
    turret.m_sShortName.copyFromChars("Flak38");
    turret.m_sName.copyFromChars("GER_Flak38_Turret");
    // The last of these reserved bytes, at 564 + 3 = 567, right before the values that start at
    // 568.
    turret.m_aReserved564[3] = 0x5A;
    // In the order of the image from byte 568. Entries 4 and 6 are zero placeholders for the two
    // integers among the floats, the bullets in a round and the weapon kind.
    const float afValues[] = {4.0f, 900.0f, 2.5f, 1.25f, 0.0f, 0.08f, 0.0f, 0.02f, 0.03f, 1500.0f,
                              -5.0f, 85.0f, -180.0f, 180.0f};
    turret.m_fDamage = afValues[0];
    turret.m_fBulletSpeed = afValues[1];
    turret.m_fReloadTime = afValues[2];
    turret.m_fReloadRandomDelay = afValues[3];
    turret.m_iBulletsInRound = 12;
    turret.m_fFireRateInRound = afValues[5];
    turret.m_iWeaponKind = 3;
    turret.m_fAimScale = afValues[7];
    turret.m_fAIAimScale = afValues[8];
    turret.m_fRange = afValues[9];
    turret.m_fPitchLimitMin = afValues[10];
    turret.m_fPitchLimitMax = afValues[11];
    turret.m_fYawLimitMin = afValues[12];
    turret.m_fYawLimitMax = afValues[13];
    turret.m_bLoaded = true;
    turret.m_uReserved625 = 0x11;
    turret.m_bFlag = true;
    turret.m_uReserved627 = 0x22;
    FillEffect(turret.m_aEffects[0], 9);
    turret.m_iEffectsCount = 1;
    // The last reserved byte before the vector at 752: 716 + 35 = 751.
    turret.m_aReserved716[35] = 0x33;
    turret.m_vFirstVector = ImageVec(1.0f, 1.0f, 1.0f, 0.0f);
    turret.m_vSecondVector = ImageVec(2.0f, 2.0f, 2.0f, 0.0f);
    turret.m_aReserved784[0] = 0x44;
    FillDesc(turret.m_ObjectDesc);

    const std::vector<uint8_t> vImage = EncodeImage(turret);
    // Bytes A0 A1 A2 A3 read with the lowest first give 0xA3A2A1A0.
    EXPECT_EQ(U32(vImage, 0), 0xA3A2A1A0u);
    EXPECT_EQ(Text(vImage, 4), "Turrets\\Mid.model");
    EXPECT_EQ(Text(vImage, 92), "Turrets\\Gun.model");
    EXPECT_EQ(Text(vImage, 180), "Turrets\\Base.model");
    ExpectVector(vImage, 268, ImageVec(0.0f, 0.5f, 0.25f, 1.0f), "first mount");
    // Three mounts of 16 bytes start at 268; the third is at 268 + 2 * 16 = 300, and the vectors
    // follow at 316.
    ExpectVector(vImage, 300, ImageVec(2.0f, 0.5f, 0.25f, 1.0f), "third mount");
    ExpectVector(vImage, 316, ImageVec(10.0f, 0.0f, 0.0f, 0.0f), "first vector");
    ExpectVector(vImage, 364, ImageVec(13.0f, 0.0f, 0.0f, 0.0f), "fourth vector");
    EXPECT_EQ(I32(vImage, 380), 2);
    ExpectVector(vImage, 384, ImageVec(20.0f, 1.0f, 2.0f, 1.0f), "first muzzle");
    ExpectVector(vImage, 432, ImageVec(23.0f, 1.0f, 2.0f, 1.0f), "fourth muzzle");
    EXPECT_EQ(I32(vImage, 448), 4);
    EXPECT_EQ(Text(vImage, 452), "Flak38");
    EXPECT_EQ(Text(vImage, 476), "GER_Flak38_Turret");
    EXPECT_EQ(vImage[567], 0x5A);
    for (size_t i = 0; i < 14; ++i)
    {
        // Skips bytes 584 and 592, which hold integers and are checked after the loop.
        if (i != 4 && i != 6)
        {
            EXPECT_EQ(F32(vImage, 568 + i * 4), afValues[i]) << "byte " << 568 + i * 4;
        }
    }
    EXPECT_EQ(I32(vImage, 584), 12);
    EXPECT_EQ(I32(vImage, 592), 3);
    EXPECT_EQ(vImage[624], 1);
    // A reserved byte between two flags. It must keep its value, so it may not be treated as
    // padding.
    EXPECT_EQ(vImage[625], 0x11);
    EXPECT_EQ(vImage[626], 1);
    EXPECT_EQ(vImage[627], 0x22);
    EXPECT_EQ(Text(vImage, 628 + 4), "Dust_9");
    EXPECT_EQ(I32(vImage, 712), 1);
    EXPECT_EQ(vImage[751], 0x33);
    ExpectVector(vImage, 752, ImageVec(1.0f, 1.0f, 1.0f, 0.0f), "vector at 752");
    ExpectVector(vImage, 768, ImageVec(2.0f, 2.0f, 2.0f, 0.0f), "vector at 768");
    EXPECT_EQ(vImage[784], 0x44);
    // The last part of the record: 832 + 64 = 896, the size of the image.
    ExpectDescImage(vImage, 832);

    const SBaseTurretConfig read = RoundTrip(turret);
    EXPECT_EQ(read.m_sMiddleModelFile, turret.m_sMiddleModelFile);
    EXPECT_EQ(read.m_sThirdPartModelFile, turret.m_sThirdPartModelFile);
    EXPECT_EQ(read.m_sFirstPartModelFile, turret.m_sFirstPartModelFile);
    ExpectSameVector(read.m_avMounts[2], turret.m_avMounts[2], "third mount");
    ExpectSameVector(read.m_avVectors[3], turret.m_avVectors[3], "fourth vector");
    EXPECT_EQ(read.m_iVectorsCount, 2);
    ExpectSameVector(read.m_avMuzzles[3], turret.m_avMuzzles[3], "fourth muzzle");
    EXPECT_EQ(read.m_iMuzzlesCount, 4);
    EXPECT_EQ(read.m_sShortName, turret.m_sShortName);
    EXPECT_EQ(read.m_sName, turret.m_sName);
    EXPECT_EQ(read.m_fBulletSpeed, 900.0f);
    EXPECT_EQ(read.m_iBulletsInRound, 12);
    EXPECT_EQ(read.m_iWeaponKind, 3);
    EXPECT_EQ(read.m_fYawLimitMin, -180.0f);
    EXPECT_EQ(read.m_fYawLimitMax, 180.0f);
    EXPECT_TRUE(read.m_bLoaded);
    EXPECT_TRUE(read.m_bFlag);
    ExpectSameEffect(read.m_aEffects[0], turret.m_aEffects[0]);
    ExpectSameVector(read.m_vSecondVector, turret.m_vSecondVector, "vector at 768");
    ExpectDescRead(read.m_ObjectDesc);
}

TEST(RecordImage, PilotSkillFieldsSitAtTheirOffsetsAndComeBack)
{
    SPilotSkillDesc skill;
    // The values go in by member order. The last of m_Evade is m_fMaxBias and the fourth of
    // m_Attack is m_fMinDistance, which the read-back below relies on.
    skill.m_Evade = {0.5f, 1.5f, 0.7f, -0.2f, 0.2f};
    skill.m_Attack = {1.0f, 3.0f, 0.6f, 400.0f, 12.0f};
    for (int32_t i = 0; i < SPilotSkillDesc::MANOEUVRES_COUNT; ++i)
    {
        // Ones, tens and hundreds keep the three tables apart. The 90 at byte 108 can only be the
        // ninth entry of the second table.
        skill.m_aiEvadeBack[i] = i + 1;
        skill.m_aiEvadeFront[i] = 10 * (i + 1);
        skill.m_aiEvadeOther[i] = 100 * (i + 1);
    }
    std::strcpy(skill.m_acConfigName, "XML\\AISkillConfig\\Ace.xml");
    skill.m_bValid = true;

    const std::vector<uint8_t> vImage = EncodeImage(skill);
    EXPECT_EQ(F32(vImage, 0), 0.5f);
    EXPECT_EQ(F32(vImage, 16), 0.2f);
    // Each group is five floats, so the second starts at byte 20 and the first table at 40.
    EXPECT_EQ(F32(vImage, 20), 1.0f);
    EXPECT_EQ(F32(vImage, 32), 400.0f);
    EXPECT_EQ(F32(vImage, 36), 12.0f);
    EXPECT_EQ(I32(vImage, 40), 1);
    EXPECT_EQ(I32(vImage, 72), 9);
    EXPECT_EQ(I32(vImage, 76), 10);
    EXPECT_EQ(I32(vImage, 108), 90);
    EXPECT_EQ(I32(vImage, 112), 100);
    EXPECT_EQ(I32(vImage, 144), 900);
    EXPECT_EQ(Text(vImage, 148), "XML\\AISkillConfig\\Ace.xml");
    // The name's 32 bytes from 148 end at 180, where the flag stands; three bytes after it fill
    // the image up to 184.
    EXPECT_EQ(vImage[180], 1);

    const SPilotSkillDesc read = RoundTrip(skill);
    EXPECT_EQ(read.m_Evade.m_fMaxBias, 0.2f);
    EXPECT_EQ(read.m_Attack.m_fMinDistance, 400.0f);
    EXPECT_EQ(read.m_aiEvadeOther[8], 900);
    EXPECT_TRUE(read.HasConfigName("XML\\AISkillConfig\\Ace.xml"));
    // The start of a name is not a match; the whole name has to agree.
    EXPECT_FALSE(read.HasConfigName("XML\\AISkillConfig\\Ace"));
    EXPECT_TRUE(read.m_bValid);
}

TEST(RecordImage, ASkillNameUsingAllThirtyTwoBytesStaysWithinThem)
{
    SPilotSkillDesc skill;
    // Fills the name completely and leaves no room for a terminator, so any code that looks for
    // one would run into the fields behind it.
    std::memset(skill.m_acConfigName, 'n', SPilotSkillDesc::NAME_SIZE);
    const SPilotSkillDesc read = RoundTrip(skill);
    EXPECT_TRUE(read.HasConfigName(std::string(32, 'n').c_str()));
    // The 33-character name agrees in all 32 stored bytes and must still be refused, so the
    // comparison may not stop at the end of the field and call it equal.
    EXPECT_FALSE(read.HasConfigName(std::string(33, 'n').c_str()));
}

TEST(RecordImage, ADamagedImageIsRefusedNamingTheRecordAndChangesNothing)
{
    SBaseVehicleConfig_ vehicle;
    FillVehicle(vehicle);
    const std::vector<uint8_t> vGood = EncodeImage(vehicle);
    struct SCase
    {
        const char* m_szName;
        size_t m_uOffset;
        uint32_t m_uValue;
        const char* m_szReported;
    };
    // Each case overwrites four bytes of a good image. 0xFFFFFFFF reads back as -1, which shows
    // that counts are checked as signed numbers. The length 30 at byte 88 belongs to a text of 17
    // characters. The last case puts four letters over bytes 8 to 11 of GER_Tiger, the terminator
    // among them, so the text outgrows its stored length of 9.
    for (const SCase& c : {SCase{"turret slots above 20", 3972, 21, "turret slots 21"},
                           SCase{"negative turret slots", 3972, 0xFFFFFFFFu, "turret slots -1"},
                           SCase{"two weapons", 4072, 2, "weapons 2"},
                           SCase{"three effects", 4244, 3, "effects 3"},
                           SCase{"unknown effect kind", 4076, 3, "effect kind 3"},
                           SCase{"text length beyond its terminator", 4 + 84, 30, "damaged"},
                           SCase{"text length above the capacity", 4312 + 20, 17, "damaged"},
                           SCase{"text longer than its length", 4312 + 8, 0x41414141u, "damaged"}})
    {
        // A fresh copy for each case, so that an image never holds two faults.
        std::vector<uint8_t> vImage = vGood;
        PutU32(vImage, c.m_uOffset, c.m_uValue);
        CReportCapture reports;
        SBaseVehicleConfig_ read;
        // A value that neither the default nor the image is expected to give, so it remains only
        // if decoding leaves the record alone.
        read.m_fLODDistance = 12.0f;
        EXPECT_FALSE(DecodeRecordImage(vImage.data(), read, "vehicles.bin")) << c.m_szName;
        EXPECT_EQ(read.m_fLODDistance, 12.0f) << c.m_szName;
        // The model file stands before the damage in each image and is sound there, so an empty
        // one shows that fields were not taken over one by one until the fault.
        EXPECT_TRUE(read.m_sModelFile.IsEmpty()) << c.m_szName;
        // ASSERT, because the next line takes the first report and there must be one. It also
        // holds decoding to a single report per image.
        ASSERT_EQ(reports.Count(), 1u) << c.m_szName;
        const std::string sMessage = reports.Reports()[0].m_sMessage;
        EXPECT_NE(sMessage.find(c.m_szReported), std::string::npos) << c.m_szName << ": " << sMessage;
        EXPECT_NE(sMessage.find("SBaseVehicleConfig_"), std::string::npos) << c.m_szName;
        EXPECT_NE(sMessage.find("vehicles.bin"), std::string::npos) << c.m_szName;
    }

    // A type name whose 17 character bytes hold no terminator.
    std::vector<uint8_t> vImage = vGood;
    // Sixteen characters and the place of their terminator. The reader must stop after these 17
    // bytes instead of searching further for an end.
    std::memset(vImage.data() + 4312, 'A', 17);
    CReportCapture reports;
    SBaseVehicleConfig_ read;
    // No source name is passed here; the report still gives the position of the text in the image.
    EXPECT_FALSE(DecodeRecordImage(vImage.data(), read));
    EXPECT_TRUE(reports.Contains("byte 4312: a text of at most 16 characters is damaged"));
}

TEST(RecordImage, AShipImageAskingForMoreDeckExplosionsFiresOrChimneysThanAShipHasIsRefused)
{
    SBaseShipConfig ship;
    FillVehicle(ship);
    // Counts well within the limits, so the unchanged image is sound and each case fails only
    // through the value it puts in.
    ship.m_iSmallExplosions = 3;
    ship.m_iMaxDamageFires = 6;
    const std::vector<uint8_t> vGood = EncodeImage(ship);
    struct SCase
    {
        size_t m_uOffset;
        uint32_t m_uValue;
        const char* m_szReported; // null: the image is sound
    };
    // The limits are included: 64 passes and 65 does not, for both explosions and fires. Chimneys
    // are bound by the array of eight, so 9 is the first count too many.
    for (const SCase& c : {SCase{4340, 2000000, "small explosions 2000000 is outside 0 .. 64"},
                           SCase{4340, 65, "small explosions 65"}, SCase{4340, 0xFFFFFFFFu, "small explosions -1"},
                           SCase{4340, 64, nullptr}, SCase{4392, 50000, "damage fires 50000 is outside 0 .. 64"},
                           SCase{4392, 65, "damage fires 65"}, SCase{4392, 64, nullptr},
                           SCase{4524, 9, "chimneys 9 is outside 0 .. 8"}})
    {
        SCOPED_TRACE(c.m_uOffset);
        SCOPED_TRACE(c.m_uValue);
        std::vector<uint8_t> vImage = vGood;
        PutU32(vImage, c.m_uOffset, c.m_uValue);
        CReportCapture reports;
        SBaseShipConfig read;
        // Marks the record, so that a refused image that was partly copied would show.
        read.m_fDraft = 12.0f;
        EXPECT_EQ(DecodeRecordImage(vImage.data(), read, "ships.bin"), c.m_szReported == nullptr);
        if (c.m_szReported)
        {
            EXPECT_TRUE(reports.Contains(c.m_szReported));
            EXPECT_TRUE(reports.Contains("ships.bin"));
            EXPECT_EQ(read.m_fDraft, 12.0f) << "nothing taken from a damaged image";
        }
        else
        {
            // The accepted cases change either byte 4340 or byte 4392, so the offset is enough to
            // choose the field to compare.
            EXPECT_EQ(static_cast<uint32_t>(c.m_uOffset == 4340 ? read.m_iSmallExplosions : read.m_iMaxDamageFires),
                      c.m_uValue);
        }
    }
}

TEST(RecordImage, AStreamThatEndsInsideAnImageIsRefused)
{
    SBaseBuildingConfig building;
    // Differs from the 0 that an untouched record has, which lets the two reads below be told
    // apart.
    building.m_fDamageFromGunMultiplier = 2.0f;
    const std::vector<uint8_t> vImage = EncodeImage(building);

    SBaseBuildingConfig read;
    // The complete image is read first, so the refusal below is due to the missing byte alone.
    CByteSource whole(vImage);
    EXPECT_TRUE(ReadRecordImage(whole.Stream(), read));
    EXPECT_EQ(read.m_fDamageFromGunMultiplier, 2.0f);

    CReportCapture reports;
    SBaseBuildingConfig cut;
    // One byte short, 471 of 472. The missing byte comes long after the multiplier at 184, yet the
    // multiplier must stay at 0, because nothing is taken from an incomplete image.
    CByteSource shorter(std::vector<uint8_t>(vImage.begin(), vImage.end() - 1));
    EXPECT_FALSE(ReadRecordImage(shorter.Stream(), cut));
    EXPECT_EQ(cut.m_fDamageFromGunMultiplier, 0.0f);
    EXPECT_TRUE(reports.Contains("SBaseBuildingConfig image of 472 bytes"));

    COMemoryStream out(16, 1.5f);
    // Writing to a stream puts out the same bytes as EncodeImage, with no header or length added.
    WriteRecordImage(out, building);
    EXPECT_EQ(StreamBytes(out), vImage);
}

TEST(RecordImage, AnAllZeroImageIsAValidRecordOfZeros)
{
    // The game data starts its arrays of raw records as images of zero bytes.
    std::vector<uint8_t> vZeros(SBaseShipConfig::IMAGE_SIZE, 0);
    SBaseShipConfig ship;
    // The call passes no length, so the buffer must hold at least the record's IMAGE_SIZE bytes.
    ASSERT_TRUE(DecodeRecordImage(vZeros.data(), ship));
    // The zeros replace the record's own defaults: a new record has a scale of 1 and is enabled,
    // while this one has neither.
    EXPECT_EQ(ship.m_vScale.x, 0.0f);
    EXPECT_EQ(ship.m_vScale.w, 0.0f);
    EXPECT_EQ(ship.m_ObjectDesc.m_fMaxHitPoints, 0.0f);
    EXPECT_FALSE(ship.m_ObjectDesc.m_bEnabled);
    EXPECT_TRUE(ship.m_sModelFile.IsEmpty());
    // Zeros go in and come out, so decoding does not quietly repair an empty record.
    EXPECT_EQ(EncodeImage(ship), vZeros);

    STrainCarriegeConfig carriage;
    // The ship's image is the largest of these, 4552 bytes, so the same buffer also serves the
    // carriage with 4340, the turret with 896, the building with 472 and the skill with 184.
    EXPECT_TRUE(DecodeRecordImage(vZeros.data(), carriage));
    SBaseTurretConfig turret;
    EXPECT_TRUE(DecodeRecordImage(vZeros.data(), turret));
    EXPECT_EQ(EncodeImage(turret), std::vector<uint8_t>(SBaseTurretConfig::IMAGE_SIZE, 0));
    SBaseBuildingConfig building;
    EXPECT_TRUE(DecodeRecordImage(vZeros.data(), building));
    SPilotSkillDesc skill;
    EXPECT_TRUE(DecodeRecordImage(vZeros.data(), skill));
}
