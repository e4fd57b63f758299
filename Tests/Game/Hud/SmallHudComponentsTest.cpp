// The HUD's small components: the signal and detection bars between two objects, the bloodstain
// ring, the text labels of the player HUD (variable label, data place, respawn line, wingman
// orders, scoreboard, survival crash label, motion-controller warning), the common HUD's wave
// counter and skip hint, and the wind sock. Without loaded text tables a key shows as itself.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/Bloodstains.h"
#include "Game/Hud/CommonHudComponents.h"
#include "Game/Hud/DistanceIndicators.h"
#include "Game/Hud/HudSmallSummary.h"
#include "Game/Hud/Objectives.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Hud/WindSock3D.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Suites whose components lay themselves out on the HUD's atlases.
class DistanceBarTest : public HudTest::CHudAtlasFixture
{
};
// GoogleTest takes the suite name from the fixture class, so an empty subclass is enough to give a
// group of tests its own suite while it shares the atlas set-up.
class BloodstainRingTest : public HudTest::CHudAtlasFixture
{
};
class BloodstainSpillTest : public HudTest::CHudAtlasFixture
{
};
class BloodstainRiseTest : public HudTest::CHudAtlasFixture
{
};
class BloodstainHitTest : public HudTest::CHudAtlasFixture
{
};

// Returns a copy of the material's colour as it is now; after another Update it has to be read
// again. The sprite must already have a material.
OrvexColorRGBAf ColourOf(CSprite2D* pSprite) { return pSprite->GetMaterial()->GetColor(); }

// The session's game type for a test, as it was again afterwards.
class CGameTypeScope
{
public:
    // The member initialiser runs before the body, so the old game type is saved before it is
    // overwritten.
    explicit CGameTypeScope(int32_t iGameType) : m_iSaved(CGlobalData::GetInstance()->m_session.m_gameType)
    {
        CGlobalData::GetInstance()->m_session.m_gameType = iGameType;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // the game type cannot leak into the next test.
    ~CGameTypeScope() { CGlobalData::GetInstance()->m_session.m_gameType = m_iSaved; }

private:
    int32_t m_iSaved;
};

// Builds a plane on the x axis, so the distance between two such objects is just the difference of
// their fX. The tests pass the raw pointer on to components that read the object's position again
// in later updates, so the returned unique_ptr has to stay alive for as long as they are updated.
std::unique_ptr<CBasePlane> MakeObject(float fX, int32_t iSide = ECS_ENEMY)
{
    auto pPlane = std::make_unique<CBasePlane>(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    // Full health: the chained assignment sets the current and the maximum hit points to the same
    // 100.
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    desc.m_eConflictSide = iSide;
    pPlane->SetDescription(desc);
    pPlane->SetPosition(OrvexVector3f(fX, 0.0f, 0.0f));
    return pPlane;
}

// Fixture of the tests that also clear away the script interface. Its TearDown adds one step in
// front of the atlas fixture's.
class CSmallHudTest : public HudTest::CHudAtlasFixture
{
protected:
    void TearDown() override
    {
        // Goes before the base TearDown, so the script interface is destroyed while what the atlas
        // fixture set up still stands.
        CVNLuaInterface::DestroyInstance();
        HudTest::CHudAtlasFixture::TearDown();
    }
};

// --- Distance bars ----------------------------------------------------------------------------

struct SStrengthCase
{
    // The plain distance; the test squares it before the call, because Strength works on squares.
    float m_fDistance;
    // Distance at and beyond which the strength is 0.
    int32_t m_iOuter;
    // Distance up to which the strength is 1, provided the outer bound has not already made it 0.
    int32_t m_iInner;
    float m_fStrength;
};

class CDistanceStrengthTest : public ::testing::TestWithParam<SStrengthCase>
{
};

// Between the bounds the strength is (outer² - d²) / (outer² - inner²). For 600 with bounds 1000
// and 200 that is (1000000 - 360000) / (1000000 - 40000) = 0.667, whereas a strength linear in d
// would give 0.5.
TEST_P(CDistanceStrengthTest, StrengthIsLinearInTheSquaredDistanceBetweenTheBounds)
{
    const SStrengthCase& c = GetParam();
    const float fStrength = DistanceBar::Strength(c.m_fDistance * c.m_fDistance, DistanceBar::Square(c.m_iOuter),
                                                  DistanceBar::Square(c.m_iInner));
    EXPECT_NEAR(fStrength, c.m_fStrength, 1e-4f);
}

// The odd bounds fix the order of the two checks: the outer bound decides first. With outer 300
// and inner 500, a distance of 400 gives 0 although it lies within the inner bound, and 200 gives
// 1. With equal bounds this also means the division by outer² - inner², which would be zero, is
// never needed.
INSTANTIATE_TEST_SUITE_P(
    Distances, CDistanceStrengthTest,
    ::testing::Values(SStrengthCase{100.0f, 1000, 200, 1.0f},      // inside the inner bound
                      SStrengthCase{200.0f, 1000, 200, 1.0f},      // on it
                      SStrengthCase{600.0f, 1000, 200, 640000.0f / 960000.0f}, // between: in d2, not d
                      SStrengthCase{999.0f, 1000, 200, 1996.0f / 960000.0f},
                      SStrengthCase{1000.0f, 1000, 200, 0.0f},     // on the outer bound
                      SStrengthCase{5000.0f, 1000, 200, 0.0f},     // outside
                      SStrengthCase{400.0f, 500, 500, 1.0f},       // outer equal to inner: a step
                      SStrengthCase{500.0f, 500, 500, 0.0f},
                      SStrengthCase{400.0f, 300, 500, 0.0f},       // outer below inner
                      SStrengthCase{200.0f, 300, 500, 1.0f},
                      SStrengthCase{10.0f, 0, 0, 0.0f}));

TEST_F(DistanceBarTest, SquaresOfAnyScriptDistanceArePositiveAndLitSegmentsStayOnTheBar)
{
    // The square of INT_MIN is 2^62, far outside an int, so the squaring has to happen in a wider
    // type; taking the absolute value as an int first would overflow as well.
    EXPECT_FLOAT_EQ(DistanceBar::Square(INT_MIN), 4.611686e18f);
    EXPECT_FLOAT_EQ(DistanceBar::Square(-3), 9.0f);
    EXPECT_FLOAT_EQ(DistanceBar::Square(100000), 1e10f);
    EXPECT_EQ(DistanceBar::LitSegments(0.5f), 18) << "trunc(17.5 + 0.5)";
    EXPECT_EQ(DistanceBar::LitSegments(0.0f), 0);
    EXPECT_EQ(DistanceBar::LitSegments(1.0f), 35);
    // Strengths outside 0 to 1 are held to the bar's ends, so the result can bound a loop over the
    // 35 segments.
    EXPECT_EQ(DistanceBar::LitSegments(7.0f), 35);
    EXPECT_EQ(DistanceBar::LitSegments(-1.0f), 0);
}

// Counts what is drawn, from the sprites' visibility and not from the segments' states, so it also
// tells when the fade of a segment going out has ended.
int32_t VisibleSegments(CSignalIndicator& indicator)
{
    int32_t iVisible = 0;
    for (int32_t i = 0; i < DistanceBar::SEGMENTS; ++i)
        iVisible += indicator.GetSegment(i)->IsVisible() ? 1 : 0;
    return iVisible;
}

// Drives a component in equal steps, as frames would. The margin of 1e-4 absorbs the rounding of
// the repeated addition: one second in steps of 0.05 gives 20 updates, not a 21st because t came
// out a hair under 1. A time that is no multiple of the step is overrun by part of a step.
void RunFor(IHudComponent& component, float fSeconds, float fStep = 0.05f)
{
    for (float t = 0.0f; t < fSeconds - 1e-4f; t += fStep)
        component.Update(fStep);
}

// Follows one bar through its life: the jump on Enable, the glide up at 0.5 per second, the glide
// back down, and the 1.25 s colour switch that each segment runs on its own clock behind the
// glide.
TEST_F(CSmallHudTest, TheSignalBarFillsAtOnceForANewTargetThenFollowsAndItsSegmentsSwitchInColour)
{
    auto pSource = MakeObject(0.0f);
    auto pTarget = MakeObject(600.0f);
    CSignalIndicator indicator(1);
    EXPECT_EQ(indicator.GetViewport(), 0) << "the first player's bar is drawn on the whole screen";
    // 600 apart with bounds 1000 and 200 gives a strength of 640000 / 960000 = 0.6667, and the bar
    // takes it at once.
    indicator.Enable("STR_SIGNAL", pSource.get(), pTarget.get(), 1000, 200);
    EXPECT_TRUE(indicator.IsEnabled());
    EXPECT_EQ(indicator.GetCaptionText(), u"STR_SIGNAL") << "a key without text shows the key";
    EXPECT_TRUE(indicator.GetFrame()->IsVisible());
    EXPECT_TRUE(indicator.GetCaption()->IsVisible());
    EXPECT_NEAR(indicator.GetShownStrength(), 0.6667f, 1e-3f);
    EXPECT_EQ(VisibleSegments(indicator), 23) << "trunc(0.667 x 35 + 0.5)";
    // Segments count from 0, so 22 is the last of the 23 lit ones. It is on from the start,
    // without the switching phase that segments lit later go through.
    EXPECT_EQ(indicator.GetSegmentState(22).m_iState, CSignalIndicator::SEGMENT_ON);
    EXPECT_EQ(ColourOf(indicator.GetSegment(0)).g, 1.0f);
    EXPECT_EQ(ColourOf(indicator.GetSegment(0)).r, 0.0f) << "a new bar is green";

    // Only while shown and not fading does the bar follow: the objects close in.
    pTarget->SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    indicator.Update(1.0f);
    EXPECT_NEAR(indicator.GetShownStrength(), 0.6667f, 1e-3f) << "not shown yet";
    indicator.Show(0.0f);
    // An update of no duration lets the Show take effect first, so that the whole 0.2 s of the
    // next update counts for the glide.
    indicator.Update(0.0f);
    indicator.Update(0.2f);
    EXPECT_NEAR(indicator.GetShownStrength(), 0.7667f, 1e-3f) << "0.5 per second";
    // The strength of 0.7667 lights trunc(26.83 + 0.5) = 27 segments, so 23 is the first of the
    // new ones. Its progress after 0.2 s of a 1.25 s switch is 0.2 / 1.25 = 0.16.
    const CSignalIndicator::SSegment& rising = indicator.GetSegmentState(23);
    EXPECT_EQ(rising.m_iState, CSignalIndicator::SEGMENT_SWITCHING_ON);
    EXPECT_NEAR(rising.m_fProgress, 0.16f, 1e-4f);
    EXPECT_NEAR(ColourOf(indicator.GetSegment(23)).r, 0.16f, 1e-4f) << "green towards white";
    EXPECT_EQ(ColourOf(indicator.GetSegment(23)).g, 1.0f);
    RunFor(indicator, 1.0f);
    EXPECT_EQ(indicator.GetShownStrength(), 1.0f);
    EXPECT_EQ(VisibleSegments(indicator), 35);
    // Segment 34 is the last to light, so it needs a full 1.25 s after the strength has got there;
    // 1.3 s covers that.
    RunFor(indicator, 1.3f);
    EXPECT_EQ(indicator.GetSegmentState(34).m_iState, CSignalIndicator::SEGMENT_ON) << "a switch lasts 1.25 s";
    EXPECT_EQ(ColourOf(indicator.GetSegment(34)).r, 1.0f);

    // Apart: the shown strength empties in 2 s, and the segments going out turn red and fade.
    pTarget->SetPosition(OrvexVector3f(5000.0f, 0.0f, 0.0f));
    // The strength falls to 0.95, which lights trunc(33.25 + 0.5) = 33 segments, so 33 and 34
    // start to go out. Their alpha is 1 - 0.1 / 1.25 = 0.92.
    indicator.Update(0.1f);
    EXPECT_EQ(indicator.GetSegmentState(34).m_iState, CSignalIndicator::SEGMENT_SWITCHING_OFF);
    EXPECT_EQ(ColourOf(indicator.GetSegment(34)).r, 1.0f);
    EXPECT_EQ(ColourOf(indicator.GetSegment(34)).g, 0.0f);
    EXPECT_NEAR(ColourOf(indicator.GetSegment(34)).a, 0.92f, 1e-4f);
    RunFor(indicator, 1.9f);
    EXPECT_NEAR(indicator.GetShownStrength(), 0.0f, 1e-4f);
    // With the strength already at 0, the segments that went out last still have their fade to
    // finish.
    RunFor(indicator, 1.3f);
    EXPECT_EQ(VisibleSegments(indicator), 0);
    // The count goes by updates, not by time: 114 of them ran since Enable.
    EXPECT_GT(indicator.GetEnabledFrames(), 100);
}

// Whether the bar jumps or glides depends on the target object and not on the caption, which
// changes here from A to B while the bar stays as it was.
TEST_F(CSmallHudTest, EnablingTheSameSignalTargetKeepsTheBarAndEnablingAfterDisableFillsItAgain)
{
    auto pSource = MakeObject(0.0f);
    auto pTarget = MakeObject(100.0f);
    CSignalIndicator indicator(1);
    indicator.Enable("A", pSource.get(), pTarget.get(), 1000, 200);
    ASSERT_EQ(VisibleSegments(indicator), 35);
    // 2000 lies beyond the outer bound, so the strength to reach is now 0; a bar that jumped would
    // be empty after the next Enable.
    pTarget->SetPosition(OrvexVector3f(2000.0f, 0.0f, 0.0f));
    indicator.Enable("B", pSource.get(), pTarget.get(), 1000, 200);
    EXPECT_EQ(VisibleSegments(indicator), 35) << "the same target: the bar glides, no jump";
    EXPECT_EQ(indicator.GetShownStrength(), 1.0f);
    indicator.Disable();
    EXPECT_FALSE(indicator.IsEnabled());
    EXPECT_FALSE(indicator.GetFrame()->IsVisible());
    EXPECT_FALSE(indicator.GetCaption()->IsVisible());
    EXPECT_EQ(VisibleSegments(indicator), 0);
    // Disable has made the bar forget its target, so the same object counts as new and the bar
    // jumps to the strength for 2000, which is 0.
    indicator.Enable("B", pSource.get(), pTarget.get(), 1000, 200);
    EXPECT_EQ(indicator.GetShownStrength(), 0.0f) << "after Disable the target is new again";
}

// An object name that found nothing reaches the bars as a null object: they stay off.
TEST_F(CSmallHudTest, BarsWithAMissingObjectStayOffAndTheSecondSplitPlayersIgnoreEverything)
{
    auto pObject = MakeObject(0.0f);
    struct SCase
    {
        CInteractiveObject* m_pFirst;
        CInteractiveObject* m_pSecond;
    };
    // Either object may be missing, or both, and the bar must neither switch on nor count frames
    // in the update that follows.
    for (const SCase& c : {SCase{nullptr, pObject.get()}, SCase{pObject.get(), nullptr}, SCase{nullptr, nullptr}})
    {
        CSignalIndicator signal(1);
        signal.Enable("A", c.m_pFirst, c.m_pSecond, 1000, 200);
        signal.Update(0.1f);
        EXPECT_FALSE(signal.IsEnabled());
        EXPECT_FALSE(signal.GetFrame()->IsVisible());
        EXPECT_EQ(signal.GetEnabledFrames(), 0);
        CDetectionIndicator detection(1);
        detection.Enable("A", c.m_pFirst, c.m_pSecond, 1000, 200);
        detection.Update(0.1f);
        EXPECT_FALSE(detection.IsEnabled());
        EXPECT_EQ(detection.CountLitSegments(), 0);
    }
    auto pOther = MakeObject(10.0f);
    CSignalIndicator signal(2);
    EXPECT_TRUE(signal.IsSwitchedOff());
    signal.Enable("A", pObject.get(), pOther.get(), 1000, 200);
    EXPECT_FALSE(signal.IsEnabled());
    CDetectionIndicator detection(2);
    EXPECT_EQ(detection.GetCaption(), nullptr) << "nothing is made for the second player";
    // Without a caption or other parts, both calls have to return before they touch any of them.
    detection.Enable("A", pObject.get(), pOther.get(), 1000, 200);
    detection.Disable();
    EXPECT_FALSE(detection.IsEnabled());
}

// Which object makes the bar jump is seen from the calls: pSecond stays the same in both, and
// replacing pFar by pHalf is what counts as a new object. Moving pFar itself only makes the bar
// glide.
TEST_F(CSmallHudTest, TheDetectionBarGlidesToItsValueInYellowToRedAndJumpsForANewFirstObject)
{
    auto pSecond = MakeObject(0.0f);
    auto pFar = MakeObject(5000.0f);
    CDetectionIndicator indicator(1);
    indicator.Enable("STR_DETECT", pSecond.get(), pFar.get(), 1000, 200);
    EXPECT_EQ(indicator.CountLitSegments(), 0);
    // The same first object closes in to the near distance: all 35 red after at most 2 s.
    pFar->SetPosition(OrvexVector3f(200.0f, 0.0f, 0.0f));
    // The bar starts empty, because 5000 is beyond the outer bound, and moves by at most 0.5 per
    // second, so one second brings it half-way to 1.
    indicator.Update(1.0f);
    EXPECT_FLOAT_EQ(indicator.GetShownValue(), 0.5f);
    RunFor(indicator, 1.0f);
    EXPECT_EQ(indicator.CountLitSegments(), 35);
    // Unlike the signal bar, the colour here comes from the value shown: red stays at 1 while
    // green goes down with it, to 0 for a full bar and to 0.5 for a half one.
    EXPECT_NEAR(ColourOf(indicator.GetSegment(0)).g, 0.0f, 1e-5f);
    EXPECT_EQ(ColourOf(indicator.GetSegment(0)).r, 1.0f);

    // Another first object half-way in squared distance: a jump to 18 segments in orange.
    auto pHalf = MakeObject(std::sqrt((1000.0f * 1000.0f + 200.0f * 200.0f) * 0.5f));
    // The object is sqrt(520000), about 721 away, so the strength is (1000000 - 520000) / 960000 =
    // 0.5, which lights trunc(17.5 + 0.5) = 18 segments.
    indicator.Enable("STR_DETECT", pSecond.get(), pHalf.get(), 1000, 200);
    EXPECT_NEAR(indicator.GetShownValue(), 0.5f, 1e-4f);
    EXPECT_EQ(indicator.CountLitSegments(), 18);
    EXPECT_NEAR(ColourOf(indicator.GetSegment(0)).g, 0.5f, 1e-4f);
    EXPECT_EQ(indicator.GetSegment(0)->GetScreens()[0], 0);

    indicator.Disable();
    EXPECT_EQ(indicator.CountLitSegments(), 0) << "hidden at once, without a fade";
    EXPECT_FALSE(indicator.GetFrame()->IsVisible());
    EXPECT_FALSE(indicator.GetCaption()->IsVisible());
}

// --- Bloodstains ------------------------------------------------------------------------------

// The stains with art of 256-texel-wide corners and 128-texel-high edges, on a 1280 x 720
// viewport, and the shooter's screen place given by the test.
class CTestBloodstains : public CBloodstains
{
public:
    // The layout is asked for again here because a virtual call made while the CBloodstains
    // constructor runs does not reach the overrides below. In this body it does, and the ring is
    // laid out with the test's art sizes.
    CTestBloodstains() : CBloodstains(1) { OnViewportChanged(); }
    // Set by a test before Update, which is when the queued hits ask for their shooters' places.
    OrvexVector2f m_vShooterPlace{0.0f, 0.0f};

protected:
    // The shooter is ignored, so all shooters stand at the same place on the screen.
    OrvexVector2f ProjectShooter(const CInteractiveObject* /*pShooter*/) const override { return m_vShooterPlace; }
    float GetTextureWidth(const char* /*szName*/) const override { return 256.0f; }
    float GetTextureHeight(const char* szName) const override
    {
        const std::string sName(szName);
        // The || binds tighter than the ?:, so either of the two corner names gives 256 and all
        // other names give 128.
        return sName.find("df_01") != std::string::npos || sName.find("df_02") != std::string::npos ? 256.0f : 128.0f;
    }
};

// The game's random generator for a seed, as the test's own reference.
class CReferenceRand
{
public:
    explicit CReferenceRand(uint32_t uSeed) : m_uState(uSeed) {}
    // The linear congruential generator of the Microsoft C runtime: the state wraps modulo 2^32 by
    // unsigned arithmetic, and 15 of its upper bits form a result from 0 to 32767. As it keeps a
    // state of its own, a test can work out a draw without using one up from the game's generator.
    int Next()
    {
        m_uState = m_uState * 214013u + 2531011u;
        return static_cast<int>((m_uState >> 16) & 0x7FFFu);
    }

private:
    uint32_t m_uState;
};

// The ring is 8 + 5 + 8 + 5 edge slots and 4 corners. It starts at the left end of the top edge: 0
// to 7 top, 8 corner, 9 to 13 right, 14 corner, 15 to 22 bottom from right to left, 23 corner, 24
// to 28 left going up, 29 corner. Positions are measured from the centre of the screen with y
// upwards.
TEST_F(BloodstainRingTest, AViewportOf1280By720HasThirtySlotsClockwiseWithTheCornersBetweenTheEdges)
{
    // The number is rounded up: 1168 / 150 = 7.8 gives 8, and 608 / 150 = 4.05 gives 5. A length
    // below zero gives none, and 256 is the upper limit however long the edge.
    EXPECT_EQ(CBloodstains::StainsAlong(1168.0f, 150.0f), 8);
    EXPECT_EQ(CBloodstains::StainsAlong(608.0f, 150.0f), 5);
    EXPECT_EQ(CBloodstains::StainsAlong(-400.0f, 150.0f), 0) << "no room";
    EXPECT_EQ(CBloodstains::StainsAlong(1e30f, 150.0f), 256);
    CTestBloodstains stains;
    // An ASSERT, because the checks below index slots up to 29.
    ASSERT_EQ(stains.GetSlotCount(), 30);
    struct SCorner
    {
        int32_t m_iSlot;
        float m_fX;
        float m_fY;
    };
    for (const SCorner& c : {SCorner{8, 513.0f, 233.0f}, SCorner{14, 513.0f, -233.0f}, SCorner{23, -514.0f, -233.0f},
                             SCorner{29, -514.0f, 233.0f}})
    {
        EXPECT_FLOAT_EQ(stains.GetSlot(c.m_iSlot).m_vPosition.x, c.m_fX) << c.m_iSlot;
        EXPECT_FLOAT_EQ(stains.GetSlot(c.m_iSlot).m_vPosition.y, c.m_fY) << c.m_iSlot;
        EXPECT_EQ(stains.GetSlot(c.m_iSlot).m_iTextureCount, 2);
    }
    EXPECT_FLOAT_EQ(stains.GetSlot(0).m_vPosition.x, -511.0f);
    EXPECT_FLOAT_EQ(stains.GetSlot(0).m_vPosition.y, 297.0f);
    // Neighbours in the ring are neighbours on the screen, and the ring closes.
    for (int32_t i = 0; i < 30; ++i)
    {
        const OrvexVector2f& a = stains.GetSlot(i).m_vPosition;
        const OrvexVector2f& b = stains.GetSlot((i + 1) % 30).m_vPosition;
        // Compares squares to spare the root. The step from slot 29 back to slot 0 is included
        // through the modulo, which is what shows that the ring is closed.
        EXPECT_LT((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y), 160.0f * 160.0f) << i;
        EXPECT_EQ(stains.GetSlot(i).m_pSprite->GetScreens()[0], 1);
        EXPECT_FALSE(stains.GetSlot(i).m_pSprite->IsVisible());
    }
}

struct SDirectionCase
{
    const char* m_szName;
    // The place handed to AddDamage, from the centre with y upwards. Its direction picks the slot;
    // it need not lie on the border.
    float m_fX;
    float m_fY;
    int32_t m_iSlot;
};

class CBloodstainDirectionTest : public ::testing::TestWithParam<SDirectionCase>
{
};

// The damage of 0.5 is below the 0.56 that one slot takes from a hit, so nothing spills and
// exactly one slot may have a target.
TEST_P(CBloodstainDirectionTest, AHitLightsTheSlotWhereTheShootersDirectionMeetsTheBorder)
{
    const SDirectionCase& c = GetParam();
    CTestBloodstains stains;
    stains.AddDamage(OrvexVector2f(c.m_fX, c.m_fY), 0.5f);
    for (int32_t i = 0; i < stains.GetSlotCount(); ++i)
        EXPECT_EQ(stains.GetSlot(i).m_fTarget, i == c.m_iSlot ? 0.5f : 0.0f) << c.m_szName << " slot " << i;
}

// The top has 8 slots, so its middle falls between 3 and 4 and the first one wins; at the bottom
// the same happens between 18 and 19. The sides have 5 slots each and therefore a true middle, 11
// and 26. The centre point has no direction and is treated like straight ahead.
INSTANTIATE_TEST_SUITE_P(Directions, CBloodstainDirectionTest,
                         ::testing::Values(SDirectionCase{"ahead, the first of two equally near", 0.0f, 50.0f, 3},
                                           SDirectionCase{"below", 0.0f, -900.0f, 18},
                                           SDirectionCase{"upper right corner", 640.0f, 360.0f, 8},
                                           SDirectionCase{"lower left corner", -64.0f, -36.0f, 23},
                                           SDirectionCase{"right", 500.0f, 0.0f, 11},
                                           SDirectionCase{"left", -3.0f, 0.0f, 26},
                                           SDirectionCase{"behind, at the centre", 0.0f, 0.0f, 3}));

TEST_F(BloodstainSpillTest, AStrongHitSpillsIntoThreeSlotsEachWayWithFallingCaps)
{
    CTestBloodstains stains;
    stains.AddDamage(OrvexVector2f(0.0f, 10.0f), 1.0f);
    // The caps fall by a factor of 0.7 from slot to slot: 0.56, 0.392, 0.2744. Slot 5 stays under
    // its cap with 0.208, and slots 0 and 6 get nothing from a hit of 1. The targets add up to
    // more than 1, so a spill is not a sharing out of the damage.
    const float afTargets[] = {0.0f, 0.2744f, 0.392f, 0.56f, 0.392f, 0.208f, 0.0f};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_NEAR(stains.GetSlot(i).m_fTarget, afTargets[i], 1e-5f) << i;
    // A hit near the ring's start spills across its end.
    CTestBloodstains wrapped;
    // The upper left corner is slot 29, so the spill going clockwise has to continue at slots 0
    // and 1. A damage of 5 is large enough to bring all the slots checked here to their caps.
    wrapped.AddDamage(OrvexVector2f(-640.0f, 360.0f), 5.0f);
    EXPECT_NEAR(wrapped.GetSlot(29).m_fTarget, 0.56f, 1e-5f);
    EXPECT_NEAR(wrapped.GetSlot(0).m_fTarget, 0.392f, 1e-5f);
    EXPECT_NEAR(wrapped.GetSlot(1).m_fTarget, 0.2744f, 1e-5f);
    EXPECT_NEAR(wrapped.GetSlot(28).m_fTarget, 0.392f, 1e-5f);
    // Nothing from a point without a number.
    CTestBloodstains bad;
    // The coordinates are finite, but 3e38 squared is beyond a float, so a plain length
    // calculation would end in infinity. The hit must still come down to a single slot.
    bad.AddDamage(OrvexVector2f(1e-38f, 3e38f), 0.5f);
    // Here the damage, not the place, is no number; taken in, it would stay in the slot's target
    // through all later sums.
    bad.AddDamage(OrvexVector2f(1.0f, 1.0f), std::numeric_limits<float>::quiet_NaN());
    int32_t iLit = 0;
    for (int32_t i = 0; i < bad.GetSlotCount(); ++i)
        iLit += bad.GetSlot(i).m_fTarget != 0.0f ? 1 : 0;
    EXPECT_EQ(iLit, 1) << "the first on the ellipse, the second refused";
}

TEST_F(BloodstainRiseTest, AStainRisesAtOnePerSecondWithArtDrawnFromTheGamesGeneratorThenFalls)
{
    CTestBloodstains stains;
    // Both generators start from the same seed, so the first draw can be predicted: seed 7 gives
    // 61, and 61 % 5 = 1 is the index of the edge art.
    MsvcSrand(7);
    CReferenceRand reference(7);
    stains.AddDamage(OrvexVector2f(0.0f, 10.0f), 0.5f);
    stains.Update(0.25f);
    // Bound by reference on purpose: the checks below read the slot as later updates change it.
    const CBloodstains::SSlot& slot = stains.GetSlot(3);
    EXPECT_EQ(slot.m_iLastTexture, reference.Next() % 5);
    EXPECT_TRUE(slot.m_pSprite->IsVisible());
    EXPECT_EQ(slot.m_pSprite->GetMaterial()->GetTexture(),
              HudTextures::Get(CBloodstains::EDGE_TEXTURE_NAMES[slot.m_iLastTexture]));
    EXPECT_FLOAT_EQ(slot.m_pSprite->GetWidth(), 256.0f);
    EXPECT_FLOAT_EQ(slot.m_pSprite->GetHeight(), 128.0f);
    EXPECT_FLOAT_EQ(slot.m_fAlpha, 0.25f);
    // At one per second this step would reach 0.75; the alpha is held at the target of 0.5.
    stains.Update(0.5f);
    EXPECT_FLOAT_EQ(slot.m_fAlpha, 0.5f) << "stops at the target";
    // This update only turns the stain round. The alpha stays at 0.5 during it, as the 0.3 after
    // the next 0.2 s shows.
    stains.Update(0.1f);
    EXPECT_EQ(slot.m_fTarget, 0.0f) << "reached: it falls back";
    stains.Update(0.2f);
    EXPECT_FLOAT_EQ(slot.m_fAlpha, 0.3f);
    // The fall is held at 0, and with that the sprite is hidden.
    stains.Update(0.4f);
    EXPECT_EQ(slot.m_fAlpha, 0.0f);
    EXPECT_FALSE(slot.m_pSprite->IsVisible());
    // The next stain in that slot avoids the art just used, drawing once more.
    stains.AddDamage(OrvexVector2f(0.0f, 10.0f), 0.5f);
    // Leaves slot 3 with an alpha of 0.1, on which the tree check further down depends.
    stains.Update(0.1f);
    EXPECT_EQ(stains.GetStainsShown(), 2);

    // Tree damage lights a slot of the generator's choosing at once.
    stains.AddTreeDamage(0.02f);
    EXPECT_FLOAT_EQ(stains.GetTreeIntensity(), 0.5f);
    CReferenceRand treeReference(11);
    // The art draws above have moved the generator on by a number of steps that the test does not
    // track, so it is seeded afresh to make the next draw known.
    MsvcSrand(11);
    stains.Update(0.0f);
    // The slot is the first draw of the update: seed 11 gives 74, and 74 % 30 = 14.
    const int32_t iTreeSlot = treeReference.Next() % 30;
    EXPECT_EQ(stains.GetTreeIntensity(), 0.0f);
    // Tree damage is added to the alpha a slot already has, at once and without the rise; slot 3,
    // still at 0.1, would come to 0.6.
    EXPECT_FLOAT_EQ(stains.GetSlot(iTreeSlot).m_fAlpha, iTreeSlot == 3 ? 0.6f : 0.5f);
    EXPECT_TRUE(stains.GetSlot(iTreeSlot).m_pSprite->IsVisible());
}

TEST_F(BloodstainHitTest, EachShootersHitIsCountedByTheEdgeItsPlaceLiesTowards)
{
    auto pPlayer = MakeObject(0.0f, ECS_ALLIED);
    auto pShooter = MakeObject(20.0f, ECS_ENEMY);
    // The edge is found with the place scaled to the viewport's half size of 640 x 360. For (40,
    // -30) that is 0.0625 across against 0.083 down, so the bottom counts although x is the larger
    // number; (-100, 40) gives 0.156 against 0.111 and counts as left. The centre counts as top.
    const struct
    {
        OrvexVector2f m_vPlace;
        int32_t m_iEdge;
    } aCases[] = {{OrvexVector2f(-500.0f, 0.0f), CBloodstains::EDGE_LEFT},  {OrvexVector2f(-100.0f, 40.0f), CBloodstains::EDGE_LEFT},
                  {OrvexVector2f(500.0f, 10.0f), CBloodstains::EDGE_RIGHT}, {OrvexVector2f(0.0f, 300.0f), CBloodstains::EDGE_TOP},
                  {OrvexVector2f(40.0f, -30.0f), CBloodstains::EDGE_BOTTOM}, {OrvexVector2f(0.0f, 0.0f), CBloodstains::EDGE_TOP}};
    for (const auto& c : aCases)
    {
        // A fresh ring for each case, so that the counters start from zero.
        CTestBloodstains stains;
        stains.SetControlledObject(pPlayer.get());
        stains.AddShooterHit(pShooter.get(), 0.01f);
        // The place is set after the hit was reported and still counts, because a hit is only
        // queued and its shooter is projected in Update.
        stains.m_vShooterPlace = c.m_vPlace;
        stains.Update(0.0f);
        for (int32_t iEdge = 0; iEdge < CBloodstains::EDGES; ++iEdge)
            EXPECT_EQ(stains.GetHitsFrom(iEdge), iEdge == c.m_iEdge ? 1 : 0) << c.m_vPlace.x << ", " << c.m_vPlace.y << " edge " << iEdge;
    }
}

// Damage runs in two stages: AddShooterHit collects one pending entry per shooter, and Update
// turns the entries into slot targets and empties the queue.
TEST_F(BloodstainHitTest, HitsSumPerShooterFriendlyFireLeavesNoStainAndAPauseClearsEverything)
{
    auto pPlayer = MakeObject(0.0f, ECS_ALLIED);
    auto pFriend = MakeObject(10.0f, ECS_ALLIED);
    auto pFirst = MakeObject(20.0f, ECS_ENEMY);
    auto pSecond = MakeObject(30.0f, ECS_ENEMY);
    CTestBloodstains stains;
    // The player's own object gives the side against which a shooter is judged to be friend or
    // enemy.
    stains.SetControlledObject(pPlayer.get());
    stains.AddShooterHit(pFriend.get(), 5.0f);
    EXPECT_EQ(stains.GetPendingHitCount(), 0) << "friendly fire";
    stains.AddShooterHit(pFirst.get(), 0.004f);
    stains.AddShooterHit(pFirst.get(), 0.006f);
    stains.AddShooterHit(nullptr, 1.0f);
    // An ASSERT, as the next line reads entry 0. The two hits of the first shooter, 0.004 and
    // 0.006, make one entry of 0.01, and the null shooter adds none.
    ASSERT_EQ(stains.GetPendingHitCount(), 1);
    EXPECT_FLOAT_EQ(stains.GetPendingHit(0).m_fDamage, 0.01f);
    stains.AddShooterHit(pSecond.get(), 0.01f);
    EXPECT_EQ(stains.GetPendingHitCount(), 2);
    stains.m_vShooterPlace = OrvexVector2f(0.0f, -100.0f);
    stains.Update(0.0f);
    EXPECT_EQ(stains.GetPendingHitCount(), 0);
    // Each shooter brings 0.01 x 30 = 0.3 to the same slot. The sum of 0.6 is above 0.56, so that
    // cap applies to a single hit and not to what has gathered in a slot.
    EXPECT_NEAR(stains.GetSlot(18).m_fTarget, 0.6f, 1e-5f) << "both shooters there, damage x 30";
    stains.Update(0.3f);
    EXPECT_TRUE(stains.GetSlot(18).m_pSprite->IsVisible());

    // Pausing and resuming both clear the ring, so a stain added while paused does not survive the
    // resume either.
    for (bool bPaused : {true, false})
    {
        stains.AddDamage(OrvexVector2f(0.0f, 1.0f), 0.5f);
        // Gives the stain an alpha above zero first; otherwise the check of the alpha below would
        // prove nothing.
        stains.Update(0.1f);
        stains.SetPaused(bPaused);
        for (int32_t i = 0; i < stains.GetSlotCount(); ++i)
        {
            EXPECT_FALSE(stains.GetSlot(i).m_pSprite->IsVisible());
            EXPECT_EQ(stains.GetSlot(i).m_fTarget, 0.0f);
            EXPECT_EQ(stains.GetSlot(i).m_fAlpha, 0.0f);
        }
    }
    stains.SetPaused(true);
    stains.AddShooterHit(pFirst.get(), 1.0f);
    stains.AddTreeDamage(1.0f);
    EXPECT_EQ(stains.GetPendingHitCount(), 0);
    EXPECT_EQ(stains.GetTreeIntensity(), 0.0f);
}

// Zero is straight up and the range is -pi to pi, with positive angles to the right: (-1, -1)
// gives -135 degrees. The centre gives pi, the same as straight down, although AddDamage lights a
// slot at the top for that point.
TEST(BloodstainDirectionAngleTest, TheAngleIsMeasuredFromUpwardsSignedByTheSide)
{
    EXPECT_FLOAT_EQ(CBloodstains::GetDirectionAngle(OrvexVector2f(0.0f, 1.0f)), 0.0f);
    EXPECT_FLOAT_EQ(CBloodstains::GetDirectionAngle(OrvexVector2f(0.0f, -1.0f)), 3.14159265f);
    EXPECT_FLOAT_EQ(CBloodstains::GetDirectionAngle(OrvexVector2f(0.0f, 0.0f)), 3.14159265f);
    EXPECT_FLOAT_EQ(CBloodstains::GetDirectionAngle(OrvexVector2f(2.0f, 0.0f)), 1.5707964f);
    EXPECT_FLOAT_EQ(CBloodstains::GetDirectionAngle(OrvexVector2f(-1.0f, -1.0f)), -2.3561945f);
}

// --- Text labels ------------------------------------------------------------------------------

TEST_F(CSmallHudTest, TheVariableLabelShowsItsKeyWithoutTextAndItsValueAndTheSecondPlayersNothing)
{
    CVariableLable label(1);
    EXPECT_EQ(label.GetViewport(), 0);
    label.Enable("STR_NO_SUCH_KEY");
    EXPECT_EQ(label.GetCaptionText(), u"STR_NO_SUCH_KEY");
    EXPECT_TRUE(label.GetCaption()->IsVisible());
    EXPECT_TRUE(label.GetValueLabel()->IsVisible());
    label.SetValue(-42);
    EXPECT_EQ(label.GetValueText(), u"-42");
    label.Update(0.1f);
    label.Disable();
    // An update after Disable does not count, so the number of frames stays at 1.
    label.Update(0.1f);
    EXPECT_FALSE(label.GetCaption()->IsVisible());
    EXPECT_EQ(label.GetEnabledFrames(), 1);
    EXPECT_LT(label.GetCaption()->GetPosition().x, label.GetValueLabel()->GetPosition().x);

    CVariableLable second(2);
    second.Enable("STR_X");
    second.SetValue(3);
    EXPECT_FALSE(second.IsEnabled());
    EXPECT_TRUE(second.GetValueText().empty());
    // No labels are made for the second player, so Enable and SetValue have nothing to write to
    // and must return early.
    EXPECT_EQ(second.GetLabelCount(), 0);
}

TEST_F(CSmallHudTest, TheDataPlaceStaysItsTimeThenFadesOverASecondAndDimsForThePauseMenu)
{
    CDataPlace place(1);
    EXPECT_EQ(place.GetViewport(), 0);
    // The time is in seconds. The second key may be null for a text without a second line.
    place.Enable("STR_TITLE", nullptr, 5);
    EXPECT_TRUE(place.GetTitleText().empty()) << "a key without a text gives an empty line";
    EXPECT_TRUE(place.GetTitle()->IsVisible());
    EXPECT_TRUE(place.GetText()->IsVisible());
    RunFor(place, 4.75f, 0.25f);
    EXPECT_FLOAT_EQ(place.GetText()->GetAlpha(), 1.0f);
    // The time left goes from 0.25 to -0.25, but the step that crosses zero counts in full for the
    // fade, so the alpha is 1 - 0.5 and not 0.75.
    place.Update(0.5f);
    EXPECT_FLOAT_EQ(place.GetText()->GetAlpha(), 0.5f);
    // The pause menu: out at 3 per second, back to the alpha it had.
    place.SetPaused(true);
    // At 3 per second the alpha loses 0.3 and comes to 0.2; the second step would go below zero
    // and is held there.
    place.Update(0.1f);
    EXPECT_NEAR(place.GetText()->GetAlpha(), 0.2f, 1e-5f);
    place.Update(0.1f);
    EXPECT_EQ(place.GetText()->GetAlpha(), 0.0f);
    RunFor(place, 3.0f, 0.5f);
    EXPECT_EQ(place.GetText()->GetAlpha(), 0.0f) << "held out while the menu is open";
    EXPECT_FLOAT_EQ(place.GetTimeLeft(), -0.25f) << "no countdown meanwhile";
    place.SetPaused(false);
    place.Update(0.1f);
    // The way back runs at the same speed, 0.3 and then 0.6, held at the remembered 0.5, and only
    // then does the pause state end. The remaining fade goes on from there.
    place.Update(0.1f);
    EXPECT_FLOAT_EQ(place.GetText()->GetAlpha(), 0.5f);
    EXPECT_EQ(place.GetPauseFade(), CDataPlace::PAUSE_NONE);
    place.Update(0.6f);
    EXPECT_FALSE(place.GetText()->IsVisible());
    // After the fade the time left rests at exactly -1, not at the value the last step happened to
    // reach.
    EXPECT_EQ(place.GetTimeLeft(), -1.0f);

    // A pause menu opened and closed while nothing shows leaves nothing for the next text.
    place.SetPaused(true);
    place.SetPaused(false);
    place.Enable("A", "B", 2);
    EXPECT_EQ(place.GetPauseFade(), CDataPlace::PAUSE_NONE);
    place.Update(0.1f);
    EXPECT_FLOAT_EQ(place.GetText()->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(place.GetTimeLeft(), 1.9f);

    // The game type is set before the second player's data place is built, so that it finds a
    // split-screen game from its constructor on.
    CGameTypeScope split(GAME_TYPE_SPLIT_SCREEN);
    CDataPlace second(2);
    EXPECT_TRUE(second.IsSwitchedOff());
    second.Enable("A", "B", 2);
    second.SetPaused(true);
    second.Update(1.0f);
    EXPECT_EQ(second.GetShownFrames(), 0);
}

// Each text the data place shows is a run-log line naming its keys and its time; the second
// split-screen player's, which shows nothing, says nothing.
TEST_F(CSmallHudTest, EachTextOfTheDataPlaceIsARunLogLine)
{
    CDataPlace place(1);
    // Switched on after the data place was built, so that the captured text holds nothing but the
    // lines of the Enable calls.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    place.Enable("STR_PLACE", "STR_DATE", 5);
    place.Enable("STR_PLACE", nullptr, 2);
    {
        CGameTypeScope split(GAME_TYPE_SPLIT_SCREEN);
        CDataPlace second(2);
        second.Enable("A", "B", 2);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // A missing second key is written as a dash. The comparison is exact, so a line from the
    // second player would fail it too.
    EXPECT_EQ(sLog, "[skarrow] data place: STR_PLACE / STR_DATE for 5 s\n"
                    "[skarrow] data place: STR_PLACE / - for 2 s\n");
}

TEST_F(CSmallHudTest, TheRespawnLineFadesInDimsForThePauseMenuAndHidesInCutscenes)
{
    CRespawnInfo info(1);
    info.SetCounts(2, 3);
    EXPECT_EQ(info.GetText(), u"STR_INF_Respawn 2/3") << "the key stands for a missing text";
    EXPECT_EQ(info.GetLabel()->GetAlpha(), 0.0f);
    info.FadeIn(true);
    // The fade-in runs at 2 per second, so a quarter of a second reaches 0.5.
    info.Update(0.25f);
    EXPECT_NEAR(info.GetLabel()->GetAlpha(), 0.5f, 1e-5f);
    // Dimming begins in the middle of the fade-in. The alpha of that moment is kept, and lifting
    // the dimming must return to it and not to 1.
    info.SetDimmed(true);
    EXPECT_NEAR(info.GetSavedAlpha(), 0.5f, 1e-5f);
    info.Update(0.1f);
    EXPECT_NEAR(info.GetLabel()->GetAlpha(), 0.2f, 1e-5f);
    info.Update(0.1f);
    EXPECT_EQ(info.GetLabel()->GetAlpha(), 0.0f);
    info.SetDimmed(false);
    info.Update(0.1f);
    info.Update(0.1f);
    EXPECT_NEAR(info.GetLabel()->GetAlpha(), 0.5f, 1e-5f);
    EXPECT_EQ(info.GetDimMode(), CRespawnInfo::DIM_NONE);
    CGlobalData::GetInstance()->m_session.m_bCinematicMode = true;
    info.Update(0.1f);
    EXPECT_EQ(info.GetLabel()->GetAlpha(), 0.0f);
    // The cut-scene flag belongs to the shared session data, so it has to be put back for the
    // tests that follow.
    CGlobalData::GetInstance()->m_session.m_bCinematicMode = false;
}

TEST_F(CSmallHudTest, AWingmanOrderStaysFiveSecondsAndAnObjectiveMessageHidesIt)
{
    CWingmanOrders orders(1);
    orders.SetWingmanOrder(CWingmanOrders::WO_DEBUG_FOLLOW_LEADER);
    EXPECT_EQ(orders.GetText(), u"debug_ FOLLOW_LEADER");
    EXPECT_TRUE(orders.GetCaption()->IsVisible());
    RunFor(orders, 3.0f, 0.5f);
    orders.SetWingmanOrder(CWingmanOrders::WO_DEBUG_PROTECT_LEADER);
    // By now 7.5 s have passed since the first order, which is past its 5 s. The caption can only
    // still stand because the second order restarted the time.
    RunFor(orders, 4.5f, 0.5f);
    EXPECT_TRUE(orders.GetCaption()->IsVisible()) << "5 s from the second order";
    RunFor(orders, 1.0f, 0.5f);
    EXPECT_FALSE(orders.GetCaption()->IsVisible());
    EXPECT_FALSE(orders.IsTextShown());

    CReportCapture reports;
    // An unknown order empties the text and is reported, but otherwise runs like the rest: it
    // restarts the 5 s and is included in the count of 4 at the end.
    orders.SetWingmanOrder(9);
    EXPECT_TRUE(orders.GetText().empty());
    EXPECT_TRUE(reports.Contains("there is no such wingman order ID"));
    EXPECT_FLOAT_EQ(orders.GetTimeLeft(), 5.0f);

    // An objective message hides the order, which does not come back after it.
    CObjectives objectives;
    orders.SetObjectives(&objectives);
    objectives.ShowObjective("STR_INF_Obj_New", 1.0f, "STR_OBJ");
    // The order is given while the message is showing, and the next update drops it instead of
    // putting it off. That is why the caption stays hidden later although orders are allowed
    // again.
    orders.SetWingmanOrder(CWingmanOrders::WO_DEBUG_ATTACK_LEADER_TARGET);
    orders.Update(0.1f);
    EXPECT_FALSE(orders.GetCaption()->IsVisible());
    // The limit of 40 steps, 4 s in all, keeps the test from hanging if the message never ends;
    // the ASSERT after the loop then reports it.
    for (int i = 0; i < 40 && objectives.IsActive(); ++i)
    {
        objectives.Update(0.1f);
        orders.Update(0.1f);
    }
    ASSERT_FALSE(objectives.IsActive());
    orders.Update(0.1f);
    EXPECT_FALSE(orders.GetCaption()->IsVisible());
    EXPECT_TRUE(orders.IsAllowed());
    EXPECT_EQ(orders.GetOrderCount(), 4);
}

// The game type is a set of flags, and the board's behaviour depends on their combination, so each
// board is built inside the scope that sets them. Campaign: no text at all. Free-for-all on one
// screen: both teams. Free-for-all on a split screen: the own points.
TEST_F(CSmallHudTest, TheScoreboardShowsBothTeamsOrTheOwnPointsOnlyInAFreeForAll)
{
    {
        CGameTypeScope campaign(GAME_TYPE_SINGLE_SCREEN);
        CSkyduelScoreboard board(1);
        // SetScore takes the score first and the team second, with teams counted from 0.
        board.SetScore(5, 0);
        EXPECT_EQ(board.GetScore(0), 0);
        EXPECT_TRUE(board.GetText().empty());
        board.Show(0.0f);
        board.Update(0.1f);
        EXPECT_FALSE(board.GetLabel()->IsVisible());
    }
    {
        CGameTypeScope battle(GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_FREE_FOR_ALL);
        CSkyduelScoreboard board(1);
        EXPECT_EQ(board.GetText(), u"STR_INF_Team_1: 0    /    STR_INF_Team_2: 0");
        const int32_t iBuilds = board.GetTextBuilds();
        board.SetScore(0, 1);
        EXPECT_EQ(board.GetTextBuilds(), iBuilds) << "an unchanged score builds nothing";
        board.SetScore(3, 1);
        board.SetScore(7, 0);
        // There is no team 2, so this call must leave both scores alone.
        board.SetScore(9, 2);
        EXPECT_EQ(board.GetText(), u"STR_INF_Team_1: 7    /    STR_INF_Team_2: 3");
        board.Show(0.0f);
        board.Update(0.1f);
        EXPECT_TRUE(board.GetLabel()->IsVisible());
        // In spite of the second passed to Hide, the label is gone with the next update.
        board.Hide(1.0f);
        board.Update(0.1f);
        EXPECT_FALSE(board.GetLabel()->IsVisible());
        // Setting the viewport lays the label out anew with the width of the present text:
        // centred, and 76 below the top edge, which is at 360.
        board.SetViewport(1);
        const float w = board.GetLabel()->GetTextWidth(board.GetText().c_str());
        EXPECT_FLOAT_EQ(board.GetLabel()->GetPosition().x, -w * 0.5f);
        EXPECT_FLOAT_EQ(board.GetLabel()->GetPosition().y, 360.0f - 76.0f);
    }
    {
        CGameTypeScope split(GAME_TYPE_SPLIT_SCREEN | GAME_TYPE_FREE_FOR_ALL);
        CSkyduelScoreboard first(1);
        CSkyduelScoreboard second(2);
        first.SetScore(4, 0);
        second.SetScore(12, 1);
        EXPECT_EQ(first.GetText(), u"STR_INF_Points 4");
        EXPECT_EQ(second.GetText(), u"STR_INF_Points 12");
        // The place is that of the last layout: a wider text does not move the label.
        const OrvexVector2f vBefore = second.GetLabel()->GetPosition();
        second.SetScore(1234567, 1);
        EXPECT_EQ(second.GetLabel()->GetPosition().x, vBefore.x);
        // The new layout uses the wider text and aligns it to the right, so its end stands at 640
        // - 92 = 548 whatever its length.
        second.SetViewport(2);
        const float w = second.GetLabel()->GetTextWidth(second.GetText().c_str());
        EXPECT_FLOAT_EQ(second.GetPosition().x + w, 640.0f - 92.0f);
        EXPECT_FLOAT_EQ(second.GetPosition().y, 360.0f - 160.0f);
        EXPECT_EQ(second.GetLabel()->GetScreen(), 2);
    }
}

// Two conditions have to meet: the HUD shows the component, and Activate was called. Show alone
// leaves the caption hidden.
TEST_F(CSmallHudTest, TheSurvivalCrashLabelShowsOnlyOnceActivated)
{
    CSurvivalFightRespawnReachedLabel label(1);
    label.Show(0.0f);
    label.Update(0.1f);
    EXPECT_FALSE(label.GetCaption()->IsVisible());
    label.Activate();
    label.Update(0.1f);
    EXPECT_TRUE(label.GetCaption()->IsVisible());
    EXPECT_TRUE(label.IsShown());
    label.Hide(0.0f);
    label.Update(0.1f);
    EXPECT_FALSE(label.GetCaption()->IsVisible());
}

TEST_F(CSmallHudTest, TheMotionWarningStaysTransparentUnlessSwitchedOnThenFadesAndPulses)
{
    CPS3MoveWarning warning(1);
    warning.Show(0.0f);
    RunFor(warning, 2.0f);
    EXPECT_FALSE(warning.GetLine(0)->IsVisible()) << "shown by the HUD, but off: not drawn";
    EXPECT_FALSE(warning.GetIcon()->IsVisible());
    EXPECT_EQ(warning.GetLine(0)->GetAlpha(), 0.0f);
    EXPECT_EQ(ColourOf(warning.GetIcon()).a, 0.0f);
    EXPECT_EQ(ColourOf(warning.GetPanel()).a, 0.0f);
    warning.SetWarning(true);
    EXPECT_TRUE(warning.GetIcon()->IsVisible());
    // The fade-in lasts a second; the text ends at full alpha and the panel at an alpha of its
    // own.
    RunFor(warning, 1.0f, 0.25f);
    EXPECT_EQ(warning.GetLine(0)->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(ColourOf(warning.GetPanel()).a, warning.GetPanelAlpha());
    EXPECT_FALSE(warning.IsFading());
    warning.Update(0.5f);
    // The pulse turns round at 0.1. Because the level is held there, the exact comparison holds;
    // the next 0.05 s raise it by 0.1, which is 2 per second.
    EXPECT_EQ(warning.GetLevel(), 0.1f);
    EXPECT_NEAR(ColourOf(warning.GetIcon()).a, 0.19f, 1e-5f) << "the first pulse goes down";
    warning.Update(0.05f);
    EXPECT_NEAR(warning.GetLevel(), 0.2f, 1e-5f) << "and comes back up";
}

TEST(MoveWarningSplitTest, LinesEndAtTheFirstSpaceAfterTheirShareOfTheText)
{
    std::u16string asLines[2];
    // The text has 24 characters, so the share of the first of two lines is 12. The first space
    // from there on is at 17, which ends the line after "cannot"; the space itself goes to neither
    // line.
    CPS3MoveWarning::SplitLines(u"The camera cannot see it", 2, asLines);
    EXPECT_EQ(asLines[0], u"The camera cannot");
    EXPECT_EQ(asLines[1], u"see it");
    CPS3MoveWarning::SplitLines(u"short text", 1, asLines);
    EXPECT_EQ(asLines[0], u"short text");
    CPS3MoveWarning::SplitLines(u"nospacehere", 2, asLines);
    // The array still held "short text" from the call before, so this also shows that a line
    // without a break is emptied and not left as it was.
    EXPECT_TRUE(asLines[0].empty());
    EXPECT_EQ(asLines[1], u"nospacehere") << "without a space the next line starts again";
    // The length counts UTF-16 units, one for each accented letter: 5 in all, a share of 2, and
    // the break at the space at index 3.
    CPS3MoveWarning::SplitLines(u"\u00e9t\u00e9 x", 2, asLines);
    EXPECT_EQ(asLines[0], u"\u00e9t\u00e9");
    EXPECT_EQ(asLines[1], u"x");
}

// --- Common HUD -------------------------------------------------------------------------------

TEST_F(CSmallHudTest, TheWaveCounterBuildsItsTextOncePerWaveAndShowsOnlyInSurvival)
{
    CSurvivalWavesCounter counter;
    EXPECT_EQ(counter.GetText(), u"STR_INF_Multi_Survival_End 0");
    const int32_t iBuilds = counter.GetTextBuilds();
    counter.SetWave(3);
    counter.SetWave(3);
    // Two calls with the same wave build the text once, since the second finds nothing changed.
    EXPECT_EQ(counter.GetTextBuilds(), iBuilds + 1);
    EXPECT_EQ(counter.GetText(), u"STR_INF_Multi_Survival_End 3");
    counter.Show(0.5f);
    counter.Update(0.1f);
    EXPECT_FALSE(counter.GetLabel()->IsVisible()) << "not a survival game";
    // The component reads the game type while it runs: the same counter, built outside a survival
    // game, can show once the type has changed.
    CGameTypeScope survival(GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL);
    counter.Show(0.5f);
    counter.Update(0.1f);
    EXPECT_TRUE(counter.GetLabel()->IsVisible());
    counter.Layout();
    EXPECT_FALSE(counter.GetLabel()->IsVisible()) << "until the next update";
    counter.Hide(0.0f);
    counter.Update(0.1f);
    EXPECT_FALSE(counter.GetLabel()->IsVisible());
}

class CSkipHintTest : public ::testing::TestWithParam<std::pair<int32_t, const char*>>
{
};

TEST_P(CSkipHintTest, TheHintNamesTheKeyboardsKeyOrThePadsButton)
{
    CGlobalData& data = *CGlobalData::GetInstance();
    // Asked before GetProfileData, which makes the data when there is none; afterwards the answer
    // would no longer tell whether this test has to destroy it.
    const bool bHadProfiles = data.HasProfileData();
    SProfile* pProfile = data.GetProfileData()->GetProfile(0);
    const CControllerManager::EManualControllerType eSaved = pProfile->GetControllerType();
    pProfile->SetControllerType(static_cast<CControllerManager::EManualControllerType>(GetParam().first));
    EXPECT_STREQ(CCutscenesComponent::HintKey(), GetParam().second);
    {
        // The block ends the component's life before the controller type is put back and the
        // profile data may be destroyed.
        CCutscenesComponent hint;
        EXPECT_FALSE(hint.GetText().empty());
        // The run log names the hint shown and hidden by its key.
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        hint.SetSkipHintVisible(true);
        // No update runs between the two calls, so the log lines come from the switching itself
        // and not from the fade.
        hint.SetSkipHintVisible(false);
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_EQ(sLog, std::string("[skarrow] cut-scene: skip hint shown (") + GetParam().second + ")\n" +
                            "[skarrow] cut-scene: skip hint hidden (" + GetParam().second + ")\n");
    }
    pProfile->SetControllerType(eSaved);
    if (!bHadProfiles)
        data.DestroyProfileData();
}

// Just the two keyboard types name the Enter key. The other four get the pad's text, including
// EMCT_NONE, where no controller is set.
INSTANTIATE_TEST_SUITE_P(Controllers, CSkipHintTest,
                         ::testing::Values(std::make_pair(CControllerManager::EMCT_PAD, "STR_INF_A_To_Skip"),
                                           std::make_pair(CControllerManager::EMCT_JOYSTICK, "STR_INF_A_To_Skip"),
                                           std::make_pair(CControllerManager::EMCT_OTHER, "STR_INF_A_To_Skip"),
                                           std::make_pair(CControllerManager::EMCT_KEYBOARD, "STR_INF_Enter_To_Skip"),
                                           std::make_pair(CControllerManager::EMCT_KEYBOARD_MOUSE, "STR_INF_Enter_To_Skip"),
                                           std::make_pair(CControllerManager::EMCT_NONE, "STR_INF_A_To_Skip")));

TEST(SkipHintFadeTest, TheHintFadesOverASecondAndTurnsBackFromWhereItIs)
{
    CCutscenesComponent hint;
    EXPECT_EQ(hint.GetLabel()->GetAlpha(), 0.0f);
    hint.SetSkipHintVisible(true);
    hint.Update(0.5f);
    EXPECT_NEAR(hint.GetLabel()->GetAlpha(), 0.5f, 1e-5f);
    // Turned round at 0.5, the hint loses 0.25 in the next quarter of a second; it neither jumps
    // to full alpha nor to zero first.
    hint.SetSkipHintVisible(false);
    hint.Update(0.25f);
    EXPECT_NEAR(hint.GetLabel()->GetAlpha(), 0.25f, 1e-5f);
    hint.Update(0.5f);
    EXPECT_EQ(hint.GetLabel()->GetAlpha(), 0.0f);
    hint.SetViewport(1);
    EXPECT_EQ(hint.GetLabel()->GetScreen(), 1);
}

// --- Summary and wind sock --------------------------------------------------------------------

TEST_F(CSmallHudTest, TheRunLogLineCountsEachSmallComponentOfThePlayersHud)
{
    CPlayerHud hud(1);
    auto pSource = MakeObject(0.0f);
    auto pTarget = MakeObject(100.0f);
    hud.GetSignalIndicator()->Enable("A", pSource.get(), pTarget.get(), 1000, 200);
    hud.GetVariableLabel()->Enable("B");
    hud.GetWingmanOrders()->SetWingmanOrder(1);
    // Damage given by place has no shooter, so the line counts one bloodstain while its hits by
    // edge all stay at 0.
    hud.GetBloodstains()->AddDamage(OrvexVector2f(0.0f, 1.0f), 0.5f);
    hud.Update(0.1f);
    hud.Update(0.1f);
    EXPECT_EQ(HudSmallSummary::Describe(0, &hud),
              "hud small components of player 0: signal indicator 2 frames, detection indicator 0 frames, 1 bloodstains (hits "
              "from the top 0, right 0, bottom 0, left 0), 1 wingman orders, variable label 2 frames, data place 0 frames");
    // Without a HUD the line is still written in full, with zeros, so it keeps the same form for
    // both players.
    EXPECT_EQ(HudSmallSummary::Describe(1, nullptr),
              "hud small components of player 1: signal indicator 0 frames, detection indicator 0 frames, 0 bloodstains (hits "
              "from the top 0, right 0, bottom 0, left 0), 0 wingman orders, variable label 0 frames, data place 0 frames");
}

// Nothing has been loaded, so there is no model yet, while the foreground setting already holds
// from construction.
TEST(WindSockTest, TheWindSocksEntityIsDrawnInTheForeground)
{
    CWindSock3D sock;
    EXPECT_EQ(sock.GetModel(), nullptr);
    EXPECT_TRUE(sock.IsAlwaysInForeground());
}
} // namespace
