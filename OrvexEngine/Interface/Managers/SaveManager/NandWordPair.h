// A value that storage records keep as two 32-bit words: their sum, or the 64-bit value whose
// high half is the first word and low half the second. Both answers are 64-bit, so neither
// wraps.
#pragma once

#include <cstdint>

struct SNandWordPair
{
    uint32_t m_uHigh = 0;
    uint32_t m_uLow = 0;

    uint64_t GetSum() const { return static_cast<uint64_t>(m_uHigh) + m_uLow; }
    uint64_t GetValue64() const { return (static_cast<uint64_t>(m_uHigh) << 32) | m_uLow; }
};
