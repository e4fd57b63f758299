// Runs the built program as the README's run command does, headless and bounded by the
// engine's settings, and reads its exit code and run log.
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstring>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace
{
struct SRunResult
{
    int m_iExitCode = -1;
    std::string m_sOutput; // standard output and standard error
};

const fs::path RUN_FOLDER = fs::path(SKARROW_BINARY_DIR) / "run";
// The input plan the run command plays.
const fs::path SAMPLE_INPUT_PLAN = fs::path(SKARROW_SOURCE_DIR) / "Data" / "InputPlans" / "SampleMission.txt";
// A store user of this test process's own (the runs save their profiles in the user's save
// folder, so test processes that run at once never share one).
std::string UniqueUserId()
{
    static int s_iRuns = 0;
    return std::to_string(76561197960265729ull + static_cast<uint64_t>(::getpid()) * 1000u + static_cast<uint64_t>(++s_iRuns));
}

// The save folder of a user under a working folder.
fs::path SaveFolderOf(const fs::path& workingFolder, const std::string& sUserId)
{
    return workingFolder / "Nand" / "steam" / sUserId;
}

SRunResult RunSkarrowAs(const fs::path& workingFolder, const std::string& sEnvironment, const std::string& sArguments);

// Runs as a user of its own, whose save folder goes afterwards.
SRunResult RunSkarrow(const fs::path& workingFolder, const std::string& sEnvironment, const std::string& sArguments = "")
{
    const std::string sUserId = UniqueUserId();
    SRunResult result = RunSkarrowAs(workingFolder, "SKARROW_STEAM_USER_ID=" + sUserId + " " + sEnvironment, sArguments);
    std::error_code error;
    fs::remove_all(SaveFolderOf(workingFolder, sUserId), error);
    return result;
}

SRunResult RunSkarrowAs(const fs::path& workingFolder, const std::string& sEnvironment, const std::string& sArguments)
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

// Frames of a run whose players' pads are missing: the main menu, where the game starts to wait
// for one, is reached after about 1300, at the display's 60 a second; the wait then draws about
// 60 a second.
constexpr int PAD_WAIT_FRAME_LIMIT = 1700;

bool Contains(const std::string& sText, const std::string& sPart) { return sText.find(sPart) != std::string::npos; }

// The last line of the run log in the output, "" without one.
std::string LastRunLogLine(const std::string& sOutput)
{
    std::string sLast;
    std::istringstream lines(sOutput);
    for (std::string sLine; std::getline(lines, sLine);)
        if (sLine.rfind("[skarrow] ", 0) == 0)
            sLast = sLine;
    return sLast;
}

// What a sanitizer says when it finds a fault, or a crash.
bool ShowsAFault(const std::string& sOutput)
{
    for (const char* szSign : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "(ended by signal"})
        if (Contains(sOutput, szSign))
            return true;
    return false;
}

// The game data the build wrote, copied into the data folder (DvdRoot_XBOX, without archives)
// of a folder of its own so the program can start there; the copy's path.
fs::path CopyGameData(const fs::path& folder)
{
    fs::create_directories(folder / "DvdRoot_XBOX");
    const fs::path copy = folder / "DvdRoot_XBOX" / "GlobalData_WIN32.bin";
    fs::copy_file(RUN_FOLDER / "GlobalData_WIN32.bin", copy, fs::copy_options::overwrite_existing);
    return copy;
}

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
    for (const char* szLine : {"reading the configuration " SKARROW_BINARY_DIR "/run/Config.xml", "configuration read",
                               "Steam client started", "saves go to " SKARROW_BINARY_DIR "/run/Nand/steam/",
                               "texts loaded: Lockit/VN_Lockit_ENG.bin and Lockit/VN_Lockit_Hints.bin (",
                               "plug-in VisionEnginePlugin loaded",
                               "engine-layer plug-in: editor object types registered",
                               "plug-in OrvexEnginePlugin initialised", "plug-in vPhysX loaded",
                               "plug-in Speedtree5EnginePlugin loaded", "OnInit",
                               "plug-in VNEnginePlugin initialised: 15 scene natives and 7 effect classes registered",
                               "first scenes queued: 4", "window \"Skarrow\" opened", "engine object created",
                               "secondary thread started", "OnStarted", "entering the main loop",
                               "the run ends: the run's frame limit was reached (SKARROW_MAX_FRAMES=5)",
                               "quit requested: the process ends at once (quit code 3, exit code 0)", "the process ends after"})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, TheFirstRunCreatesTheProfileTheNextLoadsItAndBothSaveAtQuit)
{
    const std::string sUserId = UniqueUserId();
    const fs::path saveFolder = SaveFolderOf(RUN_FOLDER, sUserId);
    // The storage thread loads the profile while the first frames run; each run gives it frames
    // enough to be taken in on a busy machine (under the sanitizers, with the other suites).
    const std::string sEnvironment = "SKARROW_STEAM_USER_ID=" + sUserId + " SKARROW_MAX_FRAMES=240 SKARROW_MAX_SECONDS=0";
    const std::string sProfile = (saveFolder / "profile.bin").string();

    const SRunResult first = RunSkarrowAs(RUN_FOLDER, sEnvironment, "");
    EXPECT_EQ(first.m_iExitCode, 0) << first.m_sOutput;
    EXPECT_TRUE(Contains(first.m_sOutput, "profile: created (" + sProfile + ")")) << first.m_sOutput;
    EXPECT_TRUE(Contains(first.m_sOutput, "devices: player 1 KeyboardWin32, player 2 none")) << first.m_sOutput;
    EXPECT_TRUE(Contains(first.m_sOutput, "profile saved at quit")) << first.m_sOutput;
    EXPECT_LT(first.m_sOutput.find("first scenes queued"), first.m_sOutput.find("profile: created"));
    EXPECT_LT(first.m_sOutput.find("quit requested"), first.m_sOutput.find("profile saved at quit"));

    const SRunResult second = RunSkarrowAs(RUN_FOLDER, sEnvironment, "");
    EXPECT_EQ(second.m_iExitCode, 0) << second.m_sOutput;
    EXPECT_TRUE(Contains(second.m_sOutput, "profile: loaded (" + sProfile + ")")) << second.m_sOutput;
    EXPECT_FALSE(Contains(second.m_sOutput, "bad input")) << second.m_sOutput;

    // A damaged file is set aside and said so; the run goes on with a new profile.
    {
        std::ofstream file(saveFolder / "profile.bin", std::ios::binary | std::ios::app);
        file << "x";
    }
    const SRunResult third = RunSkarrowAs(RUN_FOLDER, sEnvironment, "");
    EXPECT_EQ(third.m_iExitCode, 0) << third.m_sOutput;
    EXPECT_TRUE(Contains(third.m_sOutput, "profile: damaged, kept as profile.bin.bad")) << third.m_sOutput;
    EXPECT_TRUE(fs::exists(saveFolder / "profile.bin.bad"));
    std::error_code error;
    fs::remove_all(saveFolder, error);
}

TEST_F(CSkarrowRunTest, TheGamesCommandLineDoesNotBoundTheRun)
{
    const SRunResult result = RunSkarrow(RUN_FOLDER, "SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=0", "server");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "quit requested: the process ends at once (quit code 3, exit code 0)")) << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, WithoutTheSteamClientItSaysSoAndStops)
{
    const SRunResult result =
        RunSkarrow(RUN_FOLDER, "SKARROW_STEAM_CLIENT_RUNNING=0 SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 1) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "Steam client is not running!")) << result.m_sOutput;
    EXPECT_EQ(result.m_sOutput.find("Steam client is not running"),
              result.m_sOutput.rfind("Steam client is not running"))
        << "said once\n" << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "Skarrow")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "[skarrow] fatal error: the store client (Steam) is not running; the game "
                                           "cannot start without it\n"))
        << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, WithoutConfigurationItStopsBeforeTheEngine)
{
    const TestSupport::CTemporaryFolder empty("run-test");
    const SRunResult result = RunSkarrow(empty, "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 1) << result.m_sOutput;
    EXPECT_EQ(LastRunLogLine(result.m_sOutput).rfind("[skarrow] fatal error: Config.xml could not be read and the "
                                                     "launcher could not be started: the launcher ",
                                                     0),
              0u)
        << result.m_sOutput;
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
        EXPECT_TRUE(Contains(result.m_sOutput, "[skarrow] fatal error: Config.xml could not be read and the launcher "
                                               "could not be started"))
            << result.m_sOutput;
        EXPECT_EQ(result.m_sOutput.find("the launcher could not be started"),
                  result.m_sOutput.rfind("the launcher could not be started"))
            << "said once\n" << result.m_sOutput;
        EXPECT_FALSE(Contains(result.m_sOutput, "engine object created")) << result.m_sOutput;
    }
}

// Both players set to pads and none plugged in: at the main menu the game waits for one with
// message 13, drawing the frozen picture; those frames count, and the frame limit ends the run
// there as the time limit does.
TEST_F(CSkarrowRunTest, TheFrameLimitEndsARunThatWaitsForAMissingPad)
{
    TestSupport::CTemporaryFolder folder("run-pads");
    TestSupport::SConfigXml config;
    config.m_iControllerType1 = 2;
    config.m_iControllerType2 = 2;
    config.m_bVSync = true; // the frames keep the display's pace
    folder.WriteText("Config.xml", config.ToXml());
    std::error_code error;
    fs::create_directory_symlink(RUN_FOLDER / "DvdRoot_XBOX", folder.Path() / "DvdRoot_XBOX", error);
    ASSERT_FALSE(error) << error.message();
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=" + std::to_string(PAD_WAIT_FRAME_LIMIT) +
                                                            " SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    const size_t uWait = result.m_sOutput.find("devices: a controller is missing (code 3); the game waits with message 13");
    const size_t uEnd = result.m_sOutput.find("the run ends: the run's frame limit was reached (SKARROW_MAX_FRAMES=" +
                                              std::to_string(PAD_WAIT_FRAME_LIMIT) + ")");
    ASSERT_NE(uWait, std::string::npos) << result.m_sOutput;
    ASSERT_NE(uEnd, std::string::npos) << result.m_sOutput;
    EXPECT_LT(uWait, uEnd) << "the limit is reached while the game waits\n" << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, DefaultsTakenForBadSettingsAreNamedInTheRunLog)
{
    TestSupport::CTemporaryFolder folder("run-config");
    folder.WriteText("Config.xml", R"(<?xml version="1.0"?>
<Config><Display><Resolution x="800" y="600" deviceIndex="first" windowed="true"/><Quality lod="1"/></Display>
<Audio><Speakers mode="0"/></Audio><Language lang="English"/>
<Controls><Player1><Device controllerType="0"/><Bindings PitchUp="87"/></Player1></Controls></Config>
)");
    CopyGameData(folder.Path());
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    for (const char* szLine : {"bad input: Config.xml: Resolution deviceIndex=\"first\" is not a number; using 0",
                               "bad input: Config.xml: element Config/Controls/Player2 is missing; its settings keep "
                               "their defaults"})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
    // The program's own checks stay out of the run log.
    EXPECT_FALSE(Contains(result.m_sOutput, "[report]")) << result.m_sOutput;
}

// SKARROW_VERBOSE=1 puts the program's own reports in the run log, each one line naming the
// method and the repository's file; bad input keeps its one line. Without it the reports stay
// out, and a value other than 0 or 1 is bad input of the run.
TEST_F(CSkarrowRunTest, TheVerboseRunLogsEveryReportOnce)
{
    struct SCase
    {
        const char* m_szSetting;
        bool m_bReports;
        const char* m_szBadInput; // null: none of the environment
    };
    const SCase aCases[] = {
        {"", false, nullptr},
        {"SKARROW_VERBOSE=1", true, nullptr},
        {"SKARROW_VERBOSE=2", false, "bad input: environment: SKARROW_VERBOSE='2' is neither 0 nor 1; keeping 0\n"},
    };
    TestSupport::CTemporaryFolder folder("run-verbose");
    std::string sXml = TestSupport::SConfigXml().ToXml();
    sXml.replace(sXml.find("deviceIndex=\"0\""), std::strlen("deviceIndex=\"0\""), "deviceIndex=\"5\"");
    folder.WriteText("Config.xml", sXml);
    CopyGameData(folder.Path());
    const std::regex reportLine(R"(\n\[skarrow\] report: [A-Za-z_:~]+ \((Game|OrvexEngine|Platform)/[A-Za-z0-9_/]+\.(cpp|h):[0-9]+\): )");
    const std::string sBadAdapter = "bad input: Config.xml: Resolution deviceIndex=\"5\": there is no display adapter 5";
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szSetting);
        const SRunResult result = RunSkarrow(folder.Path(), std::string(c.m_szSetting) + " SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=0");
        EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
        EXPECT_EQ(Contains(result.m_sOutput, "[skarrow] report: "), c.m_bReports) << result.m_sOutput;
        EXPECT_EQ(std::regex_search(result.m_sOutput, reportLine), c.m_bReports) << result.m_sOutput;
        EXPECT_EQ(Contains(result.m_sOutput, "[skarrow] verbose run (SKARROW_VERBOSE=1)"), c.m_bReports) << result.m_sOutput;
        // The bad setting of Config.xml is one line, verbose or not: no report says it again.
        EXPECT_TRUE(Contains(result.m_sOutput, sBadAdapter)) << result.m_sOutput;
        EXPECT_EQ(result.m_sOutput.find("deviceIndex=\"5\""), result.m_sOutput.rfind("deviceIndex=\"5\""))
            << result.m_sOutput;
        if (c.m_szBadInput)
        {
            EXPECT_TRUE(Contains(result.m_sOutput, c.m_szBadInput)) << result.m_sOutput;
        }
        EXPECT_FALSE(Contains(result.m_sOutput, "bad input: environment: SKARROW_VERBOSE") && !c.m_szBadInput)
            << result.m_sOutput;
    }
}

// Settings the game reads otherwise than they are written keep the value the game gives them
// and are each said once: the run log names the setting, what it was read as and why.
TEST_F(CSkarrowRunTest, SettingsReadOtherwiseThanWrittenAreEachNamedOnce)
{
    TestSupport::CTemporaryFolder folder("run-settings");
    folder.WriteText("Config.xml", R"(<?xml version="1.0"?>
<Config><Display><Resolution x="1024x768" y="7,68" deviceIndex="3" vsync="TRUE" windowed="yes"/><Quality lod="1"/>
</Display><Audio><Speakers mode="12"/></Audio><Language lang="Deutsch"/>
<Controls><Player1><Device controllerType="0"/>)" + TestSupport::SConfigXml::Bindings(300) + R"(</Player1>
<Player2><Device controllerType="2"/>)" + TestSupport::SConfigXml::Bindings(65) + R"(</Player2></Controls></Config>
)");
    fs::create_directories(folder.Path() / "DvdRoot_XBOX");
    fs::copy_file(RUN_FOLDER / "DvdRoot_XBOX" / "VNData00.v", folder.Path() / "DvdRoot_XBOX" / "VNData00.v");
    const std::string sUnwritable = (folder.Path() / "no-such-folder" / "frames.txt").string();
    const SRunResult result =
        RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=3 SKARROW_MAX_SECONDS=2s SKARROW_FRAME_RECORD='" + sUnwritable + "'");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    const std::string sUnwritableLine = "bad input: environment: SKARROW_FRAME_RECORD='" + sUnwritable +
                                        "' cannot be written (No such file or directory); no frame record is written";
    for (const char* szLine :
         {"bad input: Config.xml: Resolution x=\"1024x768\": the text after the number is not read; using 1024",
          "bad input: Config.xml: Resolution y=\"7,68\": the text after the number is not read; using 7",
          "bad input: Config.xml: Resolution vsync=\"TRUE\" is neither \"true\" nor \"false\"; read as false",
          "bad input: Config.xml: Resolution windowed=\"yes\" is neither \"true\" nor \"false\"; read as false",
          "bad input: Config.xml: Speakers mode=\"12\" is none of 0 (the sound card's own) to 8; the sound card's own "
          "speaker mode is used",
          "bad input: Config.xml: Config/Controls/Player1/Bindings PitchUp=\"300\" is no key code (0 to 255); its low "
          "8 bits are used: 44",
          "bad input: Config.xml: Resolution deviceIndex=\"3\": there is no display adapter 3",
          "window \"Skarrow\" opened: 1024 x 7 full screen at (0, 0), adapter 0",
          "bad input: Config.xml: Language lang=\"Deutsch\" is none of the game's languages",
          "texts loaded: Lockit/VN_Lockit_ENG.bin and Lockit/VN_Lockit_Hints.bin (",
          "bad input: environment: SKARROW_MAX_SECONDS='2s' is not a number of seconds; keeping 0 (no time limit)",
          sUnwritableLine.c_str(), "the run ends: the run's frame limit was reached (SKARROW_MAX_FRAMES=3)"})
    {
        const size_t uAt = result.m_sOutput.find(szLine);
        EXPECT_NE(uAt, std::string::npos) << szLine << "\n" << result.m_sOutput;
        EXPECT_EQ(result.m_sOutput.find(szLine, uAt + 1), std::string::npos) << "twice: " << szLine;
    }
}

// A language the game knows whose text table the data lacks: its texts are missing, and the
// log says so instead of naming the table among those loaded.
TEST_F(CSkarrowRunTest, ALanguageWithoutItsTableIsNamedAndNotCountedAsLoaded)
{
    TestSupport::CTemporaryFolder folder("run-language");
    TestSupport::SConfigXml xml;
    xml.m_szLanguage = "German";
    TestSupport::WriteConfigXml(folder.Path(), xml);
    fs::create_directories(folder.Path() / "DvdRoot_XBOX");
    fs::copy_file(RUN_FOLDER / "DvdRoot_XBOX" / "VNData00.v", folder.Path() / "DvdRoot_XBOX" / "VNData00.v");
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=2 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "bad input: Lockit/VN_Lockit_KVR_DE.bin: the text table of the language "
                                           "Config.xml names (DE) is not in the data"))
        << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "texts loaded: Lockit/VN_Lockit_Hints.bin (")) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "VN_Lockit_KVR_DE.bin and")) << result.m_sOutput;
}

TEST_F(CSkarrowRunTest, AVideoModeNoDisplayHasFallsBackAndTheRunEndsAtItsLimit)
{
    TestSupport::CTemporaryFolder folder("run-mode");
    TestSupport::SConfigXml xml;
    xml.m_iWidth = 0;
    xml.m_iHeight = 0;
    TestSupport::WriteConfigXml(folder.Path(), xml);
    CopyGameData(folder.Path());
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    for (const char* szLine : {"bad input: Config.xml: video mode 0 x 0 cannot be opened; using 800 x 600 instead",
                               "window \"Skarrow\" opened: 800 x 600 windowed", "quit requested: the process ends at once"})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
}

// The game data is read once the engine runs; without it, or with a damaged one (or in a damaged
// data archive), the game cannot start: the player is told, and the run log's last line is the
// fatal error naming the file and the damaged block; the process ends before the main loop,
// with its own exit code and no fault of its own.
TEST_F(CSkarrowRunTest, WithoutUsableGameDataItSaysSoAndStops)
{
    struct SCase
    {
        const char* m_szName;
        size_t m_uKeptBytes; // of the built file; none: no file
        const char* m_szArchive; // the data archive's bytes; none: no archive
        const char* m_szReason;
        const char* m_szFirstFault; // what the fatal error's line says of it
    };
    const SCase aCases[] = {
        // Without the file there is no data folder either: that is the first fault.
        {"NoFile", 0, nullptr, "GlobalData_WIN32.bin: not found in the data",
         "/DvdRoot_XBOX: neither a folder nor an archive; not mounted"},
        {"CutInsideTheScenes", 1000, nullptr, "block 1 (scenes)",
         "the first fault: GlobalData_WIN32.bin: SSceneConfig: the data ends inside a field of 4 bytes at byte 999; "
         "the record is refused"},
        {"LastByteMissing", fs::file_size(RUN_FOLDER / "GlobalData_WIN32.bin") - 1, nullptr,
         "block 20 (post-processing settings)", "the first fault: GlobalData_WIN32.bin: CPostProcessData image of 672 bytes from byte "},
        {"DamagedArchive", 0, "PK\x03\x04 cut short", "GlobalData_WIN32.bin: not found in the data",
         "/DvdRoot_XBOX/VNData00.v: not a readable zip archive (Not a zip archive); not mounted"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        TestSupport::CTemporaryFolder folder("run-data");
        TestSupport::WriteConfigXml(folder.Path(), TestSupport::SConfigXml());
        if (c.m_uKeptBytes > 0)
        {
            fs::resize_file(CopyGameData(folder.Path()), c.m_uKeptBytes);
        }
        if (c.m_szArchive)
            folder.WriteText("DvdRoot_XBOX/VNData00.v", c.m_szArchive);
        const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=5 SKARROW_MAX_SECONDS=0");
        EXPECT_EQ(result.m_iExitCode, 3) << result.m_sOutput;
        const std::string sLast = LastRunLogLine(result.m_sOutput);
        EXPECT_EQ(sLast.rfind("[skarrow] fatal error: the game data (GlobalData_WIN32.bin) could not be read; ", 0), 0u)
            << result.m_sOutput;
        EXPECT_TRUE(Contains(sLast, c.m_szFirstFault)) << result.m_sOutput;
        EXPECT_TRUE(Contains(result.m_sOutput, c.m_szReason)) << result.m_sOutput;
        EXPECT_FALSE(ShowsAFault(result.m_sOutput)) << result.m_sOutput;
        EXPECT_TRUE(Contains(result.m_sOutput, "[MessageBox] Skarrow: The game data (GlobalData_WIN32.bin) could not be "
                                               "read"))
            << result.m_sOutput;
        EXPECT_EQ(result.m_sOutput.find("could not be read; the run log says why"),
                  result.m_sOutput.rfind("could not be read; the run log says why"))
            << "said once\n" << result.m_sOutput;
        EXPECT_FALSE(Contains(result.m_sOutput, "entering the main loop")) << result.m_sOutput;
    }
}

TEST_F(CSkarrowRunTest, TheGameDataIsReadAtStart)
{
    const SRunResult result = RunSkarrow(RUN_FOLDER, "SKARROW_MAX_FRAMES=2 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "game data read from GlobalData_WIN32.bin")) << result.m_sOutput;
}

namespace
{
SRunResult SignalSkarrow(const fs::path& workingFolder, const std::string& sWaitFor, int iSignal,
                         const std::vector<std::string>& vSettings = {});
} // namespace

// The first frame queues the first scenes; a later one starts the first of them behind the
// curtains, which then uncover it.
TEST_F(CSkarrowRunTest, TheStartUpChangesToTheFirstSceneBehindTheCurtains)
{
    // However long the first curtain takes on a busy machine, the run goes on until it uncovers.
    const SRunResult result = SignalSkarrow(RUN_FOLDER, "the curtain uncovers scene VNPellmarkLogoScene", SIGTERM,
                                            {"SKARROW_MAX_SECONDS=120"});
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    const size_t uQueued = result.m_sOutput.find("first scenes queued: 4");
    const size_t uStarted = result.m_sOutput.find("scene VNPellmarkLogoScene started");
    const size_t uUncovered = result.m_sOutput.find("the curtain uncovers scene VNPellmarkLogoScene");
    ASSERT_NE(uQueued, std::string::npos) << result.m_sOutput;
    ASSERT_NE(uStarted, std::string::npos) << result.m_sOutput;
    ASSERT_NE(uUncovered, std::string::npos) << result.m_sOutput;
    EXPECT_LT(uQueued, uStarted);
    EXPECT_LT(uStarted, uUncovered);
}

// The start-up goes through the company logos, the loading placeholder, the intro video and the
// main menu, where the sample plan's presses choose the campaign's first mission (preloaded
// behind the curtain) and fly it; its objects are counted at its start; the run's end ends the
// mission before the profile is saved.
TEST_F(CSkarrowRunTest, TheRunGoesThroughTheFirstScenesIntoTheSampleMissionAndEndsIt)
{
    const TestSupport::CTemporaryFolder records("run-frames");
    const std::string sRecord = (records.Path() / "frames.txt").string();
    const SRunResult result =
        // On the stepped clock; the run is ended as its window closes once the rendezvous shows,
        // five seconds into the mission, before the bombers' run three seconds later.
        SignalSkarrow(RUN_FOLDER, "objectives display: STR_INF_Obj_New STR_OBJ_BRITAIN_00_RENDEZVOUS", SIGTERM,
                      {"SKARROW_MAX_SECONDS=300", "SKARROW_FRAME_STEP=0.0166666667", "SKARROW_FRAME_RECORD=" + sRecord,
                       "SKARROW_INPUT_PLAN=" + SAMPLE_INPUT_PLAN.string()});
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    size_t uAt = 0;
    for (const char* szLine :
         {"first scenes queued: 4", "scene VNPellmarkLogoScene started", "scene CDummyScene started",
          "scene CFMVScene started",
          "intro video: DvdRoot_XBOX\\Video\\IntroPC.wmv 160 x 90, 25 frames a second, sound 2 channels 44100 Hz",
          "intro video: ", "main menu: movie MenuScaleform/MainMenu.swf at start point 0",
          "scene CMainMenuFlashScene started", "main menu: mission STR_MISSION_BRITAIN_00 chosen",
          "main menu: preload of Britain_MS_00.vscene done: ",
          "main menu: starting the mission Britain_MS_00.vscene",
          "objects of Britain_MS_00.vscene: 13 planes, 1 ships, 2 ground vehicles, 1 air vehicles, 1 trains, 1 "
          "paratroopers, 5 buildings, 5 way points, 1 flak zones, 2 airports, ",
          "scene Britain_MS_00.vscene started",
          // The hunters' group order spreads them over the wingmen's live planes, the player's first.
          "group Hunters: ATTACK_GROUP on Wingmen started, 2 members: Enemy_4 -> Player, Enemy_5 -> Player_2",
          // The loading screen covered the menu, the mission's loading and its first frames.
          "loading curtain: covered Britain_MS_00.vscene for ",
          "quit requested",
          // The hunters, the Stukas' attack on the convoy's truck, the wingmen following the
          // player and the coastal patrol's flight in V (this run quits before the input plan's
          // "protect me" command).
          "group AI: 14 groups, 4 orders started (attack group 1, take-off 0, land 0, attack object 1, ",
          "mission Britain_MS_00.vscene ended",
          "profile saved at quit"})
    {
        const size_t uFound = result.m_sOutput.find(szLine, uAt);
        ASSERT_NE(uFound, std::string::npos) << szLine << "\n" << result.m_sOutput;
        uAt = uFound;
    }
    EXPECT_FALSE(Contains(result.m_sOutput, "bad input")) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "could not be made")) << result.m_sOutput;
    // The loading screen names its picture by file and the hint by the key the sample's English
    // table holds (without a language suffix), and it was animated while the mission loaded.
    EXPECT_TRUE(std::regex_search(result.m_sOutput,
                                  std::regex("loading curtain: covered Britain_MS_00\\.vscene for [0-9.]+ s, picture "
                                             "loading_0[134]\\.dds, hint STR_INF_Hint_[0-9]+, [1-9][0-9]* updates")))
        << result.m_sOutput;
    // The player's plane flies under the plan's mouse: it climbs from its 400 m and turns.
    EXPECT_TRUE(std::regex_search(result.m_sOutput,
                                  std::regex("input plan: 59 keyboard and mouse steps of [^\n]*SampleMission\\.txt played "
                                             "from the run's start, with 13 waits for the run log and 1 repeats until a line")))
        << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "engine clock: 0.0166667 s a frame (SKARROW_FRAME_STEP)")) << result.m_sOutput;
    std::smatch steering;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, steering,
                                  std::regex("player 0 steering: keyboard and mouse, roll ([0-9.]+) s, pitch ([0-9.]+) s")))
        << result.m_sOutput;
    EXPECT_GT(std::stod(steering[1].str()), 0.0) << result.m_sOutput;
    EXPECT_GT(std::stod(steering[2].str()), 0.0) << result.m_sOutput;
    std::smatch player;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, player,
                                  std::regex("plane Player \\(ENG_Hurricane\\): Flying, flew [0-9]+ m, speed [0-9]+, height ([0-9]+)")))
        << result.m_sOutput;
    // The plan's climb comes 15.5 s into the run: it is judged only when the mission ran long
    // enough to have it all (5 s of the plan's frames; a slow, busy machine loads it later).
    std::smatch input;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, input, std::regex("input: ([0-9]+) frames read")))
        << result.m_sOutput;
    if (std::stoi(input[1].str()) >= 300)
    {
        EXPECT_GT(std::stoi(player[1].str()), 420) << result.m_sOutput;
    }
    // The town's flak fires on its own through the bullet factory (each gun waits 2 to 8 s).
    EXPECT_TRUE(Contains(result.m_sOutput, "flak zone Town_Flak: ")) << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "flak zone Town_Flak: 0 shells fired")) << result.m_sOutput;
    // The turrets the mission built from the records: the bomber's gunner, the ship's two guns
    // and the flak gun's.
    for (const char* szTurret : {"turret XML\\TurretConfig\\ENG_HE111_Top.xml on plane GER_HE111: ",
                                 "turret XML\\TurretConfig\\GER_Flak38_Turret.xml on ship USA_LST: ",
                                 "turret XML\\TurretConfig\\GER_Flak38_Turret.xml on ground vehicle GER_Flak38: "})
        EXPECT_TRUE(Contains(result.m_sOutput, szTurret)) << szTurret << "\n" << result.m_sOutput;
    EXPECT_FALSE(Contains(result.m_sOutput, "bullet factory: 0 bullets fired")) << result.m_sOutput;
    // The Stuka takes its group's attack on the convoy's truck as a dive-bombing attack, and the
    // torpedo bomber's attack on the landing ship is a torpedo attack from the start; the
    // mission's end counts the AI's attacks on objects and its bombing orders.
    EXPECT_TRUE(Contains(result.m_sOutput, "AI Enemy_3: KEEP_ALIVE -> GROUNDATTACK (Convoy_Truck)\n")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "AI Enemy_7: KEEP_ALIVE -> GROUNDATTACK (Convoy_LST)\n")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "AI attack orders: flying 0, ground 0 (0 bursts, 0 run-outs), torpedo 1, "
                                           "rocket 0, round 0, ace 0, bomb 0, bombing run "))
        << result.m_sOutput;
    // Each dive is a line (the test's run may end before the first), and the end counts the dives
    // and the bombs of those lines.
    const std::regex diveLine("AI Enemy_3: dive on Convoy_Truck, siren on, released ([0-9]+) bombs?\n");
    int iDives = 0, iReleased = 0;
    for (auto it = std::sregex_iterator(result.m_sOutput.begin(), result.m_sOutput.end(), diveLine);
         it != std::sregex_iterator(); ++it, ++iDives)
        iReleased += std::stoi((*it)[1].str());
    EXPECT_TRUE(Contains(result.m_sOutput, "dive bombing 1 (" + std::to_string(iDives) + (iDives == 1 ? " dive, " : " dives, ") +
                                               std::to_string(iReleased) + " released)"))
        << result.m_sOutput;
    // The master AI checks the planes pairwise for collisions; the player's wingmen start near it.
    std::smatch master;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, master,
                                  std::regex("master AI: ([0-9]+) pair checks, ([0-9]+) avoid orders, 0 wingman orders\n")))
        << result.m_sOutput;
    EXPECT_GT(std::stoi(master[1].str()), 0);
    EXPECT_GT(std::stoi(master[2].str()), 0);
    // Without a command the idle wingmen fall back to following the player; the coastal patrol
    // flies to its meeting point in V, its leader flying and its wingman keeping its place.
    EXPECT_TRUE(Contains(result.m_sOutput, "group Coastal: FLY_TO started, 2 members: Coastal_1, Coastal_2\n"))
        << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "AI Coastal_1: KEEP_ALIVE -> FLYTO\n")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "group orders: fly-to 1, follow path 0, follow player 1, escort 0, bomb 0, "
                                           "players' attackers 0, fire at will 0, kamikaze 0, free-for-all 0\n"))
        << result.m_sOutput;

    // What moved: the script's orders drive the truck and the train, the landing ship sways.
    // The player's screen shows its camera manager from the first frame on.
    std::smatch moved;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, moved,
                                  std::regex(R"(vehicles moved: 1 of 2 ground vehicles drove ([0-9.]+) m, 1 of 1 trains )"
                                             R"(ran ([0-9.]+) m\n)")))
        << result.m_sOutput;
    EXPECT_GT(std::stof(moved[1]), 0.0f);
    EXPECT_GT(std::stof(moved[2]), 0.0f);
    // The planes carry the weapons of their records' mounts, the reserve stands on its landing
    // place, and the mission's end counts what happened to the planes' bodies.
    for (const char* szLine : {"plane Enemy_2 (GER_HE111): 6 parts, weapons: machine gun 1, bomb 2, rocket 0, torpedo 0\n",
                               "plane Reserve_1: on landing place Biggin_Hill/Stand_3 (Landed)\n",
                               "plane damage of Britain_MS_00.vscene: ",
                               "plane Player (ENG_Hurricane) model: very high 7 parts, high 7 parts, 1 propeller, low "
                               "ENG_Hurricane_Low.model\n",
                               "plane Enemy_2 (GER_HE111) model: very high 7 parts, high 7 parts, 2 propellers, low "
                               "GER_HE111_Low.model\n",
                               "plane visual models of Britain_MS_00.vscene: "})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
    // The planes are in the air from the mission's start, each state change one line, and flew.
    for (const char* szPlane : {"Player", "Wingman_1", "Enemy_1", "Enemy_2"})
        EXPECT_TRUE(Contains(result.m_sOutput, std::string("plane ") + szPlane + ": Count -> Flying\n"))
            << szPlane << "\n" << result.m_sOutput;
    std::smatch flight;
    ASSERT_TRUE(std::regex_search(result.m_sOutput, flight,
                                  std::regex(R"(plane Player \(ENG_Hurricane\): Flying, flew ([0-9]+) m, speed ([0-9]+), )"
                                             R"(height -?[0-9]+\n)")))
        << result.m_sOutput;
    EXPECT_GT(std::stoi(flight[1]), 0);
    EXPECT_GT(std::stoi(flight[2]), 0);
    for (const char* szLine : {"ships: 1 of 1 swayed (up to ", " screens drawn, 0 without a camera, ",
                               "plane cameras of player 0: attached to Player, view far\n",
                               "camera of player 0: none -> IntroCamera\n",
                               "input: ", " ray casts (", "frame record: one line per frame and screen written to "})
        EXPECT_TRUE(Contains(result.m_sOutput, szLine)) << szLine << "\n" << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, sRecord)) << result.m_sOutput;
    // The mission's end counts the bones the detailed plane models posed.
    EXPECT_TRUE(std::regex_search(result.m_sOutput, std::regex("plane animation of Britain_MS_00\\.vscene: [0-9]+ control-surface "
                                                               "bones and [0-9]+ gear legs driven on [0-9]+ planes\n")))
        << result.m_sOutput;
    // The written record: each frame's window, and the mission's clouds drawn. Once the player's
    // screen follows its plane (a run that gets past the intro camera), the plane shows its own
    // looks with its art and its bones turned: the two gear legs folded up, and control surfaces.
    std::ifstream file(sRecord);
    int iFrames = 0;
    int iWithClouds = 0;
    int iSteeringViews = 0;
    int iPlaneLooks = 0;
    const std::regex looks(" shader_sets=([0-9]+) art=([0-9]+) posed_bones=([0-9]+) ");
    for (std::string sLine; std::getline(file, sLine);)
    {
        iFrames += Contains(sLine, " screen=0 ") ? 1 : 0;
        iWithClouds += Contains(sLine, " cloud_batches=") && !Contains(sLine, " clouds=0 ") ? 1 : 0;
        if (!Contains(sLine, " screen=1 ") || !Contains(sLine, " camera=steering_far "))
            continue;
        ++iSteeringViews;
        std::smatch counts;
        if (std::regex_search(sLine, counts, looks) && std::stoi(counts[1]) > 0 && std::stoi(counts[2]) >= 3 &&
            std::stoi(counts[3]) > 2)
            ++iPlaneLooks;
    }
    EXPECT_GT(iFrames, 100);
    EXPECT_GT(iWithClouds, 0);
    if (iSteeringViews > 30)
    {
        EXPECT_GT(iPlaneLooks, 0) << iSteeringViews << " frames of the steering view";
    }
}

// The build packs the game data into the first data archive, and the program finds it there.
TEST_F(CSkarrowRunTest, TheGameDataIsFoundInTheDataArchive)
{
    TestSupport::CTemporaryFolder folder("run-archive");
    TestSupport::WriteConfigXml(folder.Path(), TestSupport::SConfigXml());
    fs::create_directories(folder.Path() / "DvdRoot_XBOX");
    fs::copy_file(RUN_FOLDER / "DvdRoot_XBOX" / "VNData00.v", folder.Path() / "DvdRoot_XBOX" / "VNData00.v");
    const SRunResult result = RunSkarrow(folder.Path(), "SKARROW_MAX_FRAMES=2 SKARROW_MAX_SECONDS=0");
    EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "data: 1 numbered data archives mounted")) << result.m_sOutput;
    EXPECT_TRUE(Contains(result.m_sOutput, "game data read from GlobalData_WIN32.bin")) << result.m_sOutput;
}

namespace
{
// Starts the program in the folder with no limit on its run but a minute of the engine clock
// (and the environment's entries given, NAME=value), waits until its log says sWaitFor, sends
// the signal and collects the rest of its log and its exit code.
SRunResult SignalSkarrow(const fs::path& workingFolder, const std::string& sWaitFor, int iSignal,
                         const std::vector<std::string>& vSettings)
{
    SRunResult result;
    int aPipe[2];
    if (pipe(aPipe) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, aPipe[0]);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // A minute at most, should the signal be lost.
    const std::string sUserId = UniqueUserId();
    std::vector<std::string> vEnvironment = vSettings;
    for (const std::string sDefault : {"SKARROW_MAX_FRAMES=0", "SKARROW_MAX_SECONDS=60"})
    {
        const std::string sName = sDefault.substr(0, sDefault.find('=') + 1);
        bool bGiven = false;
        for (const std::string& sSetting : vSettings)
            bGiven = bGiven || sSetting.rfind(sName, 0) == 0;
        if (!bGiven)
            vEnvironment.push_back(sDefault);
    }
    vEnvironment.push_back("SKARROW_STEAM_USER_ID=" + sUserId);
    for (char** pp = environ; *pp; ++pp)
        if (std::strncmp(*pp, "SKARROW_", 8) != 0)
            vEnvironment.emplace_back(*pp);
    std::vector<char*> vEnv;
    for (std::string& sVariable : vEnvironment)
        vEnv.push_back(sVariable.data());
    vEnv.push_back(nullptr);
    const std::string sProgram = (RUN_FOLDER / "Skarrow").string();
    char* aArgv[] = {const_cast<char*>(sProgram.c_str()), nullptr};
    pid_t pid = -1;
    const int iError = posix_spawn(&pid, sProgram.c_str(), &actions, nullptr, aArgv, vEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(aPipe[1]);
    if (iError != 0)
    {
        close(aPipe[0]);
        return result;
    }
    bool bSignalled = false;
    char buffer[4096];
    for (;;)
    {
        pollfd poller{aPipe[0], POLLIN, 0};
        if (poll(&poller, 1, 60000) <= 0)
            break;
        const ssize_t iRead = read(aPipe[0], buffer, sizeof(buffer));
        if (iRead <= 0)
            break;
        result.m_sOutput.append(buffer, static_cast<size_t>(iRead));
        if (!bSignalled && Contains(result.m_sOutput, sWaitFor))
        {
            kill(pid, iSignal);
            bSignalled = true;
        }
    }
    close(aPipe[0]);
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    if (WIFEXITED(iStatus))
        result.m_iExitCode = WEXITSTATUS(iStatus);
    else if (WIFSIGNALED(iStatus))
        result.m_sOutput += "\n(ended by signal " + std::to_string(WTERMSIG(iStatus)) + ")";
    std::error_code error;
    fs::remove_all(SaveFolderOf(workingFolder, sUserId), error);
    return result;
}
} // namespace

TEST_F(CSkarrowRunTest, ATerminationSignalEndsTheRunAsClosingTheWindowDoes)
{
    for (const int iSignal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(iSignal);
        // Signalled once the profile is loaded: the quit saves it before the process ends.
        const SRunResult result = SignalSkarrow(RUN_FOLDER, "devices: player 1", iSignal);
        EXPECT_EQ(result.m_iExitCode, 0) << result.m_sOutput;
        const std::string sEnd = std::string("the run ends: a termination signal (") +
                                 (iSignal == SIGTERM ? "SIGTERM" : "SIGINT") + ") arrived";
        for (const std::string& sLine : {sEnd, std::string("quit requested: the process ends at once"),
                                         std::string("profile saved at quit"),
                                         std::string("Steam client shut down")})
            EXPECT_TRUE(Contains(result.m_sOutput, sLine)) << sLine << "\n" << result.m_sOutput;
    }
}
} // namespace
