// The sample terrain's cloud layers as a mission world makes them: the run folder's game data,
// models, masks and shader library, one frame prepared and drawn.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(SampleTerrainClouds, BritainsCumulusAndLowFogAreMadeAndDrawn)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    ASSERT_TRUE(pData->LoadFromBinaryFile(0));
    const STerrainDesc* pBritain =
        pData->m_gameData.GetTerrainDesc(CSceneDataHelpers::GetTerrainEnumFromSceneEnum(0));
    ASSERT_EQ(pBritain->m_Clouds.GetCount(), 2);

    CReportCapture reports;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CCloudsSystem clouds(pBritain->m_Clouds, GAME_TYPE_SINGLE_SCREEN);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0].m_sMessage : "");
    ASSERT_EQ(clouds.GetLayerCount(), 2);
    const CCloudsManager& cumulus = *clouds.GetLayer(0);
    const CCloudsManager& fog = *clouds.GetLayer(1);
    EXPECT_GE(cumulus.GetClouds().size(), 120u);
    EXPECT_EQ(fog.GetClouds().size(), 40u);
    const std::string sExpected = "clouds: layer 0 cumulus " + std::to_string(cumulus.GetClouds().size()) +
                                  " clouds in 40 groups, layer 1 fog_over_terrain 40 clouds";
    EXPECT_NE(sLog.find(sExpected), std::string::npos) << sLog;
    // The low fog's mask is read: its checker leaves clear squares, and its values are below 1.
    bool bThinner = false;
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : fog.GetClouds())
        bThinner = bThinner || pCloud->m_fValue < 1.0f;
    EXPECT_TRUE(bThinner);
    ASSERT_TRUE(clouds.HasDrawingResources());
    ASSERT_NE(cumulus.GetParticleModel(CCloudsManager::MODEL_FAR).m_pMesh, nullptr);

    // From above the middle of the area every cloud is in view (a frustum without planes).
    SCloudView view;
    view.m_vCamera = OrvexVector3f(0.0f, 0.0f, 1200.0f);
    VisionTestAccess::ClearFrameRecord();
    clouds.PrepareFrame(view);
    clouds.Render({});
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_FALSE(frame.m_MeshDraws.empty());
    int iDrawn = 0;
    for (const VisRecordedMeshDraw_t& draw : frame.m_MeshDraws)
    {
        EXPECT_EQ(draw.m_sEffect, "CloudEffectInstancing");
        EXPECT_NE(draw.m_sMesh.find("CubeCloud01_LOD_0"), std::string::npos) << draw.m_sMesh;
        iDrawn += draw.m_iInstanceCount;
    }
    EXPECT_GT(iDrawn, 1000);
    // The view's budget leaves the sample's look whole: every particle of every cloud is drawn.
    EXPECT_EQ(clouds.GetViewsOverBudget(), 0);
    int iParticles = 0;
    for (const CCloudsManager* pLayer : {&cumulus, &fog})
        for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : pLayer->GetClouds())
            iParticles += pLayer->GetDrawnParticleCount(*pCloud);
    EXPECT_EQ(iDrawn, iParticles);
    EXPECT_LT(iParticles, CCloudsManager::MAX_VIEW_INSTANCES / 3);
    Vision::File.RemoveAllDataDirectories();
    VisionTestAccess::ResetEngine();
}
