// The byte streams through which the engine layer moves persistent data. Three pure
// interfaces split a stream into its state (IStreamInterface), its input side
// (IIStreamInterface) and its output side (IOStreamInterface); CIStream and COStream implement
// every typed operator over the raw Read and Write, so a storage (memory, a save-folder file)
// supplies only Read, Write and the state operations. Every base is inherited virtually: a
// stream that reads and writes one storage holds one state.
//
// Encoding, the same for every storage: numbers little-endian at their width with no
// alignment, floats as their IEEE single-precision bits, a string as a 32-bit length and that
// many bytes without a terminator. The error code is sticky: once set, Read and Write do
// nothing until ResetError, so a numeric extraction leaves its target as it was and a string
// extraction gives the empty string. Streams take no lock: one thread at a time.
#pragma once

#include <cstdint>

class OrvexString;

// How a file is opened.
enum EFileOpenMode : int32_t
{
    OM_READ = 0,
    OM_WRITE = 1,
    OM_READ_WRITE = 2,
};

// "OM_READ", "OM_WRITE", "OM_READ_WRITE", or "EFileOpenMode_Unknown" for any other value.
const char* EFileOpenModeToString(int32_t iMode);

// Error codes of GetError; each storage says which operation sets which.
enum EStreamError : int32_t
{
    STREAM_ERROR_NONE = 0,
    // A file could not be opened; a memory read asked for more bytes than were left, or a
    // memory seek or size went outside the data.
    STREAM_ERROR_OPEN_OR_SHORT = 1,
    // A file read reached the end of the file.
    STREAM_ERROR_END_OF_FILE = 2,
    // The storage reports the file as damaged (never set by this platform's file layer).
    STREAM_ERROR_DAMAGED = 3,
    // A write, flush or close did not reach the storage.
    STREAM_ERROR_WRITE = 4,
    // A file read failed before the end of the file.
    STREAM_ERROR_READ = 5,
};

// The state of a stream.
class IStreamInterface
{
public:
    virtual ~IStreamInterface() = default;
    virtual bool HasError() const = 0;
    virtual int32_t GetError() const = 0;
    virtual void ResetError() = 0;
    virtual bool IsOpened() const = 0;
    virtual void Close() = 0;
    // bytes from the start
    virtual int32_t GetPostion() = 0;
    // Moves to an absolute byte position.
    virtual void Seek(int32_t iPosition) = 0;
    virtual void SeekBegin() = 0;
    virtual void SeekEnd() = 0;
    // The position is at the end of the data.
    virtual bool IsEof() = 0;
    virtual void Flush() = 0;
};

// The input side: raw Read and the typed extractions, each one Read of the value's width.
class IIStreamInterface
{
public:
    virtual ~IIStreamInterface() = default;
    virtual IIStreamInterface& Read(void* pBuffer, int32_t iCount) = 0;
    // 32-bit length, then the text
    virtual IIStreamInterface& operator>>(OrvexString& sValue) = 0;
    virtual IIStreamInterface& operator>>(float& fValue) = 0;
    // a flag or a small number
    virtual IIStreamInterface& operator>>(uint8_t& uValue) = 0;
    // the save file's tag and checksum
    virtual IIStreamInterface& operator>>(int32_t& iValue) = 0;
    // the records' integers
    virtual IIStreamInterface& operator>>(uint32_t& uValue) = 0;
    // raw bytes (the save file's padding)
    virtual IIStreamInterface& operator>>(char& cValue) = 0;
    virtual IIStreamInterface& operator>>(int8_t& iValue) = 0;
};

// The output side: raw Write and the typed insertions, in the order of the input side.
class IOStreamInterface
{
public:
    virtual ~IOStreamInterface() = default;
    virtual IOStreamInterface& Write(const void* pBuffer, int32_t iCount) = 0;
    virtual IOStreamInterface& operator<<(const OrvexString& sValue) = 0;
    virtual IOStreamInterface& operator<<(float fValue) = 0;
    virtual IOStreamInterface& operator<<(uint8_t uValue) = 0;
    virtual IOStreamInterface& operator<<(int32_t iValue) = 0;
    virtual IOStreamInterface& operator<<(uint32_t uValue) = 0;
    virtual IOStreamInterface& operator<<(char cValue) = 0;
    virtual IOStreamInterface& operator<<(int8_t iValue) = 0;
};

// The common base of every stream; no data.
class CStream : public virtual IStreamInterface
{
protected:
    // The check a file stream makes before each operation: false when an error is set, or
    // (reported under szMethod: "File is not opened !") when the file is closed.
    bool IsUsable(const char* szMethod) const;
};

// Implements the typed extractions over Read. A numeric target is changed only when all its
// bytes were read without an error; a string target is emptied on any error.
class CIStream : public virtual CStream, public virtual IIStreamInterface
{
public:
    CIStream& Read(void* pBuffer, int32_t iCount) override = 0;
    // A length that the data cannot hold sets the stream's error and gives the empty string;
    // the text is read in bounded pieces, so a damaged length never allocates more than the
    // data that is really there. The text ends at its first zero byte, as a C text does.
    CIStream& operator>>(OrvexString& sValue) override;
    CIStream& operator>>(float& fValue) override;
    CIStream& operator>>(uint8_t& uValue) override;
    CIStream& operator>>(int32_t& iValue) override;
    CIStream& operator>>(uint32_t& uValue) override;
    CIStream& operator>>(char& cValue) override;
    CIStream& operator>>(int8_t& iValue) override;
    // 8 bytes; no record of the engine layer uses it.
    virtual CIStream& operator>>(int64_t& iValue);

    // One byte: any value other than 0 is true.
    CIStream& operator>>(bool& bValue);
    CIStream& operator>>(uint64_t& uValue);
    CIStream& operator>>(double& dValue);
};

// Implements the typed insertions over Write.
class COStream : public virtual CStream, public virtual IOStreamInterface
{
public:
    COStream& Write(const void* pBuffer, int32_t iCount) override = 0;
    COStream& operator<<(const OrvexString& sValue) override;
    COStream& operator<<(float fValue) override;
    COStream& operator<<(uint8_t uValue) override;
    COStream& operator<<(int32_t iValue) override;
    COStream& operator<<(uint32_t uValue) override;
    COStream& operator<<(char cValue) override;
    COStream& operator<<(int8_t iValue) override;
    // 8 bytes; no record of the engine layer uses it.
    virtual COStream& operator<<(int64_t iValue);

    // One byte, 1 or 0.
    COStream& operator<<(bool bValue);
    COStream& operator<<(uint64_t uValue);
    COStream& operator<<(double dValue);
    // A C text as a string (null: the empty string).
    COStream& operator<<(const char* szValue);
};

// A stream that reads and writes one storage.
class CIOStream : public virtual CIStream, public virtual COStream
{
};
