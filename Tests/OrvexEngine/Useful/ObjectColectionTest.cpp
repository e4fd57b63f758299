// Objects kept by name and in order: taking one out leaves the rest in their order, and the
// name finds the object only while it is the one kept under it.
#include "OrvexEngine/Interface/Useful/ObjectColection.h"

#include <gtest/gtest.h>

TEST(CObjectColectionTest, AnObjectTakenOutLeavesTheOthersInOrderAndItsNameFindsNothing)
{
    int aObjects[3] = {};
    CObjectColection<int> kept(8);
    ASSERT_TRUE(kept.Add(&aObjects[0], "First"));
    ASSERT_TRUE(kept.Add(&aObjects[1], "Second"));
    ASSERT_TRUE(kept.Add(&aObjects[2], "Third"));

    EXPECT_TRUE(kept.Remove(&aObjects[1], "Second"));
    ASSERT_EQ(kept.GetCount(), 2);
    EXPECT_EQ(kept.GetAt(0), &aObjects[0]);
    EXPECT_EQ(kept.GetAt(1), &aObjects[2]);
    EXPECT_EQ(kept.Find("Second"), nullptr);
    EXPECT_EQ(kept.Find("Third"), &aObjects[2]);

    EXPECT_FALSE(kept.Remove(&aObjects[1], "Second")) << "no longer kept";
    // A name another object is kept under stays that object's.
    EXPECT_TRUE(kept.Remove(&aObjects[0], "Third"));
    EXPECT_EQ(kept.Find("Third"), &aObjects[2]);
    EXPECT_EQ(kept.GetCount(), 1);
}
