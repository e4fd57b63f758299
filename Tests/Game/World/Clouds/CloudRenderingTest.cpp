/*
 * Draws clouds through the recording build of the Vision engine and checks what reached the frame
 * record: mesh draws, particle draws and shader constants. The fixture fills a temporary data
 * folder with models, textures and a shader library, registers it, and clears the record. The
 * drawing tests then build a system, call PrepareFrame with a camera, which picks, sorts and
 * splits the clouds into instances, and then Render, which merges them with particle groups from
 * far to near. Layer thresholds and cloud values must be set before PrepareFrame, because the
 * instance counts are worked out there. The record and the data directories are shared by the
 * whole process, so they are reset around tests and between repeated frames. The mask tests look
 * at cloud placement instead and draw nothing.
 */
#include "Game/World/Clouds/CloudsSystem.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/World/Clouds/CloudsTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CloudsTestSupport;

namespace
{
// The cloud particle models, their texture and the cloud shader library in a data folder.
class CCloudRenderingTest : public ::testing::Test
{
protected:
    // The files are written before the folder is registered and before a test builds its system.
    // The shader library lists the effect and constant names that later tests look up, so a name
    // changed here has to change there too. Its stream is a temporary that closes at the end of
    // its statement, so the text is on disk by the next line.
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Folder.Path().string(), sError)) << sError;
        std::filesystem::create_directories(m_Folder / "Shaders");
        std::ofstream(m_Folder / "Shaders" / "VorennaShaders_Clouds.ShaderLib")
            << "effect CloudEffectInstancing\npixel CloudParams\npixel CloudColor\npixel LightTopColor\n"
               "pixel LightDirection\nvertex g_vFogParams\n";
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.Path().string().c_str()));
        VisionTestAccess::ClearFrameRecord();
    }
    // The file layer is global, so a directory left registered would leak into the next test.
    // GoogleTest runs this before the fixture's members are destroyed, so the folder object still
    // exists at this point.
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    // One cumulus cloud alone at a known place.
    static STerrainCloudConfig OneCloud()
    {
        STerrainCloudConfig layer = CumulusLayer();
        layer.m_iCount = 1;
        layer.m_iCloudsInGroupMin = 2;
        layer.m_iCloudsInGroupMax = 1;
        return layer;
    }

    // The far clip and the filter mask come back in the checks: a particle draw must carry the
    // mask 0x5, and 9000 is the value expected in the fog constant.
    static SCloudView ViewFrom(const OrvexVector3f& vCamera)
    {
        SCloudView view;
        view.m_vCamera = vCamera;
        view.m_fFarClip = 9000.0f;
        view.m_uFilterMask = 0x5u;
        return view; // a frustum without planes sees everything
    }

    // Keeps just the two kinds of draw call, in recorded order, so that an order check does not
    // depend on other calls the frame may hold.
    static std::vector<VisRecordedCall_e> Calls()
    {
        std::vector<VisRecordedCall_e> calls;
        for (VisRecordedCall_e eCall : VisionTestAccess::GetOpenFrame().GetCallSequence())
            if (eCall == VIS_CALL_DRAW_MESH || eCall == VIS_CALL_DRAW_PARTICLES)
                calls.push_back(eCall);
        return calls;
    }

    TestSupport::CTemporaryFolder m_Folder{"clouds"};
};

// Adds up the instances of all draws, because one model's particles may be spread over several
// draws and a single draw's count would not tell whether some were lost.
int DrawnInstances(const VisFrameRecord_t& frame)
{
    int iCount = 0;
    for (const VisRecordedMeshDraw_t& draw : frame.m_MeshDraws)
        iCount += draw.m_iInstanceCount;
    return iCount;
}
} // namespace

TEST_F(CCloudRenderingTest, AParticleGroupAtTheCloudsDistanceIsDrawnFirst)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    ASSERT_TRUE(pSystem->HasDrawingResources());
    // The position is read from the built system and the camera is placed relative to it, so the
    // distance is known wherever the layer put its cloud.
    const OrvexVector3f vCloud = pSystem->GetLayer(0)->GetClouds()[0]->m_vPosition;
    VSmartPtr<VisParticleGroup_cl> spSmoke = new VisParticleGroup_cl("Smoke");
    // Group distances are whole numbers in the same squared metres as the cloud distances. The
    // cases sit on the cloud's 2500 and one to either side: at 2500 and 2501 the group goes first,
    // at 2499 the cloud does.
    struct SCase
    {
        int32_t m_iGroupDistance;
        std::vector<VisRecordedCall_e> m_Order;
    };
    // The camera 30 and 40 m away: the cloud is 2500 m² away.
    const SCase cases[] = {
        {2500, {VIS_CALL_DRAW_PARTICLES, VIS_CALL_DRAW_MESH}},
        {2499, {VIS_CALL_DRAW_MESH, VIS_CALL_DRAW_PARTICLES}},
        {2501, {VIS_CALL_DRAW_PARTICLES, VIS_CALL_DRAW_MESH}},
    };
    for (const SCase& c : cases)
    {
        // Without this the calls of the previous case would still be in the open frame, and both
        // the order and the single particle draw expected below would be wrong.
        VisionTestAccess::ClearFrameRecord();
        pSystem->PrepareFrame(ViewFrom(vCloud + OrvexVector3f(30.0f, 40.0f, 0.0f)));
        // Checks the setup first: 30² + 40² = 2500. The cloud must still be waiting here, since
        // Render has not yet run.
        ASSERT_FLOAT_EQ(pSystem->GetNextCloudDistance(), 2500.0f);
        pSystem->Render({{spSmoke, c.m_iGroupDistance}});
        EXPECT_EQ(Calls(), c.m_Order) << "group at " << c.m_iGroupDistance;
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        ASSERT_EQ(frame.m_ParticleDraws.size(), 1u);
        EXPECT_EQ(frame.m_ParticleDraws[0].m_sGroup, "Smoke");
        EXPECT_EQ(frame.m_ParticleDraws[0].m_uRenderFlags, 0x18000u);
        EXPECT_EQ(frame.m_ParticleDraws[0].m_uFilterMask, 0x5u) << "the view's filter mask";
    }
}

TEST_F(CCloudRenderingTest, TheEarlierLayerWinsATieAndTheMergeGoesFarToNear)
{
    // Two equal configurations give two layers with equal clouds, so every distance occurs in both
    // and the tie rule is exercised on each pair.
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({CumulusLayer(), CumulusLayer()}, GAME_TYPE_SINGLE_SCREEN, true);
    pSystem->PrepareFrame(ViewFrom(OrvexVector3f(0.0f, 0.0f, 0.0f)));
    const size_t uVisible = pSystem->GetLayer(0)->GetVisibleClouds().size();
    // With an empty or tiny set the loop below would pass while proving next to nothing about the
    // order.
    ASSERT_GT(uVisible, 2u);
    float fLast = 1e30f;
    // TakeNextCloud uses up what PrepareFrame sorted, so the loop takes exactly the clouds of both
    // layers. With three visible in each, six calls return the owners 0, 1, 0, 1, 0, 1.
    for (size_t i = 0; i < 2 * uVisible; ++i)
    {
        CCloudsManager::SCloud* pCloud = pSystem->TakeNextCloud();
        ASSERT_NE(pCloud, nullptr);
        EXPECT_LE(pCloud->m_fDistance, fLast) << "far to near";
        fLast = pCloud->m_fDistance;
        // The two layers are the same: each pair of equal clouds comes layer 0 first.
        EXPECT_EQ(pCloud->m_pOwner, pSystem->GetLayer(static_cast<int>(i % 2))) << "cloud " << i;
    }
    // Once the clouds are used up the result is null and the next distance reads zero, so callers
    // have to accept both as the end of the merge.
    EXPECT_EQ(pSystem->TakeNextCloud(), nullptr);
    EXPECT_EQ(pSystem->GetNextCloudDistance(), 0.0f);
}

TEST_F(CCloudRenderingTest, AFogCloudOfValueOneHalfDrawsTheFirstHalfOfItsParticles)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    CCloudsManager& layer = *pSystem->GetLayer(0);
    CCloudsManager::SCloud& cloud = *layer.GetClouds()[0];
    // The shape holds the full particle list that the cloud refers to by index; its size is the
    // count expected at value 1.
    const size_t uParticles = layer.GetShapes()[static_cast<size_t>(cloud.m_iShape)].m_Particles.size();
    for (float fValue : {1.0f, 0.5f, 0.0f})
    {
        // Set before PrepareFrame, which turns the value into instance counts. The expected number
        // is cut down to a whole one: 7 particles at 0.5 give 3.5 and so 3, and value 0 gives
        // none.
        cloud.m_fValue = fValue;
        pSystem->PrepareFrame(ViewFrom(cloud.m_vPosition));
        int iInstances = 0;
        // Summing over the models keeps the check free of the distance thresholds, which only
        // decide how the particles are divided between them.
        for (int m = 0; m < CCloudsManager::MODEL_COUNT; ++m)
            iInstances += cloud.m_aiInstanceCount[m];
        EXPECT_EQ(iInstances, static_cast<int>(static_cast<float>(uParticles) * fValue)) << "value " << fValue;
    }
}

TEST_F(CCloudRenderingTest, InstancesAreTheParticlesPlacedAndSortedFarToNearWithinTheirCloud)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    CCloudsManager& layer = *pSystem->GetLayer(0);
    layer.m_fLod1Distance = layer.m_fLod2Distance = 1e12f; // every particle near
    const CCloudsManager::SCloud& cloud = *layer.GetClouds()[0];
    // Standing 500 m to the side gives the particles a clear far and near end, so the sorting can
    // be seen.
    const OrvexVector3f vCamera = cloud.m_vPosition + OrvexVector3f(500.0f, 0.0f, 0.0f);
    pSystem->PrepareFrame(ViewFrom(vCamera));
    const std::vector<OrvexMatrix4x4>& instances = layer.GetInstances(CCloudsManager::MODEL_NEAR);
    const SCloudShape& shape = layer.GetShapes()[static_cast<size_t>(cloud.m_iShape)];
    // Equal sizes are needed before the loop, which uses one index for both the instances and the
    // shape's draw order.
    ASSERT_EQ(instances.size(), shape.m_Particles.size());
    float fLast = 1e30f;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const OrvexVector3f vAt = instances[i].GetTranslation();
        const float fDistance = (vAt - vCamera).LengthSquared();
        // The distance is worked out again from the placed matrix, so rounding may put two nearly
        // equal particles slightly out of order; the factor allows for that.
        EXPECT_LE(fDistance, fLast * 1.0001f) << i;
        fLast = fDistance;
        // The draw order holds pointers to the shape's particles, and PrepareFrame leaves it
        // sorted for this camera. Instance i must come from entry i, not from particle i of the
        // unsorted list.
        const SCloudParticle& particle = *shape.m_DrawOrder[i];
        EXPECT_FLOAT_EQ(vAt.x, particle.x + cloud.m_vPosition.x);
        const OrvexMatrix4x4& orientation = layer.GetOrientations()[static_cast<size_t>(particle.m_iOrientation)];
        EXPECT_EQ(instances[i].m_f[0], orientation.m_f[0]) << "the orientation's rotation and scale";
    }
    pSystem->Render({});
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // All particles are near, so a single batch is enough. Near particles are drawn here because
    // the cloud has no others; a cloud that also has far and middle ones loses them, as the next
    // test shows.
    ASSERT_EQ(frame.m_MeshDraws.size(), 1u);
    const VisRecordedMeshDraw_t& draw = frame.m_MeshDraws[0];
    EXPECT_EQ(draw.m_sMesh, "VorennaProject\\Models\\Clouds\\CubeCloud01_LOD_00.MODEL");
    EXPECT_EQ(draw.m_sTexture, "VorennaProject/Models/Clouds/Textures/CubeCloud01.dds");
    EXPECT_EQ(draw.m_sEffect, "CloudEffectInstancing");
    EXPECT_EQ(draw.m_sInstances, "CloudInstances0");
    EXPECT_EQ(draw.m_uStreamMask, 0x10000013u | 480u);
    // Must hold before the first recorded position is read, as an empty draw would have none.
    ASSERT_EQ(draw.m_iInstanceCount, static_cast<int>(instances.size()));
    EXPECT_FLOAT_EQ(draw.m_Positions[0].x, instances[0].GetTranslation().x);
}

TEST_F(CCloudRenderingTest, ACloudsThirdModelIsNotDrawn)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    CCloudsManager& layer = *pSystem->GetLayer(0);
    const CCloudsManager::SCloud& cloud = *layer.GetClouds()[0];
    // From the cloud's middle its particles lie at every distance: split them in three.
    pSystem->PrepareFrame(ViewFrom(cloud.m_vPosition));
    // These distances were stored in the shared particles by the first PrepareFrame. They serve as
    // thresholds for the second one, made from the same camera so that the values are the same
    // again.
    std::vector<float> distances;
    for (const SCloudParticle& particle : layer.GetShapes()[static_cast<size_t>(cloud.m_iShape)].m_Particles)
        distances.push_back(particle.m_fDistance);
    std::sort(distances.begin(), distances.end());
    ASSERT_GE(distances.size(), 6u);
    // Sorted thirds give each model some particles. With 9 different distances the thresholds are
    // entries 3 and 6, which makes three near, three middle and three far.
    layer.m_fLod1Distance = distances[distances.size() / 3];
    layer.m_fLod2Distance = distances[2 * distances.size() / 3];
    VisionTestAccess::ClearFrameRecord();
    pSystem->PrepareFrame(ViewFrom(cloud.m_vPosition));
    // Points into the cloud itself, so it shows the counts of the latest PrepareFrame. Indices 0,
    // 1 and 2 are near, middle and far.
    const int* aiCount = cloud.m_aiInstanceCount;
    ASSERT_GT(aiCount[0], 0);
    ASSERT_GT(aiCount[1], 0);
    ASSERT_GT(aiCount[2], 0);
    pSystem->Render({});
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_MeshDraws.size(), 2u) << "far, then middle";
    EXPECT_EQ(frame.m_MeshDraws[0].m_iInstanceCount, aiCount[CCloudsManager::MODEL_FAR]);
    EXPECT_NE(frame.m_MeshDraws[0].m_sMesh.find("LOD_02"), std::string::npos);
    EXPECT_EQ(frame.m_MeshDraws[1].m_iInstanceCount, aiCount[CCloudsManager::MODEL_MIDDLE]);
    // Both batches lie in one buffer, one behind the other: the middle one starts where the far
    // one ended.
    EXPECT_EQ(frame.m_MeshDraws[1].m_iFirstInstance, aiCount[CCloudsManager::MODEL_FAR]) << "after the far batch";
    EXPECT_EQ(DrawnInstances(frame), aiCount[1] + aiCount[2]) << "the near particles are not drawn";
}

TEST_F(CCloudRenderingTest, AFullInstanceBufferIsDrawnAndUsedAgainNeverOverrun)
{
    STerrainCloudConfig dense = CumulusLayer();
    dense.m_iCount = 600;
    dense.m_fDensity = 40.0f; // 40 to 160 particles a cloud: far more than a buffer holds
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({dense}, GAME_TYPE_SINGLE_SCREEN, true);
    CCloudsManager& layer = *pSystem->GetLayer(0);
    layer.m_fLod1Distance = layer.m_fLod2Distance = 1e12f; // every particle near: nothing dropped
    pSystem->PrepareFrame(ViewFrom(OrvexVector3f(0.0f, 0.0f, 1200.0f)));
    const int iInstances = static_cast<int>(layer.GetInstances(CCloudsManager::MODEL_NEAR).size());
    // More than two buffers' worth means at least three fills, so the step from a full buffer to a
    // fresh start happens more than once in the frame.
    ASSERT_GT(iInstances, 2 * CCloudsSystem::INSTANCES_PER_BUFFER);
    pSystem->Render({});
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // Equal totals show that nothing was dropped when a buffer filled up. The loop below checks
    // the other side: first instance plus count may reach the buffer's size but not pass it.
    EXPECT_EQ(DrawnInstances(frame), iInstances);
    for (const VisRecordedMeshDraw_t& draw : frame.m_MeshDraws)
        EXPECT_LE(draw.m_iFirstInstance + draw.m_iInstanceCount, CCloudsSystem::INSTANCES_PER_BUFFER);
    EXPECT_FALSE(VisionTestAccess::HasReportContaining("beyond"));
}

TEST_F(CCloudRenderingTest, TheBufferIndexWrapsFromThreeToZero)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    const OrvexVector3f vCloud = pSystem->GetLayer(0)->GetClouds()[0]->m_vPosition;
    std::vector<std::string> buffers;
    for (int i = 0; i < 5; ++i)
    {
        VisionTestAccess::ClearFrameRecord();
        // Read before the frame is prepared, so it names the buffer this frame will use. The index
        // moves on by one for each prepared and rendered frame, and the fifth frame returns to 0.
        EXPECT_EQ(pSystem->GetBufferIndex(), i % 4);
        // At 3000 m the cloud is well inside the far clip of 9000, so each frame has a mesh draw
        // whose buffer name can be recorded.
        pSystem->PrepareFrame(ViewFrom(vCloud + OrvexVector3f(3000.0f, 0.0f, 0.0f)));
        pSystem->Render({});
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        ASSERT_FALSE(frame.m_MeshDraws.empty());
        buffers.push_back(frame.m_MeshDraws[0].m_sInstances);
    }
    EXPECT_EQ(buffers, (std::vector<std::string>{"CloudInstances0", "CloudInstances1", "CloudInstances2",
                                                 "CloudInstances3", "CloudInstances0"}));
}

TEST_F(CCloudRenderingTest, WithoutLayersOrVisibleCloudsTheGroupsAloneAreDrawnInOrder)
{
    VSmartPtr<VisParticleGroup_cl> spA = new VisParticleGroup_cl("A");
    VSmartPtr<VisParticleGroup_cl> spB = new VisParticleGroup_cl("B");
    std::unique_ptr<CCloudsSystem> pNone = MakeSystem({}, GAME_TYPE_SINGLE_SCREEN, true);
    STerrainCloudConfig empty = CumulusLayer();
    empty.m_iCount = 0;
    std::unique_ptr<CCloudsSystem> pEmpty = MakeSystem({empty}, GAME_TYPE_SINGLE_SCREEN, true);
    // No layer at all and a layer holding no clouds are different ways to have nothing to merge;
    // both must still let the particle groups through.
    for (CCloudsSystem* pSystem : {pNone.get(), pEmpty.get()})
    {
        VisionTestAccess::ClearFrameRecord();
        pSystem->PrepareFrame(ViewFrom(OrvexVector3f()));
        // The groups are handed over from far to near, and that order has to survive when no cloud
        // comes between them.
        pSystem->Render({{spA, 900}, {spB, 100}});
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        EXPECT_TRUE(frame.m_MeshDraws.empty());
        ASSERT_EQ(frame.m_ParticleDraws.size(), 2u);
        EXPECT_EQ(frame.m_ParticleDraws[0].m_sGroup, "A");
        EXPECT_EQ(frame.m_ParticleDraws[1].m_sGroup, "B");
    }
}

TEST_F(CCloudRenderingTest, TheLayerWritesItsConstantsIntoItsCloudPass)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    // Render is not called, so the constants must already be in the pass when PrepareFrame
    // returns.
    pSystem->PrepareFrame(ViewFrom(OrvexVector3f()));
    VCompiledShaderPass* pPass = pSystem->GetLayer(0)->GetCloudPass();
    ASSERT_NE(pPass, nullptr);
    struct SConstant
    {
        const char* m_szName;
        bool m_bPixel;
        float m_af[4];
    };
    // Colours are bytes scaled to 0 to 1, for example 200 / 255 for red. The light direction has
    // length 1, as 0.6² + 0.8² = 1. The fog constant is read from the vertex stage, the others
    // from the pixel stage.
    const SConstant expected[] = {
        {"CloudParams", true, {0.1f, 1.5f, 0.0f, 0.0f}},
        {"CloudColor", true, {200.0f / 255.0f, 150.0f / 255.0f, 100.0f / 255.0f, 1.0f}},
        {"LightTopColor", true, {1.0f, 0.2f, 0.0f, 1.0f}},
        {"LightDirection", true, {0.0f, -0.6f, 0.8f, 1.0f}},
        {"g_vFogParams", false, {9000.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const SConstant& c : expected)
    {
        float af[4] = {};
        // A constant that cannot be found ends the test with its name, so that the zeros in the
        // local array are not compared as if they had been read.
        ASSERT_TRUE(c.m_bPixel ? pPass->GetPixelConstant(c.m_szName, af) : pPass->GetVertexConstant(c.m_szName, af))
            << c.m_szName;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(af[i], c.m_af[i], 1e-6f) << c.m_szName << " " << i;
    }
}

TEST_F(CCloudRenderingTest, AGroupValueIsWrittenOnceForAPassAndValue)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    // All three groups share this one pass, so its write counter shows whether a repeated value is
    // skipped. The third group gets no value and must not add a write.
    VSmartPtr<VCompiledShaderPass> spPass = new VCompiledShaderPass(0);
    VSmartPtr<VisParticleGroup_cl> spFirst = new VisParticleGroup_cl("First");
    VSmartPtr<VisParticleGroup_cl> spSecond = new VisParticleGroup_cl("Second");
    VSmartPtr<VisParticleGroup_cl> spNone = new VisParticleGroup_cl("None");
    for (VisParticleGroup_cl* pGroup : {spFirst.GetPtr(), spSecond.GetPtr(), spNone.GetPtr()})
        pGroup->AddShaderPass(spPass);
    spFirst->SetGroupValue(3.0f);
    spSecond->SetGroupValue(3.0f);
    pSystem->PrepareFrame(ViewFrom(OrvexVector3f()));
    pSystem->Render({{spFirst, 30}, {spSecond, 20}, {spNone, 10}});
    // The first group writes 3 to one register in each stage, which makes two writes. The second
    // brings the same value to the same pass and adds none.
    EXPECT_EQ(spPass->GetConstantWriteCount(), 2) << "register 40 of the pixel and 69 of the vertex stage, once";
    float af[4] = {};
    ASSERT_TRUE(spPass->GetPixelRegister(40, af));
    EXPECT_EQ(af[0], 3.0f);
    ASSERT_TRUE(spPass->GetVertexRegister(69, af));
    EXPECT_EQ(af[0], 3.0f);
    // The pass still holds 3 from the previous frame, so the first group writes nothing and the
    // second writes 4 to both registers: 2 + 2 = 4. If the remembered value were dropped between
    // frames, the count would be 6.
    spSecond->SetGroupValue(4.0f);
    pSystem->PrepareFrame(ViewFrom(OrvexVector3f()));
    pSystem->Render({{spFirst, 30}, {spSecond, 20}});
    EXPECT_EQ(spPass->GetConstantWriteCount(), 4) << "a new value is written";
}

namespace
{
// Left half clear (0), right half full (255).
uint8_t CloudsHalfMaskValue(int32_t x, int32_t) { return x < 8 ? 0 : 255; }
} // namespace

TEST_F(CCloudRenderingTest, AFogMaskIsReadFromTheCloudTextureFolderTexelZeroPlacesNothingAndFullGivesOne)
{
    // Regression: the mask's folder was given with a leading separator, which the file layer
    // refuses as an absolute path, so no mask was ever found.
    const std::vector<uint8_t> mask = SampleModels::MakeGreyTexture(16, 4, CloudsHalfMaskValue);
    const std::filesystem::path folder = m_Folder / "VorennaProject" / "Models" / "Clouds" / "Textures";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so the mask is complete on
    // disk before the system is built and reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(folder / "Half.dds", std::ios::binary)
        .write(reinterpret_cast<const char*>(mask.data()), static_cast<std::streamsize>(mask.size()));
    STerrainCloudConfig fog = FogLayer();
    fog.m_sMaskFileName = "Half.dds";
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({fog});
    const CCloudsManager& layer = *pSystem->GetLayer(0);
    // The clear half does not lower the number of clouds: all 60 are there, and the loop below
    // finds them in the half where x is zero or more. A full texel of 255 becomes the value 1.
    ASSERT_EQ(layer.GetClouds().size(), 60u);
    for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : layer.GetClouds())
    {
        EXPECT_GE(pCloud->m_vPosition.x, 0.0f) << "the clear half of the area holds no fog";
        EXPECT_EQ(pCloud->m_fValue, 1.0f);
    }
    EXPECT_FALSE(VisionTestAccess::HasReportContaining("cannot be loaded"));
}

TEST_F(CCloudRenderingTest, AMaskThatCannotLoadIsBadInputAndTheLayerGoesOnWithoutIt)
{
    STerrainCloudConfig fog = FogLayer();
    fog.m_sMaskFileName = "Missing.dds";
    // Has to exist before the system is built, because the mask is loaded and the failure reported
    // during that call.
    CReportCapture reports;
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({fog});
    EXPECT_TRUE(reports.Contains("the cloud mask cannot be loaded"));
    EXPECT_EQ(pSystem->GetLayer(0)->GetClouds().size(), 60u);
    // The same clouds as without a mask.
    std::unique_ptr<CCloudsSystem> pPlain = MakeSystem({FogLayer()});
    // The comparison works because equal configurations place their clouds equally. A failed mask
    // must therefore leave the placement as it was, not merely keep the count.
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(pSystem->GetLayer(0)->GetClouds()[i]->m_vPosition.x, pPlain->GetLayer(0)->GetClouds()[i]->m_vPosition.x);
}

TEST_F(CCloudRenderingTest, AParticleNearerThanLod1IsNearAndOneNearerThanLod2IsMiddle)
{
    std::unique_ptr<CCloudsSystem> pSystem = MakeSystem({OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
    CCloudsManager& layer = *pSystem->GetLayer(0);
    const CCloudsManager::SCloud& cloud = *layer.GetClouds()[0];
    const OrvexVector3f vCamera = cloud.m_vPosition + OrvexVector3f(20.0f, -10.0f, 5.0f);
    // The squared distances of the particles from the camera, nearest first.
    std::vector<float> distances;
    // The thresholds below are taken from these very numbers and compared exactly. The sum is
    // formed as world position minus camera, since another order of operations could round a
    // particle to the other side of its threshold.
    for (const SCloudParticle& particle : layer.GetShapes()[static_cast<size_t>(cloud.m_iShape)].m_Particles)
        distances.push_back((OrvexVector3f(particle.x, particle.y, particle.z) + cloud.m_vPosition - vCamera).LengthSquared());
    std::sort(distances.begin(), distances.end());
    ASSERT_GE(distances.size(), 6u);
    // Strict gaps just below both thresholds make the counts certain. Entries 0 and 1 are near, 2
    // to 4 are middle, and entry 5 onwards is far; a tie across a gap would move a particle to the
    // farther model.
    ASSERT_LT(distances[1], distances[2]);
    ASSERT_LT(distances[4], distances[5]);
    // A particle exactly at a threshold belongs to the farther model.
    layer.m_fLod1Distance = distances[2];
    layer.m_fLod2Distance = distances[5];
    pSystem->PrepareFrame(ViewFrom(vCamera));
    EXPECT_EQ(cloud.m_aiInstanceCount[CCloudsManager::MODEL_NEAR], 2);
    EXPECT_EQ(cloud.m_aiInstanceCount[CCloudsManager::MODEL_MIDDLE], 3);
    EXPECT_EQ(cloud.m_aiInstanceCount[CCloudsManager::MODEL_FAR], static_cast<int>(distances.size()) - 5);
    for (const OrvexMatrix4x4& instance : layer.GetInstances(CCloudsManager::MODEL_NEAR))
        EXPECT_LT((instance.GetTranslation() - vCamera).LengthSquared(), distances[2] * 1.0001f);
    for (const OrvexMatrix4x4& instance : layer.GetInstances(CCloudsManager::MODEL_FAR))
        EXPECT_GE((instance.GetTranslation() - vCamera).LengthSquared(), distances[5] * 0.9999f);
}

TEST_F(CCloudRenderingTest, FromTheMiddleModelACloudSwitchesToItsNearParticlesElseToItsFarOnesElseStays)
{
    // Three layers of the same cloud at the same place, drawn in layer order. The first cloud's
    // particles are middle and far: the draw goes far, then middle. The second cloud is drawn
    // from the middle model on; the third shows which model the second left the draw in.
    struct SCase
    {
        const char* m_szName;
        float m_fLod1Share; // of the second layer: its thresholds as shares of the particles
        float m_fLod2Share;
        // The draws: model and the clouds (0, 1, 2) whose instances of it each holds.
        std::vector<std::pair<int, std::vector<int>>> m_Draws;
    };
    const int FAR = CCloudsManager::MODEL_FAR;
    const int MIDDLE = CCloudsManager::MODEL_MIDDLE;
    const int NEAR = CCloudsManager::MODEL_NEAR;
    // The pattern behind the lists is that a cloud starts with the model the draw was left in, if
    // it has such particles, and then changes model at most once. That is why the second case
    // shows no far batch for the second or third cloud.
    const SCase cases[] = {
        // To its far particles: the third cloud starts there and switches to its middle ones.
        {"middle and far", 0.0f, 0.6f, {{FAR, {0}}, {MIDDLE, {0, 1}}, {FAR, {1, 2}}, {MIDDLE, {2}}}},
        // To its near particles; its far ones are not drawn, and the third goes to its middle.
        {"near, middle and far", 0.3f, 0.6f, {{FAR, {0}}, {MIDDLE, {0, 1}}, {NEAR, {1}}, {MIDDLE, {2}}}},
        // It stays: the third cloud's middle particles join the batch.
        {"middle only", 0.0f, 2.0f, {{FAR, {0}}, {MIDDLE, {0, 1, 2}}, {FAR, {2}}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CCloudsSystem> pSystem =
            MakeSystem({OneCloud(), OneCloud(), OneCloud()}, GAME_TYPE_SINGLE_SCREEN, true);
        const CCloudsManager::SCloud* apCloud[3];
        for (int i = 0; i < 3; ++i)
            apCloud[i] = pSystem->GetLayer(i)->GetClouds()[0].get();
        // The three clouds share this position, so a particle's distance from the camera is just
        // the length of its own offset, and one sorted list serves all three layers.
        const OrvexVector3f vCamera = apCloud[0]->m_vPosition;
        std::vector<float> distances;
        const CCloudsManager& first = *pSystem->GetLayer(0);
        for (const SCloudParticle& particle : first.GetShapes()[static_cast<size_t>(apCloud[0]->m_iShape)].m_Particles)
            distances.push_back(OrvexVector3f(particle.x, particle.y, particle.z).LengthSquared());
        std::sort(distances.begin(), distances.end());
        // Turns a share into a threshold. Zero gives 0, which no squared distance is below, so
        // nothing is near; a share above 1 gives 1e30, so nothing is far. With 10 different
        // distances, 0.3 and 0.6 pick entries 3 and 6: three near, three middle, four far.
        const auto Threshold = [&](float fShare) {
            return fShare <= 0.0f ? 0.0f
                   : fShare > 1.0f ? 1e30f
                                   : distances[static_cast<size_t>(fShare * static_cast<float>(distances.size()))];
        };
        // The first and third layers have the same split, no near particles and about half each
        // middle and far, so the cases differ only through the second layer.
        const float afLod[3][2] = {{0.0f, Threshold(0.5f)}, {Threshold(c.m_fLod1Share), Threshold(c.m_fLod2Share)},
                                   {0.0f, Threshold(0.5f)}};
        for (int i = 0; i < 3; ++i)
        {
            pSystem->GetLayer(i)->m_fLod1Distance = afLod[i][0];
            pSystem->GetLayer(i)->m_fLod2Distance = afLod[i][1];
        }
        VisionTestAccess::ClearFrameRecord();
        pSystem->PrepareFrame(ViewFrom(vCamera));
        // Makes sure the second cloud really has the mix its case describes; otherwise a wrong
        // list of draws could come from the thresholds and not from the switching.
        ASSERT_EQ(apCloud[1]->m_aiInstanceCount[NEAR] > 0, c.m_fLod1Share > 0.0f);
        ASSERT_EQ(apCloud[1]->m_aiInstanceCount[FAR] > 0, c.m_fLod2Share <= 1.0f);
        ASSERT_GT(apCloud[1]->m_aiInstanceCount[MIDDLE], 0);
        pSystem->Render({});
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        ASSERT_EQ(frame.m_MeshDraws.size(), c.m_Draws.size());
        static const char* const LOD_NAMES[3] = {"LOD_00", "LOD_01", "LOD_02"};
        for (size_t d = 0; d < c.m_Draws.size(); ++d)
        {
            const int iModel = c.m_Draws[d].first;
            int iInstances = 0;
            // A batch may hold several clouds' instances of one model, so its expected size is the
            // sum of their counts. A middle batch for clouds 0 and 1 must hold the middle
            // particles of both.
            for (int iCloud : c.m_Draws[d].second)
                iInstances += apCloud[iCloud]->m_aiInstanceCount[iModel];
            EXPECT_NE(frame.m_MeshDraws[d].m_sMesh.find(LOD_NAMES[iModel]), std::string::npos) << "draw " << d;
            EXPECT_EQ(frame.m_MeshDraws[d].m_iInstanceCount, iInstances) << "draw " << d;
        }
    }
}
