// The build's steps that keep the run folder (cmake/CopyIfAbsent.cmake, cmake/PruneRunFolder.cmake),
// run as the build runs them: the player's Config.xml is never overwritten, and a data file
// whose source is gone leaves the run folder while everything else stays.
#include "Tests/Support/ProgramRun.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Each test builds a small stand-alone layout of sources and run folder inside its own temporary
// folder, runs a script in a real CMake process through RunFolderScript, and then judges the files
// left on disk. The state that passes from one step to the next is on disk alone. Each test runs
// its script twice with the same definitions, so that the second run meets what the first one left
// or what the test has put in its place.
std::string RunFolderScriptPath(const char* szName) { return std::string(SKARROW_SOURCE_DIR) + "/cmake/" + szName; }

std::string RunFolderTextOf(const fs::path& path)
{
    const std::vector<uint8_t> vBytes = TestSupport::ReadBytes(path);
    return std::string(vBytes.begin(), vBytes.end());
}

int RunFolderScript(const char* szName, const std::vector<std::string>& vDefinitions)
{
    // The definitions go ahead of -P because CMake gives a script only the -D values that stand
    // before it on the command line.
    std::vector<std::string> vArguments = vDefinitions;
    vArguments.push_back("-P");
    vArguments.push_back(RunFolderScriptPath(szName));
    const TestSupport::SProgramRun run = TestSupport::RunProgram(SKARROW_CMAKE, vArguments);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. The failure is recorded here, so the tests may ignore the result.
    EXPECT_EQ(run.m_iExitCode, 0) << run.m_sErrors;
    return run.m_iExitCode;
}

TEST(RunFolder, ThePlayersConfigIsCopiedOnlyWhenThereIsNone)
{
    const TestSupport::CTemporaryFolder folder("run-config");
    TestSupport::WriteText(folder.Path() / "Sample.xml", "<Config>sample</Config>");
    const std::vector<std::string> vDefinitions = {"-DSOURCE=" + (folder.Path() / "Sample.xml").string(),
                                                   "-DTARGET=" + (folder.Path() / "run" / "Config.xml").string()};
    fs::create_directories(folder.Path() / "run");
    RunFolderScript("CopyIfAbsent.cmake", vDefinitions);
    EXPECT_EQ(RunFolderTextOf(folder.Path() / "run" / "Config.xml"), "<Config>sample</Config>");

    // Target and sample now differ from each other and from the first copy, so a second copy would
    // show up as "a newer sample".
    TestSupport::WriteText(folder.Path() / "run" / "Config.xml", "<Config>the player's</Config>");
    TestSupport::WriteText(folder.Path() / "Sample.xml", "<Config>a newer sample</Config>");
    RunFolderScript("CopyIfAbsent.cmake", vDefinitions);
    EXPECT_EQ(RunFolderTextOf(folder.Path() / "run" / "Config.xml"), "<Config>the player's</Config>");
}

TEST(RunFolder, DataWhoseSourceIsGoneIsRemovedAndNothingElse)
{
    const TestSupport::CTemporaryFolder folder("run-prune");
    const fs::path run = folder.Path() / "run";
    for (const char* szFile : {"XML/Kept.xml", "XML/Gone.xml", "Lockit/Gone.bin", "Config.xml", "Nand/save.dat"})
        TestSupport::WriteText(run / szFile, szFile);
    // The list of an earlier build: two names that now.txt lacks, and one that climbs out of the
    // run folder to a file that does exist. Config.xml and Nand/save.dat stand in neither list,
    // like files the build did not put there.
    TestSupport::WriteText(folder.Path() / "before.txt", "XML/Kept.xml\nXML/Gone.xml\nLockit/Gone.bin\n../outside.txt\n");
    TestSupport::WriteText(folder.Path() / "outside.txt", "not the run folder's");
    TestSupport::WriteText(folder.Path() / "now.txt", "XML/Kept.xml\nXML/New.xml\n");
    const std::vector<std::string> vDefinitions = {"-DRUN_FOLDER=" + run.string(),
                                                   "-DFILE_LIST=" + (folder.Path() / "now.txt").string(),
                                                   "-DKEPT_LIST=" + (run / ".sample-data-files").string()};

    // The first build knows of no earlier one: nothing is removed.
    RunFolderScript("PruneRunFolder.cmake", vDefinitions);
    EXPECT_TRUE(fs::exists(run / "XML/Gone.xml"));
    EXPECT_EQ(RunFolderTextOf(run / ".sample-data-files"), "XML/Kept.xml\nXML/New.xml\n");

    // The first run has already written the kept list, and without overwrite_existing copy_file
    // would throw.
    fs::copy_file(folder.Path() / "before.txt", run / ".sample-data-files", fs::copy_options::overwrite_existing);
    RunFolderScript("PruneRunFolder.cmake", vDefinitions);
    EXPECT_FALSE(fs::exists(run / "XML/Gone.xml"));
    EXPECT_FALSE(fs::exists(run / "Lockit/Gone.bin"));
    for (const char* szKept : {"XML/Kept.xml", "Config.xml", "Nand/save.dat"})
        EXPECT_TRUE(fs::exists(run / szKept)) << szKept;
    EXPECT_TRUE(fs::exists(folder.Path() / "outside.txt")) << "a name that leaves the run folder is never removed";
    // The kept list is replaced by the current one, which is what the next build will compare
    // with.
    EXPECT_EQ(RunFolderTextOf(run / ".sample-data-files"), "XML/Kept.xml\nXML/New.xml\n");
}
} // namespace
