/*
 * Carries queued requests out one at a time in arrival order. QueueOperation appends a request and
 * starts it if the stream is idle; FinishOperation then moves the index on, or empties the queue
 * after the last request, and announces the ended one. Both change the queue under the spin flag
 * and release it before calling out.
 */
#include "OrvexEngine/Interface/Useful/IO/AsyncStream.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <thread>

CAsyncStream::CAsyncStream() : m_vQueue(kQueueFirstCapacity, kQueueGrowth), m_Finished(kQueueFirstCapacity) {}

CAsyncStream::TFinishedDelegate& CAsyncStream::GetOperationEndFunctor() { return m_Finished; }

void CAsyncStream::Lock()
{
    // Not re-entrant: a thread that already holds the flag would spin here forever.
    while (m_bBusy.exchange(true, std::memory_order_acquire))
        std::this_thread::yield();
}

void CAsyncStream::Unlock() { m_bBusy.store(false, std::memory_order_release); }

int CAsyncStream::GetPendingCount()
{
    Lock();
    const int iCurrent = m_iCurrent.load();
    // Finished entries stay queued until the last one ends: with 4 entries and index 1, 3 are
    // pending.
    const int iPending = iCurrent < 0 ? 0 : m_vQueue.GetCount() - iCurrent;
    Unlock();
    return iPending;
}

void CAsyncStream::QueueOperation(int32_t iOperation, void* pBuffer, int32_t iByteCount, const char* szMethod)
{
    if (!IsOpened())
        ORVEX_REPORT(szMethod, "File is not opened !");
    if (HasError())
        return;
    SAsyncOperationDesc desc;
    desc.m_iOperation = iOperation;
    desc.m_pBuffer = pBuffer;
    desc.m_iByteCount = iByteCount;

    Lock();
    const int iCount = m_vQueue.GetCount();
    m_vQueue.PushBack(desc);
    if (m_vQueue.GetCount() == iCount)
    {
        Unlock();
        ORVEX_REPORT(szMethod, "No memory to queue a request of %d bytes", iByteCount);
        return;
    }
    // Whoever finds the stream idle starts it, decided under the guard so that two requesters
    // never both start.
    const bool bStart = m_iCurrent.load() < 0;
    SAsyncOperationDesc first;
    if (bStart)
    {
        m_iCurrent.store(0);
        // Idle means the queue was empty, so the new request is at 0; copied because another
        // thread's append may move the block.
        first = m_vQueue[0];
    }
    // Released first, since a storage finishing at once re-enters through FinishOperation, which
    // takes the flag again.
    Unlock();
    if (bStart)
        StartOperation(first);
}

void CAsyncStream::FinishOperation()
{
    Lock();
    const int32_t iCurrent = m_iCurrent.load();
    if (iCurrent < 0 || iCurrent >= m_vQueue.GetCount())
    {
        Unlock();
        ORVEX_REPORT("CAsyncStream::FinishOperation", "No request is being carried out");
        return;
    }
    const SAsyncOperationDesc finished = m_vQueue[iCurrent];
    const bool bNext = iCurrent + 1 < m_vQueue.GetCount();
    SAsyncOperationDesc next;
    if (bNext)
    {
        m_iCurrent.store(iCurrent + 1);
        next = m_vQueue[iCurrent + 1];
    }
    else
    {
        m_iCurrent.store(-1);
        // Cleared only here, so indices stay valid while requests remain.
        m_vQueue.Clear();
    }
    Unlock();
    if (bNext)
        StartOperation(next);
    // The index is already updated, so a handler may queue another request.
    m_Finished.Fire(finished);
}

CIStream& CIAsyncStream::Read(void* pBuffer, int32_t iCount)
{
    QueueOperation(OPERATION_READ, pBuffer, iCount, "CIAsyncStream::Read");
    return *this;
}

COStream& COAsyncStream::Write(const void* pBuffer, int32_t iCount)
{
    // The descriptor has one buffer field for both directions; a write only reads it.
    QueueOperation(OPERATION_WRITE, const_cast<void*>(pBuffer), iCount, "COAsyncStream::Write");
    return *this;
}
