#include "Game/GlobalData/BlockFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// Fields are little-endian at their offset, leave the bytes around them alone, and a real
// comes back with the same bits (a negative zero and a negative integer too).
TEST(BlockFieldsTest, FieldsAreLittleEndianAtTheirOffsetAndRoundTrip)
{
    uint8_t aBlock[12];
    std::memset(aBlock, 0xAA, sizeof(aBlock));
    PutBlockInt(aBlock, 4, 0x01020304);
    const uint8_t aExpected[12] = {0xAA, 0xAA, 0xAA, 0xAA, 0x04, 0x03, 0x02, 0x01, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(aBlock, aExpected, sizeof(aBlock)), 0);
    EXPECT_EQ(GetBlockInt(aBlock, 4), 0x01020304);

    PutBlockInt(aBlock, 0, -2);
    EXPECT_EQ(aBlock[0], 0xFE);
    EXPECT_EQ(aBlock[3], 0xFF);
    EXPECT_EQ(GetBlockInt(aBlock, 0), -2);

    PutBlockFloat(aBlock, 8, 1.0f); // 0x3F800000
    EXPECT_EQ(aBlock[10], 0x80);
    EXPECT_EQ(aBlock[11], 0x3F);
    EXPECT_EQ(GetBlockFloat(aBlock, 8), 1.0f);
    PutBlockFloat(aBlock, 8, -0.0f);
    EXPECT_TRUE(std::signbit(GetBlockFloat(aBlock, 8)));
    EXPECT_EQ(GetBlockInt(aBlock, 4), 0x01020304) << "the neighbours keep their fields";
}
