// The fixed-capacity narrow text the configuration records carry in their raw images: N
// characters at most, kept zero-terminated in N + 1 bytes, with the length beside them. A text
// that does not fit is reported ("GDString: too small container. Need %d") and cut to N
// characters. Plain data: copied by value, no heap.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <int N>
class TGDString
{
public:
    static_assert(N > 0, "TGDString: a capacity of at least one character");

    static constexpr int CAPACITY = N;
    // bytes of the characters in an image: N + 1, padded to a multiple of four
    static constexpr size_t IMAGE_TEXT_SIZE = (static_cast<size_t>(N) + 1 + 3) / 4 * 4;
    // bytes of the whole image: the characters, then the 32-bit length
    static constexpr size_t IMAGE_SIZE = IMAGE_TEXT_SIZE + 4;

    TGDString() { Clear(); }
    explicit TGDString(const char* szText)
    {
        Clear();
        copyFromChars(szText);
    }

    void Clear()
    {
        std::memset(m_acText, 0, sizeof(m_acText));
        m_iLength = 0;
    }

    // Copies a C text (null: the empty text); a longer text than N is reported and cut.
    void copyFromChars(const char* szText)
    {
        if (!szText)
        {
            Clear();
            return;
        }
        CopyBytes(szText, std::strlen(szText));
    }
    // The engine text's characters up to its first zero byte, as a C text.
    void copyFromVString(const OrvexString& sText) { copyFromChars(sText.GetBuffer()); }

    // Appends a C text, reporting and cutting what does not fit.
    void append(const char* szText)
    {
        if (!szText)
            return;
        const size_t uAdded = std::strlen(szText);
        const size_t uNeeded = static_cast<size_t>(m_iLength) + uAdded;
        size_t uTaken = uAdded;
        if (uNeeded > static_cast<size_t>(N))
        {
            ReportTooSmall(uNeeded);
            uTaken = static_cast<size_t>(N) - static_cast<size_t>(m_iLength);
        }
        std::memcpy(m_acText + m_iLength, szText, uTaken);
        m_iLength += static_cast<int32_t>(uTaken);
        m_acText[m_iLength] = 0;
    }

    const char* c_str() const { return m_acText; }
    const char* GetBuffer() const { return m_acText; }
    int32_t GetLength() const { return m_iLength; }
    bool IsEmpty() const { return m_iLength == 0; }
    OrvexString ToVString() const { return OrvexString(m_acText); }

    bool operator==(const TGDString& other) const
    {
        return m_iLength == other.m_iLength && std::memcmp(m_acText, other.m_acText, sizeof(m_acText)) == 0;
    }
    bool operator!=(const TGDString& other) const { return !(*this == other); }
    bool operator==(const char* szText) const { return std::strcmp(m_acText, szText ? szText : "") == 0; }
    bool operator!=(const char* szText) const { return !(*this == szText); }

    // The raw bytes of the characters (N + 1, the last always zero), for the image writer.
    const char* GetCharacters() const { return m_acText; }

    // Takes the text of an image: uSize character bytes (at most N + 1) and the stored length.
    // False, and the text left empty, when the characters hold no terminator within N + 1
    // bytes, the length is outside 0 .. N or it differs from the text's.
    bool SetFromImage(const char* pCharacters, size_t uSize, int32_t iLength)
    {
        Clear();
        const size_t uText = ImageTextLength(pCharacters, uSize, iLength);
        if (uText > static_cast<size_t>(N))
            return false;
        std::memcpy(m_acText, pCharacters, uText);
        m_iLength = iLength;
        return true;
    }
    // Whether SetFromImage would take these bytes, without taking them.
    static bool IsImageSound(const char* pCharacters, size_t uSize, int32_t iLength)
    {
        return ImageTextLength(pCharacters, uSize, iLength) <= static_cast<size_t>(N);
    }

private:
    // The length of the image's text when the image is sound; above N otherwise.
    static size_t ImageTextLength(const char* pCharacters, size_t uSize, int32_t iLength)
    {
        if (uSize > static_cast<size_t>(N) + 1)
            uSize = static_cast<size_t>(N) + 1;
        const void* pEnd = std::memchr(pCharacters, 0, uSize);
        if (!pEnd || iLength < 0 || iLength > N)
            return static_cast<size_t>(N) + 1;
        const size_t uText = static_cast<size_t>(static_cast<const char*>(pEnd) - pCharacters);
        return uText == static_cast<size_t>(iLength) ? uText : static_cast<size_t>(N) + 1;
    }

    void CopyBytes(const char* pText, size_t uLength)
    {
        Clear();
        if (uLength > static_cast<size_t>(N))
        {
            ReportTooSmall(uLength);
            uLength = static_cast<size_t>(N);
        }
        std::memcpy(m_acText, pText, uLength);
        m_iLength = static_cast<int32_t>(uLength);
    }

    static void ReportTooSmall(size_t uNeeded)
    {
        ORVEX_REPORT("TGDString::copyFromChars", "GDString: too small container. Need %d", static_cast<int>(uNeeded));
    }

    char m_acText[N + 1];
    int32_t m_iLength;
};
