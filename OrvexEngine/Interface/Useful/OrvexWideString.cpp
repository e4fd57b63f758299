/*
 * Holds UTF-16 text and formats it in the manner of printf without the C library's wide functions.
 * OrvexWideVFormat walks the format, gathers each conversion into an SFormatField, reads the
 * matching argument and passes both to an Append helper. The helpers turn the value into a sign or
 * base prefix and a body, and AppendField pads these to the width. Format and OrvexWideFormat only
 * wrap that walk. Output gathers in a separate string and replaces the target at the end, so an
 * argument may point into the text being replaced.
 */
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/SubStr.h"
#include "Platform/Win32/Utf.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// One conversion of a format text: flags, width and precision.
struct SFormatField
{
    // The five flags stand for '-', '+', space, '0' and '#'. When they compete, left alignment
    // wins over zero padding and plus wins over space.
    bool m_bLeft = false;
    bool m_bPlus = false;
    bool m_bSpace = false;
    bool m_bZero = false;
    bool m_bAlternate = false;
    // A minimum only: a longer field is never cut to it.
    int m_iWidth = 0;
    int m_iPrecision = -1; // -1: not given
    int m_iLength = 0;     // 0 none, 1 h, 2 hh, 3 l, 4 ll, 5 z, 6 L
};

// Pads a converted field to the width and appends it. sPrefix (sign, 0x) stays in front of
// zero padding.
void AppendField(std::u16string& sOut, const SFormatField& field, const std::u16string& sPrefix,
                 const std::u16string& sBody, bool bZeroPadAllowed)
{
    // The prefix counts towards the width. With width 6, prefix "-" and body "42", the padding is
    // 3: zero padding gives "-00042", plain padding puts three spaces before "-42", and left
    // alignment puts them after it.
    const int iLength = static_cast<int>(sPrefix.size() + sBody.size());
    const int iPad = std::max(0, field.m_iWidth - iLength);
    if (field.m_bLeft)
    {
        sOut += sPrefix;
        sOut += sBody;
        sOut.append(static_cast<size_t>(iPad), u' ');
    }
    else if (field.m_bZero && bZeroPadAllowed)
    {
        sOut += sPrefix;
        sOut.append(static_cast<size_t>(iPad), u'0');
        sOut += sBody;
    }
    else
    {
        sOut.append(static_cast<size_t>(iPad), u' ');
        sOut += sPrefix;
        sOut += sBody;
    }
}

// Each byte becomes one UTF-16 unit with no decoding, which suits the ASCII digits to_chars
// writes; UTF-8 text goes through FromUtf8 instead. The step through unsigned char keeps a byte
// above 127 from being sign-extended.
std::u16string Widen(const char* pBegin, const char* pEnd)
{
    std::u16string s;
    for (const char* p = pBegin; p < pEnd; ++p)
        s += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return s;
}

// Takes the magnitude and the sign apart, so one unsigned path serves both signed and unsigned
// conversions.
void AppendInteger(std::u16string& sOut, const SFormatField& field, unsigned long long uMagnitude, bool bNegative,
                   int iBase, bool bUpper)
{
    // The longest case in use is octal, 22 digits for a 64-bit value. to_chars writes no
    // terminating zero, so the end comes from result.ptr.
    char szDigits[72];
    const auto result = std::to_chars(szDigits, szDigits + sizeof(szDigits), uMagnitude, iBase);
    std::u16string sBody = Widen(szDigits, result.ptr);
    if (bUpper)
        std::transform(sBody.begin(), sBody.end(), sBody.begin(),
                       [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; });
    // Precision is the least number of digits: 5 with precision 3 becomes "005". Zero with
    // precision 0 has no digits at all, though its sign and padding still appear.
    if (field.m_iPrecision >= 0)
    {
        if (field.m_iPrecision == 0 && uMagnitude == 0)
            sBody.clear();
        else if (static_cast<int>(sBody.size()) < field.m_iPrecision)
            sBody.insert(0, static_cast<size_t>(field.m_iPrecision) - sBody.size(), u'0');
    }
    std::u16string sPrefix;
    if (bNegative)
        sPrefix = u"-";
    else if (iBase == 10 && field.m_bPlus)
        sPrefix = u"+";
    else if (iBase == 10 && field.m_bSpace)
        sPrefix = u" ";
    // Zero gets no 0x, even with the '#' flag.
    if (iBase == 16 && field.m_bAlternate && uMagnitude != 0)
        sPrefix = bUpper ? u"0X" : u"0x";
    // A given precision switches zero padding off: "%08.3d" with 5 gives five spaces and "005".
    AppendField(sOut, field, sPrefix, sBody, field.m_iPrecision < 0);
}

void AppendFloat(std::u16string& sOut, const SFormatField& field, double dValue, char cConversion)
{
    const bool bUpper = cConversion == 'F' || cConversion == 'E' || cConversion == 'G';
    const char cLower = static_cast<char>(std::tolower(static_cast<unsigned char>(cConversion)));
    const std::chars_format format = cLower == 'f'   ? std::chars_format::fixed
                                     : cLower == 'e' ? std::chars_format::scientific
                                                     : std::chars_format::general;
    // Six digits is the default when no precision was written. For 'g' the precision counts
    // significant digits, so 0 is raised to 1.
    int iPrecision = field.m_iPrecision < 0 ? 6 : field.m_iPrecision;
    if (cLower == 'g' && iPrecision == 0)
        iPrecision = 1;

    // signbit also sees the sign of negative zero, which a test against 0 would miss: -0.0 with
    // "%f" gives "-0.000000". The sign is taken off here so that AppendField can put zeros between
    // it and the digits.
    const bool bNegative = std::signbit(dValue);
    const double dMagnitude = bNegative ? -dValue : dValue;
    // Large enough for any double in fixed notation with a sane precision.
    char szDigits[400];
    // The cap is what makes the buffer sufficient: the largest double has 309 digits before the
    // point, and with the point and 60 decimals that is 370 of the 400 places. A higher precision
    // gives 60 digits.
    iPrecision = std::min(iPrecision, 60);
    const auto result = std::to_chars(szDigits, szDigits + sizeof(szDigits), dMagnitude, format, iPrecision);
    std::u16string sBody = result.ec == std::errc() ? Widen(szDigits, result.ptr) : std::u16string(u"?");
    if (bUpper)
        std::transform(sBody.begin(), sBody.end(), sBody.begin(),
                       [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; });
    std::u16string sPrefix;
    if (bNegative)
        sPrefix = u"-";
    else if (field.m_bPlus)
        sPrefix = u"+";
    else if (field.m_bSpace)
        sPrefix = u" ";
    // Infinity and NaN come out as words, so they are padded with spaces even when the zero flag
    // is set.
    const bool bFinite = std::isfinite(dValue);
    AppendField(sOut, field, sPrefix, sBody, bFinite);
}

// Precision limits the UTF-16 units copied. The whole text is measured first, so it must be
// terminated even when a precision is given. A null text prints as nothing but is still padded to
// the width.
void AppendWideText(std::u16string& sOut, const SFormatField& field, const char16_t* szText)
{
    std::u16string sBody;
    if (szText)
    {
        int32_t iLength = OrvexWideString::Length(szText);
        if (field.m_iPrecision >= 0)
            iLength = std::min(iLength, field.m_iPrecision);
        sBody.assign(szText, static_cast<size_t>(iLength));
    }
    AppendField(sOut, field, std::u16string(), sBody, false);
}

// Precision here counts bytes of the UTF-8 source, cut before conversion, whereas the width
// applies to the converted UTF-16 text.
void AppendNarrowText(std::u16string& sOut, const SFormatField& field, const char* szText)
{
    std::u16string sBody;
    if (szText)
    {
        size_t uLength = std::strlen(szText);
        if (field.m_iPrecision >= 0)
            uLength = std::min(uLength, static_cast<size_t>(field.m_iPrecision));
        sBody = OrvexWideString::FromUtf8(std::string(szText, uLength)).GetStdString();
    }
    AppendField(sOut, field, std::u16string(), sBody, false);
}
} // namespace

OrvexWideString::OrvexWideString(const char16_t* szText)
{
    if (szText)
        m_sText = szText;
}

// The length decides where the copy ends, so the source needs no terminator; a null text or a
// length of 0 or less leaves the text empty.
OrvexWideString::OrvexWideString(const char16_t* pText, int32_t iLength)
{
    if (pText && iLength > 0)
        m_sText.assign(pText, static_cast<size_t>(iLength));
}

OrvexWideString& OrvexWideString::operator=(const char16_t* szText)
{
    if (!szText)
        m_sText.clear();
    else if (szText < m_sText.data() || szText > m_sText.data() + m_sText.size())
        m_sText = szText;
    else
        m_sText = std::u16string(szText); // a part of this text: copy before assigning
    return *this;
}

// Null compares equal to the empty text.
bool OrvexWideString::operator==(const char16_t* szText) const
{
    if (!szText)
        return m_sText.empty();
    return m_sText == szText;
}

OrvexWideString& OrvexWideString::operator+=(const OrvexWideString& other)
{
    m_sText += other.m_sText;
    return *this;
}

// The temporary copy lets szText point into this very text, whose buffer may move as it grows.
OrvexWideString& OrvexWideString::operator+=(const char16_t* szText)
{
    if (szText)
        m_sText += std::u16string(szText);
    return *this;
}

OrvexWideString& OrvexWideString::operator+=(char16_t cCharacter)
{
    m_sText += cCharacter;
    return *this;
}

OrvexWideString OrvexWideString::SubStr(int32_t iStart, int32_t iCount) const
{
    OrvexWideString sResult;
    sResult.m_sText = OrvexSubStr(m_sText, iStart, iCount, "OrvexWideString::SubStr");
    return sResult;
}

void OrvexWideString::Format(const char16_t* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    OrvexWideVFormat(*this, szFormat, args);
    va_end(args);
}

OrvexWideString OrvexWideString::FromUtf8(const char* szText)
{
    OrvexWideString sResult;
    sResult.m_sText = Utf8ToUtf16(szText);
    return sResult;
}

std::string OrvexWideString::ToUtf8(const char16_t* szText) { return Utf16ToUtf8(szText); }

// Counts UTF-16 units up to the terminator, so a character stored as a surrogate pair counts as
// two. Null counts as 0.
int32_t OrvexWideString::Length(const char16_t* szText)
{
    if (!szText)
        return 0;
    int32_t iLength = 0;
    while (szText[iLength])
        ++iLength;
    return iLength;
}

// Replaces sResult with the formatted text and returns its length in UTF-16 units. The arguments
// are read through a copy of args; the caller still ends its own list. Their types must match the
// conversions, as nothing here can check them.
int32_t OrvexWideVFormat(OrvexWideString& sResult, const char16_t* szFormat, va_list args)
{
    std::u16string sOut;
    if (!szFormat)
    {
        sResult = OrvexWideString();
        return 0;
    }
    va_list argsCopy;
    va_copy(argsCopy, args);
    const char16_t* p = szFormat;
    while (*p)
    {
        if (*p != u'%')
        {
            sOut += *p++;
            continue;
        }
        // Remembers the percent sign so that a conversion which is cut short or unknown can be
        // copied out whole.
        const char16_t* pStart = p++;
        if (*p == u'%')
        {
            sOut += u'%';
            ++p;
            continue;
        }
        SFormatField field;
        // Flags may come in any order and may repeat; the first other character ends them. A
        // leading 0 is therefore taken as a flag, never as part of the width.
        for (;; ++p)
        {
            if (*p == u'-')
                field.m_bLeft = true;
            else if (*p == u'+')
                field.m_bPlus = true;
            else if (*p == u' ')
                field.m_bSpace = true;
            else if (*p == u'0')
                field.m_bZero = true;
            else if (*p == u'#')
                field.m_bAlternate = true;
            else
                break;
        }
        // A negative width from an argument means left alignment: -8 acts as '-' with width 8. A
        // width written in digits is held at 4096 after each digit, so a long run of them cannot
        // overflow the int.
        if (*p == u'*')
        {
            field.m_iWidth = va_arg(argsCopy, int);
            if (field.m_iWidth < 0)
            {
                field.m_bLeft = true;
                field.m_iWidth = -field.m_iWidth;
            }
            ++p;
        }
        else
            while (*p >= u'0' && *p <= u'9')
                field.m_iWidth = std::min(field.m_iWidth * 10 + (*p++ - u'0'), 4096);
        if (*p == u'.')
        {
            ++p;
            // A point with no digits after it means precision 0, not the default; a negative
            // precision from an argument counts as not given.
            field.m_iPrecision = 0;
            if (*p == u'*')
            {
                field.m_iPrecision = va_arg(argsCopy, int);
                if (field.m_iPrecision < 0)
                    field.m_iPrecision = -1;
                ++p;
            }
            else
                while (*p >= u'0' && *p <= u'9')
                    field.m_iPrecision = std::min(field.m_iPrecision * 10 + (*p++ - u'0'), 4096);
        }
        // The length decides which type va_arg reads below. A wrong one would also put every later
        // argument out of step.
        if (*p == u'h')
        {
            ++p;
            field.m_iLength = 1;
            if (*p == u'h')
            {
                ++p;
                field.m_iLength = 2;
            }
        }
        else if (*p == u'l')
        {
            ++p;
            field.m_iLength = 3;
            if (*p == u'l')
            {
                ++p;
                field.m_iLength = 4;
            }
        }
        else if (*p == u'z')
        {
            ++p;
            field.m_iLength = 5;
        }
        else if (*p == u'L')
        {
            ++p;
            field.m_iLength = 6;
        }

        const char16_t cConversion = *p;
        // The format ended inside a conversion: "100%" comes out unchanged. Leaving before the
        // step below keeps p from passing the terminator.
        if (cConversion == 0)
        {
            sOut.append(pStart, p);
            break;
        }
        ++p;
        switch (cConversion)
        {
        // Plain %s takes UTF-16 text; %hs and %S take UTF-8.
        case u's':
            if (field.m_iLength == 1 || field.m_iLength == 2)
                AppendNarrowText(sOut, field, va_arg(argsCopy, const char*));
            else
                AppendWideText(sOut, field, va_arg(argsCopy, const char16_t*));
            break;
        case u'S':
            AppendNarrowText(sOut, field, va_arg(argsCopy, const char*));
            break;
        case u'c':
        {
            // Characters are promoted to int when passed through the ellipsis, so they have to be
            // read as int.
            const char16_t cValue = static_cast<char16_t>(va_arg(argsCopy, int));
            AppendField(sOut, field, std::u16string(), std::u16string(1, cValue), false);
            break;
        }
        case u'd':
        case u'i':
        {
            long long iValue;
            if (field.m_iLength == 3)
                iValue = va_arg(argsCopy, long);
            else if (field.m_iLength == 4)
                iValue = va_arg(argsCopy, long long);
            else if (field.m_iLength == 5)
                iValue = static_cast<long long>(va_arg(argsCopy, size_t));
            else
            {
                // Short and char arguments also arrive as int and are cut to their size
                // afterwards: 300 with "%hhd" prints 44.
                iValue = va_arg(argsCopy, int);
                if (field.m_iLength == 1)
                    iValue = static_cast<short>(iValue);
                else if (field.m_iLength == 2)
                    iValue = static_cast<signed char>(iValue);
            }
            const bool bNegative = iValue < 0;
            // Negating as unsigned is defined even for the lowest long long, whose magnitude, 2 to
            // the power 63, does not fit the signed type.
            const unsigned long long uMagnitude =
                bNegative ? 0ULL - static_cast<unsigned long long>(iValue) : static_cast<unsigned long long>(iValue);
            AppendInteger(sOut, field, uMagnitude, bNegative, 10, false);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o':
        {
            unsigned long long uValue;
            if (field.m_iLength == 3)
                uValue = va_arg(argsCopy, unsigned long);
            else if (field.m_iLength == 4)
                uValue = va_arg(argsCopy, unsigned long long);
            else if (field.m_iLength == 5)
                uValue = va_arg(argsCopy, size_t);
            else
            {
                // Read as unsigned int and then narrowed, as in the signed case: 0x1FF with "%hhx"
                // prints ff.
                uValue = va_arg(argsCopy, unsigned int);
                if (field.m_iLength == 1)
                    uValue = static_cast<unsigned short>(uValue);
                else if (field.m_iLength == 2)
                    uValue = static_cast<unsigned char>(uValue);
            }
            const int iBase = cConversion == u'u' ? 10 : cConversion == u'o' ? 8 : 16;
            AppendInteger(sOut, field, uValue, false, iBase, cConversion == u'X');
            break;
        }
        case u'p':
        {
            const uintptr_t uValue = reinterpret_cast<uintptr_t>(va_arg(argsCopy, void*));
            // A pointer prints as lower-case hex with 0x in front; a null pointer prints as a bare
            // 0, because AppendInteger gives zero no prefix.
            SFormatField pointerSpec = field;
            pointerSpec.m_bAlternate = true;
            AppendInteger(sOut, pointerSpec, uValue, false, 16, false);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        {
            // A float argument arrives as double. With 'L' a long double must be read to stay in
            // step, and is then formatted at double precision.
            const double dValue = field.m_iLength == 6 ? static_cast<double>(va_arg(argsCopy, long double))
                                                      : va_arg(argsCopy, double);
            AppendFloat(sOut, field, dValue, static_cast<char>(cConversion));
            break;
        }
        default:
            // Not a conversion this formatter knows: keep the text as it stands.
            sOut.append(pStart, p);
            break;
        }
    }
    va_end(argsCopy);
    // The target changes only now, once every argument has been read.
    sResult = OrvexWideString(std::move(sOut));
    return sResult.GetLength();
}

// Same formatting as Format, but into a new text that is returned.
OrvexWideString OrvexWideFormat(const char16_t* szFormat, ...)
{
    OrvexWideString sResult;
    va_list args;
    va_start(args, szFormat);
    OrvexWideVFormat(sResult, szFormat, args);
    va_end(args);
    return sResult;
}
