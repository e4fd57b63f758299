#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// What the manager sends, frame by frame, after a set-up: envelopes and camera requests over
// time. Each frame lasts 0.1 s; an envelope's value is that of the time before the frame's step,
// and the frame in which it ends gives 0.
struct SRumbleCase
{
    const char* m_szName;
    std::function<void(CRumbleManager&)> m_Setup;
    std::vector<float> m_vTotals; // the sum sent in each frame
};

class CRumbleTableTest : public ::testing::TestWithParam<SRumbleCase>
{
};

TEST_P(CRumbleTableTest, TheSumSentEachFrameFollowsTheEnvelopes)
{
    const SRumbleCase& c = GetParam();
    CRumbleManager manager(nullptr, 0);
    manager.OnVibrationOptionChanged(true);
    c.m_Setup(manager);
    for (size_t i = 0; i < c.m_vTotals.size(); ++i)
    {
        manager.Update(0.1f);
        EXPECT_NEAR(manager.GetLastTotal(), c.m_vTotals[i], 1e-4f) << "frame " << i;
    }
}

SCameraRumble Request(int32_t iKind, float fStrength, float fDuration)
{
    SCameraRumble request;
    request.m_iKind = iKind;
    request.m_fIntensity = fStrength;
    request.m_fThird = fDuration;
    return request;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CRumbleTableTest,
    ::testing::Values(
        SRumbleCase{"ConstantClampedToOne", [](CRumbleManager& m) { m.AddRumble(1.5f, 0.25f, 0); }, {1.0f, 1.0f, 0.0f, 0.0f}},
        SRumbleCase{"NegativeStrengthIsZero", [](CRumbleManager& m) { m.AddRumble(-0.2f, 1.0f, 0); }, {0.0f, 0.0f}},
        // Starts at the strength, falls, ends after its half second with 0 in the frame it ends.
        SRumbleCase{"FadeOut", [](CRumbleManager& m) { m.AddRumble(1.0f, 0.5f, 2); },
                    {1.0f, 0.96f, 0.84f, 0.64f, 0.36f, 0.0f, 0.0f}},
        SRumbleCase{"Rise", [](CRumbleManager& m) { m.AddRumble(1.0f, 0.4f, 7); }, {0.0f, 0.4375f, 0.75f, 0.9375f, 0.0f}},
        SRumbleCase{"Pulse", [](CRumbleManager& m) { m.AddRumble(0.8f, 1.0f, 1); },
                    {0.4f, 0.4f * (1.0f + std::sin(3.1415928f)), 0.4f * (1.0f + std::sin(6.2831856f))}},
        SRumbleCase{"NoDurationEndsAtOnce", [](CRumbleManager& m) { m.AddRumble(1.0f, 0.0f, 0); }, {0.0f}},
        // The camera's impulse decays by 1 a second; its duration is not used.
        SRumbleCase{"CameraImpulse",
                    [](CRumbleManager& m) {
                        const SCameraRumble r = Request(3, 0.6f, 9.0f);
                        m.OnCameraRumble(&r);
                    },
                    {0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f}},
        SRumbleCase{"CameraExplosionFades",
                    [](CRumbleManager& m) {
                        const SCameraRumble r = Request(2, 0.5f, 0.2f);
                        m.OnCameraRumble(&r);
                    },
                    {0.5f, 0.375f, 0.0f}},
        // Kind 0 holds its strength for its duration.
        SRumbleCase{"CameraConstant",
                    [](CRumbleManager& m) {
                        const SCameraRumble r = Request(0, 0.5f, 0.25f);
                        m.OnCameraRumble(&r);
                    },
                    {0.5f, 0.5f, 0.0f}},
        SRumbleCase{"CameraKindOneDoesNothing",
                    [](CRumbleManager& m) {
                        const SCameraRumble r = Request(1, 0.5f, 1.0f);
                        m.OnCameraRumble(&r);
                    },
                    {0.0f}},
        // Two envelopes sum past 1: the pad clamps, not the manager.
        SRumbleCase{"SumNotClamped",
                    [](CRumbleManager& m) {
                        m.AddRumble(0.8f, 1.0f, 0);
                        m.AddRumble(0.8f, 0.15f, 0);
                    },
                    {1.6f, 0.8f, 0.8f}},
        // While paused, adds are ignored but what runs keeps counting.
        SRumbleCase{"PausedIgnoresAdds",
                    [](CRumbleManager& m) {
                        m.AddRumble(0.3f, 1.0f, 0);
                        m.SetPaused(true);
                        m.AddRumble(0.5f, 1.0f, 0);
                    },
                    {0.3f, 0.3f}},
        // The plane's destruction shakes as a fade-out of half a second.
        SRumbleCase{"PlaneDestroyed", [](CRumbleManager& m) { m.OnPlaneDestroyed(nullptr); },
                    {1.0f, 0.96f, 0.84f, 0.64f, 0.36f, 0.0f}}),
    [](const ::testing::TestParamInfo<SRumbleCase>& info) { return info.param.m_szName; });

TEST(CRumbleManagerTest, SwitchingTheOptionOffDropsEveryEnvelopeAndStopsSending)
{
    CRumbleManager manager(nullptr, 0);
    manager.OnVibrationOptionChanged(true);
    manager.AddRumble(0.7f, 5.0f, 0);
    manager.Update(0.1f);
    ASSERT_NEAR(manager.GetLastTotal(), 0.7f, 1e-6f);
    manager.OnVibrationOptionChanged(false);
    EXPECT_TRUE(manager.GetRumbles().empty());
    manager.AddRumble(0.4f, 5.0f, 0);
    manager.Update(0.1f);
    EXPECT_NEAR(manager.GetLastTotal(), 0.7f, 1e-6f) << "nothing sent while off";
    EXPECT_EQ(manager.GetRumbles().size(), 1u) << "envelopes wait while off";
    manager.OnVibrationOptionChanged(true);
    manager.Update(0.1f);
    EXPECT_NEAR(manager.GetLastTotal(), 0.4f, 1e-6f);
    EXPECT_EQ(manager.GetEnvelopesAdded(), 2);
    EXPECT_NEAR(manager.GetPeak(), 0.7f, 1e-6f);
}
// A boosting plane adds 0.1 a frame, 0.2 once the boost's phase is past 0.2 s of each quarter
// second (the phase is read before the frame's time is added, and wraps once past 0.25 s); the
// phase starts again from 0 with each boost.
TEST(CRumbleManagerTest, ABoostAddsItsBaseAndABeatAtTheEndOfEachQuarterSecond)
{
    const struct
    {
        const char* m_szName;
        float m_fDt;
        std::vector<float> m_vTotals;
    } cases[] = {
        // Phases 0, 0.1, 0.2 (not past 0.2), 0.3 -> 0.05.
        {"tenths", 0.1f, {0.1f, 0.1f, 0.1f, 0.1f}},
        // Phases 0, 0.125, 0.25 (not past 0.25: no wrap, a beat), 0.375 -> 0.125, 0.25.
        {"eighths", 0.125f, {0.1f, 0.1f, 0.2f, 0.1f, 0.2f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CBasePlane> pPlane;
        {
            CReportCapture reports; // the type's record is not in the test's data
            pPlane = std::make_unique<CBasePlane>(1);
            SInteractiveObjectDesc desc;
            desc.m_eObjectType = EOT_PLANE;
            desc.m_iPlayer = 1;
            desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
            pPlane->SetDescription(desc);
        }
        IPlaneEngine* pEngine = pPlane->GetEngine();
        ASSERT_NE(pEngine, nullptr);
        CRumbleManager manager(nullptr, 0);
        manager.OnVibrationOptionChanged(true);
        manager.SetPlane(pPlane.get());
        pEngine->SetBoost(true);
        ASSERT_TRUE(pEngine->IsBoosting());
        for (size_t i = 0; i < c.m_vTotals.size(); ++i)
        {
            manager.Update(c.m_fDt);
            EXPECT_FLOAT_EQ(manager.GetLastTotal(), c.m_vTotals[i]) << "frame " << i;
        }
        // Paused, or the boost over, nothing.
        manager.SetPaused(true);
        manager.Update(c.m_fDt);
        EXPECT_FLOAT_EQ(manager.GetLastTotal(), 0.0f) << "paused";
        manager.SetPaused(false);
        pEngine->SetBoost(false);
        ASSERT_FALSE(pEngine->IsBoosting());
        manager.Update(c.m_fDt);
        EXPECT_FLOAT_EQ(manager.GetLastTotal(), 0.0f) << "no boost";
        // A new boost starts its beat over.
        pEngine->SetBoost(true);
        for (size_t i = 0; i < c.m_vTotals.size(); ++i)
        {
            manager.Update(c.m_fDt);
            EXPECT_FLOAT_EQ(manager.GetLastTotal(), c.m_vTotals[i]) << "boosting again, frame " << i;
        }
        manager.ClearPlane();
    }
}
} // namespace
