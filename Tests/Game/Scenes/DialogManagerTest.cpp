// The mission's dialogue queue: lines played one at a time on the story channel with their
// subtitles, line and hold times, callbacks (deferred while paused, safe when they clear the
// queue), voices that cannot start, and the run-log lines.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/Dialogs.h"
#include "Game/Scenes/BaseScene/VNDialogManager.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// A story channel under the test's hand: a voice starts when the channel is free and speaks
// until the test ends it (or it is stopped), which reports the end as the real channel does.
class CStoryChannel : public CMissionSoundManager_XPW
{
public:
    // Each request is noted before it is granted or refused, so the tests can see that a line
    // asked for its voice even when it got none. The suffix marks a request without radio noise.
    bool SetVoice(const char* szVoice, bool bNoNoise) override
    {
        m_vAsked.push_back(std::string(szVoice) + (bNoNoise ? " quiet" : ""));
        if (m_bSpeaking || m_bRefuse)
            return false;
        m_bSpeaking = true;
        return true;
    }
    // A speaking voice ends inside this call, so the manager gets the report of the end while it
    // is still in the middle of stopping.
    void StopStoryVoice() override
    {
        ++m_iStops;
        if (m_bSpeaking)
            EndVoice();
    }
    // The channel is free before the end is reported, so a listener could start another voice from
    // within the event.
    void EndVoice()
    {
        m_bSpeaking = false;
        GetStoryVoiceFinishedEvent()->Call(true);
    }

    std::vector<std::string> m_vAsked;
    bool m_bSpeaking = false;
    bool m_bRefuse = false;
    int m_iStops = 0;
};

// Records the script functions called; a function may be given something to do.
class CRecordingDialogs : public CVNDialogManager
{
public:
    std::vector<std::string> m_vCalled;
    // An action runs inside the manager's own Update, at the point where a script function would,
    // and may therefore change the queue that is being worked on.
    std::map<std::string, std::function<void()>> m_Actions;

protected:
    // Takes the place of the call into the script. The name is noted first, so it is on record
    // even while its action runs.
    void CallScript(const std::string& sFunction) override
    {
        m_vCalled.push_back(sFunction);
        auto it = m_Actions.find(sFunction);
        if (it != m_Actions.end())
            it->second();
    }
};

// Joins a recording manager to a real HUD and the hand-driven story channel. Time passes only
// through Run, so the tests can count updates.
class CDialogManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Profile()->m_bShowSubtitles = 1;
        m_Dialogs.SetHud(&m_Hud);
        m_Dialogs.SetSoundManager(&m_Sound);
    }
    void TearDown() override
    {
        // The profile is global and one test changes its subtitle option, so it is put back for
        // the next.
        Profile()->m_bShowSubtitles = 1;
        // The manager then goes without the interface.
        CVNLuaInterface::DestroyInstance();
    }
    static SProfile* Profile() { return CGlobalData::GetInstance()->GetProfileData()->GetProfile(0); }
    CDialogs* Box() { return m_Hud.GetDialogs(); }
    void Run(int iFrames, float fDt = 0.1f)
    {
        for (int i = 0; i < iFrames; ++i)
            m_Dialogs.Update(fDt);
    }

    // Members are destroyed in reverse order: the manager, declared last, goes while the HUD and
    // the channel it was given still exist.
    CCommonHud m_Hud;
    CStoryChannel m_Sound;
    CRecordingDialogs m_Dialogs;
};

TEST_F(CDialogManagerTest, TheScriptsLinesReachTheQueue)
{
    CVNLuaInterface* pInterface = CVNLuaInterface::GetInstance();
    const CVectorSimple<IDialogLuaListener*>& listeners = pInterface->GetDialogListeners();
    ASSERT_GT(listeners.GetCount(), 0);
    // A new listener is added at the end, so the fixture's manager is the last one.
    IDialogLuaListener* pListener = listeners[listeners.GetCount() - 1];
    ASSERT_EQ(pListener, static_cast<IDialogLuaListener*>(&m_Dialogs));
    // The hold time comes before the line time: 1 s is waited after the line, which itself takes 4
    // s.
    pListener->EnqueueDialog("CONTROL", "VO_CONTROL_01", 1.0f, 4.0f, nullptr);
    pListener->EnqueueDialog(nullptr, nullptr, 2.0f, 0.0f, "OnSaid");
    ASSERT_EQ(m_Dialogs.GetQueuedCount(), 2);
    const SDialogLine* pFirst = m_Dialogs.GetLine(0);
    EXPECT_EQ(pFirst->m_sSpeaker, "CONTROL");
    EXPECT_EQ(pFirst->m_sVoice, "VO_CONTROL_01");
    EXPECT_FLOAT_EQ(pFirst->m_fHoldTime, 1.0f);
    EXPECT_FLOAT_EQ(pFirst->m_fLineTime, 4.0f);
    EXPECT_EQ(pFirst->m_sCallback, "");
    const SDialogLine* pSecond = m_Dialogs.GetLine(1);
    EXPECT_EQ(pSecond->m_sSpeaker, "");
    EXPECT_EQ(pSecond->m_sVoice, "") << "null texts are empty";
    EXPECT_EQ(pSecond->m_sCallback, "OnSaid");
    EXPECT_EQ(m_Dialogs.GetLine(2), nullptr);
}

TEST_F(CDialogManagerTest, ALineStartsItsVoiceAndSubtitleWaitsForTheVoiceThenHoldsThenCallsBack)
{
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.25f, 4.0f, "OnSaid");
    // The log is on, and the output captured, just for the update that starts the line.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    Run(1);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("dialogue: CONTROL VO_CONTROL_01 (voice VO_CONTROL_01, 4.0 s)"), std::string::npos) << sLog;
    EXPECT_EQ(m_Sound.m_vAsked, std::vector<std::string>{"VO_CONTROL_01"});
    ASSERT_TRUE(Box()->IsDialogShown());
    EXPECT_EQ(Box()->GetSpeaker(), u"CONTROL") << "a key without text shows the key";
    EXPECT_EQ(Box()->GetText(), u"VO_CONTROL_01");
    // The box's flag is the reverse of the channel's: it is set for a line that has no voice.
    EXPECT_FALSE(Box()->IsSpeaking()) << "the voice speaks";
    // The voice keeps the line going past its line time.
    Run(60);
    EXPECT_TRUE(Box()->IsDialogShown());
    EXPECT_EQ(m_Dialogs.GetQueuedCount(), 1);
    m_Sound.EndVoice();
    // This update ends the line and takes nothing from the hold. The next two use 0.2 s of the
    // 0.25 s, and the one after them passes the end and calls back.
    Run(1);
    EXPECT_FALSE(Box()->IsDialogShown()) << "the subtitle goes before the hold";
    Run(2);
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty()) << "0.05 s of the hold are left";
    Run(1);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnSaid"});
    EXPECT_EQ(m_Dialogs.GetQueuedCount(), 0);
    EXPECT_EQ(m_Dialogs.DescribeSummary(), "dialogues: 1 lines (1 voiced, 0 silent), 1 callbacks, 0 left");
}

TEST_F(CDialogManagerTest, ASecondVoicedLineWhileTheFirstSpeaksRunsSilentWithItsSubtitle)
{
    // Line times 0: a voiced line lasts one frame and its hold, and the voice speaks on.
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.0f, nullptr);
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 0.0f, nullptr);
    // Two updates start and finish the first line, the third starts the second. The channel is
    // still busy then, so the request is refused, and the line counts as silent and as the one
    // left.
    Run(3);
    EXPECT_EQ(m_Sound.m_vAsked, (std::vector<std::string>{"VO_CONTROL_01", "VO_CONTROL_02"}));
    EXPECT_TRUE(m_Sound.m_bSpeaking);
    EXPECT_FALSE(m_Dialogs.IsVoicePlaying());
    EXPECT_EQ(Box()->GetText(), u"VO_CONTROL_02");
    EXPECT_TRUE(Box()->IsSpeaking()) << "no voice: the box shows the line as not spoken";
    EXPECT_EQ(m_Dialogs.DescribeSummary(), "dialogues: 2 lines (1 voiced, 1 silent), 0 callbacks, 1 left");
}

TEST_F(CDialogManagerTest, ASilentLineLastsItsLineTimeThenItsHoldTime)
{
    m_Sound.m_bRefuse = true;
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.5f, 1.0f, "OnSaid");
    // The update that starts the line uses none of its time. Four more make up the line's 1 s and
    // two the hold's 0.5 s, so the callback comes in the seventh. Steps of 0.25 add up without
    // rounding.
    Run(1, 0.25f);
    EXPECT_TRUE(Box()->IsDialogShown());
    Run(3, 0.25f);
    EXPECT_TRUE(Box()->IsDialogShown()) << "0.25 s of the line are left";
    Run(1, 0.25f);
    EXPECT_FALSE(Box()->IsDialogShown());
    Run(1, 0.25f);
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty()) << "the hold's last 0.25 s";
    Run(1, 0.25f);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnSaid"});
}

TEST_F(CDialogManagerTest, ACallbackThatClearsTheQueueRemovesOnlyTheLinesAfterIt)
{
    // The action clears the queue while its own line is being finished, then adds a new one. A
    // single line left afterwards means that the finished line is gone and that the new one was
    // not removed along with it.
    m_Dialogs.m_Actions["OnFirst"] = [this] {
        m_Dialogs.ClearDialogQueue();
        m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_03", 0.0f, 0.5f, "OnThird");
    };
    m_Sound.m_bRefuse = true;
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.1f, "OnFirst");
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 0.1f, "OnSecond");
    // The first update starts the line, the second ends it after 0.1 s. With no hold, the callback
    // runs in that same update.
    Run(2);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnFirst"});
    ASSERT_EQ(m_Dialogs.GetQueuedCount(), 1);
    EXPECT_EQ(m_Dialogs.GetLine(0)->m_sVoice, "VO_CONTROL_03") << "the second line went with the clear";
    Run(1);
    EXPECT_EQ(Box()->GetText(), u"VO_CONTROL_03") << "the new line starts on the next update";
    Run(10);
    EXPECT_EQ(m_Dialogs.m_vCalled, (std::vector<std::string>{"OnFirst", "OnThird"}));
    EXPECT_EQ(m_Dialogs.GetQueuedCount(), 0);
}

TEST_F(CDialogManagerTest, ClearingWhileALineSpeaksStopsItsVoiceAndHidesItsSubtitle)
{
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 4.0f, "OnSaid");
    Run(2);
    ASSERT_TRUE(m_Sound.m_bSpeaking);
    m_Dialogs.ClearDialogQueue();
    // The stop makes the channel report an end during the clear. That report must not count for
    // the line queued next, which has to get its own voice.
    EXPECT_FALSE(m_Sound.m_bSpeaking);
    EXPECT_FALSE(Box()->IsDialogShown());
    EXPECT_FALSE(m_Dialogs.IsLineStarted());
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 4.0f, nullptr);
    Run(1);
    EXPECT_TRUE(m_Dialogs.IsVoicePlaying());
    EXPECT_EQ(Box()->GetText(), u"VO_CONTROL_02");
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty()) << "a cleared line calls nothing";
}

TEST_F(CDialogManagerTest, AVoiceEndedBeforeAClearDoesNotCutTheNextLineShort)
{
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 4.0f, nullptr);
    Run(2);
    // The voice ends between two updates, so the manager has heard of it but has not yet acted on
    // it when the queue is cleared. If the note of that end stayed, the next line would be over at
    // once.
    m_Sound.EndVoice();
    m_Dialogs.ClearDialogQueue();
    // Skipping a cut-scene: the next line starts without voice and runs its own time.
    m_Dialogs.SetVoiceSuppressed(true);
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 0.5f, "OnSaid");
    // One update for the start and 0.2 s of the 0.5 s. The four that follow bring it to 0.6 s, one
    // step more than needed, so rounding cannot matter.
    Run(3);
    EXPECT_EQ(m_Dialogs.GetQueuedCount(), 1);
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty());
    Run(4);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnSaid"});
}

TEST_F(CDialogManagerTest, ACallbackDueWhilePausedRunsFirstOnceThePauseEnds)
{
    m_Sound.m_bRefuse = true;
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.1f, "OnFirst");
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 1.0f, "OnSecond");
    // Pauses are counted: two of them need two releases before a callback may run.
    m_Dialogs.SetPaused(true);
    m_Dialogs.SetPaused(true);
    // A pause holds back the callbacks and not the lines: the first line ends in the second
    // update, its callback is put aside, and the third update already starts the second line.
    Run(3);
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty());
    EXPECT_EQ(m_Dialogs.GetDeferredCount(), 1);
    m_Dialogs.SetPaused(false);
    Run(1);
    EXPECT_TRUE(m_Dialogs.m_vCalled.empty()) << "one pause is still on";
    m_Dialogs.SetPaused(false);
    // One release too many. If the count went below 0, a later pause would have no effect.
    m_Dialogs.SetPaused(false);
    EXPECT_EQ(m_Dialogs.GetPauseCount(), 0) << "never below none";
    m_Dialogs.m_Actions["OnFirst"] = [this] { EXPECT_EQ(m_Dialogs.GetQueuedCount(), 1) << "before the second line ends"; };
    Run(1);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnFirst"});
    EXPECT_EQ(m_Dialogs.GetDeferredCount(), 0);
    Run(12);
    EXPECT_EQ(m_Dialogs.m_vCalled, (std::vector<std::string>{"OnFirst", "OnSecond"}));
}

TEST_F(CDialogManagerTest, ASuspendedDialogueStandsStill)
{
    m_Sound.m_bRefuse = true;
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.1f, "OnSaid");
    m_Dialogs.SetSuspended(true);
    // Unlike a pause, a suspension stops the lines themselves: after a full second the first one
    // has not even started.
    Run(10);
    EXPECT_FALSE(m_Dialogs.IsLineStarted());
    m_Dialogs.SetSuspended(false);
    Run(3);
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnSaid"});
}

TEST_F(CDialogManagerTest, OnlyTraAndLaExactlyPlayWithoutRadioNoise)
{
    // Only the first two match. The others differ in case, in length or by being empty, so the
    // comparison is neither loose nor by prefix.
    for (const char* szSpeaker : {"tra", "la", "La", "lab", ""})
        m_Dialogs.EnqueueDialog(szSpeaker, "VO_X_01", 0.0f, 0.0f, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        // A line without line or hold time is started and finished by two updates. Ending its
        // voice frees the channel for the next line.
        Run(2);
        m_Sound.EndVoice();
    }
    EXPECT_EQ(m_Sound.m_vAsked,
              (std::vector<std::string>{"VO_X_01 quiet", "VO_X_01 quiet", "VO_X_01", "VO_X_01", "VO_X_01"}));
}

TEST_F(CDialogManagerTest, SubtitlesShowOnlyWhenPlayerZerosOptionByteIsOne)
{
    // 2 is not 0 and still shows nothing: only the value 1 turns subtitles on.
    for (uint8_t uOption : {0, 2})
    {
        Profile()->m_bShowSubtitles = uOption;
        m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.0f, nullptr);
        Run(1);
        EXPECT_FALSE(Box()->IsDialogShown()) << int(uOption);
        EXPECT_TRUE(m_Dialogs.IsVoicePlaying()) << "the voice plays all the same";
        m_Sound.EndVoice();
        // Empties the queue, so the next pass has its line started by its first update.
        Run(2);
    }
}

TEST_F(CDialogManagerTest, ASuppressedVoiceStopsTheLineAndLetsTheNextPassUnheardAndUnseen)
{
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.3f, nullptr);
    m_Dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_02", 0.0f, 0.3f, "OnSaid");
    Run(1);
    ASSERT_TRUE(m_Sound.m_bSpeaking);
    // Acts at once on the voice already speaking, without waiting for an update.
    m_Dialogs.SetVoiceSuppressed(true);
    EXPECT_FALSE(m_Sound.m_bSpeaking);
    EXPECT_FALSE(m_Dialogs.IsVoicePlaying());
    // The first line had 0.3 s and would need three updates to use them up. It is gone after two
    // because its voice was stopped, and the second line has started.
    Run(2);
    EXPECT_EQ(m_Dialogs.GetQueuedCount(), 1);
    Run(1);
    EXPECT_FALSE(Box()->IsDialogShown());
    // With these the second line has run 0.5 s of its 0.3 s. It calls back as usual, though its
    // voice was not even asked for.
    Run(4);
    EXPECT_EQ(m_Sound.m_vAsked, std::vector<std::string>{"VO_CONTROL_01"});
    EXPECT_EQ(m_Dialogs.m_vCalled, std::vector<std::string>{"OnSaid"});
}

TEST(CDialogManagerListTest, TheManagerLeavesTheScriptInterfaceWithItsLines)
{
    {
        // The constructor alone signs the manager up with the script interface, and the end of the
        // block signs it off, even with a line still queued.
        CVNDialogManager dialogs;
        dialogs.EnqueueDialog("CONTROL", "VO_CONTROL_01", 0.0f, 0.0f, nullptr);
        EXPECT_EQ(CVNLuaInterface::GetInstance()->GetDialogListeners().GetCount(), 1);
    }
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetDialogListeners().GetCount(), 0);
    CVNLuaInterface::DestroyInstance();
    // Without a script interface the manager goes without making one again.
    {
        // Made with new so that the interface can be destroyed while the manager still exists. Its
        // destructor then has to check for an interface first, because GetInstance would create
        // one again.
        CVNDialogManager* pDialogs = new CVNDialogManager;
        CVNLuaInterface::DestroyInstance();
        delete pDialogs;
    }
    EXPECT_FALSE(CVNLuaInterface::IsCreated());
}
} // namespace
