// Keys of the engine layer's hash tables. A table only ever asks a key for its hash and
// whether it equals another key of the same class.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class IOrvexHashKey
{
public:
    virtual ~IOrvexHashKey() = default;
    virtual int32_t GetHash() const = 0;
    // The other key must be of the same class; a key of another class is never equal.
    virtual bool Equals(const IOrvexHashKey& other) const = 0;
};

// A text key. It carries its hash: building a key from a text computes the hash once, and a
// table never recomputes it. Whoever changes the text recomputes the hash (SetText does). The
// text is kept in the key itself up to INLINE_TEXT_BYTES bytes (names of objects, sounds and
// files), so that making a key to look one up allocates nothing; a longer text takes a block
// of its own.
class CStringHashtableKey : public IOrvexHashKey
{
public:
    // Hash of an empty text.
    static constexpr int32_t kEmptyHash = 5381;
    // The longest text kept in the key itself, in bytes (the key is then 64 bytes).
    static constexpr size_t INLINE_TEXT_BYTES = 39;

    // Empty text, hash -1.
    CStringHashtableKey() { m_acInline[0] = 0; }
    // A null text gives the empty text. The hash is Compute's, taken from the text given (the
    // copy just written would be read back before the writes settle).
    explicit CStringHashtableKey(const char* szText) { SetNewText(szText, szText ? std::strlen(szText) : 0); }
    explicit CStringHashtableKey(const OrvexString& sText)
    {
        SetNewText(sText.GetBuffer(), static_cast<size_t>(sText.GetLength()));
    }
    CStringHashtableKey(const CStringHashtableKey& other) : IOrvexHashKey(other), m_iHash(other.m_iHash)
    {
        Assign(other.m_pText, other.m_uLength);
    }
    // The other key is left empty, with the default key's hash.
    CStringHashtableKey(CStringHashtableKey&& other) noexcept : IOrvexHashKey(other) { Take(other); }
    CStringHashtableKey& operator=(const CStringHashtableKey& other);
    CStringHashtableKey& operator=(CStringHashtableKey&& other) noexcept;
    ~CStringHashtableKey() override { Free(); }

    int32_t GetHash() const final { return m_iHash; }
    bool Equals(const IOrvexHashKey& other) const override;
    bool Equals(const CStringHashtableKey& other) const
    {
        return m_uLength == other.m_uLength && SameBytes(m_pText, other.m_pText, m_uLength);
    }
    // djb2 of the text (see ComputeHash); does not change the cached hash.
    virtual int32_t Compute() const { return ComputeHash(m_pText, m_uLength); }

    // The text, ended by a zero byte, and its length in bytes.
    const char* GetText() const { return m_pText; }
    size_t GetLength() const { return m_uLength; }
    // Changes the text and recomputes the cached hash.
    void SetText(const char* szText);

    // djb2 over the bytes, each taken as a signed 8-bit value: h = 5381, h = h x 33 + b with
    // 32-bit wrap-around; the result is |h| (-2147483648 stays as it is). An empty text gives
    // 5381. Shared with the other tables keyed by narrow texts.
    static int32_t ComputeHash(const char* pBytes, size_t iLength);
    static int32_t ComputeHash(const char* szText);

    // Whether uLength bytes at two places are the same; texts of 4 to 32 bytes by a few
    // overlapping word compares in place of a call, none reading outside the bytes given.
    static bool SameBytes(const char* pFirst, const char* pSecond, size_t uLength)
    {
        if (uLength >= 8 && uLength <= 32)
        {
            // The first and last 8 (16 past 16 bytes), which together cover every byte.
            uint64_t uDifference = Word8(pFirst) ^ Word8(pSecond);
            uDifference |= Word8(pFirst + uLength - 8) ^ Word8(pSecond + uLength - 8);
            if (uLength > 16)
            {
                uDifference |= Word8(pFirst + 8) ^ Word8(pSecond + 8);
                uDifference |= Word8(pFirst + uLength - 16) ^ Word8(pSecond + uLength - 16);
            }
            return uDifference == 0;
        }
        if (uLength >= 4 && uLength < 8)
            return ((Word4(pFirst) ^ Word4(pSecond)) | (Word4(pFirst + uLength - 4) ^ Word4(pSecond + uLength - 4))) == 0;
        return uLength == 0 || std::memcmp(pFirst, pSecond, uLength) == 0;
    }

private:
    static uint64_t Word8(const char* p)
    {
        uint64_t uWord;
        std::memcpy(&uWord, p, sizeof(uWord));
        return uWord;
    }
    static uint32_t Word4(const char* p)
    {
        uint32_t uWord;
        std::memcpy(&uWord, p, sizeof(uWord));
        return uWord;
    }
    // The text and its hash, into a key being made (its own room, no block yet).
    void SetNewText(const char* pText, size_t uLength)
    {
        m_iHash = ComputeHash(pText, uLength);
        if (pText && uLength <= INLINE_TEXT_BYTES)
        {
            CopyShortText(m_acInline, pText, uLength);
            m_acInline[uLength] = 0;
            m_uLength = static_cast<uint32_t>(uLength);
            return;
        }
        AssignAnyText(pText, uLength);
    }
    // The text and its hash.
    void SetText(const char* pText, size_t uLength)
    {
        m_iHash = ComputeHash(pText, uLength);
        Assign(pText, uLength);
    }
    // Copies the text in (its bytes, then a zero), in the key itself when it fits.
    void Assign(const char* pText, size_t uLength)
    {
        // The common case at once: a short text from elsewhere into a key without a block.
        if (pText && uLength <= INLINE_TEXT_BYTES && m_pText == m_acInline &&
            (pText + uLength < m_acInline || pText > m_acInline + INLINE_TEXT_BYTES))
        {
            CopyShortText(m_acInline, pText, uLength);
            m_acInline[uLength] = 0;
            m_uLength = static_cast<uint32_t>(uLength);
            return;
        }
        AssignAnyText(pText, uLength);
    }
    // Copies uLength bytes (at most INLINE_TEXT_BYTES) that do not overlap the room, in place
    // of a call: at most three moves of a fixed size that may overlap each other, none reading
    // or writing outside the bytes given.
    static void CopyShortText(char* pRoom, const char* pText, size_t uLength)
    {
        if (uLength >= 16)
        {
            std::memcpy(pRoom, pText, 16);
            if (uLength > 32)
                std::memcpy(pRoom + 16, pText + 16, 16);
            std::memcpy(pRoom + uLength - 16, pText + uLength - 16, 16);
        }
        else if (uLength >= 8)
        {
            std::memcpy(pRoom, pText, 8);
            std::memcpy(pRoom + uLength - 8, pText + uLength - 8, 8);
        }
        else if (uLength >= 4)
        {
            std::memcpy(pRoom, pText, 4);
            std::memcpy(pRoom + uLength - 4, pText + uLength - 4, 4);
        }
        else if (uLength > 0)
        {
            pRoom[0] = pText[0];
            pRoom[uLength / 2] = pText[uLength / 2];
            pRoom[uLength - 1] = pText[uLength - 1];
        }
    }
    // The same for any text: the key's own, or one that needs a block.
    void AssignAnyText(const char* pText, size_t uLength);
    // Takes the other key's text, leaving it the default key.
    void Take(CStringHashtableKey& other) noexcept;
    // Lets go of a text block of the key's own.
    void Free()
    {
        if (m_pText != m_acInline)
            delete[] m_pText;
        m_pText = m_acInline;
    }

    char* m_pText = m_acInline;  // m_acInline, or a block of its own for a longer text
    uint32_t m_uLength = 0;      // bytes of the text
    int32_t m_iHash = -1;        // cached hash; -1 for the default key
    char m_acInline[INLINE_TEXT_BYTES + 1];
};

// A text to look up in a table of CStringHashtableKey keys without copying it: it hashes the
// text as a string key does and compares with stored keys in place. It only points at the
// text, which must outlive it; use it for Find (OrvexHashTable::FindByView), never to store.
class CStringHashtableKeyView
{
public:
    // A null text is the empty text.
    explicit CStringHashtableKeyView(const char* szText)
        : m_pText(szText ? szText : ""), m_iLength(std::strlen(m_pText)), m_iHash(CStringHashtableKey::ComputeHash(m_pText, m_iLength))
    {
    }
    explicit CStringHashtableKeyView(const OrvexString& sText)
        : m_pText(sText.GetBuffer()), m_iLength(static_cast<size_t>(sText.GetLength())),
          m_iHash(CStringHashtableKey::ComputeHash(m_pText, m_iLength))
    {
    }

    int32_t GetHash() const { return m_iHash; }
    // Exact equality with the stored key's text.
    bool Equals(const CStringHashtableKey& key) const
    {
        return key.GetLength() == m_iLength && CStringHashtableKey::SameBytes(key.GetText(), m_pText, m_iLength);
    }

private:
    const char* m_pText;
    size_t m_iLength;
    int32_t m_iHash;
};

// An address key; hashes the low 32 bits of the address, compares the whole address.
class CPointerHashtableKey : public IOrvexHashKey
{
public:
    explicit CPointerHashtableKey(const void* pPointer = nullptr) : m_pPointer(pPointer) {}

    int32_t GetHash() const final { return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_pPointer))); }
    bool Equals(const IOrvexHashKey& other) const override;
    bool Equals(const CPointerHashtableKey& other) const { return m_pPointer == other.m_pPointer; }

    const void* GetPointer() const { return m_pPointer; }

private:
    const void* m_pPointer;
};

// An integer key; its hash is the value.
class CIntHashTableKey : public IOrvexHashKey
{
public:
    explicit CIntHashTableKey(int32_t iValue = 0) : m_iValue(iValue) {}

    int32_t GetHash() const final { return m_iValue; }
    bool Equals(const IOrvexHashKey& other) const override;
    bool Equals(const CIntHashTableKey& other) const { return m_iValue == other.m_iValue; }

    int32_t GetValue() const { return m_iValue; }

private:
    int32_t m_iValue;
};
