/*
 * Gives one open file the same open, read, seek and close steps whether its bytes come from the
 * program's callbacks or from the C library. The callback set is copied at construction, so the
 * side that made the handle is also the one that reads and closes it. The whole-file reader builds
 * on this class, checks the size before it allocates, and leaves closing to the destructor on
 * every return.
 */
#include "Platform/FMOD/FmodFile.h"

#include "Platform/FMOD/FmodReport.h"

#include <cstdio>

FMOD_RESULT CFmodFile::Open(const char* szName)
{
    // Runs before the name is checked, so even a refused Open closes the previous file.
    Close();
    if (!szName || !*szName)
        return FMOD_ERR_INVALID_PARAM;
    if (m_Callbacks.IsSet())
    {
        unsigned int uSize = 0;
        void* pHandle = nullptr;
        void* pUserData = nullptr;
        const FMOD_RESULT eResult = m_Callbacks.m_pOpen(szName, 0, &uSize, &pHandle, &pUserData);
        // Members are set only after success, so Close never passes a handle from a failed open to
        // the close callback.
        if (eResult != FMOD_OK)
            return eResult;
        m_pHandle = pHandle;
        m_pUserData = pUserData;
        m_uSize = uSize;
        m_bOpen = true;
        return FMOD_OK;
    }
    std::FILE* pFile = std::fopen(szName, "rb");
    if (!pFile)
        return FMOD_ERR_FILE_NOTFOUND;
    // The size is the offset of the end. The second seek goes back to byte 0, where the first Read
    // must start, and the upper limit keeps later offsets within a long.
    long iSize = -1;
    if (std::fseek(pFile, 0, SEEK_END) == 0)
        iSize = std::ftell(pFile);
    if (iSize < 0 || iSize > 0x7FFFFFFF || std::fseek(pFile, 0, SEEK_SET) != 0)
    {
        std::fclose(pFile);
        return FMOD_ERR_FILE_BAD;
    }
    m_pHandle = pFile;
    m_uSize = static_cast<uint32_t>(iSize);
    m_bOpen = true;
    return FMOD_OK;
}

FMOD_RESULT CFmodFile::Read(void* pBuffer, size_t uSize, size_t* puRead)
{
    *puRead = 0;
    if (!m_bOpen)
        return FMOD_ERR_INVALID_PARAM;
    if (uSize == 0)
        return FMOD_OK;
    if (m_Callbacks.IsSet())
    {
        // A larger request is cut to what the callback is asked for at once, so one Read may fall
        // short and callers loop.
        const unsigned int uAsk = uSize > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<unsigned int>(uSize);
        unsigned int uRead = 0;
        const FMOD_RESULT eResult = m_Callbacks.m_pRead(m_pHandle, pBuffer, uAsk, &uRead, m_pUserData);
        // A callback that claims more than it was asked for is not believed.
        *puRead = uRead > uAsk ? uAsk : uRead;
        // An error that came with some bytes counts as success, so those bytes are not lost.
        if (eResult != FMOD_OK && *puRead == 0)
            return eResult;
        return *puRead == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
    }
    *puRead = std::fread(pBuffer, 1, uSize, static_cast<std::FILE*>(m_pHandle));
    return *puRead == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT CFmodFile::ReadExactly(void* pBuffer, size_t uSize)
{
    unsigned char* pBytes = static_cast<unsigned char*>(pBuffer);
    size_t uDone = 0;
    // On failure the buffer may be partly filled. A size of 0 succeeds without touching the file,
    // even a closed one.
    while (uDone < uSize)
    {
        size_t uRead = 0;
        const FMOD_RESULT eResult = Read(pBytes + uDone, uSize - uDone, &uRead);
        if (eResult != FMOD_OK)
            return eResult == FMOD_ERR_FILE_EOF ? FMOD_ERR_FILE_EOF : eResult;
        uDone += uRead;
    }
    return FMOD_OK;
}

FMOD_RESULT CFmodFile::Seek(uint32_t uPosition)
{
    if (!m_bOpen)
        return FMOD_ERR_INVALID_PARAM;
    if (m_Callbacks.IsSet())
        return m_Callbacks.m_pSeek(m_pHandle, uPosition, m_pUserData);
    return std::fseek(static_cast<std::FILE*>(m_pHandle), static_cast<long>(uPosition), SEEK_SET) == 0
               ? FMOD_OK
               : FMOD_ERR_FILE_COULDNOTSEEK;
}

void CFmodFile::Close()
{
    // Makes repeated calls harmless, such as an explicit Close followed by the destructor's.
    if (!m_bOpen)
        return;
    if (m_Callbacks.IsSet())
        m_Callbacks.m_pClose(m_pHandle, m_pUserData);
    else
        std::fclose(static_cast<std::FILE*>(m_pHandle));
    m_pHandle = nullptr;
    m_pUserData = nullptr;
    m_bOpen = false;
    m_uSize = 0;
}

FMOD_RESULT FmodReadWholeFile(const SFmodFileCallbacks& callbacks, const char* szName, size_t uMaxBytes, std::string& sBytes)
{
    sBytes.clear();
    CFmodFile file(callbacks);
    const FMOD_RESULT eOpen = file.Open(szName);
    if (eOpen != FMOD_OK)
        return eOpen;
    if (file.GetSize() > uMaxBytes)
    {
        FmodReportFile(szName, "%u bytes, more than the %zu bytes a file of its kind may have; not read", file.GetSize(),
                   uMaxBytes);
        return FMOD_ERR_FILE_BAD;
    }
    sBytes.resize(file.GetSize());
    size_t uDone = 0;
    while (uDone < sBytes.size())
    {
        size_t uRead = 0;
        // An error ends the loop just as end of file does: if 600 of 1000 bytes came, the caller
        // gets 600 and FMOD_OK.
        if (file.Read(&sBytes[uDone], sBytes.size() - uDone, &uRead) != FMOD_OK)
            break;
        uDone += uRead;
    }
    // A file that gives fewer bytes than its size said is read as far as it goes.
    sBytes.resize(uDone);
    return FMOD_OK;
}
