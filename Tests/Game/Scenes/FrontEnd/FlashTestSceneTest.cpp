// The Flash test scene on the whole engine with the sample menus: player 0's menu signals 15,
// 16 and 17 show the in-game menu's pages, one waiting press reaches the movie, releases and
// other signals never do, and the end of the scene removes only its own listeners.
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Scenes/FrontEnd/FlashTestScene.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CFlashTestSceneTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        OpenMenuScreen();
    }
    void TearDown() override
    {
        if (IsSetUp())
        {
            CInputAdapter::DestroyInstance();
            CGlobalData::GetInstance()->DestroyProfileData();
        }
        MissionTest::CSampleDataFixture::TearDown();
    }
    static void Signal(int32_t iPlayer, int32_t iId, int32_t iState)
    {
        CInputAdapter::GetInstance()->GetPlayer(iPlayer).m_aMenuSignals[iId].Call({iId, iState, iPlayer});
    }
    // The in-game movie's page: its "mode" (-1 while hidden).
    static std::string MovieMode(CGameMenuFlash& menu)
    {
        Scaleform::GFx::Value value;
        MenuMovieTest::KitMovie(menu.GetMovie())->GetVariable(&value, "mode");
        return value.IsNumber() ? std::to_string(static_cast<int>(value.GetNumber())) : "(none)";
    }
};

// Another object that listens to a menu signal.
struct SOtherListener
{
    void On(const CInputAdapter::SSignalEvent&) { ++m_iCalls; }
    int m_iCalls = 0;
};

TEST_F(CFlashTestSceneTest, PressesOfFifteenToSeventeenShowTheirPagesAndOnePressReachesTheMovie)
{
    if (!IsSetUp())
        return;
    CFlashTestScene scene;
    EXPECT_STREQ(scene.GetName(), "CFlashTestScene");
    Signal(0, 16, CInputAdapter::SIGNAL_PRESSED); // not listening yet, and no menu
    scene.Init();
    CGameMenuFlash* pMenu = scene.GetPauseMenu();
    ASSERT_NE(pMenu, nullptr);
    ASSERT_NE(pMenu->GetMovie(), nullptr);
    EXPECT_EQ(pMenu->GetMenuKind(), CGameMenuFlash::MENU_HIDDEN);
    EXPECT_EQ(pMenu->GetHudManager(), nullptr);
    scene.OnNextFrame(0.1f);
    EXPECT_EQ(MovieMode(*pMenu), "-1") << "hidden until the first test press";

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // A release reaches neither the menu nor the movie.
    Signal(0, 16, CInputAdapter::SIGNAL_RELEASED);
    EXPECT_EQ(pMenu->GetMenuKind(), CGameMenuFlash::MENU_HIDDEN);
    EXPECT_EQ(pMenu->TakeQueuedSignal(), -1);

    Signal(0, 16, CInputAdapter::SIGNAL_PRESSED);
    EXPECT_EQ(pMenu->GetMenuKind(), CGameMenuFlash::MENU_ACCOMPLISHED) << "shown at once";
    EXPECT_EQ(MovieMode(*pMenu), "1");
    scene.OnNextFrame(0.1f); // the press reaches the movie and is gone
    EXPECT_EQ(pMenu->TakeQueuedSignal(), -1);

    // Two presses between frames: both pages in turn, only the first press waits for the movie.
    Signal(0, 15, CInputAdapter::SIGNAL_PRESSED);
    Signal(0, 17, CInputAdapter::SIGNAL_PRESSED);
    EXPECT_EQ(pMenu->GetMenuKind(), CGameMenuFlash::MENU_FAILED);
    EXPECT_EQ(MovieMode(*pMenu), "2");
    EXPECT_EQ(pMenu->TakeQueuedSignal(), 15);
    const std::string sLog = testing::internal::GetCapturedStdout();
    const size_t uAccomplished = sLog.find("in-game menu: shown (accomplished) for player 0");
    const size_t uPause = sLog.find("in-game menu: shown (pause) for player 0");
    const size_t uFailed = sLog.find("in-game menu: shown (failed) for player 0");
    ASSERT_NE(uAccomplished, std::string::npos) << sLog;
    EXPECT_LT(uAccomplished, uPause);
    EXPECT_LT(uPause, uFailed);
    scene.DeInit();
    EXPECT_EQ(scene.GetPauseMenu(), nullptr);
}

TEST_F(CFlashTestSceneTest, OnlyPlayerZerosSignalsFifteenToSeventeenReachTheScene)
{
    if (!IsSetUp())
        return;
    CFlashTestScene scene;
    scene.Init();
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    for (int32_t iPlayer = 0; iPlayer < CInputAdapter::PLAYERS; ++iPlayer)
        for (int32_t iId = 0; iId < CInputAdapter::MENU_SIGNALS; ++iId)
        {
            const bool bScene = pInput->GetPlayer(iPlayer).m_aMenuSignals[iId].GetBoundObject() == &scene;
            EXPECT_EQ(bScene, iPlayer == 0 && iId >= 15 && iId <= 17) << iPlayer << "/" << iId;
        }
    // A signal outside the three given straight to the scene shows nothing, and only waits.
    scene.OnSignal({14, CInputAdapter::SIGNAL_PRESSED, 0});
    EXPECT_EQ(scene.GetPauseMenu()->GetMenuKind(), CGameMenuFlash::MENU_HIDDEN);
    scene.DeInit();
}

TEST_F(CFlashTestSceneTest, TheEndRemovesTheScenesListenersAndLeavesAnotherObjects)
{
    if (!IsSetUp())
        return;
    CFlashTestScene scene;
    scene.Init();
    CInputAdapter::CPlayerInputAdapter& player = CInputAdapter::GetInstance()->GetPlayer(0);
    // Another object took signal 17 in the meantime.
    SOtherListener other;
    player.m_aMenuSignals[17].Bind(&other, &SOtherListener::On);
    scene.DeInit();
    EXPECT_EQ(player.m_aMenuSignals[15].GetBoundObject(), nullptr);
    EXPECT_EQ(player.m_aMenuSignals[16].GetBoundObject(), nullptr);
    Signal(0, 17, CInputAdapter::SIGNAL_PRESSED);
    EXPECT_EQ(other.m_iCalls, 1) << "its listener stays";
    CInputAdapter::GetInstance()->RemoveSignalListener(17, 0, &other);
    Signal(0, 15, CInputAdapter::SIGNAL_PRESSED); // reaches nobody

    // A scene deleted without its end lets go of its listeners all the same.
    auto pScene = std::make_unique<CFlashTestScene>();
    pScene->Init();
    pScene.reset();
    for (int32_t iId = 15; iId <= 17; ++iId)
        EXPECT_EQ(player.m_aMenuSignals[iId].GetBoundObject(), nullptr) << iId;
}
} // namespace
