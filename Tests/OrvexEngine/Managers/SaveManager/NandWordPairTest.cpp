// Two-word storage values: the sum and the 64-bit value, at the ends of the word range.
#include "OrvexEngine/Interface/Managers/SaveManager/NandWordPair.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
// Runs a table of high and low words through SNandWordPair and checks the two ways of joining
// them: added as plain numbers, or with the high word placed above the low one. Each row carries
// its expected results as 64-bit literals, and the instantiation at the end runs the test body
// once per row.
struct SWordPairCase
{
    const char* m_szName;
    uint32_t m_uHigh;
    uint32_t m_uLow;
    uint64_t m_uSum;
    uint64_t m_uValue64;
};

void PrintTo(const SWordPairCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// A high word of 1 adds only 1 to the sum but 2^32 to the value. The last row's sum needs 33 bits:
// added in uint32_t it would come out as 0xFFFFFFFE.
const SWordPairCase WORD_PAIR_CASES[] = {
    {"Zero", 0, 0, 0, 0},
    {"LowWordOnly", 0, 0x89ABCDEFu, 0x89ABCDEFull, 0x89ABCDEFull},
    {"HighWordOnly", 1, 0, 1, 0x100000000ull},
    {"HighAndLowKeepTheirPlaces", 0x01234567u, 0x89ABCDEFu, 0x8ACF1356ull, 0x0123456789ABCDEFull},
    {"SumBeyondThirtyTwoBitsDoesNotWrap", 0xFFFFFFFFu, 0xFFFFFFFFu, 0x1FFFFFFFEull, 0xFFFFFFFFFFFFFFFFull},
};

class NandWordPairTest : public ::testing::TestWithParam<SWordPairCase>
{
};
} // namespace

TEST_P(NandWordPairTest, SumAndSixtyFourBitValue)
{
    const SWordPairCase& test = GetParam();
    SNandWordPair pair;
    pair.m_uHigh = test.m_uHigh;
    pair.m_uLow = test.m_uLow;
    EXPECT_EQ(pair.GetSum(), test.m_uSum);
    EXPECT_EQ(pair.GetValue64(), test.m_uValue64);
}

INSTANTIATE_TEST_SUITE_P(Cases, NandWordPairTest, ::testing::ValuesIn(WORD_PAIR_CASES),
                         [](const ::testing::TestParamInfo<SWordPairCase>& info) { return std::string(info.param.m_szName); });
