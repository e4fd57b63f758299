// The command line every data tool shares: "--help" prints what the tool reads and writes on
// standard output and ends with 0, touching nothing; a command line the tool cannot use ends
// with the one usage exit code, 2, saying why on standard error.
#include "Tests/Support/ProgramRun.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// One tool with the text and the bad arguments the tests below hold it to. Both table-driven tests
// read the same table, so a tool added there gets its help and its usage error checked at once.
struct SToolCase
{
    const char* m_szTool;
    // The usage line: the tool's inputs and outputs.
    const char* m_szUsage;
    // Arguments of a command line the tool cannot use.
    std::vector<std::string> m_vWrongArguments;
};

// Each usage line must equal the first line of that tool's help text, so the two change together.
// The wrong arguments miss on the count: DataPacker gets an archive and a data folder but nothing
// to pack, LockitWriter gets three arguments where it takes two.
const SToolCase TOOL_CASES[] = {
    {"GameDataBuilder", "usage: GameDataBuilder <data folder> <game-data file>", {"Data"}},
    {"LockitWriter", "usage: LockitWriter <source.txt> <table.bin>", {"a.txt", "b.bin", "c"}},
    {"SceneWriter", "usage: SceneWriter <description.xml> <scene.vscene> <data root>...", {"a.xml", "b.vscene"}},
    {"ModelMaker", "usage: ModelMaker <folder>", {}},
    {"WaveMaker", "usage: WaveMaker <folder>", {"a", "b"}},
    {"VideoMaker", "usage: VideoMaker <folder>", {"a", "b"}},
    {"DataPacker", "usage: DataPacker <archive.v> <data folder> <folder or file>... [--exclude <name>...]",
     {"a.v", "folder"}},
};

std::string ToolPath(const char* szTool) { return std::string(SKARROW_BINARY_DIR) + "/Tools/" + szTool; }

TEST(ToolUsage, HelpSaysWhatEachToolReadsAndWritesAndWritesNothing)
{
    for (const SToolCase& c : TOOL_CASES)
    {
        // The checks read the same for every tool; the trace adds the tool's name to a failure.
        SCOPED_TRACE(c.m_szTool);
        const TestSupport::CTemporaryFolder folder("tool-help");
        // In the last list "--help" follows an ordinary argument. For ModelMaker "out" alone would
        // be a usable folder, so this shows that help wins over doing the work.
        for (const std::vector<std::string>& vArguments :
             {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
              std::vector<std::string>{"out", "--help"}})
        {
            const TestSupport::SProgramRun run = TestSupport::RunProgram(ToolPath(c.m_szTool), vArguments, folder.String());
            EXPECT_EQ(run.m_iExitCode, 0) << run.m_sErrors;
            // rfind with position 0 matches at the start of the text or not at all. The added
            // newline makes the usage line end there too, so extra words after it fail.
            EXPECT_EQ(run.m_sOutput.rfind(std::string(c.m_szUsage) + "\n", 0), 0u) << run.m_sOutput;
            EXPECT_NE(run.m_sOutput.find("Exit codes:"), std::string::npos) << run.m_sOutput;
            EXPECT_EQ(run.m_sErrors, "");
        }
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "help writes nothing";
    }
}

TEST(ToolUsage, AWrongCommandLineEndsWithTheUsageCode)
{
    for (const SToolCase& c : TOOL_CASES)
    {
        SCOPED_TRACE(c.m_szTool);
        const TestSupport::CTemporaryFolder folder("tool-usage");
        // "--verbose" is one argument, the right count for ModelMaker, so there the refusal has to
        // come from the option check and not from the count.
        for (const std::vector<std::string>& vArguments : {c.m_vWrongArguments, std::vector<std::string>{"--verbose"}})
        {
            const TestSupport::SProgramRun run = TestSupport::RunProgram(ToolPath(c.m_szTool), vArguments, folder.String());
            EXPECT_EQ(run.m_iExitCode, 2) << run.m_sErrors;
            EXPECT_EQ(run.m_sOutput, "");
            // Searched anywhere in the text, because a line giving the reason may stand before the
            // usage line.
            EXPECT_NE(run.m_sErrors.find(c.m_szUsage), std::string::npos) << run.m_sErrors;
        }
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "a wrong command line writes nothing";
    }
}

TEST(ToolUsage, AnUnknownOptionIsNamed)
{
    const TestSupport::CTemporaryFolder folder("tool-option");
    const TestSupport::SProgramRun run = TestSupport::RunProgram(ToolPath("ModelMaker"), {"--out"}, folder.String());
    EXPECT_EQ(run.m_iExitCode, 2);
    EXPECT_EQ(run.m_sErrors.rfind("ModelMaker: unknown option --out\n", 0), 0u) << run.m_sErrors;
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}
} // namespace
