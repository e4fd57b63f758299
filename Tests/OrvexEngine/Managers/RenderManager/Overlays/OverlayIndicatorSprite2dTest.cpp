/*
 * Steps an overlay indicator through its states by calling Update with chosen time steps, reading
 * the state and the alpha of its material after each. Show starts the cycle of fading in, holding,
 * fading out and hiding; what it does when called again depends on the state it finds. The
 * constructor's first argument acts as the fade time, the third as the hold time and the last
 * turns pulsing on.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayIndicatorSprite2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
float MaterialAlpha(const COverlayIndicatorSprite2d& sprite) { return sprite.GetMaterial().GetColor().a; }

TEST(OverlayIndicatorSprite2dTest, ANewIndicatorIsHiddenTransparentWhite)
{
    COverlayIndicatorSprite2d indicator(0.5f, 0.0f, 1.0f, false);
    EXPECT_FALSE(indicator.IsVisible());
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HIDDEN, indicator.GetState());
    EXPECT_EQ(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f), indicator.GetMaterial().GetColor());
    indicator.Update(1.0f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HIDDEN, indicator.GetState()) << "nothing happens until shown";
}

TEST(OverlayIndicatorSprite2dTest, ShownItFadesInHoldsFadesOutAndHidesItself)
{
    COverlayIndicatorSprite2d indicator(0.5f, 0.0f, 1.0f, false);
    indicator.GetMaterial().SetColor(OrvexColorRGBAf(0.2f, 0.4f, 0.6f, 0.0f));
    indicator.Show();
    EXPECT_TRUE(indicator.IsVisible());
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_FADING_IN, indicator.GetState());
    indicator.Update(0.25f);
    EXPECT_FLOAT_EQ(0.5f, MaterialAlpha(indicator));
    // 0.75 s in all overshoots the 0.5 s fade, so the alpha stops at 1. The extra 0.25 s is not
    // carried into the hold: with it, the next 0.9 s would already pass the hold time of 1.0.
    indicator.Update(0.5f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState());
    EXPECT_FLOAT_EQ(1.0f, MaterialAlpha(indicator));
    indicator.Update(0.9f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState());
    indicator.Update(0.2f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_FADING_OUT, indicator.GetState());
    // Halfway through the fade out: 1 - 0.25 / 0.5 = 0.5.
    indicator.Update(0.25f);
    EXPECT_FLOAT_EQ(0.5f, MaterialAlpha(indicator));
    EXPECT_TRUE(indicator.IsVisible());
    indicator.Update(0.5f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HIDDEN, indicator.GetState());
    EXPECT_FALSE(indicator.IsVisible());
    EXPECT_FLOAT_EQ(0.0f, MaterialAlpha(indicator));
    const OrvexColorRGBAf color = indicator.GetMaterial().GetColor();
    EXPECT_FLOAT_EQ(0.2f, color.r) << "only the alpha changes";
    EXPECT_FLOAT_EQ(0.6f, color.b);
}

TEST(OverlayIndicatorSprite2dTest, ShownAgainWhileHeldItIsHeldAnewWithoutFadingIn)
{
    COverlayIndicatorSprite2d indicator(0.1f, 0.0f, 1.0f, false);
    indicator.Show();
    indicator.Update(0.2f);
    ASSERT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState());
    indicator.Update(0.8f);
    indicator.Show();
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState());
    // Without the restart the hold would stand at 1.6 s, past its 1.0. Counted from the second
    // Show it is 0.8 s, and the next 0.3 s takes it to 1.1 and over.
    indicator.Update(0.8f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState()) << "the hold time began again";
    indicator.Update(0.3f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_FADING_OUT, indicator.GetState());
    indicator.Show();
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_FADING_IN, indicator.GetState()) << "fading out: it fades in again";
}

TEST(OverlayIndicatorSprite2dTest, APulsingIndicatorSwingsItsAlphaWhileHeld)
{
    COverlayIndicatorSprite2d indicator(0.1f, 0.0f, 10.0f, true);
    indicator.Show();
    indicator.Update(0.2f); // held, pulse clock 0: factor 1
    EXPECT_FLOAT_EQ(1.0f, MaterialAlpha(indicator));
    indicator.Update(0.5f); // factor at clock 0 still; the clock moves to 0.5
    indicator.Update(0.1f); // factor at clock 0.5
    // The cosine swings the factor between 0.5 and 1. Here cos(3) is about -0.99, which gives
    // about 0.5025, close to the dimmest point.
    EXPECT_NEAR(std::cos(3.0f) * 0.25f + 0.75f, MaterialAlpha(indicator), 1e-5f);
}

TEST(OverlayIndicatorSprite2dTest, AFadeOfNoTimeIsOverAtOnce)
{
    // With a fade time of 0 the share of the fade done would be 0 / 0, yet the alpha has to come
    // out as 1. The hold time is 0 as well, but one update does not run through both states.
    COverlayIndicatorSprite2d indicator(0.0f, 0.0f, 0.0f, false);
    indicator.Show();
    indicator.Update(0.0f);
    EXPECT_EQ(COverlayIndicatorSprite2d::STATE_HELD, indicator.GetState());
    EXPECT_FLOAT_EQ(1.0f, MaterialAlpha(indicator));
}
} // namespace
