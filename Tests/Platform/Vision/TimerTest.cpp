/*
 * Checks the engine timer against a test clock that moves only when a test moves it, so the
 * expected differences are known numbers. The fixture starts the clock at 100 and calls Init,
 * which makes that reading the reference for the first Update. A typical test then moves the
 * clock, calls Update and reads the difference.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisTimer.h"

#include <cmath>
#include <limits>

namespace
{
class CTimerTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        // Has to come before Init, which measures from the clock's current reading. A start other
        // than zero shows that GetTime counts from Init and does not return the clock itself.
        VisionTestAccess::UseTestClock(100.0);
        m_pTimer = Vision::GetTimer();
        m_pTimer->Init();
    }

    VisTimer_cl* m_pTimer = nullptr;
};
} // namespace

TEST_F(CTimerTest, DifferenceIsTheTestClockIntervalSinceTheLastUpdate)
{
    VisionTestAccess::AdvanceTestClock(0.25);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.25f);
    // No time passed: no difference.
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.0f);
    VisionTestAccess::AdvanceTestClock(0.5);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.5f);
    // 0.25 + 0 + 0.5, while the clock stands at 100.75. The update without a difference is counted
    // too.
    EXPECT_DOUBLE_EQ(m_pTimer->GetTime(), 0.75);
    EXPECT_EQ(m_pTimer->GetUpdateCount(), 3u);
}

TEST_F(CTimerTest, ClockGoingBackGivesNoNegativeDifference)
{
    VisionTestAccess::SetTestClock(99.0);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.0f);
    // Measured from 99.0, the reading at the last Update. With the reference left at 100 the
    // difference would stay zero until the clock caught up.
    VisionTestAccess::SetTestClock(99.1);
    m_pTimer->Update();
    EXPECT_NEAR(m_pTimer->GetTimeDifference(), 0.1f, 1e-6f);
}

TEST_F(CTimerTest, SlowMotionScalesTheDifferenceOnlyWhileOn)
{
    m_pTimer->SetSlowMotionTimeScale(0.5f);
    VisionTestAccess::AdvanceTestClock(0.2);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.2f); // scale set, slow motion still off

    m_pTimer->SetSlowMotion(true);
    VisionTestAccess::AdvanceTestClock(0.2);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.1f);

    // A scale of zero is accepted and stops time: 0.2 * 0 = 0.
    m_pTimer->SetSlowMotionTimeScale(0.0f);
    VisionTestAccess::AdvanceTestClock(0.2);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.0f);

    // The scale is still 0 here, yet the full 0.2 comes back once slow motion is off.
    m_pTimer->SetSlowMotion(false);
    VisionTestAccess::AdvanceTestClock(0.2);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.2f);
}

TEST_F(CTimerTest, NegativeAndNotANumberValuesBecomeZero)
{
    // NaN compares false with everything, so a plain check for less than zero would let it
    // through.
    const float values[] = {-1.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity()};
    for (float fValue : values)
    {
        SCOPED_TRACE(fValue);
        m_pTimer->SetSlowMotionTimeScale(fValue);
        EXPECT_EQ(m_pTimer->GetSlowMotionTimeScale(), 0.0f);
        m_pTimer->SetTimeDifference(fValue);
        EXPECT_EQ(m_pTimer->GetTimeDifference(), 0.0f);
    }
}

TEST_F(CTimerTest, SetDifferenceStandsUntilTheNextUpdate)
{
    m_pTimer->SetTimeDifference(0.1f);
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.1f);
    // The next Update replaces the set value: 0.03, not 0.13.
    VisionTestAccess::AdvanceTestClock(0.03);
    m_pTimer->Update();
    EXPECT_NEAR(m_pTimer->GetTimeDifference(), 0.03f, 1e-6f);
}

TEST_F(CTimerTest, InitRestartsMeasuring)
{
    // These five seconds fall before Init and must drop out: the next difference is 0.5, not 5.5.
    VisionTestAccess::AdvanceTestClock(5.0);
    m_pTimer->Init();
    EXPECT_EQ(m_pTimer->GetTimeDifference(), 0.0f);
    VisionTestAccess::AdvanceTestClock(0.5);
    m_pTimer->Update();
    EXPECT_FLOAT_EQ(m_pTimer->GetTimeDifference(), 0.5f);
    EXPECT_DOUBLE_EQ(m_pTimer->GetTime(), 0.5);
}
