// How the sound system reads files: through the program's file callbacks when it installed
// them (System::setFileSystem), otherwise from the working folder. Readers never take more
// than they are allowed: a file larger than its format's limit is refused before it is read.
#pragma once

#include "Platform/FMOD/FmodTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SFmodFileCallbacks
{
    FMOD_FILE_OPENCALLBACK m_pOpen = nullptr;
    FMOD_FILE_CLOSECALLBACK m_pClose = nullptr;
    FMOD_FILE_READCALLBACK m_pRead = nullptr;
    FMOD_FILE_SEEKCALLBACK m_pSeek = nullptr;

    bool IsSet() const { return m_pOpen && m_pClose && m_pRead && m_pSeek; }
};

// One open file. Closed by its destructor.
class CFmodFile
{
public:
    explicit CFmodFile(const SFmodFileCallbacks& callbacks) : m_Callbacks(callbacks) {}
    ~CFmodFile() { Close(); }
    CFmodFile(const CFmodFile&) = delete;
    CFmodFile& operator=(const CFmodFile&) = delete;

    FMOD_RESULT Open(const char* szName);
    // Reads up to uSize bytes; FMOD_ERR_FILE_EOF when none could be read.
    FMOD_RESULT Read(void* pBuffer, size_t uSize, size_t* puRead);
    // Reads exactly uSize bytes, or fails (FMOD_ERR_FILE_EOF) without saying how many came.
    FMOD_RESULT ReadExactly(void* pBuffer, size_t uSize);
    // From the start of the file.
    FMOD_RESULT Seek(uint32_t uPosition);
    void Close();
    uint32_t GetSize() const { return m_uSize; }

private:
    SFmodFileCallbacks m_Callbacks;
    void* m_pHandle = nullptr;   // callback handle, or the FILE*
    void* m_pUserData = nullptr; // as the open callback set it
    bool m_bOpen = false;
    uint32_t m_uSize = 0;        // bytes
};

// Reads a whole file of at most uMaxBytes bytes. A larger file is FMOD_ERR_FILE_BAD (reported).
FMOD_RESULT FmodReadWholeFile(const SFmodFileCallbacks& callbacks, const char* szName, size_t uMaxBytes, std::string& sBytes);
