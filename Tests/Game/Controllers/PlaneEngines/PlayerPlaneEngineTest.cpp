// The player's engine: throttle, the boost's charge and cut, the top speed after a boost, the
// altitude influence, breakdown dips from part damage and the choke pulses.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/PlaneEngines/PlayerPlaneEngine.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr float DT = 0.1f;

SPlaneBoostValues TestBoost()
{
    SPlaneBoostValues boost;
    boost.m_fCooldown = 20.0f;
    boost.m_fDuration = 10.0f;
    boost.m_fSpeed = 200.0f;
    boost.m_fThrottle = 1.5f;
    boost.m_fAfterBoostSpeed = 160.0f;
    boost.m_fSlowDownSpeed = 150.0f;
    return boost;
}

SPlaneEngineTuning TestTuning()
{
    SPlaneEngineTuning tuning;
    tuning.m_fBreakdownTime = 2.0f;
    tuning.m_fMinDamageToStart = 0.35f;
    tuning.m_fMinTimeToBreakdown = 4.0f;
    tuning.m_fMaxTimeToBreakdown = 10.0f;
    return tuning;
}

// Speeds 50 (minimum), 100 (cruise), 150 (maximum).
class CTestEngine : public CPlayerPlaneEngine
{
public:
    explicit CTestEngine(CBasePlane* pPlane = nullptr, const SPlaneBoostValues& boost = TestBoost())
        : CPlayerPlaneEngine(50.0f, 100.0f, 150.0f, boost, TestTuning(), pPlane)
    {
        GetBoostStartedEvent().Bind(this, &CTestEngine::OnStarted);
        GetBoostEndedEvent().Bind(this, &CTestEngine::OnEnded);
    }
    void OnStarted(IPlaneEngine*) { ++m_iStarted; }
    void OnEnded(IPlaneEngine*) { ++m_iEnded; }
    // Frames (of DT) the boost lasts from a press held throughout.
    int BoostFrames()
    {
        SetBoost(true);
        int iFrames = 0;
        while (IsBoosting() && iFrames < 10000)
        {
            Update(DT);
            SetBoost(true);
            ++iFrames;
        }
        return iFrames;
    }
    void Run(float fSeconds)
    {
        for (float t = 0.0f; t < fSeconds - 0.5f * DT; t += DT)
            Update(DT);
    }
    int m_iStarted = 0;
    int m_iEnded = 0;
};
} // namespace

TEST(PlayerPlaneEngine, ThrottleMapsMinimumCruiseAndFullWithoutAnUpperClamp)
{
    struct SCase
    {
        float m_fCockpit, m_fThrottle, m_fSpeed;
    };
    const SCase cases[] = {{-1.0f, 0.0f, 50.0f}, {-2.0f, 0.0f, 50.0f}, {0.0f, 0.5f, 100.0f},
                           {1.0f, 1.0f, 150.0f}, {1.5f, 1.25f, 175.0f}, {-0.5f, 0.25f, 75.0f}};
    for (const SCase& c : cases)
    {
        CTestEngine engine;
        engine.SetThrottle(c.m_fCockpit);
        engine.Update(DT);
        EXPECT_FLOAT_EQ(c.m_fThrottle, engine.GetThrottle()) << c.m_fCockpit;
        EXPECT_FLOAT_EQ(c.m_fSpeed, engine.GetSpeed()) << c.m_fCockpit;
    }
}

TEST(PlayerPlaneEngine, AFullBoostLastsItsDurationAndRunningOutBlocksTheNextUntilRecharged)
{
    CTestEngine engine;
    engine.SetThrottle(0.0f);
    EXPECT_FLOAT_EQ(1.0f, engine.GetBoostRatio());
    EXPECT_NEAR(100, engine.BoostFrames(), 1);
    EXPECT_EQ(1, engine.m_iStarted);
    EXPECT_EQ(0, engine.m_iEnded) << "a boost that runs out ends without the event";
    EXPECT_TRUE(engine.IsSputtering());
    // Still held, or pressed again: nothing until the charge is full (20 s of cooldown).
    engine.SetBoost(false);
    engine.SetBoost(true);
    EXPECT_FALSE(engine.IsBoosting());
    engine.Run(19.5f);
    engine.SetBoost(true);
    EXPECT_FALSE(engine.IsBoosting());
    EXPECT_NEAR(0.975f, engine.GetBoostRatio(), 0.01f);
    engine.Run(1.0f);
    EXPECT_FALSE(engine.IsSputtering());
    EXPECT_FLOAT_EQ(1.0f, engine.GetBoostRatio());
    engine.SetBoost(true);
    EXPECT_TRUE(engine.IsBoosting());
    EXPECT_EQ(0.0f, engine.GetBoostRatio());
    EXPECT_EQ(2, engine.GetBoostCount());
}

TEST(PlayerPlaneEngine, AfterABoostRunsOutTheTopSpeedFallsToTheSlowDownSpeed)
{
    CTestEngine engine;
    engine.BoostFrames();
    engine.SetBoost(false);
    // 2 s into the 20 s recharge: 0.1 x 3.5 of the way from the boost speed down.
    engine.Run(2.0f);
    EXPECT_NEAR(200.0f + (150.0f - 200.0f) * 0.35f, engine.GetTopSpeed(170.0f), 0.5f);
    engine.Run(4.0f);
    EXPECT_FLOAT_EQ(150.0f, engine.GetTopSpeed(170.0f)) << "past 1/3.5 of the recharge";
    // Once the plane is no faster than the after-boost speed the decay ends for good.
    EXPECT_FLOAT_EQ(150.0f, engine.GetTopSpeed(160.0f));
    CTestEngine fresh;
    fresh.BoostFrames();
    fresh.Run(1.0f);
    EXPECT_FLOAT_EQ(150.0f, fresh.GetTopSpeed(155.0f));
    EXPECT_FLOAT_EQ(150.0f, fresh.GetTopSpeed(170.0f));
}

TEST(PlayerPlaneEngine, AReleasedBoostKeepsItsRestAsChargeAndRestartsShorter)
{
    CTestEngine engine;
    engine.SetBoost(true);
    // While boosting: the boost speed, throttle and top speed.
    engine.Update(DT);
    EXPECT_FLOAT_EQ(200.0f, engine.GetSpeed());
    EXPECT_FLOAT_EQ(1.5f, engine.GetThrottle());
    EXPECT_FLOAT_EQ(201.0f, engine.GetMaxSpeed());
    EXPECT_FLOAT_EQ(201.0f, engine.GetTopSpeed(100.0f));
    EXPECT_FLOAT_EQ(200.0f, engine.GetCruiseSpeed());
    engine.Run(7.4f);
    // Let go with 25 % (2.5 s) left: a 25 % charge.
    engine.SetBoost(false);
    EXPECT_EQ(1, engine.m_iEnded);
    EXPECT_FALSE(engine.IsBoosting());
    EXPECT_FALSE(engine.IsSputtering());
    EXPECT_NEAR(0.25f, engine.GetBoostRatio(), 1e-4f);
    // A boost let go leaves the top speed at the maximum.
    EXPECT_FLOAT_EQ(150.0f, engine.GetTopSpeed(170.0f));
    // Pressed at once: a boost of 0.25 x the duration.
    EXPECT_NEAR(25, engine.BoostFrames(), 1);
    engine.SetBoost(false);
    EXPECT_EQ(2, engine.m_iStarted);

    // Recharged to 40 % (8 s of the 20 s cooldown), a boost of 0.4 x the duration.
    CTestEngine second;
    second.SetBoost(true);
    second.Run(9.95f);
    second.SetBoost(false); // a tiny rest: almost empty
    second.Run(8.0f);
    EXPECT_NEAR(0.4f, second.GetBoostRatio(), 0.01f);
    EXPECT_NEAR(40, second.BoostFrames(), 1);
}

TEST(PlayerPlaneEngine, NearTheTopOfTheAreaTheEngineWeakensAndTheBoostIsCut)
{
    GameObjectsTest::CTestMission mission;
    PlaneTest::CTestPlane plane(0);
    plane.SetDescription(PlaneTest::PlaneDesc(0, 1));
    CTestEngine engine(&plane);
    engine.SetThrottle(1.0f);
    engine.SetBoost(true);
    engine.Update(DT);
    ASSERT_TRUE(engine.IsBoosting());
    plane.SetAltitudeInfluence(0.5f);
    engine.SetBoost(true);
    EXPECT_FALSE(engine.IsBoosting());
    EXPECT_EQ(1, engine.m_iEnded);
    engine.SetBoost(true);
    EXPECT_FALSE(engine.IsBoosting()) << "no boost starts";
    engine.Update(DT);
    // Minimum modifier 0.5: the minimum speed falls to 37.5, the speed halfway to 25.
    EXPECT_FLOAT_EQ(37.5f, engine.GetMinSpeed());
    EXPECT_FLOAT_EQ(150.0f + 0.5f * (25.0f - 150.0f), engine.GetSpeed());
    EXPECT_FLOAT_EQ(0.5f, engine.GetThrottle());
}

TEST(PlayerPlaneEngine, BreakdownsComeWithDamageBeyondTheThresholdAndOftenerTheWorseIt)
{
    GameObjectsTest::CTestMission mission;
    PlaneTest::CTestPlane plane(0);
    plane.SetDescription(PlaneTest::PlaneDesc(0, 1));
    // The damage the plane announces: its first part's lost share of health.
    auto Damaged = [](float fLost) {
        CInteractiveObject::SPhysicalState state;
        CPhysicalPartInfo part;
        part.m_fMaxHealth = 100.0f;
        part.m_fHealth = 100.0f * (1.0f - fLost);
        state.PushBack(part);
        return state;
    };
    auto Breakdowns = [&](float fLost, float fSeconds) {
        MsvcSrand(7);
        CTestEngine engine(&plane);
        plane.GetPhysicalStateEvent().Fire(Damaged(fLost));
        engine.SetThrottle(1.0f);
        engine.Run(fSeconds);
        return engine.GetBreakdownCount();
    };
    EXPECT_EQ(0, Breakdowns(0.0f, 120.0f));
    EXPECT_EQ(0, Breakdowns(0.3f, 120.0f)) << "below minDamageToStart";
    const int iHalf = Breakdowns(0.5f, 120.0f);
    const int iFull = Breakdowns(1.0f, 120.0f);
    EXPECT_GE(iHalf, 2);
    EXPECT_GT(iFull, iHalf);

    // A dip: the first after 4 s at full damage, for 2 s, speed and stored throttle lowered
    // together; the next SetThrottle restores the throttle.
    CTestEngine engine(&plane);
    plane.GetPhysicalStateEvent().Fire(Damaged(1.0f));
    EXPECT_FLOAT_EQ(1.0f, engine.GetDamageRate());
    engine.SetThrottle(1.0f);
    engine.Run(4.0f);
    EXPECT_FALSE(engine.IsBroken());
    engine.Run(1.0f);
    EXPECT_TRUE(engine.IsBroken());
    EXPECT_LT(engine.GetThrottle(), 0.2f);
    EXPECT_LT(engine.GetSpeed(), 30.0f);
    engine.SetThrottle(1.0f);
    EXPECT_FLOAT_EQ(1.0f, engine.GetThrottle());
    engine.Run(1.2f);
    EXPECT_FALSE(engine.IsBroken());
    EXPECT_EQ(1, engine.GetBreakdownCount());
    engine.SetThrottle(1.0f);
    EXPECT_EQ("throttle 1.00, 0 boosts, 1 breakdowns, top speed 150", engine.Describe());
}

TEST(PlayerPlaneEngine, AnEngineOverusedByABoostChokesInPulses)
{
    std::vector<float> vPulses;
    struct SListener
    {
        std::vector<float>* m_pPulses;
        void On(float f) { m_pPulses->push_back(f); }
    } listener{&vPulses};
    MsvcSrand(3);
    CTestEngine engine;
    engine.GetChokeEvent().Add(&listener, &SListener::On);
    engine.Run(30.0f);
    EXPECT_TRUE(vPulses.empty()) << "a sound engine at the bottom of the area never chokes";
    engine.BoostFrames();
    engine.Run(10.0f);
    ASSERT_FALSE(vPulses.empty());
    for (float f : vPulses)
    {
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 2.0f); // within the choke length
    }
    engine.GetChokeEvent().Remove(&listener, &SListener::On);

    // Near the top of the area an engine sputters without any boost.
    GameObjectsTest::CTestMission mission;
    PlaneTest::CTestPlane plane(0);
    plane.SetDescription(PlaneTest::PlaneDesc(0, 1));
    plane.SetAltitudeInfluence(0.5f);
    vPulses.clear();
    CTestEngine high(&plane);
    high.GetChokeEvent().Add(&listener, &SListener::On);
    high.Run(60.0f);
    EXPECT_FALSE(vPulses.empty());
    high.GetChokeEvent().Remove(&listener, &SListener::On);
}

TEST(PlayerPlaneEngine, ChokePulsesComeWithinTheChokeLengthOfTheirCycleThenPauseForTheMinimumDelay)
{
    // The times of the pulses of an engine that chokes throughout (after a boost, 20 s to recharge).
    std::vector<float> vTimes;
    float fNow = 0.0f;
    struct SListener
    {
        std::vector<float>* m_pTimes;
        const float* m_pNow;
        void On(float) { m_pTimes->push_back(*m_pNow); }
    } listener{&vTimes, &fNow};
    MsvcSrand(5);
    CTestEngine engine;
    engine.BoostFrames();
    engine.GetChokeEvent().Add(&listener, &SListener::On);
    for (int i = 1; i <= 150; ++i)
    {
        fNow = static_cast<float>(i) * DT;
        engine.Update(DT);
    }
    engine.GetChokeEvent().Remove(&listener, &SListener::On);

    const SPlaneEngineTuning tuning = TestTuning();
    const float L = tuning.m_fChokeLength;
    const float D1 = tuning.m_fChokeMinDelay;
    // The engine's first cycle began before the listening: the cycles are counted from the
    // first pause of at least the minimum delay.
    size_t uFirst = 1;
    while (uFirst < vTimes.size() && vTimes[uFirst] - vTimes[uFirst - 1] < D1)
        ++uFirst;
    ASSERT_LT(uFirst, vTimes.size()) << "no pause";
    float fCycleStart = vTimes[uFirst];
    int iCycles = 1;
    size_t uLongestCycle = 0;
    size_t uInCycle = 1;
    for (size_t i = uFirst + 1; i < vTimes.size(); ++i)
    {
        const float fSinceStart = vTimes[i] - fCycleStart;
        if (fSinceStart < L)
        {
            ++uInCycle;
            continue;
        }
        EXPECT_GE(fSinceStart, D1 + L - 0.5f * DT) << "a pulse at " << vTimes[i] << " s, " << fSinceStart
                                                    << " s after its cycle began at " << fCycleStart << " s";
        fCycleStart = vTimes[i];
        uLongestCycle = std::max(uLongestCycle, uInCycle);
        uInCycle = 1;
        ++iCycles;
    }
    EXPECT_GE(iCycles, 4) << "a new cycle follows each pause at once";
    EXPECT_GE(std::max(uLongestCycle, uInCycle), 2u) << "a cycle holds more than one pulse";
}


TEST(PlayerPlaneEngine, HighUpCyclesWaitLongerByTheInfluenceAndPulsesLastAtLeastTheirMinimum)
{
    // Half way up the area the chance of a cycle waiting on is the maximum delay times a half
    // over the time beyond the minimum delay and the choke length: no cycle begins within
    // D1 + L + 10 * 0.5 = 8 s of the last. A pulse lasts at least 0.2 s before the next.
    std::vector<float> vTimes;
    float fNow = 0.0f;
    struct SListener
    {
        std::vector<float>* m_pTimes;
        const float* m_pNow;
        void On(float) { m_pTimes->push_back(*m_pNow); }
    } listener{&vTimes, &fNow};
    MsvcSrand(7);
    GameObjectsTest::CTestMission mission;
    PlaneTest::CTestPlane plane(0);
    plane.SetDescription(PlaneTest::PlaneDesc(0, 1));
    plane.SetAltitudeInfluence(0.5f);
    CTestEngine engine(&plane);
    engine.GetChokeEvent().Add(&listener, &SListener::On);
    for (int i = 1; i <= 1200; ++i)
    {
        fNow = static_cast<float>(i) * DT;
        engine.Update(DT);
    }
    engine.GetChokeEvent().Remove(&listener, &SListener::On);

    const SPlaneEngineTuning tuning = TestTuning();
    const float fCycleGap = tuning.m_fChokeMinDelay + tuning.m_fChokeLength + 0.5f * tuning.m_fChokeMaxDelay;
    ASSERT_FALSE(vTimes.empty());
    std::vector<float> vCycleStarts{vTimes[0]};
    for (size_t i = 1; i < vTimes.size(); ++i)
    {
        const float fGap = vTimes[i] - vTimes[i - 1];
        EXPECT_GT(fGap, 0.2f) << "a pulse at " << vTimes[i] << " s";
        if (vTimes[i] - vCycleStarts.back() >= tuning.m_fChokeLength)
        {
            EXPECT_GE(vTimes[i] - vCycleStarts.back(), fCycleGap - 0.5f * DT) << "a cycle at " << vTimes[i] << " s";
            vCycleStarts.push_back(vTimes[i]);
        }
    }
    EXPECT_GE(vCycleStarts.size(), 5u) << "cycles follow one another through the two minutes";
}
