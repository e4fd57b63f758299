// Streams of the engine's file manager. A stream is closed (and deleted) by Close; it is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

// Origins of SetPos.
enum VisSeekOrigin_e
{
    VFS_SETPOS_SET = 0,
    VFS_SETPOS_CURRENT = 1,
    VFS_SETPOS_END = 2
};

class IVFileInStream
{
public:
    // Reads up to iSize bytes; returns how many were read (fewer at the end of the file).
    virtual size_t Read(void* pBuffer, size_t iSize) = 0;
    // Moves the read position; false (position unchanged) for a target before the start or
    // past the end of the file.
    virtual bool SetPos(int64_t iOffset, int iOrigin) = 0;
    virtual int64_t GetPos() const = 0;
    // bytes, the file's size
    virtual int64_t GetSize() const = 0;
    virtual bool IsEOF() const = 0;
    // The name the stream was opened with, as given.
    virtual const char* GetFileName() const = 0;
    // Closes the file and deletes the stream.
    virtual void Close() = 0;

protected:
    virtual ~IVFileInStream() = default;
};

class IVFileOutStream
{
public:
    // Writes the bytes; returns how many were written (fewer on a write error).
    virtual size_t Write(const void* pBuffer, size_t iSize) = 0;
    // False when buffered bytes could not be written.
    virtual bool Flush() = 0;
    virtual const char* GetFileName() const = 0;
    // Flushes, closes the file and deletes the stream.
    virtual void Close() = 0;

protected:
    virtual ~IVFileOutStream() = default;
};
