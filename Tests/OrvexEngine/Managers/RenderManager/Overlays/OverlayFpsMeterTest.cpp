// The frame-rate meter on a clock the test sets: the rate over the last five frames, the
// warm-up before the lowest and highest rates count, pausing, resetting and the text.
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// TestClock takes no arguments, so the time it returns lives in a global. Frames moves it on and
// SetUp sets it back to 0.
uint64_t g_uNowMs = 0;
uint64_t TestClock() { return g_uNowMs; }

class COverlayFpsMeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_uNowMs = 0;
        m_pMeter = COverlayFpsMeter::GetInstance();
        ASSERT_NE(m_pMeter, nullptr);
        m_pMeter->SetClock(&TestClock);
        m_pMeter->ResetStatistics();
    }
    // Destroying the single instance keeps the clock and the statistics out of the next test. One
    // test has already destroyed it by then, so a second call must be harmless.
    void TearDown() override { COverlayFpsMeter::DestroyInstance(); }

    // Frames of a given length, in ms.
    void Frames(int iCount, uint64_t uMs)
    {
        for (int i = 0; i < iCount; ++i)
        {
            // The meter reads the clock before the frame's length is added, so each length is seen
            // only by the next frame.
            m_pMeter->PreRender(nullptr);
            g_uNowMs += uMs;
        }
    }

    std::string Text() const
    {
        const OrvexWideString sText = m_pMeter->GetText();
        std::string sNarrow;
        for (const char16_t* p = sText.GetBuffer(); p && *p; ++p)
            sNarrow.push_back(static_cast<char>(*p));
        return sNarrow;
    }

    COverlayFpsMeter* m_pMeter = nullptr;
};

TEST_F(COverlayFpsMeterTest, OneInstanceMadeOnRequest)
{
    EXPECT_TRUE(COverlayFpsMeter::IsCreated());
    EXPECT_EQ(COverlayFpsMeter::GetInstance(), m_pMeter);
    COverlayFpsMeter::DestroyInstance();
    EXPECT_FALSE(COverlayFpsMeter::IsCreated());
}

TEST_F(COverlayFpsMeterTest, TheRateIsZeroForTheFirstSixFramesThenFromTheLastFive)
{
    Frames(6, 20);
    EXPECT_EQ(m_pMeter->GetCurrentRate(), 0.0f);
    // The seventh frame closes five intervals of 20 ms: 5 / 0.1 s = 50.
    Frames(1, 20);
    EXPECT_FLOAT_EQ(m_pMeter->GetCurrentRate(), 50.0f);
    // The other five measure 40 ms each: 5 / 0.2 s = 25.
    Frames(6, 40); // the first of them still measures the last 20 ms
    EXPECT_FLOAT_EQ(m_pMeter->GetCurrentRate(), 25.0f);
}

TEST_F(COverlayFpsMeterTest, LowestAndHighestCountOnlyAfterTheWarmUp)
{
    Frames(100, 20); // 2 s
    Frames(30, 100); // 4.9 s in all
    EXPECT_FLOAT_EQ(m_pMeter->GetMinimum(), 99.9f) << "the first 5 s never count";
    EXPECT_FLOAT_EQ(m_pMeter->GetMaximum(), 0.0f);
    // These frames start at 5.0 s and end the warm-up. Five intervals of 100 ms give 5 / 0.5 s =
    // 10.
    Frames(10, 100);
    EXPECT_FLOAT_EQ(m_pMeter->GetMinimum(), 10.0f);
    EXPECT_FLOAT_EQ(m_pMeter->GetMaximum(), 10.0f);
    EXPECT_NE(Text().find("MIN: 10.0, MAX: 10.0"), std::string::npos) << Text();
}

TEST_F(COverlayFpsMeterTest, PausedFramesAreNotCountedAndAResetStartsAgain)
{
    Frames(10, 20);
    const uint32_t uFrames = m_pMeter->GetFrameCount();
    m_pMeter->SetPaused(true);
    Frames(10, 20);
    EXPECT_EQ(m_pMeter->GetFrameCount(), uFrames);
    m_pMeter->ResetStatistics();
    EXPECT_FALSE(m_pMeter->IsPaused());
    EXPECT_EQ(m_pMeter->GetFrameCount(), 0u);
    EXPECT_EQ(m_pMeter->GetElapsed(), 0.0f);
}

TEST_F(COverlayFpsMeterTest, TheFirstFrameAveragesOverOneSecondInsteadOfNothing)
{
    // With no time elapsed the average divides by one second instead: 1 frame / 1 s = 1.0. The
    // lowest and highest rates still show their starting values.
    Frames(1, 0);
    EXPECT_EQ(Text(), "FPS: 0.0, AVG: 1.0, MIN: 99.9, MAX: 0.0");
}
} // namespace
