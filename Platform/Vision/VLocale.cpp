/*
 * Copies UTF-8 text into a buffer of fixed size, cutting it between characters when it is too
 * long.
 */
#include "Platform/Vision/VLocale.h"

#include <cstring>

int VLocale::UTF8ToMultiByte(const char* szSource, int iSourceLength, char* szDest, int iDestSize)
{
    if (!szDest || iDestSize <= 0)
        return 0;
    if (!szSource)
    {
        szDest[0] = '\0';
        return 0;
    }
    size_t uLength = iSourceLength < 0 ? std::strlen(szSource) : static_cast<size_t>(iSourceLength);
    if (uLength > static_cast<size_t>(iDestSize - 1))
    {
        // One byte is kept for the terminator: three two-byte characters into 6 bytes give 5,
        // inside the third, so 4 are copied.
        uLength = static_cast<size_t>(iDestSize - 1);
        // Never cut a character in two: step back over continuation bytes.
        while (uLength > 0 && (static_cast<unsigned char>(szSource[uLength]) & 0xC0) == 0x80)
            --uLength;
    }
    std::memmove(szDest, szSource, uLength);
    szDest[uLength] = '\0';
    return static_cast<int>(uLength);
}
