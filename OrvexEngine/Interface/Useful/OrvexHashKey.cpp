#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"

#include <cstring>

bool CStringHashtableKey::Equals(const IOrvexHashKey& other) const
{
    const CStringHashtableKey* pOther = dynamic_cast<const CStringHashtableKey*>(&other);
    return pOther && Equals(*pOther);
}

void CStringHashtableKey::SetText(const char* szText)
{
    m_sText = szText;
    m_iHash = Compute();
}

CStringHashtableKeyView::CStringHashtableKeyView(const char* szText)
    : m_pText(szText ? szText : ""), m_iLength(std::strlen(m_pText)), m_iHash(CStringHashtableKey::ComputeHash(m_pText, m_iLength))
{
}

bool CStringHashtableKeyView::Equals(const CStringHashtableKey& key) const
{
    const OrvexString& sText = key.GetText();
    return static_cast<size_t>(sText.GetLength()) == m_iLength && std::memcmp(sText.GetBuffer(), m_pText, m_iLength) == 0;
}

int32_t CStringHashtableKey::ComputeHash(const char* pBytes, size_t iLength)
{
    if (!pBytes || iLength == 0)
        return kEmptyHash;
    // Unsigned arithmetic wraps as the 32-bit signed sum would; bytes are signed on purpose.
    uint32_t uHash = static_cast<uint32_t>(kEmptyHash);
    for (size_t i = 0; i < iLength; ++i)
        uHash = uHash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(pBytes[i])));
    const int32_t iHash = static_cast<int32_t>(uHash);
    if (iHash >= 0 || iHash == INT32_MIN)
        return iHash;
    return -iHash;
}

int32_t CStringHashtableKey::ComputeHash(const char* szText)
{
    return szText ? ComputeHash(szText, std::strlen(szText)) : kEmptyHash;
}

bool CPointerHashtableKey::Equals(const IOrvexHashKey& other) const
{
    const CPointerHashtableKey* pOther = dynamic_cast<const CPointerHashtableKey*>(&other);
    return pOther && Equals(*pOther);
}

bool CIntHashTableKey::Equals(const IOrvexHashKey& other) const
{
    const CIntHashTableKey* pOther = dynamic_cast<const CIntHashTableKey*>(&other);
    return pOther && Equals(*pOther);
}
