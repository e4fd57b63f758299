// The data file's implementation over the 3D engine's file manager (Vision::File) and its
// file-access error handler. CDataFile (OrvexEngine/Interface/Engine/DataFile.h) is the face.
#pragma once

#include <cstddef>
#include <cstdint>

class IVFileInStream;

class CDataFileImpl
{
public:
    CDataFileImpl() = default;
    ~CDataFileImpl() { Close(); }
    CDataFileImpl(const CDataFileImpl&) = delete;
    CDataFileImpl& operator=(const CDataFileImpl&) = delete;

    using DeviceErrorHandler = int (*)(int iDeviceError);

    bool Open(const char* szName);
    void Close();
    bool IsOpen() const { return m_pStream != nullptr; }
    int64_t GetSize() const;
    size_t Read(void* pBuffer, size_t uSize);

    static bool Exists(const char* szName);
    static bool WriteWhole(const char* szName, const void* pBytes, size_t uSize);
    static bool AddDataRoot(const char* szFolder);
    static int GetDataRootCount();
    static DeviceErrorHandler SetDeviceErrorHandler(DeviceErrorHandler pHandler);
    static DeviceErrorHandler GetDeviceErrorHandler();

private:
    IVFileInStream* m_pStream = nullptr; // closed (and deleted) by Close
};
