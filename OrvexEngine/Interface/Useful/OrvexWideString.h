// The engine layer's UTF-16 text: localised texts, message screens, HUD lines. Code units are
// char16_t (never wchar_t, which is 32 bits here); the text is always terminated, so
// GetBuffer can be handed to anything that takes a null-terminated UTF-16 text. Also the one
// UTF-16 formatter of the engine layer.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

class OrvexWideString
{
public:
    OrvexWideString() = default;
    // A null text gives the empty text.
    OrvexWideString(const char16_t* szText);
    OrvexWideString(const char16_t* pText, int32_t iLength);
    explicit OrvexWideString(std::u16string sText) : m_sText(std::move(sText)) {}

    // A null text gives the empty text.
    OrvexWideString& operator=(const char16_t* szText);

    bool operator==(const OrvexWideString& other) const { return m_sText == other.m_sText; }
    bool operator!=(const OrvexWideString& other) const { return m_sText != other.m_sText; }
    // Equality with a null-terminated text; null counts as empty.
    bool operator==(const char16_t* szText) const;
    bool operator!=(const char16_t* szText) const { return !(*this == szText); }

    OrvexWideString& operator+=(const OrvexWideString& other);
    OrvexWideString& operator+=(const char16_t* szText);
    OrvexWideString& operator+=(char16_t cCharacter);

    // The terminated UTF-16 units; never null.
    const char16_t* GetBuffer() const { return m_sText.c_str(); }
    // Length in UTF-16 units.
    int32_t GetLength() const { return static_cast<int32_t>(m_sText.size()); }
    bool IsEmpty() const { return m_sText.empty(); }
    void Reset() { m_sText.clear(); }
    // The unit at a position; the caller keeps it below the length.
    char16_t operator[](int32_t iIndex) const { return m_sText[static_cast<size_t>(iIndex)]; }
    const std::u16string& GetStdString() const { return m_sText; }

    // The units from iStart to iStart + iCount - 1. A count of 0 or less gives the empty text;
    // a position at or past the end reports and ends the copy there.
    OrvexWideString SubStr(int32_t iStart, int32_t iCount) const;

    // Replaces the text with the formatted one (see OrvexWideVFormat).
    void Format(const char16_t* szFormat, ...);

    // UTF-8 conversions. Unpaired surrogates and invalid UTF-8 become U+FFFD.
    static OrvexWideString FromUtf8(const char* szText);
    static OrvexWideString FromUtf8(const std::string& sText) { return FromUtf8(sText.c_str()); }
    std::string ToUtf8() const { return ToUtf8(m_sText.c_str()); }
    // A null text gives the empty text.
    static std::string ToUtf8(const char16_t* szText);

    // Length of a null-terminated UTF-16 text; 0 for null.
    static int32_t Length(const char16_t* szText);

private:
    std::u16string m_sText;
};

// printf-style formatting into UTF-16, as the engine layer's wide formatter does it:
//   %ls and %s  a UTF-16 text (const char16_t*)      %hs  a narrow text (const char*, UTF-8)
//   %d %i       int (hd, ld, lld accepted)             %u %x %X  unsigned int (same lengths)
//   %f %g %e    double                                 %c   one UTF-16 unit      %%  a percent
// with flags (- + 0 space #), width and precision (also as *). A null text is formatted as
// the empty text. Numbers are written in the "C" locale's form. Unknown conversions are
// copied as they stand. Returns the length of the result.
int32_t OrvexWideVFormat(OrvexWideString& sResult, const char16_t* szFormat, va_list args);
OrvexWideString OrvexWideFormat(const char16_t* szFormat, ...);
