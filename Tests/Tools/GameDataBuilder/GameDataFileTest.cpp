#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/GameDataBuilder/GameDataSources.h"

#include <gtest/gtest.h>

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
    std::vector<uint8_t> vBytes;
    EXPECT_TRUE(GameDataSources::Encode(data, vBytes));
    return vBytes;
}

bool Load(const std::vector<uint8_t>& vBytes, CGlobalData& data, int32_t iQuality = 0)
{
    CByteSource source(vBytes);
    return data.LoadFromBinaryStream(source.Stream(), iQuality, "test.bin");
}

class GameDataFileTest : public ::testing::Test
{
protected:
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    // The data as the builder reads it from Data/.
    std::unique_ptr<CGlobalData> ReadSampleData()
    {
        EXPECT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        std::unique_ptr<CGlobalData> pData(new CGlobalData);
        std::vector<std::string> vProblems;
        EXPECT_TRUE(GameDataSources::Read(*pData, &vProblems)) << (vProblems.empty() ? "" : vProblems[0]);
        Vision::File.RemoveAllDataDirectories();
        return pData;
    }
};

TEST_F(GameDataFileTest, TheSampleDataReadBackEqualsWhatTheXmlLoadersRead)
{
    std::unique_ptr<CGlobalData> pSource = ReadSampleData();
    const std::vector<uint8_t> vBytes = Encode(*pSource);
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    ASSERT_TRUE(Load(vBytes, *pRead));
    EXPECT_EQ(Encode(*pRead), vBytes);

    const CGameData& source = pSource->m_gameData;
    const CGameData& read = pRead->m_gameData;
    ASSERT_EQ(read.GetBuildingCount(), 2);
    for (int32_t i = 0; i < CGameData::BUILDINGS_CAPACITY; ++i)
        EXPECT_EQ(EncodeImage(read.m_aBuildings[i]), EncodeImage(source.m_aBuildings[i])) << "building " << i;
    ASSERT_EQ(read.GetShipCount(), 1);
    EXPECT_EQ(EncodeImage(read.m_aShips[0]), EncodeImage(source.m_aShips[0]));
    EXPECT_EQ(read.GetVehicleCount(), 2);
    EXPECT_EQ(read.GetAirVehicleCount(), 1);
    EXPECT_EQ(read.GetTrainCarriegeCount(), 3);
    EXPECT_STREQ(read.m_aBuildings[0].m_sTypeName.c_str(), "Hangar");
    EXPECT_STREQ(read.m_aTrainCarriages[2].m_sTypeName.c_str(), "EZ_CARRIEGE_FLAK");
    EXPECT_EQ(read.m_aBuildings[0].m_ObjectDesc.m_pName, nullptr) << "names of descriptions are never read";
    ASSERT_EQ(read.m_Particles.GetCount(), source.m_Particles.GetCount());
    ASSERT_GT(read.m_Particles.GetCount(), 0);
    EXPECT_TRUE(read.m_PlayerScoreInfo.m_bFilled);
    EXPECT_EQ(read.m_PlaneGallery.m_iViewCount, 3);
    EXPECT_GT(pRead->m_physicsData.m_SphereCollision.m_fFromPlanes, 0.0f) << "planes can be hit";
    EXPECT_TRUE(pRead->m_medalData.IsLoaded());
    EXPECT_TRUE(pRead->m_missionRatingData.IsLoaded());
    EXPECT_TRUE(pRead->m_survivalData.IsLoaded());
    EXPECT_EQ(pRead->m_medalData.GetMedalIndexByName("Ace"), 1);
    EXPECT_EQ(pRead->m_survivalData.GetSurvivalMissionData(31)->GetCount(), 3);
    for (const CPostProcessData& postProcess : pRead->m_postProcessData)
        EXPECT_TRUE(postProcess.IsLoaded());
}

TEST_F(GameDataFileTest, AFileOfDefaultsHasTheFixedSizeAndReadsBackTheSame)
{
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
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
    pData->m_gameData.m_iBuildingCount = 2;
    pData->m_gameData.m_iShipCount = 1;
    pData->m_gameData.m_iTrainCarriegeCount = 3;
    const std::vector<uint8_t> vBytes = Encode(*pData);
    const size_t uBuildingsEnd = vBytes.size() - AFTER_BUILDINGS;
    EXPECT_EQ(I32(vBytes, uBuildingsEnd - 4), 2);
    EXPECT_EQ(I32(vBytes, uBuildingsEnd + 227604 - 4), 1);
    EXPECT_EQ(I32(vBytes, uBuildingsEnd + 227604 + 260164 + 43364 + 43404 - 4), 3);
    // the medal image follows the gallery
    const size_t uMedals = uBuildingsEnd + 227604 + 260164 + 43364 + 43404 + 240 + 4348;
    EXPECT_EQ(Text(vBytes, uMedals), "XML/MedalData.xml");
    EXPECT_EQ(Text(vBytes, uMedals + 61880), "XML/MissionRatingConfig.xml");
    EXPECT_EQ(I32(vBytes, uMedals + 61880 + 2916 + 232), 60) << "the physics ticks at time scale 1";
}

TEST_F(GameDataFileTest, DisplayQualityTwoSwitchesOnTheAceModeDepthOfField)
{
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    const std::vector<uint8_t> vBytes = Encode(*pData);
    std::unique_ptr<CGlobalData> pLow(new CGlobalData);
    std::unique_ptr<CGlobalData> pHigh(new CGlobalData);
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
    const char* m_szName;
    void (*m_pDamage)(std::vector<uint8_t>& vBytes);
    const char* m_szBlock;
};

void CutTo(std::vector<uint8_t>& vBytes, size_t uSize) { vBytes.resize(uSize); }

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

class DamagedGameDataFileTest : public ::testing::TestWithParam<SDamageCase>
{
};

TEST_P(DamagedGameDataFileTest, IsRefusedNamingTheBlock)
{
    std::unique_ptr<CGlobalData> pDefaults(new CGlobalData);
    std::vector<uint8_t> vBytes = Encode(*pDefaults);
    GetParam().m_pDamage(vBytes);
    CReportCapture reports;
    std::unique_ptr<CGlobalData> pRead(new CGlobalData);
    EXPECT_FALSE(Load(vBytes, *pRead));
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
        CReportCapture reports;
        EXPECT_FALSE(pData->LoadFromBinaryFile(0));
        EXPECT_TRUE(reports.Contains("GlobalData_WIN32.bin"));
    }
    std::unique_ptr<CGlobalData> pSource(new CGlobalData);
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
    const SGameSession& session = pFirst->m_session;
    EXPECT_EQ(session.m_currentScene, -1);
    EXPECT_FLOAT_EQ(session.m_frameTime, 0.0001f);
    EXPECT_EQ(session.m_selectedPlane[0], 130);
    EXPECT_EQ(session.m_selectedPlane[1], 130);
    EXPECT_TRUE(session.m_primaryObjectives[0].IsEmpty());
    EXPECT_TRUE(session.m_secondaryObjectives[1].IsEmpty());
    CGlobalData::DestroyInstance();
    EXPECT_EQ(CGlobalData::GetInstance(), nullptr);
    EXPECT_EQ(CGlobalData::GetInstance(), nullptr);
}

TEST(GlobalData, AScenePathSetsTheCurrentSceneAndScenesWithoutSettingsAreRefused)
{
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    pData->LoadScenePostProcessData("Levels\\Africa\\Africa_MS_01.xml");
    EXPECT_EQ(pData->m_session.m_currentScene, 9);
    pData->LoadScenePostProcessData("QP_Zaporizhia.vscene");
    EXPECT_EQ(pData->m_session.m_currentScene, 38);
    CReportCapture reports;
    pData->LoadScenePostProcessData("Levels\\Tostowa_Misja.vscene");
    EXPECT_EQ(pData->m_session.m_currentScene, 39);
    pData->LoadScenePostProcessData("");
    EXPECT_EQ(pData->m_session.m_currentScene, 45);
    EXPECT_TRUE(reports.Contains("has no post-processing settings"));
}
} // namespace
