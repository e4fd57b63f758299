/*
 * Checks the table of system messages from end to end: which slots are filled before and after a
 * rebuild, what each kind does when shown with or without blocking, and that the pause and mute
 * counters come back to 0. Boxes are answered and recorded through test hooks, and the end of the
 * process is intercepted. Apart from slots 15, 16 and 45 the table is empty until RebuildScreens.
 * Where a message waits to be hidden, one thread blocks while another hides it. The last part
 * follows a device error through the manager's handler to the one installed earlier.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/BaseErrorScreen.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/DiscErrorSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SaveInfoSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SelectProfileSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SignToNetworkSystemMessage.h"
#include "Platform/Vision/VFileAccess.h"
#include "Platform/Vision/VFileAccessTestAccess.h"
#include "Platform/Win32/MessageBox.h"
#include "Platform/Win32/MessageBoxTestAccess.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/ProcessTestAccess.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ManagerTestSupport;

namespace
{
// Waits (up to about 10 s) until the condition holds; false when it never did.
template <class F>
bool WaitFor(F condition)
{
    for (int i = 0; i < 10000; ++i)
    {
        if (condition())
            return true;
        Sleep(1);
    }
    // Asks once more after the last sleep, so a condition that came true during it still counts.
    return condition();
}

// Gives each test a fresh data root, engine and manager, with an English table already added.
// Tests that need more than the three messages built at construction call RebuildScreens
// themselves.
class CSystemMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The box hook is shared by the whole test program, so it is reset before and after each
        // test; otherwise an answer or a list of boxes would carry over into the next one.
        MessageBoxTestAccess::Reset();
        MessageBoxTestAccess::SetLogging(false);
        // The language table the screens take their texts from.
        m_Root.Write("Lockit/VN_Lockit_ENG.bin", CTableBytes(5)
                                                     .Pair(u"ES_SAVE_ERROR", u"Save failed. Retry?")
                                                     .Pair(u"ES_NO_SAVE_SPACE", u"No space.")
                                                     .Pair(u"ES_Profile_Data_Missing", u"Profile missing.")
                                                     .Pair(u"ES_SAVING_ICON_PS3", u"Saving now")
                                                     .Pair(u"STR_BUT_Ok", u"OK")
                                                     .Bytes());
        m_Engine.GetTextManager()->AddFile("Lockit/VN_Lockit_ENG.bin");
        // Read before the manager exists, so that the destruction test can tell whether every
        // overlay of the messages has gone again.
        m_iDrawablesBefore = COverlayRenderer::Get().GetDrawableCount();
        m_pManager = m_Engine.CreateSystemMessagesManager();
    }
    void TearDown() override
    {
        m_Engine.DeleteSystemMessagesManager();
        MessageBoxTestAccess::Reset();
    }

    // Null when the slot is empty and also when it holds another kind of message, so callers use
    // it only for slots known to hold an error screen.
    CBaseErrorScreen* Screen(int32_t iIndex) { return dynamic_cast<CBaseErrorScreen*>(m_pManager->GetMessage(iIndex)); }

    CDataRoot m_Root;
    CTestEngine m_Engine;
    CSystemMessagesManager* m_pManager = nullptr;
    int32_t m_iDrawablesBefore = 0;
};

TEST_F(CSystemMessagesTest, ConstructionBuildsOnlyTheFatalExitAndPanicMessages)
{
    for (int32_t i = 0; i < CSystemMessagesManager::MESSAGE_COUNT; ++i)
    {
        // These three are there without a rebuild, so they can be used before any other message
        // exists.
        const bool bExpected = i == 15 || i == 16 || i == 45;
        EXPECT_EQ(bExpected, m_pManager->GetMessage(i) != nullptr) << "slot " << i;
    }
    CBaseErrorScreen* pPanic = Screen(45);
    ASSERT_NE(nullptr, pPanic);
    EXPECT_EQ(u"ORVEX PANIC", pPanic->GetText().GetStdString());
    EXPECT_EQ(4096u, pPanic->GetBoxStyle());

    // An index outside the table, 46 or -1, gives null and one report each. The last valid slot is
    // 45.
    CReportCapture reports;
    EXPECT_EQ(nullptr, m_pManager->GetMessage(46));
    EXPECT_EQ(nullptr, m_pManager->GetMessage(-1));
    EXPECT_EQ(2u, reports.Count());
}

TEST_F(CSystemMessagesTest, RebuildFillsEverySlotButSeventeenAndEighteenWithItsKind)
{
    m_pManager->RebuildScreens();
    // Slot 20 needs two casts, because the cast to the profile type alone would also accept an
    // object of a type derived from it. Slots 15 and 16 hold the same type and differ by their
    // kind, 0 and 1, which is the index less 15.
    for (int32_t i = 0; i < CSystemMessagesManager::MESSAGE_COUNT; ++i)
    {
        ISystemMessage* pMessage = m_pManager->GetMessage(i);
        SCOPED_TRACE(i);
        if (i == 17 || i == 18)
            EXPECT_EQ(nullptr, pMessage);
        else if (i == 0)
            EXPECT_NE(nullptr, dynamic_cast<CDiscErrorSystemMessage*>(pMessage));
        else if (i == 15 || i == 16)
            EXPECT_EQ(i - 15, dynamic_cast<CFatalErrorGameExitSystemMessage&>(*pMessage).GetKind());
        else if (i == 20)
            EXPECT_TRUE(dynamic_cast<CSelectProfileSystemMessage*>(pMessage) && !dynamic_cast<CSelectSaveDeviceSystemMessage*>(pMessage));
        else if (i == 29)
            EXPECT_NE(nullptr, dynamic_cast<CSelectSaveDeviceSystemMessage*>(pMessage));
        else if (i == 25)
            EXPECT_NE(nullptr, dynamic_cast<CSignToNetworkSystemMessage*>(pMessage));
        else if (i == 41)
            EXPECT_NE(nullptr, dynamic_cast<CSaveInfoSystemMessage*>(pMessage));
        else
            EXPECT_NE(nullptr, dynamic_cast<CBaseErrorScreen*>(pMessage));
    }
    // Buttons of the table: overlay screens, OK, yes/no, OK/cancel, retry/cancel.
    const std::pair<int32_t, int32_t> aButtons[] = {{1, 0}, {13, 0}, {33, 0}, {44, 0}, {19, 8}, {24, 8}, {27, 3}, {31, 3},
                                                    {34, 12}, {35, 3}, {40, 48}, {42, 3}, {43, 8}, {45, 8}};
    // The values are sums of single bits: 3 is 1 + 2, 12 is 4 + 8 and 48 is 16 + 32. A value of 0
    // means no button, and so an overlay instead of a box.
    for (const auto& entry : aButtons)
        EXPECT_EQ(entry.second, Screen(entry.first)->GetButtons()) << "slot " << entry.first;
    EXPECT_EQ(u"Save failed. Retry?", Screen(35)->GetText().GetStdString());
    // The table written in SetUp holds no such text, so this slot does not depend on the language
    // file.
    EXPECT_EQ(u"Pod\u0142\u0105cz ponownie kontroler", Screen(14)->GetText().GetStdString());
    EXPECT_EQ(u"", Screen(19)->GetText().GetStdString()) << "a key missing from the tables gives an empty text";
}

TEST(BaseErrorScreenTest, BoxStylesAndAnswers)
{
    // Each style is 4096 plus a box kind from 0 to 5. Yes/no (3) gives 4096 + 4, OK/cancel (12)
    // gives 4096 + 1 and retry/cancel (48) gives 4096 + 5. Yes alone or retry alone gets the same
    // box as its pair, 5 gives 4096 + 3, and a set without a box of its own, such as 0 or 2, falls
    // back to plain 4096.
    const std::pair<int32_t, uint32_t> aStyles[] = {{3, 4100}, {8, 4096}, {12, 4097}, {48, 4101}, {1, 4100}, {5, 4099},
                                                    {16, 4101}, {0, 4096}, {2, 4096}};
    for (const auto& style : aStyles)
        EXPECT_EQ(style.second, CBaseErrorScreen::GetBoxStyleFor(style.first)) << "buttons " << style.first;
    // Nine box results fold into five answers: abort counts as cancel, try again as retry, and
    // ignore and continue as OK.
    const std::pair<int, int32_t> aAnswers[] = {{IDOK, 8}, {IDCANCEL, 4}, {IDABORT, 4}, {IDRETRY, 16}, {IDTRYAGAIN, 16},
                                                {IDYES, 1}, {IDNO, 2}, {IDIGNORE, 8}, {IDCONTINUE, 8}};
    for (const auto& answer : aAnswers)
        EXPECT_EQ(answer.second, CBaseErrorScreen::GetAnswerFor(answer.first)) << "result " << answer.first;
}

TEST(BaseErrorScreenTest, TextIsLaidOutInAnAreaFiveHundredWideAndTwoHundredFiftyHigh)
{
    // Built without an engine or a manager: the text area has its size from construction on.
    const CBaseErrorScreen screen(u"The disc could not be read.", 0, nullptr);
    EXPECT_EQ(screen.GetTextOverlay()->GetAreaSize().x, 500.0f);
    EXPECT_EQ(screen.GetTextOverlay()->GetAreaSize().y, 250.0f);
}

// A screen with buttons shown modally: the box on the waiting thread, its answer, the
// counters put back, from the main thread and from another one.
struct SBoxCase
{
    int32_t m_iIndex;
    // What the hook returns in place of the player's click; the screen has to turn it into
    // m_iAnswer.
    int m_iBoxResult;
    int32_t m_iAnswer;
    // Follows from the slot's buttons, so both cases of one slot share it.
    uint32_t m_uStyle;
};

void PrintTo(const SBoxCase& boxCase, std::ostream* pStream)
{
    *pStream << "slot " << boxCase.m_iIndex << " result " << boxCase.m_iBoxResult;
}

// Takes the fixture from a plain test and adds the parameter interface. The bool says whether a
// second thread makes the blocking call.
class CBoxAnswerTest : public CSystemMessagesTest, public testing::WithParamInterface<std::tuple<SBoxCase, bool>>
{
};

TEST_P(CBoxAnswerTest, ShowAndBlockReturnsThePlayersAnswerAndRestoresTheCounters)
{
    const SBoxCase& boxCase = std::get<0>(GetParam());
    const bool bOtherThread = std::get<1>(GetParam());
    m_pManager->RebuildScreens();
    CBaseErrorScreen* pScreen = Screen(boxCase.m_iIndex);
    ASSERT_NE(nullptr, pScreen);

    // Atomic, because the handler runs on the waiting thread, which is not the test's own in half
    // of the cases.
    std::atomic<bool> bFlagSeen{false};
    std::atomic<bool> bDimmed{false};
    // The handler runs while the box is open, the only moment at which the shown flag, the dimming
    // and the counters can be seen raised. Each counter must be exactly 1 then: one pause and one
    // mute for the whole wait.
    MessageBoxTestAccess::SetAnswerHandler([&](const SMessageBoxRecord&) {
        bFlagSeen.store(m_Engine.GetOSManager()->IsSystemMessageShown());
        bDimmed.store(pScreen->GetDimmingQuad()->IsVisible());
        EXPECT_EQ(1, m_Engine.PauseCount());
        EXPECT_EQ(1, m_Engine.MuteCount());
        return boxCase.m_iBoxResult;
    });
    // The thread is joined at once, so in both ways the checks below run after the show has
    // returned.
    if (bOtherThread)
        std::thread([&] { pScreen->ShowAndBlockUntilFinished(); }).join();
    else
        pScreen->ShowAndBlockUntilFinished();

    // The answer is kept after the screen is hidden, so a caller can read it once the call has
    // returned.
    EXPECT_EQ(boxCase.m_iAnswer, pScreen->GetAnswer());
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pScreen->GetState());
    EXPECT_TRUE(bFlagSeen.load()) << "the OS manager knows a message is shown while the box is open";
    EXPECT_FALSE(m_Engine.GetOSManager()->IsSystemMessageShown());
    EXPECT_TRUE(bDimmed.load());
    EXPECT_FALSE(pScreen->GetDimmingQuad()->IsVisible());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
    // PauseCalls adds up all pauses, while PauseCount is the balance of pauses and resumes.
    // Together they show that there was one pause and that it was undone.
    EXPECT_EQ(1, m_Engine.PauseCalls());

    const std::vector<SMessageBoxRecord> vBoxes = MessageBoxTestAccess::GetShownBoxes();
    ASSERT_EQ(1u, vBoxes.size());
    EXPECT_EQ("Skarrow", vBoxes[0].m_sCaption);
    EXPECT_EQ(boxCase.m_uStyle, vBoxes[0].m_uType);
    EXPECT_EQ(pScreen->GetText().ToUtf8(), vBoxes[0].m_sText);
}

// Eight boxes on two threads make 16 tests. Slot 35, for one, has yes/no buttons (3), hence style
// 4100, and IDYES comes back as answer 1.
INSTANTIATE_TEST_SUITE_P(Boxes, CBoxAnswerTest,
                         testing::Combine(testing::Values(SBoxCase{35, IDYES, 1, 4100}, SBoxCase{35, IDNO, 2, 4100},
                                                          SBoxCase{40, IDRETRY, 16, 4101}, SBoxCase{40, IDCANCEL, 4, 4101},
                                                          SBoxCase{34, IDOK, 8, 4097}, SBoxCase{34, IDCANCEL, 4, 4097},
                                                          SBoxCase{30, IDOK, 8, 4096}, SBoxCase{45, IDOK, 8, 4096}),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<SBoxCase, bool>>& info) {
                             // Slot, box result and thread are all needed in the name, as a slot
                             // occurs with two results and each of those on two threads.
                             const SBoxCase& boxCase = std::get<0>(info.param);
                             return "Slot" + std::to_string(boxCase.m_iIndex) + "Result" + std::to_string(boxCase.m_iBoxResult) +
                                    (std::get<1>(info.param) ? "OtherThread" : "MainThread");
                         });

// An overlay screen shown modally waits until another thread hides it.
class CScreenOverlayWaitTest : public CSystemMessagesTest, public testing::WithParamInterface<bool>
{
};

TEST_P(CScreenOverlayWaitTest, OverlayScreenWaitsUntilHiddenByAnotherThread)
{
    const bool bWaitOnOtherThread = GetParam();
    m_pManager->RebuildScreens();
    // A slot without buttons opens no box, so nothing but Hide can end the wait.
    CBaseErrorScreen* pScreen = Screen(33);
    // Stays at -1 when the hiding side never got as far as reading the counters, which sets that
    // failure apart from wrong counters.
    std::atomic<int> iCountersDuringWait{-1};
    // Runs on whichever thread is not waiting. ASSERT_TRUE returns from the enclosing function, so
    // inside this lambda it leaves only the lambda, which must return nothing.
    auto hideWhenShown = [&] {
        ASSERT_TRUE(WaitFor([&] { return pScreen->GetState() == CBaseErrorScreen::STATE_SHOWN; }));
        // Waited for separately, since the shown state and the pause need not become visible to
        // this thread at the same moment.
        ASSERT_TRUE(WaitFor([&] { return m_Engine.PauseCount() == 1; }));
        // Packs both counters into one number: pause 1 and mute 1 give 11.
        iCountersDuringWait.store(m_Engine.PauseCount() * 10 + m_Engine.MuteCount());
        // When the main thread is the one waiting, hide only after it has idled a frame.
        if (!bWaitOnOtherThread)
        {
            ASSERT_TRUE(WaitFor([&] { return m_Engine.IdleFrames() > 0; }));
        }
        pScreen->Hide();
    };
    if (bWaitOnOtherThread)
    {
        std::thread waiter([&] { pScreen->ShowAndBlockUntilFinished(); });
        hideWhenShown();
        waiter.join();
    }
    else
    {
        // The hider has to start first, because the blocking show below does not return until
        // someone hides the screen.
        std::thread hider(hideWhenShown);
        pScreen->ShowAndBlockUntilFinished();
        hider.join();
        EXPECT_GT(m_Engine.IdleFrames(), 0) << "the main thread runs idle frames while it waits";
    }
    EXPECT_EQ(11, iCountersDuringWait.load());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
    // A screen without buttons must not fall back to a box, whichever thread waits.
    EXPECT_TRUE(MessageBoxTestAccess::GetShownBoxes().empty());
    EXPECT_FALSE(pScreen->GetTextOverlay()->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Threads, CScreenOverlayWaitTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "WaitOnOtherThread" : "WaitOnMainThread"; });

TEST_F(CSystemMessagesTest, OverlayScreenShownTwiceShowsOnceAndHidesOnce)
{
    m_pManager->RebuildScreens();
    CBaseErrorScreen* pScreen = Screen(33);
    pScreen->Show();
    // The second Show must not stack up: a single Hide below has to be enough.
    pScreen->Show();
    EXPECT_EQ(CBaseErrorScreen::STATE_SHOWN, pScreen->GetState());
    EXPECT_TRUE(pScreen->GetTextOverlay()->IsVisible());
    EXPECT_TRUE(pScreen->GetDimmingQuad()->IsVisible());
    EXPECT_EQ(u"No space.", pScreen->GetTextOverlay()->GetText().GetStdString());
    EXPECT_FALSE(m_Engine.GetOSManager()->IsSystemMessageShown()) << "only a box holds the flag";
    // A plain Show leaves the game running; pausing belongs to the blocking calls.
    EXPECT_EQ(0, m_Engine.PauseCalls());

    pScreen->Hide();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pScreen->GetState());
    EXPECT_FALSE(pScreen->GetTextOverlay()->IsVisible());
    // Hiding a hidden screen is allowed and changes nothing.
    pScreen->Hide();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pScreen->GetState());

    // The layout: a dimming quad of the reference screen's size (the wide one: there is no
    // window, whose ratio is no number) under a centred white text.
    const COverlayColoredQuad* pQuad = pScreen->GetDimmingQuad();
    EXPECT_EQ(810.0f, pQuad->GetSize().x);
    EXPECT_EQ(456.0f, pQuad->GetSize().y);
    // An alpha of 128 out of 255 is about half, so the picture behind stays visible.
    EXPECT_EQ(OrvexColorRGBA(0, 0, 0, 128), pQuad->GetColor());
    EXPECT_EQ(99980, pQuad->GetPriority());
    // Above the quad's 99980, which puts the text over the dimming.
    EXPECT_EQ(99990, pScreen->GetTextOverlay()->GetPriority());
    EXPECT_EQ(COverlayText2D::ALIGN_CENTER, pScreen->GetTextOverlay()->GetHorizontalAlignment());
}

// The lost-controller wait: the overlay screen is shown without blocking, and the blocking
// hide pauses, hides and resumes; on a hidden screen it does nothing.
TEST_F(CSystemMessagesTest, HideAndBlockEndsAnOverlayScreenShownWithoutBlocking)
{
    m_pManager->RebuildScreens();
    CBaseErrorScreen* pScreen = Screen(13);
    pScreen->HideAndBlockUntilFinished();
    EXPECT_EQ(0, m_Engine.PauseCalls()) << "hidden already: nothing";

    pScreen->Show();
    EXPECT_TRUE(pScreen->GetTextOverlay()->IsVisible());
    EXPECT_EQ(0, m_Engine.PauseCalls());
    // The screen goes at once, without a fade, so no other thread is needed to finish this hide.
    // It pauses once although the Show before it did not.
    pScreen->HideAndBlockUntilFinished();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pScreen->GetState());
    EXPECT_FALSE(pScreen->GetTextOverlay()->IsVisible());
    EXPECT_FALSE(pScreen->GetDimmingQuad()->IsVisible());
    EXPECT_EQ(1, m_Engine.PauseCalls());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
}

TEST_F(CSystemMessagesTest, RebuildRenewsTextsInPlaceFromTheTablesOfThatMoment)
{
    m_pManager->RebuildScreens();
    // Kept across the rebuild: renewal happens inside the existing object, so code that holds such
    // a pointer need not ask again.
    ISystemMessage* pBefore = m_pManager->GetMessage(35);
    CBaseErrorScreen* pOverlay = Screen(33);
    // Shown before the rebuild on purpose, to check that an overlay already on screen takes the
    // new text as well.
    pOverlay->Show();

    m_Root.Write("Lockit/VN_Lockit_GER.bin",
                 CTableBytes(2).Pair(u"ES_SAVE_ERROR", u"Speichern fehlgeschlagen").Pair(u"ES_NO_SAVE_SPACE", u"Kein Platz").Bytes());
    // The English table goes first, so that the new texts, and the empty one below, cannot come
    // from it.
    m_Engine.GetTextManager()->RemoveAllFiles();
    m_Engine.GetTextManager()->AddFile("Lockit/VN_Lockit_GER.bin");
    m_pManager->RebuildScreens();

    EXPECT_EQ(pBefore, m_pManager->GetMessage(35)) << "a pointer from GetMessage stays valid";
    EXPECT_EQ(u"Speichern fehlgeschlagen", Screen(35)->GetText().GetStdString());
    EXPECT_EQ(u"Kein Platz", pOverlay->GetTextOverlay()->GetText().GetStdString()) << "a shown screen shows the new text";
    // The new table holds two keys and none for this slot, so the rebuild leaves its text empty.
    EXPECT_EQ(u"", Screen(40)->GetText().GetStdString());
    pOverlay->Hide();
}

// Another thread (the profile storage) shows, answers and hides messages while the table is
// rebuilt and updated: nothing it holds is freed under it.
TEST_F(CSystemMessagesTest, ShowingAndHidingWhileTheTableIsRebuiltIsSafe)
{
    m_pManager->RebuildScreens();
    std::atomic<bool> bStop{false};
    // Raised at the end of a round, so the value counts complete rounds only.
    std::atomic<int> iRounds{0};
    std::thread profileThread([&] {
        for (; !bStop.load(); ++iRounds)
        {
            ISystemMessage* pSave = m_pManager->GetMessage(35);
            // The test sets no answer, so the box hook replies with the one it has after SetUp's
            // reset. The call returns without a player, with answer 1 as the next check expects.
            pSave->ShowAndBlockUntilFinished();
            // A static cast is enough here: a rebuild keeps the object in its slot, and slot 35
            // holds an error screen.
            EXPECT_EQ(1, static_cast<CBaseErrorScreen*>(pSave)->GetAnswer());
            ISystemMessage* pSpace = m_pManager->GetMessage(33);
            pSpace->Show();
            pSpace->Hide();
            m_pManager->GetMessage(41)->Show();
            m_pManager->GetMessage(41)->Hide();
        }
    });
    // A third thread moves the fades meanwhile, among them that of slot 41, which the profile
    // thread keeps showing and hiding.
    std::thread secondaryThread([&] {
        while (!bStop.load())
            m_pManager->SecondaryUpdate(0.01f);
    });
    // Rebuild until the other thread has gone through its rounds many times meanwhile.
    for (int i = 0; i < 200 || iRounds.load() < 50; ++i)
        m_pManager->RebuildScreens();
    // Set only after at least 200 rebuilds and 50 complete rounds, so the threads really did
    // overlap many times.
    bStop.store(true);
    profileThread.join();
    secondaryThread.join();
    // Each round opens exactly one box, that of slot 35, so 50 rounds leave at least 50 records.
    EXPECT_GE(MessageBoxTestAccess::GetShownBoxes().size(), 50u);
}

TEST_F(CSystemMessagesTest, DestructionHidesShownMessages)
{
    m_pManager->RebuildScreens();
    Screen(33)->Show();
    m_pManager->GetMessage(0)->Show();
    // Makes sure that the overlays were really registered; without this the check after the
    // deletion could pass for nothing.
    EXPECT_GT(COverlayRenderer::Get().GetDrawableCount(), m_iDrawablesBefore);
    m_Engine.DeleteSystemMessagesManager(); // would wait forever for a shown disc-error message
    EXPECT_EQ(m_iDrawablesBefore, COverlayRenderer::Get().GetDrawableCount()) << "every overlay of the screens is gone";
    // Puts a manager back, as TearDown deletes one.
    m_pManager = m_Engine.CreateSystemMessagesManager();
}

// The console-only kinds: what a blocking show does and what it answers.
TEST_F(CSystemMessagesTest, ProfileAndSaveDeviceSelectionPauseResumeAndReturnAtOnce)
{
    m_pManager->RebuildScreens();
    for (int32_t iIndex : {20, 29})
    {
        ISystemMessage* pMessage = m_pManager->GetMessage(iIndex);
        // Read anew for each slot, since the calls of the first one are still in the total.
        const int iPauseCalls = m_Engine.PauseCalls();
        // No other thread hides these messages, so the test can go on only if the show returns by
        // itself.
        pMessage->ShowAndBlockUntilFinished();
        EXPECT_EQ(iPauseCalls + 1, m_Engine.PauseCalls()) << iIndex;
        EXPECT_EQ(0, m_Engine.PauseCount());
        EXPECT_EQ(0, m_Engine.MuteCount());
        EXPECT_EQ(-1, pMessage->GetDefaultAnswer());
        // A capture of its own for each slot, so that the second kind cannot pass on the report of
        // the first.
        CReportCapture reports;
        pMessage->HideAndBlockUntilFinished();
        EXPECT_TRUE(reports.Contains("Not implemented"));
    }
}

// The parameters are the slot, 0 or 25, and whether a second thread does the waiting.
class CWaitUntilHiddenTest : public CSystemMessagesTest, public testing::WithParamInterface<std::tuple<int32_t, bool>>
{
};

// The disc-error and network sign-in messages wait until another caller hides them.
TEST_P(CWaitUntilHiddenTest, BlockingShowEndsWhenAnotherThreadHides)
{
    const int32_t iIndex = std::get<0>(GetParam());
    const bool bWaitOnOtherThread = std::get<1>(GetParam());
    m_pManager->RebuildScreens();
    ISystemMessage* pMessage = m_pManager->GetMessage(iIndex);
    auto hideWhenShown = [&] {
        // These two kinds are asked only for some state other than hidden. The pause has to be in
        // place too, so that Hide comes while the other side is really blocked.
        ASSERT_TRUE(WaitFor([&] { return pMessage->GetState() != ISystemMessage::STATE_HIDDEN && m_Engine.PauseCount() == 1; }));
        pMessage->Hide();
    };
    if (bWaitOnOtherThread)
    {
        std::thread waiter([&] { pMessage->ShowAndBlockUntilFinished(); });
        hideWhenShown();
        waiter.join();
    }
    else
    {
        // Started before the blocking show, which would otherwise have nobody to end it.
        std::thread hider(hideWhenShown);
        pMessage->ShowAndBlockUntilFinished();
        hider.join();
    }
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pMessage->GetState());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
}

// Two messages on two threads make four tests; the name tells slot 0 from slot 25 and then which
// thread waits.
INSTANTIATE_TEST_SUITE_P(Messages, CWaitUntilHiddenTest, testing::Combine(testing::Values(0, 25), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int32_t, bool>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "DiscError" : "SignToNetwork") +
                                    (std::get<1>(info.param) ? "WaitingOnAnotherThread" : "WaitingOnThisThread");
                         });

TEST_F(CSystemMessagesTest, DefaultAnswersOfTheConsoleKinds)
{
    m_pManager->RebuildScreens();
    // The defaults fall into two groups: -1 for slots 0 and 35, and 0 for the fatal exit, the
    // network sign-in and the saving indicator.
    EXPECT_EQ(-1, m_pManager->GetMessage(0)->GetDefaultAnswer());
    EXPECT_EQ(0, m_pManager->GetMessage(15)->GetDefaultAnswer());
    EXPECT_EQ(0, m_pManager->GetMessage(25)->GetDefaultAnswer());
    EXPECT_EQ(0, m_pManager->GetMessage(41)->GetDefaultAnswer());
    EXPECT_EQ(-1, m_pManager->GetMessage(35)->GetDefaultAnswer());
    // One rebuild makes one sign-in message, and none is left over from the managers of earlier
    // tests.
    EXPECT_EQ(1, CSignToNetworkSystemMessage::GetInstanceCount());
}

// A fatal exit shows nothing here; ending the process with the kind's non-zero code and the
// message's text is its user's call.
class CFatalExitTest : public CSystemMessagesTest, public testing::WithParamInterface<bool>
{
protected:
    // The interceptor takes the place of the real end of the process and records code and text, so
    // the test can go on after EndProcess. The fixture's own SetUp runs first, since it creates
    // the manager.
    void SetUp() override
    {
        CSystemMessagesTest::SetUp();
        SetProcessEndInterceptor([this](UINT uExitCode, const std::string& sMessage) {
            m_vEnds.push_back({uExitCode, sMessage});
        });
    }
    // The interceptor captures this fixture, so it is taken out before the fixture goes.
    void TearDown() override
    {
        SetProcessEndInterceptor(nullptr);
        CSystemMessagesTest::TearDown();
    }

    // Exit code and text of each end, in the order of the calls.
    std::vector<std::pair<UINT, std::string>> m_vEnds;
};

TEST_P(CFatalExitTest, ShowsNothingAndEndsWithANonZeroCodeAndItsText)
{
    const bool bOtherThread = GetParam();
    // No rebuild is needed: slots 15 and 16 are filled when the manager is constructed.
    auto* pFatal = dynamic_cast<CFatalErrorGameExitSystemMessage*>(m_pManager->GetMessage(15));
    auto* pSpace = dynamic_cast<CFatalErrorGameExitSystemMessage*>(m_pManager->GetMessage(16));
    ASSERT_TRUE(pFatal && pSpace);
    pFatal->SetText("the script Scripts/Mission01.lua could not be loaded");
    // The second kind takes a number instead of a text; it must turn up as "2048" in the message
    // that the process ends with.
    pSpace->SetNumber(2048);
    auto show = [&] {
        pFatal->ShowAndBlockUntilFinished();
        pSpace->ShowAndBlockUntilFinished();
    };
    if (bOtherThread)
        std::thread(show).join();
    else
        show();
    // Showing and ending are separate steps. A caller that only shows the message goes on running.
    EXPECT_TRUE(m_vEnds.empty()) << "showing ends nothing";
    pFatal->EndProcess();
    pSpace->EndProcess();

    ASSERT_EQ(2u, m_vEnds.size());
    EXPECT_EQ(CFatalErrorGameExitSystemMessage::EXIT_CODE_FATAL_ERROR, m_vEnds[0].first);
    // A code of 0 would tell whoever started the process that all went well.
    EXPECT_NE(0u, m_vEnds[0].first);
    EXPECT_NE(std::string::npos, m_vEnds[0].second.find("Scripts/Mission01.lua"));
    EXPECT_EQ(CFatalErrorGameExitSystemMessage::EXIT_CODE_NOT_ENOUGH_SPACE, m_vEnds[1].first);
    EXPECT_NE(std::string::npos, m_vEnds[1].second.find("2048"));

    EXPECT_EQ(m_vEnds[0].second, pFatal->GetMessageText()) << "the process ends with the message's text";
    // A console's screen: showing it opens no box here.
    EXPECT_TRUE(MessageBoxTestAccess::GetShownBoxes().empty());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
}

INSTANTIATE_TEST_SUITE_P(Threads, CFatalExitTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OtherThread" : "MainThread"; });

TEST(SystemMessageWaitTest, WithoutAnEngineObjectABlockingShowDoesNotWait)
{
    // Holds only if every engine made by earlier tests has gone; with one still there, the overlay
    // show below would wait.
    ASSERT_EQ(nullptr, GetOrvexEngine());
    MessageBoxTestAccess::Reset();
    MessageBoxTestAccess::SetLogging(false);
    MessageBoxTestAccess::SetAnswer(IDNO);
    CBaseErrorScreen boxScreen(u"Question?", CBaseErrorScreen::BUTTON_YES | CBaseErrorScreen::BUTTON_NO, nullptr);
    // The box is still opened and answered without an engine; only the waiting part depends on
    // one.
    boxScreen.ShowAndBlockUntilFinished();
    EXPECT_EQ(CBaseErrorScreen::ANSWER_NO, boxScreen.GetAnswer());
    CBaseErrorScreen overlayScreen(u"Wait", CBaseErrorScreen::BUTTONS_NONE, nullptr);
    // Nobody will hide this screen. The call has to return at once and leaves it shown, with no
    // answer to wait for.
    overlayScreen.ShowAndBlockUntilFinished();
    EXPECT_EQ(CBaseErrorScreen::STATE_SHOWN, overlayScreen.GetState());
    MessageBoxTestAccess::Reset();
}
} // namespace

// The manager's file-access error handler, end to end: a device error met while a text
// table is opened goes through the manager's handler to the one installed before it.
namespace
{
// The handler is a plain function without a context argument, so what it records and what it
// answers have to live outside the fixture.
std::vector<int> s_vEarlierStates;
int s_iEarlierAnswer = VFILEACCESS_ANSWER_FAIL;

int EarlierHandler(int iErrorState)
{
    s_vEarlierStates.push_back(iErrorState);
    return s_iEarlierAnswer;
}

// Clears the shared handler state and the recorded calls before each test. The answer is not
// reset, so each test sets it before an error can reach the handler.
class CFileAccessErrorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VFileAccessTestAccess::Reset();
        s_vEarlierStates.clear();
        m_Root.Write("Lockit/VN_Lockit_ENG.bin", CTableBytes(1).Pair(u"ES_SAVE_ERROR", u"Save failed.").Bytes());
    }
    void TearDown() override { VFileAccessTestAccess::Reset(); }

    CDataRoot m_Root;
};

TEST_F(CFileAccessErrorTest, ManagerInstallsItsHandlerAndGivesTheEarlierOneBack)
{
    // Installed before the manager is created, as the manager takes over the handler it finds and
    // puts it back when it goes.
    VFileAccess::SetErrorHandlerCallback(&EarlierHandler);
    {
        // The inner scope ends the engine while its second manager still exists, so the last check
        // covers that way of giving the handler back too.
        CTestEngine engine;
        engine.CreateSystemMessagesManager();
        EXPECT_EQ(&CSystemMessagesManager::OnFileAccessError, VFileAccess::GetErrorHandlerCallback());
        engine.DeleteSystemMessagesManager();
        EXPECT_EQ(&EarlierHandler, VFileAccess::GetErrorHandlerCallback());

        // A second manager after the first: errors still reach the earlier handler once.
        engine.CreateSystemMessagesManager();
        s_iEarlierAnswer = VFILEACCESS_ANSWER_FAIL;
        // Called directly, without opening a file: the handler passes the state on and returns the
        // earlier handler's answer unchanged.
        EXPECT_EQ(VFILEACCESS_ANSWER_FAIL, CSystemMessagesManager::OnFileAccessError(VFILEACCESS_ERROR_NOT_READY));
        // Exactly one entry. Had the second manager kept the first one's handler as the earlier
        // one, the error would not arrive just once.
        EXPECT_EQ(std::vector<int>{VFILEACCESS_ERROR_NOT_READY}, s_vEarlierStates);
    }
    EXPECT_EQ(&EarlierHandler, VFileAccess::GetErrorHandlerCallback());
}

// With an earlier handler its answer decides; without one the open fails and nothing calls
// through a null handler.
struct SFileAccessCase
{
    const char* m_szName;
    bool m_bEarlierHandler;
    // Without an earlier handler this value is not used, which the third case shows by asking for
    // a retry that must not happen.
    int m_iEarlierAnswer;
    bool m_bLoaded;
    // How often the earlier handler must have been asked: once for the single error, or not at all
    // when there is none.
    size_t m_uEarlierCalls;
};

void PrintTo(const SFileAccessCase& accessCase, std::ostream* pStream) { *pStream << accessCase.m_szName; }

class CFileAccessCaseTest : public CFileAccessErrorTest, public testing::WithParamInterface<SFileAccessCase>
{
};

TEST_P(CFileAccessCaseTest, TableOpenedDuringADeviceErrorFollowsTheEarlierHandler)
{
    const SFileAccessCase& accessCase = GetParam();
    // Set before the manager is created, so this handler, or its absence, is what the manager
    // finds.
    VFileAccess::SetErrorHandlerCallback(accessCase.m_bEarlierHandler ? &EarlierHandler : nullptr);
    s_iEarlierAnswer = accessCase.m_iEarlierAnswer;
    CTestEngine engine;
    engine.CreateSystemMessagesManager();

    // Only one open fails. A retry therefore succeeds at the second attempt, while giving up
    // leaves the table unread.
    VFileAccessTestAccess::RaiseOpenErrors(VFILEACCESS_ERROR_READ, 1);
    // The file was written with a forward slash. The backslash here must name the same file, or
    // the retry case would find no text.
    engine.GetTextManager()->AddFile("Lockit\\VN_Lockit_ENG.bin");

    const char16_t* szText = engine.GetTextManager()->GetText("ES_SAVE_ERROR");
    EXPECT_EQ(accessCase.m_bLoaded, szText != nullptr);
    // The text is null when the table could not be opened, so its content is compared only where
    // there is one.
    if (szText)
    {
        EXPECT_EQ(std::u16string(u"Save failed."), szText);
    }
    EXPECT_EQ(accessCase.m_uEarlierCalls, s_vEarlierStates.size());
    for (int iState : s_vEarlierStates)
        EXPECT_EQ(VFILEACCESS_ERROR_READ, iState);
    // Nothing left over means that the raised error was really met, and that a case without a text
    // did not fail for another reason.
    EXPECT_EQ(0, VFileAccessTestAccess::GetPendingErrorCount());
}

// The earlier handler asks for a retry, so the text loads; it gives up, so the text is missing; or
// there is no such handler, and the open fails although the case names a retry.
INSTANTIATE_TEST_SUITE_P(Cases, CFileAccessCaseTest,
                         testing::Values(SFileAccessCase{"EarlierHandlerRetries", true, VFILEACCESS_ANSWER_RETRY, true, 1},
                                         SFileAccessCase{"EarlierHandlerGivesUp", true, VFILEACCESS_ANSWER_FAIL, false, 1},
                                         SFileAccessCase{"NoEarlierHandler", false, VFILEACCESS_ANSWER_RETRY, false, 0}),
                         [](const testing::TestParamInfo<SFileAccessCase>& info) { return std::string(info.param.m_szName); });
} // namespace
