// The lighting shader passes of buildings and custom-lit objects: made by the engine from a
// library's pass class, they upload the current scene's lighting at the first scene update,
// again after each completed scene load, never in between, keep their constants for a scene
// without custom lighting, and bind the scene's environment cube map; the game's library in the
// data names both and the sample's buildings and ships are drawn with them.
#include "Game/CustomRenderLoop/VNShaderPasses.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Resources/VisModelFile.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const char LIGHTING_LIBRARY[] = "effect Buildings\n"
                                "pass CBuildingVNShaderPass\n"
                                "vertex g_vLightDir\nvertex g_vAmbientColor\nvertex g_vLightColor\n"
                                "pixel g_vLightDir\npixel g_vAmbientColor\npixel g_vLightColor\n"
                                "effect Planes\n"
                                "pass CCustomVNShaderPass\n"
                                "pixel g_vLightDir\npixel g_vAmbientColor\npixel g_vLightColor\npixel g_vBackLightColor\n"
                                "sampler BaseTexture\nsampler EnvMap\n"
                                "effect Props\n"
                                "pass CCustomVNShaderPass\n"
                                "pixel g_vLightDir\npixel g_vAmbientColor\npixel g_vLightColor\npixel g_vBackLightColor\n"
                                "sampler BaseTexture\n";

class CVNShaderPassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
        std::filesystem::create_directories(m_Folder / "Shaders");
        std::filesystem::create_directories(m_Folder / "Textures");
        std::ofstream(m_Folder / "Shaders" / "Lighting.ShaderLib") << LIGHTING_LIBRARY;
        const std::vector<uint8_t> cube = SampleModels::MakeTexture(4, 4, 0xFF336699u, false);
        std::ofstream(m_Folder / "Textures" / "Sky.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(cube.data()), static_cast<std::streamsize>(cube.size()));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
        ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Shaders/Lighting.ShaderLib"), nullptr);
        SetScene(0, true, 1.0f);
        SetScene(1, true, 2.0f);
        SetScene(2, false, 3.0f);
        CGlobalData::GetInstance()->m_session.m_currentScene = 0;
    }
    void TearDown() override
    {
        m_Effects.clear();
        CGlobalData::GetInstance()->m_session.m_currentScene = -1;
        VisionTestAccess::ResetEngine();
    }

    // Scene iScene's lighting: every value a multiple of f, custom lighting on or off.
    static void SetScene(int32_t iScene, bool bCustom, float f)
    {
        SSceneConfig* pScene = CGlobalData::GetInstance()->m_gameData.GetSceneConfig(iScene);
        pScene->m_bSceneLightingApplied = bCustom;
        pScene->m_vLightDir = OrvexVector3f(3.0f * f, 0.0f, -4.0f * f);
        pScene->m_AmbientColor = {0.1f * f, 0.1f * f, 0.1f * f};
        pScene->m_LightColor = {0.2f * f, 0.2f * f, 0.2f * f};
        pScene->m_ObjectAmbientColor = {0.3f * f, 0.3f * f, 0.3f * f};
        pScene->m_ObjectLightColor = {0.4f * f, 0.4f * f, 0.4f * f};
        pScene->m_PlaneBackLightColor = {0.5f * f, 0.5f * f, 0.5f * f};
        pScene->m_sEnvMap = iScene == 1 ? "Textures/Missing.dds" : "Textures/Sky.dds";
    }

    // The pass of the effect, made by the engine.
    VCompiledShaderPass* Pass(const char* szEffect)
    {
        m_Effects.emplace_back(Vision::Shaders.CreateEffect(szEffect, ""));
        return m_Effects.back()->GetDefaultTechnique()->GetShader(0);
    }

    static std::vector<float> Constant(const VCompiledShaderPass* pPass, bool bPixel, const char* szName)
    {
        float af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const bool bWritten = bPixel ? pPass->GetPixelConstant(szName, af) : pPass->GetVertexConstant(szName, af);
        if (!bWritten)
            return {};
        return {af[0], af[1], af[2], af[3]};
    }

    static void UpdateScene() { Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks(); }
    static void LoadScene(int32_t iScene)
    {
        CGlobalData::GetInstance()->m_session.m_currentScene = iScene;
        Vision::Callbacks.OnAfterSceneLoaded.TriggerCallbacks();
    }

    TestSupport::CTemporaryFolder m_Folder;
    std::vector<VSmartPtr<VCompiledEffect>> m_Effects;
};
} // namespace

TEST_F(CVNShaderPassesTest, TheEngineMakesEachPassClassAndTheFirstSceneUpdateUploadsTheScenesLighting)
{
    VCompiledShaderPass* pBuilding = Pass("Buildings");
    VCompiledShaderPass* pPlane = Pass("Planes");
    ASSERT_NE(dynamic_cast<CBuildingVNShaderPass*>(pBuilding), nullptr);
    ASSERT_NE(dynamic_cast<CCustomVNShaderPass*>(pPlane), nullptr);
    EXPECT_TRUE(static_cast<CVNLightingShaderPass*>(pBuilding)->IsUploadPending());
    EXPECT_EQ(pBuilding->GetConstantWriteCount(), 0) << "nothing before the first scene update";

    UpdateScene();
    // Buildings: their own colours, in both tables; the direction as stored (not normalised).
    for (bool bPixel : {true, false})
    {
        SCOPED_TRACE(bPixel ? "pixel" : "vertex");
        EXPECT_EQ(Constant(pBuilding, bPixel, "g_vLightDir"), (std::vector<float>{3.0f, 0.0f, -4.0f, 1.0f}));
        EXPECT_EQ(Constant(pBuilding, bPixel, "g_vAmbientColor"), (std::vector<float>{0.3f, 0.3f, 0.3f, 1.0f}));
        EXPECT_EQ(Constant(pBuilding, bPixel, "g_vLightColor"), (std::vector<float>{0.4f, 0.4f, 0.4f, 1.0f}));
    }
    // Custom objects: the planes' colours and the back light, the cube map on "EnvMap".
    EXPECT_EQ(Constant(pPlane, true, "g_vLightDir"), (std::vector<float>{3.0f, 0.0f, -4.0f, 1.0f}));
    EXPECT_EQ(Constant(pPlane, true, "g_vAmbientColor"), (std::vector<float>{0.1f, 0.1f, 0.1f, 1.0f}));
    EXPECT_EQ(Constant(pPlane, true, "g_vLightColor"), (std::vector<float>{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(Constant(pPlane, true, "g_vBackLightColor"), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    ASSERT_NE(pPlane->GetSamplerTexture(1), nullptr);
    EXPECT_EQ(pPlane->GetSamplerTexture(0), nullptr);
    EXPECT_EQ(pPlane->GetSamplerTexture(1), Vision::TextureManager.FindTexture("Textures/Sky.dds"));
    EXPECT_FALSE(static_cast<CVNLightingShaderPass*>(pBuilding)->IsUploadPending());

    // A pass without the sampler skips the cube map.
    VCompiledShaderPass* pProp = Pass("Props");
    UpdateScene();
    EXPECT_EQ(Constant(pProp, true, "g_vBackLightColor"), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(pProp->GetSamplerTexture(0), nullptr);
}

TEST_F(CVNShaderPassesTest, ThePassesUploadOncePerSceneLoadAndKeepTheirConstantsForASceneWithoutCustomLighting)
{
    VCompiledShaderPass* pBuilding = Pass("Buildings");
    VCompiledShaderPass* pPlane = Pass("Planes");
    // A scene load before the first upload changes nothing: the pass is armed already.
    LoadScene(0);
    UpdateScene();
    const int iWrites = pBuilding->GetConstantWriteCount();
    UpdateScene();
    EXPECT_EQ(pBuilding->GetConstantWriteCount(), iWrites) << "disarmed after its upload";
    EXPECT_FALSE(static_cast<CVNLightingShaderPass*>(pBuilding)->IsArmed());

    // Scene 1: re-armed by the load, uploaded at the next update only; its cube map does not
    // load, so nothing is bound.
    LoadScene(1);
    EXPECT_TRUE(static_cast<CVNLightingShaderPass*>(pBuilding)->IsArmed());
    EXPECT_EQ(pBuilding->GetConstantWriteCount(), iWrites);
    UpdateScene();
    EXPECT_EQ(Constant(pBuilding, true, "g_vLightColor"), (std::vector<float>{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(Constant(pPlane, true, "g_vLightDir"), (std::vector<float>{6.0f, 0.0f, -8.0f, 1.0f}));
    EXPECT_EQ(pPlane->GetSamplerTexture(1), nullptr);
    const int iWritesAfterScene1 = pBuilding->GetConstantWriteCount();

    // Scene 2 has no custom lighting, and a scene number outside the table has no record: the
    // constants stay scene 1's, and the passes still disarm.
    for (int32_t iScene : {2, -1, static_cast<int32_t>(SCENE_CONFIG_COUNT)})
    {
        SCOPED_TRACE(iScene);
        LoadScene(iScene);
        UpdateScene();
        EXPECT_EQ(pBuilding->GetConstantWriteCount(), iWritesAfterScene1);
        EXPECT_EQ(Constant(pPlane, true, "g_vLightDir"), (std::vector<float>{6.0f, 0.0f, -8.0f, 1.0f}));
        EXPECT_FALSE(static_cast<CVNLightingShaderPass*>(pBuilding)->IsArmed());
    }
}

TEST_F(CVNShaderPassesTest, InTheEditorThePassesUploadEveryUpdateAndTheBuildingsDirectionIsTheSunsNormalised)
{
    VisionTestAccess::SetRunningInEditor(true);
    VCompiledShaderPass* pBuilding = Pass("Buildings");
    VCompiledShaderPass* pPlane = Pass("Planes");
    UpdateScene();
    const float fHalfRoot2 = std::sqrt(0.5f);
    std::vector<float> direction = Constant(pBuilding, true, "g_vLightDir");
    ASSERT_EQ(direction.size(), 4u);
    EXPECT_FLOAT_EQ(direction[1], fHalfRoot2) << "(0, 0.7, -0.7) without a sun";
    EXPECT_FLOAT_EQ(direction[2], -fHalfRoot2);
    const float afSun[3] = {0.0f, 0.0f, 2.0f};
    VisSunGlareManager_cl::CreateGlare(afSun);
    const int iWrites = pBuilding->GetConstantWriteCount();
    UpdateScene();
    EXPECT_GT(pBuilding->GetConstantWriteCount(), iWrites) << "still armed";
    EXPECT_EQ(Constant(pBuilding, false, "g_vLightDir"), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    // The custom pass's direction is the scene's, as stored.
    EXPECT_EQ(Constant(pPlane, true, "g_vLightDir"), (std::vector<float>{3.0f, 0.0f, -4.0f, 1.0f}));
    const float afNone[3] = {0.0f, 0.0f, 0.0f};
    VisSunGlareManager_cl::RemoveAllGlares();
    VisSunGlareManager_cl::CreateGlare(afNone);
    UpdateScene();
    EXPECT_EQ(Constant(pBuilding, true, "g_vLightDir"), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}))
        << "a zero direction stays zero";
    VisSunGlareManager_cl::RemoveAllGlares();
    VisionTestAccess::SetRunningInEditor(false);
}

TEST_F(CVNShaderPassesTest, ADestroyedPassHearsNoMoreSceneUpdatesOrLoads)
{
    VCompiledShaderPass* pBuilding = Pass("Buildings");
    ASSERT_NE(pBuilding, nullptr);
    const int iUpdates = Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount();
    const int iLoads = Vision::Callbacks.OnAfterSceneLoaded.GetCallbackCount();
    m_Effects.clear();
    EXPECT_EQ(Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount(), iUpdates - 1);
    EXPECT_EQ(Vision::Callbacks.OnAfterSceneLoaded.GetCallbackCount(), iLoads - 1);
    UpdateScene();
    LoadScene(1);
}

// The game's own library in the data names both passes, with what they write and bind, and
// the sample's buildings and ships are drawn with its effects: a mission's models make the
// passes, which the counts tell.
TEST_F(CVNShaderPassesTest, TheGamesLibraryInTheDataNamesBothPassesAndTheSampleModelsUseThem)
{
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Shaders/VorennaShaders.ShaderLib"), nullptr);
    const CVNLightingShaderPass::SCounts before = CVNLightingShaderPass::GetCounts();
    VCompiledShaderPass* pBuilding = Pass("BuildingLit");
    VCompiledShaderPass* pCustom = Pass("CustomLit");
    ASSERT_NE(dynamic_cast<CBuildingVNShaderPass*>(pBuilding), nullptr);
    ASSERT_NE(dynamic_cast<CCustomVNShaderPass*>(pCustom), nullptr);
    EXPECT_GE(pCustom->GetSamplerIndexByName("EnvMap"), 0);
    EXPECT_EQ(CVNLightingShaderPass::DescribeSince(before),
              "1 building and 1 custom lighting passes made, 0 uploads of the scene's light");
    UpdateScene();
    EXPECT_EQ(Constant(pBuilding, false, "g_vLightColor"), (std::vector<float>{0.4f, 0.4f, 0.4f, 1.0f}));
    EXPECT_EQ(Constant(pCustom, true, "g_vBackLightColor"), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(CVNLightingShaderPass::DescribeSince(before),
              "1 building and 1 custom lighting passes made, 2 uploads of the scene's light");
    LoadScene(2); // no custom lighting: nothing uploaded
    UpdateScene();
    EXPECT_EQ(CVNLightingShaderPass::GetCounts().m_iUploads, before.m_iUploads + 2);

    struct SCase
    {
        const char* m_szModel;
        const char* m_szEffect;
    };
    for (const SCase& c : {SCase{"Models/Buildings/Hangar.model", "BuildingLit"},
                           SCase{"Models/Buildings/Bunker.model", "BuildingLit"},
                           SCase{"Models/Ships/USA_LST.model", "CustomLit"}})
    {
        SCOPED_TRACE(c.m_szModel);
        bool bFound = false;
        for (const SampleModels::SFile& file : SampleModels::AllFiles())
        {
            if (file.m_sName != c.m_szModel)
                continue;
            bFound = true;
            VisModelData_t model;
            std::string sError;
            ASSERT_TRUE(VisModelFile::Parse(file.m_Bytes.data(), file.m_Bytes.size(), model, sError)) << sError;
            ASSERT_EQ(model.m_SurfaceEffects.size(), model.m_Surfaces.size());
            for (const VisModelSurfaceEffect_t& effect : model.m_SurfaceEffects)
                EXPECT_EQ(effect.m_sEffect, c.m_szEffect);
        }
        EXPECT_TRUE(bFound);
    }
}
