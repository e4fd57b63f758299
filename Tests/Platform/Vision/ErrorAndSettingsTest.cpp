/*
 * Tests error reports, the settings read from the environment, and two small engine services:
 * visibility zones and the console switch. Reports are checked on two paths, the record kept for
 * tests and an installed handler or hook. The settings tests set variables through a helper that
 * removes them when it goes out of scope, so one case does not reach the next.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisConsole.h"
#include "Platform/Vision/VisSceneManager.h"
#include "Platform/Vision/VisionSettings.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using CErrorTest = CVisionTest;

// Sets environment variables for one test and removes them afterwards.
class CEnvironment
{
public:
    void Set(const char* szName, const char* szValue)
    {
        ::setenv(szName, szValue, 1);
        // The name is remembered as a copy, so the caller's string need not outlive the call.
        m_Names.push_back(szName);
    }
    ~CEnvironment()
    {
        // Variables are removed, not restored: a value that was set before the test is gone
        // afterwards.
        for (const std::string& sName : m_Names)
            ::unsetenv(sName.c_str());
    }

private:
    std::vector<std::string> m_Names;
};
} // namespace

TEST_F(CErrorTest, FatalErrorGoesToTheHookWhenATestInstalledOne)
{
    std::vector<std::string> texts;
    // With a hook in place FatalError returns, which is what lets the checks below run.
    VisionTestAccess::SetFatalErrorHook([&](const std::string& sText) { texts.push_back(sText); });
    Vision::Error.FatalError("Could not load %s.vPlugin(D)", "vPhysX");
    EXPECT_EQ(texts, (std::vector<std::string>{"Could not load vPhysX.vPlugin(D)"}));
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("Could not load vPhysX.vPlugin(D)"));
}

TEST(VisErrorDeathTest, FatalErrorEndsTheProcessWithAFailureCode)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, so the exit does not end the test program. The
    // pattern is a regular expression, hence the escaped brackets, and is matched against the
    // child's stderr, where the text must appear although both outputs are switched off.
    EXPECT_EXIT(
        {
            VisionTestAccess::ResetEngine();
            Vision::Error.SetOutput(false, false);
            Vision::Error.FatalError("Could not load %s", "VisionEnginePlugin.vPlugin(D)");
        },
        ::testing::ExitedWithCode(1), "Could not load VisionEnginePlugin.vPlugin\\(D\\)");
}

TEST_F(CErrorTest, ReportsReachAnInstalledHandlerWhateverTheOutputs)
{
    std::vector<std::string> seen;
    Vision::Error.SetHandler([&](VisReportKind_e eKind, const char* szText) {
        seen.push_back(std::to_string(static_cast<int>(eKind)) + ":" + szText);
    });
    Vision::Error.Warning("w %d", 1);
    Vision::Error.Error("e %s", "x");
    // Null removes the handler, so the third report is missing from seen but still counted among
    // the recorded ones.
    Vision::Error.SetHandler(nullptr);
    Vision::Error.Warning("unseen");
    EXPECT_EQ(seen, (std::vector<std::string>{"0:w 1", "1:e x"}));
    EXPECT_EQ(VisionTestAccess::GetReports().size(), 3u);
    Vision::Error.SetReportStatus(false);
    EXPECT_FALSE(Vision::Error.GetReportStatus());
}

TEST_F(CErrorTest, SettingsAreReadFromTheEnvironment)
{
    CEnvironment environment;
    environment.Set("SKARROW_DESKTOP_WIDTH", "1280");
    environment.Set("SKARROW_DESKTOP_HEIGHT", "1024");
    environment.Set("SKARROW_MAX_FRAMES", "600");
    environment.Set("SKARROW_MAX_SECONDS", "12.5");
    environment.Set("SKARROW_FRAME_STEP", "0.02");
    const VisionSettings settings = VisionSettings::FromEnvironment();
    EXPECT_EQ(settings.m_iDesktopWidth, 1280);
    EXPECT_EQ(settings.m_iDesktopHeight, 1024);
    EXPECT_EQ(settings.m_iMaxFrames, 600);
    EXPECT_DOUBLE_EQ(settings.m_fMaxSeconds, 12.5);
    EXPECT_DOUBLE_EQ(settings.m_fFrameStep, 0.02);
    EXPECT_TRUE(VisionTestAccess::GetReports().empty());
}

TEST_F(CErrorTest, UnusableSettingsKeepTheirDefaultsWithAReport)
{
    struct SCase
    {
        const char* m_szName;
        const char* m_szValue;
    };
    // Each value fails for its own reason: no number at all, zero or negative where that is not
    // allowed, text left over after a number ("1080px", "1,5", "1/60"), a value too large for a
    // 32-bit int (99999999999), not a number, or a frame step that is too long.
    const SCase cases[] = {
        {"SKARROW_DESKTOP_WIDTH", "wide"}, {"SKARROW_DESKTOP_WIDTH", "0"},       {"SKARROW_DESKTOP_HEIGHT", "1080px"},
        {"SKARROW_MAX_FRAMES", "-5"},      {"SKARROW_MAX_FRAMES", "99999999999"}, {"SKARROW_MAX_SECONDS", "-1"},
        {"SKARROW_MAX_SECONDS", "1,5"},    {"SKARROW_MAX_SECONDS", "nan"},        {"SKARROW_FRAME_STEP", "-0.1"},
        {"SKARROW_FRAME_STEP", "1.5"},     {"SKARROW_FRAME_STEP", "1/60"},
    };
    const VisionSettings defaults;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_szName) + "=" + c.m_szValue);
        // Made inside the loop so that its destructor clears the variable before the next case.
        CEnvironment environment;
        environment.Set(c.m_szName, c.m_szValue);
        // Without this, the report of an earlier case with the same name would satisfy the check
        // at the end.
        VisionTestAccess::ClearReports();
        const VisionSettings settings = VisionSettings::FromEnvironment();
        // All five settings are compared, so a bad value may not disturb the others either.
        EXPECT_EQ(settings.m_iDesktopWidth, defaults.m_iDesktopWidth);
        EXPECT_EQ(settings.m_iDesktopHeight, defaults.m_iDesktopHeight);
        EXPECT_EQ(settings.m_iMaxFrames, defaults.m_iMaxFrames);
        EXPECT_EQ(settings.m_fMaxSeconds, defaults.m_fMaxSeconds);
        EXPECT_EQ(settings.m_fFrameStep, defaults.m_fFrameStep);
        EXPECT_TRUE(VisionTestAccess::HasReportContaining(c.m_szName));
    }
}

TEST_F(CErrorTest, VisibilityZonesAreFoundByPointAndTheConsoleSwitchesOff)
{
    IVisSceneManager_cl* pScene = Vision::GetSceneManager();
    pScene->AddVisibilityZone(new VisVisibilityZone_cl(VisBoundingBox_cl({-1, -1, -1}, {1, 1, 1})));
    pScene->AddVisibilityZone(new VisVisibilityZone_cl(VisBoundingBox_cl({0, 0, 0}, {10, 10, 10})));
    EXPECT_EQ(pScene->GetNumVisibilityZones(), 2);
    // The point lies in both boxes, -1 to 1 and 0 to 10; the zone added first is returned.
    EXPECT_EQ(pScene->FindVisibilityZone({0.5f, 0.5f, 0.5f}), pScene->GetVisibilityZone(0));
    EXPECT_EQ(pScene->FindVisibilityZone({5, 5, 5}), pScene->GetVisibilityZone(1));
    EXPECT_EQ(pScene->FindVisibilityZone({-5, 0, 0}), nullptr);
    // With two zones the valid indices are 0 and 1; one past the end gives null.
    EXPECT_EQ(pScene->GetVisibilityZone(2), nullptr);

    Vision::GetConsoleManager()->Enable(false);
    EXPECT_FALSE(Vision::GetConsoleManager()->IsEnabled());
}
