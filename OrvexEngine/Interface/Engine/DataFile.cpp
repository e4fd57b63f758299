/*
 * Forwards each call unchanged to CDataFileImpl, through the object's own instance for one file
 * and through static functions where no file object is needed.
 */
#include "OrvexEngine/Interface/Engine/DataFile.h"

#include "OrvexEngine/Implementation/Engine/DataFileImpl.h"

// Plain new throws when memory runs out, so the methods below use m_pImpl without a null check.
CDataFile::CDataFile() : m_pImpl(new CDataFileImpl) {}

// Copying is deleted, so no second object can delete the same instance.
CDataFile::~CDataFile() { delete m_pImpl; }

bool CDataFile::Open(const char* szName) { return m_pImpl->Open(szName); }

void CDataFile::Close() { m_pImpl->Close(); }

bool CDataFile::IsOpen() const { return m_pImpl->IsOpen(); }

int64_t CDataFile::GetSize() const { return m_pImpl->GetSize(); }

size_t CDataFile::Read(void* pBuffer, size_t uSize) { return m_pImpl->Read(pBuffer, uSize); }

bool CDataFile::Exists(const char* szName) { return CDataFileImpl::Exists(szName); }

bool CDataFile::WriteWhole(const char* szName, const void* pBytes, size_t uSize)
{
    return CDataFileImpl::WriteWhole(szName, pBytes, uSize);
}

bool CDataFile::AddDataRoot(const char* szFolder) { return CDataFileImpl::AddDataRoot(szFolder); }

int CDataFile::GetDataRootCount() { return CDataFileImpl::GetDataRootCount(); }

// The handler is set without a file object, so it belongs to no single CDataFile.
CDataFile::DeviceErrorHandler CDataFile::SetDeviceErrorHandler(DeviceErrorHandler pHandler)
{
    return CDataFileImpl::SetDeviceErrorHandler(pHandler);
}

CDataFile::DeviceErrorHandler CDataFile::GetDeviceErrorHandler() { return CDataFileImpl::GetDeviceErrorHandler(); }
