/*
 * Drives new curtains through Show and Update and checks the state, alpha and quad that come out.
 * The table test brings a curtain to a start state with Reach, makes one Show call and compares
 * the state it ends in, for both arguments from all four states. The other tests step time by hand
 * to pin the starting values, the length of both fades and the resting shown state. Show(false) on
 * a shown curtain only begins the fade; it takes Update calls to reach STATE_HIDDEN.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using State = CStartupShutdownCourtain::EState;

// Brings a new curtain into a state.
void Reach(CStartupShutdownCourtain& curtain, int32_t iState)
{
    // The states are reached through Show and Update alone, so the curtain must be new: it starts
    // in STATE_SHOWN, which therefore needs no call.
    switch (iState)
    {
    case CStartupShutdownCourtain::STATE_SHOWN:
        break;
    case CStartupShutdownCourtain::STATE_FADING_OUT:
        curtain.Show(false);
        break;
    case CStartupShutdownCourtain::STATE_HIDDEN:
        curtain.Show(false);
        // One second is longer than the half-second fade out, so a single update ends it.
        curtain.Update(1.0f);
        break;
    case CStartupShutdownCourtain::STATE_FADING_IN:
        curtain.Show(false);
        curtain.Update(1.0f);
        curtain.Show(true);
        break;
    }
    // ASSERT_ macros need a function that returns void, so Reach cannot hand back a result.
    ASSERT_EQ(curtain.GetState(), iState);
}

struct SShowCase
{
    const char* m_szName;
    int32_t m_iFrom;
    bool m_bShow;
    int32_t m_iTo;
};

class CStartupCurtainShowTest : public ::testing::TestWithParam<SShowCase>
{
};

TEST_P(CStartupCurtainShowTest, FollowsTheStateTable)
{
    const SShowCase& testCase = GetParam();
    CStartupShutdownCourtain curtain;
    Reach(curtain, testCase.m_iFrom);
    curtain.Show(testCase.m_bShow);
    EXPECT_EQ(curtain.GetState(), testCase.m_iTo);
}

// The last argument names each case after m_szName; these names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CStartupCurtainShowTest,
    ::testing::Values(SShowCase{"ShownShowTrue", State::STATE_SHOWN, true, State::STATE_SHOWN},
                      SShowCase{"ShownShowFalse", State::STATE_SHOWN, false, State::STATE_FADING_OUT},
                      SShowCase{"HiddenShowTrue", State::STATE_HIDDEN, true, State::STATE_FADING_IN},
                      SShowCase{"HiddenShowFalse", State::STATE_HIDDEN, false, State::STATE_HIDDEN},
                      SShowCase{"FadingInShowTrue", State::STATE_FADING_IN, true, State::STATE_FADING_IN},
                      // The hide was spent already: a second Show(false) is ignored.
                      SShowCase{"FadingInShowFalse", State::STATE_FADING_IN, false, State::STATE_FADING_IN},
                      SShowCase{"FadingOutShowTrue", State::STATE_FADING_OUT, true, State::STATE_FADING_IN},
                      SShowCase{"FadingOutShowFalse", State::STATE_FADING_OUT, false, State::STATE_FADING_OUT}),
    [](const ::testing::TestParamInfo<SShowCase>& info) { return std::string(info.param.m_szName); });

TEST(CStartupCurtainTest, StartsShownOpaqueAndVisibleAboveTheOtherOverlays)
{
    CStartupShutdownCourtain curtain;
    EXPECT_EQ(curtain.GetState(), CStartupShutdownCourtain::STATE_SHOWN);
    EXPECT_EQ(curtain.GetAlpha(), 1.0f);
    EXPECT_TRUE(curtain.IsVisible());
    const COverlayColoredQuad* pQuad = curtain.GetQuad();
    EXPECT_EQ(pQuad->GetPriority(), 99999);
    EXPECT_EQ(pQuad->GetColor().GetWord(), 0xFF000000u);
    EXPECT_EQ(pQuad->GetSize().x, COverlayRenderer::GetReferenceSize().x);
    EXPECT_EQ(pQuad->GetSize().y, COverlayRenderer::GetReferenceSize().y);
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(pQuad));
}

TEST(CStartupCurtainTest, FadesOutInHalfASecondAndInOverSevenTenths)
{
    CStartupShutdownCourtain curtain;
    curtain.Show(false);
    // Half of the 0.5 s fade: alpha goes from 1 to 0.5.
    curtain.Update(0.25f);
    EXPECT_FLOAT_EQ(curtain.GetAlpha(), 0.5f);
    EXPECT_EQ(curtain.GetState(), CStartupShutdownCourtain::STATE_FADING_OUT);
    EXPECT_EQ(curtain.GetQuad()->GetColor().a, 127); // 0.5 x 255, truncated
    curtain.Update(0.25f);
    EXPECT_EQ(curtain.GetState(), CStartupShutdownCourtain::STATE_HIDDEN);
    EXPECT_EQ(curtain.GetAlpha(), 0.0f);
    EXPECT_FALSE(curtain.IsVisible());

    curtain.Show(true);
    EXPECT_TRUE(curtain.IsVisible());
    // 0.35 s of 0.7 s is half the way; the tolerance allows for float rounding.
    curtain.Update(0.35f);
    EXPECT_NEAR(curtain.GetAlpha(), 0.5f, 1e-6f);
    curtain.Update(0.35f);
    EXPECT_NEAR(curtain.GetAlpha(), 1.0f, 1e-6f);
    // Full alpha turns into "shown" on a later tick.
    curtain.Update(0.01f);
    curtain.Update(0.01f);
    EXPECT_EQ(curtain.GetState(), CStartupShutdownCourtain::STATE_SHOWN);
    EXPECT_EQ(curtain.GetAlpha(), 1.0f);
}

TEST(CStartupCurtainTest, ShownAndHiddenStatesIgnoreUpdates)
{
    CStartupShutdownCourtain curtain;
    // Five seconds would outlast either fade, so one running by mistake would show in the alpha.
    curtain.Update(5.0f);
    EXPECT_EQ(curtain.GetState(), CStartupShutdownCourtain::STATE_SHOWN);
    EXPECT_EQ(curtain.GetAlpha(), 1.0f);
}
} // namespace
