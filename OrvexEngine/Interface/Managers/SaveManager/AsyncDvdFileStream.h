// Asynchronous streams over a file of the game disc (DvdFile.h). This platform has no disc:
// the stream keeps a name and an open flag, its state operations only tell whether the file is
// open, and a request is finished only while an error is set (without moving data); otherwise
// it stays queued (AsyncStream.h). Nothing in the program makes one.
#pragma once

#include "OrvexEngine/Interface/Managers/SaveManager/DvdFile.h"
#include "OrvexEngine/Interface/Useful/IO/AsyncStream.h"

class CAsyncDvdFileStream : public CDvdFile, public virtual CAsyncStream
{
public:
    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return m_bOpened; }
    // Clears the open flag.
    void Close() override;
    int32_t GetPostion() override;
    // Seek, SeekBegin, SeekEnd, IsEof and Flush move nothing: they only tell whether the file
    // is open.
    void Seek(int32_t iPosition) override;
    void SeekBegin() override;
    void SeekEnd() override;
    bool IsEof() override;
    void Flush() override;

    // Finishes the request at once while an error is set; otherwise leaves it queued.
    void StartOperation(const SAsyncOperationDesc& desc) override;
};

class CIAsyncDvdFileStream : public CAsyncDvdFileStream, public CIAsyncStream
{
public:
    // Keeps the name as the open file.
    explicit CIAsyncDvdFileStream(const char* szFileName) { Open(szFileName); }
};
