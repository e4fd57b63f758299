// The older narrow localisation table: a big-endian count at bytes 4 to 7, then key and text
// pairs ending in zero bytes, read through the data roots; damaged tables are refused whole
// and leave the collection as it was.
#include "Game/GlobalData/LockitCollection.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A table: four skipped bytes, the count big-endian, then each key and text with its zero.
std::vector<uint8_t> Table(uint32_t uCount, const std::vector<std::string>& vFields)
{
    // The count goes in most significant byte first, so 2 becomes 0, 0, 0, 2. It is not checked
    // against vFields, which lets a test build a table whose count disagrees with its contents.
    std::vector<uint8_t> vBytes = {'L', 'C', 'K', '1', static_cast<uint8_t>(uCount >> 24),
                                   static_cast<uint8_t>(uCount >> 16), static_cast<uint8_t>(uCount >> 8),
                                   static_cast<uint8_t>(uCount)};
    for (const std::string& sField : vFields)
    {
        vBytes.insert(vBytes.end(), sField.begin(), sField.end());
        vBytes.push_back(0);
    }
    return vBytes;
}

// Each test gets a folder of its own as a data directory. Vision::File outlives the fixture, so
// the directories are removed after each test; otherwise later tests would still search this
// folder.
class CLockitCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vision::Error.SetOutput(false, false);
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
    }
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    TestSupport::CTemporaryFolder m_Folder{"lockit-collection"};
};

// One table that must be refused: its label in failure messages, its bytes, and a part of the
// report that the refusal has to give.
struct SDamagedTable
{
    const char* m_szName;
    std::vector<uint8_t> m_vBytes;
    const char* m_szReport;
};
} // namespace

TEST_F(CLockitCollectionTest, ACountOfTwoReadsTwoEntriesFoundByKeyInFileOrder)
{
    // The file is written under a name with a slash and loaded by one with a backslash, so both
    // must lead to the same file.
    m_Folder.Write("Lockit/Old.bin", Table(2, {"STR_YES", "Yes", "STR_NO", ""}));
    CLockitCollection collection;
    ASSERT_TRUE(collection.LoadFromFile("Lockit\\Old.bin"));
    ASSERT_EQ(collection.GetEntryCount(), 2);
    EXPECT_STREQ(collection.GetEntry(0)->m_szKey, "STR_YES");
    EXPECT_STREQ(collection.GetEntry(0)->m_szText, "Yes");
    EXPECT_STREQ(collection.GetEntry(1)->m_szKey, "STR_NO");
    EXPECT_STREQ(collection.FindText("STR_NO"), "") << "an empty text is found";
    EXPECT_EQ(collection.FindText("STR_MAYBE"), nullptr);
    EXPECT_EQ(collection.GetEntry(2), nullptr);
    EXPECT_EQ(collection.GetEntry(-1), nullptr);
}

TEST_F(CLockitCollectionTest, BytesAfterTheCountedEntriesAreLeftAndAKeyTwiceFindsTheFirst)
{
    CLockitCollection collection;
    // Six fields make three pairs, but the count says two, so STR_B must not be read as an entry.
    const std::vector<uint8_t> vBytes = Table(2, {"STR_A", "first", "STR_A", "second", "STR_B", "not counted"});
    ASSERT_TRUE(collection.LoadFromMemory(vBytes.data(), vBytes.size(), "test"));
    EXPECT_EQ(collection.GetEntryCount(), 2);
    EXPECT_STREQ(collection.FindText("STR_A"), "first");
    EXPECT_EQ(collection.FindText("STR_B"), nullptr);
}

TEST_F(CLockitCollectionTest, ADamagedTableIsRefusedAndTheCollectionKeepsWhatItHeld)
{
    const std::vector<uint8_t> vGood = Table(1, {"STR_KEPT", "kept"});
    std::vector<uint8_t> vUnended = Table(2, {"STR_A", "a", "STR_B"});
    // The key STR_B has its zero, but its text is two bytes with nothing after them, so a search
    // for the end of the text would leave the buffer.
    vUnended.insert(vUnended.end(), {'b', 'b'});
    // The cases stop at different checks. A count of 3 over two pairs is small enough to fit the
    // 16 bytes after the header, so it fails only when the third entry is read. A count of 40
    // needs at least 80 bytes for its zeros alone, and 8 are there. The huge count fails the limit
    // of 65536.
    const SDamagedTable aCases[] = {
        {"Empty", {}, "shorter than the table's header"},
        {"HeaderCut", {0, 0, 0, 0, 0, 0}, "shorter than the table's header"},
        {"CountPastTheEnd", Table(3, {"STR_A", "a", "STR_B", "b"}), "runs past the end"},
        {"TextWithoutItsZero", vUnended, "runs past the end"},
        {"HugeCount", Table(0xFFFFFFFFu, {"STR_A", "a"}), "more than the 65536"},
        {"CountTheBytesCannotHold", Table(40, {"STR_A", "a"}), "cannot fit"},
    };
    CLockitCollection collection;
    ASSERT_TRUE(collection.LoadFromMemory(vGood.data(), vGood.size(), "good"));
    for (const SDamagedTable& damaged : aCases)
    {
        // A new capture for each case keeps an earlier table's report from satisfying this one's
        // check.
        CReportCapture reports;
        EXPECT_FALSE(collection.LoadFromMemory(damaged.m_vBytes.data(), damaged.m_vBytes.size(), damaged.m_szName))
            << damaged.m_szName;
        EXPECT_TRUE(reports.Contains(damaged.m_szReport)) << damaged.m_szName;
        ASSERT_EQ(collection.GetEntryCount(), 1) << damaged.m_szName;
        EXPECT_STREQ(collection.FindText("STR_KEPT"), "kept") << damaged.m_szName;
    }
}

TEST_F(CLockitCollectionTest, AMissingFileIsReportedAndAnotherFileReplacesTheEntries)
{
    m_Folder.Write("Lockit/One.bin", Table(1, {"STR_ONE", "one"}));
    m_Folder.Write("Lockit/Two.bin", Table(1, {"STR_TWO", "two"}));
    CLockitCollection collection;
    ASSERT_TRUE(collection.LoadFromFile("Lockit/One.bin"));
    CReportCapture reports;
    EXPECT_FALSE(collection.LoadFromFile("Lockit/Missing.bin"));
    EXPECT_TRUE(reports.Contains("Lockit/Missing.bin"));
    // The failed load must not have emptied the collection. The next load succeeds and replaces
    // the entries instead of adding to them.
    EXPECT_STREQ(collection.FindText("STR_ONE"), "one");
    ASSERT_TRUE(collection.LoadFromFile("Lockit/Two.bin"));
    EXPECT_EQ(collection.GetEntryCount(), 1);
    EXPECT_EQ(collection.FindText("STR_ONE"), nullptr);
    EXPECT_STREQ(collection.FindText("STR_TWO"), "two");
}
