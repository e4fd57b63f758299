// Runs the built program as the README's run command does, headless and bounded by the
// engine's settings, and reads its exit code and run log.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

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
    const std::string sCommand = "cd '" + workingFolder.string() + "' && env " + sEnvironment + " '" +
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
                               "plug-in vPhysX loaded", "plug-in Speedtree5EnginePlugin loaded", "OnInit",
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
    const fs::path empty = fs::temp_directory_path() / ("skarrow-run-test-" + std::to_string(getpid()));
    fs::create_directories(empty);
    const SRunResult result = RunSkarrow(empty, "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    std::error_code error;
    fs::remove_all(empty, error);
    EXPECT_NE(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
}
} // namespace
