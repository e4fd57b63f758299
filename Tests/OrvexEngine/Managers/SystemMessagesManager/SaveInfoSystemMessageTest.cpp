/*
 * Checks how the saving indicator breaks its text into lines, lays out its parts, fades, and
 * blocks its caller. The line cases form a table run through the static BreakIntoLines. The fade
 * tests own one message and drive it by hand with Show, Hide and Update, counting its finished
 * event. The blocking tests take the message from slot 41 of a manager after RebuildScreens, and
 * need a second thread: in one test it hides the message, in the other it runs the secondary
 * update that moves the fade.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SaveInfoSystemMessage.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ManagerTestSupport;

namespace
{
// One text with its limit and the lines expected from it. The limit counts differently by mode:
// without word breaking a full line holds one character less than the limit, so 30 gives 29.
struct SBreakCase
{
    const char* m_szName;
    std::u16string m_sText;
    int32_t m_iLimit;
    bool m_bWordBreaking;
    std::vector<std::u16string> m_vLines;
};

// GoogleTest finds this overload by the argument's type and uses it in failure output, which would
// otherwise show the raw bytes of the struct.
void PrintTo(const SBreakCase& breakCase, std::ostream* pStream) { *pStream << breakCase.m_szName; }

std::vector<SBreakCase> BreakCases()
{
    // 26 small and 19 capital letters make 45. With a limit of 30 the first line takes 29 and the
    // second the remaining 16.
    const std::u16string sFortyFive = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRS";
    // A blank stays at the end of its word, so "abc def " is exactly 8 long and still fits a limit
    // of 8. A word that is too long is not cut: the 11 characters of "abcdefghij " get a line of
    // their own, after an empty first line. A line feed separates words only where no blank comes
    // later in the text, and then comes out as a blank; with a blank ahead, as in "ab\ncd ef", it
    // stays inside its word.
    return {
        {"ThreeWordsLimitEight", u"abc def ghi", 8, true, {u"abc def ", u"ghi"}},
        {"LongFirstWordGivesAnEmptyFirstLine", u"abcdefghij klm", 8, true, {u"", u"abcdefghij ", u"klm"}},
        {"NoWordBreakingFortyFiveCharacters", sFortyFive, 30, false, {sFortyFive.substr(0, 29), sFortyFive.substr(29)}},
        {"NoWordBreakingKeepsBlanks", u"\u4FDD\u5B58 \u4E2D", 3, false, {u"\u4FDD\u5B58", u" \u4E2D"}},
        {"EmptyTextIsOneEmptyLine", u"", 60, true, {u""}},
        {"EmptyTextWithoutWordBreaking", u"", 30, false, {u""}},
        {"LineFeedSplitsWhereNoBlankFollows", u"one\ntwo", 60, true, {u"one two"}},
        {"BlankLaterTakesPrecedenceOverLineFeed", u"ab\ncd ef", 60, true, {u"ab\ncd ef"}},
        {"TrailingBlankGivesAnEmptyLastUnit", u"abc ", 60, true, {u"abc "}},
        {"DoubleBlankKeepsAnEmptyWord", u"a  b", 60, true, {u"a  b"}},
        {"SixtyCharacterLimit",
         u"Saving. Please do not quit the game while this symbol is shown on the screen.", 60, true,
         {u"Saving. Please do not quit the game while this symbol is ", u"shown on the screen."}},
    };
}

class CLineBreakingTest : public testing::TestWithParam<SBreakCase>
{
};

TEST_P(CLineBreakingTest, BreaksAsSpecifiedAndLosesNoCharacter)
{
    const SBreakCase& breakCase = GetParam();
    CVectorSimple<OrvexWideString> vLines(5, 1.5f);
    CSaveInfoSystemMessage::BreakIntoLines(OrvexWideString(breakCase.m_sText), breakCase.m_iLimit, breakCase.m_bWordBreaking, vLines);
    std::vector<std::u16string> vActual;
    std::u16string sJoined;
    for (int32_t i = 0; i < vLines.GetCount(); ++i)
    {
        vActual.push_back(vLines[i].GetStdString());
        sJoined += vLines[i].GetStdString();
    }
    EXPECT_EQ(breakCase.m_vLines, vActual);
    // Only this mode promises the text back unchanged. With word breaking "one\ntwo" becomes "one
    // two", so the joined lines may differ from the input.
    if (!breakCase.m_bWordBreaking)
    {
        EXPECT_EQ(breakCase.m_sText, sJoined) << "no character lost, no blank inserted";
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, CLineBreakingTest, testing::ValuesIn(BreakCases()),
                         [](const testing::TestParamInfo<SBreakCase>& info) { return std::string(info.param.m_szName); });

// Owns a message built directly, without manager or engine, so a fade moves only when a test calls
// Update.
class CSaveInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pMessage = new CSaveInfoSystemMessage(u"Saving now please wait", u"OK", nullptr);
        m_pMessage->GetFinishedEvent().Bind(this, &CSaveInfoTest::OnFinished);
    }
    void TearDown() override { delete m_pMessage; }

    void OnFinished(CSaveInfoSystemMessage& message)
    {
        // The event hands over the message itself, not a copy, hence the comparison of addresses.
        EXPECT_EQ(m_pMessage, &message);
        ++m_iFinished;
    }

    // Every part's visibility, and the alpha of texts (bytes) and sprites (0 to 1).
    void ExpectParts(bool bVisible, int iTextAlpha)
    {
        // Sprites hold their alpha as a fraction and the tests state it in bytes, so 255 becomes 1
        // and 127 becomes about 0.498.
        const float fSpriteAlpha = static_cast<float>(iTextAlpha) / 255.0f;
        for (const COverlaySprite2D* pSprite :
             {m_pMessage->GetBackgroundSprite(), m_pMessage->GetTurningSprite(), m_pMessage->GetSecondSprite()})
        {
            EXPECT_EQ(bVisible, pSprite->IsVisible());
            EXPECT_FLOAT_EQ(fSpriteAlpha, pSprite->GetMaterial().GetColor().a);
        }
        // The number of texts depends on how the message was broken into lines, so the list is
        // gathered afresh at each call.
        std::vector<const COverlayText2D*> vTexts = {m_pMessage->GetCaption()};
        for (int32_t i = 0; i < m_pMessage->GetLineCount(); ++i)
            vTexts.push_back(m_pMessage->GetLineText(i));
        for (const COverlayText2D* pText : vTexts)
        {
            EXPECT_EQ(bVisible, pText->IsVisible());
            // The half rounds to the nearest byte; without it a value a hair below 127 would be
            // cut to 126.
            EXPECT_EQ(iTextAlpha, static_cast<int>(pText->GetColor().a * 255.0f + 0.5f));
            EXPECT_FLOAT_EQ(1.0f, pText->GetColor().r) << "only the alpha changes";
        }
    }

    CSaveInfoSystemMessage* m_pMessage = nullptr;
    int m_iFinished = 0;
};

TEST_F(CSaveInfoTest, BuiltHiddenWithItsLayout)
{
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState());
    EXPECT_TRUE(m_pMessage->IsWordBreaking()) << "English breaks at blanks";
    ASSERT_EQ(1, m_pMessage->GetLineCount());
    EXPECT_EQ(u"Saving now please wait", m_pMessage->GetLine(0).GetStdString());
    ExpectParts(false, 0);
    // The three priorities checked in this test keep their order: background 99990, caption 99999,
    // turning sprite 100000.
    EXPECT_EQ(99990, m_pMessage->GetBackgroundSprite()->GetPriority());
    EXPECT_EQ(20.0f, m_pMessage->GetBackgroundSprite()->GetPosition().y);
    EXPECT_EQ(100000, m_pMessage->GetTurningSprite()->GetPriority());
    // With 456 units of height this is 228 - 152 = 76.
    EXPECT_EQ(76.0f, m_pMessage->GetSecondSprite()->GetPosition().y) << "h/2 - h/3 of the 456-unit reference height";
    EXPECT_EQ(99999, m_pMessage->GetCaption()->GetPriority());
    EXPECT_EQ(COverlayText2D::ALIGN_LEFT_OR_TOP, m_pMessage->GetCaption()->GetHorizontalAlignment());
    EXPECT_EQ(u"OK", m_pMessage->GetCaption()->GetText().GetStdString());
}

TEST_F(CSaveInfoTest, LinesAreTwentyUnitsApart)
{
    // Thirty words of five characters, blank included, make 150. Three lines mean that a line
    // takes 10 to 14 of these words.
    std::u16string sLong;
    for (int i = 0; i < 30; ++i)
        sLong += u"word ";
    CSaveInfoSystemMessage message(sLong.c_str(), u"", nullptr);
    ASSERT_EQ(3, message.GetLineCount());
    for (int32_t i = 0; i < 3; ++i)
    {
        // The first line stands at 0, the others at 20 and 40.
        EXPECT_EQ(20.0f * static_cast<float>(i), message.GetLineText(i)->GetPosition().y);
        EXPECT_EQ(message.GetLine(i), message.GetLineText(i)->GetText());
    }
}

// The caption sits in an area 100 wide and 50 high, each line in one 500 wide and 250 high,
// also after a rebuild.
TEST_F(CSaveInfoTest, TextAreasHaveTheirLayoutSizes)
{
    // The second round rebuilds the same message that the first round checked, so the sizes must
    // survive the change of text.
    for (bool bRebuilt : {false, true})
    {
        SCOPED_TRACE(bRebuilt ? "rebuilt" : "built");
        if (bRebuilt)
            m_pMessage->Rebuild(u"Saving again please wait", u"OK", nullptr);
        EXPECT_EQ(m_pMessage->GetCaption()->GetAreaSize().x, 100.0f);
        EXPECT_EQ(m_pMessage->GetCaption()->GetAreaSize().y, 50.0f);
        ASSERT_EQ(m_pMessage->GetLineCount(), 1);
        EXPECT_EQ(m_pMessage->GetLineText(0)->GetAreaSize().x, 500.0f);
        EXPECT_EQ(m_pMessage->GetLineText(0)->GetAreaSize().y, 250.0f);
    }
}

TEST_F(CSaveInfoTest, FullFadeInThenFadeOutFiresTheFinishedEventOnce)
{
    m_pMessage->Show();
    EXPECT_EQ(CSaveInfoSystemMessage::STATE_FADING_IN, m_pMessage->GetState());
    // Show makes the parts visible at once but with alpha 0; the first update brings the first
    // trace of them.
    ExpectParts(true, 0);
    // The level counts seconds of fade and ends at 0.2. A step of 0.25 overshoots it and is held
    // there, so the fade-out below takes 0.2 s and not 0.25 s.
    m_pMessage->Update(0.25f);
    EXPECT_EQ(CSaveInfoSystemMessage::STATE_SHOWN, m_pMessage->GetState());
    EXPECT_FLOAT_EQ(0.2f, m_pMessage->GetLevel());
    ExpectParts(true, 255);
    m_pMessage->Show(); // shown already: nothing
    EXPECT_EQ(CSaveInfoSystemMessage::STATE_SHOWN, m_pMessage->GetState());

    m_pMessage->Hide();
    EXPECT_EQ(CSaveInfoSystemMessage::STATE_FADING_OUT, m_pMessage->GetState());
    m_pMessage->Update(0.1f);
    EXPECT_EQ(0, m_iFinished);
    // The second step of 0.1 brings the level to 0, and only then are the parts hidden and the
    // event fired.
    m_pMessage->Update(0.1f);
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState());
    EXPECT_EQ(1, m_iFinished);
    ExpectParts(false, 0);
    // An update of a hidden message must not fire the event again.
    m_pMessage->Update(0.1f);
    EXPECT_EQ(1, m_iFinished);
}

TEST_F(CSaveInfoTest, HideDuringTheFadeInReversesFromTheCurrentLevel)
{
    m_pMessage->Show();
    m_pMessage->Update(0.1f);
    EXPECT_FLOAT_EQ(0.1f, m_pMessage->GetLevel());
    // A level of 0.1 out of 0.2 is half: 127.5 of 255, cut to 127. The sprites get 127 / 255 as
    // well, not 0.5, so texts and sprites stay at the same alpha.
    ExpectParts(true, 127);
    m_pMessage->Hide();
    // The fade-out starts at the 0.1 reached so far, so two steps of 0.05 end it. Starting from
    // the full 0.2 would need four.
    m_pMessage->Update(0.05f);
    EXPECT_EQ(0, m_iFinished);
    m_pMessage->Update(0.05f);
    EXPECT_EQ(1, m_iFinished) << "0.1 s after the Hide";
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState());
}

// Only a fade-out that reaches 0 ends the indicator: neither a step of 0 straight after Show
// (a secondary tick that found no time passed) nor a Hide of a hidden indicator may end it and
// fire the finished event, or a blocking show would return before anyone hid it.
TEST_F(CSaveInfoTest, OnlyAFadeOutThatReachesZeroEndsIt)
{
    m_pMessage->Hide();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState()) << "hidden already: nothing to fade out";
    m_pMessage->Update(0.05f);
    EXPECT_EQ(0, m_iFinished);

    m_pMessage->Show();
    // The level is 0 here, the same value that ends a fade-out. The state has to decide, not the
    // level alone.
    m_pMessage->Update(0.0f);
    EXPECT_EQ(CSaveInfoSystemMessage::STATE_FADING_IN, m_pMessage->GetState());
    EXPECT_EQ(0, m_iFinished);
    ExpectParts(true, 0);
    m_pMessage->Update(0.05f);
    EXPECT_FLOAT_EQ(0.05f, m_pMessage->GetLevel());

    m_pMessage->Hide();
    // The fade-out still has 0.05 to go, so a step without time changes nothing and the next one
    // ends it.
    m_pMessage->Update(0.0f);
    EXPECT_EQ(0, m_iFinished);
    m_pMessage->Update(0.05f);
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState());
    EXPECT_EQ(1, m_iFinished);
}

TEST_F(CSaveInfoTest, HideIfShownHidesAtOnceWithoutTheFinishedEvent)
{
    m_pMessage->Show();
    m_pMessage->Update(0.1f);
    m_pMessage->HideIfShown();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, m_pMessage->GetState());
    EXPECT_FALSE(m_pMessage->GetCaption()->IsVisible());
    // An update after the direct hide shows that no fade-out was left pending to fire the event
    // late.
    m_pMessage->Update(0.1f);
    EXPECT_EQ(0, m_iFinished);
}

TEST_F(CSaveInfoTest, TheSpriteTurnsOnEveryUpdate)
{
    // The message was not shown in this test: the rotation runs on while it is hidden, and one
    // second of updates adds 3.1415.
    m_pMessage->Update(0.5f);
    m_pMessage->Update(0.5f);
    EXPECT_FLOAT_EQ(3.1415f, m_pMessage->GetTurningSprite()->GetRotation());
}

// The blocking show returns once another thread has hidden the indicator and the fade-out has
// ended; the waiting thread advances the fade itself.
TEST(SaveInfoBlockingTest, ShowAndBlockReturnsAfterTheFadeOut)
{
    CDataRoot root;
    root.Write("Lockit/T.bin", CTableBytes(2).Pair(u"ES_SAVING_ICON_PS3", u"Saving").Pair(u"STR_BUT_Ok", u"OK").Bytes());
    CTestEngine engine;
    // The table must be there before RebuildScreens, which is when the messages fetch their texts.
    engine.GetTextManager()->AddFile("Lockit/T.bin");
    CSystemMessagesManager* pManager = engine.CreateSystemMessagesManager();
    pManager->RebuildScreens();
    auto* pIndicator = dynamic_cast<CSaveInfoSystemMessage*>(pManager->GetMessage(41));
    ASSERT_NE(nullptr, pIndicator);
    EXPECT_EQ(u"Saving", pIndicator->GetLine(0).GetStdString());
    EXPECT_EQ(u"OK", pIndicator->GetCaption()->GetText().GetStdString());

    std::thread hider([&] {
        // Hiding before the fade-in is complete would shorten both fades and spoil the count of
        // steps below. The loop is bounded, so an indicator that never gets there is still hidden
        // after about 10 s and the test can end.
        for (int i = 0; i < 10000 && pIndicator->GetState() != CSaveInfoSystemMessage::STATE_SHOWN; ++i)
            Sleep(1);
        pIndicator->Hide();
    });
    pIndicator->ShowAndBlockUntilFinished();
    hider.join();
    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pIndicator->GetState());
    // 0.4 s of fading in steps of 0.05 s makes 8 updates, all run by the waiting thread.
    EXPECT_GE(engine.SecondaryUpdates(), 8) << "0.2 s in and 0.2 s out at 0.05 s per step";
    EXPECT_EQ(0, engine.PauseCount());
    EXPECT_EQ(0, engine.MuteCount());
}

// The blocking hide waits for the fade-out that the secondary thread runs, then resumes.
TEST(SaveInfoBlockingTest, HideAndBlockReturnsAfterTheFadeOutOfTheSecondaryThread)
{
    // No text table is written: only states and counters matter in this test.
    CDataRoot root;
    CTestEngine engine;
    CSystemMessagesManager* pManager = engine.CreateSystemMessagesManager();
    pManager->RebuildScreens();
    auto* pIndicator = dynamic_cast<CSaveInfoSystemMessage*>(pManager->GetMessage(41));
    ASSERT_NE(nullptr, pIndicator);
    int iFinished = 0;
    struct SCounter
    {
        int* m_piCount;
        void OnFinished(CSaveInfoSystemMessage&) { ++*m_piCount; }
    } counter{&iFinished};
    pIndicator->GetFinishedEvent().Bind(&counter, &SCounter::OnFinished);

    pIndicator->HideAndBlockUntilFinished();
    EXPECT_EQ(0, engine.PauseCalls()) << "hidden already: nothing";

    pIndicator->Show();
    // One step longer than the 0.2 s fade brings the message straight to the shown state.
    pManager->SecondaryUpdate(0.25f);
    ASSERT_EQ(CSaveInfoSystemMessage::STATE_SHOWN, pIndicator->GetState());
    std::atomic<bool> bStop{false};
    // Takes the part of the secondary thread: steps of 0.01 s need about 20 rounds for the
    // fade-out that the main thread waits for.
    std::thread secondary([&] {
        while (!bStop.load())
        {
            pManager->SecondaryUpdate(0.01f);
            Sleep(1);
        }
    });
    pIndicator->HideAndBlockUntilFinished();
    // The thread may stop only after the blocking hide has returned, as that wait depends on its
    // updates.
    bStop.store(true);
    secondary.join();

    EXPECT_EQ(ISystemMessage::STATE_HIDDEN, pIndicator->GetState());
    EXPECT_EQ(1, iFinished);
    EXPECT_FALSE(pIndicator->GetCaption()->IsVisible());
    EXPECT_EQ(1, engine.PauseCalls());
    EXPECT_EQ(0, engine.PauseCount());
    EXPECT_EQ(0, engine.MuteCount());
    EXPECT_EQ(0, engine.SecondaryUpdates()) << "only the blocking show runs the secondary update itself";
    // The counter is declared after the engine and so is destroyed first; the event must not keep
    // a binding to it.
    pIndicator->GetFinishedEvent().Unbind();
}
} // namespace
