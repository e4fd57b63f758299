#include "Game/Scenes/BaseScene/Player/RumbleManager.h"

#include <gtest/gtest.h>

// Rumble switched off in the settings keeps nothing; past the most kept envelopes the oldest
// gives way to the newest.
TEST(CRumbleManagerTest, OffKeepsNothingAndTheOldestEnvelopeGivesWay)
{
    CRumbleManager rumble;
    rumble.SetDisabled(true);
    rumble.AddRumble(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(rumble.GetRumbles().empty());

    rumble.SetDisabled(false);
    for (size_t i = 0; i <= CRumbleManager::MAX_RUMBLES; ++i)
        rumble.AddRumble(static_cast<float>(i), 1.0f, 0.0f);
    ASSERT_EQ(rumble.GetRumbles().size(), CRumbleManager::MAX_RUMBLES);
    EXPECT_FLOAT_EQ(rumble.GetRumbles().front().m_fFirst, 1.0f) << "the first one gave way";
    EXPECT_FLOAT_EQ(rumble.GetRumbles().back().m_fFirst, static_cast<float>(CRumbleManager::MAX_RUMBLES));
}
