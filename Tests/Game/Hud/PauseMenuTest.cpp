// The pause menu with the sample configuration: the movie's leave reports (options 0 to 4 only,
// once per showing), one queued press per frame, and the tutorial pause lifted only while a
// tutorial pop-up is up.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CPauseMenuTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        VVideoConfig config;
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        VisHeadlessWindow::Open(config, 0);
        CGlobalData::GetInstance()->m_session.m_currentScene = 0;
        m_pMenu = std::make_unique<CGameMenuFlash>(nullptr);
        m_pMenu->GetLeaveEvent().Add(this, &CPauseMenuTest::OnLeave);
    }
    void TearDown() override
    {
        if (m_pMenu)
            m_pMenu->GetLeaveEvent().Remove(this, &CPauseMenuTest::OnLeave);
        m_pMenu.reset();
        if (IsSetUp())
            CGlobalData::GetInstance()->m_session.m_bPaused = false;
        MissionTest::CSampleDataFixture::TearDown();
    }
    void OnLeave(CGameMenuFlash::EPauseMenuLeaveOptions eOption) { m_Left.push_back(static_cast<int>(eOption)); }

    std::unique_ptr<CGameMenuFlash> m_pMenu;
    std::vector<int> m_Left;
};

TEST_F(CPauseMenuTest, TheMovieLeavesWithOptionsZeroToFourOncePerShowing)
{
    if (!IsSetUp())
        return;
    ASSERT_NE(m_pMenu->GetMovie(), nullptr);
    struct SCase
    {
        float m_fOption;
        int m_iLeft; // -1: ignored
    };
    const SCase aCases[] = {{0.0f, 0}, {1.0f, 1}, {2.9f, 2}, {3.0f, 3}, {4.0f, 4},   {4.99f, 4},
                            {5.0f, -1}, {7.0f, -1}, {-1.0f, -1}, {-0.5f, 0}, {1e30f, -1}};
    for (const SCase& testCase : aCases)
    {
        m_Left.clear();
        m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
        CReportCapture reports;
        m_pMenu->OnMovieLeave(testCase.m_fOption);
        m_pMenu->OnMovieLeave(0.0f); // a second report of the same showing counts only when the first did not
        if (testCase.m_iLeft >= 0)
        {
            EXPECT_EQ(m_Left, std::vector<int>{testCase.m_iLeft}) << testCase.m_fOption;
        }
        else
        {
            EXPECT_EQ(m_Left, std::vector<int>{0}) << testCase.m_fOption;
            EXPECT_TRUE(reports.Contains("is not 0 to 4")) << testCase.m_fOption;
        }
        m_pMenu->HideMenu();
        m_pMenu->OnMovieHidden();
        EXPECT_FALSE(m_pMenu->IsLeaveReported());
    }
}

TEST_F(CPauseMenuTest, OnePressAFrameReachesTheMenuAndReleasesNone)
{
    if (!IsSetUp())
        return;
    m_pMenu->OnSceneSignal(4, true, 1);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    for (const int32_t iSignal : {5, 6, 7})
        m_pMenu->OnSceneSignal(iSignal, false, 1);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), 5);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    m_pMenu->OnSceneSignal(8, false, 0);
    m_pMenu->Update(0.0f); // given to the (hidden) menu's tutorial pop-up, then gone
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
}

TEST_F(CPauseMenuTest, TheTutorialPauseIsLiftedOnlyWhileAPopUpIsUp)
{
    if (!IsSetUp())
        return;
    CTutorialMenu* pTutorials = m_pMenu->GetTutorialMenu();
    ASSERT_NE(pTutorials, nullptr);
    bool& bPaused = CGlobalData::GetInstance()->m_session.m_bPaused;
    m_pMenu->OnShowTutorialDetails();
    EXPECT_TRUE(bPaused);
    EXPECT_TRUE(m_pMenu->IsTutorialPauseActive());
    m_pMenu->OnHideTutorialDetails(); // no pop-up is up: nothing
    EXPECT_TRUE(bPaused);

    pTutorials->SetVisible(true);
    m_pMenu->OnHideTutorialDetails();
    EXPECT_FALSE(bPaused);
    EXPECT_FALSE(m_pMenu->IsTutorialPauseActive());
    EXPECT_FALSE(pTutorials->IsVisible());

    // Hiding the hidden menu hides the pop-up instead.
    pTutorials->SetVisible(true);
    m_pMenu->HideMenu();
    EXPECT_FALSE(pTutorials->IsVisible());
}

TEST_F(CPauseMenuTest, PressesReachTheTutorialPopUpWhichOpensAndClosesItsDetails)
{
    if (!IsSetUp())
        return;
    CTutorialMenu* pTutorials = m_pMenu->GetTutorialMenu();
    ASSERT_NE(pTutorials, nullptr);
    m_pMenu->ShowTutorial(1);
    pTutorials->OnPreLoadFinish(
        (std::string(CTutorialMenu::PICTURE_FOLDER) + pTutorials->GetResolver()->GetGraphics(1)).c_str());
    m_pMenu->Update(0.0f);
    ASSERT_TRUE(pTutorials->IsVisible());
    bool& bPaused = CGlobalData::GetInstance()->m_session.m_bPaused;
    // The details press (signal 14) goes through the hidden menu's queue to the pop-up's movie,
    // which asks for the details: the mission pauses.
    m_pMenu->OnSceneSignal(14, false, 0);
    m_pMenu->Update(0.0f);
    EXPECT_TRUE(bPaused);
    EXPECT_TRUE(m_pMenu->IsTutorialPauseActive());
    // The accept press closes them: the pop-up goes and the pause is lifted.
    m_pMenu->OnSceneSignal(0, false, 0);
    m_pMenu->Update(0.0f);
    EXPECT_FALSE(bPaused);
    EXPECT_FALSE(pTutorials->IsVisible());
}
} // namespace
