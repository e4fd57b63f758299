// The sample mission's sky: started through the scene manager on the run's data, its world
// makes the terrain's cloud layers and every frame the game's render loop draws them in
// instanced batches, from the view of the frame's camera.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The fixture runs the sample mission as a single-screen game and turns each rendered frame into
// numbers a test can compare. RenderFrame runs one engine frame and hands back its record, and
// CloudInstances reduces that record to a batch count and an instance sum. The test starts the
// mission, checks the cloud layers, compares three frames with the cloud system's own counters,
// then ends the scene and reads the closing log line.
class CMissionCloudsTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        // TearDown makes the same check, so scenes are destroyed only where the base set-up
        // succeeded.
        if (!IsSetUp())
            return;
        CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    }
    void TearDown() override
    {
        // The frames are released first, then the scenes go, and the base fixture is torn down
        // last.
        m_Frames.Release();
        if (IsSetUp())
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // One frame of the engine with rendering allowed; its record.
    VisFrameRecord_t RenderFrame()
    {
        // Clearing first keeps draws of an earlier frame out of the counts.
        VisionTestAccess::ClearFrameRecord();
        m_Frames.Run();
        return VisionTestAccess::GetLastFrame();
    }
    // Returns the instances summed over the cloud draws; iBatches is reset here, so its value on
    // entry does not matter.
    static int CloudInstances(const VisFrameRecord_t& frame, int& iBatches)
    {
        int iInstances = 0;
        iBatches = 0;
        for (const VisRecordedMeshDraw_t& draw : frame.m_MeshDraws)
            if (draw.m_sEffect == "CloudEffectInstancing")
            {
                ++iBatches;
                iInstances += draw.m_iInstanceCount;
            }
        return iInstances;
    }

    MissionTest::CEngineFrames m_Frames;
};
} // namespace

TEST_F(CMissionCloudsTest, EachFrameOfTheSampleMissionRecordsItsCloudBatches)
{
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    pScenes->ChangeScene(pMission);
    pScenes->Update(0.1f);
    ASSERT_EQ(pScenes->GetCurrentScene(), pMission);
    CCloudsSystem* pClouds = pMission->GetVorennaWorld()->GetClouds();
    ASSERT_NE(pClouds, nullptr);
    ASSERT_EQ(pClouds->GetLayerCount(), 2) << "the cumulus and the low fog";
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        const VisFrameRecord_t frame = RenderFrame();
        int iBatches = 0;
        EXPECT_GT(CloudInstances(frame, iBatches), 0) << "frame " << iFrame;
        EXPECT_GT(iBatches, 0) << "frame " << iFrame;
        // The index is expected to start at 0 and step once a frame: 1, 2, 3, wrapping to 0 at the
        // buffer count.
        EXPECT_EQ(pClouds->GetBufferIndex(), (iFrame + 1) % CCloudsSystem::INSTANCE_BUFFER_COUNT)
            << "one view a frame, each in the next instance buffer";
    }
    // An exact total: the scene update before the loop must have counted no view.
    EXPECT_EQ(pClouds->GetViewsDrawn(), 3);

    // The run log counts what was drawn when the world goes.
    OrvexSetRunLogEnabled(true);
    // Capture starts just before the scenes go, so the text holds only what their end prints.
    testing::internal::CaptureStdout();
    pScenes->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("clouds: 3 views drawn in"), std::string::npos) << sLog;
}
