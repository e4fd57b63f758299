// Streams over a growable byte block in memory: CMemoryStream holds the block and the
// position; CIMemoryStream, COMemoryStream and CIOMemoryStream add the input side, the output
// side or both. Always open; nothing touches a file. The save file builds and checks its
// envelopes in them (first capacity 128 bytes, growth 1.5).
//
// Rules: a read that asks for more bytes than are left delivers what is left and sets error 1;
// while the error is set Read and Write do nothing, the seeks still work. A seek outside
// 0 .. size, a negative count or a size the block cannot reach sets error 1 and changes
// nothing, so no read or write ever leaves the block.
#pragma once

#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include <cstdint>

class CMemoryStream : public virtual CStream
{
public:
    // A block of uCapacity bytes (none for 0); fGrowth is the factor by which a full block
    // grows (a block always grows by at least the bytes it needs).
    CMemoryStream(uint32_t uCapacity, float fGrowth);
    // No block yet: the first write or SetSize makes one.
    CMemoryStream();
    ~CMemoryStream() override;
    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    // bytes of valid data from the block's start
    virtual int32_t GetSize() const;
    // The block's first byte; valid until the next growth. Null before the first block.
    virtual uint8_t* GetBuffer();
    // Makes the block hold at least iSize bytes, sets the size and moves the position back
    // to iSize when it was beyond. The bytes between the old and the new size are zeros. A
    // negative size sets error 1 and changes nothing.
    virtual void SetSize(int32_t iSize);

    uint32_t GetCapacity() const { return m_uCapacity; }

    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return true; }
    void Close() override {}
    int32_t GetPostion() override { return m_iPosition; }
    // A position outside 0 .. size sets error 1 and leaves the position.
    void Seek(int32_t iPosition) override;
    void SeekBegin() override { m_iPosition = 0; }
    void SeekEnd() override { m_iPosition = m_iSize; }
    bool IsEof() override { return m_iPosition == m_iSize; }
    void Flush() override {}

protected:
    // The storage's side of Read and Write.
    void ReadBytes(void* pBuffer, int32_t iCount);
    void WriteBytes(const void* pBuffer, int32_t iCount);

private:
    // Grows the block until it holds uNeeded bytes; false (error 1 set) when it cannot.
    bool Reserve(uint64_t uNeeded);

    uint8_t* m_pBuffer = nullptr; // the block, owned
    uint32_t m_uCapacity = 0;     // bytes in the block
    float m_fGrowth = 1.5f;       // factor by which the capacity grows
    int32_t m_iSize = 0;          // bytes of valid data
    int32_t m_iPosition = 0;      // next byte to read or write
    int32_t m_iError = STREAM_ERROR_NONE;
};

class CIMemoryStream : public virtual CMemoryStream, public virtual CIStream
{
public:
    CIMemoryStream(uint32_t uCapacity, float fGrowth) : CMemoryStream(uCapacity, fGrowth) {}
    CIMemoryStream() = default;
    // Copies iCount bytes from the position; fewer when fewer are left (error 1).
    CIStream& Read(void* pBuffer, int32_t iCount) override;
};

class COMemoryStream : public virtual CMemoryStream, public virtual COStream
{
public:
    COMemoryStream(uint32_t uCapacity, float fGrowth) : CMemoryStream(uCapacity, fGrowth) {}
    COMemoryStream() = default;
    // Copies iCount bytes to the position, growing the block; the size follows the position.
    COStream& Write(const void* pBuffer, int32_t iCount) override;
};

class CIOMemoryStream : public virtual CIMemoryStream, public virtual COMemoryStream, public virtual CIOStream
{
public:
    CIOMemoryStream(uint32_t uCapacity, float fGrowth) : CMemoryStream(uCapacity, fGrowth) {}
};
