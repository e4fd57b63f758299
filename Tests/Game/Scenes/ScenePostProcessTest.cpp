// A mission's start reads its scene's post-processing file again over the scene's record, so an
// edited file counts without a new game-data file.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PostProcessData.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class CScenePostProcessTest : public MissionTest::CSampleMissionFixture
{
protected:
    static float KillCamFrustumDistance(const CPostProcessData& record)
    {
        float fValue = 0.0f;
        std::memcpy(&fValue, record.GetBlock(0) + CPostProcessData::FRUSTUM_DISTANCE_OFFSET, sizeof(fValue));
        return fValue;
    }
};

TEST_F(CScenePostProcessTest, TheMissionsStartReadsItsScenesPostProcessingFileOverTheRecord)
{
    if (!IsSetUp())
        return;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = pGlobalData->GetSceneEnumFromFileName("Britain_MS_00.vscene");
    ASSERT_GE(iScene, 0);
    ASSERT_LT(iScene, SCENE_CONFIG_COUNT);
    CPostProcessData& record = pGlobalData->m_postProcessData[iScene];
    const float fFromFile = KillCamFrustumDistance(record);
    ASSERT_EQ(fFromFile, 90.0f) << "the sample file's kill camera";
    // As if the game-data file held an older value.
    const float fOld = 12345.0f;
    std::memcpy(record.m_aBlocks + CPostProcessData::FRUSTUM_DISTANCE_OFFSET, &fOld, sizeof(fOld));

    Begin();
    EXPECT_EQ(KillCamFrustumDistance(record), fFromFile);
    EXPECT_EQ(pGlobalData->m_session.m_currentScene, iScene);
    EXPECT_NE(m_sStartLog.find("post-processing of Britain_MS_00.vscene read from XML\\PostProcess\\Britain_MS_00.xml"),
              std::string::npos)
        << m_sStartLog;
}
} // namespace
