#include "OrvexEngine/Interface/Useful/IO/AsyncMemoryStream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
typedef CAsyncStream::SAsyncOperationDesc SDesc;

// Keeps every finished request's descriptor, and what the stream's queue looked like then.
class CFinishedLog
{
public:
    explicit CFinishedLog(CAsyncStream& stream) : m_Stream(stream) { m_Stream.GetOperationEndFunctor().Add(this, &CFinishedLog::OnFinished); }
    ~CFinishedLog() { m_Stream.GetOperationEndFunctor().Remove(this, &CFinishedLog::OnFinished); }

    void OnFinished(const SDesc& desc)
    {
        m_vFinished.push_back(desc);
        m_vCurrentAtFire.push_back(m_Stream.GetCurrent());
    }

    CAsyncStream& m_Stream;
    std::vector<SDesc> m_vFinished;
    std::vector<int32_t> m_vCurrentAtFire;
};

TEST(AsyncMemoryStreamTest, AWriteThenAReadFinishTwiceAndGiveTheBytesBack)
{
    CIOAsyncMemoryStream stream(128, 1.5f);
    CFinishedLog log(stream);
    const uint8_t abWritten[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    stream.Write(abWritten, 4);
    stream.SeekBegin();
    uint8_t abRead[4] = {};
    stream.Read(abRead, 4);

    ASSERT_EQ(log.m_vFinished.size(), 2u);
    EXPECT_EQ(log.m_vFinished[0].m_iOperation, CAsyncStream::OPERATION_WRITE);
    EXPECT_EQ(log.m_vFinished[0].m_pBuffer, abWritten);
    EXPECT_EQ(log.m_vFinished[0].m_iByteCount, 4);
    EXPECT_EQ(log.m_vFinished[1].m_iOperation, CAsyncStream::OPERATION_READ);
    EXPECT_EQ(log.m_vFinished[1].m_pBuffer, abRead);
    EXPECT_EQ(0, std::memcmp(abRead, abWritten, 4));
    // Each request was over before its handlers ran; nothing is left pending.
    EXPECT_EQ(log.m_vCurrentAtFire, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(stream.GetPendingCount(), 0);
    EXPECT_FALSE(stream.HasError());
}

TEST(AsyncMemoryStreamTest, TypedValuesGoThroughTheQueue)
{
    CIOAsyncMemoryStream stream(8, 1.5f);
    CFinishedLog log(stream);
    stream << int32_t(-7) << 2.5f << OrvexString("abc");
    stream.SeekBegin();
    int32_t iValue = 0;
    float fValue = 0.0f;
    OrvexString sValue;
    stream >> iValue >> fValue >> sValue;
    EXPECT_EQ(iValue, -7);
    EXPECT_EQ(fValue, 2.5f);
    EXPECT_STREQ(sValue.GetBuffer(), "abc");
    EXPECT_GE(log.m_vFinished.size(), 6u);
    EXPECT_EQ(stream.GetSize(), 4 + 4 + 4 + 3);
}

TEST(AsyncMemoryStreamTest, AShortReadMovesWhatIsLeftAndSetsTheError)
{
    CIOAsyncMemoryStream stream(16, 1.5f);
    CFinishedLog log(stream);
    const uint8_t abData[3] = {1, 2, 3};
    stream.Write(abData, 3);
    stream.SeekBegin();
    uint8_t abRead[5] = {9, 9, 9, 9, 9};
    stream.Read(abRead, 5);
    EXPECT_EQ(stream.GetError(), STREAM_ERROR_OPEN_OR_SHORT);
    EXPECT_EQ(abRead[0], 1);
    EXPECT_EQ(abRead[2], 3);
    EXPECT_EQ(abRead[3], 9);
    ASSERT_EQ(log.m_vFinished.size(), 2u);
}

TEST(AsyncMemoryStreamTest, NothingIsQueuedWhileAnErrorIsSet)
{
    CIOAsyncMemoryStream stream(16, 1.5f);
    stream.Seek(99);  // outside the data: error 1
    ASSERT_TRUE(stream.HasError());
    CFinishedLog log(stream);
    const uint8_t abData[2] = {1, 2};
    stream.Write(abData, 2);
    uint8_t abRead[2] = {7, 7};
    stream.Read(abRead, 2);
    EXPECT_TRUE(log.m_vFinished.empty());
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(abRead[0], 7);
}

// A memory stream whose requests wait until the test lets them be carried out, so that
// several can be queued from one thread.
class CHeldMemoryStream : public CIOAsyncMemoryStream
{
public:
    CHeldMemoryStream() : CIOAsyncMemoryStream(16, 1.5f) {}
    void StartOperation(const SDesc& desc) override
    {
        if (m_bHold)
            m_vHeld.push_back(desc);
        else
            CIOAsyncMemoryStream::StartOperation(desc);
    }
    // Carries the held request out as the memory stream does.
    void ReleaseHeld()
    {
        m_bHold = false;
        const SDesc desc = m_vHeld.front();
        m_vHeld.erase(m_vHeld.begin());
        CIOAsyncMemoryStream::StartOperation(desc);
    }
    bool m_bHold = true;
    std::vector<SDesc> m_vHeld;
};

TEST(AsyncMemoryStreamTest, RequestsWaitInArrivalOrderAndOneStartedInErrorMovesNoData)
{
    CHeldMemoryStream stream;
    CFinishedLog log(stream);
    const uint8_t abData[2] = {1, 2};
    uint8_t abRead[2] = {7, 7};
    stream.Write(abData, 2);
    stream.Read(abRead, 2);
    // The first was started, the second waits behind it.
    ASSERT_EQ(stream.m_vHeld.size(), 1u);
    EXPECT_EQ(stream.m_vHeld[0].m_iOperation, CAsyncStream::OPERATION_WRITE);
    EXPECT_EQ(stream.GetCurrent(), 0);
    EXPECT_EQ(stream.GetPendingCount(), 2);
    EXPECT_TRUE(log.m_vFinished.empty());

    stream.Seek(9);  // outside the data: error 1 before the requests are carried out
    ASSERT_TRUE(stream.HasError());
    stream.ReleaseHeld();
    // Both finished without data; a storage that finishes at once starts the next request
    // before the first one is announced, so the later request is announced first.
    ASSERT_EQ(log.m_vFinished.size(), 2u);
    EXPECT_EQ(log.m_vFinished[0].m_iOperation, CAsyncStream::OPERATION_READ);
    EXPECT_EQ(log.m_vFinished[1].m_iOperation, CAsyncStream::OPERATION_WRITE);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_EQ(abRead[0], 7);
    EXPECT_EQ(stream.GetPendingCount(), 0);
    EXPECT_EQ(stream.GetCurrent(), -1);
}

TEST(AsyncMemoryStreamTest, QueuedRequestsAreCarriedOutInArrivalOrder)
{
    CHeldMemoryStream stream;
    CFinishedLog log(stream);
    const uint8_t abFirst[2] = {1, 2};
    const uint8_t abSecond[2] = {3, 4};
    stream.Write(abFirst, 2);
    stream.Write(abSecond, 2);
    stream.ReleaseHeld();
    ASSERT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(stream.GetBuffer()[0], 1);
    EXPECT_EQ(stream.GetBuffer()[2], 3);
    EXPECT_EQ(log.m_vFinished.size(), 2u);
}

// A handler that queues another request from inside the announcement: the second request
// starts and finishes at once, the queue stays consistent.
class CChainedReader
{
public:
    explicit CChainedReader(CIOAsyncMemoryStream& stream) : m_Stream(stream) { m_Stream.GetOperationEndFunctor().Add(this, &CChainedReader::OnFinished); }
    ~CChainedReader() { m_Stream.GetOperationEndFunctor().Remove(this, &CChainedReader::OnFinished); }
    void OnFinished(const SDesc& desc)
    {
        m_vOperations.push_back(desc.m_iOperation);
        if (desc.m_iOperation == CAsyncStream::OPERATION_WRITE)
        {
            m_Stream.SeekBegin();
            m_Stream.Read(m_abRead, 2);
        }
    }
    CIOAsyncMemoryStream& m_Stream;
    uint8_t m_abRead[2] = {};
    std::vector<int32_t> m_vOperations;
};

TEST(AsyncMemoryStreamTest, AHandlerMayQueueTheNextRequest)
{
    CIOAsyncMemoryStream stream(16, 1.5f);
    CChainedReader reader(stream);
    const uint8_t abData[2] = {4, 5};
    stream.Write(abData, 2);
    EXPECT_EQ(reader.m_vOperations, (std::vector<int32_t>{CAsyncStream::OPERATION_WRITE, CAsyncStream::OPERATION_READ}));
    EXPECT_EQ(reader.m_abRead[0], 4);
    EXPECT_EQ(reader.m_abRead[1], 5);
    EXPECT_EQ(stream.GetPendingCount(), 0);
}

TEST(AsyncMemoryStreamTest, SeveralThreadsWriteIntoOneStream)
{
    COAsyncMemoryStream stream(4, 1.5f);
    CFinishedLog log(stream);
    // The log is not locked: the delegate's own lock keeps its handlers one at a time.
    const int kThreads = 4;
    const int kWrites = 200;
    std::vector<std::thread> threads;
    static const uint8_t s_abBytes[4] = {1, 2, 3, 4};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&stream, t] {
            for (int i = 0; i < kWrites; ++i)
                stream.Write(&s_abBytes[t], 1);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(log.m_vFinished.size(), static_cast<size_t>(kThreads * kWrites));
    EXPECT_EQ(stream.GetSize(), kThreads * kWrites);
    EXPECT_EQ(stream.GetPendingCount(), 0);
}
} // namespace
