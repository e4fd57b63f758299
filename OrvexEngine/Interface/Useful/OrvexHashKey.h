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
// table never recomputes it. Whoever changes the text recomputes the hash (SetText does).
class CStringHashtableKey : public IOrvexHashKey
{
public:
    // Hash of an empty text.
    static constexpr int32_t kEmptyHash = 5381;

    // Empty text, hash -1.
    CStringHashtableKey() = default;
    // A null text gives the empty text.
    explicit CStringHashtableKey(const char* szText) : m_sText(szText) { m_iHash = Compute(); }
    explicit CStringHashtableKey(const OrvexString& sText) : m_sText(sText) { m_iHash = Compute(); }

    int32_t GetHash() const final { return m_iHash; }
    bool Equals(const IOrvexHashKey& other) const override;
    bool Equals(const CStringHashtableKey& other) const { return m_sText == other.m_sText; }
    // djb2 of the text (see ComputeHash); does not change the cached hash.
    virtual int32_t Compute() const { return ComputeHash(m_sText.GetBuffer(), static_cast<size_t>(m_sText.GetLength())); }

    const OrvexString& GetText() const { return m_sText; }
    // Changes the text and recomputes the cached hash.
    void SetText(const char* szText);

    // djb2 over the bytes, each taken as a signed 8-bit value: h = 5381, h = h x 33 + b with
    // 32-bit wrap-around; the result is |h| (-2147483648 stays as it is). An empty text gives
    // 5381. Shared with the other tables keyed by narrow texts.
    static int32_t ComputeHash(const char* pBytes, size_t iLength);
    static int32_t ComputeHash(const char* szText);

private:
    OrvexString m_sText;
    int32_t m_iHash = -1;  // cached hash; -1 for the default key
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
        const OrvexString& sText = key.GetText();
        return static_cast<size_t>(sText.GetLength()) == m_iLength && std::memcmp(sText.GetBuffer(), m_pText, m_iLength) == 0;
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
