/*
 * Builds, joins, cuts, formats and compares narrow text held in one std::string. Null pointers are
 * accepted throughout and count as empty text or as nothing to append. Format measures its output
 * before writing it, and positions outside the text are reported rather than read.
 */
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/SubStr.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

OrvexString::OrvexString(const char* pText, int32_t iLength)
{
    if (pText && iLength > 0)
        m_sText.assign(pText, static_cast<size_t>(iLength));
}

OrvexString& OrvexString::operator=(const char* szText)
{
    m_sText = szText ? szText : "";
    return *this;
}

OrvexString& OrvexString::operator+=(const OrvexString& other)
{
    m_sText += other.m_sText;
    return *this;
}

OrvexString& OrvexString::operator+=(const char* szText)
{
    if (szText)
        m_sText += szText;
    return *this;
}

OrvexString& OrvexString::operator+=(char cCharacter)
{
    m_sText += cCharacter;
    return *this;
}

const char* OrvexString::GetCharAddress(int32_t iIndex) const
{
    // The length itself is accepted: for "abc", 3 gives the terminating zero, while 4 and -1 are
    // reported.
    if (iIndex < 0 || static_cast<size_t>(iIndex) > m_sText.size())
    {
        ORVEX_REPORT("OrvexString::GetCharAddress", "OrvexString::GetCharAddress: index %d out of string array!", iIndex);
        return m_sText.c_str() + m_sText.size();
    }
    return m_sText.c_str() + iIndex;
}

OrvexString OrvexString::SubStr(int32_t iStart, int32_t iCount) const
{
    OrvexString result;
    result.m_sText = OrvexSubStr(m_sText, iStart, iCount, "OrvexString::SubStr");
    return result;
}

void OrvexString::Format(const char* szFormat, ...)
{
    if (!szFormat)
    {
        m_sText.clear();
        return;
    }
    va_list args;
    va_start(args, szFormat);
    // Measuring uses up args, so the writing pass needs its own copy, taken beforehand.
    va_list argsCopy;
    va_copy(argsCopy, args);
    const int iNeeded = std::vsnprintf(nullptr, 0, szFormat, args);
    va_end(args);
    if (iNeeded < 0)
    {
        va_end(argsCopy);
        m_sText.clear();
        return;
    }
    // The count leaves out the terminating zero: "%d" with 42 needs 2, so the buffer holds 3.
    // Writing aside lets an argument point into this text.
    std::vector<char> buffer(static_cast<size_t>(iNeeded) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), szFormat, argsCopy);
    va_end(argsCopy);
    m_sText.assign(buffer.data(), static_cast<size_t>(iNeeded));
}

bool OrvexString::EqualsNoCase(const char* szText) const
{
    const char* szOther = szText ? szText : "";
    size_t i = 0;
    for (; i < m_sText.size() && szOther[i]; ++i)
    {
        char a = m_sText[i];
        char b = szOther[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    // Both texts must end together: "abc" against "abcd" stops at 3 with 'd' left, so they differ.
    return i == m_sText.size() && szOther[i] == '\0';
}
