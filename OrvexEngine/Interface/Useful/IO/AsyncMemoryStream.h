// Asynchronous streams over a growable byte block in memory: the block, its position and its
// error behave as CMemoryStream's (MemoryStream.h), and every request is carried out and
// finished at once, inside the Read or Write that queued it, so the finished delegate's
// handlers run on the requesting thread before Read or Write returns. Always open.
#pragma once

#include "OrvexEngine/Interface/Useful/IO/AsyncStream.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"

class CAsyncMemoryStream : public virtual CAsyncStream, public CMemoryStream
{
public:
    // A block of uCapacity bytes growing by fGrowth, as CMemoryStream's.
    CAsyncMemoryStream(uint32_t uCapacity, float fGrowth) : CMemoryStream(uCapacity, fGrowth) {}

    // While an error is set the request is finished without moving data. A write copies its
    // bytes at the position, growing the block; a read copies from the position, and a short
    // one sets error 1 and moves only the bytes that are left. Then the request is finished.
    void StartOperation(const SAsyncOperationDesc& desc) override;
};

class CIAsyncMemoryStream : public CAsyncMemoryStream, public CIAsyncStream
{
public:
    CIAsyncMemoryStream(uint32_t uCapacity, float fGrowth) : CAsyncMemoryStream(uCapacity, fGrowth) {}
};

class COAsyncMemoryStream : public CAsyncMemoryStream, public COAsyncStream
{
public:
    COAsyncMemoryStream(uint32_t uCapacity, float fGrowth) : CAsyncMemoryStream(uCapacity, fGrowth) {}
};

class CIOAsyncMemoryStream : public CAsyncMemoryStream, public CIOAsyncStream
{
public:
    CIOAsyncMemoryStream(uint32_t uCapacity, float fGrowth) : CAsyncMemoryStream(uCapacity, fGrowth) {}
};
