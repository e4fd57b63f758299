// The throttle actions on a simulated plane: the ratio law across the danger range (a target
// speed of 0 included), the clamp and the speed violation, finishing within the tolerance, the
// standing plane, the keep-speed duration and the fake throttle's span.
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/GlobalData/GlobalData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AIActionTest;

namespace
{
class CThrottleActionsTest : public CSimPlaneFixture
{
protected:
    CActionSet m_Set{&m_Cockpit};
};
} // namespace

// One step of the reach-speed action from a throttle of 0.5: the change is the ratio of the
// speeds, once per step; a target of 0 (full danger) cuts the throttle to -1 and keeps it
// finite, speed violation or not.
TEST_F(CThrottleActionsTest, ReachSpeedMovesTheThrottleByTheSpeedRatio)
{
    struct SCase
    {
        const char* m_szName;
        float m_fSpeed;
        float m_fTarget;
        bool m_bViolation;
        float m_fWritten;
        int32_t m_iResult;
    };
    const SCase aCases[] = {
        {"twice the target", 200.0f, 100.0f, false, -0.5f, 1},
        {"half the target", 50.0f, 100.0f, false, 1.0f, 1},
        {"half the target, violation allowed", 50.0f, 100.0f, true, 1.5f, 1},
        {"slightly fast", 110.0f, 100.0f, false, 0.4f, 1},
        {"four times the target", 400.0f, 100.0f, false, -1.0f, 1},
        {"four times the target, violation allowed", 400.0f, 100.0f, true, -2.5f, 1},
        {"target 0", 100.0f, 0.0f, false, -1.0f, 1},
        {"target 0, violation allowed", 100.0f, 0.0f, true, -1.0f, 1},
        {"negative target", 100.0f, -5.0f, true, -1.0f, 1},
        {"within the tolerance", 100.005f, 100.0f, false, 0.5f, 0},
        {"standing", 0.0f, 100.0f, false, 1.0f, 1},
        {"crawling, violation allowed", 0.5f, 100.0f, true, 199.5f, 1},
        {"barely moving, violation allowed", 1e-38f, 100.0f, true, 1.0f, 1},
    };
    for (const SCase& c : aCases)
    {
        m_Set.SetAllowSpeedViolation(c.m_bViolation);
        m_spPlane->SetSpeed(c.m_fSpeed);
        m_Cockpit.SetThrottle(0.5f);
        m_Set.ReachSpeed().SetSpeed(c.m_fTarget);
        m_Cockpit.m_fRequestedThrottle = -9.0f; // every step writes
        EXPECT_EQ(m_Set.ReachSpeed().Execute(0.02f), c.m_iResult) << c.m_szName;
        EXPECT_NEAR(m_Cockpit.m_fRequestedThrottle, c.m_fWritten, 1e-5f) << c.m_szName;
        // The next step goes on from the stored throttle, which stays finite.
        m_Set.ReachSpeed().Execute(0.02f);
        EXPECT_TRUE(std::isfinite(m_Cockpit.m_fRequestedThrottle)) << c.m_szName;
    }
    // A standing plane leaves the stored throttle as it was: the next moving step starts from it.
    m_Set.SetAllowSpeedViolation(false);
    m_Cockpit.SetThrottle(-0.25f);
    m_spPlane->SetSpeed(0.0f);
    m_Set.ReachSpeed().SetSpeed(100.0f);
    m_Set.ReachSpeed().Execute(0.02f);
    m_spPlane->SetSpeed(80.0f);
    m_Set.ReachSpeed().Execute(0.02f);
    EXPECT_NEAR(m_Cockpit.m_fRequestedThrottle, 0.0f, 1e-5f);
}

// Below the target with speed violation allowed the throttle climbs past 1 without limit; the
// clamp holds it at 1 otherwise.
TEST_F(CThrottleActionsTest, SpeedViolationLetsTheThrottleGrowBeyondOne)
{
    m_spPlane->SetSpeed(50.0f);
    m_Set.ReachSpeed().SetSpeed(100.0f);
    for (int i = 0; i < 5; ++i)
        m_Set.ReachSpeed().Execute(0.02f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 1.0f);
    m_Set.SetAllowSpeedViolation(true);
    for (int i = 0; i < 5; ++i)
        m_Set.ReachSpeed().Execute(0.02f);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 6.0f);
}

// The throttle law asks for (1 - danger) of the wanted speed; across the danger range the throttle
// written stays in [-1, 1] and falls as the danger grows.
TEST_F(CThrottleActionsTest, ThrottleStaysBoundedAcrossTheDangerRange)
{
    m_spPlane->SetSpeed(100.0f);
    float fPrevious = 2.0f;
    for (float fDanger = 0.0f; fDanger <= 1.5f; fDanger += 0.125f)
    {
        m_Cockpit.SetThrottle(0.0f);
        m_Set.ReachSpeed().SetSpeed(100.0f * std::fmax(0.0f, 1.0f - fDanger));
        m_Set.ReachSpeed().Execute(0.02f);
        const float fThrottle = m_Cockpit.m_fRequestedThrottle;
        EXPECT_GE(fThrottle, -1.0f) << fDanger;
        EXPECT_LE(fThrottle, fPrevious) << fDanger;
        fPrevious = fThrottle;
    }
    EXPECT_FLOAT_EQ(fPrevious, -1.0f);
}

// The keep-speed action holds the speed it started at for its duration, then finishes as soon as
// the speed is back within the tolerance, writing its throttle.
TEST_F(CThrottleActionsTest, KeepSpeedRunsForItsDurationThenUntilTheSpeedIsBack)
{
    m_spPlane->SetSpeed(120.0f);
    m_Cockpit.SetThrottle(0.3f);
    m_Set.KeepSpeed().Start(0.5f);
    EXPECT_EQ(m_Set.KeepSpeed().Execute(0.25f), CAction::RESULT_RUNNING);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 0.3f);
    m_spPlane->SetSpeed(60.0f);
    EXPECT_EQ(m_Set.KeepSpeed().Execute(0.25f), CAction::RESULT_RUNNING);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 1.0f);
    m_spPlane->SetSpeed(120.0f);
    EXPECT_EQ(m_Set.KeepSpeed().Execute(0.25f), CAction::RESULT_FINISHED);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 1.0f);
    m_spPlane->SetSpeed(0.0f);
    m_Cockpit.SetThrottle(0.3f);
    m_Set.KeepSpeed().Start(1.0f);
    EXPECT_EQ(m_Set.KeepSpeed().Execute(0.25f), CAction::RESULT_RUNNING);
    EXPECT_FLOAT_EQ(m_Cockpit.m_fRequestedThrottle, 1.0f);
}

// The fake throttle: -1 at the type's minimum speed, +1 at its maximum, beyond outside them.
TEST_F(CThrottleActionsTest, FakeThrottleSpansTheTypesSpeeds)
{
    const SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
    const float fMin = pRecord->m_AIMotion.m_fEngineMinSpeed;
    const float fMax = pRecord->m_AIMotion.m_fEngineMaxSpeed;
    ASSERT_LT(fMin, fMax);
    struct SCase
    {
        float m_fSpeed, m_fThrottle;
    };
    const SCase aCases[] = {{fMin, -1.0f}, {fMax, 1.0f}, {(fMin + fMax) * 0.5f, 0.0f}, {2.0f * fMax - fMin, 3.0f}};
    for (const SCase& c : aCases)
    {
        m_spPlane->SetSpeed(c.m_fSpeed);
        m_Set.FakeThrottle().SetSpeed(12.0f);
        EXPECT_EQ(m_Set.FakeThrottle().Execute(0.02f), CAction::RESULT_RUNNING);
        EXPECT_NEAR(m_Cockpit.m_fRequestedThrottle, c.m_fThrottle, 1e-4f) << c.m_fSpeed;
    }
}
