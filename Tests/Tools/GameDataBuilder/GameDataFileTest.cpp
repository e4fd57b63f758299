/*
 * Checks the binary game-data file by round trips: records are filled from the XML sources, from
 * defaults or by hand, encoded to bytes, loaded into a fresh CGlobalData and then encoded again or
 * read field by field. Damage tests overwrite or cut chosen bytes of an encoded file and expect a
 * refusal whose report names the block. Those positions are counted back from the end of the file,
 * because the scene, terrain and plane records ahead have no fixed size. The last tests cover
 * finding the file through the data directories, the life of the singleton and the choice of a
 * scene by its path.
 */
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/GameDataFileStream.h"
#include "Game/GlobalData/GameDataTables.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/PrimedConfig.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace GameDataTest;

namespace
{
// bytes of the fixed-size blocks of a file
constexpr size_t FIXED_BYTES = 841472;
// bytes of the counted blocks when every list is empty: no particles; kill cameras (count, play
// ranges, heights, flag); survival waves (count, nine empty lists)
constexpr size_t EMPTY_LIST_BYTES = 4 + (4 + 32 + 8 + 1) + (4 + 9 * 4);
// bytes after the building block's count in a file whose lists are empty
constexpr size_t AFTER_BUILDINGS = 227604 + 260164 + 43364 + 43404 + 240 + 4348 + 61880 + 2916 + 1604 + (4 + 32 + 8 + 1) +
                                   (4 + 9 * 4) + 39 * 672;

std::vector<uint8_t> Encode(const CGlobalData& data)
{
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed encoding is
    // recorded with EXPECT_TRUE and the caller carries on with whatever bytes were written.
    std::vector<uint8_t> vBytes;
    EXPECT_TRUE(GameDataSources::Encode(data, vBytes));
    return vBytes;
}

bool Load(const std::vector<uint8_t>& vBytes, CGlobalData& data, int32_t iQuality = 0)
{
    // The source has to live until the load returns, since the stream handed over belongs to it.
    // The name "test.bin" is what the reports give as the file, and the damage tests look for it.
    CByteSource source(vBytes);
    return data.LoadFromBinaryStream(source.Stream(), iQuality, "test.bin");
}

// Through the stream LoadFromBinaryFile reads the file into.
bool LoadAsFile(const std::vector<uint8_t>& vBytes, CGlobalData& data, int32_t iQuality = 0)
{
    CGameDataFileStream stream;
    // A failed allocation and a refused file both give false. The tests that expect a refusal
    // therefore also look for the block in the reports, which only a load that really started can
    // name.
    if (!stream.Allocate(static_cast<int32_t>(vBytes.size())))
        return false;
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes. The "Empty" damage case comes through here with a size of 0.
    if (!vBytes.empty())
        std::memcpy(stream.GetBlock(), vBytes.data(), vBytes.size());
    return data.LoadFromBinaryStream(stream, iQuality, "test.bin");
}

// Vision::File is shared by the whole process, so a directory one test adds would still be
// searched by the next. The tests add directories themselves and TearDown removes them, also when
// an ASSERT has ended the test early.
class GameDataFileTest : public ::testing::Test
{
protected:
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    // The data as the builder reads it from Data/.
    std::unique_ptr<CGlobalData> ReadSampleData()
    {
        EXPECT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        std::unique_ptr<CGlobalData> pData(new CGlobalData);
        // The diagnostics are compared with an empty list as well as the result being checked, so
        // even a message that does not make ReadAndCheck fail breaks the test, and the mismatch
        // prints the messages.
        CSourceDiagnostics diagnostics;
        EXPECT_TRUE(GameDataSources::ReadAndCheck(SKARROW_SOURCE_DIR "/Data", *pData, diagnostics));
        EXPECT_EQ(diagnostics.Format("Data"), std::vector<std::string>()) << "the sample data is clean";
        // The directories go before the data is returned, so that what a test loads afterwards
        // comes from the encoded bytes and cannot be filled in from the XML files.
        Vision::File.RemoveAllDataDirectories();
        return pData;
    }
};

// Encodes the sample data, loads the bytes both ways and encodes the results again; equal bytes
// mean nothing in the file was lost or changed. That comparison cannot notice a field which the
// sources never filled, so single values with known contents are checked after it.
TEST_F(GameDataFileTest, TheSampleDataReadBackEqualsWhatTheXmlLoadersRead)
{
    std::unique_ptr<CGlobalData> pSource = ReadSampleData();
    const std::vector<uint8_t> vBytes = Encode(*pSource);
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(vBytes, *pRead));
    EXPECT_EQ(Encode(*pRead), vBytes);
    {
        std::unique_ptr<CGlobalData> pAsFile(new CGlobalData);
        ASSERT_TRUE(LoadAsFile(vBytes, *pAsFile));
        EXPECT_EQ(Encode(*pAsFile), vBytes) << "read in place from the file's stream";
    }

    const CGameData& source = pSource->m_gameData;
    const CGameData& read = pRead->m_gameData;
    ASSERT_EQ(read.GetBuildingCount(), 3);
    // Runs over every place and not just the three in use: the places after the count must also
    // match the source, which holds there only if reading leaves them as a new record has them.
    for (int32_t i = 0; i < CGameData::BUILDINGS_CAPACITY; ++i)
        EXPECT_EQ(EncodeImage(read.m_aBuildings[i]), EncodeImage(source.m_aBuildings[i])) << "building " << i;
    ASSERT_EQ(read.GetShipCount(), 1);
    EXPECT_EQ(EncodeImage(read.m_aShips[0]), EncodeImage(source.m_aShips[0]));
    EXPECT_EQ(read.GetVehicleCount(), 2);
    EXPECT_EQ(read.GetAirVehicleCount(), 1);
    EXPECT_EQ(read.GetTrainCarriegeCount(), 5) << "one record per train part type";
    EXPECT_STREQ(read.m_aBuildings[0].m_sTypeName.c_str(), "Hangar");
    // Five carriages are in use, so index 4 is the last of them. A count that came out one too
    // small would leave this name unread.
    EXPECT_STREQ(read.m_aTrainCarriages[4].m_sTypeName.c_str(), "EZ_CARRIEGE_FLAK");
    // The name is a pointer in memory, and a pointer value from the building process would mean
    // nothing in the one that loads the file.
    EXPECT_EQ(read.m_aBuildings[0].m_ObjectDesc.m_pName, nullptr) << "names of descriptions are never read";
    ASSERT_EQ(read.m_Particles.GetCount(), source.m_Particles.GetCount());
    // Equal counts alone would also hold with no particles at all; this makes sure the counted
    // list was really exercised.
    ASSERT_GT(read.m_Particles.GetCount(), 0);
    EXPECT_TRUE(read.m_PlayerScoreInfo.m_bFilled);
    EXPECT_EQ(read.m_PlaneGallery.m_iViewCount, 3);
    EXPECT_GT(pRead->m_physicsData.m_SphereCollision.m_fFromPlanes, 0.0f) << "planes can be hit";
    EXPECT_TRUE(pRead->m_medalData.IsLoaded());
    EXPECT_TRUE(pRead->m_missionRatingData.IsLoaded());
    EXPECT_TRUE(pRead->m_survivalData.IsLoaded());
    EXPECT_EQ(pRead->m_medalData.GetMedalIndexByName("GOLD_COMBAT"), 1);
    EXPECT_EQ(pRead->m_survivalData.GetSurvivalMissionData(31)->GetCount(), 3);
    for (const CPostProcessData& postProcess : pRead->m_postProcessData)
        EXPECT_TRUE(postProcess.IsLoaded());
}

// The records only the game-data file carries, as the built file gives them back: aircraft of
// different roles, turrets, pilot skills, a terrain with clouds, rain and a train, and the
// scenes of a campaign mission and of quick play.
TEST_F(GameDataFileTest, TheSampleDataHoldsAircraftTurretsSkillsAWeatherTerrainAndScenes)
{
    std::unique_ptr<CGlobalData> pSource = ReadSampleData();
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(Encode(*pSource), *pRead));
    CGameData& read = pRead->m_gameData;

    // The number given to GetBasePlaneConfig is the plane type, which selects the record directly.
    // The types without a source stay unloaded, as type 2 shows further down, so m_bLoaded has to
    // be checked before the values mean anything.
    const SBasePlaneConfig* pSpitfire = read.GetBasePlaneConfig(1);
    EXPECT_TRUE(pSpitfire->m_bLoaded);
    EXPECT_STREQ(pSpitfire->m_sMenuName.AsChar(), "Spitfire");
    EXPECT_STREQ(pSpitfire->m_sListName.AsChar(), "STR_PLANE_CAMO_RAF");
    for (uint8_t bAvailable : pSpitfire->m_abAvailable)
        EXPECT_EQ(bAvailable, 1);
    EXPECT_FLOAT_EQ(pSpitfire->m_ObjectDesc.m_fMaxHitPoints, 120.0f);
    EXPECT_FLOAT_EQ(pSpitfire->m_PlayerMotion.m_fEngineMaxSpeed, 160.0f);
    EXPECT_FLOAT_EQ(pSpitfire->m_AIMotion.m_fEngineInertia, 0.8f);
    EXPECT_FLOAT_EQ(pSpitfire->m_AngularVelocityArcade.m_vRates.z, 2.4f);
    EXPECT_FLOAT_EQ(pSpitfire->m_AngularVelocityArcade.m_fMaxRollAngle, 1.2f);
    // The files' fields of view in degrees, in radians in the record; the ace-mode angle the
    // files leave out is 3.
    EXPECT_NEAR(pSpitfire->m_NoseCamera.m_fFov, 1.2f, 1e-5f);
    // Angles that went through the conversion from degrees carry rounding from the multiplication,
    // so they are compared within 1e-5. EXPECT_FLOAT_EQ, used for values copied straight from the
    // files, allows only 4 units in the last place.
    EXPECT_NEAR(pSpitfire->m_NoseCamera.m_fAceModeFov, 0.7f, 1e-5f);
    EXPECT_NEAR(pSpitfire->m_LandedCamera.m_fFov, 1.1f, 1e-5f);
    // The count is asserted before the element is used: an empty list would otherwise be indexed
    // past its end instead of failing the test cleanly.
    ASSERT_GT(pSpitfire->m_AceModeCameras.GetCount(), 0);
    EXPECT_NEAR(pSpitfire->m_AceModeCameras[0].m_fFov, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(pSpitfire->m_BackCamera.m_fAceModeAngle, 3.0f);
    // The AI flies with its own block: the fighter's rates, answered within a fraction of a
    // second (the player's arcade block answers at 0.4/s, far too slow for the AI's aim).
    EXPECT_FLOAT_EQ(pSpitfire->m_AngularVelocity.m_vRates.y, 1.3f);
    EXPECT_FLOAT_EQ(pSpitfire->m_AngularVelocity.m_fInertia, 4.5f);
    ASSERT_EQ(pSpitfire->m_Weapons.m_Slots.GetCount(), 4);
    EXPECT_TRUE(pSpitfire->m_Weapons.m_Slots[0].m_bGun);
    EXPECT_FALSE(pSpitfire->m_Weapons.m_Slots[0].m_bRocket);
    EXPECT_TRUE(pSpitfire->m_Weapons.m_Slots[3].m_bRocket);
    // The slot's alignment and visual part are stored as numbers. The -1 is checked because it
    // must come back signed; read as unsigned it would be a huge index.
    EXPECT_EQ(pSpitfire->m_Weapons.m_Slots[0].m_iAlign, SWeaponSlotConfig::ALIGN_LEFT);
    EXPECT_EQ(pSpitfire->m_Weapons.m_Slots[0].m_iVisualPartIdx, -1);
    ASSERT_EQ(pSpitfire->m_PhysicalElements.GetCount(), 6);
    EXPECT_TRUE(pSpitfire->m_PhysicalElements[0].m_bLethal);
    EXPECT_STREQ(pSpitfire->m_sSoundExplodeFile.AsChar(), "Sound\\Explosions\\Plane.wav");
    // The camera blocks: the steering cameras, the back camera and two or more ace-mode points.
    EXPECT_FLOAT_EQ(pSpitfire->m_SteeringCameraFar.m_fMinDistance, 22.0f);
    EXPECT_FLOAT_EQ(pSpitfire->m_SteeringCameraClose.m_fAvgDistance, 15.0f);
    EXPECT_FLOAT_EQ(pSpitfire->m_BackCamera.m_fMaxDistance, 42.0f);
    ASSERT_GE(pSpitfire->m_AceModeCameras.GetCount(), 2);
    EXPECT_FLOAT_EQ(pSpitfire->m_AceModeCameras[1].m_vPosOffset.y, -8.0f);
    EXPECT_FLOAT_EQ(pSpitfire->m_fAceModeCamerasWeightSum, 2.5f);
    EXPECT_FLOAT_EQ(pSpitfire->m_BackCamera.m_fRightFraction, 0.0f) << "fields not in the file keep their defaults";
    const SBasePlaneConfig* pStuka = read.GetBasePlaneConfig(5);
    ASSERT_EQ(pStuka->m_Weapons.m_Slots.GetCount(), 5) << "two guns, the belly and two wing bomb racks";
    // Slots keep the order of the source: 0 and 1 are the guns, 2 to 4 the racks. Each rack must
    // be a bomb and not also a gun, so a slot that takes over its neighbour's kind is caught.
    for (int32_t iSlot : {2, 3, 4})
    {
        EXPECT_TRUE(pStuka->m_Weapons.m_Slots[iSlot].m_bBomb) << iSlot;
        EXPECT_FALSE(pStuka->m_Weapons.m_Slots[iSlot].m_bGun) << iSlot;
    }
    EXPECT_FLOAT_EQ(pStuka->m_Weapons.m_fBombPlayerSpawnDelay, 4.0f);
    for (int32_t iPlane : {3, 4, 8})
        EXPECT_TRUE(read.GetBasePlaneConfig(iPlane)->m_bLoaded) << "plane " << iPlane;
    EXPECT_FALSE(read.GetBasePlaneConfig(2)->m_bLoaded) << "an aircraft without a source keeps its defaults";
    // The campaign's first aircraft: its landing gear, and the motion values its source leaves
    // out at the values every plane type starts from.
    const SBasePlaneConfig* pHurricane = read.GetBasePlaneConfig(0);
    EXPECT_TRUE(pHurricane->m_bLoaded);
    EXPECT_TRUE(pHurricane->m_bLandingGearEnabled);
    EXPECT_FLOAT_EQ(pHurricane->m_fLandingGearOpenProgress, 0.0f);
    EXPECT_FLOAT_EQ(pHurricane->m_PlayerMotion.m_fEngineAvgSpeed, 110.0f);
    EXPECT_FLOAT_EQ(pHurricane->m_PlayerMotion.m_fTakingOffTime, 3.0f);
    EXPECT_FLOAT_EQ(pHurricane->m_AIMotion.m_fEngineMinSpeedToStart, 50.0f);
    EXPECT_FLOAT_EQ(pHurricane->m_AIMotion.m_fMinDamageToStartBreakdown, 0.35f);
    EXPECT_FLOAT_EQ(pHurricane->m_AngularVelocitySimulation.m_vRatesOut.z, 3.0f);
    // Every aircraft the survival waves send is in the data.
    for (int32_t iScene : {30, 31})
        for (const SSurvivalWave& wave : *pRead->m_survivalData.GetSurvivalMissionData(iScene))
            EXPECT_TRUE(read.GetBasePlaneConfig(wave.m_iPlaneType)->m_bLoaded) << "plane " << wave.m_iPlaneType;

    const SBaseTurretConfig* pFlak = read.GetBaseTurretConfig(35);
    EXPECT_TRUE(pFlak->m_bLoaded);
    EXPECT_STREQ(pFlak->m_sShortName.c_str(), "Flak38");
    EXPECT_EQ(pFlak->m_iMuzzlesCount, 1);
    EXPECT_EQ(pFlak->m_iBulletsInRound, 8);
    EXPECT_FLOAT_EQ(pFlak->m_fYawLimitMax, 180.0f);
    EXPECT_TRUE(read.GetBaseTurretConfig(0)->m_bLoaded) << "the He 111's upper gunner";
    // The turrets' shot events and muzzle-flash surfaces, and the bomber's gunner position.
    ASSERT_EQ(read.GetBaseTurretConfig(0)->m_iEffectsCount, 1);
    EXPECT_STREQ(read.GetBaseTurretConfig(0)->m_aEffects[0].m_sEmitterType.c_str(), "shots/plane turret");
    ASSERT_EQ(pFlak->m_iEffectsCount, 1);
    EXPECT_STREQ(pFlak->m_aEffects[0].m_sEmitterType.c_str(), "shots/flak single");
    ASSERT_EQ(pFlak->m_iVectorsCount, 1);
    EXPECT_FLOAT_EQ(pFlak->m_avVectors[0].x, 1.0f) << "the gun model's muzzle surface";
    const SBasePlaneConfig* pHeinkel = read.GetBasePlaneConfig(4);
    ASSERT_EQ(pHeinkel->m_Turrets.GetCount(), 1);
    const STurretSlotConfig& gunner = pHeinkel->m_Turrets[0];
    EXPECT_STREQ(gunner.m_sFile.c_str(), "XML\\TurretConfig\\ENG_HE111_Top.xml");
    // Ties the slot to its record: the slot holds a file name, and that name must be the one
    // belonging to turret type 0, whose record was checked above. If either side changed its
    // spelling, the two would no longer match.
    EXPECT_STREQ(gunner.m_sFile.c_str(), GetTurretXMLConfigFileName(0));
    EXPECT_TRUE(gunner.m_bCameraSlot);
    EXPECT_FLOAT_EQ(gunner.m_vPosition.z, 1.4f);
    EXPECT_NEAR(gunner.m_fYaw, 3.1415927f, 1e-5f) << "facing aft: the file's 180 degrees";
    EXPECT_EQ(pStuka->m_Turrets.GetCount(), 0);

    for (int32_t iLevel = 0; iLevel < AI_SKILL_COUNT; ++iLevel)
        EXPECT_TRUE(read.GetAISkillDesc(iLevel)->m_bValid) << "level " << iLevel;
    // Compares two levels and not fixed numbers, so the reaction times may be tuned freely as long
    // as the ace stays quicker than the easiest pilot.
    EXPECT_LT(read.GetAISkillDesc(AI_SKILL_ACE)->m_Evade.m_fReactionTimeMax,
              read.GetAISkillDesc(AI_SKILL_VERY_EASY)->m_Evade.m_fReactionTimeMax);
    EXPECT_EQ(read.GetAISkillDesc(AI_SKILL_NORMAL)->m_aiEvadeBack[SPilotSkillDesc::BASIC], 20);
    const SPilotSkillDesc* pVeteran = read.GetAISkillConfig("Veteran");
    ASSERT_NE(pVeteran, nullptr);
    // The skill found by name must be a record of its own. Were the lookup to hand back the normal
    // level for a name it does not know, the null check alone would pass.
    EXPECT_NE(pVeteran, read.GetAISkillDesc(AI_SKILL_NORMAL));
    EXPECT_FLOAT_EQ(pVeteran->m_Attack.m_fMinDistance, 120.0f);

    // Terrains are not indexed by scene number: the scene number is first turned into a terrain
    // number. Scene 0 is used here and scene 31 for quick play below.
    const STerrainDesc* pBritain = read.GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(0));
    EXPECT_TRUE(pBritain->m_bLoaded);
    ASSERT_EQ(pBritain->m_Clouds.GetCount(), 2);
    EXPECT_STREQ(pBritain->m_Clouds[0].m_sType.AsChar(), "cumulus");
    EXPECT_EQ(pBritain->m_Clouds[0].m_AdditionalClouds.GetCount(), 2);
    EXPECT_EQ(pBritain->m_Clouds[0].m_DiffuseColor.b, 235);
    EXPECT_TRUE(pBritain->m_Precipitation.m_bEnabled);
    EXPECT_FLOAT_EQ(pBritain->m_Precipitation.m_vFallVelocity.y, -25.0f);
    ASSERT_EQ(pBritain->m_Trains.GetCount(), 1);
    EXPECT_EQ(pBritain->m_Trains[0].m_Wagen.GetCount(), 2);
    EXPECT_FLOAT_EQ(pBritain->m_Trains[0].m_fErstWagenGesundheit, STerrainTrainConfig::RECORD_HEALTH);
    for (const STerrainCarriageConfig& carriage : pBritain->m_Trains[0].m_Wagen)
    {
        // The type number selects the record: the record there is the one of that type.
        const int32_t iType = read.GetTrainTypeIDByName(carriage.m_sWagenTyp.AsChar());
        ASSERT_GE(iType, 0);
        EXPECT_TRUE(read.m_aTrainCarriages[iType].m_bLoaded) << carriage.m_sWagenTyp.AsChar();
        EXPECT_STREQ(read.m_aTrainCarriages[iType].m_sTypeName.c_str(), carriage.m_sWagenTyp.AsChar());
        EXPECT_GT(read.m_aTrainCarriages[iType].m_fCarriegeLength, 0.0f);
    }
    // The quick-play terrain file fills every quick-play terrain.
    EXPECT_TRUE(read.GetTerrainDescByXMLName("QP_London.xml")->m_bLoaded);
    EXPECT_TRUE(read.GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(31))->m_bLoaded);

    const SSceneConfig* pMission = read.GetSceneConfig(0);
    EXPECT_TRUE(pMission->m_bSceneLightingApplied);
    EXPECT_EQ(pMission->m_iTreeDensityMapArraySize, 64);
    // The compressors are checked at two indices with different settings, so a reader that
    // repeated one compressor's values for the others would fail.
    EXPECT_TRUE(pMission->m_aCompressors[1].m_bDebugModify);
    EXPECT_FALSE(pMission->m_aCompressors[2].m_bEnabled);
    EXPECT_FLOAT_EQ(pMission->m_aCompressors[2].m_fAttack, 50.0f);
    EXPECT_TRUE(read.GetSceneConfig(30)->m_bSceneLightingApplied);
    EXPECT_TRUE(read.GetSceneConfig(31)->m_bSceneLightingApplied);
    // Scene 1 has no lighting of its own in the sample data. It shows that the flag is set per
    // scene and not for the whole campaign.
    EXPECT_FALSE(read.GetSceneConfig(1)->m_bSceneLightingApplied);
}

// One post-processing value of a built record, by scene, situation block and byte offset.
float PostProcessValue(const CGlobalData& data, int32_t iScene, int iBlock, size_t uOffset)
{
    // GetBlock gives a bare pointer, so the block is copied into a vector for F32 to read. The
    // offset counts from the start of the block, not of the scene, and must leave four bytes
    // before BLOCK_SIZE.
    const uint8_t* pBlock = data.m_postProcessData[iScene].GetBlock(iBlock);
    return F32(std::vector<uint8_t>(pBlock, pBlock + CPostProcessData::BLOCK_SIZE), uOffset);
}

// The post-processing settings the built file holds are the sources': a scene's own file where
// its configuration names one, the defaults file for every other scene.
TEST_F(GameDataFileTest, BuiltPostProcessingSettingsAreTheScenesOwnOrTheDefaults)
{
    std::unique_ptr<CGlobalData> pSource = ReadSampleData();
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(Encode(*pSource), *pRead));
    // block offsets: 16 field-of-view multiplier, 20 frustum distance, 44 saturation
    enum
    {
        // These numbers are indices for GetBlock and must follow the order in which the blocks lie
        // in the settings.
        KILL_CAM = 0,
        SUN_GLARE = 5,
        ACE_MODE = 6
    };
    struct SValue
    {
        int32_t m_iScene;
        int m_iBlock;
        size_t m_uOffset;
        float m_fValue;
    };
    // The rows are chosen so that a scene given the wrong file fails. At block KILL_CAM, offset
    // 16, scene 0 has 0.8 where the defaults have 0.85; at block ACE_MODE, offset 20, scene 0 has
    // 350 and scene 30 has 450. Two rows that agreed in every file would prove nothing.
    const SValue aValues[] = {
        {0, KILL_CAM, 16, 0.8f},    // Britain_MS_00's own file
        {0, ACE_MODE, 20, 350.0f},  //
        {0, KILL_CAM, 44, 0.55f},   //
        {0, SUN_GLARE, 84, 1.4f},   // its sun glare's glow scale
        {30, ACE_MODE, 20, 450.0f}, // QP_London's own file
        {30, SUN_GLARE, 84, 2.0f},  // glow scale
        {31, KILL_CAM, 16, 0.85f},  // QP_Dover names none: the defaults
        {31, ACE_MODE, 16, 0.75f},  //
        {5, KILL_CAM, 44, 0.7f},    // a scene the sample data does not configure: the defaults
    };
    for (const SValue& value : aValues)
        EXPECT_FLOAT_EQ(PostProcessValue(*pRead, value.m_iScene, value.m_iBlock, value.m_uOffset), value.m_fValue)
            << "scene " << value.m_iScene << " block " << value.m_iBlock << " offset " << value.m_uOffset;
    // No scene is left with the constructor's zero field of view multiplier.
    for (int32_t iScene = 0; iScene < SCENE_CONFIG_COUNT; ++iScene)
        for (int iBlock = 0; iBlock < CPostProcessData::BLOCKS_COUNT; ++iBlock)
            EXPECT_GT(PostProcessValue(*pRead, iScene, iBlock, 16), 0.0f) << "scene " << iScene << " block " << iBlock;
    // Britain_MS_00's sun glare is its own, its glow on (a block a file lacks is switched off:
    // CPostProcessDataXmlTest).
    EXPECT_EQ(pRead->m_postProcessData[0].GetBlock(SUN_GLARE)[92], 1) << "glow enabled";
}

TEST_F(GameDataFileTest, ASceneNamingSettingsThatCannotBeReadIsAProblemOfTheBuild)
{
    // Builds a data directory holding just two files: a list of sources naming one scene, and that
    // scene's configuration pointing to a settings file which is not there.
    TestSupport::CTemporaryFolder folder("postprocess");
    TestSupport::WriteText(folder.Path() / "XML" / "SceneConfig" / "Britain_MS_00.xml",
                           "<SceneConfig><ExternalPostprocessConfig file=\"XML\\PostProcess\\Missing.xml\"/></SceneConfig>");
    TestSupport::WriteText(folder.Path() / "XML" / "GameDataSources.xml",
                           "<GameDataSources><Scene name=\"Britain_MS_00\"/></GameDataSources>");
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().c_str()));
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    CSourceDiagnostics diagnostics;
    EXPECT_FALSE(GameDataSources::Read(*pData, diagnostics));
    const std::vector<std::string> vLines = diagnostics.Format("Data");
    // Counts the exact line and wants it once. Other lines are allowed, as this small directory
    // lacks the other sources too; when the count is wrong, the whole list is printed.
    EXPECT_EQ(std::count(vLines.begin(), vLines.end(),
                         "Data/XML/SceneConfig/Britain_MS_00.xml: ExternalPostprocessConfig file: "
                         "\"XML\\PostProcess\\Missing.xml\" is not in the data; the scene's post-processing "
                         "settings cannot be built"),
              1)
        << ::testing::PrintToString(vLines);
}

// Zero bytes in new records are what lets unused places be compared later:
// OnlyTheRecordsInUseOfABlockAreRead expects an unread place to encode as all zeros. The first or
// last place of each array is looked at, so initialisation that stops short of the end shows up.
TEST_F(GameDataFileTest, RecordsOfTheRawBlocksStartAsZeroBytes)
{
    std::unique_ptr<CGameData> pData(new CGameData);
    const std::vector<uint8_t> vZeroBuilding(SBaseBuildingConfig::IMAGE_SIZE, 0);
    const std::vector<uint8_t> vZeroShip(SBaseShipConfig::IMAGE_SIZE, 0);
    const std::vector<uint8_t> vZeroVehicle(SBaseVehicleConfig_::IMAGE_SIZE, 0);
    const std::vector<uint8_t> vZeroCarriage(STrainCarriegeConfig::IMAGE_SIZE, 0);
    EXPECT_EQ(EncodeImage(pData->m_aBuildings[0]), vZeroBuilding);
    EXPECT_EQ(EncodeImage(pData->m_aBuildings[CGameData::BUILDINGS_CAPACITY - 1]), vZeroBuilding);
    EXPECT_EQ(EncodeImage(pData->m_aShips[CGameData::SHIPS_CAPACITY - 1]), vZeroShip);
    EXPECT_EQ(EncodeImage(pData->m_aVehicles[0]), vZeroVehicle);
    EXPECT_EQ(EncodeImage(pData->m_aAirVehicles[CGameData::AIR_VEHICLES_CAPACITY - 1]), vZeroVehicle);
    EXPECT_EQ(EncodeImage(pData->m_aTrainCarriages[0]), vZeroCarriage);
    EXPECT_EQ(pData->GetBuildingCount(), 0);
}

TEST_F(GameDataFileTest, AFileOfDefaultsHasTheFixedSizeAndReadsBackTheSame)
{
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
    // The size must be strictly greater than the two constants together, because they leave out
    // the records without a fixed size. Equality would mean those records had not been written.
    const std::vector<uint8_t> vBytes = Encode(*pDefaults);
    // the stream-encoded scene, terrain and plane records make up the rest
    ASSERT_GT(vBytes.size(), FIXED_BYTES + EMPTY_LIST_BYTES);
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(vBytes, *pRead));
    EXPECT_EQ(Encode(*pRead), vBytes);
    EXPECT_EQ(pRead->m_gameData.m_Particles.GetCount(), 0) << "a particle count of 0 is valid";
}

TEST_F(GameDataFileTest, EachRawBlockEndsWithItsCount)
{
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    // Only the counts are set; the records stay zero. Each count differs from its neighbours, so
    // reading the count of the wrong block gives a wrong number and not a chance match.
    pData->m_gameData.m_iBuildingCount = 2;
    pData->m_gameData.m_iShipCount = 1;
    pData->m_gameData.m_iTrainCarriegeCount = 3;
    const std::vector<uint8_t> vBytes = Encode(*pData);
    // With empty lists AFTER_BUILDINGS is 671817 bytes, so the building block ends that far before
    // the end of the file and its count fills the four bytes before that point. Each later count
    // is found by adding the sizes of the blocks up to it and stepping back four.
    const size_t uBuildingsEnd = vBytes.size() - AFTER_BUILDINGS;
    EXPECT_EQ(I32(vBytes, uBuildingsEnd - 4), 2);
    EXPECT_EQ(I32(vBytes, uBuildingsEnd + 227604 - 4), 1);
    EXPECT_EQ(I32(vBytes, uBuildingsEnd + 227604 + 260164 + 43364 + 43404 - 4), 3);
    // the medal image follows the gallery
    const size_t uMedals = uBuildingsEnd + 227604 + 260164 + 43364 + 43404 + 240 + 4348;
    // The two file names act as markers: each is the text at the start of its block, so finding
    // them shows that every size added up so far is right. The physics value after them is at byte
    // 232 of its own block.
    EXPECT_EQ(Text(vBytes, uMedals), "XML/MedalData.xml");
    EXPECT_EQ(Text(vBytes, uMedals + 61880), "XML/MissionRatingConfig.xml");
    EXPECT_EQ(I32(vBytes, uMedals + 61880 + 2916 + 232), 60) << "the physics ticks at time scale 1";
}

// Where the ground vehicles' block starts in a file whose lists are empty, and where the model
// file name of one vehicle's image lies in it.
size_t VehicleImage(const std::vector<uint8_t>& vBytes, int iVehicle)
{
    // The vehicles follow the ships, so the block starts 671817 - 227604 = 444213 bytes before the
    // end. Each further vehicle adds one image, and an index equal to the capacity gives the
    // position of the count. The sum holds only while the kill-camera and survival lists are
    // empty, since these lie behind the vehicles and would lengthen the file.
    return vBytes.size() - AFTER_BUILDINGS + 227604 + static_cast<size_t>(iVehicle) * SBaseVehicleConfig_::IMAGE_SIZE;
}
constexpr size_t VEHICLE_MODEL_FILE = 4;

// An image's text without its end.
void UnendText(std::vector<uint8_t>& vBytes, size_t uOffset)
{
    // Fills 84 bytes, more than the 80 of the text's type, so that no zero byte is left to end it.
    // A reader that checks the text must then call the record damaged.
    std::fill(vBytes.begin() + static_cast<std::ptrdiff_t>(uOffset), vBytes.begin() + static_cast<std::ptrdiff_t>(uOffset) + 84,
              static_cast<uint8_t>('x'));
}

// A block with a count is read up to its count: what lies in the places after it is not read
// (not even checked), and the records there stay as they were.
TEST_F(GameDataFileTest, OnlyTheRecordsInUseOfABlockAreRead)
{
    std::unique_ptr<CGlobalData> pSource(new CGlobalData);
    pSource->m_gameData.m_iVehicleCount = 2;
    pSource->m_gameData.m_aVehicles[0].m_sModelFile = TGDString<80>("Truck.model");
    pSource->m_gameData.m_aVehicles[1].m_sModelFile = TGDString<80>("Flak.model");
    std::vector<uint8_t> vBytes = Encode(*pSource);
    // Two places after the two in use are spoilt: the first one, which a loop running one too far
    // would reach, and the last, which a reader of the whole block would reach.
    UnendText(vBytes, VehicleImage(vBytes, 2) + VEHICLE_MODEL_FILE);
    UnendText(vBytes, VehicleImage(vBytes, CGameData::VEHICLES_CAPACITY - 1) + VEHICLE_MODEL_FILE);

    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    // The marker is set before loading. If the reader overwrote or cleared place 2, the name would
    // be gone, which a place that was empty from the start could not show.
    pRead->m_gameData.m_aVehicles[2].m_sModelFile = TGDString<80>("Kept.model");
    CReportCapture reports;
    ASSERT_TRUE(Load(vBytes, *pRead));
    EXPECT_FALSE(reports.Contains("SBaseVehicleConfig_"));
    const CGameData& read = pRead->m_gameData;
    EXPECT_EQ(read.GetVehicleCount(), 2);
    EXPECT_STREQ(read.m_aVehicles[0].m_sModelFile.c_str(), "Truck.model");
    EXPECT_STREQ(read.m_aVehicles[1].m_sModelFile.c_str(), "Flak.model");
    EXPECT_STREQ(read.m_aVehicles[2].m_sModelFile.c_str(), "Kept.model");
    EXPECT_EQ(EncodeImage(read.m_aVehicles[CGameData::VEHICLES_CAPACITY - 1]),
              std::vector<uint8_t>(SBaseVehicleConfig_::IMAGE_SIZE, 0));
}

// A block whose every place is in use is read whole; a count past the places is refused.
TEST_F(GameDataFileTest, ABlockMayHaveEveryPlaceInUse)
{
    std::unique_ptr<CGlobalData> pSource(new CGlobalData);
    pSource->m_gameData.m_iTrainCarriegeCount = CGameData::TRAIN_CARRIAGES_CAPACITY;
    // The text goes into the very last place, so it comes back only if the loop reaches the
    // capacity. Because the block stores all its places whatever the count, the file keeps its
    // length and VehicleImage still finds the vehicles below.
    pSource->m_gameData.m_aTrainCarriages[CGameData::TRAIN_CARRIAGES_CAPACITY - 1].m_sModelFile = TGDString<80>("Last.model");
    std::vector<uint8_t> vBytes = Encode(*pSource);
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(vBytes, *pRead));
    EXPECT_EQ(pRead->m_gameData.GetTrainCarriegeCount(), CGameData::TRAIN_CARRIAGES_CAPACITY);
    EXPECT_STREQ(pRead->m_gameData.m_aTrainCarriages[CGameData::TRAIN_CARRIAGES_CAPACITY - 1].m_sModelFile.c_str(),
                 "Last.model");
    // The count of the vehicles' block, one past its places (a count's every byte read).
    PutU32(vBytes, VehicleImage(vBytes, CGameData::VEHICLES_CAPACITY), 0x01000000u);
    CReportCapture reports;
    std::unique_ptr<CGlobalData> pRefused(new CGlobalData);
    EXPECT_FALSE(Load(vBytes, *pRefused));
    EXPECT_TRUE(reports.Contains("block 10 (ground vehicles): 16777216 records in use do not fit the 60 places"));
}

// A damaged record in use refuses the file, and no record of its block changes: not the ones
// before it, which were sound, nor the count; the first record is checked as the others are.
TEST_F(GameDataFileTest, ADamagedRecordInUseLeavesItsWholeBlockAsItWas)
{
    std::unique_ptr<CGlobalData> pSource(new CGlobalData);
    pSource->m_gameData.m_iVehicleCount = 3;
    pSource->m_gameData.m_aVehicles[0].m_sModelFile = TGDString<80>("Truck.model");
    const std::vector<uint8_t> vGood = Encode(*pSource);
    // Record 2 is the last in use, so records 0 and 1 have passed by the time the damage is met;
    // record 0 shows that checking starts at the first. Each round begins again from the undamaged
    // bytes.
    for (int iDamaged : {2, 0})
    {
        std::vector<uint8_t> vBytes = vGood;
        UnendText(vBytes, VehicleImage(vBytes, iDamaged) + VEHICLE_MODEL_FILE);

        std::unique_ptr<CGlobalData> pRead(new CGlobalData);
        // The object starts with one vehicle named "Before.model", while the file has three and
        // names the first "Truck.model". After the refusal the old count and names must remain, so
        // every record in use has to be checked before the first one is stored.
        pRead->m_gameData.m_iVehicleCount = 1;
        pRead->m_gameData.m_aVehicles[0].m_sModelFile = TGDString<80>("Before.model");
        pRead->m_gameData.m_aVehicles[2].m_sModelFile = TGDString<80>("Kept.model");
        CReportCapture reports;
        EXPECT_FALSE(Load(vBytes, *pRead)) << "record " << iDamaged;
        EXPECT_TRUE(reports.Contains("block 10 (ground vehicles): record " + std::to_string(iDamaged) + " is damaged"));
        const CGameData& read = pRead->m_gameData;
        EXPECT_EQ(read.GetVehicleCount(), 1) << "record " << iDamaged;
        EXPECT_STREQ(read.m_aVehicles[0].m_sModelFile.c_str(), "Before.model") << "record " << iDamaged;
        EXPECT_STREQ(read.m_aVehicles[2].m_sModelFile.c_str(), "Kept.model") << "record " << iDamaged;
    }
}

TEST_F(GameDataFileTest, DisplayQualityTwoSwitchesOnTheAceModeDepthOfField)
{
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    const std::vector<uint8_t> vBytes = Encode(*pData);
    std::unique_ptr<CGlobalData> pLow(new CGlobalData);
    std::unique_ptr<CGlobalData> pHigh(new CGlobalData);
    // Both objects read the same bytes, so the difference can only come from the quality given to
    // the load: 1 leaves the ace-mode switch at 0 and 2 sets it to 1. Block 0 is looked at as
    // well, to show that the other settings are not switched along.
    ASSERT_TRUE(Load(vBytes, *pLow, 1));
    ASSERT_TRUE(Load(vBytes, *pHigh, 2));
    const size_t uDof = CPostProcessData::DOF_ENABLED_OFFSET;
    EXPECT_EQ(pLow->m_postProcessData[5].GetBlock(CPostProcessData::ACE_MODE_BLOCK)[uDof], 0);
    EXPECT_EQ(pHigh->m_postProcessData[5].GetBlock(CPostProcessData::ACE_MODE_BLOCK)[uDof], 1);
    EXPECT_EQ(pHigh->m_postProcessData[5].GetBlock(0)[uDof], 0);
}

// A damaged file: how to damage the bytes of a default file, and the block the report names.
struct SDamageCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* m_szName;
    // A plain function pointer, so the lambdas of the table cannot capture anything; all positions
    // are worked out from the size of the bytes passed in.
    void (*m_pDamage)(std::vector<uint8_t>& vBytes);
    // Text looked for in the reports. Where the name in brackets is given it also keeps numbers
    // apart: "block 1" alone would be found in "block 15" too.
    const char* m_szBlock;
};

// The size must not exceed the present one, because resize would then append zeros instead of
// cutting.
void CutTo(std::vector<uint8_t>& vBytes, size_t uSize) { vBytes.resize(uSize); }

// Positions are counted from the end: the post-processing settings take 39 * 672 = 26208 bytes,
// the empty survival block 40 before them and the empty kill-camera block 45 before that. So "- 40
// - 5" cuts five bytes before the kill cameras end, "- 40 - 45" is their count, and "- 40 + 4" is
// the first survival list, just after the block's own count. A changed block size has to be
// carried through to these sums.
const SDamageCase DAMAGE_CASES[] = {
    {"Empty", [](std::vector<uint8_t>& v) { v.clear(); }, "block 1 (scenes)"},
    {"CutInsideTheScenes", [](std::vector<uint8_t>& v) { CutTo(v, 100); }, "block 1 (scenes)"},
    {"CutInsideTheBuildings", [](std::vector<uint8_t>& v) { CutTo(v, v.size() - AFTER_BUILDINGS - 10); }, "block 8 (buildings)"},
    {"CutInsideThePhysics", [](std::vector<uint8_t>& v) { CutTo(v, v.size() - 39 * 672 - 85 - 100); }, "block 17"},
    {"CutInsideTheKillCameras", [](std::vector<uint8_t>& v) { CutTo(v, v.size() - 39 * 672 - 40 - 5); }, "block 18"},
    {"LastByteMissing", [](std::vector<uint8_t>& v) { CutTo(v, v.size() - 1); }, "block 20"},
    {"TooManyBuildings", [](std::vector<uint8_t>& v) { PutU32(v, v.size() - AFTER_BUILDINGS - 4, 201); }, "block 8 (buildings)"},
    {"NegativeShipCount", [](std::vector<uint8_t>& v) { PutU32(v, v.size() - AFTER_BUILDINGS + 227604 - 4, 0xFFFFFFFFu); },
     "block 9 (ships)"},
    {"UnendedMedalFileName",
     [](std::vector<uint8_t>& v) {
         // The medal block follows the ships, both vehicle blocks, the carriages and the two
         // blocks of 240 and 4348 bytes. Its file name is the first thing in it, so overwriting
         // from here removes the end of that text.
         const size_t uMedals = v.size() - AFTER_BUILDINGS + 227604 + 260164 + 43364 + 43404 + 240 + 4348;
         for (size_t i = 0; i < 257; ++i)
             v[uMedals + i] = 'x';
     },
     "block 15"},
    {"HugeKillCameraCount", [](std::vector<uint8_t>& v) { PutU32(v, v.size() - 39 * 672 - 40 - 45, 0x7FFFFFFFu); },
     "block 18"},
    {"NegativeSurvivalList", [](std::vector<uint8_t>& v) { PutU32(v, v.size() - 39 * 672 - 40 + 4, 0x80000000u); },
     "block 19"},
};

// Takes its cases from DAMAGE_CASES and touches no data directory, so it needs none of the
// clean-up GameDataFileTest does.
class DamagedGameDataFileTest : public ::testing::TestWithParam<SDamageCase>
{
};

// Each case damages a fresh file of defaults, whose empty lists the positions in the table depend
// on. The file must be refused both from a byte source and from the file stream, with the same
// block named.
TEST_P(DamagedGameDataFileTest, IsRefusedNamingTheBlock)
{
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
    std::vector<uint8_t> vBytes = Encode(*pDefaults);
    GetParam().m_pDamage(vBytes);
    {
        // The inner scope ends this capture before the second begins, so the checks on the second
        // load cannot be met by reports of the first.
        CReportCapture reports;
        std::unique_ptr<CGlobalData> pRead(new CGlobalData);
        EXPECT_FALSE(Load(vBytes, *pRead));
        EXPECT_TRUE(reports.Contains(GetParam().m_szBlock)) << GetParam().m_szName;
        EXPECT_TRUE(reports.Contains("test.bin"));
    }
    // The same through the stream the file is read into.
    CReportCapture reports;
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    EXPECT_FALSE(LoadAsFile(vBytes, *pRead));
    EXPECT_TRUE(reports.Contains(GetParam().m_szBlock)) << GetParam().m_szName;
    EXPECT_TRUE(reports.Contains("test.bin"));
}

INSTANTIATE_TEST_SUITE_P(GameDataFile, DamagedGameDataFileTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const ::testing::TestParamInfo<SDamageCase>& info) { return info.param.m_szName; });

TEST_F(GameDataFileTest, TheFileIsReadFromTheDataRootsAndAMissingOneIsReported)
{
    TestSupport::CTemporaryFolder folder("gamedata");
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.Path().c_str()));
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    {
        // The file is looked for before it exists. The report must carry its name, as false alone
        // does not say what was missing.
        CReportCapture reports;
        EXPECT_FALSE(pData->LoadFromBinaryFile(0));
        EXPECT_TRUE(reports.Contains("GlobalData_WIN32.bin"));
    }
    std::unique_ptr<CGlobalData> pSource(new CGlobalData);
    // An unusual gravity serves as the mark of the written file. The object that failed to load
    // above is used again, so a failed attempt must not prevent a later one.
    pSource->m_physicsData.m_fGravity = -9.5f;
    TestSupport::WriteBytes(folder.Path() / "GlobalData_WIN32.bin", Encode(*pSource));
    ASSERT_TRUE(pData->LoadFromBinaryFile(0));
    EXPECT_FLOAT_EQ(pData->m_physicsData.GetGravity(), -9.5f);
}

TEST(GlobalData, TheSingletonIsCreatedOnceAndNeverAgainAfterItsEnd)
{
    CGlobalData* pFirst = CGlobalData::GetInstance();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(CGlobalData::GetInstance(), pFirst);
    // The reference points into the singleton, so the session has to be examined before
    // DestroyInstance; afterwards neither it nor pFirst may be used.
    const SGameSession& session = pFirst->m_session;
    EXPECT_EQ(session.m_currentScene, -1);
    EXPECT_FLOAT_EQ(session.m_frameTime, 0.0001f);
    EXPECT_EQ(session.m_selectedPlane[0], 130);
    EXPECT_EQ(session.m_selectedPlane[1], 130);
    EXPECT_TRUE(session.m_primaryObjectives[0].IsEmpty());
    EXPECT_TRUE(session.m_secondaryObjectives[1].IsEmpty());
    CGlobalData::DestroyInstance();
    // Null from here on, for the rest of the process, so callers running late must be ready for
    // it. The second call makes sure that asking once does not bring the instance back. The other
    // tests create their own CGlobalData and do not depend on this one.
    EXPECT_EQ(CGlobalData::GetInstance(), nullptr);
    EXPECT_EQ(CGlobalData::GetInstance(), nullptr);
}

// Scenes 0 to 38 have post-processing settings; 39 (the first test scene) and later are refused.
TEST(GlobalData, AScenePathSetsTheCurrentSceneAndScenesWithoutSettingsAreRefused)
{
    TestSupport::PrimeConfigData(); // the settings files are read at the configured quality
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    struct SCase
    {
        const char* m_szPath;
        int32_t m_iScene;
        bool m_bRefused;
    };
    const SCase aCases[] = {{"Levels\\Africa\\Africa_MS_01.xml", 9, false},
                            {"QP_Zaporizhia.vscene", 38, false},
                            {"Levels\\Tostowa_Misja.vscene", 39, true},
                            {"", 45, true}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_iScene);
        CReportCapture reports;
        // One object goes through all the paths in turn. The current scene must follow each path
        // even when the settings are refused, as with scene 39, so a refusal does not leave the
        // previous scene's number behind.
        pData->LoadScenePostProcessData(c.m_szPath);
        EXPECT_EQ(pData->m_session.m_currentScene, c.m_iScene);
        // Compares in both directions: a refused scene must be reported, and an accepted one must
        // not be.
        EXPECT_EQ(reports.Contains("has no post-processing settings"), c.m_bRefused);
    }
}
} // namespace
