// The XML loaders of vehicle, train-carriage, ship and building records, on the fixtures
// under Tests/Fixtures/GlobalData, and the slot that loads a record on first use.
#include "Game/GlobalData/BuildingConfigLoader.h"
#include "Game/GlobalData/ShipConfigLoader.h"
#include "Game/GlobalData/VehicleConfigLoader.h"

#include "Tests/Game/GlobalData/FixtureData.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Compares exactly, without a tolerance, so a loader must produce the same float as the literal in
// the test. EXPECT instead of ASSERT lets one call show each component that differs, and szField
// tells the calls apart, since a failure is located in this helper and not at the caller.
void ExpectVector(const OrvexVector3f& v, float x, float y, float z, float w, const char* szField)
{
    EXPECT_EQ(v.x, x) << szField;
    EXPECT_EQ(v.y, y) << szField;
    EXPECT_EQ(v.z, z) << szField;
    EXPECT_EQ(v.w, w) << szField;
}

// Adds nothing to the base fixture and only gives the tests below their suite name. The unnamed
// namespace keeps that name from clashing with a class of another test source.
class ConfigLoader : public CGlobalDataFixtureTest
{
};
} // namespace

TEST_F(ConfigLoader, AVehicleFileFillsEveryField)
{
    // Must exist before LoadConfig runs, because the checks further down search it for what the
    // loader reported on the way.
    CReportCapture reports;
    SBaseVehicleConfig_ vehicle;
    // A seeded value, so that the last check of this test can tell an untouched name from one that
    // the loader cleared or replaced.
    vehicle.m_sTypeName.copyFromChars("kept");
    CVehicleConfigLoader loader;
    // ASSERT ends the test here on failure; the field checks below would otherwise add a long list
    // of errors that all have this one cause.
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_Full.xml", vehicle));

    EXPECT_TRUE(vehicle.m_bLoaded);
    EXPECT_EQ(vehicle.m_fAgilityMaxSpeed, 14.5f);
    ExpectVector(vehicle.m_vAgility, 0.8f, 0.1f, 0.05f, 1.0f, "agility");
    EXPECT_TRUE(vehicle.m_sModelFile == "Models\\Vehicles\\GER_Wirbelwind.model");
    EXPECT_TRUE(vehicle.m_sDestroyedModelFile == "Models\\Vehicles\\GER_Wirbelwind_D.model");
    EXPECT_TRUE(vehicle.m_sLODModelFile == "Models\\Vehicles\\GER_Wirbelwind_LOD.model");
    EXPECT_EQ(vehicle.m_fLODDistance, 350.0f);
    ExpectVector(vehicle.m_vScale, 1.5f, 1.25f, 2.0f, 1.0f, "scale");
    EXPECT_TRUE(vehicle.m_sSoundEngineEvent == "Vehicles/Tracked/Engine");
    EXPECT_EQ(vehicle.m_fSoundEngineGain, 0.7f);
    EXPECT_TRUE(vehicle.m_sSoundExplodeEvent == "Vehicles/Explode");
    EXPECT_EQ(vehicle.m_fSoundExplodeGain, 0.9f);
    EXPECT_TRUE(vehicle.m_sSoundOnHitEvent == "Vehicles/Hit");
    EXPECT_EQ(vehicle.m_fSoundOnHitGain, 0.4f);
    EXPECT_EQ(vehicle.m_iBaseMaterialIdx, 2);
    EXPECT_EQ(vehicle.m_iFlashMaterialIdx, 5);
    ExpectVector(vehicle.m_vFlashOffset, 0.5f, 1.0f, 3.0f, 1.0f, "flash offset");

    // One weapon, the second is not stored.
    EXPECT_EQ(vehicle.m_iWeaponsCount, 1);
    EXPECT_TRUE(vehicle.m_aWeapons[0].m_sBone == "Bone_Flak");
    EXPECT_TRUE(vehicle.m_aWeapons[0].m_sType == "Flak38");
    // Surplus elements are dropped with a report and do not fail the load. Only the element name
    // is searched for, so the wording of the report is free to change.
    EXPECT_TRUE(reports.Contains("<Weapon>"));

    // The name is held through a pointer that can stay null, as the minimal vehicle below shows,
    // so the test must stop here before the next line dereferences it.
    ASSERT_NE(vehicle.m_ObjectDesc.m_pName, nullptr);
    EXPECT_EQ(*vehicle.m_ObjectDesc.m_pName, "Wirbelwind");
    EXPECT_EQ(vehicle.m_ObjectDesc.m_fMaxHitPoints, 180.0f);
    EXPECT_EQ(vehicle.m_ObjectDesc.m_fHitPoints, 50.0f);
    EXPECT_EQ(vehicle.m_ObjectDesc.m_eConflictSide, ECS_ALLIED) << "\"Axis\" begins with 'A'";

    // Two effects; the third is not stored.
    ASSERT_EQ(vehicle.m_iEffectsCount, 2);
    EXPECT_EQ(vehicle.m_aEffects[0].m_eKind, EEK_PARTICLE);
    EXPECT_TRUE(vehicle.m_aEffects[0].m_sEmitterType == "Smoke_Black");
    ExpectVector(vehicle.m_aEffects[0].m_vPosition, 0.0f, 2.0f, -1.0f, 1.0f, "effect position");
    ExpectVector(vehicle.m_aEffects[0].m_vWind, 0.5f, 0.0f, 0.25f, 1.0f, "effect wind");
    EXPECT_EQ(vehicle.m_aEffects[1].m_eKind, EEK_ANIMATION);
    // A missing wind is a zero vector whose w is still 1, the same w that the vectors read from
    // the file have.
    ExpectVector(vehicle.m_aEffects[1].m_vWind, 0.0f, 0.0f, 0.0f, 1.0f, "missing wind");
    EXPECT_TRUE(reports.Contains("<Effect>"));

    // Three turrets; only the first that names a camera slot is one, the second is reported.
    ASSERT_EQ(vehicle.m_iTurretSlotsCount, 3);
    const STurretSlotConfig& first = vehicle.m_aTurretSlots[0];
    EXPECT_TRUE(first.m_sName == "Flak");
    EXPECT_TRUE(first.m_sFile == "XML\\TurretConfig\\GER_Wirbelwind_Turret.xml");
    ExpectVector(first.m_vPosition, 0.0f, 1.8f, 0.2f, 1.0f, "turret position");
    EXPECT_EQ(first.m_fYaw, 90.0f);
    EXPECT_EQ(first.m_fPitch, 5.0f);
    EXPECT_EQ(first.m_fRoll, 0.0f);
    EXPECT_TRUE(first.m_bCameraSlot);
    // Losing the camera flag does not cost the turret its place: the slot is stored, and its own
    // yaw of 180 is checked below.
    EXPECT_FALSE(vehicle.m_aTurretSlots[1].m_bCameraSlot);
    ExpectVector(vehicle.m_aTurretSlots[1].m_vPosition, 0.0f, 0.0f, 0.0f, 1.0f, "missing position");
    EXPECT_EQ(vehicle.m_aTurretSlots[1].m_fYaw, 180.0f);
    EXPECT_EQ(vehicle.m_aTurretSlots[1].m_fPitch, 0.0f);
    EXPECT_FALSE(vehicle.m_aTurretSlots[2].m_bCameraSlot);
    EXPECT_TRUE(reports.Contains("multiple camera-enabled turrets in xml!"));

    // The type name is never the loader's.
    EXPECT_TRUE(vehicle.m_sTypeName == "kept");
}

// Each seeded value differs from the loader's default, which separates the two outcomes for a
// missing element: the field keeps its value (agility speed 3, model file) or is reset (scale 4
// becomes 1, flash index 7 becomes -1). Code that fills a record before loading can rely only on
// the first group.
TEST_F(ConfigLoader, AVehicleFileWithoutElementsGivesTheLoadersDefaults)
{
    SBaseVehicleConfig_ vehicle;
    vehicle.m_fAgilityMaxSpeed = 3.0f;
    vehicle.m_sModelFile.copyFromChars("kept.model");
    vehicle.m_vScale.Set(4.0f, 4.0f, 4.0f);
    // The two sounds differ when their elements are missing. Both event names are emptied, but the
    // engine gain goes from 0.2 to 1 while the explosion gain stays at 0.3.
    vehicle.m_sSoundEngineEvent.copyFromChars("old engine");
    vehicle.m_fSoundEngineGain = 0.2f;
    vehicle.m_sSoundExplodeEvent.copyFromChars("old explosion");
    vehicle.m_fSoundExplodeGain = 0.3f;
    vehicle.m_iBaseMaterialIdx = 6;
    vehicle.m_iFlashMaterialIdx = 7;
    vehicle.m_vFlashOffset.Set(1.0f, 1.0f, 1.0f);
    vehicle.m_ObjectDesc.m_fMaxHitPoints = 77.0f;
    CVehicleConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_Minimal.xml", vehicle));

    EXPECT_TRUE(vehicle.m_bLoaded);
    EXPECT_EQ(vehicle.m_fAgilityMaxSpeed, 3.0f) << "no Agility: unchanged";
    EXPECT_TRUE(vehicle.m_sModelFile == "kept.model") << "no Model: unchanged";
    ExpectVector(vehicle.m_vScale, 1.0f, 1.0f, 1.0f, 1.0f, "no Scale");
    EXPECT_TRUE(vehicle.m_sSoundEngineEvent.IsEmpty());
    EXPECT_EQ(vehicle.m_fSoundEngineGain, 1.0f) << "no SoundEngine: gain 1";
    EXPECT_TRUE(vehicle.m_sSoundExplodeEvent.IsEmpty());
    EXPECT_EQ(vehicle.m_fSoundExplodeGain, 0.3f) << "no SoundExplode: gain kept";
    // The two material indices do not behave alike: the base index keeps its 6, while the flash
    // index loses its 7.
    EXPECT_EQ(vehicle.m_iBaseMaterialIdx, 6);
    EXPECT_EQ(vehicle.m_iFlashMaterialIdx, -1) << "no FlashMaterial";
    ExpectVector(vehicle.m_vFlashOffset, 0.0f, 0.0f, 0.0f, 1.0f, "no FlashOffset");
    // Without an object description the name pointer stays null and the hit points keep their
    // value, so users of a record have to test the pointer before reading the name.
    EXPECT_EQ(vehicle.m_ObjectDesc.m_pName, nullptr);
    EXPECT_EQ(vehicle.m_ObjectDesc.m_fMaxHitPoints, 77.0f);
    EXPECT_EQ(vehicle.m_iWeaponsCount, 0);
    EXPECT_EQ(vehicle.m_iEffectsCount, 0);
    EXPECT_EQ(vehicle.m_iTurretSlotsCount, 0);
}

// A malformed number is not a failed load: LoadConfig still returns true, the one field takes its
// default, and the rest of the file is read as usual.
TEST_F(ConfigLoader, NumbersThatAreNotNumbersAreReportedAndTakeTheirDefaults)
{
    CReportCapture reports;
    SBaseVehicleConfig_ vehicle;
    CVehicleConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_BadNumbers.xml", vehicle));
    EXPECT_EQ(vehicle.m_fAgilityMaxSpeed, 0.0f);
    // The text is taken as a whole or not at all: "1,5" gives 0 and not the 1 that stands before
    // the comma. The y and z checks below show that the other numbers of the vector survive.
    EXPECT_EQ(vehicle.m_vAgility.x, 0.0f) << "a decimal comma is no number";
    EXPECT_EQ(vehicle.m_vAgility.y, 2.5f);
    EXPECT_EQ(vehicle.m_vAgility.z, 0.5f);
    // An index too large for the type becomes 0, which differs from the -1 that a missing flash
    // material gives.
    EXPECT_EQ(vehicle.m_iFlashMaterialIdx, 0) << "beyond the integers";
    // Checks the whole format once: file path, line, element, attribute, the text as written and
    // the value used in its place. The checks that follow look for fragments only.
    EXPECT_TRUE(reports.Contains("GlobalData/Vehicle_BadNumbers.xml:4: Agility maxSpeed: \"fast\" is not a number; using 0"));
    EXPECT_TRUE(reports.Contains("Agility yaw: \"1,5\" is not a number"));
    EXPECT_TRUE(reports.Contains("GlobalData/Vehicle_BadNumbers.xml"));
    // "True" is not "true": the first camera slot is off, and the second still is the second.
    EXPECT_FALSE(vehicle.m_aTurretSlots[0].m_bCameraSlot);
    // The slot that names the camera first uses up the single place even when its text does not
    // switch it on, so a later slot does not move up.
    EXPECT_FALSE(vehicle.m_aTurretSlots[1].m_bCameraSlot);
}

// Covers three ways to fail: XML that does not parse, a root element of another name, and a file
// that does not exist. Each must return false before any field is written.
TEST_F(ConfigLoader, AFileThatCannotBeReadLeavesTheRecordUnchanged)
{
    struct SCase
    {
        const char* m_szFile;
        const char* m_szReported;
    };
    // SCase has to be spelled out for each entry, because a range-for cannot deduce an element
    // type from bare nested braces. The list lives until the loop ends, so the reference c stays
    // valid.
    for (const SCase& c : {SCase{"GlobalData/Vehicle_Broken.xml", "FAILED ! CXMLConfigLoader::LoadXMLConfig- file: "
                                                                  "GlobalData/Vehicle_Broken.xml"},
                           SCase{"GlobalData/Vehicle_WrongRoot.xml", "root element <VehicleConfig> not found"},
                           SCase{"GlobalData/Missing.xml", "FAILED !"}})
    {
        // A new capture for each case. With a shared one, the report of the first file would
        // already satisfy the search for "FAILED !" in the last case.
        CReportCapture reports;
        SBaseVehicleConfig_ vehicle;
        vehicle.m_fLODDistance = 9.0f;
        CVehicleConfigLoader loader;
        EXPECT_FALSE(loader.LoadConfig(c.m_szFile, vehicle)) << c.m_szFile;
        EXPECT_FALSE(vehicle.m_bLoaded) << c.m_szFile;
        EXPECT_EQ(vehicle.m_fLODDistance, 9.0f) << c.m_szFile;
        // The gain is still the 0 of a new record and not the 1 given for a missing SoundEngine,
        // which shows that defaults are applied only after the root element was found.
        EXPECT_EQ(vehicle.m_fSoundEngineGain, 0.0f) << c.m_szFile;
        EXPECT_TRUE(reports.Contains(c.m_szReported)) << c.m_szFile;
    }
}

// The carriage loader accepts the same files as the vehicle loader and reads one more value. The
// three parts check a file with a length, a file without one, and a file that is refused.
TEST_F(ConfigLoader, ACarriageIsItsVehiclePartAndItsLength)
{
    STrainCarriegeConfig carriage;
    CTrainCarriegeConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_Full.xml", carriage));
    EXPECT_TRUE(carriage.m_bLoaded);
    EXPECT_EQ(carriage.m_fCarriegeLength, 12.5f);
    EXPECT_EQ(carriage.m_iTurretSlotsCount, 3);

    STrainCarriegeConfig withoutLength;
    // Seeded with 8 to show that a missing length leaves the field alone and does not reset it to
    // 0.
    withoutLength.m_fCarriegeLength = 8.0f;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_Minimal.xml", withoutLength));
    EXPECT_EQ(withoutLength.m_fCarriegeLength, 8.0f);

    // A vehicle part that fails leaves the length untouched.
    CReportCapture reports;
    STrainCarriegeConfig failed;
    failed.m_fCarriegeLength = 6.0f;
    EXPECT_FALSE(loader.LoadConfig("GlobalData/Vehicle_WrongRoot.xml", failed));
    EXPECT_EQ(failed.m_fCarriegeLength, 6.0f);
    EXPECT_FALSE(failed.m_bLoaded);
}

// The ship loader reads the vehicle fields and the ship fields from one file, so the model and the
// hit points are checked here beside the deck, sway and wake values.
TEST_F(ConfigLoader, AShipFileFillsTheVehicleAndTheShipParts)
{
    CReportCapture reports;
    SBaseShipConfig ship;
    CBaseShipConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Ship_Full.xml", ship));
    EXPECT_TRUE(ship.m_bLoaded);
    EXPECT_TRUE(ship.m_sModelFile == "Models\\Ships\\USA_LST.model");
    EXPECT_EQ(ship.m_ObjectDesc.m_fMaxHitPoints, 900.0f);
    EXPECT_EQ(ship.m_iSmallExplosions, 6) << "truncated";
    EXPECT_EQ(ship.m_fDeckHalfLength, 48.0f);
    EXPECT_EQ(ship.m_fDeckHalfWidth, 7.5f);
    EXPECT_EQ(ship.m_fDeckZOffset, 3.0f);
    EXPECT_EQ(ship.m_fDraft, 2.5f);
    EXPECT_EQ(ship.m_fSwayMaxAngle, 2.0f);
    EXPECT_EQ(ship.m_fSwayMaxDepth, 0.4f);
    EXPECT_EQ(ship.m_fSwaySpeed, 0.3f);
    EXPECT_EQ(ship.m_fGunDamageMultiplier, 0.2f);
    // The array has places 0 to 7. ASSERT keeps the check of place 7 below from reading a chimney
    // that was not stored.
    ASSERT_EQ(ship.m_iChimneysCount, 8) << "a ninth chimney is not stored";
    ExpectVector(ship.m_avChimneys[0], 1.0f, 10.0f, 0.0f, 1.0f, "first chimney");
    ExpectVector(ship.m_avChimneys[7], 8.0f, 10.0f, 0.0f, 1.0f, "eighth chimney");
    EXPECT_EQ(ship.m_fShipWaveOffset, 1.0f);
    EXPECT_EQ(ship.m_fNoseOffset, 40.0f);
    EXPECT_EQ(ship.m_fTailOffset, -38.0f);
    EXPECT_EQ(ship.m_fTrailOffset, -45.0f);
    // An invalid size is replaced by 2 and not moved to the nearest bound, which would be 3. The
    // explosion and fire counts tested further down are clamped instead.
    EXPECT_EQ(ship.m_iShipSize, 2) << "size 7 is outside 0 .. 3";
    EXPECT_EQ(ship.m_iMaxDamageFires, 12);
    EXPECT_TRUE(reports.Contains("WaterParticles shipSize: 7 is outside 0 .. 3; using 2"));
    EXPECT_TRUE(reports.Contains("<Chimney>"));
    // This message appears although LoadConfig returned true above, so being unable to use the
    // binary file for the bounding box does not fail the ship.
    EXPECT_TRUE(reports.Contains("CGameData::LoadShipBoundingBox - Can't use binary file."));
}

// The wake fields do not share one rule for missing numbers, so all of them are seeded: wave
// offset 5 and nose offset 6 become 0, while tail offset 7, trail offset 8 and size 1 are kept.
TEST_F(ConfigLoader, AShipWithoutWakeOrFireNumbersTakesTheLoadersDefaults)
{
    CReportCapture reports;
    SBaseShipConfig ship;
    ship.m_fShipWaveOffset = 5.0f;
    ship.m_fNoseOffset = 6.0f;
    ship.m_fTailOffset = 7.0f;
    ship.m_fTrailOffset = 8.0f;
    ship.m_iShipSize = 1;
    ship.m_fDraft = 3.0f;
    ship.m_fSwaySpeed = 0.9f;
    CBaseShipConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Ship_Sparse.xml", ship));
    EXPECT_EQ(ship.m_fShipWaveOffset, 0.0f);
    EXPECT_EQ(ship.m_fNoseOffset, 0.0f);
    EXPECT_EQ(ship.m_fTailOffset, 7.0f);
    EXPECT_EQ(ship.m_fTrailOffset, 8.0f);
    EXPECT_EQ(ship.m_iShipSize, 1);
    EXPECT_EQ(ship.m_fDraft, 0.0f) << "no Draft";
    EXPECT_EQ(ship.m_fSwaySpeed, 0.9f) << "no Sway: unchanged";
    EXPECT_EQ(ship.m_iMaxDamageFires, 16) << "DamageFires without a number";
    EXPECT_TRUE(reports.Contains("DamageFires: no maxDamageFires; using 16"));

    // No DamageFires element at all: 16 without a report.
    reports.Clear();
    SBaseShipConfig minimal;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Vehicle_Minimal.xml", minimal));
    EXPECT_EQ(minimal.m_iMaxDamageFires, 16);
    // Depends on the capture having been cleared, since the report about the sparse ship also
    // contains the word DamageFires.
    EXPECT_FALSE(reports.Contains("DamageFires"));
    EXPECT_EQ(minimal.m_iShipSize, 0) << "no WaterParticles: unchanged";
}

// Both counts are clamped to 0 .. 64 and the load still succeeds. The cases take a value far above
// the range, the first one above it, values below it, and both limits, which are legal and must
// stay unreported.
TEST_F(ConfigLoader, AShipsDeckExplosionsAndDamageFiresAreBoundedAndAValueOutsideIsReported)
{
    struct SCase
    {
        const char* m_szSmallExplosions;
        const char* m_szMaxDamageFires;
        int32_t m_iSmallExplosions; // what the record gets
        int32_t m_iMaxDamageFires;
        const char* m_szSmallReport; // the run log's line about each, null for none
        const char* m_szFiresReport;
    };
    // The first row expects the class constants while the report texts and the second row spell
    // out 64, so changing a constant makes this table fail until the numbers are brought into
    // line.
    const SCase aCases[] = {
        {"2000000", "50000", SBaseShipConfig::MAX_SMALL_EXPLOSIONS, SBaseShipConfig::MAX_DAMAGE_FIRES,
         "DeckDimensions smallExplosions: 2000000 is outside 0 .. 64; using 64",
         "DamageFires maxDamageFires: 50000 is outside 0 .. 64; using 64"},
        {"65", "65", 64, 64, "smallExplosions: 65 is outside", "maxDamageFires: 65 is outside"},
        {"-3", "-1", 0, 0, "smallExplosions: -3 is outside 0 .. 64; using 0",
         "maxDamageFires: -1 is outside 0 .. 64; using 0"},
        {"64", "64", 64, 64, nullptr, nullptr},
        {"0", "0", 0, 0, nullptr, nullptr},
    };
    // Registering the folder as a data directory lets the loader find Ship_Counts.xml by its bare
    // name, the same way it is given in the reports.
    TestSupport::CTemporaryFolder folder("ship-counts");
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.String().c_str()));
    for (const SCase& c : aCases)
    {
        // Names the case in each failure message of this pass. The std::string is needed because
        // two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(c.m_szSmallExplosions) + " / " + c.m_szMaxDamageFires);
        folder.WriteText("Ship_Counts.xml", std::string("<?xml version=\"1.0\"?>\n<VehicleConfig>\n"
                                                        "  <DeckDimensions smallExplosions=\"") +
                                                c.m_szSmallExplosions +
                                                "\" deckHalfLength=\"48\"/>\n  <DamageFires maxDamageFires=\"" +
                                                c.m_szMaxDamageFires + "\"/>\n</VehicleConfig>\n");
        CReportCapture reports;
        SBaseShipConfig ship;
        CBaseShipConfigLoader loader;
        ASSERT_TRUE(loader.LoadConfig("Ship_Counts.xml", ship));
        EXPECT_EQ(ship.m_iSmallExplosions, c.m_iSmallExplosions);
        EXPECT_EQ(ship.m_iMaxDamageFires, c.m_iMaxDamageFires);
        EXPECT_EQ(ship.m_fDeckHalfLength, 48.0f) << "the rest of the element is read";
        for (const char* szReport : {c.m_szSmallReport, c.m_szFiresReport})
        {
            // A null entry only skips the search. That nothing was reported is proved by the two
            // comparisons below, which require the line to be present exactly when the table has a
            // text for it.
            if (szReport)
            {
                EXPECT_TRUE(reports.Contains(szReport)) << szReport;
            }
        }
        // The lines name the file and the line of the value.
        EXPECT_EQ(reports.Contains("Ship_Counts.xml:3: DeckDimensions"), c.m_szSmallReport != nullptr);
        EXPECT_EQ(reports.Contains("Ship_Counts.xml:4: DamageFires"), c.m_szFiresReport != nullptr);
    }
    // Vision::File is shared with other tests, so the temporary folder must not stay registered.
    // The call drops all data directories and therefore has to come after the last load.
    Vision::File.RemoveAllDataDirectories();
}

// Runs the loading steps as a whole and one by one. The draft is seeded with 1 because a file that
// is read without a Draft would set it to 0; a remaining 1 shows that the refused file changed
// nothing.
TEST_F(ConfigLoader, AFailedShipPartLeavesTheVehiclePartFilled)
{
    CReportCapture reports;
    SBaseShipConfig ship;
    ship.m_fDraft = 1.0f;
    CBaseShipConfigLoader loader;
    EXPECT_FALSE(loader.LoadConfig("GlobalData/Vehicle_WrongRoot.xml", ship));
    EXPECT_FALSE(ship.m_bLoaded);
    EXPECT_EQ(ship.m_fDraft, 1.0f);
    EXPECT_FALSE(loader.LoadShipConfig("GlobalData/Vehicle_Broken.xml", ship));
    EXPECT_EQ(ship.m_fDraft, 1.0f);
    // The bounding box step returns true for the same file that makes LoadConfig report an
    // unusable binary file, so its result does not stop a load.
    EXPECT_TRUE(loader.LoadShipBoundingBox("GlobalData/Ship_Full.xml", ship));
}

TEST_F(ConfigLoader, ABuildingFileFillsEveryField)
{
    CReportCapture reports;
    SBaseBuildingConfig building;
    CBaseBuildingConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Building_Full.xml", building));
    EXPECT_TRUE(building.m_bLoaded);
    EXPECT_EQ(building.m_fDamageFromGunMultiplier, 0.35f);
    ExpectVector(building.m_vScale, 2.0f, 3.0f, 0.0f, 1.0f, "scale");
    EXPECT_TRUE(building.m_sModelFile == "Models\\Buildings\\Hangar.model");
    EXPECT_TRUE(building.m_sDestroyedModelFile == "Models\\Buildings\\Hangar_D.model");
    // A building holds one effect where a vehicle holds two. ASSERT protects the reads of the
    // first entry below.
    ASSERT_EQ(building.m_iEffectsCount, 1) << "a second effect is not stored";
    EXPECT_EQ(building.m_aEffects[0].m_eKind, EEK_PARTICLE) << "\"Particle\" without regard to case";
    EXPECT_TRUE(building.m_aEffects[0].m_sEmitterType == "Fire_Big");
    // The loader puts "Sound\" in front of the file name, as the test with a missing name makes
    // visible.
    EXPECT_TRUE(building.m_sSoundExplodeFile == "Sound\\Explosions\\Big.wav");
    EXPECT_EQ(building.m_fSoundExplodeGain, 0.8f);
    ASSERT_NE(building.m_ObjectDesc.m_pName, nullptr);
    EXPECT_EQ(*building.m_ObjectDesc.m_pName, "Hangar_01");
    EXPECT_EQ(building.m_ObjectDesc.m_fMaxHitPoints, 400.0f);
    EXPECT_EQ(building.m_ObjectDesc.m_eConflictSide, ECS_NEUTRAL);
}

// Without a file name only the prefix is left, so a non-empty m_sSoundExplodeFile does not prove
// that a sound was named. The gain of the same sound is read all the same.
TEST_F(ConfigLoader, ABuildingSoundWithoutFileIsTheSoundFolderAlone)
{
    CReportCapture reports;
    SBaseBuildingConfig building;
    building.m_vScale.Set(5.0f, 5.0f, 5.0f);
    building.m_fDamageFromGunMultiplier = 2.0f;
    CBaseBuildingConfigLoader loader;
    ASSERT_TRUE(loader.LoadConfig("GlobalData/Building_NoSoundFile.xml", building));
    EXPECT_TRUE(building.m_sSoundExplodeFile == "Sound\\");
    EXPECT_EQ(building.m_fSoundExplodeGain, 0.5f);
    // Unlike a vehicle, whose missing Scale becomes 1, a building keeps the scale it had. The
    // multiplier seeded with 2 is reset.
    ExpectVector(building.m_vScale, 5.0f, 5.0f, 5.0f, 1.0f, "no Scale: unchanged");
    EXPECT_EQ(building.m_fDamageFromGunMultiplier, 0.0f) << "no multiplier: 0";
    // An effect of an unknown type is a particle effect, reported.
    ASSERT_EQ(building.m_iEffectsCount, 1);
    EXPECT_EQ(building.m_aEffects[0].m_eKind, EEK_PARTICLE);
    EXPECT_TRUE(reports.Contains("Effect type: \"smoke\" is none of particle, animation, particle_dust"));
    // A description without values: an empty name, no health, the enemy side.
    ASSERT_NE(building.m_ObjectDesc.m_pName, nullptr);
    // An empty description still creates the name object, in contrast to the null pointer left
    // when there is no description at all.
    EXPECT_TRUE(building.m_ObjectDesc.m_pName->IsEmpty());
    EXPECT_EQ(building.m_ObjectDesc.m_fMaxHitPoints, 0.0f);
    EXPECT_EQ(building.m_ObjectDesc.m_eConflictSide, ECS_ENEMY);

    // Each loader insists on its own root element, so a well-formed vehicle file is refused here.
    // The loader object carries on after earlier loads and needs no reset.
    SBaseBuildingConfig wrong;
    EXPECT_FALSE(loader.LoadConfig("GlobalData/Vehicle_Full.xml", wrong));
    EXPECT_TRUE(reports.Contains("root element <BuildingConfig> not found"));
    EXPECT_FALSE(wrong.m_bLoaded);
}

// The slot stores the path, the type name and the loader's address, and reads the file only at the
// first Get. The loader is declared first so that it outlives the slot that points to it.
TEST_F(ConfigLoader, ASlotLoadsItsRecordOnceAndNamesIt)
{
    CBaseBuildingConfigLoader loader;
    CConfigRecordSlot<SBaseBuildingConfig> slot("GlobalData/Building_Full.xml", "Hangar", &loader);
    EXPECT_FALSE(slot.IsLoaded());
    // Get returns a reference to the record inside the slot, not a copy. The 9 written through it
    // below is therefore seen by the next Get, while a second load would bring back the 0.35 from
    // the file.
    SBaseBuildingConfig& building = slot.Get();
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_TRUE(building.m_bLoaded);
    EXPECT_TRUE(building.m_sTypeName == "Hangar");
    building.m_fDamageFromGunMultiplier = 9.0f;
    EXPECT_EQ(slot.Get().m_fDamageFromGunMultiplier, 9.0f) << "the second Get does not load again";

    CBaseShipConfigLoader shipLoader;
    CConfigRecordSlot<SBaseShipConfig> shipSlot("GlobalData/Ship_Full.xml", "USA_LST_Long_Type_Name", &shipLoader);
    // Created after the slot but before Get, which is enough because the type name is copied, and
    // the cut reported, during Get.
    CReportCapture reports;
    SBaseShipConfig& ship = shipSlot.Get();
    EXPECT_TRUE(ship.m_sShipTypeName == "USA_LST_Long_Typ") << "cut to 16 characters";
    // For a ship the slot writes the name to m_sShipTypeName and leaves m_sTypeName empty, while
    // the building above got its name in m_sTypeName. Of the 22 characters, "e_Name" is lost.
    EXPECT_TRUE(ship.m_sTypeName.IsEmpty());
    EXPECT_TRUE(reports.Contains("GDString: too small container. Need 22"));
}
