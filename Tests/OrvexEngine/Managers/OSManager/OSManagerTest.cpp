/*
 * Exercises the language choice, the language codes, the modal wait of the OS manager and the
 * curtain swap of the IO manager. For the wait, a raised overlay sits in Steam's callback queue
 * until SecondaryUpdate pumps it and sets the active flag; Update, called on the test's own
 * thread, then runs idle frames until another thread clears that flag. The engine's atomic
 * counters are how the threads see each other's progress. Steam's test state and the rendering
 * flag are process-wide, so the fixture puts both back after each test.
 */
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/IOManager/IOManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ManagerTestSupport;

namespace
{
struct SLanguageCase
{
    const char* m_szLang; // null: no lang attribute
    int32_t m_iLanguage;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the language in failure
// messages instead of raw bytes. A null pointer must not be streamed as a string, hence the
// placeholder.
void PrintTo(const SLanguageCase& languageCase, std::ostream* pStream)
{
    *pStream << (languageCase.m_szLang ? languageCase.m_szLang : "<no lang>");
}

class CLanguageTest : public testing::TestWithParam<SLanguageCase>
{
};

TEST_P(CLanguageTest, FirstLetterOfTheConfiguredLanguageChoosesIt)
{
    const TestSupport::CTemporaryFolder folder("language");
    TestSupport::SConfigXml xml;
    xml.m_szLanguage = GetParam().m_szLang;
    TestSupport::WriteConfigXml(folder, xml);
    CReportCapture reports; // a missing attribute is reported by the configuration
    CConfigData config(folder.String());

    // The process-wide configuration is primed before the manager is built, in the same order as
    // in CTestEngine. The language under test comes from the local config handed to
    // ReadLanguageFromConfig.
    PrimeConfigData();
    COSManager osManager;
    osManager.ReadLanguageFromConfig(config);
    EXPECT_EQ(GetParam().m_iLanguage, osManager.GetLanguage());
}

// The match is case-sensitive: "Polish" gives 5 but "polski" gives 0. A letter without a match, an
// empty string and a missing attribute all fall back to 0, which is also what "English" gives.
INSTANTIATE_TEST_SUITE_P(Languages, CLanguageTest,
                         testing::Values(SLanguageCase{"English", 0}, SLanguageCase{"French", 1}, SLanguageCase{"German", 2},
                                         SLanguageCase{"Spanish", 3}, SLanguageCase{"Italian", 4}, SLanguageCase{"Polish", 5},
                                         SLanguageCase{"polski", 0}, SLanguageCase{"Russian", 7}, SLanguageCase{"Japanese", 0},
                                         SLanguageCase{"", 0}, SLanguageCase{nullptr, 0}),
                         [](const testing::TestParamInfo<SLanguageCase>& info) {
                             // GoogleTest needs test names that are unique and not empty, so null
                             // and "" each get a word of their own. Null is tested first because
                             // the second test dereferences the pointer.
                             const char* szLang = info.param.m_szLang;
                             return std::string(!szLang ? "NoLangAttribute" : (*szLang ? szLang : "EmptyLang"));
                         });

TEST(OSManagerTest, LanguageIsReadOnceFromTheProcessConfiguration)
{
    PrimeConfigData();
    COSManager osManager;
    const int32_t iFirst = osManager.GetLanguage();
    EXPECT_EQ(COSManager::LANGUAGE_ENGLISH, iFirst);
    EXPECT_EQ(iFirst, osManager.GetLanguage());
    EXPECT_EQ(3, osManager.GetRegion());
    EXPECT_EQ(2, osManager.GetPlatformType());
}

// The second argument picks the region's own set of codes, so one language number can give
// different codes: 2 is "DE" in region 0 and "USA" in region 1. An unsupported region gives null
// and a report, not a default code.
TEST(OSManagerTest, LanguageCodesByRegion)
{
    EXPECT_STREQ("GB", COSManager::GetLanguageAsChar(0, 0));
    EXPECT_STREQ("DE", COSManager::GetLanguageAsChar(2, 0));
    EXPECT_STREQ("JAP", COSManager::GetLanguageAsChar(6, 0));
    EXPECT_STREQ("RUS", COSManager::GetLanguageAsChar(7, 0));
    EXPECT_STREQ("CAN", COSManager::GetLanguageAsChar(1, 1));
    EXPECT_STREQ("LAT", COSManager::GetLanguageAsChar(3, 1));
    EXPECT_STREQ("USA", COSManager::GetLanguageAsChar(2, 1));
    CReportCapture reports;
    EXPECT_EQ(nullptr, COSManager::GetLanguageAsChar(0, 3));
    EXPECT_TRUE(reports.Contains("Region area: 3 not supported!"));
}

// The overlay wait: Steam's notification arrives through the secondary thread's pump and ends
// the main thread's wait; pause and mute are raised for the wait and put back afterwards.
class COverlayWaitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's engine member is built before SetUp runs, so its OS manager has already
        // registered the overlay callback. This reset has to leave registrations alone, or no
        // overlay notification would reach the manager.
        SteamTestAccess::Reset();
        ASSERT_TRUE(SteamAPI_Init());
        // Update waits only while this flag is set; NoWaitBeforeRenderingIsAllowed clears it again
        // to show the other case.
        GetOrvexFrameFlags().m_bRenderingAllowed.store(true);
    }
    void TearDown() override
    {
        // The flag outlives the fixture, so it is cleared here for the tests that follow.
        GetOrvexFrameFlags().m_bRenderingAllowed.store(false);
        SteamTestAccess::Reset();
    }

    CTestEngine m_Engine;
};

TEST_F(COverlayWaitTest, OverlayPausesAndMutesUntilItClosesThenRestoresTheCounters)
{
    COSManager& osManager = *m_Engine.GetOSManager();
    ASSERT_TRUE(SteamTestAccess::RaiseOverlay(true));
    // Raising the overlay only queues the notification. Pumping it here, before the second thread
    // exists, makes sure that Update finds the overlay already active.
    osManager.SecondaryUpdate(0.01f);
    ASSERT_TRUE(osManager.IsOverlayActive());
    ASSERT_TRUE(osManager.IsSystemUIActive());

    // Releases the second thread's loops once Update has returned, so the join below ends even if
    // Update did not wait at all.
    std::atomic<bool> bStop{false};
    std::atomic<int> iPausedWhileOpen{0};
    std::thread secondary([&] {
        // Wait until the main thread is inside the overlay wait, then close the overlay.
        while (m_Engine.IdleFrames() < 3 && !bStop.load())
            Sleep(1);
        // Both counters are packed into one number, pause as tens and mute as units: 1 * 10 + 1 =
        // 11. They are read before the overlay is closed, because they drop back as soon as the
        // wait ends.
        iPausedWhileOpen.store(m_Engine.PauseCount() * 10 + m_Engine.MuteCount());
        SteamTestAccess::RaiseOverlay(false);
        while (osManager.IsOverlayActive() && !bStop.load())
        {
            // The main thread is held inside Update, so the closing notification can only be
            // delivered by pumping on this thread.
            osManager.SecondaryUpdate(0.01f);
            Sleep(1);
        }
    });
    osManager.Update(0.016f);
    bStop.store(true);
    secondary.join();

    EXPECT_EQ(11, iPausedWhileOpen.load()) << "paused once and muted once during the wait";
    EXPECT_FALSE(osManager.IsOverlayActive());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
}

// A message box shown on another thread (the profile storage's) holds the main thread in the
// same wait until the box is answered.
TEST_F(COverlayWaitTest, SystemMessageShownOnAnotherThreadHoldsTheMainThreadUntilItCloses)
{
    COSManager& osManager = *m_Engine.GetOSManager();
    // Set before the other thread starts, so that Update cannot find the flag still clear and
    // return without waiting.
    osManager.SetSystemMessageShown(true);
    std::atomic<int> iPausedWhileShown{0};
    std::thread profileThread([&] {
        while (m_Engine.IdleFrames() < 3)
            Sleep(1);
        // Sampled before the flag is cleared, for the same reason and in the same packing as in
        // the overlay test.
        iPausedWhileShown.store(m_Engine.PauseCount() * 10 + m_Engine.MuteCount());
        osManager.SetSystemMessageShown(false);
    });
    osManager.Update(0.016f);
    profileThread.join();

    EXPECT_EQ(11, iPausedWhileShown.load());
    EXPECT_FALSE(osManager.IsSystemUIActive());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
}

TEST_F(COverlayWaitTest, NoWaitBeforeRenderingIsAllowed)
{
    COSManager& osManager = *m_Engine.GetOSManager();
    // Undoes what SetUp allowed. The overlay stays active for the whole test and no other thread
    // closes it, so a wait here would never end.
    GetOrvexFrameFlags().m_bRenderingAllowed.store(false);
    ASSERT_TRUE(SteamTestAccess::RaiseOverlay(true));
    osManager.SecondaryUpdate(0.01f);
    ASSERT_TRUE(osManager.IsOverlayActive());
    osManager.Update(0.016f); // returns at once
    EXPECT_EQ(0, m_Engine.IdleFrames());
    EXPECT_EQ(0, m_Engine.PauseCount());
}

TEST_F(COverlayWaitTest, CallbacksAreNotPumpedOnceAQuitIsRequested)
{
    COSManager& osManager = *m_Engine.GetOSManager();
    // A quit code other than 0 stops the pump but does not drop the notification: it stays queued,
    // one pending, and the first SecondaryUpdate after the code is back at 0 delivers it.
    m_Engine.SetQuitCode(2);
    ASSERT_TRUE(SteamTestAccess::RaiseOverlay(true));
    osManager.SecondaryUpdate(0.01f);
    EXPECT_FALSE(osManager.IsOverlayActive());
    EXPECT_EQ(1u, SteamTestAccess::GetPendingCallbackCount());
    m_Engine.SetQuitCode(0);
    osManager.SecondaryUpdate(0.01f);
    EXPECT_TRUE(osManager.IsOverlayActive());
}

TEST(OSManagerTest, OverlayCallbackIsUnregisteredWithTheManager)
{
    PrimeConfigData();
    // Counted relative to the start, so registrations held by other objects do not matter. The
    // inner scope destroys the manager before the last count.
    const int iBefore = SteamTestAccess::GetRegisteredCallbackCount(GameOverlayActivated_t::k_iCallback);
    {
        COSManager osManager;
        EXPECT_EQ(iBefore + 1, SteamTestAccess::GetRegisteredCallbackCount(GameOverlayActivated_t::k_iCallback));
    }
    EXPECT_EQ(iBefore, SteamTestAccess::GetRegisteredCallbackCount(GameOverlayActivated_t::k_iCallback));
}

// A curtain that records what the IO manager does with it.
class COSManagerRecordingCurtain : public COverlayCurtain
{
public:
    // Keeps a reference to the log, and the destructor writes to it too, so the log must outlive
    // the curtain.
    explicit COSManagerRecordingCurtain(std::vector<std::string>& vLog, const char* szName) : m_vLog(vLog), m_sName(szName) {}
    ~COSManagerRecordingCurtain() override { m_vLog.push_back(m_sName + ".delete"); }
    void Init() override { m_vLog.push_back(m_sName + ".Init"); }
    void DeInit() override { m_vLog.push_back(m_sName + ".DeInit"); }
    void Update(float) override { m_vLog.push_back(m_sName + ".Update"); }
    // Fades and ShowImmediately change the state without a log entry, so they leave no trace in
    // the expected sequence.
    void FadeIn() override { m_iState.store(CURTAIN_FADING_IN); }
    void FadeOut() override { m_iState.store(CURTAIN_FADING_OUT); }
    void HideImmediately() override
    {
        m_vLog.push_back(m_sName + ".HideImmediately");
        m_iState.store(CURTAIN_HIDDEN);
    }
    void ShowImmediately() override { m_iState.store(CURTAIN_COVERING); }

private:
    std::vector<std::string>& m_vLog;
    std::string m_sName;
};

TEST(IOManagerTest, ChangingTheCurtainReplacesAndDeletesTheOldOneReportingWhenItStillCovers)
{
    // Declared before the manager and so destroyed after it: a curtain deleted along with the
    // manager would still have a log to write to.
    std::vector<std::string> vLog;
    CIOManager ioManager;
    ioManager.SecondaryUpdate(0.01f); // no curtain: nothing
    EXPECT_EQ(nullptr, ioManager.GetCurrentCurtain());

    COSManagerRecordingCurtain* pFirst = new COSManagerRecordingCurtain(vLog, "a");
    ioManager.ChangeIOErrorCurtain(pFirst);
    EXPECT_EQ(pFirst, ioManager.GetCurrentCurtain());
    ioManager.SecondaryUpdate(0.01f);
    // Makes "a" cover the screen, which is the condition for the report when it is replaced.
    pFirst->ShowImmediately();

    CReportCapture reports;
    ioManager.ChangeIOErrorCurtain(new COSManagerRecordingCurtain(vLog, "b"));
    EXPECT_TRUE(reports.Contains("Can't change to new curtain, when current is not hidden !"));
    // The report does not stop the change. The new curtain is initialised and hidden first, and
    // only then is the old one shut down and deleted. The single "a.Update" comes from the one
    // SecondaryUpdate made while a curtain was set.
    EXPECT_EQ((std::vector<std::string>{"a.Init", "a.HideImmediately", "a.Update", "b.Init", "b.HideImmediately", "a.DeInit",
                                        "a.delete"}),
              vLog);
}
} // namespace
