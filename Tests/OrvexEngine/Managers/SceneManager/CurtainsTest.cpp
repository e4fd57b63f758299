// The one-colour fading curtain and the panic curtain: their states, fades and the overlay
// objects they show.
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/SceneManager/PanicCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

namespace
{
// A dark-blue curtain that fades in 0.5 s, initialised and hidden as the scene manager does.
class CSimpleCurtainTest : public ::testing::Test
{
protected:
    // Init has to come first because it creates the quad that hiding and QuadColor work on. Hiding
    // then gives each test the same start: state hidden, alpha 0, quad not visible.
    void SetUp() override
    {
        m_Curtain.Init();
        m_Curtain.HideImmediately();
    }
    void TearDown() override { m_Curtain.DeInit(); }

    OrvexColorRGBA QuadColor() const { return m_Curtain.GetQuad()->GetColor(); }

    // Red, green, blue and alpha, then the fade time in seconds. With 0.5 s a tick of 0.25 or
    // 0.125 moves the alpha by exactly 0.5 or 0.25, so the tests can compare floats for equality.
    CSimpleCurtain m_Curtain{0.0f, 0.0f, 0.5f, 1.0f, 0.5f};
};
} // namespace

// The quad takes the overlay renderer's reference size, so it covers the whole screen area. The
// byte alpha is already 0 while the quad is hidden.
TEST_F(CSimpleCurtainTest, InitMakesAHiddenScreenSizedQuadAtPriorityZero)
{
    const COverlayColoredQuad* pQuad = m_Curtain.GetQuad();
    ASSERT_NE(pQuad, nullptr);
    EXPECT_FALSE(pQuad->IsVisible());
    EXPECT_EQ(pQuad->GetPriority(), 0);
    EXPECT_EQ(pQuad->GetSize().x, COverlayRenderer::GetReferenceSize().x);
    EXPECT_EQ(pQuad->GetSize().y, COverlayRenderer::GetReferenceSize().y);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_EQ(m_Curtain.GetAlpha(), 0.0f);
    EXPECT_EQ(QuadColor().a, 0);
}

TEST_F(CSimpleCurtainTest, FadesInAndCoversOnlyAfterTheAlphaPassesOne)
{
    m_Curtain.FadeIn();
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_FADING_IN);
    EXPECT_TRUE(m_Curtain.GetQuad()->IsVisible());
    m_Curtain.Update(0.25f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 0.5f);
    // Bytes truncated: blue 0.5 x 255 and alpha 0.5 x 255 give 127.
    EXPECT_EQ(QuadColor().b, 127);
    EXPECT_EQ(QuadColor().a, 127);
    // Exactly 1 is not above 1: covering comes one tick later.
    m_Curtain.Update(0.25f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 1.0f);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_FADING_IN);
    // 0.01 / 0.5 adds 0.02, which takes the alpha past 1; the state changes and the alpha is set
    // back to exactly 1.
    m_Curtain.Update(0.01f);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    EXPECT_EQ(m_Curtain.GetAlpha(), 1.0f);
    EXPECT_EQ(QuadColor().a, 255);
}

// The fade out has run for 0.125 s, so the alpha is 1 - 0.25 = 0.75. The fade in goes on from
// there and needs only another 0.125 s to reach 1; a restart from 0 would show as a jump on the
// screen.
TEST_F(CSimpleCurtainTest, FadeInHalfwayThroughAFadeOutTurnsBackFromTheCurrentAlpha)
{
    m_Curtain.ShowImmediately();
    m_Curtain.FadeOut();
    m_Curtain.Update(0.125f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 0.75f);
    m_Curtain.FadeIn();
    m_Curtain.Update(0.125f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 1.0f);
    m_Curtain.Update(0.01f);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
}

TEST_F(CSimpleCurtainTest, FadeOutEndsHiddenWithTheQuadHidden)
{
    m_Curtain.ShowImmediately();
    EXPECT_TRUE(m_Curtain.GetQuad()->IsVisible());
    EXPECT_EQ(QuadColor().a, 255);
    m_Curtain.FadeOut();
    // A full 0.5 s brings the alpha to exactly 0, which is not below 0, so the curtain is still
    // fading out; the next tick ends the fade and hides the quad.
    m_Curtain.Update(0.5f);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_FADING_OUT);
    m_Curtain.Update(0.01f);
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_EQ(m_Curtain.GetAlpha(), 0.0f);
    EXPECT_FALSE(m_Curtain.GetQuad()->IsVisible());
}

// A fade out of a hidden curtain and a fade in of a covering one keep the state, so no fade starts
// and later ticks leave the alpha alone.
TEST_F(CSimpleCurtainTest, FadesThatWouldChangeNothingAreIgnored)
{
    m_Curtain.FadeOut();
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    m_Curtain.Update(0.1f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 0.0f);
    m_Curtain.ShowImmediately();
    m_Curtain.FadeIn();
    EXPECT_EQ(m_Curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    m_Curtain.Update(0.1f);
    EXPECT_EQ(m_Curtain.GetAlpha(), 1.0f);
}

// A curtain whose fade time is 0 or below (or not a number) ends each fade at its first tick,
// even a tick of no time: the scene change that waits for it goes on.
class CImmediateCurtain : public ::testing::TestWithParam<float>
{
};

TEST_P(CImmediateCurtain, CoversAndUncoversAtTheFirstTick)
{
    CSimpleCurtain curtain(0.0f, 0.0f, 0.0f, 1.0f, GetParam());
    curtain.Init();
    curtain.HideImmediately();
    curtain.FadeIn();
    // A step worked out as tick / fade time would be 0 / 0 here, which is not a number and never
    // compares above 1, so the fade would not end. A negative time would move the alpha the wrong
    // way.
    curtain.Update(0.0f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    EXPECT_EQ(curtain.GetAlpha(), 1.0f);
    EXPECT_EQ(curtain.GetQuad()->GetColor().a, 255);
    curtain.FadeOut();
    curtain.Update(0.0f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_EQ(curtain.GetAlpha(), 0.0f);
    EXPECT_FALSE(curtain.GetQuad()->IsVisible());
    curtain.FadeIn();
    curtain.Update(0.02f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    curtain.DeInit();
}

INSTANTIATE_TEST_SUITE_P(FadeTimes, CImmediateCurtain, ::testing::Values(0.0f, -0.0f, -1.0f, std::nanf("")),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // NaN is asked for first because it also fails the < 0 comparison and
                             // would be named Zero. Both 0.0 and -0.0 do end up there, and the
                             // index keeps their names apart, as test names must be unique.
                             return std::isnan(info.param) ? std::string("NotANumber")
                                                           : info.param < 0.0f ? std::string("Negative")
                                                                               : "Zero" + std::to_string(info.index);
                         });

// One component lies above the range, one below it and one is not a number; the last two both
// become 0.
TEST(SimpleCurtainColourTest, ComponentsOutsideZeroToOneAreHeldWithinBeforeTheyBecomeBytes)
{
    CSimpleCurtain curtain(1.5f, -0.5f, std::nanf(""), 1.0f, 0.5f);
    curtain.Init();
    curtain.ShowImmediately();
    const OrvexColorRGBA color = curtain.GetQuad()->GetColor();
    EXPECT_EQ(color.r, 255) << "1.5 is held at 1, not wrapped to 126";
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.b, 0);
    EXPECT_EQ(color.a, 255);
    curtain.DeInit();
}

TEST(SimpleCurtainThreadsTest, AFadeAskedForWhileTicksRunIsNeverLost)
{
    // A secondary thread ticks while the main thread turns the fade around again and again:
    // after each FadeIn the curtain must end up covering, never hidden.
    CSimpleCurtain curtain(0.0f, 0.0f, 0.0f, 1.0f, 0.001f);
    curtain.Init();
    curtain.HideImmediately();
    std::atomic<bool> bStop{false};
    std::thread ticker([&] {
        while (!bStop.load())
            curtain.Update(0.01f);
    });
    for (int i = 0; i < 200; ++i)
    {
        // The ticker may finish the fade out before FadeIn is called or may not get a tick in
        // between. Either way FadeIn has the last word, so the loop below may see the curtain
        // fading in or covering, but not hidden.
        curtain.FadeOut();
        curtain.FadeIn();
        while (curtain.GetState() != COverlayCurtain::CURTAIN_COVERING)
            ASSERT_NE(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    }
    // The ticker is stopped and joined before DeInit, so no tick can reach the quad while it is
    // being released.
    bStop.store(true);
    ticker.join();
    curtain.DeInit();
}

// Unlike the simple curtain, this one changes state inside FadeIn and FadeOut themselves, with no
// Update needed. The text has a priority one above its box and an area 50 by 25 smaller.
TEST(PanicCurtainTest, ShowsItsTextInADarkRedBoxAtOnceAndHidesItAtOnce)
{
    CPanicCurtain curtain(nullptr);
    EXPECT_EQ(curtain.GetState(), 0);
    curtain.Init();
    curtain.HideImmediately();
    // These pointers are good only until DeInit, after which the curtain itself returns null for
    // both.
    const COverlayColoredQuad* pQuad = curtain.GetQuad();
    const COverlayText2D* pText = curtain.GetText();
    ASSERT_NE(pQuad, nullptr);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pQuad->GetSize().x, 550.0f);
    EXPECT_EQ(pQuad->GetSize().y, 275.0f);
    EXPECT_EQ(pQuad->GetPriority(), 99990);
    EXPECT_EQ(pText->GetPriority(), 99991);
    EXPECT_EQ(pText->GetAreaSize().x, 500.0f);
    EXPECT_EQ(pText->GetAreaSize().y, 250.0f);
    EXPECT_FALSE(pQuad->IsVisible());
    EXPECT_FALSE(pText->IsVisible());

    curtain.SetText(u"Disc read error");
    curtain.FadeIn();
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);
    EXPECT_TRUE(pQuad->IsVisible());
    EXPECT_TRUE(pText->IsVisible());
    EXPECT_EQ(pQuad->GetColor().r, 24);
    EXPECT_EQ(pQuad->GetColor().a, 255);
    // The quad keeps its colour as bytes and the text as floats, so opaque is 255 for one and 1.0
    // for the other.
    EXPECT_EQ(pText->GetColor().a, 1.0f);
    EXPECT_EQ(pText->GetText(), OrvexWideString(u"Disc read error"));
    // A long tick after the fade must change nothing: the panic text stays until FadeOut is
    // called.
    curtain.Update(1.0f);
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_COVERING);

    curtain.FadeOut();
    EXPECT_EQ(curtain.GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_FALSE(pQuad->IsVisible());
    EXPECT_FALSE(pText->IsVisible());
    EXPECT_EQ(pQuad->GetColor().a, 0);
    EXPECT_EQ(pText->GetColor().a, 0.0f);
    curtain.DeInit();
    EXPECT_EQ(curtain.GetQuad(), nullptr);
    EXPECT_EQ(curtain.GetText(), nullptr);
}
