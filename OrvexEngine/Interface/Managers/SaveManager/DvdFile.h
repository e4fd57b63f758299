// Files of the game disc. This platform has no disc: the classes keep a name, an open flag,
// an error, a position and a size of 0, and read nothing. Nothing in the program makes one.
#pragma once

#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class CDvdFile
{
public:
    CDvdFile() = default;
    virtual ~CDvdFile() = default;
    CDvdFile(const CDvdFile&) = delete;
    CDvdFile& operator=(const CDvdFile&) = delete;

    // Keeps the name and marks the file open; nothing is opened.
    virtual bool Open(const char* szFileName);

protected:
    OrvexString m_sName;
    bool m_bOpened = false;
    int32_t m_iError = STREAM_ERROR_NONE;
    int32_t m_iPosition = 0;
    int32_t m_iSize = 0; // bytes, always 0
};

class CDvdFileStream : public CDvdFile, public virtual CStream
{
public:
    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return m_bOpened; }
    void Close() override;
    int32_t GetPostion() override;
    void Seek(int32_t iPosition) override;
    void SeekBegin() override { Seek(0); }
    void SeekEnd() override { Seek(m_iSize); }
    // Whether the file is open.
    bool IsEof() override;
    // Nothing to write.
    void Flush() override {}
    virtual int32_t GetFileSize();
};

class CIDvdFileStream : public virtual CDvdFileStream, public virtual CIStream
{
public:
    explicit CIDvdFileStream(const char* szFileName) { Open(szFileName); }
    // The file holds no bytes: any read of one byte or more reaches its end (error 2) and
    // leaves the buffer as it was.
    CIStream& Read(void* pBuffer, int32_t iCount) override;
};
