// Localisation tables of any size the disk may hold: the size is checked before anything is
// read, a table whose header holds no pairs is not read past its header, and the pairs are
// read once. The tables come from a data root of this test's own that makes its bytes up as
// they are read and counts them, so that sizes of many megabytes cost no disk.
#include "OrvexEngine/Interface/Managers/TextManager/OrvexLockitHashTable.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileSystem.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace
{
// One table file "Lockit/Big.bin" of a given size: the header (the pair count given), then
// one pair "K" = "xxxx...", its text running to the last unit, which ends it.
class CGeneratedTableRoot : public IVFileSystem
{
public:
    CGeneratedTableRoot(int64_t iSize, int32_t iPairCount) : m_iSize(iSize), m_iPairCount(iPairCount) {}

    const std::string& GetName() const override { return m_sName; }
    IVFileInStream* Open(const VisPathComponents& path, const std::string&) override
    {
        return IsTable(path) ? new CStream(*this) : nullptr;
    }
    bool Exists(const VisPathComponents& path) override { return IsTable(path); }
    IVFileOutStream* Create(const VisPathComponents&, const std::string&) override { return nullptr; }
    bool GetNativePath(const VisPathComponents&, std::string&) override { return false; }

    int64_t BytesRead() const { return m_iBytesRead.load(); }

private:
    class CStream : public IVFileInStream
    {
    public:
        explicit CStream(CGeneratedTableRoot& root) : m_Root(root) {}
        size_t Read(void* pBuffer, size_t uSize) override
        {
            const size_t uCount = static_cast<size_t>(std::min<int64_t>(uSize, m_Root.m_iSize - m_iPos));
            uint8_t* pOut = static_cast<uint8_t*>(pBuffer);
            for (size_t i = 0; i < uCount; ++i)
                pOut[i] = m_Root.ByteAt(m_iPos + static_cast<int64_t>(i));
            m_iPos += static_cast<int64_t>(uCount);
            m_Root.m_iBytesRead += static_cast<int64_t>(uCount);
            return uCount;
        }
        bool SetPos(int64_t, int) override { return false; }
        int64_t GetPos() const override { return m_iPos; }
        int64_t GetSize() const override { return m_Root.m_iSize; }
        bool IsEOF() const override { return m_iPos >= m_Root.m_iSize; }
        const char* GetFileName() const override { return "Lockit/Big.bin"; }
        void Close() override { delete this; }

    private:
        CGeneratedTableRoot& m_Root;
        int64_t m_iPos = 0;
    };

    static bool IsTable(const VisPathComponents& path)
    {
        return path == VisPathComponents{"Lockit", "Big.bin"};
    }

    uint8_t ByteAt(int64_t iOffset) const
    {
        if (iOffset < 8)
            return iOffset < 4 ? 0 : static_cast<uint8_t>(static_cast<uint32_t>(m_iPairCount) >> (8 * (iOffset - 4)));
        if (iOffset < 10)
            return iOffset == 8 ? 'K' : 0; // the key "K" and its terminator
        if (iOffset < 12)
            return 0;
        if (iOffset >= m_iSize - 2)
            return 0; // the text's terminator
        return (iOffset % 2 == 0) ? 'x' : 0;
    }

    std::string m_sName = "generated";
    int64_t m_iSize;
    int32_t m_iPairCount;
    std::atomic<int64_t> m_iBytesRead{0};
};

class CLockitTableSizeTest : public testing::Test
{
protected:
    CGeneratedTableRoot& Mount(int64_t iSize, int32_t iPairCount)
    {
        auto pRoot = std::make_unique<CGeneratedTableRoot>(iSize, iPairCount);
        CGeneratedTableRoot& root = *pRoot;
        Vision::File.RemoveAllDataDirectories();
        Vision::File.AddFileSystem(std::move(pRoot));
        return root;
    }
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }
};
} // namespace

TEST_F(CLockitTableSizeTest, ATableLargerThanTheLimitIsRefusedBeforeAnyByteIsRead)
{
    for (const int64_t iSize : {OrvexLockitHashTable::MAX_FILE_SIZE + 2, int64_t(4) << 30})
    {
        SCOPED_TRACE(iSize);
        CGeneratedTableRoot& root = Mount(iSize, 1);
        CReportCapture reports;
        OrvexLockitHashTable table(CTextManager::TABLE_BUCKET_COUNT);
        EXPECT_EQ(0, table.LoadFromFile("Lockit\\Big.bin"));
        EXPECT_EQ(0, root.BytesRead());
        EXPECT_EQ(nullptr, table.Find("K"));
        EXPECT_TRUE(reports.Contains("Lockit/Big.bin: ")) << "the report names the file";
        EXPECT_TRUE(reports.Contains("more than a table may hold"));
    }
}

TEST_F(CLockitTableSizeTest, ATableAtTheLimitIsReadOnceAndKept)
{
    const int64_t iSize = OrvexLockitHashTable::MAX_FILE_SIZE;
    CGeneratedTableRoot& root = Mount(iSize, 1);
    CReportCapture reports;
    OrvexLockitHashTable table(CTextManager::TABLE_BUCKET_COUNT);
    EXPECT_EQ(1, table.LoadFromFile("Lockit/Big.bin"));
    EXPECT_EQ(iSize, root.BytesRead());
    const char16_t* szText = table.Find("K");
    ASSERT_NE(nullptr, szText);
    EXPECT_EQ(size_t(iSize - 14) / 2, std::char_traits<char16_t>::length(szText));
    EXPECT_EQ(0u, reports.Count());
}

TEST_F(CLockitTableSizeTest, ATableWithoutPairsIsReadNoFurtherThanItsHeader)
{
    CGeneratedTableRoot& root = Mount(4 << 20, 0);
    CReportCapture reports;
    CTextManager textManager;
    textManager.AddFile("Lockit/Big.bin");
    EXPECT_EQ(int64_t(OrvexLockitHashTable::HEADER_SIZE), root.BytesRead());
    EXPECT_TRUE(textManager.IsFileLoaded("Lockit/Big.bin"));
    EXPECT_EQ(nullptr, textManager.GetText("K"));
    EXPECT_EQ(0u, reports.Count());
}
