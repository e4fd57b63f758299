// The 32-bit fields of the game data's fixed-size blocks (the post-processing settings, the kill
// cameras' steps): little-endian, a real stored by its bits. Callers keep the offsets in range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void PutBlockInt(uint8_t* pBlock, size_t uOffset, int32_t iValue)
{
    const uint32_t uValue = static_cast<uint32_t>(iValue);
    for (int i = 0; i < 4; ++i)
        pBlock[uOffset + i] = static_cast<uint8_t>(uValue >> (8 * i));
}

inline void PutBlockFloat(uint8_t* pBlock, size_t uOffset, float fValue)
{
    uint32_t uBits = 0;
    std::memcpy(&uBits, &fValue, sizeof(uBits));
    PutBlockInt(pBlock, uOffset, static_cast<int32_t>(uBits));
}

inline int32_t GetBlockInt(const uint8_t* pBlock, size_t uOffset)
{
    uint32_t uValue = 0;
    for (int i = 0; i < 4; ++i)
        uValue |= static_cast<uint32_t>(pBlock[uOffset + i]) << (8 * i);
    int32_t iValue = 0;
    std::memcpy(&iValue, &uValue, sizeof(iValue));
    return iValue;
}

inline float GetBlockFloat(const uint8_t* pBlock, size_t uOffset)
{
    const int32_t iBits = GetBlockInt(pBlock, uOffset);
    float fValue = 0.0f;
    std::memcpy(&fValue, &iBits, sizeof(fValue));
    return fValue;
}
