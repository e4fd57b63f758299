/*
 * Both directions walk the text to its terminator, gather one code point at a time and hand it to
 * the append helper of the target encoding. The helpers check nothing, so the loops replace
 * surrogates and out-of-range values before calling them. Looking at the next unit never runs past
 * the end: the terminator is neither a low surrogate nor a continuation byte, so it ends a
 * sequence and is not skipped.
 */
#include "Platform/Win32/Utf.h"

#include <cstdint>

namespace
{
bool IsHighSurrogate(uint32_t uUnit) { return uUnit >= 0xD800 && uUnit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t uUnit) { return uUnit >= 0xDC00 && uUnit <= 0xDFFF; }
bool IsSurrogate(uint32_t uUnit) { return uUnit >= 0xD800 && uUnit <= 0xDFFF; }

void AppendUtf8(std::string& sOut, uint32_t uCodePoint)
{
    if (uCodePoint < 0x80)
        sOut += static_cast<char>(uCodePoint);
    else if (uCodePoint < 0x800)
    {
        // U+00E9 becomes C3 A9: its upper bits go behind the lead's marker, its low six behind
        // 0x80.
        sOut += static_cast<char>(0xC0 | (uCodePoint >> 6));
        sOut += static_cast<char>(0x80 | (uCodePoint & 0x3F));
    }
    else if (uCodePoint < 0x10000)
    {
        sOut += static_cast<char>(0xE0 | (uCodePoint >> 12));
        sOut += static_cast<char>(0x80 | ((uCodePoint >> 6) & 0x3F));
        sOut += static_cast<char>(0x80 | (uCodePoint & 0x3F));
    }
    else
    {
        sOut += static_cast<char>(0xF0 | (uCodePoint >> 18));
        sOut += static_cast<char>(0x80 | ((uCodePoint >> 12) & 0x3F));
        sOut += static_cast<char>(0x80 | ((uCodePoint >> 6) & 0x3F));
        sOut += static_cast<char>(0x80 | (uCodePoint & 0x3F));
    }
}

void AppendUtf16(std::u16string& sOut, uint32_t uCodePoint)
{
    if (uCodePoint < 0x10000)
        sOut += static_cast<char16_t>(uCodePoint);
    else
    {
        // U+1F600 leaves 0xF600, whose upper and lower ten bits give the pair D83D DE00.
        uCodePoint -= 0x10000;
        sOut += static_cast<char16_t>(0xD800 | (uCodePoint >> 10));
        sOut += static_cast<char16_t>(0xDC00 | (uCodePoint & 0x3FF));
    }
}
} // namespace

std::string Utf16ToUtf8(const char16_t* szText)
{
    std::string sResult;
    if (!szText)
        return sResult;
    for (const char16_t* p = szText; *p; ++p)
    {
        const uint32_t uUnit = *p;
        if (IsHighSurrogate(uUnit) && IsLowSurrogate(p[1]))
        {
            AppendUtf8(sResult, 0x10000 + ((uUnit - 0xD800) << 10) + (static_cast<uint32_t>(p[1]) - 0xDC00));
            // The low half is used up here; left to the loop, it would add a replacement character
            // of its own.
            ++p;
        }
        else if (IsSurrogate(uUnit))
            AppendUtf8(sResult, UTF_REPLACEMENT_CHARACTER);
        else
            AppendUtf8(sResult, uUnit);
    }
    return sResult;
}

std::u16string Utf8ToUtf16(const char* szText)
{
    std::u16string sResult;
    if (!szText)
        return sResult;
    // Bytes are read unsigned because a signed char would make each lead byte negative and pass it
    // as ASCII below.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(szText);
    while (*p)
    {
        const unsigned char c = *p;
        int iMore = 0;
        uint32_t uCodePoint = 0;
        uint32_t uMinimum = 0;
        if (c < 0x80)
        {
            sResult += static_cast<char16_t>(c);
            ++p;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
        {
            iMore = 1;
            uCodePoint = c & 0x1F;
            // The smallest value that needs this length: C0 80 decodes to 0, falls below it and is
            // refused as overlong.
            uMinimum = 0x80;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            iMore = 2;
            uCodePoint = c & 0x0F;
            uMinimum = 0x800;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            iMore = 3;
            uCodePoint = c & 0x07;
            uMinimum = 0x10000;
        }
        else
        {
            // A continuation byte without a lead, or a byte no UTF-8 text holds.
            sResult += UTF_REPLACEMENT_CHARACTER;
            ++p;
            continue;
        }
        ++p;
        // A sequence cut short ends at the first byte that does not continue it; that byte
        // starts the next character (a text's terminator included).
        bool bValid = true;
        for (int i = 0; i < iMore; ++i)
        {
            if ((*p & 0xC0) != 0x80)
            {
                bValid = false;
                break;
            }
            // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
            uCodePoint = (uCodePoint << 6) | (*p & 0x3F);
            ++p;
        }
        // The bytes read so far yield one replacement together: ED A0 80 decodes to the surrogate
        // 0xD800 and gives a single U+FFFD.
        if (!bValid || uCodePoint < uMinimum || uCodePoint > 0x10FFFF || IsSurrogate(uCodePoint))
            sResult += UTF_REPLACEMENT_CHARACTER;
        else
            AppendUtf16(sResult, uCodePoint);
    }
    return sResult;
}
