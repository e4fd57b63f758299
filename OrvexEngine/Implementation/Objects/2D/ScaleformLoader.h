// The loader services the engine layer installs into the Flash kit: the loader itself
// (CMyLoader: zlib support and a file opener, replaced at set-up), the log that hands the
// kit's messages to the 3D engine's system messages (VScaleformLog), and the file opener that
// opens movie files through an engine file-stream manager (VGFxFileOpener, VisionGFile).
#pragma once

#include "Platform/GFx/GFxLoader.h"

class IVFileInStream;
class IVFileStreamManager;

class CMyLoader : public Scaleform::GFx::Loader
{
};

class VScaleformLog : public Scaleform::Log
{
public:
    // bytes, the formatted message's buffer; longer messages are cut. Traces, warnings and faults
    // of movies also go to the run log.
    static constexpr int BUFFER_SIZE = 4096;
    void LogMessageVarg(Scaleform::LogMessageId eMessageId, const char* szFormat, va_list args) override;
};

// Opens movie files as VisionGFile on the loader's file-stream manager.
class VGFxFileOpener : public Scaleform::GFx::FileOpener
{
public:
    Scaleform::File* OpenFile(const char* szUrl, int iFlags, int iMode) override;
    Scaleform::SInt64 GetFileModifyTime(const char*) override { return 0; }

    // The loader's file-stream manager: written by every loader set-up, read when a file is
    // opened (on the loading thread).
    static void SetFileStreamManager(IVFileStreamManager* pManager);
    static IVFileStreamManager* GetFileStreamManager();
};

// A kit file over an engine input stream; without a stream (the file did not open) it is
// invalid with error code 2.
class VisionGFile : public Scaleform::File
{
public:
    VisionGFile(IVFileStreamManager* pManager, const char* szFileName);
    ~VisionGFile() override;

    const char* GetFilePath() override;
    bool IsValid() override { return m_pStream != nullptr; }
    bool IsWritable() override { return false; }
    int Tell() override { return static_cast<int>(LTell()); }
    Scaleform::SInt64 LTell() override;
    int GetLength() override { return static_cast<int>(LGetLength()); }
    Scaleform::SInt64 LGetLength() override;
    int GetErrorCode() override { return m_pStream ? 0 : Scaleform::Error_FileNotFound; }
    int Write(const uint8_t*, int) override { return 0; }
    int Read(uint8_t* pBuffer, int iNumBytes) override;
    // Reads and drops one byte at a time, stopping at the end of the file; returns the count
    // asked for.
    int SkipBytes(int iNumBytes) override;
    int BytesAvailable() override { return static_cast<int>(LGetLength() - LTell()); }
    bool Flush() override { return true; }
    int Seek(int iOffset, int iOrigin) override { return static_cast<int>(LSeek(iOffset, iOrigin)); }
    // The stream's set-position with the offset's low 32 bits; the new position, or -1.
    Scaleform::SInt64 LSeek(Scaleform::SInt64 iOffset, int iOrigin) override;
    bool ChangeSize(int) override { return false; }
    int CopyFromStream(Scaleform::File*, int) override { return 0; }
    // Closes the stream while the engine's file manager exists; false without a stream.
    bool Close() override;

private:
    IVFileInStream* m_pStream; // closed by Close or the destructor
    std::string m_sFileName;
};
