/*
 * Reads a file through an input stream that the instance opens, and writes a file in one static
 * call, both over Vision::File. An instance holds at most one stream, from Open to Close; a null
 * stream is the closed state, in which GetSize and Read answer 0. The other static methods need no
 * instance and pass straight through to the file manager or to the engine's device-error handler.
 */
#include "OrvexEngine/Implementation/Engine/DataFileImpl.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "Platform/Vision/VFileAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

// The handlers below are passed on without translating their numbers, so both sets of values must
// stay equal.
static_assert(static_cast<int>(CDataFile::DEVICE_ERROR_READ) == VFILEACCESS_ERROR_READ &&
                  static_cast<int>(CDataFile::DEVICE_ERROR_NOT_READY) == VFILEACCESS_ERROR_NOT_READY &&
                  static_cast<int>(CDataFile::DEVICE_ERROR_FAIL) == VFILEACCESS_ANSWER_FAIL &&
                  static_cast<int>(CDataFile::DEVICE_ERROR_RETRY) == VFILEACCESS_ANSWER_RETRY,
              "the data file's device errors and answers are the engine's");

bool CDataFileImpl::Open(const char* szName)
{
    // The previous file is closed before the name is checked, so a refused or failed Open leaves
    // the object closed.
    Close();
    if (!szName || !*szName)
        return false;
    m_pStream = Vision::File.Open(szName);
    return m_pStream != nullptr;
}

void CDataFileImpl::Close()
{
    if (!m_pStream)
        return;
    m_pStream->Close();
    m_pStream = nullptr;
}

int64_t CDataFileImpl::GetSize() const { return m_pStream ? m_pStream->GetSize() : 0; }

size_t CDataFileImpl::Read(void* pBuffer, size_t uSize)
{
    if (!m_pStream || !pBuffer || uSize == 0)
        return 0;
    return m_pStream->Read(pBuffer, uSize);
}

bool CDataFileImpl::Exists(const char* szName) { return szName && *szName && Vision::File.Exists(szName); }

bool CDataFileImpl::WriteWhole(const char* szName, const void* pBytes, size_t uSize)
{
    if (!szName || !*szName || (!pBytes && uSize > 0))
        return false;
    IVFileOutStream* pStream = Vision::File.Create(szName);
    if (!pStream)
        return false;
    // With a size of 0 nothing is written and pBytes may be null; the result is an empty file. A
    // short write counts as failure, but the stream is still flushed and closed.
    const bool bWritten = uSize == 0 || pStream->Write(pBytes, uSize) == uSize;
    const bool bFlushed = pStream->Flush();
    pStream->Close();
    return bWritten && bFlushed;
}

bool CDataFileImpl::AddDataRoot(const char* szFolder) { return Vision::File.AddDataDirectory(szFolder); }

int CDataFileImpl::GetDataRootCount() { return Vision::File.GetDataDirectoryCount(); }

CDataFileImpl::DeviceErrorHandler CDataFileImpl::SetDeviceErrorHandler(DeviceErrorHandler pHandler)
{
    return VFileAccess::SetErrorHandlerCallback(pHandler);
}

CDataFileImpl::DeviceErrorHandler CDataFileImpl::GetDeviceErrorHandler()
{
    return VFileAccess::GetErrorHandlerCallback();
}
