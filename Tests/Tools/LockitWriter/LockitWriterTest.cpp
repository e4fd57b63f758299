// The localisation table writer, tried as the build uses it: a readable source becomes a table
// file that the engine layer's reader loads back text for text; a damaged source writes
// nothing and leaves the table that was there.
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "Platform/Win32/Process.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/LockitWriter/LockitSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using TestSupport::CTemporaryFolder;

namespace
{
// Takes short sources of tab-separated keys and texts through ParseLockitSource, EncodeLockitTable
// and the engine's OrvexLockitHashTable, then runs the built tool as a process of its own to check
// its exit codes and files. Two case tables drive the parameterised tests, one for sources that
// survive the round trip and one for sources that are refused. The tool ends with 0 after writing,
// 1 when it refuses the content or size, and 2 for wrong usage or an unreadable source. A key that
// is not found becomes "<null>" here, so a failed lookup shows as a plain text difference.
std::u16string TextOf(const char16_t* szText) { return szText ? std::u16string(szText) : std::u16string(u"<null>"); }

// Runs the built tool on the source; its exit code, or -1 when it could not be started.
int RunTool(const CTemporaryFolder& folder, const std::string& sSource, const std::string& sTable)
{
    const std::string sTool = std::string(SKARROW_BINARY_DIR) + "/Tools/LockitWriter";
    // The source always goes to Source.txt in the test's own folder; the table path is passed on
    // as given, so a caller may name a folder that does not exist yet.
    const std::string sSourcePath = folder.WriteText("Source.txt", sSource).string();
    int iProcess = -1;
    std::string sError;
    if (!StartProcess({sTool, {sSourcePath, sTable}, ""}, &sError, &iProcess))
    {
        // ASSERT macros need a function returning void, so the failure is recorded by hand. The -1
        // matches none of the exit codes the tests expect.
        ADD_FAILURE() << sError;
        return -1;
    }
    return WaitForProcess(iProcess);
}

struct SRoundTripCase
{
    const char* m_szName;
    const char* m_szSource;
    // Every pair the table must hold, in order; the reader finds the first of a repeated key.
    std::vector<std::pair<std::string, std::u16string>> m_vPairs;
    // The exact number, so a warning too many fails as well as one too few.
    int m_iWarnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const SRoundTripCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// "\\n" in these literals is a backslash and an n in the source, which the parser turns into a
// line break. The c of the Polish word is written \x63 because a hex escape swallows every hex
// digit after it, so "\x85c" would be one escape. The plane sign lies beyond 16 bits and needs two
// UTF-16 units. Only the first tab divides key from text, so "a\tb" keeps its tab, and the last
// line may lack a line end.
const SRoundTripCase ROUND_TRIP_CASES[] = {
    {"Plain", "STR_BUT_Ok\tOK\nSTR_INF_Loading\tLoading\n", {{"STR_BUT_Ok", u"OK"}, {"STR_INF_Loading", u"Loading"}}, 0},
    {"ByteOrderMarkCommentsAndWindowsLineEnds", "\xEF\xBB\xBF# comment\r\n\r\nSTR_A\ta\r\n# another\r\nSTR_B\tb",
     {{"STR_A", u"a"}, {"STR_B", u"b"}}, 0},
    {"Escapes", "STR_LINES\tone\\ntwo\\tthree\\\\end\n", {{"STR_LINES", u"one\ntwo\tthree\\end"}}, 0},
    {"EmptyText", "STR_EMPTY\t\nSTR_NEXT\tn\n", {{"STR_EMPTY", u""}, {"STR_NEXT", u"n"}}, 0},
    {"BeyondLatin", "STR_POLISH\tPod\xC5\x82\xC4\x85\x63z\nSTR_PLANE\t\xF0\x9F\x9B\xA9 \xE6\xA9\x9F\n",
     {{"STR_POLISH", u"Pod\u0142\u0105cz"}, {"STR_PLANE", u"\U0001F6E9 \u6A5F"}}, 0},
    {"TabInsideText", "STR_T\ta\tb\n", {{"STR_T", u"a\tb"}}, 0},
    {"RepeatedKeyKeepsBothAndTheFirstIsFound", "STR_K\tfirst\nSTR_K\tsecond\n", {{"STR_K", u"first"}, {"STR_K", u"second"}}, 1},
    {"NoEntries", "# nothing but a comment\n", {}, 0},
};

class LockitRoundTripTest : public ::testing::TestWithParam<SRoundTripCase>
{
};

TEST_P(LockitRoundTripTest, SourceToTableToTheEnginesReader)
{
    const SRoundTripCase& test = GetParam();
    std::vector<std::string> vErrors;
    std::vector<std::string> vWarnings;
    const std::vector<SLockitEntry> vEntries = ParseLockitSource(test.m_szSource, "Source.txt", &vErrors, &vWarnings);
    // front() is safe to name here: GoogleTest evaluates the streamed message only when the check
    // fails, which means the list is not empty.
    EXPECT_TRUE(vErrors.empty()) << vErrors.front();
    EXPECT_EQ(static_cast<int>(vWarnings.size()), test.m_iWarnings);
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test.
    ASSERT_EQ(vEntries.size(), test.m_vPairs.size());
    for (size_t i = 0; i < vEntries.size(); ++i)
    {
        EXPECT_EQ(vEntries[i].m_sKey, test.m_vPairs[i].first) << "entry " << i;
        EXPECT_EQ(vEntries[i].m_sText, test.m_vPairs[i].second) << "entry " << i;
    }

    const std::vector<uint8_t> vTable = EncodeLockitTable(vEntries);
    CReportCapture reports;
    // Uses the text manager's own bucket count, so the table is tried at the size the game gives
    // it.
    OrvexLockitHashTable reader(CTextManager::TABLE_BUCKET_COUNT);
    // The count includes repeated keys: STR_K twice gives 2. A source without entries gives 0 and,
    // as the next check shows, no report.
    EXPECT_EQ(reader.LoadFromMemory(vTable.data(), vTable.size(), "Table.bin"), static_cast<int32_t>(test.m_vPairs.size()));
    EXPECT_EQ(reports.Count(), 0u);
    for (const auto& pair : test.m_vPairs)
    {
        // Finds the first pair with this key. For the second STR_K the expected text is therefore
        // "first", not "second".
        const auto first = std::find_if(test.m_vPairs.begin(), test.m_vPairs.end(),
                                        [&pair](const auto& other) { return other.first == pair.first; });
        EXPECT_EQ(TextOf(reader.Find(pair.first.c_str())), first->second) << pair.first;
    }
    // Every pair is stored, repeated keys included: removing them one by one empties the table.
    for (const auto& pair : test.m_vPairs)
        EXPECT_TRUE(reader.Remove(pair.first.c_str())) << pair.first;
    // Each Remove takes one entry, so the two STR_K pairs need two calls; a count other than 0
    // would mean that the table held more than its source.
    EXPECT_EQ(reader.GetEntryCount(), 0);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sources, LockitRoundTripTest, ::testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const ::testing::TestParamInfo<SRoundTripCase>& info) { return std::string(info.param.m_szName); });

struct SDamagedCase
{
    const char* m_szName;
    const char* m_szSource;
    const char* m_szError; // part of the fault the writer reports, with its line
};

void PrintTo(const SDamagedCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// NoTab has a good line before the bad one, which shows that lines are counted from 1. In
// TruncatedUtf8 the byte C3 announces a second byte that never comes. ED A0 80 would decode to
// U+D800, a surrogate, which UTF-8 does not allow.
const SDamagedCase DAMAGED_CASES[] = {
    {"NoTab", "STR_OK\tOK\nNO_TAB_HERE\n", "Source.txt:2: no tab between key and text"},
    {"EmptyKey", "\ttext\n", "Source.txt:1: empty key"},
    {"KeyWithABlank", "BAD KEY\ttext\n", "is not an identifier"},
    {"KeyBeyondAscii", "STR_\xC3\xA9\ttext\n", "is not an identifier"},
    {"UnknownEscape", "STR_X\tbad \\q escape\n", "unknown escape \\q"},
    {"BackslashAtTheEnd", "STR_X\tends with \\\n", "a backslash ends the text"},
    {"TruncatedUtf8", "STR_X\tbad utf8 \xC3\n", "text of STR_X is not valid UTF-8"},
    {"Utf8OfASurrogate", "STR_X\t\xED\xA0\x80\n", "text of STR_X is not valid UTF-8"},
};

class LockitDamagedSourceTest : public ::testing::TestWithParam<SDamagedCase>
{
};

TEST_P(LockitDamagedSourceTest, IsReportedWithItsLineAndWritesNothing)
{
    const SDamagedCase& test = GetParam();
    std::vector<std::string> vErrors;
    // Warnings are not wanted here; null tells the parser so.
    ParseLockitSource(test.m_szSource, "Source.txt", &vErrors, nullptr);
    // One fault must give exactly one error, and the next line reads it.
    ASSERT_EQ(vErrors.size(), 1u);
    EXPECT_NE(vErrors[0].find(test.m_szError), std::string::npos) << vErrors[0];

    // The tool refuses the source and keeps the table that was there.
    CTemporaryFolder folder("lockitwriter");
    // Known content in place beforehand, so both an overwritten and a deleted table would be
    // noticed.
    const std::string sTable = folder.WriteText("Table.bin", "old").string();
    EXPECT_EQ(RunTool(folder, test.m_szSource, sTable), 1);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(folder.Read("Table.bin"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(Sources, LockitDamagedSourceTest, ::testing::ValuesIn(DAMAGED_CASES),
                         [](const ::testing::TestParamInfo<SDamagedCase>& info) { return std::string(info.param.m_szName); });

TEST(LockitWriterToolTest, WritesTheTableTheReaderLoads)
{
    CTemporaryFolder folder("lockitwriter");
    // Out does not exist yet, so the tool has to create it.
    const std::string sTable = (folder / "Out" / "Table.bin").string();
    ASSERT_EQ(RunTool(folder, "STR_BUT_Ok\tOK\nSTR_LINES\ta\\nb\n", sTable), 0);

    const std::vector<uint8_t> vBytes = folder.Read("Out/Table.bin");
    // The entry count below is read from bytes 4 to 7, so at least 8 must be there.
    ASSERT_GE(vBytes.size(), 8u);
    // The count is stored with its lowest byte first: 02 00 00 00 gives 2.
    EXPECT_EQ(vBytes[4] | (vBytes[5] << 8) | (vBytes[6] << 16) | (vBytes[7] << 24), 2);
    OrvexLockitHashTable reader(CTextManager::TABLE_BUCKET_COUNT);
    EXPECT_EQ(reader.LoadFromMemory(vBytes.data(), vBytes.size(), "Table.bin"), 2);
    EXPECT_EQ(TextOf(reader.Find("STR_BUT_Ok")), u"OK");
    EXPECT_EQ(TextOf(reader.Find("STR_LINES")), u"a\nb");
    // After a successful run no temporary file may be left beside the table.
    EXPECT_FALSE(std::filesystem::exists(sTable + ".temp"));
}

// The engine's reader refuses a table above its limit: the tool neither reads a source above
// it nor writes such a table, and keeps the table that was there.
TEST(LockitWriterToolTest, ASourceOrTableLargerThanTheReaderTakesWritesNothing)
{
    const size_t uLimit = static_cast<size_t>(OrvexLockitHashTable::MAX_FILE_SIZE);
    // The first source is one "#" plus uLimit characters, so it is too large before anything is
    // parsed. The second stays below the limit itself: with a limit of 1000 it would have 510
    // bytes, but its 501 letters would take 1002 bytes in the table.
    const std::pair<const char*, std::string> cases[] = {
        {"a source of comments one byte over the limit", "#" + std::string(uLimit, 'x')},
        // Every byte of the text becomes two in the table.
        {"a source whose table is over the limit", "STR_LONG\t" + std::string(uLimit / 2 + 1, 'x')},
    };
    for (const auto& [szCase, sSource] : cases)
    {
        CTemporaryFolder folder("lockitwriter");
        const std::string sTable = folder.WriteText("Table.bin", "old").string();
        EXPECT_EQ(RunTool(folder, sSource, sTable), 1) << szCase;
        EXPECT_EQ(folder.Read("Table.bin"), (std::vector<uint8_t>{'o', 'l', 'd'})) << szCase;
    }
}

// Code 2 keeps a wrong call or an unreadable source apart from code 1, a source that was read and
// refused.
TEST(LockitWriterToolTest, UsageAndUnreadableSourceEndWithCodeTwo)
{
    CTemporaryFolder folder("lockitwriter");
    const std::string sTool = std::string(SKARROW_BINARY_DIR) + "/Tools/LockitWriter";
    // The tool is started directly, because RunTool always writes a source and passes two
    // arguments. The first list is empty; the second names a source that does not exist.
    for (const std::vector<std::string>& vArguments :
         {std::vector<std::string>{}, std::vector<std::string>{(folder / "Missing.txt").string(), (folder / "T.bin").string()}})
    {
        int iProcess = -1;
        std::string sError;
        ASSERT_TRUE(StartProcess({sTool, vArguments, ""}, &sError, &iProcess)) << sError;
        EXPECT_EQ(WaitForProcess(iProcess), 2);
    }
    // The failed run must not leave even an empty table.
    EXPECT_FALSE(std::filesystem::exists(folder / "T.bin"));
}
} // namespace
