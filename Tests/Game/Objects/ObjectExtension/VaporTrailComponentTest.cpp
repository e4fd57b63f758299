#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/VaporTrailComponent.h"

#include <gtest/gtest.h>

namespace
{
// A wing-tip trail appears only when the plane is fast or turning: g = 0.6 e^2.
struct SIntensityCase
{
    float m_fSpeedRatio;
    float m_fRotationRate; // rad/s
    float m_fExpected;
};

class CVaporTrailIntensityTest : public ::testing::TestWithParam<SIntensityCase>
{
};

TEST_P(CVaporTrailIntensityTest, FollowsSpeedAndTurnRate)
{
    const SIntensityCase& c = GetParam();
    EXPECT_NEAR(CVaporTrailComponent::Intensity(c.m_fSpeedRatio, c.m_fRotationRate), c.m_fExpected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, CVaporTrailIntensityTest,
                         ::testing::Values(SIntensityCase{0.4f, 0.0f, 0.0f},                 // slow, straight
                                           SIntensityCase{0.2f, 0.0f, 0.0f},                 // never below 0
                                           SIntensityCase{1.0f, 0.0f, 0.6f * 0.55f * 0.55f}, // full speed alone
                                           SIntensityCase{0.4f, 2.0f, 0.6f * 0.7f * 0.7f},   // hard turn
                                           SIntensityCase{0.4f, 9.0f, 0.6f * 0.7f * 0.7f},   // the turn saturates
                                           SIntensityCase{1.0f, 2.0f, 0.6f}));               // clamped to 1
} // namespace
