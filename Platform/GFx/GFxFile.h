// The kit's file interface: the kit reads movies through File objects that a FileOpener
// (GFxLoader.h) makes. The operations follow the kit's order; a program's file class
// implements them all.
#pragma once

#include "Platform/GFx/GFxSystem.h"

namespace Scaleform
{
// Origins of Seek.
enum FileSeekOrigin
{
    Seek_Set = 0,
    Seek_Cur = 1,
    Seek_End = 2
};

// Open flags and the error code of a file that did not open.
enum FileOpenFlags
{
    Open_Read = 1,
    Open_Buffered = 32
};
enum FileErrorCode
{
    Error_FileNotFound = 2
};

class File : public RefCountBase
{
public:
    virtual const char* GetFilePath() = 0;
    virtual bool IsValid() = 0;
    virtual bool IsWritable() = 0;
    virtual int Tell() = 0;
    virtual SInt64 LTell() = 0;
    virtual int GetLength() = 0;
    virtual SInt64 LGetLength() = 0;
    virtual int GetErrorCode() = 0;
    virtual int Write(const uint8_t* pBuffer, int iNumBytes) = 0;
    virtual int Read(uint8_t* pBuffer, int iNumBytes) = 0;
    virtual int SkipBytes(int iNumBytes) = 0;
    virtual int BytesAvailable() = 0;
    virtual bool Flush() = 0;
    virtual int Seek(int iOffset, int iOrigin = Seek_Set) = 0;
    virtual SInt64 LSeek(SInt64 iOffset, int iOrigin = Seek_Set) = 0;
    virtual bool SeekToBegin() { return Seek(0, Seek_Set) == 0; }
    virtual bool ChangeSize(int iNewSize) = 0;
    virtual int CopyFromStream(File* pStream, int iByteSize) = 0;
    virtual bool Close() = 0;
};
} // namespace Scaleform
