// A file of the game's data, read through the 3D engine's file manager: it is found in the
// engine's data directories and mounted archives, by a name written with '\' or '/' and
// matched without regard to case, so engine-layer code reads textures and tables where the
// engine finds them without seeing the engine. CDataFile is the face; CDataFileImpl
// (OrvexEngine/Implementation/Engine/DataFileImpl.h) reads through the engine. A file object
// is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class CDataFileImpl;

class CDataFile
{
public:
    // Device errors met while opening a file, and what a handler answers (the engine's values).
    enum EDeviceError : int32_t
    {
        DEVICE_ERROR_READ = 1,      // the medium could not be read
        DEVICE_ERROR_NOT_READY = 2, // the device is not ready (removed, spun down)
    };
    enum EDeviceErrorAnswer : int32_t
    {
        DEVICE_ERROR_FAIL = 0,  // give up: the open fails
        DEVICE_ERROR_RETRY = 1, // try the open again
    };
    // Receives the device error, returns the answer.
    using DeviceErrorHandler = int (*)(int iDeviceError);

    CDataFile();
    // Closes the file.
    ~CDataFile();
    CDataFile(const CDataFile&) = delete;
    CDataFile& operator=(const CDataFile&) = delete;

    // Opens the file for reading (closing one that is open); false, with nothing reported,
    // when no data root holds it. A name that would leave the roots is refused and reported
    // by the engine.
    bool Open(const char* szName);
    void Close();
    bool IsOpen() const;
    // bytes, the file's size; 0 while no file is open
    int64_t GetSize() const;
    // Reads up to uSize bytes; returns how many were read (fewer at the end of the file, 0
    // while no file is open).
    size_t Read(void* pBuffer, size_t uSize);

    static bool Exists(const char* szName);
    // Creates (or replaces) the file in the first data root that can be written and writes the
    // bytes; false when it could not be created or not all bytes were written.
    static bool WriteWhole(const char* szName, const void* pBytes, size_t uSize);
    // Mounts a folder as a data root after those already mounted; false (reported by the
    // engine) when it is not a folder.
    static bool AddDataRoot(const char* szFolder);
    static int GetDataRootCount();

    // The handler that decides, for every device error met while a file opens, whether the
    // open is tried again. Installs one (null: none) and returns the one installed until now.
    static DeviceErrorHandler SetDeviceErrorHandler(DeviceErrorHandler pHandler);
    static DeviceErrorHandler GetDeviceErrorHandler();

private:
    CDataFileImpl* m_pImpl; // owned
};
