// Text conversions of the engine. The system's multibyte code page is UTF-8 on these machines,
// so converting from UTF-8 copies the text (cut to fit, at a character's start).
#pragma once

class VLocale
{
public:
    // Converts iSourceLength bytes of szSource (-1: up to its terminator) into szDest of
    // iDestSize bytes, terminated; the source and destination may be the same buffer. Returns
    // the bytes written without the terminator.
    static int UTF8ToMultiByte(const char* szSource, int iSourceLength, char* szDest, int iDestSize);
};
