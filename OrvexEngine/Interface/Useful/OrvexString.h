// The engine layer's narrow text: file names, paths, keys, event names. Always terminated,
// so GetBuffer can be handed to anything that takes a C string; never null.
#pragma once

#include <cstdint>
#include <string>

class OrvexString
{
public:
    OrvexString() = default;
    // A null text gives the empty text.
    OrvexString(const char* szText) : m_sText(szText ? szText : "") {}
    OrvexString(const char* pText, int32_t iLength);
    OrvexString(std::string sText) : m_sText(std::move(sText)) {}

    // A null text gives the empty text.
    OrvexString& operator=(const char* szText);

    bool operator==(const OrvexString& other) const { return m_sText == other.m_sText; }
    bool operator!=(const OrvexString& other) const { return m_sText != other.m_sText; }
    // Equality with a C string; null counts as empty.
    bool operator==(const char* szText) const { return m_sText == (szText ? szText : ""); }
    bool operator!=(const char* szText) const { return !(*this == szText); }
    bool operator<(const OrvexString& other) const { return m_sText < other.m_sText; }

    OrvexString& operator+=(const OrvexString& other);
    OrvexString& operator+=(const char* szText);
    OrvexString& operator+=(char cCharacter);
    OrvexString operator+(const OrvexString& other) const { return OrvexString(m_sText + other.m_sText); }

    const char* GetBuffer() const { return m_sText.c_str(); }
    const char* AsChar() const { return m_sText.c_str(); }
    int32_t GetLength() const { return static_cast<int32_t>(m_sText.size()); }
    bool IsEmpty() const { return m_sText.empty(); }
    void Reset() { m_sText.clear(); }
    // The character at a position; the caller keeps it below the length.
    char operator[](int32_t iIndex) const { return m_sText[static_cast<size_t>(iIndex)]; }
    // The address of the character at a position from 0 to the length (the length gives the
    // terminating zero, an empty text). A position outside that reports and gives the address
    // of the terminating zero, so the answer is always a text.
    const char* GetCharAddress(int32_t iIndex) const;
    const std::string& GetStdString() const { return m_sText; }

    // The characters from iStart to iStart + iCount - 1. A count of 0 or less gives the empty
    // text; a position at or past the end reports and ends the copy there.
    OrvexString SubStr(int32_t iStart, int32_t iCount) const;

    // Replaces the text with the printf-style formatted one.
    void Format(const char* szFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Case-blind comparison of ASCII letters, as file names compare on Windows.
    bool EqualsNoCase(const char* szText) const;

private:
    std::string m_sText;
};
