#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <gtest/gtest.h>

TEST(OrvexString, NullTextIsEmptyAndFormatAndCaseBlindCompareWork)
{
    OrvexString text(static_cast<const char*>(nullptr));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text.GetBuffer(), "");
    text.Format("%s\\%d", "Nand", 42);
    EXPECT_EQ(text, "Nand\\42");
    EXPECT_TRUE(OrvexString("Models/Plane.MODEL").EqualsNoCase("models/plane.model"));
    EXPECT_FALSE(OrvexString("abc").EqualsNoCase("abcd"));
}
