// Runs the built program as the README's run command does, headless and bounded by the
// engine's settings, and reads its exit code and run log.
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
struct SRunResult
{
    int m_iExitCode = -1;
    std::string m_sOutput; // standard output and standard error
};

const fs::path RUN_FOLDER = fs::path(SKARROW_BINARY_DIR) / "run";

SRunResult RunSkarrow(const fs::path& workingFolder, const std::string& sEnvironment, const std::string& sArguments = "")
{
    SRunResult result;
    // A run that does not end by itself is killed after a minute and fails on its exit code.
    const std::string sCommand = "cd '" + workingFolder.string() + "' && env " + sEnvironment + " timeout -s KILL 60 '" +
                                 (RUN_FOLDER / "Skarrow").string() + "' " + sArguments + " 2>&1";
    FILE* pPipe = popen(sCommand.c_str(), "r");
    if (!pPipe)
        return result;
    std::array<char, 4096> buffer;
    size_t uRead = 0;
    while ((uRead = fread(buffer.data(), 1, buffer.size(), pPipe)) > 0)
        result.m_sOutput.append(buffer.data(), uRead);
    const int iStatus = pclose(pPipe);
    if (WIFEXITED(iStatus))
        result.m_iExitCode = WEXITSTATUS(iStatus);
    return result;
}

bool Contains(const std::string& sText, const std::string& sPart) { return sText.find(sPart) != std::string::npos; }

class CSkarrowRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(RUN_FOLDER / "Skarrow") || !fs::exists(RUN_FOLDER / "Config.xml"))
            GTEST_SKIP() << "the program and its data are not built in " << RUN_FOLDER;
    }
};

TEST_F(CSkarrowRunTest, RunsHeadlessUntilTheFrameLimitThenEndsThroughTheImmediateQuit)
{
    const SRunResult result = RunSkarrow(RUN_FOLDER, "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    for (const char* szLine : {"configuration read", "Steam client started", "plug-in VisionEnginePlugin loaded",
                               "entities, cameras and the camera manager registered with the frame",
                               "plug-in OrvexEnginePlugin initialised", "plug-in vPhysX loaded",
                               "plug-in Speedtree5EnginePlugin loaded", "OnInit",
                               "window \"Skarrow\" opened", "engine object created", "secondary thread started",
                               "OnStarted", "entering the main loop", "quit requested with code 3",
                               "the process ends after"})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, TheGamesCommandLineDoesNotBoundTheRun)
{
    const SRunResult result = RunSkarrow(RUN_FOLDER, "SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=0", "server");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "quit requested with code 3")) << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, WithoutTheSteamClientItSaysSoAndStops)
{
    const SRunResult result =
        RunSkarrow(RUN_FOLDER, "SKARROW_STEAM_CLIENT_RUNNING=0 SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 1) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "Steam client is not running!")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "Skarrow")) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, WithoutConfigurationItStopsBeforeTheEngine)
{
    const TestSupport::CTemporaryFolder empty("run-test");
    const SRunResult result = RunSkarrow(empty, "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_NE(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
}

// Config.xml that cannot be used: the run ends at once, saying why in its log, with no
// launcher beside it to start.
TEST_F(CSkarrowRunTest, ABrokenConfigurationEndsTheRunWithAClearMessage)
{
    struct SCase
    {
        const char* m_szName;
        std::string m_sXml;
        const char* m_szReason;
    };
    std::string sDeep = "<?xml version=\"1.0\"?>\n<Config>";
    for (int i = 0; i < 200000; ++i)
        sDeep += "<a>";
    const std::string sComplete = TestSupport::SConfigXml().ToXml();
    const SCase aCases[] = {
        {"CutBeforeTheRoot", "<?xml version=\"1.0\"?>\n", "no root element"},
        // Deep enough to overflow the stack of TinyXML's recursive parser.
        {"NestedTooDeep", sDeep, "bytes are more than"},
        {"WellFormedButHuge", sComplete + std::string(8 << 20, ' '), "bytes are more than"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        TestSupport::CTemporaryFolder folder("run-config");
        folder.WriteText("Config.xml", c.m_sXml);
        const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
        EXPECT_EQ(result.m_iExitCode, 1) << result.m_sOutput;
        EXPECT_TRUE(Contains(result.m_sOutput, "[skarrow] bad input: Config.xml: ")) << result.m_sOutput;
        EXPECT_TRUE(Contains(result.m_sOutput, c.m_szReason)) << result.m_sOutput;
        EXPECT_TRUE(Contains(result.m_sOutput, "Config.xml could not be read and the launcher could not be started"))
            << result.m_sOutput;
        EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
    }
}

TEST_F(CSkarrowRunTest, DefaultsTakenForBadSettingsAreNamedInTheRunLog)
{
    TestSupport::CTemporaryFolder folder("run-config");
    folder.WriteText("Config.xml", R"(<?xml version="1.0"?>
<Config><Display><Resolution x="800" y="600" deviceIndex="first" windowed="true"/><Quality lod="1"/></Display>
<Audio><Speakers mode="0"/></Audio><Language lang="English"/>
<Controls><Player1><Device controllerType="0"/><Bindings PitchUp="87"/></Player1></Controls></Config>
)");
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    for (const char* szLine : {"bad input: Config.xml: Resolution deviceIndex=\"first\" is not a number; using 0",
                               "bad input: Config.xml: element Config/Controls/Player2 is missing; its settings keep "
                               "their defaults"})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
    // The program's own checks stay out of the run log.
    EXPECT_FALSE(Contains(result.m_sOutput, "[report]")) << result.m_sOutput;
}
} // namespace
