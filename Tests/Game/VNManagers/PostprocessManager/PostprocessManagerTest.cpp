// The screen-look request manager over a renderer node with tone mapping and glow: requests
// bound to the current scene's blocks, the priority walk with its lerps and sums, transition
// times from weights and change-back times, real-time transitions under slow motion, the sun
// glare following the corona, the components written with the tint in B, G, R, A order, and
// a scene without settings binding nothing.
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Vision/Scene/VisLightSource.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>

namespace
{
using PM = CPostprocessManager;

// Each test gets renderer node 0 replaced by a node with known tone mapping and glow, scene 0 as
// the current one and no world offsets. The usual path is Settings to fill the scene's record,
// then a manager built on it, then requests, then Settle or single steps, and last a look at the
// components.
class CPostprocessManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        // Node 0, the current scene and the record of scene 0 are global state, so they are saved
        // here and put back by TearDown.
        m_spSaved = Vision::Renderer.GetRendererNode(0);
        m_spContext = new VisRenderContext_cl("LookView");
        m_spNode = new VForwardRenderingSystem(m_spContext);
        m_pTone = new VPostProcessToneMapping;
        // This is the base that the requests blend from: type 1, saturation 1, contrast 1 and a
        // white tint. The expected values in the tests are worked out from it.
        m_pTone->SetToneMapping(1, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f);
        m_pGlow = new VPostProcessGlow;
        m_pGlow->SetBlurPasses(4);
        // Bias -0.1, exponent 2 and scale 0.8, together with the 4 blur passes, form the glow's
        // starting point.
        m_pGlow->SetGlowParameters(-0.1f, 2.0f, 0.8f);
        m_spNode->AddPostProcessor(m_pTone);
        m_spNode->AddPostProcessor(m_pGlow);
        Vision::Renderer.SetRendererNode(0, m_spNode);
        m_pGlobal = CGlobalData::GetInstance();
        ASSERT_NE(m_pGlobal, nullptr);
        m_iSavedScene = m_pGlobal->m_session.m_currentScene;
        m_SavedData = m_pGlobal->m_postProcessData[0];
        // The first of these offsets is added to the base saturation, so a leftover value would
        // shift the results of the other tests.
        for (float& fOffset : m_pGlobal->m_physicsData.m_afWorldValues)
            fOffset = 0.0f;
        m_pGlobal->m_session.m_currentScene = 0;
    }
    void TearDown() override
    {
        // The globals are put back first, then the references are dropped, and the engine goes
        // last, so that no render object held here outlives it.
        m_pGlobal->m_session.m_currentScene = m_iSavedScene;
        m_pGlobal->m_postProcessData[0] = m_SavedData;
        Vision::Renderer.SetRendererNode(0, m_spSaved);
        // Glares and lights sit in global lists; a sun left behind could switch on the glare in a
        // later test.
        VisSunGlareManager_cl::RemoveAllGlares();
        VisLightSource_cl::RemoveAllLights();
        m_spSaved = nullptr;
        m_spNode = nullptr;
        m_spContext = nullptr;
        CEngineFixture::TearDown();
    }

    // The scene's settings from XML blocks.
    void Settings(const std::string& sBlocks)
    {
        const std::string sText = "<PostProcessSettings>" + sBlocks + "</PostProcessSettings>";
        TiXmlDocument document;
        // A failed ASSERT returns from this helper but not from the test that called it, which
        // then runs on with the old record.
        ASSERT_TRUE(CXmlLoader::Parse(sText.data(), sText.size(), 65536, document, "test.xml"));
        // The record starts afresh, so blocks read by an earlier call do not linger when a test
        // changes its settings in a loop.
        m_pGlobal->m_postProcessData[0] = CPostProcessData();
        m_pGlobal->m_postProcessData[0].ReadXml(document.FirstChildElement("PostProcessSettings"), 0);
    }

    // Runs the transitions to their end and writes them.
    static void Settle(PM& manager)
    {
        // 100 seconds is longer than any transition the tests settle. Advancing moves the
        // progress, and the application after it is what writes the end state to the components.
        manager.AdvanceTransitions(100.0f);
        manager.ApplyForViewport(0);
    }

    CGlobalData* m_pGlobal = nullptr;
    int32_t m_iSavedScene = -1;
    CPostProcessData m_SavedData;
    // Holds the replaced node alive until TearDown hands it back to the renderer.
    VSmartPtr<IVRendererNode> m_spSaved;
    VSmartPtr<VisRenderContext_cl> m_spContext;
    // This reference keeps the node and its two components alive even when a test takes the node
    // away from the renderer, so m_pTone and m_pGlow stay valid.
    VSmartPtr<VForwardRenderingSystem> m_spNode;
    VPostProcessToneMapping* m_pTone = nullptr; // the node's
    VPostProcessGlow* m_pGlow = nullptr;        // the node's
};

// Shared by several tests, which rely on its numbers: a change time of 0.2, a minimum change-back
// time of 0.7 and a saturation of 0.25.
const char* const PAUSE_BLOCK =
    "<Pause change_time='0.2' min_change_back_time='0.7' priority='7'>"
    "<ToneMapping enabled='true' saturation='0.25' contrast='2.0' brightness='0.08' tint_R='215' tint_G='218' "
    "tint_B='230' type='SCALE_MAP'/></Pause>";
} // namespace

TEST_F(CPostprocessManagerTest, OnlyTheBaseRequestKeepsTheComponentsOwnState)
{
    Settings(PAUSE_BLOCK);
    // With no request listed, the base saturation of 1 plus this offset gives the 1.5 expected
    // below; contrast keeps its 1.
    m_pGlobal->m_physicsData.m_afWorldValues[0] = 0.5f;
    PM manager(nullptr);
    EXPECT_EQ(manager.GetListCount(), 1);
    // Kind -1 marks the base entry, which is in the list from the start and counts as one.
    EXPECT_EQ(manager.GetListedKind(0), -1);
    // The offsets reach the screen at the first update and application.
    manager.Update(0.0f);
    manager.ApplyForViewport(0);
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 1.5f);
    EXPECT_FLOAT_EQ(m_pTone->GetContrast(), 1.0f);
    EXPECT_EQ(m_pTone->GetToneMapType(), 1);
    EXPECT_EQ(manager.GetGlowEffect().GetTarget().m_iBlurPasses, 4);
    EXPECT_FLOAT_EQ(manager.GetGlowEffect().GetTarget().m_fScale, 0.8f);
}

// The edge cases of adding and removing, each from a fresh manager.
TEST_F(CPostprocessManagerTest, RequestEdgeCases)
{
    struct SCase
    {
        const char* m_szName;
        const char* m_szBlocks;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*m_pfnRun)(PM& manager);
        bool m_bPauseListed;
        float m_fWeight;
        float m_fDuration; // of the last tone-mapping transition
        int m_iTransitions;
    };
    // The cases keep bare pointers into these strings, so both must live at least as long as the
    // array.
    static const std::string sLerpless =
        "<Pause change_time='2' allow_lerp='false'><ToneMapping enabled='true'/></Pause>";
    static const std::string sNothing = "<Pause change_time='2'><ToneMapping enabled='false'/><Glow/></Pause>";
    // The durations follow from the change in weight times the change time: 0.5 x 0.2 = 0.1 for a
    // first request, (0.75 - 0.5) x 0.2 = 0.05 for a raised one. An explicit time is used as it
    // stands. Repeating a weight keeps the first transition with its 3 seconds, not 9. Adding and
    // then removing counts as two transitions. The weight that is not a number still gets the
    // request listed, with a transition of length 0.
    const SCase aCases[] = {
        {"a block without an enabled group does nothing", sNothing.c_str(),
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 1.0f, -1.0f); m.RemoveRequest(PM::PAUSE, -1.0f); }, false, 0.0f,
         0.0f, 0},
        {"a negative time blends in over weight x change time", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 0.5f, -1.0f); }, true, 0.5f, 0.1f, 1},
        {"the same weight again starts nothing", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 0.5f, 3.0f); m.AddRequest(PM::PAUSE, nullptr, 0.5f, 9.0f); }, true,
         0.5f, 3.0f, 1},
        {"another weight blends over the change", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 0.5f, 3.0f); m.AddRequest(PM::PAUSE, nullptr, 0.75f, -1.0f); },
         true, 0.75f, 0.05f, 2},
        {"without lerp the weight is 1", sLerpless.c_str(),
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 0.3f, -1.0f); }, true, 1.0f, 2.0f, 1},
        {"a negative removal time is the minimum change-back time", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 1.0f, 0.0f); m.RemoveRequest(PM::PAUSE, -1.0f); }, false, 0.0f,
         0.7f, 2},
        {"a removal time of 0 is taken as given", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, 1.0f, 0.5f); m.RemoveRequest(PM::PAUSE, 0.0f); }, false, 0.0f,
         0.0f, 2},
        {"removing what is not listed does nothing", PAUSE_BLOCK, [](PM& m) { m.RemoveRequest(PM::PAUSE, 1.0f); },
         false, 0.0f, 0.0f, 0},
        {"a kind outside the seven does nothing", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(7, nullptr, 1.0f, 1.0f); m.AddRequest(-1, nullptr, 1.0f, 1.0f); }, false, 0.0f, 0.0f,
         0},
        {"a weight that is not a number counts as 0", PAUSE_BLOCK,
         [](PM& m) { m.AddRequest(PM::PAUSE, nullptr, std::nanf(""), -1.0f); }, true, 0.0f, 0.0f, 1},
    };
    for (const SCase& test : aCases)
    {
        SCOPED_TRACE(test.m_szName);
        Settings(test.m_szBlocks);
        // Transitions are counted over the manager's life, so each case needs its own.
        PM manager(nullptr);
        test.m_pfnRun(manager);
        EXPECT_EQ(manager.IsRequested(PM::PAUSE), test.m_bPauseListed);
        EXPECT_FLOAT_EQ(manager.GetWeight(PM::PAUSE), test.m_fWeight);
        EXPECT_EQ(manager.GetTransitionCount(), test.m_iTransitions);
        // Where nothing was started there is no last transition whose duration could be compared.
        if (test.m_iTransitions > 0)
        {
            EXPECT_FLOAT_EQ(manager.GetToneMappingEffect().GetDuration(), test.m_fDuration);
        }
    }
}

TEST_F(CPostprocessManagerTest, OfTwoRequestsOfEqualPriorityTheLaterHasTheLastWord)
{
    Settings("<Death priority='4'><ToneMapping enabled='true' saturation='0.1'/></Death>"
             "<AceMode priority='4'><ToneMapping enabled='true' saturation='0.9'/></AceMode>"
             "<Pause priority='9'><ToneMapping enabled='true' saturation='0.5'/></Pause>");
    PM manager(nullptr);
    manager.AddRequest(PM::DEATH, nullptr, 1.0f, 0.0f);
    manager.AddRequest(PM::PAUSE, nullptr, 1.0f, 0.0f);
    // Ace mode comes last but lands in front of Death, which has the same priority; Pause with its
    // 9 stays behind both, and the base closes the list.
    manager.AddRequest(PM::ACE_MODE, nullptr, 1.0f, 0.0f);
    ASSERT_EQ(manager.GetListCount(), 4);
    EXPECT_EQ(manager.GetListedKind(0), PM::ACE_MODE);
    EXPECT_EQ(manager.GetListedKind(1), PM::DEATH);
    EXPECT_EQ(manager.GetListedKind(2), PM::PAUSE);
    EXPECT_EQ(manager.GetListedKind(3), -1);
    // The list is applied from the back to the front. At weight 1 each request replaces what came
    // before, so the saturation goes 1, 0.5, 0.1, 0.9, and the front entry decides.
    Settle(manager);
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.9f);
    // With the front entry gone the walk ends at Death, hence 0.1 and not the 0.5 of Pause.
    manager.RemoveRequest(PM::ACE_MODE, 0.0f);
    Settle(manager);
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.1f);
}

TEST_F(CPostprocessManagerTest, AWeightedRequestLerpsAndAnAdditiveOneIsSummedWithTheTintHeldAt255)
{
    Settings("<Death><ToneMapping enabled='true' saturation='0.0' contrast='3.0' tint_R='100' tint_G='100' "
             "tint_B='100'/><Glow enabled='true' scale='2.0' bias='0.3' exponent='2.0' blur_passes='4'/></Death>"
             "<PlayerHit priority='-1'><ToneMapping enabled='true' additive='true' saturation='0.25' contrast='0.5' "
             "brightness='0' tint_R='255' tint_G='10' tint_B='0'/></PlayerHit>");
    PM manager(nullptr);
    // Saturation goes from 1 half way to 0, contrast from 1 half way to 3. The glow blends
    // likewise: 0.8 to 2 gives 1.4, and -0.1 to 0.3 gives 0.1.
    manager.AddRequest(PM::DEATH, nullptr, 0.5f, 0.0f);
    Settle(manager);
    // Half way from the base (saturation 1, contrast 1, white) to the block.
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.5f);
    EXPECT_FLOAT_EQ(m_pTone->GetContrast(), 2.0f);
    EXPECT_EQ(m_pTone->GetTintColor(), 0xFFB1B1B1u) << "each channel 255 + (100 - 255) x 0.5, truncated";
    EXPECT_FLOAT_EQ(manager.GetGlowEffect().GetTarget().m_fScale, 1.4f) << "the glow half way too";
    EXPECT_FLOAT_EQ(manager.GetGlowEffect().GetTarget().m_fBias, 0.1f);
    // The sum is taken after Death's lerp: 0.5 + 0.25 = 0.75. Adding first and blending afterwards
    // would give 1.25 x 0.5 = 0.625 instead.
    manager.AddRequest(PM::PLAYER_HIT, nullptr, 1.0f, 0.0f);
    Settle(manager);
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.75f);
    EXPECT_FLOAT_EQ(m_pTone->GetContrast(), 2.5f);
    // Red 177 + 255 is held at 255, green 177 + 10, blue 177 + 0; alpha stays full.
    EXPECT_EQ(m_pTone->GetTintColor(), 0xFFFFBBB1u);
}

TEST_F(CPostprocessManagerTest, AnAdditiveRequestOverADisabledBaseDoesNothing)
{
    // Switched off before the manager is built, so the base it works from is a disabled one.
    m_pTone->SetActive(false);
    Settings("<PlayerHit><ToneMapping enabled='true' additive='true' saturation='0.25'/></PlayerHit>");
    PM manager(nullptr);
    manager.AddRequest(PM::PLAYER_HIT, nullptr, 1.0f, 0.0f);
    // The request is listed all the same; it is the blended target that stays disabled, and so the
    // component is not switched on.
    EXPECT_TRUE(manager.IsRequested(PM::PLAYER_HIT));
    EXPECT_FALSE(manager.GetToneMappingEffect().GetTarget().m_bEnabled);
    Settle(manager);
    EXPECT_FALSE(m_pTone->IsActive());
}

TEST_F(CPostprocessManagerTest, TransitionsRunInRealTimeUnderSlowMotion)
{
    Settings(PAUSE_BLOCK);
    PM manager(nullptr);
    // A given time of 1 second makes the progress equal to the real seconds passed.
    manager.AddRequest(PM::PAUSE, nullptr, 1.0f, 1.0f);
    COrvexEngine* pEngine = GetOrvexEngine();
    pEngine->SetTimeScale(0.25f);
    pEngine->SetUnscaledTimeStep(0.125f); // a game step of 0.125 s is half a real second
    manager.Update(0.125f);
    manager.ApplyForViewport(0);
    EXPECT_FLOAT_EQ(manager.GetToneMappingEffect().GetProgress(), 0.5f);
    // Half way from 1 to 0.25 is 1 - 0.75 x 0.5 = 0.625; the second equal step completes the
    // transition.
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.625f);
    manager.Update(0.125f);
    manager.ApplyForViewport(0);
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 0.25f);
    EXPECT_FALSE(manager.GetToneMappingEffect().IsActive()) << "written at its end, the transition is over";
    // The engine's time scale is set back to normal so that the slow motion ends with this test.
    pEngine->SetTimeScale(1.0f);
}

TEST_F(CPostprocessManagerTest, TheComponentsTakeTheBlendedStateAndTheTintInItsByteOrder)
{
    Settings("<KillCam><ToneMapping enabled='true' type='GRADING' saturation='0.3' tint_R='10' tint_G='20' "
             "tint_B='30' motion_blur_feedback='0.4'/><Glow enabled='true' blur_passes='7' bias='-0.5' "
             "exponent='1.5' scale='2' mode='GLOW_DOWNSCALE_4X'/></KillCam>");
    PM manager(nullptr);
    manager.AddRequest(PM::KILL_CAM, nullptr, 1.0f, 2.0f);
    // 0.5 of 2 seconds is a progress of 0.25. Numbers already blend at this point, while the type
    // cannot be mixed and switches as a whole.
    manager.AdvanceTransitions(0.5f);
    manager.ApplyForViewport(0);
    EXPECT_EQ(m_pTone->GetToneMapType(), 1) << "the start's type until half way";
    EXPECT_EQ(m_pGlow->GetBlurPasses(), 4) << "4 + (7 - 4) x 0.25, truncated";
    Settle(manager);
    EXPECT_EQ(m_pTone->GetToneMapType(), 3);
    // The tint reads as alpha, red, green, blue from the top byte down: 10, 20 and 30 are 0A, 14
    // and 1E under a full alpha.
    EXPECT_EQ(m_pTone->GetTintColor(), 0xFF0A141Eu);
    EXPECT_FLOAT_EQ(m_pTone->GetMotionBlurFeedback(), 0.4f);
    EXPECT_EQ(m_pGlow->GetBlurPasses(), 7);
    EXPECT_EQ(m_pGlow->GetDownScaleMode(), 1);
    float fBias = 0.0f, fExponent = 0.0f, fScale = 0.0f;
    m_pGlow->GetGlowParameters(fBias, fExponent, fScale);
    EXPECT_FLOAT_EQ(fBias, -0.5f);
    EXPECT_FLOAT_EQ(fExponent, 1.5f);
    EXPECT_FLOAT_EQ(fScale, 2.0f);
}

TEST_F(CPostprocessManagerTest, TheSunGlareFollowsTheCoronaWhileTheSunIsInView)
{
    Settings("<SunGlare change_time='1'><Glow enabled='true' additive='true' scale='0.5'/></SunGlare>");
    const float afAhead[3] = {1.0f, 0.0f, 0.0f};
    VisSunGlare_cl* pSun = VisSunGlareManager_cl::CreateGlare(afAhead);
    // The first light has no corona, so the manager has to look past it to the second, whose
    // visibility is set through index 1 below.
    VisLightSource_cl::CreateLight(VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, afAhead);
    VisLightSource_cl::CreateLight(VisLightSource_cl::LIGHT_TYPE_DIRECTIONAL, afAhead)->SetCorona(true);
    // The view the sun is projected into: the node's reference context, 800 x 600.
    VisRenderContext_cl* pView = m_spNode->GetReferenceContext();
    // The target gives the view its size, which the projection of the sun needs.
    pView->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("<LookTarget>", 800, 600));
    PM manager(nullptr);
    manager.ApplyForViewport(0);
    EXPECT_FALSE(manager.IsRequested(PM::SUN_GLARE)) << "the first frame finds the corona";
    pView->SetCoronaVisibility(1, 0.6f);
    manager.ApplyForViewport(0);
    EXPECT_TRUE(manager.IsSunGlareActive());
    EXPECT_FLOAT_EQ(manager.GetWeight(PM::SUN_GLARE), 0.6f);
    // The weight is the corona's visibility, and the duration is that weight times the change
    // time: 0.6 x 1.
    EXPECT_FLOAT_EQ(manager.GetGlowEffect().GetDuration(), 0.6f);
    pView->SetCoronaVisibility(1, 0.0f);
    manager.ApplyForViewport(0);
    EXPECT_FALSE(manager.IsRequested(PM::SUN_GLARE)) << "a hidden corona takes the glare away";
    pView->SetCoronaVisibility(1, 1.0f);
    manager.ApplyForViewport(0);
    EXPECT_TRUE(manager.IsRequested(PM::SUN_GLARE));
    // The corona remains fully visible from here on, so the direction of the sun alone decides.
    const float afBehind[3] = {-1.0f, 0.0f, 0.0f};
    pSun->SetDirection(afBehind);
    manager.ApplyForViewport(0);
    EXPECT_FALSE(manager.IsRequested(PM::SUN_GLARE)) << "a sun out of view takes it away";
    // Exactly on the left edge (half the 90 degree view to the left) counts as out of view.
    const float afEdge[3] = {1.0f, std::tan(45.0f * 0.017453292f), 0.0f};
    pSun->SetDirection(afEdge);
    float fX = -1.0f, fY = -1.0f;
    // Checks the premise before the manager is asked: the direction really projects to x = 0. Both
    // outputs start at -1, so a 0 must have been written by the call.
    ASSERT_TRUE(pView->Project2D(VisVector_cl(afEdge[0] * PM::SUN_DISTANCE, afEdge[1] * PM::SUN_DISTANCE, 0.0f), fX, fY));
    ASSERT_EQ(fX, 0.0f);
    manager.ApplyForViewport(0);
    EXPECT_FALSE(manager.IsRequested(PM::SUN_GLARE));
    const float afInside[3] = {1.0f, afEdge[1] * 0.99f, 0.0f};
    pSun->SetDirection(afInside);
    manager.ApplyForViewport(0);
    EXPECT_TRUE(manager.IsRequested(PM::SUN_GLARE)) << "just inside the edge it shows";
    manager.RemoveRequest(PM::SUN_GLARE, 0.0f);
    // Three additions: at visibility 0.6, at 1.0 after the corona was hidden, and just inside the
    // edge. Removals do not lower this count.
    EXPECT_EQ(manager.GetAddedCount(PM::SUN_GLARE), 3);
    EXPECT_NE(manager.DescribeRequests().find("3 requests (SunGlare 3)"), std::string::npos) << manager.DescribeRequests();
}

TEST_F(CPostprocessManagerTest, ASceneOutsideTheRecordsBindsNoRequest)
{
    Settings(PAUSE_BLOCK);
    // Record 0 holds a valid Pause block, so the scene index alone keeps the request from being
    // bound. Each manager is built after the index is set.
    m_pGlobal->m_session.m_currentScene = -1;
    PM outside(nullptr);
    outside.AddRequest(PM::PAUSE, nullptr, 1.0f, 0.0f);
    EXPECT_FALSE(outside.IsRequested(PM::PAUSE));
    m_pGlobal->m_session.m_currentScene = 39;
    PM beyond(nullptr);
    beyond.AddRequest(PM::PAUSE, nullptr, 1.0f, 0.0f);
    EXPECT_FALSE(beyond.IsRequested(PM::PAUSE));
    // An index past the records is reported as -1, the same as having no scene.
    EXPECT_EQ(beyond.GetScene(), -1);
}

TEST_F(CPostprocessManagerTest, WithoutComponentsTheTargetsAreKeptAndNothingIsWritten)
{
    // The renderer loses the node, but the fixture still holds it, so m_pTone can be read at the
    // end to show that it was left alone.
    Vision::Renderer.SetRendererNode(0, nullptr);
    Settings(PAUSE_BLOCK);
    PM manager(nullptr);
    manager.AddRequest(PM::PAUSE, nullptr, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(manager.GetToneMappingEffect().GetTarget().m_fSaturation, 0.25f);
    EXPECT_FLOAT_EQ(manager.GetToneMappingEffect().GetStart().m_fSaturation, 1.0f) << "the defaults without one";
    manager.AdvanceTransitions(0.5f);
    // Half of the 1 second has been advanced, yet without a component to write to the transition
    // does not move.
    EXPECT_FLOAT_EQ(manager.GetToneMappingEffect().GetProgress(), 0.0f);
    Settle(manager);
    // Still the value given in SetUp, not the 0.25 of the target.
    EXPECT_FLOAT_EQ(m_pTone->GetSaturation(), 1.0f);
}

// A quarter of the way gives 2 + 2 x 0.25 = 2.5 and 100 + 200 x 0.25 = 150. Flags have no middle:
// at 0.25 they are the start's, at 0.75 the end's. In a sum, one enabled side is enough here.
TEST(CPostprocessParamsTest, DepthOfFieldBlendsItsValuesAndSwitchesPastHalfWay)
{
    SDOFParams off;
    off.m_fBlurRadius = 2.0f;
    off.m_fFocusDepth = 100.0f;
    SDOFParams on;
    on.m_fBlurRadius = 4.0f;
    on.m_fFocusDepth = 300.0f;
    on.m_bEnabled = true;
    on.m_bAdditive = true;
    const SDOFParams quarter = SDOFParams::Lerp(off, on, 0.25f);
    EXPECT_FLOAT_EQ(quarter.m_fBlurRadius, 2.5f);
    EXPECT_FLOAT_EQ(quarter.m_fFocusDepth, 150.0f);
    EXPECT_FALSE(quarter.m_bEnabled);
    EXPECT_FALSE(quarter.m_bAdditive);
    EXPECT_TRUE(SDOFParams::Lerp(off, on, 0.75f).m_bEnabled);
    const SDOFParams sum = SDOFParams::Add(off, on);
    EXPECT_FLOAT_EQ(sum.m_fBlurRadius, 6.0f);
    EXPECT_FLOAT_EQ(sum.m_fFocusDepth, 400.0f);
    EXPECT_TRUE(sum.m_bEnabled && sum.m_bAdditive);
}

// The first argument is the accumulator and its type 2 wins over the 3 of the second, since types
// cannot be added. The additive flag set on the second one carries over into the sum.
TEST(CPostprocessParamsTest, ToneMappingSumsKeepTheAccumulatorsTypeAndHoldTheTint)
{
    SToneMappingParams a = SToneMappingParams::Zero();
    a.m_fSaturation = 1.0f;
    a.m_fContrast = 2.0f;
    a.m_fBrightness = 0.5f;
    a.m_iType = 2;
    a.SetTintColor(0xFF80F010u);
    // Copying first gives both sides the same tint, saturation and brightness, so these double:
    // 0x80 + 0x80 and 0xF0 + 0xF0 both pass 255 and must not spill into the next channel.
    SToneMappingParams b = a;
    b.m_fContrast = 0.25f;
    b.m_iType = 3;
    b.m_bAdditive = true;
    const SToneMappingParams sum = SToneMappingParams::Add(a, b);
    EXPECT_FLOAT_EQ(sum.m_fSaturation, 2.0f);
    EXPECT_FLOAT_EQ(sum.m_fContrast, 2.25f);
    EXPECT_FLOAT_EQ(sum.m_fBrightness, 1.0f);
    EXPECT_EQ(sum.m_iType, 2);
    EXPECT_EQ(sum.GetTintColor(), 0xFFFFFF20u) << "red and green held at 255, blue 0x10 + 0x10";
    EXPECT_TRUE(sum.m_bAdditive);
}
