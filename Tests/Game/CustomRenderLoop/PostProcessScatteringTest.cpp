// The scattering component on the headless engine: its scene-file records of every version,
// its variables as text, the constants of its two passes for a known sun and camera, the glow's
// colour as the camera turns, the glow's passes in the frame record, and what it does without
// its shaders, inactive, or outside a scene with a configuration.
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Several expected values below are worked out from this size but written as plain numbers, among
// them 1279, 719 and the sample counts 40 and 22. A change of size has to be carried over to them.
constexpr int VIEW_WIDTH = 1280;
constexpr int VIEW_HEIGHT = 720;

// A scattering record of a version, field by field as the game's scene files hold it.
std::vector<uint8_t> ScatteringRecord(uint8_t uVersion, int32_t iNode, int32_t iStepMode = 1, float fBlurPasses = 6.0f)
{
    // Nearly all values differ from one another, so a field read out of order shows up as a wrong
    // number. The version is written as given, even an invalid one: 0 gets the body of version 1,
    // and 4 that of version 3.
    VArchive ar;
    ar << uVersion << iNode;
    ar << 0.5f << 1.5f << 2.5f << 3.5f;                       // debug, sun curve, sun glow, third value
    ar << VColorRef{1, 2, 3, 4} << VColorRef{5, 6, 7, 8};     // sun colours
    ar << 10.0f << 11.0f << 12.0f << 13.0f << 14.0f << 15.0f;  // fog near height .. camera influence
    ar << VColorRef{20, 21, 22, 23} << VColorRef{24, 25, 26, 27};
    ar << 30.0f << 31.0f << 32.0f << 33.0f; // curve shape, far height, range far, range curve
    // A later version only appends to the one before, so the fields above have the same place in
    // all of them.
    if (uVersion >= 2)
    {
        // The glow's switch is stored as a 32-bit integer, and the number of blur passes as a
        // float although it is used as a whole number.
        ar << int32_t(1) << VColorRef{40, 41, 42, 43} << VColorRef{44, 45, 46, 47} << iStepMode << fBlurPasses << 48.0f
           << 49.0f;
    }
    if (uVersion >= 3)
        ar << VColorRef{50, 51, 52, 53} << 54.0f << 55.0f;
    return ar.GetBytes();
}

// A fixture with one node over a known view and a scene with a known light. Components come either
// from record bytes through Read or with the editor's defaults through AddDefault. The tests then
// call the two draw methods themselves and compare the recorded draws and constants with values
// worked out by hand.
class CPostProcessScatteringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        // The view: 1280 x 720, 90 by 60 degrees, clip planes 1 and 1000, at (10, 20, 30)
        // looking along x (y to its left, z up).
        m_spTarget = new VisRenderContext_cl("Target");
        m_spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("View", VIEW_WIDTH, VIEW_HEIGHT));
        m_spTarget->SetCamera(new VisContextCamera_cl);
        m_spTarget->GetCamera()->SetPosition(10.0f, 20.0f, 30.0f);
        m_spTarget->SetFOV(90.0f, 60.0f);
        m_spTarget->SetClipPlanes(1.0f, 1000.0f);
        m_spNode = new VForwardRenderingSystem(m_spTarget);
        // The node's reference context gets the same target as the view's context, so passes drawn
        // through it go into "View".
        m_spNode->GetReferenceContext()->SetRenderTarget(0, m_spTarget->GetRenderTarget(0));
        Vision::Renderer.SetRendererNode(0, m_spNode);
        // The tests call the draw methods directly, so they have to make this context current
        // themselves. The glow draws into a context of its own in between and is expected to
        // return to this one.
        m_spNode->GetReferenceContext()->Activate();
        // The direction is left unnormalised on purpose of the checks: the sun constant is
        // expected exactly as the scene holds it.
        SetScene(0, 1.0f, 0.0f, -1.0f);
    }
    void TearDown() override
    {
        // The global data is a single instance that outlives the fixture, so the scene is
        // deselected here rather than left chosen for the next test.
        CGlobalData::GetInstance()->m_session.m_currentScene = -1;
        Vision::Renderer.SetRendererNode(0, nullptr);
        m_spNode = nullptr;
        VisionTestAccess::ResetEngine();
    }

    // The current scene and its light direction.
    static void SetScene(int32_t iScene, float fX, float fY, float fZ)
    {
        CGlobalData* pGlobal = CGlobalData::GetInstance();
        pGlobal->m_session.m_currentScene = iScene;
        // An index outside the configurations still becomes the current scene, but has no
        // configuration to write to, so the direction given with it is ignored.
        if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
            return;
        SSceneConfig* pScene = pGlobal->m_gameData.GetSceneConfig(iScene);
        pScene->m_bSceneLightingApplied = true;
        pScene->m_vLightDir = OrvexVector3f(fX, fY, fZ);
    }

    // The camera turned about z to look along (fCos, fSin, 0).
    void TurnCamera(float fCos, float fSin)
    {
        // The columns are the camera's axes. For (0, 1) the first is (0, 1, 0) and the second (-1,
        // 0, 0); right is the second negated, so it lies along +x.
        VisMatrix3x3_cl m;
        m(0, 0) = fCos;
        m(1, 0) = fSin;
        m(0, 1) = -fSin;
        m(1, 1) = fCos;
        m(2, 2) = 1.0f;
        m_spTarget->GetCamera()->SetRotationMatrix(m);
    }

    // A component with the record's values, on the node when it names node 1.
    CPostProcessScattering* Read(const std::vector<uint8_t>& bytes, std::string* pError = nullptr)
    {
        CPostProcessScattering* pScattering = new CPostProcessScattering;
        // The tests work with the plain pointer, and a component whose record is bad or names no
        // node has no other owner. This reference keeps it alive until the fixture goes.
        m_Kept.emplace_back(pScattering);
        VArchive ar(bytes.data(), bytes.size(), "Scene.vscene");
        pScattering->Serialize(ar);
        // An empty text stands for a reading without a fault. A caller that passes no string does
        // not learn of one.
        if (pError)
            *pError = ar.HasError() ? ar.GetError() : "";
        return pScattering;
    }

    // A component of the defaults the editor gives, on the node.
    CPostProcessScattering* AddDefault()
    {
        CPostProcessScattering* pScattering = new CPostProcessScattering;
        for (int i = 0; i < pScattering->GetVariableCount(); ++i)
        {
            const VisVariable_cl* pVariable = pScattering->GetVariableAt(i);
            // Checks in passing that each variable accepts its own default as text.
            EXPECT_TRUE(pScattering->SetVariable(pVariable->GetName(), pVariable->GetDefaultValue().c_str()))
                << pVariable->GetName();
        }
        // Joining comes after the variables are set. The node then keeps the component alive, and
        // the plain pointer is good for as long as it does.
        m_spNode->AddPostProcessor(pScattering);
        return pScattering;
    }

    // Returns a copy, so draws already fetched stay valid after the frame record is cleared.
    static std::vector<VisRecordedPassDraw_t> PassDraws() { return VisionTestAccess::GetOpenFrame().m_PassDraws; }

    // Compares all four components. A missing constant ends only this helper, not the test that
    // called it, because a fatal check merely returns from the function it stands in.
    static void ExpectConstant(const VisRecordedPassDraw_t& draw, int iTable, const char* szName,
                               std::vector<float> expected)
    {
        const VisRecordedConstant_t* pConstant = draw.FindConstant(iTable, szName);
        ASSERT_NE(pConstant, nullptr) << szName;
        // Relative to the value: a far-plane corner a thousand units out is a thousand times
        // coarser in float steps than a colour near 1; 1e-4 absolute near 0.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(pConstant->m_af[i], expected[i], std::max(1e-4f, 1e-6f * std::fabs(expected[i])))
                << szName << "[" << i << "]";
    }

    VSmartPtr<VisRenderContext_cl> m_spTarget;
    VSmartPtr<VForwardRenderingSystem> m_spNode;
    // One reference for each component made by Read, whether or not it joined a node.
    std::vector<VSmartPtr<CPostProcessScattering>> m_Kept;
};
} // namespace

TEST_F(CPostProcessScatteringTest, RecordsOfEachVersionReadTheirFieldsAndTheLaterOnesDefaults)
{
    struct SCase
    {
        uint8_t m_uVersion;
        const char* m_szGlow;
        const char* m_szSunGlowColour;
        const char* m_szBlurPasses;
        const char* m_szTint;
        const char* m_szTintPow;
    };
    // Version 1 lacks the glow and the tint, version 2 only the tint. What stands in those columns
    // is supplied by the reading, since a new component holds zeros until something sets it.
    const SCase cases[] = {
        {1, "FALSE", "180,180,255,160", "4", "255,255,255,255", "1"},
        {2, "TRUE", "40,41,42,43", "6", "255,255,255,255", "1"},
        {3, "TRUE", "40,41,42,43", "6", "50,51,52,53", "54"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_uVersion));
        std::string sError;
        // Node 0 means no node, so the component reads cleanly and yet has no owner.
        CPostProcessScattering* pScattering = Read(ScatteringRecord(c.m_uVersion, 0), &sError);
        EXPECT_EQ(sError, "");
        EXPECT_EQ(pScattering->GetVariableValue("m_bBluuActive"), c.m_szGlow);
        EXPECT_EQ(pScattering->GetVariableValue("m_vBluuColorSun"), c.m_szSunGlowColour);
        EXPECT_EQ(pScattering->GetVariableValue("m_fBluuBlurPasses"), c.m_szBlurPasses);
        EXPECT_EQ(pScattering->GetVariableValue("m_vTintColor"), c.m_szTint);
        EXPECT_EQ(pScattering->GetVariableValue("m_fTintPow"), c.m_szTintPow);
        // The fields every version holds, in their order.
        EXPECT_EQ(pScattering->GetVariableValue("m_fDebugShowFogDensity"), "0.5");
        EXPECT_EQ(pScattering->GetVariableValue("m_fSunGlowSize"), "2.5");
        EXPECT_EQ(pScattering->GetVariableValue("m_vSunOuterColor"), "5,6,7,8");
        EXPECT_EQ(pScattering->GetVariableValue("m_fFogNearHeight"), "10");
        EXPECT_EQ(pScattering->GetVariableValue("m_fFogCameraInfluence"), "15");
        EXPECT_EQ(pScattering->GetVariableValue("m_vFogNearColor"), "24,25,26,27");
        EXPECT_EQ(pScattering->GetVariableValue("m_fFogRangeCurve"), "33");
        EXPECT_EQ(pScattering->GetOwner(), nullptr);
    }
    // A version-1 record's glow is off and never drawn.
    CPostProcessScattering* pOld = Read(ScatteringRecord(1, 1));
    // This record names node 1 and so is drawable. The glow pass answers false because the glow is
    // off, not because shaders are missing, as the scattering pass shows.
    ASSERT_TRUE(pOld->IsInitialized());
    EXPECT_FALSE(pOld->DrawGlowPass());
    EXPECT_TRUE(pOld->DrawScatteringPass());
}

TEST_F(CPostProcessScatteringTest, AWrittenRecordReadsBackTheSameAndJoinsItsNode)
{
    // Step mode 0 and 5 passes differ from the helper's usual 1 and 6, and 5 also differs from the
    // default of 4, so a value that was not really read would be noticed.
    CPostProcessScattering* pFirst = Read(ScatteringRecord(3, 1, 0, 5.0f));
    ASSERT_EQ(pFirst->GetOwner(), m_spNode.GetPtr());
    VArchive out;
    pFirst->Serialize(out);
    // Byte for byte the same, node number included: writing gives a record of version 3 that names
    // the node the component is on.
    EXPECT_EQ(out.GetBytes(), ScatteringRecord(3, 1, 0, 5.0f));

    // The record was written while the component was on the node, so it still names node 1. Taking
    // the first one off leaves the second alone there.
    m_spNode->RemovePostProcessor(pFirst);
    EXPECT_FALSE(pFirst->IsInitialized());
    EXPECT_EQ(pFirst->GetOwner(), nullptr);
    CPostProcessScattering* pSecond = Read(out.GetBytes());
    EXPECT_EQ(pSecond->GetOwner(), m_spNode.GetPtr());
    EXPECT_TRUE(pSecond->IsInitialized());
    EXPECT_EQ(pSecond->GetBlurPasses(), 5);
    // The removed component is no longer initialised, but m_Kept holds it and its variables keep
    // their values, so the two can be compared.
    for (int i = 0; i < pFirst->GetVariableCount(); ++i)
    {
        const char* szName = pFirst->GetVariableAt(i)->GetName();
        EXPECT_EQ(pSecond->GetVariableValue(szName), pFirst->GetVariableValue(szName)) << szName;
    }
}

TEST_F(CPostProcessScatteringTest, BadRecordsAreFaultsOfTheArchiveAndJoinNoNode)
{
    struct SCase
    {
        const char* m_szWhat;
        std::vector<uint8_t> m_Bytes;
        const char* m_szFault;
    };
    std::vector<uint8_t> cut = ScatteringRecord(3, 1);
    // Three bytes fewer cut into the last float, with everything before it whole. The node number
    // has long been read by then, so a component that joined before reaching the end of the record
    // would be caught here.
    cut.resize(cut.size() - 3);
    // Nodes 17 and -1 are faults of the record itself, unlike node 2 in the next test, which reads
    // well but is not there.
    const SCase cases[] = {
        {"version 0", ScatteringRecord(0, 1), "version 0 is not 1 to 3"},
        {"version 4", ScatteringRecord(4, 1), "version 4 is not 1 to 3"},
        {"node 17", ScatteringRecord(3, 17), "renderer node 17"},
        {"node -1", ScatteringRecord(3, -1), "renderer node -1"},
        {"glow type 2", ScatteringRecord(3, 1, 2), "glow type 2 is not 0 or 1"},
        {"cut short", cut, "offset"},
        {"empty", {}, "offset"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        std::string sError;
        CPostProcessScattering* pScattering = Read(c.m_Bytes, &sError);
        // Only a part of the message is looked for, so its other wording may change.
        EXPECT_NE(sError.find(c.m_szFault), std::string::npos) << sError;
        EXPECT_EQ(pScattering->GetOwner(), nullptr);
        EXPECT_FALSE(pScattering->IsInitialized());
    }
    // Most of the records name node 1, which exists, so the count shows that none of them slipped
    // onto it.
    EXPECT_EQ(m_spNode->GetPostProcessorCount(), 0);
}

TEST_F(CPostProcessScatteringTest, ANodeThatDoesNotExistOrHugeBlurPassesAreReportedAndSurvived)
{
    // Node 2 would be index 1 of the renderer, which SetUp leaves empty. The component survives
    // without an owner, and the engine's report says why.
    CPostProcessScattering* pNowhere = Read(ScatteringRecord(3, 2));
    EXPECT_EQ(pNowhere->GetOwner(), nullptr);
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("names renderer node 2, which does not exist"));

    // 1e30 does not fit into an int, and converting it would be undefined, so the limit has to be
    // applied while the number is still a float.
    CPostProcessScattering* pHuge = Read(ScatteringRecord(3, 1, 0, 1.0e30f));
    EXPECT_EQ(pHuge->GetBlurPasses(), CPostProcessScattering::MAX_BLUR_PASSES);
    // The stored variable is limited too, not just the number of passes drawn.
    EXPECT_EQ(pHuge->GetVariableValue("m_fBluuBlurPasses"), "32");
}

// The variable set by name is clamped as the scene file's value is: more than the most is said
// and becomes the most; below none draws none; the passes drawn follow, initialised or not.
TEST_F(CPostProcessScatteringTest, BlurPassesSetByNameAreClampedAsTheSceneFilesAre)
{
    // One component is initialised on the node and the other is a bare object without any, so the
    // limit is shown not to depend on the shaders.
    CPostProcessScattering* pInitialised = AddDefault();
    CPostProcessScattering plain;
    for (CPostProcessScattering* pScattering : {pInitialised, &plain})
    {
        // The rows sit around the limit: 33 is cut to 32 with a message, while 32 itself passes
        // silently. 6.5 draws 6 passes but is kept as 6.5, and a negative value draws none, yet
        // keeps its text and is not reported.
        const struct
        {
            const char* m_szValue;
            int m_iPasses;
            const char* m_szKept;
            bool m_bSaid;
        } rows[] = {
            {"1e30", CPostProcessScattering::MAX_BLUR_PASSES, "32", true},
            {"33", CPostProcessScattering::MAX_BLUR_PASSES, "32", true},
            {"32", CPostProcessScattering::MAX_BLUR_PASSES, "32", false},
            {"6.5", 6, "6.5", false},
            {"-1e30", 0, "-1e+30", false},
        };
        for (const auto& row : rows)
        {
            std::vector<std::string> vBadInput;
            const OrvexBadInputSink previous =
                OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
            EXPECT_TRUE(pScattering->SetVariable("m_fBluuBlurPasses", row.m_szValue)) << row.m_szValue;
            // The sink refers to the vector of this row, so the former one is put back before that
            // vector goes. It also happens before the ASSERT below, which could otherwise leave
            // the test with the sink still in place.
            OrvexSetBadInputSink(previous);
            EXPECT_EQ(pScattering->GetBlurPasses(), row.m_iPasses) << row.m_szValue;
            EXPECT_EQ(pScattering->GetVariableValue("m_fBluuBlurPasses"), row.m_szKept) << row.m_szValue;
            ASSERT_EQ(vBadInput.size(), row.m_bSaid ? 1u : 0u) << row.m_szValue;
            if (row.m_bSaid)
            {
                EXPECT_NE(vBadInput[0].find("are more than 32; using 32"), std::string::npos) << vBadInput[0];
            }
        }
    }
}

TEST_F(CPostProcessScatteringTest, VariablesAreTheFieldsAsTextAndRefuseValuesOfAnotherKind)
{
    // Never placed on a node: setting and reading variables works without shaders.
    CPostProcessScattering scattering;
    struct SCase
    {
        const char* m_szName;
        const char* m_szValue;
        bool m_bTaken;
        const char* m_szAfter;
    };
    // The rows run in order on one component, so after a refused value the last column shows what
    // an earlier row left. 1e60 is beyond the range of a float and 256 beyond that of a colour
    // byte. Colours may be separated by commas or slashes but are given back with commas.
    const SCase cases[] = {
        {"m_fFogRangeNear", "2500.5", true, "2500.5"},
        {"m_fFogRangeNear", "far", false, "2500.5"},
        {"m_fFogRangeNear", "1e60", false, "2500.5"},
        {"m_vFogNearColor", "1,2,3,4", true, "1,2,3,4"},
        {"m_vFogNearColor", "255/0/128/7", true, "255,0,128,7"},
        {"m_vFogNearColor", "1,2,3", false, "255,0,128,7"},
        {"m_vFogNearColor", "1,2,3,256", false, "255,0,128,7"},
        {"m_bBluuActive", "TRUE", true, "TRUE"},
        {"m_bBluuActive", "yes", false, "TRUE"},
        {"m_iBluuStepMode", "Precise", true, "Precise"},
        {"m_iBluuStepMode", "Rough", false, "Precise"},
        {"m_fNoSuchThing", "1", false, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_szName) + " = " + c.m_szValue);
        EXPECT_EQ(scattering.SetVariable(c.m_szName, c.m_szValue), c.m_bTaken);
        EXPECT_EQ(scattering.GetVariableValue(c.m_szName), c.m_szAfter);
    }
    // A new component's fields are zero until its variables are set.
    EXPECT_EQ(CPostProcessScattering().GetVariableValue("m_fFogDistanceHeight"), "0");
    EXPECT_EQ(CPostProcessScattering().GetVariableValue("m_vTintColor"), "0,0,0,0");
}

TEST_F(CPostProcessScatteringTest, TheScatteringPassTakesTheFogSunAndFarPlaneOfAKnownView)
{
    CPostProcessScattering* pScattering = AddDefault();
    ASSERT_TRUE(pScattering->IsInitialized());
    TurnCamera(0.0f, 1.0f); // looking along y: x to its right
    ASSERT_TRUE(pScattering->DrawScatteringPass());

    const std::vector<VisRecordedPassDraw_t> draws = PassDraws();
    ASSERT_EQ(draws.size(), 1u);
    const VisRecordedPassDraw_t& draw = draws[0];
    EXPECT_EQ(draw.m_sEffect, "Scattering");
    EXPECT_TRUE(draw.m_bFullScreen);
    // The draw names no texture of its own: the picture comes in through sampler 0 and the depth
    // through sampler 1.
    EXPECT_EQ(draw.m_sTexture, "");
    ASSERT_EQ(draw.m_Samplers.size(), 2u);
    EXPECT_EQ(draw.m_Samplers[1], "Target scene depth");
    EXPECT_NE(draw.m_Samplers[0], "");
    ExpectConstant(draw, 1, "g_vClipDistance", {1.0f, 1000.0f, 0.0f, 0.0f});
    ExpectConstant(draw, 1, "g_vSunDir", {1.0f, 0.0f, -1.0f, 0.0f}); // as the scene stores it
    ExpectConstant(draw, 1, "g_vSunParams", {1.0f, 2000.0f, 0.0f, 0.0f});
    // Colour bytes are divided by 255, alpha included. The glow's alpha is treated differently, as
    // its own test shows.
    ExpectConstant(draw, 1, "g_vSunCenterColor", {1.0f, 234 / 255.0f, 0.0f, 73 / 255.0f});
    ExpectConstant(draw, 1, "g_vFogParams", {0.0f, 5000.0f, 1000.0f, 0.7f});
    ExpectConstant(draw, 1, "g_vFogParams2", {2.0f, 0.0f, 1.0f, 2000.0f});
    ExpectConstant(draw, 1, "g_vFogParams3", {500.0f, 3.0f, 5000.0f, 1.0f});
    ExpectConstant(draw, 1, "g_vFogHorizonColor", {174 / 255.0f, 180 / 255.0f, 186 / 255.0f, 1.0f});
    // The far plane 1000 ahead along y, 1000 to each side (90 degrees) and tan(30) x 1000 up
    // and down, from the camera at (10, 20, 30).
    const float fUp = 1000.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    // The centre of the far plane is (10, 1020, 30). Going 1000 to the left and about 577.35 up
    // from there gives (-990, 1020, 607.35).
    ExpectConstant(draw, 1, "g_vTopLeftFarCorner", {10.0f - 1000.0f, 20.0f + 1000.0f, 30.0f + fUp, 0.0f});
    // The two spans are the full width and height of the far plane, to the right and downwards, so
    // adding them to the top left corner gives the other corners. The width is 2 x 1000, the
    // height about 1154.7.
    ExpectConstant(draw, 1, "g_vRightFarClip", {2000.0f, 0.0f, 0.0f, 0.0f});
    ExpectConstant(draw, 1, "g_vDownFarClip", {0.0f, 0.0f, -2.0f * fUp, 0.0f});
    for (int i = 0; i < 3; ++i)
    {
        // The getter must give exactly the numbers that were drawn, hence the comparison without a
        // tolerance.
        const VisVector4_t& v = pScattering->GetFogParams(i);
        const VisRecordedConstant_t* pDrawn = draw.FindConstant(1, i == 0 ? "g_vFogParams" : i == 1 ? "g_vFogParams2" : "g_vFogParams3");
        ASSERT_NE(pDrawn, nullptr);
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.z, v.w}),
                  (std::vector<float>{pDrawn->m_af[0], pDrawn->m_af[1], pDrawn->m_af[2], pDrawn->m_af[3]}));
    }
    // A rolled camera (up along -y, right along -z): the far plane turns with it.
    VisMatrix3x3_cl mRolled;
    // As columns: forward (1, 0, 0), second axis (0, 0, 1), up (0, -1, 0). Right is the second
    // axis negated, (0, 0, -1).
    mRolled(0, 0) = 1.0f;
    mRolled(2, 1) = 1.0f;
    mRolled(1, 2) = -1.0f;
    mRolled(1, 1) = 0.0f;
    mRolled(2, 2) = 0.0f;
    m_spTarget->GetCamera()->SetRotationMatrix(mRolled);
    VisionTestAccess::ClearFrameRecord();
    ASSERT_TRUE(pScattering->DrawScatteringPass());
    // The centre is now (1010, 20, 30). Left is +z, which gives 1030, and up is -y, which gives 20
    // - 577.35.
    ExpectConstant(PassDraws().at(0), 1, "g_vTopLeftFarCorner", {10.0f + 1000.0f, 20.0f - fUp, 30.0f + 1000.0f, 0.0f});
    ExpectConstant(PassDraws().at(0), 1, "g_vRightFarClip", {0.0f, 0.0f, -2000.0f, 0.0f});
    // In the game the picture is copied into the pass's scene colour first.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // The record was cleared before the second draw, so this is the one copy that belongs to it.
    // The pass draws over the view it also needs to read, so sampler 0 must be the copy.
    ASSERT_EQ(frame.m_Resolves.size(), 1u);
    ASSERT_EQ(frame.m_PassDraws.size(), 1u);
    EXPECT_EQ(frame.m_Resolves[0].m_sTexture, frame.m_PassDraws[0].m_Samplers[0]);
}

TEST_F(CPostProcessScatteringTest, OutsideAConfiguredSceneTheSunIsLeftAsItWas)
{
    CPostProcessScattering* pScattering = AddDefault();
    // The first draw takes over the light of scene 0, (1, 0, -1), which the later draws must go on
    // using.
    ASSERT_TRUE(pScattering->DrawScatteringPass());
    // Just below the range, the first index past its end, and one far outside.
    for (int32_t iScene : {-1, static_cast<int32_t>(SCENE_CONFIG_COUNT), 1000})
    {
        SCOPED_TRACE(iScene);
        // Scene 0 gets another direction before the invalid index is chosen. A pass that fell back
        // to scene 0 would then show (0, 1, 0) instead of the old sun.
        SetScene(0, 0.0f, 1.0f, 0.0f);
        SetScene(iScene, 0.0f, 0.0f, 0.0f);
        VisionTestAccess::ClearFrameRecord();
        ASSERT_TRUE(pScattering->DrawScatteringPass());
        ExpectConstant(PassDraws().at(0), 1, "g_vSunDir", {1.0f, 0.0f, -1.0f, 0.0f});
    }
}

TEST_F(CPostProcessScatteringTest, TheGlowColourTurnsFromTheBackColourToTheSunsWithTheCamerasHeading)
{
    CPostProcessScattering* pScattering = AddDefault();
    // Sun (180,180,255,160), back (153,179,255,80); the sun lies along x.
    struct SCase
    {
        float m_fCos;
        float m_fSin;
        VColorRef m_Expected;
    };
    // The rows fit a sun share of (cos + 1) / 2 over the level heading. Across the sun, red is
    // (180 + 153) / 2 = 166.5, cut to 166, and alpha (160 + 80) / 2 = 120. The sun's downward part
    // does not count, or facing it along x would not give its full colour.
    const SCase cases[] = {
        {1.0f, 0.0f, {180, 180, 255, 160}},  // towards the sun
        {0.0f, 1.0f, {166, 179, 255, 120}},  // across it: the mean, truncated
        {0.0f, -1.0f, {166, 179, 255, 120}},
        {-1.0f, 0.0f, {153, 179, 255, 80}},  // away from it
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_fCos << ", " << c.m_fSin);
        TurnCamera(c.m_fCos, c.m_fSin);
        ASSERT_TRUE(pScattering->DrawGlowPass());
        EXPECT_EQ(pScattering->GetGlowColour(), c.m_Expected);
    }
    // The colour reaches the final stage with its alpha over 128.
    const VisRecordedPassDraw_t final = PassDraws().back();
    // The record was not cleared between the rows, so the last draw is the final stage of the last
    // one, the camera turned away from the sun.
    EXPECT_EQ(final.m_sTechnique, "FinalStage");
    // An alpha of 80 becomes 80 / 128 = 0.625, while red, green and blue are divided by 255.
    ExpectConstant(final, 1, "g_vColor", {153 / 255.0f, 179 / 255.0f, 1.0f, 80 / 128.0f});
}

TEST_F(CPostProcessScatteringTest, TheGlowClampsBlursAsOftenAsAskedAndLaysTheTargetOverTheView)
{
    CPostProcessScattering* pScattering = AddDefault();
    // With 0 the clamp and the final stage must still run. The 2 comes last because the constants
    // checked after the loop need blur draws to look at.
    for (int iPasses : {0, 2})
    {
        SCOPED_TRACE(iPasses);
        ASSERT_TRUE(pScattering->SetVariable("m_fBluuBlurPasses", std::to_string(iPasses).c_str()));
        VisionTestAccess::ClearFrameRecord();
        ASSERT_TRUE(pScattering->DrawGlowPass());
        // Technique, pass and context joined in one text for each draw, so a single comparison
        // covers the order of the passes and where each was drawn.
        std::vector<std::string> techniques;
        for (const VisRecordedPassDraw_t& draw : PassDraws())
            techniques.push_back(draw.m_sTechnique + "/" + std::to_string(draw.m_iPass) + "@" + draw.m_sContext);
        std::vector<std::string> expected = {"ClampZ/0@Scattering glow"};
        // One blur is two draws, pass 0 along x and pass 1 along y, as their texel steps further
        // down show.
        for (int i = 0; i < iPasses; ++i)
        {
            expected.push_back("Blur/0@Scattering glow");
            expected.push_back("Blur/1@Scattering glow");
        }
        expected.push_back("FinalStage/0@Target scene");
        EXPECT_EQ(techniques, expected);
        // Each blur reads a fresh copy of the target, and one more copy closes the glow.
        EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_Resolves.size(), static_cast<size_t>(2 * iPasses + 1));
        const VisRecordedPassDraw_t final = PassDraws().back();
        // The final stage covers the whole view, although the glow was gathered in a much smaller
        // target.
        EXPECT_EQ(final.m_afRect[2], static_cast<float>(VIEW_WIDTH));
        EXPECT_EQ(final.m_afRect[3], static_cast<float>(VIEW_HEIGHT));
        // The glow switches to its own context and must put the former one back, or whatever is
        // drawn next would land in the glow's target.
        EXPECT_EQ(VisRenderContext_cl::GetCurrentContext(), m_spNode->GetReferenceContext());
    }
    // The glow's constants for a 1280 x 720 view over the 32 x 32 target.
    const std::vector<VisRecordedPassDraw_t> draws = PassDraws();
    // These draws are those of the last round, with two blurs: index 0 is the clamp, 1 and 2 the
    // first blur's two passes. The clamp works in texels of the view, over 1279 and 719, and the
    // blurs in those of the target, over 32 - 1 = 31.
    ExpectConstant(draws[0], 0, "g_vHalfTexel", {0.5f / 1279.0f, 0.5f / 719.0f, 0.0f, 0.0f});
    ExpectConstant(draws[0], 1, "g_vTexelStep", {1.0f / 1279.0f, 1.0f / 719.0f, 0.0f, 0.0f});
    // View size over target size, cut to whole numbers: 1280 / 32 = 40 and 720 / 32 = 22.5, which
    // gives 22.
    ExpectConstant(draws[0], 1, "g_vSamples", {40.0f, 22.0f, 0.0f, 0.0f});
    ExpectConstant(draws[0], 1, "g_fStep", {1.0f, 0.0f, 0.0f, 0.0f});
    ExpectConstant(draws[1], 0, "g_vHalfTexel", {0.5f / 31.0f, 0.5f / 31.0f, 0.0f, 0.0f});
    // The default step mode moves 2.5 texels at a time, and the double step is twice that, 5.
    ExpectConstant(draws[1], 1, "g_vTexelStep", {2.5f / 31.0f, 0.0f, 0.0f, 0.0f});
    ExpectConstant(draws[1], 1, "g_vTexelStepDouble", {5.0f / 31.0f, 0.0f, 0.0f, 0.0f});
    ExpectConstant(draws[2], 1, "g_vTexelStep", {0.0f, 2.5f / 31.0f, 0.0f, 0.0f});
    ExpectConstant(draws[2], 1, "g_vTexelStepDouble", {0.0f, 5.0f / 31.0f, 0.0f, 0.0f});
    ExpectConstant(draws.back(), 1, "g_vFallOff", {30.0f, 20.0f, 0.0f, 0.0f});
    // A precise glow steps one texel; the change takes effect at once.
    ASSERT_TRUE(pScattering->SetVariable("m_iBluuStepMode", "Precise"));
    VisionTestAccess::ClearFrameRecord();
    ASSERT_TRUE(pScattering->DrawGlowPass());
    // Index 1 is again the first blur pass, since the number of passes is still 2 from the loop
    // above.
    ExpectConstant(PassDraws()[1], 1, "g_vTexelStep", {1.0f / 31.0f, 0.0f, 0.0f, 0.0f});
}

TEST_F(CPostProcessScatteringTest, WithoutItsShadersOrSwitchedOffItDrawsNothing)
{
    // Switched off: the render loop draws neither pass; the glow alone can be off.
    CPostProcessScattering* pScattering = AddDefault();
    VSmartPtr<CCustomRenderLoop> spLoop = new CCustomRenderLoop;
    // The loop is run by hand here, outside the renderer's own frame, so the node whose components
    // it draws has to be made the current one first.
    Vision::Renderer.SetCurrentRendererNode(m_spNode);
    pScattering->SetActive(false);
    spLoop->OnDoRenderLoop(nullptr);
    // Switching the component off also stops the scattering pass, unlike m_bBluuActive below,
    // which stops only the glow.
    EXPECT_EQ(spLoop->GetScatteringPasses(), 0);
    pScattering->SetActive(true);
    ASSERT_TRUE(pScattering->SetVariable("m_bBluuActive", "FALSE"));
    spLoop->OnDoRenderLoop(nullptr);
    EXPECT_EQ(spLoop->GetScatteringPasses(), 1);
    EXPECT_EQ(spLoop->GetGlowPasses(), 0);
    // In the game the engine's own run of the component draws nothing.
    VisionTestAccess::ClearFrameRecord();
    // The component is active on this node, so the engine does run it here. Its draws are made by
    // the render loop, and a draw from this run would be a second one.
    m_spNode->RenderContexts();
    for (const VisRecordedPassDraw_t& draw : PassDraws())
        EXPECT_NE(draw.m_sEffect, "Scattering");

    // Without its library the component stays uninitialised.
    VisionTestAccess::ResetEngine();
    RegisterVNEffectClasses();
    // An empty folder serves as the data directory, so the search has a valid place to look but
    // finds no shader library there.
    TestSupport::CTemporaryFolder empty;
    ASSERT_TRUE(Vision::File.AddDataDirectory(empty.String().c_str()));
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(m_spTarget);
    CPostProcessScattering* pLost = new CPostProcessScattering;
    spNode->AddPostProcessor(pLost);
    // With a context current, as in the other tests, the false results below come from the missing
    // shaders and not from the lack of a place to draw.
    spNode->GetReferenceContext()->Activate();
    EXPECT_FALSE(pLost->IsInitialized());
    EXPECT_FALSE(pLost->DrawScatteringPass());
    EXPECT_FALSE(pLost->DrawGlowPass());
    EXPECT_TRUE(PassDraws().empty());
}
