// The screen dirt's switch for the kill camera: while it is on no oil is added (the other kinds
// still are); switching it off clears the screen.
#include "Game/VNManagers/DirtManager/DirtManager.h"

#include <gtest/gtest.h>

TEST(CDirtManagerTest, WhileEnabledNoOilIsAddedAndDisablingClearsTheScreen)
{
    CDirtManager dirt(nullptr, 1);
    EXPECT_FALSE(dirt.IsEnabled());
    dirt.AddDirt(EDT_DROP);
    dirt.SetEnabled(true);
    EXPECT_TRUE(dirt.IsEnabled());
    EXPECT_EQ(dirt.GetActiveCount(EDT_DROP), 1) << "switching on leaves what is there";
    dirt.AddDirt(EDT_OIL);
    dirt.AddDirt(EDT_EARTH);
    EXPECT_EQ(dirt.GetActiveCount(EDT_OIL), 0);
    EXPECT_EQ(dirt.GetStartedCount(EDT_OIL), 0);
    EXPECT_EQ(dirt.GetActiveCount(EDT_EARTH), 1);

    dirt.SetEnabled(false);
    for (EDirtType eType : {EDT_DROP, EDT_EARTH, EDT_OIL, EDT_MOSQUITO})
        EXPECT_EQ(dirt.GetActiveCount(eType), 0) << eType;
    dirt.AddDirt(EDT_OIL);
    EXPECT_EQ(dirt.GetActiveCount(EDT_OIL), 1) << "off again, oil comes";
}
