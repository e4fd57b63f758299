#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct SLibraryCase
{
    const char* m_szName;
    const char* m_szText;
    const char* m_szError; // "" when it reads
};

const SLibraryCase LIBRARY_CASES[] = {
    {"TwoEffects", "# c\neffect A\npixel P\r\nvertex V\n\n  effect B\npixel P\n", ""},
    {"Empty", "", "declares no effect"},
    {"OnlyComments", "# nothing\n", "declares no effect"},
    {"ConstantFirst", "pixel P\neffect A\n", "line 1: constant 'P' comes before any effect"},
    {"UnknownEntry", "effect A\ntexture T\n", "line 2: unknown entry 'texture'"},
    {"TwoNames", "effect A B\n", "line 1: 'effect' needs exactly one name"},
    {"NoName", "effect A\npixel\n", "line 2: 'pixel' needs exactly one name"},
    {"Twice", "effect A\neffect A\n", "line 2: effect 'A' is declared twice"},
    {"LongName", nullptr, "longer than 128"},
};

class CShaderLibraryParseTest : public ::testing::TestWithParam<SLibraryCase>
{
};
} // namespace

TEST_P(CShaderLibraryParseTest, ReadsOrSaysWhereItFails)
{
    const SLibraryCase& c = GetParam();
    const std::string sText = c.m_szText ? c.m_szText : "effect " + std::string(129, 'x') + "\n";
    std::vector<VShaderEffectDesc_t> effects;
    std::string sError;
    const bool bRead = VShaderEffectLib::Parse(sText, effects, sError);
    EXPECT_EQ(bRead, *c.m_szError == 0);
    if (!bRead)
    {
        EXPECT_NE(sError.find(c.m_szError), std::string::npos) << sError;
        EXPECT_TRUE(effects.empty());
        return;
    }
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].m_sName, "A");
    EXPECT_EQ(effects[0].m_PixelConstants.count("P"), 1u);
    EXPECT_EQ(effects[0].m_VertexConstants.count("V"), 1u);
    EXPECT_EQ(effects[1].m_VertexConstants.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Texts, CShaderLibraryParseTest, ::testing::ValuesIn(LIBRARY_CASES),
                         [](const ::testing::TestParamInfo<SLibraryCase>& info) { return info.param.m_szName; });

// Found by the shader library fuzz target: a constant named with a zero byte in it was taken,
// and no call could ever write it.
TEST(ShaderLibraryParse, ANameHoldingAControlCharacterIsRefused)
{
    for (const std::string& sText : {std::string("effect A\npixel v4fCo\0lor\n", 24), std::string("effect A\x01\n"),
                                     std::string("effect A\nvertex B\x7f\n")})
    {
        std::vector<VShaderEffectDesc_t> effects;
        std::string sError;
        EXPECT_FALSE(VShaderEffectLib::Parse(sText, effects, sError)) << sText;
        EXPECT_NE(sError.find("a name holds a control character"), std::string::npos) << sError;
        EXPECT_TRUE(effects.empty());
    }
    std::vector<VShaderEffectDesc_t> effects;
    std::string sError;
    EXPECT_TRUE(VShaderEffectLib::Parse("effect Fl\xc3\xbcgel\npixel ~Tilde\n", effects, sError)) << sError;
}

class CShaderLibraryTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        std::ofstream(m_Folder / "Clouds.ShaderLib") << "effect Cloud\npixel Colour\nvertex Fog\n";
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.Path().string().c_str()));
    }
    TestSupport::CTemporaryFolder m_Folder{"shaders"};
};

TEST_F(CShaderLibraryTest, AnEffectsPassKeepsTheConstantsItDeclares)
{
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Clouds.ShaderLib"), nullptr);
    EXPECT_EQ(Vision::Shaders.LoadShaderLibrary("Clouds.ShaderLib"), Vision::Shaders.LoadShaderLibrary("Clouds.ShaderLib"));
    EXPECT_EQ(Vision::Shaders.GetLoadedLibraryCount(), 1);
    VSmartPtr<VCompiledEffect> spEffect = Vision::Shaders.CreateEffect("Cloud", "");
    ASSERT_NE(spEffect, nullptr);
    VSmartPtr<VCompiledEffect> spOther = Vision::Shaders.CreateEffect("Cloud", "");
    EXPECT_NE(spEffect.GetPtr(), spOther.GetPtr()) << "each call compiles an effect of its own";
    VCompiledShaderPass* pPass = spEffect->GetDefaultTechnique()->GetShader(0);
    ASSERT_NE(pPass, nullptr);
    EXPECT_EQ(pPass->GetEffectName(), "Cloud");
    EXPECT_TRUE(pPass->SetPixelConstant("Colour", 1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_FALSE(pPass->SetPixelConstant("Fog", 1.0f, 1.0f, 1.0f, 1.0f)) << "Fog is a vertex constant";
    EXPECT_FALSE(pPass->SetVertexConstant("Colours", 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("declares no Vertex constant 'Colours'"));
    float af[4] = {};
    ASSERT_TRUE(pPass->GetPixelConstant("Colour", af));
    EXPECT_EQ(af[3], 4.0f);
    EXPECT_FALSE(pPass->GetVertexConstant("Fog", af)) << "never written";
    EXPECT_EQ(pPass->GetConstantWriteCount(), 1);
    const float afRegister[4] = {5.0f, 0.0f, 0.0f, 0.0f};
    pPass->SetPixelRegister(256, afRegister);
    EXPECT_FALSE(pPass->GetPixelRegister(256, af));
    EXPECT_EQ(Vision::Shaders.CreateEffect("Sky", ""), nullptr);
    EXPECT_EQ(Vision::Shaders.LoadShaderLibrary("Missing.ShaderLib"), nullptr);
}

TEST_F(CShaderLibraryTest, InstancesComeFromTheBufferFromTheFirstInstanceNeverBeyondIt)
{
    VSmartPtr<VCompiledShaderPass> spPass = new VCompiledShaderPass(0);
    VSmartPtr<VisMeshBuffer_cl> spMesh = new VisMeshBuffer_cl();
    spMesh->SetFilename("Quad");
    VSmartPtr<VisMeshBuffer_cl> spInstances = new VisMeshBuffer_cl();
    spInstances->SetFilename("Instances");
    VisMBVertexDescriptor_t layout;
    layout.m_iStride = 64;
    ASSERT_TRUE(spInstances->AllocateVertices(layout, 4));
    float* pf = static_cast<float*>(spInstances->LockVertices(0));
    ASSERT_NE(pf, nullptr);
    for (int i = 0; i < 4; ++i)
        pf[16 * i + 3] = 10.0f * static_cast<float>(i); // x of the translation
    spInstances->UnLockVertices();
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginMeshRendering();
    helper.SetInstanceCount(2);
    helper.AddMeshStreams(spMesh, 0x10000013u);
    helper.AddMeshStreamsEx(spInstances, 480u, 1, 1);
    helper.RenderMeshes(spPass, 0, 2);
    helper.SetInstanceCount(4); // from instance 1: one beyond the buffer
    helper.RenderMeshes(spPass, 0, 2);
    helper.EndMeshRendering();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_MeshDraws.size(), 1u);
    EXPECT_EQ(frame.m_MeshDraws[0].m_iFirstInstance, 1);
    EXPECT_EQ(frame.m_MeshDraws[0].m_sInstances, "Instances");
    ASSERT_EQ(frame.m_MeshDraws[0].m_Positions.size(), 2u);
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions[0].x, 10.0f);
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions[1].x, 20.0f);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("beyond the 4 of 'Instances'"));
}

TEST_F(CShaderLibraryTest, ParticleGroupsAreDrawnWhereTheFilterMaskAllows)
{
    VSmartPtr<VisParticleGroup_cl> spSeen = new VisParticleGroup_cl("Seen");
    VSmartPtr<VisParticleGroup_cl> spHidden = new VisParticleGroup_cl("Hidden");
    spSeen->SetVisibleBitmask(0x3u);
    spHidden->SetVisibleBitmask(0x4u);
    VisParticleGroupCollection_cl collection;
    collection.AppendEntry(spHidden);
    collection.AppendEntry(spSeen);
    Vision::RenderLoopHelper.RenderParticleSystems(&collection, 0x18000u, 0x2u);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_ParticleDraws.size(), 1u);
    EXPECT_EQ(frame.m_ParticleDraws[0].m_sGroup, "Seen");
    EXPECT_EQ(frame.m_ParticleDraws[0].m_uFilterMask, 0x2u);
}
