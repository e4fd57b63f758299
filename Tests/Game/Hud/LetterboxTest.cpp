// The letterbox of cinematic mode on a whole window's viewport (720 units high, 1280 wide): the
// bars' thickness and visibility after shows, hides and updates, and the run log's lines of the
// bars sliding in and out.
#include "Game/Hud/HudComponents.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
struct SLetterboxCase
{
    const char* m_szName;
    std::function<void(CCurtain&)> m_Steps;
    float m_fThickness; // after the steps
    bool m_bVisible;
    bool m_bShowing;
};

class CLetterboxTableTest : public ::testing::TestWithParam<SLetterboxCase>
{
};

TEST_P(CLetterboxTableTest, TheBarsSlideByTheirRate)
{
    const SLetterboxCase& c = GetParam();
    CCurtain curtain(0, 14);
    ASSERT_EQ(curtain.GetOutOffset(), 403);
    ASSERT_EQ(curtain.GetInOffset(), 317);
    c.m_Steps(curtain);
    EXPECT_NEAR(curtain.GetThickness(), c.m_fThickness, 1e-3f);
    EXPECT_EQ(curtain.GetBar(0)->IsVisible(), c.m_bVisible);
    EXPECT_EQ(curtain.GetBar(1)->IsVisible(), c.m_bVisible);
    EXPECT_EQ(curtain.IsShowing(), c.m_bShowing);
    // The bars touch the viewport's edges and grow inwards.
    EXPECT_NEAR(curtain.GetBar(0)->GetHeight(), c.m_fThickness, 1e-3f);
    EXPECT_NEAR(curtain.GetBar(0)->GetPosition().y, 360.0f - c.m_fThickness * 0.5f, 1e-3f);
    EXPECT_NEAR(curtain.GetBar(1)->GetPosition().y, -(360.0f - c.m_fThickness * 0.5f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CLetterboxTableTest,
    ::testing::Values(
        SLetterboxCase{"FreshDrawsNothing", [](CCurtain& b) { b.Update(0.1f); }, 0.0f, false, false},
        SLetterboxCase{"ShowAtOnce", [](CCurtain& b) { b.Show(0.0f); b.Update(0.01f); }, 86.0f, true, true},
        SLetterboxCase{"ShowHalfWay", [](CCurtain& b) { b.Show(2.0f); b.Update(1.0f); }, 43.0f, true, true},
        SLetterboxCase{"ShowFullyIn", [](CCurtain& b) { b.Show(2.0f); b.Update(1.0f); b.Update(1.5f); }, 86.0f, true, true},
        // A hide at once takes a second.
        SLetterboxCase{"HideAtOnceTakesASecond",
                       [](CCurtain& b) { b.Show(0.0f); b.Update(0.01f); b.Hide(0.0f); b.Update(0.5f); }, 43.0f, true, false},
        SLetterboxCase{"HiddenAtTheEnd",
                       [](CCurtain& b) { b.Show(0.0f); b.Update(0.01f); b.Hide(0.0f); b.Update(0.5f); b.Update(0.6f); },
                       0.0f, false, false},
        // A second show before the first ends changes nothing.
        SLetterboxCase{"SecondShowIgnored", [](CCurtain& b) { b.Show(2.0f); b.Update(0.5f); b.Show(1.0f); b.Update(0.5f); },
                       43.0f, true, true},
        // A hide half-way through a show starts from fully in.
        SLetterboxCase{"HideHalfWayStartsFullyIn",
                       [](CCurtain& b) { b.Show(2.0f); b.Update(1.0f); b.Hide(1.0f); b.Update(0.25f); }, 64.5f, true, false},
        SLetterboxCase{"SecondHideIgnored",
                       [](CCurtain& b) { b.Show(0.0f); b.Update(0.01f); b.Hide(1.0f); b.Update(0.5f); b.Hide(4.0f); b.Update(0.25f); },
                       21.5f, true, false}),
    [](const ::testing::TestParamInfo<SLetterboxCase>& info) { return info.param.m_szName; });

struct SLetterboxLogCase
{
    const char* m_szName;
    std::function<void(CCurtain&)> m_Steps;
    const char* m_szLog; // the run log's lines of the steps
};

class CLetterboxLogTest : public ::testing::TestWithParam<SLetterboxLogCase>
{
};

// A show that slides the bars in says so, and so does the hide that slides them out again; a show
// or hide that is ignored, and a hide of bars never shown, say nothing.
TEST_P(CLetterboxLogTest, TheRunLogSaysWhenTheBarsSlideInAndOut)
{
    const SLetterboxLogCase& c = GetParam();
    CCurtain curtain(2, 14);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    c.m_Steps(curtain);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sLog, c.m_szLog);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CLetterboxLogTest,
    ::testing::Values(
        SLetterboxLogCase{"NeverShownHidesQuietly", [](CCurtain& b) { b.Update(0.1f); b.Hide(1.0f); b.Update(0.1f); }, ""},
        SLetterboxLogCase{"ShowSaysIn", [](CCurtain& b) { b.Show(0.5f); b.Update(0.1f); },
                          "[skarrow] letterbox of viewport 2: bars in over 0.5 s\n"},
        SLetterboxLogCase{"SecondShowQuiet", [](CCurtain& b) { b.Show(0.5f); b.Update(0.1f); b.Show(2.0f); },
                          "[skarrow] letterbox of viewport 2: bars in over 0.5 s\n"},
        // A hide at once takes its second, as the line says.
        SLetterboxLogCase{"HideAtOnceSaysOneSecond", [](CCurtain& b) { b.Show(0.0f); b.Update(0.1f); b.Hide(0.0f); },
                          "[skarrow] letterbox of viewport 2: bars in over 0.0 s\n"
                          "[skarrow] letterbox of viewport 2: bars out over 1.0 s\n"},
        SLetterboxLogCase{"SecondHideQuiet", [](CCurtain& b) { b.Show(0.0f); b.Update(0.1f); b.Hide(0.5f); b.Hide(2.0f); },
                          "[skarrow] letterbox of viewport 2: bars in over 0.0 s\n"
                          "[skarrow] letterbox of viewport 2: bars out over 0.5 s\n"},
        SLetterboxLogCase{"InAgainAfterOut",
                          [](CCurtain& b) {
                              b.Show(0.0f);
                              b.Update(0.1f);
                              b.Hide(0.5f);
                              b.Update(1.0f);
                              b.Show(1.0f);
                          },
                          "[skarrow] letterbox of viewport 2: bars in over 0.0 s\n"
                          "[skarrow] letterbox of viewport 2: bars out over 0.5 s\n"
                          "[skarrow] letterbox of viewport 2: bars in over 1.0 s\n"}),
    [](const ::testing::TestParamInfo<SLetterboxLogCase>& info) { return info.param.m_szName; });

TEST(CLetterboxTest, TheBarsAreBlackAtTheGivenPriorityOnTheirViewportOnly)
{
    CCurtain curtain(2, 14);
    EXPECT_EQ(curtain.GetGroupMask(), HudGroups::CURTAIN);
    EXPECT_TRUE(curtain.IsShown());
    for (int32_t i = 0; i < 2; ++i)
    {
        const CSprite2D& bar = *curtain.GetBar(i);
        EXPECT_EQ(bar.GetPriority(), 14);
        ASSERT_EQ(bar.GetScreens().GetCount(), 1);
        EXPECT_EQ(bar.GetScreens()[0], 2);
    }
    curtain.RemoveFromViewport();
    EXPECT_TRUE(curtain.GetBar(0)->GetScreens().IsEmpty());
    curtain.SetViewport(1);
    EXPECT_EQ(curtain.GetBar(1)->GetScreens()[0], 1);
}
} // namespace
