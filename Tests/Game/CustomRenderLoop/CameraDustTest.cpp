// The camera dust and sun flares on the headless engine: the flare constants for the sun at
// the screen's centre and corner, the corona's visibility, the 4:3 name of the dust texture,
// the scene record, and the dust that does not load.
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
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
// Gives each test a fresh engine with one renderer node, two small textures in a temporary folder
// and a camera whose projection is easy to work out by hand. A test adds the dust, places the sun,
// runs a frame and reads the constants and samplers recorded for the draw.
class CCameraDustTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is global, so whatever an earlier test left in it is cleared before anything
        // is set up.
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        std::filesystem::create_directories(m_Folder / "FX");
        for (const char* szName : {"dust.dds", "flare.dds"})
        {
            const std::vector<uint8_t> texture = SampleModels::MakeTexture(4, 4, 0xFFFFFFFFu, false);
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before any texture is loaded from it.
            std::ofstream(m_Folder / "FX" / szName, std::ios::binary)
                .write(reinterpret_cast<const char*>(texture.data()), static_cast<std::streamsize>(texture.size()));
        }
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
        // A 1000 x 500 view at the origin looking along x, 90 degrees wide.
        m_spTarget = new VisRenderContext_cl("Target");
        // The width is twice the height, which gives the ratio of 2 the flare constants are
        // checked for.
        m_spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("View", 1000, 500));
        m_spTarget->SetCamera(new VisContextCamera_cl);
        // With 90 degrees both ways, the edges of the view lie at 45 degrees, so the direction (1,
        // 1, 1) falls exactly on a corner.
        m_spTarget->SetFOV(90.0f, 90.0f);
        m_spTarget->SetClipPlanes(1.0f, 1000.0f);
        m_spNode = new VForwardRenderingSystem(m_spTarget);
        Vision::Renderer.SetRendererNode(0, m_spNode);
    }
    void TearDown() override
    {
        VisSunGlareManager_cl::RemoveAllGlares();
        VisLightSource_cl::RemoveAllLights();
        // The renderer and the fixture each hold the node. Both let it go before the engine is
        // reset, or it would outlive the reset.
        Vision::Renderer.SetRendererNode(0, nullptr);
        m_spNode = nullptr;
        VisionTestAccess::ResetEngine();
    }

    // Makes a dust component, gives it the test's values and hands it to the node. The pointer
    // returned is for changing variables and reading state while the node is in use.
    CPostProcessCameraDust* AddDust()
    {
        CPostProcessCameraDust* pDust = new CPostProcessCameraDust;
        // Every variable gets its declared default first. The test's own values follow, as this
        // loop would overwrite them.
        for (int i = 0; i < pDust->GetVariableCount(); ++i)
            pDust->SetVariable(pDust->GetVariableAt(i)->GetName(), pDust->GetVariableAt(i)->GetDefaultValue().c_str());
        pDust->SetVariable("DustTexture", "FX/dust.dds");
        pDust->SetVariable("FlareTexture", "FX/flare.dds");
        // The two flares get different radii, and below the second gets its own intensity, so that
        // mixed-up constants would show in the results.
        pDust->SetVariable("m_fFlare1Radius", "2");
        pDust->SetVariable("m_fFlare2Radius", "3");
        pDust->SetVariable("m_fFlare2Intensity", "0.5");
        m_spNode->AddPostProcessor(pDust);
        return pDust;
    }

    // Replaces the sun, so each call moves it and there is never more than one glare. The
    // arguments are a direction from the camera: x ahead, y to the left, z up.
    static void Sun(float fX, float fY, float fZ)
    {
        VisSunGlareManager_cl::RemoveAllGlares();
        const float af[3] = {fX, fY, fZ};
        VisSunGlareManager_cl::CreateGlare(af);
    }

    // The dust drawn in a frame of the node, or none.
    std::vector<VisRecordedPassDraw_t> Frame()
    {
        // Cleared first, so that the draws found below belong to this frame alone.
        VisionTestAccess::ClearFrameRecord();
        m_spNode->RenderContexts();
        std::vector<VisRecordedPassDraw_t> draws;
        // The record holds the node's other passes as well, so the dust is picked out by its
        // effect name. The draws are copied and stay readable after a later frame clears the
        // record.
        for (const VisRecordedPassDraw_t& draw : VisionTestAccess::GetOpenFrame().m_PassDraws)
            if (draw.m_sEffect == "DustyLensFlares")
                draws.push_back(draw);
        return draws;
    }

    // Gives the four floats of a constant, or an empty vector when the draw has none of that name.
    // A comparison with four values then fails plainly and no null pointer is read.
    static std::vector<float> Constant(const VisRecordedPassDraw_t& draw, int iTable, const char* szName)
    {
        const VisRecordedConstant_t* p = draw.FindConstant(iTable, szName);
        if (!p)
            return {};
        return {p->m_af[0], p->m_af[1], p->m_af[2], p->m_af[3]};
    }

    // Declared first and so destroyed last: the files stay on disk until the other members are
    // gone.
    TestSupport::CTemporaryFolder m_Folder;
    VSmartPtr<VisRenderContext_cl> m_spTarget;
    VSmartPtr<VForwardRenderingSystem> m_spNode;
};
} // namespace

// The strength m is 1 minus the sun's distance from the centre, measured in fractions of the
// screen. It scales the radii and intensities of the flares, while the ring's radius grows with
// the distance itself.
TEST_F(CCameraDustTest, TheFlaresAreFullWithTheSunAtTheCentreAndDimTowardsTheCorner)
{
    CPostProcessCameraDust* pDust = AddDust();
    ASSERT_TRUE(pDust->IsInitialized());
    // Without a sun nothing is drawn.
    EXPECT_TRUE(Frame().empty());

    Sun(1.0f, 0.0f, 0.0f); // straight ahead: the screen's centre
    std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].m_bFullScreen);
    // The order is the binding order: the dust in the first sampler, the flare in the second.
    EXPECT_EQ(draws[0].m_Samplers, (std::vector<std::string>{"FX/dust.dds", "FX/flare.dds"}));
    EXPECT_EQ(Constant(draws[0], 0, "g_vRatio"), (std::vector<float>{2.0f, 0.0f, 0.0f, 0.0f}));
    // The first two values are the sun's place on the screen from 0 to 1, the last two the radii
    // of flares 1 and 2.
    EXPECT_EQ(Constant(draws[0], 0, "g_vSunPosAndRadius"), (std::vector<float>{0.5f, 0.5f, 2.0f, 3.0f}))
        << "m = 1: the radii are the multipliers";
    // In order: the ring's radius, 0 as the sun is at the centre, the ring's intensity, and the
    // intensities of flares 1 and 2.
    EXPECT_EQ(Constant(draws[0], 1, "g_vRadiusAndMultAndFlareIntensity"), (std::vector<float>{0.0f, 2.0f, 1.0f, 0.5f}));
    EXPECT_EQ(Constant(draws[0], 0, "g_vFlareRotation"),
              (std::vector<float>{std::sin(1.0f), std::cos(1.0f), std::sin(1.0f), std::cos(1.0f)}));

    // At the top-left corner (45 degrees left and up): 0.707 from the centre, m = 0.293.
    Sun(1.0f, 1.0f, 1.0f);
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<float> intensities = Constant(draws[0], 1, "g_vRadiusAndMultAndFlareIntensity");
    // Checked before indexing, because a constant that was not found comes back empty.
    ASSERT_EQ(intensities.size(), 4u);
    EXPECT_NEAR(intensities[0], 0.70710678f, 1e-4f) << "ring radius 1 times the distance";
    EXPECT_NEAR(intensities[2], 0.29289322f, 1e-4f);
    // Flare 2 has half the intensity, so 0.5 x 0.293 = 0.146.
    EXPECT_NEAR(intensities[3], 0.5f * 0.29289322f, 1e-4f);
    const std::vector<float> sun = Constant(draws[0], 0, "g_vSunPosAndRadius");
    // The screen's origin is the top-left corner, so the sun there has both coordinates at 0.
    EXPECT_NEAR(sun[0], 0.0f, 1e-4f);
    EXPECT_NEAR(sun[1], 0.0f, 1e-4f);

    // Behind the camera the projection fails: nothing.
    Sun(-1.0f, 0.0f, 0.0f);
    // A sun straight behind has the same quotient y / x = 0 as one straight ahead. Without the
    // test for a failed projection its flares would appear at the centre.
    EXPECT_TRUE(Frame().empty());
}

// The sun stays at the centre, so its position contributes a factor of 1 and any change in the
// constants comes from the corona's visibility alone.
TEST_F(CCameraDustTest, TheSunCoronasVisibilityDimsTheFlaresWhenLerpIsAllowed)
{
    CPostProcessCameraDust* pDust = AddDust();
    const float afDown[3] = {0.0f, 0.0f, -1.0f};
    // This light has no corona. It takes index 0, so finding index 1 below proves that the corona
    // was looked for.
    VisLightSource_cl::CreateLight(2, afDown);
    VisLightSource_cl* pSunLight = VisLightSource_cl::CreateLight(2, afDown);
    pSunLight->SetCorona(true);
    Sun(1.0f, 0.0f, 0.0f);
    // The first frame finds the corona and takes g = 1.
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(pDust->GetCoronaLight(), 1);
    m_spNode->GetReferenceContext()->SetCoronaVisibility(1, 0.25f);
    struct SCase
    {
        const char* m_szAllowLerp;
        float m_fVisibility;
        float m_fExpected;
    };
    // With lerp the visibility is used as it is. Without it the flares are either on or off: 0.25
    // counts as fully visible, and only 0 turns them off.
    const SCase cases[] = {{"TRUE", 0.25f, 0.25f}, {"FALSE", 0.25f, 1.0f}, {"FALSE", 0.0f, 0.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_szAllowLerp) + " " + std::to_string(c.m_fVisibility));
        ASSERT_TRUE(pDust->SetVariable("m_bAllowLerp", c.m_szAllowLerp));
        m_spNode->GetReferenceContext()->SetCoronaVisibility(1, c.m_fVisibility);
        const std::vector<VisRecordedPassDraw_t> draws = Frame();
        // The pass is still drawn when the flares are at 0.
        ASSERT_EQ(draws.size(), 1u);
        const std::vector<float> v = Constant(draws[0], 1, "g_vRadiusAndMultAndFlareIntensity");
        // The ring's intensity of 2 is dimmed by the same factor as the flares, so 0.25 gives 0.5.
        EXPECT_FLOAT_EQ(v[1], 2.0f * c.m_fExpected);
        EXPECT_FLOAT_EQ(v[2], c.m_fExpected);
        // m = 0 keeps the radii just above zero.
        if (c.m_fExpected == 0.0f)
        {
            EXPECT_FLOAT_EQ(Constant(draws[0], 0, "g_vSunPosAndRadius")[2], 2.0f * 0.0001f);
        }
    }
}

// The name is changed in place and the result tells whether it was. A four is put in front of the
// last four characters, so ".dds" is the shortest name here that changes and the three characters
// of "dds" are left alone.
TEST_F(CCameraDustTest, TheNarrowScreenNameGainsAFourBeforeItsExtensionAndShortNamesAreKept)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bMade;
        const char* m_szAfter;
    };
    const SCase cases[] = {
        {"VorennaProject\\FX\\ScreenDirtTextures\\screen_dirt_720p.dds", true,
         "VorennaProject\\FX\\ScreenDirtTextures\\screen_dirt_720p4.dds"},
        {".dds", true, "4.dds"},
        {"dds", false, "dds"},
        {"", false, ""},
    };
    for (const SCase& c : cases)
    {
        // A copy, because the function writes into the string it is given.
        std::string sName = c.m_szName;
        EXPECT_EQ(CPostProcessCameraDust::MakeNarrowScreenName(sName), c.m_bMade) << c.m_szName;
        EXPECT_EQ(sName, c.m_szAfter);
    }
}

// Writes a record, reads it back and draws from it, then tries the oldest version and one that is
// not known.
TEST_F(CCameraDustTest, ItsRecordOfEachVersionIsReadAndAMissingDustTextureLeavesTheFlares)
{
    CPostProcessCameraDust written;
    written.SetVariable("DustTexture", "FX/missing.dds");
    written.SetVariable("FlareTexture", "FX/flare.dds");
    written.SetVariable("m_fRingRadius", "1.5");
    written.SetVariable("m_fFlare2Intensity", "0.25");
    written.SetVariable("MaxFlareColor1", "1,2,3,4");
    written.SetVariable("m_bAllowLerp", "TRUE");
    written.SetOwnerSlot(1);
    VArchive out;
    written.Serialize(out);
    // Copied, because the same bytes are used again at the end with another version number.
    std::vector<uint8_t> bytes = out.GetBytes();
    VSmartPtr<CPostProcessCameraDust> spRead = new CPostProcessCameraDust;
    VArchive in(bytes.data(), bytes.size(), "Scene.vscene");
    spRead->Serialize(in);
    ASSERT_FALSE(in.HasError()) << in.GetError();
    // The reader must take exactly what the writer wrote; a field missing on one side would leave
    // bytes over.
    EXPECT_TRUE(in.IsAtEnd());
    for (const char* szName : {"DustTexture", "FlareTexture", "m_fRingRadius", "m_fFlare2Intensity", "MaxFlareColor1",
                               "m_bAllowLerp"})
        EXPECT_EQ(spRead->GetVariableValue(szName), written.GetVariableValue(szName)) << szName;
    // The dust does not load: reported, and the flares still draw without it.
    ASSERT_TRUE(spRead->IsInitialized());
    // The component read from the record is never passed to AddPostProcessor, yet the frame below
    // draws it: reading the record attaches it to the node.
    Sun(1.0f, 0.0f, 0.0f);
    const std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    // The missing texture leaves its sampler empty and the flare stays in the second one; it does
    // not move up.
    EXPECT_EQ(draws[0].m_Samplers, (std::vector<std::string>{"", "FX/flare.dds"}));

    // A version-0 record: no flare texture and none of the flare fields.
    VArchive old;
    old << uint8_t(0) << int32_t(0);
    old.WriteStringBinary("FX/dust.dds");
    // The first and third floats are the ring's radius and intensity, and the integer after them
    // is the additive blending flag, read back below as TRUE.
    old << 1.0f << 2.0f << 3.0f << int32_t(1) << 0.5f;
    VSmartPtr<CPostProcessCameraDust> spOld = new CPostProcessCameraDust;
    VArchive oldIn(old.GetBytes().data(), old.GetBytes().size(), "Old.vscene");
    spOld->Serialize(oldIn);
    EXPECT_FALSE(oldIn.HasError()) << oldIn.GetError();
    EXPECT_EQ(spOld->GetVariableValue("FlareTexture"), "");
    EXPECT_EQ(spOld->GetVariableValue("m_bAdditiveBlending"), "TRUE");
    EXPECT_EQ(spOld->GetVariableValue("m_fRingIntensity"), "3");

    // The first byte is the version and 3 is the newest one read. The rest of the record is still
    // good, so the error can only come from the number.
    bytes[0] = 4;
    VSmartPtr<CPostProcessCameraDust> spBad = new CPostProcessCameraDust;
    VArchive badIn(bytes.data(), bytes.size(), "Bad.vscene");
    spBad->Serialize(badIn);
    EXPECT_NE(badIn.GetError().find("camera dust record version 4"), std::string::npos) << badIn.GetError();
}

// A frame is drawn before any change, so the changes meet a component that has already initialised
// its pass and textures.
TEST_F(CCameraDustTest, ItsVariablesReachTheDrawAtOnceAndABadValueIsRefused)
{
    CPostProcessCameraDust* pDust = AddDust();
    Sun(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(pDust->GetPass()->GetBlendMode(), CPostProcessCameraDust::BLEND_ALPHA);
    EXPECT_TRUE(pDust->SetVariable("m_bAdditiveBlending", "TRUE"));
    // The pass has the new mode straight after SetVariable, before another frame is drawn.
    EXPECT_EQ(pDust->GetPass()->GetBlendMode(), CPostProcessCameraDust::BLEND_ADDITIVE);
    EXPECT_TRUE(pDust->SetVariable("m_fDebugShowIntensity", "1"));
    EXPECT_TRUE(pDust->SetVariable("MaxFlareColor2", "51,102,255,0"));
    // A texture changed after initialising is bound in its place.
    EXPECT_TRUE(pDust->SetVariable("DustTexture", "FX/flare.dds"));
    // A value that does not read is refused and changes nothing.
    EXPECT_FALSE(pDust->SetVariable("m_fRingRadius", "wide"));
    // Still the default, so the failed value was not stored in part.
    EXPECT_EQ(pDust->GetVariableValue("m_fRingRadius"), "1");
    const std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(Constant(draws[0], 1, "g_fDebug"), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f}));
    // Colours are given as 0 to 255 and reach the shader as 0 to 1: 51 / 255 = 0.2 and 102 / 255 =
    // 0.4.
    EXPECT_EQ(Constant(draws[0], 1, "g_vColorMaxFlare2"), (std::vector<float>{0.2f, 0.4f, 1.0f, 0.0f}));
    EXPECT_EQ(draws[0].m_Samplers, (std::vector<std::string>{"FX/flare.dds", "FX/flare.dds"}));
}

TEST_F(CCameraDustTest, EachRecordVersionReadsItsOwnFields)
{
    // Version 0: the dust texture and the ring; 1 adds the flare texture; 2 and 3 the flares
    // (an older record leaves them as the component was made).
    struct SCase
    {
        uint8_t m_uVersion;
        const char* m_szFlareTexture;
        // "0" is the value a newly made component has, and it stays when the record is too old to
        // hold the field.
        const char* m_szFlare2Intensity;
    };
    const SCase cases[] = {{0, "", "0"}, {1, "FX/flare.dds", "0"}, {2, "FX/flare.dds", "0.25"}, {3, "FX/flare.dds", "0.25"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_uVersion));
        VArchive record;
        record << c.m_uVersion << int32_t(0);
        record.WriteStringBinary("FX/dust.dds");
        // The flare texture's name sits between the dust texture and the ring's values. Reading it
        // for version 0, or skipping it for version 1, would shift every field after it.
        if (c.m_uVersion >= 1)
            record.WriteStringBinary("FX/flare.dds");
        record << 1.5f << 2.0f << 3.0f << int32_t(1) << 0.5f;
        // Versions 2 and 3 get the same fields here. The 0.25 before the last integer is flare 2's
        // intensity, the value checked below.
        if (c.m_uVersion >= 2)
            record << 2.0f << VColorRef{1, 2, 3, 4} << 3.0f << VColorRef{5, 6, 7, 8} << 0.1f << 1.0f << 1.0f << 1.0f
                   << 0.25f << int32_t(1);
        VSmartPtr<CPostProcessCameraDust> spRead = new CPostProcessCameraDust;
        VArchive in(record.GetBytes().data(), record.GetBytes().size(), "Scene.vscene");
        spRead->Serialize(in);
        EXPECT_FALSE(in.HasError()) << in.GetError();
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(spRead->GetVariableValue("DustTexture"), "FX/dust.dds");
        EXPECT_EQ(spRead->GetVariableValue("FlareTexture"), c.m_szFlareTexture);
        EXPECT_EQ(spRead->GetVariableValue("m_fRingRadius"), "1.5");
        EXPECT_EQ(spRead->GetVariableValue("m_fFlare2Intensity"), c.m_szFlare2Intensity);
    }
}

// Index 0 is a valid light, so it must not be taken to mean that no corona was found. Two lights
// have one here, and the search stops at the first.
TEST_F(CCameraDustTest, TheSunsCoronaIsTheFirstLightWithACoronaTheVeryFirstIncluded)
{
    CPostProcessCameraDust* pDust = AddDust();
    const float afDown[3] = {0.0f, 0.0f, -1.0f};
    VisLightSource_cl::CreateLight(2, afDown)->SetCorona(true);
    VisLightSource_cl::CreateLight(2, afDown)->SetCorona(true);
    ASSERT_TRUE(pDust->SetVariable("m_bAllowLerp", "TRUE"));
    Sun(1.0f, 0.0f, 0.0f);
    // This frame finds the corona and still draws at full strength, so the visibility is set only
    // after it.
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(pDust->GetCoronaLight(), 0);
    m_spNode->GetReferenceContext()->SetCoronaVisibility(0, 0.5f);
    const std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    // Flare 1 has intensity 1 and the sun is at the centre, so the value is the visibility of
    // light 0 itself.
    EXPECT_FLOAT_EQ(Constant(draws[0], 1, "g_vRadiusAndMultAndFlareIntensity")[2], 0.5f);
}
