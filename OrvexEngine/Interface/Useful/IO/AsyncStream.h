// Streams whose Read and Write only queue a request: the storage carries requests out in
// arrival order, possibly later, and every finished request is announced through the finished
// delegate with its descriptor, so storage that completes later (a disc, console flash memory)
// sits behind the same stream interfaces (Stream.h). The data of a request moves when it is
// carried out: until its descriptor is announced, the requester keeps its buffer alive and
// does not read it.
//
// CAsyncStream holds the queue and the delegate; a storage derives from it and supplies
// StartOperation, which carries the request out and calls FinishOperation when done.
// CIAsyncStream, COAsyncStream and CIOAsyncStream add the Read and Write that queue requests.
// The memory variant (AsyncMemoryStream.h) finishes every request at once, inside the call
// that queued it; the save-folder and disc variants (SaveManager/AsyncNandFileStream.h,
// AsyncDvdFileStream.h) have no storage that finishes requests on this platform.
//
// Threads: the queue is guarded by a spin flag shared by requesters and the finishing code, so
// several threads may queue requests; handlers run on the thread that finished the request,
// under the delegate's own lock.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>
#include <cstdint>

class CAsyncStream : public virtual CStream
{
public:
    enum EOperation : int32_t
    {
        OPERATION_READ = 0,
        OPERATION_WRITE = 1,
    };

    // One request.
    struct SAsyncOperationDesc
    {
        int32_t m_iOperation = OPERATION_READ;
        void* m_pBuffer = nullptr;  // a read's destination, a write's source; the requester's
        int32_t m_iByteCount = 0;
        int32_t m_iReserved = 0;
    };

    typedef TFunctorArrayOneArg<const SAsyncOperationDesc&> TFinishedDelegate;

    static constexpr int kQueueFirstCapacity = 5;
    static constexpr float kQueueGrowth = 1.5f;

    CAsyncStream();
    ~CAsyncStream() override = default;
    CAsyncStream(const CAsyncStream&) = delete;
    CAsyncStream& operator=(const CAsyncStream&) = delete;

    // The delegate fired once for every finished request; users add their handlers to it.
    virtual TFinishedDelegate& GetOperationEndFunctor();
    // Carries the request out (at once or later); FinishOperation tells that it is done.
    virtual void StartOperation(const SAsyncOperationDesc& desc) = 0;

    // Requests queued and not finished (the one being carried out included).
    int GetPendingCount();
    // The index of the request being carried out; -1 when idle.
    int32_t GetCurrent() const { return m_iCurrent.load(); }

protected:
    // Queues a request: on a closed stream it is reported ("File is not opened !") and queued
    // all the same; while an error is set nothing is queued. When the stream was idle the
    // request is started at once.
    void QueueOperation(int32_t iOperation, void* pBuffer, int32_t iByteCount, const char* szMethod);
    // Ends the request being carried out: starts the next one, if any, then fires the
    // finished delegate with the ended request's descriptor.
    void FinishOperation();

private:
    // Spins until the queue is free, then takes it.
    void Lock();
    void Unlock();

    std::atomic<int32_t> m_iCurrent{-1};  // index of the request being carried out
    std::atomic<bool> m_bBusy{false};     // the queue is being changed
    CVectorSimple<SAsyncOperationDesc> m_vQueue;  // pending requests in arrival order
    TFinishedDelegate m_Finished;
};

// The input side: Read queues a read request.
class CIAsyncStream : public virtual CAsyncStream, public virtual CIStream
{
public:
    // Queues the read of iCount bytes into pBuffer; the bytes are there once the request's
    // descriptor is announced.
    CIStream& Read(void* pBuffer, int32_t iCount) override;
};

// The output side: Write queues a write request.
class COAsyncStream : public virtual CAsyncStream, public virtual COStream
{
public:
    // Queues the write of iCount bytes from pBuffer, which must stay unchanged until the
    // request's descriptor is announced.
    COStream& Write(const void* pBuffer, int32_t iCount) override;
};

class CIOAsyncStream : public virtual CIAsyncStream, public virtual COAsyncStream, public virtual CIOStream
{
};
