// The tutorial pop-ups with the sample movie and tutorial data: a picture's preload ending on
// another thread makes its tutorial ready only in the menu's next frame; ready tutorials come
// up one at a time, go back while held, and the menu frees itself after the last one, ignoring
// preloads that end later. Ids without data are reported and never shown.
#include "Game/FileSystem/ScaleFormFileSystem.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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
        OpenScreen();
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

namespace
{
// The data roots' files, with opens held at a gate while it is closed.
class CTutorialGate : public IVFileStreamManager
{
public:
    explicit CTutorialGate(IVFileStreamManager* pWrapped) : m_pWrapped(pWrapped) {}
    const char* GetName() override { return "CTutorialGate"; }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_iWaiting;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_bOpen; });
        --m_iWaiting;
        return m_pWrapped->Open(szFileName, iFlags);
    }
    IVFileOutStream* Create(const char* szFileName, int iFlags) override { return m_pWrapped->Create(szFileName, iFlags); }
    bool Exists(const char* szFileName) override { return m_pWrapped->Exists(szFileName); }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        return m_pWrapped->GetNativePath(szFileName, sNativePath);
    }
    void SetOpen(bool bOpen)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bOpen = bOpen;
        m_Changed.notify_all();
    }
    void WaitForOpen()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_iWaiting > 0; });
    }

private:
    IVFileStreamManager* m_pWrapped;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_iWaiting = 0;
    bool m_bOpen = true;
};

// A picture still being read when the menu goes: the menu waits for it, and its end reaches
// nothing (the address checker would see a freed menu told).
TEST_F(CTutorialMenuTest, APictureStillBeingReadWhenTheMenuGoesIsWaitedForAndReachesNothing)
{
    if (!IsSetUp())
        return;
    IVFileStreamManager* pSavedFlashManager = CScaleFormFileSystem::GetFlashFileManager();
    VSmartPtr<CTutorialGate> spGate = new CTutorialGate(Vision::File.GetManager());
    {
        CScaleFormFileSystem flash(spGate);
        m_pMenu = std::make_unique<CTutorialMenu>(nullptr, "MenuScaleform/TutorialMenu.swf", 0, -1, &flash);
        ASSERT_TRUE(m_pMenu->HasMovie());
        spGate->SetOpen(false);
        m_pMenu->QueueTutorial(1);
        spGate->WaitForOpen();
        std::thread opener([&] {
            // The deletion takes the preload off the list and waits for its read (a menu that
            // did not is gone by the time the read ends, 2 s later).
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (flash.GetPendingCount() != 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            spGate->SetOpen(true);
        });
        m_pMenu.reset();
        opener.join();
        VThreadManager::GetManager().WaitForAllThreads();
        EXPECT_EQ(flash.GetLoadedCount(), 0);
    }
    CScaleFormFileSystem::SetFlashFileManager(pSavedFlashManager);
}

// Without an owner the pop-up closes itself on the accept press; one whose details are not open
// goes by itself after its time. Each showing and hiding is a run-log line.
TEST_F(CTutorialMenuTest, APopUpClosesOnTheAcceptPressOrAfterItsTimeUnlessItsDetailsAreOpen)
{
    if (!IsSetUp())
        return;
    CTutorialMenu& menu = Make(0);
    for (const int32_t iTutorial : {1, 3})
    {
        menu.QueueTutorial(iTutorial);
        Finish(iTutorial);
    }
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    menu.Update(0.1f);
    ASSERT_EQ(menu.GetShown(), IdList{1});
    menu.OnInputEvent(0, 0);
    EXPECT_FALSE(menu.IsVisible());
    EXPECT_TRUE(menu.GetShown().empty());

    menu.Update(0.1f);
    ASSERT_EQ(menu.GetShown(), IdList{3});
    menu.OnInputEvent(14, 0); // the details are open: the pop-up stays
    menu.Update(10.0f);
    EXPECT_TRUE(menu.IsVisible());
    menu.OnInputEvent(0, 0);
    EXPECT_FALSE(menu.IsVisible());

    menu.QueueTutorial(1);
    Finish(1);
    menu.Update(0.1f);
    ASSERT_TRUE(menu.IsVisible());
    menu.Update(4.5f);
    EXPECT_TRUE(menu.IsVisible());
    menu.Update(1.0f);
    EXPECT_FALSE(menu.IsVisible()) << "gone after 5 s";
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    for (const char* szLine : {"tutorial: 1 shown for player 0 (STR_TUT_Guns_Title, picture Tutorials/Tutorial_Guns.dds)",
                               "tutorial: 1 hidden for player 0", "tutorial: 3 shown for player 0",
                               "tutorial: 3 hidden for player 0"})
        EXPECT_NE(sLog.find(szLine), std::string::npos) << szLine << "\n" << sLog;
}

TEST_F(CTutorialMenuTest, ThePopUpsMovieCanAskTheStandardAndOptionsQuestions)
{
    if (!IsSetUp())
        return;
    CTutorialMenu& menu = Make(0);
    ASSERT_NE(menu.GetMovie(), nullptr);
    auto* pImpl = static_cast<CVectorAnimation_VisionImpl*>(menu.GetMovie()->GetImplementation());
    ASSERT_NE(pImpl->GetMovieInstance(), nullptr);
    Scaleform::GFx::Movie* pKitMovie = pImpl->GetMovieInstance()->GetMovie();
    ASSERT_NE(pKitMovie, nullptr);
    for (const char* szFunction : {"_root.CFunctions.GetLockitText", "_root.CFunctions.GetInvertYAxis",
                                   "_root.CFunctions.ShowTutorialDetails", "_root.CFunctions.HideTutorialDetails"})
    {
        Scaleform::GFx::Value value;
        pKitMovie->GetVariable(&value, szFunction);
        EXPECT_FALSE(value.IsUndefined()) << szFunction;
    }
}
} // namespace
