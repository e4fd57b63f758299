// Asynchronous streams over a save-folder file (NandFile.h): the file's state operations are
// those of CNandFileStream, and Read and Write queue requests (AsyncStream.h). This platform has
// no storage that carries such requests out later, so a request is finished only while an
// error is set (without moving data); otherwise it stays queued: the finished delegate does
// not fire and the stream stays busy with it. Nothing in the program makes one.
#pragma once

#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"
#include "OrvexEngine/Interface/Useful/IO/AsyncStream.h"

class CAsyncNandFileStream : public CNandFileStream, public virtual CAsyncStream
{
public:
    // Finishes the request at once while an error is set; otherwise leaves it queued.
    void StartOperation(const SAsyncOperationDesc& desc) override;
};

class CIAsyncNandFileStream : public CAsyncNandFileStream, public CIAsyncStream
{
public:
    // Opens the file with OM_READ.
    explicit CIAsyncNandFileStream(const char* szFileName) { Open(szFileName, OM_READ); }
};

class COAsyncNandFileStream : public CAsyncNandFileStream, public COAsyncStream
{
public:
    // Opens the file with OM_WRITE.
    explicit COAsyncNandFileStream(const char* szFileName) { Open(szFileName, OM_WRITE); }
};

class CIOAsyncNandFileStream : public CAsyncNandFileStream, public CIOAsyncStream
{
public:
    // Opens the file with OM_READ_WRITE.
    explicit CIOAsyncNandFileStream(const char* szFileName) { Open(szFileName, OM_READ_WRITE); }
};
