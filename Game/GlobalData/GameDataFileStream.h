// The game-data file read whole: an input stream over a block of bytes it owns. The block is
// made without being filled first (the file's read fills it at once), and the records' readers
// take their fields where they lie in it (see InMemoryBytes). Reads follow the memory stream's
// rules: a read that asks for more bytes than are left delivers what is left and sets error 1;
// while an error is set Read does nothing, the seeks still work; a seek outside 0 .. size or a
// negative count sets error 1 and changes nothing.
#pragma once

#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include <cstdint>
#include <memory>

class CGameDataFileStream : public CIStream
{
public:
    CGameDataFileStream() = default;
    CGameDataFileStream(const CGameDataFileStream&) = delete;
    CGameDataFileStream& operator=(const CGameDataFileStream&) = delete;

    // Makes a block of iSize bytes, whose contents are whatever the caller writes into it
    // (GetBlock) before reading; the position goes to 0 and the error is cleared. False, with
    // no block, for a negative size or when the memory cannot be had.
    bool Allocate(int32_t iSize);
    // The block to fill; null before Allocate.
    uint8_t* GetBlock() { return m_pBlock.get(); }
    const uint8_t* GetBytes() const { return m_pBlock.get(); }
    // bytes in the block
    int32_t GetSize() const { return m_iSize; }

    CIStream& Read(void* pBuffer, int32_t iCount) override;

    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return true; }
    void Close() override {}
    int32_t GetPostion() override { return m_iPosition; }
    void Seek(int32_t iPosition) override;
    void SeekBegin() override { m_iPosition = 0; }
    void SeekEnd() override { m_iPosition = m_iSize; }
    bool IsEof() override { return m_iPosition == m_iSize; }
    void Flush() override {}

private:
    std::unique_ptr<uint8_t[]> m_pBlock;
    int32_t m_iSize = 0;
    int32_t m_iPosition = 0;
    int32_t m_iError = STREAM_ERROR_NONE;
};

// The bytes of a stream that holds them in memory (a memory stream, the game-data file's
// stream), from its first byte, and their count; null for any other stream and for one without
// a block yet. Readers take records where they lie in them and move the stream's position on.
const uint8_t* InMemoryBytes(CIStream& stream, int32_t& iSize);
