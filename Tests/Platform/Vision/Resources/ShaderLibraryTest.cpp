/*
 * Checks the way from a shader library's text to passes that can be drawn with, and what the
 * render loop helper records for instanced meshes and particle groups. Parse turns text into
 * effect descriptions; loading a library makes its effects known by name, and CreateEffect builds
 * from a description an effect with techniques, which hold passes, which hold constants and
 * samplers. The parser tests need no engine, while those using the global Vision objects run on
 * the CVisionTest fixture. A library has to be loaded before its effects can be created. Refused
 * calls are checked twice where it matters, by their result and by the report they leave.
 */
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisTypedObject.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
struct SLibraryCase
{
    const char* m_szName;
    // Null for the case whose text is too long to write out; the test builds it.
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
    {"TechniqueFirst", "technique T\neffect A\n", "line 1: 'technique' comes before any effect"},
    {"TechniqueWithoutName", "effect A\ntechnique\n", "line 2: 'technique' needs a name"},
    {"PassOfTwoClasses", "effect A\npass B C\n", "line 2: 'pass' needs at most one class name"},
    {"SamplerWithoutName", "effect A\nsampler\n", "line 2: 'sampler' needs exactly one name"},
};

class CShaderLibraryParseTest : public ::testing::TestWithParam<SLibraryCase>
{
};
} // namespace

// An empty error text in the table means that the text must read. A refused text must leave no
// effects, even when the fault comes after a good entry, as in "effect A" followed by "texture T".
TEST_P(CShaderLibraryParseTest, ReadsOrSaysWhereItFails)
{
    const SLibraryCase& c = GetParam();
    // A name of 129 characters, one more than the 128 allowed.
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
    // Reached only by texts that read, and written for the effects of TwoEffects: another good
    // text in the table would have to give the same two.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].m_sName, "A");
    // The line of this constant ends in CRLF, so finding plain "P" shows that the carriage return
    // did not become part of the name.
    EXPECT_EQ(effects[0].m_PixelConstants.count("P"), 1u);
    EXPECT_EQ(effects[0].m_VertexConstants.count("V"), 1u);
    // The V of the first effect must not carry over into the second.
    EXPECT_EQ(effects[1].m_VertexConstants.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Texts, CShaderLibraryParseTest, ::testing::ValuesIn(LIBRARY_CASES),
                         [](const ::testing::TestParamInfo<SLibraryCase>& info) { return info.param.m_szName; });

// Found by the shader library fuzz target: a constant named with a zero byte in it was taken,
// and no call could ever write it.
TEST(ShaderLibraryParse, ANameHoldingAControlCharacterIsRefused)
{
    // The first text is given with its length, as a string made from the bare literal would end at
    // the zero byte. The 24 bytes reach to the "r" of "lor", so the last line has no line end and
    // is still checked. The others try 0x01 and 0x7F, one from each end of the ASCII control
    // range.
    for (const std::string& sText : {std::string("effect A\npixel v4fCo\0lor\n", 24), std::string("effect A\x01\n"),
                                     std::string("effect A\nvertex B\x7f\n")})
    {
        std::vector<VShaderEffectDesc_t> effects;
        std::string sError;
        EXPECT_FALSE(VShaderEffectLib::Parse(sText, effects, sError)) << sText;
        EXPECT_NE(sError.find("a name holds a control character"), std::string::npos) << sError;
        EXPECT_TRUE(effects.empty());
    }
    // The counterpart: "~" is 0x7E, right below the refused 0x7F, and the two bytes of the UTF-8
    // letter lie above it. Where char is signed those bytes are negative, so a plain "less than a
    // space" comparison would refuse them wrongly.
    std::vector<VShaderEffectDesc_t> effects;
    std::string sError;
    EXPECT_TRUE(VShaderEffectLib::Parse("effect Fl\xc3\xbcgel\npixel ~Tilde\n", effects, sError)) << sError;
}

// Puts a small library on disk and makes its folder a data directory, so that the tests load it by
// its bare file name as a program would.
class CShaderLibraryTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, before the engine's file system is used below.
        CVisionTest::SetUp();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything loads it. A failed ASSERT in SetUp keeps the test body from running.
        std::ofstream(m_Folder / "Clouds.ShaderLib") << "effect Cloud\npixel Colour\nvertex Fog\n";
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.Path().string().c_str()));
    }
    // As a member it exists before SetUp and until after TearDown, so the folder outlives each use
    // of it by a test.
    TestSupport::CTemporaryFolder m_Folder{"shaders"};
};

TEST_F(CShaderLibraryTest, AnEffectsPassKeepsTheConstantsItDeclares)
{
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Clouds.ShaderLib"), nullptr);
    // Loading the same file again gives the library already loaded, which is why the count below
    // stays at 1 after three calls.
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
    // One letter too many: names are matched whole, and the refusal is reported with the kind of
    // constant and the name.
    EXPECT_FALSE(pPass->SetVertexConstant("Colours", 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("declares no Vertex constant 'Colours'"));
    float af[4] = {};
    ASSERT_TRUE(pPass->GetPixelConstant("Colour", af));
    EXPECT_EQ(af[3], 4.0f);
    // Fog is declared, yet reading it fails, so a false result does not tell an undeclared
    // constant from one without a value.
    EXPECT_FALSE(pPass->GetVertexConstant("Fog", af)) << "never written";
    // Only the accepted write counts; the two refused ones above leave the counter alone.
    EXPECT_EQ(pPass->GetConstantWriteCount(), 1);
    const float afRegister[4] = {5.0f, 0.0f, 0.0f, 0.0f};
    // Register 256 is out of range: the write has no result to check, so reading the register back
    // shows that nothing was stored.
    pPass->SetPixelRegister(256, afRegister);
    EXPECT_FALSE(pPass->GetPixelRegister(256, af));
    // An effect no loaded library declares and a file that does not exist both give null, so
    // callers must test the result.
    EXPECT_EQ(Vision::Shaders.CreateEffect("Sky", ""), nullptr);
    EXPECT_EQ(Vision::Shaders.LoadShaderLibrary("Missing.ShaderLib"), nullptr);
}

namespace
{
// A pass class of a program, as a library can name it.
class CTestLightingPass : public VCompiledShaderPass
{
public:
    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // The type is a local static, made on the first call and the same object from then on, so its
    // address can serve as the identity of the class. It names the engine's pass as its base, and
    // its function makes the object with which a pass entry is filled.
    static const VType* GetClassTypeId()
    {
        static const VType s_Type("CTestLightingPass", []() -> VTypedObject* { return new CTestLightingPass; },
                                  sizeof(CTestLightingPass), VCompiledShaderPass::GetClassTypeId(), Vision::GetEngineModule());
        return &s_Type;
    }
};
} // namespace

// The first effect has no technique entry, the second has two with several passes. Together they
// show where an entry ends up: in the latest pass of the latest technique.
TEST(ShaderLibraryParse, TechniquesHoldTheirPassesAndConstantsBeforeAnyGoToTheEffectsOwn)
{
    std::vector<VShaderEffectDesc_t> effects;
    std::string sError;
    ASSERT_TRUE(VShaderEffectLib::Parse("effect Plain\npixel P\nsampler S\n"
                                        "effect Fx\ntechnique ClampZ\npass\nvertex H\n"
                                        "technique Blur hw;soft\npass\npixel T\npass Cls\npixel U\nsampler X\n",
                                        effects, sError))
        << sError;
    ASSERT_EQ(effects.size(), 2u);
    // "Plain" declares no technique, so one is made with the effect's name, no tags and a single
    // pass that takes the constants and samplers.
    ASSERT_EQ(effects[0].m_Techniques.size(), 1u);
    EXPECT_EQ(effects[0].m_Techniques[0].m_sName, "Plain");
    EXPECT_TRUE(effects[0].m_Techniques[0].m_Tags.empty());
    ASSERT_EQ(effects[0].m_Techniques[0].m_Passes.size(), 1u);
    EXPECT_EQ(effects[0].m_Techniques[0].m_Passes[0].m_Samplers, (std::vector<std::string>{"S"}));
    const std::vector<VShaderTechniqueDesc_t>& techniques = effects[1].m_Techniques;
    ASSERT_EQ(techniques.size(), 2u);
    EXPECT_EQ(techniques[0].m_Tags, (std::vector<std::string>{"ClampZ"})) << "a technique is tagged with its name";
    // The optional word after a technique's name is a list of tags split at ";". Given tags
    // replace the name: "Blur" is not among them.
    EXPECT_EQ(techniques[1].m_Tags, (std::vector<std::string>{"hw", "soft"}));
    ASSERT_EQ(techniques[1].m_Passes.size(), 2u);
    // T belongs to the first pass only. The second pass begins with its own empty set and gets U.
    EXPECT_EQ(techniques[1].m_Passes[0].m_PixelConstants.count("T"), 1u);
    EXPECT_EQ(techniques[1].m_Passes[0].m_PixelConstants.count("U"), 0u);
    EXPECT_EQ(techniques[1].m_Passes[1].m_sClass, "Cls");
    EXPECT_EQ(effects[1].m_PixelConstants, (std::set<std::string>{"T", "U"})) << "the effect's constants: all passes'";
    EXPECT_EQ(effects[1].m_VertexConstants, (std::set<std::string>{"H"}));
}

TEST_F(CShaderLibraryTest, AnEffectCompilesItsTechniquesPassesSamplersAndPassClasses)
{
    std::ofstream(m_Folder / "Fx.ShaderLib") << "effect Fx\ntechnique ClampZ\npass\nvertex H\n"
                                                "technique Blur\npass\npixel T\nsampler Depth\nsampler Env\n"
                                                "pass CTestLightingPass\npixel T\n"
                                                "technique Soft hw;soft\npass Unknown\n";
    // The pass entry gives its class as text, so the type has to be registered under that name
    // before the effect is created; otherwise the engine's own pass would stand in, as for
    // "Unknown" below.
    Vision::GetTypeManager().RegisterType(CTestLightingPass::GetClassTypeId());
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Fx.ShaderLib"), nullptr);
    VSmartPtr<VCompiledEffect> spEffect = Vision::Shaders.CreateEffect("Fx", "", 2);
    ASSERT_NE(spEffect, nullptr);
    EXPECT_EQ(spEffect->GetFlags(), 2);
    ASSERT_EQ(spEffect->GetTechniqueCount(), 3);
    // Blur has no tags of its own here, so it answers to its name.
    EXPECT_EQ(spEffect->FindCompatibleTechnique("Blur"), spEffect->GetTechnique(1));
    // The configuration is a list split at ";". Its order and extra words do not matter:
    // "soft;x;hw" contains both hw and soft, while "soft" alone lacks hw and matches nothing.
    EXPECT_EQ(spEffect->FindCompatibleTechnique("soft;x;hw"), spEffect->GetTechnique(2));
    EXPECT_EQ(spEffect->FindCompatibleTechnique("soft"), nullptr) << "every tag must be in the configuration";
    EXPECT_EQ(spEffect->FindCompatibleTechnique(nullptr), nullptr);

    VCompiledTechnique* pBlur = spEffect->GetTechnique(1);
    ASSERT_EQ(pBlur->GetShaderCount(), 2);
    VCompiledShaderPass* pFirst = pBlur->GetShader(0);
    EXPECT_EQ(pFirst->GetTechniqueName(), "Blur");
    EXPECT_EQ(pBlur->GetShader(1)->GetIndexInTechnique(), 1);
    // Samplers are numbered in the order of their entries, Depth 0 and Env 1, and are found by the
    // whole name, with -1 for one that is not declared.
    EXPECT_EQ(pFirst->GetSamplerCount(), 2);
    EXPECT_EQ(pFirst->GetSamplerIndexByName("Env"), 1);
    EXPECT_EQ(pFirst->GetSamplerIndexByName("EnvMap"), -1);
    VSmartPtr<VTextureObject> spTexture = Vision::TextureManager.CreateRenderableTexture("<Depth>", 4, 4);
    EXPECT_TRUE(pFirst->SetSamplerTexture(0, spTexture));
    EXPECT_EQ(pFirst->GetSamplerTexture(0), spTexture.GetPtr());
    EXPECT_EQ(pFirst->GetSamplerTexture(1), nullptr) << "nothing bound yet";
    // One past the last sampler and one below the first: both are refused without touching the
    // textures bound.
    for (int iSampler : {2, -1})
    {
        EXPECT_FALSE(pFirst->SetSamplerTexture(iSampler, spTexture)) << iSampler;
        EXPECT_EQ(pFirst->GetSamplerTexture(iSampler), nullptr) << iSampler;
    }
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("has no sampler 2"));
    EXPECT_FALSE(pFirst->SetVertexConstant("H", 0, 0, 0, 0)) << "H is the first technique's pass's";
    // The first argument picks the kind of constant: T is a pixel constant, so it is found with 1,
    // in register 0, and not with 0.
    EXPECT_EQ(pFirst->GetConstantRegister(1, "T"), 0);
    EXPECT_EQ(pFirst->GetConstantRegister(0, "T"), -1);

    EXPECT_NE(dynamic_cast<CTestLightingPass*>(pBlur->GetShader(1)), nullptr) << "the registered pass class";
    // A class name that is not registered does not lose the pass: the effect gets the engine's
    // pass in its place and a report names the class.
    VCompiledShaderPass* pUnknown = spEffect->GetTechnique(2)->GetShader(0);
    ASSERT_NE(pUnknown, nullptr);
    EXPECT_EQ(pUnknown->GetTypeId(), VCompiledShaderPass::GetClassTypeId()) << "an unknown class: the engine's pass";
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("names pass class 'Unknown'"));
}

// The description is filled by hand and lists no techniques, so it is the effect's constructor,
// not the parser, that has to supply the one technique and pass and hand them the effect's
// constants.
TEST(ShaderLibraryCompile, AnEffectDeclaredWithoutTechniquesIsOneTechniqueOfOnePassWithItsConstants)
{
    VShaderEffectDesc_t desc;
    desc.m_sName = "Terrain";
    desc.m_VertexConstants.insert("g_vLightDir");
    VSmartPtr<VCompiledEffect> spEffect = new VCompiledEffect(desc, "", 0);
    ASSERT_EQ(spEffect->GetTechniqueCount(), 1);
    EXPECT_EQ(spEffect->GetDefaultTechnique()->GetName(), "Terrain");
    ASSERT_EQ(spEffect->GetDefaultTechnique()->GetShaderCount(), 1);
    EXPECT_TRUE(spEffect->GetDefaultTechnique()->GetShader(0)->DeclaresVertexConstant("g_vLightDir"));
    EXPECT_TRUE(spEffect->GetDefaultTechnique()->IsCompatibleWith("")) << "a technique without tags suits any configuration";
}

// Two draws are asked for from the same streams: one whose instances fit the buffer and one that
// runs past its end. The second must be left out and reported, not shortened.
TEST_F(CShaderLibraryTest, InstancesComeFromTheBufferFromTheFirstInstanceNeverBeyondIt)
{
    VSmartPtr<VCompiledShaderPass> spPass = new VCompiledShaderPass(0);
    VSmartPtr<VisMeshBuffer_cl> spMesh = new VisMeshBuffer_cl();
    spMesh->SetFilename("Quad");
    VSmartPtr<VisMeshBuffer_cl> spInstances = new VisMeshBuffer_cl();
    spInstances->SetFilename("Instances");
    VisMBVertexDescriptor_t layout;
    // 64 bytes are 16 floats an instance, hence the step of 16 below. Index 3 of each holds x, so
    // instances 0 to 3 lie at 0, 10, 20 and 30.
    layout.m_iStride = 64;
    ASSERT_TRUE(spInstances->AllocateVertices(layout, 4));
    float* pf = static_cast<float*>(spInstances->LockVertices(0));
    ASSERT_NE(pf, nullptr);
    for (int i = 0; i < 4; ++i)
        pf[16 * i + 3] = 10.0f * static_cast<float>(i); // x of the translation
    // Unlocked before drawing, as the draws below read the positions from this buffer.
    spInstances->UnLockVertices();
    VisRenderLoopHelper_cl& helper = Vision::RenderLoopHelper;
    helper.BeginMeshRendering();
    // Two instances starting at instance 1 need 1 + 2 = 3 of the 4, so this draw is accepted. With
    // a count of 4 the same start needs 5.
    helper.SetInstanceCount(2);
    helper.AddMeshStreams(spMesh, 0x10000013u);
    helper.AddMeshStreamsEx(spInstances, 480u, 1, 1);
    helper.RenderMeshes(spPass, 0, 2);
    helper.SetInstanceCount(4); // from instance 1: one beyond the buffer
    helper.RenderMeshes(spPass, 0, 2);
    helper.EndMeshRendering();
    // The frame is still open, so the record holds what has been drawn in it so far.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_MeshDraws.size(), 1u);
    EXPECT_EQ(frame.m_MeshDraws[0].m_iFirstInstance, 1);
    EXPECT_EQ(frame.m_MeshDraws[0].m_sInstances, "Instances");
    ASSERT_EQ(frame.m_MeshDraws[0].m_Positions.size(), 2u);
    // x is 10 and 20, the values of instances 1 and 2, which shows that instance 0 was skipped and
    // not just the count reduced.
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions[0].x, 10.0f);
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions[1].x, 20.0f);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("beyond the 4 of 'Instances'"));
}

// A group is drawn when its visible bits and the filter mask share a bit: 0x3 & 0x2 is 0x2, so
// "Seen" is drawn, while 0x4 & 0x2 is 0 and "Hidden" is not.
TEST_F(CShaderLibraryTest, ParticleGroupsAreDrawnWhereTheFilterMaskAllows)
{
    VSmartPtr<VisParticleGroup_cl> spSeen = new VisParticleGroup_cl("Seen");
    VSmartPtr<VisParticleGroup_cl> spHidden = new VisParticleGroup_cl("Hidden");
    spSeen->SetVisibleBitmask(0x3u);
    spHidden->SetVisibleBitmask(0x4u);
    VisParticleGroupCollection_cl collection;
    // The hidden group goes in first, so the test also shows that a group passed over does not end
    // the walk through the collection.
    collection.AppendEntry(spHidden);
    collection.AppendEntry(spSeen);
    Vision::RenderLoopHelper.RenderParticleSystems(&collection, 0x18000u, 0x2u);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_ParticleDraws.size(), 1u);
    EXPECT_EQ(frame.m_ParticleDraws[0].m_sGroup, "Seen");
    EXPECT_EQ(frame.m_ParticleDraws[0].m_uFilterMask, 0x2u);
}
