// The mission's black curtain: fades to black and back taking their whole time from wherever
// the alpha stood, at once for a time of 0, the sprite shown from the start of a fade to black
// until the end of a fade back, and drawn over the HUD.
#include "Game/Curtains/BlackCurtain.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One call on the curtain and what it shows afterwards.
struct SCurtainStep
{
    // Selects which curtain call the test loop makes for a step; anything other than SHOW or HIDE
    // falls through to Update.
    enum EOp
    {
        SHOW,
        HIDE,
        UPDATE
    };
    EOp m_eOp;
    float m_fValue; // the fade time, or the update's step (s)
    // Compared with GetState() right after the call, so it holds one of the CBlackCurtain::STATE_
    // values.
    int m_iState;
    // Expected both from the curtain's own alpha and from the sprite material's colour.
    float m_fAlpha;
    bool m_bVisible;
};

float CurtainMaterialAlpha(const CBlackCurtain& curtain)
{
    // The cast drops the const that came with the curtain reference; the colour is only read
    // through it.
    return const_cast<CSprite2D*>(curtain.GetSprite())->GetMaterial()->GetColor().a;
}
} // namespace

TEST(BlackCurtain, StartsHiddenAndTransparentOverTheHud)
{
    CReportCapture reports;
    CBlackCurtain curtain;
    EXPECT_EQ(curtain.GetState(), CBlackCurtain::STATE_HIDDEN);
    EXPECT_FALSE(curtain.GetSprite()->IsVisible());
    EXPECT_EQ(curtain.GetSprite()->GetPriority(), CBlackCurtain::PRIORITY);
    EXPECT_EQ(CurtainMaterialAlpha(curtain), 0.0f);
    // With no fade requested, passing time must not move the curtain out of the hidden state.
    curtain.Update(1.0f);
    EXPECT_EQ(curtain.GetState(), CBlackCurtain::STATE_HIDDEN);
}

TEST(BlackCurtain, FadesTakeTheirWholeTimeFromWhereTheAlphaStood)
{
    using S = SCurtainStep;
    const int H = CBlackCurtain::STATE_HIDDEN, IN = CBlackCurtain::STATE_FADING_TO_BLACK,
              OUT = CBlackCurtain::STATE_FADING_BACK, B = CBlackCurtain::STATE_BLACK;
    struct SCase
    {
        const char* m_szName;
        std::vector<SCurtainStep> m_Steps;
    };
    // The alpha runs linearly from its value at the call to the target over the full time given.
    // In the reversed fade, Hide(1) starts at 0.5, so 0.5 s later the alpha is 0.5 * (1 - 0.5 / 1)
    // = 0.25; a fixed rate of 1 per second would already have reached 0. The closing steps of 1.01
    // s and 0.51 s overshoot the end slightly, so rounding can't leave a fade unfinished.
    const SCase aCases[] = {
        {"black at once, then back over 2 s",
         {{S::SHOW, 0.0f, B, 1.0f, true}, {S::HIDE, 2.0f, OUT, 1.0f, true}, {S::UPDATE, 1.0f, OUT, 0.5f, true},
          {S::UPDATE, 1.01f, H, 0.0f, false}}},
        {"a fade to black reversed half way fades back over the whole new time",
         {{S::SHOW, 1.0f, IN, 0.0f, true}, {S::UPDATE, 0.5f, IN, 0.5f, true}, {S::HIDE, 1.0f, OUT, 0.5f, true},
          {S::UPDATE, 0.5f, OUT, 0.25f, true}, {S::UPDATE, 0.51f, H, 0.0f, false}}},
        {"showing while black stays black for the fade time",
         {{S::SHOW, 0.0f, B, 1.0f, true}, {S::SHOW, 2.0f, IN, 1.0f, true}, {S::UPDATE, 1.0f, IN, 1.0f, true},
          {S::UPDATE, 1.01f, B, 1.0f, true}}},
        {"hiding while hidden shows nothing and ends after the fade time",
         {{S::HIDE, 1.0f, OUT, 0.0f, false}, {S::UPDATE, 0.5f, OUT, 0.0f, false}, {S::UPDATE, 0.51f, H, 0.0f, false}}},
        {"hiding at once ends a fade to black",
         {{S::SHOW, 4.0f, IN, 0.0f, true}, {S::UPDATE, 1.0f, IN, 0.25f, true}, {S::HIDE, 0.0f, H, 0.0f, false},
          {S::UPDATE, 1.0f, H, 0.0f, false}}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CReportCapture reports;
        // Each case gets a new curtain, but its steps share it, so every row's expectations build
        // on the rows before.
        CBlackCurtain curtain;
        for (size_t i = 0; i < c.m_Steps.size(); ++i)
        {
            const SCurtainStep& step = c.m_Steps[i];
            // Adds the step's index to a failure message, since all steps go through the same four
            // checks.
            SCOPED_TRACE(i);
            if (step.m_eOp == S::SHOW)
                curtain.Show(step.m_fValue);
            else if (step.m_eOp == S::HIDE)
                curtain.Hide(step.m_fValue);
            else
                curtain.Update(step.m_fValue);
            EXPECT_EQ(curtain.GetState(), step.m_iState);
            EXPECT_NEAR(curtain.GetAlpha(), step.m_fAlpha, 1e-5f);
            EXPECT_NEAR(CurtainMaterialAlpha(curtain), step.m_fAlpha, 1e-5f) << "the colour reaches the sprite";
            EXPECT_EQ(curtain.GetSprite()->IsVisible(), step.m_bVisible);
        }
    }
}
