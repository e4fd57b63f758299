// The sample mission drawn through the game's render loop: the view of a frame offers the
// loop's render hooks in its order and the sky box draws at its hook; the run log counts what
// the loop drew when the world goes.
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/Moon/Moon.h"
#include "Game/World/ScriptRenderSettings.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ModelViewMatrixStack.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisFrameRecordFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Platform/Vision/Scene/VisSunGlare.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ConfigXml.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include <set>

#include <map>
#include <string>
#include <vector>

namespace
{
// The hooks in the order the loop offers them in a view.
const std::vector<unsigned int> LOOP_HOOKS = {0x2u,        0x4u,   0x10000000u, 0x8u,    0x20u,
                                              0x80u,       0x20000000u, 0x200u, 0x800u, 0x8000u,
                                              0x20000u,    0x80000u, 0x200000u, 0x800000u};

class CMissionRenderLoopTest : public MissionTest::CSampleDataFixture
{
protected:
    void TearDown() override
    {
        m_Frames.Release();
        if (IsSetUp())
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
        if (m_bWindow)
        {
            // The one screen and the settings of every other test.
            GetOrvexEngine()->GetRenderManager()->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
            VisHeadlessWindow::Close();
            TestSupport::CTemporaryFolder config("render-loop-quality");
            GetConfigData()->LoadXml(TestSupport::WriteConfigXml(config.Path()).c_str());
        }
        MissionTest::CSampleDataFixture::TearDown();
    }
    VisFrameRecord_t RenderFrame()
    {
        VisionTestAccess::ClearFrameRecord();
        m_Frames.Run();
        return VisionTestAccess::GetLastFrame();
    }
    // Starts the mission through the scene manager.
    void Start(COrvexScene* pMission)
    {
        COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
        pScenes->ChangeScene(pMission);
        pScenes->Update(0.1f);
        ASSERT_EQ(pScenes->GetCurrentScene(), pMission);
    }
    // The hooks the frame offered, per context that ran the loop, in order; and the models
    // drawn right after the hook after the sky.
    static std::map<std::string, std::vector<unsigned int>> HooksByContext(const VisFrameRecord_t& frame,
                                                                         int& iSkyModels)
    {
        std::map<std::string, std::vector<unsigned int>> hooks;
        iSkyModels = 0;
        unsigned int uLastHook = 0;
        for (const VisRecordedCall_t& call : frame.m_Calls)
        {
            const size_t i = static_cast<size_t>(call.m_iIndex);
            if (call.m_eCall == VIS_CALL_RENDER_HOOK)
            {
                hooks[frame.m_RenderHooks[i].m_sContext].push_back(frame.m_RenderHooks[i].m_uHook);
                uLastHook = frame.m_RenderHooks[i].m_uHook;
            }
            else if (call.m_eCall == VIS_CALL_RENDER_STEP && frame.m_RenderSteps[i].m_eStep == VIS_STEP_MODEL &&
                     uLastHook == VIS_RENDERHOOK_AFTER_SKY)
                ++iSkyModels;
        }
        return hooks;
    }

    // One whole frame: the scene's step, then its views drawn.
    void Frame()
    {
        GetOrvexEngine()->GetSceneManager()->Update(0.02f);
        RenderFrame();
    }

    MissionTest::CEngineFrames m_Frames;
    bool m_bWindow = false;
};
} // namespace

TEST_F(CMissionRenderLoopTest, OneScreensViewOffersEveryHookInOrderAndDrawsTheSkyBoxAtItsHook)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    Start(pMission);
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->GetRenderLoop();
    ASSERT_NE(pLoop, nullptr);
    ASSERT_NE(pLoop->GetSkyBox(), nullptr);
    const int iViewsBefore = pLoop->GetViewsDrawn();
    // Screen 0's context starts each view from the identity.
    CModelViewMatrixStack* pStack =
        GetOrvexEngine()->GetRenderManager()->GetScreen(0)->GetRenderContext()->GetModelViewMatrixStack();
    OrvexMatrix4x4 mMoved;
    mMoved.SetTranslation(OrvexVector3f(5.0f, 6.0f, 7.0f));
    pStack->SetTop(mMoved);
    int iSkyModels = 0;
    const std::map<std::string, std::vector<unsigned int>> hooks = HooksByContext(RenderFrame(), iSkyModels);
    ASSERT_EQ(hooks.size(), 1u) << "one view";
    EXPECT_EQ(hooks.begin()->second, LOOP_HOOKS);
    EXPECT_EQ(iSkyModels, 1);
    EXPECT_TRUE(*pStack->GetTop() == OrvexMatrix4x4());
    EXPECT_EQ(pLoop->GetViewsDrawn(), iViewsBefore + 1);
    EXPECT_EQ(pLoop->GetHooksLastView(), 14);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    GetOrvexEngine()->GetSceneManager()->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("render loop: " + std::to_string(iViewsBefore + 1) + " views drawn, 14 hooks a view;"),
              std::string::npos)
        << sLog;
}

// A frame draws every plane with the models of the level of detail it chose for the view: the
// player's own, right before its camera, at the very high level.
TEST_F(CMissionRenderLoopTest, ThePlayersViewIsClearedBeforeTheLoopDrawsItAndTheWholeWindowIsNot)
{
    OpenScreen();
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    Start(new CVorennaMission("Britain_MS_00.vscene", 1));
    if (GetOrvexEngine()->GetRenderManager()->GetScreenViewportCount() == 0)
        GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    const SScreenViewport* pWhole = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(0);
    const SScreenViewport* pPlayer = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
    ASSERT_NE(pWhole, nullptr);
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_FALSE(pWhole->m_bPlayerView);
    ASSERT_TRUE(pPlayer->m_bPlayerView);

    const VisFrameRecord_t frame = RenderFrame();
    std::map<int, int> clears;
    for (const VisFrameRecordFile::SScreenCounts& counts : VisFrameRecordFile::CountScreens(frame))
        clears[counts.m_iScreen] = counts.m_iClears;
    EXPECT_GE(clears[1], 1) << "the player's view";
    EXPECT_EQ(clears[0], 0) << "the whole window's own loop draws over what is there";
    // Every clear of the frame is a player's view's, to the far depth.
    ASSERT_EQ(frame.m_Clears.size(), static_cast<size_t>(clears[1]));
    for (const VisRecordedClear_t& clear : frame.m_Clears)
    {
        EXPECT_EQ(clear.m_fDepth, 1.0f);
    }
    // The frame record's text says so too.
    EXPECT_NE(VisFrameRecordFile::FormatFrame(frame).find(" clears=" + std::to_string(clears[1]) + "\n"), std::string::npos)
        << VisFrameRecordFile::FormatFrame(frame);
}

TEST_F(CMissionRenderLoopTest, AFrameHoldsEveryPlanesModelsOfItsLevelThePlayersAtTheVeryHighOne)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    CVorennaMission* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    Start(pMission);
    // Each plane chooses its level for a camera 20 units behind the player's plane, as the
    // mission does for every screen's camera before the screen is drawn (the players' cameras
    // come with the players' update, which these frames do not run).
    CBasePlane* pPlayerPlane = pMission->GetPlane("Player");
    ASSERT_NE(pPlayerPlane, nullptr);
    CCamera camera;
    camera.SetGlobalPosition(pPlayerPlane->GetGlobalPosition() - pPlayerPlane->GetGlobalDirection() * 20.0f);
    camera.SetGlobalOrientation(pPlayerPlane->GetGlobalOrientationMatrix());
    for (const char* szPlane : {"Player", "Wingman_1", "Enemy_1", "Enemy_2", "Enemy_3", "Reserve_1"})
        if (CBasePlane* pPlane = pMission->GetPlane(szPlane))
            pPlane->UpdateModelForView(&camera);
    const VisFrameRecord_t frame = RenderFrame();
    std::set<const void*> drawn;
    for (const VisRecordedEntity_t& entity : frame.m_Entities)
        if (entity.m_iSurfaceCount > 0)
            drawn.insert(entity.m_pObject);
    int iPlanes = 0;
    for (const char* szPlane : {"Player", "Wingman_1", "Enemy_1", "Enemy_2", "Enemy_3", "Reserve_1"})
    {
        CBasePlane* pPlane = pMission->GetPlane(szPlane);
        ASSERT_NE(pPlane, nullptr) << szPlane;
        const CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl();
        const int iLevel = pModel->GetCurrentLOD();
        ASSERT_GE(iLevel, 0) << szPlane << " has a level after its view";
        const CObject3D* pObject = nullptr;
        if (const CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(iLevel))
            pObject = pHigh->GetWholeModel()->GetObject();
        else if (pModel->GetLowModel()->IsEnabled())
            pObject = pModel->GetLowModel()->GetObject();
        if (!pObject)
            continue; // off the screen, the low model is not drawn
        EXPECT_EQ(drawn.count(CPlaneShapeModel_Lod_XPW::EntityOf(pObject)), 1u) << szPlane << " at level " << iLevel;
        ++iPlanes;
    }
    EXPECT_GT(iPlanes, 0);
    const CPlaneShapeModel_XPW* pPlayer = pMission->GetPlane("Player")->GetShapeModelImpl();
    ASSERT_EQ(pPlayer->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    const CPlaneShapeModel_HighLOD_XPW* pVeryHigh = pPlayer->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    EXPECT_EQ(drawn.count(CPlaneShapeModel_Lod_XPW::EntityOf(pVeryHigh->GetPropeller(0)->GetBlurredObject())), 1u)
        << "its propeller too";
    EXPECT_EQ(drawn.count(CPlaneShapeModel_Lod_XPW::EntityOf(pPlayer->GetLowModel()->GetObject())), 0u)
        << "not its low model";

    // Drawn in that frame and moving, the player's plane and its propeller's hub join the view's
    // motion blur at its next view.
    pPlayerPlane->UpdateModelForView(&camera);
    CPostProcessMotionBlur* apBlurs[CPlaneShapeModel_Lod_XPW::VIEW_NODES] = {};
    ASSERT_EQ(CPlaneShapeModel_Lod_XPW::ViewMotionBlurs(apBlurs), 1) << "the one view's";
    const CPostProcessMotionBlur* pBlur = apBlurs[0];
    const std::vector<VisBaseEntity_cl*>& objects = pBlur->GetBlurredObjects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), CPlaneShapeModel_Lod_XPW::EntityOf(pVeryHigh->GetWholeModel()->GetObject())),
              objects.end());
    const CPlaneShapeModel_HighLOD_XPW::CPropeller* pPropeller = pVeryHigh->GetPropeller(0);
    ASSERT_EQ(pBlur->GetBlurredSurfaces().size(), 1u);
    EXPECT_EQ(pBlur->GetBlurredSurfaces()[0].m_pEntity, CPlaneShapeModel_Lod_XPW::EntityOf(pPropeller->GetBlurredObject()));
    EXPECT_EQ(pBlur->GetBlurredSurfaces()[0].m_iSurface, pPropeller->GetHubSurface());
    EXPECT_EQ(pPropeller->GetHubSurface(), 3) << "the hub, after the three blades";
}

TEST_F(CMissionRenderLoopTest, TheScenesEffectsDrawTheirPassesAndTheRunLogCountsThem)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    Start(new CVorennaMission("Britain_MS_00.vscene", 1));
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->GetRenderLoop();
    const int iPassesBefore = pLoop->GetScatteringPasses();
    const VisFrameRecord_t frame = RenderFrame();

    // The view's hooks and passes in order: the plane shadow's overlay, the scattering's
    // full-screen pass and the glow's passes come after the hook before the full-screen passes
    // and before the particles' hook.
    // The scene's node runs its motion blur (and, at the highest quality, the antialiasing) as
    // post-processors of its own picture, once each.
    std::vector<std::string> sequence;
    const VisRecordedPassDraw_t* pScattering = nullptr;
    std::map<std::string, int> postProcesses;
    for (const VisRecordedCall_t& call : frame.m_Calls)
    {
        const size_t i = static_cast<size_t>(call.m_iIndex);
        if (call.m_eCall == VIS_CALL_RENDER_HOOK &&
            (frame.m_RenderHooks[i].m_uHook == VIS_RENDERHOOK_BEFORE_FULLSCREEN_PASSES ||
             frame.m_RenderHooks[i].m_uHook == VIS_RENDERHOOK_AFTER_PARTICLES))
            sequence.push_back("hook " + std::to_string(frame.m_RenderHooks[i].m_uHook));
        else if (call.m_eCall == VIS_CALL_DRAW_PASS &&
                 (frame.m_PassDraws[i].m_sEffect == "MotionBlur" || frame.m_PassDraws[i].m_sEffect == "Antialiasing"))
            ++postProcesses[frame.m_PassDraws[i].m_sEffect];
        else if (call.m_eCall == VIS_CALL_DRAW_PASS)
        {
            sequence.push_back(frame.m_PassDraws[i].m_sEffect + "/" + frame.m_PassDraws[i].m_sTechnique);
            if (!pScattering && frame.m_PassDraws[i].m_sEffect == "Scattering")
                pScattering = &frame.m_PassDraws[i];
        }
    }
    EXPECT_EQ(postProcesses["MotionBlur"], 1);
    std::vector<std::string> expected = {"hook 32768", "ApplyShadow/ApplyShadow", "Scattering/Scattering", "BluuFX/ClampZ"};
    for (int i = 0; i < 4; ++i) // the scene's four blur passes
    {
        expected.push_back("BluuFX/Blur");
        expected.push_back("BluuFX/Blur");
    }
    expected.push_back("BluuFX/FinalStage");
    expected.push_back("hook 131072");
    EXPECT_EQ(sequence, expected);
    EXPECT_EQ(pLoop->GetScatteringPasses(), iPassesBefore + 1);
    // The scene's own value reached the pass.
    ASSERT_NE(pScattering, nullptr);
    const VisRecordedConstant_t* pFog = pScattering->FindConstant(1, "g_vFogParams");
    ASSERT_NE(pFog, nullptr);
    EXPECT_FLOAT_EQ(pFog->m_af[1], 4500.0f);

    const int iViews = pLoop->GetViewsDrawn();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    GetOrvexEngine()->GetSceneManager()->DestroyScenes();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("scattering " + std::to_string(iViews) + ", glow " + std::to_string(iViews) + ", motion blur "),
              std::string::npos)
        << sLog;
    EXPECT_EQ(sLog.find("motion blur 0,"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("plane shadow " + std::to_string(iViews) + ","), std::string::npos) << sLog;
}

// A context that sees nothing of its own (no visibility collector: the window's context while
// renderer node 0 draws the scene, the engine taking the window's collector away) is cleared
// and drawn no further by the game's loop: no hook, no sky, no pass, not counted as a view.
TEST_F(CMissionRenderLoopTest, AContextWithoutAVisibilityCollectorStopsAfterItsClear)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    Start(new CVorennaMission("Britain_MS_00.vscene", 1));
    // Renderer node 0 draws a scene of its own and is no forward renderer: the game puts its
    // loop on the window's context, which the engine then draws without a collector.
    VSmartPtr<IVRendererNode> spSavedFirst = Vision::Renderer.GetRendererNode(0);
    VSmartPtr<IVRendererNode> spFirst = new IVRendererNode(new VisRenderContext_cl("OwnScene"));
    Vision::Renderer.SetRendererNode(0, spFirst);
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->SetMainRenderContextRenderLoop();
    VisRenderContext_cl* pWindow = VisRenderContext_cl::GetMainRenderContext();
    ASSERT_EQ(pWindow->GetRenderLoop(), pLoop);
    const int iViewsBefore = pLoop->GetViewsDrawn();
    int iSkyModels = 0;
    const VisFrameRecord_t frame = RenderFrame();
    EXPECT_EQ(pWindow->GetVisibilityCollector(), nullptr) << "the engine took it away";
    const std::map<std::string, std::vector<unsigned int>> hooks = HooksByContext(frame, iSkyModels);
    EXPECT_EQ(hooks.count(pWindow->GetName()), 0u) << ::testing::PrintToString(hooks);
    EXPECT_EQ(iSkyModels, 0);
    EXPECT_EQ(pLoop->GetViewsDrawn(), iViewsBefore);
    int iPasses = 0;
    for (const VisRecordedPassDraw_t& pass : frame.m_PassDraws)
        iPasses += pass.m_sContext == pWindow->GetName() ? 1 : 0;
    EXPECT_EQ(iPasses, 0);
    Vision::Renderer.SetRendererNode(0, spSavedFirst);
    CGlobalData::GetInstance()->SetMainRenderContextRenderLoop();
}

// On a split screen each player's view is drawn through the game's loop: the loop is on each
// node's scene context (its reference context), the one that draws; a node's final target
// context only takes the node's picture, so a loop there would leave the view without the
// game's passes.
TEST_F(CMissionRenderLoopTest, OnASplitScreenEachPlayersViewIsDrawnThroughTheGamesLoop)
{
    m_bWindow = true;
    OpenScreen();
    Start(new CVorennaSplitMission("Britain_MS_00.vscene", 0));
    CCustomRenderLoop* pLoop = CGlobalData::GetInstance()->GetRenderLoop();
    ASSERT_NE(pLoop, nullptr);
    std::set<std::string> scenes;
    for (int iNode = 0; iNode < 2; ++iNode)
    {
        const auto* pNode = dynamic_cast<const VForwardRenderingSystem*>(Vision::Renderer.GetRendererNode(iNode));
        ASSERT_NE(pNode, nullptr) << iNode;
        EXPECT_EQ(pNode->GetReferenceContext()->GetRenderLoop(), pLoop) << iNode;
        EXPECT_NE(pNode->GetFinalTargetContext()->GetRenderLoop(), pLoop) << iNode;
        scenes.insert(pNode->GetReferenceContext()->GetName());
    }
    int iSkyModels = 0;
    const std::map<std::string, std::vector<unsigned int>> hooks = HooksByContext(RenderFrame(), iSkyModels);
    for (const std::string& sScene : scenes)
    {
        ASSERT_EQ(hooks.count(sScene), 1u) << sScene << " " << ::testing::PrintToString(hooks);
        EXPECT_EQ(hooks.at(sScene), LOOP_HOOKS) << sScene;
    }
    EXPECT_EQ(iSkyModels, 2) << "the sky box in each view";
}

// Inside a view's step the planes' models hand their fast parts to the motion blur of the view
// being drawn alone: as the first view is made current, its blur holds the planes it shows and
// the second view's blur none of them yet.
TEST_F(CMissionRenderLoopTest, OnASplitScreenAViewsStepBlursThePlanesInThatViewOnly)
{
    TestSupport::CTemporaryFolder config("render-loop-quality");
    TestSupport::SConfigXml high;
    high.m_iQuality = 2;
    ASSERT_FALSE(GetConfigData()->LoadXml(TestSupport::WriteConfigXml(config.Path(), high).c_str()));
    m_bWindow = true;
    OpenScreen();
    Start(new CVorennaSplitMission("Britain_MS_00.vscene", 0));
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    for (int i = 0; i < 3; ++i)
    {
        pScenes->Update(0.02f);
        RenderFrame();
    }
    const CPostProcessMotionBlur* pFirst = CScriptRenderSettings::GetMotionBlurOfNode(0);
    const CPostProcessMotionBlur* pSecond = CScriptRenderSettings::GetMotionBlurOfNode(1);
    ASSERT_TRUE(pFirst && pSecond) << "each view has its motion blur";
    // What the two blurs hold as the first view's node is made current, after its step.
    struct SAtFirstNode : public IVisCallbackHandler_cl
    {
        const CPostProcessMotionBlur* m_pFirst = nullptr;
        const CPostProcessMotionBlur* m_pSecond = nullptr;
        size_t m_uFirst = 0;
        size_t m_uSecond = 0;
        bool m_bSeen = false;
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            if (m_bSeen || static_cast<VisRendererNodeDataObject_cl*>(pData)->m_pRendererNode != Vision::Renderer.GetRendererNode(0))
                return;
            m_bSeen = true;
            m_uFirst = m_pFirst->GetBlurredObjects().size();
            m_uSecond = m_pSecond->GetBlurredObjects().size();
        }
    } atFirst;
    atFirst.m_pFirst = pFirst;
    atFirst.m_pSecond = pSecond;
    Vision::Callbacks.OnRendererNodeChanged += &atFirst;
    pScenes->Update(0.02f);
    RenderFrame();
    Vision::Callbacks.OnRendererNodeChanged -= &atFirst;
    ASSERT_TRUE(atFirst.m_bSeen);
    EXPECT_GT(atFirst.m_uFirst, 0u) << "the first view's planes";
    EXPECT_EQ(atFirst.m_uSecond, 0u) << "nothing of the first view's step in the second view's blur";
}

// A part handed to the motion blur and deleted in the same step (a wing that fell once,
// destroyed again) leaves the blur's list with it: the blur never draws a deleted part.
TEST_F(CMissionRenderLoopTest, ADeletedPartLeavesTheMotionBlur)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    OpenScreen();
    m_bWindow = true;
    CVorennaMission* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    Start(pMission);
    CPostProcessMotionBlur* apBlurs[CPlaneShapeModel_Lod_XPW::VIEW_NODES] = {};
    ASSERT_EQ(CPlaneShapeModel_Lod_XPW::ViewMotionBlurs(apBlurs), 1) << "the one view's";
    const CPostProcessMotionBlur* pBlur = apBlurs[0];
    CBasePlane* pBomber = pMission->GetPlane("Enemy_2");
    ASSERT_NE(pBomber, nullptr);
    pBomber->SetEnabled(true);
    // Seen from a camera 20 behind it, at the very high level.
    CCamera camera;
    const auto view = [&] {
        camera.SetGlobalPosition(pBomber->GetGlobalPosition() - pBomber->GetGlobalDirection() * 20.0f);
        camera.SetGlobalOrientation(pBomber->GetGlobalOrientationMatrix());
        pBomber->UpdateModelForView(&camera);
    };
    const auto setPart = [&](int iPart, float fHealth) {
        pBomber->GetPhysicalState()[iPart].m_fHealth = fHealth;
        pBomber->GetPhysicalStateEvent().Fire(pBomber->GetPhysicalState());
    };
    const auto setWing = [&](float fHealth) { setPart(2, fHealth); };
    view();
    CPlaneShapeModel_HighLOD_XPW* pHigh = pBomber->GetShapeModelImpl()->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    ASSERT_NE(pHigh, nullptr);
    CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pHigh->GetDividedModel();
    // The other wing gone for good keeps the divided model shown; the wing falls once and is
    // rebuilt, its parts drawn in a frame.
    setPart(3, 0.0f);
    view();
    setWing(0.0f);
    view();
    setWing(10.0f);
    view();
    ASSERT_NE(pDivided->GetPart(2), nullptr) << "rebuilt";
    ASSERT_EQ(pHigh->GetCurrentInnerModel(), pDivided);
    for (CPlaneShapeModel_HighLOD_Divided_XPW::CPart* pPart : {pDivided->GetPart(2)})
        pPart->GetObject()->SetActive(true);
    RenderFrame();
    const void* pWingEntity = CPlaneShapeModel_Lod_XPW::EntityOf(pDivided->GetPart(2)->GetObject());
    ASSERT_NE(pWingEntity, nullptr);
    // Destroyed again: handed to the blur, then deleted in the same step.
    setWing(0.0f);
    view();
    EXPECT_EQ(pDivided->GetPart(2), nullptr) << "deleted, having fallen once";
    const std::vector<VisBaseEntity_cl*>& objects = pBlur->GetBlurredObjects();
    EXPECT_EQ(std::find(objects.begin(), objects.end(), pWingEntity), objects.end());
    EXPECT_FALSE(objects.empty()) << "the other parts are blurred";
}

// The planes' fast parts blur in every view: on a split screen (at the highest quality, which
// keeps the motion blur there) the propeller of a bomber's torn-off wing, turning as the wing
// falls in the frame's step, joins the motion blur of both players' views, whichever view is
// drawn last.
TEST_F(CMissionRenderLoopTest, OnASplitScreenAFallingPartsPropellerBlursInBothViews)
{
    TestSupport::CTemporaryFolder config("render-loop-quality");
    TestSupport::SConfigXml high;
    high.m_iQuality = 2;
    ASSERT_FALSE(GetConfigData()->LoadXml(TestSupport::WriteConfigXml(config.Path(), high).c_str()));
    m_bWindow = true;
    OpenScreen();
    CVorennaSplitMission* pMission = new CVorennaSplitMission("Britain_MS_00.vscene", 0);
    Start(pMission);
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    const auto frame = [&] {
        pScenes->Update(0.02f);
        RenderFrame();
    };
    // The bomber 60 ahead of the first player's plane, in both players' views.
    CBasePlane* pPlayer = pMission->GetPlane("Player");
    CBasePlane* pBomber = pMission->GetPlane("Enemy_2");
    ASSERT_TRUE(pPlayer && pBomber);
    pBomber->SetEnabled(true);
    pBomber->SetPosition(pPlayer->GetGlobalPosition() + pPlayer->GetGlobalDirection() * 60.0f);
    for (int i = 0; i < 3; ++i)
        frame();
    // Its left wing, which carries a propeller, destroyed: the views tear it off and it falls.
    pBomber->GetPhysicalState()[2].m_fHealth = 0.0f;
    pBomber->GetPhysicalStateEvent().Fire(pBomber->GetPhysicalState());
    frame();
    ASSERT_GT(pBomber->GetShapeModelImpl()->GetFallingPartCount(), 0);
    // The frame's step: the falling wing turns its propeller for the views to come.
    pScenes->Update(0.02f);
    const CPostProcessMotionBlur* pFirst = CScriptRenderSettings::GetMotionBlurOfNode(0);
    const CPostProcessMotionBlur* pSecond = CScriptRenderSettings::GetMotionBlurOfNode(1);
    ASSERT_TRUE(pFirst && pSecond) << "each view has its motion blur";
    const auto hubs = [](const CPostProcessMotionBlur& blur) {
        std::set<std::pair<const void*, int>> entities;
        for (const CPostProcessMotionBlur::SBlurredSurface& surface : blur.GetBlurredSurfaces())
            entities.insert({surface.m_pEntity, surface.m_iSurface});
        return entities;
    };
    EXPECT_FALSE(hubs(*pFirst).empty()) << "the falling propeller turns";
    EXPECT_EQ(hubs(*pSecond), hubs(*pFirst));
}

// Each view's step builds the moon for that view's far clip and aims the sun at the spot of the
// sky on its far clip seen from that view's camera height; the render context the engine still
// has current from the view drawn before (or the window's) has a far clip of its own.
TEST_F(CMissionRenderLoopTest, OnASplitScreenEachViewsStepAimsTheMoonAndSunWithThatViewsFarClip)
{
    m_bWindow = true;
    OpenScreen();
    auto* pMission = new CVorennaSplitMission("Britain_MS_00.vscene", 0);
    Start(pMission);
    CVorennaWorld* pWorld = pMission->GetWorld();
    const CMoon* pMoon = pWorld->GetMoon();
    ASSERT_NE(pMoon, nullptr) << "the sample terrain has a moon";
    ASSERT_NE(pWorld->GetSunObject(), nullptr);
    for (int i = 0; i < 3; ++i)
        Frame();
    int iViews = 0;
    GetOrvexEngine()->GetSceneManager()->Update(0.02f);
    m_Frames.RunCheckingEachView([&](int iView) {
        ++iViews;
        float fNear = 0.0f, fFar = 0.0f;
        Vision::Renderer.GetRendererNode(iView)->GetReferenceContext()->GetClipPlanes(fNear, fFar);
        ASSERT_GT(fFar, CMoon::SMALLEST_FAR_CLIP) << iView;
        EXPECT_FLOAT_EQ(pMoon->GetFarClip(), fFar) << "view " << iView;
        // The sun points from the view's camera at the spot along the sun's direction on the far clip.
        const SScreenViewport* pScreen = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(iView + 1);
        ASSERT_TRUE(pScreen && pScreen->m_pCamera);
        const float* s = pWorld->GetSunDirection();
        OrvexVector3f vSpot(s[0] * fFar, s[1] * fFar, s[2] * fFar - pScreen->m_pCamera->GetGlobalPosition().z);
        vSpot = vSpot * (1.0f / vSpot.Length());
        const float* d = pWorld->GetSunObject()->GetDirection();
        EXPECT_NEAR(d[0], vSpot.x, 1e-4f) << "view " << iView;
        EXPECT_NEAR(d[1], vSpot.y, 1e-4f) << "view " << iView;
        EXPECT_NEAR(d[2], vSpot.z, 1e-4f) << "view " << iView;
    });
    EXPECT_EQ(iViews, 2);
}
