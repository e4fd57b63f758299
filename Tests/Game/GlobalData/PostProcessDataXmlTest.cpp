#include "Game/GlobalData/PostProcessData.h"

#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace
{
float FloatAt(const CPostProcessData& data, int iBlock, size_t uOffset)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, data.GetBlock(iBlock) + uOffset, sizeof(fValue));
    return fValue;
}

int32_t IntAt(const CPostProcessData& data, int iBlock, size_t uOffset)
{
    int32_t iValue = 0;
    std::memcpy(&iValue, data.GetBlock(iBlock) + uOffset, sizeof(iValue));
    return iValue;
}

CPostProcessData Read(const std::string& sBlocks, int32_t iQuality = 1)
{
    const std::string sText = "<PostProcessSettings>" + sBlocks + "</PostProcessSettings>";
    TiXmlDocument document;
    EXPECT_TRUE(CXmlLoader::Parse(sText.data(), sText.size(), 65536, document, "test.xml"));
    CPostProcessData data;
    data.ReadXml(document.FirstChildElement("PostProcessSettings"), iQuality);
    return data;
}

constexpr int KILL_CAM = 0;
constexpr int CINEMATIC = 1;
constexpr int DEATH = 2;
constexpr int ACE_MODE = 6;
} // namespace

TEST(CPostProcessDataXmlTest, ABlockWithOnlyAChangeTimeTakesItForBothChangeBackTimes)
{
    const CPostProcessData data = Read("<KillCam change_time='1.5'/>");
    EXPECT_EQ(FloatAt(data, KILL_CAM, 0), 1.5f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 4), 1.5f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 8), 1.5f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 16), 1.0f) << "fov multiplier default";
    EXPECT_EQ(FloatAt(data, KILL_CAM, 20), 100.0f) << "frustum distance default";
    EXPECT_EQ(data.GetBlock(KILL_CAM)[28], 1) << "lerp allowed by default";
    EXPECT_TRUE(data.IsLoaded());
}

TEST(CPostProcessDataXmlTest, TheCinematicDepthOfFieldIsOffAndHighQualityTurnsTheAceModesOn)
{
    const std::string sBlocks = "<Cinematic><DOF enabled='true' focus_depth='50'/></Cinematic>"
                                "<AceMode><DOF enabled='false'/></AceMode>";
    const CPostProcessData normal = Read(sBlocks, 1);
    EXPECT_EQ(normal.GetBlock(CINEMATIC)[40], 0);
    EXPECT_EQ(FloatAt(normal, CINEMATIC, 36), 50.0f);
    EXPECT_EQ(normal.GetBlock(ACE_MODE)[40], 0);
    const CPostProcessData high = Read(sBlocks, 2);
    EXPECT_EQ(high.GetBlock(ACE_MODE)[40], 1);
}

TEST(CPostProcessDataXmlTest, ToneMappingTypesAndGlowModesAreComparedExactly)
{
    const CPostProcessData data = Read("<KillCam><ToneMapping type='SCALE_MAP' enabled='1'/>"
                                       "<Glow mode='GLOW_DOWNSCALE_4X' blur_passes='3.9'/></KillCam>"
                                       "<Death><ToneMapping type='scale'/><Glow mode='glow_downscale_4x'/></Death>");
    EXPECT_EQ(IntAt(data, KILL_CAM, 56), 2);
    EXPECT_EQ(data.GetBlock(KILL_CAM)[68], 1);
    EXPECT_EQ(IntAt(data, KILL_CAM, 88), 1);
    EXPECT_EQ(IntAt(data, KILL_CAM, 72), 3);
    EXPECT_EQ(IntAt(data, DEATH, 56), 0);
    EXPECT_EQ(IntAt(data, DEATH, 88), 0);
}

TEST(CPostProcessDataXmlTest, AMissingBlockTurnsItsEffectsOffAndKeepsItsOtherValues)
{
    CPostProcessData data = Read("<KillCam fov_multiplier='2'><ToneMapping enabled='true'/><Glow enabled='true'/>"
                                 "<DOF enabled='true'/></KillCam>");
    TiXmlDocument empty;
    empty.Parse("<PostProcessSettings start='9'/>");
    data.ReadXml(empty.RootElement(), 1);
    EXPECT_EQ(data.GetBlock(KILL_CAM)[40], 0);
    EXPECT_EQ(data.GetBlock(KILL_CAM)[68], 0);
    EXPECT_EQ(data.GetBlock(KILL_CAM)[92], 0);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 16), 2.0f) << "kept";
}

// Damaged values: each falls back to its default or is held inside its range.
struct SDamagedCase
{
    const char* m_szName;
    const char* m_szBlocks;
    size_t m_uOffset;
    int m_iExpected; // a byte or a whole number, read at the offset
    bool m_bByte;
};

class CPostProcessDamagedTest : public ::testing::TestWithParam<SDamagedCase>
{
};

TEST_P(CPostProcessDamagedTest, GivesTheSoundValue)
{
    const CPostProcessData data = Read(GetParam().m_szBlocks);
    const int iValue =
        GetParam().m_bByte ? data.GetBlock(KILL_CAM)[GetParam().m_uOffset] : IntAt(data, KILL_CAM, GetParam().m_uOffset);
    EXPECT_EQ(iValue, GetParam().m_iExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CPostProcessDamagedTest,
    ::testing::Values(SDamagedCase{"TintAbove255", "<KillCam><ToneMapping tint_R='1000'/></KillCam>", 62, 255, true},
                      SDamagedCase{"TintBelowZero", "<KillCam><ToneMapping tint_G='-5'/></KillCam>", 61, 0, true},
                      SDamagedCase{"TintNotANumber", "<KillCam><ToneMapping tint_B='blue'/></KillCam>", 60, 215, true},
                      SDamagedCase{"TintDefault", "<KillCam><ToneMapping/></KillCam>", 62, 253, true},
                      SDamagedCase{"PriorityHuge", "<KillCam priority='1e30'/>", 24, 0, false},
                      SDamagedCase{"PriorityNotANumber", "<KillCam priority='high'/>", 24, 0, false},
                      SDamagedCase{"BlurPassesHuge", "<KillCam><Glow blur_passes='-1e20'/></KillCam>", 72, 10, false},
                      SDamagedCase{"FlagNotAFlag", "<KillCam allow_lerp='maybe'/>", 28, 0, true}),
    [](const ::testing::TestParamInfo<SDamagedCase>& info) { return std::string(info.param.m_szName); });

TEST(CPostProcessDataXmlTest, AFileThatCannotBeReadLeavesTheRecordUnloaded)
{
    Vision::Error.SetOutput(false, false);
    TestSupport::CTemporaryFolder folder("post-process");
    folder.WriteText("XML/Broken.xml", "<PostProcessSettings><KillCam></PostProcessSettings>");
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.String().c_str()));
    CPostProcessData data;
    EXPECT_FALSE(data.LoadData("XML/Missing.xml", 1));
    EXPECT_FALSE(data.LoadData("XML\\Broken.xml", 1));
    EXPECT_FALSE(data.LoadData("", 1));
    EXPECT_FALSE(data.IsLoaded());
    Vision::File.RemoveAllDataDirectories();
}

TEST(CPostProcessDataXmlTest, DefaultsFillOnlyAnUnloadedRecordAndOffsetTheNonAdditiveTones)
{
    Vision::Error.SetOutput(false, false);
    TestSupport::CTemporaryFolder folder("post-process-defaults");
    folder.WriteText("XML/GlobalSettings/PostProcessSettings.xml",
                     "<PostProcessSettings><KillCam><ToneMapping saturation='1' contrast='1' brightness='1'/></KillCam>"
                     "<Death><ToneMapping additive='true' saturation='1' contrast='1' brightness='1'/></Death>"
                     "</PostProcessSettings>");
    ASSERT_TRUE(Vision::File.AddDataDirectory(folder.String().c_str()));
    CPostProcessData data;
    data.LoadDefaults(1, 0.5f, 0.25f, -0.5f);
    EXPECT_TRUE(data.IsLoaded());
    EXPECT_EQ(FloatAt(data, KILL_CAM, 44), 1.5f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 48), 1.25f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 52), 0.5f);
    EXPECT_EQ(FloatAt(data, DEATH, 44), 1.0f) << "additive tones keep their values";

    // Once loaded, the record is not read or offset again.
    data.LoadDefaults(1, 0.5f, 0.25f, -0.5f);
    EXPECT_EQ(FloatAt(data, KILL_CAM, 44), 1.5f);
    Vision::File.RemoveAllDataDirectories();
}

// The sample missions' own files: each gives the sun glare an enabled, additive glow of its own,
// so the glare the players' post-process managers raise while the sun is in view has a look.
TEST(CPostProcessDataXmlTest, TheSampleMissionsGiveTheSunGlareAGlow)
{
    Vision::Error.SetOutput(false, false);
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
    constexpr int SUN_GLARE = 5;
    for (const char* szFile : {"XML\\PostProcess\\Britain_MS_00.xml", "XML\\PostProcess\\QP_London.xml"})
    {
        SCOPED_TRACE(szFile);
        CPostProcessData data;
        ASSERT_TRUE(data.LoadData(szFile, 1));
        EXPECT_EQ(data.GetBlock(SUN_GLARE)[PostProcessBlockLayout::GLOW_ENABLED], 1);
        EXPECT_EQ(data.GetBlock(SUN_GLARE)[PostProcessBlockLayout::GLOW_ADDITIVE], 1);
        EXPECT_GT(FloatAt(data, SUN_GLARE, PostProcessBlockLayout::GLOW_SCALE), 1.0f);
        EXPECT_GT(FloatAt(data, SUN_GLARE, PostProcessBlockLayout::CHANGE_TIME), 0.0f);
    }
    Vision::File.RemoveAllDataDirectories();
}
