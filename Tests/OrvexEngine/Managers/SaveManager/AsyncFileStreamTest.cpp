/*
 * Checks that asynchronous save-folder and disc streams queue their requests here without
 * completing them. A request leaves the caller's memory and the finish counter as they were, and
 * only the pending count goes up. Opening decides what happens: a save file that was opened and
 * then closed still queues, with a report, while one that would not open queues nothing.
 * CFinishCounter hooks itself into a stream's end event to show that no completion arrives.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/AsyncDvdFileStream.h"
#include "OrvexEngine/Interface/Managers/SaveManager/AsyncNandFileStream.h"
#include "Tests/OrvexEngine/Managers/SaveManager/SaveFolderFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace SaveFolderTest;
typedef CAsyncStream::SAsyncOperationDesc SDesc;

// Must be declared after its stream: it is then destroyed first, and its destructor can still take
// the handler out of the stream's functor.
class CFinishCounter
{
public:
    explicit CFinishCounter(CAsyncStream& stream) : m_Stream(stream) { m_Stream.GetOperationEndFunctor().Add(this, &CFinishCounter::OnFinished); }
    ~CFinishCounter() { m_Stream.GetOperationEndFunctor().Remove(this, &CFinishCounter::OnFinished); }
    void OnFinished(const SDesc&) { ++m_iCount; }
    CAsyncStream& m_Stream;
    int m_iCount = 0;
};

using CAsyncNandFileStreamTest = CSaveFolderTest;

// Nothing on this platform carries a file request out: it stays queued and the stream busy.
TEST_F(CAsyncNandFileStreamTest, ARequestWithoutAnErrorStaysQueued)
{
    Put("data.bin", {1, 2, 3, 4});
    CIOAsyncNandFileStream stream("data.bin");
    ASSERT_TRUE(stream.IsOpened());
    CFinishCounter finished(stream);
    // Filled with 9, a byte that is not in the file, so an untouched buffer can be told from a
    // read one.
    uint8_t abRead[4] = {9, 9, 9, 9};
    stream.Read(abRead, 4);
    EXPECT_EQ(finished.m_iCount, 0);
    EXPECT_EQ(stream.GetCurrent(), 0);
    EXPECT_EQ(stream.GetPendingCount(), 1);
    EXPECT_EQ(abRead[0], 9);
    // Later requests wait behind it.
    const uint8_t abData[2] = {5, 6};
    stream.Write(abData, 2);
    EXPECT_EQ(stream.GetPendingCount(), 2);
    EXPECT_EQ(finished.m_iCount, 0);
    // The state operations are the file's.
    EXPECT_EQ(stream.GetFileSize(), 4);
    EXPECT_EQ(stream.GetPostion(), 0);
}

TEST_F(CAsyncNandFileStreamTest, AClosedStreamReportsAndQueuesAllTheSame)
{
    COAsyncNandFileStream stream("new.bin");
    ASSERT_TRUE(stream.IsOpened());
    stream.Close();
    ASSERT_FALSE(stream.IsOpened());
    CReportCapture reports;
    const uint8_t abData[2] = {5, 6};
    stream.Write(abData, 2);
    EXPECT_TRUE(reports.Contains("File is not opened !"));
    EXPECT_EQ(stream.GetPendingCount(), 1);
}

TEST_F(CAsyncNandFileStreamTest, AStreamWhoseFileWouldNotOpenQueuesNothing)
{
    CIAsyncNandFileStream stream("missing.bin");
    EXPECT_FALSE(stream.IsOpened());
    EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    CFinishCounter finished(stream);
    uint8_t abRead[2] = {};
    stream.Read(abRead, 2);
    EXPECT_EQ(stream.GetPendingCount(), 0);
    EXPECT_EQ(finished.m_iCount, 0);
}

TEST(AsyncDvdFileStreamTest, TheDiscShellKeepsItsRequestsAndMovesNothing)
{
    CIAsyncDvdFileStream stream("Data/level.bin");
    EXPECT_TRUE(stream.IsOpened());
    // The shell holds no data, so it is at its end as soon as it opens; once closed it answers
    // false instead and reports.
    EXPECT_TRUE(stream.IsEof());
    CFinishCounter finished(stream);
    uint8_t abRead[2] = {};
    stream.Read(abRead, 2);
    EXPECT_EQ(finished.m_iCount, 0);
    EXPECT_EQ(stream.GetPendingCount(), 1);
    stream.Seek(10);
    EXPECT_EQ(stream.GetPostion(), 0);

    stream.Close();
    EXPECT_FALSE(stream.IsOpened());
    CReportCapture reports;
    EXPECT_FALSE(stream.IsEof());
    EXPECT_TRUE(reports.Contains("File is not opened !"));
}
} // namespace
