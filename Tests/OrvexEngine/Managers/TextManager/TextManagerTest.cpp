/*
 * Builds small localisation tables byte by byte, loads them, and compares the pairs, entry counts
 * and reports that come out. The table cases run each byte image through both load paths of the
 * hash table, from memory and from a data root file. Further tests drive the hash table directly
 * with its hash values, a full table and duplicate keys, then the text manager on top of it: file
 * order, remembered file names and listener events. The last test loads built sample tables when
 * they exist. Data roots are registered in the global Vision::File, so the last test clears them
 * before and after its own use.
 */
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>


using namespace ManagerTestSupport;

namespace
{
// Turns a null lookup result into the visible text "<null>", since a string must not be built from
// a null pointer. A missing key then fails the comparison with a readable message, and found texts
// are compared by content, not by address.
std::u16string TextOf(const char16_t* szText) { return szText ? std::u16string(szText) : std::u16string(u"<null>"); }

// One table file and what loading it must give.
struct STableCase
{
    // Doubles as the suffix of the generated test's name, so it must be unique among the cases and
    // hold only characters GoogleTest accepts there, such as letters and digits.
    const char* m_szName;
    std::vector<uint8_t> m_vBytes;
    // Keys that must be found, with their texts.
    std::vector<std::pair<const char*, std::u16string>> m_vFound;
    // Keys that must not be found.
    std::vector<const char*> m_vMissing;
    // Expected both as the load's return value and as the table's entry count; the two agree
    // because each load goes into a new table.
    int32_t m_iEntries;
    // Text a report must hold; empty: no report at all.
    const char* m_szReport;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of a raw dump of the struct's bytes.
void PrintTo(const STableCase& tableCase, std::ostream* pStream) { *pStream << tableCase.m_szName; }

// The cuts are worked out from the layout: 8 header bytes, then 16-bit units with a terminator
// after each key and each text. The pair K1/one takes 3 + 4 units, 14 bytes, and so ends at byte
// 22. Cutting at 8 + 2 * 7 + 2 * 4 = 30 leaves K2, its terminator and the first letter of "two";
// cutting at 21 halves the terminator of "one".
std::vector<STableCase> TableCases()
{
    const CTableBytes normal = CTableBytes(3).Pair(u"STR_BUT_Ok", u"OK").Pair(u"STR_A", u"Za\u017C\u00F3\u0142\u0107").Pair(u"STR_B", u"b");
    std::vector<STableCase> vCases;
    // The lower-case spelling of a stored key is listed as missing, because lookups compare letter
    // case. The letters outside ASCII show that whole 16-bit units survive the load.
    vCases.push_back({"Normal", normal.Bytes(), {{"STR_BUT_Ok", u"OK"}, {"STR_A", u"Za\u017C\u00F3\u0142\u0107"}, {"STR_B", u"b"}}, {"STR_C", "str_but_ok"}, 3, ""});
    // A count of zero is a valid table: nothing is added and nothing is reported.
    vCases.push_back({"NoPairs", CTableBytes(0).Bytes(), {}, {"STR_BUT_Ok"}, 0, ""});
    vCases.push_back({"EmptyTextIsFoundAndEmpty", CTableBytes(2).Pair(u"STR_EMPTY", u"").Pair(u"STR_NEXT", u"n").Bytes(),
                      {{"STR_EMPTY", u""}, {"STR_NEXT", u"n"}}, {}, 2, ""});
    // The count says 5, the file holds 2 whole pairs: both are kept.
    vCases.push_back({"CountTooLarge", CTableBytes(5).Pair(u"K1", u"one").Pair(u"K2", u"two").Bytes(),
                      {{"K1", u"one"}, {"K2", u"two"}}, {}, 2, "pair count 5 runs past the end"});
    // The file ends inside the second pair's text: the first pair is kept.
    vCases.push_back({"TruncatedInsideText", CTableBytes(2).Pair(u"K1", u"one").Pair(u"K2", u"two").Truncate(8 + 2 * 7 + 2 * 4).Bytes(),
                      {{"K1", u"one"}}, {"K2"}, 1, "runs past the end"});
    // The last text lacks its terminator.
    vCases.push_back({"MissingLastTerminator", CTableBytes(2).Pair(u"K1", u"one").Text(u"K2").Text(u"two", false).Bytes(),
                      {{"K1", u"one"}}, {"K2"}, 1, "runs past the end"});
    // An odd byte count: the stray byte is not part of any text.
    vCases.push_back({"OddByteCount", CTableBytes(1).Pair(u"K1", u"one").Byte(0x41).Bytes(), {{"K1", u"one"}}, {}, 1, "odd byte count"});
    // An odd byte count that cuts the last terminator in half.
    vCases.push_back({"OddByteCountInsideTerminator", CTableBytes(1).Pair(u"K1", u"one").Truncate(8 + 2 * 7 - 1).Bytes(), {}, {"K1"}, 0,
                      "runs past the end"});
    // Every size below the 8-byte header must be refused with a report. Size 0 is left out here;
    // the text manager's test of a zero-byte file covers it.
    for (size_t uSize = 1; uSize <= 7; ++uSize)
    {
        // Indexed by the byte count, so the empty name at index 0 is never used.
        static const char* const s_aszNames[] = {"", "Short1", "Short2", "Short3", "Short4", "Short5", "Short6", "Short7"};
        vCases.push_back({s_aszNames[uSize], CTableBytes(1).Pair(u"K1", u"one").Truncate(uSize).Bytes(), {}, {"K1"}, 0, "too few"});
    }
    // A negative count refuses the table even though a whole pair follows the header.
    vCases.push_back({"NegativeCount", CTableBytes(-1).Pair(u"K1", u"one").Bytes(), {}, {"K1"}, 0, "negative pair count"});
    // Exactly 8 bytes: the header is complete, so the report is about the count and not about too
    // few bytes.
    vCases.push_back({"HeaderOnlyWithCount", CTableBytes(3).Bytes(), {}, {}, 0, "pair count 3 runs past the end"});
    return vCases;
}

class CTableCaseTest : public testing::TestWithParam<STableCase>
{
};

// The same bytes must give the same pairs and reports whether they come from memory or from a
// file of the data roots.
TEST_P(CTableCaseTest, ParsesOnlyWithinTheBytesAndKeepsWholePairs)
{
    const STableCase& tableCase = GetParam();
    for (bool bFromFile : {false, true})
    {
        SCOPED_TRACE(bFromFile ? "from a file" : "from memory");
        // Must exist before the load, or the load's reports would not be captured.
        CReportCapture reports;
        OrvexLockitHashTable table(CTextManager::TABLE_BUCKET_COUNT);
        int32_t iAdded = 0;
        CDataRoot root;
        if (bFromFile)
        {
            root.Write("Lockit/Case.bin", tableCase.m_vBytes);
            // Written with a forward slash and opened with a backslash: both must name the same
            // file.
            iAdded = table.LoadFromFile("Lockit\\Case.bin");
        }
        else
        {
            // An exact-size copy, so that a read past the end is caught by the sanitizers.
            std::unique_ptr<uint8_t[]> pBytes(new uint8_t[tableCase.m_vBytes.size()]);
            std::copy(tableCase.m_vBytes.begin(), tableCase.m_vBytes.end(), pBytes.get());
            // The buffer is freed at the end of this block, before the lookups below, so the table
            // has to keep its own copy of the texts.
            iAdded = table.LoadFromMemory(pBytes.get(), tableCase.m_vBytes.size(), "case");
        }
        EXPECT_EQ(tableCase.m_iEntries, iAdded);
        EXPECT_EQ(tableCase.m_iEntries, table.GetEntryCount());
        for (const auto& found : tableCase.m_vFound)
            EXPECT_EQ(found.second, TextOf(table.Find(found.first))) << found.first;
        for (const char* szKey : tableCase.m_vMissing)
            EXPECT_EQ(nullptr, table.Find(szKey)) << szKey;
        if (*tableCase.m_szReport)
            EXPECT_TRUE(reports.Contains(tableCase.m_szReport)) << "expected a report containing " << tableCase.m_szReport;
        else
            EXPECT_EQ(0u, reports.Count());
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, CTableCaseTest, testing::ValuesIn(TableCases()),
                         [](const testing::TestParamInfo<STableCase>& info) { return std::string(info.param.m_szName); });

// The hash starts at 5381 and, for each byte, multiplies by 33 and adds the byte. For "a" that
// gives 5381 * 33 + 97 = 177670. A null key hashes like an empty one.
TEST(OrvexLockitHashTableTest, HashIsSignedByteDjb2)
{
    EXPECT_EQ(5381, OrvexLockitHashTable::Hash(""));
    EXPECT_EQ(5381, OrvexLockitHashTable::Hash(nullptr));
    EXPECT_EQ(177670, OrvexLockitHashTable::Hash("a"));
    EXPECT_EQ(193485963, OrvexLockitHashTable::Hash("abc"));
    // A byte above 0x7F counts as negative: 5381 * 33 - 1.
    EXPECT_EQ(177572, OrvexLockitHashTable::Hash("\xFF"));
}

TEST(OrvexLockitHashTableTest, DuplicateKeysInAFullTableAreFoundAndRemovedOneByOne)
{
    // Three buckets, filled up: every lookup walks past occupied slots of other homes.
    static const char16_t s_szA[] = u"a-text";
    // Both KEY_B entries have texts at different addresses. The checks compare pointers, so they
    // tell which entry was found, and they rely on Insert storing the pointer it is given.
    static const char16_t s_szB[] = u"b-text";
    static const char16_t s_szB2[] = u"b-second";
    OrvexLockitHashTable table(3);
    ASSERT_TRUE(table.Insert(s_szA, u"KEY_A"));
    ASSERT_TRUE(table.Insert(s_szB, u"KEY_B"));
    ASSERT_TRUE(table.Insert(s_szB2, u"KEY_B"));
    EXPECT_FALSE(table.Insert(s_szA, u"KEY_FULL")) << "a full table refuses";

    EXPECT_EQ(s_szB, table.Find("KEY_B")) << "the entry inserted first wins";
    // Empties a slot while both KEY_B entries stay, so a lookup must still reach them wherever the
    // hole lies on its way.
    EXPECT_TRUE(table.Remove("KEY_A"));
    EXPECT_EQ(s_szB, table.Find("KEY_B")) << "found with a hole in the table";
    EXPECT_TRUE(table.Remove("KEY_B"));
    // Removing a key takes out one entry, the one Find would return, and uncovers the next
    // duplicate. With both gone, a further Remove returns false.
    EXPECT_EQ(s_szB2, table.Find("KEY_B"));
    EXPECT_TRUE(table.Remove("KEY_B"));
    EXPECT_FALSE(table.Remove("KEY_B"));
    EXPECT_EQ(nullptr, table.Find("KEY_B"));
    EXPECT_EQ(0, table.GetEntryCount());
}

// Writes each callback down as one string, "+key=text" for an added text and "-key" for a removed
// one, so that a test can compare the whole sequence at once.
class CRecordingListener : public ILockitTableListener
{
public:
    void OnTextAdded(const char* szKey, const char16_t* szText) override { m_vEvents.push_back(std::string("+") + szKey + "=" + OrvexWideString::ToUtf8(szText)); }
    void OnTextRemoved(const char* szKey) override { m_vEvents.push_back(std::string("-") + szKey); }
    std::vector<std::string> m_vEvents;
};

class CTextManagerTest : public testing::Test
{
protected:
    void Write(const std::string& sName, const CTableBytes& bytes) { m_Root.Write(sName, bytes.Bytes()); }

    // Declared before the manager, so it is built first and destroyed last.
    CDataRoot m_Root;
    CTextManager m_TextManager;
};

TEST_F(CTextManagerTest, FilesAddUpAndTheFileAddedFirstWins)
{
    Write("Lockit/VN_Lockit_ENG.bin", CTableBytes(2).Pair(u"STR_BUT_Ok", u"OK").Pair(u"STR_SHARED", u"from language"));
    Write("Lockit/VN_Lockit_Hints.bin", CTableBytes(2).Pair(u"STR_INF_Hint_1", u"hint").Pair(u"STR_SHARED", u"from hints"));
    m_TextManager.AddFile("Lockit/VN_Lockit_ENG.bin");
    m_TextManager.AddFile("Lockit\\VN_Lockit_Hints.bin");

    EXPECT_EQ(u"OK", TextOf(m_TextManager.GetText("STR_BUT_Ok")));
    EXPECT_EQ(u"hint", TextOf(m_TextManager.GetText("STR_INF_Hint_1")));
    // The key is in both files; the entry loaded first hides the later one, so the order of the
    // AddFile calls decides which text is shown.
    EXPECT_EQ(u"from language", TextOf(m_TextManager.GetText("STR_SHARED")));
    EXPECT_EQ(nullptr, m_TextManager.GetText("str_but_ok")) << "keys compare exactly";
    EXPECT_EQ(nullptr, m_TextManager.GetText(nullptr));
}

TEST_F(CTextManagerTest, SameFileTwiceStoresEveryPairTwiceAndTheFirstCopyWins)
{
    Write("Lockit/T.bin", CTableBytes(1).Pair(u"STR_X", u"x"));
    m_TextManager.AddFile("Lockit/T.bin");
    // Kept across the second load to show that adding a file neither moves nor replaces a text
    // already handed out.
    const char16_t* szFirst = m_TextManager.GetText("STR_X");
    m_TextManager.AddFile("Lockit/T.bin");
    EXPECT_EQ(2, m_TextManager.GetTable()->GetEntryCount());
    EXPECT_EQ(szFirst, m_TextManager.GetText("STR_X"));
    EXPECT_EQ(2, m_TextManager.GetFileCount());
}

// A name is remembered by AddFile whatever the load yields, so IsFileLoaded tells that a file was
// asked for, not that it was found.
TEST_F(CTextManagerTest, IsFileLoadedIgnoresLetterCaseAndKeepsNamesOfMissingAndEmptyFiles)
{
    Write("Lockit/Empty.bin", CTableBytes(0));
    m_TextManager.AddFile("Lockit/Empty.bin");
    m_TextManager.AddFile("Lockit/Missing.bin");
    EXPECT_TRUE(m_TextManager.IsFileLoaded("LOCKIT/empty.BIN"));
    EXPECT_TRUE(m_TextManager.IsFileLoaded("lockit/missing.bin"));
    // One letter short and, below, one too many: the whole name must match, not just a prefix.
    EXPECT_FALSE(m_TextManager.IsFileLoaded("Lockit/Empty.bi"));
    EXPECT_FALSE(m_TextManager.IsFileLoaded("Lockit/Empty.bin2"));
    EXPECT_FALSE(m_TextManager.IsFileLoaded(nullptr));
}

TEST_F(CTextManagerTest, MissingFileIsSilentEmptyFileAndNullNameAreReported)
{
    CReportCapture reports;
    m_TextManager.AddFile("Lockit/Missing.bin");
    EXPECT_EQ(0u, reports.Count());

    // A file of no bytes at all, unlike a table with a header and a count of zero, which loads
    // without a report.
    m_Root.Write("Lockit/Zero.bin", {});
    m_TextManager.AddFile("Lockit/Zero.bin");
    EXPECT_TRUE(reports.Contains("CLoadString::LoadString: File is empty!"));

    m_TextManager.AddFile(nullptr);
    EXPECT_TRUE(reports.Contains("[TEXTMANAGER] CTextManager::AddFile - wrong file name"));
    // The null name was recorded as an empty one, so asking for "" now succeeds.
    EXPECT_TRUE(m_TextManager.IsFileLoaded(""));
}

TEST_F(CTextManagerTest, RemoveAllFilesForgetsNamesAndTextsAndKeepsTheListener)
{
    CRecordingListener listener;
    m_TextManager.SetListener(&listener);
    Write("Lockit/T.bin", CTableBytes(1).Pair(u"STR_X", u"x"));
    m_TextManager.AddFile("Lockit/T.bin");
    m_TextManager.RemoveAllFiles();
    EXPECT_FALSE(m_TextManager.IsFileLoaded("Lockit/T.bin"));
    EXPECT_EQ(nullptr, m_TextManager.GetText("STR_X"));
    EXPECT_EQ(0, m_TextManager.GetFileCount());

    m_TextManager.AddFile("Lockit/T.bin");
    EXPECT_EQ(u"x", TextOf(m_TextManager.GetText("STR_X")));
    // The listener is a local that dies before the fixture's manager, so it has to be detached
    // before the test ends.
    m_TextManager.ClearListener();
    m_TextManager.AddFile("Lockit/T.bin");
    // Three loads give two events: the first load and the one after RemoveAllFiles, but not the
    // one after ClearListener. The exact list also shows that RemoveAllFiles sends no removal
    // events.
    EXPECT_EQ((std::vector<std::string>{"+STR_X=x", "+STR_X=x"}), listener.m_vEvents);
}

// The tables the build writes from Data/Lockit hold every text the system messages look up.
TEST(ShippedLockitTablesTest, HoldTheTextsOfTheSystemMessages)
{
    const fs::path runFolder = fs::path(SKARROW_BINARY_DIR) / "run";
    if (!fs::exists(runFolder / "Lockit" / "VN_Lockit_ENG.bin"))
        GTEST_SKIP() << "the sample data is not built";
    Vision::File.RemoveAllDataDirectories();
    ASSERT_TRUE(Vision::File.AddDataDirectory(runFolder.string().c_str()));
    CReportCapture reports;
    CTextManager textManager;
    textManager.AddFile("Lockit/VN_Lockit_ENG.bin");
    textManager.AddFile("Lockit/VN_Lockit_Hints.bin");
    // The roots can go before the lookups, since the texts are already held by the manager.
    Vision::File.RemoveAllDataDirectories();
    // Catches malformed tables but not an absent one, because a missing file is not reported; that
    // shows only through keys not found below.
    EXPECT_EQ(0u, reports.Count());

    for (const char* szKey :
         {"STR_BUT_Ok", "ES_SAVING_ICON_PS3", "ES_DISK_READ_ERROR", "ES_CONNECT_CONTROLLER_XBOX", "ES_CONNECT_CONTROLLER_XBOX_1",
          "ES_CONNECT_CONTROLLER_XBOX_2", "ES_PRESS_START_BUTTON", "ES_PRESS_START_BUTTON_1", "ES_PRESS_START_BUTTON_2",
          "ES_PRESS_ACCEPT_BUTTON", "ES_PRESS_ACCEPT_BUTTON_1", "ES_PRESS_ACCEPT_BUTTON_2", "ES_CAMERA_MISSING",
          "ES_CAMERA_MISSING_1", "ES_CAMERA_MISSING_2", "ES_DLC_READ_ERROR", "ES_PROFILE_CHANGED",
          "ES_MAIN_PROFILE_CHANGED_COOP", "ES_SECONDARY_PROFILE_CHANGED_COOP", "STR_INF_XBOX_Live_Access",
          "ES_Parental_Restriction_PSN", "ES_Need_Signin_To_Post_PS3", "ES_Error_Posting_PS3", "ES_SAVEDATA_CORRUPTED",
          "ES_NO_SAVE_XBOX", "ES_NO_SAVE_NO_RETRY_XBOX", "ES_NO_SAVE_SPACE", "ES_USE_TEMPORARY_PROFILE", "ES_SAVE_ERROR",
          "ES_LOAD_ERROR", "ES_Data_owner_overwrite_PS3", "ES_INVALID_OWNERSHIP_XBOX", "ES_Profile_Data_Missing",
          "ES_OVERWRITE_SAVE", "ES_SAVE_DEVICE_REMOVED", "STR_INF_Loading", "STR_INF_Hint_1", "STR_INF_Hint_36"})
    {
        // Both checks are needed: a key with an empty text is found and returns a non-null
        // pointer.
        const char16_t* szText = textManager.GetText(szKey);
        EXPECT_TRUE(szText && *szText) << szKey;
    }
}
} // namespace
