// The scene manager on its own (no engine object): the order of a scene change behind the
// curtain, the scene events, the reveal countdown, the queue, the waiting curtain, the debug
// menu's hold on the scene, and what the manager deletes at shutdown.
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneConfigurationMenu.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenConsole.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/RecordingScene.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

// Writes the scene events into the log as "event <n>".
struct CSceneEventRecorder
{
    explicit CSceneEventRecorder(CEventLog* pLog) : m_pLog(pLog) {}
    // The event is written as its number. In the expected logs, 0 and 1 stand on either side of a
    // scene's Init, and 2 and 3 on either side of its DeInit, before the scene is deleted.
    void OnEvent(COrvexSceneManager::ESceneEvent eEvent) { m_pLog->Add("event " + std::to_string(eEvent)); }
    // The fixture does not register this one; the render test adds it to the render delegate
    // itself.
    void OnRender(int iScreenIndex) { m_pLog->Add("render delegate " + std::to_string(iScreenIndex)); }
    CEventLog* m_pLog;
};

class COrvexSceneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame flags outlive each test, so the flag is cleared here and again in TearDown.
        // Otherwise the first test could not tell that ChangeScene is what sets it.
        GetOrvexFrameFlags().m_bRenderingAllowed.store(false);
        m_Manager.GetSceneEventDelegate().Add(&m_Events, &CSceneEventRecorder::OnEvent);
        // The manager owns the curtain from SetCurtain on and deletes it. This pointer is only for
        // driving its state, and it dangles once another curtain has replaced this one.
        m_pCurtain = new CRecordingCurtain("curtain", &m_Log);
        m_Manager.SetCurtain(m_pCurtain);
        // Drops whatever installing the curtain logged, so each test's first Take() holds only its
        // own calls.
        m_Log.Take();
    }
    void TearDown() override { GetOrvexFrameFlags().m_bRenderingAllowed.store(false); }

    CRecordingScene* Scene(const char* szName) { return new CRecordingScene(szName, &m_Log); }

    // A first scene started and revealed; the log emptied.
    CRecordingScene* StartFirst(const char* szName)
    {
        CRecordingScene* pScene = Scene(szName);
        m_Manager.ChangeScene(pScene);
        // The first of these updates starts the scene, and the loop follows the constant so the
        // helper keeps step with the countdown.
        for (int i = 0; i < COrvexSceneManager::REVEAL_COUNTDOWN; ++i)
            m_Manager.Update(0.1f);
        // A recording curtain that has not been told to FollowFades leaves its state to the test,
        // so the end of the fade-out is set by hand.
        m_pCurtain->SetState(COverlayCurtain::CURTAIN_HIDDEN);
        m_Log.Take();
        return pScene;
    }

    // The log and the recorder are declared before the manager because members are destroyed in
    // reverse order: the manager's destructor still deletes scenes and curtains that write to the
    // log.
    CEventLog m_Log;
    CSceneEventRecorder m_Events{&m_Log};
    COrvexSceneManager m_Manager;
    CRecordingCurtain* m_pCurtain = nullptr;
};
} // namespace

TEST_F(COrvexSceneManagerTest, FirstSceneStartsAtTheNextUpdateWhateverTheCurtainAndIsRevealedInTheFourth)
{
    CRecordingScene* pScene = Scene("A");
    // ChangeScene only stores the scene and allows rendering. Init waits for the next Update, so
    // there is no current scene yet.
    m_Manager.ChangeScene(pScene);
    EXPECT_TRUE(GetOrvexFrameFlags().m_bRenderingAllowed.load());
    EXPECT_EQ(m_Manager.GetCurrentScene(), nullptr);
    EXPECT_TRUE(m_Log.Take().empty());

    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"event 0", "A Init", "event 1", "A OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetCurrentScene(), pScene);
    // The update that starts the scene already counts: 3 is left after it, then 2 and 1, and the
    // fourth update reaches 0 and asks for the fade-out ahead of the scene's frame.
    EXPECT_EQ(m_Manager.GetRevealCountdown(), 3);

    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"A OnNextFrame", "A OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetStartupShutdownCurtain()->GetState(), CStartupShutdownCourtain::STATE_SHOWN);

    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeOut", "A OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetStartupShutdownCurtain()->GetState(), CStartupShutdownCourtain::STATE_FADING_OUT);
    EXPECT_EQ(m_Manager.GetRevealCountdown(), 0);
    // At 0 the countdown rests, so a fifth update does not ask the curtain to fade out again.
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"A OnNextFrame"}));
}

TEST_F(COrvexSceneManagerTest, ChangeWaitsForTheCurtainToCoverThenReleasesTheOldSceneBeforeStartingTheNew)
{
    StartFirst("A");
    CRecordingScene* pB = Scene("B");
    m_Manager.ChangeScene(pB);
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeIn"}));
    // The request itself moves A out of the current slot into the releasing one, which is why A
    // gets no more frames while the curtain fades in.
    EXPECT_EQ(m_Manager.GetCurrentScene(), nullptr);
    EXPECT_NE(m_Manager.GetReleasingScene(), nullptr);

    // Fading in: no scene runs, nothing is released or started.
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_FADING_IN);
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    EXPECT_TRUE(m_Log.Take().empty());

    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_Manager.Update(0.1f);
    // A single update does the whole exchange once the curtain covers. A is deleted before B's
    // Init, so the two scenes never hold their resources at the same time, and B gets its first
    // frame in that same update.
    EXPECT_EQ(m_Log.Take(), (Events{"event 2", "A DeInit", "event 3", "A deleted", "event 0", "B Init", "event 1",
                                    "B OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetReleasingScene(), nullptr);
    EXPECT_EQ(m_Manager.GetCurrentScene(), pB);
    // The countdown starts afresh for B: its start and these two updates pass without a reveal,
    // and the fourth update uncovers.
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"B OnNextFrame", "B OnNextFrame"}));
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeOut", "B OnNextFrame"}));
}

TEST_F(COrvexSceneManagerTest, ASecondChangeBeforeTheStartDisplacesTheNextSceneWhichIsNeverStarted)
{
    StartFirst("A");
    // B is deleted without Init, DeInit or any event, because it never started. A stays in the
    // releasing slot through both requests and is released once.
    m_Manager.ChangeScene(Scene("B"));
    CRecordingScene* pC = Scene("C");
    m_Manager.ChangeScene(pC);
    // The scene that was waiting goes at once; the curtain is asked to cover only once.
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeIn", "B deleted"}));
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"event 2", "A DeInit", "event 3", "A deleted", "event 0", "C Init", "event 1",
                                    "C OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetCurrentScene(), pC);
}

// Changing to the scene that runs, to the scene being released or to no scene would delete a
// scene and then start it, or leave nothing to start: each is refused and the scenes go on.
TEST_F(COrvexSceneManagerTest, ChangingToTheRunningSceneOrToNoSceneIsRefusedAndChangesNothing)
{
    CRecordingScene* pA = StartFirst("A");
    CReportCapture reports;
    m_Manager.ChangeScene(pA);
    m_Manager.ChangeScene(nullptr);
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_TRUE(reports.Contains("already the current scene"));
    EXPECT_TRUE(reports.Contains("No scene to change to"));
    // With the curtain covering, a change accepted by mistake would be carried out in the next
    // update and show in the log.
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"A OnNextFrame"})) << "A is neither released nor started again";
    EXPECT_EQ(m_Manager.GetCurrentScene(), pA);

    // A being released cannot come back as the next scene either.
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_HIDDEN);
    CRecordingScene* pB = Scene("B");
    m_Manager.ChangeScene(pB);
    // The refusal must leave the earlier request alone: B is not displaced, and it starts below as
    // if the second call had not been made.
    m_Manager.ChangeScene(pA);
    EXPECT_EQ(reports.Count(), 3u);
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeIn", "event 2", "A DeInit", "event 3", "A deleted", "event 0", "B Init",
                                    "event 1", "B OnNextFrame"}));
    EXPECT_EQ(m_Manager.GetCurrentScene(), pB);
}

TEST_F(COrvexSceneManagerTest, WithoutACurtainTheReplacedSceneWaitsAndTheLackIsReported)
{
    CEventLog log;
    // This test needs its own manager because the fixture's already has a curtain. The log comes
    // first so that it outlives the scenes the manager deletes.
    COrvexSceneManager manager;
    manager.ChangeScene(new CRecordingScene("A", &log));
    manager.Update(0.1f);
    CReportCapture reports;
    // The first scene needed no curtain to start, but replacing it does: A sits in the releasing
    // slot, and B cannot start until A is gone.
    manager.ChangeScene(new CRecordingScene("B", &log));
    manager.Update(0.1f);
    EXPECT_TRUE(reports.Contains("Scene curtain is not set !"));
    EXPECT_EQ(log.Take(), (Events{"A Init", "A OnNextFrame"}));
    EXPECT_EQ(manager.GetCurrentScene(), nullptr);
    EXPECT_NE(manager.GetReleasingScene(), nullptr);
}

TEST_F(COrvexSceneManagerTest, EnqueuedScenesHandOverInTheOrderTheyWereQueued)
{
    // From here a requested fade has taken effect by the next update, so the states need not be
    // set by hand.
    m_pCurtain->FollowFades();
    // Each scene asks for the next queued one in its second frame.
    std::vector<std::string> vStarted;
    for (const char* szName : {"A", "B", "C"})
    {
        CRecordingScene* pScene = Scene(szName);
        // The counter is on the heap because the frame callback outlives this loop pass. The
        // scene's DeInit frees it, which for C happens when the manager is destroyed.
        int* pFrames = new int(0);
        pScene->OnFrame([this, pFrames](float) {
            if (++*pFrames == 2)
                m_Manager.ChangeToNextEnqueuedScene();
        })->OnDeInit([pFrames] { delete pFrames; });
        m_Manager.EnqueueScene(pScene);
    }
    EXPECT_EQ(m_Manager.GetEnqueuedScenesCount(), 3);
    m_Manager.ChangeToNextEnqueuedScene();
    EXPECT_EQ(m_Manager.GetEnqueuedScenesCount(), 2);
    CReportCapture reports;
    // Updates 1, 3 and 5 start A, B and C, and updates 2, 4 and 6 make their requests. C's request
    // in update 6 finds the queue empty, and the remaining updates show that C keeps running.
    for (int i = 0; i < 12; ++i)
    {
        m_Manager.Update(0.1f);
        COrvexScene* pScene = m_Manager.GetCurrentScene();
        // There is no current scene between a request and the next start, and a scene that runs
        // for several updates is noted once.
        if (pScene && (vStarted.empty() || vStarted.back() != pScene->GetName()))
            vStarted.push_back(pScene->GetName());
    }
    EXPECT_EQ(vStarted, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_Manager.GetEnqueuedScenesCount(), 0);
    Events vInits;
    for (const std::string& sEvent : m_Log.Events())
        if (sEvent.find("Init") != std::string::npos || sEvent.find("deleted") != std::string::npos)
            vInits.push_back(sEvent);
    EXPECT_EQ(vInits, (Events{"A Init", "A DeInit", "A deleted", "B Init", "B DeInit", "B deleted", "C Init"}));

    // C's request finds the queue empty: reported, C stays.
    EXPECT_TRUE(reports.Contains("There is no enqueued scene to load !"));
    EXPECT_STREQ(m_Manager.GetCurrentScene()->GetName(), "C");
}

TEST_F(COrvexSceneManagerTest, SceneAskingForItsSuccessorFromInitKeepsIt)
{
    m_pCurtain->FollowFades();
    CRecordingScene* pB = Scene("B");
    CRecordingScene* pA = Scene("A");
    // The request arrives while the manager is still inside A's start. If the manager cleared its
    // next scene after Init returned, B would be lost.
    pA->OnInit([this, pB] { m_Manager.ChangeScene(pB); });
    m_Manager.ChangeScene(pA);
    m_Manager.Update(0.1f);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.GetCurrentScene(), pB);
}

TEST_F(COrvexSceneManagerTest, NewCurtainTakesOverOnlyOnceTheCurrentOneIsHidden)
{
    // The first curtain covers: a second one waits, and a third replaces the waiting one.
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_Manager.SetCurtain(new CRecordingCurtain("second", &m_Log));
    CRecordingCurtain* pThird = new CRecordingCurtain("third", &m_Log);
    m_Manager.SetCurtain(pThird);
    // The displaced curtain is deleted without DeInit, since it was never initialised.
    EXPECT_EQ(m_Log.Take(), (Events{"second deleted"}));
    EXPECT_EQ(m_Manager.GetPendingCurtain(), pThird);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.GetCurrentCurtain(), m_pCurtain);
    EXPECT_TRUE(m_Log.Take().empty());

    // Once the first is hidden, the next frame makes the waiting one current, hidden.
    m_pCurtain->SetState(COverlayCurtain::CURTAIN_HIDDEN);
    m_Manager.Update(0.1f);
    // The new curtain is initialised and hidden before the old one is torn down.
    EXPECT_EQ(m_Log.Take(), (Events{"third Init", "third HideImmediately", "curtain DeInit", "curtain deleted"}));
    EXPECT_EQ(m_Manager.GetCurrentCurtain(), pThird);
    EXPECT_EQ(m_Manager.GetPendingCurtain(), nullptr);
    EXPECT_EQ(pThird->GetState(), COverlayCurtain::CURTAIN_HIDDEN);

    m_Manager.UpdateCurtain(0.25f);
    // The single step shows that the Update which installed the curtain did not advance it; that
    // is left to UpdateCurtain. 0.25 is exact in binary, so the floats can be compared directly.
    EXPECT_EQ(pThird->Steps(), (std::vector<float>{0.25f}));

    CReportCapture reports;
    m_Manager.SetCurtain(nullptr);
    EXPECT_EQ(m_Manager.GetCurrentCurtain(), pThird);
    EXPECT_FALSE(reports.Reports().empty());
}

TEST_F(COrvexSceneManagerTest, AnOpenConfigurationMenuHoldsTheSceneWhileChangesGoOn)
{
    CSceneConfigurationMenu menu;
    menu.SetOpen(true);
    m_Manager.SetConfigurationMenu(&menu);
    m_pCurtain->FollowFades();
    m_Manager.ChangeScene(Scene("A"));
    m_Manager.Update(0.1f);
    // The scene is started with its events, but its OnNextFrame is held back while the menu is
    // open.
    EXPECT_EQ(m_Log.Take(), (Events{"event 0", "A Init", "event 1"}));
    m_Manager.ChangeScene(Scene("B"));
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeIn", "event 2", "A DeInit", "event 3", "A deleted", "event 0",
                                    "B Init", "event 1"}));
    menu.SetOpen(false);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"B OnNextFrame"}));
    // The menu is a local and the manager belongs to the fixture, so it is detached before it goes
    // out of scope.
    m_Manager.SetConfigurationMenu(nullptr);
}

TEST_F(COrvexSceneManagerTest, RenderFiresTheDelegateThenTheScene)
{
    m_Manager.GetRenderDelegate().Add(&m_Events, &CSceneEventRecorder::OnRender);
    // The delegate fires even when there is no current scene.
    m_Manager.Render(1);
    EXPECT_EQ(m_Log.Take(), (Events{"render delegate 1"}));
    StartFirst("A");
    m_Manager.Render(2);
    EXPECT_EQ(m_Log.Take(), (Events{"render delegate 2", "A Render 2"}));
}

namespace
{
class CCountingConsole : public CSceneDebugScreenConsole
{
public:
    CCountingConsole(CEventLog* pLog) : m_pLog(pLog) {}
    ~CCountingConsole() override { m_pLog->Add("console deleted"); }
    void Update(float) override { m_pLog->Add("console Update"); }
    CEventLog* m_pLog;
};
} // namespace

TEST_F(COrvexSceneManagerTest, DestroyScenesTearsDownCurrentAndReleasingScenesWithoutEvents)
{
    StartFirst("A");
    // A now waits in the releasing slot and B waits to start. DestroyScenes tears A down without
    // waiting for the curtain and leaves B, which the next update starts.
    m_Manager.ChangeScene(Scene("B"));
    m_Manager.DestroyScenes();
    EXPECT_EQ(m_Log.Take(), (Events{"curtain FadeIn", "A DeInit", "A deleted"}));
    m_pCurtain->FollowFades();
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"event 0", "B Init", "event 1", "B OnNextFrame"}));
    m_Manager.DestroyScenes();
    EXPECT_EQ(m_Log.Take(), (Events{"B DeInit", "B deleted"}));
    EXPECT_EQ(m_Manager.GetCurrentScene(), nullptr);
}

TEST(OrvexSceneManagerShutdownTest, DeletesEverySceneAndCurtainItHolds)
{
    // Declared outside the block so that it is still there to record what the manager's destructor
    // does.
    CEventLog log;
    {
        COrvexSceneManager manager;
        manager.SetDebugScreenConsole(new CCountingConsole(&log));
        CRecordingCurtain* pCurtain = new CRecordingCurtain("curtain", &log);
        manager.SetCurtain(pCurtain);
        manager.ChangeScene(new CRecordingScene("old", &log));
        manager.Update(0.1f);
        // "old" waits for the curtain to cover; "next" waits to start.
        manager.ChangeScene(new CRecordingScene("next", &log));
        // Set before the later SetCurtain call: a hidden curtain would be replaced at once, and
        // nothing would be left pending.
        pCurtain->SetState(COverlayCurtain::CURTAIN_FADING_IN);
        manager.EnqueueScene(new CRecordingScene("queued1", &log));
        manager.EnqueueScene(new CRecordingScene("queued2", &log));
        // The curtain is fading in: a new one waits.
        manager.SetCurtain(new CRecordingCurtain("pending", &log));
        manager.GetStartupShutdownCurtain();
        log.Take();
    }
    // Only what was started or initialised gets a DeInit: "old" and the current curtain. The next
    // scene, the queued ones and the pending curtain are simply deleted, the queue in the order it
    // was filled.
    EXPECT_EQ(log.Take(), (Events{"console deleted", "old DeInit", "old deleted", "next deleted", "queued1 deleted",
                                  "queued2 deleted", "curtain DeInit", "curtain deleted", "pending deleted"}));
}

TEST(OrvexSceneManagerShutdownTest, TheRunningSceneIsTornDownAtDestruction)
{
    CEventLog log;
    {
        COrvexSceneManager manager;
        manager.ChangeScene(new CRecordingScene("current", &log));
        manager.Update(0.1f);
        log.Take();
    }
    // The destructor gives the running scene its DeInit before deleting it, with no DestroyScenes
    // call needed first.
    EXPECT_EQ(log.Take(), (Events{"current DeInit", "current deleted"}));
}
