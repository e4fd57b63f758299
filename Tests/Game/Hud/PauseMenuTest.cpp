// The pause menu with the sample configuration and movie: the movie's leave reports (options 0
// to 4 only, once per showing) and the way each page offers its options, one queued press per
// frame with held directions repeated, the rotate signal of the player who opened it, the hide
// that waits for the movie, and the tutorial pause, lifted only while a tutorial pop-up is up,
// in the sample mission with its players, HUD, collisions and sounds.
#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/Hud.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Hud/TutorialMenu.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/LeaderboardsComponent.h"
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/Collisions/Collisions3DManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Drives a CGameMenuFlash built without a mission on the sample data. Leave reports end up in
// m_Left, and the movie's state is read back through MovieGlobal, so a test can compare what the
// menu did with what its movie shows.
class CPauseMenuTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        // An incomplete base set-up leaves m_pMenu null. That is why each test begins by asking
        // IsSetUp() again and TearDown checks the pointer.
        if (!IsSetUp())
            return;
        OpenScreen();
        CGlobalData::GetInstance()->m_session.m_currentScene = 0;
        m_pMenu = std::make_unique<CGameMenuFlash>(nullptr);
        m_pMenu->GetLeaveEvent().Add(this, &CPauseMenuTest::OnLeave);
    }
    void TearDown() override
    {
        // The binding goes while the menu still exists, and the menu goes before the base fixture
        // takes down what it was built on.
        if (m_pMenu)
            m_pMenu->GetLeaveEvent().Remove(this, &CPauseMenuTest::OnLeave);
        m_pMenu.reset();
        // The pause flag lives in the global session and outlasts the menu, so a pause left on by
        // one test would carry over into the next.
        if (IsSetUp())
            CGlobalData::GetInstance()->m_session.m_bPaused = false;
        MissionTest::CSampleDataFixture::TearDown();
    }
    // Keeps the order and the number of the reports, so that comparing whole vectors also catches
    // a second or a missing one.
    void OnLeave(CGameMenuFlash::EPauseMenuLeaveOptions eOption) { m_Left.push_back(static_cast<int>(eOption)); }

    // A global of the menu's movie: "true"/"false", a number (%g), a text, or "nil".
    std::string MovieGlobal(const char* szName) const
    {
        // The cast is unchecked: it holds only while the movie's implementation is the Vision one.
        auto* pImpl = static_cast<CVectorAnimation_VisionImpl*>(m_pMenu->GetMovie()->GetImplementation());
        Scaleform::GFx::Movie* pKitMovie = pImpl->GetMovieInstance() ? pImpl->GetMovieInstance()->GetMovie() : nullptr;
        // A text instead of a null access: the comparison in the test then fails with a readable
        // value.
        if (!pKitMovie)
            return "no movie";
        Scaleform::GFx::Value value;
        pKitMovie->GetVariable(&value, szName);
        if (value.IsBool())
            return value.GetBool() ? "true" : "false";
        // With %g whole numbers lose their decimals, so a selection of 3.0 reads "3" and a
        // rotation of 0.25 reads "0.25". Six significant digits with sign and exponent, such as
        // -1.23457e-308, fit easily in 32 characters.
        if (value.IsNumber())
        {
            char szText[32];
            std::snprintf(szText, sizeof(szText), "%g", value.GetNumber());
            return szText;
        }
        return value.IsString() ? value.GetString() : "nil";
    }
    // A press and its release, with a frame between them.
    void Press(int32_t iSignal, int32_t iPlayer = 0)
    {
        // The second argument is false for a press and true for a release. The frame between them
        // hands the queued press on, and the release then ends the hold, so that later frames
        // don't repeat the direction.
        m_pMenu->OnSceneSignal(iSignal, false, iPlayer);
        m_pMenu->Update(0.0f);
        m_pMenu->OnSceneSignal(iSignal, true, iPlayer);
    }
    // Also called right after DestroyProfileData(), in which case GetProfileData() has to bring
    // the profiles up again. Tests that change the profile destroy the data at their end, so the
    // change doesn't reach later tests.
    SProfile& Profile0() { return *CGlobalData::GetInstance()->GetProfileData()->GetProfile(0); }

    // Some tests destroy the menu and build another. OnLeave is bound only to the one made in
    // SetUp, so m_Left hears nothing from a replacement.
    std::unique_ptr<CGameMenuFlash> m_pMenu;
    std::vector<int> m_Left;
};

// The engine's real step for the test, put back afterwards.
class CPauseMenuStep
{
public:
    // The initialiser reads the old step before the body overwrites it. Held directions and the
    // movie's hide advance by this step, which is why the tests can pass 0 to Update and still
    // have time go by.
    explicit CPauseMenuStep(float fStep) : m_fSaved(GetOrvexEngine()->GetUnscaledTimeStep())
    {
        GetOrvexEngine()->SetUnscaledTimeStep(fStep);
    }
    // Runs on an early return from a failed ASSERT as well, so the changed step can't leak out of
    // the test.
    ~CPauseMenuStep() { GetOrvexEngine()->SetUnscaledTimeStep(m_fSaved); }

private:
    float m_fSaved;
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
        // For an accepted option the trailing report of 0 must leave no trace. In the row {0, 0}
        // both reports are the same, and only the vector's length of one shows that the second was
        // dropped.
        if (testCase.m_iLeft >= 0)
        {
            EXPECT_EQ(m_Left, std::vector<int>{testCase.m_iLeft}) << testCase.m_fOption;
        }
        else
        {
            // The single 0 comes from the second report: an ignored option doesn't use up the
            // showing's one leave.
            EXPECT_EQ(m_Left, std::vector<int>{0}) << testCase.m_fOption;
            EXPECT_TRUE(reports.Contains("is not 0 to 4")) << testCase.m_fOption;
        }
        m_pMenu->HideMenu();
        // No frame runs here in which the movie could finish its hide, so its word is given by
        // hand. It clears the reported flag, without which the next row's leave would count as a
        // second one.
        m_pMenu->OnMovieHidden();
        EXPECT_FALSE(m_pMenu->IsLeaveReported());
    }
}

// The movie's own call with a number that is no leave option, not a number above all, is said
// and ignored: the menu stays (it never resumes the mission silently).
TEST_F(CPauseMenuTest, TheMoviesLeaveCallWithNoOptionIsSaidAndIgnored)
{
    if (!IsSetUp())
        return;
    ASSERT_NE(m_pMenu->GetMovie(), nullptr);
    auto* pImpl = static_cast<CVectorAnimation_VisionImpl*>(m_pMenu->GetMovie()->GetImplementation());
    ASSERT_NE(pImpl->GetMovieInstance(), nullptr);
    Scaleform::GFx::Movie* pKitMovie = pImpl->GetMovieInstance()->GetMovie();
    ASSERT_NE(pKitMovie, nullptr);
    const struct
    {
        // NaN needs its own check and message: each ordering comparison with it is false, so a
        // test such as "below 0 or at least 5" would let it pass.
        double m_fOption;
        int m_iLeft; // -1: ignored
        const char* m_szSaid;
    } rows[] = {
        {std::nan(""), -1, "HideInGameMenu: leave option nan is not a number; ignored"},
        {9.0, -1, "HideInGameMenu: leave option 9 is not 0 to 4; ignored"},
        {2.5, 2, ""},
    };
    for (const auto& row : rows)
    {
        m_Left.clear();
        m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
        std::vector<std::string> vBadInput;
        // The sink captures vBadInput, which lives for one round of the loop. The previous sink is
        // put back right after the call, with no ASSERT in between that could return early and
        // leave a dangling reference behind.
        const OrvexBadInputSink previous =
            OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
        Scaleform::GFx::Value option;
        option.SetNumber(row.m_fOption);
        // Goes in through the function the movie itself calls, unlike the test above, which calls
        // OnMovieLeave directly. The result is there as soon as Invoke returns, with no frame
        // needed.
        pKitMovie->Invoke("_root.CFunctions.HideInGameMenu", nullptr, &option, 1);
        OrvexSetBadInputSink(previous);
        if (row.m_iLeft >= 0)
        {
            EXPECT_EQ(m_Left, std::vector<int>{row.m_iLeft}) << row.m_fOption;
            EXPECT_TRUE(vBadInput.empty()) << row.m_fOption;
        }
        else
        {
            EXPECT_TRUE(m_Left.empty()) << row.m_fOption;
            // Must stop the test when it fails, since the next line reads element 0.
            ASSERT_EQ(vBadInput.size(), 1u) << row.m_fOption;
            EXPECT_NE(vBadInput[0].find(row.m_szSaid), std::string::npos) << vBadInput[0];
            EXPECT_FALSE(m_pMenu->IsLeaveReported());
        }
        m_pMenu->HideMenu();
        m_pMenu->OnMovieHidden();
    }
}

TEST_F(CPauseMenuTest, OnePressAFrameReachesTheMenuAndReleasesNone)
{
    if (!IsSetUp())
        return;
    // A release is not queued, so there is nothing to take.
    m_pMenu->OnSceneSignal(4, true, 1);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    // Three presses arrive before anyone takes one: the first, 5, is kept and 6 and 7 are lost.
    // Taking it empties the place, so the second take gives -1.
    for (const int32_t iSignal : {5, 6, 7})
        m_pMenu->OnSceneSignal(iSignal, false, 1);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), 5);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    m_pMenu->OnSceneSignal(8, false, 0);
    m_pMenu->Update(0.0f); // given to the (hidden) menu's tutorial pop-up, then gone
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    // A hidden menu without tutorial pop-ups gives a press to no one.
    m_pMenu->SetTutorialMenu(nullptr);
    // Even with no receiver the frame uses the press up. Otherwise it would wait and act on a menu
    // opened later.
    m_pMenu->OnSceneSignal(0, false, 0);
    m_pMenu->Update(0.0f);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    EXPECT_TRUE(m_Left.empty());
}

TEST_F(CPauseMenuTest, TheTutorialPauseIsLiftedOnlyWhileAPopUpIsUp)
{
    if (!IsSetUp())
        return;
    CTutorialMenu* pTutorials = m_pMenu->GetTutorialMenu();
    ASSERT_NE(pTutorials, nullptr);
    // A reference, so each check below reads the session's flag as it stands at that moment.
    bool& bPaused = CGlobalData::GetInstance()->m_session.m_bPaused;
    // By hand: the pop-up's movie asks only while it is up (the game's way is the test below); a
    // hide with no pop-up up is a case only a hand call makes.
    m_pMenu->OnShowTutorialDetails();
    // Asking for the details sets two things, the session's pause and the menu's own note that the
    // pause is a tutorial's. The hide has to clear both.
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
    // The menu was never shown in this test, so HideMenu has no page to close.
    m_pMenu->HideMenu();
    EXPECT_FALSE(pTutorials->IsVisible());
}

TEST_F(CPauseMenuTest, PressesReachTheTutorialPopUpWhichOpensAndClosesItsDetails)
{
    if (!IsSetUp())
        return;
    CTutorialMenu* pTutorials = m_pMenu->GetTutorialMenu();
    ASSERT_NE(pTutorials, nullptr);
    // Asking for a tutorial doesn't bring it up yet: the pop-up waits for its picture to be
    // loaded. The test reports that load itself, with the path put together from the picture
    // folder and the resolver's file name for tutorial 1.
    m_pMenu->ShowTutorial(1);
    pTutorials->OnPreLoadFinish(
        (std::string(CTutorialMenu::PICTURE_FOLDER) + pTutorials->GetResolver()->GetGraphics(1)).c_str());
    m_pMenu->Update(0.0f);
    // With no pop-up up, the presses below would have no receiver, so going on would only give
    // misleading failures.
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

namespace
{
// Each page offers its ways out; the selection starts on the main menu and the accept press (0)
// leaves with the selected entry. Up (3) moves the selection.
struct SPauseLeaveCase
{
    const char* m_szName;
    // Which page is shown: the pause, the success or the failure page.
    int32_t m_iKind;
    int32_t m_iNextMission; // player 0's profile
    bool m_bCheckpoint;
    std::vector<int32_t> m_Presses;
    // The option reported: 0 resumes, 1 restarts, 2 goes to the main menu, 3 to the next mission
    // and 4 to the checkpoint.
    int m_iLeft;
};

// On a pause page without a checkpoint the entries from the top are resume, restart and main menu.
// One UP from the main menu finds restart (1), two find resume (0). With a checkpoint the first UP
// finds the checkpoint (4) instead. On the last mission's success page two UPs still end on
// restart, not on a next mission and not round on the main menu.
TEST_F(CPauseMenuTest, EachPageLeavesWithTheEntryTheAcceptPressFinds)
{
    if (!IsSetUp())
        return;
    const int32_t UP = 3, ACCEPT = 0;
    const SPauseLeaveCase aCases[] = {
        {"pause: the main menu at once", CGameMenuFlash::MENU_PAUSE, -1, false, {ACCEPT}, 2},
        {"pause: restart", CGameMenuFlash::MENU_PAUSE, -1, false, {UP, ACCEPT}, 1},
        {"pause: resume", CGameMenuFlash::MENU_PAUSE, -1, false, {UP, UP, ACCEPT}, 0},
        {"pause: the checkpoint", CGameMenuFlash::MENU_PAUSE, -1, true, {UP, ACCEPT}, 4},
        {"success of a middle mission: the next one", CGameMenuFlash::MENU_ACCOMPLISHED, 7, false, {UP, UP, ACCEPT}, 3},
        {"success of the last mission: no next one", CGameMenuFlash::MENU_ACCOMPLISHED, -3, false, {UP, UP, ACCEPT}, 1},
        {"failure: the checkpoint", CGameMenuFlash::MENU_FAILED, -1, true, {UP, ACCEPT}, 4},
        {"failure without a checkpoint: restart", CGameMenuFlash::MENU_FAILED, -1, false, {UP, UP, ACCEPT}, 1},
    };
    for (const SPauseLeaveCase& testCase : aCases)
    {
        SCOPED_TRACE(testCase.m_szName);
        // The profile and the checkpoint are set before ShowMenu, because they decide which
        // entries the page offers when it comes up.
        Profile0().m_iNextMission = testCase.m_iNextMission;
        // The Lua memory is a singleton: without the clear, a checkpoint from an earlier row would
        // add its entry to this one.
        CLuaMemoryManager::GetInstance().Clear();
        if (testCase.m_bCheckpoint)
            CLuaMemoryManager::GetInstance().SetCheckpoint("OnDefenceCheckpoint");
        m_Left.clear();
        m_pMenu->ShowMenu(testCase.m_iKind, 0);
        for (const int32_t iSignal : testCase.m_Presses)
            Press(iSignal);
        // Exactly one report: the UP presses leave nothing, and the accept press leaves once.
        EXPECT_EQ(m_Left, std::vector<int>{testCase.m_iLeft});
        m_pMenu->HideMenu();
        m_pMenu->OnMovieHidden();
    }
    CLuaMemoryManager::GetInstance().Clear();
    CGlobalData::GetInstance()->DestroyProfileData();
}

TEST_F(CPauseMenuTest, TheLastMissionIsOneWithoutANextCampaignMission)
{
    if (!IsSetUp())
        return;
    // Starts with no profile data, the one case where the answer must be false without any mission
    // number to look at.
    CGlobalData::GetInstance()->DestroyProfileData();
    EXPECT_FALSE(CGameMenuFlash::IsLastMission()) << "without profiles";
    const struct
    {
        // Only -1 to -4 mean that no campaign mission follows. 0 and up are missions, and the row
        // with -5 guards the lower end of the range, which a plain "below 0" would get wrong.
        int32_t m_iNext;
        bool m_bLast;
    } aCases[] = {{7, false}, {0, false}, {29, false}, {-1, true}, {-2, true}, {-3, true}, {-4, true}, {-5, false}};
    for (const auto& testCase : aCases)
    {
        Profile0().m_iNextMission = testCase.m_iNext;
        EXPECT_EQ(CGameMenuFlash::IsLastMission(), testCase.m_bLast) << testCase.m_iNext;
        // The movie asks it when a page comes up.
        m_pMenu->ShowMenu(CGameMenuFlash::MENU_ACCOMPLISHED, 0);
        // The movie must get the same answer as the static call, since its success page offers the
        // next mission by it.
        EXPECT_EQ(MovieGlobal("lastMission"), testCase.m_bLast ? "true" : "false") << testCase.m_iNext;
        m_pMenu->HideMenu();
        m_pMenu->OnMovieHidden();
    }
    CGlobalData::GetInstance()->DestroyProfileData();
}

TEST_F(CPauseMenuTest, AHeldDirectionRepeatsWhileTheMenuIsUpAndStopsAtItsRelease)
{
    if (!IsSetUp())
        return;
    // Three frames of 0.25 s bring the hold to 0.75 s, so the 0.6 s before the first repeat falls
    // between the second and the third frame.
    const CPauseMenuStep step(0.25f);
    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    // The selection counts from 1 at the top, so 3 is the last entry and signal 3 (up) lowers it.
    ASSERT_EQ(MovieGlobal("selection"), "3") << "resume, restart, main menu: on the main menu";
    m_pMenu->OnSceneSignal(3, false, 0);
    m_pMenu->Update(0.0f); // the press itself; held for 0.25 s
    EXPECT_EQ(MovieGlobal("selection"), "2");
    m_pMenu->Update(0.0f); // 0.5 s
    EXPECT_EQ(MovieGlobal("selection"), "2") << "no repeat before 0.6 s";
    m_pMenu->Update(0.0f); // 0.75 s: the first repeat
    EXPECT_EQ(MovieGlobal("selection"), "1");
    m_pMenu->OnSceneSignal(3, true, 0);
    EXPECT_FALSE(m_pMenu->GetFakePress()->IsRunning(0, 3));
    // Pressed and released before any frame: the release doesn't take the queued press back, so
    // the selection goes from 1 to 2. The four frames then add up to 1 s, long enough for a repeat
    // if the hold were still running.
    m_pMenu->OnSceneSignal(4, false, 0);
    m_pMenu->OnSceneSignal(4, true, 0);
    for (int i = 0; i < 4; ++i)
        m_pMenu->Update(0.0f);
    EXPECT_EQ(MovieGlobal("selection"), "2") << "a released direction moves once";
    EXPECT_TRUE(m_Left.empty());
}

TEST_F(CPauseMenuTest, OpenLeaderboardsTakeTheSignalsAndTheWaitingPressIsDropped)
{
    if (!IsSetUp())
        return;
    CLeaderboardsComponent* pBoards = m_pMenu->GetLeaderboards();
    ASSERT_NE(pBoards, nullptr);
    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    m_pMenu->OnSceneSignal(3, false, 0); // waits for the next frame
    pBoards->Open(0);
    m_pMenu->OnSceneSignal(4, false, 0);
    // The open leaderboards queue signal 4 for themselves, while the menu's own place is empty:
    // the earlier press 3 is dropped, not kept until they close.
    EXPECT_EQ(pBoards->GetQueuedCount(), 1u);
    EXPECT_EQ(m_pMenu->TakeQueuedSignal(), -1);
    m_pMenu->Update(0.0f);
    EXPECT_EQ(pBoards->GetQueuedCount(), 0u) << "the leaderboards' frame handled it";
    EXPECT_EQ(MovieGlobal("selection"), "3") << "the pause menu's own movie got nothing";
    // Closed, the menu has its presses again.
    pBoards->Close();
    // The selection moves from 3 to 2, one step only, which also shows that the dropped press
    // doesn't come back.
    Press(3);
    EXPECT_EQ(MovieGlobal("selection"), "2");
}

TEST_F(CPauseMenuTest, AControllerChangeReachesTheShownMenusMovieInItsNextFrame)
{
    if (!IsSetUp())
        return;
    // Fetching the profile first makes sure the profile data exists when the new menu is built and
    // starts to listen to it.
    SProfile& profile = Profile0();
    const CControllerManager::EManualControllerType eSaved = profile.GetControllerType();
    m_pMenu.reset();
    m_pMenu = std::make_unique<CGameMenuFlash>(nullptr); // its options listen to the profiles
    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    // Switches to a type other than the saved one, so that there is a real change whatever the
    // profile held.
    profile.SetControllerType(eSaved == CControllerManager::EMCT_PAD ? CControllerManager::EMCT_KEYBOARD_MOUSE
                                                                     : CControllerManager::EMCT_PAD);
    // The change is only noted when it happens; the movie is told in the menu's next Update.
    EXPECT_EQ(MovieGlobal("controllerChanges"), "0");
    m_pMenu->Update(0.0f);
    EXPECT_EQ(MovieGlobal("controllerChanges"), "1");
    profile.SetControllerType(eSaved);
    // The menu goes before the profile data it listens to.
    m_pMenu.reset();
    CGlobalData::GetInstance()->DestroyProfileData();
}

TEST_F(CPauseMenuTest, HidingWaitsForTheMoviesWordThatItIsHidden)
{
    if (!IsSetUp())
        return;
    // Lets the movie's hide advance by 0.1 s a frame. The loop below allows it three frames and
    // stops as soon as the movie is gone.
    const CPauseMenuStep step(0.1f);
    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    m_pMenu->OnMovieLeave(0.0f);
    m_pMenu->HideMenu();
    // The menu counts as hidden at once, though its movie is still on the screen. The reported
    // leave also stands until the movie has finished, unlike the menu's kind.
    EXPECT_EQ(m_pMenu->GetMenuKind(), CGameMenuFlash::MENU_HIDDEN);
    EXPECT_TRUE(m_pMenu->GetMovie()->IsVisible()) << "the movie plays its hide";
    EXPECT_TRUE(m_pMenu->IsLeaveReported());
    for (int i = 0; i < 3 && m_pMenu->GetMovie()->IsVisible(); ++i)
        m_pMenu->Update(0.0f);
    EXPECT_FALSE(m_pMenu->GetMovie()->IsVisible()) << "gone on the movie's InGameMenuHidden";
    EXPECT_FALSE(m_pMenu->IsLeaveReported());
    // A hidden menu hides nothing more.
    m_pMenu->HideMenu();
    EXPECT_FALSE(m_pMenu->GetMovie()->IsVisible());
}

TEST_F(CPauseMenuTest, TheOpeningPlayersRotateSignalReachesTheMovieUntilTheMenuHides)
{
    if (!IsSetUp())
        return;
    CInputAdapter* pAdapter = CInputAdapter::GetInstance();
    ASSERT_NE(pAdapter, nullptr);
    // A menu made while the adapter exists listens to player 0's tutorial details key.
    m_pMenu.reset();
    m_pMenu = std::make_unique<CGameMenuFlash>(nullptr);
    // Refers into the adapter itself, so its last use has to come before DestroyInstance() at the
    // end.
    CInputAdapter::TSignalEvent& details = pAdapter->GetPlayer(0).m_aMenuSignals[CGameMenuFlash::TUTORIAL_DETAILS_SIGNAL];
    EXPECT_EQ(details.GetBoundObject(), m_pMenu.get());

    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 1);
    EXPECT_EQ(pAdapter->GetPlayer(1).m_aMenuRotateSignals[1].GetBoundObject(), m_pMenu.get());
    EXPECT_EQ(pAdapter->GetPlayer(0).m_aMenuRotateSignals[1].GetBoundObject(), nullptr);
    // The movie adds the turns up: 0.5 and then -0.25 give 0.25.
    pAdapter->GetPlayer(1).m_aMenuRotateSignals[1].Call({1, 0.5f, 1});
    pAdapter->GetPlayer(1).m_aMenuRotateSignals[1].Call({1, -0.25f, 1});
    EXPECT_EQ(MovieGlobal("rotation"), "0.25");
    // The rotate signal is let go by HideMenu itself, without waiting for the movie's word that it
    // is hidden.
    m_pMenu->HideMenu();
    EXPECT_EQ(pAdapter->GetPlayer(1).m_aMenuRotateSignals[1].GetBoundObject(), nullptr);

    m_pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    EXPECT_EQ(pAdapter->GetPlayer(0).m_aMenuRotateSignals[1].GetBoundObject(), m_pMenu.get());
    // Destroyed while still shown: the destructor has to undo both bindings, or the adapter would
    // later call into a dead menu.
    m_pMenu.reset();
    EXPECT_EQ(pAdapter->GetPlayer(0).m_aMenuRotateSignals[1].GetBoundObject(), nullptr) << "nothing stays bound";
    EXPECT_EQ(details.GetBoundObject(), nullptr);
    CInputAdapter::DestroyInstance();
}

// The sample mission whose mission sound writes down what it is told to mute.
class CPauseSoundsMission : public CVorennaMission
{
public:
    // The list belongs to the test and is only pointed to, so it has to outlive the mission and
    // its sound manager.
    explicit CPauseSoundsMission(std::vector<std::string>* pCalls) : CVorennaMission("Britain_MS_00.vscene", 1), m_pCalls(pCalls)
    {
    }
    IMissionSoundManager* CreateMissionSoundManager() override
    {
        class CMutes : public CMissionSoundManager_XPW
        {
        public:
            explicit CMutes(std::vector<std::string>* pCalls) : m_pCalls(pCalls) {}
            void SetGameSoundsMuted(bool bMuted) override
            {
                m_pCalls->push_back(bMuted ? "muted" : "unmuted");
                // Passes the call on after noting it, so the mission's sounds are really muted and
                // the rest behaves as in the game.
                CMissionSoundManager_XPW::SetGameSoundsMuted(bMuted);
            }

        private:
            std::vector<std::string>* m_pCalls;
        };
        return new CMutes(m_pCalls);
    }

private:
    std::vector<std::string>* m_pCalls;
};

// The sample mission with its pause menu, players, HUD and sounds.
class CPauseMenuMissionTest : public MissionTest::CSampleMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        OpenScreen();
        CGlobalData::GetInstance()->m_session.m_currentScene = 0;
    }
    void TearDown() override
    {
        // The mission writes into m_vSoundCalls, a member of this class, and members of a derived
        // class are destroyed before those of its base. Ending the mission here keeps the list
        // alive for as long as it may be written to.
        EndMission();
        MissionTest::CSampleMissionFixture::TearDown();
    }
    // The sample mission, its sounds written down as the menu asks for them.
    CVorennaMission& BeginRecorded()
    {
        OrvexSetRunLogEnabled(true);
        // Put into the fixture's own m_pMission, so EndMission() ends it like any other mission.
        // It is in place before Init() runs.
        m_pMission = std::make_unique<CPauseSoundsMission>(&m_vSoundCalls);
        m_pMission->Init();
        return *m_pMission;
    }
    std::vector<std::string> m_vSoundCalls;
    static bool SessionPaused() { return CGlobalData::GetInstance()->m_session.m_bPaused; }
    static bool CollisionsOn() { return GetOrvexEngine()->GetCollisionsManager()->IsEnabled(); }
};

TEST_F(CPauseMenuMissionTest, TheTutorialPausePausesPlayersHudCollisionsAndSoundsAndTheCloseGivesThemBack)
{
    if (!IsSetUp())
        return;
    CVorennaMission& mission = BeginRecorded();
    CGameMenuFlash* pMenu = mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    CTutorialMenu* pTutorials = pMenu->GetTutorialMenu();
    ASSERT_NE(pTutorials, nullptr);
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    const auto* pCommonHud = mission.GetCommonHudManager()->GetHud();
    const auto* pPlayerHud = pPlayer->GetHudManager()->GetHud();
    // Both looks are noted before the pause, as the close is measured against them.
    const uint32_t uCommonBefore = pCommonHud->GetVisibility();
    const uint32_t uPlayerBefore = pPlayerHud->GetVisibility();
    ASSERT_TRUE(CollisionsOn());
    // Drops what the mission's start may have noted, so that the list holds the menu's calls only.
    m_vSoundCalls.clear();

    pMenu->OnShowTutorialDetails();
    pMenu->OnShowTutorialDetails(); // asked twice: the HUDs keep the look to go back to
    EXPECT_TRUE(pPlayer->GetPauseEffect());
    // If the second request had saved the look again, it would have saved the already reduced one,
    // and the close could not bring the old look back. Sounds are muted once for both requests.
    EXPECT_EQ(pPlayerHud->GetVisibility(), uPlayerBefore & CPlayerHudManager::MASK_PAUSE_MENU_KEEP);
    EXPECT_EQ(pCommonHud->GetVisibility(), 1u);
    EXPECT_TRUE(SessionPaused());
    EXPECT_FALSE(CollisionsOn());
    EXPECT_EQ(m_vSoundCalls, std::vector<std::string>{"muted"});

    // Closing details while no pop-up is up changes nothing.
    pMenu->OnHideTutorialDetails();
    EXPECT_TRUE(pPlayer->GetPauseEffect());
    EXPECT_TRUE(SessionPaused());
    EXPECT_FALSE(CollisionsOn());
    EXPECT_EQ(m_vSoundCalls, std::vector<std::string>{"muted"});

    pTutorials->SetVisible(true);
    pMenu->OnHideTutorialDetails();
    EXPECT_FALSE(pTutorials->IsVisible());
    EXPECT_FALSE(pPlayer->GetPauseEffect());
    // The player's HUD is compared only in the groups of the mask that brings them back, the
    // common HUD below in full.
    EXPECT_EQ(pPlayerHud->GetVisibility() & CPlayerHudManager::MASK_PAUSE_MENU_BACK,
              uPlayerBefore & CPlayerHudManager::MASK_PAUSE_MENU_BACK);
    EXPECT_EQ(pCommonHud->GetVisibility(), uCommonBefore);
    EXPECT_FALSE(SessionPaused());
    EXPECT_TRUE(CollisionsOn());
    EXPECT_EQ(m_vSoundCalls, (std::vector<std::string>{"muted", "unmuted"}));
    EXPECT_FALSE(pMenu->IsTutorialPauseActive());
}

TEST_F(CPauseMenuMissionTest, TheCommonHudFadesUnderThePauseMenuInRealTimeAndComesBackAfterIt)
{
    if (!IsSetUp())
        return;
    CVorennaMission& mission = Begin();
    CCommonHud* pCommonHud = mission.GetCommonHud();
    ASSERT_NE(pCommonHud, nullptr);
    CObjectives* pObjectives = pCommonHud->GetObjectives();
    ASSERT_NE(pObjectives, nullptr);
    CInteractiveCrosshair* pCrosshair = mission.GetScenePlayer(0)->GetHud()->GetCrosshair();
    ASSERT_NE(pCrosshair, nullptr);
    // Half a second of play, so that both parts have faded in before the pause is measured.
    for (int i = 0; i < 5; ++i)
        MissionTest::RunSceneFrame(mission, 0.1f);
    ASSERT_TRUE(pObjectives->IsShown());
    ASSERT_GT(pObjectives->GetAlpha(), 0.99f);
    ASSERT_TRUE(pCrosshair->IsShown());
    ASSERT_GT(pCrosshair->GetAlpha(), 0.99f);

    // The pause menu: the mission's time stands still; the HUDs run on the engine's real step.
    mission.GetStateMachine()->GoToState(CVorennaSceneBaseStateProcessing::STATE_PAUSE_MENU);
    ASSERT_TRUE(SessionPaused());
    // 30 frames of 0.1 s real time give the fades 3 s, while the scene's own step is 0. Fades that
    // ran on the mission's time would stay at full alpha here.
    GetOrvexEngine()->SetUnscaledTimeStep(0.1f);
    for (int i = 0; i < 30; ++i)
        MissionTest::RunSceneFrame(mission, 0.0f);
    EXPECT_FALSE(pObjectives->IsShown()) << "the objectives leave the pause menu's screen";
    EXPECT_LT(pObjectives->GetAlpha(), 0.01f);
    EXPECT_FALSE(pCrosshair->IsShown()) << "so does the player's crosshair, in its view's steps";
    EXPECT_LT(pCrosshair->GetAlpha(), 0.01f);

    mission.GetStateMachine()->GoToState(CVorennaSceneBaseStateProcessing::STATE_PLAY);
    ASSERT_FALSE(SessionPaused());
    // The scene's step is 0.1 s again, and the objectives have 3 s to fade back in.
    for (int i = 0; i < 30; ++i)
        MissionTest::RunSceneFrame(mission, 0.1f);
    EXPECT_TRUE(pObjectives->IsShown());
    EXPECT_GT(pObjectives->GetAlpha(), 0.99f);
}

// The in-mission menu's movie asks for both objective lists and their states each time the
// pause menu opens, and gets the running mission's names and states; the states and the
// secondary list answer as the mission's objectives stand, and an empty list answers nothing.
TEST_F(CPauseMenuMissionTest, ThePauseMenuGetsTheRunningMissionsObjectivesAndTheirStates)
{
    if (!IsSetUp())
        return;
    CVorennaMission& mission = Begin();
    CGameMenuFlash* pMenu = mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    CMissionObjectivesManager* pObjectives = mission.GetMissionObjectivesManager();
    ASSERT_NE(pObjectives, nullptr);
    std::vector<std::string> vPrimary;
    for (const SMissionObjective& objective : pObjectives->GetPrimaryObjectives())
        vPrimary.push_back(objective.m_sName.AsChar());
    // Both names are used by index below, so any other count has to stop the test here.
    ASSERT_EQ(vPrimary.size(), 2u);

    pMenu->ShowMenu(CGameMenuFlash::MENU_PAUSE, 0);
    Scaleform::GFx::Value asked;
    // The movie keeps the answer it got in a global. If it had got none, the value would not be an
    // array.
    MenuMovieTest::KitMovie(pMenu->GetMovie())->GetVariable(&asked, "objectives");
    ASSERT_TRUE(asked.IsArray()) << "the movie got an answer";
    std::vector<std::string> vAsked;
    for (unsigned i = 0; i < asked.GetArraySize(); ++i)
    {
        Scaleform::GFx::Value name;
        ASSERT_TRUE(asked.GetElement(i, &name));
        vAsked.push_back(name.IsString() ? name.GetString() : "(not a string)");
    }
    EXPECT_EQ(vAsked, vPrimary);
    // It asks the primary objectives' states and the secondary list with its states too.
    const auto Global = [pMenu](const char* szName) {
        // Asks the movie anew at each call, so the text is the one of that moment.
        Scaleform::GFx::Value value;
        MenuMovieTest::KitMovie(pMenu->GetMovie())->GetVariable(&value, szName);
        return value.IsString() ? std::string(value.GetString()) : std::string("(not a string)");
    };
    EXPECT_EQ(Global("objectivesText"), vPrimary[0] + " open, " + vPrimary[1] + " open");
    EXPECT_EQ(Global("secondaryText"), "STR_OBJ_BRITAIN_00_GATES open");
    pMenu->HideMenu();
    pMenu->OnMovieHidden();

    // The same questions from the test movie, while the mission runs.
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
    CVectorAnimation movie("Movies/MenuCalls.swf", false, 1);
    ASSERT_NE(MenuMovieTest::KitMovie(&movie), nullptr);
    CGameMenuFlashCommunicationComponent component(&movie);
    // One primary objective stays open, the other is accomplished and the secondary one fails, so
    // the states expected below are 0, 1 and 2 in turn.
    pObjectives->SetMissionObjectiveState(vPrimary[1].c_str(), false, CMissionObjectivesManager::ACTION_ACCOMPLISH);
    pObjectives->SetMissionObjectiveState("STR_OBJ_BRITAIN_00_GATES", true, CMissionObjectivesManager::ACTION_FAIL);
    const std::string sPrimary = "[s:" + vPrimary[0] + ",s:" + vPrimary[1] + "]";
    // The kind is a number cut to a whole one: 0.7 becomes 0 and asks for the primary list, while
    // 1 and also -2 ask for the secondary list. In the expected texts "s:" marks a string.
    const struct
    {
        const char* m_szFunction;
        const char* m_szKind;
        std::string m_sExpected;
    } aCases[] = {{"GetObjectivesIds", "0.7", sPrimary},
                  {"GetObjectivesStates", "0", "[0,1]"},
                  {"GetObjectivesIds", "1", "[s:STR_OBJ_BRITAIN_00_GATES]"},
                  {"GetObjectivesStates", "-2", "[2]"}};
    for (const auto& c : aCases)
        EXPECT_EQ(MenuMovieTest::Call(&movie, c.m_szFunction, {c.m_szKind}, 3), c.m_sExpected) << c.m_szFunction << " " << c.m_szKind;
    pObjectives->DeleteSecondaryObjectives();
    // With no objective left the answer is undefined, not an empty array, for the names and the
    // states alike.
    EXPECT_EQ(MenuMovieTest::Call(&movie, "GetObjectivesIds", {"1"}, 3), "undefined");
    EXPECT_EQ(MenuMovieTest::Call(&movie, "GetObjectivesStates", {"1"}, 3), "undefined");
}

TEST_F(CPauseMenuMissionTest, AMissionEndingInATutorialPauseLeavesTheGameUnpausedWithCollisionsOn)
{
    if (!IsSetUp())
        return;
    CVorennaMission& mission = Begin();
    ASSERT_NE(mission.GetGameMenu(), nullptr);
    mission.GetGameMenu()->OnShowTutorialDetails();
    ASSERT_FALSE(CollisionsOn());
    // The session's pause and the engine's collisions both outlast the mission. With no close to
    // give them back, the mission's end has to do it, or the next mission would start paused and
    // without collisions.
    EndMission();
    EXPECT_FALSE(SessionPaused());
    EXPECT_TRUE(CollisionsOn());
}

TEST_F(CPauseMenuMissionTest, OnlyTheSuccessMenuPlaysItsMusic)
{
    if (!IsSetUp())
        return;
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    // The project may already be loaded, so it is loaded only when there is none; the event group
    // with the menu's sounds is asked for in either case.
    if (!pSound->GetProject())
        pSound->LoadProject(CMissionSoundManager_XPW::PROJECT_FILE);
    pSound->LoadEventGroup("menu sounds");
    CVorennaMission& mission = Begin();
    CGameMenuFlash* pMenu = mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    // The success page comes last, so the first two rounds can't find music left over from it.
    for (const int32_t iKind : {CGameMenuFlash::MENU_PAUSE, CGameMenuFlash::MENU_FAILED, CGameMenuFlash::MENU_ACCOMPLISHED})
    {
        pMenu->ShowMenu(iKind, 0);
        // One short step of the sound manager before looking at what sounds. The volume is already
        // above 0.9 after these 0.05 s, which a slow fade-in would not reach.
        pSound->Update(0.05f);
        const std::vector<FmodTestAccess::SInstanceView> vSounding =
            FmodTestAccess::GetSounding(CGameMenuFlash::ACCOMPLISHED_MUSIC);
        EXPECT_EQ(vSounding.size(), iKind == CGameMenuFlash::MENU_ACCOMPLISHED ? 1u : 0u) << iKind;
        if (!vSounding.empty())
        {
            EXPECT_GT(vSounding.back().m_fVolume, 0.9f) << "no fade-in";
        }
        pMenu->HideMenu();
        pMenu->OnMovieHidden();
    }
}
} // namespace
