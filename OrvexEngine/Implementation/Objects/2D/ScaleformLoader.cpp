/*
 * Connects the Flash kit's logging and file access to the 3D engine. VGFxFileOpener answers each
 * request with a VisionGFile on the manager current at that moment, and that object forwards
 * reads, seeks and size queries to the stream opened in its constructor. A failed open is not
 * reported by a null pointer: the kit receives a file whose IsValid is false. The manager
 * therefore has to be set before the first file is requested.
 */
#include "OrvexEngine/Implementation/Objects/2D/ScaleformLoader.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VLocale.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileStreamManager.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<IVFileStreamManager*> s_pLoaderFileStreamManager{nullptr};
}

void VScaleformLog::LogMessageVarg(Scaleform::LogMessageId eId, const char* szFormat, va_list args)
{
    // Holds 4095 characters and the terminating zero, so a 5000-character message loses its last
    // 905.
    char szBuffer[BUFFER_SIZE];
    // Bounded: a long message is cut, never written past the buffer.
    const int iLength = std::vsnprintf(szBuffer, sizeof(szBuffer), szFormat ? szFormat : "", args);
    // A negative result means that formatting failed, and the buffer's content cannot be relied
    // on.
    if (iLength < 0)
        szBuffer[0] = '\0';
    // A movie's traces and faults are part of what the run shows.
    if (eId == Scaleform::Log_Trace || eId == Scaleform::Log_Error || eId == Scaleform::Log_Warning)
        OrvexRunLog("%s", szBuffer);
    // Converts in place, which is why the run log is written first, with the UTF-8 text.
    VLocale::UTF8ToMultiByte(szBuffer, -1, szBuffer, BUFFER_SIZE);
    Vision::Error.SystemMessage(szBuffer);
}

Scaleform::File* VGFxFileOpener::OpenFile(const char* szUrl, int, int)
{
    return new VisionGFile(GetFileStreamManager(), szUrl);
}

void VGFxFileOpener::SetFileStreamManager(IVFileStreamManager* pManager) { s_pLoaderFileStreamManager.store(pManager); }

IVFileStreamManager* VGFxFileOpener::GetFileStreamManager() { return s_pLoaderFileStreamManager.load(); }

// The name is kept beside the stream so that GetFilePath still answers when nothing was opened.
VisionGFile::VisionGFile(IVFileStreamManager* pManager, const char* szFileName)
    : m_pStream(pManager && szFileName ? pManager->Open(szFileName, 0) : nullptr), m_sFileName(szFileName ? szFileName : "")
{
}

VisionGFile::~VisionGFile() { Close(); }

const char* VisionGFile::GetFilePath() { return m_pStream ? m_pStream->GetFileName() : m_sFileName.c_str(); }

Scaleform::SInt64 VisionGFile::LTell() { return m_pStream ? m_pStream->GetPos() : 0; }

Scaleform::SInt64 VisionGFile::LGetLength() { return m_pStream ? m_pStream->GetSize() : 0; }

int VisionGFile::Read(uint8_t* pBuffer, int iNumBytes)
{
    // A negative count must stop here, because the cast to size_t below would make it huge.
    if (!m_pStream || !pBuffer || iNumBytes <= 0)
        return 0;
    return static_cast<int>(m_pStream->Read(pBuffer, static_cast<size_t>(iNumBytes)));
}

int VisionGFile::SkipBytes(int iNumBytes)
{
    uint8_t uByte = 0;
    for (int i = 0; i < iNumBytes && m_pStream; ++i)
        if (m_pStream->Read(&uByte, 1) != 1)
            break;
    return iNumBytes;
}

Scaleform::SInt64 VisionGFile::LSeek(Scaleform::SInt64 iOffset, int iOrigin)
{
    if (!m_pStream)
        return -1;
    // Narrowing through unsigned types keeps small negative offsets: -4 becomes 0xFFFFFFFC and
    // then -4 again.
    const int32_t iLow = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(iOffset) & 0xFFFFFFFFu));
    if (!m_pStream->SetPos(iLow, iOrigin))
        return -1;
    return m_pStream->GetPos();
}

bool VisionGFile::Close()
{
    // After an explicit Close the pointer is null, so the destructor's own call ends here and the
    // stream is closed once.
    if (!m_pStream || !Vision::File.GetManager())
        return false;
    m_pStream->Close();
    m_pStream = nullptr;
    return true;
}
