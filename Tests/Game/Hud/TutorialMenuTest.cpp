// The tutorial pop-ups with the sample movie and tutorial data: a picture's preload ending on
// another thread makes its tutorial ready only in the menu's next frame; ready tutorials come
// up one at a time, go back while held, and the menu frees itself after the last one, ignoring
// preloads that end later. Ids without data are reported and never shown.
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using IdList = std::vector<int32_t>;

class CTutorialMenuTest : public MissionTest::CSampleDataFixture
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
    }
    void TearDown() override
    {
        m_pMenu.reset();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // The menu of a scene; the test tells it when pictures are read.
    CTutorialMenu& Make(int32_t iScene)
    {
        m_pMenu = std::make_unique<CTutorialMenu>(nullptr, "MenuScaleform/TutorialMenu.swf", iScene, -1, nullptr);
        return *m_pMenu;
    }
    // The picture of a tutorial has been read, told from a worker thread as the file system does.
    void Finish(int32_t iTutorial)
    {
        const std::string sPicture =
            std::string(CTutorialMenu::PICTURE_FOLDER) + m_pMenu->GetResolver()->GetGraphics(iTutorial);
        std::thread worker([this, sPicture] { m_pMenu->OnPreLoadFinish(sPicture.c_str()); });
        worker.join();
    }
    std::unique_ptr<CTutorialMenu> m_pMenu;
};

TEST_F(CTutorialMenuTest, APreloadedTutorialIsShownHeldBackAndHidden)
{
    if (!IsSetUp())
        return;
    CTutorialMenu& menu = Make(0);
    ASSERT_TRUE(menu.HasMovie());
    EXPECT_EQ(menu.GetToRequest(), (IdList{0, 1, 2, 3, 4, 5, 9, 10, 11, 13}));
    menu.QueueTutorial(2);
    EXPECT_EQ(menu.GetToRequest(), (IdList{0, 1, 13, 3, 4, 5, 9, 10, 11}));
    EXPECT_EQ(menu.GetPreloading(), IdList{2});
    menu.Update(0.1f);
    EXPECT_FALSE(menu.IsVisible()) << "not before its picture is read";

    Finish(2);
    EXPECT_EQ(menu.GetPreloading(), IdList{2}) << "the lists change on the main thread only";
    menu.Update(0.1f);
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(menu.GetShown(), IdList{2});
    EXPECT_EQ(menu.GetShowCount(), 1);

    // A cinematic or a kill effect takes it back; it comes up again afterwards.
    for (const bool bSuppress : {false, true})
    {
        if (bSuppress)
            menu.SetSuppressed(true);
        else
            menu.SetHeld(true);
        menu.Update(0.1f);
        EXPECT_FALSE(menu.IsVisible());
        EXPECT_EQ(menu.GetReady(), IdList{2});
        EXPECT_TRUE(menu.GetShown().empty());
        menu.SetSuppressed(false);
        menu.SetHeld(false);
        menu.Update(0.1f);
        EXPECT_TRUE(menu.IsVisible());
        EXPECT_EQ(menu.GetShown(), IdList{2});
    }

    menu.SetVisible(false);
    EXPECT_TRUE(menu.GetShown().empty());
    menu.Update(0.1f);
    EXPECT_TRUE(menu.HasMovie()) << "tutorials of the scene are still to come";
    EXPECT_EQ(menu.GetShowCount(), 3);
}

TEST_F(CTutorialMenuTest, ReadyTutorialsComeUpOneAtATimeFirstThenLast)
{
    if (!IsSetUp())
        return;
    CTutorialMenu& menu = Make(0);
    for (const int32_t iTutorial : {1, 3, 5})
        menu.QueueTutorial(iTutorial);
    for (const int32_t iTutorial : {1, 3, 5})
        Finish(iTutorial);
    IdList shown;
    for (int i = 0; i < 3; ++i)
    {
        menu.Update(0.1f);
        ASSERT_EQ(menu.GetShown().size(), 1u);
        shown.push_back(menu.GetShown()[0]);
        menu.Update(0.1f); // never two together
        EXPECT_EQ(menu.GetShown().size(), 1u);
        menu.SetVisible(false);
    }
    EXPECT_EQ(shown, (IdList{1, 5, 3}));
}

TEST_F(CTutorialMenuTest, AfterTheLastTutorialTheMenuIsFreedAndLaterPreloadsAreIgnored)
{
    if (!IsSetUp())
        return;
    CTutorialMenu& menu = Make(0);
    for (const int32_t iTutorial : CTutorialMenu::GetSceneTutorials(0))
        menu.QueueTutorial(iTutorial);
    const std::string sLate = std::string(CTutorialMenu::PICTURE_FOLDER) + menu.GetResolver()->GetGraphics(9);
    Finish(0);
    menu.Update(0.1f);
    ASSERT_EQ(menu.GetShown(), IdList{0});
    menu.SetVisible(false);
    menu.Update(0.1f);
    EXPECT_FALSE(menu.HasMovie());
    EXPECT_TRUE(menu.IsReleased());

    // Tutorial 9's picture was still being read.
    std::thread worker([&] { menu.OnPreLoadFinish(sLate.c_str()); });
    worker.join();
    menu.Update(0.1f);
    menu.QueueTutorial(9);
    menu.Update(0.1f);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_TRUE(menu.GetReady().empty());
    EXPECT_TRUE(menu.GetPreloading().empty());
    EXPECT_EQ(menu.GetShowCount(), 1);
}

TEST_F(CTutorialMenuTest, UnknownTutorialsAndScenesWithoutTutorialsShowNothing)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    CTutorialMenu& menu = Make(0);
    menu.QueueTutorial(50);
    menu.QueueTutorial(-3);
    EXPECT_TRUE(menu.GetPreloading().empty());
    EXPECT_TRUE(reports.Contains("tutorial 50 has no picture"));
    EXPECT_TRUE(reports.Contains("tutorial -3 has no picture"));
    menu.OnPreLoadFinish("MenuScaleform/");
    menu.Update(0.1f);
    EXPECT_FALSE(menu.IsVisible());

    CTutorialMenu& inert = Make(7);
    EXPECT_FALSE(inert.HasMovie());
    inert.QueueTutorial(0);
    inert.Update(0.1f);
    inert.SetVisible(true);
    EXPECT_FALSE(inert.IsVisible());
    EXPECT_TRUE(inert.GetPreloading().empty());
}
} // namespace
