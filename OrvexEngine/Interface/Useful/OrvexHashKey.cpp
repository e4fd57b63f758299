#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// 33^n, wrapping as 32-bit unsigned numbers do.
constexpr uint32_t PowerOf33(int n)
{
    uint32_t uPower = 1u;
    for (int i = 0; i < n; ++i)
        uPower *= 33u;
    return uPower;
}
constexpr uint32_t kPowersOf33[9] = {PowerOf33(0), PowerOf33(1), PowerOf33(2), PowerOf33(3), PowerOf33(4),
                                     PowerOf33(5), PowerOf33(6), PowerOf33(7), PowerOf33(8)};

// A byte as the hash adds it: a signed 8-bit value widened, then taken modulo 2^32.
inline uint32_t SignedByte(char cByte) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(cByte))); }

#if defined(__SSE2__)
// The weights of a 16-byte block, 33^(15 - j) for byte j, each split into two signed 16-bit
// halves, w = high x 2^16 + low (mod 2^32), so that 16-bit multiply-adds give the weighted sum.
struct SBlockWeights
{
    alignas(16) int16_t m_aiLow[16];
    alignas(16) int16_t m_aiHigh[16];
};
constexpr SBlockWeights MakeBlockWeights()
{
    SBlockWeights weights{};
    for (int j = 0; j < 16; ++j)
    {
        const uint32_t uWeight = PowerOf33(15 - j);
        const uint32_t uLow = uWeight & 0xFFFFu;
        const int32_t iLow = uLow >= 0x8000u ? static_cast<int32_t>(uLow) - 0x10000 : static_cast<int32_t>(uLow);
        const uint32_t uHigh = ((uWeight - static_cast<uint32_t>(iLow)) >> 16) & 0xFFFFu;
        weights.m_aiLow[j] = static_cast<int16_t>(iLow);
        weights.m_aiHigh[j] = static_cast<int16_t>(uHigh >= 0x8000u ? static_cast<int32_t>(uHigh) - 0x10000 : static_cast<int32_t>(uHigh));
    }
    return weights;
}
constexpr SBlockWeights kBlockWeights = MakeBlockWeights();
constexpr uint32_t kPowerOf33For16 = PowerOf33(16);
constexpr uint32_t kEmptyHashTimes33For16 = static_cast<uint32_t>(CStringHashtableKey::kEmptyHash) * PowerOf33(16);

// b0 x 33^15 + b1 x 33^14 + ... + b15 (mod 2^32) of 16 signed bytes.
inline uint32_t WeightedBlockSum(const char* p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Each byte widened to 16 bits with its sign.
    const __m128i first = _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);
    const __m128i second = _mm_srai_epi16(_mm_unpackhi_epi8(bytes, bytes), 8);
    const __m128i* pLow = reinterpret_cast<const __m128i*>(kBlockWeights.m_aiLow);
    const __m128i* pHigh = reinterpret_cast<const __m128i*>(kBlockWeights.m_aiHigh);
    const __m128i low = _mm_add_epi32(_mm_madd_epi16(first, _mm_load_si128(pLow)), _mm_madd_epi16(second, _mm_load_si128(pLow + 1)));
    const __m128i high = _mm_add_epi32(_mm_madd_epi16(first, _mm_load_si128(pHigh)), _mm_madd_epi16(second, _mm_load_si128(pHigh + 1)));
    __m128i sum = _mm_add_epi32(low, _mm_slli_epi32(high, 16));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
}
#endif
} // namespace

bool CStringHashtableKey::Equals(const IOrvexHashKey& other) const
{
    const CStringHashtableKey* pOther = dynamic_cast<const CStringHashtableKey*>(&other);
    return pOther && Equals(*pOther);
}

CStringHashtableKey& CStringHashtableKey::operator=(const CStringHashtableKey& other)
{
    if (this != &other)
    {
        Assign(other.m_pText, other.m_uLength);
        m_iHash = other.m_iHash;
    }
    return *this;
}

CStringHashtableKey& CStringHashtableKey::operator=(CStringHashtableKey&& other) noexcept
{
    if (this != &other)
    {
        Free();
        Take(other);
    }
    return *this;
}

void CStringHashtableKey::AssignAnyText(const char* pText, size_t uLength)
{
    if (!pText)
        uLength = 0;
    // The text may be this key's own: the new room is filled before the old one goes.
    char* pRoom = uLength <= INLINE_TEXT_BYTES ? m_acInline : new char[uLength + 1];
    if (uLength > 0 && pRoom != pText)
        std::memmove(pRoom, pText, uLength);
    pRoom[uLength] = 0;
    if (m_pText != m_acInline && m_pText != pRoom)
        delete[] m_pText;
    m_pText = pRoom;
    m_uLength = static_cast<uint32_t>(uLength);
}

void CStringHashtableKey::Take(CStringHashtableKey& other) noexcept
{
    m_uLength = other.m_uLength;
    m_iHash = other.m_iHash;
    if (other.m_pText == other.m_acInline)
    {
        std::memcpy(m_acInline, other.m_acInline, m_uLength + 1);
        m_pText = m_acInline;
    }
    else
    {
        m_pText = other.m_pText;
    }
    other.m_pText = other.m_acInline;
    other.m_acInline[0] = 0;
    other.m_uLength = 0;
    other.m_iHash = -1;
}

void CStringHashtableKey::SetText(const char* szText) { SetText(szText, szText ? std::strlen(szText) : 0); }

int32_t CStringHashtableKey::ComputeHash(const char* pBytes, size_t iLength)
{
    if (!pBytes || iLength == 0)
        return kEmptyHash;
    // Unsigned arithmetic wraps as the 32-bit signed sum would; bytes are signed on purpose.
    // n steps h = h x 33 + b at once: h x 33^n + b0 x 33^(n-1) + ... + b(n-1), the same sum with
    // one multiplication on the running hash per block instead of one per byte.
    const uint32_t* const P = kPowersOf33;
    uint32_t uHash = static_cast<uint32_t>(kEmptyHash);
    const char* p = pBytes;
    const char* const pEnd = pBytes + iLength;
#if defined(__SSE2__)
    if (pEnd - p >= 16)
    {
        // The first block's start is known: 5381 x 33^16, one multiplication less on the way.
        uHash = kEmptyHashTimes33For16 + WeightedBlockSum(p);
        p += 16;
    }
    for (; pEnd - p >= 16; p += 16)
        uHash = uHash * kPowerOf33For16 + WeightedBlockSum(p);
#endif
    for (; pEnd - p >= 8; p += 8)
    {
        const uint32_t uHigh = SignedByte(p[0]) * P[7] + SignedByte(p[1]) * P[6] + SignedByte(p[2]) * P[5] + SignedByte(p[3]) * P[4];
        const uint32_t uLow = SignedByte(p[4]) * P[3] + SignedByte(p[5]) * P[2] + SignedByte(p[6]) * P[1] + SignedByte(p[7]);
        uHash = uHash * P[8] + (uHigh + uLow);
    }
    if (pEnd - p >= 4)
    {
        uHash = uHash * P[4] + (SignedByte(p[0]) * P[3] + SignedByte(p[1]) * P[2] + SignedByte(p[2]) * P[1] + SignedByte(p[3]));
        p += 4;
    }
    // The last one to three bytes with one multiplication of the running hash.
    switch (pEnd - p)
    {
    case 3:
        uHash = uHash * P[3] + (SignedByte(p[0]) * P[2] + SignedByte(p[1]) * P[1] + SignedByte(p[2]));
        break;
    case 2:
        uHash = uHash * P[2] + (SignedByte(p[0]) * P[1] + SignedByte(p[1]));
        break;
    case 1:
        uHash = uHash * P[1] + SignedByte(p[0]);
        break;
    default:
        break;
    }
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
