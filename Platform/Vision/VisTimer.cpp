/*
 * Measures the time between successive Update calls on the engine clock, scales it while slow
 * motion is on and adds it to a running total. The lock is taken anew by each call, so two getters
 * called in a row may straddle an Update and report different frames. SetTimeDifference replaces
 * only the current difference: the total keeps what was added before, and the next Update
 * overwrites the value.
 */
#include "Platform/Vision/VisTimer.h"

#include "Platform/Vision/VisClock.h"
#include "Platform/Win32/Clock.h"

namespace
{
// Negative and not-a-number values become 0.
float NonNegative(float fValue) { return fValue >= 0.0f ? fValue : 0.0f; }
} // namespace

VisTimer_cl* Vision::GetTimer()
{
    static VisTimer_cl s_Timer;
    return &s_Timer;
}

void VisTimer_cl::Init()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_fLastUpdate = VisClockNow();
    m_fTimeDifference = 0.0f;
    m_fTime = 0.0;
    m_uUpdateCount = 0;
}

void VisTimer_cl::Update()
{
    // A stepped clock moves on by one frame at each update.
    AdvanceSteppedClock();
    const double fNow = VisClockNow();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The first update without Init measures nothing.
    const double fElapsed = m_fLastUpdate < 0.0 ? 0.0 : fNow - m_fLastUpdate;
    m_fLastUpdate = fNow;
    // Two threads may read the clock in one order and take the lock in the other; the negative
    // interval then counts as 0, so an update never lowers the total.
    float fDifference = fElapsed > 0.0 ? static_cast<float>(fElapsed) : 0.0f;
    if (m_bSlowMotion)
        fDifference *= m_fSlowMotionScale;
    m_fTimeDifference = fDifference;
    // The total sums scaled time: 0.02 s at scale 0.5 adds 0.01.
    m_fTime += fDifference;
    ++m_uUpdateCount;
}

float VisTimer_cl::GetTimeDifference() const { return Read(m_fTimeDifference); }

void VisTimer_cl::SetTimeDifference(float fDifference) { Write(m_fTimeDifference, NonNegative(fDifference)); }

double VisTimer_cl::GetTime() const { return Read(m_fTime); }

unsigned int VisTimer_cl::GetUpdateCount() const { return Read(m_uUpdateCount); }

void VisTimer_cl::SetSlowMotion(bool bStatus) { Write(m_bSlowMotion, bStatus); }

bool VisTimer_cl::GetSlowMotion() const { return Read(m_bSlowMotion); }

void VisTimer_cl::SetSlowMotionTimeScale(float fScale) { Write(m_fSlowMotionScale, NonNegative(fScale)); }

float VisTimer_cl::GetSlowMotionTimeScale() const { return Read(m_fSlowMotionScale); }
