// Shared pieces of the sound system's fuzz targets: file callbacks that serve the input (and a
// small valid bank for any other .fsb a project names) from memory, and an event system made
// for one input and released after it.
#pragma once

#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodMemory.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace SkarrowFmodFuzz
{
// The file the input is served as; every other .fsb gets this bank.
constexpr const char* BANK_TEXT = "SKARROW-SOUND-BANK 1\nsound a length=0.5\nsound b length=1\nsound loop length=2\n";

struct SServed
{
    const uint8_t* m_pBytes = nullptr;
    size_t m_uSize = 0;
    std::string m_sInputName;
};

inline SServed& Served()
{
    static SServed s_Served;
    return s_Served;
}

struct SOpenFile
{
    const uint8_t* m_pBytes;
    size_t m_uSize;
    size_t m_uPosition;
};

inline FMOD_RESULT Open(const char* szName, int, unsigned int* puSize, void** ppHandle, void**)
{
    SOpenFile* pFile = nullptr;
    const size_t uLength = std::strlen(szName);
    if (Served().m_sInputName == szName)
        pFile = new SOpenFile{Served().m_pBytes, Served().m_uSize, 0};
    else if (uLength > 4 && std::strcmp(szName + uLength - 4, ".fsb") == 0)
        pFile = new SOpenFile{reinterpret_cast<const uint8_t*>(BANK_TEXT), std::strlen(BANK_TEXT), 0};
    else
        return FMOD_ERR_FILE_NOTFOUND;
    *puSize = static_cast<unsigned int>(pFile->m_uSize);
    *ppHandle = pFile;
    return FMOD_OK;
}

inline FMOD_RESULT Close(void* pHandle, void*)
{
    delete static_cast<SOpenFile*>(pHandle);
    return FMOD_OK;
}

inline FMOD_RESULT Read(void* pHandle, void* pBuffer, unsigned int uSize, unsigned int* puRead, void*)
{
    SOpenFile* pFile = static_cast<SOpenFile*>(pHandle);
    const size_t uLeft = pFile->m_uSize - pFile->m_uPosition;
    const size_t uCopy = uSize < uLeft ? uSize : uLeft;
    if (uCopy > 0)
        std::memcpy(pBuffer, pFile->m_pBytes + pFile->m_uPosition, uCopy);
    pFile->m_uPosition += uCopy;
    *puRead = static_cast<unsigned int>(uCopy);
    return uCopy == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

inline FMOD_RESULT Seek(void* pHandle, unsigned int uPosition, void*)
{
    SOpenFile* pFile = static_cast<SOpenFile*>(pHandle);
    if (uPosition > pFile->m_uSize)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    pFile->m_uPosition = uPosition;
    return FMOD_OK;
}

// The pool the targets run in: small, so that loads also meet a full memory.
inline void Initialize()
{
    static unsigned char s_aPool[2 * 1024 * 1024];
    FMOD_Memory_Initialize(s_aPool, sizeof(s_aPool), nullptr, nullptr, nullptr);
    FmodTestAccess::UseTestClock(0.0);
}

inline int CurrentMemory()
{
    int iCurrent = 0;
    FMOD_Memory_GetStats(&iCurrent, nullptr);
    return iCurrent;
}

// An event system for one input, reading files from memory.
inline FMOD::EventSystem* CreateEventSystem()
{
    FMOD::EventSystem* pEventSystem = nullptr;
    if (FMOD_EventSystem_Create(&pEventSystem) != FMOD_OK)
        return nullptr;
    pEventSystem->init(64, 0, nullptr, 0);
    FMOD::System* pSystem = nullptr;
    pEventSystem->getSystemObject(&pSystem);
    pSystem->setFileSystem(Open, Close, Read, Seek, 4096);
    return pEventSystem;
}
} // namespace SkarrowFmodFuzz
