// The HUD in the frame record: each player's HUD is drawn in its own viewport only, its sprites
// with the HUD's atlases and its texts in the HUD's font; the mission's end line of a player's
// targeting indicator.
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/Bloodstains.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Hud/TargetingIndicator.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/VorennaSceneBasePlayers.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CMissionHudTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        // The game's first font, from this test's data (an earlier test without data leaves
        // the same font object empty).
        CFont* pFont = CGlobalData::GetInstance()->GetFontManager()->GetFont(0);
        if (!pFont->IsLoaded())
        {
            ASSERT_TRUE(pFont->Load(CFontManager::FONT_FILES[0]));
        }
    }
    void TearDown() override
    {
        m_apHuds[0].reset();
        m_apHuds[1].reset();
        m_Frames.Release();
        if (IsSetUp())
        {
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
            GetOrvexEngine()->GetRenderManager()->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
        }
        if (m_bWindow)
            VisHeadlessWindow::Close();
        CGlobalData::GetInstance()->m_session.m_gameType = 0;
        MissionTest::CSampleDataFixture::TearDown();
    }
    // A window of 800 x 600, so that the screens have their viewports.
    void OpenWindow()
    {
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        m_bWindow = true;
        GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    }
    // Starts the sample mission through the scene manager.
    CVorennaMission* Start()
    {
        auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
        COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
        pScenes->ChangeScene(pMission);
        pScenes->Update(0.1f);
        EXPECT_EQ(pScenes->GetCurrentScene(), pMission);
        return pMission;
    }
    VisFrameRecord_t RenderFrame()
    {
        VisionTestAccess::ClearFrameRecord();
        m_Frames.Run();
        return VisionTestAccess::GetLastFrame();
    }
    // The crosshair's image (its cells 0 to 2), not its heat overlay (cell 3).
    static std::vector<VisDraw2D_t> CrosshairImages(const VisFrameRecord_t& frame)
    {
        std::vector<VisDraw2D_t> images;
        for (const VisDraw2D_t& draw : DrawsOf(frame, CInteractiveCrosshair::TEXTURE, false))
            if (!draw.m_Vertices.empty() && draw.m_Vertices[0].u < 0.74f && draw.m_Vertices[1].u < 0.76f)
                images.push_back(draw);
        return images;
    }
    // The 2D draws of the frame with that texture, or in that font.
    static std::vector<VisDraw2D_t> DrawsOf(const VisFrameRecord_t& frame, const std::string& sTexture, bool bFont)
    {
        std::vector<VisDraw2D_t> draws;
        for (const VisDraw2D_t& draw : frame.m_Draws2D)
        {
            const std::string& sName = bFont ? draw.m_sFont : draw.m_sTexture;
            if (sName.size() >= sTexture.size() && sName.compare(sName.size() - sTexture.size(), sTexture.size(), sTexture) == 0)
                draws.push_back(draw);
        }
        return draws;
    }

    MissionTest::CEngineFrames m_Frames;
    std::unique_ptr<CPlayerHud> m_apHuds[2];
    bool m_bWindow = false;
};

TEST_F(CMissionHudTest, TheMissionsFramesHoldThePlayersHudWithItsArtAndFont)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    OpenWindow();
    CVorennaMission* pMission = Start();
    pMission->GetScenePlayer(0)->UpdateHud(1.0f); // the fades of the start are over
    const VisFrameRecord_t frame = RenderFrame();
    EXPECT_EQ(CrosshairImages(frame).size(), 1u);
    EXPECT_EQ(DrawsOf(frame, CInteractiveCrosshair::TEXTURE, false).size(), 2u) << "the image and its heat overlay";
    EXPECT_EQ(DrawsOf(frame, "Speedmeter_base.dds", false).size(), 1u);
    EXPECT_GE(DrawsOf(frame, "score_numbers_bright.dds", false).size(), 3u) << "the speed's three digits";
    // The speed bar is drawn through the SpeedMeter pass: its reference byte cuts it.
    const std::vector<VisDraw2D_t> bars = DrawsOf(frame, "Speedmeter_bar.dds", false);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_GE(bars[0].m_uAlphaReference, 1);
    EXPECT_LE(bars[0].m_uAlphaReference, 254);
    EXPECT_NEAR(bars[0].GetShownShare(), (255.0f - bars[0].m_uAlphaReference) / 255.0f, 1e-6f);
}

// A stain lit in the mission rises to its target and fades out at one unit of alpha a second of
// the player's HUD steps, however many places drive the HUD.
TEST_F(CMissionHudTest, AStainRisesAndFallsOneUnitASecondOfThePlayersFrames)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    OpenWindow();
    CVorennaMission* pMission = Start();
    CPlayer* pPlayer = pMission->GetScenePlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->UpdateHud(1.0f); // the fades of the start are over
    CBloodstains* pStains = pPlayer->GetHud()->GetBloodstains();
    ASSERT_NE(pStains, nullptr);
    ASSERT_FALSE(pStains->IsPaused());
    pStains->AddDamage(OrvexVector2f(0.0f, 1.0f), 0.5f); // the top edge
    int32_t iLit = -1;
    for (int32_t i = 0; i < pStains->GetSlotCount(); ++i)
        if (pStains->GetSlot(i).m_fTarget > 0.0f)
            iLit = i;
    ASSERT_GE(iLit, 0);
    struct SStep
    {
        float m_fAlpha; // after one more step of 0.1 s
    };
    // Up to 0.5 in five steps, one step at the target, then down by 0.1 a step.
    for (const SStep& step : {SStep{0.1f}, SStep{0.2f}, SStep{0.3f}, SStep{0.4f}, SStep{0.5f}, SStep{0.5f},
                              SStep{0.4f}, SStep{0.3f}})
    {
        pPlayer->UpdateHud(0.1f);
        EXPECT_NEAR(pStains->GetSlot(iLit).m_fAlpha, step.m_fAlpha, 1e-4f);
    }
}

// The HUD projects a shooter into the player's view as the view is drawn: an enemy ahead and to
// the left of the player's view lights a stain on the left edge, not the top one.
TEST_F(CMissionHudTest, AnEnemyHittingThePlayerFromTheLeftLightsAStainOnTheLeftEdge)
{
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    OpenWindow();
    CVorennaMission* pMission = Start();
    CPlayer* pPlayer = pMission->GetScenePlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    pPlayer->UpdateHud(1.0f);
    RenderFrame();
    const SScreenViewport* pView = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
    ASSERT_TRUE(pView && pView->m_pCamera);
    const OrvexVector3f vEye = pView->m_pCamera->GetGlobalPosition();
    const OrvexVector3f vAhead = pView->m_pCamera->GetGlobalDirection();
    const OrvexVector3f vLeft = MissionTest::HorizontalLeftOf(vAhead);
    ASSERT_GT(vLeft.Length(), 0.1f) << "the view is not vertical";

    CBasePlane shooter(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    desc.m_eConflictSide = ECS_ENEMY;
    shooter.SetDescription(desc);
    shooter.SetPosition(vEye + vAhead * 200.0f + vLeft * 150.0f);
    CBloodstains* pStains = pPlayer->GetHud()->GetBloodstains();
    ASSERT_NE(pStains, nullptr);
    ASSERT_NE(pStains->GetControlledObject(), nullptr);
    ASSERT_NE(pStains->GetControlledObject()->GetDesc().m_eConflictSide, ECS_ENEMY);
    pStains->AddShooterHit(&shooter, 0.01f);
    RenderFrame();

    EXPECT_TRUE(MissionTest::BrightestStainOnTheLeftEdge(*pStains, pView->m_fReferenceWidth, pView->m_fReferenceHeight));
    EXPECT_EQ(pStains->GetHitsFrom(CBloodstains::EDGE_LEFT), 1);
}

// The mission's end line of a player's targeting indicator: the updates it showed each kind and
// the player's drops by the mission's statistics, singular for one.
TEST(CTargetingIndicatorSummaryTest, TheLineCountsTheIndicatorsFramesAndThePlayersDrops)
{
    EXPECT_EQ(CVorennaSceneBasePlayers::DescribeTargetingIndicator(1, nullptr, nullptr),
              "targeting indicator of player 1: bomb marker 0 frames, torpedo line 0 frames; 0 bombs dropped, 0 "
              "torpedoes launched");
    CTargetingIndicator indicator(32.0f, 4.0f, 16.0f, 1);
    indicator.SetActive(true);
    indicator.Show(0.0f);
    STargetingData info;
    info.m_vForward = OrvexVector3f(1.0f, 0.0f, 0.0f);
    info.m_vNormal = OrvexVector3f(0.0f, 0.0f, 1.0f);
    info.m_iWeaponType = 1;
    indicator.SetTargetingInfo(info);
    indicator.Update(0.1f);
    indicator.Update(0.1f);
    info.m_iWeaponType = 2;
    indicator.SetTargetingInfo(info);
    indicator.Update(0.1f);
    CStatistics statistics;
    statistics.RecordShot(CStatistics::WEAPON_BOMB, 1);
    statistics.RecordShot(CStatistics::WEAPON_TORPEDO, 1);
    EXPECT_EQ(CVorennaSceneBasePlayers::DescribeTargetingIndicator(0, &indicator, &statistics),
              "targeting indicator of player 0: bomb marker 2 frames, torpedo line 1 frames; 1 bomb dropped, 1 torpedo "
              "launched");
    statistics.RecordShot(CStatistics::WEAPON_BOMB, 1);
    statistics.RecordShot(CStatistics::WEAPON_TORPEDO, 1);
    statistics.RecordShot(CStatistics::WEAPON_TORPEDO, 1);
    EXPECT_EQ(CVorennaSceneBasePlayers::DescribeTargetingIndicator(0, &indicator, &statistics),
              "targeting indicator of player 0: bomb marker 2 frames, torpedo line 1 frames; 2 bombs dropped, 3 torpedoes "
              "launched");
}

TEST_F(CMissionHudTest, TwoPlayerHudsAreEachDrawnOnlyInTheirOwnViewportOfASplitScreen)
{
    OpenWindow();
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    ASSERT_EQ(pRender->GetScreenViewportCount(), 3);
    for (int32_t i = 0; i < 2; ++i)
    {
        m_apHuds[i] = std::make_unique<CPlayerHud>(i + 1);
        m_apHuds[i]->SetVisibility(0xFFFFB7F0u, 0.0f);
        m_apHuds[i]->GetSpeedometer()->SetTargetSpeed(100.0f + static_cast<float>(i));
        m_apHuds[i]->Update(0.1f);
        ASSERT_TRUE(m_apHuds[i]->GetCrosshair()->IsShown());
    }
    const VisFrameRecord_t frame = RenderFrame();
    const std::vector<VisDraw2D_t> marks = CrosshairImages(frame);
    ASSERT_EQ(marks.size(), 2u) << "one crosshair a viewport";
    const std::vector<VisDraw2D_t> bars = DrawsOf(frame, "Speedmeter_bar.dds", false);
    ASSERT_EQ(bars.size(), 2u) << "one speed bar a viewport";
    EXPECT_TRUE(bars[0].m_iViewportX != bars[1].m_iViewportX || bars[0].m_iViewportY != bars[1].m_iViewportY);
    for (int32_t iViewport = 1; iViewport <= 2; ++iViewport)
    {
        const SScreenViewport* pViewport = pRender->GetScreenViewport(iViewport);
        ASSERT_NE(pViewport, nullptr);
        int iMarks = 0;
        for (const VisDraw2D_t& draw : marks)
            if (draw.m_iViewportX == static_cast<int>(pViewport->m_fLeft) && draw.m_iViewportY == static_cast<int>(pViewport->m_fTop))
            {
                ++iMarks;
                // The mark is in the middle of its viewport.
                EXPECT_NEAR((draw.m_fLeft + draw.m_fRight) * 0.5f, (pViewport->m_fLeft + pViewport->m_fRight) * 0.5f, 1.0f);
            }
        EXPECT_EQ(iMarks, 1) << "viewport " << iViewport;
    }
    // Taken off its viewport, the second player's HUD is no longer drawn.
    m_apHuds[1]->RemoveFromViewport();
    EXPECT_EQ(CrosshairImages(RenderFrame()).size(), 1u);
}
} // namespace
